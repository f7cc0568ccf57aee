// The value lists' combo boxes over a "KeyWort.ini" beside the test's program INI, and the
// table of the additional-data editor's controls on a form that carries all of them.

#include "search/BilddatenhelperDlg.h"

#include "tests/search/SuchDialogFixture.h"

#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The helper functions take this number; the widget that belongs to it is the one named
// "ctl_2710".
constexpr int kCombo = 2710;

class BilddatenhelperDlgTest : public suchtest::SuchDialogFixture
{
protected:
    QString keyWortIni() const { return m_tmp.file(u"KeyWort.ini"_s); }
    // Takes raw bytes, so a test fixes line ends and encoding itself, such as the single byte \xFC
    // for "ü".
    void schreibe(const QByteArray& bytes) { m_tmp.write(u"KeyWort.ini"_s, bytes); }

    /// A form with one combo box (ctl_2710), filled from `section`.
    QComboBox* combo(const QString& section, bool withEmpty = false, bool sortiert = false)
    {
        // Assigning a new form destroys the previous one together with its combo box, so a pointer
        // from an earlier call is dead after this. Tests that call combo() again must take the new
        // pointer.
        m_form = std::make_unique<QWidget>();
        auto* c = new QComboBox(m_form.get());
        // The name has to be set before filling, since FillComboBox gets just the form and the
        // number.
        c->setObjectName(u"ctl_%1"_s.arg(kCombo));
        // QComboBox applies this policy itself only to text a user enters; the order of the filled
        // list therefore has to come from FillComboBox.
        if (sortiert)
            c->setInsertPolicy(QComboBox::InsertAlphabetically);
        EXPECT_EQ(CBilddatenhelperDlg::FillComboBox(m_form.get(), kCombo, section, withEmpty), 1);
        return c;
    }
    // Lists the items in display order as "code=text", so one comparison checks codes, texts and
    // order together. An item without a code would show up as 0, because toInt() gives 0 for empty
    // data.
    static QStringList eintraege(const QComboBox& c)
    {
        QStringList liste;
        for (int i = 0; i < c.count(); ++i)
            liste.append(u"%1=%2"_s.arg(c.itemData(i).toInt()).arg(c.itemText(i)));
        return liste;
    }

    std::unique_ptr<QWidget> m_form;
};

TEST_F(BilddatenhelperDlgTest, FillSelectAndReadCodes)
{
    schreibe("[BILDTYP]\r\n2=Dia\r\n5=Negativ\r\n[AUFNAHME]\r\n1=Landschaft ; alt\r\n0=ohne Angabe\r\n");

    QComboBox* c = combo(u"BILDTYP"_s);
    EXPECT_EQ(eintraege(*c), (QStringList { u"2=Dia"_s, u"5=Negativ"_s }));
    // No entry carries code 0: nothing selected.
    EXPECT_EQ(c->currentIndex(), -1);
    EXPECT_EQ(CBilddatenhelperDlg::GetSelectedCode(m_form.get(), kCombo), -1);
    // The return value reports whether the control exists, not whether the code does: unknown code
    // 3 below also gives 1, while control 9999 gives 0.
    EXPECT_EQ(CBilddatenhelperDlg::SelectCode(m_form.get(), kCombo, 5), 1);
    QString text;
    EXPECT_EQ(CBilddatenhelperDlg::GetSelectedCode(m_form.get(), kCombo, &text), 5);
    EXPECT_EQ(text, u"Negativ"_s);
    // An unknown code leaves the box without a selection.
    EXPECT_EQ(CBilddatenhelperDlg::SelectCode(m_form.get(), kCombo, 3), 1);
    EXPECT_EQ(CBilddatenhelperDlg::GetSelectedCode(m_form.get(), kCombo, &text), -1);

    // Code 0 is selected after filling; the text is cut at its last ";"; the search's empty
    // field comes last with code 255.
    c = combo(u"aufnahme"_s, true);
    // The section name is matched without regard to case, and without the sorted style the file's
    // order stays: 1 before 0.
    EXPECT_EQ(eintraege(*c), (QStringList { u"1=Landschaft"_s, u"0=ohne Angabe"_s, u"255=[*LEER*]"_s }));
    EXPECT_EQ(CBilddatenhelperDlg::GetSelectedCode(m_form.get(), kCombo, &text), 0);
    EXPECT_EQ(text, u"ohne Angabe"_s);

    // The sorted style orders the items whatever the file order.
    c = combo(u"AUFNAHME"_s, false, true);
    EXPECT_EQ(eintraege(*c), (QStringList { u"1=Landschaft"_s, u"0=ohne Angabe"_s }));
    schreibe("[BILDTYP]\r\n1=Zebra\r\n2=affe\r\n3=Mond\r\n");
    c = combo(u"BILDTYP"_s, false, true);
    // Sorting ignores case, otherwise "affe" would follow "Zebra". The codes travel with their
    // texts, giving 2, 3, 1.
    EXPECT_EQ(eintraege(*c), (QStringList { u"2=affe"_s, u"3=Mond"_s, u"1=Zebra"_s }));

    // A control the dialog lacks.
    EXPECT_EQ(CBilddatenhelperDlg::FillComboBox(m_form.get(), 9999, u"BILDTYP"_s, true), 0);
    EXPECT_EQ(CBilddatenhelperDlg::SelectCode(m_form.get(), 9999, 1), 0);
    EXPECT_EQ(CBilddatenhelperDlg::GetSelectedCode(m_form.get(), 9999), -1);
    // A missing control is reported through the return value alone, with no message box.
    EXPECT_TRUE(boxen().isEmpty());
}

