/*
 * Splits a picture into tiles along a grid that the user sets by tile size or tile count and can
 * adjust by dragging lines. BerechneRaster turns the fields into m_raster, whose arrX and arrY
 * hold line positions in pixels of the full picture; paintEvent scales them to the fitted copy,
 * and the mouse handlers convert back. m_rectBild, set while painting, is the link between both
 * coordinate systems. Saving cuts the full-size source at the current lines, moved ones included.
 * Recomputing the grid replaces hand-moved lines, so changes to fields, mode or picture discard
 * them.
 */
#include "imaging/DlgBBZerlegen.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilPfad.h"
#include "imaging/ImagingIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QFileInfo>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

using namespace Qt::StringLiterals;

namespace {

// Indexed by m_nFarbe: 0 red, 1 green, 2 blue. The order must match the radio table in the
// constructor.
constexpr QRgb kLinienFarben[3] = { 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu };
// COLORREF 0x800000 (dark blue) and 0x008000 (dark green).
constexpr QRgb kDunkelblau = 0xFF000080u;
constexpr QRgb kDunkelgruen = 0xFF008000u;

// Changes only the WindowText role, in which a label draws its text, and keeps the rest of the
// palette.
void faerbe(QLabel* pText, QRgb farbe)
{
    QPalette palette = pText->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(farbe));
    pText->setPalette(palette);
}

QSpinBox* zahlFeld(QWidget* pParent, int nID, int nMin, const QRect& rect)
{
    auto* p = new QSpinBox(pParent);
    p->setObjectName(u"ctl_%1"_s.arg(nID));
    // The minimum of 1 or 2 given by the callers keeps zero and negative sizes and counts out of
    // the grid calculation.
    p->setRange(nMin, 9999);
    p->setGeometry(rect);
    // A typed number counts once it is complete (Enter, the focus leaving).
    p->setKeyboardTracking(false);
    return p;
}

} // namespace

