#pragma once
// CPageDownload: the download page of the version-check program. Reached from "Zum Download ..."
// of the version-test page: fetches the new program file into this program's own folder (size,
// progress, percent and speed shown at most ten times a second and once at the end), checks it,
// asks the main program to close, puts the file in its place (ProgrammErsetzen), starts it again
// and hands the clean-up of this program to the new instance.
//
// Nothing replaces the program unless: the block names a bare file to load, this program's own
// folder as the download folder and the peer's own program file as the target; the server
// answered 200 with the announced length (at most 512 MiB); the file is a program of this computer
// with the offered version, higher than the installed one, and the content list's hash when it
// gives one; and the old program has ended. A failed replacement keeps the download (it can be
// saved elsewhere); closing then deletes it and starts the old program, unless that still runs.
//
// GUI thread only; the transfer is a QNetworkReply on that thread. The bytes go to the file through
// one reused block as they arrive and, when the content list gives a hash, into the SHA-256 the
// check compares, so the file is not read again.

#include "helpers/holvenar/DownloadPruefung.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <functional>
#include <optional>

class QFile;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class CHolvenarDlg;

class CPageDownload : public QWidget
{
    Q_OBJECT

public:
    /// Results of Download.
    enum Ergebnis : int {
        FERTIG = 1,
        KEINE_VERBINDUNG = 2,
        ABGEBROCHEN = 4,
        NICHT_GESPEICHERT = 5,
        UNGUELTIG = 6
    };
    /// Largest download taken.
    static constexpr qint64 kMaxDownload = qint64(512) << 20;

    explicit CPageDownload(QWidget* pParent);
    ~CPageDownload() override;

    /// Shows the page, takes the block's names and starts the transfer.
    void Start();
    /// The transfer, then the replacement.
    void DownloadAndReplace();
    /// Fetches "software/<strQuelle>" into `strZiel`; `fertig` gets an Ergebnis. With `bSummieren`
    /// the bytes are summed as they arrive (DateiSumme), for a content list that gives a hash.
    void Download(const QString& strQuelle, const QString& strZiel, std::function<void(int)> fertig,
        bool bSummieren = false);
    void UpdateCancelText();
    /// Ends a running transfer at once and deletes its file (the dialog closes).
    void Abbrechen();

    /// The SHA-256 of the last download that ended FERTIG and was asked to sum, summed as it was
    /// written; nullopt otherwise.
    const std::optional<QByteArray>& DateiSumme() const { return m_dateiSumme; }
    bool IstBeschaeftigt() const { return m_bBusy; }
    bool DownloadBehalten() const { return m_bDownloadKept; }
    QPushButton* CancelKnopf() const { return m_pCancel; }
    QPushButton* VerschiebenKnopf() const { return m_pVerschieben; }
    QLabel* Hinweis() const { return m_pHinweis; }

    bool m_bBusy = false;
    bool m_bCancel = false;
    bool m_bDownloadKept = false;
    QString m_csQuellDatei;
    QString m_csZielDatei;
    QString m_csModulFileName;
    QString m_csCmdLine;

public slots:
    void OnCancel();
    void OnBtnVerschieben();

private:
    void ersetze();
    void behalten();
    void ende(int nStatus);
    void anzeigen(bool bJetzt);
    void downloadEnde(int nErgebnis);

    CHolvenarDlg* m_pDlg = nullptr;
    QNetworkAccessManager* m_pNetz = nullptr;
    QByteArray m_block; ///< the transfer's block, kept from one piece to the next
    DownloadPruefung::CSumme m_summe;
    bool m_bSummieren = false;
    std::optional<QByteArray> m_dateiSumme;
    QPointer<QNetworkReply> m_pReply;
    QFile* m_pDatei = nullptr;
    std::function<void(int)> m_fertig;
    qint64 m_nGroesse = 0;
    qint64 m_nGelesen = 0;
    QElapsedTimer m_start;
    QElapsedTimer m_anzeige;
    bool m_bAltLaeuft = false;

    QProgressBar* m_pFortschritt = nullptr;
    QLabel* m_pProzent = nullptr;
    QLabel* m_pHinweis = nullptr;
    QLabel* m_pGroesse = nullptr;
    QLineEdit* m_pDatei1012 = nullptr;
    QPushButton* m_pVerschieben = nullptr;
    QLabel* m_pSpeed = nullptr;
    QPushButton* m_pCancel = nullptr;
};
