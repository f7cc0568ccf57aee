// The picture-audio window "Bildaudio" and its recording options, offscreen, on a sound thread
// whose device is a fake (it records a few bytes when stopped) and a fake clock for the automatic
// stop: which controls the database and the chosen file allow, the automatic stop and the pause
// that cancels it, the same picture handed in again, attaching, replacing and deleting a
// picture's sound with the old one kept until the new one is in place, an MP3 recording converted
// from its temporary WAV file. Once more on the PulseAudio null sink (SoundPulse.*): a recording
// of a 1 kHz tone saved as WAV and then as MP3 beside the picture.

#include "presentation/DlgBildaudio.h"

#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "platform/files/WaveFile.h"
#include "presentation/DlgAudioRecordOption.h"
#include "presentation/PresentationIds.h"
#include "presentation/media/KonvertMP3.h"
#include "presentation/media/PlaySoundThread.h"
#include "presentation/media/PlaySoundWnd.h"
#include "presentation/media/SoundGeraetQt.h"
#include "tests/presentation/FakeDiaUhr.h"
#include "tests/presentation/media/FakeSoundGeraet.h"
#include "tests/presentation/media/TonProbe.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/dialogs/ControlName.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <cmath>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An unreadable file and an empty one both give an empty array, so comparing with non-empty
// expected bytes also proves that the file exists.
QByteArray dateiInhalt(const QString& strPfad)
{
    QFile f(strPfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates a file already there, but does not create folders: the parent must exist. A short
// write counts as failure, because the number of bytes written is compared with the size asked
// for.
bool schreibe(const QString& strPfad, const QByteArray& bytes)
{
    QFile f(strPfad);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

/// The "$$$" files the window left in the temporary folder.
QStringList tempDateien()
{
    // The list comes back sorted by name, so two snapshots can be compared directly with ==.
    return QDir::temp().entryList({ u"$$$*"_s }, QDir::Files | QDir::Hidden);
}

// Common ground for the tests on the fake device and on the real one: a picture a.jpg in its own
// temporary folder, a recorder in place of the message boxes and the callbacks the window is
// opened with. The window itself is opened by each test, after it has put its files in place.
class BildaudioBasis : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // Message boxes land in m_feedback.shown and are answered with m_feedback.answer, so no
        // test blocks on a box and the number of boxes can be checked.
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
        m_strOrdner = m_tmp.mkdir(u"Bilder"_s);
        m_strBild = m_strOrdner + u"/a.jpg"_s;
        ASSERT_TRUE(schreibe(m_strBild, "jpeg"));
        m_pBild = std::make_unique<CBild>();
        m_pBild->SetText(m_strBild, CBild::TEXT_DATEINAME);
        m_pBild->SetExtention(u"jpg"_s);
        // audio() builds the expected sound paths from the same folder and base name, so the
        // record has to resolve to exactly this path before a test can rely on them.
        ASSERT_EQ(m_pBild->GetBildPath(), m_strBild);
        // Earlier runs or other programs may have left "$$$" files. The tests therefore compare
        // with this snapshot and do not expect an empty folder.
        m_vorherTemp = tempDateien();
    }
    void TearDown() override
    {
        // The window goes first: it was handed the pictures as raw pointers and its callbacks
        // capture this fixture.
        m_pFenster.reset();
        m_pBild.reset();
        m_pAnderes.reset();
        // The runner and the encoder override are static and would carry over into the next test;
        // a runner may also hold references to locals of the test that has just ended.
        FileDialogs::SetRunner({});
        CKonvertMP3::SetLameVorhandenTest(std::nullopt);
        CoreServicesFixture::TearDown();
    }

    // m_db is read at each call and not copied here, so a test can change the database's rights
    // while the window is open. The redraw callback only logs which picture it was called for.
    CDlgBildaudio::Anschluss anschluss()
    {
        CDlgBildaudio::Anschluss a;
        a.datenbank = [this] { return m_db; };
        a.zelleNeuZeichnen = [this](const CBild* p) { m_neuGezeichnet.append(p); };
        a.timerFabrik = m_uhr.Fabrik();
        return a;
    }
    // The connection is moved into the window, so a test must adapt it before this call. The
    // picture is handed over only after the window has been created.
    void oeffnen(CDlgBildaudio::Anschluss a)
    {
        m_pFenster = std::make_unique<CDlgBildaudio>(std::move(a));
        ASSERT_TRUE(m_pFenster->CreateModeless(nullptr));
        m_pFenster->SetBild(m_pBild.get());
    }
    // The search goes by object name and by type T, so a control of another class counts as
    // missing too. The expectation names the id, which the control name alone would not show in
    // the log.
    template<class T = QWidget> T* ctl(int nID)
    {
        T* p = m_pFenster->content()->findChild<T*>(ctlName(nID));
        EXPECT_NE(p, nullptr) << nID;
        return p;
    }
    bool an(int nID) { return ctl(nID)->isEnabled(); }
    // Qt ignores click() on a disabled button, so a click that was not allowed shows up only
    // through its missing effect.
    void klick(int nID) { ctl<QAbstractButton>(nID)->click(); }
    // The button serves both directions and reads "Reduzieren" once the window is expanded, hence
    // the check before clicking.
    void erweitern()
    {
        if (!m_pFenster->IstErweitert())
            klick(Res::IDC_BA_ERWEITERN);
        ASSERT_TRUE(m_pFenster->IstErweitert());
    }
    // The path beside the picture with its base name: audio("wav") gives .../Bilder/a.wav for
    // a.jpg.
    QString audio(const char* endung) const { return m_strOrdner + u"/a."_s + QLatin1String(endung); }

    TempTree m_tmp;
    RecordingFeedback m_feedback;
    FakeDiaUhr m_uhr;
    CDlgBildaudio::Datenbank m_db { .bDokument = true };
    QList<const CBild*> m_neuGezeichnet;
    QString m_strOrdner;
    QString m_strBild;
    std::unique_ptr<CBild> m_pBild;
    // A second picture for the change of picture. It is a member so that it outlives the window in
    // TearDown even when a test stops early.
    std::unique_ptr<CBild> m_pAnderes;
    std::unique_ptr<CDlgBildaudio> m_pFenster;
    QStringList m_vorherTemp;
};

// Opens the window on a sound thread with the fake device. The journal is the link between the two
// sides: the test sets in it what the device can do and reads from it what the device was told.
class DlgBildaudioTest : public BildaudioBasis
{
protected:
    CDlgBildaudio::Anschluss anschlussFake()
    {
        CDlgBildaudio::Anschluss a = anschluss();
        // The lambda keeps its own shared_ptr to the journal, so the device's journal does not
        // depend on the lifetime of the fixture's member.
        a.soundThread = [j = m_journal] {
            CPlaySoundThread::Einstellungen e;
            e.fabrik = FakeSoundGeraet::Fabrik(j);
            return CPlaySoundThread::Starten(e);
        };
        return a;
    }
    /// A recording of the fake device: started, stopped, its bytes there to save.
    void aufnehmen()
    {
        klick(Res::IDC_BA_AUFNAHME_START);
        // The window reports the recording right after the click, while the device is started on
        // the sound thread. Hence a plain check here, but a wait for the device's journal entry
        // before stopping.
        ASSERT_TRUE(m_pFenster->IstAufnahme());
        QTRY_VERIFY(m_journal->Eintraege().contains(u"aufnehmen"_s));
        klick(Res::IDC_BA_AUFNAHME_STOPP);
        ASSERT_FALSE(m_pFenster->IstAufnahme());
    }

    std::shared_ptr<FakeSoundJournal> m_journal = std::make_shared<FakeSoundJournal>();
};

// All cases run through one open window, so they also show that the rights are asked for again at
// each choice of a file and not just once on opening.
TEST_F(DlgBildaudioTest, WhatTheDatabaseAndTheChosenFileAllow)
{
    ASSERT_TRUE(schreibe(audio("wav"), "eigen"));
    const QString strFremd = m_tmp.write(u"Andere/fremd.mp3"_s, "fremd");
    struct Fall
    {
        const char* name;
        CDlgBildaudio::Datenbank db;
        bool bEigene; ///< the picture's own file chosen, else another one
        bool bVerwenden; ///< 3148
        bool bLoeschen; ///< 3138
    };
    // Using a file needs a foreign file and a database that is neither read-only nor restricted to
    // links. Deleting is refused in just one case, the picture's own file in a read-only database;
    // a foreign file may be deleted even there.
    const Fall faelle[] = {
        { "own file", { .bDokument = true }, true, false, true },
        { "other file", { .bDokument = true }, false, true, true },
        { "read-only, own file", { .bDokument = true, .bReadOnly = true }, true, false, false },
        { "read-only, other file", { .bDokument = true, .bReadOnly = true }, false, false, true },
        { "links only, other file", { .bDokument = true, .bNoDup = true }, false, false, true },
    };
    oeffnen(anschlussFake());
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_db = f.db;
        // setText() does not emit editingFinished, so the signal is sent by hand as if the user
        // had left the field. m_db has to be set before it, since the controls are updated in
        // answer to the signal.
        ctl<QLineEdit>(Res::IDC_BA_DATEI)->setText(f.bEigene ? audio("wav") : strFremd);
        emit ctl<QLineEdit>(Res::IDC_BA_DATEI)->editingFinished();
        EXPECT_TRUE(an(Res::IDC_BA_PLAY));
        EXPECT_FALSE(an(Res::IDC_BA_STOPP));
        EXPECT_EQ(an(Res::IDC_BA_VERWENDEN), f.bVerwenden);
        EXPECT_EQ(an(Res::IDC_BA_LOESCHEN), f.bLoeschen);
    }
    // The window opened reduced: the recording part and both radios are disabled.
    EXPECT_FALSE(m_pFenster->IstErweitert());
    EXPECT_EQ(ctl<QPushButton>(Res::IDC_BA_ERWEITERN)->text(), u"Erweitern"_s);
    for (int nID : { Res::IDC_BA_AUFNAHME_START, Res::IDC_BA_AUFNAHME_VERWENDEN, Res::IDC_BA_SPEICHERN_UNTER,
             Res::IDC_BA_EINSTELLUNG, Res::IDC_BA_AUTOSTOPP, Res::IDC_BA_WAV, Res::IDC_BA_MP3 })
        EXPECT_FALSE(an(nID)) << nID;
    erweitern();
    EXPECT_EQ(ctl<QPushButton>(Res::IDC_BA_ERWEITERN)->text(), u"Reduzieren"_s);
    for (int nID : { Res::IDC_BA_AUFNAHME_START, Res::IDC_BA_AUFNAHME_VERWENDEN, Res::IDC_BA_SPEICHERN_UNTER,
             Res::IDC_BA_EINSTELLUNG, Res::IDC_BA_AUTOSTOPP, Res::IDC_BA_WAV, Res::IDC_BA_MP3 })
        EXPECT_TRUE(an(nID)) << nID;
    // Expanding alone does not enable the stop button; that takes a running recording.
    EXPECT_FALSE(an(Res::IDC_BA_AUFNAHME_STOPP));
    EXPECT_FALSE(an(Res::IDC_BA_SEKUNDEN)) << "until the automatic stop is ticked";
    // No encoder override is set in this test, so the expectation needs a machine on which the
    // encoder is found.
    EXPECT_TRUE(ctl<QRadioButton>(Res::IDC_BA_MP3)->isChecked()) << "MP3 when the encoder is there";
    EXPECT_EQ(ctl<QLineEdit>(Res::IDC_BA_SEKUNDEN)->text(), u"5"_s);
    // No format has been chosen yet; this is the text that FormatText(0, 0, 0) gives.
    EXPECT_EQ(ctl<QLabel>(Res::IDC_BA_FORMAT)->text(), u"44,1 kHz (*), Stereo (2 Kanäle) (*), 16 Bit (*)"_s);
    EXPECT_EQ(ctl(Res::IDC_BA_AUFNAHME_START)->toolTip(), u"Beginn einer neuen Audioaufnahme"_s);
    // The last case of the loop left the foreign file chosen, so the own file is put back for the
    // screenshot. The checks before this did not need a visible window.
    ctl<QLineEdit>(Res::IDC_BA_DATEI)->setText(audio("wav"));
    emit ctl<QLineEdit>(Res::IDC_BA_DATEI)->editingFinished();
    m_pFenster->GetWindow()->show();
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(*m_pFenster->GetWindow(), u"Bildaudio"_s));
}

