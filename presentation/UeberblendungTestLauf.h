#pragma once
// CUeberblendungTestLauf: the computing half of the transition test. It computes every
// transition of the table again and again between two plain pictures of a chosen size (old
// blue, new red), 25 frames each, without showing them, and keeps for each transition the
// summed computing time and the number of runs, so the user sees which transitions are too
// slow for a slide show on this computer.
//
// One row per table row, in table order at first; the rows can be sorted by name, by average
// time or by runs, also while a run goes on: the run then continues with the rows in their
// new order from its current index. The caller drives the run one computation at a time
// (Schritt), so whatever drives it (the test dialog's zero timer) stays responsive between
// computations.
//
// GUI thread or any single thread; the engine it makes computes on the caller's thread.

#include "presentation/Ueberblendung.h"
#include "presentation/UeberblendungUmgebung.h"

#include <QtCore/QString>
#include <QtGui/QImage>
#include <memory>
#include <vector>

class CUeberblendungTestLauf
{
public:
    /// One transition's record.
    struct Zeile
    {
        int nId = 0; ///< effect id
        qint64 nSumme = 0; ///< summed computing time in ms
        int nLaeufe = 0; ///< runs
        QString strText; ///< "name (row)"
    };
    enum Spalte { SPALTE_NAME = 0, SPALTE_ZEIT = 1, SPALTE_DURCHLAUF = 2, SPALTEN = 3 };
    /// The frames every computation makes unless the caller sets others.
    static constexpr int FRAMES = 25;

    /// The rows of the whole table; `umgebung` goes to the engine of every run. Its clock
    /// (when set) times the computations, else a QElapsedTimer does.
    explicit CUeberblendungTestLauf(UeberblendungUmgebung umgebung = UeberblendungUmgebung::System());
    ~CUeberblendungTestLauf();
    CUeberblendungTestLauf(const CUeberblendungTestLauf&) = delete;
    CUeberblendungTestLauf& operator=(const CUeberblendungTestLauf&) = delete;

    const std::vector<Zeile>& Zeilen() const { return m_arrZeilen; }
    /// Average time of a row in ms (unsigned integer division); 0 without runs.
    static quint64 Durchschnitt(const Zeile& zeile);
    /// The text of `spalte` of row `i` as the list shows it; empty outside.
    QString Text(int i, int spalte) const;

    /// Starts a run on pictures of w x h: makes the engine and both pictures, sets every
    /// row back to 0 runs and the index to the first row. False (and no run) when the
    /// pictures cannot be made.
    bool Start(int w, int h);
    bool Laeuft() const { return m_pEngine != nullptr; }
    /// Computes the row at the current index once, timed, and moves the index on (after the
    /// last row a new pass begins at the first). Returns the row computed, -1 without a run.
    int Schritt();
    /// Ends the run and frees the engine, its frames and the pictures. The rows keep their
    /// numbers.
    void Stopp();
    /// The row the next Schritt computes.
    int Index() const { return m_nIndex; }
    /// The frames each computation makes (at least 1).
    int Frames() const { return m_nFrames; }
    void SetFrames(int nFrames) { m_nFrames = nFrames < 1 ? 1 : nFrames; }

    /// Turns the direction of `spalte` round and sorts the rows by it (stable): names without
    /// regard to case, averages (rows without runs after all others in either direction),
    /// runs. The index keeps its number. Other columns are ignored.
    void Sortieren(int spalte);
    /// +1 or -1 (every column starts at +1).
    int Richtung(int spalte) const;

private:
    qint64 Jetzt() const;

    UeberblendungUmgebung m_Umgebung;
    std::vector<Zeile> m_arrZeilen;
    int m_nFrames = FRAMES;
    int m_arrRichtung[SPALTEN] = { 1, 1, 1 };
    std::unique_ptr<CUeberblendung> m_pEngine;
    QImage m_BildAlt;
    QImage m_BildNeu;
    int m_nIndex = 0;
};
