// Reading side of the packed picture record: checks, unpacking, the block reader. Kept
// free of CBild so the fuzz target can build it alone; packing lives in
// ExportBildPacken.cpp.

#include "core/exchange/ExportBild.h"
#include "resources/StringIds.h"

#include "core/exchange/BildDatenEintrag.h"
#include "platform/values/OleDateTime.h"
#include "platform/values/StoredText.h"

#include <QtCore/QtEndian>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace ExportBild;

namespace {

// Callers have made sure the field lies inside the bytes at hand.
quint16 u16At(const char* data, int offset)
{
    // Head fields follow each other without padding, so a value may start at an odd byte such as
    // 27; reading through a byte pointer copes with any alignment.
    return qFromLittleEndian<quint16>(data + offset);
}

quint32 u32At(const char* data, int offset)
{
    return qFromLittleEndian<quint32>(data + offset);
}

double doubleAt(const char* data, int offset)
{
    // The eight bytes are put in host order as an integer first and only then reinterpreted as a
    // double, so no numeric conversion takes place.
    return std::bit_cast<double>(qFromLittleEndian<quint64>(data + offset));
}

// The record's fields after CheckExportBild passed; reading never leaves the record.
class GeprueftesBild
{
public:
    // Keeps only a pointer into the record's bytes, so the record must outlive this object and
    // stay unmodified while it is in use.
    explicit GeprueftesBild(const QByteArray& record)
        : m_pData(record.constData())
    {
    }

    QString Text(int kopfFeld) const
    {
        // Pool offsets count from the end of the head, so a stored 4 means byte 135. The unbounded
        // strlen relies on PruefeString having found a NUL before the record ends.
        const char* start = m_pData + KOPF_GROESSE + u16At(m_pData, kopfFeld);
        return StoredText::decode(start, qsizetype(std::strlen(start)));
    }
    quint16 U16(int offset) const { return u16At(m_pData, offset); }
    qint32 I32(int offset) const { return qint32(u32At(m_pData, offset)); }
    quint8 U8(int offset) const { return quint8(m_pData[offset]); }
    COleDateTime Datum(int offset, int statusOffset) const
    {
        COleDateTime datum;
        datum.m_dt = doubleAt(m_pData, offset);
        datum.m_status = COleDateTime::DateTimeStatus(U8(statusOffset));
        return datum;
    }

private:
    const char* m_pData;
};

// The pool string at the offset stored in head field `kopfFeld` must start inside the
// pool and end with a NUL inside it.
ExportBildFehler PruefeString(const char* data, int poolSize, int kopfFeld)
{
    const int offset = u16At(data, kopfFeld);
    // Testing this first keeps the search length below at 1 or more. In a record of 140 bytes the
    // pool has 9: offset 9 is refused, and offset 8 passes only if byte 139 is NUL.
    if (offset >= poolSize)
        return ExportBildFehler::Offset;
    const char* start = data + KOPF_GROESSE + offset;
    if (!std::memchr(start, 0, size_t(poolSize - offset)))
        return ExportBildFehler::Nul;
    return ExportBildFehler::Ok;
}

// Status 0-2 only; a day count must be a number, and a valid date a real one. The
// Windows program writes 0 as the day count of a null date, so anything else that is not
// finite is damage.
ExportBildFehler PruefeDatum(const char* data, int offset, int statusOffset)
{
    const quint8 status = quint8(data[statusOffset]);
    const double tage = doubleAt(data, offset);
    // The day count must be finite whatever the status says, so an infinity is refused even in a
    // null date.
    if (status > COleDateTime::null || !std::isfinite(tage))
        return ExportBildFehler::Datum;
    // The range applies to valid dates only. Rounding the maximum down and adding one day admits
    // every time of day on the last date.
    if (status == COleDateTime::valid
        && (tage < OleDate::kMinDate || tage >= std::floor(OleDate::kMaxDate) + 1.0))
        return ExportBildFehler::Datum;
    return ExportBildFehler::Ok;
}

} // namespace

