// The sort dialog and the sort-number management offscreen. The sort dialog over a program INI
// in a temporary folder: what SortNr1 and SortRichtung1 select, the level rule, what OK stores,
// a read-only INI. The sort-number management over a real SQLite database of ten pictures made
// through the program's own API, the Sort column read back by the sqlite3 shell: renumbering
// the marked or all pictures, the refusals before anything is written (interval 0, numbers past
// the column's range, fields that hold no number of their kind), the undo entries, and the
// statistic with its coloured hint.

#include "search/DlgSortieren.h"
#include "search/DlgSortnrVerwaltung.h"
#include "search/SortierAnschluss.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/KuvoTestFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DlgSortierenTest : public KuvoTestFixture
{
protected:
    void dienste(CoreServices& s) override
    {
        s.ui.feedback = &m_feedback;
        s.document.databaseDocument = &m_dokument;
        s.features.undoSink = [this](std::unique_ptr<CUndoData> p) { m_undo.push_back(std::move(p)); };
    }
    void TearDown() override
    {
        m_liste.DeleteAll();
        KuvoTestFixture::TearDown();
    }

    void ini(const QByteArray& bytes) const
    {
        QFile f(m_tmp.file(u"Korvinax.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    /// The labels of the five levels, "-" for a disabled one, and the checks.
    static QStringList ebenen(CDlgSortieren& dlg)
    {
        QStringList s;
        for (int i = 0; i < CDlgSortieren::EBENEN; ++i)
            s.append((dlg.Combo(i)->isEnabled() ? QString() : u"-"_s) + dlg.Combo(i)->currentText()
                + (dlg.Check(i)->isChecked() ? u"+"_s : u"v"_s));
        return s;
    }

    /// "Urlaub" with pictures of the sort numbers `sort` (keys 1, 2, ...), open, all shown,
    /// those at `markiert` marked.
    void datenbank(const QList<int>& sort, const QList<int>& markiert)
    {
        const QString strOrdner = m_tmp.mkdir(u"urlaub"_s) + u'/';
        m_strDatei = CKuvo::MakeDatenbankFileName(strOrdner, true);
        ASSERT_TRUE(CKuvo::CreateDatenbank(m_strDatei, 36, u"Urlaub"_s, true, QString(), true));
        {
            CKuvoSQLite db;
            ASSERT_TRUE(db.Open(m_strDatei, false, false));
            ASSERT_TRUE(db.BeginTransaction());
            for (qsizetype i = 0; i < sort.size(); ++i) {
                CBild bild;
                bild.SetText(u"Bild %1"_s.arg(i + 1), CBild::TEXT_BESCHREIBUNG);
                bild.SetExtention(u"jpg");
                bild.m_nSort = sort[i];
                ASSERT_GT(db.AddBild(bild), 0);
            }
            ASSERT_TRUE(db.CommitTransaction());
        }
        CKuvoIni::SetDefaultDB(registrieren(u"urlaub"_s, u"Urlaub"_s));
        ASSERT_TRUE(m_kuvo.Open());
        m_liste.DeleteAll();
        for (qsizetype i = 0; i < sort.size(); ++i) {
            std::unique_ptr<CBild> pBild = m_kuvo.ReadBild(QString(), i + 1);
            ASSERT_NE(pBild, nullptr);
            if (markiert.contains(int(i)))
                pBild->m_nFlags |= CBild::FLAG_SELECTED;
            m_liste.Add(pBild.release());
        }
        m_undo.clear();
    }

    /// Pictures in memory only, with the sort numbers `sort`; those at `markiert` marked.
    void liste(const QList<int>& sort, const QList<int>& markiert = {})
    {
        m_liste.DeleteAll();
        for (qsizetype i = 0; i < sort.size(); ++i) {
            auto* pBild = new CBild;
            pBild->m_nSort = sort[i];
            if (markiert.contains(int(i)))
                pBild->m_nFlags |= CBild::FLAG_SELECTED;
            m_liste.Add(pBild);
        }
    }

    std::unique_ptr<CDlgSortnrVerwaltung> verwaltung()
    {
        auto pDlg = std::make_unique<CDlgSortnrVerwaltung>();
        pDlg->m_pBilder = &m_liste;
        pDlg->m_pKuvo = &m_kuvo;
        pDlg->m_hinweis = [this](int nHint) { m_hinweise.append(nHint); };
        pDlg->m_einzelbild = [] { return false; };
        pDlg->InitDialog();
        pDlg->show();
        pDlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pDlg.get()));
        return pDlg;
    }

    /// The Sort column by key as the sqlite3 shell reads it.
    QStringList sortSpalte() const
    {
        QProcess p;
        p.start(QStandardPaths::findExecutable(u"sqlite3"_s),
            { m_strDatei, u"SELECT Sort FROM [TEXT] ORDER BY ID"_s });
        EXPECT_TRUE(p.waitForFinished(10000));
        QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
        if (!zeilen.isEmpty() && zeilen.back().isEmpty())
            zeilen.removeLast();
        return zeilen;
    }
    static QStringList zahlen(const QList<int>& werte)
    {
        QStringList s;
        for (int n : werte)
            s.append(QString::number(n));
        return s;
    }
    static void start(CDlgSortnrVerwaltung& dlg, const QString& strStart, const QString& strIntervall)
    {
        dlg.Feld(CDlgSortnrVerwaltung::IDC_START)->setText(strStart);
        dlg.Feld(CDlgSortnrVerwaltung::IDC_INTERVALL)->setText(strIntervall);
        dlg.findChild<QPushButton*>(u"ctl_1180"_s)->click();
    }
    /// Whether the hint line's text is drawn in `farbe` somewhere.
    static bool hinweisIn(CDlgSortnrVerwaltung& dlg, QColor farbe)
    {
        const QImage bild = dlg.Hinweis()->grab().toImage();
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                if (bild.pixelColor(x, y).rgb() == farbe.rgb())
                    return true;
        return false;
    }

    RecordingFeedback m_feedback;
    FakeKuvoDokument m_dokument { m_kuvo };
    std::vector<std::unique_ptr<CUndoData>> m_undo;
    CBildArray m_liste;
    QString m_strDatei;
    QList<int> m_hinweise;
};

} // namespace

