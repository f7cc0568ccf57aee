/*
 * Drives the dialog that creates a new database folder, with real widgets on a temporary directory
 * tree, and checks what it shows, writes and refuses. A test builds the dialog through the
 * fixture, sets any preset members, calls InitDialog, then types, edits or clicks and compares the
 * folder text, the recorded message boxes and the disk. The order matters, because InitDialog is
 * where presets such as name, engine and known names take effect. The folder browser and the
 * free-space dialog are replaced by callbacks that report back into fixture members.
 */
#include "admin/DlgDBNeu.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/controls/OwnerDrawComboBox.h"
#include "ui/tree/TreeEdit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The dialog over a temporary program INI whose last database folder is <tmp>/Bilder, with
// the feedback fake recording its boxes.
class DlgDBNeuTest : public CoreServicesFixture
{
protected:
    // The INI file is written before PrivateProfile is constructed on it. The services receive
    // plain pointers to the profile and the recorder, so both are fixture members and live as long
    // as the test body.
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        bilder = tree.mkdir(u"Bilder"_s);
        ini = tree.write(
            u"Korvinax.ini"_s, ("[Datenbank]\r\nVersion=2\r\nLastDBPath=" + bilder.toUtf8() + "\r\n"));
        profile = std::make_unique<PrivateProfile>(ini);
        changeServices([this](CoreServices& s) {
            s.document.programProfile = profile.get();
            s.ui.feedback = &meldungen;
        });
    }

    // A dialog whose folder browser and free-space dialog are fakes.
    std::unique_ptr<CDlgDBNeu> Dialog(CDlgDBNeu::Anschluss a = {})
    {
        // Only callbacks the test left empty are filled in. A test can therefore pass its own
        // browser or free-space callback, and an empty anlegen is passed on as it is.
        if (!a.ordnerWaehlen)
            a.ordnerWaehlen = [this](const QString& titel, QString& ordner, QWidget*) {
                // The title is recorded before the cancel check, so a test can verify it even when
                // the browser reports a cancel.
                browserTitel = titel;
                // An empty gewaehlt plays the user cancelling: the callback returns false and
                // leaves ordner untouched.
                if (gewaehlt.isEmpty())
                    return false;
                ordner = gewaehlt;
                return true;
            };
        if (!a.freierSpeicher)
            a.freierSpeicher = [this](QWidget*) { ++freiAufrufe; };
        // The dialog is shown but not yet initialised. The caller can still set presets and must
        // then call InitDialog itself.
        auto dlg = std::make_unique<CDlgDBNeu>(nullptr, a);
        dlg->show();
        return dlg;
    }

    // Replaces the name the way a user does: select all, delete, then one key click per character.
    // The dialog thus sees the emptied name and every growing prefix, not just the final text. An
    // empty name only clears the field.
    static void Tippen(CDlgDBNeu& dlg, const QString& name)
    {
        dlg.NameFeld()->selectAll();
        QTest::keyClick(dlg.NameFeld(), Qt::Key_Backspace);
        QTest::keyClicks(dlg.NameFeld(), name);
    }

    // Typed characters as the keyboard sends them, any letter included (QTest's key clicks
    // take ASCII only).
    static void Tasten(QWidget* feld, const QString& text)
    {
        for (const QChar c : text) {
            // The character travels in the event's text while the key code stays unknown, so
            // letters without a Qt key constant work too. sendEvent delivers synchronously, which
            // is why the event may live on the stack.
            QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(feld, &druck);
            QKeyEvent los(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(feld, &los);
        }
    }

    QString Text(const CDlgDBNeu& dlg) const { return dlg.Verzeichnis()->currentText(); }
    QString LetzteMeldung() const
    {
        // The empty check is needed because last() must not be called on an empty list.
        return meldungen.shown.isEmpty() ? QString() : meldungen.shown.last().second;
    }

    // Dialogs are locals of the test bodies and so are destroyed before these members, which their
    // callbacks reach through the captured this.
    TempTree tree;
    QString bilder;
    QString ini;
    std::unique_ptr<PrivateProfile> profile;
    RecordingFeedback meldungen;
    // The folder the fake browser returns; empty means the user cancels.
    QString gewaehlt;
    QString browserTitel;
    int freiAufrufe = 0;
};

} // namespace

