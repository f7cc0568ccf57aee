#include "ui/dragdrop/DragCursor.h"

#include "tests/support/Screenshot.h"

#include <QtCore/QRect>
#include <QtGui/QFontMetrics>
#include <QtGui/QPixmap>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace DragCursor;

namespace {

// What the symbols put at a pixel, computed from the layout alone: nothing between the
// squares, the colour on a square's edge, white inside (1 in from left and right, 3 from
// top and bottom), a grey stroke through the middle row from x 5 to 9, for a copy also
// through the middle column from y 5 to 9.
std::optional<QRgb> erwartetesSymbolPixel(int x, int y, bool bMove)
{
    const auto lage = [](int wert, std::initializer_list<int> starts) -> std::optional<int> {
        for (int start : starts) {
            if (wert >= start && wert < start + SYMBOL)
                return wert - start;
        }
        return std::nullopt;
    };
    const std::optional<int> lx = lage(x, { 0, 17, 34, 51 });
    const std::optional<int> ly = lage(y, { 0, 17 });
    if (!lx || !ly)
        return std::nullopt;
    if ((*ly == 7 && *lx >= 5 && *lx <= 9) || (!bMove && *lx == 7 && *ly >= 5 && *ly <= 9))
        return qRgb(128, 128, 128);
    if (*lx >= 1 && *lx <= 13 && *ly >= 3 && *ly <= 11)
        return qRgb(255, 255, 255);
    return bMove ? qRgb(255, 0, 0) : qRgb(0, 198, 0);
}

struct Tinte
{
    int pixel = 0;
    QRect rahmen;
};

// Checks every pixel: the count's ink is opaque black, every other pixel is what the
// symbol layout says (transparent outside the squares). Returns the ink.
Tinte pruefeBild(const QImage& bild, bool bMove)
{
    Tinte tinte;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb p = bild.pixel(x, y);
            if (p == qRgb(0, 0, 0)) {
                ++tinte.pixel;
                tinte.rahmen |= QRect(x, y, 1, 1);
                continue;
            }
            const std::optional<QRgb> soll = erwartetesSymbolPixel(x, y, bMove);
            if (soll)
                EXPECT_EQ(p, *soll) << "x=" << x << " y=" << y;
            else
                EXPECT_EQ(qAlpha(p), 0) << "x=" << x << " y=" << y;
        }
    }
    return tinte;
}

} // namespace

TEST(DragCursor, SymbolsColoursAndCountByPixel)
{
    struct Fall
    {
        int nAnzahl;
        bool bMove;
        const char* name;
    };
    const Fall faelle[] = {
        { 1, false, "dragcursor_kopieren_1" },
        { 1, true, "dragcursor_verschieben_1" },
        { 1234, false, "dragcursor_kopieren_1234" },
        { 1234, true, "dragcursor_verschieben_1234" },
        { 123456789, false, "dragcursor_kopieren_123456789" },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QImage bild = DragCursorBild(fall.nAnzahl, fall.bMove);
        ASSERT_EQ(bild.size(), QSize(BREITE, HOEHE));
        EXPECT_TRUE(bild.hasAlphaChannel());
        const Tinte tinte = pruefeBild(bild, fall.bMove);
        // The count is drawn, inside the cursor, about its middle.
        EXPECT_GT(tinte.pixel, 10);
        EXPECT_NEAR(tinte.rahmen.center().x(), 33, 3);
        EXPECT_NEAR(tinte.rahmen.center().y(), 16, 4);
        SaveScreenshot(bild.scaled(bild.size() * 4), QString::fromLatin1(fall.name));
    }
}

TEST(DragCursor, CountFontShrinksInStepsOfFourUntilItFits)
{
    const QSize box(BREITE, HOEHE);
    for (const QString& text : { u"1"_qs, u"1234"_qs, u"123456789"_qs }) {
        SCOPED_TRACE(text.toStdString());
        const int nPixel = SchriftHoehe(text);
        EXPECT_LE(nPixel, START_SCHRIFT);
        EXPECT_GE(nPixel, MIN_SCHRIFT);
        EXPECT_EQ((START_SCHRIFT - nPixel) % SCHRITT, 0);
        // It fits at the size chosen, and the next larger size did not.
        const auto rahmen = [&](int n) {
            return QFontMetrics(Schrift(n)).boundingRect(QRect(QPoint(0, 0), box), Qt::AlignCenter, text);
        };
        EXPECT_LT(rahmen(nPixel).width(), box.width());
        EXPECT_LT(rahmen(nPixel).height(), box.height());
        if (nPixel < START_SCHRIFT) {
            const QRect groesser = rahmen(nPixel + SCHRITT);
            EXPECT_TRUE(groesser.width() >= box.width() || groesser.height() >= box.height());
        }
    }
    // More digits never get a larger font; nine digits need a clearly smaller one.
    EXPECT_LE(SchriftHoehe(u"1234"_qs), SchriftHoehe(u"1"_qs));
    EXPECT_LT(SchriftHoehe(u"123456789"_qs), SchriftHoehe(u"1234"_qs));
}

TEST(DragCursor, ACountThatNeverFitsStopsAtTheFloorAndIsClipped)
{
    // In a box this small nothing fits: the size stops at the floor instead of running on.
    EXPECT_EQ(SchriftHoehe(u"123456789"_qs, QSize(6, 4)), MIN_SCHRIFT);
    EXPECT_EQ(SchriftHoehe(u"1"_qs, QSize(0, 0)), MIN_SCHRIFT);
    // The largest count still gives a cursor of its size whose ink stays inside.
    const QImage bild = DragCursorBild(2147483647, false);
    EXPECT_EQ(bild.size(), QSize(BREITE, HOEHE));
    EXPECT_GT(pruefeBild(bild, false).pixel, 10);
}

TEST(DragCursor, CursorHasItsHotSpotInTheMiddle)
{
    for (const bool bMove : { false, true }) {
        const QCursor cursor = CreateDragCursor(7, bMove);
        EXPECT_EQ(cursor.hotSpot(), QPoint(33, 16));
        EXPECT_EQ(cursor.pixmap().size(), QSize(BREITE, HOEHE));
        EXPECT_EQ(cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
            DragCursorBild(7, bMove).convertToFormat(QImage::Format_ARGB32));
    }
}
