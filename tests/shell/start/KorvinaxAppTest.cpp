// The whole start in-process: a temporary configuration folder with an INI as users have
// it (older registry formats), databases made through the program's own API, a fake
// message box and a recording hand-over for the parts built elsewhere. What the start
// does is read from the INI on disk, the installed services, the window and the hand-over.

#include "shell/start/KorvinaxApp.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/image/GaussFilter.h"
#include "core/ini/MyRecentFileList.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"
#include "search/DlgUndo.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/DBComboBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/start/Features.h"
#include "shell/start/StartAnschluss.h"
#include "tests/shell/AppFixture.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QUuid>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace apptest;

// Adds nothing to AppFixture and serves only to give the tests below a suite name of their own,
// since TEST_F takes that name from the fixture class. The start and end helpers, the temporary
// tree and the recording hand-over all come from outside this class.
class KorvinaxAppTest : public AppFixture
{
};

TEST_F(KorvinaxAppTest, StartOnAnOlderRegistryUpgradesItOpensTheCurrentDatabaseAndNamesItInTheTitle)
{
    const QString strArchiv = datenbank(u"archiv"_s, u"Archiv"_s, 3);
    // The older format counts its databases in AnzDB and lists their keys as numbered values
    // (Datenbank1=key). After the upgrade the same key has to appear as a key name of its own
    // under [Datenbank_Alle].
    schreibeIni(QByteArray("[Datenbank]\nVersion=1\nAnzDB=1\nDatenbank1=") + kKey2 + "\nDefaultDB=" + kKey2
        + "\n" + eintrag(kKey2, u"Archiv"_s, strArchiv));

    ASSERT_TRUE(starten());
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u'|'));

    // The registry is in the current format; the file as it was lies beside it.
    EXPECT_EQ(iniWert(u"Datenbank"_s, u"Version"_s), u"2"_s);
    // A new PrivateProfile is opened on the path, so the check looks at the INI itself and not at
    // a profile object the application holds. The whole list is compared, so a doubled or
    // left-over entry would fail too.
    EXPECT_EQ(PrivateProfile(iniPfad()).GetKeyNames(u"Datenbank_Alle"_s),
        QStringList({ QString::fromLatin1(kKey2) }))
        << ini().constData();
    EXPECT_TRUE(QFile::exists(iniPfad() + u".vor-Konvertierung"_s));

    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    EXPECT_EQ(pDoc->GetKuvo()->GetKey(), QString::fromLatin1(kKey2));
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(pFrame->isVisible());
    EXPECT_EQ(pFrame->windowTitle(), u"Korvinax - Archiv"_s);
    // Pane 0 names the open database's folder once the start is over.
    EXPECT_EQ(QDir::cleanPath(pFrame->GetStatusText()), QDir::cleanPath(strArchiv));

    // Everything the core reaches goes through the one set the application installed.
    const CoreServices& s = CoreServices::current();
    // This and the pointer checks below compare identity, not content: the core must reach the
    // very objects the application owns, and an equal copy would not do.
    EXPECT_EQ(s.ui.feedback, &m_pApp->Rueckmeldung());
    ASSERT_NE(s.document.programProfile, nullptr);
    EXPECT_EQ(s.document.programProfile->filePath(), iniPfad());
    EXPECT_EQ(s.settings.debugProfile, iniPfad());
    EXPECT_EQ(s.document.databaseDocument, pDoc);
    EXPECT_EQ(s.document.pictureDocument, &pDoc->GetBildDokument());
    EXPECT_EQ(s.document.registryDatabase, CKuvo::GetIniDatenbank());
    EXPECT_TRUE(bool(s.features.undoSink));
    EXPECT_EQ(s.features.unsharpMask, &imaging::UnsharpMask);
    EXPECT_EQ(s.settings.progressInterval, 0) << "the start keeps what the caller installed";

    SaveScreenshot(*pFrame, u"hauptfenster-start"_s);

    // Closing puts the open database on the recent list, which the end writes; the set
    // before the start is back.
    beenden();
    EXPECT_EQ(iniWert(u"MRU"_s, u"File1"_s), QString::fromLatin1(kKey2));
    EXPECT_EQ(UiServices::current().feedback, nullptr);
    EXPECT_EQ(DocumentServices::current().databaseDocument, nullptr);
    EXPECT_EQ(ProcessSettings::current().progressInterval, 0);
}

