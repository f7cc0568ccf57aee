// The player of the sound thread, driven on the test's thread through its dispatcher with a
// fake device: play lists in order and in random rounds, files that do not open, single files,
// the commands that need a device sent before there is one, recording and saving, position
// reports.

#include "presentation/media/PlaySoundWnd.h"
#include "presentation/media/PlaySoundThread.h"
#include "resources/StringTable.h"
#include "tests/presentation/media/FakeSoundGeraet.h"
#include "tests/support/DateiGroessenGrenze.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <set>

#include <gtest/gtest.h>

namespace {

// Sends sound commands straight to a CPlaySoundWnd through CPlaySoundThread::OnThreadMsg, so no
// sound thread runs and a test can check the outcome as soon as the call returns. A fake device
// made by the factory writes what the player asks of it into a shared journal, and the player's
// reports come back through its signal and are kept as short strings. A test sets up the journal
// first (files that do not open, refused formats, recorded bytes), then sends commands, plays the
// device's part by signalling the end of a file, and compares journal, reports and files on disk.
// Position reports are the exception: they come from a timer and need the event loop.
constexpr quint32 kMeldung = 0x401;

// Member order matters: the journal must exist before wnd, whose device factory takes it. On
// destruction ziel goes before wnd, which cuts the signal connection, so the lambda cannot run
// while the player is being torn down.
struct PlayerAufbau
{
    std::shared_ptr<FakeSoundJournal> journal = std::make_shared<FakeSoundJournal>();
    CPlaySoundWnd wnd { FakeSoundGeraet::Fabrik(journal), 4711u };
    CSoundZiel ziel;
    QStringList meldungen; ///< "<message id>:<code>:<text or file/ok or position>"

    PlayerAufbau()
    {
        // ziel is the context object and lives on the same thread as wnd, so the lambda runs
        // directly inside the emit and meldungen is filled without an event loop.
        QObject::connect(&wnd, &CPlaySoundWnd::meldet, &ziel,
            [this](quint32 nMeldung, const QPointer<CSoundZiel>& z, int nCode, const PLAYSOUND_MELDUNG& m) {
                // Fails a report that was sent without a target, even in a test that does not look
                // at meldungen.
                EXPECT_EQ(z.data(), &ziel);
                QString s = QStringLiteral("%1:%2:").arg(nMeldung).arg(nCode);
                // The code decides which field of the message counts: text for 0, file and ok flag
                // for 2, otherwise the position text of code 1.
                if (nCode == MELDUNG_TEXT)
                    s += m.strText;
                else if (nCode == MELDUNG_GESPEICHERT)
                    s += QStringLiteral("%1/%2").arg(m.strDatei).arg(m.nOk);
                else
                    s += m.strPosition;
                meldungen.append(s);
            });
    }

