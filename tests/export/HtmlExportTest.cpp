// The gallery sheet over pictures made by the test: which pictures become which files, what Esc
// keeps, the folder checks and the question about old files, the address list of the page
// "Allgemein", and what the sheet says when nothing or not everything could be written.

#include "export/HtmlExport.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/HtmlPageAllg.h"
#include "export/HtmlPageNavigation.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/MehrfachBilder.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the HTML export sheet against a temporary folder, with an INI file, a list of pictures and
// a recorder for messages that all belong to the fixture. A test first fills the list with Bilder
// and the settings with Setze and then calls Blatt, because the sheet takes its start state from
// both. Some tests then click the create button and look at the files on disk. Others call the
// steps themselves (take over the pages, check the folders, ExportBild with a null picture, the
// pictures, SeitenSchreiben) so that they can step in between. The recorder is shared by all
// sheets of a test, so loops over several cases clear it before each one.
class HtmlExportTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // The section starts empty, so a setting that the test does not write itself is left to
        // the sheet's own default.
        ini = std::make_unique<PrivateProfile>(tree.write(u"Korvinax.ini"_s, "[HTML]\r\n"));
        // The services get plain pointers to members of the fixture; ini has to exist before this
        // call and must not be replaced afterwards.
        changeServices([this](CoreServices& s) {
            s.document.programProfile = ini.get();
            s.ui.feedback = &meldungen;
        });
    }

    /// `n` pictures of 400 + 10 i × 300 pixels as files in <tmp>/quelle; those in `kaputt` are
    /// files that no decoder reads.
    void Bilder(int n, const QList<int>& kaputt = {})
    {
        // Returns void because the ASSERT macro below needs that; a failed ASSERT leaves only this
        // function, not the test that called it.
        tree.mkdir(u"quelle"_s);
        for (int i = 0; i < n; ++i) {
            const QString strPfad = tree.file(u"quelle/Foto %1.jpg"_s.arg(i));
            // A broken picture still gets a list entry with caption and size like the others, so
            // the failure shows only once the export reads the file.
            if (kaputt.contains(i)) {
                tree.write(u"quelle/Foto %1.jpg"_s.arg(i), "kein Bild");
            } else {
                // Each picture has its own width, so the size of an exported file tells which
                // picture it came from: number 3 is 430 pixels wide, number 5 is 450.
                QImage bild(400 + 10 * i, 300, QImage::Format_RGB32);
                // The remainder keeps the red part within 0 to 255: i = 13 would give 260 and
                // becomes 4.
                bild.fill(QColor(20 * i % 256, 100, 200));
                ASSERT_TRUE(bild.save(strPfad, "JPG"));
            }
            auto* pBild = new CBild;
            pBild->SetText(strPfad, CBild::TEXT_DATEINAME);
            pBild->SetText(u"Bild Nummer %1"_s.arg(i), CBild::TEXT_BESCHREIBUNG);
            pBild->SetBildSize(400 + 10 * i, 300);
            liste.Add(pBild);
        }
    }

    void Setze(const QString& key, const QString& wert) { ini->WriteString(u"HTML"_s, key, wert); }

    // Each call builds a new sheet over the same list and the same INI file, so a second sheet
    // sees what an earlier one stored there.
    std::unique_ptr<CHtmlExport> Blatt()
    {
        HtmlExportAnschluss a;
        a.pListe = &liste;
        a.pIni = ini.get();
        // Addresses are only collected here, so no browser starts during the test.
        a.oeffnen = [this](const QUrl& url) { geoeffnet.append(url); };
        auto p = std::make_unique<CHtmlExport>(std::move(a));
        // Called by hand because the sheet is not run as a dialog; the tests read its controls
        // straight after this.
        p->OnInitDialog();
        return p;
    }

    /// The files of a folder, sorted.
    static QStringList Dateien(const QString& strOrdner)
    {
        // Subfolders and hidden files are left out, so a picture folder below the page folder does
        // not show up in the page folder's list. A folder that does not exist gives an empty list.
        QStringList l = QDir(strOrdner).entryList(QDir::Files);
        // Sorts by character code, whatever order the file system delivers; expected lists have to
        // be written in the same order.
        l.sort();
        return l;
    }

    // Members are destroyed in reverse order, so ini is gone before the tree that holds its file.
    TempTree tree;
    RecordingFeedback meldungen;
    std::unique_ptr<PrivateProfile> ini;
    CBildArray liste;
    QList<QUrl> geoeffnet;
};

