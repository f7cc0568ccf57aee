// The facts on databases through the whole program, offscreen: three registered databases,
// the information on the open one, the table of all databases whose double click opens
// another, and the remark written from the management. The modal dialogs are answered by a
// step list.

#include "admin/AdminIds.h"
#include "admin/DlgBemerkung.h"
#include "admin/DlgFreeSpeicher.h"
#include "admin/DlgInfo.h"
#include "admin/DlgInfoKuvoAll.h"
#include "admin/DlgKuvoVerwaltung.h"
#include "admin/Laufwerk.h"
#include "core/db/KuvoIni.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "ui/controls/NeuListCtrl.h"
#include "ui/tree/NeuTreeCtrl.h"
#include "ui/work/PfadAnfrage.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Walks through the dialogs that report on databases and drives, and checks what they leave
// behind. dreiDatenbanken() creates the databases and the configuration and has to run before
// starten(). Each dialog is answered by a step list filled before the action is triggered, and
// Fertig() afterwards confirms that every step had its turn. The first test carries one program
// run through information, table and management, so the table's double click changes the database
// that is open from then on. The second test compares the drive list with what CLaufwerk reports.
const char* const kUrlaub = "{0A1B2C3D-0000-4000-8000-000000000011}";
const char* const kArchiv = "{0A1B2C3D-0000-4000-8000-000000000012}";
const char* const kGarten = "{0A1B2C3D-0000-4000-8000-000000000013}";

class DatenbankInfoFensterTest : public apptest::AppFixture
{
protected:
    /// Three databases, "Urlaub" current.
    void dreiDatenbanken()
    {
        // The picture counts 5, 12 and 2 all differ, so a count read from a dialog or from the
        // document identifies its database.
        m_strUrlaub = datenbank(u"home/Bilder/Urlaub"_s, u"Urlaub"_s, 5);
        m_strArchiv = datenbank(u"home/Bilder/Archiv"_s, u"Archiv"_s, 12);
        m_strGarten = datenbank(u"home/Bilder/Garten"_s, u"Garten"_s, 2);
        // The paths go into the ini with a slash at the end, while the members keep them without
        // one. Comparisons therefore use cleanPath(), and file names are appended with their own
        // slash.
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nAnzDB=3\nDefaultDB=") + kUrlaub
            + "\n[Datenbank_Alle]\n" + kUrlaub + "=0\n" + kArchiv + "=0\n" + kGarten
            + "=0\n[Kurzhilfe]\nShow=0\n" + eintrag(kUrlaub, u"Urlaub"_s, m_strUrlaub + u'/')
            + eintrag(kArchiv, u"Archiv"_s, m_strArchiv + u'/')
            + eintrag(kGarten, u"Garten"_s, m_strGarten + u'/'));
    }

    // Folders of the databases, filled by dreiDatenbanken() and empty before it.
    QString m_strUrlaub;
    QString m_strArchiv;
    QString m_strGarten;
};

