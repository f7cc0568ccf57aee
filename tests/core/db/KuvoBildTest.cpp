// The record operations of the database access object against temporary databases:
// adding (all rows or none), updating with its undo record, writing texts back, the
// size, reading and deleting, pictures of other, read-only and Jet databases, the store
// paths, and deleting a database's files among foreign ones. The document's adapter of
// the picture records (CKuvoDokument) is tested here too.

#include "core/Util.h"
#include "core/db/KuvoDokument.h"
#include "core/list/BildArray.h"
#include "core/record/UndoData.h"
#include "platform/gdi/GdiBitmap.h"
#include "resources/StringTable.h"
#include "tests/core/db/KuvoFixture.h"

#include <QtCore/QDirIterator>
#include <QtGui/QImage>
#include <vector>

using namespace kuvotest;

namespace {

// A picture as an importer hands it over: texts, an extension and its thumbnail.
std::unique_ptr<CBild> neuesBild(const QString& strText, const char16_t* pszExt = u"jpg")
{
    auto pBild = std::make_unique<CBild>();
    pBild->SetText(strText, CBild::TEXT_BESCHREIBUNG);
    pBild->SetText(QStringLiteral("Herkunft ") + strText, CBild::TEXT_HERKUNFT);
    pBild->SetExtention(pszExt);
    // The helper fills in a real thumbnail because AddBild refuses a picture without one. EXPECT
    // does not stop the test, so the picture is returned even if one of the two checks below
    // fails.
    QImage bild(64, 48, QImage::Format_ARGB32);
    bild.fill(Qt::darkGreen);
    EXPECT_TRUE(pBild->SetBitmap(bild));
    EXPECT_TRUE(pBild->HasThumbnail());
    return pBild;
}

// Starts each test with the empty database "eins" registered, selected and open in m_kuvo. The
// tests write through m_kuvo and then look into the file with a separate SQLite connection, so
// they see what was stored and not what an object remembers.
class KuvoBild : public KuvoFixture
{
protected:
    void SetUp() override
    {
        KuvoFixture::SetUp();
        m_strK1 = anlegenUndAuswaehlen(QStringLiteral("eins"), QStringLiteral("Eins"));
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on a
        // database that did not open.
        ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strK1));
        // Set back after opening, so that tests count from zero how often the document was
        // emptied: 0 after writing to another database, 1 after deleting the open one.
        m_dokument.geleert = 0;
        m_strDatei1 = CKuvo::MakeDatenbankFileName(ordner(QStringLiteral("eins")), true);
    }

    // A second registered database "zwei" with `n` pictures, not opened.
    QString zweite(int n, const QString& strReadOnly = QStringLiteral("0"))
    {
        // The pictures get the keys 1 to n but the descriptions "Bild 0" to "Bild n-1", so key 1
        // reads "Bild 0". The caller gets back the registration key, which picks this database in
        // later calls.
        anlegen(QStringLiteral("zwei"), QStringLiteral("Zwei"), n);
        return registrieren(QStringLiteral("zwei"), QStringLiteral("Zwei"), true, strReadOnly);
    }
    QString datei2() const { return CKuvo::MakeDatenbankFileName(ordner(QStringLiteral("zwei")), true); }

    // Registration key of "eins". Passing it to m_kuvo means the same database as passing an empty
    // key, except that a picture read with it also carries it in its TEXT_DBKEY slot.
    QString m_strK1;
    QString m_strDatei1;
};

} // namespace

