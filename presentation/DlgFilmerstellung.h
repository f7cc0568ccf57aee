#pragma once
// CDlgFilmerstellung: "Filmerstellung (DiaShow)", which turns the shown pictures, or only the
// marked (selected) ones, into an AVI film that plays like the slide show (CFilmWerk). The
// settings of section [Filmerstellung] are read when it opens and stored at each start; pictures
// per second, the sound cut and the viewer choice are not stored. While the film is made the
// dialog shows the progress, keeps its input (Esc and "Abbrechen" cancel after the picture under
// way) and disables its other buttons; "Film anzeigen" hands the film to the film player.
//
// GUI thread. Everything the work needs is copied from the shown list before it starts.

#include "presentation/FilmWerk.h"
#include "presentation/media/WriteAvi.h"

#include <QtWidgets/QDialog>
#include <atomic>
#include <functional>
#include <random>

class CBildArray;
class PrivateProfile;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CDlgFilmerstellung : public QDialog
{
    Q_OBJECT

public:
    /// What the dialog needs of the main window.
    struct Anschluss
    {
        /// The document's shown list (not owned).
        const CBildArray* pBilder = nullptr;
        /// Opens the settings sheet modally on page `nSeite` (ParamSeiten numbers). Empty: the
        /// three buttons are disabled.
        std::function<void(QWidget* pParent, int nSeite)> einstellungen;
        /// The film player: shows it and plays the file. Empty: not available, so "Film anzeigen"
        /// with "Internes Anzeigeprogramm" on is disabled.
        std::function<void(const QString& strPfad)> filmAnzeigen;
        /// Opens the file with the desktop's program for it. Empty: QDesktopServices.
        std::function<bool(const QString& strPfad)> dateiOeffnen;
        /// The file dialog of "...": the chosen path, empty when cancelled. Empty: QFileDialog.
        std::function<QString(QWidget* pParent, const QString& strDatei)> dateiWaehlen;
        /// Asks the compression before the work starts. Empty: CWriteAvi::FrageOptionen.
        std::function<bool(QWidget* pParent, AviOptionen& optionen)> frageOptionen;
        /// The writer the work writes into (the caller's, alive while the dialog lives). Null:
        /// the film writer with the options asked.
        IFilmSchreiber* pSchreiber = nullptr;
        /// The settings; null: the program INI.
        PrivateProfile* pIni = nullptr;
    };

    explicit CDlgFilmerstellung(Anschluss anschluss, QWidget* pParent = nullptr);
    ~CDlgFilmerstellung() override;

    /// True while a film is made.
    bool IstAktiv() const { return m_bAktiv; }
    /// How the last film ended.
    const FilmErgebnis& Ergebnis() const { return m_ergebnis; }
    /// The settings the last start used.
    const FilmEinstellungen& Einstellungen() const { return m_einstellungen; }

    // Handlers, public for the tests.
    void OnDatei();
    void OnErstellen();
    void OnFilmAnzeigen();
    void OnFilmgroesse();
    void OnEinstellungen(int nSeite);

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PrivateProfile* Ini() const;
    void Arbeiten(bool bAktiv);
    bool Pruefen(QLineEdit* pEdit, int nMin, int nMax, int& nWert);

    Anschluss m_anschluss;
    FilmEinstellungen m_einstellungen;
    FilmErgebnis m_ergebnis;
    CWriteAvi m_WriteAvi;
    AviOptionen m_optionen;
    bool m_bOptionen = false;
    std::atomic<bool> m_bAbbruch { false };
    bool m_bAktiv = false;
    std::mt19937 m_zufall; ///< the draw of the transitions, seeded once
    int m_nAnzahl = 0;
    int m_nAnzahlMarkiert = 0;

    QRadioButton* m_pAlle = nullptr;
    QRadioButton* m_pMarkierte = nullptr;
    QComboBox* m_pInterpolation = nullptr;
    QRadioButton* m_pTv43 = nullptr;
    QRadioButton* m_pTv169 = nullptr;
    QRadioButton* m_pEigen = nullptr;
    QLineEdit* m_pBreite = nullptr;
    QLineEdit* m_pHoehe = nullptr;
    QLineEdit* m_pDatei = nullptr;
    QLineEdit* m_pZeit = nullptr;
    QLineEdit* m_pFps = nullptr;
    QSpinBox* m_pZeitSpin = nullptr;
    QSpinBox* m_pFpsSpin = nullptr;
    QCheckBox* m_pAudioKuerzen = nullptr;
    QCheckBox* m_pKeinAudio = nullptr;
    QCheckBox* m_pZuschneiden = nullptr;
    QLineEdit* m_pOffsetX = nullptr;
    QLineEdit* m_pOffsetY = nullptr;
    QCheckBox* m_pIntern = nullptr;
    QPushButton* m_pDateiKnopf = nullptr;
    QPushButton* m_pDiaShow = nullptr;
    QPushButton* m_pVollbild = nullptr;
    QPushButton* m_pAudio = nullptr;
    QPushButton* m_pErstellen = nullptr;
    QPushButton* m_pAnzeigen = nullptr;
    QPushButton* m_pAbbrechen = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    QLabel* m_pFortschrittText = nullptr;
    QLabel* m_pHinweisText = nullptr;
};
