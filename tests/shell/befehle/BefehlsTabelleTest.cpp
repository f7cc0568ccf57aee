// The main window's command table: every command of the menus, bars and keys has its row,
// the enable rules against made-up program states, the metafile test that never decodes,
// the view hints the command families send in order, the frame's commands on the current
// picture and the text pane, prompts, menu icons and loading picture files into the shown
// list. Expected values are written out as the user knows them, not taken from the table.

#include "shell/befehle/BefehlsTabelle.h"
#include "core/db/KuvoIni.h"
#include "core/exchange/ExportBild.h"
#include "core/ini/IniFile.h"
#include "core/ini/MyRecentFileList.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/befehle/BefehlsFamilien.h"
#include "shell/befehle/BefehlsRegeln.h"
#include "shell/befehle/BilddateienAnzeige.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/doc/KorvinaxView.h"
#include "shell/frame/MenuSymbole.h"
#include "shell/frame/MyStatusBar.h"
#include "shell/views/BildView.h"
#include "shell/views/TextView.h"
#include "tests/shell/AppFixture.h"
#include "tests/support/FakeRahmenDienste.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "ui/anschluss/ErfassungsAnschluss.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/frame/CmdUI.h"
#include "ui/frame/CommandMap.h"

#include <QtCore/QBuffer>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace {

using namespace apptest;

/// Notes each hint with the key of its picture ("10 2"), or "11 behalten" for a list hint
/// that keeps the scroll position.
class NotierendeTabellenView : public IKorvinaxView
{
public:
    // The entry is built as number, then key, then "behalten", so a hint with both extras would
    // read "10 2 behalten". Tests compare these strings literally, so the order and the single
    // spaces are part of the contract. The sender is not noted.
    void OnUpdate(IKorvinaxView*, int nHint, const HintObjekt& objekt) override
    {
        QString s = QString::number(nHint);
        if (objekt.pBild)
            s += u' ' + QString::number(objekt.pBild->m_nKey);
        if (objekt.bScrollBehalten)
            s += u" behalten"_s;
        log.append(s);
    }
    // Grows until a test clears it; tests that compare the whole log clear it right before the
    // step they watch.
    QStringList log;
};

/// A view that keeps a picture of the shown list as the text pane does: it stores its texts
/// (reads the picture) on hint 13 and lets go of it on hint 15. A list freed without those
/// hints would leave it reading a dead picture (AddressSanitizer reports it).
class HaltendeView : public IKorvinaxView
{
public:
    // With the hints 13, 15, 11 in that order, the file name is read once: 13 appends it to
    // gelesen, 15 drops the pointer, and 11 finds nothing to read. Were 15 left out, 11 would read
    // the picture again, from freed memory if the list was already emptied.
    void OnUpdate(IKorvinaxView*, int nHint, const HintObjekt&) override
    {
        log.append(nHint);
        if (nHint == ViewHint::TEXTE_SPEICHERN && pBild)
            gelesen += pBild->GetText(CBild::TEXT_DATEINAME);
        if (nHint == ViewHint::RESET)
            pBild = nullptr;
        // This read is the probe for a view that was not told to let go; after a RESET pBild is
        // null and the line adds nothing.
        if (nHint == ViewHint::LISTE && pBild)
            gelesen += pBild->GetText(CBild::TEXT_DATEINAME);
    }
    // Borrowed from the document's list, which owns the picture; the view must not delete it.
    CBild* pBild = nullptr;
    QList<int> log;
    QString gelesen;
};

// Returns a picture the caller has to own: either a document's list takes it through Add, or the
// test wraps it in a unique_ptr. The default key 0 stands for a picture that comes from a file and
// from no database.
CBild* dateiBild(const QString& strPfad, qint64 nKey = 0)
{
    auto* pBild = new CBild;
    pBild->m_nKey = nKey;
    pBild->SetText(strPfad, CBild::TEXT_DATEINAME);
    return pBild;
}

/// The first 44 bytes of a placeable Windows metafile: the loader takes such a file for a
/// WMF whatever its name.
QByteArray wmfKopf()
{
    // The rest of the header stays zero; only the first four bytes are set below. They are
    // declared as unsigned char because values above 0x7F do not fit a signed char in a braced
    // list, hence the cast on copying.
    QByteArray kopf(44, '\0');
    const unsigned char key[] = { 0xD7, 0xCD, 0xC6, 0x9A };
    for (int i = 0; i < 4; ++i)
        kopf[i] = char(key[i]);
    return kopf;
}

// Encodes a small image in memory, so the counterpart to the metafile has real JPEG content and
// not just the extension.
QByteArray jpegBytes()
{
    QImage bild(8, 6, QImage::Format_RGB32);
    bild.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "JPG");
    return bytes;
}

// Counts the calls of the hook below. It is shared by the whole program run, so a test sets it to
// 0 before it installs the hook.
int g_nDecodes = 0;
void zaehleDecode(const QString&, const QSize&)
{
    ++g_nDecodes;
}

// ---- every command has its row ----------------------------------------------------------

QList<unsigned> menuIds(const QList<MENU_EINTRAG>& eintraege)
{
    // Walks the menu tree depth first. An entry with a submenu contributes only the ids below it,
    // not its own, and an entry with id 0 contributes nothing.
    QList<unsigned> ids;
    for (const MENU_EINTRAG& e : eintraege) {
        if (!e.untermenue.isEmpty())
            ids += menuIds(e.untermenue);
        else if (e.nID != 0)
            ids += e.nID;
    }
    return ids;
}

TEST(BefehlsTabelle, EveryCommandOfMenusBarsAndKeysHasARow)
{
    // Ids are collected with their repeats: a command that sits in a menu, on a bar and on a key
    // appears three times. That does no harm to the lookup below, but the size is a count of
    // places and not of distinct commands.
    QList<unsigned> ids = menuIds(CMainFrameBefehle::Hauptmenue());
    ids += menuIds(CMainFrameBefehle::Kontextmenue());
    for (const unsigned nToolBar : { 128U, 262U })
        for (const unsigned nID : CMainFrameBefehle::ToolBarBefehle(nToolBar))
            if (nID != 0)
                ids += nID;
    for (const AKZELERATOR& a : CMainFrameBefehle::Akzeleratoren())
        ids += a.nID;
    // Guards the loop that follows: with an empty or nearly empty list it would pass without
    // having checked anything.
    ASSERT_GT(ids.size(), 130);
    // as_const keeps the range loop from detaching the Qt list, which a loop over a non-const list
    // may do.
    for (const unsigned nID : std::as_const(ids)) {
        const BEFEHL_ZEILE* pZeile = CBefehlsTabelle::Zeile(nID);
        ASSERT_NE(pZeile, nullptr) << nID;
        EXPECT_EQ(pZeile->nID, nID);
    }
    // The rows are in order of their ids, each once.
    const QList<BEFEHL_ZEILE>& zeilen = CBefehlsTabelle::Zeilen();
    // The strict comparison proves order and uniqueness in one pass: ids 5, 5 fail just as 6, 5
    // do.
    for (qsizetype i = 1; i < zeilen.size(); ++i)
        EXPECT_LT(zeilen[i - 1].nID, zeilen[i].nID);

    // The keys as the accelerator table gives them, each with its command.
    struct Taste
    {
        QKeySequence taste;
        unsigned nID;
    };
    // Sixteen keys for fourteen commands, since copy (57634) and paste (57637) have two each. This
    // is why a row holds a list of keys and the check below uses contains.
    const Taste tasten[] = {
        { QKeySequence(u"Ctrl+C"_s), 57634 },
        { QKeySequence(u"Ctrl+Ins"_s), 57634 },
        { QKeySequence(u"Ctrl+V"_s), 57637 },
        { QKeySequence(u"Shift+Ins"_s), 57637 },
        { QKeySequence(u"Ctrl+G"_s), 32813 },
        { QKeySequence(u"Ctrl+I"_s), 32779 },
        { QKeySequence(u"Ctrl+M"_s), 32795 },
        { QKeySequence(u"Ctrl+P"_s), 57607 },
        { QKeySequence(u"Ctrl+S"_s), 32776 },
        { QKeySequence(u"F1"_s), 57670 },
        { QKeySequence(u"Shift+F1"_s), 57669 },
        { QKeySequence(u"F5"_s), 32783 },
        { QKeySequence(u"F6"_s), 32784 },
        { QKeySequence(u"F7"_s), 32785 },
        { QKeySequence(u"F8"_s), 32786 },
        { QKeySequence(u"F11"_s), 32924 },
    };
    // The total closes the gap the single checks leave. The loop below shows that the sixteen
    // listed keys are in their rows; if the rows hold sixteen keys altogether, there is no room
    // for one that is not listed.
    int nTasten = 0;
    for (const BEFEHL_ZEILE& z : zeilen)
        nTasten += int(z.tasten.size());
    EXPECT_EQ(nTasten, int(std::size(tasten))) << "no row has a key the table does not give";
    for (const Taste& t : tasten) {
        SCOPED_TRACE(t.taste.toString().toStdString());
        const BEFEHL_ZEILE* pZeile = CBefehlsTabelle::Zeile(t.nID);
        ASSERT_NE(pZeile, nullptr);
        EXPECT_TRUE(pZeile->tasten.contains(t.taste));
    }

    // A sample of the rows as the user sees them.
    const BEFEHL_ZEILE* pNaechstes = CBefehlsTabelle::Zeile(32785);
    // An assertion that ends the test, because the next lines read through the pointer.
    ASSERT_NE(pNaechstes, nullptr);
    // The menu text carries its key after the tab. In strPromptTip the part before the line break
    // is the status bar prompt and the part after it the tool tip, as
    // PromptsTipsAndTheRecentDatabases shows on the running window.
    EXPECT_EQ(pNaechstes->strText, u"Nächstes Bild\tF7"_s);
    EXPECT_EQ(pNaechstes->strPromptTip, u"nächstes Bild anzeigen\nnächstes Bild (F7)"_s);
    // The first number is the icon of the enabled command, the second that of the disabled one; 0,
    // as on the row 32868 below, means that the command has no menu icon.
    EXPECT_EQ(pNaechstes->nSymbol, 426U);
    EXPECT_EQ(pNaechstes->nSymbolAus, 427U);
    EXPECT_EQ(pNaechstes->regel, Regel::Liste);
    const BEFEHL_ZEILE* pVergleich = CBefehlsTabelle::Zeile(32868);
    ASSERT_NE(pVergleich, nullptr);
    EXPECT_EQ(pVergleich->nSymbol, 0U);
    EXPECT_EQ(CBefehlsTabelle::Zeile(32860)->besitzer, BefehlsBesitzer::Presentation);
    EXPECT_EQ(CBefehlsTabelle::Zeile(32811)->besitzer, BefehlsBesitzer::Imaging);
    EXPECT_EQ(CBefehlsTabelle::Zeile(32968)->besitzer, BefehlsBesitzer::Update);
    EXPECT_EQ(CBefehlsTabelle::Zeile(57667)->besitzer, BefehlsBesitzer::Help);
}

