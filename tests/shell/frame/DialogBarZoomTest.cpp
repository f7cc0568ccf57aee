#include "shell/frame/DialogBarZoom.h"

#include "platform/ini/PrivateProfile.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtGui/QHelpEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>
#include <QtWidgets/QToolTip>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRegelung = 10; // row of "Reglerposition"

// The bar over a temporary program INI, with the picture view and the document played by
// the test: m_nView is the view's display mode, m_bLeer whether the shown list is empty,
// m_zellen every cell edge the bar set.
class DialogBarZoomTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_ini.emplace(m_tree.file(u"Korvinax.ini"_s));
        changeServices([this](CoreServices& s) { s.document.programProfile = &*m_ini; });
    }

    void SetzeSize(const QString& strWert)
    {
        ASSERT_TRUE(m_ini->WriteString(u"Thumbnail"_s, u"Size"_s, strWert));
    }

    /// A bar as the main frame makes it: connected, then InitZoomBar.
    std::unique_ptr<CMyDialogBarZoom> NeueLeiste()
    {
        auto leiste = std::make_unique<CMyDialogBarZoom>();
        leiste->SetAnschluss({ [this] { return m_nView; }, [this] { return m_bLeer; },
            [this](QSize zelle) { m_zellen.push_back(zelle); } });
        EXPECT_TRUE(leiste->InitZoomBar());
        return leiste;
    }

    /// The view switches to `nView` and updates, as the picture view does.
    void Ansicht(CMyDialogBarZoom& leiste, int nView)
    {
        m_nView = nView;
        leiste.UpdateSlider(nView);
    }

    static std::pair<int, int> Massstab(const CMyDialogBarZoom& leiste)
    {
        ZOOM_INFO info;
        leiste.GetZoomInfo(info);
        return { info.nZaehler, info.nNenner };
    }

    TempTree m_tree;
    std::optional<PrivateProfile> m_ini;
    int m_nView = CMyDialogBarZoom::VIEW_KEINE;
    bool m_bLeer = true;
    std::vector<QSize> m_zellen;
};

} // namespace

TEST_F(DialogBarZoomTest, StartsWithOriginalSizeAtMostTheScreenScaleOneToOneAndThumbnailSliderAtNine)
{
    const auto leiste = NeueLeiste();
    QComboBox* combo = leiste->findChild<QComboBox*>(u"ctl_3100"_s);
    QSlider* regler = leiste->findChild<QSlider*>(u"ctl_2632"_s);
    QCheckBox* box = leiste->findChild<QCheckBox*>(u"ctl_3101"_s);
    ASSERT_EQ(combo, leiste->ZoomCombo());
    ASSERT_EQ(regler, leiste->Regler());
    ASSERT_EQ(box, leiste->VollbildBox());
    EXPECT_EQ(leiste->objectName(), u"ctl_32803"_s);
    EXPECT_EQ(leiste->windowTitle(), u"Zoom"_s);

    EXPECT_EQ(combo->count(), 11);
    EXPECT_EQ(combo->currentText(), u"Originalgröße max. Bildschirm"_s);
    EXPECT_EQ(leiste->GetZoomMode(), CMyDialogBarZoom::ZOOM_ORIGINAL_MAX);
    EXPECT_EQ(leiste->ZoomPosition(), 5);
    EXPECT_EQ(Massstab(*leiste), std::make_pair(1, 1));

    // No view mode yet: the slider shows the thumbnail range, [Thumbnail] Size 3 by default.
    EXPECT_EQ(leiste->ThumbnailPosition(), 9);
    EXPECT_EQ(regler->minimum(), 0);
    EXPECT_EQ(regler->maximum(), 12);
    EXPECT_EQ(regler->value(), 9);
    EXPECT_EQ(regler->pageStep(), 1);
    EXPECT_EQ(regler->tickInterval(), 1);

    // No full-screen window exists yet: the box is there, unchecked and disabled.
    EXPECT_EQ(box->text(), u"Vollbild"_s);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(leiste->IsVollbild());
}

