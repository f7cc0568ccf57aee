#pragma once
// An animation window: a child widget that plays frames from a bitmap strip, optionally
// over a second strip that slides beneath them as a moving background. Its one user is
// the text pane's logo.
//
// Everything runs on the GUI thread: the window owns a QTimer that advances and draws
// one frame per delay; there is no worker and nothing to join. The window belongs to its
// parent and dies with it, before the application object does. Step() is what a timer
// tick does, so tests drive the animation frame by frame without waiting.
//
// Drawing: each frame is composed into an off-screen picture of the client size
// (the canvas), and paintEvent only shows the canvas. On the first frame drawn while
// visible, the canvas starts as a rendering of what lay under the window (the parent
// and the siblings below it); without a background strip that rendering is what the
// transparent modes lay the frames over. A framed window draws a sunken 1-pixel frame
// (black left and top, white right and bottom) one pixel inside its edge and the
// animation inside the rectangle 2 pixels in from every side.
//
// Modes of Play:
//   2      fill with the button face, then stretch the frame over the rectangle;
//   3      the background, with the frame laid over it at its own size where the frame
//          is not the key colour (top-left of the rectangle);
//   4      as 3, the frame stretched to the whole rectangle first;
//   other  the frame copied at its own size to the rectangle's top-left.
// The background of modes 3 and 4 is, with a background strip, its current step
// stretched over the button face; without one, what lay under the window.
// Stretching picks whole pixels (nearest), so a key colour stays a key colour.
//
// Loads are checked against the bitmaps: a grid of no columns or rows, more frames than
// cells, or background steps that leave the strip are refused (false, nothing changed),
// and Play keeps its range within the frames, so no drawing reads outside a bitmap.

#include "platform/values/ColorRef.h"

#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class QTimer;

class CAnimWnd : public QWidget
{
    Q_OBJECT

public:
    /// The default delay between two frames in milliseconds.
    static constexpr int kStandardDelay = 60;

    /// A child of `parent` (object name "ctl_<id>") at `rect` in the parent's client
    /// coordinates; `framed` gives the sunken frame; shown at once when `visible`.
    static CAnimWnd* Create(QWidget* parent, int id, bool visible, bool framed, const QRect& rect);
    /// Stops and deletes `wnd`; false when it is not a live animation window.
    static bool Destroy(CAnimWnd* wnd);
    /// True while `wnd` is an animation window that has not been destroyed.
    static bool IsValid(const CAnimWnd* wnd);

    explicit CAnimWnd(QWidget* parent, bool framed);
    ~CAnimWnd() override;

    /// Stops the animation and takes bitmap `bitmapId` (the program's own pictures,
    /// then the bitmap resources) as the frames: `frameCount` frames in a grid of
    /// `columns` x `rows`. False, with the old strip kept, when the bitmap is missing or
    /// the grid does not fit it. The caller starts again.
    bool LoadStrip(int bitmapId, int frameCount, int columns, int rows);
    bool LoadStrip(const QImage& strip, int frameCount, int columns, int rows);
    /// The moving background: step i is the `source`-sized part of the strip whose
    /// top-left corner is at (i x `xStep`, i x `yStep`). False, nothing changed, when the
    /// bitmap is missing, `source` is empty or the last step leaves the strip. Does not
    /// stop a running animation.
    bool LoadBlendStrip(int bitmapId, int frameCount, int xStep, int yStep, const QRect& source);
    bool LoadBlendStrip(const QImage& strip, int frameCount, int xStep, int yStep, const QRect& source);
    /// The moving background as `frameCount` steps in a grid of `columns` x `rows`.
    bool LoadBlendGrid(int bitmapId, int frameCount, int columns, int rows);
    bool LoadBlendGrid(const QImage& strip, int frameCount, int columns, int rows);
    /// Milliseconds between frames (a running animation takes it at its next tick).
    void SetDelay(int milliseconds);
    int Delay() const { return m_nDelay; }

    /// Plays frames `first` to `last` (-1: the strip's last frame; beyond it: clamped)
    /// `loops` times (below 1: endlessly) in `mode` with the key colour `parameter`
    /// (modes 3 and 4). Draws the first frame now. A window that already plays starts
    /// over; there is never more than one timer per window. False without a strip, with
    /// `first` outside the strip or `last` before `first`.
    bool Play(int first, int last, int loops, int mode, ColorRef parameter);
    /// Play from the first to the last frame, endlessly.
    bool Start(int mode, ColorRef parameter);
    /// Stops at once; does nothing when the window does not play.
    void Stop();
    bool IsPlaying() const;

    /// One tick of the timer: advance, and draw the new frame (or end the play).
    void Step();

    /// The frame and background step drawn last.
    int CurrentFrame() const { return m_nFrame; }
    int CurrentBackgroundFrame() const { return m_nBgFrame; }
    /// The rectangle the frames go into (2 pixels in when framed).
    QRect FrameRect() const;
    bool IsFramed() const { return m_bFramed; }
    const QTimer* Timer() const { return m_pTimer; }

    /// A picture of the program's own (see AnimBilder) or a bitmap resource; null when
    /// there is none.
    static QImage LoadBitmap(int bitmapId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw();
    QImage RenderUnderneath() const;
    QImage PreparedBackground(const QRect& rect) const;
    void LayTransparent(const QImage& frame, const QImage& background, const QPoint& at, const QRect& clip);

    QImage m_frames;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nCount = 0;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;

    QImage m_bgStrip;
    int m_nBgXStepOrColumns = 0;
    int m_nBgYStepOrRows = 0;
    int m_nBgCount = 0; // 0: no background strip
    int m_nBgFrameWidth = 0;
    int m_nBgFrameHeight = 0;
    QRect m_bgSource; // empty: grid

    int m_nFirst = 0;
    int m_nLast = 0;
    int m_nLoops = -1;
    int m_nMode = 0;
    ColorRef m_key;
    bool m_bFramed = false;
    int m_nDelay = kStandardDelay;

    int m_nFrame = 0;
    int m_nBgFrame = 0;
    int m_nPasses = 0;
    QImage m_canvas; // client size; null until the first frame drawn while visible
    QImage m_underneath; // what lay under the window when it first drew
    bool m_bRendering = false; // paintEvent paints nothing while we render what lies under us
    QTimer* m_pTimer = nullptr;
};
