#pragma once
// CDlgDrehwinkel, "Drehwinkel bestimmen" (dialog 467): the modeless window of the size dialog's
// "..." button (3192) beside "Winkel (Grad)". The user draws a horizon over the picture with the
// left button; its angle (a line rising to the right is positive) turns four previews of the picture
// by -angle, -(angle + 180), -(angle + 90) and -(angle - 90), and a click on a preview writes its
// angle ("%0.2f") into the target field. A vertical line keeps the last angle.
//
// The window: the instruction 1310 at the top, the picture control 1268 below it and the previews
// 8207, 8210, 8208, 8209 (index 0 to 3) along the bottom, s x s each with s a fifth of the height,
// smaller when four do not fit the width (at least one pixel; below that nothing is drawn). Enter
// does nothing; Esc and the close box destroy the window, which frees its bitmaps. The line is
// painted over the picture control from the current points (3 pixels, grey 128, clipped to the
// shown picture). Cursor 244 while drawing, 461 over a preview (painted by imaging/BBSymbole).
//
// Ownership: the size dialog owns the object; the window is a child window of the dialog and goes
// with it. The picture is borrowed; the target field is held weakly, so once it is gone the
// previews write nowhere. GUI thread only.

#include "ui/frame/ModelessMain.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QImage>

#include <array>

class CBild;
class CMyBitmapCtrl;
class QLabel;
class QMouseEvent;

class CDlgDrehwinkel : public CModelessMain
{
    Q_OBJECT

public:
    /// The background of the corners a turn uncovers: nearly opaque red.
    static constexpr quint32 kHintergrund = 0xF0FF0000u;
    /// The preview controls in index order.
    static const std::array<int, 4> kMiniaturIds;

    explicit CDlgDrehwinkel(QObject* owner = nullptr);
    ~CDlgDrehwinkel() override;

    /// Shows the window over `pParent`: one under another parent is made anew, an existing one is
    /// shown, a missing one is made.
    void ShowModeless(QWidget* pParent);
    /// The field that receives the angle text (held weakly; null: none).
    void SetZielFenster(QWidget* pZiel) { m_pZiel = pZiel; }
    /// The picture and its loaded pixels (`bild` null: the picture's own bitmap). Nothing is shown
    /// without pixels or while the picture control has no room.
    void SetBild(CBild* pBild, const QImage& bild = QImage());
    /// Angle 0, no line.
    void Reset();
    /// The four previews from the small copy at the current angle.
    void MakeMiniaturen();
    /// Places the controls over the window's client area and shows the picture again.
    void Layout();

    double Winkel() const { return m_dWinkel; }
    /// The angle preview `nIndex` writes (0 to 3).
    double MiniaturWinkel(int nIndex) const;
    /// The preview under `pt` (content coordinates), -1 for none.
    int HitMiniatur(QPoint pt) const;
    QPoint LinieStart() const { return m_ptStart; }
    QPoint LinieEnde() const { return m_ptEnde; }
    bool Zeichnet() const { return m_bZeichnen; }
    bool UeberMiniatur() const { return m_bUeberMiniatur; }
    /// Where the picture is shown (content coordinates); the line is clipped to it.
    QRect BildRect() const { return m_rectBild; }
    const QImage& Anzeige() const { return m_anzeige; }
    const QImage& Miniatur(int nIndex) const { return m_miniatur.at(std::size_t(nIndex)); }
    /// The preview's size s of the last layout.
    int MiniaturGroesse() const { return m_nMiniatur; }
    /// The controls while the window exists.
    CMyBitmapCtrl* BildCtrl() const;
    CMyBitmapCtrl* MiniaturCtrl(int nIndex) const;

    /// Draws the line into the picture control (its coordinates start at the control's corner).
    void DrawLinie(QPainter& painter) const;

protected:
    void OnCreateControls(QWidget& inhalt) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnLButtonDown(QPoint pt);
    void OnMouseMove(QPoint pt);
    void OnLButtonUp();
    void NeuerWinkel();

    CBild* m_pBild = nullptr;
    QImage m_bild; // the pixels the caller handed over (shared)
    QImage m_anzeige;
    QRect m_rectBild;
    QImage m_klein;
    std::array<QImage, 4> m_miniatur;
    QPoint m_ptStart;
    QPoint m_ptEnde;
    double m_dWinkel = 0.0;
    int m_nMiniatur = 0;
    bool m_bZeichnen = false;
    bool m_bUeberMiniatur = false;
    QPointer<QWidget> m_pZiel;

    QPointer<QLabel> m_pText;
    QPointer<CMyBitmapCtrl> m_pBildCtrl;
    std::array<QPointer<CMyBitmapCtrl>, 4> m_pMiniaturCtrl;
};
