/*
 * Builds the pages of an HTML gallery as strings and writes them to disk. SeitenSchreiben drives
 * the run: first the thumbnail pages, then one page for each picture. MiniaturSeite and BildSeite
 * put a page together from Kopf, their own tables, GetNavZelle for the previous, up and next
 * links, and GetNavExZeile for the extra elements. File names and links come from the same naming
 * methods, so a change there keeps both in step. The settings, the pictures and the time are fixed
 * by the constructor and only read afterwards.
 */
#include "export/HtmlSeiten.h"

#include "export/HtmlText.h"
#include "resources/StringTable.h"

#include <QtCore/QFile>

using namespace Qt::StringLiterals;

namespace {

const QString kHtmlFontStart = u"<p><font size=\"2\">"_s;

// Gives a string so that numbers can go into the arg overload that takes several strings. That one
// fills all places in one pass, so a "%20" inside an inserted URL is not taken for a place marker,
// as it could be with chained calls.
QString HtmlZahl(int n)
{
    return QString::number(n);
}

} // namespace

CHtmlSeiten::CHtmlSeiten(
    const HtmlEinstellungen& e, const QList<HTMLBILD>& bilder, HtmlNavigation nav, QDateTime jetztUtc)
    : m_e(e)
    , m_bilder(bilder)
    , m_nav(nav)
    , m_jetzt(std::move(jetztUtc))
{
}

// A start page name that was set wins, in lower case; otherwise the first thumbnail page is named
// like the others, by prefix and number.
QString CHtmlSeiten::GetStartseite() const
{
    if (!m_e.strStartseite.isEmpty())
        return m_e.strStartseite.toLower();
    return HtmlDateiname(
        QString(), m_e.miniSeite.strPrefix, m_e.miniSeite.nStellen, m_e.miniSeite.nNummer, u".htm"_s);
}

// `nSeite` counts from 0 and nNummer is the number of the first page: with nNummer = 1, page 2
// gets number 3. Page 0 has to go through GetStartseite, as its name may be one of its own.
QString CHtmlSeiten::IndexSeitenName(int nSeite) const
{
    if (nSeite == 0)
        return GetStartseite();
    return HtmlDateiname(QString(), m_e.miniSeite.strPrefix, m_e.miniSeite.nStellen,
        nSeite + m_e.miniSeite.nNummer, u".htm"_s);
}

QString CHtmlSeiten::BildSeitenName(int k) const
{
    return HtmlDateiname(
        QString(), m_e.bildSeite.strPrefix, m_e.bildSeite.nStellen, k + m_e.bildSeite.nNummer, u".htm"_s);
}

// A zero or negative setting counts as 1, so the result is at least 1 and can be divided by in
// AnzahlIndexSeiten and SeitenSchreiben.
int CHtmlSeiten::BilderProSeite() const
{
    return qMax(1, m_e.nZeilenProSeite) * qMax(1, m_e.nAnzProZeile);
}

int CHtmlSeiten::AnzahlIndexSeiten() const
{
    const int nPro = BilderProSeite();
    // Rounds up: 25 pictures at 12 a page give (25 + 11) / 12 = 3 pages. No pictures give 0.
    return int((m_bilder.size() + nPro - 1) / nPro);
}

QString CHtmlSeiten::GetMetaTags() const
{
    QString s;
    if (!m_e.strMetaBeschreibung.isEmpty())
        s += u"<meta name=\"description\" content=\"%1\">\r\n"_s.arg(m_e.strMetaBeschreibung);
    if (!m_e.strMetaAutor.isEmpty())
        s += u"<meta name=\"author\" content=\"%1\">\r\n"_s.arg(m_e.strMetaAutor);
    if (!m_e.strMetaKeys.isEmpty())
        s += u"<meta name=\"keywords\" content=\"%1\">\r\n"_s.arg(m_e.strMetaKeys);
    if (m_e.bMetaDatum) {
        // Converted to UTC first, because the text below always ends in "+00:00".
        const QDateTime t = m_jetzt.toUTC();
        s += u"<meta name=\"date\" content=\"%1\">\r\n"_s.arg(
            QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d+00:00", t.date().year(), t.date().month(),
                t.date().day(), t.time().hour(), t.time().minute(), t.time().second()));
    }
    return s;
}

