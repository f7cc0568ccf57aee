// The audio-file test "Test der ausgewählten Audiodateien": the list as it opens, the play
// time's validation, the round through the list on a fake clock with a fake sound device (a
// file that does not open shows its path in red at the next tick), the hint for WAV files
// (headers written byte by byte, an MP3 made by ffmpeg) and the end of the sound thread when
// the dialog closes.

#include "presentation/DlgMusikTest.h"

#include "core/diag/Rueckmeldung.h"
#include "presentation/media/PlaySoundThread.h"
#include "tests/presentation/FakeDiaUhr.h"
#include "tests/presentation/media/FakeSoundGeraet.h"
#include "tests/presentation/media/TonProbe.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QtEndian>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// A WAV file's first bytes: RIFF header, a 16-byte "fmt " chunk, an empty "data" chunk.
QByteArray WavKopf(quint16 nTag, quint16 nKanaele, quint32 nRate, quint16 nBits)
{
    QByteArray b;
    const auto u16 = [&b](quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    };
    const auto u32 = [&b](quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    b.append("RIFF");
    u32(36);
    b.append("WAVEfmt ");
    u32(16);
    u16(nTag);
    u16(nKanaele);
    u32(nRate);
    u32(nRate * nKanaele * nBits / 8);
    u16(static_cast<quint16>(nKanaele * nBits / 8));
    u16(nBits);
    b.append("data");
    u32(0);
    return b;
}

class DlgMusikTestTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
    }

    CDlgMusikTest::Anschluss Anschluss()
    {
        CDlgMusikTest::Anschluss a;
        a.soundThread = [this] {
            CPlaySoundThread::Einstellungen e;
            e.fabrik = FakeSoundGeraet::Fabrik(m_journal);
            CPlaySoundThread* p = CPlaySoundThread::Starten(e);
            m_thread = p;
            ++m_nThreads;
            return p;
        };
        a.timerFabrik = m_uhr.Fabrik();
        return a;
    }

    /// The files opened so far, in order.
    QStringList Geoeffnet() const { return m_journal->Mit(u"oeffnen "_s); }

    RecordingFeedback m_feedback;
    TempTree m_tmp;
    std::shared_ptr<FakeSoundJournal> m_journal = std::make_shared<FakeSoundJournal>();
    FakeDiaUhr m_uhr;
    QPointer<CPlaySoundThread> m_thread;
    int m_nThreads = 0;
};

TEST_F(DlgMusikTestTest, OpensWithTheFilesSortedWithoutCaseAndTheFirstSelected)
{
    QStringList dateien { u"/m/b.mp3"_s, u"/m/C.wav"_s, u"/m/a.WAV"_s, u"/M/z/ein sehr langer Name.mp3"_s };
    CDlgMusikTest dlg(dateien, Anschluss());
    EXPECT_TRUE(dateien.isEmpty());
    QStringList liste;
    for (int i = 0; i < dlg.Liste()->count(); ++i)
        liste.append(dlg.Liste()->item(i)->text());
    EXPECT_EQ(liste,
        (QStringList { u"/m/a.WAV"_s, u"/m/b.mp3"_s, u"/m/C.wav"_s, u"/M/z/ein sehr langer Name.mp3"_s }));
    EXPECT_EQ(dlg.Liste()->currentRow(), 0);
    EXPECT_TRUE(dlg.Liste()->item(0)->isSelected());
    EXPECT_EQ(dlg.HorizontalExtent(), QFontMetrics(dlg.font()).horizontalAdvance(liste[3]) + 10);
    EXPECT_EQ(dlg.windowTitle(), u"Test der ausgewählten Audiodateien"_s);
    EXPECT_TRUE(dlg.StartKnopf()->isEnabled());
    EXPECT_FALSE(dlg.StoppKnopf()->isEnabled());
    EXPECT_EQ(dlg.SekundenFeld()->text(), u"5"_s);
    EXPECT_TRUE(dlg.FehlerFeld()->text().isEmpty());
    // Enter does not close the test.
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(m_nThreads, 0);
}

