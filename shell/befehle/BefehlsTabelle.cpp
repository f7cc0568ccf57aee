/*
 * Joins two sources into one row per command of the main window: the places where a command can be
 * reached (menus, tool bars, keys) supply ids, texts and keys, and a constant table supplies rule,
 * owner, pictures and the like. A place is what creates a row; facts for an id without a place are
 * left out of the rows and can be listed separately. The joined rows are sorted by id once, on
 * first use, and from then on only read, so lookups can use a binary search and hand out pointers.
 * A further check compares the rules with the update handlers registered in a command map.
 */
#include "shell/befehle/BefehlsTabelle.h"

#include "core/services/ViewHints.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "ui/frame/CommandMap.h"

#include <QtCore/QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using B = BefehlsBesitzer;
using R = Regel;
using F = BefehlsFamilie;
using E = BefehlsEltern;
using D = HinweisDanach;

// The facts of every command besides what the menus, bars and keys give (text, keys): rule,
// owner, family, parent, hints before and after, idle order and menu icon pair. Ids missing
// here are plain commands of the shell that are always allowed and have no icon or picture.
constexpr BEFEHL_FAKTEN kFakten[] = {
    // Commands on the current picture and on the picture under the mouse.
    { .nID = Res::ID_BILD_EXPORTIEREN,
        .regel = R::Ein,
        .besitzer = B::Shell,
        .nSymbol = 384,
        .nSymbolAus = 385,
        .bild = BefehlsBild::BildExportieren },
    { .nID = Res::ID_BILD_KOPIEREN_DATEI, .regel = R::Ein, .besitzer = B::Shell },
    { .nID = Res::ID_KOPIEREN,
        .regel = R::Ein,
        .besitzer = B::Shell,
        .nSymbol = 388,
        .nSymbolAus = 389,
        .bild = BefehlsBild::Kopieren },
    { .nID = Res::ID_VOLLBILD,
        .regel = R::Ein,
        .besitzer = B::Shell,
        .nSymbol = 412,
        .nSymbolAus = 413,
        .bild = BefehlsBild::Vollbild },
    { .nID = Res::ID_MAUS_BILD_EXPORTIEREN, .regel = R::Immer, .besitzer = B::Shell },
    { .nID = Res::ID_MAUS_BILD_KOPIEREN, .regel = R::Immer, .besitzer = B::Shell },
    { .nID = Res::ID_MAUS_HINTERGRUNDBILD, .regel = R::Immer, .besitzer = B::Presentation },
    // View commands.
    { .nID = Res::ID_MINIATURBILDER,
        .regel = R::Liste,
        .besitzer = B::Shell,
        .nSymbol = 410,
        .nSymbolAus = 411,
        .bild = BefehlsBild::Miniaturbilder },
    { .nID = Res::ID_DIASHOW,
        .regel = R::Liste,
        .besitzer = B::Presentation,
        .nSymbol = 444,
        .nSymbolAus = 445,
        .bild = BefehlsBild::Diashow },
    { .nID = Res::ID_DIASHOW_MARKIERT,
        .regel = R::Sel,
        .besitzer = B::Presentation,
        .nSymbol = 446,
        .nSymbolAus = 447,
        .bild = BefehlsBild::DiashowMarkiert },
    { .nID = Res::ID_ZOOMLEISTE, .regel = R::Eigen, .besitzer = B::Shell },
    { .nID = Res::ID_DATENBANKLEISTE, .regel = R::Eigen, .besitzer = B::Shell },
    { .nID = Res::ID_SYMBOLLEISTE2, .regel = R::Eigen, .besitzer = B::Shell },
    { .nID = Res::ID_VIEW_TOOLBAR, .regel = R::Eigen, .besitzer = B::Shell },
    { .nID = Res::ID_VIEW_STATUS_BAR, .regel = R::Eigen, .besitzer = B::Shell },
    { .nID = Res::ID_KLEINE_SCHRIFT, .regel = R::Eigen, .besitzer = B::Shell },
    { .nID = Res::ID_GROSSE_SCHRIFT, .regel = R::Eigen, .besitzer = B::Shell },
    { .nID = Res::ID_FELDANSICHT,
        .regel = R::Eigen,
        .besitzer = B::Shell,
        .nSymbol = 418,
        .nSymbolAus = 419,
        .bild = BefehlsBild::Feldansicht },
    { .nID = Res::ID_BILDAUDIO_KENNZEICHNEN, .regel = R::Eigen, .besitzer = B::Shell },
    // Modeless windows.
    { .nID = Res::ID_BILDFENSTER,
        .regel = R::Eigen,
        .besitzer = B::Presentation,
        .familie = F::Fenster,
        .danach = D::Auswahl,
        .nLeerlauf = 1,
        .nSymbol = 414,
        .nSymbolAus = 415,
        .bild = BefehlsBild::Bildfenster },
    { .nID = Res::ID_FILMFENSTER,
        .regel = R::Eigen,
        .besitzer = B::Presentation,
        .familie = F::Fenster,
        .nLeerlauf = 3 },
    { .nID = Res::ID_DETAILANSICHT,
        .regel = R::Sel1,
        .besitzer = B::Imaging,
        .familie = F::Fenster,
        .danach = D::Auswahl,
        .nSymbol = 420,
        .nSymbolAus = 421,
        .bild = BefehlsBild::Detailansicht },
    { .nID = Res::ID_BILDDATEN,
        .regel = R::Eigen,
        .besitzer = B::Search,
        .familie = F::Fenster,
        .danach = D::Auswahl,
        .nLeerlauf = 4,
        .nSymbol = 416,
        .nSymbolAus = 417,
        .bild = BefehlsBild::Bilddaten },
    { .nID = Res::ID_SUCHEN_ERSETZEN,
        .regel = R::Liste,
        .besitzer = B::Search,
        .familie = F::Fenster,
        .nLeerlauf = 2 },
    { .nID = Res::ID_RECHTSCHREIBUNG, .regel = R::Liste, .besitzer = B::Search, .familie = F::Fenster },
    { .nID = Res::ID_BILDAUDIOFENSTER,
        .regel = R::Sel1,
        .besitzer = B::Presentation,
        .familie = F::Fenster,
        .danach = D::Auswahl },
    { .nID = Res::ID_KURZHILFE, .regel = R::Eigen, .besitzer = B::Shell, .familie = F::Fenster },
    { .nID = Res::ID_RUECKGAENGIG,
        .regel = R::Eigen,
        .besitzer = B::Search,
        .familie = F::DokumentDialog,
        .nHinweisVorher = ViewHint::TEXTE_SPEICHERN },
    // Dialogs on the current picture.
    { .nID = Res::ID_BB_FARBEN,
        .regel = R::Bitmap,
        .besitzer = B::Imaging,
        .familie = F::BildDialog,
        .eltern = E::Ohne },
    { .nID = Res::ID_BB_TRANSPARENZ,
        .regel = R::Bitmap,
        .besitzer = B::Imaging,
        .familie = F::BildDialog,
        .eltern = E::Ohne },
    { .nID = Res::ID_BB_HELLIGKEIT,
        .regel = R::Bitmap,
        .besitzer = B::Imaging,
        .familie = F::BildDialog,
        .eltern = E::Ohne },
    { .nID = Res::ID_BB_HELLIGKEIT_GAMMA,
        .regel = R::Bitmap,
        .besitzer = B::Imaging,
        .familie = F::BildDialog,
        .eltern = E::Ohne,
        .nSymbol = 450,
        .nSymbolAus = 451,
        .bild = BefehlsBild::BbHelligkeitGamma },
    { .nID = Res::ID_BB_ROTE_AUGEN,
        .regel = R::Bitmap,
        .besitzer = B::Imaging,
        .familie = F::BildDialog,
        .eltern = E::Ohne },
    { .nID = Res::ID_BB_ROTE_AUGEN_ALT,
        .regel = R::Bitmap,
        .besitzer = B::Imaging,
        .familie = F::BildDialog,
        .eltern = E::Ohne },
    { .nID = Res::ID_BB_KOMPRIMIERUNG,
        .regel = R::Bitmap,
        .besitzer = B::Imaging,
        .familie = F::BildDialog,
        .eltern = E::Ohne },
    { .nID = Res::ID_BB_GROESSE,
        .regel = R::Bitmap,
        .besitzer = B::Imaging,
        .familie = F::BildDialog,
        .nSymbol = 448,
        .nSymbolAus = 449,
        .bild = BefehlsBild::BbGroesse },
    { .nID = Res::ID_BB_BILDTEXT_ERWEITERT,
        .regel = R::Ein,
        .besitzer = B::Imaging,
        .familie = F::BildDialog,
        .eltern = E::Ohne },
    { .nID = Res::ID_BB_BILDTEXT,
        .regel = R::Ein,
        .besitzer = B::Imaging,
        .familie = F::BildDialog,
        .eltern = E::Ohne },
    { .nID = Res::ID_BB_EXTERN,
        .regel = R::Bitmap,
        .besitzer = B::Imaging,
        .familie = F::BildDialog,
        .eltern = E::Ohne },
    { .nID = Res::ID_BB_SCHARFZEICHNEN,
        .regel = R::Bitmap,
        .besitzer = B::Imaging,
        .familie = F::BildDialog },
    { .nID = Res::ID_BB_ZERLEGEN, .regel = R::Ein, .besitzer = B::Imaging, .familie = F::BildDialog },
    { .nID = Res::ID_BB_FARBEN_REDUZIEREN,
        .regel = R::Bitmap,
        .besitzer = B::Imaging,
        .familie = F::BildDialog,
        .eltern = E::Ohne },
    { .nID = Res::ID_FILM_FILMFAHRT,
        .regel = R::Bitmap,
        .besitzer = B::Presentation,
        .familie = F::BildDialog,
        .eltern = E::Ohne },
    // Dialogs on the document.
    { .nID = Res::ID_EINSTELLUNGEN,
        .regel = R::Immer,
        .besitzer = B::Shell,
        .familie = F::DokumentDialog,
        .nHinweisVorher = ViewHint::TEXTE_SPEICHERN,
        .nSymbol = 434,
        .nSymbolAus = 435,
        .bild = BefehlsBild::Einstellungen },
    { .nID = Res::ID_HTML_SEITE,
        .regel = R::Liste,
        .besitzer = B::Export,
        .familie = F::DokumentDialog,
        .nHinweisVorher = ViewHint::TEXTE_SPEICHERN,
        .nSymbol = 440,
        .nSymbolAus = 441,
        .bild = BefehlsBild::HtmlSeite },
    { .nID = Res::ID_EXPORT_DATEI,
        .regel = R::Liste,
        .besitzer = B::Export,
        .familie = F::DokumentDialog,
        .nHinweisVorher = ViewHint::TEXTE_SPEICHERN },
    { .nID = Res::ID_FILM_DIASHOW,
        .regel = R::Liste,
        .besitzer = B::Presentation,
        .familie = F::DokumentDialog,
        .nHinweisVorher = ViewHint::TEXTE_SPEICHERN },
    { .nID = Res::ID_BB_ZUSAMMENSETZEN,
        .regel = R::Liste,
        .besitzer = B::Imaging,
        .familie = F::DokumentDialog,
        .nHinweisVorher = ViewHint::TEXTE_SPEICHERN },
    { .nID = Res::ID_BB_MEHRERE_DREHEN,
        .regel = R::Liste,
        .besitzer = B::Imaging,
        .familie = F::DokumentDialog,
        .nHinweisVorher = ViewHint::TEXTE_SPEICHERN },
    { .nID = Res::ID_GRUPPENTEXTE,
        .regel = R::SchreibenUndSel,
        .besitzer = B::Search,
        .familie = F::DokumentDialog,
        .eltern = E::Ohne,
        .nHinweisVorher = ViewHint::TEXTE_SPEICHERN,
        .danach = D::TexteNeuNachOk,
        .nSymbol = 408,
        .nSymbolAus = 409,
        .bild = BefehlsBild::Gruppentexte },
    { .nID = Res::ID_GRUPPENDATUM,
        .regel = R::SchreibenUndSel,
        .besitzer = B::Search,
        .familie = F::DokumentDialog,
        .eltern = E::Ohne,
        .nHinweisVorher = ViewHint::TEXTE_SPEICHERN,
        .danach = D::TexteNeu },
    { .nID = Res::ID_BILDEIGENSCHAFTEN,
        .regel = R::Props,
        .besitzer = B::Imaging,
        .familie = F::DokumentDialog },
    { .nID = Res::ID_SORTIERNUMMERN,
        .regel = R::ListeSchreibbar,
        .besitzer = B::Search,
        .familie = F::DokumentDialog,
        .bNurSchreibbar = true },
    // Plain dialogs.
    { .nID = Res::ID_SEITE_EINRICHTEN,
        .regel = R::Immer,
        .besitzer = B::Export,
        .familie = F::DokumentDialog },
    { .nID = Res::ID_EXPORT_VERZEICHNIS,
        .regel = R::Liste,
        .besitzer = B::Export,
        .familie = F::DokumentDialog },
    { .nID = Res::ID_FREIER_SPEICHER, .regel = R::Immer, .besitzer = B::Admin, .familie = F::DokumentDialog },
    { .nID = Res::ID_BATCH_KONVERTIERUNG,
        .regel = R::Liste,
        .besitzer = B::Export,
        .familie = F::DokumentDialog,
        .nSymbol = 442,
        .nSymbolAus = 443,
        .bild = BefehlsBild::BatchKonvertierung },
    { .nID = Res::ID_INTERNE_INFO, .regel = R::Immer, .besitzer = B::Shell, .familie = F::DokumentDialog },
    { .nID = Res::ID_EXPORT_TEXTDATEI,
        .regel = R::Liste,
        .besitzer = B::Export,
        .familie = F::DokumentDialog },
    { .nID = Res::ID_ICL_ZERLEGEN, .regel = R::Immer, .besitzer = B::Imaging, .familie = F::DokumentDialog },
    { .nID = Res::ID_DATEIFORMATE, .regel = R::Immer, .besitzer = B::Imaging, .familie = F::DokumentDialog },
    { .nID = Res::ID_SYSTEM_INFO, .regel = R::Immer, .besitzer = B::Shell, .familie = F::DokumentDialog },
    { .nID = Res::ID_SCHNAPPSCHUSS, .regel = R::Immer, .besitzer = B::Admin, .familie = F::DokumentDialog },
    { .nID = Res::ID_FARBFLAECHEN, .regel = R::Immer, .besitzer = B::Imaging, .familie = F::DokumentDialog },
    // Acquisition.
    { .nID = Res::ID_SCANNER_QUELLE, .regel = R::Immer, .besitzer = B::Admin },
    { .nID = Res::ID_SCANNEN_DATENBANK,
        .regel = R::Immer,
        .besitzer = B::Admin,
        .nSymbol = 438,
        .nSymbolAus = 439,
        .bild = BefehlsBild::ScannenDatenbank },
    { .nID = Res::ID_SCANNEN_DATEI, .regel = R::Immer, .besitzer = B::Admin },
    { .nID = Res::ID_BILDER_ANZEIGEN,
        .regel = R::Immer,
        .besitzer = B::Admin,
        .nSymbol = 400,
        .nSymbolAus = 401,
        .bild = BefehlsBild::BilderAnzeigen },
    { .nID = Res::ID_BILDER_IMPORTIEREN,
        .regel = R::Schreiben,
        .besitzer = B::Admin,
        .nSymbol = 386,
        .nSymbolAus = 387,
        .bild = BefehlsBild::BilderImportieren },
    { .nID = Res::ID_EXPORT_ZWISCHENABLAGE, .regel = R::Sel, .besitzer = B::Admin },
    // What the clipboard holds decides these four (shell/befehle/ZwischenablageRegeln.h).
    { .nID = Res::ID_IMPORT_ZWISCHENABLAGE, .regel = R::Eigen, .besitzer = B::Admin },
    { .nID = Res::ID_IMPORT_ZWISCHENABLAGE_KONVERTIERT, .regel = R::Eigen, .besitzer = B::Admin },
    { .nID = Res::ID_ZWISCHENABLAGE_LEEREN, .regel = R::Eigen, .besitzer = B::Admin },
    { .nID = Res::ID_EINFUEGEN,
        .regel = R::Eigen,
        .besitzer = B::Admin,
        .nSymbol = 390,
        .nSymbolAus = 391,
        .bild = BefehlsBild::Einfuegen },
    // Navigation and selection.
    { .nID = Res::ID_ERSTES_BILD,
        .regel = R::Liste,
        .besitzer = B::Shell,
        .nSymbol = 422,
        .nSymbolAus = 423,
        .bild = BefehlsBild::ErstesBild },
    { .nID = Res::ID_VORHERIGES_BILD,
        .regel = R::Liste,
        .besitzer = B::Shell,
        .nSymbol = 424,
        .nSymbolAus = 425,
        .bild = BefehlsBild::VorherigesBild },
    { .nID = Res::ID_NAECHSTES_BILD,
        .regel = R::Liste,
        .besitzer = B::Shell,
        .nSymbol = 426,
        .nSymbolAus = 427,
        .bild = BefehlsBild::NaechstesBild },
    { .nID = Res::ID_LETZTES_BILD,
        .regel = R::Liste,
        .besitzer = B::Shell,
        .nSymbol = 428,
        .nSymbolAus = 429,
        .bild = BefehlsBild::LetztesBild },
    { .nID = Res::ID_ZEIGE_AUSGEWAEHLTES,
        .regel = R::Eigen,
        .besitzer = B::Shell,
        .nSymbol = 406,
        .nSymbolAus = 407,
        .bild = BefehlsBild::ZeigeAusgewaehltes },
    { .nID = Res::ID_ALLE_MARKIEREN,
        .regel = R::Liste,
        .besitzer = B::Shell,
        .nSymbol = 402,
        .nSymbolAus = 403,
        .bild = BefehlsBild::AlleMarkieren },
    { .nID = Res::ID_MARKIERUNG_ENTFERNEN, .regel = R::Sel, .besitzer = B::Shell },
    { .nID = Res::ID_MARKIERUNG_UMDREHEN, .regel = R::Liste, .besitzer = B::Shell },
    { .nID = Res::ID_NUR_MARKIERTE,
        .regel = R::Sel,
        .besitzer = B::Shell,
        .bild = BefehlsBild::NurMarkierte },
    { .nID = Res::ID_ALLE_WIEDER, .regel = R::Eigen, .besitzer = B::Shell, .bild = BefehlsBild::AlleWieder },
    { .nID = Res::ID_GEHE_ZU_BILDNUMMER, .regel = R::Eigen, .besitzer = B::Shell },
    // Searches and sorting: the frame's side is the shell's, the dialogs are the search
    // library's, so a row has its handler once that library attached the dialog.
    { .nID = Res::ID_BILDER_SUCHEN,
        .regel = R::Offen,
        .besitzer = B::Search,
        .nSymbol = 396,
        .nSymbolAus = 397,
        .bild = BefehlsBild::BilderSuchen },
    { .nID = Res::ID_BILDER_SUCHEN_ERWEITERT,
        .regel = R::Offen,
        .besitzer = B::Search,
        .nSymbol = 398,
        .nSymbolAus = 399,
        .bild = BefehlsBild::BilderSuchenErweitert },
    { .nID = Res::ID_WORTLISTE, .regel = R::Offen, .besitzer = B::Search },
    { .nID = Res::ID_BILDVERGLEICH, .regel = R::Offen, .besitzer = B::Search },
    { .nID = Res::ID_SUCHEN_FARBEN, .regel = R::Offen, .besitzer = B::Search },
    { .nID = Res::ID_SUCHEN_BILDDATEN, .regel = R::Offen, .besitzer = B::Search },
    // The keyword management; afterwards the text pane shows or hides its keyword rows.
    { .nID = Res::ID_SCHLUESSELWORTVERWALTUNG, .regel = R::Immer, .besitzer = B::Search },
    { .nID = Res::ID_SORTIEREN,
        .regel = R::Liste,
        .besitzer = B::Search,
        .nSymbol = 404,
        .nSymbolAus = 405,
        .bild = BefehlsBild::Sortieren },
    // The database commands the shell does alone.
    { .nID = Res::ID_BILDER_LOESCHEN, .regel = R::Eigen, .besitzer = B::Shell },
    { .nID = Res::ID_DATENBANK_REPARIEREN,
        .regel = R::Schreiben,
        .besitzer = B::Shell,
        .nSymbol = 436,
        .nSymbolAus = 437,
        .bild = BefehlsBild::DatenbankReparieren },
    { .nID = Res::ID_MINIATUREN_NEU, .regel = R::Eigen, .besitzer = B::Shell },
    { .nID = Res::ID_EXPORT_BILDEIGENSCHAFTEN, .regel = R::Props, .besitzer = B::Shell },
    { .nID = Res::ID_IMPORT_BILDEIGENSCHAFTEN, .regel = R::Eigen, .besitzer = B::Shell },
    // Dialogs and imports of the administration and acquisition library behind the frame's side.
    { .nID = Res::ID_DATENBANK_TESTEN, .regel = R::Schreiben, .besitzer = B::Admin },
    { .nID = Res::ID_DATENBANK_INFO, .regel = R::Offen, .besitzer = B::Admin },
    { .nID = Res::ID_DATENBANKVERWALTUNG,
        .regel = R::Immer,
        .besitzer = B::Admin,
        .nSymbol = 380,
        .nSymbolAus = 381,
        .bild = BefehlsBild::Datenbankverwaltung },
    { .nID = Res::ID_DATENBANK_AUSWAEHLEN,
        .regel = R::Reg,
        .besitzer = B::Admin,
        .nSymbol = 382,
        .nSymbolAus = 383,
        .bild = BefehlsBild::DatenbankAuswaehlen },
    { .nID = Res::ID_ALLE_DATENBANKEN, .regel = R::Reg, .besitzer = B::Admin },
    { .nID = Res::ID_DATENBANKEN_ARCHIVIEREN, .regel = R::Reg, .besitzer = B::Admin },
    { .nID = Res::ID_EXTERNE_DB_IMPORTIEREN, .regel = R::Immer, .besitzer = B::Admin },
    { .nID = Res::ID_EXTERNE_DB_SUCHEN, .regel = R::Immer, .besitzer = B::Admin },
    { .nID = Res::ID_EXTERNE_DB_VERKNUEPFEN, .regel = R::Immer, .besitzer = B::Admin },
    { .nID = Res::ID_IMPORT_DATEI, .regel = R::Schreiben, .besitzer = B::Admin },
    { .nID = Res::ID_AUSGEWAEHLTE_IMPORTIEREN, .regel = R::Eigen, .besitzer = B::Admin },
    { .nID = Res::ID_UEBERSCHREIBEN_ZWISCHENABLAGE, .regel = R::Eigen, .besitzer = B::Admin },
    // The text import reads through the export library; printing needs its print job.
    { .nID = Res::ID_IMPORT_TEXTDATEI, .regel = R::Schreiben, .besitzer = B::Export },
    { .nID = Res::ID_DRUCKEN,
        .regel = R::Liste,
        .besitzer = B::Export,
        .nSymbol = 394,
        .nSymbolAus = 395,
        .bild = BefehlsBild::Drucken },
    { .nID = Res::ID_FILE_PRINT_PREVIEW,
        .regel = R::Liste,
        .besitzer = B::Export,
        .nSymbol = 392,
        .nSymbolAus = 393,
        .bild = BefehlsBild::FilePrintPreview },
    { .nID = Res::ID_FILE_PRINT, .regel = R::Liste, .besitzer = B::Export },
    // Help and update.
    { .nID = Res::ID_HELP_FINDER, .regel = R::Immer, .besitzer = B::Help },
    { .nID = Res::ID_HELP, .regel = R::Immer, .besitzer = B::Help },
    { .nID = Res::ID_HELP_INDEX, .regel = R::Immer, .besitzer = B::Help },
    { .nID = Res::ID_HOLVENAR_SUCHEN, .regel = R::Immer, .besitzer = B::Update },
    { .nID = Res::ID_SYSTEMINFO_PROGRAMM, .regel = R::Eigen, .besitzer = B::Shell },
    { .nID = Res::ID_FILE_MRU_FIRST, .regel = R::Eigen, .besitzer = B::Shell },
    // The help menu's commands with a button.
    { .nID = Res::ID_APP_ABOUT,
        .regel = R::Immer,
        .besitzer = B::Shell,
        .nSymbol = 430,
        .nSymbolAus = 431,
        .bild = BefehlsBild::AppAbout },
    { .nID = Res::ID_CONTEXT_HELP,
        .regel = R::Immer,
        .besitzer = B::Shell,
        .nSymbol = 432,
        .nSymbolAus = 433,
        .bild = BefehlsBild::ContextHelp },
};

} // namespace