// One cell of the navigation row: 315 is previous, 316 next, 317 up to the thumbnails. An inactive
// cell is still written, without a link, so the row keeps its layout on the first and last page;
// `strSeite` may then be empty or name a page that does not exist. With images, the alt text of an
// inactive cell is string 318 instead of its own label.
QString CHtmlSeiten::GetNavZelle(
    const QString& strSeite, const QString& strFontStart, int nId, bool bAktiv, const QString& strAnker) const
{
    const QString strLabel = StringTable::load(nId);
    const QString strZiel = HtmlUrl(strSeite) + (strAnker.isEmpty() ? QString() : u"#"_s + HtmlUrl(strAnker));
    if (m_nav.bBilder) {
        const QString strAlt = m_nav.bTooltips ? (bAktiv ? strLabel : StringTable::load(318)) : QString();
        QString strDatei;
        if (nId == 315)
            strDatei = bAktiv ? u"navbtnl.jpg"_s : u"navbtnld.jpg"_s;
        else if (nId == 316)
            strDatei = bAktiv ? u"navbtnr.jpg"_s : u"navbtnrd.jpg"_s;
        else
            strDatei = u"navbtno.jpg"_s;
        // strRelativ and the file name are joined without a separator, here and for the other
        // files, so strRelativ has to end with its own slash.
        const QString strBild = HtmlUrl(m_e.strRelativ + strDatei);
        const QString strImg = u"<img border=\"0\" src=\"%1\" alt=\"%2\" width=\"%3\" height=\"%4\">"_s.arg(
            strBild, HtmlAttribut(strAlt), HtmlZahl(m_nav.nBreite), HtmlZahl(m_nav.nHoehe));
        if (bAktiv)
            return u"<td><a href=\"%1\">%2</a></td>\r\n"_s.arg(strZiel, strImg);
        return u"<td>%1</td>\r\n"_s.arg(strImg);
    }
    const QString strInhalt = bAktiv ? u"<a href=\"%1\">%2</a>"_s.arg(strZiel, strLabel) : strLabel;
    const QString strTitel = m_nav.bTooltips ? strLabel : QString();
    return u"<td width=\"200\" title=\"%1\">%2%3</td>\r\n"_s.arg(
        HtmlAttribut(strTitel), strFontStart, strInhalt);
}

QString CHtmlSeiten::GetNavExZeile(bool bIndex) const
{
    QString strZellen;
    for (const HTMLNAVEX& ex : m_e.navEx) {
        // Thumbnail pages look at bMiniatur, picture pages at bBild, so one element can show on
        // both kinds, on one or on none. An element without a text is unused.
        if (ex.strText.isEmpty() || !(bIndex ? ex.bMiniatur : ex.bBild))
            continue;
        // "Sub\Home.htm" becomes "sub/home.htm". The lower case fits GetStartseite, which lowers a
        // set start page name as well.
        QString strRef = ex.strReferenz.toLower();
        strRef.replace(u'\\', u'/');
        strZellen += u"<td width=\"%1\"><a"_s.arg(ex.nBreite);
        if (!strRef.isEmpty())
            strZellen += u" href=\"%1\""_s.arg(HtmlAttribut(strRef).replace(u' ', u"%20"_s));
        if (!ex.strTooltip.isEmpty())
            strZellen += u" title=\"%1\""_s.arg(HtmlAttribut(ex.strTooltip));
        strZellen += u'>';
        if (ex.bAlsText)
            strZellen += ex.strText;
        else
            strZellen += u"<img border=\"0\" src=\"%1\" width=\"%2\" height=\"%3\">"_s.arg(
                HtmlUrl(m_e.strRelativ + ex.strText), HtmlZahl(ex.nBildBreite), HtmlZahl(ex.nBildHoehe));
        strZellen += u"</a></td>\r\n"_s;
    }
    // Without a cell no table is written, so its height does not leave a gap at the foot of the
    // page.
    if (strZellen.isEmpty())
        return QString();
    return u"<table border=\"0\" height=\"%1\"><tr>\r\n"_s.arg(m_e.nNavExHoehe) + strZellen
        + u"</tr></table>\r\n"_s;
}

QString CHtmlSeiten::Kopf(bool bIndex) const
{
    QString s
        = u"<html>\r\n<head>\r\n<title>%1</title>\r\n"_s.arg(bIndex ? m_e.strMiniTitel : m_e.strBildTitel);
    // Must name the encoding that Schreiben uses for the bytes; both take it from nCodierung.
    s += HtmlKodierungsZeile(HtmlKodierung(m_e.nCodierung));
    s += GetMetaTags();
    s += u"</head>\r\n"_s;
    const QString& strSound = bIndex ? m_e.strMiniHgSound : m_e.strBildHgSound;
    const QString& strBild = bIndex ? m_e.strMiniHgBild : m_e.strBildHgBild;
    const QString& strFarbe = bIndex ? m_e.strMiniHgFarbe : m_e.strBildHgFarbe;
    if (!strSound.isEmpty())
        s += u"<bgsound src=\"%1\" loop=\"1\">\r\n"_s.arg(HtmlUrl(m_e.strRelativ + strSound));
    s += u"<body"_s;
    // A background image takes precedence; the colour is written only when there is none.
    if (!strBild.isEmpty())
        s += u" background=\"%1\""_s.arg(HtmlUrl(m_e.strRelativ + strBild));
    else if (!strFarbe.isEmpty())
        s += u" bgcolor=\"#%1\""_s.arg(strFarbe);
    s += u">\r\n"_s;
    return s;
}

