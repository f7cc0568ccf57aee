/*
 * Builds one table with a row for each command the frame offers, and answers lookups by command
 * id. baueZeilen collects the ids from the menus, toolbars and accelerators of CMainFrameBefehle,
 * lays the rules and owners of kRegeln over them, and adds symbols and texts. Zeilen builds the
 * table at its first call and keeps it; Zeile searches it by halving, which relies on the rows
 * being sorted by id, and RegelVon builds on Zeile. A new command therefore needs an entry in one
 * of those sources as well as a rule.
 */
#include "shell/BefehlsTabelle.h"

#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "shell/MainFrameBefehle.h"
#include "shell/MenuSymbole.h"

#include <QtCore/QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One line of kRegeln. It only changes a row that the menus, toolbars or accelerators have already
// produced and does not create one.
struct REGEL_EINTRAG
{
    // Signed like the constants in the switch below; baueZeilen casts it, since the rows are keyed
    // by unsigned ids.
    int nID;
    Regel regel;
    BefehlsBesitzer besitzer;
};

using B = BefehlsBesitzer;
using R = Regel;

// Rule and owner of every command. Ids missing here are "always" and the shell's.
constexpr REGEL_EINTRAG kRegeln[] = {
    // Commands on the current picture and on the picture under the mouse.
    { Res::ID_BILD_EXPORTIEREN, R::Ein, B::Shell },
    { Res::ID_BILD_KOPIEREN_DATEI, R::Ein, B::Shell },
    { Res::ID_KOPIEREN, R::Ein, B::Shell },
    { Res::ID_VOLLBILD, R::Ein, B::Shell },
    { Res::ID_MAUS_BILD_EXPORTIEREN, R::Immer, B::Shell },
    { Res::ID_MAUS_BILD_KOPIEREN, R::Immer, B::Shell },
    { Res::ID_MAUS_HINTERGRUNDBILD, R::Immer, B::Presentation },
    // View commands.
    { Res::ID_MINIATURBILDER, R::Liste, B::Shell },
    { Res::ID_DIASHOW, R::Liste, B::Presentation },
    { Res::ID_DIASHOW_MARKIERT, R::Sel, B::Presentation },
    { Res::ID_ZOOMLEISTE, R::Eigen, B::Shell },
    { Res::ID_DATENBANKLEISTE, R::Eigen, B::Shell },
    { Res::ID_SYMBOLLEISTE2, R::Eigen, B::Shell },
    { Res::ID_VIEW_TOOLBAR, R::Eigen, B::Shell },
    { Res::ID_VIEW_STATUS_BAR, R::Eigen, B::Shell },
    { Res::ID_KLEINE_SCHRIFT, R::Eigen, B::Shell },
    { Res::ID_GROSSE_SCHRIFT, R::Eigen, B::Shell },
    { Res::ID_FELDANSICHT, R::Eigen, B::Shell },
    { Res::ID_BILDAUDIO_KENNZEICHNEN, R::Eigen, B::Presentation },
    // Modeless windows.
    { Res::ID_BILDFENSTER, R::Eigen, B::Presentation },
    { Res::ID_FILMFENSTER, R::Eigen, B::Presentation },
    { Res::ID_DETAILANSICHT, R::Sel1, B::Imaging },
    { Res::ID_BILDDATEN, R::Eigen, B::Search },
    { Res::ID_SUCHEN_ERSETZEN, R::Liste, B::Search },
    { Res::ID_RECHTSCHREIBUNG, R::Liste, B::Search },
    { Res::ID_BILDAUDIOFENSTER, R::Sel1, B::Presentation },
    { Res::ID_KURZHILFE, R::Eigen, B::Shell },
    { Res::ID_RUECKGAENGIG, R::Eigen, B::Search },
    // Dialogs on the current picture.
    { Res::ID_BB_FARBEN, R::Bitmap, B::Imaging },
    { Res::ID_BB_TRANSPARENZ, R::Bitmap, B::Imaging },
    { Res::ID_BB_HELLIGKEIT, R::Bitmap, B::Imaging },
    { Res::ID_BB_HELLIGKEIT_GAMMA, R::Bitmap, B::Imaging },
    { Res::ID_BB_ROTE_AUGEN, R::Bitmap, B::Imaging },
    { Res::ID_BB_KOMPRIMIERUNG, R::Bitmap, B::Imaging },
    { Res::ID_BB_GROESSE, R::Bitmap, B::Imaging },
    { Res::ID_BB_BILDTEXT_ERWEITERT, R::Ein, B::Imaging },
    { Res::ID_BB_BILDTEXT, R::Ein, B::Imaging },
    { Res::ID_BB_EXTERN, R::Bitmap, B::Imaging },
    { Res::ID_BB_SCHARFZEICHNEN, R::Bitmap, B::Imaging },
    { Res::ID_BB_ZERLEGEN, R::Ein, B::Imaging },
    { Res::ID_BB_FARBEN_REDUZIEREN, R::Bitmap, B::Imaging },
    { Res::ID_FILM_FILMFAHRT, R::Bitmap, B::Presentation },
    // Dialogs on the document.
    { Res::ID_EINSTELLUNGEN, R::Immer, B::Shell },
    { Res::ID_HTML_SEITE, R::Liste, B::Export },
    { Res::ID_EXPORT_DATEI, R::Liste, B::Export },
    { Res::ID_FILM_DIASHOW, R::Liste, B::Presentation },
    { Res::ID_BB_ZUSAMMENSETZEN, R::Liste, B::Imaging },
    { Res::ID_BB_MEHRERE_DREHEN, R::Liste, B::Imaging },
    { Res::ID_GRUPPENTEXTE, R::SchreibenUndSel, B::Search },
    { Res::ID_GRUPPENDATUM, R::SchreibenUndSel, B::Search },
    { Res::ID_BILDEIGENSCHAFTEN, R::Props, B::Imaging },
    { Res::ID_SORTIERNUMMERN, R::ListeSchreibbar, B::Search },
    // Plain dialogs.
    { Res::ID_SEITE_EINRICHTEN, R::Immer, B::Export },
    { Res::ID_EXPORT_VERZEICHNIS, R::Liste, B::Export },
    { Res::ID_FREIER_SPEICHER, R::Immer, B::Admin },
    { Res::ID_BATCH_KONVERTIERUNG, R::Liste, B::Export },
    { Res::ID_INTERNE_INFO, R::Immer, B::Shell },
    { Res::ID_EXPORT_TEXTDATEI, R::Liste, B::Export },
    { Res::ID_ICL_ZERLEGEN, R::Immer, B::Imaging },
    { Res::ID_DATEIFORMATE, R::Immer, B::Imaging },
    { Res::ID_SYSTEM_INFO, R::Immer, B::Shell },
    { Res::ID_SCHNAPPSCHUSS, R::Immer, B::Admin },
    { Res::ID_FARBFLAECHEN, R::Immer, B::Imaging },
    // Acquisition.
    { Res::ID_SCANNER_QUELLE, R::Immer, B::Admin },
    { Res::ID_SCANNEN_DATENBANK, R::Schreiben, B::Admin },
    { Res::ID_SCANNEN_DATEI, R::Immer, B::Admin },
    { Res::ID_BILDER_ANZEIGEN, R::Immer, B::Admin },
    { Res::ID_BILDER_IMPORTIEREN, R::Schreiben, B::Admin },
    { Res::ID_EXPORT_ZWISCHENABLAGE, R::Sel, B::Admin },
    { Res::ID_IMPORT_ZWISCHENABLAGE, R::Schreiben, B::Admin },
    { Res::ID_IMPORT_ZWISCHENABLAGE_KONVERTIERT, R::Schreiben, B::Admin },
    { Res::ID_ZWISCHENABLAGE_LEEREN, R::Immer, B::Admin },
    { Res::ID_EINFUEGEN, R::Schreiben, B::Admin },
    // Navigation and selection.
    { Res::ID_ERSTES_BILD, R::Liste, B::Shell },
    { Res::ID_VORHERIGES_BILD, R::Liste, B::Shell },
    { Res::ID_NAECHSTES_BILD, R::Liste, B::Shell },
    { Res::ID_LETZTES_BILD, R::Liste, B::Shell },
    { Res::ID_ZEIGE_AUSGEWAEHLTES, R::Eigen, B::Shell },
    { Res::ID_ALLE_MARKIEREN, R::Liste, B::Shell },
    { Res::ID_MARKIERUNG_ENTFERNEN, R::Sel, B::Shell },
    { Res::ID_MARKIERUNG_UMDREHEN, R::Liste, B::Shell },
    { Res::ID_NUR_MARKIERTE, R::Sel, B::Shell },
    { Res::ID_ALLE_WIEDER, R::Eigen, B::Shell },
    { Res::ID_GEHE_ZU_BILDNUMMER, R::Eigen, B::Shell },
    // Searches and sorting: the frame's side is the shell's, the dialogs are the search
    // library's, so a row has its handler once that library attached the dialog.
    { Res::ID_BILDER_SUCHEN, R::Offen, B::Search },
    { Res::ID_BILDER_SUCHEN_ERWEITERT, R::Offen, B::Search },
    { Res::ID_WORTLISTE, R::Offen, B::Search },
    { Res::ID_BILDVERGLEICH, R::Offen, B::Search },
    { Res::ID_SUCHEN_FARBEN, R::Offen, B::Search },
    { Res::ID_SUCHEN_BILDDATEN, R::Offen, B::Search },
    { Res::ID_SORTIEREN, R::Liste, B::Search },
    // The database commands the shell does alone.
    { Res::ID_BILDER_LOESCHEN, R::Eigen, B::Shell },
    { Res::ID_DATENBANK_REPARIEREN, R::Schreiben, B::Shell },
    { Res::ID_MINIATUREN_NEU, R::Eigen, B::Shell },
    { Res::ID_EXPORT_BILDEIGENSCHAFTEN, R::Props, B::Shell },
    { Res::ID_IMPORT_BILDEIGENSCHAFTEN, R::Eigen, B::Shell },
    // Dialogs and imports of the administration and acquisition library behind the frame's side.
    { Res::ID_DATENBANK_TESTEN, R::Schreiben, B::Admin },
    { Res::ID_DATENBANK_INFO, R::Offen, B::Admin },
    { Res::ID_DATENBANKVERWALTUNG, R::Immer, B::Admin },
    { Res::ID_DATENBANK_AUSWAEHLEN, R::Reg, B::Admin },
    { Res::ID_ALLE_DATENBANKEN, R::Reg, B::Admin },
    { Res::ID_DATENBANKEN_ARCHIVIEREN, R::Reg, B::Admin },
    { Res::ID_EXTERNE_DB_IMPORTIEREN, R::Schreiben, B::Admin },
    { Res::ID_EXTERNE_DB_SUCHEN, R::Immer, B::Admin },
    { Res::ID_EXTERNE_DB_VERKNUEPFEN, R::Immer, B::Admin },
    { Res::ID_IMPORT_DATEI, R::Schreiben, B::Admin },
    { Res::ID_AUSGEWAEHLTE_IMPORTIEREN, R::Eigen, B::Admin },
    { Res::ID_UEBERSCHREIBEN_ZWISCHENABLAGE, R::Eigen, B::Admin },
    // The text import reads through the export library; printing needs its print job.
    { Res::ID_IMPORT_TEXTDATEI, R::Schreiben, B::Export },
    { Res::ID_DRUCKEN, R::Liste, B::Export },
    { Res::ID_FILE_PRINT_PREVIEW, R::Liste, B::Export },
    { Res::ID_FILE_PRINT, R::Liste, B::Export },
    // Help and update.
    { Res::ID_HELP_FINDER, R::Immer, B::Help },
    { Res::ID_HELP, R::Immer, B::Help },
    { Res::ID_HELP_INDEX, R::Immer, B::Help },
    { Res::ID_HOLVENAR_SUCHEN, R::Immer, B::Update },
    { Res::ID_SYSTEMINFO_PROGRAMM, R::Eigen, B::Shell },
    { Res::ID_FILE_MRU_FIRST, R::Eigen, B::Shell },
};

} // namespace

