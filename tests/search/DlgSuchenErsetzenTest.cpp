// Search and replace offscreen: the find and the replacement on texts (case folding that keeps
// lengths, whole words that go on past a piece of a longer word), and the window over a real
// SQLite database "Urlaub" made through the program's own API: searching and going on, the
// replacement in the selected picture and in all shown pictures read back by the sqlite3 shell,
// the undo records handed on, the settings in the INI, and a write the database refuses.

#include "search/DlgSuchenErsetzen.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "core/services/ViewHints.h"
#include "platform/values/StoredText.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/KuvoTestFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// FindeInText is static, so these cases run without window, database or fixture. The result is the
// index of the first match counted in QChar units from the start of the text, or -1 for none.
TEST(SuchenErsetzenText, FindeInTextFindsWithAndWithoutCaseAndWholeWords)
{
    struct Fall
    {
        QString text;
        QString suchen;
        bool bGrossKlein;
        bool bWoerter;
        qsizetype nErwartet;
    };
    // Word limits go by more than ASCII letters: in "Haus_1 Haus2 Haus." the underscore and the
    // digit continue a word and the full stop ends it, so only the third "Haus" at 13 counts. "ß"
    // and Greek letters also continue a word. Folding "ß" to "ss" would shift "Weg" in "Straße
    // Weg" from 7 to 8. An empty search string finds nothing, unlike QString::indexOf, which would
    // report 0.
    const Fall faelle[] = {
        { u"Das Haus"_s, u"haus"_s, false, false, 4 },
        { u"DAS HAUS"_s, u"haus"_s, false, false, 4 },
        { u"Das Haus"_s, u"haus"_s, true, false, -1 },
        { u"das haus"_s, u"haus"_s, true, false, 4 },
        { u"Haus am See"_s, u"Haus"_s, true, true, 0 },
        { u"Hausboot"_s, u"Haus"_s, true, true, -1 },
        // A piece of a longer word is passed over, the whole word after it is found.
        { u"Hausboot Haus"_s, u"Haus"_s, true, true, 9 },
        { u"Maßband"_s, u"Ma"_s, true, true, -1 },
        { u"Haus_1 Haus2 Haus."_s, u"Haus"_s, true, true, 13 },
        { u"Ελλάδα Haus"_s, u"λλ"_s, true, true, -1 },
        // Case folding keeps the text's positions after an "ß".
        { u"Straße Weg"_s, u"WEG"_s, false, false, 7 },
        { QString(), u"Haus"_s, false, false, -1 },
        { u"Haus"_s, QString(), false, false, -1 },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(
            CDlgSuchenErsetzen::FindeInText(f.text, f.suchen, 0, f.bGrossKlein, f.bWoerter), f.nErwartet)
            << qPrintable(f.text) << " / " << qPrintable(f.suchen);
    // A start of 1 skips the match at 0. The result 5 still counts from the beginning of the text,
    // not from the start position, which would give 4.
    EXPECT_EQ(CDlgSuchenErsetzen::FindeInText(u"Haus Haus"_s, u"Haus"_s, 1, true, false), 5);
}

// ErsetzeInText changes the text it is given and returns whether an occurrence was found, which is
// not the same as whether the text changed: "Haus" replaced by "Haus" returns true and leaves the
// text equal.
TEST(SuchenErsetzenText, ErsetzeInTextReplacesEveryOccurrenceOnce)
{
    struct Fall
    {
        QString text;
        QString suchen;
        QString ersetzen;
        bool bGrossKlein;
        bool bWoerter;
        QString erwartet;
        bool bErsetzt;
    };
    // In "aaa" with "a" to "aa" each of the three letters is replaced once, giving six; searching
    // the inserted text again would never end. "STRASSE" stays when "straße" is searched without
    // case, because folding maps one character to one character and "SS" is two. An empty search
    // string must return false, an empty replacement deletes the match.
    const Fall faelle[] = {
        { u"Haus Hausboot"_s, u"Haus"_s, u"Heim"_s, true, false, u"Heim Heimboot"_s, true },
        { u"Haus Hausboot"_s, u"Haus"_s, u"Heim"_s, true, true, u"Heim Hausboot"_s, true },
        { u"Hausboot Haus"_s, u"Haus"_s, u"Heim"_s, true, true, u"Hausboot Heim"_s, true },
        // The replacement is never searched again.
        { u"aaa"_s, u"a"_s, u"aa"_s, true, false, u"aaaaaa"_s, true },
        // An "ß" before the match does not move the replaced place.
        { u"Die STRASSE, die Straße"_s, u"straße"_s, u"Weg"_s, false, false, u"Die STRASSE, die Weg"_s,
            true },
        { u"Maßband und Ma"_s, u"Ma"_s, u"Pa"_s, true, true, u"Maßband und Pa"_s, true },
        { u"Haus"_s, u"Haus"_s, u"Haus"_s, true, false, u"Haus"_s, true },
        { u"Boot"_s, u"Haus"_s, u"Heim"_s, true, false, u"Boot"_s, false },
        { u"Haus"_s, QString(), u"x"_s, true, false, u"Haus"_s, false },
        { u"Haus"_s, u"Haus"_s, QString(), true, false, QString(), true },
    };
    for (const Fall& f : faelle) {
        // The table is const and the call edits its argument, so each case works on a copy.
        QString text = f.text;
        EXPECT_EQ(CDlgSuchenErsetzen::ErsetzeInText(text, f.suchen, f.ersetzen, f.bGrossKlein, f.bWoerter),
            f.bErsetzt)
            << qPrintable(f.text);
        EXPECT_EQ(text, f.erwartet) << qPrintable(f.text);
    }
}

// Shared set-up for the window tests: datenbank() must run before oeffnen(), because the window
// works on m_liste and m_kuvo as that call fills them. What the window does is then read from
// three sides: the recorded boxes, hints and undo records, the pictures in memory, and the
// database file.
class DlgSuchenErsetzenTest : public KuvoTestFixture
{
protected:
    void dienste(CoreServices& s) override
    {
        s.ui.feedback = &m_feedback;
        s.document.databaseDocument = &m_dokument;
        // The sink takes ownership of each record and keeps it in order of arrival, so a test can
        // count the records and look into them after the replacement is over.
        s.features.undoSink = [this](std::unique_ptr<CUndoData> p) { m_undo.push_back(std::move(p)); };
    }
    void TearDown() override
    {
        // The window goes first, since its services hold pointers to m_liste and m_kuvo. The
        // pictures are deleted next, before the base fixture takes down its own part.
        m_pDlg.reset();
        m_liste.DeleteAll();
        KuvoTestFixture::TearDown();
    }

    /// "Urlaub" with one picture per entry (Beschreibung, Herkunft, Bemerkung), all shown.
    void datenbank(const QList<std::array<QString, 3>>& texte)
    {
        const QString strOrdner = m_tmp.mkdir(u"urlaub"_s) + u'/';
        m_strDatei = CKuvo::MakeDatenbankFileName(strOrdner, true);
        ASSERT_TRUE(CKuvo::CreateDatenbank(m_strDatei, 36, u"Urlaub"_s, true, QString(), true));
        {
            // The inner block destroys the writing object before m_kuvo opens the same file below,
            // so the pictures are read back from committed rows.
            CKuvoSQLite db;
            ASSERT_TRUE(db.Open(m_strDatei, false, false));
            ASSERT_TRUE(db.BeginTransaction());
            for (const auto& t : texte) {
                CBild bild;
                bild.SetText(t[0], CBild::TEXT_BESCHREIBUNG);
                bild.SetText(t[1], CBild::TEXT_HERKUNFT);
                bild.SetText(t[2], CBild::TEXT_BEMERKUNG);
                bild.SetExtention(u"jpg");
                ASSERT_GT(db.AddBild(bild), 0);
            }
            ASSERT_TRUE(db.CommitTransaction());
        }
        CKuvoIni::SetDefaultDB(registrieren(u"urlaub"_s, u"Urlaub"_s));
        ASSERT_TRUE(m_kuvo.Open());
        // Keys in the fresh table start at 1 and list indexes at 0, so index i holds the picture
        // with key i + 1. release() hands the raw pointer to the list, and TearDown deletes it
        // through DeleteAll.
        for (qsizetype i = 0; i < texte.size(); ++i)
            m_liste.Add(m_kuvo.ReadBild(QString(), i + 1).release());
    }

    /// The window, open, over the list and database; selections and hints recorded.
    QDialog* oeffnen()
    {
        // The callbacks take the place of the main window: they log what the dialog asks for and
        // do only as much as the dialog needs to go on.
        SuchDienste d;
        d.pListe = &m_liste;
        d.pKuvo = &m_kuvo;
        d.hinweis = [this](int nHint) { m_hinweise.append(nHint); };
        d.auswahlHinweis = [this] { m_hinweise.append(ViewHint::AUSWAHL); };
        // Keeps at most one picture selected: index i gets the flag and every other picture loses
        // it. With -1 no index matches, so the whole selection is cleared and nullptr returned.
        // The request is logged first, so m_markiert also shows the clearing ones.
        d.markiereBild = [this](qsizetype i) -> CBild* {
            m_markiert.append(i);
            for (qsizetype k = 0; k < m_liste.GetSize(); ++k)
                m_liste[k]->m_nFlags = k == i ? (m_liste[k]->m_nFlags | CBild::FLAG_SELECTED)
                                              : (m_liste[k]->m_nFlags & ~CBild::FLAG_SELECTED);
            m_hinweise.append(ViewHint::AUSWAHL);
            return i >= 0 && i < m_liste.GetSize() ? m_liste[i] : nullptr;
        };
        m_pDlg = std::make_unique<CDlgSuchenErsetzen>(d);
        m_pDlg->ShowModeless(&m_hauptfenster);
        return m_pDlg->GetWindow();
    }
    template<class W = QWidget> W* ctl(int nID) const
    {
        // Controls are found by object name, "ctl_" plus the resource number, and by class, so a
        // wrong W gives null just as a wrong number does. EXPECT is used because ASSERT cannot
        // stand in a function that returns a value.
        W* p = m_pDlg->GetWindow()->findChild<W*>(u"ctl_%1"_s.arg(nID));
        EXPECT_NE(p, nullptr) << nID;
        return p;
    }
    // click() on a disabled button does nothing and reports nothing, so a step that has no effect
    // may mean the button was disabled.
    void klick(int nID) const { ctl<QAbstractButton>(nID)->click(); }
    void eingeben(const QString& strSuchen, const QString& strErsetzen) const
    {
        ctl<QLineEdit>(Res::IDC_SE_SUCHEN)->setText(strSuchen);
        ctl<QLineEdit>(Res::IDC_SE_ERSETZEN)->setText(strErsetzen);
    }
    void feld(int nID, bool bAn) const { ctl<QCheckBox>(nID)->setChecked(bAn); }
    // Reads the flags of the pictures themselves, not the log in m_markiert, and gives the first
    // selected index or -1.
    qsizetype markiert() const
    {
        for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
            if (m_liste[i]->m_nFlags & CBild::FLAG_SELECTED)
                return i;
        return -1;
    }
    // Questions and messages come in the order shown, so after one confirmed replacement entry 0
    // is the question and entry 1 the result.
    QStringList boxen() const
    {
        QStringList texte;
        for (const auto& box : m_feedback.shown)
            texte.append(box.second);
        return texte;
    }
    /// One column of every row as the sqlite3 shell reads the file, by key.
    QStringList spalte(const QString& strSpalte) const
    {
        // A separate process sees only what has reached the file, not what the program holds in
        // memory. The column name goes into the SQL as it stands, and ifnull turns NULL into an
        // empty line so that every row keeps its place.
        QProcess p;
        p.start(QStandardPaths::findExecutable(u"sqlite3"_s),
            { m_strDatei, u"SELECT ifnull(%1, '') FROM [TEXT] ORDER BY ID"_s.arg(strSpalte) });
        EXPECT_TRUE(p.waitForFinished(10000));
        // The texts are stored in the program's codec (Windows-1252 where it fits).
        QStringList zeilen;
        // The output is split as bytes and each line decoded by itself. A text with a line break
        // would count as several rows, so the test texts have none.
        for (const QByteArray& zeile : p.readAllStandardOutput().split('\n'))
            zeilen.append(StoredText::decode(zeile));
        // The final newline leaves one empty piece too many, and only that one is dropped. A last
        // row that is really empty stays: "Haus", "Haus" and an empty text still give three
        // entries.
        if (!zeilen.isEmpty() && zeilen.back().isEmpty())
            zeilen.removeLast();
        return zeilen;
    }

    RecordingFeedback m_feedback;
    FakeKuvoDokument m_dokument { m_kuvo };
    std::vector<std::unique_ptr<CUndoData>> m_undo;
    CBildArray m_liste;
    QString m_strDatei;
    QWidget m_hauptfenster;
    // Declared after m_hauptfenster, its parent window, so it would be destroyed before it even
    // without the reset in TearDown.
    std::unique_ptr<CDlgSuchenErsetzen> m_pDlg;
    QList<int> m_hinweise;
    QList<qsizetype> m_markiert;
};

} // namespace

