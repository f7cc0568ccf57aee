// The undo list over a real SQLite database "Urlaub" registered in a temporary program INI: the
// database access object writes the pictures of a shown list, its undo records reach the store
// through the core's undo sink as in the program, and the store's dialog runs offscreen with the
// answers of the recording feedback. What was written back is read with the sqlite3 program.

#include "search/DlgUndo.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoDokument.h"
#include "core/db/KuvoIni.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "core/services/ViewHints.h"
#include "resources/StringTable.h"
#include "search/MyListBox.h"
#include "search/SucheIds.h"
#include "search/UndoFenster.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/KuvoTestFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QProcess>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture that closes the loop between an edit and the undo store: aendern() writes a shown
// picture through m_kuvo, the undo record comes back through the sink into m_pUndo, and the tests
// then look at the store, the dialog or the file itself. urlaub() has to run first in a test,
// since it creates the database, fills m_liste and only then builds the store over both. Pictures
// belong to m_liste, so a pointer from bild() is good only until the next neueSuche().
class DlgUndoTest : public KuvoTestFixture
{
public:
    void dienste(CoreServices& s) override
    {
        s.ui.feedback = &m_feedback;
        s.document.databaseDocument = &m_dokument;
        s.document.pictureDocument = &m_bildDokument;
        // The sink looks at m_pUndo at each call, not when it is installed, because the services
        // are set up before urlaub() creates the store. A record that arrives while there is no
        // store is simply destroyed with `p`.
        s.features.undoSink = [this](std::unique_ptr<CUndoData> p) {
            if (m_pUndo)
                m_pUndo->AddUndoData(std::move(p));
        };
    }

    void SetUp() override
    {
        KuvoTestFixture::SetUp();
        // Defaults for every test: depth 100 and no thumbnails. A test that wants other values
        // writes them after this, either before urlaub() builds the store or followed by
        // ReadSettings().
        m_pIni->WriteString(u"Undo"_s, u"AnzUndo"_s, u"100"_s);
        m_pIni->WriteString(u"Undo"_s, u"MitBilderUndo"_s, u"0"_s);
    }
    void TearDown() override
    {
        // The store holds raw pointers to m_liste and m_kuvo, so it goes first. The pictures
        // follow, and the base class clears up last.
        m_pUndo.reset();
        m_liste.DeleteAll();
        KuvoTestFixture::TearDown();
    }

