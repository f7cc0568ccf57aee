// The web gallery through the real main window, offscreen: twelve pictures shown (three of them
// TIFFs, one a camera JPEG standing on its side by its Orientation tag), "HTML Seite erzeugen ..."
// from the command table, the folders typed into the sheet, the run at the pictures' own size, and
// then a real browser loads every page from a loopback server and checks pictures, links and
// anchors. "HTML Seite anzeigen" hands the start page to the desktop. A gallery written into a
// database's folder keeps the files there on "Nein" and never deletes the database on "Ja". A
// layout of its own (file names, heading, a text link) is saved as a settings file, the defaults
// loaded over it and the file loaded back, and the gallery made from it passes the browser too.

#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/shell/UrlEmpfaenger.h"

#include "core/list/BildArray.h"
#include "export/HtmlExport.h"
#include "export/HtmlPageAllg.h"
#include "export/HtmlPageDateinamen.h"
#include "export/HtmlPageLayout.h"
#include "export/HtmlPageNavigationEx.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "shell/doc/KorvinaxDoc.h"
#include "tests/support/GalerieBrowser.h"
#include "tests/support/MehrfachBilder.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

class HtmlGalerieTest : public apptest::AppFixture
{
protected:
    /// From now on the program's questions get `*pAntwort` where the box offers it, and the
    /// error lists it shows are collected in `listen`.
    void Aufzeichnen(const int* pAntwort)
    {
        m_pApp->Rueckmeldung().SetBoxSeam([this, pAntwort](const CKorvinaxRueckmeldung::BoxAnfrage& anfrage) {
            boxen.append(anfrage.text);
            return anfrage.buttons.contains(*pAntwort) ? *pAntwort : anfrage.defaultButton;
        });
        m_pApp->Rueckmeldung().SetFehlerListeSeam(
            [this](const QStringList& zeilen, const QString&, QWidget*) { listen.append(zeilen); });
    }

    QList<QStringList> listen;
};

TEST_F(HtmlGalerieTest, ZwoelfBilderAlsGalerieImBrowser)
{
    if (galerie::BrowserProgramm().isEmpty())
        GTEST_SKIP() << "chromium-headless-shell is not installed (build.sh installs it)";
    // Captions and header lines from the file name, source copies linked from the pictures, the
    // pictures at their own size.
    schreibeIni(
        "[HTML]\r\nThumbnailUnterschrift=5\r\nBildUeberschrift=65\r\nBildUeberschriftText=Urlaub am "
        "\"Meer\" & mehr\r\nMitOriginalbild=1\r\nLinkImBild=1\r\nAnzProZeile=4\r\nZeilenProSeite=2\r\n"
        "Originalgroesse=1\r\n");
    // Pictures 3, 7 and 10 are TIFFs; picture 5 is a 400 × 300 camera JPEG tagged Orientation 6.
    const QList<int> tiffs { 3, 7, 10 };
    constexpr int kHochkant = 5;
    QStringList dateien;
    QList<QSize> groessen;
    for (int i = 0; i < 12; ++i) {
        QImage bild(300 + 40 * i, 200 + 25 * (i % 3), QImage::Format_RGB32);
        if (i == kHochkant)
            bild = QImage(400, 300, QImage::Format_RGB32);
        bild.fill(QColor::fromHsv(30 * i, 160, 220));
        groessen.append(bild.size());
        const bool bTiff = tiffs.contains(i);
        dateien.append(m_tmp.file(u"home/Fotos/Urlaub %1.%2"_s.arg(i + 1).arg(bTiff ? u"tif"_s : u"jpg"_s)));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dateien.back()).path()));
        if (bTiff)
            ASSERT_TRUE(mehrfach::SchreibeFarbTiff(dateien.back(), bild.size(), { bild.pixelColor(0, 0) }));
        else
            ASSERT_TRUE(bild.save(dateien.back(), "JPEG", 90));
    }
    ASSERT_EQ(
        QProcess::execute(u"exiv2"_s, { u"-M"_s, u"set Exif.Image.Orientation 6"_s, dateien[kHochkant] }), 0);
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    ASSERT_NE(pFrame, nullptr);
    const int nAntwort = CRueckmeldung::IDCANCEL;
    Aufzeichnen(&nAntwort);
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
    // Every picture made it: no error list, no box. Each picture JPEG has its source's size,
    // the camera JPEG as its pixels are stored (the program never turns by the tag).
    EXPECT_TRUE(listen.isEmpty()) << listen.value(0).join(u'\n').toStdString();
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(QImageReader(strBilder + u"/pic%1.jpg"_s.arg(i)).size(), groessen[i]) << i;
    EXPECT_EQ(groessen[kHochkant], QSize(400, 300));
    const QString strBild5 = QString::fromLatin1(TempTree::read(strSeiten + u"/bild5.htm"_s));
    EXPECT_TRUE(strBild5.contains(u"pic5.jpg\" width=\"400\" height=\"300\""_s)) << strBild5.toStdString();
    // An outside reader sees a TIFF's picture as a JPEG of its size.
    QProcess identify;
    identify.start(u"identify"_s, { u"-format"_s, u"%m %w %h"_s, strBilder + u"/pic3.jpg"_s });
    ASSERT_TRUE(identify.waitForFinished(30000));
    EXPECT_EQ(identify.readAllStandardOutput().trimmed(),
        u"JPEG %1 %2"_s.arg(groessen[3].width()).arg(groessen[3].height()).toLatin1());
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