CDlgBBZerlegen::CDlgBBZerlegen(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_ZERLEGEN, pListe, std::move(dienste), parent)
{
    setWindowTitle(u"Bild zerlegen"_s);
    // The drawing area, as the template's frame: OnInitDialog reads it and removes it.
    auto* pFlaeche = new QFrame(this);
    // The object name is how OnInitDialog finds this frame again; its geometry becomes m_rectArea.
    pFlaeche->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ZL_FLAECHE));
    pFlaeche->setGeometry(12, 12, 600, 450);

    const int x = 630;
    const int nBreite = 290;
    auto* pFarbe = new QGroupBox(u"Farbe der Gitterlinien"_s, this);
    pFarbe->setGeometry(x, 8, nBreite, 56);
    const struct
    {
        int nID;
        const char16_t* text;
    } farben[]
        = { { Res::IDC_ZL_ROT, u"rot" }, { Res::IDC_ZL_GRUEN, u"grün" }, { Res::IDC_ZL_BLAU, u"blau" } };
    for (int i = 0; i < 3; ++i) {
        // The group box is the parent, so positions are relative to it. Radios exclude each other
        // only among siblings, and the separate parents keep colour and mode choices independent.
        auto* p = new QRadioButton(QString::fromUtf16(farben[i].text), pFarbe);
        p->setObjectName(u"ctl_%1"_s.arg(farben[i].nID));
        p->setGeometry(12 + i * 90, 24, 84, 24);
        m_pFarben[std::size_t(i)] = p;
        // Only a click runs OnFarbe. The setChecked calls in ZeigeWerte do not come back through
        // here.
        connect(p, &QRadioButton::clicked, this, [this, i] { OnFarbe(i); });
    }

    auto* pModus = new QGroupBox(u"Bild zerlegen in Einzelbildern nach"_s, this);
    pModus->setGeometry(x, 72, nBreite, 150);
    m_pModusGroesse = new QRadioButton(u"Breite / Höhe"_s, pModus);
    m_pModusGroesse->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ZL_MODUS_GROESSE));
    m_pModusGroesse->setGeometry(12, 24, 130, 24);
    auto* pBreiteText = new QLabel(u"Breite"_s, pModus);
    pBreiteText->setGeometry(30, 52, 60, 24);
    m_pBreite = zahlFeld(pModus, Res::IDC_ZL_BREITE, 2, QRect(90, 52, 76, 24));
    auto* pHoeheText = new QLabel(u"Höhe"_s, pModus);
    pHoeheText->setGeometry(172, 52, 40, 24);
    m_pHoehe = zahlFeld(pModus, Res::IDC_ZL_HOEHE, 2, QRect(210, 52, 70, 24));
    m_pModusAnzahl = new QRadioButton(u"Anzahl"_s, pModus);
    m_pModusAnzahl->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ZL_MODUS_ANZAHL));
    m_pModusAnzahl->setGeometry(12, 86, 130, 24);
    auto* pXText = new QLabel(u"in X"_s, pModus);
    pXText->setGeometry(30, 114, 60, 24);
    m_pAnzahlX = zahlFeld(pModus, Res::IDC_ZL_ANZAHL_X, 1, QRect(90, 114, 76, 24));
    auto* pYText = new QLabel(u"in Y"_s, pModus);
    pYText->setGeometry(172, 114, 40, 24);
    m_pAnzahlY = zahlFeld(pModus, Res::IDC_ZL_ANZAHL_Y, 1, QRect(210, 114, 70, 24));
    // OnModus takes anything but MODUS_ANZAHL as size mode, so the literals here must stay in step
    // with those constants.
    connect(m_pModusGroesse, &QRadioButton::clicked, this, [this] { OnModus(0); });
    connect(m_pModusAnzahl, &QRadioButton::clicked, this, [this] { OnModus(1); });
    // Finishing an entry rebuilds the whole grid from the fields, and lines moved by hand return
    // to their computed places.
    for (QSpinBox* p : { m_pBreite, m_pHoehe, m_pAnzahlX, m_pAnzahlY })
        connect(p, &QSpinBox::editingFinished, this, [this] {
            if (UpdateData(true))
                BerechneRaster();
        });

    // Makes a wrapping label that can be found by its id; the caller supplies text and colour.
    auto text = [this](int nID, const QRect& rect) {
        auto* p = new QLabel(this);
        p->setObjectName(u"ctl_%1"_s.arg(nID));
        p->setGeometry(rect);
        p->setWordWrap(true);
        return p;
    };
    m_pInfo = text(Res::IDC_ZL_INFO, QRect(x, 230, nBreite, 40));
    faerbe(m_pInfo, kDunkelblau);
    m_pRestX = text(Res::IDC_ZL_REST_X, QRect(x, 272, nBreite / 2, 20));
    m_pRestY = text(Res::IDC_ZL_REST_Y, QRect(x + nBreite / 2, 272, nBreite / 2, 20));
    faerbe(m_pRestX, kDunkelgruen);
    faerbe(m_pRestY, kDunkelgruen);
    auto* pGroesseText = new QLabel(u"Bildgröße"_s, this);
    pGroesseText->setGeometry(x, 298, 80, 20);
    m_pBildGroesse = text(Res::IDC_ZL_BILDGROESSE, QRect(x + 84, 298, nBreite - 84, 20));
    m_pMaus = text(Res::IDC_ZL_MAUS, QRect(x, 322, nBreite, 20));
    QLabel* pHinweis = text(Res::IDC_ZL_HINWEIS, QRect(12, 470, 600, 40));
    pHinweis->setText(u"Mit der gedrückten linken Maustaste können die Linien verschoben werden."_s);

    QPushButton* pSpeichern
        = Knopf(Res::IDC_ZL_SPEICHERN, u"Einzelbilder abspeichern ..."_s, QRect(x, 350, nBreite, 28));
    connect(pSpeichern, &QPushButton::clicked, this, &CDlgBBZerlegen::EinzelbilderSpeichern);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS));
    m_pProgress->setGeometry(x, 384, nBreite, 18);
    m_pProgress->setTextVisible(false);
    m_pProgress->setValue(0);

    // The navigation through the shown list, reset and close; the quality button is not shown.
    const struct
    {
        int nID;
        const char16_t* text;
    } navigation[] = { { Res::IDC_BB_ERSTES, u"|<" }, { Res::IDC_BB_VORHERIGES, u"<" },
        { Res::IDC_BB_NAECHSTES, u">" }, { Res::IDC_BB_LETZTES, u">|" } };
    int nx = x;
    for (const auto& n : navigation) {
        Knopf(n.nID, QString::fromUtf16(n.text), QRect(nx, 414, 40, 26));
        nx += 46;
    }
    Knopf(Res::IDC_BB_RUECKSETZEN, u"Rücksetzen"_s, QRect(x, 448, 140, 28));
    Knopf(2, u"Abbrechen"_s, QRect(x + nBreite - 140, 448, 140, 28));
    auto* pQualitaet = Knopf(Res::IDC_BB_QUALITAET, u"Qualität"_s, QRect(x, 448, 10, 10));
    pQualitaet->hide();
    setFixedSize(x + nBreite + 12, 520);
    // Without tracking, move events arrive only while a button is held, and the position text
    // would not follow a hovering mouse.
    setMouseTracking(true);
}

