// The database selector: which registry entries it lists and how, the current database it
// selects, what a user's pick does (title, hint 13, reopen, the key shown afterwards) and the
// type-ahead with its 2000 ms pause rule. The registry lives in a temporary program INI; the
// application's side is a fake that writes what it is asked into a log, and the clock is
// stepped by hand.

#include "shell/frame/DBComboBox.h"

#include "core/db/KuvoIni.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// Failures show texts, not code units.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

/// A database key in registry form from a small number, so tables can name keys and
/// choose their order.
QString Key(int n)
{
    // The number is padded with zeros to 12 digits, so text order equals number order. It starts
    // at index 25, after "{" and four groups with their dashes; item() and neuOeffnen() read it
    // back from there with mid(25, 12).
    return QStringLiteral("{00000000-0000-0000-0000-%1}").arg(n, 12, 10, QLatin1Char('0'));
}

enum class Art {
    Registriert, ///< in the registry, folder on disk
    OrdnerEntfernt, ///< in the registry, folder missing
    Temporaer, ///< registered in memory for this run, folder missing
};

// One registry entry as a case states it. The registration order is the order in the case's
// vector, which may differ from the key order.
struct Db
{
    int nKey;
    QString name;
    QString knoten {};
    Art art = Art::Registriert;
    bool bHide = false;
};

/// What the reopen of the fake application does.
enum class Oeffnen {
    Erfolg, ///< opens the registry's current database
    Fehlschlag, ///< leaves nothing open
    AlteBleibt, ///< fails and the database open before stays open
};

// Declared ahead because ComboFall's action takes a Selektor, while Selektor's constructor takes a
// ComboFall.
class Selektor;

// The cases fill this by position, so a new field belongs at the end with a default; inserted
// earlier it would shift the values of the tables.
struct ComboFall
{
    const char* name;
    std::vector<Db> dbs;
    int nAktuell = 0; ///< current and open database before the action (0: none)
    bool bShift = false;
    Oeffnen oeffnen = Oeffnen::Erfolg;
    std::function<void(Selektor&)> aktion {}; ///< empty: only the refill
    QStringList items {}; ///< expected "text #key", empty: not checked
    QString auswahl {}; ///< expected "text #key" of the selected item; empty: none
    // Unlike items, an empty list here is a real expectation: the application must not have been
    // called.
    QStringList log {}; ///< expected calls of the application during the action
    int nRegistry = -1; ///< the registry's current database afterwards (0: none, -1: not checked)
};

/// One registry, one selector wired to a fake application, a clock stepped by hand.
class Selektor
{
public:
    // Builds the whole scene in a fixed order: the INI becomes the program profile, the databases
    // are registered in it, one becomes current, and only then is the selector made and filled.
    // Filling earlier would list a registry that is not yet complete.
    explicit Selektor(const ComboFall& fall)
        : m_ini(m_tmp.file(QStringLiteral("Korvinax.ini")))
        , m_dienste([&](CoreServices& s) {
            s.document.programProfile = &m_ini;
            s.start.shiftAtStart = fall.bShift;
        })
        , m_oeffnen(fall.oeffnen)
    {
        // Entries go in by the order of the case, which lets a case show that the list does not
        // depend on it.
        for (const Db& db : fall.dbs)
            anlegen(db);
        // With 0 the registry has no current database and the fake application has nothing open.
        if (fall.nAktuell) {
            CKuvoIni::SetDefaultDB(Key(fall.nAktuell));
            m_strOffen = Key(fall.nAktuell);
        }
        // Three of the connections write to the log. The open key and the clock are answered
        // silently, so the expected logs do not depend on how often the selector asks for them.
        CDBComboBox::Anschluss a;
        a.titel = [this] { log.append(QStringLiteral("Titel")); };
        a.offenerKey = [this] { return m_strOffen; };
        a.texteSpeichern = [this] { log.append(QStringLiteral("Hinweis 13")); };
        a.neuOeffnen = [this] { neuOeffnen(); };
        a.ms = [this] { return m_nJetzt; };
        combo = std::make_unique<CDBComboBox>(a);
        // The refill runs inside the constructor and the log is not cleared after it. The refill
        // cases expect an empty log, which shows that filling and selecting do not call the title,
        // the hint or the reopen.
        m_strPfad = combo->FillDatenbanken();
    }
    // Temporary entries are held in memory and not in this case's INI. Without this they would
    // still be registered when the next Selektor is built and would appear in its list.
    ~Selektor() { CKuvoIni::DeleteAllTempDB_Eintrag(); }

