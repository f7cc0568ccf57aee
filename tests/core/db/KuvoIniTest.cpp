/*
 * Checks CKuvoIni, which keeps the list of picture databases in an INI file, by calling its static
 * functions and looking at what they return and write. Each test writes an INI text into a
 * temporary tree, makes its calls and then compares return values, single INI values or the whole
 * bytes of the file. CKuvoIni gets the file, the Shift state, the portable device path and the
 * database layer through the core services, which the tests alter with changeServices. Temporary
 * registrations are kept in memory and outlast a rewritten INI file, so they have to be cleared
 * apart from it.
 */
#include "core/db/KuvoIni.h"

#include "core/Util.h"
#include "core/diag/Debug.h"
#include "core/ini/IniFile.h"
#include "platform/debugchannel/DebugTransport.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/StoredText.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingDebugTransport.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// The keys hold letters as well as digits, so K1.toLower() really differs from K1 and the tests
// that pass a lower-case key prove something.
const QString K1 = QStringLiteral("{11111111-AAAA-4BBB-8CCC-111111111111}");
const QString K2 = QStringLiteral("{22222222-AAAA-4BBB-8CCC-222222222222}");
const QString K3 = QStringLiteral("{33333333-AAAA-4BBB-8CCC-333333333333}");
const QString KT = QStringLiteral("{77777777-AAAA-4BBB-8CCC-777777777777}"); // temporary

// An INI text as the Windows program writes it: "\n" in the literal becomes CR LF, and
// "{K1}" ... "{KT}" stand for the keys above.
QByteArray kuvoIniText(const char* text)
{
    // The keys bring their own braces, so "[{K1}]" turns into "[{11111111-...}]" with a single
    // pair. A placeholder without braces, such as KEY in the first test, passes through and has to
    // be replaced by the caller.
    QString s = QString::fromUtf8(text);
    s.replace(QStringLiteral("{K1}"), K1);
    s.replace(QStringLiteral("{K2}"), K2);
    s.replace(QStringLiteral("{K3}"), K3);
    s.replace(QStringLiteral("{KT}"), KT);
    // Each "\n" gets a "\r" in front, so the literal must not hold "\r\n" already, or the file
    // would get "\r\r\n".
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // Expected texts go through the same encoding as the files the tests write, which makes them
    // comparable with bytes().
    return StoredText::encode(s);
}

// Three registered databases: a copy database, a linked SQLite one in a tree folder, and a
// hidden one.
const char* const kRegistry = R"([Datenbank]
Version=2
AnzDB=3
DefaultDB={K1}
[Datenbank_Alle]
{K1}=0
{K2}=0
{K3}=0
[{K1}]
DB=Urlaub
Path=/bilder/urlaub
ReadOnly=0
NoDup=0
DAOVersion=36
Knoten=Reisen
Mark=0
Link=0
SQLite=0
[{K2}]
DB=Archiv
Path=/bilder/archiv
ReadOnly=1
NoDup=1
DAOVersion=35
Knoten=reisen
Mark=1
Link=1
SQLite=1
[{K3}]
DB=Geheim
Path=/bilder/geheim
NoDup=1
Knoten=Privat
Hide=1
)";

// Plays the database layer that CKuvoIni asks to delete files, count pictures and read remarks. It
// touches no disk but notes its calls, so a test can tell whether the layer was asked at all. The
// services get just its address; the test owns the object and must keep it alive while calls may
// reach it.
class FakeDatenbank : public CKuvoIniDatenbank
{
public:
    bool DeleteDatenbankFiles(const DB_EINTRAG& eintrag) override
    {
        // The key is noted before the result is returned, so an attempt that fails is in the list
        // too. The case "copy, deletion fails" relies on this.
        deleted.append(eintrag.m_strKey);
        return deleteSucceeds;
    }
    qint64 GetRecordAnzahl(const DB_EINTRAG& eintrag) override
    {
        // Counting notes the path and not the key. An empty list afterwards shows that a cached
        // number was used.
        counted.append(eintrag.m_strPath);
        return count;
    }
    // A folder without an entry gives an empty remark, so the information text shows brackets for
    // /bilder/urlaub only.
    QString GetBemerkung(const QString& folder) override { return remarks.value(folder); }

    bool deleteSucceeds = true;
    // Differs from the cached numbers 7 and 3 in the information test, so the number in the text
    // shows where it came from.
    qint64 count = 42;
    QStringList deleted;
    QStringList counted;
    QHash<QString, QString> remarks;
};

// Builds the record on the heap because AddTempDB_Eintrag takes over ownership. With link left at
// true, removing the entry asks for no deletion of files; a test that wants the layer called
// passes false.
std::unique_ptr<DB_EINTRAG> tempEintrag(const QString& key, const QString& name, const QString& path,
    const QString& knoten = QString(), bool link = true)
{
    auto e = std::make_unique<DB_EINTRAG>();
    e->m_strKey = key;
    e->m_strDB = name;
    e->m_strPath = path;
    e->m_strKnoten = knoten;
    e->m_strNoDup = QStringLiteral("1");
    e->m_strReadOnly = QStringLiteral("1");
    e->m_bLink = link;
    return e;
}

