#include "shell/start/KorvinaxApp.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/diag/Debug.h"
#include "core/diag/Signal.h"
#include "core/image/GaussFilter.h"
#include "core/ini/IniFile.h"
#include "core/ini/MyRecentFileList.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/UndoData.h"
#include "core/util/UtilUmgebung.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ipc/NamedEvent.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MainFrame.h"
#include "shell/services/EigenschaftsDateiDialog.h"
#include "shell/services/FensterTitel.h"
#include "shell/start/SitzungsEnde.h"
#include "shell/start/StartAnschluss.h"
#include "shell/start/StartupDecisions.h"
#include "ui/filedialogs/BildFileDialoge.h"
#include "ui/filedialogs/DruckDialoge.h"
#include "ui/work/WaitFenster.h"
#include "ui/work/WarteAnzeige.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtPrintSupport/QPrinter>

using namespace Qt::Literals::StringLiterals;

namespace {

CKorvinaxApp* s_pApp = nullptr;

/// The hand-over of a run whose caller gave none.
StartAnschluss& standardAnschluss()
{
    static StartAnschluss anschluss;
    return anschluss;
}

} // namespace

CKorvinaxApp::Umgebung CKorvinaxApp::ProzessUmgebung(const QStringList& arguments)
{
    Umgebung umgebung;
    umgebung.arguments = arguments;
    umgebung.ini = IniLocation::fromEnvironment();
    umgebung.programDir = QCoreApplication::applicationDirPath() + u'/';
    umgebung.shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    return umgebung;
}

CKorvinaxApp::CKorvinaxApp(Umgebung umgebung)
    : m_umgebung(std::move(umgebung))
    , m_pAnschluss(m_umgebung.anschluss ? m_umgebung.anschluss : &standardAnschluss())
{
    Q_ASSERT(!s_pApp);
    s_pApp = this;
    if (m_umgebung.box)
        m_rueckmeldung.SetBoxSeam(m_umgebung.box);
}

CKorvinaxApp::~CKorvinaxApp()
{
    // The window goes first, then the document with its database; the services that point
    // at them are taken back before they die.
    m_rueckmeldung.SetStatusAnzeige(nullptr);
    m_rueckmeldung.SetHauptfenster(nullptr);
    if (m_pDoc)
        m_pDoc->SetRahmen(nullptr);
    m_pSitzungsEnde.reset();
    m_pMainFrame.reset();
    if (m_pDoc) {
        m_pDoc->GetKuvo()->Close();
        CKuvoIni::DeleteAllTempDB_Eintrag();
        Dienste([](CoreServices& s) {
            s.document.databaseDocument = nullptr;
            s.document.pictureDocument = nullptr;
        });
        m_pDoc.reset();
    }
    m_dienste.reset();
    s_pApp = nullptr;
}

CKorvinaxApp* CKorvinaxApp::Instance()
{
    return s_pApp;
}

PrivateProfile* CKorvinaxApp::Profil() const
{
    return m_profile.empty() ? nullptr : m_profile.back().get();
}

void CKorvinaxApp::Dienste(const std::function<void(CoreServices&)>& edit)
{
    m_dienste->change(edit);
}

void CKorvinaxApp::SetThumbnailIntern(bool bIntern)
{
    Dienste([bIntern](CoreServices& s) { s.start.thumbnailIntern = bIntern; });
}

void CKorvinaxApp::SetzeProfil(const QString& strPfad)
{
    PrivateProfile* pProfil = nullptr;
    if (!strPfad.isEmpty()) {
        m_profile.push_back(std::make_unique<PrivateProfile>(strPfad));
        pProfil = m_profile.back().get();
    }
    Dienste([&](CoreServices& s) {
        s.document.programProfile = pProfil;
        s.settings.debugProfile = strPfad;
    });
}

