/*
 * Shows four margin fields and a painted sheet of paper, and carries the margins from the settings
 * to the fields and back. One table drives the building, filling and writing of the fields, with
 * the same index into m_pRand. Checking and applying read the fields through the same function, so
 * both accept the same input. The orientation is fetched when the page is filled and after the
 * printer set-up; painting only uses the stored value.
 */
#include "export/PagePrintAllg.h"

#include "core/ini/IniFile.h"
#include "export/ExportIds.h"
#include "export/SheetPrint.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct AllgRand
{
    int nEdit;
    int nSpin;
    const char16_t* text;
    SettingsKeys::IntKey key;
};

// The order must match m_pRand: left, top, right, bottom.
const AllgRand kAllgRaender[4] = {
    { Res::IDC_SP_RAND_LINKS, Res::IDC_SP_RAND_LINKS_SPIN, u"Links",
        SettingsKeys::SeiteEinrichten::RandLinks },
    { Res::IDC_SP_RAND_OBEN, Res::IDC_SP_RAND_OBEN_SPIN, u"Oben", SettingsKeys::SeiteEinrichten::RandOben },
    { Res::IDC_SP_RAND_RECHTS, Res::IDC_SP_RAND_RECHTS_SPIN, u"Rechts",
        SettingsKeys::SeiteEinrichten::RandRechts },
    { Res::IDC_SP_RAND_UNTEN, Res::IDC_SP_RAND_UNTEN_SPIN, u"Unten",
        SettingsKeys::SeiteEinrichten::RandUnten },
};

} // namespace

// Keeps a reference to `dienste`, which must therefore outlive the page.
CPagePrintAllg::CPagePrintAllg(const SeiteEinrichtenDienste& dienste, QWidget* parent)
    : CParamSeite(0, u"Allgemein"_s, dienste.param, parent)
    , m_dienste(dienste)
{
    setObjectName(u"seite_allgemein"_s);
    auto* pLayout = new QHBoxLayout(this);

    auto* pRaender = new QGroupBox(u"Seitenränder in mm"_s, this);
    auto* pGitter = new QGridLayout(pRaender);
    // NeuesZahlFeld returns the spin box and hands the edit back through its last argument, so the
    // connect has to follow it.
    for (int i = 0; i < 4; ++i) {
        QSpinBox* pSpin = NeuesZahlFeld(kAllgRaender[i].nSpin, kAllgRaender[i].nEdit, 0, 99, m_pRand[i]);
        pGitter->addWidget(new QLabel(QString::fromUtf16(kAllgRaender[i].text), pRaender), i, 0);
        pGitter->addWidget(pSpin, i, 1);
        connect(m_pRand[i], &QLineEdit::textChanged, this, &CPagePrintAllg::Geaendert);
    }
    pGitter->setRowStretch(4, 1);
    pLayout->addWidget(pRaender);

    auto* pRechts = new QVBoxLayout;
    auto* pPapier = new QGroupBox(u"Papierformat"_s, this);
    auto* pPapierLayout = new QVBoxLayout(pPapier);
    // The place of the paper picture, which the page paints itself.
    m_pPlatz = new QWidget(pPapier);
    m_pPlatz->setObjectName(CtlName(Res::IDC_SP_PAPIER));
    m_pPlatz->setFixedSize(160, 160);
    m_pPlatz->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The place is a plain widget; its paint events are drawn in eventFilter.
    m_pPlatz->installEventFilter(this);
    pPapierLayout->addWidget(m_pPlatz, 0, Qt::AlignCenter);
    pRechts->addWidget(pPapier);
    m_pEinrichten = NeuerKnopf(Res::IDC_PP_DRUCKEREINRICHTUNG, u"Druckereinrichtung ..."_s);
    m_pEinrichten->setEnabled(bool(m_dienste.druckerEinrichten));
    pRechts->addWidget(m_pEinrichten);
    pRechts->addStretch(1);
    pLayout->addLayout(pRechts);
    connect(m_pEinrichten, &QPushButton::clicked, this, &CPagePrintAllg::OnDruckerEinrichten);
}

CPagePrintAllg::~CPagePrintAllg() = default;

void CPagePrintAllg::OnInitDialog()
{
    // setText emits textChanged, which is connected to Geaendert; m_bLaden is set for as long as
    // the fields are being filled.
    m_bLaden = true;
    // A stored value outside the range is shown at the nearest limit, 150 as 99 and -5 as 0, and
    // the next Apply writes that limit.
    for (int i = 0; i < 4; ++i)
        m_pRand[i]->setText(QString::number(qBound(0, LiesInt(kAllgRaender[i].key), 99)));
    m_nOrientierung = CSheetPrint::GetPrinterOrientation(
        m_dienste.vorhandenerDrucker ? m_dienste.vorhandenerDrucker() : nullptr);
    m_bLaden = false;
    m_pPlatz->update();
}

// For the 160 x 160 place d is 20: portrait gives 120 x 160, landscape 160 x 120. d comes from the
// width in both cases, which suits a square place.
QRect CPagePrintAllg::PapierRechteck(const QRect& platz, int nOrientierung)
{
    const int d = platz.width() / 8;
    if (nOrientierung == 1)
        return platz.adjusted(d, 0, -d, 0);
    if (nOrientierung == 2)
        return platz.adjusted(0, d, 0, -d);
    return platz;
}

QRect CPagePrintAllg::Platz() const
{
    // The place lies inside the group box, so its own position would not be in page coordinates.
    return QRect(m_pPlatz->mapTo(this, QPoint(0, 0)), m_pPlatz->size());
}

void CPagePrintAllg::OnDruckerEinrichten()
{
    if (!m_dienste.druckerEinrichten)
        return;
    m_dienste.druckerEinrichten(this);
    // Read again after every set-up call, whatever the user did there.
    m_nOrientierung = CSheetPrint::GetPrinterOrientation(
        m_dienste.vorhandenerDrucker ? m_dienste.vorhandenerDrucker() : nullptr);
    m_pPlatz->update();
}

bool CPagePrintAllg::eventFilter(QObject* pObjekt, QEvent* pEvent)
{
    if (pObjekt != m_pPlatz || pEvent->type() != QEvent::Paint)
        return CParamSeite::eventFilter(pObjekt, pEvent);
    QPainter painter(m_pPlatz);
    const QRect papier = PapierRechteck(m_pPlatz->rect(), m_nOrientierung);
    // White inside a one-pixel black outline that lies on the paper's edge.
    painter.fillRect(papier, Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond width and height, hence the -1; otherwise the right
    // and bottom lines would fall outside the paper.
    painter.drawRect(papier.adjusted(0, 0, -1, -1));
    return true;
}

bool CPagePrintAllg::HoleRaender(int (&nRand)[4]) const
{
    // On false nRand may be filled in part, so callers must drop it.
    for (int i = 0; i < 4; ++i) {
        qint64 n = 0;
        if (!HoleZahl(m_pRand[i], 0, 99, n))
            return false;
        nRand[i] = int(n);
    }
    return true;
}

bool CPagePrintAllg::Pruefen()
{
    int nRand[4] = {};
    return HoleRaender(nRand);
}

bool CPagePrintAllg::OnApply()
{
    int nRand[4] = {};
    // All four are read before the first is written; one bad field leaves the stored margins
    // untouched.
    if (!HoleRaender(nRand))
        return false;
    for (int i = 0; i < 4; ++i)
        SchreibeInt(kAllgRaender[i].key, nRand[i]);
    return true;
}
