// The text search "Bilder suchen" offscreen over a program INI in a temporary folder: the
// checks at OK, the scope radios, what a reopened dialog shows, its buttons, the options, the
// calendar and the calculator.

#include "core/db/BasisSearch.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "search/DlgSearchOption.h"
#include "search/DlgTextTreeAuswahl.h"
#include "search/SucheIds.h"
#include "tests/search/SuchDialogFixture.h"
#include "tests/support/EnvGuard.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;
using suchtest::SuchDialogFixture;

namespace {

// Runs the search dialog through the fixture: a test prepares the pictures, the marked databases
// and the program INI, opens the dialog with oeffnen(), works its controls by their ids and reads
// back the controls, the criteria and the INI. The INI outlives the single dialog, so what an
// accepted OK stores is what the next opening shows. Tests that need a chooser or a calendar put
// their own functions into the services and build the dialog themselves. Dialogs opened by a
// button are operated by a handler registered before the click.
class DlgSearchTest : public SuchDialogFixture
{
protected:
    /// Ticks "Hochformat", "Querformat" and "Quadratisch" as given.
    static void formate(QWidget& d, bool bHoch, bool bQuer, bool bQuadratisch)
    {
        const std::pair<int, bool> boxen[] = { { Res::IDC_SUCH_HOCHFORMAT, bHoch },
            { Res::IDC_SUCH_QUERFORMAT, bQuer }, { Res::IDC_SUCH_QUADRATISCH, bQuadratisch } };
        // A click toggles, so only a box in the wrong state is clicked. The result is therefore
        // the same whatever state the dialog opened with, including one restored from the INI.
        for (const auto& [nID, bAn] : boxen)
            if (ctl<QCheckBox>(d, nID)->isChecked() != bAn)
                klick(d, nID);
    }
};

// Runs one dialog per row and expects at most one message from OK. The rows with two faults pin
// the order of the checks: formats come before dates, and dates before databases.
TEST_F(DlgSearchTest, OkChecksFormatsDatesAndDatabasesInOrderAndStaysOpen)
{
    struct Fall
    {
        const char* name;
        std::function<void(QWidget&)> eingeben;
        bool markiert; ///< a database carries the search mark
        int nMeldung; ///< string of the one box, 0: none and the dialog closes
        int nFokus; ///< the control that gets the focus, 0: not checked
    };
    // The date fields at OK want the full form: "1.5.2004" is refused, "01.05.2004" is accepted,
    // and "31.02.2005" fails because there is no such day. The focus goes to the faulty date
    // field; for a wrong order of two well-formed dates no focus is checked.
    const Fall faelle[] = {
        { "no format", [](QWidget& d) { formate(d, false, false, false); }, false, Res::IDS_BILDFORMAT_FEHLT,
            0 },
        { "one format is enough", [](QWidget& d) { formate(d, false, false, true); }, false, 0, 0 },
        { "short date from", [](QWidget& d) { text(d, Res::IDC_SUCH_DATUM_VON, u"1.5.2004"_s); }, false,
            Res::IDS_DATUMSFORMAT_FALSCH, Res::IDC_SUCH_DATUM_VON },
        { "no such day to", [](QWidget& d) { text(d, Res::IDC_SUCH_DATUM_BIS, u"31.02.2005"_s); }, false,
            Res::IDS_DATUMSFORMAT_FALSCH, Res::IDC_SUCH_DATUM_BIS },
        { "bad format before bad dates",
            [](QWidget& d) {
                // Two faults at once; the missing format must win, so the date message may not
                // appear.
                text(d, Res::IDC_SUCH_DATUM_VON, u"1.5.2004"_s);
                formate(d, false, false, false);
            },
            false, Res::IDS_BILDFORMAT_FEHLT, 0 },
        { "from after to",
            [](QWidget& d) {
                text(d, Res::IDC_SUCH_DATUM_VON, u"02.05.2004"_s);
                text(d, Res::IDC_SUCH_DATUM_BIS, u"01.05.2004"_s);
            },
            false, Res::IDS_DATUM_VON_GROESSER, 0 },
        { "from equals to",
            [](QWidget& d) {
                // Equal limits are a valid span of one day; only a first date later than the last
                // is refused.
                text(d, Res::IDC_SUCH_DATUM_VON, u"01.05.2004"_s);
                text(d, Res::IDC_SUCH_DATUM_BIS, u"01.05.2004"_s);
            },
            false, 0, 0 },
        { "several databases, none marked", [](QWidget& d) { klick(d, Res::IDC_SUCH_MEHRERE_DB); }, false,
            Res::IDS_KEINE_DATENBANKEN, 0 },
        { "several databases, marked", [](QWidget& d) { klick(d, Res::IDC_SUCH_MEHRERE_DB); }, true, 0, 0 },
        { "dates before databases",
            [](QWidget& d) {
                // No database is marked and the date is malformed, yet only the date is reported.
                klick(d, Res::IDC_SUCH_MEHRERE_DB);
                text(d, Res::IDC_SUCH_DATUM_BIS, u"2004-05-01"_s);
            },
            false, Res::IDS_DATUMSFORMAT_FALSCH, Res::IDC_SUCH_DATUM_BIS },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_feedback = RecordingFeedback();
        m_markierteDatenbanken = fall.markiert ? QStringList { u"{A}"_s, u"{B}"_s } : QStringList();
        // Puts a known value back, since an accepted row before this one has stored "haus" under
        // the same key.
        m_pIni->WriteString(u"Search"_s, u"Beschreibung"_s, u"vorher"_s);
        // The dialog starts with whatever the last accepted row stored, for example both dates at
        // 01.05.2004 after "from equals to". These leftovers are valid, so a later row fails only
        // through its own input. Keep this in mind when adding or reordering rows.
        auto pDlg = oeffnen();
        fall.eingeben(*pDlg);
        text(*pDlg, Res::IDC_SUCH_BESCHREIBUNG, u"haus"_s);
        klick(*pDlg, 1);
        if (fall.nMeldung) {
            EXPECT_EQ(boxen(), QStringList { StringTable::load(fall.nMeldung) });
            // value(0) yields a default entry when no box was shown, so a missing message fails
            // the comparison instead of reading past the end.
            EXPECT_EQ(m_feedback.shown.value(0).first, int(CRueckmeldung::ART_FEHLER));
            EXPECT_NE(pDlg->result(), int(QDialog::Accepted));
            // Nothing is stored while the dialog stays open.
            EXPECT_EQ(m_pIni->GetString(u"Search"_s, u"Beschreibung"_s), u"vorher"_s);
        } else {
            EXPECT_TRUE(boxen().isEmpty()) << qPrintable(boxen().join(u'|'));
            EXPECT_EQ(pDlg->result(), int(QDialog::Accepted));
            EXPECT_EQ(m_pIni->GetString(u"Search"_s, u"Beschreibung"_s), u"haus"_s);
        }
        if (fall.nFokus) {
            EXPECT_EQ(pDlg->focusWidget(), ctl(*pDlg, fall.nFokus));
        }
        if (fall.markiert) {
            // The marked databases must reach the search together with the scope, in the same
            // order.
            EXPECT_EQ(pDlg->GetSearch().m_nSearchScope, int(SEARCH_MEHRERE_DB));
            EXPECT_EQ(pDlg->GetSearch().m_csaDatenbanken, m_markierteDatenbanken);
        }
    }
}

TEST_F(DlgSearchTest, ScopeRadiosCountTheShownAndSelectedPicturesAndStartAtTheOpenDatabase)
{
    struct Fall
    {
        int nBilder;
        qsizetype nMarkiert;
    };
    // The two counts vary separately: with 5 shown and 0 selected only the radio for the selected
    // pictures is off, with 0 and 0 both are.
    for (const Fall fall : { Fall { 5, 2 }, Fall { 5, 0 }, Fall { 0, 0 }, Fall { 1, 1 } }) {
        SCOPED_TRACE(testing::Message() << fall.nBilder << " shown, " << fall.nMarkiert << " selected");
        bilder(fall.nBilder);
        m_nMarkiert = fall.nMarkiert;
        auto pDlg = oeffnen();
        auto* pAngezeigt = ctl<QRadioButton>(*pDlg, Res::IDC_SUCH_ANGEZEIGTE);
        auto* pMarkiert = ctl<QRadioButton>(*pDlg, Res::IDC_SUCH_MARKIERTE);
        EXPECT_EQ(pAngezeigt->text(), u"In allen angezeigten Bildern (Anzahl = %1)"_s.arg(fall.nBilder));
        EXPECT_EQ(pAngezeigt->isEnabled(), fall.nBilder > 0);
        EXPECT_EQ(pMarkiert->text(), u"In allen markierten Bildern (Anzahl = %1)"_s.arg(fall.nMarkiert));
        EXPECT_EQ(pMarkiert->isEnabled(), fall.nMarkiert > 0);
        // The open database is the start even when pictures are selected, as in the rows 5/2 and
        // 1/1.
        EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_SUCH_AKTUELLE_DB)->isChecked());
        EXPECT_EQ(pDlg->GetSearch().m_nSearchScope, int(SEARCH_AKTUELLE_DB));
        EXPECT_EQ(ctl<QLineEdit>(*pDlg, Res::IDC_SUCH_DB_NAME)->text(), u"Urlaub"_s);
        EXPECT_TRUE(ctl<QLineEdit>(*pDlg, Res::IDC_SUCH_DB_NAME)->isReadOnly());
    }
}

