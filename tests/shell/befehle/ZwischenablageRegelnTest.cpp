// The enable rules of the clipboard commands: a table of database and clipboard states against
// the four commands, and the installed update handlers, which ask only the question their row
// needs and stay off without a command handler.

#include "shell/befehle/ZwischenablageRegeln.h"
#include "core/db/Kuvo.h"
#include "resources/BefehlsIds.h"
#include "ui/frame/CmdUI.h"
#include "ui/frame/CommandMap.h"

#include <QtGui/QAction>
#include <gtest/gtest.h>

namespace {

// Erfuellt is asked directly with a ready-made state. The rows pin these rules: the first import
// needs an open, writable database and a block; the converting import needs copies as well;
// clearing needs just something on the clipboard; pasting needs pasteable content and no write
// protection, but no open database.
TEST(ZwischenablageRegeln, EachCommandWeighsTheDatabaseAndTheClipboard)
{
    struct Fall
    {
        const char* name;
        ZWISCHENABLAGE_ZUSTAND zustand;
        bool b32801, b32944, b32802, b32866;
    };
    // offen, nur lesen, Kopien, Block, etwas, einfügbar
    const Fall faelle[] = {
        { "leer, Datenbank mit Kopien", { true, false, true, false, false, false }, false, false, false,
            false },
        { "Block, Kopien", { true, false, true, true, true, false }, true, true, true, false },
        { "Block, verknüpfende Datenbank", { true, false, false, true, true, false }, true, false, true,
            false },
        { "Block, schreibgeschützt", { true, true, true, true, true, false }, false, false, true, false },
        { "Block, keine Datenbank", { false, false, true, true, true, false }, false, false, true, false },
        { "Bild, Kopien", { true, false, true, false, true, true }, false, false, true, true },
        { "Bild, verknüpfend", { true, false, false, false, true, true }, false, false, true, true },
        { "Bild, keine Datenbank", { false, false, true, false, true, true }, false, false, true, true },
        { "Bild, schreibgeschützt", { true, true, true, false, true, true }, false, false, true, false },
        { "Text", { true, false, true, false, true, false }, false, false, true, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(CZwischenablageRegeln::Erfuellt(Res::ID_IMPORT_ZWISCHENABLAGE, fall.zustand), fall.b32801);
        EXPECT_EQ(CZwischenablageRegeln::Erfuellt(Res::ID_IMPORT_ZWISCHENABLAGE_KONVERTIERT, fall.zustand),
            fall.b32944);
        EXPECT_EQ(CZwischenablageRegeln::Erfuellt(Res::ID_ZWISCHENABLAGE_LEEREN, fall.zustand), fall.b32802);
        EXPECT_EQ(CZwischenablageRegeln::Erfuellt(Res::ID_EINFUEGEN, fall.zustand), fall.b32866);
    }
    // Each flag but the read-only one is set, so the refusal can come from the command ID alone.
    const ZWISCHENABLAGE_ZUSTAND alles { true, false, true, true, true, true };
    EXPECT_FALSE(CZwischenablageRegeln::Erfuellt(Res::ID_EXPORT_ZWISCHENABLAGE, alles))
        << "not one of the four";
}

TEST(ZwischenablageRegeln, InstalledHandlersAskOnlyTheirQuestionAndNeedACommand)
{
    CKuvo kuvo; // closed: not read-only, so paste is possible
    CCommandMap map;
    QStringList gefragt;
    ZwischenablageFragen fragen;
    // The three answers are all yes, so a command that stays off does so for another reason: no
    // command handler, or the closed database.
    fragen.hatBlock = [&] {
        gefragt << QStringLiteral("Block");
        return true;
    };
    fragen.hatEtwas = [&] {
        gefragt << QStringLiteral("etwas");
        return true;
    };
    fragen.kannEinfuegen = [&] {
        gefragt << QStringLiteral("einfügen");
        return true;
    };
    CZwischenablageRegeln::Installieren(map, kuvo, fragen);
    // Starts from a disabled action, so a true result proves that the update switched it on.
    // DoUpdate must report success with and without a command handler.
    const auto frei = [&](unsigned nID) {
        QAction aktion;
        aktion.setEnabled(false);
        CCmdUI ui(nID, &aktion);
        EXPECT_TRUE(ui.DoUpdate(map, true));
        return aktion.isEnabled();
    };
    struct Fall
    {
        unsigned nID;
        const char* frage;
        // Both imports stay off here although their question is answered with yes, because kuvo is
        // closed.
        bool bFrei; // with a command handler and no database open
    };
    const Fall faelle[] = {
        { Res::ID_IMPORT_ZWISCHENABLAGE, "Block", false },
        { Res::ID_IMPORT_ZWISCHENABLAGE_KONVERTIERT, "Block", false },
        { Res::ID_ZWISCHENABLAGE_LEEREN, "etwas", true },
        { Res::ID_EINFUEGEN, "einfügen", true },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.nID);
        gefragt.clear();
        // Runs before OnCommand registers this ID. The update then ends without its question, so
        // gefragt stays empty.
        EXPECT_FALSE(frei(fall.nID)) << "no command handler";
        EXPECT_TRUE(gefragt.isEmpty());
        map.OnCommand(fall.nID, [] {});
        EXPECT_EQ(frei(fall.nID), fall.bFrei);
        // Exactly one question per update, and the closed database does not spare the imports
        // theirs: for ID_IMPORT_ZWISCHENABLAGE the list is "Block" although the command stays off.
        EXPECT_EQ(gefragt, QStringList { QString::fromUtf8(fall.frage) });
    }
}

} // namespace