CDlgBBZerlegen::~CDlgBBZerlegen() = default;

void CDlgBBZerlegen::OnInitDialog()
{
    // The area is read before the base shows anything: its first copy is fitted into it.
    if (QWidget* pFlaeche = findChild<QWidget*>(u"ctl_%1"_s.arg(Res::IDC_ZL_FLAECHE))) {
        // The geometry is copied before the frame is deleted. Left in place, the child would lie
        // over the area that paintEvent draws on and the mouse handlers work in.
        m_rectArea = pFlaeche->geometry();
        delete pFlaeche;
    }
    m_cursorSpalte = QCursor(Qt::SplitHCursor);
    m_cursorZeile = QCursor(Qt::SplitVCursor);
    CBasisBildbearbeitung::OnInitDialog();
    if (m_bAbbruch)
        return;
    // Hidden again after the base's initialisation, so the button stays out of sight whatever
    // happened to it there.
    if (QWidget* p = findChild<QWidget*>(u"ctl_%1"_s.arg(Res::IDC_BB_QUALITAET)))
        p->hide();
    m_pMaus->clear();
    BerechneKopie();
}

// With true the four number fields are read into the members, with false the members are shown.
// Colour and mode are not read here: OnFarbe and OnModus set those members directly.
bool CDlgBBZerlegen::UpdateData(bool bSpeichern)
{
    if (bSpeichern) {
        // The fields keep their ranges themselves: nothing they hold can be refused.
        m_nBreite = m_pBreite->value();
        m_nHoehe = m_pHoehe->value();
        m_nAnzahlX = m_pAnzahlX->value();
        m_nAnzahlY = m_pAnzahlY->value();
        return true;
    }
    ZeigeWerte();
    return true;
}

void CDlgBBZerlegen::ZeigeWerte()
{
    const struct
    {
        QSpinBox* p;
        int n;
    } felder[] = { { m_pBreite, m_nBreite }, { m_pHoehe, m_nHoehe }, { m_pAnzahlX, m_nAnzahlX },
        { m_pAnzahlY, m_nAnzahlY } };
    for (const auto& f : felder) {
        // Keeps setValue from signalling a change while the members are only being shown; the
        // block ends with each pass of the loop.
        const QSignalBlocker sperre(f.p);
        f.p->setValue(f.n);
    }
    // Compares each index with m_nFarbe, so exactly the radio of the current colour ends up
    // checked.
    for (int i = 0; i < 3; ++i)
        m_pFarben[std::size_t(i)]->setChecked(i == m_nFarbe);
    m_pModusGroesse->setChecked(m_nModus == CZerlegenRechnung::MODUS_GROESSE);
    m_pModusAnzahl->setChecked(m_nModus == CZerlegenRechnung::MODUS_ANZAHL);
}

void CDlgBBZerlegen::InitControls()
{
    if (!UpdateData(true))
        return;
    m_nBreite = 100;
    m_nHoehe = 100;
    m_nAnzahlX = 5;
    m_nAnzahlY = 5;
    m_nFarbe = 0;
    m_nModus = CZerlegenRechnung::MODUS_GROESSE;
    // Must come before OnModus, which reads the fields back into the members. Without this step
    // the old field contents would overwrite the defaults just set.
    UpdateData(false);
    // ZeigeWerte only checks the radio; the pen colour m_clrLinie is set in OnFarbe.
    OnFarbe(m_nFarbe);
    OnModus(m_nModus);
    BerechneKopie();
}