TEST_F(KorvinaxAppTest, WithoutAnyDatabaseTheTitleSaysSoAndTheIniIsCreated)
{
    ASSERT_TRUE(starten());
    ASSERT_NE(m_pApp->Hauptfenster(), nullptr);
    EXPECT_EQ(m_pApp->Hauptfenster()->windowTitle(), u"Korvinax - Keine Korvinax vorhanden"_s);
    EXPECT_FALSE(m_pApp->Dokument()->GetKuvo()->IsOpen());
    // The test writes no INI before the start, so Version=2 on disk shows that the start made the
    // file, and made it in the current format.
    EXPECT_EQ(iniWert(u"Datenbank"_s, u"Version"_s), u"2"_s);
    SaveScreenshot(*m_pApp->Hauptfenster(), u"hauptfenster-leer"_s);
    beenden();
}

TEST_F(KorvinaxAppTest, AnUnusableConfigurationFolderRunsOnTheDefaults)
{
    // The home folder is a file: no configuration folder can be made under it.
    m_tmp.write(u"home"_s, "kein Ordner");
    CKorvinaxApp::Umgebung u = umgebung();
    // With XDG_CONFIG_HOME unset, the base directory rule falls back to a folder under the home
    // folder. Home is a plain file here, so that folder cannot be created and the start is left
    // without an INI.
    u.ini.xdgConfigHome.clear();
    // The application is built by hand because its environment has to be changed before
    // construction. The environment is moved in, so u must not be read after this line.
    m_pApp = std::make_unique<CKorvinaxApp>(std::move(u));
    ASSERT_TRUE(m_pApp->InitInstance());
    // Running without an INI is a valid state. Both the application's profile and the one in the
    // installed services are null then, so code that reads settings through them has to allow for
    // null.
    EXPECT_EQ(m_pApp->Profil(), nullptr);
    EXPECT_EQ(DocumentServices::current().programProfile, nullptr);
    EXPECT_EQ(m_pApp->Hauptfenster()->windowTitle(), u"Korvinax - Keine Korvinax vorhanden"_s);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u'|'));
    beenden();
}

TEST_F(KorvinaxAppTest, ARegistryOfANewerFormatEndsTheStartWithItsMessage)
{
    schreibeIni("[Datenbank]\nVersion=7\n");
    // The bytes are kept to prove that a refused registry is left exactly as it was, with no
    // conversion begun and no default written into it.
    const QByteArray vorher = ini();
    EXPECT_FALSE(starten());
    EXPECT_EQ(m_pApp->Hauptfenster(), nullptr);
    ASSERT_EQ(boxen.size(), 1);
    EXPECT_EQ(ini(), vorher);
    // The end is run even though InitInstance failed, so ExitInstance has to cope with an
    // application that never got a main window.
    m_pApp->ExitInstance();
}

TEST_F(KorvinaxAppTest, UpdateHandOffOnlyForAnEmptyCommandLineAndAnExistingFolder)
{
    struct Fall
    {
        const char* name;
        bool ordner; // [UPDATE] Path names an existing folder (else a file)
        QStringList arguments;
        // The answer the fake hand-over gives when it is asked to start the update: 1 means
        // started, so the program must end, and 0 means the start goes on.
        int updateErgebnis;
        bool updateGefragt;
        bool startGehtWeiter;
    };
    // The last two rows keep the answer 1, which would end the start if the hand-over were asked.
    // That the start still goes on shows, together with the log, that the question was never put.
    const QList<Fall> faelle = {
        { "started: the program ends without a window", true, {}, 1, true, false },
        { "not started: the start goes on", true, {}, 0, true, true },
        { "any argument suppresses it", true, { u"-ReadOnly"_s }, 1, false, true },
        { "a file is no update folder", false, {}, 1, false, true },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString strUpdate
            = fall.ordner ? m_tmp.mkdir(u"update"_s) : m_tmp.write(u"update.txt"_s, "kein Ordner");
        schreibeIni("[Datenbank]\nVersion=2\n[UPDATE]\nPath=" + strUpdate.toUtf8() + "\n");
        // The hand-over outlives each application run, so its log is emptied before every row;
        // otherwise an Update entry of an earlier row would satisfy or spoil the check.
        anschluss.log.clear();
        anschluss.updateErgebnis = fall.updateErgebnis;
        EXPECT_EQ(starten(fall.arguments), fall.startGehtWeiter);
        EXPECT_EQ(anschluss.log.contains(u"Update "_s + strUpdate), fall.updateGefragt);
        // The window must exist exactly when the start goes on, so a start that ends for the
        // update may not leave one behind.
        EXPECT_EQ(m_pApp->Hauptfenster() != nullptr, fall.startGehtWeiter);
        beenden();
    }
}

