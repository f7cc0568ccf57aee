/*
 * Adjusts a picture through one set of attributes, a colour matrix plus gamma, built from five
 * sliders, with optional sharpening before it. Two paths share m_attribute and m_nSchaerfe: the
 * preview applies them to a copy scaled to m_rectVorschau whenever it is painted, and
 * BerechneKopie applies them to the full-size source when GetBitmapKopie is asked for the result.
 * The preview depends on an order: the rectangle must be known before NeuesVorschauBild scales the
 * picture into it, and ApplyAttribute must follow a slider change before the next paint.
 */
#include "imaging/DlgBBHellKontrast.h"

#include "core/diag/MyWaitCursor.h"
#include "core/image/ColorMatrix.h"
#include "core/image/GaussFilter.h"
#include "core/image/UtilBitmap.h"
#include "imaging/ImagingIds.h"
#include "ui/controls/MyQualityButton.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

using namespace Qt::StringLiterals;

namespace {

/// One row of the slider table.
struct HkZeile
{
    const char16_t* name;
    int nSlider, nEdit, nZoom, nReset;
    int nMin, nMax, nStart;
    // The step for the full range; SetzeRegler uses a fifth of it while "Zoom" is checked, so 10
    // becomes 2.
    int nSchritt;
    // The divisor turns a slider position into the value used for the matrix: contrast 100 / 100
    // is 1.0, while the hue has divisor 1 and uses its position as it is.
    int nTeiler, nStellen;
};

// Indexed by Zeile, so the order of the rows must match that enum.
constexpr HkZeile kHkZeilen[CDlgBBHellKontrast::ANZAHL_ZEILEN] = {
    { u"Kontrast", Res::IDC_HK_KONTRAST, Res::IDC_HK_KONTRAST_EDIT, Res::IDC_HK_ZOOM_KONTRAST,
        Res::IDC_HK_RESET_KONTRAST, 20, 400, 100, 10, 100, 2 },
    { u"Helligkeit", Res::IDC_HK_HELLIGKEIT, Res::IDC_HK_HELLIGKEIT_EDIT, Res::IDC_HK_ZOOM_HELLIGKEIT,
        Res::IDC_HK_RESET_HELLIGKEIT, -100, 100, 0, 10, 100, 2 },
    { u"Farbsättigung", Res::IDC_HK_SAETTIGUNG, Res::IDC_HK_SAETTIGUNG_EDIT, Res::IDC_HK_ZOOM_SAETTIGUNG,
        Res::IDC_HK_RESET_SAETTIGUNG, 0, 400, 100, 10, 100, 2 },
    { u"Farbton", Res::IDC_HK_FARBTON, Res::IDC_HK_FARBTON_EDIT, Res::IDC_HK_ZOOM_FARBTON,
        Res::IDC_HK_RESET_FARBTON, -180, 180, 0, 10, 1, 0 },
    { u"Gamma", Res::IDC_HK_GAMMA, Res::IDC_HK_GAMMA_EDIT, Res::IDC_HK_ZOOM_GAMMA, Res::IDC_HK_RESET_GAMMA,
        20, 400, 100, 10, 100, 2 },
};

// The groups, the sharpening radios and the buttons keep their distance to the bottom edge; the
// preview grows with the dialog.
const RESIZE_EINTRAG kHkResize[] = {
    { Res::IDC_HK_GRUPPE_EINSTELLUNGEN, 1, 0, 100, 0, 100 },
    { Res::IDC_HK_GRUPPE_NAVIGATION, 1, 0, 100, 0, 100 },
    { Res::IDC_HK_GRUPPE_SCHARF, 1, 0, 100, 0, 100 },
    { Res::IDC_BB_VORSCHAU, 0, 0, 100, 0, 100 },
    { Res::IDC_BB_EXPORT, 0, 0, 100, 0, 100 },
    { Res::IDC_BB_IMPORT, 0, 0, 100, 0, 100 },
    { Res::IDC_BB_QUALITAET, 0, 0, 100, 0, 100 },
    { 2, 0, 0, 100, 0, 100 },
    { Res::IDC_BB_RUECKSETZEN, 0, 0, 100, 0, 100 },
    { 0, 0, 0, 0, 0, 0 },
};

} // namespace

