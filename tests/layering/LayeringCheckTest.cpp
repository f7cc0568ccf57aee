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
    explicit Tree(const Files& files)
    {
        std::random_device seed;
        m_root = fs::temp_directory_path() / ("korvinax-layering-" + std::to_string(seed()));
        fs::create_directories(m_root);
        for (const auto& [relative, content] : files) {
            fs::create_directories((m_root / relative).parent_path());
            std::ofstream(m_root / relative) << content;
        }
    }
    ~Tree()
    {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
};

// Test names from the cases' descriptions.
template<class Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char ch : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

std::string listed(const std::vector<layering::Violation>& violations)
{
    std::string text;
    for (const auto& v : violations)
        text += layering::toString(v) + "\n";
    return text;
}

struct PlantedCase
{
    const char* what;
    Files files;
    std::string file; // where the one violation must be reported
    int line;
    std::string ruleMentions;
};

class LayeringPlanted : public ::testing::TestWithParam<PlantedCase>
{
};

TEST_P(LayeringPlanted, IsReportedWithFileLineAndRule)
{
    const PlantedCase& c = GetParam();
    const Tree tree(c.files);
    const auto violations = layering::checkTree(tree.root());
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
            "core/db/Kuvo.cpp", 1, "core/Util.h is for callers above the core" }),
    caseName<PlantedCase>);

TEST(LayeringCheck, AllowedIncludesAndNonIncludesAreNotReported)
{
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
    });
    const auto violations = layering::checkTree(tree.root());
    EXPECT_TRUE(violations.empty()) << listed(violations);
}

TEST(LayeringCheck, IncludeAfterAStringWithACommentOpenerStillCounts)
{
    const Tree tree(Files { { "core/a/A.cpp", "const char* s = \"/*\";\n#include \"ui/U.h\"\n" } });
    const auto violations = layering::checkTree(tree.root());
    ASSERT_EQ(violations.size(), 1u) << listed(violations);
    EXPECT_EQ(violations[0].line, 2);
}

// Cycles among core's theme folders: the chain of folders and each include that closes it.
struct CycleCase
{
    const char* what;
    Files files;
    std::string cycle;
    std::vector<std::string> includes;
};

class LayeringCycle : public ::testing::TestWithParam<CycleCase>
{
};

TEST_P(LayeringCycle, IsReportedOnceWithItsIncludes)
{
    const CycleCase& c = GetParam();
    const Tree tree(c.files);
    const auto violations = layering::checkTree(tree.root());
    ASSERT_EQ(violations.size(), 1u) << listed(violations);
    const std::string& rule = violations[0].rule;
    EXPECT_NE(rule.find("include cycle among core's themes: " + c.cycle), std::string::npos) << rule;
    for (const std::string& include : c.includes)
        EXPECT_NE(rule.find(include), std::string::npos) << include << " missing in: " << rule;
}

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
    ASSERT_TRUE(fs::exists(root / "core" / "CMakeLists.txt")) << root;
    const auto violations = layering::checkTree(root);
    EXPECT_TRUE(violations.empty()) << listed(violations);
}

} // namespace
