#pragma once
// CMainFrame: the program's main window. It carries the title, the menus, tool bars and keys
// of every command (available as far as their handlers are built), the zoom bar and the
// database bar "Korvinax" with the database selector on the second row, the status bar with
// its panes and progress bar (CMyStatusBar), and a splitter whose text pane and picture view
// are still empty. Long operations, the database access object and the views report through
// its status services.
//
// It is the document's main window (IKorvinaxRahmen), the feedback object's status bar
// (IStatusAnzeige) and the frame services every feature library is handed (IRahmenDienste);
// the feature libraries attach through the one list of shell/start/Features.h. Its first update opens the
// current database, or for a file named on the command line that file's folder as a temporary read-only
// database.
//
// Closing is refused while a long operation runs. Otherwise it saves the placement (section
// "Allgemein"), stores pending edits, puts the open database on the recent list, closes it and
// frees the temporary database registrations; the application's ExitInstance follows.
//
// GUI thread only. The application owns the window; the document outlives it.

#include "shell/befehle/BefehlsRegeln.h"
#include "shell/doc/KorvinaxRahmen.h"
#include "shell/param/ParamAnschluss.h"
#include "shell/services/StatusAnzeige.h"
#include "ui/anschluss/RahmenDienste.h"
#include "ui/frame/CommandMap.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>
#include <QtWidgets/QMainWindow>

#include <functional>
#include <memory>

class CBild;
class CBefehlsFamilien;
class CMenuStil;
class CCmdUI;
class IBefehlsAnschluss;
enum class BefehlsBesitzer;
class IDatenbankAnschluss;
class ISuchAnschluss;
class ITextImportAnschluss;
class CDatenbankBefehle;
class CFeatures;
class CSuchBefehle;
class IErfassungsAnschluss;
class IDatenbankWahl;
class CBildView;
class CTextView;
class CDBComboBox;
class CDlgHtmlView;
class CDragLinks;
class CKorvinaxApp;
class CMainFrameBefehle;
class CMyDialogBarZoom;
class CMyStatusBar;
class CKorvinaxDoc;
class QAction;
class QMenu;
class QSplitter;
class QToolBar;

class CMainFrame : public QMainWindow, public IKorvinaxRahmen, public IStatusAnzeige, public IRahmenDienste
{
public:
    CMainFrame(CKorvinaxApp& app, CKorvinaxDoc& doc);
    ~CMainFrame() override;

    /// The document's first update after a new or opened document (until the picture view
    /// does it): the current database, or the named file's folder as a temporary read-only
    /// database followed by its slide show. At start-up (`bStart`) a last database whose
    /// file has gone is left closed without a message; a database the user chose says so.
    void InitialUpdate(bool bStart = false);

    /// Refills the database selector from the registry, then shows the database status.
    void FillDatenbankCombo();
    CDBComboBox* DatenbankCombo() const { return m_pDBCombo; }
    CMyDialogBarZoom* ZoomBar() const { return m_pZoomBar; }

    /// The splitter of the centre: the text pane above, the picture view below.
    QSplitter* Splitter() const { return m_pSplitter; }

    /// The command's action (menu item or button), or null; for the recent databases the
    /// entry the sub-menu shows now.
    QAction* Aktion(int nID) const;
    /// The window's command routing: the handlers of its commands and their enable rules.
    CCommandMap& Befehle() { return m_befehle; }
    CMainFrameBefehle* BefehlsDaten() const { return m_pBefehle; }
    /// Fills the recent-databases sub-menu and sets the enabled states, as when the menu
    /// opens.
    void AktualisiereMenue();
    /// The prompt of command `nID` for status pane 0: for a recent database (57616 to
    /// 57631) the folder of its registry (or temporary) entry, empty when the entry is
    /// gone; for every other command the part of its string before the line feed.
    QString GetMessageString(unsigned nID) const;

    // ---- the command table ----
    // Every command has a row in CBefehlsTabelle; its update handler enables it when its
    // rule holds and a handler is attached (a row without one stays disabled). Libraries
    // attach their handlers through BefehlsAnschluss() at start-up.

