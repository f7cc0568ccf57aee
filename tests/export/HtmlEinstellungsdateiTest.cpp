// The six layout pages of the gallery sheet and its settings file: the bytes of a default file,
// the length prefixes of long texts, a file saved and loaded back into every page, damaged files
// that change nothing, the pages' own rules (examples, enabled states, the column check, the
// header order, the image check of the extended navigation, the keywords, "|" refused), and a run
// that uses what the pages show while the INI file is read-only.

#include "core/exchange/TobArchiv.h"
#include "core/list/BildArray.h"
#include "export/ExportIds.h"
#include "export/HtmlExport.h"
#include "export/HtmlPageAllg.h"
#include "export/HtmlPageDateinamen.h"
#include "export/HtmlPageHintergrund.h"
#include "export/HtmlPageLayout.h"
#include "export/HtmlPageLayout1.h"
#include "export/HtmlPageMeta.h"
#include "export/HtmlPageNavigation.h"
#include "export/HtmlPageNavigationEx.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"
#include "ui/controls/BildButton.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Turns spaced hex digits into raw bytes, so expected file contents can be written field by field:
// "05" gives one length byte, and "01000000" gives the four bytes of the number 1, lowest byte
// first.
QByteArray HtmlDateiHex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// Each test gets a fresh INI file in its own temporary folder. The sheet under test is built by
// Blatt() and not in SetUp, because it reads the INI file while it is set up: a test that needs
// certain keys writes them first and calls Blatt() afterwards. Message boxes end up in meldungen,
// and the colour and brush dialogs are answered by fixed functions, so no test waits for a user.
class HtmlEinstellungsdateiTest : public CoreServicesFixture
{
protected:
    // The base class goes first, since changeServices works on the services it has set up. The INI
    // file holds nothing but the section head, so the pages start from their built-in defaults.
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        ini = std::make_unique<PrivateProfile>(tree.write(u"Korvinax.ini"_s, "[HTML]\r\n"));
        changeServices([this](CoreServices& s) {
            s.document.programProfile = ini.get();
            s.ui.feedback = &meldungen;
        });
    }

    // The runner is shared by the whole process, and the tests' lambdas capture their own locals
    // by reference. It is cleared here so that no later test can call into variables that no
    // longer exist.
    void TearDown() override
    {
        FileDialogs::SetRunner({});
        CoreServicesFixture::TearDown();
    }

    // Builds a sheet on the fixture's list and INI file and initialises its pages without running
    // a dialog. A second call gives an independent sheet that shows what the INI file holds by
    // then, which the keyword test uses to check what was stored.
    std::unique_ptr<CHtmlExport> Blatt()
    {
        HtmlExportAnschluss a;
        a.pListe = &liste;
        a.pIni = ini.get();
        a.farbDialog = [](QWidget*, QColor) { return std::optional<QColor>(QColor(10, 20, 30)); };
        // Changes the first colour and the type but leaves the other brush values alone. That is
        // why the INI strings later mix new and default parts: 0xFF112233 read as a signed number
        // is -15654349, and the second colour keeps its default.
        a.pinselDialog = [this](QWidget*, BRUSHDATEN& daten) {
            ++nPinselDialoge;
            daten.Farbe1 = Argb(0xFF112233u);
            daten.Typ = 6;
            return true;
        };
        auto p = std::make_unique<CHtmlExport>(std::move(a));
        p->OnInitDialog();
        return p;
    }

    // Controls are found by the object name "ctl_" plus their number, and the search starts at one
    // page because numbers repeat: 1310, 1195 and 1222 exist on both layout pages, 1497 on both
    // navigation pages. A wrong number or control type is reported with the number. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    template<class T> static T* Ctl(QWidget& seite, int nID)
    {
        T* p = seite.findChild<T*>(u"ctl_%1"_s.arg(nID));
        EXPECT_NE(p, nullptr) << nID;
        return p;
    }

    // Adds up the modified flags, each counting as 0 or 1. It shows whether a load has touched the
    // pages, apart from the values they hold.
    static int GeaenderteSeiten(const CHtmlExport& blatt)
    {
        int n = 0;
        for (int i = 0; i < blatt.SeitenAnzahl(); ++i)
            n += blatt.Seite(i)->IsModified();
        return n;
    }

    /// Sets a value on every page (nothing left at its default).
    void AllesAendern(CHtmlExport& blatt)
    {
        // setEditText changes the shown address but not the box's current index, so WwwUebernehmen
        // is called by hand to take the typed text over.
        CHtmlPageAllg& allg = blatt.Allg();
        allg.SeitenEdit()->setText(tree.file(u"web"_s));
        allg.BilderEdit()->setText(tree.file(u"web/bilder"_s));
        allg.CodierungBox()->setCurrentIndex(1);
        allg.WwwBox()->setEditText(u"https://www.beispiel.de/bilder/"_s);
        allg.WwwUebernehmen();

        CHtmlPageLayout& layout = blatt.Layout();
        // The values must pass the page's own checks as well as differ from the defaults, because
        // the round-trip test applies them after loading. The cell sizes 140 and 130 therefore lie
        // above the thumbnail sizes 100 and 90.
        const std::pair<int, const char*> layoutTexte[] = { { 1310, "Mein Titel" }, { 1199, "Urlaub 2024" },
            { 1181, "100" }, { 1182, "90" }, { 1183, "3" }, { 1184, "7" }, { 1195, "33" }, { 1191, "140" },
            { 1194, "130" }, { 1197, "4" } };
        for (const auto& [nID, text] : layoutTexte)
            Ctl<QLineEdit>(layout, nID)->setText(QString::fromUtf8(text));
        Ctl<QRadioButton>(layout, 1216)->setChecked(true);
        Ctl<QLineEdit>(layout, 1222)->setText(u"Text unter dem Bild"_s);
        Ctl<QPushButton>(layout, 1311)->click();
        layout.QualitaetKnopf()->SetQualitaet(70);

        CHtmlPageLayout1& layout1 = blatt.Layout1();
        Ctl<QLineEdit>(layout1, 1310)->setText(u"Bildtitel"_s);
        Ctl<QLineEdit>(layout1, 1200)->setText(u"Überschrift »Bild«"_s);
        // The button moves the current row, so the row is selected before the click. Row 2 holds
        // code 4; one step down turns 1,2,4,8 into 1,2,8,4, which the round-trip test looks for in
        // the file.
        layout1.Liste()->SetCheck(2, true);
        layout1.Liste()->SetCurSel(2);
        layout1.AbKnopf()->click();
        Ctl<QRadioButton>(layout1, 2791)->setChecked(true);
        Ctl<QPushButton>(layout1, 1313)->click();
        Ctl<QLineEdit>(layout1, 1195)->setText(u"200"_s);
        Ctl<QLineEdit>(layout1, 1222)->setText(u"frei"_s);
        Ctl<QLineEdit>(layout1, 1201)->setText(u"1024"_s);
        Ctl<QLineEdit>(layout1, 1203)->setText(u"768"_s);
        // This check box disables the two size edits filled just before. Their 1024 and 768 stay
        // in the controls and must still be saved and come back.
        Ctl<QCheckBox>(layout1, 1205)->setChecked(true);
        layout1.QualitaetKnopf()->SetQualitaet(-1);
        Ctl<QRadioButton>(layout1, 2635)->setChecked(true);
        Ctl<QCheckBox>(layout1, 8173)->setChecked(true);
        Ctl<QLineEdit>(layout1, 2692)->setText(u"Original"_s);
        Ctl<QCheckBox>(layout1, 8194)->setChecked(true);

        CHtmlPageHintergrund& hg = blatt.Hintergrund();
        // This choice disables edit 1226, which is filled all the same: setText works on a
        // disabled edit, and the file has to carry the text regardless of the enabled state.
        Ctl<QRadioButton>(hg, 1231)->setChecked(true);
        Ctl<QLineEdit>(hg, 1226)->setText(u"/bilder/hg.jpg"_s);
        Ctl<QLineEdit>(hg, 1227)->setText(u"/töne/a.wav"_s);
        Ctl<QPushButton>(hg, 1180)->click();
        Ctl<QLineEdit>(hg, 1234)->setText(u"/bilder/hg2.png"_s);
        Ctl<QLineEdit>(hg, 1236)->setText(u"/töne/b.wav"_s);

        CHtmlPageDateinamen& namen = blatt.Dateinamen();
        // 4000000000 lies above the largest signed 32-bit number, 2147483647. It has to survive as
        // a bit pattern, and the run's settings later show it as int(4000000000u), which is
        // -294967296.
        const std::pair<int, const char*> namenTexte[]
            = { { 1434, "foto" }, { 1435, "1" }, { 1436, "2" }, { 1438, "seite" }, { 1439, "3" },
                  { 1440, "4" }, { 1443, "mini" }, { 1444, "5" }, { 1445, "1" }, { 1448, "gross" },
                  { 1449, "6" }, { 1450, "3" }, { 1453, "quelle" }, { 1454, "4000000000" }, { 1455, "9" } };
        for (const auto& [nID, text] : namenTexte)
            Ctl<QLineEdit>(namen, nID)->setText(QString::fromUtf8(text));
        // The start page's name comes last and after its check box. While the box is off, the name
        // follows the prefix in 1434, so a name entered earlier would be overwritten.
        Ctl<QCheckBox>(namen, 1535)->setChecked(true);
        Ctl<QLineEdit>(namen, 1534)->setText(u"home.htm"_s);

        CHtmlPageNavigation& nav = blatt.Navigation();
        Ctl<QCheckBox>(nav, 1529)->setChecked(false);
        Ctl<QLineEdit>(nav, 1496)->setText(u"48"_s);
        Ctl<QLineEdit>(nav, 1497)->setText(u"40"_s);
        // The one click in this function that opens the brush dialog; the round-trip test counts
        // on nPinselDialoge being 1 afterwards.
        Ctl<QPushButton>(nav, 1289)->click();

        CHtmlPageNavigationEx& ex = blatt.NavigationEx();
        // Elements 0 and 4, the first and the last of the five, get the same texts but opposite
        // bBild and bMiniatur flags. Swapped elements or swapped flags would therefore show up in
        // the comparison.
        HTMLNAVEX e;
        e.nBreite = 120;
        e.strText = u"home.htm"_s;
        e.bAlsText = 1;
        e.strTooltip = u"Zur Startseite"_s;
        e.strReferenz = u"../index.htm"_s;
        e.bMiniatur = 1;
        ex.NavExSetzen(0, e);
        e.bBild = 1;
        e.bMiniatur = 0;
        ex.NavExSetzen(4, e);
        Ctl<QLineEdit>(ex, 1497)->setText(u"12"_s);

        CHtmlPageMeta& meta = blatt.Meta();
        Ctl<QLineEdit>(meta, 1000)->setText(u"Beschreibung"_s);
        // Ω is not in Windows-1252: the text is stored as marked UTF-8 and must come back as typed.
        Ctl<QLineEdit>(meta, 2501)->setText(u"Autorin Ω"_s);
        // Two lines, because the line break is what has to survive: the file gives it back as a
        // break, while the INI key stores it as "See|Berge".
        meta.KeysEdit()->setPlainText(u"See\nBerge"_s);
        Ctl<QCheckBox>(meta, 1373)->setChecked(true);
    }

    // Declared first and so destroyed last, after the profile whose file lies in this folder.
    TempTree tree;
    RecordingFeedback meldungen;
    // Owned here; the services and the sheets hold plain pointers to it. The sheets are locals of
    // the tests and are gone before the fixture's members are destroyed.
    std::unique_ptr<PrivateProfile> ini;
    CBildArray liste;
    int nPinselDialoge = 0;
};

