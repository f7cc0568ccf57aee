// The transition table, its lookup by row and the list of allowed transitions read from the
// slide-show settings.

#include "platform/ini/PrivateProfile.h"
#include "presentation/Ueberblendung.h"
#include "resources/StringTable.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace {

using T = CUeberblendung;

// Ids come back in row order, and the list tests below rely on it: they compare whole QLists, so
// an expected list must have the order of the table as well as its contents.
QList<int> AlleIds()
{
    QList<int> ids;
    for (int i = 0; i < T::UEBERBLENDUNG_ANZAHL; ++i)
        ids.append(T::UEBERBLENDUNG_TABELLE[i].nId);
    return ids;
}

TEST(UeberblendungTabelle, RowsAreUniqueNamedAndInTheirRanges)
{
    QSet<int> ids, texte;
    for (int i = 0; i < T::UEBERBLENDUNG_ANZAHL; ++i) {
        const auto& e = T::UEBERBLENDUNG_TABELLE[i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(!ids.contains(e.nId)) << "effect id twice: " << e.nId;
        EXPECT_TRUE(!texte.contains(e.nTextId)) << "name twice: " << e.nTextId;
        ids.insert(e.nId);
        texte.insert(e.nTextId);
        EXPECT_GE(e.nTextId, 850);
        EXPECT_LE(e.nTextId, 987);
        EXPECT_FALSE(StringTable::load(e.nTextId).isEmpty());
        // The check works one way: an id in a gap such as 124 to 149 or 233 to 299 fails, but
        // nothing here asks that each number inside a range has a row.
        const bool inBereich = (e.nId >= 1 && e.nId <= 99) || (e.nId >= 120 && e.nId <= 123)
            || (e.nId >= 150 && e.nId <= 156) || (e.nId >= 208 && e.nId <= 232)
            || (e.nId >= 300 && e.nId <= 315);
        EXPECT_TRUE(inBereich) << e.nId;
    }
    // A set drops duplicates, so together with the checks in the loop this also fixes the number
    // of rows at 127, with 126 as the last index.
    EXPECT_EQ(ids.size(), 127);
}

// Ties row numbers to their contents, so inserting or moving a row fails here even if ids and
// names stay unique. Text ids do not follow the rows: row 7 has 858 and row 8 has 857.
TEST(UeberblendungTabelle, SampleRowsAsUsersKnowThem)
{
    struct Fall
    {
        int zeile;
        int textId;
        int id;
        int variante;
        // UTF-16 literal, read up to its terminating zero. The comparison is exact, so umlauts,
        // spelling and the double space in row 83 all count.
        const char16_t* name;
        bool mitEffekt;
    };
    const Fall faelle[] = {
        { 0, 850, 1, 0, u"Weiche Blende", true },
        { 7, 858, 8, 0, u"Überschieben von oben nach unten", true },
        { 8, 857, 9, 0, u"Überschieben von rechts oben nach links unten", true },
        { 12, 944, 63, 2, u"Überschieben 2 Rauten von innen nach außen", true },
        { 18, 939, 42, 10, u"Überschieben diagonal von außen nach innen (2)", true },
        { 19, 950, 300, 0, u"Überschieben von der Mitte nach links/rechts, große Sägezähne", true },
        { 34, 945, 64, 0, u"Überschieben 4 Dreicke von innen nach außen", true },
        { 39, 871, 16, 1, u"Überschieben Kreis von außen nach innen", true },
        { 64, 863, 51, 1, u"Zoom von der Mitte nach außen (vertikal)", true },
        { 69, 967, 71, 4, u"Zoom von der Mitte nach außen (horizontal verzerrt)", true },
        { 72, 872, 93, 1, u"Einschieben von links oben (über grau)", true },
        { 77, 972, 98, 0, u"Wechseln", true },
        { 83, 885, 57, 4, u"Drehen und Zoomen doppelt aus der Mitte  (gegen Uhrzeigerrichtung)", true },
        { 122, 918, 220, 0, u"Seite aufrollen", true },
        { 126, 935, 62, 3, u"Zoomen mehrere Rechtecke verkleinern", true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        const auto& e = T::UEBERBLENDUNG_TABELLE[f.zeile];
        EXPECT_EQ(e.nTextId, f.textId);
        EXPECT_EQ(e.nId, f.id);
        EXPECT_EQ(e.nVariante, f.variante);
        EXPECT_EQ(e.pEffekt != nullptr, f.mitEffekt);
        EXPECT_EQ(StringTable::load(e.nTextId), QString::fromUtf16(f.name));
    }
}

// The comparison holds in both directions: a row whose id is in the set needs an effect, and a row
// whose id is not must have a null pointer. A new row therefore needs its id entered here as soon
// as it gets an effect.
TEST(UeberblendungTabelle, FirstFamiliesHaveTheirEffects)
{
    const QSet<int> mitEffekt = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 36, 39, 40, 41, 42,
        50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 63, 68, 69, 70, 71, 90, 92, 93, 94, 95, 96, 97, 98, 99,
        // seams, stars, arcs, sweeps, tiles, ribbons, turn-over, page roll
        17, 18, 19, 20, 21, 22, 23, 24, 120, 121, 122, 123, 150, 151, 152, 153, 154, 155, 156, 208, 209, 210,
        211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230,
        231, 232, 300, 301, 302, 303, 304, 305, 306, 307, 310, 311, 312, 313, 314, 315,
        // figures and the date
        25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 37, 38, 43, 44, 45, 46, 61, 62, 64, 65, 66, 67 };
    for (int i = 0; i < T::UEBERBLENDUNG_ANZAHL; ++i) {
        const auto& e = T::UEBERBLENDUNG_TABELLE[i];
        EXPECT_EQ(e.pEffekt != nullptr, mitEffekt.contains(e.nId)) << e.nId;
    }
}

TEST(UeberblendungTabelle, GetEintragWithinAndBeyondTheRows)
{
    struct Fall
    {
        int index;
        bool ergebnis;
        int textId;
        int id;
    };
    const Fall faelle[] = {
        { 0, true, 850, 1 },
        { 126, true, 935, 62 },
        { 66, true, 964, 68 },
        { -1, false, -7, -8 },
        { 127, false, -7, -8 },
        { 100000, false, -7, -8 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.index);
        // Two different start values that no row uses show that a refused index leaves both
        // outputs untouched, and that text id and id are not swapped.
        int textId = -7, id = -8;
        EXPECT_EQ(T::GetEintrag(f.index, &textId, &id), f.ergebnis);
        EXPECT_EQ(textId, f.textId);
        EXPECT_EQ(id, f.id);
    }
    // Callers walk the rows until the lookup says no.
    int n = 0;
    // Both outputs may be null. The loop ends only because the lookup refuses index 127, the first
    // one past the rows.
    while (T::GetEintrag(n, nullptr, nullptr))
        ++n;
    EXPECT_EQ(n, 127);
}

TEST(UeberblendungTabelle, AllowedListLeavesOutTheListedIds)
{
    struct Fall
    {
        const char* name;
        QString liste;
        // Ids that must be gone from the result. In "5,,7" the 7 comes after the empty field, so
        // it stays allowed and is not listed here.
        QList<int> fehlend; ///< removed once each
    };
    QStringList alle;
    // Feeds the "every id" case, which must leave nothing but the caller's own entry. It also
    // makes a long value: a reader that cut it short would leave the last ids in the result.
    for (int id : AlleIds())
        alle.append(QString::number(id));
    const Fall faelle[] = {
        { "empty", QString(), {} },
        { "three ids", QStringLiteral("3,17,120"), { 3, 17, 120 } },
        { "repeated id removed once", QStringLiteral("5,7,5"), { 5, 7 } },
        { "empty field ends the list", QStringLiteral("5,,7"), { 5 } },
        { "unknown id ignored", QStringLiteral("9999,0,4"), { 4 } },
        { "trailing comma", QStringLiteral("98,"), { 98 } },
        { "every id", alle.join(u','), AlleIds() },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A new directory for each case, so no case finds the list written by the one before.
        TempTree tmp;
        PrivateProfile ini(tmp.file(QStringLiteral("Korvinax.ini")));
        // Null, not merely empty: the "empty" case writes no key at all and so covers a missing
        // setting, where every id stays allowed.
        if (!f.liste.isNull()) {
            ASSERT_TRUE(
                ini.WriteString(QStringLiteral("DIASHOW"), QStringLiteral("NoUeberblendung"), f.liste));
        }
        QList<int> erwartet = AlleIds();
        // Ids are unique in the table, so one removeOne per id is enough, also for "5,7,5", where
        // the second 5 finds nothing left to remove.
        for (int id : f.fehlend)
            erwartet.removeOne(id);
        QList<int> ids { -5 }; // what the caller had stays in front
        T::GetUeberblendungsListe(ini, ids);
        // Put in front only after the removals. The function has to append to the caller's list
        // without clearing or sorting it.
        erwartet.prepend(-5);
        EXPECT_EQ(ids, erwartet);
    }
}

// Runs the same ini twice, writable and read-only. The resulting list must be the same both times;
// only the fate of the old key differs.
TEST(UeberblendungTabelle, OldKeyIsDeletedUnlessTheIniIsReadOnly)
{
    for (const bool schreibgeschuetzt : { false, true }) {
        SCOPED_TRACE(schreibgeschuetzt);
        TempTree tmp;
        const QString pfad = tmp.file(QStringLiteral("Korvinax.ini"));
        {
            // The inner block ends the writing object before the permissions change and the file
            // is opened again.
            PrivateProfile ini(pfad);
            ASSERT_TRUE(ini.WriteString(QStringLiteral("DIASHOW"), QStringLiteral("Ueberblendung"), "1,2,3"));
            ASSERT_TRUE(ini.WriteString(QStringLiteral("DIASHOW"), QStringLiteral("NoUeberblendung"), "1"));
        }
        if (schreibgeschuetzt)
            QFile::setPermissions(pfad, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        PrivateProfile ini(pfad);
        QList<int> ids;
        T::GetUeberblendungsListe(ini, ids);
        // 127 rows less id 1. Had the old key "1,2,3" been taken as an exclusion list too, 2 and 3
        // would be missing as well and 124 would remain.
        EXPECT_EQ(ids.size(), 126);
        EXPECT_FALSE(ids.contains(1));
        // A second object on the same path, so the checks do not depend on what the first one
        // holds in memory.
        PrivateProfile nachher(pfad);
        // The expected value is the flag itself: the old key survives exactly when the file was
        // read-only.
        EXPECT_EQ(
            nachher.HasKey(QStringLiteral("DIASHOW"), QStringLiteral("Ueberblendung")), schreibgeschuetzt);
        EXPECT_EQ(nachher.GetString(QStringLiteral("DIASHOW"), QStringLiteral("NoUeberblendung")), "1");
        // Gives write permission back, since Windows refuses to delete a read-only file.
        QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner);
    }
}

} // namespace
