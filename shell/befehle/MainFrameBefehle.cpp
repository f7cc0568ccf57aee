/*
 * Turns static tables of menus, tool bars and keys into one shared QAction per command id, and
 * runs each triggered command through the frame's command map. The tables are registered with
 * CBarResources first; the constructor reads them back from there and creates the actions, from
 * which the menu bar, tool bars and context menu are then filled. Enabled states are asked of the
 * map when a popup opens, when one of the update methods is called, and once more just before a
 * command runs. The id stored in an action's data ties these steps together.
 */
#include "shell/befehle/MainFrameBefehle.h"

#include "resources/BefehlsIds.h"
#include "resources/DialogIds.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/befehle/BefehlsSymbole.h"
#include "shell/befehle/BefehlsTabelle.h"
#include "ui/frame/CmdUI.h"
#include "ui/frame/CommandMap.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtGui/QStatusTipEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A command is an entry with an id and no children. The readers of these tables test the children
// first and the id second, so an entry with both would be treated as a sub-menu and its id
// ignored.
MENU_EINTRAG befehl(int nID, const QString& strText)
{
    return { unsigned(nID), strText, {} };
}

// The separator is the default entry: id 0 and no children. BaueMenue and KontextMenue draw it as
// a line, and fuerJedenBefehl passes over it.
MENU_EINTRAG trenner()
{
    return {};
}

// The list must not be empty: with id 0 and no children the entry could not be told from a
// separator, and its text would be lost.
MENU_EINTRAG untermenue(const QString& strText, QList<MENU_EINTRAG> eintraege)
{
    return { 0, strText, std::move(eintraege) };
}

/// The text a button shows without image: the menu text before its shortcut, access keys
/// taken out ("&&" stays one "&").
QString knopfText(const QString& strText)
{
    // With "&Drucken...\tStrg+P" the part before the tab is "&Drucken...", and the loop then drops
    // the access key mark, leaving "Drucken...".
    const QString strVorTab = strText.section(u'\t', 0, 0);
    QString strKnopf;
    for (qsizetype i = 0; i < strVorTab.size(); ++i) {
        // The mark is skipped and the character after it is copied unseen, which is why the second
        // "&" of a pair survives. A lone "&" at the very end has nothing to mark and is left out.
        if (strVorTab[i] == u'&' && i + 1 < strVorTab.size())
            ++i;
        else if (strVorTab[i] == u'&')
            continue;
        strKnopf += strVorTab[i];
    }
    return strKnopf;
}

// The id is the one NeueAktion or KontextMenue put into the action's data. An action without data
// reads as 0, which is no command; the list form of Aktualisiere relies on that.
unsigned befehlsId(const QAction& aktion)
{
    return aktion.data().toUInt();
}

/// Calls `f` for each command entry of `eintraege` and their sub-menus.
template<typename F> void fuerJedenBefehl(const QList<MENU_EINTRAG>& eintraege, F&& f)
{
    // Visits in table order, depth first. The order matters to the constructor, because the first
    // entry seen for an id gives its action the text.
    for (const MENU_EINTRAG& e : eintraege) {
        if (!e.untermenue.isEmpty())
            fuerJedenBefehl(e.untermenue, f);
        else if (e.nID != 0)
            f(e);
    }
}

} // namespace

