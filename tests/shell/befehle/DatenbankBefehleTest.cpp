/*
 * Runs the commands of the database menu against a real database in a temporary folder, with
 * frame, views, dialogs and imports replaced by fakes. A test attaches a callback through one of
 * the Setze... methods of CDatenbankBefehle, fires the command's number through the command map
 * and compares what the fakes noted. Frame, view, text reader and free-space question write into
 * one shared log, so the order of the steps is checked along with the steps themselves. Dialog
 * commands enter the map once their callback is attached and leave it with an empty one. Tables of
 * cases that need a fresh database call TearDown() and SetUp() themselves inside the loop.
 */
#include "shell/befehle/DatenbankBefehle.h"

#include "core/exchange/ExportBild.h"
#include "core/image/BildEigenschaftDatei.h"
#include "core/list/BildArray.h"
#include "resources/BefehlsIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/befehle/DatenbankInfo.h"
#include "tests/shell/DokumentFixture.h"
#include "tests/support/FakeRahmenDienste.h"
#include "ui/frame/CmdUI.h"
#include "ui/frame/CommandMap.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;
using doktest::DokumentFixture;
using doktest::FakeView;

namespace {

// Lets the free function below reach the log of the running fixture. SetUp() sets it and
// TearDown() clears it, hence the null check there.
QStringList* g_pLog = nullptr;

/// The free-space question of the database check: notes that the check ran and answers
/// "no room", so the check stops before it touches the file.
qint64 keinPlatz(const QString&, qint64* pnKB)
{
    if (g_pLog)
        g_pLog->append(u"Pruefung"_s);
    if (pnKB)
        *pnKB = 0;
    return 0;
}

/// The main window: notes the new document the database choice asks for and runs `neu`.
class NeuRahmen : public doktest::FakeRahmen
{
public:
    using FakeRahmen::FakeRahmen;
    // Reached in two ways: as the document's frame and through the service `neuesDokument` of the
    // commands object. Without a `neu` it does nothing; the call itself is not logged.
    void NeuesDokument() override
    {
        if (neu)
            neu();
    }
    std::function<void()> neu;
};

/// The export library's reader of one text import: sections and picture files as told,
/// every call noted.
class FakeTextImport : public ITextImport
{
public:
    // The two counts are independent. With 2 sections and 7 files the command still asks for two
    // entries, 0 and 1; the file count only decides whether pictures are imported or the user is
    // asked. The log is kept by reference and must outlive the reader, whose destructor writes to
    // it.
    FakeTextImport(QStringList& log, int nAbschnitte, int nDateien)
        : m_log(log)
        , m_nAbschnitte(nAbschnitte)
        , m_nDateien(nDateien)
    {
    }
    // Makes the release of the reader visible, which the tests expect as the very last step.
    ~FakeTextImport() override { m_log.append(u"Leser:Ende"_s); }
    int ReadTextdatei() override
    {
        m_log.append(u"Leser:Lesen"_s);
        return m_nAbschnitte;
    }
    int GetAnzahlBilddateien() const override { return m_nDateien; }
    // Each call from 0 upwards adds one path and one data entry, so both lists stay in step: index
    // 1 gives "/bilder/1.jpg" and "Abschnitt 1". A negative index is noted but adds nothing; the
    // command sends one -1 after the work.
    void MakeImportEintrag(int nIndex, QStringList& dateien, CBildDatenArray& daten) override
    {
        m_log.append(u"Leser:Eintrag %1"_s.arg(nIndex));
        if (nIndex < 0)
            return;
        dateien.append(u"/bilder/%1.jpg"_s.arg(nIndex));
        auto pEintrag = std::make_unique<BILDDATEN_EINTRAG>();
        pEintrag->Beschreibung = u"Abschnitt %1"_s.arg(nIndex);
        daten.Add(std::move(pEintrag));
    }
    void UpdateBilder() override { m_log.append(u"Leser:UpdateBilder"_s); }

private:
    QStringList& m_log;
    int m_nAbschnitte;
    int m_nDateien;
};

// A database "Bilder" of five pictures (keys 1 to 5) in the folder "db", all shown; the
// frame's seams and the views write into one log.
class DatenbankBefehleTest : public DokumentFixture
{
protected:
    // Prepares a complete start for each case, also when a test calls it again in a loop. The
    // frame and the view are connected before the database opens; what opening and reading wrote
    // into the log is dropped at the end.
    void SetUp() override
    {
        DokumentFixture::SetUp();
        // A fresh recorder, so messages of an earlier case in the same test don't count for the
        // next one.
        m_fake = RecordingFeedback();
        m_log.clear();
        g_pLog = &m_log;
        doc().SetRahmen(&m_neuRahmen);
        doc().AddView(&m_view);
        m_strKey = anlegenUndAuswaehlen(u"db"_s, u"Bilder"_s, 5);
        // An ASSERT that fails inside the helper returns only from the helper, so the failure has
        // to be asked for here to stop the set-up.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(doc().OpenDatabase());
        ASSERT_TRUE(kuvo().ReadAll(doc().GetBilder(), 0));
        m_log.clear();
        neuesObjekt();
    }
    // The commands object goes first, because it works on the document, the map and the services;
    // the view is taken off while the document still exists. A test may call this in its loop as
    // long as SetUp() follows.
    void TearDown() override
    {
        g_pLog = nullptr;
        m_pBefehle.reset();
        doc().RemoveView(&m_view);
        DokumentFixture::TearDown();
    }

    void neuesObjekt()
    {
        // The old object must take its entries out of the map before the new one puts in its own.
        m_pBefehle.reset();
        m_dienste = FakeRahmenDienste();
        m_dienste.neuZeichnen = [this] { m_log.append(u"Rahmen:Zeichnen"_s); };
        m_dienste.paneAnzahl = [this](qsizetype n) { m_log.append(u"Pane144:%1"_s.arg(n)); };
        m_dienste.paneMarkiert = [this](qsizetype n) { m_log.append(u"Pane146:%1"_s.arg(n)); };
        // The callbacks read the fixture's members when they are called, so a test can switch
        // mode, picture, save path or clipboard between two commands without building a new
        // object.
        m_dienste.istEinzelbild = [this] { return m_bEinzelbild; };
        m_dienste.einzelbild = [this] { return m_pEinzelbild; };
        // A new document: the document's frame, as the window's OnFileNew.
        m_dienste.neuesDokument = [this] { m_neuRahmen.NeuesDokument(); };
        CDatenbankBefehle::Anschluss a;
        // A plain pointer: m_dienste has to live longer than the commands object.
        a.pRahmen = &m_dienste;
        a.bildSpeichernDialog = [this] { return m_strSpeichernAls; };
        a.zwischenablage = [this] { return m_zwischenablage; };
        a.zwischenablageHatFormat = [this] { return !m_zwischenablage.isEmpty(); };
        m_pBefehle = std::make_unique<CDatenbankBefehle>(doc(), m_map, std::move(a));
    }

