// Paste, the clipboard commands, the property files and the version check through the real main
// window, offscreen. The program's file dialogs are answered by a fake runner installed after the
// start (the program installs its own picture dialogs at start-up): it notes what was asked and
// answers a path or a cancel. Nothing here may end silently: a pasted picture is stored or saved
// where the user said, a cancel adds nothing, and a command that cannot work says so.

#include "admin/AdminIds.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoSQLite.h"
#include "core/image/BildEigenschaftDatei.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/UtilPfad.h"
#include "platform/gdi/GdiBitmap.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/update/MyCommWndParent.h"
#include "tests/shell/AppFixture.h"
#include "tests/support/LoopbackHttp.h"
#include "tests/support/Screenshot.h"
#include "ui/UiIds.h"
#include "ui/dragdrop/MyDataSource.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QThread>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <csignal>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

/// The program's file dialogs, answered in order: each request is noted as
/// "<art> <template>" and gets the next answer (empty path: cancelled).
class FakeDialoge
{
public:
    FakeDialoge()
    {
        FileDialogs::SetRunner([this](const FileDialogAnfrage& anfrage) {
            static const char* const arten[] = { "oeffnen", "speichern", "ordner" };
            gefragt.append(u"%1 %2"_s.arg(QLatin1String(arten[anfrage.art])).arg(anfrage.nTemplate));
            FileDialogErgebnis ergebnis;
            ergebnis.nQualitaet = anfrage.nQualitaet;
            ergebnis.bEigenschaften = anfrage.bEigenschaften;
            if (!antworten.isEmpty())
                ergebnis.strPfad = antworten.takeFirst();
            ergebnis.bOk = !ergebnis.strPfad.isEmpty();
            return ergebnis;
        });
    }
    ~FakeDialoge() { FileDialogs::SetRunner({}); }

    QStringList antworten;
    QStringList gefragt;
};

/// A test picture whose pixels differ from corner to corner.
QImage muster(QSize groesse)
{
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(QColor(40, 120, 200));
    QPainter p(&bild);
    p.fillRect(0, 0, groesse.width() / 2, groesse.height() / 2, QColor(220, 60, 30));
    p.end();
    return bild;
}

class EinfuegenTest : public apptest::AppFixture
{
protected:
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        AppFixture::TearDown();
    }

    /// A database "Bilder" in `strOrdner` with `nBilder` records, registered as the current
    /// one; `bKopien` false: it links to files elsewhere. Its folder.
    QString registriere(const QString& strOrdner, int nBilder, bool bKopien)
    {
        const QString strPfad = datenbank(strOrdner, u"Bilder"_s, nBilder, {}, bKopien);
        QByteArray abschnitt = eintrag(apptest::kKey2, u"Bilder"_s, strPfad);
        if (!bKopien)
            abschnitt.replace("NoDup=0", "NoDup=1");
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n" + abschnitt);
        return strPfad;
    }

    CMainFrame* rahmen() const { return m_pApp->Hauptfenster(); }
    CKorvinaxDoc* dok() const { return m_pApp->Dokument(); }

    /// Whether command `nID` is enabled after an update pass, as the menus and bars show it.
    bool frei(int nID) const
    {
        rahmen()->BefehlsDaten()->AktualisiereAlle();
        QAction* pAktion = rahmen()->Aktion(nID);
        EXPECT_NE(pAktion, nullptr) << nID;
        return pAktion && pAktion->isEnabled();
    }
    /// Runs command `nID` as the menu does.
    void ausloesen(int nID) const
    {
        rahmen()->BefehlsDaten()->AktualisiereAlle();
        QAction* pAktion = rahmen()->Aktion(nID);
        ASSERT_NE(pAktion, nullptr) << nID;
        pAktion->trigger();
        QApplication::processEvents();
    }

    static void ablageBild(const QImage& bild) { QGuiApplication::clipboard()->setImage(bild); }
    static void ablageBlock()
    {
        // The format alone decides the rules; the block's bytes are the import's business.
        auto* pDaten = new QMimeData;
        pDaten->setData(QLatin1String(CMyDataSource::MIME_EXPORTBILDER), QByteArray(2, '\0'));
        QGuiApplication::clipboard()->setMimeData(pDaten);
    }
};

