/*
 * Drives the database management dialog as a user would and checks what reaches the registry INI,
 * the files on disk and the callbacks. The fixture writes a registry, points the core services at
 * it and at a feedback recorder, and opens the dialog through Dialog(). Tests then select items by
 * label, click buttons by their ids and compare the tree, written as one line of text, with the
 * INI read afresh. The order matters: registry, files, temporary entries and the Shift flag have
 * to be in place before the dialog is opened. Folder paths are stored only when the dialog ends,
 * so those checks come after closing. The last part runs the attachment function against two
 * recording fakes.
 */
#include "admin/DlgKuvoVerwaltung.h"
#include "admin/DlgDBNeu.h"
#include "admin/KuvoVerwaltungAnschluss.h"

#include "admin/AdminIds.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/StoredText.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/DatenbankAnschluss.h"
#include "ui/tree/NeuTreeCtrl.h"
#include "ui/tree/TreeEdit.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Ordner() takes the character at index 1 of a key as the folder name, so the keys have to differ
// there: K1 leads to db/1.
const QString K1 = u"{11111111-AAAA-4BBB-8CCC-111111111111}"_s;
const QString K2 = u"{22222222-AAAA-4BBB-8CCC-222222222222}"_s;
const QString K3 = u"{33333333-AAAA-4BBB-8CCC-333333333333}"_s;
const QString K4 = u"{44444444-AAAA-4BBB-8CCC-444444444444}"_s;
const QString K5 = u"{55555555-AAAA-4BBB-8CCC-555555555555}"_s;
const QString KT = u"{77777777-AAAA-4BBB-8CCC-777777777777}"_s;

// One registry entry of a fixture.
struct RegistryEintrag
{
    // Also the name of the entry's own INI section, and the source of its folder's digit.
    QString key;
    QString name;
    // Folder path with a "/" behind each level, such as "Reisen/Winter/"; empty for an entry at
    // the root.
    QString knoten;
    QString extra; // further lines, "\n"-separated
};

// The feedback fake, noting the kinds as asked, with the default-button flag; the boxes it
// shows carry the kind alone.
class Antworten : public RecordingFeedback
{
public:
    /// The kinds as asked, with the default-button flag.
    QList<int> arten;

protected:
    // Notes the kind before anything is taken out of it, so `arten` still shows the flag that
    // makes "No" the default button.
    int showMessageBox(int art, const QString& text) override
    {
        arten.append(art);
        // The flag is masked out for the base class, which records the box and gives the prepared
        // answer.
        return RecordingFeedback::showMessageBox(art & ~ART_VORGABE_NEIN, text);
    }
};

// The management over a temporary program INI, with the real database layer behind the
// registry (so deleting reaches the files) and the feedback fake answering questions.
class VerwaltungTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        ini = tree.file(u"Korvinax.ini"_s);
        // An empty registry first, so that the profile object is made on an INI that has its head
        // sections.
        Registrieren({});
        profile = std::make_unique<PrivateProfile>(ini);
        // The services receive plain pointers to members of the fixture, which have to outlive
        // every use by a dialog.
        changeServices([this](CoreServices& s) {
            s.document.programProfile = profile.get();
            s.ui.feedback = &meldungen;
            s.document.registryDatabase = CKuvo::GetIniDatenbank();
        });
    }

    // Temporary entries are kept by CKuvoIni outside the fixture and would otherwise turn up in
    // the tree of the next test.
    void TearDown() override
    {
        CKuvoIni::DeleteAllTempDB_Eintrag();
        CoreServicesFixture::TearDown();
    }

    // Writes a registry of `eintraege`; each gets a folder <tmp>/db/<key's first digit>.
    void Registrieren(const QList<RegistryEintrag>& eintraege, const QString& defaultDB = QString())
    {
        // AnzDB follows the number of entries, so adding a database to two entries has to bring it
        // to 3.
        QString text
            = u"[Datenbank]\nVersion=2\nAnzDB=%1\nDefaultDB=%2\n[Datenbank_Alle]\n"_s.arg(eintraege.size())
                  .arg(defaultDB);
        // The whole list has to be written before the first entry's section begins, since a line
        // belongs to the last header above it.
        for (const RegistryEintrag& e : eintraege)
            text += e.key + u"=0\n"_s;
        for (const RegistryEintrag& e : eintraege) {
            text += u"[%1]\nDB=%2\nPath=%3\nKnoten=%4\nSQLite=1\n"_s.arg(
                e.key, e.name, Ordner(e.key), e.knoten);
            // Appended inside the entry's own section; this is how a case adds Hide, NoDup,
            // ReadOnly or Link.
            if (!e.extra.isEmpty())
                text += e.extra + u'\n';
        }
        // Done once for the whole text, so `extra` has to separate its lines with a bare "\n".
        text.replace(u"\n"_s, u"\r\n"_s);
        tree.write(u"Korvinax.ini"_s, StoredText::encode(text));
    }

    QString Ordner(const QString& key) const { return tree.file(u"db/"_s + key.mid(1, 1)); }

    // A real SQLite database with its info file in the folder of `key`.
    void DatenbankAnlegen(const QString& key, const QString& name, bool kopie)
    {
        // An ASSERT in a helper ends only the helper. The test is marked as failed but goes on,
        // here without a database.
        ASSERT_TRUE(QDir().mkpath(Ordner(key)));
        ASSERT_TRUE(
            CKuvo::CreateDatenbank(Ordner(key) + u"/Korvinax.db"_s, 36, name, kopie, QString(), true));
    }

    // Opens the INI anew instead of asking the services' profile; "<fehlt>" separates a missing
    // key from an empty value.
    QString Wert(const QString& section, const QString& key) const
    {
        return PrivateProfile(ini).GetString(section, key, u"<fehlt>"_s);
    }

    // Takes the callbacks by value and fills in only those the test left empty, so a test can pass
    // its own `dbNeu` or `bemerkung` and still get the two recorders.
    std::unique_ptr<CDlgKuvoVerwaltung> Dialog(CDlgKuvoVerwaltung::Anschluss a = {})
    {
        if (!a.datenbankComboFuellen)
            a.datenbankComboFuellen = [this] { ++comboFuellen; };
        if (!a.umbenannt)
            a.umbenannt
                = [this](const QString& key, const QString& name) { umbenannt.append(key + u'=' + name); };
        auto dlg = std::make_unique<CDlgKuvoVerwaltung>(nullptr, a);
        // InitDialog() fills the tree, so the registry has to be written before this; changes to
        // the INI made by a test afterwards are not read again here.
        dlg->InitDialog();
        dlg->show();
        dlg->Baum()->expandAll();
        return dlg;
    }

    // The tree as text: "Folder{...}" for folders, labels of leaves, siblings by blanks.
    static QString Bild(QTreeWidgetItem* parent)
    {
        // Recursion gives nested braces: "Ski" in "Reisen/Winter/" becomes "Reisen{Winter{Ski}
        // ...}". An empty folder shows as "Ordner{}", which tells it from a database of that name.
        QStringList teile;
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* kind = parent->child(i);
            const TREE_ITEMDATEN* d = CNeuTreeCtrl::GetItemDaten(kind);
            if (d && d->nTyp == TREE_ITEMDATEN::TYP_ORDNER)
                teile.append(kind->text(0) + u'{' + Bild(kind) + u'}');
            else
                teile.append(kind->text(0));
        }
        return teile.join(u' ');
    }
    static QString Bild(const CDlgKuvoVerwaltung& dlg) { return Bild(dlg.Baum()->RootItem()); }

    // Takes the first hit on any level, or null. Pointers from here become invalid once the dialog
    // removes the item.
    static QTreeWidgetItem* Finde(const CDlgKuvoVerwaltung& dlg, const QString& label)
    {
        const auto treffer = dlg.Baum()->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return treffer.isEmpty() ? nullptr : treffer.first();
    }

    // If the label is missing, only this helper returns; the old selection stays and the test
    // carries on with it.
    static void Waehle(CDlgKuvoVerwaltung& dlg, const QString& label)
    {
        QTreeWidgetItem* item = Finde(dlg, label);
        ASSERT_TRUE(item) << label.toStdString();
        dlg.Baum()->setCurrentItem(item);
    }

    // Edits the selected label as the user does: F2, the text, Enter.
    static void Bearbeiten(CDlgKuvoVerwaltung& dlg, const QString& text)
    {
        // Null if the label cannot be edited. The pointer is used only up to the Enter key, which
        // ends the edit.
        CTreeEdit* edit = dlg.Baum()->EditSelectedLabel();
        ASSERT_TRUE(edit);
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        // Serves what the end of the edit has posted, so that the caller sees the finished state.
        QCoreApplication::sendPostedEvents();
    }

    // Hands the entry over to CKuvoIni. The path is free to choose, so an entry can point at real
    // files that have to survive.
    static void TempAnlegen(
        const QString& key, const QString& name, const QString& pfad, const QString& knoten)
    {
        auto e = std::make_unique<DB_EINTRAG>();
        e->m_strKey = key;
        e->m_strDB = name;
        e->m_strPath = pfad;
        e->m_strKnoten = knoten;
        e->m_strNoDup = u"0"_s;
        e->m_strReadOnly = u"1"_s;
        e->m_bLink = true;
        e->m_bSQLite = true;
        CKuvoIni::AddTempDB_Eintrag(std::move(e));
    }

    TempTree tree;
    QString ini;
    std::unique_ptr<PrivateProfile> profile;
    Antworten meldungen;
    // May also be raised while a dialog opens, so a test compares with the value before its click
    // or asks for a lower bound.
    int comboFuellen = 0;
    // One "key=name" for each rename reported by the dialog.
    QStringList umbenannt;
};

} // namespace

