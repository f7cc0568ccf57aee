/*
 * Turns a picture's additional data into a byte block and back, moves that block over the system
 * clipboard, and copies the fields out of and into a CBild. Copying runs from VonBild through
 * Packen to the clipboard; pasting runs from the clipboard through Lesen to InBild. Packen and
 * Lesen share the OFS_ constants and the putDatum/getDatum pair, so a layout change has to be made
 * on both sides.
 */
#include "search/TextViewZusatzBlock.h"

#include "core/record/Bild.h"
#include "platform/values/StoredText.h"

#include <QtCore/QMimeData>
#include <QtCore/QtEndian>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Texte[i] belongs to slot kTextSlots[i]. VonBild and InBild both go through this table, so its
// order also fixes the order of the texts in the block.
constexpr int kTextSlots[4] = { 9, 10, 11, 12 };

void putDatum(QByteArray& block, int offset, int statusOffset, const COleDateTime& datum)
{
    // getDatum refuses a non-finite day count whatever the status, so without this 0.0 one odd
    // date would make the whole packed block unreadable.
    const double tage = std::isfinite(datum.m_dt) ? datum.m_dt : 0.0;
    qToLittleEndian<quint64>(std::bit_cast<quint64>(tage), block.data() + offset);
    qToLittleEndian<quint32>(quint32(datum.GetStatus()), block.data() + statusOffset);
}

// Reads 8 and 4 bytes without a bounds check; Lesen has compared the size with MIN_GROESSE before
// calling.
std::optional<COleDateTime> getDatum(const QByteArray& block, int offset, int statusOffset)
{
    const double tage = std::bit_cast<double>(qFromLittleEndian<quint64>(block.constData() + offset));
    const quint32 status = qFromLittleEndian<quint32>(block.constData() + statusOffset);
    if (status > quint32(COleDateTime::null) || !std::isfinite(tage))
        return std::nullopt;
    // Only a valid date has to lie in the range; a null or invalid one may carry any finite count.
    // The upper bound is the start of the day after the last one, so every time of day on the last
    // day still passes.
    if (status == quint32(COleDateTime::valid)
        && (tage < OleDate::kMinDate || tage >= std::floor(OleDate::kMaxDate) + 1.0))
        return std::nullopt;
    COleDateTime datum;
    datum.m_dt = tage;
    datum.m_status = COleDateTime::DateTimeStatus(status);
    return datum;
}

} // namespace