TEST_F(HtmlExportTest, EinKaputtesBildLaesstEineLueckeInDenJpegNummern)
{
    // Picture 2 is the broken one; 0, 1 and 3 can be read.
    Bilder(4, { 2 });
    const QString strWeb = tree.file(u"Galerie/Web"_s); // capitals stay: fault of old
    Setze(u"VerzSeiten"_s, strWeb);
    Setze(u"VerzBilder"_s, strWeb + u"/Bilder"_s);
    auto blatt = Blatt();
    CHtmlPageAllg& allg = blatt->Allg();
    // The click runs the whole export before it returns, so files and messages can be checked at
    // once.
    allg.ErzeugenKnopf()->click();

    // Pages are numbered without a gap: three readable pictures give bild0 to bild2. The JPEG
    // files below keep the picture's position in the run, so pic2 and tn2 are missing there.
    EXPECT_EQ(
        Dateien(strWeb), (QStringList { u"bild0.htm"_s, u"bild1.htm"_s, u"bild2.htm"_s, u"index0.htm"_s }));
    EXPECT_EQ(Dateien(strWeb + u"/Bilder"_s),
        (QStringList { u"navbtnl.jpg"_s, u"navbtnld.jpg"_s, u"navbtno.jpg"_s, u"navbtnr.jpg"_s,
            u"navbtnrd.jpg"_s, u"pic0.jpg"_s, u"pic1.jpg"_s, u"pic3.jpg"_s, u"tn0.jpg"_s, u"tn1.jpg"_s,
            u"tn3.jpg"_s }));
    // The failed picture is listed under its caption with the reason: a German lead, then the
    // decoder's words; the pages link the pictures in the subfolder.
    ASSERT_FALSE(meldungen.meldungen.isEmpty());
    const QString strListe = meldungen.meldungen.first();
    // Everything up to the opening bracket is compared exactly. The decoder's words after it are
    // not fixed here; they only have to end with the bracket and contain no line break, which also
    // proves that no second picture is listed.
    const QString strKopf = u"Liste:"_s + StringTable::load(255) + u"\n\n"_s
        + tree.file(u"quelle/Foto 2.jpg"_s) + u" – "_s + StringTable::load(9652) + u" ("_s;
    EXPECT_TRUE(strListe.startsWith(strKopf) && strListe.endsWith(u')')
        && strListe.indexOf(u'\n', strKopf.size()) < 0)
        << strListe.toStdString();
    const QString strBild2 = QString::fromLatin1(TempTree::read(strWeb + u"/bild2.htm"_s));
    // The third page shows picture 3, because picture 2 dropped out. Its 430 × 300 pixels are
    // scaled to a width of 800: 300 · 800 / 430 = 558.1, written as 558.
    EXPECT_TRUE(strBild2.contains(u"src=\"Bilder/pic3.jpg\" width=\"800\" height=\"558\""_s))
        << strBild2.toStdString();
    // An outside reader agrees on what was written.
    QProcess identify;
    // Needs ImageMagick's identify in the search path; without it waitForFinished returns false
    // and the test ends here.
    identify.start(u"identify"_s, { u"-format"_s, u"%m %w %h"_s, strWeb + u"/Bilder/tn3.jpg"_s });
    ASSERT_TRUE(identify.waitForFinished(30000));
    // The height is cut off, not rounded: 300 · 80 / 430 = 55.8 gives 55.
    EXPECT_EQ(identify.readAllStandardOutput().trimmed(), "JPEG 80 55");

    // The result: the start page, shown and opened through the seam.
    EXPECT_EQ(blatt->ErgebnisPfad(), strWeb + u"/index0.htm"_s);
    EXPECT_EQ(allg.HinweisText()->text(), strWeb + u"/index0.htm"_s);
    // The counter includes the picture that failed.
    EXPECT_EQ(allg.ZaehlerText()->text(), u"4 / 4"_s);
    ASSERT_TRUE(allg.AnzeigenKnopf()->isEnabled());
    allg.AnzeigenKnopf()->click();
    EXPECT_EQ(geoeffnet, (QList<QUrl> { QUrl::fromLocalFile(strWeb + u"/index0.htm"_s) }));
}

