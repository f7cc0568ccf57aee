#pragma once
// CPageVersionstest: the version-test page of the version-check program. Started by the dialog
// once the block is there; fetches the content list (CServerAbfrage), shows one of three results
// and offers "Zum Download ..." only when a newer version exists. While it works, the progress
// bar moves and closing asks first.
//
// GUI thread only.

#include "helpers/holvenar/Versionstest.h"

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

class QProgressBar;
class QPushButton;
class CHolvenarDlg;

class CPageVersionstest : public QWidget
{
    Q_OBJECT

public:
    explicit CPageVersionstest(QWidget* pParent);

    /// Records the dialog and starts the test.
    void Start();
    /// The test itself: busy, fetch; the end comes through the fetch's result.
    void Versionstest();
    /// Ends a running fetch (the dialog closes).
    void Abbrechen();
    /// Captions of the cancel button: "Abbrechen" while busy, else "Fenster schließen".
    void UpdateCancelText();

    bool IstBeschaeftigt() const { return m_bBusy; }
    /// The content list the last test read (decoded), else empty.
    QString Inhalt() const { return m_abfrage.Inhalt(); }
    QPushButton* CancelKnopf() const { return m_pCancel; }
    QPushButton* DownloadKnopf() const { return m_pZumDownload; }
    QProgressBar* Fortschritt() const { return m_pFortschritt; }

public slots:
    void OnCancel();
    void OnBtnZumDownload();

private:
    void OnTimer();
    void ende(int nErgebnis);

    CHolvenarDlg* m_pDlg = nullptr;
    bool m_bBusy = false;
    CServerAbfrage m_abfrage;
    QTimer m_timer;
    QProgressBar* m_pFortschritt = nullptr;
    QPushButton* m_pZumDownload = nullptr;
    QPushButton* m_pCancel = nullptr;
};
