// The gallery's pages from records and a snapshot: which pages are written with which pictures,
// the links between them, the exact bytes of the default pages (golden files beside this test),
// the optional parts (web address, source copies, meta tags, extended navigation), and what a
// failed write and an edited INI file do.

#include "export/HtmlSeiten.h"
#include "export/HtmlText.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// The snapshot of an INI file holding `zeilen` in [HTML], pages into `strSeiten`.
HtmlEinstellungen SeitenEinstellungen(TempTree& tmp, const QString& strSeiten, const QStringList& zeilen = {})
{
    // The section header comes first and `zeilen` are appended after VerzSeiten, so every extra
    // line a test passes is read as a key of [HTML].
    QString strIni = u"[HTML]\nVerzSeiten="_s + strSeiten + u'\n';
    for (const QString& z : zeilen)
        strIni += z + u'\n';
    // The three bytes in front are the UTF-8 byte order mark, matching the UTF-8 text behind them,
    // so umlauts and "€" in `zeilen` reach the settings intact. The profile lives only until the
    // return: tests work on the values read here, not on the INI file. A second call with the same
    // TempTree writes k.ini anew.
    PrivateProfile ini(tmp.write(u"k.ini"_s, QByteArray("\xEF\xBB\xBF") + strIni.toUtf8()));
    return HtmlEinstellungen::Lesen(ini);
}

// Builds records numbered from 0, the first with tn0.jpg at 80 × 60 and pic0.jpg at 800 × 600.
// These are names only: the tests never create the image files. The copy fields keep their
// defaults until a test sets them, and n = 0 gives an empty list.
QList<HTMLBILD> SeitenRecords(int n)
{
    QList<HTMLBILD> bilder;
    for (int i = 0; i < n; ++i) {
        HTMLBILD b;
        b.strMini = u"tn%1.jpg"_s.arg(i);
        b.nMiniBreite = 80;
        b.nMiniHoehe = 60;
        b.strBild = u"pic%1.jpg"_s.arg(i);
        b.nBildBreite = 800;
        b.nBildHoehe = 600;
        bilder.append(b);
    }
    return bilder;
}

// Latin-1 turns each byte into exactly one character, so ASCII markup can be searched for whatever
// encoding the page was written in. Tests that care about the bytes themselves call TempTree::read
// directly.
QString SeitenLesen(const QString& strPfad)
{
    return QString::fromLatin1(TempTree::read(strPfad));
}

// One picture more than a page of five by four holds: pictures 0 to 19 fill index page 0 and
// picture 20 stands alone on page 1.
TEST(HtmlSeiten, EinundzwanzigBilderFuenfMalVier)
{
    TempTree tmp;
    const HtmlEinstellungen e = SeitenEinstellungen(tmp, tmp.mkdir(u"web"_s));
    const QList<HTMLBILD> bilder = SeitenRecords(21);
    // With true in first place the navigation cells show the navbtn pictures checked at the end;
    // ZeilenTabellenMitTrenner passes false there and gets text labels.
    const CHtmlSeiten seiten(e, bilder, { true, true, 32, 32 });
    EXPECT_EQ(seiten.AnzahlIndexSeiten(), 2);
    // The returned list names the pages that could not be written, so empty means success.
    EXPECT_TRUE(seiten.SeitenSchreiben().isEmpty());
    QStringList erwartet { u"index0.htm"_s, u"index1.htm"_s };
    for (int k = 0; k <= 20; ++k)
        erwartet << u"bild%1.htm"_s.arg(k);
    // The expected names were added in numeric order, but as text "bild10.htm" sorts before
    // "bild2.htm". Both lists go through the same sort so that the comparison does not depend on
    // the order the folder is listed in.
    erwartet.sort();
    QStringList dateien = QDir(tmp.file(u"web"_s)).entryList(QDir::Files);
    dateien.sort();
    // The comparison is exact: writing the pages must not leave other files behind, and the button
    // pictures and thumbnails are only referred to.
    EXPECT_EQ(dateien, erwartet);
    // Picture 20 belongs to the second index page and comes back to its own thumbnail.
    const QString bild20 = SeitenLesen(tmp.file(u"web/bild20.htm"_s));
    // Both ends of the link must agree on page and anchor. 20 / 20 = 1 gives index1.htm, and
    // "bild20" is the name that the thumbnail's cell carries there.
    EXPECT_TRUE(bild20.contains(u"<a href=\"index1.htm#bild20\">"_s)) << bild20.toStdString();
    EXPECT_TRUE(
        SeitenLesen(tmp.file(u"web/index1.htm"_s)).contains(u"<a name=\"bild20\" href=\"bild20.htm\">"_s));
    // The last index page has a disabled next cell; the first a disabled previous cell.
    EXPECT_TRUE(SeitenLesen(tmp.file(u"web/index1.htm"_s)).contains(u"navbtnrd.jpg"_s));
    EXPECT_TRUE(SeitenLesen(tmp.file(u"web/index0.htm"_s)).contains(u"navbtnld.jpg"_s));
}

