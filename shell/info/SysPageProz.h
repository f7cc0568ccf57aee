#pragma once
// The "Prozessor" page of the system sheet: clock (MHz), vendor and identifier in read-only
// fields 2552, 2553 and 2554. GUI thread only.

#include "shell/info/SystemZahlen.h"

#include <QtWidgets/QWidget>

class QLineEdit;

class CSysPageProz : public QWidget
{
    Q_OBJECT

public:
    explicit CSysPageProz(QWidget* parent = nullptr);
    ~CSysPageProz() override;

    /// Shows the clock and the processor's names.
    void OnInitDialog(unsigned nMHz, const CSystemZahlen::PROZESSOR& prozessor);

    QLineEdit* Feld(int nID) const;

private:
    QLineEdit* m_pMHz = nullptr;
    QLineEdit* m_pHersteller = nullptr;
    QLineEdit* m_pBezeichner = nullptr;
};
