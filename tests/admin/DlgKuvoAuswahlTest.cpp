// The database chooser over a temporary program INI with real databases behind the registry:
// the tick boxes through IDatenbankWahl, the single choice, the information texts with their
// counts from a worker, and the layout of both modes.

#include "admin/DlgKuvoAuswahl.h"
#include "admin/DatenbankWahl.h"

#include "admin/AdminIds.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/StoredText.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/tree/NeuTreeCtrl.h"
#include "ui/work/PfadAnfrage.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Ordner() names a database's folder after the character at index 1 of its key, so the keys have
// to differ right behind the brace: K1 leads to db/1, K2 to db/2.
const QString K1 = u"{11111111-AAAA-4BBB-8CCC-111111111111}"_s;
const QString K2 = u"{22222222-AAAA-4BBB-8CCC-222222222222}"_s;
const QString K3 = u"{33333333-AAAA-4BBB-8CCC-333333333333}"_s;
const QString KT = u"{77777777-AAAA-4BBB-8CCC-777777777777}"_s;

struct Eintrag
{
    // The key doubles as the name of the entry's own INI section and decides its folder.
    QString key;
    QString name;
    // Folder path in the tree with a "/" behind each level, such as "Reisen/Sommer/"; an empty
    // string puts the entry at the root.
    QString knoten;
    QString extra; // further lines, "\n"-separated
};

// Counts for the workers: a number per folder, every call noted; a folder may be held until
// the test lets it go. Called on worker threads.
class Zaehler
{
public:
    // Answers with the number set for the folder, or -1 if none was set. A held folder blocks the
    // calling worker inside this call until Loslassen() runs.
    qint64 operator()(const QString& strVerzeichnis, bool)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // Noted before the wait, so a test can see in Aufrufe() that a worker has arrived although
        // its count is still held.
        m_aufrufe.append(strVerzeichnis);
        // The wait gives up the lock while it sleeps; otherwise Loslassen() could never get in to
        // empty the list. The condition is checked again after each wake-up, so a spurious one
        // does not let a held folder through.
        m_warten.wait(guard, [&] { return !m_halten.contains(strVerzeichnis); });
        return m_anzahl.value(strVerzeichnis, -1);
    }
    // Has to run before the dialog asks for the folder, because the worker reads the number once,
    // at the end of its call.
    void Setze(const QString& strVerzeichnis, qint64 n)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_anzahl.insert(strVerzeichnis, n);
    }
    // Affects only calls that have not yet passed the wait; a count already on its way out is not
    // stopped.
    void Halten(const QString& strVerzeichnis)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_halten.append(strVerzeichnis);
    }
    // Frees all held folders at once, so a test that wants to hold again has to call Halten()
    // anew. Calling it with nothing held does no harm.
    void Loslassen()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_halten.clear();
        }
        // The lock is given up before this, so the woken workers do not run straight into it.
        m_warten.notify_all();
    }
    // Returns a copy made under the lock; the caller may sort or compare it while workers go on
    // appending.
    QStringList Aufrufe()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_aufrufe;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_warten;
    QHash<QString, qint64> m_anzahl;
    QStringList m_halten;
    QStringList m_aufrufe;
};

