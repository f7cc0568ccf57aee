#include "shell/doc/KorvinaxDoc.h"

#include "core/db/KuvoIni.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/exchange/ExportBild.h"
#include "core/record/Bild.h"
#include "core/search/TextSuche.h"
#include "core/util/UtilPfad.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxRahmen.h"
#include "shell/doc/KorvinaxView.h"
#include "shell/doc/ZielNamen.h"
#include "shell/start/MyCommandLineInfo.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <algorithm>

namespace {

bool istMarkiert(const CBild& bild)
{
    return (bild.m_nFlags & CBild::FLAG_SELECTED) != 0;
}

void appendU32(QByteArray& block, quint32 nWert)
{
    char bytes[4];
    qToLittleEndian(nWert, bytes);
    block.append(bytes, 4);
}

// Hands the rendered block out under the renderers' contract.
int abgeben(QByteArray&& block, QByteArray* pBlock)
{
    const int nGroesse = int(block.size());
    if (pBlock)
        *pBlock = std::move(block);
    return nGroesse;
}

} // namespace

CKorvinaxDoc::CKorvinaxDoc()
{
    m_bilder.SetDokument(this);
}

CKorvinaxDoc::~CKorvinaxDoc()
{
    // The list frees its pictures after this body; it must not tell a document whose
    // views and frame may be gone already.
    m_bilder.SetDokument(nullptr);
    m_views.clear();
    m_pRahmen = nullptr;
}