// Gives each test its own INI file and makes it the program profile of the services. The file is
// not written here: a test starts with writeIni and may call it again to get back to a known
// state.
class KuvoIniTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        path = tree.file(QStringLiteral("Korvinax.ini"));
        profile = std::make_unique<PrivateProfile>(path);
        // The services borrow a plain pointer, so the profile must stay with the fixture until the
        // test is over.
        changeServices([this](CoreServices& s) { s.document.programProfile = profile.get(); });
    }

    // The temporary list belongs to CKuvoIni and not to the fixture, so an entry left behind would
    // show up in the next test of the same process. Clearing it also drops an override default
    // that pointed to a temporary key. This happens before the base class takes its services down.
    void TearDown() override
    {
        // The temporary registrations the test made.
        CKuvoIni::DeleteAllTempDB_Eintrag();
        CoreServicesFixture::TearDown();
    }

    // Replaces the text of the registry file but leaves the temporary list and the override
    // default as they are.
    void writeIni(const char* text) { tree.write(QStringLiteral("Korvinax.ini"), kuvoIniText(text)); }
    QByteArray bytes() const { return TempTree::read(path); }
    // Reads through a new PrivateProfile on the same path instead of the one CKuvoIni writes with.
    // The fallback "<fehlt>" tells a missing key from one that is there with an empty value, which
    // the checks for Hide and Mark need.
    QString value(const QString& section, const QString& key) const
    {
        return PrivateProfile(path).GetString(section, key, QStringLiteral("<fehlt>"));
    }

    // Members are destroyed in reverse order, so the profile goes before the tree that holds its
    // file. Keep the tree first.
    TempTree tree;
    QString path;
    std::unique_ptr<PrivateProfile> profile;
};

// The record comes without a key, so AddDB_Eintrag has to make one and hand it back in e.m_strKey.
// The file starts without a [Datenbank_Alle] section, which the call has to create as well.
TEST_F(KuvoIniTest, AddRegistersANewKeyWithAllFieldsAndNoHide)
{
    writeIni("[Datenbank]\nVersion=2\nAnzDB=0\n");
    DB_EINTRAG e;
    e.m_strDB = QStringLiteral("Neu");
    e.m_strPath = QStringLiteral("/bilder/neu");
    e.m_strReadOnly = QStringLiteral("0");
    e.m_strNoDup = QStringLiteral("1");
    e.m_strDAOVersion = QStringLiteral("36");
    e.m_strKnoten = QStringLiteral("Familie");
    e.m_bSQLite = true;
    ASSERT_TRUE(CKuvoIni::AddDB_Eintrag(e));

    // The new key is a GUID in braces with upper-case hex digits in groups of 8, 4, 4, 4 and 12.
    // The {3} covers the three groups of four.
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"))
                    .match(e.m_strKey)
                    .hasMatch())
        << e.m_strKey.toStdString();
    // The new key is not known beforehand, so KEY holds its two places, in the list and in the
    // section name. Comparing the whole text also fixes the order of the keys, the CR LF endings,
    // the count going from 0 to 1, and that a record that is not hidden gets no Hide line. Mark=0
    // and Link=0 come from the defaults of DB_EINTRAG.
    QString expected
        = QString::fromLatin1(kuvoIniText("[Datenbank]\nVersion=2\nAnzDB=1\n"
                                          "[Datenbank_Alle]\nKEY=0\n"
                                          "[KEY]\nDB=Neu\nPath=/bilder/neu\nReadOnly=0\nNoDup=1\n"
                                          "DAOVersion=36\nKnoten=Familie\nMark=0\nLink=0\nSQLite=1\n"));
    expected.replace(QStringLiteral("KEY"), e.m_strKey);
    EXPECT_EQ(QString::fromLatin1(bytes()), expected);

    // A record that already has a key keeps it; the count follows.
    DB_EINTRAG zweiter;
    zweiter.m_strKey = K2;
    zweiter.m_strDB = QStringLiteral("Zwei");
    ASSERT_TRUE(CKuvoIni::AddDB_Eintrag(zweiter));
    QStringList keys;
    EXPECT_EQ(CKuvoIni::GetAllDatenbankPkeys(keys), 2);
    // The list keeps the order in which the records were added.
    EXPECT_EQ(keys, (QStringList { e.m_strKey, K2 }));
    EXPECT_EQ(CKuvoIni::GetAnzDB(), 2);

    // A text that cannot be an INI value is refused whole.
    const QByteArray vorher = bytes();
    // The line break would end the DB value after "zwei" and leave "Zeilen" as a line of its own.
    // As the bytes are compared, the key list and AnzDB must not have changed either.
    DB_EINTRAG kaputt;
    kaputt.m_strDB = QStringLiteral("zwei\nZeilen");
    EXPECT_FALSE(CKuvoIni::AddDB_Eintrag(kaputt));
    EXPECT_EQ(bytes(), vorher);
}