// Supplies the texts of commands that reach the table through a toolbar or an accelerator. For a
// command already found in a menu the result is ignored, because the row keeps its first text. An
// id not listed here gives an empty text, and its row is made all the same.
QString CBefehlsTabelle::TextOhneMenue(unsigned nID)
{
    switch (int(nID)) {
    case Res::ID_EDIT_COPY:
        return u"Kopieren"_s;
    case Res::ID_EDIT_PASTE:
        return u"Einfügen"_s;
    case Res::ID_FILE_PRINT:
        return u"Drucken"_s;
    case Res::ID_HELP:
        return u"Hilfe"_s;
    case Res::ID_CONTEXT_HELP:
        return u"Direkthilfe"_s;
    case Res::ID_HELP_INDEX:
        return u"Hilfethemen"_s;
    default:
        return {};
    }
}

namespace {

// Walks the menu tree depth first and calls f for the leaves only. An entry with a submenu is
// never passed on itself, even if it carries an id, and leaves with id 0 are left out. The
// recursion hands f on as an lvalue, so one and the same callable sees the whole tree and may
// collect state.
template<typename F> void fuerJeden(const QList<MENU_EINTRAG>& eintraege, F&& f)
{
    for (const MENU_EINTRAG& e : eintraege) {
        if (!e.untermenue.isEmpty())
            fuerJeden(e.untermenue, f);
        else if (e.nID != 0)
            f(e);
    }
}

// Works in a fixed order: first the ids with their texts, then rules and owners, then symbols and
// string resources, and sorting last. The hash serves to find duplicates while collecting; its
// order means nothing.
QList<BEFEHL_ZEILE> baueZeilen()
{
    QHash<unsigned, BEFEHL_ZEILE> zeilen;
    // The first call for an id wins and later ones change nothing. As the main menu is read first,
    // its text beats that of the context menu, and both beat TextOhneMenue. Id 0 gets no row.
    const auto zeile = [&zeilen](unsigned nID, const QString& strText) {
        if (nID == 0 || zeilen.contains(nID))
            return;
        BEFEHL_ZEILE z;
        z.nID = nID;
        z.strText = strText;
        zeilen.insert(nID, z);
    };
    fuerJeden(CMainFrameBefehle::Hauptmenue(), [&](const MENU_EINTRAG& e) { zeile(e.nID, e.strText); });
    fuerJeden(CMainFrameBefehle::Kontextmenue(), [&](const MENU_EINTRAG& e) { zeile(e.nID, e.strText); });
    for (const unsigned nToolBar : { unsigned(Res::IDR_MAINFRAME), unsigned(Res::IDR_TOOLBAR2) })
        for (const unsigned nID : CMainFrameBefehle::ToolBarBefehle(nToolBar))
            zeile(nID, CBefehlsTabelle::TextOhneMenue(nID));
    for (const AKZELERATOR& a : CMainFrameBefehle::Akzeleratoren()) {
        // Makes sure the row exists before the next line uses operator[], which would otherwise
        // insert a default row without its id. For a command known from a menu this call does
        // nothing.
        zeile(a.nID, CBefehlsTabelle::TextOhneMenue(a.nID));
        // Adds instead of assigning, so a command with two accelerators keeps both.
        zeilen[a.nID].tasten += a.taste;
    }
    // The second help-topics command reaches the frame from help windows only.
    zeile(Res::ID_HELP_INDEX, CBefehlsTabelle::TextOhneMenue(Res::ID_HELP_INDEX));

    for (const REGEL_EINTRAG& r : kRegeln) {
        const auto it = zeilen.find(unsigned(r.nID));
        // A rule whose id none of the sources named is dropped here; RegelVon then answers Immer
        // for that id, whatever kRegeln says. In the other direction, a row without a rule keeps
        // the defaults of BEFEHL_ZEILE.
        if (it == zeilen.end())
            continue;
        it->regel = r.regel;
        it->besitzer = r.besitzer;
    }
    QList<BEFEHL_ZEILE> liste;
    liste.reserve(zeilen.size());
    // Taken by reference, so the fields are filled in the hash's row and the finished row is then
    // copied into the list.
    for (BEFEHL_ZEILE& z : zeilen) {
        z.nSymbol = CMenuSymbole::SymbolId(z.nID, CMenuSymbole::ART_AN);
        // 0 stands for no symbol in the off state; SymbolId is asked for that state only when the
        // command has a symbol.
        z.nSymbolAus
            = CMenuSymbole::HatSymbol(z.nID) ? CMenuSymbole::SymbolId(z.nID, CMenuSymbole::ART_AUS) : 0;
        // The command id doubles as the number of its string resource, so no separate mapping is
        // needed.
        z.strPromptTip = StringTable::load(int(z.nID));
        liste.append(z);
    }
    // Needed by Zeile, whose binary search gives wrong answers on unsorted rows. Ids are unique
    // here, being the keys of the hash, so the order is fully determined.
    std::sort(liste.begin(), liste.end(),
        [](const BEFEHL_ZEILE& a, const BEFEHL_ZEILE& b) { return a.nID < b.nID; });
    return liste;
}

} // namespace

