// "Bilder in eine Datei exportieren" offscreen over pictures the test writes: what the pair holds
// after each choice, the checks before anything is written, the keys that must not end the dialog,
// and what a disk that fills in the middle of a picture leaves behind.

#include "export/DlgFileExport.h"

#include "core/exchange/AustauschPaar.h"
#include "core/exchange/ExportBild.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/ExportIds.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/DateiGroessenGrenze.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStorageInfo>
#include <QtCore/QtEndian>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Read as four little-endian bytes this value is c0 b2 a0 65, the sequence the heads of the
// written pair are compared with.
constexpr qint64 kFeZeit = 0x65A0B2C0;

// Fills n bytes with (i * 13 + seed) mod 256, so seed 1 gives 1, 14, 27 and so on. Different seeds
// keep the pictures apart. The bytes are no real image, so these tests rest on the files being
// copied as they are, not decoded.
QByteArray FeMuster(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 13 + seed) & 0xFF);
    return b;
}

// Shared ground of the tests: pictures are written to `tree` and entered in `liste`, the dialog
// exports them, and `meldungen` records what it reports. A test fills the list first and then
// makes the dialog, because the dialog's counts and its preset choice come from the list.
class DlgFileExportTest : public CoreServicesFixture
{
public:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // The services get a pointer to the member, not a copy, so a test can set the answer
        // beforehand and read the messages afterwards. The base SetUp has to run first.
        changeServices([this](CoreServices& s) { s.ui.feedback = &meldungen; });
    }
    void TearDown() override
    {
        // The pictures go before the base class takes its services down.
        liste.DeleteAll(true);
        CoreServicesFixture::TearDown();
    }

    /// A shown picture whose file is `strPfad` (written with `inhalt` unless it is null).
    CBild* bild(const QString& strRelativ, const QByteArray& inhalt, bool bMarkiert = false)
    {
        // Null and empty differ here: QByteArray() gives only a path with no file behind it, which
        // is how a missing picture is made, while an empty but non-null array would still be
        // written.
        const QString strPfad = inhalt.isNull() ? tree.file(strRelativ) : tree.write(strRelativ, inhalt);
        auto* p = new CBild;
        p->SetText(strPfad, CBild::TEXT_DATEINAME);
        p->SetText(u"Herkunft "_s + strRelativ, CBild::TEXT_HERKUNFT);
        p->SetExtention(QFileInfo(strPfad).suffix());
        if (bMarkiert)
            p->m_nFlags |= CBild::FLAG_SELECTED;
        liste.Add(p);
        return p;
    }

    // The services handed to the dialog, with fixed clock and free space, so no result depends on
    // the machine. The default of 1 << 30 KB is 1 TiB, enough for every test; -1 plays the drive
    // whose free space cannot be found out.
    FileExportDienste dienste(qint64 nFreiKB = 1 << 30)
    {
        FileExportDienste d;
        d.uhr = [] { return kFeZeit; };
        // The number is captured by value because the function is called long after dienste() has
        // returned.
        d.freierPlatzKB = [nFreiKB](const QString&) { return nFreiKB; };
        return d;
    }

    /// The records of the pair at `strText`, read back; their extensions into `pEndungen`.
    QList<QByteArray> records(const QString& strText, qint32* pnAnzahl = nullptr)
    {
        // Reads with the same class that knows the pair's naming: the data file's name is derived
        // from the text file's. The checks are EXPECT and not ASSERT, since ASSERT needs a
        // function returning void.
        CAustauschPaar paar;
        QString strPfad;
        QString strFehler;
        QList<QByteArray> ergebnis;
        EXPECT_TRUE(paar.Oeffnen(strText, CAustauschPaar::DatenName(strText), strPfad, strFehler));
        // Starts at -1 so that a count that was never filled in cannot pass for an empty pair.
        qint32 nAnzahl = -1;
        EXPECT_TRUE(paar.KoepfePruefen(nAnzahl));
        if (pnAnzahl)
            *pnAnzahl = nAnzahl;
        // Reading takes two steps: the search collects the position of each record, then the
        // records are fetched one by one. A cut-off tail would show in bAbgeschnitten.
        QList<qint64> positionen;
        bool bAbgeschnitten = false;
        EXPECT_TRUE(paar.Durchsuchen(positionen, bAbgeschnitten));
        EXPECT_FALSE(bAbgeschnitten);
        for (const qint64 n : positionen) {
            QByteArray record;
            EXPECT_TRUE(paar.LeseRecord(n, record));
            ergebnis.append(record);
        }
        return ergebnis;
    }

    TempTree tree;
    RecordingFeedback meldungen;
    CBildArray liste;
};