// Pins the file format down byte by byte. A round trip alone would not notice a change made to
// writing and reading alike, yet such a change would make files saved earlier unreadable.
TEST_F(HtmlEinstellungsdateiTest, BytesEinerStandarddatei)
{
    auto blatt = Blatt();
    // The list is stored as text and not as numbers. It has 59 digits and 17 commas, 76 characters
    // in all, which is the length byte 4C in front of it below.
    const QByteArray kSort = "1,2,4,8,16,32,64,128,256,1024,2048,4096,8192,16384,32768,65536,131072,262144";
    // One untouched navigation element, 31 bytes: its version, the width, an empty text, the
    // as-text flag, two more empty texts, two flags and the image's width and height. An empty
    // text takes a single zero byte.
    const QByteArray kElement = "01000000 00000000 00 00000000 00 00 00000000 00000000 00000000 00000000";
    // The file starts with its own version, and each page's block then starts with another.
    // Numbers take four bytes, lowest first, so 50000000 is 80 and 20030000 is 800. Short texts
    // follow one length byte: 0A stands before the ten characters of "index0.htm".
    const QByteArray erwartet = HtmlDateiHex("01000000")
        // Allgemein
        + HtmlDateiHex("01000000 00 00 00000000 00000000")
        // Layout Miniaturbilder
        + HtmlDateiHex("01000000 00 00 00 05000000 00000000 14000000 50000000 50000000 5A000000 56000000 "
                       "56000000 01000000 04000000 00000000 00000000")
        // Hintergrund
        + HtmlDateiHex("01000000 FFFFFF00 FFFFFF00 00000000 00 00 00 00 00000000")
        // Dateinamen: the start page is the first index page's name
        + HtmlDateiHex("01000000 00000000 05") + "index" + HtmlDateiHex("00000000 00000000 04") + "bild"
        + HtmlDateiHex("00000000 00000000 00000000 03") + "pic" + HtmlDateiHex("02") + "tn"
        + HtmlDateiHex("00000000 00000000 0A") + "index0.htm" + HtmlDateiHex("00000000 00000000 06")
        + "orgpic"
        + HtmlDateiHex("00000000")
        // Navigation
        + HtmlDateiHex("01000000 01000000 01000000 20000000 20000000")
        + HtmlDateiHex("01000000 FF0000FF 0000FFFF 00000000 03000000")
        + HtmlDateiHex("01000000 000000FF FFFFFFFF 00000000 01000000")
        // Erweiterte Navigation
        + HtmlDateiHex("01000000 00") + HtmlDateiHex(kElement) + HtmlDateiHex(kElement)
        + HtmlDateiHex(kElement) + HtmlDateiHex(kElement)
        + HtmlDateiHex(kElement)
        // Metadaten
        + HtmlDateiHex("01000000 00 00 00 00000000")
        // Layout Bildseite: the 18 offered codes in table order (512 is not offered)
        + HtmlDateiHex("01000000 5A000000 00000000 00000000 00000000 4C") + kSort
        + HtmlDateiHex("20030000 20030000 00000000 00 00 50000000 00 00000000 01000000 00000000 0D")
        + "Originaldatei" + HtmlDateiHex("00000000");
    // Compared as spaced hex text, so a failure prints readable bytes and shows where the two
    // files part.
    EXPECT_EQ(blatt->EinstellungenSchreiben().toHex(' ').toStdString(), erwartet.toHex(' ').toStdString());
}