// The stored levels select what they name; a code not offered, a missing token and a level
// after a blank one show blank; the level after the last used one stays open for a new key,
// every later one is disabled; OK stores the used levels only.
TEST_F(DlgSortierenTest, TheStoredLevelsAreShownAndOkStoresTheUsedOnes)
{
    struct Fall
    {
        const char* name;
        QByteArray ini;
        QStringList ebenen;
    };
    const Fall faelle[] = {
        { "date descending, description ascending", "[Sort]\nSortNr1=7;1\nSortRichtung1=0;1\n",
            { u"Bilddatumv"_s, u"Beschreibung+"_s, u" +"_s, u"- +"_s, u"- +"_s } },
        { "nothing stored: the defaults", "", { u"Bilddatum+"_s, u" +"_s, u"- +"_s, u"- +"_s, u"- +"_s } },
        { "a code not offered is blank", "[Sort]\nSortNr1=13;110\nSortRichtung1=1;0\n",
            { u" +"_s, u"- v"_s, u"- +"_s, u"- +"_s, u"- +"_s } },
        { "all five", "[Sort]\nSortNr1=101;12;8;10;6\nSortRichtung1=0;0;1;0\n",
            { u"Zusatz - Signaturv"_s, u"Bilddatum (nur Monat)v"_s, u"Bildgröße+"_s, u"Sortiernummerv"_s,
                u"Dateiname+"_s } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ini(f.ini);
        CDlgSortieren dlg;
        dlg.InitDialog();
        EXPECT_EQ(ebenen(dlg), f.ebenen);
    }
    // The combo boxes list the 24 labels alphabetically with the blank first.
    CDlgSortieren dlg;
    dlg.InitDialog();
    ASSERT_EQ(dlg.Combo(0)->count(), 24);
    EXPECT_EQ(dlg.Combo(0)->itemText(0), u" "_s);
    EXPECT_EQ(dlg.Combo(0)->itemText(1), u"Bemerkung"_s);
    EXPECT_EQ(dlg.Combo(0)->itemText(23), u"Zusatz - Signatur"_s);

    // Blanking level 2 blanks and disables 3 to 5; OK stores level 1 only.
    ini("[Sort]\nSortNr1=7;1;2;3\nSortRichtung1=0;1;1;1\n");
    CDlgSortieren zwei;
    zwei.InitDialog();
    EXPECT_TRUE(zwei.Combo(3)->isEnabled());
    zwei.Waehle(1, 0);
    EXPECT_EQ(ebenen(zwei), QStringList({ u"Bilddatumv"_s, u" +"_s, u"- +"_s, u"- +"_s, u"- +"_s }));
    SaveScreenshot(zwei, u"sortieren"_s);
    zwei.accept();
    EXPECT_EQ(zwei.m_nAnzahl, 1);
    EXPECT_EQ(zwei.m_nCodes[0], 7);
    EXPECT_EQ(zwei.m_nRichtung[0], 0);
    EXPECT_EQ(CIniFile::GetProgramString(SettingsKeys::Sort::SortNr1), u"7"_s);
    EXPECT_EQ(CIniFile::GetProgramString(SettingsKeys::Sort::SortRichtung1), u"0"_s);

    // No level: "0" and the empty text.
    CDlgSortieren keine;
    keine.InitDialog();
    keine.Waehle(0, 0);
    keine.accept();
    EXPECT_EQ(keine.m_nAnzahl, 0);
    EXPECT_EQ(CIniFile::GetProgramString(SettingsKeys::Sort::SortNr1), u"0"_s);
    EXPECT_EQ(CIniFile::GetProgramString(SettingsKeys::Sort::SortRichtung1), QString());
}

// A read-only INI keeps its bytes, and the sort dialog of 32807 still hands the frame its levels.
TEST_F(DlgSortierenTest, AReadOnlyIniStillSorts)
{
    ini("[Sort]\nSortNr1=1\nSortRichtung1=1\n");
    const QString strIni = m_tmp.file(u"Korvinax.ini"_s);
    const QByteArray bytes = TempTree::read(strIni);
    ASSERT_TRUE(QFile::setPermissions(strIni, QFileDevice::ReadOwner));
    auto* pTimer = new QTimer;
    pTimer->setInterval(10);
    QObject::connect(pTimer, &QTimer::timeout, pTimer, [pTimer] {
        auto* pDlg = qobject_cast<CDlgSortieren*>(QApplication::activeModalWidget());
        if (!pDlg || !pDlg->isVisible())
            return;
        pTimer->stop();
        pTimer->deleteLater();
        pDlg->Waehle(1, CBildArray::SORT_DATUM);
        pDlg->Check(1)->setChecked(false);
        pDlg->findChild<QPushButton*>(u"ctl_1"_s)->click();
    });
    pTimer->start();
    const std::optional<ISuchAnschluss::SortierWahl> wahl = NeuerSortierDialog()(nullptr);
    ASSERT_TRUE(wahl.has_value());
    EXPECT_EQ(wahl->codes, QList<int>({ CBildArray::SORT_BESCHREIBUNG, CBildArray::SORT_DATUM }));
    EXPECT_EQ(wahl->aufsteigend, QList<int>({ 1, 0 }));
    EXPECT_EQ(TempTree::read(strIni), bytes);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    ASSERT_TRUE(QFile::setPermissions(strIni, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

// Renumbering 3 marked of 10 pictures from 100 in steps of 5: they get 100, 105 and 110 in list
// order, in the database and in memory; the others keep theirs; each gets an undo entry.
TEST_F(DlgSortierenTest, RenumberingTheMarkedPicturesWritesThemInListOrder)
{
    const QList<int> sort { 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 };
    datenbank(sort, { 1, 4, 7 });
    auto pDlg = verwaltung();
    EXPECT_TRUE(pDlg->Markierte()->isChecked());
    EXPECT_EQ(pDlg->Markierte()->text(), u"Alle markierten Bilder (Anzahl = 3)"_s);
    EXPECT_EQ(pDlg->Alle()->text(), u"Alle angezeigten Bilder (Anzahl = 10)"_s);
    EXPECT_EQ(pDlg->Feld(CDlgSortnrVerwaltung::IDC_START)->text(), u"10"_s);
    EXPECT_EQ(pDlg->Feld(CDlgSortnrVerwaltung::IDC_INTERVALL)->text(), u"10"_s);
    m_hinweise.clear();
    start(*pDlg, u"100"_s, u"5"_s);
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
    EXPECT_EQ(sortSpalte(), zahlen({ 10, 100, 30, 40, 105, 60, 70, 110, 90, 100 }));
    EXPECT_EQ(m_hinweise, QList<int>({ 13, 14, 11 }));
    // Sorted by sort number afterwards: the statistic says so.
    EXPECT_EQ(pDlg->Hinweis()->text(), u"Bilder sind nach der Sortiernummer sortiert."_s);
    EXPECT_EQ(pDlg->Feld(CDlgSortnrVerwaltung::IDC_ERSTES_MARKIERT)->text(), u"100"_s);
    ASSERT_EQ(m_undo.size(), 3u);
    const int alt[] = { 20, 50, 80 };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_undo[i]->m_nSortAlt, alt[i]) << i;
        EXPECT_EQ(m_undo[i]->m_nSortNeu, 100 + 5 * int(i)) << i;
        EXPECT_TRUE(m_undo[i]->IsGeaendert()) << i;
    }
    SaveScreenshot(*pDlg, u"sortiernummern"_s);

    // All ten, from a negative start.
    pDlg->Alle()->click();
    pDlg->findChild<QCheckBox*>(u"ctl_2656"_s)->setChecked(false);
    start(*pDlg, u"-20"_s, u"1"_s);
    QList<int> neu;
    for (int i = 0; i < 10; ++i)
        neu.append(0);
    for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
        neu[int(m_liste.GetAt(i)->m_nKey - 1)] = -20 + int(i);
    EXPECT_EQ(sortSpalte(), zahlen(neu));
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
}

// What "Start" refuses before anything is written: the interval 0 (445, focus on the interval),
// a run whose last number would leave the signed 32-bit column, and fields that hold no whole
// number of their kind (the field keeps the focus).
TEST_F(DlgSortierenTest, StartRefusesBeforeWritingAnything)
{
    struct Fall
    {
        const char* name;
        QString strStart;
        QString strIntervall;
        QString strBox;
        int nFokus;
    };
    const Fall faelle[] = {
        { "interval 0", u"10"_s, u"0"_s, u"Das Intervall darf nicht 0 sein."_s,
            CDlgSortnrVerwaltung::IDC_INTERVALL },
        { "past the column", u"2147483000"_s, u"1000"_s,
            u"Das letzte Bild bekäme die Sortiernummer 2147492000; erlaubt sind Nummern von -2147483648 bis "
            u"2147483647.\nBitte wählen Sie eine kleinere Nummer des 1. Bildes oder ein kleineres Intervall. "
            u"Es wurde nichts geändert."_s,
            CDlgSortnrVerwaltung::IDC_START },
        { "interval past the signed range", u"1"_s, u"3000000000"_s,
            u"Bitte geben Sie eine ganze Zahl zwischen 0 und 2147483647 ein."_s,
            CDlgSortnrVerwaltung::IDC_INTERVALL },
        { "negative interval", u"1"_s, u"-5"_s, u"Bitte geben Sie eine positive ganze Zahl ein."_s,
            CDlgSortnrVerwaltung::IDC_INTERVALL },
        { "start no number", u"zehn"_s, u"5"_s, u"Bitte geben Sie eine ganze Zahl ein."_s,
            CDlgSortnrVerwaltung::IDC_START },
        { "start past the range", u"-3000000000"_s, u"5"_s,
            u"Bitte geben Sie eine ganze Zahl zwischen -2147483648 und 2147483647 ein."_s,
            CDlgSortnrVerwaltung::IDC_START },
    };
    const QList<int> sort { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    datenbank(sort, {});
    auto pDlg = verwaltung();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.shown.clear();
        pDlg->findChild<QPushButton*>(u"ctl_2"_s)->setFocus();
        start(*pDlg, f.strStart, f.strIntervall);
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(m_feedback.shown[0].second, f.strBox);
        EXPECT_EQ(QApplication::focusWidget(), pDlg->Feld(f.nFokus));
        EXPECT_EQ(sortSpalte(), zahlen(sort));
        EXPECT_TRUE(m_undo.empty());
    }
}

// The statistic: first and last picture, first and last marked one ("kein Bild markiert" for
// none), and whether the list keeps the direction of its first change, in green or dark red.
TEST_F(DlgSortierenTest, TheStatisticTellsWhetherTheListIsSortedBySortNumber)
{
    struct Fall
    {
        const char* name;
        QList<int> sort;
        QList<int> markiert;
        QStringList felder; // 2658, 2659, 2660, 2657
        bool bSortiert;
    };
    const Fall faelle[] = {
        { "up and down", { 10, 30, 20 }, { 1 }, { u"10"_s, u"20"_s, u"30"_s, u"30"_s }, false },
        { "down with a step of none", { 30, 20, 20, 10 }, { 0, 2 }, { u"30"_s, u"10"_s, u"30"_s, u"20"_s },
            true },
        { "all equal", { 5, 5, 5 }, {}, { u"5"_s, u"5"_s, u"kein Bild markiert"_s, u"kein Bild markiert"_s },
            true },
        { "flat, then down, then up", { 5, 5, 3, 4 }, {},
            { u"5"_s, u"4"_s, u"kein Bild markiert"_s, u"kein Bild markiert"_s }, false },
        { "empty list", {}, {},
            { u"kein Bild markiert"_s, u"kein Bild markiert"_s, u"kein Bild markiert"_s,
                u"kein Bild markiert"_s },
            true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        liste(f.sort, f.markiert);
        auto pDlg = verwaltung();
        const QStringList felder { pDlg->Feld(2658)->text(), pDlg->Feld(2659)->text(),
            pDlg->Feld(2660)->text(), pDlg->Feld(2657)->text() };
        EXPECT_EQ(felder, f.felder);
        EXPECT_EQ(pDlg->Hinweis()->text(),
            f.bSortiert ? u"Bilder sind nach der Sortiernummer sortiert."_s
                        : u"Bilder sind zur Zeit nicht nach der Sortiernummer sortiert."_s);
        EXPECT_TRUE(hinweisIn(*pDlg, f.bSortiert ? QColor(0, 128, 0) : QColor(128, 0, 0)));
        EXPECT_EQ(pDlg->Markierte()->isEnabled(), !f.markiert.isEmpty());
        EXPECT_EQ(pDlg->Markierte()->isChecked(), !f.markiert.isEmpty());
    }
    // "Sortieren" puts the list in ascending order and says so.
    liste({ 10, 30, 20 });
    auto pDlg = verwaltung();
    m_hinweise.clear();
    pDlg->findChild<QPushButton*>(u"ctl_2563"_s)->click();
    EXPECT_EQ(m_liste.GetAt(1)->m_nSort, 20);
    EXPECT_EQ(m_hinweise, QList<int>({ 11 }));
    EXPECT_EQ(pDlg->Hinweis()->text(), u"Bilder sind nach der Sortiernummer sortiert."_s);
}
