// The size rules of the conversions: percent, box and the "Bilder für DVD" rule with its integer
// order of operations, and the sizes that give no picture.

#include "core/image/BildGroesse.h"

#include <gtest/gtest.h>

namespace {

TEST(BildGroesseTest, DvdRuleKeepsItsIntegerOrderAndRefusesHeightZero)
{
    struct Fall
    {
        QSize quelle;
        bool ok;
        QSize erwartet;
    };
    const Fall faelle[] = {
        // (3000 × 1430 / 2000) = 2145, × 540 / 590 = 1963.
        { { 3000, 2000 }, true, { 1963, 1430 } },
        { { 1430, 1430 }, true, { 1308, 1430 } },
        { { 4000, 3000 }, true, { 1744, 1430 } },
        { { 1920, 1080 }, true, { 2326, 1430 } },
        // Portrait: 3000 × 1430 / 4000 = 1072, × 540 / 590 = 981.
        { { 3000, 4000 }, true, { 981, 1430 } },
        // 1 × 1430 / 3 = 476 (truncated), × 540 / 590 = 435; one division at the end gives 436.
        { { 1, 3 }, true, { 435, 1430 } },
        // Height 0: no division by zero, the size stays.
        { { 640, 0 }, false, { 640, 0 } },
        { { 0, 0 }, false, { 0, 0 } },
        { { 640, -5 }, false, { 640, -5 } },
        // A width whose product needs more than 32 bits still comes out right.
        { { 2000000, 1000 }, true, { 2617627, 1430 } },
    };
    for (const Fall& fall : faelle) {
        QSize groesse = fall.quelle;
        EXPECT_EQ(CalcDvdSize(groesse), fall.ok) << fall.quelle.width() << "x" << fall.quelle.height();
        EXPECT_EQ(groesse, fall.erwartet) << fall.quelle.width() << "x" << fall.quelle.height();
    }
}

TEST(BildGroesseTest, PercentBoxAndUnchanged)
{
    struct Fall
    {
        QSize quelle;
        int prozent, breite, hoehe;
        QSize erwartet;
    };
    const Fall faelle[] = {
        { { 1001, 751 }, 50, -1, -1, { 500, 375 } },
        // The percent wins over a box.
        { { 1001, 751 }, 200, 10, 10, { 2002, 1502 } },
        { { 4000, 3000 }, -1, 1024, 768, { 1024, 768 } },
        // Fitted into the box, aspect kept, also enlarging.
        { { 300, 200 }, -1, 1024, 768, { 1024, 682 } },
        { { 3000, 4000 }, -1, 1024, 768, { 576, 768 } },
        { { 640, 480 }, -1, -1, -1, { 640, 480 } },
        // A percent of a huge picture does not wrap around.
        { { 60000, 60000 }, 1000, -1, -1, { 600000, 600000 } },
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(KonvertierteGroesse(fall.quelle, fall.prozent, fall.breite, fall.hoehe), fall.erwartet)
            << fall.quelle.width() << "x" << fall.quelle.height() << " " << fall.prozent;
}

} // namespace