// Checks both sides of each limit of the length prefix. Up to 254 one byte is enough. From 255 a
// marker FF and two bytes follow, so 255 is FF, then FF 00. From 65534 the two bytes are FF FF as
// a second marker and four bytes hold the length: 70000 is 0x00011170, stored as 70 11 01 00.
TEST_F(HtmlEinstellungsdateiTest, LaengenVorsaetze)
{
    struct Fall
    {
        qsizetype n;
        const char* vorsatz;
    };
    const Fall faelle[] = { { 0, "00" }, { 254, "FE" }, { 255, "FF FF 00" }, { 65533, "FF FD FF" },
        { 65534, "FF FF FF FE FF 00 00" }, { 70000, "FF FF FF 70 11 01 00" } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.n);
        // "ä" takes one byte in Windows-1252 but two in UTF-8. The size check below, prefix plus
        // n, therefore also proves that such a text is stored with one byte per character.
        const QString text(f.n, u'ä');
        QByteArray bytes;
        CTobArchiv(bytes).SchreibeString(text);
        const QByteArray vorsatz = HtmlDateiHex(f.vorsatz);
        EXPECT_EQ(bytes.left(vorsatz.size()).toHex(' '), vorsatz.toHex(' '));
        EXPECT_EQ(bytes.size(), vorsatz.size() + f.n);
        CTobArchiv ar(bytes, 1);
        QString gelesen;
        ASSERT_TRUE(ar.LiesString(gelesen));
        EXPECT_EQ(gelesen, text);
        // Nothing may be left over: a prefix read too short would leave bytes that the next field
        // would then take for its own.
        EXPECT_EQ(ar.Rest(), 0);
    }
}

