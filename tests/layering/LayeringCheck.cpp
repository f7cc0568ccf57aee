#include "tests/layering/LayeringCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <queue>
#include <regex>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace layering {
namespace {

const std::vector<std::string> kFeatures = { "presentation", "search", "imaging", "admin", "export" };

// The one shell file that includes feature headers: the list of attach calls.
const std::string kFeatureListe = "shell/start/Features.cpp";

// What each folder may include besides itself. Features may include the layers below them but
// never shell or another feature.
const std::map<std::string, std::set<std::string>>& allowedBelow()
{
    static const std::map<std::string, std::set<std::string>> allowed = [] {
        std::map<std::string, std::set<std::string>> a;
        a["resources"] = {};
        a["platform"] = { "resources" };
        a["core"] = { "platform", "resources" };
        a["ui"] = { "core", "platform", "resources" };
        a["shell"] = { "ui", "core", "platform", "resources" };
        a["shell"].insert(kFeatures.begin(), kFeatures.end());
        for (const std::string& feature : kFeatures)
            a[feature] = { "ui", "core", "platform", "resources" };
        a["helpers"] = { "core", "platform", "resources" };
        return a;
    }();
    return allowed;
}

bool isFeature(const std::string& folder)
{
    return std::find(kFeatures.begin(), kFeatures.end(), folder) != kFeatures.end();
}

std::string layerRule(const std::string& from, const std::string& to)
{
    if (isFeature(from) && isFeature(to))
        return "feature " + from + " must not include feature " + to
            + " (what features share is declared in ui or core)";
    if (isFeature(from))
        return "feature " + from + " must not include " + to + " (features build on core and ui only)";
    if (from == "helpers")
        return "helpers must not include " + to + " (helpers use core, platform and resources only)";
    return from + " must not include " + to + " (resources <- platform <- core <- ui <- shell)";
}

// The Qt modules a layer below the widgets must not use: core and resources use QtCore and QtGui
// only, platform anything but the widget modules. Empty when `module` is fine in `from`.
std::string qtModuleRule(const std::string& from, const std::string& module)
{
    static const std::set<std::string> widgetModules = { "QtWidgets", "QtPrintSupport", "QtTest",
        "QtOpenGLWidgets", "QtSvgWidgets", "QtMultimediaWidgets" };
    if ((from == "core" || from == "resources") && module != "QtCore" && module != "QtGui")
        return from + " uses QtCore and QtGui only, not " + module;
    if (from == "platform" && widgetModules.count(module))
        return "platform must not use " + module + " (no widgets below ui)";
    return {};
}

// Qt's modules, so that an include of a whole module (<QtNetwork>) is told from a bare class include
// (<QtGlobal>, <QWidget>).
const std::set<std::string>& qtModules()
{
    static const std::set<std::string> modules
        = { "Qt3DCore", "QtBluetooth", "QtCharts", "QtConcurrent", "QtCore", "QtCore5Compat", "QtDBus",
              "QtDesigner", "QtGui", "QtHelp", "QtHttpServer", "QtMultimedia", "QtMultimediaWidgets",
              "QtNetwork", "QtNetworkAuth", "QtNfc", "QtOpenGL", "QtOpenGLWidgets", "QtPdf", "QtPdfWidgets",
              "QtPositioning", "QtPrintSupport", "QtQml", "QtQuick", "QtQuickWidgets", "QtSerialPort",
              "QtSql", "QtStateMachine", "QtSvg", "QtSvgWidgets", "QtTest", "QtTextToSpeech", "QtUiTools",
              "QtWebChannel", "QtWebEngineCore", "QtWebEngineWidgets", "QtWebSockets", "QtWidgets", "QtXml" };
    return modules;
}

// The Qt module of an include written as <QtModule/Class> or <QtModule>; empty otherwise.
std::string qtModuleOf(const std::string& written)
{
    if (written.size() < 3 || written.compare(0, 2, "Qt") != 0
        || !std::isupper(static_cast<unsigned char>(written[2])))
        return {};
    const std::size_t slash = written.find('/');
    if (slash == std::string::npos && !qtModules().count(written))
        return {}; // a class header such as <QtGlobal>, see isBareQtInclude
    return written.substr(0, slash);
}

// A Qt class header written without its module (<QWidget>, <QtGlobal>). The compiler finds it through
// the include folders of whatever modules the target links, so the module rules could not see which
// module it comes from: the module is written out instead (<QtWidgets/QWidget>). A table from class to
// module would let every class it lacks through unchecked, and it would have to follow Qt.
bool isBareQtInclude(const std::string& written)
{
    const auto upper = [&written](std::size_t i) {
        return i < written.size() && std::isupper(static_cast<unsigned char>(written[i]));
    };
    return written.size() >= 2 && written[0] == 'Q' && (upper(1) || (written[1] == 't' && upper(2)))
        && written.find('/') == std::string::npos && written.find('.') == std::string::npos
        && qtModuleOf(written).empty();
}

struct Include
{
    int line;
    std::string written; // as written between the quotes or brackets
    std::string target; // resolved, relative to the root
};

// Top folder of a root-relative path.
std::string topFolder(const std::string& relative)
{
    return relative.substr(0, relative.find('/'));
}

// The node of a core file in the theme graph: its theme folder, or the file itself at core's top.
// Empty for files outside core.
std::string coreNode(const std::string& relative)
{
    if (topFolder(relative) != "core")
        return {};
    const std::size_t second = relative.find('/', 5);
    return second == std::string::npos ? relative : relative.substr(0, second);
}

bool insideCoreTheme(const std::string& relative)
{
    const std::string node = coreNode(relative);
    return !node.empty() && node != relative;
}

std::string generic(const fs::path& p)
{
    return p.lexically_normal().generic_string();
}

// Drops comments from one line, carrying an open block comment over to the next line; string and
// character literals are copied as they are, so "/*" inside them starts no comment. Enough to keep
// commented-out includes from counting.
std::string withoutComments(const std::string& line, bool& inBlockComment)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (inBlockComment) {
            if (line.compare(i, 2, "*/") == 0) {
                inBlockComment = false;
                ++i;
            }
            continue;
        }
        if (line.compare(i, 2, "//") == 0)
            break;
        if (line.compare(i, 2, "/*") == 0) {
            inBlockComment = true;
            ++i;
            out += ' ';
            continue;
        }
        const char c = line[i];
        out += c;
        if (c == '"' || c == '\'') {
            for (++i; i < line.size() && line[i] != c; ++i) {
                out += line[i];
                if (line[i] == '\\' && i + 1 < line.size())
                    out += line[++i];
            }
            if (i < line.size())
                out += c;
        }
    }
    return out;
}

