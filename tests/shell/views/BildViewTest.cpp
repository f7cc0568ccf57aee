// The picture view offscreen on the document as the program installs it: grid geometry,
// the single-picture sizes of the zoom modes, the view hints, the selection by mouse, keys
// and the services the frame calls, the wheel, the pixels of the cells, the status panes
// of the picture under the mouse and the thumbnails decoded from disk.

#include "tests/shell/DokumentFixture.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "shell/frame/DialogBarZoom.h"
#include "shell/views/BildView.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <set>

namespace {

using doktest::FakeView;

// The view talks to the frame through the callbacks of CBildView::Anschluss. SetUp connects them
// to the members below, so a test drives the view by events or document hints and then reads what
// was recorded. Two channels tell it apart: m_log holds the hints that the fake text view
// received, the other members hold the calls made to the frame.
class BildViewTest : public doktest::DokumentFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because doc() and m_pIni, used below, come from it.
        DokumentFixture::SetUp();
        m_pText = std::make_unique<FakeView>(QStringLiteral("Text"), m_log);
        // The text view is registered before the picture view. It then logs a list hint before the
        // picture view reacts with its own hint, which is the order "Text:11", "Text:12 Bild 8"
        // that ListHintOnAnEmptyAndAFilledList expects.
        doc().AddView(m_pText.get());
        m_pView = std::make_unique<CBildView>(doc());
        CBildView::Anschluss a;
        // Hands out the current value of m_edge at the time of the call, so a test can change the
        // edge and have the view take it over with the next liste().
        a.thumbnailZelle = [this] { return m_edge; };
        a.zoomInfo = [this](ZOOM_INFO& info) { info = m_zoom; };
        a.isVollbild = [this] { return m_bVollbildBox; };
        a.updateSlider = [this](int n) { m_slider.push_back(n); };
        a.setStatusText = [this](const QString& s) { m_status.append(s); };
        a.setBildGroesseText = [this](const QString& s) { m_groesseText = s; };
        a.setBildGroesse = [this](int w, int h) { m_groesse = QSize(w, h); };
        a.setBildNummerText = [this](const QString& s) { m_nummer = s; };
        a.setAnzahlMarkiert = [this](qsizetype n) { m_nMarkiertPane = n; };
        a.kontextMenue = [this] {
            ++m_nMenue;
            return &m_menue;
        };
        a.befehl = [this](int n) { m_befehle.push_back(n); };
        a.vollbild = [this](CBild* p) { m_vollbild.push_back(p); };
        // Full-screen windows are recognised by address alone. m_vollbildFenster is not added to
        // the document here; it serves as the sender of a hint.
        a.istVollbildFenster = [this](const IKorvinaxView* p) { return p == &m_vollbildFenster; };
        // Counts every question, including those answered with no, so a test can tell a remembered
        // answer from a repeated probe.
        a.hatAudioDatei = [this](const QString& strPfad) {
            ++m_nAudioProben;
            return strPfad.endsWith(QStringLiteral("ton.png"));
        };
        m_pView->SetAnschluss(a);
        // Hidden bars take no space from the viewport, so the widths in the tests can be divided
        // by the pitch directly: 500 div 109 = 4 columns. The bar objects keep working, and tests
        // still page and position through them.
        m_pView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pView->resize(500, 500);
        m_pView->show();
        doc().AddView(m_pView.get());
        // Runs after the callbacks are set and the view belongs to the document, so the first
        // update already finds both.
        m_pView->OnInitialUpdate(m_pIni.get());
        m_menue.addAction(QStringLiteral("Eintrag"));
    }
    void TearDown() override
    {
        // The right-click test can leave the popup open if an assertion ends it early.
        m_menue.close();
        // The view was built on doc(), so it goes before the base fixture tears the document down.
        m_pView.reset();
        doc().RemoveView(m_pText.get());
        DokumentFixture::TearDown();
    }

    CBildView& view() { return *m_pView; }

    /// A picture of 300 x 200 pixels with key `nKey`, its file at `strPfad` (default: a
    /// file that does not exist), appended to the shown list.
    CBild* bild(qint64 nKey, const QString& strPfad = QString())
    {
        // The picture is handed to the document's list and no test deletes it. The returned
        // pointer must not be used after DeleteAll.
        auto* p = new CBild;
        p->m_nKey = nKey;
        // With a missing file no thumbnail ever arrives, so the pixel tests see the bare cell
        // background and frame.
        p->SetText(strPfad.isEmpty() ? QStringLiteral("/gibt/es/nicht/%1.png").arg(nKey) : strPfad,
            CBild::TEXT_DATEINAME);
        p->SetExtention(u"png");
        // The size is set on the record and not read from the file. The status test relies on
        // this: its files hold no image, yet 300 x 200 is reported.
        p->SetBildSize(300, 200);
        doc().GetBilder().Add(p);
        return p;
    }
    void fuelle(int n)
    {
        for (int i = 1; i <= n; ++i)
            bild(i);
    }
    // Announces the list to the views. Call it after adding pictures or changing m_edge, because
    // the view takes over the new state with this hint. With bBehalten the grid may return to its
    // stored scroll position, otherwise it starts at the top.
    void liste(bool bBehalten = false)
    {
        HintObjekt objekt;
        objekt.bScrollBehalten = bBehalten;
        doc().UpdateAllViews(nullptr, ViewHint::LISTE, objekt);
    }
    // Sets the flags directly on the records, without going through the view. No hint is logged
    // and no pane is updated, so a test can prepare a selection without disturbing what it
    // measures. The indexes count from 0 and must lie inside the list.
    void markiere(const std::vector<int>& indexe)
    {
        // Clears the old selection first, so the result is exactly `indexe`. The other flag bits
        // stay untouched.
        for (CBild* p : doc().GetBilder())
            p->m_nFlags &= ~CBild::FLAG_SELECTED;
        for (int i : indexe)
            doc().GetBilder().GetAt(i)->m_nFlags |= CBild::FLAG_SELECTED;
    }
    // Reads the selection from the records and not from the view, as indexes from 0. The set makes
    // the comparison independent of order.
    std::set<int> markiert()
    {
        std::set<int> s;
        for (qsizetype i = 0; i < doc().GetBilder().GetSize(); ++i)
            if (doc().GetBilder().GetAt(i)->m_nFlags & CBild::FLAG_SELECTED)
                s.insert(int(i));
        return s;
    }
    // The cell rectangle is in coordinates of the whole grid; subtracting the scroll position
    // gives the viewport point that a mouse event needs. Cell 0 unscrolled gives (54, 54). The
    // point lies in the viewport only if the cell is scrolled into sight.
    QPoint mitte(qsizetype index) { return view().GetZellRect(index).center() - view().GetScrollPosition(); }
    // Delivers the event synchronously, so the effect can be checked right after the call. For a
    // move, `taste` is the button held down during it.
    void maus(QEvent::Type typ, QPoint pt, Qt::MouseButton taste = Qt::NoButton,
        Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // In Qt the button state describes the moment after the event: a released button is no
        // longer part of it, a pressed one is.
        const Qt::MouseButtons tasten
            = typ == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(taste);
        QMouseEvent ev(typ, QPointF(pt), QPointF(view().viewport()->mapToGlobal(pt)), taste, tasten, mods);
        QCoreApplication::sendEvent(view().viewport(), &ev);
    }
    // Press and release fall on the same point, so the distance that starts a drag is never
    // reached.
    void klick(qsizetype index, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        maus(QEvent::MouseButtonPress, mitte(index), Qt::LeftButton, mods);
        maus(QEvent::MouseButtonRelease, mitte(index), Qt::LeftButton, mods);
    }
    // Sends the angle in Qt's units of an eighth of a degree, where 120 is one notch of a common
    // wheel. The pixel delta stays empty, so the view has just the angle to go by.
    void rad(QPoint winkel)
    {
        const QPointF pt(10, 10);
        QWheelEvent ev(pt, QPointF(view().viewport()->mapToGlobal(QPoint(10, 10))), QPoint(), winkel,
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view().viewport(), &ev);
    }
    // Grabbing paints the viewport at once. It is therefore also the way tests make the view load
    // a picture, start decodes or probe for sound. The fixed format makes the pixel values
    // comparable.
    QImage bildschirm() { return view().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static QColor farbe(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }
    /// A picture file of `size` in two colours (left half, right half).
    QString bildDatei(const QString& strName, QSize size, QColor links, QColor rechts)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(links);
        QPainter p(&img);
        // The right half takes the remainder of an odd width: 5 px give 2 on the left and 3 on the
        // right.
        p.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), rechts);
        // The painter must let go of the image before it is saved.
        p.end();
        const QString strPfad = m_pTmp->file(strName);
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns a string.
        EXPECT_TRUE(QDir().mkpath(QFileInfo(strPfad).absolutePath()));
        EXPECT_TRUE(img.save(strPfad));
        return strPfad;
    }
    // Waits up to 10 seconds and runs the event loop meanwhile, which lets the worker's results
    // arrive. It starts no decodes itself unless a paint is pending, so tests paint first. An
    // empty list counts as complete at once.
    bool alleThumbnails()
    {
        return QTest::qWaitFor(
            [this] {
                for (const CBild* p : doc().GetBilder())
                    if (!p->HasThumbnail())
                        return false;
                return true;
            },
            10000);
    }

    // Edge of a thumbnail. The pitch of the grid is 9 px more: 100 gives 109, 50 gives 59, 200
    // gives 209. Most numbers in the tests follow from this.
    QSize m_edge { 100, 100 };
    // Copied out whenever the view asks for the zoom, so a changed field counts from the next
    // question on.
    ZOOM_INFO m_zoom;
    bool m_bVollbildBox = false;
    // Keeps each mode reported to the slider in order, so a test can also see a report that came
    // twice.
    std::vector<int> m_slider;
    QStringList m_status;
    QString m_groesseText;
    QSize m_groesse;
    QString m_nummer;
    // Starts at -1, which no count can be, so a pane that was never set differs from one showing
    // 0.
    qsizetype m_nMarkiertPane = -1;
    int m_nMenue = 0;
    QMenu m_menue;
    std::vector<int> m_befehle;
    std::vector<CBild*> m_vollbild;
    int m_nAudioProben = 0;
    FakeView m_vollbildFenster { QStringLiteral("Vollbild"), m_log };
    std::unique_ptr<FakeView> m_pText;
    std::unique_ptr<CBildView> m_pView;
};

