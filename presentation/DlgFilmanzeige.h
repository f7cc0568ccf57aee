#pragma once
// CDlgFilmanzeige: the modeless film player "Filmanzeige" beside the main window. Plays AVI, MPEG
// and WMV films read by CFilmLeser, steps frame by frame, changes speed and display size, and saves
// the current frame or all frames from the current one as picture files.
//
// The window (dialog 238, menu 249, tool bar 173, status panes 400, 401, 404, 411, 465) holds the
// video area and below it the control panel: position slider with its edit, speed and volume
// sliders with their wedges. The video area shows the current frame scaled to fit (zoom mode 0)
// or, after a zoom command, the window is resized so the area is the display size times 1, 2, 3,
// 1/2 or 1/3; any later size change goes back to fitting.
//
// Playback shows frame i at start + i / (fps × speed) on a precise timer and starts again at the
// first frame when the last one was shown, until it is stopped. While it plays, the frames are
// decoded ahead on a worker (CFilmDekoder); the position follows the clock and the picture is the
// newest decoded frame that is due. Stepping, the position slider and saving decode on the
// window's own reader. The sound plays at normal speed only
// (speed slider at 50), at the volume slider × 10 / 1000, and is silent at any other speed.
//
// GUI thread only.

#include "presentation/media/FilmDekoder.h"
#include "presentation/media/FilmLeser.h"
#include "presentation/media/FilmTon.h"
#include "ui/frame/ModelessMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class CMyRecentFileList;
class CRegler;
class PrivateProfile;
class QGroupBox;
class QMenu;
class QTimer;

class CDlgFilmanzeige : public CModelessMain
{
    Q_OBJECT

public:
    /// Zoom modes: fit, then the fixed scales of commands 32891, 32893, 32896, 32894, 32895.
    enum ZoomModus { ZOOM_FIT = 0, ZOOM_1_1, ZOOM_2_1, ZOOM_1_2, ZOOM_3_1, ZOOM_1_3 };

    /// The command of the first recent film in the menu "Datei" (the framework's recent-file
    /// range 57616-57631).
    static constexpr unsigned kMruErster = 57616;

    /// The time since playback started, in milliseconds (tests hand in a clock of their own).
    using Uhr = std::function<qint64()>;

    explicit CDlgFilmanzeige(QObject* owner = nullptr, PrivateProfile* pIni = nullptr);
    ~CDlgFilmanzeige() override;

    /// Shows the window over `pParent`: a window under another parent is made again, an existing
    /// one is shown, else it is made.
    void ShowModeless(QWidget* pParent);
    bool CreateModeless(QWidget* pParent);

    /// Opens `strPfad` (with `bDialog` the open dialog starts at it). The opened path, or empty
    /// when cancelled or when the film could not be opened (then after an error box).
    QString OpenFilm(const QString& strPfad, bool bDialog);
    /// Opens the existing file `strPfad` without a dialog and starts playback; nothing for a path
    /// that is no file. The call film making uses after it made a film.
    void OeffnenUndAbspielen(const QString& strPfad);

    /// Handles files dropped on the window: one film file only.
    void DateienAbgelegt(const QStringList& dateien);

    /// Saves frame `nFrame` at the display size (source size × factors) into `strPfad`; false with
    /// the reason in `pstrFehler`.
    bool SpeichereFrame(int nFrame, const QString& strPfad, int nQualitaet, QString* pstrFehler);
    /// Command 32834: asks a name and saves every frame from the current one to the last.
    void OnSpeichernAlle();
    /// The files "Alle Bilder speichern ..." makes for `strName` from frame `nVon` (0-based).
    QStringList NamenAllerBilder(const QString& strName, int nVon) const;

