/*
 * Edits the settings for converting pictures, keeps them in the program's INI file and hands them
 * over in m_Konvert and m_bOhneKonvertierung. DoModal loads the stored values first and then
 * applies the size mode through SetzeModus, the same method each click on a mode button runs, so
 * the state of the fields is decided in one place. On OK, accept takes the mode back from the
 * buttons, stores the settings and fills the two results. These are meaningful only after DoModal
 * has returned Accepted.
 */
#include "admin/DlgBildkonvertierung.h"

#include "admin/AdminIds.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/DialogKnoepfe.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The position in this table is the mode number used throughout the class, so it has to match the
// order of the button texts. The ids themselves need not be consecutive.
constexpr int kModusIds[4] = { Res::IDC_KONV_MODUS_PROZENT, Res::IDC_KONV_MODUS_BOX,
    Res::IDC_KONV_MODUS_ORIGINAL, Res::IDC_KONV_MODUS_OPTIONEN };
} // namespace

CDlgBildkonvertierung::CDlgBildkonvertierung(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_BILDKONVERTIERUNG));
    setWindowTitle(u"Bildkonvertierung"_s);

    auto* groesse = new QGroupBox(u"Bildgröße"_s, this);
    const QString texte[4]
        = { u"Prozent"_s, u"Breite, Höhe"_s, u"wie Originaldateien (ohne Berücksichtigung der Optionen)"_s,
              u"wie Originaldateien (jedoch mit Berücksichtigung der Optionen)"_s };
    for (int i = 0; i < 4; ++i) {
        m_pModus[i] = new QRadioButton(texte[i], groesse);
        m_pModus[i]->setObjectName(ctlName(kModusIds[i]));
        // clicked reports only user action, so the setChecked inside SetzeModus does not call back
        // into this lambda.
        connect(m_pModus[i], &QRadioButton::clicked, this, [this, i] { SetzeModus(i); });
    }
    auto edit = [groesse](int id) {
        auto* e = new QLineEdit(groesse);
        e->setObjectName(ctlName(id));
        // The width is measured for six digits plus 12 pixels. It does not limit the input, and no
        // validator is set.
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(u"000000"_s) + 12);
        return e;
    };
    m_pProzent = edit(Res::IDC_KONV_PROZENT);
    m_pBreite = edit(Res::IDC_KONV_BREITE);
    m_pHoehe = edit(Res::IDC_KONV_HOEHE);
    auto* raster = new QGridLayout(groesse);
    raster->addWidget(m_pModus[0], 0, 0);
    raster->addWidget(m_pProzent, 0, 1);
    raster->addWidget(new QLabel(u"%"_s, groesse), 0, 2);
    raster->addWidget(m_pModus[1], 1, 0);
    auto* box = new QHBoxLayout;
    box->addWidget(new QLabel(u"Breite"_s, groesse));
    box->addWidget(m_pBreite);
    box->addWidget(new QLabel(u"Höhe"_s, groesse));
    box->addWidget(m_pHoehe);
    box->addStretch(1);
    raster->addLayout(box, 1, 1, 1, 2);
    raster->addWidget(m_pModus[2], 2, 0, 1, 3);
    raster->addWidget(m_pModus[3], 3, 0, 1, 3);

    m_pOptionen = new QGroupBox(u"Optionen"_s, this);
    m_pOptionen->setObjectName(ctlName(Res::IDC_KONV_GRUPPE));
    m_pMethodeLabel = new QLabel(u"Änderungsmethode"_s, m_pOptionen);
    m_pMethodeLabel->setObjectName(ctlName(Res::IDC_KONV_METHODE_LABEL));
    m_pMethode = new QComboBox(m_pOptionen);
    m_pMethode->setObjectName(ctlName(Res::IDC_KONV_METHODE));
    // Each entry carries its interpolation mode as item data, because the position in the list and
    // the mode value may differ. The INI file stores the position, m_Konvert gets the mode.
    for (const auto& [modus, text] : CUtilBitmap::InterpolationEntries())
        m_pMethode->addItem(text, modus);
    m_pQualitaet = new CMyQualityButton(m_pOptionen);
    m_pQualitaet->setObjectName(ctlName(Res::IDC_KONV_QUALITAET));
    m_pEigenschaften = new QCheckBox(u"Speichern mit allen Bildeigenschaften"_s, m_pOptionen);
    m_pEigenschaften->setObjectName(ctlName(Res::IDC_KONV_EIGENSCHAFTEN));
    auto* optionen = new QGridLayout(m_pOptionen);
    optionen->addWidget(m_pMethodeLabel, 0, 0);
    optionen->addWidget(m_pMethode, 0, 1);
    optionen->addWidget(m_pQualitaet, 1, 0, 1, 2);
    optionen->addWidget(m_pEigenschaften, 2, 0, 1, 2);

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(groesse);
    spalte->addWidget(m_pOptionen);
    spalte->addLayout(OkAbbrechen(this).zeile);
}

