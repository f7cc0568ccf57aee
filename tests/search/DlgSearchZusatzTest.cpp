// The extended search "Bilder suchen (erweiterte Suche)" offscreen over a program INI and a
// "KeyWort.ini" in a temporary folder: the checks at OK in their order, what OK stores, what a
// reopened dialog shows, a value list without a code-0 entry, "Rücksetzen", the thesaurus
// chooser behind "Auswahl ..." (its answer faked), the tips and the colours as painted.

#include "search/DlgSearchZusatz.h"

#include "core/db/BasisSearch.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "search/BilddatenhelperDlg.h"
#include "search/DlgThesaurusAuswahl.h"
#include "search/SucheIds.h"
#include "tests/search/SuchDialogFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;
using suchtest::SuchDialogFixture;

namespace {

/// The extended search with its opening step reachable, as the frame's DoModal runs it first.
class OffenerDlgSearchZusatz : public CDlgSearchZusatz
{
public:
    using CDlgSearchZusatz::CDlgSearchZusatz;
    using CDlgSearchZusatz::OnInitDialog;
};

constexpr int kBildtyp = Res::IDC_ZUS_BILDTYP;
constexpr int kBewertung = Res::IDC_ZUS_BEWERTUNG;
constexpr int kFotograf = Res::IDC_ZUS_FOTOGRAF;

class DlgSearchZusatzTest : public SuchDialogFixture
{
protected:
    void SetUp() override
    {
        SuchDialogFixture::SetUp();
        // The value lists as an archive has them; FOTOGRAF offers no code-0 entry.
        m_tmp.write(u"KeyWort.ini"_s,
            QByteArray("[BILDTYP]\r\n0=\r\n1=Papierbild\r\n2=Dia\r\n[AUFNAHME]\r\n0=\r\n1=Landschaft\r\n"
                       "[BEWERTUNG]\r\n0=\r\n1=gut\r\n3=sehr gut\r\n[FOTOGRAF]\r\n5=Meier\r\n6=Schulz\r\n"
                       "[RECHTE]\r\n0=\r\n1=frei\r\n"));
    }

    std::unique_ptr<OffenerDlgSearchZusatz> oeffnenZusatz()
    {
        auto pDlg = std::make_unique<OffenerDlgSearchZusatz>(dienste());
        pDlg->m_thesaurusAuswahl = [this](QWidget*, const QList<qint64>& ids) {
            m_gefragt.append(ids);
            return m_antwort;
        };
        pDlg->OnInitDialog();
        return pDlg;
    }
    QString search(const char* key) const { return m_pIni->GetString(u"Search"_s, QString::fromLatin1(key)); }

    /// What the faked chooser answers; nothing: cancelled.
    std::optional<CDlgSearchZusatz::ThesaurusWahl> m_antwort;
    /// The ids the chooser was opened with, per opening.
    QList<QList<qint64>> m_gefragt;
};

} // namespace

