#pragma once
// The packed picture record EXPORTBILD and the picture block "KORVINAX_EXPORTBILDER".
//
// When pictures travel from one database to another, their texts and values go as one
// packed record: a head of 131 bytes, then a pool of NUL-terminated strings that the head
// addresses by 16-bit offsets counted from byte 131. The same record is the unit of three
// carriers, and files and clipboards written by the Windows program read the same:
//   - the exchange-file pair ".krx": the pool's first string is the picture file's
//     extension, offset 2 holds the position of the picture's bytes in the data file;
//     the length covers exactly head and strings;
//   - the clipboard and the drag data (block "KORVINAX_EXPORTBILDER": a 16-bit record
//     count, then the records back to back, each moving on by its own length field): the
//     pool's first string is the picture's full path, offset 2 is 0, and the length is
//     148 + the sixteen string lengths, one byte more than the strings need (that byte
//     is written as 0).
//
// Head (little-endian, no alignment): see the ExportBild::OFS_* constants. The pool holds,
// in this order, the file text and text slots 0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 14-18;
// slots 5, 6, 7 and 13 are not carried. Texts are stored through StoredText (Windows-1252
// where every character fits, else UTF-8), so no character is lost.
//
// Everything read from outside (clipboard, drop, exchange file) is checked field by field
// before anything is taken from it: the record's length against the bytes at hand, every
// pool offset inside the pool, every string ended by a NUL inside the pool, dates and
// counts against their ranges, the block's count against its records. A damaged input is
// refused whole with an ExportBildFehler and nothing is changed; the caller shows the
// German text of GetExportBildFehlerStringId.
//
// Limits: the length field has 16 bits. A picture whose texts and path need more is
// refused (ZuLang) rather than written with a wrapped length; exchange records are kept
// within 10,000 bytes, the record buffer of the Windows importer. A block holds at most
// 65,535 records (16-bit count).
//
// Pure functions over byte arrays; no thread affinity of their own (CBild is a main
// thread object, so the functions that read or write one run there).

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>
#include <array>

class CBild;
class CBildDatenArray;
struct BILDDATEN_EINTRAG;

namespace ExportBild {

// Head fields: byte offsets from the start of the record.
constexpr int OFS_LAENGE = 0; ///< u16 length of the whole record, head and pool
constexpr int OFS_DATENPOSITION = 2; ///< u32 position of the picture's bytes in the data file (exchange only)
constexpr int OFS_DATEITEXT = 6; ///< u16 pool offset of the file text (extension or full path)
constexpr int OFS_TEXTE = 8; ///< 5 x u16 pool offsets of text slots 0, 1, 2, 3, 4
constexpr int OFS_DATUM = 18; ///< double day count of Datum
constexpr int OFS_DATUM_STATUS = 26; ///< u8 status of Datum (0 valid, 1 invalid, 2 null)
constexpr int OFS_MEMO1 = 27; ///< u16 pool offset of text slot 8; 0 = not carried
constexpr int OFS_SORT = 29; ///< i32 sort number
constexpr int OFS_MARKIERT = 33; ///< i32 the stored marker, 0 or 1
constexpr int OFS_ZUSATZTEXTE = 37; ///< 9 x u16 pool offsets of text slots 9, 10, 11, 12, 14-18
constexpr int OFS_ERFDATUM = 55; ///< double day count of ErfDatum
constexpr int OFS_ERFDATUM_STATUS = 63; ///< u8 status of ErfDatum
constexpr int OFS_THESAURUS_ANZAHL = 64; ///< u8 number of thesaurus numbers, at most THESAURUS_MAX
constexpr int OFS_THESAURUS = 65; ///< 10 x u16 thesaurus numbers, unused ones 0
constexpr int OFS_CODES = 85; ///< 6 x u8 Medium, Bildtyp, Aufnahme, Bewertung, Fotograf, Rechte
constexpr int OFS_RESERVE = 91; ///< 40 bytes, written as 0, ignored when read
constexpr int KOPF_GROESSE = 131; ///< size of the head; the pool starts here

constexpr int THESAURUS_MAX = 10;
/// Strings in the pool: the file text and the fifteen carried text slots.
constexpr int ANZAHL_STRINGS = 16;
/// Shortest possible record: the head and one NUL at pool offset 0.
constexpr int MIN_LAENGE = KOPF_GROESSE + 1;
/// Longest record the 16-bit length field can describe.
constexpr int MAX_LAENGE = 0xFFFF;
/// Longest exchange-file record: the record buffer of the Windows importer.
constexpr int MAX_LAENGE_DATEI = 10000;
/// A block record's length is this plus the byte lengths of its sixteen strings.
constexpr int BLOCK_ZUSCHLAG = KOPF_GROESSE + ANZAHL_STRINGS + 1;
/// Most records of one block (16-bit count).
constexpr int MAX_BLOCK_ANZAHL = 0xFFFF;

/// Text slots in pool order after the file text, and the head field holding each one's
/// pool offset.
constexpr std::array<int, ANZAHL_STRINGS - 1> POOL_SLOTS
    = { 0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18 };
constexpr std::array<int, ANZAHL_STRINGS - 1> POOL_OFFSETFELDER
    = { 8, 10, 12, 14, 16, 27, 37, 39, 41, 43, 45, 47, 49, 51, 53 };

// Message numbers of the string table for the results below.

} // namespace ExportBild