TEST_F(HtmlGalerieTest, GalerieImDatenbankordner)
{
    // The current database "Urlaub" and its folder, where an earlier gallery left its files.
    const QString strDb = iniMitDatenbank(u"home/Urlaub"_s, u"Urlaub"_s, 0);
    const QString strDatei = strDb + u"/Korvinax.db"_s;
    const QString strWeb = strDb + u"/web"_s;
    const QString strAlt = m_tmp.write(u"home/Urlaub/web/alt.htm"_s, "alt");
    QStringList dateien;
    for (int i = 0; i < 3; ++i) {
        QImage bild(200, 150, QImage::Format_RGB32);
        bild.fill(QColor::fromHsv(90 * i, 160, 220));
        dateien.append(m_tmp.file(u"home/Fotos/Bild %1.jpg"_s.arg(i)));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dateien.back()).path()));
        ASSERT_TRUE(bild.save(dateien.back(), "JPEG", 90));
    }
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    ASSERT_NE(pFrame, nullptr);
    int nAntwort = CRueckmeldung::IDNO;
    Aufzeichnen(&nAntwort);
    pFrame->OnShowFiles(dateien);
    QApplication::processEvents();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 3);
    const QByteArray db = TempTree::read(strDatei);
    ASSERT_FALSE(db.isEmpty());

    // "Nein" into <db>/web keeps the old file and exports; "Ja" into the database's own folder is
    // refused with the reason and deletes nothing.
    struct Lauf
    {
        const char* name;
        QString seiten;
        int antwort;
        bool exportiert;
    };
    const QString strWebStart = strWeb + u"/index0.htm"_s;
    const Lauf laeufe[] = {
        { "Nein", strWeb, CRueckmeldung::IDNO, true },
        { "Ja", strDb, CRueckmeldung::IDYES, false },
    };
    for (const Lauf& l : laeufe) {
        SCOPED_TRACE(l.name);
        nAntwort = l.antwort;
        boxen.clear();
        // The question counts the files lying in the folder; "Ja" is refused for a database's.
        QStringList erwartet { StringTable::format(
            254, { int(QDir(l.seiten).entryList(QDir::Files | QDir::Hidden | QDir::System).size()) }) };
        if (l.antwort == CRueckmeldung::IDYES)
            erwartet.append(StringTable::format(9780, { l.seiten + u'/' }));
        QString strHinweis;
        DialogSchritte schritte;
        schritte.Bei<CHtmlExport>("HTML Seite erzeugen", [&](CHtmlExport& blatt) {
            CHtmlPageAllg& allg = blatt.Allg();
            allg.SeitenEdit()->clear();
            QTest::keyClicks(allg.SeitenEdit(), l.seiten);
            allg.BilderEdit()->clear();
            allg.ErzeugenKnopf()->click();
            strHinweis = allg.HinweisText()->text();
            DialogSchritte::Druecken(qobject_cast<QPushButton*>(blatt.AbbrechenKnopf()));
        });
        pFrame->Aktion(Res::ID_HTML_SEITE)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
        EXPECT_EQ(boxen, erwartet);
        EXPECT_EQ(strHinweis == l.seiten + u"/index0.htm"_s, l.exportiert) << strHinweis.toStdString();
        EXPECT_TRUE(QFile::exists(strAlt));
        EXPECT_TRUE(QFile::exists(strWebStart));
        EXPECT_EQ(TempTree::read(strDatei), db);
    }
    EXPECT_FALSE(QFile::exists(strDb + u"/index0.htm"_s));
    EXPECT_TRUE(listen.isEmpty());
    beenden();
}