    CKuvo& kuvo() { return *doc().GetKuvo(); }

    /// Changes the registration of the open database and opens it again with the list.
    void umstellen(bool bNurLesen, bool bVerlinkt)
    {
        DB_EINTRAG eintrag;
        ASSERT_TRUE(CKuvoIni::GetDB_Eintrag(eintrag, m_strKey));
        eintrag.m_strReadOnly = bNurLesen ? u"1"_s : u"0"_s;
        // The setting is the reverse of what the database reports: "1" means pictures are linked,
        // and IsDuplikate() is then false.
        eintrag.m_strNoDup = bVerlinkt ? u"1"_s : u"0"_s;
        // The mask limits the writing to the two settings changed here.
        ASSERT_TRUE(CKuvoIni::WriteDB_Eintrag(eintrag, CKuvoIni::MASK_READONLY | CKuvoIni::MASK_NODUP));
        // The new settings count from the next opening, so the database is closed and opened, and
        // both flags are checked before the list is read again.
        kuvo().Close();
        ASSERT_TRUE(kuvo().Open());
        ASSERT_EQ(kuvo().IsReadOnly(), bNurLesen);
        ASSERT_EQ(kuvo().IsDuplikate(), !bVerlinkt);
        ASSERT_TRUE(kuvo().ReadAll(doc().GetBilder(), 0));
        m_log.clear();
    }

    /// Whether the row `nID` is enabled now (its update handler, else its handler).
    bool aktiv(unsigned nID)
    {
        // Keeps the last state an update handler sets. It starts with false, so a handler that
        // never calls Enable() counts as disabled.
        struct Merker : CCmdUI
        {
            using CCmdUI::CCmdUI;
            void Enable(bool bOn) override { bAn = bOn; }
            bool bAn = false;
        } merker(nID, nullptr);
        // Without an update handler a command is enabled as soon as it has a handler of its own.
        if (!m_map.OnUpdateCmdMsg(nID, merker))
            return m_map.HasCommand(nID);
        return merker.bAn;
    }

    // Clears all marks first, so afterwards exactly the given pictures are selected. The numbers
    // are places in the list from 0, not keys: index 2 is the picture with key 3.
    void markiere(std::initializer_list<int> indexe)
    {
        for (CBild* p : doc().GetBilder())
            doc().SetMarkiert(*p, false);
        for (const int i : indexe)
            doc().SetMarkiert(*doc().GetBilder().GetAt(i), true);
    }

    /// Writes `nBytes` bytes as the store file of picture `nKey`; its path.
    QString speicherDatei(qint64 nKey, int nBytes)
    {
        const QString strPfad = kuvo().MakeBildPath(nKey, u"jpg"_s);
        QFile datei(strPfad);
        EXPECT_TRUE(datei.open(QIODevice::WriteOnly));
        // Filler that is no picture: only the size matters to the callers. The file is closed, and
        // so complete on disk, when the function returns.
        datei.write(QByteArray(nBytes, 'x'));
        return strPfad;
    }

    NeuRahmen m_neuRahmen { m_log };
    FakeRahmenDienste m_dienste;
    // Its name becomes the prefix of its log entries, such as "Bild:13".
    FakeView m_view { u"Bild"_s, m_log };
    QString m_strKey;
    CCommandMap m_map;
    // Declared after the services and the map, so it is destroyed before them.
    std::unique_ptr<CDatenbankBefehle> m_pBefehle;
    // Mode and picture are kept apart because the single-picture view can be on without a picture,
    // a case of its own in the information test.
    bool m_bEinzelbild = false;
    CBild* m_pEinzelbild = nullptr;
    // Empty stands for a cancelled save dialog.
    QString m_strSpeichernAls;
    QByteArray m_zwischenablage;
};

} // namespace

// ---- repair -------------------------------------------------------------------------------

TEST_F(DatenbankBefehleTest, RepairStoresTextsFirstAndDoesNothingOnAReadOnlyDatabase)
{
    struct Fall
    {
        bool bNurLesen;
        QStringList erwartet;
    };
    // On a writable database the view is told first, so that texts being edited are stored, and
    // only then does the check start. On a read-only one neither happens.
    const Fall faelle[] = {
        { false, { u"Bild:13"_s, u"Pruefung"_s } },
        { true, {} },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.bNurLesen);
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The check asks for free space and gets the answer 0, which ends it right after its entry
        // in the log.
        changeServices([](CoreServices& s) { s.settings.freeSpaceQuery = &keinPlatz; });
        umstellen(f.bNurLesen, false);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_DATENBANK_REPARIEREN)) << "needs no library";
        EXPECT_EQ(m_log, f.erwartet);
        // The database must be open again or still, whether the check was broken off or never
        // started.
        EXPECT_TRUE(kuvo().IsOpen());
    }
}

// ---- information --------------------------------------------------------------------------

