/*
 * Carries out the print and preview commands for the picture list or the single picture on
 * display. Drucken may ask through CDlgPrintPreview first, DruckenDirekt does not, and both end in
 * Starten, which loads mode, picture and document into m_drucken and then branches to paper or
 * preview. Both outputs and the printer set-up get their printer from Drucker(). Printer and INI
 * fall back to objects owned here when none is supplied.
 */
#include "export/DruckBefehle.h"

#include "core/db/Kuvo.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/DlgPrintPreview.h"
#include "export/ExportAnschluss.h"
#include "export/ExportIds.h"
#include "export/SheetPrint.h"
#include "platform/ini/PrivateProfile.h"
#include "ui/anschluss/RahmenDienste.h"
#include "ui/filedialogs/DruckDialoge.h"

#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>

using namespace Qt::StringLiterals;

namespace {

// Null entries are skipped, and the bit test ignores the other flags of a picture.
qsizetype MarkierteAnzahl(const CBildArray& liste)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < liste.GetSize(); ++i)
        if (const CBild* pBild = liste.GetAt(i); pBild && (pBild->m_nFlags & CBild::FLAG_SELECTED) != 0)
            ++n;
    return n;
}

void DruckFehler(const QString& strFehler)
{
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DRUCK_FEHLGESCHLAGEN, { strFehler });
}

} // namespace

CDruckBefehle::CDruckBefehle(IRahmenDienste& rahmen, const ExportDienste& dienste)
    : m_rahmen(rahmen)
    , m_dienste(dienste)
{
}

CDruckBefehle::~CDruckBefehle() = default;

// Creates the own printer only when the hook is missing or returns null, and then keeps it, so
// later calls that need the fallback get the same object with its settings.
QPrinter& CDruckBefehle::Drucker()
{
    if (m_dienste.drucker)
        if (QPrinter* pDrucker = m_dienste.drucker())
            return *pDrucker;
    if (!m_pEigenerDrucker)
        m_pEigenerDrucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pEigenerDrucker;
}

// Unlike Drucker(), creates no fallback and may return null. druckerDa is asked before the hook is
// called; without any hook the result is the own printer, which is null until Drucker() has made
// it.
QPrinter* CDruckBefehle::VorhandenerDrucker()
{
    if (m_dienste.drucker) {
        if (m_dienste.druckerDa && !m_dienste.druckerDa())
            return nullptr;
        return m_dienste.drucker();
    }
    return m_pEigenerDrucker.get();
}

void CDruckBefehle::SeiteEinrichten(QWidget* pParent)
{
    // The page set-up gets two accesses: looking at the printer does not create the fallback,
    // while opening the printer set-up goes through Drucker() and may do so.
    SeiteEinrichtenDienste dienste;
    dienste.vorhandenerDrucker = [this] { return VorhandenerDrucker(); };
    dienste.druckerEinrichten = [this](QWidget* pVon) { DruckDialoge::DruckerEinrichten(Drucker(), pVon); };
    CSheetPrint blatt(Res::IDS_SEITE_EINRICHTEN, pParent, CSheetPrint::SEITE_ALLGEMEIN, std::move(dienste));
    blatt.DoModal();
}

PrivateProfile& CDruckBefehle::Ini()
{
    if (PrivateProfile* pIni = CIniFile::ProgramProfile())
        return *pIni;
    if (!m_pLeereIni)
        m_pLeereIni = std::make_unique<PrivateProfile>(QString());
    return *m_pLeereIni;
}

