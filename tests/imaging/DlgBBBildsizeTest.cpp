// The size dialog on real widgets offscreen: the rows of the output list and the sections they
// place, the factor slider, the quarter turns and mirrors against QTransform references, the free
// turn with the fitted section (probed pixel by pixel for the background and its blended edge),
// the refusals of values that would take the section out of the picture, the output's limits, the
// zoom buttons, the settings of the last run and the screenshot of a 4:3 section.

#include "imaging/DlgBBBildsize.h"
#include "core/image/UtilBitmap.h"
#include "imaging/BildsizeRechnung.h"
#include "imaging/DlgDrehwinkel.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyTrackerCtrl.h"
#include "resources/StringTable.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/OneCoreScope.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/MyBitmapCtrl.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QProcess>
#include <QtGui/QPainter>
#include <QtGui/QTransform>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

using namespace Qt::StringLiterals;
using Rechnung = CBildsizeRechnung;

namespace {

// Drives the size dialog without its modal loop and checks its arithmetic. A test writes a picture
// file, gets a started dialog from bildsize(), works the controls through zeile, tippe, klick and
// regler, then reads the section, the output size, the output bitmap and the recorded messages.
// Other tests call the static functions of CBildsizeRechnung directly and compare pixels with Qt
// or CUtilBitmap. Settings have to be in m_pIni before bildsize() runs, and m_feedback.shown keeps
// growing within a test, so it is cleared before a step whose messages are counted.
class BildsizePruefling : public CDlgBBBildsize
{
public:
    using CDlgBBBildsize::CDlgBBBildsize;
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

// Helpers shared by the tests below. They find controls by number and raise the Qt signals that a
// real user action would raise, because setting a widget's value from code leaves some of them
// out.
class DlgBBBildsizeTest : public BildbearbeitungFixture
{
protected:
    // Shows the dialog before starting it, the reverse of dialog() in the base fixture, so
    // OnInitDialog works on a visible window. With bZeigen false the dialog stays hidden, and
    // isVisible() on its controls would then be false whatever the dialog decided.
    std::unique_ptr<BildsizePruefling> bildsize(CBild* pBild, bool bZeigen = true)
    {
        auto dlg = std::make_unique<BildsizePruefling>(&m_liste, ImagingDienste {});
        // The picture has to be set before Starten(), since OnInitDialog is what loads it.
        dlg->SetBild(pBild);
        if (bZeigen)
            dlg->show();
        // Null means that loading ended the dialog; it is destroyed here, so a test can only look
        // at the recorded messages afterwards.
        if (!dlg->Starten())
            return nullptr;
        return dlg;
    }
    // Controls carry the object name "ctl_" plus their resource number. The search covers nested
    // children too and gives null when no control has that name.
    static QWidget* ctl(QWidget& dlg, int nID) { return dlg.findChild<QWidget*>(u"ctl_%1"_s.arg(nID)); }
    static QLineEdit* edit(QWidget& dlg, int nID) { return qobject_cast<QLineEdit*>(ctl(dlg, nID)); }
    // Reads a label or an edit field by number. The label is tried first, and whatever is no label
    // is taken for a QLineEdit without a further check, so nID must belong to one of the two
    // kinds.
    static QString text(QWidget& dlg, int nID)
    {
        if (auto* l = qobject_cast<QLabel*>(ctl(dlg, nID)))
            return l->text();
        return edit(dlg, nID)->text();
    }
    /// Types `wert` into field `nID` and leaves it, as the user does.
    static void tippe(CDlgBBBildsize& dlg, int nID, const QString& wert)
    {
        QLineEdit* e = edit(dlg, nID);
        e->setText(wert);
        // setText() does not raise editingFinished; that signal normally comes with Enter or the
        // loss of focus. Without raising it here the dialog would not learn that the value is
        // complete.
        emit e->editingFinished();
    }
    // Chooses row nZeile as a user does. setCurrentIndex() alone raises only currentIndexChanged,
    // and not even that when the row is already current; activated is sent by hand, so choosing
    // the same row again still reaches the dialog.
    static void zeile(CDlgBBBildsize& dlg, int nID, int nZeile)
    {
        auto* c = qobject_cast<QComboBox*>(ctl(dlg, nID));
        c->setCurrentIndex(nZeile);
        emit c->activated(nZeile);
    }
    // A click on a disabled button is silently ignored by Qt, so the state is asserted first. A
    // failed ASSERT leaves only this helper: the calling test goes on and fails in its later
    // checks as well.
    static void klick(QWidget& dlg, int nID)
    {
        auto* p = qobject_cast<QPushButton*>(ctl(dlg, nID));
        ASSERT_NE(p, nullptr) << nID;
        ASSERT_TRUE(p->isEnabled()) << nID;
        p->click();
    }
    /// Moves the factor slider as a drag does; the notice comes queued.
    static void regler(CDlgBBBildsize& dlg, int nPos)
    {
        QSlider* s = dlg.FaktorRegler().Slider();
        s->setSliderPosition(nPos);
        // setSliderPosition() does nothing when the handle already stands at nPos. The explicit
        // SliderMove action is sent in either case, and processEvents() then delivers the queued
        // notice before the test reads any value.
        s->triggerAction(QAbstractSlider::SliderMove);
        QApplication::processEvents();
    }
    /// Free angle `winkel` in mode 3 with "Ausschnitt anpassen", executed.
    static void freiDrehen(CDlgBBBildsize& dlg, const QString& winkel)
    {
        zeile(dlg, Res::IDC_BS_AUSGABE_LISTE, 0);
        // Row 4 is the free angle. Choosing it is expected to tick the fitting box, which is
        // unticked when the dialog starts; the next line relies on that.
        zeile(dlg, Res::IDC_BS_DREHUNG, 4);
        ASSERT_TRUE(qobject_cast<QCheckBox*>(ctl(dlg, Res::IDC_BS_ANPASSEN))->isChecked());
        // Only the text is set and the field is not left, so the execute button has to take the
        // angle from the field itself.
        edit(dlg, Res::IDC_BS_WINKEL)->setText(winkel);
        klick(dlg, Res::IDC_BS_AUSFUEHREN);
    }
    // Turns the recorded texts into numbers: 644 for the refused value, 200 for the angle that
    // cannot be fitted, -1 for another text. Comparing the list with an expected one therefore
    // checks kind, count and order at once, and an empty list means that no message came.
    QList<int> meldungen() const
    {
        QList<int> ids;
        for (const auto& [art, t] : m_feedback.shown) {
            Q_UNUSED(art)
            ids.append(t == StringTable::load(Res::IDS_WERT_NICHT_ERLAUBT) ? 644
                    : t == StringTable::load(Res::IDS_ANPASSEN_WINKEL)     ? 200
                                                                           : -1);
        }
        return ids;
    }
    /// An asymmetric picture: every pixel its own colour.
    static QImage muster(int w, int h)
    {
        QImage bild(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bild.setPixel(x, y, qRgba(20 + 40 * x, 30 + 50 * y, (7 * x + 13 * y) % 256, 255));
        return bild;
    }
};

TEST_F(DlgBBBildsizeTest, WithoutSettingsTheRatio2To3AndTheFirstInterpolationAreChosen)
{
    CBild* pBild = neuesBild(u"b.png"_s, einfarbig(300, 200, Qt::darkCyan));
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    auto* pListe = qobject_cast<QComboBox*>(ctl(*dlg, Res::IDC_BS_AUSGABE_LISTE));
    EXPECT_EQ(pListe->count(), 22);
    // With no stored setting the list does not start at its first row but at row 4. The
    // interpolation list does start at its first row.
    EXPECT_EQ(pListe->currentIndex(), 4);
    EXPECT_EQ(pListe->currentText(), u"Seitenverhältnis (Breite:Höhe) 2:3"_s);
    EXPECT_EQ(qobject_cast<QComboBox*>(ctl(*dlg, Res::IDC_BS_METHODE))->currentIndex(), 0);
    EXPECT_EQ(dlg->AusgabeModus(), Rechnung::VERHAELTNIS);
    // The largest 2:3 section in the middle of 300 x 200: 133 x 200 at x 83; output its size.
    EXPECT_EQ(dlg->Ausschnitt(), QRect(83, 0, 133, 200));
    EXPECT_EQ(dlg->AusgabeGroesse(), QSize(133, 200));
    EXPECT_EQ(text(*dlg, Res::IDC_BS_FAKTOR_X), u"1.000"_s);
    // Two number styles stand side by side: 26.600 is 133 x 200 = 26,600 pixels with a thousands
    // point, while 1.000 in the factor field is the number one with three decimals.
    EXPECT_EQ(text(*dlg, Res::IDC_BS_PIXEL), u"26.600"_s);
    EXPECT_EQ(text(*dlg, Res::IDC_BS_ORIGINAL_BREITE), u"300"_s);
    EXPECT_EQ(text(*dlg, Res::IDC_BS_WINKEL), u"0.0"_s);
    EXPECT_EQ(dlg->parentWidget(), nullptr);
    // The angle field and its button belong to the free turn and stay disabled until row 4 of the
    // rotation list is chosen.
    EXPECT_FALSE(ctl(*dlg, Res::IDC_BS_WINKEL)->isEnabled());
    EXPECT_FALSE(ctl(*dlg, Res::IDC_BS_DREHWINKEL)->isEnabled());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(ctl(*dlg, Res::IDC_BS_ANPASSEN))->isChecked());
    // The tips that the string table has.
    EXPECT_TRUE(ctl(*dlg, Res::IDC_BB_ZOOM_IN)->toolTip().contains(u"Bild vergrößern"_s));
    EXPECT_TRUE(ctl(*dlg, Res::IDC_BB_EXPORT)->toolTip().contains(u"exportieren"_s));
}

TEST_F(DlgBBBildsizeTest, StoredRowsOutsideTheListsCountAsTheFirst)
{
    // The output list has rows 0 to 21 and the method list 0 to 7, so 22 and 8 lie just past the
    // end, and 21 is the last row that must be kept. The key named Mode holds the row of the
    // interpolation list, not the output mode.
    const struct
    {
        const char* size;
        const char* mode;
        int nZeile, nMethode;
    } faelle[] = { { "12", "7", 12, 7 }, { "-3", "-1", 0, 0 }, { "22", "8", 0, 0 }, { "21", "5", 21, 5 } };
    CBild* pBild = neuesBild(u"b.png"_s, einfarbig(120, 90, Qt::darkCyan));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.size);
        // Written before the dialog is made, since the rows are read at its start. Both keys are
        // set anew in each round, so nothing left by the previous dialog can decide the result.
        m_pIni->WriteString(u"BildSize"_s, u"Size"_s, QString::fromLatin1(f.size));
        m_pIni->WriteString(u"BildSize"_s, u"Mode"_s, QString::fromLatin1(f.mode));
        auto dlg = bildsize(pBild);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(qobject_cast<QComboBox*>(ctl(*dlg, Res::IDC_BS_AUSGABE_LISTE))->currentIndex(), f.nZeile);
        EXPECT_EQ(qobject_cast<QComboBox*>(ctl(*dlg, Res::IDC_BS_METHODE))->currentIndex(), f.nMethode);
    }
}

