#pragma once
// CHolvenarDlg: the version-check program's one dialog "Software-Update": the status line, the
// version-test page and the download page below it, the hidden end of the talk with the main
// program. The title comes from the received block.
//
// Closing (close box, Esc) goes to the visible page, which asks while it works; a page that
// closes sets m_bClosing, sends this program's file to the main program (once) and ends the
// dialog. Enter closes nothing. "Inf&o über Holvenar..." sits in the context menu and on F1.
//
// GUI thread only.

#include "helpers/holvenar/MyCommWndChild.h"

#include <QtWidgets/QDialog>
#include <functional>

class CStatusLine;
class CPageVersionstest;
class CPageDownload;

class CHolvenarDlg : public QDialog
{
    Q_OBJECT

public:
    /// The codes the dialog takes from its communication end (as its own messages).
    enum Code : int { CODE_SPUR = 4, CODE_VERSIONSTEST = 5 };

    /// What the dialog needs of the system; empty members take the real ones.
    struct Anschluss
    {
        CMyCommWndChild::Anschluss komm;
        /// The update server's base address. Default: KORVINAX_UPDATE_SERVER, else the
        /// program's standard address.
        QString strServer;
        /// Shows a text in a message box (the traces and the type checks). Default: QMessageBox.
        std::function<void(const QString& strText)> hinweis;
        /// Asks a Yes/No question with No as the default; true for Yes. Default: QMessageBox.
        std::function<bool(const QString& strText)> frage;
        /// The program file process `nPid` runs. Default: the link /proc/<pid>/exe.
        std::function<QString(qint64 nPid)> programmVon;
        /// Asks where to save a file, proposing `strVorschlag`; empty for Cancel. Default: the
        /// save-as dialog ("Programmdatei (*.exe)", "Alle Dateien (*.*)" chosen).
        std::function<QString(const QString& strVorschlag)> speichernUnter;
    };

    /// The variable that hands over the update server's base address.
    static constexpr char kServerVariable[] = "KORVINAX_UPDATE_SERVER";

    CHolvenarDlg();
    explicit CHolvenarDlg(Anschluss anschluss, QWidget* pParent = nullptr);
    ~CHolvenarDlg() override;

    /// The dialog's own messages: CODE_SPUR shows `strText`, CODE_VERSIONSTEST starts the test.
    void OnUserMessage(int nCode, const QString& strText);

    /// The way out of every page (and of a session's end): m_bClosing, this program's file to
    /// the main program, end of the dialog.
    void Schliessen();

    /// Opens the about box.
    void OnAbout();

    /// Places both pages below the status line.
    void PlacePages();

    void Hinweis(const QString& strText);
    bool Frage(const QString& strText);
    QString ProgrammVon(qint64 nPid) const;
    QString SpeichernUnter(const QString& strVorschlag);

    CMyCommWndChild& Komm() { return m_komm; }
    CStatusLine* StatusLine() const { return m_pStatus; }
    CPageVersionstest* Versionstest() const { return m_pVersionstest; }
    CPageDownload* Download() const { return m_pDownload; }
    QString ServerAdresse() const { return m_anschluss.strServer; }
    void SetServerAdresse(const QString& strServer) { m_anschluss.strServer = strServer; }

    bool m_bClosing = false;

public slots:
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    Anschluss m_anschluss;
    CMyCommWndChild m_komm;
    CStatusLine* m_pStatus = nullptr;
    CPageVersionstest* m_pVersionstest = nullptr;
    CPageDownload* m_pDownload = nullptr;
    QAction* m_pInfo = nullptr;
};
