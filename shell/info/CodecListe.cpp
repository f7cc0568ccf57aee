/*
 * Builds the rows of the codec sheet: records for the formats that can be written and read, and
 * the cell texts made from them. Encoder and Decoder both start a record in neuerCodec, which
 * fills in what follows from the MIME type, then add the codec name, the library path and, for
 * some encoders, the parameters. The overloads with an argument search the module list they are
 * given; those without one read the running process first. Nothing is cached, so each call builds
 * its list afresh. Titles and row texts agree only by position, so a column changed in one must
 * change in the other.
 */
#include "shell/info/CodecListe.h"

#include "core/image/BildEncoder.h"
#include "core/util/UtilProzess.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLibraryInfo>
#include <QtCore/QMimeDatabase>
#include <QtGui/QImageReader>

using namespace Qt::StringLiterals;

namespace {

// The identifiers the Windows imaging library gave its codecs and formats, by MIME type.
struct KENNUNG
{
    const char16_t* mime;
    const char16_t* clsid;
    const char16_t* formatId;
    const char16_t* beschreibung;
};

// Searched by MIME type for both lists, so an encoder and a decoder of one format show the same
// identifiers. The icon format stands here twice because it goes by two MIME names; both entries
// must keep the same identifiers.
constexpr KENNUNG kKennungen[] = {
    { u"image/bmp", u"{557CF400-1A04-11D3-9A73-0000F81EF32E}", u"{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}",
        u"BMP" },
    { u"image/jpeg", u"{557CF401-1A04-11D3-9A73-0000F81EF32E}", u"{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}",
        u"JPEG" },
    { u"image/gif", u"{557CF402-1A04-11D3-9A73-0000F81EF32E}", u"{B96B3CB0-0728-11D3-9D7B-0000F81EF32E}",
        u"GIF" },
    { u"image/x-emf", u"{557CF403-1A04-11D3-9A73-0000F81EF32E}", u"{B96B3CAC-0728-11D3-9D7B-0000F81EF32E}",
        u"EMF" },
    { u"image/x-wmf", u"{557CF404-1A04-11D3-9A73-0000F81EF32E}", u"{B96B3CAD-0728-11D3-9D7B-0000F81EF32E}",
        u"WMF" },
    { u"image/tiff", u"{557CF405-1A04-11D3-9A73-0000F81EF32E}", u"{B96B3CB1-0728-11D3-9D7B-0000F81EF32E}",
        u"TIFF" },
    { u"image/png", u"{557CF406-1A04-11D3-9A73-0000F81EF32E}", u"{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}",
        u"PNG" },
    { u"image/x-icon", u"{557CF407-1A04-11D3-9A73-0000F81EF32E}", u"{B96B3CB5-0728-11D3-9D7B-0000F81EF32E}",
        u"ICO" },
    { u"image/vnd.microsoft.icon", u"{557CF407-1A04-11D3-9A73-0000F81EF32E}",
        u"{B96B3CB5-0728-11D3-9D7B-0000F81EF32E}", u"ICO" },
};

// Compares the whole MIME text, case included, and returns a pointer into the static table, which
// stays valid for the whole run. Null means the format has no identifiers, and callers must test
// for it.
const KENNUNG* kennung(const QString& mime)
{
    for (const KENNUNG& k : kKennungen)
        if (mime == QStringView(k.mime))
            return &k;
    return nullptr;
}

// The first signatures of each format's files, with all bits significant.
QList<QByteArray> signaturen(const QString& mime)
{
    if (mime == u"image/bmp")
        return { QByteArray("BM") };
    if (mime == u"image/jpeg")
        return { QByteArray("\xFF\xD8", 2) };
    if (mime == u"image/gif")
        return { QByteArray("GIF87a"), QByteArray("GIF89a") };
    if (mime == u"image/png")
        return { QByteArray("\x89PNG\r\n\x1A\n", 8) };
    // The length is given because the bytes include a zero: without it QByteArray would stop there
    // and keep three bytes of the first signature and two of the second.
    if (mime == u"image/tiff")
        return { QByteArray("II\x2A\x00", 4), QByteArray("MM\x00\x2A", 4) };
    if (mime == u"image/x-wmf")
        return { QByteArray("\xD7\xCD\xC6\x9A", 4) };
    // Starts with a zero byte, so without the explicit length the signature would be empty.
    if (mime == u"image/x-icon" || mime == u"image/vnd.microsoft.icon")
        return { QByteArray("\x00\x00\x01\x00", 4) };
    // A format without a signature here also gets no mask, and its row shows a count and size of
    // 0.
    return {};
}

// The path of the first loaded module whose file name starts with one of `namen`.
QString modul(const QStringList& module, std::initializer_list<QStringView> namen)
{
    // The module order decides, not the order of the names. The match is a plain prefix:
    // "libtiff.so" finds "libtiff.so.6.0.0" but not "libtiffxx.so.6", which is why most callers
    // include the ".so".
    for (const QString& pfad : module) {
        const QString datei = QFileInfo(pfad).fileName();
        for (QStringView name : namen)
            if (datei.startsWith(name))
                return pfad;
    }
    return {};
}

// Qt's image-format plug-in `name` ("libqjpeg.so"): loaded, else where Qt keeps it.
QString plugin(const QStringList& module, const QString& name)
{
    // Qt loads image plug-ins on demand, so one that is installed may not be in the module list
    // yet; the plug-in directory is the second place to look. Empty means neither place has it,
    // which Decoder uses to fall back to the Qt Gui library.
    const QString geladen = modul(module, { name });
    if (!geladen.isEmpty())
        return geladen;
    const QString pfad = QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/imageformats/"_s + name;
    return QFileInfo::exists(pfad) ? pfad : QString();
}

// Joins the suffixes of the MIME database into a filter text such as "*.JPG;*.JPEG". An unknown
// MIME type has no suffixes and gives an empty text.
QString endungen(const QString& mime)
{
    const QMimeType typ = QMimeDatabase().mimeTypeForName(mime);
    QStringList teile;
    for (const QString& s : typ.suffixes())
        teile.append(u"*."_s + s.toUpper());
    return teile.join(u';');
}

// Leaves codecName, dllName and parameter to the caller. It must run before the codec name is
// made, since several names are built from formatDescription.
CCodecListe::CODEC neuerCodec(const QString& mime, quint32 flags)
{
    CCodecListe::CODEC c;
    c.mimeType = mime;
    c.flags = flags;
    c.filenameExtension = endungen(mime);
    if (const KENNUNG* k = kennung(mime)) {
        c.clsid = QString::fromUtf16(k->clsid);
        c.formatId = QString::fromUtf16(k->formatId);
        c.formatDescription = QString::fromUtf16(k->beschreibung);
    } else {
        // Without a table entry both identifiers stay empty and the description comes from the
        // preferred suffix, so "image/webp" is described as "WEBP".
        const QMimeType typ = QMimeDatabase().mimeTypeForName(mime);
        c.formatDescription = typ.preferredSuffix().toUpper();
    }
    c.signaturen = signaturen(mime);
    // Each mask is made from its signature, which keeps the two lists equal in number and lengths:
    // the six bytes of "GIF87a" get six bytes of FF.
    for (const QByteArray& s : std::as_const(c.signaturen))
        c.masken.append(QByteArray(s.size(), char(0xFF)));
    return c;
}

QString guiModul(const QStringList& module)
{
    return modul(module, { u"libQt6Gui.so" });
}

// Writes each byte as two hex digits and a space, so "BM" becomes "42 4D ". Several signatures run
// on without a mark between them; the count and size columns tell where one ends. The step through
// uchar keeps bytes from 80 up from being sign-extended to eight digits.
QString hex(const QList<QByteArray>& bytes)
{
    QString text;
    for (const QByteArray& b : bytes)
        for (char c : b)
            text += u"%1 "_s.arg(uint(uchar(c)), 2, 16, QChar(u'0')).toUpper();
    return text;
}

} // namespace