// A facts row is written for a command of a menu, a bar or the keys; one for an id none of
// them names would be dropped without a word, and the frame refuses to start with it.
TEST(BefehlsTabelle, AFactsRowOfACommandWithoutAPlaceIsNamed)
{
    const std::span<const BEFEHL_FAKTEN> echte = CBefehlsTabelle::Fakten();
    ASSERT_FALSE(echte.empty());
    EXPECT_EQ(CBefehlsTabelle::OhnePlatz(echte), QList<unsigned>()) << "every row of the program has a place";
    // Every written row reached the table with its facts.
    for (const BEFEHL_FAKTEN& f : echte) {
        const BEFEHL_ZEILE* pZeile = CBefehlsTabelle::Zeile(f.nID);
        ASSERT_NE(pZeile, nullptr) << f.nID;
        EXPECT_EQ(pZeile->besitzer, f.besitzer) << f.nID;
        EXPECT_EQ(pZeile->regel, f.regel) << f.nID;
    }

    // Each case adds the ids in gepflanzt to the program's own facts and expects OhnePlatz to
    // return those in ohnePlatz, in the order in which they were added.
    struct Fall
    {
        const char* was;
        QList<unsigned> gepflanzt;
        QList<unsigned> ohnePlatz;
    };
    const Fall faelle[] = {
        { "a command of the menus", { unsigned(Res::ID_BB_FARBEN) }, {} },
        { "a key-only command", { 57634U }, {} },
        { "the help-window-only help topics", { unsigned(Res::ID_HELP_INDEX) }, {} },
        { "an id nothing names", { 1U }, { 1U } },
        { "a string number that is no command", { 9680U }, { 9680U } },
        { "two lost among good ones", { 1U, unsigned(Res::ID_WORTLISTE), 2U }, { 1U, 2U } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        // A fresh copy for each case: the span is read-only, and rows added for one case must not
        // be there in the next.
        std::vector<BEFEHL_FAKTEN> fakten(echte.begin(), echte.end());
        for (const unsigned nID : fall.gepflanzt)
            fakten.push_back(BEFEHL_FAKTEN { .nID = nID, .besitzer = BefehlsBesitzer::Search });
        // Only the place of the id counts here. The added rows all name Search as owner, yet
        // ID_BB_FARBEN, a row of Imaging, is not reported. Since the program's own rows all have a
        // place, adding 1, ID_WORTLISTE and 2 yields exactly 1 and 2.
        EXPECT_EQ(CBefehlsTabelle::OhnePlatz(fakten), fall.ohnePlatz);
    }
}

TEST(BefehlsTabelle, AnOwnUpdateHandlerIsReportedOnARowWithARuleOnly)
{
    CCommandMap map;
    const auto eigener = [](CCmdUI& cmdUI) { cmdUI.Enable(true); };
    // "Nächstes Bild" (a list), "Farben" (a bitmap) and the file export (a list) have rules;
    // "Zeige ausgewähltes Bild"
    // and the font size decide themselves; 1 has no row.
    for (const unsigned nID : { 32785U, 32811U, 32792U, 32839U, 1U })
        map.OnUpdateCommandUI(nID, eigener);
    map.OnUpdateCommandUI(Res::ID_KLEINE_SCHRIFT, eigener);
    map.OnCommand(32795, [] {}); // a handler alone is no update handler
    // Five ids of the loop and the font size have an update handler, but only the three whose rows
    // follow a rule are reported. 32792 and the font size decide for themselves, and 1 has no row
    // to conflict with.
    EXPECT_EQ(CBefehlsTabelle::FremdeUpdates(map), QList<unsigned>({ 32785U, 32811U, 32839U }));
    // Registering an empty function takes the handler out of the map. The handlers of 32792, the
    // font size and 1 stay, so the empty result below again shows that they do not count.
    map.OnUpdateCommandUI(32785, {});
    map.OnUpdateCommandUI(32811, {});
    map.OnUpdateCommandUI(32839, {});
    EXPECT_TRUE(CBefehlsTabelle::FremdeUpdates(map).isEmpty());
}

TEST(BefehlsTabelle, TheRowsSayHowEachFamilyWrapsItsHandler)
{
    // These are the table's side of what EachFamilySendsItsHintsInOrder observes when the commands
    // run. vorher is the number of the hint sent before the handler, with 0 for none; danach says
    // which hint follows and whether it depends on the dialog's result.
    struct Fall
    {
        unsigned nID;
        BefehlsFamilie familie;
        BefehlsEltern eltern;
        int vorher;
        HinweisDanach danach;
    };
    using F = BefehlsFamilie;
    using E = BefehlsEltern;
    using D = HinweisDanach;
    const Fall faelle[] = {
        { 32785, F::Befehl, E::Rahmen, 0, D::Kein }, // Nächstes Bild
        { 32811, F::BildDialog, E::Ohne, 0, D::Kein }, // Farben
        { 32926, F::BildDialog, E::Rahmen, 0, D::Kein }, // Größe
        { 32775, F::DokumentDialog, E::Rahmen, 13, D::Kein }, // Einstellungen
        { 32813, F::DokumentDialog, E::Ohne, 13, D::TexteNeuNachOk }, // Gruppentexte
        { 32938, F::DokumentDialog, E::Ohne, 13, D::TexteNeu }, // Gruppendatum
        { 32788, F::DokumentDialog, E::Rahmen, 0, D::Kein }, // Seite einrichten
        { 32809, F::Fenster, E::Rahmen, 0, D::Auswahl }, // Bildfenster
        { 32886, F::Fenster, E::Rahmen, 0, D::Kein }, // Filmfenster
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nID);
        const BEFEHL_ZEILE* pZeile = CBefehlsTabelle::Zeile(f.nID);
        ASSERT_NE(pZeile, nullptr);
        EXPECT_EQ(pZeile->familie, f.familie);
        EXPECT_EQ(pZeile->eltern, f.eltern);
        EXPECT_EQ(pZeile->nHinweisVorher, f.vorher);
        EXPECT_EQ(pZeile->danach, f.danach);
    }
    // This flag is what keeps the sort number dialog closed on a read-only database;
    // PictureDialogsNeedAPictureAndTheSortNumbersAWritableDatabase runs that case.
    EXPECT_TRUE(CBefehlsTabelle::Zeile(32910)->bNurSchreibbar) << "Sortiernummern";
    EXPECT_FALSE(CBefehlsTabelle::Zeile(32775)->bNurSchreibbar);
}

// ---- the rules ---------------------------------------------------------------------------

