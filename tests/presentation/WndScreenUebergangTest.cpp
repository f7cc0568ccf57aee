// The slide show's transitions and its decoding ahead, offscreen over a small fake main window:
// a shown list of generated pictures, a navigation through it, the slide show's fake clock and
// a fake screen of 320 x 240. The engine's surroundings are fixed (seed, a clock its waits
// move), the frame player runs on the real event loop.
//
// Also built by the ThreadSanitizer run: the next picture is decoded on a worker.

#include "presentation/WndScreen.h"

#include "core/image/UtilBitmap.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ProcessSettings.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/Ueberblendung.h"
#include "presentation/VorausLader.h"
#include "tests/presentation/FakeDiaUhr.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both rectangles cover the same 320 x 240 pixels from the origin, so the centre of a window
// filling this screen is (160, 120), the pixel that Mitte() reads.
const MONITORDATEN kUebergangSchirm { u"HDMI-1"_s, QRect(0, 0, 320, 240), QRect(0, 0, 320, 240), true };

/// The full decodes of picture files: on which thread, which file.
struct UebergangDecodes
{
    // Guards `dateien`, since Hook() appends from the GUI thread and from the worker that decodes
    // ahead.
    std::mutex mutex;
    QList<std::pair<QString, bool>> dateien; ///< path, decoded on the GUI thread

    // One log serves the whole process, because the decode hook is a plain function and has no
    // object to write to. It therefore outlives a test, and its old entries have to be taken out
    // before a count begins.
    static UebergangDecodes& Log()
    {
        static UebergangDecodes log;
        return log;
    }
    // Runs on whichever thread decodes. The thread is compared with the application object's own
    // before the lock is taken, so the lock covers just the append.
    static void Hook(const QString& strPfad, const QSize&)
    {
        const bool bGui = QThread::currentThread() == QCoreApplication::instance()->thread();
        const std::lock_guard lock(Log().mutex);
        Log().dateien.append({ strPfad, bGui });
    }
    // Returns the entries and empties the log under one lock, so a decode logged meanwhile lands
    // either in this result or in the next one. Calling it and ignoring the result clears the log.
    QList<std::pair<QString, bool>> Nimm()
    {
        const std::lock_guard lock(mutex);
        return std::exchange(dateien, {});
    }
};

/// The window, counting the frames the player shows and keeping the first and the last.
class CZaehlendesFenster : public CWndScreen
{
public:
    using CWndScreen::CWndScreen;
    void ZeigeFrame(const QImage& frame) override
    {
        // The counter also decides which frame is the first: a test that sets nGezeigt back to 0
        // gets the next frame as ersterFrame. Both images are deep copies, so they stay valid
        // whatever the player does with its frame.
        if (nGezeigt++ == 0)
            ersterFrame = frame.copy();
        letzterFrame = frame.copy();
        CWndScreen::ZeigeFrame(frame);
    }
    int nGezeigt = 0;
    QImage ersterFrame;
    QImage letzterFrame;
};