TEST_F(DlgSuchenErsetzenTest, SearchingStepsFromPictureToPictureAndEndsWithTheMessage)
{
    datenbank({ { u"Am Strand"_s, u"Sylt"_s, QString() }, { u"Haus"_s, u"Sylt"_s, QString() },
        { u"Boot"_s, u"Föhr"_s, u"Haus am Meer"_s }, { u"Hausboot Haus"_s, QString(), QString() } });
    // The setting must be in the INI before oeffnen(), because the window takes its last search
    // string from there when it opens.
    m_pIni->WriteString(u"SuchenErsetzen"_s, u"Suchen"_s, u"Haus"_s);
    QDialog* pFenster = oeffnen();
    ASSERT_NE(pFenster, nullptr);
    EXPECT_EQ(pFenster->windowTitle(), u"Suchen und Ersetzen"_s);
    // Opening stores pending edits; the last search string and the defaults come back.
    EXPECT_EQ(m_hinweise, QList<int> { ViewHint::TEXTE_SPEICHERN });
    EXPECT_EQ(ctl<QLineEdit>(Res::IDC_SE_SUCHEN)->text(), u"Haus"_s);
    EXPECT_FALSE(ctl<QCheckBox>(Res::IDC_FELD_BEMERKUNG)->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>(Res::IDC_SE_GROSSKLEIN)->isChecked());
    // The state of the replace button is brought up to date by Leerlauf(), which the test calls by
    // hand: disabled with no picture selected, enabled once the search has selected one.
    m_pDlg->Leerlauf();
    EXPECT_FALSE(ctl(Res::IDC_SE_ERSETZEN_KNOPF)->isEnabled());
    SaveScreenshot(*pFenster, u"suchen-ersetzen"_s);

    // The first search starts at the top and passes index 0, which holds no "Haus", to stop at
    // index 1.
    klick(Res::IDC_SE_SUCHEN_KNOPF);
    EXPECT_EQ(markiert(), 1);
    m_pDlg->Leerlauf();
    EXPECT_TRUE(ctl(Res::IDC_SE_ERSETZEN_KNOPF)->isEnabled());
    // Bemerkung is off: picture 3 is passed over.
    klick(Res::IDC_SE_WEITERSUCHEN);
    EXPECT_EQ(markiert(), 3);
    EXPECT_TRUE(boxen().isEmpty());
    // After the last picture the search ends at once, with nothing selected.
    klick(Res::IDC_SE_WEITERSUCHEN);
    EXPECT_EQ(markiert(), -1);
    EXPECT_EQ(boxen(), QStringList { StringTable::load(Res::IDS_SUCHE_BEENDET) });
    // With nothing selected "Weitersuchen" starts at the top; whole words skip "Hausboot".
    feld(Res::IDC_FELD_BEMERKUNG, true);
    ctl<QCheckBox>(Res::IDC_SE_WOERTER)->setChecked(true);
    klick(Res::IDC_SE_WEITERSUCHEN);
    EXPECT_EQ(markiert(), 1);
    klick(Res::IDC_SE_WEITERSUCHEN);
    EXPECT_EQ(markiert(), 2);
    // One request for each of the five searches. The -1 is the search that ran off the end, and
    // the 1 after it shows the fresh start at the top.
    EXPECT_EQ(m_markiert, (QList<qsizetype> { 1, 3, -1, 1, 2 }));

    // Every search writes the settings.
    const PrivateProfile& ini = *m_pIni;
    EXPECT_EQ(ini.GetString(u"SuchenErsetzen"_s, u"Suchen"_s), u"Haus"_s);
    EXPECT_EQ(ini.GetString(u"SuchenErsetzen"_s, u"Woerter"_s), u"1"_s);
    // Bemerkung was off when the window opened and was switched on between searches, so this value
    // can only come from a later search, not from the opening.
    EXPECT_EQ(ini.GetString(u"SuchenErsetzen"_s, u"Bemerkung"_s), u"1"_s);
    EXPECT_EQ(ini.GetString(u"SuchenErsetzen"_s, u"GrossKlein"_s), u"1"_s);
    EXPECT_EQ(ini.GetString(u"SuchenErsetzen"_s, u"Such1"_s), u"1"_s);
}

