/*
 * Drives the text fields the way a user would, by key, clipboard, context menu and drop, and
 * checks which characters stay and how often the field beeps. In the filter test, machen builds
 * one field behind the uniform Feld, eingeben sends it a text by one Weg, and the test compares
 * the text and the beep count. The lock tests use the MyEditSperre fixture, which creates a
 * database on disk; oeffnen opens it writable or read-only in m_kuvo, and the fields see it
 * through m_dokument. An open database has to be closed before oeffnen is called in the other
 * mode.
 */
#include "ui/controls/MyEdit.h"

#include "core/db/Kuvo.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The fields with their beeps counted.
template<typename Field> class Counting : public Field
{
public:
    using Field::Field;
    // Public, so that the lambdas built in machen can read it from outside the class.
    int beeps = 0;

protected:
    // Does not call the inherited Beep, so the counter equals the number of refusals the field
    // announced.
    void Beep() override { ++beeps; }
};

// A subclass that narrows CMyEdit's second filter.
class OhneLeerzeichen : public Counting<CMyEdit>
{
protected:
    // Decides one character at a time, and false refuses it: "a b c" becomes "abc" with two
    // refusals.
    bool ZeichenFilter(QChar c) const override { return c != u' '; }
};

// One field of any kind, seen through what the tests need.
struct Feld
{
    // Owns the field. The two functions below hold a plain pointer to the same object, so they
    // must not be called once this is reset; moving the Feld is fine, as the field itself stays
    // where it is.
    std::unique_ptr<QWidget> widget;
    std::function<QString()> text;
    std::function<int()> beeps;
};

enum class Art { Edit, EditZiffern, EditOhneLeer, Mehrzeilig, MehrzeiligZiffern, File, Path };

// Builds a new field of the wanted kind and hides its concrete type, so that one test loop can
// treat them all alike.
Feld machen(Art art)
{
    Feld f;
    // Generic, because text() and beeps are reached through a different concrete type for each
    // field. It refers to f only while machen runs; the two stored lambdas copy the pointer w, so
    // they stay valid after f has been returned.
    auto einzeilig = [&f](auto* w) {
        f.widget.reset(w);
        f.text = [w] { return w->text(); };
        f.beeps = [w] { return w->beeps; };
    };
    switch (art) {
    case Art::Edit:
        einzeilig(new Counting<CMyEdit>);
        break;
    case Art::EditZiffern: {
        auto* w = new Counting<CMyEdit>;
        // Has to be set while the concrete type is still known; Feld keeps only a QWidget pointer.
        w->m_bNurZiffern = true;
        einzeilig(w);
        break;
    }
    case Art::EditOhneLeer:
        einzeilig(new OhneLeerzeichen);
        break;
    case Art::File:
        einzeilig(new Counting<CMyFileEdit>);
        break;
    case Art::Path:
        einzeilig(new Counting<CMyPathEdit>);
        break;
    case Art::Mehrzeilig:
    case Art::MehrzeiligZiffern: {
        // The multi-line field gives its content by toPlainText() instead of text(), so einzeilig
        // cannot serve it.
        auto* w = new Counting<CMyEditMehrzeilig>;
        w->m_bNurZiffern = art == Art::MehrzeiligZiffern;
        f.widget.reset(w);
        f.text = [w] { return w->toPlainText(); };
        f.beeps = [w] { return w->beeps; };
        break;
    }
    }
    return f;
}

const char* name(Art art)
{
    switch (art) {
    case Art::Edit:
        return "CMyEdit";
    case Art::EditZiffern:
        return "CMyEdit, digits only";
    case Art::EditOhneLeer:
        return "CMyEdit, second filter";
    case Art::Mehrzeilig:
        return "CMyEditMehrzeilig";
    case Art::MehrzeiligZiffern:
        return "CMyEditMehrzeilig, digits only";
    case Art::File:
        return "CMyFileEdit";
    case Art::Path:
        return "CMyPathEdit";
    }
    return "";
}

// Where mouse and drop events of `w` arrive: the viewport of a scrolling field.
QWidget* mausZiel(QWidget* w)
{
    // The cast gives null for a single-line field, which then receives the events itself.
    auto* bereich = qobject_cast<QAbstractScrollArea*>(w);
    return bereich ? bereich->viewport() : w;
}

// How text reaches the field.
enum class Weg { Tippen, EinfuegenTaste, EinfuegenMenue, Ziehen };