    /// "Urlaub" with `nBilder` pictures "Bild i" (Herkunft "Ort i", key i from 1), open, all of
    /// them in the shown list; then the store over both.
    void urlaub(int nBilder)
    {
        const QString strOrdner = m_tmp.mkdir(u"Urlaub"_s) + u'/';
        // Kept as a member because spalte() and sql() open the file by its path from another
        // process.
        m_strDatei = CKuvo::MakeDatenbankFileName(strOrdner, true);
        ASSERT_TRUE(CKuvo::CreateDatenbank(m_strDatei, 36, u"Urlaub"_s, true, QString(), true));
        // The key returned by the registration is the one the undo entries carry as their database
        // key; tests compare against it.
        m_strKey = registrieren(u"Urlaub"_s, u"Urlaub"_s);
        ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));
        ASSERT_TRUE(m_kuvo.BeginTransaction());
        for (int i = 1; i <= nBilder; ++i) {
            CBild bild;
            bild.SetText(u"Bild %1"_s.arg(i), CBild::TEXT_BESCHREIBUNG);
            bild.SetText(u"Ort %1"_s.arg(i), CBild::TEXT_HERKUNFT);
            bild.SetExtention(u"jpg");
            QImage miniatur(60, 40, QImage::Format_RGB32);
            // The hue moves on by 47 degrees per picture (47, 94, 141, ...), so neighbouring
            // thumbnails differ in colour.
            miniatur.fill(QColor::fromHsv((i * 47) % 360, 160, 220));
            ASSERT_TRUE(bild.SetBitmap(miniatur));
            // The tests address pictures by number, so the database has to hand out the keys 1, 2,
            // 3, ... in the order of insertion.
            ASSERT_EQ(m_kuvo.AddBild(bild), i);
        }
        ASSERT_TRUE(m_kuvo.CommitTransaction());
        // The list is filled before the store is built. As m_pUndo is still null during the
        // inserts above, the store starts empty whatever they report.
        neueSuche(nBilder);
        m_pUndo = std::make_unique<CDlgUndo>(UndoDienste { .pListe = &m_liste,
            .pKuvo = &m_kuvo,
            .hinweis = [this](int nHint) { m_hinweise.append(nHint); } });
    }

    /// A new search that shows pictures 1 to `nBis` (new objects, read from the database).
    void neueSuche(int nBis, int nVon = 1)
    {
        // Deletes the pictures shown so far, so every CBild pointer taken earlier dangles
        // afterwards; fetch it again with bild(). With nBis = 0 the loop does not run and the list
        // stays empty, while neueSuche(6, 3) shows pictures 3 to 6.
        m_liste.DeleteAll();
        for (int i = nVon; i <= nBis; ++i)
            m_liste.Add(m_kuvo.ReadBild(QString(), i).release());
    }

    /// Picture `nKey` of the shown list.
    CBild* bild(qint64 nKey)
    {
        // Compares the picture key alone, not the database, so it returns the first match if a
        // test adds a picture of another database with the same number.
        for (CBild* p : m_liste)
            if (p->m_nKey == nKey)
                return p;
        ADD_FAILURE() << "picture " << nKey << " is not shown";
        return nullptr;
    }

    /// Sets `strText` into `slot` of shown picture `nKey` and writes it as an edit does.
    void aendern(qint64 nKey, int slot, const QString& strText)
    {
        // The text is set on the shown object itself, so list and database agree after the write.
        // A value that really changes a recorded field adds one entry to the store through the
        // sink.
        CBild* p = bild(nKey);
        ASSERT_NE(p, nullptr);
        p->SetText(strText, slot);
        ASSERT_TRUE(m_kuvo.UpdateBild(*p));
    }

    /// Writes shown picture `nKey` as it is, as an edit does; false when the write failed.
    bool speichern(qint64 nKey) { return m_kuvo.UpdateBild(*bild(nKey)); }

    /// A record of picture `nKey` changing the description from "alt" to `strNeu`, made from
    /// `pBild` (a picture alive during the call, as the database layer hands it).
    static std::unique_ptr<CUndoData> datensatz(qint64 nKey, const QString& strNeu, CBild* pBild = nullptr)
    {
        // Fills text slot 0 only and leaves the database key empty, so the store has to supply the
        // key of the open database itself.
        auto p = std::make_unique<CUndoData>();
        p->m_nKey = nKey;
        p->m_strAlt[0] = u"alt"_s;
        p->m_strNeu[0] = strNeu;
        p->m_pBild = pBild;
        return p;
    }

    /// A column of the picture rows as the sqlite3 program reads them, by key.
    QString spalte(const QString& strSpalte) const
    {
        QProcess p;
        // The single arg() replaces both %1. The inner SELECT fixes the order by ID, so two
        // pictures read as "Bild 1;Bild 2". group_concat leaves out NULL values, so a position
        // matches a key only while every row has a value in the column.
        p.start(u"sqlite3"_s,
            { m_strDatei,
                u"SELECT group_concat(%1, ';') FROM (SELECT %1 FROM [TEXT] ORDER BY ID)"_s.arg(strSpalte) });
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    /// Runs `strSql` on the file with the sqlite3 program (another process, as a user's tool).
    void sql(const QString& strSql) const
    {
        // Needs sqlite3 on the search path. A non-zero exit code fails the test and shows what the
        // program wrote to its error output.
        QProcess p;
        p.start(u"sqlite3"_s, { m_strDatei, strSql });
        EXPECT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    }
    /// A trigger that refuses every write giving picture `nKey` the description `strText`.
    void verbiete(qint64 nKey, const QString& strText) const
    {
        // NEW.Beschreibung is the description the row would have after the update, so a write that
        // only changes another column is refused too if the row still carries strText. The text
        // goes into the SQL unescaped and must hold no single quote. The trigger name is fixed, so
        // an earlier one has to be dropped first.
        sql(u"CREATE TRIGGER sperre BEFORE UPDATE ON [TEXT] WHEN NEW.ID = %1 AND NEW.Beschreibung = '%2' "
            "BEGIN SELECT RAISE(ABORT, 'verboten'); END"_s.arg(nKey)
                .arg(strText));
    }

    /// The open dialog over the store, its opening steps done.
    std::unique_ptr<CUndoFenster> oeffnen()
    {
        // OnInitDialog() is called by hand and the window is neither shown nor run modally; a test
        // that checks visibility calls show() itself and clicks the buttons directly.
        auto pFenster = std::make_unique<CUndoFenster>(*m_pUndo);
        pFenster->OnInitDialog();
        return pFenster;
    }
    static void waehle(CUndoFenster& f, const QList<int>& zeilen)
    {
        // The dialog opens with the newest entry selected, so the selection is cleared first; an
        // empty `zeilen` then really means nothing selected.
        f.Liste()->selectionModel()->clearSelection();
        for (const int i : zeilen)
            f.Liste()->selectionModel()->select(f.Liste()->model()->index(i, 0), QItemSelectionModel::Select);
    }
    QList<qint64> keys() const
    {
        // Entry 0 is the oldest, so the keys come out in the order in which the changes were made.
        QList<qint64> k;
        for (qsizetype i = 0; i < m_pUndo->GetAnzahl(); ++i)
            k.append(m_pUndo->GetEintrag(i).m_nKey);
        return k;
    }

    // Gives the dialog the answer set in `answer` and collects the boxes in `meldungen`; a test
    // clears the latter before the step it checks.
    RecordingFeedback m_feedback;
    FakeKuvoDokument m_dokument { m_kuvo };
    // Owns the shown pictures. Declared before m_bildDokument, which refers to it, so that it is
    // destroyed after it.
    CBildArray m_liste;
    /// The thumbnails are read from the database as the grid reads them.
    CKuvoDokument m_bildDokument { m_kuvo, m_liste };
    // Null until urlaub() has run and again after TearDown(); the sink tests for this.
    std::unique_ptr<CDlgUndo> m_pUndo;
    QString m_strDatei;
    QString m_strKey;
    // The hint codes sent by the store, in the order they came.
    QList<int> m_hinweise;
};

// ---- the store -------------------------------------------------------------------------------