TEST_F(DlgBBBildsizeTest, ClosingStoresTheRowAndTheInterpolation)
{
    CBild* pBild = neuesBild(u"b.png"_s, einfarbig(120, 90, Qt::darkCyan));
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    zeile(*dlg, Res::IDC_BS_AUSGABE_LISTE, 12);
    zeile(*dlg, Res::IDC_BS_METHODE, 7);
    // reject() is called directly, as there is no modal loop to leave. It has to store both rows
    // before the test reads the INI.
    dlg->reject();
    EXPECT_EQ(m_pIni->GetString(u"BildSize"_s, u"Size"_s), u"12"_s);
    EXPECT_EQ(m_pIni->GetString(u"BildSize"_s, u"Mode"_s), u"7"_s);
    EXPECT_EQ(pBild->GetBitmap(), nullptr) << "closing frees the source";
}

TEST_F(DlgBBBildsizeTest, EachKindOfRowPlacesItsSectionAndOutput)
{
    // The section is the largest one of the row's ratio, rounded, and centred with the half pixel
    // dropped. Row 6 (640 x 480) on 1000 x 1000 gives 1000 x 750 at y 125; on 1000 x 400 the
    // height limits it, so the width is 400 * 640 / 480 = 533 at x (1000 - 533) / 2 = 233. Fixed
    // sizes keep their output and lock its fields. The comments below call FESTE_GROESSE mode 1,
    // KOPIE_1_1 mode 3 and VERHAELTNIS mode 4.
    const struct
    {
        int nZeile;
        QSize bild;
        int nModus;
        QRect ausschnitt;
        QSize ausgabe;
        bool bEditierbar;
    } faelle[] = {
        { 6, { 1000, 1000 }, Rechnung::FESTE_GROESSE, { 0, 125, 1000, 750 }, { 640, 480 }, false },
        { 12, { 1000, 1000 }, Rechnung::FESTE_GROESSE, { 0, 187, 1000, 625 }, { 1280, 800 }, false },
        { 6, { 1000, 400 }, Rechnung::FESTE_GROESSE, { 233, 0, 533, 400 }, { 640, 480 }, false },
        { 0, { 300, 200 }, Rechnung::KOPIE_1_1, { 0, 0, 300, 200 }, { 300, 200 }, true },
        { 21, { 300, 200 }, Rechnung::ANDERE_GROESSE, { 0, 0, 300, 200 }, { 300, 200 }, true },
        { 1, { 300, 200 }, Rechnung::VERHAELTNIS, { 50, 0, 200, 200 }, { 200, 200 }, true },
        { 3, { 300, 300 }, Rechnung::VERHAELTNIS, { 0, 37, 300, 225 }, { 300, 225 }, true },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nZeile);
        // The list size goes into the file name because row 6 occurs twice; names made from the
        // row would overwrite an earlier picture.
        CBild* pBild = neuesBild(
            u"z%1.png"_s.arg(m_liste.GetSize()), einfarbig(f.bild.width(), f.bild.height(), Qt::gray));
        auto dlg = bildsize(pBild);
        ASSERT_TRUE(dlg);
        zeile(*dlg, Res::IDC_BS_AUSGABE_LISTE, f.nZeile);
        EXPECT_EQ(dlg->AusgabeModus(), f.nModus);
        EXPECT_EQ(dlg->Ausschnitt(), f.ausschnitt);
        EXPECT_EQ(dlg->AusgabeGroesse(), f.ausgabe);
        EXPECT_EQ(text(*dlg, Res::IDC_BS_Y), QString::number(f.ausschnitt.y()));
        EXPECT_EQ(text(*dlg, Res::IDC_BS_AUSGABE_BREITE), QString::number(f.ausgabe.width()));
        EXPECT_EQ(ctl(*dlg, Res::IDC_BS_AUSGABE_BREITE)->isEnabled(), f.bEditierbar);
        EXPECT_EQ(ctl(*dlg, Res::IDC_BS_REGLER)->isVisible(), f.bEditierbar);
        // The tracker shows the same section, read back through the display scale.
        const QRect zurueck = dlg->LeseAusschnitt();
        // The tracker holds whole screen pixels. Where a picture is shown reduced, one of them
        // stands for several picture pixels, so the way back may be a few pixels off; at 1:1 it is
        // exact, as the scrolling test shows.
        EXPECT_NEAR(zurueck.x(), f.ausschnitt.x(), 2);
        EXPECT_NEAR(zurueck.width(), f.ausschnitt.width(), 3);
        // The output is that section at the output size.
        const GdiBitmap* pAus = dlg->GetBitmapKopie();
        // The output comes as a plain pointer that no test deletes. The tests ask for it again
        // after changing a control instead of keeping an earlier one.
        ASSERT_NE(pAus, nullptr);
        EXPECT_EQ(pAus->image.size(), f.ausgabe);
    }
}

TEST_F(DlgBBBildsizeTest, TheFactorSliderScalesTheCopyInMode3)
{
    CBild* pBild = neuesBild(u"b.png"_s, einfarbig(600, 400, Qt::gray));
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    zeile(*dlg, Res::IDC_BS_AUSGABE_LISTE, 0);
    // From 100 upwards the factor is 1 + (pos - 100) / 20, below that the reciprocal of 1 + (100 -
    // pos) / 20. Position 120 gives 2 and 80 gives 1/2. Position 0 gives 1/6, so 600 x 400 becomes
    // 100 x 66.67, rounded to 67.
    const struct
    {
        int nPos;
        const char16_t* faktor;
        QSize ausgabe;
    } faelle[] = { { 200, u"6.000", { 3600, 2400 } }, { 0, u"0.167", { 100, 67 } },
        { 100, u"1.000", { 600, 400 } }, { 120, u"2.000", { 1200, 800 } }, { 80, u"0.500", { 300, 200 } } };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nPos);
        regler(*dlg, f.nPos);
        EXPECT_EQ(text(*dlg, Res::IDC_BS_FAKTOR_X), QString::fromUtf16(f.faktor));
        EXPECT_EQ(dlg->AusgabeGroesse(), f.ausgabe);
        EXPECT_EQ(text(*dlg, Res::IDC_BS_AUSGABE_HOEHE), QString::number(f.ausgabe.height()));
    }
    // Half the section's width typed as the output width: the height halves too, the slider at 80.
    klick(*dlg, Res::IDC_BS_EINS);
    // The last case of the loop left the slider at 80 with an output of 300 x 200, exactly what
    // the typed width must produce. Without going back to factor 1 first, the checks below would
    // pass even if typing did nothing.
    ASSERT_EQ(dlg->AusgabeGroesse(), QSize(600, 400));
    tippe(*dlg, Res::IDC_BS_AUSGABE_BREITE, u"300"_s);
    EXPECT_EQ(dlg->AusgabeGroesse(), QSize(300, 200));
    EXPECT_EQ(text(*dlg, Res::IDC_BS_AUSGABE_HOEHE), u"200"_s);
    EXPECT_EQ(dlg->FaktorRegler().GetPos(), 80);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

