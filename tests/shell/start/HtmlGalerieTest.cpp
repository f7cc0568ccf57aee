// The web gallery through the real main window, offscreen: twelve pictures shown, "HTML Seite
// erzeugen ..." from the command table, the folders typed into the sheet, the run, and then a
// real browser loads every page from a loopback server and checks pictures, links and anchors.
// "HTML Seite anzeigen" hands the start page to the desktop.

#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/shell/UrlEmpfaenger.h"

#include "core/list/BildArray.h"
#include "export/HtmlExport.h"
#include "export/HtmlPageAllg.h"
#include "resources/ResourceIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "tests/support/GalerieBrowser.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

class HtmlGalerieTest : public apptest::AppFixture
{
};

TEST_F(HtmlGalerieTest, ZwoelfBilderAlsGalerieImBrowser)
{
    if (galerie::BrowserProgramm().isEmpty())
        GTEST_SKIP() << "chromium-headless-shell is not installed (build.sh installs it)";
    // Captions and header lines from the file name, source copies linked from the pictures.
    schreibeIni(
        "[HTML]\r\nThumbnailUnterschrift=5\r\nBildUeberschrift=65\r\nBildUeberschriftText=Urlaub am "
        "\"Meer\" & mehr\r\nMitOriginalbild=1\r\nLinkImBild=1\r\nAnzProZeile=4\r\nZeilenProSeite=2\r\n");
    QStringList dateien;
    for (int i = 0; i < 12; ++i) {
        QImage bild(300 + 40 * i, 200 + 25 * (i % 3), QImage::Format_RGB32);
        bild.fill(QColor::fromHsv(30 * i, 160, 220));
        dateien.append(m_tmp.file(u"home/Fotos/Urlaub %1.jpg"_s.arg(i + 1)));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dateien.back()).path()));
        ASSERT_TRUE(bild.save(dateien.back(), "JPEG", 90));
    }
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    ASSERT_NE(pFrame, nullptr);
    pFrame->OnShowFiles(dateien);
    QApplication::processEvents();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 12);

    const QString strSeiten = m_tmp.file(u"home/Meine Galerie"_s);
    const QString strBilder = strSeiten + u"/Bilder #1"_s;
    UrlEmpfaenger desktop(u"file"_s);
    QString strHinweis;
    bool bAnzeigen = false;
    {
        DialogSchritte schritte;
        schritte.Bei<CHtmlExport>("HTML Seite erzeugen", [&](CHtmlExport& blatt) {
            CHtmlPageAllg& allg = blatt.Allg();
            QTest::keyClicks(allg.SeitenEdit(), strSeiten);
            QTest::keyClicks(allg.BilderEdit(), strBilder);
            blatt.resize(680, 640);
            SaveScreenshot(blatt, u"HtmlExport_Allgemein_Hauptfenster"_s);
            allg.ErzeugenKnopf()->click();
            strHinweis = allg.HinweisText()->text();
            bAnzeigen = allg.AnzeigenKnopf()->isEnabled();
            allg.AnzeigenKnopf()->click();
            DialogSchritte::Druecken(qobject_cast<QPushButton*>(blatt.AbbrechenKnopf()));
        });
        QAction* pAktion = pFrame->Aktion(Res::ID_HTML_SEITE);
        ASSERT_NE(pAktion, nullptr);
        ASSERT_TRUE(pAktion->isEnabled());
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    const QString strStart = strSeiten + u"/index0.htm"_s;
    EXPECT_EQ(strHinweis, strStart);
    EXPECT_TRUE(bAnzeigen);
    EXPECT_EQ(desktop.urls, (QList<QUrl> { QUrl::fromLocalFile(strStart) }));

    // Two index pages (4 × 2 per page) and twelve picture pages, checked by a real browser.
    QStringList seiten { u"index0.htm"_s, u"index1.htm"_s };
    for (int k = 0; k < 12; ++k)
        seiten << u"bild%1.htm"_s.arg(k);
    const galerie::Befund befund
        = galerie::Pruefen(strSeiten, seiten, testpaths::screenshotDir() + u"/HtmlGalerie.png"_s);
    ASSERT_TRUE(befund.gelaufen);
    EXPECT_TRUE(befund.fehler.isEmpty()) << befund.fehler.join(u'\n').toStdString();
    EXPECT_EQ(befund.seiten.size(), 14);
    // Index page 0: eight thumbnails and two navigation buttons.
    EXPECT_EQ(befund.seiten.value(u"index0.htm"_s).toObject().value(u"bilder"_s).toInt(), 10);
    // A picture page: the picture, its link to the copy and the up link with its anchor.
    const QJsonObject bild5 = befund.seiten.value(u"bild5.htm"_s).toObject();
    EXPECT_EQ(bild5.value(u"bilder"_s).toInt(), 4);
    EXPECT_EQ(bild5.value(u"anker"_s).toInt(), 1);

    // The check finds what is missing: a thumbnail and an anchor taken away.
    ASSERT_TRUE(QFile::remove(strBilder + u"/tn2.jpg"_s));
    QFile index1(strSeiten + u"/index1.htm"_s);
    ASSERT_TRUE(index1.open(QIODevice::ReadOnly));
    const QByteArray inhalt = index1.readAll().replace("name=\"bild9\"", "name=\"weg\"");
    index1.close();
    ASSERT_TRUE(index1.open(QIODevice::WriteOnly | QIODevice::Truncate));
    index1.write(inhalt);
    index1.close();
    const galerie::Befund kaputt = galerie::Pruefen(strSeiten, { u"index0.htm"_s, u"bild9.htm"_s });
    ASSERT_TRUE(kaputt.gelaufen);
    EXPECT_EQ(kaputt.fehler,
        (QStringList { u"index0.htm: nicht geladen Bilder%20%231/tn2.jpg"_s,
            u"index0.htm: Bilder%20%231/tn2.jpg gibt 404"_s, u"bild9.htm: Anker fehlt index1.htm#bild9"_s }));
    beenden();
}

} // namespace