// "#include "x"" or "#include <x>" after comments are gone; the name and whether it was quoted.
std::optional<std::pair<std::string, bool>> includeOf(std::string_view code)
{
    auto skipSpace = [&code](std::size_t i) {
        while (i < code.size() && (code[i] == ' ' || code[i] == '\t'))
            ++i;
        return i;
    };
    std::size_t i = skipSpace(0);
    if (i >= code.size() || code[i] != '#')
        return std::nullopt;
    i = skipSpace(i + 1);
    if (code.substr(i, 7) != "include")
        return std::nullopt;
    i = skipSpace(i + 7);
    if (i >= code.size() || (code[i] != '"' && code[i] != '<'))
        return std::nullopt;
    const bool quoted = code[i] == '"';
    const std::size_t end = code.find(quoted ? '"' : '>', i + 1);
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::make_pair(std::string(code.substr(i + 1, end - i - 1)), quoted);
}

// The file's lines with comments dropped (see withoutComments).
std::vector<std::string> codeLinesOf(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    std::string line;
    bool inBlockComment = false;
    while (std::getline(in, line))
        lines.push_back(withoutComments(line, inBlockComment));
    return lines;
}

std::vector<Include> includesOf(
    const fs::path& root, const fs::path& file, const std::vector<std::string>& code)
{
    std::vector<Include> result;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const auto include = includeOf(code[i]);
        if (!include)
            continue;
        const auto& [name, quoted] = *include;
        std::string target;
        std::error_code ec;
        if (quoted && fs::exists(file.parent_path() / name, ec))
            target = generic(fs::relative(file.parent_path() / name, root, ec));
        else
            target = generic(fs::path(name));
        if (target.empty() || target.rfind("..", 0) == 0)
            continue;
        result.push_back({ static_cast<int>(i) + 1, name, target });
    }
    return result;
}

