#pragma once
// CHolvenarAboutDlg: the version-check program's about box "Info über Holvenar": its icon, its
// version and the hint how it was built.
//
// GUI thread only.

#include <QtWidgets/QDialog>

class QLabel;

class CHolvenarAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CHolvenarAboutDlg(QWidget* pParent = nullptr);

    QString m_strHinweis;

private:
    QLabel* m_pHinweis = nullptr;
};
