// "Farben / Kontrast ..." through the real main window, offscreen: the program starts on a
// database "Urlaub" of three JPEG pictures (made with QImage, their artist written by exiv2), the
// user selects the first, opens the colour dialog from the menu, turns red up fully, computes the
// copy, imports it and leaves with "Abbrechen". The grid and the panes show a fourth picture; the
// outside readers (sqlite3, exiv2) see its record and its file; the source is untouched and no
// undo entry was made. On the last picture, with the picture window open, "Vorschau" moves the
// window under the dialog and shows the red copy there; after the import the way forward leads to
// the new picture, and the window goes with the dialog. The command's enable rule: off without a
// selection and on a metafile.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBFarben.h"
#include "imaging/ImagingIds.h"
#include "resources/BefehlsIds.h"
#include "search/DlgUndo.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "shell/start/Features.h"
#include "shell/views/BildView.h"
#include "tests/platform/wmf/WmfTestDatei.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

class FarbenRahmenTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" as the current database with `nBilder` pictures whose store files `datei` writes
    /// (key i from 1), and the command file that shows them all. The database's folder.
    QString urlaub(int nBilder, const std::function<QByteArray(int i)>& datei, const QString& strEndung)
    {
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, nBilder, [&](int i, CBild& bild) {
            bild.SetText(u"Herkunft %1"_s.arg(i), CBild::TEXT_HERKUNFT);
            bild.SetText(u"Such %1"_s.arg(i), CBild::TEXT_SUCH1);
            bild.SetBildSize(320, 240);
            bild.SetExtention(strEndung);
        });
        for (int i = 1; i <= nBilder; ++i)
            m_tmp.write(
                u"Bilder/Urlaub/0000/%1.%2"_s.arg(i, 4, 10, QLatin1Char('0')).arg(strEndung), datei(i));
        urlaubEintragen(strPfad);
        return strPfad;
    }

    bool farbenAn()
    {
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        pFrame->BefehlsDaten()->AktualisiereAlle();
        QAction* pFarben = pFrame->Aktion(Res::ID_BB_FARBEN);
        return pFarben && pFarben->isEnabled();
    }
    static inline const QColor farben[] = { QColor(40, 90, 160), QColor(200, 120, 40), QColor(60, 160, 80) };
    /// The database "Urlaub" with three plain JPEGs of 320 x 240 in these colours.
    QString dreiBilder(int nQualitaet)
    {
        return urlaub(
            3,
            [nQualitaet](int i) {
                QImage bild(320, 240, QImage::Format_RGB32);
                bild.fill(farben[i - 1]);
                QByteArray bytes;
                QBuffer puffer(&bytes);
                puffer.open(QIODevice::WriteOnly);
                bild.save(&puffer, "JPG", nQualitaet);
                return bytes;
            },
            u"jpg"_s);
    }
    static QString ausgabe(const QString& programm, const QStringList& argumente)
    {
        QProcess p;
        p.start(programm, argumente);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static QByteArray sha256(const QString& strPfad)
    {
        QFile f(strPfad);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }
};