TEST(HtmlSeiten, ZeilenTabellenMitTrenner)
{
    TempTree tmp;
    // Three per row and two rows make six pictures a page, so seven pictures need a second page
    // with a single, incomplete row. The caption setting is there so that caption cells appear at
    // all.
    const HtmlEinstellungen e = SeitenEinstellungen(tmp, tmp.mkdir(u"web"_s),
        { u"AnzProZeile=3"_s, u"ZeilenProSeite=2"_s, u"ThumbnailUnterschrift=5"_s });
    const QList<HTMLBILD> bilder = SeitenRecords(7);
    const CHtmlSeiten seiten(e, bilder, { false, true, 0, 0 });
    ASSERT_EQ(seiten.AnzahlIndexSeiten(), 2);
    // The caller supplies the page number, whether it is the first and the last page, and the
    // first and last picture index, both inclusive: 0 to 5, then 6 to 6. The two flags decide
    // which navigation cell is disabled.
    const QString erste = seiten.MiniaturSeite(0, true, false, 0, 5);
    const QString zweite = seiten.MiniaturSeite(1, false, true, 6, 6);
    // Each row is a table of its own, and the spacer stands between tables, not after the last:
    // two rows give two tables and one spacer, one row gives none.
    EXPECT_EQ(erste.count(u"<table border=\"1\" cellspacing=\"0\">"_s), 2);
    EXPECT_EQ(erste.count(u"</table>\r\n&nbsp;\r\n<table border=\"1\""_s), 1);
    EXPECT_EQ(zweite.count(u"<table border=\"1\" cellspacing=\"0\">"_s), 1);
    EXPECT_FALSE(zweite.contains(u"&nbsp;"_s));
    // One caption cell per picture of its row.
    EXPECT_EQ(erste.count(u"<td height=\"1\">"_s), 6);
    // The incomplete row is not padded to three cells.
    EXPECT_EQ(zweite.count(u"<td height=\"1\">"_s), 1);
    // Text navigation: the disabled cells show the label without a link.
    EXPECT_TRUE(erste.contains(
        u"<td width=\"200\" title=\"zur vorhergehenden Seite\"><p><font size=\"2\">zur vorhergehenden Seite</td>\r\n"_s));
    EXPECT_TRUE(zweite.contains(
        u"<td width=\"200\" title=\"zur vorhergehenden Seite\"><p><font size=\"2\"><a href=\"index0.htm\">zur vorhergehenden Seite</a></td>\r\n"_s));
    // The page is still text here, before it is encoded for the file, and the fixed label holds
    // "ä" as a character rather than an entity.
    EXPECT_TRUE(zweite.contains(
        u"<td width=\"200\" title=\"zur n\u00e4chsten Seite\"><p><font size=\"2\">zur n\u00e4chsten Seite</td>\r\n"_s));
}

