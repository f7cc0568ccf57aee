/*
 * Drives the search and sort commands with fake dialogs in place of the search library's. A test
 * attaches a dialog factory to a command id, sends the id through the command map and compares the
 * steps that follow with an expected list. The view, the frame services and the fake dialog write
 * into the same log, so its order shows how their calls interleave. The table tests rebuild the
 * fixture for each row, which therefore starts with five pictures and an empty log.
 */
#include "shell/befehle/SuchBefehle.h"

#include "core/db/BasisSearch.h"
#include "core/list/BildArray.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "tests/shell/DokumentFixture.h"
#include "tests/support/FakeRahmenDienste.h"
#include "ui/frame/CommandMap.h"

using namespace Qt::StringLiterals;
using doktest::DokumentFixture;
using doktest::FakeView;

namespace {

/// Counts the records the walk offers and keeps none.
class ZaehlSuche : public CBasisSearch
{
public:
    // Ownership of the record comes with the call, so the fake deletes it after counting.
    // Returning true lets the walk go on through all five records.
    bool AddRecordIfMatch(CBild* pBild) override
    {
        ++nAngeboten;
        delete pBild;
        return true;
    }
    bool MatchPicture(const CBild&) override { return true; }

    // Ends up in the log: after a walk over the five pictures the result step writes
    // "Dialog:ShowResult 5", and a walk left out would show as 0.
    int nAngeboten = 0;
};

/// The search library's dialog as the frame sees it: notes what it is asked into the log;
/// its result step runs `ergebnis` (what the real dialog does to the shown list).
class FakeSuchDialog : public ISuchDialog
{
public:
    // The log is held by reference and must outlive the dialog; the tests pass the fixture's.
    // `ergebnis` may be empty.
    FakeSuchDialog(QStringList& log, bool bOk, std::function<void()> ergebnis)
        : m_log(log)
        , m_bOk(bOk)
        , m_ergebnis(std::move(ergebnis))
    {
    }
    // Returns the prepared answer at once, without an event loop. On false the command has to stop
    // here, with no walk and no result.
    bool DoModal() override
    {
        m_log.append(u"Dialog:DoModal"_s);
        return m_bOk;
    }
    // Hands out the same object on every call, so the count the walk raises is the one the result
    // step prints.
    CBasisSearch& GetSearch() override { return m_suche; }
    void ShowResult() override
    {
        // Logged before the list is changed, so hints sent because of the result come after this
        // entry.
        m_log.append(u"Dialog:ShowResult %1"_s.arg(m_suche.nAngeboten));
        if (m_ergebnis)
            m_ergebnis();
    }
    void CompareBilder() override { m_log.append(u"Dialog:CompareBilder %1"_s.arg(m_suche.nAngeboten)); }

private:
    QStringList& m_log;
    bool m_bOk;
    std::function<void()> m_ergebnis;
    ZaehlSuche m_suche;
};

// A database of five pictures "Bild 1" ... "Bild 5", all shown; the frame's seams and the
// views write into one log.
class SuchBefehleTest : public DokumentFixture
{
protected:
    void SetUp() override
    {
        DokumentFixture::SetUp();
        // The table tests call SetUp again on the same object, so members keep the previous row's
        // values unless they are reset here. The single-picture flag, for one, is set by a row of
        // the sort test.
        m_fake = RecordingFeedback();
        m_log.clear();
        m_rahmen.einzelbild = false;
        doc().SetRahmen(&m_rahmen);
        doc().AddView(&m_view);
        anlegenUndAuswaehlen(u"db"_s, u"Bilder"_s, 5);
        // An ASSERT inside a helper only leaves the helper, so its failure has to be asked for
        // here.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(doc().OpenDatabase());
        ASSERT_TRUE(doc().GetKuvo()->ReadAll(doc().GetBilder(), 0));
        // Drops what opening and reading the database logged; the tests expect only the entries of
        // their command.
        m_log.clear();

        m_dienste = FakeRahmenDienste();
        m_dienste.neuZeichnen = [this] { m_log.append(u"Rahmen:Zeichnen"_s); };
        m_dienste.paneAnzahl = [this](qsizetype n) { m_log.append(u"Pane144:%1"_s.arg(n)); };
        // The single-picture state as the document's frame knows it.
        m_dienste.istEinzelbild = [this] { return m_rahmen.IsEinzelbildAnzeige(); };
        // Keeps working with the document, the map and the services from outside, so the object is
        // created last and destroyed first.
        m_pBefehle = std::make_unique<CSuchBefehle>(doc(), m_map, &m_dienste);
    }
    void TearDown() override
    {
        // Goes first, while document and map are still in place. The map is not rebuilt between
        // rows: handlers left in it would make the next row's "off until attached" check fail.
        m_pBefehle.reset();
        doc().RemoveView(&m_view);
        DokumentFixture::TearDown();
    }

