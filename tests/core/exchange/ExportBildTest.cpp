/*
 * Pins down the packed picture record: a 131-byte head of little-endian fields and offsets, then a
 * pool of NUL-terminated strings. Pictures are packed as exchange records, which carry only the
 * file extension, or as block records, which carry the whole path, and are unpacked through the
 * import record into another picture. Expected bytes are written out by hand, so an error made
 * equally in packing and unpacking still shows. Damaged input is passed in buffers of its exact
 * size, and each refusal must leave the caller's objects as they were. The last tests cover the
 * import record itself: its clearing, its text keys, its slots and the array that owns such
 * records.
 */
#include "core/exchange/ExportBild.h"
#include "resources/StringIds.h"

#include "core/exchange/BildDatenEintrag.h"
#include "core/record/Bild.h"
#include "resources/StringTable.h"

#include <QtCore/QtEndian>
#include <bit>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

using namespace ExportBild;

namespace {

// Gives UTF-8 as std::string, which googletest prints as readable text when a comparison fails.
std::string str(const QString& text)
{
    return text.toStdString();
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text); // spaces and line breaks are skipped
}

// The offset counts from the start of the record and is not checked.
quint16 u16(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

// data() detaches a shared QByteArray first, so patching a copy leaves the array it was copied
// from unchanged.
void setU16(QByteArray& bytes, qsizetype offset, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + offset);
}

// A copy in a buffer of exactly its size, without the terminator QByteArray keeps
// behind its data, so AddressSanitizer sees any read past the end.
class ExactBytes
{
public:
    // At least one byte is allocated, so an empty input still has a real address behind it.
    explicit ExactBytes(const QByteArray& bytes)
        : m_data(std::make_unique<char[]>(size_t(std::max<qsizetype>(bytes.size(), 1))))
    {
        std::copy(bytes.begin(), bytes.end(), m_data.get());
        // fromRawData does not copy: the view points into m_data, and so do copies of the view.
        // The object must outlive them; as a temporary inside a call it lives until that full
        // expression ends.
        m_view = QByteArray::fromRawData(m_data.get(), bytes.size());
    }
    const QByteArray& view() const { return m_view; }

private:
    std::unique_ptr<char[]> m_data;
    QByteArray m_view;
};

// Every value of a picture record that the packed record or the import record can touch,
// by name, so a test can tell exactly which ones changed.
std::map<std::string, std::string> felder(const CBild& bild)
{
    // Texts get the keys "T0", "T1" and so on by slot number, which is how the tests below name a
    // text.
    std::map<std::string, std::string> f;
    for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot)
        f["T" + std::to_string(slot)] = str(bild.GetText(slot));
    // Status and day count are both part of the value, so two null dates with different leftover
    // numbers count as different.
    auto datum = [](const COleDateTime& d) {
        return std::to_string(int(d.GetStatus())) + "/" + std::to_string(d.m_dt);
    };
    f["Datum"] = datum(bild.m_Datum);
    f["ErfDatum"] = datum(bild.m_ErfDatum);
    f["Sort"] = std::to_string(bild.m_nSort);
    f["Flags"] = std::to_string(bild.m_nFlags);
    std::string thesaurus;
    for (quint16 id : bild.m_Thesaurus)
        thesaurus += std::to_string(id) + ",";
    f["Thesaurus"] = thesaurus;
    f["Medium"] = std::to_string(bild.m_nMedium);
    f["Bildtyp"] = std::to_string(bild.m_nBildtyp);
    f["Aufnahme"] = std::to_string(bild.m_nAufnahme);
    f["Bewertung"] = std::to_string(bild.m_nBewertung);
    f["Fotograf"] = std::to_string(bild.m_nFotograf);
    f["Rechte"] = std::to_string(bild.m_nRechte);
    return f;
}

// A picture with every carried value set, texts with umlauts and emoji.
void fuelleVoll(CBild& bild, const QString& pfad)
{
    // Every slot gets its own text first, so a mix-up of two slots shows. The lines below then
    // replace some with harder cases: an emoji that Windows-1252 lacks, signs such as € and Œ that
    // it has, and a line break.
    for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot)
        bild.SetText(QStringLiteral("Text %1 äöüß").arg(slot), slot);
    bild.SetText(pfad, CBild::TEXT_DATEINAME);
    bild.SetText(QStringLiteral("K=1;F=2;"), CBild::TEXT_OPTION);
    bild.SetText(QStringLiteral("Urlaub 😀 am Meer"), CBild::TEXT_BESCHREIBUNG);
    bild.SetText(QStringLiteral("Größe €"), CBild::TEXT_HERKUNFT);
    bild.SetText(QStringLiteral("Zeile 1\r\nZeile 2"), CBild::TEXT_MEMO1);
    bild.SetText(QStringLiteral("Œuvre – ½"), CBild::TEXT_EXTRA5);
    bild.m_Datum = COleDateTime(2023, 1, 2, 18, 0, 0);
    bild.m_ErfDatum = COleDateTime::Null();
    // The values sit at the edges of their fields: a negative sort number, ten thesaurus numbers,
    // which is all the record holds, with 65535 among them, and 255 as a one-byte code.
    bild.m_nSort = -123456;
    bild.m_nFlags = CBild::FLAG_MARKED | CBild::FLAG_SELECTED;
    bild.m_Thesaurus = { 1, 2, 300, 4000, 65535, 6, 7, 8, 9, 10 };
    bild.m_nMedium = 1;
    bild.m_nBildtyp = 2;
    bild.m_nAufnahme = 3;
    bild.m_nBewertung = 4;
    bild.m_nFotograf = 5;
    bild.m_nRechte = 255;
}

QByteArray blockRecord(const CBild& bild, const QString& pfad)
{
    QByteArray record;
    EXPECT_EQ(CUtilExport::MakeBlockExportBild(bild, pfad, record), ExportBildFehler::Ok);
    return record;
}

QByteArray block(const QList<QByteArray>& records, int anzahl = -1)
{
    // A block is a 16-bit count followed by the records without gaps. Passing anzahl writes a
    // count that need not match the records.
    QByteArray b(2, '\0');
    setU16(b, 0, quint16(anzahl < 0 ? records.size() : anzahl));
    for (const QByteArray& r : records)
        b += r;
    return b;
}

} // namespace

// ---- exact bytes ----

