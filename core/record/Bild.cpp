#include "core/record/Bild.h"

#include "core/record/BildServices.h"
#include "platform/gdi/GdiBitmap.h"

#include <QtGui/QImage>
#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr QChar kNul(u'\0');
constexpr QChar kEntryEnd(u';');

bool validSlot(int slot)
{
    return slot >= 0 && slot < CBild::TEXT_ANZAHL;
}

// Cuts `text` to at most `length` UTF-16 units without leaving half a surrogate pair.
QStringView cutTo(QStringView text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    text = text.first(std::max<qsizetype>(length, 0));
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

quint16 clamp16(int value)
{
    return quint16(std::clamp(value, 0, 0xFFFF));
}

// Calls `visit(entry)` for every entry of an option string. An entry ends at ";" or at
// the end of the string; the empty rest after a closing ";" is no entry. Stops early
// when `visit` returns true.
template<typename Visit> void forEachEntry(QStringView options, Visit visit)
{
    qsizetype pos = 0;
    while (pos < options.size()) {
        qsizetype end = options.indexOf(kEntryEnd, pos);
        if (end < 0)
            end = options.size();
        if (visit(options.sliced(pos, end - pos)))
            return;
        pos = end + 1;
    }
}

} // namespace

QString GetOptionValue(QStringView key, QStringView options)
{
    return GetOptionView(key, options).toString();
}

QStringView GetOptionView(QStringView key, QStringView options)
{
    QStringView value;
    if (key.isEmpty())
        return value;
    forEachEntry(options, [&](QStringView entry) {
        if (!entry.startsWith(key))
            return false;
        value = entry.sliced(key.size());
        return true;
    });
    return value;
}

bool IsDatenbankWritable()
{
    const IBildDokument* pDokument = BildServices::GetDokument();
    return pDokument && pDokument->IsDatenbankWritable();
}

void PrepareImportedBild(CBild*) { }

CBild::CBild()
{
    Init();
}

CBild::CBild(Fuellen)
{
    Init(false);
}

CBild::~CBild()
{
    BildServices::NotifyRemoveBild(this);
}

void CBild::Init(bool jetzt)
{
    ResetTexte();
    m_strExtention.clear();
    m_nKey = 0;
    m_nSort = 0;
    m_nThumbBreite = m_nThumbHoehe = 0;
    m_nBildbreite = m_nBildhoehe = 0;
    m_nFrames = 1;
    m_Datum = jetzt ? COleDateTime::GetCurrentTime() : COleDateTime::Null();
    m_ErfDatum = COleDateTime::Null();
    m_nMedium = m_nBildtyp = m_nAufnahme = m_nBewertung = m_nFotograf = m_nRechte = 0;
    m_Thesaurus.clear();
    m_nFlags = 0;
}

// ---- texts ----

void CBild::ResetTexte()
{
    m_Texte = QString(TEXT_ANZAHL, kNul);
    for (int slot = 0; slot < TEXT_ANZAHL; ++slot)
        m_nTextOffset[slot] = quint16(slot);
}

bool CBild::StoreTexte(std::array<QStringView, TEXT_ANZAHL> parts, int cutSlot)
{
    // The parts may point into m_Texte itself: build the new store beside the old one.
    qsizetype others = TEXT_ANZAHL; // one terminator per slot
    for (int slot = 0; slot < TEXT_ANZAHL; ++slot) {
        if (slot != cutSlot)
            others += parts[slot].size();
    }
    Q_ASSERT(others <= TEXT_MAX_TOTAL);
    const qsizetype before = parts[cutSlot].size();
    parts[cutSlot] = cutTo(parts[cutSlot], TEXT_MAX_TOTAL - others);

    // Filled in place: a walk over a large database builds one store per record.
    QString texte(others + parts[cutSlot].size(), Qt::Uninitialized);
    QChar* pZiel = texte.data();
    std::array<quint16, TEXT_ANZAHL> offsets {};
    for (int slot = 0; slot < TEXT_ANZAHL; ++slot) {
        offsets[slot] = quint16(pZiel - texte.constData());
        if (!parts[slot].isEmpty())
            std::copy(parts[slot].begin(), parts[slot].end(), pZiel);
        pZiel += parts[slot].size();
        *pZiel++ = kNul;
    }
    m_Texte = std::move(texte);
    m_nTextOffset = offsets;
    return parts[cutSlot].size() == before;
}