// Runs one mask bit at a time against a fresh registry and compares all nine masked keys each
// time, so a bit that writes too much is noticed as well as one that writes too little.
TEST_F(KuvoIniTest, WriteTouchesOnlyTheMaskedKeysAndAlwaysHide)
{
    // The row with 0x100 selects none of the nine keys. WriteDB_Eintrag still has to return true
    // for it and to write Hide.
    struct Fall
    {
        int mask;
        const char* key; // the one key the mask selects; null: none
        const char* neu; // its new text
    } faelle[] = {
        { CKuvoIni::MASK_DB, "DB", "Anders" },
        { CKuvoIni::MASK_PATH, "Path", "/neu/pfad" },
        { CKuvoIni::MASK_READONLY, "ReadOnly", "1" },
        { CKuvoIni::MASK_NODUP, "NoDup", "1" },
        { CKuvoIni::MASK_DAOVERSION, "DAOVersion", "35" },
        { CKuvoIni::MASK_KNOTEN, "Knoten", "Neu/Knoten" },
        { CKuvoIni::MASK_MARK, "Mark", "1" },
        { CKuvoIni::MASK_LINK, "Link", "1" },
        { 0x100, nullptr, nullptr },
        { CKuvoIni::MASK_SQLITE, "SQLite", "1" },
    };
    // Hide is left out because it does not obey the mask. A new masked key belongs in this list
    // too, or a write to it by the wrong bit would go unseen.
    const char* const alleKeys[]
        = { "DB", "Path", "ReadOnly", "NoDup", "DAOVersion", "Knoten", "Mark", "Link", "SQLite" };

    // Each field differs from what kRegistry holds for K1, for example DAOVersion 35 against 36
    // and ReadOnly 1 against 0. A key written without its bit therefore cannot pass by having the
    // same text.
    DB_EINTRAG geaendert;
    geaendert.m_strKey = K1.toLower(); // keys match without regard to case
    geaendert.m_strDB = QStringLiteral("Anders");
    geaendert.m_strPath = QStringLiteral("/neu/pfad");
    geaendert.m_strReadOnly = QStringLiteral("1");
    geaendert.m_strNoDup = QStringLiteral("1");
    geaendert.m_strDAOVersion = QStringLiteral("35");
    geaendert.m_strKnoten = QStringLiteral("Neu/Knoten");
    geaendert.m_bMark = geaendert.m_bLink = geaendert.m_bSQLite = true;
    // K1 has no Hide line in kRegistry, so finding "1" there later proves that this write put it
    // in.
    geaendert.m_bHide = true;

    for (const Fall& f : faelle) {
        writeIni(kRegistry);
        // The old values are read after the file has been rewritten, so changes from the round
        // before do not count as old ones.
        QHash<QString, QString> vorher;
        for (const char* key : alleKeys)
            vorher.insert(QString::fromLatin1(key), value(K1, QString::fromLatin1(key)));

        ASSERT_TRUE(CKuvoIni::WriteDB_Eintrag(geaendert, f.mask)) << f.mask;
        for (const char* key : alleKeys) {
            const QString k = QString::fromLatin1(key);
            // For the row without a key this is false throughout, and the nine values are compared
            // with their old texts.
            const bool selected = f.key && qstrcmp(f.key, key) == 0;
            EXPECT_EQ(value(K1, k), selected ? QString::fromLatin1(f.neu) : vorher.value(k))
                << "mask " << f.mask << " key " << key;
        }
        // Hide follows the record on every write, whatever the mask.
        EXPECT_EQ(value(K1, QStringLiteral("Hide")), QStringLiteral("1")) << f.mask;
        EXPECT_EQ(value(K2, QStringLiteral("DB")), QStringLiteral("Archiv"));
    }

    // An unhidden record removes the key, also with an empty mask.
    writeIni(kRegistry);
    // K3 is the entry with Hide=1. With mask 0 the one thing that may change is Hide, so DB has to
    // keep "Geheim".
    DB_EINTRAG sichtbar;
    CKuvoIni::ReadDB_Eintrag(sichtbar, K3);
    sichtbar.m_bHide = false;
    ASSERT_TRUE(CKuvoIni::WriteDB_Eintrag(sichtbar, 0));
    EXPECT_EQ(value(K3, QStringLiteral("Hide")), QStringLiteral("<fehlt>"));
    EXPECT_EQ(value(K3, QStringLiteral("DB")), QStringLiteral("Geheim"));

    // No key: refused, nothing written.
    const QByteArray vorher = bytes();
    // The other fields are filled and the mask selects all, so the missing key alone can be the
    // reason for the refusal.
    DB_EINTRAG ohneKey = geaendert;
    ohneKey.m_strKey.clear();
    EXPECT_FALSE(CKuvoIni::WriteDB_Eintrag(ohneKey, CKuvoIni::MASK_ALLE));
    EXPECT_EQ(bytes(), vorher);
}

TEST_F(KuvoIniTest, ReadTakesNamesWithoutCaseAndOnlyTheNumberOneAsSet)
{
    // The section is not listed under [Datenbank_Alle], and reading works all the same. "Link= 1"
    // counts as set despite the blank, "SQLite=1x" because its leading number is 1, and "Mark=2"
    // does not. The unknown key is passed over.
    writeIni(R"([{K1}]
db=Erster
DB=Zweiter
PATH=/a/b
readonly=1
Unbekannt=x
Mark=2
Link= 1
SQLite=1x
Hide=0
NoDup=0
DAOVersion=36
Knoten=K
)");
    DB_EINTRAG e;
    // Both fields get a value that the file contradicts or does not mention, to show that reading
    // resets the record instead of leaving remains in it.
    e.m_strAlt = QStringLiteral("bleibt nicht");
    e.m_bHide = true;
    CKuvoIni::ReadDB_Eintrag(e, K1.toLower());
    // The record gets the key as the caller spelled it, not as the section name spells it.
    EXPECT_EQ(e.m_strKey, K1.toLower());
    EXPECT_EQ(e.m_strDB, QStringLiteral("Zweiter")); // the later line wins
    EXPECT_EQ(e.m_strPath, QStringLiteral("/a/b"));
    EXPECT_EQ(e.m_strReadOnly, QStringLiteral("1"));
    EXPECT_EQ(e.m_strNoDup, QStringLiteral("0"));
    EXPECT_EQ(e.m_strDAOVersion, QStringLiteral("36"));
    EXPECT_EQ(e.GetKnoten(), QStringLiteral("K"));
    EXPECT_FALSE(e.m_bMark); // 2 is not 1
    EXPECT_TRUE(e.m_bLink);
    EXPECT_TRUE(e.m_bSQLite); // the leading number counts
    EXPECT_FALSE(e.m_bHide);
    EXPECT_TRUE(e.m_strAlt.isEmpty());

    // A missing section: an empty record with its key, not registered.
    DB_EINTRAG leer;
    // The result says that nothing is registered, yet the record is reset and carries the key that
    // was asked for.
    EXPECT_FALSE(CKuvoIni::GetDB_Eintrag(leer, K2));
    EXPECT_EQ(leer.m_strKey, K2);
    EXPECT_TRUE(leer.m_strDB.isEmpty() && leer.m_strPath.isEmpty() && !leer.m_bLink);
}

