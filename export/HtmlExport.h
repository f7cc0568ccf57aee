#pragma once
// CHtmlExport: the modal sheet "HTML Seite erzeugen" (string 245) and the gallery run it offers.
// Its eight pages write their values into [HTML] when they are applied, and into the sheet's overlay
// of [HTML]; the run reads its whole snapshot from the overlay and the INI file (HtmlEinstellungen),
// so it uses what the pages show even when the INI file is read-only.
//
// The settings of all pages can be saved to and loaded from a ".dbhtml" file (LoadSaveSettings):
// a version and the pages' blocks in a fixed order (CTobArchiv). A file is read whole and
// checked before any page changes: a damaged, short or foreign file changes nothing and is
// reported. Saving replaces the file in one step, so a failed save keeps the earlier file.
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
#include <QtGui/QColor>
#include <functional>
#include <optional>

class CBild;
class CBildArray;
class CHtmlPageAllg;
class CHtmlPageDateinamen;
class CHtmlPageHintergrund;
class CHtmlPageLayout;
class CHtmlPageLayout1;
class CHtmlPageMeta;
class CHtmlPageNavigation;
class CHtmlPageNavigationEx;
class CHtmlSeite;
struct BRUSHDATEN;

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
    /// The brush dialog of the page "Navigation" (true when OK changed the brush); empty: CDlgPinsel.
    std::function<bool(QWidget* parent, BRUSHDATEN& daten)> pinselDialog;
    /// The colour dialog of the pages; empty: QColorDialog.
    std::function<std::optional<QColor>(QWidget* parent, QColor start)> farbDialog;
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
    CHtmlPageLayout& Layout() const { return *m_pLayout; }
    CHtmlPageLayout1& Layout1() const { return *m_pLayout1; }
    CHtmlPageHintergrund& Hintergrund() const { return *m_pHintergrund; }
    CHtmlPageDateinamen& Dateinamen() const { return *m_pDateinamen; }
    CHtmlPageNavigation& Navigation() const { return *m_pNavigation; }
    CHtmlPageNavigationEx& NavigationEx() const { return *m_pNavigationEx; }
    CHtmlPageMeta& Meta() const { return *m_pMeta; }
    /// The values the pages applied, which the run reads before the INI file.
    const HtmlWerte& Werte() const { return m_werte; }

    /// "Laden ..." (`bSpeichern` false) and "Speichern ..." of the page "Allgemein": the file
    /// dialog (starting in [HTML] ArchivPath), then the file.
    void LoadSaveSettings(bool bSpeichern);
    /// The settings file of what the pages show: version 1, then the pages' blocks.
    QByteArray EinstellungenSchreiben();
    /// Puts a settings file's values into the pages, which then count as changed; false, with no
    /// page changed, when the bytes are not one whole settings file.
    bool EinstellungenLesen(QByteArrayView bytes);
    /// Writes the settings file to `strPfad` in one step; false (the earlier file kept) when that
    /// fails, with the system's words in `pFehler`.
    bool EinstellungenSpeichern(const QString& strPfad, QString* pFehler = nullptr);
    /// Reads `strPfad` into the pages; false, with no page changed, when it cannot be read or is
    /// not a whole settings file.
    bool EinstellungenLaden(const QString& strPfad);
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

    /// The pages in the order of their blocks in the settings file.
    QList<CHtmlSeite*> DateiReihenfolge() const;
    PrivateProfile* Ini() const;

    HtmlExportAnschluss m_anschluss;
    ParamDienste m_dienste;
    HtmlWerte m_werte;
    CHtmlPageAllg* m_pAllg = nullptr;
    CHtmlPageLayout* m_pLayout = nullptr;
    CHtmlPageLayout1* m_pLayout1 = nullptr;
    CHtmlPageHintergrund* m_pHintergrund = nullptr;
    CHtmlPageDateinamen* m_pDateinamen = nullptr;
    CHtmlPageNavigation* m_pNavigation = nullptr;
    CHtmlPageNavigationEx* m_pNavigationEx = nullptr;
    CHtmlPageMeta* m_pMeta = nullptr;
    int m_nMarkiert = 0;
    QString m_strErgebnis;
    QList<HTMLBILD> m_bilder;
    QStringList m_fehler;
    QStringList m_seitenFehler;
    HtmlEinstellungen m_e;
    HtmlNavigation m_nav;
};
