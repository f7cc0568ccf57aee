// Long operations through the whole program offscreen: each runs on the one pump, so the
// window is painted while it works, Esc pressed on the main window reaches its polls, and a
// tool tip that hides meanwhile is no reason to stop. Driven through the real main window's
// commands, with the key and the paint delivered as the platform delivers them.

#include "admin/AdminIds.h"
#include "admin/DlgImport.h"
#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/BefehlsIds.h"
#include "search/DlgSearch.h"
#include "search/SucheIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/work/DlgProgress.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolTip>

using namespace Qt::StringLiterals;

namespace {

/// Counts the paints `ziel` gets while a long operation runs, and calls `beimStart` when the
/// status bar `leiste` starts a progress bar (the first thing a walk shows).
class PaintZeuge : public QObject
{
public:
    PaintZeuge(QWidget* leiste, QWidget* ziel)
        : m_leiste(leiste)
        , m_ziel(ziel)
    {
        leiste->installEventFilter(this);
        ziel->installEventFilter(this);
    }

    std::function<void()> beimStart;
    int paintsWaehrend = 0;
    int starts = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_ziel && event->type() == QEvent::Paint && LongOperationPump::isBusy())
            ++paintsWaehrend;
        // Polished as the bar is shown: by then it is a whole QProgressBar (when it is added
        // it is still being constructed).
        if (watched == m_leiste && event->type() == QEvent::ChildPolished
            && qobject_cast<QProgressBar*>(static_cast<QChildEvent*>(event)->child())) {
            ++starts;
            if (beimStart)
                beimStart();
        }
        return false;
    }

private:
    QWidget* m_leiste;
    QWidget* m_ziel;
};

class LangeArbeitTest : public apptest::AppFixture
{
protected:
    /// The program on "Urlaub" with `n` pictures, shown and active. With `dateien`, each
    /// picture's store file is a small JPEG, so its thumbnail can be built again.
    CMainFrame* starteMitBildern(int n, bool dateien)
    {
        iniMitDatenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, n);
        if (!starten())
            return nullptr;
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        CKuvo& kuvo = *m_pApp->Dokument()->GetKuvo();
        if (!kuvo.IsOpen())
            return nullptr;
        if (dateien) {
            QImage bild(24, 16, QImage::Format_RGB32);
            for (int i = 1; i <= n; ++i) {
                bild.fill(QColor(i % 256, 90, 160));
                if (!bild.save(kuvo.MakeBildPath(i, u"jpg"_s), "JPEG", 80))
                    return nullptr;
            }
        }
        pFrame->resize(900, 640);
        pFrame->show();
        pFrame->activateWindow();
        if (!QTest::qWaitForWindowActive(pFrame))
            return nullptr;
        m_pApp->Dokument()->LadenUndAnzeigen(false);
        QApplication::processEvents();
        pFrame->AktualisiereMenue();
        return pFrame;
    }

    CKuvo& kuvo() { return *m_pApp->Dokument()->GetKuvo(); }
};

