/*
 * Holds the property items of one picture and turns them into display texts and into plain numbers
 * for searching. A read fills m_items, and the const methods work on it through Items, so they
 * answer with empty texts or false until a read has happened and again after FreePropertyItems.
 * MakeEintrag builds a row from GetTagName, GetTypName and FormatValue, which picks a formatter by
 * type code and length; that formatter then applies special rules by tag. The getters look items
 * up by tag instead and check type and length before decoding. The GPS pair is static and works on
 * an item the caller passes in, so it needs no prior read.
 */
#include "core/image/BildDaten1.h"

#include "platform/exif/PropertyItems.h"
#include "platform/values/StoredText.h"

#include <QtCore/QStringList>
#include <QtCore/QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

// One row of the tag table. GetTagName decodes name as Latin-1 and label as zero-terminated
// UTF-16, so names must stay within Latin-1 while labels may hold umlauts.
struct BildDatenTagZeile
{
    quint32 tag;
    const char* name; // as shown
    const char16_t* label; // German, or empty
};

// Searched from the first row; no tag occurs twice.
constexpr BildDatenTagZeile kBildDatenTags[] = {
    { 254, "NewSubfileType", u"" },
    { 255, "SubfileType", u"" },
    { 256, "ImageWidth", u"Bildbreite" },
    { 257, "ImageHeight", u"Bildhöhe" },
    { 258, "BitsPerSample", u"" },
    { 259, "Compression", u"Kompression" },
    { 262, "PhotometricInterp", u"" },
    { 263, "ThreshHolding", u"" },
    { 264, "CellWidth", u"Zellenbreite" },
    { 265, "CellHeight", u"Zellenhöhe" },
    { 266, "FillOrder", u"" },
    { 269, "DocumentName", u"Dokumentname" },
    { 273, "StripOffsets", u"" },
    { 277, "SamplesPerPixel", u"" },
    { 278, "RowsPerStrip", u"" },
    { 279, "StripBytesCount", u"" },
    { 284, "PlanarConfig", u"Bildanordnung" },
    { 317, "Predictor", u"" },
    { 292, "T4Option", u"" },
    { 293, "T6Option", u"" },
    { 33434, "ExifExposureTime", u"Belichtungszeit" },
    { 33437, "ExifFNumber", u"Blende" },
    { 34850, "ExifExposureProg", u"Programm" },
    { 34852, "ExifSpectralSense", u"" },
    { 34855, "ExifISOSpeed", u"ISO" },
    { 34856, "ExifOECF", u"" },
    { 36864, "ExifVer", u"" },
    { 36867, "ExifDTOrig", u"Datum (Originaldatei)" },
    { 36868, "ExifDTDigitized", u"Bilddatum (Digitalisierungsdatum)" },
    { 37121, "ExifCompConfig", u"" },
    { 37122, "ExifCompBPP", u"" },
    { 37377, "ExifShutterSpeed", u"Belichtungszeit" },
    { 37378, "ExifAperture", u"Blende" },
    { 37379, "ExifBrightness", u"" },
    { 37380, "ExifExposureBias", u"Belichtungskorrektur" },
    { 37381, "ExifMaxAperture", u"kleinste Blendenöffnung" },
    { 37382, "ExifSubjectDist", u"" },
    { 37383, "ExifMeteringMode", u"Messmethode" },
    { 37384, "ExifLightSource", u"Lichtquelle" },
    { 37385, "ExifFlash", u"Blitzlicht" },
    { 37386, "ExifFocalLength", u"Brennweite (digital)" },
    { 37500, "ExifMakerNote", u"" },
    { 37510, "ExifUserComment", u"Bildkommentar" },
    { 37520, "ExifDTSubsec", u"" },
    { 37521, "ExifDTOrigSS", u"" },
    { 37522, "ExifDTDigSS", u"" },
    { 40960, "ExifFPXVer", u"" },
    { 40961, "ExifColorSpace", u"" },
    { 40962, "ExifPixXDim", u"" },
    { 40963, "ExifPixYDim", u"" },
    { 40964, "ExifRelatedWav", u"" },
    { 40965, "ExifInterop", u"" },
    { 41483, "ExifFlashEnergy", u"" },
    { 41484, "ExifSpatialFR", u"" },
    { 41486, "ExifFocalXRes", u"CCD" },
    { 41487, "ExifFocalYRes", u"CCD" },
    { 41488, "ExifFocalResUnit", u"" },
    { 41492, "ExifSubjectLoc", u"" },
    { 41493, "ExifExposureIndex", u"" },
    { 41495, "ExifSensingMethod", u"" },
    { 41728, "ExifFileSource", u"" },
    { 41729, "ExifSceneType", u"" },
    { 41730, "ExifCfaPattern", u"" },
    { 270, "ImageDescription", u"Beschreibung" },
    { 271, "EquipMake", u"Hersteller" },
    { 272, "EquipModel", u"Modell" },
    { 274, "Orientation", u"" },
    { 282, "XResolution", u"" },
    { 283, "YResolution", u"" },
    { 296, "ResolutionUnit", u"" },
    { 305, "SoftwareUsed", u"" },
    { 306, "DateTime", u"Herstellungsdatum" },
    { 531, "YCbCrPositioning", u"" },
    { 20514, "ThumbnailBitsPerSample", u"" },
    { 20515, "ThumbnailCompression", u"" },
    { 20525, "ThumbnailResolutionX", u"" },
    { 20526, "ThumbnailResolutionY", u"" },
    { 20528, "ThumbnailResolutionUnit", u"" },
    { 20507, "ThumbnailData", u"" },
    { 20498, "ThumbnailFormat", u"" },
    { 20624, "LuminanceTable", u"" },
    { 20625, "ChrominanceTable", u"" },
    { 513, "JPEGInterFormat", u"" },
    { 514, "JPEGInterLength", u"" },
    { 33432, "Copyright", u"Urheberrecht" },
    { 20481, "ResolutionXUnit", u"" },
    { 20482, "ResolutionYUnit", u"" },
    { 20483, "ResolutionXLengthUnit", u"" },
    { 20484, "ResolutionYLengthUnit", u"" },
    { 20485, "PrintFlags", u"" },
    { 20486, "PrintFlagsVersion", u"" },
    { 20488, "PrintFlagsBleedWidth", u"" },
    { 20489, "PrintFlagsBleedWidthScale", u"" },
    { 20490, "HalftoneLPI", u"" },
    { 20491, "HalftoneLPIUnit", u"" },
    { 20492, "HalftoneDegree", u"" },
    { 20493, "HalftoneShape", u"" },
    { 20495, "HalftoneScreen", u"" },
    { 20496, "JPEGQuality", u"" },
    { 20497, "GridSize", u"" },
    { 20506, "ColorTransferFunction", u"" },
    { 20499, "ThumbnailWidth", u"" },
    { 20500, "ThumbnailHeight", u"" },
    { 20501, "ThumbnailColorDepth", u"" },
    { 20502, "ThumbnailPlanes", u"" },
    { 20503, "ThumbnailRawBytes", u"" },
    { 20504, "ThumbnailSize", u"" },
    { 20505, "ThumbnailCompressedSize", u"" },
    { 34675, "ICCProfile", u"" },
    { 315, "Artist", u"Künstler" },
    { 800, "ImageTitle", u"Bildtitel" },
    { 0, "GpsVer", u"GPS-Version" },
    { 1, "GpsLatitudeRef", u"GPS-Breitengrad-Richtung" },
    { 2, "GpsLatitude", u"GPS-Breitengrad" },
    { 3, "GpsLongitudeRef", u"GPS-Längengrad-Richtung" },
    { 4, "GpsLongitude", u"GPS-Längengrad" },
    { 41985, "CustomRendered", u"" },
    { 41986, "ExposureMode", u"Mode" },
    { 41987, "WhiteBalance", u"Weißabgleich" },
    { 41988, "DigitalZoomRatio", u"Digitalzoom" },
    { 41989, "FocalLength35mm", u"Brennweite (bezogen auf KB)" },
    { 41990, "SceneCaptureTyp", u"Aufnahmescene" },
    { 41991, "GainControl", u"Verstärkung" },
    { 41992, "Contrast", u"Kontrast" },
    { 41993, "Saturation", u"Farbsättigung" },
    { 41994, "Sharpness", u"Schärfe" },
    { 41995, "DeviceSettingDescription", u"" },
    { 41996, "SubjectDistanceRange", u"Abstand" },
};