TEST(ExportBildFormat, ExchangeRecordHasExactBytes)
{
    CBild bild;
    bild.SetText(QStringLiteral("/bilder/urlaub/a.jpg"), CBild::TEXT_DATEINAME); // gives the extension
    bild.SetText(QStringLiteral("K=1;"), CBild::TEXT_OPTION); // not carried
    bild.SetText(QStringLiteral("db7"), CBild::TEXT_DBKEY); // not carried
    bild.SetText(QStringLiteral("Ab"), CBild::TEXT_BESCHREIBUNG);
    bild.SetText(QStringLiteral("Ö"), CBild::TEXT_HERKUNFT);
    // Day 45000 at noon, a value a double holds exactly, so its eight bytes can be written down
    // and compared.
    bild.m_Datum = COleDateTime(45000.5);
    bild.m_ErfDatum = COleDateTime::Null();
    bild.m_nSort = 7;
    bild.m_nFlags = CBild::FLAG_MARKED | CBild::FLAG_SELECTED;
    // The second number has two different bytes, so its stored form 01 02 shows the byte order.
    bild.m_Thesaurus = { 3, 0x0201 };
    bild.m_nMedium = 1;
    bild.m_nBildtyp = 2;
    bild.m_nAufnahme = 3;
    bild.m_nBewertung = 4;
    bild.m_nFotograf = 5;
    bild.m_nRechte = 6;

    // The pool has 22 bytes: "jpg" takes 4, "Ab" 3, "Ö" 2, and the 13 empty texts one NUL each.
    // With the head of 131 that gives the length 153, or 99 in hex. Offsets count from the start
    // of the pool, so "Ab" is at 4, "Ö" at 7 and the first empty text at 9.
    const QByteArray expected = hex(
        "99 00" // 0 length 153
        "00 00 00 00" // 2 data position (set by the writer)
        "00 00" // 6 file text at pool 0
        "04 00 07 00 09 00 0a 00 0b 00" // 8 slots 0-4
        "00 00 00 00 10 f9 e5 40" // 18 Datum 45000.5
        "00" // 26 valid
        "0c 00" // 27 Memo1
        "07 00 00 00" // 29 Sort
        "01 00 00 00" // 33 marker
        "0d 00 0e 00 0f 00 10 00 11 00 12 00 13 00 14 00 15 00" // 37 slots 9-12, 14-18
        "00 00 00 00 00 00 00 00" // 55 ErfDatum day count 0
        "02" // 63 null
        "02" // 64 two thesaurus numbers
        "03 00 01 02" // 65 numbers 3, 513
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" // unused numbers
        "01 02 03 04 05 06" // 85 codes
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000" // 91 reserved
        "6a 70 67 00" // pool 0: "jpg"
        "41 62 00" // pool 4: "Ab"
        "d6 00" // pool 7: "Ö" in Windows-1252
        "00 00 00 00 00 00 00 00 00 00 00 00 00"); // pool 9-21: empty texts
    ASSERT_EQ(expected.size(), 153);

    QByteArray record;
    ASSERT_EQ(CUtilExport::MakeExportBild(bild, record), ExportBildFehler::Ok);
    // Compared as hex text so that a failure shows readable bytes.
    EXPECT_EQ(record.toHex(' '), expected.toHex(' '));

    // And what the Windows program wrote reads back the same.
    BILDDATEN_EINTRAG eintrag;
    ASSERT_EQ(CUtilExport::UnpackExportBild(ExactBytes(expected).view(), eintrag), ExportBildFehler::Ok);
    EXPECT_EQ(str(eintrag.Herkunft), "Ö");
    EXPECT_EQ(str(eintrag.Beschreibung), "Ab");
    EXPECT_EQ(eintrag.Datum.m_dt, 45000.5);
    EXPECT_TRUE(eintrag.Datum.isValid());
    EXPECT_TRUE(eintrag.ErfDatum.isNull());
    QString dateiText;
    ASSERT_TRUE(CUtilExport::GetExportBildDateiText(expected, dateiText));
    EXPECT_EQ(str(dateiText), "jpg");
}

TEST(ExportBildFormat, EmptyPictureGivesOneNulPerText)
{
    CBild bild;
    bild.SetExtention(u"tif"); // no path known: the record's own extension
    QByteArray record;
    ASSERT_EQ(CUtilExport::MakeExportBild(bild, record), ExportBildFehler::Ok);
    // The total is 131 + 4 + 15 = 150 bytes: the extension with its NUL, then one NUL for each of
    // the fifteen texts.
    ASSERT_EQ(record.size(), KOPF_GROESSE + 4 + 15);
    EXPECT_EQ(u16(record, OFS_LAENGE), record.size());
    EXPECT_EQ(record.mid(KOPF_GROESSE, 4), QByteArray("tif\0", 4));
    // Empty texts do not share a NUL: text i lies at offset 4 + i, right behind the four bytes of
    // "tif".
    for (size_t i = 0; i < POOL_OFFSETFELDER.size(); ++i) {
        const int offset = u16(record, POOL_OFFSETFELDER[i]);
        EXPECT_EQ(offset, 4 + int(i)) << "slot " << POOL_SLOTS[i];
        EXPECT_EQ(record[KOPF_GROESSE + offset], '\0');
    }
}

TEST(ExportBildFormat, BlockRecordIsOneByteLongerThanItsStrings)
{
    CBild bild;
    const QString pfad = QStringLiteral("/home/anna/a/b/c.jpg");
    ASSERT_EQ(pfad.size(), 20);
    // The strings need 131 + 21 for the path + 15 empty texts = 167 bytes, but the record has 168.
    // The extra byte belongs to the block format and is counted in the length field.
    const QByteArray record = blockRecord(bild, pfad);
    EXPECT_EQ(record.size(), 168);
    EXPECT_EQ(record.size(), BLOCK_ZUSCHLAG + 20);
    EXPECT_EQ(u16(record, OFS_LAENGE), 168);
    EXPECT_EQ(u16(record, OFS_DATEITEXT), 0);
    // A block has no data file, so the position stays 0 and the file text holds the complete path.
    EXPECT_EQ(CUtilExport::GetExportBildDatenPosition(record), 0u);
    EXPECT_EQ(record.back(), '\0');
    QString text;
    ASSERT_TRUE(CUtilExport::GetExportBildDateiText(record, text));
    EXPECT_EQ(text, pfad);
}

TEST(ExportBildFormat, DataPositionIsStoredLittleEndianWithin32Bits)
{
    CBild bild;
    QByteArray record = blockRecord(bild, u"/a.jpg"_qs);
    // The largest value the 32-bit field can hold. One more would be stored as 0 if it were cut
    // down, so it must be refused.
    ASSERT_TRUE(CUtilExport::SetExportBildDatenPosition(record, 0xFFFFFFFFll));
    EXPECT_EQ(record.mid(OFS_DATENPOSITION, 4), hex("ff ff ff ff"));
    ASSERT_TRUE(CUtilExport::SetExportBildDatenPosition(record, 0x01020304));
    EXPECT_EQ(record.mid(OFS_DATENPOSITION, 4), hex("04 03 02 01"));
    EXPECT_EQ(CUtilExport::GetExportBildDatenPosition(record), 0x01020304u);

    const QByteArray vorher = record;
    EXPECT_FALSE(CUtilExport::SetExportBildDatenPosition(record, 0x100000000ll));
    EXPECT_FALSE(CUtilExport::SetExportBildDatenPosition(record, -1));
    // A refused position leaves the earlier one in the record.
    EXPECT_EQ(record, vorher);
}

