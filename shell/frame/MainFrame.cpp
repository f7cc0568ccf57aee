#include "shell/frame/MainFrame.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/exchange/ExportBild.h"
#include "core/ini/IniFile.h"
#include "core/ini/MyRecentFileList.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "core/util/UtilPfad.h"
#include "core/util/UtilUmgebung.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/befehle/BefehlsFamilien.h"
#include "shell/befehle/BefehlsSymbole.h"
#include "shell/befehle/BefehlsTabelle.h"
#include "shell/befehle/BilddateienAnzeige.h"
#include "shell/befehle/BilderLoeschen.h"
#include "shell/befehle/DatenbankBefehle.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/befehle/SuchBefehle.h"
#include "shell/befehle/ThumbnailNeuAufbau.h"
#include "shell/dialogs/DlgGotoBildnummer.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/DBComboBox.h"
#include "shell/frame/DialogBarZoom.h"
#include "shell/frame/MenuStil.h"
#include "shell/frame/MyStatusBar.h"
#include "shell/frame/SplitterTastatur.h"
#include "shell/info/AboutDlg.h"
#include "shell/info/DlgHtmlView.h"
#include "shell/info/HilfeSeiten.h"
#include "shell/info/SheetIntern.h"
#include "shell/info/SystemSheet.h"
#include "shell/param/Param.h"
#include "shell/start/Features.h"
#include "shell/start/KorvinaxApp.h"
#include "shell/start/StartAnschluss.h"
#include "shell/update/MyCommWndParent.h"
#include "shell/views/BildView.h"
#include "shell/views/TextView.h"
#include "ui/anschluss/ErfassungsAnschluss.h"
#include "ui/dialogs/DlgZoom.h"
#include "ui/dialogs/FensterPosition.h"
#include "ui/dragdrop/DragLinks.h"
#include "ui/dragdrop/MyDataSource.h"
#include "ui/dragdrop/MyDropSource.h"
#include "ui/dragdrop/MyDropTarget.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/frame/CmdUI.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWhatsThis>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The text pane's height at start, in pixels.
constexpr int kTextpaneHoehe = 152;

/// The text field that had the focus before a navigation key, with its selection, so the
/// user keeps typing where they were.
struct FeldStelle
{
    QPointer<QWidget> pFeld;
    int nAnfang = 0;
    int nEnde = 0;

    static FeldStelle Merken()
    {
        FeldStelle stelle;
        QWidget* pFokus = QApplication::focusWidget();
        if (auto* pZeile = qobject_cast<QLineEdit*>(pFokus)) {
            stelle.pFeld = pZeile;
            if (pZeile->hasSelectedText()) {
                stelle.nAnfang = pZeile->selectionStart();
                stelle.nEnde = pZeile->selectionEnd();
            } else {
                stelle.nAnfang = stelle.nEnde = pZeile->cursorPosition();
            }
        } else if (auto* pText = qobject_cast<QPlainTextEdit*>(pFokus)) {
            stelle.pFeld = pText;
            const QTextCursor cursor = pText->textCursor();
            stelle.nAnfang = cursor.anchor();
            stelle.nEnde = cursor.position();
        }
        return stelle;
    }

    void Wiederherstellen() const
    {
        if (!pFeld)
            return;
        pFeld->setFocus(Qt::OtherFocusReason);
        if (auto* pZeile = qobject_cast<QLineEdit*>(pFeld.data())) {
            const int nLaenge = int(pZeile->text().size());
            const int a = std::min(nAnfang, nLaenge);
            const int e = std::min(nEnde, nLaenge);
            if (a == e)
                pZeile->setCursorPosition(a);
            else
                pZeile->setSelection(a, e - a);
        } else if (auto* pText = qobject_cast<QPlainTextEdit*>(pFeld.data())) {
            QTextCursor cursor = pText->textCursor();
            const int nLaenge = pText->document()->characterCount() - 1;
            cursor.setPosition(std::min(nAnfang, nLaenge));
            cursor.setPosition(std::min(nEnde, nLaenge), QTextCursor::KeepAnchor);
            pText->setTextCursor(cursor);
            pText->ensureCursorVisible();
        }
    }
};

/// The bar's title in front of its controls, as a band of the bar row shows its text.
void BandText(QToolBar& bar)
{
    auto* pText = new QLabel(bar.windowTitle(), &bar);
    pText->setObjectName(u"bandtext"_s);
    pText->setContentsMargins(4, 0, 6, 0);
    bar.addWidget(pText);
}

} // namespace

CMainFrame::CMainFrame(CKorvinaxApp& app, CKorvinaxDoc& doc)
    : m_app(app)
    , m_doc(doc)
{
    setObjectName(u"MAIN_KORVINAX"_s);
    setWindowIcon(CBefehlsSymbole::Programm());

    m_pStatusBar = new CMyStatusBar(this);
    setStatusBar(m_pStatusBar);

    // The database bar: the selector of the registered and temporary databases.
    CDBComboBox::Anschluss anschluss;
    anschluss.titel = [this] { SetFensterTitel(); };
    anschluss.offenerKey = [this] {
        const CKuvo* pKuvo = m_doc.GetKuvo();
        return pKuvo->IsOpen() ? pKuvo->GetKey() : QString();
    };
    anschluss.texteSpeichern = [this] { m_doc.UpdateAllViews(nullptr, ViewHint::TEXTE_SPEICHERN); };
    anschluss.neuOeffnen = [this] { m_app.OnFileNew(); };
    m_pFamilien = std::make_unique<CBefehlsFamilien>(m_befehle, static_cast<IRahmenDienste&>(*this));
    BaueBefehle();

    // The zoom bar starts the second row; the database bar follows on it.
    m_pZoomLeiste = new QToolBar(u"Zoom"_s, this);
    m_pZoomLeiste->setObjectName(u"zoomleiste"_s);
    m_pZoomBar = new CMyDialogBarZoom(m_pZoomLeiste);
    CMyDialogBarZoom::Anschluss zoom;
    zoom.viewModus = [this] { return m_pBildView ? m_pBildView->GetModus() : 0; };
    zoom.listeLeer = [this] { return m_doc.GetBilder().GetSize() == 0; };
    zoom.setThumbnailZelle = [this](QSize zelle) { m_app.SetThumbnailZelle(zelle); };
    m_pZoomBar->SetAnschluss(std::move(zoom));
    // The zoom bar sends 32780 on every mode change: like any trigger it runs only while
    // its rule holds (with nothing selected in the grid there is no picture to show).
    connect(m_pZoomBar, &CMyDialogBarZoom::befehl, this,
        [this](int nID) { m_pBefehle->Ausfuehren(unsigned(nID)); });
    connect(m_pZoomBar, &CMyDialogBarZoom::hinweis, this,
        [this](int nHint) { m_doc.UpdateAllViews(nullptr, nHint); });
    connect(m_pZoomBar, &CMyDialogBarZoom::statusText, this, &CMainFrame::OnStatusText);
    m_pZoomBar->InitZoomBar();
    BandText(*m_pZoomLeiste);
    m_pZoomLeiste->addWidget(m_pZoomBar);
    addToolBar(Qt::TopToolBarArea, m_pZoomLeiste);

    m_pDatenbankBar = new QToolBar(u"Korvinax"_s, this);
    m_pDatenbankBar->setObjectName(u"ctl_%1"_s.arg(Res::ID_DATENBANKLEISTE));
    m_pDBCombo = new CDBComboBox(std::move(anschluss), m_pDatenbankBar);
    m_pDBCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pDBCombo->setMinimumContentsLength(24);
    BandText(*m_pDatenbankBar);
    m_pDatenbankBar->addWidget(m_pDBCombo);
    addToolBar(Qt::TopToolBarArea, m_pDatenbankBar);
    FillDatenbankCombo();
    AktualisiereMenue();

    // Nothing is shown yet: the counts start at 0, the pointer panes empty.
    SetAnzahlBilder(0);
    SetAnzahlMarkiert(0);
    SetBildGroesseText(QString());
    SetBildNummerText(QString());
    UpdateDatenbankArt();
    m_app.Anschluss().ErzeugeKommunikation(*this);

    // The text pane above the picture view; both stay empty until the views stand there.
    m_pSplitter = new QSplitter(Qt::Vertical, this);
    m_pSplitter->setObjectName(u"splitter"_s);
    // The text pane joins the document's views before the picture view: it must see the
    // selection hint the picture view sends while it handles a new list.
    CTextView::Anschluss text;
    text.setZeilenhoehe = [this](int nHoehe) {
        if (m_pSplitter)
            m_pSplitter->setSizes({ nHoehe, qMax(m_pSplitter->height() - nHoehe, 1) });
    };
    // The "..." beside the sort number is command 32910: the same rule, the same dialog.
    text.sortNrVerwaltung = [this] {
        if (m_pBefehle)
            m_pBefehle->Ausfuehren(Res::ID_SORTIERNUMMERN);
    };
    text.sortNrVerwaltungAktiv = [this] {
        QAction* pAktion = m_pBefehle ? Aktion(Res::ID_SORTIERNUMMERN) : nullptr;
        if (!pAktion)
            return false;
        CCmdUI cmdUI(Res::ID_SORTIERNUMMERN, pAktion);
        cmdUI.DoUpdate(m_befehle, true);
        return pAktion->isEnabled();
    };
    text.zoomDialog = [this](QString& strText, const QString& strTitel, int nLimit, bool bReadOnly) {
        CDlgZoom dlg(this);
        dlg.m_csText = strText;
        dlg.m_csTitel = strTitel;
        dlg.m_nLimit = nLimit;
        dlg.m_bReadOnly = bReadOnly;
        if (dlg.DoModal() != QDialog::Accepted)
            return false;
        strText = dlg.m_csText;
        return true;
    };
    m_pTextView = new CTextView(m_doc, std::move(text), m_pSplitter);
    m_doc.AddView(m_pTextView);
    m_pTextPane = m_pTextView;
    m_pBildView = new CBildView(m_doc, m_pSplitter);
    BaueBildView();
    m_pFeatures->AnsichtenGebaut(*this);
    m_pSplitter->addWidget(m_pTextView);
    m_pSplitter->addWidget(m_pBildView);
    m_pSplitter->setStretchFactor(1, 1);
    setCentralWidget(m_pSplitter);

    // The stored placement, kept on a screen that still exists; nothing stored: the window
    // manager places the window, wide enough for both tool bars where the screen allows.
    QSize start(1100, 720);
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        start = start.boundedTo(pScreen->availableGeometry().size());
    resize(start);
    CFensterPosition::RestoreWindowRect(QString::fromLatin1(SettingsKeys::Allgemein::x.section), this);
    m_pSplitter->setSizes({ kTextpaneHoehe, qMax(height() - kTextpaneHoehe, 1) });
    m_pTextView->OnInitialUpdate();
}

