// "Bild zerlegen ..." and "Bild zusammensetzen ..." through the real main window, offscreen: the
// program starts on a database "Urlaub" of five JPEG pictures of three sizes. The user cuts the
// selected first picture into 2 x 2 JPEG tiles; then marks all five, composes 2 x 2 and imports
// the composition. The grid gains a picture whose stored size sqlite3 reads as twice the first
// picture's, whose four quarters are the first four pictures stretched to that size, and the
// settings of "Ausführen" are in the program INI.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBZerlegen.h"
#include "imaging/DlgBBZusammensetzen.h"
#include "imaging/ImagingIds.h"
#include "resources/BefehlsIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QBuffer>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

using namespace Qt::StringLiterals;

namespace {

// The five pictures: their sizes (the first one's is the cell) and their colour ramps.
const QSize kGroessen[] = { { 160, 120 }, { 80, 60 }, { 320, 240 }, { 160, 120 }, { 200, 100 } };

// `i` counts from 0. Red rises across and blue down, so a shifted or mirrored tile stands out;
// green is a constant 60 * i, at most 240, and tells the pictures apart.
QImage rampe(int i)
{
    const QSize g = kGroessen[i];
    QImage bild(g, QImage::Format_RGB32);
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            bild.setPixel(x, y, qRgb(x * 255 / g.width(), 60 * i, y * 255 / g.height()));
    return bild;
}

// Mean absolute difference per colour channel: 0 for equal pictures, 2.0 when one of the three
// channels is off by 6 everywhere. `a` must not be empty and `b` must be at least as large, so the
// callers check the size first.
double mittlereAbweichung(const QImage& a, const QImage& b)
{
    qint64 summe = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            summe += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q));
        }
    return double(summe) / (3.0 * a.width() * a.height());
}

// Drives two dialogs in one program run: the tiles are written as files and leave the list alone,
// while the composition adds a sixth picture to it.
class ZerlegenZusammensetzenRahmenTest : public apptest::AppFixture
{
protected:
    QString fuenfBilder()
    {
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 5, [&](int i, CBild& bild) {
            // The callback's key counts from 1, the size table from 0. The records carry the true
            // sizes of the files written below.
            bild.SetBildSize(kGroessen[i - 1].width(), kGroessen[i - 1].height());
            bild.SetExtention(u"jpg"_s);
        });
        for (int i = 0; i < 5; ++i) {
            QByteArray bytes;
            QBuffer puffer(&bytes);
            puffer.open(QIODevice::WriteOnly);
            rampe(i).save(&puffer, "JPG", 95);
            m_tmp.write(u"Bilder/Urlaub/0000/%1.jpg"_s.arg(i + 1, 4, 10, QLatin1Char('0')), bytes);
        }
        urlaubEintragen(strPfad);
        return strPfad;
    }
    static QString ausgabe(const QString& programm, const QStringList& argumente)
    {
        QProcess p;
        p.start(programm, argumente);
        // Waits at most 20 seconds. If the program cannot be started the output is empty, and the
        // caller's comparison fails.
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Finds a control by its object name "ctl_<id>" and its type; nullptr when either does not
    // match.
    template<class T> static T* ctl(QWidget& d, int nID) { return d.findChild<T*>(u"ctl_%1"_s.arg(nID)); }
};