    /// A key typed `nPause` ms after the one before.
    void tippe(const QString& strZeichen, quint64 nPause = 0)
    {
        // The clock moves once, before the first character. The rest of the string is typed at the
        // same instant, so a pause inside a word needs separate calls.
        m_nJetzt += nPause;
        // Key codes of Latin-1 characters are their upper-case code points; the text is
        // given as typed (QTest's ASCII helpers know no umlauts).
        for (const QChar c : strZeichen)
            QTest::sendKeyEvent(
                QTest::Click, combo.get(), Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    // A key without a pause: the clock stands still.
    void taste(Qt::Key key) { QTest::keyClick(combo.get(), key); }
    /// The user picks item `nIndex` from the list.
    void waehle(int nIndex)
    {
        // Qt emits activated only for the user's own choice, not for setCurrentIndex. Both steps
        // are needed to play a pick: the first moves the selection, the second announces it.
        combo->setCurrentIndex(nIndex);
        emit combo->activated(nIndex);
    }
    // Finds the row by key, since the sorted list gives no fixed relation between a database and
    // its position. -1 means it is not listed.
    int index(int nKey) const
    {
        for (int i = 0; i < combo->count(); ++i)
            if (combo->GetKey(i) == Key(nKey))
                return i;
        return -1;
    }

    QString item(int i) const
    {
        // Gives text and key number together, such as "Urlaub [Privat] #4", so that rows with the
        // same text can still be told apart.
        return combo->itemText(i) + QStringLiteral(" #")
            + QString::number(combo->GetKey(i).mid(25, 12).toInt());
    }
    QStringList items() const
    {
        QStringList texte;
        for (int i = 0; i < combo->count(); ++i)
            texte.append(item(i));
        return texte;
    }
    // An empty text stands for no selection, which is also how the cases write it.
    QString auswahl() const { return combo->currentIndex() < 0 ? QString() : item(combo->currentIndex()); }

    // Works out the path only. Whether the folder exists is decided in anlegen(), which stores
    // this same path in the entry.
    QString ordner(int nKey) const { return m_tmp.file(QStringLiteral("db%1").arg(nKey)); }
    const QString& pfad() const { return m_strPfad; }

    QStringList log;
    std::unique_ptr<CDBComboBox> combo;

private:
    // A function of its own because gtest's ASSERT macros need a function returning void, which a
    // constructor is not. A failed assertion leaves only this function; the constructor carries on
    // with the next entry.
    void anlegen(const Db& db)
    {
        auto pEintrag = std::make_unique<DB_EINTRAG>();
        pEintrag->m_strKey = Key(db.nKey);
        pEintrag->m_strDB = db.name;
        pEintrag->m_strKnoten = db.knoten;
        pEintrag->m_strPath = ordner(db.nKey);
        pEintrag->m_bHide = db.bHide;
        // The same for each entry, so the kind of database plays no part in the cases.
        pEintrag->m_bSQLite = true;
        switch (db.art) {
        case Art::Registriert:
            // Creating the folder is the only difference from OrdnerEntfernt; both are registered
            // by the same call.
            QDir().mkpath(pEintrag->m_strPath);
            ASSERT_TRUE(CKuvoIni::AddDB_Eintrag(*pEintrag));
            break;
        case Art::OrdnerEntfernt:
            ASSERT_TRUE(CKuvoIni::AddDB_Eintrag(*pEintrag));
            break;
        case Art::Temporaer:
            // Ownership passes to the registry here, while the other two branches hand over a
            // reference and the local pointer frees the entry.
            ASSERT_TRUE(CKuvoIni::AddTempDB_Eintrag(std::move(pEintrag)));
            break;
        }
    }

    void neuOeffnen()
    {
        // A successful reopen opens whatever the registry names as current. The selector must
        // therefore have stored the picked key before it calls this, or the log would show the old
        // number.
        switch (m_oeffnen) {
        case Oeffnen::Erfolg:
            m_strOffen = CKuvoIni::GetDefaultDB();
            break;
        case Oeffnen::Fehlschlag:
            m_strOffen.clear();
            break;
        case Oeffnen::AlteBleibt:
            break;
        }
        // Logs what is open after the attempt, not what was asked for. Nothing open gives an empty
        // key, whose number reads as 0, hence "Neu #0"; a failure that keeps database 3 gives "Neu
        // #3".
        log.append(QStringLiteral("Neu #") + QString::number(m_strOffen.mid(25, 12).toInt()));
    }

    // The order of these members matters: the INI's path lies in the temporary tree, and the
    // services hold a pointer to the INI. Each is built after the one it relies on and destroyed
    // before it.
    TempTree m_tmp;
    PrivateProfile m_ini;
    ScopedServicesChange m_dienste;
    Oeffnen m_oeffnen;
    QString m_strOffen;
    QString m_strPfad;
    quint64 m_nJetzt = 100000;
};

class DBComboBoxTest : public CoreServicesFixture
{
};

// Short forms of the log entries for the tables. They must match the texts the fake application
// writes in the Selektor constructor and in neuOeffnen().
const QString T = QStringLiteral("Titel");
const QString H = QStringLiteral("Hinweis 13");
QString Neu(int n)
{
    return QStringLiteral("Neu #%1").arg(n);
}

/// Databases whose names share beginnings, for the type-ahead.
std::vector<Db> Tippliste()
{
    // Sorted by name, "Bienen" comes before "Bilanz" and "Bilanz" before "Bilder", though Bilder
    // has the smaller key. "b" thus finds database 2 and "bil" finds 4, which shows that the
    // search follows the list and not the keys.
    return {
        { 1, QStringLiteral("Alben") },
        { 2, QStringLiteral("Bienen") },
        { 3, QStringLiteral("Bilder") },
        { 4, QStringLiteral("Bilanz") },
        { 5, QStringLiteral("Landschaft") },
        { 6, QStringLiteral("Äpfel") },
        { 7, QStringLiteral("-Entwurf") },
    };
}

// Runs a table of independent cases, each with its own registry and selector: first the list after
// the refill, then selection by key, the user's pick, and typed prefixes. A pick calls for the
// title in each case; hint and reopen follow only if the picked database is not the open one.
TEST_F(DBComboBoxTest, ListsSelectsAndReopensAsTheUserPicks)
{
    const std::vector<ComboFall> faelle = {
        // ---- what the refill lists ----
        { "names equal but for case: the folder in brackets, Arbeit first",
            { { 1, QStringLiteral("Urlaub"), QStringLiteral("Privat/") },
                { 2, QStringLiteral("URLAUB"), QStringLiteral("Arbeit//") },
                { 3, QStringLiteral("Garten"), QStringLiteral("Privat") } },
            1, false, Oeffnen::Erfolg, {},
            { QStringLiteral("Garten #3"), QStringLiteral("URLAUB [Arbeit] #2"),
                QStringLiteral("Urlaub [Privat] #1") },
            QStringLiteral("Urlaub [Privat] #1"), {} },
        { "a duplicate without folder shows the bare name",
            { { 1, QStringLiteral("urlaub"), QStringLiteral("Reise") },
                { 2, QStringLiteral("Urlaub"), QString() } },
            2, false, Oeffnen::Erfolg, {},
            { QStringLiteral("Urlaub #2"), QStringLiteral("urlaub [Reise] #1") }, QStringLiteral("Urlaub #2"),
            {} },
        { "equal name and folder are ordered by key, whatever the registry order",
            { { 9, QStringLiteral("Urlaub"), QStringLiteral("Privat") },
                { 4, QStringLiteral("Urlaub"), QStringLiteral("Privat") },
                { 6, QStringLiteral("urlaub"), QStringLiteral("privat") } },
            0, false, Oeffnen::Erfolg, {},
            { QStringLiteral("Urlaub [Privat] #4"), QStringLiteral("urlaub [privat] #6"),
                QStringLiteral("Urlaub [Privat] #9") },
            QString(), {} },
        { "a removed folder is left out, a temporary database is always in",
            { { 1, QStringLiteral("Alt"), QString(), Art::OrdnerEntfernt },
                { 2, QStringLiteral("Stick"), QString(), Art::Temporaer },
                { 3, QStringLiteral("Neu"), QString() }, { 4, QString(), QString() } },
            2, false, Oeffnen::Erfolg, {}, { QStringLiteral("Neu #3"), QStringLiteral("Stick #2") },
            QStringLiteral("Stick #2"), {} },
        { "the current database in a removed folder: nothing selected",
            { { 1, QStringLiteral("Alt"), QString(), Art::OrdnerEntfernt },
                { 2, QStringLiteral("Neu"), QString() } },
            1, false, Oeffnen::Erfolg, {}, { QStringLiteral("Neu #2") }, QString(), {} },
        { "hidden databases are left out without Shift",
            { { 1, QStringLiteral("Geheim"), QString(), Art::Registriert, true },
                { 2, QStringLiteral("Versteckt"), QString(), Art::Temporaer, true },
                { 3, QStringLiteral("Offen"), QString() } },
            1, false, Oeffnen::Erfolg, {}, { QStringLiteral("Offen #3") }, QString(), {} },
        { "hidden databases are in when Shift was held at start",
            { { 1, QStringLiteral("Geheim"), QString(), Art::Registriert, true },
                { 2, QStringLiteral("Versteckt"), QString(), Art::Temporaer, true },
                { 3, QStringLiteral("Offen"), QString() } },
            1, true, Oeffnen::Erfolg, {},
            { QStringLiteral("Geheim #1"), QStringLiteral("Offen #3"), QStringLiteral("Versteckt #2") },
            QStringLiteral("Geheim #1"), {} },

        // ---- selecting by key ----
        { "an unknown key leaves no selection", Tippliste(), 1, false, Oeffnen::Erfolg,
            [](Selektor& s) { s.combo->SelectDatenbank(Key(99)); }, {}, QString(), {} },
        { "an empty key leaves no selection", Tippliste(), 1, false, Oeffnen::Erfolg,
            [](Selektor& s) { s.combo->SelectDatenbank(QString()); }, {}, QString(), {} },
        { "a key in other case selects, and nothing else happens", Tippliste(), 1, false, Oeffnen::Erfolg,
            [](Selektor& s) { s.combo->SelectDatenbank(Key(5).toLower()); }, {},
            QStringLiteral("Landschaft #5"), {} },

        // ---- the user's pick ----
        { "picking the open database: title, no hint, no reopen", Tippliste(), 3, false, Oeffnen::Erfolg,
            [](Selektor& s) { s.waehle(s.index(3)); }, {}, QStringLiteral("Bilder #3"), { T } },
        { "picking another: title, hint 13, reopen", Tippliste(), 3, false, Oeffnen::Erfolg,
            [](Selektor& s) { s.waehle(s.index(5)); }, {}, QStringLiteral("Landschaft #5"), { T, H, Neu(5) },
            5 },
        { "the arrow key picks the next item", Tippliste(), 1, false, Oeffnen::Erfolg,
            [](Selektor& s) { s.taste(Qt::Key_Down); }, {}, QStringLiteral("Bienen #2"), { T, H, Neu(2) } },
        { "a failed reopen selects nothing when nothing is open", Tippliste(), 3, false, Oeffnen::Fehlschlag,
            [](Selektor& s) { s.waehle(s.index(5)); }, {}, QString(), { T, H, Neu(0) }, 3 },
        { "a failed reopen selects the database still open", Tippliste(), 3, false, Oeffnen::AlteBleibt,
            [](Selektor& s) { s.waehle(s.index(5)); }, {}, QStringLiteral("Bilder #3"), { T, H, Neu(3) }, 3 },
        { "a failed first reopen leaves the registry without a current database", Tippliste(), 0, false,
            Oeffnen::Fehlschlag, [](Selektor& s) { s.waehle(s.index(5)); }, {}, QString(), { T, H, Neu(0) },
            0 },

        // ---- type-ahead ----
        { "b, i, l within 2 s select the first item beginning with bil", Tippliste(), 1, false,
            Oeffnen::Erfolg,
            [](Selektor& s) {
                // "b" opens Bienen. "bi" still means Bienen, which is open by now, so only the
                // title is called. "bil" moves on to Bilanz and reopens.
                s.tippe(QStringLiteral("b"));
                s.tippe(QStringLiteral("i"), 1999);
                // This key comes 3998 ms after the "b" and still extends the prefix: the pause is
                // counted from the key before, not from the first one.
                s.tippe(QStringLiteral("l"), 1999);
            },
            {}, QStringLiteral("Bilanz #4"), { T, H, Neu(2), T, T, H, Neu(4) } },
        { "l after a pause of 2 s starts afresh", Tippliste(), 1, false, Oeffnen::Erfolg,
            [](Selektor& s) {
                s.tippe(QStringLiteral("b"));
                // Exactly 2000 ms already counts as a pause, while 1999 in the case above does
                // not.
                s.tippe(QStringLiteral("l"), 2000);
            },
            {}, QStringLiteral("Landschaft #5"), { T, H, Neu(2), T, H, Neu(5) } },
        // "l" alone would pick "Landschaft": within 2 s it extends the prefix and is used up.
        { "no item begins with the prefix: nothing happens", Tippliste(), 1, false, Oeffnen::Erfolg,
            [](Selektor& s) {
                s.tippe(QStringLiteral("b"));
                // The prefix is now "bl". A miss is not a pick, so not even the title is called
                // and the log ends with the reopen for "b".
                s.tippe(QStringLiteral("l"), 1999);
            },
            {}, QStringLiteral("Bienen #2"), { T, H, Neu(2) } },
        { "umlauts are letters, compared without case", Tippliste(), 1, false, Oeffnen::Erfolg,
            [](Selektor& s) { s.tippe(QStringLiteral("äp")); }, {}, QStringLiteral("Äpfel #6"),
            { T, H, Neu(6), T } },
        { "brackets and space belong to the prefix",
            { { 1, QStringLiteral("Urlaub"), QStringLiteral("Privat") },
                { 2, QStringLiteral("Urlaub"), QStringLiteral("Arbeit") } },
            2, false, Oeffnen::Erfolg, [](Selektor& s) { s.tippe(QStringLiteral("urlaub [p")); }, {},
            QStringLiteral("Urlaub [Privat] #1"), { T, T, T, T, T, T, T, T, T, H, Neu(1) } },
        // The minus goes to the combo box's own search (which picks "-Entwurf") and leaves
        // the prefix alone, so "i" still extends "b".
        { "a minus is passed on to the combo box's own search", Tippliste(), 1, false, Oeffnen::Erfolg,
            [](Selektor& s) {
                s.tippe(QStringLiteral("b"));
                s.tippe(QStringLiteral("-"), 10);
                // The prefix is "bi" and finds Bienen again. The minus has opened database 7 in
                // between, so this counts as picking another database, with hint and reopen.
                s.tippe(QStringLiteral("i"), 10);
            },
            {}, QStringLiteral("Bienen #2"), { T, H, Neu(2), T, H, Neu(7), T, H, Neu(2) } },
    };

    for (const ComboFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Built afresh for each case and destroyed at the end of the round, so no registry entry,
        // prefix or clock value carries over.
        Selektor s(f);
        if (f.aktion)
            f.aktion(s);
        // Checked only where the case gives a list; the cases on picks and typing share
        // Tippliste() and leave it out.
        if (!f.items.isEmpty()) {
            EXPECT_EQ(s.items(), f.items);
        }
        // Compared in each case, with an empty text demanding that nothing is selected.
        EXPECT_EQ(s.auswahl(), f.auswahl);
        EXPECT_EQ(s.log, f.log);
        if (f.nRegistry >= 0) {
            // After a failed reopen the registry is expected to name the earlier current database
            // again: 3 where 3 was current, and no key at all where there was none.
            EXPECT_EQ(CKuvoIni::GetDefaultDB(), f.nRegistry ? Key(f.nRegistry) : QString());
        }
    }
}

TEST_F(DBComboBoxTest, RefillReturnsTheFolderOfTheCurrentDatabase)
{
    // Fields not given keep their defaults: no Shift, a successful reopen and no action.
    ComboFall fall { "registered", { { 1, QStringLiteral("Alben") }, { 2, QStringLiteral("Bilder") } }, 2 };
    {
        // The blocks end one selector before the next is built, because each of them replaces the
        // program INI and clears the temporary entries when it goes.
        Selektor s(fall);
        EXPECT_EQ(s.pfad(), s.ordner(2));
    }
    // The folder of a temporary database does not exist here, yet its path is returned: the refill
    // reports the registered path for it without requiring the folder.
    fall.dbs.push_back({ 3, QStringLiteral("Stick"), QString(), Art::Temporaer });
    fall.nAktuell = 3;
    {
        Selektor s(fall);
        EXPECT_EQ(s.auswahl(), QStringLiteral("Stick #3"));
        EXPECT_EQ(s.pfad(), s.ordner(3));
    }
    fall.nAktuell = 0;
    {
        Selektor s(fall);
        // Without a current database there is no path to return and no row to select.
        EXPECT_TRUE(s.pfad().isEmpty());
        EXPECT_EQ(s.combo->currentIndex(), -1);
    }
}

TEST_F(DBComboBoxTest, PickingChangesTheRegistrysCurrentDatabase)
{
    ComboFall fall { "pick", Tippliste(), 1 };
    Selektor s(fall);
    // Opens database 4, so that the second pick below meets a registry and an application that
    // disagree.
    s.waehle(s.index(4));
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), Key(4));
    // Re-picking the open one still makes it current, even when the registry says otherwise.
    CKuvoIni::SetDefaultDB(Key(1));
    // The application still has 4 open while the registry names 1. Whether to reopen is decided by
    // the open key, so nothing is reopened, but the registry is set back to 4.
    s.waehle(s.index(4));
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), Key(4));
    // The log runs over both picks: the first gives title, hint and reopen, the second adds only
    // the title.
    EXPECT_EQ(s.log, (QStringList { T, H, Neu(4), T }));
}