// The services hold plain pointers to members of this fixture, and the dialog's callbacks capture
// `this`, so dialogs and workers must be finished with it before the members are destroyed.
class AuswahlTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        ini = tree.file(u"Korvinax.ini"_s);
        // Gives the INI its head sections before the profile object is made on it; the tests
        // overwrite the file later with their own entries.
        Registrieren({});
        profile = std::make_unique<PrivateProfile>(ini);
        changeServices([this](CoreServices& s) {
            s.document.programProfile = profile.get();
            s.ui.feedback = &meldungen;
            s.document.registryDatabase = CKuvo::GetIniDatenbank();
        });
    }

    // The temporary entries live in CKuvoIni and not in this fixture, so without the clearing they
    // would still be there for the next test.
    void TearDown() override
    {
        // Counts still held must end before the fake goes.
        zaehler.Loslassen();
        CKuvoIni::DeleteAllTempDB_Eintrag();
        CoreServicesFixture::TearDown();
    }

    // Writes a registry of `eintraege`; each gets a folder <tmp>/db/<key's first digit>.
    void Registrieren(const QList<Eintrag>& eintraege, const QString& defaultDB = QString())
    {
        // With no default given the line reads "DefaultDB=", so no database is the current one
        // when a dialog opens.
        QString text
            = u"[Datenbank]\nVersion=2\nAnzDB=%1\nDefaultDB=%2\n[Datenbank_Alle]\n"_s.arg(eintraege.size())
                  .arg(defaultDB);
        // An INI line belongs to the last header above it, so the list of all keys has to be
        // complete before the first entry opens its own section.
        for (const Eintrag& e : eintraege)
            text += e.key + u"=0\n"_s;
        for (const Eintrag& e : eintraege) {
            // The form of arg() with several arguments fills all places in one pass, so a "%1"
            // inside a name or a path would not be replaced again.
            text += u"[%1]\nDB=%2\nPath=%3\nKnoten=%4\nSQLite=1\n"_s.arg(
                e.key, e.name, Ordner(e.key), e.knoten);
            // The further lines come last and without a header, so they fall into the section of
            // this entry.
            if (!e.extra.isEmpty())
                text += e.extra + u'\n';
        }
        // Line ends are converted once at the end, which is why `extra` must use a bare "\n": a
        // "\r\n" in it would become "\r\r\n".
        text.replace(u"\n"_s, u"\r\n"_s);
        tree.write(u"Korvinax.ini"_s, StoredText::encode(text));
    }

    // For K1 mid(1, 1) gives "1", hence <tmp>/db/1. The folder is only named here, not created.
    QString Ordner(const QString& key) const { return tree.file(u"db/"_s + key.mid(1, 1)); }

    // Reads through a new profile object rather than the one the services use. "<fehlt>" tells a
    // missing key from one that is present but empty.
    QString Wert(const QString& section, const QString& key) const
    {
        return PrivateProfile(ini).GetString(section, key, u"<fehlt>"_s);
    }

    // Ownership goes to CKuvoIni, where the entry stays until DeleteAllTempDB_Eintrag(). Its path
    // does not exist, so only cases that need no files can use it.
    static void TempAnlegen(const QString& key, const QString& name, const QString& knoten, bool bMark)
    {
        auto e = std::make_unique<DB_EINTRAG>();
        e->m_strKey = key;
        e->m_strDB = name;
        e->m_strPath = u"/nirgends/temp"_s;
        e->m_strKnoten = knoten;
        e->m_strNoDup = u"1"_s;
        e->m_strReadOnly = u"1"_s;
        e->m_bLink = true;
        e->m_bSQLite = true;
        e->m_bMark = bMark;
        CKuvoIni::AddTempDB_Eintrag(std::move(e));
    }

    CDlgKuvoAuswahl::Anschluss Anschluss()
    {
        CDlgKuvoAuswahl::Anschluss a;
        a.datenbankComboWaehlen = [this](const QString& key) { combo.append(key); };
        // The counter holds a mutex and cannot be copied into the callback, so a lambda reaches it
        // through `this`. This also lets the test set and release counts after the dialog was
        // made.
        a.zaehlen = [this](const QString& strVerzeichnis, bool bSQLite) {
            return zaehler(strVerzeichnis, bSQLite);
        };
        return a;
    }

    // The mode is chosen between construction and InitDialog(). Expanding at the end matters for
    // the mouse tests, since an item in a collapsed folder has no visible rectangle to click on.
    std::unique_ptr<CDlgKuvoAuswahl> Dialog(bool bKreuze = false)
    {
        auto dlg = std::make_unique<CDlgKuvoAuswahl>(nullptr, Anschluss());
        dlg->m_bCheckBoxen = bKreuze;
        dlg->InitDialog();
        dlg->show();
        dlg->Baum()->expandAll();
        return dlg;
    }

    // The tree as text: "Folder{...}" for folders, "+" before a ticked item.
    static QString Bild(const CNeuTreeCtrl& baum, QTreeWidgetItem* parent)
    {
        // Walks the children depth first, so siblings appear in tree order. A ticked "Urlaub" two
        // folders down gives "+Reisen{+Sommer{+Urlaub}}", and an empty folder would still show its
        // braces.
        QStringList teile;
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* kind = parent->child(i);
            QString text = (baum.GetCheck(kind) ? u"+"_s : QString()) + kind->text(0);
            // An item without data is written like a leaf instead of being dereferenced.
            const TREE_ITEMDATEN* d = CNeuTreeCtrl::GetItemDaten(kind);
            if (d && d->nTyp == TREE_ITEMDATEN::TYP_ORDNER)
                text += u'{' + Bild(baum, kind) + u'}';
            teile.append(text);
        }
        return teile.join(u' ');
    }
    static QString Bild(const CDlgKuvoAuswahl& dlg) { return Bild(*dlg.Baum(), dlg.Baum()->RootItem()); }

    // Searches all levels and takes the first hit, so the label should be unique in the tree.
    // Returns null if there is none.
    static QTreeWidgetItem* Finde(const CDlgKuvoAuswahl& dlg, const QString& label)
    {
        const auto treffer = dlg.Baum()->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return treffer.isEmpty() ? nullptr : treffer.first();
    }

    TempTree tree;
    QString ini;
    // The services get the bare pointer of this object, so it must stay in place as long as they
    // are in use.
    std::unique_ptr<PrivateProfile> profile;
    RecordingFeedback meldungen;
    Zaehler zaehler;
    // The keys the dialog reported through datenbankComboWaehlen, in the order of the calls.
    QStringList combo;
};

} // namespace

