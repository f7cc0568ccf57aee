/*
 * Measures how long each transition takes to compute. The constructor builds one row per table
 * entry, Start makes the two pictures and the engine, and each Schritt then times one computation
 * and adds it to the row at the current index. Stopp drops engine and pictures but leaves the
 * rows, so Text and Sortieren work with or without a run. Rows, index and engine are shared
 * without a lock, so one thread must make all the calls.
 */
#include "presentation/UeberblendungTestLauf.h"

#include "resources/StringTable.h"

#include <QtCore/QElapsedTimer>
#include <algorithm>

namespace {

// The clock of runs without a clock of their surroundings.
qint64 elapsedMillis()
{
    // Started on the first call only; its origin does not matter because Schritt uses differences.
    static QElapsedTimer uhr = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return uhr.elapsed();
}

} // namespace

CUeberblendungTestLauf::CUeberblendungTestLauf(UeberblendungUmgebung umgebung)
    : m_Umgebung(std::move(umgebung))
{
    int textId = 0, id = 0;
    // GetEintrag returning false ends the table. The row number goes into the text, so it still
    // names the table row after sorting.
    for (int i = 0; CUeberblendung::GetEintrag(i, &textId, &id); ++i) {
        Zeile z;
        z.nId = id;
        z.strText = QString::asprintf("%s (%d)", qUtf8Printable(StringTable::load(textId)), i);
        m_arrZeilen.push_back(std::move(z));
    }
}

CUeberblendungTestLauf::~CUeberblendungTestLauf() = default;

quint64 CUeberblendungTestLauf::Durchschnitt(const Zeile& zeile)
{
    if (zeile.nLaeufe <= 0)
        return 0;
    // Rounds down: 130 ms in 4 runs shows as 32.
    return quint64(std::max<qint64>(zeile.nSumme, 0)) / quint64(zeile.nLaeufe);
}

QString CUeberblendungTestLauf::Text(int i, int spalte) const
{
    if (i < 0 || i >= int(m_arrZeilen.size()))
        return {};
    const Zeile& z = m_arrZeilen[size_t(i)];
    switch (spalte) {
    case SPALTE_NAME:
        return z.strText;
    case SPALTE_ZEIT:
        return QString::number(Durchschnitt(z));
    case SPALTE_DURCHLAUF:
        return QString::number(z.nLaeufe);
    default:
        return {};
    }
}

bool CUeberblendungTestLauf::Start(int w, int h)
{
    // Frees an earlier run's pictures before new ones are allocated, and leaves no run behind if
    // that fails.
    Stopp();
    QImage alt(w, h, QImage::Format_ARGB32_Premultiplied);
    QImage neu(w, h, QImage::Format_ARGB32_Premultiplied);
    if (alt.isNull() || neu.isNull())
        return false;
    alt.fill(QColor::fromRgba(0xFF0000FF));
    neu.fill(QColor::fromRgba(0xFFFF0000));
    m_BildAlt = std::move(alt);
    m_BildNeu = std::move(neu);
    for (Zeile& z : m_arrZeilen) {
        z.nSumme = 0;
        z.nLaeufe = 0;
    }
    m_nIndex = 0;
    // Passed as an lvalue, so the member keeps its functions for the next Start.
    m_pEngine = std::make_unique<CUeberblendung>(m_Umgebung);
    return true;
}

qint64 CUeberblendungTestLauf::Jetzt() const
{
    return m_Umgebung.uhr ? m_Umgebung.uhr() : elapsedMillis();
}

int CUeberblendungTestLauf::Schritt()
{
    if (!m_pEngine || m_arrZeilen.empty())
        return -1;
    // The index has passed the end after the last row: with 3 rows it is 3 here, and the new pass
    // begins at 0.
    if (m_nIndex < 0 || m_nIndex >= int(m_arrZeilen.size()))
        m_nIndex = 0;
    Zeile& z = m_arrZeilen[size_t(m_nIndex)];
    CUeberblendung::Auftrag auftrag;
    auftrag.nId = z.nId;
    auftrag.nAufrufer = CUeberblendung::TEST;
    auftrag.bildNeu = m_BildNeu;
    auftrag.bildAlt = m_BildAlt;
    auftrag.nFrames = m_nFrames;
    auftrag.nAnzeigezeit = -1;
    auftrag.nDauer = 1000;
    const qint64 t0 = Jetzt();
    m_pEngine->Berechne(auftrag);
    // Read before the frames are freed, so freeing does not count as computing time.
    const qint64 t1 = Jetzt();
    // The frames are not shown; freed here, their memory waits for the next computation.
    m_pEngine->DeleteFrames();
    z.nSumme += std::max<qint64>(t1 - t0, 0);
    ++z.nLaeufe;
    return m_nIndex++;
}

void CUeberblendungTestLauf::Stopp()
{
    m_pEngine.reset();
    m_BildAlt = QImage();
    m_BildNeu = QImage();
}

int CUeberblendungTestLauf::Richtung(int spalte) const
{
    return (spalte >= 0 && spalte < SPALTEN) ? m_arrRichtung[spalte] : 1;
}

void CUeberblendungTestLauf::Sortieren(int spalte)
{
    if (spalte < 0 || spalte >= SPALTEN)
        return;
    // Flipped before sorting, so the first sort by time runs with -1 and puts the slowest average
    // on top.
    const int r = (m_arrRichtung[spalte] = -m_arrRichtung[spalte]);
    auto vor = [&](const Zeile& a, const Zeile& b) -> bool {
        switch (spalte) {
        case SPALTE_NAME:
            return r * a.strText.compare(b.strText, Qt::CaseInsensitive) < 0;
        case SPALTE_ZEIT: {
            // Rows without a run have no average: they go last whichever way, so the order
            // stays a strict weak one.
            const bool ohneA = a.nLaeufe <= 0, ohneB = b.nLaeufe <= 0;
            if (ohneA || ohneB)
                return !ohneA && ohneB;
            const quint64 da = Durchschnitt(a), db = Durchschnitt(b);
            return r > 0 ? da < db : db < da;
        }
        default:
            return r > 0 ? a.nLaeufe < b.nLaeufe : b.nLaeufe < a.nLaeufe;
        }
    };
    std::stable_sort(m_arrZeilen.begin(), m_arrZeilen.end(), vor);
}
