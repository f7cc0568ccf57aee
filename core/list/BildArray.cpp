#include "core/list/BildArray.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildSortierer.h"
#include "core/list/Bilddatenhelper.h"
#include "core/record/Bild.h"
#include "core/services/ProcessSettings.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtGui/QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <sys/sysinfo.h>

namespace {

// The process-wide thumbnail budget in bytes; the first list recomputes it.
qint64 g_nMaxThumbnailBytes = CBildArray::THUMBNAIL_BUDGET_MIN;

template<typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Per-character case folding, so lengths never change ("ß" stays, "Ä" equals "ä").
int compareText(QStringView a, QStringView b)
{
    const int r = a.compare(b, Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Pictures without a valid date (null, invalid, or a value that is no number) go before
// every dated picture; dated ones compare on the chronological axis, since the OLE
// encoding of dates before 1899 does not order as plain doubles.
int compareDate(const COleDateTime& a, const COleDateTime& b)
{
    const double la = a.isValid() ? a.linear() : NAN;
    const double lb = b.isValid() ? b.linear() : NAN;
    const bool va = !std::isnan(la);
    const bool vb = !std::isnan(lb);
    if (!va || !vb)
        return int(va) - int(vb);
    return threeWay(la, lb);
}

const char* valueListSection(int code)
{
    switch (code) {
    case CBildArray::SORT_BILDTYP:
        return SettingsKeys::BILDTYP::Section;
    case CBildArray::SORT_AUFNAHME:
        return SettingsKeys::AUFNAHME::Section;
    case CBildArray::SORT_BEWERTUNG:
        return SettingsKeys::BEWERTUNG::Section;
    case CBildArray::SORT_FOTOGRAF:
        return SettingsKeys::FOTOGRAF::Section;
    default:
        return SettingsKeys::RECHTE::Section;
    }
}

// A code beyond its list (or a list that could not be read) has no text: it compares as
// the empty text, like a code whose entry is empty.
QStringView valueText(const QStringList& list, quint8 code)
{
    return code < list.size() ? QStringView(list.at(code)) : QStringView();
}

// Reads "MemAvailable:  123456 kB" from /proc/meminfo; -1 when the line is missing.
// The file reports a size of 0, so it is read to its end rather than by its size.
qint64 memAvailableFromProc()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray inhalt = file.readAll();
    for (const QByteArray& zeile : inhalt.split('\n')) {
        if (!zeile.startsWith("MemAvailable:"))
            continue;
        const QList<QByteArray> teile
            = zeile.mid(qsizetype(sizeof("MemAvailable:")) - 1).simplified().split(' ');
        bool ok = false;
        const qint64 menge = teile.value(0).toLongLong(&ok);
        if (!ok || menge < 0)
            return -1;
        if (teile.value(1).toLower() != "kb")
            return menge;
        return menge > std::numeric_limits<qint64>::max() / 1024 ? -1 : menge * 1024;
    }
    return -1;
}

} // namespace

// ---- thumbnail slot --------------------------------------------------------------------

void FreeBildThumbnail(CBild* pBild)
{
    if (pBild)
        pBild->FreeThumbnail();
}

qint64 BildThumbnailBytes(const CBild& bild)
{
    const QImage* pThumbnail = bild.GetThumbnail();
    return pThumbnail ? qint64(pThumbnail->sizeInBytes()) : 0;
}

// ---- the thumbnail book ----------------------------------------------------------------

// Drawing a grid page reports every drawn thumbnail; summing the whole list for each would
// cost O(list) per cell. The book keeps the sum instead. It is built from the pictures
// themselves on first use after the list changed, so thumbnails put into pictures by any
// means count then. Between rebuilds it learns of new thumbnails through LimitThumbnails
// (which every drawn or made thumbnail reports) and of freed ones through the list's own
// frees; a thumbnail freed by the picture itself is dropped from the book when a walk
// reaches it. Main thread only, like the list.
class CBildArray::ThumbnailBuch
{
public:
    void Aufbauen(const std::vector<CBild*>& bilder)
    {
        m_pBilder = &bilder;
        m_position.clear();
        m_gezaehlt.clear();
        m_halter.clear();
        m_nGehalten = 0;
        m_bDoppelte = false;
        m_nZuletzt = -1;
        m_position.reserve(qsizetype(bilder.size()));
        for (size_t i = 0; i < bilder.size(); ++i) {
            const CBild* pBild = bilder[i];
            // A picture listed twice counts once, at its first place (as Find sees it).
            if (m_position.contains(pBild)) {
                m_bDoppelte = true;
                continue;
            }
            m_position.insert(pBild, qsizetype(i));
            Zaehlen(*pBild, qsizetype(i));
        }
    }

