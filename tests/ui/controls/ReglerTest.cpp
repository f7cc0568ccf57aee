/*
 * Puts CRegler, which couples a QSlider and a QLineEdit into one scaled value, through its
 * conversions, its setters and simulated user input. The ReglerText tests call the static
 * conversions without widgets; the ReglerTest ones attach a pair to dialog controls or build the
 * dialog themselves, set a range and then press keys or move the focus. Changes by the program
 * write the field silently, while slider keys and an accepted field value end in a queued
 * ReglerMsg, so events must be processed before signals are counted. A value outside the range
 * leaves the slider where it was and is reported through the recording feedback.
 */
#include "ui/controls/Regler.h"

#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/OwnerDrawComboBox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <gtest/gtest.h>

#include <climits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The pair finds its controls by object name: number 1304 belongs to the child called "ctl_1304".
// The dialogs below build their names from these constants, so both sides change together.
constexpr int kSlider = 1304;
constexpr int kEdit = 1305;

// A dialog laid out like a template: the slider and its field, a second field, OK and
// Abbrechen, in this focus order.
class ReglerDialog : public QDialog
{
public:
    // Qt's default tab order follows the order of construction, so a Tab from the pair's field
    // reaches andere because andere is created right after it. Reordering these blocks would break
    // the focus checks.
    ReglerDialog()
    {
        resize(320, 130);
        slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(u"ctl_%1"_s.arg(kSlider));
        slider->setGeometry(10, 10, 220, 24);
        edit = new QLineEdit(this);
        edit->setObjectName(u"ctl_%1"_s.arg(kEdit));
        edit->setGeometry(240, 10, 70, 24);
        andere = new QLineEdit(this);
        andere->setGeometry(10, 50, 300, 24);
        ok = new QPushButton(u"OK"_s, this);
        ok->setObjectName(u"ctl_1"_s);
        ok->setGeometry(130, 90, 85, 28);
        abbrechen = new QPushButton(u"Abbrechen"_s, this);
        abbrechen->setObjectName(u"ctl_2"_s);
        abbrechen->setGeometry(225, 90, 85, 28);
        // The two buttons end the dialog with Accepted or Rejected, which the tests read back
        // through result().
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    }

    // The dialog owns these children. A test may delete one itself, since a dying child takes
    // itself out of its parent's list, but the pointer here then dangles and must not be used
    // again.
    QSlider* slider;
    QLineEdit* edit;
    QLineEdit* andere;
    QPushButton* ok;
    QPushButton* abbrechen;
};

class ReglerTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // The services get a pointer to a member of this fixture, so a range box ends up as an
        // entry in m_feedback.meldungen instead of waiting for a click. Pairs that a test creates
        // locally report to the same list.
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
    }

    // Shows the dialog as the active window with the focus in the pair's field.
    void zeigen()
    {
        // The window has to be active before the focus is set, otherwise the field does not become
        // the application's focus widget. A failed ASSERT leaves just this function, which is why
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        m_dlg.show();
        m_dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dlg));
        m_dlg.edit->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), m_dlg.edit);
    }

    // Lets queued signals and the queued range box arrive.
    static void warten() { QCoreApplication::processEvents(); }

    // Members die in reverse order: the pair goes before the dialog with its controls, and the
    // feedback outlives both.
    RecordingFeedback m_feedback;
    ReglerDialog m_dlg;
    CRegler m_regler;
};

// ---- texts and positions -------------------------------------------------------------

struct TextFall
{
    const char16_t* text;
    int divisor;
    int decimals;
    // Empty when the number does not fit a position. That differs from 0, which is what text
    // without a readable number gives.
    std::optional<int> pos;
};

