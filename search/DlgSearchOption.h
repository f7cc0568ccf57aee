#pragma once
// CDlgSearchOption (dialog 321 "Suchoptionen"): the text search's sub-dialog that searches by
// day of month and by month regardless of the year. Each window has a check box and a first
// and a last value in an edit with up/down buttons; the edits are enabled only while their
// box is checked. Values outside 1 to 31 (days) or 1 to 12 (months) are reported as soon as
// an edit loses the focus, and again at OK; at OK a window whose last value lies before its
// first is reported with message 680 or 681. The dialog stays open after every message.
//
// Every opening starts with both windows off, days 1 to 31 and months 1 to 12; the search
// dialog copies the values after OK. GUI thread only.

#include <QtWidgets/QDialog>

class QCheckBox;
class QLineEdit;

class CDlgSearchOption : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgSearchOption(QWidget* pParent = nullptr);
    ~CDlgSearchOption() override;

    bool m_tagFenster = false;
    int m_tagVon = 1;
    int m_tagBis = 31;
    bool m_monatFenster = false;
    int m_monatVon = 1;
    int m_monatBis = 12;

    /// Shows the values and enables the edits of a window only while it is on.
    void OnInitDialog();
    /// Runs OnInitDialog, then the dialog modally; QDialog::Accepted or Rejected.
    int DoModal();

    void accept() override;

protected:
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override;

private:
    /// Takes the controls' values; the first edit out of its range is reported (message 390),
    /// gets the focus, and false.
    bool datenHolen();
    void freigeben();

    QCheckBox* m_pTag = nullptr;
    QCheckBox* m_pMonat = nullptr;
    /// Day from, day to, month from, month to.
    QLineEdit* m_pEdit[4] = {};
    bool m_bMeldung = false;
};
