/*
 * Computes a transition as a list of finished frames and hands it to a player. Berechne resets the
 * state of the run, adds the old picture, calls the effect that the table names for the requested
 * id, and adds the new picture last. Abbruch joins the two reasons to stop early, a key press and
 * exhausted frame memory. The list stays in m_arrFrames until TakeFrames empties it or the next
 * run deletes it.
 */
#include "presentation/Ueberblendung.h"

#include "core/diag/Debug.h"
#include "core/ini/IniFile.h"
#include "core/util/UtilDatum.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/FrameSpeicher.h"
#include "presentation/UeberblendungHelper.h"
#include "presentation/UeberblendungPlayer.h"

#include <algorithm>

CUeberblendung::CUeberblendung(UeberblendungUmgebung umgebung)
    : m_Umgebung(std::move(umgebung))
    , m_pSpeicher(CFrameSpeicher::Neu())
{
}

CUeberblendung::~CUeberblendung() = default;

// Either pointer may be null; for an index outside the table both targets stay untouched.
bool CUeberblendung::GetEintrag(int i, int* pTextId, int* pId)
{
    if (i < 0 || i >= UEBERBLENDUNG_ANZAHL)
        return false;
    if (pTextId)
        *pTextId = UEBERBLENDUNG_TABELLE[i].nTextId;
    if (pId)
        *pId = UEBERBLENDUNG_TABELLE[i].nId;
    return true;
}

void CUeberblendung::GetUeberblendungsListe(PrivateProfile& ini, QList<int>& ids)
{
    // The list may already hold entries of the caller. Searching from here on removes only ids
    // appended by this call.
    const qsizetype anfang = ids.size();
    for (int i = 0; i < UEBERBLENDUNG_ANZAHL; ++i)
        ids.append(UEBERBLENDUNG_TABELLE[i].nId);

    // The key of old versions would mean a different list; a read-only INI keeps it.
    ini.DeleteKey(QString::fromLatin1(SettingsKeys::DIASHOW::Ueberblendung.section),
        QString::fromLatin1(SettingsKeys::DIASHOW::Ueberblendung.key));

    const QString liste = CIniFile::GetString(ini, SettingsKeys::DIASHOW::NoUeberblendung);
    QString feld;
    for (int n = 1; CUtilDatum::GetToken(feld, liste, n, u','); ++n) {
        // An empty field ends the reading, so ids behind it stay in the list.
        if (feld.isEmpty())
            break;
        const int id = CUtilDatum::AtoI(feld);
        // An id that is not in the table is ignored.
        const qsizetype pos = ids.indexOf(id, anfang);
        if (pos >= 0)
            ids.removeAt(pos);
    }
}

int CUeberblendung::Zufall(int m)
{
    // The distribution needs a lower bound not above the upper one; m = 0 would ask for 0 to -1.
    if (m <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, m - 1)(m_Zufall);
}

void CUeberblendung::DeleteFrames()
{
    m_arrFrames.clear();
    // clear alone keeps the vector's capacity.
    m_arrFrames.shrink_to_fit();
}

std::vector<QImage> CUeberblendung::TakeFrames()
{
    // Swapping moves the frames out without copying and leaves the member empty for the next run.
    std::vector<QImage> frames;
    frames.swap(m_arrFrames);
    return frames;
}

void CUeberblendung::Abspielen(CUeberblendungPlayer& player)
{
    player.Start(TakeFrames(), m_nDauer);
}

void CUeberblendung::AddFrame(const QImage& bild)
{
    QImage frame = Speicher().MachFrame(m_nBreite, m_nHoehe, bild);
    if (frame.isNull()) {
        m_bSpeicherEnde = true;
        return;
    }
    // Pictures that already fit are shared; the frame gets pixels of its own all the same,
    // so that the caller's picture never travels to the player's thread with it.
    if (frame.constBits() == bild.constBits())
        frame = Speicher().Kopie(bild);
    if (frame.isNull()) {
        m_bSpeicherEnde = true;
        return;
    }
    m_arrFrames.push_back(std::move(frame));
}

std::unique_ptr<CUeberblendungHelper> CUeberblendung::Helfer(int nMinFrames)
{
    return Helfer(m_BildAlt, m_BildNeu, nMinFrames);
}

// Null has two meanings: the run has fewer frames than the effect needs, or the helper could not
// be set up. Only the second reports SpeicherEnde.
std::unique_ptr<CUeberblendungHelper> CUeberblendung::Helfer(
    const QImage& arbeit, const QImage& zweit, int nMinFrames)
{
    if (m_nFrames < nMinFrames)
        return nullptr;
    auto helfer = std::make_unique<CUeberblendungHelper>(Speicher(), m_nBreite, m_nHoehe, arbeit, zweit);
    if (!helfer->IsOk()) {
        SpeicherEnde();
        return nullptr;
    }
    return helfer;
}

void CUeberblendung::AppendFrame(QImage frame)
{
    if (frame.isNull()) {
        m_bSpeicherEnde = true;
        return;
    }
    m_arrFrames.push_back(std::move(frame));
}

bool CUeberblendung::TastenAbbruch()
{
    // Without polling the flags decide as they stand, so a value set through m_pLeertaste still
    // counts.
    if (m_bTastenabfrage && m_Umgebung.tasten) {
        bool esc = false;
        bool space = false;
        m_Umgebung.tasten(esc, space);
        m_bAbbruch = esc;
        if (m_pLeertaste)
            *m_pLeertaste = space ? 1 : 0;
    }
    return m_bAbbruch || (m_pLeertaste && *m_pLeertaste);
}