TEST_F(DialogBarZoomTest, RowsCarryTheirModeAndGiveTheirZoomInfo)
{
    const struct
    {
        QString text;
        int modus;
        int bMax, bFenster, bHoehe, bBreite, bKachel;
        int zaehler, nenner;
        QString hinweis;
    } faelle[] = {
        { u"Originalgröße"_s, 1, 0, 0, 0, 0, 0, 1, 1, u"Das Bild wird in der Originalgröße ausgegeben."_s },
        { u"Originalgröße max. Bildschirm"_s, 2, 1, 0, 0, 0, 0, 1, 1,
            u"Das Bild wird in der Originalgröße ausgegeben, jedoch nicht größer als die Anzeigefläche."_s },
        { u"An Fenster anpassen"_s, 3, 0, 1, 0, 0, 0, 1, 1,
            u"Das Bild wird an die Anzeigefläche angepaßt. D.h. entsprechend vergrößert oder verkleinert."_s },
        { u"An Fensterhöhe anpassen"_s, 10, 0, 0, 1, 0, 0, 1, 1,
            u"Das Bild wird an die Höhe der Anzeigefläche angepaßt. D.h. entsprechend vergrößert oder "
            u"verkleinert."_s },
        { u"An Fensterbreite anpassen"_s, 11, 0, 0, 0, 1, 0, 1, 1,
            u"Das Bild wird an die Breite der Anzeigefläche angepaßt. D.h. entsprechend vergrößert oder "
            u"verkleinert."_s },
        { u"Verkleinern 1:2"_s, 4, 0, 0, 0, 0, 0, 1, 2, u"Das Bild wird in halber Größe angezeigt."_s },
        { u"Verkleinern 1:3"_s, 5, 0, 0, 0, 0, 0, 1, 3, u"Das Bild wird in drittel Größe angezeigt."_s },
        { u"Vergrößern 2:1"_s, 6, 0, 0, 0, 0, 0, 2, 1, u"Das Bild wird in doppelter Größe angezeigt."_s },
        { u"Vergrößern 3:1"_s, 7, 0, 0, 0, 0, 0, 3, 1, u"Das Bild wird in dreifacher Größe angezeigt."_s },
        { u"Originalgröße gekachelt"_s, 20, 0, 0, 0, 0, 1, 1, 1,
            u"Das Bild wird in Originalgröße ausgegeben. Ist es kleiner als die Anzeigefläche, so wird es "
            u"gekachelt."_s },
        // The slider stands at 5 after the start: 1 : 1.
        { u"Reglerposition"_s, 8, 0, 0, 0, 0, 0, 1, 1,
            u"Die Bildgröße wird durch die Stellung des Regler rechts daneben bestimmt."_s },
    };
    const auto leiste = NeueLeiste();
    QComboBox* combo = leiste->ZoomCombo();
    ASSERT_EQ(combo->count(), int(std::size(faelle)));
    QSignalSpy status(leiste.get(), &CMyDialogBarZoom::statusText);
    for (int i = 0; i < combo->count(); ++i) {
        const auto& f = faelle[i];
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(combo->itemText(i), f.text);
        EXPECT_EQ(combo->itemData(i).toInt(), f.modus);

        combo->setCurrentIndex(i);
        EXPECT_EQ(leiste->GetZoomMode(), f.modus);
        ZOOM_INFO info;
        info.nReserviert = 0x5a5a5a5a; // the caller's: the bar must leave it alone
        info.bFenster = 7; // anything stale is overwritten
        leiste->GetZoomInfo(info);
        EXPECT_EQ(info.nReserviert, 0x5a5a5a5a);
        EXPECT_EQ(info.bOriginalMaxBildschirm, f.bMax);
        EXPECT_EQ(info.bFenster, f.bFenster);
        EXPECT_EQ(info.bFensterhoehe, f.bHoehe);
        EXPECT_EQ(info.bFensterbreite, f.bBreite);
        EXPECT_EQ(info.bGekachelt, f.bKachel);
        EXPECT_EQ(info.nZaehler, f.zaehler);
        EXPECT_EQ(info.nNenner, f.nenner);

        // While the list is open, the status bar describes the row under the cursor.
        status.clear();
        emit combo->highlighted(i);
        ASSERT_EQ(status.count(), 1);
        EXPECT_EQ(status.at(0).at(0).toString(), f.hinweis);
    }
    status.clear();
    emit combo->highlighted(-1);
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).toString(), QString());
}

