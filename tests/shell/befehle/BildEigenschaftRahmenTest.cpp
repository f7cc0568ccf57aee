// The picture-property windows through the real main window, offscreen: the program starts on a
// database "Urlaub" of three JPEG pictures (made with QImage, tagged by exiv2) and a BMP. The
// editor of 32814 is on for a JPEG and off for the BMP, shows the artist and imports an edited
// copy dated by its digitised date (checked by sqlite3 and exiv2, the source untouched). The
// detail window of 32844 opens from the menu with its item checked, shows the selected picture's
// items, follows a newly selected picture with its sort kept and empties when the picture is
// deleted; no picture's bitmap is loaded for it.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBildEigenschaft.h"
#include "imaging/DlgBildEigenschaftDetail.h"
#include "imaging/ImagingIds.h"
#include "imaging/PropertyListe.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/UiIds.h"
#include "ui/controls/NeuListCtrl.h"
#include "ui/dialogs/MsgBoxLoeschen.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

class BildEigenschaftRahmenTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" as the current database: three JPEGs (artist "Künstler i", model "Modell i") and a
    /// BMP; the command file that shows them all. The database's folder.
    QString urlaub()
    {
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 4, [&](int i, CBild& bild) {
            bild.SetBildSize(160, 120);
            bild.SetExtention(i == 4 ? u"bmp"_s : u"jpg"_s);
        });
        for (int i = 1; i <= 4; ++i) {
            QImage bild(160, 120, QImage::Format_RGB32);
            bild.fill(QColor(40 * i, 90, 160));
            QByteArray bytes;
            QBuffer puffer(&bytes);
            puffer.open(QIODevice::WriteOnly);
            bild.save(&puffer, i == 4 ? "BMP" : "JPG", 90);
            const QString strDatei = m_tmp.write(u"Bilder/Urlaub/0000/%1.%2"_s.arg(i, 4, 10, QLatin1Char('0'))
                                                     .arg(i == 4 ? u"bmp"_s : u"jpg"_s),
                bytes);
            if (i < 4) {
                EXPECT_EQ(QProcess::execute(u"exiv2"_s,
                              { u"-M"_s, u"set Exif.Image.Artist Künstler %1"_s.arg(i), u"-M"_s,
                                  u"set Exif.Image.Model Modell %1"_s.arg(i), u"-M"_s,
                                  u"set Exif.Photo.ISOSpeedRatings %1"_s.arg(100 * i), strDatei }),
                    0);
            }
        }
        urlaubEintragen(strPfad);
        return strPfad;
    }

    /// The texts of column `nSpalte`, row by row.
    static QStringList spalte(const CNeuListCtrl& liste, int nSpalte)
    {
        QStringList texte;
        for (int i = 0; i < liste.GetItemCount(); ++i)
            texte.append(liste.GetItemText(i, nSpalte));
        return texte;
    }
    /// The value shown for the item named `strName` ("" when the list has none).
    static QString wert(const CNeuListCtrl& liste, const QString& strName)
    {
        for (int i = 0; i < liste.GetItemCount(); ++i)
            if (liste.GetItemText(i, PropertyListe::SPALTE_NAME) == strName)
                return liste.GetItemText(i, PropertyListe::SPALTE_WERT);
        return {};
    }
    bool keinBitmapGeladen()
    {
        for (const CBild* p : m_pApp->Dokument()->GetBilder())
            if (p->GetBitmap())
                return false;
        return true;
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

// A database file the user may not write (as on a read-only share): the editor still opens,
// but "Import in Datenbank" is off, and clicking it adds no picture, no row and no file.
TEST_F(BildEigenschaftRahmenTest, OnAReadOnlyDatabaseTheEditorOffersNoImport)
{
    const QString strUrlaub = urlaub();
    const QString strDb = strUrlaub + u"/Korvinax.db"_s;
    ASSERT_TRUE(QFile::setPermissions(
        strDb, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_NE(starteFenster(), nullptr);
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 4);
    klickeZelle(0);
    ASSERT_TRUE(aktion(Res::ID_BILDEIGENSCHAFTEN)->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBildEigenschaft>(
            "Bildeigenschaften: Import aus, Abbrechen", [&](CDlgBildEigenschaft& d) {
                auto* pImport = d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_IMPORT));
                ASSERT_NE(pImport, nullptr);
                EXPECT_FALSE(pImport->isEnabled());
                SaveScreenshot(d, u"bildeigenschaft_nurlesen_rahmen"_s);
                QTest::mouseClick(pImport, Qt::LeftButton);
                DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
            });
        aktion(Res::ID_BILDEIGENSCHAFTEN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(pDoc->GetBilder().GetSize(), 4);
    EXPECT_EQ(ausgabe(u"sqlite3"_s, { strDb, u"SELECT count(*) FROM [TEXT]"_s }), u"4"_s);
    EXPECT_EQ(QDir(strUrlaub + u"/0000"_s).entryList(QDir::Files).size(), 4);
}

TEST_F(BildEigenschaftRahmenTest, TheEditorImportsAnEditedCopyDatedByItsDigitisedDate)
{
    const QString strUrlaub = urlaub();
    const QString strQuelle = strUrlaub + u"/0000/0001.jpg"_s;
    const QByteArray quellHash = sha256(strQuelle);
    const QString strQuellZeile
        = ausgabe(u"sqlite3"_s, { strUrlaub + u"/Korvinax.db"_s, u"SELECT * FROM [TEXT] WHERE ID = 1"_s });
    ASSERT_NE(starteFenster(), nullptr);
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 4);

    EXPECT_FALSE(aktion(Res::ID_BILDEIGENSCHAFTEN)->isEnabled()) << "nothing selected";
    klickeZelle(3);
    EXPECT_FALSE(aktion(Res::ID_BILDEIGENSCHAFTEN)->isEnabled()) << "a BMP carries no items";
    klickeZelle(0);
    ASSERT_TRUE(aktion(Res::ID_BILDEIGENSCHAFTEN)->isEnabled());

    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBildEigenschaft>(
            "Bildeigenschaften: Datum, Import, Abbrechen", [&](CDlgBildEigenschaft& d) {
                EXPECT_EQ(d.objectName(), u"dlg_169"_s);
                EXPECT_EQ(d.GetBild(), pDoc->GetBilder()[0]);
                EXPECT_EQ(d.FeldText(Res::IDC_EIG_KUENSTLER), u"Künstler 1"_s);
                d.SetzeFeldText(Res::IDC_EIG_DATUM_DIGITAL, u"2020:05:01 12:00:00"_s);
                d.SetzeFeldText(Res::IDC_EIG_TITEL, u"Am Strand"_s);
                QTest::mouseClick(
                    d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_IMPORT)), Qt::LeftButton);
                DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
            });
        aktion(Res::ID_BILDEIGENSCHAFTEN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    ASSERT_EQ(pDoc->GetBilder().GetSize(), 5);
    const CBild* pNeu = pDoc->GetBilder()[4];
    const QString strNeu = pNeu->GetBildPath();
    EXPECT_TRUE(strNeu.startsWith(strUrlaub)) << qPrintable(strNeu);
    // The new row carries the edited date; the source's row is as it was.
    EXPECT_TRUE(ausgabe(u"sqlite3"_s,
        { strUrlaub + u"/Korvinax.db"_s, u"SELECT Datum FROM [TEXT] ORDER BY ID DESC LIMIT 1"_s })
                    .startsWith(u"2020-05-01"_s))
        << qPrintable(ausgabe(u"sqlite3"_s,
               { strUrlaub + u"/Korvinax.db"_s, u"SELECT Datum FROM [TEXT] ORDER BY ID DESC LIMIT 1"_s }));
    EXPECT_EQ(
        ausgabe(u"sqlite3"_s, { strUrlaub + u"/Korvinax.db"_s, u"SELECT * FROM [TEXT] WHERE ID = 1"_s }),
        strQuellZeile);
    // The new store file holds the edits; the source's file is byte for byte as it was.
    const QString strExif = ausgabe(u"exiv2"_s, { u"-pa"_s, strNeu });
    EXPECT_TRUE(strExif.contains(u"2020:05:01 12:00:00"_s)) << qPrintable(strExif);
    EXPECT_TRUE(strExif.contains(u"Künstler 1"_s)) << qPrintable(strExif);
    EXPECT_EQ(sha256(strQuelle), quellHash);
    EXPECT_EQ(pDoc->GetBilder()[0]->GetBitmap(), nullptr) << "the editor frees the bitmap it loaded";
    beenden();
}

