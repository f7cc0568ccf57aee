// Printing through the real main window, offscreen: the database "Urlaub" of 60 pictures in the
// grid, "Drucken..." with its choice dialog, the preview, the picture shown alone, the print key
// with the stored choice, a print that fails, and the page set-up sheet from the menu and from the
// choice dialog. The print dialog's runner answers as a user who prints into a PDF file; pdfinfo,
// pdftotext and pdftoppm read what came out.

#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"

#include "core/list/BildArray.h"
#include "core/services/ViewHints.h"
#include "export/DlgPrintPreview.h"
#include "export/ExportIds.h"
#include "export/PagePrintAllg.h"
#include "export/PagePrintThumbnail.h"
#include "export/SheetPrint.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"
#include "tests/support/Screenshot.h"
#include "ui/filedialogs/DruckDialoge.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

namespace {

QString Lauf(const QString& strProgramm, const QStringList& argumente)
{
    QProcess p;
    p.start(strProgramm, argumente);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfSeiten(const QString& strPdf)
{
    if (!QFileInfo::exists(strPdf))
        return 0;
    const auto treffer = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(Lauf(u"pdfinfo"_s, { strPdf }));
    return treffer.hasMatch() ? treffer.captured(1).toInt() : -1;
}

QImage PdfBild(const QString& strPdf, int nDpi)
{
    const QString strPrefix = strPdf + u"-r"_s;
    Lauf(u"pdftoppm"_s,
        { u"-r"_s, QString::number(nDpi), u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-singlefile"_s, u"-png"_s,
            strPdf, strPrefix });
    return QImage(strPrefix + u".png"_s).convertToFormat(QImage::Format_RGB32);
}

class DruckenHauptfensterTest : public apptest::AppFixture
{
protected:
    void TearDown() override
    {
        DruckDialoge::SetRunner({});
        AppFixture::TearDown();
    }

    /// Starts the program on "Urlaub" with `nBilder` pictures, all shown in the grid; picture 1
    /// has a red file of 400 x 300. `zusatz` goes into the INI; `strUnter` is the database's folder.
    void startenMitUrlaub(
        const QByteArray& zusatz = {}, const QString& strUnter = u"home/Urlaub"_s, int nBilder = 60)
    {
        const QString strOrdner
            = datenbank(strUnter, u"Urlaub"_s, nBilder, [](int, CBild& bild) { bild.SetBildSize(400, 300); });
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n"
            + eintrag(apptest::kKey2, u"Urlaub"_s, strOrdner + u'/') + zusatz);
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        ASSERT_NE(m_pFrame, nullptr);
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        CBildArray& bilder = pDoc->GetBilder();
        pDoc->UpdateAllViews(nullptr, ViewHint::RESET);
        bilder.DeleteAll();
        for (qint64 nKey = 1; nKey <= nBilder; ++nKey)
            bilder.Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
        pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
        QImage rot(400, 300, QImage::Format_RGB32);
        rot.fill(Qt::red);
        const QString strDatei = bilder[0]->GetBildPath();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(strDatei).path()));
        ASSERT_TRUE(rot.save(strDatei, "JPEG", 95));
        QApplication::processEvents();
    }

    /// The print dialog's answer: a user who chose A4 portrait into `strPdf`, all pages or
    /// `nVon` to `nBis`, and pressed "Drucken" (`bOk`) or cancelled. Every request is noted
    /// with the printer it set up.
    void runner(const QString& strPdf, bool bOk = true, int nVon = 0, int nBis = 0)
    {
        DruckDialoge::SetRunner([this, strPdf, bOk, nVon, nBis](const DruckDialogAnfrage& anfrage) {
            anfragen.append(anfrage.art);
            drucker.append(anfrage.pDrucker);
            if (anfrage.art == DruckDialogAnfrage::Drucken && bOk) {
                anfrage.pDrucker->setOutputFormat(QPrinter::PdfFormat);
                anfrage.pDrucker->setOutputFileName(strPdf);
                anfrage.pDrucker->setPageSize(QPageSize(QPageSize::A4));
                anfrage.pDrucker->setPageOrientation(QPageLayout::Portrait);
                anfrage.pDrucker->setPrintRange(nVon > 0 ? QPrinter::PageRange : QPrinter::AllPages);
                anfrage.pDrucker->setFromTo(nVon, nBis);
            }
            return bOk;
        });
    }

    /// Triggers command `nID` as the menu does; it must be enabled.
    void befehl(int nID)
    {
        QAction* pAktion = m_pFrame->Aktion(nID);
        ASSERT_NE(pAktion, nullptr);
        ASSERT_TRUE(pAktion->isEnabled()) << nID;
        pAktion->trigger();
    }

    /// The pages the open preview shows (generated when it first shows).
    static int VorschauSeiten(QPrintPreviewDialog& dialog)
    {
        auto* pWidget = dialog.findChild<QPrintPreviewWidget*>();
        if (!pWidget)
            return -1;
        if (pWidget->pageCount() == 0)
            pWidget->updatePreview();
        return pWidget->pageCount();
    }

    CMainFrame* m_pFrame = nullptr;
    QList<DruckDialogAnfrage::Art> anfragen;
    QList<QPrinter*> drucker;
};

