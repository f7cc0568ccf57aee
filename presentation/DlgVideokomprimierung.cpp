/*
 * Shows the compression choice as a list row and a slider value and hands it back as AviOptionen.
 * The constructor puts the given options into both controls, Aktualisieren follows their changes,
 * and Frage copies the result to the caller after OK only. The row number itself is the
 * compressor's value, so the list entries must keep the order of its constants.
 */
#include "presentation/DlgVideokomprimierung.h"

#include "core/diag/Rueckmeldung.h"
#include "presentation/PresentationIds.h"
#include "resources/StringTable.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

CDlgVideokomprimierung::CDlgVideokomprimierung(const AviOptionen& optionen, QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_VIDEOKOMPRIMIERUNG));
    setWindowTitle(StringTable::load(Res::IDS_VIDEOKOMPRIMIERUNG));

    m_pKomprimierer = new QListWidget(this);
    m_pKomprimierer->setObjectName(u"ctl_%1"_s.arg(Res::IDC_VK_KOMPRIMIERER));
    // In the order of AviOptionen::Komprimierer.
    m_pKomprimierer->addItems({ u"Vollbilder (unkomprimiert)"_s, u"Motion JPEG"_s, u"MPEG-4 Part 2"_s });
    // A value outside the list still selects a row: -1 gives row 0 and 7 gives row 2. The entries
    // must be in before this, as their count is the limit.
    m_pKomprimierer->setCurrentRow(std::clamp(optionen.nKomprimierer, 0, m_pKomprimierer->count() - 1));
    m_pKomprimierer->setMinimumWidth(m_pKomprimierer->sizeHintForColumn(0) + 40);
    // The height is that of the rows themselves, measured after filling, so the list needs no
    // scroll bar.
    m_pKomprimierer->setFixedHeight(m_pKomprimierer->sizeHintForRow(0) * m_pKomprimierer->count()
        + 2 * m_pKomprimierer->frameWidth() + 4);

    m_pQualitaet = new QSlider(Qt::Horizontal, this);
    m_pQualitaet->setObjectName(u"ctl_%1"_s.arg(Res::IDC_VK_QUALITAET));
    // The range comes before the value: a new slider goes from 0 to 99 and would cut 100 down to
    // 99.
    m_pQualitaet->setRange(1, 100);
    m_pQualitaet->setPageStep(10);
    m_pQualitaet->setValue(std::clamp(optionen.nQualitaet, 1, 100));
    m_pQualitaetWert = new QLabel(this);
    // Room for the widest number, so the slider keeps its length when the value goes from 9 to 10
    // or 100.
    m_pQualitaetWert->setMinimumWidth(m_pQualitaetWert->fontMetrics().horizontalAdvance(u"100"_s) + 4);
    m_pQualitaetWert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* ok = knoepfe->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDOK));
    ok->setDefault(true);
    QPushButton* abbrechen = knoepfe->addButton(u"Abbrechen"_s, QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL));
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* raster = new QGridLayout;
    auto* komprimiererText = new QLabel(u"Komprimierer"_s, this);
    komprimiererText->setBuddy(m_pKomprimierer);
    raster->addWidget(komprimiererText, 0, 0, Qt::AlignTop);
    raster->addWidget(m_pKomprimierer, 0, 1, 1, 2);
    auto* qualitaetText = new QLabel(u"Qualität"_s, this);
    qualitaetText->setBuddy(m_pQualitaet);
    raster->addWidget(qualitaetText, 1, 0);
    raster->addWidget(m_pQualitaet, 1, 1);
    raster->addWidget(m_pQualitaetWert, 1, 2);
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(raster);
    spalte->addWidget(knoepfe);

    connect(m_pKomprimierer, &QListWidget::currentRowChanged, this, &CDlgVideokomprimierung::Aktualisieren);
    connect(m_pQualitaet, &QSlider::valueChanged, this, &CDlgVideokomprimierung::Aktualisieren);
    connect(m_pKomprimierer, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // The start values were set before the signals were connected, so the label and the enabled
    // state need this first call.
    Aktualisieren();
}

void CDlgVideokomprimierung::Aktualisieren()
{
    // Full pictures are stored as they are: the quality has nothing to do there.
    const bool bKomprimiert = m_pKomprimierer->currentRow() != AviOptionen::VOLLBILDER;
    // A disabled slider keeps its value; it is there again when the user returns to a compressed
    // format, and Optionen reports it in either case.
    m_pQualitaet->setEnabled(bKomprimiert);
    m_pQualitaetWert->setEnabled(bKomprimiert);
    m_pQualitaetWert->setText(QString::number(m_pQualitaet->value()));
}

AviOptionen CDlgVideokomprimierung::Optionen() const
{
    AviOptionen o;
    // The list reports -1 when no row is current; that counts as the first entry.
    o.nKomprimierer = std::max(0, m_pKomprimierer->currentRow());
    o.nQualitaet = m_pQualitaet->value();
    return o;
}

bool CDlgVideokomprimierung::Frage(QWidget* pParent, AviOptionen& optionen)
{
    CDlgVideokomprimierung dlg(optionen, pParent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    optionen = dlg.Optionen();
    return true;
}
