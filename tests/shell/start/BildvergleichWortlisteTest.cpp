// "Bildvergleich ..." and "Sortierte Wortliste ..." end to end, offscreen: the program starts on
// "Urlaub", a database of 33 pictures whose stored thumbnails (JPEGs written by the sqlite3
// program) are three near-duplicates and 30 distinct patterns; ten pictures carry the remark
// "Strand". The comparison from the menu leaves the group of three in the grid and the count pane
// at 3, without writing the database (the sqlite3 program's checksum); the word list opens its
// window with one row per word and picture, and a double click there leaves the current
// database's key as it was.

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/BefehlsIds.h"
#include "search/DlgBildvergleich.h"
#include "search/DlgGrid.h"
#include "search/DlgTextliste.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QBuffer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <random>

using namespace Qt::StringLiterals;

namespace vergleich_wortliste {

constexpr int kBilder = 33;
constexpr int kDuplikate[3] = { 5, 17, 29 };

/// The stored thumbnail of `nKey`: blocks of random colours, one pattern per picture, the three
/// near-duplicates one pattern with a few blocks a little lighter.
QImage thumbnailVon(int nKey)
{
    const bool bDuplikat
        = std::find(std::begin(kDuplikate), std::end(kDuplikate), nKey) != std::end(kDuplikate);
    std::mt19937 zufall(bDuplikat ? 4242u : 1000u + unsigned(nKey));
    std::uniform_int_distribution<int> wert(20, 230);
    QImage bild(120, 90, QImage::Format_RGB32);
    for (int by = 0; by < 6; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            QColor c(wert(zufall), wert(zufall), wert(zufall));
            if (bDuplikat && bx == nKey % 8 && by == 0)
                c = c.lighter(104);
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 15; ++x)
                    bild.setPixelColor(bx * 15 + x, by * 15 + y, c);
        }
    return bild;
}

class BildvergleichWortlisteTest : public apptest::AppFixture
{
protected:
    QString urlaub()
    {
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, kBilder, [](int i, CBild& bild) {
            bild.SetBildSize(120, 90);
            if (i % 3 == 0)
                bild.SetText(u"Strand"_s, CBild::TEXT_BEMERKUNG);
        }) + u'/';
        QByteArray skript("BEGIN;\n");
        for (int nKey = 1; nKey <= kBilder; ++nKey) {
            QByteArray jpeg;
            QBuffer puffer(&jpeg);
            puffer.open(QIODevice::WriteOnly);
            EXPECT_TRUE(thumbnailVon(nKey).save(&puffer, "JPEG", 92));
            skript += "INSERT INTO THUMBNAIL (ID, Thumbnail) VALUES (" + QByteArray::number(nKey) + ", x'"
                + jpeg.toHex() + "');\n";
        }
        skript += "COMMIT;\n";
        EXPECT_EQ(sqlite(strPfad, QString(), skript), QByteArray());
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n" + eintrag(apptest::kKey2, u"Urlaub"_s, strPfad));
        return strPfad;
    }

    static QByteArray sqlite(const QString& strPfad, const QString& strBefehl, const QByteArray& eingabe = {})
    {
        QProcess p;
        QStringList arguments { CKuvo::MakeDatenbankFileName(strPfad, true) };
        if (!strBefehl.isEmpty())
            arguments << strBefehl;
        p.start(QStandardPaths::findExecutable(u"sqlite3"_s), arguments);
        p.write(eingabe);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        return p.readAllStandardOutput();
    }

    static QWidget* ctl(QWidget& d, int nID) { return d.findChild<QWidget*>(u"ctl_%1"_s.arg(nID)); }

    QList<qint64> gezeigt() const
    {
        QList<qint64> keys;
        for (const CBild* p : m_pApp->Dokument()->GetBilder())
            keys.append(p->m_nKey);
        return keys;
    }
    QString pane144() const { return m_pApp->Hauptfenster()->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL); }

    /// Runs command `nID` from the menu and presses the dialog's OK.
    void ausfuehren(unsigned nID)
    {
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        pFrame->AktualisiereMenue();
        QAction* pAktion = pFrame->Aktion(nID);
        ASSERT_NE(pAktion, nullptr);
        ASSERT_TRUE(pAktion->isEnabled()) << nID;
        DialogSchritte schritte;
        schritte.Bei<QDialog>(
            "Dialog", [&](QDialog& d) { DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, 1))); });
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
};

TEST_F(BildvergleichWortlisteTest, ComparisonLeavesTheNearDuplicatesAndTheWordListOpensItsWindow)
{
    if (QStandardPaths::findExecutable(u"sqlite3"_s).isEmpty())
        GTEST_SKIP() << "the sqlite3 program is needed";
    const QString strPfad = urlaub();
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    pFrame->resize(1100, 760);
    pFrame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pFrame));
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    const QByteArray pruefsumme = sqlite(strPfad, u".sha3sum"_s);
    ASSERT_FALSE(pruefsumme.isEmpty());

    ausfuehren(Res::ID_BILDVERGLEICH);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(gezeigt(), (QList<qint64> { 5, 17, 29 }));
    EXPECT_EQ(pane144(), u"3"_s);
    EXPECT_EQ(sqlite(strPfad, u".sha3sum"_s), pruefsumme) << "the comparison wrote nothing";
    QApplication::processEvents();
    SaveScreenshot(*pFrame, u"bildvergleich-ergebnis"_s);

    // The word list: "Bild" of every picture and "Strand" of every third, in their own window;
    // the grid keeps its three pictures.
    const QString strAlt = CKuvoIni::GetDefaultDB();
    ausfuehren(Res::ID_WORTLISTE);
    CDlgGrid* pGrid = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<CDlgGrid*>(w); p && p->isVisible())
            pGrid = p;
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid->Liste()->GetItemCount(), kBilder + kBilder / 3);
    EXPECT_EQ(pGrid->Liste()->GetItemText(0, 0), u"Bild"_s);
    EXPECT_EQ(pGrid->Liste()->GetItemText(kBilder, 0), u"Strand"_s);
    EXPECT_EQ(pGrid->Liste()->GetItemText(kBilder, 2), u"Urlaub"_s);
    EXPECT_EQ(gezeigt(), (QList<qint64> { 5, 17, 29 }));
    pGrid->resize(700, 420);
    QApplication::processEvents();
    SaveScreenshot(*pGrid, u"wortliste-hauptfenster"_s);

    // A double click goes to the row's picture; the current database stays the current one.
    const qint64 nKey = pGrid->ZeileBei(kBilder)->nKey;
    pGrid->OnDoppelklick(kBilder);
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), strAlt);
    QList<qint64> markiert;
    for (const CBild* p : pDoc->GetBilder())
        if (p->m_nFlags & CBild::FLAG_SELECTED)
            markiert.append(p->m_nKey);
    EXPECT_EQ(markiert, QList<qint64> { nKey });
    pGrid->close();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

} // namespace vergleich_wortliste