QList<CCodecListe::CODEC> CCodecListe::Encoder(const QStringList& module)
{
    QList<CODEC> liste;
    for (int typ = 0; typ < CBildEncoder::TYP_ANZAHL; ++typ) {
        // Types that cannot be written are skipped, so a position in the result is not a type
        // number.
        if (!CBildEncoder::IsAvailable(typ))
            continue;
        const QString mime = CBildEncoder::MimeType(typ).toString();
        // The flags add up to 0x10007, which the row shows as "10007".
        CODEC c = neuerCodec(mime, FLAG_ENCODER | FLAG_DECODER | FLAG_BITMAP | FLAG_BUILTIN);
        switch (typ) {
        case CBildEncoder::TYP_GIF:
            c.codecName = u"giflib GIF-Encoder"_s;
            c.dllName = modul(module, { u"libgif.so" });
            break;
        case CBildEncoder::TYP_TIFF: {
            c.codecName = u"libtiff TIFF-Encoder"_s;
            c.dllName = modul(module, { u"libtiff.so" });
            PARAMETER kompression { KAT_COMPRESSION, TYP_LONG,
                { CBildEncoder::KOMPRESSION_LZW, CBildEncoder::KOMPRESSION_CCITT3,
                    CBildEncoder::KOMPRESSION_CCITT4, CBildEncoder::KOMPRESSION_RLE,
                    CBildEncoder::KOMPRESSION_NONE } };
            PARAMETER farbtiefe { KAT_COLORDEPTH, TYP_LONG, { 1, 4, 8, 24, 32 } };
            c.parameter = { kompression, farbtiefe };
            break;
        }
        case CBildEncoder::TYP_JPEG:
            c.codecName = u"Qt JPEG-Encoder"_s;
            c.dllName = plugin(module, u"libqjpeg.so"_s);
            // One pair (low, high), which ParameterZeile counts as a single value.
            c.parameter = { PARAMETER { KAT_QUALITY, TYP_LONGRANGE, { 0, 100 } } };
            break;
        // The remaining types have no library of their own here and are credited to Qt Gui; they
        // carry no parameters.
        default:
            c.codecName = u"Qt %1-Encoder"_s.arg(c.formatDescription);
            c.dllName = guiModul(module);
            break;
        }
        liste.append(c);
    }
    return liste;
}

