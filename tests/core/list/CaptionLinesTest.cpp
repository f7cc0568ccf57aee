// The caption lines of one picture: field order and choice, cutting, the texts of every code,
// the sources of value-list and thesaurus texts, and the [VOLLBILD] values they come from.

#include "core/list/CaptionLines.h"

#include "core/record/Bild.h"
#include "core/util/FormatDatum.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/OleDateTime.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fills one picture with a different text or code in every field a caption can show, then checks
// the lines made from it. Data takes two routes: zeilen() packs flags, order, free text, maximum
// and date format into the settings and runs the whole line builder, while FeldText is called
// directly to look at a single field. Value-list and thesaurus texts come in through Sources,
// which the tests either replace with lambdas or leave empty to reach the program's own files.
// SetUp() must have run before m_bild is used, and since GoogleTest builds a new fixture object
// for each test, a test may change the picture without affecting the next.
class CaptionLinesTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        // The override hides the base version, so the services fixture has to be set up explicitly
        // before the picture is filled.
        CoreServicesFixture::SetUp();
        m_bild.SetText(u"Urlaub am Meer"_s, CBild::TEXT_BESCHREIBUNG);
        m_bild.SetText(u"Archiv"_s, CBild::TEXT_HERKUNFT);
        m_bild.SetText(u"Strand"_s, CBild::TEXT_SUCH1);
        m_bild.SetText(u"Sonne"_s, CBild::TEXT_SUCH2);
        m_bild.SetText(u"Bemerkt"_s, CBild::TEXT_BEMERKUNG);
        m_bild.SetText(u"/fotos/meer.jpg"_s, CBild::TEXT_DATEINAME);
        m_bild.SetText(u"Sig"_s, CBild::TEXT_SIGNATUR);
        m_bild.SetText(u"B-17"_s, CBild::TEXT_BESTELLNUMMER);
        m_bild.SetText(u"Erfasst"_s, CBild::TEXT_ERFBEMERKUNG);
        m_bild.SetBildSize(640, 480);
        m_bild.m_Datum = COleDateTime(2020, 5, 17, 14, 30, 0);
        // The five codes all differ, so a field that read its neighbour's member would show up as
        // a wrong number, for example BILDTYP#2 instead of BILDTYP#1.
        m_bild.m_nBildtyp = 1;
        m_bild.m_nAufnahme = 2;
        m_bild.m_nBewertung = 3;
        m_bild.m_nFotograf = 4;
        m_bild.m_nRechte = 5;
    }

    static QStringList zeilen(const CBild* pBild, quint32 nFlags, const QString& order, const QString* pDatei,
        const QString& frei, int nMax, const CaptionLines::Sources& sources, int nDatumFormat = 0)
    {
        // The list starts with one entry because the builder appends: if it cleared or overwrote
        // the caller's list, "vorher" would be gone from the result.
        QStringList z { u"vorher"_s };
        // The settings are initialised by position, so these five values depend on the member
        // order checkFlags, order, freeText, maxChars, dateFormat.
        CaptionLines::GetBildtextZeilen(
            pBild, { nFlags, order, frei, nMax, nDatumFormat }, pDatei, z, sources);
        return z;
    }

    CBild m_bild;
};