// Each case compares four results of one run: the tree as opened, the answer and keys handed back,
// the marks in the INI, and the marks read again without a window.
TEST_F(AuswahlTest, TicksThroughTheChooserAreTheDatabasesMarks)
{
    using Tun = std::function<void(CDlgKuvoAuswahl&)>;
    // Button 1 is OK and button 2 is Cancel in this dialog.
    const Tun ok = [](CDlgKuvoAuswahl& d) { d.Knopf(1)->click(); };
    const Tun keineOk = [](CDlgKuvoAuswahl& d) {
        d.Knopf(Res::IDC_AUSW_KEINE)->click();
        d.Knopf(1)->click();
    };
    const Tun alleOk = [](CDlgKuvoAuswahl& d) {
        d.Knopf(Res::IDC_AUSW_ALLE)->click();
        d.Knopf(1)->click();
    };
    const Tun alleAbbrechen = [](CDlgKuvoAuswahl& d) {
        d.Knopf(Res::IDC_AUSW_ALLE)->click();
        d.Knopf(2)->click();
    };
    // The user ticks one leaf's box.
    const auto ankreuzen = [](const QString& label) {
        // The label is captured by value because the action runs long after the argument of
        // `ankreuzen` has gone.
        return Tun([label](CDlgKuvoAuswahl& d) {
            d.Baum()
                ->findItems(label, Qt::MatchExactly | Qt::MatchRecursive)
                .first()
                ->setCheckState(0, Qt::Checked);
            d.Knopf(1)->click();
        });
    };
    // The expectations are kept apart because they can differ: a mark may stand in the INI and
    // still not be read, or be read and never have been in the INI.
    struct Fall
    {
        const char* titel;
        QList<Eintrag> eintraege;
        bool shift;
        bool temp; // the temporary entry KT "Fremd" in "Links/", marked
        QString bildVorher;
        Tun tun;
        bool ergebnis;
        // In tree order; after Cancel the list must still hold what the caller had put in.
        QStringList keys; // handed back on OK
        // "0" means that the dialog stored an unticked box, "<fehlt>" that it wrote nothing for
        // this key.
        QStringList marken; // "Mark" of K1, K2, K3 in the INI afterwards
        bool iniUnveraendert;
        QStringList markiert; // what the search reads afterwards, registered first
    };
    // Two orders meet in the "tick all" case. The tree reads Links{Fremd} Beta Zett, so the
    // chooser hands back KT, K2, K1, while the marks are read as K1, K2, KT. In the case of equal
    // names, "R/" and "r/" are one folder and the second "Urlaub" is labelled "Urlaub1". The
    // hidden entry keeps "1" in the INI but is not among the marks read.
    const Fall faelle[] = {
        { "a ticked leaf in a folder ticks the folders above",
            { { K1, u"Urlaub"_s, u"Reisen/Sommer/"_s, u"Mark=1"_s }, { K2, u"Archiv"_s, QString(), {} } },
            false, false, u"+Reisen{+Sommer{+Urlaub}} Archiv"_s, ok, true, { K1 },
            { u"1"_s, u"0"_s, u"<fehlt>"_s }, false, { K1 } },
        { "equal names in one folder", { { K1, u"Urlaub"_s, u"R/"_s, {} }, { K2, u"Urlaub"_s, u"r/"_s, {} } },
            false, false, u"R{Urlaub Urlaub1}"_s, ankreuzen(u"Urlaub1"_s), true, { K2 },
            { u"0"_s, u"1"_s, u"<fehlt>"_s }, false, { K2 } },
        { "a name with a slash is one leaf", { { K1, u"A/B"_s, QString(), u"Mark=1"_s } }, false, false,
            u"+A/B"_s, ok, true, { K1 }, { u"1"_s, u"<fehlt>"_s, u"<fehlt>"_s }, false, { K1 } },
        { "a hidden entry is absent and keeps its mark",
            { { K1, u"Offen"_s, QString(), u"Mark=1"_s },
                { K2, u"Geheim"_s, QString(), u"Hide=1\nMark=1"_s } },
            false, false, u"+Offen"_s, keineOk, true, {}, { u"0"_s, u"1"_s, u"<fehlt>"_s }, false, {} },
        { "a hidden entry with Shift is shown and unticked",
            { { K1, u"Offen"_s, QString(), u"Mark=1"_s },
                { K2, u"Geheim"_s, QString(), u"Hide=1\nMark=1"_s } },
            true, false, u"+Geheim +Offen"_s, keineOk, true, {}, { u"0"_s, u"0"_s, u"<fehlt>"_s }, false,
            {} },
        { "untick all stores 0 for every shown entry",
            { { K1, u"A"_s, QString(), u"Mark=1"_s }, { K2, u"B"_s, u"F/"_s, u"Mark=1"_s },
                { K3, u"C"_s, QString(), u"Mark=1"_s } },
            false, false, u"+F{+B} +A +C"_s, keineOk, true, {}, { u"0"_s, u"0"_s, u"0"_s }, false, {} },
        { "tick all in tree order, temporary included",
            { { K1, u"Zett"_s, QString(), {} }, { K2, u"Beta"_s, QString(), {} } }, false, true,
            u"+Links{+Fremd} Beta Zett"_s, alleOk, true, { KT, K2, K1 }, { u"1"_s, u"1"_s, u"<fehlt>"_s },
            false, { K1, K2, KT } },
        { "cancel changes nothing", { { K1, u"A"_s, QString(), {} } }, false, true, u"+Links{+Fremd} A"_s,
            alleAbbrechen, false, { u"unberührt"_s }, { u"<fehlt>"_s, u"<fehlt>"_s, u"<fehlt>"_s }, true,
            { KT } },
        { "temporary marks never reach the INI", { { K1, u"Geheim"_s, QString(), u"Hide=1"_s } }, false, true,
            u"+Links{+Fremd}"_s, keineOk, true, {}, { u"<fehlt>"_s, u"<fehlt>"_s, u"<fehlt>"_s }, true, {} },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel);
        // Entries of the case before would otherwise show up in this tree, as they do not depend
        // on the INI.
        CKuvoIni::DeleteAllTempDB_Eintrag();
        Registrieren(f.eintraege);
        // Must be set before the dialog is built: it decides whether entries with Hide=1 get into
        // the tree.
        changeServices([&](CoreServices& s) { s.start.shiftAtStart = f.shift; });
        if (f.temp)
            TempAnlegen(KT, u"Fremd"_s, u"Links/"_s, true);
        // The dialog stores its own settings when it ends: once before, so that only the
        // marks could change the file.
        Dialog(true)->reject();
        // Taken after the dialog above has stored its settings and right before the run that is
        // measured.
        const QByteArray vorher = TempTree::read(ini);

        QString bild;
        // The second argument takes the place of a modal run. It opens the dialog, plays the
        // user's clicks and returns the result, so WaehleDatenbanken() comes back without an event
        // loop waiting for input.
        CDatenbankWahl wahl(Anschluss(), [&](CDlgKuvoAuswahl& d) {
            d.InitDialog();
            d.show();
            d.Baum()->expandAll();
            bild = Bild(d);
            EXPECT_EQ(d.windowTitle(), StringTable::load(Res::IDS_DATENBANKEN_ANKREUZEN));
            EXPECT_TRUE(d.Knopf(Res::IDC_AUSW_ALLE)->isVisible());
            EXPECT_TRUE(d.Knopf(Res::IDC_AUSW_KEINE)->isVisible());
            if (std::string(f.titel).starts_with("tick all"))
                SaveScreenshot(d, u"datenbanken-ankreuzen"_s);
            f.tun(d);
            return d.result();
        });
        IDatenbankWahl& schnitt = wahl;
        // The dummy value shows two things: Cancel leaves the caller's list alone, and OK with
        // nothing ticked empties it.
        QStringList keys { u"unberührt"_s };
        EXPECT_EQ(schnitt.WaehleDatenbanken(nullptr, keys), f.ergebnis);
        EXPECT_EQ(bild, f.bildVorher);
        EXPECT_EQ(keys, f.keys);
        const QStringList marken = { Wert(K1, u"Mark"_s), Wert(K2, u"Mark"_s), Wert(K3, u"Mark"_s) };
        EXPECT_EQ(marken, f.marken);
        // Byte for byte, so a mark written with its old value or a moved line would be noticed as
        // well.
        if (f.iniUnveraendert) {
            EXPECT_EQ(TempTree::read(ini), vorher);
        }

        // The search asks the same marks without the dialog: registered first, then temporary.
        QStringList markiert;
        CKuvoIni::GetMarkierteDatenbanken(markiert);
        EXPECT_EQ(markiert, f.markiert);
        // Neither initialised nor shown: the marks must be readable from a dialog object that has
        // no tree.
        CDlgKuvoAuswahl ohneFenster(nullptr, Anschluss());
        ohneFenster.GetMarkierteDatenbanken();
        EXPECT_EQ(ohneFenster.m_arrKeys, f.markiert);
        EXPECT_EQ(CDlgKuvoAuswahl::IsDatenbankMarkiert(), f.markiert.isEmpty() ? 0 : 1);
    }
    EXPECT_TRUE(meldungen.meldungen.isEmpty());
}