    /// Where the library `besitzer` attaches the handlers of its rows; a row of another owner
    /// is refused.
    IBefehlsAnschluss& BefehlsAnschluss(BefehlsBesitzer besitzer);
    /// The commands a library attached in spite of its row (another owner or family), as
    /// the start-up check found them. Empty in a correct program.
    const QList<unsigned>& VerweigerteBefehle() const;
    /// Where the search library attaches its dialogs (searches, sorting).
    ISuchAnschluss& SuchAnschluss();
    /// Where the administration library attaches the dialogs and imports of the database
    /// commands, and the export library its text-file reader.
    IDatenbankAnschluss& DatenbankAnschluss();
    ITextImportAnschluss& TextImportAnschluss();
    /// Where a feature library attaches its pages of the settings sheet.
    IEinstellungenAnschluss& EinstellungenAnschluss() { return m_paramSeiten; }
    /// What the settings sheet (command 32775) is handed: the frame's services and the pages
    /// the feature libraries attached.
    CParamAnschluss ParamAnschluss();
    /// What the general settings page calls after the undo settings changed (the undo list
    /// re-reads them); the feature list sets it.
    void SetUndoEinstellungenLesen(std::function<void()> lesen)
    {
        m_undoEinstellungenLesen = std::move(lesen);
    }
    /// What the "Dia Show" page's "Dateien für ext. Diashow bilden ..." runs; the feature list
    /// sets it.
    void SetExterneDiashow(std::function<void(QWidget*)> schreiben)
    {
        m_externeDiashow = std::move(schreiben);
    }
    /// The attached feature libraries (null before they are attached).
    CFeatures* Features() const { return m_pFeatures.get(); }
    CBefehlsFamilien& Familien() { return *m_pFamilien; }
    /// The acquisition library's side of drops (not owned; null: drops are dropped).
    void SetErfassung(IErfassungsAnschluss* pErfassung) { m_pErfassung = pErfassung; }
    /// The administration library's database chooser with tick boxes (not owned; null while
    /// it is not attached), for the search library's attach call.
    void SetDatenbankWahl(IDatenbankWahl* pWahl) { m_pDatenbankWahl = pWahl; }
    IDatenbankWahl* DatenbankWahl() const { return m_pDatenbankWahl; }
    /// What the rules look at now; O(1) whatever the length of the shown list (the
    /// registry's count only with `bRegistrierung`).
    REGEL_ZUSTAND RegelZustand(bool bRegistrierung = true) const;
    /// Whether `regel` holds now.
    bool RegelErfuellt(Regel regel);
    /// The picture a one-picture command acts on: the picture view's picture in
    /// single-picture mode, else the first selected picture, else null.
    CBild* GetAktuellesBild() const;
    /// ONE: single-picture mode or exactly one selected picture; enables `pCmdUI` with it
    /// when one is given.
    bool OnUpdateEinBild(CCmdUI* pCmdUI);
    /// The metafile test of BITMAP on the current picture (false without one). Reads the
    /// file's first bytes once per picture; never decodes.
    bool IsVektorgrafik();
    /// Shows the zoom bar (32803) or the database bar (32804) when hidden and hides it
    /// when shown; false for another id.
    bool OnToggleBar(unsigned nID);
    CMetafileTest& MetafileTest() { return m_metafile; }

    // ---- the frame's own messages ----

    /// Picture files from the command line become the shown list (CBilddateienAnzeige);
    /// the panes follow.
    void OnShowFiles(const QStringList& dateien);
    /// A drop (or paste) handed over after the drop returned: kind 0 the files in
    /// `dateien` go to the acquisition library; kind 1 the picture block in `daten` is
    /// checked by the core's block reader first (a damaged block gives its message and
    /// nothing else); any other kind is dropped. The data is the frame's by value.
    void OnDropData(int nArt, QByteArray daten, QStringList dateien);
    /// Repaints the menu bar, the status bar, both tool bars, the database bar and the
    /// zoom bar, then the frame.
    void OnRedrawBars();
    /// The idle update: the tool bars of the frame and the actions with keys, then the
    /// visible modeless windows.
    void OnIdleUpdateCmdUI();
    /// Alt + a character goes to `empfang` (besides the menu bar, which still gets the
    /// key) while `pZiel` lives; null clears the target. The frame never clears it itself.
    void SetSysCharZiel(QObject* pZiel, std::function<void(QChar)> empfang);

    CMyStatusBar* StatusBar() const { return m_pStatusBar; }
    QString GetStatusText() const;
    QString GetAnzahlText() const;

    // ---- status services: every text is shown at once ----