TEST_F(DlgMusikTestTest, ThePlayTimeMustLieBetweenTwoAndNinetyNine)
{
    const struct
    {
        const char* wert;
        bool bGilt;
    } faelle[]
        = { { "1", false }, { "100", false }, { "", false }, { "x", false }, { "2", true }, { "99", true } };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wert);
        m_feedback.shown.clear();
        QStringList dateien { u"/m/a.wav"_s };
        CDlgMusikTest dlg(dateien, Anschluss());
        // QLineEdit's own length limit keeps "100" from being typed; set it as pasted text would.
        dlg.SekundenFeld()->setMaxLength(3);
        dlg.SekundenFeld()->setText(QString::fromLatin1(f.wert));
        dlg.StartKnopf()->click();
        EXPECT_EQ(dlg.IsRunning(), f.bGilt);
        EXPECT_EQ(dlg.StartKnopf()->isEnabled(), !f.bGilt);
        if (f.bGilt) {
            EXPECT_TRUE(m_feedback.shown.isEmpty());
        } else {
            ASSERT_EQ(m_feedback.shown.size(), 1);
            EXPECT_EQ(
                m_feedback.shown[0].second, u"Bitte geben Sie eine ganze Zahl zwischen 2 und 99 ein."_s);
            EXPECT_FALSE(dlg.HatThread());
        }
    }
}

TEST_F(DlgMusikTestTest, EachFilePlaysInTurnRoundAndRoundAndADamagedOneShowsInRed)
{
    QStringList dateien { u"/m/c.mp3"_s, u"/m/a.wav"_s, u"/m/b.wav"_s };
    m_journal->unoeffenbar = { u"/m/b.wav"_s };
    CDlgMusikTest dlg(dateien, Anschluss());
    dlg.show();
    dlg.SekundenFeld()->setText(u"2"_s);
    dlg.StartKnopf()->click();
    ASSERT_TRUE(dlg.IsRunning());
    EXPECT_FALSE(dlg.StartKnopf()->isEnabled());
    EXPECT_TRUE(dlg.StoppKnopf()->isEnabled());
    QTRY_COMPARE(Geoeffnet(), QStringList { u"/m/a.wav"_s });

    const struct
    {
        qint64 nMs;
        QStringList geoeffnet;
        QString fehler;
        int nZeile;
    } schritte[] = {
        { 1999, { u"/m/a.wav"_s }, QString(), 0 },
        { 2000, { u"/m/a.wav"_s, u"/m/b.wav"_s }, QString(), 1 },
        // b did not open: its path shows at the next tick, and c plays.
        { 4000, { u"/m/a.wav"_s, u"/m/b.wav"_s, u"/m/c.mp3"_s }, u"/m/b.wav"_s, 2 },
        { 6000, { u"/m/a.wav"_s, u"/m/b.wav"_s, u"/m/c.mp3"_s, u"/m/a.wav"_s }, u"/m/b.wav"_s, 0 },
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.nMs);
        m_uhr.Bis(s.nMs);
        QTRY_COMPARE(Geoeffnet(), s.geoeffnet);
        EXPECT_EQ(dlg.FehlerFeld()->text(), s.fehler);
        EXPECT_EQ(dlg.Liste()->currentRow(), s.nZeile);
        EXPECT_EQ(dlg.AktuelleDatei(), s.geoeffnet.last());
    }
    // The error text is red.
    QCoreApplication::processEvents();
    const QImage bild = dlg.FehlerFeld()->grab().toImage();
    int nRot = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb p = bild.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80)
                ++nRot;
        }
    EXPECT_GT(nRot, 20);
    EXPECT_TRUE(SaveScreenshot(dlg, u"MusikTest"_s));

    // "Stopp" ends the round: no more files, "Start" again.
    dlg.StoppKnopf()->click();
    EXPECT_FALSE(dlg.IsRunning());
    EXPECT_TRUE(dlg.StartKnopf()->isEnabled());
    EXPECT_FALSE(dlg.StoppKnopf()->isEnabled());
    QTRY_COMPARE(m_journal->Eintraege().last(), u"schliessen"_s);
    m_uhr.Bis(20000);
    EXPECT_EQ(Geoeffnet().size(), 4);
    // "Start" again clears the error and goes on with the selected file on the same thread.
    dlg.StartKnopf()->click();
    EXPECT_TRUE(dlg.FehlerFeld()->text().isEmpty());
    QTRY_COMPARE(Geoeffnet().size(), 5);
    EXPECT_EQ(m_nThreads, 1);
}