TEST(DatenbankInfo, SizesAreWholeKilobytesTowardZero)
{
    TempTree tmp;
    struct Fall
    {
        const char* name;
        int nBytes; // -1: no file
        int nKB;
    };
    // Bytes divided by 1024 with the rest dropped: 1023 gives 0, 2047 gives 1, and 5000 gives 4,
    // since 4 x 1024 = 4096 fits and 5120 doesn't.
    const Fall faelle[] = {
        { "leer", 0, 0 },
        { "knapp 1 KB", 1023, 0 },
        { "1 KB", 1024, 1 },
        { "knapp 2 KB", 2047, 1 },
        { "5000 Bytes", 5000, 4 },
        { "fehlt", -1, 0 },
    };
    for (const Fall& f : faelle) {
        const QString strPfad = tmp.file(QString::fromLatin1(f.name));
        // With -1 no file is created, so the path leads nowhere and the size must be 0, the same
        // as for an empty file.
        if (f.nBytes >= 0) {
            QFile datei(strPfad);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write(QByteArray(f.nBytes, 'x'));
        }
        EXPECT_EQ(CDatenbankInfo::GroesseKB(strPfad), f.nKB) << f.name;
    }
    // A folder may have a size in the file system, but it must not be reported as that of a
    // picture.
    EXPECT_EQ(CDatenbankInfo::GroesseKB(tmp.path()), 0) << "a folder";
    EXPECT_EQ(CDatenbankInfo::GroesseKB(QString()), 0);
}

TEST_F(DatenbankBefehleTest, InformationBlockFromAKnownDatabase)
{
    // The remark of the info file, and store files of known sizes for pictures 2 and 3.
    DB_INFO info;
    info.m_strVerzeichnis = kuvo().GetVerzeichnis();
    // The info file is read before it is written, so the other fields keep their values and only
    // the remark changes.
    ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false));
    info.m_strBemerkung = u"Urlaub 2004"_s;
    ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false));
    const QString strZwei = speicherDatei(2, 5000);
    // 1023 bytes are an existing file that still counts as 0 KB, which tells "path known" apart
    // from "size above 0".
    const QString strDrei = speicherDatei(3, 1023);
    // A static setting; the mark chosen here must come back unchanged in the dialog's data.
    CKuvo::SetDaoVersion('$');
    CBild* pDrei = doc().GetBilder().GetAt(2);

    struct Fall
    {
        const char* name;
        std::initializer_list<int> markiert;
        bool bEinzelbild;
        CBild* pEinzelbild;
        QString strPfad;
        int nBildKB;
    };
    // In the list the path is filled only if exactly one picture is selected. In the
    // single-picture view the shown picture counts and the selection doesn't: index 1 is selected,
    // yet picture 3 is reported. A picture without a store file keeps its path and gets 0 KB.
    const Fall faelle[] = {
        { "eins markiert", { 1 }, false, nullptr, strZwei, 4 },
        { "zwei markiert", { 1, 2 }, false, nullptr, QString(), 0 },
        { "nichts markiert", {}, false, nullptr, QString(), 0 },
        { "Einzelbild", { 1 }, true, pDrei, strDrei, 0 },
        { "Einzelbild ohne Bild", { 1 }, true, nullptr, QString(), 0 },
        { "Einzelbild ohne Datei", {}, true, doc().GetBilder().GetAt(4), kuvo().MakeBildPath(5, u"jpg"_s),
            0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        markiere(f.markiert);
        m_bEinzelbild = f.bEinzelbild;
        m_pEinzelbild = f.pEinzelbild;
        EXPECT_FALSE(m_map.HasCommand(Res::ID_DATENBANK_INFO)) << "off until the dialog is attached";
        INFODLG_DATEN daten;
        int nAufrufe = 0;
        m_pBefehle->SetzeInfoDialog([&](const INFODLG_DATEN& d, QWidget*) {
            daten = d;
            ++nAufrufe;
        });
        ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_DATENBANK_INFO));
        // An empty function takes the command out of the map again, which the check at the top of
        // the next round relies on.
        m_pBefehle->SetzeInfoDialog({});
        ASSERT_EQ(nAufrufe, 1);
        EXPECT_EQ(daten.strName, u"Bilder"_s);
        EXPECT_EQ(daten.strVerzeichnis, ordner(u"db"_s));
        EXPECT_EQ(daten.strBemerkung, u"Urlaub 2004"_s);
        EXPECT_EQ(daten.nAnzahl, 5);
        // The expected size is read from the database file itself instead of being fixed, because
        // it depends on how the database is stored.
        const qint64 nDbBytes = QFileInfo(CKuvo::MakeDatenbankFileName(ordner(u"db"_s), true)).size();
        EXPECT_GT(nDbBytes, 1024);
        EXPECT_EQ(daten.nGroesseKB, int(nDbBytes / 1024));
        EXPECT_EQ(daten.nReserve, 0);
        EXPECT_EQ(daten.nAngezeigt, 5);
        // The number of selected pictures follows the marks also in the single-picture view,
        // although the path there comes from the shown picture.
        EXPECT_EQ(daten.nMarkiert, int(f.markiert.size()));
        EXPECT_EQ(daten.strBildPfad, f.strPfad);
        EXPECT_EQ(daten.nBildKB, f.nBildKB);
        EXPECT_EQ(daten.cDaoVersion, '$');
        EXPECT_EQ(daten.nSQLite, 1);
        EXPECT_TRUE(daten.bDuplikate);
        EXPECT_FALSE(daten.bReadOnly);
    }
}

TEST_F(DatenbankBefehleTest, InformationOfALinkingReadOnlyDatabase)
{
    umstellen(true, true);
    ASSERT_FALSE(HasFatalFailure());
    // Calls the collecting function directly, without command or dialog: list view, no single
    // picture.
    const INFODLG_DATEN daten = CDatenbankInfo::Fuellen(doc(), false, nullptr);
    EXPECT_FALSE(daten.bDuplikate);
    EXPECT_TRUE(daten.bReadOnly);
    EXPECT_EQ(daten.nAnzahl, 5);

    // Once the database is closed these numbers must all fall to 0, the count of shown pictures
    // included, although the test itself does not empty the document's list.
    kuvo().Close();
    const INFODLG_DATEN ohne = CDatenbankInfo::Fuellen(doc(), false, nullptr);
    EXPECT_EQ(ohne.nAnzahl, 0);
    EXPECT_EQ(ohne.nGroesseKB, 0);
    EXPECT_EQ(ohne.nAngezeigt, 0);
    EXPECT_EQ(ohne.nSQLite, 0);
}

// ---- choosing databases -------------------------------------------------------------------