TEST_F(KuvoIniTest, HiddenEntriesAreSeenOnlyWhenShiftWasHeldAtStart)
{
    writeIni(kRegistry);
    // The order false, true matters, as the file is written once before the loop. Without Shift,
    // SetMark must leave K3 without a Mark line; the second round then writes Mark=1, which would
    // spoil the first check if it ran earlier.
    for (const bool shift : { false, true }) {
        changeServices([&](CoreServices& s) { s.start.shiftAtStart = shift; });
        DB_EINTRAG e;
        EXPECT_EQ(CKuvoIni::GetDB_Eintrag(e, K3), shift);
        EXPECT_EQ(e.m_strDB, QStringLiteral("Geheim")); // filled in either case
        // The old text shows that a refused lookup empties the name and does not leave it alone.
        QString name = QStringLiteral("alt");
        EXPECT_EQ(CKuvoIni::GetDBName(K3, name), shift);
        EXPECT_EQ(name, shift ? QStringLiteral("Geheim") : QString());
        bool mark = true;
        EXPECT_EQ(CKuvoIni::GetMark(K3, mark), shift);
        EXPECT_EQ(CKuvoIni::SetMark(K3, true), shift);
        EXPECT_EQ(value(K3, QStringLiteral("Mark")), shift ? QStringLiteral("1") : QStringLiteral("<fehlt>"));
        // The lists count hidden entries like the others.
        QStringList keys;
        CKuvoIni::GetAllPkeysAndPaths(&keys, nullptr);
        EXPECT_EQ(keys, (QStringList { K1, K2, K3 }));
    }

    // Marking writes the mark and keeps the hidden state.
    EXPECT_EQ(value(K3, QStringLiteral("Hide")), QStringLiteral("1"));
    // K1 is not hidden, so it can be marked and read without Shift. A key that is in neither the
    // registry nor the temporary list is refused.
    changeServices([](CoreServices& s) { s.start.shiftAtStart = false; });
    bool mark = false;
    ASSERT_TRUE(CKuvoIni::SetMark(K1, true));
    ASSERT_TRUE(CKuvoIni::GetMark(K1, mark));
    EXPECT_TRUE(mark);
    EXPECT_FALSE(CKuvoIni::SetMark(QStringLiteral("{00000000-0000-0000-0000-000000000000}"), true));
}