TEST(HtmlSeiten, StartseiteUndNummern)
{
    TempTree tmp;
    struct Fall
    {
        QStringList zeilen;
        QStringList namen; // index pages 0, 1, 2
    };
    // Startseite replaces the name of page 0 alone and is lower-cased. In the last case
    // NummerMini=1 starts the count at 1 and three digits are filled with zeros, so page 0 becomes
    // seite001.htm.
    const Fall faelle[] = {
        { {}, { u"index0.htm"_s, u"index1.htm"_s, u"index2.htm"_s } },
        { { u"Startseite=Start.htm"_s }, { u"start.htm"_s, u"index1.htm"_s, u"index2.htm"_s } },
        { { u"NummerMini=1"_s, u"StellenzahlMini=3"_s, u"PrefixMini=Seite"_s },
            { u"seite001.htm"_s, u"seite002.htm"_s, u"seite003.htm"_s } },
    };
    // Names follow from the settings alone, so they can be asked for without any record.
    const QList<HTMLBILD> bilder;
    for (const Fall& f : faelle) {
        const HtmlEinstellungen e = SeitenEinstellungen(tmp, tmp.path(), f.zeilen);
        const CHtmlSeiten seiten(e, bilder, {});
        EXPECT_EQ(
            (QStringList { seiten.IndexSeitenName(0), seiten.IndexSeitenName(1), seiten.IndexSeitenName(2) }),
            f.namen);
    }
}

/// The default pages of one 400 × 300 picture, byte for byte.
TEST(HtmlSeiten, GoldeneSeiten)
{
    TempTree tmp;
    const HtmlEinstellungen e = SeitenEinstellungen(tmp, tmp.mkdir(u"web"_s));
    QList<HTMLBILD> bilder = SeitenRecords(1);
    // Sets the picture's size independently of SeitenRecords; the thumbnail's 80 × 60 still comes
    // from there, so changing it there changes these pages.
    bilder[0].nBildBreite = 800;
    bilder[0].nBildHoehe = 600;
    const CHtmlSeiten seiten(e, bilder, { true, true, 32, 32 });
    ASSERT_TRUE(seiten.SeitenSchreiben().isEmpty());
    const QString golden = testpaths::sourceDir() + u"/tests/export/golden/"_s;
    for (const QString& name : { u"index0.htm"_s, u"bild0.htm"_s }) {
        // Raw bytes are compared, so line ends count as well: a golden file whose \r\n was
        // converted by an editor or a checkout no longer matches. A failure prints the whole page
        // that was written.
        const QByteArray geschrieben = TempTree::read(tmp.file(u"web/"_s + name));
        EXPECT_EQ(geschrieben, TempTree::read(golden + name)) << name.toStdString() << ":\n"
                                                              << geschrieben.toStdString();
    }
}