TEST_F(DatenbankBefehleTest, ChoiceAndManagementOpenTheCurrentDatabaseOnlyAfterOk)
{
    // The second database exists and is registered, but it becomes the current one only when the
    // dialog callback says so.
    anlegen(u"zweite"_s, u"Zweite"_s, 2);
    ASSERT_FALSE(HasFatalFailure());
    const QString strZweite = registrieren(u"zweite"_s, u"Zweite"_s);
    struct Fall
    {
        unsigned nID;
        bool bOk;
    };
    const Fall faelle[] = {
        { Res::ID_DATENBANKVERWALTUNG, true },
        { Res::ID_DATENBANKVERWALTUNG, false },
        { Res::ID_DATENBANK_AUSWAEHLEN, true },
        { Res::ID_DATENBANK_AUSWAEHLEN, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.nID << ' ' << f.bOk);
        // The callback changes the current database in every case, so each case first goes back to
        // the first one.
        CKuvoIni::SetDefaultDB(m_strKey);
        m_log.clear();
        // Writes down which database is current at the moment the new document is asked for. That
        // proves the dialog has finished and its choice is already in force.
        m_neuRahmen.neu = [this] { m_log.append(u"Rahmen:Neu %1"_s.arg(CKuvoIni::GetDefaultDB())); };
        EXPECT_FALSE(m_map.HasCommand(f.nID));
        // The dialog makes the other database current, as the user's choice does.
        m_pBefehle->SetzeAuswahlDialog(f.nID, [&](QWidget*) {
            CKuvoIni::SetDefaultDB(strZweite);
            m_log.append(u"Dialog"_s);
            return f.bOk;
        });
        ASSERT_TRUE(m_map.OnCmdMsg(f.nID));
        m_pBefehle->SetzeAuswahlDialog(f.nID, {});
        // After Cancel the log ends with the dialog: no new document, even though the callback has
        // changed the current database.
        const QStringList erwartet
            = f.bOk ? QStringList { u"Dialog"_s, u"Rahmen:Neu "_s + strZweite } : QStringList { u"Dialog"_s };
        QStringList ohneStatus = m_log;
        // How often the status line is refreshed is of no interest here, so those entries are
        // dropped before the comparison.
        ohneStatus.removeAll(u"Rahmen:Status"_s);
        EXPECT_EQ(ohneStatus, erwartet);
    }
}

TEST_F(DatenbankBefehleTest, PlainDialogsRunWithTheFrameAndOnlyTheirIds)
{
    QWidget rahmen;
    // The commands object keeps a pointer to these local services, so it is reset before the test
    // ends. The other connections stay empty, as plain dialogs need just the frame.
    FakeRahmenDienste dienste;
    dienste.rahmen = [&rahmen] { return &rahmen; };
    CDatenbankBefehle::Anschluss a;
    a.pRahmen = &dienste;
    m_pBefehle = std::make_unique<CDatenbankBefehle>(doc(), m_map, std::move(a));
    for (const unsigned nID :
        { Res::ID_DATENBANK_TESTEN, Res::ID_ALLE_DATENBANKEN, Res::ID_DATENBANKEN_ARCHIVIEREN,
            Res::ID_EXTERNE_DB_IMPORTIEREN, Res::ID_EXTERNE_DB_VERKNUEPFEN }) {
        SCOPED_TRACE(nID);
        QWidget* pParent = nullptr;
        EXPECT_FALSE(m_map.HasCommand(nID));
        m_pBefehle->SetzeDialog(nID, [&](QWidget* p) { pParent = p; });
        ASSERT_TRUE(m_map.OnCmdMsg(nID));
        // The callback must receive the very widget the services name as frame, so that a dialog
        // gets the right parent.
        EXPECT_EQ(pParent, &rahmen);
    }
    // Ids that are not plain dialogs are not taken.
    m_pBefehle->SetzeDialog(Res::ID_DATENBANK_INFO, [](QWidget*) {});
    // Each attaching method takes only its own numbers: the information command stays out of the
    // map, and a wrong number is ignored without an error.
    m_pBefehle->SetzeAuswahlDialog(Res::ID_DATENBANK_TESTEN, [](QWidget*) { return true; });
    EXPECT_FALSE(m_map.HasCommand(Res::ID_DATENBANK_INFO));
    // Nothing is left in the map once the object is gone.
    m_pBefehle.reset();
    for (const unsigned nID : { Res::ID_DATENBANK_TESTEN, Res::ID_DATENBANK_REPARIEREN,
             Res::ID_EXPORT_BILDEIGENSCHAFTEN, Res::ID_IMPORT_BILDEIGENSCHAFTEN })
        EXPECT_FALSE(m_map.HasCommand(nID)) << nID;
    EXPECT_FALSE(m_map.HasUpdate(Res::ID_UEBERSCHREIBEN_ZWISCHENABLAGE));
}

TEST_F(DatenbankBefehleTest, OutsideDatabaseIsOpenedForModesOneAndTwo)
{
    struct Fall
    {
        const char* name;
        int nErgebnis;
        int nModus;
        bool bReadOnly;
        bool bGeoeffnet;
        QList<qint64> keys;
    };
    // A result of 0 is Cancel and leaves everything as it is, and so do the modes 0 and 3. Mode 1
    // opens the outside database with an empty list, mode 2 also shows its three pictures. The
    // last case shows that the read-only wish is passed on and not fixed.
    const Fall faelle[] = {
        { "Abbruch", 0, 2, true, false, { 1, 2, 3, 4, 5 } },
        { "Modus 0", 1, 0, true, false, { 1, 2, 3, 4, 5 } },
        { "Modus 3", 1, 3, true, false, { 1, 2, 3, 4, 5 } },
        { "öffnen", 1, 1, true, true, {} },
        { "öffnen und zeigen", 1, 2, true, true, { 1, 2, 3 } },
        { "öffnen beschreibbar", 1, 1, false, true, {} },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        anlegen(u"aussen"_s, u"Draußen"_s, 3);
        ASSERT_FALSE(HasFatalFailure());
        const QString strAussen = ordner(u"aussen"_s);
        // The application's new document: the open database goes, the current one opens.
        QString strPfadBeimOeffnen;
        m_neuRahmen.neu = [&] {
            // The path is static and meant for a single opening, so it is read here, before
            // OpenDatabase() uses it. If no new document is asked for, the variable stays empty,
            // which the cases without opening check.
            strPfadBeimOeffnen = CKuvo::GetExternPfad();
            doc().OnNewDocument();
            kuvo().Close();
            doc().OpenDatabase();
        };
        EXPECT_FALSE(m_map.HasCommand(Res::ID_EXTERNE_DB_SUCHEN));
        m_pBefehle->SetzeExterneSuche([&](QWidget*) {
            return IDatenbankAnschluss::ExterneWahl { f.nErgebnis, f.nModus, strAussen, f.bReadOnly };
        });
        ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_EXTERNE_DB_SUCHEN));
        EXPECT_TRUE(CKuvo::GetExternPfad().isEmpty()) << "only the one opening used it";
        if (f.bGeoeffnet) {
            EXPECT_EQ(strPfadBeimOeffnen, strAussen);
            EXPECT_EQ(kuvo().GetVerzeichnis(), strAussen);
            // An outside database is opened as a temporary one, while the other cases keep the
            // registered key.
            EXPECT_TRUE(kuvo().IsTemp());
            EXPECT_EQ(kuvo().IsReadOnly(), f.bReadOnly);
        } else {
            EXPECT_TRUE(strPfadBeimOeffnen.isEmpty());
            EXPECT_EQ(kuvo().GetKey(), m_strKey);
        }
        EXPECT_EQ(listenKeys(), f.keys);
    }
}