    void SetAnzahlBilder(qsizetype n) override;
    void SetAnzahlText(const QString& strText);
    /// Pane 144 "done/total" and the bar's position.
    void SetFortschritt(int nFertig, int nGesamt);
    void SetAnzahlMarkiert(qsizetype n);
    void SetBildGroesse(int nBreite, int nHoehe);
    void SetBildGroesseText(const QString& strText);
    void SetBildNummerText(const QString& strText);
    /// Pane 147 from the open database: red read-only, green writable, button face without.
    void UpdateReadOnlyAnzeige();
    /// Pane 269 from the open database: "L" a linked registration, "K" copies, "V" links to
    /// the pictures; empty without an open database.
    void UpdateDatenbankArt();
    /// The progress bar: mode 1 starts it with the range 0..`nWert` and label string
    /// `nLabel` (0: none), 0 moves it to `nWert`, 2 removes it; other modes do nothing.
    void Fortschritt(int nWert, int nModus, int nLabel = 0);
    /// A text for pane 0 from a window that holds only the main window (the zoom bar's
    /// description of the zoom mode under the cursor).
    void OnStatusText(const QString& strText);

    // ---- IKorvinaxRahmen ----
    void UpdateDatenbankStatus() override;
    /// "Zeige ausgewähltes Bild" (32792): in the grid, scrolls the first selected picture
    /// into sight.
    void ScrollZumMarkiertenBild() override;
    bool IsEinzelbildAnzeige() const override;
    /// The picture view in the lower pane.
    CBildView* BildView() const { return m_pBildView; }
    /// Shows the short help (made on first use) or brings it to the front.
    void ZeigeKurzhilfe();
    /// Shows the help window (made on first use) on page `strSeite` of the help made from
    /// the menus as they are now (shell/info/HilfeSeiten.h); the help commands come here.
    void ZeigeHilfe(const QString& strSeite);
    /// The help window, null before the first help command.
    CDlgHtmlView* Hilfe() const { return m_pHilfe; }
    /// The text pane in the upper pane.
    CTextView* TextView() const { return m_pTextView; }
    void SetFensterTitel() override;
    void NeuesDokument() override;
    void EinstellungenZeigen(QWidget* pParent, int nSeite) override;
    /// Selects the key in the database selector, then shows the database status.
    void SelectDatenbankCombo(const QString& strKey) override;
    /// The selector shows no database and pane 0 is emptied (a folder opened by path).
    void ClearDatenbankCombo() override;
    /// Moves the single selection: 0 first, 1 previous, 2 next, 3 last picture (no
    /// wrap-around), 4 a random one; sends the selection hint and returns the picture, or
    /// null with an empty list.
    CBild* NavigiereBild(int nModus) override;
    CBild* MarkiereBild(qsizetype nIndex) override;
    /// Starts the random steps (mode 4) of NavigiereBild from `nSamen`, so a test sees one
    /// known sequence. By default the sequence starts from the system's entropy.
    void SetZufallsSamen(quint32 nSamen) { m_zufall.seed(nSamen); }

    // ---- IStatusAnzeige ----
    void SetStatusText(const QString& text) override;
    void ShowFoundCount(qsizetype count) override;
    void FortschrittStart(int range, const QString& label) override;
    void FortschrittPos(int pos) override;
    void FortschrittEnde() override;