TEST_F(CaptionLinesTest, BildtextZeilen)
{
    CaptionLines::Sources dienste;
    // The answer echoes both arguments, so the expected lines prove which section was asked and
    // with which code: "RECHTE#5" means section RECHTE and m_nRechte.
    dienste.keyWortText
        = [](const QString& section, int nCode) { return section + u'#' + QString::number(nCode); };
    dienste.thesaurusText = [](const CBild&) { return u"Thesaurus"_s; };
    // Taken from the formatter itself, so this table checks only where the date stands; the
    // literal date text is pinned in the field code test below.
    const QString datum = FormatDatum(m_bild.m_Datum, 0);
    const QString datei = u"/anders/datei.jpg"_s;

    const struct
    {
        const char* name;
        // A field needs both its bit here and its code in the row: with flags 4 and row "2,4" only
        // the origin text "Archiv" appears.
        quint32 nFlags;
        // Field codes separated by commas, giving the order of the lines. An empty string selects
        // a built-in row, which yields 2, 4, 8, 16, 256, 64, 1 here and leaves out fields such as
        // 32 and 128 even with every flag set. An empty element ends the row: "2,,4" stops after
        // field 2 although 4 is ticked and has a text.
        QString order;
        // Null takes the file name from the picture; otherwise this name replaces it.
        const QString* pDatei;
        QString frei;
        // Longest line in characters. "Ein langer Bildtext" with 10 is first limited to "Ein
        // langer", then cut back to its last blank and given dots: "Ein ...". Without a blank in
        // the first 10 characters the cut is hard and has no dots, and a text of exactly 10 stays
        // whole. Zero or a negative maximum gives no lines at all.
        int nMax;
        // Only the lines added after "vorher". An empty text adds none, nor do the codes 512, 0
        // and 3, even with all flags set.
        QStringList erwartet;
    } faelle[] = {
        { "leere Reihe", 2 + 256, QString(), nullptr, QString(), 255, { u"Urlaub am Meer"_s, datum } },
        { "Tabellenreihe", 0xFFFFFFFF, QString(), nullptr, u"frei"_s, 255,
            { u"Urlaub am Meer"_s, u"Archiv"_s, u"Strand"_s, u"Sonne"_s, datum, u"/fotos/meer.jpg"_s,
                u"frei"_s } },
        { "eigene Reihe", 0xFFFFFFFF, u"1,64,2"_s, &datei, u"frei"_s, 255,
            { u"frei"_s, datei, u"Urlaub am Meer"_s } },
        { "leeres Feld", 2 + 4, u"2,,4"_s, nullptr, QString(), 255, { u"Urlaub am Meer"_s } },
        { "nicht angekreuzt", 4, u"2,4"_s, nullptr, QString(), 255, { u"Archiv"_s } },
        { "alle Codes", 0xFFFFFFFF, u"32,128,1024,2048,4096,8192,16384,32768,65536,131072,262144,512,0,3"_s,
            nullptr, QString(), 255,
            { u"Bemerkt"_s, u"640 * 480"_s, u"Sig"_s, u"B-17"_s, u"Erfasst"_s, u"BILDTYP#1"_s,
                u"AUFNAHME#2"_s, u"BEWERTUNG#3"_s, u"FOTOGRAF#4"_s, u"RECHTE#5"_s, u"Thesaurus"_s } },
        { "gekuerzt", 1, u"1"_s, nullptr, u"Ein langer Bildtext"_s, 10, { u"Ein ..."_s } },
        { "ohne Blank", 1, u"1"_s, nullptr, u"Fünfzehnzeiche"_s + u"n"_s, 10, { u"Fünfzehnze"_s } },
        { "genau", 1, u"1"_s, nullptr, u"Ein langer"_s, 10, { u"Ein langer"_s } },
        { "Maximum 0", 2, u"2"_s, nullptr, QString(), 0, {} },
        { "Maximum negativ", 2 + 1, u"2,1"_s, nullptr, u"frei"_s, -5, {} },
        { "leerer Text", 1 + 2, u"1,2"_s, nullptr, QString(), 255, { u"Urlaub am Meer"_s } },
    };
    for (const auto& f : faelle) {
        const QStringList z = zeilen(&m_bild, f.nFlags, f.order, f.pDatei, f.frei, f.nMax, dienste);
        EXPECT_EQ(z, QStringList { u"vorher"_s } + f.erwartet) << f.name << ": " << qPrintable(z.join(u'|'));
    }
}

