/*
 * Finds picture files by the choices of a dialog and either imports them into the database or
 * shows them in the list. Both commands start alike: Ausfuehren runs the dialog, SammleBilddateien
 * walks the folders and FiltereNachDatum thins out the result. Importieren then leaves the pixel
 * limits to CBildImport, while ZeigeBilddateien applies them itself once a picture's size is
 * known. The abort flag lives in the shared Rueckmeldung() object and is reset before each walk.
 */
#include "admin/ImportBefehl.h"

#include "admin/AdminIds.h"
#include "admin/DlgImport.h"
#include "admin/DlgShowBilder.h"
#include "admin/ImportKopierer.h"
#include "core/db/Kuvo.h"
#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/FileThumbnail.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "platform/values/OleDateTime.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QDateTime>
#include <algorithm>
#include <exception>
#include <memory>

namespace {
// A date field counts only at exactly this length; anything shorter or longer is treated as no
// limit.
constexpr int kDatumLaenge = 10;

// The last-write time of `pfad` as a local date; false when it cannot be read.
bool letzteAenderung(const QString& pfad, COleDateTime& datum)
{
    QDateTime erstellt, zugriff, geschrieben;
    if (!CUtilPfad::GetFileTimes(pfad, erstellt, zugriff, geschrieben))
        return false;
    datum = COleDateTime::fromQDateTime(geschrieben.toLocalTime());
    return true;
}
} // namespace

CImportBefehl::CImportBefehl(CKuvo& kuvo, CBildArray& liste, ImportDienste dienste)
    : m_kuvo(kuvo)
    , m_liste(liste)
    , m_dienste(std::move(dienste))
{
}

void CImportBefehl::SammleBilddateien(
    const QString& strExtensionen, const QString& strOrdner, bool bRekursiv, QStringList& ergebnis)
{
    CRueckmeldung& rueck = Rueckmeldung();
    // A flag left over from an earlier operation would end the loop below after its first folder.
    rueck.ResetAbbruch();
    CMyWaitCursor warten;
    const QStringList felder = strOrdner.split(u';');
    // The walk runs on the pump: its Esc polls serve paint and read Esc, a close of the main
    // window stops it, and no command or drop starts meanwhile.
    LongOperationPump pumpe;
    pumpe.run([&] {
        for (const QString& feld : felder) {
            const QString ordner = feld.trimmed();
            if (ordner.isEmpty())
                continue;
            rueck.SetStatusText(StringTable::format(Res::IDS_SUCHE_BILDDATEIEN_IN, { ordner }));
            DATEISUCHE suche;
            suche.pstrExtensionen = &strExtensionen;
            suche.bRekursiv = bRekursiv;
            suche.pErgebnis = &ergebnis;
            suche.pWaitCursor = &warten;
            suche.bAnzahlAnzeigen = true;
            suche.bAbbruchMitEsc = true;
            CUtilPfad::SearchFiles(ordner, suche);
            // Skips the remaining folders. What was found so far stays in `ergebnis`, and both
            // commands pass that shorter list on.
            if (rueck.IsAbbruch())
                break;
        }
    });
    rueck.SetStatusText(QString());
}

void CImportBefehl::FiltereNachDatum(QStringList& dateien, const QString& strVon, const QString& strBis)
{
    // One complete date is enough to filter; the other limit is then passed as an empty text.
    if (strVon.size() != kDatumLaenge && strBis.size() != kDatumLaenge)
        return;
    const QString von = strVon.size() == kDatumLaenge ? strVon : QString();
    const QString bis = strBis.size() == kDatumLaenge ? strBis : QString();
    Rueckmeldung().SetStatusText(StringTable::load(Res::IDS_TESTE_BILDDATUM));
    // Runs backwards because removeAt moves the later entries down: removing index 3 of 5 puts
    // entry 4 at 3, and that one has already been tested.
    for (qsizetype i = dateien.size() - 1; i >= 0; --i) {
        COleDateTime datum;
        // A file whose times cannot be read stays in the list.
        if (letzteAenderung(dateien[i], datum) && !CUtilDatum::IsDateInRange(von, bis, datum))
            dateien.removeAt(i);
    }
}

bool CImportBefehl::Ausfuehren(CDlgShowBilder& dialog)
{
    dialog.SetLaufwerkWahl(m_dienste.laufwerkWahl);
    // The replacement runs the dialog without DoModal, so the dialog is initialised by hand first.
    if (m_dienste.dialogAusfuehren) {
        dialog.OnInitDialog();
        return m_dienste.dialogAusfuehren(dialog);
    }
    return dialog.DoModal() == QDialog::Accepted;
}

void CImportBefehl::Importieren()
{
    if (!m_kuvo.IsOpen() || m_kuvo.IsReadOnly())
        return;
    CDlgImport dialog(m_dienste.eltern, !m_kuvo.IsDuplikate());
    if (!Ausfuehren(dialog))
        return;
    QStringList dateien;
    SammleBilddateien(dialog.ExtensionListe(), dialog.m_strVerzeichnis, dialog.m_bRekursiv, dateien);
    FiltereNachDatum(dateien, dialog.m_strDatumVon, dialog.m_strDatumBis);
    Rueckmeldung().SetStatusText(QString());
    IMPORTOPTION option;
    // The pixel limits go on as the dialog's texts. The date limits are not passed, as the file
    // list is already filtered by them.
    option.nSpeichernAls = dialog.m_nSpeichernAls;
    option.strMinPixel = dialog.m_strPixelVon;
    option.strMaxPixel = dialog.m_strPixelBis;
    CBildImport import(m_kuvo, m_liste, m_dienste.umgebung);
    m_letzter = import.ImportBilder(dateien, &option);
}