TEST_F(KuvoBild, AddStoresTextThumbnailAndAdditionalDataTogether)
{
    auto pBild = neuesBild(QStringLiteral("Hafen"));
    pBild->m_nFlags |= CBild::FLAG_MARKED;
    pBild->SetText(QStringLiteral("SIG-1"), CBild::TEXT_SIGNATUR);
    const qint64 nKey = m_kuvo.AddBild(*pBild);
    ASSERT_GT(nKey, 0);
    // AddBild writes the new key into the picture as well as returning it; the later update and
    // delete calls find the row by that member.
    EXPECT_EQ(pBild->m_nKey, nKey);
    EXPECT_EQ(pBild->GetOption(u"K="), u"1"_qs); // the marker went into the option string

    // A second connection sees only committed data, so these checks also show that AddBild has
    // finished its transaction.
    Verbindung v(m_strDatei1, SQLITE_OPEN_READONLY);
    // The helper joins the columns of a row with '|', so the first picture reads "1|Hafen|K=1;".
    EXPECT_EQ(v.zeilen("SELECT ID, Beschreibung, Option1 FROM [TEXT]"),
        QStringList { QString::number(nKey) + u"|Hafen|K=1;"_qs });
    EXPECT_EQ(
        v.zeilen("SELECT count(*) FROM [THUMBNAIL] WHERE length(Thumbnail) > 0"), QStringList { u"1"_qs });
    EXPECT_EQ(v.zeilen("SELECT ID, Signatur FROM [TEXTZUSATZ]"),
        QStringList { QString::number(nKey) + u"|SIG-1"_qs });
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(KuvoBild, AddThatCannotStoreEveryRowStoresNothing)
{
    // No thumbnail: the record would be an empty cell forever.
    CBild ohne;
    ohne.SetText(QStringLiteral("ohne Miniatur"), CBild::TEXT_BESCHREIBUNG);
    // The result 0 stands for failure, and the picture's own key must stay 0 too. Otherwise a
    // later update would look for a row that does not exist.
    EXPECT_EQ(m_kuvo.AddBild(ohne), 0);
    EXPECT_EQ(ohne.m_nKey, 0);

    // The additional-data row is refused by the file.
    {
        // The trigger is stored in the database file and so also applies to the connection of
        // m_kuvo. RAISE(ABORT) undoes only the failing INSERT and leaves the surrounding
        // transaction open, so AddBild itself has to take back whatever it already wrote for this
        // picture. The block ends this connection before AddBild needs to write.
        Verbindung v(m_strDatei1);
        ASSERT_EQ(
            v.exec(
                "CREATE TRIGGER nein BEFORE INSERT ON [TEXTZUSATZ] BEGIN SELECT RAISE(ABORT, 'nein'); END"),
            SQLITE_OK);
    }
    auto pBild = neuesBild(QStringLiteral("Zusatz abgelehnt"));
    EXPECT_EQ(m_kuvo.AddBild(*pBild), 0);
    EXPECT_EQ(pBild->m_nKey, 0);
    // The object must not keep a flag for an additional-data row that was refused.
    EXPECT_FALSE(pBild->m_nFlags & CBild::FLAG_ZUSATZDATEN);

    Verbindung v(m_strDatei1, SQLITE_OPEN_READONLY);
    // One string holds the counts of the three tables, so a leftover is easy to place: "1/1/0"
    // would mean that text and thumbnail survived the refused third row.
    EXPECT_EQ(
        v.zeilen("SELECT (SELECT count(*) FROM [TEXT]) || '/' || (SELECT count(*) FROM [THUMBNAIL]) || '/' "
                 "|| (SELECT count(*) FROM [TEXTZUSATZ])"),
        QStringList { u"0/0/0"_qs });
}

TEST_F(KuvoBild, FailedAddInsideBulkTransactionKeepsTheOthers)
{
    // All three adds share this outer transaction. The failing one in the middle may undo its own
    // work only: rolling back everything would lose "erstes", and ending the transaction would
    // make the commit below fail.
    ASSERT_TRUE(m_kuvo.BeginTransaction());
    auto pErstes = neuesBild(QStringLiteral("erstes"));
    ASSERT_GT(m_kuvo.AddBild(*pErstes), 0);
    CBild ohne;
    EXPECT_EQ(m_kuvo.AddBild(ohne), 0);
    auto pDrittes = neuesBild(QStringLiteral("drittes"));
    ASSERT_GT(m_kuvo.AddBild(*pDrittes), 0);
    ASSERT_TRUE(m_kuvo.CommitTransaction());

    Verbindung v(m_strDatei1, SQLITE_OPEN_READONLY);
    EXPECT_EQ(v.zeilen("SELECT Beschreibung FROM [TEXT] ORDER BY ID"),
        (QStringList { u"erstes"_qs, u"drittes"_qs }));
    EXPECT_EQ(v.zeilen("SELECT count(*) FROM [THUMBNAIL]"), QStringList { u"2"_qs });
}

TEST_F(KuvoBild, UpdateRestoreSizeAndReadBack)
{
    auto pBild = neuesBild(QStringLiteral("alt"));
    const qint64 nKey = m_kuvo.AddBild(*pBild);
    ASSERT_GT(nKey, 0);

    std::vector<std::unique_ptr<CUndoData>> undo;
    changeServices([&](CoreServices& s) {
        // The sink takes ownership of each undo record. It is set after AddBild, so only the
        // update is counted, and it refers to the local vector, so it has to be removed again
        // before the test returns.
        s.features.undoSink = [&](std::unique_ptr<CUndoData> p) { undo.push_back(std::move(p)); };
    });

    pBild->SetText(QStringLiteral("neu"), CBild::TEXT_BESCHREIBUNG);
    pBild->SetText(QStringLiteral("Memo"), CBild::TEXT_MEMO1);
    pBild->SetText(QStringLiteral("Fotograf Meier"), CBild::TEXT_BENUTZERNAME);
    pBild->m_nSort = 7;
    pBild->m_nFlags |= CBild::FLAG_MARKED;
    pBild->SetDatum(COleDateTime(2021, 6, 5, 10, 11, 12));
    ASSERT_TRUE(m_kuvo.UpdateBild(*pBild));
    // One update gives one record holding both states. Index 0 is the description, "alt" before
    // and "neu" after, and the marker goes from 0 to 1.
    ASSERT_EQ(undo.size(), 1u);
    EXPECT_EQ(undo[0]->m_strAlt[0], u"alt"_qs);
    EXPECT_EQ(undo[0]->m_strNeu[0], u"neu"_qs);
    EXPECT_EQ(undo[0]->m_nMarkerAlt, 0);
    EXPECT_EQ(undo[0]->m_nMarkerNeu, 1);
    EXPECT_EQ(undo[0]->m_nKey, nKey);

    // Writing back an undone edit: texts, sort number and marker, no undo record, and
    // neither date nor memo.
    pBild->SetText(QStringLiteral("zurueck"), CBild::TEXT_BESCHREIBUNG);
    // Memo and date are changed only to show that RestoreTexte leaves them alone: if it wrote
    // them, the read-back below would give "anderes Memo" and 1999 instead of "Memo" and 2021.
    pBild->SetText(QStringLiteral("anderes Memo"), CBild::TEXT_MEMO1);
    pBild->SetDatum(COleDateTime(1999, 1, 1, 0, 0, 0));
    pBild->m_nSort = 3;
    pBild->m_nFlags &= ~CBild::FLAG_MARKED;
    ASSERT_TRUE(m_kuvo.RestoreTexte(*pBild));
    // Still the one record from UpdateBild. If writing back an undone edit produced a record of
    // its own, each undo would create a new step to undo.
    EXPECT_EQ(undo.size(), 1u);

    pBild->SetBildSize(4000, 3000);
    ASSERT_TRUE(m_kuvo.UpdateBildSize(*pBild));
    changeServices([](CoreServices& s) { s.features.undoSink = {}; });

    // An empty database key means the open database. The picture is built anew from the file, so
    // the values below are a mix: description, sort number and marker from RestoreTexte, memo,
    // user name and date from UpdateBild, and the size from UpdateBildSize.
    std::unique_ptr<CBild> pGelesen = m_kuvo.ReadBild(QString(), nKey);
    ASSERT_TRUE(pGelesen);
    EXPECT_EQ(pGelesen->GetText(CBild::TEXT_BESCHREIBUNG), u"zurueck"_qs);
    EXPECT_EQ(pGelesen->GetText(CBild::TEXT_MEMO1), u"Memo"_qs);
    EXPECT_EQ(pGelesen->GetText(CBild::TEXT_BENUTZERNAME), u"Fotograf Meier"_qs);
    EXPECT_EQ(pGelesen->m_Datum, COleDateTime(2021, 6, 5, 10, 11, 12));
    EXPECT_EQ(pGelesen->m_nSort, 3);
    EXPECT_FALSE(pGelesen->m_nFlags & CBild::FLAG_MARKED);
    EXPECT_EQ(pGelesen->GetBildSize(), QSize(4000, 3000));
    // A picture read with an empty key keeps this slot empty, which later calls again take as the
    // open database.
    EXPECT_TRUE(pGelesen->TextView(CBild::TEXT_DBKEY).isEmpty());

    // By the open database's key: slot 7 names it; an unknown key or row gives nothing.
    EXPECT_EQ(m_kuvo.ReadBild(m_strK1, nKey)->GetText(CBild::TEXT_DBKEY), m_strK1);
    EXPECT_FALSE(m_kuvo.ReadBild(QString(), nKey + 1));
    EXPECT_FALSE(m_kuvo.ReadBild(u"{00000000-0000-0000-0000-000000000000}"_qs, nKey));
    // Seek answers whether a row with this key exists in the open database; nKey + 1 was not
    // handed out.
    EXPECT_TRUE(m_kuvo.Seek(nKey));
    EXPECT_FALSE(m_kuvo.Seek(nKey + 1));
    EXPECT_FALSE(m_kuvo.FillBild(*pBild)); // no walk running
}

TEST_F(KuvoBild, LongOptionStringIsStoredInTwoHalvesAndReadBack)
{
    auto pBild = neuesBild(QStringLiteral("Optionen"));
    const QString strOption = u"X="_qs + QString(294, u'o') + u';'; // 297 + "K=0;" = 301 characters
    pBild->SetText(strOption, CBild::TEXT_OPTION);
    const qint64 nKey = m_kuvo.AddBild(*pBild);
    ASSERT_GT(nKey, 0);
    Verbindung v(m_strDatei1, SQLITE_OPEN_READONLY);
    // The 301 characters are cut after 255, which leaves 301 - 255 = 46 for the second column.
    EXPECT_EQ(v.zeilen("SELECT length(Option1), length(Option2) FROM [TEXT]"), QStringList { u"255|46"_qs });
    // Reading joins the halves without anything between them. The "K=0;" at the end was added
    // while storing, because this picture is not marked.
    EXPECT_EQ(m_kuvo.ReadBild(QString(), nKey)->GetText(CBild::TEXT_OPTION), strOption + u"K=0;"_qs);
}

TEST_F(KuvoBild, KeyZeroTouchesNothing)
{
    // A new picture has key 0, meaning that it has no row yet. The four calls report success
    // because there is nothing to write, and must not create a row either. This differs from a key
    // whose row is missing, for which DeleteBild returns false.
    CBild bild;
    bild.SetText(QStringLiteral("nie gespeichert"), CBild::TEXT_BESCHREIBUNG);
    EXPECT_TRUE(m_kuvo.UpdateBild(bild));
    EXPECT_TRUE(m_kuvo.RestoreTexte(bild));
    EXPECT_TRUE(m_kuvo.UpdateBildSize(bild));
    EXPECT_TRUE(m_kuvo.DeleteBild(bild));
    Verbindung v(m_strDatei1, SQLITE_OPEN_READONLY);
    EXPECT_EQ(v.zeilen("SELECT count(*) FROM [TEXT]"), QStringList { u"0"_qs });
}

TEST_F(KuvoBild, DeleteSucceedsWhenTheTextRowIsGone)
{
    auto pBild = neuesBild(QStringLiteral("weg"));
    const qint64 nKey = m_kuvo.AddBild(*pBild);
    ASSERT_GT(nKey, 0);
    // A picture stored without thumbnail (by an older version) still deletes cleanly.
    auto pOhneMiniatur = neuesBild(QStringLiteral("ohne Miniatur"));
    const qint64 nKey2 = m_kuvo.AddBild(*pOhneMiniatur);
    {
        // The thumbnail row is removed by direct SQL, since AddBild would not store such a
        // picture. The text built for qPrintable lives until the end of the full expression, long
        // enough for exec.
        Verbindung v(m_strDatei1);
        ASSERT_EQ(v.exec(qPrintable(u"DELETE FROM [THUMBNAIL] WHERE ID = "_qs + QString::number(nKey2))),
            SQLITE_OK);
    }
    // Both ways of deleting are used: by the picture itself, and by its key together with a
    // database key, where empty again means the open database.
    EXPECT_TRUE(m_kuvo.DeleteBild(*pBild));
    EXPECT_TRUE(m_kuvo.DeleteBild(nKey2, QString()));
    Verbindung v(m_strDatei1, SQLITE_OPEN_READONLY);
    EXPECT_EQ(
        v.zeilen("SELECT (SELECT count(*) FROM [TEXT]) || '/' || (SELECT count(*) FROM [THUMBNAIL]) || '/' "
                 "|| (SELECT count(*) FROM [TEXTZUSATZ])"),
        QStringList { u"0/0/0"_qs });
    // A row that is not there was not deleted.
    EXPECT_FALSE(m_kuvo.DeleteBild(nKey, QString()));
}

TEST_F(KuvoBild, PictureOfAnotherDatabaseIsWrittenThereWithoutSwitching)
{
    const QString strK2 = zweite(2);
    // Reading with a foreign key puts that key into the picture's TEXT_DBKEY slot. This slot is
    // what later sends UpdateBild to the file of "zwei" without a further argument.
    std::unique_ptr<CBild> pFremd = m_kuvo.ReadBild(strK2, 1);
    ASSERT_TRUE(pFremd);
    EXPECT_EQ(pFremd->GetText(CBild::TEXT_BESCHREIBUNG), u"Bild 0"_qs);
    EXPECT_EQ(pFremd->GetText(CBild::TEXT_DBKEY), strK2);

    // A bulk writer on the open database: the foreign update must not end its
    // transaction, and a picture with an empty slot 7 still belongs to the open one.
    ASSERT_TRUE(m_kuvo.BeginTransaction());
    auto pEigenes = neuesBild(QStringLiteral("eigenes"));
    ASSERT_GT(m_kuvo.AddBild(*pEigenes), 0);
    pFremd->SetText(QStringLiteral("geaendert in Zwei"), CBild::TEXT_BESCHREIBUNG);
    ASSERT_TRUE(m_kuvo.UpdateBild(*pFremd));
    pEigenes->SetText(QStringLiteral("eigenes geaendert"), CBild::TEXT_BESCHREIBUNG);
    ASSERT_TRUE(m_kuvo.UpdateBild(*pEigenes));
    // The commit can only succeed if the transaction begun above is still running, so the foreign
    // update must have gone over a connection of its own.
    ASSERT_TRUE(m_kuvo.CommitTransaction());

    // Three signs that nothing was switched: the same database is open, the document was not
    // emptied, and the default database in the settings is unchanged.
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strK1));
    EXPECT_EQ(m_dokument.geleert, 0);
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), m_strK1);
    {
        // The block closes both reading connections before the file of "zwei" is replaced further
        // down.
        Verbindung v1(m_strDatei1, SQLITE_OPEN_READONLY);
        EXPECT_EQ(v1.zeilen("SELECT Beschreibung FROM [TEXT]"), QStringList { u"eigenes geaendert"_qs });
        Verbindung v2(datei2(), SQLITE_OPEN_READONLY);
        EXPECT_EQ(v2.zeilen("SELECT Beschreibung FROM [TEXT] ORDER BY ID"),
            (QStringList { u"geaendert in Zwei"_qs, u"Bild 1"_qs }));
    }

    // Deleting there too; the connection is reused, and a file replaced meanwhile (as
    // compaction does) is opened anew.
    EXPECT_TRUE(m_kuvo.DeleteBild(2, strK2));
    // Afterwards a different file has the same path. On Linux a connection kept from before would
    // go on writing into the removed file, and the check below would still find "geaendert in
    // Zwei".
    ASSERT_TRUE(QFile::copy(datei2(), datei2() + u".kopie"_qs));
    ASSERT_TRUE(QFile::remove(datei2()));
    ASSERT_TRUE(QFile::rename(datei2() + u".kopie"_qs, datei2()));
    pFremd->SetText(QStringLiteral("nach dem Austausch"), CBild::TEXT_BESCHREIBUNG);
    ASSERT_TRUE(m_kuvo.UpdateBild(*pFremd));
    Verbindung v2(datei2(), SQLITE_OPEN_READONLY);
    // One row is left, because the picture with key 2 was deleted before the file was copied.
    EXPECT_EQ(v2.zeilen("SELECT Beschreibung FROM [TEXT]"), QStringList { u"nach dem Austausch"_qs });
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(KuvoBild, WritesToReadOnlyAndJetDatabasesAreRefusedWithAMessage)
{
    // The "1" registers the database as read-only. Reading from it still works, which is how the
    // test gets a picture to write back.
    const QString strK2 = zweite(1, QStringLiteral("1"));
    std::unique_ptr<CBild> pBild = m_kuvo.ReadBild(strK2, 1);
    ASSERT_TRUE(pBild);
    pBild->SetText(QStringLiteral("darf nicht"), CBild::TEXT_BESCHREIBUNG);
    EXPECT_FALSE(m_kuvo.UpdateBild(*pBild));
    EXPECT_FALSE(m_kuvo.RestoreTexte(*pBild));
    EXPECT_FALSE(m_kuvo.DeleteBild(*pBild));
    const QString strSchreibschutz = u"1:"_qs + StringTable::format(9220, { u"Zwei"_qs });
    // Each of the three refused calls shows its own message, naming the database by its title
    // "Zwei" and not by its key or folder.
    EXPECT_EQ(m_fake.meldungen, QStringList(3, strSchreibschutz));
    Verbindung v(datei2(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(v.zeilen("SELECT Beschreibung FROM [TEXT]"), QStringList { u"Bild 0"_qs });

    // A Jet database is refused before anything is looked at.
    m_fake.meldungen.clear();
    const QString strJet = registrieren(QStringLiteral("jet"), QStringLiteral("Alt"), false);
    CBild jet;
    // The key must not be 0, because a picture without a row is passed over with success before
    // any refusal. No file exists for this registration, yet the message already names its path.
    jet.m_nKey = 4;
    jet.SetText(strJet, CBild::TEXT_DBKEY);
    EXPECT_FALSE(m_kuvo.UpdateBild(jet));
    EXPECT_EQ(m_fake.meldungen,
        QStringList {
            u"1:"_qs + StringTable::format(9300, { ordner(QStringLiteral("jet")) + u"Korvinax.mdb"_qs }) });
    EXPECT_FALSE(m_kuvo.ReadBild(strJet, 4));

    // The open database read-only: the same refusal.
    m_fake.meldungen.clear();
    ASSERT_TRUE(m_kuvo.OpenDatenbank(strK2));
    ASSERT_TRUE(m_kuvo.IsReadOnly());
    // AddBild reports the refusal with 0, its usual sign of failure, and with the same message as
    // the calls on a foreign picture.
    EXPECT_EQ(m_kuvo.AddBild(*neuesBild(QStringLiteral("x"))), 0);
    EXPECT_EQ(m_fake.meldungen, QStringList { strSchreibschutz });
}

TEST_F(KuvoBild, StorePaths)
{
    const QString strOrdner = ordner(QStringLiteral("eins"));
    struct Fall
    {
        qint64 nKey;
        const char* pszRelativ;
    };
    // The folder is the key divided by 1000 and the file name is the remainder, both filled with
    // zeros to four digits. So 999 stays in 0000, 1000 starts 0001 with file 0000, and 12345678
    // gives 12345/0678, as the folder number may grow beyond four digits.
    const Fall faelle[] = {
        { 5, "0000/0005.png" },
        { 999, "0000/0999.png" },
        { 1000, "0001/0000.png" },
        { 12345678, "12345/0678.png" },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.nKey);
        EXPECT_EQ(CKuvo::GetRelativeBildPath(fall.nKey, u"png"_qs), QLatin1String(fall.pszRelativ));
        // The empty key and the key of the open database have to lead to the same path. The folder
        // text already ends with a slash, so the relative part is simply appended.
        EXPECT_EQ(
            m_kuvo.GetBildPath(QString(), fall.nKey, u"png"_qs), strOrdner + QLatin1String(fall.pszRelativ));
        EXPECT_EQ(
            m_kuvo.GetBildPath(m_strK1, fall.nKey, u"png"_qs), strOrdner + QLatin1String(fall.pszRelativ));
    }
    // Reading never creates a folder; making the path of a new file does.
    EXPECT_EQ(CUtil::FileExists(strOrdner + u"12345"_qs), 0);
    EXPECT_EQ(m_kuvo.MakeBildPath(12345678, u"png"_qs), strOrdner + u"12345/0678.png"_qs);
    EXPECT_EQ(CUtil::FileExists(strOrdner + u"12345"_qs), -1);

    // Key 0 has no place in the store and an unknown database has no folder. Both give an empty
    // path, which callers must check before they use it.
    EXPECT_TRUE(CKuvo::GetRelativeBildPath(0, u"png"_qs).isEmpty());
    EXPECT_TRUE(m_kuvo.GetBildPath(QString(), 0, u"png"_qs).isEmpty());
    EXPECT_TRUE(m_kuvo.MakeBildPath(0, u"png"_qs).isEmpty());
    EXPECT_TRUE(m_kuvo.GetBildPath(u"{00000000-0000-0000-0000-000000000000}"_qs, 5, u"png"_qs).isEmpty());

    // Another database's folder comes from its registration.
    const QString strK2 = zweite(0);
    EXPECT_EQ(m_kuvo.GetBildPath(strK2, 5, u"jpg"_qs), ordner(QStringLiteral("zwei")) + u"0000/0005.jpg"_qs);

    // A file copied from Windows with its extension in capitals is found.
    const QString strGross = m_tmp.write(u"eins/0002/0042.JPG"_qs, "x");
    // Key 2042 belongs to 0002/0042. The result is the name as it stands on disk, with ".JPG", and
    // not the one built from the requested extension.
    EXPECT_EQ(m_kuvo.GetBildPath(QString(), 2042, u"jpg"_qs), strGross);

    // A folder that cannot be made: message 141, no path.
    m_tmp.write(u"eins/0003"_qs, "eine Datei, kein Ordner");
    // Key 3001 needs the folder 0003, but a plain file already has that name, so the folder cannot
    // be created.
    EXPECT_TRUE(m_kuvo.MakeBildPath(3001, u"jpg"_qs).isEmpty());
    EXPECT_EQ(
        m_fake.meldungen, QStringList { u"1:"_qs + StringTable::format(141, { strOrdner + u"0003"_qs }) });
}

TEST_F(KuvoBild, LoadBitmapFromTheStoreOrAGivenPath)
{
    // MakeBildPath also creates the folder 0000, without which saving the image would fail. No row
    // is added: LoadBitmap finds the picture by its key and extension alone.
    const QString strPfad = m_kuvo.MakeBildPath(7, u"png"_qs);
    QImage bild(20, 10, QImage::Format_RGB32);
    bild.fill(Qt::red);
    ASSERT_TRUE(bild.save(strPfad));
    std::unique_ptr<GdiBitmap> pBitmap = m_kuvo.LoadBitmap(QString(), 7, u"png"_qs);
    ASSERT_TRUE(pBitmap);
    EXPECT_EQ(pBitmap->image.size(), QSize(20, 10));
    EXPECT_FALSE(m_kuvo.LoadBitmap(QString(), 8, u"png"_qs));
    EXPECT_TRUE(m_kuvo.LoadBitmap(QString(), 8, u"png"_qs, strPfad)); // the given path wins
}

// ---- deleting a database's files -----------------------------------------------------

class KuvoBildDatenbankDateien : public KuvoBild
{
protected:
    // Database "zwei": three pictures in the store (one with audio, one whose name
    // differs in case), one linked picture outside; foreign files and folders beside.
    QString einrichten()
    {
        const QString strK2 = zweite(0);
        const QString strOrdner = ordner(QStringLiteral("zwei"));
        // The rows are written through CKuvoSQLite directly, because its AddBild accepts these
        // pictures without thumbnails while the one of CKuvo refuses them.
        CKuvoSQLite db;
        EXPECT_TRUE(db.Open(datei2(), false, false));
        // These get the keys 1, 2 and 3 with the extensions jpg, png and jpg; the files written
        // below have to match them.
        for (const char16_t* pszExt : { u"jpg", u"png", u"jpg" }) {
            CBild bild;
            bild.SetExtention(pszExt);
            EXPECT_GT(db.AddBild(bild), 0);
        }
        // Key 1002 lies in folder 0001.
        Verbindung(datei2()).exec("UPDATE [TEXT] SET ID = 1002 WHERE ID = 2");
        // A picture with a file name of its own is linked: its file lies outside the store and
        // belongs to the user, so deleting the database must leave it alone.
        CBild verlinkt;
        verlinkt.SetExtention(u"jpg");
        verlinkt.SetText(m_tmp.file(u"eigene/urlaub.jpg"_qs), CBild::TEXT_DATEINAME);
        EXPECT_GT(db.AddBild(verlinkt), 0);
        db.Close();
        m_tmp.write(u"zwei/0000/0001.jpg"_qs, "1");
        m_tmp.write(u"zwei/0000/0001.wav"_qs, "ton");
        m_tmp.write(u"zwei/0001/0002.png"_qs, "2");
        m_tmp.write(u"zwei/0000/0003.JPG"_qs, "3");
        // The journal counts as the database's own file and has to go with it. It is empty and
        // therefore holds nothing for SQLite to roll back when the database is opened again.
        m_tmp.write(u"zwei/Korvinax.db-journal"_qs, "");
        m_tmp.write(u"eigene/urlaub.jpg"_qs, "gehoert dem Benutzer");
        // Foreign: beside the database file, inside a store folder, a folder that only
        // looks like one, and a file named like a store file without a row.
        m_tmp.write(u"zwei/notizen.txt"_qs, "n");
        m_tmp.write(u"zwei/0000/liesmich.txt"_qs, "l");
        m_tmp.write(u"zwei/0000/0999.jpg"_qs, "ohne Zeile");
        // The name 2019 has four digits like a store folder, but no row has a key that leads
        // there. What gets deleted is decided by the rows and not by the look of a name.
        m_tmp.write(u"zwei/2019/0001.jpg"_qs, "Jahr");
        m_tmp.write(u"zwei/Urlaub/bild.jpg"_qs, "u");
        return strK2;
    }
};

TEST_F(KuvoBildDatenbankDateien, RemovesExactlyTheDatabasesOwnFiles)
{
    const QString strK2 = einrichten();
    const QString strOrdner = ordner(QStringLiteral("zwei"));
    ASSERT_TRUE(m_kuvo.DeleteDatenbankFiles(strK2));
    // These are exactly the foreign files that einrichten() laid out. The three store files, the
    // audio file, the database and its journal are gone, including 0003.JPG, whose row says "jpg".
    EXPECT_EQ(alleDateien(strOrdner),
        (QStringList { u"0000/0999.jpg"_qs, u"0000/liesmich.txt"_qs, u"2019/0001.jpg"_qs,
            u"Urlaub/bild.jpg"_qs, u"notizen.txt"_qs }));
    // Folder 0001 held nothing but the picture with key 1002. Folder 0000 stays, because 0999.jpg
    // and liesmich.txt are still in it.
    EXPECT_EQ(CUtil::FileExists(strOrdner + u"0001"_qs), 0); // the emptied store folder went
    EXPECT_EQ(CUtil::FileExists(m_tmp.file(u"eigene/urlaub.jpg"_qs)), 1);
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strK1)); // another database stayed open

    // Without foreign files the folder goes as well, and the open database is closed
    // first.
    ASSERT_TRUE(m_kuvo.AddBild(*neuesBild(QStringLiteral("a"))) > 0);
    const QString strPfad = m_kuvo.MakeBildPath(1, u"jpg"_qs);
    // The temporary folder's write() expects a path relative to its root, so the root and the
    // slash after it are cut off.
    m_tmp.write(strPfad.mid(m_tmp.path().size() + 1), "bild");
    ASSERT_TRUE(m_kuvo.DeleteDatenbankFiles(m_strK1));
    EXPECT_FALSE(m_kuvo.IsOpen());
    // Closing the open database empties the document once; the earlier deletion of "zwei" did not
    // touch it.
    EXPECT_EQ(m_dokument.geleert, 1);
    EXPECT_EQ(CUtil::FileExists(ordner(QStringLiteral("eins"))), 0);
}