// Every field code, as full screen, printing and the gallery all take it: with the picture, with
// a file name the caller shows (the gallery's JPEG, a printed thumbnail's name) and without a
// picture.
TEST_F(CaptionLinesTest, EveryFieldCodeGivesItsTextForEveryCaption)
{
    using namespace CaptionLines;
    Sources quellen;
    quellen.keyWortText
        = [](const QString& section, int nCode) { return section + u'#' + QString::number(nCode); };
    quellen.thesaurusText = [](const CBild&) { return u"Meer | Strand"_s; };
    CaptionLines::Settings einstellungen;
    einstellungen.freeText = u"Sommer 2020"_s;
    einstellungen.dateFormat = 0;
    const QString jpg = u"pic0007.jpg"_s;

    const struct
    {
        quint32 nCode;
        QString mitBild; ///< the picture, no file name given
        QString mitDatei; ///< the picture and `jpg`
        QString ohneBild; ///< no picture, `jpg` given
    } faelle[] = {
        { FELD_FREI, u"Sommer 2020"_s, u"Sommer 2020"_s, u"Sommer 2020"_s },
        { FELD_BESCHREIBUNG, u"Urlaub am Meer"_s, u"Urlaub am Meer"_s, {} },
        { FELD_HERKUNFT, u"Archiv"_s, u"Archiv"_s, {} },
        { FELD_SUCH1, u"Strand"_s, u"Strand"_s, {} },
        { FELD_SUCH2, u"Sonne"_s, u"Sonne"_s, {} },
        { FELD_BEMERKUNG, u"Bemerkt"_s, u"Bemerkt"_s, {} },
        { FELD_DATEINAME, u"/fotos/meer.jpg"_s, jpg, jpg },
        { FELD_GROESSE, u"640 * 480"_s, u"640 * 480"_s, {} },
        { FELD_DATUM, u"17.05.2020  14:30:00"_s, u"17.05.2020  14:30:00"_s, {} },
        { 512, {}, {}, {} }, // the database name is the printed captions' own
        { FELD_SIGNATUR, u"Sig"_s, u"Sig"_s, {} },
        { FELD_BESTELLNUMMER, u"B-17"_s, u"B-17"_s, {} },
        { FELD_ERFBEMERKUNG, u"Erfasst"_s, u"Erfasst"_s, {} },
        { FELD_BILDTYP, u"BILDTYP#1"_s, u"BILDTYP#1"_s, {} },
        { FELD_AUFNAHME, u"AUFNAHME#2"_s, u"AUFNAHME#2"_s, {} },
        { FELD_BEWERTUNG, u"BEWERTUNG#3"_s, u"BEWERTUNG#3"_s, {} },
        { FELD_FOTOGRAF, u"FOTOGRAF#4"_s, u"FOTOGRAF#4"_s, {} },
        { FELD_RECHTE, u"RECHTE#5"_s, u"RECHTE#5"_s, {} },
        { FELD_THESAURUS, u"Meer | Strand"_s, u"Meer | Strand"_s, {} },
        { 0, {}, {}, {} },
        { 3, {}, {}, {} }, // two codes at once are no field
        { 524288, {}, {}, {} },
    };
    for (const auto& f : faelle) {
        // The three checks below carry no message of their own, so the trace names the field code
        // that failed.
        SCOPED_TRACE(f.nCode);
        EXPECT_EQ(FeldText(&m_bild, f.nCode, einstellungen, nullptr, quellen), f.mitBild);
        EXPECT_EQ(FeldText(&m_bild, f.nCode, einstellungen, &jpg, quellen), f.mitDatei);
        EXPECT_EQ(FeldText(nullptr, f.nCode, einstellungen, &jpg, quellen), f.ohneBild);
    }
}

TEST_F(CaptionLinesTest, WithoutAPictureOnlyTheFreeTextAndAGivenFileNameMakeLines)
{
    const QString datei = u"/anders/datei.jpg"_s;
    const QString alle = u"1,2,4,8,16,32,64,128,256,1024,2048,4096,8192,16384,32768,65536,131072,262144"_s;
    // Set by either lambda. Without a picture there is no code to look up, so neither source may
    // be called, even though the row contains all value-list fields and the thesaurus.
    bool bGefragt = false;
    CaptionLines::Sources dienste;
    dienste.keyWortText = [&](const QString&, int) {
        bGefragt = true;
        return u"Wert"_s;
    };
    dienste.thesaurusText = [&](const CBild&) {
        bGefragt = true;
        return u"Thesaurus"_s;
    };
    EXPECT_EQ(zeilen(nullptr, 0xFFFFFFFF, alle, &datei, u"frei"_s, 255, dienste),
        (QStringList { u"vorher"_s, u"frei"_s, datei }));
    EXPECT_EQ(
        zeilen(nullptr, 0xFFFFFFFF, alle, nullptr, QString(), 255, dienste), QStringList { u"vorher"_s });
    EXPECT_FALSE(bGefragt);
}

