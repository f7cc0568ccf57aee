// The one-box picture-text dialog on real widgets offscreen: the defaults of an empty [Text], the
// place with a shift, a text one character too long, the text-source window following the next
// picture, the border widths, a click moving the box, values of a hand-edited [Text] held to
// their ranges, [Text] written at the end, and the screenshot.

#include "imaging/DlgBildtext.h"
#include "imaging/DlgBildtextHelper.h"
#include "imaging/ImagingIds.h"
#include "resources/StringTable.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"

#include <QtGui/QFocusEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

using namespace Qt::StringLiterals;

namespace {

// Starten() calls OnInitDialog() directly instead of entering exec(), so no modal loop runs and a
// test can work the controls line by line. Success is read from m_bAbbruch, not from what
// OnInitDialog() returns. GoToBild is made public so that tests can step through the picture list.
class BildtextEinPruefling : public CDlgBildtext
{
public:
    using CBasisBildbearbeitung::GoToBild;
    using CDlgBildtext::CDlgBildtext;
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

class DlgBildtextTest : public BildbearbeitungFixture
{
protected:
    // Sets the picture and shows the dialog before initialising it. If the start is aborted, the
    // dialog is destroyed here and null comes back, so callers assert the pointer before using it.
    std::unique_ptr<BildtextEinPruefling> bildtext(CBild* pBild)
    {
        auto dlg = std::make_unique<BildtextEinPruefling>(&m_liste, ImagingDienste {});
        dlg->SetBild(pBild);
        dlg->show();
        if (!dlg->Starten())
            return nullptr;
        return dlg;
    }
    // The plain colour matters: geaendert() finds the drawn box as whatever differs from it, so a
    // test using another colour must pass that same colour there.
    std::unique_ptr<BildtextEinPruefling> mitBild(QSize groesse = QSize(800, 600), QColor farbe = Qt::white)
    {
        return bildtext(neuesBild(u"bild.png"_s, einfarbig(groesse.width(), groesse.height(), farbe)));
    }
    // Setting the text in code moves no focus, so the focus-out that would end typing is sent by
    // hand. sendEvent delivers it before returning, so callers can check the dialog's values on
    // the next line.
    static void textSetzen(CDlgBildtext& d, const QString& text)
    {
        auto* pEdit = static_cast<QPlainTextEdit*>(d.Ctrl(Res::IDC_BTX_TEXT));
        pEdit->setPlainText(text);
        QFocusEvent aus(QEvent::FocusOut);
        QApplication::sendEvent(pEdit, &aus);
    }
    // The cast is unchecked: nID must belong to a spin box.
    static QSpinBox* zahl(CDlgBildtext& d, int nID) { return static_cast<QSpinBox*>(d.Ctrl(nID)); }
    // Counts the messages whose whole text equals the string resource. The list keeps growing
    // during a test, so the result is a running total, not the number since the last action.
    qsizetype boxen(int nString) const
    {
        const QString text = StringTable::load(nString);
        return std::count_if(m_feedback.shown.begin(), m_feedback.shown.end(),
            [&](const QPair<int, QString>& b) { return b.second == text; });
    }
    // Columns and rows of `kopie` that differ from the plain colour.
    static QRect geaendert(const QImage& kopie, QRgb farbe)
    {
        // Alpha is dropped and only the colour bits are compared. The result is the bounding
        // rectangle, so unchanged pixels inside the box do no harm: changes at (3,5) and (10,7)
        // give x 3 to 10 and y 5 to 7. With no change it stays a null rectangle, for which
        // isValid() is false.
        const QImage e = kopie.convertToFormat(QImage::Format_RGB32);
        QRect r;
        for (int y = 0; y < e.height(); ++y)
            for (int x = 0; x < e.width(); ++x)
                if ((e.pixel(x, y) & 0xFFFFFFu) != (farbe & 0xFFFFFFu))
                    r |= QRect(x, y, 1, 1);
        return r;
    }
};

TEST_F(DlgBildtextTest, AnEmptyIniGivesARedToBlueBoxWithBlackLettersAtTheBottomCentre)
{
    auto dlg = mitBild();
    ASSERT_TRUE(dlg);
    const CDlgBildtext::Einstellungen& w = dlg->Werte();
    EXPECT_EQ(w.font.lfFaceName, u"Arial"_s);
    EXPECT_EQ(w.font.lfHeight, -24);
    EXPECT_EQ(w.nPosition, 7);
    EXPECT_EQ(w.nOffsetX, 20);
    EXPECT_EQ(w.nOffsetY, 0);
    EXPECT_EQ(w.nRandBreite, 0);
    EXPECT_EQ(w.strBildtext, u"Mein Bildtext"_s);
    EXPECT_EQ(w.brushBk.Farbe1, Argb(0x64FF0000u));
    EXPECT_EQ(w.brushBk.Farbe2, Argb(0x640000FFu));
    EXPECT_EQ(w.brushBk.Typ, 2);
    EXPECT_EQ(w.brushSchrift.Farbe1, Argb(0xFF000000u));
    // Positions count from 1 and the button ids follow one another, so position 7 is the first id
    // plus 6.
    EXPECT_TRUE(static_cast<QRadioButton*>(dlg->Ctrl(Res::IDC_BTX_POSITION1 + 6))->isChecked());
    EXPECT_TRUE(static_cast<QRadioButton*>(dlg->Ctrl(Res::IDC_BTX_ZENTRIERT))->isChecked());

    // Shown at the bottom, centred.
    EXPECT_EQ(dlg->RectText().bottom(), dlg->RectBild().bottom());
    // One pixel of tolerance, because the centre of a QRect is rounded to whole pixels.
    EXPECT_LE(std::abs(dlg->RectText().center().x() - dlg->RectBild().center().x()), 1);

    // In the copy: measured + 2 x 20 + 1 wide, the top row red-tinted, the bottom row blue-tinted.
    const QSizeF gemessen = CTextKasten::Messen(u"Mein Bildtext"_s, CTextKasten::Schrift(w.font), 1);
    EXPECT_EQ(dlg->RectTextBild().size(), QSize(int(gemessen.width() + 41.0), int(gemessen.height() + 1.0)));
    const GdiBitmap* pKopie = dlg->GetBitmapKopie();
    ASSERT_NE(pKopie, nullptr);
    const QRect box = geaendert(pKopie->image, qRgb(255, 255, 255));
    // QRect's bottom is the last row inside it, so 599 is the lowest row of the 600-pixel-high
    // picture.
    EXPECT_EQ(box.bottom(), 599);
    EXPECT_LE(std::abs(box.width() - dlg->RectTextBild().width()), 2);
    const QRgb oben = pKopie->image.pixel(box.left() + 2, box.top());
    const QRgb unten = pKopie->image.pixel(box.left() + 2, box.bottom());
    // The background's alpha is 0x64, or 100 of 255. Red over white therefore keeps red at 255 and
    // lowers blue to about 155, a gap of about 100, well clear of the 60 asked for. The bottom row
    // mirrors this with blue.
    EXPECT_GT(qRed(oben), qBlue(oben) + 60) << std::hex << oben;
    EXPECT_GT(qBlue(unten), qRed(unten) + 60) << std::hex << unten;
    // Pure black can only come from the letters: there is no border, and the translucent
    // background over white does not get that dark.
    bool bSchwarz = false;
    for (int x = box.left(); x <= box.right() && !bSchwarz; ++x)
        bSchwarz = (pKopie->image.pixel(x, box.center().y()) & 0xFFFFFFu) == 0;
    EXPECT_TRUE(bSchwarz);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_TRUE(SaveScreenshot(*dlg, u"bildtext"_s));
}

TEST_F(DlgBildtextTest, AShiftIsAppliedInShownPixelsAndTakenBackAtTheEdge)
{
    auto dlg = mitBild(QSize(1000, 750));
    ASSERT_TRUE(dlg);
    static_cast<QRadioButton*>(dlg->Ctrl(Res::IDC_BTX_POSITION1 + 7))->click();
    EXPECT_EQ(dlg->Werte().nPosition, 8);
    struct Fall
    {
        int nXPos;
        int nAbstand; // picture pixels between the box's right edge and the picture's, about
    };
    // A shift of 10 would push the box past the right edge and is taken back to 0, while -10 moves
    // it inwards. At a scale of 0.5, for example, -10 gives int(10 * 0.5) = 5 shown pixels but
    // still about 10 in the picture.
    for (const Fall f : { Fall { 10, 0 }, Fall { 0, 0 }, Fall { -10, 10 } }) {
        SCOPED_TRACE(f.nXPos);
        zahl(*dlg, Res::IDC_BTX_XPOS)->setValue(f.nXPos);
        const int nShown = dlg->RectBild().right() - dlg->RectText().right();
        EXPECT_EQ(nShown, int(-std::min(f.nXPos, 0) * dlg->Scale()));
        const QRect box = geaendert(dlg->GetBitmapKopie()->image, qRgb(255, 255, 255));
        EXPECT_NEAR(999 - box.right(), f.nAbstand, 2.0);
    }
}

TEST_F(DlgBildtextTest, OneCharacterTooManyWarnsOnceAndLeavesTheTextOut)
{
    auto dlg = mitBild(QSize(300, 200));
    ASSERT_TRUE(dlg);
    QString text = u"W"_s;
    // Grows the text until one more W no longer fits. On leaving the loop the dialog holds the
    // text that is too long, and `text` is one letter shorter. The limit of 200 keeps the loop
    // from running forever if the check never fails.
    while (true) {
        textSetzen(*dlg, text + u"W"_s);
        if (!dlg->TextPasst())
            break;
        text += u"W"_s;
        ASSERT_LT(text.size(), 200);
    }
    EXPECT_EQ(boxen(264), 1);
    EXPECT_EQ(boxen(265), 0);
    EXPECT_TRUE(dlg->TextBild().isNull());
    EXPECT_FALSE(geaendert(dlg->GetBitmapKopie()->image, qRgb(255, 255, 255)).isValid());
    // One less fits again and draws.
    textSetzen(*dlg, text);
    EXPECT_TRUE(dlg->TextPasst());
    EXPECT_FALSE(dlg->TextBild().isNull());
    // Still 1, since the total includes the earlier warning: the shorter text raised no new one.
    EXPECT_EQ(boxen(264), 1);
    // Too many lines: 265.
    textSetzen(*dlg, u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj"_s);
    // Ten lines of 24-pixel letters need at least 240 pixels, more than the picture's 200.
    EXPECT_EQ(boxen(265), 1);
}

TEST_F(DlgBildtextTest, AChosenFieldFollowsTheNextPicture)
{
    CBild* p1 = neuesBild(u"a.png"_s, einfarbig(400, 300, Qt::white));
    CBild* p2 = neuesBild(u"b.png"_s, einfarbig(400, 300, Qt::white));
    // Index 4 is the same field that SetFeld(4) chooses below. Different texts in the two pictures
    // show which one was read.
    p1->SetText(u"Erste Bemerkung"_s, 4);
    p2->SetText(u"Zweite Bemerkung"_s, 4);
    auto dlg = bildtext(p1);
    ASSERT_TRUE(dlg);
    static_cast<QPushButton*>(dlg->Ctrl(Res::IDC_BTX_TEXTQUELLE))->click();
    ASSERT_TRUE(dlg->Textquelle()->isVisible());
    dlg->Textquelle()->SetFeld(4);
    EXPECT_EQ(dlg->Werte().strBildtext, u"Erste Bemerkung"_s);
    dlg->GoToBild(1);
    EXPECT_EQ(dlg->GetBild(), p2);
    EXPECT_EQ(dlg->Werte().strBildtext, u"Zweite Bemerkung"_s);
    EXPECT_EQ(
        static_cast<QPlainTextEdit*>(dlg->Ctrl(Res::IDC_BTX_TEXT))->toPlainText(), u"Zweite Bemerkung"_s);
    // "aus keinem der Felder": the typed text stays across pictures.
    dlg->Textquelle()->SetFeld(CDlgBildtextHelper::kKeinFeld);
    textSetzen(*dlg, u"Getippt"_s);
    // This returns to the first picture, whose field 4 still holds a remark, so the typed text
    // surviving shows that no field is read any more.
    dlg->GoToBild(-1);
    EXPECT_EQ(dlg->Werte().strBildtext, u"Getippt"_s);
}

TEST_F(DlgBildtextTest, BorderWidthsZeroAndNinetyNine)
{
    auto dlg = mitBild();
    ASSERT_TRUE(dlg);
    // Fetches the text picture anew on each call, so it sees the state after the latest setValue.
    // ARGB32 keeps the alpha that the checks need.
    const auto pixel = [&](int x) {
        const QImage b = dlg->TextBild().convertToFormat(QImage::Format_ARGB32);
        return b.pixel(x, b.height() / 2);
    };
    ASSERT_FALSE(dlg->TextBild().isNull());
    EXPECT_LT(qAlpha(pixel(0)), 255) << "no border: the half-transparent background";
    zahl(*dlg, Res::IDC_BTX_RANDBREITE)->setValue(99);
    EXPECT_EQ(dlg->Werte().nRandBreite, 99);
    // The inner half of a 99-pixel pen covers the whole low box.
    EXPECT_EQ(pixel(0), 0xFF000000u);
    // About 49 pixels of the pen reach inwards from the top and bottom edges, more than half the
    // height of a one-line box, so they meet in the middle.
    EXPECT_EQ(pixel(dlg->TextBild().width() / 2), 0xFF000000u);
    zahl(*dlg, Res::IDC_BTX_RANDBREITE)->setValue(0);
    EXPECT_LT(qAlpha(pixel(0)), 255);
}

TEST_F(DlgBildtextTest, AClickMovesTheBoxCentreThereAndAMoveKeepsItInside)
{
    auto dlg = mitBild();
    ASSERT_TRUE(dlg);
    const QPoint klick = dlg->RectBild().center() - QPoint(40, 60);
    QTest::mousePress(dlg->Flaeche(), Qt::LeftButton, {}, klick);
    EXPECT_LE((dlg->RectText().center() - klick).manhattanLength(), 2);
    // Dragging far to the left: kept inside from the first move on.
    QMouseEvent zug(QEvent::MouseMove, QPointF(klick - QPoint(2000, 0)), QPointF(), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    // The event names no causing button but reports the left one as held, as Qt does for a drag.
    QApplication::sendEvent(dlg->Flaeche(), &zug);
    EXPECT_EQ(dlg->RectText().left(), dlg->RectBild().left());
    QTest::mouseRelease(dlg->Flaeche(), Qt::LeftButton, {}, klick - QPoint(2000, 0));
    // The copy has the box where it was left.
    const QRect box = geaendert(dlg->GetBitmapKopie()->image, qRgb(255, 255, 255));
    EXPECT_EQ(box.left(), 0);
}

TEST_F(DlgBildtextTest, HandEditedValuesAreHeldToTheDialogsRangesAndAllKeysWrittenAtTheEnd)
{
    const QString s = u"Text"_s;
    // Written before the dialog exists, because it takes its values from the ini when it starts.
    m_pIni->WriteString(s, u"OffsetX"_s, u"2000000000"_s);
    m_pIni->WriteString(s, u"OffsetY"_s, u"-4"_s);
    m_pIni->WriteString(s, u"RandBreite"_s, u"-5"_s);
    m_pIni->WriteString(s, u"Position"_s, u"12"_s);
    m_pIni->WriteString(s, u"Bildtext"_s, u"oben\\nunten"_s);
    {
        auto dlg = mitBild();
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->Werte().nOffsetX, 1000);
        EXPECT_EQ(dlg->Werte().nOffsetY, 0);
        EXPECT_EQ(dlg->Werte().nRandBreite, 0);
        EXPECT_EQ(dlg->Werte().nPosition, 8);
        // The file holds a backslash and an n as two characters. Loading turns them into a line
        // break and saving turns it back.
        EXPECT_EQ(dlg->Werte().strBildtext, u"oben\nunten"_s);
        zahl(*dlg, Res::IDC_BTX_OFFSET_X)->setValue(15);
        dlg->reject();
    }
    // Five keys were preset, so twelve means the dialog added the rest. It was left with reject(),
    // so cancelling stores them too.
    EXPECT_EQ(m_pIni->GetKeyNames(s).size(), 12);
    EXPECT_EQ(m_pIni->GetInt(s, u"OffsetX"_s, -1), 15);
    EXPECT_EQ(m_pIni->GetString(s, u"Bildtext"_s), u"oben\\nunten"_s);
    // Colours are stored as decimal ARGB: 0x64FF0000 is 1694433280 and 0x640000FF is 1677721855,
    // followed by the type, 2.
    EXPECT_EQ(m_pIni->GetString(s, u"BrushBk"_s), u"1694433280,1677721855,2,0"_s);
}

TEST_F(DlgBildtextTest, AMetafileGetsItsBoxOnTheRasterCopy)
{
    CBild* pWmf = bildMitDatei(wmfDatei(u"rechteck.wmf"_s), QSize(96, 96));
    BildtextEinPruefling dlg(&m_liste, ImagingDienste {});
    // Answers the size question in place of a user and must be set before the picture is opened.
    // The 400 x 300 chosen here differs from the 96 x 96 given to the metafile.
    dlg.SetVektorFrage([](CBasisBildbearbeitung::VektorWahl& wahl, QWidget*) {
        wahl.nBreite = 400;
        wahl.nHoehe = 300;
        wahl.hintergrund = ColorRef::fromRgb(255, 255, 255);
        return true;
    });
    dlg.SetBild(pWmf);
    dlg.show();
    ASSERT_TRUE(dlg.Starten());
    const GdiBitmap* pKopie = dlg.GetBitmapKopie();
    ASSERT_NE(pKopie, nullptr);
    EXPECT_EQ(pKopie->image.size(), dlg.BildGroesse());
    EXPECT_FALSE(dlg.TextBild().isNull());
    // The box at the bottom centre of the converted picture.
    const QImage quelle = dlg.QuellBild().convertToFormat(QImage::Format_ARGB32);
    const QPoint unten(pKopie->image.width() / 2, pKopie->image.height() - 2);
    // Near the bottom centre the box must have changed the copy, while the corner at (2,2) must
    // still match the source.
    EXPECT_NE(pKopie->image.pixel(unten), quelle.pixel(unten));
    EXPECT_EQ(pKopie->image.pixel(2, 2), quelle.pixel(2, 2));
    dlg.reject();
}

TEST_F(DlgBildtextTest, WithoutAPictureTheDialogEndsAtOnce)
{
    // Built by hand, because bildtext() would discard the dialog on an aborted start.
    auto dlg = std::make_unique<BildtextEinPruefling>(&m_liste, ImagingDienste {});
    dlg->SetBild(nullptr);
    EXPECT_FALSE(dlg->Starten());
    EXPECT_FALSE(m_pIni->HasKey(u"Text"_s, u"OffsetX"_s));
}

} // namespace
