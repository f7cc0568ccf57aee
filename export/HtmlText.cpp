/*
 * Turns names, texts, colours and link targets into the pieces a gallery page is put together
 * from, and the finished page into bytes. File names and anchors share one number format, so a
 * picture's names stay alike. Header lines are shortened, then escaped, then set into the table
 * unchanged. Encoding comes last, on the whole page, and leaves markup and entities as they are.
 */
#include "export/HtmlText.h"

#include "platform/values/StoredText.h"

using namespace Qt::StringLiterals;

namespace {

/// "%0*d" with a sane width: the digit counts come from an INI file that may be edited.
QString HtmlTextNummer(int nStellen, int nNummer)
{
    // A number wider than the field is not cut: width 4 turns 7 into "0007" and 12345 stays
    // "12345". The lower bound matters because printf reads a negative width as left alignment.
    return QString::asprintf("%0*d", qBound(0, nStellen, 32), nNummer);
}

} // namespace

QString HtmlDateiname(
    const QString& strZiel, const QString& strPrefix, int nStellen, int nNummer, const QString& strExt)
{
    // No separator is added, so strZiel must bring its own: "/Web/", "Bild", 3, 7 and ".HTM" give
    // "/Web/bild007.htm".
    return strZiel + (strPrefix + HtmlTextNummer(nStellen, nNummer) + strExt).toLower();
}

QString HtmlAnker(const QString& strPrefix, int nStellen, int nNummer)
{
    return (strPrefix + HtmlTextNummer(nStellen, nNummer)).toLower();
}

QString HtmlMaskieren(const QString& strText)
{
    QString s;
    s.reserve(strText.size() + 16);
    // One pass over the source, so the '&' of a new entity is not escaped again. A second call on
    // the result would do that: "&lt;" would become "&amp;lt;".
    for (const QChar c : strText) {
        switch (c.unicode()) {
        case u'&':
            s += u"&amp;"_s;
            break;
        case u'<':
            s += u"&lt;"_s;
            break;
        case u'>':
            s += u"&gt;"_s;
            break;
        case u'"':
            s += u"&quot;"_s;
            break;
        case u'ä':
            s += u"&auml;"_s;
            break;
        case u'Ä':
            s += u"&Auml;"_s;
            break;
        case u'ö':
            s += u"&ouml;"_s;
            break;
        case u'Ö':
            s += u"&Ouml;"_s;
            break;
        case u'ü':
            s += u"&uuml;"_s;
            break;
        case u'Ü':
            s += u"&Uuml;"_s;
            break;
        case u'ß':
            s += u"&szlig;"_s;
            break;
        default:
            s += c;
        }
    }
    return s;
}

QString HtmlAttribut(const QString& strText)
{
    // '&' stays as it is, so entities the user typed keep working.
    QString s = strText;
    s.replace(u'"', u"&quot;"_s);
    return s;
}

QString HtmlUrl(const QString& strPfad)
{
    // Takes a plain path only. '%' is encoded too, so a second call would turn "a%20b" into
    // "a%2520b".
    QString s;
    s.reserve(strPfad.size());
    for (const QChar c : strPfad) {
        switch (c.unicode()) {
        case u' ':
            s += u"%20"_s;
            break;
        case u'"':
            s += u"%22"_s;
            break;
        case u'#':
            s += u"%23"_s;
            break;
        case u'%':
            s += u"%25"_s;
            break;
        case u'?':
            s += u"%3F"_s;
            break;
        default:
            s += c;
        }
    }
    return s;
}

QString HtmlFarbe(ColorRef farbe)
{
    return QString::asprintf("#%02x%02x%02x", farbe.red(), farbe.green(), farbe.blue());
}

QString HtmlHintergrundFarbe(ColorRef farbe)
{
    // No leading '#', unlike HtmlFarbe: red 255, green 128, blue 0 give "FF8000".
    return QString::asprintf("%02X%02X%02X", farbe.red(), farbe.green(), farbe.blue());
}

