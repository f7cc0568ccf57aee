#include "export/ExportAnschluss.h"

#include "export/DlgBatchKonvert.h"
#include "export/DlgBilderexport.h"
#include "export/DlgExportAlsTextdatei.h"
#include "export/DlgFileExport.h"
#include "export/DlgWriteExtDiashow.h"
#include "export/DruckBefehle.h"
#include "export/HtmlExport.h"
#include "export/TextImport.h"
#include "resources/BefehlsIds.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/RahmenDienste.h"
#include "ui/anschluss/TextImportAnschluss.h"

#include <QtGui/QDesktopServices>

CExportBefehle::CExportBefehle(IRahmenDienste& rahmen, ExportDienste dienste)
    : m_rahmen(rahmen)
    , m_dienste(std::move(dienste))
{
    if (!m_dienste.oeffnen)
        m_dienste.oeffnen = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    m_pDruck = std::make_unique<CDruckBefehle>(m_rahmen, m_dienste);
}

CExportBefehle::~CExportBefehle() = default;

void CExportBefehle::Anschliessen(IBefehlsAnschluss& befehle)
{
    // 32832: the frame stores pending text edits (hint 13) before the sheet opens.
    befehle.SetzeDokumentDialog(Res::ID_HTML_SEITE, [this](QWidget* pParent) {
        HtmlExportAnschluss anschluss;
        anschluss.pListe = m_dienste.pListe;
        anschluss.oeffnen = m_dienste.oeffnen;
        anschluss.pEingabe = nullptr;
        CHtmlExport blatt(std::move(anschluss), pParent ? pParent : m_rahmen.Rahmen());
        blatt.DoModal();
        return false;
    });
    // 32788: the page set-up sheet on its first page.
    befehle.SetzeDokumentDialog(Res::ID_SEITE_EINRICHTEN, [this](QWidget* pParent) {
        m_pDruck->SeiteEinrichten(pParent ? pParent : m_rahmen.Rahmen());
        return false;
    });
    // 32839: the exchange-file pair of the shown or marked pictures; the frame stores pending text
    // edits (hint 13) before the dialog opens.
    befehle.SetzeDokumentDialog(Res::ID_EXPORT_DATEI, [this](QWidget* pParent) {
        if (!m_dienste.pListe)
            return false;
        CDlgFileExport dialog(
            *m_dienste.pListe, m_dienste.dateiExport, pParent ? pParent : m_rahmen.Rahmen());
        dialog.DoModal();
        return false;
    });
    // 32859: converted copies of the shown or marked pictures.
    befehle.SetzeDokumentDialog(Res::ID_BATCH_KONVERTIERUNG, [this](QWidget* pParent) {
        CDlgBatchKonvert dialog(m_dienste.pListe, m_dienste.batchText, pParent ? pParent : m_rahmen.Rahmen());
        dialog.DoModal();
        return false;
    });
    // 32846: the shown or marked pictures into a folder under numbered names.
    befehle.SetzeDokumentDialog(Res::ID_EXPORT_VERZEICHNIS, [this](QWidget* pParent) {
        CDlgBilderexport dialog(m_dienste.pListe, pParent ? pParent : m_rahmen.Rahmen());
        dialog.DoModal();
        return false;
    });
    // The rows enable them while the shown list is not empty.
    befehle.SetzeBefehl(Res::ID_DRUCKEN, [this] { m_pDruck->Drucken(false); });
    befehle.SetzeBefehl(Res::ID_FILE_PRINT_PREVIEW, [this] { m_pDruck->Drucken(true); });
    befehle.SetzeBefehl(Res::ID_FILE_PRINT, [this] { m_pDruck->DruckenDirekt(); });
}

void CExportBefehle::ExterneDiashow(QWidget* pParent)
{
    CDlgWriteExtDiashow dialog(m_dienste.pKuvo, pParent ? pParent : m_rahmen.Rahmen());
    dialog.DoModal();
}

std::unique_ptr<CExportBefehle> AttachExport(IRahmenDienste& rahmen, IBefehlsAnschluss& befehle,
    ITextImportAnschluss& textImport, ExportDienste dienste)
{
    auto p = std::make_unique<CExportBefehle>(rahmen, std::move(dienste));
    p->Anschliessen(befehle);
    // The text export (32873) and the reader of its file behind the frame's text import (32874).
    befehle.SetzeDokumentDialog(Res::ID_EXPORT_TEXTDATEI, [pBefehle = p.get(), &rahmen](QWidget* pParent) {
        const ExportDienste& d = pBefehle->Dienste();
        CDlgExportAlsTextdatei dlg(d.pListe, d.pKuvo, pParent ? pParent : rahmen.Rahmen());
        return dlg.DoModal() == QDialog::Accepted;
    });
    textImport.SetzeTextImport(
        [pKuvo = p->Dienste().pKuvo](QWidget* pParent) -> std::unique_ptr<ITextImport> {
            return std::make_unique<CTextImport>(pKuvo, pParent);
        });
    return p;
}