TEST(BefehlsRegeln, EachRuleAgainstTheStatesOfTheProgram)
{
    // The states below hold plain pointers to these two pictures, so they have to live to the end
    // of the test. The capital extension checks on the way that the file rule ignores case.
    std::unique_ptr<CBild> jpg(dateiBild(u"/bilder/a.JPG"_s, 1));
    std::unique_ptr<CBild> bmp(dateiBild(u"/bilder/b.bmp"_s, 2));
    // Builds a state in which the two picture pointers can differ: in single-picture mode the
    // current picture is the bmp, while the first selected one, if there is one, is the jpg.
    // Outside that mode both are the same picture, or both null when nothing is selected.
    const auto zustand = [&](qsizetype nListe, unsigned nMarkiert, bool bEinzel, bool bOffen, bool bNurLesen,
                             int nReg, bool bDoc = true) {
        REGEL_ZUSTAND z;
        z.bDokument = bDoc;
        z.nListe = nListe;
        z.nMarkiert = nMarkiert;
        z.bEinzelbild = bEinzel;
        z.pErstesMarkiert = nMarkiert > 0 ? jpg.get() : nullptr;
        z.pAktuell = bEinzel ? bmp.get() : z.pErstesMarkiert;
        z.bOffen = bOffen;
        z.bNurLesen = bNurLesen;
        z.nRegistriert = nReg;
        return z;
    };
    // The order of this array gives the digits of the expected strings their meaning. A rule added
    // or moved here has to be added or moved in each string of the table as well.
    const Regel regeln[]
        = { Regel::Liste, Regel::Sel, Regel::Sel1, Regel::Ein, Regel::Bitmap, Regel::Offen, Regel::Schreiben,
              Regel::Props, Regel::Reg, Regel::SchreibenUndSel, Regel::ListeSchreibbar, Regel::Immer };
    struct Fall
    {
        const char* name;
        REGEL_ZUSTAND z;
        // Liste Sel Sel1 Ein Bitmap Offen Schreiben Props Reg SchreibenUndSel ListeSchreibbar Immer
        const char* erwartet;
    };
    // Read each string column by column. For "zwei markiert" the rules Sel1, Ein, Bitmap and Props
    // are 0, since they need one definite picture, while Sel and SchreibenUndSel are content with
    // two. In "keine Datenbank" Schreiben is 0 but ListeSchreibbar stays 1: it asks for a list and
    // for no read-only state, not for an open database.
    const Fall faelle[] = {
        { "leere Liste", zustand(0, 0, false, true, false, 1), "000001101001" },
        { "eins markiert", zustand(3, 1, false, true, false, 1), "111111111111" },
        { "zwei markiert", zustand(3, 2, false, true, false, 1), "110001101111" },
        { "Einzelbild, nichts markiert", zustand(3, 0, true, true, false, 1), "100111101011" },
        { "schreibgeschützt", zustand(3, 1, false, true, true, 1), "111111011001" },
        { "keine Datenbank", zustand(3, 1, false, false, false, 1), "111110001011" },
        { "leere Registrierung", zustand(3, 1, false, true, false, 0), "111111110111" },
        { "kein Dokument", zustand(3, 1, false, true, false, 0, false), "000000000001" },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Collecting the answers in a string lets a failure show all twelve at once, so the column
        // that differs names the rule.
        QString ist;
        for (const Regel r : regeln)
            ist += CBefehlsRegeln::Erfuellt(r, fall.z) ? u'1' : u'0';
        EXPECT_EQ(ist, QString::fromLatin1(fall.erwartet));
    }

    // PROPS judges the selected picture's file: a ".JPG" yes, a ".bmp" no.
    REGEL_ZUSTAND z = zustand(3, 1, false, true, false, 1);
    // Only the first selected picture is exchanged; pAktuell still points to the jpg. The rule
    // turning false therefore shows that Props looks at the selected picture and not at the
    // current one.
    z.pErstesMarkiert = bmp.get();
    EXPECT_FALSE(CBefehlsRegeln::Erfuellt(Regel::Props, z));
    // The extension is taken from the last part of the path only: "/x.jpg/a" has its dot in the
    // folder name and "/x/jpg" has none, so both are refused. Upper and lower case are equal, and
    // both "tif" and "tiff" count.
    for (const auto& [pfad, ok] :
        { std::pair { "/x/a.jpeg", true }, std::pair { "/x/a.TIFF", true }, std::pair { "/x/a.png", true },
            std::pair { "/x/a.Gif", true }, std::pair { "/x/a.tif", true }, std::pair { "/x/a.wmf", false },
            std::pair { "/x.jpg/a", false }, std::pair { "/x/jpg", false } })
        EXPECT_EQ(CBefehlsRegeln::IstPropsEndung(QString::fromLatin1(pfad)), ok) << pfad;
}

class MetafileRegel : public CoreServicesFixture
{
};

TEST_F(MetafileRegel, AMetafileDisablesTheBitmapCommandsWithoutDecodingAnything)
{
    TempTree tmp;
    const QString strWmf = tmp.write(u"zeichnung.wmf"_s, wmfKopf());
    const QString strJpg = tmp.write(u"foto.jpg"_s, jpegBytes());
    // Content decides, as in the loader: a metafile under a picture's name is one.
    const QString strVerkleidet = tmp.write(u"zeichnung.jpg"_s, wmfKopf());
    // Reset before the hook is installed, so the check at the end covers all the cases of this
    // test and nothing from before.
    g_nDecodes = 0;
    changeServices([](CoreServices& s) { s.settings.decodeHook = &zaehleDecode; });

    struct Fall
    {
        const char* name;
        QString pfad;
        bool metafile;
    };
    const Fall faelle[] = {
        { "WMF", strWmf, true },
        { "JPEG", strJpg, false },
        { "WMF unter .jpg", strVerkleidet, true },
        { "fehlende Datei", tmp.file(u"fehlt.wmf"_s), false },
    };
    // One object serves all four cases, so its count of file looks keeps growing and each case
    // compares with its own starting value. The four pictures share the key 5 but have different
    // paths; a fresh look is expected for each, so an answer remembered by key alone would fail
    // here.
    CMetafileTest test;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::unique_ptr<CBild> bild(dateiBild(fall.pfad, 5));
        // Single-picture mode with nothing selected: the shown picture is judged.
        REGEL_ZUSTAND z;
        z.nListe = 4;
        z.bEinzelbild = true;
        z.pAktuell = bild.get();
        z.bOffen = true;
        // The rules get the file question as a function and so need no knowledge of files
        // themselves; the object it refers to is declared outside the loop and outlives it.
        const CBefehlsRegeln::MetafileFrage frage = [&test](const CBild& b) { return test.IstMetafile(b); };
        const int nVorher = test.Lesungen();
        // Many idle ticks over every row.
        QMap<unsigned, bool> an;
        // Fifty passes imitate the repeated updates of an idle window. The map keeps the last
        // answer of each row, which is the one compared below.
        for (int tick = 0; tick < 50; ++tick)
            for (const BEFEHL_ZEILE& zeile : CBefehlsTabelle::Zeilen())
                an[zeile.nID] = CBefehlsRegeln::Erfuellt(zeile.regel, z, frage);
        // Holds for the file that does not exist, too: the failed look is remembered and not
        // repeated on each pass.
        EXPECT_EQ(test.Lesungen(), nVorher + 1) << "one look at the file per picture";
        // The commands that work on pixels. They are off for the two metafiles, whatever their
        // extension, and on for the JPEG; the file that is not there is not judged a metafile, so
        // they stay on for it as well.
        for (const unsigned nID : { 32811U, 32812U, 32843U, 32966U, 32933U, 32884U, 32852U, 32926U, 32877U,
                 32911U, 32949U, 32951U })
            EXPECT_EQ(an.value(nID), !fall.metafile) << nID;
        for (const unsigned nID : { 32959U, 32837U, 32912U })
            EXPECT_TRUE(an.value(nID)) << nID << " works on metafiles too";
    }
    EXPECT_EQ(g_nDecodes, 0) << "no rule decodes a picture";

    // A picture that cannot be judged (none shown yet) lets the command through.
    REGEL_ZUSTAND ohne;
    // No picture is set in this state. The question passed in would answer "metafile", yet the
    // rule holds, so its answer plays no part without a picture.
    ohne.nListe = 1;
    ohne.bEinzelbild = true;
    EXPECT_TRUE(CBefehlsRegeln::Erfuellt(Regel::Bitmap, ohne, [](const CBild&) { return true; }));
    // Two pictures selected in the grid: no one-picture command.
    REGEL_ZUSTAND zwei;
    // The reverse of the case above: the question answers "no metafile", but two selected pictures
    // alone are enough to switch the rule off.
    zwei.nListe = 3;
    zwei.nMarkiert = 2;
    EXPECT_FALSE(CBefehlsRegeln::Erfuellt(Regel::Bitmap, zwei, [](const CBild&) { return false; }));
}

// ---- the document keeps the selected count -------------------------------------------------

TEST(MarkierteBilder, TheDocumentsCountFollowsEveryChangeOfTheSelectionAndTheList)
{
    // The picture at index i has the key i + 1, which is how the indexes used in the steps relate
    // to the keys expected from them.
    CKorvinaxDoc doc;
    CBildArray& bilder = doc.GetBilder();
    for (int i = 0; i < 5; ++i)
        bilder.Add(dateiBild(u"/b/%1.jpg"_s.arg(i), i + 1));
    // The steps run one after another on the same document, so each expectation builds on the
    // state the previous step left. ersterKey is the first selected picture in list order, not the
    // one that was selected first.
    struct Schritt
    {
        const char* name;
        std::function<void()> tun;
        unsigned anzahl;
        qint64 ersterKey; // 0: none
    };
    // Traced by keys: 2, 4 and 5 are selected; taking 2 away leaves 4 and 5; inverting gives 1, 2
    // and 3; the appended picture adds 9; the flag set by hand adds 5. After sorting, "/b/x.jpg"
    // with key 9 stands first, while the count stays 5.
    const Schritt schritte[] = {
        { "Anfang", [] {}, 0, 0 },
        { "drei markiert",
            [&] {
                for (const int i : { 1, 3, 4 })
                    doc.SetMarkiert(*bilder[i], true);
            },
            3, 2 },
        { "doppelt markiert zählt einmal", [&] { doc.SetMarkiert(*bilder[3], true); }, 3, 2 },
        { "erstes weg", [&] { doc.SetMarkiert(*bilder[1], false); }, 2, 4 },
        { "umgedreht", [&] { doc.InvertiereMarkierung(); }, 3, 1 },
        { "markiertes Bild angehängt",
            [&] {
                // The flag is set before the picture enters the list, so the document has to
                // notice the selection through the list's change and not through SetMarkiert.
                CBild* p = dateiBild(u"/b/x.jpg"_s, 9);
                p->m_nFlags |= CBild::FLAG_SELECTED;
                bilder.Add(p);
            },
            4, 1 },
        { "von Hand gesetzt, gemeldet",
            [&] {
                // Writing the flag directly bypasses the document. Without the call that follows,
                // the kept count and the kept first picture would not be told of the change.
                bilder[4]->m_nFlags |= CBild::FLAG_SELECTED;
                doc.MarkierungGeaendert();
            },
            5, 1 },
        { "sortiert",
            [&] {
                // One sort key with its direction; the last argument is the number of keys. The
                // direction 0 puts the largest path first here, which is why the first selected
                // key changes from 1 to 9.
                const int codes[] = { CBildArray::SORT_PFAD };
                const int ab[] = { 0 };
                bilder.Sort(codes, ab, 1);
            },
            5, 9 },
        { "geleert", [&] { bilder.DeleteAll(true); }, 0, 0 },
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.name);
        s.tun();
        // The kept values first: asking for the exact count would put them right.
        EXPECT_EQ(doc.GetAnzahlMarkiertGehalten(), s.anzahl);
        // The kept pointer may be null when nothing is selected; the comparison maps that to key
        // 0, which none of these pictures has.
        CBild* pErstes = doc.GetErstesMarkiertGehalten();
        EXPECT_EQ(pErstes ? pErstes->m_nKey : 0, s.ersterKey);
        // These two calls work from the flags themselves, so they check the kept values against
        // the truth. They come last because they would repair a stale count.
        EXPECT_EQ(doc.GetAnzahlMarkiert(), s.anzahl) << "the flags agree";
        EXPECT_EQ(doc.GetErstesMarkiertesBild(), pErstes);
    }
}

