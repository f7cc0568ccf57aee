/*
 * Lets the user limit a search to a span of days and a span of months, each switched on by its
 * check box. DoModal first puts the members and controls back to the defaults, then runs the
 * dialog. While it is open, datenHolen carries the controls into the members whenever a box is
 * clicked or an edit loses the focus, and it takes over nothing unless all four numbers are in
 * range. accept calls it once more, compares first and last value of each window that is on, and
 * closes only then. The edits, their table rows and the local arrays share one index order.
 */
#include "search/DlgSearchOption.h"

#include "core/diag/Rueckmeldung.h"
#include "resources/StringIds.h"
#include "search/SucheIds.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/DialogKnoepfe.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct OptionFeld
{
    int nEdit;
    int nSpin;
    int nMin;
    int nMax;
};

// The row number is also the index into m_pEdit and the arrays in OnInitDialog, freigeben and
// datenHolen: rows 0 and 1 belong to the day box, rows 2 and 3 to the month box. A changed order
// must be changed in all of them.
constexpr OptionFeld kOptionFelder[4] = {
    { Res::IDC_SUCHOPT_TAG_VON, Res::IDC_SUCHOPT_TAG_VON_SPIN, 1, 31 },
    { Res::IDC_SUCHOPT_TAG_BIS, Res::IDC_SUCHOPT_TAG_BIS_SPIN, 1, 31 },
    { Res::IDC_SUCHOPT_MONAT_VON, Res::IDC_SUCHOPT_MONAT_VON_SPIN, 1, 12 },
    { Res::IDC_SUCHOPT_MONAT_BIS, Res::IDC_SUCHOPT_MONAT_BIS_SPIN, 1, 12 },
};

/// The up/down buttons beside an edit: they step the edit's number within its range.
QWidget* NeueSpinKnoepfe(QLineEdit* pEdit, const OptionFeld& feld, QWidget* pParent)
{
    auto* pSpin = new QWidget(pParent);
    pSpin->setObjectName(ctlName(feld.nSpin));
    auto* layout = new QVBoxLayout(pSpin);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Each button gets half the edit's height, so the stacked pair is as tall as the edit.
    const int nHoehe = pEdit->sizeHint().height() / 2;
    for (const int nSchritt : { 1, -1 }) {
        auto* pKnopf = new QToolButton(pSpin);
        pKnopf->setArrowType(nSchritt > 0 ? Qt::UpArrow : Qt::DownArrow);
        pKnopf->setFixedSize(nHoehe + 4, nHoehe);
        pKnopf->setAutoRepeat(true);
        // With pEdit as the context object, Qt drops the connection when the edit is destroyed, so
        // the captured pointer is not used after that.
        QObject::connect(pKnopf, &QToolButton::clicked, pEdit, [pEdit, feld, nSchritt] {
            bool bZahl = false;
            const int n = pEdit->text().trimmed().toInt(&bZahl);
            // The step is clamped, not wrapped: a day of 31 stays 31 on "up", and a typed 45
            // becomes 31 on either button. Text that is no number, an empty edit included, starts
            // again at the minimum.
            const int nNeu = bZahl ? qBound(feld.nMin, n + nSchritt, feld.nMax) : feld.nMin;
            pEdit->setText(QString::number(nNeu));
        });
        layout->addWidget(pKnopf);
    }
    return pSpin;
}

} // namespace

CDlgSearchOption::CDlgSearchOption(QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_SEARCH_OPTION));
    setWindowTitle(u"Suchoptionen"_s);

    auto* pTitel = new CMyStaticTitel(
        u"Die Felder 'Bilddatum von' und 'Bilddatum bis' des Dialoges 'Bilder suchen' werden ignoriert."_s,
        this);
    pTitel->setObjectName(ctlName(Res::IDC_SUCHOPT_TITEL));

    auto* pGruppe = new QGroupBox(u"Suchen nach Bildatum (Tag oder Monat)"_s, this);
    m_pTag = new QCheckBox(u"Tag"_s, pGruppe);
    m_pTag->setObjectName(ctlName(Res::IDC_SUCHOPT_TAG));
    m_pMonat = new QCheckBox(u"Monat"_s, pGruppe);
    m_pMonat->setObjectName(ctlName(Res::IDC_SUCHOPT_MONAT));
    auto* raster = new QGridLayout(pGruppe);
    raster->addWidget(m_pTag, 0, 0);
    raster->addWidget(m_pMonat, 1, 0);
    for (int i = 0; i < 4; ++i) {
        m_pEdit[i] = new QLineEdit(pGruppe);
        m_pEdit[i]->setObjectName(ctlName(kOptionFelder[i].nEdit));
        m_pEdit[i]->setMaxLength(2);
        m_pEdit[i]->setFixedWidth(m_pEdit[i]->fontMetrics().horizontalAdvance(u"000"_s) + 12);
        m_pEdit[i]->installEventFilter(this);
        auto* paar = new QHBoxLayout;
        paar->setSpacing(0);
        paar->addWidget(m_pEdit[i]);
        paar->addWidget(NeueSpinKnoepfe(m_pEdit[i], kOptionFelder[i], pGruppe));
        const int nZeile = i / 2;
        // Each pair takes a label column and an edit column: i = 3 gives row 1, label in column 3,
        // edit in column 4. Column 0 holds the check boxes, and the empty column 5 takes up the
        // spare width.
        const int nSpalte = 1 + (i % 2) * 2;
        raster->addWidget(new QLabel(i % 2 ? u"bis"_s : u"von"_s, pGruppe), nZeile, nSpalte);
        raster->addLayout(paar, nZeile, nSpalte + 1);
    }
    raster->setColumnStretch(5, 1);

    const DialogKnoepfe knoepfe = OkAbbrechen(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pTitel);
    layout->addWidget(pGruppe);
    layout->addLayout(knoepfe.zeile);

    // clicked, unlike toggled, is not emitted by setChecked, so OnInitDialog can set the boxes
    // without starting a check of edits it has yet to fill.
    connect(m_pTag, &QCheckBox::clicked, this, [this] {
        datenHolen();
        freigeben();
    });
    connect(m_pMonat, &QCheckBox::clicked, this, [this] {
        datenHolen();
        freigeben();
    });
}

