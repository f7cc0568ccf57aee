// "Import aus einer Datei ..." through the real main window, offscreen: a pair of two pictures
// chosen in the open dialog lands in a database that keeps copies and shows in its grid after the
// pictures already shown; a database that links its pictures is refused with its name.

#include "tests/shell/AppFixture.h"

#include "core/db/Kuvo.h"
#include "core/exchange/AustauschPaar.h"
#include "core/exchange/ExportBild.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "resources/BefehlsIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"
#include "tests/support/Screenshot.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtTest/QTest>

namespace {

// Imports a prepared pair through the menu action, once into a database that keeps copies and once
// into one that links. The fixture starts the program with three records in the document's array,
// and paar() writes the pair with the exchange classes themselves. The file dialog is replaced by
// a runner, a function that each test sets before triggering the action. The first test uses the
// runner to supply a path and then checks array, copied file and database; the second uses it only
// to notice whether a file was asked for.
class DateiImportHauptfensterTest : public apptest::AppFixture
{
protected:
    void TearDown() override
    {
        // The runner is set through a static call and captures locals of the test body by
        // reference. Those are gone by now, so it must be replaced before anything can call it
        // again.
        FileDialogs::SetRunner({});
        AppFixture::TearDown();
    }

    /// "Urlaub" with three pictures, all shown; `bKopien` false: it links its pictures.
    void starteUrlaub(bool bKopien)
    {
        const QString strOrdner = datenbank(u"urlaub"_s, u"Urlaub"_s, 3, {}, bKopien);
        QByteArray abschnitt = eintrag(apptest::kKey2, u"Urlaub"_s, strOrdner);
        // The replacement relies on eintrag() writing exactly "NoDup=0". If that spelling changes,
        // replace() silently does nothing and the ini no longer marks the database as linking.
        if (!bKopien)
            abschnitt.replace("NoDup=0", "NoDup=1");
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n" + abschnitt);
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        for (qint64 nKey = 1; nKey <= 3; ++nKey)
            pDoc->GetBilder().Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
        pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
        m_pFrame->resize(1100, 760);
        m_pFrame->show();
        m_pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
    }

    /// A pair "<tmp>/aus/reise.krx" of two JPEGs described "Reise 1" and "Reise 2".
    QString paar()
    {
        const QString strText = m_tmp.file(u"aus/reise.krx"_s);
        m_tmp.mkdir(u"aus"_s);
        CAustauschPaar paar;
        QString strPfad;
        QString strFehler;
        // The pair is created for two pictures, so this number and the loop below have to change
        // together.
        EXPECT_TRUE(paar.Anlegen(strText, 0x65A0B2C0, 2, strPfad, strFehler));
        for (int i = 1; i <= 2; ++i) {
            QImage bild(80, 60, QImage::Format_RGB32);
            bild.fill(QColor::fromHsv(i * 120, 200, 220));
            const QString strDatei = m_tmp.file(u"aus/reise%1.jpg"_s.arg(i));
            EXPECT_TRUE(bild.save(strDatei, "JPEG", 90));
            CBild quelle;
            quelle.SetText(strDatei, CBild::TEXT_DATEINAME);
            quelle.SetText(u"Reise %1"_s.arg(i), CBild::TEXT_BESCHREIBUNG);
            QByteArray record;
            // The record carries the texts of quelle, while the JPEG itself is passed by its path
            // in the next call. For i = 2 that is "Reise 2" with reise2.jpg.
            EXPECT_EQ(CUtilExport::MakeExportBild(quelle, record), ExportBildFehler::Ok);
            EXPECT_EQ(paar.SchreibeBild(record, strDatei, strFehler), CAustauschPaar::Schreiben::Ok);
        }
        // The pair is closed here because the import opens the same files later in the test.
        EXPECT_TRUE(paar.Schliessen());
        return strText;
    }

    CMainFrame* m_pFrame = nullptr;
};

TEST_F(DateiImportHauptfensterTest, CopyingDatabaseImportsThePairIntoItsGrid)
{
    starteUrlaub(true);
    const QString strText = paar();
    QStringList filter;
    FileDialogs::SetRunner([&](const FileDialogAnfrage& anfrage) {
        filter = anfrage.filter;
        FileDialogErgebnis e;
        e.bOk = true;
        // strText names the .krx file, but the runner answers with its data file, so the import
        // has to find the other half by itself.
        e.strPfad = CAustauschPaar::DatenName(strText); // either file of the pair will do
        return e;
    });
    QAction* pImport = aktion(Res::ID_IMPORT_DATEI);
    ASSERT_NE(pImport, nullptr);
    ASSERT_TRUE(pImport->isEnabled());
    pImport->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(filter.value(0).startsWith(u"Korvinax Exportdatei (*.krx)"_s))
        << filter.join(u'|').toStdString();
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();

    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    const CBildArray& bilder = pDoc->GetBilder();
    // Three pictures were shown and two are imported, which makes 5. Indexes 0 to 2 stay with the
    // old ones; 3 and 4 take the new ones in the order of the pair.
    ASSERT_EQ(bilder.GetSize(), 5);
    EXPECT_EQ(bilder.GetAt(3)->GetText(CBild::TEXT_BESCHREIBUNG), u"Reise 1"_s);
    EXPECT_EQ(bilder.GetAt(4)->GetText(CBild::TEXT_BESCHREIBUNG), u"Reise 2"_s);
    // Comparing the bytes shows that the JPEG was copied as it is and not encoded again.
    EXPECT_EQ(
        TempTree::read(bilder.GetAt(4)->GetBildPath()), TempTree::read(m_tmp.file(u"aus/reise2.jpg"_s)));
    // The array only proves what is shown; this count proves that the records reached the
    // database.
    EXPECT_EQ(pDoc->GetKuvo()->GetAnzahl(), 5);
    SaveScreenshot(*m_pFrame, u"datei-import"_s);
    beenden();
}

TEST_F(DateiImportHauptfensterTest, LinkingDatabaseShowsWhyAndAsksForNoFile)
{
    starteUrlaub(false);
    bool bGefragt = false;
    FileDialogs::SetRunner([&](const FileDialogAnfrage&) {
        bGefragt = true;
        return FileDialogErgebnis {};
    });
    QAction* pImport = aktion(Res::ID_IMPORT_DATEI);
    ASSERT_NE(pImport, nullptr);
    // The command stays enabled for a linking database as well; the refusal comes only when it is
    // triggered.
    ASSERT_TRUE(pImport->isEnabled());
    pImport->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(bGefragt);
    ASSERT_EQ(boxen.size(), 1);
    // The expected text is built from the string table, so the test checks which message appears
    // and with which name, not its wording.
    EXPECT_EQ(boxen[0], StringTable::format(Res::IDS_IMPORT_NICHT_GEEIGNET, { u"Urlaub"_s }));
    EXPECT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 3);
    beenden();
}

} // namespace
