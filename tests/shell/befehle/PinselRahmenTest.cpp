// The brush dialog through the real main window, offscreen: "Einstellungen ..." opens the sheet,
// page "Farben", "Auswählen" beside the thumbnail brush opens the brush dialog, the user takes
// "Karo" with two colours from the colour dialog and leaves both with OK. [Farben]
// ThumbnailBrush holds the new brush as the profile text and the grid's cells are painted with
// it at once; every brush button of the page is enabled.

#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/param/Param.h"
#include "shell/param/ParamFarben.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/pinsel/DlgPinsel.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

using namespace Qt::StringLiterals;

namespace {

class PinselRahmenTest : public apptest::AppFixture
{
protected:
    CMainFrame* starteFenster()
    {
        iniMitDatenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 3);
        return AppFixture::starteFenster(QSize(1000, 700));
    }
    /// The viewport's pixel at `p` inside cell 0 (cell coordinates).
    QColor zellPixel(QPoint p) const
    {
        CBildView* pView = m_pApp->Hauptfenster()->BildView();
        const QImage bild = pView->viewport()->grab().toImage();
        const QRect zelle = pView->GetZellRect(0).translated(-pView->GetScrollPosition());
        return QColor(bild.pixel(zelle.topLeft() + p));
    }
    QPoint rechtsOben(int d) const
    {
        const QRect zelle = m_pApp->Hauptfenster()->BildView()->GetZellRect(0);
        return QPoint(zelle.width() - 1 - d, d);
    }
};

TEST_F(PinselRahmenTest, TheThumbnailBrushIsChosenInTheBrushDialogAndPaintsTheGrid)
{
    CMainFrame* pFrame = starteFenster();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 3);
    QApplication::processEvents();
    // The default: grey cells.
    EXPECT_EQ(zellPixel(QPoint(6, 6)), QColor(128, 128, 128));

    const QColor rot(255, 0, 0), gruen(0, 160, 0);
    {
        DialogSchritte schritte;
        schritte.Bei<CParam>("Einstellungen: Seite Farben, Auswählen", [&](CParam& sheet) {
            sheet.Tabs()->setCurrentWidget(sheet.Farben());
            for (int nID : { 1093, 1095, 1101, 1289, 1097, 1099, 1291 })
                EXPECT_TRUE(sheet.Farben()->Knopf(nID)->isEnabled()) << nID;
            DialogSchritte::Druecken(sheet.Farben()->Knopf(Res::IDC_WAEHLE_THUMB));
        });
        schritte.Bei<CDlgPinsel>("Pinsel: Karo, Farbe 1", [&](CDlgPinsel& d) {
            EXPECT_EQ(d.Typ(), 6);
            d.Radio(5)->click();
            DialogSchritte::Druecken(d.Farbe1Knopf());
        });
        schritte.Bei<QColorDialog>("Farbe 1: rot", [&](QColorDialog& d) {
            d.setCurrentColor(rot);
            QTimer::singleShot(0, &d, &QColorDialog::accept);
        });
        schritte.Bei<CDlgPinsel>("Pinsel: Farbe 2", [&](CDlgPinsel& d) {
            EXPECT_EQ(d.Farbe(0).toQColor(), rot);
            DialogSchritte::Druecken(d.Farbe2Knopf());
        });
        schritte.Bei<QColorDialog>("Farbe 2: grün", [&](QColorDialog& d) {
            d.setCurrentColor(gruen);
            QTimer::singleShot(0, &d, &QColorDialog::accept);
        });
        schritte.Bei<CDlgPinsel>("Pinsel: OK", [&](CDlgPinsel& d) {
            EXPECT_EQ(d.Farbe(1).toQColor(), gruen);
            // The stored default's colour 2 is transparent; the user makes it opaque.
            EXPECT_EQ(d.Alpha2()->text(), u"0"_s);
            d.Alpha2()->selectAll();
            QTest::keyClicks(d.Alpha2(), u"255"_s);
            EXPECT_EQ(d.Alpha(1), 255);
            SaveScreenshot(d, u"pinsel_karo"_s);
            DialogSchritte::Druecken(d.OkKnopf());
        });
        schritte.Bei<CParam>("Einstellungen: OK", [&](CParam& sheet) {
            QWidget* probe = sheet.Farben()->ProbeFeld(CParamFarben::PROBE_THUMB);
            const QImage bild = probe->grab().toImage();
            EXPECT_GT(QColor(bild.pixel(2, 2)).red(), 200);
            EXPECT_TRUE(SaveScreenshot(sheet, u"pinsel_einstellungen"_s));
            auto* pOk = qobject_cast<QPushButton*>(sheet.OkKnopf());
            ASSERT_NE(pOk, nullptr);
            DialogSchritte::Druecken(pOk);
        });
        pFrame->Aktion(Res::ID_EINSTELLUNGEN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    EXPECT_EQ(iniWert(u"Farben"_s, u"ThumbnailBrush"_s),
        u"%1,%2,5,0"_s.arg(qint32(0xFFFF0000u)).arg(qint32(0xFF00A000u)));
    // Karo: colour 1 at the top left corner, colour 2 at the top right.
    const QColor links = zellPixel(QPoint(6, 6)), rechts = zellPixel(rechtsOben(6));
    EXPECT_GT(links.red(), 200) << qPrintable(links.name());
    EXPECT_LT(links.green(), 60) << qPrintable(links.name());
    EXPECT_LT(rechts.red(), 60) << qPrintable(rechts.name());
    EXPECT_GT(rechts.green(), 120) << qPrintable(rechts.name());
    beenden();
}

} // namespace
