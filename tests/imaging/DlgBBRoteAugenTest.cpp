// The red-eye dialogs on real widgets offscreen: regions drawn with the mouse over the source pane
// (free curves of every length, a rectangle dragged up and left, a circle sized and regions moved
// with the tracker), steps over two eyes taken back in turn, navigation emptying the list, the
// tolerance kept in the settings, and the older dialog's controls, colours and repeatable steps.
// Screenshots: build/screenshots/bb_rote_augen.png and bb_rote_augen_alt.png.

#include "imaging/DlgBBRoteAugen.h"
#include "imaging/DlgBBRoteAugenNeu.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyBBBild.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Makes the protected start of either dialog callable. The base class depends on the template
// parameter, so its members are only found through this->.
template<class Dlg> class RoteAugenPruefling : public Dlg
{
public:
    using Dlg::Dlg;
    bool Starten()
    {
        this->OnInitDialog();
        return !this->m_bAbbruch;
    }
};

// Skin is (230, 190, 160) and the eye (200, 90, 80), both opaque. The tests compare raw pixels
// with these constants, so the alpha byte FF matters.
constexpr QRgb kPortraitHaut = 0xFFE6BEA0;
constexpr QRgb kPortraitRot = 0xFFC85A50;

class DlgBBRoteAugenTest : public BildbearbeitungFixture
{
protected:
    /// A portrait of 320 x 240: skin with two red discs of radius 12 at (100, 120) and (220, 120).
    static QImage portrait()
    {
        QImage b = einfarbig(320, 240, QColor(kPortraitHaut));
        // The discs reach from x = 88 to 112 and from 208 to 232, leaving plain skin between them,
        // so a step on one eye cannot touch the other.
        for (const QPoint m : { QPoint(100, 120), QPoint(220, 120) })
            for (int y = -12; y <= 12; ++y)
                for (int x = -12; x <= 12; ++x)
                    if (x * x + y * y <= 144)
                        b.setPixel(m + QPoint(x, y), kPortraitRot);
        return b;
    }
    // The caller names the dialog class, and the list and picture are handed over before the
    // initialisation runs. Null means that the start was aborted. The dialog is shown because the
    // tests send it real mouse events and grab it.
    template<class Dlg> std::unique_ptr<RoteAugenPruefling<Dlg>> starten(CBild* pBild)
    {
        auto dlg = std::make_unique<RoteAugenPruefling<Dlg>>(&m_liste, ImagingDienste {});
        dlg->SetBild(pBild);
        if (!dlg->Starten())
            return nullptr;
        dlg->show();
        return dlg;
    }
    static QPushButton* knopf(QWidget& d, int nID) { return d.findChild<QPushButton*>(u"ctl_%1"_s.arg(nID)); }
    /// A drag over the source pane: press at `druck`, one move to each point, release at the last
    /// (pane coordinates).
    static void zeichnen(CBasisBildbearbeitung& d, QPoint druck, const QList<QPoint>& punkte)
    {
        CMyBBBild* pane = d.OriginalCtrl();
        QTest::mousePress(pane, Qt::LeftButton, {}, druck);
        for (const QPoint p : punkte) {
            // The event is built by hand to report what a real drag reports: no button caused the
            // move, but the left one is held. sendEvent() delivers it at once, so the points
            // arrive in the order of the list.
            QMouseEvent e(QEvent::MouseMove, QPointF(p), pane->mapToGlobal(QPointF(p)), Qt::NoButton,
                Qt::LeftButton, {});
            QApplication::sendEvent(pane, &e);
        }
        // Without any points the release falls on the press position, which makes it a plain
        // click.
        QTest::mouseRelease(pane, Qt::LeftButton, {}, punkte.isEmpty() ? druck : punkte.last());
    }
    /// The tracker dragged from `von` to `nach` (pane coordinates).
    static void trackerZiehen(CBasisBildbearbeitung& d, QPoint von, QPoint nach)
    {
        // Goes through the middle so that the tracker sees more than one move. Its shift has to be
        // measured from the press: a move that added up the distances from there would overshoot.
        zeichnen(d, von, { (von + nach) / 2, nach });
    }
    /// "Ausführen" once the timer's tick has caught up with the drawn region.
    static void ausfuehren(CDlgBBRoteAugenNeu& d)
    {
        // The timer ticks only every 2000 ms, so the update is called by hand; a button still
        // disabled would swallow the click. The older dialog is passed in here too and therefore
        // has to remain convertible to CDlgBBRoteAugenNeu.
        d.UpdateButtons();
        QTest::mouseClick(knopf(d, Res::IDC_BB_AUSFUEHREN), Qt::LeftButton);
    }
    // The button ids double as shape numbers: 0 is the free curve, 1 the ellipse, 2 the circle and
    // 3 the rectangle. The function returns void because a fatal gtest assertion requires it; such
    // a failure leaves this helper, not the calling test.
    static void formWaehlen(CDlgBBRoteAugenNeu& d, int nForm)
    {
        d.Strichtyp()->button(nForm)->click();
        ASSERT_EQ(d.GetBereichForm(), nForm);
    }
    // Each cubic piece is stored as one CurveToElement followed by two data elements, so counting
    // the first kind gives the number of pieces and not of points.
    static int kurven(const QPainterPath& p)
    {
        int n = 0;
        for (int i = 0; i < p.elementCount(); ++i)
            n += p.elementAt(i).type == QPainterPath::CurveToElement;
        return n;
    }
    static bool istRot(QRgb p) { return CRoteAugenRegel::IstRot(qRed(p), qGreen(p), qBlue(p), 0); }
};

