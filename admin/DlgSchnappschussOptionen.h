#pragma once
// CDlgSchnappschussOptionen (dialog 316 "Alle Controls des ausgewählten Fensters"): the child
// windows ("controls") of the window chosen in the capture dialog, with text and class, so one of
// them becomes the capture's target. Selecting a row flashes that control on the screen.
//
// On X11 the controls are the window's X child windows. Toolkits that draw their widgets into
// one window (Qt, GTK 3) have few or none; the list shows what X knows and says so when it is
// empty. A window that vanished is skipped: nothing is flashed, nothing chosen.
//
// Runs in its own event loop (DoModal), not exec(): a capture started from it ("Start") hides
// the program's windows, which must not end it. GUI thread only.

#include "admin/BlitzRahmen.h"

#include <QtCore/QTimer>
#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

class CDlgSchnappschussOptionen : public QDialog
{
    Q_OBJECT

public:
    /// Flashes: ten times on and off, 50 ms each.
    static constexpr int kBlitzPhasen = 10;
    static constexpr int kBlitzMs = 50;

    CDlgSchnappschussOptionen(QWidget* parent, quint64 fenster);
    ~CDlgSchnappschussOptionen() override;

    /// Fills the list for the window (when it still exists) and selects the first row.
    void InitDialog();
    /// Runs application-modal in its own loop; QDialog::Accepted after "Control verwenden".
    int DoModal();

    /// The chosen control after "Control verwenden" (0: none).
    quint64 Control() const { return m_nControl; }
    /// The control of the selected row, 0 without one.
    quint64 AusgewaehltesControl() const;
    /// Flashes the control of the selected row (what "Zeige Control" does).
    void FlashControl();

    /// Flash phases since the dialog was made: all of them, and those that showed the frame.
    int BlitzPhasen() const { return m_nPhasen; }
    int BlitzPhasenAn() const { return m_nPhasenAn; }

    QTreeWidget* Liste() const { return m_pListe; }
    QPushButton* Knopf(int nId) const;

signals:
    /// "Start": capture this control at once; the list stays open (WM_USER+1).
    void StartControl(quint64 control);
    /// A flash phase began: the frame shown (true) or taken away (false).
    void BlitzPhase(bool bSichtbar);

private:
    void FillControlList();
    void BlitzSchritt();

    quint64 m_nFenster;
    quint64 m_nControl = 0;
    QTreeWidget* m_pListe = nullptr;
    QLabel* m_pLeer = nullptr;
    QTimer m_auswahlTimer;
    QTimer m_blitzTimer;
    int m_nBlitzRest = 0;
    int m_nPhasen = 0;
    int m_nPhasenAn = 0;
    QRect m_blitzRect;
    CBlitzRahmen m_rahmen;
};
