// The word list: cutting texts into words, the entries of a picture (fields, merging, bounds),
// the rows' order in its window (column clicks, ties, the date column), the double click that
// makes another database current only for the step, several windows at once, and the dialog's
// checks, keys and result over pictures made up in memory.

#include "search/WortListe.h"
#include "core/db/KuvoIni.h"
#include "core/record/Bild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/DlgGrid.h"
#include "search/DlgTextliste.h"
#include "search/SucheIds.h"
#include "tests/search/SuchDialogFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>
#include <random>

using namespace Qt::StringLiterals;
using namespace suchtest;

namespace {

// Each text is cut at characters outside the German letters, digits and underscore, and pieces
// shorter than nMin are dropped. "Zoë" becomes "Zo" because ë ends the word; with a minimum of 3
// those two letters are too few, with 2 they count.
TEST(WortListe, CutsTextsIntoWordsOfTheGermanAlphabet)
{
    struct Fall
    {
        QString text;
        int nMin;
        QStringList woerter;
    };
    const Fall faelle[] = {
        { u"Haus am See"_s, 3, { u"Haus"_s, u"See"_s } },
        { u"Müller-Lüdenscheid"_s, 3, { u"Müller"_s, u"Lüdenscheid"_s } },
        { u"C3PO_2"_s, 3, { u"C3PO_2"_s } },
        { u"Zoë"_s, 3, {} },
        { u"Zoë"_s, 2, { u"Zo"_s } },
        { u"Straße, ÄÖÜ äöü!"_s, 1, { u"Straße"_s, u"ÄÖÜ"_s, u"äöü"_s } },
        { u"Café Ελλάδα 12"_s, 2, { u"Caf"_s, u"12"_s } },
        { u"\tx\r\ny  "_s, 1, { u"x"_s, u"y"_s } },
        { QString(), 1, {} },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(WortListe::Woerter(f.text, f.nMin), f.woerter);
    }
    // Zeilen splits at the line break and keeps empty pieces, so a text ending in a break gives an
    // empty last line.
    EXPECT_EQ(WortListe::Zeilen(u"Urlaub\r\nMeer"_s), (QStringList { u"Urlaub"_s, u"Meer"_s }));
    EXPECT_EQ(WortListe::Zeilen(u"A\r\n"_s), (QStringList { u"A"_s, QString() }));
}

// Makes a picture on the heap, so whoever takes the pointer has to deal with its lifetime. Cases
// below rest on the fixed values: 400 x 300 is 120000 pixels, and the default time of 14:30 lies
// after the midnight that a date bound stands for.
CBild* bild(qint64 nKey, std::initializer_list<std::pair<int, QString>> texte,
    const COleDateTime& datum = COleDateTime(2005, 6, 7, 14, 30, 0))
{
    auto* p = new CBild;
    p->m_nKey = nKey;
    p->m_Datum = datum;
    p->SetBildSize(400, 300);
    for (const auto& [nSlot, text] : texte)
        p->SetText(text, nSlot);
    return p;
}

// Puts each entry into one string, "word|fields|key", so that a case can compare spelling, merged
// fields, picture key and order at once.
QStringList zeilen(const std::vector<WORT_EINTRAG>& eintraege)
{
    QStringList l;
    for (const WORT_EINTRAG& e : eintraege)
        l.append(u"%1|%2|%3"_s.arg(e.strWort, WortListe::Vorkommen(e.nBits)).arg(e.nKey));
    return l;
}

TEST(WortListe, OneEntryPerDistinctWordOfAPictureWithItsFields)
{
    const int kAlle = 1 | 2 | 4 | 8 | 16 | 32 | 64;
    struct Fall
    {
        const char* name;
        WortListe::AUSWAHL auswahl;
        std::vector<CBild*> bilder;
        QStringList erwartet;
    };
    WortListe::AUSWAHL standard;
    // The usual selection has six of the seven field bits: 127 without the keyword bit. The
    // minimum length stays at its default, which the cases show to be 3: "See" is kept, "am" is
    // not.
    standard.nBits = kAlle & ~WortListe::BIT_SCHLUESSELWORT;
    WortListe::AUSWAHL alle = standard;
    alle.nBits = kAlle;
    // A to-date means 00:00 of that day, inclusive. The default picture of 7 June, 14:30 is past
    // it, while one stamped exactly midnight still counts.
    WortListe::AUSWAHL bisTag = standard;
    bisTag.strDatumBis = u"07.06.2005"_s;
    WortListe::AUSWAHL bisMorgen = standard;
    // With 8 June 00:00 as the upper and 7 June 00:00 as the lower bound, 14:30 on 7 June falls
    // between them.
    bisMorgen.strDatumBis = u"08.06.2005"_s;
    bisMorgen.strDatumVon = u"07.06.2005"_s;
    // One more than the 120000 pixels of every picture made by bild(), so the picture misses the
    // lower bound by the smallest step.
    WortListe::AUSWAHL pixel = standard;
    pixel.strPixelVon = u"120001"_s;
    WortListe::AUSWAHL nurHerkunft = standard;
    nurHerkunft.nBits = 8;
    // The pictures are created while this table is built, and the loop below deletes them, so a
    // pointer must not appear in two cases. Where a word merges, the spelling comes from the field
    // that is first in the bit table's order, not from the one set first: "haus" of the remark
    // wins over "Haus" of the description.
    const Fall faelle[] = {
        { "fields merge case-insensitively, in the bit table's order", standard,
            { bild(1,
                { { CBild::TEXT_BESCHREIBUNG, u"Haus am See"_s }, { CBild::TEXT_BEMERKUNG, u"haus"_s } }) },
            { u"haus|Bemerkung, Beschreibung|1"_s, u"See|Beschreibung|1"_s } },
        { "the same word in two pictures: two entries", standard,
            { bild(1, { { CBild::TEXT_SUCH1, u"Rom"_s } }), bild(2, { { CBild::TEXT_SUCH2, u"ROM"_s } }) },
            { u"Rom|Suchbegriff 1|1"_s, u"ROM|Suchbegriff 2|2"_s } },
        { "keywords a line each, whatever their length", alle,
            { bild(3,
                { { CBild::TEXT_MEMO1, u"Urlaub\r\nMeer"_s },
                    { CBild::TEXT_DATEINAME, u"/x/meer.jpg"_s } }) },
            { u"meer|Dateiname, Schlüsselwort|3"_s, u"jpg|Dateiname|3"_s, u"Urlaub|Schlüsselwort|3"_s } },
        { "no keywords: one empty line", alle, { bild(4, { { CBild::TEXT_HERKUNFT, u"Scan"_s } }) },
            { u"Scan|Herkunft|4"_s, u"|Schlüsselwort|4"_s } },
        { "a to-date leaves out the day's pictures after midnight", bisTag,
            { bild(4, { { CBild::TEXT_HERKUNFT, u"Scan"_s } }),
                bild(5, { { CBild::TEXT_HERKUNFT, u"Mitternacht"_s } }, COleDateTime(2005, 6, 7, 0, 0, 0)) },
            { u"Mitternacht|Herkunft|5"_s } },
        { "the next day as to-date takes it", bisMorgen, { bild(4, { { CBild::TEXT_HERKUNFT, u"Scan"_s } }) },
            { u"Scan|Herkunft|4"_s } },
        { "pixel count below the bound", pixel, { bild(6, { { CBild::TEXT_HERKUNFT, u"Scan"_s } }) }, {} },
        { "unchecked fields give nothing", nurHerkunft,
            { bild(7, { { CBild::TEXT_BESCHREIBUNG, u"Text"_s }, { CBild::TEXT_HERKUNFT, u"Archiv"_s } }) },
            { u"Archiv|Herkunft|7"_s } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::vector<WORT_EINTRAG> eintraege;
        for (CBild* p : f.bilder) {
            // Entries of all pictures of a case go into the same vector. Merging stays within one
            // picture, which is why "Rom" and "ROM" of two pictures remain two entries.
            WortListe::AddWords(*p, f.auswahl, u"Urlaub"_s, eintraege);
            delete p;
        }
        EXPECT_EQ(zeilen(eintraege), f.erwartet);
        for (const WORT_EINTRAG& e : eintraege)
            EXPECT_EQ(e.strDBName, u"Urlaub"_s);
    }
}

GRID_ZEILE zeile(const QString& wort, const QString& vorkommen, const QString& db, const COleDateTime& datum,
    qint64 nKey = 1, const QString& key = QString())
{
    GRID_ZEILE z;
    z.strWort = wort;
    z.strVorkommen = vorkommen;
    z.strDBName = db;
    z.strDBKey = key;
    z.datum = datum;
    z.nKey = nKey;
    return z;
}

class WortlisteTest : public SuchDialogFixture
{
protected:
    // Reads the displayed texts of one column from top to bottom, so the tests check the order the
    // user sees.
    static QStringList spalte(CDlgGrid& grid, int nSpalte)
    {
        QStringList l;
        for (int i = 0; i < grid.Liste()->GetItemCount(); ++i)
            l.append(grid.Liste()->GetItemText(i, nSpalte));
        return l;
    }
};

TEST_F(WortlisteTest, ColumnClicksFlipTheDirectionAndTiesGoByWord)
{
    // Held by QPointer because the window deletes itself when closed; the pointer then turns null,
    // which the end of the test checks.
    QPointer<CDlgGrid> pGrid = new CDlgGrid({});
    pGrid->Liste()->SetColumns({ u"Wort"_s, u"Vorkommen"_s, u"Datenbank"_s, u"Bilddatum"_s });
    const COleDateTime d1(2005, 6, 7, 14, 30, 0);
    const COleDateTime d2(2001, 1, 2, 8, 5, 0);
    pGrid->SetZeilen({ zeile(u"birke"_s, u"Herkunft"_s, u"B"_s, d1),
        zeile(u"Ahorn"_s, u"Bemerkung"_s, u"b"_s, d1), zeile(u"Eiche"_s, u"Bemerkung"_s, u"A"_s, d2),
        zeile(u"Zeder"_s, u"Herkunft"_s, u"A"_s, COleDateTime::Null()) });
    // Sets the starting state for the clicks below: ascending by word, so the first click on the
    // same column has to turn it round.
    pGrid->Sortieren(0, 1);
    EXPECT_EQ(spalte(*pGrid, 0), (QStringList { u"Ahorn"_s, u"birke"_s, u"Eiche"_s, u"Zeder"_s }));
    EXPECT_EQ(spalte(*pGrid, 3)[0], u"07.06.2005  14:30"_s);
    EXPECT_EQ(spalte(*pGrid, 3)[2], u"02.01.2001  08:05"_s);
    EXPECT_EQ(spalte(*pGrid, 3)[3], QString()) << "no date";
    struct Klick
    {
        int nSpalte;
        QStringList woerter;
    };
    // The clicks build on each other. A click on the current column flips the direction, while a
    // change of column starts descending: column 1 follows a descending column 2 and still
    // descends, which a plain flip would not give. Ties go by ascending word in both directions,
    // as Ahorn before birke shows for the equal dates.
    const Klick klicks[] = {
        { 0, { u"Zeder"_s, u"Eiche"_s, u"birke"_s, u"Ahorn"_s } }, // the first click descends
        { 0, { u"Ahorn"_s, u"birke"_s, u"Eiche"_s, u"Zeder"_s } },
        { 3, { u"Ahorn"_s, u"birke"_s, u"Eiche"_s, u"Zeder"_s } }, // latest first, equal dates by word
        { 3, { u"Zeder"_s, u"Eiche"_s, u"Ahorn"_s, u"birke"_s } },
        { 2, { u"Ahorn"_s, u"birke"_s, u"Eiche"_s, u"Zeder"_s } }, // "b" and "B" equal: by word
        { 1, { u"birke"_s, u"Zeder"_s, u"Ahorn"_s, u"Eiche"_s } },
    };
    for (const Klick& k : klicks) {
        SCOPED_TRACE(k.nSpalte);
        pGrid->Liste()->horizontalHeader()->sectionClicked(k.nSpalte);
        EXPECT_EQ(spalte(*pGrid, 0), k.woerter);
    }
    pGrid->close();
    // Closing merely posts the deletion, and no event loop runs here to carry it out, so the
    // posted event is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pGrid.isNull()) << "the window deletes itself";
}

TEST_F(WortlisteTest, EverySortOfTheWindowFollowsTheRowComparison)
{
    // Words, occurrences and names differing in case only, equal and null dates: after each
    // sort every row goes with its successor by the row comparison.
    std::mt19937 zufall(21);
    const QStringList woerter { u"Äpfel"_s, u"äpfel"_s, u"Apfel"_s, u"Zug"_s, u"zug"_s, u"Straße"_s,
        u"STRASSE"_s, u"b"_s };
    const QStringList namen { u"Urlaub"_s, u"urlaub"_s, u"Archiv"_s };
    // t gives 0 to 4: 0 stands for a null date, the others for 2 to 5 June, so equal dates are
    // frequent. bits starts at 1 so that each row has at least one field.
    std::uniform_int_distribution<int> w(0, int(woerter.size()) - 1), n(0, int(namen.size()) - 1), t(0, 4),
        bits(1, 127);
    // The fixed seed repeats the same rows on one build. Other compilers may draw other rows,
    // since the distributions and the order of evaluating the arguments are left to them, so the
    // test checks a relation between rows and no particular row.
    std::vector<GRID_ZEILE> zeilen;
    for (int i = 0; i < 400; ++i)
        zeilen.push_back(zeile(woerter[w(zufall)], WortListe::Vorkommen(bits(zufall)), namen[n(zufall)],
            t(zufall) == 0 ? COleDateTime::Null() : COleDateTime(2005, 6, 1 + t(zufall), 12, 0, 0), i));
    // This window lives on the stack and must not be closed here, as closing makes it delete
    // itself.
    CDlgGrid grid({});
    grid.Liste()->SetColumns({ u"Wort"_s, u"Vorkommen"_s, u"Datenbank"_s, u"Bilddatum"_s });
    grid.SetZeilen(zeilen);
    for (int nSpalte = 0; nSpalte < 4; ++nSpalte) {
        for (const int d : { 1, -1 }) {
            SCOPED_TRACE(testing::Message() << nSpalte << " " << d);
            grid.Sortieren(nSpalte, d);
            ASSERT_EQ(grid.Liste()->GetItemCount(), 400);
            // Counts the misplaced pairs of a sort, so a broken order gives one failure instead of
            // up to 399. A result of 0 is accepted, since rows that compare equal may stand in
            // either order.
            int nFalsch = 0;
            for (int i = 1; i < 400; ++i)
                nFalsch += WortListe::Vergleiche(*grid.ZeileBei(i - 1), *grid.ZeileBei(i), nSpalte, d) > 0;
            EXPECT_EQ(nFalsch, 0);
        }
    }
}

TEST_F(WortlisteTest, DoubleClickShowsThePictureInItsDatabaseAndPutsTheCurrentKeyBack)
{
    CKuvoIni::SetDefaultDB(u"{ALT}"_s);
    ASSERT_EQ(CKuvoIni::GetDefaultDB(), u"{ALT}"_s);
    QList<QPair<qint64, QString>> gezeigt;
    bool bGelingt = true;
    // Notes which database is current at the moment of the call, which can't be seen afterwards.
    // It holds references to gezeigt and bGelingt, so the window must be gone before these go out
    // of scope.
    QPointer<CDlgGrid> pGrid = new CDlgGrid([&](qint64 nKey) {
        gezeigt.append({ nKey, CKuvoIni::GetDefaultDB() });
        return bGelingt;
    });
    pGrid->Liste()->SetColumns({ u"Wort"_s, u"Vorkommen"_s, u"Datenbank"_s, u"Bilddatum"_s });
    // The first row carries a database key to switch to. The second leaves it out, so the current
    // database has to stay in force while its picture is shown.
    pGrid->SetZeilen({ zeile(u"Rom"_s, u"Herkunft"_s, u"Reisen"_s, COleDateTime(), 42, u"{REISEN}"_s),
        zeile(u"Meer"_s, u"Herkunft"_s, u"Urlaub"_s, COleDateTime(), 7) });
    pGrid->OnDoppelklick(0);
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), u"{ALT}"_s);
    bGelingt = false;
    pGrid->OnDoppelklick(0);
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), u"{ALT}"_s) << "also when the picture could not be shown";
    pGrid->OnDoppelklick(1);
    pGrid->OnDoppelklick(5); // no row: nothing
    // Four double clicks give three calls: the one that failed was still made under {REISEN}, and
    // row 5 made none.
    EXPECT_EQ(gezeigt,
        (QList<QPair<qint64, QString>> { { 42, u"{REISEN}"_s }, { 42, u"{REISEN}"_s }, { 7, u"{ALT}"_s } }));
    delete pGrid.data();
}