void CKorvinaxDoc::AddView(IKorvinaxView* pView)
{
    if (pView && std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
}

void CKorvinaxDoc::RemoveView(IKorvinaxView* pView)
{
    std::erase(m_views, pView);
}

void CKorvinaxDoc::UpdateAllViews(IKorvinaxView* pSender, int nHint, const HintObjekt& objekt)
{
    // A view may add or remove views (windows open and close on hints): walk a copy and
    // skip the views that left meanwhile.
    const std::vector<IKorvinaxView*> views = m_views;
    for (IKorvinaxView* pView : views) {
        if (pView == pSender || std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
            continue;
        pView->OnUpdate(pSender, nHint, objekt);
    }
}

void CKorvinaxDoc::UpdateAllViews(int nHint)
{
    UpdateAllViews(nullptr, nHint);
}

bool CKorvinaxDoc::OnNewDocument()
{
    CSignal sig("CKorvinaxDoc::OnNewDocument", __FILE__, __LINE__);
    DeleteContents();
    SetModifiedFlag(false);
    m_bVonDatei = false;
    return true;
}

bool CKorvinaxDoc::OnOpenDocument(const QString& strPfad)
{
    CSignal sig("CKorvinaxDoc::OnOpenDocument", __FILE__, __LINE__);
    m_bVonDatei = true;
    DeleteContents();
    SetModifiedFlag(false);
    m_strDateiName = strPfad;
    return true;
}

bool CKorvinaxDoc::SaveModified()
{
    UpdateAllViews(ViewHint::TEXTE_SPEICHERN);
    return true;
}

void CKorvinaxDoc::DeleteContents()
{
    UpdateAllViews(ViewHint::TEXTE_SPEICHERN);
}

bool CKorvinaxDoc::OpenDatabase(bool bLeise)
{
    CSignal sig("CKorvinaxDoc::OpenDatabase", __FILE__, __LINE__);
    const bool bOk = m_kuvo.Open(bLeise);
    if (m_pRahmen)
        m_pRahmen->UpdateDatenbankStatus();
    return bOk;
}

bool CKorvinaxDoc::GoToBild(qint64 nKey)
{
    CSignal sig("CKorvinaxDoc::GoToBild", __FILE__, __LINE__);
    if (!m_pRahmen)
        return false;

    bool bErgebnis = true;
    if (m_kuvo.IsOpen() && m_kuvo.IsTemp()) {
        m_pRahmen->UpdateDatenbankStatus();
    } else {
        // A database that is not open has no key, whatever the access object kept of an
        // attempt that failed.
        const bool bGleich
            = m_kuvo.IsOpen() && m_kuvo.GetKey().compare(CKuvoIni::GetDefaultDB(), Qt::CaseInsensitive) == 0;
        if (!bGleich) {
            // Opening closes the open database first, and closing empties the shown list.
            // A current database whose file is missing (moved, on a medium not inserted)
            // would fail silently after that: leave the open one and the list alone.
            if (!IstAktuelleDatenbankVorhanden())
                return false;
            bErgebnis = OpenDatabase();
            if (!bErgebnis)
                return false;
        }
    }

    bool bGefunden = false;
    for (CBild* pBild : m_bilder) {
        const bool bTreffer = pBild->m_nKey == nKey;
        SetMarkiert(*pBild, bTreffer);
        bGefunden = bGefunden || bTreffer;
    }
    if (!bGefunden)
        m_kuvo.ReadAll(m_bilder, nKey);

    UpdateAllViews(ViewHint::LISTE);
    m_pRahmen->ScrollZumMarkiertenBild();
    return bErgebnis;
}

void CKorvinaxDoc::LadenUndAnzeigen(bool bShow)
{
    CSignal sig("CKorvinaxDoc::LadenUndAnzeigen", __FILE__, __LINE__);
    // The text search without its dialog: every record of the open database by sort
    // number, or what a pending command-file show's settings file selects and sorts.
    TextSuche suche(m_bilder);
    suche.InitResultArray();
    suche.SetSortKey(CBildArray::SORT_SORTNR);
    suche.SetTakeAll();
    // The settings of a command-file show count only while that show is pending: a named
    // file's folder is always shown whole and by sort number.
    if (m_pKommandozeile && m_pKommandozeile->m_nDia != -1) {
        if (!m_pKommandozeile->m_strIni.isEmpty()) {
            suche.ReadSettings(m_pKommandozeile->m_strIni);
            suche.PrepareSearch();
        }
        if (m_pKommandozeile->m_bKurz)
            suche.SetOnlyKurzfassung();
    }

    Durchsuchen(suche, [&](bool bGefunden) {
        if (bGefunden) {
            CBildArray::SetMaxThumbnails(50);
            suche.ShowResult();
            UpdateAllViews(ViewHint::LISTE);
        }
        if (m_pRahmen)
            m_pRahmen->SetAnzahlBilder(m_bilder.GetSize());
    });

    if (!m_pRahmen || !bShow)
        return;
    if (CBild* pErstes = m_pRahmen->NavigiereBild(0))
        UpdateAllViews(nullptr, ViewHint::DIASHOW, { pErstes, false });
}

bool CKorvinaxDoc::Durchsuchen(CBasisSearch& suche, const std::function<void(bool)>& zeigen)
{
    // What the walks meet goes into the error list, which is told once, after the results
    // are shown: a damaged file read only in part must never pass for a shorter database.
    CRueckmeldung& rueckmeldung = Rueckmeldung();
    rueckmeldung.FehlerListeLeeren();
    bool bGefunden = false;
    {
        CMyWaitCursor warten;
        {
            LongOperationPump pumpe;
            pumpe.run([&] { bGefunden = m_kuvo.Search(suche, warten); });
        }
        if (zeigen)
            zeigen(bGefunden);
    }
    rueckmeldung.ZeigeFehlerListe();
    return bGefunden;
}

bool CKorvinaxDoc::IstAktuelleDatenbankVorhanden()
{
    KUVO_EINTRAG eintrag;
    if (!CKuvo::ReadCurrentEntry(eintrag) || eintrag.m_strVerzeichnis.isEmpty())
        return false;
    return CUtilPfad::FileExists(
               CKuvo::MakeDatenbankFileName(eintrag.m_strVerzeichnis, eintrag.m_kind == EngineKind::Sqlite))
        == 1;
}

void CKorvinaxDoc::PruefeMarkiert() const
{
    if (m_bMarkiertGueltig && m_nMarkiertStand == m_bilder.GetStand())
        return;
    m_nAnzahlMarkiert = unsigned(
        std::count_if(m_bilder.begin(), m_bilder.end(), [](const CBild* p) { return istMarkiert(*p); }));
    m_nMarkiertStand = m_bilder.GetStand();
    m_bMarkiertGueltig = true;
    m_bErstesGueltig = false;
}

unsigned CKorvinaxDoc::GetAnzahlMarkiert() const
{
    // The exact count, whoever set the flags; it also puts the kept count right.
    m_nAnzahlMarkiert = unsigned(
        std::count_if(m_bilder.begin(), m_bilder.end(), [](const CBild* p) { return istMarkiert(*p); }));
    m_nMarkiertStand = m_bilder.GetStand();
    m_bMarkiertGueltig = true;
    m_bErstesGueltig = false;
    return m_nAnzahlMarkiert;
}

CBild* CKorvinaxDoc::GetErstesMarkiertesBild() const
{
    const auto it
        = std::find_if(m_bilder.begin(), m_bilder.end(), [](const CBild* p) { return istMarkiert(*p); });
    return it == m_bilder.end() ? nullptr : *it;
}

unsigned CKorvinaxDoc::GetAnzahlMarkiertGehalten() const
{
    PruefeMarkiert();
    return m_nAnzahlMarkiert;
}

CBild* CKorvinaxDoc::GetErstesMarkiertGehalten() const
{
    PruefeMarkiert();
    if (m_nAnzahlMarkiert == 0)
        return nullptr;
    if (!m_bErstesGueltig) {
        m_pErstesMarkiert = GetErstesMarkiertesBild();
        m_bErstesGueltig = true;
    }
    return m_pErstesMarkiert;
}

bool CKorvinaxDoc::SetMarkiert(CBild& bild, bool bMarkieren)
{
    if (istMarkiert(bild) == bMarkieren)
        return false;
    // Counted before the flag moves: a stale cache is rebuilt from the old flags, then
    // the change is applied to it.
    PruefeMarkiert();
    if (bMarkieren) {
        bild.m_nFlags |= CBild::FLAG_SELECTED;
        ++m_nAnzahlMarkiert;
    } else {
        bild.m_nFlags &= ~CBild::FLAG_SELECTED;
        if (m_nAnzahlMarkiert > 0)
            --m_nAnzahlMarkiert;
    }
    m_bErstesGueltig = false;
    return true;
}

void CKorvinaxDoc::InvertiereMarkierung()
{
    PruefeMarkiert();
    for (CBild* pBild : m_bilder)
        pBild->m_nFlags ^= CBild::FLAG_SELECTED;
    m_nAnzahlMarkiert = unsigned(m_bilder.GetSize()) - m_nAnzahlMarkiert;
    m_bErstesGueltig = false;
}

void CKorvinaxDoc::MarkierungGeaendert()
{
    m_bMarkiertGueltig = false;
    m_bErstesGueltig = false;
}

unsigned CKorvinaxDoc::GetAnzahlMarkiertFremd() const
{
    return unsigned(std::count_if(m_bilder.begin(), m_bilder.end(), [](const CBild* p) {
        return istMarkiert(*p) && (p->m_nKey == 0 || !p->GetText(CBild::TEXT_DBKEY).isEmpty());
    }));
}

bool CKorvinaxDoc::IsBearbeitbar() const
{
    const bool bEinzelbild = m_pRahmen && m_pRahmen->IsEinzelbildAnzeige();
    return (bEinzelbild || GetErstesMarkiertesBild() != nullptr) && m_kuvo.IsOpen() && !m_kuvo.IsReadOnly();
}

QList<const CBild*> CKorvinaxDoc::MarkierteBilder() const
{
    QList<const CBild*> bilder;
    for (const CBild* pBild : m_bilder)
        if (istMarkiert(*pBild))
            bilder.append(pBild);
    return bilder;
}

QList<QPair<const CBild*, QString>> CKorvinaxDoc::MarkierteDateien() const
{
    QList<QPair<const CBild*, QString>> dateien;
    for (const CBild* pBild : MarkierteBilder()) {
        const QString strPfad = pBild->GetBildPath();
        if (!strPfad.isEmpty())
            dateien.append({ pBild, strPfad });
    }
    return dateien;
}

int CKorvinaxDoc::FillExportBilder(QByteArray* pBlock)
{
    const QList<const CBild*> bilder = MarkierteBilder();
    if (bilder.size() > ExportBild::MAX_BLOCK_ANZAHL) {
        // Refused whole rather than cut: the user would not notice which pictures are
        // missing from the receiver.
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_ZU_VIELE_BILDER_MARKIERT,
            { int(bilder.size()), ExportBild::MAX_BLOCK_ANZAHL });
        return 0;
    }

    QByteArray block;
    QList<qsizetype> ausgelassen;
    CUtilExport::MakeExportBilderBlock(bilder, block, &ausgelassen);
    // The size query stays silent: a receiver asks for the size and then for the block,
    // and the user is told once.
    if (pBlock && !ausgelassen.isEmpty()) {
        CRueckmeldung& rueckmeldung = Rueckmeldung();
        rueckmeldung.FehlerListeLeeren();
        for (const qsizetype nIndex : ausgelassen)
            rueckmeldung.AddFehlerZeile(StringTable::format(
                Res::IDS_EXPORTDATEN_NICHT_GEBILDET, { bilder.at(nIndex)->GetBildPath() }));
        rueckmeldung.ZeigeFehlerListe();
    }
    return abgeben(std::move(block), pBlock);
}

int CKorvinaxDoc::FillDropFiles(QByteArray* pBlock)
{
    constexpr quint32 OFFSET_PFADE = 20;
    QByteArray block;
    appendU32(block, OFFSET_PFADE);
    appendU32(block, 0); // drop point x
    appendU32(block, 0); // drop point y
    appendU32(block, 0); // non-client area
    appendU32(block, 0); // narrow characters
    for (const auto& datei : MarkierteDateien()) {
        block.append(QFile::encodeName(datei.second));
        block.append('\0');
    }
    block.append('\0');
    return abgeben(std::move(block), pBlock);
}

int CKorvinaxDoc::FillFileNameMapW(QByteArray* pBlock)
{
    CZielNamen namen;
    QByteArray block;
    const auto appendUtf16 = [&block](const QString& text) {
        for (const QChar c : text) {
            char bytes[2];
            qToLittleEndian(c.unicode(), bytes);
            block.append(bytes, 2);
        }
        block.append(2, '\0');
    };
    for (const auto& datei : MarkierteDateien())
        appendUtf16(
            namen.Eindeutig(CZielNamen::ZielName(datei.first->GetText(CBild::TEXT_DATEINAME), datei.second)));
    block.append(2, '\0');
    return abgeben(std::move(block), pBlock);
}

void CKorvinaxDoc::LeereBildListe()
{
    m_bilder.DeleteAll(true);
    m_saveRestore.Clear();
}

void CKorvinaxDoc::UpdateDatenbankStatus()
{
    if (m_pRahmen)
        m_pRahmen->UpdateDatenbankStatus();
}

void CKorvinaxDoc::SelectDatenbankCombo(const QString& strKey)
{
    if (m_pRahmen)
        m_pRahmen->SelectDatenbankCombo(strKey);
}

void CKorvinaxDoc::ClearDatenbankCombo()
{
    if (m_pRahmen)
        m_pRahmen->ClearDatenbankCombo();
}

void CKorvinaxDoc::SetFensterTitel()
{
    if (m_pRahmen)
        m_pRahmen->SetFensterTitel();
}

void CKorvinaxDoc::NeuesDokument()
{
    if (m_pRahmen)
        m_pRahmen->NeuesDokument();
}

void CKorvinaxDoc::ClearSavedList()
{
    m_saveRestore.Clear();
}