QByteArray TextViewZusatzBlock::Packen() const
{
    // The fixed part starts as 54 zero bytes, so id places left unused stay zero; the texts are
    // appended behind it.
    QByteArray block(OFS_TEXTE, '\0');
    putDatum(block, OFS_DATUM, OFS_DATUM_STATUS, Datum);
    putDatum(block, OFS_ERFDATUM, OFS_ERFDATUM_STATUS, ErfDatum);
    for (size_t i = 0; i < Codes.size(); ++i)
        block[OFS_CODES + int(i)] = char(Codes[i]);
    // With 12 ids only 10 are written: the last one starts at 34 + 18 = 52 and ends at 54, right
    // where the texts begin.
    const int anzahl = int(std::min<qsizetype>(Thesaurus.size(), MAX_IDS));
    qToLittleEndian<quint32>(quint32(anzahl), block.data() + OFS_ANZAHL);
    for (int i = 0; i < anzahl; ++i)
        qToLittleEndian<quint16>(Thesaurus[i], block.data() + OFS_IDS + 2 * i);
    for (const QString& text : Texte) {
        // A NUL inside a text would end it early on reading; the stored texts never hold one.
        QByteArray bytes = StoredText::encode(text);
        bytes.truncate(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
        block.append(bytes);
        block.append('\0');
    }
    // MIN_GROESSE counts this byte: four empty texts give 54 + 4 + 1 = 59, and without it Lesen
    // would refuse such a block as too short.
    block.append('\0');
    return block;
}

std::optional<TextViewZusatzBlock> TextViewZusatzBlock::Lesen(const QByteArray& bytes)
{
    if (bytes.size() < MIN_GROESSE)
        return std::nullopt;
    TextViewZusatzBlock block;
    const auto datum = getDatum(bytes, OFS_DATUM, OFS_DATUM_STATUS);
    const auto erfDatum = getDatum(bytes, OFS_ERFDATUM, OFS_ERFDATUM_STATUS);
    if (!datum || !erfDatum)
        return std::nullopt;
    block.Datum = *datum;
    block.ErfDatum = *erfDatum;
    for (size_t i = 0; i < block.Codes.size(); ++i)
        block.Codes[i] = quint8(bytes[OFS_CODES + int(i)]);
    const quint32 anzahl = qFromLittleEndian<quint32>(bytes.constData() + OFS_ANZAHL);
    // Must come before the loop, which trusts the count; up to 10 ids stay inside the fixed part.
    if (anzahl > quint32(MAX_IDS))
        return std::nullopt;
    for (quint32 i = 0; i < anzahl; ++i)
        block.Thesaurus.append(qFromLittleEndian<quint16>(bytes.constData() + OFS_IDS + 2 * i));
    qsizetype pos = OFS_TEXTE;
    for (QString& text : block.Texte) {
        // Once pos has reached the end, indexOf finds nothing and the block is refused. Bytes
        // behind the fourth NUL are not looked at.
        const qsizetype ende = bytes.indexOf('\0', pos);
        if (ende < 0)
            return std::nullopt;
        text = StoredText::decode(bytes.constData() + pos, ende - pos);
        pos = ende + 1;
    }
    return block;
}

bool TextViewZusatzBlock::InZwischenablage() const
{
    QClipboard* ablage = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::clipboard()
        : nullptr;
    if (!ablage)
        return false;
    auto* daten = new QMimeData;
    daten->setData(QString::fromLatin1(MIME_TYP), Packen());
    // The clipboard takes ownership of daten, so it must not be deleted here.
    ablage->setMimeData(daten);
    return true;
}

bool TextViewZusatzBlock::ZwischenablageHatBlock()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QMimeData* daten = QGuiApplication::clipboard()->mimeData();
    return daten && daten->hasFormat(QString::fromLatin1(MIME_TYP));
}

std::optional<TextViewZusatzBlock> TextViewZusatzBlock::AusZwischenablage()
{
    if (!ZwischenablageHatBlock())
        return std::nullopt;
    return Lesen(QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(MIME_TYP)));
}

TextViewZusatzBlock TextViewZusatzBlock::VonBild(const CBild& bild)
{
    TextViewZusatzBlock block;
    block.Datum = bild.m_Datum;
    block.ErfDatum = bild.m_ErfDatum;
    // InBild reads these back by index 0 to 5; the two orders must stay the same.
    block.Codes = { bild.m_nMedium, bild.m_nBildtyp, bild.m_nAufnahme, bild.m_nBewertung, bild.m_nFotograf,
        bild.m_nRechte };
    block.Thesaurus = bild.m_Thesaurus.mid(0, MAX_IDS);
    for (int i = 0; i < 4; ++i)
        block.Texte[size_t(i)] = bild.GetText(kTextSlots[i]);
    return block;
}

void TextViewZusatzBlock::InBild(CBild& bild) const
{
    bild.SetErfDatum(ErfDatum);
    bild.m_nMedium = Codes[0];
    bild.m_nBildtyp = Codes[1];
    bild.m_nAufnahme = Codes[2];
    bild.m_nBewertung = Codes[3];
    bild.m_nFotograf = Codes[4];
    bild.m_nRechte = Codes[5];
    bild.m_Thesaurus = Thesaurus.mid(0, MAX_IDS);
    for (int i = 0; i < 4; ++i)
        bild.SetText(Texte[size_t(i)], kTextSlots[i]);
}
