#pragma once
// IStartAnschluss: what the start hands over to pieces of the program that are not in the
// application object: the update from an update folder, linking the external databases a
// command file names, the text pane's logo, the full-screen window of a named file, the
// picture files of the command line and the short help. Each is one call at its place in
// the start order. A step whose feature is not in the program yet only leaves a trace line
// (StartAnschluss), so the start order is complete and tested before every feature is.
//
// Main thread only; the application does not own the object.

#include <QtCore/QString>
#include <QtCore/QStringList>

class QWidget;

class IStartAnschluss
{
public:
    virtual ~IStartAnschluss() = default;

    /// Hands over to the update in `strOrdner` (an existing folder). Non-zero: the updater
    /// was started and the program must end at once, without a window.
    virtual int Update(const QString& strOrdner) = 0;
    /// Links the external databases of a command file's Import_Path before the main window
    /// exists (group and read-only switch from the command file).
    virtual void VerknuepfeExterneDatenbanken(
        const QString& strOrdner, const QString& strGruppe, bool bReadOnly)
        = 0;
    /// Starts the text pane's logo animation (the main window is shown).
    virtual void StarteLogo() = 0;
    /// A named file was opened: brings its full-screen window to the front. False when
    /// there is none.
    virtual bool AktiviereVollbild() = 0;
    /// Shows the picture files named on the command line as unsaved pictures.
    virtual void ZeigeBilddateien(const QStringList& dateien) = 0;
    /// Opens the short help of the first start (the main window is shown).
    virtual void ZeigeKurzhilfe() = 0;
    /// The main window `rahmen` is being built: creates the hidden window through which the
    /// update program talks to this one, as a child of `rahmen` (it lives as long as the
    /// main window).
    virtual void ErzeugeKommunikation(QWidget& rahmen) = 0;
};

/// The hand-over to the parts of the program. The update runs from the update folder (it
/// ends in a normal start while the updater is not built in), picture files of the command
/// line go into the main window's shown list, the short help opens in the main window and the
/// main window gets the communication end for the version-check program, and the text pane
/// runs its logo; the external databases of a command file are linked through the feature
/// list (shell/start/Features.h). The full-screen window, not built yet, leaves a trace line.
class StartAnschluss : public IStartAnschluss
{
public:
    int Update(const QString& strOrdner) override;
    void VerknuepfeExterneDatenbanken(
        const QString& strOrdner, const QString& strGruppe, bool bReadOnly) override;
    void StarteLogo() override;
    bool AktiviereVollbild() override;
    void ZeigeBilddateien(const QStringList& dateien) override;
    void ZeigeKurzhilfe() override;
    void ErzeugeKommunikation(QWidget& rahmen) override;
};