TEST_F(DlgDBNeuTest, TheNameFollowsTheFolderAsItIsTypedChangedAndAfterTheFolderWasEdited)
{
    struct Schritt
    {
        // Name types into the name field, Ordner overwrites the folder text, and Fokus simulates a
        // click into the folder field and ignores its text.
        enum Was { Name, Ordner, Fokus } was;
        QString text;
        QString erwartet; // folder text after the step, "<B>" for the Bilder folder
    };
    struct Fall
    {
        const char* titel;
        std::vector<Schritt> schritte;
    };
    // In the "changed" case the first name gives <B>/Urlaub. Typing the second must end in
    // <B>/Urlaub 2005, not in <B>/Urlaub/Urlaub 2005, so the dialog has to replace the part it
    // added itself. The closing-slash case must not produce a double slash.
    const Fall faelle[] = {
        { "typed", { { Schritt::Name, u"Urlaub"_s, u"<B>/Urlaub"_s } } },
        { "changed",
            { { Schritt::Name, u"Urlaub"_s, u"<B>/Urlaub"_s },
                { Schritt::Name, u"Urlaub 2005"_s, u"<B>/Urlaub 2005"_s } } },
        { "folder with a closing slash",
            { { Schritt::Ordner, u"/x/Fotos/"_s, u"/x/Fotos/"_s },
                { Schritt::Name, u"Ab"_s, u"/x/Fotos/Ab"_s } } },
        // The user replaced the folder: the new name is appended whole, never replacing a part.
        { "hand-edited folder",
            { { Schritt::Name, u"Urlaub"_s, u"<B>/Urlaub"_s }, { Schritt::Fokus, QString(), u"<B>/Urlaub"_s },
                { Schritt::Ordner, u"/x/Fotos"_s, u"/x/Fotos"_s },
                { Schritt::Name, u"Urlaub2"_s, u"/x/Fotos/Urlaub2"_s } } },
        // Clicking into the folder makes the current name the one to replace.
        { "focus then new name",
            { { Schritt::Name, u"Ski"_s, u"<B>/Ski"_s }, { Schritt::Fokus, QString(), u"<B>/Ski"_s },
                { Schritt::Name, u"Berge"_s, u"<B>/Berge"_s } } },
    };
    for (const Fall& f : faelle) {
        auto dlg = Dialog();
        ASSERT_TRUE(dlg->InitDialog());
        // Without a preset name the folder starts as the LastDBPath from the INI, with nothing
        // appended.
        EXPECT_EQ(Text(*dlg), bilder);
        for (const Schritt& s : f.schritte) {
            switch (s.was) {
            case Schritt::Name:
                Tippen(*dlg, s.text);
                break;
            case Schritt::Ordner:
                dlg->Verzeichnis()->setEditText(s.text);
                break;
            case Schritt::Fokus: {
                // The focus event is sent straight to the combo box's line edit, so the step does
                // not depend on the window being active.
                QFocusEvent ein(QEvent::FocusIn);
                QCoreApplication::sendEvent(dlg->Verzeichnis()->lineEdit(), &ein);
                break;
            }
            }
            QString erwartet = s.erwartet;
            // The Bilder path is known only at run time, so the table carries a placeholder that
            // is filled in here.
            erwartet.replace(u"<B>"_s, bilder);
            EXPECT_EQ(Text(*dlg), erwartet) << f.titel;
        }
    }
}