TEST_F(DlgBildaudioTest, WithoutTheEncoderOnlyWav)
{
    // Set before the window opens, so that the preselected radio button already follows it.
    CKonvertMP3::SetLameVorhandenTest(false);
    oeffnen(anschlussFake());
    erweitern();
    EXPECT_FALSE(an(Res::IDC_BA_MP3));
    EXPECT_TRUE(an(Res::IDC_BA_WAV));
    EXPECT_TRUE(ctl<QRadioButton>(Res::IDC_BA_WAV)->isChecked());
    QStringList filter;
    int nIndex = 0;
    // Keeps what the dialog was asked for and returns an empty result, so no file is chosen. The
    // two locals are captured by reference; TearDown removes the runner.
    FileDialogs::SetRunner([&](const FileDialogAnfrage& a) {
        filter = a.filter;
        nIndex = a.nFilterIndex;
        return FileDialogErgebnis {};
    });
    klick(Res::IDC_BA_SPEICHERN_UNTER);
    // Just two filters are offered, WAV and all files; an MP3 entry would promise a format that
    // cannot be written here.
    ASSERT_EQ(filter.size(), 2) << filter.join(u" | "_s).toStdString();
    EXPECT_TRUE(filter[0].startsWith(u"WAV-Audiodatei"_s));
    EXPECT_TRUE(filter[1].startsWith(u"Alle Dateien"_s));
    EXPECT_EQ(nIndex, 1);
}