ExportBildFehler CUtilExport::CheckExportBild(const QByteArray& record)
{
    if (record.size() < KOPF_GROESSE)
        return ExportBildFehler::Kopf;
    const char* data = record.constData();
    const int laenge = u16At(data, OFS_LAENGE);
    // The length must match exactly, so a record with trailing bytes is refused too. The minimum
    // guarantees a pool of at least one byte.
    if (laenge != record.size() || laenge < MIN_LAENGE)
        return ExportBildFehler::Laenge;

    const int poolSize = laenge - KOPF_GROESSE;
    // The file text is checked separately because its head field is not in POOL_OFFSETFELDER. The
    // loop then stops at the first fault, which becomes the result.
    ExportBildFehler fehler = PruefeString(data, poolSize, OFS_DATEITEXT);
    for (size_t i = 0; i < POOL_OFFSETFELDER.size() && fehler == ExportBildFehler::Ok; ++i) {
        // Offset 0 of Memo1 means "not carried" and is never read.
        if (POOL_OFFSETFELDER[i] == OFS_MEMO1 && u16At(data, OFS_MEMO1) == 0)
            continue;
        fehler = PruefeString(data, poolSize, POOL_OFFSETFELDER[i]);
    }
    if (fehler != ExportBildFehler::Ok)
        return fehler;

    if ((fehler = PruefeDatum(data, OFS_DATUM, OFS_DATUM_STATUS)) != ExportBildFehler::Ok)
        return fehler;
    if ((fehler = PruefeDatum(data, OFS_ERFDATUM, OFS_ERFDATUM_STATUS)) != ExportBildFehler::Ok)
        return fehler;
    // Ten numbers fill bytes 65 to 84; an eleventh would be read from the codes that start at 85.
    if (quint8(data[OFS_THESAURUS_ANZAHL]) > THESAURUS_MAX)
        return ExportBildFehler::Thesaurus;
    return ExportBildFehler::Ok;
}

ExportBildFehler CUtilExport::UnpackExportBild(const QByteArray& record, BILDDATEN_EINTRAG& eintrag)
{
    const ExportBildFehler fehler = CheckExportBild(record);
    if (fehler != ExportBildFehler::Ok)
        return fehler;

    const GeprueftesBild bild(record);
    for (size_t i = 0; i < POOL_SLOTS.size(); ++i) {
        // The entry keeps its old Memo1 here, so a caller reusing an entry must clear it first if
        // that text should not survive.
        if (POOL_OFFSETFELDER[i] == OFS_MEMO1 && bild.U16(OFS_MEMO1) == 0)
            continue;
        *eintrag.Text(POOL_SLOTS[i]) = bild.Text(POOL_OFFSETFELDER[i]);
    }
    eintrag.Datum = bild.Datum(OFS_DATUM, OFS_DATUM_STATUS);
    eintrag.Sort = bild.I32(OFS_SORT);
    eintrag.Markiert = bild.I32(OFS_MARKIERT);
    eintrag.ErfDatum = bild.Datum(OFS_ERFDATUM, OFS_ERFDATUM_STATUS);
    eintrag.AnzThesaurus = bild.U8(OFS_THESAURUS_ANZAHL);
    // All ten places are written, so no number from an earlier use remains. With a count of 3,
    // bytes 65, 67 and 69 are read and places 3 to 9 become 0, whatever the record holds there.
    for (int i = 0; i < THESAURUS_MAX; ++i)
        eintrag.Thesaurus[size_t(i)] = i < eintrag.AnzThesaurus ? bild.U16(OFS_THESAURUS + 2 * i) : 0;
    // The codes are taken as stored; CheckExportBild sets no range for them.
    eintrag.Medium = bild.U8(OFS_CODES);
    eintrag.Bildtyp = bild.U8(OFS_CODES + 1);
    eintrag.Aufnahme = bild.U8(OFS_CODES + 2);
    eintrag.Bewertung = bild.U8(OFS_CODES + 3);
    eintrag.Fotograf = bild.U8(OFS_CODES + 4);
    eintrag.Rechte = bild.U8(OFS_CODES + 5);
    return ExportBildFehler::Ok;
}

bool CUtilExport::GetExportBildDateiText(const QByteArray& record, QString& text)
{
    // The whole record is checked although one text is wanted, so a fault in an unrelated field,
    // such as a date, also gives false.
    if (CheckExportBild(record) != ExportBildFehler::Ok)
        return false;
    text = GeprueftesBild(record).Text(OFS_DATEITEXT);
    return true;
}