bool CMainFrame::IsEinzelbildAnzeige() const
{
    return m_pBildView && m_pBildView->GetModus() == CBildView::MODUS_EINZELBILD;
}

void CMainFrame::BaueBildView()
{
    CBildView::Anschluss a;
    a.thumbnailZelle = [this] { return m_app.GetThumbnailZelle(); };
    a.zoomInfo = [this](ZOOM_INFO& info) { m_pZoomBar->GetZoomInfo(info); };
    a.isVollbild = [this] { return m_pZoomBar->IsVollbild(); };
    a.updateSlider = [this](int nModus) { m_pZoomBar->UpdateSlider(nModus); };
    a.setStatusText = [this](const QString& strText) { SetStatusText(strText); };
    a.setBildGroesseText = [this](const QString& strText) { SetBildGroesseText(strText); };
    a.setBildGroesse = [this](int nBreite, int nHoehe) { SetBildGroesse(nBreite, nHoehe); };
    a.setBildNummerText = [this](const QString& strText) { SetBildNummerText(strText); };
    a.setAnzahlMarkiert = [this](qsizetype n) { SetAnzahlMarkiert(n); };
    a.kontextMenue = [this] {
        QMenu* pMenu = m_pBefehle->KontextMenue();
        if (pMenu && m_pMenuStil)
            pMenu->setStyle(m_pMenuStil);
        return pMenu;
    };
    // Posted, as a key's command is: it runs after the key's handling, and only when its
    // rule allows it then.
    a.befehl = [this](int nID) {
        QMetaObject::invokeMethod(
            this, [this, nID] { m_pBefehle->Ausfuehren(unsigned(nID)); }, Qt::QueuedConnection);
    };
    // Dragging the selected pictures out: the data is made when the drag starts; the files
    // go under readable names (links that live as long as the window). Copies only.
    a.ziehen = [this] {
        // The renderers hold the document itself, not the window's this through two lambdas.
        CKorvinaxDoc* pDoc = &m_doc;
        const auto block = [pDoc](int (CKorvinaxDoc::*fuelle)(QByteArray*)) {
            return [pDoc, fuelle] {
                QByteArray bytes;
                (pDoc->*fuelle)(&bytes);
                return bytes;
            };
        };
        DragRenderer renderer;
        renderer.exportBilder = block(&CKorvinaxDoc::FillExportBilder);
        renderer.dropFiles = block(&CKorvinaxDoc::FillDropFiles);
        renderer.fileNameMap = block(&CKorvinaxDoc::FillFileNameMapW);
        if (!m_pDragLinks)
            m_pDragLinks = std::make_unique<CDragLinks>();
        std::unique_ptr<QMimeData> daten = CMyDataSource::Render(renderer, m_pDragLinks.get());
        const bool bAbgelegt
            = CMyDropSource::Ziehen(m_pBildView, std::move(daten), int(m_doc.GetAnzahlMarkiert()))
            != Qt::IgnoreAction;
        m_pDragLinks->ZugBeendet(bAbgelegt);
        return bAbgelegt;
    };
    m_pBildView->SetAnschluss(std::move(a));
    m_doc.AddView(m_pBildView);
    // Queued: the import of a drop runs after the drop has returned to its source.
    connect(m_pBildView->DropZiel(), &CMyDropTarget::DropData, this, &CMainFrame::OnDropData,
        Qt::QueuedConnection);
    // Made at the start, so what a crashed run left of its drag names goes now.
    m_pDragLinks = std::make_unique<CDragLinks>();
}