TEST_F(DialogBarZoomTest, SliderScaleFollowsThePosition)
{
    const struct
    {
        int position;
        int zaehler, nenner;
        QString tip;
    } faelle[] = {
        { 0, 1, 6, u"Maßstab (1 : 6)"_s },
        { 1, 1, 5, u"Maßstab (1 : 5)"_s },
        { 4, 1, 2, u"Maßstab (1 : 2)"_s },
        { 5, 1, 1, u"Maßstab (1 : 1)"_s },
        { 6, 2, 1, u"Maßstab (2 : 1)"_s },
        { 10, 6, 1, u"Maßstab (6 : 1)"_s },
    };
    const auto leiste = NeueLeiste();
    leiste->ZoomCombo()->setCurrentIndex(kRegelung);
    Ansicht(*leiste, CMyDialogBarZoom::VIEW_EINZELBILD);
    QSlider* regler = leiste->Regler();
    ASSERT_TRUE(regler->isEnabled());
    EXPECT_EQ(regler->minimum(), 0);
    EXPECT_EQ(regler->maximum(), 10);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.position);
        regler->setValue(f.position);
        EXPECT_EQ(leiste->ZoomPosition(), f.position);
        EXPECT_EQ(Massstab(*leiste), std::make_pair(f.zaehler, f.nenner));
        EXPECT_EQ(leiste->ToolTipText(Res::IDC_ZOOM_REGLER), f.tip);
        EXPECT_EQ(CMyDialogBarZoom::ReglerMassstab(f.position, 0, 10), std::make_pair(f.zaehler, f.nenner));
    }
    // The middle is half the span, whatever the minimum (as the bar has always worked it out).
    EXPECT_EQ(CMyDialogBarZoom::ReglerMassstab(3, 2, 8), std::make_pair(1, 1));
}

TEST_F(DialogBarZoomTest, ChoosingAModeSendsTheCommandProgrammaticChangesDoNot)
{
    const auto leiste = NeueLeiste();
    QSignalSpy befehl(leiste.get(), &CMyDialogBarZoom::befehl);
    QTest::keyClick(leiste->ZoomCombo(), Qt::Key_Down);
    EXPECT_EQ(leiste->GetZoomMode(), CMyDialogBarZoom::ZOOM_FENSTER);
    ASSERT_EQ(befehl.count(), 1);
    EXPECT_EQ(befehl.at(0).at(0).toInt(), Res::ID_VOLLBILD);

    // The bar's own calls never announce anything.
    befehl.clear();
    QSignalSpy hinweis(leiste.get(), &CMyDialogBarZoom::hinweis);
    m_bLeer = false;
    leiste->InitZoomBar();
    Ansicht(*leiste, CMyDialogBarZoom::VIEW_EINZELBILD);
    Ansicht(*leiste, CMyDialogBarZoom::VIEW_GITTER);
    leiste->UpdateThumbnailRange();
    EXPECT_EQ(befehl.count(), 0);
    EXPECT_EQ(hinweis.count(), 0);
    EXPECT_TRUE(m_zellen.empty());
}

