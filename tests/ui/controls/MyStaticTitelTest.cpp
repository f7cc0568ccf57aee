#include "ui/controls/MyStaticTitel.h"

#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/controls/MyCheckListBox.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A hint as long as the ones the settings pages carry.
const QString kLangerHinweis
    = u"Wählen Sie hier die Felder aus, die unter jedem Bild gedruckt werden sollen. Mit den Schaltflächen "
      u"\"Auf\" und \"Ab\" ändern Sie die Reihenfolge der Felder; nur die angekreuzten Felder werden "
      u"gedruckt. Die Einstellungen gelten für alle weiteren Ausdrucke dieser Datenbank."_s;

class MyStaticTitelTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.document.programProfile = &m_ini; });
    }

    // The title at `size`, rendered as the user sees it.
    static QImage Bild(CMyStaticTitel& titel, QSize size)
    {
        titel.resize(size);
        return titel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    TempTree m_tree;
    PrivateProfile m_ini { m_tree.file(u"Korvinax.ini"_s) };
};

TEST_F(MyStaticTitelTest, CaptionsOfStringNumbersAreResolved)
{
    ASSERT_FALSE(StringTable::contains(1)); // the number the cases use for a missing string
    const QString a = StringTable::load(9503), b = StringTable::load(9504);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    const struct
    {
        QString caption;
        QString gezeigt;
    } faelle[] = {
        { u"#9503;9504"_s, a + b }, // both texts, one after the other
        { u"#9504;9503"_s, b + a },
        { u"#9503"_s, a },
        { u"#9503;1"_s, a }, // a number the table lacks adds nothing
        { u"#1;9504"_s, b },
        { u"#0;9503;0"_s, a }, // 0 is no string
        { u"# 9503 ; 9504 "_s, a + b }, // blanks around the numbers
        { u"#abc;9504"_s, b }, // a field that is no number
        { u"#9503;;9504;"_s, a + b }, // empty fields
        { u"#99999999999;9503"_s, a }, // too large for a string number
        { u"#"_s, QString() },
        { u"Bildeigenschaften"_s, u"Bildeigenschaften"_s }, // plain captions stay
        { u"Seite #9503"_s, u"Seite #9503"_s }, // only a leading "#" is a list
        { u"9503;9504"_s, u"9503;9504"_s },
        { QString(), QString() },
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(CMyStaticTitel::ResolveCaption(fall.caption), fall.gezeigt) << fall.caption.toStdString();
        CMyStaticTitel perKonstruktor(fall.caption);
        EXPECT_EQ(perKonstruktor.text(), fall.gezeigt) << fall.caption.toStdString();
        CMyStaticTitel perSetText;
        perSetText.setText(u"vorher"_s);
        perSetText.setText(fall.caption);
        EXPECT_EQ(perSetText.text(), fall.gezeigt) << fall.caption.toStdString();
    }
}

TEST_F(MyStaticTitelTest, BackgroundIsLavenderUnlessABrushIsStored)
{
    const QRgb lavendel = qRgb(210, 210, 255);
    const struct
    {
        const char* name;
        QString gespeichert; // [Farben] BrushBk; empty: no key
        QRgb links; // probe left of the middle, away from frame and text
        QRgb rechts; // probe right of the middle
    } faelle[] = {
        { "no brush stored", QString(), lavendel, lavendel },
        { "solid green", u"-16711936,0,6,0"_s, qRgb(0, 255, 0), qRgb(0, 255, 0) },
        { "solid colour 2", u"-16711936,-65536,7,0"_s, qRgb(255, 0, 0), qRgb(255, 0, 0) },
        // horizontal gradient from red on the left to blue on the right
        { "gradient", u"-65536,-16776961,1,0"_s, qRgb(0, 0, 0), qRgb(0, 0, 0) },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (!fall.gespeichert.isEmpty()) {
            ASSERT_TRUE(m_ini.WriteString(u"Farben"_s, u"BrushBk"_s, fall.gespeichert));
        }
        CMyStaticTitel titel; // no text: only brush and frame
        const QImage bild = Bild(titel, QSize(200, 40));
        const QRgb l = bild.pixel(10, 20), r = bild.pixel(189, 20);
        if (QString::fromLatin1(fall.name) == u"gradient"_s) {
            EXPECT_GT(qRed(l), 200);
            EXPECT_LT(qBlue(l), 55);
            EXPECT_GT(qBlue(r), 200);
            EXPECT_LT(qRed(r), 55);
        } else {
            EXPECT_EQ(l, fall.links);
            EXPECT_EQ(r, fall.rechts);
        }
        ASSERT_TRUE(m_ini.DeleteKey(u"Farben"_s, u"BrushBk"_s));
    }
}

TEST_F(MyStaticTitelTest, FrameIsBlackTopLeftAndWhiteBottomRight)
{
    CMyStaticTitel titel;
    const QImage bild = Bild(titel, QSize(120, 30));
    const QRgb schwarz = qRgb(0, 0, 0), weiss = qRgb(255, 255, 255), lavendel = qRgb(210, 210, 255);
    const struct
    {
        int x, y;
        QRgb farbe;
    } proben[] = {
        { 0, 0, schwarz },
        { 60, 0, schwarz },
        { 0, 15, schwarz },
        { 119, 15, weiss },
        { 60, 29, weiss },
        { 119, 29, weiss },
        { 119, 0, weiss }, // the right edge runs the full height
        { 0, 29, weiss }, // and the bottom edge the full width
        { 1, 1, lavendel }, // one pixel wide
        { 118, 28, lavendel },
    };
    for (const auto& p : proben)
        EXPECT_EQ(bild.pixel(p.x, p.y), p.farbe) << p.x << "," << p.y;
}

