// The keyword chooser and the keyword management over a "KeyWort.txt" beside the test's
// program INI: the tree loaded from bytes as users have them, checks, label edits and drags
// driven with QTest and mouse events, every message box recorded, the file's bytes checked.

#include "search/DlgTextTreeAuswahl.h"
#include "search/DlgTextTreeVerwaltung.h"
#include "search/DlgThesaurusVerwaltung.h"
#include "search/TextTreeLaden.h"

#include "tests/search/SuchDialogFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/tree/NeuTreeCtrl.h"
#include "ui/tree/TreeEdit.h"

#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Latin-1 bytes: E4 is the one-byte umlaut. The lines already stand in the order a save produces,
// folders before words and each group sorted, so the constant serves both as input and as the
// expected file. Reordering it would break the comparisons after a save.
const QByteArray kBaum = "Natur/B\xE4ume/Eiche\r\nNatur/Tiere\r\nAuto\r\n";

// The tree helpers are static and take the tree as a parameter, so the tests of the derived
// thesaurus fixture can call them from lambdas that capture nothing. Paths use "/" here, even
// where the file on disk separates its levels differently.
class DlgTextTreeTest : public suchtest::SuchDialogFixture
{
protected:
    QString datei() const { return m_tmp.file(u"KeyWort.txt"_s); }
    void schreibe(const QByteArray& bytes) { m_tmp.write(u"KeyWort.txt"_s, bytes); }

    /// The item of `pfad` ("Natur/Tiere"), or null.
    static QTreeWidgetItem* item(CNeuTreeCtrl& baum, const QString& pfad)
    {
        // The walk starts at the invisible root, so top-level entries are found in the same way as
        // children of a folder.
        QTreeWidgetItem* eltern = baum.invisibleRootItem();
        QTreeWidgetItem* gefunden = nullptr;
        for (const QString& teil : pfad.split(u'/')) {
            gefunden = nullptr;
            for (int i = 0; i < eltern->childCount(); ++i) {
                // The comparison respects case, so a test can tell "Eiche" from "eiche" although
                // the dialogs treat them as the same name. The first match wins: where a folder
                // and a word share a label, the folder is returned, because folders are sorted
                // before words.
                if (eltern->child(i)->text(0) == teil) {
                    gefunden = eltern->child(i);
                    break;
                }
            }
            // A missing level ends the search at once. For "Natur/Tiere" without "Natur" the
            // result is null, even if "Tiere" exists elsewhere in the tree.
            if (!gefunden)
                return nullptr;
            eltern = gefunden;
        }
        return gefunden;
    }
    /// The tree as "F:" folders and "W:" words with their paths, in tree order.
    static QStringList gestalt(const CNeuTreeCtrl& baum)
    {
        QStringList liste;
        // A lambda cannot name itself, so it receives itself as the last argument. The explicit
        // void return type is needed, because a deduced one would not be known yet at the
        // recursive call.
        const auto walk
            = [&](const QTreeWidgetItem* eltern, const QString& prefix, const auto& selbst) -> void {
            for (int i = 0; i < eltern->childCount(); ++i) {
                const QTreeWidgetItem* kind = eltern->child(i);
                // The kind comes from the item's data, not from whether it has children, so an
                // emptied folder still shows as "F:". Every item in the tree must carry such data,
                // since the pointer is used directly.
                const bool ordner = CNeuTreeCtrl::GetItemDaten(kind)->nTyp == TREE_ITEMDATEN::TYP_ORDNER;
                // A folder is listed before its children. "Natur/Bäume/Eiche" therefore yields
                // F:Natur, F:Natur/Bäume and W:Natur/Bäume/Eiche, which checks structure and
                // sorting in one comparison.
                liste.append((ordner ? u"F:"_s : u"W:"_s) + prefix + kind->text(0));
                selbst(kind, prefix + kind->text(0) + u'/', selbst);
            }
        };
        walk(baum.invisibleRootItem(), QString(), walk);
        return liste;
    }
    static QStringList liste(const QListWidget& l)
    {
        // Collects all rows in display order, whether selected or not. What OK takes over depends
        // on the selection and has to be checked through m_csText.
        QStringList texte;
        for (int i = 0; i < l.count(); ++i)
            texte.append(l.item(i)->text());
        return texte;
    }
    /// Toggles the check box of `pfad` as the user does (Space on the current item).
    static void ankreuzen(CNeuTreeCtrl& baum, const QString& pfad)
    {
        // The ASSERT leaves this helper alone, not the calling test, which goes on with the box
        // unchanged. A second call on the same path switches the box back.
        QTreeWidgetItem* i = item(baum, pfad);
        ASSERT_NE(i, nullptr) << qPrintable(pfad);
        baum.setCurrentItem(i);
        QTest::keyClick(&baum, Qt::Key_Space);
    }
    /// Renames the selected item by its label editor: types `text`, then Enter.
    static void umbenennen(CNeuTreeCtrl& baum, const QString& pfad, const QString& text)
    {
        // The item is looked up under its old path. After a successful rename the caller has to
        // use the new one, and after a refused rename the old path still finds the item.
        QTreeWidgetItem* i = item(baum, pfad);
        ASSERT_NE(i, nullptr) << qPrintable(pfad);
        // EditSelectedLabel takes no item, so the wanted one has to be made current first.
        baum.setCurrentItem(i);
        CTreeEdit* edit = baum.EditSelectedLabel();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        // Empties the editor, so the typed text replaces the old label instead of being added to
        // it.
        QTest::keyClick(edit, Qt::Key_Delete);
        // Character by character as typed, umlauts and punctuation included.
        for (const QChar c : text) {
            // The key code is 0 and the character travels in the event's text. Going through key
            // events instead of setText lets the editor's own input rules act on each character,
            // which the label tests rely on: "Rad/Reifen_1 ü!" arrives as "RadReifen_1 ü".
            QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &druck);
            QKeyEvent los(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &los);
        }
        QTest::keyClick(edit, Qt::Key_Return);
        // The editor hands its text over from the event loop.
        QApplication::processEvents();
    }
    /// Drags `von` onto `nach` (null: empty space at the bottom) with the mouse.
    static void ziehen(CNeuTreeCtrl& baum, QTreeWidgetItem* von, QTreeWidgetItem* nach)
    {
        // Everything is expanded first, because visualItemRect gives no usable rectangle for an
        // item inside a collapsed folder, and both mouse positions are computed from it.
        baum.ExpandRecursive(nullptr, CNeuTreeCtrl::AUFKLAPPEN, true);
        // An item view receives its mouse events on the viewport, and visualItemRect answers in
        // viewport coordinates, so the events go there and not to the tree widget itself.
        QWidget* vp = baum.viewport();
        const QPoint start = baum.visualItemRect(von).center();
        // Without a target item the drop goes 5 pixels from the left and 3 above the bottom edge.
        // That is empty space as long as the rows end higher up, so the dialog must be tall enough
        // for its tree.
        const QPoint ziel = nach ? baum.visualItemRect(nach).center() : QPoint(5, vp->height() - 3);
        const auto senden = [vp](QEvent::Type typ, QPoint pos, Qt::MouseButton knopf,
                                Qt::MouseButtons knoepfe) {
            // An event sent by hand needs both positions filled in. The global one is derived from
            // the local one, so the two agree.
            QMouseEvent e(typ, QPointF(pos), QPointF(vp->mapToGlobal(pos)), knopf, knoepfe, Qt::NoModifier);
            QApplication::sendEvent(vp, &e);
        };
        senden(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // The movement is sent in two steps with the left button held: a small one that is still
        // near the source, then the jump to the target. Moves carry NoButton as the causing button
        // and the held button in the state, as Qt does for real moves.
        senden(QEvent::MouseMove, start + QPoint(0, 3), Qt::NoButton, Qt::LeftButton);
        senden(QEvent::MouseMove, ziel, Qt::NoButton, Qt::LeftButton);
        senden(QEvent::MouseButtonRelease, ziel, Qt::LeftButton, Qt::NoButton);
    }

    /// An opened chooser over the file.
    std::unique_ptr<CDlgTextTreeAuswahl> auswahl(const QString& text, bool suchmodus = false)
    {
        // The caller's text and the mode are set before InitDialog, which builds the checks, the
        // list and the visible controls from them. The checks here are EXPECT, since ASSERT cannot
        // be used in a function that returns a value.
        auto dlg = std::make_unique<CDlgTextTreeAuswahl>();
        dlg->m_csText = text;
        dlg->m_bSuchmodus = suchmodus;
        EXPECT_TRUE(dlg->InitDialog());
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }
    std::unique_ptr<CDlgTextTreeVerwaltung> verwaltung()
    {
        // InitDialog loads the tree, so a test has to write the file and the INI settings before
        // calling this. Waiting for the exposed window gives the visibility and mouse checks a
        // laid-out dialog.
        auto dlg = std::make_unique<CDlgTextTreeVerwaltung>();
        EXPECT_TRUE(dlg->InitDialog());
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }
};

