// The main window's title text.

#include "shell/services/FensterTitel.h"

#include <gtest/gtest.h>

namespace {

// Checks the title as a table of text, database and expected result.
struct Case
{
    QString text;
    std::optional<QString> datenbank; // nullopt: no database open
    QString titel;
};

TEST(FensterTitel, TextOrProgramNameWithTheDatabase)
{
    // A given text stands alone, even with a database open. Without one the program name leads,
    // and an open database with an empty name still differs from none: "Korvinax - " against
    // "Korvinax - Keine Korvinax vorhanden".
    const QList<Case> cases = {
        { QString(), std::nullopt, QStringLiteral("Korvinax - Keine Korvinax vorhanden") },
        { QString(), QStringLiteral("Urlaub 2024"), QStringLiteral("Korvinax - Urlaub 2024") },
        { QString(), QString(), QStringLiteral("Korvinax - ") },
        { QStringLiteral("Suche: Rügen"), QStringLiteral("Urlaub 2024"), QStringLiteral("Suche: Rügen") },
        { QStringLiteral("Suche"), std::nullopt, QStringLiteral("Suche") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titel.toStdString());
        EXPECT_EQ(FensterTitel::Text(c.text, c.datenbank), c.titel);
    }
}

} // namespace