TEST(HtmlSeiten, WebAdresseKopienMetaUndErweiterteNavigation)
{
    TempTree tmp;
    // The picture folder lies below the page folder and has a space and a "#" in its name, so
    // relative links must be built and escaped. The fields of EX1 and EX2 are those of HTMLNAVEX:
    // EX1 is a text shown on both kinds of page, EX2 a picture shown on picture pages only.
    const HtmlEinstellungen e = SeitenEinstellungen(tmp, tmp.mkdir(u"web"_s),
        { u"VerzBilder="_s + tmp.mkdir(u"web/mein bild#1"_s),
            u"WWW_Default=HTTP://Example.COM/Große Bilder"_s, u"MitOriginalbild=1"_s, u"LinkImBild=1"_s,
            u"Linktext=Original \"groß\""_s, u"Meta_Autor=Er sagte \"Hallo\""_s,
            u"Meta_Keys=Meer|Strand & Sonne"_s, u"Meta_Datum=1"_s, u"NavExHoehe=40"_s,
            u"EX1=100|Heim|1|Zur \"Start\"seite||1|1"_s, u"EX2=50|x.png|0|||0|1"_s,
            u"BildTitel=Titel <1>"_s });
    QList<HTMLBILD> bilder = SeitenRecords(1);
    bilder[0].strKopie = u"orgpic0.jpg"_s;
    bilder[0].nKopieBreite = 400;
    bilder[0].nKopieHoehe = 300;
    // 5000 / 1024 is 4.88 and is rounded down, hence "4 KByte" in the expected titles.
    bilder[0].nKopieBytes = 5000;
    // A fixed UTC time makes the date line predictable. Nothing is written in this test; the two
    // calls below return the pages as text.
    const CHtmlSeiten seiten(
        e, bilder, { false, false, 0, 0 }, QDateTime(QDate(2024, 2, 29), QTime(23, 5, 9), Qt::UTC));
    // A single record is first and last at once, so both flags are true.
    const QString bild = seiten.BildSeite(0, true, true, 0);
    const QString index = seiten.MiniaturSeite(0, true, true, 0, 0);
    struct Fall
    {
        // A reference, so `bild` and `index` must outlive the table.
        const QString& seite;
        QString teil;
    };
    // Escaping depends on the place: the link text turns "ß" into an entity, while the address
    // keeps it and escapes only the space. The "|" between keywords becomes a comma. x.png does
    // not exist, and its width and height are given as 0.
    const Fall faelle[] = {
        { bild, u"<title>Titel &lt;1&gt;</title>\r\n"_s },
        { bild, u"<meta name=\"author\" content=\"Er sagte &quot;Hallo&quot;\">\r\n"_s },
        { bild, u"<meta name=\"keywords\" content=\"Meer,Strand &amp; Sonne\">\r\n"_s },
        { bild, u"<meta name=\"date\" content=\"2024-02-29T23:05:09+00:00\">\r\n"_s },
        // The picture from the web address (path as typed), the copy from the picture folder.
        { bild,
            u"<td width=\"100%\"><a href=\"mein%20bild%231/orgpic0.jpg\" title=\"400 * 300 (4 KByte)\" target=\"_blank\"><img border=\"0\" src=\"http://example.com/Gro\u00dfe%20Bilder/pic0.jpg\" width=\"800\" height=\"600\"></a></td>\r\n"_s },
        { bild,
            u"<td align=\"right\" width=\"150\"><a href=\"mein%20bild%231/orgpic0.jpg\" title=\"400 * 300 (4 KByte)\" target=\"_blank\">Original &quot;gro&szlig;&quot;</a></td></tr></table>\r\n"_s },
        { bild,
            u"<table border=\"0\" height=\"40\"><tr>\r\n<td width=\"100\"><a title=\"Zur &quot;Start&quot;seite\">Heim</a></td>\r\n<td width=\"50\"><a><img border=\"0\" src=\"mein%20bild%231/x.png\" width=\"0\" height=\"0\"></a></td>\r\n</tr></table>\r\n"_s },
        // Thumbnails stay relative; the index page shows only the first element.
        { index, u"src=\"mein%20bild%231/tn0.jpg\""_s },
        { index,
            u"<table border=\"0\" height=\"40\"><tr>\r\n<td width=\"100\"><a title=\"Zur &quot;Start&quot;seite\">Heim</a></td>\r\n</tr></table>\r\n"_s },
    };
    for (const Fall& f : faelle)
        EXPECT_TRUE(f.seite.contains(f.teil)) << f.teil.toStdString() << "\nin\n" << f.seite.toStdString();
}