TEST_F(DlgUndoTest, TheStoreRunsToOneAndAHalfTimesItsDepthBeforeItCutsBack)
{
    urlaub(1);
    // One depth setting and the number of records added. nAeltester is the number of the oldest
    // record still held, unused when none is held; bFrei is whether undo is expected to be
    // available.
    struct Fall
    {
        const char* anzUndo;
        int nHinzu;
        qsizetype nGehalten;
        qint64 nAeltester;
        bool bFrei;
    };
    // The store may grow to depth * 3 / 2 in whole numbers and is cut to the depth by the record
    // that passes this. Depth 100: 150 records stay, the 151st leaves 52 to 151. Depth 2: three
    // stay, the fourth leaves 3 and 4. Depth 1: the limit is 1 as well, so the second record
    // already pushes out the first. Zero or a negative depth keeps nothing.
    const Fall faelle[] = {
        { "100", 150, 150, 1, true },
        { "100", 151, 100, 52, true },
        { "2", 3, 3, 1, true },
        { "2", 4, 2, 3, true },
        { "0", 5, 0, 0, false },
        { "-5", 5, 0, 0, false },
        { "1", 1, 1, 1, true },
        { "1", 2, 1, 2, true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string("AnzUndo=") + f.anzUndo + " +" + std::to_string(f.nHinzu));
        m_pIni->WriteString(u"Undo"_s, u"AnzUndo"_s, QString::fromLatin1(f.anzUndo));
        // Emptied before the new depth is read, so each case counts from zero and no records of
        // the previous case are cut along the way.
        m_pUndo->Kuerzen(0);
        m_pUndo->ReadSettings();
        // A negative setting such as -5 must not come through as a negative depth.
        EXPECT_GE(m_pUndo->GetAnzUndo(), 0);
        // All records belong to picture 1, which stays shown, so CheckUndoList() below has no
        // reason to drop one and the counts depend on the depth alone.
        for (int i = 1; i <= f.nHinzu; ++i)
            m_pUndo->AddUndoData(datensatz(1, u"neu %1"_s.arg(i), bild(1)));
        EXPECT_EQ(m_pUndo->GetAnzahl(), f.nGehalten);
        if (f.nGehalten > 0) {
            EXPECT_EQ(m_pUndo->GetEintrag(0).m_strNeu[0], u"neu %1"_s.arg(f.nAeltester));
            EXPECT_EQ(m_pUndo->GetEintrag(f.nGehalten - 1).m_strNeu[0], u"neu %1"_s.arg(f.nHinzu))
                << "the newest stays";
            EXPECT_EQ(m_pUndo->GetEintrag(0).m_strDBKey, m_strKey) << "slot 7 empty: the open database";
            EXPECT_EQ(m_pUndo->GetEintrag(0).m_pBild, nullptr) << "no pointer is kept";
        }
        EXPECT_EQ(m_pUndo->CheckUndoList(), f.bFrei && bool(f.nGehalten));
    }
    // Lowering the depth in the settings cuts a store that is now too long.
    m_pIni->WriteString(u"Undo"_s, u"AnzUndo"_s, u"100"_s);
    m_pUndo->ReadSettings();
    // 120 records are below the limit of 150 for depth 100, so all are held. For depth 50 they are
    // too many, and ReadSettings() itself cuts to the newest 50, numbers 71 to 120, without
    // waiting for another record.
    for (int i = 1; i <= 120; ++i)
        m_pUndo->AddUndoData(datensatz(1, u"neu %1"_s.arg(i), bild(1)));
    m_pIni->WriteString(u"Undo"_s, u"AnzUndo"_s, u"50"_s);
    m_pUndo->ReadSettings();
    EXPECT_EQ(m_pUndo->GetAnzahl(), 50);
    EXPECT_EQ(m_pUndo->GetEintrag(49).m_strNeu[0], u"neu 120"_s);
}