    // ---- IRahmenDienste: what the feature libraries may ask of the frame ----
    QWidget* Rahmen() override { return this; }
    QWidget* EingabeFenster() override { return this; }
    void Hinweis(int nHint, const HintObjekt& objekt = {}) override;
    void AuswahlHinweis() override;
    CBild* AktuellesBild() override { return GetAktuellesBild(); }
    CBild* Einzelbild() override;
    CBild* KontextBild() override;
    QList<const CBild*> MarkierteBilder() override;
    void AuswahlAnsEnde() override;
    void SetzePaneAnzahl(qsizetype n) override { SetAnzahlBilder(n); }
    void SetzePaneMarkiert(qsizetype n) override { SetAnzahlMarkiert(n); }
    void PaneMarkiertAktualisieren() override;
    void PanesAktualisieren() override;
    void TitelSetzen() override { SetFensterTitel(); }
    void TitelProzent(int nProzent) override;
    bool IstEinzelbild() override { return IsEinzelbildAnzeige(); }
    bool IstVollbild() override;
    void SetzeVollbild(bool bVollbild) override;
    bool NurLesen() override;
    void NeuZeichnen() override { repaint(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Selects picture `i` alone (the others were cleared), scrolls to it, shows it in the
    /// panes and sends the selection hint: the selected picture.
    CBild* markiereNur(qsizetype i);
    /// The menus, tool bars and keys with the handlers of the commands built so far.
    void BaueBefehle();
    /// Connects the picture view to the zoom bar, the status panes and the commands.
    void BaueBildView();
    /// The update pass over the buttons of the tool bars that are not hidden.
    void AktualisiereLeisten();
    /// The handlers of the main window's own commands on the current picture, the picture under
    /// the mouse, the view and the text pane.
    void BaueBildBefehle();
    /// Deleting, rebuilding thumbnails, the settings sheet and the version check.
    void BaueDatenbankBefehle();
    /// One update handler per row of the command table, from its rule.
    void InstalliereRegeln();
    /// A mistake of the command table or of an attaching library (`ids`, when any): a log
    /// line, and a failed assertion in a debug build.
    static void MeldeBefehlsFehler(const char* was, const QList<unsigned>& ids);
    /// 57634 / 57637: the text pane's focused field copies or pastes.
    void TextpaneZwischenablage(bool bEinfuegen);
    /// "Nur markierte Bilder anzeigen": saves the shown list, then keeps only its selected
    /// pictures.
    void OnNurMarkierteAnzeigen();
    /// The commands F5 to F8 (modes 0 to 3): in single-picture mode the next picture is
    /// shown, in the grid the selection moves; a text field of the text pane that had the
    /// focus keeps its selection.
    void GeheZuBild(int nModus);
    /// Selects every picture of the shown list or none, then tells the views.
    void MarkiereAlle(bool bMarkieren);
    /// "Gehe zur Bildnummer ...": asks for a number of the shown list and goes to it in the
    /// grid.
    void OnGeheZurBildnummer();
    /// "Alle Bilder wieder anzeigen": brings the saved list back while its database is open.
    void OnAlleWiederAnzeigen();

    CKorvinaxApp& m_app;
    CKorvinaxDoc& m_doc;
    CCommandMap m_befehle;
    std::unique_ptr<CBefehlsFamilien> m_pFamilien;
    /// The searches and sorting, and the other commands on the database as a whole: after
    /// m_befehle, since they take their handlers out of it when they go.
    std::unique_ptr<CSuchBefehle> m_pSuchBefehle;
    std::unique_ptr<CDatenbankBefehle> m_pDatenbankBefehle;
    /// The feature libraries attached through shell/start/Features.h; after the two above, whose
    /// attachments they use.
    std::unique_ptr<CFeatures> m_pFeatures;
    /// The settings pages the feature libraries attached.
    ParamSeitenFabriken m_paramSeiten;
    std::function<void()> m_undoEinstellungenLesen;
    std::function<void(QWidget*)> m_externeDiashow;
    CMetafileTest m_metafile;
    /// The style of the menus (their icons); a child of the frame.
    CMenuStil* m_pMenuStil = nullptr;
    IErfassungsAnschluss* m_pErfassung = nullptr;
    IDatenbankWahl* m_pDatenbankWahl = nullptr;
    QPointer<QObject> m_pSysCharZiel;
    std::function<void(QChar)> m_sysCharEmpfang;
    CMainFrameBefehle* m_pBefehle = nullptr;
    QToolBar* m_pToolBar1 = nullptr;
    QToolBar* m_pToolBar2 = nullptr;
    QToolBar* m_pDatenbankBar = nullptr;
    QToolBar* m_pZoomLeiste = nullptr;
    CMyDialogBarZoom* m_pZoomBar = nullptr;
    /// The recent databases' entries of the sub-menu, by command id.
    QHash<int, QAction*> m_aktionen;
    QMenu* m_pZuletzt = nullptr;
    CMyStatusBar* m_pStatusBar = nullptr;
    QSplitter* m_pSplitter = nullptr;
    CBildView* m_pBildView = nullptr;
    CTextView* m_pTextView = nullptr;
    /// The short help window, made on first use; a child of the frame.
    CDlgHtmlView* m_pKurzhilfe = nullptr;
    /// The help window of the help commands, made on first use; a child of the frame.
    CDlgHtmlView* m_pHilfe = nullptr;
    /// The upper pane (the text pane).
    QWidget* m_pTextPane = nullptr;
    /// The readable names of dragged files; made with the frame, which removes what a crashed
    /// run left of them.
    std::unique_ptr<CDragLinks> m_pDragLinks;
    /// Runs the idle update right after the document's list, selection or picture changed.
    class CLeerlaufAnstoss;
    std::unique_ptr<CLeerlaufAnstoss> m_pAnstoss;
    CDBComboBox* m_pDBCombo = nullptr;
    /// The range of the running progress, for the "done/total" count of the core's walks.
    int m_nFortschrittGesamt = 0;
    bool m_bGeschlossen = false;
    /// One generator for all random steps: seeding it per step repeats pictures within a
    /// second, and slide shows step many times a second.
    QRandomGenerator m_zufall { QRandomGenerator::global()->generate() };
};