// Shows the pictures `nErster` to `nLetzter`, both included. Each row is a table of its own; f is
// the first picture of the row and moves on by a full row, so with 3 a row and pictures 12 to 23
// it is 12, 15, 18 and 21.
QString CHtmlSeiten::MiniaturSeite(int nSeite, bool bErste, bool bLetzte, int nErster, int nLetzter) const
{
    QString s = Kopf(true);
    const int nProZeile = qMax(1, m_e.nAnzProZeile);
    int f = nErster;
    for (int r = 0; r < m_e.nZeilenProSeite && f <= nLetzter; ++r) {
        s += u"<table border=\"%1\" cellspacing=\"0\">\r\n"_s.arg(m_e.nTabellenrand);
        if (r == 0 && !m_e.strMiniSeitenUeberschrift.isEmpty())
            s += u"<caption><h2><font color=\"%1\">%2</font></h2></caption>\r\n"_s.arg(
                HtmlFarbe(m_e.farbeMiniSeitenUeberschrift), m_e.strMiniSeitenUeberschrift);
        // Spans a full row even when the last one has fewer pictures, so its columns keep the set
        // width and line up with the tables above.
        s += u"<colgroup width=\"%1\" span=\"%2\"></colgroup>\r\n"_s.arg(m_e.nSpaltenbreite).arg(nProZeile);
        s += u"<tr>\r\n"_s;
        for (int k = f; k < f + nProZeile && k <= nLetzter; ++k) {
            const HTMLBILD& b = m_bilder.at(k);
            // The anchor name is made from the same prefix, digits and number as in BildSeite,
            // whose up link jumps to it. If the two differ, the link opens the page but not at the
            // picture.
            s += u"<td height=\"%1\">\r\n<p align=\"center\"><a name=\"%2\" href=\"%3\"><img border=\"0\" src=\"%4\" width=\"%5\" height=\"%6\"></a></p>\r\n</td>\r\n"_s
                     .arg(HtmlZahl(m_e.nSpaltenhoehe),
                         HtmlAttribut(HtmlAnker(
                             m_e.bildSeite.strPrefix, m_e.bildSeite.nStellen, k + m_e.bildSeite.nNummer)),
                         HtmlUrl(BildSeitenName(k)), HtmlUrl(m_e.strRelativ + b.strMini),
                         HtmlZahl(b.nMiniBreite), HtmlZahl(b.nMiniHoehe));
        }
        s += u"</tr>\r\n"_s;
        if (m_e.nUnterschriftModus != 0) {
            s += u"<tr>\r\n"_s;
            // Same bounds as the loop above, so each caption stands under its thumbnail.
            for (int k = f; k < f + nProZeile && k <= nLetzter; ++k)
                s += u"<td height=\"1\">\r\n<p align=\"center\"><a href=\"%1\"><font color=\"%2\" size=\"2\">%3</font></a></p>\r\n</td>\r\n"_s
                         .arg(HtmlUrl(BildSeitenName(k)), HtmlFarbe(m_e.farbeUnterschrift),
                             m_bilder.at(k).strUnterschrift);
            s += u"</tr>\r\n"_s;
        }
        s += u"</table>\r\n"_s;
        f += nProZeile;
        if (f <= nLetzter)
            s += u"&nbsp;\r\n"_s;
    }
    s += u"<table border=\"0\"><tr>\r\n"_s;
    // Page 0 has no page before it, so no name is made for number -1; the cell is inactive there.
    s += GetNavZelle(nSeite >= 1 ? IndexSeitenName(nSeite - 1) : QString(), kHtmlFontStart, 315, !bErste);
    s += GetNavZelle(IndexSeitenName(nSeite + 1), kHtmlFontStart, 316, !bLetzte);
    s += u"</tr></table>\r\n"_s;
    s += GetNavExZeile(true);
    s += u"</body>\r\n</html>\r\n"_s;
    return s;
}

