// Gallery settings files (".dbhtml") from outside: the reader must stay inside the bytes (every
// length checked against what is left, nothing allocated for a length the bytes cannot hold),
// refuse a file that is cut short, too long or of another layout without changing a page, and
// what it accepts must be written back into a file that it accepts again.
//
// The reader fills the pages of the gallery sheet, so the harness keeps one offscreen sheet over
// an INI file in a temporary folder. It is made, and its pages filled once, before the first
// input. Fontconfig loads fonts for new characters whenever a text first shows them and keeps them
// until the process ends; those are no leaks of an input and are suppressed by name.
//
// Smoke run: korvinax_fuzz_dbhtml -runs=2000 <empty dir> fuzz/corpus/dbhtml

#include "core/list/BildArray.h"
#include "export/HtmlExport.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct DbhtmlUmgebung
{
    DbhtmlUmgebung()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        ini = std::make_unique<PrivateProfile>(ordner.filePath(QStringLiteral("Korvinax.ini")));
        HtmlExportAnschluss a;
        a.pListe = &liste;
        a.pIni = ini.get();
        blatt = std::make_unique<CHtmlExport>(std::move(a));
        blatt->OnInitDialog();
        blatt->EinstellungenLesen(blatt->EinstellungenSchreiben());
    }

    int argc = 1;
    char name[8] = "fuzzer";
    char* argv[2] = { name, nullptr };
    std::unique_ptr<QApplication> app;
    QTemporaryDir ordner;
    std::unique_ptr<PrivateProfile> ini;
    CBildArray liste;
    std::unique_ptr<CHtmlExport> blatt;
};

DbhtmlUmgebung* g_pDbhtmlUmgebung = nullptr;

} // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_pDbhtmlUmgebung = new DbhtmlUmgebung; // kept until the process ends
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHtmlExport& blatt = *g_pDbhtmlUmgebung->blatt;
    // No copy: the fuzzer's buffer has exactly `size` bytes, so a read past them is caught.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray vorher = blatt.EinstellungenSchreiben();
    if (!blatt.EinstellungenLesen(bytes)) {
        // A refused file changes no page.
        if (blatt.EinstellungenSchreiben() != vorher)
            std::abort();
        return 0;
    }
    if (!blatt.EinstellungenLesen(blatt.EinstellungenSchreiben()))
        std::abort();
    return 0;
}