// ---- imports ------------------------------------------------------------------------------

TEST_F(DatenbankBefehleTest, ExchangeImportOnlyIntoAWritableDatabaseThatKeepsCopies)
{
    struct Fall
    {
        const char* name;
        bool bNurLesen;
        bool bVerlinkt;
        bool bImport;
        QString strMeldung;
    };
    // String 279 with the display name.
    const QString strNichtGeeignet
        = u"1:Die aktuelle Korvinax 'Bilder' ist für den Import der Bilder\naus einer Datei nicht geeignet, "
          u"weil sie die Bilder verknüpft.\nEs wird jedoch eine Korvinax benötigt,\ndie die Bilder als "
          u"Kopie ablegt.\nIn der Statuszeile rechts unten muß ein 'K' stehen."_s;
    // Read-only is tested before linking: with both set the command stays silent, and the message
    // appears only for a writable database that links its pictures.
    const Fall faelle[] = {
        { "Kopien", false, false, true, QString() },
        { "verknüpft", false, true, false, strNichtGeeignet },
        { "schreibgeschützt", true, false, false, QString() },
        { "schreibgeschützt und verknüpft", true, true, false, QString() },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        umstellen(f.bNurLesen, f.bVerlinkt);
        ASSERT_FALSE(HasFatalFailure());
        int nImporte = 0;
        EXPECT_FALSE(m_map.HasCommand(Res::ID_IMPORT_DATEI));
        m_pBefehle->SetzeDialog(Res::ID_IMPORT_DATEI, [&](QWidget*) { ++nImporte; });
        // The handler counts as run also when it refuses, so success here says nothing about an
        // import; the counter does.
        ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_IMPORT_DATEI));
        EXPECT_EQ(nImporte, f.bImport ? 1 : 0);
        EXPECT_EQ(m_fake.meldungen, f.strMeldung.isEmpty() ? QStringList() : QStringList { f.strMeldung });
    }
}

TEST_F(DatenbankBefehleTest, TextImportStepsWithAndWithoutPictureFiles)
{
    struct Fall
    {
        const char* name;
        int nAbschnitte;
        int nDateien;
        int nAntwort;
        QStringList erwartet;
        QStringList meldungen;
    };
    const QString strFrage = u"5:"_s + StringTable::load(Res::IDS_KEINE_BILDER_ZUM_IMPORT);
    // With nothing read, the reader is just released. Otherwise the error list and a redraw come
    // first. With picture files, one entry per section is collected and handed over in a single
    // import; without them a question decides whether the existing pictures are updated. The call
    // with -1 and both status panes follow in each of these cases, also after No.
    const Fall faelle[] = {
        { "nichts gelesen", 0, 0, CRueckmeldung::IDYES, { u"Leser:Lesen"_s, u"Leser:Ende"_s }, {} },
        { "mit Bildern", 2, 7, CRueckmeldung::IDYES,
            { u"Leser:Lesen"_s, u"Liste:\n\nZeile aus der Datei"_s, u"Rahmen:Zeichnen"_s,
                u"Leser:Eintrag 0"_s, u"Leser:Eintrag 1"_s,
                u"Import /bilder/0.jpg /bilder/1.jpg; Art 0 '' ''; Abschnitt 0 Abschnitt 1"_s,
                u"Leser:Eintrag -1"_s, u"Pane144:5"_s, u"Pane146:1"_s, u"Leser:Ende"_s },
            {} },
        { "ohne Bilder, Nein", 2, 0, CRueckmeldung::IDNO,
            { u"Leser:Lesen"_s, u"Liste:\n\nZeile aus der Datei"_s, u"Rahmen:Zeichnen"_s, u"Frage"_s,
                u"Leser:Eintrag -1"_s, u"Pane144:5"_s, u"Pane146:1"_s, u"Leser:Ende"_s },
            { strFrage } },
        { "ohne Bilder, Ja", 2, 0, CRueckmeldung::IDYES,
            { u"Leser:Lesen"_s, u"Liste:\n\nZeile aus der Datei"_s, u"Rahmen:Zeichnen"_s, u"Frage"_s,
                u"Leser:UpdateBilder"_s, u"Leser:Eintrag -1"_s, u"Pane144:5"_s, u"Pane146:1"_s,
                u"Leser:Ende"_s },
            { strFrage } },
    };
    // The feedback notes the error list and the question in the same log.
    class LogFeedback : public RecordingFeedback
    {
    public:
        explicit LogFeedback(QStringList& log)
            : m_log(log)
        {
        }
        void ZeigeFehlerListe(const QString& titel) override
        {
            // An empty list leaves no entry, so the case without any section expects no "Liste:"
            // line. The note is made before the base class handles the list.
            if (!fehlerListe.isEmpty())
                m_log.append(u"Liste:"_s + titel + u"\n\n"_s + fehlerListe.join(u'\n'));
            RecordingFeedback::ZeigeFehlerListe(titel);
        }

    protected:
        int showMessageBox(int art, const QString& text) override
        {
            m_log.append(u"Frage"_s);
            return RecordingFeedback::showMessageBox(art, text);
        }

    private:
        QStringList& m_log;
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Lives for one round only, so the services are set back to m_fake at the end of the
        // round, before it is destroyed.
        LogFeedback feedback(m_log);
        feedback.answer = f.nAntwort;
        changeServices([&](CoreServices& s) { s.ui.feedback = &feedback; });
        // One selected picture among five explains the expected panes: 144 shows 5, 146 shows 1.
        markiere({ 3 });
        const QList<qint64> vorher = listenKeys();

        EXPECT_FALSE(m_map.HasCommand(Res::ID_IMPORT_TEXTDATEI));
        m_pBefehle->SetzeTextImport([&](QWidget*) {
            // What reading met goes to the error list, shown before the import.
            if (f.nAbschnitte > 0)
                feedback.AddFehlerZeile(u"Zeile aus der Datei"_s);
            return std::make_unique<FakeTextImport>(m_log, f.nAbschnitte, f.nDateien);
        });
        m_pBefehle->SetzeImportBilder(
            [&](const QStringList& dateien, const IMPORTOPTION* pOption, const CBildDatenArray* pDaten) {
                QStringList texte;
                for (qsizetype i = 0; pDaten && i < pDaten->GetSize(); ++i)
                    texte.append(pDaten->GetAt(i)->Beschreibung);
                // Puts the whole import into one log line. A missing option would show as -1 and
                // "-"; the expected line has kind 0 with both pixel limits empty.
                m_log.append(u"Import %1; Art %2 '%3' '%4'; %5"_s.arg(dateien.join(u' '))
                                 .arg(pOption ? pOption->nSpeichernAls : -1)
                                 .arg(pOption ? pOption->strMinPixel : u"-"_s,
                                     pOption ? pOption->strMaxPixel : u"-"_s, texte.join(u' ')));
            });
        ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_IMPORT_TEXTDATEI));
        EXPECT_EQ(m_log, f.erwartet);
        // Only questions of kind 5 are compared; other messages the recorder may hold are left
        // aside.
        EXPECT_EQ(feedback.meldungen.filter(u"5:"_s), f.meldungen);
        // The import is a fake, so the command itself must leave the shown list as it was.
        EXPECT_EQ(listenKeys(), vorher);
        changeServices([&](CoreServices& s) { s.ui.feedback = &m_fake; });
    }
}

