// "Farben reduzieren ..." and "Transparenz ..." through the real main window, offscreen: the program
// starts on a database "Urlaub" of two JPEG pictures whose artist exiv2 wrote; the user selects the
// first, opens each dialog from the menu, imports its copy and exports it. The grid gains a picture
// whose store file decodes (a JPEG made from the palette copy, the magenta of the colour key, with
// the source's items); the GIF export keeps its small palette, and the PNG export of the colour key
// is a PNG to exiv2 (the program's PNGs carry no items).

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBColorKey.h"
#include "imaging/DlgBBFarbenReduzieren.h"
#include "imaging/ImagingIds.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QBuffer>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtGui/QImageReader>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

using namespace Qt::StringLiterals;

namespace {

class PaletteTransparenzRahmenTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" with two JPEGs of 320 x 240: a colour ramp with a black band at the top, the
    /// artist "Tester" written by exiv2. The database's folder.
    QString zweiBilder()
    {
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 2, [&](int i, CBild& bild) {
            bild.SetText(u"Herkunft %1"_s.arg(i), CBild::TEXT_HERKUNFT);
            bild.SetBildSize(320, 240);
            bild.SetExtention(u"jpg"_s);
        });
        for (int i = 1; i <= 2; ++i) {
            QImage bild(320, 240, QImage::Format_RGB32);
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    bild.setPixel(x, y, y < 40 ? qRgb(0, 0, 0) : qRgb(x * 255 / 319, y, 90 * i));
            QByteArray bytes;
            QBuffer puffer(&bytes);
            puffer.open(QIODevice::WriteOnly);
            bild.save(&puffer, "JPG", 95);
            const QString strDatei = u"Bilder/Urlaub/0000/%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0'));
            m_tmp.write(strDatei, bytes);
            EXPECT_EQ(QProcess::execute(u"exiv2"_s,
                          { u"-M"_s, u"set Exif.Image.Artist Tester"_s,
                              strPfad + u"/0000/%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0')) }),
                0);
        }
        urlaubEintragen(strPfad);
        return strPfad;
    }
    static QString ausgabe(const QString& programm, const QStringList& argumente)
    {
        QProcess p;
        p.start(programm, argumente);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static QPushButton* knopf(QWidget& d, int nID) { return d.findChild<QPushButton*>(u"ctl_%1"_s.arg(nID)); }
    /// The export of the dialog's copy into `strZiel`.
    static void exportiere(QWidget& d, const QString& strZiel)
    {
        FileDialogs::SetRunner([strZiel](const FileDialogAnfrage&) {
            FileDialogErgebnis e;
            e.bOk = true;
            e.strPfad = strZiel;
            return e;
        });
        QTest::mouseClick(knopf(d, Res::IDC_BB_EXPORT), Qt::LeftButton);
        FileDialogs::SetRunner({});
    }
    bool an(int nID)
    {
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        pFrame->BefehlsDaten()->AktualisiereAlle();
        QAction* p = pFrame->Aktion(nID);
        return p && p->isEnabled();
    }
};

TEST_F(PaletteTransparenzRahmenTest, BothDialogsImportTheirCopiesAndExportThemWithTheirPaletteOrAlpha)
{
    const QString strUrlaub = zweiBilder();
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    EXPECT_FALSE(an(Res::ID_BB_FARBEN_REDUZIEREN)) << "nothing selected";
    EXPECT_FALSE(an(Res::ID_BB_TRANSPARENZ));
    klickeZelle(0);
    ASSERT_TRUE(an(Res::ID_BB_FARBEN_REDUZIEREN));
    ASSERT_TRUE(an(Res::ID_BB_TRANSPARENZ));
    const QString strGif = m_tmp.path() + u"/palette.gif"_s;
    const QString strPng = m_tmp.path() + u"/transparent.png"_s;

    // "Farben reduzieren": octree with 32 colours, import, export as GIF.
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBFarbenReduzieren>(
            "Farben reduzieren: Octree 32, Import, GIF", [&](CDlgBBFarbenReduzieren& d) {
                EXPECT_EQ(d.IDD(), Res::IDD_BB_FARBEN_REDUZIEREN);
                EXPECT_EQ(d.GetBild(), pDoc->GetBilder()[0]);
                QTest::mouseClick(d.Radio(CDlgBBFarbenReduzieren::OCTREE), Qt::LeftButton);
                d.Anzahl().SetPos(32);
                QTest::mouseClick(knopf(d, Res::IDC_BB_AUSFUEHREN), Qt::LeftButton);
                ASSERT_NE(d.GetBitmapKopie(), nullptr);
                EXPECT_EQ(d.GetBitmapKopie()->image.format(), QImage::Format_Indexed8);
                QTest::mouseClick(knopf(d, Res::IDC_BB_IMPORT), Qt::LeftButton);
                exportiere(d, strGif);
                DialogSchritte::Druecken(knopf(d, 2));
            });
        pFrame->Aktion(Res::ID_BB_FARBEN_REDUZIEREN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 3);
    EXPECT_EQ(pFrame->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL), u"3"_s);
    {
        const QString strNeu = pDoc->GetBilder()[2]->GetBildPath();
        EXPECT_TRUE(strNeu.startsWith(strUrlaub)) << qPrintable(strNeu);
        QImageReader leser(strNeu);
        EXPECT_EQ(leser.format(), "jpeg");
        const QImage neu = leser.read();
        ASSERT_EQ(neu.size(), QSize(320, 240)) << qPrintable(leser.errorString());
        // The GIF's own colour table (its size in the header's packed byte) holds the 32 colours.
        QFile gifDatei(strGif);
        ASSERT_TRUE(gifDatei.open(QIODevice::ReadOnly));
        const QByteArray kopf = gifDatei.read(13);
        ASSERT_TRUE(kopf.startsWith("GIF8"));
        const auto gepackt = quint8(kopf[10]);
        ASSERT_TRUE(gepackt & 0x80) << "a global colour table";
        EXPECT_LE(2 << (gepackt & 7), 32);
        QImageReader gif(strGif);
        EXPECT_EQ(gif.read().size(), QSize(320, 240)) << qPrintable(gif.errorString());
    }

    // "Transparenz": the black band replaced by opaque magenta, import, export as PNG.
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBColorKey>("Transparenz: Schwarz bis 30, Import, PNG", [&](CDlgBBColorKey& d) {
            EXPECT_EQ(d.IDD(), Res::IDD_BB_COLORKEY);
            EXPECT_EQ(d.GetBild(), pDoc->GetBilder()[0]);
            for (auto k : { CDlgBBColorKey::ROT, CDlgBBColorKey::GRUEN, CDlgBBColorKey::BLAU })
                d.Bis(k)->setValue(30); // JPEG leaves the black a little off black
            QTest::mouseClick(knopf(d, Res::IDC_BB_IMPORT), Qt::LeftButton);
            exportiere(d, strPng);
            DialogSchritte::Druecken(knopf(d, 2));
        });
        pFrame->Aktion(Res::ID_BB_TRANSPARENZ)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 4);
    EXPECT_EQ(pFrame->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL), u"4"_s);
    const QImage neu(pDoc->GetBilder()[3]->GetBildPath());
    ASSERT_EQ(neu.size(), QSize(320, 240));
    const QColor band(neu.pixel(160, 20));
    EXPECT_GE(band.red(), 240) << qPrintable(band.name());
    EXPECT_LE(band.green(), 15) << qPrintable(band.name());
    EXPECT_GE(band.blue(), 240) << qPrintable(band.name());

    const QImage png(strPng);
    ASSERT_EQ(png.size(), QSize(320, 240));
    EXPECT_EQ(png.pixel(160, 20), 0xFFFF00FFu);
    // exiv2 reads the export as a PNG; the program's PNGs hold none of the source's items (only JPEG
    // and TIFF exports carry them), so none appears, while the imported JPEG has them.
    const QString strStruktur = ausgabe(u"exiv2"_s, { u"-pS"_s, strPng });
    EXPECT_TRUE(strStruktur.contains(u"STRUCTURE OF PNG FILE"_s)) << qPrintable(strStruktur);
    EXPECT_TRUE(strStruktur.contains(u"IDAT"_s)) << qPrintable(strStruktur);
    EXPECT_FALSE(ausgabe(u"exiv2"_s, { u"-pa"_s, strPng }).contains(u"Tester"_s));
    EXPECT_TRUE(ausgabe(u"exiv2"_s, { u"-pa"_s, pDoc->GetBilder()[3]->GetBildPath() }).contains(u"Tester"_s));
    beenden();
}

} // namespace
