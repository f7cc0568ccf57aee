/*
 * Loads and stores the caption settings, picks the text for a picture and draws it as a box onto a
 * copy of that picture. Once m_param is filled, TextInBildKopieren chooses the text by
 * nTextStelle, lets BerechneKasten size and place the box, and has CTextKasten render it at
 * exactly that size. Drawing also replaces m_strText, so even an object whose settings stay fixed
 * changes with each picture.
 */
#include "core/image/BatchText.h"

#include "core/ini/IniFile.h"
#include "core/record/Bild.h"
#include "core/util/FormatDatum.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"

#include <QtGui/QPainter>
#include <algorithm>

namespace {

const QString kBtbSektion = QStringLiteral("TextBatch");

BRUSHDATEN btbBrush(quint32 c1, quint32 c2, qint32 typ)
{
    BRUSHDATEN b;
    b.Farbe1 = Argb(c1);
    b.Farbe2 = Argb(c2);
    b.Typ = typ;
    b.Param = 0;
    return b;
}

// Pulls a stored number to the nearer limit instead of falling back to the default: with limits 0
// and 100, 250 becomes 100 and -5 becomes 0. `nVorgabe` is what GetInt gets as its default.
int btbInt(const PrivateProfile& ini, const char* key, int nVorgabe, int nMin, int nMax)
{
    return std::clamp(ini.GetInt(kBtbSektion, QString::fromLatin1(key), nVorgabe), nMin, nMax);
}

} // namespace

BildTextDaten BildTextDaten::Von(const CBild& bild)
{
    BildTextDaten daten;
    daten.datum = bild.m_Datum;
    for (int i = 0; i < 5; ++i)
        daten.texte[size_t(i)] = bild.GetText(i);
    return daten;
}

// Sets the members that have no initializer in the class. Lesen starts from such an object, so the
// font and brushes set here remain when the INI supplies none.
BatchTextParameter::BatchTextParameter()
{
    font.lfHeight = CTextKasten::PunktHoehe(18);
    font.lfFaceName = QStringLiteral("Arial");
    brushBk = btbBrush(0x80FFFFFFu, 0x80808080u, 5);
    brushRand = btbBrush(0xFF000000u, 0xFF000000u, 0);
    brushSchrift = btbBrush(0xFF004000u, 0xFF000000u, 6);
    strBildtext = QStringLiteral("Mein Bildtext");
}

BatchTextParameter BatchTextParameter::Lesen(PrivateProfile& ini)
{
    BatchTextParameter p;
    // Read into a separate LogFont, so that a failed read cannot leave the default font half
    // overwritten.
    LogFont lf;
    PrivateProfile& lesbar = ini;
    if (CUtilUmgebung::ReadWriteLOGFONT(true, lf, lesbar, kBtbSektion, QStringLiteral("Font")))
        p.font = lf;
    CPinsel::ReadWriteBRUSHDATEN(true, &p.brushBk, lesbar, kBtbSektion, QStringLiteral("BrushBk"));
    CPinsel::ReadWriteBRUSHDATEN(true, &p.brushRand, lesbar, kBtbSektion, QStringLiteral("BrushRand"));
    CPinsel::ReadWriteBRUSHDATEN(true, &p.brushSchrift, lesbar, kBtbSektion, QStringLiteral("BrushSchrift"));
    // The number defaults passed from here on repeat the member initializers in the header; both
    // places have to change together, or a missing key gives another value than a fresh object.
    p.nRandBreite = btbInt(ini, "RandBreite", 0, 0, 99);
    p.nOffsetX = btbInt(ini, "OffsetX", 10, 0, 100);
    p.nOffsetY = btbInt(ini, "OffsetY", 0, 0, 100);
    p.nTextRandX = btbInt(ini, "TextRandX", 0, 0, 100);
    p.nTextRandY = btbInt(ini, "TextRandY", 0, 0, 100);
    // Any position outside 0-8 places the box at top left, as the placing does.
    p.nPosition = ini.GetInt(kBtbSektion, QStringLiteral("Position"), 8);
    p.nAusrichtung = ini.GetInt(kBtbSektion, QStringLiteral("Ausrichtung"), 1);
    QString text = ini.GetString(kBtbSektion, QStringLiteral("Bildtext"));
    // Undoes the replacement made in Schreiben: the two characters backslash and n become a real
    // line break.
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    p.strBildtext = text.isEmpty() ? QStringLiteral("Mein Bildtext") : text;
    p.nTextStelle = btbInt(ini, "TextStelle", 0, 0, 7);
    p.nDatumFormat = btbInt(ini, "DatumFormat", 0, 0, kAnzahlDatumsformate - 1);
    return p;
}