// One window goes through the whole sequence on the fake clock, so the times given to Bis() run on
// from one recording to the next.
TEST_F(DlgBildaudioTest, AutomaticStopUnlessPausedAndThePictureChange)
{
    oeffnen(anschlussFake());
    erweitern();
    ctl<QAbstractButton>(Res::IDC_BA_AUTOSTOPP)->click();
    EXPECT_TRUE(an(Res::IDC_BA_SEKUNDEN));
    klick(Res::IDC_BA_AUFNAHME_START);
    ASSERT_TRUE(m_pFenster->IstAufnahme());
    EXPECT_TRUE(an(Res::IDC_BA_AUFNAHME_STOPP));
    EXPECT_FALSE(an(Res::IDC_BA_AUFNAHME_START));
    EXPECT_TRUE(an(Res::IDC_BA_PAUSE));
    // The seconds field still holds its default 5, so the stop is due at 5000 ms: one millisecond
    // earlier the recording must still run.
    m_uhr.Bis(4999);
    EXPECT_TRUE(m_pFenster->IstAufnahme());
    m_uhr.Bis(5000);
    EXPECT_FALSE(m_pFenster->IstAufnahme()) << "stopped after 5 s";
    // The automatic stop leaves a usable recording, just as the stop button does.
    EXPECT_TRUE(m_pFenster->Audio().IsRecordAvailable());

    // Paused: the automatic stop does not come, also after resuming.
    klick(Res::IDC_BA_AUFNAHME_START);
    klick(Res::IDC_BA_PAUSE);
    EXPECT_TRUE(m_pFenster->IstPause());
    EXPECT_TRUE(an(Res::IDC_BA_FORTSETZEN));
    klick(Res::IDC_BA_FORTSETZEN);
    // This recording began at 5000 ms, so an automatic stop still pending would have come at 10000
    // ms. At 20000 ms that is long past.
    m_uhr.Bis(20000);
    EXPECT_TRUE(m_pFenster->IstAufnahme());

    // The same picture again (the text pane at every view update): the recording goes on.
    m_pFenster->SetBild(m_pBild.get());
    EXPECT_TRUE(m_pFenster->IstAufnahme());
    EXPECT_TRUE(m_pFenster->Audio().HatThread());
    // Another picture ends it, unsaved.
    m_pAnderes = std::make_unique<CBild>();
    m_pAnderes->SetText(m_tmp.file(u"Bilder/b.jpg"_s), CBild::TEXT_DATEINAME);
    m_pFenster->SetBild(m_pAnderes.get());
    EXPECT_FALSE(m_pFenster->IstAufnahme());
    EXPECT_FALSE(m_pFenster->Audio().HatThread());
    // Neither format may appear beside the pictures: the running recording was dropped and not
    // saved.
    EXPECT_TRUE(QDir(m_strOrdner).entryList({ u"*.wav"_s, u"*.mp3"_s }, QDir::Files).isEmpty());
    // The record dies: the window lets go of it.
    m_pAnderes.reset();
    EXPECT_EQ(m_pFenster->GetBild(), nullptr);
    // Covers the whole sequence: dropping the recording on the change of picture raises no
    // question either.
    EXPECT_TRUE(m_feedback.shown.isEmpty()) << m_feedback.meldungen.join(u'\n').toStdString();
}