// A command's text here becomes the text of its shared action, and so also the source of its
// tool-bar caption. What follows a tab is display only and binds no key, so a changed shortcut has
// to be changed in Akzeleratoren as well. The recent databases sub-menu is recognised later by its
// ID_FILE_MRU_FIRST entry, which therefore has to stay directly inside it.
QList<MENU_EINTRAG> CMainFrameBefehle::Hauptmenue()
{
    using namespace Res;
    return {
        untermenue(u"&Datei"_s,
            {
                befehl(ID_BILD_EXPORTIEREN, u"Bild exportieren ..."_s),
                befehl(ID_BILD_KOPIEREN_DATEI, u"Bild kopieren (Dateicopy) ..."_s),
                trenner(),
                befehl(ID_SEITE_EINRICHTEN, u"Seite einrichten ..."_s),
                befehl(ID_DRUCKEN, u"&Drucken...\tStrg+P"_s),
                befehl(ID_FILE_PRINT_PREVIEW, u"Sei&tenansicht"_s),
                befehl(ID_FILE_PRINT_SETUP, u"Drucker&einrichtung..."_s),
                trenner(),
                befehl(ID_HTML_SEITE, u"&HTML Seite erzeugen ..."_s),
                trenner(),
                befehl(ID_FILM_DIASHOW, u"Filmerstellung (DiaShow) ..."_s),
                befehl(ID_FILM_FILMFAHRT, u"Filmerstellung (Filmfahrt) ..."_s),
                trenner(),
                befehl(ID_EINSTELLUNGEN, u"Einstellungen ..."_s),
                untermenue(u"Import"_s,
                    {
                        untermenue(u"Scanner"_s,
                            {
                                befehl(ID_SCANNER_QUELLE, u"Quelle auswählen ..."_s),
                                befehl(ID_SCANNEN_DATENBANK, u"Scannen in Datenbank"_s),
                                befehl(ID_SCANNEN_DATEI, u"Scannen in Datei"_s),
                            }),
                        befehl(ID_BILDER_IMPORTIEREN, u"Bilder importieren ...\tStrg+I"_s),
                        befehl(ID_SCHNAPPSCHUSS, u"Schnappschuß ...\tF11"_s),
                    }),
                befehl(ID_BILDER_ANZEIGEN, u"Bilder anzeigen ..."_s),
                befehl(ID_BATCH_KONVERTIERUNG, u"Batch Konvertierung ..."_s),
                befehl(ID_SCHLUESSELWORTVERWALTUNG, u"Schlüsselwortverwaltung ..."_s),
                befehl(ID_FARBFLAECHEN, u"Farbflächen erzeugen ..."_s),
                trenner(),
                befehl(ID_APP_EXIT, u"&Beenden"_s),
            }),
        untermenue(u"Datenban&k"_s,
            {
                befehl(ID_DATENBANKVERWALTUNG, u"Datenbankverwaltung ..."_s),
                befehl(ID_DATENBANK_AUSWAEHLEN, u"Datenbank auswählen ..."_s),
                untermenue(u"Externe Datenbank öffnen / importieren"_s,
                    {
                        befehl(ID_EXTERNE_DB_IMPORTIEREN, u"Externe Datenbank importieren ..."_s),
                        befehl(ID_EXTERNE_DB_SUCHEN, u"Externe Datenbanken suchen (verknüpfen,öffnen) ..."_s),
                        befehl(ID_EXTERNE_DB_VERKNUEPFEN, u"Externe Datenbanken verknüpfen ..."_s),
                    }),
                befehl(ID_DATENBANKEN_ARCHIVIEREN, u"Datenbanken archivieren ..."_s),
                trenner(),
                befehl(ID_DATENBANK_REPARIEREN, u"Datenbank reparieren und komprimieren"_s),
                befehl(ID_BILDER_LOESCHEN, u"Bilder löschen ..."_s),
                trenner(),
                befehl(ID_DATENBANK_TESTEN, u"Test der Datenbank"_s),
                befehl(ID_DATENBANK_INFO, u"Datenbankinformationen ..."_s),
                trenner(),
                befehl(ID_MINIATUREN_NEU, u"Miniaturbilder neu erstellen"_s),
                befehl(ID_ALLE_DATENBANKEN, u"Alle Datenbanken auf einen Blick ..."_s),
                trenner(),
                untermenue(u"Zuletzt aufgerufene Datenbanken"_s,
                    {
                        befehl(ID_FILE_MRU_FIRST, u"Letzte Datei"_s),
                    }),
            }),
        untermenue(u"&Suchen"_s,
            {
                befehl(ID_BILDER_SUCHEN, u"Bilder suchen ...\tStrg+S"_s),
                befehl(ID_BILDER_SUCHEN_ERWEITERT, u"Bilder suchen (erweitert) ..."_s),
                befehl(ID_WORTLISTE, u"Sortierte Wortliste ..."_s),
                befehl(ID_BILDVERGLEICH, u"Bildvergleich ..."_s),
                befehl(ID_SUCHEN_FARBEN, u"Bilder suchen nach Farben ..."_s),
                befehl(ID_SUCHEN_BILDDATEN, u"Bilder suchen nach Bilddaten ..."_s),
                trenner(),
                befehl(ID_GEHE_ZU_BILDNUMMER, u"Gehe zur Bildnummer ..."_s),
                trenner(),
                befehl(ID_SUCHEN_ERSETZEN, u"Suchen und ersetzen ..."_s),
            }),
        untermenue(u"&Bearbeiten"_s,
            {
                befehl(ID_RUECKGAENGIG, u"Rückgängig ..."_s),
                trenner(),
                befehl(ID_KOPIEREN, u"&Kopieren"_s),
                befehl(ID_EINFUEGEN, u"E&infügen"_s),
                trenner(),
                untermenue(u"Zwischenablage"_s,
                    {
                        befehl(ID_EXPORT_ZWISCHENABLAGE, u"Export zur Zwischenablage"_s),
                        befehl(ID_IMPORT_ZWISCHENABLAGE, u"Import von der Zwischenablage"_s),
                        befehl(ID_IMPORT_ZWISCHENABLAGE_KONVERTIERT,
                            u"Import von der Zwischenablage mit Bildkonvertierung ..."_s),
                        befehl(
                            ID_UEBERSCHREIBEN_ZWISCHENABLAGE, u"Überschreiben von der Zwischenablage ..."_s),
                        trenner(),
                        befehl(ID_ZWISCHENABLAGE_LEEREN, u"Zwischenablage entleeren"_s),
                    }),
                trenner(),
                befehl(ID_EXPORT_DATEI, u"Export in eine Datei ..."_s),
                befehl(ID_IMPORT_DATEI, u"Import aus einer Datei ..."_s),
                trenner(),
                befehl(ID_EXPORT_TEXTDATEI, u"Export als Textdatei ..."_s),
                befehl(ID_IMPORT_TEXTDATEI, u"Import aus Textdatei ..."_s),
                trenner(),
                befehl(ID_EXPORT_VERZEICHNIS, u"Export in ein Verzeichnis ..."_s),
                trenner(),
                befehl(ID_ALLE_MARKIEREN, u"Alle Bilder markieren\tStrg+M"_s),
                befehl(ID_MARKIERUNG_ENTFERNEN, u"Markierung von allen Bildern entfernen"_s),
                befehl(ID_MARKIERUNG_UMDREHEN, u"Markierung umdrehen"_s),
                trenner(),
                befehl(ID_SORTIEREN, u"Sortieren ..."_s),
                befehl(ID_SORTIERNUMMERN, u"Sortiernummern&verwaltung ..."_s),
                trenner(),
                befehl(ID_GRUPPENTEXTE, u"Gruppentexte ...\tStrg+G"_s),
                befehl(ID_GRUPPENDATUM, u"Gruppendatum ..."_s),
                befehl(ID_BILDEIGENSCHAFTEN, u"Bildeigenschaften ..."_s),
                trenner(),
                befehl(ID_EXPORT_BILDEIGENSCHAFTEN, u"Exportieren Bildeigenschaften ..."_s),
                befehl(ID_IMPORT_BILDEIGENSCHAFTEN, u"Importieren Bildeigenschaften ..."_s),
                trenner(),
                befehl(ID_FELDANSICHT, u"Vergrößerte Feldansicht ..."_s),
                trenner(),
                befehl(ID_RECHTSCHREIBUNG, u"Rechtschreibprüfung ..."_s),
            }),
        untermenue(u"&Ansicht"_s,
            {
                befehl(ID_VIEW_TOOLBAR, u"&Symbolleiste"_s),
                befehl(ID_SYMBOLLEISTE2, u"Symbolleiste 2"_s),
                befehl(ID_VIEW_STATUS_BAR, u"S&tatusleiste"_s),
                befehl(ID_ZOOMLEISTE, u"Zoomleiste"_s),
                befehl(ID_DATENBANKLEISTE, u"Datenbankleiste"_s),
                trenner(),
                befehl(ID_BILDDATEN, u"Bilddaten"_s),
                befehl(ID_BILDFENSTER, u"Bildfenster"_s),
                befehl(ID_FILMFENSTER, u"Filmfenster"_s),
                befehl(ID_DETAILANSICHT, u"Bildeigenschaften (Detailansicht)"_s),
                trenner(),
                // The trailing blank is the menu's own.
                befehl(ID_BILDAUDIOFENSTER, u"Bildaudiofenster (bildspezifische Audiodateien) "_s),
                befehl(ID_BILDAUDIO_KENNZEICHNEN, u"Bildspezifische Audiodateien kennzeichnen"_s),
                trenner(),
                befehl(ID_WINDOW_SPLIT, u"&Teilen"_s),
                befehl(ID_KLEINE_SCHRIFT, u"Kleine Schrift"_s),
                befehl(ID_GROSSE_SCHRIFT, u"Große Schrift"_s),
                trenner(),
                befehl(ID_MINIATURBILDER, u"Miniaturbilder"_s),
                befehl(ID_VOLLBILD, u"Vollbild"_s),
                trenner(),
                befehl(ID_DIASHOW, u"DiaShow"_s),
                befehl(ID_DIASHOW_MARKIERT, u"DiaShow (Start beim 1. markierten Bild)"_s),
                trenner(),
                befehl(ID_ZEIGE_AUSGEWAEHLTES, u"Zeige ausgewähltes Bild"_s),
                befehl(ID_NUR_MARKIERTE, u"Nur markierte Bilder anzeigen"_s),
                befehl(ID_ALLE_WIEDER, u"Alle Bilder wieder anzeigen"_s),
            }),
        untermenue(u"&Navigation"_s,
            {
                befehl(ID_ERSTES_BILD, u"Erstes Bild\tF5"_s),
                befehl(ID_VORHERIGES_BILD, u"Vorhergehendes Bild\tF6"_s),
                befehl(ID_NAECHSTES_BILD, u"Nächstes Bild\tF7"_s),
                befehl(ID_LETZTES_BILD, u"Letztes Bild\tF8"_s),
            }),
        untermenue(u"Bildbearbeitun&g"_s,
            {
                befehl(ID_BB_FARBEN, u"Farben / Kontrast ..."_s),
                befehl(ID_BB_TRANSPARENZ, u"Transparenz ..."_s),
                befehl(ID_BB_HELLIGKEIT, u"Bildhelligkeit / Kontrast ..."_s),
                befehl(ID_BB_HELLIGKEIT_GAMMA, u"Bildhelligkeit / Kontrast / Gamma / usw. ..."_s),
                befehl(ID_BB_BILDTEXT, u"Bildtext ..."_s),
                befehl(ID_BB_BILDTEXT_ERWEITERT, u"Bildtext (Erweitert) ..."_s),
                befehl(ID_BB_GROESSE, u"Bild&größe / Bildausschnitt / Bilddrehen..."_s),
                befehl(ID_BB_KOMPRIMIERUNG, u"Komprimierung ..."_s),
                befehl(ID_BB_ROTE_AUGEN_ALT, u"Rote Augen (Alt)..."_s),
                befehl(ID_BB_ROTE_AUGEN, u"Rote Augen ..."_s),
                befehl(ID_BB_SCHARFZEICHNEN, u"Scharfzeichnen ..."_s),
                befehl(ID_BB_ZERLEGEN, u"Bild zerlegen ..."_s),
                befehl(ID_BB_ZUSAMMENSETZEN, u"Bild zusammensetzen ..."_s),
                befehl(ID_BB_FARBEN_REDUZIEREN, u"Farben reduzieren ..."_s),
                trenner(),
                befehl(ID_BB_MEHRERE_DREHEN, u"Mehrere Bilder drehen ..."_s),
                trenner(),
                befehl(ID_BB_EXTERN, u"Externe Bildbearbeitung ..."_s),
            }),
        untermenue(u"&Extras"_s,
            {
                befehl(ID_ICL_ZERLEGEN, u"Symbolbibliotheken (*.icl) zerlegen ..."_s),
                befehl(ID_DATEIFORMATE, u"Erweiterte Dateiformate einlesen ..."_s),
                trenner(),
                befehl(ID_FREIER_SPEICHER, u"Freier Speicher ..."_s),
            }),
        untermenue(u"&Hilfe"_s,
            {
                befehl(ID_HELP_FINDER, u"&Hilfethemen ..."_s),
                befehl(ID_KURZHILFE, u"Kurzhilfe ..."_s),
                trenner(),
                befehl(ID_APP_ABOUT, u"Inf&o über Korvinax..."_s),
                trenner(),
                befehl(ID_INTERNE_INFO, u"Interne Informationen ..."_s),
                befehl(ID_SYSTEM_INFO, u"System Informationen ..."_s),
                trenner(),
                befehl(ID_SYSTEMINFO_PROGRAMM, u"Microsoft Systeminfo ..."_s),
                trenner(),
                befehl(ID_HOLVENAR_SUCHEN, u"Suche nach Holvenar ..."_s),
            }),
    };
}