TEST_F(KuvoBildDatenbankDateien, RegistryUnregistersWithFilesButNeverATemporaryOnesFiles)
{
    const QString strK2 = einrichten();
    // Deleting an entry together with its files needs the database object, which the registry gets
    // from the services, so it is set before the call.
    changeServices([](CoreServices& s) { s.document.registryDatabase = CKuvo::GetIniDatenbank(); });
    DB_EINTRAG eintrag;
    CKuvoIni::ReadDB_Eintrag(eintrag, strK2);
    EXPECT_TRUE(CKuvoIni::DeleteDB_Eintrag(eintrag));
    EXPECT_EQ(CUtil::FileExists(datei2()), 0);
    EXPECT_EQ(CUtil::FileExists(ordner(QStringLiteral("zwei")) + u"notizen.txt"_qs), 1);

    // A temporary registration of the first database's folder: unregistered, files kept.
    auto pTemp = std::make_unique<DB_EINTRAG>();
    pTemp->m_strKey = u"{99999999-AAAA-4BBB-8CCC-999999999999}"_qs;
    pTemp->m_strDB = u"Temporär"_qs;
    // The temporary entry points to the folder of the open database "eins". If its files were
    // deleted like those of a normal entry, m_strDatei1 would be lost.
    pTemp->m_strPath = m_tmp.file(u"eins"_qs);
    pTemp->m_bSQLite = true;
    // AddTempDB_Eintrag takes over the pointer, which is null afterwards, so a copy is kept for
    // the call that deletes the entry.
    const DB_EINTRAG temp = *pTemp;
    ASSERT_TRUE(CKuvoIni::AddTempDB_Eintrag(std::move(pTemp)));
    EXPECT_TRUE(CKuvoIni::DeleteDB_Eintrag(temp));
    EXPECT_EQ(CKuvoIni::GetTempAnzahl(), 0);
    EXPECT_EQ(CUtil::FileExists(m_strDatei1), 1);
}