// Each row runs a whole export: fill the list, type a name, press the button, then compare the
// name field, the files, the boxes, the error list and finally the records read back.
TEST_F(DlgFileExportTest, ChoicesChecksAndWhatThePairHolds)
{
    struct Fall
    {
        const char* name;
        std::function<void(DlgFileExportTest&)> bilder;
        QString name_; // typed into 1003, "<tmp>" is the temporary folder
        qint64 freiKB;
        int antwort; // to the yes/no question
        // Stands for both files of the pair; a refused export must leave neither of them.
        bool geschrieben; // a pair exists afterwards
        QString gezeigt; // 1003 afterwards ("<tmp>" as above)
        QString box; // the one box shown ("" none)
        int records;
        // Counts the pictures chosen, not those written: with one of two files missing the head
        // still says 2 while a single record follows.
        qint32 anzahl; // the text head's count
        // Start of each entry in the data file. The head takes 12 bytes and 4 bytes precede each
        // picture, so after a first picture of 1234 bytes the second entry starts at 12 + 4 + 1234
        // = 1250. A missing file takes no room, so the next picture starts at 12.
        QList<quint32> positionen;
        QStringList endungen;
        int zeilen; // lines of the error list
    };
    const QString strTmp = tree.path();
    auto zwei = [](DlgFileExportTest& t) {
        t.bild(u"a.jpg"_s, FeMuster(1234, 1));
        t.bild(u"b.jpg"_s, FeMuster(99, 2));
    };
    // The message about missing space names the drive, which differs between machines, so it is
    // looked up for the temporary folder.
    const QString strLaufwerk = QStorageInfo(strTmp).rootPath();
    // The divisions in the space sum drop the remainder: 1 + 1 + 0 + 1 + 10 + 5 = 18. Hence 17 KB
    // is refused and exactly 18 KB is accepted.
    const Fall faelle[] = {
        { "two pictures", zwei, u"<tmp>/paar.krx"_s, 1 << 30, 0, true, u"<tmp>/paar.krx"_s, {}, 2, 2,
            { 12, 12 + 4 + 1234 }, { u"jpg"_s, u"jpg"_s }, 0 },
        { "first of two files missing",
            [](DlgFileExportTest& t) {
                t.bild(u"fehlt.jpg"_s, QByteArray());
                t.bild(u"b.jpg"_s, FeMuster(99, 2));
            },
            u"<tmp>/paar.krx"_s, 1 << 30, 0, true, u"<tmp>/paar.krx"_s, {}, 1, 2, { 12 }, { u"jpg"_s }, 1 },
        { "name without folder", zwei, u"bilder.krx"_s, 1 << 30, 0, false, u"bilder.krx"_s,
            StringTable::format(Res::IDS_FE_NAME_UNZULAESSIG, { u"bilder.krx"_s }), 0, 0, {}, {}, 0 },
        { "name without extension", zwei, u"<tmp>/b"_s, 1 << 30, 0, true, u"<tmp>/b.krx"_s, {}, 2, 2,
            { 12, 12 + 4 + 1234 }, { u"jpg"_s, u"jpg"_s }, 0 },
        // 1234/1024 + 1 + 99/1024 + 1 + 2 x 5 + 5 = 18 KB needed.
        { "free space 1 KB short", zwei, u"<tmp>/paar.krx"_s, 17, 0, false, u"<tmp>/paar.krx"_s,
            StringTable::format(Res::IDS_FE_KEIN_PLATZ, { 18, strLaufwerk, 17 }), 0, 0, {}, {}, 0 },
        { "free space just enough", zwei, u"<tmp>/paar.krx"_s, 18, 0, true, u"<tmp>/paar.krx"_s, {}, 2, 2,
            { 12, 12 + 4 + 1234 }, { u"jpg"_s, u"jpg"_s }, 0 },
        { "free space unknown, answer no", zwei, u"<tmp>/paar.krx"_s, -1, RecordingFeedback::IDNO, false,
            u"<tmp>/paar.krx"_s, StringTable::load(Res::IDS_FE_PLATZ_UNBEKANNT), 0, 0, {}, {}, 0 },
        { "free space unknown, answer yes", zwei, u"<tmp>/paar.krx"_s, -1, RecordingFeedback::IDYES, true,
            u"<tmp>/paar.krx"_s, StringTable::load(Res::IDS_FE_PLATZ_UNBEKANNT), 2, 2, { 12, 12 + 4 + 1234 },
            { u"jpg"_s, u"jpg"_s }, 0 },
        { "a stored PNG travels as png", [](DlgFileExportTest& t) { t.bild(u"p.png"_s, FeMuster(300, 3)); },
            u"<tmp>/paar.krx"_s, 1 << 30, 0, true, u"<tmp>/paar.krx"_s, {}, 1, 1, { 12 }, { u"png"_s }, 0 },
        { "only the marked pictures",
            [](DlgFileExportTest& t) {
                t.bild(u"a.jpg"_s, FeMuster(1234, 1));
                // The one marked picture is enough to preset the marked choice, so the row clicks
                // no radio button. It stands between two others to show that the mark decides and
                // not the place in the list.
                t.bild(u"m.gif"_s, FeMuster(10, 4), true);
                t.bild(u"b.jpg"_s, FeMuster(99, 2));
            },
            u"<tmp>/paar.krx"_s, 1 << 30, 0, true, u"<tmp>/paar.krx"_s, {}, 1, 1, { 12 }, { u"gif"_s }, 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        liste.DeleteAll(true);
        // All rows share one folder. A pair left by an earlier row would make a row that must
        // write nothing fail its file checks.
        QFile::remove(tree.file(u"paar.krx"_s));
        QFile::remove(tree.file(u"paar_1.krx"_s));
        QFile::remove(tree.file(u"b.krx"_s));
        QFile::remove(tree.file(u"b_1.krx"_s));
        // The recorder keeps two lists, the plain strings and the pairs of kind and text; both are
        // read below, so both start empty.
        meldungen.meldungen.clear();
        meldungen.shown.clear();
        meldungen.answer = f.antwort;
        f.bilder(*this);
        CDlgFileExport dialog(liste, dienste(f.freiKB));
        // Called by hand, as this test never shows or executes the dialog.
        dialog.OnInitDialog();
        QString strName = f.name_;
        strName.replace(u"<tmp>"_s, strTmp);
        dialog.NameEdit()->setText(strName);
        // Clicking a disabled button does nothing, and the later checks would then fail without
        // showing the cause.
        ASSERT_TRUE(dialog.ExportButton()->isEnabled());
        dialog.ExportButton()->click();
        QString strGezeigt = f.gezeigt;
        strGezeigt.replace(u"<tmp>"_s, strTmp);
        EXPECT_EQ(dialog.NameEdit()->text(), strGezeigt);
        // The files are looked for under the name the dialog shows now, not the typed one: "b" has
        // become "b.krx".
        const QString strText = strGezeigt;
        EXPECT_EQ(QFileInfo::exists(strText), f.geschrieben);
        EXPECT_EQ(QFileInfo::exists(CAustauschPaar::DatenName(strText)), f.geschrieben);
        QStringList boxen;
        // Status line texts are recorded too but are not boxes, so they are left out before the
        // comparison.
        for (const auto& [art, text] : meldungen.shown)
            if (art != CRueckmeldung::ART_STATUSZEILE)
                boxen.append(text);
        EXPECT_EQ(boxen, f.box.isEmpty() ? QStringList() : QStringList { f.box });
        const QStringList listen = meldungen.meldungen.filter(u"Liste:"_s);
        if (f.zeilen == 0) {
            EXPECT_TRUE(listen.isEmpty()) << listen.join(u'\n').toStdString();
        } else {
            // ASSERT, because the next lines take element 0.
            ASSERT_EQ(listen.size(), 1);
            EXPECT_TRUE(listen[0].startsWith(u"Liste:"_s + StringTable::load(Res::IDS_FE_NICHT_EXPORTIERT)));
            EXPECT_EQ(listen[0].count(u"fehlt.jpg"_s), f.zeilen) << listen[0].toStdString();
        }
        // A refused export leaves nothing to read back.
        if (!f.geschrieben)
            continue;
        qint32 nAnzahl = 0;
        const QList<QByteArray> gelesen = records(strText, &nAnzahl);
        EXPECT_EQ(nAnzahl, f.anzahl);
        ASSERT_EQ(gelesen.size(), f.records);
        for (int i = 0; i < f.records; ++i) {
            EXPECT_EQ(CUtilExport::GetExportBildDatenPosition(gelesen[i]), f.positionen[i]);
            QString strExt;
            EXPECT_TRUE(CUtilExport::GetExportBildDateiText(gelesen[i], strExt));
            EXPECT_EQ(strExt, f.endungen[i]);
        }
        // The clock's time in both heads.
        EXPECT_EQ(TempTree::read(strText).mid(8, 4).toHex(' '), QByteArray("c0 b2 a0 65"));
        EXPECT_EQ(TempTree::read(CAustauschPaar::DatenName(strText)).mid(8, 4).toHex(' '),
            QByteArray("c0 b2 a0 65"));
    }
}

TEST_F(DlgFileExportTest, TheChoiceFollowsTheMarkedPictures)
{
    bild(u"a.jpg"_s, FeMuster(10, 1));
    bild(u"b.jpg"_s, FeMuster(10, 2));
    {
        // The inner block ends this dialog before a picture is marked; the second one starts from
        // the changed list.
        CDlgFileExport dialog(liste, dienste());
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.AlleButton()->text(), u"Alle angezeigten Bilder (Anzahl = 2)"_s);
        EXPECT_EQ(dialog.MarkiertButton()->text(), u"Alle markierten Bilder (Anzahl = 0)"_s);
        EXPECT_FALSE(dialog.MarkiertButton()->isEnabled());
        EXPECT_TRUE(dialog.AlleButton()->isChecked());
        EXPECT_FALSE(dialog.ExportButton()->isEnabled()) << "no name yet";
        // Some text is enough to enable the button; the name itself is judged when the export
        // runs.
        dialog.NameEdit()->setText(u"/x"_s);
        EXPECT_TRUE(dialog.ExportButton()->isEnabled());
        dialog.NameEdit()->clear();
        EXPECT_FALSE(dialog.ExportButton()->isEnabled());
    }
    liste.GetAt(1)->m_nFlags |= CBild::FLAG_SELECTED;
    CDlgFileExport dialog(liste, dienste());
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.MarkiertButton()->isEnabled());
    EXPECT_TRUE(dialog.MarkiertButton()->isChecked());
    EXPECT_EQ(dialog.MarkiertButton()->text(), u"Alle markierten Bilder (Anzahl = 1)"_s);
}