void CDlgBBZerlegen::GoToBild(int nRichtung)
{
    CBasisBildbearbeitung::GoToBild(nRichtung);
    if (m_bAbbruch)
        return;
    // Field values, colour and mode are not reset here; the grid is worked out again from them for
    // the new picture's size.
    BerechneKopie();
}

void CDlgBBZerlegen::BerechneKopie()
{
    CBasisBildbearbeitung::BerechneKopie();
    const QImage quelle = QuellBild();
    // The area is empty until OnInitDialog has read it. Without an area or a source no copy is
    // made, but the size text and the grid below are still brought up to date.
    if (!m_rectArea.isEmpty() && !quelle.isNull()) {
        QSize groesse = quelle.size();
        // Changes groesse in place to the size that fits the drawing area.
        ScaleToFit(groesse, m_rectArea.width(), m_rectArea.height());
        // A very long and thin picture could shrink to a side of 0, which would give a null image
        // that cannot be painted on. Each side is therefore at least 1.
        QImage anzeige(groesse.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Clearing it first matters where the source is
        // partly transparent.
        anzeige.fill(Qt::transparent);
        QPainter painter(&anzeige);
        SetHighQualityInterpolation(painter);
        painter.drawImage(QRectF(anzeige.rect()), quelle);
        // The painter must let go of the image before the image is moved into the copy.
        painter.end();
        GdiBitmap kopie;
        kopie.image = std::move(anzeige);
        m_kopie = std::move(kopie);
    }
    // The full picture's size, not that of the scaled copy: it is what the user's widths and
    // heights refer to.
    const QSize bild = BildGroesse();
    m_pBildGroesse->setText(bild.isEmpty() ? QString() : u"%1 * %2"_s.arg(bild.width()).arg(bild.height()));
    BerechneRaster();
}

void CDlgBBZerlegen::BerechneRaster()
{
    // The loaded picture's size: the record's may be stale or 0.
    m_raster = CZerlegenRechnung::BerechneRaster(
        BildGroesse(), m_nModus, m_nBreite, m_nHoehe, m_nAnzahlX, m_nAnzahlY);
    m_bZiehen = false;
    const int nSpalten = int(m_raster.arrX.size());
    const int nZeilen = int(m_raster.arrY.size());
    // Each entry stands for one column or row, so 3 entries in arrX and 2 in arrY make 6 tiles.
    const int nAnzahl = nSpalten * nZeilen;
    // A single tile has its own wording. The tile size shown is the computed one and does not
    // change when a line is dragged.
    m_pInfo->setText(StringTable::format(nAnzahl == 1 ? Res::IDS_ZL_TEILBILD : Res::IDS_ZL_TEILBILDER,
        { nAnzahl, m_raster.nKachelBreite, m_raster.nKachelHoehe }));
    m_pRestX->setText(StringTable::format(
        Res::IDS_ZL_REST, { CZerlegenRechnung::Rest(m_raster.arrX, m_raster.nKachelBreite) }));
    m_pRestY->setText(StringTable::format(
        Res::IDS_ZL_REST, { CZerlegenRechnung::Rest(m_raster.arrY, m_raster.nKachelHoehe) }));
    update();
}

void CDlgBBZerlegen::OnFarbe(int nFarbe)
{
    // The clamp keeps the index inside the three-colour table.
    m_nFarbe = std::clamp(nFarbe, 0, 2);
    m_clrLinie = QColor::fromRgba(kLinienFarben[m_nFarbe]);
    update();
}

void CDlgBBZerlegen::OnModus(int nModus)
{
    m_nModus = nModus == CZerlegenRechnung::MODUS_ANZAHL ? CZerlegenRechnung::MODUS_ANZAHL
                                                         : CZerlegenRechnung::MODUS_GROESSE;
    // Only the fields of the chosen mode accept input. The others keep their numbers and are still
    // read, so switching back restores the earlier grid.
    const bool bGroesse = m_nModus == CZerlegenRechnung::MODUS_GROESSE;
    m_pBreite->setEnabled(bGroesse);
    m_pHoehe->setEnabled(bGroesse);
    m_pAnzahlX->setEnabled(!bGroesse);
    m_pAnzahlY->setEnabled(!bGroesse);
    // Brings the members level with the fields before the grid is computed from them.
    UpdateData(true);
    BerechneRaster();
}

// ---- drawing and moving lines ----------------------------------------------------------------

void CDlgBBZerlegen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_kopie && !m_kopie->image.isNull()) {
        const QImage& kopie = m_kopie->image;
        // Centres the copy in the area: a copy of 600 by 300 in the area of 600 by 450 at (12, 12)
        // starts at y = 12 + 75 = 87. The mouse handlers depend on this rectangle, so they accept
        // no position before the first paint.
        m_rectBild = QRect(m_rectArea.left() + (m_rectArea.width() - kopie.width()) / 2,
            m_rectArea.top() + (m_rectArea.height() - kopie.height()) / 2, kopie.width(), kopie.height());
        painter.drawImage(m_rectBild.topLeft(), kopie);
        const int nBildBreite = BildGroesse().width();
        // Guards the division below. A picture 1200 wide shown 600 wide gives a factor of 0.5, so
        // a line at 300 is drawn 150 pixels from the picture's left edge.
        if (nBildBreite > 0) {
            // Both directions use the horizontal factor: the shown picture keeps the aspect.
            const double dFaktor = double(kopie.width()) / nBildBreite;
            // The thinnest line the screen shows, in full colour (a fractional width would be
            // blended away).
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(m_clrLinie, 0));
            // The last entry closes the last column and gets no line. With a single column, or an
            // empty list, nothing is drawn.
            for (qsizetype i = 0; i + 1 < m_raster.arrX.size(); ++i) {
                const double x = m_rectBild.left() + m_raster.arrX[i] * dFaktor;
                painter.drawLine(QPointF(x, m_rectBild.top()), QPointF(x, m_rectBild.top() + kopie.height()));
            }
            // The same rule for rows: the last entry is left out.
            for (qsizetype i = 0; i + 1 < m_raster.arrY.size(); ++i) {
                const double y = m_rectBild.top() + m_raster.arrY[i] * dFaktor;
                painter.drawLine(
                    QPointF(m_rectBild.left(), y), QPointF(m_rectBild.left() + kopie.width(), y));
            }
        }
    } else {
        // An empty rectangle contains no point, so the mouse handlers ignore clicks while there is
        // no picture.
        m_rectBild = QRect();
    }
    // The frame lies outside the area, 2 pixels beyond it at the left and top and 3 at the right
    // and bottom, and so does not cover the picture.
    CUtilBitmap::DrawSunkenFrame(painter,
        QRect(m_rectArea.left() - 2, m_rectArea.top() - 2, m_rectArea.width() + 5, m_rectArea.height() + 5));
}