// Commands that are also in the main menu may have other words here. Where the text is the same to
// the last character, shortcut part included, KontextMenue shows the shared action; otherwise it
// makes an item of its own. Commands found only here, such as ID_MAUS_BILD_EXPORTIEREN, give their
// shared action this text.
QList<MENU_EINTRAG> CMainFrameBefehle::Kontextmenue()
{
    using namespace Res;
    return {
        befehl(ID_MAUS_BILD_EXPORTIEREN, u"Bild unter dem Mauszeiger exportieren ..."_s),
        befehl(ID_MAUS_BILD_KOPIEREN, u"Bild unter dem Mauszeiger kopieren (Dateicopy) ..."_s),
        befehl(ID_MAUS_HINTERGRUNDBILD, u"Bild unter dem Mauszeiger als Hintergrundbild"_s),
        befehl(ID_AUSGEWAEHLTE_IMPORTIEREN, u"Alle ausgewählten Bilder importieren"_s),
        trenner(),
        befehl(ID_ALLE_MARKIEREN, u"Alle Bilder markieren\tStrg+M"_s),
        befehl(ID_MARKIERUNG_ENTFERNEN, u"Die Markierung von allen Bildern entfernen"_s),
        befehl(ID_MARKIERUNG_UMDREHEN, u"Markierung umdrehen"_s),
        befehl(ID_NUR_MARKIERTE, u"Nur markierte Bilder anzeigen"_s),
        befehl(ID_ALLE_WIEDER, u"Alle Bilder wieder anzeigen"_s),
        trenner(),
        befehl(ID_BILDER_LOESCHEN, u"Alle markierten Bilder löschen ..."_s),
        befehl(ID_BILDER_IMPORTIEREN, u"Bilder importieren ..."_s),
        trenner(),
        befehl(ID_DETAILANSICHT, u"Bildeigenschaft des ausgewählten Bildes"_s),
    };
}