// ---- geometry ----

TEST_F(BildViewTest, ColumnsFollowTheClientWidthAndThePitch)
{
    struct Fall
    {
        int nEdge;
        int nBreite;
        int nSpalten;
    };
    // The pair 545 and 544 brackets the step: 5 x 109 = 545 just fits five columns, one pixel less
    // leaves four.
    const Fall faelle[] = {
        { 100, 500, 4 }, // 500 div 109
        { 100, 545, 5 }, { 100, 544, 4 }, { 100, 108, 1 }, // below one pitch: still one column
        { 100, 50, 1 }, { 50, 500, 8 }, // 500 div 59
    };
    // Twenty pictures are more than the widest case can place in a row, so the list length does
    // not limit the result.
    fuelle(20);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "edge " << f.nEdge << ", width " << f.nBreite);
        m_edge = QSize(f.nEdge, f.nEdge);
        view().resize(f.nBreite, 400);
        // The hint makes the view ask for the edge again; the resize alone concerns the width.
        liste();
        EXPECT_EQ(view().GetSpalten(), f.nSpalten);
    }
}

TEST_F(BildViewTest, TotalSizeAndWholeRowPages)
{
    // Ten pictures in four columns fill two rows and half of a third, so the height has to count
    // the partial row: 3 x 109 + 1 = 328.
    fuelle(10);
    view().resize(500, 300);
    liste();
    ASSERT_EQ(view().GetSpalten(), 4);
    // min(10, 4) x 109 - 2 + 3 wide, 3 rows x 109 - 2 + 3 high.
    EXPECT_EQ(view().GetTotalSize(), QSize(437, 328));
    // The page is whole pitches: 4 columns and 2 rows of the 500 x 300 client.
    EXPECT_EQ(view().GetPageSize(), QSize(436, 218));
    EXPECT_EQ(view().GetLineSize(), QSize(109, 109));
    EXPECT_EQ(view().verticalScrollBar()->pageStep(), 218);

    // Paging moves by whole rows.
    for (int i = 11; i <= 100; ++i)
        bild(i);
    // The list now has 25 rows, 25 x 109 + 1 = 2726 px high. Two pages of 218 px stay well clear
    // of the end, so the range of the bar does not cut the steps short.
    liste();
    view().verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view().GetScrollPosition(), QPoint(0, 218));
    view().verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view().GetScrollPosition(), QPoint(0, 436));
}

TEST_F(BildViewTest, ColumnsGrowUntilTheHeightFitsTheCap)
{
    for (int i = 1; i <= 1000; ++i)
        bild(i);
    // The pitch becomes 209, wider than the 100 px client, so the width alone would give one
    // column and only the height limit can add more.
    m_edge = QSize(200, 200);
    // The limit has to be set before the list hint, which computes the columns.
    view().SetHoehenGrenze(65535);
    view().resize(100, 400);
    liste();
    // One column would be 209,000 pixels high; 3 columns 69,807; 4 columns 52,251.
    EXPECT_EQ(view().GetSpalten(), 4);
    EXPECT_LT(view().GetTotalSize().height(), 65535);
}

TEST_F(BildViewTest, HitsOfTheGridPoints)
{
    fuelle(10);
    view().resize(500, 500);
    liste();
    struct Fall
    {
        QPoint pt;
        // Expected result when the point must lie in the hit rectangle of an existing cell.
        // Despite the method's name it is a number counted from 1; -1 means no cell.
        qsizetype nStreng;
        // Expected result when the point is only converted to column and row, and the number is
        // then capped at the list length. At (436, 50) column 4 of row 0 gives 0 x 4 + 4 + 1 = 5,
        // which is the first cell of the next row.
        qsizetype nNichtStreng;
    };
    const Fall faelle[] = {
        { { 0, 0 }, 1, 1 },
        { { 108, 50 }, 1, 1 },
        { { 109, 50 }, 2, 2 }, // the next pitch starts inside the first cell's hit rectangle
        { { 50, 109 }, 5, 5 },
        { { 436, 50 }, -1, 5 }, // right of the last column: no cell's hit rectangle
        { { 300, 218 }, -1, 10 }, // row 2, column 2: number 11 is beyond the list
        { { 109, 218 }, 10, 10 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.pt.x() << "," << f.pt.y());
        EXPECT_EQ(view().TrefferIndex(f.pt.x(), f.pt.y(), true), f.nStreng);
        EXPECT_EQ(view().TrefferIndex(f.pt.x(), f.pt.y(), false), f.nNichtStreng);
    }
    // The hit rectangle excludes its right and bottom edges.
    EXPECT_EQ(view().GetZellRect(0), QRect(0, 0, 110, 110));
    EXPECT_FALSE(view().GetZellRect(0).contains(QPoint(110, 50)));
    EXPECT_FALSE(view().GetZellRect(0).contains(QPoint(50, 110)));
}