TEST_F(DlgBBRoteAugenTest, StartsWithEllipseGreenAndBothActionsOff)
{
    // Has to be written before the dialog starts, as the tolerance is read from the settings
    // during the start.
    m_pIni->WriteInt(u"BildRoteAugen"_s, u"Toleranz"_s, 35);
    auto dlg = starten<CDlgBBRoteAugenNeu>(neuesBild(u"p.png"_s, portrait()));
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->windowTitle(), u"Rote Augen entfernen"_s);
    EXPECT_EQ(dlg->IDD(), Res::IDD_BB_ROTE_AUGEN_NEU);
    EXPECT_EQ(dlg->GetBereichForm(), 1);
    EXPECT_EQ(dlg->Strichtyp()->checkedId(), 1);
    // The colour ids are 0 for green, 1 for blue and 2 for yellow, as the clicks further down
    // confirm.
    EXPECT_EQ(dlg->Strichfarbe()->checkedId(), 0);
    EXPECT_EQ(dlg->GetBereichFarbe(), ColorRef::fromRgb(0, 255, 0));
    EXPECT_EQ(dlg->Toleranz().GetPos(), 35) << "read from the settings";
    EXPECT_EQ(dlg->Strichtyp()->buttons().size(), 4);
    EXPECT_FALSE(knopf(*dlg, Res::IDC_BB_AUSFUEHREN)->isEnabled());
    EXPECT_FALSE(knopf(*dlg, Res::IDC_RA_ZURUECK)->isEnabled());
    EXPECT_TRUE(dlg->Timer().isActive());
    EXPECT_EQ(dlg->Timer().interval(), 2000);
    ASSERT_NE(dlg->GetBitmapKopie(), nullptr);
    EXPECT_EQ(dlg->GetBitmapKopie()->image.pixel(100, 120), kPortraitRot) << "the fresh copy is the picture";
    // The colour radios set the outline colour.
    dlg->Strichfarbe()->button(2)->click();
    EXPECT_EQ(dlg->GetBereichFarbe(), ColorRef::fromRgb(255, 255, 0));
    dlg->Strichfarbe()->button(1)->click();
    EXPECT_EQ(dlg->GetBereichFarbe(), ColorRef::fromRgb(0, 0, 255));
}