TEST(ReglerText, ReadsTheLeadingNumberRoundedAndSeesOverflow)
{
    // With decimals the leading number, written with comma or point, is multiplied by the divisor
    // and rounded: 0,29 * 100 is slightly below 29 in a double and must still give 29, and 0,005 *
    // 100 = 0.5 goes up to 1. An exponent counts too, so 1e3 with divisor 10 gives 10000. Without
    // decimals reading stops at the first character that is not a digit, so 2,9 gives 2.
    const TextFall faelle[] = {
        { u"2,5", 10, 1, 25 },
        { u"2.5", 10, 1, 25 },
        // Truncation gave 28 and 114 here.
        { u"0,29", 100, 2, 29 },
        { u"1,15", 100, 2, 115 },
        { u"-0,29", 100, 2, -29 },
        { u"0,005", 100, 2, 1 },
        { u" +1,5x", 10, 1, 15 },
        { u"+-1,5", 10, 1, 0 },
        { u"abc", 10, 1, 0 },
        { u"1e3", 10, 1, 10000 },
        { u"99999999999,5", 100, 2, std::nullopt },
        { u"1e400", 10, 1, std::nullopt },
        { u"12abc", 1, 0, 12 },
        { u"abc", 1, 0, 0 },
        { u"  -7", 1, 0, -7 },
        { u"2,9", 1, 0, 2 },
        { u"2147483647", 1, 0, INT_MAX },
        { u"-2147483648", 1, 0, INT_MIN },
        { u"2147483648", 1, 0, std::nullopt },
        // Its low 32 bits are 50: a wrapping conversion lands inside 0..100.
        { u"103079215154", 1, 0, std::nullopt },
        { u"000000000000000000000000000000000000000000000000075", 1, 0, 0 },
    };
    for (const TextFall& f : faelle) {
        SCOPED_TRACE(QString::fromUtf16(f.text).toStdString());
        // Whole optionals are compared, so a 0 returned for an overflowing number would fail here.
        EXPECT_EQ(CRegler::PosOfText(QStringView(f.text), f.divisor, f.decimals), f.pos);
    }
}

TEST(ReglerText, WritesThePositionWithADecimalComma)
{
    // The text is pos / divisor with a fixed number of decimals: 29 / 100 gives 0,29 and 500 / 100
    // gives 5,00. The sign must survive a whole part of 0, as in -5 / 10 = -0,5. Without decimals
    // the divisor is left out (7 stays 7), and a divisor of 0 counts as 1, so 3 becomes 3,0.
    const struct
    {
        int pos, divisor, decimals;
        const char16_t* text;
    } faelle[] = {
        { 25, 10, 1, u"2,5" },
        { 29, 100, 2, u"0,29" },
        { 500, 100, 2, u"5,00" },
        { -5, 10, 1, u"-0,5" },
        { 0, 100, 2, u"0,00" },
        { 7, 10, 0, u"7" },
        { -12, 1, 0, u"-12" },
        { 3, 0, 1, u"3,0" },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.pos);
        EXPECT_EQ(CRegler::TextOfPos(f.pos, f.divisor, f.decimals), QString::fromUtf16(f.text));
    }
}

// ---- attaching and the program's own changes ------------------------------------------

TEST_F(ReglerTest, AttachesToTheNamedControlsOnce)
{
    // Number 9999 matches no child, so the call reports failure but keeps the slider it did find.
    // The second call then completes the pair.
    EXPECT_FALSE(m_regler.SubclassDlgItems(&m_dlg, kSlider, 9999));
    EXPECT_EQ(m_regler.Slider(), m_dlg.slider);
    EXPECT_EQ(m_regler.Edit(), nullptr);
    EXPECT_TRUE(m_regler.SubclassDlgItems(&m_dlg, kSlider, kEdit));
    EXPECT_EQ(m_regler.Edit(), m_dlg.edit);

    // An attached control stays; another one cannot take its place.
    auto* zweiter = new QSlider(&m_dlg);
    zweiter->setObjectName(u"ctl_77"_s);
    // ctl_77 exists, so the refusal comes from the slider place being taken and not from a failed
    // search.
    EXPECT_FALSE(m_regler.SubclassDlgItems(&m_dlg, 77, 0));
    EXPECT_EQ(m_regler.Slider(), m_dlg.slider);
    EXPECT_FALSE(m_regler.SubclassDlgItems(nullptr, kSlider, kEdit));
}