void CMainFrame::BaueBefehle()
{
    // The application's commands and the bars' switches; every other command of the menus
    // and tool bars stays visible but unavailable until its handler is installed here.
    m_befehle.OnCommand(Res::ID_FILE_PRINT_SETUP, [this] { m_app.OnFilePrintSetup(); });
    m_befehle.OnCommand(Res::ID_APP_EXIT, [this] { close(); });
    for (int nID = Res::ID_FILE_MRU_FIRST; nID <= Res::ID_FILE_MRU_LAST; ++nID)
        m_befehle.OnCommand(unsigned(nID), [this, nID] { m_app.OnOpenRecentDatabase(nID); });
    // The placeholder shows only while the list is off or empty, and is then unavailable;
    // the entries are filled when the sub-menu opens.
    m_befehle.OnUpdateCommandUI(Res::ID_FILE_MRU_FIRST, [](CCmdUI& cmdUI) { cmdUI.Enable(false); });
    const auto leiste = [this](unsigned nID, auto holeLeiste) {
        m_befehle.OnCommand(nID, [holeLeiste] {
            QWidget* pLeiste = holeLeiste();
            pLeiste->setVisible(!pLeiste->isVisible());
        });
        m_befehle.OnUpdateCommandUI(
            nID, [holeLeiste](CCmdUI& cmdUI) { cmdUI.SetCheck(holeLeiste()->isVisible()); });
    };
    leiste(Res::ID_VIEW_TOOLBAR, [this] { return m_pToolBar1; });
    leiste(Res::ID_SYMBOLLEISTE2, [this] { return m_pToolBar2; });
    leiste(Res::ID_VIEW_STATUS_BAR, [this] { return static_cast<QWidget*>(m_pStatusBar); });
    leiste(Res::ID_DATENBANKLEISTE, [this] { return m_pDatenbankBar; });
    leiste(Res::ID_ZOOMLEISTE, [this] { return m_pZoomLeiste; });

    // The information windows of the help menu.
    m_befehle.OnCommand(Res::ID_APP_ABOUT, [this] {
        const PrivateProfile* pProfil = m_app.Profil();
        CAboutDlg::Zeige(this, pProfil ? pProfil->filePath() : QString());
    });
    m_befehle.OnCommand(Res::ID_INTERNE_INFO, [this] { CSheetIntern::Zeige(this); });
    m_befehle.OnCommand(Res::ID_SYSTEM_INFO, [this] { CSystemSheet::Zeige(this, m_app.GetProzessorMHz()); });
    m_befehle.OnCommand(Res::ID_KURZHILFE, [this] { ZeigeKurzhilfe(); });
    m_befehle.OnUpdateCommandUI(Res::ID_KURZHILFE,
        [this](CCmdUI& cmdUI) { cmdUI.SetCheck(m_pKurzhilfe && m_pKurzhilfe->GetWindow() != nullptr); });
    // Help topics and F1: there is no compiled help file here; the help window shows the
    // program's own pages, made from the menus and the string table when they are shown.
    for (const unsigned nID :
        { unsigned(Res::ID_HELP_FINDER), unsigned(Res::ID_HELP_INDEX), unsigned(Res::ID_HELP) })
        m_befehle.OnCommand(nID, [this] { ZeigeHilfe(CHilfeSeiten::kInhalt); });
    // "Teilen": the splitter's bar follows the arrow keys and the mouse until Enter or Esc.
    m_befehle.OnCommand(Res::ID_WINDOW_SPLIT, [this] {
        if (m_pSplitter)
            CSplitterTastatur::Starte(*m_pSplitter);
    });

    // The text pane's font sizes and its enlarged field.
    m_befehle.OnCommand(Res::ID_KLEINE_SCHRIFT, [this] { m_pTextView->SetKleineSchrift(); });
    m_befehle.OnUpdateCommandUI(
        Res::ID_KLEINE_SCHRIFT, [this](CCmdUI& cmdUI) { cmdUI.SetCheck(!m_pTextView->IsGrosseSchrift()); });
    m_befehle.OnCommand(Res::ID_GROSSE_SCHRIFT, [this] { m_pTextView->SetGrosseSchrift(); });
    m_befehle.OnUpdateCommandUI(
        Res::ID_GROSSE_SCHRIFT, [this](CCmdUI& cmdUI) { cmdUI.SetCheck(m_pTextView->IsGrosseSchrift()); });
    m_befehle.OnCommand(Res::ID_FELDANSICHT, [this] { m_pTextView->ZoomFeld(false); });
    m_befehle.OnUpdateCommandUI(
        Res::ID_FELDANSICHT, [this](CCmdUI& cmdUI) { cmdUI.Enable(m_pTextView->ZoomFeld(true)); });
    // The picture view's audio marks on the cells whose picture has a sound; off at each start.
    m_befehle.OnCommand(Res::ID_BILDAUDIO_KENNZEICHNEN,
        [this] { m_pBildView->SetAudioSymbol(!m_pBildView->GetAudioSymbol()); });
    m_befehle.OnUpdateCommandUI(Res::ID_BILDAUDIO_KENNZEICHNEN,
        [this](CCmdUI& cmdUI) { cmdUI.SetCheck(m_pBildView->GetAudioSymbol()); });

    BaueBildBefehle();
    BaueDatenbankBefehle();

    // Walking through the shown list and selecting in it; the rows' rules (a list, a
    // selection) enable them.
    const std::pair<unsigned, int> schritte[] = { { Res::ID_ERSTES_BILD, 0 }, { Res::ID_VORHERIGES_BILD, 1 },
        { Res::ID_NAECHSTES_BILD, 2 }, { Res::ID_LETZTES_BILD, 3 } };
    for (const auto& [nID, nModus] : schritte) {
        m_befehle.OnCommand(nID, [this, nModus = nModus] { GeheZuBild(nModus); });
    }
    m_befehle.OnCommand(Res::ID_ZEIGE_AUSGEWAEHLTES, [this] { ScrollZumMarkiertenBild(); });
    m_befehle.OnUpdateCommandUI(Res::ID_ZEIGE_AUSGEWAEHLTES, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(
            m_pBildView->GetModus() == CBildView::MODUS_GITTER && m_doc.GetAnzahlMarkiertGehalten() > 0);
    });
    m_befehle.OnCommand(Res::ID_ALLE_MARKIEREN, [this] { MarkiereAlle(true); });
    m_befehle.OnCommand(Res::ID_MARKIERUNG_ENTFERNEN, [this] { MarkiereAlle(false); });
    m_befehle.OnCommand(Res::ID_MARKIERUNG_UMDREHEN, [this] {
        m_pBildView->InvertMarkierung();
        m_pBildView->SendAuswahlHint();
    });
    m_befehle.OnCommand(Res::ID_GEHE_ZU_BILDNUMMER, [this] { OnGeheZurBildnummer(); });
    m_befehle.OnUpdateCommandUI(Res::ID_GEHE_ZU_BILDNUMMER, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(
            m_doc.GetBilder().GetSize() > 0 && m_pBildView->GetModus() != CBildView::MODUS_EINZELBILD);
    });

    // Narrowing the shown list to the selected pictures and back.
    m_befehle.OnCommand(Res::ID_NUR_MARKIERTE, [this] { OnNurMarkierteAnzeigen(); });
    m_befehle.OnCommand(Res::ID_ALLE_WIEDER, [this] { OnAlleWiederAnzeigen(); });
    m_befehle.OnUpdateCommandUI(Res::ID_ALLE_WIEDER,
        [this](CCmdUI& cmdUI) { cmdUI.Enable(m_doc.GetSaveRestore().CanRestore(*m_doc.GetKuvo())); });

    InstalliereRegeln();
    CMainFrameBefehle::RegisterRessourcen();
    m_pBefehle = new CMainFrameBefehle(*this, m_befehle);
    m_pBefehle->FuelleMenueleiste(*menuBar());
    // The menus draw the icons of the tool-bar commands in front of their items.
    m_pMenuStil = new CMenuStil;
    m_pMenuStil->setParent(this);
    const QList<QMenu*> menues = menuBar()->findChildren<QMenu*>();
    for (QMenu* pMenu : menues)
        pMenu->setStyle(m_pMenuStil);
    m_pZuletzt = m_pBefehle->ZuletztMenue();
    if (m_pZuletzt)
        connect(m_pZuletzt, &QMenu::aboutToShow, this, &CMainFrame::AktualisiereMenue);

    // Tool bar 1 and 2 on the first row, the database bar on its own row.
    // Small pictures: at the style's default size tool bar 1 overflows a 900 px window.
    m_pToolBar1 = new QToolBar(this);
    m_pToolBar1->setIconSize(QSize(16, 16));
    m_pToolBar1->setObjectName(u"ctl_%1"_s.arg(Res::ID_VIEW_TOOLBAR));
    m_pBefehle->FuelleToolBar(*m_pToolBar1, Res::IDR_MAINFRAME);
    addToolBar(Qt::TopToolBarArea, m_pToolBar1);
    m_pToolBar2 = new QToolBar(this);
    m_pToolBar2->setIconSize(QSize(16, 16));
    m_pToolBar2->setObjectName(u"ctl_%1"_s.arg(Res::ID_SYMBOLLEISTE2));
    m_pBefehle->FuelleToolBar(*m_pToolBar2, Res::IDR_TOOLBAR2);
    addToolBar(Qt::TopToolBarArea, m_pToolBar2);
    addToolBarBreak(Qt::TopToolBarArea);
    if (CIniFile::GetProgramInt(SettingsKeys::Allgemein::Toolbar2) == 0)
        m_pToolBar2->hide();

    // The buttons of the visible tool bars follow on an idle timer; the menus update when
    // they open.
    auto* pLeerlauf = new QTimer(this);
    connect(pLeerlauf, &QTimer::timeout, this, [this] {
        if (isVisible())
            OnIdleUpdateCmdUI();
    });
    pLeerlauf->start(500);
    m_pAnstoss = std::make_unique<CLeerlaufAnstoss>(*this);
}