// Returns void because the ASSERT macros need that. A failed ASSERT leaves only this function; the
// caller goes on to its own checks.
void eingeben(QWidget* w, Weg weg, const QString& text)
{
    switch (weg) {
    case Weg::Tippen:
        // Sends one key press per character, so each refused character is met, and beeped at, on
        // its own.
        QTest::keyClicks(w, text);
        break;
    case Weg::EinfuegenTaste:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        break;
    case Weg::EinfuegenMenue: {
        QGuiApplication::clipboard()->setText(text);
        // The event is delivered synchronously, so the lookup of the popup below works only if the
        // handler returns with its menu still open.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w, &e);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QAction* einfuegen = nullptr;
        for (QAction* a : menu->actions()) {
            // Searches for a part of the text, since Qt's menu texts may also carry an "&" and a
            // shortcut.
            if (a->text().contains(u"Paste"_s))
                einfuegen = a;
        }
        ASSERT_TRUE(einfuegen);
        einfuegen->trigger();
        // Triggering the action from code does not close the popup, and one left open could be
        // taken for the active popup of a later case.
        menu->close();
        break;
    }
    case Weg::Ziehen: {
        QMimeData daten;
        daten.setText(text);
        // The drag enter has to come first, as in a real drag, because Qt offers the drop to the
        // widget that took the enter event. Both events only point to daten, which outlives the
        // two synchronous calls.
        QDragEnterEvent hinein(QPoint(5, 5), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mausZiel(w), &hinein);
        QDropEvent e(QPointF(5, 5), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mausZiel(w), &e);
        break;
    }
    }
}

const char* name(Weg weg)
{
    switch (weg) {
    case Weg::Tippen:
        return "typed";
    case Weg::EinfuegenTaste:
        return "pasted by key";
    case Weg::EinfuegenMenue:
        return "pasted from the menu";
    case Weg::Ziehen:
        return "dropped";
    }
    return "";
}

struct FilterFall
{
    Art art;
    const char16_t* eingabe;
    const char16_t* ergebnis;
    int refused; // characters refused (typed: one beep each; otherwise one beep)
};

TEST(MyEdit, EveryFieldKeepsItsRefusedCharactersOutHoweverTheyCome)
{
    // Each row holds a field kind, the input, the text that must remain and the number of
    // characters lost. Rows with 0 make sure that a filter does not refuse too much.
    const FilterFall faelle[] = {
        { Art::Edit, u"a/b\\c \"*?|<>", u"a/b\\c \"*?|<>", 0 },
        { Art::EditZiffern, u"1a2 3-", u"123", 3 },
        { Art::EditOhneLeer, u"a b c", u"abc", 2 },
        { Art::Mehrzeilig, u"Stichwort; \\ / ?", u"Stichwort; \\ / ?", 0 },
        { Art::MehrzeiligZiffern, u"4x2", u"42", 1 },
        // No file name holds "/"; the Windows characters stay refused.
        { Art::File, u"bild/1.jpg", u"bild1.jpg", 1 },
        { Art::File, u"a\"b*c<d>e?f\\g|h", u"abcdefgh", 7 },
        { Art::File, u"Urlaub 2009 (Teil 2).jpg", u"Urlaub 2009 (Teil 2).jpg", 0 },
        { Art::Path, u"/home/a\\b", u"/home/a\\b", 0 },
        { Art::Path, u"/x|y?z*\"<>", u"/xyz", 6 },
    };
    const Weg wege[] = { Weg::Tippen, Weg::EinfuegenTaste, Weg::EinfuegenMenue, Weg::Ziehen };
    for (const FilterFall& f : faelle) {
        for (Weg weg : wege) {
            const bool mehrzeilig = f.art == Art::Mehrzeilig || f.art == Art::MehrzeiligZiffern;
            // The multi-line field has no menu of our own: its paste entry goes through
            // the same insertion as the paste key.
            if (mehrzeilig && weg == Weg::EinfuegenMenue)
                continue;
            // Starting with a std::string makes the following "+" join texts; two plain char
            // pointers could not be added.
            SCOPED_TRACE(std::string(name(f.art)) + ", " + name(weg) + ": "
                + QString::fromUtf16(f.eingabe).toStdString());
            // A new field for each way in, so text and beep count start from nothing.
            Feld feld = machen(f.art);
            feld.widget->show();
            eingeben(feld.widget.get(), weg, QString::fromUtf16(f.eingabe));
            EXPECT_EQ(feld.text(), QString::fromUtf16(f.ergebnis));
            // For "1a2 3-" in a digits-only field, the "a", the blank and the "-" are refused:
            // three beeps when typed, but a single one when the whole text arrives by paste or
            // drop.
            const int beeps = weg == Weg::Tippen ? f.refused : (f.refused > 0 ? 1 : 0);
            EXPECT_EQ(feld.beeps(), beeps);
        }
    }
}

