#include "imaging/ImagingAnschluss.h"

#include "core/record/Bild.h"
#include "imaging/DlgBBFarben.h"
#include "resources/ResourceIds.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/RahmenDienste.h"

CImagingBefehle::CImagingBefehle(CBildArray& liste, ImagingDienste dienste)
    : m_liste(liste)
    , m_dienste(std::move(dienste))
{
}

CImagingBefehle::~CImagingBefehle() = default;

void CImagingBefehle::Anschliessen(IBefehlsAnschluss& befehle)
{
    // 32811 "Farben / Kontrast ...": the colour dialog on the current picture.
    befehle.SetzeBildDialog(Res::ID_BB_FARBEN, [this](CBild& bild, QWidget* pParent) {
        CDlgBBFarben dlg(&m_liste, m_dienste, pParent);
        dlg.SetBild(&bild);
        dlg.exec();
    });
}

std::unique_ptr<CImagingBefehle> AttachImaging(
    IRahmenDienste& rahmen, IBefehlsAnschluss& befehle, CBildArray& liste, ImagingDienste dienste)
{
    if (!dienste.panesAktualisieren)
        dienste.panesAktualisieren = [&rahmen] { rahmen.PanesAktualisieren(); };
    auto pImaging = std::make_unique<CImagingBefehle>(liste, std::move(dienste));
    pImaging->Anschliessen(befehle);
    return pImaging;
}
