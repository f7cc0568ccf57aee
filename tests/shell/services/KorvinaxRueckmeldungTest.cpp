// The program's message boxes, status forwarding and error list, over fake seams; and the
// real box answering Enter and Esc with the buttons users expect.

#include "shell/services/KorvinaxRueckmeldung.h"
#include "shell/services/StatusAnzeige.h"

#include "tests/support/CoreServicesFixture.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using R = CRueckmeldung;
using Symbol = CKorvinaxRueckmeldung::Symbol;

// Checks how message kinds become boxes, status texts or nothing, and how progress and error lines
// are passed on. A fixture installs a CKorvinaxRueckmeldung as the program's feedback service,
// with recorders in place of the status bar, the box and the error list. Calls through
// ::Rueckmeldung() thus end in lists the tests compare, and m_answer plays the user's choice. The
// last tests leave the fixture aside and open real message boxes, which a timer started beforehand
// operates from inside the box's own event loop.
class RecordingStatus : public IStatusAnzeige
{
public:
    // Holds the calls as text in the order they came, so one list comparison checks kind,
    // arguments and order.
    QStringList calls;
    void SetStatusText(const QString& text) override { calls << QStringLiteral("text ") + text; }
    void ShowFoundCount(qsizetype count) override { calls << QStringLiteral("count %1").arg(count); }
    void FortschrittStart(int range, const QString& label) override
    {
        calls << QStringLiteral("start %1 %2").arg(range).arg(label);
    }
    void FortschrittPos(int pos) override { calls << QStringLiteral("pos %1").arg(pos); }
    void FortschrittEnde() override { calls << QStringLiteral("ende"); }
};

// Puts m_r behind ::Rueckmeldung() and replaces its outputs with recorders, so no test on this
// fixture has to wait for a user.
class RueckmeldungTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // Needs the services the base class sets up, so it comes after the base SetUp.
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_r; });
        m_r.SetStatusAnzeige(&m_status);
        // Stands in for the modal box: keeps the request and answers at once with m_answer.
        m_r.SetBoxSeam([this](const CKorvinaxRueckmeldung::BoxAnfrage& a) {
            m_boxes.append(a);
            return m_answer;
        });
        m_r.SetFehlerListeSeam([this](const QStringList& zeilen, const QString& titel, QWidget* owner) {
            m_listen.append({ zeilen, titel });
            m_listOwner = owner;
        });
    }
    void TearDown() override
    {
        // m_status is declared after m_r and so destroyed before it; detaching keeps m_r from
        // holding a pointer to a display that is gone.
        m_r.SetStatusAnzeige(nullptr);
        CoreServicesFixture::TearDown();
    }

    CKorvinaxRueckmeldung m_r;
    RecordingStatus m_status;
    QList<CKorvinaxRueckmeldung::BoxAnfrage> m_boxes;
    // Stays 0 until a test sets it, so tests that expect a button back must set it before they
    // ask.
    int m_answer = 0;
    QList<std::pair<QStringList, QString>> m_listen;
    QWidget* m_listOwner = nullptr;
};

// One message kind with the box request it should lead to. For kinds without a box the symbol,
// button and escape fields are not compared.
struct KindCase
{
    int art;
    bool box; // a box reaches the seam
    Symbol symbol;
    QList<int> buttons;
    int defaultButton;
    int escapeResult;
    // Set to IDOK even for kinds without a box, where the result must be 0; a call that asked the
    // fake box after all would be noticed.
    int answer; // what the fake box answers
    int result; // what ProgMessageBox returns
};