TEST_F(DlgTextTreeTest, TheFileLoadsAsFoldersAndWordsAndSavesByteForByte)
{
    struct Fall
    {
        const char* name;
        QByteArray bytes;
        QStringList gestalt;
        QByteArray gespeichert; // after load and save
    };
    // Loading normalises the tree and saving writes CR LF. Among the three Eiche, the second
    // differs from the first in case alone and becomes "eiche1"; the third cannot be "Eiche1",
    // which would equal "eiche1" but for case, and ends as "Eiche11". In the last case the
    // spelling met first, "natur", stays for the shared folder.
    const Fall faelle[] = {
        { "CR LF", kBaum,
            { u"F:Natur"_s, u"F:Natur/Bäume"_s, u"W:Natur/Bäume/Eiche"_s, u"W:Natur/Tiere"_s, u"W:Auto"_s },
            kBaum },
        { "bare LF, unsorted", "Auto\nNatur/Tiere\nNatur/B\xE4ume/Eiche\n",
            { u"F:Natur"_s, u"F:Natur/Bäume"_s, u"W:Natur/Bäume/Eiche"_s, u"W:Natur/Tiere"_s, u"W:Auto"_s },
            kBaum },
        { "two Eiche", "Eiche\r\neiche\r\nEiche\r\n", { u"W:Eiche"_s, u"W:eiche1"_s, u"W:Eiche11"_s },
            "Eiche\r\neiche1\r\nEiche11\r\n" },
        { "folders found without regard to case", "natur/Tiere\r\nNatur/Baum\r\n",
            { u"F:natur"_s, u"W:natur/Baum"_s, u"W:natur/Tiere"_s }, "natur/Baum\r\nnatur/Tiere\r\n" },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        schreibe(fall.bytes);
        auto dlg = std::make_unique<CDlgTextTreeVerwaltung>();
        // InitDialog is enough to load the tree; the window need not be shown for the structure or
        // the save.
        ASSERT_TRUE(dlg->InitDialog());
        EXPECT_EQ(gestalt(*dlg->Baum()), fall.gestalt);
        // Called directly, Speichern writes although nothing was edited. That is how the bare LF
        // case gets its CR LF, whereas OK in the dialog writes after a change.
        EXPECT_TRUE(dlg->Speichern());
        EXPECT_EQ(TempTree::read(datei()), fall.gespeichert);
    }
    // Duplicates in the file are renumbered silently; no message tells the user about them.
    EXPECT_TRUE(boxen().isEmpty());
}

