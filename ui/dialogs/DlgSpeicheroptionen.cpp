/*
 * Lets the user pick a JPEG quality by slider, by number or by the standard box, and keeps the
 * three in agreement. m_nQualitaet is the current value and m_nMerkQualitaet the one to return to
 * when the box is cleared. Slider and edit write into each other, so m_bFuelle is set around such
 * writes to stop their signals from coming back. m_nQualitaet follows the controls while the
 * dialog is open, so the caller should use it only after QDialog::Accepted.
 */
#include "ui/dialogs/DlgSpeicheroptionen.h"

#include "core/diag/Rueckmeldung.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgSpeicheroptionen::CDlgSpeicheroptionen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_SPEICHEROPTIONEN));
    setWindowTitle(StringTable::load(Res::IDS_SPEICHEROPTIONEN));

    m_pLabel = new QLabel(StringTable::load(Res::IDS_JPEG_QUALITAET), this);
    m_pSlider = new QSlider(Qt::Horizontal, this);
    m_pSlider->setObjectName(u"ctl_%1"_s.arg(Res::IDC_SPEICHER_SLIDER));
    m_pSlider->setRange(0, 100);
    m_pSlider->setTickInterval(10);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setPageStep(10);
    m_pSlider->setMinimumWidth(200);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(u"ctl_%1"_s.arg(Res::IDC_SPEICHER_QUALITAET));
    m_pEdit->setFixedWidth(m_pEdit->fontMetrics().horizontalAdvance(u"-1000"_s) + 12);
    m_pStandard = new QCheckBox(StringTable::load(Res::IDS_STANDARDKOMPRIMIERUNG), this);
    m_pStandard->setObjectName(u"ctl_%1"_s.arg(Res::IDC_STANDARDKOMPRIMIERUNG));

    m_pOk = new QPushButton(u"OK"_s, this);
    m_pOk->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDOK));
    m_pOk->setDefault(true);
    m_pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    m_pAbbrechen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL));

    auto* zeile = new QHBoxLayout;
    zeile->addWidget(m_pSlider, 1);
    zeile->addWidget(m_pEdit);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pOk);
    knoepfe->addWidget(m_pAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLabel);
    layout->addLayout(zeile);
    layout->addWidget(m_pStandard);
    layout->addStretch(1);
    layout->addLayout(knoepfe);

    connect(m_pOk, &QPushButton::clicked, this, &CDlgSpeicheroptionen::accept);
    connect(m_pAbbrechen, &QPushButton::clicked, this, &CDlgSpeicheroptionen::reject);
    // clicked fires only for the user, not for setChecked; InitDialog therefore calls OnStandard
    // itself.
    connect(m_pStandard, &QCheckBox::clicked, this, &CDlgSpeicheroptionen::OnStandard);
    connect(m_pSlider, &QSlider::valueChanged, this, &CDlgSpeicheroptionen::OnSlider);
    connect(m_pEdit, &QLineEdit::textChanged, this, &CDlgSpeicheroptionen::OnEdit);
}

CDlgSpeicheroptionen::~CDlgSpeicheroptionen() = default;

// Accepts a whole decimal number from kMin to kMax, blanks around it allowed. On failure, as for
// an empty text or "101", `value` stays untouched.
bool CDlgSpeicheroptionen::Lies(const QString& text, int& value)
{
    bool ok = false;
    const int zahl = text.trimmed().toInt(&ok, 10);
    if (!ok || zahl < kMin || zahl > kMax)
        return false;
    value = zahl;
    return true;
}

// Takes the slider position separately, because the slider starts at 0 and cannot show the -1 that
// the edit shows for the standard quality.
void CDlgSpeicheroptionen::ZeigeQualitaet(int quality, int sliderPos)
{
    m_bFuelle = true;
    m_pEdit->setText(QString::number(quality));
    m_pSlider->setValue(sliderPos);
    m_bFuelle = false;
}

void CDlgSpeicheroptionen::InitDialog()
{
    if (m_nQualitaet < kMin || m_nQualitaet > kMax)
        m_nQualitaet = kMax; // a damaged stored value must not open an unusable dialog
    // The slider needs a real position even for the standard: -1 remembers 99, while 70 remembers
    // 70.
    m_nMerkQualitaet = m_nQualitaet == -1 ? kStandardErsatz : m_nQualitaet;
    m_bStandard = m_nQualitaet == -1;
    ZeigeQualitaet(m_nQualitaet, m_nMerkQualitaet);
    m_pStandard->setChecked(m_bStandard);
    OnStandard();
}

int CDlgSpeicheroptionen::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgSpeicheroptionen::OnStandard()
{
    m_bStandard = m_pStandard->isChecked();
    if (m_bStandard) {
        // Without this test a value that is already -1, as on opening with the standard quality,
        // would replace the remembered one. Example: 70, box ticked: 70 is remembered, the edit
        // shows -1 and the slider stays at 70; box cleared: both show 70 again.
        if (m_nQualitaet != -1)
            m_nMerkQualitaet = m_nQualitaet;
        m_nQualitaet = -1;
        ZeigeQualitaet(-1, m_nMerkQualitaet);
    } else {
        m_nQualitaet = m_nMerkQualitaet;
        ZeigeQualitaet(m_nQualitaet, m_nQualitaet);
    }
    m_pEdit->setEnabled(!m_bStandard);
    m_pSlider->setEnabled(!m_bStandard);
}

void CDlgSpeicheroptionen::OnSlider(int position)
{
    if (m_bFuelle || m_bStandard)
        return;
    m_nQualitaet = position;
    m_bFuelle = true;
    m_pEdit->setText(QString::number(position));
    m_bFuelle = false;
}

void CDlgSpeicheroptionen::OnEdit(const QString& text)
{
    if (m_bFuelle || m_bStandard)
        return;
    int wert = 0;
    // Half-typed or empty text is ignored here, so slider and m_nQualitaet keep the last readable
    // number; accept does the complaining.
    if (!Lies(text, wert))
        return;
    m_nQualitaet = wert;
    m_bFuelle = true;
    // A typed -1 moves the slider only to 0. m_bFuelle keeps OnSlider from then turning the -1
    // into 0 and rewriting the edit under the user's cursor.
    m_pSlider->setValue(wert);
    m_bFuelle = false;
}

void CDlgSpeicheroptionen::accept()
{
    int wert = 0;
    // Read again from the edit, since OnEdit passes over unreadable text silently. With the box
    // ticked the edit holds -1, which passes.
    if (!Lies(m_pEdit->text(), wert)) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_GANZE_ZAHL_ZWISCHEN, { kMin, kMax });
        m_pEdit->setFocus();
        m_pEdit->selectAll();
        return;
    }
    m_nQualitaet = m_bStandard ? -1 : wert;
    QDialog::accept();
}