TEST_F(DlgBBRoteAugenTest, AFreeCurveUsesTheLargestThreeKPlusOnePointsAndShortOnesAreNoRegion)
{
    auto dlg = starten<CDlgBBRoteAugenNeu>(neuesBild(u"p.png"_s, portrait()));
    ASSERT_TRUE(dlg);
    formWaehlen(*dlg, 0);
    // Nine points round the left eye. The press position (70, 90) is deliberately not among them,
    // so a press wrongly taken as a point would change both the count and the start of the curve.
    const QList<QPoint> rund = { QPoint(80, 100), QPoint(120, 100), QPoint(125, 130), QPoint(100, 145),
        QPoint(78, 135), QPoint(75, 115), QPoint(85, 104), QPoint(95, 101), QPoint(110, 100) };
    struct Fall
    {
        int nPunkte;
        int nKurven; // cubic pieces: (used points - 1) / 3
    };
    // A cubic piece needs three points beyond the one it starts from. Four points give one piece,
    // five and six still one with the rest ignored, and seven give two; with nine, (9 - 1) / 3 = 2
    // in whole numbers. All lengths are drawn in the same dialog, so each drag also has to replace
    // the region before it.
    for (const Fall f : { Fall { 1, 0 }, Fall { 2, 0 }, Fall { 3, 0 }, Fall { 4, 1 }, Fall { 5, 1 },
             Fall { 6, 1 }, Fall { 7, 2 }, Fall { 8, 2 }, Fall { 9, 2 } }) {
        SCOPED_TRACE(f.nPunkte);
        zeichnen(*dlg, QPoint(70, 90), rund.mid(0, f.nPunkte));
        ASSERT_EQ(dlg->BereichPunkte().size(), f.nPunkte) << "the press itself is no point";
        QPainterPath pfad;
        dlg->GetBereichPfad(pfad, true);
        EXPECT_EQ(kurven(pfad), f.nKurven);
        if (f.nKurven == 0) {
            EXPECT_TRUE(pfad.isEmpty());
            continue;
        }
        // The last piece ends on the last point used, and the figure is closed.
        const qsizetype nLetzter = 3 * f.nKurven;
        // Element 0 is the starting point and every piece adds three, so the last piece ends at
        // index 3 x pieces. Nine points give index 6, which must be rund[6] = (85, 104) and not
        // the last point drawn.
        const QPainterPath::Element e = pfad.elementAt(1 + 3 * f.nKurven - 1);
        EXPECT_EQ(QPointF(e.x, e.y), QPointF(rund[nLetzter]));
        // Closing the figure adds a line back to the start when the curve ends elsewhere, so the
        // last element is the first point again.
        const QPainterPath::Element ende = pfad.elementAt(pfad.elementCount() - 1);
        EXPECT_EQ(QPointF(ende.x, ende.y), QPointF(rund[0]));
    }
    // Three points: "Ausführen" is on (the region has points) but the step does nothing: no
    // message, no record.
    zeichnen(*dlg, QPoint(70, 90), rund.mid(0, 3));
    // The button goes by whether points exist, not by whether they make an area. The step itself
    // therefore has to cope with an empty path and leave both the picture and the undo list alone.
    dlg->UpdateButtons();
    ASSERT_TRUE(knopf(*dlg, Res::IDC_BB_AUSFUEHREN)->isEnabled());
    ausfuehren(*dlg);
    EXPECT_TRUE(dlg->UndoListe().isEmpty());
    EXPECT_TRUE(m_feedback.meldungen.isEmpty());
    EXPECT_EQ(dlg->GetBitmapKopie()->image.pixel(100, 120), kPortraitRot);
}