// One id may appear in several rows, as ID_EDIT_COPY does with Ctrl+C and Ctrl+Insert; the
// constructor gathers them into one action. An id needs no menu or tool-bar entry to be listed
// here, since the constructor creates the actions still lacking.
QList<AKZELERATOR> CMainFrameBefehle::Akzeleratoren()
{
    using namespace Res;
    const auto a = [](QKeyCombination taste, int nID) {
        return AKZELERATOR { QKeySequence(taste), unsigned(nID) };
    };
    return {
        a(Qt::CTRL | Qt::Key_C, ID_EDIT_COPY),
        a(Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY),
        a(Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE),
        a(Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE),
        a(Qt::CTRL | Qt::Key_G, ID_GRUPPENTEXTE),
        a(Qt::CTRL | Qt::Key_I, ID_BILDER_IMPORTIEREN),
        a(Qt::CTRL | Qt::Key_M, ID_ALLE_MARKIEREN),
        a(Qt::CTRL | Qt::Key_P, ID_FILE_PRINT),
        a(Qt::CTRL | Qt::Key_S, ID_BILDER_SUCHEN),
        a(QKeyCombination(Qt::Key_F1), ID_HELP),
        a(Qt::SHIFT | Qt::Key_F1, ID_CONTEXT_HELP),
        a(QKeyCombination(Qt::Key_F5), ID_ERSTES_BILD),
        a(QKeyCombination(Qt::Key_F6), ID_VORHERIGES_BILD),
        a(QKeyCombination(Qt::Key_F7), ID_NAECHSTES_BILD),
        a(QKeyCombination(Qt::Key_F8), ID_LETZTES_BILD),
        a(QKeyCombination(Qt::Key_F11), ID_SCHNAPPSCHUSS),
    };
}