CDlgBBHellKontrast::CDlgBBHellKontrast(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_HELLKONTRAST, pListe, std::move(dienste), parent)
{
    setWindowTitle(u"Kontrast, Helligkeit, Farbsättigung, Farbton, Gamma"_s);
    auto* pPlatz = new QFrame(this);
    pPlatz->setObjectName(u"ctl_%1"_s.arg(Res::IDC_HK_VORSCHAU));
    pPlatz->setGeometry(12, 12, 600, 300);

    auto* pEinstellungen = new QGroupBox(u"Bildeinstellungen"_s, this);
    pEinstellungen->setObjectName(u"ctl_%1"_s.arg(Res::IDC_HK_GRUPPE_EINSTELLUNGEN));
    pEinstellungen->setGeometry(10, 400, 580, 196);
    for (int i = 0; i < ANZAHL_ZEILEN; ++i) {
        const HkZeile& z = kHkZeilen[i];
        const int y = 424 + i * 33;
        auto* pText = new QLabel(QString::fromUtf16(z.name), this);
        pText->setGeometry(20, y, 100, 26);
        auto* pSlider = new QSlider(Qt::Horizontal, this);
        pSlider->setObjectName(u"ctl_%1"_s.arg(z.nSlider));
        pSlider->setGeometry(122, y, 236, 26);
        auto* pEdit = new QLineEdit(this);
        pEdit->setObjectName(u"ctl_%1"_s.arg(z.nEdit));
        pEdit->setGeometry(364, y, 56, 26);
        auto* pZoom = new QCheckBox(u"Zoom"_s, this);
        pZoom->setObjectName(u"ctl_%1"_s.arg(z.nZoom));
        pZoom->setGeometry(428, y, 64, 26);
        m_pZoom[std::size_t(i)] = pZoom;
        // The lambdas below run long after the loop has ended, so they capture this copy of the
        // row and not the counter.
        const auto zeile = Zeile(i);
        // Toggling the zoom keeps the current position and only changes the range around it; the
        // button below goes back to the start value.
        connect(pZoom, &QCheckBox::clicked, this, [this, zeile] { SetzeRegler(zeile, false); });
        QPushButton* pReset = Knopf(z.nReset, u"Rücksetzen"_s, QRect(496, y, 86, 26));
        connect(pReset, &QPushButton::clicked, this, [this, zeile] { SetzeRegler(zeile, true); });
        m_regler[std::size_t(i)].SubclassDlgItems(this, z.nSlider, z.nEdit);
        connect(&m_regler[std::size_t(i)], &CRegler::ReglerMsg, this, [this](CRegler*) {
            // A slider moved: the preview answers at once.
            ApplyAttribute();
            // repaint paints within this call, where update would wait for the event loop. Until
            // OnInitDialog has set the rectangle it is empty and there is nothing to paint.
            if (!m_rectVorschau.isEmpty())
                repaint(m_rectVorschau.adjusted(-5, -5, 5, 5));
        });
    }

    auto* pScharf = new QGroupBox(u"Scharfzeichnen"_s, this);
    pScharf->setObjectName(u"ctl_%1"_s.arg(Res::IDC_HK_GRUPPE_SCHARF));
    pScharf->setGeometry(600, 400, 170, 132);
    const struct
    {
        int nID;
        const char16_t* text;
    } radios[] = { { Res::IDC_HK_SCHARF_OHNE, u"ohne" }, { Res::IDC_HK_SCHARF_WENIG, u"wenig" },
        { Res::IDC_HK_SCHARF_NORMAL, u"normal" }, { Res::IDC_HK_SCHARF_STARK, u"stark" } };
    for (int i = 0; i < 4; ++i) {
        auto* p = new QRadioButton(QString::fromUtf16(radios[i].text), this);
        p->setObjectName(u"ctl_%1"_s.arg(radios[i].nID));
        p->setGeometry(612, 422 + i * 26, 110, 24);
        // The index is the value of m_nSchaerfe, so 0 must stay the radio without sharpening:
        // VorschauGezeichnet tests for it.
        m_pSchaerfe[std::size_t(i)] = p;
        connect(p, &QRadioButton::clicked, this, [this] {
            UpdateData(true);
            InvalidateVorschau();
        });
    }

    auto* pNavigation = new QGroupBox(u"Navigation (Bildwechsel)"_s, this);
    pNavigation->setObjectName(u"ctl_%1"_s.arg(Res::IDC_HK_GRUPPE_NAVIGATION));
    pNavigation->setGeometry(600, 538, 170, 58);
    const struct
    {
        int nID;
        const char16_t* text;
    } navigation[] = { { Res::IDC_BB_ERSTES, u"|<" }, { Res::IDC_BB_VORHERIGES, u"<" },
        { Res::IDC_BB_NAECHSTES, u">" }, { Res::IDC_BB_LETZTES, u">|" } };
    for (int i = 0; i < 4; ++i)
        Knopf(navigation[i].nID, QString::fromUtf16(navigation[i].text), QRect(610 + i * 38, 562, 34, 26));

    // The column of the base's buttons.
    const int nX = 780, nBreite = 150;
    const struct
    {
        int nID;
        const char16_t* text;
    } knoepfe[]
        = { { Res::IDC_BB_RUECKSETZEN, u"Rücksetzen" }, { Res::IDC_BB_EXPORT, u"Kopie exportieren ..." },
              { Res::IDC_BB_VORSCHAU, u"Vorschau" }, { Res::IDC_BB_IMPORT, u"Import in Datenbank" } };
    int y = 400;
    for (const auto& k : knoepfe) {
        Knopf(k.nID, QString::fromUtf16(k.text), QRect(nX, y, nBreite, 26));
        y += 32;
    }
    auto* pQualitaet = new CMyQualityButton(this);
    pQualitaet->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_QUALITAET));
    pQualitaet->setGeometry(nX, y, nBreite, 26);
    Knopf(2, u"Abbrechen"_s, QRect(nX, 570, nBreite, 26));
    resize(940, 606);
}