CDlgBildkonvertierung::~CDlgBildkonvertierung() = default;

void CDlgBildkonvertierung::OnInitDialog()
{
    using namespace SettingsKeys;
    // A stored position outside the list is pulled to its nearest end: with five entries, 9
    // becomes 4 and -3 becomes 0. std::clamp needs an upper bound not below the lower one, so the
    // list must have at least one entry.
    m_pMethode->setCurrentIndex(
        std::clamp(CIniFile::GetProgramInt(BILDKONV::InterpolMode), 0, m_pMethode->count() - 1));
    m_pProzent->setText(QString::number(CIniFile::GetProgramInt(BILDKONV::Prozent)));
    m_pBreite->setText(QString::number(CIniFile::GetProgramInt(BILDKONV::Breite)));
    m_pHoehe->setText(QString::number(CIniFile::GetProgramInt(BILDKONV::Hoehe)));
    m_pEigenschaften->setChecked(CIniFile::GetProgramInt(BILDKONV::Property) != 0);
    // The button is given its key here; accept writes no Quality value itself and only asks the
    // button for it.
    m_pQualitaet->InitProfileKey(BILDKONV::Quality);
    // The value indexes m_pModus next, so it has to lie within 0 to 3; a stored 7 becomes 3.
    const int nModus = std::clamp(CIniFile::GetProgramInt(BILDKONV::SizeMode), 0, 3);
    m_pModus[nModus]->setChecked(true);
    // setChecked does not emit clicked, so the fields have to be adjusted explicitly.
    SetzeModus(nModus);
}

int CDlgBildkonvertierung::DoModal()
{
    OnInitDialog();
    return exec();
}

int CDlgBildkonvertierung::Modus() const
{
    for (int i = 0; i < 4; ++i)
        if (m_pModus[i]->isChecked())
            return i;
    // Before OnInitDialog no button is checked; the answer is then the mode that leaves the files
    // unchanged.
    return 2;
}

void CDlgBildkonvertierung::SetzeModus(int nModus)
{
    // After a click the button is already checked; this serves calls from code. nModus is used as
    // an index without a test and must be 0 to 3.
    m_pModus[nModus]->setChecked(true);
    // Disabled fields keep their text, so switching modes back and forth loses no input.
    m_pProzent->setEnabled(nModus == 0);
    m_pBreite->setEnabled(nModus == 1);
    m_pHoehe->setEnabled(nModus == 1);
    // Mode 2 takes the files as they are: no option applies.
    const bool bOptionen = nModus != 2;
    // Each control gets its own flag besides the group's, so isHidden answers correctly for each
    // one.
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_pOptionen, m_pMethodeLabel, m_pMethode, m_pQualitaet, m_pEigenschaften })
        w->setVisible(bOptionen);
}

void CDlgBildkonvertierung::accept()
{
    using namespace SettingsKeys;
    const int nModus = Modus();
    // toInt gives 0 for empty or non-numeric text; spaces around a number are trimmed, so " 50 "
    // gives 50.
    const int nProzent = m_pProzent->text().trimmed().toInt();
    const int nBreite = m_pBreite->text().trimmed().toInt();
    const int nHoehe = m_pHoehe->text().trimmed().toInt();
    // The values are stored whatever the mode: a percentage of 50 is still there next time, even
    // if OK was pressed in mode 1.
    CIniFile::WriteProgramInt(BILDKONV::InterpolMode, m_pMethode->currentIndex());
    CIniFile::WriteProgramInt(BILDKONV::SizeMode, nModus);
    CIniFile::WriteProgramInt(BILDKONV::Prozent, nProzent);
    CIniFile::WriteProgramInt(BILDKONV::Breite, nBreite);
    CIniFile::WriteProgramInt(BILDKONV::Hoehe, nHoehe);
    CIniFile::WriteProgramInt(BILDKONV::Property, m_pEigenschaften->isChecked() ? 1 : 0);

    // Starting from a fresh structure keeps values of an earlier OK out of the fields not set
    // below.
    m_Konvert = KONVERTDATEN {};
    m_Konvert.InterpolMode = m_pMethode->currentData().toInt();
    m_Konvert.Quality = m_pQualitaet->GetQualitaet();
    m_Konvert.Property = m_pEigenschaften->isChecked() ? 1 : 0;
    // -1 marks a size that does not apply. Mode 0 with 50 gives 50, -1, -1; mode 1 with 800 and
    // 600 gives -1, 800, 600. Modes 2 and 3 both give three times -1, so only m_bOhneKonvertierung
    // tells them apart.
    m_Konvert.Prozent = nModus == 0 ? nProzent : -1;
    m_Konvert.Breite = nModus == 1 ? nBreite : -1;
    m_Konvert.Hoehe = nModus == 1 ? nHoehe : -1;
    m_bOhneKonvertierung = nModus == 2;
    QDialog::accept();
}