// ---- the families and their hints ------------------------------------------------------------

class Familien : public CoreServicesFixture
{
protected:
    // Connects the families to a real document and to the members of this fixture. The service
    // functions read m_pAktuell and m_bNurLesen when they are called, so a test can change these
    // in the middle and the handlers already attached see the new value.
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        for (int i = 1; i <= 3; ++i)
            m_doc.GetBilder().Add(dateiBild(u"/b/%1.jpg"_s.arg(i), i));
        m_doc.AddView(&m_view);
        m_dienste.aktuellesBild = [this] { return m_pAktuell; };
        m_dienste.hinweis
            = [this](int nHint, const HintObjekt& o) { m_doc.UpdateAllViews(nullptr, nHint, o); };
        m_dienste.auswahlHinweis = [this] { m_doc.UpdateAllViews(nullptr, ViewHint::AUSWAHL); };
        m_dienste.rahmen = [this] { return &m_rahmen; };
        m_dienste.nurLesen = [this] { return m_bNurLesen; };
        m_pFamilien = std::make_unique<CBefehlsFamilien>(m_map, m_dienste);
    }
    // The view is declared after the document and is therefore destroyed before it; taking it off
    // here keeps the document from holding a dead view in between.
    void TearDown() override
    {
        m_doc.RemoveView(&m_view);
        CoreServicesFixture::TearDown();
    }

    // The order of the members matters: the families object comes after the map and the services
    // it works with, so it is destroyed before them.
    CKorvinaxDoc m_doc;
    NotierendeTabellenView m_view;
    QWidget m_rahmen;
    CCommandMap m_map;
    FakeRahmenDienste m_dienste;
    std::unique_ptr<CBefehlsFamilien> m_pFamilien;
    // Borrowed from the document's list; null means that there is no current picture.
    CBild* m_pAktuell = nullptr;
    bool m_bNurLesen = false;
};

TEST_F(Familien, EachFamilySendsItsHintsInOrder)
{
    struct Fall
    {
        const char* name;
        unsigned nID;
        int art; // 0 document dialog, 1 window
        bool ok;
        QStringList erwartet;
        bool mitRahmen;
    };
    // The pairs for one command show the difference between the two follow-up hints: 32813 sends
    // 14 only when its dialog returns true, 32938 sends it after a cancelled dialog, too. The
    // window commands send 12 after showing, or nothing.
    const QList<Fall> faelle = {
        { "Gruppentexte, OK", 32813, 0, true, { u"13"_s, u"dialog"_s, u"14"_s }, false },
        { "Gruppentexte, abgebrochen", 32813, 0, false, { u"13"_s, u"dialog"_s }, false },
        { "Gruppendatum, OK", 32938, 0, true, { u"13"_s, u"dialog"_s, u"14"_s }, false },
        { "Gruppendatum, abgebrochen", 32938, 0, false, { u"13"_s, u"dialog"_s, u"14"_s }, false },
        { "Einstellungen", 32775, 0, true, { u"13"_s, u"dialog"_s }, true },
        { "HTML-Export", 32832, 0, false, { u"13"_s, u"dialog"_s }, true },
        { "Rückgängig", 32945, 0, true, { u"13"_s, u"dialog"_s }, true },
        { "Seite einrichten: ohne Hinweis", 32788, 0, true, { u"dialog"_s }, true },
        { "Bildfenster", 32809, 1, true, { u"zeigen"_s, u"12"_s }, true },
        { "Detailansicht", 32844, 1, true, { u"zeigen"_s, u"12"_s }, true },
        { "Bilddaten", 32914, 1, true, { u"zeigen"_s, u"12"_s }, true },
        { "Bildaudiofenster", 32947, 1, true, { u"zeigen"_s, u"12"_s }, true },
        { "Filmfenster: ohne Hinweis", 32886, 1, true, { u"zeigen"_s }, true },
        { "Suchen und ersetzen", 32878, 1, true, { u"zeigen"_s }, true },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A marker that is neither null nor the frame and is never read through. If the handler
        // did not run, the parent check below would fail even for the cases that expect null.
        QWidget* pParent = reinterpret_cast<QWidget*>(1);
        // The handlers write into the view's own log, so hints and calls end up in a single
        // sequence and their order can be compared. They capture variables of this pass by
        // reference and may run only within it; the next case for the same id replaces the
        // handler.
        if (fall.art == 0) {
            m_pFamilien->SetzeDokumentDialog(fall.nID, [&](QWidget* p) {
                m_view.log.append(u"dialog"_s);
                pParent = p;
                return fall.ok;
            });
        } else {
            IBefehlsAnschluss::Fenster f;
            f.zeigen = [&](QWidget* p) {
                m_view.log.append(u"zeigen"_s);
                pParent = p;
            };
            m_pFamilien->SetzeFenster(fall.nID, f);
        }
        // Cleared after attaching, so only what the command itself causes is compared.
        m_view.log.clear();
        ASSERT_TRUE(m_map.OnCmdMsg(fall.nID));
        EXPECT_EQ(m_view.log, fall.erwartet);
        EXPECT_EQ(pParent, fall.mitRahmen ? &m_rahmen : nullptr);
    }
}

TEST_F(Familien, PictureDialogsNeedAPictureAndTheSortNumbersAWritableDatabase)
{
    int nAufrufe = 0;
    QWidget* pParent = nullptr;
    CBild* pGegeben = nullptr;
    // Both commands share one callback, so the different parent seen further down can only come
    // from their rows: 32811 opens without a parent, 32926 with the frame.
    for (const unsigned nID : { 32811U, 32926U }) {
        m_pFamilien->SetzeBildDialog(nID, [&](CBild& bild, QWidget* p) {
            ++nAufrufe;
            pGegeben = &bild;
            pParent = p;
        });
    }
    // The command is reported as handled even though there is no picture; the family swallows the
    // call and does not run the dialog.
    ASSERT_TRUE(m_map.OnCmdMsg(32811));
    EXPECT_EQ(nAufrufe, 0) << "no current picture: nothing";
    m_pAktuell = m_doc.GetBilder()[1];
    ASSERT_TRUE(m_map.OnCmdMsg(32811));
    EXPECT_EQ(nAufrufe, 1);
    EXPECT_EQ(pGegeben, m_pAktuell);
    EXPECT_EQ(pParent, nullptr);
    ASSERT_TRUE(m_map.OnCmdMsg(32926));
    EXPECT_EQ(pParent, &m_rahmen) << "the size dialog has the frame as parent";

    int nSortnr = 0;
    // Counts the calls and returns true, as a dialog closed with OK would.
    m_pFamilien->SetzeDokumentDialog(32910, [&](QWidget*) { return ++nSortnr > 0; });
    m_bNurLesen = true;
    // Only the counter is checked, not the return value. The same attached handler runs two lines
    // later, once the database is writable, so the read-only state is asked on each call and not
    // when the handler is attached.
    m_map.OnCmdMsg(32910);
    EXPECT_EQ(nSortnr, 0);
    m_bNurLesen = false;
    m_map.OnCmdMsg(32910);
    EXPECT_EQ(nSortnr, 1);

    // Taking a handler away leaves the row without one.
    m_pFamilien->SetzeBildDialog(32811, {});
    EXPECT_FALSE(m_map.HasCommand(32811));
}