// Saves the defaults, changes every page, saves again, returns to the defaults and loads the
// changed file. Along the way it separates what a load does at once from what reaches the INI file
// when the pages are applied.
TEST_F(HtmlEinstellungsdateiTest, SpeichernUndLadenBringtJedeSeiteZurueck)
{
    ini->WriteString(u"HTML"_s, u"WWW_Count"_s, u"2"_s);
    ini->WriteString(u"HTML"_s, u"WWW0"_s, u"http://a.example/"_s);
    ini->WriteString(u"HTML"_s, u"WWW1"_s, u"http://b.example/"_s);
    auto blatt = Blatt();
    const QString strStandard = tree.file(u"standard.dbhtml"_s);
    const QString strEigene = tree.file(u"eigene.dbhtml"_s);
    ASSERT_TRUE(blatt->EinstellungenSpeichern(strStandard));
    AllesAendern(*blatt);
    EXPECT_EQ(nPinselDialoge, 1);
    const QByteArray eigene = blatt->EinstellungenSchreiben();
    ASSERT_TRUE(blatt->EinstellungenSpeichern(strEigene));
    EXPECT_EQ(TempTree::read(strEigene), eigene);
    // The header list was taken as it stands: field 3 checked and moved below field 4.
    EXPECT_NE(eigene.indexOf("1,2,8,4,16"), -1);

    // Back to the defaults, then the own file: every control as saved.
    ASSERT_TRUE(blatt->EinstellungenLaden(strStandard));
    // Makes sure the defaults really came back. Otherwise the next load would have nothing to
    // change and the comparison after it would prove nothing.
    EXPECT_NE(blatt->EinstellungenSchreiben(), eigene);
    // Loading the default file has set flags too. They are cleared so that the count of 8 below
    // belongs to the second load alone.
    for (int i = 0; i < blatt->SeitenAnzahl(); ++i)
        blatt->Seite(i)->SetModified(false);
    ASSERT_TRUE(blatt->EinstellungenLaden(strEigene));
    EXPECT_EQ(blatt->EinstellungenSchreiben().toHex(' '), eigene.toHex(' '));
    EXPECT_EQ(GeaenderteSeiten(*blatt), 8);
    // Enabled states are not stored; they have to follow from the loaded choices. Here
    // "Originalgröße" locks the size edit, and the next line checks the same for the background
    // image.
    EXPECT_EQ(Ctl<QLineEdit>(blatt->Layout1(), 1201)->isEnabled(), false);
    EXPECT_EQ(Ctl<QLineEdit>(blatt->Hintergrund(), 1226)->isEnabled(), false);
    EXPECT_EQ(Ctl<QLineEdit>(blatt->Dateinamen(), 1534)->text(), u"home.htm"_s);
    EXPECT_EQ(blatt->Meta().KeysEdit()->toPlainText(), u"See\nBerge"_s);
    EXPECT_EQ(Ctl<QLineEdit>(blatt->Meta(), 2501)->text(), u"Autorin Ω"_s);
    // The qualities are in the INI file at once, before any page is applied.
    EXPECT_EQ(ini->GetInt(u"HTML"_s, u"ThumbnailQuality"_s, 0), 70);
    EXPECT_EQ(ini->GetInt(u"HTML"_s, u"BitmapQuality"_s, 0), -1);
    // The opposite case: a name prefix has been loaded into its page as well but must not be in
    // the INI file before the pages are applied.
    EXPECT_FALSE(ini->HasKey(u"HTML"_s, u"PrefixMini"_s));

    // Applied, the run's snapshot holds the loaded values.
    ASSERT_TRUE(blatt->AlleSeitenUebernehmen());
    const HtmlEinstellungen e = HtmlEinstellungen::Lesen(*ini);
    EXPECT_EQ(e.miniSeite.strPrefix, u"foto"_s);
    EXPECT_EQ(e.kopie.nNummer, int(4000000000u));
    EXPECT_EQ(e.strStartseite, u"home.htm"_s);
    EXPECT_EQ(e.strMiniSeitenUeberschrift, u"Urlaub 2024"_s);
    EXPECT_EQ(e.navEx[4].strText, u"home.htm"_s);
    EXPECT_EQ(e.navEx[4].bBild, 1);
    EXPECT_EQ(e.nMiniQualitaet, 70);
    EXPECT_EQ(ini->GetString(u"HTML"_s, u"Meta_Keys"_s), u"See|Berge"_s);
    // The stored brush is the dialog's first colour, the untouched second colour -65536
    // (0xFFFF0000), the dialog's type 6 and an untouched 0.
    EXPECT_EQ(ini->GetString(u"HTML"_s, u"NavHG"_s), u"-15654349,-65536,6,0"_s);
}

// Well-formed files whose values do not fit this machine: the load succeeds, but the index and the
// image size are not taken over as they stand.
TEST_F(HtmlEinstellungsdateiTest, IndexeJenseitsDerListenUndBildgroessenDerElemente)
{
    ini->WriteString(u"HTML"_s, u"WWW_Count"_s, u"2"_s);
    ini->WriteString(u"HTML"_s, u"WWW0"_s, u"http://a.example/"_s);
    ini->WriteString(u"HTML"_s, u"WWW1"_s, u"http://b.example/"_s);
    ini->WriteString(u"HTML"_s, u"WWW_Default"_s, u"http://a.example/"_s);
    auto blatt = Blatt();
    // The first stored address is at index 1, so one entry stands before the stored ones. With two
    // addresses the box has three entries.
    ASSERT_EQ(blatt->Allg().WwwBox()->currentIndex(), 1);
    // The address index starts at byte 14: 4 for the file's version, 4 for the block's, 2 for the
    // empty texts and 4 for the encoding. It is set to 7, past the last entry 2; the box must then
    // select nothing and gain no entry.
    QByteArray bytes = blatt->EinstellungenSchreiben();
    // Allgemein: head, version, two empty texts, then the encoding and address indexes.
    bytes.replace(4 + 4 + 2 + 4, 4, HtmlDateiHex("07000000"));
    // The first element's stored image size, which the run measures itself.
    CHtmlPageNavigationEx& ex = blatt->NavigationEx();
    // Finds the extended navigation's block by its start: the version, one zero byte, then the
    // first element's version and its width of 0.
    const qsizetype nElement = bytes.indexOf(HtmlDateiHex("01000000 00 01000000 00000000"));
    ASSERT_NE(nElement, -1);
    // The sum steps over the block's first 5 bytes and the element's fields up to its image size,
    // 28 bytes in all. The 8 bytes there become 64 and 48, and the page must still report 0 for
    // both.
    bytes.replace(nElement + 4 + 1 + 4 + 4 + 1 + 4 + 1 + 1 + 4 + 4, 8, HtmlDateiHex("40000000 30000000"));
    ASSERT_TRUE(blatt->EinstellungenLesen(bytes));
    EXPECT_EQ(blatt->Allg().WwwBox()->currentIndex(), -1);
    EXPECT_EQ(blatt->Allg().WwwBox()->count(), 3);
    EXPECT_EQ(ex.NavExHolen(0).nBildBreite, 0);
    EXPECT_EQ(ex.NavExHolen(0).nBildHoehe, 0);
}