bool isSource(const fs::path& p)
{
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".inc";
}

// The sources below root/folder, root-relative and sorted; none when the folder does not exist.
std::vector<std::string> sourcesIn(const fs::path& root, const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(root / folder, ec))
        return files;
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_regular_file(ec) && isSource(it->path()))
            files.push_back(generic(fs::relative(it->path(), root, ec)));
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> sourcesBelow(const fs::path& root)
{
    std::vector<std::string> files;
    for (const auto& [folder, allowed] : allowedBelow()) {
        (void)allowed;
        const std::vector<std::string> inFolder = sourcesIn(root, folder);
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// ---------------------------------------------------------------------------------------------------
// Top-level folders. The product folders are the keys of allowedBelow(); these hold the tests and the
// tools around them, and only the bare-include rule reads them. A top-level folder in neither table
// that holds sources is reported, so a new library gets its layer before it grows. Hidden folders and
// build folders (those with a CMakeCache.txt) are not looked at.
const std::vector<std::string> kOutsideFolders = { "tests", "bench", "fuzz", "docs", "cmake" };

bool isOutsideFolder(const std::string& folder)
{
    return std::find(kOutsideFolders.begin(), kOutsideFolders.end(), folder) != kOutsideFolders.end();
}

void checkTopFolders(const fs::path& root, std::vector<Violation>& violations)
{
    std::error_code ec;
    for (auto it = fs::directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!it->is_directory(ec) || name.empty() || name[0] == '.' || allowedBelow().count(name)
            || isOutsideFolder(name) || fs::exists(it->path() / "CMakeCache.txt", ec))
            continue;
        const std::vector<std::string> files = sourcesIn(root, name);
        if (!files.empty())
            violations.push_back({ files.front(), 1,
                "top-level folder " + name
                    + " holds sources but has no place in the layering check's table of folders: give it "
                      "its layer there and in the folder map of docs/architecture.md" });
    }
}

// ---------------------------------------------------------------------------------------------------
// Threads. Every pool of worker threads is a WorkQueue (core/util/WorkQueue.*), and long work on the
// GUI thread runs on the ordered pipeline in ui/work/, waiting through the long-operation pump. No
// other file of core, ui, the shell or a feature starts a thread, runs a pool or includes what does.
//
// ===== Files allowed to start threads besides ui/work/ and core/util/WorkQueue* =====
// "name.*" stands for every extension of that name. The band helper (core/image/BildBaender.*) and the
// path helper (ui/work/PfadAnfrage.*) run their workers on WorkQueue and need no entry; a site that must
// start a thread of its own is listed here with its reason, as ui/work/README.md names it.
struct ThreadAllowance
{
    const char* file;
    const char* why;
};
const ThreadAllowance kThreadAllowances[] = {
    { "presentation/media/PlaySoundThread.*",
        "the sound thread: Qt's audio objects need a thread with an event loop of its own "
        "(ui/work/README.md)" },
};
// ===== end of the table =====

bool mayStartThreads(const std::string& file)
{
    if (file.rfind("ui/work/", 0) == 0 || file.rfind("core/util/WorkQueue", 0) == 0)
        return true;
    for (const ThreadAllowance& allowed : kThreadAllowances) {
        const std::string name = allowed.file;
        if (name.size() > 2 && name.compare(name.size() - 2, 2, ".*") == 0) {
            const std::string stem = name.substr(0, name.size() - 1); // keeps the dot
            if (file.rfind(stem, 0) == 0 && file.find('/', stem.size()) == std::string::npos)
                return true;
        } else if (file == name) {
            return true;
        }
    }
    return false;
}

bool threadRuleCovers(const std::string& folder)
{
    return folder == "core" || folder == "ui" || folder == "shell" || isFeature(folder);
}

// Blanks what stands inside string and character literals (comments are gone already), so that a
// message text does not count as code.
std::string withoutLiterals(const std::string& code)
{
    std::string out = code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char quote = out[i];
        if (quote != '"' && quote != '\'')
            continue;
        for (++i; i < out.size() && out[i] != quote; ++i) {
            if (out[i] == '\\' && i + 1 < out.size())
                out[i++] = ' ';
            out[i] = ' ';
        }
    }
    return out;
}