void CDlgBBZerlegen::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    QPoint p;
    int nSpalte = -1;
    int nZeile = -1;
    // The order of the tests matters: ToBildPoint fills p with picture coordinates, and HitLinie
    // then looks for a line near that point.
    if (event->button() == Qt::LeftButton && m_rectBild.contains(pos)
        && CZerlegenRechnung::ToBildPoint(pos, m_rectBild, BildGroesse(), p)
        && CZerlegenRechnung::HitLinie(m_raster, p, nSpalte, nZeile)) {
        m_bZiehen = true;
        // Remembers which list and which entry the drag belongs to; -1 marks the direction not
        // concerned. The release handler uses these indexes to move the line.
        m_nZiehSpalte = nSpalte;
        m_nZiehZeile = nZeile;
        setCursor(nSpalte >= 0 ? m_cursorSpalte : m_cursorZeile);
        // Keeps move and release events coming to this dialog for the whole drag, even when the
        // pointer leaves it. ZiehenBeenden gives the mouse back.
        grabMouse();
    }
    CBasisBildbearbeitung::mousePressEvent(event);
}

// Serves both the release and the pointer leaving the picture. It may be called without a drag,
// and then only resets the cursor. The remembered indexes are left alone, because the release
// handler still needs them.
void CDlgBBZerlegen::ZiehenBeenden()
{
    if (m_bZiehen)
        releaseMouse();
    m_bZiehen = false;
    unsetCursor();
}

