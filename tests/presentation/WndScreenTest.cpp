// The full-screen window offscreen over a fake main window: a shown list of generated
// pictures, a navigation that moves through it as the main window's does, a recording sound
// player and fake screens of 1600 x 1200.

#include "presentation/WndScreen.h"

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/PresentationAnschluss.h"
#include "presentation/Ueberblendung.h"
#include "presentation/VollbildSymbole.h"
#include "tests/presentation/FakeDiaUhr.h"
#include "tests/presentation/media/FakeSoundGeraet.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingDebugTransport.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The whole area is 1200 high and the work area 1160, so a full-screen window laid over the work
// area would fail the check for a height of 1200 in the first test.
const MONITORDATEN kVollbildHaupt { u"HDMI-1"_s, QRect(0, 0, 1600, 1200), QRect(0, 0, 1600, 1160), true };
// Lies to the right of the first screen, from x = 1600 on, and is not primary. A test that gets
// this rectangle has therefore picked it by name.
const MONITORDATEN kVollbildZweiter { u"HDMI-2"_s, QRect(1600, 0, 1280, 1024), QRect(1600, 0, 1280, 1024),
    false };

// Fixture that plays the main window for one CWndScreen. Neu fills the list, Setze writes the
// settings, and Oeffne then makes the window and hands it the functions built in Anschluss. Those
// functions move `m_nIndex` and write to `m_log`, so a test sends keys or mouse events to the
// window and reads the effect back from the window and the log. The functions capture the fixture
// and hold plain pointers to its members, so the window has to go before the fixture does.
class WndScreenTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // `write` gives back the file's path. The settings start from a fresh file for each test,
        // so a value set in one test does not reach the next.
        m_ini = std::make_unique<PrivateProfile>(m_tree.write(u"Korvinax.ini"_s));
        Monitore({ kVollbildHaupt, kVollbildZweiter });
    }
    void TearDown() override
    {
        // The window holds pointers to `m_ini` and `m_liste` and functions that use the fixture,
        // so it is deleted while these still live. After a test that closed or deleted its window
        // there is none left here and nothing is deleted.
        if (CWndScreen* p = CWndScreen::Aktives())
            delete p;
        // The slide show decodes the next picture on its loader's worker, which the window
        // joined as it went.
        CoreServicesFixture::TearDown();
    }

    void Monitore(QList<MONITORDATEN> monitore)
    {
        // The list is captured by value because the source function is called later, when the
        // argument of this method is long gone.
        changeServices([monitore](CoreServices& s) { s.ui.monitorSource = [monitore] { return monitore; }; });
    }
    void Setze(const char* key, int nWert)
    {
        // Writes straight to the ini file that the window gets as `pIni`. The tests set their
        // values before they make the window that reads them.
        m_ini->WriteInt(u"VOLLBILD"_s, QString::fromLatin1(key), nWert);
    }

    /// Appends a picture of `groesse` in `farbe` (a PNG file) to the shown list; with
    /// `bSound` a ".wav" file lies beside it.
    CBild* Neu(QSize groesse, QColor farbe, bool bSound = false)
    {
        // The number comes from the list's length before the picture is added, so the picture at
        // index 2 is bild2.png and its sound bild2.wav. The expected logs such as "play bild2.wav"
        // rest on this.
        const QString strName = u"bild%1"_s.arg(m_liste.GetSize());
        QImage bild(groesse, QImage::Format_RGB32);
        bild.fill(farbe);
        const QString strPfad = m_tree.file(strName + u".png"_s);
        EXPECT_TRUE(bild.save(strPfad, "PNG"));
        if (bSound)
            m_tree.write(strName + u".wav"_s, "RIFF");
        auto* p = new CBild;
        p->SetText(strPfad, CBild::TEXT_DATEINAME);
        // The size is entered by hand, without making a bitmap. The tests that count loaded
        // bitmaps need pictures that start unloaded.
        p->SetBildSize(groesse.width(), groesse.height());
        m_liste.Add(p);
        return p;
    }

    /// The fake main window: navigation over the list, hints, closing and sound noted in
    /// `m_log`.
    CWndScreen::Anschluss Anschluss(ZOOM_INFO zoom)
    {
        CWndScreen::Anschluss a;
        a.pIni = m_ini.get();
        a.pBilder = &m_liste;
        a.zoomInfo = [zoom](ZOOM_INFO& z) { z = zoom; };
        // Modes 0 to 3 are first, previous, next and last, mode 4 is the random one, and other
        // values stay where they are. Previous and next stop at the ends: with four pictures and
        // index 3, mode 2 gives min(4, 3) = 3, the same picture again. The list must not be empty,
        // since mode 2 would then give index -1.
        a.navigiereBild = [this](int nModus) -> CBild* {
            const qsizetype n = m_liste.GetSize();
            switch (nModus) {
            case 0:
                m_nIndex = 0;
                break;
            case 1:
                m_nIndex = std::max<qsizetype>(m_nIndex - 1, 0);
                break;
            case 2:
                m_nIndex = std::min<qsizetype>(m_nIndex + 1, n - 1);
                break;
            case 3:
                m_nIndex = n - 1;
                break;
            case 4:
                m_nIndex = m_zufall.isEmpty() ? 0 : m_zufall.takeFirst();
                break;
            default:
                break;
            }
            // Noted even when the index stays the same, so a test can tell a key that asked in
            // vain at the end of the list from a key that did not ask at all.
            m_log.append(u"nav %1"_s.arg(nModus));
            return m_liste[m_nIndex];
        };
        a.hinweis = [this](int nHint) { m_log.append(u"hint %1"_s.arg(nHint)); };
        a.geschlossen = [this](CBild* pBild) {
            // The index makes the log readable as "closed 1", and the pointer is kept as well so
            // that a test can compare it with the list entry.
            m_log.append(u"closed %1"_s.arg(m_liste.Find(pBild)));
            m_pGeschlossen = pBild;
        };
        // Logs the bare file name, because the folder in front of it belongs to the test's own
        // tree and cannot stand in an expected text.
        a.bildSoundSpielen
            = [this](const QString& strDatei) { m_log.append(u"play "_s + QFileInfo(strDatei).fileName()); };
        a.bildSoundStoppen = [this] { m_log.append(u"stop"_s); };
        a.hauptfensterMinimieren
            = [this](bool bMinimieren) { m_log.append(bMinimieren ? u"minimise"_s : u"restore"_s); };
        return a;
    }

    /// Opens the window on picture `nIndex` of the list.
    CWndScreen* Oeffne(qsizetype nIndex, ZOOM_INFO zoom = {})
    {
        // A zoom with none of the four fitting flags and a counter of 1 becomes
        // `bOriginalMaxBildschirm`. A caller that sets a flag, as the wheel test does with
        // `bFensterbreite`, gets its zoom unchanged.
        if (!zoom.bFenster && !zoom.bFensterbreite && !zoom.bFensterhoehe && !zoom.bGekachelt
            && zoom.nZaehler == 1)
            zoom.bOriginalMaxBildschirm = 1;
        // The fake main window has to stand on the opened picture, or the first "next" would count
        // from the index the previous window left behind.
        m_nIndex = nIndex;
        auto* p = new CWndScreen(Anschluss(zoom));
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and so does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(p->CreateFenster(false, 1, m_liste[nIndex]));
        return p;
    }

    // Sends one wheel event to the middle of a 1600 x 1200 window. The turn goes in as the angle,
    // where 120 is one notch of a usual wheel and negative values turn towards the user; the pixel
    // distance stays empty.
    static void Rad(CWndScreen& w, int nDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF pos(800, 600);
        QWheelEvent rad(pos, w.mapToGlobal(pos), QPoint(), QPoint(0, nDelta), Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(&w, &rad);
    }

    // Declared before `m_ini`, so it is destroyed after it: the settings object never outlives the
    // tree its file lies in.
    TempTree m_tree;
    std::unique_ptr<PrivateProfile> m_ini;
    CBildArray m_liste;
    // Where the fake main window stands in the list. It is not read from the window under test, so
    // tests ask `GetBild` for what is really shown.
    qsizetype m_nIndex = 0;
    QStringList m_log;
    CBild* m_pGeschlossen = nullptr;
    /// The pictures the navigation's random mode gives, in turn (then the first).
    QList<qsizetype> m_zufall;
};