// The grid: "Drucken..." asks which pictures and how, "Druckereinrichtung ..." in the dialog sets
// up the program's printer, "Drucken" writes the choice and the print dialog's PDF gets the 60
// pictures on two sheets of 48, headed with the database's name.
TEST_F(DruckenHauptfensterTest, GridAsksThenPrintsTwoSheets)
{
    startenMitUrlaub("[PrintPreview]\nThumbnail=1\n");
    const QString strPdf = m_tmp.file(u"home/Urlaub.pdf"_s);
    runner(strPdf);
    QString strAlle;
    bool bMarkiertAus = false;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgPrintPreview>("Als Miniaturbilder", [&](CDlgPrintPreview& d) {
            strAlle = d.AlleButton()->text();
            bMarkiertAus = !d.MarkiertButton()->isEnabled();
            EXPECT_TRUE(d.DruckenButton()->isDefault());
            EXPECT_TRUE(d.GrosseBilderButton()->isChecked());
            d.MiniaturenButton()->click();
            d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_PP_DRUCKEREINRICHTUNG))->click();
            SaveScreenshot(d, u"DruckenWahl"_s);
            DialogSchritte::Druecken(d.DruckenButton());
        });
        befehl(Res::ID_DRUCKEN);
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    EXPECT_EQ(strAlle, u"Alle angezeigten Bilder (Anzahl = 60)"_s);
    EXPECT_TRUE(bMarkiertAus);
    EXPECT_EQ(anfragen, (QList { DruckDialogAnfrage::Einrichten, DruckDialogAnfrage::Drucken }));
    EXPECT_EQ(drucker, (QList { &m_pApp->Drucker(), &m_pApp->Drucker() }));
    EXPECT_EQ(PdfSeiten(strPdf), 2);
    EXPECT_TRUE(Lauf(u"pdftotext"_s, { u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, strPdf, u"-"_s })
                    .contains(u"Korvinax - Urlaub"_s));
    EXPECT_EQ(iniWert(u"PrintPreview"_s, u"Thumbnail"_s), u"0"_s);
    EXPECT_EQ(iniWert(u"PrintPreview"_s, u"NurMarkiert"_s), u"0"_s);
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();

    // "Druckereinrichtung ..." of the file menu sets up the same printer.
    befehl(Res::ID_FILE_PRINT_SETUP);
    EXPECT_EQ(anfragen.size(), 3);
    EXPECT_EQ(drucker.value(2), &m_pApp->Drucker());

    // An empty grid has nothing to print: the three commands are greyed out.
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    pDoc->UpdateAllViews(nullptr, ViewHint::RESET);
    pDoc->GetBilder().DeleteAll();
    pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
    QApplication::processEvents();
    for (const int nID : { Res::ID_DRUCKEN, Res::ID_FILE_PRINT_PREVIEW, Res::ID_FILE_PRINT }) {
        SCOPED_TRACE(nID);
        ASSERT_NE(m_pFrame->Aktion(nID), nullptr);
        EXPECT_FALSE(m_pFrame->Aktion(nID)->isEnabled());
    }
    beenden();
}

