// A new user's first steps through the whole program, offscreen: no configuration at all,
// the database management, a new database "Urlaub", the import of a folder of pictures, and
// the grid that shows them. The modal dialogs are answered by a step list that waits for
// each dialog to come up and works its controls as a user would.

#include "admin/AdminIds.h"
#include "admin/DlgDBNeu.h"
#include "admin/DlgImport.h"
#include "admin/DlgKuvoVerwaltung.h"
#include "core/db/KuvoIni.h"
#include "core/list/BildArray.h"
#include "resources/BefehlsIds.h"
#include "resources/DialogIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/DBComboBox.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/OwnerDrawComboBox.h"
#include "ui/dialogs/DlgAnzeige.h"
#include "ui/tree/NeuTreeCtrl.h"
#include "ui/tree/TreeEdit.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <deque>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

class ErsteSchritteTest : public apptest::AppFixture
{
protected:
    /// Ten camera-sized-down pictures, each in its own colour, in `strOrdner`.
    QList<QColor> bilderOrdner(const QString& strOrdner)
    {
        const QString strPfad = m_tmp.mkdir(strOrdner);
        QList<QColor> farben;
        for (int i = 0; i < 10; ++i) {
            const QColor farbe = QColor::fromHsv(i * 36, 220, 230);
            QImage bild(640, 480, QImage::Format_RGB32);
            bild.fill(farbe);
            QPainter p(&bild);
            p.setPen(Qt::black);
            p.drawRect(0, 0, 639, 479);
            p.end();
            EXPECT_TRUE(bild.save(strPfad + u"/IMG_%1.jpg"_s.arg(1000 + i), "JPG", 95));
            farben.append(farbe);
        }
        return farben;
    }
};