TEST_F(BildViewTest, VisibleRangeAndVisibility)
{
    fuelle(100);
    // 300 px hold two whole rows and 82 px of the third. The range counts from 0 and includes both
    // ends, so it reaches to 2 x 4 + 3 = 11.
    view().resize(500, 300);
    liste();
    // Rows 0 to 2 show (the third one partly).
    EXPECT_EQ(view().SichtbarerBereich(QRect(0, 0, 500, 300)), std::make_pair(qsizetype(0), qsizetype(11)));
    // A clip box of the second row only.
    EXPECT_EQ(view().SichtbarerBereich(QRect(0, 120, 500, 50)), std::make_pair(qsizetype(4), qsizetype(7)));

    // The second argument asks for the whole cell; with false a visible part is enough.
    EXPECT_TRUE(view().IsSichtbar(0, true));
    EXPECT_FALSE(view().IsSichtbar(8, true)); // row 2 ends below the client area
    EXPECT_TRUE(view().IsSichtbar(8, false));
    // Cell 12 opens row 3 at y = 327, below the 300 px client.
    EXPECT_FALSE(view().IsSichtbar(12, false));
    // Index 40 is in row 40 div 4 = 10, which is moved to the top edge of the client.
    view().MachSichtbar(40);
    EXPECT_EQ(view().GetScrollPosition(), QPoint(0, 10 * 109));
    EXPECT_TRUE(view().IsSichtbar(40, true));
    // A completely visible cell does not scroll.
    view().MachSichtbar(41);
    EXPECT_EQ(view().GetScrollPosition(), QPoint(0, 10 * 109));
}

// ---- single picture ----

TEST_F(BildViewTest, SingleImageSizeForEveryZoomMode)
{
    // The real zoom bar fills the ZOOM_INFO, so the table tests the modes as the program passes
    // them on and not a copy of their meaning.
    CMyDialogBarZoom bar;
    ASSERT_TRUE(bar.InitZoomBar());
    struct Fall
    {
        int nModus;
        QSize bild;
        QSize erwartet;
    };
    const QSize client(500, 400);
    // Scaled sides are cut down to whole pixels. Fitting 300 x 200 into 500 x 400 is limited by
    // the width, and 200 x 500 / 300 = 333. Fitting to the height alone gives 300 x 400 / 200 =
    // 600, wider than the client. ZOOM_ORIGINAL_MAX shrinks but does not enlarge, and the tiled
    // mode covers the client whatever the picture's size.
    const Fall faelle[] = {
        { CMyDialogBarZoom::ZOOM_ORIGINAL, { 300, 200 }, { 300, 200 } },
        { CMyDialogBarZoom::ZOOM_ORIGINAL_MAX, { 300, 200 }, { 300, 200 } },
        { CMyDialogBarZoom::ZOOM_ORIGINAL_MAX, { 1000, 500 }, { 500, 250 } },
        { CMyDialogBarZoom::ZOOM_FENSTER, { 300, 200 }, { 500, 333 } },
        { CMyDialogBarZoom::ZOOM_VERKLEINERN_2, { 301, 201 }, { 150, 100 } },
        { CMyDialogBarZoom::ZOOM_VERKLEINERN_3, { 300, 200 }, { 100, 66 } },
        { CMyDialogBarZoom::ZOOM_VERGROESSERN_2, { 300, 200 }, { 600, 400 } },
        { CMyDialogBarZoom::ZOOM_VERGROESSERN_3, { 300, 200 }, { 900, 600 } },
        { CMyDialogBarZoom::ZOOM_REGLER, { 300, 200 }, { 300, 200 } }, // the slider starts at 1 : 1
        { CMyDialogBarZoom::ZOOM_FENSTERHOEHE, { 300, 200 }, { 600, 400 } },
        { CMyDialogBarZoom::ZOOM_FENSTERBREITE, { 300, 200 }, { 500, 333 } },
        { CMyDialogBarZoom::ZOOM_GEKACHELT, { 300, 200 }, { 500, 400 } },
        // Sides of 0 never divide.
        { CMyDialogBarZoom::ZOOM_FENSTERHOEHE, { 0, 200 }, { 0, 400 } },
        { CMyDialogBarZoom::ZOOM_FENSTERHOEHE, { 300, 0 }, { 300, 0 } },
        { CMyDialogBarZoom::ZOOM_FENSTERBREITE, { 0, 200 }, { 0, 200 } },
        { CMyDialogBarZoom::ZOOM_FENSTERBREITE, { 300, 0 }, { 500, 0 } },
        { CMyDialogBarZoom::ZOOM_FENSTER, { 0, 200 }, { 0, 200 } },
    };
    // Collects the modes that had a case, without duplicates, for the check of completeness after
    // the loop.
    std::set<int> modi;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(
            testing::Message() << "mode " << f.nModus << ", " << f.bild.width() << " x " << f.bild.height());
        // The row is looked up by the mode stored with it, so the order of the entries in the box
        // does not matter.
        const int nZeile = bar.ZoomCombo()->findData(f.nModus);
        ASSERT_GE(nZeile, 0);
        bar.ZoomCombo()->setCurrentIndex(nZeile);
        // A fresh structure for each case, so no setting of the previous mode is left in it.
        ZOOM_INFO zoom;
        bar.GetZoomInfo(zoom);
        EXPECT_EQ(CBildView::BildGroesse(f.bild, client, zoom), f.erwartet);
        modi.insert(f.nModus);
    }
    // A row added to the zoom box without a case in the table makes this fail.
    EXPECT_EQ(modi.size(), std::size(CMyDialogBarZoom::kZoomZeilen));
    // Without a picture the view's size is none.
    EXPECT_EQ(view().GetBildGroesse(), QSize(0, 0));
}

// ---- hints ----

