// Text-objects files (".tob") from outside: the reader must stay inside the bytes, refuse what
// cannot be true (counts and lengths beyond the bytes, numbers that are not finite, layout sizes
// that are not positive), and what it accepts must survive being written back: the file the
// writer makes of the objects reads again into the same bytes. Every accepted object can be
// rescaled and measured without dividing by zero or overflowing.
//
// Smoke run: korvinax_fuzz_tob -runs=2000 <empty dir> fuzz/corpus/tob

#include "imaging/RectItem.h"
#include "imaging/TextobjektDatei.h"

#include <QtCore/QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: the fuzzer's buffer has exactly `size` bytes, so a read past them is caught.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<std::vector<CRectItem>> objekte = TextobjektDatei::Lesen(bytes);
    if (!objekte)
        return 0;

    const QByteArray gespeichert = TextobjektDatei::Schreiben(*objekte);
    const std::optional<std::vector<CRectItem>> wieder = TextobjektDatei::Lesen(gespeichert);
    if (!wieder || wieder->size() != objekte->size() || TextobjektDatei::Schreiben(*wieder) != gespeichert)
        std::abort();

    for (CRectItem& o : *objekte) {
        o.Rescale(o.m_dScale, 640, 480);
        const QRect r = o.GetRect();
        if (r.width() < 0 && o.m_fBreite >= 0)
            std::abort();
    }
    return 0;
}
