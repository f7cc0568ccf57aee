/*
 * Checks how messages, questions and progress reach the feedback object installed in the core
 * services, and what is answered when there is none. The fixture installs a recording object, the
 * tests call through the global dispatcher or the free message function, and then compare what the
 * recorder noted. The larger part deals with MessageHold: while a hold is alive, boxes are
 * answered at once with the silent defaults and queued, while other calls go straight through.
 * Releasing a hold passes its queue on, either to the hold around it or to the installed object,
 * and a hold destroyed without release discards its queue.
 */
#include "core/diag/Rueckmeldung.h"

#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The fixture has the same name as the global dispatcher function, so the tests must write
// ::Rueckmeldung() to reach the function and not this class.
class Rueckmeldung : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &fake; });
    }
    RecordingFeedback fake;
};

TEST_F(Rueckmeldung, SilentDefaultsNeverAbortAndAnswerCautiously)
{
    // Removes the recorder that SetUp installed, so the silent defaults answer.
    changeServices([](CoreServices& s) { s.ui.feedback = nullptr; });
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
    // Questions get the answer that commits to least: No, or Cancel where the box offers it. The
    // kind 42 gets 0, just as the status line does.
    for (const auto& c : cases)
        EXPECT_EQ(::Rueckmeldung().ProgMessageBox(c.art, QStringLiteral("x")), c.expected) << c.art;
    EXPECT_FALSE(::Rueckmeldung().IsAbbruch());
    EXPECT_EQ(::Rueckmeldung().FrageJaNeinAbbrechen(QStringLiteral("?")), CRueckmeldung::Abbrechen);
}

TEST_F(Rueckmeldung, MessagesComeFromTheStringTableThroughTheInstalledObject)
{
    fake.answer = CRueckmeldung::IDYES;
    // The number selects the text from the string table and the list fills its gap; the finished
    // sentence is checked below.
    EXPECT_EQ(ProgMessageBox(CRueckmeldung::ART_JA_NEIN, 177, { QStringLiteral("/x/Korvinax.info") }),
        CRueckmeldung::IDYES);
    fake.answer = CRueckmeldung::IDNO;
    // The three-way question is built on ProgMessageBox: the recorder sees a box of the
    // yes/no/cancel kind, and its IDNO comes back as Nein.
    EXPECT_EQ(fake.FrageJaNeinAbbrechen(QStringLiteral("?")), CRueckmeldung::Nein);
    changeServices([](CoreServices& s) { s.ui.feedback = nullptr; });
    // Stops the test here if a box is missing, since the next lines index both entries.
    ASSERT_EQ(fake.shown.size(), 2);
    EXPECT_EQ(fake.shown[0].first, CRueckmeldung::ART_JA_NEIN);
    EXPECT_EQ(fake.shown[0].second, QStringLiteral("Die Datei: \"/x/Korvinax.info\" ist nicht vorhanden."));
    EXPECT_EQ(fake.shown[1].first, CRueckmeldung::ART_JA_NEIN_ABBRECHEN);
}

// ---- holding message boxes ----------------------------------------------------------------

// Every member but the boxes, called through the dispatcher as the core calls them.
void allesAusserBoxen(CRueckmeldung& r)
{
    r.ResetAbbruch();
    // Needs a caller that has set the recorder's abbruch to true. The silent default is false, so
    // true proves that the question reached the installed object even during a hold.
    EXPECT_TRUE(r.IsAbbruch());
    r.SetStatusText(QStringLiteral("Status"));
    r.ShowFoundCount(7);
    r.FortschrittStart(10, QStringLiteral("Lesen"));
    r.FortschrittPos(3);
    r.FortschrittEnde();
    r.FehlerListeLeeren();
    r.AddFehlerZeile(QStringLiteral("Zeile 1"));
    r.ZeigeFehlerListe(QStringLiteral("Titel"));
}