CDlgBBHellKontrast::~CDlgBBHellKontrast() = default;

void CDlgBBHellKontrast::OnInitDialog()
{
    CBasisBildbearbeitung::OnInitDialog();
    if (m_bAbbruch)
        return;
    // Done once, since the placeholder exists only the first time. The flag also holds back Layout
    // and resizeEvent until the rectangle has a real position.
    if (!m_bVorschauBekannt) {
        // The preview takes the placeholder's place; the placeholder goes.
        if (QWidget* pPlatz = findChild<QWidget*>(u"ctl_%1"_s.arg(Res::IDC_HK_VORSCHAU))) {
            m_rectVorschau = pPlatz->geometry();
            delete pPlatz;
        }
        m_bVorschauBekannt = true;
        InitResize(kHkResize);
    }
    // The slider backgrounds, left to right.
    const Argb grau(0xFF1E1E1Eu), weiss(0xFFFFFFFFu), schwarz(0xFF000000u), rot(0xFFFF0000u),
        gruen(0xFF00FF00u);
    const struct
    {
        Zeile z;
        Argb von, bis;
    } farben[] = { { KONTRAST, grau, weiss }, { HELLIGKEIT, grau, weiss }, { SAETTIGUNG, schwarz, rot },
        { FARBTON, rot, gruen }, { GAMMA, weiss, grau } };
    for (const auto& f : farben) {
        QSlider* pSlider = GetRegler(f.z).Slider();
        if (!pSlider)
            continue;
        QPalette palette = pSlider->palette();
        // The gradient is made for the size the slider has now. It shows only because
        // setAutoFillBackground below makes Qt fill the widget with the Window brush.
        palette.setBrush(QPalette::Window, CUtilBitmap::CreateGradientBrush(pSlider->size(), f.von, f.bis));
        pSlider->setPalette(palette);
        pSlider->setAutoFillBackground(true);
    }
    // Layout comes first because NeuesVorschauBild scales the picture to the rectangle that Layout
    // determines.
    Layout();
    ApplyAttribute();
    NeuesVorschauBild();
}