TEST_F(KuvoBildDatenbankDateien, UnreadableDatabaseKeepsEverything)
{
    const QString strK2 = einrichten();
    m_tmp.write(
        u"zwei/Korvinax.db"_qs, "keine Datenbank, aber lang genug fuer einen Kopf ....................");
    // The list is taken after the database was overwritten, so both lists contain the unreadable
    // file. Without its rows nobody can tell which files belong to the database, so the deletion
    // has to stop before it removes the first one.
    const QStringList vorher = alleDateien(ordner(QStringLiteral("zwei")));
    EXPECT_FALSE(m_kuvo.DeleteDatenbankFiles(strK2));
    EXPECT_EQ(alleDateien(ordner(QStringLiteral("zwei"))), vorher);
}

// ---- the document's adapter ------------------------------------------------------------

class KuvoDokument : public KuvoBild
{
protected:
    void SetUp() override
    {
        KuvoBild::SetUp();
        // CBild reaches its document through the services, so calls such as Delete and
        // AddBitmapAsNewBild in these tests end up in m_adapter.
        changeServices([this](CoreServices& s) { s.document.pictureDocument = &m_adapter; });
    }
    void TearDown() override
    {
        // The list holds plain pointers to pictures that the tests own, and RemoveAll drops them
        // without deleting them.
        m_liste.RemoveAll();
        KuvoBild::TearDown();
    }
    // Must be declared before m_adapter, which receives it on construction; members are created in
    // this order and destroyed in reverse.
    CBildArray m_liste;
    CKuvoDokument m_adapter { m_kuvo, m_liste };
};

