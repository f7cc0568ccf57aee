#pragma once
// A static that shows a sample of a brush description (BRUSHDATEN) where the user picks
// colours and brushes. The sample fills the whole widget over the button face and is
// outlined in black, drawn with the display quality of the program INI.
//
// GUI thread only.

#include "core/image/Pinsel.h"

#include <QtWidgets/QWidget>

class CMyBrushCtrl : public QWidget
{
    Q_OBJECT

public:
    /// Shows the record's defaults (solid black) until SetBrush.
    explicit CMyBrushCtrl(QWidget* parent = nullptr);

    /// Keeps a copy of `brush` and repaints at once.
    void SetBrush(BRUSHDATEN brush);
    const BRUSHDATEN& GetBrush() const { return m_brush; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BRUSHDATEN m_brush;
};
