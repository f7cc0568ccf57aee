// The text treatment of the gallery's pages: generated names, truncation, escaping, colours, link
// targets, folders, the web address, the header lines and the bytes a page is written as.

#include "export/HtmlText.h"
#include "core/record/Bild.h"
#include "export/HtmlBildTexte.h"
#include "export/HtmlEinstellungen.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(HtmlText, DateinamenUndAnker)
{
    struct Fall
    {
        QString ziel, prefix;
        int stellen, nummer;
        QString ext, erwartet;
    };
    // The digit count is a minimum width: 123 with two digits stays whole. It is capped at 32, so
    // the last case expects 31 zeros and the 5. The extension is lower-cased together with the
    // name.
    const Fall faelle[] = {
        { {}, u"pic"_s, 4, 1, u".jpg"_s, u"pic0001.jpg"_s },
        { {}, u"pic"_s, 0, 1, u".jpg"_s, u"pic1.jpg"_s },
        { {}, u"pic"_s, 2, 123, u".jpg"_s, u"pic123.jpg"_s }, // a width below the length
        { {}, u"Bild"_s, 0, 0, u".HTM"_s, u"bild0.htm"_s },
        // Only the name is lower-cased: on Linux "Web" and "web" are two folders.
        { u"/tmp/Web/Galerie/"_s, u"Bild"_s, 3, 7, u".htm"_s, u"/tmp/Web/Galerie/bild007.htm"_s },
        // An edited digit count does not make a name of a billion zeros.
        { {}, u"tn"_s, 1000000000, 5, u".jpg"_s, u"tn"_s + QString(31, u'0') + u"5.jpg"_s },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(HtmlDateiname(f.ziel, f.prefix, f.stellen, f.nummer, f.ext), f.erwartet)
            << f.erwartet.toStdString();
    // The same prefix, digits and number as in a file name, without the extension, so an anchor
    // and its picture page correspond.
    EXPECT_EQ(HtmlAnker(u"Bild"_s, 3, 20), u"bild020"_s);
}

TEST(HtmlText, Kuerzen)
{
    struct Fall
    {
        QString text;
        int max;
        QString erwartet;
    };
    // The text has 23 characters. At 20 the cut falls inside "Meer", so the broken word goes and
    // "..." follows the last space, which makes 22 characters, more than the limit. At 15 the
    // remaining piece has no space and gets no dots. A limit equal to the length cuts nothing, and
    // a negative one acts like 0.
    const Fall faelle[] = {
        { u"Sonnenuntergang am Meer"_s, 20, u"Sonnenuntergang am ..."_s },
        { u"Sonnenuntergang am Meer"_s, 15, u"Sonnenuntergang"_s },
        { u"Sonnenuntergang am Meer"_s, 0, u""_s },
        { u"Sonnenuntergang am Meer"_s, 23, u"Sonnenuntergang am Meer"_s },
        { u"Sonnenuntergang am Meer"_s, -3, u""_s },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(HtmlKuerzen(f.text, f.max), f.erwartet) << f.max;
}

TEST(HtmlText, MaskierenAttributeUndLinkziele)
{
    EXPECT_EQ(
        HtmlMaskieren(u"Müller & Söhne <Hamburg>"_s), u"M&uuml;ller &amp; S&ouml;hne &lt;Hamburg&gt;"_s);
    EXPECT_EQ(HtmlMaskieren(u"ÄÖÜäöüß"_s), u"&Auml;&Ouml;&Uuml;&auml;&ouml;&uuml;&szlig;"_s);
    // A double quote would end the attribute it stands in (title, alt, meta content).
    EXPECT_EQ(HtmlMaskieren(u"Er sagte \"Hallo\""_s), u"Er sagte &quot;Hallo&quot;"_s);
    // Only the double quote is replaced here; "&" and "<" pass unchanged, so entities already in
    // the text are not escaped a second time.
    EXPECT_EQ(HtmlAttribut(u"Er sagte \"Hallo\" & <mehr>"_s), u"Er sagte &quot;Hallo&quot; & <mehr>"_s);
    // "/" stays, so a whole path can be passed. "#" and "?" must be escaped or a browser would
    // take the rest for a fragment or a query. "%" is escaped too, so a second pass would alter
    // the result: "%20" would become "%2520".
    EXPECT_EQ(HtmlUrl(u"mein bild#1/50%?\"x\".jpg"_s), u"mein%20bild%231/50%25%3F%22x%22.jpg"_s);
    EXPECT_EQ(HtmlUrl(u"bilder/tn0.jpg"_s), u"bilder/tn0.jpg"_s);
}

TEST(HtmlText, Farben)
{
    struct Fall
    {
        quint32 colorref;
        QString schrift, hintergrund;
    };
    // A COLORREF holds red in its lowest byte, so the bytes are reversed for HTML: 0x123456 has
    // red 56, green 34 and blue 12. Font colours are lower case with "#", background colours upper
    // case without it.
    const Fall faelle[] = {
        { 0x0000FFu, u"#ff0000"_s, u"FF0000"_s },
        { 0x123456u, u"#563412"_s, u"563412"_s },
        { 0xFFFFFFu, u"#ffffff"_s, u"FFFFFF"_s },
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(HtmlFarbe(ColorRef(f.colorref)), f.schrift);
        EXPECT_EQ(HtmlHintergrundFarbe(ColorRef(f.colorref)), f.hintergrund);
    }
}

TEST(HtmlText, OrdnerUndRelativerOrdner)
{
    // The path is trimmed, "." and ".." are resolved and a closing "/" is added. Blank input stays
    // empty and does not turn into the root folder.
    EXPECT_EQ(HtmlOrdner(u"/tmp/web/../web/./bilder  "_s), u"/tmp/web/bilder/"_s);
    EXPECT_EQ(HtmlOrdner(u"   "_s), u""_s);
    struct Fall
    {
        QString seiten, bilder, relativ;
        bool unter;
    };
    // The closing "/" on both paths is what keeps "/tmp/website/" from counting as below
    // "/tmp/web/". The page folder itself is not below itself, and wherever the answer is false
    // the relative folder is empty.
    const Fall faelle[] = {
        { u"/tmp/web/"_s, u"/tmp/web/bilder/"_s, u"bilder/"_s, true },
        { u"/tmp/web/"_s, u"/tmp/web/a/b/"_s, u"a/b/"_s, true },
        // A folder that only begins with the page folder's name is not below it.
        { u"/tmp/web/"_s, u"/tmp/website/bilder/"_s, u""_s, false },
        // Case counts on Linux.
        { u"/tmp/Web/"_s, u"/tmp/web/bilder/"_s, u""_s, false },
        { u"/tmp/web/"_s, u"/tmp/web/"_s, u""_s, false },
        { u"/tmp/web/"_s, u""_s, u""_s, false },
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(HtmlIstUnterordner(f.seiten, f.bilder), f.unter) << f.bilder.toStdString();
        EXPECT_EQ(HtmlRelativerOrdner(f.seiten, f.bilder), f.relativ) << f.bilder.toStdString();
    }
}

TEST(HtmlText, WebAdresseBehaeltDenPfad)
{
    struct Fall
    {
        QString eingabe, erwartet;
    };
    // Scheme and host are lower-cased because their case has no meaning, while the path may be
    // case-sensitive on the server. Backslashes become slashes, a port is kept and a closing "/"
    // is added. Without a scheme the part before the first slash is taken as the host.
    const Fall faelle[] = {
        { u"  HTTP://Example.COM/Galerie/Bilder "_s, u"http://example.com/Galerie/Bilder/"_s },
        { u"https://Foto.Example.org:8080\\Urlaub\\Sommer"_s,
            u"https://foto.example.org:8080/Urlaub/Sommer/"_s },
        { u"http://Example.com"_s, u"http://example.com/"_s },
        { u"www.Example.com/Fotos"_s, u"www.example.com/Fotos/"_s },
        { u""_s, u""_s },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(HtmlWebAdresse(f.eingabe), f.erwartet) << f.eingabe.toStdString();
}

TEST(HtmlText, Bildunterschrift)
{
    CBild bild;
    bild.SetText(u"Sonnenuntergang am Meer"_s, CBild::TEXT_SUCH1);
    bild.SetText(u"Zweiter Begriff"_s, CBild::TEXT_SUCH2);
    bild.SetText(u"Müller & Söhne"_s, CBild::TEXT_BESCHREIBUNG);
    bild.SetText(u"Hamburg"_s, CBild::TEXT_HERKUNFT);
    // Longer than the limit of 20 used below, so that mode 6 can show that it does not cut.
    const QString frei = u"Ein sehr langer freier Text über alles"_s;
    struct Fall
    {
        int modus;
        QString erwartet;
    };
    // The limit counts characters before escaping: "Müller & Söhne" has 14 and stays whole,
    // although its escaped form has 28. An unknown mode such as 9 falls back to the file name,
    // like mode 5.
    const Fall faelle[] = {
        { 0, u""_s },
        { 1, u"Sonnenuntergang am ..."_s },
        { 2, u"Zweiter Begriff"_s },
        { 3, u"M&uuml;ller &amp; S&ouml;hne"_s },
        { 4, u"Hamburg"_s },
        { 5, u"pic0.jpg"_s },
        { 6, u"Ein sehr langer freier Text &uuml;ber alles"_s }, // uncut
        { 9, u"pic0.jpg"_s },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(HtmlBildunterschrift(&bild, f.modus, u"pic0.jpg"_s, frei, 20), f.erwartet) << f.modus;
}

TEST(HtmlText, Bildueberschrift)
{
    CBild bild;
    bild.SetText(u"Strand"_s, CBild::TEXT_BESCHREIBUNG);
    bild.SetText(u"Sylt"_s, CBild::TEXT_HERKUNFT);
    bild.m_nBildtyp = 3;
    bild.m_Datum = COleDateTime();
    // A null date is what makes code 256 give an empty line below.
    bild.m_Datum.SetStatus(COleDateTime::null);
    HtmlTextQuellen quellen;
    // Stands in for the lookup of key words and returns section and code, so the expected
    // "BILDTYP:3" shows what was asked for without any key word file.
    quellen.keyWortText
        = [](const QString& strSection, int nCode) { return strSection + u':' + QString::number(nCode); };
    struct Fall
    {
        quint32 bits;
        QString sort;
        QStringList erwartet;
    };
    // A line needs both its bit in `bits` and its number in `sort`, and `sort` alone sets the
    // order: "4,2,4" gives the origin twice. With no bits set, a full sort list gives nothing. "0
    // * 0" is the size of a picture that never had one set.
    const Fall faelle[] = {
        // 512 and 9999 give no line; the empty field ends the list before 4.
        { 2 | 4 | 512, u"2,512,9999,,4"_s, { u"Strand"_s } },
        { 2 | 4, u"4,2,4"_s, { u"Sylt"_s, u"Strand"_s, u"Sylt"_s } },
        // The free text is cut like every header line; a picture without date gives an empty line.
        { 1 | 256 | 8192, u"1,256,8192"_s, { u"Freier Kopf &amp; ..."_s, u""_s, u"BILDTYP:3"_s } },
        { 64 | 128, u"64,128"_s, { u"pic7.jpg"_s, u"0 * 0"_s } },
        { 0, u"1,2,4"_s, {} },
    };
    for (const Fall& f : faelle) {
        QStringList zeilen;
        HtmlBildueberschrift(
            &bild, f.bits, f.sort, u"pic7.jpg"_s, u"Freier Kopf & Text"_s, 15, zeilen, quellen);
        EXPECT_EQ(zeilen, f.erwartet) << f.sort.toStdString();
    }
    // Only empty lines: a table without rows.
    EXPECT_EQ(HtmlKopfTabelle({ u""_s }, u"#000000"_s, 3, u"center"_s),
        u"<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\r\n</table>\r\n"_s);
    // No lines at all give no table, unlike a list that holds only blank ones.
    EXPECT_EQ(HtmlKopfTabelle({}, u"#000000"_s, 3, u"center"_s), u""_s);
}

TEST(HtmlText, Kodieren)
{
    struct Fall
    {
        QString text;
        HtmlKodierung kodierung;
        QByteArray erwartet;
    };
    // Umlauts stay single bytes here, since entities are made by HtmlMaskieren and not by the
    // encoder. The emoji is two UTF-16 units but must become one reference, 128512 (U+1F600). The
    // literals are split before "e" because it is a hex digit and would be read as part of the
    // escape \xDF.
    const Fall faelle[] = {
        { u"Grüße – 5 €"_s, HtmlKodierung::Windows1252,
            QByteArray("Gr\xFC\xDF"
                       "e \x96 5 \x80") },
        { u"Tokyo 日本"_s, HtmlKodierung::Windows1252, QByteArray("Tokyo &#26085;&#26412;") },
        { u"a😀b"_s, HtmlKodierung::Windows1252, QByteArray("a&#128512;b") },
        { u"Grüße 日本"_s, HtmlKodierung::Utf8,
            QByteArray("Gr\xC3\xBC\xC3\x9F"
                       "e \xE6\x97\xA5\xE6\x9C\xAC") },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(HtmlKodieren(f.text, f.kodierung), f.erwartet) << f.erwartet.toStdString();
    EXPECT_EQ(HtmlKodierungsZeile(HtmlKodierung::Windows1252),
        u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"_s);
}

TEST(HtmlText, NavExText)
{
    HTMLNAVEX ex = HTMLNAVEX::Lesen(u"120|Start|1|Zur Startseite|Home.htm|1|0"_s);
    EXPECT_EQ(ex.nBreite, 120);
    EXPECT_EQ(ex.strText, u"Start"_s);
    EXPECT_EQ(ex.bAlsText, 1);
    EXPECT_EQ(ex.strTooltip, u"Zur Startseite"_s);
    EXPECT_EQ(ex.strReferenz, u"Home.htm"_s);
    EXPECT_EQ(ex.bMiniatur, 1);
    EXPECT_EQ(ex.bBild, 0);
    // Seven fields in a fixed order; as long as none contains a "|", Text() gives back exactly
    // what Lesen() was given.
    EXPECT_EQ(ex.Text(), u"120|Start|1|Zur Startseite|Home.htm|1|0"_s);
    // A "|" typed into a tooltip splits it when it is read back.
    ex.strTooltip = u"a|b"_s;
    const HTMLNAVEX zurueck = HTMLNAVEX::Lesen(ex.Text());
    EXPECT_EQ(zurueck.strTooltip, u"a"_s);
    EXPECT_EQ(zurueck.strReferenz, u"b"_s);
}

} // namespace

namespace {

// A suite of its own, because googletest does not allow TEST and TEST_F in the same suite and only
// this test needs the core services.
class HtmlThesaurusTest : public CoreServicesFixture
{
};

// Without a source of its own the thesaurus line holds the picture's terms from the shared
// "Thesaurus.txt", escaped like every header line.
TEST_F(HtmlThesaurusTest, TheThesaurusLineComesFromTheSharedFile)
{
    TempTree tmp;
    PrivateProfile ini(tmp.write(
        u"Korvinax.ini"_s, "[SharedPath]\r\nTextTreePath=" + tmp.mkdir(u"geteilt"_s).toUtf8() + "\r\n"));
    // The services keep a pointer to the local `ini`, so it has to live until the header line is
    // built. The folder set in it is where Thesaurus.txt is looked up.
    changeServices([&](CoreServices& s) { s.document.programProfile = &ini; });
    // 0xE4 is "ä" in Windows-1252: this file has no byte order mark and is not UTF-8.
    tmp.write(u"geteilt/Thesaurus.txt"_s, "[Thesaurus]\r\n3=Natur & Tiere\r\n9=Natur|B\xE4ume\r\n");
    CBild bild;
    bild.m_Thesaurus = { 9, 3 };
    QStringList zeilen;
    HtmlBildueberschrift(&bild, 262144, u"262144"_s, u"pic7.jpg"_s, QString(), 255, zeilen);
    // Both terms share one list entry, each closed by \r\n. The term of 3 comes first although 9
    // was given first, and the "|" between levels gets a space on either side.
    EXPECT_EQ(zeilen, QStringList { u"Natur &amp; Tiere\r\nNatur | B&auml;ume\r\n"_s });
}

} // namespace