// ---- round trip ----

TEST(ExportBildRoundTrip, EveryCarriedValueComesBack)
{
    struct Fall
    {
        const char* name;
        COleDateTime datum;
        COleDateTime erfDatum;
        bool markiert;
        bool block;
    };
    // Together the cases take both record kinds, set and unset marks, and all three date statuses.
    // They include dates before the OLE day zero in 1899, whose day counts are negative.
    const Fall faelle[] = {
        { "exchange, valid Datum, null ErfDatum", COleDateTime(2023, 1, 2, 18, 0, 0), COleDateTime::Null(),
            true, false },
        { "block, null Datum, valid ErfDatum", COleDateTime::Null(), COleDateTime(1950, 6, 7, 8, 9, 10),
            false, true },
        { "block, invalid Datum before 1899", COleDateTime(-1.25, COleDateTime::invalid),
            COleDateTime(1800, 2, 3, 4, 5, 6), true, true },
    };
    const QString pfad = QStringLiteral("/home/jürgen/Bilder/Strand 😀/Größe.jpeg");
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        CBild quelle;
        fuelleVoll(quelle, pfad);
        quelle.m_Datum = fall.datum;
        quelle.m_ErfDatum = fall.erfDatum;
        // The unmarked case sets another flag instead, so the record's mark must come from
        // FLAG_MARKED alone and not from any nonzero flags.
        quelle.m_nFlags = fall.markiert ? CBild::FLAG_MARKED : CBild::FLAG_SELECTED;

        QByteArray record;
        if (fall.block)
            record = blockRecord(quelle, pfad);
        else
            ASSERT_EQ(CUtilExport::MakeExportBild(quelle, record), ExportBildFehler::Ok);

        QString dateiText;
        ASSERT_TRUE(CUtilExport::GetExportBildDateiText(record, dateiText));
        // The exchange record keeps only the extension, because the picture itself travels in the
        // data file; the block record names the file by its full path.
        EXPECT_EQ(str(dateiText), fall.block ? str(pfad) : "jpeg");

        BILDDATEN_EINTRAG eintrag;
        ClearBildDatenEintrag(&eintrag);
        ASSERT_EQ(CUtilExport::UnpackExportBild(ExactBytes(record).view(), eintrag), ExportBildFehler::Ok);
        EXPECT_EQ(str(eintrag.Herkunft), "Größe €");
        EXPECT_EQ(eintrag.Markiert, fall.markiert ? 1 : 0);
        EXPECT_EQ(eintrag.AnzThesaurus, 10);

        CBild ziel;
        // The target starts with a file name and a flag of its own, and both must survive the
        // copy.
        ziel.SetText(QStringLiteral("bleibt"), CBild::TEXT_DATEINAME);
        ziel.SetText(eintrag.Herkunft, CBild::TEXT_HERKUNFT); // the importers set Herkunft themselves
        ziel.m_nFlags = CBild::FLAG_ZUSATZDATEN;
        ASSERT_TRUE(CUtilExport::BildDatenEintragToBild(eintrag, ziel));

        // Comparing the complete maps catches a value that is lost as well as one that lands in
        // the wrong place. Values that are not carried are taken out of both sides first.
        auto erwartet = felder(quelle);
        auto ist = felder(ziel);
        // Not carried: file name, option string, database key, slot 13; the other flags stay.
        for (const char* nichtGetragen : { "T5", "T6", "T7", "T13" }) {
            erwartet.erase(nichtGetragen);
            ist.erase(nichtGetragen);
        }
        // Flags are checked by themselves because only the mark is carried. The target's other
        // flag stays and the source's FLAG_SELECTED does not arrive.
        EXPECT_EQ(
            ist["Flags"], std::to_string(CBild::FLAG_ZUSATZDATEN | (fall.markiert ? CBild::FLAG_MARKED : 0)));
        erwartet.erase("Flags");
        ist.erase("Flags");
        EXPECT_EQ(ist, erwartet);
        EXPECT_EQ(str(ziel.GetText(CBild::TEXT_DATEINAME)), "bleibt");
    }
}

TEST(ExportBildRoundTrip, TextsAreStoredAsWindowsBytesWhereTheyFitElseUtf8)
{
    CBild bild;
    bild.SetText(QStringLiteral("Müller"), CBild::TEXT_SUCH1);
    const QString pfad = QStringLiteral("/x/😀.jpg");
    // Each text picks its encoding by itself: the path needs UTF-8 because of the emoji, while
    // "Müller" in the same record stays Windows-1252. A reader has to decide string by string.
    const QByteArray record = blockRecord(bild, pfad);
    // UTF-8 behind the mark that tells it from Windows-1252.
    EXPECT_EQ(record.mid(KOPF_GROESSE, 16), QByteArray("\xEF\xBB\xBF/x/\xF0\x9F\x98\x80.jpg\0", 16));
    // Each slot's offset takes two bytes, so slot 2 is found at OFS_TEXTE + 4.
    const int such1 = u16(record, OFS_TEXTE + 4);
    EXPECT_EQ(record.mid(KOPF_GROESSE + such1, 7), QByteArray("M\xFCller\0", 7));
}

TEST(ExportBildRoundTrip, MoreThanTenThesaurusNumbersCarryTheFirstTen)
{
    CBild bild;
    // Two more than the record has room for. The numbers occupy 20 bytes from offset 65, so an
    // eleventh would overwrite the codes at 85.
    for (quint16 i = 1; i <= 12; ++i)
        bild.m_Thesaurus.append(i);
    // Fills the first code byte with a value that a spilled thesaurus number would replace.
    bild.m_nMedium = 0x77;
    const QByteArray record = blockRecord(bild, u"/a.jpg"_qs);
    EXPECT_EQ(quint8(record[OFS_THESAURUS_ANZAHL]), 10);
    // The tenth number is at index 9, two bytes each, hence 18.
    EXPECT_EQ(u16(record, OFS_THESAURUS + 18), 10);
    EXPECT_EQ(quint8(record[OFS_CODES]), 0x77); // nothing spilled over the codes
}

// ---- unpacking and copying into a picture ----

TEST(ExportBildUnpack, Memo1OffsetZeroKeepsTheRecordsMemo)
{
    CBild bild;
    bild.SetText(QStringLiteral("neu"), CBild::TEXT_MEMO1);
    QByteArray record = blockRecord(bild, u"/a.jpg"_qs);

    BILDDATEN_EINTRAG eintrag;
    eintrag.Memo1 = QStringLiteral("vorher");
    ASSERT_EQ(CUtilExport::UnpackExportBild(record, eintrag), ExportBildFehler::Ok);
    EXPECT_EQ(str(eintrag.Memo1), "neu");

    // Offset 0 is where the file text starts, so for Memo1 it cannot mean a text. It stands for
    // "no memo", and unpacking leaves the field as it was instead of reading the path into it.
    setU16(record, OFS_MEMO1, 0);
    // Set again because the first unpacking has already replaced it.
    eintrag.Memo1 = QStringLiteral("vorher");
    ASSERT_EQ(CUtilExport::UnpackExportBild(record, eintrag), ExportBildFehler::Ok);
    EXPECT_EQ(str(eintrag.Memo1), "vorher");
}