TEST_F(BildViewTest, HintTable)
{
    struct Fall
    {
        const char* name;
        // State of the full-screen box that the view asks for when a picture is to be shown.
        bool bVollbildBox;
        // Whether the hint comes from the full-screen window. Then the picture shows in this view
        // even with the box ticked, so it is not sent back to the window it came from.
        bool bVomVollbild;
        int nModus;
        size_t nVollbild;
    };
    const Fall faelle[] = {
        { "plain", false, false, CBildView::MODUS_EINZELBILD, 0 },
        { "Vollbild ticked", true, false, CBildView::MODUS_GITTER, 1 },
        { "from the full-screen window", true, true, CBildView::MODUS_EINZELBILD, 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The reset makes the view let go of its picture before DeleteAll removes the pictures.
        // The order matters from the second case on, when the view still holds one of the previous
        // list.
        doc().UpdateAllViews(nullptr, ViewHint::RESET);
        doc().GetBilder().DeleteAll();
        fuelle(5);
        liste();
        m_vollbild.clear();
        // liste() has already reported the grid to the slider. Clearing it here leaves just the
        // report that the picture hint causes.
        m_slider.clear();
        m_bVollbildBox = f.bVollbildBox;
        HintObjekt objekt;
        objekt.pBild = doc().GetBilder().GetAt(2);
        doc().UpdateAllViews(f.bVomVollbild ? &m_vollbildFenster : nullptr, ViewHint::BILD, objekt);
        EXPECT_EQ(view().GetModus(), f.nModus);
        EXPECT_EQ(m_vollbild.size(), f.nVollbild);
        // The view remembers the picture in each case, even where the full-screen window shows it
        // and the grid stays.
        EXPECT_EQ(view().GetBild(), objekt.pBild);
        if (f.nModus == CBildView::MODUS_EINZELBILD) {
            EXPECT_EQ(m_slider, std::vector<int> { CBildView::MODUS_EINZELBILD });
        }
    }
}

TEST_F(BildViewTest, ListHintOnAnEmptyAndAFilledList)
{
    liste();
    EXPECT_EQ(view().GetModus(), CBildView::MODUS_GITTER);
    // The selection hint goes to the other views, with nothing selected.
    ASSERT_FALSE(m_log.isEmpty());
    EXPECT_EQ(m_log.last(), QStringLiteral("Text:12"));
    EXPECT_EQ(m_slider.back(), CBildView::MODUS_GITTER);

    fuelle(10);
    // Index 7 carries key 8, because fuelle() counts its keys from 1. This is why the log below
    // says "Bild 8".
    markiere({ 7 });
    view().resize(500, 218);
    m_log.clear();
    liste();
    // The selected picture is scrolled into sight and announced.
    EXPECT_TRUE(view().IsSichtbar(7, true));
    // First the list hint itself, then the view's answer to it. The picture is named because
    // exactly one is selected.
    EXPECT_EQ(m_log, (QStringList { QStringLiteral("Text:11"), QStringLiteral("Text:12 Bild 8") }));
}

TEST_F(BildViewTest, BackToTheGridKeepsItsPositionUnlessTheColumnsChanged)
{
    fuelle(100);
    view().resize(500, 300);
    liste();
    view().ScrollTo(0, 5 * 109);
    HintObjekt objekt;
    // Index 20 begins row 5 with four columns, the row that the scroll position points to.
    objekt.pBild = doc().GetBilder().GetAt(20);
    doc().UpdateAllViews(nullptr, ViewHint::BILD, objekt);
    ASSERT_EQ(view().GetModus(), CBildView::MODUS_EINZELBILD);
    // The single picture has a scroll position of its own, so the grid's has to be stored on the
    // way out for the return below.
    EXPECT_EQ(view().GetScrollPosition(), QPoint(0, 0));
    liste(true);
    EXPECT_EQ(view().GetScrollPosition(), QPoint(0, 5 * 109));

    // A resize to another column count while the picture shows starts the grid at the top.
    view().ScrollTo(0, 5 * 109);
    doc().UpdateAllViews(nullptr, ViewHint::BILD, objekt);
    // 300 div 109 = 2 columns. Row 5 would now begin with index 10 instead of 20, so the stored
    // position no longer points to the same pictures and is dropped.
    view().resize(300, 300);
    liste(true);
    EXPECT_EQ(view().GetSpalten(), 2);
    EXPECT_EQ(view().GetScrollPosition(), QPoint(0, 0));

    // Without "keep" the grid starts at the top anyway.
    view().ScrollTo(0, 3 * 109);
    liste(false);
    EXPECT_EQ(view().GetScrollPosition(), QPoint(0, 0));
}

TEST_F(BildViewTest, ResetAndShowHints)
{
    fuelle(100);
    liste();
    view().ScrollTo(0, 4 * 109);
    HintObjekt objekt;
    objekt.pBild = doc().GetBilder().GetAt(3);
    doc().UpdateAllViews(nullptr, ViewHint::BILD, objekt);
    // The reset takes away the picture and the scroll position, and a list hint has to follow
    // before the grid shows again.
    doc().UpdateAllViews(nullptr, ViewHint::RESET);
    EXPECT_EQ(view().GetBild(), nullptr);
    EXPECT_EQ(view().GetModus(), CBildView::MODUS_EINZELBILD); // the mode stays
    EXPECT_EQ(view().GetScrollPosition(), QPoint(0, 0));

    // Without a full-screen window the show's first picture shows here.
    doc().UpdateAllViews(nullptr, ViewHint::DIASHOW, objekt);
    EXPECT_EQ(view().GetModus(), CBildView::MODUS_EINZELBILD);
    EXPECT_EQ(view().GetBild(), objekt.pBild);

    // With one, it takes the show.
    std::vector<CBild*> shows;
    CBildView::Anschluss a;
    a.vollbildStandard = [&shows](CBild* p) { shows.push_back(p); };
    // Replaces the whole set of callbacks, not just this one. From here on the members of the
    // fixture record nothing more, and the view has to cope with callbacks that are empty.
    view().SetAnschluss(a);
    objekt.pBild = doc().GetBilder().GetAt(4);
    doc().UpdateAllViews(nullptr, ViewHint::DIASHOW, objekt);
    EXPECT_EQ(shows, std::vector<CBild*> { objekt.pBild });
}

TEST_F(BildViewTest, TheGridFreesTheSinglePicturesBitmaps)
{
    const QString strPfad
        = bildDatei(QStringLiteral("bilder/gross.png"), QSize(1200, 800), Qt::red, Qt::blue);
    CBild* p = bild(1, strPfad);
    // bild() enters 300 x 200, so the size of the real file has to be set for the fit to be
    // computed from it.
    p->SetBildSize(1200, 800);
    // The fit to the window reaches the view through the zoomInfo callback, which copies m_zoom.
    m_zoom.bFenster = 1;
    liste();
    HintObjekt objekt;
    objekt.pBild = p;
    doc().UpdateAllViews(nullptr, ViewHint::BILD, objekt);
    // This paint loads the bitmap. 1200 x 800 fits into 500 x 500 as 500 x 333, and the colours
    // change at x = 250.
    const QImage img = bildschirm();
    // Fitted to 500 x 333: red left, blue right.
    EXPECT_EQ(farbe(img, 100, 150), QColor(Qt::red));
    EXPECT_EQ(farbe(img, 400, 150), QColor(Qt::blue));
    SaveScreenshot(view(), QStringLiteral("bildview-einzelbild"));
    // Makes sure that something was loaded, otherwise the two checks for null after the return to
    // the grid would prove nothing.
    ASSERT_TRUE(p->GetBitmap() != nullptr || p->GetCachedBitmap() != nullptr);

    liste(true);
    EXPECT_EQ(p->GetBitmap(), nullptr);
    EXPECT_EQ(p->GetCachedBitmap(), nullptr);
}

// ---- selection ----

TEST_F(BildViewTest, ClicksSelectAsTheTableSays)
{
    struct Fall
    {
        const char* name;
        std::vector<int> vorher;
        int nIndex;
        Qt::KeyboardModifiers mods;
        std::set<int> nachher;
        // The hint names a picture when exactly one is selected afterwards; with several it is the
        // bare "Text:12".
        QString hinweis;
    };
    // A Shift click spans from the selection to the clicked cell. Below it the range starts at the
    // first selected one: 2 and 4 with a click on 6 give 2 to 6. Above it the range ends at the
    // last selected one: 4 and 8 with a click on 1 give 1 to 8. With nothing selected it acts like
    // a plain click.
    const Fall faelle[] = {
        { "plain, none selected", {}, 5, Qt::NoModifier, { 5 }, QStringLiteral("Text:12 Bild 6") },
        { "plain on the selected", { 3 }, 3, Qt::NoModifier, { 3 }, QStringLiteral("Text:12 Bild 4") },
        { "plain, others selected", { 1, 2 }, 7, Qt::NoModifier, { 7 }, QStringLiteral("Text:12 Bild 8") },
        { "Ctrl adds", {}, 5, Qt::ControlModifier, { 5 }, QStringLiteral("Text:12 Bild 6") },
        { "Ctrl leaves one", { 2, 5 }, 5, Qt::ControlModifier, { 2 }, QStringLiteral("Text:12 Bild 3") },
        { "Ctrl leaves two", { 2, 5, 7 }, 5, Qt::ControlModifier, { 2, 7 }, QStringLiteral("Text:12") },
        { "Shift below", { 2, 4 }, 6, Qt::ShiftModifier, { 2, 3, 4, 5, 6 }, QStringLiteral("Text:12") },
        { "Shift above", { 4, 8 }, 1, Qt::ShiftModifier, { 1, 2, 3, 4, 5, 6, 7, 8 },
            QStringLiteral("Text:12") },
        { "Shift, none selected", {}, 3, Qt::ShiftModifier, { 3 }, QStringLiteral("Text:12 Bild 4") },
    };
    fuelle(10);
    liste();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Prepares the state without a hint, so the log cleared next holds the messages of the
        // click alone.
        markiere(f.vorher);
        m_log.clear();
        klick(f.nIndex, f.mods);
        EXPECT_EQ(markiert(), f.nachher);
        ASSERT_FALSE(m_log.isEmpty());
        EXPECT_EQ(m_log.last(), f.hinweis);
        // With pictures selected at the press the texts are stored before the click selects.
        const QStringList erwartet = f.vorher.size() > 0
            ? QStringList { QStringLiteral("Text:13"), f.hinweis }
            : QStringList { f.hinweis };
        EXPECT_EQ(m_log, erwartet);
        EXPECT_EQ(m_nMarkiertPane, qsizetype(f.nachher.size()));
    }
}

