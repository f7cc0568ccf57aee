// The external-editing dialog on the clipboard: the copy starts as a 1 : 1 copy of the source,
// the dialog's own copy on the clipboard (however often the clipboard announces it) and an
// emptied clipboard are no change, a picture of another owner is one (fetched at once with
// "Auto", else only announced by 2540), PNG and BMP bytes are read, a picture beyond the load
// budget is refused with message 450 and leaves the copy, navigation makes the copy a fresh copy
// of the new picture, and closing while waiting stops the watch and stores "Auto". Other owners
// are played by the test putting data on the clipboard.

#include "imaging/DlgBBExtern.h"
#include "imaging/ImagingIds.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QBuffer>
#include <QtCore/QMimeData>
#include <QtCore/QtEndian>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

class ExternPruefling : public CDlgBBExtern
{
public:
    using CDlgBBExtern::CDlgBBExtern;
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

class DlgBBExternTest : public BildbearbeitungFixture
{
protected:
    void SetUp() override
    {
        BildbearbeitungFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        BildbearbeitungFixture::TearDown();
    }
    std::unique_ptr<ExternPruefling> extern_(CBild* pBild)
    {
        auto dlg = std::make_unique<ExternPruefling>(&m_liste, ImagingDienste {});
        dlg->SetBild(pBild);
        if (!dlg->Starten())
            return nullptr;
        dlg->show();
        return dlg;
    }
    static QWidget* ctl(QWidget& dlg, int nID) { return dlg.findChild<QWidget*>(u"ctl_%1"_s.arg(nID)); }
    static void klick(QWidget& dlg, int nID)
    {
        QWidget* p = ctl(dlg, nID);
        ASSERT_NE(p, nullptr) << nID;
        QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(6, p->height() / 2));
    }
    static QImage kopie(const CDlgBBExtern& dlg)
    {
        const GdiBitmap* p = dlg.GetBitmapKopie();
        return p ? p->image.convertToFormat(QImage::Format_RGB32) : QImage();
    }
    /// Lets the watch tick a few times.
    static void ticken() { QTest::qWait(3 * CDlgBBExtern::kTakt); }
    static QImage quadranten(int w, int h)
    {
        QImage bild(w, h, QImage::Format_RGB32);
        bild.fill(Qt::white);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bild.setPixel(x, y,
                    x < w / 2 ? (y < h / 2 ? qRgb(200, 0, 0) : qRgb(0, 160, 0))
                              : (y < h / 2 ? qRgb(0, 0, 220) : qRgb(240, 240, 0)));
        return bild;
    }
    static QByteArray kodiert(const QImage& bild, const char* format)
    {
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        bild.save(&puffer, format);
        return bytes;
    }
    /// A BMP header that announces `w` x `h` pixels of 24 bits, with a few bytes of pixels.
    static QByteArray bmpKopf(qint32 w, qint32 h)
    {
        QByteArray b(54 + 16, '\0');
        auto setze = [&b](int at, quint32 v, int n) {
            for (int i = 0; i < n; ++i)
                b[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        b[0] = 'B';
        b[1] = 'M';
        setze(2, quint32(b.size()), 4);
        setze(10, 54, 4);
        setze(14, 40, 4);
        setze(18, quint32(w), 4);
        setze(22, quint32(h), 4);
        setze(26, 1, 2);
        setze(28, 24, 2);
        return b;
    }
    /// Another program's data on the clipboard: `format` with `bytes`.
    static void fremdeDaten(const QString& format, const QByteArray& bytes)
    {
        auto* pDaten = new QMimeData;
        pDaten->setData(format, bytes);
        QGuiApplication::clipboard()->setMimeData(pDaten);
    }
};

TEST_F(DlgBBExternTest, StartsWithAOneToOneCopyAndReadsAuto)
{
    struct Fall
    {
        const char* name;
        const char* wert; // null: the key is missing
        bool bAuto;
    };
    const Fall faelle[] = { { "fehlt", nullptr, true }, { "an", "1", true }, { "aus", "0", false } };
    const QImage quelle = quadranten(60, 40);
    CBild* pBild = neuesBild(u"a.png"_s, quelle);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.wert)
            m_pIni->WriteString(u"BB_EXTERN"_s, u"Auto"_s, QString::fromLatin1(f.wert));
        auto dlg = extern_(pBild);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->IsAuto(), f.bAuto);
        EXPECT_EQ(qobject_cast<QCheckBox*>(ctl(*dlg, Res::IDC_EX_AUTO))->isChecked(), f.bAuto);
        EXPECT_FALSE(ctl(*dlg, Res::IDC_EX_HOLEN)->isEnabled());
        EXPECT_FALSE(dlg->Wartet());
        EXPECT_EQ(kopie(*dlg), quelle);
        EXPECT_TRUE(qobject_cast<QPushButton*>(ctl(*dlg, Res::IDC_BB_EXPORT))->isDefault());
    }
}