TEST_F(DialogBarZoomTest, VollbildIsOfferedOnlyWithAFullScreenWindowAndOnlyCheckingSendsTheCommand)
{
    const auto leiste = NeueLeiste();
    QCheckBox* box = leiste->VollbildBox();
    QSignalSpy befehl(leiste.get(), &CMyDialogBarZoom::befehl);

    // Without the window: a click does nothing, and the commands that switch it cannot.
    QTest::mouseClick(box, Qt::LeftButton);
    leiste->SetVollbild(true);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(leiste->IsVollbild());
    EXPECT_EQ(befehl.count(), 0);

    leiste->SetVollbildVerfuegbar(true);
    EXPECT_TRUE(box->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(leiste->IsVollbild());
    ASSERT_EQ(befehl.count(), 1);
    EXPECT_EQ(befehl.at(0).at(0).toInt(), Res::ID_VOLLBILD);

    befehl.clear();
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(leiste->IsVollbild());
    EXPECT_EQ(befehl.count(), 0) << "unchecking sends nothing";

    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(leiste->IsVollbild());
    EXPECT_EQ(befehl.count(), 1) << "checking by keyboard sends the command as well";

    // The acquisition commands switch it silently.
    befehl.clear();
    leiste->SetVollbild(false);
    EXPECT_FALSE(leiste->IsVollbild());
    leiste->SetVollbild(true);
    EXPECT_TRUE(leiste->IsVollbild());
    EXPECT_EQ(befehl.count(), 0);

    // The window goes away: the box must not keep sending pictures to it.
    leiste->SetVollbildVerfuegbar(false);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(leiste->IsVollbild());
}

TEST_F(DialogBarZoomTest, ThumbnailSliderSetsTheCellAndHintsOnlyWithAList)
{
    const struct
    {
        const char* name;
        int view;
        bool leer;
    } faelle[] = {
        { "grid, empty list", CMyDialogBarZoom::VIEW_GITTER, true },
        { "grid, pictures shown", CMyDialogBarZoom::VIEW_GITTER, false },
        { "nothing shown yet, pictures in the list", CMyDialogBarZoom::VIEW_KEINE, false },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        m_zellen.clear();
        m_nView = f.view;
        m_bLeer = f.leer;
        const auto leiste = NeueLeiste();
        leiste->UpdateSlider(f.view);
        QSignalSpy hinweis(leiste.get(), &CMyDialogBarZoom::hinweis);
        QSignalSpy befehl(leiste.get(), &CMyDialogBarZoom::befehl);

        // One step right: size index 2. Then the end: index 0, the biggest cell.
        QTest::keyClick(leiste->Regler(), Qt::Key_Right);
        EXPECT_EQ(leiste->ThumbnailPosition(), 10);
        QTest::keyClick(leiste->Regler(), Qt::Key_End);
        EXPECT_EQ(leiste->ThumbnailPosition(), 12);
        EXPECT_EQ(m_zellen, (std::vector<QSize> { QSize(120, 120), QSize(200, 200) }));
        EXPECT_EQ(hinweis.count(), f.leer ? 0 : 2);
        for (const QList<QVariant>& h : hinweis)
            EXPECT_EQ(h.at(0).toInt(), 11);
        EXPECT_EQ(befehl.count(), 0);
        EXPECT_EQ(leiste->ToolTipText(Res::IDC_ZOOM_REGLER), u"Miniaturbildgröße = 200 * 200"_s);

        // A step against the end changes nothing, so nothing is announced.
        QTest::keyClick(leiste->Regler(), Qt::Key_Right);
        EXPECT_EQ(m_zellen.size(), 2u);

        // The size lives only for the run: the profile keeps what it had.
        EXPECT_FALSE(m_ini->HasKey(u"Thumbnail"_s, u"Size"_s));
    }
}

TEST_F(DialogBarZoomTest, SinglePictureDragAppliesOnceOnReleaseKeyboardStepsAtOnce)
{
    const auto leiste = NeueLeiste();
    leiste->ZoomCombo()->setCurrentIndex(kRegelung);
    m_bLeer = false;
    Ansicht(*leiste, CMyDialogBarZoom::VIEW_EINZELBILD);
    QSlider* regler = leiste->Regler();
    QSignalSpy befehl(leiste.get(), &CMyDialogBarZoom::befehl);

    // Dragged by the mouse over several positions: nothing until the button is released.
    leiste->resize(leiste->sizeHint());
    leiste->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(leiste.get()));
    QStyleOptionSlider option;
    option.initFrom(regler);
    option.orientation = regler->orientation();
    option.minimum = regler->minimum();
    option.maximum = regler->maximum();
    option.sliderPosition = regler->sliderPosition();
    option.sliderValue = regler->value();
    const QRect griff
        = regler->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, regler);
    const QPoint start = griff.center();
    QTest::mousePress(regler, Qt::LeftButton, {}, start);
    ASSERT_TRUE(regler->isSliderDown());
    for (int dx = 10; dx <= 40; dx += 10)
        QTest::mouseMove(regler, start + QPoint(dx, 0));
    const int nGezogen = regler->value();
    ASSERT_GT(nGezogen, 5) << "the drag must have moved the slider";
    EXPECT_EQ(befehl.count(), 0);
    EXPECT_EQ(leiste->ZoomPosition(), 5) << "the picture keeps its scale while the button is held";
    QTest::mouseRelease(regler, Qt::LeftButton, {}, start + QPoint(40, 0));
    ASSERT_EQ(befehl.count(), 1);
    EXPECT_EQ(befehl.at(0).at(0).toInt(), Res::ID_VOLLBILD);
    EXPECT_EQ(leiste->ZoomPosition(), nGezogen);

    // A press on the groove steps the slider without a drag and repeats while the button is
    // held (the repeat is played here by triggerAction): one redraw, after the release.
    befehl.clear();
    const QPoint rille(3, griff.center().y()); // near the left end, away from the handle
    ASSERT_LT(rille.x(), griff.left());
    QTest::mousePress(regler, Qt::LeftButton, {}, rille);
    ASSERT_FALSE(regler->isSliderDown());
    regler->triggerAction(QAbstractSlider::SliderPageStepSub);
    const int nGehalten = regler->value();
    ASSERT_LT(nGehalten, nGezogen);
    EXPECT_EQ(befehl.count(), 0);
    EXPECT_EQ(leiste->ZoomPosition(), nGezogen);
    QTest::mouseRelease(regler, Qt::LeftButton, {}, rille);
    QCoreApplication::processEvents();
    EXPECT_EQ(befehl.count(), 1);
    EXPECT_EQ(leiste->ZoomPosition(), nGehalten);
    QCoreApplication::processEvents();
    EXPECT_EQ(befehl.count(), 1);

    // The same through the slider's own API, and a press without a move sends nothing.
    befehl.clear();
    regler->setSliderDown(true);
    regler->setSliderPosition(2);
    regler->setSliderPosition(1);
    EXPECT_EQ(befehl.count(), 0);
    regler->setSliderDown(false);
    EXPECT_EQ(befehl.count(), 1);
    EXPECT_EQ(Massstab(*leiste), std::make_pair(1, 5));
    regler->setSliderDown(true);
    regler->setSliderDown(false);
    EXPECT_EQ(befehl.count(), 1);

    // A keyboard step applies at once.
    befehl.clear();
    QTest::keyClick(regler, Qt::Key_Right);
    EXPECT_EQ(befehl.count(), 1);
    EXPECT_EQ(Massstab(*leiste), std::make_pair(1, 4));

    // With an empty list the scale changes, but there is no picture to show again.
    m_bLeer = true;
    befehl.clear();
    QTest::keyClick(regler, Qt::Key_Right);
    EXPECT_EQ(befehl.count(), 0);
    EXPECT_EQ(Massstab(*leiste), std::make_pair(1, 3));
    EXPECT_TRUE(m_zellen.empty()) << "the zoom slider never touches the thumbnail cell";
}