TEST_F(DlgUndoTest, OnlyAChangeOfTheTextsTheSortNumberOrTheMarkMakesAnEntry)
{
    urlaub(10);
    struct Fall
    {
        const char* name;
        std::function<void(CBild&)> aendern;
        qsizetype nEintraege;
    };
    // The cases run one after the other on picture 3 without a reset, so what one case wrote is
    // the stored state the next one starts from.
    const Fall faelle[] = {
        { "Schlüsselwort", [](CBild& b) { b.SetText(u"Wald; See"_s, CBild::TEXT_MEMO1); }, 0 },
        { "date", [](CBild& b) { b.SetDatum(COleDateTime(2004, 5, 20, 10, 0, 0)); }, 0 },
        { "additional data", [](CBild& b) { b.SetText(u"SIG-7"_s, CBild::TEXT_SIGNATUR); }, 0 },
        { "nothing at all", [](CBild&) {}, 0 },
        { "Bemerkung", [](CBild& b) { b.SetText(u"Zeile 1\r\nZeile 2"_s, CBild::TEXT_BEMERKUNG); }, 1 },
        { "sort number", [](CBild& b) { b.m_nSort = 7; }, 1 },
        { "Kurzfassung", [](CBild& b) { b.m_nFlags |= CBild::FLAG_MARKED; }, 1 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Leaves only the entries of this case to be counted.
        m_pUndo->Kuerzen(0);
        CBild* p = bild(3);
        f.aendern(*p);
        ASSERT_TRUE(m_kuvo.UpdateBild(*p));
        EXPECT_EQ(m_pUndo->GetAnzahl(), f.nEintraege);
    }

    // A group edit of 10 marked pictures of which 7 really change: 7 entries, one transaction.
    m_pUndo->Kuerzen(0);
    ASSERT_TRUE(m_kuvo.BeginTransaction());
    for (int i = 1; i <= 10; ++i) {
        CBild* p = bild(i);
        // Pictures 8 to 10 are given the text they already have. They are written like the others
        // but must not show up in the store.
        p->SetText(i <= 7 ? u"Rom"_s : u"Ort %1"_s.arg(i), CBild::TEXT_HERKUNFT);
        ASSERT_TRUE(m_kuvo.UpdateBild(*p));
    }
    ASSERT_TRUE(m_kuvo.CommitTransaction());
    // One entry per changed picture, in the order written: the shared transaction does not merge
    // them.
    EXPECT_EQ(keys(), (QList<qint64> { 1, 2, 3, 4, 5, 6, 7 }));
}

// The enable test runs on every idle tick: the shown list is walked only after it or the
// entries changed, and an entry is found by its keys, not by the object it was made from.
TEST_F(DlgUndoTest, EntriesFollowTheShownListByKeyAndAnUnchangedListIsNotWalked)
{
    urlaub(6);
    aendern(2, CBild::TEXT_BESCHREIBUNG, u"Hafen"_s);
    aendern(5, CBild::TEXT_BESCHREIBUNG, u"Markt"_s);
    ASSERT_TRUE(m_pUndo->CheckUndoList());
    // The check above has already made the pass that the two edits called for, so this count is
    // the base for the idle checks that follow.
    const quint64 nNach = m_pUndo->AnzahlDurchlaeufe();
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(m_pUndo->CheckUndoList());
    EXPECT_EQ(m_pUndo->AnzahlDurchlaeufe(), nNach) << "unchanged: no pass";

    // The same pictures found again by a new search are new objects: the entries stay.
    neueSuche(6);
    EXPECT_TRUE(m_pUndo->CheckUndoList());
    // Exactly one further pass for the replaced list, and GetBild() then has to return the new
    // object, since the old one was deleted by the search.
    EXPECT_EQ(m_pUndo->AnzahlDurchlaeufe(), nNach + 1);
    EXPECT_EQ(m_pUndo->GetBild(0), bild(2));
    EXPECT_EQ(keys(), (QList<qint64> { 2, 5 }));

    // A search that no longer shows picture 2: its entry is gone at the next test.
    neueSuche(6, 3);
    EXPECT_TRUE(m_pUndo->CheckUndoList());
    EXPECT_EQ(keys(), (QList<qint64> { 5 }));
    // The same key in another database is another picture.
    CBild* p5 = bild(5);
    p5->SetText(u"{0A1B2C3D-0000-4000-8000-00000000FFFF}"_s, CBild::TEXT_DBKEY);
    // Leaves nothing shown but the picture added next, which has key 5 like the remaining entry
    // but another database key. The entry must therefore go, and with it the last reason to offer
    // undo.
    neueSuche(0);
    auto* pFremd = new CBild;
    pFremd->m_nKey = 5;
    pFremd->SetText(u"{0A1B2C3D-0000-4000-8000-00000000FFFF}"_s, CBild::TEXT_DBKEY);
    m_liste.Add(pFremd);
    EXPECT_FALSE(m_pUndo->CheckUndoList());
    EXPECT_EQ(m_pUndo->GetAnzahl(), 0);
    // The key of the database is compared without regard to case.
    neueSuche(3);
    // The store is empty at this point, so this makes the one entry that the picture with the
    // lower-case database key must keep alive.
    aendern(3, CBild::TEXT_SUCH1, u"Brücke"_s);
    neueSuche(0);
    auto* pGross = new CBild;
    pGross->m_nKey = 3;
    pGross->SetText(m_strKey.toLower(), CBild::TEXT_DBKEY);
    m_liste.Add(pGross);
    EXPECT_TRUE(m_pUndo->CheckUndoList());
}

// ---- the entry's text ------------------------------------------------------------------------

TEST_F(DlgUndoTest, TheEntryTextNamesDatabaseFileAndEachChangedFieldOldThenNew)
{
    urlaub(2);
    CBild* p = bild(1);
    p->SetText(u"a"_s, CBild::TEXT_BESCHREIBUNG);
    // RestoreTexte() writes the text without making an entry. It sets the starting value "a", so
    // that the one entry counted below goes from "a" to "b" and not from "Bild 1".
    ASSERT_TRUE(m_kuvo.RestoreTexte(*p));
    p->SetText(u"b"_s, CBild::TEXT_BESCHREIBUNG);
    p->m_nFlags |= CBild::FLAG_MARKED;
    ASSERT_TRUE(m_kuvo.UpdateBild(*p));
    ASSERT_EQ(m_pUndo->GetAnzahl(), 1);
    EXPECT_EQ(m_pUndo->BuildUndoText(0),
        (QStringList { u"Datenbankname:  Urlaub"_s, u"Dateiname:  "_s + p->GetBildPath(),
            u"Beschreibung (Alt):  a"_s, u"Beschreibung (Neu):  b"_s, u"Kurzfassung (Alt):  Nein"_s,
            u"Kurzfassung (Neu):  Ja"_s }));

    // Every field in its order; line breaks inside a text become " | " in the list.
    CBild* q = bild(2);
    // The fields are set in another order than they are listed: Herkunft comes out before
    // Suchbegriff2 although it is set later. The order of the text belongs to the store, not to
    // the edit.
    q->SetText(u"Berg"_s, CBild::TEXT_SUCH2);
    q->SetText(u"Zeile 1\r\nZeile 2"_s, CBild::TEXT_BEMERKUNG);
    q->SetText(u"Ost"_s, CBild::TEXT_HERKUNFT);
    q->m_nSort = 12;
    ASSERT_TRUE(m_kuvo.UpdateBild(*q));
    const QStringList zeilen = m_pUndo->BuildUndoText(1);
    // mid(2) skips the lines for database and file name, which the first entry has covered; four
    // changed fields give the eight lines left.
    EXPECT_EQ(zeilen.mid(2),
        (QStringList { u"Herkunft (Alt):  Ort 2"_s, u"Herkunft (Neu):  Ost"_s, u"Suchbegriff2 (Alt):  "_s,
            u"Suchbegriff2 (Neu):  Berg"_s, u"Bemerkung (Alt):  "_s,
            u"Bemerkung (Neu):  Zeile 1\r\nZeile 2"_s, u"Sortiernummer (Alt):  0"_s,
            u"Sortiernummer (Neu):  12"_s }));
    // The item joins its lines with "\r\n", so a break inside a field has to be replaced or it
    // would count as a line of its own. Ten lines here give nine separators and none at the end.
    const QString strItem = CMyListBox::ItemText(zeilen);
    EXPECT_TRUE(strItem.contains(u"Bemerkung (Neu):  Zeile 1 | Zeile 2\r\nSortiernummer"_s))
        << qPrintable(strItem);
    EXPECT_FALSE(strItem.endsWith(u'\n'));
    EXPECT_EQ(strItem.count(u"\r\n"_s), zeilen.size() - 1);
    EXPECT_EQ(CMyListBox::ItemText({ u"a\nb"_s, u"c\r"_s }), u"a | b\r\nc | "_s) << "bare breaks as well";
    EXPECT_EQ(CMyListBox::ItemText({}), QString());
}

// ---- taking back ------------------------------------------------------------------------------

TEST_F(DlgUndoTest, TakingBackRestoresOnlyTheFieldsOfTheChosenEntriesNewestFirst)
{
    // A case runs `aenderungen`, then `sperre`, then takes back `auswahl`. The indices in
    // `auswahl` count from the oldest entry, 0. `bleiben` holds the picture keys of the entries
    // left, and the two column texts are in the form spalte() returns.
    struct Fall
    {
        const char* name;
        std::function<void(DlgUndoTest&)> aenderungen;
        QList<qsizetype> auswahl;
        const char* beschreibung; // of pictures 1;2 afterwards
        const char* herkunft;
        QList<qint64> bleiben;
        /// Runs before the entries are taken back (a trigger that refuses a write back).
        std::function<void(DlgUndoTest&)> sperre = nullptr;
        int geschrieben = -1; // -1: every chosen entry
    };
    urlaub(2);
    const Fall faelle[] = {
        { "two entries of one picture: the oldest's old value",
            [](DlgUndoTest& t) {
                // Entry 0 holds "Bild 1" to "x", entry 1 "x" to "y". Taken back newest first, the
                // text goes y, x, Bild 1; the other way round it would end at "x".
                t.aendern(1, CBild::TEXT_BESCHREIBUNG, u"x"_s);
                t.aendern(1, CBild::TEXT_BESCHREIBUNG, u"y"_s);
            },
            { 0, 1 }, "Bild 1;Bild 2", "Ort 1;Ort 2", {} },
        { "A on Beschreibung, later B on Herkunft, undo A: B stays",
            [](DlgUndoTest& t) {
                // The entries concern different fields of one picture. Taking back the older one
                // must write only its own field and leave the later "B" in Herkunft alone.
                t.aendern(1, CBild::TEXT_BESCHREIBUNG, u"A"_s);
                t.aendern(1, CBild::TEXT_HERKUNFT, u"B"_s);
            },
            { 0 }, "Bild 1;Bild 2", "B;Ort 2", { 1 } },
        { "undo B alone keeps A",
            [](DlgUndoTest& t) {
                t.aendern(1, CBild::TEXT_BESCHREIBUNG, u"A"_s);
                t.aendern(1, CBild::TEXT_HERKUNFT, u"B"_s);
            },
            { 1 }, "A;Bild 2", "Ort 1;Ort 2", { 1 } },
        { "the newer entry of picture 2 only",
            [](DlgUndoTest& t) {
                // Entry 2 goes from "m" to "n", so taking it back leaves "m", the result of entry
                // 0, and not the original text. Entries 0 and 1 remain, hence the keys 2 and 1.
                t.aendern(2, CBild::TEXT_BESCHREIBUNG, u"m"_s);
                t.aendern(1, CBild::TEXT_HERKUNFT, u"Rom"_s);
                t.aendern(2, CBild::TEXT_BESCHREIBUNG, u"n"_s);
            },
            { 2 }, "Bild 1;m", "Rom;Ort 2", { 2, 1 } },
        { "a write the database refuses makes no entry",
            [](DlgUndoTest& t) {
                t.aendern(1, CBild::TEXT_BESCHREIBUNG, u"A"_s);
                t.verbiete(1, u"B"_s);
                // The refused write leaves "B" in the shown object, so the test sets it back to
                // "A" by hand. Entry 0 is then still the only one, and its old value "Bild 1" is
                // not what the trigger refuses.
                t.bild(1)->SetText(u"B"_s, CBild::TEXT_BESCHREIBUNG);
                EXPECT_FALSE(t.speichern(1));
                t.bild(1)->SetText(u"A"_s, CBild::TEXT_BESCHREIBUNG);
            },
            { 0 }, "Bild 1;Bild 2", "Ort 1;Ort 2", {} },
        { "a refused write back keeps the picture and the entry",
            [](DlgUndoTest& t) {
                // Taking back entry 1 concerns Herkunft, but the row still has the description "A"
                // and the trigger refuses the whole update. Nothing is written, the shown picture
                // keeps "B" and both entries stay.
                t.aendern(1, CBild::TEXT_BESCHREIBUNG, u"A"_s);
                t.aendern(1, CBild::TEXT_HERKUNFT, u"B"_s);
            },
            { 1 }, "A;Bild 2", "B;Ort 2", { 1, 1 }, [](DlgUndoTest& t) { t.verbiete(1, u"A"_s); }, 0 },
        { "of two pictures only the refused one stays",
            [](DlgUndoTest& t) {
                // Picture 1 cannot go back to "Bild 1", picture 2 can. The refusal of one picture
                // must not stop the other, so one write is counted and only the entry of picture 1
                // remains.
                t.aendern(1, CBild::TEXT_BESCHREIBUNG, u"A"_s);
                t.aendern(2, CBild::TEXT_BESCHREIBUNG, u"C"_s);
            },
            { 0, 1 }, "A;Bild 2", "Ort 1;Ort 2", { 1 }, [](DlgUndoTest& t) { t.verbiete(1, u"Bild 1"_s); },
            1 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A trigger left by the previous case would refuse the "A" that later cases write, and
        // creating another of the same name would fail.
        sql(u"DROP TRIGGER IF EXISTS sperre"_s);
        for (qint64 nKey = 1; nKey <= 2; ++nKey) {
            CBild* p = bild(nKey);
            p->SetText(u"Bild %1"_s.arg(nKey), CBild::TEXT_BESCHREIBUNG);
            p->SetText(u"Ort %1"_s.arg(nKey), CBild::TEXT_HERKUNFT);
            // Puts both pictures back to their starting texts in list and database, since the
            // cases share them.
            ASSERT_TRUE(m_kuvo.RestoreTexte(*p));
        }
        m_pUndo->Kuerzen(0);
        m_hinweise.clear();
        f.aenderungen(*this);
        if (f.sperre)
            f.sperre(*this);
        // The trigger is in place only now, after the edits, so it meets the write back and not
        // the edits themselves.
        const int nGeschrieben = m_pUndo->Rueckgaengig(f.auswahl);
        EXPECT_EQ(nGeschrieben, f.geschrieben < 0 ? f.auswahl.size() : f.geschrieben);
        EXPECT_EQ(spalte(u"Beschreibung"_s), QString::fromUtf8(f.beschreibung));
        EXPECT_EQ(spalte(u"Herkunft"_s), QString::fromUtf8(f.herkunft));
        for (qint64 nKey = 1; nKey <= 2; ++nKey) {
            // Picture nKey is part nKey - 1 of the joined column: for picture 2 the part 1 of
            // "Bild 1;m" is "m".
            for (const auto& [slot, strSpalte] : { std::pair { CBild::TEXT_BESCHREIBUNG, u"Beschreibung"_s },
                     { CBild::TEXT_HERKUNFT, u"Herkunft"_s } })
                EXPECT_EQ(
                    bild(nKey)->GetText(slot), spalte(strSpalte).section(u';', int(nKey - 1), int(nKey - 1)))
                    << "the shown picture " << nKey << " holds what is stored";
        }
        EXPECT_EQ(keys(), f.bleiben);
        // One hint per run, even with two entries taken back and even when the database refused
        // the only write.
        EXPECT_EQ(m_hinweise, QList<int> { ViewHint::TEXTE_NEU });
    }
}

TEST_F(DlgUndoTest, SortNumberAndMarkGoBackAndTheWriteMakesNoNewEntry)
{
    urlaub(1);
    CBild* p = bild(1);
    p->m_nSort = 9;
    p->m_nFlags |= CBild::FLAG_MARKED;
    ASSERT_TRUE(m_kuvo.UpdateBild(*p));
    ASSERT_EQ(m_pUndo->GetAnzahl(), 1);
    EXPECT_EQ(m_pUndo->Rueckgaengig({ 0 }), 1);
    EXPECT_EQ(m_pUndo->GetAnzahl(), 0) << "the write back is no new change";
    // The list was not rebuilt, so `p` is still the shown object, and the store has to reset its
    // members as well as the row.
    EXPECT_EQ(p->m_nSort, 0);
    EXPECT_EQ(p->m_nFlags & CBild::FLAG_MARKED, 0u);
    EXPECT_EQ(spalte(u"Option1"_s).contains(u"K=1"_s), false);
}

// ---- the dialog --------------------------------------------------------------------------------

TEST_F(DlgUndoTest, TheDialogListsTheNewestAnzUndoAndAsksBeforeItTakesBack)
{
    urlaub(3);
    // The keys run 2, 3, 1, 2, ... so each picture is changed at every third step, the last three
    // being 118 on picture 2, 119 on picture 3 and 120 on picture 1.
    for (int i = 1; i <= 120; ++i)
        aendern(1 + i % 3, CBild::TEXT_SUCH1, u"Such %1"_s.arg(i));
    ASSERT_EQ(m_pUndo->GetAnzahl(), 120);
    {
        auto f = oeffnen();
        EXPECT_EQ(f->objectName(), u"dlg_356"_s);
        EXPECT_EQ(f->windowTitle(), u"Alle ausgewählten Änderungen rückgängig machen"_s);
        // 120 entries are allowed while editing, but opening the dialog cuts the store to the
        // depth of 100. Row 0 is then change 21 and row 99 change 120.
        EXPECT_EQ(f->Liste()->model()->rowCount(), 100);
        EXPECT_EQ(m_pUndo->GetAnzahl(), 100);
        EXPECT_EQ(f->Anzahl()->text(), u"Anzahl der Listeneinträge: 100"_s);
        EXPECT_EQ(f->Liste()->AusgewaehlteZeilen(), QList<qsizetype> { 99 }) << "the newest is selected";
        EXPECT_EQ(f->Liste()->currentIndex().row(), 99);
        EXPECT_TRUE(f->Liste()->GetItemText(99).contains(u"Suchbegriff1 (Neu):  Such 120"_s));
        EXPECT_GE(f->minimumWidth(), 380);
        EXPECT_GE(f->minimumHeight(), 300);
    }

    // `box` is the one message expected, in the form the feedback records it: a number, a colon
    // and the text.
    struct Fall
    {
        const char* name;
        QList<int> auswahl;
        int antwort;
        QString box;
        int ergebnis; // -1: still open
        qsizetype nDanach;
    };
    const QString strFrage2 = StringTable::format(Res::IDS_UNDO_FRAGE, { 2 });
    const Fall faelle[] = {
        { "nothing selected", {}, CRueckmeldung::IDYES, u"2:Es ist kein Eintrag ausgewählt."_s, -1, 100 },
        { "cancel returns to the list", { 98, 99 }, CRueckmeldung::IDCANCEL, u"6:"_s + strFrage2, -1, 100 },
        { "no closes without a change", { 98, 99 }, CRueckmeldung::IDNO, u"6:"_s + strFrage2,
            QDialog::Rejected, 100 },
        { "yes takes the two back", { 98, 99 }, CRueckmeldung::IDYES, u"6:"_s + strFrage2, QDialog::Accepted,
            98 },
    };
    // The store is not refilled between the cases. The first three must leave all 100 entries, and
    // the one that really takes back has to stay last.
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_feedback.meldungen.clear();
        m_feedback.answer = fall.antwort;
        auto f = oeffnen();
        f->show();
        waehle(*f, fall.auswahl);
        // Read from the file before the click, so that any ending other than Accepted can be shown
        // to have written nothing.
        const QString strVorher = spalte(u"Such1"_s);
        f->OkKnopf()->click();
        EXPECT_EQ(m_feedback.meldungen, QStringList { fall.box });
        EXPECT_EQ(f->isVisible(), fall.ergebnis == -1);
        // The result of a dialog says something only once it is closed.
        if (fall.ergebnis != -1) {
            EXPECT_EQ(f->result(), fall.ergebnis);
        }
        EXPECT_EQ(m_pUndo->GetAnzahl(), fall.nDanach);
        if (fall.ergebnis != QDialog::Accepted) {
            EXPECT_EQ(spalte(u"Such1"_s), strVorher);
        }
    }
    // Entries 119 (picture 3) and 120 (picture 1) went back to what 116 and 117 wrote.
    EXPECT_EQ(spalte(u"Such1"_s), u"Such 117;Such 118;Such 116"_s);

    // An empty list: OK does nothing and the dialog stays.
    m_pUndo->Kuerzen(0);
    m_feedback.meldungen.clear();
    auto f = oeffnen();
    f->show();
    f->OkKnopf()->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(m_feedback.meldungen.isEmpty());
    EXPECT_EQ(f->Anzahl()->text(), u"Anzahl der Listeneinträge: 0"_s);
}

TEST_F(DlgUndoTest, TheWindowOpensWhereItWasLeftInThisRun)
{
    urlaub(1);
    aendern(1, CBild::TEXT_SUCH2, u"See"_s);
    QRect rect;
    {
        // The first window is destroyed at the end of this block, so the second can know the size
        // only through the store.
        auto f = oeffnen();
        f->show();
        f->resize(520, 410);
        QApplication::processEvents();
        f->reject();
        rect = f->geometry();
    }
    EXPECT_EQ(m_pUndo->GetFensterRect(), rect);
    auto f = oeffnen();
    EXPECT_EQ(f->geometry().size(), QSize(520, 410));
}

// Offscreen pixel probes of the drawn list: the delegate paints an item into an image as the
// list would.
TEST_F(DlgUndoTest, ItemsAreDrawnWithOddRowsTheFocusFrameAndTheirHeight)
{
    urlaub(2);
    aendern(1, CBild::TEXT_BESCHREIBUNG, u"See"_s);
    aendern(2, CBild::TEXT_BESCHREIBUNG, u"Berg"_s);
    auto f = oeffnen();
    f->show();
    CMyListBox& liste = *f->Liste();
    CUndoDelegate& d = liste.Delegate();
    // Paints one row into an image of its own with exactly the given state, independent of what is
    // selected or focused in the real list. The black ground makes a pixel the delegate left
    // unpainted stand out from the expected colours.
    const auto malen = [&](int nZeile, QStyle::State zustand) {
        QStyleOptionViewItem option;
        option.initFrom(&liste);
        option.font = liste.font();
        option.rect = QRect(0, 0, 300, 60);
        option.state = zustand;
        QImage bild(300, 60, QImage::Format_RGB32);
        bild.fill(Qt::black);
        QPainter painter(&bild);
        d.paint(&painter, option, liste.model()->index(nZeile, 0));
        return bild;
    };
    const QPalette pal = liste.palette();
    const QPoint leer(296, 55); // right of the text, below the thumbnail box
    struct Fall
    {
        const char* name;
        int nZeile;
        QStyle::State zustand;
        QPoint punkt;
        QColor farbe;
    };
    // Rows count from 0, so row 1 is the odd one. The item is 300 by 60 pixels, which puts the
    // last pixel of the focus frame at (299, 59).
    const Fall faelle[] = {
        { "even row", 0, QStyle::State_Enabled, leer, pal.color(QPalette::Base) },
        { "odd row in the button colour", 1, QStyle::State_Enabled, leer, pal.color(QPalette::Button) },
        { "selected odd row", 1, QStyle::State_Enabled | QStyle::State_Selected, leer,
            pal.color(QPalette::Highlight) },
        { "focus frame, top left", 0, QStyle::State_Enabled | QStyle::State_HasFocus, QPoint(0, 0),
            QColor(255, 0, 0) },
        { "focus frame, bottom right", 1, QStyle::State_Enabled | QStyle::State_HasFocus, QPoint(299, 59),
            QColor(255, 0, 0) },
        { "no frame without focus", 1, QStyle::State_Enabled, QPoint(0, 0), pal.color(QPalette::Button) },
    };
    // If the style gave both roles the same colour, the row cases above could not tell an odd row
    // from an even one.
    ASSERT_NE(pal.color(QPalette::Base), pal.color(QPalette::Button));
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(QColor(malen(fall.nZeile, fall.zustand).pixel(fall.punkt)), fall.farbe);
    }
    SaveScreenshot(malen(1, QStyle::State_Enabled | QStyle::State_HasFocus), u"rueckgaengig-eintrag"_s);

    // Heights: text lines + 5 without thumbnails; at least the 50-pixel box with them.
    QStyleOptionViewItem option;
    option.initFrom(&liste);
    const QModelIndex index = liste.model()->index(0, 0);
    const int nZeilen = int(liste.GetItemText(0).split(u"\r\n"_s).size());
    // Database name, file name and the old and new description. The expected heights below are
    // built on this count.
    ASSERT_EQ(nZeilen, 4);
    QFont klein = liste.font();
    klein.setPixelSize(8);
    struct Hoehe
    {
        bool bBilder;
        QFont font;
        int nErwartet;
    };
    // With thumbnails the larger of box and text decides. The third case expects exactly 50, which
    // holds as long as a line of the small font is at most 11 pixels high: 4 * 11 + 5 = 49.
    const Hoehe hoehen[] = {
        { false, liste.font(), nZeilen * QFontMetrics(liste.font()).height() + 5 },
        { false, klein, nZeilen * QFontMetrics(klein).height() + 5 },
        { true, klein, 50 },
        { true, liste.font(), std::max(50, nZeilen * QFontMetrics(liste.font()).height() + 5) },
    };
    for (const Hoehe& h : hoehen) {
        // Set on the delegate directly, so both modes can be measured in one open dialog whatever
        // the INI says.
        d.SetMitBildern(h.bBilder);
        option.font = h.font;
        EXPECT_EQ(d.sizeHint(option, index).height(), h.nErwartet) << h.bBilder << " " << h.font.pixelSize();
        EXPECT_EQ(d.sizeHint(option, index).width(), liste.viewport()->width());
    }
}