QList<CCodecListe::CODEC> CCodecListe::Decoder(const QStringList& module)
{
    QList<CODEC> liste;
    for (const QByteArray& mimeBytes : QImageReader::supportedMimeTypes()) {
        const QString mime = QString::fromLatin1(mimeBytes);
        if (mime == u"image/tiff")
            continue; // libtiff reads TIFF, not Qt
        quint32 flags = FLAG_DECODER | FLAG_BITMAP | FLAG_BUILTIN;
        // A format that CBildEncoder knows as a type is marked as written too: the flags go from
        // 0x10006 to 0x10007.
        if (CBildEncoder::TypByMimeType(mime) >= 0)
            flags |= FLAG_ENCODER;
        CODEC c = neuerCodec(mime, flags);
        c.codecName = u"Qt %1-Decoder"_s.arg(c.formatDescription);
        const QList<QByteArray> formate = QImageReader::imageFormatsForMimeType(mimeBytes);
        QString dll;
        // One MIME type can have several format names, and the plug-in file is named after just
        // one of them, so each is tried until a file turns up. When none does, the reader is taken
        // to be built into Qt Gui.
        for (const QByteArray& format : formate) {
            dll = plugin(module, u"libq%1.so"_s.arg(QString::fromLatin1(format)));
            if (!dll.isEmpty())
                break;
        }
        c.dllName = dll.isEmpty() ? guiModul(module) : dll;
        liste.append(c);
    }
    // Added after the loop, which left TIFF out, so the format appears once and with libtiff as
    // its library.
    CODEC tiff = neuerCodec(u"image/tiff"_s, FLAG_ENCODER | FLAG_DECODER | FLAG_BITMAP | FLAG_BUILTIN);
    tiff.codecName = u"libtiff TIFF-Decoder"_s;
    tiff.dllName = modul(module, { u"libtiff.so" });
    liste.append(tiff);
    // The only vector format built here by hand: its flags are 0x1000A, with FLAG_VECTOR in place
    // of FLAG_BITMAP. The fixed extension replaces whatever the MIME database gave.
    CODEC wmf = neuerCodec(u"image/x-wmf"_s, FLAG_DECODER | FLAG_VECTOR | FLAG_BUILTIN);
    wmf.filenameExtension = u"*.WMF"_s;
    wmf.codecName = u"libwmf WMF-Decoder"_s;
    // The prefix has no ".so" so that it also matches names with more text before it, such as
    // "libwmflite-0.2.so.7".
    wmf.dllName = modul(module, { u"libwmf" });
    liste.append(wmf);
    return liste;
}

QList<CCodecListe::CODEC> CCodecListe::Encoder()
{
    // ReadModules has to come first, as it fills the list that is passed on.
    CMyPsapi psapi;
    psapi.ReadModules();
    return Encoder(psapi.m_Modules);
}

QList<CCodecListe::CODEC> CCodecListe::Decoder()
{
    CMyPsapi psapi;
    psapi.ReadModules();
    return Decoder(psapi.m_Modules);
}

QStringList CCodecListe::Spaltentitel()
{
    return { u"Mime type"_s, u"Codec name"_s, u"Format description"_s, u"Filename extension"_s, u"DLL name"_s,
        u"Codec identifier"_s, u"Format identifier"_s, u"Flags"_s, u"Version"_s, u"Signature count"_s,
        u"Signature size"_s, u"Signature pattern"_s, u"Signature mask"_s };
}