TEST_F(HtmlExportTest, MarkierteBilderBekommenFortlaufendeNummern)
{
    Bilder(10);
    // The marks are set before the sheet is built, since its radio buttons show the number of
    // marked pictures and preselect them.
    for (const int i : { 2, 5, 9 })
        liste.GetAt(i)->m_nFlags |= CBild::FLAG_SELECTED;
    const QString strWeb = tree.file(u"web"_s);
    Setze(u"VerzSeiten"_s, strWeb);
    // With this value no navbtn files are written, so the expected list holds pages and pictures
    // only.
    Setze(u"NavTyp"_s, u"0"_s);
    auto blatt = Blatt();
    EXPECT_EQ(blatt->Allg().MarkierteKnopf()->text().toStdString(), "Alle markierten Bilder (Anzahl = 3)");
    EXPECT_TRUE(blatt->Allg().MarkierteKnopf()->isChecked());
    blatt->Allg().ErzeugenKnopf()->click();
    // The numbers follow the run and not the list: pictures 2, 5 and 9 become 0, 1 and 2. With no
    // picture folder set, the JPEG files lie beside the pages.
    EXPECT_EQ(Dateien(strWeb),
        (QStringList { u"bild0.htm"_s, u"bild1.htm"_s, u"bild2.htm"_s, u"index0.htm"_s, u"pic0.jpg"_s,
            u"pic1.jpg"_s, u"pic2.jpg"_s, u"tn0.jpg"_s, u"tn1.jpg"_s, u"tn2.jpg"_s }));
    // tn1 is picture 5 (450 × 300).
    EXPECT_EQ(QImageReader(strWeb + u"/pic1.jpg"_s).size(), QSize(800, 533));
    // 300 · 80 / 450 = 53.3 gives 53, and in the same way 300 · 800 / 450 = 533.3 gives 533 for
    // the large picture.
    EXPECT_EQ(QImageReader(strWeb + u"/tn1.jpg"_s).size(), QSize(80, 53));
}

TEST_F(HtmlExportTest, EscBeimDrittenVonZehnBehaeltDrei)
{
    Bilder(10);
    const QString strWeb = tree.file(u"web"_s);
    // The folder is made by hand because this test does not call PruefeVerzeichnisse, which would
    // otherwise create it.
    QDir().mkpath(strWeb);
    Setze(u"VerzSeiten"_s, strWeb);
    auto blatt = Blatt();
    ASSERT_TRUE(blatt->AlleSeitenUebernehmen());
    // A null picture asks for the preparation of the run and comes before the first real picture.
    ASSERT_TRUE(blatt->ExportBild(nullptr, 0));
    QList<CBild*> bilder;
    for (qsizetype i = 0; i < liste.GetSize(); ++i)
        bilder.append(liste.GetAt(i));
    // The callback stands in for the Esc key: it agrees to 0, 1 and 2 and refuses at 3, so exactly
    // three pictures are kept and counted.
    EXPECT_EQ(blatt->ExportiereBilder(bilder, [](int j) { return j < 3; }), 3);
    EXPECT_EQ(blatt->Bilder().size(), 3);
    // The pages are written after the stop, so the start page and the three picture pages cover
    // just what was kept.
    blatt->SeitenSchreiben();
    QStringList erwartet { u"bild0.htm"_s, u"bild1.htm"_s, u"bild2.htm"_s, u"index0.htm"_s };
    for (const char* nav : { "navbtnl.jpg", "navbtnld.jpg", "navbtno.jpg", "navbtnr.jpg", "navbtnrd.jpg" })
        erwartet << QString::fromLatin1(nav);
    erwartet << u"pic0.jpg"_s << u"pic1.jpg"_s << u"pic2.jpg"_s << u"tn0.jpg"_s << u"tn1.jpg"_s
             << u"tn2.jpg"_s;
    // The names were added in groups; sorting brings them into the order that Dateien returns.
    erwartet.sort();
    // Pictures made by the workers but not taken leave no files.
    EXPECT_EQ(Dateien(strWeb), erwartet);
}