TEST(ExportBildUnpack, CopyLeavesHerkunftAndClearsThesaurusOnCountZero)
{
    CBild bild;
    bild.SetText(QStringLiteral("alt"), CBild::TEXT_HERKUNFT);
    bild.m_Thesaurus = { 5, 6 };
    bild.m_nFlags = CBild::FLAG_MARKED | CBild::FLAG_SELECTED;

    BILDDATEN_EINTRAG eintrag;
    eintrag.Herkunft = QStringLiteral("neu");
    // The count decides, not the array: numbers are present, but with a count of 0 the picture
    // ends up with none.
    eintrag.AnzThesaurus = 0;
    eintrag.Thesaurus = { 9, 9, 9 };
    eintrag.Markiert = 0;
    ASSERT_TRUE(CUtilExport::BildDatenEintragToBild(eintrag, bild));
    EXPECT_EQ(str(bild.GetText(CBild::TEXT_HERKUNFT)), "alt");
    EXPECT_TRUE(bild.m_Thesaurus.isEmpty());
    // An unset mark clears FLAG_MARKED in the picture, and FLAG_SELECTED stays.
    EXPECT_EQ(bild.m_nFlags, CBild::FLAG_SELECTED);
    EXPECT_TRUE(bild.m_Datum.isNull()); // the full copy takes the date whatever its status

    // A count beyond the room, set by hand, reads no further than the ten numbers.
    eintrag.AnzThesaurus = 200;
    eintrag.Thesaurus.fill(4);
    CUtilExport::BildDatenEintragToBild(eintrag, bild);
    EXPECT_EQ(bild.m_Thesaurus.size(), 10);
}

TEST(ExportBildUnpack, CopyReportsATextCutToFitThePicture)
{
    CBild bild;
    // Leaves about 100 units of room in the picture's text store, too little for the 500
    // characters that follow.
    bild.SetText(QString(CBild::TEXT_MAX_TOTAL - 100, QLatin1Char('x')), CBild::TEXT_DATEINAME);
    BILDDATEN_EINTRAG eintrag;
    eintrag.Beschreibung = QString(500, QLatin1Char('y'));
    // The false result tells the caller that text was lost. The limit of the store still holds
    // afterwards.
    EXPECT_FALSE(CUtilExport::BildDatenEintragToBild(eintrag, bild));
    EXPECT_LE(bild.TextStoreSize(), CBild::TEXT_MAX_TOTAL);
}

TEST(ExportBildMasked, EachBitCopiesExactlyItsValue)
{
    struct Bit
    {
        // The names in the set are keys from felder(); any value not listed there must stay as it
        // was.
        quint32 mask;
        std::set<std::string> felder;
    };
    const Bit tabelle[] = {
        { CUtilExport::MASK_BESCHREIBUNG, { "T0" } },
        { CUtilExport::MASK_HERKUNFT, { "T1" } },
        { CUtilExport::MASK_SUCH1, { "T2" } },
        { CUtilExport::MASK_SUCH2, { "T3" } },
        { CUtilExport::MASK_BEMERKUNG, { "T4" } },
        { CUtilExport::MASK_DATUM, { "Datum" } },
        { CUtilExport::MASK_SIGNATUR, { "T9" } },
        { CUtilExport::MASK_BESTELLNUMMER, { "T10" } },
        { CUtilExport::MASK_ERFBEMERKUNG, { "T12" } },
        { CUtilExport::MASK_BILDTYP, { "Bildtyp" } },
        { CUtilExport::MASK_AUFNAHME, { "Aufnahme" } },
        { CUtilExport::MASK_BEWERTUNG, { "Bewertung" } },
        { CUtilExport::MASK_FOTOGRAF, { "Fotograf" } },
        { CUtilExport::MASK_RECHTE, { "Rechte" } },
        { CUtilExport::MASK_THESAURUS, { "Thesaurus" } },
        { CUtilExport::MASK_MARKIERT, { "Flags" } },
        { CUtilExport::MASK_SORT, { "Sort" } },
        { CUtilExport::MASK_MEDIUM, { "Medium" } },
        { CUtilExport::MASK_BENUTZERNAME, { "T11" } },
        { CUtilExport::MASK_ERFDATUM, { "ErfDatum" } },
        // Bits without a meaning copy nothing.
        { 0x1, {} },
        { 0x40, {} },
        { 0x80, {} },
        { 0x200, {} },
        { 0x1000000, {} },
        { 0x80000000, {} },
    };

    // The record differs from the picture in every value.
    CBild quelle;
    // The source must differ from the target in each value, or a bit that copied nothing could go
    // unnoticed. fuelleVoll leaves ErfDatum null like the target's, so it gets a valid date here.
    fuelleVoll(quelle, u"/q.jpg"_qs);
    quelle.m_ErfDatum = COleDateTime(2001, 2, 3, 4, 5, 6);
    BILDDATEN_EINTRAG eintrag;
    ASSERT_EQ(
        CUtilExport::UnpackExportBild(blockRecord(quelle, u"/q.jpg"_qs), eintrag), ExportBildFehler::Ok);
    // Rebuilds the same starting state for each bit, so an earlier copy cannot hide a later
    // mistake.
    auto machZiel = [](CBild& ziel) {
        for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot)
            ziel.SetText(QStringLiteral("Ziel %1").arg(slot), slot);
        ziel.m_Datum = COleDateTime(1999, 9, 9, 9, 9, 9);
        ziel.m_ErfDatum = COleDateTime::Null();
        ziel.m_nSort = 1;
        ziel.m_nFlags = CBild::FLAG_SELECTED;
        ziel.m_Thesaurus = { 77 };
        ziel.m_nMedium = ziel.m_nBildtyp = ziel.m_nAufnahme = 90;
        ziel.m_nBewertung = ziel.m_nFotograf = ziel.m_nRechte = 91;
    };
    const auto vonQuelle = felder(quelle);

    for (const Bit& bit : tabelle) {
        SCOPED_TRACE(bit.mask);
        CBild ziel;
        machZiel(ziel);
        const auto vorher = felder(ziel);
        // One bit at a time, with the full state compared before and after. This finds a bit that
        // does nothing as well as one that touches a neighbour.
        EXPECT_TRUE(CUtilExport::BildDatenEintragToBildMasked(eintrag, bit.mask, ziel));
        const auto nachher = felder(ziel);
        for (const auto& [name, wert] : nachher) {
            if (!bit.felder.count(name)) {
                EXPECT_EQ(wert, vorher.at(name)) << name;
            } else if (name == "Flags") {
                // Only the mark is added to the flags the target already had.
                EXPECT_EQ(wert, std::to_string(CBild::FLAG_SELECTED | CBild::FLAG_MARKED));
            } else {
                EXPECT_NE(wert, vorher.at(name)) << name;
                EXPECT_EQ(wert, vonQuelle.at(name)) << name;
            }
        }
    }

    // Every bit at once still never takes Memo1 and the extra texts.
    CBild ziel;
    machZiel(ziel);
    CUtilExport::BildDatenEintragToBildMasked(eintrag, 0xFFFFFFFFu, ziel);
    // Slot 8 is Memo1 and 14 to 18 are the extra texts. No mask reaches them, so only the full
    // copy brings them over.
    for (int slot : { 8, 14, 15, 16, 17, 18 })
        EXPECT_EQ(str(ziel.GetText(slot)), "Ziel " + std::to_string(slot));
}