const std::string kThreadRule = "threads start only in the work pipeline (ui/work/, core/util/WorkQueue) "
                                "or a file of the thread table in tests/layering/LayeringCheck.cpp";

// What starts a thread or runs a pool, as written in one line of code; empty if nothing.
std::string threadStarterIn(const std::string& code)
{
    if (code.find("thread") == std::string::npos && code.find("Thread") == std::string::npos
        && code.find("async") == std::string::npos && code.find("Concurrent") == std::string::npos
        && code.find("Runnable") == std::string::npos)
        return {};
    static const std::regex starter(
        R"(\bstd::(thread|jthread|async)\b|\bQThreadPool\b|\bQtConcurrent\b)"
        R"(|\bQRunnable\b|\bQThread::create\b|\b(public|protected|private)\s+QThread\b)"
        R"(|\bnew\s+QThread\b)");
    std::smatch match;
    if (!std::regex_search(code, match, starter))
        return {};
    return match.str();
}

// An include that brings threads or a pool: <thread>, <future> in a file that calls std::async, the
// pool and QtConcurrent.
bool isThreadInclude(const std::string& written, bool fileCallsAsync)
{
    if (written == "thread" || (written == "future" && fileCallsAsync))
        return true;
    const std::string name = written.substr(written.rfind('/') + 1);
    return name == "QThreadPool" || name == "QRunnable" || written.rfind("QtConcurrent", 0) == 0;
}