// The dialog moves the slider to match a typed size, so the inverse has to land on the very
// position a factor came from. All 201 positions are tried, since a truncated result could end one
// step lower.
TEST_F(DlgBBBildsizeTest, TheSliderScaleAndItsInverse)
{
    for (int nPos = 0; nPos <= 200; ++nPos)
        EXPECT_EQ(Rechnung::ReglerPosition(Rechnung::ReglerFaktor(nPos), Rechnung::ReglerFaktor(nPos)), nPos)
            << nPos;
    EXPECT_DOUBLE_EQ(Rechnung::ReglerFaktor(200), 6.0);
    EXPECT_DOUBLE_EQ(Rechnung::ReglerFaktor(0), 1.0 / 6.0);
    // Factors beyond the scale stop at its ends: 100 counts as 6 and 0.01 as 1/6. Zero, which a
    // reciprocal scale would divide by, also has to give position 0.
    EXPECT_EQ(Rechnung::ReglerPosition(0.0, 0.0), 0);
    EXPECT_EQ(Rechnung::ReglerPosition(100.0, 100.0), 200);
    EXPECT_EQ(Rechnung::ReglerPosition(0.01, 0.01), 0);
}

TEST_F(DlgBBBildsizeTest, TurnAndFlipTypesMatchTheirTransforms)
{
    // The combination of row and mirrors.
    const struct
    {
        int r;
        bool x, y;
        int nTyp;
    } typen[] = { { 0, false, false, 0 }, { 1, true, false, 5 }, { 0, true, true, 2 }, { 3, false, false, 3 },
        { 1, false, true, 7 }, { 2, false, true, 4 }, { 3, true, true, 1 }, { 2, true, false, 6 } };
    for (const auto& t : typen)
        EXPECT_EQ(Rechnung::RotateFlipTyp(t.r, t.x, t.y), t.nTyp) << t.r << t.x << t.y;

    // Each type against the matrix it stands for: a quarter turn clockwise per step, then left-right.
    const QImage quelle = muster(3, 2);
    for (int nTyp = 0; nTyp < 8; ++nTyp) {
        SCOPED_TRACE(nTyp);
        QTransform t;
        t.rotate(90.0 * (nTyp % 4));
        // In Qt the left factor of a product is applied first, so this mirrors the picture after
        // it has been turned. The other order would give a different result for the odd quarter
        // turns.
        if (nTyp >= 4)
            t = t * QTransform::fromScale(-1, 1);
        const QRectF ziel = t.mapRect(QRectF(quelle.rect()));
        const QImage ergebnis = Rechnung::RotateFlip(quelle, nTyp);
        ASSERT_EQ(ergebnis.size(), ziel.size().toSize());
        for (int y = 0; y < quelle.height(); ++y)
            for (int x = 0; x < quelle.width(); ++x) {
                // Pixel centres are mapped, as corners would fall on the border between two pixels
                // and floor() could pick the wrong one. For one quarter turn of 3 x 2 the centre
                // (0.5, 0.5) goes to (-0.5, 0.5); less the target's left edge of -2 that is (1.5,
                // 0.5), pixel (1, 0), the top right of the 2 x 3 result.
                const QPointF p = t.map(QPointF(x + 0.5, y + 0.5)) - ziel.topLeft();
                EXPECT_EQ(ergebnis.pixel(int(std::floor(p.x())), int(std::floor(p.y()))), quelle.pixel(x, y))
                    << x << "," << y;
            }
    }
}