TEST_F(ErsteSchritteTest, ANewUserCreatesADatabaseAndImportsAFolderOfPictures)
{
    const QList<QColor> farben = bilderOrdner(u"home/Fotos/Sommer"_s);
    const QString strBilder = m_tmp.mkdir(u"home/Bilder"_s);
    const QString strUrlaub = strBilder + u"/Urlaub"_s;
    ASSERT_FALSE(QFileInfo::exists(iniPfad()));
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    pFrame->resize(1100, 760);
    pFrame->AktualisiereMenue();
    QAction* pVerwaltung = pFrame->Aktion(Res::ID_DATENBANKVERWALTUNG);
    ASSERT_NE(pVerwaltung, nullptr);
    ASSERT_TRUE(pVerwaltung->isEnabled()) << "the management needs no database";

    {
        DialogSchritte schritte;
        schritte.Bei<CDlgKuvoVerwaltung>("Verwaltung: Neue Datenbank ...", [](CDlgKuvoVerwaltung& d) {
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_VERW_NEUE_DB)));
        });
        schritte.Bei<CDlgDBNeu>("Neue Datenbank: Urlaub", [&](CDlgDBNeu& d) {
            // The user names the parent folder, then types the name: it follows into the folder.
            d.Verzeichnis()->setEditText(strBilder);
            d.NameFeld()->setFocus();
            QTest::keyClicks(d.NameFeld(), u"Urlaub"_s);
            EXPECT_EQ(QDir::cleanPath(d.Verzeichnis()->currentText()), strUrlaub);
            SaveScreenshot(d, u"first-steps-neue-datenbank"_s);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s));
        });
        schritte.Bei<CDlgKuvoVerwaltung>("Verwaltung: OK", [&](CDlgKuvoVerwaltung& d) {
            // The new database stands selected in the tree.
            CNeuTreeCtrl* pBaum = d.Baum();
            ASSERT_EQ(pBaum->topLevelItemCount(), 1) << qPrintable(boxen.join(u"\n---\n"_s));
            ASSERT_NE(pBaum->GetSelectedItem(), nullptr);
            EXPECT_EQ(pBaum->GetSelectedItem()->text(0), u"Urlaub"_s);
            SaveScreenshot(d, u"first-steps-verwaltung"_s);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_VERW_OK)));
        });
        pVerwaltung->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();

    // The registry holds the database as the current one, and the window has opened it.
    const QString strKey = CKuvoIni::GetDefaultDB();
    ASSERT_FALSE(strKey.isEmpty());
    DB_EINTRAG eintrag;
    CKuvoIni::ReadDB_Eintrag(eintrag, strKey);
    EXPECT_EQ(eintrag.m_strDB, u"Urlaub"_s);
    EXPECT_EQ(QDir::cleanPath(eintrag.m_strPath), strUrlaub);
    EXPECT_EQ(eintrag.m_strNoDup, u"0"_s) << "the pictures are copied";
    EXPECT_TRUE(QFileInfo::exists(strUrlaub + u"/Korvinax.db"_s));
    EXPECT_TRUE(QFileInfo::exists(strUrlaub + u"/Korvinax.info"_s));
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    EXPECT_EQ(pDoc->GetKuvo()->GetName(), u"Urlaub"_s);

    pFrame->AktualisiereMenue();
    QAction* pImport = pFrame->Aktion(Res::ID_BILDER_IMPORTIEREN);
    ASSERT_NE(pImport, nullptr);
    ASSERT_TRUE(pImport->isEnabled());
    // The user minimises the window while the pictures come in: its title tells how far
    // the import is, and has its name back at the end.
    const QString strTitel = pFrame->windowTitle();
    QStringList titel;
    QObject::connect(
        pFrame, &QWidget::windowTitleChanged, pFrame, [&](const QString& t) { titel.append(t); });
    pFrame->showMinimized();
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgImport>("Bilder importieren", [&](CDlgImport& d) {
            QLineEdit* pOrdner = d.findChild<QLineEdit*>(u"ctl_%1"_s.arg(Res::IDC_IMPORT_VERZEICHNIS));
            ASSERT_NE(pOrdner, nullptr);
            pOrdner->setText(m_tmp.file(u"home/Fotos/Sommer"_s));
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s));
        });
        pImport->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_TRUE(titel.contains(u"50%"_s)) << qPrintable(titel.join(u" | "_s));
    EXPECT_EQ(pFrame->windowTitle(), strTitel);
    pFrame->showNormal();

    // Ten records and ten store files beside the database file.
    EXPECT_EQ(pDoc->GetKuvo()->GetAnzahl(), 10);
    QStringList dateien;
    QDirIterator it(strUrlaub, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strDatei = it.next();
        if (!it.fileName().startsWith(u"Korvinax."_s))
            dateien.append(strDatei.mid(strUrlaub.size() + 1));
    }
    EXPECT_EQ(dateien.size(), 10) << qPrintable(dateien.join(u' '));
    const CBildArray& bilder = pDoc->GetBilder();
    ASSERT_EQ(bilder.GetSize(), 10);
    // In the folder's name order, each with its source as Herkunft.
    for (qsizetype k = 0; k < bilder.GetSize(); ++k) {
        EXPECT_TRUE(QFileInfo::exists(bilder[k]->GetBildPath())) << qPrintable(bilder[k]->GetBildPath());
        EXPECT_EQ(bilder[k]->GetText(CBild::TEXT_HERKUNFT),
            m_tmp.file(u"home/Fotos/Sommer/IMG_%1.jpg"_s.arg(1000 + k)));
    }

    // The grid shows them: every cell's centre in its picture's colour.
    CBildView* pView = pFrame->BildView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetModus(), CBildView::MODUS_GITTER);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const CBild* p : bilder)
                if (!p->HasThumbnail())
                    return false;
            return true;
        },
        10000));
    const QImage bildschirm = pView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (qsizetype k = 0; k < bilder.GetSize(); ++k) {
        const QPoint mitte = pView->GetZellRect(k).center() - pView->GetScrollPosition();
        ASSERT_TRUE(bildschirm.rect().contains(mitte)) << k;
        const QColor gesehen(bildschirm.pixel(mitte));
        const QColor& erwartet = farben[k];
        EXPECT_LE(std::abs(gesehen.red() - erwartet.red()) + std::abs(gesehen.green() - erwartet.green())
                + std::abs(gesehen.blue() - erwartet.blue()),
            24)
            << k << " " << qPrintable(gesehen.name()) << " statt " << qPrintable(erwartet.name());
    }
    SaveScreenshot(*pFrame, u"first-steps"_s);

    // The user renames the open database in the management and leaves it with
    // "Abbrechen": the window shows the new name at once, and the files keep their place.
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgKuvoVerwaltung>("Verwaltung: Umbenennen", [](CDlgKuvoVerwaltung& d) {
            CNeuTreeCtrl* pBaum = d.Baum();
            ASSERT_EQ(pBaum->topLevelItemCount(), 1);
            pBaum->setCurrentItem(pBaum->topLevelItem(0));
            QWidget* pEdit = pBaum->EditSelectedLabel();
            ASSERT_NE(pEdit, nullptr);
            QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(pEdit, u"Sommer 2026"_s);
            pBaum->EndEditLabelNow(false);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_VERW_ABBRECHEN)));
        });
        pVerwaltung->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_EQ(pDoc->GetKuvo()->GetName(), u"Sommer 2026"_s);
    EXPECT_TRUE(pFrame->windowTitle().contains(u"Sommer 2026"_s)) << qPrintable(pFrame->windowTitle());
    EXPECT_EQ(pFrame->DatenbankCombo()->currentText(), u"Sommer 2026"_s);
    CKuvoIni::ReadDB_Eintrag(eintrag, strKey);
    EXPECT_EQ(eintrag.m_strDB, u"Sommer 2026"_s);
    EXPECT_EQ(pDoc->GetKuvo()->GetAnzahl(), 10);
    beenden();
}