    /// Position of `pBild` in the list; -1 when the list does not hold it. A grid reports its
    /// cells in list order, so the place after the last one asked for (or that place again) is
    /// tried before the table of places: a lookup in a table of a long list misses the caches,
    /// and a page would cost more the longer the list. With a picture listed twice only the
    /// table knows its first place.
    qsizetype Position(const CBild* pBild) const
    {
        if (!m_bDoppelte) {
            const std::vector<CBild*>& bilder = *m_pBilder;
            for (const qsizetype i : { m_nZuletzt + 1, m_nZuletzt }) {
                if (i >= 0 && size_t(i) < bilder.size() && bilder[size_t(i)] == pBild) {
                    m_nZuletzt = i;
                    return i;
                }
            }
        }
        const qsizetype i = m_position.value(pBild, -1);
        if (i >= 0)
            m_nZuletzt = i;
        return i;
    }

    /// Counts `bild` at `index` with the bytes it holds now.
    void Zaehlen(const CBild& bild, qsizetype index)
    {
        const qint64 bytes = BildThumbnailBytes(bild);
        m_nGehalten += bytes - m_gezaehlt.value(&bild, 0);
        if (bytes > 0) {
            m_gezaehlt.insert(&bild, bytes);
            m_halter.insert(index);
        } else {
            m_gezaehlt.remove(&bild);
            m_halter.erase(index);
        }
    }

    /// Frees the thumbnail of the picture at `index` (held or not any more) and drops it.
    void Freigeben(CBild* pBild, qsizetype index)
    {
        FreeBildThumbnail(pBild);
        m_nGehalten -= m_gezaehlt.take(pBild);
        m_halter.erase(index);
    }

