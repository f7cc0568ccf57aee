#pragma once
// The small "Bitte warten ..." window shown while the program loads a folder at start-up.
// A frameless 300 x 100 window on the GUI thread: a four-corner gradient background, a red
// and blue frame, and a text whose gradient colours drift after every drawing. A 150 ms
// timer redraws the text only; it fires while the long operation's pump is served
// (LongOperationPump::poll), so the load decides the cadence. WarteAnzeige shows and ends it.

#include "core/image/Pinsel.h"

#include <QtCore/QTimer>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

class QPainter;

class CWaitFenster : public QWidget
{
public:
    static constexpr int Breite = 300;
    static constexpr int Hoehe = 100;
    static constexpr int TimerPeriodeMs = 150;

    /// What the last drawing painted (tests and the screenshot look at it).
    struct Zeichnung
    {
        bool hintergrund = false;
        bool text = false;
        bool rahmen = false;
    };

    /// A window owned by `owner` (the main window; may be null), not yet shown.
    explicit CWaitFenster(QWidget* owner);
    ~CWaitFenster() override;

    /// Draws the window into `painter`: with `erase` background, text and frame, else the
    /// text only; then lets the text colours drift.
    void drawWait(QPainter& painter, bool erase);
    /// The timer's step: redraws the text at once (also callable by a test's stepped clock).
    void tick();

    const BRUSHDATEN& textBrush() const { return m_textBrush; }
    Zeichnung letzteZeichnung() const { return m_letzte; }
    const QTimer& timer() const { return m_timer; }
    /// The timer itself, so a test can stop it and step the window by tick() alone.
    QTimer& timer() { return m_timer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    BRUSHDATEN m_hintergrund;
    BRUSHDATEN m_rahmenBrush;
    BRUSHDATEN m_textBrush;
    int m_rahmenBreite = 4;
    QFont m_font;
    QTimer m_timer;
    bool m_nurText = false; // set while tick() repaints
    Zeichnung m_letzte;
};