// The old sound is an MP3 and the new one a WAV, so the copy does not overwrite the old file. Both
// can exist for a moment, and the old one has to be removed as a step of its own.
TEST_F(DlgBildaudioTest, AttachingAChosenFileReplacesTheOldSoundOnlyOnceItIsThere)
{
    ASSERT_TRUE(schreibe(audio("mp3"), "altes mp3"));
    const QString strNeu = m_tmp.write(u"Andere/neu.wav"_s, "neues wav");
    oeffnen(anschlussFake());
    // Nobody chose a file: the window found a.mp3 beside a.jpg when it was given the picture.
    EXPECT_EQ(m_pFenster->AudioFile(), audio("mp3"));

    // The target a.wav is a folder: the copy fails, the error box comes and a.mp3 stays.
    ASSERT_TRUE(QDir(m_strOrdner).mkdir(u"a.wav"_s));
    ctl<QLineEdit>(Res::IDC_BA_DATEI)->setText(strNeu);
    emit ctl<QLineEdit>(Res::IDC_BA_DATEI)->editingFinished();
    ASSERT_TRUE(an(Res::IDC_BA_VERWENDEN));
    m_feedback.answer = CRueckmeldung::IDYES;
    klick(Res::IDC_BA_VERWENDEN);
    // First the question whether to replace, then the error: the question comes before the copy is
    // tried.
    ASSERT_EQ(m_feedback.shown.size(), 2) << m_feedback.meldungen.join(u'\n').toStdString();
    EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_JA_NEIN);
    EXPECT_TRUE(
        m_feedback.shown[0].second.startsWith(u"Es existiert bereits die Audiodatei: "_s + audio("mp3")));
    EXPECT_EQ(m_feedback.shown[1].first, CRueckmeldung::ART_FEHLER);
    EXPECT_EQ(dateiInhalt(audio("mp3")), QByteArray("altes mp3"));
    // The folder a.wav is not listed because only files are asked for. Hidden ones are included so
    // that a leftover of the failed copy would show.
    EXPECT_EQ(
        QDir(m_strOrdner).entryList(QDir::Files | QDir::Hidden), (QStringList { u"a.jpg"_s, u"a.mp3"_s }));
    // rmdir() removes only an empty folder, so its success also shows that nothing was copied into
    // it.
    ASSERT_TRUE(QDir(m_strOrdner).rmdir(u"a.wav"_s));

    // "No": nothing happens.
    m_feedback.shown.clear();
    m_feedback.answer = CRueckmeldung::IDNO;
    klick(Res::IDC_BA_VERWENDEN);
    EXPECT_EQ(m_feedback.shown.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(audio("wav")));

    // "Yes": a.wav is the copy, a.mp3 is gone, the cell is redrawn.
    m_feedback.shown.clear();
    m_neuGezeichnet.clear();
    m_feedback.answer = CRueckmeldung::IDYES;
    klick(Res::IDC_BA_VERWENDEN);
    EXPECT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(dateiInhalt(audio("wav")), QByteArray("neues wav"));
    EXPECT_FALSE(QFileInfo::exists(audio("mp3")));
    EXPECT_EQ(m_pFenster->AudioFile(), audio("wav"));
    EXPECT_EQ(m_neuGezeichnet, QList<const CBild*> { m_pBild.get() });
    EXPECT_FALSE(an(Res::IDC_BA_VERWENDEN)) << "now the picture's own file";

    // Deleting asks, then the file is gone.
    m_feedback.shown.clear();
    // The answer is still IDYES from the step before, so the question is confirmed.
    klick(Res::IDC_BA_LOESCHEN);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].second, u"Soll die Audiodatei: %1\ngelöscht werden ?"_s.arg(audio("wav")));
    EXPECT_FALSE(QFileInfo::exists(audio("wav")));
    EXPECT_TRUE(m_pFenster->AudioFile().isEmpty());
    EXPECT_FALSE(an(Res::IDC_BA_LOESCHEN));
}