// "Seitenansicht" over the grid: the dialog opens with its own button as the default and the
// preview shows the two sheets; no print dialog is asked.
TEST_F(DruckenHauptfensterTest, PreviewOfTheGridShowsTwoPages)
{
    startenMitUrlaub();
    runner(m_tmp.file(u"home/nie.pdf"_s));
    int nSeiten = -1;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgPrintPreview>("Seitenansicht wählen", [&](CDlgPrintPreview& d) {
            EXPECT_TRUE(d.SeitenansichtButton()->isDefault());
            EXPECT_TRUE(d.MiniaturenButton()->isChecked());
            DialogSchritte::Druecken(d.SeitenansichtButton());
        });
        schritte.Bei<QPrintPreviewDialog>("Seitenansicht", [&](QPrintPreviewDialog& d) {
            nSeiten = VorschauSeiten(d);
            d.resize(900, 700);
            QApplication::processEvents();
            SaveScreenshot(d, u"Seitenansicht"_s);
            QTimer::singleShot(0, &d, &QDialog::reject);
        });
        befehl(Res::ID_FILE_PRINT_PREVIEW);
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    EXPECT_EQ(nSeiten, 2);
    EXPECT_TRUE(anfragen.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_tmp.file(u"home/nie.pdf"_s)));
    EXPECT_EQ(iniWert(u"PrintPreview"_s, u"Thumbnail"_s), u"0"_s);
    beenden();
}

