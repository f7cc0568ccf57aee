#pragma once
// CDlgBildAnzeige: the picture window "Bildanzeige" (dialog 146). It shows its own copy of one
// picture at a chosen zoom with scroll bars, pages through the frames of pictures with several
// frames (animated GIF, TIFF pages), plays an animation and saves one frame or all of them.
//
// Ownership and lifetime. The main frame's presentation commands keep one object for the
// program's life; the window is made on first use (ShowModeless) and destroyed by Esc, Enter, the
// close box or a change of parent. The copy (m_pBild) is a CBild made with CBild::Copy and
// holding a clone of the source's bitmap, so it stays valid while lists change. The window
// remembers which record it was filled from: when that record dies the window empties, and the
// deaths of other records (every search or list refresh deletes temporary ones) leave it alone.
// The object registers as IBildObserver while it lives.
//
// Frames are read by CFrameLeser (core/image/FrameLeser.h): time frames for ".gif" (any case),
// pages otherwise. The tool bar (172) and the one status pane exist only while a picture of
// several frames is shown; the zoom menu (second popup of menu 137, opened by the right mouse
// button) is enabled only for a shown picture of one frame.
//
// The animation runs on the GUI thread: a timer (from the replaceable clock of DiaTakt.h) reads
// the next frame from a kept reader and repaints; SetBild and the window's end stop it at once,
// so nothing ever draws from a picture that is gone. A stop asked by the user (32828, Esc,
// Enter, the close box) takes effect at the next tick; Esc and the others then close the window.
//
// Painting draws only the visible part of the picture: an enlargement of 5:1 of a large picture
// is never scaled whole. Reductions are drawn from the copy's cached bitmap of the displayed size.
//
// GUI thread only.

#include "core/image/FrameLeser.h"
#include "core/record/BildServices.h"
#include "presentation/DiaTakt.h"
#include "ui/frame/ModelessMain.h"

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <memory>

class CBild;
class PrivateProfile;
class QKeyEvent;
class QMenu;
class QPainter;
class QScrollBar;
class QWheelEvent;

class CDlgBildAnzeige : public CModelessMain, public IBildObserver
{
    Q_OBJECT

public:
    /// The name of the window rectangle in the INI.
    static constexpr const char* kFensterName = "BildFenster";

    /// `pIni`: the INI of the window rectangle and the save quality; null = the program INI
    /// at each use.
    explicit CDlgBildAnzeige(QObject* owner = nullptr, PrivateProfile* pIni = nullptr);
    ~CDlgBildAnzeige() override;

    /// Registers tool bar 172 and the zoom popup as the second popup of menu 137 (beside the
    /// picture view's context menu, which the main frame registers as the first). Called by
    /// every window made; idempotent.
    static void RegisterRessourcen();

    /// Makes the window over `pParent` (one status pane, tool bar 172, no menu). True when it
    /// exists afterwards.
    bool CreateModeless(QWidget* pParent);
    /// Shows the window: an existing one with the same parent (or either null) is shown, one
    /// with another parent is destroyed and made anew, a missing one is made.
    void ShowModeless(QWidget* pParent);

    /// Shows a copy of `pBild`, or empties the window (null). Stops a running animation at once.
    /// Nothing happens while there is no window.
    void SetBild(CBild* pBild);
    /// Called when any picture record dies: empties the window when it was filled from that
    /// record.
    void RemoveBild(CBild* pBild) override;

    /// The clock of the animation's timer; an empty factory uses QTimers.
    void SetTimerFabrik(DiaTimerFabrik fabrik) { m_timerFabrik = std::move(fabrik); }

    // ---- what the window shows (for its owner and tests) ----
    bool IstOffen() const { return GetWindow() != nullptr; }
    const CBild* GetBild() const { return m_pBild.get(); }
    int ZoomModus() const { return m_nZoomModus; }
    QSize AnzeigeGroesse() const { return { m_nBildBreite, m_nBildHoehe }; }
    int Frame() const { return m_nFrame; }
    int Frames() const { return m_nFrames; }
    bool AnimationLaeuft() const { return m_nAnimation != 0; }
    int FrameDelay() const { return m_nFrameDelay; }
    int LoopCount() const { return m_nLoopCount; }
    /// True while the animation's timer is due to fire.
    bool AnimationsTimerAktiv() const { return m_pAnimTimer && m_pAnimTimer->IsAktiv(); }
    /// The picture area (its size is the area the zoom fits into); null without a window.
    QWidget* Flaeche() const;
    QScrollBar* HorizontalerBalken() const;
    QScrollBar* VertikalerBalken() const;
    /// The text of the status pane; empty without a status bar.
    QString StatusText() const;
    /// Opens the zoom popup centred at `globalPos` (the right mouse button does this) and
    /// returns it; it deletes itself when it closes.
    QMenu* ZoomPopup(const QPoint& globalPos);

protected:
    void OnCreateControls(QWidget& inhalt) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    class CFlaeche;
    friend class CFlaeche;

    void befehleEintragen();
    void zeichnen(QPainter& painter, const QRect& flaeche);
    void berechneBalken();
    void titelSetzen();
    QSize bildGroesse() const;
    QString bildPfad() const;
    void statusSetzen(const QString& text);
    void frameStatus();
    bool frameLaden();
    void frameWaehlen(int nFrame);
    void zoomSetzen(int nModus);
    void scrollen(QScrollBar* pBalken, int nNeu);
    void tasteGedrueckt(QKeyEvent& ereignis);
    void radGedreht(QWheelEvent& ereignis);
    void animationStarten(bool bFenster);
    void animationSchritt();
    void animationBeenden();
    void animationAbbrechen();
    void frameSpeichern();
    void framesSpeichern();
    PrivateProfile* ini() const;

    PrivateProfile* m_pIni = nullptr;
    DiaTimerFabrik m_timerFabrik;

    std::unique_ptr<CBild> m_pBild; ///< the copy, owned; null when empty
    const CBild* m_pQuelle = nullptr; ///< the record the copy was made from; compared only
    int m_nFrames = 1;
    bool m_bZeit = false; ///< frames are time frames (".gif"), else pages
    int m_nFrame = 0;
    int m_nAnimation = 0; ///< 0 none, 1 running, 2 stop requested
    bool m_bSchliessen = false;
    QString m_csTitel;
    int m_nZoomModus = 2;
    double m_fZoomX = 1.0;
    double m_fZoomY = 1.0;
    int m_nBildBreite = 0;
    int m_nBildHoehe = 0;
    int m_nFrameDelay = CFrameLeser::kStandardDelay; ///< 1/100 s
    int m_nLoopCount = 0;
    int m_nRestDurchlaeufe = 0; ///< passes left of a counted animation
    QString m_strWechselzeit; ///< string 242 of the running animation
    QRect m_rectAnim; ///< where the animation draws, in the picture area

    CFrameLeser m_frames; ///< the frames of a picture of several frames
    QImage m_frameBild; ///< the frame m_nFrame of such a picture
    CFrameLeser m_anim; ///< the running animation's reader
    QImage m_animBild; ///< the animation's frame shown now
    std::unique_ptr<IDiaTimer> m_pAnimTimer;

    // Widgets of the window, gone with it.
    QPointer<QWidget> m_pFlaeche;
    QPointer<QScrollBar> m_pHBalken;
    QPointer<QScrollBar> m_pVBalken;
};