// What each clipboard command offers for what the clipboard holds, in a database that links to
// its files: the conversion on paste is never offered there (it would write store files).
TEST_F(EinfuegenTest, ClipboardCommandsFollowTheClipboardAndTheDatabase)
{
    registriere(u"Verweise"_s, 0, false);
    ASSERT_TRUE(starten());
    ASSERT_TRUE(dok()->GetKuvo()->IsOpen());
    ASSERT_FALSE(dok()->GetKuvo()->IsDuplikate());

    struct Fall
    {
        const char* name;
        std::function<void()> fuellen;
        bool b32801, b32802, b32866, b32944;
    };
    const Fall faelle[] = {
        { "leer", [] { QGuiApplication::clipboard()->clear(); }, false, false, false, false },
        { "Bild",
            [] {
                ablageBild(muster({ 32, 24 }));
            },
            false, true, true, false },
        { "Bilderblock", [] { ablageBlock(); }, true, true, false, false },
        { "Text", [] { QGuiApplication::clipboard()->setText(u"nur Text"_s); }, false, true, false, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        fall.fuellen();
        EXPECT_EQ(frei(Res::ID_IMPORT_ZWISCHENABLAGE), fall.b32801);
        EXPECT_EQ(frei(Res::ID_ZWISCHENABLAGE_LEEREN), fall.b32802);
        EXPECT_EQ(frei(Res::ID_EINFUEGEN), fall.b32866);
        EXPECT_EQ(frei(Res::ID_IMPORT_ZWISCHENABLAGE_KONVERTIERT), fall.b32944);
    }
    // "Zwischenablage entleeren" empties it, and the commands follow.
    ablageBild(muster({ 32, 24 }));
    ausloesen(Res::ID_ZWISCHENABLAGE_LEEREN);
    EXPECT_FALSE(frei(Res::ID_ZWISCHENABLAGE_LEEREN));
    EXPECT_FALSE(frei(Res::ID_EINFUEGEN));
    beenden();
}

// A picture pasted into a linking database goes to the file the user names in the picture save
// dialog, and the new record points at that file; a cancelled dialog adds nothing and says
// nothing.
TEST_F(EinfuegenTest, PasteIntoALinkingDatabaseStoresTheFileTheSaveDialogNames)
{
    registriere(u"Verweise"_s, 0, false);
    ASSERT_TRUE(starten());
    CKuvo* pKuvo = dok()->GetKuvo();
    ASSERT_TRUE(pKuvo->IsOpen());
    ASSERT_FALSE(pKuvo->IsDuplikate());
    rahmen()->resize(900, 640);
    rahmen()->show();

    FakeDialoge dialoge;
    const QString strZiel = m_tmp.mkdir(u"Ablage"_s) + u"/eingefuegt.jpg"_s;
    ablageBild(muster({ 160, 120 }));
    ASSERT_TRUE(frei(Res::ID_EINFUEGEN));

    // Cancelled: no record, no file, no message.
    dialoge.antworten = { QString() };
    ausloesen(Res::ID_EINFUEGEN);
    EXPECT_EQ(dialoge.gefragt, QStringList { u"speichern %1"_s.arg(Res::IDD_BILD_SPEICHERN) });
    EXPECT_EQ(pKuvo->GetAnzahl(), 0);
    EXPECT_EQ(dok()->GetBilder().GetSize(), 0);
    EXPECT_FALSE(QFile::exists(strZiel));
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    // Answered: the file is written there and the record links to it.
    dialoge.gefragt.clear();
    dialoge.antworten = { strZiel };
    ausloesen(Res::ID_EINFUEGEN);
    EXPECT_EQ(dialoge.gefragt, QStringList { u"speichern %1"_s.arg(Res::IDD_BILD_SPEICHERN) });
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    ASSERT_EQ(pKuvo->GetAnzahl(), 1);
    EXPECT_EQ(QImage(strZiel).size(), QSize(160, 120));
    ASSERT_EQ(dok()->GetBilder().GetSize(), 1);
    const CBild* pGezeigt = dok()->GetBilder()[0];
    ASSERT_NE(pGezeigt->m_nKey, 0);
    const std::unique_ptr<CBild> pGelesen = pKuvo->ReadBild(QString(), pGezeigt->m_nKey);
    ASSERT_NE(pGelesen, nullptr);
    EXPECT_EQ(pGelesen->GetText(CBild::TEXT_DATEINAME), strZiel);
    EXPECT_EQ(pGelesen->GetText(CBild::TEXT_HERKUNFT), StringTable::load(Res::IDS_BILD_AUS_ZWISCHENABLAGE));
    EXPECT_EQ(pGelesen->GetBildPath(), strZiel);
    QTest::qWait(100);
    SaveScreenshot(*rahmen(), u"einfuegen-verknuepft"_s);
    beenden();
}

// With no database open, paste is offered for a picture; the picture is saved where the user
// says and shown as an unsaved picture of that file.
TEST_F(EinfuegenTest, PasteWithoutADatabaseShowsTheSavedFile)
{
    ASSERT_TRUE(starten());
    ASSERT_FALSE(dok()->GetKuvo()->IsOpen());
    FakeDialoge dialoge;
    ablageBild(muster({ 80, 60 }));
    ASSERT_TRUE(frei(Res::ID_EINFUEGEN));
    EXPECT_FALSE(frei(Res::ID_IMPORT_ZWISCHENABLAGE));

    dialoge.antworten = { QString() };
    ausloesen(Res::ID_EINFUEGEN);
    EXPECT_EQ(dok()->GetBilder().GetSize(), 0);

    const QString strZiel = m_tmp.mkdir(u"Lose"_s) + u"/aus-der-ablage.png"_s;
    dialoge.antworten = { strZiel };
    ausloesen(Res::ID_EINFUEGEN);
    EXPECT_EQ(dialoge.gefragt.size(), 2);
    EXPECT_EQ(QImage(strZiel).size(), QSize(80, 60));
    ASSERT_EQ(dok()->GetBilder().GetSize(), 1);
    EXPECT_EQ(dok()->GetBilder()[0]->m_nKey, 0);
    EXPECT_EQ(dok()->GetBilder()[0]->GetText(CBild::TEXT_DATEINAME), strZiel);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

// "Exportieren Bildeigenschaften ..." writes the selected picture's items to the file the dialog
// names; "Importieren Bildeigenschaften ..." reads that file into another picture and saves it
// where the picture save dialog says. In a database that keeps copies the conversion on paste is
// offered for a picture block.
TEST_F(EinfuegenTest, PropertyFilesAreWrittenAndReadBackThroughTheFrame)
{
    const QString strDb = registriere(u"Kopien"_s, 2, true);
    const PropertyItemList items {
        PropertyItem { 0x010F, PropertyItem::TypeAscii, QByteArray("Kamera", 7) },
        PropertyItem { 0x0132, PropertyItem::TypeAscii, QByteArray("2004:03:05 14:30:07", 20) },
    };
    {
        // Picture 1 carries the items in its store file, picture 2 none.
        m_tmp.mkdir(u"Kopien/0000"_s);
        CBild eins;
        ASSERT_TRUE(eins.SetBitmap(muster({ 64, 48 })));
        const_cast<GdiBitmap*>(eins.GetBitmap())->properties = items;
        ASSERT_TRUE(eins.SaveBitmap(strDb + u"/0000/0001.jpg"_s, true, 90));
        ASSERT_TRUE(muster({ 64, 48 }).save(strDb + u"/0000/0002.jpg"_s, "JPEG", 90));
    }
    ASSERT_TRUE(starten());
    ASSERT_TRUE(dok()->GetKuvo()->IsOpen());
    ablageBlock();
    EXPECT_TRUE(frei(Res::ID_IMPORT_ZWISCHENABLAGE_KONVERTIERT));
    QGuiApplication::clipboard()->clear();

    dok()->LadenUndAnzeigen(false);
    ASSERT_EQ(dok()->GetBilder().GetSize(), 2);
    CBild* pEins = dok()->GetBilder()[0];
    CBild* pZwei = dok()->GetBilder()[1];
    ASSERT_EQ(pEins->m_nKey, 1);

    FakeDialoge dialoge;
    const QString strKrd = m_tmp.mkdir(u"Eigenschaften"_s) + u"/kamera.krd"_s;
    dok()->SetMarkiert(*pEins, true);
    ASSERT_TRUE(frei(Res::ID_EXPORT_BILDEIGENSCHAFTEN));
    dialoge.antworten = { strKrd };
    ausloesen(Res::ID_EXPORT_BILDEIGENSCHAFTEN);
    EXPECT_EQ(dialoge.gefragt, QStringList { u"speichern 0"_s });
    QFile krd(strKrd);
    ASSERT_TRUE(krd.open(QIODevice::ReadOnly)) << "the export wrote nothing";
    const std::optional<PropertyItemList> gelesen = CBildEigenschaftDatei::Unpack(krd.readAll());
    ASSERT_TRUE(gelesen.has_value());
    const auto enthaelt = [](const PropertyItemList& liste, const PropertyItem& item) {
        return std::any_of(liste.begin(), liste.end(),
            [&](const PropertyItem& p) { return p.id == item.id && p.value == item.value; });
    };
    for (const PropertyItem& item : items)
        EXPECT_TRUE(enthaelt(*gelesen, item)) << item.id;

    // Into picture 2, saved as a new file.
    dok()->SetMarkiert(*pEins, false);
    dok()->SetMarkiert(*pZwei, true);
    ASSERT_TRUE(frei(Res::ID_IMPORT_BILDEIGENSCHAFTEN));
    dialoge.gefragt.clear();
    const QString strNeu = m_tmp.file(u"Eigenschaften/mit-kamera.jpg"_s);
    dialoge.antworten = { strKrd, strNeu };
    ausloesen(Res::ID_IMPORT_BILDEIGENSCHAFTEN);
    EXPECT_EQ(
        dialoge.gefragt, (QStringList { u"oeffnen 0"_s, u"speichern %1"_s.arg(Res::IDD_BILD_SPEICHERN) }));
    CBild neu;
    ASSERT_TRUE(neu.LoadBitmap(strNeu, false)) << "the import saved nothing";
    for (const PropertyItem& item : items)
        EXPECT_TRUE(enthaelt(neu.GetBitmap()->properties, item)) << item.id;
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

// The version check through the real window: the built helper program is written out of the
// program's resource into the private helper folder, started, finds the program's end, gets its
// block and asks the update server (here on loopback) for the content list. A session's end
// (SIGTERM) takes the helper's way out, and the program deletes its file and folder.
class MitKommunikation : public apptest::RecordingAnschluss
{
public:
    void ErzeugeKommunikation(QWidget& rahmen) override
    {
        RecordingAnschluss::ErzeugeKommunikation(rahmen);
        StartAnschluss().ErzeugeKommunikation(rahmen);
    }
};

class VersionsTest : public EinfuegenTest
{
};

TEST_F(VersionsTest, VersionCheckStartsTheHelperWhichAsksTheUpdateServer)
{
    // The installed version plus one, as the server offers it.
    quint32 ms = 0;
    quint32 ls = 0;
    // (A test program without a version note counts as 0.0.0.0.)
    static_cast<void>(CUtilPfad::GetFileVersionNumbers(ms, ls, QCoreApplication::applicationFilePath()));
    LoopbackHttp server(m_tmp.mkdir(u"server"_s));
    ASSERT_TRUE(server.laeuft());
    server.seite(u"software/inhalt.txt"_s,
        QStringLiteral("Programme\r\nKorvinax.zip|%1.%2.%3.%4|\r\n")
            .arg((ms >> 16) + 1)
            .arg(ms & 0xFFFF)
            .arg(ls >> 16)
            .arg(ls & 0xFFFF)
            .toLatin1(),
        "text/plain");
    schreibeIni(("[UPDATE]\r\nServer=" + server.url()).toUtf8() + "\r\n");

    MitKommunikation mit;
    CKorvinaxApp::Umgebung u = umgebung();
    u.anschluss = &mit;
    // A private runtime folder of this test for the communication end and the helper.
    const QString strLaufzeit = m_tmp.mkdir(u"laufzeit"_s);
    ASSERT_TRUE(QFile::setPermissions(
        strLaufzeit, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EnvGuard laufzeit { "XDG_RUNTIME_DIR", QFile::encodeName(strLaufzeit) };
    m_pApp = std::make_unique<CKorvinaxApp>(std::move(u));
    ASSERT_TRUE(m_pApp->InitInstance());
    QApplication::processEvents();
    auto* pEnde = rahmen()->findChild<CMyCommWndParent*>(QLatin1String(CMyCommWndParent::kServerName));
    ASSERT_NE(pEnde, nullptr);
    QSignalSpy block(pEnde, &CMyCommWndParent::blockGesendet);
    QSignalSpy entfernt(pEnde, &CMyCommWndParent::helferEntfernt);

    ASSERT_TRUE(frei(Res::ID_HOLVENAR_SUCHEN));
    ausloesen(Res::ID_HOLVENAR_SUCHEN);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    const qint64 pid = pEnde->m_dwProcessIdChild;
    ASSERT_GT(pid, 0);
    // The running program is the one written into "<helper folder>/Holvenar-XXXXXX/Holvenar".
    const QString strExe = QFile::symLinkTarget(u"/proc/%1/exe"_s.arg(pid));
    const QString strOrdner = strLaufzeit + u"/korvinax/"_s;
    EXPECT_TRUE(strExe.startsWith(strOrdner + u"Holvenar-"_s)) << qPrintable(strExe);
    EXPECT_TRUE(strExe.endsWith(u"/Holvenar"_s)) << qPrintable(strExe);
    EXPECT_EQ(strExe.size(), strOrdner.size() + 15 + 9) << qPrintable(strExe);

    ASSERT_TRUE(block.size() > 0 || block.wait(15000));
    EXPECT_EQ(block.first().first().toLongLong(), pid);
    QElapsedTimer uhr;
    uhr.start();
    while (!server.anfragen().contains(u"/software/inhalt.txt"_s) && uhr.elapsed() < 15000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    EXPECT_EQ(server.anfragen(), QStringList { u"/software/inhalt.txt"_s });

    // The session ends: the helper sends its file, and the program removes it and its folder.
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    ASSERT_TRUE(entfernt.size() > 0 || entfernt.wait(15000));
    EXPECT_EQ(entfernt.first().at(0).toString(), strExe);
    EXPECT_TRUE(entfernt.first().at(1).toBool());
    EXPECT_TRUE(entfernt.first().at(2).toBool());
    EXPECT_FALSE(QFileInfo::exists(strExe));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(strExe).absolutePath()));
    beenden();
}

// The start-up update compares the help file beside the program too: a newer one in the update
// folder replaces it at once, and the program starts normally.
TEST_F(VersionsTest, StartupUpdateCopiesANewerHelpFile)
{
    const QString strLaufzeit = m_tmp.mkdir(u"laufzeit"_s);
    ASSERT_TRUE(QFile::setPermissions(
        strLaufzeit, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EnvGuard laufzeit { "XDG_RUNTIME_DIR", QFile::encodeName(strLaufzeit) };
    ASSERT_TRUE(starten());
    const QString strHilfe = m_pApp->GetHelpPfad();
    ASSERT_FALSE(strHilfe.isEmpty());
    const QString strName = QFileInfo(strHilfe).fileName();
    m_tmp.mkdir(u"programm"_s);
    m_tmp.write(u"programm/"_s + strName, "Hilfe alt");
    QFile alt(strHilfe);
    ASSERT_TRUE(alt.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        alt.setFileTime(QDateTime::currentDateTime().addDays(-10), QFileDevice::FileModificationTime));
    alt.close();
    const QString strUpdate = m_tmp.mkdir(u"update"_s);
    m_tmp.write(u"update/"_s + strName, "Hilfe neu");

    EXPECT_EQ(StartAnschluss().Update(strUpdate), 0);
    EXPECT_EQ(TempTree::read(strHilfe), QByteArray("Hilfe neu"));
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

} // namespace