TEST_F(VerwaltungTest, TheTreeShowsTheRegistryAsItsFoldersArrangeIt)
{
    struct Fall
    {
        const char* titel;
        QList<RegistryEintrag> eintraege;
        bool shift;
        QString bild;
    };
    // Within a level folders come before databases, and both are sorted. "F/" and "f/" are the
    // same folder, where the second "X" gets the label "X1". If all databases of a folder are left
    // out, as the hidden one in "P/" or the nameless one in "R/", the folder does not appear
    // either.
    const Fall faelle[] = {
        { "empty", {}, false, QString() },
        { "folders and root",
            { { K1, u"Urlaub"_s, u"Reisen/"_s, {} }, { K2, u"Archiv"_s, QString(), {} },
                { K3, u"Ski"_s, u"Reisen/Winter/"_s, {} } },
            false, u"Reisen{Winter{Ski} Urlaub} Archiv"_s },
        { "same name twice in one folder", { { K1, u"X"_s, u"F/"_s, {} }, { K2, u"X"_s, u"f/"_s, {} } },
            false, u"F{X X1}"_s },
        { "hidden without Shift",
            { { K1, u"Offen"_s, QString(), {} }, { K2, u"Geheim"_s, u"P/"_s, u"Hide=1"_s } }, false,
            u"Offen"_s },
        { "hidden with Shift",
            { { K1, u"Offen"_s, QString(), {} }, { K2, u"Geheim"_s, u"P/"_s, u"Hide=1"_s } }, true,
            u"P{Geheim} Offen"_s },
        // A name holding the separator stays one label; only "Knoten" makes folders.
        { "a name with a slash", { { K1, u"A/B"_s, u"Reisen/"_s, {} } }, false, u"Reisen{A/B}"_s },
        { "an entry without name", { { K1, QString(), u"R/"_s, {} }, { K2, u"Da"_s, QString(), {} } }, false,
            u"Da"_s },
    };
    for (const Fall& f : faelle) {
        Registrieren(f.eintraege);
        // Set before Dialog(), because hidden entries are sorted out while the tree is filled.
        changeServices([&](CoreServices& s) { s.start.shiftAtStart = f.shift; });
        auto dlg = Dialog();
        EXPECT_EQ(Bild(*dlg), f.bild) << f.titel;
        // The box for hiding is offered only if Shift was held at the start. isVisibleTo() asks
        // for its state relative to the dialog.
        EXPECT_EQ(dlg->Unsichtbar()->isVisibleTo(dlg.get()), f.shift) << f.titel;
    }
}