void CImportBefehl::Anzeigen()
{
    CDlgShowBilder dialog(m_dienste.eltern);
    if (!Ausfuehren(dialog))
        return;
    CRueckmeldung& rueck = Rueckmeldung();
    CMyWaitCursor warten;
    // Sent while the previous pictures are still in the list, which ZeigeBilddateien empties at
    // its start. A cancelled dialog returns earlier and changes nothing.
    if (m_dienste.umgebung.hinweis)
        m_dienste.umgebung.hinweis(ViewHint::TEXTE_SPEICHERN);
    rueck.ResetAbbruch();
    QStringList dateien;
    SammleBilddateien(dialog.ExtensionListe(), dialog.m_strVerzeichnis, dialog.m_bRekursiv, dateien);
    FiltereNachDatum(dateien, dialog.m_strDatumVon, dialog.m_strDatumBis);

    ZeigeBilddateien(m_liste, dateien, dialog.m_strPixelVon, dialog.m_strPixelBis, m_dienste.umgebung.hinweis,
        m_dienste.umgebung.eingabeFenster);
}

void CImportBefehl::ZeigeBilddateien(CBildArray& liste, const QStringList& dateien,
    const QString& strPixelVon, const QString& strPixelBis, const std::function<void(int)>& hinweis,
    QWidget* pEingabe)
{
    CRueckmeldung& rueck = Rueckmeldung();
    CMyWaitCursor warten;
    // Emptied before loading, so after an abort the list holds only pictures of this run.
    liste.DeleteAll(true);
    const int nAnzahl = int(dateien.size());
    ProgressScope::Options optionen;
    optionen.pollEsc = true;
    optionen.waitCursor = &warten;
    ProgressScope fortschritt(nAnzahl, StringTable::load(Res::IDS_LADE_BILDER), optionen);

    // Two stages: the thumbnail at reduced size on every core, the metadata items and frames
    // beside it; the pictures join the list in the files' order.
    struct Platz
    {
        FileThumbnail::Result thumbnail;
        CImportKopierer::Ergebnis metadaten;
    };
    LongOperationPump pumpe(pEingabe);
    // The two entries are the stages that `send` addresses as 0 and 1.
    OrderedPipeline<Platz> pipeline(pumpe, { 0, CImportKopierer::kThreads });
    // Read once before the jobs start, so all thumbnails of a run are made with the same setting.
    const bool bIntern = CBild::IsThumbnailIntern();
    // The jobs capture their input by value because these locals end with the call while the jobs
    // may still wait. Each result goes to its own member of the slot, so the two jobs of a picture
    // do not share data.
    pipeline.send = [&](int n, Platz&, OrderedPipeline<Platz>::Jobs& jobs) {
        FileThumbnail::Input input;
        input.path = dateien[n];
        input.intern = bIntern;
        jobs.add(
            0, [input] { return FileThumbnail::Make(input); }, &Platz::thumbnail);
        CImportKopierer::Auftrag auftrag;
        auftrag.quelle = dateien[n];
        jobs.add(
            1, [auftrag] { return CImportKopierer::Ausfuehren(auftrag); }, &Platz::metadaten);
    };
    // An exception from a job arrives as `pFehler` and drops the picture just as a thumbnail that
    // was not made does; the run itself goes on.
    pipeline.take = [&](int n, Platz& platz, std::exception_ptr pFehler) {
        const bool bGeladen = !pFehler && platz.thumbnail.reason == FileThumbnail::Reason::Made;
        DEBUG_MELDUNG("LoadBild (%s), Return=%d", qUtf8Printable(dateien[n]), int(bGeladen));
        if (bGeladen) {
            auto pBild = std::make_unique<CBild>();
            pBild->SetText(dateien[n], CBild::TEXT_DATEINAME);
            pBild->SetBildSize(platz.thumbnail.pictureSize.width(), platz.thumbnail.pictureSize.height());
            pBild->AdoptThumbnail(std::move(platz.thumbnail.thumbnail));
            pBild->TakeFileMetadata(platz.metadaten.metadaten);
            // Needs the size set above. A picture outside the range is freed by the unique_ptr at
            // the end of the block.
            if (CUtilDatum::IsPixelCountInRange(strPixelVon, strPixelBis, *pBild)) {
                // The unique_ptr gives up the picture here, as from now on the list holds it; `p`
                // only serves the call after Add.
                CBild* p = pBild.release();
                liste.Add(p);
                p->LimitThumbnails();
            }
        }
        // Picture `n` is finished, so n + 1 is reported, for skipped pictures too; otherwise the
        // progress would stop short of `nAnzahl`. The result of step goes back to the pipeline.
        return fortschritt.step(n + 1);
    };
    pipeline.tick = [&](int n) { return fortschritt.step(n); };
    pipeline.run(nAnzahl);
    fortschritt.end();
    // Counts the pictures in the list, not the files tried, so failed or out-of-range ones are
    // left out.
    rueck.ShowFoundCount(liste.GetSize());
    if (liste.GetSize() > 0 && hinweis)
        hinweis(ViewHint::LISTE);
}