// Message 298 comes before any date is read; then the four dates in the order capture-from,
// capture-to, source-from, source-to, the first bad one with the focus. The dialog stays open
// and stores nothing until all pass.
TEST_F(DlgSearchZusatzTest, OkChecksTheDatabasesFirstThenTheDatesInTheirOrder)
{
    struct Fall
    {
        const char* name;
        bool mehrere; ///< scope 2
        bool markiert; ///< a database carries the search mark
        const char* daten[4]; ///< 2720, 2697, 2721, 2699
        int nMeldung; ///< the one box; 0: none and the dialog closes
        int nFokus;
    };
    const Fall faelle[] = {
        { "alles leer", false, false, { "", "", "", "" }, 0, 0 },
        { "gültige Daten", false, false, { "01.05.2004", "31.05.2004", "1.5.04", "01.05.2004 10:30" }, 0, 0 },
        { "mehrere ohne Marke vor falschem Datum", true, false, { "32.13.2004", "", "", "" },
            Res::IDS_KEINE_DATENBANKEN, 0 },
        { "mehrere mit Marke", true, true, { "", "", "", "" }, 0, 0 },
        { "Erfassung von falsch", false, false, { "31.02.2005", "", "", "" }, Res::IDS_DATUM_FALSCH,
            Res::IDC_ZUS_ERF_VON },
        { "Erfassung bis vor Quelle von", false, false, { "", "xx", "yy", "" }, Res::IDS_DATUM_FALSCH,
            Res::IDC_ZUS_ERF_BIS },
        { "Quelle von", false, false, { "01.05.2004", "", "2004-05-01", "zz" }, Res::IDS_DATUM_FALSCH,
            Res::IDC_ZUS_QUELLE_VON },
        { "Quelle bis", false, false, { "", "", "", "13.13.2013" }, Res::IDS_DATUM_FALSCH,
            Res::IDC_ZUS_QUELLE_BIS },
    };
    const int felder[4]
        = { Res::IDC_ZUS_ERF_VON, Res::IDC_ZUS_ERF_BIS, Res::IDC_ZUS_QUELLE_VON, Res::IDC_ZUS_QUELLE_BIS };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_feedback = RecordingFeedback();
        m_markierteDatenbanken = fall.markiert ? QStringList { u"{A}"_s } : QStringList();
        m_pIni->WriteString(u"Search"_s, u"Signatur"_s, u"vorher"_s);
        auto pDlg = oeffnenZusatz();
        if (fall.mehrere)
            klick(*pDlg, Res::IDC_SUCH_MEHRERE_DB);
        for (int i = 0; i < 4; ++i)
            text(*pDlg, felder[i], QString::fromUtf8(fall.daten[i]));
        text(*pDlg, Res::IDC_ZUS_SIGNATUR, u"A-1"_s);
        klick(*pDlg, 1);
        if (fall.nMeldung) {
            EXPECT_EQ(boxen(), QStringList { StringTable::load(fall.nMeldung) });
            EXPECT_NE(pDlg->result(), int(QDialog::Accepted));
            EXPECT_EQ(search("Signatur"), u"vorher"_s);
        } else {
            EXPECT_TRUE(boxen().isEmpty()) << qPrintable(boxen().join(u'|'));
            EXPECT_EQ(pDlg->result(), int(QDialog::Accepted));
            EXPECT_EQ(search("Signatur"), u"A-1"_s);
        }
        if (fall.nFokus) {
            EXPECT_EQ(pDlg->focusWidget(), ctl(*pDlg, fall.nFokus));
        }
    }
}

// OK hands the search what the user set (dates as values, codes, "[*LEER*]" as 255, the
// thesaurus ids) and stores it; a combo box left without a selection asks nothing.
TEST_F(DlgSearchZusatzTest, OkStoresTheCriteriaAndHandsThemToTheSearch)
{
    m_antwort = CDlgSearchZusatz::ThesaurusWahl { { 17, 4 }, u"Natur | Tiere\r\nAuto\r\n"_s };
    auto pDlg = oeffnenZusatz();
    // No entry of FOTOGRAF carries code 0: the box starts without a selection.
    EXPECT_EQ(ctl<QComboBox>(*pDlg, kFotograf)->currentIndex(), -1);
    CBilddatenhelperDlg::SelectCode(pDlg.get(), kBildtyp, ZusatzSuche::LEER_CODE);
    CBilddatenhelperDlg::SelectCode(pDlg.get(), kBewertung, 3);
    klick(*pDlg, Res::IDC_ZUS_DIA);
    klick(*pDlg, Res::IDC_ZUS_GROSSDIA);
    klick(*pDlg, Res::IDC_ZUS_THESAURUS_WAHL);
    klick(*pDlg, Res::IDC_ZUS_THES_UND);
    klick(*pDlg, Res::IDC_ZUS_SORT0 + 9);
    text(*pDlg, Res::IDC_ZUS_BENUTZERNAME, u"Meier"_s);
    text(*pDlg, Res::IDC_ZUS_ERF_VON, u"01.05.2004"_s);
    text(*pDlg, Res::IDC_ZUS_QUELLE_BIS, u"02.05.2004 10:30"_s);
    klick(*pDlg, 1);
    ASSERT_EQ(pDlg->result(), int(QDialog::Accepted)) << qPrintable(boxen().join(u'|'));

    const ZusatzSuchKriterien& k = pDlg->Kriterien();
    EXPECT_EQ(k.m_bildtyp, ZusatzSuche::LEER_CODE);
    EXPECT_EQ(k.m_bewertung, 3);
    EXPECT_EQ(k.m_fotograf, 0) << "no selection is no criterion";
    EXPECT_EQ(k.m_medium, 1 | 4);
    EXPECT_EQ(k.m_thesaurus, (QList<quint16> { 17, 4 }));
    EXPECT_FALSE(k.m_thesaurusOder);
    EXPECT_EQ(k.m_erfVon, COleDateTime(2004, 5, 1, 0, 0, 0));
    EXPECT_TRUE(k.m_erfBis.isNull());
    EXPECT_EQ(k.m_quelleBis, COleDateTime(2004, 5, 2, 0, 0, 0));

    const std::pair<const char*, const char*> erwartet[] = { { "Thesaurus", "17,4" }, { "Bildtyp", "255" },
        { "Bewertung", "3" }, { "Fotograf", "0" }, { "Aufnahme", "0" }, { "Medium", "5" },
        { "UndOderThes", "0" }, { "UndOderZus", "0" }, { "NotZus", "0" }, { "Benutzername", "Meier" },
        { "ErfDatumVon", "01.05.2004" }, { "QuelleDatumBis", "02.05.2004" } };
    for (const auto& [key, wert] : erwartet)
        EXPECT_EQ(search(key), QString::fromUtf8(wert)) << key;
    EXPECT_EQ(m_pIni->GetString(u"Sort"_s, u"SortNr2"_s), u"9"_s);

    // The date edits take ten characters: the time typed after the date is not stored.
    EXPECT_EQ(ctl<QLineEdit>(*pDlg, Res::IDC_ZUS_QUELLE_BIS)->maxLength(), 10);
}

