#pragma once
// IFrameZiel: where the frame player shows a transition. The full-screen window, the settings
// preview and the test dialog implement it: ZeigeFrame keeps the frame as its picture and
// paints it at once (QWidget::repaint, not a coalesced update, so every frame reaches the
// screen). GUI thread.

class QImage;

class IFrameZiel
{
public:
    virtual ~IFrameZiel() = default;
    /// Shows `frame` now. The player frees the frame right after the call, so a target that
    /// must show it again (a later paint event) keeps its own copy (QImage shares the pixels).
    virtual void ZeigeFrame(const QImage& frame) = 0;
};