struct BildDatenWertName
{
    int wert;
    const char16_t* name;
};

// Groups the value names of one tag. An initializer_list does not own its rows; they stay alive
// here because the table is initialised at namespace scope. Filling such a struct later from a
// temporary list would leave it dangling.
struct BildDatenAufzaehlung
{
    quint32 tag;
    std::initializer_list<BildDatenWertName> namen;
};

// The names of enumerated Short values, appended to the value text.
const BildDatenAufzaehlung kBildDatenAufzaehlungen[] = {
    { 34850,
        { { 1, u"Manuell" }, { 2, u"Automatik" }, { 3, u"Blendenprog." }, { 4, u"Zeitprog." },
            { 5, u"Kreativ" }, { 6, u"Aktion" }, { 7, u"Porträt" }, { 8, u"Landschaft" } } },
    { 37384,
        { { 1, u"Tageslicht" }, { 2, u"Leuchtstofflampe" }, { 3, u"Glühlampe" }, { 17, u"Standardlicht A" },
            { 18, u"Standardlicht B" }, { 19, u"Standardlicht C" }, { 20, u"D55" }, { 21, u"D65" },
            { 22, u"D75" } } },
    { 37383,
        { { 1, u"Durchschnitt" }, { 2, u"Mittenbetont" }, { 3, u"Spot" }, { 4, u"Multispot" },
            { 5, u"Muster" }, { 6, u"Teilweise" } } },
    { 41985, { { 0, u"Normal" }, { 1, u"Custom" } } },
    { 41986,
        { { 0, u"Automatik" }, { 1, u"Manuell" },
            { 2, u"Serienaufnahme mit unterschiedlicher Belichtung" } } },
    { 41987, { { 0, u"Automatik" }, { 1, u"Manuell" } } },
    { 41990, { { 0, u"Standard" }, { 1, u"Landschaft" }, { 2, u"Portrait" }, { 3, u"Nachtaufnahme" } } },
    { 41991,
        { { 0, u"keine" }, { 1, u"niedrige Verstärkung" }, { 2, u"hohe Verstärkung" },
            { 3, u"niedrige Abschwächung" }, { 4, u"hohe Abschwächung" } } },
    { 41992, { { 0, u"normal" }, { 1, u"weich" }, { 2, u"hart" } } },
    { 41993, { { 0, u"normal" }, { 1, u"niedrig" }, { 2, u"hoch" } } },
    { 41994, { { 0, u"normal" }, { 1, u"weich" }, { 2, u"hart" } } },
    { 41996, { { 1, u"Makroaufnahme" }, { 2, u"Nahaufnahme" }, { 3, u"Fernaufnahme" } } },
};