TEST_F(WndScreenTest, KeysAndButtonsPageThroughTheListAndEscCloses)
{
    for (int k = 0; k < 4; ++k)
        Neu({ 800, 600 }, QColor(40 * k, 0, 200));
    Setze("KURZFASSUNG", 1);
    Setze("ShowAsIcon", 1);
    // A QPointer, because Esc makes the window delete itself and the test has to see that happen.
    // A plain pointer would merely dangle.
    QPointer<CWndScreen> w = Oeffne(1);
    EXPECT_TRUE(m_log.contains(u"minimise"_s)) << "ShowAsIcon minimises the main window";
    EXPECT_EQ(w->objectName(), u"MAIN_KORVINAX_VOLLBILD"_s);
    EXPECT_EQ(w->geometry(), QRect(0, 0, 1600, 1200));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->cursor().shape(), Qt::BlankCursor);

    struct Fall
    {
        const char* name;
        std::function<void(CWndScreen&)> tun;
        qsizetype nIndex; ///< the picture shown afterwards
        const char* log; ///< what the window told the main window
    };
    const auto taste = [](Qt::Key key) { return [key](CWndScreen& s) { QTest::keyClick(&s, key); }; };
    const auto maus
        = [](Qt::MouseButton knopf) { return [knopf](CWndScreen& s) { QTest::mouseClick(&s, knopf); }; };
    // Through the window system, as a user's double click comes: press, release, then a second
    // press that Qt delivers as the double click.
    const auto doppelt = [](Qt::MouseButton knopf) {
        return [knopf](CWndScreen& s) {
            QTest::mouseDClick(s.windowHandle(), knopf, Qt::NoModifier, QPoint(800, 600));
        };
    };
    // The rows run on one window and build on each other, starting from picture 1: Page Down gives
    // 2, Right gives 3, the next Page Down stays at 3, and so on. A row that is moved or added
    // changes the expected index of those after it. The K row must come last on picture 1, which
    // is the one the checks after the loop look at.
    const Fall faelle[] = {
        { "Page Down", taste(Qt::Key_PageDown), 2, "nav 2" },
        { "Right", taste(Qt::Key_Right), 3, "nav 2" },
        { "Page Down on the last", taste(Qt::Key_PageDown), 3, "nav 2" },
        { "Up does nothing", taste(Qt::Key_Up), 3, "" },
        { "Down does nothing", taste(Qt::Key_Down), 3, "" },
        { "Home", taste(Qt::Key_Home), 0, "nav 0" },
        { "End", taste(Qt::Key_End), 3, "nav 3" },
        { "Page Up", taste(Qt::Key_PageUp), 2, "nav 1" },
        { "Left", taste(Qt::Key_Left), 1, "nav 1" },
        { "right button", maus(Qt::RightButton), 2, "nav 2" },
        { "left button", maus(Qt::LeftButton), 1, "nav 1" },
        { "left double click moves once", doppelt(Qt::LeftButton), 0, "nav 1" },
        { "right double click moves once", doppelt(Qt::RightButton), 1, "nav 2" },
        { "K flips the mark", taste(Qt::Key_K), 1, "hint 14" },
    };
    for (const Fall& f : faelle) {
        m_log.clear();
        f.tun(*w);
        EXPECT_EQ(w->GetBild(), m_liste[f.nIndex]) << f.name;
        // The joined text shows repeats too: a double click that moved twice would give "nav 1,
        // nav 1". The filter leaves out entries such as "minimise" or "stop", which are not the
        // subject here.
        EXPECT_EQ(m_log.filter(QRegularExpression(u"nav|hint"_s)).join(u", "_s).toStdString(), f.log)
            << f.name;
    }
    // 0x9 is 0x1 and 0x8 together. The mask leaves the picture's other flags out of the
    // comparison.
    EXPECT_EQ(m_liste[1]->m_nFlags & 0x9, 0x9u) << "marked for the short version and to be stored";
    // The marker shows the mark at once: no red cross any more.
    const QRgb marker = w->ScreenBitmap().pixel(12, 1200 - 13);
    // The pixel read is 12 columns from the left edge and 12 rows above the last row: 1200 - 13 =
    // 1187. The test is for strong red with little green, so it allows small differences in the
    // colour.
    EXPECT_FALSE(qRed(marker) > 200 && qGreen(marker) < 60) << std::hex << marker;

    QTest::keyClick(w, Qt::Key_C);
    EXPECT_TRUE(w->IsCursorSichtbar());
    EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
    QTest::keyClick(w, Qt::Key_C);
    EXPECT_EQ(w->cursor().shape(), Qt::BlankCursor);

    m_log.clear();
    QTest::keyClick(w, Qt::Key_Escape);
    // The window goes by a deferred delete, and no event loop runs in the test to carry it out.
    // Without this call `w` would still point to the closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the window deleted itself";
    EXPECT_EQ(CWndScreen::Aktives(), nullptr);
    EXPECT_EQ(m_pGeschlossen, m_liste[1]);
    EXPECT_TRUE(m_log.contains(u"closed 1"_s)) << qPrintable(m_log.join(u", "_s));
    EXPECT_TRUE(m_log.contains(u"restore"_s)) << "the main window comes back";
}

