#include "core/image/BildLesbarkeit.h"

#include "core/image/UtilBitmap.h"
#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QTransform>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <memory>
#include <vector>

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

using BildLesbarkeit::Ergebnis;
using BildLesbarkeit::Grund;

Ergebnis LesbarkeitFehler(Grund grund, const QString& bibliothek, const QString& text)
{
    Ergebnis e;
    e.grund = grund;
    e.bibliothek = bibliothek;
    e.text = text;
    return e;
}

/// `groesse` fitted into `bereich` keeping its aspect ratio, at least one pixel each way.
QSize LesbarkeitEingepasst(QSize groesse, QSize bereich)
{
    groesse.scale(bereich, Qt::KeepAspectRatio);
    return groesse.expandedTo(QSize(1, 1));
}

/// Orients a picture as its file's EXIF orientation says (what Qt's reader does itself).
QImage LesbarkeitGedreht(QImage bild, QImageIOHandler::Transformations lage)
{
    if (lage == QImageIOHandler::TransformationNone)
        return bild;
    if (lage == QImageIOHandler::TransformationRotate270)
        return bild.transformed(QTransform().rotate(270));
    bild = std::move(bild).mirrored(lage.testFlag(QImageIOHandler::TransformationMirror),
        lage.testFlag(QImageIOHandler::TransformationFlip));
    if (lage.testFlag(QImageIOHandler::TransformationRotate90))
        bild = bild.transformed(QTransform().rotate(90));
    return bild;
}

// Averages decoded JPEG rows down to the display size while they come, so the display costs
// one small picture and a row of sums, never a full-size copy. Lives in the caller's frame:
// the decoder's error jump never skips it.
class JpegVerkleinerer
{
public:
    explicit JpegVerkleinerer(QSize ziel)
        : m_ziel(ziel)
    {
    }
    bool aktiv() const { return m_ziel.isValid(); }

    /// The decode starts: `nBreite` x `nHoehe` pixels of `nKomponenten` samples (CMYK when 4).
    void start(int nBreite, int nHoehe, int nKomponenten)
    {
        m_nBreite = nBreite;
        m_nHoehe = nHoehe;
        m_nKomponenten = nKomponenten;
        const QSize klein = LesbarkeitEingepasst(QSize(nBreite, nHoehe), m_ziel);
        // Averaging only makes smaller; a small picture is enlarged once at the end.
        m_bild = QImage(klein.boundedTo(QSize(nBreite, nHoehe)), QImage::Format_RGB32);
        m_spalte.resize(size_t(nBreite));
        for (int x = 0; x < nBreite; ++x)
            m_spalte[size_t(x)] = int(qint64(x) * m_bild.width() / nBreite);
        m_summe.assign(size_t(m_bild.width()) * 3, 0);
        m_anzahl.assign(size_t(m_bild.width()), 0);
        m_nZielZeile = -1;
    }

    void zeile(int y, const JSAMPLE* p)
    {
        if (m_bild.isNull())
            return;
        const int nZiel = int(qint64(y) * m_bild.height() / m_nHoehe);
        if (nZiel != m_nZielZeile) {
            schreibe();
            m_nZielZeile = nZiel;
        }
        for (int x = 0; x < m_nBreite; ++x, p += m_nKomponenten) {
            int r = p[0];
            int g = p[0];
            int b = p[0];
            if (m_nKomponenten == 3) {
                g = p[1];
                b = p[2];
            } else if (m_nKomponenten == 4) {
                // Adobe's inverted CMYK, as Qt's reader takes it.
                const int k = p[3];
                r = k * p[0] / 255;
                g = k * p[1] / 255;
                b = k * p[2] / 255;
            }
            const size_t i = size_t(m_spalte[size_t(x)]);
            m_summe[3 * i] += quint32(r);
            m_summe[3 * i + 1] += quint32(g);
            m_summe[3 * i + 2] += quint32(b);
            ++m_anzahl[i];
        }
    }

