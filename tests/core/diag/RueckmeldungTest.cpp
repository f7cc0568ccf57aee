#include "core/diag/Rueckmeldung.h"

#include <gtest/gtest.h>

namespace {

class RecordingRueckmeldung : public CRueckmeldung
{
public:
    int ProgMessageBox(int art, const QString& text) override
    {
        shown.append({ art, text });
        return answer;
    }
    QList<QPair<int, QString>> shown;
    int answer = IDOK;
};

TEST(Rueckmeldung, SilentDefaultsNeverAbortAndAnswerCautiously)
{
    SetRueckmeldung(nullptr);
    struct
    {
        int art;
        int expected;
    } cases[] = {
        { CRueckmeldung::ART_FEHLER, CRueckmeldung::IDOK },
        { CRueckmeldung::ART_STATUSZEILE, 0 },
        { CRueckmeldung::ART_JA_NEIN, CRueckmeldung::IDNO },
        { CRueckmeldung::ART_JA_NEIN_ABBRECHEN, CRueckmeldung::IDCANCEL },
        { 42, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rueckmeldung().ProgMessageBox(c.art, QStringLiteral("x")), c.expected) << c.art;
    EXPECT_FALSE(Rueckmeldung().IsAbbruch());
    EXPECT_EQ(Rueckmeldung().FrageJaNeinAbbrechen(QStringLiteral("?")), CRueckmeldung::Abbrechen);
}

TEST(Rueckmeldung, MessagesComeFromTheStringTableThroughTheInstalledObject)
{
    RecordingRueckmeldung fake;
    SetRueckmeldung(&fake);
    fake.answer = CRueckmeldung::IDYES;
    EXPECT_EQ(ProgMessageBox(CRueckmeldung::ART_JA_NEIN, 177, { QStringLiteral("/x/Korvinax.info") }),
              CRueckmeldung::IDYES);
    fake.answer = CRueckmeldung::IDNO;
    EXPECT_EQ(fake.FrageJaNeinAbbrechen(QStringLiteral("?")), CRueckmeldung::Nein);
    SetRueckmeldung(nullptr);
    ASSERT_EQ(fake.shown.size(), 2);
    EXPECT_EQ(fake.shown[0].first, CRueckmeldung::ART_JA_NEIN);
    EXPECT_EQ(fake.shown[0].second, QStringLiteral("Die Datei: \"/x/Korvinax.info\" ist nicht vorhanden."));
    EXPECT_EQ(fake.shown[1].first, CRueckmeldung::ART_JA_NEIN_ABBRECHEN);
}

} // namespace