TEST_F(DBComboBoxTest, PopupIsWideEnoughForTheWidestItem)
{
    // The two "Urlaub" entries get their folder in brackets, and the second becomes by far the
    // longest row. It is not the current one, so the width cannot come from the selected text.
    ComboFall fall { "breit",
        { { 1, QStringLiteral("Urlaub"), QStringLiteral("Privat") },
            { 2, QStringLiteral("Urlaub"), QStringLiteral("Arbeit/Kunden/Projekte 2024 und 2025") },
            { 3, QStringLiteral("Garten") }, { 4, QStringLiteral("Bilder") },
            { 5, QStringLiteral("Stick"), QString(), Art::Temporaer } },
        4 };
    Selektor s(fall);
    CDBComboBox& combo = *s.combo;
    EXPECT_EQ(combo.objectName(), QStringLiteral("ctl_3103"));
    // Measured with the selector's own font on the full text of the row, brackets included.
    const int nText = combo.fontMetrics().horizontalAdvance(
        QStringLiteral("Urlaub [Arbeit/Kunden/Projekte 2024 und 2025]"));
    // Strictly greater, because the row needs some room beside its bare text. This is checked
    // before the popup has ever been opened, so the width must already be set by the refill.
    EXPECT_GT(combo.view()->minimumWidth(), nText);

    // Makes the closed selector about 18 characters wide against the 45 of the longest row. A list
    // that merely took over the selector's width would fail the check below.
    combo.resize(
        combo.fontMetrics().horizontalAdvance(QStringLiteral("Garten")) * 3, combo.sizeHint().height());
    combo.show();
    // Positions on the screen are used further down, so the window must really be shown before the
    // list opens.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    // The list opens in a top-level window of its own, so grabbing the selector alone would not
    // include it.
    QWidget* pPopup = combo.view()->window();
    ASSERT_TRUE(pPopup->isVisible());
    EXPECT_GE(combo.view()->width(), nText);

    // What the user sees: the closed selector with its open list where the window system put it.
    const QPoint oben = combo.mapToGlobal(QPoint(0, 0));
    const QRect rCombo(oben, combo.size());
    const QRect rPopup = pPopup->geometry();
    // Both rectangles are in screen coordinates. The union also covers a list that opens above the
    // selector, and subtracting its top left corner keeps both drawing positions from becoming
    // negative.
    const QRect rAlles = rCombo.united(rPopup);
    QPixmap bild(rAlles.size());
    bild.fill(combo.palette().color(QPalette::Window));
    {
        // The block ends the painter before the pixmap is handed on; a pixmap should not be copied
        // while it is still being painted on.
        QPainter maler(&bild);
        maler.drawPixmap(rCombo.topLeft() - rAlles.topLeft(), combo.grab());
        maler.drawPixmap(rPopup.topLeft() - rAlles.topLeft(), pPopup->grab());
    }
    // Serves only as the widget that carries the composed picture, since the screenshot is taken
    // of a widget.
    QLabel ansicht;
    ansicht.setPixmap(bild);
    ansicht.resize(bild.size());
    EXPECT_TRUE(SaveScreenshot(ansicht, QStringLiteral("datenbankauswahl")));
    combo.hidePopup();
}

} // namespace