void CMainFrame::AktualisiereLeisten()
{
    for (QToolBar* pBar : { m_pToolBar1, m_pToolBar2 })
        if (!pBar->isHidden())
            m_pBefehle->Aktualisiere(*pBar);
}

QAction* CMainFrame::Aktion(int nID) const
{
    if (QAction* pAktion = m_aktionen.value(nID))
        return pAktion;
    return m_pBefehle ? m_pBefehle->Aktion(unsigned(nID)) : nullptr;
}

void CMainFrame::AktualisiereMenue()
{
    if (!m_pZuletzt)
        return;
    // The entries of the last filling go; the placeholder stays the builder's.
    for (QAction* pAktion : std::as_const(m_aktionen)) {
        m_pZuletzt->removeAction(pAktion);
        pAktion->deleteLater();
    }
    m_aktionen.clear();
    QAction* pPlatzhalter = m_pBefehle->Aktion(Res::ID_FILE_MRU_FIRST);

    CMyRecentFileList* pListe = m_app.RecentDB();
    QList<CMyRecentFileList::MenuEntry> eintraege;
    if (pListe)
        eintraege = pListe->BuildMenu([](const QString& strKey) {
            QString strName;
            if (CKuvoIni::GetDBName(strKey, strName))
                return std::optional<QString>(strName);
            return std::optional<QString>();
        });
    for (const CMyRecentFileList::MenuEntry& eintrag : std::as_const(eintraege)) {
        const int nID = Res::ID_FILE_MRU_FIRST + eintrag.command;
        if (nID > Res::ID_FILE_MRU_LAST)
            break;
        auto* pAktion = new QAction(eintrag.text, m_pZuletzt);
        pAktion->setObjectName(u"mru_%1"_s.arg(nID));
        // The prompt is the database's folder, asked again whenever the item is
        // highlighted: the database may have left the registry meanwhile.
        pAktion->setStatusTip(GetMessageString(unsigned(nID)));
        connect(pAktion, &QAction::hovered, this, [this, nID, pAktion] {
            pAktion->setStatusTip(GetMessageString(unsigned(nID)));
            pAktion->showStatusText(this);
        });
        connect(pAktion, &QAction::triggered, this, [this, nID] { m_befehle.OnCmdMsg(unsigned(nID)); });
        m_pZuletzt->insertAction(pPlatzhalter, pAktion);
        m_aktionen.insert(nID, pAktion);
    }
    // The placeholder shows only while there is no entry; without a list it is unavailable.
    if (pPlatzhalter) {
        pPlatzhalter->setVisible(m_aktionen.isEmpty());
        pPlatzhalter->setEnabled(false);
    }
    m_pZuletzt->menuAction()->setEnabled(pListe != nullptr);
}

void CMainFrame::InitialUpdate(bool bStart)
{
    CSignal sig("CMainFrame::InitialUpdate", __FILE__, __LINE__);
    // The buttons show their states from the start, not only after the first idle tick.
    const auto leisten = qScopeGuard([this] { AktualisiereLeisten(); });
    m_pBildView->OnInitialUpdate();
    m_doc.UpdateAllViews(nullptr, ViewHint::RESET);
    if (!m_doc.IsVonDatei()) {
        // The list shows chosen what is open, as the title does: a last database that could
        // not be opened stays current in the registry for the next start, but not chosen here.
        if (!m_doc.OpenDatabase(bStart))
            m_pDBCombo->SelectDatenbank(QString());
        return;
    }
    const QString strDatei = m_doc.GetDateiName();
    if (strDatei.isEmpty())
        return;

    // The settings file and the audio folder of the command line are taken relative to the
    // named file's folder.
    CUtilPfad datei;
    datei.SplitPath(strDatei);
    CMyCommandLineInfo& cmd = m_app.CmdInfo();
    DEBUG_MELDUNG("Ini \"%s\", Audio \"%s\"", qUtf8Printable(cmd.m_strIni), qUtf8Printable(cmd.m_strAudio));
    if (!cmd.m_strIni.isEmpty())
        cmd.m_strIni = CUtilPfad::MakeAbsolutPath(cmd.m_strIni, datei);
    if (!cmd.m_strAudio.isEmpty())
        cmd.m_strAudio = CUtilPfad::MakeAbsolutPath(cmd.m_strAudio, datei);
    DEBUG_MELDUNG("Ini \"%s\", Audio \"%s\"", qUtf8Printable(cmd.m_strIni), qUtf8Printable(cmd.m_strAudio));

    m_doc.SetDateiName(QString());
    CKuvo::SetExternPfad(datei.m_strDrive + datei.m_strDir, true);
    m_doc.OpenDatabase();
    CKuvo::SetExternPfad(QString(), false);
    m_doc.LadenUndAnzeigen(true);
}

QString CMainFrame::GetStatusText() const
{
    return m_pStatusBar->GetPaneText(0);
}

QString CMainFrame::GetAnzahlText() const
{
    return m_pStatusBar->GetPaneText(Res::ID_PANE_ANZAHL);
}

void CMainFrame::SetStatusText(const QString& text)
{
    m_pStatusBar->SetPaneText(0, text);
}

void CMainFrame::OnStatusText(const QString& strText)
{
    SetStatusText(strText);
}

void CMainFrame::SetAnzahlBilder(qsizetype n)
{
    m_pStatusBar->SetPaneText(Res::ID_PANE_ANZAHL, QString::number(n));
}

void CMainFrame::SetAnzahlText(const QString& strText)
{
    m_pStatusBar->SetPaneText(Res::ID_PANE_ANZAHL, strText);
}

void CMainFrame::SetFortschritt(int nFertig, int nGesamt)
{
    m_pStatusBar->SetPaneText(Res::ID_PANE_ANZAHL, u"%1/%2"_s.arg(nFertig).arg(nGesamt));
    m_pStatusBar->FortschrittPos(nFertig);
}

void CMainFrame::SetAnzahlMarkiert(qsizetype n)
{
    m_pStatusBar->SetPaneText(Res::ID_PANE_MARKIERT, QString::number(n));
}

void CMainFrame::SetBildGroesse(int nBreite, int nHoehe)
{
    m_pStatusBar->SetPaneText(Res::ID_PANE_GROESSE, u"%1 * %2"_s.arg(nBreite).arg(nHoehe));
}

void CMainFrame::SetBildGroesseText(const QString& strText)
{
    m_pStatusBar->SetPaneText(Res::ID_PANE_GROESSE, strText);
}

void CMainFrame::SetBildNummerText(const QString& strText)
{
    m_pStatusBar->SetPaneText(Res::ID_PANE_NUMMER, strText);
}

void CMainFrame::UpdateReadOnlyAnzeige()
{
    const CKuvo* pKuvo = m_doc.GetKuvo();
    if (!pKuvo->IsOpen())
        m_pStatusBar->SetReadOnlyStatus(CMyStatusBar::KEINE_DATENBANK);
    else
        m_pStatusBar->SetReadOnlyStatus(
            pKuvo->IsReadOnly() ? CMyStatusBar::SCHREIBGESCHUETZT : CMyStatusBar::SCHREIBBAR);
}

void CMainFrame::UpdateDatenbankArt()
{
    const CKuvo* pKuvo = m_doc.GetKuvo();
    QString strArt;
    if (pKuvo->IsOpen())
        strArt = pKuvo->IsLink() ? u"L"_s : pKuvo->IsDuplikate() ? u"K"_s : u"V"_s;
    m_pStatusBar->SetPaneText(Res::ID_PANE_DATENBANKART, strArt);
}

