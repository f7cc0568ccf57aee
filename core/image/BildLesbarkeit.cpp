#include "core/image/BildLesbarkeit.h"

#include "core/image/UtilBitmap.h"
#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <csetjmp>
#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct LesbarkeitJpegFehler
{
    jpeg_error_mgr mgr;
    std::jmp_buf sprung;
    char text[JMSG_LENGTH_MAX];
    bool bText;
};

[[noreturn]] void LesbarkeitJpegAbbruch(j_common_ptr info)
{
    auto* fehler = reinterpret_cast<LesbarkeitJpegFehler*>(info->err);
    (*info->err->format_message)(info, fehler->text);
    fehler->bText = true;
    std::longjmp(fehler->sprung, 1);
}

// libjpeg reports damaged data (a truncated file, corrupt entropy data, extraneous bytes) as
// warnings (level -1) and goes on with grey; the first one's text is kept and num_warnings
// counts them all. Trace messages (level >= 0) are ignored.
void LesbarkeitJpegMeldung(j_common_ptr info, int nLevel)
{
    if (nLevel >= 0)
        return;
    auto* fehler = reinterpret_cast<LesbarkeitJpegFehler*>(info->err);
    if (!fehler->bText) {
        (*info->err->format_message)(info, fehler->text);
        fehler->bText = true;
    }
    info->err->num_warnings++;
}

bool IstJpeg(std::FILE* pDatei)
{
    unsigned char kopf[3] = {};
    const size_t n = std::fread(kopf, 1, sizeof kopf, pDatei);
    std::rewind(pDatei);
    return n == 3 && kopf[0] == 0xFF && kopf[1] == 0xD8 && kopf[2] == 0xFF;
}

// Only plain data lives in this frame besides the row buffer, which is allocated before the
// jump point and freed by the caller's frame, so the jump skips no destructor that matters.
QString PruefeJpeg(std::FILE* pDatei)
{
    jpeg_decompress_struct info;
    LesbarkeitJpegFehler fehler;
    fehler.bText = false;
    fehler.text[0] = 0;
    info.err = jpeg_std_error(&fehler.mgr);
    fehler.mgr.error_exit = LesbarkeitJpegAbbruch;
    fehler.mgr.emit_message = LesbarkeitJpegMeldung;
    jpeg_create_decompress(&info);
    JSAMPLE* volatile pZeilen = nullptr;
    if (setjmp(fehler.sprung)) {
        jpeg_destroy_decompress(&info);
        std::free(pZeilen);
        return QString::fromLocal8Bit(fehler.text);
    }
    jpeg_stdio_src(&info, pDatei);
    jpeg_read_header(&info, TRUE);
    // Only whether the data decodes matters: the fastest exact settings that still walk every
    // coefficient of every block.
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    const size_t nZeile = size_t(info.output_width) * size_t(info.output_components);
    const int nHoehe = info.rec_outbuf_height > 0 ? info.rec_outbuf_height : 1;
    pZeilen = static_cast<JSAMPLE*>(std::malloc(nZeile * size_t(nHoehe)));
    if (!pZeilen) {
        jpeg_destroy_decompress(&info);
        return u"Nicht genug Speicher"_s;
    }
    JSAMPROW zeilen[16];
    for (int i = 0; i < nHoehe && i < 16; ++i)
        zeilen[i] = pZeilen + size_t(i) * nZeile;
    while (info.output_scanline < info.output_height) {
        if (jpeg_read_scanlines(&info, zeilen, JDIMENSION(nHoehe > 16 ? 16 : nHoehe)) == 0)
            break;
    }
    if (info.output_scanline < info.output_height) {
        // Suspension cannot happen with a stdio source; treat it as a damaged file.
        jpeg_destroy_decompress(&info);
        std::free(pZeilen);
        return u"Premature end of JPEG file"_s;
    }
    jpeg_finish_decompress(&info);
    const bool bWarnung = fehler.mgr.num_warnings > 0;
    jpeg_destroy_decompress(&info);
    std::free(pZeilen);
    if (bWarnung)
        return fehler.bText ? QString::fromLocal8Bit(fehler.text) : u"Corrupt JPEG data"_s;
    return QString();
}

// Qt's GIF reader hands back what it got of a truncated file without a word; giflib's slurp
// reads every frame to its end and names what went wrong.
QString PruefeGif(const QString& strPfad)
{
    int nFehler = 0;
    GifFileType* pGif = DGifOpenFileName(QFile::encodeName(strPfad).constData(), &nFehler);
    if (!pGif)
        return QString::fromLatin1(GifErrorString(nFehler));
    QString ergebnis;
    if (DGifSlurp(pGif) != GIF_OK) {
        const char* text = GifErrorString(pGif->Error);
        ergebnis = text ? QString::fromLatin1(text) : u"Damaged GIF data"_s;
    } else if (pGif->ImageCount < 1) {
        ergebnis = u"No image in GIF file"_s;
    }
    DGifCloseFile(pGif, &nFehler);
    return ergebnis;
}

bool IstTiff(const QByteArray& kopf)
{
    return kopf.startsWith(QByteArrayView("II*\0", 4)) || kopf.startsWith(QByteArrayView("MM\0*", 4));
}

// Every other kind through the program's own loader (Qt's readers, libtiff for TIFF, the
// metafile renderer), so the check reads what the program reads. Its failure carries no text;
// the reader's error string names it where Qt has one.
QString PruefeAndere(const QString& strPfad)
{
    QFile datei(strPfad);
    const QByteArray kopf = datei.open(QIODevice::ReadOnly) ? datei.read(8) : QByteArray();
    datei.close();
    if (kopf.startsWith("GIF8")) {
        const QString fehler = PruefeGif(strPfad);
        if (!fehler.isEmpty())
            return fehler;
    }
    const std::unique_ptr<GdiBitmap> pBitmap = CUtilBitmap::LoadBitmapFile(strPfad);
    if (pBitmap && !pBitmap->image.isNull())
        return QString();
    if (IstTiff(kopf))
        return u"Damaged TIFF data"_s;
    QImageReader reader(strPfad);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    if (reader.canRead() && !reader.read().isNull())
        return u"Picture too large"_s; // Qt reads it, the loader's budget refused it
    const QString text = reader.errorString();
    return text.isEmpty() ? u"Unknown image format"_s : text;
}

} // namespace

QString BildLesbarkeit::Pruefen(const QString& strPfad)
{
    const QFileInfo info(strPfad);
    if (!info.exists() || !info.isFile())
        return u"File not found"_s;
    if (info.size() == 0)
        return u"File is empty"_s;
    std::FILE* pDatei = std::fopen(QFile::encodeName(strPfad).constData(), "rb");
    if (!pDatei)
        return u"Cannot open file"_s;
    QString ergebnis;
    if (IstJpeg(pDatei)) {
        ergebnis = PruefeJpeg(pDatei);
        std::fclose(pDatei);
        return ergebnis;
    }
    std::fclose(pDatei);
    return PruefeAndere(strPfad);
}