TEST_F(DlgSuchenErsetzenTest, ReplacingInTheSelectedPictureWritesItOnce)
{
    datenbank(
        { { u"Die STRASSE, die Straße"_s, u"Straße"_s, u"Straße"_s }, { u"Boot"_s, QString(), QString() } });
    oeffnen();
    ctl<QCheckBox>(Res::IDC_SE_GROSSKLEIN)->setChecked(false);
    eingeben(u"straße"_s, u"Weg"_s);
    klick(Res::IDC_SE_SUCHEN_KNOPF);
    ASSERT_EQ(markiert(), 0);
    // "Nein" changes nothing and writes no setting.
    m_feedback.answer = CRueckmeldung::IDNO;
    // The refused question is recorded too, which is why the same question is expected twice
    // further down.
    klick(Res::IDC_SE_ERSETZEN_KNOPF);
    EXPECT_EQ(spalte(u"Beschreibung"_s).value(0), u"Die STRASSE, die Straße"_s);
    m_feedback.answer = CRueckmeldung::IDYES;
    // Drops the hints of opening and searching, so that only those of the confirmed replacement
    // remain.
    m_hinweise.clear();
    klick(Res::IDC_SE_ERSETZEN_KNOPF);
    const QString strFrage = StringTable::format(Res::IDS_ERSETZEN_FRAGE, { u"straße"_s, u"Weg"_s });
    EXPECT_EQ(boxen(), (QStringList { strFrage, strFrage }));
    EXPECT_EQ(m_hinweise, QList<int> { ViewHint::TEXTE_NEU });
    EXPECT_EQ(spalte(u"Beschreibung"_s), (QStringList { u"Die STRASSE, die Weg"_s, u"Boot"_s }));
    EXPECT_EQ(spalte(u"Herkunft"_s).value(0), u"Weg"_s);
    // Bemerkung is off.
    EXPECT_EQ(spalte(u"Bemerkung"_s).value(0), u"Straße"_s);
    // Two fields changed, Beschreibung and Herkunft, yet there is one record: undo goes by
    // picture, not by field.
    ASSERT_EQ(m_undo.size(), 1u);
    EXPECT_EQ(m_undo[0]->m_strAlt[CBild::TEXT_BESCHREIBUNG], u"Die STRASSE, die Straße"_s);
    EXPECT_EQ(m_undo[0]->m_strNeu[CBild::TEXT_BESCHREIBUNG], u"Die STRASSE, die Weg"_s);

    // Once more: nothing is left to replace.
    m_feedback.shown.clear();
    // The answer is still yes, so the question comes first and the "nothing replaced" message
    // second. The undo count stays at 1 because no picture was written.
    klick(Res::IDC_SE_ERSETZEN_KNOPF);
    EXPECT_EQ(boxen().value(1), StringTable::load(Res::IDS_NICHTS_ERSETZT));
    EXPECT_EQ(m_undo.size(), 1u);
}