TEST_F(VerwaltungTest, AnEmptyTreeOkDoesNothingAndCancelEnds)
{
    auto dlg = Dialog();
    // Nothing is selected, so OK has no database to make current and must leave the dialog open.
    dlg->Knopf(Res::IDC_VERW_OK)->click();
    EXPECT_TRUE(dlg->isVisible());
    dlg->Knopf(Res::IDC_VERW_ABBRECHEN)->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

TEST_F(VerwaltungTest, OkMakesTheSelectedDatabaseCurrentAndDoesNothingOnAFolder)
{
    // K2 is the default, so a successful OK on K1 is visible as a change.
    Registrieren({ { K1, u"Urlaub"_s, u"Reisen/"_s, {} }, { K2, u"Archiv"_s, QString(), {} } }, K2);
    auto dlg = Dialog();
    // The current database is selected on opening.
    EXPECT_EQ(dlg->Baum()->GetSelectedItem(), Finde(*dlg, u"Archiv"_s));
    Waehle(*dlg, u"Reisen"_s);
    dlg->Knopf(Res::IDC_VERW_OK)->click();
    EXPECT_TRUE(dlg->isVisible());
    Waehle(*dlg, u"Urlaub"_s);
    dlg->Knopf(Res::IDC_VERW_OK)->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), K1);
    // Only a lower bound, since it does not matter here how often the combo is refilled.
    EXPECT_GE(comboFuellen, 1);
}

TEST_F(VerwaltungTest, ANewDatabaseIsRegisteredWithItsFieldsInTheSelectedFolder)
{
    struct Fall
    {
        bool kopie;
        QString noDup;
    };
    // The two rounds differ only in the kind of storage; NoDup is its opposite, "0" for copies and
    // "1" for linked pictures.
    for (const Fall& f : { Fall { true, u"0"_s }, Fall { false, u"1"_s } }) {
        Registrieren({ { K1, u"Urlaub"_s, u"Reisen/"_s, {} }, { K2, u"Archiv"_s, QString(), {} } });
        QStringList verboten;
        CDlgKuvoVerwaltung::Anschluss a;
        // Stands in for the dialog for a new database: it looks at what the management has
        // prepared, fills in the fields and returns true like an OK.
        a.dbNeu = [&](CDlgDBNeu& neu) {
            verboten = neu.m_arrNamen;
            // No engine is preset, so the choice has to come from the dialog.
            EXPECT_EQ(neu.m_nEngine, CDlgDBNeu::ENGINE_KEINE);
            neu.m_strName = u"Sommer"_s;
            neu.m_strVerzeichnis = tree.file(u"neu/Sommer"_s);
            neu.m_bKopie = f.kopie;
            neu.m_nEngine = CDlgDBNeu::ENGINE_SQLITE;
            neu.m_bSQLite = true;
            return true;
        };
        auto dlg = Dialog(a);
        Waehle(*dlg, u"Reisen"_s);
        // Read after opening, so that only the refill caused by the click is counted.
        const int vorher = comboFuellen;
        dlg->Knopf(Res::IDC_VERW_NEUE_DB)->click();
        // The names of the branch that starts at the selection.
        EXPECT_EQ(verboten, (QStringList { u"Urlaub"_s, u"Archiv"_s }));
        EXPECT_EQ(comboFuellen, vorher + 1);
        // The new entry is appended behind "Urlaub" in the selected folder and not sorted in;
        // sorting would put "Sommer" first.
        EXPECT_EQ(Bild(*dlg), u"Reisen{Urlaub Sommer} Archiv"_s);
        QTreeWidgetItem* item = dlg->Baum()->GetSelectedItem();
        ASSERT_EQ(item, Finde(*dlg, u"Sommer"_s));
        // The key is generated when the database is registered, so the test has to learn it from
        // the selected item.
        const QString key = CNeuTreeCtrl::GetItemDaten(item)->strDaten;
        // The item's flags repeat the kind of storage: 2 for copies and 0 for linked pictures.
        EXPECT_EQ(CNeuTreeCtrl::GetItemDaten(item)->nFlags, f.kopie ? 2u : 0u);

        EXPECT_EQ(Wert(key, u"DB"_s), u"Sommer"_s);
        EXPECT_EQ(Wert(key, u"Path"_s), tree.file(u"neu/Sommer"_s));
        EXPECT_EQ(Wert(key, u"ReadOnly"_s), u"0"_s);
        EXPECT_EQ(Wert(key, u"NoDup"_s), f.noDup);
        EXPECT_EQ(Wert(key, u"DAOVersion"_s), u"36"_s);
        EXPECT_EQ(Wert(key, u"SQLite"_s), u"1"_s);
        // Still empty at this point although the tree already shows the database in "Reisen".
        EXPECT_EQ(Wert(key, u"Knoten"_s), QString());
        EXPECT_EQ(Wert(key, u"Hide"_s), u"<fehlt>"_s);
        EXPECT_EQ(Wert(u"Datenbank"_s, u"AnzDB"_s), u"3"_s);
        // Its folder reaches the registry when the dialog ends.
        dlg->reject();
        EXPECT_EQ(Wert(key, u"Knoten"_s), u"Reisen/"_s);
    }
}

TEST_F(VerwaltungTest, FolderPathsAreStoredOnEveryEndAndANameWithASlashKeepsItsFolder)
{
    Registrieren({ { K1, u"Urlaub"_s, u"Reisen/"_s, {} }, { K2, u"Archiv"_s, QString(), {} },
        { K3, u"A/B"_s, u"Reisen/"_s, {} } });
    // The temporary entry has a folder of its own in the tree, which must be written back to
    // memory and never to the INI.
    TempAnlegen(KT, u"Temp"_s, tree.file(u"temp"_s), u"*** TempOrdner ***/"_s);
    auto dlg = Dialog();
    EXPECT_EQ(Bild(*dlg), u"*** TempOrdner ***{Temp} Reisen{A/B Urlaub} Archiv"_s);

    // Move "Archiv" into "Reisen" and the temporary one to the top, as a drag does, then cancel.
    CNeuTreeCtrl* baum = dlg->Baum();
    QTreeWidgetItem* archiv = Finde(*dlg, u"Archiv"_s);
    // removeChild() does not delete the item. It keeps its data and key, and belongs to nobody
    // until addChild() puts it into the new parent.
    baum->RootItem()->removeChild(archiv);
    Finde(*dlg, u"Reisen"_s)->addChild(archiv);
    QTreeWidgetItem* temp = Finde(*dlg, u"Temp"_s);
    temp->parent()->removeChild(temp);
    baum->RootItem()->addChild(temp);
    dlg->Knopf(Res::IDC_VERW_ABBRECHEN)->click();

    EXPECT_EQ(Wert(K2, u"Knoten"_s), u"Reisen/"_s);
    EXPECT_EQ(Wert(K1, u"Knoten"_s), u"Reisen/"_s);
    // The name with "/" did not become folders.
    EXPECT_EQ(Wert(K3, u"Knoten"_s), u"Reisen/"_s);
    EXPECT_EQ(Wert(K3, u"DB"_s), u"A/B"_s);
    // The temporary entry was moved to the root, so its path has to be empty. It is asked from
    // memory, where FindTempDB_Eintrag() copies it into `t`.
    DB_EINTRAG t;
    ASSERT_TRUE(CKuvoIni::FindTempDB_Eintrag(t, KT));
    EXPECT_EQ(t.m_strKnoten, QString());

    // An empty folder leaves no trace: it is gone the next time.
    auto zweiter = Dialog();
    // The tree keeps the current item and the selection separately, so both have to be cleared to
    // start from nothing chosen.
    zweiter->Baum()->setCurrentItem(nullptr);
    zweiter->Baum()->clearSelection();
    zweiter->Knopf(Res::IDC_VERW_NEUER_ORDNER_ROOT)->click();
    QCoreApplication::sendPostedEvents();
    // The folder exists in this tree. The registry stores folders only as paths of databases, so
    // one without a database cannot be rebuilt.
    EXPECT_TRUE(Finde(*zweiter, u"Ordner"_s));
    zweiter->reject();
    auto dritter = Dialog();
    EXPECT_FALSE(Finde(*dritter, u"Ordner"_s));
}