    // ---- for the window's tests -----------------------------------------------------------------
    bool IstGeladen() const { return m_bGeladen; }
    bool IstAmSpielen() const { return m_bSpielen; }
    /// The current frame (0-based): the position the clock or a step reached.
    int Frame() const { return m_nFrame; }
    /// The frame the shown picture belongs to (-1 before the first); while playing it follows
    /// the position as the worker delivers.
    int BildFrame() const { return m_nBildFrame; }
    /// The worker that decodes ahead while the film plays.
    const CFilmDekoder& Dekoder() const { return m_dekoder; }
    int Frames() const { return m_leser.Frames(); }
    QSize Quellgroesse() const { return m_quelle; }
    QSize Anzeigegroesse() const;
    int ZoomModus() const { return m_nZoom; }
    /// The video area in the window's coordinates.
    QRect Videoflaeche() const;
    /// The rectangle the frame is painted into, in the video area's coordinates.
    QRect Bildrechteck() const;
    /// The picture shown.
    const QImage& Bild() const { return m_bild; }
    int Geschwindigkeit() const;
    int Lautstaerke() const;
    CMyRecentFileList& Zuletzt() { return *m_pZuletzt; }
    void SetUhr(Uhr uhr) { m_uhr = std::move(uhr); }
    /// The film's sound (plays while the film plays at normal speed).
    const CFilmTon& Ton() const { return m_ton; }
    /// One step of playback (the timer calls it).
    void Takt();

    QRect GetClientRectOhneBars() const override;

protected:
    bool OnInitDialog() override;
    void OnCreateControls(QWidget& inhalt) override;
    void OnDestroy() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CVideo;

    void befehleEintragen();
    static void RegisterRessourcen();
    void zeigeFrame(int nFrame);
    /// A step command: shows `nFrame` and, while playing, goes on from there.
    void schritt(int nFrame);
    /// Moves the position (slider, pane) to `nFrame` without decoding.
    void setzePosition(int nFrame);
    /// Shows the newest decoded frame that is due, if one arrived.
    void zeigeDekodiertes();
    /// Playback goes on from the current frame now: clock, decoder and sound start there.
    void neuerStart();
    void filmGeoeffnet(const QString& strPfad);
    void schliesseFilm();
    void setzeZoom(int nModus);
    /// After the bars or the panel changed the video area: a fixed scale resizes again.
    void zoomWiederholen();
    void layout();
    void aktualisiereZoomPane();
    void setzeFaktoren(double dX, double dY);
    void starten();
    void anhalten();
    /// Starts the sound at the current frame when the film plays at normal speed, else stops it.
    void tonAnpassen();
    void reglerBewegt(CRegler* pRegler);
    void dateiMenueOeffnet(QMenu& menu);
    void zuletztGewaehlt(int nIndex);
    void speichereAktuelles();
    QString pane(int nIndex) const;
    void setPane(unsigned nIndikator, const QString& strText);
    PrivateProfile* ini() const;

    PrivateProfile* m_pIni = nullptr;
    CFilmLeser m_leser;
    CFilmTon m_ton;
    CFilmDekoder m_dekoder { [this] { zeigeDekodiertes(); } };
    QImage m_bild;
    QString m_strPfad;
    bool m_bGeladen = false;
    bool m_bSpielen = false;
    int m_nFrame = 0;
    int m_nBildFrame = -1;
    QSize m_quelle;
    double m_dFaktorX = 1.0;
    double m_dFaktorY = 1.0;
    bool m_bBreitwand = false;
    bool m_bTV = false;
    int m_nZoom = ZOOM_FIT;
    bool m_bZoomAendern = false; ///< a zoom command resizes the window: no return to fitting

    // Playback.
    Uhr m_uhr;
    QElapsedTimer m_echteUhr;
    qint64 m_nStartMs = 0; ///< the clock when the frame `m_nStartFrame` was due
    int m_nStartFrame = 0;
    QTimer* m_pTimer = nullptr; // child of this object

    std::unique_ptr<CMyRecentFileList> m_pZuletzt;

    // The window's controls, valid while the window exists.
    QPointer<CVideo> m_pVideo;
    QPointer<QGroupBox> m_pGruppe;
    QList<QPointer<QWidget>> m_panel; ///< the panel's controls except the group box
    QList<QPointer<QWidget>> m_tonElemente; ///< label, slider and wedge of the volume
    CRegler* m_pPosition = nullptr; // children of this object
    CRegler* m_pLautstaerke = nullptr;
    CRegler* m_pGeschwindigkeit = nullptr;
    bool m_bPositionSetzen = false;
};