TEST_F(HtmlExportTest, NavigationAlsTextWennEinKnopfNichtGespeichertWird)
{
    Bilder(2);
    const QString strWeb = tree.file(u"web"_s);
    Setze(u"VerzSeiten"_s, strWeb);
    // A folder holds the third button's name: the first two are saved, the rest not.
    QDir().mkpath(strWeb + u"/navbtno.jpg"_s);
    auto blatt = Blatt();
    blatt->Allg().ErzeugenKnopf()->click();
    // Together with the next check this shows that saving stops at the first failure: the button
    // before the blocked name exists, the one after it does not.
    EXPECT_TRUE(QFile::exists(strWeb + u"/navbtnr.jpg"_s));
    EXPECT_FALSE(QFile::exists(strWeb + u"/navbtnld.jpg"_s));
    const QString strBild0 = QString::fromLatin1(TempTree::read(strWeb + u"/bild0.htm"_s));
    // Although two button files were saved, the page uses none of them; one failure turns the
    // whole navigation into text.
    EXPECT_FALSE(strBild0.contains(u"navbtn"_s));
    // The link leads to the anchor of this page's own picture on the start page, here bild0.
    EXPECT_TRUE(strBild0.contains(
        u"<td width=\"200\" title=\"zu den Miniaturbildern\"><p><font size=\"2\"><a href=\"index0.htm#bild0\">zu den Miniaturbildern</a></td>\r\n"_s))
        << strBild0.toStdString();
}

TEST_F(HtmlExportTest, OhneBildKeineStartseite)
{
    const QString strWeb = tree.file(u"web"_s);
    Setze(u"VerzSeiten"_s, strWeb);
    // The list is empty here, so nothing can be marked and the choice falls to all pictures.
    auto blatt = Blatt();
    EXPECT_FALSE(blatt->Allg().MarkierteKnopf()->isEnabled());
    EXPECT_TRUE(blatt->Allg().AlleKnopf()->isChecked());
    blatt->Allg().ErzeugenKnopf()->click();
    EXPECT_EQ(blatt->ErgebnisPfad(), QString());
    EXPECT_FALSE(blatt->Allg().AnzeigenKnopf()->isEnabled());
    // The hint text takes the place of the path that a successful run shows there.
    EXPECT_EQ(blatt->Allg().HinweisText()->text(), StringTable::load(9781));
    EXPECT_FALSE(QFile::exists(strWeb + u"/index0.htm"_s));
}

TEST_F(HtmlExportTest, NichtGeschriebeneSeitenWerdenGenannt)
{
    Bilder(2);
    const QString strWeb = tree.file(u"web"_s);
    Setze(u"VerzSeiten"_s, strWeb);
    auto blatt = Blatt();
    ASSERT_TRUE(blatt->AlleSeitenUebernehmen());
    // Has to come before the blocking folder is made: the check is run on a folder without old
    // content, and the obstacle appears only afterwards.
    ASSERT_TRUE(blatt->Allg().PruefeVerzeichnisse());
    // A folder holds the start page's name: that page cannot be written.
    QDir().mkpath(strWeb + u"/index0.htm"_s);
    ASSERT_TRUE(blatt->ExportBild(nullptr, 0));
    ASSERT_TRUE(blatt->ExportBild(liste.GetAt(0), 0));
    ASSERT_TRUE(blatt->ExportBild(liste.GetAt(1), 1));
    blatt->SeitenSchreiben();
    // Only the blocked page is named; the picture pages were written.
    EXPECT_EQ(blatt->SeitenFehler(), (QStringList { strWeb + u"/index0.htm"_s }));
    EXPECT_TRUE(meldungen.meldungen.last().contains(StringTable::format(9782, { strWeb + u"/index0.htm"_s })))
        << meldungen.meldungen.join(u'|').toStdString();
    // Without a start page there is no result to show, even though bild1.htm exists.
    EXPECT_EQ(blatt->ErgebnisPfad(), QString());
    EXPECT_TRUE(QFile::exists(strWeb + u"/bild1.htm"_s));
}