// Moves the sharpening choice between radios and m_nSchaerfe; the sliders are not part of it and
// are read directly by ApplyAttribute.
bool CDlgBBHellKontrast::UpdateData(bool bSpeichern)
{
    for (int i = 0; i < 4; ++i) {
        QRadioButton* p = m_pSchaerfe[std::size_t(i)];
        if (bSpeichern && p->isChecked())
            m_nSchaerfe = i;
        if (!bSpeichern)
            p->setChecked(i == m_nSchaerfe);
    }
    return true;
}

void CDlgBBHellKontrast::SetSchaerfe(int nWahl)
{
    // Values outside the four radios are pulled to the nearest one: -1 gives 0 and 7 gives 3.
    m_nSchaerfe = std::clamp(nWahl, 0, 3);
    UpdateData(false);
    InvalidateVorschau();
}

// With zoom, the range reaches a tenth of the full span to each side of nPos, cut off at the row's
// limits. For contrast the tenth is (400 - 20) / 10 = 38, so position 100 gives 62 to 138 and
// position 390 gives 352 to 400.
std::pair<int, int> CDlgBBHellKontrast::Bereich(Zeile z, int nPos, bool bZoom)
{
    const HkZeile& zeile = kHkZeilen[z];
    if (!bZoom)
        return { zeile.nMin, zeile.nMax };
    const int g = (zeile.nMax - zeile.nMin) / 10;
    return { std::max(zeile.nMin, nPos - g), std::min(zeile.nMax, nPos + g) };
}

void CDlgBBHellKontrast::SetzeRegler(Zeile z, bool bReset)
{
    // Fetches the sharpening choice from the radios first, because UpdateData(false) further down
    // writes m_nSchaerfe back to them.
    if (!UpdateData(true))
        return;
    const HkZeile& zeile = kHkZeilen[z];
    CRegler& regler = GetRegler(z);
    QCheckBox* pZoom = m_pZoom[std::size_t(z)];
    int nPos = regler.GetPos();
    if (bReset) {
        regler.SubclassDlgItems(this, zeile.nSlider, zeile.nEdit);
        // setChecked does not emit clicked, so this does not lead back into SetzeRegler. A reset
        // row therefore starts in the narrow range, contrast for example at 100 within 62 to 138.
        pZoom->setChecked(true);
        nPos = zeile.nStart;
    }
    const bool bZoom = pZoom->isChecked();
    const auto [nMin, nMax] = Bereich(z, nPos, bZoom);
    const int nSchritt = bZoom ? zeile.nSchritt / 5 : zeile.nSchritt;
    regler.SetRangeScaled(nMin, nMax, nPos, nSchritt, nSchritt, zeile.nTeiler, zeile.nStellen);
    UpdateData(false);
    if (bReset) {
        ApplyAttribute();
        InvalidateVorschau();
    }
}

void CDlgBBHellKontrast::InitControls()
{
    m_nSchaerfe = 0;
    // Must come before the loop: SetzeRegler reads the radios into m_nSchaerfe and would bring
    // back the old choice if they did not show 0 yet.
    UpdateData(false);
    for (int i = 0; i < ANZAHL_ZEILEN; ++i)
        SetzeRegler(Zeile(i), true);
    ApplyAttribute();
    InvalidateVorschau();
}

BildAttribute CDlgBBHellKontrast::BaueAttribute(float k, float h, float s, float phi, float gamma)
{
    CColorMatrix m;
    m.SetIdentity();
    // Contrast scales first and brightness is added afterwards, unscaled: with k = 1.2 and h = 0.1
    // a channel of 0.5 becomes 0.5 x 1.2 + 0.1 = 0.7. The scaling starts from black and not from
    // middle grey, so with h = 0 a higher contrast also makes the picture brighter.
    m.Scale(k, k, k, 1.0f, CColorMatrix::Prepend);
    m.Translate(h, h, h, 0.0f, CColorMatrix::Append);
    // Saturation 1 and hue 0 change nothing; left out, they add no rounding either, and a matrix
    // that mixes no channels is drawn through tables.
    if (s != 1.0f)
        m.SetSaturation(s, CColorMatrix::Append);
    if (phi != 0.0f)
        m.RotateHue(phi);
    BildAttribute attribute;
    attribute.SetColorMatrix(m);
    attribute.SetGamma(gamma);
    return attribute;
}

