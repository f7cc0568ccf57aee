/*
 * Drives the JPEG quality dialog, in which a check box, a number field and a slider show one value
 * between them. The caller puts a quality into m_nQualitaet, where -1 stands for the standard
 * compression, and calls InitDialog; OK checks the number and writes it back. While the standard
 * is ticked, the field shows -1 and the slider keeps the last real quality, ready to return when
 * the box is cleared. Refusals go to a recording feedback object, so no message box blocks the
 * run.
 */
#include "ui/dialogs/DlgSpeicheroptionen.h"

#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <gtest/gtest.h>

namespace {

class DlgSpeicheroptionenTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
    }

    // The services keep its address, so it has to be a member; a local in SetUp would be gone
    // before the first message arrives.
    RecordingFeedback m_feedback;
};

// Snapshot of everything the user sees, so each table row can state a complete expected view. Sieh
// and the tables fill it by position: a new or moved member means changing all of them.
struct Anblick
{
    bool standard;
    QString edit;
    bool editAn;
    int slider;
    bool sliderAn;
};

Anblick Sieh(const CDlgSpeicheroptionen& dlg)
{
    return { dlg.StandardBox()->isChecked(), dlg.Edit()->text(), dlg.Edit()->isEnabled(),
        dlg.Slider()->value(), dlg.Slider()->isEnabled() };
}

// Uses EXPECT throughout, so one run reports each control that differs. Failures point at these
// lines, which is why the loops calling it set a SCOPED_TRACE naming the case.
void Vergleiche(const Anblick& ist, const Anblick& soll)
{
    EXPECT_EQ(ist.standard, soll.standard);
    EXPECT_EQ(ist.edit, soll.edit);
    EXPECT_EQ(ist.editAn, soll.editAn);
    EXPECT_EQ(ist.slider, soll.slider);
    EXPECT_EQ(ist.sliderAn, soll.sliderAn);
}

} // namespace

// InitDialog is deliberately not called: names, texts, slider range and the default quality of 100
// have to be in place after construction alone.
TEST_F(DlgSpeicheroptionenTest, ControlsAndTextsAreThoseOfTheDialog)
{
    CDlgSpeicheroptionen dlg;
    EXPECT_EQ(dlg.objectName(), QStringLiteral("dlg_184"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Speicheroptionen"));
    EXPECT_EQ(dlg.findChild<QSlider*>(QStringLiteral("ctl_1304")), dlg.Slider());
    EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("ctl_1305")), dlg.Edit());
    EXPECT_EQ(dlg.findChild<QCheckBox*>(QStringLiteral("ctl_8197")), dlg.StandardBox());
    EXPECT_EQ(dlg.StandardBox()->text(), QStringLiteral("Standardkomprimierung (gute Qualität)"));
    EXPECT_EQ(dlg.OkButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.AbbrechenButton()->text(), QStringLiteral("Abbrechen"));
    EXPECT_NE(dlg.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(dlg.findChild<QLabel*>()->text(), QStringLiteral("JPEG-Qualität (0 bis 100):"));
    EXPECT_EQ(dlg.Slider()->minimum(), 0);
    EXPECT_EQ(dlg.Slider()->maximum(), 100);
    EXPECT_EQ(dlg.Slider()->tickInterval(), 10);
    EXPECT_EQ(dlg.Slider()->pageStep(), 10);
    EXPECT_EQ(dlg.m_nQualitaet, 100);
    EXPECT_FALSE(dlg.m_bStandard);
}

// Here merk is the quality held for the time the box is cleared. Opening with -1 has no real
// quality to remember, so 99 takes its place on the slider.
TEST_F(DlgSpeicheroptionenTest, OpeningShowsTheQualityOrTheStandard)
{
    const struct
    {
        int qualitaet;
        Anblick soll;
        int merk;
    } faelle[] = {
        { -1, { true, QStringLiteral("-1"), false, 99, false }, 99 },
        { 0, { false, QStringLiteral("0"), true, 0, true }, 0 },
        { 55, { false, QStringLiteral("55"), true, 55, true }, 55 },
        { 100, { false, QStringLiteral("100"), true, 100, true }, 100 },
        // A damaged stored value opens as the best quality rather than a number OK refuses.
        { 150, { false, QStringLiteral("100"), true, 100, true }, 100 },
        { -7, { false, QStringLiteral("100"), true, 100, true }, 100 },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.qualitaet);
        CDlgSpeicheroptionen dlg;
        dlg.m_nQualitaet = f.qualitaet;
        dlg.InitDialog();
        Vergleiche(Sieh(dlg), f.soll);
        EXPECT_EQ(dlg.MerkQualitaet(), f.merk);
        // Only exactly -1 means the standard. The other negative value, -7, counts as damaged and
        // opens as quality 100 with the box clear.
        EXPECT_EQ(dlg.m_bStandard, f.qualitaet == -1);
    }
}