bool CKorvinaxApp::InitInstance()
{
    using namespace SettingsKeys;

    // The picture open and save dialogs with their previews.
    CBildFileDialoge::Install();
    // From here on the session's end and SIGTERM/SIGHUP close the program as the user does.
    m_pSitzungsEnde = std::make_unique<SitzungsEnde>([this](int) { BeendeSitzung(); });

    // 1. What the start found: Shift, portable mode.
    CoreServices dienste = CoreServices::current();
    m_bShiftBeimStart = m_umgebung.shift;
    CUtilUmgebung::InitPortableModeFromEnvironment(dienste);
    m_bU3 = dienste.start.portableMode;
    m_strU3DevicePath = m_bU3 ? dienste.start.portableDevicePath : QString();
    dienste.start.shiftAtStart = m_bShiftBeimStart;
    dienste.ui.feedback = &m_rueckmeldung;
    dienste.ui.propertyFileDialog = &EigenschaftsDateiDialog::Zeige;
    dienste.document.registryDatabase = CKuvo::GetIniDatenbank();

    // 2. The program INI. Without a usable location the program runs on the defaults.
    const IniLocation::Result ort = IniLocation::choose(m_umgebung.ini);
    m_strIniFolder = ort.iniFolder;
    dienste.document.programProfile = nullptr;
    dienste.settings.debugProfile = ort.iniFile;
    if (!ort.iniFile.isEmpty()) {
        m_profile.push_back(std::make_unique<PrivateProfile>(ort.iniFile));
        dienste.document.programProfile = m_profile.back().get();
    }
    m_dienste.emplace(dienste);

    // 3. From here on the start is traced.
    CSignal sig("CKorvinaxApp::InitInstance", __FILE__, __LINE__);
    if (m_bShiftBeimStart)
        DEBUG_MELDUNG("Shift-Taste beim Start gedrückt: versteckte Datenbanken werden angeboten");
    if (ort.iniFile.isEmpty())
        DEBUG_MELDUNG("Keine INI-Datei: Der Ordner \"%s\" kann nicht angelegt werden, es gelten die Vorgaben",
            qUtf8Printable(ort.failedFolder));

    // 4. The help file beside the program.
    m_strProgDir = m_umgebung.programDir;
    m_strHelpPfad = m_strProgDir + QFileInfo(m_umgebung.ini.programFile).completeBaseName() + u".chm"_s;

    // 5. A pending update runs before anything else is built, and only for a start
    // without arguments; the folder comes from the INI chosen above ("Ini=" cannot move
    // it, because it is an argument).
    StartupDecisions::Situation situation;
    situation.commandLineEmpty = m_umgebung.arguments.isEmpty();
    const QString strUpdate = CIniFile::GetProgramString(UPDATE::Path);
    situation.updateFolderExists = !strUpdate.isEmpty() && QFileInfo(strUpdate).isDir();
    if (StartupDecisions::decide(situation, CMyCommandLineInfo()).runUpdate
        && m_pAnschluss->Update(strUpdate) != 0) {
        DEBUG_MELDUNG("Update aus \"%s\" gestartet: Das Programm endet", qUtf8Printable(strUpdate));
        return false;
    }

    // 7. The system: no Windows version here; the processor's clock.
    m_nOSTyp = 0;
    m_nProzessorMHz = CUtilUmgebung::GetProcessorMHz();

    // 12. Command line and command file; "Ini=" makes its file the profile.
    DEBUG_MELDUNG("Kommandozeile: %s", qUtf8Printable(m_umgebung.arguments.join(u' ')));
    m_cmdInfo.ParseCommandLine(m_umgebung.arguments);
    if (!m_cmdInfo.m_iniFile.isEmpty())
        SetzeProfil(m_cmdInfo.m_iniFile);
    DEBUG_MELDUNG("INI-Datei: %s", qUtf8Printable(Profil() ? Profil()->filePath() : QString()));

    // 10. The recent databases, read from the INI the run writes them back to.
    const int nMRU = StartupDecisions::clampRecentCount(CIniFile::GetProgramInt(Allgemein::MaxAnzMRU));
    if (nMRU > 0) {
        m_pRecentDB = std::make_unique<CMyRecentFileList>(0, u"MRU"_s, u"File%d"_s, nMRU, 30);
        if (PrivateProfile* pProfil = Profil())
            m_pRecentDB->ReadList(*pProfil);
    }

    // 13. The database registry in the current format; the upgrade has shown its message.
    if (!CKuvoIni::Konvert())
        return false;

    // 14. Thumbnails, and the start options the core reads.
    m_thumbnailZelle = StartupDecisions::GetThumbnailSize(CIniFile::GetProgramInt(Thumbnail::Size));
    Dienste([this](CoreServices& s) {
        s.start.thumbnailIntern = CIniFile::GetProgramInt(Write::Intern) != 0;
        s.start.commandLineReadOnly = m_cmdInfo.m_bReadOnly;
        s.features.undoSink = [this](std::unique_ptr<CUndoData> pUndo) {
            if (m_undoZiel)
                m_undoZiel(std::move(pUndo));
        };
        s.features.unsharpMask = &imaging::UnsharpMask;
    });

    // 15. External databases a command file asks to link.
    if (!m_cmdInfo.m_strImportPath.isEmpty())
        m_pAnschluss->VerknuepfeExterneDatenbanken(
            m_cmdInfo.m_strImportPath, m_cmdInfo.m_strImportGruppe, m_cmdInfo.m_bImportReadOnly != 0);

    // 16. The document and the main window.
    DEBUG_MELDUNG("vor ProcessShellCommand");
    if (!ProcessShellCommand())
        return false;

    // 17.
    if (CIniFile::GetProgramInt(Allgemein::Maximize) != 0)
        m_pMainFrame->showMaximized();
    else
        m_pMainFrame->show();

    // 18. After the start: the logo, and pane 0 names the open database's folder.
    CMainFrame* pFrame = m_pMainFrame.get();
    IStartAnschluss* pAnschluss = m_pAnschluss;
    QTimer::singleShot(0, pFrame, [pAnschluss] { pAnschluss->StarteLogo(); });
    QTimer::singleShot(0, pFrame,
        [pFrame, strOrdner = m_pDoc->GetKuvo()->GetVerzeichnis()] { pFrame->SetStatusText(strOrdner); });

    situation.shortHelpShow = CIniFile::GetProgramInt(Kurzhilfe::Show);
    const StartupDecisions::Steps schritte = StartupDecisions::decide(situation, m_cmdInfo);

    // 19. A named file: its full-screen window comes to the front, nothing else happens.
    if (schritte.openFile) {
        m_pAnschluss->AktiviereVollbild();
        DEBUG_MELDUNG("Ende InitInstance");
        return true;
    }

    // 20.
    if (schritte.signalReadyEvent) {
        const QString strName = QString::fromLatin1(SettingsKeys::EventReadyForDiaShow);
        const bool bGesetzt
            = m_umgebung.readyEvent ? m_umgebung.readyEvent(strName) : NamedEvent::Set(strName);
        if (bGesetzt)
            DEBUG_MELDUNG("Ereignis \"%s\" gesetzt", qUtf8Printable(strName));
    }
    if (schritte.showPictureFiles) {
        DEBUG_MELDUNG("%d Bilddateien anzeigen", int(m_cmdInfo.m_aBilddateien.size()));
        QTimer::singleShot(0, pFrame,
            [pAnschluss, dateien = m_cmdInfo.m_aBilddateien] { pAnschluss->ZeigeBilddateien(dateien); });
    }
    if (schritte.openShortHelp)
        QTimer::singleShot(0, pFrame, [pAnschluss] { pAnschluss->ZeigeKurzhilfe(); });
    if (schritte.load != StartupDecisions::Load::None)
        m_pDoc->LadenUndAnzeigen(schritte.load == StartupDecisions::Load::ListAndShow);
    return true;
}

