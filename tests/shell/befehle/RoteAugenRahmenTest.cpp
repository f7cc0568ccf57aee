// The red-eye tools through the real main window, offscreen: the program starts on a database
// "Urlaub" with one portrait (two red discs on skin, a JPEG made with QImage); the user selects it,
// opens "Rote Augen ..." from the menu, draws an ellipse over each disc with the mouse, runs
// "Ausführen" after each and imports the copy. The new store file's disc pixels no longer count as
// red, its skin is as before, the record is there for sqlite3, and the source file is byte for byte
// as it was. "Rote Augen (Alt)..." stands beside it in the menu and opens the older tool.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBRoteAugen.h"
#include "imaging/DlgBBRoteAugenNeu.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyBBBild.h"
#include "resources/BefehlsIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Runs both red-eye tools on a synthetic portrait and compares pixels before and after. These
// centres tie the parts together: portrait() paints the discs around them, ellipse() drags the
// mouse over them, and the checks read pixels there, so a change here moves all three. Both tests
// follow one order: portrait() creates the database before starteFenster(), a cell is selected,
// the command states are refreshed, and the dialog steps are queued before the action is
// triggered.
const QPoint kAugen[] = { QPoint(100, 120), QPoint(220, 120) };

// The helpers knopf() and ellipse() take base types, so the dialogs of the newer and the older
// tool can both be passed.
class RoteAugenRahmenTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" with one portrait of 320 x 240 as a JPEG; the database's folder.
    QString portrait()
    {
        // Size and extension in the record have to agree with the JPEG written further down.
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 1, [](int, CBild& bild) {
            bild.SetBildSize(320, 240);
            bild.SetExtention(u"jpg"_s);
        });
        QImage b(320, 240, QImage::Format_RGB32);
        b.fill(QColor(230, 190, 160));
        // Each disc has a radius of 12 pixels: (12, 0) gives 144 and is painted, (12, 1) gives 145
        // and stays skin.
        for (const QPoint m : kAugen)
            for (int y = -12; y <= 12; ++y)
                for (int x = -12; x <= 12; ++x)
                    if (x * x + y * y <= 144)
                        b.setPixel(m + QPoint(x, y), qRgb(200, 60, 60));
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        // The high quality keeps the colours close to the painted ones; the first test still
        // asserts that the decoded centres count as red.
        b.save(&puffer, "JPG", 95);
        m_tmp.write(u"Bilder/Urlaub/0000/0001.jpg"_s, bytes);
        urlaubEintragen(strPfad);
        return strPfad;
    }
    static QPushButton* knopf(QWidget& d, int nID) { return d.findChild<QPushButton*>(u"ctl_%1"_s.arg(nID)); }
    /// An ellipse over the disc at `m` (picture pixels at 1 : 1), drawn with the mouse.
    static void ellipse(CBasisBildbearbeitung& d, QPoint m)
    {
        CMyBBBild* pane = d.OriginalCtrl();
        // For the centre (100, 120) the drag runs from (99, 119) to (116, 136), 17 pixels in each
        // direction and thus more than the disc's radius of 12.
        QTest::mousePress(pane, Qt::LeftButton, {}, m - QPoint(1, 1));
        for (const QPoint p : { m, m + QPoint(8, 8), m + QPoint(16, 16) }) {
            // A move names no button as its cause, but lists the left one as held, which makes it
            // a drag. The pane coordinates equal the picture's because of the 1 : 1 scale.
            QMouseEvent e(QEvent::MouseMove, QPointF(p), pane->mapToGlobal(QPointF(p)), Qt::NoButton,
                Qt::LeftButton, {});
            QApplication::sendEvent(pane, &e);
        }
        QTest::mouseRelease(pane, Qt::LeftButton, {}, m + QPoint(16, 16));
    }
    // A file that cannot be opened gives an empty array, which never equals a real digest, so a
    // source lost during the test fails the comparison.
    static QByteArray sha256(const QString& strPfad)
    {
        QFile f(strPfad);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }
    // Source and result are judged by the program's own rule, not by a second threshold kept in
    // the test.
    static bool rot(QRgb p) { return CRoteAugenRegel::IstRot(qRed(p), qGreen(p), qBlue(p), 0); }
};

