#include "admin/AdminAnschluss.h"

#include "admin/BildImport.h"
#include "admin/ImportAnschluss.h"
#include "core/exchange/BildDatenEintrag.h"
#include "ui/BefehlsAnschluss.h"
#include "ui/DatenbankAnschluss.h"

#include <memory>

CAdminBefehle::CAdminBefehle(CKuvo& kuvo, CBildArray& liste, AdminDienste dienste)
    : m_kuvo(kuvo)
    , m_liste(liste)
    , m_umgebung(dienste.import.umgebung)
    , m_befehl(kuvo, liste, std::move(dienste.import))
    , m_erfassung(kuvo, liste, std::move(dienste.erfassung))
{
}

CAdminBefehle::~CAdminBefehle() = default;

void CAdminBefehle::Anschliessen(IBefehlsAnschluss& befehle, IDatenbankAnschluss& datenbank)
{
    ImportAnschliessen(befehle, m_befehl, m_erfassung);
    datenbank.SetzeImportBilder(
        [this](const QStringList& dateien, const IMPORTOPTION* pOption, const CBildDatenArray* pDaten) {
            CBildImport(m_kuvo, m_liste, m_umgebung).ImportBilder(dateien, pOption, pDaten);
        });
    // The window has read the clipboard's first record; the overwrite asks before it writes.
    datenbank.SetzeUeberschreiben([this](const QString& strPfad, const BILDDATEN_EINTRAG& eintrag) {
        CBildDatenArray eintraege;
        eintraege.Add(std::make_unique<BILDDATEN_EINTRAG>(eintrag));
        m_erfassung.ImportBilderBlock(QStringList { strPfad }, eintraege, CErfassung::UEBERSCHREIBEN);
    });
}