TEST_F(RueckmeldungTest, EachKindShowsItsBoxOrNone)
{
    // ART_VORGABE_NEIN moves the default button and nothing else. ART_JA_NEIN has default IDYES
    // and escape IDNO; with the flag the default is IDNO, the escape result stays IDNO, and an
    // answer of IDYES still comes back as IDYES. Unknown kinds such as 7, 0 and -1 show nothing
    // and return 0.
    const QList<KindCase> cases = {
        { R::ART_FEHLER, true, Symbol::Fehler, { R::IDOK }, R::IDOK, R::IDOK, R::IDOK, R::IDOK },
        { R::ART_AUSRUFEZEICHEN, true, Symbol::Ausrufezeichen, { R::IDOK }, R::IDOK, R::IDOK, R::IDOK,
            R::IDOK },
        { R::ART_STATUSZEILE, false, {}, {}, 0, 0, R::IDOK, 0 },
        { R::ART_INFORMATION, true, Symbol::Information, { R::IDOK }, R::IDOK, R::IDOK, R::IDOK, R::IDOK },
        { R::ART_JA_NEIN, true, Symbol::Frage, { R::IDYES, R::IDNO }, R::IDYES, R::IDNO, R::IDNO, R::IDNO },
        { R::ART_JA_NEIN_ABBRECHEN, true, Symbol::Frage, { R::IDYES, R::IDNO, R::IDCANCEL }, R::IDYES,
            R::IDCANCEL, R::IDCANCEL, R::IDCANCEL },
        { R::ART_JA_NEIN | R::ART_VORGABE_NEIN, true, Symbol::Frage, { R::IDYES, R::IDNO }, R::IDNO, R::IDNO,
            R::IDYES, R::IDYES },
        { R::ART_JA_NEIN_ABBRECHEN | R::ART_VORGABE_NEIN, true, Symbol::Frage,
            { R::IDYES, R::IDNO, R::IDCANCEL }, R::IDNO, R::IDCANCEL, R::IDNO, R::IDNO },
        { R::ART_STATUSZEILE | R::ART_VORGABE_NEIN, false, {}, {}, 0, 0, R::IDOK, 0 },
        { 7, false, {}, {}, 0, 0, R::IDOK, 0 },
        { 7 | R::ART_VORGABE_NEIN, false, {}, {}, 0, 0, R::IDOK, 0 },
        { 0, false, {}, {}, 0, 0, R::IDOK, 0 },
        { -1, false, {}, {}, 0, 0, R::IDOK, 0 },
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.art);
        // The recorders live for the whole test, so they are emptied before each case to keep the
        // counts below per case.
        m_boxes.clear();
        m_status.calls.clear();
        m_answer = c.answer;
        const QString text = QStringLiteral("Text %1").arg(c.art);
        EXPECT_EQ(::Rueckmeldung().ProgMessageBox(c.art, text), c.result);
        if (!c.box) {
            EXPECT_TRUE(m_boxes.isEmpty());
            // The flag is masked out before comparing, since a status line message carrying it
            // must still reach the status bar. For the remaining kinds without a box the list must
            // be empty.
            EXPECT_EQ(m_status.calls,
                (c.art & ~R::ART_VORGABE_NEIN) == R::ART_STATUSZEILE
                    ? QStringList { QStringLiteral("text ") + text }
                    : QStringList {});
            continue;
        }
        // Ends the test if no box came, before the first entry is read.
        ASSERT_EQ(m_boxes.size(), 1);
        const auto& box = m_boxes[0];
        EXPECT_EQ(box.caption, QStringLiteral("Korvinax"));
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.symbol, c.symbol);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.defaultButton, c.defaultButton);
        EXPECT_EQ(box.escapeResult, c.escapeResult);
        EXPECT_TRUE(m_status.calls.isEmpty());
    }
}

TEST_F(RueckmeldungTest, StringIdIsFormattedIntoTheBox)
{
    m_answer = R::IDOK;
    // 130 is "%s".
    EXPECT_EQ(ProgMessageBox(R::ART_FEHLER, 130, { QStringLiteral("Datei fehlt") }), R::IDOK);
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("Datei fehlt"));
    // String 0 gives an empty text, still a box.
    ProgMessageBox(R::ART_INFORMATION, 0);
    ASSERT_EQ(m_boxes.size(), 2);
    EXPECT_EQ(m_boxes[1].text, QString());
}

