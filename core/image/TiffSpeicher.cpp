/*
 * Lets libtiff read and write a QByteArray through client callbacks instead of a file. Opening
 * passes the TiffSpeicher as the handle, and libtiff returns it to each callback; reads, writes
 * and seeks share its position. Reserving is optional and only useful before writing.
 */
#include "core/image/TiffSpeicher.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <sys/mman.h>

namespace {

tmsize_t tiffSpeicherLesen(thandle_t handle, void* buf, tmsize_t size)
{
    auto* s = static_cast<TiffSpeicher*>(handle);
    // At or past the end this gives 0 bytes, not an error: 100 bytes, position 90 and size 20 read
    // 10.
    const qint64 n = qBound<qint64>(0, qint64(s->data->size()) - s->pos, qint64(size));
    if (n > 0)
        std::memcpy(buf, s->data->constData() + s->pos, size_t(n));
    s->pos += n;
    return tmsize_t(n);
}

tmsize_t tiffSpeicherSchreiben(thandle_t handle, void* buf, tmsize_t size)
{
    auto* s = static_cast<TiffSpeicher*>(handle);
    // Refused before anything changes, so array and position stay as they were.
    if (size < 0 || s->pos + size > std::numeric_limits<int>::max())
        return -1;
    if (s->pos + size > s->data->size())
        s->data->resize(qsizetype(s->pos + size));
    std::memcpy(s->data->data() + s->pos, buf, size_t(size));
    s->pos += size;
    return size;
}

toff_t tiffSpeicherSuchen(thandle_t handle, toff_t offset, int whence)
{
    auto* s = static_cast<TiffSpeicher*>(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = s->pos;
    else if (whence == SEEK_END)
        base = s->data->size();
    // The cast turns a wrapped unsigned offset negative again: SEEK_END with -8 on 100 bytes gives
    // 92. Targets past the end are allowed.
    const qint64 target = base + qint64(offset);
    if (target < 0)
        return toff_t(-1);
    s->pos = target;
    return toff_t(target);
}

int tiffSpeicherSchliessen(thandle_t)
{
    // Nothing to release: the array stays with the caller.
    return 0;
}

toff_t tiffSpeicherGroesse(thandle_t handle)
{
    return toff_t(static_cast<TiffSpeicher*>(handle)->data->size());
}

int tiffSpeicherMap(thandle_t, void**, toff_t*)
{
    // 0 means no mapping, so libtiff uses the read callback.
    return 0;
}

void tiffSpeicherUnmap(thandle_t, void*, toff_t) { }

} // namespace

void TiffSpeicherReservieren(TiffSpeicher& speicher, qint64 bytes)
{
    if (bytes <= speicher.data->capacity() || bytes >= std::numeric_limits<int>::max() / 2)
        return;
    try {
        speicher.data->reserve(qsizetype(bytes));
    } catch (const std::bad_alloc&) {
        return; // no room for all of it at once: the file grows as it is written
    }
#ifdef MADV_HUGEPAGE
    // Only the whole large pages inside the array; a hint the system may ignore.
    constexpr qint64 kGrosseSeite = qint64(2) << 20;
    if (bytes < 4 * kGrosseSeite)
        return;
    const auto anfang = reinterpret_cast<std::uintptr_t>(speicher.data->data());
    // Start rounds up, end rounds down: 5 MB to 15 MB advises 6 MB to 14 MB.
    const std::uintptr_t von = (anfang + kGrosseSeite - 1) & ~std::uintptr_t(kGrosseSeite - 1);
    const std::uintptr_t bis
        = (anfang + std::uintptr_t(speicher.data->capacity())) & ~std::uintptr_t(kGrosseSeite - 1);
    if (bis > von)
        madvise(reinterpret_cast<void*>(von), bis - von, MADV_HUGEPAGE);
#endif
}

TIFF* TiffSpeicherOeffnen(TiffSpeicher& speicher, const char* modus, TIFFOpenOptions* options)
{
    return TIFFClientOpenExt("memory", modus, &speicher, tiffSpeicherLesen, tiffSpeicherSchreiben,
        tiffSpeicherSuchen, tiffSpeicherSchliessen, tiffSpeicherGroesse, tiffSpeicherMap, tiffSpeicherUnmap,
        options);
}