TEST_F(DlgMusikTestTest, AOneFileListReplaysThatFileAtEveryTick)
{
    QStringList dateien { u"/m/einzig.mp3"_s };
    CDlgMusikTest dlg(dateien, Anschluss());
    dlg.SekundenFeld()->setText(u"3"_s);
    dlg.StartKnopf()->click();
    for (int n = 1; n <= 3; ++n) {
        QTRY_COMPARE(Geoeffnet().size(), n);
        m_uhr.Bis(n * 3000);
    }
    QTRY_COMPARE(Geoeffnet(), QStringList(4, u"/m/einzig.mp3"_s));
    EXPECT_EQ(dlg.Liste()->currentRow(), 0);
}

TEST_F(DlgMusikTestTest, StartWithoutASelectedLineCanBePressedAgain)
{
    QStringList dateien { u"/m/a.wav"_s, u"/m/b.wav"_s };
    CDlgMusikTest dlg(dateien, Anschluss());
    dlg.Liste()->clearSelection();
    dlg.Liste()->setCurrentRow(-1);
    dlg.StartKnopf()->click();
    EXPECT_TRUE(dlg.StartKnopf()->isEnabled());
    EXPECT_FALSE(dlg.StoppKnopf()->isEnabled());
    EXPECT_FALSE(dlg.IsRunning());
    // Once a line is selected it plays.
    dlg.Liste()->setCurrentRow(1);
    dlg.StartKnopf()->click();
    EXPECT_TRUE(dlg.IsRunning());
    QTRY_COMPARE(Geoeffnet(), QStringList { u"/m/b.wav"_s });
}

TEST_F(DlgMusikTestTest, TheHintShowsTheFormatOfAWavFileOnly)
{
    QString strMp3 = m_tmp.file(u"ton.mp3"_s);
    ASSERT_TRUE(tonprobe::Ffmpeg({ u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:duration=0.2"_s,
        u"-ar"_s, u"44100"_s, strMp3 }));
    const struct
    {
        QString datei;
        QByteArray inhalt;
        QString hinweis;
    } faelle[] = {
        { u"cd.wav"_s, WavKopf(1, 2, 44100, 16),
            u"Audioformat=PCM, Sample size=16 bit, Channels=2 (stereo), Sample rate=44 kHz"_s },
        { u"SPRACHE.WAV"_s, WavKopf(1, 1, 22050, 8),
            u"Audioformat=PCM, Sample size=8 bit, Channels=1 (mono), Sample rate=22 kHz"_s },
        { u"adpcm.wav"_s, WavKopf(2, 2, 8000, 4),
            u"Audioformat=ADPCM, Sample size=4 bit, Channels=2 (stereo), Sample rate=8 kHz"_s },
        { u"float.wav"_s, WavKopf(3, 6, 48000, 32),
            u"Audioformat=, Sample size=32 bit, Channels=6 (stereo), Sample rate=48 kHz"_s },
        { u"kaputt.wav"_s, "RIFF", QString() },
        { u"wav_als.mp3"_s, WavKopf(1, 2, 44100, 16), QString() },
        { u"ton.mp3"_s, QByteArray(), QString() },
    };
    QStringList dateien;
    for (const auto& f : faelle)
        dateien.append(
            f.inhalt.isEmpty() && f.datei == u"ton.mp3"_s ? strMp3 : m_tmp.write(f.datei, f.inhalt));
    CDlgMusikTest dlg(dateien, Anschluss());
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei.toStdString());
        const QList<QListWidgetItem*> treffer = dlg.Liste()->findItems(f.datei, Qt::MatchEndsWith);
        ASSERT_EQ(treffer.size(), 1);
        dlg.Liste()->setCurrentItem(treffer[0]);
        EXPECT_EQ(dlg.HinweisFeld()->text(), f.hinweis);
    }
    // The hint at opening is the first line's: "adpcm.wav" sorts first.
    QStringList wieder { m_tmp.file(u"cd.wav"_s), m_tmp.file(u"adpcm.wav"_s) };
    CDlgMusikTest zwei(wieder, Anschluss());
    EXPECT_EQ(zwei.HinweisFeld()->text(), faelle[2].hinweis);
}