// The marks a search over several databases reads: registered entries first, in registry
// order, then temporary ones; a hidden entry only with Shift; temporary marks stay in memory.
TEST_F(KuvoIniTest, MarkedDatabasesInRegistryOrderThenTemporary)
{
    struct Fall
    {
        const char* name;
        QStringList marken; // keys whose mark is set before asking
        bool shift;
        bool temp; // the temporary entry KT is linked
        QStringList erwartet;
    };
    const Fall faelle[] = {
        { "none marked", {}, false, true, {} },
        { "the registry's own mark", { K2 }, false, false, { K2 } },
        { "registry order, not marking order", { K2, K1 }, false, false, { K1, K2 } },
        { "hidden without Shift", { K3 }, false, false, {} },
        { "hidden with Shift", { K3 }, true, false, { K3 } },
        { "temporary after the registered", { KT, K1 }, false, true, { K1, KT } },
        { "temporary alone", { KT }, false, true, { KT } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Rewriting the INI does not remove the KT a previous case added, so the temporary list is
        // cleared on its own.
        CKuvoIni::DeleteAllTempDB_Eintrag();
        writeIni(kRegistry);
        // The registry's text marks K2; every case starts from its own marks.
        changeServices([](CoreServices& s) { s.start.shiftAtStart = true; });
        // This works on the file just written. Shift is on during the preparation because SetMark
        // refuses the hidden K3 otherwise.
        ASSERT_TRUE(CKuvoIni::SetMark(K2, false));
        if (f.temp) {
            ASSERT_TRUE(
                CKuvoIni::AddTempDB_Eintrag(tempEintrag(KT, QStringLiteral("Fremd"), QStringLiteral("/t"))));
        }
        for (const QString& key : f.marken) {
            ASSERT_TRUE(CKuvoIni::SetMark(key, true));
        }
        // The Shift state of the case comes in only after the marks are set. In "hidden without
        // Shift" K3 is thus marked in the file and still must not be listed.
        changeServices([&](CoreServices& s) { s.start.shiftAtStart = f.shift; });
        const QByteArray vorher = bytes();

        // The entry put in beforehand must be gone afterwards: the list is replaced and not added
        // to.
        QStringList keys { QStringLiteral("alt") };
        CKuvoIni::GetMarkierteDatenbanken(keys);
        EXPECT_EQ(keys, f.erwartet);
        // The answer is 0 or 1 and not a number of databases; for K1 and KT together it is still
        // 1.
        EXPECT_EQ(CKuvoIni::IsDatenbankMarkiert(), f.erwartet.isEmpty() ? 0 : 1);
        EXPECT_EQ(bytes(), vorher) << "asking writes nothing";
    }
    // A temporary entry's mark never reaches the INI.
    const QByteArray vorher = bytes();
    // Both calls need KT in the temporary list, where the last case of the table left it. A case
    // without a temporary entry at the end would make them fail.
    ASSERT_TRUE(CKuvoIni::SetMark(KT, false));
    ASSERT_TRUE(CKuvoIni::SetMark(KT, true));
    EXPECT_EQ(bytes(), vorher);
}

// A linked database is just taken off the list. For a copy the layer must delete the files first,
// and when that cannot be done the registration stays, so the entry still leads to the files.
TEST_F(KuvoIniTest, RemoveDeletesFilesOfCopiesAndKeepsTheRegistrationWhenItCannot)
{
    // filesDeleted means that the layer was asked, not that it succeeded: "copy, deletion fails"
    // has it true and keeps the registration. In "read-only INI" it is false, so the INI must be
    // found unwritable before any file is given up.
    struct Fall
    {
        const char* name;
        QString key;
        bool link;
        bool layer;
        bool deleteSucceeds;
        bool readOnly;
        bool expectedResult;
        bool filesDeleted;
        bool unregistered;
    } faelle[] = {
        { "linked", K2, true, true, true, false, true, false, true },
        { "linked without layer", K2, true, false, true, false, true, false, true },
        { "copy", K1, false, true, true, false, true, true, true },
        { "copy, deletion fails", K1, false, true, false, false, false, true, false },
        { "copy without layer", K1, false, false, true, false, false, false, false },
        { "read-only INI", K1, false, true, true, true, false, false, false },
    };
    for (const Fall& f : faelle) {
        writeIni(kRegistry);
        // The permission goes after the text is written. It is given back at the end of the round,
        // since the next writeIni needs it.
        if (f.readOnly)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        const QByteArray vorher = bytes();
        FakeDatenbank db;
        db.deleteSucceeds = f.deleteSucceeds;
        changeServices([&](CoreServices& s) { s.document.registryDatabase = f.layer ? &db : nullptr; });

        DB_EINTRAG e;
        CKuvoIni::ReadDB_Eintrag(e, f.key);
        e.m_bLink = f.link;
        EXPECT_EQ(CKuvoIni::DeleteDB_Eintrag(e), f.expectedResult) << f.name;
        EXPECT_EQ(db.deleted, f.filesDeleted ? QStringList { f.key } : QStringList()) << f.name;
        // One of three entries went, so list and AnzDB both say 2, and the section of the key has
        // gone with it. In the other cases not a byte may differ.
        if (f.unregistered) {
            QStringList keys;
            EXPECT_EQ(CKuvoIni::GetAllDatenbankPkeys(keys), 2) << f.name;
            EXPECT_FALSE(keys.contains(f.key)) << f.name;
            EXPECT_FALSE(PrivateProfile(path).GetSectionNames().contains(f.key)) << f.name;
            EXPECT_EQ(value(QStringLiteral("Datenbank"), QStringLiteral("AnzDB")), QStringLiteral("2"));
        } else {
            EXPECT_EQ(bytes(), vorher) << f.name;
        }
        // The fake lives for one round only, so its address is taken out of the services before it
        // is destroyed.
        changeServices([](CoreServices& s) { s.document.registryDatabase = nullptr; });
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(KuvoIniTest, RemoveOfATemporaryEntryTouchesOnlyTheList)
{
    writeIni(kRegistry);
    const QByteArray vorher = bytes();
    FakeDatenbank db;
    changeServices([&](CoreServices& s) { s.document.registryDatabase = &db; });
    // The entry is not linked, so removing it has to ask the layer to delete files, just as for a
    // registered copy.
    CKuvoIni::AddTempDB_Eintrag(
        tempEintrag(KT, QStringLiteral("Fremd"), QStringLiteral("/fremd"), {}, false));
    CKuvoIni::SetDefaultDB(KT);

    DB_EINTRAG e;
    ASSERT_NE(CKuvoIni::FindTempDB_Eintrag(e, KT), nullptr);
    // The stored key is in upper case, so the entry must be found without regard to case. The
    // layer gets the record as passed in, hence the lower-case key in its list.
    e.m_strKey = KT.toLower();
    EXPECT_TRUE(CKuvoIni::DeleteDB_Eintrag(e));
    EXPECT_EQ(db.deleted, QStringList { KT.toLower() });
    EXPECT_EQ(CKuvoIni::GetTempAnzahl(), 0);
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), K1); // the override went with the entry
    EXPECT_EQ(bytes(), vorher);
}

TEST_F(KuvoIniTest, RemoveNeverTakesASectionThatIsNoDatabaseKey)
{
    // A damaged list names a settings section.
    writeIni("[Datenbank]\nAnzDB=1\n[Datenbank_Alle]\nFarben=0\n[Farben]\nDB=x\nRandNormal=5\n");
    DB_EINTRAG e;
    CKuvoIni::ReadDB_Eintrag(e, QStringLiteral("Farben"));
    // Marked as linked, the record needs no deletion of files, and no layer is set up here.
    e.m_bLink = true;
    EXPECT_TRUE(CKuvoIni::DeleteDB_Eintrag(e));
    // The name leaves the list and the count goes from 1 to 0, but [Farben] stays whole, since its
    // name does not have the form of a key. The emptied [Datenbank_Alle] keeps its heading.
    EXPECT_EQ(bytes(), kuvoIniText("[Datenbank]\nAnzDB=0\n[Datenbank_Alle]\n[Farben]\nDB=x\nRandNormal=5\n"));

    // A key that was never listed leaves the count alone.
    DB_EINTRAG unbekannt;
    // The call still succeeds. The count is 0 at this point, so a decrement without a look at the
    // list would show here.
    unbekannt.m_strKey = K3;
    unbekannt.m_bLink = true;
    EXPECT_TRUE(CKuvoIni::DeleteDB_Eintrag(unbekannt));
    EXPECT_EQ(value(QStringLiteral("Datenbank"), QStringLiteral("AnzDB")), QStringLiteral("0"));
}

TEST_F(KuvoIniTest, TemporaryEntriesAndTheOverrideKey)
{
    writeIni(kRegistry);
    const QByteArray vorher = bytes();
    EXPECT_FALSE(CKuvoIni::AddTempDB_Eintrag(nullptr));
    ASSERT_TRUE(CKuvoIni::AddTempDB_Eintrag(
        tempEintrag(KT, QStringLiteral("Fremd"), QStringLiteral("/fremd"), QStringLiteral("Extern"))));
    EXPECT_EQ(CKuvoIni::GetTempAnzahl(), 1);

    // A temporary key becomes the override; DefaultDB on disk stays.
    CKuvoIni::SetDefaultDB(KT.toLower());
    // The override is returned in the spelling it was set with.
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), KT.toLower());
    EXPECT_EQ(bytes(), vorher);
    // A registered key empties the override and is written.
    CKuvoIni::SetDefaultDB(K2);
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), K2);
    EXPECT_EQ(value(QStringLiteral("Datenbank"), QStringLiteral("DefaultDB")), K2);
    // SetDefaultDB(K2) changed DefaultDB on disk. Writing the registry again brings back K1 and
    // makes the comparisons with vorher valid for the rest of the test.
    writeIni(kRegistry);
    CKuvoIni::SetDefaultDB(KT);
    CKuvoIni::DeleteAllTempDB_Eintrag();
    EXPECT_EQ(CKuvoIni::GetTempAnzahl(), 0);
    // Clearing the temporary list drops the override as well, so the DefaultDB in the file counts
    // again.
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), K1);
    EXPECT_EQ(bytes(), vorher);

    ASSERT_TRUE(
        CKuvoIni::AddTempDB_Eintrag(tempEintrag(KT, QStringLiteral("Fremd"), QStringLiteral("/fremd"))));
    // This becomes the second temporary entry after KT. Its Hide flag and m_strAlt are set to show
    // that GetTempDB_Eintrag does not copy them.
    auto schatten = tempEintrag(K2, QStringLiteral("Schatten"), QStringLiteral("/schatten"));
    schatten->m_bHide = true;
    schatten->m_strAlt = QStringLiteral("alt");
    // The list owns the record from here on. The test reaches it again only through the pointer
    // that GetTempDB_Eintrag returns.
    ASSERT_TRUE(CKuvoIni::AddTempDB_Eintrag(std::move(schatten)));

    // A temporary entry may share the key of a registered one (K2 here); copies leave the
    // caller's m_bHide and m_strAlt; out of range leaves the record.
    DB_EINTRAG e;
    e.m_strAlt = QStringLiteral("meins");
    DB_EINTRAG* stored = CKuvoIni::GetTempDB_Eintrag(e, 2);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(e.m_strDB, QStringLiteral("Schatten"));
    EXPECT_FALSE(e.m_bHide);
    EXPECT_EQ(e.m_strAlt, QStringLiteral("meins"));
    EXPECT_TRUE(stored->m_bHide);
    // Entries are numbered from 1, so with two of them 1 and 2 are valid while 0, 3 and -1 are
    // not.
    for (const int n : { 0, 3, -1 }) {
        DB_EINTRAG unveraendert;
        unveraendert.m_strDB = QStringLiteral("x");
        EXPECT_EQ(CKuvoIni::GetTempDB_Eintrag(unveraendert, n), nullptr) << n;
        EXPECT_EQ(unveraendert.m_strDB, QStringLiteral("x"));
    }
    // K3 is registered in the INI but not temporary, and this search looks in the temporary list
    // alone.
    EXPECT_EQ(CKuvoIni::FindTempDB_Eintrag(e, K3), nullptr);

    // The registry is asked first, the temporary list second.
    QString name;
    // K2 exists twice, as "Archiv" in the INI and as "Schatten" in memory, and the registered name
    // wins.
    ASSERT_TRUE(CKuvoIni::GetDBName(K2, name));
    EXPECT_EQ(name, QStringLiteral("Archiv"));
    ASSERT_TRUE(CKuvoIni::GetDBName(KT.toLower(), name));
    EXPECT_EQ(name, QStringLiteral("Fremd"));
    // A hidden registered key is looked for among the temporary ones only.
    EXPECT_FALSE(CKuvoIni::GetDBName(K3, name));
    EXPECT_TRUE(name.isEmpty());

    // Marks of temporary entries live in memory.
    ASSERT_TRUE(CKuvoIni::SetMark(KT, true));
    bool mark = false;
    ASSERT_TRUE(CKuvoIni::GetMark(KT, mark));
    EXPECT_TRUE(mark);
    EXPECT_EQ(bytes(), vorher);

    CKuvoIni::DeleteTempDB_Eintrag(KT.toLower());
    // The entry with the key K2 is left.
    EXPECT_EQ(CKuvoIni::GetTempAnzahl(), 1);
    EXPECT_FALSE(CKuvoIni::GetDBName(KT, name));
}

