// "Batch Konvertierung ..." through the real main window, offscreen: the database "Urlaub" with
// three pictures in the grid, the settings dialog filled as a user fills it, "Start", the progress
// dialog read and closed, the files in the target folder and the keys in [BATCH].

#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "export/DlgBatchKonvert.h"
#include "export/DlgBatchProgress.h"
#include "imaging/DlgBatchText.h"
#include "imaging/ImagingIds.h"
#include "resources/BefehlsIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QFocusEvent>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

// Runs the batch conversion from the menu command to the finished files, once plain and once with
// a caption drawn into the pictures. The shared helper starts the program on a database of three
// pictures, creates their files and puts them into the document's list. Each test then registers
// its dialog steps and triggers the command, which returns after the dialogs have closed. What the
// progress dialog showed is copied into local variables on the way, so that log, files and INI
// keys can be compared afterwards.
class BatchKonvertHauptfensterTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" with three pictures whose files exist, all shown, the window in front.
    void starteMitDreiBildern()
    {
        const QString strOrdner = datenbank(u"urlaub"_s, u"Urlaub"_s, 3);
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n" + eintrag(apptest::kKey2, u"Urlaub"_s, strOrdner));
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        // The list is filled by hand from the open database. release() gives up the smart
        // pointer's ownership, as the list takes a plain pointer.
        for (qint64 nKey = 1; nKey <= 3; ++nKey) {
            CBild* pBild = pDoc->GetKuvo()->ReadBild(QString(), nKey).release();
            pDoc->GetBilder().Add(pBild);
            QImage bild(600 + 100 * int(nKey), 400, QImage::Format_RGB32);
            // Hues 90, 180 and 270 give each picture a colour of its own; the caption test
            // computes the same colours again, so both places must change together.
            bild.fill(QColor::fromHsv(int(nKey) * 90, 200, 200));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(pBild->GetBildPath()).path()));
            ASSERT_TRUE(bild.save(pBild->GetBildPath(), "JPEG", 90));
        }
        // The pictures were added directly to the list, so the views have to be told before the
        // grid can show them.
        pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
        m_pFrame->resize(1100, 760);
        m_pFrame->show();
        m_pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
    }

    CMainFrame* m_pFrame = nullptr;
};