QString CHtmlSeiten::BildSeite(int k, bool bErster, bool bLetzter, int nSeite) const
{
    const HTMLBILD& b = m_bilder.at(k);
    QString s = Kopf(false);
    if (!m_e.strBildSeitenUeberschrift.isEmpty()) {
        const QString strFarbe = HtmlFarbe(m_e.farbeBildSeitenUeberschrift);
        s += HtmlKopfTabelle({ m_e.strBildSeitenUeberschrift }, strFarbe, 5, u"left"_s);
        s += HtmlKopfTabelle({ u"&nbsp;"_s }, strFarbe, 1, u"left"_s);
    }
    // 0 is left and 2 is right; any other value centres.
    const QString strAlign = m_e.nAlign == 0 ? u"left"_s : (m_e.nAlign == 2 ? u"right"_s : u"center"_s);
    s += HtmlKopfTabelle(b.kopfzeilen, HtmlFarbe(m_e.farbeKopfzeilen), 3, strAlign);
    s += u"<table border=\"0\" width=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r\n"_s;
    // With strWww set, the picture is loaded from there instead of the relative folder. Nothing is
    // put between it and the file name, so strWww needs its closing slash.
    const QString strQuelle = m_e.strWww.isEmpty()
        ? HtmlUrl(m_e.strRelativ + b.strBild)
        : HtmlAttribut(m_e.strWww).replace(u' ', u"%20"_s) + HtmlUrl(b.strBild);
    const QString strKopie = HtmlUrl(m_e.strRelativ + b.strKopie);
    // Left empty unless both the original and the link in the picture are wanted; the closing tag
    // below depends on the same string, so the two appear together or not at all.
    const QString strLink = m_e.bMitOriginal && m_e.bLinkImBild
        ? HtmlOriginalLink(strKopie, QString(), b.nKopieBreite, b.nKopieHoehe, b.nKopieBytes)
        : QString();
    s += u"<tr>\r\n<td width=\"100%\">%1<img border=\"0\" src=\"%2\" width=\"%3\" height=\"%4\">%5</td>\r\n</tr>\r\n"_s
             .arg(strLink, strQuelle, HtmlZahl(b.nBildBreite), HtmlZahl(b.nBildHoehe),
                 strLink.isEmpty() ? QString() : u"</a>"_s);
    s += u"</table>\r\n"_s;
    s += u"<table border=\"0\"><tr>\r\n"_s;
    s += GetNavZelle(k >= 1 ? BildSeitenName(k - 1) : QString(), kHtmlFontStart, 315, !bErster);
    s += GetNavZelle(IndexSeitenName(nSeite), kHtmlFontStart, 317, true,
        HtmlAnker(m_e.bildSeite.strPrefix, m_e.bildSeite.nStellen, k + m_e.bildSeite.nNummer));
    s += GetNavZelle(BildSeitenName(k + 1), kHtmlFontStart, 316, !bLetzter);
    if (m_e.bMitOriginal && !m_e.strLinktext.isEmpty())
        s += HtmlOriginalLink(strKopie, m_e.strLinktext, b.nKopieBreite, b.nKopieHoehe, b.nKopieBytes);
    s += u"</tr></table>\r\n"_s;
    s += GetNavExZeile(false);
    s += u"</body></html>\r\n"_s;
    return s;
}

bool CHtmlSeiten::Schreiben(const QString& strPfad, const QString& strSeite) const
{
    QFile datei(strPfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = HtmlKodieren(strSeite, HtmlKodierung(m_e.nCodierung));
    // A short write or a failed flush counts as failure. The flush matters because buffered data
    // may only meet a full disk at that point.
    return datei.write(bytes) == bytes.size() && datei.flush();
}

bool CHtmlSeiten::SchreibeMiniaturSeite(
    int nSeite, bool bErste, bool bLetzte, int nErster, int nLetzter) const
{
    return Schreiben(m_e.strVerzSeiten + IndexSeitenName(nSeite),
        MiniaturSeite(nSeite, bErste, bLetzte, nErster, nLetzter));
}

bool CHtmlSeiten::SchreibeBildSeite(int k, bool bErster, bool bLetzter, int nSeite) const
{
    return Schreiben(m_e.strVerzSeiten + BildSeitenName(k), BildSeite(k, bErster, bLetzter, nSeite));
}

// A page that fails does not stop the run: its path is added to the list, and an empty list means
// that all pages were written.
QStringList CHtmlSeiten::SeitenSchreiben() const
{
    QStringList fehler;
    const int nAnzahl = int(m_bilder.size());
    const int nPro = BilderProSeite();
    const int nSeiten = AnzahlIndexSeiten();
    for (int i = 0; i < nSeiten; ++i) {
        // With 25 pictures at 12 a page the ranges are 0 to 11, 12 to 23 and 24 to 24; qMin cuts
        // the last one at the final picture.
        if (!SchreibeMiniaturSeite(
                i, i == 0, i == nSeiten - 1, i * nPro, qMin((i + 1) * nPro - 1, nAnzahl - 1)))
            fehler.append(m_e.strVerzSeiten + IndexSeitenName(i));
    }
    for (int k = 0; k < nAnzahl; ++k) {
        // k / nPro is the thumbnail page that shows picture k, for the up link: picture 13 at 12 a
        // page is on page 1.
        if (!SchreibeBildSeite(k, k == 0, k == nAnzahl - 1, k / nPro))
            fehler.append(m_e.strVerzSeiten + BildSeitenName(k));
    }
    return fehler;
}