TEST_F(DlgSearchTest, TheRadiosSetTheScopeWhichNoOpeningRemembers)
{
    // With no picture selected the radio for the selected ones would be disabled and could not be
    // clicked.
    m_nMarkiert = 2;
    const std::pair<int, int> radios[] = { { Res::IDC_SUCH_MEHRERE_DB, SEARCH_MEHRERE_DB },
        { Res::IDC_SUCH_ANGEZEIGTE, SEARCH_ANGEZEIGTE }, { Res::IDC_SUCH_MARKIERTE, SEARCH_MARKIERTE },
        { Res::IDC_SUCH_AKTUELLE_DB, SEARCH_AKTUELLE_DB } };
    for (const auto& [nRadio, nScope] : radios) {
        SCOPED_TRACE(nRadio);
        // A search over the database empties the shown list at OK.
        bilder(5);
        auto pDlg = oeffnen();
        klick(*pDlg, nRadio);
        EXPECT_EQ(pDlg->GetSearch().m_nSearchScope, nScope);
        // The database chooser is not attached: its button stays off for every scope.
        EXPECT_FALSE(ctl(*pDlg, Res::IDC_SUCH_DB_AUSWAHL)->isEnabled());
        // Without a mark OK would refuse the scope of several databases. The mark is given only
        // after the radio was clicked, so it has to be taken into account at OK.
        m_markierteDatenbanken = { u"{A}"_s };
        klick(*pDlg, 1);
        // A refused OK would store nothing, and the reopening below would then prove nothing about
        // what is remembered.
        ASSERT_EQ(pDlg->result(), int(QDialog::Accepted));
        // The next opening starts at the open database again.
        auto pNeu = oeffnen();
        EXPECT_TRUE(ctl<QRadioButton>(*pNeu, Res::IDC_SUCH_AKTUELLE_DB)->isChecked());
        EXPECT_EQ(pNeu->GetSearch().m_nSearchScope, int(SEARCH_AKTUELLE_DB));
    }
}

