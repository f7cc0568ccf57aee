/*
 * Drives the delete confirmation box without a modal loop: a test builds the box, lets InitDialog
 * set it up, clicks or sends keys, and then reads visibility, result() and the two public option
 * flags. Controls are found by the object name ctl_<id>, so the numbers in the calls tie the test
 * to the dialog. Check boxes and flags are compared separately, since a box may show one state and
 * report another. Messages from the dialog go to a recorder in the fixture, where a test can count
 * and read them.
 */
#include "ui/dialogs/MsgBoxLoeschen.h"

#include "core/diag/Rueckmeldung.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The confirmation box offscreen, shown without its own loop: a test presses its keys and
// buttons and reads where it ended.
class MsgBoxLoeschenTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then its feedback pointer is turned to the recorder.
        // The services hold the bare address of m_meldungen, so the member has to outlive their
        // use of it.
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_meldungen; });
    }

    /// A shown box asking `text`; `mitVerlinkten` false hides the linked option.
    std::unique_ptr<CMsgBoxLoeschen> zeige(bool mitVerlinkten, const QString& text = u"Frage"_s)
    {
        // Text and hidden option are settled before InitDialog, and show() comes last; isVisible()
        // on a control is true only once the box itself is shown.
        auto box = std::make_unique<CMsgBoxLoeschen>();
        box->m_strText = text;
        if (!mitVerlinkten)
            box->HideLinkedOption();
        box->InitDialog();
        box->show();
        return box;
    }

    template<class T> static T* kind(const CMsgBoxLoeschen& box, int nId)
    {
        // findChild matches name and type together, so the result is null for an unknown id and
        // also for a control that is not a T.
        return box.findChild<T*>(u"ctl_%1"_s.arg(nId));
    }

    RecordingFeedback m_meldungen;
};

} // namespace

TEST_F(MsgBoxLoeschenTest, OpensAtTheSafeChoiceWhateverTheCallerPreset)
{
    struct Fall
    {
        bool mitVerlinkten;
        bool vorgabePapierkorb;
        bool vorgabeVerlinkte;
        bool papierkorbFrei; // the recycle box can be changed
    };
    // Each setting of the linked option meets two opposite presets. The presets true/false already
    // equal the expected opening state; false/true differs in both flags and so shows that
    // InitDialog overrides the caller. The recycle box can be changed only where the linked option
    // is hidden.
    const Fall faelle[] = {
        { true, true, false, false },
        { true, false, true, false },
        { false, true, false, true },
        { false, false, true, true },
    };
    for (const Fall& f : faelle) {
        CMsgBoxLoeschen box;
        box.m_strText = u"Möchten Sie?"_s;
        box.m_bPapierkorb = f.vorgabePapierkorb;
        box.m_bVerlinkteLoeschen = f.vorgabeVerlinkte;
        if (!f.mitVerlinkten)
            box.HideLinkedOption();
        box.InitDialog();
        box.show();
        const QString fall = u"linked %1, preset %2/%3"_s.arg(f.mitVerlinkten)
                                 .arg(f.vorgabePapierkorb)
                                 .arg(f.vorgabeVerlinkte);
        EXPECT_EQ(box.windowTitle(), u"Korvinax"_s);
        EXPECT_EQ(box.objectName(), u"dlg_343"_s);
        EXPECT_EQ(kind<QLabel>(box, 1469)->text(), u"Möchten Sie?"_s);
        QCheckBox* papierkorb = kind<QCheckBox>(box, 2876);
        QCheckBox* verlinkte = kind<QCheckBox>(box, 8174);
        // Both pointers are dereferenced below, so a missing control has to end the test here.
        ASSERT_TRUE(papierkorb && verlinkte);
        EXPECT_TRUE(papierkorb->isChecked()) << qPrintable(fall);
        EXPECT_TRUE(papierkorb->isVisible()) << qPrintable(fall);
        EXPECT_EQ(papierkorb->isEnabled(), f.papierkorbFrei) << qPrintable(fall);
        EXPECT_EQ(verlinkte->isVisible(), f.mitVerlinkten) << qPrintable(fall);
        EXPECT_FALSE(verlinkte->isChecked()) << qPrintable(fall);
        // The flags are reset along with the boxes, before any answer is given.
        EXPECT_TRUE(box.m_bPapierkorb) << qPrintable(fall);
        EXPECT_FALSE(box.m_bVerlinkteLoeschen) << qPrintable(fall);
        EXPECT_TRUE(kind<QPushButton>(box, 2874)->isDefault()) << "Nein is the default button";
        EXPECT_FALSE(kind<QPushButton>(box, 2873)->isDefault());
    }
}