    // Without a target both nMeldung and pZiel keep their defaults; the tests use this to check
    // that the player then stays silent.
    PLAYSOUND_AUFTRAG Auftrag(bool bMitZiel = true)
    {
        PLAYSOUND_AUFTRAG a;
        if (bMitZiel) {
            a.nMeldung = kMeldung;
            a.pZiel = &ziel;
        }
        return a;
    }
    // Plays the device's part when a file or recording has run out. The player answers inside this
    // call, for instance by opening the next file.
    void Ende()
    {
        // The lock covers just the read of the pointer. The end of play runs without it, because
        // the player's answer adds new entries to this same journal.
        QMutexLocker lock(&journal->mutex);
        FakeSoundGeraet* p = journal->pAktuell;
        lock.unlock();
        ASSERT_NE(p, nullptr);
        p->Ende();
    }
    QStringList Geoeffnet() const { return journal->Mit(QStringLiteral("oeffnen ")); }
};

// The report expected for a string table text without arguments. kMeldung is 1025 in decimal, so
// text 997 becomes "1025:0:" followed by the loaded string.
QString Text(int nId)
{
    return QStringLiteral("%1:0:").arg(kMeldung) + StringTable::load(nId);
}

// One play list run. The tries in geoeffnet are the first start, one per end of play, and one more
// for each file that fails, since the player goes on to the next at once.
struct ListenFall
{
    const char* name;
    QStringList liste;
    QStringList unoeffenbar;
    int nEnden; ///< ends of play after the first file started
    QStringList geoeffnet; ///< every file the player tried, in order
    QStringList listeDanach;
    bool bSpieltDanach;
};

TEST(PlaySoundWnd, PlaysListsInOrderAndDropsFilesThatDoNotOpen)
{
    const QStringList abc { "/m/a.mp3", "/m/b.wav", "/m/c.mp3" };
    // Traced for the broken file in the middle: a opens; the first end tries b, drops it and opens
    // c; the second end wraps round to a. That makes four tries from two ends, and a and c stay in
    // the list.
    const ListenFall faelle[] = {
        { "in order, round and round", abc, {}, 4,
            { "/m/a.mp3", "/m/b.wav", "/m/c.mp3", "/m/a.mp3", "/m/b.wav" }, abc, true },
        { "none opens", { "/m/x.wav", "/m/y.wav", "/m/z.wav" }, { "/m/x.wav", "/m/y.wav", "/m/z.wav" }, 0,
            { "/m/x.wav", "/m/y.wav", "/m/z.wav" }, {}, false },
        // The file after a dropped one comes next, and the dropped one is never tried again.
        { "a broken first file", abc, { "/m/a.mp3" }, 3,
            { "/m/a.mp3", "/m/b.wav", "/m/c.mp3", "/m/b.wav", "/m/c.mp3" }, { "/m/b.wav", "/m/c.mp3" },
            true },
        { "a broken file in the middle", abc, { "/m/b.wav" }, 2,
            { "/m/a.mp3", "/m/b.wav", "/m/c.mp3", "/m/a.mp3" }, { "/m/a.mp3", "/m/c.mp3" }, true },
        // The first entry that equals the failing one without regard to case leaves: here the
        // other spelling first, then the failing one itself.
        { "dropped without regard to case", { "/m/x.wav", "/m/X.WAV" }, { "/m/X.WAV" }, 1,
            { "/m/x.wav", "/m/X.WAV", "/m/X.WAV" }, {}, false },
    };
    for (const ListenFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh player and journal per case, so the tries of one case do not show up in the
        // next.
        PlayerAufbau p;
        p.journal->unoeffenbar = f.unoeffenbar;
        PLAYSOUND_AUFTRAG a = p.Auftrag();
        a.playList = f.liste;
        CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_PLAY, a);
        for (int i = 0; i < f.nEnden; ++i)
            p.Ende();
        EXPECT_EQ(p.Geoeffnet(), f.geoeffnet);
        EXPECT_EQ(p.wnd.PlayList(), f.listeDanach);
        EXPECT_EQ(p.wnd.IsPlaying(), f.bSpieltDanach);
    }
}

TEST(PlaySoundWnd, RandomOrderPlaysEveryFileOncePerRound)
{
    const QStringList liste { "/m/1.wav", "/m/2.wav", "/m/3.wav", "/m/4.wav", "/m/5.wav" };
    std::vector<QStringList> folgen;
    for (int nLauf = 0; nLauf < 2; ++nLauf) {
        PlayerAufbau p;
        PLAYSOUND_AUFTRAG a = p.Auftrag();
        a.playList = liste;
        a.bZufall = true;
        CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_PLAY, a);
        // Starts at 1 because the play command has already opened the first file: 14 ends give 15
        // files, three rounds of five.
        for (int i = 1; i < 3 * liste.size(); ++i)
            p.Ende();
        const QStringList geoeffnet = p.Geoeffnet();
        ASSERT_EQ(geoeffnet.size(), 3 * liste.size());
        for (int nRunde = 0; nRunde < 3; ++nRunde) {
            QStringList runde = geoeffnet.mid(nRunde * liste.size(), liste.size());
            // The list is written in sorted order, so a sorted round equals it exactly when each
            // file came once, with no file missing or doubled.
            runde.sort();
            EXPECT_EQ(runde, liste) << "round " << nRunde;
        }
        folgen.push_back(geoeffnet);
    }
    // The player's own generator with a fixed seed: the same order each time, and not the
    // list's order three times over.
    EXPECT_EQ(folgen[0], folgen[1]);
    EXPECT_NE(folgen[0], liste + liste + liste);
}