TEST_F(KuvoDokument, DeletingAStoredPictureTakesRowFileAudioAndEmptiedFolder)
{
    auto pBild = neuesBild(QStringLiteral("löschen"));
    ASSERT_GT(m_kuvo.AddBild(*pBild), 0);
    const QString strPfad = m_kuvo.MakeBildPath(pBild->m_nKey, pBild->GetExtention());
    ASSERT_EQ(strPfad, ordner(QStringLiteral("eins")) + u"0000/0001.jpg"_qs);
    // The picture works out the same store path by itself, which matters because Delete is not
    // given a path.
    ASSERT_EQ(pBild->GetBildPath(), strPfad);
    ASSERT_TRUE(pBild->SaveBitmap(strPfad, true, 80));
    // The audio file has the picture's base name, but with its extension in capitals, so it must
    // be found regardless of case.
    const QString strAudio = m_tmp.write(u"eins/0000/0001.WAV"_qs, "ton");
    m_liste.Add(pBild.get());

    // The picture leaves the list, the database and the disk, but the object itself still belongs
    // to pBild and is freed there.
    EXPECT_TRUE(pBild->Delete(false, false));
    EXPECT_EQ(m_liste.GetSize(), 0);
    EXPECT_FALSE(m_kuvo.Seek(1));
    EXPECT_EQ(CUtil::FileExists(strPfad), 0);
    EXPECT_EQ(CUtil::FileExists(strAudio), 0);
    EXPECT_EQ(CUtil::FileExists(ordner(QStringLiteral("eins")) + u"0000"_qs), 0);
    EXPECT_EQ(CUtil::FileExists(m_strDatei1), 1);

    // Outside the allowed folder nothing is deleted; a linked file's folder stays.
    const QString strFremd = m_tmp.write(u"anderswo/a.jpg"_qs, "a");
    // The last argument limits deletion to a folder. "anderswo" lies outside "eins", so the call
    // fails and the file stays; with an empty limit the same file is deleted below.
    EXPECT_FALSE(m_adapter.DeleteFile(strFremd, false, ordner(QStringLiteral("eins"))));
    EXPECT_EQ(CUtil::FileExists(strFremd), 1);
    const QString strFremdAudio = m_tmp.write(u"anderswo/a.mp3"_qs, "m");
    // The call is given the picture's path and deletes the audio file of the same base name, here
    // a.mp3 beside a.jpg.
    EXPECT_TRUE(m_adapter.DeleteAudioFile(strFremd, false));
    EXPECT_EQ(CUtil::FileExists(strFremdAudio), 0);
    EXPECT_TRUE(m_adapter.DeleteFile(strFremd, false, QString()));
    EXPECT_EQ(CUtil::FileExists(m_tmp.file(u"anderswo"_qs)), -1);
}