TEST_F(DlgDBNeuTest, APresetNameIsAppendedAndAnEmptyFolderDisablesTheName)
{
    auto dlg = Dialog();
    // The preset has to be in place before InitDialog, which appends it to the last folder and
    // fills the dialog.
    dlg->m_strName = u"Familie"_s;
    ASSERT_TRUE(dlg->InitDialog());
    EXPECT_EQ(Text(*dlg), bilder + u"/Familie"_s);
    EXPECT_TRUE(dlg->NameFeld()->isEnabled());
    EXPECT_EQ(dlg->focusWidget(), dlg->NameFeld());
    // The name field follows the folder text in both directions: emptying the folder disables it,
    // and any text enables it again.
    dlg->Verzeichnis()->setEditText(QString());
    EXPECT_FALSE(dlg->NameFeld()->isEnabled());
    dlg->Verzeichnis()->setEditText(u"/x"_s);
    EXPECT_TRUE(dlg->NameFeld()->isEnabled());
}

TEST_F(DlgDBNeuTest, AFirstDatabaseIsOfferedThePictureFolderOrElseHome)
{
    // No database made before: no last folder in the registry.
    ASSERT_TRUE(profile->WriteString(u"Datenbank"_s, u"LastDBPath"_s, QString()));
    const QString home = tree.mkdir(u"home"_s);
    // HOME and XDG_CONFIG_HOME both point into the temporary tree, so the picture folder is looked
    // up in the user-dirs.dirs written below and not in the real user's settings.
    EnvGuard heim("HOME", QFile::encodeName(home));
    EnvGuard konfig("XDG_CONFIG_HOME", QFile::encodeName(home + u"/.config"_s));
    tree.write(u"home/.config/user-dirs.dirs"_s, "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    // The order of the two rounds matters. The first needs home/Fotos to be missing and expects
    // home itself; the second creates the folder, which then stays on disk.
    for (const bool bDa : { false, true }) {
        SCOPED_TRACE(bDa);
        if (bDa)
            tree.mkdir(u"home/Fotos"_s);
        auto dlg = Dialog();
        ASSERT_TRUE(dlg->InitDialog());
        // Both sides are compared as clean paths, so a closing slash in the offered folder makes
        // no difference.
        EXPECT_EQ(QDir::cleanPath(Text(*dlg)), bDa ? home + u"/Fotos"_s : home);
        EXPECT_TRUE(dlg->NameFeld()->isEnabled());
        Tippen(*dlg, u"Urlaub"_s);
        EXPECT_EQ(QDir::cleanPath(Text(*dlg)), (bDa ? home + u"/Fotos"_s : home) + u"/Urlaub"_s);
    }
}

TEST_F(DlgDBNeuTest, TheNameTakesLatinLettersDigitsBlankAndUnderscoreUpTo25)
{
    auto dlg = Dialog();
    ASSERT_TRUE(dlg->InitDialog());
    struct Fall
    {
        QString getippt;
        QString ergebnis;
    };
    // Characters that are not allowed are dropped one by one and the rest is kept: a/b.c-d becomes
    // abcd, and the Greek letter goes while mega stays. The last case has 30 characters, 26
    // letters and 4 digits, and is cut after 25, which ends it at y.
    const Fall faelle[] = {
        { u"Grüße_aus Köln 2"_s, u"Grüße_aus Köln 2"_s },
        { u"a/b.c-d"_s, u"abcd"_s },
        { u"Ωmega"_s, u"mega"_s },
        { u"abcdefghijklmnopqrstuvwxyz0123"_s, u"abcdefghijklmnopqrstuvwxy"_s },
    };
    for (const Fall& f : faelle) {
        // The field is emptied first so that the length limit counts from zero for each way of
        // entering the text.
        dlg->NameFeld()->clear();
        Tasten(dlg->NameFeld(), f.getippt);
        EXPECT_EQ(dlg->NameFeld()->text(), f.ergebnis) << f.getippt.toStdString();
        // Pasted text follows the same rule.
        dlg->NameFeld()->clear();
        // The filter is called directly, so the test needs no clipboard.
        dlg->NameFeld()->InsertFiltered(f.getippt);
        EXPECT_EQ(dlg->NameFeld()->text(), f.ergebnis) << "pasted " << f.getippt.toStdString();
    }
}

TEST_F(DlgDBNeuTest, OkRefusesWithItsMessageAndMovesTheFocus)
{
    // Da serves as the folder that already exists. Datei is a plain file, so no folder can be
    // created beneath it.
    tree.mkdir(u"Bilder/Da"_s);
    tree.write(u"Bilder/Datei"_s, "x");
    enum Fokus { NAME, ORDNER };
    struct Fall
    {
        const char* titel;
        QString name;
        QString ordner; // relative to the temporary folder; "-" = leave as the coupling made it
        QString meldung;
        Fokus fokus;
    };
    // Each case breaks one rule and names the field that must have the focus afterwards. For
    // "taken in another case" the known name is Urlaub and the typed one urlaub: the comparison
    // ignores case, yet the message quotes the name as typed.
    const Fall faelle[] = {
        { "empty name", QString(), u"Bilder/Neu"_s, u"Der Korvinaxname ist leer."_s, NAME },
        { "no folder", u"Neu"_s, u""_s, u"Kein Verzeichnis angegeben"_s, ORDNER },
        { "dot", u"Neu"_s, u"Bilder/Neu."_s,
            u"Das letzte Zeichen im Verzeichnisnamen darf nicht Punkt '.' sein."_s, ORDNER },
        { "taken in another case", u"urlaub"_s, u"-"_s,
            u"Der Korvinaxname urlaub ist bereits vorhanden !\nBitte einen anderen Namen eingeben."_s, NAME },
        { "existing folder", u"Da"_s, u"-"_s,
            u"Das Verzeichnis '<T>/Bilder/Da'\nist schon vorhanden. Bitte ein neues Verzeichnis wählen."_s,
            ORDNER },
        { "folder under a file", u"Neu"_s, u"Bilder/Datei/Neu"_s,
            u"Das Verzeichnis: '<T>/Bilder/Datei/Neu' kann nicht angelegt werden.\nWahrscheinlich sind "
            u"unerlaubte "
            u"Zeichen angegeben."_s,
            ORDNER },
    };
    for (const Fall& f : faelle) {
        int anlegen = 0;
        CDlgDBNeu::Anschluss a;
        // The fake counts its calls and reports success. If a check let bad input through, the
        // dialog would go on to create and the counter would show it.
        a.anlegen = [&](const QString&, int, const QString&, bool, const QString&, bool) {
            return ++anlegen, true;
        };
        auto dlg = Dialog(a);
        dlg->m_arrNamen = { u"Urlaub"_s, u"Arbeit"_s };
        ASSERT_TRUE(dlg->InitDialog());
        Tippen(*dlg, f.name);
        // The name is typed first and the folder overwritten after it, since typing would change
        // the folder again. With "-" the coupled path stays, so the name Da leads to the existing
        // Bilder/Da.
        if (f.ordner != u"-"_s)
            dlg->Verzeichnis()->setEditText(f.ordner.isEmpty() ? QString() : tree.file(f.ordner));
        dlg->NameFeld()->setFocus();
        // For a name error the focus is first put on the folder, so finding it on the name
        // afterwards proves that OK moved it.
        if (f.fokus == NAME)
            dlg->Verzeichnis()->setFocus();
        // Earlier boxes are dropped so that the count of one below covers only this click on OK.
        meldungen.shown.clear();
        dlg->findChild<QPushButton*>(u"ctl_1"_s)->click();

        QString erwartet = f.meldung;
        erwartet.replace(u"<T>"_s, tree.path());
        ASSERT_EQ(meldungen.shown.size(), 1) << f.titel;
        EXPECT_EQ(meldungen.shown[0].first, CRueckmeldung::ART_FEHLER) << f.titel;
        EXPECT_EQ(meldungen.shown[0].second, erwartet) << f.titel;
        // An editable combo box may report the focus on itself or on its inner line edit, so both
        // are accepted for the folder.
        QWidget* fokus = dlg->focusWidget();
        if (f.fokus == NAME)
            EXPECT_EQ(fokus, dlg->NameFeld()) << f.titel;
        else
            EXPECT_TRUE(fokus == dlg->Verzeichnis() || fokus == dlg->Verzeichnis()->lineEdit()) << f.titel;
        EXPECT_NE(dlg->result(), QDialog::Accepted) << f.titel;
        EXPECT_EQ(anlegen, 0) << f.titel;
    }
    // The refused attempts aimed at Bilder/Neu must not have left that folder behind.
    EXPECT_FALSE(QFileInfo::exists(tree.file(u"Bilder/Neu"_s)));
}

TEST_F(DlgDBNeuTest, OkCreatesASQLiteDatabaseWithItsInfoFileAndRemembersTheParent)
{
    // With anlegen left empty the dialog uses its own way of creating the database, so this test
    // checks real files on disk.
    auto dlg = Dialog({ .anlegen = {}, .ordnerWaehlen = {}, .freierSpeicher = {} });
    ASSERT_TRUE(dlg->InitDialog());
    Tippen(*dlg, u"Urlaub"_s);
    // Neither Reisen nor Urlaub exists yet, so OK has to create two folder levels.
    dlg->Verzeichnis()->setEditText(tree.file(u"Bilder/Reisen/Urlaub"_s));
    dlg->BemerkungFeld()->setText(u"Sommer"_s);
    dlg->findChild<QPushButton*>(u"ctl_1"_s)->click();

    // When the dialog refuses, the last recorded message is printed as the reason.
    ASSERT_EQ(dlg->result(), QDialog::Accepted) << LetzteMeldung().toStdString();
    const QString ordner = tree.file(u"Bilder/Reisen/Urlaub"_s);
    EXPECT_EQ(dlg->m_strName, u"Urlaub"_s);
    EXPECT_EQ(dlg->m_strVerzeichnis, ordner);
    EXPECT_EQ(dlg->m_strBemerkung, u"Sommer"_s);
    EXPECT_TRUE(dlg->m_bKopie);
    EXPECT_EQ(dlg->m_nEngine, CDlgDBNeu::ENGINE_SQLITE);
    EXPECT_TRUE(dlg->m_bSQLite);
    EXPECT_TRUE(QFileInfo::exists(ordner + u"/Korvinax.db"_s));

    // The info file is read back from disk through a profile of its own. With the copy option on,
    // NoDup is expected to be 0.
    PrivateProfile info(ordner + u"/Korvinax.info"_s);
    EXPECT_EQ(info.GetString(u"Info"_s, u"Name"_s, {}), u"Urlaub"_s);
    EXPECT_EQ(info.GetString(u"Info"_s, u"DAOVersion"_s, {}), u"36"_s);
    EXPECT_EQ(info.GetString(u"Info"_s, u"SQLite"_s, {}), u"1"_s);
    EXPECT_EQ(info.GetString(u"Info"_s, u"NoDup"_s, {}), u"0"_s);
    EXPECT_EQ(info.GetString(u"Info"_s, u"Bemerkung"_s, {}), u"Sommer"_s);
    // The remembered path is the parent of the new database folder, Bilder/Reisen, so the next
    // database is offered a place beside this one.
    EXPECT_EQ(CKuvoIni::GetLastDBPath(), tree.file(u"Bilder/Reisen"_s));
    dlg.reset();
    // The history is written when the combo box goes.
    EXPECT_EQ(PrivateProfile(ini).GetString(u"DB_NEU_PATH"_s, u"Count"_s, {}), u"2"_s);
}

TEST_F(DlgDBNeuTest, AFailedCreationLeavesNoFolderSoOkCanBePressedAgain)
{
    // Alt exists before OK is pressed, while Tief and Neu below it do not. That split shows which
    // folders the cleanup may remove.
    tree.mkdir(u"Bilder/Alt"_s);
    int anlegen = 0;
    // Captured by reference, so the same dialog can fail on the first OK and succeed on the
    // second.
    bool gelingt = false;
    QString datei;
    CDlgDBNeu::Anschluss a;
    a.anlegen = [&](const QString& d, int nDao, const QString&, bool, const QString&, bool bSQLite) {
        ++anlegen;
        datei = d;
        EXPECT_EQ(nDao, 36);
        EXPECT_TRUE(bSQLite);
        if (gelingt)
            return true;
        // A part-made database file, as a full disk leaves it.
        QFile f(d);
        // Opening the file works only if the dialog has already created the folder before it calls
        // anlegen. The leftover file also means the cleanup has to deal with folders that are not
        // empty.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3");
        return false;
    };
    auto dlg = Dialog(a);
    ASSERT_TRUE(dlg->InitDialog());
    Tippen(*dlg, u"Neu"_s);
    dlg->Verzeichnis()->setEditText(tree.file(u"Bilder/Alt/Tief/Neu"_s));
    dlg->findChild<QPushButton*>(u"ctl_1"_s)->click();

    EXPECT_EQ(anlegen, 1);
    EXPECT_EQ(datei, tree.file(u"Bilder/Alt/Tief/Neu/Korvinax.db"_s));
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    // Exactly the folders this OK made are gone; the one that was there stays.
    EXPECT_FALSE(QFileInfo::exists(tree.file(u"Bilder/Alt/Tief"_s)));
    EXPECT_TRUE(QFileInfo::exists(tree.file(u"Bilder/Alt"_s)));
    // The folder text survives the failure, so the user can press OK again without retyping.
    EXPECT_EQ(Text(*dlg), tree.file(u"Bilder/Alt/Tief/Neu"_s));

    // The second OK is not told that the folder exists.
    meldungen.shown.clear();
    gelingt = true;
    // The fake writes no file this time and merely returns true, and the dialog accepts.
    dlg->findChild<QPushButton*>(u"ctl_1"_s)->click();
    EXPECT_EQ(anlegen, 2);
    EXPECT_TRUE(meldungen.shown.isEmpty()) << LetzteMeldung().toStdString();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(DlgDBNeuTest, JetEnginesAreDisabledAndAPresetJetEngineEndsTheDialog)
{
    struct Fall
    {
        int vorgabe;
        bool offen;
    };
    // -1 means no preset and leaves the choice open, and 2 is the only preset that opens the
    // dialog. 0 and 1 are refused, as are the values outside the range, 3 and -7.
    const Fall faelle[]
        = { { -1, true }, { 0, false }, { 1, false }, { 2, true }, { 3, false }, { -7, false } };
    for (const Fall& f : faelle) {
        meldungen.shown.clear();
        auto dlg = Dialog();
        dlg->m_nEngine = f.vorgabe;
        dlg->m_bKopie = false;
        EXPECT_EQ(dlg->InitDialog(), f.offen) << f.vorgabe;
        if (!f.offen) {
            ASSERT_EQ(meldungen.shown.size(), 1);
            EXPECT_EQ(meldungen.shown[0].first, CRueckmeldung::ART_FEHLER);
            EXPECT_EQ(meldungen.shown[0].second,
                u"Keine geeignete Datenbankversion auf diesem Rechner installiert.\nEs muß DAO 3.5 oder DAO "
                u"3.6 "
                u"installiert werden."_s);
            // After the failed start DoModal must return by itself, because nothing in this test
            // would close an open dialog.
            EXPECT_EQ(dlg->DoModal(), QDialog::Rejected);
            continue;
        }
        EXPECT_TRUE(meldungen.shown.isEmpty());
        EXPECT_FALSE(dlg->EngineKnopf(0)->isEnabled());
        EXPECT_FALSE(dlg->EngineKnopf(1)->isEnabled());
        EXPECT_TRUE(dlg->EngineKnopf(2)->isChecked());
        // A preset engine locks the engine and the copy option, whatever the copy preset.
        const bool gesperrt = f.vorgabe != -1;
        EXPECT_EQ(dlg->EngineKnopf(2)->isEnabled(), !gesperrt);
        EXPECT_EQ(dlg->Kopie()->isEnabled(), !gesperrt);
        // The copy preset was false, so the box is unchecked in both open cases, whether it is
        // locked or not.
        EXPECT_FALSE(dlg->Kopie()->isChecked());
    }
}

TEST_F(DlgDBNeuTest, UncheckingTheCopyOptionWarnsOnce)
{
    auto dlg = Dialog();
    ASSERT_TRUE(dlg->InitDialog());
    // The option starts out checked, so the first click unchecks it and brings the warning. The
    // second click checks it again and must add no box; the list is not cleared in between, so its
    // size stays 1.
    dlg->Kopie()->click();
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_EQ(meldungen.shown[0].first, CRueckmeldung::ART_AUSRUFEZEICHEN);
    EXPECT_TRUE(meldungen.shown[0].second.startsWith(u"Wenn diese Option nicht angekreuzt wird"_s));
    dlg->Kopie()->click();
    EXPECT_EQ(meldungen.shown.size(), 1);
}

TEST_F(DlgDBNeuTest, BrowsingSetsTheFolderWithoutTheNameAndCancelKeepsIt)
{
    auto dlg = Dialog();
    ASSERT_TRUE(dlg->InitDialog());
    Tippen(*dlg, u"Neu"_s);
    // gewaehlt is still empty here, so this first click is a cancel and the folder keeps its /Neu.
    dlg->findChild<QPushButton*>(u"ctl_3102"_s)->click();
    EXPECT_EQ(browserTitel, u"Verzeichnis für neue Korvinax auswählen"_s);
    EXPECT_EQ(Text(*dlg), bilder + u"/Neu"_s);

    gewaehlt = tree.mkdir(u"Woanders"_s);
    dlg->findChild<QPushButton*>(u"ctl_3102"_s)->click();
    // The chosen folder replaces the whole text, and the typed name Neu is not appended to it.
    EXPECT_EQ(Text(*dlg), gewaehlt);
    // Pressing OK on an existing folder reports it as existing.
    dlg->findChild<QPushButton*>(u"ctl_1"_s)->click();
    EXPECT_TRUE(LetzteMeldung().startsWith(u"Das Verzeichnis '"_s + gewaehlt))
        << LetzteMeldung().toStdString();
}

TEST_F(DlgDBNeuTest, DeletingAHistoryEntryNeverTouchesTheDisk)
{
    const QString andere = tree.mkdir(u"Andere"_s);
    tree.write(u"Andere/bild.jpg"_s, "x");
    auto dlg = Dialog();
    ASSERT_TRUE(dlg->InitDialog());
    // Adding the entry also makes it the current one, which is the entry the button below removes.
    dlg->Verzeichnis()->AddEntry(andere);
    ASSERT_EQ(dlg->Verzeichnis()->currentText(), andere);
    const int vorher = dlg->Verzeichnis()->count();
    dlg->findChild<QPushButton*>(u"ctl_3184"_s)->click();
    EXPECT_EQ(dlg->Verzeichnis()->count(), vorher - 1);
    EXPECT_EQ(dlg->Verzeichnis()->findText(andere), -1);
    // The folder's content must survive the removal of its history entry, which changes only the
    // list.
    EXPECT_TRUE(QFileInfo::exists(andere + u"/bild.jpg"_s));
    EXPECT_TRUE(QFileInfo(bilder).isDir());
}

TEST_F(DlgDBNeuTest, FreeSpaceButtonAndTips)
{
    auto dlg = Dialog();
    ASSERT_TRUE(dlg->InitDialog());
    dlg->findChild<QPushButton*>(u"ctl_1465"_s)->click();
    EXPECT_EQ(freiAufrufe, 1);
    EXPECT_EQ(dlg->NameFeld()->toolTip(), u"Name der neuen Korvinax"_s);
    EXPECT_EQ(dlg->findChild<QPushButton*>(u"ctl_3184"_s)->toolTip(),
        u"Der Verzeichnisname wird aus der Combobox entfernt.\nEs werden keine Verzeichnisse von der "
        u"Festplatte "
        u"gelöscht !!"_s);
    EXPECT_EQ(dlg->findChild<QPushButton*>(u"ctl_2"_s)->toolTip(), u"Fenster schließen"_s);
    EXPECT_EQ(dlg->BemerkungFeld()->maxLength(), 75);
    // A name is typed so that the screenshot shows the dialog filled in, with the folder following
    // the name.
    Tippen(*dlg, u"Urlaub"_s);
    SaveScreenshot(*dlg, u"dlg-dbneu"_s);
}
