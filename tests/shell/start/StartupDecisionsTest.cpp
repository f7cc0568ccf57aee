/*
 * Checks the decisions the program start takes as plain results, without starting the program or
 * opening a window. Each row of the main table is parsed into a CMyCommandLineInfo, combined with
 * a Situation and handed to decide(), whose Steps are compared as a whole with the expected ones.
 * Two small builders make those expected Steps, one for a start with a named file and one for all
 * other starts. The remaining tests cover the update decision by itself, the thumbnail sizes and
 * the limit on the recent list, including values far outside their ranges.
 */
#include "shell/start/StartupDecisions.h"

#include "shell/start/MyCommandLineInfo.h"
#include "tests/support/CoreServicesFixture.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

// Found by the test's printer through the class's namespace.
static std::ostream& operator<<(std::ostream& os, const StartupDecisions::Steps& s)
{
    // All compared fields are printed, so a failed row shows which of them differs; the load
    // choice appears as its number. A field added to Steps belongs here too.
    return os << "{update " << s.runUpdate << ", open " << s.openFile << " '" << s.fileName.toStdString()
              << "', event " << s.signalReadyEvent << ", showfiles " << s.showPictureFiles << ", help "
              << s.openShortHelp << ", laden " << int(s.load) << "}";
}

namespace {

using Load = StartupDecisions::Load;
using Steps = StartupDecisions::Steps;

// One row of the decision table: the inputs of a start and the complete Steps expected from it.
struct StartFall
{
    const char* name;
    QStringList arguments; // the command line as given (no command file: SHOW comes from nShow)
    int nShow; // the command file's SHOW
    bool updateFolderExists;
    // Zero keeps the short help closed and any other value opens it, as the row with -1 shows.
    int shortHelpShow;
    Steps expected;
};

// Expected result for a named file. The other fields keep their defaults, so a row built with it
// also fails if decide() sets one of them to something else.
Steps open(const char* file)
{
    Steps s;
    s.openFile = true;
    s.fileName = QString::fromUtf8(file);
    return s;
}

// Expected result when no file is named. The ready event is set in every such result, so it is not
// a parameter, and the file fields keep their defaults.
Steps rest(bool update, bool showFiles, bool help, Load load)
{
    Steps s;
    s.runUpdate = update;
    s.signalReadyEvent = true;
    s.showPictureFiles = showFiles;
    s.openShortHelp = help;
    s.load = load;
    return s;
}

class StartupDecisionsTest : public CoreServicesFixture
{
};

// Rows combine inputs on purpose to fix which one wins. With two pictures, Korvinax.info, SHOW 2,
// an update folder and short help 1, only the opening of the file remains; without the file, the
// same pictures still suppress the update, the help and SHOW.
TEST_F(StartupDecisionsTest, StartDecisionTable)
{
    const QStringList none;
    const QStringList bilder = { u"/home/a/Haus1.jpg"_s, u"Hotel.bmp"_s };
    const QStringList datei = { u"/home/a/Urlaub/Korvinax.info"_s };
    const std::vector<StartFall> faelle = {
        // The update hand-off: only with an empty command line and an existing folder.
        { "plain start with an update folder", none, 0, true, 1, rest(true, false, true, Load::None) },
        { "plain start", none, 0, false, 1, rest(false, false, true, Load::None) },
        { "any command-line text ignores the update folder", { u"/ReadOnly"_s }, 0, true, 1,
            rest(false, false, true, Load::None) },
        { "pictures ignore the update folder", bilder, 0, true, 1, rest(false, true, false, Load::None) },
        // A named file: opened, and nothing of the rest.
        { "named file", datei, 0, false, 1, open("/home/a/Urlaub/Korvinax.info") },
        { "named file suppresses pictures, help and SHOW", bilder + datei, 2, true, 1,
            open("/home/a/Urlaub/Korvinax.info") },
        { "file by Info", { u"/Dia=5000"_s, u"/Info=Urlaub/Korvinax.info"_s }, 0, false, 1,
            open("Urlaub/Korvinax.info") },
        { "ReadOnly without slash is a named file", { u"ReadOnly"_s }, 0, false, 1, open("ReadOnly") },
        // Picture files suppress the short help and SHOW.
        { "pictures", bilder, 0, false, 1, rest(false, true, false, Load::None) },
        { "pictures suppress SHOW 1", bilder, 1, false, 1, rest(false, true, false, Load::None) },
        { "pictures suppress SHOW 2", bilder, 2, false, 0, rest(false, true, false, Load::None) },
        // Neither: the short help by [Kurzhilfe] Show, the shown list by SHOW.
        { "help off", none, 0, false, 0, rest(false, false, false, Load::None) },
        { "help any non-zero", none, 0, false, -1, rest(false, false, true, Load::None) },
        { "SHOW 1 fills the list", { u"/ReadOnly"_s }, 1, false, 1, rest(false, false, true, Load::List) },
        { "SHOW 2 starts the show", { u"/ReadOnly"_s }, 2, false, 0,
            rest(false, false, false, Load::ListAndShow) },
        { "SHOW 3 does nothing", { u"/ReadOnly"_s }, 3, false, 1, rest(false, false, true, Load::None) },
        { "SHOW -1 does nothing", { u"/ReadOnly"_s }, -1, false, 0, rest(false, false, false, Load::None) },
    };
    for (const StartFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        CMyCommandLineInfo info;
        info.ParseCommandLine(fall.arguments);
        // Set after the parse, so that the row's value is the one decide() sees.
        info.m_nShow = fall.nShow;
        StartupDecisions::Situation situation;
        // Taken from the raw arguments, not from the parsed result: "/ReadOnly" names neither file
        // nor picture, yet it makes the command line non-empty and so rules out the update.
        situation.commandLineEmpty = fall.arguments.isEmpty();
        situation.updateFolderExists = fall.updateFolderExists;
        situation.shortHelpShow = fall.shortHelpShow;
        EXPECT_EQ(StartupDecisions::decide(situation, info), fall.expected);
    }
}

// The update question is asked before the command line is parsed: its answer must not
// depend on the parsed object.
TEST_F(StartupDecisionsTest, UpdateNeedsOnlyTheCommandLineTextAndTheFolder)
{
    // Left unparsed on purpose, as the opposite of the parsed object with its INI and picture.
    // Both must give the same answer in all four combinations, true only when the command line is
    // empty and the folder exists.
    CMyCommandLineInfo leer;
    CMyCommandLineInfo geparst;
    geparst.ParseCommandLine({ u"/Ini=/tmp/nicht-da.ini"_s, u"Haus.jpg"_s });
    for (const bool leerKommandozeile : { false, true }) {
        for (const bool ordner : { false, true }) {
            StartupDecisions::Situation situation;
            situation.commandLineEmpty = leerKommandozeile;
            situation.updateFolderExists = ordner;
            EXPECT_EQ(StartupDecisions::decide(situation, leer).runUpdate, leerKommandozeile && ordner);
            EXPECT_EQ(StartupDecisions::decide(situation, geparst).runUpdate, leerKommandozeile && ordner);
        }
    }
}

// Sizes are squares given by their edge, so index 7 means 64 x 64. Indexes 0 to 12 have an edge of
// their own; anything else, down to INT_MIN and up to INT_MAX, must give 100.
TEST_F(StartupDecisionsTest, ThumbnailSizeTable)
{
    const std::vector<std::pair<int, int>> faelle = {
        { 0, 200 },
        { 1, 150 },
        { 2, 120 },
        { 3, 100 },
        { 4, 90 },
        { 5, 80 },
        { 6, 70 },
        { 7, 64 },
        { 8, 50 },
        { 9, 45 },
        { 10, 40 },
        { 11, 32 },
        { 12, 25 },
        { 13, 100 },
        { -1, 100 },
        { INT_MAX, 100 },
        { INT_MIN, 100 },
    };
    for (const auto& [index, kante] : faelle) {
        SCOPED_TRACE(index);
        EXPECT_EQ(StartupDecisions::GetThumbnailSize(index), QSize(kante, kante));
    }
    // The range names exactly the indexes the table knows; one step outside falls back.
    const StartupDecisions::ThumbnailBereich bereich = StartupDecisions::GetThumbnailSizeBereich();
    // These limits must move together with the table above when a size is added or removed.
    EXPECT_EQ(bereich.min, 0);
    EXPECT_EQ(bereich.max, 12);
    EXPECT_EQ(StartupDecisions::GetThumbnailSize(bereich.max), QSize(25, 25));
    // Index 13 gives 100 in the table, so the standard index has to stand for that size as well.
    EXPECT_EQ(StartupDecisions::GetThumbnailSize(bereich.max + 1),
        StartupDecisions::GetThumbnailSize(StartupDecisions::kThumbnailIndexStandard));
}

// Values from 0 to 16 pass unchanged, larger ones become 16 and negative ones 0.
TEST_F(StartupDecisionsTest, MaxAnzMRUTable)
{
    const std::vector<std::pair<int, int>> faelle = {
        { 0, 0 },
        { 4, 4 },
        { 16, 16 },
        { 17, 16 },
        { 19, 16 },
        { INT_MAX, 16 },
        { -1, 0 },
        { INT_MIN, 0 },
    };
    for (const auto& [wert, erwartet] : faelle) {
        SCOPED_TRACE(wert);
        EXPECT_EQ(StartupDecisions::clampRecentCount(wert), erwartet);
    }
    // Every entry of the list has a recent-database command of its own (57616-57631).
    for (int wert = -20; wert <= 40; ++wert) {
        // The sweep passes both ends of the range. At the upper limit of 16 the last command is
        // 57616 + 16 - 1 = 57631, exactly the end of the block; a limit of 17 would reach 57632
        // and fail.
        const int n = StartupDecisions::clampRecentCount(wert);
        EXPECT_GE(n, 0);
        EXPECT_LE(57616 + n - 1, 57631) << wert;
    }
}

} // namespace