TEST_F(LangeArbeitTest, EscAfterTheFirstStepStopsTheThumbnailRebuildAndKeepsWhatWasStored)
{
    constexpr int kBilder = 500;
    CMainFrame* pFrame = starteMitBildern(kBilder, true);
    ASSERT_NE(pFrame, nullptr);
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), kBilder);
    ASSERT_FALSE(kuvo().ExistsThumbnail(kBilder)) << "the pictures were stored without thumbnails";
    QAction* pNeu = pFrame->Aktion(Res::ID_MINIATUREN_NEU);
    ASSERT_NE(pNeu, nullptr);
    ASSERT_TRUE(pNeu->isEnabled());

    // The user presses Esc on the main window once the run has shown its first step: the
    // press waits in the event queue until the run serves events.
    PaintZeuge zeuge(pFrame->StatusBar(), pFrame->BildView()->viewport());
    zeuge.beimStart = [pFrame] {
        QTimer::singleShot(0, pFrame, [pFrame] { QTest::keyClick(pFrame->windowHandle(), Qt::Key_Escape); });
    };
    pNeu->trigger();
    EXPECT_EQ(zeuge.starts, 1);
    EXPECT_FALSE(LongOperationPump::isBusy());

    // The grid builds the thumbnails of the pictures it shows by itself; the rebuild walks the
    // list in order. Pictures far down the list were reached by the rebuild alone.
    EXPECT_TRUE(kuvo().ExistsThumbnail(1)) << "the first step's thumbnail is kept";
    int nSpaeter = 0;
    for (int i = 101; i <= kBilder; ++i)
        nSpaeter += kuvo().ExistsThumbnail(i) ? 1 : 0;
    EXPECT_EQ(nSpaeter, 0) << "Esc stopped the run at the step that read it";

    // What was stored was committed: it survives the end of the connection.
    kuvo().Close();
    ASSERT_TRUE(kuvo().Open());
    EXPECT_TRUE(kuvo().ExistsThumbnail(1));
    EXPECT_FALSE(kuvo().ExistsThumbnail(kBilder));
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
}

// Esc during an import: the run stops after the file under way and commits what it has at
// once; the grid holds exactly the stored pictures, the count pane counts them and the status
// line says the action was stopped (not a stale "Suche Bilddateien in ..." or nothing).
TEST_F(LangeArbeitTest, EscDuringAnImportKeepsWhatWasStoredAndSaysSo)
{
    constexpr int kVorher = 3;
    constexpr int kDateien = 400;
    CMainFrame* pFrame = starteMitBildern(kVorher, false);
    ASSERT_NE(pFrame, nullptr);
    const QString strOrdner = m_tmp.mkdir(u"home/Fotos/Herbst"_s);
    QImage bild(24, 16, QImage::Format_RGB32);
    for (int i = 0; i < kDateien; ++i) {
        bild.fill(QColor(i % 256, 120, 60));
        ASSERT_TRUE(bild.save(strOrdner + u"/IMG_%1.jpg"_s.arg(1000 + i), "JPEG", 80));
    }
    QAction* pImport = pFrame->Aktion(Res::ID_BILDER_IMPORTIEREN);
    ASSERT_NE(pImport, nullptr);
    ASSERT_TRUE(pImport->isEnabled());

    // Esc once the import shows its progress bar (the folder search before it shows none);
    // what shows a bar after the import gets no Esc.
    PaintZeuge zeuge(pFrame->StatusBar(), pFrame->BildView()->viewport());
    zeuge.beimStart = [pFrame, &zeuge] {
        if (zeuge.starts == 1)
            QTimer::singleShot(
                0, pFrame, [pFrame] { QTest::keyClick(pFrame->windowHandle(), Qt::Key_Escape); });
    };
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgImport>("Bilder importieren", [&](CDlgImport& d) {
            QLineEdit* pOrdner = d.findChild<QLineEdit*>(u"ctl_%1"_s.arg(Res::IDC_IMPORT_VERZEICHNIS));
            ASSERT_NE(pOrdner, nullptr);
            pOrdner->setText(strOrdner);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s));
        });
        pImport->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_GE(zeuge.starts, 1);
    EXPECT_FALSE(LongOperationPump::isBusy());
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    const qsizetype nGezeigt = m_pApp->Dokument()->GetBilder().GetSize();
    EXPECT_LT(nGezeigt, kDateien) << "Esc stopped the import";
    EXPECT_EQ(kuvo().GetAnzahl(), kVorher + nGezeigt) << "the grid shows exactly what was stored";
    for (const CBild* p : m_pApp->Dokument()->GetBilder())
        EXPECT_TRUE(p->GetText(CBild::TEXT_HERKUNFT).startsWith(strOrdner));
    CMyStatusBar* pLeiste = pFrame->StatusBar();
    EXPECT_EQ(pLeiste->GetPaneText(Res::ID_PANE_ANZAHL), QString::number(nGezeigt));
    EXPECT_EQ(pLeiste->GetPaneText(0), u"*** Die Aktion wurde abgebrochen ***"_s);
    SaveScreenshot(*pFrame, u"import-esc"_s);

    // What was stored was committed: it survives the end of the connection.
    kuvo().Close();
    ASSERT_TRUE(kuvo().Open());
    EXPECT_EQ(kuvo().GetAnzahl(), kVorher + nGezeigt);
}