TEST_F(ReglerTest, ProgramChangesWriteTheFieldButSendNoSignal)
{
    ASSERT_TRUE(m_regler.SubclassDlgItems(&m_dlg, kSlider, kEdit));
    // Both spies start before the first range is set, so they also see what the initial setting
    // causes.
    QSignalSpy signale(&m_regler, &CRegler::ReglerMsg);
    QSignalSpy texte(m_dlg.edit, &QLineEdit::textChanged);

    // The arguments are minimum, maximum, position, tick interval, page step, divisor and
    // decimals. Position 125 with divisor 100 stands for 1.25, and the field shows it with two
    // decimals.
    m_regler.SetRangeScaled(0, 500, 125, 50, 25, 100, 2);
    EXPECT_EQ(m_dlg.slider->minimum(), 0);
    EXPECT_EQ(m_dlg.slider->maximum(), 500);
    EXPECT_EQ(m_dlg.slider->tickInterval(), 50);
    EXPECT_EQ(m_dlg.slider->pageStep(), 25);
    EXPECT_EQ(m_regler.GetPos(), 125);
    EXPECT_DOUBLE_EQ(m_regler.GetValue(), 1.25);
    EXPECT_EQ(m_dlg.edit->text(), u"1,25"_s);

    // The same value again leaves the field's text alone.
    m_regler.SetPos(125);
    m_regler.SetPos(600); // clamped by the slider
    EXPECT_EQ(m_regler.GetPos(), 500);
    EXPECT_EQ(m_dlg.edit->text(), u"5,00"_s);
    // Two changes in total: the empty field became 1,25 and then 5,00. SetPos(125) repeated the
    // current position and added none.
    EXPECT_EQ(texte.count(), 2);

    // A new range that still contains the position keeps it.
    m_regler.SetRange(0, 1000);
    EXPECT_EQ(m_regler.GetPos(), 500);
    // Signals of the pair are queued, so without this turn the count would be 0 even if one had
    // been sent.
    warten();
    EXPECT_EQ(signale.count(), 0);
}

TEST_F(ReglerTest, APairWithOnlyASliderStillScales)
{
    // Field number 0 means that no field is wanted, so attaching succeeds with the slider alone
    // and the dialog's field stays empty.
    ASSERT_TRUE(m_regler.SubclassDlgItems(&m_dlg, kSlider, 0));
    m_regler.SetRangeScaled(0, 100, 45, 10, 10, 10, 1);
    EXPECT_EQ(m_regler.GetPos(), 45);
    EXPECT_DOUBLE_EQ(m_regler.GetValue(), 4.5);
    EXPECT_TRUE(m_dlg.edit->text().isEmpty());

    // Without decimals the divisor is not applied.
    m_regler.SetRangeScaled(0, 100, 45, 10, 10, 10, 0);
    EXPECT_DOUBLE_EQ(m_regler.GetValue(), 45.0);

    // A pair that was never attached answers 0 from its getters and ignores a range, so calls on
    // it need no check beforehand.
    CRegler leer;
    EXPECT_EQ(leer.GetPos(), 0);
    EXPECT_DOUBLE_EQ(leer.GetValue(), 0.0);
    EXPECT_EQ(leer.SetRangeAndPos(0, 10, 5, 1, 1), 0);
}

TEST_F(ReglerTest, EnableWindowSwitchesBothAndTellsWhetherTheFieldWasDisabled)
{
    ASSERT_TRUE(m_regler.SubclassDlgItems(&m_dlg, kSlider, kEdit));
    // The return value describes the field before the call: it was still enabled here, hence
    // false. The second call finds it disabled and returns true while enabling it.
    EXPECT_FALSE(m_regler.EnableWindow(false));
    EXPECT_FALSE(m_dlg.slider->isEnabled());
    EXPECT_FALSE(m_dlg.edit->isEnabled());
    EXPECT_TRUE(m_regler.EnableWindow(true));
    EXPECT_TRUE(m_dlg.slider->isEnabled());
    EXPECT_TRUE(m_dlg.edit->isEnabled());
}

TEST_F(ReglerTest, ControlsThatDieBeforeThePairAreLetGo)
{
    ASSERT_TRUE(m_regler.SubclassDlgItems(&m_dlg, kSlider, kEdit));
    // The pair must notice that the control is gone. With the field deleted the slider goes on
    // working and takes position 3.
    delete m_dlg.edit;
    m_regler.SetRangeAndPos(0, 10, 3, 1, 1);
    EXPECT_EQ(m_regler.GetPos(), 3);
    delete m_dlg.slider;
    // With the slider gone as well, setting a position has no effect and the getter falls back to
    // 0 instead of the last known 3.
    m_regler.SetPos(4);
    EXPECT_EQ(m_regler.GetPos(), 0);
    EXPECT_FALSE(m_regler.EnableWindow(true));
}

// ---- the user's changes ----------------------------------------------------------------