TEST_F(DlgBBRoteAugenTest, ShapesExtendFromTheirFirstPointAndTheTrackerMovesAndSizesThem)
{
    auto dlg = starten<CDlgBBRoteAugenNeu>(neuesBild(u"p.png"_s, portrait()));
    ASSERT_TRUE(dlg);
    CMyBBBild* pane = dlg->OriginalCtrl();

    // A rectangle dragged up and to the left still extends right and down from its first point.
    formWaehlen(*dlg, 3);
    zeichnen(*dlg, QPoint(101, 101), { QPoint(100, 100), QPoint(80, 70), QPoint(60, 40) });
    QPainterPath pfad;
    dlg->GetBereichPfad(pfad, true);
    // The size is the distance between the first and the last point regardless of direction: |60 -
    // 100| = 40 wide and |40 - 100| = 60 high. The tracker encloses the same area, up to (140,
    // 160).
    EXPECT_EQ(pfad.boundingRect(), QRectF(100, 100, 40, 60));
    EXPECT_EQ(pane->Tracker().m_rect, CRect(100, 100, 140, 160));
    EXPECT_EQ(pane->Tracker().m_nStyle, unsigned(CRectTracker::resizeOutside | CRectTracker::hatchedBorder));
    EXPECT_FALSE(pane->GetBereich().isEmpty()) << "the outline is shown";

    // An ellipse is centred on its first point.
    formWaehlen(*dlg, 1);
    zeichnen(*dlg, QPoint(99, 119), { QPoint(100, 120), QPoint(115, 130) });
    // The path variable is used again, so GetBereichPfad() has to replace its content; if it added
    // to it, the rectangle from before would widen the bounds. The distances 15 and 10 from the
    // centre are half axes, which gives 30 x 20.
    dlg->GetBereichPfad(pfad, true);
    EXPECT_EQ(pfad.boundingRect(), QRectF(85, 110, 30, 20));

    // Moving with the tracker moves every point by the same amount.
    const QList<QPoint> vorher = dlg->BereichPunkte();
    trackerZiehen(*dlg, QPoint(100, 120), QPoint(130, 100));
    // The press lies inside the tracker, so it has to move the region and not begin a new one. The
    // unchanged number of points shows that.
    ASSERT_EQ(dlg->BereichPunkte().size(), vorher.size());
    const QPoint d = dlg->BereichPunkte()[0] - vorher[0];
    EXPECT_EQ(d, QPoint(30, -20));
    for (qsizetype i = 0; i < vorher.size(); ++i)
        EXPECT_EQ(dlg->BereichPunkte()[i] - vorher[i], d) << i;

    // A free curve is only moved: the tracker has no handles.
    formWaehlen(*dlg, 0);
    zeichnen(*dlg, QPoint(50, 50), { QPoint(50, 50), QPoint(90, 50), QPoint(90, 90), QPoint(50, 90) });
    // Without resizeOutside the tracker offers no handles, and a drag from inside its frame can
    // only shift the curve.
    EXPECT_EQ(pane->Tracker().m_nStyle, unsigned(CRectTracker::hatchedBorder));
    const QList<QPoint> kurve = dlg->BereichPunkte();
    trackerZiehen(*dlg, QPoint(70, 70), QPoint(80, 75));
    for (qsizetype i = 0; i < kurve.size(); ++i)
        EXPECT_EQ(dlg->BereichPunkte()[i] - kurve[i], QPoint(10, 5)) << i;

    // A circle sized with the tracker keeps its width equal to its height.
    formWaehlen(*dlg, 2);
    zeichnen(*dlg, QPoint(159, 119), { QPoint(160, 120), QPoint(180, 120) });
    dlg->GetBereichPfad(pfad, false);
    // The second point lies 20 to the right of the centre, so the radius is 20 and the frame 40 x
    // 40.
    EXPECT_EQ(pfad.boundingRect(), QRectF(140, 100, 40, 40));
    EXPECT_EQ(pane->Tracker().m_nRatioX, 1);
    EXPECT_EQ(pane->Tracker().m_nRatioY, 1);
    const CRect r = pane->Tracker().m_rect;
    QPoint griff;
    // The handles lie outside the frame, so the search tries the positions up to 8 pixels around
    // the corner until HitTest() reports the bottom right handle. A null point stands for "not
    // found yet" and ends both loops as soon as it is replaced.
    for (int dy = -8; dy <= 8 && griff.isNull(); ++dy)
        for (int dx = -8; dx <= 8 && griff.isNull(); ++dx)
            if (pane->Tracker().HitTest(QPoint(r.right + dx, r.bottom + dy)) == CRectTracker::hitBottomRight)
                griff = QPoint(r.right + dx, r.bottom + dy);
    ASSERT_FALSE(griff.isNull());
    // The pull is uneven on purpose, 30 across and 6 down: only the fixed ratio can keep the two
    // sides equal.
    trackerZiehen(*dlg, griff, griff + QPoint(30, 6));
    dlg->GetBereichPfad(pfad, false);
    const QRectF kreis = pfad.boundingRect();
    EXPECT_GT(kreis.width(), 40);
    EXPECT_EQ(kreis.width(), kreis.height());
    EXPECT_EQ(pane->Tracker().m_rect.Width(), pane->Tracker().m_rect.Height());

    // Zoomed in to 2 : 1 the pane's points are halved for the picture; the zoom clears the region.
    QTest::mouseClick(dlg->findChild<QWidget*>(u"ctl_%1"_s.arg(Res::IDC_BB_ZOOM_IN)), Qt::LeftButton);
    ASSERT_EQ(dlg->ZoomZaehler(), 2);
    EXPECT_TRUE(dlg->IsBereichLeer());
    formWaehlen(*dlg, 3);
    // The first point (200, 100) becomes (100, 50), and (221, 111) becomes (110, 55) because the
    // halves are dropped. That leaves 10 x 5.
    zeichnen(*dlg, QPoint(199, 99), { QPoint(200, 100), QPoint(221, 111) });
    dlg->GetBereichPfad(pfad, true);
    EXPECT_EQ(pfad.boundingRect(), QRectF(100, 50, 10, 5));
}