TEST_F(CaptionLinesTest, DateFieldsTakeTheirFormatAndNullDatesGiveNoLine)
{
    const CaptionLines::Sources keine;
    // The same picture date is run through several formats, which shows that the number in the
    // settings reaches the formatter unchanged.
    for (const int nFormat : { 0, 2, 8, 22, 31 })
        EXPECT_EQ(zeilen(&m_bild, 256, u"256"_s, nullptr, QString(), 255, keine, nFormat),
            (QStringList { u"vorher"_s, FormatDatum(m_bild.m_Datum, nFormat) }))
            << nFormat;
    // A null date has to drop the line altogether, not leave an empty one behind "vorher".
    m_bild.m_Datum = COleDateTime::Null();
    EXPECT_EQ(zeilen(&m_bild, 256, u"256"_s, nullptr, QString(), 255, keine), QStringList { u"vorher"_s });
}

TEST_F(CaptionLinesTest, WithoutSourcesValueListsComeFromTheProgramsKeyWortFileAndThesaurusGivesNothing)
{
    TempTree tmp;
    const QString ordner = tmp.mkdir(u"geteilt"_s);
    // The umlaut is written as the Windows-1252 byte FC and must come back as "Müller", so the
    // lookup has to decode the file.
    tmp.write(u"geteilt/KeyWort.ini"_s,
        "[BILDTYP]\r\n1=Dia\r\n[AUFNAHME]\r\n2=Landschaft\r\n[BEWERTUNG]\r\n3=gut\r\n"
        "[FOTOGRAF]\r\n4=M\xFCller\r\n[RECHTE]\r\n9=frei\r\n");
    PrivateProfile ini(
        tmp.write(u"Korvinax.ini"_s, "[SharedPath]\r\nTextTreePath=" + ordner.toUtf8() + "\r\n"));
    // The service holds only the address, so ini must stay alive until zeilen() has looked up its
    // texts through TextTreePath.
    changeServices([&](CoreServices& s) { s.document.programProfile = &ini; });

    // Rechte 5 has no entry in the list: no line.
    EXPECT_EQ(
        zeilen(&m_bild, 0xFFFFFFFF, u"8192,16384,32768,65536,131072,262144"_s, nullptr, QString(), 255, {}),
        (QStringList { u"vorher"_s, u"Dia"_s, u"Landschaft"_s, u"gut"_s, u"Müller"_s }));
}

TEST_F(CaptionLinesTest, SettingsComeFromTheVollbildSectionWithTheirDefaults)
{
    TempTree tmp;
    const struct
    {
        const char* name;
        QByteArray ini;
        // The first case shows the defaults for an empty file: no flags, empty texts, 255
        // characters, date format 0. Values are taken as they stand: MAX_CHAR=-3 arrives as -3 and
        // is not clamped while reading; the line builder deals with it. CHECKFLAGS=262145 is
        // 262144 + 1, thesaurus and free text.
        CaptionLines::Settings erwartet;
    } faelle[] = {
        { "leer", "", { 0, QString(), QString(), 255, 0 } },
        { "alle",
            "[VOLLBILD]\r\nCHECKFLAGS=262145\r\nSORTIERREIHENFOLGE=1,262144\r\nBILDTEXT_FREI=Hallo Welt\r\n"
            "MAX_CHAR=40\r\nDatumFormat=22\r\n",
            { 262145, u"1,262144"_s, u"Hallo Welt"_s, 40, 22 } },
        // Other sections' keys of the same name are not the caption's.
        { "andere Section", "[TextBatch]\r\nDatumFormat=5\r\n[VOLLBILD]\r\nMAX_CHAR=-3\r\n",
            { 0, QString(), QString(), -3, 0 } },
    };
    for (const auto& f : faelle) {
        const PrivateProfile ini(tmp.write(u"%1.ini"_s.arg(QString::fromLatin1(f.name)), f.ini));
        const CaptionLines::Settings s = CaptionLines::readSettings(ini);
        // Compared member by member, so a failure shows which setting was read wrongly.
        EXPECT_EQ(s.checkFlags, f.erwartet.checkFlags) << f.name;
        EXPECT_EQ(s.order, f.erwartet.order) << f.name;
        EXPECT_EQ(s.freeText, f.erwartet.freeText) << f.name;
        EXPECT_EQ(s.maxChars, f.erwartet.maxChars) << f.name;
        EXPECT_EQ(s.dateFormat, f.erwartet.dateFormat) << f.name;
    }
}

} // namespace