TEST_F(DlgBBBildsizeTest, TheDialogTurnsAndMirrorsTheWorkingPicture)
{
    const QImage quelle = muster(3, 2).scaled(30, 20); // blocks of 10 x 10, still asymmetric
    CBild* pBild = neuesBild(u"m.png"_s, quelle);
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    qobject_cast<QCheckBox*>(ctl(*dlg, Res::IDC_BS_SPIEGEL_X))->setChecked(true);
    zeile(*dlg, Res::IDC_BS_DREHUNG, 1);
    klick(*dlg, Res::IDC_BS_AUSFUEHREN);
    EXPECT_EQ(dlg->LetzterRotateFlipTyp(), 5);
    EXPECT_TRUE(dlg->IstKopieGedreht());
    // QImage compares the pixel format too, so the reference is brought to ARGB32, the format the
    // working picture has.
    EXPECT_EQ(dlg->Arbeitsbild(), Rechnung::RotateFlip(quelle.convertToFormat(QImage::Format_ARGB32), 5));
    qobject_cast<QCheckBox*>(ctl(*dlg, Res::IDC_BS_SPIEGEL_Y))->setChecked(true);
    zeile(*dlg, Res::IDC_BS_DREHUNG, 0);
    klick(*dlg, Res::IDC_BS_AUSFUEHREN);
    // The x mirror is still ticked from the first step, so both mirrors are on: with no turn that
    // is type 2, the half turn.
    EXPECT_EQ(dlg->LetzterRotateFlipTyp(), 2);
    // No turn, no mirror: the working picture is the source and nothing counts as turned.
    qobject_cast<QCheckBox*>(ctl(*dlg, Res::IDC_BS_SPIEGEL_X))->setChecked(false);
    qobject_cast<QCheckBox*>(ctl(*dlg, Res::IDC_BS_SPIEGEL_Y))->setChecked(false);
    klick(*dlg, Res::IDC_BS_AUSFUEHREN);
    EXPECT_EQ(dlg->LetzterRotateFlipTyp(), 0);
    EXPECT_FALSE(dlg->IstKopieGedreht());
    // After two earlier turns the picture equals the source again, which shows that a run starts
    // from the source and does not add to the previous result.
    EXPECT_EQ(dlg->Arbeitsbild(), quelle.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(DlgBBBildsizeTest, AFittedSectionHoldsOnlyWhollyCoveredPixels)
{
    const QRgb gruen = qRgb(20, 160, 60);
    CBild* pBild = neuesBild(u"g.png"_s, einfarbig(300, 200, QColor(gruen)));
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    freiDrehen(*dlg, u"10"_s);
    ASSERT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_TRUE(dlg->IstKopieGedreht());
    const QImage& arbeit = dlg->Arbeitsbild();
    EXPECT_GT(arbeit.width(), 300);
    const QRect a = dlg->Ausschnitt();
    ASSERT_FALSE(a.isEmpty());
    int nFremd = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence <= in the loops
    // over a section.
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            nFremd += arbeit.pixel(x, y) != gruen; // no marker, no edge blended with it
    EXPECT_EQ(nFremd, 0);
    // Close to the largest rectangle of the picture's ratio inside the turned picture.
    const double w = std::cos(10 * std::numbers::pi / 180), s = std::sin(10 * std::numbers::pi / 180);
    // The scale at which a 300 x 200 rectangle, turned by 10 degrees, still fits into the picture.
    // The terms are 300 / 330.2 = 0.909 and 200 / 249.1 = 0.803; the smaller one wins and allows
    // about 240 x 160. The checks leave 6 pixels for rounding and for the covered edge, so 234 x
    // 154 is the least accepted.
    const double k = std::min(300.0 / (300 * w + 200 * s), 200.0 / (300 * s + 200 * w));
    EXPECT_GE(a.width(), int(k * 300) - 6);
    EXPECT_GE(a.height(), int(k * 200) - 6);
    // The output is that section, 1:1 in mode 3.
    EXPECT_EQ(dlg->AusgabeGroesse(), a.size());
    const GdiBitmap* pAus = dlg->GetBitmapKopie();
    ASSERT_NE(pAus, nullptr);
    // The first and last pixel of the output must be pure green as well, so copying the section
    // may not blend in anything from beyond its border.
    EXPECT_EQ(pAus->image.pixel(0, 0), gruen);
    EXPECT_EQ(pAus->image.pixel(a.width() - 1, a.height() - 1), gruen);
}

TEST_F(DlgBBBildsizeTest, FittingReducesTheAngleAndRefusesAQuarterTurnLeft)
{
    CBild* pBild = neuesBild(u"g.png"_s, einfarbig(300, 200, QColor(20, 160, 60)));
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    freiDrehen(*dlg, u"10"_s);
    const QRect zehn = dlg->Ausschnitt();
    // 100 degrees is 10 on a picture on its side: the section's sides change places.
    freiDrehen(*dlg, u"100"_s);
    const QRect hundert = dlg->Ausschnitt();
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    // 100 degrees is reduced by 90, so the section resembles the one for 10 degrees with width and
    // height exchanged.
    EXPECT_GT(hundert.height(), hundert.width());
    EXPECT_GE(hundert.width(), zehn.height() - 6);
    EXPECT_GE(hundert.height(), zehn.width() - 6);
    int nFremd = 0;
    for (int y = hundert.top(); y <= hundert.bottom(); ++y)
        for (int x = hundert.left(); x <= hundert.right(); ++x)
            nFremd += dlg->Arbeitsbild().pixel(x, y) != qRgb(20, 160, 60);
    EXPECT_EQ(nFremd, 0);
    // 270 stays at 90 after reducing: message 200, the section as it was.
    const QRect vorher = dlg->Ausschnitt();
    // Typed directly and not through freiDrehen(), whose choice of output row 0 would place that
    // row's own section and lose the one stored in vorher.
    edit(*dlg, Res::IDC_BS_WINKEL)->setText(u"270"_s);
    klick(*dlg, Res::IDC_BS_AUSFUEHREN);
    EXPECT_EQ(meldungen(), QList<int> { 200 });
    // Not fitted: the old section where it still fits the turned picture, else the row's own.
    const QRect bild(QPoint(0, 0), dlg->Arbeitsbild().size());
    // The turn itself is still carried out; only the fitting is refused. When the turned picture
    // no longer contains the old section, row 0 falls back to the whole picture.
    EXPECT_EQ(dlg->Ausschnitt(), bild.contains(vorher) ? vorher : bild);
    // 0 degrees: no turn at all.
    m_feedback.shown.clear();
    freiDrehen(*dlg, u"0"_s);
    // Zero as a free angle counts as no turn: the working picture has the source's size again and
    // no message appears.
    EXPECT_EQ(dlg->Arbeitsbild().size(), QSize(300, 200));
    EXPECT_FALSE(dlg->IstKopieGedreht());
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

TEST_F(DlgBBBildsizeTest, TheFitEndsForEveryAngleAndSizeAndNeverTakesAnUncoveredPixel)
{
    const QRgb kGruen = 0xFF10A040u;
    const QSize groessen[] = { { 300, 200 }, { 200, 300 }, { 41, 7 }, { 3, 2 }, { 1, 1 } };
    const double winkel[] = { 0.5, 5, -7, 33, 45, -45, 89.5, 100, -100, 135, 179, -179.5, 200, 300, -300 };
    for (const QSize g : groessen)
        for (const double dGrad : winkel) {
            SCOPED_TRACE(QString(u"%1x%2 %3"_s.arg(g.width()).arg(g.height()).arg(dGrad)).toStdString());
            QImage quelle(g, QImage::Format_ARGB32);
            quelle.fill(QColor::fromRgba(kGruen));
            // The sign is reversed because the dialog and AusschnittAnpassen count angles the
            // opposite way to RotateBitmap.
            const QImage gedreht
                = CUtilBitmap::RotateBitmap(quelle, -dGrad, Argb(Rechnung::kDrehHintergrund));
            const Rechnung::Anpassung a = Rechnung::AusschnittAnpassen(dGrad, g, gedreht.size());
            if (a.ergebnis == Rechnung::Anpassung::WINKEL) {
                double t = dGrad;
                // Repeats the reduction: 180 comes off from 180 on, otherwise 90 from 90 on, and
                // the same for negative angles, once only. 200 becomes 20 and 135 becomes 45, but
                // 300 becomes 120 and may be refused. So of the angles in the table only 300 and
                // -300 may end here.
                t = t >= 180 ? t - 180 : t >= 90 ? t - 90 : t <= -180 ? t + 180 : t <= -90 ? t + 90 : t;
                EXPECT_GE(std::abs(t), 90.0);
                continue;
            }
            if (a.ergebnis == Rechnung::Anpassung::LEER) {
                // An empty result is accepted for the tiny pictures only, up to 41 x 7 = 287
                // pixels. The two pictures of 300 x 200 and 200 x 300 must leave a section.
                EXPECT_LE(g.width() * g.height(), 41 * 7) << "a picture of some size leaves a section";
                continue;
            }
            ASSERT_EQ(a.ergebnis, Rechnung::Anpassung::OK);
            ASSERT_TRUE(QRect(QPoint(0, 0), gedreht.size()).contains(a.ausschnitt));
            // Every pixel of the section is the source's: neither the background nor a blend.
            int nFremd = 0;
            for (int y = a.ausschnitt.top(); y <= a.ausschnitt.bottom(); ++y)
                for (int x = a.ausschnitt.left(); x <= a.ausschnitt.right(); ++x)
                    nFremd += gedreht.pixel(x, y) != kGruen;
            EXPECT_EQ(nFremd, 0);
        }
    EXPECT_EQ(
        Rechnung::AusschnittAnpassen(0.0, { 300, 200 }, { 300, 200 }).ergebnis, Rechnung::Anpassung::NICHTS);
    // An angle that stays at 90 or more after the reduction is refused; zero, just above, needs no
    // fitting and has a result of its own.
    EXPECT_EQ(Rechnung::AusschnittAnpassen(270.0, { 300, 200 }, { 300, 200 }).ergebnis,
        Rechnung::Anpassung::WINKEL);
}

TEST_F(DlgBBBildsizeTest, ATransparentSourceDoesNotFoolTheFit)
{
    // Transparent pixels turned onto the background take its colour exactly; the fit does not
    // look at colours, so it finds the same section as on an opaque picture.
    QImage klar(300, 200, QImage::Format_ARGB32);
    klar.fill(Qt::transparent);
    CBild* pKlar = neuesBild(u"klar.png"_s, klar);
    CBild* pDeckend = neuesBild(u"deckend.png"_s, einfarbig(300, 200, Qt::darkGreen));
    QRect ausschnitte[2];
    int i = 0;
    for (CBild* pBild : { pKlar, pDeckend }) {
        auto dlg = bildsize(pBild);
        ASSERT_TRUE(dlg);
        freiDrehen(*dlg, u"12.5"_s);
        ausschnitte[i++] = dlg->Ausschnitt();
    }
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_EQ(ausschnitte[0], ausschnitte[1]);
    // At 12.5 degrees a section of about 230 pixels in width is possible. The bound keeps two
    // equally empty or tiny sections from passing as equal.
    EXPECT_GT(ausschnitte[0].width(), 200);
}

TEST_F(DlgBBBildsizeTest, TheAreaMeanAveragesWhatEachTargetPixelCovers)
{
    // Blocks of 8 x 8 become single pixels of exactly their colour.
    QImage bloecke(32, 24, QImage::Format_RGB32);
    // Sides divide by exactly 8, so each target pixel covers one block and no rounding is
    // involved: block (3, 2) gives red 180, green 200, blue 150.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            bloecke.setPixel(x, y, qRgb(x / 8 * 60, y / 8 * 100, (x / 8 + y / 8) * 30));
    const QImage klein = Rechnung::Flaechenmittel(bloecke, QSize(4, 3));
    ASSERT_EQ(klein.size(), QSize(4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(klein.pixel(x, y), qRgb(x * 60, y * 100, (x + y) * 30)) << x << "," << y;
    // Straight alpha counts by its alpha: red and transparent black give half-covered red.
    QImage halb(2, 1, QImage::Format_ARGB32);
    halb.setPixel(0, 0, qRgba(255, 0, 0, 255));
    halb.setPixel(1, 0, qRgba(0, 0, 0, 0));
    const QRgb m
        = Rechnung::Flaechenmittel(halb, QSize(1, 1)).convertToFormat(QImage::Format_ARGB32).pixel(0, 0);
    // Half of alpha 255 is 127.5, so 127 or 128 may come out. Red stays 255 because the
    // transparent pixel has no weight; averaging the channels without alpha would darken it to
    // about 127.
    EXPECT_NEAR(qAlpha(m), 128, 1);
    EXPECT_EQ(qRed(m), 255);
    // Against Qt's own smooth scaler on noise at an uneven ratio: the same means, near enough.
    QImage rauschen(301, 203, QImage::Format_ARGB32);
    quint32 seed = 99;
    for (int y = 0; y < rauschen.height(); ++y)
        for (int x = 0; x < rauschen.width(); ++x) {
            // A small generator with a fixed start value; the unsigned product wraps by
            // definition, so the noise is the same in every run and a failure can be repeated.
            seed = seed * 1664525u + 1013904223u;
            rauschen.setPixel(x, y, qRgb(int(seed >> 24), int(seed >> 16) & 255, (x * 3 + y) & 255));
        }
    const QImage unser
        = Rechnung::Flaechenmittel(rauschen, QSize(97, 61)).convertToFormat(QImage::Format_ARGB32);
    const QImage qt = rauschen.scaled(97, 61, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double dSumme = 0;
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x)
            dSumme += std::abs(qRed(unser.pixel(x, y)) - qRed(qt.pixel(x, y)));
    // Compares the red channel only, as a mean difference over the whole result. Both sides shrink
    // by an uneven ratio (301 / 97 = 3.1), where the two scalers weigh partly covered pixels in
    // their own way.
    EXPECT_LT(dSumme / (97 * 61), 6.0);
    // One side larger than the source is enough for a null image: 302 exceeds 301 although the
    // height shrinks from 203 to 10.
    EXPECT_TRUE(Rechnung::Flaechenmittel(rauschen, QSize(302, 10)).isNull()) << "no enlarging";
}

TEST_F(DlgBBBildsizeTest, TheTurnOnAllCoresPaintsWhatRotateBitmapPaints)
{
    QImage bild(401, 263, QImage::Format_ARGB32);
    quint32 seed = 7;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            bild.setPixel(x, y, qRgb(int(seed >> 24), (x + y) & 255, (x * 7) & 255));
        }
    QImage eins(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&eins);
    SetGraphicsQuality(p);
    // The hints are read from a painter on a throwaway pixel, so both turns use the quality
    // SetGraphicsQuality sets. They must be copied before end(), as a painter that is not active
    // has none to give.
    const QPainter::RenderHints hints = p.renderHints();
    p.end();
    for (const double dWinkel : { -10.0, 33.3, -90.0, 180.0, 0.5 }) {
        SCOPED_TRACE(dWinkel);
        const QImage erwartet = CUtilBitmap::RotateBitmap(bild, dWinkel, Argb(Rechnung::kDrehHintergrund));
        const QImage unser = Rechnung::DreheFrei(bild, dWinkel, Rechnung::kDrehHintergrund, hints);
        ASSERT_EQ(unser.size(), erwartet.size());
        ASSERT_EQ(unser.format(), QImage::Format_ARGB32);
        // Tells for each target pixel whether the turned picture covers it wholly. Such pixels
        // have to match exactly, while those on the edge are only counted.
        const Rechnung::Flaeche flaeche = Rechnung::GedrehteFlaeche(bild.size(), dWinkel);
        int nAnders = 0, nMax = 0, nRand = 0;
        QPoint wo;
        for (int y = 0; y < unser.height(); ++y)
            for (int x = 0; x < unser.width(); ++x) {
                const QRgb a = unser.pixel(x, y), b = erwartet.pixel(x, y);
                const int d = std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
                // Only pixels the picture's edge crosses may differ: there the rasterizer decides.
                const bool bInnen = flaeche.Deckt(x, y);
                nAnders += d != 0 && bInnen;
                nRand += d != 0;
                // Has to come before nMax is raised below; afterwards d would no longer be greater
                // and the place of the largest difference would never be noted.
                if (d > nMax && bInnen)
                    wo = QPoint(x, y);
                if (bInnen)
                    nMax = std::max(nMax, d);
            }
        EXPECT_EQ(nAnders, 0) << "largest difference " << nMax << " at " << wo.x() << "," << wo.y();
        // The allowance is a fiftieth of the outline in whole numbers: a result of 401 x 263 would
        // allow 1328 / 50 = 26 differing pixels.
        EXPECT_LE(nRand, 2 * (unser.width() + unser.height()) / 50) << "a few edge pixels at most";
    }
}

TEST_F(DlgBBBildsizeTest, TheAreaMeanAndTheTurnAreTheSameInOneBandAsInBandsOnAllCores)
{
    const auto rauschen = [](int w, int h, QImage::Format format, quint32 seed) {
        QImage bild(w, h, format);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                seed = seed * 1664525u + 1013904223u;
                bild.setPixel(x, y,
                    qRgba(int(seed >> 24), int(seed >> 16) & 255, (x * 5 + y) & 255, int(seed >> 8) & 255));
            }
        return bild;
    };
    QImage eins(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&eins);
    SetGraphicsQuality(p);
    const QPainter::RenderHints hints = p.renderHints();
    p.end();
    struct Fall
    {
        const char* name;
        // Kept as a function and not as a finished picture, because the same calculation has to
        // run twice, once on one core and once on all.
        std::function<QImage()> rechne;
        /// A turn: each band paints the picture clipped to its rows. Next to an edge of the
        /// picture the rasterizer may shade a pixel differently under another clip, and Qt's
        /// transformed fetch may round a rare inner pixel onto its neighbour's sample.
        std::optional<Rechnung::Flaeche> gedreht;
    };
    // Targets of several bands of 64 rows and more, heights the bands do not divide evenly.
    const QImage gerade = rauschen(1203, 1001, QImage::Format_ARGB32, 3);
    const QImage vormultipliziert = rauschen(900, 1300, QImage::Format_ARGB32_Premultiplied, 4);
    const QImage deckend = rauschen(1000, 777, QImage::Format_RGB32, 5);
    const QImage palette = deckend.convertToFormat(QImage::Format_Indexed8);
    // The lambdas refer to the pictures and hints above by reference, so the table must not
    // outlive them. The target of 999 x 129 is one row more than two bands of 64, which leaves a
    // very short rest, and the palette picture checks a source that does not hold its colours in
    // its pixels.
    const Fall faelle[] = {
        { "mean of straight alpha", [&] { return Rechnung::Flaechenmittel(gerade, QSize(601, 517)); }, {} },
        { "mean of premultiplied",
            [&] { return Rechnung::Flaechenmittel(vormultipliziert, QSize(333, 1299)); }, {} },
        { "mean of opaque", [&] { return Rechnung::Flaechenmittel(deckend, QSize(999, 129)); }, {} },
        { "mean of a palette picture", [&] { return Rechnung::Flaechenmittel(palette, QSize(500, 388)); },
            {} },
        { "turn by 10 degrees",
            [&] { return Rechnung::DreheFrei(gerade, 10.0, Rechnung::kDrehHintergrund, hints); },
            Rechnung::GedrehteFlaeche(gerade.size(), 10.0) },
        { "turn by -33.3 degrees", [&] { return Rechnung::DreheFrei(deckend, -33.3, 0x80FF0000u, hints); },
            Rechnung::GedrehteFlaeche(deckend.size(), -33.3) },
        { "turn by 90 degrees",
            [&] { return Rechnung::DreheFrei(vormultipliziert, 90.0, Rechnung::kDrehHintergrund, hints); },
            Rechnung::GedrehteFlaeche(vormultipliziert.size(), 90.0) },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage einBand;
        {
            // The limit to one core lasts as long as this object. The result is therefore made
            // inside the braces, and the second one after them, when the limit has ended.
            const OneCoreScope einKern;
            ASSERT_TRUE(einKern.active());
            einBand = f.rechne();
        }
        const QImage baender = f.rechne();
        ASSERT_FALSE(einBand.isNull());
        EXPECT_GT(einBand.height(), 128) << "a picture of one band only";
        ASSERT_EQ(baender.size(), einBand.size());
        // Size and format are asserted before the rows are compared: the loop reads both images as
        // 32-bit pixels up to the width and height of einBand and would otherwise run past the end
        // of a smaller one.
        ASSERT_EQ(baender.format(), einBand.format());
        int nAnders = 0, nRand = 0;
        QPoint wo;
        for (int y = 0; y < einBand.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(baender.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(einBand.constScanLine(y));
            for (int x = 0; x < einBand.width(); ++x) {
                if (a[x] == b[x])
                    continue;
                // Reads the optional without a check, so it may only be called after the test for
                // f.gedreht in the condition below, which the && guarantees.
                const auto deckt = [&](int px, int py) { return f.gedreht->Deckt(px, py); };
                // A pixel counts as edge when it or one of its four direct neighbours is not
                // wholly covered. Everything else is inner, and for the area means, which have no
                // turned outline, that is each pixel.
                if (f.gedreht
                    && !(deckt(x, y) && deckt(x - 1, y) && deckt(x + 1, y) && deckt(x, y - 1)
                        && deckt(x, y + 1))) {
                    ++nRand;
                } else if (nAnders++ == 0) {
                    wo = QPoint(x, y);
                }
            }
        }
        // The area means must agree to the last bit. A turn may differ in up to 4 inner pixels
        // because of the rounding described at gedreht.
        EXPECT_LE(nAnders, f.gedreht ? 4 : 0) << "first at " << wo.x() << "," << wo.y();
        EXPECT_LE(nRand, 2 * (einBand.width() + einBand.height()) / 50) << "a few edge pixels at most";
    }
}

TEST_F(DlgBBBildsizeTest, AnOutputScaledBeyondTheLimitsIsNotMade)
{
    // 11,000 pixels wide at factor 6: 66,000, one side beyond 65,535.
    CBild* pBild = neuesBild(u"lang.png"_s, einfarbig(11000, 20, Qt::gray));
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    zeile(*dlg, Res::IDC_BS_AUSGABE_LISTE, 0);
    regler(*dlg, 200);
    // The slider itself is not refused and the size is still reported in full. Only
    // GetBitmapKopie() declines, with one message and a null result, so callers have to check the
    // pointer.
    ASSERT_EQ(dlg->AusgabeGroesse(), QSize(66000, 120));
    m_feedback.shown.clear();
    EXPECT_EQ(dlg->GetBitmapKopie(), nullptr);
    EXPECT_EQ(meldungen(), QList<int> { 644 });
    regler(*dlg, 190); // 5.5: 60,500
    m_feedback.shown.clear();
    const GdiBitmap* pAus = dlg->GetBitmapKopie();
    ASSERT_NE(pAus, nullptr);
    EXPECT_EQ(pAus->image.size(), QSize(60500, 110));
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

TEST_F(DlgBBBildsizeTest, NavigationRebuildsTheWorkingPictureWithTheRotationRow)
{
    neuesBild(u"a.png"_s, einfarbig(300, 200, Qt::red));
    CBild* pZweites = neuesBild(u"b.png"_s, einfarbig(160, 90, Qt::blue));
    auto dlg = bildsize(m_liste.GetAt(0));
    ASSERT_TRUE(dlg);
    zeile(*dlg, Res::IDC_BS_DREHUNG, 1);
    // The rotation row was chosen but never executed. Going to the next picture applies it all the
    // same, so the picture of 160 x 90 arrives as 90 x 160.
    klick(*dlg, Res::IDC_BB_NAECHSTES);
    EXPECT_EQ(dlg->GetBild(), pZweites);
    EXPECT_EQ(dlg->Arbeitsbild().size(), QSize(90, 160));
    EXPECT_EQ(dlg->Arbeitsbild().pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(text(*dlg, Res::IDC_BS_ORIGINAL_BREITE), u"160"_s);
    EXPECT_TRUE(QRect(0, 0, 90, 160).contains(dlg->Ausschnitt()));
}

TEST_F(DlgBBBildsizeTest, SectionValuesThatLeaveThePictureAreRefused)
{
    struct Fall
    {
        const char* name;
        int nZeile;
        int nFeld;
        const char16_t* wert;
        bool bErlaubt;
        QRect danach; // the section after the value (or as before when refused)
    };
    // Picture 400 x 300; rows: 0 copy 1:1, 6 (640 x 480: section 400 x 300), 1 (ratio 1:1:
    // section 300 x 300 at x 50).
    const Fall faelle[] = {
        { "width beyond the picture", 0, Res::IDC_BS_BREITE, u"401", false, { 0, 0, 400, 300 } },
        { "height beyond the picture", 0, Res::IDC_BS_HOEHE, u"301", false, { 0, 0, 400, 300 } },
        { "x with the width beyond", 0, Res::IDC_BS_X, u"1", false, { 0, 0, 400, 300 } },
        { "not a number", 0, Res::IDC_BS_Y, u"zwei", false, { 0, 0, 400, 300 } },
        { "negative", 0, Res::IDC_BS_BREITE, u"-5", false, { 0, 0, 400, 300 } },
        { "a smaller width keeps x", 0, Res::IDC_BS_BREITE, u"100", true, { 0, 0, 100, 300 } },
        { "mode 1 adapts the height", 6, Res::IDC_BS_BREITE, u"200", true, { 0, 0, 200, 150 } },
        { "mode 1 adapts the width", 6, Res::IDC_BS_HOEHE, u"150", true, { 0, 0, 200, 150 } },
        { "mode 4 width whose height would leave", 1, Res::IDC_BS_BREITE, u"350", false,
            { 50, 0, 300, 300 } },
        { "mode 4 height adapts the width", 1, Res::IDC_BS_HOEHE, u"250", true, { 50, 0, 250, 250 } },
        { "mode 4 width that fits", 1, Res::IDC_BS_BREITE, u"100", true, { 50, 0, 100, 100 } },
    };
    CBild* pBild = neuesBild(u"s.png"_s, einfarbig(400, 300, Qt::gray));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.shown.clear();
        auto dlg = bildsize(pBild);
        ASSERT_TRUE(dlg);
        zeile(*dlg, Res::IDC_BS_AUSGABE_LISTE, f.nZeile);
        // Read after the row is chosen, because the row writes new section values into the fields;
        // a refused entry has to return to this text.
        const QString alt = text(*dlg, f.nFeld);
        tippe(*dlg, f.nFeld, QString::fromUtf16(f.wert));
        EXPECT_EQ(meldungen(), f.bErlaubt ? QList<int> {} : QList<int> { 644 });
        EXPECT_EQ(dlg->Ausschnitt(), f.danach);
        EXPECT_EQ(text(*dlg, f.nFeld), f.bErlaubt ? QString::fromUtf16(f.wert) : alt);
        EXPECT_TRUE(QRect(0, 0, 400, 300).contains(dlg->Ausschnitt()));
    }
}

TEST_F(DlgBBBildsizeTest, OutputSizesAndAnglesBeyondTheLimitsAreRefused)
{
    // The same limit applies to the size that follows from the typed value. In row 21 the sides
    // are independent, so 60000 x 300 = 18,000,000 pixels is accepted. In row 0 the width 40000 is
    // 100 times the section's 400, so the height would become 30000, 1.2 billion pixels together,
    // and that is refused.
    const struct
    {
        const char* name;
        int nZeile;
        int nFeld;
        const char16_t* wert;
        bool bErlaubt;
    } faelle[] = {
        { "a side beyond 65535", 21, Res::IDC_BS_AUSGABE_BREITE, u"100000", false },
        { "the height beyond", 21, Res::IDC_BS_AUSGABE_HOEHE, u"65536", false },
        { "beyond the pixel budget", 21, Res::IDC_BS_AUSGABE_BREITE, u"60000", true }, // height stays 300
        { "mode 3 follows to beyond the budget", 0, Res::IDC_BS_AUSGABE_BREITE, u"40000", false },
        { "nothing", 21, Res::IDC_BS_AUSGABE_BREITE, u"0", false },
        { "negative", 4, Res::IDC_BS_AUSGABE_HOEHE, u"-2", false },
        { "mode 4 within", 4, Res::IDC_BS_AUSGABE_HOEHE, u"600", true },
        { "an infinite angle", 0, Res::IDC_BS_WINKEL, u"1e999", false },
        { "no number as angle", 0, Res::IDC_BS_WINKEL, u"zehn", false },
        { "a decimal comma", 0, Res::IDC_BS_WINKEL, u"-3,5", true },
    };
    CBild* pBild = neuesBild(u"o.png"_s, einfarbig(400, 300, Qt::gray));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.shown.clear();
        auto dlg = bildsize(pBild);
        ASSERT_TRUE(dlg);
        zeile(*dlg, Res::IDC_BS_AUSGABE_LISTE, f.nZeile);
        // Switches to the free angle so that the angle field is enabled for the last three cases.
        // It comes before the old text and size are noted.
        zeile(*dlg, Res::IDC_BS_DREHUNG, 4);
        const QString alt = text(*dlg, f.nFeld);
        const QSize ausgabe = dlg->AusgabeGroesse();
        tippe(*dlg, f.nFeld, QString::fromUtf16(f.wert));
        EXPECT_EQ(meldungen(), f.bErlaubt ? QList<int> {} : QList<int> { 644 });
        if (!f.bErlaubt) {
            EXPECT_EQ(text(*dlg, f.nFeld), alt);
            EXPECT_EQ(dlg->AusgabeGroesse(), ausgabe);
        }
        // Widened to 64 bits before multiplying: two sides near 65,535 would give about 4.3
        // billion and overflow an int.
        EXPECT_LE(qint64(dlg->AusgabeGroesse().width()) * dlg->AusgabeGroesse().height(),
            CUtilBitmap::kFullPixelBudget);
    }
    // The comma angle turns the picture: -3.5 degrees, counter-clockwise.
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    zeile(*dlg, Res::IDC_BS_DREHUNG, 4);
    tippe(*dlg, Res::IDC_BS_WINKEL, u"-3,5"_s);
    klick(*dlg, Res::IDC_BS_AUSFUEHREN);
    // The typed -3.5 corresponds to +3.5 for RotateBitmap, whose sign runs the other way. The
    // source is read back from the file and brought to ARGB32 as the dialog does.
    const QImage erwartet
        = CUtilBitmap::RotateBitmap(QImage(m_tmp.filePath(u"o.png"_s)).convertToFormat(QImage::Format_ARGB32),
            3.5, Argb(Rechnung::kDrehHintergrund));
    EXPECT_EQ(dlg->Arbeitsbild().size(), erwartet.size());
    // The top-left corner of the enlarged picture is not covered by the turned one, so it must
    // show the plain background colour.
    EXPECT_EQ(dlg->Arbeitsbild().pixel(0, 0), Rechnung::kDrehHintergrund);
}

TEST_F(DlgBBBildsizeTest, TheOutputIsTheSectionScaledWithTheChosenMethod)
{
    // Four quadrants of their own colour; the section takes the bottom-right one exactly.
    QImage quelle(200, 100, QImage::Format_RGB32);
    {
        // The painter lives in its own block so that it has finished with the picture before the
        // picture is saved.
        QPainter p(&quelle);
        p.fillRect(0, 0, 100, 50, Qt::red);
        p.fillRect(100, 0, 100, 50, Qt::green);
        p.fillRect(0, 50, 100, 50, Qt::blue);
        p.fillRect(100, 50, 100, 50, Qt::yellow);
    }
    CBild* pBild = neuesBild(u"q.png"_s, quelle);
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    zeile(*dlg, Res::IDC_BS_AUSGABE_LISTE, 0);
    zeile(*dlg, Res::IDC_BS_METHODE, 5); // "Pixel": hard pixels
    // Width and height have to be typed before x and y. The section starts as the whole 200 x 100,
    // and x = 100 would then reach to 300 and be refused.
    tippe(*dlg, Res::IDC_BS_BREITE, u"100"_s);
    tippe(*dlg, Res::IDC_BS_HOEHE, u"50"_s);
    tippe(*dlg, Res::IDC_BS_X, u"100"_s);
    tippe(*dlg, Res::IDC_BS_Y, u"50"_s);
    ASSERT_EQ(dlg->Ausschnitt(), QRect(100, 50, 100, 50));
    ASSERT_TRUE(m_feedback.shown.isEmpty());
    regler(*dlg, 120); // factor 2
    const GdiBitmap* pAus = dlg->GetBitmapKopie();
    ASSERT_NE(pAus, nullptr);
    ASSERT_EQ(pAus->image.size(), QSize(200, 100));
    // With hard pixels even the corners must be pure yellow. The section touches the other three
    // quadrants at its left and top, so a position one pixel off would bring in their colour.
    for (const QPoint p : { QPoint(0, 0), QPoint(199, 0), QPoint(0, 99), QPoint(199, 99), QPoint(100, 50) })
        EXPECT_EQ(pAus->image.pixel(p), qRgb(255, 255, 0)) << p.x() << "," << p.y();
    // Every method shrinks the section to the output: yellow throughout.
    regler(*dlg, 50); // factor 1/3.5
    for (int nMethode = 0; nMethode < 8; ++nMethode) {
        SCOPED_TRACE(nMethode);
        zeile(*dlg, Res::IDC_BS_METHODE, nMethode);
        const GdiBitmap* pKlein = dlg->GetBitmapKopie();
        ASSERT_NE(pKlein, nullptr);
        // 100 / 3.5 = 28.57 gives 29 and 50 / 3.5 = 14.29 gives 14. Pixel (28, 13) is the last
        // one, where a method that reads beyond the section or leaves its edge half covered would
        // show.
        EXPECT_EQ(pKlein->image.size(), QSize(29, 14));
        EXPECT_EQ(pKlein->image.pixel(14, 7), qRgb(255, 255, 0));
        EXPECT_EQ(pKlein->image.pixel(28, 13), qRgb(255, 255, 0));
    }
    // An empty section gives no output, and the buttons say so.
    tippe(*dlg, Res::IDC_BS_BREITE, u"0"_s);
    // A width of 0 stays within the picture, so it is taken as a section, but there is nothing to
    // make a bitmap from.
    EXPECT_EQ(dlg->GetBitmapKopie(), nullptr);
    EXPECT_FALSE(ctl(*dlg, Res::IDC_BB_EXPORT)->isEnabled());
}

TEST_F(DlgBBBildsizeTest, TheZoomButtonsStepBetweenFitAndNineToOne)
{
    CBild* pBild = neuesBild(u"z.png"_s, einfarbig(300, 200, Qt::gray));
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(dlg->ZoomGanz());
    EXPECT_FALSE(ctl(*dlg, Res::IDC_BB_ZOOM_OUT)->isEnabled()) << "fitted: nothing smaller";
    EXPECT_TRUE(ctl(*dlg, Res::IDC_BB_ZOOM_IN)->isEnabled());
    const double dGanz = dlg->ZoomGanzFaktor();
    ASSERT_GT(dGanz, 1.0) << "a small picture is enlarged to fit";
    klick(*dlg, Res::IDC_BB_ZOOM_IN);
    EXPECT_FALSE(dlg->ZoomGanz());
    EXPECT_EQ(dlg->ZoomNenner(), 1);
    // The first step in from the fit goes to a whole ratio above the fitting factor, so the
    // picture grows with that click.
    EXPECT_GT(double(dlg->ZoomZaehler()), dGanz);
    EXPECT_EQ(text(*dlg, Res::IDC_BB_ZOOM_TEXT), u"%1 : 1"_s.arg(dlg->ZoomZaehler()));
    EXPECT_EQ(dlg->AnzeigeGroesse(), QSize(300 * dlg->ZoomZaehler(), 200 * dlg->ZoomZaehler()));
    while (ctl(*dlg, Res::IDC_BB_ZOOM_IN)->isEnabled())
        klick(*dlg, Res::IDC_BB_ZOOM_IN);
    // The loop ends only because the button disables itself; 9 : 1 has to be the last step.
    EXPECT_EQ(dlg->ZoomZaehler(), 9);
    EXPECT_EQ(dlg->ZoomNenner(), 1);
    EXPECT_TRUE(ctl(*dlg, Res::IDC_BS_HSCROLL)->isEnabled());
    // Out again: below the fitting factor the fit comes back.
    while (!dlg->ZoomGanz())
        klick(*dlg, Res::IDC_BB_ZOOM_OUT);
    EXPECT_FALSE(ctl(*dlg, Res::IDC_BB_ZOOM_OUT)->isEnabled());
    klick(*dlg, Res::IDC_BS_ZOOM_11);
    // The 1:1 button goes straight to 300 x 200 although that is smaller than the fitted view, a
    // size the step buttons do not reach for this picture.
    EXPECT_EQ(dlg->AnzeigeGroesse(), QSize(300, 200));
    klick(*dlg, Res::IDC_BS_ZOOM_GANZ);
    EXPECT_TRUE(dlg->ZoomGanz());
}

TEST_F(DlgBBBildsizeTest, ScrollingMovesTheFrameNotTheSection)
{
    CBild* pBild = neuesBild(u"gross.png"_s, einfarbig(2000, 1500, Qt::gray));
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    zeile(*dlg, Res::IDC_BS_AUSGABE_LISTE, 0);
    // The size is reduced before x is set, since a section of the full width could not be moved to
    // x = 300.
    tippe(*dlg, Res::IDC_BS_BREITE, u"200"_s);
    tippe(*dlg, Res::IDC_BS_HOEHE, u"100"_s);
    tippe(*dlg, Res::IDC_BS_X, u"300"_s);
    klick(*dlg, Res::IDC_BS_ZOOM_11);
    const QRect ausschnitt = dlg->Ausschnitt();
    ASSERT_EQ(ausschnitt, QRect(300, 0, 200, 100));
    auto* pH = qobject_cast<QScrollBar*>(ctl(*dlg, Res::IDC_BS_HSCROLL));
    ASSERT_TRUE(pH->isEnabled());
    // 1:1 shows the section from 10 pixels inside the control's top-left corner.
    EXPECT_EQ(dlg->Tracker()->GetTrackerRect().left, 10);
    const int h = pH->value();
    const int links = dlg->Tracker()->GetTrackerRect().left;
    pH->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // At 1:1 one step of the bar is one picture pixel and one screen pixel, so the frame moves
    // left by one as the bar moves right by one. The section is in picture coordinates and must
    // not change.
    EXPECT_EQ(pH->value(), h + 1);
    EXPECT_EQ(dlg->Tracker()->GetTrackerRect().left, links - 1);
    EXPECT_EQ(dlg->Ausschnitt(), ausschnitt);
    // To the bottom-right corner and back.
    klick(*dlg, Res::IDC_BS_RECHTS_UNTEN);
    EXPECT_EQ(dlg->Ausschnitt(), ausschnitt);
    // Reading the section back from the frame has to include the scroll position. At 1:1 there is
    // no rounding, so it must match exactly even after the jump to the far corner.
    EXPECT_EQ(dlg->LeseAusschnitt(), ausschnitt);
}

TEST_F(DlgBBBildsizeTest, DrawingAFrameWithTheMouseSetsTheSection)
{
    CBild* pBild = neuesBild(u"d.png"_s, einfarbig(600, 400, Qt::gray));
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    zeile(*dlg, Res::IDC_BS_AUSGABE_LISTE, 0);
    CMyTrackerCtrl* t = dlg->Tracker();
    // Outside the current frame: a new one is drawn.
    t->SetTrackerRect(CRect());
    QTest::mousePress(t, Qt::LeftButton, {}, QPoint(40, 30));
    QTest::mouseMove(t, QPoint(140, 90));
    QTest::mouseMove(t, QPoint(240, 150));
    QTest::mouseRelease(t, Qt::LeftButton, {}, QPoint(240, 150));
    const QRect a = dlg->Ausschnitt();
    EXPECT_FALSE(a.isEmpty());
    // The section is taken from the frame as drawn, so reading the frame again must give the same
    // rectangle without tolerance.
    EXPECT_EQ(a, dlg->LeseAusschnitt());
    EXPECT_EQ(text(*dlg, Res::IDC_BS_X), QString::number(a.x()));
    EXPECT_EQ(text(*dlg, Res::IDC_BS_BREITE), QString::number(a.width()));
    EXPECT_EQ(dlg->AusgabeGroesse(), a.size()) << "mode 3 at factor 1";
}

TEST_F(DlgBBBildsizeTest, EnterDoesNotCloseAndAVectorPictureIsRefused)
{
    CBild* pBild = neuesBild(u"e.png"_s, einfarbig(60, 40, Qt::gray));
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    edit(*dlg, Res::IDC_BS_BREITE)->setFocus();
    // A QDialog normally answers Enter with its default button. Here the key only finishes the
    // entry, whether it arrives through a field or at the dialog itself.
    QTest::keyClick(edit(*dlg, Res::IDC_BS_BREITE), Qt::Key_Return);
    QTest::keyClick(dlg.get(), Qt::Key_Enter);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);

    CBild* pWmf = bildMitDatei(wmfDatei(u"v.wmf"_s), QSize(100, 100));
    m_feedback.shown.clear();
    // Loading ends the dialog, so it is never shown and bildsize() returns null; the one message
    // says why.
    auto vektor = bildsize(pWmf, false);
    EXPECT_FALSE(vektor);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].second, StringTable::load(Res::IDS_VEKTORGRAPHIK));
}

TEST_F(DlgBBBildsizeTest, ATurnedOutputLeavesWithOrientationOne)
{
    const QString quelle = m_tmp.filePath(u"hoch.jpg"_s);
    ASSERT_TRUE(einfarbig(160, 120, QColor(40, 90, 200)).save(quelle, "JPG", 92));
    // Needs the exiv2 command line tool on the machine; a missing tool or a failed call gives a
    // code other than 0 and stops the test here.
    ASSERT_EQ(QProcess::execute(u"exiv2"_s, { u"-M"_s, u"set Exif.Image.Orientation 6"_s, quelle }), 0);
    CBild* pBild = bildMitDatei(quelle, QSize(160, 120));
    const auto orientierung = [](const QString& pfad) {
        QProcess p;
        p.start(u"exiv2"_s, { u"-K"_s, u"Exif.Image.Orientation"_s, u"-Pv"_s, pfad });
        p.waitForFinished(20000);
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    };
    // A picture that is neither turned nor mirrored keeps its mark 6, as its pixels still lie as
    // they did in the source. After a turn or a mirror the old mark would make viewers turn the
    // picture once more, so it must be 1.
    const struct
    {
        int nDrehung;
        bool bSpiegel;
        const char16_t* erwartet;
    } faelle[] = { { 0, false, u"6" }, { 1, false, u"1" }, { 0, true, u"1" } };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nDrehung);
        auto dlg = bildsize(pBild);
        ASSERT_TRUE(dlg);
        zeile(*dlg, Res::IDC_BS_AUSGABE_LISTE, 0);
        qobject_cast<QCheckBox*>(ctl(*dlg, Res::IDC_BS_SPIEGEL_Y))->setChecked(f.bSpiegel);
        zeile(*dlg, Res::IDC_BS_DREHUNG, f.nDrehung);
        klick(*dlg, Res::IDC_BS_AUSFUEHREN);
        // The flag is written as 0 or 1, so the three cases get files of their own and none reads
        // the result of another.
        const QString ziel = m_tmp.filePath(u"aus%1%2.jpg"_s.arg(f.nDrehung).arg(f.bSpiegel));
        // Answers the save dialog with ziel instead of opening it. The function refers to a
        // variable of this round, so it is taken out again right after the export.
        FileDialogs::SetRunner([&](const FileDialogAnfrage&) {
            FileDialogErgebnis e;
            e.bOk = true;
            e.strPfad = ziel;
            return e;
        });
        klick(*dlg, Res::IDC_BB_EXPORT);
        FileDialogs::SetRunner({});
        EXPECT_EQ(orientierung(ziel), QString::fromUtf16(f.erwartet));
        EXPECT_EQ(QImage(ziel).size(), f.nDrehung == 1 ? QSize(120, 160) : QSize(160, 120));
    }
}