TEST_F(VerwaltungTest, DeletingAsksByKindAndOnlyTheCopyDatabaseLosesFiles)
{
    // The two flags at the end are independent: the registration can go while the files stay, but
    // in these cases files never go without the registration.
    struct Fall
    {
        const char* titel;
        QString extra;
        int antwort;
        QString frage; // start of the question, empty: none
        int art; // the question's kind as asked
        bool registrierungWeg;
        bool dateienWeg;
    };
    // The registry alone decides which question comes, since the files on disk are the same in
    // each case. NoDup and ReadOnly at 0 lead to the question about all files, NoDup=1 to the one
    // that spares the pictures. Link=1 or ReadOnly=1 limits the deletion to the registration and
    // drops "No" as the default button. An unknown value such as NoDup=7 asks nothing and deletes
    // nothing.
    const Fall faelle[] = {
        { "copies", u"NoDup=0\nReadOnly=0"_s, CRueckmeldung::IDYES,
            u"Wollen Sie die Datenbank 'Fall' wirklich löschen ?\n\nEs werden alle zu dieser Datenbank "
            u"gehörenden "
            u"Dateien einschließlich"_s,
            CRueckmeldung::ART_JA_NEIN | CRueckmeldung::ART_VORGABE_NEIN, true, true },
        { "copies, declined", u"NoDup=0\nReadOnly=0"_s, CRueckmeldung::IDNO,
            u"Wollen Sie die Datenbank 'Fall' wirklich löschen ?\n\nEs werden alle"_s,
            CRueckmeldung::ART_JA_NEIN | CRueckmeldung::ART_VORGABE_NEIN, false, false },
        { "linked pictures", u"NoDup=1\nReadOnly=0"_s, CRueckmeldung::IDYES,
            u"Wollen Sie die Datenbank 'Fall' wirklich löschen ?\n\nEs werden alle zu dieser Datenbank "
            u"gehörenden "
            u"Dateien gelöscht.\nJedoch keine Bilder."_s,
            CRueckmeldung::ART_JA_NEIN | CRueckmeldung::ART_VORGABE_NEIN, true, true },
        { "linked database", u"NoDup=0\nLink=1"_s, CRueckmeldung::IDYES,
            u"Wollen Sie die Datenbank 'Fall' wirklich löschen ?\n\nEs werden nur die zugehörenden Einträge"_s,
            CRueckmeldung::ART_JA_NEIN, true, false },
        // A read-only collection keeps its pictures: only the registration goes.
        { "read-only", u"NoDup=0\nReadOnly=1"_s, CRueckmeldung::IDYES,
            u"Wollen Sie die Datenbank 'Fall' wirklich löschen ?\n\nEs werden nur die zugehörenden Einträge"_s,
            CRueckmeldung::ART_JA_NEIN, true, false },
        { "unknown NoDup", u"NoDup=7"_s, CRueckmeldung::IDYES, QString(), 0, false, false },
    };
    for (const Fall& f : faelle) {
        Registrieren({ { K1, u"Fall"_s, QString(), f.extra }, { K2, u"Bleibt"_s, QString(), {} } }, K1);
        // Created anew in each case, since the one before may have deleted it.
        DatenbankAnlegen(K1, u"Fall"_s, true);
        // The recorder belongs to the fixture, so boxes of the previous case would be counted
        // again without this.
        meldungen.shown.clear();
        meldungen.arten.clear();
        meldungen.answer = f.antwort;
        auto dlg = Dialog();
        Waehle(*dlg, u"Fall"_s);
        dlg->Knopf(Res::IDC_VERW_LOESCHEN)->click();

        if (f.frage.isEmpty()) {
            EXPECT_TRUE(meldungen.shown.isEmpty()) << f.titel;
        } else {
            ASSERT_EQ(meldungen.shown.size(), 1) << f.titel;
            EXPECT_EQ(meldungen.arten.value(0), f.art) << f.titel;
            // Only the start is compared, because the rest of the question does not tell the cases
            // apart.
            EXPECT_TRUE(meldungen.shown[0].second.startsWith(f.frage))
                << f.titel << "\n"
                << meldungen.shown[0].second.toStdString();
        }
        EXPECT_EQ(Wert(K1, u"DB"_s) == u"<fehlt>"_s, f.registrierungWeg) << f.titel;
        EXPECT_EQ(Finde(*dlg, u"Fall"_s) == nullptr, f.registrierungWeg) << f.titel;
        EXPECT_EQ(!QFileInfo::exists(Ordner(K1) + u"/Korvinax.db"_s), f.dateienWeg) << f.titel;
        // K1 is also the default database. Deleting its registration must clear DefaultDB, or the
        // setting would name a key that no longer exists.
        EXPECT_EQ(CKuvoIni::GetDefaultDB().isEmpty(), f.registrierungWeg) << f.titel;
        EXPECT_EQ(Wert(K2, u"DB"_s), u"Bleibt"_s) << f.titel;
        dlg->reject();
        // Removes what a declined or partial deletion has left, so the next case starts with an
        // empty folder.
        QDir(Ordner(K1)).removeRecursively();
    }
}