TEST_F(DlgSearchTest, AnAttachedChooserIsOfferedForSeveralDatabasesOnly)
{
    int nGezeigt = 0;
    SuchDienste d = dienste();
    // The function keeps references to the test's locals, so nGezeigt is declared before the
    // dialog and outlives it.
    d.datenbankAuswahl = [&](QWidget*) {
        ++nGezeigt;
        return std::optional<QStringList>(QStringList { u"{C}"_s });
    };
    // Built directly, because oeffnen() uses the fixture's services, in which no chooser is
    // attached.
    suchtest::OffenerDlgSearch dlg(d);
    dlg.OnInitDialog();
    QWidget* pAuswahl = ctl(dlg, Res::IDC_SUCH_DB_AUSWAHL);
    EXPECT_FALSE(pAuswahl->isEnabled());
    klick(dlg, Res::IDC_SUCH_MEHRERE_DB);
    EXPECT_TRUE(pAuswahl->isEnabled());
    klick(dlg, Res::IDC_SUCH_DB_AUSWAHL);
    EXPECT_EQ(nGezeigt, 1);
    // The chooser's answer is in the search as soon as the click returns, before any OK.
    EXPECT_EQ(dlg.GetSearch().m_csaDatenbanken, QStringList { u"{C}"_s });
    klick(dlg, Res::IDC_SUCH_ANGEZEIGTE);
    EXPECT_FALSE(pAuswahl->isEnabled());
}