TEST_F(KuvoIniTest, TheCountIsCorrectedWithALineOnTheDebugChannel)
{
    // Five claimed, three listed; a comment line and a key listed twice do not count.
    writeIni(R"([Debug]
Debug=1
[Datenbank]
AnzDB=5
[Datenbank_Alle]
{K1}=0
;{K3}=0
{K2}=0
{K1}=0
 {K3} =0
)");
    // The recording is shared between transport and test, so its lines can still be read after the
    // transport has been released.
    auto aufzeichnung = std::make_shared<Aufzeichnung>();
    changeServices([&](CoreServices& s) {
        // The debug channel takes its settings from the same INI file, which is why the text above
        // starts with a [Debug] section.
        s.settings.debugTransport = std::make_shared<AufzeichnenderTransport>(aufzeichnung);
        s.settings.debugProfile = path;
    });

    // Asked twice on purpose: the first call writes 3 over the wrong 5 and reports it, the second
    // finds 3 and must stay silent. That is why the report is expected exactly once.
    QStringList keys { QStringLiteral("vorher") };
    const int n = CKuvoIni::GetAllDatenbankPkeys(keys);
    const int nochmal = CKuvoIni::GetAllDatenbankPkeys(keys);

    changeServices([](CoreServices& s) {
        s.settings.debugProfile.clear();
        s.settings.debugTransport.reset();
    });

    EXPECT_EQ(n, 3);
    EXPECT_EQ(nochmal, 3);
    // The blanks around the last key are cut off, and K1 keeps its first place although it is
    // listed again later. The text put in beforehand is gone.
    EXPECT_EQ(keys, (QStringList { K1, K2, K3 }));
    EXPECT_EQ(value(QStringLiteral("Datenbank"), QStringLiteral("AnzDB")), QStringLiteral("3"));
    // The mutex guards the lines against a transport writing at the same time.
    std::lock_guard lock(aufzeichnung->mutex);
    const QStringList korrigiert
        = aufzeichnung->lines.filter(QStringLiteral("Datenbankanzahl korrigiert: Alt=5, Neu=3"));
    EXPECT_EQ(korrigiert.size(), 1) << aufzeichnung->lines.join(u'\n').toStdString();
    EXPECT_FALSE(
        aufzeichnung->lines.filter(QStringLiteral("CSignal (CKuvoIni::GetAllDatenbankPkeys)")).isEmpty());
}

