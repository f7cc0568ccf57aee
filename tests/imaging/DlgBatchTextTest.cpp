// The batch caption's settings dialog on real widgets offscreen: which picture it previews, the
// preview's size under the four size rules, which controls a text source switches on, the
// date-format dialog, OK writing [TextBatch] and "Abbrechen" writing nothing, the dialog without
// any picture, and the screenshot.

#include "imaging/DlgBatchText.h"
#include "core/util/FormatDatum.h"
#include "imaging/ImagingIds.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

using namespace Qt::StringLiterals;

namespace {

// Puts CDlgBatchText through its settings with generated one-colour pictures and reads the outcome
// from its accessors and from the ini section named here. A test adds its pictures first,
// constructs the dialog, sets members such as the size mode, and then calls OnInitDialog, because
// the preview is made from what the list and those members hold at that moment. Clicks on the real
// controls then drive the text source, the stored keys and the full-size composite.
const QString kBtbSektion = u"TextBatch"_s;

class DlgBatchTextTest : public BildbearbeitungFixture
{
protected:
    // Only constructs the dialog; the caller runs OnInitDialog itself, so that members can still
    // be set in between.
    std::unique_ptr<CDlgBatchText> dialog(ImagingDienste dienste = {})
    {
        auto dlg = std::make_unique<CDlgBatchText>(&m_liste, std::move(dienste));
        return dlg;
    }
    CBild* bild(const QString& name, QSize groesse, QColor farbe)
    {
        CBild* p = neuesBild(name, einfarbig(groesse.width(), groesse.height(), farbe));
        // The fixed date lets a test compute the expected caption with FormatDatum.
        p->SetDatum(COleDateTime(2024, 8, 1, 12, 30, 0));
        return p;
    }
    static void quelle(CDlgBatchText& d, int n)
    {
        // The radio buttons have consecutive ids, so n is the offset from the first one. click()
        // emits clicked() as a user would, which setChecked() does not.
        static_cast<QRadioButton*>(d.Ctrl(Res::IDC_BTB_QUELLE0 + n))->click();
    }
};

TEST_F(DlgBatchTextTest, PreviewsTheFirstShownOrTheFirstMarkedPicture)
{
    CBild* p1 = bild(u"a.png"_s, QSize(400, 300), Qt::white);
    CBild* p2 = bild(u"b.png"_s, QSize(400, 300), Qt::white);
    // Only the second picture is marked, so the default run and the marked-only run must give
    // different paths.
    p2->m_nFlags |= CBild::FLAG_SELECTED;
    {
        auto dlg = dialog();
        dlg->OnInitDialog();
        EXPECT_EQ(dlg->VorschauPfad(), p1->GetBildPath());
    }
    auto dlg = dialog();
    dlg->m_bNurMarkiert = true;
    dlg->OnInitDialog();
    EXPECT_EQ(dlg->VorschauPfad(), p2->GetBildPath());
    // The picture is loaded only while the preview is made.
    EXPECT_EQ(p2->GetBitmap(), nullptr);
}

TEST_F(DlgBatchTextTest, ThePreviewHasTheSizeTheConversionWrites)
{
    struct Fall
    {
        int nMode, nProzent, nBreite, nHoehe;
        QSize erwartet;
    };
    // Traced for 1000 x 800: mode 0 takes 50 percent, giving 500 x 400. Mode 1 fits into 640 x 480
    // with the smaller factor, min(0.64, 0.6) = 0.6, giving 600 x 480. Mode 2 keeps the size, and
    // the size of mode 3 does not keep the aspect. A -1 marks a value the mode does not use.
    const Fall faelle[] = {
        { 0, 50, -1, -1, { 500, 400 } },
        { 1, -1, 640, 480, { 600, 480 } },
        { 2, -1, -1, -1, { 1000, 800 } },
        { 3, -1, -1, -1, { 1635, 1430 } },
    };
    // The size rule is checked alone first, so a failure here points to the arithmetic and not to
    // the preview.
    for (const Fall& f : faelle)
        EXPECT_EQ(
            CDlgBatchText::KonvertierteGroesse(QSize(1000, 800), f.nMode, f.nProzent, f.nBreite, f.nHoehe),
            f.erwartet)
            << f.nMode;
    bild(u"gross.png"_s, QSize(1000, 800), QColor(20, 90, 160));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nMode);
        auto dlg = dialog();
        dlg->m_nSizeMode = f.nMode;
        dlg->m_nProzent = f.nProzent;
        dlg->m_nBreite = f.nBreite;
        dlg->m_nHoehe = f.nHoehe;
        dlg->OnInitDialog();
        EXPECT_EQ(dlg->VorschauBitmap().size(), f.erwartet);
        // Fitted into the area less 2 on each side; the scale is the mean of both ratios.
        const QRect a = dlg->RectAnzeige();
        // At least one side must fill its limit. For 500 x 400 the factors are 476/500 = 0.952 and
        // 356/400 = 0.89; the smaller one wins and gives 445 x 356.
        EXPECT_TRUE(a.width() == 476 || a.height() == 356) << a.width() << "x" << a.height();
        // The rectangle has whole pixels, so its two ratios can differ slightly, hence the mean.
        EXPECT_NEAR(dlg->Scale(),
            (double(a.width()) / f.erwartet.width() + double(a.height()) / f.erwartet.height()) / 2, 1e-9);
        // The box at bottom right, drawn at the converted picture's resolution.
        EXPECT_EQ(dlg->RectKasten().right(), a.right());
        EXPECT_EQ(dlg->RectKasten().bottom(), a.bottom());
        EXPECT_EQ(dlg->KastenBild().size(), dlg->KastenGroesse());
    }
}