// A camera folder with two pictures and two files no reader takes: the import through the main
// window stores the pictures, and its protocol names each refused file with the German reason and
// the decoder's own words after it.
TEST_F(ErsteSchritteTest, TheImportsProtocolNamesWhyEachFileWasRefused)
{
    const QString strDatenbank = iniMitDatenbank(u"Bilder/Kamera"_s, u"Kamera"_s, 0);
    const QString strOrdner = m_tmp.mkdir(u"home/DCIM"_s);
    for (int i = 0; i < 2; ++i) {
        QImage bild(320, 240, QImage::Format_RGB32);
        bild.fill(QColor::fromHsv(90 * i, 200, 220));
        ASSERT_TRUE(bild.save(strOrdner + u"/IMG_%1.JPG"_s.arg(100 + i), "JPG", 90));
    }
    const QString strText = m_tmp.write(u"home/DCIM/IMG_200.JPG"_s, "kein Bild, nur Text\n");
    const QString strKopf
        = m_tmp.write(u"home/DCIM/IMG_201.JPG"_s, TempTree::read(strOrdner + u"/IMG_100.JPG"_s).left(20));
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    pFrame->resize(1100, 760);
    pFrame->show();
    pFrame->AktualisiereMenue();
    QAction* pImport = pFrame->Aktion(Res::ID_BILDER_IMPORTIEREN);
    ASSERT_NE(pImport, nullptr);
    ASSERT_TRUE(pImport->isEnabled());
    QStringList protokoll;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgImport>("Bilder importieren", [&](CDlgImport& d) {
            QLineEdit* pOrdner = d.findChild<QLineEdit*>(u"ctl_%1"_s.arg(Res::IDC_IMPORT_VERZEICHNIS));
            ASSERT_NE(pOrdner, nullptr);
            pOrdner->setText(strOrdner);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s));
        });
        // The protocol has no meta-object of its own: it is the next dialog.
        schritte.Bei<QDialog>("Protokoll", [&](QDialog& d) {
            ASSERT_NE(dynamic_cast<CDlgAnzeige*>(&d), nullptr) << qPrintable(d.objectName());
            auto* pListe = d.findChild<QListWidget*>(u"ctl_%1"_s.arg(Res::IDC_ANZEIGE_LISTE));
            ASSERT_NE(pListe, nullptr);
            for (int i = 0; i < pListe->count(); ++i)
                protokoll.append(pListe->item(i)->text());
            SaveScreenshot(d, u"import_protokoll"_s);
            d.reject();
        });
        pImport->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 2);
    // The list shows each entry on one line.
    const QString strAlles = protokoll.join(u'\n');
    const QString strFormat
        = u"kann nicht gespeichert werden: Das Dateiformat ist unbekannt oder der Dateikopf ist "
          u"beschädigt."_s;
    EXPECT_TRUE(strAlles.contains(u"Bild "_s + strText + u' ' + strFormat + u" (Unsupported image format)"_s))
        << qPrintable(strAlles);
    EXPECT_TRUE(strAlles.contains(
        u"Bild "_s + strKopf + u' ' + strFormat + u" (JPEG datastream contains no image)"_s))
        << qPrintable(strAlles);
    beenden();
}

} // namespace