TEST(PlaySoundWnd, SecondPlayListIsAppended)
{
    PlayerAufbau p;
    PLAYSOUND_AUFTRAG a = p.Auftrag();
    a.playList = QStringList { "/m/a.wav", "/m/b.wav" };
    CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_PLAY, a);
    // The same request again while the first file plays: the list grows to four entries, but play
    // starts over at the first one, on the device that is already there.
    CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_PLAY, a);
    EXPECT_EQ(p.wnd.PlayList(), (QStringList { "/m/a.wav", "/m/b.wav", "/m/a.wav", "/m/b.wav" }));
    EXPECT_EQ(p.Geoeffnet(), (QStringList { "/m/a.wav", "/m/a.wav" }));
    EXPECT_EQ(p.journal->nGeraete, 1);
}

TEST(PlaySoundWnd, SingleFilePlaysOnceAndReportsAFileThatDoesNotOpen)
{
    PlayerAufbau p;
    p.journal->unoeffenbar = QStringList { "/m/kaputt.wav" };
    PLAYSOUND_AUFTRAG a = p.Auftrag();
    a.datei = QStringLiteral("/m/gut.wav");
    // Starts at -1, a value that stands for neither outcome, so a player that never writes the
    // result is noticed. 0 means the file opened, 1 that it did not.
    a.pFehler = std::make_shared<std::atomic<int>>(-1);
    CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_PLAY, a);
    EXPECT_EQ(a.pFehler->load(), 0);
    EXPECT_TRUE(p.wnd.IsPlaying());
    // With a single file and no list there is nothing to go on to, so the end of play stops the
    // player instead of opening the file again.
    p.Ende();
    EXPECT_FALSE(p.wnd.IsPlaying());
    EXPECT_EQ(p.Geoeffnet(), QStringList { "/m/gut.wav" });

    a.datei = QStringLiteral("/m/kaputt.wav");
    CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_PLAY, a);
    EXPECT_EQ(a.pFehler->load(), 1);
    EXPECT_FALSE(p.wnd.IsPlaying());
}

TEST(PlaySoundWnd, CommandsBeforeAnyDeviceReport997OnlyToATarget)
{
    struct Fall
    {
        int nCmd;
        bool bMeldet;
    };
    // Stopping a recording that never began is the one command here that passes without a report,
    // even when there is a target.
    const Fall faelle[] = {
        { SOUND_RECORD_SAVE, true },
        { SOUND_RECORD_PLAYSTOP, true },
        { SOUND_RECORD_PAUSE, true },
        { SOUND_RECORD_RESUME, true },
        { SOUND_RECORD_PLAY, true },
        { SOUND_RECORD_STOP, false },
    };
    for (const Fall& f : faelle) {
        for (const bool bZiel : { true, false }) {
            SCOPED_TRACE(testing::Message() << "command " << f.nCmd << (bZiel ? " with target" : " without"));
            PlayerAufbau p;
            PLAYSOUND_AUFTRAG a = p.Auftrag(bZiel);
            if (f.nCmd == SOUND_RECORD_SAVE)
                a.datei = QStringLiteral("/tmp/nie.wav");
            CPlaySoundThread::OnThreadMsg(p.wnd, f.nCmd, a);
            // A save refused for want of a device gives just text 997, without the code 2 report
            // that follows when a device exists but holds no samples.
            EXPECT_EQ(p.meldungen, f.bMeldet && bZiel ? QStringList { Text(997) } : QStringList {});
            // The refused command must not create a device on the way.
            EXPECT_EQ(p.journal->nGeraete, 0);
            EXPECT_TRUE(p.journal->Eintraege().isEmpty());
        }
    }
}

