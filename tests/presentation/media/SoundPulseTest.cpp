// The real sound device on a PulseAudio null sink that CTest starts for this program
// (PulseNullSink.sh, PULSE_SERVER): a WAV and an MP3 file play to their end, and a recording of
// the sink's monitor while a 1 kHz tone plays is saved as a WAV file that holds the tone.

#include "platform/files/WaveFile.h"
#include "presentation/DlgFilmanzeige.h"
#include "presentation/media/FilmTon.h"
#include "presentation/media/PlaySoundThread.h"
#include "presentation/media/PlaySoundWnd.h"
#include "presentation/media/SoundGeraetQt.h"
#include "tests/presentation/media/TonProbe.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtMultimedia/QAudioSink>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QSlider>
#include <cmath>

#include <gtest/gtest.h>

namespace {

using tonprobe::Ffmpeg;

/// A stereo 1 kHz tone of `dSekunden` at 44100 Hz into `strPfad` (the extension picks WAV or MP3).
bool Ton(const QString& strPfad, double dSekunden)
{
    return Ffmpeg({ "-f", "lavfi", "-i",
        QStringLiteral("sine=frequency=1000:sample_rate=44100:duration=%1").arg(dSekunden), "-ac", "2",
        strPfad });
}

struct Spieler
{
    CPlaySoundWnd wnd { [] { return std::make_unique<SoundGeraetQt>(); } };
    CSoundZiel ziel;
    QList<int> positionen;
    QList<PLAYSOUND_MELDUNG> gespeichert;
    QStringList texte;

    Spieler()
    {
        QObject::connect(&wnd, &CPlaySoundWnd::meldet, &ziel,
            [this](quint32, const QPointer<CSoundZiel>&, int nCode, const PLAYSOUND_MELDUNG& m) {
                if (nCode == MELDUNG_POSITION)
                    positionen.append(m.nPosition);
                else if (nCode == MELDUNG_GESPEICHERT)
                    gespeichert.append(m);
                else
                    texte.append(m.strText);
            });
    }
    PLAYSOUND_AUFTRAG Auftrag()
    {
        PLAYSOUND_AUFTRAG a;
        a.nMeldung = 0x401;
        a.pZiel = &ziel;
        a.nStil = MCIWNDF_NOTIFYPOS;
        a.nTimerMs = 50;
        return a;
    }
};

TEST(SoundPulse, ServerOfTheTestIsSet)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        << "run through CTest: it starts the sound server";
}

TEST(SoundPulse, WavAndMp3PlayToTheEnd)
{
    QTemporaryDir dir;
    for (const char* name : { "ton.wav", "ton.mp3" }) {
        SCOPED_TRACE(name);
        const QString strPfad = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(Ton(strPfad, 0.6));
        Spieler s;
        PLAYSOUND_AUFTRAG a = s.Auftrag();
        a.datei = strPfad;
        a.pFehler = std::make_shared<std::atomic<int>>(-1);
        CPlaySoundThread::OnThreadMsg(s.wnd, SOUND_PLAY, a);
        EXPECT_EQ(a.pFehler->load(), 0);
        ASSERT_TRUE(s.wnd.IsPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!s.wnd.IsPlaying(), 10000);
        // Everything was handed to the sink: the positions went up to the file's length.
        ASSERT_FALSE(s.positionen.isEmpty());
        EXPECT_GE(s.positionen.last(), 550);
        EXPECT_TRUE(s.texte.isEmpty()) << s.texte.join('\n').toStdString();
    }
}

