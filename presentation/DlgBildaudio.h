#pragma once
// CDlgBildaudio: the modeless window "Bildaudio (bildspezifische Audiodateien)" (dialog 358), in
// which the user plays, chooses, attaches and deletes the audio file of one picture, and records
// a new one with the microphone (pause, automatic stop, format) saved beside the picture as WAV or
// MP3. It opens reduced; "Erweitern" shows the recording part.
//
// Ownership and lifetime. The presentation commands keep one object for the main window's life;
// the window is made on first use (ShowModeless) and destroyed by "Abbrechen", Esc or the close
// box. The picture is a record of the shown list, not owned: the object registers as
// IBildObserver and forgets the picture when that record dies. The window drives one sound thread
// through its CAudio; the thread ends when the picture changes and when the window goes.
//
// Replacing a picture's sound writes the new file beside the target and renames it over the
// target; an older sound of the other extension is removed only once the new one is in place, so
// a failed copy, save or conversion leaves the picture with its old sound. An MP3 recording is
// saved as a temporary WAV file in the private temporary folder and converted on a worker of the
// work pipeline while the window waits through the long-operation pump (it keeps painting, its
// controls are disabled; Esc stops the conversion and nothing changes).
//
// The same picture handed in again changes nothing (a running recording goes on); another
// picture, or none, ends the sound thread, and with it a recording that was not saved.
//
// GUI thread only.

#include "core/record/BildServices.h"
#include "presentation/DiaTakt.h"
#include "presentation/media/Audio.h"
#include "ui/frame/ModelessMain.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class CBild;
class CBildButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTemporaryFile;

class CDlgBildaudio : public CModelessMain, public IBildObserver
{
    Q_OBJECT

public:
    /// What the window asks of the current database.
    struct Datenbank
    {
        bool bDokument = false; ///< a database is open (else only the play part works)
        bool bNoDup = false; ///< it only links to picture files elsewhere
        bool bReadOnly = false;
    };
    /// What the window needs of the main window.
    struct Anschluss
    {
        std::function<Datenbank()> datenbank;
        /// Redraws the picture's cell in the thumbnail grid (its audio mark).
        std::function<void(const CBild*)> zelleNeuZeichnen;
        /// Starts the sound thread; empty: the real one.
        CAudio::ThreadStarter soundThread;
        /// The clock of the automatic stop; empty: QTimers.
        DiaTimerFabrik timerFabrik;
        /// Runs the recording format dialog over the window with the three values and takes
        /// them back on "OK" (true); empty: CDlgAudioRecordOption modally.
        std::function<bool(QWidget* pParent, int& nRate, int& nKanaele, int& nBits)> formatDialog;
    };

    explicit CDlgBildaudio(Anschluss anschluss = {}, QObject* owner = nullptr);
    ~CDlgBildaudio() override;

    bool CreateModeless(QWidget* pParent);
    /// Shows the window: one under another parent is made again, an existing one is shown,
    /// else it is made.
    void ShowModeless(QWidget* pParent);

    /// The picture whose sound the window shows (null: none). The same record again changes
    /// nothing; nothing happens while there is no window.
    void SetBild(CBild* pBild);
    /// A picture record dies: the window lets go of it when it is its picture.
    void RemoveBild(CBild* pBild) override;

    // ---- what the window shows (for its owner and tests) ----
    bool IstOffen() const { return GetWindow() != nullptr; }
    const CBild* GetBild() const { return m_pBild; }
    QString AudioFile() const { return m_strAudioFile; }
    bool IstErweitert() const { return m_bErweitert; }
    bool IstAufnahme() const { return m_bRecording; }
    bool IstPause() const { return m_bPaused; }
    const CAudio& Audio() const { return m_audio; }
    /// The files whose deletion failed, to be tried again.
    const QStringList& NochZuLoeschen() const { return m_nochLoeschen; }
    /// The notification handler of the sound thread (tests call it with their own records).
    void OnMeldung(quint32 nMeldung, int nCode, const PLAYSOUND_MELDUNG& m);

protected:
    void OnCreateControls(QWidget& inhalt) override;
    bool OnInitDialog() override;
    bool UpdateData(bool bSaveAndValidate = true) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    void ErweiternUmschalten();
    void UpdateControls();
    void DatenZeigen();
    void DateienLoeschen();
    bool IstEigeneDatei() const;
    QString BildBasis() const;
    bool ErsetzenFragen(const QString& strZiel);
    void AltesEntfernen(const QString& strNeu);
    void Speichern(const QString& strZiel);
    void Gespeichert(const PLAYSOUND_MELDUNG& m);
    int Konvertieren(const QString& strWav, const QString& strMp3);
    void ZelleNeuZeichnen();

    void OnSuchen();
    void OnPlay();
    void OnStopp();
    void OnVerwenden();
    void OnLoeschen();
    void OnAufnahmeStart();
    void OnAufnahmeStopp();
    void OnPause();
    void OnFortsetzen();
    void OnAufnahmePlay();
    void OnAufnahmePlayStopp();
    void OnEinstellung();
    void OnAufnahmeVerwenden();
    void OnSpeichernUnter();

    Anschluss m_anschluss;
    CSoundZiel m_ziel;
    CAudio m_audio;
    std::unique_ptr<IDiaTimer> m_pTimer; ///< timer 100: the automatic stop

    CBild* m_pBild = nullptr; ///< not owned; compared and used while it lives
    QString m_strBildPfad;
    QString m_strAudioFile;
    bool m_bPlaying = false;
    bool m_bRecordPlaying = false;
    bool m_bRecording = false;
    bool m_bPaused = false;
    bool m_bErweitert = true;
    bool m_bLame = false;
    bool m_bArbeitet = false; ///< a conversion runs: the controls stay disabled
    QString m_strSaveTarget;
    /// The picture's older sound that a saved recording replaces (removed once the new file is
    /// in place); empty: none or the target itself.
    QString m_strErsetzen;
    std::unique_ptr<QTemporaryFile> m_pTempWav;
    int m_nSampleRate = 0;
    int m_nKanaele = 0;
    int m_nBits = 0;
    QStringList m_nochLoeschen;
    int m_nAusgabe = 0; ///< 0 "WAV", 1 "MP3"
    bool m_bAutoStopp = false;
    int m_nSekunden = 5;

    // The controls, valid while the window exists.
    QPointer<QLineEdit> m_pDatei;
    QPointer<QLabel> m_pMeldung;
    QPointer<QLabel> m_pFormat;
    QPointer<QGroupBox> m_pGruppe;
    QPointer<QPushButton> m_pErweitern;
    QPointer<QCheckBox> m_pAutoStopp;
    QPointer<QLineEdit> m_pSekunden;
    QPointer<QRadioButton> m_pWav;
    QPointer<QRadioButton> m_pMp3;
};
