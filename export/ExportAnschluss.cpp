#include "export/ExportAnschluss.h"

#include "export/HtmlExport.h"
#include "resources/ResourceIds.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/RahmenDienste.h"

#include <QtGui/QDesktopServices>

CExportBefehle::CExportBefehle(IRahmenDienste& rahmen, ExportDienste dienste)
    : m_rahmen(rahmen)
    , m_dienste(std::move(dienste))
{
    if (!m_dienste.oeffnen)
        m_dienste.oeffnen = [](const QUrl& url) { QDesktopServices::openUrl(url); };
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
}

std::unique_ptr<CExportBefehle> AttachExport(
    IRahmenDienste& rahmen, IBefehlsAnschluss& befehle, ExportDienste dienste)
{
    auto p = std::make_unique<CExportBefehle>(rahmen, std::move(dienste));
    p->Anschliessen(befehle);
    return p;
}