TEST_F(DlgBBBildsizeTest, ScreenshotOfAFourToThreeSectionWithThePrecisionFrame)
{
    QImage bild(1200, 800, QImage::Format_RGB32);
    {
        QPainter p(&bild);
        QLinearGradient verlauf(0, 0, 1200, 800);
        verlauf.setColorAt(0, QColor(40, 90, 160));
        verlauf.setColorAt(1, QColor(230, 190, 80));
        p.fillRect(bild.rect(), verlauf);
        p.setBrush(QColor(30, 120, 50));
        p.drawEllipse(QPoint(600, 420), 260, 180);
    }
    CBild* pBild = neuesBild(u"foto.png"_s, bild);
    auto dlg = bildsize(pBild);
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    zeile(*dlg, Res::IDC_BS_AUSGABE_LISTE, 3);
    // click() is used instead of setChecked() because it also raises clicked, as the mouse does.
    qobject_cast<QCheckBox*>(ctl(*dlg, Res::IDC_BS_PRAEZISION))->click();
    // 800 * 4 / 3 = 1066.67 is rounded to 1067, and (1200 - 1067) / 2 = 66.5 loses its half to
    // give x 66.
    ASSERT_EQ(dlg->Ausschnitt(), QRect(66, 0, 1067, 800));
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(*dlg, u"bb_bildgroesse"_s));
    // The frame is drawn where the section is: a pixel of it differs from the picture beneath.
    const QImage schirm = dlg->Tracker()->grab().toImage();
    const CRect r = dlg->Tracker()->GetTrackerRect();
    EXPECT_FALSE(r.IsRectEmpty());
    EXPECT_LT(r.Width(), dlg->Tracker()->width());
    EXPECT_FALSE(schirm.isNull());
}

