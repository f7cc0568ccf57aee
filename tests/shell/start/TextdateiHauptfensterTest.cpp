// The text export and import through the real main window, offscreen: "Export als Textdatei ..."
// over the 50 pictures of "Urlaub" with their files and thumbnails, then "Import aus Textdatei ..."
// into an empty database (the pictures come back with their texts, their files equal to the
// originals), then the same file without picture files as an update of the pictures of
// "Urlaub", now another registered database, read back with the sqlite3 shell.

#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"

#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/DlgExportAlsTextdatei.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "tests/support/Screenshot.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Carries one set of pictures through two program runs, with the export directory as the only link
// between them. The test fills "Urlaub" with records and matching JPEG files and exports it in the
// first run. It then rewrites the INI so that "Leer" is current and imports twice in the second
// run. The fixture replaces message boxes, error lists and the file dialog with recorders, so
// nothing waits for a user. Results are read from the database files by a separate process as well
// as from the document.
const char* const kTdhLeerKey = "{0A1B2C3D-0000-4000-8000-000000000003}";

class TextdateiHauptfensterTest : public apptest::AppFixture
{
protected:
    // The file dialog runner is set without a program object and captures locals of the test by
    // reference. It is cleared here so that it cannot be called after they are gone, even when an
    // ASSERT leaves the test early.
    void TearDown() override
    {
        FileDialogs::SetRunner({});
        apptest::AppFixture::TearDown();
    }

    /// The program's questions get `*pAntwort`; boxes and error lists are collected.
    void Aufzeichnen(const int* pAntwort)
    {
        // The answer is read through the pointer at each box, so the int must outlive the seam and
        // may change between boxes. A box that does not offer that button gets its default button.
        // The seam belongs to the running program object, so it has to be set again after each
        // start.
        m_pApp->Rueckmeldung().SetBoxSeam([this, pAntwort](const CKorvinaxRueckmeldung::BoxAnfrage& anfrage) {
            boxen.append(anfrage.text);
            return anfrage.buttons.contains(*pAntwort) ? *pAntwort : anfrage.defaultButton;
        });
        m_pApp->Rueckmeldung().SetFehlerListeSeam(
            [this](const QStringList& zeilen, const QString&, QWidget*) { listen.append(zeilen); });
    }

    /// The INI with "Urlaub" and "Leer", `pszAktuell` the current one, and [ExportTextdatei].
    void zweiDatenbanken(const char* pszAktuell, const QByteArray& zusatz = {})
    {
        // Both databases are registered in either case; only DefaultDB differs. `zusatz` comes
        // last and therefore has to begin with its own section header.
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + pszAktuell + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n" + kTdhLeerKey + "=0\n[Kurzhilfe]\nShow=0\n"
            + eintrag(apptest::kKey2, u"Urlaub"_s, m_strUrlaub + u'/')
            + eintrag(kTdhLeerKey, u"Leer"_s, m_strLeer + u'/') + zusatz);
    }

    // Returns one entry per row in ID order, so entry i - 1 belongs to picture i as long as the
    // IDs run from 1 without gaps. NULL and an empty text both read as "". The output is split at
    // line feeds, so a text of several lines, such as the Bemerkung here, would spread over
    // several entries.
    static QStringList spalte(const QString& strDatei, const QString& strSpalte)
    {
        QProcess p;
        p.start(QStandardPaths::findExecutable(u"sqlite3"_s),
            { strDatei, u"SELECT ifnull(%1, '') FROM [TEXT] ORDER BY ID"_s.arg(strSpalte) });
        EXPECT_TRUE(p.waitForFinished(10000));
        QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
        // The output ends with a line feed, so "a\nb\n" splits into "a", "b" and "". Only that
        // last piece is dropped; empty values of earlier rows stay.
        if (!zeilen.isEmpty() && zeilen.back().isEmpty())
            zeilen.removeLast();
        return zeilen;
    }

    QString m_strUrlaub;
    QString m_strLeer;
    // One entry per error list shown, each holding the lines of that list.
    QList<QStringList> listen;
};

