#pragma once
// CDlgFilmfahrt: "Filmerstellung (Filmfahrt)", a film that travels over one picture like a
// camera. The user places a green start frame, up to two key frames (yellow, light blue; each
// only with its "verwenden" box) and a red end frame on the picture's preview, all at the film's
// proportions (CDrawArea with its CMultiTracker), sets how long each is held and how long the
// travel to the next takes, and "Erstellen" writes the film (CFilmfahrtWerk). The X and Y
// fields follow the frames and move them; resizing the dialog puts the frames back on their
// starting squares. The settings of section [Filmfahrt] are read when it opens and written at
// each start.
//
// GUI thread. The picture is the caller's record (SetBild before exec); its full bitmap is
// loaded for the preview and for a film and freed again when it was loaded only for that. The
// work gets copies: the picture as a shared QImage, the rectangles, the size and the choices.

#include "presentation/FilmfahrtWerk.h"
#include "presentation/media/WriteAvi.h"
#include "ui/dialogs/ResizeDialog.h"

#include "platform/values/ColorRef.h"

#include <QtGui/QImage>
#include <array>
#include <atomic>
#include <functional>

class CBild;
class CDrawArea;
class CMyStaticTitel;
class CNewRectTracker;
class PrivateProfile;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CDlgFilmfahrt : public CResizeDialog
{
    Q_OBJECT

public:
    /// What the dialog needs of the main window; every member may stay empty.
    struct Anschluss
    {
        /// The film player: shows it and plays the file. Empty: "Film anzeigen" with
        /// "Internes Anzeigeprogramm" on does nothing.
        std::function<void(const QString& strPfad)> filmAnzeigen;
        /// Opens the file with the desktop's program for it. Empty: QDesktopServices.
        std::function<bool(const QString& strPfad)> dateiOeffnen;
        /// The file dialog of "...": the chosen path, empty when cancelled. Empty: QFileDialog.
        std::function<QString(QWidget* pParent, const QString& strDatei)> dateiWaehlen;
        /// Asks the compression before the work starts. Empty: CWriteAvi::FrageOptionen.
        std::function<bool(QWidget* pParent, AviOptionen& optionen)> frageOptionen;
        /// The writer the work writes into (alive while the dialog lives). Null: the film
        /// writer with the options asked.
        IFilmSchreiber* pSchreiber = nullptr;
        /// The settings; null: the program INI.
        PrivateProfile* pIni = nullptr;
    };

    /// The four frames in the order of their controls: start, 1st key, 2nd key, end.
    enum Rahmen { START = 0, SCHLUESSEL1 = 1, SCHLUESSEL2 = 2, ENDE = 3 };
    /// Tracker keys of the frames (a mask of them places several; 255 all).
    static constexpr int kKey[4] = { 1, 4, 8, 2 };
    /// Frame colours: green, yellow, light blue, red.
    static constexpr ColorRef kFarbe[4]
        = { ColorRef(0x00FF00), ColorRef(0x00FFFF), ColorRef::fromRgb(0, 155, 255), ColorRef(0x0000FF) };

    explicit CDlgFilmfahrt(Anschluss anschluss, QWidget* pParent = nullptr);
    ~CDlgFilmfahrt() override;

    /// The picture to travel over (not owned); before the dialog is shown.
    void SetBild(CBild* pBild);

    /// The drawing area with the frames.
    CDrawArea& DrawArea() const { return *m_pDrawArea; }
    /// Where the preview lies in the drawing area (the frames' bounds).
    QRect ImageRect() const { return m_rcImage; }
    double FaktorX() const { return m_fFaktorX; }
    double FaktorY() const { return m_fFaktorY; }
    QSize FilmGroesse() const { return QSize(m_nFilmBreite, m_nFilmHoehe); }
    bool IstAktiv() const { return m_bAktiv; }
    const FilmfahrtErgebnis& Ergebnis() const { return m_ergebnis; }
    /// Pictures per second of the last film (25 for the TV sizes).
    int LetzteFps() const { return m_nLetzteFps; }

    /// The frame list of the current fields and frames (picture pixels); empty when a field
    /// holds no valid time (a box says which).
    std::vector<CRect> FrameListe(int* pnFps = nullptr);

    // Handlers, public for the tests.
    void OnErstellen();
    void OnFilmAnzeigen();
    void OnDatei();
    /// A size radio or a size edit: `bPruefen` checks the own size's edits with a box.
    void OnFilmgroesse(bool bPruefen = false);
    /// A tracker changed: its X and Y fields and the information line follow.
    void OnMultiTrackerMsg(CNewRectTracker* pTracker);
    /// The X (`nMode` 1) or Y (2) field of frame `nRahmen` was left.
    void OnPosition(int nRahmen, int nMode);
    /// Places the frames of the mask at their starting squares (key frames only when used).
    void SetzeTracker(int nMaske);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct RahmenFelder
    {
        QGroupBox* pGruppe = nullptr;
        QLineEdit* pX = nullptr;
        QLineEdit* pY = nullptr;
        QLineEdit* pStand = nullptr;
        QLineEdit* pFilm = nullptr; ///< none for the end frame
        QCheckBox* pVerwenden = nullptr; ///< key frames only
    };

    PrivateProfile* Ini() const;
    void Layout();
    void NeuAufbauen();
    void MachVorschau();
    void PlatziereVorschau();
    void Arbeiten(bool bAktiv);
    int RahmenVonKey(int nKey) const;
    CRect BildRect(const CRect& rect) const;
    bool PruefeZahl(QLineEdit* pEdit, int nMin, int nMax, int& nWert);
    bool PruefeZeit(QLineEdit* pEdit, double& fWert);
    bool FilmWerte(bool bPruefen, int& nBreite, int& nHoehe);

    Anschluss m_anschluss;
    CBild* m_pBild = nullptr;
    QImage m_quelle; ///< the picture reduced to at most a screen, the preview's source
    QSize m_bildGroesse; ///< the picture's own size
    QImage m_vorschau;
    QRect m_rcImage;
    double m_fFaktorX = 1.0;
    double m_fFaktorY = 1.0;
    int m_nFilmBreite = 1024;
    int m_nFilmHoehe = 576;
    int m_nLetzteFps = 25;
    bool m_bInitialisiert = false;
    bool m_bAktiv = false;
    std::atomic<bool> m_bAbbruch { false };
    CWriteAvi m_WriteAvi;
    AviOptionen m_optionen;
    FilmfahrtErgebnis m_ergebnis;

    std::array<RahmenFelder, 4> m_rahmen;
    CMyStaticTitel* m_pTitel = nullptr;
    CDrawArea* m_pDrawArea = nullptr;
    QWidget* m_pRechts = nullptr;
    QWidget* m_pUnten = nullptr;
    QRadioButton* m_pTv43 = nullptr;
    QRadioButton* m_pTv169 = nullptr;
    QRadioButton* m_pEigen = nullptr;
    QLineEdit* m_pBreite = nullptr;
    QLineEdit* m_pHoehe = nullptr;
    QSpinBox* m_pFpsSpin = nullptr;
    QLineEdit* m_pFps = nullptr;
    QComboBox* m_pInterpolation = nullptr;
    QLineEdit* m_pDatei = nullptr;
    QPushButton* m_pDateiKnopf = nullptr;
    QCheckBox* m_pIntern = nullptr;
    QLabel* m_pInfo = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    QLabel* m_pFortschrittText = nullptr;
    QLabel* m_pHinweisText = nullptr;
    QPushButton* m_pErstellen = nullptr;
    QPushButton* m_pAnzeigen = nullptr;
    QPushButton* m_pAbbrechen = nullptr;
};