void checkThreads(
    const std::string& file, const std::vector<std::string>& code, std::vector<Violation>& violations)
{
    if (!threadRuleCovers(topFolder(file)) || mayStartThreads(file))
        return;
    std::vector<std::string> plain;
    bool callsAsync = false;
    for (const std::string& line : code) {
        plain.push_back(withoutLiterals(line));
        callsAsync = callsAsync || plain.back().find("std::async") != std::string::npos;
    }
    for (std::size_t i = 0; i < code.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        if (const auto include = includeOf(code[i])) {
            if (isThreadInclude(include->first, callsAsync))
                violations.push_back({ file, line, kThreadRule + ": <" + include->first + ">" });
        } else if (const std::string starter = threadStarterIn(plain[i]); !starter.empty()) {
            violations.push_back({ file, line, kThreadRule + ": " + starter });
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Bare Qt includes are reported in every file the check reads, the tests' too.

void checkBareInclude(
    const std::string& file, int line, const std::string& written, std::vector<Violation>& violations)
{
    if (isBareQtInclude(written))
        violations.push_back({ file, line,
            "bare Qt include <" + written + ">: write its module too (<QtModule/" + written
                + ">), so that the module rules see it" });
}

// ---------------------------------------------------------------------------------------------------
// The folders inside ui and the shell, in the order of ui/README.md and shell/README.md: each folder
// may include the folders of its row. A file at the top of ui or the shell is a node of its own, named
// by its header ("Log.h"); such files include no folder of their library, and a folder includes one
// of them only where its row names it.
using FolderRows = std::map<std::string, std::set<std::string>>;

const std::map<std::string, FolderRows>& folderOrder()
{
    static const std::map<std::string, FolderRows> order = {
        { "ui",
            {
                { "anschluss", {} },
                { "dialogs", {} },
                { "work", { "Log.h" } },
                { "anim", {} },
                { "controls", { "anim", "dialogs", "work" } },
                { "frame", { "controls" } },
                { "dragdrop", { "work", "Log.h" } },
                { "tree", { "controls" } },
                { "filedialogs", { "controls", "dialogs" } },
                { "html", {} },
                { "param", { "controls", "filedialogs" } },
                { "pinsel", { "dialogs" } },
            } },
        { "shell",
            {
                { "start", { "befehle", "dialogs", "doc", "frame", "services", "update", "views" } },
                { "services", {} },
                { "doc", { "start" } },
                { "update", {} },
                { "frame",
                    { "befehle", "dialogs", "doc", "info", "param", "services", "start", "update",
                        "views" } },
                { "befehle", { "doc" } },
                { "views", { "doc", "frame", "services" } },
                { "info", { "services", "start" } },
                { "dialogs", {} },
                { "param", { "dialogs", "doc", "services", "start", "views" } },
            } },
    };
    return order;
}

// The node of a file inside ui or the shell: its folder, or for a file at the top its header's name.
std::string innerNode(const std::string& relative)
{
    const std::size_t first = relative.find('/');
    const std::size_t second = relative.find('/', first + 1);
    if (second != std::string::npos)
        return relative.substr(first + 1, second - first - 1);
    const std::string name = relative.substr(first + 1);
    return name.substr(0, name.rfind('.')) + ".h";
}

// A header of numbered resources (see the ids rules below).
bool isIdsHeader(const std::string& file)
{
    const std::string suffix = "Ids.h";
    return file.size() > suffix.size()
        && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isTopFileNode(const std::string& node)
{
    return node.size() > 2 && node.compare(node.size() - 2, 2, ".h") == 0;
}

void checkFolderOrder(const std::string& file, const std::vector<Include>& includes,
    std::set<std::string>& unknownReported, std::vector<Violation>& violations)
{
    const std::string top = topFolder(file);
    const auto order = folderOrder().find(top);
    if (order == folderOrder().end())
        return;
    const FolderRows& rows = order->second;
    const std::string readme = top + "/README.md";
    const std::string from = innerNode(file);
    if (!isTopFileNode(from) && !rows.count(from)) {
        if (unknownReported.insert(top + "/" + from).second)
            violations.push_back({ file, 1,
                "folder " + top + "/" + from + " has no row in the folder order of " + readme
                    + " and the layering check: give it one" });
        return;
    }
    for (const Include& include : includes) {
        if (topFolder(include.target) != top)
            continue;
        const std::string to = innerNode(include.target);
        if (to == from || (isTopFileNode(from) && isTopFileNode(to)) || isIdsHeader(include.target))
            continue; // an ids header holds numbers only: every folder of its library may include it
        const bool allowed = !isTopFileNode(from) && rows.at(from).count(to);
        if (!allowed)
            violations.push_back({ file, include.line,
                top + "/" + from + " must not include " + top + "/" + to + " (the folder order of " + readme
                    + "): \"" + include.written + "\"" });
    }
}

// ---------------------------------------------------------------------------------------------------
// Type names (docs/architecture.md, "Naming"): a class of core, ui, the shell or a feature takes the
// C prefix (I for an interface), a struct takes none; the types of platform and resources take no C.
// Names in capitals with underscores are the documentation's and stand as given. Read: each class or
// struct defined at namespace scope of a header, that is at the start of its line. The types that
// broke the rule when it was set are listed in the baseline file, one "file Type" a line; a line there
// whose type no longer breaks the rule is reported too, so the list only shrinks.
const std::string kNamingBaseline = "tests/layering/NamingBaseline.txt";

struct TypeName
{
    int line;
    std::string keyword; // "class" or "struct"
    std::string name;
};

std::optional<TypeName> typeDefinedIn(const std::string& code, int line)
{
    static const std::regex definition(
        R"(^(?:template\s*<.*>\s*)?(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*(final\b\s*)?([:{]|$))");
    if (code.empty() || (code[0] != 'c' && code[0] != 's' && code[0] != 't'))
        return std::nullopt;
    std::smatch match;
    if (!std::regex_search(code, match, definition))
        return std::nullopt;
    return TypeName { line, match.str(1), match.str(2) };
}

bool startsWithPrefix(const std::string& name, char prefix)
{
    return name.size() > 1 && name[0] == prefix && std::isupper(static_cast<unsigned char>(name[1]));
}

bool isDocumentedCapitals(const std::string& name)
{
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))
            || c == '_';
    });
}

