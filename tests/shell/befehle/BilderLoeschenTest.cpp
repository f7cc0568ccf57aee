/*
 * Runs CBilderLoeschen against a real SQLite database and real files in a temporary tree, while
 * the question, the painting, the frame services and the messages are replaced by recorders. A
 * case builds its database with datenbank(), selects pictures with markiere(), sets m_antwort and
 * runs loescher().Ausfuehren(). It then compares the rows left in the database, the shown list,
 * the files on disk and the recorded logs. Cases that loop over fresh databases call TearDown()
 * and SetUp() themselves, so one pass cannot leave anything behind for the next. Schreibschutz
 * supplies the one failure that needs help from the file system: files that cannot be removed.
 */
#include "shell/befehle/BilderLoeschen.h"

#include "core/util/UtilPfad.h"
#include "tests/shell/DokumentFixture.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/FakeRahmenDienste.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using doktest::DokumentFixture;
using doktest::FakeView;

namespace {

/// Marks a folder so that nothing inside it can be removed: its owner's write bit goes,
/// and for root, whom permissions do not stop, the folder is made immutable as well. Puts
/// the folder back when it dies. `wirkt` is false when the folder could not be protected.
class Schreibschutz
{
public:
    // Removing a file needs write permission on its folder, not on the file itself, so mode 0555
    // on the folder is enough to make the removal fail while the files stay readable.
    explicit Schreibschutz(const QString& ordner)
        : m_ordner(QFile::encodeName(ordner))
    {
        ::chmod(m_ordner.constData(), 0555);
        // For an ordinary user the mode is enough. Returning here leaves m_bImmutable false, so
        // the destructor only has to restore the mode.
        if (::geteuid() != 0) {
            wirkt = true;
            return;
        }
        // The flags are reached through a descriptor, and reading rights suffice for that.
        // O_DIRECTORY makes the open fail if the path is no folder.
        const int fd = ::open(m_ordner.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The present flags are read first so that setting one bit keeps the others. A file system
        // without such flags fails here and `wirkt` stays false.
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            // Root in a container may lack the right to set this flag. Both members take the same
            // result, so the destructor clears the flag just where it was really set.
            wirkt = m_bImmutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    // The order matters: an immutable folder refuses a change of mode even to root, so the flag
    // must go before the chmod at the end.
    ~Schreibschutz()
    {
        if (m_bImmutable) {
            const int fd = ::open(m_ordner.constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
        ::chmod(m_ordner.constData(), 0755);
    }
    // A copy would lift the protection when it dies, while the first object still counts on it.
    Schreibschutz(const Schreibschutz&) = delete;
    Schreibschutz& operator=(const Schreibschutz&) = delete;

    bool wirkt = false;

private:
    // The path in the file system's encoding, kept because the destructor opens and changes the
    // same folder again.
    QByteArray m_ordner;
    bool m_bImmutable = false;
};

// A database "Bilder" of ten pictures (keys 1 to 10) with their store files, of which the
// pictures named in `verlinkt` are links to originals in the folder "aussen" outside the
// database. The shown list holds all ten; the views and the frame note what they are told.
class BilderLoeschenTest : public DokumentFixture
{
protected:
    void SetUp() override
    {
        // Must run first: the lines below use m_pTmp and doc() of the base.
        DokumentFixture::SetUp();
        // A table starts each case afresh: the fixture's members outlive SetUp.
        m_fake = RecordingFeedback();
        m_log.clear();
        m_rahmen.einzelbild = false;
        // The default answer is "Ja" with both options off: linked originals stay and nothing goes
        // to the trash. Cases change single fields of it.
        m_antwort = { CRueckmeldung::IDYES, false, false };
        m_pEinzelbild = nullptr;
        m_fragen.clear();
        m_ohneVerlinkte.clear();
        m_anschlussLog.clear();
        // Deleted files go to a trash inside the temporary tree, never the user's.
        m_home = std::make_unique<EnvGuard>("HOME", QFile::encodeName(m_pTmp->mkdir(u"home"_s)));
        // XDG_DATA_HOME takes precedence over the folder derived from HOME, so redirecting HOME
        // alone would not be enough where the variable is set. The trash then lies in
        // home/.local/share/Trash.
        m_daten = std::make_unique<EnvGuard>(
            "XDG_DATA_HOME", QFile::encodeName(m_pTmp->mkdir(u"home/.local/share"_s)));
        doc().SetRahmen(&m_rahmen);
        doc().AddView(&m_view);
    }
    void TearDown() override
    {
        // Undoes SetUp() in reverse: the view leaves the document before the base cleans up, and
        // the environment comes last, so the base's TearDown() still runs with the redirected
        // folders.
        doc().RemoveView(&m_view);
        DokumentFixture::TearDown();
        m_daten.reset();
        m_home.reset();
    }

    // `verlinkt` holds picture numbers, which are also the keys. A copy gets a store file with the
    // content "kopie"; a link gets the path of its original and no store file. A failing ASSERT
    // only leaves this helper, not the test, so callers must check HasFatalFailure() before they
    // go on.
    void datenbank(QList<int> verlinkt = {}, int nBilder = 10)
    {
        const QString strPfad = ordner(u"db"_s);
        ASSERT_TRUE(QDir().mkpath(strPfad));
        ASSERT_TRUE(CKuvo::CreateDatenbank(
            CKuvo::MakeDatenbankFileName(strPfad, true), 36, u"Bilder"_s, true, QString(), true));
        {
            // A connection of its own writes the rows. Its block ends before the document opens
            // the same file.
            CKuvoSQLite db;
            ASSERT_TRUE(db.Open(CKuvo::MakeDatenbankFileName(strPfad, true), false, false));
            ASSERT_TRUE(db.BeginTransaction());
            for (int i = 1; i <= nBilder; ++i) {
                CBild bild;
                bild.SetText(u"Bild %1"_s.arg(i), CBild::TEXT_BESCHREIBUNG);
                bild.SetExtention(u"jpg");
                // The file name text is what makes a picture count as a link; for copies it stays
                // unset.
                if (verlinkt.contains(i))
                    bild.SetText(
                        m_pTmp->write(u"aussen/original%1.jpg"_s.arg(i), "original"), CBild::TEXT_DATEINAME);
                // Pins the key to the loop number. The tests name pictures by these numbers, so a
                // different numbering would make their expectations meaningless.
                ASSERT_EQ(db.AddBild(bild), i);
            }
            ASSERT_TRUE(db.CommitTransaction());
        }
        m_strKey = registrieren(u"db"_s, u"Bilder"_s);
        // Set before OpenDatabase(), which is given no path or key of its own.
        CKuvoIni::SetDefaultDB(m_strKey);
        ASSERT_TRUE(doc().OpenDatabase());
        for (int i = 1; i <= nBilder; ++i) {
            if (verlinkt.contains(i))
                continue;
            // The path comes from the opened database, which is why the store files are written
            // after the rows and not together with them.
            const QString strDatei = kuvo().MakeBildPath(i, u"jpg"_s);
            ASSERT_FALSE(strDatei.isEmpty());
            QFile f(strDatei);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("kopie");
        }
        ASSERT_TRUE(kuvo().ReadAll(doc().GetBilder(), 0));
        ASSERT_EQ(doc().GetBilder().GetSize(), nBilder);
        // Tests compare this log as a whole or by position, so notes from opening and reading must
        // not remain in it.
        m_log.clear();
        m_fake = RecordingFeedback(); // what reading the list reported
    }

    CKuvo& kuvo() { return *doc().GetKuvo(); }

    /// Selects exactly the pictures with these keys.
    void markiere(QList<qint64> keys)
    {
        // Writes the flag straight into the records and keeps their other bits; neither document
        // nor views are told, so the log stays empty. Only the key is compared, not the database:
        // key 2 would also match picture 2 of another database in the same list.
        for (CBild* p : doc().GetBilder())
            p->m_nFlags = keys.contains(p->m_nKey) ? (p->m_nFlags | CBild::FLAG_SELECTED)
                                                   : (p->m_nFlags & ~CBild::FLAG_SELECTED);
    }
    CBild* bildMitKey(qint64 key)
    {
        for (CBild* p : doc().GetBilder())
            if (p->m_nKey == key)
                return p;
        return nullptr;
    }
    // Gives the path whether or not the file still exists, so it can be asked for after the
    // deletion as well.
    QString speicherDatei(qint64 key) { return kuvo().GetBildPath(QString(), key, u"jpg"_s); }
    QString original(int i) { return m_pTmp->file(u"aussen/original%1.jpg"_s.arg(i)); }
    // Just the result 1 counts as present; any other value reads as "not there".
    bool gibt(const QString& datei) { return CUtilPfad::FileExists(datei) == 1; }
    /// Keys whose TEXT row is in the open database.
    QList<qint64> zeilen(int bis = 10)
    {
        QList<qint64> keys;
        // Asks for the keys one by one in ascending order, so the result can be compared directly
        // with alleKeys(). A row with a key above `bis` would go unnoticed.
        for (int i = 1; i <= bis; ++i)
            if (kuvo().Seek(i))
                keys.append(i);
        return keys;
    }

    /// The deleter with every seam noting into `m_anschlussLog` and the answer `m_antwort`.
    CBilderLoeschen loescher()
    {
        CBilderLoeschen::Anschluss a;
        // Reads m_antwort when the question is put, not when the deleter is built. The lambdas
        // capture the fixture, so the deleter must not outlive it.
        a.bestaetigen = [this](const QString& text, bool ohneVerlinkte) {
            m_fragen.append(text);
            m_ohneVerlinkte.append(ohneVerlinkte);
            return m_antwort;
        };
        // A fixed position that differs from the origin: "scroll 240" in the log shows that the
        // position read before the deletion is the one set again.
        a.scrollPosition = [] { return QPoint(0, 240); };
        a.scrollTo = [this](QPoint pt) { m_anschlussLog.append(u"scroll %1"_s.arg(pt.y())); };
        a.zeichnen = [this](bool an) { m_anschlussLog.append(an ? u"zeichnen an"_s : u"zeichnen aus"_s); };
        // Drops the functions of an earlier call before the new ones are set.
        m_dienste = FakeRahmenDienste();
        m_dienste.istEinzelbild = [this] { return m_rahmen.IsEinzelbildAnzeige(); };
        m_dienste.einzelbild = [this] { return m_pEinzelbild; };
        // The numbers 144 and 146 are just prefixes that tell the two counts apart in the log:
        // "144 7" means seven pictures, "146 1" one selected.
        m_dienste.paneAnzahl = [this](qsizetype n) { m_anschlussLog.append(u"144 %1"_s.arg(n)); };
        m_dienste.paneMarkiert = [this](qsizetype n) { m_anschlussLog.append(u"146 %1"_s.arg(n)); };
        // Points to a member and not to a local, because the returned deleter uses it after this
        // function has ended.
        a.pRahmen = &m_dienste;
        return CBilderLoeschen(doc(), a);
    }

    QList<qint64> alleKeys(int bis = 10)
    {
        QList<qint64> keys;
        for (int i = 1; i <= bis; ++i)
            keys.append(i);
        return keys;
    }

    // Held by pointer because SetUp() and TearDown() can run several times within one test and
    // decide when the redirection begins and ends.
    std::unique_ptr<EnvGuard> m_home;
    std::unique_ptr<EnvGuard> m_daten;
    // Notes into the same m_log as the frame, which makes the order between the two visible; its
    // entries look like "Bild:13".
    FakeView m_view { u"Bild"_s, m_log };
    QString m_strKey;
    CBilderLoeschen::Antwort m_antwort { CRueckmeldung::IDYES, false, false };
    // Not owned. It points to a picture of the document's list or is null when none is shown
    // alone.
    CBild* m_pEinzelbild = nullptr;
    QStringList m_fragen;
    QList<bool> m_ohneVerlinkte;
    QStringList m_anschlussLog;
    FakeRahmenDienste m_dienste;
};

} // namespace

TEST_F(BilderLoeschenTest, TheQuestionCountsCopiesAndLinks)
{
    struct Fall
    {
        QList<qint64> markiert;
        QString frage;
        // Expected to be true just where the selection holds no link, as for pictures 1 and 2.
        bool ohneVerlinkte;
    };
    const QString kopf = u"Möchten Sie die markierten Bilder aus der Datenbank löschen?\nAnzahl = "_s;
    const Fall faelle[] = {
        { { 1, 2, 3 },
            kopf
                + u"3\n\nAnzahl der Bilder als Kopie = 2\nAnzahl der Bilder als Link = 1.\nVerlinkte Bilder "
                  u"sind "
                  u"Originalbilder. "_s,
            false },
        { { 1, 2 }, kopf + u"2"_s, true },
        { { 3, 4 },
            kopf
                + u"2\n\nAlle zu löschenden Bilder stehen als Link in der Datenbank (d.h. Verweise zu den "
                  u"Originalbildern)"_s,
            false },
    };
    // With 3 and 4 as links, the selection 1, 2, 3 gives two copies and one link, 1 and 2 copies
    // alone, 3 and 4 links alone: one case for each wording.
    datenbank({ 3, 4 });
    ASSERT_FALSE(HasFatalFailure());
    // "Nein" leaves the database as it is, so one database serves the whole table.
    m_antwort.nErgebnis = CRueckmeldung::IDNO;
    for (const Fall& f : faelle) {
        m_fragen.clear();
        m_ohneVerlinkte.clear();
        markiere(f.markiert);
        EXPECT_TRUE(CBilderLoeschen::IsEnabled(doc(), false, nullptr));
        const CBilderLoeschen::Ergebnis e = loescher().Ausfuehren();
        EXPECT_TRUE(e.bGefragt);
        EXPECT_FALSE(e.bBestaetigt);
        ASSERT_EQ(m_fragen.size(), 1);
        EXPECT_EQ(m_fragen[0], f.frage);
        EXPECT_EQ(m_ohneVerlinkte[0], f.ohneVerlinkte);
    }
}

TEST_F(BilderLoeschenTest, AnyAnswerButJaChangesNothing)
{
    // "Nein", Enter as the old box ended it (IDOK), and a box that was dismissed otherwise.
    for (int nAntwort :
        { int(CRueckmeldung::IDNO), int(CRueckmeldung::IDOK), int(CRueckmeldung::IDCANCEL) }) {
        SCOPED_TRACE(nAntwort);
        // The framework calls SetUp() once per test, not per loop pass. The first pass therefore
        // undoes that call before it starts again.
        TearDown();
        SetUp();
        datenbank({ 3 });
        ASSERT_FALSE(HasFatalFailure());
        markiere({ 2, 3, 5 });
        m_antwort.nErgebnis = nAntwort;
        // Chosen on purpose although the answer is not "Ja": the linked original must survive even
        // with the option set.
        m_antwort.bVerlinkte = true;
        const CBilderLoeschen::Ergebnis e = loescher().Ausfuehren();
        EXPECT_TRUE(e.bGefragt);
        EXPECT_FALSE(e.bBestaetigt);
        EXPECT_EQ(zeilen(), alleKeys());
        EXPECT_EQ(listenKeys(), alleKeys());
        EXPECT_EQ(markierteKeys(), (QList<qint64> { 2, 3, 5 }));
        EXPECT_TRUE(gibt(speicherDatei(2)));
        EXPECT_TRUE(gibt(speicherDatei(5)));
        EXPECT_TRUE(gibt(original(3)));
        // Hint 13 is sent whatever the answer is; after "Ja" it is the first entry too. That 15
        // and 11 are missing here shows that no deletion was reported.
        EXPECT_EQ(m_log, QStringList { u"Bild:13"_s }) << "only the pending edits were stored";
        EXPECT_TRUE(m_anschlussLog.isEmpty());
    }
}

TEST_F(BilderLoeschenTest, JaDeletesRowsAndFilesAndSelectsThePictureThatFollowed)
{
    struct Fall
    {
        QList<qint64> markiert;
        qint64 danachMarkiert;
    };
    // Indexes 4 to 6 of 10: the picture that was at index 7 (key 8); the last three: the new
    // last picture (key 7).
    const Fall faelle[] = { { { 5, 6, 7 }, 8 }, { { 8, 9, 10 }, 7 } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.danachMarkiert);
        TearDown();
        SetUp();
        datenbank();
        ASSERT_FALSE(HasFatalFailure());
        markiere(f.markiert);
        const CBilderLoeschen::Ergebnis e = loescher().Ausfuehren();
        EXPECT_TRUE(e.bCommitOk);
        EXPECT_EQ(e.nGeloescht, 3);
        // Shrinks to the expected remainder, which then serves for the rows, the shown list and
        // the files alike.
        QList<qint64> rest = alleKeys();
        for (qint64 key : f.markiert) {
            rest.removeOne(key);
            EXPECT_FALSE(gibt(speicherDatei(key))) << key;
        }
        EXPECT_EQ(zeilen(), rest);
        EXPECT_EQ(listenKeys(), rest);
        for (qint64 key : rest)
            EXPECT_TRUE(gibt(speicherDatei(key))) << key;
        // Seen in the new list of seven: key 8 now stands at index 4, where the deleted ones
        // began. In the second case index 7 no longer exists, so the last one, index 6 with key 7,
        // is selected.
        EXPECT_EQ(markierteKeys(), QList<qint64> { f.danachMarkiert });
        EXPECT_EQ(m_log,
            (QStringList { u"Bild:13"_s, u"Bild:15"_s, u"Bild:15"_s, u"Bild:11"_s, u"Rahmen:Scroll"_s }));
        // The position is restored while painting is off, so the list does not visibly jump. The
        // counts follow once painting is on again: 10 - 3 = 7 pictures, one selected.
        EXPECT_EQ(m_anschlussLog,
            (QStringList { u"zeichnen aus"_s, u"scroll 240"_s, u"zeichnen an"_s, u"144 7"_s, u"146 1"_s }));
        EXPECT_TRUE(m_fake.meldungen.isEmpty()) << qPrintable(m_fake.meldungen.join(u'\n'));
        // value(0) yields an empty string if nothing was recorded, so the check fails instead of
        // reading past the end.
        EXPECT_EQ(m_fake.progress.value(0), u"start 3 Lösche Bilder ..."_s);
    }
}

TEST_F(BilderLoeschenTest, LinkedOriginalsGoOnlyWhenChosenAndTheTrashTakesWhatIsDeletedThere)
{
    struct Fall
    {
        bool verlinkte;
        bool papierkorb;
    };
    const Fall faelle[] = { { false, false }, { true, false }, { false, true }, { true, true } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(u"verlinkte %1, Papierkorb %2"_s.arg(f.verlinkte).arg(f.papierkorb).toStdString());
        TearDown();
        SetUp();
        datenbank({ 3 });
        ASSERT_FALSE(HasFatalFailure());
        markiere({ 2, 3 });
        m_antwort.bVerlinkte = f.verlinkte;
        m_antwort.bPapierkorb = f.papierkorb;
        const CBilderLoeschen::Ergebnis e = loescher().Ausfuehren();
        EXPECT_EQ(e.nGeloescht, 2);
        // The row of the link goes in all four combinations; the options decide about files, not
        // about rows.
        EXPECT_EQ(zeilen(), (QList<qint64> { 1, 4, 5, 6, 7, 8, 9, 10 }));
        EXPECT_FALSE(gibt(speicherDatei(2)));
        EXPECT_EQ(gibt(original(3)), !f.verlinkte);
        EXPECT_TRUE(QDir(m_pTmp->file(u"aussen"_s)).exists()) << "the user's folder stays";
        const QString papierkorb = m_pTmp->file(u"home/.local/share/Trash/files"_s);
        const int imPapierkorb = int(QDir(papierkorb).entryList(QDir::Files).size());
        // With the trash and the links chosen it holds two files, the copy of picture 2 and the
        // original of picture 3. Without the links it is the copy alone, and without the trash
        // none. A trash folder that was never created also counts as 0.
        EXPECT_EQ(imPapierkorb, f.papierkorb ? (f.verlinkte ? 2 : 1) : 0);
        EXPECT_TRUE(m_fake.fehlerListe.isEmpty());
        EXPECT_TRUE(m_fake.meldungen.isEmpty()) << qPrintable(m_fake.meldungen.join(u'\n'));
    }
}

TEST_F(BilderLoeschenTest, AFailedCommitTouchesNoFileAndKeepsTheList)
{
    datenbank({ 3 });
    ASSERT_FALSE(HasFatalFailure());
    markiere({ 2, 3, 4 });
    m_antwort.bVerlinkte = true;
    CBilderLoeschen::Ergebnis e;
    {
        // Another program reads the file: the COMMIT cannot get it alone.
        sqlite3* pLeser = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(kuvo().GetDatenbankFileName()).constData(), &pLeser,
                      SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        sqlite3_stmt* pStmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(pLeser, "SELECT ID FROM [TEXT]", -1, &pStmt, nullptr), SQLITE_OK);
        // One step leaves the statement in the middle of its ten rows, and with that its read lock
        // on the file. Stepping to the end or finalizing it would release the lock and let the
        // COMMIT through.
        ASSERT_EQ(sqlite3_step(pStmt), SQLITE_ROW);
        e = loescher().Ausfuehren();
        sqlite3_finalize(pStmt);
        sqlite3_close(pLeser);
    }
    // The user did agree; it is the commit that failed. The two flags keep these cases apart.
    EXPECT_TRUE(e.bBestaetigt);
    EXPECT_FALSE(e.bCommitOk);
    EXPECT_EQ(e.nGeloescht, 0);
    EXPECT_EQ(zeilen(), alleKeys());
    EXPECT_EQ(listenKeys(), alleKeys());
    EXPECT_EQ(markierteKeys(), (QList<qint64> { 2, 3, 4 }));
    // The files are still there because they are touched only after a successful commit. Otherwise
    // rows would remain whose pictures are gone.
    EXPECT_TRUE(gibt(speicherDatei(2)));
    EXPECT_TRUE(gibt(speicherDatei(4)));
    EXPECT_TRUE(gibt(original(3)));
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(m_fake.shown.size(), 1) << "the failure is shown";
    EXPECT_TRUE(m_fake.shown[0].second.contains(u"locked"_s)) << qPrintable(m_fake.shown[0].second);
    // The views are told anyway, the list is the database's.
    EXPECT_EQ(m_log.value(3), u"Bild:11"_s);
}

TEST_F(BilderLoeschenTest, FilesThatCannotBeRemovedAreNamedAndTheirRowsAreGone)
{
    for (bool papierkorb : { false, true }) {
        SCOPED_TRACE(papierkorb);
        TearDown();
        SetUp();
        datenbank();
        ASSERT_FALSE(HasFatalFailure());
        markiere({ 2, 3 });
        m_antwort.bPapierkorb = papierkorb;
        CBilderLoeschen::Ergebnis e;
        {
            // The store files of pictures 2 and 3 lie in this folder. The block limits the
            // protection to the deletion, so that the next TearDown() finds an ordinary folder
            // again.
            Schreibschutz schutz(m_pTmp->file(u"db/0000"_s));
            // Skipping leaves the whole test at once; the destructor still restores the folder's
            // mode.
            if (!schutz.wirkt)
                GTEST_SKIP() << "the store folder cannot be protected here";
            e = loescher().Ausfuehren();
        }
        // Rows and files are counted separately: both rows are deleted, yet both files remain and
        // are reported.
        EXPECT_EQ(e.nGeloescht, 2);
        EXPECT_EQ(e.nDateienGeblieben, 2);
        EXPECT_EQ(zeilen(), (QList<qint64> { 1, 4, 5, 6, 7, 8, 9, 10 }));
        EXPECT_EQ(listenKeys(), (QList<qint64> { 1, 4, 5, 6, 7, 8, 9, 10 }));
        EXPECT_TRUE(gibt(speicherDatei(2)));
        EXPECT_TRUE(gibt(speicherDatei(3)));
        const QString text = papierkorb ? u"konnte nicht in den Papierkorb verschoben werden."_s
                                        : u"konnte nicht gelöscht werden."_s;
        ASSERT_EQ(m_fake.meldungen.size(), 1) << qPrintable(m_fake.meldungen.join(u'\n'));
        // The three-argument arg() replaces the places in one pass, so a percent sign inside a
        // path is not taken for a place. %2 appears twice because both files fail for the same
        // reason.
        EXPECT_EQ(m_fake.meldungen[0],
            u"Liste:\n\nDie Datei \"%1\" %2\nDie Datei \"%3\" %2"_s.arg(
                speicherDatei(2), text, speicherDatei(3)));
        EXPECT_EQ(m_fake.modalCount(), 0) << "one list, no box per file";
    }
}

TEST_F(BilderLoeschenTest, APictureOfAReadOnlyDatabaseStaysAndIsNamed)
{
    datenbank();
    ASSERT_FALSE(HasFatalFailure());
    anlegen(u"fremd"_s, u"Fremd"_s, 2);
    ASSERT_FALSE(HasFatalFailure());
    DB_EINTRAG eintrag;
    eintrag.m_strDB = u"Fremd"_s;
    eintrag.m_strPath = m_pTmp->file(u"fremd"_s);
    eintrag.m_strReadOnly = u"1"_s;
    eintrag.m_strNoDup = u"0"_s;
    eintrag.m_strDAOVersion = u"36"_s;
    eintrag.m_bSQLite = true;
    ASSERT_TRUE(CKuvoIni::AddDB_Eintrag(eintrag));
    std::unique_ptr<CBild> fremd = kuvo().ReadBild(eintrag.m_strKey, 2);
    ASSERT_TRUE(fremd);
    // Ownership is given up here since the list takes the plain pointer. pFremd stays for
    // selecting and comparing.
    CBild* pFremd = fremd.release();
    // Index 3 lies between the pictures with keys 3 and 4. When picture 3 goes, the foreign one
    // moves up to index 2.
    doc().GetBilder().InsertAt(3, pFremd);
    // Runs before the flag is set on the foreign picture, because it clears the selection of
    // pictures not named. Selecting by key 2 would also take this database's own picture 2.
    markiere({ 3 });
    pFremd->m_nFlags |= CBild::FLAG_SELECTED;

    const CBilderLoeschen::Ergebnis e = loescher().Ausfuehren();
    EXPECT_EQ(e.nGeloescht, 1);
    EXPECT_EQ(e.nGeblieben, 1);
    EXPECT_EQ(zeilen(), (QList<qint64> { 1, 2, 4, 5, 6, 7, 8, 9, 10 }));
    // Ten pictures and the foreign one make eleven, less the one deleted.
    ASSERT_EQ(doc().GetBilder().GetSize(), 10);
    EXPECT_EQ(doc().GetBilder().GetAt(2), pFremd) << "it stays in the list";
    EXPECT_EQ(markierteKeys(), QList<qint64> { 2 }) << "still selected: nothing else is chosen";
    ASSERT_EQ(m_fake.meldungen.size(), 1) << qPrintable(m_fake.meldungen.join(u'\n'));
    EXPECT_TRUE(m_fake.meldungen[0].contains(u"ist schreibgeschützt"_s));
    EXPECT_TRUE(m_fake.meldungen[0].contains(pFremd->GetBildPath())) << qPrintable(m_fake.meldungen[0]);
    EXPECT_TRUE(m_anschlussLog.contains(u"146 1"_s));
    EXPECT_TRUE(m_anschlussLog.contains(u"144 10"_s));
}

TEST_F(BilderLoeschenTest, SinglePictureModeDeletesTheShownPictureAndShowsTheGrid)
{
    datenbank();
    ASSERT_FALSE(HasFatalFailure());
    // Picture 8 is selected while picture 4 is shown alone. The shown one must be deleted, and the
    // selection of the other must survive.
    markiere({ 8 });
    m_rahmen.einzelbild = true;
    m_pEinzelbild = bildMitKey(4);
    EXPECT_TRUE(CBilderLoeschen::IsEnabled(doc(), true, m_pEinzelbild));
    const CBilderLoeschen::Ergebnis e = loescher().Ausfuehren();
    EXPECT_EQ(e.nGeloescht, 1);
    EXPECT_EQ(m_fragen.value(0), CBilderLoeschen::FrageText(1, 1));
    EXPECT_EQ(zeilen(), (QList<qint64> { 1, 2, 3, 5, 6, 7, 8, 9, 10 }));
    EXPECT_FALSE(gibt(speicherDatei(4)));
    EXPECT_EQ(markierteKeys(), QList<qint64> { 8 });
    EXPECT_EQ(m_log.value(3), u"Bild:11"_s) << "the list hint shows the grid again";

    // Nothing shown alone and nothing selected: nothing to delete, nothing asked.
    markiere({});
    m_pEinzelbild = nullptr;
    m_fragen.clear();
    EXPECT_FALSE(CBilderLoeschen::IsEnabled(doc(), true, nullptr));
    const CBilderLoeschen::Ergebnis leer = loescher().Ausfuehren();
    EXPECT_FALSE(leer.bGefragt);
    EXPECT_TRUE(m_fragen.isEmpty());
}

TEST_F(BilderLoeschenTest, AReadOnlyDatabaseIsNeverAsked)
{
    datenbank();
    ASSERT_FALSE(HasFatalFailure());
    markiere({ 1 });
    // Closed before the start option changes and opened again afterwards; IsReadOnly() then
    // confirms that the reopened database took it over.
    kuvo().Close();
    changeServices([](CoreServices& s) { s.start.commandLineReadOnly = true; });
    ASSERT_TRUE(kuvo().Open());
    ASSERT_TRUE(kuvo().IsReadOnly());
    ASSERT_TRUE(kuvo().ReadAll(doc().GetBilder(), 1));
    EXPECT_FALSE(CBilderLoeschen::IsEnabled(doc(), false, nullptr));
    const CBilderLoeschen::Ergebnis e = loescher().Ausfuehren();
    EXPECT_FALSE(e.bGefragt);
    EXPECT_EQ(zeilen(), alleKeys());
}

TEST_F(BilderLoeschenTest, APictureWhoseRowIsGoneElsewhereStaysNamedAndTheOthersAreDeleted)
{
    datenbank();
    ASSERT_FALSE(HasFatalFailure());
    {
        // Another program removed the row of picture 5 meanwhile.
        sqlite3* pAnderer = nullptr;
        // This connection is closed again before the deletion, so no lock disturbs it. The shown
        // list was read earlier and still holds picture 5.
        ASSERT_EQ(
            sqlite3_open(QFile::encodeName(kuvo().GetDatenbankFileName()).constData(), &pAnderer), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(pAnderer, "DELETE FROM [TEXT] WHERE ID = 5", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(pAnderer);
    }
    markiere({ 4, 5, 6 });
    const CBilderLoeschen::Ergebnis e = loescher().Ausfuehren();
    EXPECT_TRUE(e.bCommitOk);
    EXPECT_EQ(e.nGeloescht, 2);
    EXPECT_EQ(e.nGeblieben, 1);
    // Rows 4 and 6 were deleted here, row 5 by the other connection. That is why nGeloescht is 2
    // although three rows are missing.
    EXPECT_EQ(zeilen(), (QList<qint64> { 1, 2, 3, 7, 8, 9, 10 }));
    EXPECT_FALSE(gibt(speicherDatei(4)));
    EXPECT_TRUE(gibt(speicherDatei(5))) << "no row was deleted for it here, so its file stays";
    EXPECT_FALSE(gibt(speicherDatei(6)));
    EXPECT_EQ(listenKeys(), (QList<qint64> { 1, 2, 3, 5, 7, 8, 9, 10 }));
    // The picture that stays keeps its selection, and the one that followed, key 7, is not
    // selected in its place.
    EXPECT_EQ(markierteKeys(), QList<qint64> { 5 });
    // last() on an empty list is not allowed, so this must stop the test first.
    ASSERT_FALSE(m_fake.meldungen.isEmpty());
    EXPECT_EQ(m_fake.meldungen.last(),
        u"Liste:\n\nDas Bild \"%1\" wurde nicht aus der Datenbank gelöscht und bleibt in der Liste."_s.arg(
            speicherDatei(5)));
}