TEST(MyEdit, DigitsOnlyKeepsBackspaceAndTheEditingKeys)
{
    Counting<CMyEdit> edit;
    edit.m_bNurZiffern = true;
    edit.show();
    QTest::keyClicks(&edit, u"1234"_s);
    // Backspace turns "1234" into "123"; Home and Delete then take the "1", which leaves "23".
    // None of these keys may be treated as a refused character.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), u"23"_s);
    EXPECT_EQ(edit.beeps, 0);

    // Whatever is refused, a paste that brings nothing leaves the selection alone.
    edit.selectAll();
    QGuiApplication::clipboard()->setText(u"abc"_s);
    // All of "23" is selected here, so a paste that put in the filtered, empty text would wipe the
    // field. Three refused characters still give one beep.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), u"23"_s);
    EXPECT_EQ(edit.beeps, 1);

    // The program's own text is not filtered.
    edit.setText(u"Nr. 5"_s);
    EXPECT_EQ(edit.text(), u"Nr. 5"_s);
}

// ---- the read-only lock ------------------------------------------------------------------

class MyEditSperre : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, as the services changed below belong to it. They receive plain
        // pointers to members of this fixture.
        CoreServicesFixture::SetUp();
        m_ini = std::make_unique<PrivateProfile>(m_tmp.file(u"Korvinax.ini"_s));
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_ini.get();
            s.ui.feedback = &m_feedback;
            s.document.databaseDocument = &m_dokument;
        });
        const QString ordner = m_tmp.mkdir(u"db"_s);
        // Only creates the database; a test opens it through oeffnen. A failed ASSERT in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(CKuvo::CreateDatenbank(
            CKuvo::MakeDatenbankFileName(ordner, true), 36, u"Archiv"_s, true, QString(), true));
        m_ordner = ordner + u'/';
    }
    void TearDown() override
    {
        // Closes the database while the temporary folder and the services are still there.
        m_kuvo.Close();
        CoreServicesFixture::TearDown();
    }

    // Call it inside ASSERT_NO_FATAL_FAILURE, or the test would carry on after a failed opening.
    // The second check makes sure that the database really is in the mode asked for.
    void oeffnen(bool readOnly)
    {
        ASSERT_TRUE(m_kuvo.OpenExtern(m_ordner, readOnly));
        ASSERT_EQ(m_kuvo.IsReadOnly(), readOnly);
    }

    // Declared first and therefore destroyed last, after the members that use files in it.
    TempTree m_tmp;
    std::unique_ptr<PrivateProfile> m_ini;
    RecordingFeedback m_feedback;
    CKuvo m_kuvo;
    // Has to stay below m_kuvo, which it is constructed with.
    FakeKuvoDokument m_dokument { m_kuvo };
    QString m_ordner;
};

// What a user may try on a locked field; each must leave "alt" as it is.
struct Versuch
{
    const char* name;
    std::function<void(QWidget*)> tun;
};

