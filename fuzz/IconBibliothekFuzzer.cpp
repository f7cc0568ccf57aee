// Icon libraries from anywhere: the NE and PE readers on arbitrary bytes, then every icon at
// both sizes.
// - nothing crashes or reads outside the file (the sanitizers and libFuzzer watch);
// - no file gives more icons than its bytes can hold group resources for;
// - an icon is null or exactly the size asked for.
//
// Smoke run: korvinax_fuzz_iconbibliothek -runs=2000 <empty dir> fuzz/corpus/iconbibliothek

#include "core/image/IconBibliothek.h"

#include <QtCore/QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CIconBibliothek bibliothek;
    bibliothek.Lesen(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // A group entry takes at least 8 bytes of a table in the file.
    require(qint64(bibliothek.Anzahl()) * 8 <= qint64(size));
    // The first few icons only: each decode is small, the table walk is what matters.
    for (int i = 0; i < bibliothek.Anzahl() && i < 8; ++i)
        for (int nKante : { 32, 16 }) {
            const QImage symbol = bibliothek.Symbol(i, nKante);
            require(symbol.isNull() || symbol.size() == QSize(nKante, nKante));
        }
    return 0;
}