TEST_F(DlgSearchTest, AReopenedDialogShowsTheStoredCriteriaButNoKeywordAndNoWindow)
{
    {
        auto pDlg = oeffnen();
        // The texts hold a semicolon, a plus sign, an umlaut and square brackets, so the round
        // trip also shows that the INI keeps these characters.
        const std::pair<int, QString> texte[] = {
            { Res::IDC_SUCH_BESCHREIBUNG, u"haus;see"_s },
            { Res::IDC_SUCH_HERKUNFT, u"Kamera"_s },
            { Res::IDC_SUCH_SUCH1, u"rot+grün"_s },
            { Res::IDC_SUCH_SUCH2, u"[*LEER*]"_s },
            { Res::IDC_SUCH_BEMERKUNG, u"Bemerkung"_s },
            { Res::IDC_SUCH_DATEINAME, u".jpg"_s },
            { Res::IDC_SUCH_DATUM_VON, u"01.05.2004"_s },
            { Res::IDC_SUCH_DATUM_BIS, u"31.05.2004"_s },
            { Res::IDC_SUCH_PIXEL_VON, u"1000000"_s },
            { Res::IDC_SUCH_PIXEL_BIS, u"9000000"_s },
        };
        for (const auto& [nID, strText] : texte)
            text(*pDlg, nID, strText);
        klick(*pDlg, 1065); // Bildgröße
        // The box is on when the dialog opens, as the later expectation of false shows. Switching
        // it off makes sure that a stored value and not the default comes back.
        klick(*pDlg, Res::IDC_SUCH_AUFSTEIGEND);
        klick(*pDlg, Res::IDC_SUCH_ODER);
        klick(*pDlg, Res::IDC_SUCH_UMDREHEN);
        klick(*pDlg, Res::IDC_SUCH_QUADRATISCH);
        klick(*pDlg, Res::IDC_SUCH_KURZFASSUNG);
        // The keyword is set in the criteria directly, as its row is hidden without a keyword
        // tree. It must be gone after reopening although OK accepted it.
        pDlg->Kriterien().m_schluesselwort = u"Urlaub"_s;
        klick(*pDlg, 1);
        ASSERT_EQ(pDlg->result(), int(QDialog::Accepted));
        ASSERT_TRUE(boxen().isEmpty()) << qPrintable(boxen().join(u'|'));

        auto pNeu = oeffnen();
        for (const auto& [nID, strText] : texte)
            EXPECT_EQ(ctl<QLineEdit>(*pNeu, nID)->text(), strText) << nID;
        EXPECT_TRUE(ctl<QRadioButton>(*pNeu, 1065)->isChecked());
        // The clicked switches have to differ from their opening state, while "Hochformat" and
        // "Querformat" were left alone and stay on.
        const std::pair<int, bool> schalter[] = { { Res::IDC_SUCH_AUFSTEIGEND, false },
            { Res::IDC_SUCH_ODER, true }, { Res::IDC_SUCH_UND, false }, { Res::IDC_SUCH_UMDREHEN, true },
            { Res::IDC_SUCH_HOCHFORMAT, true }, { Res::IDC_SUCH_QUERFORMAT, true },
            { Res::IDC_SUCH_QUADRATISCH, false }, { Res::IDC_SUCH_KURZFASSUNG, true } };
        for (const auto& [nID, bAn] : schalter)
            EXPECT_EQ(ctl<QAbstractButton>(*pNeu, nID)->isChecked(), bAn) << nID;
        EXPECT_TRUE(pNeu->Kriterien().m_schluesselwort.isEmpty());
        EXPECT_TRUE(ctl<QLineEdit>(*pNeu, Res::IDC_SUCH_SCHLUESSELWORT)->text().isEmpty());
        EXPECT_FALSE(pNeu->Kriterien().m_tagFenster);
        EXPECT_FALSE(pNeu->Kriterien().m_monatFenster);
        EXPECT_TRUE(ctl(*pNeu, Res::IDC_SUCH_DATUM_VON)->isEnabled());
    }
    // Only "Quadratisch" ticked: stored under the key the files have always used.
    auto pDlg = oeffnen();
    // This dialog opens with the state stored above, portrait and landscape on and square off, so
    // all three boxes get a click here.
    formate(*pDlg, false, false, true);
    klick(*pDlg, 1);
    ASSERT_EQ(pDlg->result(), int(QDialog::Accepted));
    // The tick of "Quadratisch" lands under the key "Querformat", and the key "Quadratisch" stays
    // 0. Reading has to cross the two keys in the same way, or the reopened dialog above would
    // show the two boxes exchanged. Changing one side alone would also misread INI files already
    // written.
    EXPECT_EQ(m_pIni->GetString(u"Search"_s, u"Querformat"_s), u"1"_s);
    EXPECT_EQ(m_pIni->GetString(u"Search"_s, u"Quadratisch"_s), u"0"_s);
    EXPECT_EQ(m_pIni->GetString(u"Search"_s, u"Hochformat"_s), u"0"_s);
}