TEST_F(FarbenRahmenTest, TheColourDialogStoresARedCopyAsANewPictureAndLeavesTheSourceAsItWas)
{
    const QString strUrlaub = dreiBilder(92);
    const QString strQuelle = strUrlaub + u"/0000/0001.jpg"_s;
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(QProcess::execute(u"exiv2"_s,
                      { u"-M"_s, u"set Exif.Image.Artist Tester"_s,
                          strUrlaub + u"/0000/%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0')) }),
            0);
    const QByteArray quellHash = sha256(strQuelle);

    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 3);
    EXPECT_FALSE(farbenAn()) << "nothing selected";
    klickeZelle(0);
    ASSERT_TRUE(farbenAn());

    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBFarben>("Farben: Rot +100, Ausführen, Import, Abbrechen", [&](CDlgBBFarben& d) {
            EXPECT_EQ(d.IDD(), Res::IDD_BB_FARBEN);
            EXPECT_EQ(d.GetBild(), pDoc->GetBilder()[0]);
            d.GetRegler(CDlgBBFarben::ADD_ROT).SetPos(100);
            QTest::mouseClick(
                d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_AUSFUEHREN)), Qt::LeftButton);
            auto* pImport = d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_IMPORT));
            ASSERT_NE(pImport, nullptr);
            EXPECT_TRUE(pImport->isEnabled());
            QTest::mouseClick(pImport, Qt::LeftButton);
            SaveScreenshot(d, u"bb_farben"_s);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
        });
        pFrame->Aktion(Res::ID_BB_FARBEN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    // Four pictures in the grid and in the pane.
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 4);
    EXPECT_EQ(pFrame->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL), u"4"_s);
    EXPECT_EQ(pDoc->GetKuvo()->GetAnzahl(), 4);
    const CBild* pNeu = pDoc->GetBilder()[3];
    const QString strNeu = pNeu->GetBildPath();
    EXPECT_EQ(QFileInfo(strNeu).suffix(), u"jpg"_s);
    EXPECT_TRUE(strNeu.startsWith(strUrlaub)) << qPrintable(strNeu);

    // The new store file: red at its full, the rest as the source (JPEG tolerance).
    const QImage neu(strNeu);
    ASSERT_EQ(neu.size(), QSize(320, 240));
    for (const QPoint p :
        { QPoint(5, 5), QPoint(314, 5), QPoint(160, 120), QPoint(5, 234), QPoint(314, 234) }) {
        const QColor c(neu.pixel(p));
        EXPECT_GE(c.red(), 250) << p.x() << "," << p.y();
        EXPECT_NEAR(c.green(), farben[0].green(), 6) << p.x() << "," << p.y();
        EXPECT_NEAR(c.blue(), farben[0].blue(), 6) << p.x() << "," << p.y();
    }
    // The record as an outside reader sees it: the source's texts and size, the extension.
    const QString strZeile = ausgabe(u"sqlite3"_s,
        { strUrlaub + u"/Korvinax.db"_s,
            u"SELECT Beschreibung, Herkunft, Bildbreite, Bildhoehe, Extention FROM [TEXT] ORDER BY ID DESC LIMIT 1"_s });
    EXPECT_EQ(strZeile, u"Bild 1|Herkunft 1|320|240|jpg"_s);
    // The metadata came along; the source's file is byte for byte as it was.
    EXPECT_TRUE(ausgabe(u"exiv2"_s, { u"-pa"_s, strNeu }).contains(u"Tester"_s))
        << qPrintable(ausgabe(u"exiv2"_s, { u"-pa"_s, strNeu }));
    EXPECT_EQ(sha256(strQuelle), quellHash);
    EXPECT_EQ(pFrame->Features()->UndoListe()->GetAnzahl(), 0);
    beenden();
}