bool CUeberblendung::Abbruch()
{
    // With m_nMaxFrames at 10, eight stored frames still pass (8 + 2 = 10) and nine do not. The
    // memory flag then stays set until the next Berechne.
    if (TastenAbbruch())
        return true;
    // Room for this effect frame and the new picture that ends the transition.
    if (qint64(m_arrFrames.size()) + 2 > m_nMaxFrames)
        m_bSpeicherEnde = true;
    return m_bSpeicherEnde;
}

void CUeberblendung::Warten(qint64 t0)
{
    const qint64 e = m_Umgebung.uhr() - t0;
    DEBUG_MELDUNG("CUeberblendung::Berechne() n=%d, Zeit=%d", m_nZeile, int(e));
    // Computing counts towards the wait: with a display time of 5000 and 800 already spent, 2500 -
    // 800 = 1700 remain.
    const qint64 warten = m_nAnzeigezeit / 2 - e;
    if (warten <= 0)
        return;
    DEBUG_MELDUNG("Sleepzeit = %d", int(warten));
    const qint64 start = m_Umgebung.uhr();
    for (;;) {
        const qint64 vergangen = m_Umgebung.uhr() - start;
        if (vergangen >= warten || TastenAbbruch())
            return;
        // Without a wait function the loop would only spin on the clock.
        if (!m_Umgebung.warten)
            return;
        // Short slices of at most 100 let a key end the wait early.
        m_Umgebung.warten(int(std::min<qint64>(100, warten - vergangen)));
    }
}

bool CUeberblendung::Berechne(const Auftrag& auftrag, CUeberblendungPlayer* pPlayer)
{
    const qint64 t0 = m_Umgebung.uhr ? m_Umgebung.uhr() : 0;
    m_Zufall.seed(m_Umgebung.startwert ? m_Umgebung.startwert() : 0u);

    m_nFrames = std::max(auftrag.nFrames, 1);
    m_nAufrufer = auftrag.nAufrufer;
    m_nAnzeigezeit = auftrag.nAnzeigezeit;
    // Clamped before narrowing, so a negative duration becomes 0 instead of a huge unsigned value.
    m_nDauer = quint32(std::clamp<qint64>(auftrag.nDauer, 0, qint64(UINT32_MAX)));
    m_bTastenabfrage = auftrag.bTastenabfrage;
    m_pLeertaste = auftrag.pLeertaste;
    m_bAbbruch = false;
    m_bSpeicherEnde = false;
    if (m_pLeertaste)
        *m_pLeertaste = 0;
    // One past the last row stands for "no effect found" until the search below sets it.
    m_nZeile = UEBERBLENDUNG_ANZAHL;

    DeleteFrames();

    m_BildAlt = auftrag.bildAlt;
    m_BildNeu = auftrag.bildNeu;
    m_pDatum = auftrag.pDatum;
    if (m_BildNeu.isNull() || m_BildNeu.width() <= 0 || m_BildNeu.height() <= 0) {
        m_BildAlt = QImage();
        m_BildNeu = QImage();
        if (auftrag.pAbbruch)
            *auftrag.pAbbruch = 0;
        return false;
    }
    m_nBreite = m_BildNeu.width();
    m_nHoehe = m_BildNeu.height();
    const qint64 budget = m_Umgebung.speicherBudget ? m_Umgebung.speicherBudget() : INT64_MAX;
    // A negative budget counts as no room. The pool limit below is the smaller of this number and
    // nFrames + 4: 20 frames give 24, or 10 if the budget holds only 10.
    m_nMaxFrames = std::max<qint64>(budget, 0) / FrameBytes(m_nBreite, m_nHoehe);
    // Keeps the memory of this transition's frames and scratch for the next one.
    m_pSpeicher->SetGrenze(std::size_t(std::clamp<qint64>(m_nMaxFrames, 0, qint64(m_nFrames) + 4)));

    AddFrame(m_BildAlt);
    // An unknown id or a row without an effect is no error: the list then goes straight from the
    // old picture to the new one.
    for (int i = 0; i < UEBERBLENDUNG_ANZAHL; ++i) {
        if (UEBERBLENDUNG_TABELLE[i].nId != auftrag.nId)
            continue;
        m_nZeile = i;
        m_nVariante = UEBERBLENDUNG_TABELLE[i].nVariante;
        if (const Effekt effekt = UEBERBLENDUNG_TABELLE[i].pEffekt)
            (this->*effekt)();
        break;
    }
    AddFrame(m_BildNeu);

    if (m_nAnzeigezeit >= 3000 && m_Umgebung.uhr)
        Warten(t0);

    // The pictures are not kept beyond the call.
    m_BildAlt = QImage();
    m_BildNeu = QImage();
    m_pDatum = nullptr;

    if (auftrag.pAbbruch)
        *auftrag.pAbbruch = m_bAbbruch ? 1 : 0;
    // Read before the pointer is dropped, as the decision below still needs it.
    const bool leertaste = m_pLeertaste && *m_pLeertaste;
    m_pLeertaste = nullptr;
    // False does not mean that there are no frames: without a player they wait in the list for
    // TakeFrames. Running out of memory is not tested here, so a shortened transition is still
    // played.
    if (m_bAbbruch || leertaste || !pPlayer)
        return false;
    Abspielen(*pPlayer);
    return true;
}
