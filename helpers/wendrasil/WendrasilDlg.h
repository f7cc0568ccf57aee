#pragma once
// CWendrasilDlg: the updater's dialog "Programm Aktualisierung": the current action, the files
// "von" and "nach" (dark blue), the progress and its percent. The job runs on its own thread once
// the dialog is visible and reports through queued calls; a message waits for its OK there. Enter,
// Esc and the close box do nothing; the end of the job ends the dialog.
//
// GUI thread only (the job's thread reaches it through queued calls).

#include "helpers/wendrasil/UpdateJob.h"

#include <QtWidgets/QDialog>

class QLabel;
class QProgressBar;
class QThread;

class CWendrasilDlg : public QDialog
{
    Q_OBJECT

public:
    /// `strCmdLine`: the job file's path as the program got it. `anzeige` may replace the message
    /// box and the start (tests); its display members are the dialog's own.
    explicit CWendrasilDlg(
        const QString& strCmdLine, CUpdateJob::Anzeige anzeige = {}, QWidget* pParent = nullptr);
    ~CWendrasilDlg() override;

    QLabel* Aktion() const { return m_pAktion; }
    QLabel* Von() const { return m_pVon; }
    QLabel* Nach() const { return m_pNach; }
    QProgressBar* Fortschritt() const { return m_pFortschritt; }
    QLabel* Prozent() const { return m_pProzent; }

public slots:
    void accept() override;
    void reject() override;
    /// The job has ended.
    void OnJobEnd();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    QString m_strCmdLine;
    CUpdateJob::Anzeige m_anzeige;
    QThread* m_pJob = nullptr;
    bool m_bEnde = false;
    QLabel* m_pAktion = nullptr;
    QLabel* m_pVon = nullptr;
    QLabel* m_pNach = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    QLabel* m_pProzent = nullptr;
};