// Supplies the text of a command that a tool bar or a key names without one, since those sources
// give ids only. The menus are read before them and the first text stays, so a text listed here
// has no effect on the row of a command that also stands in a menu. The lookup is a plain switch
// and does not touch the rows, which matters because it is called while they are still being
// built.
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
    // An id not listed gives an empty string, not an error. The caller still makes a row from it,
    // so a button or key without a menu entry and without a case here becomes a valid row with no
    // text.
    default:
        return {};
    }
}

namespace {

// Walks a menu tree depth first and calls f for each entry that is a command, in the order in
// which the menu lists them. For the entries A, a submenu holding B and a separator, then C, the
// calls are f(A), f(B), f(C). That order counts for the caller, which keeps the first text it
// meets for an id. Inside this template F is the type of the callable and hides the alias F for
// BefehlsFamilie declared above.
template<typename F> void fuerJeden(const QList<MENU_EINTRAG>& eintraege, F&& f)
{
    for (const MENU_EINTRAG& e : eintraege) {
        // The submenu test comes first, so an entry that opens a submenu is never reported itself,
        // even if it carries an id. An entry with neither a submenu nor an id, such as a
        // separator, falls through both branches. The callable is passed on as it is, without
        // forwarding, so that every level of the recursion uses the same object and its captured
        // state.
        if (!e.untermenue.isEmpty())
            fuerJeden(e.untermenue, f);
        else if (e.nID != 0)
            f(e);
    }
}

/// The rows the menus, bars and keys give, with their texts and keys, without their facts.
QHash<unsigned, BEFEHL_ZEILE> zeilenMitPlatz()
{
    // Keyed by command id, because one command can turn up in several places and all of them must
    // end in the same row. The hash has no useful order; whoever needs one has to sort afterwards.
    QHash<unsigned, BEFEHL_ZEILE> zeilen;
    // Makes the row of a command unless it exists already. It captures the hash by reference, so
    // the loops below all fill the same one, and the order in which they run decides whose text a
    // command gets.
    const auto zeile = [&zeilen](unsigned nID, const QString& strText) {
        // Id 0 marks an entry without a command and must not become a row. For an id already
        // present the call does nothing, so the earlier text wins: a command first met in the main
        // menu keeps that text when the context menu, a tool bar or a key names it again, even if
        // the later text is different or empty.
        if (nID == 0 || zeilen.contains(nID))
            return;
        // Only id and text are set here. Everything else keeps the default of the row type, and
        // for a command that has no entry in the table of facts these defaults are also the final
        // values.
        BEFEHL_ZEILE z;
        z.nID = nID;
        z.strText = strText;
        zeilen.insert(nID, z);
    };
    // The main menu goes first and therefore has the say over the text, then the context menu adds
    // the commands found only there. Moving a later loop ahead of these two would let the fixed
    // texts, or empty ones, replace the menu texts.
    fuerJeden(CMainFrameBefehle::Hauptmenue(), [&](const MENU_EINTRAG& e) { zeile(e.nID, e.strText); });
    fuerJeden(CMainFrameBefehle::Kontextmenue(), [&](const MENU_EINTRAG& e) { zeile(e.nID, e.strText); });
    // Both tool bars give bare ids, so the text is looked up separately. For a command already
    // known from a menu the lookup is made but its result is dropped, as the row is there.
    for (const unsigned nToolBar : { unsigned(Res::IDR_MAINFRAME), unsigned(Res::IDR_TOOLBAR2) })
        for (const unsigned nID : CMainFrameBefehle::ToolBarBefehle(nToolBar))
            zeile(nID, CBefehlsTabelle::TextOhneMenue(nID));
    // Keys come last because they add to rows as well as create them. A command reachable by key
    // alone gets its row here; for the others only the key is new.
    for (const AKZELERATOR& a : CMainFrameBefehle::Akzeleratoren()) {
        zeile(a.nID, CBefehlsTabelle::TextOhneMenue(a.nID));
        // Stands outside the helper on purpose of the data: the helper leaves an existing row
        // alone, yet each further key of a command has to be recorded. With two keys for one
        // command, the first pass creates or finds the row and adds key one, the second pass finds
        // it and adds key two, in the order of the key list.
        zeilen[a.nID].tasten += a.taste;
    }
    // The second help-topics command reaches the frame from help windows only.
    zeile(Res::ID_HELP_INDEX, CBefehlsTabelle::TextOhneMenue(Res::ID_HELP_INDEX));
    // Every call builds the whole set anew, without facts and without prompts from the string
    // table. Callers that need it repeatedly have to keep the result themselves.
    return zeilen;
}

// Completes the rows in three steps: lay the facts over the rows that have a place, load the
// prompt of each row, then sort by id. The sort has to be the last word on the order, since the
// binary search in Zeile depends on it. The result is a new list each time; Zeilen makes sure that
// this work is done once.
QList<BEFEHL_ZEILE> baueZeilen()
{
    QHash<unsigned, BEFEHL_ZEILE> zeilen = zeilenMitPlatz();
    for (const BEFEHL_FAKTEN& f : kFakten) {
        // Uses find and not the index operator, which would insert a row for an unknown id and so
        // give a place to a command that no menu, bar or key offers.
        const auto it = zeilen.find(f.nID);
        if (it == zeilen.end())
            continue; // named by OhnePlatz, the frame does not start with it
        // Assigns only the base part of the row, so all facts are replaced in one go while the
        // text and keys gathered from the places stay. For ID_DRUCKEN the row receives rule Liste,
        // owner Export and the pair 394 and 395, and its id is overwritten with the same value.
        // The assignment covers the whole base part, so a field the table entry does not name
        // takes the default of the facts type. If an id stood in the table twice, the later entry
        // would win completely.
        static_cast<BEFEHL_FAKTEN&>(*it) = f;
    }
    QList<BEFEHL_ZEILE> liste;
    liste.reserve(zeilen.size());
    // Runs over all rows, including those without facts, so a plain command gets its prompt as
    // well. The reference is not const because the prompt is written into the row in the hash
    // before the row is copied to the list.
    for (BEFEHL_ZEILE& z : zeilen) {
        z.strPromptTip = StringTable::load(int(z.nID));
        liste.append(z);
    }
    // The hash hands out its rows in an arbitrary order that can differ between runs, so this sort
    // is what makes the list usable and repeatable. Ids are unique as keys of the hash, hence no
    // two rows compare equal and an unstable sort gives one definite result.
    std::sort(liste.begin(), liste.end(),
        [](const BEFEHL_ZEILE& a, const BEFEHL_ZEILE& b) { return a.nID < b.nID; });
    return liste;
}

} // namespace