// How `type` in `folder` breaks the naming rule; empty when it keeps it.
std::string namingRuleBroken(const std::string& folder, const TypeName& type)
{
    if (isDocumentedCapitals(type.name))
        return {};
    if (folder == "platform" || folder == "resources") {
        if (startsWithPrefix(type.name, 'C'))
            return "the types of " + folder + " take no C prefix";
        return {};
    }
    if (type.keyword == "class" && !startsWithPrefix(type.name, 'C') && !startsWithPrefix(type.name, 'I'))
        return "a class of " + folder + " takes the C prefix (I for an interface)";
    if (type.keyword == "struct" && startsWithPrefix(type.name, 'C'))
        return "a struct takes no C prefix (the C is for classes)";
    return {};
}

void checkNaming(const std::string& file, const std::vector<std::string>& code,
    std::map<std::pair<std::string, std::string>, std::string>& broken)
{
    const std::string folder = topFolder(file);
    if (fs::path(file).extension() != ".h" || !allowedBelow().count(folder))
        return;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const auto type = typeDefinedIn(code[i], static_cast<int>(i) + 1);
        if (!type)
            continue;
        if (const std::string rule = namingRuleBroken(folder, *type); !rule.empty())
            broken.try_emplace({ file, type->name },
                std::to_string(type->line) + "\t" + type->keyword + " " + type->name + ": " + rule);
    }
}

void reportNaming(const fs::path& root,
    const std::map<std::pair<std::string, std::string>, std::string>& broken,
    std::vector<Violation>& violations)
{
    std::set<std::pair<std::string, std::string>> baseline;
    std::ifstream in(root / kNamingBaseline);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#')
            continue;
        const std::size_t space = text.find(' ');
        const std::pair<std::string, std::string> entry { text.substr(0, space),
            space == std::string::npos ? std::string() : text.substr(space + 1) };
        if (!broken.count(entry))
            violations.push_back({ kNamingBaseline, line,
                "naming baseline: " + entry.second + " in " + entry.first
                    + " no longer breaks the naming rule or is gone: drop the line" });
        baseline.insert(entry);
    }
    for (const auto& [key, what] : broken) {
        if (baseline.count(key))
            continue;
        const std::size_t tab = what.find('\t');
        violations.push_back({ key.first, std::stoi(what.substr(0, tab)),
            "type name " + what.substr(tab + 1) + " (docs/architecture.md, \"Naming\")" });
    }
}

struct Edge
{
    std::string file;
    int line;
    std::string written;
};

using Graph = std::map<std::string, std::map<std::string, Edge>>; // node -> node -> first include