TEST_F(ReglerTest, MovingTheSliderWritesTheFieldAndSignalsQueued)
{
    ASSERT_TRUE(m_regler.SubclassDlgItems(&m_dlg, kSlider, kEdit));
    // Position 20 with divisor 10 shows as 2,0, and the page step is 10. The steps below count
    // from here.
    m_regler.SetRangeScaled(0, 100, 20, 10, 10, 10, 1);
    QSignalSpy signale(&m_regler, &CRegler::ReglerMsg);

    // The rows build on one another and cannot be reordered: from 20, Right adds the single step 1
    // to reach 21, PageUp adds the page step 10 to reach 31, and End and Home go to the limits 100
    // and 0.
    const struct
    {
        Qt::Key taste;
        int pos;
        const char16_t* text;
    } schritte[] = {
        { Qt::Key_Right, 21, u"2,1" },
        { Qt::Key_PageUp, 31, u"3,1" },
        { Qt::Key_End, 100, u"10,0" },
        { Qt::Key_Home, 0, u"0,0" },
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.pos);
        signale.clear();
        QTest::keyClick(m_dlg.slider, s.taste);
        // The field follows inside the key event itself, before any event processing, while the
        // signal still waits in the queue.
        EXPECT_EQ(m_dlg.edit->text(), QString::fromUtf16(s.text));
        EXPECT_EQ(signale.count(), 0); // posted, not sent
        warten();
        ASSERT_EQ(signale.count(), 1);
        // The signal carries the pair that changed, so a receiver with several pairs on one slot
        // can tell them apart.
        EXPECT_EQ(signale.at(0).at(0).value<CRegler*>(), &m_regler);
        EXPECT_EQ(m_regler.GetPos(), s.pos);
    }
}

// One value entered into the field and what leaving it must do. Rows with a meldung keep the
// slider at 10 and send no signal; the others move the slider to pos and send one.
struct EingabeFall
{
    const char16_t* text;
    bool einfuegen; // pasted rather than typed
    int divisor;
    int decimals;
    int max;
    int pos; // the slider afterwards (it starts at 10)
    const char16_t* feld; // the field's text afterwards
    const char16_t* meldung; // the range box, or null
};