TEST_F(DlgUndoTest, ScreenshotOfTheListWithThumbnails)
{
    // Written before urlaub(), so the setting is already there when the store is built.
    m_pIni->WriteString(u"Undo"_s, u"MitBilderUndo"_s, u"1"_s);
    urlaub(4);
    aendern(1, CBild::TEXT_BESCHREIBUNG, u"Hafen am Morgen"_s);
    aendern(2, CBild::TEXT_HERKUNFT, u"Rom"_s);
    aendern(3, CBild::TEXT_BEMERKUNG, u"Zeile 1\r\nZeile 2"_s);
    aendern(4, CBild::TEXT_SUCH1, u"Brücke"_s);
    auto f = oeffnen();
    f->resize(640, 480);
    f->show();
    QApplication::processEvents();
    EXPECT_EQ(f->Liste()->Delegate().BoxGroesse(), QSize(75, 50));
    // The thumbnail of the newest entry stands right of its text.
    const QImage bild = f->Liste()->viewport()->grab().toImage();
    // Row 3 is the last of the four changes and is selected on opening. Its bare background would
    // therefore show the highlight colour, which is what the probe is compared with.
    const QRect r = f->Liste()->visualRect(f->Liste()->model()->index(3, 0));
    ASSERT_TRUE(r.isValid());
    // The box is 75 by 50 pixels at the right edge, so 37 pixels in from the right and 20 down
    // from the top lies well inside the thumbnail.
    const QColor mitte(bild.pixel(r.right() - 75 / 2, r.top() + 20));
    EXPECT_NE(mitte, f->Liste()->palette().color(QPalette::Highlight)) << "a thumbnail is drawn there";
    EXPECT_TRUE(SaveScreenshot(*f, u"rueckgaengig"_s));
}

} // namespace