/// Why a record or block was refused. Every value but Ok means nothing was read or
/// written.
enum class ExportBildFehler {
    Ok = 0,
    Kopf, ///< fewer bytes than a record head (or a block's count) needs
    Laenge, ///< the length field disagrees with the bytes at hand (too big, too small)
    Offset, ///< a pool offset points outside the pool
    Nul, ///< a pool string has no NUL inside the pool
    Datum, ///< a date status outside 0-2, or a day count that is no date
    Thesaurus, ///< more thesaurus numbers than the record has room for
    Anzahl, ///< the block's count is larger than the records it holds
    ZuLang, ///< the picture's texts and path do not fit the record's length limit
};

/// The packed-record members of CUtil.
class CUtilExport
{
public:
    // Overwrite choices of BildDatenEintragToBildMasked (the update of the current
    // picture from a clipboard record).
    static constexpr quint32 MASK_BESCHREIBUNG = 0x2; ///< slot 0
    static constexpr quint32 MASK_HERKUNFT = 0x4; ///< slot 1
    static constexpr quint32 MASK_SUCH1 = 0x8; ///< slot 2
    static constexpr quint32 MASK_SUCH2 = 0x10; ///< slot 3
    static constexpr quint32 MASK_BEMERKUNG = 0x20; ///< slot 4
    static constexpr quint32 MASK_DATUM = 0x100; ///< Datum, only a valid one
    static constexpr quint32 MASK_SIGNATUR = 0x400; ///< slot 9
    static constexpr quint32 MASK_BESTELLNUMMER = 0x800; ///< slot 10
    static constexpr quint32 MASK_ERFBEMERKUNG = 0x1000; ///< slot 12
    static constexpr quint32 MASK_BILDTYP = 0x2000; ///< code 2
    static constexpr quint32 MASK_AUFNAHME = 0x4000; ///< code 3
    static constexpr quint32 MASK_BEWERTUNG = 0x8000; ///< code 4
    static constexpr quint32 MASK_FOTOGRAF = 0x10000; ///< code 5
    static constexpr quint32 MASK_RECHTE = 0x20000; ///< code 6
    static constexpr quint32 MASK_THESAURUS = 0x40000; ///< the thesaurus numbers
    static constexpr quint32 MASK_MARKIERT = 0x80000; ///< the stored marker
    static constexpr quint32 MASK_SORT = 0x100000; ///< sort number
    static constexpr quint32 MASK_MEDIUM = 0x200000; ///< code 1
    static constexpr quint32 MASK_BENUTZERNAME = 0x400000; ///< slot 11
    static constexpr quint32 MASK_ERFDATUM = 0x800000; ///< ErfDatum, only a valid one

    // ---- writing ----

    /// The exchange-file record of `bild` in `record`: head, the extension of the picture
    /// file (CBild::GetBildPath, without the dot; the record's own extension when no path
    /// is known) as file text, texts and values; length exact, data position 0 (the
    /// exchange writer sets it with SetExportBildDatenPosition). More than 10 thesaurus
    /// numbers: the first 10 are carried. ZuLang when the record would exceed
    /// ExportBild::MAX_LAENGE_DATEI; then `record` is unchanged.
    static ExportBildFehler MakeExportBild(const CBild& bild, QByteArray& record);

    /// The block record of `bild` with `pfad` (the picture's full path) as file text:
    /// length 148 + the sixteen string lengths, data position 0, the spare byte 0.
    /// ZuLang when it would exceed ExportBild::MAX_LAENGE; then `record` is unchanged.
    static ExportBildFehler MakeBlockExportBild(const CBild& bild, const QString& pfad, QByteArray& record);