// The header of a recording at the default format, byte for byte, then the samples.
QByteArray GoldeneAufnahme(const QByteArray& daten)
{
    // Put together field by field, so the comparison does not lean on the program's own header
    // code.
    QByteArray b;
    // Lowest byte first, as RIFF files want it: 44100 is 0xAC44 and becomes 44 AC 00 00.
    auto u32 = [&b](quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&b](quint16 v) {
        b.append(char(v & 0xFF));
        b.append(char(v >> 8));
    };
    b.append("RIFF");
    // The size counts what follows this field: 4 bytes "WAVE", 24 of the format chunk, 8 of the
    // data chunk's head, then the samples.
    u32(36 + daten.size());
    b.append("WAVE");
    b.append("fmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    // Bytes per second: 44100 samples times 4 bytes, the block size of two channels with 16 bits
    // each.
    u32(176400);
    u16(4);
    u16(16);
    b.append("data");
    u32(daten.size());
    return b + daten;
}

TEST(PlaySoundWnd, RecordsAtTheDefaultFormatAndSavesAWaveFile)
{
    QTemporaryDir dir;
    PlayerAufbau p;
    PLAYSOUND_AUFTRAG a = p.Auftrag();
    // The request names no rate, channels or bits, so the player has to fall back on 44100/2/16,
    // which the journal shows below.
    CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_START, a);
    CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_STOP, a);
    a.datei = dir.filePath(QStringLiteral("aufnahme.wav"));
    CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_SAVE, a);

    EXPECT_EQ(p.journal->Eintraege(),
        (QStringList { "neu", "format 44100/2/16", "anfang", "aufnehmen", "stop", "stop" }));
    QFile datei(*a.datei);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(datei.readAll(), GoldeneAufnahme(p.journal->aufnahmeBytes));
    EXPECT_EQ(p.meldungen, QStringList { QStringLiteral("%1:2:%2/1").arg(kMeldung).arg(*a.datei) });
    // The saved file stands alone in the folder, so no helper file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "aufnahme.wav" });
}

TEST(PlaySoundWnd, RecordingFailuresAreReported)
{
    // No input: 994 and nothing recorded; a format the input refuses: 996, recording goes on.
    {
        PlayerAufbau p;
        p.journal->bKannAufnehmen = false;
        CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_START, p.Auftrag());
        EXPECT_EQ(p.meldungen, QStringList { Text(994) });
        EXPECT_FALSE(p.journal->Eintraege().contains("aufnehmen"));
    }
    {
        PlayerAufbau p;
        p.journal->bFormatFehler = true;
        PLAYSOUND_AUFTRAG a = p.Auftrag();
        a.nSampleRate = 22050;
        a.nKanaele = 1;
        a.nBits = 8;
        CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_START, a);
        // The device's own error text is filled into string 996, so the user learns why the format
        // was refused.
        EXPECT_EQ(p.meldungen,
            QStringList { QStringLiteral("%1:0:").arg(kMeldung)
                + StringTable::format(996, { QStringLiteral("not supported") }) });
        EXPECT_TRUE(p.journal->Eintraege().contains("format 22050/1/8"));
        EXPECT_TRUE(p.journal->Eintraege().contains("aufnehmen"));
    }
    // Nothing recorded: 999, then code 2 with ok 0.
    {
        PlayerAufbau p;
        p.journal->aufnahmeBytes.clear();
        PLAYSOUND_AUFTRAG a = p.Auftrag();
        CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_START, a);
        a.datei = QStringLiteral("/tmp/leer.wav");
        // Sent while the recording is still running, without a stop before it.
        CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_SAVE, a);
        // The order counts: the reason comes first, then the result with ok 0, and the file is not
        // created.
        EXPECT_EQ(
            p.meldungen, (QStringList { Text(999), QStringLiteral("%1:2:/tmp/leer.wav/0").arg(kMeldung) }));
        EXPECT_FALSE(QFile::exists(*a.datei));
    }
}