    /// The log without the frame's status refreshes the database walk asks for.
    QStringList ablauf() const
    {
        // Filters a copy and keeps the order, so m_log itself stays complete.
        QStringList liste;
        for (const QString& s : m_log)
            if (s != u"Rahmen:Status"_s)
                liste.append(s);
        return liste;
    }

    /// Takes the first two pictures out of the shown list, as a search result would.
    void zweiEntfernen()
    {
        for (int i = 0; i < 2; ++i) {
            // Index 0 both times, because the list closes up after a removal: keys 1 and 2 go, 3,
            // 4 and 5 stay. The picture is deleted only after it has left the list.
            CBild* pBild = doc().GetBilder().GetAt(0);
            doc().GetBilder().RemoveBild(pBild);
            delete pBild;
        }
    }

    FakeView m_view { u"Bild"_s, m_log };
    CCommandMap m_map;
    FakeRahmenDienste m_dienste;
    std::unique_ptr<CSuchBefehle> m_pBefehle;
};

} // namespace

TEST_F(SuchBefehleTest, EachSearchSendsItsHintsAroundTheWalkAndTheResult)
{
    // Every row begins with these two entries, and a cancelled dialog must add nothing to them.
    const QStringList vorher { u"Bild:13"_s, u"Dialog:DoModal"_s };
    const QStringList nachOk = vorher + QStringList { u"Rahmen:Zeichnen"_s };
    struct Fall
    {
        unsigned nID;
        bool bOk;
        // Whether the result step takes two pictures out. The first row sets it along with a
        // cancel: its list must still be 1 to 5, since the result step does not run.
        bool bErgebnisAendertListe;
        QStringList erwartet;
        QList<qint64> keys;
    };
    const QList<qint64> alle { 1, 2, 3, 4, 5 };
    const QList<qint64> rest { 3, 4, 5 };
    // The rows differ in how often hint 15 is sent, whether hint 11 follows the result and whether
    // the count is shown. "Pane144:3" is the five pictures less the two removed, so the count has
    // to be taken after the result step.
    const Fall faelle[] = {
        { Res::ID_BILDER_SUCHEN, false, true, vorher, alle },
        { Res::ID_BILDER_SUCHEN, true, true,
            nachOk
                + QStringList { u"Bild:15"_s, u"Bild:15"_s, u"Dialog:ShowResult 5"_s, u"Bild:11"_s,
                    u"Pane144:3"_s },
            rest },
        { Res::ID_BILDER_SUCHEN_ERWEITERT, true, true,
            nachOk
                + QStringList { u"Bild:15"_s, u"Bild:15"_s, u"Dialog:ShowResult 5"_s, u"Bild:11"_s,
                    u"Pane144:3"_s },
            rest },
        // The word list: no list hint, no count; the shown list stays.
        { Res::ID_WORTLISTE, true, false, nachOk + QStringList { u"Bild:15"_s, u"Dialog:ShowResult 5"_s },
            alle },
        { Res::ID_WORTLISTE, false, false, vorher, alle },
        { Res::ID_BILDVERGLEICH, true, false,
            nachOk + QStringList { u"Bild:15"_s, u"Dialog:CompareBilder 5"_s, u"Bild:11"_s }, alle },
        { Res::ID_SUCHEN_FARBEN, true, true,
            nachOk + QStringList { u"Bild:15"_s, u"Dialog:ShowResult 5"_s, u"Bild:11"_s }, rest },
        { Res::ID_SUCHEN_BILDDATEN, true, true,
            nachOk + QStringList { u"Bild:15"_s, u"Dialog:ShowResult 5"_s, u"Bild:11"_s, u"Pane144:3"_s },
            rest },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.nID << (f.bOk ? " OK" : " Abbruch"));
        // The test framework has already run SetUp once, so each row first takes the old fixture
        // down. The framework's own TearDown then closes the last row.
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(m_map.HasCommand(f.nID)) << "off until the search library attaches its dialog";
        QWidget* pParent = nullptr;
        // The references to the row's locals hold because the factory is called only from OnCmdMsg
        // below.
        m_pBefehle->SetzeSuchDialog(f.nID, [&](QWidget* p) {
            pParent = p;
            return std::make_unique<FakeSuchDialog>(m_log, f.bOk, [&] {
                if (f.bErgebnisAendertListe)
                    zweiEntfernen();
            });
        });
        ASSERT_TRUE(m_map.OnCmdMsg(f.nID));
        EXPECT_EQ(ablauf(), f.erwartet);
        EXPECT_EQ(listenKeys(), f.keys);
        // That the factory ran at all is shown by "Dialog:DoModal" in the log; this checks the
        // parent it was given.
        EXPECT_EQ(pParent, nullptr);
    }
}