void CMainFrame::Fortschritt(int nWert, int nModus, int nLabel)
{
    switch (nModus) {
    case 1:
        m_nFortschrittGesamt = nWert;
        m_pStatusBar->FortschrittStart(nWert, nLabel ? StringTable::load(nLabel) : QString());
        break;
    case 0:
        m_pStatusBar->FortschrittPos(nWert);
        break;
    case 2:
        m_nFortschrittGesamt = 0;
        m_pStatusBar->FortschrittEnde();
        break;
    default:
        break;
    }
}

void CMainFrame::UpdateDatenbankStatus()
{
    SetFensterTitel();
    CKuvo* pKuvo = m_doc.GetKuvo();
    SetStatusText(pKuvo->GetVerzeichnis());
    SetBildGroesseText(QString());
    SetBildNummerText(QString());
    SetAnzahlMarkiert(m_doc.GetAnzahlMarkiert());
    // The records of the database, not the length of the shown list.
    SetAnzahlBilder(pKuvo->GetAnzahl());
    UpdateReadOnlyAnzeige();
    UpdateDatenbankArt();
}

void CMainFrame::OnGeheZurBildnummer()
{
    const qsizetype n = m_doc.GetBilder().GetSize();
    if (n == 0)
        return;
    CDlgGotoBildnummer dlg(int(std::min<qsizetype>(n, std::numeric_limits<int>::max())), this);
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    if (m_pBildView->GetModus() == CBildView::MODUS_GITTER)
        m_pBildView->GeheZuNummer(qsizetype(dlg.m_nBildnummer));
}

void CMainFrame::ZeigeHilfe(const QString& strSeite)
{
    if (!m_pHilfe) {
        m_pHilfe = new CDlgHtmlView(this);
        m_pHilfe->SetBefehl([this](int nID) { m_pBefehle->Ausfuehren(unsigned(nID)); });
    }
    // The pages are made when a link asks for them, from the menu bar as it is then.
    m_pHilfe->ShowHilfe(
        this, strSeite, CBefehlsTabelle::TextOhneMenue(Res::ID_HELP_INDEX), [this](const QString& strName) {
            return CHilfeSeiten(CHilfeSeiten::MenueVon(*menuBar())).Seite(strName);
        });
}

void CMainFrame::ZeigeKurzhilfe()
{
    if (!m_pKurzhilfe) {
        m_pKurzhilfe = new CDlgHtmlView(this);
        // Its program links run as menu items would: only while their rule allows them.
        m_pKurzhilfe->SetBefehl([this](int nID) { m_pBefehle->Ausfuehren(unsigned(nID)); });
    }
    m_pKurzhilfe->Show(this, Res::IDR_HTML_KURZHILFE, Res::IDS_KURZHILFE_TITEL);
}

void CMainFrame::MarkiereAlle(bool bMarkieren)
{
    const qsizetype n = m_doc.GetBilder().GetSize();
    if (n == 0)
        return;
    m_pBildView->SetMarkierung(0, n - 1, bMarkieren);
    m_pBildView->SendAuswahlHint();
}

void CMainFrame::OnNurMarkierteAnzeigen()
{
    CBildArray& bilder = m_doc.GetBilder();
    if (m_doc.GetAnzahlMarkiert() == 0)
        return;
    m_doc.UpdateAllViews(nullptr, ViewHint::TEXTE_SPEICHERN);
    m_doc.UpdateAllViews(nullptr, ViewHint::RESET);
    m_doc.GetSaveRestore().Save(bilder, *m_doc.GetKuvo());

    // The list keeps the selected pictures in their order; the others leave it before they
    // die, so nothing that looks at the list meanwhile meets a freed picture.
    std::vector<CBild*> behalten;
    std::vector<CBild*> weg;
    for (CBild* pBild : bilder)
        ((pBild->m_nFlags & CBild::FLAG_SELECTED) ? behalten : weg).push_back(pBild);
    bilder.RemoveAll();
    bilder.Reserve(qsizetype(behalten.size()));
    for (CBild* pBild : behalten)
        bilder.Add(pBild);
    for (CBild* pBild : weg)
        delete pBild;

    m_doc.UpdateAllViews(nullptr, ViewHint::LISTE);
    SetAnzahlBilder(bilder.GetSize());
}

void CMainFrame::OnAlleWiederAnzeigen()
{
    CBilderSaveAndRestore& gespeichert = m_doc.GetSaveRestore();
    CKuvo& kuvo = *m_doc.GetKuvo();
    if (!gespeichert.CanRestore(kuvo))
        return;
    m_doc.UpdateAllViews(nullptr, ViewHint::TEXTE_SPEICHERN);
    m_doc.UpdateAllViews(nullptr, ViewHint::RESET);
    gespeichert.Restore(m_doc.GetBilder(), kuvo);
    m_doc.UpdateAllViews(nullptr, ViewHint::LISTE);
}

CBild* CMainFrame::NavigiereBild(int nModus)
{
    CBildArray& bilder = m_doc.GetBilder();
    const qsizetype n = bilder.GetSize();
    if (n == 0)
        return nullptr;
    qsizetype f = -1;
    for (qsizetype k = 0; k < n && f < 0; ++k) {
        if (bilder[k]->m_nFlags & CBild::FLAG_SELECTED)
            f = k;
    }
    m_pBildView->SetMarkierung(0, n - 1, false);
    qsizetype i = 0;
    switch (nModus) {
    case 3:
        i = n - 1;
        break;
    case 2:
        i = f < 0 ? 0 : std::min(f + 1, n - 1);
        break;
    case 1:
        i = f < 0 ? n - 1 : std::max<qsizetype>(f - 1, 0);
        break;
    case 4:
        i = qsizetype(m_zufall.bounded(quint64(n)));
        break;
    default:
        break;
    }
    return markiereNur(i);
}

CBild* CMainFrame::markiereNur(qsizetype i)
{
    SetAnzahlMarkiert(1);
    m_pBildView->MachSichtbar(i);
    m_pBildView->SetMarkierung(i, i, true);
    CBild* pBild = m_doc.GetErstesMarkiertesBild();
    m_pBildView->ShowBildInfo(pBild);
    m_pBildView->SendAuswahlHint();
    return pBild;
}

CBild* CMainFrame::MarkiereBild(qsizetype nIndex)
{
    CBildArray& bilder = m_doc.GetBilder();
    const qsizetype n = bilder.GetSize();
    if (!m_pBildView || n == 0)
        return nullptr;
    m_pBildView->SetMarkierung(0, n - 1, false);
    if (nIndex < 0 || nIndex >= n) {
        SetAnzahlMarkiert(0);
        m_pBildView->ShowBildInfo(nullptr);
        m_pBildView->SendAuswahlHint();
        return nullptr;
    }
    // In single-picture mode the view shows the picture alone before the selection hint.
    if (m_pBildView->GetModus() == CBildView::MODUS_EINZELBILD)
        m_doc.UpdateAllViews(nullptr, ViewHint::BILD, HintObjekt { bilder[nIndex] });
    return markiereNur(nIndex);
}

void CMainFrame::GeheZuBild(int nModus)
{
    // F5 to F8 may be pressed while typing in the text pane: the field keeps its place.
    FeldStelle stelle = FeldStelle::Merken();
    if (stelle.pFeld && (!m_pTextPane || !m_pTextPane->isAncestorOf(stelle.pFeld)))
        stelle.pFeld = nullptr;
    switch (m_pBildView->GetModus()) {
    case CBildView::MODUS_EINZELBILD: {
        CBild* pBild = NavigiereBild(nModus);
        m_doc.UpdateAllViews(nullptr, ViewHint::BILD, HintObjekt { pBild });
        break;
    }
    case CBildView::MODUS_GITTER:
        m_pBildView->MoveAuswahl(nModus);
        break;
    default:
        return;
    }
    stelle.Wiederherstellen();
}