// A load takes the whole file or nothing. Each damaged copy must be refused, leave the pages'
// contents as they were and set no modified flag, even where the damage comes late and the blocks
// before it are sound.
TEST_F(HtmlEinstellungsdateiTest, BeschaedigteDateienAendernNichts)
{
    auto blatt = Blatt();
    AllesAendern(*blatt);
    const QByteArray gut = blatt->EinstellungenSchreiben();
    // The block edges, from the pages' own blocks in file order.
    QList<qsizetype> kanten { 4 };
    // The order of the blocks in the file, with the picture page's layout last. The edges are
    // right only if this list follows the order in which the sheet writes.
    QList<CHtmlSeite*> seiten { &blatt->Allg(), &blatt->Layout(), &blatt->Hintergrund(), &blatt->Dateinamen(),
        &blatt->Navigation(), &blatt->NavigationEx(), &blatt->Meta(), &blatt->Layout1() };
    // Each page writes its block into a buffer of its own, and the sizes add up to the edges,
    // starting after the file's 4 version bytes. The check below compares the last edge with the
    // real file's length.
    for (CHtmlSeite* pSeite : seiten) {
        QByteArray block;
        CTobArchiv ar(block);
        pSeite->Schreibe(ar);
        kanten.append(kanten.back() + block.size());
    }
    ASSERT_EQ(kanten.back(), gut.size());
    // Defaults shown again; the damaged files must leave them so.
    blatt = Blatt();
    const QByteArray vorher = blatt->EinstellungenSchreiben();

    struct Fall
    {
        QString name;
        QByteArray bytes;
    };
    QList<Fall> faelle { { u"nach einem Byte"_s, gut.left(1) }, { u"leer"_s, QByteArray() } };
    // Stops before the last edge, because a cut there would give the whole, valid file. That
    // leaves eight cuts: after the version and after each of the first seven blocks.
    for (qsizetype i = 0; i + 1 < kanten.size(); ++i)
        faelle.append({ u"an Blockkante %1"_s.arg(kanten[i]), gut.left(kanten[i]) });
    // Inside the page folder's text of "Allgemein".
    faelle.append({ u"in einem Text"_s, gut.left(4 + 4 + 1 + 3) });
    QByteArray riesig = gut;
    // Swaps the one length byte for the longest form, announcing 4294967295 characters. The length
    // has to be checked against the bytes that are left before it is used.
    riesig.replace(4 + 4, 1, HtmlDateiHex("FF FFFF FFFFFFFF"));
    faelle.append({ u"Vorsatz 0xFFFFFFFF"_s, riesig });
    QByteArray block2 = gut;
    // kanten[1] is where the second block begins, so the first page's block is still valid when
    // the wrong version turns up.
    block2.replace(kanten[1], 4, HtmlDateiHex("02000000"));
    faelle.append({ u"Blockversion 2"_s, block2 });
    QByteArray pinsel2 = gut;
    // kanten[4] is the start of the navigation block. Its version and four numbers take 20 bytes,
    // and the first brush's own version follows.
    pinsel2.replace(kanten[4] + 20, 4, HtmlDateiHex("02000000"));
    faelle.append({ u"Pinselversion 2"_s, pinsel2 });
    faelle.append({ u"Dateiversion 2"_s, HtmlDateiHex("02000000") + gut.mid(4) });
    // Bytes after the last block count as damage too, although each block before them can be read.
    faelle.append({ u"ein Byte zu viel"_s, gut + '\0' });
    for (const Fall& f : std::as_const(faelle)) {
        SCOPED_TRACE(f.name.toStdString());
        EXPECT_FALSE(blatt->EinstellungenLesen(f.bytes));
        EXPECT_EQ(blatt->EinstellungenSchreiben(), vorher);
        EXPECT_EQ(GeaenderteSeiten(*blatt), 0);
    }

    // "Laden ..." on such a file: the box names it, and nothing changes.
    const QString strKaputt = tree.write(u"kaputt.dbhtml"_s, riesig);
    // Answers the file dialog with the damaged file and checks on the way that the page asks for a
    // file to open and offers its own file type first.
    FileDialogs::SetRunner([&](const FileDialogAnfrage& anfrage) {
        EXPECT_EQ(anfrage.art, FileDialogAnfrage::Oeffnen);
        EXPECT_TRUE(anfrage.filter.value(0).startsWith(u"DBHTML-Datei (*.dbhtml)"_s));
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = strKaputt;
        return e;
    });
    meldungen.shown.clear();
    blatt->Allg().LadenKnopf()->click();
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_EQ(
        meldungen.shown.first().second, StringTable::format(Res::IDS_HTML_EINSTELLUNGSDATEI, { strKaputt }));
    EXPECT_EQ(blatt->EinstellungenSchreiben(), vorher);
    EXPECT_EQ(GeaenderteSeiten(*blatt), 0);
    // The folder is remembered although the load failed: it belongs to the choice in the dialog,
    // not to the file's contents. It is stored with a closing slash.
    EXPECT_EQ(ini->GetString(u"HTML"_s, u"ArchivPath"_s), tree.path() + u'/');
}

// Saves through the page's button: first with a name that lacks an extension, then into a folder
// that does not exist.
TEST_F(HtmlEinstellungsdateiTest, SpeichernUeberDenDateidialog)
{
    ini->WriteString(u"HTML"_s, u"ArchivPath"_s, tree.mkdir(u"layouts"_s));
    auto blatt = Blatt();
    AllesAendern(*blatt);
    // Captured by reference, so the new value set further down changes the answer the same runner
    // gives to the second click.
    QString strGewaehlt = tree.file(u"layouts/sommer"_s);
    FileDialogAnfrage gesehen;
    FileDialogs::SetRunner([&](const FileDialogAnfrage& anfrage) {
        gesehen = anfrage;
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = strGewaehlt;
        return e;
    });
    blatt->Allg().SpeichernKnopf()->click();
    EXPECT_EQ(gesehen.art, FileDialogAnfrage::Speichern);
    EXPECT_TRUE(gesehen.bUeberschreibenFragen);
    // The suggested name is put together from the remembered folder and "Datei.dbhtml".
    EXPECT_EQ(gesehen.strDateiname, tree.file(u"layouts/Datei.dbhtml"_s));
    // Without an extension the file gets ".dbhtml".
    EXPECT_EQ(TempTree::read(strGewaehlt + u".dbhtml"_s), blatt->EinstellungenSchreiben());
    EXPECT_TRUE(meldungen.shown.isEmpty());

    // A save that cannot be written says so and keeps what was there.
    strGewaehlt = tree.file(u"fehlt/sommer.dbhtml"_s);
    blatt->Allg().SpeichernKnopf()->click();
    ASSERT_EQ(meldungen.shown.size(), 1);
    // The message ends with a reason that depends on the system. The expected start is the same
    // text with an empty reason, trimmed, so just the fixed part and the path are compared.
    EXPECT_TRUE(meldungen.shown.first().second.startsWith(
        StringTable::format(Res::IDS_HTML_EINSTELLUNGEN_SPEICHERN, { strGewaehlt, u""_s }).trimmed()));
    EXPECT_FALSE(QFile::exists(strGewaehlt));
}

