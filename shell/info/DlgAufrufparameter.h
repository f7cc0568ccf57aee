#pragma once
// The dialog "Aufrufparameter der Korvinax": shows the command-line usage text in a
// read-only field. The about box opens it with CMyCommandLineInfo::GetAufrufparameterText.
// OK or Esc closes it. GUI thread only.

#include <QtWidgets/QDialog>

class QPlainTextEdit;

class CDlgAufrufparameter : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgAufrufparameter(QWidget* parent = nullptr);
    ~CDlgAufrufparameter() override;

    /// The text to show (CR LF or LF line breaks); the caller sets it before DoModal.
    QString m_strText;

    /// Puts m_strText into the field (DoModal calls it; tests call it directly).
    void InitDialog();
    int DoModal();

    QPlainTextEdit* TextFeld() const { return m_pText; }

private:
    QPlainTextEdit* m_pText = nullptr;
};