// The attempts take a plain QWidget, so the same list serves the single-line and the multi-line
// field.
std::vector<Versuch> versuche()
{
    return {
        { "typing", [](QWidget* w) { QTest::keyClicks(w, u"x"_s); } },
        { "paste key",
            [](QWidget* w) {
                QGuiApplication::clipboard()->setText(u"neu"_s);
                QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
            } },
        { "cut",
            [](QWidget* w) {
                // Without a selection a cut would change nothing even in a writable field, and the
                // attempt would prove nothing.
                QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
            } },
        { "Delete",
            [](QWidget* w) {
                // Puts the cursor before "alt", so that Delete has a character to remove.
                QTest::keyClick(w, Qt::Key_Home);
                QTest::keyClick(w, Qt::Key_Delete);
            } },
        { "Backspace",
            [](QWidget* w) {
                // After setPlainText the cursor of a multi-line field stands at the start, where
                // Backspace has nothing to remove.
                QTest::keyClick(w, Qt::Key_End);
                QTest::keyClick(w, Qt::Key_Backspace);
            } },
        { "drop",
            [](QWidget* w) {
                QMimeData daten;
                daten.setText(u"neu"_s);
                QDragEnterEvent hinein(QPoint(5, 5), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(mausZiel(w), &hinein);
                QDropEvent e(QPointF(5, 5), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(mausZiel(w), &e);
            } },
    };
}

TEST_F(MyEditSperre, AReadOnlyDatabaseMakesTheFieldsReadOnlyAgainstEveryChange)
{
    ASSERT_NO_FATAL_FAILURE(oeffnen(true));
    for (const Versuch& v : versuche()) {
        SCOPED_TRACE(v.name);
        CMyEdit edit;
        edit.SetDokument(&m_dokument);
        // The lock stops the user, not the program: the text is set although the document is
        // already attached.
        edit.setText(u"alt"_s);
        edit.show();
        v.tun(&edit);
        EXPECT_EQ(edit.text(), u"alt"_s);
        EXPECT_TRUE(edit.isReadOnly());

        CMyEditMehrzeilig mehr;
        mehr.SetDokument(&m_dokument);
        mehr.setPlainText(u"alt"_s);
        mehr.show();
        v.tun(&mehr);
        EXPECT_EQ(mehr.toPlainText(), u"alt"_s);
        EXPECT_TRUE(mehr.isReadOnly());
    }
}

// One sequence on the same fields while the database changes beneath them; gesperrt goes from ""
// to "b", "bc" and "bcd".
TEST_F(MyEditSperre, TheLockFollowsTheDatabaseAndCanBeSwitchedOff)
{
    ASSERT_NO_FATAL_FAILURE(oeffnen(true));
    CMyEdit gesperrt;
    CMyEdit frei;
    frei.m_bReadOnlySperre = false;
    CMyEdit eigen; // the owner's own read-only state
    // Set before the document is attached, so the lock meets a field that was read-only already
    // and must not release it later.
    eigen.setReadOnly(true);
    for (CMyEdit* e : { &gesperrt, &frei, &eigen }) {
        e->SetDokument(&m_dokument);
        e->show();
    }

    QTest::keyClicks(&gesperrt, u"a"_s);
    QTest::keyClicks(&frei, u"a"_s);
    EXPECT_EQ(gesperrt.text(), QString());
    EXPECT_EQ(frei.text(), u"a"_s);

    // Writable again: the lock lets go at the next key, the owner's state stays.
    m_kuvo.Close();
    ASSERT_NO_FATAL_FAILURE(oeffnen(false));
    // Nobody tells the field about the reopened database; the key press itself has to find the
    // lock gone and still deliver its "b".
    QTest::keyClicks(&gesperrt, u"b"_s);
    QTest::keyClicks(&eigen, u"b"_s);
    EXPECT_EQ(gesperrt.text(), u"b"_s);
    EXPECT_FALSE(gesperrt.isReadOnly());
    EXPECT_TRUE(eigen.isReadOnly());
    EXPECT_EQ(eigen.text(), QString());

    // Read-only again: noticed when the field gets the focus.
    m_kuvo.Close();
    ASSERT_NO_FATAL_FAILURE(oeffnen(true));
    gesperrt.activateWindow();
    // Qt sends the focus event only in an active window, so the test has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gesperrt));
    gesperrt.setFocus(Qt::TabFocusReason);
    // No key has been pressed since the database was reopened, so the focus alone must have set
    // the lock.
    EXPECT_TRUE(gesperrt.isReadOnly());

    // No document, or nothing open: no lock.
    m_kuvo.Close();
    QTest::keyClicks(&gesperrt, u"c"_s);
    EXPECT_EQ(gesperrt.text(), u"bc"_s);
    ASSERT_NO_FATAL_FAILURE(oeffnen(true));
    // The database is still open read-only; only the missing document frees the field.
    gesperrt.SetDokument(nullptr);
    QTest::keyClicks(&gesperrt, u"d"_s);
    EXPECT_EQ(gesperrt.text(), u"bcd"_s);
    EXPECT_FALSE(CMyEdit::IsDatenbankReadOnly(nullptr));
    EXPECT_TRUE(CMyEdit::IsDatenbankReadOnly(&m_dokument));
}

} // namespace
