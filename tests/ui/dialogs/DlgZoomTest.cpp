// The enlarged field view, offscreen: what it shows, when OK may close it, what comes back,
// and the size it keeps in [Zoom].

#include "ui/dialogs/DlgZoom.h"

#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtGui/QTextCursor>
#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Gives each test its own INI in a temporary tree and a recorder in place of message boxes. Tests
// get their windows from oeffne; the returned pointer is a local of the test and is destroyed
// before the fixture members it refers to.
class DlgZoomTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
        // The profile needs the path inside the temporary tree; the optional lets it be built
        // here, after the base class is set up.
        m_ini.emplace(m_baum.file(u"Korvinax.ini"_s));
    }

    /// A window over the test's INI, filled and shown as DoModal would.
    std::unique_ptr<CDlgZoom> oeffne(const QString& text, bool bReadOnly = false, const QString& titel = {})
    {
        auto dlg = std::make_unique<CDlgZoom>(&m_eltern, &*m_ini);
        dlg->m_csText = text;
        dlg->m_csTitel = titel;
        dlg->m_bReadOnly = bReadOnly;
        // Texts of up to 255 characters are still expected to be accepted with this value, so it
        // is not the length that OK checks.
        dlg->m_nLimit = 40;
        dlg->InitDialog();
        dlg->show();
        return dlg;
    }

    // The order of these members matters: they are destroyed in reverse, so the profile goes
    // before the tree that holds its file.
    TempTree m_baum;
    std::optional<PrivateProfile> m_ini;
    RecordingFeedback m_feedback;
    QWidget m_eltern;
};

/// Types `text` into `w`, a line feed as the Enter key.
void tippe(QWidget* w, const QString& text)
{
    // Splitting gives one piece more than there are line feeds, and Enter is pressed before each
    // piece except the first. "\nzwei\n" becomes "", "zwei", "" and is typed as Enter, zwei,
    // Enter.
    const QStringList zeilen = text.split(u'\n');
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (i > 0)
            QTest::keyClick(w, Qt::Key_Return);
        if (!zeilen[i].isEmpty())
            QTest::keyClicks(w, zeilen[i]);
    }
}

} // namespace

// A CR LF in the field's text appears as a single line break in the editor, and an empty label
// gives the default title "Zoomfenster".
TEST_F(DlgZoomTest, ShowsTheFieldsTextUnderItsLabel)
{
    struct Fall
    {
        const char* titel;
        const char* fenstertitel;
    };
    const Fall faelle[] = { { "Herkunft", "Herkunft" }, { "", "Zoomfenster" } };
    for (const Fall& f : faelle) {
        auto dlg = oeffne(u"erste Zeile\r\nzweite Zeile"_s, false, QString::fromUtf8(f.titel));
        EXPECT_EQ(dlg->objectName(), u"dlg_259"_s);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(f.fenstertitel));
        QPlainTextEdit* edit = dlg->findChild<QPlainTextEdit*>(u"ctl_2629"_s);
        ASSERT_EQ(edit, dlg->Edit());
        EXPECT_EQ(edit->toPlainText(), u"erste Zeile\nzweite Zeile"_s);
        EXPECT_FALSE(edit->isReadOnly());
        EXPECT_EQ(dlg->findChild<QPushButton*>(u"ctl_2"_s)->text(), u"Abbrechen"_s);
        // Filling the editor during InitDialog must not count as a change; otherwise OK would be
        // enabled from the start.
        EXPECT_FALSE(dlg->OkKnopf()->isEnabled()) << "nothing changed yet";
    }
    auto dlg = oeffne(u"Ein längerer Text über das Haus am See"_s, false, u"Beschreibung"_s);
    QTest::keyClicks(dlg->Edit(), u" im Sommer"_s);
    SaveScreenshot(*dlg, u"zoomfenster"_s);
}