// Gives access to the one shared list of rows, in ascending order of id. The first caller pays for
// reading the menus, bars, keys and string table; later calls return the same list.
const QList<BEFEHL_ZEILE>& CBefehlsTabelle::Zeilen()
{
    // A local static is initialised on first use, and the language guarantees that this happens
    // once even if several threads arrive together. The list is const and never rebuilt, so
    // pointers and references to its rows stay valid until the program's statics are destroyed. It
    // also means that texts and prompts are fixed as they were at the first call.
    static const QList<BEFEHL_ZEILE> zeilen = baueZeilen();
    return zeilen;
}

// Finds a row by binary search. The pointer leads into the shared list, so the caller must not
// delete it and may keep it. A null pointer means that the command has no place, which is also the
// answer for an id that appears in the table of facts alone; callers have to test for it.
const BEFEHL_ZEILE* CBefehlsTabelle::Zeile(unsigned nID)
{
    const QList<BEFEHL_ZEILE>& zeilen = Zeilen();
    // The comparison must use the same field and direction as the sort in baueZeilen, otherwise
    // the search may miss rows that exist. It takes a row on the left and a bare id on the right,
    // so no dummy row is needed for the search.
    const auto it = std::lower_bound(
        zeilen.begin(), zeilen.end(), nID, [](const BEFEHL_ZEILE& z, unsigned n) { return z.nID < n; });
    // The search yields the first row whose id is not smaller than nID, which need not be a match.
    // With rows 10, 20 and 30, asking for 20 stops at 20 and succeeds; 25 stops at 30 and fails
    // the comparison; 40 gives the end, which must be tested first because it may not be
    // dereferenced.
    return it != zeilen.end() && it->nID == nID ? &*it : nullptr;
}