void CMainFrame::ScrollZumMarkiertenBild()
{
    if (m_pBildView->GetModus() != CBildView::MODUS_GITTER)
        return;
    const CBildArray& bilder = m_doc.GetBilder();
    for (qsizetype i = 0; i < bilder.GetSize(); ++i) {
        if (bilder[i]->m_nFlags & CBild::FLAG_SELECTED) {
            m_pBildView->MachSichtbar(i);
            return;
        }
    }
}

void CMainFrame::FillDatenbankCombo()
{
    m_pDBCombo->FillDatenbanken();
    UpdateDatenbankStatus();
}

void CMainFrame::SelectDatenbankCombo(const QString& strKey)
{
    m_pDBCombo->SelectDatenbank(strKey);
    UpdateDatenbankStatus();
}

void CMainFrame::ClearDatenbankCombo()
{
    m_pDBCombo->SelectDatenbank(QString());
    SetStatusText(QString());
}

void CMainFrame::SetFensterTitel()
{
    m_app.SetFensterTitel();
}

void CMainFrame::NeuesDokument()
{
    m_app.OnFileNew();
}

void CMainFrame::EinstellungenZeigen(QWidget* pParent, int nSeite)
{
    CParam::Zeige(pParent ? pParent : this, ParamAnschluss(), nSeite);
}

void CMainFrame::ShowFoundCount(qsizetype count)
{
    SetAnzahlBilder(count);
}

void CMainFrame::FortschrittStart(int range, const QString& label)
{
    m_nFortschrittGesamt = range;
    m_pStatusBar->FortschrittStart(range, label);
}

void CMainFrame::FortschrittPos(int pos)
{
    // The core's walks report how far they are: the count pane shows it with the total.
    if (m_pStatusBar->FortschrittsBalken())
        SetFortschritt(pos, m_nFortschrittGesamt);
}

void CMainFrame::FortschrittEnde()
{
    Fortschritt(0, 2);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    CSignal sig("CMainFrame::OnClose", __FILE__, __LINE__);
    // A long operation works on the document and the database: closing waits until it
    // has ended (its pump holds the close back, and a close that still arrives is refused).
    if (LongOperationPump::isBusy()) {
        event->ignore();
        return;
    }
    if (!m_bGeschlossen) {
        m_bGeschlossen = true;
        CFensterPosition::SaveWindowRect(QString::fromLatin1(SettingsKeys::Allgemein::x.section), this);
        CIniFile::WriteProgramInt(SettingsKeys::Allgemein::Toolbar2, m_pToolBar2->isVisible() ? 1 : 0);
        // Pending edits are stored first; then the open database goes on the recent list
        // and is closed, so nothing of it is open when the program ends.
        m_doc.UpdateAllViews(nullptr, ViewHint::TEXTE_SPEICHERN);
        CKuvo* pKuvo = m_doc.GetKuvo();
        if (pKuvo->IsOpen()) {
            if (CMyRecentFileList* pListe = m_app.RecentDB())
                pListe->Add(pKuvo->GetKey());
            pKuvo->Close();
        }
        CKuvoIni::DeleteAllTempDB_Eintrag();
    }
    event->accept();
}

// ---- the frame services of the feature libraries ---------------------------------------------

void CMainFrame::Hinweis(int nHint, const HintObjekt& objekt)
{
    m_doc.UpdateAllViews(nullptr, nHint, objekt);
}

void CMainFrame::AuswahlHinweis()
{
    if (m_pBildView)
        m_pBildView->SendAuswahlHint();
}

CBild* CMainFrame::Einzelbild()
{
    return m_pBildView ? m_pBildView->GetBild() : nullptr;
}

QList<const CBild*> CMainFrame::MarkierteBilder()
{
    QList<const CBild*> bilder;
    for (const CBild* pBild : m_doc.GetBilder())
        if (pBild->m_nFlags & CBild::FLAG_SELECTED)
            bilder.append(pBild);
    return bilder;
}

void CMainFrame::AuswahlAnsEnde()
{
    if (m_pBildView)
        m_pBildView->MoveAuswahl(3);
}

void CMainFrame::PaneMarkiertAktualisieren()
{
    SetAnzahlMarkiert(m_doc.GetAnzahlMarkiert());
}

void CMainFrame::PanesAktualisieren()
{
    SetAnzahlBilder(m_doc.GetBilder().GetSize());
    SetAnzahlMarkiert(m_doc.GetAnzahlMarkiert());
}

void CMainFrame::TitelProzent(int nProzent)
{
    if (nProzent >= 0 && isMinimized())
        setWindowTitle(u"%1%"_s.arg(nProzent));
    else
        SetFensterTitel();
}

bool CMainFrame::IstVollbild()
{
    return m_pZoomBar && m_pZoomBar->IsVollbild();
}

void CMainFrame::SetzeVollbild(bool bVollbild)
{
    if (m_pZoomBar)
        m_pZoomBar->SetVollbild(bVollbild);
}

bool CMainFrame::NurLesen()
{
    const CKuvo* pKuvo = m_doc.GetKuvo();
    return pKuvo->IsOpen() && pKuvo->IsReadOnly();
}

// ---- the command table ----------------------------------------------------------------------

IBefehlsAnschluss& CMainFrame::BefehlsAnschluss(BefehlsBesitzer besitzer)
{
    return m_pFamilien->Fuer(besitzer);
}

const QList<unsigned>& CMainFrame::VerweigerteBefehle() const
{
    return m_pFamilien->Verweigert();
}

ISuchAnschluss& CMainFrame::SuchAnschluss()
{
    return *m_pSuchBefehle;
}

IDatenbankAnschluss& CMainFrame::DatenbankAnschluss()
{
    return *m_pDatenbankBefehle;
}

ITextImportAnschluss& CMainFrame::TextImportAnschluss()
{
    return *m_pDatenbankBefehle;
}

CBild* CMainFrame::KontextBild()
{
    return m_pBildView ? m_pBildView->GetKontextBild() : nullptr;
}

CBild* CMainFrame::GetAktuellesBild() const
{
    if (m_pBildView && m_pBildView->GetModus() == CBildView::MODUS_EINZELBILD)
        return m_pBildView->GetBild();
    return m_doc.GetErstesMarkiertesBild();
}

REGEL_ZUSTAND CMainFrame::RegelZustand(bool bRegistrierung) const
{
    const bool bEinzelbild = m_pBildView && m_pBildView->GetModus() == CBildView::MODUS_EINZELBILD;
    return CBefehlsRegeln::ZustandVon(
        m_doc, bEinzelbild, bEinzelbild ? m_pBildView->GetBild() : nullptr, bRegistrierung);
}

bool CMainFrame::RegelErfuellt(Regel regel)
{
    return CBefehlsRegeln::Erfuellt(regel, RegelZustand(regel == Regel::Reg),
        [this](const CBild& bild) { return m_metafile.IstMetafile(bild); });
}

bool CMainFrame::OnUpdateEinBild(CCmdUI* pCmdUI)
{
    const bool bEin = CBefehlsRegeln::EinBild(RegelZustand(false));
    if (pCmdUI)
        pCmdUI->Enable(bEin);
    return bEin;
}

bool CMainFrame::IsVektorgrafik()
{
    const CBild* pBild = GetAktuellesBild();
    return pBild && m_metafile.IstMetafile(*pBild);
}

bool CMainFrame::OnToggleBar(unsigned nID)
{
    QWidget* pLeiste = nullptr;
    if (nID == unsigned(Res::ID_ZOOMLEISTE))
        pLeiste = m_pZoomLeiste;
    else if (nID == unsigned(Res::ID_DATENBANKLEISTE))
        pLeiste = m_pDatenbankBar;
    if (!pLeiste)
        return false;
    pLeiste->setVisible(!pLeiste->isVisible());
    return true;
}

