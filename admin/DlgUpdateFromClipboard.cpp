/*
 * Lets the user choose which values of one clipboard record replace those of a target picture. The
 * table kZeilen drives it: OnInitDialog turns each entry into a check row that carries its mask
 * bit as item data, and Maske gathers the bits from the checked rows, so the display order is
 * independent of the bit values. DoModal fills the list before showing it; a caller that runs the
 * dialog another way has to call OnInitDialog first. The accept override stores the mask, copies
 * the chosen values and passes the picture to m_kuvo.
 */
#include "admin/DlgUpdateFromClipboard.h"

#include "admin/AdminIds.h"
#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/exchange/ExportBild.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

// The labels are the text pane's field labels (string numbers 700-729).
const CDlgUpdateFromClipboard::Zeile CDlgUpdateFromClipboard::kZeilen[20] = {
    { 700, CUtilExport::MASK_BESCHREIBUNG },
    { 701, CUtilExport::MASK_HERKUNFT },
    { 702, CUtilExport::MASK_SUCH1 },
    { 703, CUtilExport::MASK_SUCH2 },
    { 704, CUtilExport::MASK_BEMERKUNG },
    { 708, CUtilExport::MASK_DATUM },
    { 726, CUtilExport::MASK_MARKIERT },
    { 725, CUtilExport::MASK_SORT },
    { 709, CUtilExport::MASK_SIGNATUR },
    { 710, CUtilExport::MASK_BESTELLNUMMER },
    { 727, CUtilExport::MASK_MEDIUM },
    { 712, CUtilExport::MASK_BILDTYP },
    { 713, CUtilExport::MASK_AUFNAHME },
    { 714, CUtilExport::MASK_BEWERTUNG },
    { 728, CUtilExport::MASK_BENUTZERNAME },
    { 711, CUtilExport::MASK_ERFBEMERKUNG },
    { 729, CUtilExport::MASK_ERFDATUM },
    { 715, CUtilExport::MASK_FOTOGRAF },
    { 716, CUtilExport::MASK_RECHTE },
    { 717, CUtilExport::MASK_THESAURUS },
};

// Keeps its own copy of the record but only a reference to `kuvo`, which has to outlive the
// dialog. The list is still empty when the constructor returns.
CDlgUpdateFromClipboard::CDlgUpdateFromClipboard(const BILDDATEN_EINTRAG& eintrag, int nAnzahl, CKuvo& kuvo,
    std::function<CBild*()> zielBild, std::function<void()> geaendert, QWidget* parent)
    : QDialog(parent)
    , m_Eintrag(eintrag)
    , m_nAnzahl(nAnzahl)
    , m_kuvo(kuvo)
    , m_zielBild(std::move(zielBild))
    , m_geaendert(std::move(geaendert))
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_UPDATE_FROM_CLIPBOARD));
    setWindowTitle(u"Überschreiben von der Zwischenablage"_s);
    auto* titel = new CMyStaticTitel(u"Texte aus der Zwischenablage in das markierte Bild übertragen. Die zu "
                                     u"übertragenden Werte können unten "
                                     u"festgelegt werden.\nBestehende Texte werden überschrieben. "_s,
        this);
    titel->setObjectName(u"ctl_%1"_s.arg(Res::IDC_UFC_TITEL));
    m_pListe = new CMyCheckListBox(this);
    m_pListe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_UFC_LISTE));
    auto knopf = [this](const QString& text, int id) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(u"ctl_%1"_s.arg(id));
        return b;
    };
    auto* alle = knopf(u"Alles markieren"_s, Res::IDC_UFC_ALLE);
    auto* keine = knopf(u"Nichts markieren"_s, Res::IDC_UFC_KEINE);
    auto* standard = knopf(u"Standardeinstellung"_s, Res::IDC_UFC_STANDARD);
    auto* ok = knopf(u"OK"_s, CRueckmeldung::IDOK);
    ok->setDefault(true);
    auto* abbrechen = knopf(u"Abbrechen"_s, CRueckmeldung::IDCANCEL);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(ok);
    rechts->addWidget(abbrechen);
    rechts->addSpacing(12);
    rechts->addWidget(alle);
    rechts->addWidget(keine);
    rechts->addWidget(standard);
    rechts->addStretch(1);
    auto* mitte = new QHBoxLayout;
    mitte->addWidget(m_pListe, 1);
    mitte->addLayout(rechts);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(titel);
    spalte->addLayout(mitte);
    // OK runs the override below, so the dialog closes only if that gets as far as
    // QDialog::accept.
    connect(ok, &QPushButton::clicked, this, &CDlgUpdateFromClipboard::accept);
    connect(abbrechen, &QPushButton::clicked, this, &CDlgUpdateFromClipboard::reject);
    connect(alle, &QPushButton::clicked, this, &CDlgUpdateFromClipboard::AllesMarkieren);
    connect(keine, &QPushButton::clicked, this, &CDlgUpdateFromClipboard::NichtsMarkieren);
    connect(standard, &QPushButton::clicked, this, &CDlgUpdateFromClipboard::Standardeinstellung);
}