TEST_F(DlgBBExternTest, ItsOwnCopyAndAnEmptiedClipboardAreNoChange)
{
    const QImage quelle = quadranten(60, 40);
    auto dlg = extern_(neuesBild(u"a.png"_s, quelle));
    ASSERT_TRUE(dlg);
    klick(*dlg, Res::IDC_EX_ORIGINAL_KOPIEREN);
    QClipboard* pAblage = QGuiApplication::clipboard();
    EXPECT_EQ(pAblage->image().convertToFormat(QImage::Format_RGB32), quelle);
    EXPECT_TRUE(dlg->Wartet());
    // The clipboard announcing its data again is no change while they are the dialog's.
    emit pAblage->dataChanged();
    ticken();
    EXPECT_FALSE(ctl(*dlg, Res::IDC_EX_HOLEN)->isEnabled());
    EXPECT_TRUE(dlg->Wartet());
    // Copying the copy starts a new wait with the new data, again no change.
    klick(*dlg, Res::IDC_EX_KOPIE_KOPIEREN);
    ticken();
    EXPECT_FALSE(ctl(*dlg, Res::IDC_EX_HOLEN)->isEnabled());
    // Another program empties the clipboard, or puts text there: still no change.
    pAblage->clear();
    ticken();
    pAblage->setText(u"Text"_s);
    ticken();
    EXPECT_FALSE(ctl(*dlg, Res::IDC_EX_HOLEN)->isEnabled());
    EXPECT_TRUE(dlg->Wartet());
    EXPECT_EQ(kopie(*dlg), quelle);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

TEST_F(DlgBBExternTest, AnotherOwnersPictureIsFetchedOrAnnounced)
{
    const QImage quelle = quadranten(60, 40);
    const QImage bearbeitet = quelle.mirrored(true, false);
    struct Fall
    {
        const char* name;
        QString format;
        QByteArray bytes;
        bool bAuto;
        bool bAbgelehnt; // message 450, the copy stays
    };
    const Fall faelle[] = {
        { "png, Auto", u"image/png"_s, kodiert(bearbeitet, "PNG"), true, false },
        { "png, ohne Auto", u"image/png"_s, kodiert(bearbeitet, "PNG"), false, false },
        { "nur bmp", u"image/bmp"_s, kodiert(bearbeitet, "BMP"), true, false },
        { "bmp 60000 x 60000", u"image/bmp"_s, bmpKopf(60000, 60000), true, true },
    };
    CBild* pBild = neuesBild(u"a.png"_s, quelle);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.shown.clear();
        auto dlg = extern_(pBild);
        ASSERT_TRUE(dlg);
        dlg->SetAuto(f.bAuto);
        klick(*dlg, Res::IDC_EX_ORIGINAL_KOPIEREN);
        ASSERT_TRUE(dlg->Wartet());
        fremdeDaten(f.format, f.bytes);
        ticken();
        EXPECT_FALSE(dlg->Wartet()) << "the watch stops at the change";
        EXPECT_TRUE(ctl(*dlg, Res::IDC_EX_HOLEN)->isEnabled());
        if (!f.bAuto) {
            // Only announced: the copy stays until the user fetches.
            EXPECT_EQ(kopie(*dlg), quelle);
            klick(*dlg, Res::IDC_EX_HOLEN);
        }
        if (f.bAbgelehnt) {
            ASSERT_EQ(m_feedback.shown.size(), 1);
            EXPECT_EQ(m_feedback.shown[0].second, u"Die Bildkopie kann nicht gebildet werden"_s);
            EXPECT_EQ(kopie(*dlg), quelle);
        } else {
            EXPECT_TRUE(m_feedback.shown.isEmpty());
            EXPECT_EQ(kopie(*dlg), bearbeitet);
        }
        EXPECT_TRUE(ctl(*dlg, Res::IDC_EX_HOLEN)->isEnabled()) << "2540 stays on after the fetch";
        // "Rücksetzen" makes the copy a fresh copy of the source.
        klick(*dlg, Res::IDC_BB_RUECKSETZEN);
        EXPECT_EQ(kopie(*dlg), quelle);
    }
}