TEST_F(KuvoIniTest, ListsWalkTheRegistryThenTheTemporaryEntries)
{
    writeIni(R"([Datenbank]
AnzDB=4
[Datenbank_Alle]
{K1}=0
{K2}=0
{K3}=0
{KT}=0
[{K1}]
DB=Urlaub
Path=/bilder/urlaub
Knoten=Reisen
[{K2}]
DB=Archiv
Path=/bilder/archiv
Knoten=REISEN
[{K3}]
DB=Geheim
Path=/bilder/geheim
Knoten=Privat
Hide=1
[{KT}]
Path=/ohne/namen
Knoten=Unbenannt
)");
    const QString KX = QStringLiteral("{88888888-AAAA-4BBB-8CCC-888888888888}");
    CKuvoIni::AddTempDB_Eintrag(
        tempEintrag(KX, QStringLiteral("Fremd"), QStringLiteral("/fremd"), QStringLiteral("Extern")));
    // A temporary entry without a name that shares its key with the registered K1. Together with
    // the nameless KT in the INI it shows how each list treats entries without a name.
    CKuvoIni::AddTempDB_Eintrag(tempEintrag(K1, QString(), QStringLiteral("/leer"), QStringLiteral("Leer")));

    QStringList knoten { QStringLiteral("privat") };
    CKuvoIni::GetKnotenList(knoten);
    // GetKnotenList adds to the list it is given, unlike the other list functions here. "REISEN"
    // of K2 counts as the "Reisen" already taken from K1. "Unbenannt", whose entry has no name,
    // and the temporary "Extern" and "Leer" do not appear.
    EXPECT_EQ(knoten, (QStringList { QStringLiteral("privat"), QStringLiteral("Reisen") }));

    QStringList keys { QStringLiteral("alt") };
    QStringList paths { QStringLiteral("alt") };
    CKuvoIni::GetAllPkeysAndPaths(&keys, &paths);
    // Both lists are replaced and run in step: keys[i] belongs to paths[i]. The entries without a
    // name are missing from them, so four remain.
    EXPECT_EQ(keys, (QStringList { K1, K2, K3, KX }));
    EXPECT_EQ(paths,
        (QStringList { QStringLiteral("/bilder/urlaub"), QStringLiteral("/bilder/archiv"),
            QStringLiteral("/bilder/geheim"), QStringLiteral("/fremd") }));
    // Either list may be null when the caller does not want it.
    CKuvoIni::GetAllPkeysAndPaths(nullptr, &paths);
    EXPECT_EQ(paths.size(), 4);

    // Knoten and name must both match in full, without regard to case. "Urlau" is not enough for
    // "Urlaub", an empty Knoten does not mean any Knoten, and an empty name is not found even
    // where an entry without a name exists.
    struct
    {
        const char* knoten;
        const char* name;
        bool expected;
    } exists[] = {
        { "reisen", "URLAUB", true },
        { "Privat", "Geheim", true }, // hidden entries count
        { "extern", "fremd", true }, // temporary
        { "Reisen", "Urlau", false },
        { "", "Urlaub", false },
        { "Unbenannt", "", false },
        { "Leer", "", false },
    };
    for (const auto& c : exists)
        EXPECT_EQ(CKuvoIni::ExistsDBName(QString::fromUtf8(c.knoten), QString::fromUtf8(c.name)), c.expected)
            << c.knoten << "/" << c.name;

    QSet<QString> namen;
    CKuvoIni::GetNameMap(namen);
    // An element is Knoten and name joined without a separator, in upper case: "Reisen" and
    // "Urlaub" give "REISENURLAUB". Entries without a name are included here and leave just their
    // Knoten, such as "LEER".
    EXPECT_EQ(namen,
        (QSet<QString> { QStringLiteral("REISENURLAUB"), QStringLiteral("REISENARCHIV"),
            QStringLiteral("PRIVATGEHEIM"), QStringLiteral("UNBENANNT"), QStringLiteral("EXTERNFREMD"),
            QStringLiteral("LEER") }));
    // Upper case keeps the length: "ß" stays one character.
    CKuvoIni::AddTempDB_Eintrag(tempEintrag(KT, QStringLiteral("Straße"), QStringLiteral("/s")));
    namen.clear();
    CKuvoIni::GetNameMap(namen);
    EXPECT_TRUE(namen.contains(QStringLiteral("STRAßE")));
}