TEST(SoundPulse, AFileLoopsUntilStopped)
{
    QTemporaryDir dir;
    const QString strPfad = dir.filePath(QStringLiteral("kurz.mp3"));
    ASSERT_TRUE(Ton(strPfad, 0.4));
    Spieler s;
    PLAYSOUND_AUFTRAG a = s.Auftrag();
    a.datei = strPfad;
    CPlaySoundThread::OnThreadMsg(s.wnd, SOUND_RECORD_PLAY, a);
    // The position falls back to the start when the file begins again.
    auto neustarts = [&s] {
        int n = 0;
        for (int i = 1; i < s.positionen.size(); ++i)
            n += s.positionen[i] < s.positionen[i - 1];
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(neustarts() >= 2, 15000);
    CPlaySoundThread::OnThreadMsg(s.wnd, SOUND_RECORD_PLAYSTOP, a);
    const int nNachStopp = neustarts();
    QTest::qWait(1500);
    EXPECT_EQ(neustarts(), nNachStopp);
    EXPECT_TRUE(s.texte.isEmpty()) << s.texte.join('\n').toStdString();
}

// Power of the frequency `dHz` in the first channel.
double Goertzel(const QByteArray& pcm, int nKanaele, int nRate, double dHz)
{
    return tonprobe::Goertzel(
        reinterpret_cast<const qint16*>(pcm.constData()), pcm.size() / 2, nKanaele, 0, nRate, dHz);
}

TEST(SoundPulse, RecordingOfTheMonitorHoldsTheTone)
{
    QTemporaryDir dir;
    const QString strTon = dir.filePath(QStringLiteral("ton.wav"));
    ASSERT_TRUE(Ton(strTon, 5.0));
    Spieler spieler;
    PLAYSOUND_AUFTRAG p = spieler.Auftrag();
    p.datei = strTon;
    CPlaySoundThread::OnThreadMsg(spieler.wnd, SOUND_PLAY, p);
    ASSERT_TRUE(spieler.wnd.IsPlaying());
    QTest::qWait(300);

    Spieler rekorder;
    PLAYSOUND_AUFTRAG a = rekorder.Auftrag();
    CPlaySoundThread::OnThreadMsg(rekorder.wnd, SOUND_RECORD_START, a);
    // The server's virtual source over the sink's monitor starts late: long enough that the
    // recording holds a good part of the tone.
    QTest::qWait(2500);
    CPlaySoundThread::OnThreadMsg(rekorder.wnd, SOUND_RECORD_STOP, a);
    a.datei = dir.filePath(QStringLiteral("aufnahme.wav"));
    CPlaySoundThread::OnThreadMsg(rekorder.wnd, SOUND_RECORD_SAVE, a);
    CPlaySoundThread::OnThreadMsg(spieler.wnd, SOUND_STOP, p);

    ASSERT_EQ(rekorder.gespeichert.size(), 1);
    EXPECT_EQ(rekorder.gespeichert[0].nOk, 1);
    EXPECT_TRUE(rekorder.texte.isEmpty()) << rekorder.texte.join('\n').toStdString();
    QFile datei(*a.datei);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray bytes = datei.readAll();
    WaveFile::Inhalt inhalt;
    QString strFehler;
    ASSERT_TRUE(WaveFile::lesen(bytes, inhalt, &strFehler)) << strFehler.toStdString();
    EXPECT_EQ(inhalt.format.nSampleRate, 44100);
    EXPECT_EQ(inhalt.format.nKanaele, 2);
    EXPECT_EQ(inhalt.format.nBits, 16);
    EXPECT_GT(inhalt.nDatenBytes, 44100 * 4 / 2) << "at least half a second";
    const QByteArray pcm = bytes.mid(inhalt.nDatenStart, inhalt.nDatenBytes);
    const double d1000 = Goertzel(pcm, 2, 44100, 1000);
    const double d500 = Goertzel(pcm, 2, 44100, 500);
    const double d2000 = Goertzel(pcm, 2, 44100, 2000);
    // The tone is there (ffmpeg's sine has an amplitude of 1/8, about 4096: a tenth of a second
    // of it alone gives (4096 x 4410 / 2)^2, some 8e13), and 20 dB (a hundredfold power) above
    // its neighbours.
    EXPECT_GT(d1000, 8e13);
    EXPECT_GE(d1000, 100 * d500) << d1000 << " " << d500;
    EXPECT_GE(d1000, 100 * d2000) << d1000 << " " << d2000;
}

// A Motion JPEG film with PCM sound: its sound plays on the sink, the processed time grows; in the
// film player the sound plays at normal speed only and is gone at another speed.
TEST(SoundPulse, FilmSoundPlaysAtNormalSpeedOnly)
{
    QTemporaryDir dir;
    const QString film = dir.filePath(QStringLiteral("film.avi"));
    ASSERT_TRUE(Ffmpeg({ "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=3", "-f", "lavfi", "-i",
        "sine=frequency=1000:sample_rate=44100:duration=3", "-c:v", "mjpeg", "-c:a", "pcm_s16le", film }));
    {
        CFilmTon ton;
        ASSERT_TRUE(ton.Starten(film, 0, 0.5));
        ASSERT_NE(ton.Sink(), nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(ton.Sink()->state(), QAudio::ActiveState, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(ton.Sink()->processedUSecs() > 0, 5000);
        const qint64 nVorher = ton.Sink()->processedUSecs();
        QTRY_VERIFY_WITH_TIMEOUT(ton.Sink()->processedUSecs() > nVorher + 200000, 5000);
        ton.Anhalten();
        EXPECT_EQ(ton.Sink(), nullptr);
    }
    CDlgFilmanzeige fenster;
    ASSERT_TRUE(fenster.CreateModeless(nullptr));
    fenster.OeffnenUndAbspielen(film);
    ASSERT_TRUE(fenster.IstAmSpielen());
    ASSERT_NE(fenster.Ton().Sink(), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(fenster.Ton().Sink()->state(), QAudio::ActiveState, 5000);
    QSlider* pGeschw = fenster.GetWindow()->findChild<QSlider*>(QStringLiteral("ctl_2619"));
    ASSERT_NE(pGeschw, nullptr);
    pGeschw->setSliderPosition(80);
    QApplication::processEvents();
    EXPECT_EQ(fenster.Ton().Sink(), nullptr) << "silent at another speed";
    pGeschw->setSliderPosition(50);
    QApplication::processEvents();
    EXPECT_NE(fenster.Ton().Sink(), nullptr);
    fenster.OnCmdMsg(32890);
    EXPECT_EQ(fenster.Ton().Sink(), nullptr);
}

} // namespace