TEST(ExportBildMasked, DatesThatAreNotValidKeepThePicturesDates)
{
    BILDDATEN_EINTRAG eintrag;
    // Both other statuses are tried, null and invalid. Here a date that is not valid never
    // replaces the picture's, even with its mask bit set, whereas the full copy takes it over.
    eintrag.Datum = COleDateTime::Null();
    eintrag.ErfDatum = COleDateTime(5.0, COleDateTime::invalid);
    CBild bild;
    bild.m_Datum = COleDateTime(2020, 5, 6, 7, 8, 9);
    bild.m_ErfDatum = COleDateTime(2021, 5, 6, 7, 8, 9);
    const auto vorher = felder(bild);
    CUtilExport::BildDatenEintragToBildMasked(
        eintrag, CUtilExport::MASK_DATUM | CUtilExport::MASK_ERFDATUM, bild);
    EXPECT_EQ(felder(bild), vorher);
}

// ---- the block ----

TEST(ExportBildBlock, ThreeRecordsRoundTrip)
{
    CBild a, b, c;
    a.SetText(u"/bilder/eins.jpg"_qs, CBild::TEXT_DATEINAME);
    b.SetText(u"/bilder/zwei 😀.png"_qs, CBild::TEXT_DATEINAME);
    c.SetText(u"/bilder/drei.tif"_qs, CBild::TEXT_DATEINAME);
    a.SetText(u"Erstes"_qs, CBild::TEXT_BESCHREIBUNG);
    // Makes the second record much longer than its neighbours, so the third is found only if the
    // walk really goes by each record's length.
    b.SetText(QString(3000, QLatin1Char('m')), CBild::TEXT_MEMO1);
    c.m_nSort = 3;

    QByteArray daten;
    // Starts with a stale entry to show that the list is emptied and not just added to.
    QList<qsizetype> ausgelassen { 99 };
    ASSERT_EQ(CUtilExport::MakeExportBilderBlock({ &a, &b, &c }, daten, &ausgelassen), 3);
    EXPECT_TRUE(ausgelassen.isEmpty());
    EXPECT_EQ(u16(daten, 0), 3);
    // Records packed one by one must add up to the block: two bytes of count and nothing in
    // between.
    const qsizetype summe = blockRecord(a, a.GetBildPath()).size() + blockRecord(b, b.GetBildPath()).size()
        + blockRecord(c, c.GetBildPath()).size();
    EXPECT_EQ(daten.size(), 2 + summe);

    // A block may come in a larger buffer: bytes after the last record are ignored.
    QStringList pfade { u"schon da"_qs };
    CBildDatenArray eintraege;
    // The array takes over the pointer. This entry and "schon da" stand for earlier content, which
    // unpacking must append to, keeping paths and records at matching indexes.
    eintraege.Add(new BILDDATEN_EINTRAG);
    ASSERT_EQ(
        CUtilExport::UnpackExportBilderBlock(ExactBytes(daten + QByteArray(7, 'x')).view(), pfade, eintraege),
        ExportBildFehler::Ok);
    ASSERT_EQ(pfade.size(), 4);
    ASSERT_EQ(eintraege.GetSize(), 4);
    EXPECT_EQ(pfade.mid(1), QStringList({ a.GetBildPath(), b.GetBildPath(), c.GetBildPath() }));
    EXPECT_EQ(str(eintraege[1]->Beschreibung), "Erstes");
    EXPECT_EQ(eintraege[2]->Memo1.size(), 3000);
    EXPECT_EQ(eintraege[3]->Sort, 3);
}

TEST(ExportBildBlock, EmptySelectionGivesCountZero)
{
    QByteArray daten;
    EXPECT_EQ(CUtilExport::MakeExportBilderBlock({}, daten), 0);
    // An empty selection still gives a valid block, just the two count bytes, and reading it back
    // is no error.
    EXPECT_EQ(daten, hex("00 00"));
    QList<QByteArray> records;
    EXPECT_EQ(CUtilExport::ReadExportBilderBlock(daten, records), ExportBildFehler::Ok);
    EXPECT_TRUE(records.isEmpty());
}

TEST(ExportBildLimits, RecordsBeyondTheLengthFieldAreRefusedNeverWrapped)
{
    // 20 path bytes + 65,367 text bytes: a block record of exactly 65,535 bytes.
    const QString pfad = QStringLiteral("/home/anna/a/b/c.jpg");
    // A block record costs 148 bytes plus the path and the texts: 148 + 20 + 60,000 + 5,367 =
    // 65,535, the most a 16-bit length can hold.
    CBild passt;
    passt.SetText(QString(60000, QLatin1Char('m')), CBild::TEXT_MEMO1);
    passt.SetText(QString(5367, QLatin1Char('b')), CBild::TEXT_BESCHREIBUNG);
    QByteArray record;
    ASSERT_EQ(CUtilExport::MakeBlockExportBild(passt, pfad, record), ExportBildFehler::Ok);
    EXPECT_EQ(record.size(), MAX_LAENGE);
    EXPECT_EQ(u16(record, OFS_LAENGE), MAX_LAENGE);
    EXPECT_EQ(CUtilExport::CheckExportBild(record), ExportBildFehler::Ok);

    CBild zuLang;
    zuLang.SetText(QString(60000, QLatin1Char('m')), CBild::TEXT_MEMO1);
    zuLang.SetText(QString(5368, QLatin1Char('b')), CBild::TEXT_BESCHREIBUNG);
    // Kept to show that a failed call leaves the caller's last good record alone.
    const QByteArray vorher = record;
    // One character more makes 65,536, which would wrap to a length of 0 if it were stored.
    EXPECT_EQ(CUtilExport::MakeBlockExportBild(zuLang, pfad, record), ExportBildFehler::ZuLang);
    EXPECT_EQ(record, vorher);
    // The lower-level packing works inside the buffer it is given. It reports false and does not
    // enlarge it.
    EXPECT_FALSE(CUtilExport::PackExportBild(zuLang, record = QByteArray(MIN_LAENGE + 200, '\0')));
    EXPECT_EQ(record.size(), MIN_LAENGE + 200);

    // Characters outside Windows-1252 count as their UTF-8 bytes.
    CBild emoji;
    // The € alone would take one byte in Windows-1252, but the emoji turns the whole text into
    // UTF-8. That makes 3 bytes of mark + 66,000 + 4, which is past the limit.
    emoji.SetText(QString(22000, QChar(0x20AC)) + QString::fromUtf8("😀"), CBild::TEXT_MEMO1); // 3 bytes each
    EXPECT_EQ(CUtilExport::MakeBlockExportBild(emoji, pfad, record), ExportBildFehler::ZuLang);

    // In a block the picture is left out and named; the others are written.
    CBild vorne, hinten;
    vorne.SetText(u"/v.jpg"_qs, CBild::TEXT_DATEINAME);
    hinten.SetText(u"/h.jpg"_qs, CBild::TEXT_DATEINAME);
    zuLang.SetText(pfad, CBild::TEXT_DATEINAME);
    QByteArray daten;
    QList<qsizetype> ausgelassen;
    EXPECT_EQ(CUtilExport::MakeExportBilderBlock({ &vorne, &zuLang, &hinten }, daten, &ausgelassen), 2);
    // The list holds indexes into the selection passed in, not into the block, so the caller can
    // name the pictures that are missing.
    EXPECT_EQ(ausgelassen, QList<qsizetype>({ 1 }));
    QStringList pfade;
    CBildDatenArray eintraege;
    ASSERT_EQ(CUtilExport::UnpackExportBilderBlock(daten, pfade, eintraege), ExportBildFehler::Ok);
    EXPECT_EQ(pfade, QStringList({ u"/v.jpg"_qs, u"/h.jpg"_qs }));
}