// OK closes only after a change, and refuses more than 255 characters; what comes back is
// trimmed and keeps its line breaks as CR LF.
TEST_F(DlgZoomTest, OkTakesAChangedTextOfAtMost255Characters)
{
    // The flag okAn tells whether OK is enabled after typing, and angenommen whether the click
    // then closes the window. Only the row with 256 characters has the first without the second.
    struct Fall
    {
        const char* name;
        QString vorher;
        bool bReadOnly;
        QString getippt; // typed at the end of the text
        bool okAn;
        bool angenommen;
        QString danach;
    };
    // Leaves room for exactly one line break and three letters: 250 + 2 + 3 = 255. With "abcd" the
    // result is 256 and is refused, although the editor, where a break is one character, holds
    // only 255. The limit therefore applies to the text with CR LF.
    const QString lang(250, u'x');
    const Fall faelle[] = {
        { "unchanged", u"Haus"_s, false, QString(), false, false, QString() },
        { "typed", u"Haus"_s, false, u" am See  "_s, true, true, u"Haus am See"_s },
        { "lines", u"  eins"_s, false, u"\nzwei\n"_s, true, true, u"eins\r\nzwei"_s },
        { "255 with CR LF", lang, false, u"\nabc"_s, true, true, lang + u"\r\nabc"_s },
        { "256 with CR LF", lang, false, u"\nabcd"_s, true, false, QString() },
        { "read-only", u"Haus"_s, true, u"x"_s, false, false, QString() },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.meldungen.clear();
        auto dlg = oeffne(f.vorher, f.bReadOnly);
        // Typing goes in at the cursor, and the expected texts assume it is appended to what was
        // there.
        dlg->Edit()->moveCursor(QTextCursor::End);
        if (!f.getippt.isEmpty())
            tippe(dlg->Edit(), f.getippt);
        EXPECT_EQ(dlg->Edit()->isReadOnly(), f.bReadOnly);
        EXPECT_EQ(dlg->OkKnopf()->isEnabled(), f.okAn);
        if (f.okAn)
            dlg->OkKnopf()->click();
        EXPECT_EQ(dlg->result() == QDialog::Accepted, f.angenommen);
        EXPECT_EQ(dlg->isVisible(), !f.angenommen);
        if (f.angenommen) {
            // The text is trimmed at both ends as a whole: the blanks before "eins" and the final
            // Enter disappear, while the break between the lines stays.
            EXPECT_EQ(dlg->m_csText, f.danach);
            EXPECT_TRUE(m_feedback.meldungen.isEmpty());
        } else {
            EXPECT_EQ(dlg->m_csText, f.vorher) << "the caller's text stays";
        }
        // With OK disabled there is no click and so no message; only a refused click has to
        // explain itself, and exactly once.
        if (f.okAn && !f.angenommen) {
            EXPECT_EQ(
                m_feedback.meldungen, QStringList({ u"2:Geben Sie nicht mehr als 255 Zeichen ein."_s }));
        }
    }
}

// The inner block destroys the first window before the values are read and a second one is opened,
// so the size can only come back through the INI.
TEST_F(DlgZoomTest, TheWindowKeepsItsSizeInTheZoomSection)
{
    {
        auto dlg = oeffne(u"Haus"_s);
        EXPECT_EQ(m_ini->GetString(u"Zoom"_s, u"cx"_s), QString()) << "nothing stored before a close";
        dlg->resize(610, 333);
        // The size is stored when the window is cancelled too; it does not depend on the text
        // being accepted.
        dlg->reject();
    }
    EXPECT_EQ(m_ini->GetString(u"Zoom"_s, u"cx"_s), u"610"_s);
    EXPECT_EQ(m_ini->GetString(u"Zoom"_s, u"cy"_s), u"333"_s);
    auto dlg = oeffne(u"Haus"_s);
    EXPECT_EQ(dlg->size(), QSize(610, 333));
}

// A stored text of 300 characters is shown whole; OK refuses it until it is cut to 255.
TEST_F(DlgZoomTest, ALongerTextIsShownButTakenOnlyAt255)
{
    // The limit must not cut the text on opening, or a user would lose the end of a stored text
    // just by looking at it.
    const QString lang(300, u'a');
    auto dlg = oeffne(lang);
    EXPECT_EQ(dlg->Edit()->toPlainText(), lang);
    dlg->Edit()->moveCursor(QTextCursor::End);
    // Brings the text to 299 characters: a change, which enables OK, but still too long for it to
    // be accepted.
    QTest::keyClick(dlg->Edit(), Qt::Key_Backspace);
    ASSERT_TRUE(dlg->OkKnopf()->isEnabled());
    dlg->OkKnopf()->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(m_feedback.meldungen, QStringList({ u"2:Geben Sie nicht mehr als 255 Zeichen ein."_s }));
    // After the first Backspace 299 characters are left, so 299 - 255 = 44 more bring the text to
    // the longest accepted length.
    for (int i = 0; i < 299 - 255; ++i)
        QTest::keyClick(dlg->Edit(), Qt::Key_Backspace);
    dlg->OkKnopf()->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->m_csText, QString(255, u'a'));
}