// The examples are built from prefix, first number and digit count and must follow every edit at
// once. With "bild", 1 and 3 the numbers are padded to three digits: bild001, bild002 and so on.
TEST_F(HtmlEinstellungsdateiTest, DateinamenBeispiele)
{
    auto blatt = Blatt();
    CHtmlPageDateinamen& namen = blatt->Dateinamen();
    EXPECT_EQ(namen.Beispiel(0), u"index0.htm,  index1.htm,  index2.htm,  index3.htm    usw."_s);
    EXPECT_FALSE(Ctl<QLineEdit>(namen, 1534)->isEnabled());
    Ctl<QLineEdit>(namen, 1438)->setText(u"bild"_s);
    Ctl<QLineEdit>(namen, 1439)->setText(u"1"_s);
    Ctl<QLineEdit>(namen, 1440)->setText(u"3"_s);
    EXPECT_EQ(namen.Beispiel(1), u"bild001.htm,  bild002.htm,  bild003.htm,  bild004.htm    usw."_s);
    EXPECT_EQ(Ctl<QLabel>(namen, 1442)->text(), namen.Beispiel(1));
    Ctl<QLineEdit>(namen, 1434)->setText(u"Start"_s);
    // The start page's name follows the first index page while its check box is off. The typed
    // "Start" becomes lower case, and the first number 0 is added.
    EXPECT_EQ(Ctl<QLineEdit>(namen, 1534)->text(), u"start0.htm"_s);
    Ctl<QCheckBox>(namen, 1535)->setChecked(true);
    EXPECT_TRUE(Ctl<QLineEdit>(namen, 1534)->isEnabled());
    EXPECT_TRUE(namen.IsModified());
}

// The caption mode decides which of two edits can be used, and the sheet refuses to leave the page
// while the cells are too small for the thumbnails.
TEST_F(HtmlEinstellungsdateiTest, BildunterschriftUndSpaltenpruefung)
{
    auto blatt = Blatt();
    CHtmlPageLayout& layout = blatt->Layout();
    // The quality shows the one default the run uses for a missing key.
    EXPECT_EQ(layout.QualitaetKnopf()->GetQualitaet(), 90);
    struct Fall
    {
        int modus;
        bool text, laenge;
    };
    // Mode 0 needs neither edit, 1 and 5 use the length, 6 uses the free text. The modes follow
    // each other on one page, so an edit enabled by one case has to be locked again by the next.
    const Fall faelle[] = { { 0, false, false }, { 1, false, true }, { 5, false, true }, { 6, true, false } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.modus);
        layout.SetUnterschriftModus(f.modus);
        EXPECT_EQ(Ctl<QLineEdit>(layout, 1222)->isEnabled(), f.text);
        EXPECT_EQ(Ctl<QLineEdit>(layout, 1195)->isEnabled(), f.laenge);
    }
    EXPECT_EQ(Ctl<QLineEdit>(layout, 1222)->maxLength(), 99);

    blatt->resize(760, 640);
    // The sheet is shown because the checks below look at the current tab and at the focus.
    blatt->show();
    blatt->Tabs()->setCurrentWidget(&layout);
    // 70 is too narrow for the default thumbnail width of 80. Changing the tab must bring the page
    // back, show message 251 and put the focus on the width.
    Ctl<QLineEdit>(layout, 1191)->setText(u"70"_s);
    blatt->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(blatt->Tabs()->currentWidget(), &layout);
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_EQ(meldungen.shown.first().second, StringTable::load(251));
    // The edit is the spin box's own line edit, which hands its focus to the box.
    EXPECT_EQ(blatt->focusWidget(), Ctl<QSpinBox>(layout, 1192));
    // The width is valid again, so the next attempt gets as far as the height. 79 is refused with
    // message 252 and 80 is accepted: a cell exactly as high as the thumbnail is enough.
    Ctl<QLineEdit>(layout, 1191)->setText(u"86"_s);
    Ctl<QLineEdit>(layout, 1194)->setText(u"79"_s);
    blatt->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(meldungen.shown.last().second, StringTable::load(252));
    EXPECT_EQ(blatt->focusWidget(), Ctl<QSpinBox>(layout, 1196));
    Ctl<QLineEdit>(layout, 1194)->setText(u"80"_s);
    blatt->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(blatt->Tabs()->currentIndex(), 0);
}

// The stored order names three of the 18 fields; the missing ones follow in table order. The
// checks are kept apart from the order as a sum of codes.
TEST_F(HtmlEinstellungsdateiTest, KopfzeilenReihenfolge)
{
    ini->WriteString(u"HTML"_s, u"Sort"_s, u"4,2,1"_s);
    ini->WriteString(u"HTML"_s, u"BildUeberschrift"_s, u"6"_s);
    auto blatt = Blatt();
    CMyCheckListBox* pListe = blatt->Layout1().Liste();
    QStringList texte;
    for (int i = 0; i < pListe->count(); ++i)
        texte.append(pListe->item(i)->text());
    EXPECT_EQ(texte,
        (QStringList { u"Herkunft"_s, u"Beschreibung"_s, u"freier Text"_s, u"Suchbegriff1"_s,
            u"Suchbegriff2"_s, u"Bemerkung"_s, u"Dateiname"_s, u"Bildgröße"_s, u"Datum"_s, u"Signatur"_s,
            u"Bestellnummer"_s, u"Bemerkung (Erf.)"_s, u"Bildtyp"_s, u"Aufnahme"_s, u"Bewertung"_s,
            u"Fotograf"_s, u"Rechte"_s, u"Thesaurus"_s }));
    // 6 is 4 + 2. Codes 4 and 2 are in rows 0 and 1 here, code 1 is in row 2, so the check marks
    // have to go by code and not by row.
    EXPECT_TRUE(pListe->GetCheck(0));
    EXPECT_FALSE(pListe->GetCheck(2));
    EXPECT_EQ(pListe->GetCurSel(), 0);
    EXPECT_FALSE(blatt->Layout1().AufKnopf()->text().isEmpty());
    // "Originalgröße" disables the size edits.
    Ctl<QCheckBox>(blatt->Layout1(), 1205)->setChecked(true);
    EXPECT_FALSE(Ctl<QLineEdit>(blatt->Layout1(), 1201)->isEnabled());
    EXPECT_FALSE(Ctl<QLineEdit>(blatt->Layout1(), 1203)->isEnabled());
    ASSERT_TRUE(blatt->AlleSeitenUebernehmen());
    // Applying writes the completed list of 18 codes back, while the sum of the checked codes
    // stays 6 whatever the order.
    EXPECT_EQ(ini->GetString(u"HTML"_s, u"Sort"_s),
        u"4,2,1,8,16,32,64,128,256,1024,2048,4096,8192,16384,32768,65536,131072,262144"_s);
    EXPECT_EQ(ini->GetInt(u"HTML"_s, u"BildUeberschrift"_s, 0), 6);
}