// A library's own enable test reaches only rows whose rule is Eigen, and a row without a handler
// stays off whatever its test says.
TEST_F(Familien, AnEnableTestDecidesOnlyAnOwnRuleRowWithAHandler)
{
    // Remembers the last state the update gave the command and passes it on to the base class.
    struct Merker : CCmdUI
    {
        using CCmdUI::CCmdUI;
        void Enable(bool bOn) override
        {
            an = bOn;
            CCmdUI::Enable(bOn);
        }
        // Starts as false, so a command for which Enable is never called reads as switched off.
        bool an = false;
    };
    // Runs one update for a single command as the idle loop would, without a real control behind
    // it, and returns the resulting state.
    const auto frage = [this](unsigned nID) {
        Merker ui(nID, nullptr);
        EXPECT_TRUE(ui.DoUpdate(m_map, true));
        return ui.an;
    };
    bool bFrei = true;
    int nFragen = 0;
    // The test is set before there is a handler. It is kept and starts to decide once the handler
    // is attached, so a library may set the two in this order.
    m_pFamilien->SetzeFreigabe(32945, [&] {
        ++nFragen;
        return bFrei;
    });
    EXPECT_FALSE(frage(32945)) << "no handler yet";
    m_pFamilien->SetzeDokumentDialog(32945, [](QWidget*) { return true; });
    EXPECT_TRUE(frage(32945));
    bFrei = false;
    EXPECT_FALSE(frage(32945));
    // Three updates were made, but the first found no handler and did not ask.
    EXPECT_EQ(nFragen, 2) << "asked only while the row has a handler";
    // "Gruppentexte" follows its rule (a selection): an own test is refused.
    m_pFamilien->SetzeFreigabe(32813, [] { return true; });
    // The refused test leaves no update handler in the map, so the row goes on following its rule.
    EXPECT_FALSE(m_map.HasUpdate(32813));
}

// A library attaches through its own attachment: a row of another owner is refused and kept,
// a handler in another family than its row's is attached as the row says and kept as well.
TEST_F(Familien, ALibraryAttachesOnlyItsOwnRowsAndTheMistakesAreKept)
{
    using B = BefehlsBesitzer;
    enum class Weg { Befehl, BildDialog, DokumentDialog, Fenster };
    // bAngehaengt and bVerweigert are independent of each other. A foreign row is not attached and
    // is noted; an own row set through the wrong family is attached and still noted, so both are
    // true for it.
    struct Fall
    {
        const char* was;
        B besitzer;
        unsigned nID;
        Weg weg;
        bool bAngehaengt;
        bool bVerweigert;
    };
    const Fall faelle[] = {
        { "imaging's own picture dialog", B::Imaging, unsigned(Res::ID_BB_FARBEN), Weg::BildDialog, true,
            false },
        { "search takes imaging's row", B::Search, unsigned(Res::ID_BB_FARBEN), Weg::BildDialog, false,
            true },
        { "a plain command on a foreign row", B::Export, unsigned(Res::ID_WORTLISTE), Weg::Befehl, false,
            true },
        { "a foreign window", B::Admin, unsigned(Res::ID_BILDFENSTER), Weg::Fenster, false, true },
        { "a foreign document dialog", B::Imaging, unsigned(Res::ID_GRUPPENTEXTE), Weg::DokumentDialog, false,
            true },
        { "presentation's own window", B::Presentation, unsigned(Res::ID_BILDFENSTER), Weg::Fenster, true,
            false },
        { "the wrong family of an own row", B::Imaging, unsigned(Res::ID_BB_FARBEN), Weg::Befehl, true,
            true },
        { "a shell row is no library's", B::Presentation, unsigned(Res::ID_NAECHSTES_BILD), Weg::Befehl,
            false, true },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        // A new map and a new families object for each case: the list of refusals only grows, and
        // a handler of an earlier case would make HasCommand true.
        CCommandMap map;
        CBefehlsFamilien familien(map, m_dienste);
        IBefehlsAnschluss& anschluss = familien.Fuer(fall.besitzer);
        EXPECT_EQ(&anschluss, &familien.Fuer(fall.besitzer)) << "one attachment per library";
        // Each way of attaching has its own signature, so the cases can't share one call. The
        // handlers do nothing, since only the attaching is checked.
        switch (fall.weg) {
        case Weg::Befehl:
            anschluss.SetzeBefehl(fall.nID, [] {});
            break;
        case Weg::BildDialog:
            anschluss.SetzeBildDialog(fall.nID, [](CBild&, QWidget*) {});
            break;
        case Weg::DokumentDialog:
            anschluss.SetzeDokumentDialog(fall.nID, [](QWidget*) { return true; });
            break;
        case Weg::Fenster: {
            IBefehlsAnschluss::Fenster f;
            f.zeigen = [](QWidget*) {};
            anschluss.SetzeFenster(fall.nID, f);
            break;
        }
        }
        EXPECT_EQ(map.HasCommand(fall.nID), fall.bAngehaengt);
        // A mistake is kept once per call, with the id of the row it concerned.
        EXPECT_EQ(
            familien.Verweigert(), fall.bVerweigert ? QList<unsigned>({ fall.nID }) : QList<unsigned>());
    }

    // A foreign library can neither take a handler away nor decide an own-rule row.
    CCommandMap map;
    CBefehlsFamilien familien(map, m_dienste);
    // The owner attaches first, so there is something for the foreign library to take away.
    familien.Fuer(B::Search).SetzeDokumentDialog(Res::ID_RUECKGAENGIG, [](QWidget*) { return true; });
    familien.Fuer(B::Export).SetzeDokumentDialog(Res::ID_RUECKGAENGIG, {});
    familien.Fuer(B::Export).SetzeFreigabe(Res::ID_RUECKGAENGIG, [] { return false; });
    EXPECT_TRUE(map.HasCommand(Res::ID_RUECKGAENGIG));
    EXPECT_FALSE(map.HasUpdate(Res::ID_RUECKGAENGIG));
    // The id 32945 appears twice, once for the attempt to remove the handler and once for the
    // enable test: repeated refusals of one row are not merged. The owner's own call is not in the
    // list.
    EXPECT_EQ(familien.Verweigert(), QList<unsigned>({ 32945U, 32945U }));
    familien.Fuer(B::Search).SetzeDokumentDialog(Res::ID_RUECKGAENGIG, {});
    EXPECT_FALSE(map.HasCommand(Res::ID_RUECKGAENGIG)) << "its owner may";
}

// The windows are attached as 32914, 32886, 32878, 32809, but the idle calls arrive as picture,
// film, additional window. The order thus comes from the families and not from the attaching, and
// the window that reports itself hidden is left out.
TEST_F(Familien, VisibleWindowsGetTheIdleUpdateInTheFramesOrder)
{
    QStringList log;
    const auto fenster = [&](const QString& name, bool bSichtbar) {
        IBefehlsAnschluss::Fenster f;
        f.zeigen = [](QWidget*) {};
        f.sichtbar = [bSichtbar] { return bSichtbar; };
        // The name is captured by value because it is a parameter that is gone once this function
        // returns; the log lives in the test and can be captured by reference.
        f.leerlauf = [&log, name] { log.append(name); };
        return f;
    };
    m_pFamilien->SetzeFenster(32914, fenster(u"Zusatz"_s, true));
    m_pFamilien->SetzeFenster(32886, fenster(u"Film"_s, true));
    m_pFamilien->SetzeFenster(32878, fenster(u"Ersetzen"_s, false));
    m_pFamilien->SetzeFenster(32809, fenster(u"Bild"_s, true));
    m_pFamilien->Leerlauf();
    EXPECT_EQ(log, QStringList({ u"Bild"_s, u"Film"_s, u"Zusatz"_s }));
}

// ---- the frame ---------------------------------------------------------------------------------