// Holds what a window borrows through raw pointers: the ini file, the picture list and the fake
// clock. A window must therefore be gone before the pictures and these members are.
class WndScreenUebergangTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_ini = std::make_unique<PrivateProfile>(m_tree.write(u"Korvinax.ini"_s));
        changeServices([](CoreServices& s) {
            s.ui.monitorSource = [] { return QList<MONITORDATEN> { kUebergangSchirm }; };
            s.settings.decodeHook = &UebergangDecodes::Hook;
        });
        // These are the defaults for each test. The slide time of 1000 is the step by which the
        // tests move the fake clock to get one change, and a test overrides a value with Dia()
        // before it calls Starte().
        Dia("Zeit", 1000);
        Dia("MitSound", 0);
        Dia("USpeed", 6);
        Dia("Ueberblendungsdauer", 60);
        // The log is static, so entries left by an earlier test are thrown away here.
        UebergangDecodes::Log().Nimm();
    }
    void TearDown() override
    {
        // A test that stopped at a failed ASSERT leaves its window open. It goes first, as it
        // still points to the pictures and the ini file.
        if (CWndScreen* p = CWndScreen::Aktives())
            delete p;
        // Deletions requested with deleteLater() are carried out now, before the pictures are
        // freed; no event loop runs here that would do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
            delete m_liste[i];
        // The loop has freed the records, so the list now holds dangling pointers and is emptied
        // before anything can read it.
        m_liste.RemoveAll();
        CoreServicesFixture::TearDown();
    }

    void Dia(const char* key, int nWert) { m_ini->WriteInt(u"DIASHOW"_s, QString::fromLatin1(key), nWert); }
    /// [DIASHOW] NoUeberblendung: every id of the table but `erlaubt`.
    void NurUeberblendungen(const QList<int>& erlaubt)
    {
        QStringList verboten;
        // Walks the table by index until GetEintrag() returns false; the id comes from the entry
        // and need not equal the index. With an empty `erlaubt` every id is written, which leaves
        // no transition to play.
        for (int id = 0, i = 0; CUeberblendung::GetEintrag(i, nullptr, &id); ++i)
            if (!erlaubt.contains(id))
                verboten.append(QString::number(id));
        m_ini->WriteString(u"DIASHOW"_s, u"NoUeberblendung"_s, verboten.join(u','));
    }

    /// Serves events until the picture loaded ahead has come back from the worker.
    static void vorausAbwarten(const CWndScreen& w)
    {
        QElapsedTimer uhr;
        uhr.start();
        // Ends when nothing is loading, when the load is ready, or after 20 s, so a worker that
        // hangs gives a failed expectation below and not a test that never returns.
        while (w.IsVorausGeladen() && !w.IsVorausFertig() && uhr.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_TRUE(!w.IsVorausGeladen() || w.IsVorausFertig());
    }

    // Writes a picture of one colour and appends its record, which the list refers to and the
    // fixture deletes. The file number is the list's size, so the first is bild0.png, and after
    // the list was emptied the same names are written again.
    CBild* Neu(QSize groesse, QColor farbe)
    {
        QImage bild(groesse, QImage::Format_RGB32);
        bild.fill(farbe);
        const QString strPfad = m_tree.file(u"bild%1.png"_s.arg(m_liste.GetSize()));
        // PNG is lossless, so the decoded pixels can be compared with the exact fill colour.
        EXPECT_TRUE(bild.save(strPfad, "PNG"));
        auto* p = new CBild;
        p->SetText(strPfad, CBild::TEXT_DATEINAME);
        p->SetBildSize(groesse.width(), groesse.height());
        m_liste.Add(p);
        return p;
    }

    /// A slide show from the settings on the fake clock, over the list in order (random mode:
    /// the pictures of `m_zufall` in turn). `warten` runs at each wait of a transition's
    /// computation, with the window.
    CZaehlendesFenster* Starte(ZOOM_INFO zoom = {}, std::function<void(QWidget*)> warten = {})
    {
        if (!zoom.bFensterbreite)
            zoom.bOriginalMaxBildschirm = 1;
        CWndScreen::Anschluss a;
        a.pIni = m_ini.get();
        a.pBilder = &m_liste;
        a.zoomInfo = [zoom](ZOOM_INFO& z) { z = zoom; };
        // Both ends are clamped: with four pictures, mode 2 at index 3 stays at 3, and mode 1 at
        // index 0 stays at 0. A mode not listed returns the current picture again. The list must
        // hold at least one picture.
        a.navigiereBild = [this](int nModus) -> CBild* {
            const qsizetype n = m_liste.GetSize();
            if (nModus == 0)
                m_nIndex = 0;
            else if (nModus == 1)
                m_nIndex = std::max<qsizetype>(m_nIndex - 1, 0);
            else if (nModus == 2)
                m_nIndex = std::min<qsizetype>(m_nIndex + 1, n - 1);
            else if (nModus == 4)
                m_nIndex = m_zufall.isEmpty() ? 0 : m_zufall.takeFirst();
            return m_liste[m_nIndex];
        };
        // The slide timer comes from the fake clock, so a slide change falls due when a test moves
        // m_uhr and not while real time passes.
        a.neuerTimer = m_uhr.Fabrik();
        a.nZufallsSaat = 11u;
        a.ueberblendungUmgebung = [warten](QWidget* pFenster) {
            UeberblendungUmgebung u = UeberblendungUmgebung::System();
            // The clock is shared by the two lambdas below, which outlive this function. It starts
            // at 0 for each environment and moves only through the waits.
            auto uhr = std::make_shared<qint64>(0);
            u.uhr = [uhr] { return *uhr; };
            // A wait takes no real time: it adds its length to the clock and then lets the test
            // act, for example by pressing a key in the middle of the computation.
            u.warten = [uhr, warten, pFenster](int ms) {
                *uhr += ms;
                if (warten)
                    warten(pFenster);
            };
            // The keys the pump recorded stand for the application's flags.
            u.tasten = [](bool& esc, bool& space) {
                // Without a running pump both keys count as not pressed.
                const LongOperationPump* pPumpe = LongOperationPump::running();
                esc = pPumpe && pPumpe->escPressed();
                space = pPumpe && pPumpe->spacePressed();
            };
            u.startwert = [] { return 5u; };
            // A fixed budget of 1073741824 keeps the result independent of the machine's memory.
            // The cast comes before the shift, so the shift is done in 64 bits.
            u.speicherBudget = [] { return qint64(1) << 30; };
            return u;
        };
        // A test that starts several shows in turn begins each one at the first picture.
        m_nIndex = 0;
        auto* p = new CZaehlendesFenster(std::move(a));
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a pointer.
        EXPECT_TRUE(p->CreateFenster(true, 1, m_liste[0]));
        return p;
    }

    /// Serves events until the window's transition has played (at most 5 s).
    static bool Abgespielt(CWndScreen& w)
    {
        // The player runs on real time, so this serves the real event loop; moving the fake clock
        // would not advance the frames.
        return QTest::qWaitFor([&w] { return !w.IsUebergangAktiv(); }, 5000);
    }

    // A null image gives 0, which has alpha 0 and so never equals an opaque pixel. An image that
    // does exist must reach beyond (160, 120).
    static QRgb Mitte(const QImage& bild) { return bild.isNull() ? 0 : bild.pixel(160, 120); }

    // Declared before m_ini and so destroyed after it: the ini object goes while the directory
    // with its file still exists.
    TempTree m_tree;
    std::unique_ptr<PrivateProfile> m_ini;
    CBildArray m_liste;
    qsizetype m_nIndex = 0;
    // Indexes that mode 4 hands out in turn; they are consumed, so a test refills the list before
    // each show.
    QList<qsizetype> m_zufall;
    FakeDiaUhr m_uhr;
};

