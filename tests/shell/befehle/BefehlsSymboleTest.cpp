// The pictures of the tool-bar commands: each command of both bars has one that paints at the
// sizes the bars use, no two commands look alike, a disabled command looks grey, and the
// window's bars show them. A screenshot of both bars goes to the screenshots folder for a look.

#include "shell/befehle/BefehlsSymbole.h"
#include "shell/ShellIds.h"
#include "shell/befehle/BefehlsTabelle.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "tests/support/Screenshot.h"
#include "ui/frame/CommandMap.h"

#include <QtCore/QHash>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// The commands of tool bars 1 and 2, separators left out.
QList<unsigned> leistenBefehle()
{
    QList<unsigned> ids;
    for (const unsigned nIDToolBar : { unsigned(Res::IDR_MAINFRAME), unsigned(Res::IDR_TOOLBAR2) }) {
        const QList<unsigned> befehle = CMainFrameBefehle::ToolBarBefehle(nIDToolBar);
        for (const unsigned nID : befehle) {
            if (nID != 0)
                ids += nID;
        }
    }
    return ids;
}

QImage gemalt(const QIcon& symbol, int nKante, QIcon::Mode mode = QIcon::Normal)
{
    return symbol.pixmap(QSize(nKante, nKante), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

int deckendePixel(const QImage& bild)
{
    int n = 0;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x)
            n += qAlpha(bild.pixel(x, y)) >= 200;
    }
    return n;
}

/// Pixels whose colour or coverage differs clearly; anti-aliasing noise does not count.
int verschiedenePixel(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            const int abstand = std::max({ std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                std::abs(qBlue(pa) - qBlue(pb)), std::abs(qAlpha(pa) - qAlpha(pb)) });
            n += abstand > 64;
        }
    }
    return n;
}

} // namespace

TEST(BefehlsSymboleTest, EveryToolBarCommandHasAPictureThatPaintsAtTheBarSizes)
{
    const QList<unsigned> ids = leistenBefehle();
    ASSERT_FALSE(ids.isEmpty());
    for (const unsigned nID : ids) {
        SCOPED_TRACE(nID);
        EXPECT_TRUE(CBefehlsSymbole::HatSymbol(nID));
        const QIcon symbol = CBefehlsSymbole::Symbol(nID);
        ASSERT_FALSE(symbol.isNull());
        for (const int nKante : { 16, 24, 32 }) {
            SCOPED_TRACE(nKante);
            const QImage bild = gemalt(symbol, nKante);
            ASSERT_EQ(bild.size(), QSize(nKante, nKante));
            // Something a user can see: at least a tenth of the square covered, and not a
            // filled square either (the picture has a shape against the bar).
            const int nDeckend = deckendePixel(bild);
            EXPECT_GE(nDeckend, nKante * nKante / 10);
            EXPECT_LT(nDeckend, nKante * nKante);
        }
    }
}

TEST(BefehlsSymboleTest, CommandsWithoutAPlaceOnTheBarsHaveNoPicture)
{
    // Commands that only the menus or keys send, and ids no command has.
    // The program's picture has the id of the main menu but is no command's.
    const unsigned ohne[] = { 0, unsigned(Res::ID_APP_EXIT), unsigned(Res::ID_FILE_MRU_FIRST), 1, 65535,
        unsigned(Res::IDR_MAINFRAME) };
    for (const unsigned nID : ohne) {
        SCOPED_TRACE(nID);
        EXPECT_FALSE(CBefehlsSymbole::HatSymbol(nID));
        EXPECT_TRUE(CBefehlsSymbole::Symbol(nID).isNull());
    }
}

TEST(BefehlsSymboleTest, ThePicturesComeFromTheRowsEachOnOneCommand)
{
    // The table's rows say which picture a command shows: no picture is drawn for two commands
    // or for none, and the program's own is on no row.
    QHash<int, unsigned> besitzer;
    for (const BEFEHL_ZEILE& zeile : CBefehlsTabelle::Zeilen()) {
        if (zeile.bild == BefehlsBild::Keins)
            continue;
        EXPECT_NE(zeile.bild, BefehlsBild::Programm) << zeile.nID;
        EXPECT_FALSE(besitzer.contains(int(zeile.bild)))
            << "picture " << int(zeile.bild) << " on " << besitzer.value(int(zeile.bild)) << " and "
            << zeile.nID;
        besitzer.insert(int(zeile.bild), zeile.nID);
        EXPECT_TRUE(CBefehlsSymbole::HatSymbol(zeile.nID)) << zeile.nID;
    }
    for (int bild = int(BefehlsBild::Programm) + 1; bild <= int(BefehlsBild::BbHelligkeitGamma); ++bild)
        EXPECT_TRUE(besitzer.contains(bild)) << "picture " << bild << " is on no row";
}