// A navigation element's entry is either text or the path of a picture. A path is checked when the
// pages are applied, and a bad one stops the whole step, shows the page and puts the focus on the
// edit.
TEST_F(HtmlEinstellungsdateiTest, ErweiterteNavigationPrueftBilder)
{
    const QString strFehlt = tree.file(u"fehlt.png"_s);
    auto blatt = Blatt();
    blatt->resize(760, 640);
    blatt->show();
    CHtmlPageNavigationEx& ex = blatt->NavigationEx();
    // "|" would split the stored element: it cannot be typed.
    for (const int nID : { 1801, 1851, 1901 }) {
        // Real key presses, since the rule concerns typing. The rest of the input is kept: "a|b"
        // becomes "ab".
        QTest::keyClicks(Ctl<QLineEdit>(ex, nID), u"a|b"_s);
        EXPECT_EQ(Ctl<QLineEdit>(ex, nID)->text(), u"ab"_s) << nID;
        Ctl<QLineEdit>(ex, nID)->clear();
    }
    Ctl<QLineEdit>(ex, 1801)->setText(strFehlt);
    EXPECT_FALSE(blatt->AlleSeitenUebernehmen());
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_EQ(meldungen.shown.first().second, StringTable::format(177, { strFehlt }));
    EXPECT_EQ(blatt->Tabs()->currentWidget(), &ex);
    EXPECT_EQ(blatt->Tabs()->tabText(blatt->Tabs()->currentIndex()), u"Erweiterte Navigation"_s);
    EXPECT_EQ(blatt->focusWidget(), Ctl<QLineEdit>(ex, 1801));
    // A refused page writes nothing, so the element's key does not exist yet.
    EXPECT_FALSE(ini->HasKey(u"HTML"_s, u"EX2"_s));

    // A file that is no picture.
    const QString strKeinBild = tree.write(u"kein.png"_s, "kein Bild");
    // This file exists but cannot be decoded, which is reported with message 176 instead of 177
    // for a missing one.
    Ctl<QLineEdit>(ex, 1801)->setText(strKeinBild);
    EXPECT_FALSE(blatt->AlleSeitenUebernehmen());
    EXPECT_EQ(meldungen.shown.last().second, StringTable::format(176, { strKeinBild }));

    // The same path as text is taken as it is.
    Ctl<QLineEdit>(ex, 1801)->setText(strFehlt);
    Ctl<QCheckBox>(ex, 1701)->setChecked(true);
    Ctl<QLineEdit>(ex, 1751)->setText(u"90"_s);
    ASSERT_TRUE(blatt->AlleSeitenUebernehmen());
    // The stored element is one line split by "|": the width 90, the entry, the as-text flag, two
    // empty texts and two flags. This is why the sign is barred from the edits.
    EXPECT_EQ(ini->GetString(u"HTML"_s, u"EX2"_s), u"90|%1|1|||0|0"_s.arg(strFehlt));

    // "..." takes a picture and clears the text check.
    const QString strBild = tree.file(u"knopf.png"_s);
    // A real picture, because the pages are applied again below and the path goes through the
    // image check once the text flag is off.
    QImage(20, 10, QImage::Format_RGB32).save(strBild);
    FileDialogs::SetRunner([&](const FileDialogAnfrage&) {
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = strBild;
        return e;
    });
    Ctl<QPushButton>(ex, 1951)->click();
    EXPECT_EQ(Ctl<QLineEdit>(ex, 1801)->text(), strBild);
    EXPECT_FALSE(Ctl<QCheckBox>(ex, 1701)->isChecked());
    EXPECT_TRUE(blatt->AlleSeitenUebernehmen());
    // Keys are matched without regard to case and counted from zero: EX3 is 2, and EX6 lies past
    // the five elements.
    EXPECT_EQ(CHtmlPageNavigationEx::NavExIndex(u"ex3"_s), 2);
    EXPECT_EQ(CHtmlPageNavigationEx::NavExIndex(u"EX6"_s), -1);
}

// Empty lines and lines of spaces are dropped when the keywords are stored. A new sheet then reads
// them back as exactly two lines, with no empty one at the end.
TEST_F(HtmlEinstellungsdateiTest, SchluesselwoerterOhneLeerzeilen)
{
    auto blatt = Blatt();
    blatt->Meta().KeysEdit()->setPlainText(u"a\n\nb\n  \n"_s);
    ASSERT_TRUE(blatt->AlleSeitenUebernehmen());
    EXPECT_EQ(ini->GetString(u"HTML"_s, u"Meta_Keys"_s), u"a|b"_s);
    auto neu = Blatt();
    EXPECT_EQ(neu->Meta().KeysEdit()->toPlainText(), u"a\nb"_s);
    EXPECT_EQ(neu->Meta().KeysEdit()->document()->blockCount(), 2);
}