// The same window fails first and then succeeds, which also shows that a failed conversion does
// not block the next recording.
TEST_F(DlgBildaudioTest, AnMp3RecordingIsConvertedFromItsTemporaryWavAndKeepsTheOldSoundOnFailure)
{
    // 0.2 s of a stereo tone as the fake device's recording.
    QByteArray pcm;
    // 8820 frames at 44100 per second are 0.2 s. Each sample goes in twice, for left and right,
    // which makes 8820 * 2 * 2 = 35280 bytes.
    for (int i = 0; i < 8820; ++i) {
        const qint16 n = qint16(8000 * std::sin(2 * 3.14159265 * 1000 * i / 44100.0));
        for (int k = 0; k < 2; ++k)
            pcm.append(reinterpret_cast<const char*>(&n), 2);
    }
    m_journal->aufnahmeBytes = pcm;
    ASSERT_TRUE(schreibe(audio("wav"), "altes wav"));
    CDlgBildaudio::Anschluss a = anschlussFake();
    int nRate = 0;
    // Stands in for the format dialog confirmed with OK. It sets the rate alone and leaves
    // channels and bits as they were; nRate is captured by reference so that the test can change
    // it between clicks.
    a.formatDialog = [&nRate](QWidget*, int& r, int&, int&) {
        r = nRate;
        return true;
    };
    oeffnen(std::move(a));
    erweitern();

    // A rate the encoder refuses: box 430, the old sound stays, nothing is left over.
    nRate = 22050;
    // The label falls back to the starred row, yet the chosen 22050 stays in force: it is what
    // makes the conversion below fail.
    klick(Res::IDC_BA_EINSTELLUNG);
    EXPECT_TRUE(ctl<QLabel>(Res::IDC_BA_FORMAT)->text().startsWith(u"44,1 kHz (*)"_s)) << "22050 has no row";
    aufnehmen();
    klick(Res::IDC_BA_AUFNAHME_VERWENDEN);
    // The conversion ends some time after the click, so the test waits for the second box. The
    // first is the question about the existing a.wav.
    QTRY_VERIFY(m_feedback.shown.size() >= 2);
    EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_JA_NEIN);
    EXPECT_EQ(m_feedback.shown[1],
        qMakePair(int(CRueckmeldung::ART_FEHLER), u"Fehler beim Bilden der MP3-Datei"_s));
    EXPECT_EQ(dateiInhalt(audio("wav")), QByteArray("altes wav"));
    EXPECT_FALSE(QFileInfo::exists(audio("mp3")));
    EXPECT_EQ(tempDateien(), m_vorherTemp);

    // 44.1 kHz: a.mp3 is made, a.wav removed afterwards, the temporary file gone.
    m_feedback.shown.clear();
    m_neuGezeichnet.clear();
    // 0 stands for the default row, 44.1 kHz, which the encoder accepts.
    nRate = 0;
    klick(Res::IDC_BA_EINSTELLUNG);
    aufnehmen();
    klick(Res::IDC_BA_AUFNAHME_VERWENDEN);
    // Both conditions are needed: a.mp3 is there before a.wav is removed, so waiting for a.mp3
    // alone could go on too early.
    QTRY_VERIFY(QFileInfo::exists(audio("mp3")) && !QFileInfo::exists(audio("wav")));
    EXPECT_EQ(m_feedback.shown.size(), 1) << m_feedback.meldungen.join(u'\n').toStdString();
    EXPECT_EQ(m_pFenster->AudioFile(), audio("mp3"));
    EXPECT_EQ(m_neuGezeichnet, QList<const CBild*> { m_pBild.get() });
    EXPECT_EQ(tempDateien(), m_vorherTemp);
    EXPECT_EQ(ctl<QLabel>(Res::IDC_BA_MELDUNG)->text(), u"100.00%"_s);
    EXPECT_TRUE(an(Res::IDC_BA_AUFNAHME_START)) << "the controls are back after the conversion";
    // The old sound could be removed at once, so no file is left on the window's list of those
    // still to be deleted.
    EXPECT_TRUE(m_pFenster->NochZuLoeschen().isEmpty());
}