// A reopened dialog shows what was stored; a stored thesaurus list is read id by id, fields
// that no picture can hold skipped.
TEST_F(DlgSearchZusatzTest, AReopenedDialogShowsTheStoredCriteria)
{
    m_tmp.write(u"Thesaurus.txt"_s, QByteArray("[Thesaurus]\r\n4=Auto\r\n17=Natur|Tiere\r\n"));
    const std::pair<const char*, const char*> gespeichert[] = { { "Thesaurus", "17,x,4,0" },
        { "Bewertung", "3" }, { "Bildtyp", "255" }, { "Medium", "6" }, { "UndOderZus", "1" },
        { "NotZus", "1" }, { "Signatur", "A;B" }, { "ErfDatumBis", "31.12.2004" } };
    for (const auto& [key, wert] : gespeichert)
        m_pIni->WriteString(u"Search"_s, QString::fromLatin1(key), QString::fromUtf8(wert));
    m_pIni->WriteString(u"Sort"_s, u"SortNr2"_s, u"5"_s);
    m_pIni->WriteString(u"Sort"_s, u"SortRichtung2"_s, u"0"_s);

    auto pDlg = oeffnenZusatz();
    EXPECT_EQ(pDlg->Kriterien().m_thesaurus, (QList<quint16> { 17, 4 }));
    EXPECT_EQ(CBilddatenhelperDlg::GetSelectedCode(pDlg.get(), kBewertung), 3);
    QString strLeer;
    EXPECT_EQ(CBilddatenhelperDlg::GetSelectedCode(pDlg.get(), kBildtyp, &strLeer), 255);
    EXPECT_EQ(strLeer, u"[*LEER*]"_s);
    EXPECT_EQ(CBilddatenhelperDlg::GetSelectedCode(pDlg.get(), Res::IDC_ZUS_AUFNAHME), 0);
    EXPECT_FALSE(ctl<QCheckBox>(*pDlg, Res::IDC_ZUS_DIA)->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>(*pDlg, Res::IDC_ZUS_FOTO)->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>(*pDlg, Res::IDC_ZUS_GROSSDIA)->isChecked());
    EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_SUCH_ODER)->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>(*pDlg, Res::IDC_SUCH_UMDREHEN)->isChecked());
    EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_ZUS_THES_ODER)->isChecked()) << "ODER when not stored";
    EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_ZUS_SORT0 + 5)->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>(*pDlg, Res::IDC_SUCH_AUFSTEIGEND)->isChecked());
    EXPECT_EQ(ctl<QLineEdit>(*pDlg, Res::IDC_ZUS_SIGNATUR)->text(), u"A;B"_s);
    EXPECT_EQ(ctl<QLineEdit>(*pDlg, Res::IDC_ZUS_ERF_BIS)->text(), u"31.12.2004"_s);
    // The date edits do not follow a read-only database: searching writes nothing.
    EXPECT_FALSE(ctl<CMyEdit>(*pDlg, Res::IDC_ZUS_ERF_BIS)->m_bReadOnlySperre);

    // The title names the marker of an empty field.
    EXPECT_TRUE(
        ctl<CMyStaticTitel>(*pDlg, Res::IDC_TITEL)->text().contains(u"[*LEER*] = leeren Eintrag suchen."_s));
    // 2701 shows the lines of the stored ids, as the thesaurus lookup gives them.
    const quint16 ids[] = { 17, 4 };
    QString strZeilen;
    CDlgThesaurusAuswahl::GetThesaurusText(ids, 2, strZeilen, true);
    strZeilen.replace(u"\r\n"_s, u"\n"_s);
    if (strZeilen.endsWith(u'\n'))
        strZeilen.chop(1);
    EXPECT_EQ(ctl<QPlainTextEdit>(*pDlg, Res::IDC_ZUS_THESAURUS)->toPlainText(), strZeilen);
}