// Tags whose Short value is a resolution unit. The list steers two places: FormatShort adds the
// unit's name for these tags, and GetEinheit answers an empty text for a tag outside it.
constexpr quint32 kBildDatenEinheitTags[] = { 296, 20481, 20482, 20528, 41488 };

bool istBildDatenEinheitTag(quint32 tag)
{
    return std::find(std::begin(kBildDatenEinheitTags), std::end(kBildDatenEinheitTags), tag)
        != std::end(kBildDatenEinheitTags);
}

// Reads the little-endian 32-bit number at position element, counted in numbers and not in bytes.
// There is no bounds check, so the caller must have made sure that the value holds at least 4 *
// (element + 1) bytes. In a list of rationals, numerator i is element 2 * i and its denominator
// element 2 * i + 1.
quint32 bildDatenU32(const PropertyItem& item, int element)
{
    return qFromLittleEndian<quint32>(item.value.constData() + 4 * element);
}

// The 16-bit counterpart of bildDatenU32, with the same duty for the caller: at least 2 * (element
// + 1) bytes.
quint16 bildDatenU16(const PropertyItem& item, int element)
{
    return qFromLittleEndian<quint16>(item.value.constData() + 2 * element);
}

// The shared rule of the APEX formatters: an integral value inside the table reads as its
// row (table[0] stands for `first`), another integral one as a number, a fraction, or a
// value an int cannot hold, as "%.2f".
QString formatApex(double x, int first, std::initializer_list<const char*> table, const char* muster)
{
    const double abgeschnitten = std::trunc(x);
    const double decke = std::ceil(x);
    // The range test must come before the cast below, since converting NaN, an infinity or a value
    // outside int to int is undefined behaviour. For 2.5 the two roundings give 2 and 3, so it
    // prints as "2.50".
    if (!std::isfinite(x) || decke != abgeschnitten || abgeschnitten < double(std::numeric_limits<int>::min())
        || abgeschnitten > double(std::numeric_limits<int>::max()))
        return QString::asprintf("%.2f", x);
    const int i = int(abgeschnitten);
    // With first = -5 and 18 rows the table covers -5 to 12; 13 falls outside and prints as the
    // plain number.
    if (i < first || i >= first + int(table.size()))
        return QString::asprintf("%d", i);
    // The row text is the argument of muster, so muster needs exactly one %s.
    return QString::asprintf(muster, table.begin()[i - first]);
}

