// The full-screen window's screen-saver guard ([Allgemein] ScreenSaver) against fake screen-saver
// services on a private session bus that CTest starts for this program (SessionBus.sh), and
// without any bus. The window runs offscreen over a small fake main window and the fake clock.
//
// The tests run only on the bus CTest names in KORVINAX_TEST_BUS: started by hand on a desktop,
// they skip rather than inhibit or watch the user's own screen saver.

#include "presentation/ScreenSaverDienst.h"
#include "presentation/WndScreen.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/presentation/FakeDiaUhr.h"
#include "tests/presentation/FakeSchonerDienste.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <QtCore/QPointer>
#include <QtDBus/QDBusConnectionInterface>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

/// Warnings and errors Qt reports while an instance lives.
class SchonerMeldungen
{
public:
    SchonerMeldungen() { m_alt = qInstallMessageHandler(&Notieren); }
    ~SchonerMeldungen() { qInstallMessageHandler(m_alt); }
    static QStringList& Liste()
    {
        static QStringList liste;
        return liste;
    }

private:
    static void Notieren(QtMsgType typ, const QMessageLogContext&, const QString& text)
    {
        if (typ != QtDebugMsg && typ != QtInfoMsg)
            Liste().append(text);
    }
    QtMessageHandler m_alt = nullptr;
};

class ScreenSaverFensterTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        if (!SchonerTestBus())
            GTEST_SKIP() << "needs the private session bus CTest starts (KORVINAX_TEST_BUS)";
        CoreServicesFixture::SetUp();
        m_ini = std::make_unique<PrivateProfile>(m_tree.write(u"Korvinax.ini"_s));
        const MONITORDATEN haupt { u"HDMI-1"_s, QRect(0, 0, 640, 480), QRect(0, 0, 640, 440), true };
        changeServices(
            [haupt](CoreServices& s) { s.ui.monitorSource = [haupt] { return QList { haupt }; }; });
        for (int k = 0; k < 3; ++k) {
            QImage bild(80, 60, QImage::Format_RGB32);
            bild.fill(QColor(70 * k, 120, 40));
            const QString strPfad = m_tree.file(u"bild%1.png"_s.arg(k));
            ASSERT_TRUE(bild.save(strPfad, "PNG"));
            auto* p = new CBild;
            p->SetText(strPfad, CBild::TEXT_DATEINAME);
            p->SetBildSize(80, 60);
            m_liste.Add(p);
        }
        m_ini->WriteInt(u"DIASHOW"_s, u"Zeit"_s, 3000);
        m_ini->WriteInt(u"DIASHOW"_s, u"MitSound"_s, 0);
    }
    void TearDown() override
    {
        if (CWndScreen* p = CWndScreen::Aktives())
            delete p;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
            delete m_liste[i];
        m_liste.RemoveAll();
        CoreServicesFixture::TearDown();
    }

    /// Opens a slide show or a plain full screen on the first picture with [Allgemein]
    /// ScreenSaver `nModus`. With `bKommando` the show comes from a command file whose own
    /// settings file holds `nModus`, while the program INI says the opposite.
    CWndScreen* Oeffne(bool bDiaShow, int nModus, bool bKommando = false)
    {
        CIniFile::WriteInt(
            *m_ini, SettingsKeys::Allgemein::ScreenSaver, bKommando ? int(nModus == 0) : nModus);
        CWndScreen::Anschluss a;
        a.bereitMelden = [] {};
        a.prozessorMHz = [] { return 3000u; };
        a.pIni = m_ini.get();
        a.pBilder = &m_liste;
        a.neuerTimer = m_uhr.Fabrik();
        a.nZufallsSaat = 7u;
        a.navigiereBild = [this](int nNav) -> CBild* {
            m_nIndex = nNav == 0 ? 0 : std::min<qsizetype>(m_nIndex + (nNav == 2 ? 1 : 0), 2);
            return m_liste[m_nIndex];
        };
        a.geschlossen = [this](CBild* pBild) { m_geschlossen.append(m_liste.Find(pBild)); };
        m_nIndex = 0;
        m_geschlossen.clear();
        auto* p = new CWndScreen(std::move(a));
        if (bKommando) {
            CWndScreen::KommandoShow kommando;
            kommando.nDia = -3000; // no transitions
            kommando.strIni = m_tree.write(u"show.ini"_s,
                "[Allgemein]\r\nScreenSaver=" + QByteArray::number(nModus)
                    + "\r\n[DIASHOW]\r\nMitSound=0\r\n");
            EXPECT_TRUE(p->CreateFensterStandard(bDiaShow, m_liste[0], kommando));
        } else {
            EXPECT_TRUE(p->CreateFenster(bDiaShow, 1, m_liste[0]));
        }
        return p;
    }

    TempTree m_tree;
    std::unique_ptr<PrivateProfile> m_ini;
    CBildArray m_liste;
    qsizetype m_nIndex = 0;
    /// The picture each close left the views on.
    QList<qsizetype> m_geschlossen;
    FakeDiaUhr m_uhr;
};

