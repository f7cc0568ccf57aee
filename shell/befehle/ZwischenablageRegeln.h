#pragma once
// The enable rules of the clipboard commands 32801, 32802, 32866 and 32944. Their rows in the
// command table are Eigen: besides the database (open, writable, keeping copies) they look at
// what the clipboard holds, which only the acquisition library can judge (its CErfassung
// answers the three questions). The shell's start (Features.cpp) hands the questions over
// once the library is attached; the rules themselves are pure functions of a snapshot, so
// the table of cases in the tests asks exactly what the frame asks.
//
// GUI thread only (the clipboard is read on every update pass).

#include <functional>

class CCommandMap;
class CKuvo;

/// What the clipboard holds, as the acquisition library answers it.
struct ZwischenablageFragen
{
    /// The program's picture block.
    std::function<bool()> hatBlock;
    /// Any format at all.
    std::function<bool()> hatEtwas;
    /// A picture or a file list with a picture file, and no read-only database open.
    std::function<bool()> kannEinfuegen;
};

/// One update pass's view of the database and the clipboard.
struct ZWISCHENABLAGE_ZUSTAND
{
    bool bOffen = false;
    bool bNurLesen = false;
    /// The database keeps copies of its pictures (false: it links to files elsewhere).
    bool bKopien = true;
    bool bBlock = false;
    bool bEtwas = false;
    bool bEinfuegen = false;
};

class CZwischenablageRegeln
{
public:
    /// The command ids these rules decide.
    static const unsigned kBefehle[4];

    /// Whether command `nID` (one of kBefehle) is available in `zustand`; false for others.
    static bool Erfuellt(unsigned nID, const ZWISCHENABLAGE_ZUSTAND& zustand);

    /// Installs the update handlers of the four rows in `map`: a row is enabled when it has
    /// a handler and its rule holds for `kuvo` (borrowed for the map's life) and `fragen`.
    /// Empty questions answer false.
    static void Installieren(CCommandMap& map, const CKuvo& kuvo, ZwischenablageFragen fragen);
};
