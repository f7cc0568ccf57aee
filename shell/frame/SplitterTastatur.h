#pragma once
// "Teilen" (57653): the bar of the main window's splitter moved by keyboard and mouse, as the
// command does on Windows. While the move runs, the pointer shows the splitting cursor; the
// arrow keys across the bar move it by 16 pixels (with Ctrl by one), the mouse moves it by as
// much as the pointer moves; Enter or a click keeps the place, Esc (or another window becoming
// active) puts the bar back where it was. The bar never gets smaller parts than their minimum
// sizes allow. Every other key and click is swallowed
// while the move runs, so no command starts in between.
//
// Start makes a move object as a child of the splitter; it filters the application's input
// events until the move ends and then deletes itself. At most one move runs per splitter.
// GUI thread only.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QPointer>

#include <optional>

class QSplitter;

class CSplitterTastatur : public QObject
{
public:
    /// Pixels one arrow key moves the bar; with Ctrl one pixel.
    static constexpr int kSchritt = 16;

    /// Starts a move of the first bar of `splitter` (nothing when one runs or the splitter has
    /// fewer than two parts). The running move, or null.
    static CSplitterTastatur* Starte(QSplitter& splitter);
    /// The move running on `splitter`, or null.
    static CSplitterTastatur* Laufend(const QSplitter& splitter);

    ~CSplitterTastatur() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CSplitterTastatur(QSplitter& splitter);
    /// Puts the bar `nPosition` pixels from the splitter's start, as far as the parts allow.
    void Setze(int nPosition);
    int Position() const;
    void Ende(bool bBehalten);

    QPointer<QSplitter> m_pSplitter;
    QList<int> m_vorher;
    /// The pointer's last place seen during the move (global), null before the first move.
    std::optional<QPoint> m_zeiger;
    bool m_bLaeuft = false;
};