TEST_F(WndScreenTest, TheMarkKeyWorksOnlyWithTheShortVersionOverlay)
{
    Neu({ 80, 60 }, Qt::blue);
    for (int nKurzfassung : { 0, 1 }) {
        Setze("KURZFASSUNG", nKurzfassung);
        // The picture is shared by both rounds, so its flags start from zero again; otherwise the
        // result of a round could depend on the one before.
        m_liste[0]->m_nFlags = 0;
        m_log.clear();
        CWndScreen* w = Oeffne(0);
        QTest::keyClick(w, Qt::Key_K);
        EXPECT_EQ(m_liste[0]->m_nFlags, nKurzfassung ? 0x9u : 0u) << nKurzfassung;
        EXPECT_EQ(m_log.contains(u"hint 14"_s), nKurzfassung != 0) << nKurzfassung;
        // Deleted before the next round opens its window, because a second window closes the first
        // one and would add that to the log.
        delete w;
    }
}

TEST_F(WndScreenTest, OpeningAnotherWindowClosesTheFirst)
{
    Neu({ 80, 60 }, Qt::blue);
    Neu({ 80, 60 }, Qt::red);
    QPointer<CWndScreen> erstes = Oeffne(0);
    CWndScreen* zweites = Oeffne(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(erstes.isNull());
    EXPECT_EQ(CWndScreen::Aktives(), zweites);
    // Oeffne(1) has already moved the fake main window to index 1, so "closed 0" proves that the
    // first window reports the picture it was showing and not the main window's current one.
    EXPECT_EQ(m_log.filter(u"closed"_s), QStringList { u"closed 0"_s });
}

TEST_F(WndScreenTest, TheWheelPansATallPictureUntilItsEdgeMeetsTheScreensEdge)
{
    Neu({ 1000, 3000 }, Qt::darkGreen);
    Neu({ 800, 600 }, Qt::blue);
    ZOOM_INFO breite;
    // Fits the width and lets the height run over the screen, which gives the wheel something to
    // pan.
    breite.bFensterbreite = 1;
    CWndScreen* w = Oeffne(0, breite);
    // 1000 x 3000 fitted to a width of 1600 is enlarged 1.6 times, to 1600 x 4800. Centred on 1200
    // rows it starts at (1200 - 4800) / 2 = -1800. All later offsets are derived from this, hence
    // the ASSERT.
    ASSERT_EQ(w->BildRect(), QRect(0, -1800, 1600, 4800));
    // Downwards: the bottom edge (3000) reaches the screen's bottom (1200) and stops there.
    for (int k = 0; k < 40; ++k)
        Rad(*w, -120);
    // The offset counts from the centred position. At -1800 the picture's top is at -3600 and its
    // bottom at 1200, and further turns of the wheel add nothing.
    EXPECT_EQ(w->Offset(), QPoint(0, 1200 - 3000));
    // Shift pans sideways only pictures wider than the screen.
    Rad(*w, -120, Qt::ShiftModifier);
    // The picture is exactly as wide as the screen, so there is no room sideways and the offset
    // stays as it was.
    EXPECT_EQ(w->Offset(), QPoint(0, -1800));
    // Upwards: the top edge stops at the screen's top.
    for (int k = 0; k < 40; ++k)
        Rad(*w, 120);
    // The full way back and beyond the centre: the top is now at -1800 + 1800 = 0.
    EXPECT_EQ(w->Offset(), QPoint(0, 1800));
    EXPECT_EQ(w->ScreenBitmap().pixel(800, 5), QColor(Qt::darkGreen).rgb()) << "the panned picture is drawn";
    // The next picture comes unpanned.
    QTest::keyClick(w, Qt::Key_Right);
    EXPECT_EQ(w->Offset(), QPoint(0, 0));
    // 800 x 600 has the screen's proportions, so fitting the width doubles it to exactly 1600 x
    // 1200.
    EXPECT_EQ(w->BildRect(), QRect(0, 0, 1600, 1200));
}

TEST_F(WndScreenTest, TheMonitorComesFromTheSettingsAndTheScreenList)
{
    struct Fall
    {
        const char* name;
        QList<MONITORDATEN> monitore;
        QString strMonitor;
        QRect erwartet; ///< null: the system's whole screen
        bool bErgebnis;
    };
    // A copy of the main screen without its primary mark, for a list in which a screen exists but
    // none is primary.
    MONITORDATEN ohnePrimaer = kVollbildHaupt;
    ohnePrimaer.bPrimary = false;
    // In the rows that fall back to the primary it stands second in the list. Code that simply
    // took the first entry would return the rectangle starting at x = 1600 and fail.
    const Fall faelle[] = {
        { "named without case", { kVollbildHaupt, kVollbildZweiter }, u"hdmi-2"_s, kVollbildZweiter.rcMonitor,
            true },
        { "empty: the primary", { kVollbildZweiter, kVollbildHaupt }, QString(), kVollbildHaupt.rcMonitor,
            true },
        { "unknown: the primary", { kVollbildZweiter, kVollbildHaupt }, u"DP-7"_s, kVollbildHaupt.rcMonitor,
            true },
        { "no primary", { ohnePrimaer }, QString(), QRect(), false },
        { "no screens", {}, u"HDMI-1"_s, QRect(), false },
    };
    const QScreen* pSystem = QGuiApplication::primaryScreen();
    ASSERT_NE(pSystem, nullptr);
    for (const Fall& f : faelle) {
        Monitore(f.monitore);
        QRect rect;
        EXPECT_EQ(CWndScreen::GetMonitorRect(f.strMonitor, rect), f.bErgebnis) << f.name;
        // The rectangle is filled even when the result is false: it then has the size of the
        // system's primary screen and starts at (0, 0). A default QRect has no width and height,
        // so `isNull` recognises the rows that expect this.
        EXPECT_EQ(rect, f.erwartet.isNull() ? QRect(QPoint(0, 0), pSystem->geometry().size()) : f.erwartet)
            << f.name;
    }

    // The custom size cuts the right and bottom edges and raises them to 50.
    Monitore({ kVollbildHaupt, kVollbildZweiter });
    struct Groesse
    {
        int nCustom, nBreite, nHoehe;
        QRect erwartet;
    };
    // With the switch at 0 the size of 20 x 20 is ignored. With it at 1, 20 x 700 becomes 50 x
    // 700, since just the width is below the minimum, and 65535 is cut back to the screen's 1600 x
    // 1200.
    const Groesse groessen[] = {
        { 0, 20, 20, { 0, 0, 1600, 1200 } },
        { 1, 20, 700, { 0, 0, 50, 700 } },
        { 1, 1024, 768, { 0, 0, 1024, 768 } },
        { 1, 65535, 65535, { 0, 0, 1600, 1200 } },
    };
    for (const Groesse& g : groessen) {
        Setze("CUSTOMDIMENSION", g.nCustom);
        Setze("SCREENBREITE", g.nBreite);
        Setze("SCREENHOEHE", g.nHoehe);
        // FensterRect works from the settings alone, so no window has to be opened for these rows.
        EXPECT_EQ(CWndScreen::FensterRect(m_ini.get()), g.erwartet) << g.nCustom << " " << g.nBreite;
    }
}

TEST_F(WndScreenTest, PagingFreesThePicturesTheWindowLoaded)
{
    for (int k = 0; k < 50; ++k)
        Neu({ 64, 48 }, QColor(k * 5, 100, 0));
    // One picture was loaded before the window needed it: it stays loaded.
    ASSERT_TRUE(m_liste[10]->MakeBitmap());
    CWndScreen* w = Oeffne(0);
    for (int k = 0; k < 49; ++k) {
        QTest::keyClick(w, Qt::Key_PageDown);
        qsizetype nGeladen = 0;
        for (const CBild* p : m_liste)
            nGeladen += p->GetBitmap() != nullptr;
        // Two are allowed: picture 10, which the window did not load, and the one on show. If the
        // window kept the pictures it has left, the count would pass two after a few pages.
        ASSERT_LE(nGeladen, 2) << k;
    }
    // The window must not free a bitmap that was there before it came, even though it showed this
    // picture and paged on.
    EXPECT_NE(m_liste[10]->GetBitmap(), nullptr);
    EXPECT_NE(m_liste[49]->GetBitmap(), nullptr) << "the shown picture";
    delete w;
}

TEST_F(WndScreenTest, APictureChangeStartsItsSoundARepaintDoesNot)
{
    Neu({ 80, 60 }, Qt::blue, true);
    Neu({ 80, 60 }, Qt::red, false);
    Neu({ 80, 60 }, Qt::green, true);
    struct Fall
    {
        int nBildAudio;
        const char* log;
    };
    // With the setting at 1, opening plays bild0, the silent second picture stops it and the third
    // plays bild2; the paints and the C key in between add nothing. At 0 the log stays empty,
    // without even a stop.
    const Fall faelle[] = {
        { 1, "play bild0.wav | stop | play bild2.wav" },
        { 0, "" },
    };
    for (const Fall& f : faelle) {
        Setze("BILDAUDIO", f.nBildAudio);
        m_log.clear();
        CWndScreen* w = Oeffne(0);
        // Every paint of the window, as when it is uncovered: grab paints it once more.
        const auto malen = [w] { return w->grab().toImage().pixel(800, 600); };
        malen();
        QTest::keyClick(w, Qt::Key_Right);
        malen();
        QTest::keyClick(w, Qt::Key_C);
        malen();
        QTest::keyClick(w, Qt::Key_Right);
        EXPECT_EQ(QColor(malen()), QColor(Qt::green)) << "the third picture is painted";
        EXPECT_EQ(m_log.filter(QRegularExpression(u"play|stop"_s)).join(u" | "_s).toStdString(), f.log)
            << f.nBildAudio;
        // Cleared so that the next check sees just what closing itself causes. It filters for
        // "play", so a stop on closing is allowed.
        m_log.clear();
        w->close();
        EXPECT_EQ(m_log.filter(u"play"_s), QStringList()) << "closing stops, starts nothing";
    }
}

// The program's own player behind those two functions (with a fake device): the first picture
// with a sound makes it and plays that file, a picture without stops it, the next sound plays
// on the same player, and the player and its device go with the window.
TEST_F(WndScreenTest, TheWindowsOwnPlayerPlaysThePictureSoundsAndEndsWithTheWindow)
{
    Neu({ 80, 60 }, Qt::red, false);
    Neu({ 80, 60 }, Qt::blue, true);
    Neu({ 80, 60 }, Qt::red, false);
    Neu({ 80, 60 }, Qt::green, true);
    Setze("BILDAUDIO", 1);
    // Shared with the fake devices, so the test can still read it after the window and its device
    // are gone.
    auto journal = std::make_shared<FakeSoundJournal>();
    CWndScreen::Anschluss a = Anschluss({});
    // Both recording functions are taken out before MitEigenemSoundPlayer is called, so that the
    // sounds go to the fake device and not to `m_log`.
    a.bildSoundSpielen = nullptr;
    a.bildSoundStoppen = nullptr;
    MitEigenemSoundPlayer(a, FakeSoundGeraet::Fabrik(journal));
    // Set by hand because this test makes the window itself and does not go through Oeffne.
    m_nIndex = 0;
    QPointer<CWndScreen> w = new CWndScreen(std::move(a));
    ASSERT_TRUE(w->CreateFenster(false, 1, m_liste[0]));
    EXPECT_EQ(journal->nGeraete, 0) << "no player while no picture has a sound";
    QTest::keyClick(w, Qt::Key_Right);
    EXPECT_EQ(journal->nGeraete, 1);
    // Comparing the whole list also proves that the file was opened once and that nothing else was
    // opened before it.
    EXPECT_EQ(journal->Mit(u"oeffnen "_s), QStringList { m_tree.file(u"bild1.wav"_s) });
    EXPECT_EQ(journal->Eintraege().last(), u"abspielen"_s);
    w->grab();
    EXPECT_EQ(journal->Eintraege().last(), u"abspielen"_s) << "a repaint leaves the sound alone";
    QTest::keyClick(w, Qt::Key_Right);
    EXPECT_EQ(journal->Eintraege().last(), u"schliessen"_s) << "a picture without a sound stops it";
    QTest::keyClick(w, Qt::Key_Right);
    EXPECT_EQ(journal->nGeraete, 1) << "one player for the window";
    EXPECT_EQ(journal->Mit(u"oeffnen "_s).last(), m_tree.file(u"bild3.wav"_s));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // `pAktuell` is read directly here, so the journal's mutex has to be held for the comparison.
    QMutexLocker lock(&journal->mutex);
    EXPECT_EQ(journal->pAktuell, nullptr) << "the device ends with the window";
}

TEST_F(WndScreenTest, Screenshot)
{
    auto* p = Neu({ 1200, 800 }, QColor(30, 90, 160));
    p->SetText(u"Abendlicht über dem Hafen"_s, CBild::TEXT_BESCHREIBUNG);
    p->SetText(u"Sommerreise 2026"_s, CBild::TEXT_HERKUNFT);
    // Eleven more pictures make twelve in all, so the picture number has a total to show.
    for (int k = 0; k < 11; ++k)
        Neu({ 80, 60 }, Qt::gray);
    Setze("CHECKFLAGS", 6);
    Setze("TEXTUNTEN", 1);
    Setze("BILDNUMMER", 1);
    Setze("KURZFASSUNG", 1);
    CWndScreen* w = Oeffne(0);
    EXPECT_TRUE(SaveScreenshot(*w, u"Vollbild"_s));
    // The number of the first of twelve at the bottom right.
    int nGruen = 0;
    // Counts the pixels of exactly this green in a corner of 300 x 60. A lower bound of 100 proves
    // that the number is there without tying the test to the shape of the digits.
    for (int y = 1140; y < 1200; ++y) {
        for (int x = 1300; x < 1600; ++x)
            nGruen += w->ScreenBitmap().pixel(x, y) == qRgb(0, 192, 0);
    }
    EXPECT_GT(nGruen, 100);
}

} // namespace