TEST_F(AuswahlTest, SingleChoiceTakesADatabaseByOkOrDoubleClickNeverAFolder)
{
    // Only K2 carries a mark, so a single choice that wrote marks would show on either entry.
    const QList<Eintrag> eintraege
        = { { K1, u"Urlaub"_s, u"Reisen/"_s, {} }, { K2, u"Archiv"_s, QString(), u"Mark=1"_s } };
    // `zu` stands for the whole effect of a choice: the dialog closes, the default database
    // changes and the combo is told. If it is false, none of this may happen.
    struct Fall
    {
        const char* titel;
        bool kreuze;
        QString label;
        bool doppelklick;
        bool zu;
    };
    const Fall faelle[] = {
        { "OK on a folder", false, u"Reisen"_s, false, false },
        { "double click on a folder", false, u"Reisen"_s, true, false },
        { "OK on a database", false, u"Urlaub"_s, false, true },
        { "double click on a database", false, u"Urlaub"_s, true, true },
        { "double click in check-box mode", true, u"Urlaub"_s, true, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel);
        // Sets DefaultDB back to K2, because a case that closes the dialog leaves K1 there.
        Registrieren(eintraege, K2);
        combo.clear();
        auto dlg = Dialog(f.kreuze);
        // The current database is selected on opening.
        EXPECT_EQ(dlg->Baum()->GetSelectedItem(), Finde(*dlg, u"Archiv"_s));
        QTreeWidgetItem* item = Finde(*dlg, f.label);
        ASSERT_TRUE(item);
        dlg->Baum()->setCurrentItem(item);
        if (f.doppelklick) {
            // The rectangle is in coordinates of the viewport, and the viewport is also the widget
            // that receives the mouse events of an item view.
            const QPoint mitte = dlg->Baum()->visualItemRect(item).center();
            QTest::mouseDClick(dlg->Baum()->viewport(), Qt::LeftButton, {}, mitte);
        } else {
            dlg->Knopf(1)->click();
        }
        EXPECT_EQ(dlg->isVisible(), !f.zu);
        // The cases that close choose "Urlaub", which is K1; otherwise the default stays at K2
        // from the registry.
        EXPECT_EQ(CKuvoIni::GetDefaultDB(), f.zu ? K1 : K2);
        EXPECT_EQ(combo, f.zu ? QStringList { K1 } : QStringList());
        if (f.zu) {
            EXPECT_EQ(dlg->result(), QDialog::Accepted);
        }
        // Whatever happened, no mark was touched.
        EXPECT_EQ(Wert(K1, u"Mark"_s), u"<fehlt>"_s);
        EXPECT_EQ(Wert(K2, u"Mark"_s), u"1"_s);
    }
}