// Answers for any id, known or not, so callers need no null test. An id without a row counts as
// Immer. That includes an id with facts but no place: the rule in its table entry is not consulted
// here.
Regel CBefehlsTabelle::RegelVon(unsigned nID)
{
    const BEFEHL_ZEILE* pZeile = Zeile(nID);
    return pZeile ? pZeile->regel : Regel::Immer;
}

// Returns a view of the constant table, not a copy; the table lives as long as the program, so the
// view does too. The entries come in the order they are written, not sorted by id, and include
// those that never reach a row, which makes this the input for OhnePlatz when the whole table is
// to be checked.
std::span<const BEFEHL_FAKTEN> CBefehlsTabelle::Fakten()
{
    return kFakten;
}

// Lists the ids of the given facts that no menu, bar or key offers, which are exactly the entries
// baueZeilen would skip. The facts are a parameter, so a caller can check any set and not just the
// built-in table. The result keeps the order of the input and repeats an id that occurs there
// twice; an empty list means that every entry has a place.
QList<unsigned> CBefehlsTabelle::OhnePlatz(std::span<const BEFEHL_FAKTEN> fakten)
{
    // Keeps its own set of places, built at the first call, and does not go through Zeilen. The
    // check therefore works without loading prompts from the string table or joining any facts.
    static const QHash<unsigned, BEFEHL_ZEILE> mitPlatz = zeilenMitPlatz();
    QList<unsigned> ids;
    for (const BEFEHL_FAKTEN& f : fakten)
        if (!mitPlatz.contains(f.nID))
            ids.append(f.nID);
    return ids;
}

// Finds commands for which the rule and the command map both claim to decide the state: the row
// has a rule other than Eigen, yet the map holds an update handler. Eigen is the rule under which
// such a handler is expected, so those rows are passed over. The ids come out ascending, following
// the rows. A handler for an id without a row is not reported, because only rows are examined.
QList<unsigned> CBefehlsTabelle::FremdeUpdates(const CCommandMap& map)
{
    QList<unsigned> ids;
    for (const BEFEHL_ZEILE& zeile : Zeilen())
        if (zeile.regel != Regel::Eigen && map.HasUpdate(zeile.nID))
            ids.append(zeile.nID);
    return ids;
}

// Gives a fixed short name for an owner. The result points to a string literal, so it stays valid
// for the whole run and must not be freed.
const char* CBefehlsTabelle::Name(BefehlsBesitzer besitzer)
{
    // Has no default label, so a compiler with the usual switch warning can point out an
    // enumerator that lacks a case when the enum grows.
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
    // Reached only by a value that matches no case, for instance one made by a cast. The caller
    // still gets a printable string and never a null pointer.
    return "?";
}