TEST_F(DlgSearchTest, ResetEmptiesTheCriteriaButKeepsTheSortAndCopySpreadsTheDescription)
{
    auto pDlg = oeffnen();
    text(*pDlg, Res::IDC_SUCH_BESCHREIBUNG, u"rom"_s);
    text(*pDlg, Res::IDC_SUCH_BEMERKUNG, u"alt"_s);
    // Copy overwrites fields already filled: "alt" in the remark becomes "rom" like the rest. It
    // also switches the link between the fields to "Oder".
    klick(*pDlg, Res::IDC_SUCH_KOPIEREN);
    for (int nID : { Res::IDC_SUCH_BESCHREIBUNG, Res::IDC_SUCH_HERKUNFT, Res::IDC_SUCH_SUCH1,
             Res::IDC_SUCH_SUCH2, Res::IDC_SUCH_BEMERKUNG, Res::IDC_SUCH_DATEINAME })
        EXPECT_EQ(ctl<QLineEdit>(*pDlg, nID)->text(), u"rom"_s) << nID;
    EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_SUCH_ODER)->isChecked());

    text(*pDlg, Res::IDC_SUCH_DATUM_VON, u"01.05.2004"_s);
    text(*pDlg, Res::IDC_SUCH_PIXEL_BIS, u"100"_s);
    klick(*pDlg, Res::IDC_SUCH_UMDREHEN);
    klick(*pDlg, Res::IDC_SUCH_HOCHFORMAT);
    klick(*pDlg, Res::IDC_SUCH_KURZFASSUNG);
    klick(*pDlg, 1066); // Bildanzahl
    klick(*pDlg, Res::IDC_SUCH_AUFSTEIGEND);
    // The direction is read after the click and compared after the reset, so the test does not
    // depend on which state is the default.
    const bool bAufsteigend = ctl<QCheckBox>(*pDlg, Res::IDC_SUCH_AUFSTEIGEND)->isChecked();
    klick(*pDlg, Res::IDC_SUCH_RUECKSETZEN);
    for (int nID : { Res::IDC_SUCH_BESCHREIBUNG, Res::IDC_SUCH_HERKUNFT, Res::IDC_SUCH_SUCH1,
             Res::IDC_SUCH_SUCH2, Res::IDC_SUCH_BEMERKUNG, Res::IDC_SUCH_DATEINAME, Res::IDC_SUCH_DATUM_VON,
             Res::IDC_SUCH_DATUM_BIS, Res::IDC_SUCH_PIXEL_VON, Res::IDC_SUCH_PIXEL_BIS })
        EXPECT_TRUE(ctl<QLineEdit>(*pDlg, nID)->text().isEmpty()) << nID;
    // Copy had switched to "Oder", so this shows that the reset really changes the link back.
    EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_SUCH_UND)->isChecked());
    // An emptied search means no restriction by format, hence three ticks; with none, OK would
    // refuse.
    for (int nID : { Res::IDC_SUCH_HOCHFORMAT, Res::IDC_SUCH_QUERFORMAT, Res::IDC_SUCH_QUADRATISCH })
        EXPECT_TRUE(ctl<QCheckBox>(*pDlg, nID)->isChecked()) << nID;
    EXPECT_FALSE(ctl<QCheckBox>(*pDlg, Res::IDC_SUCH_UMDREHEN)->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>(*pDlg, Res::IDC_SUCH_KURZFASSUNG)->isChecked());
    EXPECT_TRUE(ctl<QRadioButton>(*pDlg, 1066)->isChecked());
    EXPECT_EQ(ctl<QCheckBox>(*pDlg, Res::IDC_SUCH_AUFSTEIGEND)->isChecked(), bAufsteigend);
}

