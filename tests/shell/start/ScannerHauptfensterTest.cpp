// The scanner commands through the real main window, offscreen, against SANE's test backend (a
// private configuration, no real bus): "Quelle auswählen ..." lists the two test devices and keeps
// the chosen one in the INI; "Scannen in Datenbank" with the feeder stores its ten pages into the
// open database one after another, each shown as it arrives, which the sqlite3 shell counts.

#include "tests/shell/AppFixture.h"

#include "admin/DlgScanner.h"
#include "admin/DlgScannerQuelle.h"
#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "resources/BefehlsIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/SaneTestBackend.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtGui/QImageReader>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace {

class ScannerHauptfensterTest : public apptest::AppFixture
{
protected:
    SaneTestBackend m_backend;
};

QString scannerSql(const QString& strDatei, const QString& sql)
{
    QProcess p;
    p.start(u"sqlite3"_s, { strDatei, sql });
    EXPECT_TRUE(p.waitForFinished(10000));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

TEST_F(ScannerHauptfensterTest, TheChosenSourceScansTheFeedersPagesIntoTheDatabase)
{
    const QString strUrlaub = iniMitDatenbank(u"urlaub"_s, u"Urlaub"_s, 0);
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();

    // 32771: both devices listed; test:1 chosen and kept.
    QStringList gelistet;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgScannerQuelle>("Quelle auswählen", [&](CDlgScannerQuelle& dlg) {
            QTreeWidget* pListe = dlg.Liste();
            for (int i = 0; i < pListe->topLevelItemCount(); ++i)
                gelistet.append(pListe->topLevelItem(i)->text(2));
            pListe->setCurrentItem(pListe->findItems(u"test:1"_s, Qt::MatchExactly, 2).value(0));
            EXPECT_TRUE(SaveScreenshot(dlg, u"scanner-quelle"_s));
            DialogSchritte::Druecken(dlg.findChild<QPushButton*>(u"ctl_1"_s));
        });
        QAction* pQuelle = aktion(Res::ID_SCANNER_QUELLE);
        ASSERT_TRUE(pQuelle->isEnabled());
        pQuelle->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_EQ(gelistet, QStringList({ u"test:0"_s, u"test:1"_s }));
    EXPECT_EQ(iniWert(u"Scanner"_s, u"Quelle"_s), u"test:1"_s);

    // Cancelling the choice keeps test:1.
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgScannerQuelle>("Quelle auswählen: Abbrechen", [](CDlgScannerQuelle& dlg) {
            dlg.Liste()->setCurrentItem(dlg.Liste()->topLevelItem(0));
            DialogSchritte::Druecken(dlg.findChild<QPushButton*>(u"ctl_2"_s));
        });
        aktion(Res::ID_SCANNER_QUELLE)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_EQ(iniWert(u"Scanner"_s, u"Quelle"_s), u"test:1"_s);

    // 32772: the source's window over the main window.
    QAction* pScannen = aktion(Res::ID_SCANNEN_DATENBANK);
    ASSERT_TRUE(pScannen->isEnabled());
    pScannen->trigger();
    CDlgScanner* pFenster = pFrame->findChild<CDlgScanner*>();
    ASSERT_TRUE(pFenster);
    ASSERT_TRUE(pFenster->isVisible());
    const auto waehlen = [pFenster](const char* name, const QString& text) {
        auto* pCombo = qobject_cast<QComboBox*>(pFenster->OptionFeld(QString::fromLatin1(name)));
        ASSERT_TRUE(pCombo) << name;
        pCombo->setCurrentIndex(pCombo->findText(text));
        QCoreApplication::processEvents();
    };
    waehlen("source", u"Automatic Document Feeder"_s);
    waehlen("mode", u"Gray"_s);
    waehlen("depth", u"8"_s);
    auto* pAufloesung = qobject_cast<QDoubleSpinBox*>(pFenster->OptionFeld(u"resolution"_s));
    ASSERT_TRUE(pAufloesung);
    pAufloesung->setValue(50);
    // Slowed a little through the table of further options, so every page can be watched arriving.
    auto* pLangsam = qobject_cast<QCheckBox*>(pFenster->OptionFeld(u"read-delay"_s));
    ASSERT_TRUE(pLangsam);
    pLangsam->setChecked(true);
    QCoreApplication::processEvents();
    pFenster->resize(pFenster->sizeHint().expandedTo(QSize(560, 620)));
    QTest::qWait(50);
    EXPECT_TRUE(SaveScreenshot(*pFenster, u"scanner"_s));

    QList<qsizetype> gesehen;
    QTimer beobachter;
    beobachter.setInterval(2);
    QObject::connect(&beobachter, &QTimer::timeout, [&] {
        const qsizetype n = pDoc->GetBilder().GetSize();
        if (gesehen.isEmpty() || gesehen.last() != n)
            gesehen.append(n);
    });
    beobachter.start();
    QTest::mouseClick(pFenster->ScannenKnopf(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pFenster->ScannenKnopf()->isEnabled(); }, 60000));
    // The pages stored last may still be appearing, one by one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !gesehen.isEmpty() && gesehen.last() >= 10; }, 10000));
    beobachter.stop();
    // Pages join the list one per tick of the store's timer. The 2 ms observer sees each step on a
    // quiet machine; on a busy one both timers can be overdue in one pass with the store's first,
    // so a single observation may take in two steps (seen once under a load of 30), never more.
    ASSERT_FALSE(gesehen.isEmpty());
    EXPECT_EQ(gesehen.first(), 0);
    EXPECT_EQ(gesehen.last(), 10);
    for (qsizetype i = 1; i < gesehen.size(); ++i)
        EXPECT_TRUE(gesehen[i] > gesehen[i - 1] && gesehen[i] - gesehen[i - 1] <= 2) << i;
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    const QString strDb = strUrlaub + u"/Korvinax.db"_s;
    EXPECT_EQ(
        scannerSql(strDb, u"SELECT count(*) FROM [TEXT] WHERE Herkunft = 'Bild ist vom Scanner'"_s), u"10"_s);
    for (const QString& strKey : scannerSql(strDb, u"SELECT ID FROM [TEXT]"_s).split(u'\n')) {
        const QString strDatei = pDoc->GetKuvo()->GetBildPath(QString(), strKey.toLongLong(), u"jpg"_s);
        EXPECT_EQ(QImageReader(strDatei).size(), QSize(157, 196)) << qPrintable(strDatei);
    }

    // "Schließen" closes the source; the main window goes on.
    QTest::mouseClick(pFenster->SchliessenKnopf(), Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(pFrame->findChild<CDlgScanner*>(), nullptr);
    beenden();
}