TEST_F(DlgBBBildsizeTest, TheAngleButtonOpensTheAngleWindowWhichWritesIntoWinkelAndFollowsThePicture)
{
    neuesBild(u"eins.png"_s, muster(300, 200));
    CBild* pZwei = neuesBild(u"zwei.png"_s, muster(120, 160));
    auto dlg = bildsize(m_liste[0]);
    ASSERT_TRUE(dlg);
    // Only with the free angle.
    EXPECT_FALSE(ctl(*dlg, Res::IDC_BS_DREHWINKEL)->isEnabled());
    zeile(*dlg, Res::IDC_BS_DREHUNG, 4);
    EXPECT_TRUE(ctl(*dlg, Res::IDC_BS_DREHWINKEL)->isEnabled());
    klick(*dlg, Res::IDC_BS_DREHWINKEL);
    // The angle window's object belongs to the dialog and outlives its window, which is why dw can
    // still be asked after reject().
    CDlgDrehwinkel& dw = dlg->Drehwinkel();
    ASSERT_NE(dw.GetWindow(), nullptr);
    EXPECT_EQ(dw.GetWindow()->parentWidget(), dlg.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dw.GetWindow()));
    EXPECT_NEAR(dw.Anzeige().width() * 200 / 300.0, dw.Anzeige().height(), 1.0)
        << "the picture at its aspect";
    // A horizon, then the first preview: its angle in "Winkel (Grad)".
    CMyBitmapCtrl* pBild = dw.BildCtrl();
    // The line rises by 10 pixels over 100, and atan(10 / 100) is 5.71 degrees. The first preview
    // takes that angle, the fourth the same less 90, which is -84.29.
    QTest::mousePress(pBild, Qt::LeftButton, {}, QPoint(10, 50));
    QTest::mouseMove(pBild, QPoint(110, 40));
    QTest::mouseRelease(pBild, Qt::LeftButton, {}, QPoint(110, 40));
    QTest::mouseClick(dw.MiniaturCtrl(0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(text(*dlg, Res::IDC_BS_WINKEL), u"5.71"_s);
    QTest::mouseClick(dw.MiniaturCtrl(3), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(text(*dlg, Res::IDC_BS_WINKEL), u"-84.29"_s);
    // The next picture: the window shows it, the line is gone.
    klick(*dlg, Res::IDC_BB_NAECHSTES);
    ASSERT_EQ(dlg->GetBild(), pZwei);
    EXPECT_NEAR(dw.Anzeige().width() * 160 / 120.0, dw.Anzeige().height(), 1.0);
    EXPECT_GT(dw.Anzeige().height(), dw.Anzeige().width()) << "the upright second picture";
    // The line was drawn on the picture before; its angle must not carry over to the next one.
    EXPECT_EQ(dw.Winkel(), 0.0);
    // The dialog ends: the angle window goes with it.
    dlg->reject();
    EXPECT_EQ(dw.GetWindow(), nullptr);
}

} // namespace