TEST_F(BildViewTest, ClickOnASelectedPictureAppliesOnRelease)
{
    fuelle(10);
    liste();
    markiere({ 2, 3 });
    m_log.clear();
    // A press on one of several selected pictures may be the start of dragging them together.
    // Selecting the clicked one at once would lose the others, so the view waits for the release.
    maus(QEvent::MouseButtonPress, mitte(3), Qt::LeftButton);
    // The drag could still start: nothing changed yet.
    EXPECT_EQ(markiert(), (std::set<int> { 2, 3 }));
    EXPECT_TRUE(m_log.isEmpty());
    maus(QEvent::MouseButtonRelease, mitte(3), Qt::LeftButton);
    EXPECT_EQ(markiert(), (std::set<int> { 3 }));
    EXPECT_EQ(m_log, (QStringList { QStringLiteral("Text:13"), QStringLiteral("Text:12 Bild 4") }));
}

TEST_F(BildViewTest, ADragFromTheClickDecidesWhetherTheClickSelects)
{
    fuelle(10);
    liste();
    struct Fall
    {
        const char* name;
        // Returned by the ziehen callback. A drag with an effect uses up the click; a refused one
        // leaves it to be applied on release.
        bool bWirkung; // the drag ended with an effect
        std::set<int> nachher;
        QStringList log;
    };
    const Fall faelle[] = {
        { "dropped somewhere", true, { 2, 3 }, {} },
        { "refused", false, { 3 }, { QStringLiteral("Text:13"), QStringLiteral("Text:12 Bild 4") } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        int nZuege = 0;
        CBildView::Anschluss a;
        a.ziehen = [&nZuege, &f] {
            ++nZuege;
            return f.bWirkung;
        };
        view().SetAnschluss(a);
        markiere({ 2, 3 });
        m_log.clear();
        // Both 2 and 3 are selected, so the press on 3 leaves the selection alone and a drag can
        // start.
        maus(QEvent::MouseButtonPress, mitte(3), Qt::LeftButton);
        // Inside the start rectangle nothing starts.
        maus(QEvent::MouseMove, mitte(3) + QPoint(20, 20), Qt::LeftButton);
        EXPECT_EQ(nZuege, 0);
        // 20 px in both directions still belong to the press, 21 px in one direction are enough to
        // start.
        maus(QEvent::MouseMove, mitte(3) + QPoint(21, 0), Qt::LeftButton);
        EXPECT_EQ(nZuege, 1);
        // The point 21 px right of the centre is still inside cell 3, so the refused case selects
        // that picture.
        maus(QEvent::MouseButtonRelease, mitte(3) + QPoint(21, 0), Qt::LeftButton);
        // The release does not start a second drag.
        EXPECT_EQ(nZuege, 1);
        EXPECT_EQ(markiert(), f.nachher);
        EXPECT_EQ(m_log, f.log);
    }
}

TEST_F(BildViewTest, MoveAuswahlKinds)
{
    struct Fall
    {
        std::vector<int> vorher;
        int nArt;
        std::set<int> nachher;
    };
    // As the cases show, 0 goes to the first, 1 and 2 one back or on, 3 to the last, 5 and 6 one
    // row up or down, and 7 reduces the selection to its first picture. Steps count from the first
    // selected one: 5 and 7 with kind 2 give 6. A step that would leave the list keeps the place,
    // so 8 + 4 = 12 stays at 8 of 0 to 9.
    const Fall faelle[] = {
        { {}, 0, { 0 } }, { {}, 1, { 0 } }, { {}, 2, { 0 } }, { {}, 3, { 9 } }, { {}, 5, { 0 } },
        { {}, 6, { 0 } }, { {}, 7, {} }, // nothing selected stays so
        { { 5 }, 0, { 0 } }, { { 0 }, 1, { 0 } }, // not before the first
        { { 5 }, 1, { 4 } }, { { 9 }, 2, { 9 } }, // not after the last
        { { 5, 7 }, 2, { 6 } }, { { 5 }, 3, { 9 } }, { { 1 }, 5, { 1 } }, // no row above
        { { 5 }, 5, { 1 } }, { { 8 }, 6, { 8 } }, // no row below: stays
        { { 5 }, 6, { 9 } }, { { 3, 6 }, 7, { 3 } }, // the first selected one becomes the only one
    };
    fuelle(10);
    liste();
    // The row steps in the table are steps of four and hold for this column count only.
    ASSERT_EQ(view().GetSpalten(), 4);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message()
            << "kind " << f.nArt << " from " << (f.vorher.size() ? *f.vorher.begin() : -1));
        markiere(f.vorher);
        m_log.clear();
        view().MoveAuswahl(f.nArt);
        EXPECT_EQ(markiert(), f.nachher);
        // With nothing selected, kind 7 has nothing to reduce and sends no hint either.
        if (f.nachher.empty()) {
            EXPECT_TRUE(m_log.isEmpty());
        } else {
            const int k = *f.nachher.begin();
            // One single hint: unlike a click, a move does not first send the hint that stores the
            // texts.
            EXPECT_EQ(m_log, QStringList { QStringLiteral("Text:12 Bild %1").arg(k + 1) });
            EXPECT_EQ(m_nummer, QString::number(k + 1));
            EXPECT_TRUE(view().IsSichtbar(k, true));
        }
    }
}