// Parses an unsigned decimal number with an optional fraction after "." into a quotient:
// with `mitBruch` up to four decimals are kept (over 10^n), further ones and, without it,
// the whole fraction are cut off. Refuses signs, a second point, any other character and
// numbers far beyond a degree (so nothing overflows).
bool parseGpsTeil(const QString& token, quint64& zaehler, quint64& nenner, bool mitBruch)
{
    zaehler = 0;
    nenner = 1;
    bool punkt = false;
    bool ziffer = false;
    int nachkomma = 0;
    for (const QChar c : token) {
        if (c == u'.') {
            if (punkt)
                return false;
            punkt = true;
            continue;
        }
        // The test runs before any digit is skipped, so "48.x" is refused even where the fraction
        // is going to be dropped.
        if (c < u'0' || c > u'9')
            return false;
        ziffer = true;
        // Without mitBruch "48.9" ends as 48 over 1. With it "23.45678" ends as 234567 over 10000:
        // the decimals are cut, not rounded.
        if (punkt && (!mitBruch || nachkomma == 4))
            continue; // a fraction of degrees or minutes, or a fifth decimal: cut off
        // Checked before the multiplication, so the numerator stays near 10^12 at most, far inside
        // 64 bits. The caller's range checks later bring it down to what 32 bits hold.
        if (zaehler > 100000000000ull)
            return false; // far beyond any degree, minute or second
        zaehler = zaehler * 10 + quint64(c.unicode() - u'0');
        // Each kept decimal shifts numerator and denominator together: "23.50" gives 2350 over
        // 100, which also preserves the number of decimals typed.
        if (punkt) {
            ++nachkomma;
            nenner *= 10;
        }
    }
    // At least one digit is required, so an empty token or a lone "." fails, while "5." and ".5"
    // pass.
    return ziffer;
}

} // namespace

void CBildDaten1::ReadPropertyItems(const PropertyItemList& items)
{
    m_items = items;
}

void CBildDaten1::ReadPropertyItems(const QString& path)
{
    m_items = PropertyItems::read(path);
}

// Afterwards Items gives the shared empty list, and pointers or references taken from the held
// list before are no longer valid.
void CBildDaten1::FreePropertyItems()
{
    m_items.reset();
}

const PropertyItemList& CBildDaten1::Items() const
{
    // Items returns a reference, so the empty case needs an object that outlives the call. It is
    // const and shared by all instances.
    static const PropertyItemList keine;
    return m_items ? *m_items : keine;
}

// The single place where an index is checked; the formatters test the result for null instead of
// checking the range themselves. The pointer leads into the held list and lasts only until the
// next read or FreePropertyItems.
const PropertyItem* CBildDaten1::Item(int index) const
{
    const PropertyItemList& items = Items();
    return index >= 0 && index < items.size() ? &items[index] : nullptr;
}

PROPERTY_EINTRAG CBildDaten1::MakeEintrag(int index) const
{
    PROPERTY_EINTRAG eintrag;
    const PropertyItem* item = Item(index);
    if (!item)
        return eintrag;
    GetTagName(item->id, eintrag.name, eintrag.label);
    eintrag.typName = GetTypName(item->type);
    eintrag.laenge = int(item->value.size());
    eintrag.wert = FormatValue(index);
    eintrag.tag = item->id;
    return eintrag;
}

// Gives the first item that matches in all three respects, so an item with the right tag but a
// wrong type or too few bytes does not hide a usable one behind it. Callers pass as minLength the
// bytes they decode next, which is what makes their unchecked reads valid.
const PropertyItem* CBildDaten1::FindItem(quint32 tag, quint16 type, int minLength) const
{
    for (const PropertyItem& item : Items()) {
        if (item.id == tag && item.type == type && item.value.size() >= minLength)
            return &item;
    }
    return nullptr;
}

// Has its own loop instead of using FindItem because the decision also depends on the decoded
// numbers: with 0/100 followed by 1/60 under the same tag, the second item supplies the result. On
// false, pWert is left unwritten.
bool CBildDaten1::GetRationalQuotient(quint32 tag, double* pWert) const
{
    for (const PropertyItem& item : Items()) {
        // A rational is two 32-bit numbers, hence 8 bytes; further rationals in the same item are
        // ignored.
        if (item.id != tag || item.type != PropertyItem::TypeRational || item.value.size() < 8)
            continue;
        const quint32 zaehler = bildDatenU32(item, 0);
        const quint32 nenner = bildDatenU32(item, 1);
        if (zaehler == 0 || nenner == 0)
            continue;
        *pWert = double(zaehler) / double(nenner);
        return true;
    }
    return false;
}

bool CBildDaten1::GetFirstShort(quint32 tag, int* pWert) const
{
    const PropertyItem* item = FindItem(tag, PropertyItem::TypeShort, 2);
    if (!item)
        return false;
    *pWert = bildDatenU16(*item, 0);
    return true;
}

bool CBildDaten1::GetBelichtungszeit(double* pWert) const
{
    return GetRationalQuotient(33434, pWert);
}