    qint64 Gehalten() const { return m_nGehalten; }
    const std::set<qsizetype>& Halter() const { return m_halter; }

private:
    const std::vector<CBild*>* m_pBilder = nullptr; ///< the list's pictures, unchanged while the book lives
    bool m_bDoppelte = false; ///< a picture is listed more than once
    mutable qsizetype m_nZuletzt = -1; ///< the place found last
    QHash<const CBild*, qsizetype> m_position;
    QHash<const CBild*, qint64> m_gezaehlt;
    std::set<qsizetype> m_halter; ///< positions of the counted pictures, ascending
    qint64 m_nGehalten = 0;
};

CBildArray::ThumbnailBuch& CBildArray::Buch()
{
    if (!m_pBuch) {
        m_pBuch = std::make_unique<ThumbnailBuch>();
        m_pBuch->Aufbauen(m_Bilder);
    }
    return *m_pBuch;
}

void CBildArray::BuchVerwerfen()
{
    ++m_nStand;
    m_pBuch.reset();
}

// ---- the list --------------------------------------------------------------------------

CBildArray::CBildArray()
{
    SetMaxThumbnails(20);
}

CBildArray::~CBildArray()
{
    // The document owns its list as a member, so it is already half destroyed here.
    m_pDokument = nullptr;
    DeleteAll(true);
}

CBild* CBildArray::GetAt(qsizetype index) const
{
    return index >= 0 && index < GetSize() ? m_Bilder[size_t(index)] : nullptr;
}

qsizetype CBildArray::Add(CBild* pBild)
{
    if (!pBild)
        return -1;
    m_Bilder.push_back(pBild);
    BuchVerwerfen();
    return GetSize() - 1;
}

void CBildArray::InsertAt(qsizetype index, CBild* pBild)
{
    if (!pBild)
        return;
    index = std::clamp<qsizetype>(index, 0, GetSize());
    m_Bilder.insert(m_Bilder.begin() + index, pBild);
    BuchVerwerfen();
}

void CBildArray::RemoveAt(qsizetype index, qsizetype count)
{
    const qsizetype from = std::clamp<qsizetype>(index, 0, GetSize());
    const qsizetype to
        = count <= 0 ? from : std::clamp<qsizetype>(from + std::min(count, GetSize()), from, GetSize());
    m_Bilder.erase(m_Bilder.begin() + from, m_Bilder.begin() + to);
    BuchVerwerfen();
}

void CBildArray::RemoveAll()
{
    m_Bilder.clear();
    BuchVerwerfen();
}

std::vector<CBild*> CBildArray::RemoveWhere(const std::vector<bool>& remove)
{
    std::vector<CBild*> removed;
    const size_t n = std::min(remove.size(), m_Bilder.size());
    size_t ziel = 0;
    for (size_t i = 0; i < n; ++i) {
        if (remove[i])
            removed.push_back(m_Bilder[i]);
        else
            m_Bilder[ziel++] = m_Bilder[i];
    }
    if (removed.empty())
        return removed;
    // The elements beyond `remove` follow the kept ones unchanged.
    const auto rest
        = std::move(m_Bilder.begin() + qsizetype(n), m_Bilder.end(), m_Bilder.begin() + qsizetype(ziel));
    m_Bilder.erase(rest, m_Bilder.end());
    BuchVerwerfen();
    return removed;
}

void CBildArray::Reserve(qsizetype count)
{
    if (count > 0)
        m_Bilder.reserve(size_t(count));
}

bool CBildArray::RemoveBild(CBild* pBild)
{
    const auto it = std::find(m_Bilder.begin(), m_Bilder.end(), pBild);
    if (it == m_Bilder.end() || !pBild)
        return false;
    m_Bilder.erase(it);
    BuchVerwerfen();
    return true;
}

qsizetype CBildArray::Find(const CBild* pBild) const
{
    if (!pBild)
        return -1;
    const auto it = std::find(m_Bilder.begin(), m_Bilder.end(), pBild);
    return it == m_Bilder.end() ? -1 : qsizetype(it - m_Bilder.begin());
}

void CBildArray::DeleteAll(bool clearSavedList)
{
    if (m_Bilder.empty()) {
        // Nothing to free or redraw, but a saved list from before must still go: it
        // would stay restorable after the next search.
        if (clearSavedList && m_pDokument)
            m_pDokument->ClearSavedList();
        return;
    }

    // The views reset once more with the pictures still there: they must find none of
    // them selected. Without a document nobody looks at the flags before they die, and a
    // pass over a million pictures only for them costs a tenth of freeing them.
    if (m_pDokument) {
        for (CBild* pBild : m_Bilder)
            pBild->m_nFlags &= ~CBild::FLAG_SELECTED;
        ++m_nStand;
        m_pDokument->UpdateAllViews(IBildArrayDokument::HINT_RESET);
    }

    // Freeing is paced by the clock alone: one bar update a second, no Esc. The clock is
    // asked once per block of pictures, not once per picture.
    constexpr size_t kBlock = 1024;
    ProgressScope progress(GetSize(), StringTable::load(Res::IDS_SPEICHERFREIGABE), ProgressScope::Options());
    {
        CMyWaitCursor wait;
        // The list is emptied before the first picture dies: a dying picture tells its
        // observers, and whatever they ask of this list must not see a freed pointer.
        std::vector<CBild*> bilder;
        bilder.swap(m_Bilder);
        BuchVerwerfen();
        for (size_t i = 0; i < bilder.size(); ++i) {
            delete bilder[i];
            if ((i + 1) % kBlock == 0)
                progress.step(qint64(i + 1));
        }
        progress.step(qint64(bilder.size()));
    }
    progress.end();
    if (m_pDokument) {
        m_pDokument->UpdateAllViews(IBildArrayDokument::HINT_RESET);
        if (clearSavedList)
            m_pDokument->ClearSavedList();
    }
}

// ---- thumbnail memory ------------------------------------------------------------------

qint64 CBildArray::BerechneThumbnailBudget(qint64 availableBytes, int percent)
{
    const qint64 available = std::max<qint64>(availableBytes, 0);
    const qint64 p = std::max(percent, 0);
    // percent x available / 100 without overflow for any 64-bit amount.
    const qint64 budget = (available / 100) * p + (available % 100) * p / 100;
    return std::clamp(budget, THUMBNAIL_BUDGET_MIN, THUMBNAIL_BUDGET_MAX);
}

void CBildArray::SetMaxThumbnails(int percent)
{
    g_nMaxThumbnailBytes = BerechneThumbnailBudget(GetAvailablePhysicalMemory(), percent);
}

qint64 CBildArray::GetMaxThumbnailBytes()
{
    if (const std::optional<qint64> fest = ProcessSettings::current().thumbnailBudget)
        return std::max<qint64>(*fest, 0);
    return g_nMaxThumbnailBytes;
}

qint64 CBildArray::GetAvailablePhysicalMemory()
{
    const qint64 fromProc = memAvailableFromProc();
    if (fromProc >= 0)
        return fromProc;
    struct sysinfo info = {};
    if (sysinfo(&info) != 0)
        return 0;
    const auto unit = quint64(info.mem_unit ? info.mem_unit : 1);
    const quint64 bytes = (quint64(info.freeram) + quint64(info.bufferram)) * unit;
    return qint64(std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max())));
}