// Each case starts a fresh show, keeps the old screen picture, triggers one change and compares
// the number of computed frames with the number shown. Cases without frames must still reach the
// new picture.
TEST_F(WndScreenUebergangTest, AChangeOrAPanPlaysItsFramesOnceThenTheScreenPictureShows)
{
    QList<int> alle;
    for (int id = 0, i = 0; CUeberblendung::GetEintrag(i, nullptr, &id); ++i)
        alle.append(id);
    struct Fall
    {
        const char* name;
        QList<int> erlaubt; ///< the transitions left allowed
        int nDauer; ///< Ueberblendungsdauer
        bool bPanne; ///< a wheel pan instead of the timer's change
        bool bFrames; ///< frames are computed and played
    };
    // The second case takes the first id of the table. The third and fourth switch transitions off
    // in two different ways, by forbidding every id and by a duration of 0.
    const Fall faelle[] = {
        { "every transition", alle, 60, false, true },
        { "soft blend only", { alle.first() }, 60, false, true },
        { "NoUeberblendung lists every id", {}, 60, false, false },
        { "Ueberblendungsdauer 0", alle, 0, false, false },
        { "a wheel pan", alle, 60, true, true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The previous case deleted its window at the end of the loop, so nothing refers to these
        // records any more.
        for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
            delete m_liste[i];
        m_liste.RemoveAll();
        NurUeberblendungen(f.erlaubt);
        Dia("Ueberblendungsdauer", f.nDauer);
        ZOOM_INFO zoom;
        if (f.bPanne) {
            // Wider than tall by a third: fit to the width it is taller than the screen.
            Neu({ 80, 240 }, QColor(20, 160, 40));
            // Fit to the width of 320, the picture of 80 x 240 becomes 320 x 960, four times the
            // height of the screen, which leaves room to pan.
            zoom.bFensterbreite = 1;
        } else {
            Neu({ 80, 60 }, QColor(200, 30, 30));
        }
        Neu({ 80, 60 }, QColor(30, 30, 200));
        CZaehlendesFenster* w = Starte(zoom);
        // The frames wait for a paint, so the window has to be exposed before a transition can be
        // expected to play.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        ASSERT_TRUE(Abgespielt(*w));
        EXPECT_EQ(w->nGezeigt, 0) << "the first picture comes without a transition";
        // A deep copy, taken before the change replaces the screen picture, to compare with the
        // first frame later.
        const QImage alt = w->ScreenBitmap().copy();

        if (f.bPanne) {
            const QPointF pos(160, 120);
            // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user.
            QWheelEvent rad(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &rad);
            ASSERT_NE(w->Offset(), QPoint(0, 0)) << "the picture was panned";
        } else {
            // Moving the clock by exactly one slide time makes the timer due once, so the show
            // goes from the first picture to the second.
            m_uhr.Bis(m_uhr.Jetzt() + 1000);
            ASSERT_EQ(w->GetBild(), m_liste[1]);
        }
        // The change computes its frames before it returns, so their number is known here although
        // none has been painted yet.
        const int nFrames = w->UebergangFrames();
        if (!f.bFrames) {
            EXPECT_EQ(nFrames, 0);
            EXPECT_FALSE(w->IsUebergangAktiv());
        } else {
            // Old picture, at least one effect frame, new picture.
            EXPECT_GE(nFrames, 3);
            EXPECT_TRUE(w->IsUebergangAktiv()) << "the frames wait for the paint";
        }
        ASSERT_TRUE(Abgespielt(*w));
        EXPECT_EQ(w->nGezeigt, nFrames) << "each frame shown once";
        if (f.bFrames) {
            EXPECT_EQ(Mitte(w->ersterFrame), Mitte(alt)) << "from the old screen picture";
            EXPECT_EQ(Mitte(w->letzterFrame), Mitte(w->ScreenBitmap())) << "to the new one";
            if (!f.bPanne) {
                // Makes sure the two comparisons above could fail at all. The pan is left out,
                // since it moves one picture of a single colour and its centre may look the same
                // before and after.
                EXPECT_NE(Mitte(alt), Mitte(w->ScreenBitmap()));
            }
        }
        // Later paints show the screen picture and play nothing again.
        const QImage gezeigt = w->grab().toImage();
        EXPECT_EQ(Mitte(gezeigt), Mitte(w->ScreenBitmap()));
        // repaint() paints at once, so a replay would already show in the count on the next line.
        w->repaint();
        EXPECT_EQ(w->nGezeigt, nFrames);
        delete w;
    }
}

TEST_F(WndScreenUebergangTest, KeysPressedWhileATransitionIsComputedReachTheWindowAfterwards)
{
    // From a slide time of 3000 ms on the computation lasts half of it; its waits serve events.
    Dia("Zeit", 3000);
    for (int k = 0; k < 3; ++k)
        Neu({ 80, 60 }, QColor(60 * k, 90, 200 - 60 * k));
    struct Fall
    {
        const char* name;
        std::optional<Qt::Key> taste; ///< pressed at the first wait
        bool bOffen; ///< the window is open afterwards
        bool bPause; ///< and paused
        int nWarten; ///< waits until the computation ended (100 ms each)
    };
    // Half of 3000 ms is 1500 ms, which at 100 ms a wait makes 15 waits. Esc at the first wait
    // ends the computation there, so its count stays at 1; Space and C do not shorten it.
    const Fall faelle[] = {
        { "no key", std::nullopt, true, false, 15 },
        { "Esc ends the wait and closes the show", Qt::Key_Escape, false, false, 1 },
        { "Space pauses the show once computed", Qt::Key_Space, true, true, 15 },
        { "C is kept from the window while computing", Qt::Key_C, true, false, 15 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        int nWarten = 0;
        CZaehlendesFenster* w = Starte({}, [&](QWidget* pFenster) {
            // The counter is raised at every wait, but the key goes out at the first one only. It
            // is sent while the pump is running, which the busy check confirms.
            if (nWarten++ == 0 && f.taste) {
                QTest::keyClick(pFenster, *f.taste);
                EXPECT_TRUE(LongOperationPump::isBusy());
            }
        });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // Taken before the change, so a key that slipped through and switched the cursor shows up
        // as a difference afterwards.
        const bool bCursor = w->IsCursorSichtbar();
        // Returns only when the computation is over, with all its waits and the key press inside
        // this call.
        m_uhr.Bis(m_uhr.Jetzt() + 3000);
        EXPECT_FALSE(LongOperationPump::isBusy());
        EXPECT_EQ(nWarten, f.nWarten);
        // The closed window is no longer the active one, but its object still exists: it is
        // queried below and deleted at the end of the loop.
        EXPECT_EQ(CWndScreen::Aktives() == w, f.bOffen);
        if (f.bOffen) {
            EXPECT_EQ(w->IsCursorSichtbar(), bCursor) << "no key but Esc and Space acts afterwards";
            EXPECT_EQ(w->GetBild(), m_liste[1]);
            EXPECT_EQ(w->IsPause(), f.bPause);
            EXPECT_EQ(w->IsTimerLaeuft(), !f.bPause);
            EXPECT_TRUE(w->IsUebergangAktiv()) << "the frames wait for the paint";
            ASSERT_TRUE(Abgespielt(*w));
            EXPECT_EQ(w->nGezeigt, w->UebergangFrames());
        } else {
            EXPECT_FALSE(w->IsUebergangAktiv()) << "nothing plays in a closed window";
            EXPECT_EQ(w->nGezeigt, 0);
        }
        delete w;
    }
}

TEST_F(WndScreenUebergangTest, AChangeDuringAPlayingTransitionEndsItAndPlaysItsOwn)
{
    // Long enough in real time for the second key press to arrive while the first transition is
    // still playing.
    Dia("Ueberblendungsdauer", 4000);
    // The pictures change by the Page keys in this test, and the fake clock is never moved.
    Dia("Manuell", 1);
    for (int k = 0; k < 3; ++k)
        Neu({ 80, 60 }, QColor(70 * k, 200 - 60 * k, 90));
    CZaehlendesFenster* w = Starte();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::keyClick(w, Qt::Key_PageDown);
    const int nErste = w->UebergangFrames();
    ASSERT_GE(nErste, 3);
    // Two frames have to be out before the interruption, so that the transition is really under
    // way and not just computed.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->nGezeigt >= 2; }, 5000));
    EXPECT_LT(w->nGezeigt, nErste) << "a transition of 4 s is still playing";
    QTest::keyClick(w, Qt::Key_PageDown);
    EXPECT_EQ(w->GetBild(), m_liste[2]);
    ASSERT_GE(w->UebergangFrames(), 3);
    // Restarts the count, so that the first frame of the second transition is stored as
    // ersterFrame.
    w->nGezeigt = 0;
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->nGezeigt >= 1; }, 5000));
    // The new transition starts from what the screen picture was: the second picture.
    EXPECT_EQ(Mitte(w->ersterFrame), QColor(70, 140, 90).rgb());
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(CWndScreen::Aktives(), nullptr);
    EXPECT_FALSE(w->IsUebergangAktiv()) << "closing stops the transition";
}

