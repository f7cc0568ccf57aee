#pragma once
// A static that paints a small graphic its owner picks by number: 1 a bar whose grey runs
// from black on the left to white on the right, 2 a wedge growing from a point at the left
// to the full height at the right, shaded from white to black. Other numbers (0 when made)
// paint nothing, and the parent shows through. Both shapes are anti-aliased and outlined in
// black.
//
// GUI thread only.

#include <QtWidgets/QWidget>

class CMyGraphicElement : public QWidget
{
    Q_OBJECT

public:
    enum Typ : int {
        Nichts = 0,
        VerlaufBalken = 1, ///< gradient bar
        VerlaufKeil = 2, ///< gradient wedge
    };

    explicit CMyGraphicElement(QWidget* parent = nullptr);

    /// The element painted from now on; the owner sets it before the widget shows.
    void SetTyp(int typ);
    int GetTyp() const { return m_nTyp; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nTyp = Nichts;
};