bool CBild::SetText(QStringView text, int slot)
{
    if (slot == TEXT_RESET) {
        ResetTexte();
        return true;
    }
    if (!validSlot(slot))
        return false;
    // Texts are NUL-terminated in the store and in every format that carries them.
    const qsizetype nul = text.indexOf(kNul);
    if (nul >= 0)
        text.truncate(nul);
    if (ErsetzeAnOrt(text, slot))
        return true;
    std::array<QStringView, TEXT_ANZAHL> parts;
    for (int i = 0; i < TEXT_ANZAHL; ++i)
        parts[i] = i == slot ? text : TextView(i);
    return StoreTexte(parts, slot);
}

bool CBild::ErsetzeAnOrt(QStringView text, int slot)
{
    // Only a store this picture alone holds, a text from elsewhere, and a total that needs no
    // cutting: everything else goes the long way through StoreTexte.
    if (!m_Texte.isDetached())
        return false;
    const QChar* const pAnfang = m_Texte.constData();
    const std::less<const QChar*> vor;
    if (!text.isEmpty() && !vor(text.data(), pAnfang) && vor(text.data(), pAnfang + m_Texte.size()))
        return false;
    const qsizetype nGroesse = m_Texte.size();
    const qsizetype nBeginn = m_nTextOffset[size_t(slot)];
    const qsizetype nRest = nBeginn + TextView(slot).size(); // the slot's NUL and all after it
    const qsizetype nDelta = text.size() - (nRest - nBeginn);
    if (nGroesse + nDelta > TEXT_MAX_TOTAL)
        return false;
    if (nDelta > 0)
        m_Texte.resize(nGroesse + nDelta);
    QChar* p = m_Texte.data();
    if (nDelta != 0)
        std::memmove(p + nRest + nDelta, p + nRest, size_t(nGroesse - nRest) * sizeof(QChar));
    std::copy(text.begin(), text.end(), p + nBeginn);
    if (nDelta < 0)
        m_Texte.truncate(nGroesse + nDelta);
    for (size_t i = size_t(slot) + 1; i < m_nTextOffset.size(); ++i)
        m_nTextOffset[i] = quint16(m_nTextOffset[i] + nDelta);
    return true;
}

bool CBild::SetTexte(std::initializer_list<SlotText> texte)
{
    std::array<QStringView, TEXT_ANZAHL> parts;
    for (int i = 0; i < TEXT_ANZAHL; ++i)
        parts[i] = TextView(i);
    bool ok = true;
    for (const SlotText& eintrag : texte) {
        if (!validSlot(eintrag.slot)) {
            ok = false;
            continue;
        }
        QStringView text = eintrag.text;
        const qsizetype nul = text.indexOf(kNul);
        if (nul >= 0)
            text.truncate(nul);
        parts[eintrag.slot] = text;
    }
    qsizetype total = TEXT_ANZAHL;
    for (const QStringView part : parts)
        total += part.size();
    if (total <= TEXT_MAX_TOTAL)
        return StoreTexte(parts, 0) && ok;

    // Too long together: cut exactly as one SetText after the other would. The texts are
    // copied first, since each call replaces the store a given text may point into.
    std::vector<std::pair<int, QString>> kopien;
    kopien.reserve(texte.size());
    for (const SlotText& eintrag : texte)
        kopien.emplace_back(eintrag.slot, eintrag.text.toString());
    for (const auto& [slot, text] : kopien)
        ok = SetText(text, slot) && ok;
    return ok;
}

QStringView CBild::TextView(int slot) const
{
    if (!validSlot(slot))
        return {};
    const qsizetype begin = m_nTextOffset[slot];
    const qsizetype end = slot + 1 < TEXT_ANZAHL ? m_nTextOffset[slot + 1] : m_Texte.size();
    return QStringView(m_Texte).sliced(begin, end - begin - 1);
}

QString CBild::GetText(int slot) const
{
    return TextView(slot).toString();
}

quint16 CBild::TextOffset(int slot) const
{
    return validSlot(slot) ? m_nTextOffset[slot] : 0;
}

// ---- option string ----

QString CBild::GetOption(QStringView key) const
{
    return GetOptionValue(key, TextView(TEXT_OPTION));
}

bool CBild::SetOption(QStringView key, QStringView value)
{
    if (key.isEmpty())
        return false;
    const qsizetype end = value.indexOf(kEntryEnd);
    if (end >= 0)
        value.truncate(end);

    const QStringView options = TextView(TEXT_OPTION);
    QString result;
    result.reserve(options.size() + key.size() + value.size() + 2);
    forEachEntry(options, [&](QStringView entry) {
        if (!entry.startsWith(key)) {
            result.append(entry);
            result.append(kEntryEnd);
        }
        return false;
    });
    result.append(key);
    result.append(value);
    result.append(kEntryEnd);
    return SetText(result, TEXT_OPTION);
}