TEST_F(AuswahlTest, ThePaneShowsEachDatabasesTextCountedOnceOnAWorker)
{
    // Real databases are created so that the remark can come from them; the registry written below
    // does not contain it. K2 has none, and its text must then do without the brackets.
    for (const auto& [key, name, kopie, bemerkung] :
        { std::tuple { K1, u"Urlaub"_s, true, u"Sommer am Meer"_s },
            std::tuple { K2, u"Verweise"_s, false, QString() },
            std::tuple { K3, u"Fremd"_s, true, u"von Anna"_s } }) {
        ASSERT_TRUE(QDir().mkpath(Ordner(key)));
        ASSERT_TRUE(
            CKuvo::CreateDatenbank(Ordner(key) + u"/Korvinax.db"_s, 36, name, kopie, bemerkung, true));
    }
    // The three entries cover the three last lines of the text: NoDup=0 for copies, NoDup=1 for
    // links to the pictures, and Link=1, which takes precedence although NoDup is 0.
    Registrieren(
        { { K1, u"Urlaub"_s, u"Reisen/"_s, u"NoDup=0"_s }, { K2, u"Verweise"_s, QString(), u"NoDup=1"_s },
            { K3, u"Fremd"_s, QString(), u"NoDup=0\nLink=1\nReadOnly=1"_s } });
    // Appended after Registrieren(), which rewrites the whole file. Tooltip=0 opens the dialog
    // with the box unchecked and the pane visible.
    tree.write(u"Korvinax.ini"_s, TempTree::read(ini) + QByteArray("[AuswahlDatenbanken]\r\nTooltip=0\r\n"));
    zaehler.Setze(Ordner(K1), 12345);
    // A real zero, which must appear as "0" and not be taken for a count that is still missing.
    zaehler.Setze(Ordner(K2), 0);
    zaehler.Setze(Ordner(K3), 7);
    zaehler.Halten(Ordner(K1));

    auto dlg = Dialog();
    ASSERT_FALSE(dlg->Infotip()->isChecked());
    ASSERT_TRUE(dlg->InfoFeld()->isVisible());
    // Has to be in place before events are served for the first count, or the total of three at
    // the end would not add up.
    QSignalSpy gezaehlt(dlg.get(), &CDlgKuvoAuswahl::Gezaehlt);
    struct Fall
    {
        QString label;
        QString text;
    };
    const Fall faelle[] = {
        { u"Urlaub"_s,
            u"Urlaub  (Sommer am Meer)\r\n"_s + Ordner(K1)
                + u"\r\nBildanzahl = 12345\r\nBilder stehen als Kopie in der Datenbank\r\n"_s },
        { u"Verweise"_s,
            u"Verweise\r\n"_s + Ordner(K2)
                + u"\r\nBildanzahl = 0\r\nBilder stehen als Verknüpfung in der Datenbank\r\n"_s },
        { u"Fremd"_s,
            u"Fremd  (von Anna)\r\n"_s + Ordner(K3)
                + u"\r\nBildanzahl = 7\r\nDie gesamte Datenbank ist verknüpft\r\n"_s },
        { u"Reisen"_s, QString() },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.label.toStdString());
        QTreeWidgetItem* item = Finde(*dlg, f.label);
        ASSERT_TRUE(item);
        dlg->Baum()->setCurrentItem(item);
        // A folder has no database behind it, so both the text and the pane are empty and no count
        // is awaited.
        if (f.text.isEmpty()) {
            EXPECT_EQ(dlg->InfoText(item), QString());
            EXPECT_EQ(dlg->InfoFeld()->toPlainText(), QString());
            continue;
        }
        // Meanwhile "…"; the window goes on serving events although the count is held.
        QString warten = f.text;
        // Turns "Bildanzahl = 12345" into "Bildanzahl = …" and leaves the other lines as they are.
        // No events are served between the selection and these checks, so the placeholder is
        // expected for the folders that are not held, too.
        warten.replace(QRegularExpression(u"Bildanzahl = \\d+"_s), u"Bildanzahl = …"_s);
        EXPECT_EQ(dlg->InfoText(item), warten);
        // The text edit returns its lines with "\n" alone, while InfoText() uses "\r\n".
        EXPECT_EQ(dlg->InfoFeld()->toPlainText(), QString(warten).replace(u"\r\n"_s, u"\n"_s));
        if (f.label == u"Urlaub"_s) {
            // Serves events for a moment while the worker is blocked; only after that may the
            // first count be released.
            QTest::qWait(50);
            EXPECT_EQ(gezaehlt.count(), 0);
            zaehler.Loslassen();
        }
        // The wait serves events, which lets the finished count reach the dialog. 5000 is only the
        // upper limit in milliseconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->InfoText(item) == f.text; }, 5000));
        EXPECT_EQ(dlg->InfoFeld()->toPlainText(), QString(f.text).replace(u"\r\n"_s, u"\n"_s));
    }
    // Back and forth, and the tips of the other mode: no count is made again.
    dlg->Infotip()->click();
    EXPECT_FALSE(dlg->InfoFeld()->isVisible());
    for (const QString& label : { u"Urlaub"_s, u"Verweise"_s, u"Fremd"_s }) {
        dlg->Baum()->setCurrentItem(Finde(*dlg, label));
        EXPECT_EQ(dlg->Baum()->GetInfoTip(Finde(*dlg, label)), dlg->InfoText(Finde(*dlg, label)));
    }
    EXPECT_EQ(dlg->Baum()->GetInfoTip(Finde(*dlg, u"Reisen"_s)), QString());
    // Gives a surplus count the time to start and to report before the calls are compared.
    QTest::qWait(50);
    // Sorted because the order in which workers note their calls is not what matters here; each
    // folder must appear exactly once.
    QStringList aufrufe = zaehler.Aufrufe();
    aufrufe.sort();
    EXPECT_EQ(aufrufe, (QStringList { Ordner(K1), Ordner(K2), Ordner(K3) }));
    EXPECT_EQ(gezaehlt.count(), 3);
    dlg->reject();
    // The box was clicked once, from 0 to 1, and the setting is stored when the dialog ends.
    EXPECT_EQ(Wert(u"AuswahlDatenbanken"_s, u"Tooltip"_s), u"1"_s);
    EXPECT_TRUE(meldungen.meldungen.isEmpty());
}