TEST(ExportBildLimits, ExchangeRecordsStayWithinTheImportersBuffer)
{
    CBild bild;
    // Only the extension of this path reaches the record, which is why the sum below counts "jpg"
    // and not the path.
    bild.SetText(u"/a.jpg"_qs, CBild::TEXT_DATEINAME);
    // head 131 + "jpg" 4 + 14 empty texts + the memo with its NUL = 10,000.
    bild.SetText(QString(10000 - 131 - 4 - 14 - 1, QLatin1Char('m')), CBild::TEXT_MEMO1);
    QByteArray record;
    ASSERT_EQ(CUtilExport::MakeExportBild(bild, record), ExportBildFehler::Ok);
    EXPECT_EQ(record.size(), MAX_LAENGE_DATEI);

    // One character more gives 10,001 bytes. A block record could still hold that, but exchange
    // records have this lower limit.
    bild.SetText(QString(10000 - 131 - 4 - 14, QLatin1Char('m')), CBild::TEXT_MEMO1);
    const QByteArray vorher = record;
    EXPECT_EQ(CUtilExport::MakeExportBild(bild, record), ExportBildFehler::ZuLang);
    EXPECT_EQ(record, vorher);
    EXPECT_EQ(CUtilExport::GetExportBildFehlerStringId(ExportBildFehler::ZuLang),
        Res::IDS_EXPORTDATEN_NICHT_GEBILDET);
}

// ---- damaged input ----

TEST(ExportBildDamaged, RecordsAreRefusedFieldByField)
{
    CBild bild;
    fuelleVoll(bild, u"/p.jpg"_qs);
    QByteArray gut;
    ASSERT_EQ(CUtilExport::MakeExportBild(bild, gut), ExportBildFehler::Ok); // exact length, no spare byte
    // Valid offsets run from 0 to pool - 1, so pool itself is the first one outside.
    const int pool = int(gut.size()) - KOPF_GROESSE;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Fall
    {
        const char* name;
        // A function and not a finished record, so each case builds its damaged bytes only when
        // its turn comes.
        std::function<QByteArray()> mach;
        ExportBildFehler fehler;
    };
    // Works on a copy of the good record, so each case has just one fault and must be refused for
    // that one.
    auto mitU16 = [&](int offset, quint16 wert) {
        QByteArray r = gut;
        setU16(r, offset, wert);
        return r;
    };
    auto mitByte = [&](int offset, quint8 wert) {
        QByteArray r = gut;
        r[offset] = char(wert);
        return r;
    };
    auto mitDouble = [&](int offset, double wert) {
        QByteArray r = gut;
        // The double is written as its 64-bit pattern, so NaN and infinity can be stored as well.
        qToLittleEndian<quint64>(std::bit_cast<quint64>(wert), r.data() + offset);
        return r;
    };
    // The expected codes show which rule each field breaks. The stated length must equal the size
    // exactly, in both directions. 3.0e6 lies past 2,958,465, the day count of 31 December 9999.
    // An infinite number is refused even in a null date.
    const Fall faelle[] = {
        { "empty", [] { return QByteArray(); }, ExportBildFehler::Kopf },
        { "truncated head", [&] { return gut.left(100); }, ExportBildFehler::Kopf },
        { "truncated pool", [&] { return gut.left(gut.size() - 1); }, ExportBildFehler::Laenge },
        { "length too big", [&] { return mitU16(OFS_LAENGE, quint16(gut.size() + 1)); },
            ExportBildFehler::Laenge },
        { "length too small", [&] { return mitU16(OFS_LAENGE, quint16(gut.size() - 1)); },
            ExportBildFehler::Laenge },
        { "length 0", [&] { return mitU16(OFS_LAENGE, 0); }, ExportBildFehler::Laenge },
        { "head only",
            [&] {
                // The length field is set to the head's size, so it agrees with the data and the
                // record fails for its missing pool.
                QByteArray r = gut.left(KOPF_GROESSE);
                setU16(r, OFS_LAENGE, KOPF_GROESSE);
                return r;
            },
            ExportBildFehler::Laenge },
        { "file text offset at the pool's end", [&] { return mitU16(OFS_DATEITEXT, quint16(pool)); },
            ExportBildFehler::Offset },
        { "Bemerkung offset 0xFFFF", [&] { return mitU16(OFS_TEXTE + 8, 0xFFFF); },
            ExportBildFehler::Offset },
        { "Memo1 offset outside", [&] { return mitU16(OFS_MEMO1, quint16(pool + 5)); },
            ExportBildFehler::Offset },
        { "last extra text offset outside", [&] { return mitU16(OFS_ZUSATZTEXTE + 16, quint16(pool)); },
            ExportBildFehler::Offset },
        { "last string without NUL", [&] { return mitByte(int(gut.size()) - 1, 'x'); },
            ExportBildFehler::Nul },
        { "Datum status 3", [&] { return mitByte(OFS_DATUM_STATUS, 3); }, ExportBildFehler::Datum },
        { "ErfDatum status 255", [&] { return mitByte(OFS_ERFDATUM_STATUS, 255); }, ExportBildFehler::Datum },
        { "valid Datum NaN", [&] { return mitDouble(OFS_DATUM, nan); }, ExportBildFehler::Datum },
        { "valid Datum after 9999", [&] { return mitDouble(OFS_DATUM, 3.0e6); }, ExportBildFehler::Datum },
        { "null ErfDatum infinite",
            [&] { return mitDouble(OFS_ERFDATUM, std::numeric_limits<double>::infinity()); },
            ExportBildFehler::Datum },
        { "thesaurus count 11", [&] { return mitByte(OFS_THESAURUS_ANZAHL, 11); },
            ExportBildFehler::Thesaurus },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Must be a named object: its view is used by several calls below and would dangle behind
        // a temporary.
        const ExactBytes eingabe(fall.mach());
        EXPECT_EQ(CUtilExport::CheckExportBild(eingabe.view()), fall.fehler);

        BILDDATEN_EINTRAG eintrag;
        // Values that must survive: a record is checked completely before the first field is
        // written, so a refusal never leaves a half-filled entry.
        eintrag.Beschreibung = QStringLiteral("unberührt");
        eintrag.Sort = 42;
        EXPECT_EQ(CUtilExport::UnpackExportBild(eingabe.view(), eintrag), fall.fehler);
        EXPECT_EQ(str(eintrag.Beschreibung), "unberührt");
        EXPECT_EQ(eintrag.Sort, 42);
        QString text = QStringLiteral("unberührt");
        EXPECT_FALSE(CUtilExport::GetExportBildDateiText(eingabe.view(), text));
        EXPECT_EQ(str(text), "unberührt");
        // All kinds of damage lead to the same message for the user; the separate codes serve the
        // program and these tests.
        EXPECT_EQ(CUtilExport::GetExportBildFehlerStringId(fall.fehler), Res::IDS_BILDDATEN_BESCHAEDIGT);
    }
    EXPECT_TRUE(StringTable::contains(Res::IDS_BILDDATEN_BESCHAEDIGT));
    EXPECT_TRUE(StringTable::contains(Res::IDS_EXPORTDATEN_NICHT_GEBILDET));

    // The null date's day count and the unused thesaurus numbers are not checked beyond
    // being numbers: the Windows program wrote whatever it held there.
    EXPECT_EQ(CUtilExport::CheckExportBild(mitDouble(OFS_ERFDATUM, 12345.0)), ExportBildFehler::Ok);
}