bool BatchTextParameter::Schreiben(PrivateProfile& ini) const
{
    // Counts as success, so a read-only INI does not make WriteParameter() report a failure.
    if (ini.isReadOnly())
        return true;
    LogFont lf = font;
    bool bOk = CUtilUmgebung::ReadWriteLOGFONT(false, lf, ini, kBtbSektion, QStringLiteral("Font"));
    // ReadWriteBRUSHDATEN takes a pointer to a non-const brush because it serves both directions;
    // in this const method each brush therefore goes through the copy `b`.
    BRUSHDATEN b = brushBk;
    bOk &= CPinsel::ReadWriteBRUSHDATEN(false, &b, ini, kBtbSektion, QStringLiteral("BrushBk"));
    b = brushRand;
    bOk &= CPinsel::ReadWriteBRUSHDATEN(false, &b, ini, kBtbSektion, QStringLiteral("BrushRand"));
    b = brushSchrift;
    bOk &= CPinsel::ReadWriteBRUSHDATEN(false, &b, ini, kBtbSektion, QStringLiteral("BrushSchrift"));
    // `&=` does not short-circuit, so the remaining keys are still written after one fails, and
    // the result is true only if all writes succeeded.
    const auto zahl
        = [&](const char* key, int n) { bOk &= ini.WriteInt(kBtbSektion, QString::fromLatin1(key), n); };
    zahl("RandBreite", nRandBreite);
    zahl("OffsetX", nOffsetX);
    zahl("OffsetY", nOffsetY);
    zahl("TextRandX", nTextRandX);
    zahl("TextRandY", nTextRandY);
    zahl("Position", nPosition);
    zahl("Ausrichtung", nAusrichtung);
    // Zeilen runs before the replacement, which looks for \n alone; afterwards each of these
    // breaks is stored as two visible characters and the text fits on one INI line.
    QString text = CTextKasten::Zeilen(strBildtext);
    text.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    bOk &= ini.WriteString(kBtbSektion, QStringLiteral("Bildtext"), text);
    zahl("TextStelle", nTextStelle);
    zahl("DatumFormat", nDatumFormat);
    return bOk;
}

// Position and picture margins are not part of the style; BerechneKasten takes them from the
// parameters. A style passed there has to come from the same settings, since the measuring uses
// its font but the parameters' alignment and spacing.
TextKastenStil BatchTextParameter::Stil() const
{
    TextKastenStil stil;
    stil.font = CTextKasten::Schrift(font);
    stil.brushBk = brushBk;
    stil.brushRand = brushRand;
    stil.brushSchrift = brushSchrift;
    stil.nRandBreite = nRandBreite;
    stil.nOffsetX = nOffsetX;
    stil.nOffsetY = nOffsetY;
    stil.nAusrichtung = nAusrichtung;
    return stil;
}

void CBatchText::ReadParameter()
{
    if (PrivateProfile* pIni = CIniFile::ProgramProfile())
        ReadParameter(*pIni);
    else
        m_param = BatchTextParameter();
}

bool CBatchText::WriteParameter() const
{
    PrivateProfile* pIni = CIniFile::ProgramProfile();
    // Returns false when there is no program INI, unlike a read-only one.
    return pIni && m_param.Schreiben(*pIni);
}

