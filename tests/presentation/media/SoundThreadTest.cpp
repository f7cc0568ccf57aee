// The sound thread and the picture-sound front end with a fake device: commands travel as
// copies, the error word comes back, notifications reach the owner's target on its thread,
// an owner that waits for the thread's end is not blocked by notifications, a finished
// thread deletes itself; CAudio's order checks and the commands it posts. Built for the
// ThreadSanitizer run: no Qt Multimedia, no sound server.

#include "core/diag/Rueckmeldung.h"
#include "presentation/media/Audio.h"
#include "presentation/media/PlaySoundThread.h"
#include "resources/StringTable.h"
#include "tests/presentation/media/FakeSoundGeraet.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

struct Empfang
{
    CSoundZiel ziel;
    QStringList meldungen; ///< "<code>:<text>"
    Qt::HANDLE thread = nullptr;

    Empfang()
    {
        QObject::connect(
            &ziel, &CSoundZiel::meldung, &ziel, [this](quint32, int nCode, const PLAYSOUND_MELDUNG& m) {
                thread = QThread::currentThreadId();
                meldungen.append(QStringLiteral("%1:%2").arg(nCode).arg(
                    nCode == MELDUNG_GESPEICHERT ? m.strDatei : m.strText));
            });
    }
};

CPlaySoundThread* FakeThread(const std::shared_ptr<FakeSoundJournal>& journal)
{
    CPlaySoundThread::Einstellungen e;
    e.fabrik = FakeSoundGeraet::Fabrik(journal);
    e.seed = 1;
    return CPlaySoundThread::Starten(e);
}

TEST(PlaySoundThread, CommandsCarryTheirOwnCopyAndTheErrorWordComesBack)
{
    auto journal = std::make_shared<FakeSoundJournal>();
    journal->unoeffenbar = QStringList { "/m/kaputt.wav" };
    QPointer<CPlaySoundThread> pThread = FakeThread(journal);

    // One block, refilled at once after each post, as an owner does.
    PLAYSOUND_AUFTRAG a;
    a.pFehler = std::make_shared<std::atomic<int>>(-1);
    a.datei = QStringLiteral("/m/kaputt.wav");
    pThread->Post(MSG_SOUNDTHREAD, SOUND_PLAY, &a);
    const auto pFehlerErster = a.pFehler;
    a.pFehler = std::make_shared<std::atomic<int>>(-1);
    a.datei = QStringLiteral("/m/gut.wav");
    pThread->Post(MSG_SOUNDTHREAD, SOUND_PLAY, &a);
    a.datei = QStringLiteral("/m/geaendert.wav");

    QTRY_COMPARE_WITH_TIMEOUT(journal->Mit("oeffnen ").size(), 2, 5000);
    EXPECT_EQ(journal->Mit("oeffnen "), (QStringList { "/m/kaputt.wav", "/m/gut.wav" }));
    QTRY_COMPARE_WITH_TIMEOUT(a.pFehler->load(), 0, 5000);
    EXPECT_EQ(pFehlerErster->load(), 1);

    pThread->Post(MSG_SOUNDTHREAD, SOUND_QUIT, nullptr);
    EXPECT_TRUE(pThread->Warten(5000));
    // The finished thread deletes itself through the owner's event loop.
    QTRY_VERIFY_WITH_TIMEOUT(pThread.isNull(), 5000);
    QMutexLocker lock(&journal->mutex);
    EXPECT_EQ(journal->pAktuell, nullptr) << "the device went with the thread";
}