TEST_F(DlgSearchTest, TheOptionsSwitchTheDateFieldsOffOnlyWhileAWindowIsOn)
{
    struct Fall
    {
        const char* name;
        bool bTag;
        bool bOk;
        bool bDatumFrei; ///< the date fields enabled afterwards
    };
    const Fall faelle[] = {
        { "day window", true, true, false },
        { "no window", false, true, true },
        { "cancelled", true, false, true },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        auto pDlg = oeffnen();
        // The date is typed first so that its clearing can be observed: it goes when a window is
        // switched on and stays when the options are cancelled or accepted without one.
        text(*pDlg, Res::IDC_SUCH_DATUM_VON, u"01.05.2004"_s);
        // The handler has to be registered before the click that opens the options, since the
        // results are read as soon as that click returns.
        beimNaechstenDialog([&fall](QWidget& w) {
            ASSERT_NE(qobject_cast<CDlgSearchOption*>(&w), nullptr);
            if (fall.bTag) {
                klick(w, Res::IDC_SUCHOPT_TAG);
                text(w, Res::IDC_SUCHOPT_TAG_VON, u"24"_s);
                text(w, Res::IDC_SUCHOPT_TAG_BIS, u"26"_s);
            }
            // Control 1 is OK and control 2 is Cancel.
            klick(w, fall.bOk ? 1 : 2);
        });
        klick(*pDlg, Res::IDC_SUCH_OPTIONEN);
        const TextSuchKriterien& k = pDlg->Kriterien();
        EXPECT_EQ(ctl(*pDlg, Res::IDC_SUCH_DATUM_VON)->isEnabled(), fall.bDatumFrei);
        EXPECT_EQ(ctl(*pDlg, Res::IDC_SUCH_DATUM_BIS)->isEnabled(), fall.bDatumFrei);
        // The window is on exactly when the date fields are off. The cancelled row ticks the
        // window too, but its values must not reach the criteria.
        EXPECT_EQ(k.m_tagFenster, !fall.bDatumFrei);
        EXPECT_EQ(ctl<QLineEdit>(*pDlg, Res::IDC_SUCH_DATUM_VON)->text().isEmpty(), !fall.bDatumFrei);
        if (!fall.bDatumFrei) {
            EXPECT_EQ(k.m_tagVon, 24);
            EXPECT_EQ(k.m_tagBis, 26);
            EXPECT_FALSE(k.m_monatFenster);
            // The calendar buttons stay on while a window is on.
            EXPECT_TRUE(ctl(*pDlg, Res::IDC_SUCH_KALENDER_VON)->isEnabled());
        }
        // Reset switches the window off again.
        klick(*pDlg, Res::IDC_SUCH_RUECKSETZEN);
        EXPECT_TRUE(ctl(*pDlg, Res::IDC_SUCH_DATUM_VON)->isEnabled());
        EXPECT_FALSE(pDlg->Kriterien().m_tagFenster);
    }
}