bool CBildDaten1::GetISO(double* pWert) const
{
    // Decoded into a local int first, because GetFirstShort delivers an int and the caller's
    // double must stay unwritten when nothing qualifies.
    int wert = 0;
    if (!GetFirstShort(34855, &wert))
        return false;
    *pWert = wert;
    return true;
}

bool CBildDaten1::GetBlende(double* pWert) const
{
    return GetRationalQuotient(33437, pWert);
}

bool CBildDaten1::GetBrennweite(double* pWert) const
{
    return GetRationalQuotient(37386, pWert);
}

bool CBildDaten1::GetBrennweiteKB(double* pWert) const
{
    int wert = 0;
    if (!GetFirstShort(41989, &wert))
        return false;
    *pWert = wert;
    return true;
}

bool CBildDaten1::GetBlitzlicht(int* pWert) const
{
    // The whole Short carries more flags than the firing bit, so only bit 0 is handed out: 25
    // gives 1, 24 gives 0.
    int wert = 0;
    if (!GetFirstShort(37385, &wert))
        return false;
    *pWert = wert & 1;
    return true;
}

bool CBildDaten1::GetModell(QString* pWert) const
{
    // FindItem points into the array behind Items, so subtracting the array's start gives the
    // index FormatAscii expects. This holds only as long as both use the same held list.
    const PropertyItem* item = FindItem(272, PropertyItem::TypeAscii, 1);
    if (!item)
        return false;
    *pWert = FormatAscii(int(item - Items().constData()));
    return true;
}

bool CBildDaten1::GetHersteller(QString* pWert) const
{
    // The index is recovered from the pointer as in GetModell.
    const PropertyItem* item = FindItem(271, PropertyItem::TypeAscii, 1);
    if (!item)
        return false;
    *pWert = FormatAscii(int(item - Items().constData()));
    return true;
}

void CBildDaten1::GetTagName(quint32 tag, QString& name, QString& label)
{
    // Cleared up front because callers may reuse their strings; otherwise an unknown tag would
    // keep the label of the row before.
    label.clear();
    for (const BildDatenTagZeile& zeile : kBildDatenTags) {
        if (zeile.tag == tag) {
            label = QString::fromUtf16(zeile.label);
            name = QString::fromLatin1(zeile.name);
            return;
        }
    }
    // Tag 700, for instance, is not in the table and becomes "0x2bc".
    name = QString::asprintf("0x%x", tag);
}

QString CBildDaten1::GetTypName(quint16 type)
{
    // The position in the array is the type code, so the "Nothing" entries at 6 and 8 are needed
    // to keep the later names in place.
    static constexpr const char* kNamen[] = { "Nothing", "Byte", "ASCII", "Short", "Long", "Rational",
        "Nothing", "Undefined", "Nothing", "SLONG", "SRational" };
    if (type < std::size(kNamen))
        return QString::fromLatin1(kNamen[type]);
    // The array ends at code 10, so 12 has to be tested separately; 11 falls through and reads
    // "Typ =11".
    if (type == TYPE_DOUBLE)
        return QStringLiteral("TIFF-Double");
    return QString::asprintf("Typ =%d", int(type));
}

// Each case checks that the value holds at least one element of its type. A value that is too
// short leaves the switch and is shown as raw bytes at the end, so damaged items remain visible in
// the list.
QString CBildDaten1::FormatValue(int index) const
{
    const PropertyItem* item = Item(index);
    if (!item)
        return {};
    const qsizetype laenge = item->value.size();
    switch (item->type) {
    case PropertyItem::TypeRational:
        if (laenge >= 8)
            return FormatRational(index);
        break;
    case PropertyItem::TypeSRational:
        if (laenge >= 8)
            return FormatSRational(index);
        break;
    case PropertyItem::TypeLong:
        if (laenge >= 4)
            return QString::number(bildDatenU32(*item, 0));
        break;
    case PropertyItem::TypeSLong:
        // The same four bytes read differently by type: FF FF FF FF is 4294967295 as Long and -1
        // as SLONG.
        if (laenge >= 4)
            return QString::number(qint32(bildDatenU32(*item, 0)));
        break;
    case PropertyItem::TypeShort:
        if (laenge >= 2)
            return FormatShort(index);
        break;
    case PropertyItem::TypeByte:
        if (laenge >= 1)
            return FormatByte(index);
        break;
    case PropertyItem::TypeAscii:
        if (laenge >= 1)
            return FormatAscii(index);
        break;
    case PropertyItem::TypeUndefined:
        if (laenge >= 1)
            return FormatUndefined(index);
        break;
    case TYPE_DOUBLE:
        // Only whole doubles are accepted: 12 bytes go to the raw byte display, while an empty
        // value passes and gives an empty text.
        if (laenge % 8 == 0)
            return FormatDouble(index);
        break;
    default:
        break;
    }
    return laenge >= 1 ? FormatUndefined(index) : QString();
}

