#pragma once
// Pictures of several frames, written as users get them: animated GIFs through giflib (with the
// frame delay of a graphic control block and the loop count of the NETSCAPE2.0 extension) and
// TIFFs of several pages through libtiff. Header only; the test links korvinax_core, which brings
// giflib and libtiff along.

#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <functional>
#include <gif_lib.h>
#include <tiffio.h>
#include <vector>

namespace mehrfach {

/// No loop extension at all (the file plays once in most viewers).
constexpr int kOhneSchleife = -1;

/// Writes an animated GIF of `groesse` with one frame per palette index function value:
/// `pixel(frame, x, y)` gives the index into `palette` (at most 256 colours). Every frame covers
/// the whole picture and waits `delay` 1/100 s; `loop` 0 = for ever, n = n passes, kOhneSchleife =
/// no extension. False when giflib fails.
inline bool SchreibeGif(const QString& pfad, QSize groesse, int frames, const QList<QColor>& palette,
    const std::function<int(int frame, int x, int y)>& pixel, int delay, int loop)
{
    int fehler = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(pfad).constData(), false, &fehler);
    if (!gif)
        return false;
    EGifSetGifVersion(gif, true);
    std::vector<GifColorType> farben(256);
    for (int i = 0; i < palette.size() && i < 256; ++i)
        farben[size_t(i)] = GifColorType { GifByteType(palette[i].red()), GifByteType(palette[i].green()),
            GifByteType(palette[i].blue()) };
    ColorMapObject* map = GifMakeMapObject(256, farben.data());
    bool ok = map && EGifPutScreenDesc(gif, groesse.width(), groesse.height(), 8, 0, map) == GIF_OK;
    if (ok && loop >= 0) {
        const unsigned char unter[3]
            = { 1, (unsigned char)(loop & 0xff), (unsigned char)((loop >> 8) & 0xff) };
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
            && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK
            && EGifPutExtensionBlock(gif, 3, unter) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    std::vector<GifPixelType> zeile(size_t(groesse.width()));
    for (int f = 0; ok && f < frames; ++f) {
        GraphicsControlBlock gcb {};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.DelayTime = delay;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t laenge = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(laenge), ext) == GIF_OK
            && EGifPutImageDesc(gif, 0, 0, groesse.width(), groesse.height(), false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < groesse.height(); ++y) {
            for (int x = 0; x < groesse.width(); ++x)
                zeile[size_t(x)] = GifPixelType(pixel(f, x, y));
            ok = EGifPutLine(gif, zeile.data(), groesse.width()) == GIF_OK;
        }
    }
    ok = EGifCloseFile(gif, &fehler) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}

/// A GIF whose frame i is filled with colour i of `farben`.
inline bool SchreibeFarbGif(
    const QString& pfad, QSize groesse, const QList<QColor>& farben, int delay, int loop)
{
    return SchreibeGif(
        pfad, groesse, int(farben.size()), farben, [](int f, int, int) { return f; }, delay, loop);
}

/// A TIFF with one RGB page per colour of `farben`, each of `groesse` and filled with its colour.
inline bool SchreibeFarbTiff(const QString& pfad, QSize groesse, const QList<QColor>& farben)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(pfad).constData(), "w");
    if (!tif)
        return false;
    bool ok = true;
    std::vector<uint8_t> zeile(size_t(groesse.width()) * 3);
    for (const QColor& farbe : farben) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(groesse.width()));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(groesse.height()));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        for (int x = 0; x < groesse.width(); ++x) {
            zeile[size_t(x) * 3] = uint8_t(farbe.red());
            zeile[size_t(x) * 3 + 1] = uint8_t(farbe.green());
            zeile[size_t(x) * 3 + 2] = uint8_t(farbe.blue());
        }
        for (int y = 0; ok && y < groesse.height(); ++y)
            ok = TIFFWriteScanline(tif, zeile.data(), uint32_t(y), 0) == 1;
        ok = ok && TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
    return ok;
}

} // namespace mehrfach