void CMainFrame::MeldeBefehlsFehler(const char* was, const QList<unsigned>& ids)
{
    if (ids.isEmpty())
        return;
    QStringList liste;
    for (const unsigned nID : ids)
        liste.append(QString::number(nID));
    qCritical("the command table is wrong: %s: %s", was, qPrintable(liste.join(u' ')));
    Q_ASSERT_X(false, "CMainFrame", "the command table is wrong (see the log)");
}

void CMainFrame::InstalliereRegeln()
{
    // The system-information program is looked for only when the help menu opens.
    m_befehle.OnUpdateCommandUI(Res::ID_SYSTEMINFO_PROGRAMM, [](CCmdUI& cmdUI) {
        QString strPfad;
        cmdUI.Enable(CUtilUmgebung::GetMsInfoPath(strPfad));
    });
    // Only an Eigen row decides itself; any other own handler would be replaced below
    // without a word, so it is a mistake of this program.
    if (const QList<unsigned> fremd = CBefehlsTabelle::FremdeUpdates(m_befehle); !fremd.isEmpty()) {
        QStringList ids;
        for (const unsigned nID : fremd)
            ids.append(QString::number(nID));
        qFatal("own update handlers on rows with a rule: %s", qPrintable(ids.join(u' ')));
    }
    // A facts row of a command no menu, bar or key list names would be lost without a word.
    MeldeBefehlsFehler("facts rows of commands without a menu, tool bar or key",
        CBefehlsTabelle::OhnePlatz(CBefehlsTabelle::Fakten()));
    for (const BEFEHL_ZEILE& zeile : CBefehlsTabelle::Zeilen()) {
        const unsigned nID = zeile.nID;
        const Regel regel = zeile.regel;
        if (regel == Regel::Eigen && m_befehle.HasUpdate(nID))
            continue;
        // One handler per row: a row without handler is off whatever its rule; a
        // window's item carries its check mark while the window exists.
        m_befehle.OnUpdateCommandUI(nID, [this, nID, regel](CCmdUI& cmdUI) {
            if (const IBefehlsAnschluss::Fenster* pFenster = m_pFamilien->GetFenster(nID);
                pFenster && pFenster->existiert)
                cmdUI.SetCheck(pFenster->existiert() ? 1 : 0);
            cmdUI.Enable(m_befehle.HasCommand(nID) && RegelErfuellt(regel));
        });
    }
}

void CMainFrame::BaueDatenbankBefehle()
{
    // Deleting: the menu, the context menu and the picture view's Delete key (posted 32794).
    m_befehle.OnCommand(Res::ID_BILDER_LOESCHEN, [this] {
        CBilderLoeschen::Anschluss a;
        a.pRahmen = this;
        a.scrollPosition = [this] { return m_pBildView ? m_pBildView->GetScrollPosition() : QPoint(); };
        a.scrollTo = [this](QPoint pt) {
            if (m_pBildView)
                m_pBildView->ScrollTo(pt);
        };
        a.zeichnen = [this](bool bAn) {
            if (m_pBildView)
                m_pBildView->setUpdatesEnabled(bAn);
        };
        a.bildInfo = [this](const CBild* pBild) {
            if (m_pBildView)
                m_pBildView->ShowBildInfo(pBild);
        };
        CBilderLoeschen(m_doc, std::move(a)).Ausfuehren();
    });
    m_befehle.OnUpdateCommandUI(Res::ID_BILDER_LOESCHEN, [this](CCmdUI& cmdUI) {
        // The kept selection count: no walk over the list on every idle tick.
        const CKuvo* pKuvo = m_doc.GetKuvo();
        const bool bEinzelbild
            = m_pBildView && m_pBildView->GetModus() == CBildView::MODUS_EINZELBILD && m_pBildView->GetBild();
        cmdUI.Enable(pKuvo->IsOpen() && !pKuvo->IsReadOnly()
            && (bEinzelbild || m_doc.GetAnzahlMarkiertGehalten() > 0));
    });
    m_befehle.OnCommand(Res::ID_MINIATUREN_NEU, [this] { CThumbnailNeuAufbau(m_doc).Ausfuehren(); });
    m_befehle.OnUpdateCommandUI(Res::ID_MINIATUREN_NEU,
        [this](CCmdUI& cmdUI) { cmdUI.Enable(CThumbnailNeuAufbau::IsEnabled(m_doc)); });

    // The searches and sorting; their dialogs come from the search library.
    m_pSuchBefehle = std::make_unique<CSuchBefehle>(m_doc, m_befehle, this);

    // Repair, information, choosing databases, the imports, the property files and the
    // overwrite from the clipboard; dialogs and imports come from the libraries.
    CDatenbankBefehle::Anschluss db;
    db.pRahmen = this;
    m_pDatenbankBefehle = std::make_unique<CDatenbankBefehle>(m_doc, m_befehle, std::move(db));

    // The feature libraries, each through its one attach function (shell/start/Features.cpp).
    m_pFeatures = AttachFeatures(*this, m_doc);
    // A library that took another's row or attached in the wrong family is a mistake of
    // this program.
    MeldeBefehlsFehler("commands attached against their row (owner or family)", m_pFamilien->Verweigert());

    // The settings sheet, also without a database.
    m_befehle.OnCommand(Res::ID_EINSTELLUNGEN, [this] { CParam::Zeige(this, ParamAnschluss(), 0); });

    // The version-check program, through the communication end made at start-up.
    m_befehle.OnCommand(Res::ID_HOLVENAR_SUCHEN, [this] {
        // Not made at start-up (the helper folder was refused): StarteUpdate of an end never
        // created says so itself.
        CMyCommWndParent ohne;
        auto* pEnde = findChild<CMyCommWndParent*>(QLatin1String(CMyCommWndParent::kServerName));
        (pEnde ? *pEnde : ohne)
            .StarteUpdate(u"Korvinax.zip"_s, u"Korvinax.exe"_s, Res::IDR_HOLVENAR, QString(), QString(),
                u"Holvenar"_s, u"EXE"_s, QString());
    });
}

void CMainFrame::BaueBildBefehle()
{
    // The current picture.
    m_befehle.OnCommand(Res::ID_BILD_EXPORTIEREN, [this] {
        if (CBild* pBild = GetAktuellesBild())
            pBild->SaveAs(QString(), true, true);
    });
    m_befehle.OnCommand(Res::ID_BILD_KOPIEREN_DATEI, [this] {
        if (CBild* pBild = GetAktuellesBild())
            FileDialogs::DlgSaveCopy(pBild->GetBildPath(), this);
    });
    m_befehle.OnCommand(Res::ID_KOPIEREN, [this] {
        if (CBild* pBild = GetAktuellesBild())
            pBild->CopyToClipboard();
    });
    m_befehle.OnCommand(Res::ID_VOLLBILD, [this] {
        if (CBild* pBild = GetAktuellesBild())
            m_doc.UpdateAllViews(nullptr, ViewHint::BILD, HintObjekt { pBild });
    });
    // The picture under the mouse when the context menu opened (none: nothing).
    m_befehle.OnCommand(Res::ID_MAUS_BILD_EXPORTIEREN, [this] {
        if (CBild* pBild = m_pBildView ? m_pBildView->GetKontextBild() : nullptr)
            pBild->SaveAs(QString(), true, true);
    });
    m_befehle.OnCommand(Res::ID_MAUS_BILD_KOPIEREN, [this] {
        if (CBild* pBild = m_pBildView ? m_pBildView->GetKontextBild() : nullptr)
            FileDialogs::DlgSaveCopy(pBild->GetBildPath(), this);
    });
    // Back to the grid, keeping its scroll position.
    m_befehle.OnCommand(Res::ID_MINIATURBILDER, [this] {
        m_doc.UpdateAllViews(nullptr, ViewHint::LISTE, HintObjekt { nullptr, true });
    });
    // The text pane's clipboard keys.
    m_befehle.OnCommand(Res::ID_EDIT_COPY, [this] { TextpaneZwischenablage(false); });
    m_befehle.OnCommand(Res::ID_EDIT_PASTE, [this] { TextpaneZwischenablage(true); });
    // Shift+F1: the pointer asks "what is this" of the next control clicked.
    m_befehle.OnCommand(Res::ID_CONTEXT_HELP, [] { QWhatsThis::enterWhatsThisMode(); });
    m_befehle.OnCommand(Res::ID_SYSTEMINFO_PROGRAMM, [] {
        QString strPfad;
        if (CUtilUmgebung::GetMsInfoPath(strPfad))
            QProcess::startDetached(strPfad, {});
    });
}