// Shows the position in picture pixels. The line being dragged is not redrawn on the way; it takes
// its new place only on release.
void CDlgBBZerlegen::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    QPoint p;
    if (m_rectBild.contains(pos) && CZerlegenRechnung::ToBildPoint(pos, m_rectBild, BildGroesse(), p)) {
        m_pMaus->setText(StringTable::format(Res::IDS_ZL_POSITION, { p.x(), p.y() }));
    } else {
        // Leaving the picture ends a drag without moving the line.
        ZiehenBeenden();
        m_pMaus->clear();
    }
    CBasisBildbearbeitung::mouseMoveEvent(event);
}

void CDlgBBZerlegen::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bZiehen && event->button() == Qt::LeftButton) {
        const QPoint pos = event->position().toPoint();
        // Ends the grab first, whether or not the release point turns out usable.
        ZiehenBeenden();
        QPoint p;
        if (m_rectBild.contains(pos) && CZerlegenRechnung::ToBildPoint(pos, m_rectBild, BildGroesse(), p)) {
            // The indexes are checked against the current lists, so a grid that became smaller in
            // the meantime cannot be written past its end.
            if (m_nZiehSpalte >= 0 && m_nZiehSpalte < m_raster.arrX.size()) {
                m_raster.arrX[m_nZiehSpalte] = p.x();
                // A line can be dropped beyond its neighbour: 100, 200, 300 with the first moved
                // to 250 becomes 250, 200, 300 and must be put back in order as 200, 250, 300,
                // since neighbouring entries bound a tile.
                CZerlegenRechnung::SortLinien(m_raster.arrX);
            } else if (m_nZiehZeile >= 0 && m_nZiehZeile < m_raster.arrY.size()) {
                m_raster.arrY[m_nZiehZeile] = p.y();
                CZerlegenRechnung::SortLinien(m_raster.arrY);
            }
            update();
        }
        // No line is held any more, so a later release cannot move an old one.
        m_nZiehSpalte = m_nZiehZeile = -1;
    }
    CBasisBildbearbeitung::mouseReleaseEvent(event);
}

// ---- saving the tiles ------------------------------------------------------------------------

bool CDlgBBZerlegen::PruefeZielordner(const QString& strOrdner, const QString& strName, const QString& strExt)
{
    // Looks for tiles left by an earlier split under the same name and asks what to do with them.
    // The result says whether saving may go on: false comes only from "Abbrechen", while "Nein"
    // leaves the files where they are and continues.
    LongOperationPump pumpe(this);
    QStringList dateien;
    // The folder is searched under the pump, since a large or slow folder can take a while.
    pumpe.run([&] { dateien = CZerlegenRechnung::MusterDateien(strOrdner, strName, strExt); });
    if (dateien.isEmpty())
        return true;
    const int nAntwort = Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_JA_NEIN_ABBRECHEN,
        StringTable::format(Res::IDS_ALTE_DATEIEN, { int(dateien.size()) }));
    if (nAntwort == CRueckmeldung::IDCANCEL)
        return false;
    if (nAntwort != CRueckmeldung::IDYES)
        return true;
    // Only the earlier tiles go, and into the trash: nothing of the user's is lost.
    int nGeblieben = 0;
    pumpe.run([&] {
        for (const QString& strDatei : dateien) {
            // A file that cannot be moved is counted and the loop goes on, so one locked file does
            // not keep the rest from going.
            if (!CUtilPfad::DeleteFileAndDirectory(strDatei, true, QString()))
                ++nGeblieben;
            pumpe.poll();
        }
    });
    if (nGeblieben > 0)
        Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN,
            StringTable::format(Res::IDS_ZL_NICHT_IM_PAPIERKORB, { nGeblieben }));
    // Files that stayed behind are reported above but do not stop the saving.
    return true;
}

