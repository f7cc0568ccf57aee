#include "shell/befehle/BilderLoeschen.h"
#include "ui/anschluss/RahmenDienste.h"

#include "core/db/Kuvo.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Signal.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "core/util/UtilAudio.h"
#include "core/util/UtilPfad.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/doc/KorvinaxRahmen.h"
#include "ui/dialogs/MsgBoxLoeschen.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <vector>

namespace {

/// One picture of the run and how far it got.
struct Eintrag
{
    CBild* pBild = nullptr;
    bool bOffeneDatenbank = false; ///< its rows lie in the open database (one transaction)
    bool bZeilenWeg = false; ///< its rows are gone, committed
};

/// How the error list names a picture: its file, else its description, else its key.
QString BildName(const CBild& bild)
{
    QString name = bild.GetBildPath();
    if (name.isEmpty())
        name = bild.GetText(CBild::TEXT_BESCHREIBUNG);
    if (name.isEmpty())
        name = QString::number(bild.m_nKey);
    return name;
}

} // namespace

CBilderLoeschen::CBilderLoeschen(CKorvinaxDoc& dokument, Anschluss anschluss)
    : m_dokument(dokument)
    , m_anschluss(std::move(anschluss))
{
}

bool CBilderLoeschen::IsEnabled(const CKorvinaxDoc& dokument, bool bEinzelbild, const CBild* pEinzelbild)
{
    const CKuvo& kuvo = *const_cast<CKorvinaxDoc&>(dokument).GetKuvo();
    if (!kuvo.IsOpen() || kuvo.IsReadOnly())
        return false;
    return (bEinzelbild && pEinzelbild) || dokument.GetAnzahlMarkiert() > 0;
}

QString CBilderLoeschen::FrageText(int nAnzahl, int nKopien)
{
    if (nKopien == nAnzahl)
        return StringTable::format(Res::IDS_LOESCHEN_KOPIEN, { nAnzahl });
    if (nKopien == 0)
        return StringTable::format(Res::IDS_LOESCHEN_LINKS, { nAnzahl });
    return StringTable::format(Res::IDS_LOESCHEN_GEMISCHT, { nAnzahl, nKopien, nAnzahl - nKopien });
}

CBilderLoeschen::Antwort CBilderLoeschen::Fragen(const QString& text, bool bOhneVerlinkte) const
{
    if (m_anschluss.bestaetigen)
        return m_anschluss.bestaetigen(text, bOhneVerlinkte);
    CMsgBoxLoeschen box(m_anschluss.pRahmen ? m_anschluss.pRahmen->Rahmen() : nullptr);
    box.m_strText = text;
    if (bOhneVerlinkte)
        box.HideLinkedOption();
    Antwort antwort;
    antwort.nErgebnis = box.DoModal();
    antwort.bPapierkorb = box.m_bPapierkorb;
    antwort.bVerlinkte = box.m_bVerlinkteLoeschen;
    return antwort;
}