TEST_F(TextdateiHauptfensterTest, ExportImportAndUpdateThroughTheMainWindow)
{
    // Checked before any data is built: a missing tool skips the test instead of failing it.
    for (const char* pszProgramm : { "sqlite3", "cmp", "sed" })
        if (QStandardPaths::findExecutable(QString::fromLatin1(pszProgramm)).isEmpty())
            GTEST_SKIP() << pszProgramm << " is not installed";
    constexpr int kBilder = 50;
    m_strUrlaub = datenbank(u"home/Urlaub"_s, u"Urlaub"_s, kBilder, [](int i, CBild& bild) {
        bild.SetText(u"Zeile 1\r\nZeile %1"_s.arg(i), CBild::TEXT_BEMERKUNG);
        bild.SetText(u"Ort %1"_s.arg(i), CBild::TEXT_HERKUNFT);
        bild.SetBildSize(80 + i, 60);
        // The remainders keep every date valid: months 1 to 12, days 1 to 28. Picture 50 gets
        // month 3, day 23, minute 50. The minute is i itself, so kBilder has to stay below 60.
        bild.SetDatum(COleDateTime(2010, 1 + i % 12, 1 + i % 28, 12, i, 0));
        bild.m_nSort = i;
    });
    for (int i = 1; i <= kBilder; ++i) {
        // The size repeats the one stored in the record, 81 x 60 for picture 1 up to 130 x 60 for
        // picture 50. Width and hue differ from picture to picture, so files swapped on the way
        // would not compare equal.
        QImage pixel(80 + i, 60, QImage::Format_RGB32);
        pixel.fill(QColor::fromHsv((i * 41) % 360, 180, 210));
        const QString strPfad = m_strUrlaub + u'/' + CKuvo::GetRelativeBildPath(i, u"jpg"_s);
        // QImage::save creates no directories, so the folder of each picture has to exist first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(strPfad).path()));
        ASSERT_TRUE(pixel.save(strPfad, "JPEG", 90));
    }
    m_strLeer = datenbank(u"home/Leer"_s, u"Leer"_s, 0);
    zweiDatenbanken(apptest::kKey2);

    // The export of every shown picture with its file and thumbnail.
    CMainFrame* pFrame = starteFenster();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), kBilder);
    int nAntwort = CRueckmeldung::IDYES;
    Aufzeichnen(&nAntwort);
    const QString strZiel = m_tmp.file(u"home/Austausch"_s);
    {
        DialogSchritte schritte;
        // The steps are registered before the action is triggered, because the dialog is worked
        // and closed within trigger().
        schritte.Bei<CDlgExportAlsTextdatei>(
            "Datenbankexport als Textdatei", [&](CDlgExportAlsTextdatei& dlg) {
                QTest::keyClicks(dlg.ZielEdit(), strZiel);
                dlg.MiniaturenBox()->setChecked(true);
                dlg.BilderBox()->setChecked(true);
                dlg.BemerkungEdit()->setText(u"Für die Agentur"_s);
                SaveScreenshot(dlg, u"export-textdatei-hauptfenster"_s);
                DialogSchritte::Druecken(dlg.ExportButton());
            });
        QAction* pAktion = aktion(Res::ID_EXPORT_TEXTDATEI);
        ASSERT_NE(pAktion, nullptr);
        ASSERT_TRUE(pAktion->isEnabled());
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();
    EXPECT_TRUE(listen.isEmpty());
    EXPECT_EQ(iniWert(u"ExportTextdatei"_s, u"Zielverzeichnis"_s), strZiel);
    EXPECT_EQ(iniWert(u"ExportTextdatei"_s, u"Thumbnails"_s), u"1"_s);
    EXPECT_EQ(iniWert(u"ExportTextdatei"_s, u"Bilder"_s), u"1"_s);
    EXPECT_EQ(QDir(strZiel + u"/Pic"_s).entryList(QDir::Files).size(), kBilder);
    EXPECT_EQ(QImageReader(strZiel + u"/MiniPic/00000007.jpg"_s).format(), "jpeg");
    // The first run ends before the INI is rewritten, as the current database is taken from the
    // INI at the next start.
    beenden();

    // The import into the empty database "Leer": the grid shows the pictures.
    zweiDatenbanken(kTdhLeerKey, "[ExportTextdatei]\nZielverzeichnis=" + strZiel.toUtf8() + "\n");
    pFrame = starteFenster();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 0);
    Aufzeichnen(&nAntwort);
    QStringList vorgeschlagen;
    // Stands in for the file dialog in both imports below: it notes the proposed name and answers
    // OK with the exported text file.
    FileDialogs::SetRunner([&](const FileDialogAnfrage& anfrage) {
        vorgeschlagen.append(anfrage.strDateiname);
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = strZiel + u"/Korvinax.txt"_s;
        return e;
    });
    QAction* pImport = aktion(Res::ID_IMPORT_TEXTDATEI);
    ASSERT_NE(pImport, nullptr);
    ASSERT_TRUE(pImport->isEnabled());
    pImport->trigger();
    QApplication::processEvents();
    // The proposal is the Zielverzeichnis from the INI with the file name added.
    EXPECT_EQ(vorgeschlagen, QStringList { strZiel + u"/Korvinax.txt"_s });
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();
    EXPECT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), kBilder);
    const QString strLeerDb = m_strLeer + u"/Korvinax.db"_s;
    const QStringList beschreibungen = spalte(strLeerDb, u"Beschreibung"_s);
    // An ASSERT, because the loop indexes this list with []. The other columns use value(), which
    // gives an empty string for a missing row and so fails only the comparison.
    ASSERT_EQ(beschreibungen.size(), kBilder);
    const QStringList herkunft = spalte(strLeerDb, u"Herkunft"_s);
    const QStringList sort = spalte(strLeerDb, u"Sort"_s);
    const QStringList breite = spalte(strLeerDb, u"Bildbreite"_s);
    for (int i = 1; i <= kBilder; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(beschreibungen[i - 1], u"Bild %1"_s.arg(i));
        EXPECT_EQ(herkunft.value(i - 1), u"Ort %1"_s.arg(i));
        EXPECT_EQ(sort.value(i - 1), QString::number(i));
        EXPECT_EQ(breite.value(i - 1), QString::number(80 + i));
        // cmp returns 0 only for files equal byte for byte; a missing file gives another code.
        // Both paths use the same i, so this also requires that the import into the empty database
        // numbers the pictures from 1 in the same order.
        EXPECT_EQ(QProcess::execute(u"cmp"_s,
                      { m_strUrlaub + u'/' + CKuvo::GetRelativeBildPath(i, u"jpg"_s),
                          m_strLeer + u'/' + CKuvo::GetRelativeBildPath(i, u"jpg"_s) }),
            0);
    }
    // The Bemerkung is checked in the document, where its CR LF can be compared directly.
    if (const CBild* pBild = m_pApp->Dokument()->GetBilder().GetAt(0)) {
        EXPECT_EQ(pBild->GetText(CBild::TEXT_BEMERKUNG), u"Zeile 1\r\nZeile 1"_s);
    }

    // Without picture files the same file updates the pictures of "Urlaub", another registered
    // database now: three descriptions edited by sed.
    ASSERT_TRUE(QDir(strZiel + u"/Pic"_s).removeRecursively());
    const QString strTxt = strZiel + u"/Korvinax.txt"_s;
    // The lines end in CR LF, so each pattern matches the \r before $ and puts it back. The
    // anchors keep "Bild 3" from also changing "Bild 30" to "Bild 39". sed returns 0 even if
    // nothing matched; a missed edit would only show in the comparison of the descriptions below.
    ASSERT_EQ(QProcess::execute(u"sed"_s,
                  { u"-i"_s, u"-e"_s, u"s/^Beschreibung=Bild 3\\r$/Beschreibung=Haus am See\\r/"_s, u"-e"_s,
                      u"s/^Beschreibung=Bild 17\\r$/Beschreibung=Leuchtturm\\r/"_s, u"-e"_s,
                      u"s/^Beschreibung=Bild 42\\r$/Beschreibung=Hafen\\r/"_s, strTxt }),
        0);
    const QString strUrlaubDb = m_strUrlaub + u"/Korvinax.db"_s;
    // Taken before the second import, as the reference for the columns the update must leave
    // alone.
    const QStringList vorher[] = { spalte(strUrlaubDb, u"Extention"_s), spalte(strUrlaubDb, u"Bildbreite"_s),
        spalte(strUrlaubDb, u"Dateiname"_s), spalte(strUrlaubDb, u"Option1"_s) };
    pImport = aktion(Res::ID_IMPORT_TEXTDATEI);
    ASSERT_TRUE(pImport->isEnabled());
    pImport->trigger();
    QApplication::processEvents();
    // No box appeared up to the first import, so this single entry comes from the update. nAntwort
    // is still IDYES, which is the answer given if the box offers that button.
    EXPECT_EQ(boxen, QStringList { StringTable::load(355) });
    EXPECT_TRUE(listen.isEmpty()) << listen.value(0).join(u'\n').toStdString();
    // Only pictures 3, 17 and 42 differ from their old description. Comparing the whole list also
    // shows that no row was added, lost or moved.
    QStringList erwartet;
    for (int i = 1; i <= kBilder; ++i)
        erwartet.append(i == 3 ? u"Haus am See"_s
                : i == 17      ? u"Leuchtturm"_s
                : i == 42      ? u"Hafen"_s
                               : u"Bild %1"_s.arg(i));
    EXPECT_EQ(spalte(strUrlaubDb, u"Beschreibung"_s), erwartet);
    EXPECT_EQ(spalte(strUrlaubDb, u"Extention"_s), vorher[0]);
    EXPECT_EQ(spalte(strUrlaubDb, u"Bildbreite"_s), vorher[1]);
    EXPECT_EQ(spalte(strUrlaubDb, u"Dateiname"_s), vorher[2]);
    EXPECT_EQ(spalte(strUrlaubDb, u"Option1"_s), vorher[3]);
    // "Leer" keeps what it imported.
    EXPECT_EQ(spalte(strLeerDb, u"Beschreibung"_s), beschreibungen);
    (void)pFrame;
    // Ends the program while nAntwort, which the box seam reads through a pointer, is still in
    // scope.
    beenden();
}

} // namespace