// The cursors are compared by their pixels, since all four report the same shape,
// Qt::BitmapCursor. The pictures are kept in the order of the shape numbers, so bilder[1] is the
// ellipse's.
TEST_F(DlgBBRoteAugenTest, EachShapeHasItsCursorAndTheTrackerItsOwnWhileHovered)
{
    auto dlg = starten<CDlgBBRoteAugenNeu>(neuesBild(u"p.png"_s, portrait()));
    ASSERT_TRUE(dlg);
    CMyBBBild* pane = dlg->OriginalCtrl();
    QList<QImage> bilder;
    for (int nForm = 0; nForm < 4; ++nForm) {
        formWaehlen(*dlg, nForm);
        ASSERT_EQ(pane->cursor().shape(), Qt::BitmapCursor) << nForm;
        const QImage b = pane->cursor().pixmap().toImage();
        EXPECT_FALSE(bilder.contains(b)) << nForm << " looks like another shape's cursor";
        bilder.append(b);
    }
    // A move with no button held, so the pane takes it as hovering and not as part of a drag.
    const auto schweben = [&](QPoint p) {
        QMouseEvent e(
            QEvent::MouseMove, QPointF(p), pane->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(pane, &e);
    };
    formWaehlen(*dlg, 1);
    zeichnen(*dlg, QPoint(99, 119), { QPoint(100, 120), QPoint(116, 136) });
    schweben(QPoint(100, 120));
    EXPECT_NE(pane->cursor().shape(), Qt::BitmapCursor) << "over the tracker: its move cursor";
    // Well away from the region, so the tracker no longer claims the cursor and the pane has to
    // bring back the one for the chosen shape.
    schweben(QPoint(250, 40));
    EXPECT_EQ(pane->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(pane->cursor().pixmap().toImage(), bilder[1]) << "the ellipse's cursor again";
    // A changed shape clears the region.
    formWaehlen(*dlg, 2);
    EXPECT_TRUE(dlg->IsBereichLeer());
    EXPECT_TRUE(pane->Tracker().m_rect.IsRectEmpty());
}

TEST_F(DlgBBRoteAugenTest, TwoEyesAreTakenBackLatestFirstAndNavigationEmptiesTheList)
{
    CBild* pBild = neuesBild(u"p.png"_s, portrait());
    // Gives the list a second entry for the "next" button further down. Its content is the same
    // portrait, so the same coordinates can be checked after the change.
    neuesBild(u"q.png"_s, portrait());
    auto dlg = starten<CDlgBBRoteAugenNeu>(pBild);
    ASSERT_TRUE(dlg);
    // Fetches the copy anew on each call, as a step or a change of picture may replace it; a
    // picture kept from earlier would show the old state.
    const auto kopie = [&] { return dlg->GetBitmapKopie()->image; };

    for (const QPoint m : { QPoint(100, 120), QPoint(220, 120) }) {
        // The ellipse has half axes of 16 and so encloses the whole disc of radius 12 with a rim
        // of skin.
        zeichnen(*dlg, m - QPoint(1, 1), { m, m + QPoint(16, 16) });
        dlg->UpdateButtons();
        ASSERT_TRUE(knopf(*dlg, Res::IDC_BB_AUSFUEHREN)->isEnabled());
        ausfuehren(*dlg);
        EXPECT_TRUE(dlg->IsBereichLeer()) << "the next eye is drawn afresh";
        EXPECT_FALSE(knopf(*dlg, Res::IDC_BB_AUSFUEHREN)->isEnabled());
        EXPECT_TRUE(knopf(*dlg, Res::IDC_RA_ZURUECK)->isEnabled());
    }
    ASSERT_EQ(dlg->UndoListe().size(), 2);
    EXPECT_FALSE(istRot(kopie().pixel(100, 120)));
    EXPECT_FALSE(istRot(kopie().pixel(220, 120)));
    // Only red is lowered, from 200 to 102; green and blue keep the 90 and 80 of the eye.
    EXPECT_EQ(kopie().pixel(100, 120), qRgb(102, 90, 80));
    EXPECT_EQ(kopie().pixel(10, 10), kPortraitHaut);
    // The fallback of -1 tells a stored 0 from an entry that was never written.
    EXPECT_EQ(m_pIni->GetInt(u"BildRoteAugen"_s, u"Toleranz"_s, -1), 0) << "written on each step";
    EXPECT_EQ(QColor(dlg->KopieCtrl()->GetBild()->pixel(100, 120)), QColor(102, 90, 80))
        << "the pane shows it";
    EXPECT_EQ(pBild->GetBitmap()->image.pixel(100, 120), kPortraitRot) << "the source stays";

    QTest::mouseClick(knopf(*dlg, Res::IDC_RA_ZURUECK), Qt::LeftButton);
    // The steps are taken back in reverse order, so the first eye has to stay corrected while the
    // second turns red again.
    EXPECT_EQ(kopie().pixel(220, 120), kPortraitRot) << "the second eye comes back first";
    EXPECT_FALSE(istRot(kopie().pixel(100, 120)));
    EXPECT_TRUE(knopf(*dlg, Res::IDC_RA_ZURUECK)->isEnabled());
    QTest::mouseClick(knopf(*dlg, Res::IDC_RA_ZURUECK), Qt::LeftButton);
    // Compares every pixel, not just the eyes: taking back both steps must leave no trace along
    // the edges of the regions. The format is converted because QImage's comparison includes it.
    EXPECT_EQ(kopie(), portrait().convertToFormat(QImage::Format_ARGB32));
    EXPECT_FALSE(knopf(*dlg, Res::IDC_RA_ZURUECK)->isEnabled());

    // One more step, then the next picture: the list is empty and its copy fresh.
    zeichnen(*dlg, QPoint(99, 119), { QPoint(100, 120), QPoint(116, 136) });
    ausfuehren(*dlg);
    ASSERT_EQ(dlg->UndoListe().size(), 1);
    // The undo records belong to the pixels of one copy. Kept beyond a change of picture, they
    // would write parts of the old picture into the new one.
    QTest::mouseClick(knopf(*dlg, Res::IDC_BB_NAECHSTES), Qt::LeftButton);
    EXPECT_EQ(dlg->GetBild(), m_liste[1]);
    EXPECT_TRUE(dlg->UndoListe().isEmpty());
    EXPECT_FALSE(knopf(*dlg, Res::IDC_RA_ZURUECK)->isEnabled());
    EXPECT_EQ(kopie().pixel(100, 120), kPortraitRot);

    // "Rücksetzen" empties it as well.
    zeichnen(*dlg, QPoint(99, 119), { QPoint(100, 120), QPoint(116, 136) });
    ausfuehren(*dlg);
    ASSERT_EQ(dlg->UndoListe().size(), 1);
    QTest::mouseClick(knopf(*dlg, Res::IDC_BB_RUECKSETZEN), Qt::LeftButton);
    EXPECT_TRUE(dlg->UndoListe().isEmpty());
    EXPECT_EQ(kopie().pixel(100, 120), kPortraitRot);
}

TEST_F(DlgBBRoteAugenTest, ARegionPartlyOffThePictureIsClippedAndTheCopyKeepsTheLoadedSize)
{
    // The record says 640 x 480; the file is 320 x 240.
    CBild* pBild = neuesBild(u"p.png"_s, einfarbig(320, 240, QColor(kPortraitRot)));
    // The recorded size is twice the real one, so a region clipped against the record instead of
    // the pixels would reach beyond the loaded picture.
    pBild->SetBildSize(640, 480);
    auto dlg = starten<CDlgBBRoteAugenNeu>(pBild);
    ASSERT_TRUE(dlg);
    ASSERT_EQ(dlg->GetBitmapKopie()->image.size(), QSize(320, 240));
    formWaehlen(*dlg, 3);
    // The pane is wider than the picture: a rectangle from inside to the grey beyond.
    zeichnen(*dlg, QPoint(299, 199), { QPoint(300, 200), QPoint(335, 250) });
    ausfuehren(*dlg);
    ASSERT_EQ(dlg->UndoListe().size(), 1);
    const UNDO_BEREICH& u = dlg->UndoListe()[0];
    // The rectangle drawn runs to (335, 250), while the picture ends at 320 x 240. What remains is
    // 320 - 300 = 20 wide and 240 - 200 = 40 high.
    EXPECT_EQ(QRect(u.left, u.top, u.width, u.height), QRect(300, 200, 20, 40));
    EXPECT_EQ(dlg->GetBitmapKopie()->image.size(), QSize(320, 240));
    // The last pixel of the picture lies in the region and changes; column 299, just left of it,
    // must not.
    EXPECT_EQ(dlg->GetBitmapKopie()->image.pixel(319, 239), qRgb(102, 90, 80));
    EXPECT_EQ(dlg->GetBitmapKopie()->image.pixel(299, 239), kPortraitRot);
    // Wholly in the grey beyond the picture: nothing changes, no record.
    zeichnen(*dlg, QPoint(323, 10), { QPoint(324, 10), QPoint(336, 30) });
    // The region starts at x = 324, four pixels beyond the edge, so nothing is left after
    // clipping. The record of the first step has to stay the only one.
    ausfuehren(*dlg);
    EXPECT_EQ(dlg->UndoListe().size(), 1);
    EXPECT_TRUE(m_feedback.meldungen.isEmpty());
}

TEST_F(DlgBBRoteAugenTest, ScreenshotWithARegionDrawn)
{
    auto dlg = starten<CDlgBBRoteAugenNeu>(neuesBild(u"p.png"_s, portrait()));
    ASSERT_TRUE(dlg);
    // One eye is corrected and the other only outlined, so the screenshot shows both states at
    // once.
    zeichnen(*dlg, QPoint(99, 119), { QPoint(100, 120), QPoint(116, 136) });
    ausfuehren(*dlg);
    zeichnen(*dlg, QPoint(219, 119), { QPoint(220, 120), QPoint(236, 134) });
    dlg->UpdateButtons();
    const QImage shot = dlg->grab().toImage();
    // The green outline shows on the source pane, on the ellipse between its right and its top.
    const QPoint ecke = dlg->OriginalCtrl()->pos() + QPoint(231, 110);
    bool bGruen = false;
    // The ellipse has half axes of 16 and 14 round (220, 120). At 45 degrees that is 220 + 11.3
    // and 120 - 9.9, about (231, 110). The field of 5 x 5 pixels allows for rounding when the line
    // is drawn.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            bGruen = bGruen || shot.pixel(ecke + QPoint(dx, dy)) == qRgb(0, 255, 0);
    EXPECT_TRUE(bGruen);
    EXPECT_TRUE(SaveScreenshot(*dlg, u"bb_rote_augen"_s));
}

TEST_F(DlgBBRoteAugenTest, TheOlderDialogHasItsParametersColoursAndRepeatableSteps)
{
    CBild* pBild = neuesBild(u"p.png"_s, portrait());
    auto dlg = starten<CDlgBBRoteAugen>(pBild);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->IDD(), Res::IDD_BB_ROTE_AUGEN);
    EXPECT_EQ(dlg->Strichtyp()->buttons().size(), 3) << "no rectangle";
    EXPECT_EQ(knopf(*dlg, Res::IDC_RA_ZURUECK)->isEnabled(), false);
    const ROTE_AUGEN_ALT p = dlg->Parameter();
    EXPECT_EQ(p.nFarbtoleranz, 50);
    EXPECT_EQ(p.nRandunschaerfe, 10);
    EXPECT_EQ(dlg->GetRegler(CDlgBBRoteAugen::RANDUNSCHAERFE).Slider()->maximum(), 40);
    EXPECT_EQ(p.irisFarbe, 0xCCCCCCu);
    EXPECT_FALSE(p.bFesteFarbe);
    EXPECT_EQ(dlg->findChild<QWidget*>(u"ctl_%1"_s.arg(Res::IDC_RA_IRIS_FELD)), nullptr)
        << "the placeholders give their place to the swatches";

    // The colour buttons ask the picker, starting from the colour they hold.
    ColorRef gefragt;
    // The function handed in takes the place of the colour picker, so no modal window stops the
    // test. It notes the colour it was called with, which shows that each button starts from its
    // own current value.
    dlg->SetFarbWahl([&](ColorRef start, QWidget*) {
        gefragt = start;
        return std::optional<ColorRef>(ColorRef::fromRgb(20, 40, 200));
    });
    QTest::mouseClick(knopf(*dlg, Res::IDC_RA_IRIS_WAHL), Qt::LeftButton);
    EXPECT_EQ(gefragt, ColorRef::fromRgb(204, 204, 204));
    EXPECT_EQ(dlg->IrisFarbe(), ColorRef::fromRgb(20, 40, 200));
    // Choosing the iris colour must leave the fixed colour alone, although both start out with the
    // same grey of 204.
    EXPECT_EQ(dlg->FesteFarbe(), ColorRef::fromRgb(204, 204, 204));
    // An empty optional stands for a cancelled picker, and the colour held so far has to survive
    // it.
    dlg->SetFarbWahl([](ColorRef, QWidget*) { return std::optional<ColorRef>(); });
    QTest::mouseClick(knopf(*dlg, Res::IDC_RA_FEST_WAHL), Qt::LeftButton);
    EXPECT_EQ(dlg->FesteFarbe(), ColorRef::fromRgb(204, 204, 204)) << "cancelled";

    // The same seed gives the same bytes.
    QImage ergebnis[2];
    // The start value is set again for every run because a step uses up random numbers. Resetting
    // brings back the untouched picture and empties the undo list, so both runs begin from the
    // same state and end with exactly one record.
    for (QImage& e : ergebnis) {
        dlg->SetZufallsStart(11);
        QTest::mouseClick(knopf(*dlg, Res::IDC_BB_RUECKSETZEN), Qt::LeftButton);
        zeichnen(*dlg, QPoint(99, 119), { QPoint(100, 120), QPoint(116, 136) });
        ausfuehren(*dlg);
        ASSERT_EQ(dlg->UndoListe().size(), 1);
        e = dlg->GetBitmapKopie()->image;
    }
    EXPECT_EQ(ergebnis[0], ergebnis[1]);
    EXPECT_NE(ergebnis[0].pixel(100, 120), kPortraitRot);
    EXPECT_FALSE(istRot(ergebnis[0].pixel(100, 120)));

    // "Diese Farbe verwenden": every pixel inside becomes the fixed colour.
    dlg->SetFarbWahl([](ColorRef, QWidget*) { return std::optional<ColorRef>(ColorRef::fromRgb(0, 0, 0)); });
    QTest::mouseClick(knopf(*dlg, Res::IDC_RA_FEST_WAHL), Qt::LeftButton);
    // The click switches the fixed colour on; it is off at the start, as Parameter() showed above.
    QTest::mouseClick(dlg->FesteFarbeBox(), Qt::LeftButton);
    // With no softening at the edge, the pixels inside take the plain fixed colour instead of a
    // blend.
    dlg->GetRegler(CDlgBBRoteAugen::RANDUNSCHAERFE).SetPos(0);
    zeichnen(*dlg, QPoint(219, 119), { QPoint(220, 120), QPoint(240, 140) });
    ausfuehren(*dlg);
    EXPECT_EQ(dlg->GetBitmapKopie()->image.pixel(220, 120), qRgb(0, 0, 0));
    // The ellipse reaches from x = 200 to 240, the red disc only to 232. So 236 is skin inside the
    // region and becomes black, while 245 lies outside and stays.
    EXPECT_EQ(dlg->GetBitmapKopie()->image.pixel(236, 120), qRgb(0, 0, 0)) << "skin inside as well";
    EXPECT_EQ(dlg->GetBitmapKopie()->image.pixel(245, 120), kPortraitHaut);

    // No step follows, so that the outline is still there for the screenshot.
    zeichnen(*dlg, QPoint(99, 119), { QPoint(100, 120), QPoint(116, 136) });
    dlg->UpdateButtons();
    EXPECT_TRUE(SaveScreenshot(*dlg, u"bb_rote_augen_alt"_s));
}

} // namespace