TEST_F(DialogBarZoomTest, SliderRangeEnablingAndTipFollowViewAndZoomMode)
{
    const struct
    {
        const char* name;
        int view;
        int zeile;
        int minimum, maximum, wert;
        bool an;
        QString tip;
    } faelle[] = {
        { "grid", CMyDialogBarZoom::VIEW_GITTER, 1, 0, 12, 9, true, u"Miniaturbildgröße = 100 * 100"_s },
        { "grid, zoom by slider", CMyDialogBarZoom::VIEW_GITTER, kRegelung, 0, 12, 9, true,
            u"Miniaturbildgröße = 100 * 100"_s },
        { "single picture", CMyDialogBarZoom::VIEW_EINZELBILD, 1, 0, 10, 5, false,
            u"In dieser Darstellung hat der Regler keine Funktion"_s },
        { "single picture, fit to window", CMyDialogBarZoom::VIEW_EINZELBILD, 2, 0, 10, 5, false,
            u"In dieser Darstellung hat der Regler keine Funktion"_s },
        { "single picture, zoom by slider", CMyDialogBarZoom::VIEW_EINZELBILD, kRegelung, 0, 10, 5, true,
            u"Maßstab (1 : 1)"_s },
        // Any other mode enables the slider and leaves the grid's range in place.
        { "other mode", 5, 1, 0, 12, 9, true, u"In dieser Darstellung hat der Regler keine Funktion"_s },
        { "other mode, zoom by slider", 5, kRegelung, 0, 12, 9, true, u"Maßstab (1 : 1)"_s },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        m_nView = CMyDialogBarZoom::VIEW_KEINE; // the bar is made before the view shows anything
        const auto leiste = NeueLeiste();
        leiste->ZoomCombo()->setCurrentIndex(f.zeile);
        Ansicht(*leiste, f.view);
        const QSlider* regler = leiste->Regler();
        EXPECT_EQ(regler->minimum(), f.minimum);
        EXPECT_EQ(regler->maximum(), f.maximum);
        EXPECT_EQ(regler->value(), f.wert);
        EXPECT_EQ(regler->isEnabled(), f.an);
        EXPECT_EQ(leiste->ToolTipText(Res::IDC_ZOOM_REGLER), f.tip);
    }
}

