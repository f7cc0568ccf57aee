#pragma once
// CKorvinaxApp: the application object. It chooses the program INI, hands over to a pending
// update before anything else is built, reads the command line and the command file,
// upgrades the database registry, installs everything the core needs through one
// CoreServices scope, creates the document and the main window, and finally does what the
// command line asked for (a named file, picture files, the short help, a command-file show).
// ExitInstance writes the recent-databases list and removes the INI copy this run made.
// Besides, it offers the services of the program's commands: OnFileNew after the current
// database changed, the recent databases and the printer set-up.
//
// What the start reads from outside (arguments, environment folders, Shift, the program
// folder) comes in as one Umgebung, and what it hands over to parts built elsewhere goes
// through IStartAnschluss, so tests start the whole program in-process on a temporary
// configuration folder.
//
// Lifetime: one object for the run, made in main after the QApplication; the program may
// reach it through Instance(). Services it installs point at its own members; the scope is
// taken back only after the main window and the document are gone. Main thread only.

#include "core/services/CoreServices.h"
#include "shell/services/KorvinaxRueckmeldung.h"
#include "shell/start/IniLocation.h"
#include "shell/start/MyCommandLineInfo.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CKorvinaxDoc;
class CMainFrame;
class CMyRecentFileList;
class CUndoData;
class IStartAnschluss;
class PrivateProfile;
class QPrinter;
class SitzungsEnde;

class CKorvinaxApp
{
public:
    /// What the start takes from outside the program.
    struct Umgebung
    {
        /// The command-line arguments without the program itself.
        QStringList arguments;
        /// The folders the program INI is chosen from.
        IniLocation::Inputs ini;
        /// The program folder, ending with "/".
        QString programDir;
        /// The Shift key was down when the program started.
        bool shift = false;
        /// Sets the outside starter's "ready for the slide show" event; true when it
        /// existed. Null: the program's named event.
        std::function<bool(const QString& name)> readyEvent;
        /// The message box; null: a QMessageBox.
        CKorvinaxRueckmeldung::BoxSeam box;
        /// Parts built elsewhere; null: trace lines only (StartAnschluss). Not owned.
        IStartAnschluss* anschluss = nullptr;
    };

    /// The environment of this process with `arguments` (argv without the program).
    static Umgebung ProzessUmgebung(const QStringList& arguments);

    explicit CKorvinaxApp(Umgebung umgebung);
    ~CKorvinaxApp();
    CKorvinaxApp(const CKorvinaxApp&) = delete;
    CKorvinaxApp& operator=(const CKorvinaxApp&) = delete;

    /// The application of this run, or null outside one.
    static CKorvinaxApp* Instance();

    /// The start, in the program's fixed order. False: the program ends without entering
    /// the event loop (an update was started, the registry could not be upgraded).
    bool InitInstance();
    /// Writes the recent-databases list and deletes the INI copies this run made; 0.
    int ExitInstance();
    /// The session ends or a termination signal came (SIGTERM, SIGHUP): runs the main
    /// window's normal close and ends the event loop, so that ExitInstance follows. While a
    /// long operation runs, its pump holds the close back and stops the work; the close is
    /// tried again until it went through.
    void BeendeSitzung();

    // ---- services of the commands ----

    /// Re-initialises the document and its views after the current database changed: the
    /// pending edits are stored, the contents dropped, the current database opened.
    void OnFileNew();
    /// Recent database `nID` (57616-57631): makes it the current database.
    void OnOpenRecentDatabase(int nID);
    /// The printer set-up dialog (DruckDialoge's runner) for the program's printer.
    void OnFilePrintSetup();
    /// The program's one printer, made on first use at the device's own resolution: the
    /// printer set-up, the print dialogs, print and preview share it for the run.
    QPrinter& Drucker();
    /// Whether the printer has been made yet.
    bool HatDrucker() const { return m_pDrucker != nullptr; }
    /// Sets the main window's title (FensterTitel) and returns the document; null without
    /// a main window.
    CKorvinaxDoc* SetFensterTitel(const QString& strText = QString());