TEST_F(KuvoDokument, ThumbnailOfAnotherDatabaseIsReadWithoutSwitching)
{
    const QString strK2 = zweite(0);
    auto pFremd = neuesBild(QStringLiteral("fremd"), u"png");
    {
        CKuvo zwei;
        // Without this, opening the second database would report to m_dokument as if the user had
        // switched. The document is put back and the default database set to "eins" again, so the
        // checks below see only what ReadThumbnail does.
        changeServices([](CoreServices& s) { s.document.databaseDocument = nullptr; });
        ASSERT_TRUE(zwei.OpenDatenbank(strK2));
        ASSERT_GT(zwei.AddBild(*pFremd), 0);
        zwei.Close();
        changeServices([this](CoreServices& s) { s.document.databaseDocument = &m_dokument; });
        CKuvoIni::SetDefaultDB(m_strK1);
    }
    const QStringList auswahlVorher = m_dokument.auswahl;
    // The key in this slot directs the adapter to "zwei"; left empty, it would look for the
    // picture in the open database.
    pFremd->SetText(strK2, CBild::TEXT_DBKEY);
    QImage miniatur;
    EXPECT_EQ(m_adapter.ReadThumbnail(*pFremd, miniatur), IBildDokument::ThumbnailStatus::Gelesen);
    EXPECT_EQ(miniatur.size(), pFremd->GetThumbnail()->size());
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strK1));
    EXPECT_EQ(m_dokument.auswahl, auswahlVorher);
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), m_strK1);

    // The open database's folder is returned with a closing slash, the other one without it, so
    // code that appends a file name has to allow for both.
    EXPECT_EQ(m_adapter.GetDBPath(QString()), ordner(QStringLiteral("eins")));
    EXPECT_EQ(m_adapter.GetDBPath(strK2), m_tmp.file(u"zwei"_qs));
    EXPECT_TRUE(m_adapter.IsDatenbankWritable());
}