TEST_F(KorvinaxAppTest, WhatTheStartDoesAfterTheWindowExists)
{
    const QString strBild1 = m_tmp.write(u"bilder/a.jpg"_s, "x");
    // The upper-case extension makes sure that picture files are recognised whatever the case of
    // their ending; the row with both files expects a count of 2.
    const QString strBild2 = m_tmp.write(u"bilder/B.JPG"_s, "x");
    // Not a picture, so naming it leads to the full-screen window and not to the list of picture
    // files.
    const QString strDatei = m_tmp.write(u"ordner/notiz.txt"_s, "x");
    const QString strEvent = u"Ereignis EventKorvinaxReadyForDiaShow"_s;
    struct Fall
    {
        const char* name;
        QStringList arguments;
        int kurzhilfe;
        QStringList erwartet; // direct calls first, then the posted ones in order
    };
    // The last row has the short help switched on and still expects neither it nor the ready
    // event: a named file replaces both, and only the logo remains.
    const QList<Fall> faelle = {
        { "plain start: event, logo, short help", {}, 1, { strEvent, u"Logo"_s, u"Kurzhilfe"_s } },
        { "short help switched off", {}, 0, { strEvent, u"Logo"_s } },
        { "picture files instead of the short help", { strBild1, strBild2 }, 1,
            { strEvent, u"Logo"_s, u"Bilddateien 2"_s } },
        { "a named file: its full-screen window, nothing else", { strDatei }, 1,
            { u"Vollbild"_s, u"Logo"_s } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        schreibeIni("[Datenbank]\nVersion=2\n[Kurzhilfe]\nShow=" + QByteArray::number(fall.kurzhilfe) + "\n");
        anschluss.log.clear();
        ASSERT_TRUE(starten(fall.arguments));
        // The whole log is compared, so an additional call or a changed order fails as well. The
        // posted calls must have run by the time starten() returns.
        EXPECT_EQ(anschluss.log, fall.erwartet);
        beenden();
    }
}

TEST_F(KorvinaxAppTest, ACommandFileLinksItsExternalDatabasesBeforeTheWindowExists)
{
    const QString strCmd = m_tmp.write(u"show.cmd"_s,
        "[CMD]\r\nImport_Path=/media/stick/Bilder\r\nImport_Gruppe=Stick\r\nImport_ReadOnly=1\r\n");
    // The short help is switched off so that it adds no entry of its own to the log.
    schreibeIni("[Datenbank]\nVersion=2\n[Kurzhilfe]\nShow=0\n");
    ASSERT_TRUE(starten({ u"-Cmd="_s + strCmd }));
    // This must stop the test, because first() may not be called on an empty list.
    ASSERT_FALSE(anschluss.log.isEmpty());
    // The entry holds path, group and read-only flag, taken from Import_Path, Import_Gruppe and
    // Import_ReadOnly=1. Being first in the log, it comes before the calls made once the window
    // exists.
    EXPECT_EQ(anschluss.log.first(), u"Verknuepfen /media/stick/Bilder Stick 1"_s);
    beenden();
}

TEST_F(KorvinaxAppTest, StartOptionsReachTheCoreThroughTheInstalledSet)
{
    schreibeIni("[Datenbank]\nVersion=2\n[Write]\nIntern=1\n[Thumbnail]\nSize=0\n[Undo]\nAnzUndo=2\n");
    // The second argument stands for the Shift key held down at the start, which the checks on
    // shiftAtStart and IsShiftBeimStart() then expect.
    ASSERT_TRUE(starten({ u"-ReadOnly"_s }, true));
    const CoreServices& s = CoreServices::current();
    EXPECT_TRUE(s.start.shiftAtStart);
    EXPECT_TRUE(s.start.commandLineReadOnly);
    EXPECT_TRUE(s.start.thumbnailIntern);
    EXPECT_TRUE(m_pApp->IsShiftBeimStart());
    // A stored size of 0 does not give an empty cell: the cell is 200 by 200 then.
    EXPECT_EQ(m_pApp->GetThumbnailZelle(), QSize(200, 200));

    // Undo records go to the main window's undo list, which runs up to one and a half times
    // [Undo] AnzUndo and then keeps the newest AnzUndo of them.
    CDlgUndo* pUndo = m_pApp->Hauptfenster()->Features()->UndoListe();
    ASSERT_NE(pUndo, nullptr);
    // With AnzUndo=2 the list may grow to 3 records. Keys 1, 2 and 3 fit; key 4 goes past the
    // limit, so the list is cut to the newest two, 3 and 4, with the older one first.
    for (qint64 nKey = 1; nKey <= 4; ++nKey) {
        auto pDaten = std::make_unique<CUndoData>();
        pDaten->m_nKey = nKey;
        pDaten->m_strNeu[0] = u"neu"_s;
        // The sink takes over ownership of the record, so pDaten is empty after this call and each
        // round needs a new one.
        s.features.undoSink(std::move(pDaten));
    }
    ASSERT_EQ(pUndo->GetAnzahl(), 2);
    EXPECT_EQ(pUndo->GetEintrag(0).m_nKey, 3);
    EXPECT_EQ(pUndo->GetEintrag(1).m_nKey, 4);
    beenden();
}

TEST_F(KorvinaxAppTest, TheStatusKindOfTheMessageBoxWritesIntoPaneZero)
{
    schreibeIni("[Datenbank]\nVersion=2\n");
    ASSERT_TRUE(starten());
    // The status kind opens no box and so has no button to report; its result is 0 and the text
    // goes to the status bar.
    EXPECT_EQ(m_pApp->Rueckmeldung().ProgMessageBox(
                  CRueckmeldung::ART_STATUSZEILE, StringTable::load(Res::IDS_TITEL)),
        0);
    EXPECT_EQ(m_pApp->Hauptfenster()->GetStatusText(), u"Korvinax"_s);
    EXPECT_TRUE(boxen.isEmpty());
    m_pApp->Rueckmeldung().ShowFoundCount(1234);
    EXPECT_EQ(m_pApp->Hauptfenster()->GetAnzahlText(), u"1234"_s);
    beenden();
}

TEST_F(KorvinaxAppTest, RecentDatabasesFillTheMenuAndOpenTheChosenOne)
{
    const QString strA = datenbank(u"a"_s, u"Urlaub"_s, 1);
    const QString strB = datenbank(u"b"_s, u"Familie"_s, 2);
    // {WEG} stands in the recent list but not under [Datenbank_Alle], so of three recent entries
    // only two can become menu items.
    schreibeIni("[Datenbank]\nVersion=2\nDefaultDB={A}\n[Datenbank_Alle]\n{A}=0\n{B}=0\n"
        + eintrag("{A}", u"Urlaub"_s, strA) + eintrag("{B}", u"Familie"_s, strB)
        + "[MRU]\nFile1={A}\nFile2={B}\nFile3={WEG}\n");
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    EXPECT_EQ(pFrame->windowTitle(), u"Korvinax - Urlaub"_s);

    pFrame->AktualisiereMenue();
    // The recent commands are numbered one after the other, so the first ID plus a position in the
    // list gives the command of that entry.
    QAction* p1 = pFrame->Aktion(Res::ID_FILE_MRU_FIRST);
    QAction* p2 = pFrame->Aktion(Res::ID_FILE_MRU_FIRST + 1);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p1->text(), u"&1 Urlaub"_s);
    EXPECT_EQ(p2->text(), u"&2 Familie"_s);
    EXPECT_EQ(QDir::cleanPath(p2->statusTip()), QDir::cleanPath(strB));
    // A database that no longer exists gets no item.
    EXPECT_EQ(pFrame->Aktion(Res::ID_FILE_MRU_FIRST + 2), nullptr);

    ASSERT_NE(pFrame->DatenbankCombo(), nullptr);
    EXPECT_EQ(pFrame->DatenbankCombo()->currentText(), u"Urlaub"_s);
    // trigger() calls the connected handlers directly, so the database, the bar and the title can
    // be checked on the next lines without running the event loop.
    p2->trigger();
    EXPECT_EQ(m_pApp->Dokument()->GetKuvo()->GetKey(), u"{B}"_s);
    EXPECT_EQ(pFrame->DatenbankCombo()->GetKey(pFrame->DatenbankCombo()->currentIndex()), u"{B}"_s)
        << "the database bar follows";
    EXPECT_EQ(pFrame->windowTitle(), u"Korvinax - Familie"_s);
    // The choice is written as the default at once; this is read while the program is still
    // running, not after its end.
    EXPECT_EQ(iniWert(u"Datenbank"_s, u"DefaultDB"_s), u"{B}"_s);

    // Closing puts the open one on top.
    beenden();
    EXPECT_EQ(iniWert(u"MRU"_s, u"File1"_s), u"{B}"_s);
    // The list was {A}, {B} at the start. {B} moves to the top without being doubled, which pushes
    // {A} to second place.
    EXPECT_EQ(iniWert(u"MRU"_s, u"File2"_s), u"{A}"_s);
}