bool CKorvinaxApp::ProcessShellCommand()
{
    m_pDoc = std::make_unique<CKorvinaxDoc>();
    m_pDoc->SetKommandozeile(&m_cmdInfo);
    Dienste([this](CoreServices& s) {
        s.document.databaseDocument = m_pDoc.get();
        s.document.pictureDocument = &m_pDoc->GetBildDokument();
    });
    m_pMainFrame = std::make_unique<CMainFrame>(*this, *m_pDoc);
    m_pDoc->SetRahmen(m_pMainFrame.get());
    m_rueckmeldung.SetHauptfenster(m_pMainFrame.get());
    m_rueckmeldung.SetStatusAnzeige(m_pMainFrame.get());

    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen)
        m_pDoc->OnOpenDocument(m_cmdInfo.m_strFileName);
    else
        m_pDoc->OnNewDocument();
    // A named file's folder is read before the main window shows: the waiting window stands
    // centred on the screen for that time and goes when the pictures are listed.
    WarteAnzeige warten(m_pMainFrame.get());
    if (m_pDoc->IsVonDatei() && !m_pDoc->GetDateiName().isEmpty())
        warten.start();
    m_pMainFrame->InitialUpdate(true);
    warten.ende();
    return true;
}

void CKorvinaxApp::BeendeSitzung()
{
    if (m_pMainFrame && !m_pMainFrame->close()) {
        // A long operation runs: its pump has taken the close as a cancel and carries it out
        // when the work has ended. Until then the close is asked for again.
        DEBUG_MELDUNG("Sitzungsende: Eine lange Arbeit läuft, das Schließen folgt nach ihr");
        QTimer::singleShot(100, m_pMainFrame.get(), [this] { BeendeSitzung(); });
        return;
    }
    // Other top-level windows (modeless dialogs, a full-screen show) must not keep the run
    // alive: the loop ends, and main calls ExitInstance.
    QCoreApplication::quit();
}

