// "Komprimierung ..." and "Externe Bildbearbeitung ..." through the real main window, offscreen:
// the program starts on a database "Urlaub" of two JPEGs. Both items of "Bildbearbeitung" are off
// until a picture is selected and off on a metafile. The compression dialog (no parent) encodes the
// first picture as JPEG 50 and imports it: the grid gains a picture whose store file is the preview's
// encoding, with "jpg" in its database row. The external-editing dialog copies the picture to the
// clipboard and takes back what another program put there.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBExtern.h"
#include "imaging/DlgBBKompress.h"
#include "imaging/ImagingIds.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "tests/platform/wmf/WmfTestDatei.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"

#include <QtCore/QBuffer>
#include <QtCore/QMimeData>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Tests two editing commands from their enabled state through to the result. The helpers generate
// pictures with known pixels, store them under the names their records expect, and query the
// actions after a refresh. In the compression test the encoded bytes are taken from the dialog and
// compared with the imported file once the dialog is gone. In the external-editing test the
// clipboard links the dialog with a simulated foreign program. The last test shows that a selected
// picture alone does not enable the commands.
class KompressExternRahmenTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" with `nBilder` store files that `datei` writes (key i from 1). Its folder.
    QString urlaub(int nBilder, const std::function<QByteArray(int i)>& datei, const QString& strEndung)
    {
        // The same extension goes into the record and into the file name below, so that the path
        // built from the record leads to the file.
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, nBilder, [&](int, CBild& bild) {
            bild.SetBildSize(320, 240);
            bild.SetExtention(strEndung);
        });
        for (int i = 1; i <= nBilder; ++i)
            m_tmp.write(
                u"Bilder/Urlaub/0000/%1.%2"_s.arg(i, 4, 10, QLatin1Char('0')).arg(strEndung), datei(i));
        urlaubEintragen(strPfad);
        return strPfad;
    }
    // Red starts at 30 * i and wraps at 256, green equals the row, and blue alternates between 0
    // and 180 in squares of 20 pixels. For i = 1 red is 30 at x = 0 and back to 0 at x = 226. The
    // key thus makes pictures distinguishable, and none equals its own mirror image.
    static QImage verlauf(int i)
    {
        QImage bild(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                bild.setPixel(x, y, qRgb((x + 30 * i) % 256, y, ((x / 20 + y / 20) % 2) * 180));
        return bild;
    }
    // Encodes in memory; the quality -1 leaves the choice to Qt's default for the format.
    static QByteArray kodiert(const QImage& bild, const char* format, int nQualitaet = -1)
    {
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        bild.save(&puffer, format, nQualitaet);
        return bytes;
    }
    static QPushButton* knopf(QWidget& d, int nID) { return d.findChild<QPushButton*>(u"ctl_%1"_s.arg(nID)); }
    bool an(int nID)
    {
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        // The states are refreshed first, as the action would otherwise show what held before the
        // last selection. An ID without an action counts as off.
        pFrame->BefehlsDaten()->AktualisiereAlle();
        QAction* p = pFrame->Aktion(nID);
        return p && p->isEnabled();
    }
    bool imMenue(int nID, const QString& strText)
    {
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        QAction* pAktion = pFrame->Aktion(nID);
        // The & that marks a shortcut letter is stripped before comparing; text() returns a copy,
        // so the menu itself is unchanged.
        if (!pAktion || pAktion->text().remove(u'&') != strText)
            return false;
        // Looks for the action directly inside "Bildbearbeitung", not in its submenus. The result
        // is false as well when there is no such menu.
        for (QAction* pOben : pFrame->menuBar()->actions())
            if (pOben->menu() && pOben->text().remove(u'&') == u"Bildbearbeitung"_s)
                return pOben->menu()->actions().contains(pAktion);
        return false;
    }
};