// The held answer equals the escape result: IDNO with two buttons, IDCANCEL with three, although
// the flag makes Nein the default in both.
TEST_F(RueckmeldungTest, HeldQuestionWithNeinAsDefaultAnswersNein)
{
    // Nobody is asked while boxes are held: the cautious answer must not depend on the
    // default-button flag.
    MessageHold hold;
    EXPECT_EQ(
        ::Rueckmeldung().ProgMessageBox(R::ART_JA_NEIN | R::ART_VORGABE_NEIN, QStringLiteral("?")), R::IDNO);
    EXPECT_EQ(
        ::Rueckmeldung().ProgMessageBox(R::ART_JA_NEIN_ABBRECHEN | R::ART_VORGABE_NEIN, QStringLiteral("?")),
        R::IDCANCEL);
    // The fake box was not asked, so the answers above did not come from m_answer.
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(RueckmeldungTest, SystemErrorShowsTheSystemTextAsErrorBox)
{
    m_answer = R::IDOK;
    for (const int code : { ENOENT, EACCES, ENOSPC }) {
        SCOPED_TRACE(code);
        m_boxes.clear();
        ::Rueckmeldung().ShowSystemFehler(code);
        ASSERT_EQ(m_boxes.size(), 1);
        EXPECT_EQ(m_boxes[0].symbol, Symbol::Fehler);
        EXPECT_EQ(m_boxes[0].caption, QStringLiteral("Korvinax"));
        // The expected text is fetched at run time, because the system's wording differs between
        // platforms and languages.
        EXPECT_EQ(m_boxes[0].text, QString::fromLocal8Bit(std::strerror(code)));
        // Without this, two empty texts would pass the comparison above.
        EXPECT_FALSE(m_boxes[0].text.isEmpty());
    }
}

// The active window comes first as owner; the main window is the fallback.
TEST_F(RueckmeldungTest, OwnerIsTheMainWindowWhenNoWindowIsActive)
{
    QWidget main;
    m_r.SetHauptfenster(&main);
    m_answer = R::IDOK;
    // With another window active the fallback would not be reached, and the first half would test
    // nothing.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ::Rueckmeldung().ProgMessageBox(R::ART_FEHLER, QStringLiteral("x"));
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0].owner, &main);

    QWidget other;
    other.show();
    other.activateWindow();
    // Activation arrives through the event loop, so the test waits for it before asking for the
    // second box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ::Rueckmeldung().ProgMessageBox(R::ART_FEHLER, QStringLiteral("y"));
    ASSERT_EQ(m_boxes.size(), 2);
    EXPECT_EQ(m_boxes[1].owner, &other);
}

TEST_F(RueckmeldungTest, StatusCountAndProgressReachTheStatusBar)
{
    ::Rueckmeldung().SetStatusText(QStringLiteral("Lese"));
    ::Rueckmeldung().ShowFoundCount(12);
    ::Rueckmeldung().FortschrittStart(100, QStringLiteral("Bilder"));
    ::Rueckmeldung().FortschrittPos(40);
    ::Rueckmeldung().FortschrittEnde();
    EXPECT_EQ(m_status.calls,
        (QStringList { QStringLiteral("text Lese"), QStringLiteral("count 12"),
            QStringLiteral("start 100 Bilder"), QStringLiteral("pos 40"), QStringLiteral("ende") }));

    // Before the main frame exists (and after it went away) nothing is shown anywhere.
    m_r.SetStatusAnzeige(nullptr);
    ::Rueckmeldung().SetStatusText(QStringLiteral("weg"));
    ::Rueckmeldung().ProgMessageBox(R::ART_STATUSZEILE, QStringLiteral("weg"));
    ::Rueckmeldung().FortschrittPos(1);
    // Still the five calls from above: the three made without a display were dropped, with no
    // failure and nothing saved up.
    EXPECT_EQ(m_status.calls.size(), 5);
}

TEST_F(RueckmeldungTest, ErrorListIsShownOnceWithItsLinesAndTitle)
{
    QWidget main;
    m_r.SetHauptfenster(&main);
    CRueckmeldung& r = ::Rueckmeldung();
    r.AddFehlerZeile(QStringLiteral("from an earlier run"));
    // Clears the line left by the earlier run, so the following show has nothing to display and
    // the seam is not called.
    r.FehlerListeLeeren();
    r.ZeigeFehlerListe(QStringLiteral("leer"));
    EXPECT_TRUE(m_listen.isEmpty()) << "an empty list shows nothing";

    r.AddFehlerZeile(QStringLiteral("1001: Datei fehlt"));
    r.AddFehlerZeile(QStringLiteral("1002: Vorschau kaputt"));
    r.ZeigeFehlerListe(QStringLiteral("Vorschaubilder"));
    ASSERT_EQ(m_listen.size(), 1);
    EXPECT_EQ(m_listen[0].first,
        (QStringList { QStringLiteral("1001: Datei fehlt"), QStringLiteral("1002: Vorschau kaputt") }));
    EXPECT_EQ(m_listen[0].second, QStringLiteral("Vorschaubilder"));
    // No window is shown in this test, so the owner falls back to the main window as it does for
    // boxes.
    EXPECT_EQ(m_listOwner, &main);
    EXPECT_TRUE(m_r.FehlerListe().isEmpty());

    // Called without a title and on a list the previous show has emptied, so the count stays at 1.
    r.ZeigeFehlerListe();
    EXPECT_EQ(m_listen.size(), 1) << "showing empties the list";
}

