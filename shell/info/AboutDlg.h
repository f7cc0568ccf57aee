#pragma once
// The about box (dialog 100): the program's modules with their versions (list 2832, columns
// "Dateiname" and "Version"), the operating-system line (1100), the INI line (1524; a double
// click opens the INI with the desktop's program for it, never through a shell) and the
// button "Aufrufparameter ..." (2833), which shows the command-line usage text.
//
// Rows: the program file with its own version, the picture-conversion plug-in when one is
// bound, then every other loaded module. A library's version is the number after ".so." in
// its file name ("libtiff.so.6.0.0" gives "6.0.0"); a module without one gets no row.
//
// Everything it reads from the system comes in an Anschluss; Standard() fills one from the
// running process, tests fill their own. The application opens it for command 57664:
//   CAboutDlg::Zeige(mainWindow, iniPfad);
// GUI thread only.

#include <QtWidgets/QDialog>

#include <functional>

class CNeuListCtrl;
class QLabel;
class QPushButton;
class QUrl;

class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    struct Anschluss
    {
        /// The loaded files, the program first (CMyPsapi::m_Modules).
        QStringList module;
        /// The program file and its version text.
        QString programmDatei;
        QString programmVersion;
        /// The bound conversion plug-in's file; empty when none.
        QString pluginDatei;
        /// The program INI's full path.
        QString iniPfad;
        /// The operating-system line (BetriebssystemZeile).
        QString systemZeile;
        /// The usage text of the command line.
        QString aufrufText;
        /// Opens a file with the desktop's program for it; true when the desktop took it.
        std::function<bool(const QUrl&)> oeffnen;
    };

    /// An Anschluss from the running process, the system and the program's INI `iniPfad`.
    static Anschluss Standard(const QString& iniPfad);

    explicit CAboutDlg(Anschluss anschluss, QWidget* parent = nullptr);

    /// Command 57664: the about box over `parent` for the program INI `iniPfad`, modal.
    static int Zeige(QWidget* parent, const QString& iniPfad);
    ~CAboutDlg() override;

    /// Fills the list and the lines (DoModal calls it; tests call it directly).
    void OnInitDialog();
    int DoModal();

    /// Opens the usage-text dialog, modally.
    void OnAufrufparameter();

    CNeuListCtrl* ModulListe() const { return m_pListe; }
    QLabel* SystemZeile() const { return m_pSystem; }
    QLabel* IniZeile() const { return m_pIni; }
    QPushButton* AufrufKnopf() const { return m_pAufruf; }

    /// The version of a library file: the text after ".so." in its name; empty without one.
    static QString SoVersion(const QString& pfad);
    /// "%s    Version: %s (%d) - %s": the system's name (PRETTY_NAME of `osRelease`, the text
    /// of an os-release file; else NAME; else "Linux"), "major.minor" of the kernel release,
    /// its third number, and the kernel's version text.
    static QString BetriebssystemZeile(
        const QString& osRelease, const QString& kernelRelease, const QString& kernelVersion);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddModulZeile(const QString& pfad, const QString& version);

    Anschluss m_anschluss;
    CNeuListCtrl* m_pListe = nullptr;
    QLabel* m_pSystem = nullptr;
    QLabel* m_pIni = nullptr;
    QPushButton* m_pAufruf = nullptr;
};
