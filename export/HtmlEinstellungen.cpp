/*
 * Turns the stored texts of the [HTML] section into the typed snapshot that a gallery run works
 * with. HtmlEinstellungen::Lesen asks for each value through small local readers, which look in
 * the sheet's applied values first and in the INI file second. The free functions normalise
 * folders and the web address on the way, and HTMLNAVEX packs one navigation element into a single
 * text and unpacks it again. The two folders have to be normalised before the relative folder is
 * derived from them, because that comparison relies on their trailing "/".
 */
#include "export/HtmlEinstellungen.h"

#include "core/ini/IniFile.h"
#include "core/util/UtilDatum.h"
#include "export/HtmlText.h"

#include <QtCore/QDir>

using namespace Qt::StringLiterals;

HTMLNAVEX HTMLNAVEX::Lesen(const QString& strWert)
{
    HTMLNAVEX ex;
    if (strWert.isEmpty())
        return ex;
    const QStringList teile = strWert.split(u'|');
    // A text with fewer than seven fields is accepted: the fields it lacks are read as empty
    // strings instead of running past the list.
    auto teil = [&teile](int i) { return i < teile.size() ? teile.at(i) : QString(); };
    ex.nBreite = CUtilDatum::AtoI(teil(0));
    ex.strText = teil(1);
    ex.bAlsText = CUtilDatum::AtoI(teil(2));
    ex.strTooltip = teil(3);
    ex.strReferenz = teil(4);
    ex.bMiniatur = CUtilDatum::AtoI(teil(5));
    ex.bBild = CUtilDatum::AtoI(teil(6));
    return ex;
}

QString HTMLNAVEX::Text() const
{
    // The field order has to match the indices in Lesen. All seven texts go in with one arg call,
    // so a "%1" typed into a text or tooltip is not replaced in its turn. The image's pixel size
    // is left out because the run measures it anew.
    return u"%1|%2|%3|%4|%5|%6|%7"_s.arg(QString::number(nBreite), strText, QString::number(bAlsText),
        strTooltip, strReferenz, QString::number(bMiniatur), QString::number(bBild));
}

QString HtmlOrdner(const QString& strOrdner)
{
    QString s = strOrdner;
    // Only blanks at the end go; a leading blank may belong to the folder's name.
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    // An empty folder has to leave here, since QDir would turn it into the current directory and
    // "not set" would be lost.
    if (s.isEmpty())
        return s;
    s = QDir::cleanPath(QDir(s).absolutePath());
    // cleanPath drops a trailing "/" except on the root, so the root would otherwise end in two.
    if (!s.endsWith(u'/'))
        s += u'/';
    return s;
}

bool HtmlIstUnterordner(const QString& strSeiten, const QString& strBilder)
{
    // The "/" at the end of `strSeiten` makes the prefix end at a folder border: "/a/web/" does
    // not contain "/a/web2/". The size test rules out the same folder.
    return !strSeiten.isEmpty() && strBilder.size() > strSeiten.size() && strSeiten.endsWith(u'/')
        && strBilder.startsWith(strSeiten, Qt::CaseSensitive);
}

QString HtmlRelativerOrdner(const QString& strSeiten, const QString& strBilder)
{
    if (!HtmlIstUnterordner(strSeiten, strBilder))
        return QString();
    // "/a/web/" and "/a/web/bilder/" give "bilder/"; the trailing "/" comes along from the picture
    // folder.
    return strBilder.mid(strSeiten.size());
}

QString HtmlWebAdresse(const QString& strAdresse)
{
    QString s = strAdresse.trimmed();
    if (s.isEmpty())
        return s;
    // Backslashes are turned first, so that the tests for "/" and "://" below see one kind of
    // separator.
    s.replace(u'\\', u'/');
    if (!s.endsWith(u'/'))
        s += u'/';
    // Scheme and host are not case-sensitive; the path is.
    const qsizetype nSchema = s.indexOf(u"://"_s);
    // With a scheme the search starts behind "://", or its own slashes would pass for the start of
    // the path.
    const qsizetype nHostAnfang = nSchema >= 0 ? nSchema + 3 : 0;
    const qsizetype nPfad = s.indexOf(u'/', nHostAnfang);
    // Without a scheme, "Host/Bilder/" has its first "/" at 4 and becomes "host/Bilder/". An
    // address that begins with "/" has no host (position 0) and keeps its case.
    if (nSchema >= 0 || nPfad > 0) {
        // Behind a bare scheme no further "/" is found; then the whole text is lower-cased.
        const qsizetype nEnde = nPfad >= 0 ? nPfad : s.size();
        s = s.left(nEnde).toLower() + s.mid(nEnde);
    }
    return s;
}

