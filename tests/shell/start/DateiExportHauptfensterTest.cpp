// "Export in eine Datei ..." through the real main window, offscreen: the database "Urlaub" with
// three pictures in the grid, a remark typed into the text pane before the command, and the
// dialog that only "Schließen" ends.

#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"

#include "core/exchange/AustauschPaar.h"
#include "core/exchange/BildDatenEintrag.h"
#include "core/exchange/ExportBild.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "export/DlgFileExport.h"
#include "resources/BefehlsIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/TextView.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

// Takes the export command from the menu action to the finished pair on disk and reads the pair
// back. The fixture method writes database and configuration, starts the program, then fills the
// document's picture array by hand and saves a JPEG at each record's path. The test queues its
// answers in a step list before it triggers the action, because the dialog is handled while
// trigger() is still running. The flags set inside the step are judged afterwards, and the
// exchange classes then check what was written.
class DateiExportHauptfensterTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" with three pictures whose files exist, all shown, the window in front.
    void starteMitDreiBildern()
    {
        const QString strOrdner = datenbank(u"urlaub"_s, u"Urlaub"_s, 3);
        // The configuration must be on disk before starten(), and DefaultDB names the same key as
        // the section appended at the end, so the program comes up with this database open.
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n" + eintrag(apptest::kKey2, u"Urlaub"_s, strOrdner));
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        for (qint64 nKey = 1; nKey <= 3; ++nKey) {
            // release() gives up the smart pointer's ownership; from here on the document's array
            // holds the raw pointer.
            CBild* pBild = pDoc->GetKuvo()->ReadBild(QString(), nKey).release();
            pDoc->GetBilder().Add(pBild);
            QImage bild(60 + 10 * int(nKey), 40, QImage::Format_RGB32);
            bild.fill(QColor::fromHsv(int(nKey) * 90, 200, 200));
            // QImage::save creates no folders, so the path has to exist first.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(pBild->GetBildPath()).path()));
            ASSERT_TRUE(bild.save(pBild->GetBildPath(), "JPEG", 90));
        }
        // The loop changed the array without telling the views; one LISTE hint after the last
        // picture brings them up to date.
        pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
        m_pFrame->resize(1100, 760);
        m_pFrame->show();
        m_pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
    }

    CMainFrame* m_pFrame = nullptr;
};

TEST_F(DateiExportHauptfensterTest, TypedTextIsStoredAndOnlySchliessenEndsTheDialog)
{
    starteMitDreiBildern();
    QAction* pExport = aktion(Res::ID_EXPORT_DATEI);
    ASSERT_NE(pExport, nullptr);
    EXPECT_TRUE(pExport->isEnabled());
    ASSERT_NE(m_pFrame->NavigiereBild(0), nullptr);
    auto* pBemerkung = m_pFrame->TextView()->findChild<QPlainTextEdit*>(u"ctl_1056"_s);
    ASSERT_NE(pBemerkung, nullptr);
    pBemerkung->setFocus();
    // Nothing here saves the text or moves the focus away. The remark can reach the exported
    // record only if the command itself stores it.
    QTest::keyClicks(pBemerkung, u"Abends am Hafen"_s);

    m_tmp.mkdir(u"home"_s);
    const QString strText = m_tmp.file(u"home/urlaub.krx"_s);
    // Both flags start as false, so a step that never ran fails the checks below.
    bool bOffenNachTasten = false;
    bool bOffenNachExport = false;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgFileExport>("Export in eine Datei", [&](CDlgFileExport& d) {
            EXPECT_EQ(d.AlleButton()->text(), u"Alle angezeigten Bilder (Anzahl = 3)"_s);
            // The picture chosen in the grid is marked: the marked ones come first.
            EXPECT_EQ(d.MarkiertButton()->text(), u"Alle markierten Bilder (Anzahl = 1)"_s);
            EXPECT_TRUE(d.MarkiertButton()->isChecked());
            d.AlleButton()->click();
            // Return, Escape and close() are the usual ways to end a QDialog. Events are processed
            // before visibility is read, so a delayed closing would be noticed too.
            QTest::keyClick(&d, Qt::Key_Return);
            QTest::keyClick(&d, Qt::Key_Escape);
            d.close();
            QApplication::processEvents();
            bOffenNachTasten = d.isVisible();
            // The name is given without its ending; after the export the field must read
            // "urlaub.krx".
            d.NameEdit()->setText(m_tmp.file(u"home/urlaub"_s));
            d.ExportButton()->click();
            bOffenNachExport = d.isVisible();
            EXPECT_EQ(d.NameEdit()->text(), strText);
            DialogSchritte::Druecken(d.SchliessenButton());
        });
        pExport->trigger();
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    EXPECT_TRUE(bOffenNachTasten);
    EXPECT_TRUE(bOffenNachExport);
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();

    // The pair holds the three pictures, the first with the remark typed before the command.
    CAustauschPaar paar;
    QString strPfad;
    QString strFehler;
    ASSERT_TRUE(paar.Oeffnen(strText, CAustauschPaar::DatenName(strText), strPfad, strFehler));
    qint32 nAnzahl = 0;
    // The count comes from the headers, the positions below from a search through the records;
    // both must arrive at 3.
    ASSERT_TRUE(paar.KoepfePruefen(nAnzahl));
    EXPECT_EQ(nAnzahl, 3);
    QList<qint64> positionen;
    bool bAbgeschnitten = false;
    ASSERT_TRUE(paar.Durchsuchen(positionen, bAbgeschnitten));
    ASSERT_EQ(positionen.size(), 3);
    QByteArray record;
    ASSERT_TRUE(paar.LeseRecord(positionen[0], record));
    BILDDATEN_EINTRAG eintrag;
    ASSERT_EQ(CUtilExport::UnpackExportBild(record, eintrag), ExportBildFehler::Ok);
    EXPECT_EQ(eintrag.Bemerkung, u"Abends am Hafen"_s);
    EXPECT_EQ(eintrag.Beschreibung, u"Bild 1"_s);

    // Without shown pictures there is nothing to export.
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    // The order matters: the views are reset while the pictures are still in the array and hear of
    // the new list only once it is empty.
    pDoc->UpdateAllViews(nullptr, ViewHint::RESET);
    pDoc->GetBilder().DeleteAll();
    pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
    EXPECT_FALSE(aktion(Res::ID_EXPORT_DATEI)->isEnabled());
    beenden();
}

} // namespace
