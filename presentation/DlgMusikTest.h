#pragma once
// CDlgMusikTest: "Test der ausgewählten Audiodateien", opened by "Test ..." of the page "Audio"
// with the audio files of the checked music folders. "Start" plays the selected file for the
// play time (2 to 99 seconds), then the next one, round and round the list until "Stopp"; a
// file that could not be played shows its path in red at the next tick and the test goes on.
// Selecting a WAV file shows its format.
//
// The files play on a sound thread of the dialog's own (CPlaySoundThread), started at the first
// "Start" and ended when the dialog closes (waited for at most five seconds). The thread writes
// a request's error word while it opens the file; the dialog reads it one play time later, on
// its timer, and only then posts a new request. Enter does not close the dialog.
//
// GUI thread only.

#include "presentation/DiaTakt.h"
#include "presentation/media/PlaySound.h"

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>

class CPlaySoundThread;
class QLineEdit;
class QListWidget;
class QPushButton;

class CDlgMusikTest : public QDialog
{
    Q_OBJECT

public:
    struct Anschluss
    {
        /// Starts the sound thread; empty: CPlaySoundThread::Starten with the real device.
        std::function<CPlaySoundThread*()> soundThread;
        /// The play-time clock; empty: QTimers.
        DiaTimerFabrik timerFabrik;
    };

    /// The dialog over the files of `dateien` (full paths), which it empties.
    explicit CDlgMusikTest(QStringList& dateien, Anschluss anschluss = {}, QWidget* pParent = nullptr);
    /// Ends the sound thread when one is left.
    ~CDlgMusikTest() override;

    /// The hint for the file `strPfad`: the format of a ".wav" file that can be read, else empty.
    static QString AudioHinweis(const QString& strPfad);

    QListWidget* Liste() const { return m_pListe; }
    QLineEdit* FehlerFeld() const { return m_pFehler; }
    QLineEdit* HinweisFeld() const { return m_pHinweis; }
    QLineEdit* SekundenFeld() const { return m_pSekunden; }
    QPushButton* StartKnopf() const { return m_pStart; }
    QPushButton* StoppKnopf() const { return m_pStopp; }
    /// The list's horizontal extent: the widest path in the dialog's font plus 10 pixels.
    int HorizontalExtent() const { return m_nExtent; }
    /// The file now playing (the last one posted).
    QString AktuelleDatei() const { return m_strAktuell; }
    bool IsRunning() const { return m_bRunning; }
    bool HatThread() const { return m_pThread != nullptr; }

    /// Enter: nothing (the dialog closes by "Abbrechen", Esc or its close box).
    void accept() override;
    void done(int nErgebnis) override;

    void OnStart();
    void OnStopp();
    void OnTimer();

private:
    void OnSelChange();
    void Abspielen(int nZeile);
    void ThreadBeenden();

    Anschluss m_anschluss;
    QListWidget* m_pListe = nullptr;
    QLineEdit* m_pFehler = nullptr;
    QLineEdit* m_pHinweis = nullptr;
    QLineEdit* m_pSekunden = nullptr;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pStopp = nullptr;
    int m_nExtent = 0;

    CPlaySoundThread* m_pThread = nullptr; ///< not owned: it deletes itself once it ended
    std::unique_ptr<IDiaTimer> m_pTimer;
    PLAYSOUND_AUFTRAG m_auftrag; ///< the last play request; its error word is read on the timer
    QString m_strAktuell;
    bool m_bRunning = false;
};