TEST_F(SuchBefehleTest, OnlyTheSixSearchesCanBeAttachedAndDetached)
{
    const auto fabrik = [this](QWidget*) { return std::make_unique<FakeSuchDialog>(m_log, false, nullptr); };
    // Ids that are not searches are ignored rather than registered. Sorting has its own setter,
    // used further down.
    m_pBefehle->SetzeSuchDialog(Res::ID_SORTIEREN, fabrik);
    m_pBefehle->SetzeSuchDialog(Res::ID_BILDER_LOESCHEN, fabrik);
    EXPECT_FALSE(m_map.HasCommand(Res::ID_SORTIEREN));
    EXPECT_FALSE(m_map.HasCommand(Res::ID_BILDER_LOESCHEN));

    m_pBefehle->SetzeSuchDialog(Res::ID_SUCHEN_FARBEN, fabrik);
    EXPECT_TRUE(m_map.HasCommand(Res::ID_SUCHEN_FARBEN));
    // An empty factory detaches the dialog and switches the command off again.
    m_pBefehle->SetzeSuchDialog(Res::ID_SUCHEN_FARBEN, {});
    EXPECT_FALSE(m_map.HasCommand(Res::ID_SUCHEN_FARBEN));

    // The object dies before the frame's map: no handler may be left pointing at it.
    m_pBefehle->SetzeSuchDialog(Res::ID_WORTLISTE, fabrik);
    m_pBefehle->SetzeSortierDialog([](QWidget*) { return std::optional<ISuchAnschluss::SortierWahl>(); });
    m_pBefehle.reset();
    EXPECT_FALSE(m_map.HasCommand(Res::ID_WORTLISTE));
    EXPECT_FALSE(m_map.HasCommand(Res::ID_SORTIEREN));
}

TEST_F(SuchBefehleTest, SortingSortsAfterOkAndRedrawsOnlyTheGrid)
{
    using Wahl = std::optional<ISuchAnschluss::SortierWahl>;
    const int nBeschreibung = CBildArray::SORT_BESCHREIBUNG;
    const int nSortNr = CBildArray::SORT_SORTNR;
    struct Fall
    {
        const char* name;
        // No value means the dialog was cancelled. Otherwise the first list holds the sort keys in
        // order of rank, the second their directions: 1 ascending, 0 descending.
        Wahl wahl;
        bool bEinzelbild;
        QStringList erwartet;
        QList<qint64> keys;
    };
    // Redraw, hint 13, then hint 11 for the grid; in single-picture mode the last one is left out.
    const QStringList gitter { u"Rahmen:Zeichnen"_s, u"Bild:13"_s, u"Bild:11"_s };
    // In the two-key row, sort number 1 belongs to keys 2, 4, 5 and number 2 to keys 1, 3, which
    // gives 2 4 5 1 3. With the direction 0 for the number alone, 1 and 3 come first, and the
    // descriptions still ascend within each group.
    const Fall faelle[] = {
        { "abgebrochen", std::nullopt, false, {}, { 1, 2, 3, 4, 5 } },
        { "absteigend", ISuchAnschluss::SortierWahl { { nBeschreibung }, { 0 } }, false, gitter,
            { 5, 4, 3, 2, 1 } },
        { "Einzelbild", ISuchAnschluss::SortierWahl { { nBeschreibung }, { 0 } }, true,
            { u"Rahmen:Zeichnen"_s, u"Bild:13"_s }, { 5, 4, 3, 2, 1 } },
        // Sort numbers 2 1 2 1 1: equal ones are ordered by the second key.
        { "zwei Schlüssel", ISuchAnschluss::SortierWahl { { nSortNr, nBeschreibung }, { 1, 1 } }, false,
            gitter, { 2, 4, 5, 1, 3 } },
        // A key without its direction ascends.
        { "Richtung fehlt", ISuchAnschluss::SortierWahl { { nSortNr, nBeschreibung }, { 0 } }, false, gitter,
            { 1, 3, 2, 4, 5 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const int sortNr[] = { 2, 1, 2, 1, 1 };
        // Set on the freshly read list, so position i is the picture with key i + 1.
        for (int i = 0; i < 5; ++i)
            doc().GetBilder().GetAt(i)->m_nSort = sortNr[i];
        // Has to follow SetUp, which switches the flag off.
        m_rahmen.einzelbild = f.bEinzelbild;
        EXPECT_FALSE(m_map.HasCommand(Res::ID_SORTIEREN));
        m_pBefehle->SetzeSortierDialog([&](QWidget*) { return f.wahl; });
        ASSERT_TRUE(m_map.OnCmdMsg(Res::ID_SORTIEREN));
        EXPECT_EQ(ablauf(), f.erwartet);
        EXPECT_EQ(listenKeys(), f.keys);
    }
}
