// The computing half of the transition test on the hand-driven clock: row texts, passes and
// runs, averages, the three sorts and a sort in the middle of a run.

#include "presentation/UeberblendungTestLauf.h"
#include "tests/presentation/UeberblendungFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using namespace ueb_test;
using L = CUeberblendungTestLauf;
using T = CUeberblendung;

// Runs `schritte` computations, the k-th (0-based, over the whole run) taking zeit(k) ms.
void Rechne(L& lauf, FakeUmgebung& fake, int schritte, const std::function<qint64(int)>& zeit)
{
    for (int k = 0; k < schritte; ++k) {
        fake.rechenzeit = zeit(k);
        ASSERT_GE(lauf.Schritt(), 0);
    }
}

TEST(UeberblendungTestLauf, RowsNameEveryTransitionWithItsRow)
{
    FakeUmgebung fake;
    L lauf(fake.umgebung());
    ASSERT_EQ(int(lauf.Zeilen().size()), T::UEBERBLENDUNG_ANZAHL);
    struct Fall
    {
        int zeile;
        const char16_t* text;
        int id;
    };
    const Fall faelle[] = {
        { 0, u"Weiche Blende (0)", 1 },
        { 48, u"Überschieben Datum Uhrzeit (48)", 35 },
        { 126, u"Zoomen mehrere Rechtecke verkleinern (126)", 62 },
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(lauf.Text(f.zeile, L::SPALTE_NAME), QString::fromUtf16(f.text));
        EXPECT_EQ(lauf.Zeilen()[size_t(f.zeile)].nId, f.id);
        EXPECT_EQ(lauf.Text(f.zeile, L::SPALTE_ZEIT), u"0"_s);
        EXPECT_EQ(lauf.Text(f.zeile, L::SPALTE_DURCHLAUF), u"0"_s);
    }
    EXPECT_TRUE(lauf.Text(127, 0).isEmpty());
    EXPECT_TRUE(lauf.Text(0, 3).isEmpty());
}

TEST(UeberblendungTestLauf, PassesCountRunsAndAverageWholeMilliseconds)
{
    FakeUmgebung fake;
    L lauf(fake.umgebung());
    EXPECT_EQ(lauf.Schritt(), -1); // no run yet
    ASSERT_TRUE(lauf.Start(100, 100));
    EXPECT_TRUE(lauf.Laeuft());
    // One pass at 3 ms, a second at 4 ms: 7 ms over 2 runs shows 3.
    Rechne(lauf, fake, T::UEBERBLENDUNG_ANZAHL, [](int) { return 3; });
    for (int i = 0; i < T::UEBERBLENDUNG_ANZAHL; ++i) {
        ASSERT_EQ(lauf.Text(i, L::SPALTE_DURCHLAUF), u"1"_s) << i;
        ASSERT_EQ(lauf.Text(i, L::SPALTE_ZEIT), u"3"_s) << i;
    }
    EXPECT_EQ(lauf.Index(), T::UEBERBLENDUNG_ANZAHL);
    Rechne(lauf, fake, T::UEBERBLENDUNG_ANZAHL, [](int) { return 4; });
    EXPECT_EQ(lauf.Text(0, L::SPALTE_ZEIT), u"3"_s);
    EXPECT_EQ(lauf.Text(126, L::SPALTE_DURCHLAUF), u"2"_s);
    // A computation under a tick shows 0.
    fake.rechenzeit = 0;
    EXPECT_EQ(lauf.Schritt(), 0);
    EXPECT_EQ(lauf.Zeilen()[0].nSumme, 7);
    EXPECT_EQ(lauf.Text(0, L::SPALTE_ZEIT), u"2"_s);

    // Stopping keeps the numbers; a new start sets them back.
    lauf.Stopp();
    EXPECT_FALSE(lauf.Laeuft());
    EXPECT_EQ(lauf.Schritt(), -1);
    EXPECT_EQ(lauf.Text(0, L::SPALTE_DURCHLAUF), u"3"_s);
    ASSERT_TRUE(lauf.Start(120, 100));
    EXPECT_EQ(lauf.Text(0, L::SPALTE_DURCHLAUF), u"0"_s);
    EXPECT_EQ(lauf.Index(), 0);
}

