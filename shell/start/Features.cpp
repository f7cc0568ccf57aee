#include "shell/start/Features.h"

#include "admin/AdminAnschluss.h"
#include "presentation/PresentationAnschluss.h"
#include "search/SucheAnschluss.h"

#include "core/db/Kuvo.h"
#include "shell/befehle/ZwischenablageRegeln.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MainFrame.h"

namespace {

class CAlleFeatures final : public CFeatures
{
public:
    std::unique_ptr<CAdminBefehle> admin;
    std::unique_ptr<CPresentationBefehle> presentation;
    std::unique_ptr<CSucheBefehle> suche;
};

} // namespace

std::unique_ptr<CFeatures> AttachFeatures(CMainFrame& rahmen, CKorvinaxDoc& doc)
{
    auto features = std::make_unique<CAlleFeatures>();

    // Administration and acquisition: importing and showing picture files, the clipboard,
    // drops, the database dialogs and the management.
    AdminAnschluss admin;
    admin.pKuvo = doc.GetKuvo();
    admin.pListe = &doc.GetBilder();
    admin.verwaltung.datenbankComboFuellen = [&rahmen] { rahmen.FillDatenbankCombo(); };
    admin.verwaltung.umbenannt = [&rahmen, &doc](const QString& strKey, const QString& strName) {
        CKuvo* pKuvo = doc.GetKuvo();
        if (pKuvo->IsOpen() && pKuvo->GetKey() == strKey)
            pKuvo->SetName(strName);
        rahmen.SetFensterTitel();
    };
    features->admin = AttachAdmin(rahmen, rahmen.BefehlsAnschluss(), rahmen.DatenbankAnschluss(),
        rahmen.EinstellungenAnschluss(), std::move(admin));
    rahmen.SetErfassung(&features->admin->Erfassung());
    rahmen.SetDatenbankWahl(&features->admin->DatenbankWahl());
    // The clipboard commands are enabled by what the clipboard holds, which the library judges.
    CErfassung* pErfassung = &features->admin->Erfassung();
    CZwischenablageRegeln::Installieren(rahmen.Befehle(), *doc.GetKuvo(),
        { .hatBlock = [pErfassung] { return pErfassung->HatBlock(); },
            .hatEtwas = [pErfassung] { return pErfassung->HatEtwas(); },
            .kannEinfuegen = [pErfassung] { return pErfassung->KannEinfuegen(); } });

    // Presentation and media.
    features->presentation
        = AttachPresentation(rahmen, rahmen.BefehlsAnschluss(), rahmen.EinstellungenAnschluss());

    // Texts, keywords and search: the search dialogs the frame's search commands run.
    SucheAnschluss suche;
    suche.pKuvo = doc.GetKuvo();
    suche.pListe = &doc.GetBilder();
    suche.pDatenbankWahl = rahmen.DatenbankWahl();
    features->suche = AttachSearch(rahmen, rahmen.BefehlsAnschluss(), rahmen.SuchAnschluss(), suche);

    return features;
}