namespace {

// Every file under `ordner` with its bytes, by relative name.
QHash<QString, QByteArray> Inhalt(const QString& ordner)
{
    // Hidden files are included, empty subfolders are not. A folder that does not exist gives an
    // empty hash, so the comparison also holds where the folder is gone from the start.
    QHash<QString, QByteArray> inhalt;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        // The relative name keeps its leading "/", as in "/0000/0001.jpg".
        inhalt.insert(datei.mid(ordner.size()), TempTree::read(datei));
    }
    return inhalt;
}

} // namespace

TEST_F(VerwaltungTest, ADatabaseWhoseFilesCannotGoCanLeaveTheListAndAFailedDeleteSaysSo)
{
    // The state of the folder when the delete button is pressed: a Jet database, a folder without
    // its database file, no folder at all, or a file that has the right head and no valid content.
    enum Lage { Jet, OhneDatei, Weg, Beschaedigt };
    struct Fall
    {
        const char* titel;
        Lage lage;
        int antwort;
        // "*" accepts any text in that place, but the box itself has to appear.
        QStringList boxen; // the texts shown, in order
        bool registrierungWeg;
    };
    const QString k1 = Ordner(K1);
    // The expected texts are formatted from the same string table as the dialog's, so changing the
    // wording there does not break the comparison.
    const QString jet = StringTable::format(Res::IDS_LOESCHEN_JET_NUR_LISTE, { u"Fall"_s });
    const QString ohneDatei
        = StringTable::format(Res::IDS_LOESCHEN_DATEI_FEHLT, { k1 + u"/Korvinax.db"_s, u"Fall"_s });
    const QString weg = StringTable::format(Res::IDS_LOESCHEN_ORDNER_FEHLT, { k1, u"Fall"_s });
    const QString frage = StringTable::format(Res::IDS_DB_LOESCHEN_MIT_BILDERN, { u"Fall"_s });
    const QString nichtGeloescht = StringTable::format(Res::IDS_DATENBANK_NICHT_GELOESCHT, { u"Fall"_s });
    // In the first five cases a single box offers to take the entry off the list. The damaged file
    // gets the normal question first, and two messages follow when the deletion fails; the
    // registration then has to stay.
    const Fall faelle[] = {
        { "Jet, taken off the list", Jet, CRueckmeldung::IDYES, { jet }, true },
        { "Jet, kept", Jet, CRueckmeldung::IDNO, { jet }, false },
        { "database file missing", OhneDatei, CRueckmeldung::IDYES, { ohneDatei }, true },
        { "folder gone", Weg, CRueckmeldung::IDYES, { weg }, true },
        { "folder gone, kept", Weg, CRueckmeldung::IDNO, { weg }, false },
        // The damage is told by the database layer; the management adds that nothing went.
        { "damaged file", Beschaedigt, CRueckmeldung::IDYES, { frage, u"*"_s, nichtGeloescht }, false },
    };
    for (const Fall& f : faelle) {
        // The Jet case differs in the registry as well as on disk: SQLite=0 marks the entry as not
        // being an SQLite database.
        const QString extra
            = f.lage == Jet ? u"NoDup=0\nReadOnly=0\nSQLite=0\nDAOVersion=36"_s : u"NoDup=0\nReadOnly=0"_s;
        Registrieren({ { K1, u"Fall"_s, QString(), extra }, { K2, u"Bleibt"_s, QString(), {} } }, K1);
        if (f.lage != Weg) {
            // A folder as the Windows program leaves it: the database file, its info file, a
            // store file and a picture of the user's own.
            tree.write(u"db/1/Korvinax.info"_s, "[Info]\r\nVersion=1\r\nDAOVersion=36\r\nName=Fall\r\n");
            // Stands for a file of the database's own store, next to which the user's picture
            // below must be left alone too.
            tree.write(u"db/1/0000/0001.jpg"_s, QByteArray(300, 'j'));
            tree.write(u"db/1/eigenes.jpg"_s, QByteArray(200, 'e'));
            // The length 19 is given because the head begins with a zero byte, where a plain C
            // string would end. 19 and 4077 bytes make 4096.
            if (f.lage == Jet)
                tree.write(u"db/1/Korvinax.mdb"_s,
                    QByteArray("\0\1\0\0Standard Jet DB", 19) + QByteArray(4077, 'x'));
            // 16 bytes take in the zero behind "SQLite format 3", so the file has a complete
            // signature. The 4080 bytes that follow are no valid database, so it is recognised as
            // SQLite but cannot be used.
            if (f.lage == Beschaedigt)
                tree.write(
                    u"db/1/Korvinax.db"_s, QByteArray("SQLite format 3", 16) + QByteArray(4080, '\xA5'));
        }
        // Taken before the dialog is opened, so files changed by merely opening it would be
        // noticed as well.
        const QHash<QString, QByteArray> vorher = Inhalt(k1);
        meldungen.shown.clear();
        meldungen.answer = f.antwort;
        auto dlg = Dialog();
        Waehle(*dlg, u"Fall"_s);
        dlg->Knopf(Res::IDC_VERW_LOESCHEN)->click();

        QStringList texte;
        for (const auto& box : std::as_const(meldungen.shown))
            texte.append(box.second);
        // Ends the test on a different number of boxes, since the loop below uses one index for
        // both lists.
        ASSERT_EQ(texte.size(), f.boxen.size()) << f.titel << "\n" << qPrintable(texte.join(u"\n---\n"_s));
        for (qsizetype i = 0; i < texte.size(); ++i) {
            if (f.boxen[i] != u"*"_s) {
                EXPECT_EQ(texte[i], f.boxen[i]) << f.titel << " " << i;
            }
        }
        // Nothing of the folder changes, whatever the answer.
        EXPECT_EQ(Inhalt(k1), vorher) << f.titel;
        EXPECT_EQ(Wert(K1, u"DB"_s) == u"<fehlt>"_s, f.registrierungWeg) << f.titel;
        // The key has to go from the list of all databases as well as from its own section, and in
        // the cases that keep it both must remain.
        EXPECT_EQ(PrivateProfile(ini).HasKey(u"Datenbank_Alle"_s, K1), !f.registrierungWeg) << f.titel;
        EXPECT_EQ(Finde(*dlg, u"Fall"_s) == nullptr, f.registrierungWeg) << f.titel;
        EXPECT_EQ(Wert(K2, u"DB"_s), u"Bleibt"_s) << f.titel;
        dlg->reject();
        QDir(k1).removeRecursively();
    }
    // The offer as the user reads it.
    EXPECT_TRUE(jet.contains(u"Nur aus der Liste entfernen?"_s));
    EXPECT_TRUE(weg.contains(u"Nur aus der Liste entfernen?"_s));
    EXPECT_TRUE(ohneDatei.contains(u"Nur aus der Liste entfernen?"_s));
}