const QList<BEFEHL_ZEILE>& CBefehlsTabelle::Zeilen()
{
    // Built once, at the first call, and unchanged from then on, so pointers handed out by Zeile
    // stay good while the program runs. Texts loaded from the string table are likewise those of
    // the first call. baueZeilen must not call Zeilen, Zeile or RegelVon, since that would enter
    // this initialisation a second time.
    static const QList<BEFEHL_ZEILE> zeilen = baueZeilen();
    return zeilen;
}

const BEFEHL_ZEILE* CBefehlsTabelle::Zeile(unsigned nID)
{
    const QList<BEFEHL_ZEILE>& zeilen = Zeilen();
    // Finds the first row whose id is not below nID, which need not be a match. With rows 10, 20
    // and 30, looking for 20 stops at 20 and returns it, 25 stops at 30 and gives null, and 40
    // reaches the end and gives null.
    const auto it = std::lower_bound(
        zeilen.begin(), zeilen.end(), nID, [](const BEFEHL_ZEILE& z, unsigned n) { return z.nID < n; });
    return it != zeilen.end() && it->nID == nID ? &*it : nullptr;
}

Regel CBefehlsTabelle::RegelVon(unsigned nID)
{
    const BEFEHL_ZEILE* pZeile = Zeile(nID);
    // An unknown id counts as always enabled, in line with the rule for ids missing from kRegeln.
    return pZeile ? pZeile->regel : Regel::Immer;
}

// Returns string literals, so the caller neither frees nor copies them. The switch has no default,
// which lets a compiler warn when a new owner lacks its name; the "?" is left for values outside
// the enumeration.
const char* CBefehlsTabelle::Name(BefehlsBesitzer besitzer)
{
    switch (besitzer) {
    case BefehlsBesitzer::Shell:
        return "shell";
    case BefehlsBesitzer::Presentation:
        return "presentation";
    case BefehlsBesitzer::Search:
        return "search";
    case BefehlsBesitzer::Imaging:
        return "imaging";
    case BefehlsBesitzer::Admin:
        return "admin";
    case BefehlsBesitzer::Export:
        return "export";
    case BefehlsBesitzer::Update:
        return "update";
    case BefehlsBesitzer::Help:
        return "help";
    }
    return "?";
}