// The order is that of the buttons, and 0 stands for a separator. An id that is neither of the two
// tool bars gives an empty list.
QList<unsigned> CMainFrameBefehle::ToolBarBefehle(unsigned nIDToolBar)
{
    using namespace Res;
    if (nIDToolBar == unsigned(IDR_MAINFRAME))
        return { ID_DATENBANKVERWALTUNG, ID_DATENBANK_AUSWAEHLEN, 0, ID_BILD_EXPORTIEREN, 0,
            ID_BILDER_IMPORTIEREN, ID_KOPIEREN, ID_EINFUEGEN, 0, ID_FILE_PRINT_PREVIEW, ID_DRUCKEN, 0,
            ID_BILDER_SUCHEN, ID_BILDER_SUCHEN_ERWEITERT, ID_BILDER_ANZEIGEN, ID_ALLE_MARKIEREN, ID_SORTIEREN,
            ID_ZEIGE_AUSGEWAEHLTES, ID_GRUPPENTEXTE, 0, ID_MINIATURBILDER, ID_VOLLBILD, ID_BILDFENSTER,
            ID_BILDDATEN, ID_FELDANSICHT, ID_DETAILANSICHT, 0, ID_ERSTES_BILD, ID_VORHERIGES_BILD,
            ID_NAECHSTES_BILD, ID_LETZTES_BILD, 0, ID_APP_ABOUT, ID_CONTEXT_HELP };
    if (nIDToolBar == unsigned(IDR_TOOLBAR2))
        return { ID_EINSTELLUNGEN, ID_DATENBANK_REPARIEREN, 0, ID_SCANNEN_DATENBANK, ID_HTML_SEITE,
            ID_BATCH_KONVERTIERUNG, ID_DIASHOW, ID_DIASHOW_MARKIERT, 0, ID_NUR_MARKIERTE, ID_ALLE_WIEDER, 0,
            ID_BB_GROESSE, ID_BB_HELLIGKEIT_GAMMA };
    return {};
}

// Asked only while actions are made from the menus. An id answered with true would get no action
// there, and BaueMenue and KontextMenue would then leave its entry out. If a tool bar or the key
// table also names the id, the constructor would still create its action, with the text from
// CBefehlsTabelle, and the menu entries would be back.
bool CMainFrameBefehle::IstEntfernt(unsigned nID)
{
    // The keyword management (32902) stays: it is the only way to make and keep the keyword
    // tree. The older red-eye tool (32884) stays beside the newer one: a dialog nobody can open
    // helps nobody.
    Q_UNUSED(nID)
    return false;
}

void CMainFrameBefehle::RegisterRessourcen()
{
    // A function-local static: registered once however many windows are built.
    static const bool bRegistriert = [] {
        CBarResources::RegisterMenu(Res::IDR_MAINFRAME, Hauptmenue());
        // The context menu's entries are wrapped in one popup without a title, because the readers
        // of this resource take the first top-level entry and use its children. Registered flat,
        // the first entry would be a plain command and the menu would come out empty.
        CBarResources::RegisterMenu(Res::IDR_KONTEXTMENUE, { untermenue(QString(), Kontextmenue()) });
        // No bitmap strips: the buttons take their pictures from the actions (CBefehlsSymbole).
        CBarResources::RegisterToolBar(Res::IDR_MAINFRAME, { ToolBarBefehle(Res::IDR_MAINFRAME), {}, {} });
        CBarResources::RegisterToolBar(Res::IDR_TOOLBAR2, { ToolBarBefehle(Res::IDR_TOOLBAR2), {}, {} });
        // The value carries no meaning; the static only needs one so that its initialisation runs
        // the registration.
        return true;
    }();
    Q_UNUSED(bRegistriert);
}