qint64 CBildArray::GetThumbnailBytes() const
{
    qint64 held = 0;
    for (const CBild* pBild : m_Bilder)
        held += BildThumbnailBytes(*pBild);
    return held;
}

void CBildArray::LimitThumbnails(CBild* pBild)
{
    if (!pBild || !pBild->HasThumbnail())
        return;
    ThumbnailBuch& buch = Buch();
    const qsizetype index = buch.Position(pBild);
    if (index >= 0)
        buch.Zaehlen(*pBild, index);
    const qint64 budget = GetMaxThumbnailBytes();
    if (buch.Gehalten() <= budget)
        return;

    if (index >= 0) {
        // Far from the picture just drawn first: the start of the list when it lies in the
        // second half, then the end of the list down to the picture. Only the pictures
        // that hold a thumbnail are visited.
        const std::set<qsizetype>& halter = buch.Halter();
        if (index > GetSize() / 2) {
            while (!halter.empty() && *halter.begin() < index) {
                if (buch.Gehalten() <= budget)
                    return;
                const qsizetype i = *halter.begin();
                buch.Freigeben(m_Bilder[size_t(i)], i);
            }
        }
        while (!halter.empty() && *halter.rbegin() > index) {
            if (buch.Gehalten() <= budget)
                return;
            const qsizetype i = *halter.rbegin();
            buch.Freigeben(m_Bilder[size_t(i)], i);
        }
        if (buch.Gehalten() <= budget)
            return;
        buch.Freigeben(pBild, index);
        return;
    }
    FreeBildThumbnail(pBild);
}

void CBildArray::ThumbnailFreigegeben(CBild* pBild)
{
    // Without a book nothing is counted yet; the next build counts what pictures hold.
    if (!m_pBuch || !pBild)
        return;
    const qsizetype index = m_pBuch->Position(pBild);
    if (index >= 0)
        m_pBuch->Zaehlen(*pBild, index);
}

