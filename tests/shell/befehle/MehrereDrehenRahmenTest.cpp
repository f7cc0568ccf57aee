// "Mehrere Bilder drehen ..." through the real main window, offscreen: the program starts on a
// database "Urlaub" of camera JPEGs whose EXIF says Orientation 6 with their pixel size (written by
// exiv2), every picture marked. The dialog starts on "marked"; 270° (or 90°) and "Import in
// Datenbank" store the turned copies through the progress dialog. The grid and the count pane
// follow, the sources' files stay byte for byte, [BildDrehen] keeps the row; the outside readers
// see the new files upright with their own size (exiv2) and the records with swapped sizes and the
// sources' texts (sqlite3).

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBDrehen.h"
#include "imaging/ImagingIds.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace {

class MehrereDrehenRahmenTest : public apptest::AppFixture
{
protected:
    static QString ausgabe(const QString& programm, const QStringList& argumente)
    {
        QProcess p;
        p.start(programm, argumente);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static QByteArray sha256(const QString& pfad)
    {
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }

    /// The database "Urlaub" of `nBilder` JPEGs of 120 x 80, each with Orientation 6 and its
    /// size in the EXIF, all marked in the started program's grid. The files of the sources.
    QStringList startenMitFotos(int nBilder)
    {
        m_strDb = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, nBilder, [&](int, CBild& bild) {
            bild.SetBildSize(120, 80);
            bild.SetExtention(u"jpg"_s);
        });
        QStringList dateien;
        for (int i = 1; i <= nBilder; ++i) {
            QImage foto(120, 80, QImage::Format_RGB32);
            foto.fill(QColor(40 * i, 110, 170));
            {
                QPainter p(&foto);
                p.fillRect(0, 0, 12, 8, Qt::red); // the top-left corner, to see where it goes
            }
            QByteArray bytes;
            QBuffer puffer(&bytes);
            puffer.open(QIODevice::WriteOnly);
            EXPECT_TRUE(foto.save(&puffer, "JPG", 90));
            const QString strDatei
                = m_tmp.write(u"Bilder/Urlaub/0000/%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0')), bytes);
            EXPECT_EQ(QProcess::execute(u"exiv2"_s,
                          { u"-M"_s, u"set Exif.Image.Orientation 6"_s, u"-M"_s,
                              u"set Exif.Photo.PixelXDimension 120"_s, u"-M"_s,
                              u"set Exif.Photo.PixelYDimension 80"_s, strDatei }),
                0);
            dateien.append(strDatei);
        }
        urlaubEintragen(m_strDb);
        CMainFrame* pFrame = starteFenster();
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        EXPECT_EQ(pDoc->GetBilder().GetSize(), nBilder);
        for (int i = 0; i < nBilder; ++i)
            pDoc->SetMarkiert(*pDoc->GetBilder()[i], true);
        pFrame->BefehlsDaten()->AktualisiereAlle();
        return dateien;
    }

    /// Runs the command: "marked" must be the scope, the rotation radio `nDrehung` is clicked,
    /// then "Import in Datenbank"; the dialog is left with "Abbrechen" after the run.
    void drehen(int nDrehung, bool bScreenshot)
    {
        QAction* pAktion = aktion(Res::ID_BB_MEHRERE_DREHEN);
        ASSERT_NE(pAktion, nullptr);
        ASSERT_TRUE(pAktion->isEnabled());
        DialogSchritte schritte;
        schritte.Bei<CDlgBBDrehen>("Drehung wählen, Import", [&](CDlgBBDrehen& d) {
            EXPECT_EQ(d.parentWidget(), m_pApp->Hauptfenster()) << "the main window is the parent";
            EXPECT_EQ(d.GetBereich(), CDlgBBDrehen::MARKIERT);
            auto* pRadio = d.findChild<QRadioButton*>(u"ctl_%1"_s.arg(nDrehung));
            ASSERT_NE(pRadio, nullptr);
            QTest::mouseClick(pRadio, Qt::LeftButton, {}, QPoint(8, pRadio->height() / 2));
            EXPECT_TRUE(pRadio->isChecked());
            auto* pImport = d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_IMPORT));
            ASSERT_NE(pImport, nullptr);
            ASSERT_TRUE(pImport->isEnabled());
            if (bScreenshot)
                SaveScreenshot(d, u"bb_mehrere_drehen"_s);
            DialogSchritte::Druecken(pImport);
        });
        schritte.Bei<CDlgBBDrehen>("Abbrechen nach dem Lauf", [&](CDlgBBDrehen& d) {
            EXPECT_EQ(d.LaufErgebnis(), 1) << "the run ended without a cancel";
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
        });
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        QApplication::processEvents();
    }

    QString m_strDb;
};

TEST_F(MehrereDrehenRahmenTest, FiveMarkedJpegsTurned270JoinTheGridAndLeaveTheSourcesAlone)
{
    const QStringList quellen = startenMitFotos(5);
    QList<QByteArray> vorher;
    for (const QString& q : quellen)
        vorher.append(sha256(q));
    drehen(Res::IDC_DR_270, true);

    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 10);
    EXPECT_EQ(m_pApp->Hauptfenster()->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL), u"10"_s);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    for (int i = 0; i < quellen.size(); ++i)
        EXPECT_EQ(sha256(quellen[i]), vorher[i]) << qPrintable(quellen[i]);
    for (int i = 5; i < 10; ++i) {
        const QImage neu(pDoc->GetBilder()[i]->GetBildPath());
        ASSERT_EQ(neu.size(), QSize(80, 120)) << i;
        // Turned a quarter against the clock: the red top-left corner is now bottom left.
        const QColor ecke = neu.pixelColor(3, 116);
        EXPECT_GT(ecke.red(), 200) << qPrintable(ecke.name());
        EXPECT_LT(ecke.green(), 60) << qPrintable(ecke.name());
    }
    EXPECT_EQ(iniWert(u"BildDrehen"_s, u"Winkel"_s), u"3"_s);
    beenden();
}

TEST_F(MehrereDrehenRahmenTest, AJpegWithOrientationSixTurned90StandsUprightForOutsideReaders)
{
    startenMitFotos(1);
    drehen(Res::IDC_DR_90, false);
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    const QString strNeu = pDoc->GetBilder()[1]->GetBildPath();
    const QString strExif = ausgabe(u"exiv2"_s, { u"-pa"_s, strNeu });
    const auto wert = [&](const QString& tag) {
        for (const QString& zeile : strExif.split(u'\n'))
            if (zeile.startsWith(tag + u' '))
                return zeile.section(u' ', -1);
        return QString();
    };
    EXPECT_TRUE(strExif.contains(QRegularExpression(u"Exif.Image.Orientation\\s+Short\\s+1\\s+top, left"_s)))
        << qPrintable(strExif);
    EXPECT_EQ(wert(u"Exif.Photo.PixelXDimension"_s), u"80"_s) << qPrintable(strExif);
    EXPECT_EQ(wert(u"Exif.Photo.PixelYDimension"_s), u"120"_s) << qPrintable(strExif);
    EXPECT_EQ(ausgabe(u"sqlite3"_s,
                  { m_strDb + u"/Korvinax.db"_s,
                      u"SELECT Bildbreite, Bildhoehe, Beschreibung FROM [TEXT] ORDER BY ID"_s }),
        u"120|80|Bild 1\n80|120|Bild 1"_s);
    beenden();
}

} // namespace