TEST_F(LangeArbeitTest, APaintPostedDuringASearchIsServed)
{
    CMainFrame* pFrame = starteMitBildern(60, false);
    ASSERT_NE(pFrame, nullptr);
    QAction* pSuchen = pFrame->Aktion(Res::ID_BILDER_SUCHEN);
    ASSERT_NE(pSuchen, nullptr);
    ASSERT_TRUE(pSuchen->isEnabled());

    // The grid is asked to repaint as the walk starts; the walk's polls must serve it.
    QWidget* pGitter = pFrame->BildView()->viewport();
    PaintZeuge zeuge(pFrame->StatusBar(), pGitter);
    bool busyBeimStart = false;
    zeuge.beimStart = [&] {
        busyBeimStart = LongOperationPump::isBusy();
        pGitter->update();
    };
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgSearch>("Bilder suchen: bild", [&](CDlgSearch& d) {
            auto* pBeschreibung = d.findChild<QLineEdit*>(u"ctl_%1"_s.arg(Res::IDC_SUCH_BESCHREIBUNG));
            ASSERT_NE(pBeschreibung, nullptr);
            pBeschreibung->setFocus();
            QTest::keyClicks(pBeschreibung, u"bild"_s);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s));
        });
        pSuchen->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_GE(zeuge.starts, 1) << "the walk showed its progress";
    EXPECT_TRUE(busyBeimStart) << "the walk runs on the pump";
    EXPECT_GE(zeuge.paintsWaehrend, 1) << "the grid was painted while the walk ran";
    QApplication::processEvents();
    EXPECT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 60);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
}

TEST_F(LangeArbeitTest, ATipShownAndHiddenDuringAProgressRunEndsInOk)
{
    CMainFrame* pFrame = starteMitBildern(3, false);
    ASSERT_NE(pFrame, nullptr);
    QToolBar* pLeiste = pFrame->findChild<QToolBar*>();
    ASSERT_NE(pLeiste, nullptr);

    // Shown at once rather than faded in.
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    bool tippGezeigt = false;
    bool tippVersteckt = false;
    bool abbruch = true;
    CDlgProgress dlg(
        [&](CDlgProgress::Fortschritt& p) {
            // The tool bar's tip as the pointer rests on it and moves off again.
            QToolTip::showText(
                pLeiste->mapToGlobal(QPoint(8, 8)), u"Miniaturbilder neu erstellen"_s, pLeiste);
            tippGezeigt = QToolTip::isVisible();
            SaveScreenshot(*pFrame, u"lange-arbeit-tipp"_s);
            p.Schritt(1);
            // The tip closes itself a moment later, on a timer the steps serve.
            QToolTip::hideText();
            QElapsedTimer uhr;
            uhr.start();
            while (QToolTip::isVisible() && uhr.elapsed() < 5000)
                p.Schritt(2);
            tippVersteckt = !QToolTip::isVisible();
            abbruch = p.Schritt(3);
        },
        pFrame);
    dlg.m_nAnzahl = 3;
    EXPECT_EQ(dlg.exec(), CRueckmeldung::IDOK);
    EXPECT_TRUE(tippGezeigt);
    EXPECT_TRUE(tippVersteckt) << "the tip closed while the work ran";
    EXPECT_FALSE(abbruch) << "the hidden tip asked the work to stop";
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_TRUE(pFrame->isVisible());
}

} // namespace
