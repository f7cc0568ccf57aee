// Picture-property files (".krd") from outside: the reader must stay inside the bytes and
// refuse what does not fit, and what it accepts must survive being written back: the
// file the writer makes of the items reads again as the same items. Every item brought into
// the form of its tag is in that form.
//
// Smoke run: korvinax_fuzz_krd -runs=2000 <empty dir> fuzz/corpus/krd

#include "core/image/BildEigenschaftDatei.h"
#include "core/image/UtilSpeichern.h"
#include "platform/exif/PropertyItems.h"

#include <QtCore/QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: the fuzzer's buffer has exactly `size` bytes, so a read past them is caught.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<PropertyItemList> items = CBildEigenschaftDatei::Unpack(bytes);
    if (!items)
        return 0;

    // Load after save.
    const QByteArray saved = CBildEigenschaftDatei::Pack(*items);
    const std::optional<PropertyItemList> again = CBildEigenschaftDatei::Unpack(saved);
    if (!again || *again != *items)
        std::abort();
    if (saved.size() != bytes.size() || CBildEigenschaftDatei::Pack(*again) != saved)
        std::abort();

    // The form of each item's tag: an item brought into it stays as it is when checked again.
    for (const PropertyItem& item : *items) {
        PropertyItem fitted = item;
        if (PropertyItems::fitToTag(fitted) == PropertyItems::Form::Refused)
            continue;
        PropertyItem nochmal = fitted;
        if (PropertyItems::fitToTag(nochmal) != PropertyItems::Form::Fits || nochmal != fitted)
            std::abort();
    }

    // Importing into a picture: never more items than were read, never the thumbnail data.
    GdiBitmap bitmap;
    CUtilSpeichern::SetPropertyItems(bitmap, *items);
    if (bitmap.properties.size() > items->size())
        std::abort();
    for (const PropertyItem& item : std::as_const(bitmap.properties)) {
        if (item.id == PropertyItems::Tag::ThumbnailData)
            std::abort();
    }
    return 0;
}
