#pragma once
// IDatenbankAnschluss: how the administration and acquisition library attaches the dialogs
// and import functions behind the main window's database commands. The shell does the
// frame's side of each command (hints, read-only checks, what happens after OK); the
// library supplies only the dialog or the import. A command stays disabled until its
// dialog or import is attached.
//
// GUI thread only, at start-up (attaching again replaces; an empty function detaches).

#include "core/exchange/BildDatenEintrag.h"
#include "ui/anschluss/DatenbankInfoDaten.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class QWidget;

/// The import options the frame hands to the picture import.
struct IMPORTOPTION
{
    int nSpeichernAls = 0; ///< 0 keep the file type, 1 BMP, 2 GIF, 3 PNG, 4 TIF, 5 JPG
    QString strMinPixel; ///< smallest pixel area (empty: no limit)
    QString strMaxPixel; ///< largest pixel area (empty: no limit)
};

class IDatenbankAnschluss
{
public:
    /// A modal dialog whose result the frame does not read.
    using Dialog = std::function<void(QWidget* pParent)>;
    /// A modal dialog; true when it ended with OK.
    using OkDialog = std::function<bool(QWidget* pParent)>;

    /// What the search for outside databases chose.
    struct ExterneWahl
    {
        int nErgebnis = 0; ///< the dialog's result; 0 = nothing chosen
        int nModus = 0; ///< 1 open, 2 open and show; anything else: nothing
        QString strOrdner; ///< the chosen database folder
        bool bReadOnly = false; ///< open it read-only
    };
    using ExterneSuche = std::function<ExterneWahl(QWidget* pParent)>;

    /// The information dialog on the block the frame filled.
    using InfoDialog = std::function<void(const INFODLG_DATEN& daten, QWidget* pParent)>;

    /// Imports picture files into the open database in one run: the files, the options
    /// (null: the import's defaults), per file its texts (null: none; else one entry per
    /// file, in step).
    using ImportBilder = std::function<void(
        const QStringList& dateien, const IMPORTOPTION* pOption, const CBildDatenArray* pDaten)>;

    /// Lets the user overwrite the current picture's values with a record from the
    /// clipboard (the record and the path of its picture), after confirmation.
    using Ueberschreiben = std::function<void(const QString& strPfad, const BILDDATEN_EINTRAG& eintrag)>;

    /// The dialogs of 32797 (test), 32853 (all databases), 32927 (archive), 32885 (import
    /// an outside database), 32936 (link outside databases) and 32840 (the exchange-file
    /// import, run with the frame; only on a database that keeps copies).
    virtual void SetzeDialog(unsigned nID, Dialog dialog) = 0;
    /// 32880 (management) and 32881 (choice; the dialog starts without a preset): after
    /// OK the frame makes the registry's current database the open one.
    virtual void SetzeAuswahlDialog(unsigned nID, OkDialog dialog) = 0;
    /// 32925: the frame opens the chosen folder (modes 1 and 2) and fills the list (2).
    virtual void SetzeExterneSuche(ExterneSuche suche) = 0;
    /// 32798.
    virtual void SetzeInfoDialog(InfoDialog dialog) = 0;
    /// The import behind 32790 and 32874.
    virtual void SetzeImportBilder(ImportBilder import) = 0;
    /// The overwrite behind 32937.
    virtual void SetzeUeberschreiben(Ueberschreiben ueberschreiben) = 0;

protected:
    ~IDatenbankAnschluss() = default;
};