TEST(PlaySoundThread, NotificationsReachTheTargetOnItsThreadAndNeverBlockTheEnd)
{
    auto journal = std::make_shared<FakeSoundJournal>();
    Empfang empfang;
    QPointer<CPlaySoundThread> pThread = FakeThread(journal);
    PLAYSOUND_AUFTRAG a;
    a.nMeldung = 0x401;
    a.pZiel = &empfang.ziel;
    // Before any device: each of these reports 997. The owner does not serve its event loop
    // while it waits for the end, as an owner closing its window does.
    for (int i = 0; i < 20; ++i)
        pThread->Post(MSG_SOUNDRECORD, SOUND_RECORD_PAUSE, &a);
    pThread->Post(MSG_SOUNDTHREAD, SOUND_QUIT, nullptr);
    EXPECT_TRUE(pThread->Warten(5000));
    EXPECT_TRUE(empfang.meldungen.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(empfang.meldungen.size(), 20, 5000);
    EXPECT_EQ(empfang.meldungen.first(), QStringLiteral("0:") + StringTable::load(997));
    EXPECT_EQ(empfang.thread, QThread::currentThreadId());
    QTRY_VERIFY_WITH_TIMEOUT(pThread.isNull(), 5000);
}

TEST(PlaySoundThread, ATargetThatIsGoneGetsNothing)
{
    auto journal = std::make_shared<FakeSoundJournal>();
    auto pEmpfang = std::make_unique<Empfang>();
    CPlaySoundThread* pThread = FakeThread(journal);
    PLAYSOUND_AUFTRAG a;
    a.nMeldung = 0x401;
    a.pZiel = &pEmpfang->ziel;
    pThread->Post(MSG_SOUNDRECORD, SOUND_RECORD_PAUSE, &a);
    pThread->Post(MSG_SOUNDTHREAD, SOUND_QUIT, nullptr);
    ASSERT_TRUE(pThread->Warten(5000));
    pEmpfang.reset();
    QTest::qWait(20);
}

class CAudioTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
    }
    void TearDown() override
    {
        // The ended threads delete themselves through this thread's event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoreServicesFixture::TearDown();
    }

    CAudio::ThreadStarter Starter()
    {
        return [this] {
            ++m_nStarts;
            return FakeThread(m_journal);
        };
    }
    QStringList FehlerBoxen() const
    {
        QStringList liste;
        for (const auto& box : m_feedback.shown)
            liste.append(QStringLiteral("%1:%2").arg(box.first).arg(box.second));
        return liste;
    }
    QStringList Ohne(const QStringList& eintraege, const QString& praefix) const
    {
        QStringList liste;
        for (const QString& s : eintraege)
            if (!s.startsWith(praefix))
                liste.append(s);
        return liste;
    }

    RecordingFeedback m_feedback;
    std::shared_ptr<FakeSoundJournal> m_journal = std::make_shared<FakeSoundJournal>();
    int m_nStarts = 0;
};

TEST_F(CAudioTest, OrdersItCannotServeShow997AndPostNothing)
{
    const QString box997 = QStringLiteral("1:") + StringTable::load(997);
    struct Fall
    {
        const char* name;
        std::function<void(CAudio&)> schritte;
        QStringList boxen;
        int nStarts;
    };
    const Fall faelle[] = {
        { "play before any recording", [](CAudio& a) { a.RecordPlay(); }, { box997 }, 0 },
        { "save without thread", [](CAudio& a) { a.RecordSave("/tmp/x.wav"); }, { box997 }, 0 },
        { "play an empty path without thread", [](CAudio& a) { a.RecordPlayFile(QString()); }, { box997 },
            0 },
        { "play while still recording",
            [](CAudio& a) {
                a.RecordStart(0, 0, 0);
                a.RecordPlay();
            },
            { box997 }, 1 },
        { "play after the thread ended",
            [](CAudio& a) {
                a.RecordStart(0, 0, 0);
                a.RecordStop();
                a.EndThread();
                a.RecordPlay();
            },
            { box997 }, 1 },
        { "stop, pause, resume, play stop without cause",
            [](CAudio& a) {
                a.RecordStop();
                a.RecordPause();
                a.RecordResume();
                a.RecordPlayStop();
                a.Stop();
                a.Close();
            },
            {}, 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.shown.clear();
        m_nStarts = 0;
        {
            CAudio audio(Starter());
            f.schritte(audio);
        }
        EXPECT_EQ(FehlerBoxen(), f.boxen);
        EXPECT_EQ(m_nStarts, f.nStarts);
    }
}

TEST_F(CAudioTest, RecordStopPostsPauseThenStopAndTheRecordingPlays)
{
    Empfang empfang;
    m_journal->nPosition = -1; // no position reports in between
    {
        CAudio audio(Starter());
        audio.SetNotify(0x401, &empfang.ziel);
        audio.RecordStart(0, 0, 0);
        audio.RecordStop();
        EXPECT_FALSE(audio.IsRecording());
        EXPECT_TRUE(audio.IsRecordAvailable());
        EXPECT_TRUE(audio.IsPaused());
        audio.RecordPlay();
        audio.RecordPlayStop();
        audio.RecordSave(QStringLiteral("/nicht/da/x.wav"));
        audio.EndThread();
        EXPECT_FALSE(audio.HatThread());
    }
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_EQ(m_nStarts, 1);
    EXPECT_EQ(Ohne(m_journal->Eintraege(), "oeffnen"),
        (QStringList { "neu", "format 44100/2/16", "anfang", "aufnehmen", // 10
            "pause", "stop", // 15, 11
            "anfang", "abspielen", // 13 without a file
            "stop", // 14
            "stop", // 12, then the failed save
            "schliessen" }));
    // The save went wrong (no such folder): 998, then code 2; the target came with every
    // command.
    QTRY_COMPARE_WITH_TIMEOUT(empfang.meldungen.size(), 2, 5000);
    EXPECT_TRUE(empfang.meldungen[0].startsWith(QStringLiteral("0:Fehler beim Speichern: ")));
    EXPECT_EQ(empfang.meldungen[1], QStringLiteral("2:/nicht/da/x.wav"));
}

} // namespace