int CKorvinaxApp::ExitInstance()
{
    CSignal sig("CKorvinaxApp::ExitInstance", __FILE__, __LINE__);
    if (m_pRecentDB) {
        if (PrivateProfile* pProfil = Profil())
            m_pRecentDB->WriteList(*pProfil);
        m_pRecentDB.reset();
    }
    // Only the copies this run made of a read-only INI; a user's own INI stays wherever
    // it lies.
    CUtilUmgebung::DeleteWritableIniCopies();
    return 0;
}

void CKorvinaxApp::OnFileNew()
{
    CSignal sig("CKorvinaxApp::OnFileNew", __FILE__, __LINE__);
    if (!m_pDoc || !m_pMainFrame)
        return;
    m_pDoc->SaveModified();
    m_pDoc->OnNewDocument();
    m_pMainFrame->InitialUpdate();
}

void CKorvinaxApp::OnOpenRecentDatabase(int nID)
{
    if (!m_pRecentDB)
        return;
    const int nIndex = nID - Res::ID_FILE_MRU_FIRST;
    if (nIndex < 0 || nIndex >= m_pRecentDB->GetSize())
        return;
    const QString strKey = (*m_pRecentDB)[nIndex];
    if (strKey.isEmpty())
        return;
    if (m_pMainFrame)
        m_pMainFrame->SelectDatenbankCombo(strKey);
    CKuvo::SelectDatenbank(strKey);
}

void CKorvinaxApp::OnFilePrintSetup()
{
    DruckDialoge::DruckerEinrichten(Drucker(), m_pMainFrame.get());
}

QPrinter& CKorvinaxApp::Drucker()
{
    if (!m_pDrucker)
        m_pDrucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pDrucker;
}

CKorvinaxDoc* CKorvinaxApp::SetFensterTitel(const QString& strText)
{
    if (!m_pMainFrame || !m_pDoc)
        return nullptr;
    const CKuvo* pKuvo = m_pDoc->GetKuvo();
    std::optional<QString> name;
    if (pKuvo->IsOpen())
        name = pKuvo->GetName();
    m_pMainFrame->setWindowTitle(FensterTitel::Text(strText, name));
    return m_pDoc.get();
}
