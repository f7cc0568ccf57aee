/*
 * Lets the user pick up to EBENEN sort keys with directions and keeps them as two parallel lists
 * in the INI. InitDialog turns the stored text into selections, EbenenRegel then makes sure that
 * no used level follows a blank one, and accept collects the levels up to the first blank. The
 * entries of the combos are found by key code, not by position. m_bFuellen is shared by
 * InitDialog, EbenenRegel and the combo handler, so that selections made by code don't start the
 * level rule again.
 */
#include "search/DlgSortieren.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "ui/dialogs/ControlName.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

// Built on the first call and shared by reference afterwards. The order here does not decide the
// order on screen, since the constructor sorts a copy by label. Code 0 has to stay in the table:
// Waehle falls back on it and accept takes it as the end of the used levels. With fewer than 24
// rows the array would be filled up with zero entries, which would show as additional entries of
// code 0.
const std::array<CDlgSortieren::Schluessel, 24>& CDlgSortieren::Schluessel24()
{
    static const std::array<Schluessel, 24> schluessel { {
        { 0, Res::IDS_SORT_KEINER },
        { CBildArray::SORT_BESCHREIBUNG, Res::IDS_SORT_BESCHREIBUNG },
        { CBildArray::SORT_HERKUNFT, Res::IDS_SORT_HERKUNFT },
        { CBildArray::SORT_SUCH1, Res::IDS_SORT_SUCH1 },
        { CBildArray::SORT_SUCH2, Res::IDS_SORT_SUCH2 },
        { CBildArray::SORT_BEMERKUNG, Res::IDS_SORT_BEMERKUNG },
        { CBildArray::SORT_PFAD, Res::IDS_SORT_DATEINAME },
        { CBildArray::SORT_DATUM, Res::IDS_SORT_BILDDATUM },
        { CBildArray::SORT_TAG, Res::IDS_SORT_NUR_TAG },
        { CBildArray::SORT_MONAT, Res::IDS_SORT_NUR_MONAT },
        { CBildArray::SORT_PIXEL, Res::IDS_SORT_BILDGROESSE },
        { CBildArray::SORT_FRAMES, Res::IDS_SORT_BILDANZAHL },
        { CBildArray::SORT_SORTNR, Res::IDS_SORT_SORTNR },
        { CBildArray::SORT_SIGNATUR, Res::IDS_SORT_SIGNATUR },
        { CBildArray::SORT_BESTELLNUMMER, Res::IDS_SORT_BESTELLNUMMER },
        { CBildArray::SORT_BENUTZERNAME, Res::IDS_SORT_BENUTZERNAME },
        { CBildArray::SORT_ERFBEMERKUNG, Res::IDS_SORT_ERFBEMERKUNG },
        { CBildArray::SORT_ERFDATUM, Res::IDS_SORT_ERFDATUM },
        { CBildArray::SORT_DATUM_ZUSATZ, Res::IDS_SORT_QUELLDATUM },
        { CBildArray::SORT_BILDTYP, Res::IDS_SORT_BILDTYP },
        { CBildArray::SORT_AUFNAHME, Res::IDS_SORT_AUFNAHME },
        { CBildArray::SORT_BEWERTUNG, Res::IDS_SORT_BEWERTUNG },
        { CBildArray::SORT_FOTOGRAF, Res::IDS_SORT_FOTOGRAF },
        { CBildArray::SORT_RECHTE, Res::IDS_SORT_RECHTE },
    } };
    return schluessel;
}

CDlgSortieren::CDlgSortieren(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(IDD));
    setWindowTitle(u"Sortieren"_s);

    // A sorted drop-down list: the labels in alphabetical order, the blank one first.
    struct Eintrag
    {
        QString strLabel;
        int nCode;
    };
    std::vector<Eintrag> eintraege;
    for (const Schluessel& s : Schluessel24())
        eintraege.push_back({ StringTable::load(s.nLabel), s.nCode });
    // Each code moves along with its label. Labels that differ only in case compare as equal and
    // keep their order from the table.
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const Eintrag& a, const Eintrag& b) {
        return QString::compare(a.strLabel, b.strLabel, Qt::CaseInsensitive) < 0;
    });

    auto* pGruppe = new QGroupBox(u"Sortierkriterien"_s, this);
    auto* raster = new QGridLayout(pGruppe);
    raster->setHorizontalSpacing(8);
    for (int i = 0; i < EBENEN; ++i) {
        auto* pLabel = new QLabel(u"%1."_s.arg(i + 1), pGruppe);
        auto* pCombo = new QComboBox(pGruppe);
        pCombo->setObjectName(ctlName(kCombos[size_t(i)]));
        // Every level offers the same entries, with the code as item data for Code and Waehle to
        // read.
        for (const Eintrag& e : eintraege)
            pCombo->addItem(e.strLabel, e.nCode);
        pCombo->setMinimumContentsLength(24);
        auto* pCheck = new QCheckBox(u"Aufsteigend"_s, pGruppe);
        pCheck->setObjectName(ctlName(kChecks[size_t(i)]));
        raster->addWidget(pLabel, i, 0);
        raster->addWidget(pCombo, i, 1);
        raster->addWidget(pCheck, i, 2);
        m_combos[size_t(i)] = pCombo;
        m_checks[size_t(i)] = pCheck;
        // Connected after the entries are added, because the first addItem selects index 0 and
        // emits this signal while the combos of later levels are still null.
        connect(pCombo, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_bFuellen)
                EbenenRegel();
        });
    }
    raster->setColumnStretch(1, 1);

    auto* pOk = new QPushButton(u"OK"_s, this);
    pOk->setObjectName(ctlName(1));
    pOk->setDefault(true);
    auto* pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    pAbbrechen->setObjectName(ctlName(2));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(pOk);
    knoepfe->addWidget(pAbbrechen);
    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(8, 8, 8, 8);
    alles->addWidget(pGruppe);
    alles->addLayout(knoepfe);
    connect(pOk, &QPushButton::clicked, this, &CDlgSortieren::accept);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgSortieren::reject);
}

