#pragma once
// CBefehlsTabelle: the one table of the main window's commands. One row per command id of
// the main menu, the picture view's context menu, both tool bars and the accelerator table:
// its text (the main menu's, else the context menu's, else the name of a key-only command),
// its keys, its menu icon pair, its "prompt\ntip" string (the string with the command's
// number), its enable rule, the library that owns its handler, and how the frame wraps that
// handler: the family (plain, picture dialog, document dialog, window), the parent, the hints
// before and after it, its tool-bar picture. CBefehlsFamilien, the menu icons and the tool-bar
// pictures read the row; nothing else keeps a list of command ids.
//
// A row's update handler comes from its rule. Only a row whose rule is Eigen may have an
// update handler of its own; FremdeUpdates names any other, and the frame refuses to start
// with one (it would be replaced without a word).
//
// A facts row must name a command of a menu, a tool bar or the keys; one that names none
// would be dropped without a word, so OhnePlatz names it and the frame refuses to start with
// one, as it does with a foreign update handler.
//
// The handlers themselves live in the frame's CCommandMap: a row has a handler exactly
// when the map has one for its id, and a row without one is disabled whatever its rule.
// The rows are built once from the command data (CMainFrameBefehle) and are constant.

#include "shell/befehle/BefehlsRegeln.h"
#include "ui/anschluss/BefehlsAnschluss.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtGui/QKeySequence>

#include <span>

class CCommandMap;

/// The family a library's handler is wrapped in (IBefehlsAnschluss's four ways to attach).
enum class BefehlsFamilie { Befehl, BildDialog, DokumentDialog, Fenster };
/// Whether the wrapped dialog or window gets the frame as its parent.
enum class BefehlsEltern { Rahmen, Ohne };
/// What the family sends after the handler: nothing, hint 14 after OK, hint 14 whatever the
/// result, the selection hint 12 (a window that shows the selection).
enum class HinweisDanach { Kein, TexteNeuNachOk, TexteNeu, Auswahl };

/// The picture a command shows on the tool bars (CBefehlsSymbole paints each); Keins = text only.
enum class BefehlsBild : quint8 {
    Keins,
    /// The program itself (the main window's icon), on no command.
    Programm,
    Datenbankverwaltung,
    DatenbankAuswaehlen,
    DatenbankReparieren,
    BildExportieren,
    BilderImportieren,
    Kopieren,
    Einfuegen,
    FilePrintPreview,
    Drucken,
    BilderSuchen,
    BilderSuchenErweitert,
    BilderAnzeigen,
    AlleMarkieren,
    Sortieren,
    ZeigeAusgewaehltes,
    Gruppentexte,
    Miniaturbilder,
    Vollbild,
    Bildfenster,
    Bilddaten,
    Feldansicht,
    Detailansicht,
    ErstesBild,
    VorherigesBild,
    NaechstesBild,
    LetztesBild,
    AppAbout,
    ContextHelp,
    Einstellungen,
    ScannenDatenbank,
    HtmlSeite,
    BatchKonvertierung,
    Diashow,
    DiashowMarkiert,
    NurMarkierte,
    AlleWieder,
    BbGroesse,
    /// The last picture: new ones go before it (the tests walk the values up to it).
    BbHelligkeitGamma,
};

/// What the table says of a command besides its text and keys; the members not named in a row
/// of the table keep these values.
struct BEFEHL_FAKTEN
{
    unsigned nID = 0;
    Regel regel = Regel::Immer;
    BefehlsBesitzer besitzer = BefehlsBesitzer::Shell;
    BefehlsFamilie familie = BefehlsFamilie::Befehl;
    BefehlsEltern eltern = BefehlsEltern::Rahmen;
    /// The hint sent before the handler (13: store pending text edits); 0 = none.
    int nHinweisVorher = 0;
    HinweisDanach danach = HinweisDanach::Kein;
    /// The handler does nothing while the open database is read-only.
    bool bNurSchreibbar = false;
    /// A window's place in the frame's idle update (1 first); 0 = after those, by id.
    int nLeerlauf = 0;
    /// Menu icon of the enabled and of the disabled item; 0 = none (CMenuSymbole).
    unsigned nSymbol = 0;
    unsigned nSymbolAus = 0;
    /// The tool-bar picture.
    BefehlsBild bild = BefehlsBild::Keins;
};

/// A command's row: its facts and what the menus, bars and keys give it.
struct BEFEHL_ZEILE : BEFEHL_FAKTEN
{
    QString strText;
    QList<QKeySequence> tasten;
    /// "prompt\ntip" (may be empty).
    QString strPromptTip;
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
    /// The rows whose rule is not Eigen but which have an update handler in `map`: a handler
    /// the rule's would replace. Empty in a correct program.
    static QList<unsigned> FremdeUpdates(const CCommandMap& map);
    /// The facts of every command, as written in the table (before the menus, bars and keys
    /// make rows of them).
    static std::span<const BEFEHL_FAKTEN> Fakten();
    /// The ids of the rows of `fakten` that no menu, tool bar or key list names: rows that
    /// would be lost. Empty in a correct program (the frame refuses to start otherwise).
    static QList<unsigned> OhnePlatz(std::span<const BEFEHL_FAKTEN> fakten);
    /// Text of a command no menu names (keys and the context-help button): it names the
    /// action and is its tool tip beside the button's picture; empty for the others.
    static QString TextOhneMenue(unsigned nID);
};