TEST_F(DlgBildaudioTest, NotificationsOfTheSoundThread)
{
    oeffnen(anschlussFake());
    // Position: the message static; a text: error box 130; another message id: nothing.
    m_pFenster->OnMeldung(0x401, MELDUNG_POSITION, PLAYSOUND_MELDUNG::Position(3723456));
    // 3723456 ms are 3600000 + 120000 + 3000 + 456, that is 1 h, 2 min and 3 s; the remaining 456
    // ms are cut off.
    EXPECT_EQ(ctl<QLabel>(Res::IDC_BA_MELDUNG)->text(), u"01:02:03"_s);
    PLAYSOUND_MELDUNG text;
    text.strText = u"Keine Audioaudnahme möglich."_s;
    // The same notification is sent twice and differs only in the id, so the missing box can come
    // only from 0x402.
    m_pFenster->OnMeldung(0x402, MELDUNG_TEXT, text);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    m_pFenster->OnMeldung(0x401, MELDUNG_TEXT, text);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0], qMakePair(int(CRueckmeldung::ART_FEHLER), text.strText));
    // A recording the device cannot make comes back as string 994.
    m_journal->bKannAufnehmen = false;
    erweitern();
    klick(Res::IDC_BA_AUFNAHME_START);
    // The refusal comes from the sound thread, hence the wait. The count is 2 because the box from
    // above is still in the list.
    QTRY_COMPARE(m_feedback.shown.size(), 2);
    EXPECT_EQ(m_feedback.shown[1].second, u"Keine Audioaufnahme möglich."_s);
}