CDlgUpdateFromClipboard::~CDlgUpdateFromClipboard() = default;

void CDlgUpdateFromClipboard::OnInitDialog()
{
    // The settings hold a signed int. The cast here and its counterpart in accept carry all 32
    // bits across unchanged, the top one included.
    const quint32 nMaske = quint32(CIniFile::GetProgramInt(SettingsKeys::UpdateFromClipboard::Flags));
    // Makes a repeated call refill the list instead of doubling its rows.
    m_pListe->clear();
    for (const Zeile& zeile : kZeilen) {
        QString text = StringTable::load(zeile.nString);
        // Cuts a single trailing colon, so "Name:" is listed as "Name"; a label without one stays
        // as it is.
        if (text.endsWith(u':'))
            text.chop(1);
        // A row starts checked when its bit is in the stored mask: a mask of 5 checks the rows
        // with the bits 1 and 4, if the table has them. Stored bits without a row are not shown
        // and are lost at the next accept, because Maske builds its result from the rows alone.
        m_pListe->AddItem(text, (nMaske & zeile.nBit) != 0, zeile.nBit);
    }
}

int CDlgUpdateFromClipboard::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDlgUpdateFromClipboard::AllesMarkieren()
{
    m_pListe->SetCheckAlle(true);
}

void CDlgUpdateFromClipboard::NichtsMarkieren()
{
    m_pListe->SetCheckAlle(false);
}

// Checks every row except the date. Only the check marks change; nothing is stored until accept
// runs.
void CDlgUpdateFromClipboard::Standardeinstellung()
{
    for (int i = 0; i < m_pListe->count(); ++i)
        m_pListe->SetCheck(i, m_pListe->GetItemData(i) != CUtilExport::MASK_DATUM);
}

// Gives 0 when no row is checked, and also before OnInitDialog has filled the list.
quint32 CDlgUpdateFromClipboard::Maske() const
{
    quint32 nMaske = 0;
    for (int i = 0; i < m_pListe->count(); ++i)
        if (m_pListe->GetCheck(i))
            nMaske |= quint32(m_pListe->GetItemData(i));
    return nMaske;
}

void CDlgUpdateFromClipboard::accept()
{
    const quint32 nMaske = Maske();
    // Stored ahead of the test for an empty mask, so a refused choice is remembered as well, even
    // if the user then cancels.
    CIniFile::WriteProgramInt(SettingsKeys::UpdateFromClipboard::Flags, int(nMaske));
    if (nMaske == 0) {
        Rueckmeldung().ShowFehler(StringTable::load(Res::IDS_KEIN_EINTRAG_AUSGEWAEHLT));
        return;
    }
    // The target is looked up only now, not when the dialog was built, so the pointer is fresh at
    // the moment of writing. Without a function or a picture nothing is written, yet the dialog
    // still closes with Accepted.
    if (CBild* pBild = m_zielBild ? m_zielBild() : nullptr) {
        // The order matters: the masked values go into the picture in memory, UpdateBild receives
        // the changed picture, and the callback comes last so that its receiver finds the new
        // values.
        CUtilExport::BildDatenEintragToBildMasked(m_Eintrag, nMaske, *pBild);
        m_kuvo.UpdateBild(*pBild);
        if (m_geaendert)
            m_geaendert();
    }
    QDialog::accept();
}