    // ---- what the program reads of the start ----

    CKorvinaxRueckmeldung& Rueckmeldung() { return m_rueckmeldung; }
    /// The program INI in use; null when no location could be used (defaults only).
    PrivateProfile* Profil() const;
    const CMyCommandLineInfo& CmdInfo() const { return m_cmdInfo; }
    CMyCommandLineInfo& CmdInfo() { return m_cmdInfo; }
    CMyRecentFileList* RecentDB() const { return m_pRecentDB.get(); }
    CKorvinaxDoc* Dokument() const { return m_pDoc.get(); }
    CMainFrame* Hauptfenster() const { return m_pMainFrame.get(); }
    /// The parts built outside the application (never null).
    IStartAnschluss& Anschluss() const { return *m_pAnschluss; }
    /// The thumbnail cell (edge from [Thumbnail] Size); the thumbnail page changes it.
    QSize GetThumbnailZelle() const { return m_thumbnailZelle; }
    void SetThumbnailZelle(QSize zelle) { m_thumbnailZelle = zelle; }
    /// Switches how thumbnails are made ([Write] Intern) for the whole process.
    void SetThumbnailIntern(bool bIntern);
    /// Where the undo records the core delivers go: the undo list of the main window, which
    /// sets it when it attaches and takes it away (empty) before it dies. Without one a
    /// record is dropped.
    void SetUndoZiel(std::function<void(std::unique_ptr<CUndoData>)> ziel) { m_undoZiel = std::move(ziel); }

    const QString& GetIniFolder() const { return m_strIniFolder; }
    const QString& GetProgDir() const { return m_strProgDir; }
    const QString& GetHelpPfad() const { return m_strHelpPfad; }
    bool IsShiftBeimStart() const { return m_bShiftBeimStart; }
    bool IsU3() const { return m_bU3; }
    const QString& GetU3DevicePath() const { return m_strU3DevicePath; }
    int GetOSTyp() const { return m_nOSTyp; }
    unsigned GetProzessorMHz() const { return m_nProzessorMHz; }

private:
    /// Makes `strPfad` the program INI (and the debug channel's); empty: none.
    void SetzeProfil(const QString& strPfad);
    /// Installs `edit` applied to the current set.
    void Dienste(const std::function<void(CoreServices&)>& edit);
    /// The shell command: the document, the main window, and the first update of the
    /// document (the current database, or the named file's folder).
    bool ProcessShellCommand();

    Umgebung m_umgebung;
    IStartAnschluss* m_pAnschluss;

    // The INIs this run used: the one in use is the last; earlier ones stay alive as long
    // as the scope, because an installed set may still point at them.
    std::vector<std::unique_ptr<PrivateProfile>> m_profile;
    CKorvinaxRueckmeldung m_rueckmeldung;
    std::function<void(std::unique_ptr<CUndoData>)> m_undoZiel;
    // Declared after everything the set points at that must outlive it, and before the
    // document and the window, which die first.
    std::optional<CoreServices::Scope> m_dienste;

    CMyCommandLineInfo m_cmdInfo;
    std::unique_ptr<CMyRecentFileList> m_pRecentDB;
    std::unique_ptr<QPrinter> m_pDrucker;

    QString m_strIniFolder;
    QString m_strProgDir;
    QString m_strHelpPfad;
    QString m_strU3DevicePath;
    bool m_bShiftBeimStart = false;
    bool m_bU3 = false;
    int m_nOSTyp = 0;
    unsigned m_nProzessorMHz = 0;
    QSize m_thumbnailZelle { 100, 100 };

    std::unique_ptr<CKorvinaxDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    // From the start of InitInstance to the end of the run; its handlers call BeendeSitzung.
    std::unique_ptr<SitzungsEnde> m_pSitzungsEnde;
};