TEST(ExportBildDamaged, BlocksAreRefusedWholeAndChangeNothing)
{
    CBild a, b;
    a.SetText(u"Erstes"_qs, CBild::TEXT_BESCHREIBUNG);
    const QByteArray ra = blockRecord(a, u"/a.jpg"_qs);
    const QByteArray rb = blockRecord(b, u"/b.jpg"_qs);
    QByteArray rbKaputt = rb;
    // Offsets count from the start of the pool, which is 131 bytes shorter than the record, so the
    // record's own size is surely outside.
    setU16(rbKaputt, OFS_TEXTE, quint16(rb.size()));
    QByteArray raNull = ra;
    // With a length of 0 a walk would stay at the same place and read the same record again, so
    // this must stop it.
    setU16(raNull, OFS_LAENGE, 0);

    struct Fall
    {
        const char* name;
        QByteArray daten;
        ExportBildFehler fehler;
    };
    // Too few bytes for the next length field means a wrong count, so a single byte left over
    // gives Anzahl. Once a length can be read, a record that does not fit gives Laenge. Damage
    // inside the second record rejects the first one too.
    const Fall faelle[] = {
        { "empty", QByteArray(), ExportBildFehler::Kopf },
        { "one byte", hex("01"), ExportBildFehler::Kopf },
        { "count 1, no record", hex("01 00"), ExportBildFehler::Anzahl },
        { "count 3, two records", block({ ra, rb }, 3), ExportBildFehler::Anzahl },
        { "count 2, one record and one byte", block({ ra }, 2) + hex("05"), ExportBildFehler::Anzahl },
        { "count 65535, one record", block({ ra }, 0xFFFF), ExportBildFehler::Anzahl },
        { "record cut short", block({ ra, rb.left(rb.size() - 1) }), ExportBildFehler::Laenge },
        { "record length 0", block({ raNull }), ExportBildFehler::Laenge },
        { "record cut inside its head", block({ ra, rb.left(40) }), ExportBildFehler::Laenge },
        { "second record damaged", block({ ra, rbKaputt }), ExportBildFehler::Offset },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const ExactBytes eingabe(fall.daten);

        // The lists start with one entry each, so both kinds of mistake show: adding records
        // before the error, and clearing on failure.
        QList<QByteArray> records { QByteArray("da") };
        EXPECT_EQ(CUtilExport::ReadExportBilderBlock(eingabe.view(), records), fall.fehler);
        EXPECT_EQ(records.size(), 1);

        QStringList pfade { u"da"_qs };
        CBildDatenArray eintraege;
        eintraege.Add(new BILDDATEN_EINTRAG);
        EXPECT_EQ(CUtilExport::UnpackExportBilderBlock(eingabe.view(), pfade, eintraege), fall.fehler);
        EXPECT_EQ(pfade, QStringList({ u"da"_qs }));
        EXPECT_EQ(eintraege.GetSize(), 1);
    }
}

// ---- the import record ----

// All 27 fields of a fully filled record after clearing: fifteen empty texts, both dates
// null with their values kept, sort number, mark, thesaurus and the six codes 0.
TEST(BildDatenEintrag, ClearEmptiesAllTwentySevenFields)
{
    BILDDATEN_EINTRAG eintrag;
    EXPECT_TRUE(eintrag.Datum.isNull());
    EXPECT_TRUE(eintrag.ErfDatum.isNull());
    // Text() returns a pointer to the field for a slot, so one loop can fill all fifteen texts.
    // POOL_SLOTS holds only slots that have a field, so the pointer is not null.
    for (int slot : POOL_SLOTS)
        *eintrag.Text(slot) = QStringLiteral("x");
    eintrag.Datum = COleDateTime(2000, 1, 1, 0, 0, 0);
    eintrag.ErfDatum = COleDateTime(2001, 2, 3, 0, 0, 0);
    // Kept because clearing a date changes its status only; the day count underneath stays.
    const double datumWert = eintrag.Datum.m_dt;
    const double erfDatumWert = eintrag.ErfDatum.m_dt;
    eintrag.Sort = 5;
    eintrag.Markiert = 1;
    eintrag.AnzThesaurus = 10;
    eintrag.Thesaurus.fill(7);
    eintrag.Medium = 1;
    eintrag.Bildtyp = 2;
    eintrag.Aufnahme = 3;
    eintrag.Bewertung = 4;
    eintrag.Fotograf = 5;
    eintrag.Rechte = 9;

    ClearBildDatenEintrag(&eintrag);
    // A null pointer is accepted and does nothing.
    ClearBildDatenEintrag(nullptr);
    ASSERT_EQ(POOL_SLOTS.size(), 15u);
    for (int slot : POOL_SLOTS)
        EXPECT_TRUE(eintrag.Text(slot)->isEmpty()) << slot;
    EXPECT_TRUE(eintrag.Datum.isNull());
    EXPECT_TRUE(eintrag.ErfDatum.isNull());
    EXPECT_EQ(eintrag.Datum.m_dt, datumWert);
    EXPECT_EQ(eintrag.ErfDatum.m_dt, erfDatumWert);
    EXPECT_EQ(eintrag.Sort, 0);
    EXPECT_EQ(eintrag.Markiert, 0);
    EXPECT_EQ(eintrag.AnzThesaurus, 0);
    EXPECT_EQ(eintrag.Thesaurus, (std::array<quint16, BILDDATEN_EINTRAG::THESAURUS_MAX> {}));
    for (quint8 code : { eintrag.Medium, eintrag.Bildtyp, eintrag.Aufnahme, eintrag.Bewertung,
             eintrag.Fotograf, eintrag.Rechte })
        EXPECT_EQ(code, 0);
}