TEST_F(HtmlEinstellungsdateiTest, SchreibgeschuetzteIniDerLaufNimmtDieSeiten)
{
    const QString strWeb = tree.mkdir(u"web"_s);
    // Written before the file is locked; afterwards no key can reach it any more.
    ini->WriteString(u"HTML"_s, u"VerzSeiten"_s, strWeb);
    ASSERT_TRUE(QFile::setPermissions(ini->filePath(), QFile::ReadOwner | QFile::ReadGroup));
    // Stops the test if the lock has no effect, for then the later checks would not show that the
    // run took its values from the pages.
    ASSERT_TRUE(ini->isReadOnly());
    const QByteArray iniVorher = TempTree::read(ini->filePath());
    auto blatt = Blatt();
    Ctl<QLineEdit>(blatt->Dateinamen(), 1438)->setText(u"Seite"_s);
    Ctl<QLineEdit>(blatt->Layout(), 1199)->setText(u"Urlaub 2024"_s);
    Ctl<QLineEdit>(blatt->Layout(), 1181)->setText(u"60"_s);
    Ctl<QRadioButton>(blatt->Navigation(), 1527)->setChecked(true);
    blatt->Meta().KeysEdit()->setPlainText(u"x\ny"_s);
    ASSERT_TRUE(blatt->AlleSeitenUebernehmen());
    ASSERT_TRUE(blatt->ExportBild(nullptr, 0));
    // None of the changed values can be in the INI file, so the run must have taken them from the
    // pages. They are already in the form the run uses: "Seite" in lower case, keywords joined by
    // a comma instead of "|", and the folder with a closing slash.
    const HtmlEinstellungen& e = blatt->Einstellungen();
    EXPECT_EQ(e.bildSeite.strPrefix, u"seite"_s);
    EXPECT_EQ(e.strMiniSeitenUeberschrift, u"Urlaub 2024"_s);
    EXPECT_EQ(e.nMiniBreite, 60);
    EXPECT_EQ(e.nMiniQualitaet, 90);
    EXPECT_EQ(e.strMetaKeys, u"x,y"_s);
    EXPECT_EQ(e.strVerzSeiten, strWeb + u'/');
    EXPECT_EQ(TempTree::read(ini->filePath()), iniVorher);
}

// 1289 sets the button's background brush and 1531 the arrow's. Another choice of navigation locks
// both, but the chosen brush is still stored when the pages are applied.
TEST_F(HtmlEinstellungsdateiTest, PinselKnoepfe)
{
    auto blatt = Blatt();
    CHtmlPageNavigation& nav = blatt->Navigation();
    EXPECT_TRUE(Ctl<QPushButton>(nav, 1289)->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(nav, 1531)->isEnabled());
    Ctl<QPushButton>(nav, 1531)->click();
    EXPECT_EQ(nPinselDialoge, 1);
    EXPECT_EQ(nav.KnopfDaten().pfeil.Farbe1.value, 0xFF112233u);
    EXPECT_TRUE(nav.IsModified());
    Ctl<QRadioButton>(nav, 1527)->setChecked(true);
    EXPECT_FALSE(Ctl<QPushButton>(nav, 1289)->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(nav, 1531)->isEnabled());
    ASSERT_TRUE(blatt->AlleSeitenUebernehmen());
    EXPECT_EQ(ini->GetString(u"HTML"_s, u"NavVG"_s), u"-15654349,-1,6,0"_s);
}

// The page has two groups, one for each kind of page, each with an image, a sound and a colour.
// The test makes sure that a choice in one group leaves the other alone.
TEST_F(HtmlEinstellungsdateiTest, HintergrundBildTonUndFarbe)
{
    auto blatt = Blatt();
    CHtmlPageHintergrund& hg = blatt->Hintergrund();
    // The dialogs start at the edit's text; a chosen file replaces it.
    QList<FileDialogAnfrage> anfragen;
    FileDialogs::SetRunner([&](const FileDialogAnfrage& anfrage) {
        anfragen.append(anfrage);
        FileDialogErgebnis e;
        e.bOk = true;
        // The answer is built from the name the dialog was given. The expected "/alt/1226.neu" can
        // therefore appear only if the edit's text was passed in and the result written back.
        e.strPfad = anfrage.strDateiname + u".neu"_s;
        return e;
    });
    struct Fall
    {
        int nEdit, nKnopf;
    };
    // Each edit with the button that fills it: image and sound of the first group, then of the
    // second. The checks on anfragen below rely on this order.
    const Fall faelle[] = { { 1226, 1228 }, { 1227, 1229 }, { 1234, 1235 }, { 1236, 1237 } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nEdit);
        Ctl<QLineEdit>(hg, f.nEdit)->setText(u"/alt/%1"_s.arg(f.nEdit));
        Ctl<QPushButton>(hg, f.nKnopf)->click();
        EXPECT_EQ(Ctl<QLineEdit>(hg, f.nEdit)->text(), u"/alt/%1.neu"_s.arg(f.nEdit));
    }
    ASSERT_EQ(anfragen.size(), 4);
    // Pictures for the images, sounds for the sounds.
    EXPECT_NE(anfragen[0].filter, anfragen[1].filter);
    EXPECT_EQ(anfragen[1].strDefaultSuffix, u".wav"_s);

    // "Farbe" disables the group's image edit only; the colour lands in its key.
    Ctl<QRadioButton>(hg, 1251)->setChecked(true);
    EXPECT_FALSE(Ctl<QLineEdit>(hg, 1234)->isEnabled());
    EXPECT_TRUE(Ctl<QLineEdit>(hg, 1236)->isEnabled());
    EXPECT_TRUE(Ctl<QLineEdit>(hg, 1226)->isEnabled());
    Ctl<QPushButton>(hg, 1181)->click();
    EXPECT_TRUE(hg.IsModified());
    ASSERT_TRUE(blatt->AlleSeitenUebernehmen());
    // The fallback -1 differs from any value expected here, so a missing key cannot pass for a
    // stored one.
    EXPECT_EQ(ini->GetInt(u"HTML"_s, u"HintergrundBitmap"_s, -1), 1);
    // QColor(10, 20, 30) as a COLORREF.
    EXPECT_EQ(ini->GetInt(u"HTML"_s, u"HintergrundFarbeBitmap"_s, -1), 0x1E140A);
    // The other group's colour is still white, so the click changed its own group's key alone.
    EXPECT_EQ(ini->GetInt(u"HTML"_s, u"HintergrundFarbeThumbnail"_s, -1), 0xFFFFFF);
    EXPECT_EQ(ini->GetString(u"HTML"_s, u"HintergrundSoundBitmap"_s), u"/alt/1236.neu"_s);
    // The INI number has blue in its highest byte, while the run's text starts with red: 0x1E140A
    // becomes "0A141E".
    EXPECT_EQ(HtmlEinstellungen::Lesen(*ini).strBildHgFarbe, u"0A141E"_s);
}

} // namespace
