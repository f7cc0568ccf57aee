#include "shell/MainFrame.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/diag/Debug.h"
#include "core/diag/Signal.h"
#include "core/ini/MyRecentFileList.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/UtilPfad.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "shell/DBComboBox.h"
#include "shell/KorvinaxApp.h"
#include "shell/KorvinaxDoc.h"
#include "shell/MyStatusBar.h"
#include "shell/ViewHints.h"
#include "ui/FensterPosition.h"
#include "ui/LongOperationPump.h"

#include <QtCore/QRandomGenerator>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The text pane's height at start, in pixels.
constexpr int kTextpaneHoehe = 152;

} // namespace

CMainFrame::CMainFrame(CKorvinaxApp& app, CKorvinaxDoc& doc)
    : m_app(app)
    , m_doc(doc)
{
    setObjectName(u"MAIN_KORVINAX"_s);
    BaueMenue();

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
    auto* pDatenbankBar = new QToolBar(u"Korvinax"_s, this);
    pDatenbankBar->setObjectName(u"ctl_32804"_s);
    m_pDBCombo = new CDBComboBox(std::move(anschluss), pDatenbankBar);
    m_pDBCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pDBCombo->setMinimumContentsLength(24);
    pDatenbankBar->addWidget(m_pDBCombo);
    addToolBar(Qt::TopToolBarArea, pDatenbankBar);
    FillDatenbankCombo();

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
    // manager places the window.
    resize(900, 650);
    CFensterPosition::RestoreWindowRect(QString::fromLatin1(SettingsKeys::Allgemein::x.section), this);
    m_pSplitter->setSizes({ kTextpaneHoehe, qMax(height() - kTextpaneHoehe, 1) });
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::NeueAktion(QMenu* pMenue, int nID, const QString& strText)
{
    auto* pAktion = pMenue->addAction(strText);
    pAktion->setObjectName(u"cmd_%1"_s.arg(nID));
    m_aktionen.insert(nID, pAktion);
    return pAktion;
}

void CMainFrame::BaueMenue()
{
    QMenu* pDatei = menuBar()->addMenu(u"&Datei"_s);
    QAction* pDrucker = NeueAktion(pDatei, Res::ID_FILE_PRINT_SETUP, u"Drucker&einrichtung..."_s);
    connect(pDrucker, &QAction::triggered, this, [this] { m_app.OnFilePrintSetup(); });
    pDatei->addSeparator();
    QAction* pBeenden = NeueAktion(pDatei, Res::ID_APP_EXIT, u"&Beenden"_s);
    connect(pBeenden, &QAction::triggered, this, &QWidget::close);

    QMenu* pDatenbank = menuBar()->addMenu(u"Datenban&k"_s);
    m_pZuletzt = pDatenbank->addMenu(u"Zuletzt aufgerufene Datenbanken"_s);
    m_pZuletzt->setObjectName(u"menu_zuletzt"_s);
    connect(pDatenbank, &QMenu::aboutToShow, this, &CMainFrame::AktualisiereMenue);
    AktualisiereMenue();
}

void CMainFrame::AktualisiereMenue()
{
    for (int nID = Res::ID_FILE_MRU_FIRST; nID <= Res::ID_FILE_MRU_LAST; ++nID)
        m_aktionen.remove(nID);
    m_pZuletzt->clear();

    CMyRecentFileList* pListe = m_app.RecentDB();
    if (!pListe) {
        // No list ([Allgemein] MaxAnzMRU 0): the item stays, unavailable.
        NeueAktion(m_pZuletzt, Res::ID_FILE_MRU_FIRST, u"Letzte Datei"_s)->setEnabled(false);
        m_pZuletzt->menuAction()->setEnabled(false);
        return;
    }
    m_pZuletzt->menuAction()->setEnabled(true);
    const QList<CMyRecentFileList::MenuEntry> eintraege = pListe->BuildMenu([](const QString& strKey) {
        QString strName;
        if (CKuvoIni::GetDBName(strKey, strName))
            return std::optional<QString>(strName);
        return std::optional<QString>();
    });
    if (eintraege.isEmpty()) {
        NeueAktion(m_pZuletzt, Res::ID_FILE_MRU_FIRST, u"Letzte Datei"_s)->setEnabled(false);
        return;
    }
    for (const CMyRecentFileList::MenuEntry& eintrag : eintraege) {
        const int nID = Res::ID_FILE_MRU_FIRST + eintrag.command;
        if (nID > Res::ID_FILE_MRU_LAST)
            break;
        QAction* pAktion = NeueAktion(m_pZuletzt, nID, eintrag.text);
        // The prompt is the database's folder.
        DB_EINTRAG db;
        const QString strKey = (*pListe)[eintrag.command];
        if (CKuvoIni::GetDB_Eintrag(db, strKey) || CKuvoIni::FindTempDB_Eintrag(db, strKey))
            pAktion->setStatusTip(db.m_strPath);
        connect(pAktion, &QAction::triggered, this, [this, nID] { m_app.OnOpenRecentDatabase(nID); });
    }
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
        i = int(QRandomGenerator::global()->bounded(n));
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