// Lines over 7999 characters and over 100 levels load and save whole.
TEST_F(DlgTextTreeTest, LongAndDeepLinesComeBackWhole)
{
    // 120 levels named E000 to E119 make one line. The nested line comes first and the
    // 9000-character word second, which is also the order of a save, as folders precede words.
    QStringList teile;
    for (int i = 0; i < 120; ++i)
        teile.append(u"E%1"_s.arg(i, 3, 10, QChar(u'0')));
    const QByteArray bytes = teile.join(u'/').toLatin1() + "\r\n" + QByteArray(9000, 'x') + "\r\n";
    schreibe(bytes);
    auto dlg = std::make_unique<CDlgTextTreeVerwaltung>();
    ASSERT_TRUE(dlg->InitDialog());
    EXPECT_NE(item(*dlg->Baum(), teile.join(u'/')), nullptr);
    // A freshly loaded tree counts as unchanged, whatever its length or depth.
    EXPECT_FALSE(dlg->IsGeaendert());
    ASSERT_TRUE(dlg->Speichern());
    EXPECT_EQ(TempTree::read(datei()), bytes);
}

TEST_F(DlgTextTreeTest, TheChooserJoinsTheCheckedWordsAsTheCallerNeedsThem)
{
    schreibe(kBaum);
    struct Fall
    {
        const char* name;
        bool suchmodus;
        bool oder;
        QString erwartet;
    };
    // The same two words are joined three ways: ";" for ODER, "+" for UND, and CR LF for a keyword
    // field, where the choice between UND and ODER is not offered. The words are checked in the
    // order Tiere, Auto but come out sorted.
    const Fall faelle[] = {
        { "search, ODER", true, true, u"Auto;Natur/Tiere"_s },
        { "search, UND", true, false, u"Auto+Natur/Tiere"_s },
        { "keyword field", false, false, u"Auto\r\nNatur/Tiere"_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        auto dlg = auswahl(QString(), fall.suchmodus);
        // The control is there in both modes and merely hidden outside search mode, so visibility
        // is compared and not existence.
        EXPECT_EQ(dlg->findChild<QWidget*>(u"ctl_2614"_s)->isVisible(), fall.suchmodus);
        // UND is preselected in both modes, which is why m_nVerknuepfung stays 0 unless ODER is
        // clicked.
        EXPECT_TRUE(dlg->findChild<QRadioButton*>(u"ctl_1278"_s)->isChecked());
        ankreuzen(*dlg->Baum(), u"Natur/Tiere"_s);
        ankreuzen(*dlg->Baum(), u"Auto"_s);
        EXPECT_EQ(liste(*dlg->Liste()), (QStringList { u"Auto"_s, u"Natur/Tiere"_s }));
        if (fall.oder)
            dlg->findChild<QRadioButton*>(u"ctl_1279"_s)->click();
        if (fall.suchmodus && !fall.oder)
            SaveScreenshot(*dlg, u"schluesselwoerter-auswahl"_s);
        // Control 1 is OK. It writes m_csText and m_nVerknuepfung, so both are read after this
        // click.
        klick(*dlg, 1);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(dlg->m_csText, fall.erwartet);
        EXPECT_EQ(dlg->m_nVerknuepfung, fall.oder ? 1 : 0);
    }
    EXPECT_TRUE(boxen().isEmpty());
}

TEST_F(DlgTextTreeTest, TheChooserStartsFromTheCallersText)
{
    schreibe(kBaum);
    {
        // Known entries are checked; an unknown one is gone after OK.
        auto dlg = auswahl(u"natur/tiere\r\nUnbekannt"_s);
        // The caller's "natur/tiere" finds the entry regardless of case. From here on the tree's
        // spelling counts, both in the list and in the returned text.
        EXPECT_TRUE(dlg->Baum()->GetCheck(item(*dlg->Baum(), u"Natur/Tiere"_s)));
        EXPECT_EQ(liste(*dlg->Liste()), QStringList { u"Natur/Tiere"_s });
        klick(*dlg, 1);
        EXPECT_EQ(dlg->m_csText, u"Natur/Tiere"_s);
    }
    {
        // A search text joined with "+" matches nothing.
        auto dlg = auswahl(u"Auto+Natur/Tiere"_s);
        // Outside search mode the text is split at line breaks, so "Auto+Natur/Tiere" is one
        // unknown entry. The list stays empty, and OK returns an empty text in place of the one
        // handed in.
        EXPECT_EQ(dlg->Liste()->count(), 0);
        klick(*dlg, 1);
        EXPECT_EQ(dlg->m_csText, QString());
    }
    {
        // Checking a folder takes every word below it; a deselected entry is left out.
        auto dlg = auswahl(QString());
        ankreuzen(*dlg->Baum(), u"Natur"_s);
        EXPECT_EQ(liste(*dlg->Liste()), (QStringList { u"Natur/Bäume/Eiche"_s, u"Natur/Tiere"_s }));
        // List rows start out selected, and OK takes the selected ones. Deselecting a row
        // therefore removes a word from the result without touching its check in the tree.
        dlg->Liste()->item(0)->setSelected(false);
        klick(*dlg, 1);
        EXPECT_EQ(dlg->m_csText, u"Natur/Tiere"_s);
    }
    {
        // Only the words: repeats that differ in case appear once.
        schreibe("A/Eiche\r\nB/eiche\r\nAuto\r\n");
        // Built by hand and not through auswahl(), because m_bNurWort has to be set before
        // InitDialog runs.
        auto dlg = std::make_unique<CDlgTextTreeAuswahl>();
        dlg->m_bNurWort = true;
        ASSERT_TRUE(dlg->InitDialog());
        // These checks are set by the program and not by a user's key press, so the list is
        // rebuilt explicitly in the next step before it is read.
        dlg->Baum()->SetCheckRecursive(nullptr, true, 0);
        dlg->ListeNeuAufbauen();
        // Without their folders "A/Eiche" and "B/eiche" are the same word apart from case. One row
        // remains, in the spelling of the entry met first.
        EXPECT_EQ(liste(*dlg->Liste()), (QStringList { u"Auto"_s, u"Eiche"_s }));
        // "Nichts markieren" empties the choice.
        klick(*dlg, 1429);
        EXPECT_EQ(dlg->Liste()->count(), 0);
    }
    EXPECT_TRUE(boxen().isEmpty());
}

TEST_F(DlgTextTreeTest, WithoutAReadableTreeTheDialogsEndCancelled)
{
    // An unreadable tree (a folder in its place): message 278, cancelled, nothing written.
    m_tmp.mkdir(u"KeyWort.txt"_s);
    {
        CDlgTextTreeAuswahl dlg;
        // DoModal returns by itself because the load fails. If the dialog did open, its event loop
        // would wait here for input that does not come.
        EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
        CDlgTextTreeVerwaltung verwaltung;
        EXPECT_EQ(verwaltung.DoModal(), QDialog::Rejected);
    }
    // One message for each of the two dialogs. ASSERT guards the index access that follows.
    ASSERT_EQ(boxen().size(), 2);
    EXPECT_TRUE(boxen()[0].startsWith(u"Lesefehler in der Datei: "_s + datei()));
    // No keyword folder at all.
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, QString());
    CDlgTextTreeAuswahl dlg;
    EXPECT_FALSE(dlg.InitDialog());
    CDlgTextTreeVerwaltung verwaltung;
    EXPECT_FALSE(verwaltung.InitDialog());
}