TEST_F(FarbenRahmenTest, ThePreviewShowsTheRedCopyInThePictureWindowWhichGoesWithTheDialog)
{
    dreiBilder(95);
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 3);
    klickeZelle(2);
    // The picture window is open beside the main window before the dialog starts.
    aktion(Res::ID_BILDFENSTER)->trigger();
    QApplication::processEvents();
    ASSERT_NE(pFrame->findChild<QDialog*>(u"dlg_146"_s), nullptr);
    ASSERT_TRUE(farbenAn());

    const auto knopf = [](QWidget& d, int nID) { return d.findChild<QPushButton*>(u"ctl_%1"_s.arg(nID)); };
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBFarben>("Farben: Rot +100, Ausführen, Vorschau, Import, >", [&](CDlgBBFarben& d) {
            ASSERT_EQ(d.GetBild(), pDoc->GetBilder()[2]);
            ASSERT_NE(knopf(d, Res::IDC_BB_VORSCHAU), nullptr);
            EXPECT_TRUE(knopf(d, Res::IDC_BB_VORSCHAU)->isEnabled()) << "the picture window is attached";
            EXPECT_FALSE(knopf(d, Res::IDC_BB_NAECHSTES)->isEnabled()) << "the last picture";
            d.GetRegler(CDlgBBFarben::ADD_ROT).SetPos(100);
            QTest::mouseClick(knopf(d, Res::IDC_BB_AUSFUEHREN), Qt::LeftButton);
            QTest::mouseClick(knopf(d, Res::IDC_BB_VORSCHAU), Qt::LeftButton);
            QApplication::processEvents();

            // The window now belongs to the dialog and shows the edited copy, not the source.
            const QDialog* pAlt = pFrame->findChild<QDialog*>(u"dlg_146"_s);
            EXPECT_TRUE(!pAlt || !pAlt->isVisible()) << "the main window's picture window went";
            auto* pFenster = d.findChild<QDialog*>(u"dlg_146"_s);
            ASSERT_NE(pFenster, nullptr);
            EXPECT_TRUE(pFenster->isVisible());
            EXPECT_TRUE(pFenster->windowTitle().startsWith(pDoc->GetBilder()[2]->GetBildPath()))
                << qPrintable(pFenster->windowTitle());
            auto* pFlaeche = pFenster->findChild<QWidget*>(u"bildflaeche"_s);
            ASSERT_NE(pFlaeche, nullptr);
            const QImage gezeigt = pFlaeche->grab().toImage();
            const QColor mitte = gezeigt.pixelColor(gezeigt.width() / 2, gezeigt.height() / 2);
            EXPECT_GE(mitte.red(), 245) << qPrintable(mitte.name());
            EXPECT_NEAR(mitte.green(), farben[2].green(), 8) << qPrintable(mitte.name());
            EXPECT_NEAR(mitte.blue(), farben[2].blue(), 8) << qPrintable(mitte.name());
            SaveScreenshot(*pFenster, u"bb_farben_vorschau"_s);

            // The import appends a fourth picture: the way forward opens and leads to it.
            QTest::mouseClick(knopf(d, Res::IDC_BB_IMPORT), Qt::LeftButton);
            ASSERT_EQ(pDoc->GetBilder().GetSize(), 4);
            EXPECT_TRUE(knopf(d, Res::IDC_BB_NAECHSTES)->isEnabled());
            EXPECT_TRUE(knopf(d, Res::IDC_BB_LETZTES)->isEnabled());
            QTest::mouseClick(knopf(d, Res::IDC_BB_NAECHSTES), Qt::LeftButton);
            EXPECT_EQ(d.GetBild(), pDoc->GetBilder()[3]);
            EXPECT_FALSE(knopf(d, Res::IDC_BB_NAECHSTES)->isEnabled());
            DialogSchritte::Druecken(knopf(d, 2));
        });
        pFrame->Aktion(Res::ID_BB_FARBEN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    // No window is left holding the dialog's picture; the picture window opens again on the
    // current picture.
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_NE(w->objectName(), u"dlg_146"_s) << "a picture window outlived its dialog";
    EXPECT_FALSE(aktion(Res::ID_BILDFENSTER)->isChecked());
    klickeZelle(0);
    aktion(Res::ID_BILDFENSTER)->trigger();
    QApplication::processEvents();
    auto* pFenster = pFrame->findChild<QDialog*>(u"dlg_146"_s);
    ASSERT_NE(pFenster, nullptr);
    EXPECT_TRUE(pFenster->windowTitle().startsWith(pDoc->GetBilder()[0]->GetBildPath()))
        << qPrintable(pFenster->windowTitle());
    beenden();
}

TEST_F(FarbenRahmenTest, TheCommandIsOffOnAMetafile)
{
    urlaub(
        2, [](int) { return WmfTestDatei::Rechteck(1440, 1440, 1440, 0x000000FFu); }, u"wmf"_s);
    CMainFrame* pFrame = starteFenster();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 2);
    klickeZelle(1);
    EXPECT_FALSE(farbenAn());
    // Other one-picture commands that work on metafiles stay on: the rule, not the selection.
    pFrame->BefehlsDaten()->AktualisiereAlle();
    ASSERT_NE(pFrame->Aktion(Res::ID_BILD_EXPORTIEREN), nullptr);
    EXPECT_TRUE(pFrame->Aktion(Res::ID_BILD_EXPORTIEREN)->isEnabled());
    beenden();
}

} // namespace