// "Rücksetzen" empties every criterion, sets the thesaurus combination to ODER and code 0 in
// the five combos, and leaves the sort choice alone.
TEST_F(DlgSearchZusatzTest, ResetClearsTheCriteriaButKeepsTheSort)
{
    m_pIni->WriteString(u"Search"_s, u"Thesaurus"_s, u"17,4"_s);
    m_pIni->WriteString(u"Search"_s, u"UndOderThes"_s, u"0"_s);
    m_pIni->WriteString(u"Search"_s, u"Bewertung"_s, u"3"_s);
    m_pIni->WriteString(u"Sort"_s, u"SortNr2"_s, u"7"_s);
    m_pIni->WriteString(u"Sort"_s, u"SortRichtung2"_s, u"1"_s);
    auto pDlg = oeffnenZusatz();
    m_antwort = CDlgSearchZusatz::ThesaurusWahl { { 9 }, u"Auto"_s };
    klick(*pDlg, Res::IDC_ZUS_THESAURUS_WAHL);
    klick(*pDlg, Res::IDC_SUCH_ODER);
    klick(*pDlg, Res::IDC_SUCH_UMDREHEN);
    klick(*pDlg, Res::IDC_ZUS_FOTO);
    const int textFelder[] = { Res::IDC_ZUS_SIGNATUR, Res::IDC_ZUS_BESTELLNUMMER, Res::IDC_ZUS_BENUTZERNAME,
        Res::IDC_ZUS_BEMERKUNG, Res::IDC_ZUS_ERF_VON, Res::IDC_ZUS_ERF_BIS, Res::IDC_ZUS_QUELLE_VON,
        Res::IDC_ZUS_QUELLE_BIS };
    for (int nID : textFelder)
        text(*pDlg, nID, u"x"_s);

    klick(*pDlg, Res::IDC_SUCH_RUECKSETZEN);
    for (int nID : textFelder)
        EXPECT_TRUE(ctl<QLineEdit>(*pDlg, nID)->text().isEmpty()) << nID;
    EXPECT_TRUE(ctl<QPlainTextEdit>(*pDlg, Res::IDC_ZUS_THESAURUS)->toPlainText().isEmpty());
    EXPECT_TRUE(pDlg->Kriterien().m_thesaurus.isEmpty());
    EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_ZUS_THES_ODER)->isChecked());
    EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_SUCH_UND)->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>(*pDlg, Res::IDC_SUCH_UMDREHEN)->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>(*pDlg, Res::IDC_ZUS_FOTO)->isChecked());
    for (int nID : { kBildtyp, Res::IDC_ZUS_AUFNAHME, kBewertung, Res::IDC_ZUS_RECHTE })
        EXPECT_EQ(CBilddatenhelperDlg::GetSelectedCode(pDlg.get(), nID), 0) << nID;
    EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_ZUS_SORT0 + 7)->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>(*pDlg, Res::IDC_SUCH_AUFSTEIGEND)->isChecked());

    // OK after the reset asks nothing and stores the empty list.
    klick(*pDlg, 1);
    EXPECT_EQ(search("Thesaurus"), QString());
    EXPECT_EQ(search("UndOderThes"), u"1"_s);
    EXPECT_EQ(search("Bewertung"), u"0"_s);
}

