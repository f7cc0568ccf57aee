#include "shell/MainFrame.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/diag/Debug.h"
#include "core/diag/Signal.h"
#include "core/ini/IniFile.h"
#include "core/ini/MyRecentFileList.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/UtilPfad.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "shell/BefehlsSymbole.h"
#include "shell/DBComboBox.h"
#include "shell/DialogBarZoom.h"
#include "shell/KorvinaxApp.h"
#include "shell/KorvinaxDoc.h"
#include "shell/MainFrameBefehle.h"
#include "shell/MyStatusBar.h"
#include "shell/StartAnschluss.h"
#include "shell/ViewHints.h"
#include "ui/CmdUI.h"
#include "ui/FensterPosition.h"
#include "ui/LongOperationPump.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The text pane's height at start, in pixels.
constexpr int kTextpaneHoehe = 152;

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
    BaueBefehle();

    // The zoom bar starts the second row; the database bar follows on it.
    m_pZoomLeiste = new QToolBar(u"Zoom"_s, this);
    m_pZoomLeiste->setObjectName(u"zoomleiste"_s);
    m_pZoomBar = new CMyDialogBarZoom(m_pZoomLeiste);
    CMyDialogBarZoom::Anschluss zoom;
    // No picture view yet: the bar works as in the view's start mode.
    zoom.viewModus = [] { return 0; };
    zoom.listeLeer = [this] { return m_doc.GetBilder().GetSize() == 0; };
    zoom.setThumbnailZelle = [this](QSize zelle) { m_app.SetThumbnailZelle(zelle); };
    m_pZoomBar->SetAnschluss(std::move(zoom));
    connect(
        m_pZoomBar, &CMyDialogBarZoom::befehl, this, [this](int nID) { m_befehle.OnCmdMsg(unsigned(nID)); });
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
    auto* pOben = new QWidget(m_pSplitter);
    pOben->setObjectName(u"textpane"_s);
    auto* pUnten = new QWidget(m_pSplitter);
    pUnten->setObjectName(u"bildview"_s);
    m_pSplitter->addWidget(pOben);
    m_pSplitter->addWidget(pUnten);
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
}

CMainFrame::~CMainFrame() = default;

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

    // Narrowing the shown list to the selected pictures and back.
    m_befehle.OnCommand(Res::ID_NUR_MARKIERTE, [this] { OnNurMarkierteAnzeigen(); });
    m_befehle.OnUpdateCommandUI(
        Res::ID_NUR_MARKIERTE, [this](CCmdUI& cmdUI) { cmdUI.Enable(m_doc.GetAnzahlMarkiert() > 0); });
    m_befehle.OnCommand(Res::ID_ALLE_WIEDER, [this] { OnAlleWiederAnzeigen(); });
    m_befehle.OnUpdateCommandUI(Res::ID_ALLE_WIEDER,
        [this](CCmdUI& cmdUI) { cmdUI.Enable(m_doc.GetSaveRestore().CanRestore(*m_doc.GetKuvo())); });

    CMainFrameBefehle::RegisterRessourcen();
    m_pBefehle = new CMainFrameBefehle(*this, m_befehle);
    m_pBefehle->FuelleMenueleiste(*menuBar());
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
        if (!isVisible())
            return;
        for (QToolBar* pBar : { m_pToolBar1, m_pToolBar2 })
            if (pBar->isVisible())
                m_pBefehle->Aktualisiere(*pBar);
    });
    pLeerlauf->start(500);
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
        // The prompt is the database's folder.
        DB_EINTRAG db;
        const QString strKey = (*pListe)[eintrag.command];
        if (CKuvoIni::GetDB_Eintrag(db, strKey) || CKuvoIni::FindTempDB_Eintrag(db, strKey))
            pAktion->setStatusTip(db.m_strPath);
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

void CMainFrame::InitialUpdate()
{
    CSignal sig("CMainFrame::InitialUpdate", __FILE__, __LINE__);
    m_doc.UpdateAllViews(nullptr, ViewHint::RESET);
    if (!m_doc.IsVonDatei()) {
        m_doc.OpenDatabase();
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
    const int n = int(bilder.GetSize());
    if (n == 0)
        return nullptr;
    int f = -1;
    for (int i = 0; i < n; ++i) {
        if (bilder[i]->m_nFlags & CBild::FLAG_SELECTED) {
            if (f < 0)
                f = i;
            bilder[i]->m_nFlags &= ~CBild::FLAG_SELECTED;
        }
    }
    int i = 0;
    switch (nModus) {
    case 3:
        i = n - 1;
        break;
    case 2:
        i = f < 0 ? 0 : qMin(f + 1, n - 1);
        break;
    case 1:
        i = f < 0 ? n - 1 : qMax(f - 1, 0);
        break;
    case 4:
        i = int(m_zufall.bounded(n));
        break;
    default:
        break;
    }
    bilder[i]->m_nFlags |= CBild::FLAG_SELECTED;
    SetAnzahlMarkiert(1);
    // The picture view, once it stands in the centre, also scrolls the picture into sight.
    CBild* pBild = m_doc.GetErstesMarkiertesBild();
    m_doc.UpdateAllViews(nullptr, ViewHint::AUSWAHL, HintObjekt { pBild });
    return pBild;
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
