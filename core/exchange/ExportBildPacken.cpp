// Writing side of the packed picture record (exchange record, block record, block) and
// the copy of an import record into a picture record. The reading side is
// ExportBild.cpp.

#include "core/exchange/BildDatenEintrag.h"
#include "core/exchange/ExportBild.h"
#include "core/record/Bild.h"
#include "core/util/UtilPfad.h"
#include "platform/values/StoredText.h"

#include <QtCore/QtEndian>
#include <algorithm>
#include <bit>
#include <cmath>

using namespace ExportBild;

namespace {

// Stored bytes of a text. A NUL would end the pool string early and shift every later
// text, so the text ends at its first NUL as it does in the picture record.
QByteArray PoolBytes(const QString& text)
{
    QByteArray bytes = StoredText::encode(text);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

void PutU16(QByteArray& record, int offset, quint16 value)
{
    qToLittleEndian<quint16>(value, record.data() + offset);
}

void PutU32(QByteArray& record, int offset, quint32 value)
{
    qToLittleEndian<quint32>(value, record.data() + offset);
}

void PutDatum(QByteArray& record, int offset, int statusOffset, const COleDateTime& datum)
{
    // Our reader refuses a day count that is no number; never write one.
    const double tage = std::isfinite(datum.m_dt) ? datum.m_dt : 0.0;
    qToLittleEndian<quint64>(std::bit_cast<quint64>(tage), record.data() + offset);
    record[statusOffset] = char(quint8(datum.GetStatus()));
}

// Head and file text with its NUL, zeroed where the head is not yet filled.
QByteArray KopfMitDateiText(const QString& dateiText)
{
    QByteArray record(KOPF_GROESSE, '\0');
    record += PoolBytes(dateiText);
    record += '\0';
    return record;
}

} // namespace

bool CUtilExport::PackExportBild(const CBild& bild, QByteArray& record)
{
    if (record.size() < MIN_LAENGE)
        return false;

    std::array<QByteArray, POOL_SLOTS.size()> texte;
    qsizetype ende = record.size();
    for (size_t i = 0; i < POOL_SLOTS.size(); ++i) {
        texte[i] = PoolBytes(bild.GetText(POOL_SLOTS[i]));
        ende += texte[i].size() + 1;
    }
    // Every offset lies below the end, so an end within 16 bits keeps all of them there.
    if (ende > MAX_LAENGE)
        return false;

    record.reserve(ende);
    for (size_t i = 0; i < POOL_SLOTS.size(); ++i) {
        PutU16(record, POOL_OFFSETFELDER[i], quint16(record.size() - KOPF_GROESSE));
        record += texte[i];
        record += '\0';
    }

    PutDatum(record, OFS_DATUM, OFS_DATUM_STATUS, bild.m_Datum);
    PutU32(record, OFS_SORT, quint32(bild.m_nSort));
    PutU32(record, OFS_MARKIERT, (bild.m_nFlags & CBild::FLAG_MARKED) ? 1u : 0u);
    PutDatum(record, OFS_ERFDATUM, OFS_ERFDATUM_STATUS, bild.m_ErfDatum);

    // The record has room for ten numbers; a picture with more carries its first ten
    // rather than spilling over the codes that follow.
    const int anzahl = int(std::min<qsizetype>(bild.m_Thesaurus.size(), THESAURUS_MAX));
    record[OFS_THESAURUS_ANZAHL] = char(anzahl);
    for (int i = 0; i < THESAURUS_MAX; ++i)
        PutU16(record, OFS_THESAURUS + 2 * i, i < anzahl ? bild.m_Thesaurus[i] : 0);

    const quint8 codes[] = { bild.m_nMedium, bild.m_nBildtyp, bild.m_nAufnahme, bild.m_nBewertung,
        bild.m_nFotograf, bild.m_nRechte };
    for (int i = 0; i < 6; ++i)
        record[OFS_CODES + i] = char(codes[i]);
    return true;
}

ExportBildFehler CUtilExport::MakeExportBild(const CBild& bild, QByteArray& record)
{
    const QString pfad = bild.GetBildPath();
    QString extension;
    if (pfad.isEmpty()) {
        extension = bild.GetExtention();
    } else {
        CUtilPfad teile;
        teile.SplitPath(pfad);
        extension = teile.m_strExt.startsWith(QLatin1Char('.')) ? teile.m_strExt.mid(1) : teile.m_strExt;
    }

    QByteArray neu = KopfMitDateiText(extension);
    if (!PackExportBild(bild, neu) || neu.size() > MAX_LAENGE_DATEI)
        return ExportBildFehler::ZuLang;
    PutU16(neu, OFS_LAENGE, quint16(neu.size()));
    record = std::move(neu);
    return ExportBildFehler::Ok;
}

ExportBildFehler CUtilExport::MakeBlockExportBild(const CBild& bild, const QString& pfad, QByteArray& record)
{
    QByteArray neu = KopfMitDateiText(pfad);
    if (!PackExportBild(bild, neu))
        return ExportBildFehler::ZuLang;
    // Block records have always been one byte longer than their strings; readers move on
    // by the length, so the spare byte stays (as 0).
    neu += '\0';
    if (neu.size() > MAX_LAENGE)
        return ExportBildFehler::ZuLang;
    PutU16(neu, OFS_LAENGE, quint16(neu.size()));
    record = std::move(neu);
    return ExportBildFehler::Ok;
}

qsizetype CUtilExport::MakeExportBilderBlock(
    const QList<const CBild*>& bilder, QByteArray& block, QList<qsizetype>* pAusgelassen)
{
    if (pAusgelassen)
        pAusgelassen->clear();
    QByteArray neu(2, '\0');
    qsizetype anzahl = 0;
    QByteArray record;
    for (qsizetype i = 0; i < bilder.size(); ++i) {
        const CBild* pBild = bilder[i];
        const bool passt = pBild && anzahl < MAX_BLOCK_ANZAHL
            && MakeBlockExportBild(*pBild, pBild->GetBildPath(), record) == ExportBildFehler::Ok;
        if (!passt) {
            if (pAusgelassen)
                pAusgelassen->append(i);
            continue;
        }
        neu += record;
        ++anzahl;
    }
    PutU16(neu, 0, quint16(anzahl));
    block = std::move(neu);
    return anzahl;
}

bool CUtilExport::BildDatenEintragToBild(const BILDDATEN_EINTRAG& eintrag, CBild& bild)
{
    // Slot order matters only when the picture's text store overflows: SetText cuts the
    // text that does not fit, so the later slots are the ones that lose.
    bool ungekuerzt = true;
    for (int slot : POOL_SLOTS) {
        if (slot != CBild::TEXT_HERKUNFT)
            ungekuerzt = bild.SetText(*eintrag.Text(slot), slot) && ungekuerzt;
    }
    bild.SetDatum(eintrag.Datum);
    bild.SetErfDatum(eintrag.ErfDatum);
    constexpr quint32 werte = MASK_SORT | MASK_MARKIERT | MASK_THESAURUS | MASK_MEDIUM | MASK_BILDTYP
        | MASK_AUFNAHME | MASK_BEWERTUNG | MASK_FOTOGRAF | MASK_RECHTE;
    BildDatenEintragToBildMasked(eintrag, werte, bild);
    return ungekuerzt;
}

bool CUtilExport::BildDatenEintragToBildMasked(const BILDDATEN_EINTRAG& eintrag, quint32 mask, CBild& bild)
{
    struct TextWahl
    {
        quint32 bit;
        int slot;
    };
    static constexpr TextWahl kTexte[] = {
        { MASK_BESCHREIBUNG, CBild::TEXT_BESCHREIBUNG },
        { MASK_HERKUNFT, CBild::TEXT_HERKUNFT },
        { MASK_SUCH1, CBild::TEXT_SUCH1 },
        { MASK_SUCH2, CBild::TEXT_SUCH2 },
        { MASK_BEMERKUNG, CBild::TEXT_BEMERKUNG },
        { MASK_SIGNATUR, CBild::TEXT_SIGNATUR },
        { MASK_BESTELLNUMMER, CBild::TEXT_BESTELLNUMMER },
        { MASK_BENUTZERNAME, CBild::TEXT_BENUTZERNAME },
        { MASK_ERFBEMERKUNG, CBild::TEXT_ERFBEMERKUNG },
    };
    bool ungekuerzt = true;
    for (const TextWahl& wahl : kTexte) {
        if (mask & wahl.bit)
            ungekuerzt = bild.SetText(*eintrag.Text(wahl.slot), wahl.slot) && ungekuerzt;
    }

    if ((mask & MASK_DATUM) && eintrag.Datum.isValid())
        bild.SetDatum(eintrag.Datum);
    if ((mask & MASK_ERFDATUM) && eintrag.ErfDatum.isValid())
        bild.SetErfDatum(eintrag.ErfDatum);
    if (mask & MASK_SORT)
        bild.m_nSort = eintrag.Sort;
    if (mask & MASK_MARKIERT) {
        if (eintrag.Markiert)
            bild.m_nFlags |= CBild::FLAG_MARKED;
        else
            bild.m_nFlags &= ~CBild::FLAG_MARKED;
    }
    if (mask & MASK_THESAURUS) {
        // The count may come from code that filled the record by hand; never read past
        // the ten numbers the record holds.
        const int anzahl = std::min<int>(eintrag.AnzThesaurus, BILDDATEN_EINTRAG::THESAURUS_MAX);
        bild.m_Thesaurus = QList<quint16>(eintrag.Thesaurus.begin(), eintrag.Thesaurus.begin() + anzahl);
    }
    if (mask & MASK_MEDIUM)
        bild.m_nMedium = eintrag.Medium;
    if (mask & MASK_BILDTYP)
        bild.m_nBildtyp = eintrag.Bildtyp;
    if (mask & MASK_AUFNAHME)
        bild.m_nAufnahme = eintrag.Aufnahme;
    if (mask & MASK_BEWERTUNG)
        bild.m_nBewertung = eintrag.Bewertung;
    if (mask & MASK_FOTOGRAF)
        bild.m_nFotograf = eintrag.Fotograf;
    if (mask & MASK_RECHTE)
        bild.m_nRechte = eintrag.Rechte;
    return ungekuerzt;
}
