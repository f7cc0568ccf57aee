#pragma once
// The include rules that keep the project's shape, checked on a source tree.
//
// Layers (each may include itself and what lies below it):
//   resources <- platform <- core <- ui <- shell
//   the feature folders (presentation, search, imaging, admin, export) on core and ui, never on
//   shell and never on each other; helpers/ only on core, platform and resources. The shell knows
//   the features in one file only, the list they attach through (shell/start/Features.cpp): any other
//   shell file that includes a feature header is reported.
// Qt modules: core and resources include QtCore and QtGui only; platform no widget module
// (QtWidgets, QtPrintSupport, QtTest and the *Widgets modules).
// Inside core, the theme folders (core/<theme>/) and each file at core's top (the umbrella
// core/Util.h) are nodes of a graph that must stay free of cycles, and no theme file includes the
// umbrella core/Util.h, which is there for callers above the core.
// Inside ui and the shell, each folder includes only the folders its row of ui/README.md or
// shell/README.md names; a folder without a row is reported.
// Qt includes name their module (<QtGui/QImage>, not <QImage>), in every file read, the tests',
// benchmarks' and fuzz targets' too.
// Threads: core, ui, the shell and the features start no thread and run no pool outside the work
// pipeline (ui/work/, core/util/WorkQueue*) and the files of the thread table in LayeringCheck.cpp.
// Folders: a top-level folder with sources that is neither a product folder nor one of the tests'
// and tools' folders is reported.
// Numbered resources: a file includes the ids headers (*Ids.h) whose numbers it uses and no other, and
// a number is given once within its kind (IDS, ID, IDD, IDB, IDR; control numbers repeat by dialog).
// Type names: a class of core, ui, the shell or a feature takes the C prefix (I for an interface), a
// struct none, a type of platform or resources none; the types that kept older names are listed in
// tests/layering/NamingBaseline.txt, and a line there whose type no longer breaks the rule is
// reported as well.
//
// Pure C++ over std::filesystem, so the check runs wherever the tests run; it reads the files, it
// does not compile them. An include is resolved the way the compiler does for our layout: a quoted
// name beside the including file first, otherwise relative to the root (the one include directory
// every target uses). Includes that lead to none of the project's folders (Qt, the standard
// library, system headers) are ignored.

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

/// One broken rule at one line.
struct Violation
{
    std::string file; ///< relative to the scanned root, '/'-separated
    int line = 0; ///< 1-based line of the include, the code or the definition
    std::string rule; ///< which rule and how, readable
};

/// Checks every `*.h`, `*.cpp` and `*.inc` below the project's source folders of `root`, and the
/// includes of those below its tests' and tools' folders; folders that do not exist are skipped. The result
/// is sorted by file and line; each include cycle of core's themes is reported once, at the include that
/// starts it.
std::vector<Violation> checkTree(const std::filesystem::path& root);

/// "file:line: rule", the form compilers use, so editors jump to it.
std::string toString(const Violation& violation);

} // namespace layering