// Rebuilds m_attribute from all five sliders at once, so it does not matter which of them moved.
// At the start positions saturation is 100 / 100 = 1 and hue is 0, which lets BaueAttribute skip
// both steps.
void CDlgBBHellKontrast::ApplyAttribute()
{
    const auto wert = [this](Zeile z) { return float(GetRegler(z).GetValue()); };
    m_attribute
        = BaueAttribute(wert(KONTRAST), wert(HELLIGKEIT), wert(SAETTIGUNG), wert(FARBTON), wert(GAMMA));
}

QImage CDlgBBHellKontrast::Geschaerft(const QImage& bild, int nWahl)
{
    float fRadius = 0.0f, fTiefe = 0.0f;
    CUtilBitmap::GetScharfzeichnenFaktor(nWahl, fRadius, fTiefe);
    // No sharpening hands back the same image, whose pixels QImage shares instead of copying.
    if (bild.isNull() || fRadius <= 0.0f || fTiefe <= 0.0f)
        return bild;
    QGaussFilter filter;
    QImage scharf = filter.UnsharpMask(bild, fRadius, fTiefe, nullptr, 7);
    // If the filter delivers nothing, the unsharpened picture is used, so a failed sharpening does
    // not cost the caller the picture.
    return scharf.isNull() ? bild : scharf;
}

void CDlgBBHellKontrast::Layout()
{
    if (!m_bVorschauBekannt)
        return;
    const QWidget* pGruppe = findChild<QWidget*>(u"ctl_%1"_s.arg(Res::IDC_HK_GRUPPE_EINSTELLUNGEN));
    if (!pGruppe)
        return;
    // The top-left corner stays where the placeholder was; only the right and lower edges follow
    // the dialog's width and the top of the settings group.
    m_rectVorschau = VorschauRechteck(m_rectVorschau.topLeft(), pGruppe->geometry().top(), width());
}

// Leaves 10 pixels above the group and the same margin on the right as on the left. From corner
// (12, 12), group top 400 and width 940 the exclusive edges are 390 and 928, which gives a
// rectangle of 916 x 378.
QRect CDlgBBHellKontrast::VorschauRechteck(QPoint linksOben, int nGruppeOben, int nBreite)
{
    const int nUnten = nGruppeOben - 10; // exclusive
    const int nRechts = nBreite - linksOben.x(); // exclusive
    // A dialog too small for the preview shows none rather than a box turned inside out.
    if (nUnten <= linksOben.y() || nRechts <= linksOben.x())
        return QRect(linksOben, QSize(0, 0));
    // This QRect constructor takes the last pixel inside the rectangle, hence one less than each
    // exclusive edge.
    return QRect(linksOben, QPoint(nRechts - 1, nUnten - 1));
}

void CDlgBBHellKontrast::NeuesVorschauBild()
{
    // Both images go first, so if there is no source or no room the preview is empty and does not
    // keep showing the previous picture.
    m_vorschauBild = QImage();
    m_geschaerft = QImage();
    const QImage quelle = QuellBild();
    if (!quelle.isNull() && !m_rectVorschau.isEmpty()) {
        QSize groesse = BildGroesse();
        ScaleToFit(groesse, m_rectVorschau.width(), m_rectVorschau.height());
        // Scaling a very long, thin picture to fit can leave a side of 0, which cannot be painted
        // on.
        if (groesse.width() > 0 && groesse.height() > 0) {
            m_vorschauBild = CUtilBitmap::NewBitmap32(groesse.width(), groesse.height());
            QPainter painter(&m_vorschauBild);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(0, 0), groesse), quelle);
        }
    }
    InvalidateVorschau();
}

void CDlgBBHellKontrast::InvalidateVorschau()
{
    // The 5 extra pixels cover the frame, which paintEvent draws 2 pixels outside the rectangle.
    if (!m_rectVorschau.isEmpty())
        update(m_rectVorschau.adjusted(-5, -5, 5, 5));
}