TEST_F(DatenbankBefehleTest, SelectedPicturesNotInTheDatabaseGoToTheImportWithTheirTexts)
{
    // Shown: the five records (2 and 4 selected), a file picture selected and one not, a
    // record of another database selected.
    CBild* pDatei = dateiBild(u"/bilder/urlaub.jpg"_s, true);
    pDatei->SetText(u"Strand"_s, CBild::TEXT_BESCHREIBUNG);
    pDatei->SetText(u"Kamera"_s, CBild::TEXT_HERKUNFT);
    pDatei->SetText(u"Meer"_s, CBild::TEXT_SUCH1);
    pDatei->SetText(u"Sand"_s, CBild::TEXT_SUCH2);
    pDatei->SetText(u"schön"_s, CBild::TEXT_BEMERKUNG);
    pDatei->SetText(u"lang"_s, CBild::TEXT_MEMO1);
    pDatei->m_Datum = COleDateTime(2004, 3, 5, 14, 30, 7);
    pDatei->m_nSort = 42;
    // A flag of the picture that has nothing to do with its selection: the second picture is
    // selected too, but its entry must come out with Markiert 0.
    pDatei->m_nFlags |= CBild::FLAG_MARKED;
    dateiBild(u"/bilder/nicht.jpg"_s, false);
    CBild* pFremd = dateiBild(u"/andere/0001/0007.jpg"_s, true);
    pFremd->m_nKey = 7;
    // The foreign database key makes this a record from elsewhere; the test below for records of
    // the open database asks for an empty key.
    pFremd->SetText(u"anderer-key"_s, CBild::TEXT_DBKEY);
    // The flags above were set on the picture itself and not through SetMarkiert(), so the
    // document is told about the change.
    doc().MarkierungGeaendert();
    doc().SetMarkiert(*doc().GetBilder().GetAt(1), true);
    doc().SetMarkiert(*doc().GetBilder().GetAt(3), true);

    EXPECT_FALSE(aktiv(Res::ID_AUSGEWAEHLTE_IMPORTIEREN)) << "no import attached yet";
    QStringList dateien;
    QList<BILDDATEN_EINTRAG> eintraege;
    int nAufrufe = 0;
    m_pBefehle->SetzeImportBilder(
        [&](const QStringList& d, const IMPORTOPTION* pOption, const CBildDatenArray* pDaten) {
            ++nAufrufe;
            dateien = d;
            // No options are given here, unlike in the text import, which passes its own.
            EXPECT_EQ(pOption, nullptr);
            ASSERT_NE(pDaten, nullptr);
            for (qsizetype i = 0; i < pDaten->GetSize(); ++i)
                eintraege.append(*pDaten->GetAt(i));
        });
    EXPECT_TRUE(aktiv(Res::ID_AUSGEWAEHLTE_IMPORTIEREN));
    ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_AUSGEWAEHLTE_IMPORTIEREN));
    ASSERT_EQ(nAufrufe, 1);
    // Both outside pictures arrive in list order; the selected records 2 and 4 are left out
    // because the database already has them.
    EXPECT_EQ(dateien, (QStringList { u"/bilder/urlaub.jpg"_s, u"/andere/0001/0007.jpg"_s }));
    ASSERT_EQ(eintraege.size(), 2);
    const BILDDATEN_EINTRAG& e = eintraege[0];
    EXPECT_EQ(e.Beschreibung, u"Strand"_s);
    EXPECT_EQ(e.Herkunft, u"Kamera"_s);
    EXPECT_EQ(e.Such1, u"Meer"_s);
    EXPECT_EQ(e.Such2, u"Sand"_s);
    EXPECT_EQ(e.Bemerkung, u"schön"_s);
    EXPECT_EQ(e.Memo1, u"lang"_s);
    EXPECT_TRUE(e.Datum == pDatei->m_Datum);
    EXPECT_EQ(e.Sort, 42);
    EXPECT_NE(e.Markiert, 0);
    EXPECT_EQ(eintraege[1].Markiert, 0);
    EXPECT_TRUE(eintraege[1].Datum == pFremd->m_Datum);

    // Only records of the open database selected: off, and nothing to import.
    for (CBild* p : doc().GetBilder())
        doc().SetMarkiert(*p, p->m_nKey >= 1 && p->m_nKey <= 5 && p->GetText(CBild::TEXT_DBKEY).isEmpty());
    EXPECT_FALSE(aktiv(Res::ID_AUSGEWAEHLTE_IMPORTIEREN));
    // Called although the row is disabled: the handler has to find out by itself that nothing is
    // left to import.
    ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_AUSGEWAEHLTE_IMPORTIEREN));
    EXPECT_EQ(nAufrufe, 1);
    // Without a database: off.
    doc().SetMarkiert(*pDatei, true);
    // First on again with an outside picture selected, so that the following "off" can only come
    // from the closed database.
    EXPECT_TRUE(aktiv(Res::ID_AUSGEWAEHLTE_IMPORTIEREN));
    kuvo().Close();
    EXPECT_FALSE(aktiv(Res::ID_AUSGEWAEHLTE_IMPORTIEREN));
}