// The picture shown alone: print and preview start at once, one page, the picture fitted into
// the printable area (170 x 127.5 mm from the margins' corner at 25, 15 mm).
TEST_F(DruckenHauptfensterTest, SinglePicturePrintsAtOnceFittedToThePage)
{
    startenMitUrlaub();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    pDoc->UpdateAllViews(nullptr, ViewHint::BILD, HintObjekt { pDoc->GetBilder()[0], false });
    QApplication::processEvents();
    ASSERT_EQ(m_pFrame->BildView()->GetModus(), CBildView::MODUS_EINZELBILD);

    int nSeiten = -1;
    {
        DialogSchritte schritte;
        schritte.Bei<QPrintPreviewDialog>("Seitenansicht", [&](QPrintPreviewDialog& d) {
            nSeiten = VorschauSeiten(d);
            QTimer::singleShot(0, &d, &QDialog::reject);
        });
        befehl(Res::ID_FILE_PRINT_PREVIEW);
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    EXPECT_EQ(nSeiten, 1);

    const QString strPdf = m_tmp.file(u"home/Bild1.pdf"_s);
    runner(strPdf);
    {
        DialogSchritte keine;
        befehl(Res::ID_DRUCKEN);
    }
    EXPECT_EQ(anfragen, QList { DruckDialogAnfrage::Drucken });
    ASSERT_EQ(PdfSeiten(strPdf), 1);
    const QImage seite = PdfBild(strPdf, 100);
    const auto px = [](double mm) { return int(mm * 100 / 25.4); };
    struct Punkt
    {
        double x, y;
        bool bRot;
    };
    for (const Punkt& pt : { Punkt { 26, 16, true }, Punkt { 194, 141, true }, Punkt { 105, 80, true },
             Punkt { 24, 16, false }, Punkt { 196, 16, false }, Punkt { 100, 144, false } }) {
        SCOPED_TRACE(std::to_string(pt.x) + " " + std::to_string(pt.y));
        const QColor c = seite.pixelColor(px(pt.x), px(pt.y));
        EXPECT_EQ(c.red() > 200 && c.green() < 60, pt.bRot);
    }
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();
    beenden();
}

// The print key prints at once with the choice stored in [PrintPreview]: no choice dialog. A
// cancelled print dialog prints nothing; a PDF that cannot be written shows an error box that
// names the file.
TEST_F(DruckenHauptfensterTest, PrintKeyUsesTheStoredChoiceAndReportsFailures)
{
    struct Fall
    {
        const char* name;
        QByteArray ini;
        QString strPdf; ///< inside the temporary tree
        bool bOk;
        int nVon, nBis; ///< the pages chosen in the print dialog; 0: all
        int nSeiten; ///< 0: no file
        bool bFehler;
        int nMarkiert = 0; ///< the first pictures marked in the grid
    };
    const QByteArray vierGrosse = "[PrintPreview]\nThumbnail=1\n[SeiteEinrichten]\nBildanzahl=2\n";
    const Fall faelle[] = {
        { "thumbnail sheets", "[PrintPreview]\nThumbnail=0\n", u"home/a.pdf"_s, true, 0, 0, 2, false },
        { "four big pictures a page", vierGrosse, u"home/b.pdf"_s, true, 0, 0, 15, false },
        { "one big picture a page", "[PrintPreview]\nThumbnail=1\n", u"home/c.pdf"_s, true, 0, 0, 60, false },
        { "pages 3 to 5 of 15", vierGrosse, u"home/f.pdf"_s, true, 3, 5, 3, false },
        { "pages 14 to 99 of 15", vierGrosse, u"home/g.pdf"_s, true, 14, 99, 2, false },
        { "pages beyond the last", vierGrosse, u"home/h.pdf"_s, true, 16, 20, 0, false },
        { "only the marked", "[PrintPreview]\nNurMarkiert=1\n", u"home/m.pdf"_s, true, 0, 0, 1, false, 48 },
        { "only the marked, 49", "[PrintPreview]\nNurMarkiert=1\n", u"home/n.pdf"_s, true, 0, 0, 2, false,
            49 },
        { "only the marked, none marked: all", "[PrintPreview]\nNurMarkiert=1\n", u"home/o.pdf"_s, true, 0, 0,
            2, false, 0 },
        { "cancelled", "", u"home/d.pdf"_s, false, 0, 0, 0, false },
        { "folder missing", "", u"home/fehlt/e.pdf"_s, true, 0, 0, 0, true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        startenMitUrlaub(f.ini, u"home/Urlaub-"_s + QString::fromLatin1(f.name));
        boxen.clear();
        anfragen.clear();
        const QString strPdf = m_tmp.file(f.strPdf);
        CBildArray& bilder = m_pApp->Dokument()->GetBilder();
        for (qsizetype i = 0; i < bilder.GetSize(); ++i)
            bilder[i]->m_nFlags = i < f.nMarkiert ? bilder[i]->m_nFlags | CBild::FLAG_SELECTED
                                                  : bilder[i]->m_nFlags & ~CBild::FLAG_SELECTED;
        runner(strPdf, f.bOk, f.nVon, f.nBis);
        {
            // No choice dialog: one would stand here and fail the case after ten seconds.
            DialogSchritte keine;
            befehl(Res::ID_FILE_PRINT);
        }
        EXPECT_EQ(anfragen, QList { DruckDialogAnfrage::Drucken });
        EXPECT_EQ(PdfSeiten(strPdf), f.nSeiten);
        if (f.bFehler) {
            ASSERT_EQ(boxen.size(), 1);
            EXPECT_TRUE(boxen[0].startsWith(u"Der Druck ist fehlgeschlagen.\n"_s + strPdf + u'\n'))
                << boxen[0].toStdString();
        } else {
            EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();
        }
        beenden();
    }
}

// "Seite einrichten ..." opens the sheet on "Allgemein"; after OK with margins of 10 mm and 4
// thumbnails a row, the print of 100 pictures has 5 pages of 20. The choice dialog's "Seite
// einrichten ..." opens the same sheet on its first page.
TEST_F(DruckenHauptfensterTest, PageSetupSheetFeedsTheNextPrint)
{
    startenMitUrlaub({}, u"home/Urlaub"_s, 100);
    const QString strPdf = m_tmp.file(u"home/Seiten.pdf"_s);
    runner(strPdf);
    int nErste = -1;
    int nOrientierung = -1;
    QStringList seiten;
    {
        DialogSchritte schritte;
        schritte.Bei<CSheetPrint>("Seite einrichten", [&](CSheetPrint& s) {
            nErste = s.Tabs()->currentIndex();
            nOrientierung = s.Allg().Orientierung();
            for (int i = 0; i < s.Tabs()->count(); ++i)
                seiten.append(s.Tabs()->tabText(i));
            s.resize(780, 640);
            QApplication::processEvents();
            SaveScreenshot(s, u"SeiteEinrichten_Allgemein"_s);
            for (int i = 0; i < 4; ++i)
                s.Allg().RandEdit(i)->setText(u"10"_s);
            s.Tabs()->setCurrentIndex(CSheetPrint::SEITE_GROSSE_BILDER);
            QApplication::processEvents();
            SaveScreenshot(s, u"SeiteEinrichten_GrosseBilder"_s);
            s.Tabs()->setCurrentIndex(CSheetPrint::SEITE_MINIATURBILDER);
            s.Thumbnail().AnzahlEdit()->setText(u"4"_s);
            QApplication::processEvents();
            SaveScreenshot(s, u"SeiteEinrichten_Miniaturbilder"_s);
            DialogSchritte::Druecken(qobject_cast<QPushButton*>(s.OkKnopf()));
        });
        befehl(Res::ID_SEITE_EINRICHTEN);
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    EXPECT_EQ(nErste, CSheetPrint::SEITE_ALLGEMEIN);
    // No printer has been made yet: the paper has no orientation.
    EXPECT_EQ(nOrientierung, 0);
    EXPECT_EQ(seiten, (QStringList { u"Allgemein"_s, u"Große Bilder"_s, u"Miniaturbilder"_s }));
    for (const QString& strKey : { u"RandLinks"_s, u"RandOben"_s, u"RandRechts"_s, u"RandUnten"_s })
        EXPECT_EQ(iniWert(u"SeiteEinrichten"_s, strKey), u"10"_s) << strKey.toStdString();
    EXPECT_EQ(iniWert(u"SeiteEinrichten"_s, u"AnzahlThumbnails"_s), u"4"_s);
    {
        DialogSchritte keine;
        befehl(Res::ID_FILE_PRINT);
    }
    EXPECT_EQ(PdfSeiten(strPdf), 5);

    int nErsteAusWahl = -1;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgPrintPreview>("Seite einrichten ...", [&](CDlgPrintPreview& d) {
            auto* pKnopf = d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_PP_SEITE_EINRICHTEN));
            ASSERT_NE(pKnopf, nullptr);
            EXPECT_TRUE(pKnopf->isEnabled());
            DialogSchritte::Druecken(pKnopf);
        });
        schritte.Bei<CSheetPrint>("das Blatt aus der Wahl", [&](CSheetPrint& s) {
            nErsteAusWahl = s.Tabs()->currentIndex();
            nOrientierung = s.Allg().Orientierung();
            QTimer::singleShot(0, &s, &QDialog::reject);
        });
        schritte.Bei<CDlgPrintPreview>(
            "Abbrechen", [&](CDlgPrintPreview& d) { QTimer::singleShot(0, &d, &QDialog::reject); });
        befehl(Res::ID_DRUCKEN);
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    EXPECT_EQ(nErsteAusWahl, CSheetPrint::SEITE_ALLGEMEIN);
    // The print made the program's printer, set up as A4 portrait.
    EXPECT_EQ(nOrientierung, 1);
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();
    beenden();
}

} // namespace