TEST_F(DlgBBExternTest, NavigationMakesTheCopyAFreshCopyOfTheNewPicture)
{
    const QImage erstes = quadranten(60, 40);
    const QImage zweites = quadranten(30, 50).mirrored(true, false);
    CBild* pErstes = neuesBild(u"a.png"_s, erstes);
    neuesBild(u"b.png"_s, zweites);
    auto dlg = extern_(pErstes);
    ASSERT_TRUE(dlg);
    dlg->SetAuto(true);
    klick(*dlg, Res::IDC_EX_ORIGINAL_KOPIEREN);
    fremdeDaten(u"image/png"_s, kodiert(quadranten(8, 8), "PNG"));
    ticken();
    ASSERT_EQ(kopie(*dlg).size(), QSize(8, 8));
    klick(*dlg, Res::IDC_BB_NAECHSTES);
    EXPECT_EQ(kopie(*dlg), zweites);
    klick(*dlg, Res::IDC_BB_ERSTES);
    EXPECT_EQ(kopie(*dlg), erstes);
}

TEST_F(DlgBBExternTest, ClosingWhileWaitingStopsTheWatchAndStoresAuto)
{
    m_pIni->WriteString(u"BB_EXTERN"_s, u"Auto"_s, u"1"_s);
    auto dlg = extern_(neuesBild(u"a.png"_s, quadranten(40, 30)));
    ASSERT_TRUE(dlg);
    klick(*dlg, Res::IDC_EX_ORIGINAL_KOPIEREN);
    ASSERT_TRUE(dlg->Wartet());
    klick(*dlg, Res::IDC_EX_AUTO);
    ASSERT_FALSE(qobject_cast<QCheckBox*>(ctl(*dlg, Res::IDC_EX_AUTO))->isChecked());
    dlg->reject();
    EXPECT_FALSE(dlg->Wartet());
    EXPECT_EQ(m_pIni->GetString(u"BB_EXTERN"_s, u"Auto"_s, QString()), u"0"_s);
    // A picture arriving afterwards changes nothing.
    fremdeDaten(u"image/png"_s, kodiert(quadranten(8, 8), "PNG"));
    ticken();
    EXPECT_EQ(dlg->GetBitmapKopie(), nullptr);
}

TEST_F(DlgBBExternTest, Screenshot)
{
    auto dlg = extern_(neuesBild(u"a.png"_s, quadranten(200, 150)));
    ASSERT_TRUE(dlg);
    klick(*dlg, Res::IDC_EX_ORIGINAL_KOPIEREN);
    fremdeDaten(u"image/png"_s, kodiert(quadranten(200, 150).mirrored(true, true), "PNG"));
    ticken();
    EXPECT_TRUE(SaveScreenshot(*dlg, u"bb_extern"_s));
}

} // namespace