// ---- the clipboard ------------------------------------------------------------------------

TEST_F(DatenbankBefehleTest, OverwriteFromTheClipboardTakesItsFirstRecord)
{
    CBild quelle;
    quelle.SetText(u"/bilder/quelle.jpg"_s, CBild::TEXT_DATEINAME);
    quelle.SetText(u"Aus der Zwischenablage"_s, CBild::TEXT_BESCHREIBUNG);
    CBild zweite;
    zweite.SetText(u"/bilder/zweite.jpg"_s, CBild::TEXT_DATEINAME);
    QByteArray block;
    // The block holds two records, but the command may use only the first; "zweite" must never
    // reach the callback.
    ASSERT_EQ(CUtilExport::MakeExportBilderBlock({ &quelle, &zweite }, block), 2);

    QStringList erhalten;
    // Attached once for the whole test, since the cases differ in database, selection and
    // clipboard.
    m_pBefehle->SetzeUeberschreiben([&](const QString& strPfad, const BILDDATEN_EINTRAG& eintrag) {
        erhalten.append(strPfad + u" = "_s + eintrag.Beschreibung);
    });

    struct Fall
    {
        const char* name;
        bool bNurLesen;
        std::initializer_list<int> markiert;
        bool bEinzelbild;
        QByteArray zwischenablage;
        bool bAktiv;
        QStringList erwartet;
    };
    // Half of a valid block: it starts correctly but breaks off in the middle.
    const QByteArray kaputt = block.left(block.size() / 2);
    // The row needs a writable database, data in the clipboard and one target picture, either the
    // single selected one or the single-picture view, where no selection is needed.
    const Fall faelle[] = {
        { "ein Bild", false, { 0 }, false, block, true,
            { u"/bilder/quelle.jpg = Aus der Zwischenablage"_s } },
        { "Einzelbild", false, {}, true, block, true, { u"/bilder/quelle.jpg = Aus der Zwischenablage"_s } },
        { "zwei markiert", false, { 0, 1 }, false, block, false, {} },
        { "leere Zwischenablage", false, { 0 }, false, {}, false, {} },
        { "schreibgeschützt", true, { 0 }, false, block, false, {} },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Also empties the log, so every case is compared with its own entries only.
        umstellen(f.bNurLesen, false);
        ASSERT_FALSE(HasFatalFailure());
        markiere(f.markiert);
        m_bEinzelbild = f.bEinzelbild;
        m_zwischenablage = f.zwischenablage;
        erhalten.clear();
        EXPECT_EQ(aktiv(Res::ID_UEBERSCHREIBEN_ZWISCHENABLAGE), f.bAktiv);
        if (!f.bAktiv && !f.bNurLesen)
            continue; // the frame never runs a disabled command; read-only is checked again
        ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_UEBERSCHREIBEN_ZWISCHENABLAGE));
        EXPECT_EQ(erhalten, f.erwartet);
        // The view stores texts being edited before the picture is overwritten; on a read-only
        // database not even that happens.
        EXPECT_EQ(m_log, f.bNurLesen ? QStringList() : QStringList { u"Bild:13"_s });
    }

    // A damaged block from another program is refused with the core's message.
    umstellen(false, false);
    markiere({ 0 });
    m_zwischenablage = kaputt;
    m_fake.meldungen.clear();
    erhalten.clear();
    // The damaged block is found only while the command runs; it then gives one message and never
    // calls the callback.
    ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_UEBERSCHREIBEN_ZWISCHENABLAGE));
    EXPECT_TRUE(erhalten.isEmpty());
    EXPECT_EQ(m_fake.meldungen, QStringList { u"1:"_s + StringTable::load(Res::IDS_BILDDATEN_BESCHAEDIGT) });
}

// ---- property files -----------------------------------------------------------------------