TEST_F(BildEigenschaftRahmenTest, TheDetailWindowFollowsTheSelectedPictureKeepsItsSortAndEmptiesOnDelete)
{
    urlaub();
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 4);
    QAction* pDetail = aktion(Res::ID_DETAILANSICHT);
    ASSERT_NE(pDetail, nullptr);
    EXPECT_FALSE(pDetail->isEnabled()) << "nothing selected";
    klickeZelle(0);
    pDetail = aktion(Res::ID_DETAILANSICHT);
    ASSERT_TRUE(pDetail->isEnabled());
    EXPECT_FALSE(pDetail->isChecked());

    pDetail->trigger();
    QApplication::processEvents();
    auto* pFenster = pFrame->findChild<CDlgBildEigenschaftDetail*>();
    ASSERT_NE(pFenster, nullptr);
    EXPECT_TRUE(pFenster->isVisible());
    EXPECT_FALSE(pFenster->IstModal());
    EXPECT_TRUE(aktion(Res::ID_DETAILANSICHT)->isChecked()) << "the item is checked while the window exists";
    CNeuListCtrl* pListe = pFenster->Liste();
    ASSERT_EQ(pListe->objectName(), u"ctl_1075"_s);

    // The selected picture's items, read from its file: nothing loaded.
    const CBild* pErstes = pDoc->GetBilder()[0];
    EXPECT_EQ(pFenster->GetBild(), pErstes);
    EXPECT_EQ(pFenster->windowTitle(), pErstes->GetBildPath());
    EXPECT_EQ(wert(*pListe, u"Artist"_s), u"Künstler 1"_s) << qPrintable(spalte(*pListe, 1).join(u' '));
    EXPECT_EQ(wert(*pListe, u"EquipModel"_s), u"Modell 1"_s);
    EXPECT_TRUE(keinBitmapGeladen());

    // The first click on "ID" sorts descending, the second ascending.
    auto sortiert = [&](int nFaktor) {
        QStringList erwartet = spalte(*pListe, PropertyListe::SPALTE_NAME);
        std::sort(erwartet.begin(), erwartet.end());
        if (nFaktor < 0)
            std::reverse(erwartet.begin(), erwartet.end());
        return spalte(*pListe, PropertyListe::SPALTE_NAME) == erwartet;
    };
    QHeaderView* pKopf = pListe->horizontalHeader();
    emit pKopf->sectionClicked(PropertyListe::SPALTE_NAME);
    EXPECT_EQ(pFenster->SortRichtung(PropertyListe::SPALTE_NAME), -1);
    EXPECT_TRUE(sortiert(-1)) << qPrintable(spalte(*pListe, 1).join(u' '));
    emit pKopf->sectionClicked(PropertyListe::SPALTE_NAME);
    EXPECT_TRUE(sortiert(+1)) << qPrintable(spalte(*pListe, 1).join(u' '));
    emit pKopf->sectionClicked(PropertyListe::SPALTE_NAME);
    ASSERT_TRUE(sortiert(-1));

    // Another picture selected: the window follows with the sort kept; still nothing loaded.
    klickeZelle(1);
    const CBild* pZweites = pDoc->GetBilder()[1];
    EXPECT_EQ(pFenster->GetBild(), pZweites);
    EXPECT_EQ(pFenster->windowTitle(), pZweites->GetBildPath());
    EXPECT_EQ(wert(*pListe, u"Artist"_s), u"Künstler 2"_s);
    EXPECT_EQ(wert(*pListe, u"ExifISOSpeed"_s).trimmed(), u"200"_s);
    EXPECT_TRUE(sortiert(-1)) << "a refill keeps the sort: " << qPrintable(spalte(*pListe, 1).join(u' '));
    EXPECT_TRUE(keinBitmapGeladen());
    SaveScreenshot(*pFenster, u"bildeigenschaft_detail"_s);

    // The BMP has no items: an empty list under its path.
    klickeZelle(3);
    EXPECT_EQ(pFenster->GetBild(), pDoc->GetBilder()[3]);
    EXPECT_EQ(pListe->GetItemCount(), 0);

    // The shown picture deleted: the list empties, the title says what the window is.
    klickeZelle(1);
    ASSERT_EQ(pFenster->GetBild(), pZweites);
    {
        DialogSchritte dialoge;
        dialoge.Bei<CMsgBoxLoeschen>("Bilder löschen: Ja", [](CMsgBoxLoeschen& d) {
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_LOESCHEN_JA)));
        });
        QAction* pLoeschen = aktion(Res::ID_BILDER_LOESCHEN);
        ASSERT_TRUE(pLoeschen && pLoeschen->isEnabled());
        pLoeschen->trigger();
        EXPECT_TRUE(dialoge.Fertig()) << qPrintable(dialoge.Offen());
    }
    QApplication::processEvents();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 3);
    // It dropped the dead picture; the selection hint that follows may show the next one.
    const CBild* pJetzt = pFenster->GetBild();
    bool bLebt = !pJetzt;
    for (const CBild* p : pDoc->GetBilder())
        bLebt = bLebt || p == pJetzt;
    EXPECT_TRUE(bLebt) << "the window holds a deleted picture";
    if (pJetzt) {
        EXPECT_EQ(pFenster->windowTitle(), pJetzt->GetBildPath());
        EXPECT_EQ(wert(*pListe, u"Artist"_s).isEmpty(), pJetzt->GetExtention() == u"bmp"_s);
    } else {
        EXPECT_EQ(pListe->GetItemCount(), 0);
        EXPECT_EQ(pFenster->windowTitle(), u"Bildeigenschaften"_s);
    }
    EXPECT_TRUE(keinBitmapGeladen());

    // Closed: the item loses its check mark; the command opens it again.
    pFenster->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(aktion(Res::ID_DETAILANSICHT)->isChecked());
    EXPECT_EQ(pFrame->findChild<CDlgBildEigenschaftDetail*>(), nullptr);
    aktion(Res::ID_DETAILANSICHT)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(aktion(Res::ID_DETAILANSICHT)->isChecked());
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

} // namespace