TEST_F(VerwaltungTest, ATemporaryEntryGoesWithoutQuestionAndKeepsItsFiles)
{
    // The files lie in the folder of K1 while the entry has the key KT, so the registry knows
    // nothing of them.
    DatenbankAnlegen(K1, u"Temp"_s, true);
    TempAnlegen(KT, u"Temp"_s, Ordner(K1), QString());
    auto dlg = Dialog();
    Waehle(*dlg, u"Temp"_s);
    dlg->Knopf(Res::IDC_VERW_LOESCHEN)->click();
    EXPECT_TRUE(meldungen.shown.isEmpty());
    // The entry is gone from CKuvoIni and from the tree, while the database file is still on disk.
    EXPECT_EQ(CKuvoIni::GetTempAnzahl(), 0);
    EXPECT_FALSE(Finde(*dlg, u"Temp"_s));
    EXPECT_TRUE(QFileInfo::exists(Ordner(K1) + u"/Korvinax.db"_s));
}

TEST_F(VerwaltungTest, FoldersAreDeletedOnlyWhenEmptyAndNewOnesGetUniqueLabels)
{
    Registrieren({ { K1, u"Urlaub"_s, u"Reisen/"_s, {} } });
    auto dlg = Dialog();
    // "Reisen" holds a database, so the click only brings the message and the folder stays.
    Waehle(*dlg, u"Reisen"_s);
    dlg->Knopf(Res::IDC_VERW_LOESCHEN)->click();
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_EQ(
        meldungen.shown[0].second, u"Der Ordner ist nicht leer.\nNur leere Ordner können entfernt werden."_s);
    EXPECT_TRUE(Finde(*dlg, u"Reisen"_s));

    dlg->Baum()->setCurrentItem(nullptr);
    dlg->Baum()->clearSelection();
    dlg->Knopf(Res::IDC_VERW_NEUER_ORDNER_ROOT)->click();
    // A new folder opens with its label in edit mode. Ending the edit with nothing typed keeps the
    // suggested label, and the next click finds "Ordner" taken.
    dlg->Baum()->EndEditLabelNow(true);
    dlg->Knopf(Res::IDC_VERW_NEUER_ORDNER_ROOT)->click();
    dlg->Baum()->EndEditLabelNow(true);
    QCoreApplication::sendPostedEvents();
    // The second folder becomes "Ordner1". Both stand behind "Reisen" in the order in which they
    // were made.
    EXPECT_EQ(Bild(*dlg), u"Reisen{Urlaub} Ordner{} Ordner1{}"_s);
    // A new folder beside a selected database lands in its folder.
    Waehle(*dlg, u"Urlaub"_s);
    // Labels have to be unique only among siblings, so inside "Reisen" the plain "Ordner" is free
    // again.
    dlg->Knopf(Res::IDC_VERW_NEUER_ORDNER)->click();
    dlg->Baum()->EndEditLabelNow(true);
    EXPECT_TRUE(Bild(*dlg).startsWith(u"Reisen{Urlaub Ordner{}}"_s)) << Bild(*dlg).toStdString();

    // Forgets the message about the full folder, so the check below sees only what deleting the
    // empty one brings.
    meldungen.shown.clear();
    Waehle(*dlg, u"Ordner1"_s);
    dlg->Knopf(Res::IDC_VERW_LOESCHEN)->click();
    EXPECT_TRUE(meldungen.shown.isEmpty());
    EXPECT_FALSE(Finde(*dlg, u"Ordner1"_s));
}

TEST_F(VerwaltungTest, RenamingWritesTheNameAndTheInfoFileExceptForReadOnlyDatabases)
{
    struct Fall
    {
        const char* titel;
        QString extra;
        QString infoName; // the info file's name afterwards
    };
    // A read-only database is renamed in the registry only; the info file beside its data must
    // keep the old name.
    const Fall faelle[] = {
        { "writable", u"ReadOnly=0\nNoDup=0\nDAOVersion=36\nSQLite=1"_s, u"Neu"_s },
        { "read-only", u"ReadOnly=1\nNoDup=0\nDAOVersion=36\nSQLite=1"_s, u"Alt"_s },
    };
    for (const Fall& f : faelle) {
        // Otherwise the info file of the first case, already renamed to "Neu", would still lie
        // there for the second.
        QDir(Ordner(K1)).removeRecursively();
        Registrieren({ { K1, u"Alt"_s, QString(), f.extra } });
        DatenbankAnlegen(K1, u"Alt"_s, true);
        umbenannt.clear();
        auto dlg = Dialog();
        Waehle(*dlg, u"Alt"_s);
        Bearbeiten(*dlg, u"Neu"_s);
        EXPECT_EQ(Wert(K1, u"DB"_s), u"Neu"_s) << f.titel;
        // The info file is an INI of its own, so the same profile class can read it.
        EXPECT_EQ(
            PrivateProfile(Ordner(K1) + u"/Korvinax.info"_s).GetString(u"Info"_s, u"Name"_s, {}), f.infoName)
            << f.titel;
        // Reported exactly once and with the new name, for the read-only database as well.
        EXPECT_EQ(umbenannt, QStringList { K1 + u"=Neu"_s }) << f.titel;
    }
}