TEST_F(DatenbankBefehleTest, PropertyFilesRoundTripIntoAPictureFileTheUserChooses)
{
    // Real pictures this time, because the commands load and save them. The colour depends on the
    // key, with red 30 for the first and 60 for the second.
    for (int nKey = 1; nKey <= 2; ++nKey) {
        QImage bild(64, 48, QImage::Format_RGB32);
        bild.fill(QColor(30 * nKey, 90, 160));
        ASSERT_TRUE(bild.save(kuvo().MakeBildPath(nKey, u"jpg"_s), "JPEG", 90));
    }
    const QString strKrd = m_pTmp->file(u"eigenschaften.krd"_s);
    QStringList dialoge;
    changeServices([&](CoreServices& s) {
        // Both directions get the same path, so the import reads what the export wrote; the list
        // shows which kind of dialog was asked for.
        s.ui.propertyFileDialog = [&](bool bSpeichern, const QString&, const QString&) {
            dialoge.append(bSpeichern ? u"speichern"_s : u"öffnen"_s);
            return strKrd;
        };
    });
    // Text values include their closing NUL in the length: 6 + 1 = 7 for "Kamera" and 19 + 1 = 20
    // for the date.
    const PropertyItemList items {
        PropertyItem { 0x010F, PropertyItem::TypeAscii, QByteArray("Kamera", 7) },
        PropertyItem { 0x0132, PropertyItem::TypeAscii, QByteArray("2004:03:05 14:30:07", 20) },
    };

    // Export from picture 1, whose bitmap is held already: it stays held.
    CBild* pEins = doc().GetBilder().GetAt(0);
    CBild* pZwei = doc().GetBilder().GetAt(1);
    markiere({ 0 });
    ASSERT_TRUE(pEins->MakeBitmap());
    // The items are put only into the bitmap in memory and not into the store file, so the export
    // has to take them from the loaded bitmap.
    const_cast<GdiBitmap*>(pEins->GetBitmap())->properties = items;
    ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_EXPORT_BILDEIGENSCHAFTEN));
    EXPECT_NE(pEins->GetBitmap(), nullptr);
    QFile krd(strKrd);
    ASSERT_TRUE(krd.open(QIODevice::ReadOnly));
    const std::optional<PropertyItemList> gelesen = CBildEigenschaftDatei::Unpack(krd.readAll());
    ASSERT_TRUE(gelesen.has_value());
    EXPECT_EQ(*gelesen, items);

    // Import into picture 2, not loaded before: saved where the user chose, the store file
    // untouched, the bitmap freed again.
    QFile store(pZwei->GetBildPath());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    const QByteArray storeVorher = store.readAll();
    store.close();
    markiere({ 1 });
    EXPECT_TRUE(aktiv(Res::ID_IMPORT_BILDEIGENSCHAFTEN));
    m_strSpeichernAls = m_pTmp->file(u"mit-eigenschaften.jpg"_s);
    ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_IMPORT_BILDEIGENSCHAFTEN));
    EXPECT_EQ(dialoge, (QStringList { u"speichern"_s, u"öffnen"_s }));
    // The command loaded this bitmap itself and must free it again, whereas picture 1 was loaded
    // before its export and stays loaded.
    EXPECT_EQ(pZwei->GetBitmap(), nullptr);
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_EQ(store.readAll(), storeVorher);
    CBild neu;
    ASSERT_TRUE(neu.LoadBitmap(m_strSpeichernAls, false));
    const PropertyItemList& neuItems = neu.GetBitmap()->properties;
    // The saved file may carry further items in another order, so each one is searched for by its
    // number and value.
    const auto hat = [&](const PropertyItem& item) {
        return std::any_of(neuItems.begin(), neuItems.end(),
            [&](const PropertyItem& p) { return p.id == item.id && p.value == item.value; });
    };
    EXPECT_TRUE(hat(items[0]));
    EXPECT_TRUE(hat(items[1]));

    // Cancelled save dialog: nothing written.
    QFile::remove(m_strSpeichernAls);
    m_strSpeichernAls.clear();
    ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_IMPORT_BILDEIGENSCHAFTEN));
    // The earlier result was removed first, so a file under this name could only come from the
    // cancelled run. The name is built again because the member is now empty.
    EXPECT_FALSE(QFile::exists(m_pTmp->file(u"mit-eigenschaften.jpg"_s)));

    // Items out of the form of their tag are exported in it: the date of 21 bytes cut to its
    // 19 characters and NUL, the text tag of another type left out, both named in one message.
    markiere({ 0 });
    const_cast<GdiBitmap*>(pEins->GetBitmap())->properties = {
        items[0],
        PropertyItem { 0x9003, PropertyItem::TypeAscii, QByteArray("2004:03:05 14:30:07\0X", 21) },
        PropertyItem { 0x013B, PropertyItem::TypeShort, QByteArray("\x05\x00", 2) },
    };
    m_fake.meldungen.clear();
    // Still open from the first check: it is closed before the export writes the file anew, and a
    // second open() on an open QFile would fail.
    krd.close();
    ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_EXPORT_BILDEIGENSCHAFTEN));
    EXPECT_EQ(m_fake.meldungen,
        QStringList { u"2:Beim Speichern von \""_s + strKrd
            + u"\" wurden nicht alle Bildeigenschaften unverändert übernommen.\nAusgelassen: Artist "
              u"(0x013B)\n"
              u"Auf die vorgeschriebene Form gekürzt: DateTimeOriginal (0x9003)"_s });
    ASSERT_TRUE(krd.open(QIODevice::ReadOnly));
    // The artist item is missing, the date ends at its NUL, and the correct item passes unchanged.
    EXPECT_EQ(CBildEigenschaftDatei::Unpack(krd.readAll()),
        (PropertyItemList { items[0],
            PropertyItem { 0x9003, PropertyItem::TypeAscii, QByteArray("2004:03:05 14:30:07", 20) } }));
}

TEST_F(DatenbankBefehleTest, PropertyImportNeedsPropsAndAWritableDatabase)
{
    bool bGefragt = false;
    changeServices([&](CoreServices& s) {
        // Notes that the dialog was asked for and answers with an empty path, that is, Cancel.
        s.ui.propertyFileDialog = [&](bool, const QString&, const QString&) {
            bGefragt = true;
            return QString();
        };
    });
    struct Fall
    {
        const char* name;
        bool bNurLesen;
        std::initializer_list<int> markiert;
        bool bAktiv;
    };
    // The read-only case must stay last: the checks after the loop go on with its database and its
    // selected first picture.
    const Fall faelle[] = {
        { "ein JPEG", false, { 0 }, true },
        { "zwei markiert", false, { 0, 1 }, false },
        { "nichts markiert", false, {}, false },
        { "schreibgeschützt", true, { 0 }, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        umstellen(f.bNurLesen, false);
        ASSERT_FALSE(HasFatalFailure());
        markiere(f.markiert);
        EXPECT_EQ(aktiv(Res::ID_IMPORT_BILDEIGENSCHAFTEN), f.bAktiv);
    }
    // Read-only: the command itself does nothing either (no picture loaded, no dialog).
    QImage bild(8, 8, QImage::Format_RGB32);
    bild.fill(Qt::red);
    // A loadable picture lies in the store, so the missing bitmap at the end shows that the
    // command did not even try to load it.
    ASSERT_TRUE(bild.save(kuvo().MakeBildPath(1, u"jpg"_s), "JPEG"));
    ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_IMPORT_BILDEIGENSCHAFTEN));
    EXPECT_FALSE(bGefragt);
    EXPECT_EQ(doc().GetBilder().GetAt(0)->GetBitmap(), nullptr);
}