TEST(BefehlsSymboleTest, NoTwoCommandsShareALook)
{
    // Compared at both sizes: at 16 pixels fine details melt together, at 24 they show.
    const QList<unsigned> ids = leistenBefehle();
    for (const int nKante : { 16, 24 }) {
        QList<QImage> bilder;
        for (const unsigned nID : ids)
            bilder += gemalt(CBefehlsSymbole::Symbol(nID), nKante);
        // A look differs when more than a twentieth of the square differs clearly.
        const int nSchwelle = nKante * nKante / 20;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            for (qsizetype j = i + 1; j < ids.size(); ++j) {
                EXPECT_GT(verschiedenePixel(bilder[i], bilder[j]), nSchwelle)
                    << ids[i] << " and " << ids[j] << " at " << nKante << " pixels";
            }
        }
    }
}

TEST(BefehlsSymboleTest, TheProgramsPicturePaintsAtWindowSizesAndLooksLikeNoCommand)
{
    const QIcon programm = CBefehlsSymbole::Programm();
    ASSERT_FALSE(programm.isNull());
    for (const int nKante : { 16, 32, 48, 64 }) {
        SCOPED_TRACE(nKante);
        const QImage bild = gemalt(programm, nKante);
        ASSERT_EQ(bild.size(), QSize(nKante, nKante));
        EXPECT_GE(deckendePixel(bild), nKante * nKante / 3);
    }
    const QImage bild = gemalt(programm, 24);
    for (const unsigned nID : leistenBefehle()) {
        SCOPED_TRACE(nID);
        EXPECT_GT(verschiedenePixel(bild, gemalt(CBefehlsSymbole::Symbol(nID), 24)), 24 * 24 / 20);
    }
    EXPECT_TRUE(SaveScreenshot(gemalt(programm, 64), u"programmsymbol"_s));
}

TEST(BefehlsSymboleTest, ADisabledCommandsPictureIsGreyAndFainter)
{
    for (const unsigned nID : leistenBefehle()) {
        SCOPED_TRACE(nID);
        const QIcon symbol = CBefehlsSymbole::Symbol(nID);
        const QImage normal = gemalt(symbol, 24);
        const QImage grau = gemalt(symbol, 24, QIcon::Disabled);
        ASSERT_EQ(grau.size(), normal.size());
        bool bFarbig = false;
        for (int y = 0; y < grau.height(); ++y) {
            for (int x = 0; x < grau.width(); ++x) {
                const QRgb n = normal.pixel(x, y);
                const QRgb g = grau.pixel(x, y);
                bFarbig |= qRed(g) != qGreen(g) || qGreen(g) != qBlue(g);
                // Where the normal picture is blank the disabled one is too; elsewhere fainter.
                EXPECT_LE(qAlpha(g), qAlpha(n)) << x << "," << y;
            }
        }
        EXPECT_FALSE(bFarbig);
        EXPECT_LT(deckendePixel(grau), std::max(1, deckendePixel(normal)));
    }
}

TEST(BefehlsSymboleTest, TheWindowsToolBarsShowThePicturesWithTheCommandTextAsTip)
{
    // Every command gets a handler, so the bars show the pictures as a user sees enabled ones.
    CCommandMap map;
    for (const unsigned nID : leistenBefehle())
        map.OnCommand(nID, [] {});

    QWidget fenster;
    auto* pBefehle = new CMainFrameBefehle(fenster, map);
    auto* pLayout = new QVBoxLayout(&fenster);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    QToolBar* leisten[2] = { new QToolBar(&fenster), new QToolBar(&fenster) };
    ASSERT_TRUE(pBefehle->FuelleToolBar(*leisten[0], Res::IDR_MAINFRAME));
    ASSERT_TRUE(pBefehle->FuelleToolBar(*leisten[1], Res::IDR_TOOLBAR2));
    for (QToolBar* pLeiste : leisten) {
        pLeiste->setIconSize(QSize(16, 16));
        pLayout->addWidget(pLeiste);
    }
    pBefehle->AktualisiereAlle();
    fenster.resize(leisten[0]->sizeHint().width() + 8, fenster.sizeHint().height());
    fenster.show();

    for (QToolBar* pLeiste : leisten) {
        EXPECT_EQ(pLeiste->toolButtonStyle(), Qt::ToolButtonIconOnly);
        const QList<QAction*> aktionen = pLeiste->actions();
        for (QAction* pAktion : aktionen) {
            if (pAktion->isSeparator())
                continue;
            const unsigned nID = pAktion->data().toUInt();
            SCOPED_TRACE(nID);
            EXPECT_FALSE(pAktion->icon().isNull());
            EXPECT_TRUE(pAktion->isEnabled());
            // Without a tip of its own the button names its command by the menu text.
            EXPECT_FALSE(pAktion->toolTip().isEmpty());
            auto* pKnopf = qobject_cast<QToolButton*>(pLeiste->widgetForAction(pAktion));
            ASSERT_TRUE(pKnopf);
            EXPECT_EQ(pKnopf->toolButtonStyle(), Qt::ToolButtonIconOnly);
            // The button is as small as its picture allows, not as wide as its text.
            EXPECT_LT(pKnopf->sizeHint().width(), 40);
        }
    }
    EXPECT_TRUE(SaveScreenshot(fenster, u"werkzeugleisten"_s));
}
