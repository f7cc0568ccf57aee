/*
 * Creates the waiting window on demand, places it and closes it; the state only moves forward, and
 * a QPointer follows the window, which deletes itself.
 */
#include "ui/work/WarteAnzeige.h"

#include "ui/work/WaitFenster.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

WarteAnzeige::WarteAnzeige(QWidget* hauptfenster)
    : m_hauptfenster(hauptfenster)
{
}

WarteAnzeige::~WarteAnzeige()
{
    ende();
}

bool WarteAnzeige::start()
{
    if (m_zustand != Zustand::NichtGestartet)
        return false;
    m_zustand = Zustand::Gezeigt;
    m_fenster = new CWaitFenster(m_hauptfenster);
    m_fenster->setAttribute(Qt::WA_DeleteOnClose);

    QRect bezug;
    if (m_hauptfenster && m_hauptfenster->isVisible() && !m_hauptfenster->isMinimized()) {
        bezug = m_hauptfenster->frameGeometry();
    } else {
        QScreen* screen = m_hauptfenster ? m_hauptfenster->screen() : QGuiApplication::primaryScreen();
        if (screen)
            bezug = screen->availableGeometry();
    }
    QRect lage(0, 0, CWaitFenster::Breite, CWaitFenster::Hoehe);
    // On a 1920 x 1080 area at the origin, the centre (959, 539) gives the top left (810, 490).
    lage.moveCenter(bezug.center());
    m_fenster->move(lage.topLeft());
    m_fenster->show();
    return true;
}

void WarteAnzeige::ende()
{
    m_zustand = Zustand::Beendet;
    // Already null if the main window, as parent, deleted it first.
    if (m_fenster) {
        // Closing deletes it (WA_DeleteOnClose); the pointer clears itself then.
        m_fenster->close();
        // Deletion waits for the event loop; clearing here makes fenster() null at once.
        m_fenster = nullptr;
    }
}