void CBildArray::FreeThumbnailsOutside(qsizetype first, qsizetype last)
{
    const qsizetype n = GetSize();
    if (n == 0)
        return;
    ThumbnailBuch& buch = Buch();
    const qint64 budget = GetMaxThumbnailBytes();
    if (buch.Gehalten() <= budget)
        return;
    // Kept window, computed without overflow for any index the caller passes.
    const qsizetype keepFrom = first <= FREE_KEEP_MARGIN ? 0 : std::min(first - FREE_KEEP_MARGIN, n);
    const qsizetype keepTo
        = last >= n - 1 - FREE_KEEP_MARGIN ? n - 1 : std::max<qsizetype>(last + FREE_KEEP_MARGIN, -1);
    const std::set<qsizetype>& halter = buch.Halter();
    while (!halter.empty() && *halter.begin() < keepFrom) {
        if (buch.Gehalten() <= budget)
            return;
        const qsizetype i = *halter.begin();
        buch.Freigeben(m_Bilder[size_t(i)], i);
    }
    const qsizetype bis = std::max(keepTo, keepFrom - 1);
    while (!halter.empty() && *halter.rbegin() > bis) {
        if (buch.Gehalten() <= budget)
            return;
        const qsizetype i = *halter.rbegin();
        buch.Freigeben(m_Bilder[size_t(i)], i);
    }
}

// ---- sort ------------------------------------------------------------------------------

int CBildArray::CompareKey(const CBild& left, const CBild& right, int code, const SortKeys& keys)
{
    const int slot = CBildSortierer::TextSlot(code);
    if (slot >= 0)
        return compareText(left.TextView(slot), right.TextView(slot));

    switch (code) {
    case SORT_PFAD:
        return compareText(left.GetBildPath(), right.GetBildPath());
    case SORT_DATUM:
    case SORT_DATUM_ZUSATZ:
        return compareDate(left.m_Datum, right.m_Datum);
    case SORT_ERFDATUM:
        return compareDate(left.m_ErfDatum, right.m_ErfDatum);
    case SORT_PIXEL:
        return threeWay(CBildSortierer::PixelCount(left), CBildSortierer::PixelCount(right));
    case SORT_FRAMES:
        return threeWay(left.m_nFrames, right.m_nFrames);
    case SORT_SORTNR:
        return threeWay(left.m_nSort, right.m_nSort);
    case SORT_TAG:
        return threeWay(left.m_Datum.GetDay(), right.m_Datum.GetDay());
    case SORT_MONAT:
        return threeWay(left.m_Datum.GetMonth(), right.m_Datum.GetMonth());
    default:
        break;
    }

    if (CBildSortierer::IsValueListCode(code)) {
        const QStringList& list = keys.valueLists[size_t(code - SORT_BILDTYP)];
        return compareText(valueText(list, CBildSortierer::ValueListCode(left, code)),
            valueText(list, CBildSortierer::ValueListCode(right, code)));
    }
    return 0;
}

int CBildArray::Compare(const CBild& left, const CBild& right, const SortKeys& keys)
{
    for (const SortKeys::Key& key : keys.keys) {
        const int result = CompareKey(left, right, key.code, keys);
        if (result != 0)
            return key.ascending ? result : -result;
    }
    return 0;
}

void CBildArray::Sort(const int* codes, const int* ascending, int count)
{
    if (!codes || !ascending || count < 1)
        return;
    // The codes are scanned up to the first path key; a 0 met there ends the call without
    // sorting. After a path key a 0 is just a key that compares equal.
    for (int i = 0; i < count && codes[i] != SORT_PFAD; ++i) {
        if (codes[i] == 0)
            return;
    }
    const size_t n = m_Bilder.size();
    if (n < 2)
        return;

    SortKeys keys;
    keys.keys.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        keys.keys.push_back({ codes[i], ascending[i] != 0 });
        const int code = codes[i];
        if (CBildSortierer::IsValueListCode(code)) {
            QStringList& list = keys.valueLists[size_t(code - SORT_BILDTYP)];
            if (list.isEmpty())
                CBilddatenhelper::ReadKeyWortSection(QString::fromLatin1(valueListSection(code)), list);
        }
    }

    CMyWaitCursor wait;
    CBildSortierer::Sortiere(m_Bilder, keys);
    BuchVerwerfen();
}