TEST_F(MsgBoxLoeschenTest, CheckingLinkedDeletionFreesTheRecycleBoxAndUncheckingLocksItCheckedAgain)
{
    auto box = zeige(true, StringTable::format(Res::IDS_LOESCHEN_GEMISCHT, { 3, 2, 1 }));
    QCheckBox* papierkorb = box->PapierkorbBox();
    QCheckBox* verlinkte = box->VerlinkteBox();
    SaveScreenshot(*box, u"msgbox-loeschen-gemischt"_s);

    // click() runs the same toggling as a user's click, and it does nothing on a disabled button.
    // The recycle box can therefore be clicked only after this step has freed it.
    verlinkte->click();
    EXPECT_TRUE(verlinkte->isChecked());
    EXPECT_TRUE(papierkorb->isEnabled());
    papierkorb->click();
    EXPECT_FALSE(papierkorb->isChecked()) << "free to choose a final delete now";

    // The recycle box is unchecked at this point, so the step shows two effects: it is checked
    // again and it is locked.
    verlinkte->click();
    EXPECT_FALSE(verlinkte->isChecked());
    EXPECT_FALSE(papierkorb->isEnabled());
    EXPECT_TRUE(papierkorb->isChecked()) << "copies go to the trash while the originals stay";

    // "Ja" reads the boxes as they stand.
    kind<QPushButton>(*box, 2873)->click();
    EXPECT_EQ(box->result(), CRueckmeldung::IDYES);
    EXPECT_FALSE(box->isVisible());
    // The final delete chosen in between leaves no trace in the flags.
    EXPECT_TRUE(box->m_bPapierkorb);
    EXPECT_FALSE(box->m_bVerlinkteLoeschen);
}

TEST_F(MsgBoxLoeschenTest, JaReadsBothOptions)
{
    auto box = zeige(true);
    // The order matters: the recycle box starts locked while the linked option is shown, and a
    // click on it before this one would be ignored.
    box->VerlinkteBox()->click();
    box->PapierkorbBox()->click();
    kind<QPushButton>(*box, 2873)->click();
    EXPECT_EQ(box->result(), CRueckmeldung::IDYES);
    EXPECT_FALSE(box->m_bPapierkorb);
    EXPECT_TRUE(box->m_bVerlinkteLoeschen);

    // Only copies: the recycle box alone decides.
    auto kopien = zeige(false, StringTable::format(Res::IDS_LOESCHEN_KOPIEN, { 2 }));
    SaveScreenshot(*kopien, u"msgbox-loeschen-kopien"_s);
    // With the linked option hidden the recycle box is free from the start, so one click is
    // enough.
    kopien->PapierkorbBox()->click();
    kind<QPushButton>(*kopien, 2873)->click();
    EXPECT_EQ(kopien->result(), CRueckmeldung::IDYES);
    EXPECT_FALSE(kopien->m_bPapierkorb);
    EXPECT_FALSE(kopien->m_bVerlinkteLoeschen);
}

TEST_F(MsgBoxLoeschenTest, EnterAnywhereAnswersNeinAndEscOrTheCloseBoxLeaveTheBoxOpen)
{
    // Enter on the box, on "Ja" with the focus, on an option and on "Nein": never consent.
    const int ziele[] = { 0, 2873, 2876, 8174, 2874 };
    for (int nZiel : ziele) {
        auto box = zeige(true);
        // 0 means the box itself. The other targets mix push buttons and check boxes, so they are
        // looked up as plain QWidget.
        QWidget* ziel = nZiel == 0 ? static_cast<QWidget*>(box.get()) : kind<QWidget>(*box, nZiel);
        ASSERT_TRUE(ziel) << nZiel;
        ziel->setFocus();
        // Esc and the close attempt come before Enter, because Enter hides the box and would leave
        // nothing to test.
        QTest::keyClick(ziel, Qt::Key_Escape);
        EXPECT_TRUE(box->isVisible()) << "Esc on " << nZiel;
        // close() returns false when the close event was refused.
        EXPECT_FALSE(box->close()) << "the close box is no answer";
        EXPECT_TRUE(box->isVisible());
        // In an ordinary QDialog a focused auto-default button takes Enter for itself, which makes
        // "Ja" the telling target: even there the answer has to be IDNO.
        QTest::keyClick(ziel, Qt::Key_Return);
        EXPECT_FALSE(box->isVisible()) << "Enter on " << nZiel;
        EXPECT_EQ(box->result(), CRueckmeldung::IDNO) << "Enter on " << nZiel;
    }

    auto box = zeige(false);
    kind<QPushButton>(*box, 2874)->click();
    EXPECT_EQ(box->result(), CRueckmeldung::IDNO);
    // One recorder serves all the boxes of this test, so this covers every answer and every
    // refused Esc or close above.
    EXPECT_TRUE(m_meldungen.meldungen.isEmpty());
}

TEST_F(MsgBoxLoeschenTest, HinweisExplainsTheTrashAndKeepsTheBoxOpen)
{
    auto box = zeige(true);
    kind<QPushButton>(*box, 2877)->click();
    // Has to stop the test on failure, since the next lines index the first entry.
    ASSERT_EQ(m_meldungen.shown.size(), 1);
    EXPECT_EQ(m_meldungen.shown[0].first, CRueckmeldung::ART_INFORMATION);
    EXPECT_TRUE(
        m_meldungen.shown[0].second.startsWith(u"Wenn die Bilder in den Papierkorb gelöscht wurden"_s));
    EXPECT_TRUE(m_meldungen.shown[0].second.endsWith(u"nicht wieder hergestellt werden."_s));
    EXPECT_TRUE(box->isVisible());
}