TEST_F(DlgFileExportTest, EnterEscAndTheCloseBoxLeaveItOpenSchliessenCloses)
{
    bild(u"a.jpg"_s, FeMuster(10, 1));
    CDlgFileExport dialog(liste, dienste());
    dialog.OnInitDialog();
    // With a name in place the export could run, so a missing file after Enter really shows that
    // Enter did not start it.
    dialog.NameEdit()->setText(tree.file(u"paar.krx"_s));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Enter);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(QFileInfo::exists(tree.file(u"paar.krx"_s))) << "Enter ran the export";
    dialog.close();
    // Lets pending events run, so a close that takes effect late would be noticed.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    dialog.ExportButton()->click();
    EXPECT_TRUE(dialog.isVisible()) << "Export leaves the dialog open";
    EXPECT_TRUE(QFileInfo::exists(tree.file(u"paar.krx"_s)));
    EXPECT_TRUE(SaveScreenshot(dialog, u"datei-export"_s));
    dialog.SchliessenButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), Res::IDC_FE_SCHLIESSEN);
}

TEST_F(DlgFileExportTest, DiskFullInPictureThreeLeavesTwoCompletePictures)
{
    for (int i = 0; i < 3; ++i)
        bild(u"f%1.jpg"_s.arg(i), FeMuster(60000, i));
    CDlgFileExport dialog(liste, dienste());
    dialog.OnInitDialog();
    const QString strText = tree.file(u"paar.krx"_s);
    dialog.NameEdit()->setText(strText);
    // Room for the heads and two entries, and half of the third.
    const qint64 nZweiBilder = 12 + 2 * (4 + 60000);
    {
        // The limit lives only in this block, around the click, so the checks afterwards run
        // without it.
        DateiGroessenGrenze grenze(rlim_t(nZweiBilder + 30000));
        ASSERT_TRUE(grenze.IsOk());
        dialog.ExportButton()->click();
    }
    // The size is exactly two entries: the half-written third has been cut off again.
    EXPECT_EQ(QFileInfo(CAustauschPaar::DatenName(strText)).size(), nZweiBilder);
    const QStringList listen = meldungen.meldungen.filter(u"Liste:"_s);
    ASSERT_EQ(listen.size(), 1);
    EXPECT_TRUE(listen[0].contains(tree.file(u"f2.jpg"_s))) << listen[0].toStdString();
    EXPECT_FALSE(listen[0].contains(tree.file(u"f1.jpg"_s)));
    const QList<QByteArray> gelesen = records(strText);
    ASSERT_EQ(gelesen.size(), 2);
    EXPECT_EQ(CUtilExport::GetExportBildDatenPosition(gelesen[1]), quint32(12 + 4 + 60000));
}

TEST_F(DlgFileExportTest, ThePairEndsBeforeAnEntryItCannotAddress)
{
    for (int i = 0; i < 3; ++i)
        bild(u"f%1.jpg"_s.arg(i), FeMuster(1000, i));
    FileExportDienste d = dienste();
    // Entries start at 12, 1016 and 2020. With the limit at 1016 the second is still taken, so the
    // limit itself counts as addressable, and the third is refused and named in the list.
    d.nMaxPosition = 12 + 1004; // picture 2 starts at the last addressable byte
    CDlgFileExport dialog(liste, d);
    dialog.OnInitDialog();
    const QString strText = tree.file(u"paar.krx"_s);
    dialog.NameEdit()->setText(strText);
    dialog.ExportButton()->click();
    EXPECT_EQ(records(strText).size(), 2);
    const QStringList listen = meldungen.meldungen.filter(u"Liste:"_s);
    ASSERT_EQ(listen.size(), 1);
    EXPECT_TRUE(listen[0].contains(StringTable::format(Res::IDS_FE_PAAR_VOLL, { tree.file(u"f2.jpg"_s) })))
        << listen[0].toStdString();
}

} // namespace