TEST_F(HtmlExportTest, ErweiterteNavigationsbilder)
{
    // An image the program's loader reads (a TIFF) arrives with its size; one that cannot be
    // copied names the file and the system's words, and the run stops.
    const QString strTiff = tree.file(u"knopf/Heim.TIF"_s);
    tree.mkdir(u"knopf"_s);
    ASSERT_TRUE(mehrfach::SchreibeFarbTiff(strTiff, { 60, 20 }, { Qt::blue }));
    // This file is never created, so copying it fails with ENOENT.
    const QString strFehlt = tree.file(u"knopf/fehlt.png"_s);
    struct Fall
    {
        // One row per source image: its path goes into the setting, the remaining fields are what
        // must be found after the preparation.
        const char* name;
        QString quelle;
        bool ergebnis;
        QString text; ///< the element's text after the preparation
        QSize groesse;
        QStringList boxen;
    };
    const Fall faelle[] = {
        { "TIFF", strTiff, true, u"heim.tif"_s, { 60, 20 }, {} },
        { "missing", strFehlt, false, u"fehlt.png"_s, {},
            { StringTable::format(Res::IDS_DATEI_KOPIEREN, { strFehlt, qt_error_string(ENOENT) }) } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case has its own page folder, so no file of the case before can influence it.
        const QString strWeb = tree.file(u"nav/"_s + QString::fromLatin1(f.name));
        Setze(u"VerzSeiten"_s, strWeb);
        // The second field between the bars is the source image. The keys count from 1 and the
        // settings from 0: EX1 is read back as navEx[0].
        Setze(u"EX1"_s, u"50|"_s + f.quelle + u"|0|||0|1"_s);
        meldungen.shown.clear();
        auto blatt = Blatt();
        ASSERT_TRUE(blatt->Allg().PruefeVerzeichnisse());
        EXPECT_EQ(blatt->ExportBild(nullptr, 0), f.ergebnis);
        const HTMLNAVEX& ex = blatt->Einstellungen().navEx[0];
        // The element's text becomes the bare file name in small letters: knopf/Heim.TIF turns
        // into heim.tif. The missing file gets its name too, although the run stops.
        EXPECT_EQ(ex.strText, f.text);
        // An empty size in the table is an invalid QSize of -1 × -1, while the element holds 0 × 0
        // when no image was read; the condition maps one to the other.
        EXPECT_EQ(QSize(ex.nBildBreite, ex.nBildHoehe), f.groesse.isValid() ? f.groesse : QSize(0, 0));
        QStringList texte;
        for (const auto& box : std::as_const(meldungen.shown))
            texte.append(box.second);
        EXPECT_EQ(texte, f.boxen);
    }
}

TEST_F(HtmlExportTest, Verzeichnispruefung)
{
    struct Fall
    {
        const char* name;
        // The texts for the page folder and the picture folder, exactly as typed into the two
        // fields.
        QString seiten, bilder;
        bool ok;
        int meldung; // 0: none
    };
    const QString b = tree.path();
    // The picture folder has to lie below the page folder. The path is resolved before comparing,
    // so b/Web/../Web/Bilder counts as b/Web/Bilder, while letter case matters: d/web is not
    // d/Web. The same folder with a slash at the end is refused too. In the last row a plain file
    // stands where a parent folder would be needed, so the folder cannot be made.
    const Fall faelle[] = {
        { "leer", u""_s, u""_s, false, 248 },
        { "Unterordner", b + u"/a/web"_s, b + u"/a/web/bilder"_s, true, 0 },
        { "Unterordner mit Umweg", b + u"/b/Web"_s, b + u"/b/Web/../Web/Bilder"_s, true, 0 },
        // A folder that only begins with the page folder's name is not below it.
        { "Namensanfang", b + u"/c/web"_s, b + u"/c/website/bilder"_s, false, 253 },
        { "anders geschrieben", b + u"/d/Web"_s, b + u"/d/web/bilder"_s, false, 253 },
        { "gleich", b + u"/e/web"_s, b + u"/e/web/"_s, false, 253 },
        { "nicht anlegbar", tree.write(u"datei"_s, "x") + u"/web"_s, u""_s, false, 249 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        meldungen.shown.clear();
        auto blatt = Blatt();
        blatt->Allg().SeitenEdit()->setText(f.seiten);
        blatt->Allg().BilderEdit()->setText(f.bilder);
        EXPECT_EQ(blatt->Allg().PruefeVerzeichnisse(), f.ok);
        if (f.meldung == 0) {
            EXPECT_TRUE(meldungen.shown.isEmpty());
            // The check does not only compare, it also creates the folders.
            EXPECT_TRUE(QDir(f.bilder).exists());
        } else {
            ASSERT_EQ(meldungen.shown.size(), 1);
            // Only the first twelve characters are compared, so the rest of the message may change
            // without breaking the test.
            EXPECT_EQ(meldungen.shown.first().second.left(12), StringTable::load(f.meldung).left(12));
        }
    }
}

TEST_F(HtmlExportTest, AlteDateien)
{
    struct Fall
    {
        const char* name;
        // The recorder gives this answer to the question; ergebnis says whether the export may go
        // on, bleiben whether the old files are still there afterwards.
        int antwort;
        bool ergebnis;
        bool bleiben;
    };
    const Fall faelle[] = {
        { "Abbrechen", CRueckmeldung::IDCANCEL, false, true },
        { "Nein", CRueckmeldung::IDNO, true, true },
        { "Ja", CRueckmeldung::IDYES, true, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A new tree for each answer, because "Ja" really deletes the files.
        TempTree t;
        const QString strAlt = t.write(u"web/alt.htm"_s, "alt");
        t.write(u"web/bilder/alt.jpg"_s, "alt");
        t.write(u"web/bilder/unten/tief.jpg"_s, "bleibt");
        meldungen.answer = f.antwort;
        meldungen.shown.clear();
        auto blatt = Blatt();
        blatt->Allg().SeitenEdit()->setText(t.file(u"web"_s));
        blatt->Allg().BilderEdit()->setText(t.file(u"web/bilder"_s));
        EXPECT_EQ(blatt->Allg().AlteDateienLoeschen(), f.ergebnis);
        ASSERT_EQ(meldungen.shown.size(), 1);
        // Two files are announced, web/alt.htm and web/bilder/alt.jpg. The one in bilder/unten is
        // neither counted nor deleted, whatever the answer.
        EXPECT_EQ(meldungen.shown.first().second, StringTable::format(254, { 2 }));
        EXPECT_EQ(QFile::exists(strAlt), f.bleiben);
        EXPECT_EQ(QFile::exists(t.file(u"web/bilder/alt.jpg"_s)), f.bleiben);
        EXPECT_TRUE(QFile::exists(t.file(u"web/bilder/unten/tief.jpg"_s)));
    }

    // A database's folder, a folder inside it and the home folder are never emptied: "Ja" is
    // refused, "Nein" keeps the files and goes on, "Abbrechen" stops.
    TempTree t;
    const QString strDb = t.write(u"db/Korvinax.db"_s, "SQLite");
    const QString strWeb = t.write(u"db/web/index0.htm"_s, "alt");
    const QString strWindows = t.write(u"kopie/KORVINAX.DB"_s, "SQLite"); // spelled as on Windows
    const QString strProfil = t.write(u"heim/.profile"_s, "x");
    // Makes the test's own folder the home folder, so the real one is not touched. It has to be
    // set before the sheets below ask for it.
    const EnvGuard heim("HOME", t.file(u"heim"_s).toUtf8());
    // In this order: a folder with a database, a folder below it, one whose database name is in
    // capitals, and the home folder. They share one tree across all answers, which works only
    // because nothing in it may ever be deleted.
    const QString ordner[] = { t.file(u"db"_s), t.file(u"db/web"_s), t.file(u"kopie"_s), t.file(u"heim"_s) };
    const Fall antworten[] = {
        { "Ja", CRueckmeldung::IDYES, false, true },
        { "Nein", CRueckmeldung::IDNO, true, true },
        { "Abbrechen", CRueckmeldung::IDCANCEL, false, true },
    };
    for (const QString& strOrdner : ordner)
        for (const Fall& f : antworten) {
            SCOPED_TRACE(strOrdner.toStdString() + " " + f.name);
            meldungen.answer = f.antwort;
            meldungen.shown.clear();
            auto blatt = Blatt();
            blatt->Allg().SeitenEdit()->setText(strOrdner);
            blatt->Allg().BilderEdit()->clear();
            EXPECT_EQ(blatt->Allg().AlteDateienLoeschen(), f.ergebnis);
            QStringList texte;
            for (const auto& box : std::as_const(meldungen.shown))
                texte.append(box.second);
            // Hidden files count as well: the home folder holds nothing but .profile and is
            // announced with one file.
            QStringList erwartet { StringTable::format(
                254, { int(QDir(strOrdner).entryList(QDir::Files | QDir::Hidden).size()) }) };
            // The refusal is a second message and comes only after "Ja"; the other two answers
            // leave it at the question.
            if (f.antwort == CRueckmeldung::IDYES)
                erwartet.append(StringTable::format(9780, { strOrdner + u'/' }));
            EXPECT_EQ(texte, erwartet);
            for (const QString& strDatei : { strDb, strWeb, strWindows, strProfil })
                EXPECT_TRUE(QFile::exists(strDatei)) << strDatei.toStdString();
        }
    EXPECT_EQ(TempTree::read(strDb), "SQLite");

    // A database's own files are known in any letter case.
    struct Name
    {
        const char* name;
        bool datenbank;
    };
    // The journal and WAL files beside a database count as part of it, and so do the endings mdb
    // and info. The ending has to close the name: Korvinax.mdb.bak is an ordinary file.
    const Name namen[] = { { "Korvinax.db", true }, { "korvinax.DB", true }, { "Korvinax.db-journal", true },
        { "Korvinax.db-wal", true }, { "KORVINAX.MDB", true }, { "Korvinax.info", true },
        { "Korvinax.htm", false }, { "index0.htm", false }, { "Korvinax.mdb.bak", false } };
    for (const Name& n : namen)
        EXPECT_EQ(HtmlDatenbankDatei(QString::fromLatin1(n.name)), n.datenbank) << n.name;
}

TEST_F(HtmlExportTest, Adressliste)
{
    // The old single key moves into the list.
    Setze(u"WWW"_s, u"http://Alt.example/Bilder"_s);
    {
        // The inner block destroys the sheet before the INI file is read again at the end.
        auto blatt = Blatt();
        QComboBox* pBox = blatt->Allg().WwwBox();
        // The box holds an empty entry first and then the address taken over.
        EXPECT_EQ(pBox->count(), 2);
        EXPECT_EQ(pBox->currentText(), u"http://Alt.example/Bilder"_s);
        // The fallback -1 tells a missing key from a stored count of 0.
        EXPECT_EQ(ini->GetInt(u"HTML"_s, u"WWW_Count"_s, -1), 1);
        EXPECT_EQ(ini->GetString(u"HTML"_s, u"WWW0"_s), u"http://Alt.example/Bilder"_s);
        EXPECT_EQ(ini->GetString(u"HTML"_s, u"WWW_Default"_s), u"http://Alt.example/Bilder"_s);
        EXPECT_FALSE(ini->HasKey(u"HTML"_s, u"WWW"_s));

        // Typed addresses: one that differs only in case adds nothing; a fifth pushes out the oldest.
        const QString eingaben[] = { u"HTTP://alt.example/bilder"_s, u"http://b.example/"_s,
            u"http://c.example/"_s, u"http://d.example/"_s, u"http://e.example/"_s };
        // The first input matches the stored address apart from case, so one address remains; b, c
        // and d make four, and e pushes that first one out.
        for (const QString& s : eingaben) {
            pBox->setEditText(s);
            blatt->Allg().WwwUebernehmen();
        }
        QStringList items;
        for (int i = 0; i < pBox->count(); ++i)
            items << pBox->itemText(i);
        EXPECT_EQ(items,
            (QStringList { u""_s, u"http://b.example/"_s, u"http://c.example/"_s, u"http://d.example/"_s,
                u"http://e.example/"_s }));
        ASSERT_TRUE(blatt->AlleSeitenUebernehmen());
    }
    // The empty entry is not stored: five lines in the box give a count of 4, with the keys WWW0
    // to WWW3.
    EXPECT_EQ(ini->GetInt(u"HTML"_s, u"WWW_Count"_s, -1), 4);
    EXPECT_EQ(ini->GetString(u"HTML"_s, u"WWW0"_s), u"http://b.example/"_s);
    EXPECT_EQ(ini->GetString(u"HTML"_s, u"WWW3"_s), u"http://e.example/"_s);
    EXPECT_EQ(ini->GetString(u"HTML"_s, u"WWW_Default"_s), u"http://e.example/"_s);
}

TEST_F(HtmlExportTest, SeitenUndBildschirmfotos)
{
    Bilder(3);
    auto blatt = Blatt();
    // A fixed size keeps the screenshots comparable from run to run.
    blatt->resize(680, 640);
    blatt->show();
    EXPECT_EQ(blatt->Tabs()->count(), 8);
    EXPECT_EQ(blatt->windowTitle(), u"HTML Seite erzeugen"_s);
    EXPECT_EQ(blatt->Allg().AlleKnopf()->text(), u"Alle angezeigten Bilder (Anzahl = 3)"_s);
    // Both encodings are offered; ANSI is preset.
    EXPECT_TRUE(blatt->Allg().CodierungBox()->isEnabled());
    EXPECT_EQ(blatt->Allg().CodierungBox()->currentText(), u"ANSI"_s);
    SaveScreenshot(*blatt, u"HtmlExport_Allgemein"_s);
    blatt->Tabs()->setCurrentWidget(&blatt->Navigation());
    EXPECT_TRUE(blatt->Navigation().AlsBild());
    // A size out of range keeps the user on the page.
    blatt->Navigation().findChild<QLineEdit*>(u"ctl_1496"_s)->setText(u"91"_s);
    blatt->Tabs()->setCurrentIndex(0);
    // The tab change was asked for but undone, because the page did not accept 91. With 48 the
    // same change goes through.
    EXPECT_EQ(blatt->Tabs()->currentWidget(), &blatt->Navigation());
    blatt->Navigation().findChild<QLineEdit*>(u"ctl_1496"_s)->setText(u"48"_s);
    blatt->Tabs()->setCurrentIndex(0);
    // Leaves the page and comes back before the picture is taken, so it shows the accepted value.
    blatt->Tabs()->setCurrentWidget(&blatt->Navigation());
    SaveScreenshot(*blatt, u"HtmlExport_Navigation"_s);
    // The preview's first button at the preview's corner.
    const QImage bild = blatt->Navigation().grab().toImage();
    const QRect r = blatt->Navigation().VorschauRechteck();
    ASSERT_TRUE(r.isValid());
    // Both samples lie 16 pixels below the corner: the button's left edge is opaque white, the
    // pixel 47 further right opaque black.
    EXPECT_EQ(bild.pixel(r.topLeft() + QPoint(0, 16)), 0xFFFFFFFFu);
    EXPECT_EQ(bild.pixel(r.topLeft() + QPoint(47, 16)), 0xFF000000u);
}

} // namespace
