// The picture loader over arbitrary files: the bytes are written to a private temporary
// file (the loader reads paths, and the file's content decides its format: JPEG, PNG, GIF,
// BMP, ICO, TIFF through libtiff, and whatever else Qt's readers know), then the file is
// measured, planned, loaded at a thumbnail size and, when the plan allows it, in full.
// - nothing crashes or reads outside its buffers (the sanitizers and libFuzzer watch);
// - a plan that accepts a file stays within the budget of its purpose;
// - a thumbnail is null or exactly the size asked for;
// - a full load is null or, for a TIFF, exactly the size its header announced.
// Full loads are run only where the plan holds at most kFullLoadBytes, so each input
// stays fast; the budget decision itself is run for every input.
// Windows metafiles are not drawn here (libwmf runs in its own child process in the
// program); they only go through the metafile pre-check.
//
// Smoke run: korvinax_fuzz_loader -runs=2000 <empty dir> fuzz/corpus/loader

#include "core/image/UtilBitmap.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/wmf/WmfBild.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

/// Largest decode a full load may plan for the fuzzer to run it (64 MB).
constexpr qint64 kFullLoadBytes = qint64(64) << 20;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void requireWithinBudget(const CUtilBitmap::DecodePlan& plan, bool thumbnail)
{
    using Way = CUtilBitmap::DecodePlan::Way;
    if (plan.way == Way::Refused || !plan.pictureSize.isValid())
        return;
    const qint64 pixels = qint64(plan.pictureSize.width()) * plan.pictureSize.height();
    const qint64 budget = thumbnail ? CUtilBitmap::kThumbnailPixelBudget : CUtilBitmap::kFullPixelBudget;
    require(pixels <= (thumbnail ? CUtilBitmap::kThumbnailSourceLimit : CUtilBitmap::kFullPixelBudget));
    require(plan.peakBytes >= 0 && plan.peakBytes <= budget * 4);
}

const QString& scratchFile()
{
    static const auto dir = std::make_unique<QTemporaryDir>();
    static const QString path = dir->filePath(QStringLiteral("bild"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (WmfBild::IsWmf(bytes.left(44)) || WmfBild::IsEmf(bytes.left(44))) {
        // Metafiles are drawn only in their child process; in here the record check is what
        // every file goes through first.
        (void)WmfBild::PreCheck(bytes);
        return 0;
    }
    const QString& path = scratchFile();
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        require(file.write(bytes) == bytes.size());
    }

    QSize measured;
    CUtilBitmap::GetBildSize(path, measured);

    const QSize thumbnail(200, 150);
    const CUtilBitmap::DecodePlan small = CUtilBitmap::PlanDecode(path, thumbnail);
    requireWithinBudget(small, true);
    const QImage image = CUtilBitmap::LoadScaledImage(path, thumbnail);
    require(image.isNull() || image.size() == thumbnail);
    if (small.way == CUtilBitmap::DecodePlan::Way::Refused)
        require(image.isNull());

    const CUtilBitmap::DecodePlan full = CUtilBitmap::PlanDecode(path);
    requireWithinBudget(full, false);
    if (full.way != CUtilBitmap::DecodePlan::Way::Refused && full.peakBytes <= kFullLoadBytes
        && full.pictureSize.isValid()) {
        const std::unique_ptr<GdiBitmap> bitmap = CUtilBitmap::LoadBitmapFile(path);
        if (bitmap) {
            require(!bitmap->image.isNull() && bitmap->frameCount >= 1);
            if (bitmap->format == "tiff")
                require(bitmap->image.size() == full.pictureSize);
        }
    }
    return 0;
}
