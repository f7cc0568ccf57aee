#pragma once
// CDlgSuchenThesaurus (dialog 314 "Suchen im Thesaurus"): asks the thesaurus chooser's search
// text and whether case counts. The chooser sets both before exec() and reads them back after
// "Suchen" (accepted); "Abbrechen" leaves them as they were. GUI thread only.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QCheckBox;
class QLineEdit;

class CDlgSuchenThesaurus : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgSuchenThesaurus(QWidget* parent = nullptr);
    ~CDlgSuchenThesaurus() override;

    /// The search text (edit 2542).
    QString m_strText;
    /// Case counts (check box 2547).
    bool m_bCase = false;

    /// Shows the members in the controls; exec() runs it first, tests call it directly.
    void InitDialog();
    int exec() override;

public slots:
    /// "Suchen": takes the controls into the members.
    void accept() override;

private:
    QLineEdit* m_pText = nullptr;
    QCheckBox* m_pCase = nullptr;
};