CMainFrameBefehle::CMainFrameBefehle(QWidget& fenster, const CCommandMap& map)
    : QObject(&fenster)
    , m_fenster(fenster)
    , m_map(map)
{
    // Has to come before everything else in the constructor: the menus and tool bars below are
    // read back from CBarResources, and a missing one is quietly taken as an empty list.
    RegisterRessourcen();

    // The actions of the menus first, so each takes the main menu's text.
    const auto ausMenue = [this](const MENU_EINTRAG& e) {
        // The first text wins. ID_BILDER_IMPORTIEREN is met in the main menu as "Bilder
        // importieren ...\tStrg+I", so the shorter text of the context menu no longer changes its
        // action. Without the check a second action would replace the first in the table while
        // both stayed on the window.
        if (!IstEntfernt(e.nID) && !m_aktionen.contains(e.nID))
            NeueAktion(e.nID, e.strText);
    };
    fuerJedenBefehl(CBarResources::Menu(Res::IDR_MAINFRAME).value_or(QList<MENU_EINTRAG> {}), ausMenue);
    // Only the first popup of the context menu's resource is the view's: the second is the picture
    // window's zoom menu, whose commands are that window's own.
    const QList<MENU_EINTRAG> kontext
        = CBarResources::Menu(Res::IDR_KONTEXTMENUE).value_or(QList<MENU_EINTRAG> {});
    // mid(0, 1) also copes with an empty list, where first() would not be allowed.
    fuerJedenBefehl(kontext.mid(0, 1), ausMenue);

    // Collects the ids of tool bars and keys, many of which already have an action from a menu.
    // Separators and repeated ids may go in; the loop that creates the actions filters them out.
    QList<unsigned> ohneMenue;
    for (const unsigned nIDToolBar : { unsigned(Res::IDR_MAINFRAME), unsigned(Res::IDR_TOOLBAR2) }) {
        const std::optional<TOOLBAR_RESSOURCE> ressource = CBarResources::ToolBar(nIDToolBar);
        if (ressource)
            ohneMenue += ressource->befehle;
    }
    const QList<AKZELERATOR> akzeleratoren = Akzeleratoren();
    for (const AKZELERATOR& a : akzeleratoren)
        ohneMenue += a.nID;
    for (const unsigned nID : std::as_const(ohneMenue)) {
        // What is left has no menu text, for example ID_CONTEXT_HELP, which stands on the tool bar
        // and in the key table, so the text comes from the command table instead.
        if (nID != 0 && !m_aktionen.contains(nID))
            NeueAktion(nID, CBefehlsTabelle::TextOhneMenue(nID));
    }

    // The accelerator table decides the keys; a menu's shortcut text is only shown (the
    // print item shows Ctrl+P, which sends the picture view's print command 57607).
    QHash<unsigned, QList<QKeySequence>> tasten;
    // Grouped by id first because setShortcuts replaces an action's whole list: setting the keys
    // row by row would leave ID_EDIT_PASTE with Shift+Insert alone.
    for (const AKZELERATOR& a : akzeleratoren)
        tasten[a.nID] += a.taste;
    for (auto it = tasten.cbegin(); it != tasten.cend(); ++it) {
        // Not null here: the ids of the key table went through the loop above, so each has its
        // action by now. Moving this block before that loop would break it.
        QAction* pAktion = m_aktionen.value(it.key());
        pAktion->setShortcuts(it.value());
        // Remembered separately so that AktualisiereTasten can refresh just the commands that have
        // keys.
        m_tastenAktionen.append(pAktion);
    }
}

// Nothing is deleted by hand: the actions and the context menu are children of the window, and
// this object is one too. The connections use this object as their context, so Qt drops them when
// it goes.
CMainFrameBefehle::~CMainFrameBefehle() = default;

// The caller must have checked that the id has no action yet. The new action belongs to the
// window; the table only refers to it.
QAction* CMainFrameBefehle::NeueAktion(unsigned nID, const QString& strText)
{
    auto* pAktion = new QAction(strText, &m_fenster);
    // Gives each action a name that can be looked up, "cmd_32793" for id 32793. The context menu's
    // own items use the prefix "ctx_" so that the two kinds stay apart.
    pAktion->setObjectName(u"cmd_%1"_s.arg(nID));
    pAktion->setData(nID);
    // Set explicitly because the menu text may contain a tab and a shortcut that do not belong on
    // a button.
    pAktion->setIconText(knopfText(strText));
    // The tool-bar commands show their picture on the buttons (and beside the menu items); the
    // others keep showing their text.
    if (const QIcon symbol = CBefehlsSymbole::Symbol(nID); !symbol.isNull())
        pAktion->setIcon(symbol);
    // One string, stored under the command's own id, holds both the status bar prompt and the tool
    // tip. When it has no tip part, Qt's default tool tip, made from the action's text, stays in
    // force.
    const auto [strPrompt, strTip] = CBarResources::SplitPromptTip(StringTable::load(int(nID)));
    pAktion->setStatusTip(strPrompt);
    if (!strTip.isEmpty())
        pAktion->setToolTip(strTip);
    // Only a starting value: a command without a handler begins disabled. Handlers may be put into
    // the map later, so the update methods have to run before the state can be relied on.
    pAktion->setEnabled(m_map.HasCommand(nID));
    // Added to the window so that its keys work wherever the focus is inside it.
    m_fenster.addAction(pAktion);
    // The id is captured, not the action, so menu, tool bar and key all arrive at Ausfuehren in
    // the same way, with its fresh check of the state.
    connect(pAktion, &QAction::triggered, this, [this, nID] { Ausfuehren(nID); });
    m_aktionen.insert(nID, pAktion);
    return pAktion;
}