// bVorschau first selects the dialog's default button and is then replaced by the button pressed:
// opened with true, "Drucken" sets it to false and prints. A single picture skips the question and
// keeps the value passed in.
void CDruckBefehle::Drucken(bool bVorschau)
{
    const CBildArray* pListe = m_dienste.pListe;
    if (!pListe || pListe->GetSize() == 0)
        return;
    if (!m_rahmen.IstEinzelbild()) {
        QWidget* pParent = m_rahmen.Rahmen();
        // The lambdas refer to the dialog inside its own constructor call. This works because they
        // run only on a click, when construction is complete.
        CDlgPrintPreview dialog(
            pListe->GetSize(), MarkierteAnzahl(*pListe), Ini(), bVorschau,
            [this, &dialog] { DruckDialoge::DruckerEinrichten(Drucker(), &dialog); },
            [this, &dialog] { SeiteEinrichten(&dialog); }, pParent);
        const int nErgebnis = dialog.DoModal();
        if (nErgebnis == Res::IDC_PP_SEITENANSICHT)
            bVorschau = true;
        else if (nErgebnis == Res::IDC_PP_DRUCKEN)
            bVorschau = false;
        else
            return;
    }
    Starten(bVorschau);
}

void CDruckBefehle::DruckenDirekt()
{
    const CBildArray* pListe = m_dienste.pListe;
    if (!pListe || pListe->GetSize() == 0)
        return;
    Starten(false);
}

void CDruckBefehle::Starten(bool bVorschau)
{
    const bool bEinzelbild = m_rahmen.IstEinzelbild();
    CBild* pBild = bEinzelbild ? m_rahmen.Einzelbild() : nullptr;
    if (bEinzelbild && !pBild)
        return;
    // m_drucken lives on between commands, so mode, picture and document are set again for each
    // job. In thumbnail mode SetBild receives null, which replaces the picture of an earlier
    // single-picture job.
    m_drucken.SetModus(bEinzelbild ? CDrucken::MODUS_BILD : CDrucken::MODUS_MINIATUREN);
    m_drucken.SetBild(pBild);
    CDrucken::Dokument dokument;
    dokument.pListe = m_dienste.pListe;
    // Without an open database the key and name keep their default values, and the job still runs.
    if (const CKuvo* pKuvo = m_dienste.pKuvo; pKuvo && pKuvo->IsOpen()) {
        dokument.strDBKey = pKuvo->GetKey();
        dokument.strDBName = pKuvo->GetName();
    }
    m_drucken.SetDokument(std::move(dokument));
    const PrivateProfile& ini = Ini();
    if (bVorschau)
        Vorschauen(ini);
    else
        Ausdrucken(ini);
}

void CDruckBefehle::Ausdrucken(const PrivateProfile& ini)
{
    QPrinter& drucker = Drucker();
    // Cancelling the print dialog ends the command before a job starts and without a message.
    if (!DruckDialoge::DruckDialog(drucker, m_rahmen.Rahmen()))
        return;
    QString strFehler;
    {
        // Pages of big pictures decode their files: the wait cursor until the job has ended,
        // not over the error box.
        CMyWaitCursor warten;
        strFehler = m_drucken.Drucken(drucker, ini, false);
    }
    if (!strFehler.isEmpty())
        DruckFehler(strFehler);
}

void CDruckBefehle::Vorschauen(const PrivateProfile& ini)
{
    QPrintPreviewDialog dialog(&Drucker(), m_rahmen.Rahmen());
    dialog.setObjectName(u"dlg_seitenansicht"_s);
    dialog.setWindowTitle(u"Seitenansicht"_s);
    // Every repaint of the preview (zoom, page set-up, the dialog's own print) runs the job
    // again; an error is said once per preview, not at every repaint.
    bool bFehlerGezeigt = false;
    // The lambda captures locals by reference, which holds because the preview asks for its pages
    // while exec below is running. The true passed to Drucken marks the preview run, where
    // Ausdrucken passes false.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [this, &ini, &bFehlerGezeigt](QPrinter* pDrucker) {
            const QString strFehler = m_drucken.Drucken(*pDrucker, ini, true);
            if (!strFehler.isEmpty() && !bFehlerGezeigt) {
                bFehlerGezeigt = true;
                DruckFehler(strFehler);
            }
        });
    dialog.exec();
}