class Rahmen : public AppFixture
{
protected:
    // Starts the program on a database with three pictures and puts them into the shown list.
    // release() hands each picture to the list, which owns it from then on. The test's view is
    // added after the list hint, so that hint is not in its log.
    void mitDreiBildern()
    {
        iniMitDatenbank(u"urlaub"_s, u"Urlaub"_s, 3);
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        m_pDoc = m_pApp->Dokument();
        for (qint64 nKey = 1; nKey <= 3; ++nKey)
            m_pDoc->GetBilder().Add(m_pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
        m_pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
        m_pDoc->AddView(&m_view);
    }
    // m_pDoc is null when the test has already ended the program. If an assertion left the test
    // early, it is still set, and the view has to come off before the base class shuts the program
    // down.
    void TearDown() override
    {
        if (m_pDoc)
            m_pDoc->RemoveView(&m_view);
        AppFixture::TearDown();
    }
    // Runs the command the way the window does, rule included; false means that it was not carried
    // out, for example because its rule does not hold.
    bool ausfuehren(unsigned nID) { return m_pFrame->BefehlsDaten()->Ausfuehren(nID); }

    // Both pointers belong to the running program and are valid only until beenden(); that is why
    // the tests set m_pDoc to null right after it.
    CMainFrame* m_pFrame = nullptr;
    CKorvinaxDoc* m_pDoc = nullptr;
    NotierendeTabellenView m_view;
};

TEST_F(Rahmen, ViewCommandsSendTheirHintsOnlyWhenTheirRuleHolds)
{
    mitDreiBildern();
    ASSERT_EQ(m_pFrame->BildView()->GetModus(), CBildView::MODUS_GITTER);
    // Nothing selected in the grid: "Vollbild" has no picture and sends nothing, also when
    // the zoom bar sends it.
    m_view.log.clear();
    EXPECT_FALSE(ausfuehren(Res::ID_VOLLBILD));
    EXPECT_TRUE(m_view.log.isEmpty()) << qPrintable(m_view.log.join(u'|'));
    EXPECT_EQ(m_pFrame->BildView()->GetModus(), CBildView::MODUS_GITTER);

    // The picture at index 1 has the key 2, which gives the entry "10 2": the full-picture hint
    // together with the picture it is about.
    ASSERT_TRUE(m_pDoc->SetMarkiert(*m_pDoc->GetBilder()[1], true));
    ASSERT_TRUE(ausfuehren(Res::ID_VOLLBILD));
    EXPECT_TRUE(m_view.log.contains(u"10 2"_s)) << qPrintable(m_view.log.join(u'|'));
    EXPECT_EQ(m_pFrame->GetAktuellesBild(), m_pDoc->GetBilder()[1]);

    m_view.log.clear();
    // Going back to the grid sends the list hint with the request to keep the scroll position. The
    // log is only searched for it, so other hints around it do not matter.
    ASSERT_TRUE(ausfuehren(Res::ID_MINIATURBILDER));
    EXPECT_TRUE(m_view.log.contains(u"11 behalten"_s)) << qPrintable(m_view.log.join(u'|'));
    beenden();
    m_pDoc = nullptr;
}

TEST_F(Rahmen, RowsWithoutHandlerStayOffWhateverTheirRule)
{
    mitDreiBildern();
    m_pDoc->SetMarkiert(*m_pDoc->GetBilder()[0], true);
    CMainFrameBefehle* pBefehle = m_pFrame->BefehlsDaten();
    pBefehle->AktualisiereAlle();
    // Rows without a handler, as id texts grouped by the name of their owner; used for the printed
    // list and for the final check on the shell's and the help's rows.
    std::map<std::string, QStringList> ohne;
    for (const BEFEHL_ZEILE& zeile : CBefehlsTabelle::Zeilen()) {
        QAction* pAktion = m_pFrame->Aktion(int(zeile.nID));
        if (!pAktion)
            continue; // taken out of the menu, or a help command no bar shows
        if (!m_pFrame->Befehle().HasCommand(zeile.nID)) {
            EXPECT_FALSE(pAktion->isEnabled()) << zeile.nID;
            ohne[CBefehlsTabelle::Name(zeile.besitzer)].append(QString::number(zeile.nID));
        }
    }
    // The word list's rule holds (a database is open), but without its handler (taken away
    // here: the search library attaches it at start-up) the row stays disabled.
    EXPECT_TRUE(m_pFrame->RegelErfuellt(Regel::Offen));
    EXPECT_TRUE(m_pFrame->Befehle().HasCommand(Res::ID_WORTLISTE));
    // An empty handler from the owning library detaches the command; the action itself changes
    // only with the update that follows.
    m_pFrame->SuchAnschluss().SetzeSuchDialog(Res::ID_WORTLISTE, {});
    pBefehle->AktualisiereAlle();
    EXPECT_FALSE(m_pFrame->Aktion(Res::ID_WORTLISTE)->isEnabled());
    // Another library cannot take the row: refused, and the start-up check names it.
    EXPECT_EQ(m_pFrame->VerweigerteBefehle(), QList<unsigned>()) << "attached at start-up against their rows";
    // The refused call leaves the row without a handler, so it stays disabled, and the id goes
    // into the list that was empty just before.
    m_pFrame->BefehlsAnschluss(BefehlsBesitzer::Export).SetzeBefehl(Res::ID_WORTLISTE, [] {});
    pBefehle->AktualisiereAlle();
    EXPECT_FALSE(m_pFrame->Aktion(Res::ID_WORTLISTE)->isEnabled());
    EXPECT_EQ(m_pFrame->VerweigerteBefehle(), QList<unsigned>({ unsigned(Res::ID_WORTLISTE) }));
    // Its library attaches its handler: the row follows its rule.
    m_pFrame->BefehlsAnschluss(BefehlsBesitzer::Search).SetzeBefehl(Res::ID_WORTLISTE, [] {});
    pBefehle->AktualisiereAlle();
    EXPECT_TRUE(m_pFrame->Aktion(Res::ID_WORTLISTE)->isEnabled());

    // For information only: the rows of the feature libraries are printed here and checked in the
    // next test.
    std::cout << "Rows still without handler, per owner:\n";
    for (const auto& [besitzer, ids] : ohne)
        std::cout << "  " << besitzer << " (" << ids.size() << "): " << ids.join(u' ').toStdString() << '\n';
    // The shell's own rows and the help's all have their handlers.
    for (const char* besitzer : { "shell", "help" }) {
        // The text after << is evaluated only when the check fails, so the lookup by [] adds no
        // empty entry on success.
        EXPECT_EQ(ohne.count(besitzer), 0u) << besitzer << ": " << ohne[besitzer].join(u' ').toStdString();
    }
    beenden();
    m_pDoc = nullptr;
}

// Once attached to the real window, every row a feature library owns has its handler, except
// the rows of commands that library has not built yet: those are listed here, and a row that
// gets its handler must leave the list (the list only shrinks).
TEST_F(Rahmen, EveryRowAFeatureLibraryOwnsHasAHandlerOnceAttached)
{
    mitDreiBildern();
    struct Bibliothek
    {
        BefehlsBesitzer besitzer;
        QList<unsigned> nochOhne;
    };
    const Bibliothek bibliotheken[] = {
        { BefehlsBesitzer::Admin, {} },
        { BefehlsBesitzer::Imaging, {} },
        { BefehlsBesitzer::Export, {} },
        { BefehlsBesitzer::Presentation, {} },
        { BefehlsBesitzer::Search, {} },
    };
    for (const Bibliothek& b : bibliotheken) {
        SCOPED_TRACE(CBefehlsTabelle::Name(b.besitzer));
        // Filled in the order of the table, which is ascending by id, so nochOhne has to be
        // written in that order, too.
        QList<unsigned> ohne;
        for (const BEFEHL_ZEILE& zeile : CBefehlsTabelle::Zeilen())
            if (zeile.besitzer == b.besitzer && !m_pFrame->Befehle().HasCommand(zeile.nID))
                ohne.append(zeile.nID);
        // Compares for equality and not for containment, so an id left in nochOhne after its
        // handler was attached fails the test just as a row that lost its handler does.
        EXPECT_EQ(ohne, b.nochOhne);
    }
    beenden();
    m_pDoc = nullptr;
}

TEST_F(Rahmen, KeysFollowTheListWithoutWaitingForTheIdleTimer)
{
    mitDreiBildern();
    m_pFrame->show();
    CMainFrameBefehle* pBefehle = m_pFrame->BefehlsDaten();
    // A disabled QAction does not react to its shortcut, so an action that lags behind the list
    // would make the key dead or let it act on an empty list.
    QAction* pAlle = m_pFrame->Aktion(Res::ID_ALLE_MARKIEREN); // Ctrl+M, rule: a list
    ASSERT_TRUE(pAlle);
    ASSERT_FALSE(pAlle->shortcuts().isEmpty());

    pBefehle->AktualisiereAlle();
    ASSERT_TRUE(pAlle->isEnabled());
    // The list empties while the menus are closed: the key goes off at once.
    m_pDoc->UpdateAllViews(nullptr, ViewHint::RESET);
    // The RESET hint goes out before this call because views may hold pictures of the list, which
    // are gone afterwards. The list hint then lets them show the empty state.
    m_pDoc->GetBilder().DeleteAll();
    m_pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
    QCoreApplication::processEvents();
    ASSERT_FALSE(pAlle->isEnabled());
    // The same way of filling the list as at the start: read by key, with the list as the new
    // owner.
    for (qint64 nKey = 1; nKey <= 3; ++nKey)
        m_pDoc->GetBilder().Add(m_pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
    m_pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
    // One turn of the event loop, far less than the idle timer's period.
    QCoreApplication::processEvents();
    EXPECT_TRUE(pAlle->isEnabled());
    beenden();
    m_pDoc = nullptr;
}

TEST_F(Rahmen, CopyWorksInATextFieldAndNowhereElse)
{
    mitDreiBildern();
    m_pFrame->NavigiereBild(0);
    m_pFrame->show();
    m_pFrame->activateWindow();
    // Focus exists only within an active window. Setting it directly does not depend on a window
    // system answering the request of the line above.
    QApplication::setActiveWindow(m_pFrame);
    QClipboard* pAblage = QGuiApplication::clipboard();
    // A known content to start from: if the command copied something from the picture view, this
    // text would be replaced.
    pAblage->setText(u"vorher"_s);

    m_pFrame->BildView()->setFocus();
    QWidget* pFokus = QApplication::focusWidget();
    // The focus may sit on a child widget of the view, which counts as being in the view as well.
    ASSERT_TRUE(pFokus == m_pFrame->BildView() || m_pFrame->BildView()->isAncestorOf(pFokus));
    EXPECT_TRUE(ausfuehren(Res::ID_EDIT_COPY));
    EXPECT_EQ(pAblage->text(), u"vorher"_s) << "the picture view copies nothing";

    auto* pFeld = m_pFrame->TextView()->findChild<QLineEdit*>(u"ctl_1000"_s);
    ASSERT_NE(pFeld, nullptr);
    pFeld->setFocus();
    // Three characters from index 1 are selected, so a description that begins with "Bild" puts
    // "ild" on the clipboard. A copy of the whole field would give a different text.
    pFeld->setSelection(1, 3);
    ASSERT_EQ(QApplication::focusWidget(), pFeld);
    EXPECT_TRUE(ausfuehren(Res::ID_EDIT_COPY));
    EXPECT_EQ(pAblage->text(), u"ild"_s);
    beenden();
    m_pDoc = nullptr;
}

TEST_F(Rahmen, ContextCommandsOutsideAnyPictureDoNothing)
{
    mitDreiBildern();
    int nDialoge = 0;
    // Replaces the file dialogs by a counter that returns an empty result, so a command that asked
    // for a file would be noticed and would not block the test.
    FileDialogs::SetRunner([&nDialoge](const FileDialogAnfrage&) {
        ++nDialoge;
        return FileDialogErgebnis {};
    });
    // The precondition of the test: the number 0 says that no picture was hit by a context menu.
    ASSERT_EQ(m_pFrame->BildView()->GetKontextNummer(), 0);
    for (const unsigned nID : { 32787U, 32835U })
        ausfuehren(nID);
    EXPECT_EQ(nDialoge, 0);
    // Taken out again because the function refers to a local variable of this test.
    FileDialogs::SetRunner({});
    beenden();
    m_pDoc = nullptr;
}

TEST_F(Rahmen, PromptsTipsAndTheRecentDatabases)
{
    mitDreiBildern();
    QAction* pNaechstes = m_pFrame->Aktion(Res::ID_NAECHSTES_BILD);
    ASSERT_NE(pNaechstes, nullptr);
    m_pFrame->show();
    // Sends the prompt to the window as hovering over the menu entry would.
    pNaechstes->showStatusText(m_pFrame);
    EXPECT_EQ(m_pFrame->statusBar()->currentMessage(), u"nächstes Bild anzeigen"_s);
    EXPECT_EQ(pNaechstes->toolTip(), u"nächstes Bild (F7)"_s);
    EXPECT_EQ(m_pFrame->GetMessageString(Res::ID_NAECHSTES_BILD), u"nächstes Bild anzeigen"_s);

    // A recent database: its folder, until it leaves the registry.
    CMyRecentFileList* pListe = m_pApp->RecentDB();
    ASSERT_NE(pListe, nullptr);
    // The list keeps the database's registry key, not its folder; the prompt looks the folder up
    // from it.
    pListe->Add(QString::fromLatin1(kKey2));
    m_pFrame->AktualisiereMenue();
    EXPECT_FALSE(m_pFrame->GetMessageString(Res::ID_FILE_MRU_FIRST).isEmpty());
    // The database's registry section goes (as another program run may remove it).
    ASSERT_TRUE(CIniFile::DeleteSection(QString::fromLatin1(kKey2)));
    // The menu was not refreshed in between, so the empty text shows that the prompt is looked up
    // in the registry at the moment it is asked for.
    EXPECT_EQ(m_pFrame->GetMessageString(Res::ID_FILE_MRU_FIRST), QString());
    beenden();
    m_pDoc = nullptr;
}

/// The acquisition library as a drop reaches it.
class NotierendeErfassung : public IErfassungsAnschluss
{
public:
    void HandleDropFiles(const QStringList& dateien) override
    {
        log.append(u"Dateien "_s + dateien.join(u','));
    }
    // Notes paths and descriptions in one entry, so a test sees in a single string that both lists
    // arrived and belong together.
    void ImportBilderBlock(const QStringList& pfade, const CBildDatenArray& eintraege) override
    {
        QStringList texte;
        for (qsizetype i = 0; i < eintraege.GetSize(); ++i)
            texte += eintraege.GetAt(i)->Beschreibung;
        log.append(u"Bilder "_s + pfade.join(u',') + u" "_s + texte.join(u','));
    }
    QStringList log;
};

TEST_F(Rahmen, DropsReachTheAcquisitionOnlyAsCheckedData)
{
    mitDreiBildern();
    NotierendeErfassung erfassung;
    m_pFrame->SetErfassung(&erfassung);
    CBild bild;
    bild.SetText(u"/fotos/see.jpg"_s, CBild::TEXT_DATEINAME);
    bild.SetText(u"Am See"_s, CBild::TEXT_BESCHREIBUNG);
    QByteArray block;
    // The return value is the number of pictures written. The damaged blocks below are copies of
    // this good one with one property changed each.
    ASSERT_EQ(CUtilExport::MakeExportBilderBlock({ &bild }, block), 1);
    QByteArray zuLang = block;
    zuLang[0] = char(2); // two records announced, one there
    QByteArray laenge = block;
    laenge[2] = char(0xff); // the record claims more bytes than the block holds
    laenge[3] = char(0x7f);

    struct Fall
    {
        const char* name;
        int art;
        QByteArray daten;
        QStringList dateien;
        QString erwartet; // empty: nothing handed over
        bool meldung;
    };
    // Kind 0 carries file names and kind 1 a picture block. A damaged block leads to one message
    // and hands nothing over, not even the part that could be read. An unknown kind is ignored
    // without a message, although its data and its file list would both be usable.
    const QList<Fall> faelle = {
        { "Dateien", 0, {}, { u"/a.jpg"_s, u"/b.png"_s }, u"Dateien /a.jpg,/b.png"_s, false },
        { "Bilder", 1, block, {}, u"Bilder /fotos/see.jpg Am See"_s, false },
        { "Anzahl zu groß", 1, zuLang, {}, {}, true },
        { "Satzlänge zu groß", 1, laenge, {}, {}, true },
        { "abgeschnitten", 1, block.left(5), {}, {}, true },
        { "unbekannte Art", 7, block, { u"/a.jpg"_s }, {}, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        erfassung.log.clear();
        // Message boxes are collected in this list; it is cleared for each case so that the count
        // below is 0 or 1.
        boxen.clear();
        m_pFrame->OnDropData(fall.art, fall.daten, fall.dateien);
        EXPECT_EQ(erfassung.log, fall.erwartet.isEmpty() ? QStringList() : QStringList({ fall.erwartet }));
        EXPECT_EQ(boxen.size(), fall.meldung ? 1 : 0) << qPrintable(boxen.join(u'|'));
    }
    // The frame holds a plain pointer to a local object of this test and must not keep it beyond
    // the test.
    m_pFrame->SetErfassung(nullptr);
    beenden();
    m_pDoc = nullptr;
}

TEST_F(Rahmen, AnAltKeyReachesTheRegisteredTargetAndTheTargetCanLeave)
{
    mitDreiBildern();
    m_pFrame->show();
    m_pFrame->activateWindow();
    QApplication::setActiveWindow(m_pFrame);
    m_pFrame->BildView()->setFocus();
    QStringList empfangen;
    auto ziel = std::make_unique<QObject>();
    // The object passed first only marks how long the target lives; the characters go to the
    // function.
    m_pFrame->SetSysCharZiel(ziel.get(), [&empfangen](QChar c) { empfangen.append(QString(c)); });
    // The keys go to the widget that has the focus, not to the frame, so the frame has to catch
    // them on their way. Alt+X arrives as "x"; the plain Y in the next line must not arrive.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y);
    QCoreApplication::processEvents();
    EXPECT_EQ(empfangen, QStringList({ u"x"_s })) << "only Alt combinations, each once";

    // The target died: nothing more arrives, and nothing is touched.
    ziel.reset();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(empfangen.size(), 1);
    // Cleared by its owner.
    auto neu = std::make_unique<QObject>();
    // Attached and cleared again while the object is still alive, which tells apart clearing by
    // the owner and the death of the target tested above.
    m_pFrame->SetSysCharZiel(neu.get(), [&empfangen](QChar c) { empfangen.append(QString(c)); });
    m_pFrame->SetSysCharZiel(nullptr, {});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(empfangen.size(), 1);
    beenden();
    m_pDoc = nullptr;
}

TEST_F(Rahmen, TheMenusDrawTheDisabledIconsOnWhite)
{
    // Starts the program without mitDreiBildern because the shown list has to stay empty for the
    // steps to be disabled. m_pDoc remains null, so TearDown has no view to take off.
    iniMitDatenbank(u"urlaub"_s, u"Urlaub"_s, 3);
    ASSERT_TRUE(starten());
    m_pFrame = m_pApp->Hauptfenster();
    m_pFrame->show();
    QMenu* pNavigation = nullptr;
    // The menu is found by its text, in which "&" marks the access key and therefore has to be
    // part of the comparison.
    for (QAction* pAktion : m_pFrame->menuBar()->actions())
        if (pAktion->menu() && pAktion->text() == u"&Navigation"_s)
            pNavigation = pAktion->menu();
    ASSERT_NE(pNavigation, nullptr);
    // The shown list is empty: the four steps are off.
    pNavigation->popup(m_pFrame->mapToGlobal(QPoint(40, 40)));
    QCoreApplication::processEvents();
    QAction* pNaechstes = m_pFrame->Aktion(Res::ID_NAECHSTES_BILD);
    ASSERT_FALSE(pNaechstes->isEnabled());
    const QImage bild = pNavigation->grab().toImage();
    SaveScreenshot(*pNavigation, u"menu_navigation_aus"_s);
    // Given in the menu's own coordinates, while the grabbed image may have more pixels on a
    // scaled display. The loop therefore converts each point by the ratio of the two sizes: at
    // double scale x = 10 is read at 20.
    const QRect zeile = pNavigation->actionGeometry(pNaechstes);
    int nWeiss = 0;
    // Looks only at the left 23 columns of the entry and leaves out its border rows, so neither
    // the text nor the neighbouring entries add white pixels.
    for (int y = zeile.top() + 1; y < zeile.bottom(); ++y)
        for (int x = zeile.left() + 1; x < zeile.left() + 24; ++x)
            nWeiss += bild.pixelColor(
                          x * bild.width() / pNavigation->width(), y * bild.height() / pNavigation->height())
                == QColor(Qt::white);
    EXPECT_GT(nWeiss, 20) << "the disabled icon's area is white";
    pNavigation->hide();
    beenden();
}

// ---- menu icons ---------------------------------------------------------------------------------

TEST(MenuSymbole, TheToolBarCommandsHaveTheirIconPairsAndTheDisabledOneIsOnWhite)
{
    // The number includes row 0, which belongs to no command, so 36 commands have a menu icon.
    EXPECT_EQ(CMenuSymbole::kZeilen, 37);
    EXPECT_EQ(CMenuSymbole::Zeile(0).nID, 0U);
    EXPECT_FALSE(CMenuSymbole::HatSymbol(0)) << "row 0 never matches";
    struct Fall
    {
        unsigned nID;
        unsigned an;
        unsigned aus;
    };
    // Three commands with an icon pair and, from 32868 on, two without one; 32966 makes the fourth
    // pair in the list.
    const Fall faelle[] = { { 32785, 426, 427 }, { 32880, 380, 381 }, { 57669, 432, 433 },
        { 32966, 450, 451 }, { 32868, 0, 0 }, { 32884, 0, 0 } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nID);
        EXPECT_EQ(CMenuSymbole::SymbolId(f.nID, CMenuSymbole::ART_AN), f.an);
        EXPECT_EQ(CMenuSymbole::SymbolId(f.nID, CMenuSymbole::ART_AUS), f.aus);
        // With ART_HAT the function answers yes or no as 1 or 0 instead of giving an icon id.
        EXPECT_EQ(CMenuSymbole::SymbolId(f.nID, CMenuSymbole::ART_HAT), f.an ? 1U : 0U);
        EXPECT_EQ(CMenuSymbole::MenuIcon(f.nID).isNull(), f.an == 0);
    }
    // Every row is a button of one of the tool bars, each command once; the two list
    // buttons of tool bar 2 have no menu icon.
    QList<unsigned> knoepfe;
    for (const unsigned nToolBar : { 128U, 262U })
        for (const unsigned nID : CMainFrameBefehle::ToolBarBefehle(nToolBar))
            if (nID != 0)
                knoepfe += nID;
    QList<unsigned> zeilen;
    // Starts at 1 because row 0 has the id 0, which was left out of the buttons collected above.
    for (int i = 1; i < CMenuSymbole::kZeilen; ++i) {
        const unsigned nID = CMenuSymbole::Zeile(i).nID;
        EXPECT_TRUE(knoepfe.contains(nID)) << nID;
        EXPECT_FALSE(zeilen.contains(nID)) << nID;
        zeilen += nID;
    }
    for (const unsigned nID : { 32869U, 32970U }) {
        EXPECT_TRUE(knoepfe.contains(nID));
        EXPECT_FALSE(CMenuSymbole::HatSymbol(nID)) << nID;
    }

    // The icon area as the menu draws it.
    const QColor menu(0xd4, 0xd0, 0xc8);
    // ecke is the background expected beside the icon. White appears only for a disabled entry
    // that is not highlighted; a highlighted one keeps the menu colour even when it is disabled.
    struct Bild
    {
        const char* name;
        bool an;
        bool hervorgehoben;
        QColor ecke;
    };
    const Bild bilder[] = {
        { "aktiv", true, false, menu },
        { "inaktiv", false, false, Qt::white },
        { "inaktiv, hervorgehoben", false, true, menu },
    };
    QImage streifen(3 * 24, 20, QImage::Format_RGB32);
    streifen.fill(Qt::black);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(bilder[i].name);
        QImage bild(24, 20, QImage::Format_RGB32);
        // Black occurs in none of the expected backgrounds, so a pixel that is still black was not
        // painted.
        bild.fill(Qt::black);
        {
            // The block ends both painters before the pixels are read; the image is drawn into the
            // strip while it is still being painted on its own, which is why the strip has a
            // second painter.
            QPainter p(&bild);
            // The area is 21 wide and 19 high, so it covers x from 0 to 20 and y from 0 to 18. The
            // pixel (20, 18) checked below is its last one, and (22, 18) lies outside.
            CMenuSymbole::Zeichne(p, QRect(0, 0, 21, 19), 32785, bilder[i].an, bilder[i].hervorgehoben, menu);
            QPainter s(&streifen);
            s.drawImage(i * 24, 0, bild);
        }
        EXPECT_EQ(bild.pixelColor(20, 18), bilder[i].ecke) << "beside the picture";
        EXPECT_EQ(bild.pixelColor(22, 18), QColor(Qt::black)) << "nothing outside the area";
        bool bGemalt = false;
        // One pixel that differs from the background is enough; the search stops at the first.
        for (int y = 0; y < 16 && !bGemalt; ++y)
            for (int x = 0; x < 16 && !bGemalt; ++x)
                bGemalt = bild.pixelColor(x, y) != bilder[i].ecke;
        EXPECT_TRUE(bGemalt) << "the picture is drawn";
    }
    SaveScreenshot(streifen, u"menusymbole_32785"_s);
    // Nothing for a command without a row.
    QImage leer(24, 20, QImage::Format_RGB32);
    leer.fill(Qt::black);
    {
        QPainter p(&leer);
        // Drawn as disabled, which would paint the area white for a command with an icon; the
        // black pixel shows that the call returned without painting even the background.
        CMenuSymbole::Zeichne(p, QRect(0, 0, 21, 19), 32868, false, false, menu);
    }
    EXPECT_EQ(leer.pixelColor(5, 5), QColor(Qt::black));
}

// ---- picture files into the shown list ---------------------------------------------------------

class Bilddateien : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // Sends progress and messages to the recorder, so the test can read which steps were
        // reported.
        changeServices([this](CoreServices& s) {
            s.ui.feedback = &m_feedback;
            s.settings.progressInterval = 0;
        });
    }
    RecordingFeedback m_feedback;
    TempTree m_tmp;
};