TEST_F(DlgTextTreeTest, LabelChecksOfTheManagement)
{
    schreibe("Natur/Tiere\r\nNatur/Eiche\r\nNatur/Baum/Linde\r\nAuto\r\n");
    // With the tip switched off the dialog shows the path line, which is read below. The setting
    // has to be written before the dialog opens.
    m_pIni->WriteString(u"VerwaltungTextTree"_s, u"Tooltip"_s, u"0"_s);
    auto dlg = verwaltung();
    CNeuTreeCtrl& baum = *dlg->Baum();

    // A sibling word's label: 380 with the typed text, the old label stays.
    umbenennen(baum, u"Natur/Tiere"_s, u"eiche"_s);
    // "eiche" is refused beside the word "Eiche", so the comparison ignores case. The box count
    // runs on through the whole test, which is why later checks expect the sum.
    ASSERT_EQ(boxen().size(), 1);
    EXPECT_EQ(boxen()[0], u"Ein Eintrag mit dem Namen 'eiche' ist bereits vorhanden."_s);
    EXPECT_NE(item(baum, u"Natur/Tiere"_s), nullptr);
    // A sibling folder's label is fine for a word.
    umbenennen(baum, u"Natur/Tiere"_s, u"Baum"_s);
    EXPECT_EQ(boxen().size(), 1);
    // The path line follows the rename at once. The folder "Natur" now holds a folder and a word
    // that are both called "Baum", since names must be unique among entries of the same kind.
    EXPECT_EQ(dlg->PfadZeile()->text(), u"Natur/Baum"_s);
    // The label editor takes letters, digits, blank and "_", at most 25 characters.
    umbenennen(baum, u"Auto"_s, u"Rad/Reifen_1 ü!"_s);
    EXPECT_NE(item(baum, u"RadReifen_1 ü"_s), nullptr);
    umbenennen(baum, u"RadReifen_1 ü"_s, QString(30, u'x'));
    // Thirty typed characters are cut to 25. This limit belongs to the label editor; loading
    // accepts far longer names.
    EXPECT_NE(item(baum, QString(25, u'x')), nullptr);
    // Deleting a folder with entries: 415; the empty folder it leaves is saved as a line.
    baum.setCurrentItem(item(baum, u"Natur/Baum"_s));
    // Control 1004 deletes the current entry. The lookup before it returned the folder "Baum" and
    // not the word of the same name, as the folder stands first.
    klick(*dlg, 1004);
    ASSERT_EQ(boxen().size(), 2);
    EXPECT_TRUE(boxen()[1].startsWith(u"Der Eintrag enthält Untereinträge"_s));
    baum.setCurrentItem(item(baum, u"Natur/Baum/Linde"_s));
    klick(*dlg, 1004);
    // A word is deleted without a question. Its folder stays in the tree, now empty.
    EXPECT_EQ(item(baum, u"Natur/Baum/Linde"_s), nullptr);
    // Delete does nothing here.
    baum.setCurrentItem(item(baum, u"Natur/Eiche"_s));
    QTest::keyClick(&baum, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_NE(item(baum, u"Natur/Eiche"_s), nullptr);
    EXPECT_TRUE(dlg->IsGeaendert());
    EXPECT_TRUE(dlg->Speichern());
    // The first "Natur/Baum" is the emptied folder and the second the renamed word, in the tree's
    // order. The top-level word of 25 characters follows after everything in the folder.
    EXPECT_EQ(TempTree::read(datei()),
        QByteArray("Natur/Baum\r\nNatur/Baum\r\nNatur/Eiche\r\n" + QByteArray(25, 'x') + "\r\n"));
    // A successful save makes the saved state the new reference, so the dialog counts as unchanged
    // again.
    EXPECT_FALSE(dlg->IsGeaendert());
}

TEST_F(DlgTextTreeTest, NewWordsAndBooksAndTheEndOfAnEdit)
{
    // An existing but empty file is a valid empty tree; the dialog opens without a message.
    schreibe("");
    auto dlg = verwaltung();
    CNeuTreeCtrl& baum = *dlg->Baum();
    // Control 1007 adds a book, that is a folder. It becomes the current item, and this is what
    // places the next new word inside it.
    klick(*dlg, 1007);
    CTreeEdit* edit = baum.GetEditControl();
    ASSERT_NE(edit, nullptr) << "the new book's label is edited at once";
    QTest::keyClicks(edit, u"Tiere"_s);
    // Enter ends the edit, the dialog stays.
    QTest::keyClick(dlg.get(), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(item(baum, u"Tiere"_s), nullptr);
    klick(*dlg, 1003);
    ASSERT_NE(baum.GetEditControl(), nullptr);
    // The parent is checked while the label is still being edited: the place is fixed when the
    // word is created, not when its edit ends.
    EXPECT_EQ(baum.currentItem()->parent(), item(baum, u"Tiere"_s))
        << "a new word goes into the selected book";
    QTest::keyClick(baum.GetEditControl(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_NE(item(baum, u"Tiere/Neues Wort"_s), nullptr);
    // The current item is now the word "Neues Wort", so the next word goes beside it. The default
    // name is taken there, and the entry gets "Neues Wort1" before its edit starts.
    klick(*dlg, 1003);
    ASSERT_NE(baum.GetEditControl(), nullptr);
    QTest::keyClicks(baum.GetEditControl(), u"Hund"_s);
    // Esc cancels the edit: the clash name stays, the dialog stays.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    // The typed "Hund" is dropped, but the entry itself stays under its generated name. Cancelling
    // the edit does not undo the creation.
    EXPECT_NE(item(baum, u"Tiere/Neues Wort1"_s), nullptr);
    EXPECT_TRUE(dlg->findChild<QPushButton*>(u"ctl_2559"_s)->isEnabled());
    klick(*dlg, 2561);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(TempTree::read(datei()), QByteArray("Tiere/Neues Wort\r\nTiere/Neues Wort1\r\n"));
    EXPECT_TRUE(boxen().isEmpty());
}

TEST_F(DlgTextTreeTest, OnlyRealChangesAreSaved)
{
    // Bare LF: any save would write CR LF, so the bytes tell whether one happened.
    const QByteArray lf = "Auto\nNatur/Eiche\n";
    {
        schreibe(lf);
        auto dlg = verwaltung();
        // A rename that differs in case alone is not a change worth saving, and neither is the
        // sorting by control 2563. OK then closes without touching the file.
        umbenennen(*dlg->Baum(), u"Natur/Eiche"_s, u"eiche"_s);
        klick(*dlg, 2563);
        klick(*dlg, 2561);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(TempTree::read(datei()), lf);
    }
    // Abbrechen after a change asks 416: Abbrechen stays, Nein closes without saving, Ja saves.
    struct Fall
    {
        // `antwort` is what the recorded question returns, `offen` whether the dialog stays
        // visible afterwards, and `gespeichert` whether the file was rewritten.
        int antwort;
        bool offen;
        bool gespeichert;
    };
    const Fall faelle[] = {
        { CRueckmeldung::IDCANCEL, true, false },
        { CRueckmeldung::IDNO, false, false },
        { CRueckmeldung::IDYES, false, true },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.antwort);
        // The file is rewritten for each case because the Ja case saves over it, and the dialog
        // must start from LF bytes again.
        schreibe(lf);
        m_feedback.shown.clear();
        // The answer has to be in place before the click on 1338, as the question is asked and
        // answered inside that call.
        m_feedback.answer = fall.antwort;
        auto dlg = verwaltung();
        umbenennen(*dlg->Baum(), u"Auto"_s, u"Rad"_s);
        klick(*dlg, 1338);
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_JA_NEIN_ABBRECHEN);
        EXPECT_EQ(m_feedback.shown[0].second,
            u"Es wurden Einträge geändert.\n\nSollen die geänderten Einträge gespeichert werden?"_s);
        EXPECT_EQ(dlg->isVisible(), fall.offen);
        if (!fall.offen) {
            // The dialog ends as Rejected even after Ja, which has saved the tree. A caller cannot
            // tell from the result alone whether the file changed.
            EXPECT_EQ(dlg->result(), QDialog::Rejected);
        }
        EXPECT_EQ(TempTree::read(datei()), fall.gespeichert ? QByteArray("Natur/Eiche\r\nRad\r\n") : lf);
    }
    // The close box ends without asking.
    schreibe(lf);
    m_feedback.shown.clear();
    auto dlg = verwaltung();
    umbenennen(*dlg->Baum(), u"Auto"_s, u"Rad"_s);
    // close() takes another path than Abbrechen: the rename is dropped, no question appears, and
    // the result is Rejected.
    dlg->close();
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(TempTree::read(datei()), lf);
}

TEST_F(DlgTextTreeTest, AFailedSaveKeepsTheDialogOpenAndTheTreeChanged)
{
    // The folder goes away while the dialog is open.
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, m_tmp.mkdir(u"geteilt"_s));
    // The new folder holds no file yet. A missing file opens as an empty tree, unlike an
    // unreadable one, which cancels the dialog.
    auto dlg = verwaltung();
    klick(*dlg, 1003);
    QTest::keyClick(dlg->Baum()->GetEditControl(), Qt::Key_Return);
    QApplication::processEvents();
    // With its folder gone the file cannot be created, so the save must fail and say which path it
    // tried.
    QDir(m_tmp.file(u"geteilt"_s)).removeRecursively();
    klick(*dlg, 2561);
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(boxen().size(), 1);
    EXPECT_TRUE(boxen()[0].startsWith(u"Die Datei: '"_s + m_tmp.file(u"geteilt/KeyWort.txt"_s)));
    // The changed state survives the failed save. Without it the second OK would see nothing to
    // save and close, and the new word would be lost.
    EXPECT_TRUE(dlg->IsGeaendert());
    // Back again: OK saves and closes.
    m_tmp.mkdir(u"geteilt"_s);
    klick(*dlg, 2561);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(TempTree::read(m_tmp.file(u"geteilt/KeyWort.txt"_s)), QByteArray("Neues Wort\r\n"));
}

TEST_F(DlgTextTreeTest, MovesByDragging)
{
    // Two clashes are built in: "Tiere" exists in Natur, in Zug and at the top level, so a move
    // between these places meets a word of the same name.
    schreibe("Natur/Baum/Eiche\r\nNatur/Tiere\r\nTiere\r\nAuto\r\nZug/Tiere\r\n");
    auto dlg = verwaltung();
    // Enlarged so that every row lies inside the viewport; the drags aim at row centres computed
    // from the layout.
    dlg->resize(500, 600);
    CNeuTreeCtrl& baum = *dlg->Baum();
    // A folder onto its own subfolder.
    ziehen(baum, item(baum, u"Natur"_s), item(baum, u"Natur/Baum"_s));
    // The refused move leaves the tree as it was, and the later steps rely on the original paths.
    ASSERT_EQ(boxen().size(), 1);
    EXPECT_EQ(boxen()[0], u"Diese Aktion ist unerlaubt"_s);
    // A clash in the target folder, and at the top level.
    ziehen(baum, item(baum, u"Zug/Tiere"_s), item(baum, u"Natur"_s));
    ASSERT_EQ(boxen().size(), 2);
    EXPECT_EQ(boxen()[1], u"Ein Eintrag mit dem Namen 'Tiere' ist bereits in 'Natur' vorhanden."_s);
    // Onto a word: into that word's folder, which is sorted.
    ziehen(baum, item(baum, u"Auto"_s), item(baum, u"Natur/Tiere"_s));
    EXPECT_EQ(boxen().size(), 2);
    // "Auto" stands after the folder Natur/Baum and before the word "Tiere": folders come first,
    // then words by name. At the top level "Zug" precedes "Tiere" for the same reason, and the
    // refused moves have left no trace.
    EXPECT_EQ(gestalt(baum),
        (QStringList { u"F:Natur"_s, u"F:Natur/Baum"_s, u"W:Natur/Baum/Eiche"_s, u"W:Natur/Auto"_s,
            u"W:Natur/Tiere"_s, u"F:Zug"_s, u"W:Zug/Tiere"_s, u"W:Tiere"_s }));
    EXPECT_TRUE(dlg->IsGeaendert());
    SaveScreenshot(*dlg, u"schluesselwortverwaltung"_s);
}

TEST_F(DlgTextTreeTest, InfotipChoosesBetweenTipAndPathLine)
{
    schreibe(kBaum);
    m_pIni->WriteString(u"VerwaltungTextTree"_s, u"Tooltip"_s, u"0"_s);
    auto dlg = verwaltung();
    EXPECT_FALSE(dlg->Infotip()->isChecked());
    EXPECT_TRUE(dlg->PfadZeile()->isVisible());
    dlg->Baum()->setCurrentItem(item(*dlg->Baum(), u"Natur/Bäume/Eiche"_s));
    EXPECT_EQ(dlg->PfadZeile()->text(), u"Natur/Bäume/Eiche"_s);
    // While the path line is in use the tree returns an empty tip, so the path is not shown twice.
    EXPECT_EQ(dlg->Baum()->GetInfoTip(item(*dlg->Baum(), u"Natur/Tiere"_s)), QString());
    // One click swaps the two displays: the path line disappears and the tree's tips carry the
    // full path. The INI is compared after OK.
    dlg->Infotip()->click();
    EXPECT_FALSE(dlg->PfadZeile()->isVisible());
    EXPECT_EQ(dlg->Baum()->GetInfoTip(item(*dlg->Baum(), u"Natur/Tiere"_s)), u"Natur/Tiere"_s);
    klick(*dlg, 2561);
    EXPECT_EQ(m_pIni->GetString(u"VerwaltungTextTree"_s, u"Tooltip"_s), u"1"_s);
    EXPECT_EQ(TempTree::read(datei()), kBaum);
}

// The thesaurus management: the keyword management's dialog over "Thesaurus.txt", with the
// tree's modified mark as its change test and the terms' ids kept through a save.
class ThesaurusVerwaltungTest : public DlgTextTreeTest
{
protected:
    QString thesaurus() const { return m_tmp.file(u"Thesaurus.txt"_s); }
    void schreibeThesaurus(const QByteArray& bytes) { m_tmp.write(u"Thesaurus.txt"_s, bytes); }
    // The same steps as verwaltung(), for the thesaurus dialog. The thesaurus file has to be
    // written beforehand if the test needs terms in it.
    std::unique_ptr<CDlgThesaurusVerwaltung> thesaurusVerwaltung()
    {
        auto dlg = std::make_unique<CDlgThesaurusVerwaltung>();
        EXPECT_TRUE(dlg->InitDialog());
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }
};

// Each line is an id and a path whose levels are separated by "|". The ids are unordered with
// gaps, so renumbering would be noticed. The lines are not in tree order either: a save would put
// 9 before 12, since the folder "Bäume" precedes the word "Tiere", so unchanged bytes prove that
// nothing was written.
const QByteArray kThesaurus
    = "[Thesaurus]\r\n12=Natur|Tiere\r\n9=Natur|B\xE4ume|Eiche\r\n4=Auto\r\n3=Zug|Tiere\r\n";

TEST_F(ThesaurusVerwaltungTest, OnlyEditsDeletionsAndDragsAreChanges)
{
    struct Fall
    {
        const char* name;
        // The action to try on the open dialog. It gets the fixture as well, so that all cases
        // share one signature.
        std::function<void(ThesaurusVerwaltungTest&, CDlgThesaurusVerwaltung&)> tun;
        bool geaendert;
    };
    const Fall faelle[] = {
        { "nothing", [](ThesaurusVerwaltungTest&, CDlgThesaurusVerwaltung&) {}, false },
        { "sorting", [](ThesaurusVerwaltungTest&, CDlgThesaurusVerwaltung& dlg) { klick(dlg, 2563); },
            false },
        { "expanding all", [](ThesaurusVerwaltungTest&, CDlgThesaurusVerwaltung& dlg) { klick(dlg, 2559); },
            false },
        { "a rename",
            [](ThesaurusVerwaltungTest&, CDlgThesaurusVerwaltung& dlg) {
                // The parentheses would be dropped by the keyword management's label editor; here
                // they are accepted and the rename counts as a change.
                umbenennen(*dlg.Baum(), u"Auto"_s, u"Wagen (rot)"_s);
            },
            true },
        { "a deletion",
            [](ThesaurusVerwaltungTest&, CDlgThesaurusVerwaltung& dlg) {
                dlg.Baum()->setCurrentItem(item(*dlg.Baum(), u"Auto"_s));
                klick(dlg, 1004);
            },
            true },
        { "a drag",
            [](ThesaurusVerwaltungTest&, CDlgThesaurusVerwaltung& dlg) {
                ziehen(*dlg.Baum(), item(*dlg.Baum(), u"Auto"_s), item(*dlg.Baum(), u"Natur"_s));
            },
            true },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Fresh bytes for every case, so none depends on what an earlier dialog did.
        schreibeThesaurus(kThesaurus);
        auto dlg = thesaurusVerwaltung();
        dlg->resize(500, 600);
        fall.tun(*this, *dlg);
        EXPECT_EQ(dlg->IsGeaendert(), fall.geaendert);
        if (!fall.geaendert) {
            // OK closes without writing a byte.
            klick(*dlg, 2561);
            EXPECT_EQ(dlg->result(), QDialog::Accepted);
            EXPECT_EQ(TempTree::read(thesaurus()), kThesaurus);
        }
    }
    EXPECT_TRUE(boxen().isEmpty());
}

TEST_F(ThesaurusVerwaltungTest, DeletingRenamingAndSavingKeepTheIds)
{
    schreibeThesaurus(kThesaurus);
    auto dlg = thesaurusVerwaltung();
    CNeuTreeCtrl& baum = *dlg->Baum();
    // No search's empty item; labels take any character but the separator.
    EXPECT_EQ(item(baum, u"[*LEER*]"_s), nullptr);
    EXPECT_EQ(baum.GetLabelMode(), 0x4000u);

    // The Delete key removes the selected term, and the focus stays in the tree.
    baum.setFocus();
    baum.setCurrentItem(item(baum, u"Zug/Tiere"_s));
    QTest::keyClick(&baum, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(item(baum, u"Zug/Tiere"_s), nullptr);
    // Deleting the current item must not pass the focus on, otherwise the next Delete key would go
    // to another control.
    EXPECT_EQ(QApplication::focusWidget(), &baum);

    // A folder with entries is refused with 415.
    baum.setCurrentItem(item(baum, u"Natur"_s));
    klick(*dlg, 1004);
    ASSERT_EQ(boxen().size(), 1);
    EXPECT_TRUE(boxen()[0].startsWith(u"Der Eintrag enthält Untereinträge"_s)) << qPrintable(boxen()[0]);
    EXPECT_NE(item(baum, u"Natur"_s), nullptr);

    // The label of a sibling of the same kind, in other case, is refused with 380; a free label
    // is taken. The emptied folder goes.
    umbenennen(baum, u"Zug"_s, u"NATUR"_s);
    // Both are folders and differ from each other in case alone, so the rename is refused. The
    // first of the two boxes is the refused deletion above.
    ASSERT_EQ(boxen().size(), 2);
    EXPECT_EQ(boxen()[1], u"Ein Eintrag mit dem Namen 'NATUR' ist bereits vorhanden."_s);
    // "Zug" lost its only term to the Delete key earlier. As an empty folder it can be deleted,
    // and no further box appears.
    baum.setCurrentItem(item(baum, u"Zug"_s));
    klick(*dlg, 1004);
    EXPECT_EQ(item(baum, u"Zug"_s), nullptr);
    umbenennen(baum, u"Natur/Tiere"_s, u"Tiere & Vögel"_s);
    EXPECT_NE(item(baum, u"Natur/Tiere & Vögel"_s), nullptr);

    // A new term gets the next id at the save; the others keep theirs.
    baum.setCurrentItem(nullptr);
    // With no current item there is no folder to put the term into, so it is created at the top
    // level.
    klick(*dlg, 1003);
    QTest::keyClick(baum.GetEditControl(), Qt::Key_Return);
    QApplication::processEvents();
    klick(*dlg, 2561);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Term 12 keeps its id although its label changed, and 3 has gone with its term. The new term
    // gets 13, one above the highest id, 12. The lines follow the tree order, not the ids.
    EXPECT_EQ(TempTree::read(thesaurus()),
        QByteArray("[Thesaurus]\r\n9=Natur|B\xE4ume|Eiche\r\n12=Natur|Tiere & V\xF6gel\r\n4=Auto\r\n"
                   "13=Neues Wort\r\n"));
    EXPECT_FALSE(baum.IsModified());
    SaveScreenshot(*dlg, u"thesaurusverwaltung"_s);
}

TEST_F(ThesaurusVerwaltungTest, ASaveThatWritesNothingKeepsTheDialogOpen)
{
    schreibeThesaurus(kThesaurus);
    auto dlg = thesaurusVerwaltung();
    // The permission is withdrawn after loading, so the dialog opens normally and fails when it
    // writes. This takes effect for a user who is bound by file modes, which root is not.
    ASSERT_TRUE(QFile::setPermissions(thesaurus(), QFile::ReadOwner | QFile::ReadGroup));
    umbenennen(*dlg->Baum(), u"Auto"_s, u"Wagen"_s);
    klick(*dlg, 2561);
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(boxen().size(), 1);
    EXPECT_TRUE(boxen()[0].startsWith(u"Die Datei: '"_s + thesaurus())) << qPrintable(boxen()[0]);
    // The tree's modified mark must outlast the failed save, because the second OK decides by it
    // whether there is anything to write.
    EXPECT_TRUE(dlg->IsGeaendert());
    EXPECT_EQ(TempTree::read(thesaurus()), kThesaurus);
    // Writable again: OK saves and closes.
    ASSERT_TRUE(QFile::setPermissions(thesaurus(), QFile::ReadOwner | QFile::WriteOwner));
    klick(*dlg, 2561);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // The rename kept id 4, also across the failed attempt in between.
    EXPECT_TRUE(TempTree::read(thesaurus()).contains("4=Wagen\r\n"));
    // The settings live in their own section.
    EXPECT_EQ(m_pIni->GetString(u"VerwaltungThesaurus"_s, u"Tooltip"_s, QString()), u"1"_s);
}

TEST_F(ThesaurusVerwaltungTest, OfferedOnlyWhenAllowedAndWritable)
{
    struct Fall
    {
        const char* name;
        const char* erlaubt; // [Allgemein] ChangeThesaurus; null: missing
        bool datei;
        bool schreibbar;
        bool erreichbar;
    };
    // Reachable means switched on with "1" and a file that is either writable or not there yet. A
    // missing setting counts as switched off.
    const Fall faelle[] = {
        { "not allowed by default", nullptr, true, true, false },
        { "allowed and writable", "1", true, true, true },
        { "allowed, no file yet", "1", false, true, true },
        { "allowed, file without write bit", "1", true, false, false },
        { "switched off", "0", true, true, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Removes what the previous case left behind; the case without a file depends on it.
        QFile::remove(thesaurus());
        if (fall.erlaubt)
            m_pIni->WriteString(u"Allgemein"_s, u"ChangeThesaurus"_s, QString::fromLatin1(fall.erlaubt));
        else
            m_pIni->WriteString(u"Allgemein"_s, u"ChangeThesaurus"_s, QString());
        if (fall.datei) {
            schreibeThesaurus(kThesaurus);
            if (!fall.schreibbar) {
                ASSERT_TRUE(QFile::setPermissions(thesaurus(), QFile::ReadOwner | QFile::ReadGroup));
            }
        }
        EXPECT_EQ(CDlgThesaurusVerwaltung::IstErreichbar(), fall.erreichbar);
        // Gives the write permission back, so the next case can replace the file. Where there is
        // no file the call fails, and its result is ignored on purpose of the loop.
        QFile::setPermissions(thesaurus(), QFile::ReadOwner | QFile::WriteOwner);
    }
    // A keyword folder that does not exist cannot take the first save.
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, m_tmp.file(u"fehlt"_s));
    EXPECT_FALSE(CDlgThesaurusVerwaltung::IstErreichbar());
}

} // namespace