// The slide show on the fake clock.
class DiaShowTest : public WndScreenTest
{
protected:
    void Dia(const char* key, int nWert) { m_ini->WriteInt(u"DIASHOW"_s, QString::fromLatin1(key), nWert); }

    /// Opens a slide show from the settings (`nStart` as the commands give it).
    CWndScreen* Starte(int nStart = 1, std::optional<quint32> nSaat = 7u)
    {
        // Opens the window with a fixed seed, so that what it draws at random is the same on each
        // run; a test may pass another seed. Unlike Oeffne it starts at picture 0 and passes true
        // to CreateFenster, which makes it a slide show.
        ZOOM_INFO zoom;
        zoom.bOriginalMaxBildschirm = 1;
        CWndScreen::Anschluss a = Anschluss(zoom);
        a.neuerTimer = m_uhr.Fabrik();
        a.nZufallsSaat = nSaat;
        // The transitions' waits move a clock of their own instead of sleeping.
        a.ueberblendungUmgebung = [](QWidget*) {
            UeberblendungUmgebung u = UeberblendungUmgebung::System();
            // Both functions hold the same counter through the shared pointer, so it lives as long
            // as they do. A wait of 20 ms moves the time by 20 at once, and a transition that runs
            // until its time is up comes to an end without real waiting.
            auto uhr = std::make_shared<qint64>(0);
            u.uhr = [uhr] { return *uhr; };
            u.warten = [uhr](int ms) { *uhr += ms; };
            u.startwert = [] { return 3u; };
            return u;
        };
        a.erstesMarkiertesBild = [this]() -> CBild* {
            // Moves the fake main window along with it, so that the following "next" goes on from
            // the marked picture and not from the first.
            m_nIndex = m_nMarkiert;
            return m_liste[m_nMarkiert];
        };
        m_nIndex = 0;
        auto* p = new CWndScreen(std::move(a));
        EXPECT_TRUE(p->CreateFenster(true, nStart, m_liste[0]));
        return p;
    }
    /// The index of the shown picture, -1 once the window closed.
    qsizetype Gezeigt(const CWndScreen* w) const
    {
        // The comparison comes first because `w` may already be deleted once the show has closed.
        // It is used as an object only while it is still the active window.
        return CWndScreen::Aktives() == w ? m_liste.Find(w->GetBild()) : -1;
    }
    void Leeren()
    {
        // Deletes the pictures and then empties the list, so no window that shows them may be
        // open. The files stay in the tree and the names start again at bild0: a new picture made
        // without a sound would still find an old .wav of the same name.
        for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
            delete m_liste[i];
        m_liste.RemoveAll();
    }

