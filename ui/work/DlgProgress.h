#pragma once
// The progress dialog of long operations on the GUI thread (dialog 465).
//
// The owner hands in its work as a function; the dialog runs it once it is on screen
// (on its first paint, or 500 ms after exec started when it is never painted: main
// window minimised, another desktop, offscreen) inside the shared long-operation pump,
// which lets user input reach only this dialog. The work reports through a progress
// object: Schritt(n) moves the bar and the text "%3d%%   %d von %d" (at most once per
// m_nIntervall milliseconds, serving the pending events then) and says whether the work
// should stop; Fertig() shows the end. Cancel, Esc and the close box ask string 1002
// (yes/no); "Ja" is reported at the next step. Enter does nothing. exec() returns IDOK
// when the work ended without a cancel, IDCANCEL after one (or when a held close of the
// main window asked the work to stop).
//
// GUI thread only. The work must not open the dialog again.

#include "ui/work/LongOperationPump.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class CDlgProgress : public QDialog
{
public:
    /// What the work sees of the dialog. Lives as long as the work runs.
    class Fortschritt
    {
    public:
        /// Shows step `n` of m_nAnzahl (clamped to 0..m_nAnzahl; nothing is shown while
        /// m_nAnzahl is 0 or less). True when the work should stop.
        bool Schritt(int n);
        /// Shows the full bar; later steps change nothing.
        void Fertig();

    private:
        friend class CDlgProgress;
        explicit Fortschritt(CDlgProgress& dialog)
            : m_dialog(dialog)
        {
        }
        CDlgProgress& m_dialog;
    };
    using Arbeit = std::function<void(Fortschritt&)>;

    explicit CDlgProgress(Arbeit arbeit, QWidget* parent = nullptr);

    /// Number of steps of the work.
    int m_nAnzahl = 0;
    /// Least time in milliseconds between two updates of bar and text.
    int m_nIntervall = 0;

    /// Shows the dialog, runs the work and returns IDOK or IDCANCEL.
    int exec() override;
    /// Cancel and Esc: asks whether to stop the work.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void starten();
    void zeige(int n);

    Arbeit m_arbeit;
    LongOperationPump m_pump { this };
    QProgressBar* m_balken;
    QLabel* m_text;
    QPushButton* m_abbrechen;
    QTimer m_startTimer;
    QElapsedTimer m_letzteAnzeige;
    bool m_gestartet = false;
    bool m_fertig = false;
    bool m_abgebrochen = false;
};