TEST(DlgAudioRecordOption, RowsChosenByValueAndTheFormatText)
{
    struct Fall
    {
        int nRate, nKanaele, nBits;
        const char* text;
    };
    // 0 and a value without a row both end at the starred default of their column, so 22050, 6 and
    // 24 give the same text as three zeros.
    const Fall faelle[] = {
        { 0, 0, 0, "44,1 kHz (*), Stereo (2 Kanäle) (*), 16 Bit (*)" },
        { 48000, 1, 8, "48,0 kHz, Mono (1 Kanal), 8 Bit" },
        { 32000, 2, 16, "32,0 kHz, Stereo (2 Kanäle) (*), 16 Bit (*)" },
        { 22050, 6, 24, "44,1 kHz (*), Stereo (2 Kanäle) (*), 16 Bit (*)" },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        // The static text and the rows of the dialog are held against the same expected string, so
        // the two cannot drift apart unnoticed.
        EXPECT_EQ(CDlgAudioRecordOption::FormatText(f.nRate, f.nKanaele, f.nBits), QString::fromUtf8(f.text));
        CDlgAudioRecordOption dlg;
        dlg.SetWerte(f.nRate, f.nKanaele, f.nBits);
        QStringList gewaehlt;
        // The order rate, channels, bits is that of the format text; joined with ", " the three
        // rows must give it exactly.
        for (int nID : { Res::IDC_AR_SAMPLERATE, Res::IDC_AR_KANAELE, Res::IDC_AR_BITS })
            gewaehlt.append(dlg.findChild<QComboBox*>(ctlName(nID))->currentText());
        EXPECT_EQ(gewaehlt.join(u", "_s), QString::fromUtf8(f.text));
        // OK gives the values of the rows shown.
        dlg.accept();
        EXPECT_EQ(CDlgAudioRecordOption::FormatText(dlg.m_nSampleRate, dlg.m_nKanaele, dlg.m_nBits),
            QString::fromUtf8(f.text));
        // The text above cannot tell 0 from 44100, since both read "44,1 kHz (*)". This check
        // shows that OK turns the default into a real rate.
        EXPECT_NE(dlg.m_nSampleRate, 0);
    }
    CDlgAudioRecordOption dlg;
    dlg.SetWerte(0, 0, 0);
    dlg.show();
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(dlg, u"AufnahmeEinstellungen"_s));
}

// ---- on the null sink ------------------------------------------------------------------------

class SoundPulseBildaudio : public BildaudioBasis
{
};