QString HtmlKuerzen(const QString& strText, int nMax)
{
    nMax = qMax(0, nMax);
    if (strText.size() <= nMax)
        return strText;
    // "Sommer am See" with 8 is cut to "Sommer a", then to "Sommer ", and ends as "Sommer ...",
    // which is longer than 8. "Sommerurlaub" has no blank and becomes "Sommerur" without dots.
    QString s = strText.left(nMax);
    const qsizetype nBlank = s.lastIndexOf(u' ');
    if (nBlank >= 0) {
        s.truncate(nBlank + 1);
        s += u"..."_s;
    }
    return s;
}

void HtmlZeileAnfuegen(const QString& strText, int nMax, QStringList& zeilen)
{
    // Shortening comes first, so no entity is cut in half and "&amp;" counts as one character.
    zeilen.append(HtmlMaskieren(HtmlKuerzen(strText, nMax)));
}

QString HtmlOriginalLink(
    const QString& strZiel, const QString& strLinkText, int nBreite, int nHoehe, qint64 nBytes)
{
    const QString strTitel = QString::asprintf("%d * %d (%lld KByte)", nBreite, nHoehe, nBytes / 1024);
    // The arg call with several strings replaces all places in one pass, so a "%20" or "%23"
    // inside the encoded target is not taken for a placeholder.
    if (!strLinkText.isEmpty())
        return u"<td align=\"right\" width=\"150\"><a href=\"%1\" title=\"%2\" target=\"_blank\">%3</a></td>"_s
            .arg(strZiel, strTitel, strLinkText);
    // The tag stays open; the caller adds the content and the closing tag.
    return u"<a href=\"%1\" title=\"%2\" target=\"_blank\">"_s.arg(strZiel, strTitel);
}

QString HtmlKopfTabelle(
    const QStringList& zeilen, const QString& strFarbe, int nGroesse, const QString& strAusrichtung)
{
    if (zeilen.isEmpty())
        return QString();
    QString s = u"<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\r\n"_s;
    for (const QString& strZeile : zeilen) {
        if (strZeile.isEmpty())
            continue;
        s += u"  <tr>\r\n"_s;
        s += u"<td width=\"100%\" align=\"%1\"><b><font size=\"%2\" color=\"%3\">"_s.arg(
            strAusrichtung, QString::number(nGroesse), strFarbe);
        s += strZeile;
        s += u"</font></b></td>\r\n"_s;
        s += u"  </tr>\r\n"_s;
    }
    s += u"</table>\r\n"_s;
    return s;
}

QString HtmlKodierungsZeile(HtmlKodierung kodierung)
{
    // Needs the same value as HtmlKodieren, or the head names a different encoding than the bytes
    // have.
    return u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">\r\n"_s.arg(
        kodierung == HtmlKodierung::Utf8 ? u"utf-8"_s : u"windows-1252"_s);
}

QByteArray HtmlKodieren(const QString& strSeite, HtmlKodierung kodierung)
{
    if (kodierung == HtmlKodierung::Utf8)
        return strSeite.toUtf8();
    if (StoredText::fitsWindows1252(strSeite))
        return StoredText::toWindows1252(strSeite);
    // Character by character: what Windows-1252 holds as its byte, the rest as a reference.
    QByteArray bytes;
    bytes.reserve(strSeite.size() + 64);
    const qsizetype n = strSeite.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = strSeite.at(i).unicode();
        // A surrogate pair is one character and gives one reference: D83D DE00 becomes
        // "&#128512;".
        if (QChar::isHighSurrogate(c) && i + 1 < n && strSeite.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(strSeite.at(i), strSeite.at(i + 1));
            ++i;
        } else {
            const QString strZeichen(strSeite.at(i));
            if (StoredText::fitsWindows1252(strZeichen)) {
                bytes += StoredText::toWindows1252(strZeichen);
                continue;
            }
        }
        bytes += "&#" + QByteArray::number(quint32(c)) + ';';
    }
    return bytes;
}