    // Drives the show's timers, so time passes only when a test calls `Bis`.
    FakeDiaUhr m_uhr;
    // The index that stands for the first marked picture; the marks of the pictures themselves are
    // not looked at.
    qsizetype m_nMarkiert = 0;
};

TEST_F(DiaShowTest, PicturesChangeEveryPeriodAndTheShowEndsOrStartsAgainAfterTheLast)
{
    const QString debugIni = m_tree.write(u"Debug.ini"_s, "[Debug]\r\nDebug=1\r\n");
    auto aufzeichnung = std::make_shared<Aufzeichnung>();
    changeServices([&](CoreServices& s) {
        s.settings.debugTransport = std::make_shared<AufzeichnenderTransport>(aufzeichnung);
        s.settings.debugProfile = debugIni;
    });
    struct Fall
    {
        const char* name;
        int nBilder;
        int nEndeLetztesBild;
        const char* wechsel; ///< "time:picture" at each change, "closed" when the window closed
        qsizetype nGleiche; ///< "Gleiche Bilder" lines in 5 s
    };
    // With three pictures and a period of 1000 the last one comes at 2000. In the ending row it
    // stays for two periods and the window closes at 4000; in the other the first picture follows
    // at 3000. A single picture changes to itself, which the index cannot show, so that row counts
    // the debug lines.
    const Fall faelle[] = {
        { "three, ending", 3, 1, "1000:1 2000:2 4000:closed", 0 },
        { "three, again", 3, 0, "1000:1 2000:2 3000:0 4000:1 5000:2", 0 },
        { "one, again", 1, 0, "", 4 },
    };
    Dia("Zeit", 1000);
    Dia("MitSound", 0);
    for (const Fall& f : faelle) {
        Leeren();
        for (int k = 0; k < f.nBilder; ++k)
            Neu({ 80, 60 }, QColor(60 * k, 90, 30));
        Dia("EndeLetztesBild", f.nEndeLetztesBild);
        {
            // The block lets go of the mutex before the show starts, because recording the
            // window's debug lines may need it.
            std::lock_guard lock(aufzeichnung->mutex);
            aufzeichnung->lines.clear();
        }
        // The clock runs on from row to row, so the times in the table are counted from here.
        const qint64 nStart = m_uhr.Jetzt();
        CWndScreen* w = Starte();
        ASSERT_EQ(Gezeigt(w), 0) << f.name;
        QStringList wechsel;
        qsizetype nVorher = 0;
        m_uhr.Bis(nStart + 5000, [&] {
            const qsizetype n = Gezeigt(w);
            // Notes a time only when the index differs from that of the step before. A closed
            // window gives -1 and is written as "closed".
            if (n != nVorher)
                wechsel.append(
                    u"%1:%2"_s.arg(m_uhr.Jetzt() - nStart).arg(n < 0 ? u"closed"_s : QString::number(n)));
            nVorher = n;
        });
        EXPECT_EQ(wechsel.join(u' ').toStdString(), f.wechsel) << f.name;
        std::lock_guard lock(aufzeichnung->mutex);
        EXPECT_EQ(aufzeichnung->lines.filter(u"Gleiche Bilder"_s).size(), f.nGleiche) << f.name;
        // A show that ended by itself has already asked for its own deletion, which the next line
        // carries out. Deleting it here as well would free it twice, so just a window that is
        // still active is deleted by hand.
        if (CWndScreen::Aktives())
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Takes the debug settings back, so that the recorder is no longer in use after this test.
    changeServices([](CoreServices& s) {
        s.settings.debugProfile.clear();
        s.settings.debugTransport.reset();
    });
}

TEST_F(DiaShowTest, EscClosesTheShowWhileItWaitsAfterTheLastPicture)
{
    for (int k = 0; k < 3; ++k)
        Neu({ 80, 60 }, QColor(60 * k, 90, 30));
    Dia("Zeit", 1000);
    Dia("MitSound", 0);
    Dia("EndeLetztesBild", 1);
    QPointer<CWndScreen> w = Starte();
    // The last picture comes at 2000 and the show would end at 4000, so 3500 lies inside the wait.
    m_uhr.Bis(m_uhr.Jetzt() + 3500);
    ASSERT_EQ(Gezeigt(w), 2) << "the last picture waits";
    m_log.clear();
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(CWndScreen::Aktives(), nullptr);
    EXPECT_EQ(m_log.filter(u"closed"_s), QStringList { u"closed 2"_s });
    // Runs past 4000, when the wait would have ended. The deferred delete has not been carried out
    // yet, so a timer left running by the closed window could still show itself here.
    m_uhr.Bis(m_uhr.Jetzt() + 2000);
    EXPECT_EQ(m_log.filter(u"closed"_s).size(), 1) << "the end of the wait closes nothing more";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(DiaShowTest, AnAutomaticShowKnowsOnlySpaceAManualOnePagesByKeysAndButtons)
{
    for (int k = 0; k < 4; ++k)
        Neu({ 800, 600 }, QColor(50 * k, 120, 200));
    Dia("Zeit", 1000);
    Dia("MitSound", 0);
    const auto taste
        = [](Qt::Key key) { return [key](DiaShowTest&, CWndScreen& s) { QTest::keyClick(&s, key); }; };
    const auto maus = [](Qt::MouseButton knopf) {
        return [knopf](DiaShowTest&, CWndScreen& s) { QTest::mouseClick(&s, knopf); };
    };
    const auto warte = [this](int nMs) {
        // Moves the clock by a span from wherever it stands, so the row also works after rows that
        // took time of their own.
        return [this, nMs](DiaShowTest&, CWndScreen&) { m_uhr.Bis(m_uhr.Jetzt() + nMs); };
    };
    struct Fall
    {
        int nManuell;
        const char* name;
        std::function<void(DiaShowTest&, CWndScreen&)> tun;
        qsizetype nIndex; ///< the picture shown afterwards
        bool bTimer;
        bool bPause;
    };
    // The rows of one mode share a window and follow each other. In the automatic half the keys
    // take no time on the fake clock, so the picture stays at 0; three paused seconds change
    // nothing, and one period after Space the show moves to 1. In the manual half no timer runs
    // and the index follows the keys as in the plain window.
    const Fall faelle[] = {
        { 0, "Right", taste(Qt::Key_Right), 0, true, false },
        { 0, "Page Down", taste(Qt::Key_PageDown), 0, true, false },
        { 0, "End", taste(Qt::Key_End), 0, true, false },
        { 0, "K", taste(Qt::Key_K), 0, true, false },
        { 0, "right button", maus(Qt::RightButton), 0, true, false },
        { 0, "left button", maus(Qt::LeftButton), 0, true, false },
        { 0, "Space pauses", taste(Qt::Key_Space), 0, false, true },
        { 0, "3 s paused", warte(3000), 0, false, true },
        { 0, "Page Down paused", taste(Qt::Key_PageDown), 0, false, true },
        { 0, "Space goes on", taste(Qt::Key_Space), 0, true, false },
        { 0, "a period later", warte(1000), 1, true, false },
        { 1, "Space does nothing", taste(Qt::Key_Space), 0, false, false },
        { 1, "3 s", warte(3000), 0, false, false },
        { 1, "Page Down", taste(Qt::Key_PageDown), 1, false, false },
        { 1, "Right", taste(Qt::Key_Right), 2, false, false },
        { 1, "End", taste(Qt::Key_End), 3, false, false },
        { 1, "Page Up", taste(Qt::Key_PageUp), 2, false, false },
        { 1, "Home", taste(Qt::Key_Home), 0, false, false },
        { 1, "right button", maus(Qt::RightButton), 1, false, false },
        { 1, "left button", maus(Qt::LeftButton), 0, false, false },
    };
    // The bottom right 25 x 25 pixels, where the pause sign is expected.
    const QRect ecke(1600 - 25, 1200 - 25, 25, 25);
    const QImage zeichen = CVollbildSymbole::PauseZeichen().convertToFormat(QImage::Format_RGB32);
    CWndScreen* w = nullptr;
    // No row has the mode -1, so the first row opens a window. Deleting the null pointer before
    // that does nothing.
    int nModus = -1;
    bool bScreenshot = false;
    for (const Fall& f : faelle) {
        if (f.nManuell != nModus) {
            delete w;
            nModus = f.nManuell;
            Dia("Manuell", nModus);
            w = Starte();
            EXPECT_EQ(w->IsManuell(), nModus != 0);
        }
        f.tun(*this, *w);
        EXPECT_EQ(Gezeigt(w), f.nIndex) << f.name;
        EXPECT_EQ(w->IsTimerLaeuft(), f.bTimer) << f.name;
        // What the window paints in its corner: the sign, or the screen picture again.
        const QImage bild = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Without a pause the corner has to equal the screen picture. This checks as well that the
        // sign disappears when the show goes on.
        const QImage erwartet
            = f.bPause ? zeichen : w->ScreenBitmap().copy(ecke).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(bild.copy(ecke), erwartet) << f.name;
        if (f.bPause && !bScreenshot)
            bScreenshot = SaveScreenshot(bild, u"DiaShowPause"_s);
    }
    EXPECT_TRUE(bScreenshot);
    delete w;
}

TEST_F(DiaShowTest, TheFirstMarkedStartGoesInOrderEvenWithRandomOrder)
{
    for (int k = 0; k < 5; ++k)
        Neu({ 80, 60 }, QColor(40 * k, 0, 0));
    Dia("Zeit", 1000);
    Dia("MitSound", 0);
    Dia("Random", 1);
    struct Fall
    {
        int nStart;
        const char* folge; ///< the pictures at 0, 1000 and 2000 ms
    };
    // Start 2 begins at the marked picture 2 and goes on to 3 and 4 although Random is set. Start
    // 1 takes even its first picture from the random list, which gives 4, 1, 3.
    for (const Fall& f : { Fall { 2, "2 3 4" }, Fall { 1, "4 1 3" } }) {
        m_nMarkiert = 2;
        // Refilled for each row, because the navigation takes the entries out as it uses them.
        m_zufall = { 4, 1, 3 };
        const qint64 nStart = m_uhr.Jetzt();
        CWndScreen* w = Starte(f.nStart);
        QStringList folge { QString::number(Gezeigt(w)) };
        for (int k = 1; k <= 2; ++k) {
            m_uhr.Bis(nStart + 1000 * k);
            folge.append(QString::number(Gezeigt(w)));
        }
        EXPECT_EQ(folge.join(u' ').toStdString(), f.folge) << f.nStart;
        delete w;
    }
}

TEST_F(DiaShowTest, EveryAllowedTransitionComesOnceBeforeAnyComesAgain)
{
    Neu({ 80, 60 }, Qt::blue);
    QList<int> alle;
    // Collects the ids by counting up until GetEintrag finds no further entry, so the test does
    // not depend on how many transitions there are.
    for (int id = 0, i = 0; CUeberblendung::GetEintrag(i, nullptr, &id); ++i)
        alle.append(id);
    ASSERT_GT(alle.size(), 5);
    // The first five ids stay allowed and the rest go into the comma-separated list of those left
    // out. The ASSERT above makes sure that this rest is not empty.
    const QList<int> erlaubt = alle.mid(0, 5);
    QStringList verboten;
    for (int id : alle.mid(5))
        verboten.append(QString::number(id));
    m_ini->WriteString(u"DIASHOW"_s, u"NoUeberblendung"_s, verboten.join(u','));

    const auto ziehe = [this, &erlaubt](quint32 nSaat) {
        CWndScreen* w = Starte(1, nSaat);
        QList<int> gezogen;
        // Fifteen draws from five transitions are three full rounds.
        for (int k = 0; k < 15; ++k)
            gezogen.append(w->NextUeberblendung());
        // Checked after the draws: drawing does not use up or reorder the list of allowed
        // transitions.
        EXPECT_EQ(w->Ueberblendungen(), QList<int>(erlaubt));
        delete w;
        return gezogen;
    };
    const QList<int> gezogen = ziehe(3);
    QList<int> sortiert = erlaubt;
    std::sort(sortiert.begin(), sortiert.end());
    for (int nRunde = 0; nRunde < 3; ++nRunde) {
        // Each group of five, once sorted, has to equal the sorted allowed ids. A repeat within a
        // round would push another id out and fail.
        QList<int> runde = gezogen.mid(nRunde * 5, 5);
        std::sort(runde.begin(), runde.end());
        EXPECT_EQ(runde, sortiert) << "round " << nRunde;
    }
    EXPECT_EQ(ziehe(3), gezogen) << "the same seed gives the same order";
    EXPECT_NE(ziehe(4), gezogen) << "the order comes from the window's seed";

    QStringList jede;
    for (int id : alle)
        jede.append(QString::number(id));
    m_ini->WriteString(u"DIASHOW"_s, u"NoUeberblendung"_s, jede.join(u','));
    CWndScreen* w = Starte();
    EXPECT_TRUE(w->Ueberblendungen().isEmpty()) << "every id left out: no transitions";
    // With nothing left to draw from, the answer is 0 and the call still returns normally.
    EXPECT_EQ(w->NextUeberblendung(), 0);
    delete w;
}

TEST_F(DiaShowTest, ALongShowHoldsAtMostTwoFullBitmaps)
{
    // What the show holds does not depend on the screen: a small one keeps the 200 transitions quick.
    Monitore({ { u"HDMI-1"_s, QRect(0, 0, 320, 240), QRect(0, 0, 320, 240), true } });
    constexpr int kBilder = 200;
    for (int k = 0; k < kBilder; ++k)
        Neu({ 64, 48 }, QColor(k, 255 - k, 100));
    Dia("Zeit", 1000);
    Dia("MitSound", 0);
    Dia("EndeLetztesBild", 1);
    CWndScreen* w = Starte();
    // The picture decoded ahead counts from the moment its load starts.
    const auto gehalten = [this, w] {
        // A picture being loaded ahead does not yet show in the list's bitmaps, so it is added
        // here. `w` is asked only while it is the active window, since the function is also called
        // after the show has ended.
        int n = CWndScreen::Aktives() == w && w->IsVorausGeladen() ? 1 : 0;
        for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
            n += m_liste[i]->GetBitmap() != nullptr;
        return n;
    };
    int nHoechstens = gehalten();
    qsizetype nLetztes = 0;
    // The last picture comes at 199000 and stays for two periods, so the window closes at 201000,
    // which is 1000 * (200 + 1).
    m_uhr.Bis(1000 * (kBilder + 1), [&] {
        nHoechstens = std::max(nHoechstens, gehalten());
        // Gezeigt gives -1 after the end, so the last valid index is kept here.
        if (Gezeigt(w) >= 0)
            nLetztes = Gezeigt(w);
    });
    EXPECT_EQ(nLetztes, kBilder - 1) << "the show reached the last picture";
    EXPECT_EQ(Gezeigt(w), -1) << "and ended";
    EXPECT_GE(nHoechstens, 1) << "the pictures were loaded";
    EXPECT_LE(nHoechstens, 2);
    EXPECT_EQ(gehalten(), 0) << "nothing stays after the show";
}

TEST_F(DiaShowTest, AShowWithMusicSendsTheUsedFoldersFilesWithTheRandomFlag)
{
    Neu({ 80, 60 }, Qt::blue, true);
    m_tree.write(u"Musik/b.wav"_s, "RIFF");
    m_tree.write(u"Musik/a.mp3"_s, "ID3");
    m_tree.write(u"Musik/C.WAV"_s, "RIFF");
    m_tree.write(u"Musik/notiz.txt"_s, "x");
    m_tree.write(u"Aus/d.wav"_s, "RIFF");
    m_ini->WriteInt(u"Sound"_s, u"PathCount"_s, 2);
    // The part after the bar is 1 for a folder in use and 0 for one left out. The file d.wav in
    // the second folder must therefore never be sent.
    m_ini->WriteString(u"Sound"_s, u"Path0"_s, m_tree.file(u"Musik"_s) + u"|1"_s);
    m_ini->WriteString(u"Sound"_s, u"Path1"_s, m_tree.file(u"Aus"_s) + u"|0"_s);
    Dia("Zeit", 1000);
    struct Fall
    {
        int nMitSound;
        int nRandomSound;
        const char* gesendet; ///< what the player was asked to play, "" for nothing
    };
    // MitSound 1 sends the folder's sound files sorted without regard to case, so C.WAV comes
    // after b.wav, and leaves out notiz.txt. With 0 and 2 no music is sent; 2 plays the sound
    // beside the picture instead.
    const Fall faelle[] = {
        { 0, 0, "" },
        { 1, 0, "a.mp3 b.wav C.WAV, random 0" },
        { 1, 1, "3 files, random 1" },
        { 2, 0, "" },
    };
    for (const Fall& f : faelle) {
        Dia("MitSound", f.nMitSound);
        m_ini->WriteInt(u"Sound"_s, u"RandomSound"_s, f.nRandomSound);
        QStringList gesendet;
        ZOOM_INFO zoom;
        zoom.bOriginalMaxBildschirm = 1;
        CWndScreen::Anschluss a = Anschluss(zoom);
        a.neuerTimer = m_uhr.Fabrik();
        // Writes to the local list by reference, which is why the window is deleted before the row
        // ends.
        a.musikSpielen = [&gesendet](const QStringList& dateien, bool bZufall) {
            QStringList namen;
            for (const QString& d : dateien)
                namen.append(QFileInfo(d).fileName());
            // A shuffled show gets the files in the folder's order: only their number counts.
            gesendet.append((bZufall ? u"%1 files"_s.arg(dateien.size()) : namen.join(u' '))
                + u", random %1"_s.arg(bZufall));
        };
        m_log.clear();
        auto* w = new CWndScreen(std::move(a));
        ASSERT_TRUE(w->CreateFenster(true, 1, m_liste[0]));
        EXPECT_EQ(gesendet.join(u" | "_s).toStdString(), f.gesendet) << f.nMitSound << f.nRandomSound;
        EXPECT_EQ(m_log.contains(u"play bild0.wav"_s), f.nMitSound == 2)
            << "only a show with picture sounds plays the picture's own " << f.nMitSound;
        delete w;
    }

    // The window's own player takes the list: it opens the first file.
    Dia("MitSound", 1);
    m_ini->WriteInt(u"Sound"_s, u"RandomSound"_s, 0);
    auto journal = std::make_shared<FakeSoundJournal>();
    CWndScreen::Anschluss a = Anschluss({});
    a.neuerTimer = m_uhr.Fabrik();
    a.bildSoundSpielen = nullptr;
    a.bildSoundStoppen = nullptr;
    MitEigenemSoundPlayer(a, FakeSoundGeraet::Fabrik(journal));
    QPointer<CWndScreen> w = new CWndScreen(std::move(a));
    ASSERT_TRUE(w->CreateFenster(true, 1, m_liste[0]));
    // The picture has a bild0.wav beside it. That the music file is the one file opened shows that
    // the two kinds of sound do not mix.
    EXPECT_EQ(journal->Mit(u"oeffnen "_s), QStringList { m_tree.file(u"Musik/a.mp3"_s) });
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QMutexLocker lock(&journal->mutex);
    EXPECT_EQ(journal->pAktuell, nullptr) << "the music ends with the window";
}

// A picture the timer shows again is shown anew: its sound starts again from the beginning,
// while paints in between start nothing.
TEST_F(DiaShowTest, APictureTheTimerShowsAgainPlaysItsSoundAgain)
{
    Dia("Zeit", 1000);
    Dia("MitSound", 2);
    struct Fall
    {
        const char* name;
        int nBilder;
        int nRandom;
        QList<qsizetype> zufall; ///< what the random navigation gives, in turn
        const char* log; ///< sounds played and stopped, with the clock
    };
    // With one picture, "next" gives the same one again and its sound starts anew at each period.
    // The random row draws 0, 0, 1, 1, so both a repeat and a change occur. No stop is expected in
    // between, because each of these pictures has a sound.
    const Fall faelle[] = {
        { "one picture in order", 1, 0, {},
            "0: play bild0.wav, 1000: play bild0.wav, 2000: play bild0.wav, "
            "3000: play bild0.wav" },
        { "random order with a repeat", 2, 1, { 0, 0, 1, 1 },
            "0: play bild0.wav, 1000: play bild0.wav, 2000: play bild1.wav, 3000: play bild1.wav" },
    };
    for (const Fall& f : faelle) {
        Leeren();
        for (int k = 0; k < f.nBilder; ++k)
            Neu({ 80, 60 }, QColor(60 * k, 90, 200), true);
        Dia("Random", f.nRandom);
        m_zufall = f.zufall;
        const qint64 nStart = m_uhr.Jetzt();
        ZOOM_INFO zoom;
        zoom.bOriginalMaxBildschirm = 1;
        CWndScreen::Anschluss a = Anschluss(zoom);
        a.neuerTimer = m_uhr.Fabrik();
        qint64 nSoundEnde = 0;
        a.bildSoundSpielen = [this, nStart, &nSoundEnde](const QString& strDatei) {
            m_log.append(u"%1: play %2"_s.arg(m_uhr.Jetzt() - nStart).arg(QFileInfo(strDatei).fileName()));
            // A sound of 300 ms is over well before the period of 1000, so it never holds a
            // picture back in this test.
            nSoundEnde = m_uhr.Jetzt() + 300;
        };
        a.bildSoundStoppen = [this, nStart] { m_log.append(u"%1: stop"_s.arg(m_uhr.Jetzt() - nStart)); };
        a.bildSoundLaeuft = [this, &nSoundEnde] { return m_uhr.Jetzt() < nSoundEnde; };
        m_nIndex = 0;
        m_log.clear();
        auto* w = new CWndScreen(std::move(a));
        ASSERT_TRUE(w->CreateFenster(true, 1, m_liste[0])) << f.name;
        // Grabs the window at the clock's steps to force extra paints. If painting started a
        // sound, the log would hold more entries than the periods explain.
        m_uhr.Bis(nStart + 3500, [w] { w->grab(); });
        w->grab();
        EXPECT_EQ(m_log.filter(QRegularExpression(u"play|stop"_s)).join(u", "_s).toStdString(), f.log)
            << f.name;
        delete w;
    }
}

TEST_F(DiaShowTest, APictureSoundHoldsThePictureUntilItEnds)
{
    Neu({ 80, 60 }, Qt::red, true); // its sound lasts 3 s
    Neu({ 80, 60 }, Qt::green, false);
    Neu({ 80, 60 }, Qt::blue, true);
    Dia("Zeit", 1000);
    Dia("MitSound", 2);
    qint64 nSoundEnde = 0;
    ZOOM_INFO zoom;
    zoom.bOriginalMaxBildschirm = 1;
    CWndScreen::Anschluss a = Anschluss(zoom);
    a.neuerTimer = m_uhr.Fabrik();
    a.bildSoundSpielen = [this, &nSoundEnde](const QString& strDatei) {
        m_log.append(u"%1: play %2"_s.arg(m_uhr.Jetzt()).arg(QFileInfo(strDatei).fileName()));
        nSoundEnde = m_uhr.Jetzt() + 3000;
    };
    // Resets the end time too, so that `bildSoundLaeuft` answers false after a stop and the next
    // picture is not held up by the sound before it.
    a.bildSoundStoppen = [this, &nSoundEnde] {
        m_log.append(u"%1: stop"_s.arg(m_uhr.Jetzt()));
        nSoundEnde = 0;
    };
    a.bildSoundLaeuft = [this, &nSoundEnde] { return m_uhr.Jetzt() < nSoundEnde; };
    const qint64 nStart = m_uhr.Jetzt();
    m_nIndex = 0;
    m_log.clear();
    auto* w = new CWndScreen(std::move(a));
    ASSERT_TRUE(w->CreateFenster(true, 1, m_liste[0]));
    QStringList wechsel;
    qsizetype nVorher = 0;
    // Ends at 4500, while the sound started at 4000 is still running.
    m_uhr.Bis(nStart + 4500, [&] {
        if (Gezeigt(w) != nVorher)
            wechsel.append(u"%1:%2"_s.arg(m_uhr.Jetzt() - nStart).arg(Gezeigt(w)));
        nVorher = Gezeigt(w);
    });
    // Asked every 200 ms from the first period on: the change comes when the 3 s have passed.
    EXPECT_EQ(wechsel.join(u' ').toStdString(), "3000:1 4000:2");
    EXPECT_EQ(m_log.filter(QRegularExpression(u"play|stop"_s)).join(u", "_s).toStdString(),
        "0: play bild0.wav, 3000: stop, 4000: play bild2.wav")
        << "a picture without a sound stops the one before";
    delete w;
}