// Looks for the unit under the item's own unit tag first and then under fallbackTag, where 0 means
// there is none. "Typfehler" is not empty, so a unit item of the wrong type suppresses the
// fallback. A value of 300 with unit 2 reads "300 Pixel pro Zoll".
QString CBildDaten1::FormatResolution(double x, quint32 unitTag, quint32 fallbackTag) const
{
    QString einheit = GetEinheit(unitTag);
    if (einheit.isEmpty() && fallbackTag != 0)
        einheit = GetEinheit(fallbackTag);
    return QString::asprintf("%.0f Pixel pro ", x) + einheit;
}

QString CBildDaten1::FormatRational(int index) const
{
    const PropertyItem* item = Item(index);
    if (!item || item->value.size() < 8)
        return {};
    const quint32 zaehler = bildDatenU32(*item, 0);
    const quint32 nenner = bildDatenU32(*item, 1);
    // There is no quotient to show, so the text stays empty; this also guards the divisions below.
    if (nenner == 0)
        return {};
    const double x = double(zaehler) / double(nenner);
    switch (item->id) {
    case 33434:
        // Times below one second are shown as a fraction by integer division: 10/600 gives 600 /
        // 10 = 60 and "1 / 60 sec.", while 2/5 gives "1 / 2 sec.". From one second up the decimal
        // form is used, and a zero numerator must go there too, since it would be the divisor
        // here.
        if (zaehler > 0 && zaehler < nenner)
            return QStringLiteral("1 / %1 sec.").arg(nenner / zaehler);
        return QString::asprintf("%.1f sec.", x);
    case 33437:
        return QString::asprintf("1 : %.1f", x);
    // These two tags hold APEX values, not f-numbers, so they go through the table, unlike 33437
    // above.
    case 37378:
    case 37381:
        return FormatBlende(x);
    case 37386:
        return QString::asprintf("%.1f mm", x);
    case 282:
        return FormatResolution(x, 20481, 296);
    case 283:
        return FormatResolution(x, 20482, 296);
    case 20525:
    case 20526:
        return FormatResolution(x, 20528, 0);
    case 41486:
    case 41487:
        return FormatResolution(x, 41488, 0);
    case PropertyItems::Tag::GpsLatitude:
    case PropertyItems::Tag::GpsLongitude: {
        // An item too short for three rationals lists its bytes.
        QString text;
        // The length check at the top covers only one rational, but a coordinate needs three, so
        // FormatGpsKoordinate may still refuse.
        return FormatGpsKoordinate(*item, text) ? text : FormatHex(index);
    }
    default:
        return QString::asprintf("%.4f", x);
    }
}

QString CBildDaten1::FormatSRational(int index) const
{
    const PropertyItem* item = Item(index);
    if (!item || item->value.size() < 8)
        return {};
    // Both halves are reinterpreted as signed before dividing, so -1/3 gives "-0.3333" under the
    // default rule. Dividing as doubles also avoids integer overflow.
    const qint32 zaehler = qint32(bildDatenU32(*item, 0));
    const qint32 nenner = qint32(bildDatenU32(*item, 1));
    if (nenner == 0)
        return {};
    const double x = double(zaehler) / double(nenner);
    switch (item->id) {
    case 37377:
        return FormatVerschlusszeit(x);
    case 37379:
        return FormatHelligkeit(x);
    case 37380:
        return QString::asprintf("%.2f", x);
    default:
        return QString::asprintf("%.4f", x);
    }
}

QString CBildDaten1::GetEinheit(quint32 tag) const
{
    if (!istBildDatenEinheitTag(tag))
        return {};
    for (const PropertyItem& item : Items()) {
        if (item.id != tag)
            continue;
        // Unlike FindItem, the first item with the tag decides even when its type is wrong; the
        // error is reported instead of searching on.
        if (item.type != PropertyItem::TypeShort || item.value.size() < 2)
            return QStringLiteral("Typfehler");
        return bildDatenU16(item, 0) == 2 ? QStringLiteral("Zoll") : QStringLiteral("Zentimeter");
    }
    return {};
}