TEST_F(MyStaticTitelTest, TextIsDrawnInTheStoredColour)
{
    const struct
    {
        const char* name;
        int gespeichert; // [Farben] Schrift, COLORREF; -1: no key
        QRgb farbe;
    } faelle[] = {
        { "no colour stored", -1, qRgb(0, 0, 0) },
        { "red", 0x0000FF, qRgb(255, 0, 0) }, // COLORREF 0x00BBGGRR
        { "blue", 0xFF0000, qRgb(0, 0, 255) },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (fall.gespeichert >= 0) {
            ASSERT_TRUE(m_ini.WriteInt(u"Farben"_s, u"Schrift"_s, fall.gespeichert));
        }
        CMyStaticTitel titel(u"MMMM"_s);
        QFont font = titel.font();
        font.setPixelSize(28);
        font.setBold(true);
        titel.setFont(font);
        EXPECT_EQ(titel.TextColor().value, fall.gespeichert >= 0 ? quint32(fall.gespeichert) : 0u);
        const QImage bild = Bild(titel, QSize(160, 40));
        // The glyphs' inner pixels carry the colour itself; the frame is 1 pixel wide and
        // the text starts 2 pixels in, so only the text can show it inside.
        int treffer = 0;
        for (int y = 2; y < 38; ++y)
            for (int x = 2; x < 158; ++x)
                treffer += bild.pixel(x, y) == fall.farbe ? 1 : 0;
        EXPECT_GT(treffer, 50);
        ASSERT_TRUE(m_ini.DeleteKey(u"Farben"_s, u"Schrift"_s));
    }
}

TEST_F(MyStaticTitelTest, SizeHintHoldsTheWholeWrappedHint)
{
    CMyStaticTitel titel(kLangerHinweis);
    const QFontMetrics fm = titel.fontMetrics();
    const QSize hint = titel.sizeHint();
    // A hint of this length wraps: more than one line high, narrower than one long line.
    EXPECT_LT(hint.width(), fm.horizontalAdvance(kLangerHinweis));
    EXPECT_GE(hint.height(), 2 * fm.height() + 2 * CMyStaticTitel::kRand);
    EXPECT_EQ(hint.height(), titel.heightForWidth(hint.width()));

    // At every width down to the minimum, the wrapped text fits above the bottom margin:
    // the lowest line of text drawn is inside the widget, and a line's height more would
    // be empty lavender.
    const QRgb lavendel = qRgb(210, 210, 255);
    for (int breite : { titel.minimumSizeHint().width(), 150, 240, hint.width(), 700 }) {
        SCOPED_TRACE(breite);
        const int hoehe = titel.heightForWidth(breite);
        EXPECT_GE(hoehe, fm.height() + 2 * CMyStaticTitel::kRand);
        const QImage bild = Bild(titel, QSize(breite, hoehe + fm.height()));
        int unterste = -1; // lowest row with text
        for (int y = 1; y < bild.height() - 1; ++y)
            for (int x = 1; x < bild.width() - 1; ++x)
                if (bild.pixel(x, y) != lavendel)
                    unterste = y;
        ASSERT_GE(unterste, 0);
        EXPECT_LT(unterste, hoehe - CMyStaticTitel::kRand + 1) << "text below the hinted height";
        EXPECT_GT(unterste, hoehe - CMyStaticTitel::kRand - fm.height())
            << "hinted height leaves a line empty";
    }
    // Narrower widths need more lines.
    EXPECT_GT(titel.heightForWidth(150), titel.heightForWidth(700));

    // The minimum keeps the longest word whole.
    EXPECT_GE(titel.minimumSizeHint().width(),
        fm.horizontalAdvance(u"Schaltflächen"_s) + 2 * CMyStaticTitel::kRand);
}

TEST_F(MyStaticTitelTest, ScreenshotOfAHintAboveACheckList)
{
    QWidget seite;
    auto* layout = new QVBoxLayout(&seite);
    auto* titel = new CMyStaticTitel(kLangerHinweis + u"\n\nSeite #9503"_s, &seite);
    auto* liste = new CMyCheckListBox(&seite);
    const CHECKLIST_EINTRAG tabelle[] = { { 1, 9503, 0 }, { 2, 9504, 0 }, { 4, 9505, 0 } };
    liste->FillFromTable(tabelle, 3, 5, u"4,1"_s);
    layout->addWidget(titel);
    layout->addWidget(liste);
    seite.resize(480, 260);
    seite.show();
    EXPECT_EQ(seite.size(), QSize(480, 260)); // a long hint does not force the window taller
    // The title is as high as its text needs; the list below takes the rest.
    EXPECT_EQ(titel->height(), titel->heightForWidth(titel->width()));
    EXPECT_GT(liste->height(), 3 * liste->sizeHintForRow(0));
    EXPECT_TRUE(SaveScreenshot(seite, u"MyStaticTitel_Hinweis"_s));
}

} // namespace