TEST_F(HtmlGalerieTest, EigenesLayoutAlsEinstellungsdatei)
{
    if (galerie::BrowserProgramm().isEmpty())
        GTEST_SKIP() << "chromium-headless-shell is not installed (build.sh installs it)";
    QStringList dateien;
    for (int i = 0; i < 3; ++i) {
        QImage bild(320, 240, QImage::Format_RGB32);
        bild.fill(QColor::fromHsv(100 * i, 160, 220));
        dateien.append(m_tmp.file(u"home/Fotos/Strand %1.jpg"_s.arg(i + 1)));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dateien.back()).path()));
        ASSERT_TRUE(bild.save(dateien.back(), "JPEG", 90));
    }
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    ASSERT_NE(pFrame, nullptr);
    const int nAntwort = CRueckmeldung::IDCANCEL;
    Aufzeichnen(&nAntwort);
    pFrame->OnShowFiles(dateien);
    QApplication::processEvents();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 3);

    // The file dialogs answer with the paths the test gives, in order.
    const QString strStandard = m_tmp.file(u"home/Layouts/Standard.dbhtml"_s);
    const QString strUrlaub = m_tmp.file(u"home/Layouts/Urlaub.dbhtml"_s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(strStandard).path()));
    QStringList antworten { strStandard, strUrlaub, strStandard, strUrlaub };
    FileDialogs::SetRunner([&](const FileDialogAnfrage&) {
        FileDialogErgebnis e;
        e.bOk = !antworten.isEmpty();
        e.strPfad = antworten.isEmpty() ? QString() : antworten.takeFirst();
        return e;
    });
    const QString strSeiten = m_tmp.file(u"home/Strand"_s);
    QString strHinweis;
    QString strPrefixNachStandard;
    QString strPrefixNachUrlaub;
    {
        DialogSchritte schritte;
        schritte.Bei<CHtmlExport>("HTML Seite erzeugen", [&](CHtmlExport& blatt) {
            blatt.resize(760, 660);
            for (int i = 0; i < blatt.Tabs()->count(); ++i) {
                blatt.Tabs()->setCurrentIndex(i);
                QApplication::processEvents();
                SaveScreenshot(blatt, u"HtmlExport_%1"_s.arg(blatt.Tabs()->tabText(i).replace(u' ', u'_')));
            }
            blatt.Tabs()->setCurrentIndex(0);
            CHtmlPageAllg& allg = blatt.Allg();
            allg.SpeichernKnopf()->click();

            auto edit
                = [](QWidget& seite, int nID) { return seite.findChild<QLineEdit*>(u"ctl_%1"_s.arg(nID)); };
            edit(blatt.Dateinamen(), 1434)->setText(u"foto"_s);
            edit(blatt.Layout(), 1199)->setText(u"Urlaub 2024"_s);
            CHtmlPageNavigationEx& ex = blatt.NavigationEx();
            QTest::keyClicks(edit(ex, 1750), u"80"_s);
            QTest::keyClicks(edit(ex, 1800), u"home.htm"_s);
            QTest::keyClicks(edit(ex, 1900), u"home.htm"_s);
            ex.findChild<QCheckBox*>(u"ctl_1700"_s)->setChecked(true);
            ex.findChild<QCheckBox*>(u"ctl_2000"_s)->setChecked(true);
            ex.findChild<QCheckBox*>(u"ctl_2010"_s)->setChecked(true);
            allg.SpeichernKnopf()->click();

            allg.LadenKnopf()->click();
            strPrefixNachStandard = edit(blatt.Dateinamen(), 1434)->text();
            allg.LadenKnopf()->click();
            strPrefixNachUrlaub = edit(blatt.Dateinamen(), 1434)->text();

            QTest::keyClicks(allg.SeitenEdit(), strSeiten);
            allg.ErzeugenKnopf()->click();
            strHinweis = allg.HinweisText()->text();
            DialogSchritte::Druecken(qobject_cast<QPushButton*>(blatt.AbbrechenKnopf()));
        });
        pFrame->Aktion(Res::ID_HTML_SEITE)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    FileDialogs::SetRunner({});
    EXPECT_TRUE(antworten.isEmpty());
    EXPECT_TRUE(QFileInfo(strStandard).size() > 0);
    EXPECT_NE(TempTree::read(strStandard), TempTree::read(strUrlaub));
    EXPECT_EQ(strPrefixNachStandard, u"index"_s);
    EXPECT_EQ(strPrefixNachUrlaub, u"foto"_s);
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();
    EXPECT_EQ(strHinweis, strSeiten + u"/foto0.htm"_s);

    // The heading and the text link on every page.
    QStringList seiten { u"foto0.htm"_s };
    for (int k = 0; k < 3; ++k)
        seiten << u"bild%1.htm"_s.arg(k);
    for (const QString& strSeite : std::as_const(seiten)) {
        const QString strInhalt = QString::fromLatin1(TempTree::read(strSeiten + u'/' + strSeite));
        EXPECT_EQ(strSeite == u"foto0.htm"_s, strInhalt.contains(u"Urlaub 2024"_s)) << strSeite.toStdString();
        EXPECT_TRUE(strInhalt.contains(u"<a href=\"home.htm\">home.htm</a>"_s)) << strSeite.toStdString();
    }
    // The link's target, made by the user beside the gallery.
    m_tmp.write(u"home/Strand/home.htm"_s, "<html><body>Start</body></html>");
    const galerie::Befund befund
        = galerie::Pruefen(strSeiten, seiten, testpaths::screenshotDir() + u"/HtmlGalerie_Layout.png"_s);
    ASSERT_TRUE(befund.gelaufen);
    EXPECT_TRUE(befund.fehler.isEmpty()) << befund.fehler.join(u'\n').toStdString();
    EXPECT_EQ(befund.seiten.size(), 4);
    beenden();
}

} // namespace