TEST_F(DatenbankInfoFensterTest, TheUserLooksAtTheFactsOpensAnotherDatabaseAndWritesARemark)
{
    dreiDatenbanken();
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    pFrame->resize(1000, 700);
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    ASSERT_EQ(pDoc->GetKuvo()->GetName(), u"Urlaub"_s);
    // Brings the state of the actions up to date before isEnabled() is read.
    pFrame->AktualisiereMenue();

    // The information shows the open database.
    QAction* pInfo = pFrame->Aktion(Res::ID_DATENBANK_INFO);
    ASSERT_NE(pInfo, nullptr);
    ASSERT_TRUE(pInfo->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgInfo>("Datenbankinformationen", [&](CDlgInfo& d) {
            EXPECT_EQ(d.Feld(Res::IDC_INFO_NAME)->text(), u"Urlaub"_s);
            EXPECT_EQ(QDir::cleanPath(d.Feld(Res::IDC_INFO_VERZEICHNIS)->text()), m_strUrlaub);
            EXPECT_EQ(d.Feld(Res::IDC_INFO_ANZAHL)->text(), u"5"_s);
            EXPECT_EQ(d.Version()->text(), u"SQLite"_s);
            EXPECT_TRUE(d.Kopien()->isChecked());
            // The button with control number 2 ends the dialog; until then trigger() does not
            // return.
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
        });
        pInfo->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }

    // The table of all databases: a double click on "Archiv" opens it in the window.
    QAction* pAlle = pFrame->Aktion(Res::ID_ALLE_DATENBANKEN);
    ASSERT_NE(pAlle, nullptr);
    ASSERT_TRUE(pAlle->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgInfoKuvoAll>("Alle Datenbanken", [&](CDlgInfoKuvoAll& d) {
            // The count may have finished before this step runs, and a spy created afterwards
            // would wait in vain for a signal already sent. So the state is asked first, and the
            // wait happens only if work is left.
            if (!d.IsZaehlungFertig()) {
                QSignalSpy fertig(&d, &CDlgInfoKuvoAll::ZaehlungFertig);
                ASSERT_TRUE(fertig.wait(10000));
            }
            CNeuListCtrl* pListe = d.Liste();
            ASSERT_EQ(pListe->GetItemCount(), 3);
            // Row 0 is verified before the click is aimed at it. Archiv stands there although the
            // configuration names Urlaub first.
            EXPECT_EQ(pListe->GetItemText(0, CDlgInfoKuvoAll::SPALTE_NAME), u"Archiv"_s);
            EXPECT_EQ(pListe->GetItemText(0, CDlgInfoKuvoAll::SPALTE_ANZAHL), u"12"_s);
            const QPoint punkt = pListe->visualRect(pListe->model()->index(0, 0)).center();
            // The double click closes the dialog, so it is left to the event loop and comes after
            // this step has returned. Row position and list pointer are copied into the lambda
            // because the locals no longer exist then.
            QTimer::singleShot(0, pListe->viewport(),
                [pListe, punkt] { QTest::mouseDClick(pListe->viewport(), Qt::LeftButton, {}, punkt); });
        });
        pAlle->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    // Lets work still queued after the dialog run before the document is examined.
    QApplication::processEvents();
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), QString::fromLatin1(kArchiv));
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    EXPECT_EQ(pDoc->GetKuvo()->GetName(), u"Archiv"_s);
    EXPECT_EQ(pDoc->GetKuvo()->GetAnzahl(), 12);
    EXPECT_TRUE(pFrame->windowTitle().contains(u"Archiv"_s)) << qPrintable(pFrame->windowTitle());

    // The management's "Bemerkung ..." writes the remark of "Garten", and nothing else.
    const QString strInfo = m_strGarten + u"/Korvinax.info"_s;
    // Taken before the management opens, as the reference for the comparison by lines below.
    const QByteArray vorher = TempTree::read(strInfo);
    QAction* pVerwaltung = pFrame->Aktion(Res::ID_DATENBANKVERWALTUNG);
    ASSERT_NE(pVerwaltung, nullptr);
    {
        DialogSchritte schritte;
        // The steps are served in this order: the management opens the remark dialog, the remark
        // is confirmed, and the management is then visited a second time to be closed. That is why
        // its class appears twice.
        schritte.Bei<CDlgKuvoVerwaltung>("Verwaltung: Bemerkung ...", [](CDlgKuvoVerwaltung& d) {
            CNeuTreeCtrl* pBaum = d.Baum();
            // MatchRecursive finds the database at whatever depth of the tree it stands; exactly
            // one hit is required, so the name has to be unique.
            const QList<QTreeWidgetItem*> treffer
                = pBaum->findItems(u"Garten"_s, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(treffer.size(), 1);
            pBaum->setCurrentItem(treffer.first());
            QPushButton* pKnopf = d.Knopf(Res::IDC_VERW_BEMERKUNG);
            ASSERT_TRUE(pKnopf->isEnabled());
            DialogSchritte::Druecken(pKnopf);
        });
        schritte.Bei<CDlgBemerkung>("Bemerkung", [](CDlgBemerkung& d) {
            EXPECT_EQ(d.NameFeld()->text(), u"Garten"_s);
            d.BemerkungFeld()->setFocus();
            QTest::keyClicks(d.BemerkungFeld(), u"Rosen und Äpfel"_s);
            DialogSchritte::Druecken(d.OkKnopf());
        });
        schritte.Bei<CDlgKuvoVerwaltung>("Verwaltung: Abbrechen",
            [](CDlgKuvoVerwaltung& d) { DialogSchritte::Druecken(d.Knopf(Res::IDC_VERW_ABBRECHEN)); });
        pVerwaltung->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    const QList<QByteArray> alt = vorher.split('\n');
    const QList<QByteArray> neu = TempTree::read(strInfo).split('\n');
    // Equal line counts are required first, since the loop uses one index for both lists. It also
    // rules out an added or lost line.
    ASSERT_EQ(alt.size(), neu.size());
    int nGeaendert = 0;
    for (qsizetype i = 0; i < alt.size(); ++i) {
        if (alt[i] == neu[i])
            continue;
        ++nGeaendert;
        EXPECT_TRUE(alt[i].startsWith("Bemerkung=")) << alt[i].constData();
        // Windows-1252 as the info file has always been written.
        EXPECT_EQ(neu[i].trimmed(), QByteArray("Bemerkung=Rosen und \xC4pfel"));
    }
    // Exactly one line may differ; 0 would mean that the remark was never written.
    EXPECT_EQ(nGeaendert, 1);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

// "Freier Speicher ..." from the menu: the drives of this machine fill the list, asked on the path
// helper's workers while the dialog stays responsive; "Schließen" closes it at once.
TEST_F(DatenbankInfoFensterTest, TheFreeSpaceOfEveryDriveIsShown)
{
    dreiDatenbanken();
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    pFrame->AktualisiereMenue();
    QAction* pFrei = pFrame->Aktion(Res::ID_FREIER_SPEICHER);
    ASSERT_NE(pFrei, nullptr);
    ASSERT_TRUE(pFrei->isEnabled());
    // The expected drives are read before the dialog opens and compared row by row, so their order
    // has to agree as well as their number.
    const QList<LAUFWERK> laufwerke = CLaufwerk::Liste();
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgFreeSpeicher>("Freier Speicher", [&](CDlgFreeSpeicher& d) {
            // Waits only while the query is still running; once it is done, the signal would not
            // come again and the wait would time out.
            if (d.GetZustand() == CDlgFreeSpeicher::ZUSTAND_LAEUFT) {
                QSignalSpy fertig(&d, &CDlgFreeSpeicher::Fertig);
                ASSERT_TRUE(fertig.wait(10000));
            }
            CNeuListCtrl* pListe = d.Liste();
            ASSERT_EQ(pListe->GetItemCount(), laufwerke.size());
            for (int i = 0; i < laufwerke.size(); ++i) {
                EXPECT_EQ(pListe->GetItemText(i, 0), laufwerke.at(i).strWurzel);
                EXPECT_EQ(pListe->GetItemText(i, 1), CLaufwerk::ArtText(laufwerke.at(i).art));
                // Free space changes while the test runs, so the column only has to hold some
                // text, not a particular value.
                EXPECT_FALSE(pListe->GetItemText(i, 2).isEmpty());
            }
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
        });
        pFrei->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    // Workers may outlast the dialog that asked them, so the check sets the upper limit kWorker
    // and does not demand zero.
    EXPECT_LE(CPfadAnfrage::Dienst().workersAlive()->load(), CPfadAnfrage::kWorker);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

} // namespace
