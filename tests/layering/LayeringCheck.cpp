#include "tests/layering/LayeringCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <queue>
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

// The Qt module of an include written as <QtModule/Class> or <QtModule>; empty otherwise.
std::string qtModuleOf(const std::string& written)
{
    if (written.size() < 3 || written.compare(0, 2, "Qt") != 0
        || !std::isupper(static_cast<unsigned char>(written[2])))
        return {};
    return written.substr(0, written.find('/'));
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

std::vector<Include> includesOf(const fs::path& root, const fs::path& file)
{
    std::vector<Include> result;
    std::ifstream in(file);
    std::string line;
    bool inBlockComment = false;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto include = includeOf(withoutComments(line, inBlockComment));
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
        result.push_back({ number, name, target });
    }
    return result;
}

std::vector<std::string> sourcesBelow(const fs::path& root)
{
    std::vector<std::string> files;
    for (const auto& [folder, allowed] : allowedBelow()) {
        (void)allowed;
        std::error_code ec;
        if (!fs::is_directory(root / folder, ec))
            continue;
        for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            const fs::path& p = it->path();
            const std::string ext = p.extension().string();
            if (it->is_regular_file(ec) && (ext == ".h" || ext == ".cpp" || ext == ".inc"))
                files.push_back(generic(fs::relative(p, root, ec)));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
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

std::vector<Violation> checkTree(const fs::path& root)
{
    std::vector<Violation> violations;
    Graph themes;

    for (const std::string& file : sourcesBelow(root)) {
        const std::string from = topFolder(file);
        const auto& allowed = allowedBelow().at(from);
        for (const Include& include : includesOf(root, root / file)) {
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
    }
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