// Null when no menu, tool bar or key named the id.
QAction* CMainFrameBefehle::Aktion(unsigned nID) const
{
    return m_aktionen.value(nID);
}

QList<QAction*> CMainFrameBefehle::Aktionen() const
{
    QList<unsigned> ids = m_aktionen.keys();
    // The table is a hash without a fixed order; sorting by id gives callers the same sequence
    // each time.
    std::sort(ids.begin(), ids.end());
    QList<QAction*> aktionen;
    aktionen.reserve(ids.size());
    for (const unsigned nID : std::as_const(ids))
        aktionen += m_aktionen.value(nID);
    return aktionen;
}

// Each call appends the menus to the bar again, so call it once per bar. The actions are shared,
// only the popups are new.
void CMainFrameBefehle::FuelleMenueleiste(QMenuBar& bar)
{
    const QList<MENU_EINTRAG> eintraege
        = CBarResources::Menu(Res::IDR_MAINFRAME).value_or(QList<MENU_EINTRAG> {});
    for (const MENU_EINTRAG& e : eintraege) {
        QMenu* pMenue = bar.addMenu(e.strText);
        BaueMenue(*pMenue, e.untermenue);
    }
}

// Calls itself for sub-menus, so the connection and the event filter at the end are set up for
// each popup on its own.
void CMainFrameBefehle::BaueMenue(QMenu& menu, const QList<MENU_EINTRAG>& eintraege)
{
    for (const MENU_EINTRAG& e : eintraege) {
        if (!e.untermenue.isEmpty()) {
            QMenu* pUnter = menu.addMenu(e.strText);
            BaueMenue(*pUnter, e.untermenue);
            // Can only be tested after the sub-menu has been filled. Only direct entries count, so
            // the database menu around it does not match, since it holds just the sub-menu's own
            // action. If the id has no action, the null pointer is in no list and nothing is
            // marked.
            if (pUnter->actions().contains(m_aktionen.value(Res::ID_FILE_MRU_FIRST))) {
                pUnter->setObjectName(u"menu_zuletzt"_s);
                m_pZuletzt = pUnter;
            }
        } else if (e.nID == 0) {
            menu.addSeparator();
        } else if (QAction* pAktion = m_aktionen.value(e.nID)) {
            menu.addAction(pAktion);
        }
    }
    QMenu* pMenu = &menu;
    // Refreshes the states just before the popup appears, so its items need not be kept current
    // while it is closed. Sub-menus are refreshed when they open themselves.
    connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { Aktualisiere(*pMenu); });
    // Needed for the prompts of disabled items, which eventFilter finds from the mouse position.
    pMenu->installEventFilter(this);
}

// Built on the first call and kept; later calls return the same menu, which belongs to the window
// and must not be deleted by the caller. Without a registered popup the result is an empty menu,
// not null, and it stays empty, because the early return at the top skips a second attempt.
QMenu* CMainFrameBefehle::KontextMenue()
{
    if (m_pKontext)
        return m_pKontext;
    m_pKontext = new QMenu(&m_fenster);
    m_pKontext->setObjectName(u"menu_%1"_s.arg(Res::IDR_KONTEXTMENUE));
    const std::optional<QList<MENU_EINTRAG>> popups = CBarResources::Menu(Res::IDR_KONTEXTMENUE);
    if (!popups || popups->isEmpty())
        return m_pKontext;
    for (const MENU_EINTRAG& e : popups->first().untermenue) {
        if (e.nID == 0) {
            m_pKontext->addSeparator();
            continue;
        }
        QAction* pHaupt = m_aktionen.value(e.nID);
        if (!pHaupt)
            continue;
        // The whole text is compared. "Alle Bilder markieren\tStrg+M" is the same in both menus
        // and uses the shared action; "Bilder importieren ..." lacks the main menu's "\tStrg+I"
        // and gets its own item.
        if (pHaupt->text() == e.strText) {
            m_pKontext->addAction(pHaupt);
            continue;
        }
        // The same command under this menu's own words: its own item, without keys (the
        // shared action owns them), routed like the shared one.
        auto* pEigene = new QAction(e.strText, m_pKontext);
        pEigene->setObjectName(u"ctx_%1"_s.arg(e.nID));
        // Without the id in its data the item would be skipped by Aktualisiere and keep the state
        // copied below for good.
        pEigene->setData(e.nID);
        pEigene->setStatusTip(pHaupt->statusTip());
        // Only the state at building time. The item is not in m_aktionen, so AktualisiereAlle does
        // not reach it; the refresh on opening does.
        pEigene->setEnabled(pHaupt->isEnabled());
        const unsigned nID = e.nID;
        connect(pEigene, &QAction::triggered, this, [this, nID] { Ausfuehren(nID); });
        m_pKontext->addAction(pEigene);
    }
    QMenu* pMenu = m_pKontext;
    connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { Aktualisiere(*pMenu); });
    pMenu->installEventFilter(this);
    return m_pKontext;
}