QStringList CCodecListe::Zeile(const CODEC& c)
{
    // Only the first signature is measured, so signatures of one format must be equally long. GIF
    // gives count 2 and size 6, and its pattern column holds twelve bytes.
    const qsizetype groesse = c.signaturen.isEmpty() ? 0 : c.signaturen.first().size();
    return { c.mimeType, c.codecName, c.formatDescription, c.filenameExtension, c.dllName, c.clsid,
        c.formatId, QString::number(c.flags, 16).toUpper(), QString::number(c.version),
        QString::number(c.signaturen.size()), QString::number(groesse), hex(c.signaturen), hex(c.masken) };
}

QStringList CCodecListe::ParameterSpaltentitel()
{
    return { u"Kategorie"_s, u"Type"_s, u"Parameteranzahl"_s, u"Parameterwerte"_s,
        u"Parameterwerte als Text"_s };
}

QStringList CCodecListe::ParameterZeile(const PARAMETER& p)
{
    QString werte;
    QString namen;
    // A range {0, 100} becomes "[0 bis 100]"; fewer than two values leave the text empty. Types
    // other than these two show only their number of values.
    if (p.typ == TYP_LONGRANGE) {
        if (p.werte.size() >= 2)
            werte = u"[%1 bis %2]"_s.arg(p.werte[0]).arg(p.werte[1]);
    } else if (p.typ == TYP_LONG) {
        for (qint64 w : p.werte) {
            werte += u"%1, "_s.arg(quint32(w));
            const QString name = EncoderValueName(w);
            if (!name.isEmpty())
                namen += name + u", "_s;
        }
    }
    // A range takes two entries per value, so {0, 100} counts as 1, while a list of five longs
    // counts as 5.
    const qsizetype anzahl = p.typ == TYP_LONGRANGE ? p.werte.size() / 2 : p.werte.size();
    return { KategorieName(p.kategorie), TypName(p.typ), QString::number(anzahl), werte, namen };
}

QString CCodecListe::KategorieName(Kategorie kategorie)
{
    static const char16_t* const kNamen[] = { u"Compression", u"ColorDepth", u"ScanMethod", u"Version",
        u"RenderMethod", u"Quality", u"Transformation", u"LuminanceTable", u"ChrominanceTable", u"SaveFlag" };
    // The enumerators index the name table, so KAT_UNBEKANNT must stay last and equal the number
    // of names, here 10.
    if (kategorie < 0 || kategorie >= KAT_UNBEKANNT)
        return u"Unknown category"_s;
    return QString::fromUtf16(kNamen[kategorie]);
}

QString CCodecListe::TypName(int typ)
{
    static const char16_t* const kNamen[]
        = { u"Nothing", u"ValueTypeByte", u"ValueTypeASCII", u"ValueTypeShort", u"ValueTypeLong",
              u"ValueTypeRational", u"ValueTypeLongRange", u"ValueTypeUndefined", u"ValueTypeRationalRange" };
    if (typ < 0 || typ > 8)
        return u"Unknown type"_s;
    return QString::fromUtf16(kNamen[typ]);
}

QString CCodecListe::EncoderValueName(qint64 wert)
{
    static const char16_t* const kNamen[] = { u"EncoderValueColorTypeCMYK", u"EncoderValueColorTypeYCCK",
        u"EncoderValueCompressionLZW", u"EncoderValueCompressionCCITT3", u"EncoderValueCompressionCCITT4",
        u"EncoderValueCompressionRle", u"EncoderValueCompressionNone", u"EncoderValueScanMethodInterlaced",
        u"EncoderValueScanMethodNonInterlaced", u"EncoderValueVersionGif87", u"EncoderValueVersionGif89",
        u"EncoderValueRenderProgressive", u"EncoderValueRenderNonProgressive",
        u"EncoderValueTransformRotate90", u"EncoderValueTransformRotate180",
        u"EncoderValueTransformRotate270", u"EncoderValueTransformFlipHorizontal",
        u"EncoderValueTransformFlipVertical", u"EncoderValueMultiFrame", u"EncoderValueLastFrame",
        u"EncoderValueFlush", u"EncoderValueFrameDimensionTime", u"EncoderValueFrameDimensionResolution",
        u"EncoderValueFrameDimensionPage" };
    // The bound is the last index of the 24 names: 2 gives "EncoderValueCompressionLZW", 24 gives
    // an empty text.
    if (wert < 0 || wert > 23)
        return {};
    return QString::fromUtf16(kNamen[wert]);
}