TEST_F(WortlisteTest, DialogChecksItsFieldsAndOpensOneWindowPerRun)
{
    // The keyword tree is looked for in this folder, which has no KeyWort.txt yet. The file
    // written further down is what makes the second half of the test differ.
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, m_tmp.path());
    // Makes OnInitDialog callable, so the test can set up the dialog without entering its modal
    // loop.
    struct OffenerDlgTextliste : CDlgTextliste
    {
        using CDlgTextliste::CDlgTextliste;
        using CDlgTextliste::OnInitDialog;
    };
    // Without a keyword tree the keyword field is off and hidden; the defaults of the keys.
    {
        OffenerDlgTextliste dlg(dienste());
        dlg.OnInitDialog();
        // isHidden asks about the control itself; isVisible would be false for every control as
        // long as the dialog is not shown.
        EXPECT_TRUE(ctl<QCheckBox>(dlg, Res::IDC_TL_SCHLUESSELWORT)->isHidden());
        EXPECT_TRUE(ctl<QCheckBox>(dlg, Res::IDC_FELD_BEMERKUNG)->isChecked());
        EXPECT_FALSE(ctl<QCheckBox>(dlg, Res::IDC_FELD_HERKUNFT)->isChecked());
        EXPECT_EQ(ctl<QLineEdit>(dlg, Res::IDC_TL_MINLEN)->text(), u"3"_s);
        // No field: message 319, the dialog stays open.
        for (int nID : { Res::IDC_FELD_BEMERKUNG, Res::IDC_FELD_BESCHREIBUNG, Res::IDC_TL_DATEINAME,
                 Res::IDC_FELD_SUCH1, Res::IDC_FELD_SUCH2 })
            ctl<QCheckBox>(dlg, nID)->setChecked(false);
        klick(dlg, 1);
        EXPECT_EQ(boxen(), QStringList { StringTable::load(Res::IDS_KEIN_FELD) });
        EXPECT_NE(dlg.result(), int(QDialog::Accepted));
        // A minimum length outside 1 to 99: the range message.
        m_feedback.shown.clear();
        // One field is checked again so that the click gets past the check for fields and reaches
        // the length. 0 is the nearest value below the range.
        ctl<QCheckBox>(dlg, Res::IDC_FELD_HERKUNFT)->setChecked(true);
        text(dlg, Res::IDC_TL_MINLEN, u"0"_s);
        klick(dlg, 1);
        EXPECT_EQ(boxen(), QStringList { StringTable::format(Res::IDS_GANZE_ZAHL_ZWISCHEN, { 1, 99 }) });
        text(dlg, Res::IDC_TL_MINLEN, u"4"_s);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        SaveScreenshot(dlg, u"wortliste-dialog"_s);
        klick(dlg, 1);
        ASSERT_EQ(dlg.result(), int(QDialog::Accepted));
    }
    // The fallback 9 differs from each expected value, so a key that was not written can't pass
    // for a stored one. The stored length of 4 and the checked origin field also carry over to the
    // dialogs below.
    EXPECT_EQ(m_pIni->GetInt(u"Textliste"_s, u"Herkunft"_s, 9), 1);
    EXPECT_EQ(m_pIni->GetInt(u"Textliste"_s, u"Bemerkung"_s, 9), 0);
    EXPECT_EQ(m_pIni->GetInt(u"Textliste"_s, u"MinLen"_s, 9), 4);

    // With a keyword tree the field is offered; two runs give two windows.
    m_tmp.write(u"KeyWort.txt"_s, "Natur\r\n");
    // The windows outlive the dialogs that open them: each dialog ends with its pass of the loop,
    // and the checks after it find both windows still there.
    QList<QPointer<CDlgGrid>> fenster;
    for (int nLauf = 0; nLauf < 2; ++nLauf) {
        OffenerDlgTextliste dlg(dienste());
        dlg.OnInitDialog();
        EXPECT_FALSE(ctl<QCheckBox>(dlg, Res::IDC_TL_SCHLUESSELWORT)->isHidden());
        ctl<QCheckBox>(dlg, Res::IDC_TL_SCHLUESSELWORT)->setChecked(true);
        klick(dlg, 1);
        ASSERT_EQ(dlg.result(), int(QDialog::Accepted));
        dlg.AddRecordIfMatch(
            bild(1, { { CBild::TEXT_HERKUNFT, u"Zoo Berlin"_s }, { CBild::TEXT_MEMO1, u"Tier"_s } }));
        dlg.MatchPicture(*m_liste[0]);
        dlg.ShowResult();
        ASSERT_NE(dlg.Fenster(), nullptr);
        fenster.append(dlg.Fenster());
    }
    ASSERT_EQ(fenster.size(), 2);
    ASSERT_FALSE(fenster[0].isNull());
    ASSERT_FALSE(fenster[1].isNull());
    EXPECT_NE(fenster[0].data(), fenster[1].data());
    CDlgGrid& grid = *fenster[1];
    EXPECT_TRUE(grid.isVisible());
    EXPECT_EQ(grid.windowTitle(), StringTable::load(Res::IDS_WORTLISTE));
    // "Zoo" is shorter than four; the shown picture's description is not a chosen field, its
    // empty keyword text one empty line.
    EXPECT_EQ(spalte(grid, 0), (QStringList { QString(), u"Berlin"_s, u"Tier"_s }));
    EXPECT_EQ(spalte(grid, 1), (QStringList { u"Schlüsselwort"_s, u"Herkunft"_s, u"Schlüsselwort"_s }));
    EXPECT_EQ(spalte(grid, 2), (QStringList { u"Urlaub"_s, u"Urlaub"_s, u"Urlaub"_s }));
    EXPECT_EQ(grid.Liste()->currentIndex().row(), 0);
    grid.resize(720, 360);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    SaveScreenshot(grid, u"wortliste"_s);
    // The resized window is the second to close, so the width of 720 read below is not replaced by
    // that of the other window.
    for (auto& p : fenster)
        p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fenster[0].isNull() && fenster[1].isNull());
    EXPECT_EQ(m_pIni->GetInt(u"Grid"_s, u"cx"_s, 0), 720) << "the window's rectangle kept under \"Grid\"";
}

} // namespace