TEST(UeberblendungTestLauf, SortsTurnTheirDirectionAtEveryClick)
{
    FakeUmgebung fake;
    L lauf(fake.umgebung());
    ASSERT_TRUE(lauf.Start(100, 100));
    // Rows 0..5 run once at 10, 20, .. 60 ms; the rest has no run.
    Rechne(lauf, fake, 6, [](int k) { return 10 * (k + 1); });
    const int ids[6] = { 1, 2, 3, 4, 5, 6 };

    // Average, first click: descending, the rows without runs behind.
    lauf.Sortieren(L::SPALTE_ZEIT);
    EXPECT_EQ(lauf.Richtung(L::SPALTE_ZEIT), -1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lauf.Zeilen()[size_t(i)].nId, ids[5 - i]);
    for (int i = 6; i < T::UEBERBLENDUNG_ANZAHL; ++i)
        ASSERT_EQ(lauf.Zeilen()[size_t(i)].nLaeufe, 0);
    // Their order among themselves is the table's (stable).
    EXPECT_EQ(lauf.Zeilen()[6].nId, 7);
    EXPECT_EQ(lauf.Zeilen()[126].nId, 62);
    // Second click: ascending, the rows without runs still behind.
    lauf.Sortieren(L::SPALTE_ZEIT);
    EXPECT_EQ(lauf.Richtung(L::SPALTE_ZEIT), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lauf.Zeilen()[size_t(i)].nId, ids[i]);
    EXPECT_EQ(lauf.Zeilen()[6].nId, 7);

    // Runs, first click: the six with one run first.
    lauf.Sortieren(L::SPALTE_DURCHLAUF);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lauf.Zeilen()[size_t(i)].nLaeufe, 1);
    lauf.Sortieren(L::SPALTE_DURCHLAUF);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lauf.Zeilen()[size_t(T::UEBERBLENDUNG_ANZAHL - 1 - i)].nLaeufe, 1);

    // Names without regard to case: descending first, then ascending.
    for (const int richtung : { -1, 1 }) {
        lauf.Sortieren(L::SPALTE_NAME);
        EXPECT_EQ(lauf.Richtung(L::SPALTE_NAME), richtung);
        for (size_t i = 1; i < lauf.Zeilen().size(); ++i) {
            const int c = lauf.Zeilen()[i - 1].strText.compare(lauf.Zeilen()[i].strText, Qt::CaseInsensitive);
            ASSERT_LE(richtung * c, 0) << i;
        }
    }
    // A column that is none changes nothing.
    const auto vorher = lauf.Zeilen();
    lauf.Sortieren(7);
    EXPECT_EQ(lauf.Zeilen()[0].nId, vorher[0].nId);
}

TEST(UeberblendungTestLauf, SortInTheMiddleOfARunContinuesFromTheCurrentIndex)
{
    FakeUmgebung fake;
    L lauf(fake.umgebung());
    ASSERT_TRUE(lauf.Start(100, 100));
    Rechne(lauf, fake, 5, [](int) { return 1; });
    EXPECT_EQ(lauf.Index(), 5);
    lauf.Sortieren(L::SPALTE_DURCHLAUF); // the five run rows first
    EXPECT_EQ(lauf.Index(), 5);
    const int naechsteId = lauf.Zeilen()[5].nId;
    EXPECT_EQ(lauf.Zeilen()[5].nLaeufe, 0);
    EXPECT_EQ(lauf.Schritt(), 5);
    EXPECT_EQ(lauf.Zeilen()[5].nId, naechsteId);
    EXPECT_EQ(lauf.Zeilen()[5].nLaeufe, 1);
    // The pass ends at the last row and the next begins at the first.
    Rechne(lauf, fake, T::UEBERBLENDUNG_ANZAHL - 6, [](int) { return 1; });
    EXPECT_EQ(lauf.Schritt(), 0);
    for (const auto& z : lauf.Zeilen())
        ASSERT_GE(z.nLaeufe, 1);
}

} // namespace