TEST_F(DialogBarZoomTest, SwitchingViewsKeepsBothPositions)
{
    const auto leiste = NeueLeiste();
    leiste->ZoomCombo()->setCurrentIndex(kRegelung);
    Ansicht(*leiste, CMyDialogBarZoom::VIEW_GITTER);
    QTest::keyClick(leiste->Regler(), Qt::Key_Left); // index 4
    Ansicht(*leiste, CMyDialogBarZoom::VIEW_EINZELBILD);
    EXPECT_EQ(leiste->Regler()->value(), 5);
    QTest::keyClick(leiste->Regler(), Qt::Key_Home); // 1 : 6
    Ansicht(*leiste, CMyDialogBarZoom::VIEW_GITTER);
    EXPECT_EQ(leiste->Regler()->value(), 8);
    EXPECT_EQ(leiste->ToolTipText(Res::IDC_ZOOM_REGLER), u"Miniaturbildgröße = 90 * 90"_s);
    Ansicht(*leiste, CMyDialogBarZoom::VIEW_EINZELBILD);
    EXPECT_EQ(leiste->Regler()->value(), 0);
    EXPECT_EQ(Massstab(*leiste), std::make_pair(1, 6));

    // The settings page changed the size while a single picture is shown: the zoom range
    // stays on the slider, the grid finds the new size when it comes back.
    SetzeSize(u"0"_s);
    leiste->UpdateThumbnailRange();
    EXPECT_EQ(leiste->Regler()->maximum(), 10);
    EXPECT_EQ(leiste->Regler()->value(), 0);
    Ansicht(*leiste, CMyDialogBarZoom::VIEW_GITTER);
    EXPECT_EQ(leiste->Regler()->value(), 12);
}