// Only watches: events are passed on to the base class, so the menu still handles them itself.
// Hiding the popup forgets the last prompt, so the same disabled item shows its prompt again the
// next time the menu opens.
bool CMainFrameBefehle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (auto* pMenu = qobject_cast<QMenu*>(watched)) {
            const auto* pMaus = static_cast<QMouseEvent*>(event);
            // The position is relative to the menu, as actionAt expects. Off the items it returns
            // null, which ZeigePrompt takes as leaving the last one.
            ZeigePrompt(pMenu->actionAt(pMaus->position().toPoint()));
        }
    } else if (event->type() == QEvent::Hide) {
        m_pPromptAktion = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void CMainFrameBefehle::ZeigePrompt(QAction* pAktion)
{
    // Enabled items get their prompt from Qt as they are highlighted.
    if (!pAktion || pAktion->isEnabled() || pAktion->isSeparator() || pAktion->menu()) {
        m_pPromptAktion = nullptr;
        return;
    }
    // Mouse moves arrive many times over one item; the prompt is sent only on the first.
    if (pAktion == m_pPromptAktion)
        return;
    m_pPromptAktion = pAktion;
    // A menu is a window of its own, so the event would not climb from it: the main window
    // gets it and shows it as the status bar's message.
    QStatusTipEvent tip(pAktion->statusTip());
    QCoreApplication::sendEvent(&m_fenster, &tip);
}

// False means that no such tool bar is registered and the bar was left untouched. Ids without an
// action are passed over, while their separators remain.
bool CMainFrameBefehle::FuelleToolBar(QToolBar& bar, unsigned nIDToolBar)
{
    const std::optional<TOOLBAR_RESSOURCE> ressource = CBarResources::ToolBar(nIDToolBar);
    if (!ressource)
        return false;
    for (const unsigned nID : ressource->befehle) {
        if (nID == 0)
            bar.addSeparator();
        else if (QAction* pAktion = m_aktionen.value(nID))
            bar.addAction(pAktion);
    }
    return true;
}

// Takes the id from the action itself, so it serves the shared actions and the context menu's own
// items alike.
void CMainFrameBefehle::AktualisiereAktion(QAction& aktion)
{
    CCmdUI cmdUI(befehlsId(aktion), &aktion);
    cmdUI.DoUpdate(m_map, true);
}

void CMainFrameBefehle::Aktualisiere(QMenu& menu)
{
    Aktualisiere(menu.actions());
}

void CMainFrameBefehle::Aktualisiere(QToolBar& bar)
{
    Aktualisiere(bar.actions());
}

// Common end of the menu, tool-bar and key updates. Sub-menu entries carry no command and are
// refreshed when they open; an action without an id in its data was not made here, and its state
// is left alone.
void CMainFrameBefehle::Aktualisiere(const QList<QAction*>& aktionen)
{
    for (QAction* pAktion : aktionen) {
        if (pAktion->isSeparator() || pAktion->menu() || befehlsId(*pAktion) == 0)
            continue;
        AktualisiereAktion(*pAktion);
    }
}

// A key can be pressed without any menu opening first, and Qt does not fire the shortcut of a
// disabled action. A stale disabled state would therefore swallow the key before Ausfuehren could
// check it again, so these actions need their own refresh.
void CMainFrameBefehle::AktualisiereTasten()
{
    Aktualisiere(m_tastenAktionen);
}

// Covers the shared actions only, in no particular order, so an update handler must not depend on
// another having run before it.
void CMainFrameBefehle::AktualisiereAlle()
{
    for (QAction* pAktion : std::as_const(m_aktionen))
        AktualisiereAktion(*pAktion);
}

// The single way into the command map for menus, buttons and keys. False means that the id has no
// action or is disabled at this moment; otherwise the result is the map's own answer. Since the
// state is asked anew, a command that became disallowed after its menu was opened does not run.
bool CMainFrameBefehle::Ausfuehren(unsigned nID)
{
    QAction* pAktion = m_aktionen.value(nID);
    if (!pAktion)
        return false;
    // The state may be older than the last change (the idle pass has not run since): ask
    // again, as a key press would find a disabled item.
    AktualisiereAktion(*pAktion);
    if (!pAktion->isEnabled())
        return false;
    return m_map.OnCmdMsg(nID);
}