// What the shown list tells its document: the view hints in order.
class HinweisDokument : public IBildArrayDokument
{
public:
    // Only records the hints, so that a test can compare their exact order.
    void UpdateAllViews(int hint) override { hinweise.append(hint); }
    void ClearSavedList() override { }
    QList<int> hinweise;
};

TEST_F(KuvoDokument, EditedBitmapBecomesANewStoredPictureOfTheOpenDatabase)
{
    HinweisDokument ansichten;
    // The list keeps a pointer to this local object. It is taken out again at the end, because
    // TearDown still uses the list after the object is gone.
    m_liste.SetDokument(&ansichten);
    GdiBitmap bitmap;
    bitmap.image = QImage(40, 30, QImage::Format_ARGB32);
    bitmap.image.fill(Qt::red);
    auto pQuelle = neuesBild(QStringLiteral("Quelle"));
    ASSERT_TRUE(m_adapter.KeepsCopies());

    ASSERT_TRUE(CBild::AddBitmapAsNewBild(bitmap, pQuelle.get(), u"png"));
    ASSERT_EQ(m_liste.GetSize(), 1);
    // The list does not free its pictures, so the test takes over the new one and then empties the
    // list for the second half.
    std::unique_ptr<CBild> pNeu(m_liste[0]);
    m_liste.RemoveAll();
    EXPECT_EQ(pNeu->m_nKey, 1);
    EXPECT_EQ(pNeu->GetText(CBild::TEXT_BESCHREIBUNG), u"Quelle"_qs);
    const auto pGelesen = m_kuvo.ReadBild(QString(), 1);
    ASSERT_NE(pGelesen, nullptr);
    // The texts come from the source picture, while the extension comes from the argument: "png"
    // although the source says "jpg".
    EXPECT_EQ(pGelesen->GetText(CBild::TEXT_HERKUNFT), u"Herkunft Quelle"_qs);
    EXPECT_EQ(pGelesen->GetExtention(), u"png"_qs);
    // The filter leaves out the database file, so only files in the store folder 0000 are
    // compared.
    EXPECT_EQ(
        alleDateien(ordner(QStringLiteral("eins"))).filter(u"0000/"_qs), QStringList { u"0000/0001.png"_qs });
    EXPECT_EQ(QImage(ordner(QStringLiteral("eins")) + u"0000/0001.png"_qs).size(), QSize(40, 30));
    EXPECT_EQ(ansichten.hinweise, (QList<int> { 13, 15, 11 }));
    EXPECT_TRUE(m_fake.meldungen.isEmpty()) << m_fake.meldungen.join(u"\n").toStdString();

    // A store file that cannot be written takes its record back: no row, no file, no
    // picture in the list, message 295.
    ASSERT_TRUE(QDir().mkpath(ordner(QStringLiteral("eins")) + u"0000/0002.png"_qs));
    EXPECT_FALSE(CBild::AddBitmapAsNewBild(bitmap, nullptr, u"png"));
    EXPECT_FALSE(m_kuvo.Seek(2));
    EXPECT_EQ(m_kuvo.GetAnzahl(), 1);
    // The blocking folder does not appear because the helper lists files only; the first picture's
    // file has to be untouched.
    EXPECT_EQ(
        alleDateien(ordner(QStringLiteral("eins"))).filter(u"0000/"_qs), QStringList { u"0000/0001.png"_qs });
    EXPECT_TRUE(m_liste.IsEmpty());
    EXPECT_EQ(m_fake.meldungen, QStringList { u"1:Bild kann nicht in die Datenbank eingefügt werden."_qs });
    m_liste.SetDokument(nullptr);
}

