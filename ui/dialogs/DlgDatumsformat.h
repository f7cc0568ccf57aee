#pragma once
// The dialog "Auswahl Datumsformat": a drop-down list of the 32 date formats, each shown as
// a sample of the current date and time (FormatDatum), its index as item data.
//
// The caller sets m_nFormat and runs DoModal; after OK, m_nFormat is the chosen index. An
// index outside 0..31 selects the first entry. GUI thread only.

#include "platform/values/OleDateTime.h"

#include <QtWidgets/QDialog>

class QComboBox;

class CDlgDatumsformat : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgDatumsformat(QWidget* parent = nullptr);
    ~CDlgDatumsformat() override;

    /// The format index: set before opening, read after OK.
    int m_nFormat = 0;
    /// The moment the samples show; the constructor takes the current time.
    COleDateTime m_jetzt;

    /// Fills the list and selects m_nFormat (DoModal calls it; tests call it directly).
    void InitDialog();
    int DoModal();

    QComboBox* Combo() const { return m_pCombo; }

public slots:
    /// OK: the selected entry's index becomes m_nFormat (unchanged when none is selected).
    void accept() override;

private:
    QComboBox* m_pCombo = nullptr;
};
