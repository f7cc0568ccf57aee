/*
 * Runs a long piece of work on the GUI thread behind a modal dialog. exec clears the state and
 * waits for the first paint or the timer; either leads to starten, which runs the work inside the
 * pump and ends the dialog through done. The work calls Schritt, which refreshes the display and
 * lets the pump serve events; a cancel confirmed there sets m_abgebrochen, which Schritt then
 * returns.
 */
#include "ui/work/DlgProgress.h"

#include "core/diag/Rueckmeldung.h"
#include "ui/UiIds.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {

QString controlName(int id)
{
    return QStringLiteral("ctl_%1").arg(id);
}

} // namespace

CDlgProgress::CDlgProgress(Arbeit arbeit, QWidget* parent)
    : QDialog(parent)
    , m_arbeit(std::move(arbeit))
    , m_balken(new QProgressBar(this))
    , m_text(new QLabel(this))
    , m_abbrechen(new QPushButton(QStringLiteral("Abbrechen"), this))
{
    setObjectName(controlName(Res::IDD_PROGRESS));
    setWindowTitle(QStringLiteral("Fortschritt (Abbruch auch mit Taste Esc)"));
    m_balken->setObjectName(controlName(Res::IDC_PROGRESS_BAR));
    m_balken->setRange(0, 100);
    m_balken->setValue(0);
    m_balken->setTextVisible(false);
    m_text->setObjectName(controlName(Res::IDC_PROGRESS_TEXT));
    m_abbrechen->setObjectName(controlName(CRueckmeldung::IDCANCEL));
    // Enter must not cancel: no button is the default one.
    m_abbrechen->setAutoDefault(false);
    m_abbrechen->setDefault(false);
    connect(m_abbrechen, &QPushButton::clicked, this, &CDlgProgress::reject);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(m_abbrechen);
    knoepfe->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_balken);
    layout->addWidget(m_text);
    layout->addLayout(knoepfe);

    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(500);
    connect(&m_startTimer, &QTimer::timeout, this, &CDlgProgress::starten);
}

int CDlgProgress::exec()
{
    // The same dialog can be executed again: a leftover m_gestartet would make starten return
    // without running the work.
    m_gestartet = false;
    m_fertig = false;
    m_abgebrochen = false;
    m_startTimer.start();
    return QDialog::exec();
}

bool CDlgProgress::event(QEvent* event)
{
    // The first paint starts the work, after the paint has finished.
    if (event->type() == QEvent::Paint && !m_gestartet && m_startTimer.isActive()) {
        // Stopping the timer also keeps a second paint from queueing starten again, since the
        // condition asks for an active timer.
        m_startTimer.stop();
        QTimer::singleShot(0, this, &CDlgProgress::starten);
    }
    return QDialog::event(event);
}

void CDlgProgress::starten()
{
    if (m_gestartet)
        return;
    m_gestartet = true;
    m_startTimer.stop();
    // An invalid clock makes the first Schritt show and poll at once, whatever m_nIntervall is.
    m_letzteAnzeige.invalidate();
    if (m_arbeit) {
        Fortschritt fortschritt(*this);
        m_pump.run([&] { m_arbeit(fortschritt); });
    }
    const bool abgebrochen = m_abgebrochen || m_pump.abortRequested();
    done(abgebrochen ? CRueckmeldung::IDCANCEL : CRueckmeldung::IDOK);
}

void CDlgProgress::zeige(int n)
{
    if (m_nAnzahl <= 0)
        return;
    // With m_nAnzahl 8, step 3 gives 300 / 8 = 37 percent, cut off rather than rounded; step 9 is
    // clamped to 8 and gives 100.
    n = std::clamp(n, 0, m_nAnzahl);
    // In 64 bits: n * 100 leaves 32 bits above 21,474,836 steps.
    const int prozent = static_cast<int>(static_cast<qint64>(n) * 100 / m_nAnzahl);
    m_balken->setValue(prozent);
    m_text->setText(QString::asprintf("%3d%%   %d von %d", prozent, n, m_nAnzahl));
}

bool CDlgProgress::Fortschritt::Schritt(int n)
{
    CDlgProgress& d = m_dialog;
    // With m_nIntervall 250, steps within 250 ms of the last update neither draw nor poll, so a
    // click on Cancel waits for the next update.
    if (!d.m_fertig && (!d.m_letzteAnzeige.isValid() || d.m_letzteAnzeige.elapsed() >= d.m_nIntervall)) {
        d.zeige(n);
        d.m_letzteAnzeige.start();
        d.m_pump.poll();
    }
    return d.m_abgebrochen || d.m_pump.abortRequested();
}

void CDlgProgress::Fortschritt::Fertig()
{
    CDlgProgress& d = m_dialog;
    d.zeige(d.m_nAnzahl);
    d.m_fertig = true;
}

void CDlgProgress::reject()
{
    // Before the start there is nothing to stop, and after a yes the question is not repeated.
    // QDialog::reject is not called, so the dialog stays until starten calls done.
    if (m_abgebrochen || !m_gestartet)
        return;
    if (ProgMessageBox(CRueckmeldung::ART_JA_NEIN, Res::IDS_AKTION_ABBRECHEN) == CRueckmeldung::IDYES)
        m_abgebrochen = true;
}

void CDlgProgress::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDlgProgress::closeEvent(QCloseEvent* event)
{
    // The dialog ends when the work returns; a close only asks, like Cancel.
    event->ignore();
    reject();
}