CDlgSortieren::~CDlgSortieren() = default;

// Keeps "nothing selected" (-1) apart from the blank key (0): EbenenRegel stops at the former and
// blanks the following levels at the latter, while accept ends at both.
int CDlgSortieren::Code(int nEbene) const
{
    const QComboBox* p = Combo(nEbene);
    return p->currentIndex() < 0 ? -1 : p->currentData().toInt();
}

void CDlgSortieren::Waehle(int nEbene, int nCode)
{
    QComboBox* p = Combo(nEbene);
    int nIndex = p->findData(nCode);
    if (nIndex < 0)
        nIndex = p->findData(0);
    p->setCurrentIndex(nIndex);
}

void CDlgSortieren::InitDialog()
{
    const QStringList codes = CIniFile::GetProgramString(SettingsKeys::Sort::SortNr1).split(u';');
    const QStringList richtungen = CIniFile::GetProgramString(SettingsKeys::Sort::SortRichtung1).split(u';');
    // Holds the handler back while the levels are set one by one; a single EbenenRegel after the
    // loop does the work for all of them.
    m_bFuellen = true;
    for (int i = 0; i < EBENEN; ++i) {
        bool bZahl = false;
        const int nCode = i < codes.size() ? codes[i].trimmed().toInt(&bZahl) : 0;
        // Text that is no number selects the blank. From "5;x;7" level 1 becomes blank, and
        // EbenenRegel then blanks level 2 as well, whatever the 7 selected.
        Waehle(i, bZahl ? nCode : 0);
        // A missing direction ascends.
        Check(i)->setChecked(i < richtungen.size() ? richtungen[i].trimmed().toInt() != 0 : true);
    }
    m_bFuellen = false;
    EbenenRegel();
}

int CDlgSortieren::DoModal()
{
    InitDialog();
    return exec();
}

// Goes from front to back, so one blank carries through: blanking level i + 1 makes the next pass
// read code 0 there and blank level i + 2. Choosing a key in level 0 enables level 1 only, as
// level 1 is still blank. The first level is never disabled.
void CDlgSortieren::EbenenRegel()
{
    // Waehle changes the selection and so emits currentIndexChanged; without the flag the handler
    // would call this method from within itself.
    m_bFuellen = true;
    for (int i = 0; i + 1 < EBENEN; ++i) {
        const int nCode = Code(i);
        if (nCode < 0)
            break;
        Combo(i + 1)->setEnabled(nCode > 0);
        Check(i + 1)->setEnabled(nCode > 0);
        if (nCode == 0)
            Waehle(i + 1, 0);
    }
    m_bFuellen = false;
}

void CDlgSortieren::accept()
{
    QStringList codes;
    QStringList richtungen;
    // Cleared first, so a second OK on the same dialog leaves no codes from the first behind the
    // used levels.
    m_nAnzahl = 0;
    m_nCodes.fill(0);
    m_nRichtung.fill(0);
    for (int i = 0; i < EBENEN; ++i) {
        const int nCode = Code(i);
        if (nCode <= 0)
            break;
        m_nCodes[size_t(i)] = nCode;
        m_nRichtung[size_t(i)] = Check(i)->isChecked() ? 1 : 0;
        // Both lists grow together, so equal positions belong to the same level: key 5 ascending,
        // then key 7 descending gives "5;7" and "1;0".
        codes.append(QString::number(nCode));
        richtungen.append(QString::number(m_nRichtung[size_t(i)]));
        ++m_nAnzahl;
    }
    // A read-only INI keeps what it holds; the list is sorted all the same.
    CIniFile::WriteProgramString(SettingsKeys::Sort::SortNr1, codes.isEmpty() ? u"0"_s : codes.join(u';'));
    CIniFile::WriteProgramString(SettingsKeys::Sort::SortRichtung1, richtungen.join(u';'));
    QDialog::accept();
}
