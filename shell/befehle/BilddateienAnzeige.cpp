/*
 * Replaces the document's picture list with pictures read straight from files. The views first let
 * go of the old list, which is then freed. Each file is loaded once to read its properties, frame
 * count and thumbnail, then joins the list without its full bitmap. The views are told of the new
 * list at the end, whether the loop finished or was cancelled.
 */
#include "shell/befehle/BilddateienAnzeige.h"

#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/doc/KorvinaxDoc.h"

#include <memory>

qsizetype CBilddateienAnzeige::ShowBilddateien(CKorvinaxDoc& doc, const QStringList& dateien)
{
    CMyWaitCursor warten;
    // The views let go of the old pictures before they are freed.
    doc.UpdateAllViews(nullptr, ViewHint::TEXTE_SPEICHERN);
    doc.UpdateAllViews(nullptr, ViewHint::RESET);
    CBildArray& bilder = doc.GetBilder();
    bilder.DeleteAll(true);
    doc.GetSaveRestore().Clear();
    Rueckmeldung().ResetAbbruch();

    ProgressScope::Options optionen;
    optionen.pollEsc = true;
    optionen.waitCursor = &warten;
    {
        ProgressScope fortschritt(qint64(dateien.size()), StringTable::load(Res::IDS_LADE_BILDER), optionen);
        bilder.Reserve(dateien.size());
        for (qsizetype i = 0; i < dateien.size(); ++i) {
            const QString& strPfad = dateien.at(i);
            auto pBild = std::make_unique<CBild>();
            pBild->SetText(strPfad, CBild::TEXT_DATEINAME);
            const bool bGeladen = pBild->LoadBitmap(strPfad, true);
            DEBUG_MELDUNG("LoadBild (%s), Return=%d", qUtf8Printable(strPfad), int(bGeladen));
            if (bGeladen) {
                PrepareImportedBild(pBild.get());
                pBild->SetBemerkungFromProperties();
                pBild->CountFrames();
                pBild->SetText(strPfad, CBild::TEXT_HERKUNFT);
                // All that needs the full bitmap has been read by now; freeing it per file keeps a
                // long list from holding every picture in memory.
                pBild->FreeBitmap();
                CBild* pNeu = pBild.release();
                bilder.Add(pNeu);
                bilder.LimitThumbnails(pNeu);
            }
            // Cancelling keeps what is already in the list: stopping after the second of five
            // files leaves at most two pictures.
            if (!fortschritt.step(qint64(i + 1)))
                break;
        }
    }
    doc.UpdateAllViews(nullptr, ViewHint::LISTE);
    return bilder.GetSize();
}