// Two clicks must lead back to the opening state, whichever state that was. The view is compared
// after each click, because the first one shows whether the quality survives on the slider while
// the field reads -1.
TEST_F(DlgSpeicheroptionenTest, TheStandardBoxRemembersTheQualityOnTheSlider)
{
    const struct
    {
        int qualitaet;
        Anblick nachKlick1;
        Anblick nachKlick2;
    } faelle[] = {
        // Opened with the standard: clearing gives 99, ticking again keeps 99 on the slider.
        { -1, { false, QStringLiteral("99"), true, 99, true },
            { true, QStringLiteral("-1"), false, 99, false } },
        // Opened with 40: ticking shows -1 and 40 on the slider, clearing brings 40 back.
        { 40, { true, QStringLiteral("-1"), false, 40, false },
            { false, QStringLiteral("40"), true, 40, true } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.qualitaet);
        CDlgSpeicheroptionen dlg;
        dlg.m_nQualitaet = f.qualitaet;
        dlg.InitDialog();
        dlg.StandardBox()->click();
        Vergleiche(Sieh(dlg), f.nachKlick1);
        dlg.StandardBox()->click();
        Vergleiche(Sieh(dlg), f.nachKlick2);
    }

    // A quality chosen on the slider is the one remembered when the box is ticked.
    CDlgSpeicheroptionen dlg;
    dlg.m_nQualitaet = -1;
    dlg.InitDialog();
    dlg.StandardBox()->click();
    // Replaces the 99 that clearing the box has just brought up; from here on 63 has to survive
    // ticking and clearing.
    dlg.Slider()->setValue(63);
    EXPECT_EQ(dlg.Edit()->text(), QStringLiteral("63"));
    dlg.StandardBox()->click();
    Vergleiche(Sieh(dlg), { true, QStringLiteral("-1"), false, 63, false });
    dlg.StandardBox()->click();
    Vergleiche(Sieh(dlg), { false, QStringLiteral("63"), true, 63, true });
}

// One dialog serves the whole table, so the order of the rows matters. "0" moves the slider to 0,
// and the four unusable inputs after it must leave it there; "64" then shows that the slider still
// follows the next valid number.
TEST_F(DlgSpeicheroptionenTest, SliderAndNumberFollowEachOther)
{
    CDlgSpeicheroptionen dlg;
    dlg.m_nQualitaet = 50;
    dlg.InitDialog();
    dlg.Slider()->setValue(73);
    EXPECT_EQ(dlg.Edit()->text(), QStringLiteral("73"));

    const struct
    {
        const char* eingabe;
        int slider; // where the slider stands afterwards
    } faelle[] = {
        { "37", 37 },
        { " 12 ", 12 },
        { "100", 100 },
        { "0", 0 },
        { "101", 0 }, // not a valid quality: the slider stays where the last valid one put it
        { "abc", 0 },
        { "", 0 },
        { "99999999999", 0 },
        { "64", 64 },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        dlg.Edit()->setText(QString::fromLatin1(f.eingabe));
        EXPECT_EQ(dlg.Slider()->value(), f.slider);
        // The slider's change must not be written back into the field. Otherwise typing " 12 "
        // would move the slider to 12 and at once shorten the text under the user's cursor to
        // "12".
        EXPECT_EQ(dlg.Edit()->text(), QString::fromLatin1(f.eingabe)) << "the typed text is left alone";
    }
}

// Each row gets a fresh dialog and leaves it through OK. Blanks around the number are accepted, a
// typed -1 equals ticking the box, and 99999999999, which exceeds a 32-bit int, is refused like
// any other bad input.
TEST_F(DlgSpeicheroptionenTest, OkAcceptsOnlyQualitiesFromMinusOneTo100)
{
    // The recorder's strings are compared whole, including the prefix before the colon.
    const QString meldung = QStringLiteral("2:Bitte geben Sie eine ganze Zahl zwischen -1 und 100 ein.");
    const struct
    {
        const char* eingabe; // null: the standard box is ticked
        bool angenommen;
        int qualitaet;
    } faelle[] = {
        { "0", true, 0 },
        { "100", true, 100 },
        { " 85 ", true, 85 },
        { "-1", true, -1 },
        { nullptr, true, -1 },
        { "101", false, 0 },
        { "-2", false, 0 },
        { "", false, 0 },
        { "7x", false, 0 },
        { "99999999999", false, 0 },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.eingabe ? f.eingabe : "standard");
        // The recorder belongs to the fixture, not to the row; messages from an earlier refusal
        // would otherwise be counted here.
        m_feedback.meldungen.clear();
        CDlgSpeicheroptionen dlg;
        // None of the accepted rows expects 50, so a correct result can only come from the input.
        // It also opens the box unticked, so the single click in the null row ticks it.
        dlg.m_nQualitaet = 50;
        dlg.InitDialog();
        dlg.show();
        if (f.eingabe)
            dlg.Edit()->setText(QString::fromLatin1(f.eingabe));
        else
            dlg.StandardBox()->click();
        dlg.OkButton()->click();
        if (f.angenommen) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_FALSE(dlg.isVisible());
            // For refused rows the table's quality is just a filler and is not compared.
            EXPECT_EQ(dlg.m_nQualitaet, f.qualitaet);
            EXPECT_TRUE(m_feedback.meldungen.isEmpty());
        } else {
            EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
            // Comparing with a one-element list also proves that the message appears exactly once.
            EXPECT_EQ(m_feedback.meldungen, QStringList { meldung });
        }
    }
}

TEST_F(DlgSpeicheroptionenTest, Screenshots)
{
    for (int qualitaet : { 85, -1 }) {
        CDlgSpeicheroptionen dlg;
        dlg.m_nQualitaet = qualitaet;
        dlg.InitDialog();
        // The dialog is never shown here, so it is brought to the size its contents ask for before
        // the picture is taken.
        dlg.adjustSize();
        EXPECT_TRUE(SaveScreenshot(dlg,
            qualitaet == -1 ? QStringLiteral("speicheroptionen_standard")
                            : QStringLiteral("speicheroptionen_85")));
    }
}