TEST_F(DialogBarZoomTest, TipIsShownWhenAskedForAndOtherControlsUseTheSecondPartOfTheirString)
{
    const auto leiste = NeueLeiste();
    leiste->ZoomCombo()->setCurrentIndex(kRegelung);
    Ansicht(*leiste, CMyDialogBarZoom::VIEW_EINZELBILD);
    leiste->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(leiste.get()));
    QSlider* regler = leiste->Regler();
    QTest::keyClick(regler, Qt::Key_End);
    QHelpEvent frage(QEvent::ToolTip, QPoint(2, 2), regler->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(regler, &frage);
    EXPECT_EQ(QToolTip::text(), u"Maßstab (6 : 1)"_s);
    QToolTip::hideText();

    // Only the part after the first line feed, up to the next one; none without a line feed.
    EXPECT_EQ(leiste->ToolTipText(Res::ID_VIEW_TOOLBAR), u"Symbolleiste ein/aus"_s);
    EXPECT_EQ(leiste->ToolTipText(259), u"befinden sich bereits Dateien (Anzahl = %d)."_s);
    EXPECT_EQ(leiste->ToolTipText(Res::IDS_PROGRAMMNAME), QString());
    EXPECT_EQ(leiste->ToolTipText(Res::IDC_ZOOM_MODUS), QString());
}

TEST_F(DialogBarZoomTest, InvalidThumbnailSizeCountsAsTheDefaultEverywhere)
{
    const struct
    {
        QString size;
        int position;
        QString tip;
        QSize zelleNachSchritt; // after one step towards bigger cells
    } faelle[] = {
        { u"0"_s, 12, u"Miniaturbildgröße = 200 * 200"_s, QSize() },
        { u"7"_s, 5, u"Miniaturbildgröße = 64 * 64"_s, QSize(70, 70) },
        { u"12"_s, 0, u"Miniaturbildgröße = 25 * 25"_s, QSize(32, 32) },
        // An index outside 0..12: the cell edge has always fallen back to 100 (index 3), so
        // the slider must say the same instead of sitting at an end.
        { u""_s, 9, u"Miniaturbildgröße = 100 * 100"_s, QSize(120, 120) },
        { u"-1"_s, 9, u"Miniaturbildgröße = 100 * 100"_s, QSize(120, 120) },
        { u"13"_s, 9, u"Miniaturbildgröße = 100 * 100"_s, QSize(120, 120) },
        { u"99"_s, 9, u"Miniaturbildgröße = 100 * 100"_s, QSize(120, 120) },
        { u"-2147483648"_s, 9, u"Miniaturbildgröße = 100 * 100"_s, QSize(120, 120) },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.size.toStdString());
        SetzeSize(f.size);
        m_zellen.clear();
        m_nView = CMyDialogBarZoom::VIEW_GITTER;
        const auto leiste = NeueLeiste();
        EXPECT_EQ(leiste->ThumbnailPosition(), f.position);
        EXPECT_EQ(leiste->Regler()->value(), f.position);
        EXPECT_EQ(leiste->ToolTipText(Res::IDC_ZOOM_REGLER), f.tip);
        QTest::keyClick(leiste->Regler(), Qt::Key_Right);
        if (f.zelleNachSchritt.isValid())
            EXPECT_EQ(m_zellen, std::vector<QSize> { f.zelleNachSchritt });
        else
            EXPECT_TRUE(m_zellen.empty());
    }
}

TEST_F(DialogBarZoomTest, ControlsFitTheirGermanTextsScreenshot)
{
    const auto leiste = NeueLeiste();
    leiste->SetVollbildVerfuegbar(true);
    leiste->resize(leiste->sizeHint());
    leiste->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(leiste.get()));
    QComboBox* combo = leiste->ZoomCombo();
    int nBreitester = 0;
    for (int i = 0; i < combo->count(); ++i)
        nBreitester = std::max(nBreitester, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    EXPECT_GT(combo->width(), nBreitester);
    EXPECT_GE(leiste->VollbildBox()->width(), leiste->VollbildBox()->sizeHint().width());
    EXPECT_GT(leiste->Regler()->width(), 0);
    EXPECT_TRUE(SaveScreenshot(*leiste, u"zoomleiste"_s));
}