// ---- the picture's bulk text setter that the record fillers use -----------------------

TEST(KuvoBildSetTexte, MatchesOneSetTextAfterTheOther)
{
    const QString lang(40000, u'a');
    const QString laenger(30000, u'b');
    struct Fall
    {
        const char* name;
        std::vector<std::pair<int, QString>> texte;
    };
    // The cases expect no fixed results, since SetTexte is measured against single SetText calls.
    // The literal with "\0" keeps its full length, so it is the setter that cuts it to "vor". The
    // last case asks for 40000 + 30000 characters and a short text after them, to compare what
    // still gets stored.
    const std::vector<Fall> faelle = {
        { "gewoehnlich",
            { { 0, u"Hafen"_qs }, { 5, u"/x/y.jpg"_qs }, { 6, u"K=1;F=2;"_qs }, { 8, u"Memo"_qs } } },
        { "leere ersetzen", { { 0, QString() }, { 1, u"nur Herkunft"_qs } } },
        { "spaeterer gewinnt", { { 2, u"erst"_qs }, { 2, u"dann"_qs } } },
        { "NUL beendet", { { 3, u"vor\0nach"_qs } } },
        { "ungueltiger Platz", { { 1, u"bleibt"_qs }, { 19, u"nie"_qs }, { -1, u"nie"_qs } } },
        { "zu lang zusammen", { { 0, lang }, { 4, laenger }, { 9, u"kurz"_qs } } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        CBild einzeln;
        CBild zusammen;
        // Both pictures start with the same old texts, so that the cases replace one (slot 4) or
        // have to keep it, and the database key must come through unchanged.
        for (CBild* p : { &einzeln, &zusammen }) {
            p->SetText(u"alt"_qs, 4);
            p->SetText(u"Schlüssel"_qs, CBild::TEXT_DBKEY);
        }
        bool bEinzeln = true;
        // SetText stands before the &&, so it still runs after an earlier failure; the other way
        // round, the texts after an invalid slot would be skipped.
        for (const auto& [slot, text] : fall.texte)
            bEinzeln = einzeln.SetText(text, slot) && bEinzeln;
        bool bZusammen = false;
        // The braced list has its length fixed in the source, so each number of texts needs its
        // own call; the default branch is the case with four.
        switch (fall.texte.size()) {
        case 1:
            bZusammen = zusammen.SetTexte({ { fall.texte[0].first, fall.texte[0].second } });
            break;
        case 2:
            bZusammen = zusammen.SetTexte({ { fall.texte[0].first, fall.texte[0].second },
                { fall.texte[1].first, fall.texte[1].second } });
            break;
        case 3:
            bZusammen = zusammen.SetTexte({ { fall.texte[0].first, fall.texte[0].second },
                { fall.texte[1].first, fall.texte[1].second },
                { fall.texte[2].first, fall.texte[2].second } });
            break;
        default:
            bZusammen = zusammen.SetTexte({ { fall.texte[0].first, fall.texte[0].second },
                { fall.texte[1].first, fall.texte[1].second }, { fall.texte[2].first, fall.texte[2].second },
                { fall.texte[3].first, fall.texte[3].second } });
            break;
        }
        EXPECT_EQ(bZusammen, bEinzeln);
        // Size and offsets are compared as well as the texts, so both ways must leave the same
        // layout in the store.
        EXPECT_EQ(zusammen.TextStoreSize(), einzeln.TextStoreSize());
        for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot) {
            EXPECT_EQ(zusammen.GetText(slot), einzeln.GetText(slot)) << slot;
            EXPECT_EQ(zusammen.TextOffset(slot), einzeln.TextOffset(slot)) << slot;
        }
    }

    // TEXT_RESET empties nothing here: it is no slot.
    CBild reset;
    reset.SetText(u"bleibt"_qs, 0);
    // The invalid entry makes the result false, but the valid one after it is still written.
    EXPECT_FALSE(reset.SetTexte({ { CBild::TEXT_RESET, u"x"_qs }, { 1, u"neu"_qs } }));
    EXPECT_EQ(reset.GetText(0), u"bleibt"_qs);
    EXPECT_EQ(reset.GetText(1), u"neu"_qs);

    // Texts taken from the picture's own store.
    CBild bild;
    bild.SetText(u"eins"_qs, 0);
    bild.SetText(u"zwei"_qs, 1);
    // Both views point into the store that this very call rewrites. The texts must come out
    // swapped, so writing slot 1 may not spoil the view still needed for slot 0.
    EXPECT_TRUE(bild.SetTexte({ { 1, bild.TextView(0) }, { 0, bild.TextView(1) } }));
    EXPECT_EQ(bild.GetText(0), u"zwei"_qs);
    EXPECT_EQ(bild.GetText(1), u"eins"_qs);
}