// Strongly connected components with more than one node (Tarjan), each as a sorted node list.
std::vector<std::vector<std::string>> cyclicComponents(const Graph& graph)
{
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> components;
    int next = 0;

    auto connect = [&](auto&& self, const std::string& v) -> void {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        if (const auto out = graph.find(v); out != graph.end()) {
            for (const auto& [w, edge] : out->second) {
                (void)edge;
                if (!index.count(w)) {
                    self(self, w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        }
        if (low[v] == index[v]) {
            std::vector<std::string> component;
            std::string w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack.erase(w);
                component.push_back(w);
            } while (w != v);
            if (component.size() > 1) {
                std::sort(component.begin(), component.end());
                components.push_back(component);
            }
        }
    };
    for (const auto& [v, out] : graph) {
        (void)out;
        if (!index.count(v))
            connect(connect, v);
    }
    return components;
}

// A shortest cycle through `start` inside its component: start, ..., start.
std::vector<std::string> cycleThrough(
    const Graph& graph, const std::vector<std::string>& component, const std::string& start)
{
    const std::set<std::string> inside(component.begin(), component.end());
    std::map<std::string, std::string> cameFrom;
    std::queue<std::string> queue;
    queue.push(start);
    while (!queue.empty()) {
        const std::string v = queue.front();
        queue.pop();
        for (const auto& [w, edge] : graph.at(v)) {
            (void)edge;
            if (!inside.count(w))
                continue;
            if (w == start) {
                std::vector<std::string> path { start };
                for (std::string u = v; u != start; u = cameFrom.at(u))
                    path.push_back(u);
                path.push_back(start);
                std::reverse(path.begin() + 1, path.end() - 1);
                return path;
            }
            if (!cameFrom.count(w)) {
                cameFrom[w] = v;
                queue.push(w);
            }
        }
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Numbered resources. An ids header (a header whose name ends in "Ids.h") gives numbers as
// `constexpr int NAME = number;`; each owner has its own (the shell's, each library's, the shared ones in
// resources/). A file includes the ids headers whose numbers it uses and no other, and a number is
// given once within its kind (the prefix: IDS strings, ID commands, IDD dialogs, IDB bitmaps, IDR
// menus). Control numbers (IDC) repeat from dialog to dialog, as they always did.
struct IdDefinition
{
    std::string name;
    long value = 0;
    std::string file;
    int line = 0;
};

std::vector<IdDefinition> idsDefinedIn(const std::string& file, const std::vector<std::string>& code)
{
    static const std::regex kName(R"(constexpr\s+int\s+(ID[A-Z]?_[A-Z0-9_]+))");
    static const std::regex kValue(R"(^\s*=\s*([0-9]+)\s*;)");
    std::vector<IdDefinition> result;
    for (std::size_t i = 0; i < code.size(); ++i) {
        std::smatch name;
        if (!std::regex_search(code[i], name, kName))
            continue;
        // The value stands on the same line or, where the line grew too long, on the next.
        std::string rest = name.suffix().str();
        if (rest.find_first_not_of(" \t") == std::string::npos && i + 1 < code.size())
            rest = code[i + 1];
        std::smatch value;
        if (std::regex_search(rest, value, kValue))
            result.push_back({ name[1].str(), std::stol(value[1].str()), file, static_cast<int>(i) + 1 });
    }
    return result;
}

// The numbered names a file uses, with the first line of each.
std::map<std::string, int> idNamesUsedIn(const std::vector<std::string>& code)
{
    static const std::regex kUse(R"(\bID[A-Z]?_[A-Z0-9_]+\b)");
    std::map<std::string, int> used;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const std::string line = withoutLiterals(code[i]);
        for (auto it = std::sregex_iterator(line.begin(), line.end(), kUse); it != std::sregex_iterator();
             ++it)
            used.try_emplace(it->str(), static_cast<int>(i) + 1);
    }
    return used;
}

struct IdsHeaders
{
    std::map<std::string, IdDefinition> byName;
    std::map<std::string, std::set<std::string>> namesOf; ///< header -> its names
};

IdsHeaders readIdsHeaders(
    const fs::path& root, const std::vector<std::string>& files, std::vector<Violation>& violations)
{
    IdsHeaders ids;
    std::map<std::pair<std::string, long>, IdDefinition> byNumber;
    for (const std::string& file : files) {
        if (!isIdsHeader(file))
            continue;
        for (const IdDefinition& d : idsDefinedIn(file, codeLinesOf(root / file))) {
            ids.byName.emplace(d.name, d);
            ids.namesOf[file].insert(d.name);
            const std::string kind = d.name.substr(0, d.name.find('_'));
            if (kind == "IDC")
                continue;
            const auto [first, isNew] = byNumber.try_emplace({ kind, d.value }, d);
            if (!isNew)
                violations.push_back({ d.file, d.line,
                    "number " + std::to_string(d.value) + " given twice among the " + kind
                        + " numbers: " + d.name + " and " + first->second.name + " (" + first->second.file
                        + ":" + std::to_string(first->second.line) + ")" });
        }
    }
    return ids;
}

void checkIdsIncludes(const std::string& file, const std::vector<std::string>& code,
    const std::vector<Include>& includes, const IdsHeaders& ids, std::vector<Violation>& violations)
{
    if (ids.byName.empty())
        return;
    const std::map<std::string, int> used = idNamesUsedIn(code);
    std::set<std::string> included;
    for (const Include& include : includes) {
        const auto names = ids.namesOf.find(include.target);
        if (names == ids.namesOf.end())
            continue;
        included.insert(include.target);
        const bool usesOne = std::any_of(names->second.begin(), names->second.end(),
            [&](const std::string& n) { return used.count(n) > 0; });
        if (!usesOne)
            violations.push_back({ file, include.line,
                "includes the ids header \"" + include.written + "\" but uses none of its numbers" });
    }
    std::set<std::string> reported;
    for (const auto& [name, line] : used) {
        const auto definition = ids.byName.find(name);
        if (definition == ids.byName.end() || definition->second.file == file
            || included.count(definition->second.file) || !reported.insert(definition->second.file).second)
            continue;
        violations.push_back({ file, line,
            "uses " + name + " without including its ids header \"" + definition->second.file + "\"" });
    }
}

std::vector<Violation> checkTree(const fs::path& root)
{
    std::vector<Violation> violations;
    Graph themes;

    std::set<std::string> unknownInnerFolders;
    std::map<std::pair<std::string, std::string>, std::string> badNames;
    const std::vector<std::string> productFiles = sourcesBelow(root);
    const IdsHeaders ids = readIdsHeaders(root, productFiles, violations);
    for (const std::string& file : productFiles) {
        const std::string from = topFolder(file);
        const auto& allowed = allowedBelow().at(from);
        const std::vector<std::string> code = codeLinesOf(root / file);
        const std::vector<Include> includes = includesOf(root, root / file, code);
        for (const Include& include : includes) {
            checkBareInclude(file, include.line, include.written, violations);
            if (const std::string module = qtModuleOf(include.written); !module.empty()) {
                if (const std::string rule = qtModuleRule(from, module); !rule.empty())
                    violations.push_back({ file, include.line, rule + ": <" + include.written + ">" });
                continue;
            }
            const std::string to = topFolder(include.target);
            if (!allowedBelow().count(to))
                continue; // not one of ours
            if (to != from && !allowed.count(to))
                violations.push_back(
                    { file, include.line, layerRule(from, to) + ": \"" + include.written + "\"" });
            else if (from == "shell" && isFeature(to) && file != kFeatureListe)
                violations.push_back({ file, include.line,
                    "shell includes feature " + to + " only in " + kFeatureListe
                        + " (features attach through its list; the rest of the shell uses the interfaces in "
                          "ui): \""
                        + include.written + "\"" });
            if (insideCoreTheme(file) && include.target == "core/Util.h")
                violations.push_back({ file, include.line,
                    "core/Util.h is for callers above the core; a core theme "
                    "includes the theme header it uses" });
            const std::string fromNode = coreNode(file);
            const std::string toNode = coreNode(include.target);
            if (!fromNode.empty() && !toNode.empty() && fromNode != toNode)
                themes[fromNode].try_emplace(toNode, Edge { file, include.line, include.written });
        }
        checkThreads(file, code, violations);
        checkFolderOrder(file, includes, unknownInnerFolders, violations);
        checkIdsIncludes(file, code, includes, ids, violations);
        checkNaming(file, code, badNames);
    }
    for (const std::string& folder : kOutsideFolders) {
        for (const std::string& file : sourcesIn(root, folder)) {
            const std::vector<std::string> code = codeLinesOf(root / file);
            for (std::size_t i = 0; i < code.size(); ++i) {
                if (const auto include = includeOf(code[i]))
                    checkBareInclude(file, static_cast<int>(i) + 1, include->first, violations);
            }
            checkIdsIncludes(file, code, includesOf(root, root / file, code), ids, violations);
        }
    }
    checkTopFolders(root, violations);
    reportNaming(root, badNames, violations);
    for (const auto& component : cyclicComponents(themes)) {
        const std::vector<std::string> cycle = cycleThrough(themes, component, component.front());
        std::string rule = "include cycle among core's themes: ";
        for (std::size_t i = 0; i < cycle.size(); ++i)
            rule += (i ? " -> " : "") + cycle[i];
        for (std::size_t i = 0; i + 1 < cycle.size(); ++i) {
            const Edge& edge = themes.at(cycle[i]).at(cycle[i + 1]);
            rule += "; " + edge.file + ":" + std::to_string(edge.line) + " includes \"" + edge.written + "\"";
        }
        const Edge& first = themes.at(cycle[0]).at(cycle[1]);
        violations.push_back({ first.file, first.line, rule });
    }

    std::sort(violations.begin(), violations.end(), [](const Violation& a, const Violation& b) {
        return std::tie(a.file, a.line, a.rule) < std::tie(b.file, b.line, b.rule);
    });
    return violations;
}

std::string toString(const Violation& violation)
{
    return violation.file + ":" + std::to_string(violation.line) + ": " + violation.rule;
}

} // namespace layering