class ScreenSaverTest : public ScreenSaverFensterTest
{
};

/// A list as one readable line for the failure messages.
std::string SchonerText(const QStringList& liste)
{
    return liste.join(u" | "_s).toStdString();
}

/// Runs the event loop until `pruefen` holds, at most 5 s of real time (the bus's answers).
template<typename F> bool SchonerWarte(F pruefen)
{
    return QTest::qWaitFor(pruefen, 5000);
}

TEST_F(ScreenSaverTest, ModeZeroInhibitsOnceAndGivesItsCookieBackAtTheClose)
{
    struct Fall
    {
        const char* name;
        bool bFreedesktop;
        bool bGnome;
        bool bDiaShow;
        bool bSofortZu; ///< Esc before the bus could answer
        QStringList freedesktop; ///< calls the fake services saw, after the close
        QStringList gnome;
    };
    const Fall faelle[] = {
        { "slide show", true, false, true, false, { u"Inhibit Korvinax DiaShow"_s, u"UnInhibit 41"_s }, {} },
        { "plain full screen", true, false, false, false,
            { u"Inhibit Korvinax Vollbild"_s, u"UnInhibit 41"_s }, {} },
        { "only the GNOME session", false, true, true, false, {},
            { u"Inhibit Korvinax 0 DiaShow 8"_s, u"Uninhibit 41"_s } },
        { "both: the freedesktop service", true, true, true, false,
            { u"Inhibit Korvinax DiaShow"_s, u"UnInhibit 41"_s }, {} },
        { "closed before the answer", true, false, true, true,
            { u"Inhibit Korvinax DiaShow"_s, u"UnInhibit 41"_s }, {} },
        { "neither service", false, false, true, false, {}, {} },
    };
    for (const Fall& f : faelle) {
        SchonerFakes fakes(f.bFreedesktop, f.bGnome);
        fakes.freedesktop.bAktiv = true; // mode 0 never asks nor closes
        QPointer<CWndScreen> w = Oeffne(f.bDiaShow, 0);
        const auto alle = [&] { return fakes.freedesktop.log + fakes.gnome.log; };
        if (!f.bSofortZu) {
            const QStringList erster = f.freedesktop.isEmpty() ? f.gnome.mid(0, 1) : f.freedesktop.mid(0, 1);
            if (!erster.isEmpty()) {
                EXPECT_TRUE(SchonerWarte([&] { return !alle().isEmpty(); })) << f.name;
            }
            m_uhr.Bis(m_uhr.Jetzt() + 3500);
            QTest::qWait(100);
            EXPECT_EQ(SchonerText(alle()), SchonerText(erster))
                << f.name << ": held while the window is open";
            EXPECT_EQ(CWndScreen::Aktives(), w.data()) << f.name;
        }
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_EQ(CWndScreen::Aktives(), nullptr) << f.name;
        const qsizetype nErwartet = f.freedesktop.size() + f.gnome.size();
        SchonerWarte([&] { return alle().size() >= nErwartet; });
        QTest::qWait(100);
        EXPECT_EQ(SchonerText(fakes.freedesktop.log), SchonerText(f.freedesktop)) << f.name;
        EXPECT_EQ(SchonerText(fakes.gnome.log), SchonerText(f.gnome)) << f.name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ScreenSaverTest, OtherModesCloseTheWindowWithinASecondOfTheSaverStarting)
{
    struct Fall
    {
        const char* name;
        bool bDiaShow;
        bool bSignal; ///< ActiveChanged(true) is sent
        bool bGetActive; ///< what GetActive answers
        bool bZu; ///< closed at 1100 ms
        bool bKommando = false; ///< a command-file show: mode 1 in its own INI, 0 in the program's
    };
    const Fall faelle[] = {
        { "ActiveChanged, slide show", true, true, false, true },
        { "ActiveChanged, plain full screen", false, true, false, true },
        { "GetActive only", true, false, true, true },
        { "the saver stays off", true, false, false, false },
        { "ActiveChanged, command-file show", true, true, false, true, true },
        { "ActiveChanged, command-file picture", false, true, false, true, true },
    };
    for (const Fall& f : faelle) {
        SchonerFakes fakes(true, false);
        fakes.freedesktop.bAktiv = f.bGetActive;
        const qint64 nStart = m_uhr.Jetzt();
        QPointer<CWndScreen> w = Oeffne(f.bDiaShow, 1, f.bKommando);
        if (f.bSignal) {
            // A saver that has started also says so when asked: whether the signal or the next
            // question reaches the guard first, the window closes at the check after it.
            fakes.freedesktop.bAktiv = true;
            // Once a second proxy on the window's connection hears the signal, so has the guard.
            CScreenSaverDienst spion(QDBusConnection::sessionBus());
            QSignalSpy spy(&spion, &CScreenSaverDienst::ActiveChanged);
            // A round trip after the subscriptions: the bus has them before the signal comes.
            QDBusConnection::sessionBus().interface()->isServiceRegistered(u"org.freedesktop.ScreenSaver"_s);
            Q_EMIT fakes.freedesktop.ActiveChanged(true);
            ASSERT_TRUE(spy.wait(5000)) << f.name;
            QCoreApplication::processEvents();
        }
        m_uhr.Bis(nStart + 1100);
        if (f.bZu) {
            EXPECT_TRUE(SchonerWarte([&] { return CWndScreen::Aktives() == nullptr; })) << f.name;
            EXPECT_EQ(m_geschlossen, QList<qsizetype> { 0 }) << f.name << ": closed as by Esc";
            EXPECT_TRUE(fakes.freedesktop.log.filter(u"Inhibit"_s).isEmpty()) << f.name;
        } else {
            m_uhr.Bis(nStart + 2500);
            SchonerWarte([&] { return fakes.freedesktop.log.size() >= 2; });
            QTest::qWait(100);
            EXPECT_EQ(CWndScreen::Aktives(), w.data()) << f.name;
            EXPECT_TRUE(m_geschlossen.isEmpty()) << f.name;
            QTest::keyClick(w, Qt::Key_Escape);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << f.name;
    }
}

// The signal alone ends the window: GetActive keeps saying no, so only ActiveChanged can close
// it, at the first check after the guard heard it. The checks come one by one while the bus
// delivers, so a slow delivery costs checks, never the close.
TEST_F(ScreenSaverTest, TheSignalAloneClosesTheWindowAtTheNextCheck)
{
    for (const bool bDiaShow : { true, false }) {
        SchonerFakes fakes(true, false);
        QPointer<CWndScreen> w = Oeffne(bDiaShow, 1);
        m_uhr.Bis(m_uhr.Jetzt() + 2500);
        ASSERT_TRUE(SchonerWarte([&] { return !fakes.freedesktop.log.isEmpty(); })) << bDiaShow;
        QTest::qWait(50);
        ASSERT_EQ(CWndScreen::Aktives(), w.data()) << bDiaShow << ": GetActive said no";
        Q_EMIT fakes.freedesktop.ActiveChanged(true);
        EXPECT_TRUE(SchonerWarte([&] {
            m_uhr.Bis(m_uhr.Jetzt() + 1000);
            return CWndScreen::Aktives() == nullptr;
        })) << bDiaShow;
        EXPECT_EQ(m_geschlossen.size(), 1) << bDiaShow << ": closed as by Esc";
        EXPECT_TRUE(fakes.freedesktop.log.filter(u"Inhibit"_s).isEmpty()) << bDiaShow;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << bDiaShow;
    }
}

// Run with DBUS_SESSION_BUS_ADDRESS on a socket that does not exist.
class ScreenSaverOhneBusTest : public ScreenSaverFensterTest
{
};

TEST_F(ScreenSaverOhneBusTest, WithoutASessionBusTheWindowWorksAndNothingIsReported)
{
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected());
    for (const int nModus : { 0, 1 }) {
        for (const bool bDiaShow : { true, false }) {
            SchonerMeldungen meldungen;
            SchonerMeldungen::Liste().clear();
            QPointer<CWndScreen> w = Oeffne(bDiaShow, nModus);
            m_uhr.Bis(m_uhr.Jetzt() + 3500);
            QTest::qWait(50);
            ASSERT_EQ(CWndScreen::Aktives(), w.data()) << nModus << bDiaShow;
            EXPECT_EQ(m_nIndex, bDiaShow ? 1 : 0) << "the show goes on";
            QTest::keyClick(w, Qt::Key_Escape);
            EXPECT_EQ(CWndScreen::Aktives(), nullptr);
            EXPECT_EQ(m_geschlossen.size(), 1);
            EXPECT_EQ(SchonerText(SchonerMeldungen::Liste()), "") << nModus << bDiaShow;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

} // namespace
