#pragma once
// CImportBefehl: the two commands that bring picture files from folders into the program.
// "Bilder importieren ..." (32779) stores them as new pictures of the current database
// (CBildImport); "Bilder anzeigen ..." (32777) loads them into the shown list as unsaved
// pictures that keep their file path as Dateiname. Both collect the files of the folders
// the dialog names, filter them by the last-write date and by the pixel area.
//
// GUI thread only. The object borrows the database access object and the shown list; the
// main window's part comes through ImportDienste.

#include "admin/BildImport.h"

#include <QtCore/QStringList>
#include <functional>

class CDlgShowBilder;
class QWidget;

struct ImportDienste
{
    /// What the import run needs of the main window.
    ImportUmgebung umgebung;
    /// The dialogs' parent.
    QWidget* eltern = nullptr;
    /// Runs a dialog modally; true on OK. Empty: DoModal.
    std::function<bool(CDlgShowBilder& dialog)> dialogAusfuehren;
    /// The drive list of the dialogs' "Laufwerke ..." button; empty: the button does nothing.
    std::function<bool(QWidget* parent, QString& liste)> laufwerkWahl;
};

class CImportBefehl
{
public:
    CImportBefehl(CKuvo& kuvo, CBildArray& liste, ImportDienste dienste = {});

    /// Appends the files with an extension of `strExtensionen` (upper case, ".JPG;..."; empty
    /// takes every file) in every folder of `strOrdner` (separated by ';'), with their
    /// sub-folders when `bRekursiv`, to `ergebnis`. Esc ends the collection; what was found
    /// stays. Symbolic links are not followed.
    static void SammleBilddateien(
        const QString& strExtensionen, const QString& strOrdner, bool bRekursiv, QStringList& ergebnis);
    /// Removes the files whose last-write day lies outside `strVon`..`strBis` (each used
    /// only when it holds exactly 10 characters). Files whose times cannot be read stay.
    static void FiltereNachDatum(QStringList& dateien, const QString& strVon, const QString& strBis);

    /// Empties `liste` and loads `dateien` into it as unsaved pictures (Dateiname = the
    /// path, no key) that lie within the pixel-area bounds, in the files' order: thumbnails
    /// are decoded at reduced size on all cores, metadata and frames read beside them, no
    /// picture decoded in full. Progress "Lade Bilder ...", Esc stops and keeps what is
    /// loaded; user input reaches only `pEingabe` meanwhile. Hint 11 through `hinweis` when
    /// the list is not empty afterwards.
    static void ZeigeBilddateien(CBildArray& liste, const QStringList& dateien, const QString& strPixelVon,
        const QString& strPixelBis, const std::function<void(int)>& hinweis, QWidget* pEingabe = nullptr);

    /// "Bilder importieren ...".
    void Importieren();
    /// "Bilder anzeigen ...".
    void Anzeigen();

    /// The result of the last Importieren (tests).
    const CBildImport::Ergebnis& LetzterImport() const { return m_letzter; }

private:
    bool Ausfuehren(CDlgShowBilder& dialog);

    CKuvo& m_kuvo;
    CBildArray& m_liste;
    ImportDienste m_dienste;
    CBildImport::Ergebnis m_letzter;
};