// The keys of a text file's picture section: each names one field, the Extra texts and the
// thesaurus count have none of their own, and keys are found without regard to case.
TEST(BildDatenEintrag, TextFileKeysNameTheirFields)
{
    const std::pair<const char*, BildDatenFeld> erwartet[] = {
        { "Herkunft", BildDatenFeld::Herkunft },
        { "Beschreibung", BildDatenFeld::Beschreibung },
        { "Suchbegriff1", BildDatenFeld::Such1 },
        { "Suchbegriff2", BildDatenFeld::Such2 },
        { "Bemerkung", BildDatenFeld::Bemerkung },
        { "Datum", BildDatenFeld::Datum },
        { "Schluesselwort", BildDatenFeld::Memo1 },
        { "Sortierreihenfolge", BildDatenFeld::Sort },
        { "Kurzfassung", BildDatenFeld::Markiert },
        { "Signatur", BildDatenFeld::Signatur },
        { "Bestellnummer", BildDatenFeld::Bestellnummer },
        { "Benutzername", BildDatenFeld::Benutzername },
        { "ErfBemerkung", BildDatenFeld::ErfBemerkung },
        { "ErfDatum", BildDatenFeld::ErfDatum },
        { "Thesaurus", BildDatenFeld::Thesaurus },
        { "Medium", BildDatenFeld::Medium },
        { "Bildtyp", BildDatenFeld::Bildtyp },
        { "Aufnahme", BildDatenFeld::Aufnahme },
        { "Bewertung", BildDatenFeld::Bewertung },
        { "Fotograf", BildDatenFeld::Fotograf },
        { "Rechte", BildDatenFeld::Rechte },
    };
    // insert() reports false for a field seen before, so two keys cannot name the same field.
    std::set<int> mitSchluessel;
    for (const auto& [schluessel, feld] : erwartet) {
        const QString key = QString::fromLatin1(schluessel);
        EXPECT_EQ(BildDatenFeldOfSchluessel(key), feld) << schluessel;
        // Lookup ignores case, but the way back returns the one spelling of the table.
        EXPECT_EQ(BildDatenFeldOfSchluessel(key.toUpper()), feld) << schluessel;
        EXPECT_EQ(BildDatenSchluesselOfFeld(feld), key);
        EXPECT_TRUE(mitSchluessel.insert(int(feld)).second) << schluessel;
    }
    for (const BildDatenFeld feld : { BildDatenFeld::Extra1, BildDatenFeld::Extra2, BildDatenFeld::Extra3,
             BildDatenFeld::Extra4, BildDatenFeld::Extra5, BildDatenFeld::AnzThesaurus })
        EXPECT_TRUE(BildDatenSchluesselOfFeld(feld).isEmpty()) << int(feld);
    // Near misses: a field's name in the program, such as "Sort" or "Extra1", is not its key, and
    // neither a shortened key nor one with a trailing blank matches.
    for (const char* fremd :
        { "", "Zusatz1", "Extra1", "ThesaurusAnzahl", "Suchbegriff", "Sort", "Herkunft " })
        EXPECT_EQ(BildDatenFeldOfSchluessel(QString::fromLatin1(fremd)), std::nullopt) << fremd;
    // Equal sizes show that the program's table has no key beyond those checked here: 21, which is
    // the 27 fields less the six without a key.
    EXPECT_EQ(std::size(kBildDatenSchluessel), std::size(erwartet));
    EXPECT_EQ(int(BildDatenFeld::Rechte), 27);
}

TEST(BildDatenEintrag, TextSlotsMapToTheirFields)
{
    BILDDATEN_EINTRAG eintrag;
    EXPECT_EQ(eintrag.Text(CBild::TEXT_HERKUNFT), &eintrag.Herkunft);
    EXPECT_EQ(eintrag.Text(CBild::TEXT_MEMO1), &eintrag.Memo1);
    EXPECT_EQ(eintrag.Text(CBild::TEXT_BENUTZERNAME), &eintrag.Benutzername);
    EXPECT_EQ(eintrag.Text(CBild::TEXT_EXTRA5), &eintrag.Extra5);
    // Slots whose texts the record does not carry give a null pointer, as do numbers outside the
    // range. Callers that pass any slot have to check for it.
    for (int slot : { -1, 5, 6, 7, 13, 19, 99 })
        EXPECT_EQ(eintrag.Text(slot), nullptr) << slot;
    std::set<const QString*> verschieden;
    // as_const picks the const overload, which the lines above do not use. Fifteen different
    // addresses mean that no two slots share a field.
    for (int slot : POOL_SLOTS)
        verschieden.insert(std::as_const(eintrag).Text(slot));
    EXPECT_EQ(verschieden.size(), POOL_SLOTS.size());
}

TEST(BildDatenEintrag, ArrayOwnsItsRecords)
{
    CBildDatenArray liste;
    EXPECT_TRUE(liste.IsEmpty());
    // Add takes ownership from a raw pointer or a unique_ptr and returns the new index.
    EXPECT_EQ(liste.Add(new BILDDATEN_EINTRAG), 0);
    EXPECT_EQ(liste.Add(std::make_unique<BILDDATEN_EINTRAG>()), 1);
    liste[1]->Sort = 8;
    // GetAt answers an index outside the array with null.
    EXPECT_EQ(liste.GetAt(2), nullptr);
    EXPECT_EQ(liste.GetAt(-1), nullptr);

    // Moving hands the records over without copying them, and they keep their order. Only the new
    // array may free them, or they would be freed twice.
    CBildDatenArray verschoben = std::move(liste);
    ASSERT_EQ(verschoben.GetSize(), 2);
    EXPECT_EQ(verschoben.GetAt(1)->Sort, 8);
    verschoben.DeleteAll(); // the leak check of the sanitizer run sees anything left behind
    EXPECT_TRUE(verschoben.IsEmpty());
    verschoben.Add(new BILDDATEN_EINTRAG); // freed by the destructor
}