TEST_F(DlgMusikTestTest, ClosingWhilePlayingEndsTheSoundThread)
{
    QStringList dateien { u"/m/a.wav"_s, u"/m/b.wav"_s };
    auto pDlg = std::make_unique<CDlgMusikTest>(dateien, Anschluss());
    pDlg->show();
    pDlg->StartKnopf()->click();
    QTRY_COMPARE(Geoeffnet().size(), 1);
    ASSERT_FALSE(m_thread.isNull());
    QElapsedTimer uhr;
    uhr.start();
    pDlg->reject();
    EXPECT_LT(uhr.elapsed(), 5000);
    EXPECT_FALSE(pDlg->HatThread());
    EXPECT_FALSE(pDlg->IsRunning());
    // The finished thread deletes itself; no tick reaches a thread any more.
    QTRY_VERIFY(m_thread.isNull());
    m_uhr.Bis(10000);
    EXPECT_EQ(Geoeffnet().size(), 1);
    pDlg.reset();
}

// The real sound device on the tests' null sink (a run of its own, PulseNullSink.sh): a WAV and
// an MP3 file play without an error, a damaged file shows in red at the next tick.
class SoundPulseMusikTest : public DlgMusikTestTest
{
};

TEST_F(SoundPulseMusikTest, RealFilesPlayAndADamagedOneIsNamed)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        << "run through CTest: it starts the sound server";
    const QString strWav = m_tmp.file(u"a_ton.wav"_s);
    const QString strMp3 = m_tmp.file(u"b_ton.mp3"_s);
    for (const QString& strPfad : { strWav, strMp3 })
        ASSERT_TRUE(tonprobe::Ffmpeg({ u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=1000:duration=3"_s,
            u"-ac"_s, u"2"_s, u"-ar"_s, u"44100"_s, strPfad }));
    const QString strKaputt
        = m_tmp.write(u"c_kaputt.wav"_s, QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24));
    QStringList dateien { strKaputt, strMp3, strWav };
    CDlgMusikTest::Anschluss a;
    a.timerFabrik = m_uhr.Fabrik();
    CDlgMusikTest dlg(dateien, a);
    EXPECT_EQ(dlg.HinweisFeld()->text(),
        u"Audioformat=PCM, Sample size=16 bit, Channels=2 (stereo), Sample rate=44 kHz"_s);
    dlg.SekundenFeld()->setText(u"2"_s);
    dlg.StartKnopf()->click();
    ASSERT_TRUE(dlg.IsRunning());
    // The error of tick n: the file played before it (a, b, then the damaged c).
    const QString erwartet[] = { QString(), QString(), QString(), strKaputt };
    for (int n = 1; n <= 3; ++n) {
        // The sound thread opens the file well within the wait; the tick then reads its word.
        QTest::qWait(700);
        m_uhr.Bis(n * 2000);
        EXPECT_EQ(dlg.FehlerFeld()->text(), erwartet[n]) << n;
    }
    EXPECT_EQ(dlg.AktuelleDatei(), strWav);
    QElapsedTimer uhr;
    uhr.start();
    dlg.reject();
    EXPECT_LT(uhr.elapsed(), 5000);
    EXPECT_FALSE(dlg.HatThread());
}

} // namespace