// The whole path with a real device: a tone is played into the sink, recorded by the window and
// measured in the saved files. The one recording is used twice, first as WAV and then as MP3.
TEST_F(SoundPulseBildaudio, ARecordedToneSavedBesideThePictureAsWavThenAsMp3)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        << "run through CTest: it starts the sound server";
    QTemporaryDir dir;
    const QString strTon = dir.filePath(u"ton.wav"_s);
    // 30 s are longer than the 15 s the test waits at most for the recording, so the tone does not
    // run out under it.
    ASSERT_TRUE(tonprobe::Ffmpeg({ u"-f"_s, u"lavfi"_s, u"-i"_s,
        u"sine=frequency=1000:sample_rate=44100:duration=30"_s, u"-ac"_s, u"2"_s, strTon }));
    // The tone plays into the sink while the window records its monitor.
    CPlaySoundWnd spieler([] { return std::make_unique<SoundGeraetQt>(); });
    PLAYSOUND_AUFTRAG p;
    p.datei = strTon;
    // The player handles the message directly on the test's thread, without a sound thread, so its
    // state can be checked on the next line.
    CPlaySoundThread::OnThreadMsg(spieler, SOUND_PLAY, p);
    ASSERT_TRUE(spieler.IsPlaying());

    CDlgBildaudio::Anschluss a = anschluss();
    a.timerFabrik = {}; // the real clock
    oeffnen(std::move(a));
    erweitern();
    // Chosen explicitly, since MP3 is preselected when the encoder is there.
    ctl<QRadioButton>(Res::IDC_BA_WAV)->setChecked(true);
    // The wait below compares the label as text. That works because hh:mm:ss with leading zeros
    // sorts like the time itself, and a label still empty counts as smaller.
    klick(Res::IDC_BA_AUFNAHME_START);
    // Stopped once the window shows two seconds recorded (the server's source over the sink's
    // monitor may take a while to deliver its first samples on a busy machine).
    QTRY_VERIFY_WITH_TIMEOUT(ctl<QLabel>(Res::IDC_BA_MELDUNG)->text() >= u"00:00:02"_s, 15000);
    klick(Res::IDC_BA_AUFNAHME_STOPP);
    klick(Res::IDC_BA_AUFNAHME_VERWENDEN);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_pFenster->AudioFile() == audio("wav") && QFileInfo::exists(audio("wav")), 10000);
    WaveFile::Inhalt inhalt;
    const QByteArray bytes = dateiInhalt(audio("wav"));
    ASSERT_TRUE(WaveFile::lesen(bytes, inhalt));
    // At 44.1 kHz, stereo and 16 bit a second takes 44100 * 2 * 2 = 176400 bytes, so 352800 data
    // bytes would be 2.0 s.
    const double dSekunden = double(inhalt.nDatenBytes) / double(inhalt.format.bytesProSekunde());
    // About two seconds: the position reports come once a second.
    EXPECT_GE(dSekunden, 1.9);
    EXPECT_LT(dSekunden, 3.5);
    // Cuts the samples out from behind the header. pcm has to stay alive as long as s, which
    // points into it.
    const QByteArray pcm = bytes.mid(inhalt.nDatenStart, inhalt.nDatenBytes);
    const auto* s = reinterpret_cast<const qint16*>(pcm.constData());
    // size() / 2 turns bytes into 16-bit samples. The strength at 2000 Hz serves as the yardstick,
    // so the check does not depend on how loud the recording came out.
    const double d1000 = tonprobe::Goertzel(s, pcm.size() / 2, 2, 0, 44100, 1000);
    const double d2000 = tonprobe::Goertzel(s, pcm.size() / 2, 2, 0, 44100, 2000);
    EXPECT_GE(d1000, 100 * d2000) << "the tone is in the recording";

    // As MP3 over the existing a.wav: question 1490, a.mp3 written, a.wav gone afterwards.
    ctl<QRadioButton>(Res::IDC_BA_MP3)->setChecked(true);
    // The recording is still held after the first save, so it can be used again in the other
    // format without recording anew.
    klick(Res::IDC_BA_AUFNAHME_VERWENDEN);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(audio("mp3")) && !QFileInfo::exists(audio("wav")), 20000);
    // The first save met no existing sound and asked nothing, so entry 0 is the question about
    // a.wav.
    ASSERT_GE(m_feedback.shown.size(), 1);
    EXPECT_TRUE(
        m_feedback.shown[0].second.startsWith(u"Es existiert bereits die Audiodatei: "_s + audio("wav")));
    EXPECT_EQ(tempDateien(), m_vorherTemp);
    // The MP3 is decoded back to raw mono samples for the same measurement. No rate is given to
    // the decoder, so it keeps that of the file, which the calls below take as 44100.
    const QString strZurueck = dir.filePath(u"zurueck.raw"_s);
    ASSERT_TRUE(
        tonprobe::Ffmpeg({ u"-i"_s, audio("mp3"), u"-f"_s, u"s16le"_s, u"-ac"_s, u"1"_s, strZurueck }));
    const QByteArray mp3pcm = dateiInhalt(strZurueck);
    const auto* m = reinterpret_cast<const qint16*>(mp3pcm.constData());
    EXPECT_GE(tonprobe::Goertzel(m, mp3pcm.size() / 2, 1, 0, 44100, 1000),
        100 * tonprobe::Goertzel(m, mp3pcm.size() / 2, 1, 0, 44100, 2000));
    CPlaySoundThread::OnThreadMsg(spieler, SOUND_STOP, p);
    // One box in all, the question about a.wav: neither recording nor conversion reported an
    // error.
    EXPECT_EQ(m_feedback.shown.size(), 1) << m_feedback.meldungen.join(u'\n').toStdString();
}

} // namespace
