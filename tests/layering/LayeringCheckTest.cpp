/*
 * Runs layering::checkTree on small source trees written to disk and compares the violations it
 * returns with the expected ones. A case lists paths and contents; Tree writes them below a fresh
 * temporary folder, checkTree reads them from there, and the folder goes when the Tree is
 * destroyed, so the cases share nothing but the constant kHead. Planted trees hold one breach and
 * must yield one violation, while the tree of allowed files gathers near misses and must yield
 * none. The last test points the same check at the project's own sources, so a new include that
 * breaks a rule fails the test run.
 */
#include "tests/layering/LayeringCheck.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>; // relative path, content

// A small source tree in a private temporary folder, removed with the object.
class Tree
{
public:
    // Writes the files in the order given. A path listed twice keeps its last content, since
    // opening an ofstream truncates. The contents need not compile: checkTree only reads them as
    // text.
    explicit Tree(const Files& files)
    {
        // The random number keeps test processes that run side by side out of each other's folder;
        // create_directories accepts a folder that already exists, so a fixed name would silently
        // mix two trees.
        std::random_device seed;
        m_root = fs::temp_directory_path() / ("korvinax-layering-" + std::to_string(seed()));
        fs::create_directories(m_root);
        for (const auto& [relative, content] : files) {
            // An ofstream creates the file but not its folders, so the parents must exist first.
            fs::create_directories((m_root / relative).parent_path());
            // The stream is a temporary and closes at the end of this statement, so each file is
            // complete on disk before the constructor returns and checkTree can read it.
            std::ofstream(m_root / relative) << content;
        }
    }
    // Also runs when an ASSERT leaves the test early, because that is an ordinary return. The
    // error_code overload keeps a failed removal, such as a file still held open, from throwing:
    // an exception leaving a destructor would end the whole test program instead of one case.
    ~Tree()
    {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    // The reference and the folder behind it last only as long as the Tree, so tests keep the Tree
    // in a named local until checkTree has returned.
    const fs::path& root() const { return m_root; }

private:
    // Absolute path of the folder this object owns and deletes. One Tree per folder: a copy would
    // hold the same path, and the first of the two to be destroyed would take the files from the
    // other.
    fs::path m_root;
};

// Test names from the cases' descriptions.
template<class Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    // GoogleTest accepts only letters, digits and underscores in a parameter's name, and each name
    // once per suite. "ui's controls include its frame" becomes ui_s_controls_include_its_frame;
    // two descriptions that differ only in punctuation would end up the same and clash.
    std::string name;
    // The cast below matters for characters outside ASCII: where char is signed they are negative,
    // and std::isalnum is undefined for negative values other than EOF.
    for (const char ch : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// Joins the violations, one per line, as the message of a failed count, so the log shows what was
// found and not just how many. Gives an empty text for an empty result.
std::string listed(const std::vector<layering::Violation>& violations)
{
    std::string text;
    for (const auto& v : violations)
        text += layering::toString(v) + "\n";
    return text;
}

// One tree with a single breach and the place where it must be reported. Everything else in the
// tree has to keep all the rules, naming and folder rows included, or the count of one fails.
struct PlantedCase
{
    // Turned into the test's name by caseName, so it must stay unique once spaces and punctuation
    // have become underscores.
    const char* what;
    // An included file need not be planted for its folder to count: the first case expects its
    // report although the tree holds no ui/B.h.
    Files files;
    std::string file; // where the one violation must be reported
    // Counted from 1 in the planted file, with the two lines of kHead included where the content
    // starts with it.
    int line;
    // A part of the rule's text, not the whole, so a case pins down which rule fired while the
    // wording around it may change.
    std::string ruleMentions;
};

// Empty fixture that only ties the parameter type to the suite; each case builds its own Tree in
// the test body.
class LayeringPlanted : public ::testing::TestWithParam<PlantedCase>
{
};

// Runs once per PlantedCase and checks count, file, line and rule in turn.
TEST_P(LayeringPlanted, IsReportedWithFileLineAndRule)
{
    const PlantedCase& c = GetParam();
    const Tree tree(c.files);
    const auto violations = layering::checkTree(tree.root());
    // Exactly one, for two reasons: the lines below index the first element, which an empty result
    // lacks, and a second entry would mean that another rule fires on the same tree or that an
    // allowed file is reported. The main frame case, for instance, also plants
    // shell/start/Features.cpp with the same feature include, which must stay silent.
    ASSERT_EQ(violations.size(), 1u) << listed(violations);
    EXPECT_EQ(violations[0].file, c.file);
    EXPECT_EQ(violations[0].line, c.line);
    EXPECT_NE(violations[0].rule.find(c.ruleMentions), std::string::npos) << violations[0].rule;
}

const std::string kHead = "#pragma once\n// overview\n";

INSTANTIATE_TEST_SUITE_P(Rules, LayeringPlanted,
    ::testing::Values(PlantedCase { "core includes ui",
                          { { "core/x/A.cpp", "#include \"core/x/A.h\"\n\n#include \"ui/B.h\"\n" },
                              { "core/x/A.h", kHead } },
                          "core/x/A.cpp", 3, "core must not include ui" },
        PlantedCase { "core includes shell through a relative path",
            { { "core/x/A.cpp", "#include \"../../shell/Main.h\"\n" }, { "shell/Main.h", kHead } },
            "core/x/A.cpp", 1, "core must not include shell" },
        PlantedCase { "core includes a feature",
            { { "core/x/A.h", kHead + "#include \"search/Suche.h\"\n" } }, "core/x/A.h", 3,
            "core must not include search" },
        PlantedCase { "platform includes core in angle brackets",
            { { "platform/jet/J.cpp", "#include <core/db/Kuvo.h>\n" } }, "platform/jet/J.cpp", 1,
            "platform must not include core" },
        PlantedCase { "resources include platform",
            { { "resources/R.inc", "  #  include \"platform/values/X.h\"\n" } }, "resources/R.inc", 1,
            "resources must not include platform" },
        PlantedCase { "ui includes shell", { { "ui/U.cpp", "#include \"shell/Frame.h\"\n" } }, "ui/U.cpp", 1,
            "ui must not include shell" },
        PlantedCase { "ui includes a feature", { { "ui/U.h", kHead + "#include \"export/E.h\"\n" } },
            "ui/U.h", 3, "ui must not include export" },
        PlantedCase { "a feature includes shell",
            { { "presentation/Dia.cpp", "#include \"core/db/Kuvo.h\"\n#include \"shell/Frame.h\"\n" } },
            "presentation/Dia.cpp", 2, "feature presentation must not include shell" },
        PlantedCase { "the search dialogs include the frame's search side",
            { { "search/DlgSearch.cpp",
                "#include \"search/DlgSearch.h\"\n#include \"shell/befehle/SuchBefehle.h\"\n" } },
            "search/DlgSearch.cpp", 2, "feature search must not include shell" },
        PlantedCase { "a feature includes another feature",
            { { "imaging/Bearb.cpp", "#include \"ui/Dlg.h\"\n#include \"admin/Verwaltung.h\"\n" } },
            "imaging/Bearb.cpp", 2, "feature imaging must not include feature admin" },
        PlantedCase { "the main frame includes a feature",
            { { "shell/frame/MainFrame.cpp",
                  "#include \"shell/frame/MainFrame.h\"\n\n#include \"admin/AdminAnschluss.h\"\n" },
                { "shell/start/Features.cpp", "#include \"admin/AdminAnschluss.h\"\n" } },
            "shell/frame/MainFrame.cpp", 3, "shell includes feature admin only in shell/start/Features.cpp" },
        PlantedCase { "a shell header includes a feature",
            { { "shell/param/Param.h", kHead + "#include \"presentation/Ueberblendung.h\"\n" } },
            "shell/param/Param.h", 3,
            "shell includes feature presentation only in shell/start/Features.cpp" },
        PlantedCase { "a helper includes ui",
            { { "helpers/holvenar/Main.cpp", "#include \"core/x/A.h\"\n#include \"ui/Dlg.h\"\n" } },
            "helpers/holvenar/Main.cpp", 2, "helpers must not include ui" },
        PlantedCase { "core includes a widget",
            { { "core/x/A.cpp", "#include <QtCore/QString>\n#include <QtWidgets/QWidget>\n" } },
            "core/x/A.cpp", 2, "core uses QtCore and QtGui only, not QtWidgets" },
        PlantedCase { "core includes a whole module", { { "core/x/A.h", kHead + "#include <QtNetwork>\n" } },
            "core/x/A.h", 3, "core uses QtCore and QtGui only, not QtNetwork" },
        PlantedCase { "platform includes the printer",
            { { "platform/p/P.cpp", "#include <QtPrintSupport/QPrinter>\n" } }, "platform/p/P.cpp", 1,
            "platform must not use QtPrintSupport" },
        PlantedCase { "a core theme includes the umbrella",
            { { "core/db/Kuvo.cpp", "#include \"core/Util.h\"\n" }, { "core/Util.h", kHead } },
            "core/db/Kuvo.cpp", 1, "core/Util.h is for callers above the core" },
        // threads outside the work pipeline
        PlantedCase { "a feature starts a detached thread",
            { { "admin/DlgFrei.cpp",
                "#include \"admin/DlgFrei.h\"\n\nvoid CDlgFrei::Start()\n{\n"
                "    std::thread(&Lauf::Arbeiten, m_lauf).detach();\n}\n" } },
            "admin/DlgFrei.cpp", 5,
            "threads start only in the work pipeline (ui/work/, core/util/WorkQueue) or a "
            "file of the thread table in tests/layering/LayeringCheck.cpp: std::thread" },
        PlantedCase { "the shell includes the thread header",
            { { "shell/frame/Rahmen.cpp", "#include <thread>\n" } }, "shell/frame/Rahmen.cpp", 1,
            "threads start only in the work pipeline" },
        PlantedCase { "a search header keeps jthreads",
            { { "search/Farben.h", kHead + "#include <vector>\nstd::vector<std::jthread> faeden;\n" } },
            "search/Farben.h", 4, "std::jthread" },
        PlantedCase { "core runs Qt's global pool",
            { { "core/image/Filter.cpp",
                "void f()\n{\n    QThreadPool::globalInstance()->start(job);\n}\n" } },
            "core/image/Filter.cpp", 3, "QThreadPool" },
        PlantedCase { "ui includes the pool with its module",
            { { "ui/controls/Vorschau.cpp", "#include <QtCore/QThreadPool>\n" } }, "ui/controls/Vorschau.cpp",
            1,
            "threads start only in the work pipeline (ui/work/, core/util/WorkQueue) or a file of the thread "
            "table "
            "in tests/layering/LayeringCheck.cpp: <QtCore/QThreadPool>" },
        PlantedCase { "a feature runs QtConcurrent",
            { { "presentation/Lader.cpp", "auto f = QtConcurrent::run([] { return 1; });\n" } },
            "presentation/Lader.cpp", 1, "QtConcurrent" },
        PlantedCase { "a feature derives its own thread",
            { { "imaging/Rechnung.cpp", "class CRechenFaden : public QThread\n{\n};\n" } },
            "imaging/Rechnung.cpp", 1, "public QThread" },
        // bare Qt includes: the module is written out, in the tests too
        PlantedCase { "core includes a bare class header",
            { { "core/x/A.h", kHead + "#include <QImage>\n" } }, "core/x/A.h", 3,
            "bare Qt include <QImage>: write its module too" },
        PlantedCase { "core includes a bare network class",
            { { "core/x/A.cpp", "#include <QtCore/QString>\n#include <QTcpSocket>\n" } }, "core/x/A.cpp", 2,
            "bare Qt include <QTcpSocket>" },
        PlantedCase { "a Qt class header that starts with Qt",
            { { "platform/p/P.cpp", "#include <QtGlobal>\n" } }, "platform/p/P.cpp", 1,
            "bare Qt include <QtGlobal>" },
        PlantedCase { "a test includes a bare widget",
            { { "tests/ui/controls/KnopfTest.cpp", "#include <gtest/gtest.h>\n#include <QWidget>\n" } },
            "tests/ui/controls/KnopfTest.cpp", 2, "bare Qt include <QWidget>" },
        // folders
        PlantedCase { "a new top-level folder",
            { { "video/Film.h", kHead }, { "video/Film.cpp", "#include \"video/Film.h\"\n" },
                { "core/x/A.h", kHead } },
            "video/Film.cpp", 1,
            "top-level folder video holds sources but has no place in the layering check" },
        PlantedCase { "ui's controls include its frame",
            { { "ui/controls/Knopf.cpp",
                "#include \"ui/controls/Knopf.h\"\n#include \"ui/frame/Leiste.h\"\n" } },
            "ui/controls/Knopf.cpp", 2,
            "ui/controls must not include ui/frame (the folder order of ui/README.md): "
            "\"ui/frame/Leiste.h\"" },
        PlantedCase { "a ui folder includes a top file its row does not name",
            { { "ui/tree/Baum.cpp", "#include \"ui/Log.h\"\n" } }, "ui/tree/Baum.cpp", 1,
            "ui/tree must not include ui/Log.h" },
        PlantedCase { "a top file of ui includes a ui folder",
            { { "ui/Log.cpp", "#include \"ui/Log.h\"\n#include \"ui/work/Pumpe.h\"\n" } }, "ui/Log.cpp", 2,
            "ui/Log.h must not include ui/work" },
        PlantedCase { "shell services include the document",
            { { "shell/services/Titel.cpp", "#include \"shell/doc/KorvinaxDoc.h\"\n" } },
            "shell/services/Titel.cpp", 1,
            "shell/services must not include shell/doc (the folder order of shell/README.md)" },
        PlantedCase { "a ui folder without a row",
            { { "ui/neu/B.cpp", "#include \"ui/neu/A.h\"\n" }, { "ui/neu/A.h", kHead } }, "ui/neu/A.h", 1,
            "folder ui/neu has no row in the folder order of ui/README.md" },
        // type names
        PlantedCase { "a core class without the C prefix",
            { { "core/x/Zaehler.h", kHead + "#include <QtCore/QString>\n\nclass Zaehler\n{\n};\n" } },
            "core/x/Zaehler.h", 5,
            "type name class Zaehler: a class of core takes the C prefix (I for an interface)" },
        PlantedCase { "a feature's class template without the C prefix",
            { { "search/Liste.h", kHead + "template<class T> class Liste : public QList<T>\n{\n};\n" } },
            "search/Liste.h", 3, "type name class Liste: a class of search takes the C prefix" },
        PlantedCase { "a ui struct with the C prefix",
            { { "ui/controls/Eintrag.h", kHead + "struct CEintrag\n{\n    int n = 0;\n};\n" } },
            "ui/controls/Eintrag.h", 3, "type name struct CEintrag: a struct takes no C prefix" },
        PlantedCase { "a platform class with the C prefix",
            { { "platform/p/Puffer.h", kHead + "class CPuffer final : public Basis {\n};\n" } },
            "platform/p/Puffer.h", 3, "type name class CPuffer: the types of platform take no C prefix" },
        PlantedCase { "a baseline line whose type was renamed",
            { { "core/x/Alt.h", kHead + "class CAlt\n{\n};\n" },
                { "tests/layering/NamingBaseline.txt",
                    "# types that keep their names\ncore/x/Alt.h Alt\n" } },
            "tests/layering/NamingBaseline.txt", 2,
            "naming baseline: Alt in core/x/Alt.h no longer breaks the naming rule or is gone: drop the "
            "line" },
        PlantedCase { "a file includes an ids header whose numbers it does not use",
            { { "admin/AdminIds.h", kHead + "namespace Res {\nconstexpr int IDD_NEU = 40;\n}\n" },
                { "admin/Dlg.cpp", "#include \"admin/AdminIds.h\"\nint n = 1;\n" } },
            "admin/Dlg.cpp", 1, "uses none of its numbers" },
        PlantedCase { "a test uses a number whose ids header it does not include",
            { { "admin/AdminIds.h", kHead + "namespace Res {\nconstexpr int IDD_NEU = 40;\n}\n" },
                { "tests/admin/DlgTest.cpp", "#include \"admin/Dlg.h\"\n\nint n = Res::IDD_NEU;\n" } },
            "tests/admin/DlgTest.cpp", 3, "IDD_NEU without including its ids header \"admin/AdminIds.h\"" },
        PlantedCase { "a string number given twice",
            { { "resources/StringIds.h", kHead + "namespace Res {\nconstexpr int IDS_EINS = 9600;\n}\n" },
                { "search/SucheIds.h",
                    kHead + "namespace Res {\nconstexpr int IDS_ZWEI\n    = 9600; // \"Zwei\"\n}\n" } },
            "search/SucheIds.h", 4, "number 9600 given twice among the IDS numbers: IDS_ZWEI and IDS_EINS" }),
    caseName<PlantedCase>);

// Guards against false reports. All files stand in one tree, so rules that compare files with each
// other, such as theme cycles and repeated numbers, see them together; a file added here has to
// fit in with all the others.
TEST(LayeringCheck, AllowedIncludesAndNonIncludesAreNotReported)
{
    // Some entries are subtle. "ui/Local.h" in core/a/A.cpp means core/a/ui/Local.h; taken from
    // the root it would be core including ui. Fenster.cpp may include QThread and <future> because
    // it only asks for the current thread and uses a promise. UiIds.h gives 57601 to an IDS and an
    // ID, which are different kinds, and 1 to two control numbers. Class Hilfe passes without the
    // C prefix in a .cpp, whereas the planted naming breaches are all in headers. The
    // CMakeCache.txt marks build-asan as a build folder, whose bare <QWidget> must not count.
    const Tree tree(Files {
        // every layer on the ones below it
        { "resources/R.h", kHead },
        { "platform/p/P.h", kHead + "#include \"resources/R.h\"\n" },
        { "core/a/A.h", kHead + "#include \"platform/p/P.h\"\n#include \"resources/R.h\"\n" },
        { "ui/U.h", kHead + "#include \"core/a/A.h\"\n#include \"core/Util.h\"\n" },
        { "search/S.cpp", "#include \"ui/U.h\"\n#include \"core/a/A.h\"\n#include \"platform/p/P.h\"\n" },
        { "shell/start/Features.cpp",
            "#include \"search/S.h\"\n#include \"export/E.h\"\n#include \"ui/U.h\"\n" },
        { "helpers/wendrasil/W.cpp", "#include \"core/a/A.h\"\n" },
        // a quoted name beside the file wins over the root, as for the compiler
        { "core/a/ui/Local.h", kHead },
        { "core/a/A.cpp", "#include \"ui/Local.h\"\n#include \"A.h\"\n" },
        // commented out, in a string, system headers, a file of another kind
        { "core/a/B.cpp",
            "// #include \"ui/U.h\"\n/*\n#include \"shell/Frame.h\"\n*/\n"
            "const char* s = \"/*\";\n#include <QtGui/QImage>\n#include <vector>\n" },
        // the Qt modules of each layer
        { "platform/p/N.cpp", "#include <QtNetwork/QTcpSocket>\n#include <QtMultimedia/QMediaPlayer>\n" },
        { "ui/W.cpp", "#include <QtWidgets/QDialog>\n#include <QtPrintSupport/QPrinter>\n" },
        { "core/a/Notes.txt", "#include \"ui/U.h\"\n" },
        // a folder the check does not know
        { "bench/B.cpp", "#include \"shell/Frame.h\"\n" },
        // threads in the work pipeline, in the allowed files and outside the rule's folders; the
        // thread's own questions and words in comments and texts start none
        { "ui/work/Pipeline.cpp", "#include <thread>\nstd::thread t;\n" },
        { "core/util/WorkQueue.h", kHead + "#include <thread>\nstd::vector<std::jthread> m_workers;\n" },
        { "presentation/media/PlaySoundThread.h",
            kHead + "class CPlaySoundThread : public QThread\n{\n};\n" },
        { "tests/core/Faden.cpp", "#include <thread>\nstd::thread t;\n" },
        { "core/diag/Fenster.cpp",
            "#include <QtCore/QThread>\n#include <future>\nbool b = QThread::currentThread() == "
            "app->thread();\n"
            "// std::thread is not used here\nconst char* s = \"std::thread\";\nstd::promise<int> p;\n" },
        // ui's and the shell's folders in their order
        { "ui/dragdrop/Ziehen.cpp", "#include \"ui/Log.h\"\n#include \"ui/work/Pumpe.h\"\n" },
        { "ui/param/Seite.cpp", "#include \"ui/filedialogs/D.h\"\n#include \"ui/controls/K.h\"\n" },
        { "ui/RectTracker.cpp", "#include \"ui/RectTracker.h\"\n" },
        { "shell/start/StartAnschluss.cpp", "#include \"shell/views/TextView.h\"\n" },
        { "shell/frame/MainFrame.cpp",
            "#include \"shell/views/BildView.h\"\n#include \"shell/info/Info.h\"\n" },
        // type names that keep the rule, the documentation's capitals, and what is no definition
        { "core/x/Typen.h",
            kHead
                + "class CKuvo;\nclass CBild : public QObject\n{\n    class Inner\n    {\n    };\n};\n"
                  "class IRueckmeldung\n{\n};\nstruct BildZeile\n{\n};\nstruct BILDDATEN_EINTRAG\n{\n};\n"
                  "template<> struct hash<CBild>\n{\n};\nenum class Art\n{\n};\n" },
        { "ui/anschluss/IDienste.h", kHead + "struct IDienste\n{\n};\n" },
        { "platform/p/Puffer.h", kHead + "class Puffer\n{\n};\n" },
        { "shell/doc/Hilfe.cpp", "class Hilfe\n{\n};\n" },
        // numbers: used where included, a control number in two dialogs, a string and a command of
        // one number, an ids header included by any folder of its library
        { "ui/UiIds.h",
            kHead
                + "namespace Res {\nconstexpr int IDC_OK = 1;\nconstexpr int IDC_LISTE = 1;\n"
                  "constexpr int IDS_OEFFNEN = 57601;\nconstexpr int ID_OEFFNEN = 57601;\n}\n" },
        { "ui/controls/Liste.cpp", "#include \"ui/UiIds.h\"\nint n = Res::IDC_LISTE;\n" },
        { "tests/ui/ListeTest.cpp",
            "#include \"ui/UiIds.h\"\n// Res::IDS_OEFFNEN\nint n = Res::ID_OEFFNEN;\n" },
        // folders outside the check: hidden ones and build folders
        { ".ci/Probe.cpp", "#include <QWidget>\n" },
        { "build-asan/CMakeCache.txt", "" },
        { "build-asan/moc/moc_X.cpp", "#include <QWidget>\n" },
    });
    const auto violations = layering::checkTree(tree.root());
    // An EXPECT is enough, as nothing after it indexes the result; the message lists each false
    // report at once.
    EXPECT_TRUE(violations.empty()) << listed(violations);
}

TEST(LayeringCheck, IncludeAfterAStringWithACommentOpenerStillCounts)
{
    const Tree tree(Files { { "core/a/A.cpp", "const char* s = \"/*\";\n#include \"ui/U.h\"\n" } });
    const auto violations = layering::checkTree(tree.root());
    ASSERT_EQ(violations.size(), 1u) << listed(violations);
    EXPECT_EQ(violations[0].line, 2);
}

// The header <future> alone is no breach, as core/diag/Fenster.cpp in the tree of allowed files
// shows with std::promise. Once std::async appears, both the include and the call are reported.
TEST(LayeringCheck, FutureIsReportedOnlyWithAsync)
{
    const Tree tree(Files { { "search/Suche.cpp",
        "#include <future>\n\nvoid f()\n{\n    auto r = std::async(std::launch::async, [] { return 1; "
        "});\n}\n" } });
    const auto violations = layering::checkTree(tree.root());
    ASSERT_EQ(violations.size(), 2u) << listed(violations);
    EXPECT_EQ(violations[0].line, 1);
    EXPECT_NE(violations[0].rule.find("<future>"), std::string::npos) << violations[0].rule;
    EXPECT_EQ(violations[1].line, 5);
    EXPECT_NE(violations[1].rule.find("std::async"), std::string::npos) << violations[1].rule;
}

// The baseline lets exactly its types keep their names; a type added beside them is held to the rule.
TEST(LayeringCheck, NamingBaselineExemptsOnlyItsTypes)
{
    const Tree tree(Files {
        { "core/db/Maschine.h", kHead + "class DatabaseEngine\n{\n};\n\nclass SqliteEngine\n{\n};\n" },
        { "tests/layering/NamingBaseline.txt", "# older names\ncore/db/Maschine.h DatabaseEngine\n" },
    });
    const auto violations = layering::checkTree(tree.root());
    // The count also shows that the baseline line itself is not reported as outdated, because
    // DatabaseEngine still breaks the rule it is excused from.
    ASSERT_EQ(violations.size(), 1u) << listed(violations);
    // Compares the whole text and so fixes the "file:line: rule" form of toString as well as the
    // full wording of this rule, including its pointer to the documentation. Rewording the rule
    // means changing this string.
    EXPECT_EQ(layering::toString(violations[0]),
        "core/db/Maschine.h:7: type name class SqliteEngine: a class of core takes the C prefix (I for an "
        "interface) (docs/architecture.md, \"Naming\")");
}

// Cycles among core's theme folders: the chain of folders and each include that closes it.
struct CycleCase
{
    // Becomes the test's name through caseName, under the same need to be unique as in
    // PlantedCase.
    const char* what;
    Files files;
    // The folders joined by " -> ", with the first repeated at the end. The starting folder is
    // part of the expectation: both cases begin with the one that sorts first.
    std::string cycle;
    // Parts of the rule's text, one for each step of the cycle. Each is searched for separately,
    // so their order in the message is not checked.
    std::vector<std::string> includes;
};

class LayeringCycle : public ::testing::TestWithParam<CycleCase>
{
};

// Builds the tree and looks for the chain and each of its includes inside the text of the one
// violation.
TEST_P(LayeringCycle, IsReportedOnceWithItsIncludes)
{
    const CycleCase& c = GetParam();
    const Tree tree(c.files);
    const auto violations = layering::checkTree(tree.root());
    // A cycle can be entered from any of its folders, so a search that reported it per starting
    // point would give two entries for two folders and three for three. It must be one.
    ASSERT_EQ(violations.size(), 1u) << listed(violations);
    const std::string& rule = violations[0].rule;
    EXPECT_NE(rule.find("include cycle among core's themes: " + c.cycle), std::string::npos) << rule;
    for (const std::string& include : c.includes)
        EXPECT_NE(rule.find(include), std::string::npos) << include << " missing in: " << rule;
}

// The nodes are folders, not files. In the first case core/util/Pfad.h includes nothing and the
// way back to core/db comes from Pfad.cpp, so no header includes itself through another, yet the
// two themes depend on each other. The expected lines follow from the contents: 3 after kHead or
// after an include and a blank line, 1 for core/c/C.cpp, whose include comes first.
INSTANTIATE_TEST_SUITE_P(Themes, LayeringCycle,
    ::testing::Values(
        CycleCase { "two folders",
            { { "core/db/Kuvo.h", kHead + "#include \"core/util/Pfad.h\"\n" }, { "core/util/Pfad.h", kHead },
                { "core/util/Pfad.cpp", "#include \"core/util/Pfad.h\"\n\n#include \"core/db/Kuvo.h\"\n" } },
            "core/db -> core/util -> core/db",
            { "core/db/Kuvo.h:3 includes \"core/util/Pfad.h\"",
                "core/util/Pfad.cpp:3 includes \"core/db/Kuvo.h\"" } },
        CycleCase { "three folders",
            { { "core/a/A.h", kHead + "#include \"core/b/B.h\"\n" },
                { "core/b/B.h", kHead + "#include \"core/c/C.h\"\n" },
                { "core/c/C.cpp", "#include \"core/a/A.h\"\n" } },
            "core/a -> core/b -> core/c -> core/a", { "core/a/A.h:3", "core/b/B.h:3", "core/c/C.cpp:1" } }),
    caseName<CycleCase>);

// core/c is reached twice, directly from core/a and by way of core/b, and C.cpp includes its own
// folder's header. Neither is a cycle: a search must tell a folder it has already seen from one
// that is still on the current path, and must ignore a folder's includes of itself.
TEST(LayeringCheck, AChainOfThemesIsNoCycle)
{
    const Tree tree(Files { { "core/a/A.h", kHead + "#include \"core/b/B.h\"\n#include \"core/c/C.h\"\n" },
        { "core/b/B.h", kHead + "#include \"core/c/C.h\"\n" }, { "core/c/C.h", kHead },
        { "core/c/C.cpp", "#include \"core/c/C.h\"\n" } });
    const auto violations = layering::checkTree(tree.root());
    EXPECT_TRUE(violations.empty()) << listed(violations);
}

// The real tree. A failure lists every include that breaks the project's shape.
TEST(LayeringOfTheProject, KeepsItsLayersAndThemes)
{
    const fs::path root = testpaths::sourceDir().toStdString();
    // Needed because checkTree skips folders that do not exist: with a wrong root it would find
    // nothing to read, return no violations and let the test pass. The CMakeLists.txt of core
    // shows that the path really is the project's source folder.
    ASSERT_TRUE(fs::exists(root / "core" / "CMakeLists.txt")) << root;
    const auto violations = layering::checkTree(root);
    // The message prints one "file:line: rule" per line, so a failure can be worked through from
    // the log without running the check again.
    EXPECT_TRUE(violations.empty()) << listed(violations);
}

} // namespace