quint32 CUtilExport::GetExportBildDatenPosition(const QByteArray& record)
{
    // Only the head size is tested, not the rest of the record. A result of 0 may also be a stored
    // position, since newly packed records carry 0.
    if (record.size() < KOPF_GROESSE)
        return 0;
    return u32At(record.constData(), OFS_DATENPOSITION);
}

bool CUtilExport::SetExportBildDatenPosition(QByteArray& record, qint64 position)
{
    if (record.size() < KOPF_GROESSE || position < 0 || position > qint64(0xFFFFFFFFu))
        return false;
    // data() detaches a shared byte array before the write, so other copies of the record keep
    // their old position.
    qToLittleEndian<quint32>(quint32(position), record.data() + OFS_DATENPOSITION);
    return true;
}

ExportBildFehler CUtilExport::ReadExportBilderBlock(const QByteArray& block, QList<QByteArray>& records)
{
    if (block.size() < 2)
        return ExportBildFehler::Kopf;
    const char* data = block.constData();
    const int anzahl = u16At(data, 0);

    QList<QByteArray> gelesen;
    // The count is unverified here, so the reservation is also bounded by what the bytes could
    // hold: a block of 266 bytes claiming 65,535 records reserves room for (266 - 2) / 132 = 2.
    gelesen.reserve(std::min<qsizetype>(anzahl, (block.size() - 2) / MIN_LAENGE));
    qsizetype pos = 2;
    for (int i = 0; i < anzahl; ++i) {
        const qsizetype rest = block.size() - pos;
        // The length field itself needs two bytes; running out before the counted records are
        // reached means the count is too high.
        if (rest < 2)
            return ExportBildFehler::Anzahl;
        const int laenge = qFromLittleEndian<quint16>(data + pos);
        // Refusing short lengths also ensures that the position advances by at least 132 bytes
        // each round.
        if (laenge > rest || laenge < MIN_LAENGE)
            return ExportBildFehler::Laenge;
        // Cutting out exactly the stated length gives CheckExportBild a byte array whose size
        // equals its length field, as it demands.
        QByteArray record = block.mid(pos, laenge);
        const ExportBildFehler fehler = CheckExportBild(record);
        if (fehler != ExportBildFehler::Ok)
            return fehler;
        gelesen.append(std::move(record));
        pos += laenge;
    }
    // The caller's list is touched only now, after the last record has passed, so the early
    // returns above leave it as it was.
    records.append(std::move(gelesen));
    return ExportBildFehler::Ok;
}

ExportBildFehler CUtilExport::UnpackExportBilderBlock(
    const QByteArray& block, QStringList& pfade, CBildDatenArray& eintraege)
{
    QList<QByteArray> records;
    const ExportBildFehler fehler = ReadExportBilderBlock(block, records);
    if (fehler != ExportBildFehler::Ok)
        return fehler;

    // Every record passed its check, so nothing below can fail half-way.
    QStringList neuePfade;
    // New entries are owned here until all are unpacked, then handed over one by one. Paths and
    // entries are built in the same loop, so the nth new path belongs to the nth new entry.
    std::vector<std::unique_ptr<BILDDATEN_EINTRAG>> neueEintraege;
    neuePfade.reserve(records.size());
    neueEintraege.reserve(size_t(records.size()));
    for (const QByteArray& record : records) {
        const GeprueftesBild bild(record);
        neuePfade.append(bild.Text(OFS_DATEITEXT));
        auto pEintrag = std::make_unique<BILDDATEN_EINTRAG>();
        // Clearing comes first because unpacking skips Memo1 when the record does not carry it.
        ClearBildDatenEintrag(pEintrag.get());
        UnpackExportBild(record, *pEintrag);
        neueEintraege.push_back(std::move(pEintrag));
    }
    pfade.append(neuePfade);
    for (auto& pEintrag : neueEintraege)
        eintraege.Add(std::move(pEintrag));
    return ExportBildFehler::Ok;
}

int CUtilExport::GetExportBildFehlerStringId(ExportBildFehler fehler)
{
    switch (fehler) {
    case ExportBildFehler::Ok:
        return 0;
    case ExportBildFehler::ZuLang:
        return Res::IDS_EXPORTDATEN_NICHT_GEBILDET;
    // Every other value shares the message for damaged data, and so would any value added to the
    // enum without a case of its own.
    default:
        return Res::IDS_BILDDATEN_BESCHAEDIGT;
    }
}
