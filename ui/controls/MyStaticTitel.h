#pragma once
// The title and hint text at the top of nearly every dialog and property page: the text on
// the background brush and in the text colour the user picks in the colour settings
// ([Farben] BrushBk and [Farben] Schrift of the program INI).
//
// Both colours are read once, when the widget is made (the dialog makes it in place of the
// plain static of its template); a title shown later keeps the colours it started with, as
// every dialog always did. A caption that starts with "#" is a list of string numbers joined
// by ";" (such as "#2015;2016"): the texts of those strings, one after the other, become the
// text shown. Anything else is shown as it is.
//
// Painting: the brush fills the widget, a 3-D rectangle (black top and left, white bottom
// and right) is drawn along its edge, and the text goes 2 pixels inside in the widget's
// font, word-wrapped, tabs expanded. Hints are long German sentences, so the size hint and
// heightForWidth give room for the whole wrapped text.
//
// GUI thread only.

#include "core/image/Pinsel.h"
#include "platform/values/ColorRef.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class CMyStaticTitel : public QWidget
{
    Q_OBJECT

public:
    /// A title with an empty caption; reads the brush and the text colour now.
    explicit CMyStaticTitel(QWidget* parent = nullptr);
    /// A title with `caption` (resolved as setText does); reads the colours now.
    explicit CMyStaticTitel(const QString& caption, QWidget* parent = nullptr);

    /// Sets the caption: "#id;id;..." becomes the joined texts of the string numbers that
    /// are not 0 and that the string table holds (a number it lacks adds nothing); any
    /// other caption is shown as it is.
    void setText(const QString& caption);
    /// The text shown (after resolving the string numbers).
    QString text() const { return m_strText; }

    /// The caption `caption` stands for (see setText).
    static QString ResolveCaption(const QString& caption);

    /// The background brush and the text colour read when the title was made.
    const BRUSHDATEN& Brush() const { return m_brush; }
    ColorRef TextColor() const { return m_textColor; }
    /// Replaces both colours and repaints (the colour settings page's sample title shows a
    /// choice before it is stored); nothing is read or written.
    void SetFarben(const BRUSHDATEN& brush, ColorRef textColor);

    /// The pixels the text may use inside the frame and margin, on every side.
    static constexpr int kRand = 2;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void LoadFarben();
    QSize TextSize(int textWidth) const;

    BRUSHDATEN m_brush;
    ColorRef m_textColor;
    QString m_strText;
};