TEST_F(DlgSuchenErsetzenTest, ReplacingInAllPicturesLeavesTheFieldsThatAreOff)
{
    datenbank({ { u"Haus"_s, u"Hausen"_s, u"Haus"_s }, { u"Boot"_s, QString(), u"Haus"_s },
        { u"Hausboot"_s, u"Haus"_s, QString() } });
    oeffnen();
    eingeben(u"Haus"_s, u"Heim"_s);
    klick(Res::IDC_SE_ALLE_ERSETZEN);
    // The message counts pictures, not places: pictures 1 and 3 have two matching fields each,
    // four replacements in all, and the number is 2. Picture 2 holds "Haus" only in Bemerkung,
    // which is off.
    EXPECT_EQ(boxen(),
        (QStringList { StringTable::format(Res::IDS_ALLE_ERSETZEN_FRAGE, { u"Haus"_s, u"Heim"_s }),
            StringTable::format(Res::IDS_ANZAHL_MODIFIZIERT, { 2 }) }));
    EXPECT_EQ(spalte(u"Beschreibung"_s), (QStringList { u"Heim"_s, u"Boot"_s, u"Heimboot"_s }));
    EXPECT_EQ(spalte(u"Herkunft"_s), (QStringList { u"Heimen"_s, QString(), u"Heim"_s }));
    EXPECT_EQ(spalte(u"Bemerkung"_s), (QStringList { u"Haus"_s, u"Haus"_s, QString() }));
    EXPECT_EQ(m_liste[0]->GetText(CBild::TEXT_BEMERKUNG), u"Haus"_s);
    // The first hint comes from opening the window. The whole run adds one TEXTE_NEU and one
    // AUSWAHL, however many pictures it changed.
    EXPECT_EQ(m_hinweise, (QList<int> { ViewHint::TEXTE_SPEICHERN, ViewHint::TEXTE_NEU, ViewHint::AUSWAHL }));
    ASSERT_EQ(m_undo.size(), 2u);
    // Records follow the list order and skip unchanged pictures, so entry 1 belongs to picture 3.
    EXPECT_EQ(m_undo[1]->m_strAlt[CBild::TEXT_HERKUNFT], u"Haus"_s);
    EXPECT_EQ(m_undo[1]->m_strNeu[CBild::TEXT_HERKUNFT], u"Heim"_s);

    // The same string for both still writes the pictures that hold it, and their undo records
    // change nothing, so the undo list drops them.
    m_undo.clear();
    m_feedback.shown.clear();
    eingeben(u"Heim"_s, u"Heim"_s);
    klick(Res::IDC_SE_ALLE_ERSETZEN);
    EXPECT_EQ(boxen().value(1), StringTable::format(Res::IDS_ANZAHL_MODIFIZIERT, { 2 }));
    ASSERT_EQ(m_undo.size(), 2u);
    for (const auto& pUndo : m_undo)
        EXPECT_FALSE(pUndo->IsGeaendert());
    EXPECT_EQ(spalte(u"Beschreibung"_s), (QStringList { u"Heim"_s, u"Boot"_s, u"Heimboot"_s }));
}