TEST_F(AuswahlTest, ACountThatArrivesAfterTheEndIsDropped)
{
    // K1 is the default database, so it is selected on opening and its count starts without any
    // click.
    Registrieren({ { K1, u"Langsam"_s, QString(), {} } }, K1);
    tree.write(u"Korvinax.ini"_s, TempTree::read(ini) + QByteArray("[AuswahlDatenbanken]\r\nTooltip=0\r\n"));
    zaehler.Setze(Ordner(K1), 3);
    // The counter keeps its calls over both rounds, so the expected number is 1 in the first round
    // and 2 in the second.
    qsizetype nAufrufe = 0;
    for (const bool bLoeschen : { false, true }) {
        SCOPED_TRACE(bLoeschen ? "deleted" : "closed");
        // Needed in each round, since Loslassen() emptied the list in the one before.
        zaehler.Halten(Ordner(K1));
        auto dlg = Dialog();
        QSignalSpy gezaehlt(dlg.get(), &CDlgKuvoAuswahl::Gezaehlt);
        ++nAufrufe;
        // From here on a worker is known to sit inside the count. Without this wait the dialog
        // could end before the count has begun, and nothing would be tested.
        ASSERT_TRUE(QTest::qWaitFor([&] { return zaehler.Aufrufe().size() == nAufrufe; }, 5000));
        // The count hangs on one of the path helper's workers, no thread of the dialog's own:
        // the dialog ends at once all the same.
        EXPECT_EQ(CPfadAnfrage::Dienst().beschaeftigt(), 1);
        EXPECT_EQ(CPfadAnfrage::Dienst().workersAlive()->load(), CPfadAnfrage::kWorker);
        dlg->reject();
        EXPECT_FALSE(dlg->isVisible());
        // In the second round the dialog object is gone while the worker still counts, so the late
        // answer has no receiver any more.
        if (bLoeschen)
            dlg.reset();
        zaehler.Loslassen();
        // An answered question may still have its delivery waiting in the event queue; the short
        // wait behind this lets it run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return CPfadAnfrage::Dienst().offeneFragen() == 0; }, 5000));
        QTest::qWait(50);
        // Only the closed dialog still exists and can be asked. The worker returned 3, yet the
        // item must keep -1, its value for "not counted".
        if (!bLoeschen) {
            EXPECT_EQ(gezaehlt.count(), 0);
            EXPECT_EQ(CNeuTreeCtrl::GetItemDaten(Finde(*dlg, u"Langsam"_s))->nAnzahl, -1);
        }
    }
}