QString CBildDaten1::FormatShort(int index) const
{
    const PropertyItem* item = Item(index);
    if (!item || item->value.size() < 2)
        return {};
    // Limits the list to 50 numbers so that a long array does not flood the row; an odd last byte
    // is ignored.
    const int n = std::min(int(item->value.size() / 2), 50);
    const int erster = bildDatenU16(*item, 0);
    if (item->id == 41989)
        return QStringLiteral("%1 mm").arg(erster);
    QString text;
    // Each number is followed by two blanks, and the suffixes below start with two more, so a unit
    // value reads "2", four blanks, "(Zoll)".
    for (int i = 0; i < n; ++i)
        text += QString::number(bildDatenU16(*item, i)) + QStringLiteral("  ");
    if (istBildDatenEinheitTag(item->id))
        return text + QStringLiteral("  (") + GetEinheit(item->id) + u')';
    if (item->id == 37385)
        return text + ((erster & 1) ? QStringLiteral("  (mit Blitz)") : QStringLiteral("  (ohne Blitz)"));
    // Only the first number is translated. A value without a name falls through to the plain
    // number text.
    for (const BildDatenAufzaehlung& aufzaehlung : kBildDatenAufzaehlungen) {
        if (aufzaehlung.tag != item->id)
            continue;
        for (const BildDatenWertName& wertName : aufzaehlung.namen) {
            if (wertName.wert == erster)
                return text + QStringLiteral("  (") + QString::fromUtf16(wertName.name) + u')';
        }
        // Each tag has a single entry in the table, so searching further would find nothing.
        break;
    }
    return text;
}

QString CBildDaten1::FormatAscii(int index) const
{
    const PropertyItem* item = Item(index);
    if (!item)
        return {};
    const QByteArray& wert = item->value;
    // Text ends at the first zero byte, which keeps terminators and padding out of the result;
    // without one the whole value is used.
    const qsizetype ende = wert.indexOf('\0');
    QString text = StoredText::decodeMetadata(wert.constData(), ende < 0 ? wert.size() : ende);
    if (item->id == PropertyItems::Tag::GpsLatitudeRef || item->id == PropertyItems::Tag::GpsLongitudeRef) {
        static constexpr std::pair<char16_t, const char16_t*> kRichtungen[]
            = { { u'N', u" (Nord)" }, { u'S', u" (Süd)" }, { u'E', u" (Ost)" }, { u'W', u" (West)" } };
        // Only a single letter gets its direction spelled out. The comparison ignores case but the
        // stored letter is kept, so "n" becomes "n (Nord)".
        if (text.size() == 1) {
            for (const auto& [buchstabe, name] : kRichtungen) {
                if (text[0].toUpper() == QChar(buchstabe))
                    return text + QString::fromUtf16(name);
            }
        }
    }
    return text;
}

QString CBildDaten1::FormatHex(int index) const
{
    const PropertyItem* item = Item(index);
    if (!item)
        return {};
    const QByteArray bytes = item->value.left(16);
    // Dots replace control bytes in a copy only, because the hex part has to show the original
    // bytes: 41 00 reads 0x4100 followed by "A.".
    QByteArray zeichen = bytes;
    for (char& c : zeichen) {
        // Where char is signed, bytes from 128 up would compare as negative and turn into dots;
        // the cast keeps them as Windows-1252 characters.
        if (static_cast<unsigned char>(c) < 32)
            c = '.';
    }
    return QStringLiteral("0x") + QString::fromLatin1(bytes.toHex()) + QStringLiteral("   \"")
        + StoredText::fromWindows1252(zeichen.constData(), zeichen.size()) + u'"';
}

QString CBildDaten1::FormatByte(int index) const
{
    return FormatHex(index);
}

QString CBildDaten1::FormatUndefined(int index) const
{
    const PropertyItem* item = Item(index);
    if (!item)
        return {};
    // These two version tags store four characters rather than a number: 30 32 32 30 reads "0220".
    // Any other length is shown as bytes.
    if ((item->id == 36864 || item->id == 40960) && item->value.size() == 4)
        return StoredText::fromWindows1252(item->value.constData(), 4);
    return FormatHex(index);
}

QString CBildDaten1::FormatDouble(int index) const
{
    const PropertyItem* item = Item(index);
    if (!item)
        return {};
    // At most 25 doubles are listed, again to bound the length of the text.
    const int n = std::min(int(item->value.size() / 8), 25);
    QString text;
    for (int i = 0; i < n; ++i) {
        const quint64 bits = qFromLittleEndian<quint64>(item->value.constData() + 8 * i);
        double wert = 0;
        // The bytes are put into host order as an integer first, then copied bit for bit; a cast
        // would convert the number instead of reinterpreting it.
        std::memcpy(&wert, &bits, sizeof wert);
        text += QString::asprintf("%f  ", wert);
    }
    return text;
}

