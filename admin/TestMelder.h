#pragma once
// ITestMelder: how the silent database test reports to its caller (the archive run), in place
// of a window that receives progress messages. The four calls stand for the four kinds of
// progress message the archive's window understands (MSG_FORTSCHRITT's wParam 1 to 4).
//
// Called on the GUI thread, from inside the test.

#include <QtCore/QString>

class ITestMelder
{
public:
    /// The kinds of progress message, as the archive's window numbers them.
    enum Art { ART_BEREICH = 1, ART_POSITION = 2, ART_POSITION_UND_GESAMT = 3, ART_FEHLER = 4 };

    virtual ~ITestMelder() = default;

    /// Sets the item progress range to `n`.
    virtual void Bereich(int n) = 0;
    /// Sets the item position to `n`.
    virtual void Position(int n) = 0;
    /// Sets the item position to `n` and advances the overall bar by one.
    virtual void PositionUndGesamt(int n) = 0;
    /// Appends `text` to the application's error list.
    virtual void Fehler(const QString& text) = 0;
};
