/*
 * Shows memory figures in eight read-only fields and keeps them fresh with a timer. The
 * constructor builds fields and timer, OnInitDialog sets the look and does the first refresh, and
 * OnSetActive and OnKillActive start and stop the timer. Each refresh calls the source m_quelle
 * and writes its texts into m_felder by position.
 */
#include "shell/info/SysPageMem.h"

#include "shell/ShellIds.h"

#include <QtCore/QTimer>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLineEdit* neuesZahlenFeld(QWidget* parent, int nID)
{
    auto* feld = new QLineEdit(parent);
    feld->setObjectName(u"ctl_%1"_s.arg(nID));
    feld->setReadOnly(true);
    feld->setAlignment(Qt::AlignRight);
    return feld;
}

// A group of "Speicher gesamt" and "Speicher noch frei" with their fields and units.
QGroupBox* gruppe(QWidget* parent, const QString& titel, QLineEdit* gesamt, QLineEdit* frei)
{
    auto* box = new QGroupBox(titel, parent);
    // The fields arrive as children of the page; adding them to this box's layout makes them
    // children of the box.
    auto* g = new QGridLayout(box);
    g->addWidget(new QLabel(u"Speicher gesamt"_s, box), 0, 0);
    g->addWidget(gesamt, 0, 1);
    g->addWidget(new QLabel(u"KBytes"_s, box), 0, 2);
    g->addWidget(new QLabel(u"Speicher noch frei"_s, box), 1, 0);
    g->addWidget(frei, 1, 1);
    g->addWidget(new QLabel(u"KBytes"_s, box), 1, 2);
    g->setColumnStretch(1, 1);
    return box;
}

} // namespace

CSysPageMem::CSysPageMem(Quelle quelle, QWidget* parent)
    : QWidget(parent)
    , m_quelle(std::move(quelle))
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_SYSPAGE_MEM));
    // The order counts: Aktualisiere gives text i to field i, and the layout below and
    // OnInitDialog pick fields by the same indexes. A new or moved id must be matched in all of
    // these and in SpeicherTexte.
    for (int nID : { Res::IDC_MEM_NUTZUNG, Res::IDC_MEM_PHYS_GESAMT, Res::IDC_MEM_PHYS_FREI,
             Res::IDC_MEM_LAST, Res::IDC_MEM_DATEI_GESAMT, Res::IDC_MEM_DATEI_FREI, Res::IDC_MEM_VIRT_GESAMT,
             Res::IDC_MEM_VIRT_FREI })
        m_felder.append(neuesZahlenFeld(this, nID));

    auto* oben = new QGridLayout;
    oben->addWidget(new QLabel(u"Speichernutzung"_s, this), 0, 0);
    oben->addWidget(m_felder[0], 0, 1);
    oben->addWidget(new QLabel(u"KBytes"_s, this), 0, 2);
    oben->setColumnStretch(1, 1);

    QGroupBox* physisch = gruppe(this, u"Physikalischer Speicher"_s, m_felder[1], m_felder[2]);
    // The cast holds because gruppe gives its box a QGridLayout. That grid uses rows 0 and 1, so
    // the extra field goes into row 2.
    auto* physGitter = static_cast<QGridLayout*>(physisch->layout());
    physGitter->addWidget(new QLabel(u"Verwendeter Speicher"_s, physisch), 2, 0);
    physGitter->addWidget(m_felder[3], 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(physisch);
    layout->addWidget(gruppe(this, u"Speicher in der Auslagerungsdatei"_s, m_felder[4], m_felder[5]));
    layout->addWidget(gruppe(this, u"Virtueller Speicher"_s, m_felder[6], m_felder[7]));
    layout->addStretch(1);

    // The timer is made but not started; that is left to OnSetActive.
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kTimerMs);
    connect(m_pTimer, &QTimer::timeout, this, &CSysPageMem::Aktualisiere);
}

CSysPageMem::~CSysPageMem() = default;

void CSysPageMem::OnInitDialog()
{
    QFont fett = font();
    fett.setBold(true);
    QLineEdit* nutzung = m_felder[0];
    QLineEdit* gesamt = m_felder[1];
    nutzung->setFont(fett);
    gesamt->setFont(fett);
    // A palette is copied, changed in one colour role and set again, so the field's other colours
    // stay as they were.
    QPalette gruen = nutzung->palette();
    gruen.setColor(QPalette::Base, QColor(0x80, 0xFF, 0x80));
    nutzung->setPalette(gruen);
    QPalette dunkel = gesamt->palette();
    dunkel.setColor(QPalette::Text, QColor(0x00, 0x50, 0x00));
    gesamt->setPalette(dunkel);
    Aktualisiere();
}

void CSysPageMem::OnSetActive()
{
    // The first tick comes after a full interval of kTimerMs; until then the page shows the
    // figures of its last refresh.
    m_pTimer->start();
}

void CSysPageMem::OnKillActive()
{
    m_pTimer->stop();
}

void CSysPageMem::Aktualisiere()
{
    // Without a source, a value-initialised status is formatted instead, as calling an empty
    // std::function would throw.
    const QStringList texte
        = CSystemZahlen::SpeicherTexte(m_quelle ? m_quelle() : CSystemZahlen::SPEICHERSTATUS {});
    // value(i) gives an empty string where the list is too short, so a missing text clears its
    // field.
    for (qsizetype i = 0; i < m_felder.size(); ++i)
        m_felder[i]->setText(texte.value(i));
}

bool CSysPageMem::TimerAktiv() const
{
    return m_pTimer->isActive();
}

// findChild searches all levels below the page, so it also finds the fields that sit inside the
// group boxes. The result is null for an id without a field.
QLineEdit* CSysPageMem::Feld(int nID) const
{
    return findChild<QLineEdit*>(u"ctl_%1"_s.arg(nID));
}
