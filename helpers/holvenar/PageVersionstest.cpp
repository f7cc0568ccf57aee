/*
 * Runs the look for a newer version as one page of the dialog and turns its outcome into a status
 * text and, if there is a newer version, a button that leads on to the download page. Start()
 * finds the dialog, Versionstest() goes busy and starts the fetch, and ende() receives the result
 * through the fertig signal. m_bBusy links the parts: it picks the caption of the cancel button
 * and decides whether closing asks first. The timer moves the bar as a sign of life, not as a
 * measure of bytes received.
 */
#include "helpers/holvenar/PageVersionstest.h"

#include "helpers/holvenar/HolvenarDlg.h"
#include "helpers/holvenar/HolvenarTexte.h"
#include "helpers/holvenar/PageDownload.h"
#include "helpers/holvenar/StatusLine.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CPageVersionstest::CPageVersionstest(QWidget* pParent)
    : QWidget(pParent)
{
    setObjectName(u"dlg_130"_s);
    m_pFortschritt = new QProgressBar(this);
    m_pFortschritt->setObjectName(u"ctl_1002"_s);
    m_pFortschritt->setRange(0, 100);
    m_pFortschritt->setValue(0);
    m_pFortschritt->setTextVisible(false);
    m_pZumDownload = new QPushButton(u"Zum Download ..."_s, this);
    m_pZumDownload->setObjectName(u"ctl_1009"_s);
    m_pZumDownload->setAutoDefault(false);
    m_pZumDownload->hide();
    m_pCancel = new QPushButton(this);
    m_pCancel->setObjectName(u"ctl_2"_s);
    m_pCancel->setAutoDefault(false);

    auto* pKnoepfe = new QHBoxLayout;
    pKnoepfe->addWidget(m_pZumDownload);
    pKnoepfe->addStretch(1);
    pKnoepfe->addWidget(m_pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pFortschritt);
    pLayout->addStretch(1);
    pLayout->addLayout(pKnoepfe);

    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &CPageVersionstest::OnTimer);
    connect(&m_abfrage, &CServerAbfrage::fertig, this, &CPageVersionstest::ende);
    connect(m_pCancel, &QPushButton::clicked, this, &CPageVersionstest::OnCancel);
    connect(m_pZumDownload, &QPushButton::clicked, this, &CPageVersionstest::OnBtnZumDownload);
    UpdateCancelText();
}

void CPageVersionstest::Start()
{
    // m_pDlg stays null until here and Versionstest() uses it unchecked, so the test starts only
    // if the direct parent is the dialog.
    m_pDlg = qobject_cast<CHolvenarDlg*>(parentWidget());
    if (!m_pDlg) {
        // Reported, and the page goes on as far as it can without its dialog.
        QWidget* pOben = window();
        if (auto* pDlg = qobject_cast<CHolvenarDlg*>(pOben))
            pDlg->Hinweis(u"Falsche Typen in CPageVersionstest::Start()"_s);
        return;
    }
    Versionstest();
}

void CPageVersionstest::Versionstest()
{
    // 1.
    m_bBusy = true;
    // Has to follow the change of m_bBusy, which it reads for the caption.
    UpdateCancelText();
    // A button shown by an earlier run must not stay while the answer is open again.
    m_pZumDownload->hide();
    m_pDlg->StatusLine()->SetText(HolvenarTexte::TXT_SUCHE);
    // 2.
    const HolvenarKomm::CommDataFelder& block = m_pDlg->Komm().Block();
    // 3.
    m_timer.start();
    // 4. The result comes back through ende().
    m_abfrage.Starte(m_pDlg->ServerAdresse(), block.szTestModule, block.szTestVersion);
}

void CPageVersionstest::ende(int nErgebnis)
{
    // 5.
    m_timer.stop();
    m_pFortschritt->setValue(0);
    // 6.
    if (nErgebnis == Versionstest::KEINE_VERBINDUNG) {
        m_pDlg->StatusLine()->SetText(HolvenarTexte::TXT_KEINE_VERBINDUNG);
    } else if (nErgebnis == Versionstest::NEUERE) {
        m_pDlg->StatusLine()->SetText(HolvenarTexte::TXT_NEUERE_VERSION);
        m_pZumDownload->show();
        m_pZumDownload->setFocus(); // also for the keyboard
    } else {
        m_pDlg->StatusLine()->SetText(HolvenarTexte::TXT_KEINE_NEUERE);
    }
    // 7.
    m_bBusy = false;
    UpdateCancelText();
}

// CServerAbfrage sends no fertig after its Abbrechen(), so ende() will not run and the timer and
// the busy flag are reset here.
void CPageVersionstest::Abbrechen()
{
    m_abfrage.Abbrechen();
    m_timer.stop();
    m_bBusy = false;
}

void CPageVersionstest::OnTimer()
{
    // Steps of 10 every 100 ms: 0, 10 and so on to 100, then 110 exceeds the maximum and the bar
    // starts again at 0, one round in 1.1 s.
    const int nNeu = m_pFortschritt->value() + 10;
    m_pFortschritt->setValue(nNeu > m_pFortschritt->maximum() ? m_pFortschritt->minimum() : nNeu);
}

void CPageVersionstest::UpdateCancelText()
{
    m_pCancel->setText(
        HolvenarTexte::load(m_bBusy ? HolvenarTexte::TXT_ABBRECHEN : HolvenarTexte::TXT_FENSTER_SCHLIESSEN));
}

void CPageVersionstest::OnBtnZumDownload()
{
    // Asked anew instead of using m_pDlg, which is null before Start().
    auto* pDlg = qobject_cast<CHolvenarDlg*>(parentWidget());
    if (!pDlg)
        return;
    hide();
    pDlg->Download()->Start();
}

void CPageVersionstest::OnCancel()
{
    auto* pDlg = qobject_cast<CHolvenarDlg*>(parentWidget());
    if (!pDlg)
        return;
    if (m_bBusy && !pDlg->Frage(HolvenarTexte::load(HolvenarTexte::TXT_FRAGE_ABBRECHEN)))
        return;
    // The fetch ends with the dialog.
    pDlg->Schliessen();
}