TEST_F(Rueckmeldung, AHoldKeepsBoxesButLetsEverythingElseThrough)
{
    fake.abbruch = true;
    // Differs from every default answer expected below, so a result shows whether the hold or the
    // recorder gave it.
    fake.answer = CRueckmeldung::IDYES;
    {
        MessageHold halten;
        EXPECT_TRUE(MessageHold::isHolding());
        // Boxes are answered as if nobody were there, whatever the installed object says.
        EXPECT_EQ(::Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER, QStringLiteral("a")),
            CRueckmeldung::IDOK);
        EXPECT_EQ(::Rueckmeldung().FrageJaNeinAbbrechen(QStringLiteral("b")), CRueckmeldung::Abbrechen);
        // Message number 0 gives an empty text, which is why the third box passed on below has an
        // empty string.
        EXPECT_EQ(ProgMessageBox(CRueckmeldung::ART_JA_NEIN, 0), CRueckmeldung::IDNO);
        ::Rueckmeldung().ShowSystemFehler(ENOENT);
        allesAusserBoxen(::Rueckmeldung());
        EXPECT_TRUE(fake.shown.isEmpty());
        // Progress, Esc, status, count and the error list reached the installed object.
        EXPECT_EQ(fake.abbruchFragen, 1);
        EXPECT_EQ(fake.statusTexts, QStringList { QStringLiteral("Status") });
        EXPECT_EQ(fake.counts, QList<qsizetype> { 7 });
        EXPECT_EQ(fake.progress,
            (QStringList {
                QStringLiteral("start 10 Lesen"), QStringLiteral("pos 3"), QStringLiteral("ende") }));
        // The error list is shown during the hold, ahead of the boxes asked for earlier, because
        // it does not count as a box here.
        EXPECT_EQ(fake.meldungen, QStringList { QStringLiteral("Liste:Titel\n\nZeile 1") });

        halten.release();
        EXPECT_FALSE(MessageHold::isHolding());
        // Passed on in order; the system error as the error box the system's text makes.
        const QString systemText = QString::fromLocal8Bit(std::strerror(ENOENT));
        // The recorder would now answer yes, but that no longer matters to the callers: they got
        // their answers when the boxes were queued.
        EXPECT_EQ(fake.shown,
            (QList<QPair<int, QString>> { { CRueckmeldung::ART_FEHLER, QStringLiteral("a") },
                { CRueckmeldung::ART_JA_NEIN_ABBRECHEN, QStringLiteral("b") },
                { CRueckmeldung::ART_JA_NEIN, QString() }, { CRueckmeldung::ART_FEHLER, systemText } }));
        // Released: later boxes are shown at once.
        EXPECT_EQ(::Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_JA_NEIN, QStringLiteral("c")),
            CRueckmeldung::IDYES);
        // Four boxes passed on by the release plus the one shown directly.
        EXPECT_EQ(fake.shown.size(), 5);
    }
    EXPECT_EQ(fake.shown.size(), 5) << "a released hold passes nothing on twice";
}

TEST_F(Rueckmeldung, AnUnreleasedHoldDropsItsBoxes)
{
    {
        MessageHold halten;
        ::Rueckmeldung().ShowFehler(QStringLiteral("erster Versuch"));
    }
    EXPECT_FALSE(MessageHold::isHolding());
    EXPECT_TRUE(fake.shown.isEmpty());
    ::Rueckmeldung().ShowFehler(QStringLiteral("danach"));
    // The recorder holds the later box alone, so the first one was discarded and not just delayed
    // until the next message.
    EXPECT_EQ(fake.meldungen, QStringList { QStringLiteral("1:danach") });
}

TEST_F(Rueckmeldung, NestedHoldsPassOnToTheHoldAroundThem)
{
    MessageHold aussen;
    ::Rueckmeldung().ShowFehler(QStringLiteral("1"));
    {
        MessageHold innen;
        ::Rueckmeldung().ShowFehler(QStringLiteral("2"));
        // Moves "2" into the outer queue behind "1". The inner object lives on to the end of the
        // block but no longer collects, so "3" lands in the outer queue as well.
        innen.release();
        EXPECT_TRUE(MessageHold::isHolding());
        ::Rueckmeldung().ShowFehler(QStringLiteral("3")); // the outer hold keeps it
    }
    {
        // Dropping this hold discards its own box only; the three already waiting in the outer
        // queue stay.
        MessageHold verworfen;
        ::Rueckmeldung().ShowFehler(QStringLiteral("nie"));
    }
    EXPECT_TRUE(fake.shown.isEmpty());
    aussen.release();
    EXPECT_EQ(fake.meldungen,
        (QStringList { QStringLiteral("1:1"), QStringLiteral("1:2"), QStringLiteral("1:3") }));
}

TEST_F(Rueckmeldung, HeldBoxesGoToTheObjectInstalledWhenReleased)
{
    // Declared before the hold so that it outlives it.
    RecordingFeedback spaeter;
    MessageHold halten;
    ::Rueckmeldung().ShowFehler(QStringLiteral("x"));
    // Swapped while the box is waiting: the receiver is looked up at release, not when the hold is
    // made or the box is queued.
    changeServices([&](CoreServices& s) { s.ui.feedback = &spaeter; });
    halten.release();
    EXPECT_TRUE(fake.shown.isEmpty());
    EXPECT_EQ(spaeter.meldungen, QStringList { QStringLiteral("1:x") });
}

} // namespace
