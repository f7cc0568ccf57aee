#include "presentation/PresentationAnschluss.h"

#include "presentation/DlgTestUeberblendung.h"
#include "presentation/Ueberblendung.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/EinstellungenAnschluss.h"
#include "ui/anschluss/RahmenDienste.h"

std::unique_ptr<CPresentationBefehle> AttachPresentation(
    IRahmenDienste& rahmen, IBefehlsAnschluss& befehle, IEinstellungenAnschluss& einstellungen)
{
    // No command of this library is built yet: its rows stay visible and disabled.
    Q_UNUSED(rahmen);
    Q_UNUSED(befehle);
    einstellungen.SetzeUeberblendungen(&CUeberblendung::GetEintrag, &CUeberblendung::GetUeberblendungsListe);
    einstellungen.SetzeUeberblendungTest([](QWidget* pParent, int nFrames) {
        CDlgTestUeberblendung dlg(pParent);
        dlg.SetFrames(nFrames);
        dlg.exec();
    });
    return std::make_unique<CPresentationBefehle>();
}