// ---- sizes and values ----

void CBild::SetBildSize(int width, int height)
{
    m_nBildbreite = clamp16(width);
    m_nBildhoehe = clamp16(height);
}

void CBild::SetThumbnailSize(int width, int height)
{
    m_nThumbBreite = clamp16(width);
    m_nThumbHoehe = clamp16(height);
}

void CBild::SetExtention(QStringView extension)
{
    const QStringView kurz = cutTo(extension, EXTENTION_MAX);
    // The pictures of a database share a handful of extensions: the one set last is
    // shared (an implicitly shared copy) instead of allocated once more for each picture,
    // which a list of a million pictures pays for in memory and again when it is freed.
    // One per thread: the copy's reference count is atomic, the remembered string is not.
    thread_local QString t_letzte;
    if (t_letzte != kurz)
        t_letzte = kurz.toString();
    m_strExtention = t_letzte;
}

// ---- copy ----

void CBild::Copy(const CBild& other)
{
    if (&other == this)
        return;
    m_nKey = other.m_nKey;
    m_Datum = other.m_Datum;
    m_strExtention = other.m_strExtention;

    // Slot 13 is the one text that stays; should it not fit beside the copied texts,
    // it is the one that gets cut.
    std::array<QStringView, TEXT_ANZAHL> parts;
    for (int slot = 0; slot < TEXT_ANZAHL; ++slot)
        parts[slot] = slot == TEXT_LEER ? TextView(slot) : other.TextView(slot);
    StoreTexte(parts, TEXT_LEER);

    m_nFrames = other.m_nFrames;
    m_nSort = other.m_nSort;
    // The additional data are taken over below, so whether they were read travels with
    // them: a record read without them that takes over whole ones must write them back,
    // and one that takes over an absent set must keep the stored row.
    constexpr quint32 kMitkopiert = FLAG_MARKED | FLAG_OHNE_ZUSATZ;
    m_nFlags = (m_nFlags & ~kMitkopiert) | (other.m_nFlags & kMitkopiert);
    m_nBildbreite = other.m_nBildbreite;
    m_nBildhoehe = other.m_nBildhoehe;
    m_ErfDatum = other.m_ErfDatum;
    m_nMedium = other.m_nMedium;
    m_nBildtyp = other.m_nBildtyp;
    m_nAufnahme = other.m_nAufnahme;
    m_nBewertung = other.m_nBewertung;
    m_nFotograf = other.m_nFotograf;
    m_nRechte = other.m_nRechte;
    m_Thesaurus = other.m_Thesaurus;
}

// ---- path and delete ----

QString CBild::GetBildPath() const
{
    const QStringView dateiname = TextView(TEXT_DATEINAME);
    if (!dateiname.isEmpty())
        return dateiname.toString();
    const IBildDokument* pDokument = BildServices::GetDokument();
    if (!pDokument)
        return {};
    return pDokument->GetBildPath(GetText(TEXT_DBKEY), m_nKey, m_strExtention);
}

bool CBild::Delete(bool toRecycleBin, bool deleteExternalFile)
{
    IBildDokument* pDokument = BildServices::GetDokument();
    if (!pDokument)
        return false;

    const bool stored = m_nKey != 0;
    const QString dbKey = GetText(TEXT_DBKEY);
    bool rowsRemoved = true;
    if (stored)
        rowsRemoved = pDokument->DeleteBild(m_nKey, dbKey);
    const bool removed = pDokument->RemoveBild(this) && rowsRemoved;

    const bool external = !TextView(TEXT_DATEINAME).isEmpty();
    if (!stored || (external && !deleteExternalFile))
        return removed;
    // While the record is still in the database its file stays with it: deleting the
    // file now would leave a record that points at nothing.
    if (!rowsRemoved)
        return false;

    FreeBitmap();
    const QString path = GetBildPath();
    // A store file may take its emptied key folder with it, never anything above the
    // database folder; a file kept outside the store goes alone, its folder belongs to
    // the user.
    QString root;
    if (!external) {
        root = pDokument->GetDBPath(dbKey);
        if (root.isEmpty())
            return false;
    }
    if (path.isEmpty())
        return false;
    if (!pDokument->DeleteFile(path, toRecycleBin, root) || !removed)
        return false;
    pDokument->DeleteAudioFile(path, toRecycleBin);
    return true;
}