TEST_F(BildViewTest, KeysScrollWithoutModifiersAndMoveTheSelectionWithThem)
{
    fuelle(100);
    view().resize(500, 300);
    liste();
    markiere({ 5 });
    struct Fall
    {
        int nTaste;
        Qt::KeyboardModifiers mods;
        QPoint scroll;
        std::set<int> nachher;
    };
    // The cases build on each other: each key starts from the scroll position and selection left
    // by the one before, so their order must stay. The end position is the total height less the
    // client, 2726 - 300 = 2426. Shift+Down goes from 5 to 9, whose row spans 218 to 327 and would
    // be cut off at 300, so it scrolls to 218.
    const Fall faelle[] = {
        { Qt::Key_Down, Qt::NoModifier, { 0, 109 }, { 5 } },
        { Qt::Key_Up, Qt::NoModifier, { 0, 0 }, { 5 } },
        { Qt::Key_PageDown, Qt::NoModifier, { 0, 218 }, { 5 } },
        { Qt::Key_PageUp, Qt::NoModifier, { 0, 0 }, { 5 } },
        { Qt::Key_End, Qt::NoModifier, { 0, 25 * 109 + 1 - 300 }, { 5 } },
        { Qt::Key_Home, Qt::NoModifier, { 0, 0 }, { 5 } },
        // The selection moves and scrolls its cell into sight where it is not whole.
        { Qt::Key_Down, Qt::ShiftModifier, { 0, 218 }, { 9 } },
        { Qt::Key_Right, Qt::ControlModifier, { 0, 218 }, { 10 } },
        { Qt::Key_Left, Qt::ShiftModifier, { 0, 218 }, { 9 } },
        { Qt::Key_Up, Qt::ControlModifier, { 0, 109 }, { 5 } },
        { Qt::Key_End, Qt::ShiftModifier, { 0, 25 * 109 + 1 - 300 }, { 99 } },
        { Qt::Key_Home, Qt::ControlModifier, { 0, 0 }, { 0 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "key " << f.nTaste << " mods " << int(f.mods));
        QTest::keyClick(&view(), Qt::Key(f.nTaste), f.mods);
        EXPECT_EQ(view().GetScrollPosition(), f.scroll);
        EXPECT_EQ(markiert(), f.nachher);
    }
    EXPECT_TRUE(m_befehle.empty());
    // The view does not delete anything itself: it passes a command number to the frame. The check
    // above shows that the navigation keys sent none.
    QTest::keyClick(&view(), Qt::Key_Delete);
    EXPECT_EQ(m_befehle, std::vector<int> { 32794 });
}

TEST_F(BildViewTest, SelectionServices)
{
    fuelle(10);
    liste();
    markiere({ 1, 3 });
    view().InvertMarkierung();
    EXPECT_EQ(markiert(), (std::set<int> { 0, 2, 4, 5, 6, 7, 8, 9 }));
    // Ten pictures less the two that were selected.
    EXPECT_EQ(m_nMarkiertPane, 8);

    // Limits outside the list are cut to it, here to 0 and 9, so the call clears the whole
    // selection.
    view().SetMarkierung(-5, 50, false);
    EXPECT_TRUE(markiert().empty());
    EXPECT_EQ(m_nMarkiertPane, 0);
    // Counts from 0 and includes both ends, so 2 to 4 are three pictures.
    view().SetMarkierung(2, 4, true);
    EXPECT_EQ(markiert(), (std::set<int> { 2, 3, 4 }));
    EXPECT_EQ(m_nMarkiertPane, 3);

    // Going to a number outside 1..n does nothing; inside selects it alone.
    for (qsizetype nNummer : { qsizetype(0), qsizetype(-1), qsizetype(11) }) {
        m_log.clear();
        view().GeheZuNummer(nNummer);
        EXPECT_EQ(markiert(), (std::set<int> { 2, 3, 4 })) << nNummer;
        EXPECT_TRUE(m_log.isEmpty()) << nNummer;
    }
    // Numbers count from 1 as in the status pane, so number 10 is index 9.
    view().GeheZuNummer(10);
    EXPECT_EQ(markiert(), (std::set<int> { 9 }));
    EXPECT_EQ(m_log.last(), QStringLiteral("Text:12 Bild 10"));
    EXPECT_EQ(m_nummer, QStringLiteral("10"));
}

TEST_F(BildViewTest, RightClickStoresThePictureAndOpensTheMenuOnlyOnACell)
{
    fuelle(10);
    liste();
    markiere({ 1 });
    m_log.clear();
    // The four columns end at 436, so x = 480 lies on free ground beside the cells.
    maus(QEvent::MouseButtonPress, QPoint(480, 50), Qt::RightButton);
    EXPECT_EQ(view().GetKontextNummer(), -1);
    EXPECT_EQ(view().GetKontextBild(), nullptr);
    EXPECT_EQ(m_nMenue, 0);
    EXPECT_TRUE(m_log.isEmpty());

    maus(QEvent::MouseButtonPress, mitte(6), Qt::RightButton);
    // The stored number counts from 1: index 6 gives 7.
    EXPECT_EQ(view().GetKontextNummer(), 7);
    EXPECT_EQ(view().GetKontextBild(), doc().GetBilder().GetAt(6));
    EXPECT_EQ(m_nMenue, 1);
    EXPECT_EQ(m_log, QStringList { QStringLiteral("Text:13") });
    // The press returned while the menu is open, so opening it does not block until a choice is
    // made.
    EXPECT_TRUE(m_menue.isVisible());
    // The selection is not changed.
    EXPECT_EQ(markiert(), (std::set<int> { 1 }));
    m_menue.close();

    // Once the list is shorter, the stored number names no picture.
    doc().UpdateAllViews(nullptr, ViewHint::RESET);
    doc().GetBilder().DeleteAll();
    fuelle(3);
    liste();
    // The number 7 is looked up in the current list of three, so no pointer to a deleted picture
    // comes back.
    EXPECT_EQ(view().GetKontextBild(), nullptr);
}

TEST_F(BildViewTest, DoubleClickSwitchesBetweenGridAndPicture)
{
    fuelle(10);
    liste();
    maus(QEvent::MouseButtonDblClick, mitte(4), Qt::LeftButton);
    EXPECT_EQ(view().GetModus(), CBildView::MODUS_EINZELBILD);
    EXPECT_EQ(view().GetBild(), doc().GetBilder().GetAt(4));
    // With the single picture showing, the place of the double click does not matter; in the grid
    // it has to hit a cell.
    maus(QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::LeftButton);
    EXPECT_EQ(view().GetModus(), CBildView::MODUS_GITTER);
    // Shift keeps the grid.
    maus(QEvent::MouseButtonDblClick, mitte(4), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(view().GetModus(), CBildView::MODUS_GITTER);
}

// ---- wheel ----

TEST_F(BildViewTest, WheelStepsAreLinesBothWays)
{
    fuelle(100);
    liste();
    // A notch moves three rows. The page has to be at least that high, so that the step is not
    // limited by it.
    ASSERT_GE(view().GetPageSize().height(), 3 * 109);
    struct Fall
    {
        const char* name;
        std::vector<int> schritte;
        int nZeilen; // towards the end
    };
    // A notch of 120 is three lines, so 40 is one line. Smaller angles are collected: 20 + 20
    // makes one line, a single 20 moves nothing. Positive angles move towards the start.
    const Fall faelle[] = {
        { "a notch down", { -120 }, 3 },
        { "a notch up", { 120 }, -3 },
        { "a small step up", { 40 }, -1 },
        { "a small step down", { -40 }, 1 },
        { "two halves add up", { 20, 20 }, -1 },
        { "a part of a line waits", { -20 }, 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh view position and no rest of an earlier step.
        liste();
        // Row 10 of 25 leaves room both ways: the cases end between row 7 and row 13, and none
        // runs into an end of the scroll range.
        view().ScrollTo(0, 10 * 109);
        for (int n : f.schritte)
            rad(QPoint(0, n));
        EXPECT_EQ(view().GetScrollPosition().y(), (10 + f.nZeilen) * 109);
    }
}

// ---- pixels ----

TEST_F(BildViewTest, DefaultCellColours)
{
    fuelle(3);
    // The flags are set before the list hint and the first paint, so this shows how a selected
    // cell is first drawn. The change of a painted cell comes at the end.
    markiere({ 1 });
    liste();
    const QImage img = bildschirm();
    // Unselected cell 0: grey background, blue frame with dark (0, 0, 85) left and top lines.
    EXPECT_EQ(farbe(img, 50, 50), QColor(128, 128, 128));
    // The painted cell is 108 px wide, from 0 to 107, and one pixel of the pitch stays free. This
    // is its outermost column.
    EXPECT_EQ(farbe(img, 107, 50), QColor(0, 0, 255));
    EXPECT_EQ(farbe(img, 50, 107), QColor(0, 0, 255));
    EXPECT_EQ(farbe(img, 0, 50), QColor(0, 0, 85));
    EXPECT_EQ(farbe(img, 50, 0), QColor(0, 0, 85));
    EXPECT_EQ(farbe(img, 2, 50), QColor(0, 0, 85)); // three lines
    EXPECT_EQ(farbe(img, 3, 50), QColor(128, 128, 128));
    // Selected cell 1 at x = 109.
    EXPECT_EQ(farbe(img, 159, 50), QColor(255, 128, 128));
    EXPECT_EQ(farbe(img, 109 + 107, 50), QColor(255, 0, 0));
    // The dark lines of a selected cell are half of its frame colour, 255 / 2 = 127, while the
    // unselected one takes a third, 255 / 3 = 85.
    EXPECT_EQ(farbe(img, 109, 50), QColor(127, 0, 0));
    EXPECT_EQ(farbe(img, 159, 0), QColor(127, 0, 0));
    // Between the cells the view's own background.
    EXPECT_NE(farbe(img, 108, 50), QColor(128, 128, 128));

    // Selecting repaints the cell the same way.
    view().SetMarkierung(0, 0, true);
    const QImage danach = bildschirm();
    EXPECT_EQ(farbe(danach, 50, 50), QColor(255, 128, 128));
    EXPECT_EQ(farbe(danach, 107, 50), QColor(255, 0, 0));
}

TEST_F(BildViewTest, FrameColoursFromTheSettings)
{
    // Odd components: halved for the selected dark lines, divided by 3 for the others.
    CIniFile::WriteInt(*m_pIni, SettingsKeys::Farben::RandNormal, 0x0B0A09); // r 9, g 10, b 11
    CIniFile::WriteInt(*m_pIni, SettingsKeys::Farben::RandAusgewaehlt, 0x7F7F7F);
    CHelperDrawThumbnail helper;
    // Init reads the settings, so they have to be written before it.
    helper.Init(QSize(100, 100), m_pIni.get());
    EXPECT_EQ(helper.PenNormal(), QColor(9, 10, 11));
    // Division in whole numbers: 9, 10 and 11 divided by 3 all give 3, so the three different
    // components end up equal.
    EXPECT_EQ(helper.PenNormalDunkel(), QColor(3, 3, 3));
    EXPECT_EQ(helper.PenAuswahl(), QColor(127, 127, 127));
    // 127 / 2 is cut down to 63.
    EXPECT_EQ(helper.PenAuswahlDunkel(), QColor(63, 63, 63));
    EXPECT_TRUE(helper.HatFestenPinsel(false));
    EXPECT_TRUE(helper.HatFestenPinsel(true));
}

TEST_F(BildViewTest, GradientBrushIsLaidOverEachCellAndNotKept)
{
    // A vertical gradient from red to blue (type 2).
    CIniFile::WriteString(*m_pIni, SettingsKeys::Farben::ThumbnailBrush,
        QStringLiteral("%1,%2,2,0").arg(qint32(0xFFFF0000u)).arg(qint32(0xFF0000FFu)));
    // The colours stand in the string as signed numbers, 0xFFFF0000 as -65536. The view's helper
    // takes them over with this call.
    view().GetThumbHelper().Init(m_edge, m_pIni.get());
    // A gradient depends on the place of the cell, so the helper has no brush that could serve all
    // cells.
    EXPECT_FALSE(view().GetThumbHelper().HatFestenPinsel(false));
    fuelle(8);
    liste();
    const QImage img = bildschirm();
    // The second row's cells show the same gradient as the first row's, not its continuation.
    for (int dy : { 10, 50, 95 }) {
        EXPECT_EQ(farbe(img, 50, dy), farbe(img, 50, 109 + dy)) << dy;
        EXPECT_EQ(farbe(img, 50, dy), farbe(img, 159, dy)) << dy;
    }
    // Guards the comparisons above: a single flat colour would pass them too.
    EXPECT_NE(farbe(img, 50, 10), farbe(img, 50, 95));
    // Nothing of the cells' brushes stays with the helper.
    EXPECT_FALSE(view().GetThumbHelper().HatFestenPinsel(false));
}

/// Renders the viewport into a picture filled with magenta first, so a pixel the view left
/// unpainted (it paints opaquely, without a background fill by the window system) shows.
static QImage ohneHintergrund(QWidget& viewport)
{
    QImage img(viewport.size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    // Without the flag for the window background Qt does not fill the area first, so a gap in the
    // view's own painting keeps its magenta.
    viewport.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Works as long as no cell, frame or thumbnail in the test uses pure magenta itself.
static bool hatMagenta(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == QColor(Qt::magenta).rgb())
                return true;
    return false;
}

TEST_F(BildViewTest, EveryPixelIsPaintedWhateverTheListAndPosition)
{
    // 500 px wide: four columns and 64 px to their right; 7 pictures leave a partial row.
    struct Fall
    {
        int nBilder;
        int nScroll;
        QString strPinsel; // [Farben] ThumbnailBrush, empty: the default
    };
    const Fall faelle[] = {
        { 7, 0, QString() },
        { 30, 0, QString() },
        { 30, 57, QString() }, // scrolled part of a row
        { 30, 100000, QString() }, // to the end: the last partial row at the bottom
        { 7, 0, QStringLiteral("0,0,8,1") }, // a texture, drawn cell by cell
        { 7, 0, QStringLiteral("0,0,9,0") }, // no brush at all
        { 0, 0, QString() },
    };
    for (const Fall& fall : faelle) {
        CIniFile::WriteString(*m_pIni, SettingsKeys::Farben::ThumbnailBrush, fall.strPinsel);
        // The new brush has to be read again for each case, because the helper keeps what it read
        // last.
        view().GetThumbHelper().Init(m_edge, m_pIni.get());
        doc().GetBilder().DeleteAll();
        fuelle(fall.nBilder);
        liste();
        // The bar limits the value to its range. 30 pictures make 8 rows, 8 x 109 + 1 = 873 px, so
        // 100000 becomes 873 - 500 = 373.
        view().verticalScrollBar()->setValue(fall.nScroll);
        EXPECT_FALSE(hatMagenta(ohneHintergrund(*view().viewport())))
            << fall.nBilder << " " << fall.nScroll << " " << fall.strPinsel.toStdString();
    }
}

TEST_F(BildViewTest, TransparentThumbnailPixelsShowTheCellBackground)
{
    fuelle(2);
    // 100 x 50: the left half opaque green, the right half fully transparent.
    QImage thumb(100, 50, QImage::Format_ARGB32);
    thumb.fill(Qt::transparent);
    // The painter is a temporary and ends with this statement, so the image is free again before
    // it is handed over.
    QPainter(&thumb).fillRect(QRect(0, 0, 50, 50), Qt::green);
    ASSERT_TRUE(doc().GetBilder().GetAt(0)->AdoptThumbnail(thumb));
    QImage deckend(100, 50, QImage::Format_RGB32);
    deckend.fill(Qt::yellow);
    ASSERT_TRUE(doc().GetBilder().GetAt(1)->AdoptThumbnail(deckend));
    liste();
    // Rendered over magenta: a transparent half that the view failed to back with the cell colour
    // would show through here.
    const QImage img = ohneHintergrund(*view().viewport());
    // The thumbnail sits centred: x 4 .. 103, y 29 .. 78.
    EXPECT_EQ(farbe(img, 20, 50), QColor(Qt::green));
    EXPECT_EQ(farbe(img, 80, 50), QColor(128, 128, 128));
    EXPECT_EQ(farbe(img, 109 + 80, 50), QColor(Qt::yellow));
    EXPECT_EQ(farbe(img, 109 + 80, 20), QColor(128, 128, 128));
}

TEST_F(BildViewTest, NewColoursReachCellsAlreadyPainted)
{
    fuelle(2);
    liste();
    // This first paint is part of the test: it gives the view the chance to keep cells drawn in
    // the old colours.
    EXPECT_EQ(farbe(ohneHintergrund(*view().viewport()), 107, 50), QColor(0, 0, 255));
    CIniFile::WriteInt(*m_pIni, SettingsKeys::Farben::RandNormal, 0x0000FF); // red as COLORREF
    CIniFile::WriteString(
        *m_pIni, SettingsKeys::Farben::ThumbnailBrush, QStringLiteral("%1,0,6,0").arg(qint32(0xFF00FF00u)));
    // No list hint follows. Reading the settings again has to be enough for the next paint to use
    // the new colours.
    view().GetThumbHelper().Init(m_edge, m_pIni.get());
    const QImage img = ohneHintergrund(*view().viewport());
    EXPECT_EQ(farbe(img, 107, 50), QColor(255, 0, 0));
    EXPECT_EQ(farbe(img, 50, 50), QColor(0, 255, 0));
    EXPECT_EQ(farbe(img, 109 + 107, 50), QColor(255, 0, 0));
}

// ---- status of the picture under the mouse ----

TEST_F(BildViewTest, StatusPanesOfThePictureUnderTheMouse)
{
    anlegen(QStringLiteral("urlaub"), QStringLiteral("Urlaub"), 0);
    const QString strKey = registrieren(QStringLiteral("urlaub"), QStringLiteral("Urlaub"));
    const QString strGross = m_pTmp->file(QStringLiteral("fotos/strand.jpg"));
    const QString strKlein = m_pTmp->file(QStringLiteral("fotos/haus.jpg"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(strGross).absolutePath()));
    // The files need an exact length and no valid image, because the status text reads their size
    // from disk.
    for (const auto& [strPfad, nBytes] : { std::pair { strGross, 1234567 }, std::pair { strKlein, 10 } }) {
        QFile datei(strPfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(QByteArray(nBytes, 'x'));
    }
    CBild* pUrlaub = bild(1, strGross);
    // The key links the picture to the registered database, whose title leads the status text in
    // brackets. The second picture has no key and shows its path alone.
    pUrlaub->SetText(strKey, CBild::TEXT_DBKEY);
    bild(2, strKlein);
    liste();

    maus(QEvent::MouseMove, mitte(0));
    ASSERT_FALSE(m_status.isEmpty());
    EXPECT_EQ(m_status.last(),
        QStringLiteral("[Urlaub]  ") + strGross + QStringLiteral("  (Größe: 1.234.567 Bytes)"));
    EXPECT_EQ(m_nummer, QStringLiteral("1"));
    EXPECT_EQ(m_groesse, QSize(300, 200));

    maus(QEvent::MouseMove, mitte(1));
    EXPECT_EQ(m_status.last(), strKlein + QStringLiteral("  (Größe: 10 Bytes)"));
    EXPECT_EQ(m_nummer, QStringLiteral("2"));

    // Moving inside the same cell reads nothing again.
    const qsizetype nVorher = m_status.size();
    maus(QEvent::MouseMove, mitte(1) + QPoint(5, 5));
    maus(QEvent::MouseMove, mitte(1) - QPoint(5, 5));
    EXPECT_EQ(m_status.size(), nVorher);

    // Off the cells the panes empty.
    maus(QEvent::MouseMove, QPoint(400, 400));
    EXPECT_EQ(m_status.last(), QString());
    EXPECT_EQ(m_nummer, QString());
    EXPECT_EQ(m_groesseText, QString());
}

TEST_F(BildViewTest, AudioMarksAreProbedOncePerPictureAndList)
{
    bild(1, QStringLiteral("/gibt/es/nicht/ton.png"));
    bild(2);
    bild(3);
    liste();
    // The probe happens while painting, so a paint is needed to show that none takes place.
    bildschirm();
    EXPECT_EQ(m_nAudioProben, 0); // marks off: no probe
    view().SetAudioSymbol(true);
    QImage img = bildschirm();
    // The second paint has to use the remembered answers. That includes the two negative ones,
    // otherwise the count would be 5.
    bildschirm();
    EXPECT_EQ(m_nAudioProben, 3);
    // The mark at the cell's top-left inside the frame, only where the sound is.
    EXPECT_EQ(farbe(img, 3 + 5, 3 + 2), QColor(255, 255, 224));
    EXPECT_EQ(farbe(img, 109 + 3 + 5, 3 + 2), QColor(128, 128, 128));
    // A new list hint discards the answers, even with the same pictures, so three more probes
    // follow.
    liste(true);
    bildschirm();
    EXPECT_EQ(m_nAudioProben, 6);
}

// ---- thumbnails from disk ----

TEST_F(BildViewTest, ThumbnailsFromDiskComeFromTheWorker)
{
    const QColor farben[] = { Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::darkGreen,
        Qt::darkRed, Qt::white, Qt::darkBlue, Qt::darkCyan, Qt::black };
    // Wide, high and very narrow shapes in turn, so the fit into the square cell is tested in both
    // directions.
    const QSize groessen[] = { { 320, 240 }, { 240, 320 }, { 400, 100 }, { 100, 400 } };
    int i = 0;
    for (const QColor& f : farben) {
        const QSize s = groessen[i % 4];
        CBild* p = bild(i + 1, bildDatei(QStringLiteral("bilder/b%1.png").arg(i), s, f, f));
        p->SetBildSize(s.width(), s.height());
        ++i;
    }
    // 440 px give four columns and 330 px three whole rows of 109. All twelve cells are on screen,
    // so one paint asks for every thumbnail the wait below needs.
    view().resize(440, 330);
    liste();
    // The first paint requests the thumbnails; the pixels are taken from a second one, after they
    // have arrived.
    bildschirm();
    ASSERT_TRUE(alleThumbnails());
    const QImage img = bildschirm();
    // Each cell's centre shows its picture.
    for (int k = 0; k < 8; ++k) {
        // The centre is covered by the thumbnail whatever the picture's shape, while points nearer
        // the edge may lie on the cell background.
        const QPoint c = mitte(k) - QPoint(1, 1);
        EXPECT_EQ(farbe(img, c.x(), c.y()), farben[k]) << k;
    }
    SaveScreenshot(view(), QStringLiteral("bildview-raster"));
}

TEST_F(BildViewTest, ResultsForAnOldListAreDropped)
{
    for (int k = 0; k < 6; ++k)
        bild(k + 1, bildDatei(QStringLiteral("bilder/c%1.png").arg(k), QSize(200, 150), Qt::red, Qt::red));
    liste();
    bildschirm(); // the decodes start
    // The list changes before any result arrives. No paint may start the new list's own
    // decodes while the old results could still come in.
    view().viewport()->setUpdatesEnabled(false);
    // The pictures are the same objects as before. A late result therefore has to be recognised by
    // the list it was requested for and not by its picture.
    liste();
    // Waits until the worker is idle, so the old results exist and had the chance to be delivered.
    ASSERT_TRUE(QTest::qWaitFor([this] { return view().GetDekoder().busyCount() == 0; }, 10000));
    // Results reach the view through the event loop. The two rounds also deliver events that the
    // first round posts.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    for (const CBild* p : doc().GetBilder())
        EXPECT_FALSE(p->HasThumbnail());
    // Painting the new list asks again.
    view().viewport()->setUpdatesEnabled(true);
    // Shows that a dropped result is not taken for a finished or failed one: the next paint
    // requests the picture again.
    bildschirm();
    EXPECT_TRUE(alleThumbnails());
}

} // namespace
