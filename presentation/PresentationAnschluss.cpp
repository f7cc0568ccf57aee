#include "presentation/PresentationAnschluss.h"

#include "presentation/DlgTestUeberblendung.h"
#include "presentation/ParamDiaShow.h"
#include "presentation/ParamMusik.h"
#include "presentation/ParamVollbild.h"
#include "presentation/Ueberblendung.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/EinstellungenAnschluss.h"
#include "ui/anschluss/RahmenDienste.h"

CParamDiaShow::Ueberblendungen DiaShowUeberblendungen()
{
    CParamDiaShow::Ueberblendungen u;
    u.eintrag = &CUeberblendung::GetEintrag;
    u.liste = &CUeberblendung::GetUeberblendungsListe;
    u.test = [](QWidget* pParent, int nFrames) {
        CDlgTestUeberblendung dlg(pParent);
        dlg.SetFrames(nFrames);
        dlg.exec();
    };
    return u;
}

void AttachPresentationSeiten(IEinstellungenAnschluss& einstellungen)
{
    einstellungen.SetzeSeite(ParamSeiten::SEITE_DIASHOW, [](const ParamDienste& dienste, QWidget* pParent) {
        return new CParamDiaShow(dienste, DiaShowUeberblendungen(), pParent);
    });
    einstellungen.SetzeSeite(ParamSeiten::SEITE_MUSIK,
        [](const ParamDienste& dienste, QWidget* pParent) { return new CParamMusik(dienste, pParent); });
    einstellungen.SetzeSeite(ParamSeiten::SEITE_VOLLBILD,
        [](const ParamDienste& dienste, QWidget* pParent) { return new CParamVollbild(dienste, pParent); });
}

std::unique_ptr<CPresentationBefehle> AttachPresentation(
    IRahmenDienste& rahmen, IBefehlsAnschluss& befehle, IEinstellungenAnschluss& einstellungen)
{
    // No command of this library is built yet: its rows stay visible and disabled.
    Q_UNUSED(rahmen);
    Q_UNUSED(befehle);
    AttachPresentationSeiten(einstellungen);
    return std::make_unique<CPresentationBefehle>();
}