TEST_F(KompressExternRahmenTest, AJpeg50PreviewJoinsTheDatabaseAsItWasShown)
{
    const QString strUrlaub = urlaub(
        2, [](int i) { return kodiert(verlauf(i), "JPG", 92); }, u"jpg"_s);
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    EXPECT_FALSE(an(Res::ID_BB_KOMPRIMIERUNG)) << "nothing selected";
    EXPECT_FALSE(an(Res::ID_BB_EXTERN));
    klickeZelle(0);
    ASSERT_TRUE(an(Res::ID_BB_KOMPRIMIERUNG));
    ASSERT_TRUE(an(Res::ID_BB_EXTERN));
    EXPECT_TRUE(imMenue(Res::ID_BB_KOMPRIMIERUNG, u"Komprimierung ..."_s));
    EXPECT_TRUE(imMenue(Res::ID_BB_EXTERN, u"Externe Bildbearbeitung ..."_s));

    QByteArray vorschau;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBKompress>("Kompression: JPEG 50, Ausführen, Import", [&](CDlgBBKompress& d) {
            EXPECT_EQ(d.IDD(), Res::IDD_BB_KOMPRESS);
            EXPECT_EQ(d.parentWidget(), nullptr);
            EXPECT_EQ(d.GetBild(), pDoc->GetBilder()[0]);
            // The quality has to be set before the run, because the click encodes with the value
            // of that moment.
            d.Qualitaet().SetPos(50);
            QTest::mouseClick(knopf(d, Res::IDC_BB_AUSFUEHREN), Qt::LeftButton);
            // Kept in a variable outside the step, since the dialog no longer exists when the
            // stored file is compared.
            vorschau = d.Kodiert();
            ASSERT_TRUE(knopf(d, Res::IDC_BB_IMPORT)->isEnabled());
            QTest::mouseClick(knopf(d, Res::IDC_BB_IMPORT), Qt::LeftButton);
            DialogSchritte::Druecken(knopf(d, 2));
        });
        pFrame->Aktion(Res::ID_BB_KOMPRIMIERUNG)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    ASSERT_FALSE(vorschau.isEmpty());
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 3);
    EXPECT_EQ(pFrame->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL), u"3"_s);
    const QString strNeu = pDoc->GetBilder()[2]->GetBildPath();
    EXPECT_TRUE(strNeu.startsWith(strUrlaub)) << qPrintable(strNeu);
    EXPECT_TRUE(strNeu.endsWith(u".jpg"_s)) << qPrintable(strNeu);
    QFile neu(strNeu);
    ASSERT_TRUE(neu.open(QIODevice::ReadOnly));
    // The comparison is byte for byte: the import has to store the preview's encoding itself.
    // Encoding the picture again could change the bytes.
    EXPECT_EQ(neu.readAll(), vorschau);
    // The row as an outside reader sees it.
    QProcess sqlite;
    sqlite.start(u"sqlite3"_s,
        { CKuvo::MakeDatenbankFileName(strUrlaub + u'/', true),
            u"SELECT Extention FROM [TEXT] ORDER BY ID DESC LIMIT 1"_s });
    // Also fails when sqlite3 cannot be started, so a missing tool is reported here and not as a
    // wrong extension.
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(), u"jpg"_s);
    beenden();
}

TEST_F(KompressExternRahmenTest, TheExternalEditorsPictureBecomesTheCopy)
{
    // PNG keeps the pixels exactly, which allows the strict comparisons with verlauf(1) at the
    // end.
    urlaub(
        1, [](int i) { return kodiert(verlauf(i), "PNG"); }, u"png"_s);
    CMainFrame* pFrame = starteFenster();
    klickeZelle(0);
    ASSERT_TRUE(an(Res::ID_BB_EXTERN));
    // Mirrored left to right, so the edited picture cannot be mistaken for the original that the
    // dialog put on the clipboard.
    const QImage bearbeitet = verlauf(1).mirrored(true, false);
    QImage kopie, ablage;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBExtern>("Externe Bildbearbeitung: kopieren, holen", [&](CDlgBBExtern& d) {
            EXPECT_EQ(d.IDD(), Res::IDD_BB_EXTERN);
            EXPECT_EQ(d.parentWidget(), nullptr);
            // Switched on before anything is copied. No button is clicked to fetch the picture, so
            // the dialog has to take it over by itself.
            d.SetAuto(true);
            QTest::mouseClick(knopf(d, Res::IDC_EX_ORIGINAL_KOPIEREN), Qt::LeftButton);
            ablage = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
            // The clipboard takes ownership of the object, so it is not deleted here. Handing over
            // encoded PNG bytes instead of a QImage imitates another program.
            auto* pDaten = new QMimeData;
            pDaten->setData(u"image/png"_s, kodiert(bearbeitet, "PNG"));
            QGuiApplication::clipboard()->setMimeData(pDaten);
            // Waits with the event loop running, long enough for three periods of kTakt, so that
            // the dialog gets its turn to notice the new content.
            QTest::qWait(3 * CDlgBBExtern::kTakt);
            // If the dialog has no copy, kopie stays a null image and the comparison below fails.
            if (const GdiBitmap* p = d.GetBitmapKopie())
                kopie = p->image.convertToFormat(QImage::Format_RGB32);
            DialogSchritte::Druecken(knopf(d, 2));
        });
        pFrame->Aktion(Res::ID_BB_EXTERN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_EQ(ablage, verlauf(1));
    EXPECT_EQ(kopie, bearbeitet);
    // Empties the clipboard, which belongs to the whole application, so the picture does not reach
    // a later test.
    QGuiApplication::clipboard()->clear();
    beenden();
}

TEST_F(KompressExternRahmenTest, BothCommandsAreOffOnAMetafile)
{
    urlaub(
        1, [](int) { return WmfTestDatei::Rechteck(1440, 1440, 1440, 0x000000FFu); }, u"wmf"_s);
    starteFenster();
    // Makes sure that the metafile is listed and can be selected. The commands being off then
    // comes from the kind of picture and not from an empty grid.
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 1);
    klickeZelle(0);
    EXPECT_FALSE(an(Res::ID_BB_KOMPRIMIERUNG));
    EXPECT_FALSE(an(Res::ID_BB_EXTERN));
    beenden();
}

} // namespace