TEST_F(DlgSuchenErsetzenTest, AReplacementTheDatabaseRefusesIsNotCountedAndKeepsTheOldTexts)
{
    datenbank({ { u"Haus"_s, QString(), QString() }, { u"Haus am See"_s, QString(), QString() } });
    // A trigger refuses the write of picture 2.
    {
        // The trigger is added over a connection of its own and becomes part of the database file,
        // so it also applies to the connection the program already has open. RAISE(ABORT) makes
        // the UPDATE of row 2 fail with an error, while row 1 can still be written.
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open(m_strDatei.toUtf8().constData(), &pDb), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(pDb,
                      "CREATE TRIGGER nein BEFORE UPDATE ON [TEXT] WHEN OLD.ID = 2 "
                      "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(pDb);
    }
    oeffnen();
    eingeben(u"Haus"_s, u"Heim"_s);
    klick(Res::IDC_SE_ALLE_ERSETZEN);
    EXPECT_EQ(boxen().value(1), StringTable::format(Res::IDS_ANZAHL_MODIFIZIERT, { 1 }));
    // The refusal of picture 2 does not take back picture 1, which was written before it.
    EXPECT_EQ(spalte(u"Beschreibung"_s), (QStringList { u"Heim"_s, u"Haus am See"_s }));
    // The picture in memory must agree with its row: had it kept "Heim am See", the list would
    // show a text the database does not hold.
    EXPECT_EQ(m_liste[1]->GetText(CBild::TEXT_BESCHREIBUNG), u"Haus am See"_s);
    const QString strListe = m_feedback.meldungen.join(u'\n');
    EXPECT_TRUE(
        strListe.contains(StringTable::format(Res::IDS_ERSETZEN_NICHT_GESPEICHERT, { 2, u"Haus am See"_s })))
        << qPrintable(strListe);
    // Only picture 1 has a record, since for picture 2 there is no change to undo.
    EXPECT_EQ(m_undo.size(), 1u);
}