TEST(HtmlSeiten, KodierungDerDatei)
{
    struct Fall
    {
        QString codierung;
        QByteArray titel, kopf;
    };
    // Umlauts are entities in both encodings. "€" is the single byte 0x80 in Windows-1252, and 日本,
    // which has no place there, becomes the decimal references 26085 (U+65E5) and 26412 (U+672C).
    // UTF-8 holds all three directly.
    const Fall faelle[] = {
        { u"1"_s, "<title>5 \x80 Gr&uuml;&szlig;e aus &#26085;&#26412;</title>", "charset=windows-1252" },
        { u"2"_s, "<title>5 \xE2\x82\xAC Gr&uuml;&szlig;e aus \xE6\x97\xA5\xE6\x9C\xAC</title>",
            "charset=utf-8" },
    };
    for (const Fall& f : faelle) {
        // A new tree for each case, so that a page left by the first cannot satisfy the second.
        TempTree tmp;
        const HtmlEinstellungen e = SeitenEinstellungen(
            tmp, tmp.mkdir(u"web"_s), { u"Codierung="_s + f.codierung, u"BildTitel=5 € Grüße aus 日本"_s });
        const QList<HTMLBILD> bilder = SeitenRecords(1);
        ASSERT_TRUE(CHtmlSeiten(e, bilder, {}).SeitenSchreiben().isEmpty());
        const QByteArray bytes = TempTree::read(tmp.file(u"web/bild0.htm"_s));
        EXPECT_TRUE(bytes.contains(f.titel)) << bytes.toStdString();
        EXPECT_TRUE(
            bytes.contains("<meta http-equiv=\"Content-Type\" content=\"text/html; " + f.kopf + "\">\r\n"));
    }
}

TEST(HtmlSeiten, GeaenderteIniTeiltNichtDurchNull)
{
    TempTree tmp;
    const HtmlEinstellungen e = SeitenEinstellungen(tmp, tmp.mkdir(u"web"_s),
        { u"AnzProZeile=0"_s, u"ZeilenProSeite=-4"_s, u"StellenzahlBild=99999"_s, u"MiniBreite=0"_s });
    // The limits are already applied when the settings are read, before CHtmlSeiten exists. The
    // grid must be at least one by one because the page count is found by dividing by it; here
    // three pictures give three pages.
    EXPECT_EQ(e.nAnzProZeile, 1);
    EXPECT_EQ(e.nZeilenProSeite, 1);
    EXPECT_EQ(e.bildSeite.nStellen, 9);
    EXPECT_EQ(e.nMiniBreite, 10);
    const QList<HTMLBILD> bilder = SeitenRecords(3);
    const CHtmlSeiten seiten(e, bilder, {});
    EXPECT_EQ(seiten.AnzahlIndexSeiten(), 3);
    EXPECT_TRUE(seiten.SeitenSchreiben().isEmpty());
    // Nine digits are the most an INI file can ask for here, so picture 2 gets eight zeros before
    // its number.
    EXPECT_TRUE(QFile::exists(tmp.file(u"web/bild000000002.htm"_s)));
}

TEST(HtmlSeiten, SchreibfehlerWerdenGenannt)
{
    TempTree tmp;
    // The page folder is a file: no page can be created.
    const QString strDatei = tmp.write(u"kein-ordner"_s, "x");
    const HtmlEinstellungen e = SeitenEinstellungen(tmp, strDatei);
    const QList<HTMLBILD> bilder = SeitenRecords(2);
    const CHtmlSeiten seiten(e, bilder, {});
    // Writing goes on after a failure: the index page and both picture pages are each tried and
    // named with their full path, index page first.
    EXPECT_EQ(seiten.SeitenSchreiben(),
        (QStringList {
            strDatei + u"/index0.htm"_s, strDatei + u"/bild0.htm"_s, strDatei + u"/bild1.htm"_s }));
    // No record: nothing is written and nothing fails.
    const QList<HTMLBILD> keine;
    // The folder is still unusable, so an empty result shows that no page was even attempted.
    EXPECT_TRUE(CHtmlSeiten(e, keine, {}).SeitenSchreiben().isEmpty());
}

} // namespace