// "Auswahl ..." opens the chooser over the ids chosen so far; OK there replaces them with all
// its ids (more than ten included) and 2701 shows its lines; cancel changes nothing.
TEST_F(DlgSearchZusatzTest, TheThesaurusChooserReplacesTheIdsOnOkOnly)
{
    m_pIni->WriteString(u"Search"_s, u"Thesaurus"_s, u"17,4"_s);
    auto pDlg = oeffnenZusatz();
    auto* pZeilen = ctl<QPlainTextEdit>(*pDlg, Res::IDC_ZUS_THESAURUS);
    EXPECT_TRUE(pZeilen->isReadOnly());

    QList<qint64> zwoelf;
    QString strText;
    for (int i = 1; i <= 12; ++i) {
        zwoelf.append(100 + i);
        strText += u"Begriff %1\r\n"_s.arg(i);
    }
    zwoelf.append(65535);
    strText += u"[*LEER*]\r\n"_s;
    m_antwort = CDlgSearchZusatz::ThesaurusWahl { zwoelf, strText };
    klick(*pDlg, Res::IDC_ZUS_THESAURUS_WAHL);
    ASSERT_EQ(m_gefragt.size(), 1);
    EXPECT_EQ(m_gefragt[0], (QList<qint64> { 17, 4 }));
    QList<quint16> erwartet;
    for (qint64 n : zwoelf)
        erwartet.append(quint16(n));
    EXPECT_EQ(pDlg->Kriterien().m_thesaurus, erwartet);
    EXPECT_EQ(pZeilen->document()->blockCount(), 13);
    EXPECT_EQ(pZeilen->document()->lastBlock().text(), u"[*LEER*]"_s);

    m_antwort.reset();
    klick(*pDlg, Res::IDC_ZUS_THESAURUS_WAHL);
    ASSERT_EQ(m_gefragt.size(), 2);
    EXPECT_EQ(m_gefragt[1].size(), 13);
    EXPECT_EQ(pDlg->Kriterien().m_thesaurus, erwartet);
    EXPECT_EQ(pZeilen->document()->blockCount(), 13);

    klick(*pDlg, 1);
    EXPECT_EQ(search("Thesaurus"), u"101,102,103,104,105,106,107,108,109,110,111,112,65535"_s);

    // An id no picture can hold is not kept.
    m_antwort = CDlgSearchZusatz::ThesaurusWahl { { 0, 5, 70000 }, u"Auto"_s };
    klick(*pDlg, Res::IDC_ZUS_THESAURUS_WAHL);
    EXPECT_EQ(pDlg->Kriterien().m_thesaurus, QList<quint16> { 5 });
}

TEST_F(DlgSearchZusatzTest, TheThesaurusControlsHaveTheirTips)
{
    auto pDlg = oeffnenZusatz();
    const std::pair<int, int> tips[] = { { Res::IDC_ZUS_THES_UND, 2005 }, { Res::IDC_ZUS_THES_ODER, 2006 },
        { Res::IDC_ZUS_THESAURUS_WAHL, 2007 }, { Res::IDC_ZUS_THESAURUS, 2008 },
        { Res::IDC_SUCH_RUECKSETZEN, Res::IDS_TIP_RUECKSETZEN } };
    for (const auto& [nID, nString] : tips) {
        ASSERT_FALSE(StringTable::load(nString).isEmpty()) << nString;
        EXPECT_EQ(ctl(*pDlg, nID)->toolTip(), StringTable::load(nString).left(79)) << nID;
    }
    EXPECT_EQ(StringTable::load(2005), u"Verknüpfung aller Thesauruszeilen mit UND"_s);
}

// What the user sees: the four fields that take the search syntax on green; with [TVZ]
// BKCOLOR on the dialog and its labels on the grey-green, edits on their own colour.
TEST_F(DlgSearchZusatzTest, ColoursAsPainted)
{
    const QColor standard = QApplication::palette().color(QPalette::Window);
    ASSERT_NE(standard, CDlgSearchZusatz::kHintergrund);
    for (int nBk : { 1, 0 }) {
        SCOPED_TRACE(nBk);
        m_pIni->WriteString(u"TVZ"_s, u"BKCOLOR"_s, QString::number(nBk));
        auto pDlg = oeffnenZusatz();
        pDlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg.get()));
        const QImage bild = pDlg->grab().toImage();
        const auto farbeIn = [&](int nID) {
            QWidget* w = ctl(*pDlg, nID);
            const QPoint mitte = w->mapTo(pDlg.get(), QPoint(w->width() - 6, w->height() / 2));
            return QColor(bild.pixel(mitte));
        };
        for (int nID : { Res::IDC_ZUS_SIGNATUR, Res::IDC_ZUS_BESTELLNUMMER, Res::IDC_ZUS_BENUTZERNAME,
                 Res::IDC_ZUS_BEMERKUNG })
            EXPECT_EQ(farbeIn(nID), CDlgSearchZusatz::kGruen) << nID;
        // Between the criteria group and the dialog's edge.
        const QColor rand = QColor(bild.pixel(2, bild.height() / 2));
        EXPECT_EQ(rand, nBk ? CDlgSearchZusatz::kHintergrund : standard);
        // The date edits and the thesaurus lines keep the edit colour.
        const QColor edit = QApplication::palette().color(QPalette::Base);
        EXPECT_EQ(farbeIn(Res::IDC_ZUS_ERF_VON), edit);
        EXPECT_EQ(farbeIn(Res::IDC_ZUS_THESAURUS), edit);
        if (nBk)
            SaveScreenshot(*pDlg, u"suche-erweitert-dialog"_s);
    }
}