TEST_F(DlgBatchTextTest, TheSourceSwitchesTheDateFormatAndTheFixedText)
{
    bild(u"a.png"_s, QSize(400, 300), Qt::white)->SetText(u"Am Strand"_s, 0);
    auto dlg = dialog();
    dlg->OnInitDialog();
    dlg->show();
    struct Fall
    {
        int nQuelle;
        bool bFormat;
        bool bFest;
        QString text;
    };
    // Source 0 comes last on purpose: it leaves the date-format button enabled for the click after
    // the loop.
    const Fall faelle[] = {
        { 1, false, true, u"Mein Bildtext"_s },
        { 2, false, false, u"Am Strand"_s },
        { 7, false, false, QString() },
        { 0, true, false, FormatDatum(COleDateTime(2024, 8, 1, 12, 30, 0), 0) },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nQuelle);
        quelle(*dlg, f.nQuelle);
        EXPECT_EQ(dlg->Ctrl(Res::IDC_BTB_DATUMSFORMAT)->isEnabled(), f.bFormat);
        EXPECT_EQ(dlg->Ctrl(Res::IDC_BTB_FEST)->isEnabled(), f.bFest);
        EXPECT_EQ(dlg->Text(), f.text);
        // An empty text must leave no box at all, not an empty one.
        EXPECT_EQ(dlg->KastenBild().isNull(), f.text.isEmpty());
    }
    // The date-format dialog: the date in the chosen format.
    int nGefragt = -1;
    // Stands in for the modal format dialog: it records the format it is given, 0 at first, and
    // answers 5, which must reach both the parameters and the text.
    dlg->m_datumsformatDialog = [&](QWidget*, int n) -> std::optional<int> {
        nGefragt = n;
        return 5;
    };
    static_cast<QPushButton*>(dlg->Ctrl(Res::IDC_BTB_DATUMSFORMAT))->click();
    EXPECT_EQ(nGefragt, 0);
    EXPECT_EQ(dlg->Parameter().nDatumFormat, 5);
    EXPECT_EQ(dlg->Text(), FormatDatum(COleDateTime(2024, 8, 1, 12, 30, 0), 5));
    EXPECT_TRUE(SaveScreenshot(*dlg, u"batchtext"_s));
}