TEST_F(DlgSearchTest, TheCalendarButtonsStartAtTheFieldsTextAndTakeTheChosenDay)
{
    QStringList gefragt;
    SuchDienste d = dienste();
    // The calendar function refers to this variable, so resetting it later changes the answer of
    // the same, already attached function.
    std::optional<QString> antwort = u"24.12.2004"_s;
    d.kalender = [&](QWidget*, const QRect& feld, const QString& strDatum) {
        gefragt.append(strDatum);
        EXPECT_FALSE(feld.isEmpty());
        return antwort;
    };
    suchtest::OffenerDlgSearch dlg(d);
    dlg.OnInitDialog();
    text(dlg, Res::IDC_SUCH_DATUM_VON, u"01.05.2004"_s);
    klick(dlg, Res::IDC_SUCH_KALENDER_VON);
    EXPECT_EQ(ctl<QLineEdit>(dlg, Res::IDC_SUCH_DATUM_VON)->text(), u"24.12.2004"_s);
    // From here on the calendar returns no day, as after a cancelled choice; the field must then
    // keep its text, here empty.
    antwort.reset();
    klick(dlg, Res::IDC_SUCH_KALENDER_BIS);
    EXPECT_TRUE(ctl<QLineEdit>(dlg, Res::IDC_SUCH_DATUM_BIS)->text().isEmpty());
    // The text of the field beside the clicked button is passed on, so the second call gets an
    // empty string and not the first date.
    EXPECT_EQ(gefragt, (QStringList { u"01.05.2004"_s, QString() }));
}

TEST_F(DlgSearchTest, ToolTipsOfTheSharedControlsAndOfCopy)
{
    auto pDlg = oeffnen();
    const std::pair<int, int> tips[]
        = { { Res::IDC_SUCH_KOPIEREN, 2000 }, { Res::IDC_SUCH_RUECKSETZEN, 2001 }, { 1, 2002 },
              { Res::IDC_SUCH_DB_NAME, 2003 }, { Res::IDC_SUCH_DB_AUSWAHL, 2004 } };
    for (const auto& [nID, nString] : tips) {
        ASSERT_TRUE(StringTable::contains(nString));
        // The tip is the string cut after 79 characters; a longer one is expected shortened, not
        // whole.
        EXPECT_EQ(ctl(*pDlg, nID)->toolTip(), StringTable::load(nString).left(79)) << nID;
        EXPECT_LE(ctl(*pDlg, nID)->toolTip().size(), 79);
    }
    EXPECT_TRUE(ctl(*pDlg, Res::IDC_SUCH_BESCHREIBUNG)->toolTip().isEmpty());
}

TEST_F(DlgSearchTest, TheTitleNamesTheEmptyMarkerAndTheKeywordRowIsHidden)
{
    auto pDlg = oeffnen();
    // isVisible() is false for the children of a window that is not shown, so without this the
    // checks for the hidden row would hold for any control. The visible description field below is
    // the counterpart.
    pDlg->show();
    const QString strTitel = ctl<CMyStaticTitel>(*pDlg, Res::IDC_TITEL)->text();
    EXPECT_TRUE(strTitel.contains(u"[*LEER*] = leeren Eintrag suchen."_s)) << qPrintable(strTitel);
    for (int nID : { Res::IDC_SUCH_SCHLUESSELWORT_LABEL, Res::IDC_SUCH_SCHLUESSELWORT,
             Res::IDC_SUCH_SCHLUESSELWORT_WAHL })
        EXPECT_FALSE(ctl(*pDlg, nID)->isVisible()) << nID;
    EXPECT_TRUE(ctl(*pDlg, Res::IDC_SUCH_BESCHREIBUNG)->isVisible());
    EXPECT_EQ(pDlg->windowTitle(), u"Bilder suchen"_s);
}