TEST_F(KorvinaxAppTest, TheSizeOfTheRecentListIsKeptToTheSixteenCommands)
{
    struct Fall
    {
        int maxAnz;
        int groesse; // 0: no list, the menu item is unavailable
    };
    // Zero and negative sizes give no list at all, 4 is taken as it is, and 40 is cut to 16, the
    // number of menu commands set aside for recent databases.
    for (const Fall fall : { Fall { 0, 0 }, Fall { -3, 0 }, Fall { 4, 4 }, Fall { 40, 16 } }) {
        SCOPED_TRACE(fall.maxAnz);
        schreibeIni(
            "[Datenbank]\nVersion=2\n[Allgemein]\nMaxAnzMRU=" + QByteArray::number(fall.maxAnz) + "\n");
        ASSERT_TRUE(starten());
        CMyRecentFileList* pListe = m_pApp->RecentDB();
        // RecentDB() may return null when the list is switched off, which counts as size 0 here.
        EXPECT_EQ(pListe ? pListe->GetSize() : 0, fall.groesse);
        m_pApp->Hauptfenster()->AktualisiereMenue();
        QAction* pErste = m_pApp->Hauptfenster()->Aktion(Res::ID_FILE_MRU_FIRST);
        // The first item must exist even without a list; it is only greyed out.
        ASSERT_NE(pErste, nullptr);
        EXPECT_FALSE(pErste->isEnabled()) << "nothing to open yet";
        beenden();
    }
}