TEST_F(DlgBatchTextTest, OkWritesEveryKeyAndCancelNone)
{
    bild(u"a.png"_s, QSize(400, 300), Qt::white);
    {
        auto dlg = dialog();
        dlg->OnInitDialog();
        static_cast<QSpinBox*>(dlg->Ctrl(Res::IDC_BTB_RAND_X))->setValue(12);
        static_cast<QPushButton*>(dlg->Ctrl(2))->click();
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
    }
    // Has to be checked before the second dialog, whose OK fills the section.
    EXPECT_TRUE(m_pIni->GetKeyNames(kBtbSektion).isEmpty());
    auto dlg = dialog();
    dlg->OnInitDialog();
    static_cast<QSpinBox*>(dlg->Ctrl(Res::IDC_BTB_RAND_X))->setValue(12);
    quelle(*dlg, 6);
    static_cast<QPushButton*>(dlg->Ctrl(1))->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Only two controls were changed, yet all 14 keys are there: OK also stores the untouched
    // values.
    EXPECT_EQ(m_pIni->GetKeyNames(kBtbSektion).size(), 14);
    EXPECT_EQ(m_pIni->GetInt(kBtbSektion, u"TextRandX"_s, -1), 12);
    EXPECT_EQ(m_pIni->GetInt(kBtbSektion, u"TextStelle"_s, -1), 6);
}

TEST_F(DlgBatchTextTest, WithoutAPictureItOpensOnGreyAndStillStores)
{
    auto dlg = dialog();
    dlg->OnInitDialog();
    ASSERT_FALSE(dlg->VorschauBitmap().isNull());
    EXPECT_EQ(dlg->VorschauBitmap().pixel(5, 5), qRgb(128, 128, 128));
    EXPECT_FALSE(dlg->Ctrl(Res::IDC_BB_VORSCHAU)->isEnabled());
    // A fixed text needs no picture, so the box is drawn even on the grey area.
    quelle(*dlg, 1);
    EXPECT_FALSE(dlg->KastenBild().isNull());
    static_cast<QSpinBox*>(dlg->Ctrl(Res::IDC_BTX_RANDBREITE))->setValue(3);
    static_cast<QPushButton*>(dlg->Ctrl(1))->click();
    EXPECT_EQ(m_pIni->GetInt(kBtbSektion, u"RandBreite"_s, -1), 3);
    EXPECT_EQ(m_pIni->GetInt(kBtbSektion, u"TextStelle"_s, -1), 1);
}

TEST_F(DlgBatchTextTest, VorschauShowsTheCompositeAtFullSize)
{
    bild(u"a.png"_s, QSize(800, 600), QColor(0, 0, 0));
    CBild* pGezeigt = nullptr;
    ImagingDienste dienste;
    // The pointer is used after the click has returned, so the dialog must keep the preview
    // picture alive beyond this call.
    dienste.bildfensterZeigen = [&](CBild& vorschau, QWidget*) { pGezeigt = &vorschau; };
    auto dlg = dialog(dienste);
    // Half of 800 x 600 gives the 400 x 300 expected of the composite.
    dlg->m_nSizeMode = 0;
    dlg->m_nProzent = 50;
    dlg->OnInitDialog();
    ASSERT_TRUE(dlg->Ctrl(Res::IDC_BB_VORSCHAU)->isEnabled());
    static_cast<QPushButton*>(dlg->Ctrl(Res::IDC_BB_VORSCHAU))->click();
    ASSERT_NE(pGezeigt, nullptr);
    EXPECT_EQ(dlg->Komposit().size(), QSize(400, 300));
    EXPECT_EQ(pGezeigt->GetText(CBild::TEXT_DATEINAME), dlg->VorschauPfad());
    // The box lies at the bottom right of the full-size picture, within the rounding of the scale.
    const QImage k = dlg->Komposit();
    // The last pixel is (399, 299); probing one further in leaves room for rounding.
    EXPECT_NE(k.pixel(398, 298), qRgb(0, 0, 0));
    EXPECT_EQ(k.pixel(5, 5), qRgb(0, 0, 0));
}

} // namespace