    QImage fertig()
    {
        schreibe();
        if (m_bild.isNull())
            return {};
        const QSize eingepasst = LesbarkeitEingepasst(m_bild.size(), m_ziel);
        return eingepasst == m_bild.size()
            ? m_bild
            : m_bild.scaled(eingepasst, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

private:
    void schreibe()
    {
        if (m_nZielZeile < 0 || m_nZielZeile >= m_bild.height())
            return;
        auto* pZeile = reinterpret_cast<QRgb*>(m_bild.scanLine(m_nZielZeile));
        for (size_t i = 0; i < m_anzahl.size(); ++i) {
            const quint32 n = std::max(m_anzahl[i], 1u);
            pZeile[i]
                = qRgb(int(m_summe[3 * i] / n), int(m_summe[3 * i + 1] / n), int(m_summe[3 * i + 2] / n));
        }
        std::fill(m_summe.begin(), m_summe.end(), 0u);
        std::fill(m_anzahl.begin(), m_anzahl.end(), 0u);
    }

    QSize m_ziel;
    QImage m_bild;
    int m_nBreite = 0;
    int m_nHoehe = 0;
    int m_nKomponenten = 3;
    int m_nZielZeile = -1;
    std::vector<int> m_spalte;
    std::vector<quint32> m_summe;
    std::vector<quint32> m_anzahl;
};

// Only plain data lives in this frame besides the row buffer, which is allocated before the
// jump point and freed by the caller's frame, so the jump skips no destructor that matters.
Ergebnis PruefeJpeg(std::FILE* pDatei, JpegVerkleinerer& verkleinerer)
{
    const QString kLib = u"libjpeg"_s;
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
        return LesbarkeitFehler(Grund::Beschaedigt, kLib, QString::fromLocal8Bit(fehler.text));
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
        return LesbarkeitFehler(Grund::ZuGross, QString(), u"Nicht genug Speicher"_s);
    }
    const bool bAnzeige = verkleinerer.aktiv()
        && (info.output_components == 1 || info.output_components == 3 || info.output_components == 4);
    if (bAnzeige)
        verkleinerer.start(int(info.output_width), int(info.output_height), info.output_components);
    JSAMPROW zeilen[16];
    for (int i = 0; i < nHoehe && i < 16; ++i)
        zeilen[i] = pZeilen + size_t(i) * nZeile;
    while (info.output_scanline < info.output_height) {
        const JDIMENSION nErste = info.output_scanline;
        const JDIMENSION nGelesen = jpeg_read_scanlines(&info, zeilen, JDIMENSION(nHoehe > 16 ? 16 : nHoehe));
        if (nGelesen == 0)
            break;
        if (bAnzeige) {
            for (JDIMENSION i = 0; i < nGelesen; ++i)
                verkleinerer.zeile(int(nErste + i), zeilen[i]);
        }
    }
    if (info.output_scanline < info.output_height) {
        // Suspension cannot happen with a stdio source; treat it as a damaged file.
        jpeg_destroy_decompress(&info);
        std::free(pZeilen);
        return LesbarkeitFehler(Grund::Beschaedigt, kLib, u"Premature end of JPEG file"_s);
    }
    jpeg_finish_decompress(&info);
    const bool bWarnung = fehler.mgr.num_warnings > 0;
    jpeg_destroy_decompress(&info);
    std::free(pZeilen);
    if (bWarnung) {
        return LesbarkeitFehler(Grund::Beschaedigt, kLib,
            fehler.bText ? QString::fromLocal8Bit(fehler.text) : u"Corrupt JPEG data"_s);
    }
    return {};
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
Ergebnis PruefeAndere(const QString& strPfad, QSize anzeige)
{
    QFile datei(strPfad);
    const QByteArray kopf = datei.open(QIODevice::ReadOnly) ? datei.read(8) : QByteArray();
    datei.close();
    if (kopf.startsWith("GIF8")) {
        const QString fehler = PruefeGif(strPfad);
        if (!fehler.isEmpty())
            return LesbarkeitFehler(Grund::Beschaedigt, u"giflib"_s, fehler);
    }
    const std::unique_ptr<GdiBitmap> pBitmap = CUtilBitmap::LoadBitmapFile(strPfad);
    if (pBitmap && !pBitmap->image.isNull()) {
        Ergebnis e;
        if (anzeige.isValid()) {
            const QImage& bild = pBitmap->image;
            e.anzeige = bild.scaled(
                LesbarkeitEingepasst(bild.size(), anzeige), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        return e;
    }
    if (IstTiff(kopf))
        return LesbarkeitFehler(Grund::Beschaedigt, QString(), u"Damaged TIFF data"_s);
    QImageReader reader(strPfad);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    if (reader.canRead() && !reader.read().isNull()) {
        // Qt reads it, the loader's budget refused it.
        return LesbarkeitFehler(Grund::ZuGross, QString(), u"Picture too large"_s);
    }
    // Qt's reader tells a kind it has no reader for from data its reader gave up on.
    Grund grund = Grund::UnbekanntesFormat;
    switch (reader.error()) {
    case QImageReader::InvalidDataError:
        grund = Grund::Beschaedigt;
        break;
    case QImageReader::DeviceError:
        grund = Grund::NichtZuOeffnen;
        break;
    case QImageReader::FileNotFoundError:
        grund = Grund::DateiFehlt;
        break;
    default:
        break;
    }
    const QString text = reader.errorString();
    return text.isEmpty() ? LesbarkeitFehler(grund, QString(), u"Unknown image format"_s)
                          : LesbarkeitFehler(grund, u"Qt"_s, text);
}

} // namespace

BildLesbarkeit::Ergebnis BildLesbarkeit::untersuchen(const QString& strPfad, QSize anzeige)
{
    const QFileInfo info(strPfad);
    if (!info.exists() || !info.isFile())
        return LesbarkeitFehler(Grund::DateiFehlt, QString(), u"File not found"_s);
    if (info.size() == 0)
        return LesbarkeitFehler(Grund::DateiLeer, QString(), u"File is empty"_s);
    std::FILE* pDatei = std::fopen(QFile::encodeName(strPfad).constData(), "rb");
    if (!pDatei)
        return LesbarkeitFehler(Grund::NichtZuOeffnen, QString(), u"Cannot open file"_s);
    if (!IstJpeg(pDatei)) {
        std::fclose(pDatei);
        return PruefeAndere(strPfad, anzeige);
    }
    // The orientation is asked only for the display; the header read is cheap.
    QImageIOHandler::Transformations lage = QImageIOHandler::TransformationNone;
    QSize ziel = anzeige;
    if (anzeige.isValid()) {
        QImageReader reader(strPfad);
        lage = reader.transformation();
        if (lage.testFlag(QImageIOHandler::TransformationRotate90))
            ziel.transpose();
    }
    JpegVerkleinerer verkleinerer(ziel);
    Ergebnis ergebnis = PruefeJpeg(pDatei, verkleinerer);
    std::fclose(pDatei);
    if (ergebnis.isLesbar() && verkleinerer.aktiv())
        ergebnis.anzeige = LesbarkeitGedreht(verkleinerer.fertig(), lage);
    return ergebnis;
}

QString BildLesbarkeit::Pruefen(const QString& strPfad)
{
    return untersuchen(strPfad).text;
}
