#pragma once
// CDlgScanner: the scanner source's own window, modeless over the open device, as a source's
// user interface is while it is enabled. At the top the settings every scan needs (source:
// flatbed or feeder, mode, depth, resolution, the scan area in mm), below a table of every
// other active option the device lets the user set (a check box for a switch, a spin box for a
// number in a range, a combo box for a list, a push button for an action). A change is set on
// the device at once; when the device answers that its options changed, the window rebuilds
// them. "Scannen" asks the owner for a transfer, "Schließen" (and the window's close) asks it
// to close the source; Esc cancels a running scan, else closes.
//
// The window changes no option while a scan runs (SetzeUebertragung disables them); it never
// reads pages itself. GUI thread only; the handle belongs to the owner (CTwain) and outlives
// the window's use of it.

#include <QtWidgets/QDialog>

namespace scanner {
class ScannerHandle;
struct Option;
} // namespace scanner

class QFormLayout;
class QPushButton;
class QTableWidget;

class CDlgScanner : public QDialog
{
    Q_OBJECT

public:
    CDlgScanner(scanner::ScannerHandle& quelle, QWidget* pParent = nullptr);
    ~CDlgScanner() override;

    /// Disables the options and "Scannen" while a scan runs; "Schließen" stays.
    void SetzeUebertragung(bool bLaeuft);
    /// Builds the option widgets again from the device's descriptors and values.
    void OptionenLaden();
    /// The widget of option `strName` ("opt_<name>"), or null.
    QWidget* OptionFeld(const QString& strName) const;
    /// The table of the further options.
    QTableWidget* Tabelle() const { return m_pTabelle; }
    QPushButton* ScannenKnopf() const { return m_pScannen; }
    QPushButton* SchliessenKnopf() const { return m_pSchliessen; }

    /// The names of the options shown at the top, in their order.
    static const QStringList& Hauptoptionen();

signals:
    void Scannen();
    void Abbrechen();
    void Schliessen();

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void reject() override;

private:
    QWidget* MachFeld(const scanner::Option& option);
    void Setzen(int nIndex, const QVariant& wert);
    void WerteLaden();

    scanner::ScannerHandle& m_quelle;
    QWidget* m_pHaupt = nullptr;
    QFormLayout* m_pHauptLayout = nullptr;
    QTableWidget* m_pTabelle = nullptr;
    QPushButton* m_pScannen = nullptr;
    QPushButton* m_pSchliessen = nullptr;
    bool m_bLaeuft = false;
    bool m_bLaden = false;
    bool m_bNeuGeplant = false;
    bool m_bGeschlossen = false;
};