TEST_F(ReglerTest, LeavingTheFieldAppliesTheValueOrShowsTheRange)
{
    // In a whole-number field typed commas and blanks are dropped like letters, so 3,5 becomes 35
    // and "1 5" becomes 15. The range is checked on the rounded position: 10,01 * 10 rounds to 100
    // and passes, while 10,06 * 10 rounds to 101, beyond 100. 5,5 with divisor 100 is 550, beyond
    // 500. The box names the limits in the field's own format, so 100 with divisor 10 reads 10,0.
    const EingabeFall faelle[] = {
        { u"2,5", false, 10, 1, 100, 25, u"2,5", nullptr },
        { u"2.5", false, 10, 1, 100, 25, u"2.5", nullptr },
        { u"0,29", false, 100, 2, 500, 29, u"0,29", nullptr },
        { u"1,15", false, 100, 2, 500, 115, u"1,15", nullptr },
        // Letters cannot be typed; pasted, the leading number counts.
        { u"12abc", false, 1, 0, 100, 12, u"12", nullptr },
        { u"12abc", true, 1, 0, 100, 12, u"12abc", nullptr },
        { u"1 5", false, 1, 0, 100, 15, u"15", nullptr },
        { u"3,5", false, 1, 0, 100, 35, u"35", nullptr },
        { u"150", false, 1, 0, 100, 10, u"150", u"Bitte geben Sie eine ganze Zahl zwischen 0 und 100 ein." },
        { u"103079215154", false, 1, 0, 100, 10, u"103079215154",
            u"Bitte geben Sie eine ganze Zahl zwischen 0 und 100 ein." },
        { u"-1", false, 1, 0, 100, 10, u"-1", u"Bitte geben Sie eine ganze Zahl zwischen 0 und 100 ein." },
        { u"10,01", false, 10, 1, 100, 100, u"10,01", nullptr },
        { u"10,06", false, 10, 1, 100, 10, u"10,06",
            u"Bitte geben Sie eine Zahl zwischen 0,0 und 10,0 ein." },
        { u"5,5", false, 100, 2, 500, 10, u"5,5", u"Bitte geben Sie eine Zahl zwischen 0,00 und 5,00 ein." },
    };
    for (const EingabeFall& f : faelle) {
        SCOPED_TRACE(QString::fromUtf16(f.text).toStdString() + (f.einfuegen ? " pasted" : " typed"));
        // A fresh dialog and pair give each row the same start at 10, with no focus or text left
        // from the row before. The pair is declared second and so is destroyed before its
        // controls.
        ReglerDialog dlg;
        CRegler regler;
        ASSERT_TRUE(regler.SubclassDlgItems(&dlg, kSlider, kEdit));
        regler.SetRangeScaled(0, f.max, 10, 1, 1, f.divisor, f.decimals);
        QSignalSpy signale(&regler, &CRegler::ReglerMsg);
        // The feedback belongs to the fixture and is shared by the rows, so entries of the
        // previous row have to go.
        m_feedback.meldungen.clear();

        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        dlg.edit->setFocus(Qt::MouseFocusReason);
        // Setting the range has already written a text into the field; selecting it makes the
        // input replace it rather than extend it.
        dlg.edit->selectAll();
        if (f.einfuegen) {
            // Pasted text does not pass the filter for typed keys, so 12abc arrives whole and its
            // leading 12 is what counts.
            QGuiApplication::clipboard()->setText(QString::fromUtf16(f.text));
            QTest::keyClick(dlg.edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(dlg.edit, QString::fromUtf16(f.text));
        }
        EXPECT_EQ(dlg.edit->text(), QString::fromUtf16(f.feld));
        // Tab takes the focus from the field, which starts the check. Box and signal arrive later,
        // so events are processed before the results are read.
        QTest::keyClick(dlg.edit, Qt::Key_Tab);
        warten();

        EXPECT_EQ(regler.GetPos(), f.pos);
        // An accepted value is not rewritten into the standard form: 2.5 keeps its point although
        // the pair itself writes 2,5.
        EXPECT_EQ(dlg.edit->text(), QString::fromUtf16(f.feld)); // left as typed
        if (f.meldung) {
            // Comparing the complete list also shows that the box came exactly once.
            EXPECT_EQ(m_feedback.meldungen, QStringList { u"1:"_s + QString::fromUtf16(f.meldung) });
            EXPECT_EQ(signale.count(), 0);
            EXPECT_EQ(QApplication::focusWidget(), dlg.edit); // asked again
        } else {
            EXPECT_TRUE(m_feedback.meldungen.isEmpty());
            EXPECT_EQ(signale.count(), 1);
            EXPECT_EQ(QApplication::focusWidget(), dlg.andere);
        }
    }
}

TEST_F(ReglerTest, AHiddenFieldIsNotChecked)
{
    ASSERT_TRUE(m_regler.SubclassDlgItems(&m_dlg, kSlider, kEdit));
    m_regler.SetRangeAndPos(0, 100, 10, 1, 1);
    ASSERT_NO_FATAL_FAILURE(zeigen());
    QSignalSpy signale(&m_regler, &CRegler::ReglerMsg);
    m_dlg.edit->selectAll();
    // 150 lies outside 0..100, so a check on leaving the field would have recorded a box. An empty
    // list below shows that the check was skipped, and the unchanged slider shows that nothing was
    // applied.
    QTest::keyClicks(m_dlg.edit, u"150"_s);

    // Hiding the focused field moves the focus on.
    m_dlg.edit->hide();
    warten();
    EXPECT_NE(QApplication::focusWidget(), m_dlg.edit);
    EXPECT_TRUE(m_feedback.meldungen.isEmpty());
    EXPECT_EQ(m_regler.GetPos(), 10);
    EXPECT_EQ(signale.count(), 0);
}

// The ways out of a dialog and to other programs never show the range box.
TEST_F(ReglerTest, CancellingOrSwitchingWindowsNeverShowsTheRangeBox)
{
    // Each way gets a dialog whose field holds 150, a value that would bring up the box if it were
    // checked. geschlossen tells whether the way ends the dialog as rejected or leaves it open.
    const struct
    {
        const char* name;
        void (*tun)(ReglerDialog&);
        bool geschlossen;
    } wege[] = {
        { "Esc", [](ReglerDialog& d) { QTest::keyClick(d.edit, Qt::Key_Escape); }, true },
        { "Abbrechen geklickt", [](ReglerDialog& d) { QTest::mouseClick(d.abbrechen, Qt::LeftButton); },
            true },
        { "Abbrechen mit Tab erreicht",
            [](ReglerDialog& d) {
                // Focus first rests on the button and the key comes afterwards, so the field is
                // left before anything tells that the dialog will be cancelled.
                d.abbrechen->setFocus(Qt::TabFocusReason);
                QTest::keyClick(d.abbrechen, Qt::Key_Space);
            },
            true },
        { "anderes Fenster",
            [](ReglerDialog& d) {
                // The field loses the focus here because its window is no longer active, not
                // because the user moved on inside the dialog.
                QWidget anderes;
                anderes.resize(100, 100);
                anderes.show();
                anderes.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
                // A box queued by the switch would appear at this point, while the other window is
                // still active.
                QCoreApplication::processEvents();
                anderes.hide();
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            },
            false },
    };
    for (const auto& weg : wege) {
        SCOPED_TRACE(weg.name);
        ReglerDialog dlg;
        CRegler regler;
        ASSERT_TRUE(regler.SubclassDlgItems(&dlg, kSlider, kEdit));
        regler.SetRangeAndPos(0, 100, 10, 1, 1);
        m_feedback.meldungen.clear();
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        dlg.edit->setFocus(Qt::MouseFocusReason);
        dlg.edit->selectAll();
        QTest::keyClicks(dlg.edit, u"150"_s);

        weg.tun(dlg);
        warten();
        EXPECT_TRUE(m_feedback.meldungen.isEmpty());
        EXPECT_EQ(regler.GetPos(), 10);
        if (weg.geschlossen) {
            EXPECT_FALSE(dlg.isVisible());
            EXPECT_EQ(dlg.result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(dlg.isVisible());
        }
    }
}

TEST_F(ReglerTest, AFieldLeftForTheCancelButtonIsCheckedAtTheNextMove)
{
    ASSERT_TRUE(m_regler.SubclassDlgItems(&m_dlg, kSlider, kEdit));
    m_regler.SetRangeAndPos(0, 100, 10, 1, 1);
    ASSERT_NO_FATAL_FAILURE(zeigen());
    m_dlg.edit->selectAll();
    QTest::keyClicks(m_dlg.edit, u"150"_s);

    // Moving to Abbrechen puts the check off, because the user may be about to cancel. The value
    // 150 stays unchecked in the field.
    m_dlg.abbrechen->setFocus(Qt::TabFocusReason);
    warten();
    EXPECT_TRUE(m_feedback.meldungen.isEmpty());
    // Going on to another control shows that the user did not cancel, so the check is made up for
    // now, although the focus comes from the button and not from the field.
    m_dlg.ok->setFocus(Qt::TabFocusReason);
    warten();
    EXPECT_EQ(
        m_feedback.meldungen, QStringList { u"1:Bitte geben Sie eine ganze Zahl zwischen 0 und 100 ein."_s });
    EXPECT_EQ(QApplication::focusWidget(), m_dlg.edit);

    // A valid value goes in the same way.
    m_feedback.meldungen.clear();
    m_dlg.edit->selectAll();
    QTest::keyClicks(m_dlg.edit, u"60"_s);
    // Both moves happen without event processing between them, so the postponed check must not
    // depend on a turn of the event loop.
    m_dlg.abbrechen->setFocus(Qt::TabFocusReason);
    m_dlg.andere->setFocus(Qt::TabFocusReason);
    warten();
    EXPECT_EQ(m_regler.GetPos(), 60);
    EXPECT_TRUE(m_feedback.meldungen.isEmpty());
}

TEST_F(ReglerTest, ClickingOkAfterAValidValueAppliesItFirst)
{
    ASSERT_TRUE(m_regler.SubclassDlgItems(&m_dlg, kSlider, kEdit));
    m_regler.SetRangeAndPos(0, 100, 10, 1, 1);
    ASSERT_NO_FATAL_FAILURE(zeigen());
    // -1 lies outside the range 0..100, so it shows up if the slot never ran.
    int beimOk = -1;
    QObject::connect(
        m_dlg.ok, &QPushButton::clicked, &m_dlg, [this, &beimOk] { beimOk = m_regler.GetPos(); });
    m_dlg.edit->selectAll();
    QTest::keyClicks(m_dlg.edit, u"42"_s);
    // The press on OK takes the focus from the field, which applies 42 before the release sends
    // clicked. A slot on OK can therefore read the new position at once.
    QTest::mouseClick(m_dlg.ok, Qt::LeftButton);
    EXPECT_EQ(beimOk, 42);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
}

TEST_F(ReglerTest, ClickingOkAfterAValueOutsideTheRangeKeepsTheDialogOpen)
{
    // Two timings of the same click, since the box is queued while press and release may both be
    // over before it appears. Neither may close the dialog with a bad value.
    const struct
    {
        const char* name;
        void (*klicken)(ReglerDialog&);
    } klicks[] = {
        // The range box comes between press and release.
        { "slow click", [](ReglerDialog& d) { QTest::mouseClick(d.ok, Qt::LeftButton); } },
        // Press and release are handled before anything queued.
        { "fast click",
            [](ReglerDialog& d) {
                // This click goes to the native window and not to the button, so the centre of OK
                // has to be converted to dialog coordinates.
                QTest::mouseClick(
                    d.windowHandle(), Qt::LeftButton, {}, d.ok->mapTo(&d, d.ok->rect().center()));
            } },
    };
    for (const auto& k : klicks) {
        SCOPED_TRACE(k.name);
        ReglerDialog dlg;
        CRegler regler;
        ASSERT_TRUE(regler.SubclassDlgItems(&dlg, kSlider, kEdit));
        regler.SetRangeAndPos(0, 100, 10, 1, 1);
        m_feedback.meldungen.clear();
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        dlg.edit->setFocus(Qt::MouseFocusReason);
        dlg.edit->selectAll();
        QTest::keyClicks(dlg.edit, u"420"_s);
        k.klicken(dlg);
        warten();
        EXPECT_EQ(m_feedback.meldungen,
            QStringList { u"1:Bitte geben Sie eine ganze Zahl zwischen 0 und 100 ein."_s });
        EXPECT_TRUE(dlg.isVisible());
        // The button must not stay pressed when the box cuts in on the click.
        EXPECT_FALSE(dlg.ok->isDown());
        EXPECT_EQ(QApplication::focusWidget(), dlg.edit);
        EXPECT_EQ(regler.GetPos(), 10);

        // The next click on OK is the user's own again.
        dlg.edit->selectAll();
        QTest::keyClicks(dlg.edit, u"42"_s);
        // Holding back the first click must not outlast it: the same kind of click now applies 42
        // and closes the dialog.
        k.klicken(dlg);
        warten();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(regler.GetPos(), 42);
    }
}

TEST_F(ReglerTest, ScreenshotOfASliderPairBesideAHistory)
{
    QDialog dlg;
    dlg.resize(360, 120);
    auto* slider = new QSlider(Qt::Horizontal, &dlg);
    slider->setObjectName(u"ctl_%1"_s.arg(kSlider));
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setGeometry(10, 10, 250, 30);
    auto* edit = new QLineEdit(&dlg);
    edit->setObjectName(u"ctl_%1"_s.arg(kEdit));
    edit->setGeometry(270, 12, 80, 24);
    auto* label = new QLabel(u"Ordner:"_s, &dlg);
    label->setGeometry(10, 60, 60, 24);
    auto* combo = new COwnerDrawComboBox(&dlg);
    combo->setGeometry(70, 60, 280, 26);
    // The first entry is a folder that exists, the second a path expected to be missing, so the
    // list shows both looks.
    combo->AddEntry(QDir::tempPath());
    combo->AddEntry(u"/gibt/es/nicht"_s);
    combo->setCurrentIndex(0);

    CRegler regler;
    ASSERT_TRUE(regler.SubclassDlgItems(&dlg, kSlider, kEdit));
    regler.SetRangeScaled(0, 500, 125, 50, 50, 100, 2);
    dlg.show();
    // The picture is taken from a window that is already on screen, after its first layout and
    // paint.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(edit->text(), u"1,25"_s);
    EXPECT_TRUE(SaveScreenshot(dlg, u"ReglerUndVerlauf"_s));

    // The open list: the missing folder in red below the selected one.
    combo->showPopup();
    // The view is the list inside the popup, so the picture holds the entries without the dialog.
    // It must be open at this moment.
    EXPECT_TRUE(SaveScreenshot(*combo->view(), u"VerlaufListe"_s));
    combo->hidePopup();
}

} // namespace