// Row n stands for the f-number 2^(n/2), rounded as on a lens: 5 reads "1 : 5.6", and 11, past the
// last row, reads "11".
QString CBildDaten1::FormatBlende(double apex)
{
    return formatApex(apex, 0,
        { "1.0", "1.4", "2.0", "2.8", "4.0", "5.6", "8.0", "11.0", "16.0", "22.0", "32.0" }, "1 : %s");
}

// The table starts at -5 for 30 seconds, and each step halves the time: 0 is row 5, "1 sec.", and
// 7 is row 12, "1/120 sec.".
QString CBildDaten1::FormatVerschlusszeit(double apex)
{
    return formatApex(apex, -5,
        { "30", "15", "8", "4", "2", "1", "1/2", "1/4", "1/8", "1/15", "1/30", "1/60", "1/120", "1/250",
            "1/500", "1/1000", "1/2000", "1/4000" },
        "%s sec.");
}

QString CBildDaten1::FormatHelligkeit(double apex)
{
    return formatApex(apex, -2, { "1/4", "1/2", "1", "1/2", "1/4", "1/8", "1/15", "1/30" }, "%s");
}

bool CBildDaten1::FormatGpsKoordinate(const PropertyItem& item, QString& text)
{
    if (item.id != PropertyItems::Tag::GpsLatitude && item.id != PropertyItems::Tag::GpsLongitude)
        return false;
    // Three rationals of 8 bytes each; the loop below reads up to element 5 without checking
    // again.
    if (item.value.size() < 24)
        return false;
    double teile[3] = { 0, 0, 0 };
    bool sekundenDa = false;
    for (int i = 0; i < 3; ++i) {
        const quint32 nenner = bildDatenU32(item, 2 * i + 1);
        // A part with denominator 0 keeps its preset 0. For the seconds the flag also stays false,
        // so they are left out rather than shown as 0; the text then ends in a blank, which
        // ParseGpsKoordinate skips.
        if (nenner != 0) {
            teile[i] = double(bildDatenU32(item, 2 * i)) / double(nenner);
            sekundenDa = i == 2;
        }
    }
    QString sekunden;
    if (sekundenDa) {
        // Whole seconds print without decimals: 30/1 gives "30", 2350/100 gives "23.50".
        sekunden = teile[2] == std::ceil(teile[2]) ? QString::number(qint64(teile[2]))
                                                   : QString::asprintf("%.2f", teile[2]);
    }
    text = QStringLiteral("%1 %2 %3").arg(qint64(teile[0])).arg(qint64(teile[1])).arg(sekunden);
    return true;
}

bool CBildDaten1::ParseGpsKoordinate(PropertyItem& item, const QString& text)
{
    QStringList teile;
    // Repeated blanks produce empty tokens, which are dropped so that they do not count as a part.
    for (const QString& token : text.split(u' ')) {
        const QString getrimmt = token.trimmed();
        if (!getrimmt.isEmpty())
            teile.append(getrimmt);
        if (teile.size() == 3)
            break;
    }
    // Numerator and denominator pairs for degrees, minutes and seconds. The preset 0/1 stands for
    // parts not typed, so "48" alone means 48 0 0, and blank text gives zero for all three.
    std::array<quint64, 6> werte { 0, 1, 0, 1, 0, 1 };
    for (int i = 0; i < int(teile.size()); ++i) {
        // A decimal comma reads as a point; only the seconds keep their decimals.
        const QString teil = QString(teile[i]).replace(u',', u'.');
        if (!parseGpsTeil(teil, werte[size_t(2 * i)], werte[size_t(2 * i + 1)], i == 2))
            return false;
    }
    // Any tag other than the longitude is held to the latitude limit of 90.
    const quint64 grenze = item.id == PropertyItems::Tag::GpsLongitude ? 180 : 90;
    // The seconds are compared without dividing: 59.99 is 5999 over 100, and 5999 < 6000 passes.
    // These limits also ensure that the numbers fit the 32-bit fields written below, the largest
    // numerator being 599999.
    if (werte[0] > grenze || werte[2] >= 60 || werte[4] >= 60 * werte[5])
        return false;
    // The item is changed only from here on, after the last check that can fail; this keeps the
    // promise that a refused text leaves it untouched.
    item.type = PropertyItem::TypeRational;
    item.value = QByteArray(24, '\0');
    // The six numbers are written in the order and byte order bildDatenU32 reads, so
    // FormatGpsKoordinate shows the result again: "48 8 23,50" is stored as 48/1, 8/1, 2350/100
    // and reads back as "48 8 23.50".
    for (size_t i = 0; i < werte.size(); ++i)
        qToLittleEndian(quint32(werte[i]), item.value.data() + 4 * i);
    return true;
}