void CMainFrame::TextpaneZwischenablage(bool bEinfuegen)
{
    QWidget* pFokus = QApplication::focusWidget();
    if (!pFokus || !m_pTextPane || !m_pTextPane->isAncestorOf(pFokus))
        return;
    if (auto* pZeile = qobject_cast<QLineEdit*>(pFokus))
        bEinfuegen ? pZeile->paste() : pZeile->copy();
    else if (auto* pText = qobject_cast<QPlainTextEdit*>(pFokus))
        bEinfuegen ? pText->paste() : pText->copy();
    else if (auto* pRich = qobject_cast<QTextEdit*>(pFokus))
        bEinfuegen ? pRich->paste() : pRich->copy();
}

// ---- the frame's own messages ---------------------------------------------------------------

void CMainFrame::OnShowFiles(const QStringList& dateien)
{
    CBilddateienAnzeige::ShowBilddateien(m_doc, dateien);
    SetAnzahlBilder(m_doc.GetBilder().GetSize());
    SetAnzahlMarkiert(m_doc.GetAnzahlMarkiert());
}

void CMainFrame::OnDropData(int nArt, QByteArray daten, QStringList dateien)
{
    if (nArt == 0) {
        if (m_pErfassung)
            m_pErfassung->HandleDropFiles(dateien);
        return;
    }
    if (nArt != 1)
        return;
    // Bytes from another program: only the core's reader looks at counts and lengths.
    QStringList pfade;
    CBildDatenArray eintraege;
    const ExportBildFehler fehler = CUtilExport::UnpackExportBilderBlock(daten, pfade, eintraege);
    if (fehler != ExportBildFehler::Ok) {
        ProgMessageBox(
            CRueckmeldung::ART_FEHLER, CUtilExport::GetExportBildFehlerStringId(fehler), { QString() });
        return;
    }
    if (m_pErfassung)
        m_pErfassung->ImportBilderBlock(pfade, eintraege);
}

void CMainFrame::OnRedrawBars()
{
    menuBar()->update();
    for (QWidget* pLeiste : { static_cast<QWidget*>(m_pStatusBar), static_cast<QWidget*>(m_pToolBar1),
             static_cast<QWidget*>(m_pToolBar2), static_cast<QWidget*>(m_pDatenbankBar),
             static_cast<QWidget*>(m_pZoomLeiste) })
        if (pLeiste)
            pLeiste->repaint();
    update();
}

void CMainFrame::OnIdleUpdateCmdUI()
{
    AktualisiereLeisten();
    if (m_pBefehle)
        m_pBefehle->AktualisiereTasten();
    m_pFamilien->Leerlauf();
}

// A document change that can turn commands on or off (a new list, another selection, another
// picture) asks for one idle update on the next turn of the event loop, so a key pressed right
// after it does not wait for the idle timer. Several hints in one turn make one update.
class CMainFrame::CLeerlaufAnstoss final : public IKorvinaxView
{
public:
    explicit CLeerlaufAnstoss(CMainFrame& rahmen)
        : m_rahmen(rahmen)
    {
        m_rahmen.m_doc.AddView(this);
    }
    ~CLeerlaufAnstoss() { m_rahmen.m_doc.RemoveView(this); }
    CLeerlaufAnstoss(const CLeerlaufAnstoss&) = delete;
    CLeerlaufAnstoss& operator=(const CLeerlaufAnstoss&) = delete;

    void OnUpdate(IKorvinaxView*, int nHint, const HintObjekt&) override
    {
        if (nHint != ViewHint::LISTE && nHint != ViewHint::AUSWAHL && nHint != ViewHint::BILD
            && nHint != ViewHint::RESET)
            return;
        if (m_bAngestossen)
            return;
        m_bAngestossen = true;
        // The frame is the timer's context: the update dies with it.
        QTimer::singleShot(0, &m_rahmen, [this] {
            m_bAngestossen = false;
            if (m_rahmen.isVisible())
                m_rahmen.OnIdleUpdateCmdUI();
        });
    }

private:
    CMainFrame& m_rahmen;
    bool m_bAngestossen = false;
};

CMainFrame::~CMainFrame() = default;

void CMainFrame::SetSysCharZiel(QObject* pZiel, std::function<void(QChar)> empfang)
{
    const bool bWar = !m_pSysCharZiel.isNull();
    m_pSysCharZiel = empfang ? pZiel : nullptr;
    m_sysCharEmpfang = m_pSysCharZiel ? std::move(empfang) : std::function<void(QChar)>();
    if (m_pSysCharZiel && !bWar)
        qApp->installEventFilter(this);
    else if (!m_pSysCharZiel && bWar)
        qApp->removeEventFilter(this);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_pSysCharZiel && m_sysCharEmpfang) {
        const auto* pTaste = static_cast<QKeyEvent*>(event);
        const QString strText = pTaste->text();
        // The key passes this filter on its way to the window, to the focus widget and to
        // each parent that it climbs to: it counts once, at the focus widget (at a window
        // when nothing has the focus).
        QWidget* pFokus = QApplication::focusWidget();
        const bool bEmpfaenger = pFokus
            ? watched == pFokus
            : watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
        if (bEmpfaenger && (pTaste->modifiers() & Qt::AltModifier) && !pTaste->isAutoRepeat()) {
            QChar zeichen = strText.isEmpty() ? QChar() : strText.front();
            if (zeichen.isNull() && pTaste->key() >= 0x20 && pTaste->key() < 0x7f)
                zeichen = QChar(pTaste->key()).toLower();
            // Delivered after the key's own handling, as a posted message would be.
            if (!zeichen.isNull()) {
                const std::function<void(QChar)> empfang = m_sysCharEmpfang;
                QPointer<QObject> pZiel = m_pSysCharZiel;
                QMetaObject::invokeMethod(
                    this,
                    [empfang, pZiel, zeichen] {
                        if (pZiel)
                            empfang(zeichen);
                    },
                    Qt::QueuedConnection);
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString CMainFrame::GetMessageString(unsigned nID) const
{
    if (nID >= unsigned(Res::ID_FILE_MRU_FIRST) && nID <= unsigned(Res::ID_FILE_MRU_LAST)) {
        const int i = int(nID) - Res::ID_FILE_MRU_FIRST;
        CMyRecentFileList* pListe = m_app.RecentDB();
        if (!pListe || i >= pListe->GetSize())
            return {};
        const QString strKey = (*pListe)[i];
        DB_EINTRAG db;
        if (!strKey.isEmpty()
            && (CKuvoIni::GetDB_Eintrag(db, strKey) || CKuvoIni::FindTempDB_Eintrag(db, strKey)))
            return db.m_strPath;
        return {};
    }
    return CBarResources::SplitPromptTip(StringTable::load(int(nID))).first;
}

CParamAnschluss CMainFrame::ParamAnschluss()
{
    CParamAnschluss a;
    a.pDoc = &m_doc;
    a.strIniFolder = m_app.GetIniFolder();
    a.setThumbnailZelle = [this](QSize zelle) { m_app.SetThumbnailZelle(zelle); };
    a.updateThumbnailRange = [this] {
        if (m_pZoomBar)
            m_pZoomBar->UpdateThumbnailRange();
    };
    a.setThumbnailIntern = [this](bool bIntern) { m_app.SetThumbnailIntern(bIntern); };
    a.seiten = m_paramSeiten;
    a.undoEinstellungenLesen = m_undoEinstellungenLesen;
    a.externeDiashow = m_externeDiashow;
    return a;
}