TEST_F(KorvinaxAppTest, TheEndDeletesOnlyTheIniCopyThisRunMade)
{
    // Two INIs of a user in the temporary folder: one read-only, one writable.
    const QString strBasis
        = QDir::tempPath() + u"/korvinax-test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString strNurLesen = strBasis + u"-nurlesen.ini"_s;
    const QString strSchreibbar = strBasis + u"-schreibbar.ini"_s;
    for (const QString& strPfad : { strNurLesen, strSchreibbar }) {
        // The file object lives for one round of the loop. Its destructor flushes and closes the
        // file, so the content is on disk before the permissions change and the start reads it.
        QFile datei(strPfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("[Datenbank]\nVersion=2\n[Kurzhilfe]\nShow=0\n");
    }
    QFile::setPermissions(strNurLesen, QFile::ReadOwner | QFile::ReadUser);
    // These files lie outside the test's own temporary tree, so nothing else here removes them. A
    // destructor does it because a failing ASSERT leaves the test function early.
    struct Aufraeumen
    {
        QStringList pfade;
        ~Aufraeumen()
        {
            for (const QString& p : pfade) {
                // Write permission comes back first, since some platforms refuse to delete a
                // read-only file.
                QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
                QFile::remove(p);
            }
        }
    } aufraeumen { { strNurLesen, strSchreibbar } };

    // The read-only INI is used through a private copy, which the end removes.
    ASSERT_TRUE(starten({ u"-Ini="_s + strNurLesen }));
    ASSERT_NE(m_pApp->Profil(), nullptr);
    // The path is copied now because the profile belongs to the run, and the check after beenden()
    // still needs it.
    const QString strKopie = m_pApp->Profil()->filePath();
    EXPECT_NE(strKopie, strNurLesen);
    EXPECT_TRUE(QFile::exists(strKopie));
    beenden();
    EXPECT_FALSE(QFile::exists(strKopie));
    EXPECT_TRUE(QFile::exists(strNurLesen));

    // A writable INI in the temporary folder is the user's own: used as it is and kept.
    ASSERT_TRUE(starten({ u"-Ini="_s + strSchreibbar }));
    ASSERT_NE(m_pApp->Profil(), nullptr);
    EXPECT_EQ(m_pApp->Profil()->filePath(), strSchreibbar);
    beenden();
    EXPECT_TRUE(QFile::exists(strSchreibbar));
    // The program INI chosen at the start was not touched by the run on the other one.
    EXPECT_FALSE(PrivateProfile(iniPfad()).HasKey(u"MRU"_s, u"File1"_s));
}

TEST_F(KorvinaxAppTest, ACommandFileShowFillsTheListAndStartsAtTheFirstPicture)
{
    // Written once, outside the loop, so each round starts on the INI the round before left behind
    // and must still find the same default database.
    iniMitDatenbank(u"urlaub"_s, u"Urlaub"_s, 3, 1);
    struct Fall
    {
        const char* name;
        QByteArray cmd;
        int anzahl;
        qsizetype markiert;
    };
    // All rows open the same three pictures' database. SHOW=2 fills the list and selects its first
    // picture, SHOW=1 fills it without a selection, and DIA alone loads nothing.
    const QList<Fall> faelle = {
        { "SHOW=2: the list and the show", "[CMD]\r\nDIA=3000\r\nSHOW=2\r\n", 3, 1 },
        { "SHOW=1: the list only", "[CMD]\r\nSHOW=1\r\n", 3, 0 },
        { "no SHOW: nothing loaded", "[CMD]\r\nDIA=3000\r\n", 0, 0 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString strCmd = m_tmp.write(u"show.cmd"_s, fall.cmd);
        anschluss.log.clear();
        ASSERT_TRUE(starten({ u"-Cmd="_s + strCmd }));
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        EXPECT_EQ(pDoc->GetBilder().GetSize(), fall.anzahl);
        EXPECT_EQ(pDoc->GetAnzahlMarkiert(), unsigned(fall.markiert));
        // Only a row that expects a selection is sure to have a picture at index 0; in the last
        // row the list is empty.
        if (fall.markiert) {
            EXPECT_EQ(pDoc->GetErstesMarkiertesBild(), pDoc->GetBilder()[0]);
        }
        EXPECT_TRUE(anschluss.log.contains(u"Kurzhilfe"_s))
            << "the short help opens beside a show: " << qPrintable(anschluss.log.join(u"|"_s));
        beenden();
    }
}

TEST_F(KorvinaxAppTest, ANamedFileOpensItsFolderReadOnlyAndShowsItsPictures)
{
    const QString strPfad = datenbank(u"stick/bilder"_s, u"Stick"_s, 2);
    const QString strInfo = strPfad + u"/Korvinax.info"_s;
    ASSERT_TRUE(QFile::exists(strInfo));
    // The folder is not registered in this INI, so the start can open it only as a temporary
    // database, which is then read-only as well.
    schreibeIni("[Datenbank]\nVersion=2\n");
    ASSERT_TRUE(starten({ strInfo }));
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    EXPECT_TRUE(pDoc->GetKuvo()->IsTemp());
    EXPECT_TRUE(pDoc->GetKuvo()->IsReadOnly());
    EXPECT_EQ(pDoc->GetBilder().GetSize(), 2);
    // One picture is selected although the user chose none, as the full-screen window needs a
    // picture to begin with.
    EXPECT_EQ(pDoc->GetAnzahlMarkiert(), 1U);
    EXPECT_EQ(m_pApp->Hauptfenster()->windowTitle(), u"Korvinax - Stick"_s);
    EXPECT_EQ(anschluss.log, QStringList({ u"Vollbild"_s, u"Logo"_s }));
    beenden();
}

} // namespace