void CDlgBBZerlegen::EinzelbilderSpeichern()
{
    m_pProgress->setValue(0);
    // The tiles are cut from the full-size source; m_kopie is only the scaled picture for the
    // screen.
    const QImage quelle = QuellBild();
    if (quelle.isNull() || m_raster.arrX.isEmpty() || m_raster.arrY.isEmpty())
        return;

    // 1. and 2. The name, proposed in the folder of the last tiles.
    QString strVorschlag = CIniFile::GetProgramString(SettingsKeys::BildZerlegen::Path);
    // The file name is appended directly, so the folder needs its closing slash: "D:/Fotos"
    // becomes "D:/Fotos/" and the proposal "D:/Fotos/Bild.jpg".
    if (!strVorschlag.isEmpty() && !strVorschlag.endsWith(u'/'))
        strVorschlag += u'/';
    // The extension comes from the picture record, failing that from the picture's path, and jpg
    // is the last resort.
    QString strExtBild = m_pBild ? m_pBild->GetExtention() : QString();
    if (strExtBild.isEmpty() && m_pBild)
        strExtBild = QFileInfo(m_pBild->GetBildPath()).suffix();
    strVorschlag += u"Bild."_s + (strExtBild.isEmpty() ? u"jpg"_s : strExtBild);
    QString strPfad;
    // When m_speicherFrage is set, it supplies the path in place of the file dialog.
    if (m_speicherFrage) {
        strPfad = m_speicherFrage(strVorschlag, this);
    } else if (PrivateProfile* pIni = CIniFile::ProgramProfile()) {
        strPfad = FileDialogs::DlgBildSave(strVorschlag, *pIni, nullptr, this);
    }
    // An empty path means that no name was chosen, or that there was no program profile to open
    // the dialog with. Nothing has been changed up to this point.
    if (strPfad.isEmpty())
        return;

    // 3. Base name and extension; the folder is remembered.
    CUtilPfad teile;
    teile.SplitPath(strPfad);
    // Drive and directory together form the folder, and adding the bare name gives the stem for
    // the tiles: "D:/Fotos/Bild.jpg" leads to "D:/Fotos/Bild".
    const QString strOrdner = teile.m_strDrive + teile.m_strDir;
    const QString strBasis = strOrdner + teile.m_strFname;
    // Stored before the question about earlier tiles, so the folder is remembered even if the user
    // cancels there.
    CIniFile::WriteProgramString(SettingsKeys::BildZerlegen::Path, strOrdner);

    // 4. An earlier split of the same name.
    if (!PruefeZielordner(strOrdner.isEmpty() ? u"."_s : strOrdner, teile.m_strFname, teile.m_strExt))
        return;

    // 5. and 6. Every tile, top left to bottom right.
    CMyWaitCursor warten;
    const int nQualitaet = CIniFile::GetProgramInt(SettingsKeys::SaveOptions::SaveQuality);
    // One step of the bar per tile: 5 columns and 4 rows give a range of 0 to 20.
    const int nAnzahl = int(m_raster.arrX.size() * m_raster.arrY.size());
    m_pProgress->setRange(0, nAnzahl);
    m_pProgress->setValue(0);
    // Emptied first, so that the list shown at the end holds only failures of this run.
    Rueckmeldung().FehlerListeLeeren();
    LongOperationPump pumpe(this);
    // Passes the line lists as they stand now, so dragged lines decide where the tiles are cut.
    // Failures come back in the result and do not interrupt the run with a message for each tile.
    const CZerlegenRechnung::Ergebnis ergebnis = CZerlegenRechnung::SchreibeKacheln(
        pumpe, quelle, m_raster.arrX, m_raster.arrY, strBasis, teile.m_strExt, nQualitaet,
        [this](int nFertig) {
            m_pProgress->setValue(nFertig);
            return true;
        },
        m_nThreads);
    // Every tile that could not be written is named: none is missing without a word.
    for (const CZerlegenRechnung::Fehler& f : ergebnis.fehler)
        Rueckmeldung().AddFehlerZeile(StringTable::format(Res::IDS_BILD_NICHT_GESPEICHERT,
            { f.strPfad, QString::fromLatin1(CBildEncoder::StatusName(f.status)) }));
    // Shown after the loop, so the user gets one list for the whole run.
    Rueckmeldung().ZeigeFehlerListe();
}