// ---- the real box ------------------------------------------------------------------------------

struct RealBoxCase
{
    int art;
    Qt::Key key;
    int result;
};

// Presses `key` in the box as soon as it is up.
void pressInBox(Qt::Key key)
{
    // Must be started before the box opens, since showing the box blocks the caller. The timer
    // then fires from the box's event loop and tries again every 10 ms until a message box is the
    // active modal widget.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The key is captured by value because this function has returned long before the timer fires.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the key is sent, so that no second press goes to a later box. deleteLater
        // is used because the timer is still emitting the signal that runs this code.
        timer->stop();
        timer->deleteLater();
        QTest::keyClick(box, key);
    });
    timer->start();
}

TEST(RealMessageBox, EnterTakesTheDefaultButtonAndEscTheCautiousOne)
{
    using K = CKorvinaxRueckmeldung;
    // Return and Enter follow the default button, so ART_JA_NEIN gives IDYES and with
    // ART_VORGABE_NEIN gives IDNO. Esc follows the escape result: IDNO with two buttons, IDCANCEL
    // with three, and IDOK where OK is the only button.
    const QList<RealBoxCase> cases = {
        { R::ART_FEHLER, Qt::Key_Return, R::IDOK },
        { R::ART_INFORMATION, Qt::Key_Escape, R::IDOK },
        { R::ART_JA_NEIN, Qt::Key_Return, R::IDYES },
        { R::ART_JA_NEIN, Qt::Key_Escape, R::IDNO },
        { R::ART_JA_NEIN | R::ART_VORGABE_NEIN, Qt::Key_Return, R::IDNO },
        { R::ART_JA_NEIN_ABBRECHEN, Qt::Key_Return, R::IDYES },
        { R::ART_JA_NEIN_ABBRECHEN, Qt::Key_Escape, R::IDCANCEL },
        { R::ART_JA_NEIN_ABBRECHEN | R::ART_VORGABE_NEIN, Qt::Key_Enter, R::IDNO },
    };
    for (const RealBoxCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("art %1 key %2").arg(c.art).arg(c.key).toStdString());
        pressInBox(c.key);
        // Builds the request and shows it directly, past the seam, so that the real buttons and
        // shortcuts are tested.
        EXPECT_EQ(K::ZeigeQMessageBox(K::MakeBoxAnfrage(c.art, QStringLiteral("Frage"), nullptr)), c.result);
    }
}

TEST(RealMessageBox, ButtonsCarryGermanTexts)
{
    using K = CKorvinaxRueckmeldung;
    const QList<std::pair<int, QStringList>> cases = {
        { R::ART_AUSRUFEZEICHEN, { QStringLiteral("OK") } },
        { R::ART_JA_NEIN, { QStringLiteral("Ja"), QStringLiteral("Nein") } },
        { R::ART_JA_NEIN_ABBRECHEN,
            { QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("Abbrechen") } },
    };
    for (const auto& [art, expected] : cases) {
        SCOPED_TRACE(art);
        QStringList seen;
        QString caption;
        auto* timer = new QTimer;
        timer->setInterval(10);
        // The locals may be captured by reference here, because ZeigeQMessageBox does not return
        // until the box is closed and they live longer than that.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen, &caption] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            timer->stop();
            timer->deleteLater();
            // Texts and caption are read before the Esc, while the box is still open.
            for (QAbstractButton* button : box->buttons())
                seen << button->text();
            caption = box->windowTitle();
            // Closes the box; without it ZeigeQMessageBox would wait for a user and the test would
            // hang.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        timer->start();
        K::ZeigeQMessageBox(K::MakeBoxAnfrage(art, QStringLiteral("Text"), nullptr));
        // Both lists are sorted because the order of buttons in a QMessageBox depends on the
        // platform's style; only the set of texts matters.
        seen.sort();
        QStringList want = expected;
        want.sort();
        EXPECT_EQ(seen, want);
        EXPECT_EQ(caption, QStringLiteral("Korvinax"));
    }
}

} // namespace
