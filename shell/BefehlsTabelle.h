#pragma once
// CBefehlsTabelle: the one table of the main window's commands. One row per command id of
// the main menu, the picture view's context menu, both tool bars and the accelerator table:
// its text (the main menu's, else the context menu's, else the name of a key-only command),
// its keys, its menu icon pair, its "prompt\ntip" string (the string with the command's
// number), its enable rule and the library that owns its handler.
//
// The handlers themselves live in the frame's CCommandMap: a row has a handler exactly
// when the map has one for its id, and a row without one is disabled whatever its rule.
// The rows are built once from the command data (CMainFrameBefehle) and are constant.

#include "shell/BefehlsRegeln.h"
#include "ui/BefehlsAnschluss.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QKeySequence>

struct BEFEHL_ZEILE
{
    unsigned nID = 0;
    QString strText;
    QList<QKeySequence> tasten;
    /// Menu icon of the enabled and of the disabled item; 0 = none (CMenuSymbole).
    unsigned nSymbol = 0;
    unsigned nSymbolAus = 0;
    /// "prompt\ntip" (may be empty).
    QString strPromptTip;
    Regel regel = Regel::Immer;
    BefehlsBesitzer besitzer = BefehlsBesitzer::Shell;
};

class CBefehlsTabelle
{
public:
    /// Every row, in order of the ids.
    static const QList<BEFEHL_ZEILE>& Zeilen();
    /// The row of `nID`, or null.
    static const BEFEHL_ZEILE* Zeile(unsigned nID);
    /// The rule of `nID`: Immer for an id without a row.
    static Regel RegelVon(unsigned nID);
    /// The owner's name for reports ("shell", "presentation", ...).
    static const char* Name(BefehlsBesitzer besitzer);
    /// Text of a command no menu names (keys and the context-help button): it names the
    /// action and is its tool tip beside the button's picture; empty for the others.
    static QString TextOhneMenue(unsigned nID);
};