    /// Packs the texts and head fields 8-90 of `bild` into `record`, which must already
    /// hold a zeroed head and the file text with its NUL (at least MIN_LAENGE bytes): the
    /// text strings are appended in pool order, offsets 0, 2 and 6 are not touched. False,
    /// with `record` unchanged, when `record` is shorter than that or a pool offset would
    /// not fit in 16 bits.
    static bool PackExportBild(const CBild& bild, QByteArray& record);

    /// The block "KORVINAX_EXPORTBILDER" of `bilder` in list order, each with its
    /// CBild::GetBildPath as file text; replaces `block`. A picture whose record would be
    /// too long, and every picture after the 65,535th, is left out (never written with a
    /// wrapped length or count); their indexes go to `pAusgelassen` (when given, emptied
    /// first). Returns the number of records written. An empty list gives the 2-byte
    /// block with count 0.
    static qsizetype MakeExportBilderBlock(
        const QList<const CBild*>& bilder, QByteArray& block, QList<qsizetype>* pAusgelassen = nullptr);

    /// Stores the data file position in an exchange record (head offset 2). False, with
    /// `record` unchanged, when the position does not fit in 32 bits or `record` is shorter
    /// than a head.
    static bool SetExportBildDatenPosition(QByteArray& record, qint64 position);

    // ---- reading (every input is checked first) ----

    /// Checks `record` as one complete record: its length field equals record.size(),
    /// head complete, every pool offset in the pool with a NUL after it, date statuses
    /// 0-2 and valid dates real dates, thesaurus count at most 10.
    static ExportBildFehler CheckExportBild(const QByteArray& record);

    /// Fills `eintrag` from `record`: Herkunft, Beschreibung, Such1, Such2, Bemerkung,
    /// Memo1 (only when its offset is not 0; else it stays as it was), the nine further
    /// texts, both dates with status, sort number, marker, thesaurus count and numbers,
    /// the six codes. The file text is not part of it (GetExportBildDateiText). A record
    /// that fails CheckExportBild leaves `eintrag` unchanged and gives the reason.
    static ExportBildFehler UnpackExportBild(const QByteArray& record, BILDDATEN_EINTRAG& eintrag);

    /// The file text of `record` (the extension in an exchange record, the full path in a
    /// block record). False, with `text` unchanged, for a record that fails CheckExportBild.
    static bool GetExportBildDateiText(const QByteArray& record, QString& text);

    /// The data file position of `record` (head offset 2); 0 when `record` is shorter
    /// than a head.
    static quint32 GetExportBildDatenPosition(const QByteArray& record);

    /// Splits a block "KORVINAX_EXPORTBILDER" into its records, each checked with
    /// CheckExportBild, and appends them to `records`. Bytes after the last counted record
    /// are ignored (a block may be handed over in a larger buffer). On any fault `records`
    /// is unchanged.
    static ExportBildFehler ReadExportBilderBlock(const QByteArray& block, QList<QByteArray>& records);

    /// Reads a block and appends, per record, its file text (the picture's path) to
    /// `pfade` and a new record to `eintraege` (cleared, then unpacked). All or nothing:
    /// on any fault neither list changes.
    static ExportBildFehler UnpackExportBilderBlock(
        const QByteArray& block, QStringList& pfade, CBildDatenArray& eintraege);

    /// String-table number of the German message for `fehler`: 0 for Ok,
    /// Res::IDS_EXPORTDATEN_NICHT_GEBILDET (argument: the picture's path) for ZuLang,
    /// Res::IDS_BILDDATEN_BESCHAEDIGT for every damaged input.
    static int GetExportBildFehlerStringId(ExportBildFehler fehler);

    // ---- into the picture record ----

    /// Copies every value of `eintrag` except Herkunft into `bild`: text slots 0, 2, 3, 4,
    /// 8, 9-12 and 14-18, Datum, sort number, the marker flag (CBild::FLAG_MARKED; the
    /// other flags stay), ErfDatum, the thesaurus numbers (replaced by the first
    /// AnzThesaurus, at most 10; none when it is 0) and the six codes. False when a text
    /// had to be cut to fit the picture's text store (CBild::SetText); everything else is
    /// copied all the same.
    static bool BildDatenEintragToBild(const BILDDATEN_EINTRAG& eintrag, CBild& bild);

    /// Copies only what `mask` selects (the MASK_* bits; Datum and ErfDatum only when the
    /// record's date is valid). Memo1 and slots 14-18 are never copied. Result as
    /// BildDatenEintragToBild.
    static bool BildDatenEintragToBildMasked(const BILDDATEN_EINTRAG& eintrag, quint32 mask, CBild& bild);
};