TEST_F(ZerlegenZusammensetzenRahmenTest, TilesOfTheSelectedPictureAndACompositionImported)
{
    const QString strUrlaub = fuenfBilder();
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 5);
    EXPECT_FALSE(aktion(Res::ID_BB_ZERLEGEN)->isEnabled()) << "nothing selected";
    EXPECT_TRUE(aktion(Res::ID_BB_ZUSAMMENSETZEN)->isEnabled()) << "a list is shown";

    // "Bild zerlegen": the first picture in 2 x 2 JPEG tiles.
    klickeZelle(0);
    ASSERT_TRUE(aktion(Res::ID_BB_ZERLEGEN)->isEnabled());
    const QString strKacheln = m_tmp.mkdir(u"Kacheln"_s);
    // Answers the save dialog in place of the user. The folder is captured by value, so the runner
    // does not depend on the local variable.
    FileDialogs::SetRunner([strKacheln](const FileDialogAnfrage&) {
        FileDialogErgebnis e;
        e.bOk = true;
        // Only the pattern for the names: the tiles become Urlaub[00001].jpg to Urlaub[00004].jpg.
        e.strPfad = strKacheln + u"/Urlaub.jpg"_s;
        return e;
    });
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBZerlegen>("Bild zerlegen: 2 x 2, abspeichern", [&](CDlgBBZerlegen& d) {
            EXPECT_EQ(d.IDD(), Res::IDD_BB_ZERLEGEN);
            EXPECT_EQ(d.parentWidget(), pFrame);
            EXPECT_EQ(d.GetBild(), pDoc->GetBilder()[0]);
            ctl<QRadioButton>(d, Res::IDC_ZL_MODUS_ANZAHL)->click();
            for (int nID : { Res::IDC_ZL_ANZAHL_X, Res::IDC_ZL_ANZAHL_Y }) {
                ctl<QSpinBox>(d, nID)->setValue(2);
                // setValue() does not emit editingFinished(), which Qt sends when the user leaves
                // the field or presses Enter, so the test emits it.
                emit ctl<QSpinBox>(d, nID)->editingFinished();
            }
            QTest::mouseClick(ctl<QPushButton>(d, Res::IDC_ZL_SPEICHERN), Qt::LeftButton);
            // Saving leaves the dialog open; trigger() returns only once button 2 has closed it.
            DialogSchritte::Druecken(ctl<QPushButton>(d, 2));
        });
        pFrame->Aktion(Res::ID_BB_ZERLEGEN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    // The runner is set through a static function and would outlive this test, so it is taken out
    // again.
    FileDialogs::SetRunner({});
    const QImage quelle = rampe(0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QImage kachel(strKacheln + u"/Urlaub[0000%1].jpg"_s.arg(i + 1));
        ASSERT_EQ(kachel.size(), QSize(80, 60));
        // Tiles count row by row: i = 2 is column 0, row 1 and starts at (0, 60). The tolerance of
        // 4.0 covers two JPEG passes, the store file's and the tile's, as the reference is the
        // ramp before any compression.
        EXPECT_LT(mittlereAbweichung(kachel, quelle.copy((i % 2) * 80, (i / 2) * 60, 80, 60)), 4.0);
    }

    // "Bild zusammensetzen": all five marked, 2 x 2, imported.
    for (qsizetype i = 0; i < 5; ++i)
        pDoc->GetBilder()[i]->m_nFlags |= CBild::FLAG_SELECTED;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBZusammensetzen>(
            "Bild zusammensetzen: 2 x 2, Import", [&](CDlgBBZusammensetzen& d) {
                EXPECT_EQ(d.IDD(), Res::IDD_BB_ZUSAMMENSETZEN);
                EXPECT_EQ(d.parentWidget(), pFrame);
                // Preselected because the pictures were marked before the dialog opened.
                EXPECT_TRUE(ctl<QRadioButton>(d, Res::IDC_ZS_MARKIERT)->isChecked());
                EXPECT_EQ(ctl<QRadioButton>(d, Res::IDC_ZS_MARKIERT)->text(),
                    u"Alle markierten Bilder (Anzahl = 5)"_s);
                // Two by two gives four cells for five marked pictures, so the fifth has no place
                // in the result.
                ctl<QSpinBox>(d, Res::IDC_ZS_SPALTEN)->setValue(2);
                ctl<QSpinBox>(d, Res::IDC_ZS_ZEILEN)->setValue(2);
                QTest::mouseClick(ctl<QPushButton>(d, Res::IDC_BB_AUSFUEHREN), Qt::LeftButton);
                ASSERT_NE(d.GetBitmapKopie(), nullptr);
                // Two cells of 160 x 120, the first picture's size, in each direction.
                EXPECT_EQ(d.GetBitmapKopie()->image.size(), QSize(320, 240));
                QTest::mouseClick(ctl<QPushButton>(d, Res::IDC_BB_IMPORT), Qt::LeftButton);
                DialogSchritte::Druecken(ctl<QPushButton>(d, 2));
            });
        pFrame->Aktion(Res::ID_BB_ZUSAMMENSETZEN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    // No message box may have come up during either dialog, not even for the picture left over.
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    // Fatal on failure, because index 5 is read below.
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 6);
    // A separate process reads the database while the program is still running, so the new record
    // has to be committed and not merely held in the program's list. The highest ID is the
    // imported picture.
    EXPECT_EQ(ausgabe(u"sqlite3"_s,
                  { strUrlaub + u"/Korvinax.db"_s,
                      u"SELECT Bildbreite || ' x ' || Bildhoehe FROM [TEXT] ORDER BY ID DESC LIMIT 1"_s }),
        u"320 x 240"_s);
    const QImage neu(pDoc->GetBilder()[5]->GetBildPath());
    ASSERT_EQ(neu.size(), QSize(320, 240));
    // The sources cover the cases of fitting: the first and fourth already have the cell's size,
    // the second is enlarged from 80 x 60 and the third reduced from 320 x 240. Cell i = 3 starts
    // at (160, 120).
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Each source as its JPEG file decodes, stretched to the cell.
        const QImage quelleI = QImage(strUrlaub + u"/0000/%1.jpg"_s.arg(i + 1, 4, 10, QLatin1Char('0')))
                                   .scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(mittlereAbweichung(neu.copy((i % 2) * 160, (i / 2) * 120, 160, 120), quelleI), 4.0);
    }
    // Read before the program ends, so the settings must be written while it runs and not only on
    // closing.
    EXPECT_EQ(iniWert(u"Dlg_Zusammensetzen"_s, u"Spaltenanzahl"_s), u"2"_s);
    EXPECT_EQ(iniWert(u"Dlg_Zusammensetzen"_s, u"Zeilenanzahl"_s), u"2"_s);
    EXPECT_EQ(iniWert(u"Dlg_Zusammensetzen"_s, u"HintergrundBrush"_s), u"-65281,-65281,6,0"_s);
    beenden();
}

} // namespace