TEST_F(Bilddateien, TheFilesReplaceTheListAfterTheViewsLetGoOfTheOldOne)
{
    // Writes a real, readable picture file and returns its path, which is also the text expected
    // in the list later.
    const auto bild = [this](const QString& name, const char* format) {
        QImage b(30, 20, QImage::Format_RGB32);
        b.fill(Qt::darkGreen);
        const QString strPfad = m_tmp.file(name);
        EXPECT_TRUE(b.save(strPfad, format));
        return strPfad;
    };
    const QString strA = bild(u"a.png"_s, "PNG");
    const QString strB = bild(u"b.jpg"_s, "JPG");
    // A picture's name with plain text as content: the file exists but can't be read as a picture,
    // in contrast to the next path, where there is no file.
    const QString strKaputt = m_tmp.write(u"kaputt.jpg"_s, "kein Bild");
    const QString strFehlt = m_tmp.file(u"fehlt.png"_s);

    struct Fall
    {
        const char* name;
        QStringList dateien;
        QStringList erwartet;
    };
    // Files that can't be read are left out without stopping the rest, and the order of the others
    // is kept. With nothing readable, or with no files at all, the old list is still replaced, by
    // an empty one.
    const QList<Fall> faelle = {
        { "lesbare und unlesbare", { strA, strKaputt, strFehlt, strB }, { strA, strB } },
        { "nur unlesbare", { strKaputt, strFehlt }, {} },
        { "keine", {}, {} },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        CKorvinaxDoc doc;
        for (int i = 0; i < 3; ++i)
            doc.GetBilder().Add(dateiBild(u"/alt/%1.jpg"_s.arg(i), i + 1));
        HaltendeView view;
        // The view holds the second of the old pictures, as a text pane would while the list is
        // being replaced.
        view.pBild = doc.GetBilder()[1];
        doc.AddView(&view);
        m_feedback.progress.clear();

        // The return value counts the pictures that were read, not the files asked for: 2 of 4 in
        // the first case.
        EXPECT_EQ(CBilddateienAnzeige::ShowBilddateien(doc, fall.dateien), fall.erwartet.size());
        QStringList pfade;
        for (const CBild* p : doc.GetBilder()) {
            pfade += p->GetText(CBild::TEXT_DATEINAME);
            // The origin is filled with the same path as the file name, since these pictures were
            // read straight from their files.
            EXPECT_EQ(p->GetText(CBild::TEXT_HERKUNFT), p->GetText(CBild::TEXT_DATEINAME));
            EXPECT_EQ(p->m_nKey, 0) << "a picture of no database";
            EXPECT_EQ(p->GetBitmap(), nullptr) << "the full picture is freed";
        }
        EXPECT_EQ(pfade, fall.erwartet);
        // Ends the case early if hints are absent, since last() needs a list that is not empty.
        ASSERT_GE(view.log.size(), 3);
        EXPECT_EQ(view.log.mid(0, 2), QList<int>({ 13, 15 })) << "before the old pictures go";
        EXPECT_EQ(view.log.last(), 11) << "also when nothing was read";
        EXPECT_EQ(view.gelesen, u"/alt/1.jpg"_s) << "the view stored its texts once and let go";
        ASSERT_FALSE(m_feedback.progress.isEmpty());
        // The progress starts with the number of files asked for, so the first case reports 4
        // although only 2 are read, and the last one starts with 0.
        EXPECT_TRUE(m_feedback.progress.contains(u"start %1 Lade Bilder ..."_s.arg(fall.dateien.size())))
            << qPrintable(m_feedback.progress.join(u'|'));
        EXPECT_EQ(m_feedback.progress.last(), u"ende"_s);
        // The view is destroyed before the document at the end of the pass, so it has to be taken
        // off first.
        doc.RemoveView(&view);
    }
}

} // namespace
