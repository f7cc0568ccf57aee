#pragma once
// CHtmlExport: the modal sheet "HTML Seite erzeugen" (string 245) and the gallery run it offers.
// Its pages write their values into [HTML] when they are applied; the run reads its whole snapshot
// back from there (HtmlEinstellungen), so the INI file is the one channel from the pages to it.
//
// The run (CHtmlPageAllg's button 1180): apply every page in order, check the folders, offer to
// delete old files, prepare (ExportBild without a picture: snapshot, background and navigation
// files, the navigation buttons), export the chosen pictures, write the pages (SeitenSchreiben).
// The pictures' files are made on a pool of workers (export/HtmlBildJob.h over
// ui/work/OrderedPipeline.h); the GUI thread takes the results in export order under the
// LongOperationPump, counts them on the page and polls Esc, which drops the pictures not yet
// taken together with their files.
//
// A local object of the command's handler for one modal run. GUI thread only.

#include "export/HtmlBildJob.h"
#include "export/HtmlBildTexte.h"
#include "export/HtmlEinstellungen.h"
#include "export/HtmlSeiten.h"
#include "ui/param/EigenschaftsBlatt.h"
#include "ui/param/ParamSeite.h"

#include <QtCore/QList>
#include <QtCore/QUrl>
#include <functional>

class CBild;
class CBildArray;
class CHtmlPageAllg;
class CHtmlPageNavigation;

/// What the sheet needs of the window.
struct HtmlExportAnschluss
{
    /// The shown list (borrowed while the sheet is open).
    CBildArray* pListe = nullptr;
    /// The INI the pages and the run use; null: the program INI.
    PrivateProfile* pIni = nullptr;
    /// Opens the start page ("HTML Seite anzeigen"); empty: QDesktopServices::openUrl.
    std::function<void(const QUrl& url)> oeffnen;
    /// The window that keeps its input while the run works (the sheet when null).
    QWidget* pEingabe = nullptr;
    /// Texts of the header lines the picture does not hold itself.
    HtmlTextQuellen quellen;
};

class CHtmlExport : public CEigenschaftsBlatt
{
    Q_OBJECT

public:
    explicit CHtmlExport(HtmlExportAnschluss anschluss, QWidget* parent = nullptr);
    ~CHtmlExport() override;

    /// Takes the marked count and makes every page (OnInitDialog of the sheet).
    void OnInitDialog();
    int DoModal();

    CHtmlPageAllg& Allg() const { return *m_pAllg; }
    CHtmlPageNavigation& Navigation() const { return *m_pNavigation; }
    CBildArray* Liste() const { return m_anschluss.pListe; }
    int MarkierteAnzahl() const { return m_nMarkiert; }
    const HtmlExportAnschluss& Anschluss() const { return m_anschluss; }

    /// Without a picture: prepares a run (clears records and errors, reads the snapshot,
    /// copies the background and extended-navigation files, makes the navigation buttons);
    /// false ends the run. With a picture: exports it under `nIndex` now (on this thread).
    bool ExportBild(CBild* pBild, int nIndex);
    /// Exports `bilder` with the export indexes 0, 1, ... on the pool; `fortschritt` gets the
    /// number taken so far after each picture and returns false to stop (Esc): the pictures
    /// not yet taken are dropped with their files. Returns the number taken.
    int ExportiereBilder(const QList<CBild*>& bilder, const std::function<bool(int)>& fortschritt);
    /// Shows the failed pictures, writes every page, names the pages that could not be written
    /// and sets the result path: the start page when it was written, else empty.
    bool SeitenSchreiben();
    void BilderLoeschen();
    QString GetStartseite() const;

    const QString& ErgebnisPfad() const { return m_strErgebnis; }
    const QList<HTMLBILD>& Bilder() const { return m_bilder; }
    /// The error-list lines of the pictures that failed: file, then reason.
    const QStringList& Fehler() const { return m_fehler; }
    const HtmlEinstellungen& Einstellungen() const { return m_e; }
    /// Pages that could not be written in the last run.
    const QStringList& SeitenFehler() const { return m_seitenFehler; }

private:
    /// The order of one picture's files (names from the snapshot, the picture's path).
    HtmlBildAuftrag Auftrag(CBild& bild, int nIndex) const;
    /// The record of a picture whose files were made.
    HTMLBILD Record(
        const CBild& bild, const HtmlBildAuftrag& auftrag, const HtmlBildErgebnis& ergebnis) const;
    /// Copies a background or extended-navigation file into the target folder under its name in
    /// lower case, replacing what is there; returns that name (empty for an empty path). The
    /// copy's errno value (0: copied, or nothing to copy) goes to `pErrno`.
    QString KopiereInZiel(const QString& strPfad, int* pErrno = nullptr) const;

    HtmlExportAnschluss m_anschluss;
    ParamDienste m_dienste;
    CHtmlPageAllg* m_pAllg = nullptr;
    CHtmlPageNavigation* m_pNavigation = nullptr;
    int m_nMarkiert = 0;
    QString m_strErgebnis;
    QList<HTMLBILD> m_bilder;
    QStringList m_fehler;
    QStringList m_seitenFehler;
    HtmlEinstellungen m_e;
    HtmlNavigation m_nav;
};