TEST(PlaySoundWnd, AFailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString strZiel = dir.filePath(QStringLiteral("alt.wav"));
    {
        QFile alt(strZiel);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("der alte Ton");
    }
    PlayerAufbau p;
    // With the 44 byte header the new file would have 4140 bytes, far above the limit of 100 set
    // below, so writing it cannot succeed.
    p.journal->aufnahmeBytes = QByteArray(4096, '\x11');
    PLAYSOUND_AUFTRAG a = p.Auftrag();
    CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_START, a);
    a.datei = strZiel;
    {
        // A folder without write bit stops anyone but root; root is stopped by a file-size
        // limit below the new file's size, as on a full disk.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        DateiGroessenGrenze grenze(100);
        ASSERT_TRUE(grenze.IsOk());
        CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_SAVE, a);
    }
    // Write permission must come back before the test ends, or the temporary folder could not be
    // emptied and removed.
    QFile::setPermissions(
        dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(p.meldungen.size(), 2);
    // The reason after the prefix depends on which obstacle struck, the folder's permissions or
    // the size limit, so just the fixed part is compared.
    EXPECT_TRUE(p.meldungen[0].startsWith(QStringLiteral("%1:0:Fehler beim Speichern: ").arg(kMeldung)))
        << p.meldungen[0].toStdString();
    // Allows for a two-character placeholder in the loaded text: with an empty reason the report
    // would be exactly that much shorter, so being longer proves a reason was filled in.
    EXPECT_GT(p.meldungen[0].size(), Text(998).size() - 2);
    EXPECT_EQ(p.meldungen[1], QStringLiteral("%1:2:%2/0").arg(kMeldung).arg(strZiel));
    QFile alt(strZiel);
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_EQ(alt.readAll(), QByteArray("der alte Ton"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "alt.wav" });
}

TEST(PlaySoundWnd, RecordingPlaysInALoopUntilStopped)
{
    PlayerAufbau p;
    PLAYSOUND_AUFTRAG a = p.Auftrag();
    CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_START, a);
    CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_STOP, a);
    // Drops the entries of the recording itself, so the comparison below starts with the playback.
    p.journal->eintraege.clear();
    CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_PLAY, a);
    p.Ende();
    p.Ende();
    CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_PLAYSTOP, a);
    // An end that arrives after the stop must not start the loop again. The two ends before it
    // gave the second and third round.
    p.Ende();
    EXPECT_EQ(p.journal->Eintraege(),
        (QStringList { "anfang", "abspielen", "anfang", "abspielen", "anfang", "abspielen", "stop" }));
    EXPECT_FALSE(p.wnd.IsPlaying());
}

TEST(PlaySoundWnd, PositionText)
{
    struct Fall
    {
        int nMs;
        const char* text;
        int nMilli;
    };
    // 3723456 ms is 1 hour, 2 minutes, 3 seconds and 456 ms. 59999 shows that the seconds are cut
    // off, not rounded up to a minute, and 360000000 that hours run past 99 without wrapping into
    // days.
    const Fall faelle[] = { { 3723456, "01:02:03", 456 }, { 0, "00:00:00", 0 }, { 59999, "00:00:59", 999 },
        { 360000000, "100:00:00", 0 } };
    for (const Fall& f : faelle) {
        const PLAYSOUND_MELDUNG m = PLAYSOUND_MELDUNG::Position(f.nMs);
        EXPECT_EQ(m.strPosition, QString::fromLatin1(f.text)) << f.nMs;
        EXPECT_EQ(m.nMillisekunden, f.nMilli) << f.nMs;
        EXPECT_EQ(m.nPosition, f.nMs);
    }
}

TEST(PlaySoundWnd, PositionsOnlyWithStyle512AndATarget)
{
    struct Fall
    {
        quint32 nStil;
        bool bZiel;
        bool bMeldet;
    };
    const Fall faelle[]
        = { { MCIWNDF_NOTIFYPOS, true, true }, { 0, true, false }, { MCIWNDF_NOTIFYPOS, false, false } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "style " << f.nStil << " target " << f.bZiel);
        PlayerAufbau p;
        // The fake device stays at this one position for the whole test, so a second report could
        // only be a repeat.
        p.journal->nPosition = 3723456;
        PLAYSOUND_AUFTRAG a = p.Auftrag(f.bZiel);
        a.nStil = f.nStil;
        a.nTimerMs = 5;
        CPlaySoundThread::OnThreadMsg(p.wnd, SOUND_RECORD_START, a);
        if (f.bMeldet) {
            QTRY_COMPARE_WITH_TIMEOUT(p.meldungen.size(), 1, 5000);
            EXPECT_EQ(p.meldungen[0], QStringLiteral("%1:1:01:02:03").arg(kMeldung));
        } else {
            // Time for about a dozen ticks of the 5 ms timer, so a report sent by mistake would
            // have arrived by now.
            QTest::qWait(60);
        }
        // One report per position: the same position is not reported again.
        QTest::qWait(30);
        EXPECT_EQ(p.meldungen.size(), f.bMeldet ? 1 : 0);
    }
}

} // namespace
