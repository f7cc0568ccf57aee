/*
 * Walks the shown list once and has each picture read its size, rebuild its thumbnail and hand it
 * to the database, all inside a loop run by a LongOperationPump. NeuAufbauen does the work on one
 * picture without touching the database; Ausfuehren decides about storing, counts into an Ergebnis
 * and ties the commits to the progress reports. The feedback's error list is emptied first and
 * shown last, after the count and the views have been updated.
 */
#include "shell/befehle/ThumbnailNeuAufbau.h"

#include "core/db/Kuvo.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/image/UtilBitmap.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/gdi/GdiBitmap.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/doc/KorvinaxRahmen.h"
#include "ui/work/LongOperationPump.h"

CThumbnailNeuAufbau::CThumbnailNeuAufbau(CKorvinaxDoc& dokument, Anschluss anschluss)
    : m_dokument(dokument)
    , m_anschluss(std::move(anschluss))
{
}

bool CThumbnailNeuAufbau::IsEnabled(bool bListeLeer, const CKuvo& kuvo)
{
    return !bListeLeer && kuvo.IsOpen() && !kuvo.IsReadOnly();
}

bool CThumbnailNeuAufbau::IsEnabled(const CKorvinaxDoc& dokument)
{
    // The cast is there only to call GetKuvo: the overload called takes the database by const
    // reference and merely queries it.
    return IsEnabled(dokument.GetBilder().IsEmpty(), *const_cast<CKorvinaxDoc&>(dokument).GetKuvo());
}

bool CThumbnailNeuAufbau::NeuAufbauen(CBild& bild)
{
    QSize groesse;
    // A size with either side at 0 counts as no answer, so a header giving 0 x 480 leads to the
    // full decode below.
    if (CUtilBitmap::GetBildSize(bild.GetBildPath(), groesse) && !groesse.isEmpty()) {
        bild.SetBildSize(groesse.width(), groesse.height());
    } else if (bild.MakeBitmap()) {
        // Formats whose header names no size are decoded once for it.
        const QSize geladen = bild.GetBitmap()->image.size();
        if (!geladen.isEmpty())
            bild.SetBildSize(geladen.width(), geladen.height());
        // The full decode served only to give the size and is released before the thumbnail is
        // built.
        bild.FreeBitmap();
    }
    bild.RenewThumbnail();
    return bild.HasThumbnail();
}

CThumbnailNeuAufbau::Ergebnis CThumbnailNeuAufbau::Ausfuehren()
{
    CSignal sig("CThumbnailNeuAufbau::Ausfuehren", __FILE__, __LINE__);
    Ergebnis ergebnis;
    CKuvo& kuvo = *m_dokument.GetKuvo();
    if (!IsEnabled(m_dokument))
        return ergebnis;

    CMyWaitCursor warten;
    CRueckmeldung& rueckmeldung = Rueckmeldung();
    rueckmeldung.ResetAbbruch();
    rueckmeldung.FehlerListeLeeren();
    CBildArray& liste = m_dokument.GetBilder();
    // The count is fixed here and GetAt(i) relies on it, so nothing may shorten the list while the
    // pump runs.
    const qsizetype n = liste.GetSize();
    // The loop runs on the pump: the window is painted, Esc and a close of the main window
    // reach the polls, no command or drop starts meanwhile.
    LongOperationPump pumpe;
    pumpe.run([&] {
        ProgressScope::Options optionen;
        optionen.pollEsc = true;
        optionen.waitCursor = &warten;
        ProgressScope fortschritt(n, StringTable::load(Res::IDS_MINIATUREN_ERZEUGEN), optionen);

        bool bTransaktion = kuvo.BeginTransaction();
        for (qsizetype i = 0; i < n; ++i) {
            CBild* pBild = liste.GetAt(i);
            ++ergebnis.nBearbeitet;
            if (NeuAufbauen(*pBild)) {
                // A picture of another database keeps its row there: built, not stored.
                if (!kuvo.IsOpenName(pBild->TextView(CBild::TEXT_DBKEY)))
                    ++ergebnis.nFremd;
                else
                    ergebnis.nGespeichert += kuvo.WriteThumbnail(*pBild) ? 1 : 0;
                // Frees the thumbnail whether it was stored or not, so a long list does not gather
                // them in memory.
                pBild->FreeThumbnail();
            }
            const bool bWeiter = fortschritt.step(i + 1);
            // Without an open transaction nothing is committed here. Once BeginTransaction has
            // failed the flag stays false for the rest of the run, while WriteThumbnail is still
            // called for each picture.
            if (fortschritt.updated() && bTransaktion) {
                // What is done so far is kept, also when the user stops now.
                ergebnis.nCommits += kuvo.CommitTransaction() ? 1 : 0;
                // No new transaction is begun after a stop or the last picture. With n = 3 and a
                // report at i = 2, i + 1 < n is false, so the commit after the loop is skipped.
                bTransaktion = bWeiter && i + 1 < n && kuvo.BeginTransaction();
            }
            if (!bWeiter) {
                ergebnis.bAbgebrochen = true;
                break;
            }
        }
        // Takes in the pictures since the last report, also when the loop was left by a stop
        // without one.
        if (bTransaktion)
            ergebnis.nCommits += kuvo.CommitTransaction() ? 1 : 0;
    });

    // Passes the length of the list, not the number worked on, so a stopped run gives the same
    // count.
    if (m_anschluss.paneAnzahl)
        m_anschluss.paneAnzahl(n);
    else
        rueckmeldung.ShowFoundCount(n);
    rueckmeldung.ResetAbbruch();
    IKorvinaxRahmen* pRahmen = m_dokument.GetRahmen();
    // The caller's answer wins; without one, a document that has no frame counts as showing the
    // grid.
    const bool bGitter
        = m_anschluss.istGitter ? m_anschluss.istGitter() : !(pRahmen && pRahmen->IsEinzelbildAnzeige());
    if (bGitter)
        m_dokument.UpdateAllViews(nullptr, ViewHint::LISTE);
    // Thumbnails that could not be encoded or stored left their lines there.
    if (ergebnis.nFremd > 0)
        rueckmeldung.AddFehlerZeile(
            StringTable::format(Res::IDS_MINIATUREN_FREMDE_DATENBANK, { ergebnis.nFremd }));
    rueckmeldung.ZeigeFehlerListe();
    return ergebnis;
}