HtmlEinstellungen HtmlEinstellungen::Lesen(const PrivateProfile& ini, const HtmlWerte* pWerte)
{
    using namespace SettingsKeys;
    // Gives a pointer into `pWerte`, or null when the sheet has no value for the key. The key is
    // lower-cased because the table is kept that way; an applied empty text is still found and
    // hides the file's value.
    auto ueberlagert = [pWerte](const char* key) -> const QString* {
        if (!pWerte)
            return nullptr;
        const auto it = pWerte->constFind(QString::fromLatin1(key).toLower());
        return it == pWerte->constEnd() ? nullptr : &it.value();
    };
    // Both sources fall back to the key's own default, so an unreadable number from the sheet acts
    // like one from the file.
    auto ganz = [&](const IntKey& key) {
        const QString* p = ueberlagert(key.key);
        return p ? IniDocument::profileInt(p->trimmed(), key.defaultValue) : CIniFile::GetInt(ini, key);
    };
    auto zahl = [&](const IntKey& key, int nMin, int nMax) { return qBound(nMin, ganz(key), nMax); };
    auto text = [&](const TextKey& key) {
        const QString* p = ueberlagert(key.key);
        return p ? p->trimmed() : CIniFile::GetString(ini, key);
    };
    // Keeps the lower 24 bits, so a negative or oversized number still gives a plain colour.
    auto farbe = [&](const IntKey& key) { return ColorRef(quint32(ganz(key)) & 0xFFFFFFu); };
    // Only the digit count is limited, to 0-9; the first number is taken as stored.
    auto art = [&](const TextKey& prefix, const IntKey& nummer, const IntKey& stellen) {
        return HtmlNamensArt { text(prefix), ganz(nummer), zahl(stellen, 0, 9) };
    };

    HtmlEinstellungen e;
    e.strVerzSeiten = HtmlOrdner(text(HTML::VerzSeiten));
    e.strVerzBilder = HtmlOrdner(text(HTML::VerzBilder));
    // Needs both folders in their final form, so it has to follow the two lines above.
    e.strRelativ = HtmlRelativerOrdner(e.strVerzSeiten, e.strVerzBilder);
    e.strWww = HtmlWebAdresse(text(HTML::WWW_Default));

    // The ranges of the settings pages: a 0 from an edited file would divide by zero.
    e.nAnzProZeile = zahl(HTML::AnzProZeile, 1, 99);
    e.nZeilenProSeite = zahl(HTML::ZeilenProSeite, 1, 999);
    e.nMiniBreite = zahl(HTML::MiniBreite, 10, 500);
    e.nMiniHoehe = zahl(HTML::MiniHoehe, 10, 500);
    // Not clamped: HtmlBildunterschrift treats an unknown mode as the picture JPEG's name.
    e.nUnterschriftModus = ganz(HTML::ThumbnailUnterschrift);
    // Kept raw, unlike the headings and titles: HtmlBildunterschrift escapes it for each picture,
    // and escaping here would do it twice.
    e.strUnterschriftText = text(HTML::ThumbnailUnterschriftText);
    e.nMaxCharThumbnail = zahl(HTML::MaxCharThumbnail, 0, 99);
    e.nKopfBits = quint32(ganz(HTML::BildUeberschrift));
    e.strSort = text(HTML::Sort);
    e.strKopfText = text(HTML::BildUeberschriftText);
    e.nMaxCharBild = zahl(HTML::MaxCharBild, 0, 512);
    e.nAlign = ganz(HTML::Align);
    e.strBildSeitenUeberschrift = HtmlMaskieren(text(HTML::BildSeitenUeberschrift));
    e.nSpaltenbreite = zahl(HTML::Spaltenbreite, 10, 550);
    e.nSpaltenhoehe = zahl(HTML::Spaltenhoehe, 10, 550);
    e.nTabellenrand = zahl(HTML::Tabellenrand, 0, 10);
    e.strMiniSeitenUeberschrift = HtmlMaskieren(text(HTML::ThumbnailSeitenUeberschrift));
    e.farbeKopfzeilen = farbe(HTML::BildUeberschriftFarbeBitmap);
    e.farbeBildSeitenUeberschrift = farbe(HTML::SeitenUeberschriftFarbeBitmap);
    e.farbeMiniSeitenUeberschrift = farbe(HTML::SeitenUeberschriftFarbeThumbnail);
    e.farbeUnterschrift = farbe(HTML::BildUnterschriftFarbeThumbnail);
    e.nBildBreite = zahl(HTML::BildBreite, 10, 5000);
    e.nBildHoehe = zahl(HTML::BildHoehe, 10, 5000);
    e.bOriginalgroesse = ganz(HTML::Originalgroesse);
    e.nBildQualitaet = zahl(HTML::BitmapQuality, -1, 100);
    e.nMiniQualitaet = zahl(HTML::ThumbnailQuality, -1, 100);
    e.nScharfzeichnen = ganz(HTML::SCHARFZEICHNEN);
    e.strMiniTitel = HtmlMaskieren(text(HTML::ThumbnailTitel));
    e.strBildTitel = HtmlMaskieren(text(HTML::BildTitel));

    e.bildSeite = art(HTML::PrefixBild, HTML::NummerBild, HTML::StellenzahlBild);
    e.miniSeite = art(HTML::PrefixMini, HTML::NummerMini, HTML::StellenzahlMini);
    e.bildJpg = art(HTML::PrefixBildJpg, HTML::NummerBildJpg, HTML::StellenzahlBildJpg);
    e.miniJpg = art(HTML::PrefixMiniJpg, HTML::NummerMiniJpg, HTML::StellenzahlMiniJpg);
    e.kopie = art(HTML::PrefixOiginalBildJpg, HTML::NummerOriginalBildJpg, HTML::StellenzahlOriginalBildJpg);
    // Only the page names are lower-cased; the prefixes of the JPEGs and the source copies keep
    // their case.
    e.bildSeite.strPrefix = e.bildSeite.strPrefix.toLower();
    e.miniSeite.strPrefix = e.miniSeite.strPrefix.toLower();

    e.bMitOriginal = ganz(HTML::MitOriginalbild);
    e.strLinktext = HtmlMaskieren(text(HTML::Linktext));
    e.bLinkImBild = ganz(HTML::LinkImBild);
    e.strStartseite = text(HTML::Startseite).trimmed();

    e.strMiniHgBild = text(HTML::HintergrundBildThumbnail);
    e.strMiniHgSound = text(HTML::HintergrundSoundThumbnail);
    // Picture and colour exclude each other: a non-zero choice drops the picture and sets the
    // colour, otherwise the colour text stays empty. The sound is independent of this.
    if (ganz(HTML::HintergrundThumbnail) != 0) {
        e.strMiniHgBild.clear();
        e.strMiniHgFarbe = HtmlHintergrundFarbe(farbe(HTML::HintergrundFarbeThumbnail));
    }
    e.strBildHgBild = text(HTML::HintergrundBildBitmap);
    e.strBildHgSound = text(HTML::HintergrundSoundBitmap);
    if (ganz(HTML::HintergrundBitmap) != 0) {
        e.strBildHgBild.clear();
        e.strBildHgFarbe = HtmlHintergrundFarbe(farbe(HTML::HintergrundFarbeBitmap));
    }

    e.nNavExHoehe = CUtilDatum::AtoI(text(HTML::NavExHoehe));
    // The order of the keys fixes the place of each element in `navEx`, whose size the loop below
    // has to match.
    const TextKey* exKeys[] = { &HTML::EX1, &HTML::EX2, &HTML::EX3, &HTML::EX4, &HTML::EX5 };
    for (int i = 0; i < 5; ++i)
        e.navEx[size_t(i)] = HTMLNAVEX::Lesen(text(*exKeys[i]));

    e.strMetaAutor = HtmlMaskieren(text(HTML::Meta_Autor));
    e.strMetaBeschreibung = HtmlMaskieren(text(HTML::Meta_Beschreibung));
    QString strKeys = text(HTML::Meta_Keys);
    // Has to come before the escaping, so that the keywords are separated by commas in the text
    // that is escaped.
    strKeys.replace(u'|', u',');
    e.strMetaKeys = HtmlMaskieren(strKeys);
    e.bMetaDatum = ganz(HTML::Meta_Datum);
    // Everything but 2 becomes 1, so later code meets only these two values.
    e.nCodierung = ganz(HTML::Codierung) == 2 ? 2 : 1;
    return e;
}