TEST_F(VerwaltungTest, RenameRefusesASiblingsLabelAndKeepsTheSlashOut)
{
    Registrieren({ { K1, u"Eins"_s, u"F/"_s, {} }, { K2, u"Zwei"_s, u"F/"_s, {} } });
    TempAnlegen(KT, u"Temp"_s, tree.file(u"t"_s), QString());
    auto dlg = Dialog();
    Waehle(*dlg, u"Eins"_s);
    // Differs from the sibling "Zwei" only in case and is refused all the same. Neither the
    // registry nor the label may change then.
    Bearbeiten(*dlg, u"zwei"_s);
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_EQ(meldungen.shown[0].second, u"Ein Eintrag mit dem Namen 'zwei' ist bereits vorhanden."_s);
    EXPECT_EQ(Wert(K1, u"DB"_s), u"Eins"_s);
    EXPECT_TRUE(Finde(*dlg, u"Eins"_s));

    // A pasted "/" does not reach the label.
    Waehle(*dlg, u"Eins"_s);
    CTreeEdit* edit = dlg->Baum()->EditSelectedLabel();
    ASSERT_TRUE(edit);
    edit->clear();
    // Goes through the filter that pasted text passes, while setText() as used in Bearbeiten()
    // would bypass it.
    edit->InsertFiltered(u"Neu/Name"_s);
    EXPECT_EQ(edit->text(), u"NeuName"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Wert(K1, u"DB"_s), u"NeuName"_s);

    // A temporary entry is renamed in memory only.
    Waehle(*dlg, u"Temp"_s);
    Bearbeiten(*dlg, u"Anders"_s);
    // Checked in memory and in the INI: the first has to show the new name, the second must not
    // have gained a section for KT.
    DB_EINTRAG t;
    ASSERT_TRUE(CKuvoIni::FindTempDB_Eintrag(t, KT));
    EXPECT_EQ(t.m_strDB, u"Anders"_s);
    EXPECT_EQ(Wert(KT, u"DB"_s), u"<fehlt>"_s);

    // A renamed folder changes only the tree; its databases' paths follow on closing.
    Waehle(*dlg, u"F"_s);
    Bearbeiten(*dlg, u"G"_s);
    dlg->reject();
    // K2 was registered in "F/" and was itself never touched; its path is built from the labels of
    // its folders when the dialog ends.
    EXPECT_EQ(Wert(K2, u"Knoten"_s), u"G/"_s);
}

TEST_F(VerwaltungTest, HidingWritesHideAndButtonsFollowTheSelection)
{
    Registrieren({ { K1, u"Frei"_s, u"F/"_s, u"NoDup=0"_s }, { K2, u"Fest"_s, QString(), u"ReadOnly=1"_s } });
    // Without Shift the entry hidden further down would not be shown, and the box for hiding would
    // not be offered.
    changeServices([](CoreServices& s) { s.start.shiftAtStart = true; });
    auto dlg = Dialog();

    struct Fall
    {
        QString auswahl; // empty: nothing
        bool plus, unsichtbar, alle;
    };
    // Opening and closing a branch is offered only for a folder, while the box for hiding is
    // disabled only there. With nothing selected the box stays enabled.
    const Fall faelle[] = {
        { u"F"_s, true, false, true },
        { u"Frei"_s, false, true, true },
        { u"Fest"_s, false, true, true },
        { QString(), false, true, true },
    };
    for (const Fall& f : faelle) {
        if (f.auswahl.isEmpty())
            dlg->Baum()->setCurrentItem(nullptr);
        else
            Waehle(*dlg, f.auswahl);
        // Setting the current item may leave a selection behind; clearing it and selecting the one
        // item again gives each case an exact starting point.
        dlg->Baum()->clearSelection();
        if (!f.auswahl.isEmpty())
            Finde(*dlg, f.auswahl)->setSelected(true);
        // Called directly, so the result does not depend on which signals the changes above have
        // sent.
        dlg->UpdateButtons();
        EXPECT_EQ(dlg->Knopf(Res::IDC_VERW_AUF)->isEnabled(), f.plus) << f.auswahl.toStdString();
        EXPECT_EQ(dlg->Knopf(Res::IDC_VERW_ZU)->isEnabled(), f.plus) << f.auswahl.toStdString();
        EXPECT_EQ(dlg->Knopf(Res::IDC_VERW_ALLE_AUF)->isEnabled(), f.alle) << f.auswahl.toStdString();
        EXPECT_EQ(dlg->Unsichtbar()->isEnabled(), f.unsichtbar) << f.auswahl.toStdString();
        // No remark dialog yet.
        EXPECT_FALSE(dlg->Knopf(Res::IDC_VERW_BEMERKUNG)->isEnabled());
    }

    Waehle(*dlg, u"Frei"_s);
    // Writes Hide=1 at once, without waiting for the end of the dialog.
    dlg->Unsichtbar()->click();
    EXPECT_EQ(Wert(K1, u"Hide"_s), u"1"_s);
    EXPECT_TRUE(Finde(*dlg, u"Frei"_s));
    // Going to another database and back shows that the box follows the selected entry instead of
    // keeping its last state.
    Waehle(*dlg, u"Fest"_s);
    EXPECT_FALSE(dlg->Unsichtbar()->isChecked());
    Waehle(*dlg, u"Frei"_s);
    EXPECT_TRUE(dlg->Unsichtbar()->isChecked());
    dlg->Unsichtbar()->click();
    // Showing an entry again removes the key rather than writing "0".
    EXPECT_EQ(Wert(K1, u"Hide"_s), u"<fehlt>"_s);
}

TEST_F(VerwaltungTest, TheRemarkButtonServesWritableDatabasesWhenARemarkDialogExists)
{
    Registrieren(
        { { K1, u"Frei"_s, QString(), u"ReadOnly=0"_s }, { K2, u"Fest"_s, QString(), u"ReadOnly=1"_s } });
    QStringList aufrufe;
    CDlgKuvoVerwaltung::Anschluss a;
    // With this callback present the button can be enabled at all. It notes folder and name, which
    // shows that the button hands over the database's path and its label.
    a.bemerkung = [&](const QString& ordner, const QString& name, QWidget*) {
        aufrufe.append(ordner + u'|' + name);
        return true;
    };
    auto dlg = Dialog(a);
    Waehle(*dlg, u"Fest"_s);
    // A remark dialog alone is not enough: on a read-only database the button stays disabled.
    EXPECT_FALSE(dlg->Knopf(Res::IDC_VERW_BEMERKUNG)->isEnabled());
    Waehle(*dlg, u"Frei"_s);
    ASSERT_TRUE(dlg->Knopf(Res::IDC_VERW_BEMERKUNG)->isEnabled());
    dlg->Knopf(Res::IDC_VERW_BEMERKUNG)->click();
    EXPECT_EQ(aufrufe, QStringList { Ordner(K1) + u"|Frei"_s });
}

