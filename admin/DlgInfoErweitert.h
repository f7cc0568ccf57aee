#pragma once
// CDlgInfoErweitert (dialog 153 "Zusätzliche Informationen"): a read-only text the
// information dialog hands over (the counts of loaded bitmaps). "Schließen" closes.
// GUI thread only.

#include <QtWidgets/QDialog>

class QPlainTextEdit;

class CDlgInfoErweitert : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgInfoErweitert(QWidget* parent = nullptr);

    /// The text to show; "\r\n" line ends are shown as line breaks.
    void SetText(const QString& strText);
    int DoModal();

    QPlainTextEdit* TextFeld() const { return m_pText; }

private:
    QPlainTextEdit* m_pText = nullptr;
};
