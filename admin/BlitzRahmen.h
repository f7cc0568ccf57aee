#pragma once
// CBlitzRahmen: a 3-pixel white frame around a rectangle of the screen, shown over every window:
// four override-redirect bars outside the window manager's reach, so it shows with and without a
// compositor and nothing is ever drawn into the root window (no XOR frames). The capture's
// optical signal and the flashing of a chosen control. GUI thread only.

#include <QtCore/QList>
#include <QtCore/QRect>

class QWidget;

class CBlitzRahmen
{
public:
    static constexpr int kRand = 3;

    CBlitzRahmen() = default;
    ~CBlitzRahmen();
    CBlitzRahmen(const CBlitzRahmen&) = delete;
    CBlitzRahmen& operator=(const CBlitzRahmen&) = delete;

    /// Shows the frame around `rect` (outside it).
    void Zeigen(const QRect& rect);
    void Verbergen();
    bool IstSichtbar() const;
    /// The four bars (made at the first Zeigen), so the capture never hides them as its own.
    const QList<QWidget*>& Balken() const { return m_balken; }

private:
    QList<QWidget*> m_balken;
};