CDlgSearchOption::~CDlgSearchOption() = default;

void CDlgSearchOption::OnInitDialog()
{
    m_tagFenster = false;
    m_tagVon = 1;
    m_tagBis = 31;
    m_monatFenster = false;
    m_monatVon = 1;
    m_monatBis = 12;
    m_pTag->setChecked(m_tagFenster);
    m_pMonat->setChecked(m_monatFenster);
    const int werte[4] = { m_tagVon, m_tagBis, m_monatVon, m_monatBis };
    for (int i = 0; i < 4; ++i)
        m_pEdit[i]->setText(QString::number(werte[i]));
    freigeben();
}

int CDlgSearchOption::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDlgSearchOption::freigeben()
{
    const bool an[4]
        = { m_pTag->isChecked(), m_pTag->isChecked(), m_pMonat->isChecked(), m_pMonat->isChecked() };
    for (int i = 0; i < 4; ++i) {
        m_pEdit[i]->setEnabled(an[i]);
        // No pointer to the button pair is kept, so it is found by its object name. Disabling this
        // container disables both buttons in it.
        if (QWidget* pSpin = findChild<QWidget*>(ctlName(kOptionFelder[i].nSpin)))
            pSpin->setEnabled(an[i]);
    }
}

bool CDlgSearchOption::datenHolen()
{
    // The numbers are gathered here first, so a failure at any edit leaves all members as they
    // were. All four edits are checked, even those of a window that is off.
    int werte[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool bZahl = false;
        werte[i] = m_pEdit[i]->text().trimmed().toInt(&bZahl);
        if (bZahl && werte[i] >= kOptionFelder[i].nMin && werte[i] <= kOptionFelder[i].nMax)
            continue;
        // The box takes the focus while it is open: its own focus change must not report again.
        m_bMeldung = true;
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_GANZE_ZAHL_ZWISCHEN,
            { kOptionFelder[i].nMin, kOptionFelder[i].nMax });
        m_pEdit[i]->setFocus();
        m_pEdit[i]->selectAll();
        m_bMeldung = false;
        return false;
    }
    m_tagFenster = m_pTag->isChecked();
    m_monatFenster = m_pMonat->isChecked();
    m_tagVon = werte[0];
    m_tagBis = werte[1];
    m_monatVon = werte[2];
    m_monatBis = werte[3];
    return true;
}

bool CDlgSearchOption::eventFilter(QObject* pObjekt, QEvent* pEvent)
{
    // Leaving one edit checks all four. The event still goes on to the base class, so the edit
    // handles its own loss of focus as usual.
    if (pEvent->type() == QEvent::FocusOut && !m_bMeldung) {
        for (QLineEdit* pEdit : m_pEdit)
            if (pObjekt == pEdit) {
                datenHolen();
                break;
            }
    }
    return QDialog::eventFilter(pObjekt, pEvent);
}

void CDlgSearchOption::accept()
{
    if (!datenHolen())
        return;
    // Only a window that is on is compared, and equal values pass: 10 to 10 is a single day, 20 to
    // 10 is refused. Returning before QDialog::accept is what keeps the dialog open.
    if (m_tagFenster && m_tagBis < m_tagVon) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_TAG_VON_GROESSER);
        return;
    }
    if (m_monatFenster && m_monatBis < m_monatVon) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_MONAT_VON_GROESSER);
        return;
    }
    QDialog::accept();
}
