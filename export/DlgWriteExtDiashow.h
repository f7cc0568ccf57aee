#pragma once
// "Bilden der notwendigen Dateien für eine externe Diashow" (348), opened by the "Dia Show" page's
// "Dateien für ext. Diashow bilden ..." (2920): writes the two files a later start of the program
// runs a slide show from without any setting, "<program> /cmd=Start.cmd /ini=Start.ini":
//
// - the command file (default "Start.cmd") with [CMD] INFO (the info file's name without its
//   folder: the reader looks for it beside the command file), AUDIO, INI, DIA and CLOSE;
// - the settings file (default "Start.ini") with copies of the program's full-screen, slide-show,
//   sorting and search settings (KURZFASSUNG always 0), the font and the two brushes, then the
//   music list: "Path0" = the audio folder, checked, or none.
//
// Paths without a folder, or with a relative one, are taken relative to the info file's folder.
// Each file is written through an INI engine object of its own: the program's own INI is never
// pointed elsewhere, so a setting written meanwhile still lands there. A file that cannot be
// written, or is write-protected (it then stays as it is), is named in an error box and the dialog
// stays open. Keys of the two files that are not written here stay as they were.
//
// GUI thread only; the dialog lives on the caller's stack for one modal run.

#include <QtWidgets/QDialog>

class CKuvo;
class PrivateProfile;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CDlgWriteExtDiashow : public QDialog
{
    Q_OBJECT

public:
    /// `pKuvo` is the open database (borrowed; may be null or closed: the info field starts empty).
    explicit CDlgWriteExtDiashow(const CKuvo* pKuvo, QWidget* parent = nullptr);
    ~CDlgWriteExtDiashow() override;

    void OnInitDialog();
    int DoModal();

    /// OK: checks the info file, writes the files asked for and closes; false (dialog open) when
    /// a check failed or a file could not be written.
    bool WriteFiles();

    QLineEdit* KommandoEdit() const { return m_pKommando; }
    QLineEdit* InfoEdit() const { return m_pInfo; }
    QLineEdit* IniEdit() const { return m_pIni; }
    QLineEdit* AudioEdit() const { return m_pAudio; }
    QLineEdit* ZeitEdit() const { return m_pZeit; }
    QCheckBox* BeendenBox() const { return m_pBeenden; }
    QCheckBox* ZufallBox() const { return m_pZufall; }
    QPushButton* OkButton() const { return m_pOk; }

private:
    /// Takes the controls' values; false (after a message) when the time is no unsigned number.
    bool HoleWerte();
    void OnKommandoWaehlen();
    void OnInfoWaehlen();
    void OnIniWaehlen();
    void OnAudioWaehlen();
    /// The command file's keys; false when a write failed (the user was told).
    bool SchreibeKommandodatei(const QString& strDatei);
    /// The settings file's keys; false when a write failed (the user was told).
    bool SchreibeIniDatei(const QString& strDatei);
    /// Tells the user that `ziel` is write-protected; true when it is not.
    bool Beschreibbar(const PrivateProfile& ziel);

    const CKuvo* m_pKuvo;
    QString m_strKommando;
    QString m_strInfo;
    QString m_strIni;
    QString m_strAudio;
    quint32 m_nZeit = 5000;
    bool m_bBeenden = false;
    bool m_bZufall = false;

    QLineEdit* m_pKommando = nullptr;
    QLineEdit* m_pInfo = nullptr;
    QLineEdit* m_pIni = nullptr;
    QLineEdit* m_pAudio = nullptr;
    QLineEdit* m_pZeit = nullptr;
    QCheckBox* m_pBeenden = nullptr;
    QCheckBox* m_pZufall = nullptr;
    QPushButton* m_pOk = nullptr;
};