// Sharpening is kept in m_geschaerft, while the attributes are applied afresh on each call. A
// slider move therefore costs only the second step.
QImage CDlgBBHellKontrast::VorschauGezeichnet()
{
    if (m_vorschauBild.isNull()) {
        m_gezeichnet = QImage();
        return QImage();
    }
    if (m_nSchaerfe == 0) {
        m_geschaerft = QImage();
        m_attribute.Apply(m_vorschauBild, m_gezeichnet, m_baender);
        return m_gezeichnet;
    }
    // The sharpened image is valid for one preview image and one choice. cacheKey identifies the
    // content of a QImage, so a newly scaled preview does not match the stored key even at the
    // same size.
    if (m_geschaerft.isNull() || m_nGeschaerftSchluessel != m_vorschauBild.cacheKey()
        || m_nGeschaerftWahl != m_nSchaerfe) {
        m_geschaerft = Geschaerft(m_vorschauBild, m_nSchaerfe);
        m_nGeschaerftSchluessel = m_vorschauBild.cacheKey();
        m_nGeschaerftWahl = m_nSchaerfe;
    }
    m_attribute.Apply(m_geschaerft, m_gezeichnet, m_baender);
    return m_gezeichnet;
}

void CDlgBBHellKontrast::paintEvent(QPaintEvent* event)
{
    CBasisBildbearbeitung::paintEvent(event);
    if (m_vorschauBild.isNull() || m_rectVorschau.isEmpty())
        return;
    QPainter painter(this);
    const QImage gezeichnet = VorschauGezeichnet();
    // Unscaled from the rectangle's top-left corner, clipped to the rectangle.
    painter.setClipRect(m_rectVorschau);
    // The preview image was already scaled to fit the rectangle, so drawing it needs no further
    // scaling on each paint.
    painter.drawImage(m_rectVorschau.topLeft(), gezeichnet);
    // The frame lies outside the rectangle and would be cut away by the clipping.
    painter.setClipping(false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // With a 1 pixel pen drawRect puts the right and lower lines one pixel beyond the QRect, so 1
    // here matches -2 on the other side. For x from 12 to 927 the lines stand at 10 and 929, 2
    // pixels away on both sides.
    painter.drawRect(m_rectVorschau.adjusted(-2, -2, 1, 1));
}

void CDlgBBHellKontrast::resizeEvent(QResizeEvent* event)
{
    // The base goes first so that the settings group has its new place when Layout reads its top
    // edge.
    CBasisBildbearbeitung::resizeEvent(event);
    if (!m_bVorschauBekannt)
        return;
    Layout();
    NeuesVorschauBild();
    // Repaints the whole dialog, because InvalidateVorschau covers just the new rectangle: remains
    // of a larger old one would stay, and an empty one would trigger no repaint.
    update();
}

void CDlgBBHellKontrast::GoToBild(int nRichtung)
{
    CBasisBildbearbeitung::GoToBild(nRichtung);
    if (m_bAbbruch)
        return;
    NeuesVorschauBild();
    // The service is a callback that may be unset, so it is tested before the call. An open
    // picture window then gets the new picture too; otherwise only the preview changes.
    if (Dienste().bildfensterOffen && Dienste().bildfensterOffen())
        OnVorschau();
}

// Works on the full-size source and not on the preview image, so its cost grows with the picture.
// On an early return after the base call, m_kopie stays as that call left it.
void CDlgBBHellKontrast::BerechneKopie()
{
    if (!UpdateData(true))
        return;
    CBasisBildbearbeitung::BerechneKopie();
    const QImage quelle = QuellBild();
    if (quelle.isNull())
        return;
    ApplyAttribute();
    CMyWaitCursor warten;
    // Sharpened first, then drawn at full size through the attributes.
    QImage ergebnis = m_attribute.Apply(Geschaerft(quelle, m_nSchaerfe));
    if (ergebnis.isNull())
        return;
    GdiBitmap kopie;
    kopie.image = std::move(ergebnis);
    m_kopie = std::move(kopie);
}

// Each call computes the full-size copy again and replaces m_kopie, so call it once per use and do
// not treat it as a cheap getter.
const GdiBitmap* CDlgBBHellKontrast::GetBitmapKopie() const
{
    // The copy is made only when it leaves, so it always matches the sliders. The dialog is
    // not const to the base's callers: they hold it as the one that runs.
    const_cast<CDlgBBHellKontrast*>(this)->BerechneKopie();
    return CBasisBildbearbeitung::GetBitmapKopie();
}