// With a keyword tree the row shows, and "S" fills the field from the chooser in search mode.
TEST_F(DlgSearchTest, TheKeywordRowTakesTheChoosersSearchText)
{
    // The file is written before the dialog opens, because the row is expected to be visible from
    // the start. The byte E4 is the "ä" of a single-byte Western encoding, not UTF-8, and must
    // come back as "Bäume".
    m_tmp.write(u"KeyWort.txt"_s, "Natur/B\xE4ume/Eiche\r\nNatur/Tiere\r\nAuto\r\n");
    auto pDlg = oeffnen();
    pDlg->show();
    for (int nID : { Res::IDC_SUCH_SCHLUESSELWORT_LABEL, Res::IDC_SUCH_SCHLUESSELWORT,
             Res::IDC_SUCH_SCHLUESSELWORT_WAHL })
        EXPECT_TRUE(ctl(*pDlg, nID)->isVisible()) << nID;
    // Proves that the handler ran at all; if no chooser opened, the checks inside it would simply
    // be skipped.
    bool bGesehen = false;
    beimNaechstenDialog([&bGesehen](QWidget& w) {
        auto* pAuswahl = qobject_cast<CDlgTextTreeAuswahl*>(&w);
        ASSERT_NE(pAuswahl, nullptr);
        bGesehen = true;
        EXPECT_TRUE(pAuswahl->m_bSuchmodus);
        // Starting at no particular item ticks the whole tree. The list is then rebuilt
        // explicitly, because the ticks were set by code and not by a click.
        pAuswahl->Baum()->SetCheckRecursive(nullptr, true, 0);
        pAuswahl->ListeNeuAufbauen();
        klick(w, 1279);
        klick(w, 1);
    });
    klick(*pDlg, Res::IDC_SUCH_SCHLUESSELWORT_WAHL);
    EXPECT_TRUE(bGesehen);
    // The paths come sorted, "Auto" first although it is last in the file, and joined by
    // semicolons. Only the full entries appear; "Natur" and "Natur/Bäume" are not listed on their
    // own.
    EXPECT_EQ(
        ctl<QLineEdit>(*pDlg, Res::IDC_SUCH_SCHLUESSELWORT)->text(), u"Auto;Natur/Bäume/Eiche;Natur/Tiere"_s);
    // The criteria follow the field at once, without OK in the search dialog.
    EXPECT_EQ(pDlg->Kriterien().m_schluesselwort, u"Auto;Natur/Bäume/Eiche;Natur/Tiere"_s);
    EXPECT_TRUE(boxen().isEmpty());
}

// The calculator: a stand-in "gnome-calculator" in a folder of its own that PATH names.
TEST_F(DlgSearchTest, TheCalculatorIsTheFirstFoundInPathAndStartsWithoutAShell)
{
    const QString strMarke = m_tmp.file(u"gestartet"_s);
    // The script writes the number of its arguments into the marker file, which shows both that it
    // was started and how. Its interpreter is named by an absolute path, so it runs even with the
    // narrowed PATH.
    const QString strProgramm = m_tmp.write(
        u"bin/gnome-calculator"_s, QByteArray("#!/bin/sh\necho \"$#\" > '") + strMarke.toUtf8() + "'\n");
    // Without the execute permission the file could not be started as a program.
    ASSERT_TRUE(QFile::setPermissions(strProgramm, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    {
        // PATH names this one folder only, so a calculator installed on the machine cannot be
        // found instead.
        EnvGuard path("PATH", m_tmp.file(u"bin"_s).toUtf8());
        auto pDlg = oeffnen();
        ASSERT_TRUE(ctl(*pDlg, Res::IDC_SUCH_RECHNER)->isEnabled());
        klick(*pDlg, Res::IDC_SUCH_RECHNER);
        // The program runs on its own, so the test waits up to five seconds. It waits for content
        // and not for the file, because the redirection creates the file empty before the number
        // is written.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(strMarke).size() > 0; }, 5000));
        // Started with no argument.
        EXPECT_EQ(TempTree::read(strMarke).trimmed(), QByteArray("0"));
    }
    // No calculator in PATH, or no PATH at all: the button is off.
    for (const QByteArray& strPath : { QByteArray(), m_tmp.mkdir(u"leer"_s).toUtf8() }) {
        EnvGuard path("PATH", strPath);
        // Opened after PATH was changed, since the state of the button is checked directly after
        // opening.
        auto pDlg = oeffnen();
        EXPECT_FALSE(ctl(*pDlg, Res::IDC_SUCH_RECHNER)->isEnabled()) << strPath.constData();
    }
}

} // namespace