TEST_F(AuswahlTest, TheLayoutFollowsThePaneAndTheHiddenButtonsKeepTheirPlaces)
{
    Registrieren({ { K1, u"Urlaub"_s, u"Reisen/"_s, u"NoDup=0"_s }, { K2, u"Archiv"_s, QString(), {} } }, K1);
    zaehler.Setze(Ordner(K1), 42);
    tree.write(u"Korvinax.ini"_s, TempTree::read(ini) + QByteArray("[AuswahlDatenbanken]\r\nTooltip=0\r\n"));
    // Left edge of Cancel for each mode; equal values at the end prove that the two hidden buttons
    // still take up their room.
    QMap<bool, int> abbrechenLinks;
    for (const bool kreuze : { false, true }) {
        auto dlg = Dialog(kreuze);
        dlg->resize(600, 400);
        // The resize takes effect through events, so the geometry is read only after they have
        // been served.
        QCoreApplication::processEvents();
        ASSERT_EQ(dlg->size(), QSize(600, 400));
        struct Lage
        {
            bool info;
            int abstandUnten;
        };
        // The row of buttons ends 11 pixels above the lower edge with the pane and 5 without it.
        // At a height of 400 this puts the end of the row at 389 or 395.
        for (const Lage& l : { Lage { true, 11 }, Lage { false, 5 } }) {
            // A checked box means tips instead of the pane, so it is clicked only where its state
            // contradicts the wanted layout.
            if (dlg->Infotip()->isChecked() == l.info)
                dlg->Infotip()->click();
            const QRect baum = dlg->Baum()->geometry();
            const QRect ok = dlg->Knopf(1)->geometry();
            const QRect alle = dlg->Knopf(Res::IDC_AUSW_ALLE)->geometry();
            const QRect keine = dlg->Knopf(Res::IDC_AUSW_KEINE)->geometry();
            const QRect abbrechen = dlg->Knopf(2)->geometry();
            const QRect tip = dlg->Infotip()->geometry();
            // 590 is the width of 600 less 5 pixels on each side. The height is taken from the
            // tree itself and checked through the gap below it.
            EXPECT_EQ(baum, QRect(5, 5, 590, baum.height()));
            EXPECT_EQ(dlg->InfoFeld()->isVisible(), l.info);
            const int unterBaum = l.info ? dlg->InfoFeld()->geometry().top() : ok.top();
            // QRect::bottom() is the last row inside the rectangle, hence the 1; the 6 is the gap.
            // A tree ending in row 299 would put its neighbour at 306.
            EXPECT_EQ(baum.bottom() + 1 + 6, unterBaum);
            if (l.info) {
                const QRect feld = dlg->InfoFeld()->geometry();
                EXPECT_EQ(feld.left(), 5);
                EXPECT_EQ(feld.width(), 590);
                EXPECT_EQ(feld.bottom() + 1 + 6, ok.top());
            }
            // One row under the tree or the pane, 8 pixels apart, the box 2 pixels lower.
            EXPECT_EQ(ok.left(), 5);
            EXPECT_EQ(400 - (ok.bottom() + 1), l.abstandUnten);
            // The geometry of the hidden buttons is compared as well, so they have to be laid out
            // even in single choice mode.
            for (const QRect& r : { alle, keine, abbrechen }) {
                EXPECT_EQ(r.top(), ok.top());
            }
            EXPECT_EQ(alle.left(), ok.right() + 1 + 8);
            EXPECT_EQ(keine.left(), alle.right() + 1 + 8);
            EXPECT_EQ(abbrechen.left(), keine.right() + 1 + 8);
            EXPECT_EQ(tip.topLeft(), QPoint(abbrechen.right() + 1 + 8, ok.top() + 2));
            EXPECT_LE(tip.right(), 600);
            abbrechenLinks[kreuze] = abbrechen.left();
            // The picture waits for the number, so that it does not show the placeholder.
            if (!kreuze && l.info) {
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return dlg->InfoFeld()->toPlainText().contains(u"= 42"_s); }, 5000));
                SaveScreenshot(*dlg, u"datenbank-auswaehlen"_s);
            }
        }
        EXPECT_EQ(dlg->Knopf(Res::IDC_AUSW_ALLE)->isVisible(), kreuze);
        EXPECT_EQ(dlg->Knopf(Res::IDC_AUSW_KEINE)->isVisible(), kreuze);
        EXPECT_EQ(dlg->windowTitle(),
            kreuze ? StringTable::load(Res::IDS_DATENBANKEN_ANKREUZEN) : u"Datenbank auswählen"_s);
        // Never smaller than 382 x 300.
        dlg->resize(100, 100);
        QCoreApplication::processEvents();
        // The request for 100 x 100 must end at the minimum size, and the tree must not get a
        // negative height there.
        EXPECT_EQ(dlg->size(), QSize(382, 300));
        EXPECT_GE(dlg->Baum()->height(), 0);
        dlg->resize(500, 360);
        dlg->reject();
        // Each mode keeps its own window rectangle.
        EXPECT_EQ(Wert(kreuze ? u"AlleDatenbanken"_s : u"AuswahlDatenbanken"_s, u"cx"_s), u"500"_s);
    }
    EXPECT_EQ(abbrechenLinks.value(false), abbrechenLinks.value(true));
}