// Each case loads the list, optionally changes the file behind its back, adds one text and then
// compares selection, file bytes, list and messages. The new code is one above the highest in use,
// so gaps are not refilled: 1, 2, 7 leads to 8. In the case with the foreign entry the list knows
// just code 1, but the file already holds 9, so the result is 10.
TEST_F(BilddatenhelperDlgTest, AddingTakesTheNextFreeCodeOfFileAndList)
{
    struct Fall
    {
        const char* name;
        QByteArray datei;
        QByteArray nachDemLaden; // written by another user after the list was loaded
        QString text;
        // 1 when an entry was added, 0 when the text already existed, was blank or found no free
        // code.
        int ergebnis;
        int code; // selected afterwards; -1: none
        QByteArray erwartet; // the file afterwards; empty: unchanged
        bool meldung;
    };
    // 254 is the last code that can be given out, as 255 marks the search's empty field.
    const Fall faelle[] = {
        { "same text in other case", "[FOTOGRAF]\r\n4=m\xFCller\r\n", {}, u" Müller "_s, 0, 4, {}, false },
        { "code 3 deleted by hand", "[FOTOGRAF]\r\n1=A\r\n2=B\r\n7=C\r\n", {}, u"Neu"_s, 1, 8,
            "[FOTOGRAF]\r\n1=A\r\n2=B\r\n7=C\r\n8=Neu\r\n", false },
        { "empty list", "", {}, u"  Erster  "_s, 1, 1, "[FOTOGRAF]\r\n1=Erster\r\n", false },
        { "another user added 9", "[FOTOGRAF]\r\n1=A\r\n", "[FOTOGRAF]\r\n1=A\r\n9=Fremd\r\n", u"Neu"_s, 1,
            10, "[FOTOGRAF]\r\n1=A\r\n9=Fremd\r\n10=Neu\r\n", false },
        { "highest 254", "[FOTOGRAF]\r\n254=Voll\r\n", {}, u"Neu"_s, 0, 254, {}, true },
        { "empty text", "[FOTOGRAF]\r\n1=A\r\n", {}, u"   "_s, 0, -1, {}, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_feedback.shown.clear();
        // Without this, the entries of the previous case would shift the next code. The case
        // "empty list" writes nothing afterwards, so AddKeyWort has to create the file there.
        QFile::remove(keyWortIni());
        if (!fall.datei.isEmpty())
            schreibe(fall.datei);
        QComboBox* c = combo(u"FOTOGRAF"_s);
        const QStringList vorher = eintraege(*c);
        if (!fall.nachDemLaden.isEmpty())
            schreibe(fall.nachDemLaden);
        // Taken after the foreign write, so that an unchanged file is compared with what the other
        // user left.
        const QByteArray bytes = TempTree::read(keyWortIni());
        // Gives each case a known starting selection. With 254 as the highest code, the refused
        // text must leave this item selected.
        c->setCurrentIndex(c->count() - 1);
        EXPECT_EQ(
            CBilddatenhelperDlg::AddKeyWort(m_form.get(), kCombo, u"FOTOGRAF"_s, fall.text), fall.ergebnis);
        if (fall.code >= 0) {
            EXPECT_EQ(CBilddatenhelperDlg::GetSelectedCode(m_form.get(), kCombo), fall.code);
        }
        EXPECT_EQ(TempTree::read(keyWortIni()), fall.erwartet.isEmpty() ? bytes : fall.erwartet);
        if (fall.ergebnis == 0) {
            EXPECT_EQ(eintraege(*c), vorher);
        } else {
            // The new item becomes the current one and carries the trimmed text: "  Erster  "
            // shows as "Erster".
            EXPECT_EQ(c->currentText(), fall.text.trimmed());
        }
        EXPECT_EQ(m_feedback.shown.size(), fall.meldung ? 1 : 0);
        if (fall.meldung && !m_feedback.shown.isEmpty()) {
            // The message has to name the section, so the user knows which list is full.
            EXPECT_TRUE(m_feedback.shown[0].second.contains(u"FOTOGRAF"_s));
        }
    }
}

TEST_F(BilddatenhelperDlgTest, AFailedWriteShowsTheComboBoxAsTheFileIs)
{
    schreibe("[FOTOGRAF]\r\n1=Meier\r\n");
    QComboBox* c = combo(u"FOTOGRAF"_s);
    // Reading stays possible, so the list can still be compared with the file while every write to
    // it is meant to fail.
    ASSERT_TRUE(QFile::setPermissions(keyWortIni(), QFileDevice::ReadOwner));
    const QByteArray bytes = TempTree::read(keyWortIni());

    EXPECT_EQ(CBilddatenhelperDlg::AddKeyWort(m_form.get(), kCombo, u"FOTOGRAF"_s, u"Schulz"_s), 0);
    // The refused name must not stay behind in the list, or the user could pick a code that the
    // file doesn't know.
    EXPECT_EQ(eintraege(*c), QStringList { u"1=Meier"_s });
    ASSERT_EQ(boxen().size(), 1);
    EXPECT_TRUE(boxen()[0].startsWith(keyWortIni() + u" - Datei-Schreibfehler\n"_s))
        << qPrintable(boxen()[0]);

    // The last argument is the code of the entry to rename; the code itself stays the same.
    EXPECT_EQ(CBilddatenhelperDlg::RenameKeyWort(m_form.get(), kCombo, u"FOTOGRAF"_s, u"Maier"_s, 1), 0);
    EXPECT_EQ(eintraege(*c), QStringList { u"1=Meier"_s });
    EXPECT_EQ(boxen().size(), 2);
    EXPECT_EQ(TempTree::read(keyWortIni()), bytes);

    // Writable again: the rename reaches file and list.
    ASSERT_TRUE(QFile::setPermissions(keyWortIni(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(CBilddatenhelperDlg::RenameKeyWort(m_form.get(), kCombo, u"FOTOGRAF"_s, u" Maier "_s, 1), 1);
    EXPECT_EQ(eintraege(*c), QStringList { u"1=Maier"_s });
    // The renamed entry is the selected one afterwards, still under code 1.
    EXPECT_EQ(CBilddatenhelperDlg::GetSelectedCode(m_form.get(), kCombo), 1);
    EXPECT_EQ(TempTree::read(keyWortIni()), QByteArray("[FOTOGRAF]\r\n1=Maier\r\n"));
    // No item with the code.
    EXPECT_EQ(CBilddatenhelperDlg::RenameKeyWort(m_form.get(), kCombo, u"FOTOGRAF"_s, u"X"_s, 7), 0);
    // Still the two boxes from the failed writes: an unknown code is refused silently.
    EXPECT_EQ(boxen().size(), 2);
}

// The file lies in the folder TextTreePath names, with or without a closing "/"; without a
// keyword folder nothing can be added.
TEST_F(BilddatenhelperDlgTest, EntriesGoToTheKeywordFolder)
{
    const QString strOrdner = m_tmp.mkdir(u"D"_s);
    for (const QString& strWert : { strOrdner, strOrdner + u'/' }) {
        SCOPED_TRACE(qPrintable(strWert));
        // The second round must start without the file too. With "frei" still in it, the text
        // would count as existing and AddKeyWort would return 0.
        QFile::remove(strOrdner + u"/KeyWort.ini"_s);
        m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, strWert);
        combo(u"RECHTE"_s);
        EXPECT_EQ(CBilddatenhelperDlg::AddKeyWort(m_form.get(), kCombo, u"RECHTE"_s, u"frei"_s), 1);
        EXPECT_EQ(TempTree::read(strOrdner + u"/KeyWort.ini"_s), QByteArray("[RECHTE]\r\n1=frei\r\n"));
    }
    // An empty path stands for a missing keyword folder.
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, QString());
    QComboBox* c = combo(u"RECHTE"_s);
    EXPECT_EQ(CBilddatenhelperDlg::AddKeyWort(m_form.get(), kCombo, u"RECHTE"_s, u"frei"_s), 0);
    EXPECT_EQ(c->count(), 0);
    ASSERT_EQ(boxen().size(), 1);
    EXPECT_TRUE(boxen()[0].contains(u"Datei-Schreibfehler"_s));
    // The failed entry must not land in the temp root, where the other tests keep their file.
    EXPECT_FALSE(QFile::exists(keyWortIni()));
}

// A form that carries every control of the table, each behind its caption label, plus one
// control that is not in the table.
class ZusatzForm : public QWidget
{
public:
    // Builds the controls from the table itself, so a new row gets its widget here without further
    // work. All children belong to the form. Every control starts with content that differs from
    // its emptied state, which makes both keeping and clearing visible.
    ZusatzForm()
    {
        for (const auto& zeile : CBilddatenhelperDlg::ZusatzControlTabelle) {
            // The label has neither a name nor a buddy; being created directly before its control
            // is what ties the two together.
            new QLabel(u"Feld %1"_s.arg(zeile.nId), this);
            QWidget* w = nullptr;
            switch (zeile.nArt) {
            case CBilddatenhelperDlg::ART_EDIT:
                w = new QLineEdit(u"Text %1"_s.arg(zeile.nId), this);
                break;
            case CBilddatenhelperDlg::ART_COMBO: {
                auto* c = new QComboBox(this);
                c->addItems({ u"erster"_s, u"zweiter"_s });
                // Index 1, because 0 is what disabling resets to.
                c->setCurrentIndex(1);
                w = c;
                break;
            }
            // Every kind other than edit and combo becomes a check box; the last branch of the
            // test's final loop relies on that for its static_cast.
            default: {
                auto* b = new QCheckBox(u"Knopf %1"_s.arg(zeile.nId), this);
                b->setChecked(true);
                w = b;
                break;
            }
            }
            w->setObjectName(u"ctl_%1"_s.arg(zeile.nId));
        }
        fremd = new QLineEdit(u"fremd"_s, this);
        fremd->setObjectName(u"ctl_1000"_s);
    }
    // Owned by the form as a child; stands for a control the table functions have to leave alone.
    QLineEdit* fremd = nullptr;
};

TEST_F(BilddatenhelperDlgTest, TheTableOfTheAdditionalDataControls)
{
    // The expected order of the table, compared row by row, so moving a row fails the test as
    // well.
    const quint32 ids[] = { 2693, 2694, 2704, 2705, 2706, 2707, 2708, 2709, 2695, 2696, 2698, 2710, 2700,
        2711, 2701, 2703, 2726, 2736, 2737 };
    // The IDs whose rows must have bit 0 of nFlags set; for the other IDs above, the bit must be
    // clear.
    const quint32 zoom[] = { 2693, 2694, 2695, 2698, 2710, 2701 };
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        const auto& zeile = CBilddatenhelperDlg::ZusatzControlTabelle[i];
        EXPECT_EQ(zeile.nId, ids[i]) << i;
        EXPECT_EQ(
            bool(zeile.nFlags & 1), std::find(std::begin(zoom), std::end(zoom), zeile.nId) != std::end(zoom))
            << zeile.nId;
    }

    ZusatzForm form;
    // Gives a null pointer when the form has no control with that number.
    const auto w = [&form](int id) { return form.findChild<QWidget*>(u"ctl_%1"_s.arg(id)); };
    EXPECT_TRUE(CBilddatenhelperDlg::IsZoomControl(&form, w(2693)));
    EXPECT_FALSE(CBilddatenhelperDlg::IsZoomControl(&form, w(2696)));
    EXPECT_FALSE(CBilddatenhelperDlg::IsZoomControl(&form, nullptr));
    EXPECT_FALSE(CBilddatenhelperDlg::IsZoomControl(&form, form.fremd));

    QString text;
    QString label;
    // Starts at a value that is neither 0 nor 1, so the checks below show that GetControlInfo
    // really sets it.
    int editable = -1;
    ASSERT_TRUE(CBilddatenhelperDlg::GetControlInfo(&form, w(2698), text, label, editable));
    EXPECT_EQ(text, u"Text 2698"_s);
    EXPECT_EQ(label, u"Feld 2698"_s);
    EXPECT_EQ(editable, 1);
    ASSERT_TRUE(CBilddatenhelperDlg::GetControlInfo(&form, w(2710), text, label, editable));
    EXPECT_EQ(text, u"zweiter"_s);
    EXPECT_EQ(label, u"Feld 2710"_s);
    EXPECT_EQ(editable, 0) << "a combo box is never edited as text";
    // A control outside the table yields false even though it is a normal edit field with text.
    EXPECT_FALSE(CBilddatenhelperDlg::GetControlInfo(&form, form.fremd, text, label, editable));

    // Enabling keeps the contents.
    CBilddatenhelperDlg::EnableZusatzControls(&form, true);
    EXPECT_EQ(static_cast<QLineEdit*>(w(2693))->text(), u"Text 2693"_s);
    EXPECT_EQ(static_cast<QComboBox*>(w(2707))->currentIndex(), 1);
    // Disabling empties and disables every control of the table and nothing else.
    CBilddatenhelperDlg::EnableZusatzControls(&form, false);
    for (const auto& zeile : CBilddatenhelperDlg::ZusatzControlTabelle) {
        SCOPED_TRACE(zeile.nId);
        QWidget* c = w(int(zeile.nId));
        EXPECT_FALSE(c->isEnabled());
        if (auto* edit = qobject_cast<QLineEdit*>(c)) {
            EXPECT_EQ(edit->text(), QString());
        } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
            // A cleared combo box goes back to its first entry, not to "no selection" (-1).
            EXPECT_EQ(combo->currentIndex(), 0);
        } else {
            EXPECT_FALSE(static_cast<QCheckBox*>(c)->isChecked());
        }
    }
    EXPECT_TRUE(form.fremd->isEnabled());
    EXPECT_EQ(form.fremd->text(), u"fremd"_s);
    ASSERT_TRUE(CBilddatenhelperDlg::GetControlInfo(&form, w(2698), text, label, editable));
    // The same field reported 1 while enabled. Disabling turns off editing, but the query itself
    // still succeeds.
    EXPECT_EQ(editable, 0);
}

} // namespace
