// A stand-in for the updater, for the update tests: it speaks the updater's contract and no
// more. Argument: the job file. It reads the job line by line (a trailing CR dropped, blanks
// trimmed; empty lines, ";" comments and lines without "=" after the first character skipped;
// keys without regard to case, the first match wins, a missing key reads empty), waits for
// ProcessID to end (100 ms polls, 50 times), copies each pair (an empty source deletes the
// target) and starts Prog with CmdLine. Each step is appended as a line to the file named by
// KORVINAX_TEST_PROTOKOLL, so the tests can follow it. The job is read as a text-mode stream
// reads it: the CR before each LF goes, then one CR left at the end of the line.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void protokoll(const std::string& zeile)
{
    if (const char* datei = std::getenv("KORVINAX_TEST_PROTOKOLL")) {
        std::ofstream out(datei, std::ios::app);
        out << zeile << '\n';
    }
}

std::string klein(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string getrimmt(const std::string& s)
{
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const auto b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        protokoll("falsche Argumente");
        return 2;
    }
    std::ifstream job(argv[1], std::ios::binary);
    if (!job) {
        protokoll(std::string("Datei: ") + argv[1] + " kann nicht geöffnet werden.");
        return 1;
    }
    std::map<std::string, std::string> werte;
    std::string zeile;
    while (std::getline(job, zeile)) {
        // A text-mode stream turns CR LF into LF; then one CR left at the end is dropped.
        for (int i = 0; i < 2; ++i)
            if (!zeile.empty() && zeile.back() == '\r')
                zeile.pop_back();
        zeile = getrimmt(zeile);
        if (zeile.empty() || zeile[0] == ';')
            continue;
        const auto gleich = zeile.find('=', 1);
        if (gleich == std::string::npos)
            continue;
        werte.emplace(klein(zeile.substr(0, gleich)), zeile.substr(gleich + 1));
    }
    auto wert = [&](const std::string& key) {
        const auto it = werte.find(klein(key));
        return it == werte.end() ? std::string() : it->second;
    };
    protokoll("gestartet " + std::string(argv[1]));

    const long pid = std::atol(wert("ProcessID").c_str());
    if (pid != 0) {
        int n = 0;
        while (::kill(pid_t(pid), 0) == 0 || errno == EPERM) {
            if (++n > 50) {
                protokoll("Programm kann nicht aktualisiert werden.");
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    namespace fs = std::filesystem;
    const int anzahl = std::atoi(wert("Anzahl").c_str());
    for (int i = 0; i < anzahl; ++i) {
        const std::string von = wert("UpdateVon" + std::to_string(i));
        const std::string nach = wert("UpdateNach" + std::to_string(i));
        if (von.empty() && nach.empty())
            break;
        if (nach.empty())
            continue;
        std::error_code ec;
        if (von.empty()) {
            fs::remove(nach, ec);
            protokoll("geloescht " + nach);
            continue;
        }
        fs::create_directories(fs::path(nach).parent_path(), ec);
        fs::copy_file(von, nach, fs::copy_options::overwrite_existing, ec);
        protokoll((ec ? "nicht kopiert " : "kopiert ") + von + " -> " + nach);
    }

    const std::string prog = wert("Prog");
    const std::string cmdLine = wert("CmdLine");
    if (!prog.empty()) {
        protokoll("starte " + prog + (cmdLine.empty() ? "" : " " + cmdLine));
        if (::fork() == 0) {
            if (cmdLine.empty())
                ::execl(prog.c_str(), prog.c_str(), static_cast<char*>(nullptr));
            else
                ::execl(prog.c_str(), prog.c_str(), cmdLine.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    protokoll("fertig");
    return 0;
}