CBilderLoeschen::Ergebnis CBilderLoeschen::Ausfuehren()
{
    CSignal sig("CBilderLoeschen::Ausfuehren", __FILE__, __LINE__);
    Ergebnis ergebnis;
    CKuvo& kuvo = *m_dokument.GetKuvo();
    if (!kuvo.IsOpen() || kuvo.IsReadOnly())
        return ergebnis;
    m_dokument.UpdateAllViews(nullptr, ViewHint::TEXTE_SPEICHERN);

    // What the user means: the picture shown alone, else the selection in list order.
    IKorvinaxRahmen* pRahmen = m_dokument.GetRahmen();
    const bool bEinzelbild = m_anschluss.pRahmen ? m_anschluss.pRahmen->IstEinzelbild()
                                                 : (pRahmen && pRahmen->IsEinzelbildAnzeige());
    CBildArray& liste = m_dokument.GetBilder();
    std::vector<Eintrag> eintraege;
    CBild* pEinzel = bEinzelbild && m_anschluss.pRahmen ? m_anschluss.pRahmen->Einzelbild() : nullptr;
    if (bEinzelbild) {
        if (pEinzel && liste.Find(pEinzel) >= 0)
            eintraege.push_back({ pEinzel });
    } else {
        for (CBild* pBild : liste)
            if (pBild->m_nFlags & CBild::FLAG_SELECTED)
                eintraege.push_back({ pBild });
    }
    if (eintraege.empty())
        return ergebnis;

    const int n = int(eintraege.size());
    int nKopien = 0;
    for (const Eintrag& e : eintraege)
        nKopien += e.pBild->TextView(CBild::TEXT_DATEINAME).isEmpty();
    ergebnis.bGefragt = true;
    const Antwort antwort = Fragen(FrageText(n, nKopien), nKopien == n);
    // Only an explicit "Ja" deletes: Enter, Esc or anything else the box may return keeps
    // every picture.
    if (antwort.nErgebnis != CRueckmeldung::IDYES)
        return ergebnis;
    ergebnis.bBestaetigt = true;

    const QPoint ptScroll = m_anschluss.scrollPosition ? m_anschluss.scrollPosition() : QPoint();
    if (m_anschluss.zeichnen)
        m_anschluss.zeichnen(false);
    m_dokument.UpdateAllViews(nullptr, ViewHint::RESET);
    CRueckmeldung& rueckmeldung = Rueckmeldung();
    rueckmeldung.FehlerListeLeeren();
    const qsizetype k = liste.Find(eintraege.front().pBild);

    // The rows go on the pump: the window is painted at each progress report, and no
    // command or drop starts meanwhile. The deletion polls no Esc: the rows go all or none.
    LongOperationPump pumpe;
    pumpe.run([&] {
        ProgressScope::Options optionen;
        ProgressScope fortschritt(n, StringTable::load(Res::IDS_LOESCHE_BILDER), optionen);
        int nFertig = 0;

        // 1. The open database's rows, all or none.
        for (Eintrag& e : eintraege)
            e.bOffeneDatenbank
                = e.pBild->m_nKey == 0 || kuvo.IsOpenName(e.pBild->TextView(CBild::TEXT_DBKEY));
        if (kuvo.BeginTransaction()) {
            for (Eintrag& e : eintraege) {
                if (!e.bOffeneDatenbank)
                    continue;
                e.bZeilenWeg = kuvo.DeleteBild(e.pBild->m_nKey, e.pBild->GetText(CBild::TEXT_DBKEY));
                fortschritt.step(++nFertig);
            }
            ergebnis.bCommitOk = kuvo.CommitTransaction();
        }
        if (!ergebnis.bCommitOk) {
            // The database layer has shown why; the rows are back, so is everything else.
            for (Eintrag& e : eintraege)
                e.bZeilenWeg = false;
        } else {
            // 2. Pictures of other databases: each database commits on its own connection.
            QSet<QString> gemeldet;
            for (Eintrag& e : eintraege) {
                if (e.bOffeneDatenbank)
                    continue;
                const QString strDBKey = e.pBild->GetText(CBild::TEXT_DBKEY);
                int nReadOnly = 0;
                CKuvo::GetDBPath(strDBKey, &nReadOnly);
                if (nReadOnly != 0) {
                    // One line per database; its pictures are named below.
                    if (!gemeldet.contains(strDBKey.toLower())) {
                        gemeldet.insert(strDBKey.toLower());
                        rueckmeldung.AddFehlerZeile(StringTable::format(
                            Res::IDS_LOESCHEN_SCHREIBGESCHUETZT, { CKuvo::GetDBPath(strDBKey) }));
                    }
                } else
                    e.bZeilenWeg = kuvo.DeleteBild(e.pBild->m_nKey, strDBKey);
                fortschritt.step(++nFertig);
            }
        }
    });

    // 3. The list and the files of the rows really gone.
    IBildDokument* pBildDokument = BildServices::GetDokument();
    for (Eintrag& e : eintraege) {
        CBild* pBild = e.pBild;
        if (!e.bZeilenWeg) {
            ++ergebnis.nGeblieben;
            if (ergebnis.bCommitOk)
                rueckmeldung.AddFehlerZeile(
                    StringTable::format(Res::IDS_BILD_NICHT_GELOESCHT, { BildName(*pBild) }));
            continue;
        }
        const bool bGespeichert = pBild->m_nKey != 0;
        const bool bExtern = !pBild->TextView(CBild::TEXT_DATEINAME).isEmpty();
        QString strPfad;
        QString strWurzel;
        if (bGespeichert && (!bExtern || antwort.bVerlinkte)) {
            pBild->FreeBitmap();
            strPfad = pBild->GetBildPath();
            // A store file may take its emptied key folder along, never more; a linked
            // original goes alone, its folder belongs to the user.
            if (!bExtern && pBildDokument)
                strWurzel = pBildDokument->GetDBPath(pBild->GetText(CBild::TEXT_DBKEY));
        }
        liste.RemoveBild(pBild);
        delete pBild;
        ++ergebnis.nGeloescht;
        if (strPfad.isEmpty())
            continue;

        const int nFehlerText
            = antwort.bPapierkorb ? Res::IDS_DATEI_NICHT_IM_PAPIERKORB : Res::IDS_DATEI_NICHT_GELOESCHT;
        // The helper's own boxes (one per refused file) are held back: each file left behind
        // gets its line in the error list instead.
        MessageHold hold;
        const bool bInnen = bExtern || !strWurzel.isEmpty();
        if (!bInnen || !pBildDokument
            || !pBildDokument->DeleteFile(strPfad, antwort.bPapierkorb, strWurzel)) {
            ++ergebnis.nDateienGeblieben;
            rueckmeldung.AddFehlerZeile(StringTable::format(nFehlerText, { strPfad }));
            continue;
        }
        const QString strAudio = CUtilAudio::GetAudioFile(QFileInfo(strPfad).absoluteFilePath());
        if (!strAudio.isEmpty() && !pBildDokument->DeleteAudioFile(strPfad, antwort.bPapierkorb)) {
            ++ergebnis.nDateienGeblieben;
            rueckmeldung.AddFehlerZeile(StringTable::format(nFehlerText, { strAudio }));
        }
    }

    // The picture that followed the deleted ones becomes the selection when none is left.
    qsizetype s = m_dokument.GetAnzahlMarkiert();
    const qsizetype m = liste.GetSize();
    if (k >= 0 && s == 0 && m > 0) {
        m_dokument.SetMarkiert(*liste.GetAt(qMin(k, m - 1)), true);
        s = 1;
    }

    m_dokument.UpdateAllViews(nullptr, ViewHint::RESET);
    m_dokument.UpdateAllViews(nullptr, ViewHint::LISTE);
    if (m_anschluss.scrollTo)
        m_anschluss.scrollTo(ptScroll);
    if (m_anschluss.zeichnen)
        m_anschluss.zeichnen(true);
    if (m_anschluss.pRahmen)
        m_anschluss.pRahmen->SetzePaneAnzahl(m);
    else
        rueckmeldung.ShowFoundCount(m);
    if (m_anschluss.pRahmen)
        m_anschluss.pRahmen->SetzePaneMarkiert(s);
    if (m_anschluss.bildInfo)
        m_anschluss.bildInfo(m_dokument.GetErstesMarkiertGehalten());
    if (m_anschluss.scrollZumMarkierten)
        m_anschluss.scrollZumMarkierten();
    else if (pRahmen)
        pRahmen->ScrollZumMarkiertenBild();
    if (m_anschluss.zeigeFehlerListe)
        m_anschluss.zeigeFehlerListe();
    else
        rueckmeldung.ZeigeFehlerListe();
    return ergebnis;
}