TEST_F(RoteAugenRahmenTest, TwoEyesDrawnAndToneddownAreImportedAndTheSourceStays)
{
    const QString strUrlaub = portrait();
    const QString strQuelle = strUrlaub + u"/0000/0001.jpg"_s;
    // Taken before the program starts, so that any later write to the source changes the
    // comparison.
    const QByteArray quellHash = sha256(strQuelle);
    {
        const QImage quelle(strQuelle);
        // Without this precondition the later check for "no longer red" could pass on a picture
        // that never had red eyes.
        for (const QPoint m : kAugen)
            ASSERT_TRUE(rot(quelle.pixel(m))) << "the source's eyes are red";
    }

    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 1);
    klickeZelle(0);
    pFrame->BefehlsDaten()->AktualisiereAlle();
    QAction* pRoteAugen = pFrame->Aktion(Res::ID_BB_ROTE_AUGEN);
    ASSERT_NE(pRoteAugen, nullptr);
    ASSERT_TRUE(pRoteAugen->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBRoteAugenNeu>(
            "Rote Augen: zwei Ellipsen, Ausführen, Import", [&](CDlgBBRoteAugenNeu& d) {
                EXPECT_EQ(d.IDD(), Res::IDD_BB_ROTE_AUGEN_NEU);
                ASSERT_EQ(d.GetBild(), pDoc->GetBilder()[0]);
                for (const QPoint m : kAugen) {
                    ellipse(d, m);
                    ASSERT_FALSE(d.IsBereichLeer());
                    // The buttons are brought up to date with the new selection before the click,
                    // as a disabled button would ignore it.
                    d.UpdateButtons();
                    QTest::mouseClick(knopf(d, Res::IDC_BB_AUSFUEHREN), Qt::LeftButton);
                }
                // One entry for each "Ausführen", so both ellipses were applied as separate steps.
                EXPECT_EQ(d.UndoListe().size(), 2);
                QTest::mouseClick(knopf(d, Res::IDC_BB_IMPORT), Qt::LeftButton);
                // The dialog is left with button 2 after the import; the picture already imported
                // stays in the document.
                DialogSchritte::Druecken(knopf(d, 2));
            });
        pRoteAugen->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    const QString strNeu = pDoc->GetBilder()[1]->GetBildPath();
    EXPECT_TRUE(strNeu.startsWith(strUrlaub)) << qPrintable(strNeu);
    const QImage neu(strNeu);
    ASSERT_EQ(neu.size(), QSize(320, 240));
    // The samples form a grid of step 3 within radius 9, so they keep 3 pixels away from the
    // disc's rim, where JPEG mixes red and skin. (9, 0) gives 81 and is tested, (9, 3) gives 90
    // and is skipped.
    for (const QPoint m : kAugen)
        for (int y = -9; y <= 9; y += 3)
            for (int x = -9; x <= 9; x += 3)
                if (x * x + y * y <= 81) {
                    EXPECT_FALSE(rot(neu.pixel(m + QPoint(x, y)))) << m.x() + x << "," << m.y() + y;
                }
    // The point (10, 10) lies far from both ellipses; the tolerance of 6 leaves room for JPEG
    // losses.
    const QColor haut(neu.pixel(10, 10));
    EXPECT_NEAR(haut.red(), 230, 6);
    EXPECT_NEAR(haut.green(), 190, 6);
    EXPECT_EQ(sha256(strQuelle), quellHash);
    // A separate process reads the database file, so the count shows what was really stored while
    // the program is still running: one row for the source, one for the import. If sqlite3 cannot
    // start, the output is empty and the comparison fails.
    QProcess sqlite;
    sqlite.start(u"sqlite3"_s, { strUrlaub + u"/Korvinax.db"_s, u"SELECT COUNT(*) FROM [TEXT]"_s });
    sqlite.waitForFinished(20000);
    EXPECT_EQ(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(), u"2"_s);
    beenden();
}

TEST_F(RoteAugenRahmenTest, TheOlderToolStandsBesideTheNewerAndOpensFromTheMenu)
{
    portrait();
    CMainFrame* pFrame = starteFenster();
    klickeZelle(0);
    pFrame->BefehlsDaten()->AktualisiereAlle();
    QMenu* pBB = nullptr;
    // The menu is recognised by its raw text, in which the ampersand marks the shortcut letter.
    for (QAction* a : pFrame->menuBar()->actions())
        if (a->text() == u"Bildbearbeitun&g"_s)
            pBB = a->menu();
    ASSERT_NE(pBB, nullptr);
    QStringList texte;
    for (QAction* a : pBB->actions())
        texte += a->text();
    const qsizetype nAlt = texte.indexOf(u"Rote Augen (Alt)..."_s);
    ASSERT_GE(nAlt, 0) << qPrintable(texte.join(u" | "_s));
    // value() returns an empty string past the end of the list, so a missing neighbour fails the
    // comparison without an invalid access.
    EXPECT_EQ(texte.value(nAlt + 1), u"Rote Augen ..."_s);

    QAction* pAlt = pFrame->Aktion(Res::ID_BB_ROTE_AUGEN_ALT);
    ASSERT_NE(pAlt, nullptr);
    ASSERT_TRUE(pAlt->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBRoteAugen>("Rote Augen (Alt): eine Ellipse, Ausführen", [&](CDlgBBRoteAugen& d) {
            EXPECT_EQ(d.IDD(), Res::IDD_BB_ROTE_AUGEN);
            // One eye is treated on purpose: the untouched second disc must still be red in the
            // copy, which shows that the change stays within the ellipse.
            ellipse(d, kAugen[0]);
            d.UpdateButtons();
            QTest::mouseClick(knopf(d, Res::IDC_BB_AUSFUEHREN), Qt::LeftButton);
            ASSERT_NE(d.GetBitmapKopie(), nullptr);
            EXPECT_FALSE(rot(d.GetBitmapKopie()->image.pixel(kAugen[0])));
            EXPECT_TRUE(rot(d.GetBitmapKopie()->image.pixel(kAugen[1])));
            DialogSchritte::Druecken(knopf(d, 2));
        });
        pAlt->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    // The dialog was left without an import, so the document still holds just the portrait.
    EXPECT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 1);
    beenden();
}

} // namespace