TEST_F(BatchKonvertHauptfensterTest, ConvertsTheShownPicturesIntoTheTargetFolder)
{
    starteMitDreiBildern();
    QAction* pBatch = aktion(Res::ID_BATCH_KONVERTIERUNG);
    ASSERT_NE(pBatch, nullptr);
    EXPECT_TRUE(pBatch->isEnabled());
    const QString strZiel = m_tmp.mkdir(u"home/Web"_s);
    QString strLog;
    QString strZaehler;
    bool bSchliessenAmEnde = false;
    {
        DialogSchritte schritte;
        // The steps must be registered before the command is triggered, in the order the dialogs
        // appear. The settings dialog comes up twice: first to start the run, then again after the
        // progress dialog to be closed.
        schritte.Bei<CDlgBatchKonvert>("Batch Konvertierung", [&](CDlgBatchKonvert& d) {
            EXPECT_EQ(d.AlleButton()->text(), u"Alle angezeigten Bilder (Anzahl = 3)"_s);
            // The caption box is attached: its button is on.
            EXPECT_TRUE(d.BildTextButton()->isEnabled());
            d.AlleButton()->click();
            d.ZielEdit()->setText(strZiel);
            d.ModusButton(1)->click();
            // Width is the tighter limit: for the first picture 320 / 700 is about 0.46, against
            // 240 / 400 = 0.6 for the height. Its new height is 400 × 320 / 700 = 182.86, expected
            // below as 182 with the fraction cut off.
            d.BreiteEdit()->setText(u"320"_s);
            d.HoeheEdit()->setText(u"240"_s);
            d.PrefixEdit()->setText(u"Web_"_s);
            d.NummerEdit()->setText(u"1"_s);
            // Moves the focus into the prefix field and out again, as a user's tabbing would;
            // setText alone causes no focus events.
            d.PrefixEdit()->setFocus();
            d.ZielEdit()->setFocus();
            SaveScreenshot(d, u"BatchKonvertierung"_s);
            DialogSchritte::Druecken(d.StartButton());
        });
        schritte.Bei<CDlgBatchProgress>("Fortschritt", [&](CDlgBatchProgress& d) {
            // The run may still be going: wait for "Schließen".
            auto* pWarten = new QTimer(&d);
            // The timer is a child of the dialog and the dialog is the connection's context, so no
            // tick can reach a dialog that is gone. The captured variables belong to the test and
            // outlive it.
            QObject::connect(
                pWarten, &QTimer::timeout, &d, [&d, pWarten, &strLog, &strZaehler, &bSchliessenAmEnde] {
                    if (!d.SchliessenButton()->isEnabled())
                        return;
                    // Stopped before anything else, so that no further tick can press the button a
                    // second time. Log and counter are read while the dialog is still open.
                    pWarten->stop();
                    strLog = d.LogText();
                    strZaehler = d.Zaehler()->text();
                    bSchliessenAmEnde = true;
                    SaveScreenshot(d, u"BatchFortschritt"_s);
                    d.SchliessenButton()->click();
                });
            pWarten->start(20);
        });
        schritte.Bei<CDlgBatchKonvert>(
            "Schließen", [&](CDlgBatchKonvert& d) { DialogSchritte::Druecken(d.SchliessenButton()); });
        pBatch->trigger();
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();
    EXPECT_TRUE(bSchliessenAmEnde);
    EXPECT_EQ(strZaehler, u"3 von 3"_s);
    // The line breaks on both sides count only lines that are exactly "Ok", one for each picture,
    // and not the letters inside a path.
    EXPECT_EQ(strLog.count(u"\r\nOk\r\n"_s), 3) << strLog.toStdString();
    // Hidden files are listed too, so a leftover with a leading dot would also break the
    // comparison.
    const QStringList dateien = QDir(strZiel).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(dateien, (QStringList { u"Web_0001.jpg"_s, u"Web_0002.jpg"_s, u"Web_0003.jpg"_s }));
    // 700 × 400 fitted into 320 × 240.
    EXPECT_EQ(QImageReader(strZiel + u"/Web_0001.jpg"_s).size(), QSize(320, 182));
    EXPECT_EQ(QImageReader(strZiel + u"/Web_0001.jpg"_s).format(), QByteArray("jpeg"));
    // The settings are kept for the next time.
    EXPECT_EQ(iniWert(u"BATCH"_s, u"ZielPath"_s), strZiel);
    EXPECT_EQ(iniWert(u"BATCH"_s, u"SizeMode"_s), u"1"_s);
    EXPECT_EQ(iniWert(u"BATCH"_s, u"Breite"_s), u"320"_s);
    EXPECT_EQ(iniWert(u"BATCH"_s, u"Prefix"_s), u"Web_"_s);
    // Still the number typed in, not 4, although the run has numbered three files.
    EXPECT_EQ(iniWert(u"BATCH"_s, u"Nummer"_s), u"1"_s);
    beenden();
}

TEST_F(BatchKonvertHauptfensterTest, BildtextDrawsTheChosenCaptionIntoEveryPicture)
{
    starteMitDreiBildern();
    QAction* pBatch = aktion(Res::ID_BATCH_KONVERTIERUNG);
    ASSERT_NE(pBatch, nullptr);
    const QString strZiel = m_tmp.mkdir(u"home/Text"_s);
    QString strLog;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBatchKonvert>("Batch Konvertierung: Bildtext ...", [&](CDlgBatchKonvert& d) {
            d.AlleButton()->click();
            d.ZielEdit()->setText(strZiel);
            d.ModusButton(1)->click();
            d.BreiteEdit()->setText(u"320"_s);
            d.HoeheEdit()->setText(u"240"_s);
            d.PrefixEdit()->setText(u"T_"_s);
            d.NummerEdit()->setText(u"1"_s);
            DialogSchritte::Druecken(d.BildTextButton());
        });
        schritte.Bei<CDlgBatchText>("Text in Bild kopieren", [&](CDlgBatchText& d) {
            // The first shown picture is previewed.
            EXPECT_EQ(d.VorschauPfad(), m_pApp->Dokument()->GetBilder()[0]->GetBildPath());
            static_cast<QRadioButton*>(d.Ctrl(Res::IDC_BTB_QUELLE0 + 1))->click();
            auto* pFest = static_cast<QPlainTextEdit*>(d.Ctrl(Res::IDC_BTB_FEST));
            pFest->setPlainText(u"Urlaub 2024"_s);
            // Setting the text by code does not move the focus, so leaving the field is played by
            // hand. sendEvent returns after the event has been handled, so the dialog's text can
            // be checked right away.
            QFocusEvent aus(QEvent::FocusOut);
            QApplication::sendEvent(pFest, &aus);
            EXPECT_EQ(d.Text(), u"Urlaub 2024"_s);
            DialogSchritte::Druecken(static_cast<QPushButton*>(d.Ctrl(1)));
        });
        // Nothing is filled in again here: the settings made before the caption dialog must still
        // be in place.
        schritte.Bei<CDlgBatchKonvert>(
            "Start", [&](CDlgBatchKonvert& d) { DialogSchritte::Druecken(d.StartButton()); });
        schritte.Bei<CDlgBatchProgress>("Fortschritt", [&](CDlgBatchProgress& d) {
            auto* pWarten = new QTimer(&d);
            QObject::connect(pWarten, &QTimer::timeout, &d, [&d, pWarten, &strLog] {
                if (!d.SchliessenButton()->isEnabled())
                    return;
                pWarten->stop();
                strLog = d.LogText();
                d.SchliessenButton()->click();
            });
            pWarten->start(20);
        });
        schritte.Bei<CDlgBatchKonvert>(
            "Schließen", [&](CDlgBatchKonvert& d) { DialogSchritte::Druecken(d.SchliessenButton()); });
        pBatch->trigger();
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();
    EXPECT_EQ(strLog.count(u"\r\nOk\r\n"_s), 3) << strLog.toStdString();
    EXPECT_EQ(iniWert(u"TextBatch"_s, u"TextStelle"_s), u"1"_s);
    EXPECT_EQ(iniWert(u"TextBatch"_s, u"Bildtext"_s), u"Urlaub 2024"_s);
    // Each picture: its own colour at the top left, the half-transparent box at the bottom right.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QImage bild(strZiel + u"/T_000%1.jpg"_s.arg(n));
        ASSERT_FALSE(bild.isNull());
        const QColor quelle = QColor::fromHsv(n * 90, 200, 200);
        const QColor oben = bild.pixelColor(5, 5);
        // JPEG is lossy and the picture was saved twice, hence the tolerance. Red and blue are
        // enough to tell the three colours apart.
        EXPECT_NEAR(oben.red(), quelle.red(), 8);
        EXPECT_NEAR(oben.blue(), quelle.blue(), 8);
        const QColor unten = bild.pixelColor(bild.width() - 3, bild.height() - 3);
        // Sums the differences of the three channels. A corner without the box, off by up to 8 in
        // each channel, would reach 24 at most, so more than 40 means something was drawn there.
        EXPECT_GT(std::abs(unten.red() - quelle.red()) + std::abs(unten.green() - quelle.green())
                + std::abs(unten.blue() - quelle.blue()),
            40);
    }
    beenden();
}

} // namespace