TEST_F(KuvoIniTest, TheInformationTextOfADatabase)
{
    writeIni(kRegistry);
    FakeDatenbank db;
    // The percent signs and "%s" must reach the text unchanged, so the remark may not be taken for
    // a format.
    db.remarks.insert(QStringLiteral("/bilder/urlaub"), QStringLiteral("Sommer 100% %s"));
    CKuvoIni::AddTempDB_Eintrag(tempEintrag(KT, QStringLiteral("Fremd"), QStringLiteral("/fremd")));

    // The first line shows the name given by the caller, so K2 appears as "Urlaub" and not as
    // "Archiv". The last line depends on the record: K2 with Link=1 is wholly linked, K3 with only
    // NoDup=1 holds links to the pictures, K1 with NoDup=0 holds copies.
    struct Fall
    {
        const char* name;
        QString key;
        bool layer;
        // A cache of -1 means not counted yet: the layer is asked and its 42 is stored. A cached 7
        // is used without counting. Without a layer the text says 0, but the cache stays at -1 so
        // that 0 is not kept as a real count.
        qint64 cacheVorher; // -2: no cache
        const char* expected;
        qint64 cacheNachher;
        QStringList counted;
    } faelle[] = {
        { "copy with remark, counted", K1, true, -1,
            "Urlaub  (Sommer 100% %s)\r\n/bilder/urlaub\r\nBildanzahl = 42\r\n"
            "Bilder stehen als Kopie in der Datenbank\r\n",
            42, { QStringLiteral("/bilder/urlaub") } },
        { "linked, cached", K2, true, 7,
            "Urlaub\r\n/bilder/archiv\r\nBildanzahl = 7\r\nDie gesamte Datenbank ist verknüpft\r\n", 7, {} },
        { "no cache", K2, true, -2,
            "Urlaub\r\n/bilder/archiv\r\nBildanzahl = 42\r\nDie gesamte Datenbank ist verknüpft\r\n", -2,
            { QStringLiteral("/bilder/archiv") } },
        { "temporary", KT, true, -1,
            "Urlaub\r\n/fremd\r\nBildanzahl = 42\r\nDie gesamte Datenbank ist verknüpft\r\n", 42,
            { QStringLiteral("/fremd") } },
        { "hidden, read anyway", K3, true, 3,
            "Urlaub\r\n/bilder/geheim\r\nBildanzahl = 3\r\nBilder stehen als Verknüpfung in der "
            "Datenbank\r\n",
            3, {} },
        { "without database layer", K1, false, -1,
            "Urlaub\r\n/bilder/urlaub\r\nBildanzahl = 0\r\nBilder stehen als Kopie in der Datenbank\r\n", -1,
            {} },
    };
    for (Fall& f : faelle) {
        // The fake serves all cases because it holds the remark, so its notes have to be emptied
        // for each one.
        db.counted.clear();
        changeServices([&](CoreServices& s) { s.document.registryDatabase = f.layer ? &db : nullptr; });
        // In the case -2 this variable is not passed on, so it has to come out as -2.
        qint64 cache = f.cacheVorher;
        const QString text = CKuvoIni::GetDatenbankInfo(
            QStringLiteral("Urlaub"), f.key, f.cacheVorher == -2 ? nullptr : &cache);
        EXPECT_EQ(text, QString::fromUtf8(f.expected)) << f.name;
        EXPECT_EQ(cache, f.cacheNachher) << f.name;
        EXPECT_EQ(db.counted, f.counted) << f.name;
    }
}

TEST_F(KuvoIniTest, PortableModeStoresFoldersWithThePlaceholder)
{
    writeIni("[Datenbank]\nVersion=2\n");
    changeServices([](CoreServices& s) {
        s.start.portableMode = true;
        s.start.portableDevicePath = QStringLiteral("/media/stick");
    });
    DB_EINTRAG e;
    e.m_strKey = K1;
    e.m_strDB = QStringLiteral("Stick");
    e.m_strPath = QStringLiteral("/media/stick/Bilder/Urlaub");
    ASSERT_TRUE(CKuvoIni::WriteDB_Eintrag(e, CKuvoIni::MASK_ALLE));
    // The device path at the front gives way to the placeholder and the rest stays: "/media/stick"
    // + "/Bilder/Urlaub" is stored as "%U3_DEVICE_PATH%/Bilder/Urlaub".
    EXPECT_EQ(value(K1, QStringLiteral("Path")), QStringLiteral("%U3_DEVICE_PATH%/Bilder/Urlaub"));
    CKuvoIni::SetLastDBPath(QStringLiteral("/media/stick/Neu"));
    EXPECT_EQ(value(QStringLiteral("Datenbank"), QStringLiteral("LastDBPath")),
        QStringLiteral("%U3_DEVICE_PATH%/Neu"));

    // The medium is mounted elsewhere next time.
    changeServices(
        [](CoreServices& s) { s.start.portableDevicePath = QStringLiteral("/run/media/anna/STICK"); });
    // The file is not rewritten in between. The placeholder is resolved on reading with the device
    // path of that moment, so the same stored text now leads to the new mount point.
    DB_EINTRAG gelesen;
    ASSERT_TRUE(CKuvoIni::GetDB_Eintrag(gelesen, K1));
    EXPECT_EQ(gelesen.m_strPath, QStringLiteral("/run/media/anna/STICK/Bilder/Urlaub"));
    EXPECT_EQ(CKuvoIni::GetLastDBPath(), QStringLiteral("/run/media/anna/STICK/Neu"));
}

} // namespace