TEST_F(VerwaltungTest, InfoModeLayoutAndEscNeverCloses)
{
    Registrieren({ { K1, u"Urlaub"_s, u"Reisen/"_s, u"NoDup=0"_s }, { K2, u"Archiv"_s, QString(), {} } });
    // Appended after Registrieren(), which would overwrite it. Tooltip=0 makes the dialog open
    // with the pane.
    tree.write(
        u"Korvinax.ini"_s, TempTree::read(ini) + QByteArray("[VerwaltungDatenbanken]\r\nTooltip=0\r\n"));
    auto dlg = Dialog();
    dlg->resize(600, 420);
    QCoreApplication::processEvents();
    // Lays the controls out for the new size explicitly, so the measurements below do not depend
    // on when the events come.
    dlg->LayoutControls();
    ASSERT_FALSE(dlg->Infotip()->isChecked());
    ASSERT_TRUE(dlg->InfoFeld()->isVisible());
    Waehle(*dlg, u"Urlaub"_s);
    EXPECT_TRUE(dlg->InfoFeld()->toPlainText().startsWith(u"Urlaub\n"_s + Ordner(K1)))
        << dlg->InfoFeld()->toPlainText().toStdString();

    struct Lage
    {
        bool info;
        int abstandUnten;
    };
    // Starts with the pane and ends without it, which is also why the stored Tooltip value has to
    // be "1" at the end.
    for (const Lage& l : { Lage { true, 11 }, Lage { false, 5 } }) {
        // A checked box means tips and no pane, so a click is needed only if the state does not
        // match the wanted one.
        if (dlg->Infotip()->isChecked() == l.info)
            dlg->Infotip()->click();
        const QRect neu = dlg->Knopf(Res::IDC_VERW_NEUE_DB)->geometry();
        const QRect ok = dlg->Knopf(Res::IDC_VERW_OK)->geometry();
        const QRect baum = dlg->Baum()->geometry();
        // The column of buttons hangs on the right edge, 5 pixels from it and from the top,
        // whatever the width of the dialog is.
        EXPECT_EQ(neu.topLeft(), QPoint(dlg->width() - neu.width() - 5, 5));
        EXPECT_EQ(ok.left(), 5);
        EXPECT_EQ(dlg->height() - (ok.bottom() + 1), l.abstandUnten);
        EXPECT_EQ(baum.topLeft(), QPoint(5, 5));
        // right() is the last column inside the tree, hence the 1; 6 pixels remain free up to the
        // buttons.
        EXPECT_EQ(baum.right() + 1, neu.left() - 6);
        EXPECT_EQ(dlg->InfoFeld()->isVisible(), l.info);
        const int unterBaum = l.info ? dlg->InfoFeld()->geometry().top() : ok.top();
        // The tree ends 6 pixels above its lower neighbour, which is the pane if it is shown and
        // the row with OK otherwise.
        EXPECT_EQ(baum.bottom() + 1, unterBaum - 6);
        EXPECT_EQ(dlg->Knopf(Res::IDC_VERW_ABBRECHEN)->geometry().left(), ok.right() + 1 + 8);
        if (l.info)
            SaveScreenshot(*dlg, u"dlg-kuvoverwaltung"_s);
    }
    EXPECT_GE(dlg->minimumWidth(), 450);
    EXPECT_GE(dlg->minimumHeight(), 300);

    // Neither key may end the dialog. Both also belong to editing a label in the tree, where they
    // cancel or accept the text.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    QTest::keyClick(dlg.get(), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    dlg->reject();
    EXPECT_EQ(Wert(u"VerwaltungDatenbanken"_s, u"Tooltip"_s), u"1"_s);
}

namespace {

// The command attachment of the main window, recording what the library attaches.
class AnschlussFake : public IBefehlsAnschluss
{
public:
    // Only the id is kept here; the test requires that nothing is attached in this way.
    void SetzeBefehl(unsigned nID, Befehl) override { befehle.append(nID); }
    void SetzeBildDialog(unsigned nID, BildDialog) override { befehle.append(nID); }
    // Keeps the dialog function itself, so the test can check that a callable one was given and
    // not just an id.
    void SetzeDokumentDialog(unsigned nID, DokumentDialog dialog) override { dokument.insert(nID, dialog); }
    void SetzeFenster(unsigned nID, Fenster) override { befehle.append(nID); }

    QList<unsigned> befehle;
    QHash<unsigned, DokumentDialog> dokument;
};

// The database commands' attachment, recording the choice dialogs.
class DatenbankFake : public IDatenbankAnschluss
{
public:
    void SetzeDialog(unsigned nID, Dialog) override { andere.append(nID); }
    void SetzeAuswahlDialog(unsigned nID, OkDialog dialog) override { auswahl.insert(nID, dialog); }
    // The attachments without an id are noted as 0, so that any of them would make the list
    // non-empty.
    void SetzeExterneSuche(ExterneSuche) override { andere.append(0); }
    void SetzeInfoDialog(InfoDialog) override { andere.append(0); }
    void SetzeImportBilder(ImportBilder) override { andere.append(0); }
    void SetzeUeberschreiben(Ueberschreiben) override { andere.append(0); }

    QList<unsigned> andere;
    QHash<unsigned, OkDialog> auswahl;
};

} // namespace

TEST_F(VerwaltungTest, TheManagementIsAChoiceDialogAndTheFreeSpaceADocumentDialog)
{
    AnschlussFake fake;
    DatenbankFake datenbank;
    // Called with an empty set of callbacks: attaching must not depend on them.
    KuvoVerwaltungAnschliessen(fake, datenbank, {});
    EXPECT_TRUE(fake.befehle.isEmpty());
    EXPECT_TRUE(datenbank.andere.isEmpty());
    // The main window opens the chosen database after OK of a choice dialog.
    EXPECT_EQ(datenbank.auswahl.size(), 1);
    // For a missing id value() returns an empty function, which counts as false, so this checks
    // both the id and that something callable stands behind it.
    EXPECT_TRUE(datenbank.auswahl.value(unsigned(Res::ID_DATENBANKVERWALTUNG)));
    EXPECT_EQ(fake.dokument.size(), 1);
    EXPECT_TRUE(fake.dokument.value(unsigned(Res::ID_FREIER_SPEICHER)));
}