QString CBatchText::TextAusQuelle(const BatchTextParameter& param, const BildTextDaten& daten)
{
    switch (param.nTextStelle) {
    case 0:
        return FormatDatum(daten.datum, param.nDatumFormat);
    case 1:
        return param.strBildtext;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        // Sources 2 to 6 map to slots 0 to 4, so source 4 gives texte[2]; the case labels keep the
        // index within the array.
        return daten.texte[size_t(param.nTextStelle - 2)];
    default:
        return QString();
    }
}

QString CBatchText::SetTextQuelle(const BildTextDaten& daten, bool* pDatum, bool* pFest)
{
    m_strText = TextAusQuelle(m_param, daten);
    if (pDatum)
        *pDatum = m_param.nTextStelle == 0;
    if (pFest)
        *pFest = m_param.nTextStelle == 1;
    return m_strText;
}

CBatchText::Kasten CBatchText::BerechneKasten(
    const BatchTextParameter& param, const QString& text, const QRect& bild)
{
    return BerechneKasten(param, param.Stil(), text, bild);
}

CBatchText::Kasten CBatchText::BerechneKasten(
    const BatchTextParameter& param, const TextKastenStil& stil, const QString& text, const QRect& bild)
{
    Kasten k;
    const QSizeF gemessen = CTextKasten::Messen(text, stil.font, param.nAusrichtung);
    // Kept before the cut because the warnings need the wanted size. For a picture of 200 x 100
    // and a box of 260 x 40, `ungeschnitten` stays 260 x 40, bZuBreit becomes true and the placed
    // box is 200 x 40.
    k.ungeschnitten = CTextKasten::Groesse(gemessen, param.nOffsetX, param.nOffsetY);
    QSize groesse = k.ungeschnitten;
    k.bZuBreit = groesse.width() > bild.width();
    k.bZuHoch = groesse.height() > bild.height();
    groesse = groesse.boundedTo(bild.size());
    // Large margins can leave less room than the box needs: a picture 150 wide with margins of 100
    // gives a width of -50. The last step therefore holds the box against the whole picture, not
    // against this container.
    const QRect container
        = bild.adjusted(param.nTextRandX, param.nTextRandY, -param.nTextRandX, -param.nTextRandY);
    const QPoint ecke = CTextKasten::Platzieren(groesse, container, param.nPosition);
    k.rect = CTextKasten::InnenHalten(QRect(ecke, groesse), bild);
    return k;
}

QImage CBatchText::TextInBildKopieren(const QImage& bild, const BildTextDaten& daten, QString& strWarnung)
{
    // Overwrites any text given through SetText(). An empty result, as from source 7, returns the
    // picture unchanged and leaves `strWarnung` alone.
    SetTextQuelle(daten);
    if (bild.isNull() || m_strText.isEmpty())
        return bild;
    const QRect bildRect(QPoint(0, 0), bild.size());
    const TextKastenStil stil = m_param.Stil();
    const Kasten k = BerechneKasten(m_param, stil, m_strText, bildRect);
    const QImage kasten = CTextKasten::Rendern(m_strText, stil, k.rect.size());
    if (kasten.isNull())
        return bild;
    // A copy of the picture's pixels in a format the painter draws on; the box goes over it.
    const QImage::Format format = bild.format();
    // The three formats listed are kept; any other, such as an indexed one, is converted to
    // premultiplied ARGB. Either way `neu` has its own pixels and the caller's picture stays as it
    // was.
    QImage neu = format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied
            || format == QImage::Format_RGB32
        ? bild.copy()
        : bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (neu.isNull())
        return bild;
    QPainter painter(&neu);
    painter.drawImage(k.rect.topLeft(), kasten);
    painter.end();

    // The uncut width is tested, as k.rect is never wider than the picture. The full-width test
    // comes first because such a box also passes the 90 % one. Integer division rounds the limit
    // down: for a width of 333 it is 299.
    const int nBreite = k.ungeschnitten.width();
    if (nBreite >= bild.width())
        strWarnung = StringTable::load(719);
    else if (nBreite >= bild.width() * 90 / 100)
        strWarnung = StringTable::format(720, { 90 });
    return neu;
}