TEST_F(WndScreenUebergangTest, TheNextPictureIsDecodedOnAWorkerInSequentialOrderOnly)
{
    // With every transition forbidden, a change is complete at once and only the decoding is left
    // to observe.
    NurUeberblendungen({});
    for (int k = 0; k < 4; ++k)
        Neu({ 64, 48 }, QColor(50 * k, 100, 200 - 40 * k));
    struct Fall
    {
        const char* name;
        int nRandom;
        int nEndeLetztesBild;
        /// Per change (the first picture, then the timer's ticks): the picture shown, whether
        /// the next one is loading ahead.
        QList<std::pair<qsizetype, bool>> schritte;
        qsizetype nDecodes; ///< full decodes of picture files, each file once per load
    };
    // The decodes follow from the steps. In order and ending, four pictures are loaded once each.
    // Starting again loads 0, 1, 2, 3, then 0 for the fifth step and 1 ahead of the sixth, which
    // makes 6. Random order loads just the 3 pictures shown.
    const Fall faelle[] = {
        { "in order, ending", 0, 1, { { 0, true }, { 1, true }, { 2, true }, { 3, false } }, 4 },
        { "in order, again", 0, 0, { { 0, true }, { 1, true }, { 2, true }, { 3, true }, { 0, true } }, 6 },
        { "random", 1, 0, { { 0, false }, { 2, false }, { 1, false } }, 3 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Dia("Random", f.nRandom);
        Dia("EndeLetztesBild", f.nEndeLetztesBild);
        // Refilled for each case: 0 is for the first picture, 2 and 1 are for the two ticks.
        m_zufall = { 0, 2, 1 };
        UebergangDecodes::Log().Nimm();
        CZaehlendesFenster* w = Starte();
        for (qsizetype i = 0; i < f.schritte.size(); ++i) {
            if (i > 0)
                m_uhr.Bis(m_uhr.Jetzt() + 1000);
            EXPECT_EQ(m_liste.Find(w->GetBild()), f.schritte[i].first) << "step " << i;
            EXPECT_EQ(w->IsVorausGeladen(), f.schritte[i].second) << "step " << i;
            // Each load is finished before the next tick, so the decode count does not depend on
            // how fast the worker is.
            vorausAbwarten(*w);
        }
        const QList<std::pair<QString, bool>> decodes = UebergangDecodes::Log().Nimm();
        QStringList aufGui;
        for (const auto& [strPfad, bGui] : decodes)
            if (bGui)
                aufGui.append(QFileInfo(strPfad).fileName());
        if (f.nRandom)
            EXPECT_EQ(aufGui.size(), decodes.size()) << "random order: every picture on the GUI thread";
        else
            EXPECT_EQ(aufGui, QStringList { u"bild0.png"_s }) << "only the first picture on the GUI thread";
        EXPECT_EQ(decodes.size(), f.nDecodes) << "no picture decoded twice for one change";
        w->close();
        EXPECT_FALSE(w->IsVorausGeladen()) << "closing drops the picture loaded ahead";
        // Neither the picture last shown nor one taken from the loader may keep its bitmap once
        // the show is closed.
        for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
            EXPECT_EQ(m_liste[i]->GetBitmap(), nullptr) << i;
        delete w;
    }
}

TEST_F(WndScreenUebergangTest, PagingBackDropsThePictureLoadedAhead)
{
    NurUeberblendungen({});
    Dia("Manuell", 1);
    for (int k = 0; k < 3; ++k)
        Neu({ 64, 48 }, QColor(90, 50 * k, 10));
    CZaehlendesFenster* w = Starte();
    QTest::keyClick(w, Qt::Key_PageDown);
    ASSERT_EQ(w->GetBild(), m_liste[1]);
    // With the second picture on screen, the one loading is the third, which the step back makes
    // useless.
    EXPECT_TRUE(w->IsVorausGeladen());
    QTest::keyClick(w, Qt::Key_PageUp);
    ASSERT_EQ(w->GetBild(), m_liste[0]);
    vorausAbwarten(*w);
    int nGehalten = 0;
    for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
        nGehalten += m_liste[i]->GetBitmap() != nullptr;
    // The second picture counts once, wherever its bitmap is: kept by its record it gives 2 + 0,
    // loaded ahead again it gives 1 + 1.
    EXPECT_EQ(nGehalten + int(w->IsVorausGeladen()), 2) << "the shown picture and the one after it";
    EXPECT_EQ(m_liste[2]->GetBitmap(), nullptr) << "the third was not taken by its record";
    delete w;
}

// Uses the loader alone, without a window, and checks whether Uebernehmen() passes the decoded
// bitmap to the record it is given.
TEST_F(WndScreenUebergangTest, TheLoaderHandsTheBitmapOnlyToItsPictureWhenItHoldsNone)
{
    CBild* pA = Neu({ 30, 20 }, Qt::red);
    CBild* pB = Neu({ 30, 20 }, Qt::green);
    auto* pKaputt = new CBild;
    // The file exists but holds plain text, so the load runs and yields no bitmap.
    pKaputt->SetText(m_tree.write(u"kaputt.jpg"_s, "kein Bild"), CBild::TEXT_DATEINAME);
    m_liste.Add(pKaputt);

    struct Fall
    {
        const char* name;
        CBild* pGeladen; ///< the picture loaded ahead
        CBild* pUebergabe; ///< the picture the show changed to
        bool bVorherGeladen; ///< the record loaded its own bitmap first
        bool bUebernommen;
    };
    const Fall faelle[] = {
        { "its own picture", pA, pA, false, true },
        { "another picture", pA, pB, false, false },
        { "a picture holding its bitmap", pA, pA, true, false },
        { "an unreadable file", pKaputt, pKaputt, false, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Bitmaps from the case before are freed, because Laden() does not load a picture that
        // already holds one.
        for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
            m_liste[i]->FreeBitmap();
        CVorausLader lader;
        lader.Laden(f.pGeladen);
        EXPECT_EQ(lader.GetBild(), f.pGeladen);
        if (f.bVorherGeladen) {
            // Comes after Laden(), so the record gets its own bitmap while the loader already has
            // the same picture in hand.
            ASSERT_TRUE(f.pUebergabe->MakeBitmap());
        }
        // Null except where the record has loaded its own bitmap. Comparing the pointer later
        // shows that this bitmap was neither replaced nor dropped.
        const GdiBitmap* pVorher = f.pUebergabe->GetBitmap();
        EXPECT_EQ(lader.Uebernehmen(f.pUebergabe), f.bUebernommen);
        EXPECT_FALSE(lader.HatBitmap()) << "nothing stays loaded after the change";
        if (f.bUebernommen) {
            ASSERT_NE(f.pUebergabe->GetBitmap(), nullptr);
            EXPECT_EQ(f.pUebergabe->GetBitmap()->image.pixel(5, 5), QColor(Qt::red).rgb());
        } else {
            EXPECT_EQ(f.pUebergabe->GetBitmap(), pVorher) << "the record stays as it was";
        }
    }
    // A picture that holds its bitmap is not loaded again.
    CVorausLader lader;
    ASSERT_TRUE(pB->MakeBitmap());
    lader.Laden(pB);
    EXPECT_FALSE(lader.HatBitmap());
}

TEST_F(WndScreenUebergangTest, AStoppedLoadJoinsItsWorkerAndDeliversNothingAWaitServesTimers)
{
    // The decoder waits on a latch. The change to the loading picture waits for it through the
    // pump (a timer opens the latch), or the load is stopped while the decoder holds it: the
    // loader dropped, a load of another picture started, the loader destroyed. A decoder that
    // throws leaves the record to load its bitmap itself, and the next load works.
    CBild* pA = Neu({ 30, 20 }, Qt::red);
    CBild* pB = Neu({ 30, 20 }, Qt::blue);
    enum class Art { Warten, Verwerfen, Anderes, Zerstoeren, Wirft };
    struct Fall
    {
        const char* name;
        Art art;
    };
    const Fall faelle[] = {
        { "the change waits through the pump", Art::Warten },
        { "dropped while decoding", Art::Verwerfen },
        { "another picture loaded while decoding", Art::Anderes },
        { "destroyed while decoding", Art::Zerstoeren },
        { "a decoder that throws", Art::Wirft },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        pA->FreeBitmap();
        pB->FreeBitmap();
        // The latch and the counter are shared with the decoder, which reads them on the worker;
        // its copies keep them alive as long as the decoder exists.
        auto frei = std::make_shared<std::atomic<bool>>(false);
        auto angefangen = std::make_shared<std::atomic<int>>(0);
        auto pLader = std::make_unique<CVorausLader>();
        // Fetched while the loader exists and read after it is gone, to prove that no worker is
        // left.
        const auto zaehler = pLader->ArbeiterZaehler();
        pLader->SetDecoder([frei, angefangen, art = f.art](const QString& strPfad) {
            ++*angefangen;
            // The counter is raised first, so the first call sees 1 and throws. The second call,
            // for the other picture, goes on to decode normally.
            if (art == Art::Wirft && angefangen->load() == 1)
                throw std::runtime_error("Dekodierfehler");
            QElapsedTimer uhr;
            uhr.start();
            // The limit of 20 s lets the worker end even if a failing case never opens the latch.
            while (!frei->load() && uhr.elapsed() < 20000)
                QThread::msleep(1);
            return CUtilBitmap::LoadBitmapFile(strPfad);
        });
        pLader->Laden(pA);
        QElapsedTimer uhr;
        uhr.start();
        // Waits until the decoder has been entered; otherwise a load could be stopped before its
        // worker did anything, and the case would test nothing.
        while (angefangen->load() == 0 && uhr.elapsed() < 20000)
            QThread::msleep(1);
        switch (f.art) {
        case Art::Warten: {
            QTimer oeffner;
            int nTicks = 0;
            // The GUI thread is inside Uebernehmen() by then, so the ticks can come only if that
            // wait serves events. The third tick opens the latch and lets the decoder finish.
            QObject::connect(&oeffner, &QTimer::timeout, [&] {
                if (++nTicks == 3)
                    frei->store(true);
            });
            oeffner.start(5);
            EXPECT_TRUE(pLader->Uebernehmen(pA));
            EXPECT_GE(nTicks, 3) << "the wait served the timer that opened the latch";
            ASSERT_NE(pA->GetBitmap(), nullptr);
            EXPECT_EQ(pA->GetBitmap()->image.pixel(5, 5), QColor(Qt::red).rgb());
            break;
        }
        case Art::Verwerfen:
            // The latch is still closed and opens after the switch, so this stop meets a decoder
            // at work. The same holds for the load of the other picture below.
            pLader->Verwerfen();
            break;
        case Art::Anderes:
            pLader->Laden(pB);
            break;
        case Art::Zerstoeren:
            // Opened before the loader is destroyed, because the destruction waits for the worker,
            // which would otherwise sit at the latch until its time limit.
            frei->store(true);
            pLader.reset();
            EXPECT_EQ(zaehler->load(), 0) << "the worker is joined when the loader goes";
            break;
        case Art::Wirft:
            EXPECT_FALSE(pLader->Uebernehmen(pA)) << "nothing to take: the record loads it itself";
            EXPECT_EQ(pA->GetBitmap(), nullptr);
            // Opened before the second load, since nothing would open it during the Uebernehmen()
            // that follows.
            frei->store(true);
            pLader->Laden(pB);
            EXPECT_TRUE(pLader->Uebernehmen(pB)) << "the next load works";
            break;
        }
        frei->store(true);
        // Whatever the stopped load decoded never reaches a record.
        QElapsedTimer nachher;
        nachher.start();
        // Gives a result that was posted late 100 ms to arrive, so that the checks below would
        // notice it.
        while (nachher.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (f.art != Art::Warten) {
            EXPECT_EQ(pA->GetBitmap(), nullptr);
        }
        if (pLader && f.art == Art::Verwerfen) {
            EXPECT_FALSE(pLader->HatBitmap());
            EXPECT_FALSE(pLader->IsFertig());
        }
        // The loader is null after the case that destroys it. Here it must deliver the second
        // picture, although the first load was still running when this one was requested.
        if (pLader && f.art == Art::Anderes) {
            EXPECT_EQ(pLader->GetBild(), pB);
            EXPECT_TRUE(pLader->Uebernehmen(pB));
            EXPECT_EQ(pB->GetBitmap()->image.pixel(5, 5), QColor(Qt::blue).rgb());
        }
        // Does nothing if the loader is already gone; otherwise it joins the last worker, so the
        // counter can be checked for 0 in every case.
        pLader.reset();
        EXPECT_EQ(zaehler->load(), 0) << "no worker outlives the loader";
    }
}

} // namespace
