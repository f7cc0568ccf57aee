/*
 * Puts two independent positions, thumbnail size and picture scale, behind one slider and turns
 * the user's changes of slider, combo box and check box into signals. RangeAnwenden writes the
 * stored position that fits the view mode to the slider with signals blocked; OnReglerGeaendert
 * carries the user's movement back into the stored position and then signals. The signals carry no
 * zoom data: whoever redraws fetches it through GetZoomInfo, which reads the combo's item data and
 * the stored zoom position. The constructor leaves the combo empty and both ranges at 0, so
 * InitZoomBar has to run before the bar is used.
 */
#include "shell/frame/DialogBarZoom.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/services/ViewHints.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/start/StartupDecisions.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolTip>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A tool tip holds at most 79 characters (the bar's tips have always been cut there).
constexpr int kMaxTipLaenge = 79;

QString CtlName(int nID)
{
    return u"ctl_%1"_s.arg(nID);
}

} // namespace

// The order matters: InitZoomBar preselects index 1, so ZOOM_ORIGINAL_MAX has to stay the second
// row. Each nModus has to be unique, because OnZeileHervorgehoben finds the hint by mode and not
// by row index.
const CMyDialogBarZoom::ZoomZeile CMyDialogBarZoom::kZoomZeilen[11] = {
    { Res::IDS_ZOOM_ORIGINAL, ZOOM_ORIGINAL, Res::IDS_ZOOM_HINWEIS_ORIGINAL },
    { Res::IDS_ZOOM_ORIGINAL_MAX, ZOOM_ORIGINAL_MAX, Res::IDS_ZOOM_HINWEIS_ORIGINAL_MAX },
    { Res::IDS_ZOOM_FENSTER, ZOOM_FENSTER, Res::IDS_ZOOM_HINWEIS_FENSTER },
    { Res::IDS_ZOOM_FENSTERHOEHE, ZOOM_FENSTERHOEHE, Res::IDS_ZOOM_HINWEIS_FENSTERHOEHE },
    { Res::IDS_ZOOM_FENSTERBREITE, ZOOM_FENSTERBREITE, Res::IDS_ZOOM_HINWEIS_FENSTERBREITE },
    { Res::IDS_ZOOM_VERKLEINERN_2, ZOOM_VERKLEINERN_2, Res::IDS_ZOOM_HINWEIS_VERKLEINERN_2 },
    { Res::IDS_ZOOM_VERKLEINERN_3, ZOOM_VERKLEINERN_3, Res::IDS_ZOOM_HINWEIS_VERKLEINERN_3 },
    { Res::IDS_ZOOM_VERGROESSERN_2, ZOOM_VERGROESSERN_2, Res::IDS_ZOOM_HINWEIS_VERGROESSERN_2 },
    { Res::IDS_ZOOM_VERGROESSERN_3, ZOOM_VERGROESSERN_3, Res::IDS_ZOOM_HINWEIS_VERGROESSERN_3 },
    { Res::IDS_ZOOM_GEKACHELT, ZOOM_GEKACHELT, Res::IDS_ZOOM_HINWEIS_GEKACHELT },
    { Res::IDS_ZOOM_REGLER, ZOOM_REGLER, Res::IDS_ZOOM_HINWEIS_REGLER },
};

CMyDialogBarZoom::CMyDialogBarZoom(QWidget* parent)
    : CMyDialogBar(parent, Res::ID_ZOOMLEISTE)
{
    setWindowTitle(u"Zoom"_s);

    // The controls take the width their German texts need: the combo grows to its longest
    // row once InitZoomBar has filled it.
    m_pCombo = new QComboBox(content());
    m_pCombo->setObjectName(CtlName(Res::IDC_ZOOM_MODUS));
    m_pCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    m_pSlider = new QSlider(Qt::Horizontal, content());
    m_pSlider->setObjectName(CtlName(Res::IDC_ZOOM_REGLER));
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setMinimumWidth(m_pSlider->fontMetrics().horizontalAdvance(u'0') * 16);

    m_pVollbild = new QCheckBox(u"Vollbild"_s, content());
    m_pVollbild->setObjectName(CtlName(Res::IDC_VOLLBILD));
    // Matches the initial false of m_bVollbildVerfuegbar; SetVollbildVerfuegbar changes both
    // together.
    m_pVollbild->setEnabled(false);

    for (QWidget* control : { static_cast<QWidget*>(m_pCombo), static_cast<QWidget*>(m_pSlider),
             static_cast<QWidget*>(m_pVollbild) })
        control->installEventFilter(this);

    auto* layout = new QHBoxLayout(content());
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_pCombo);
    layout->addWidget(m_pSlider, 1);
    layout->addWidget(m_pVollbild);

    // Only the user's actions reach these handlers: programmatic changes of the combo and the
    // box do not emit activated/clicked, and the slider is changed with its signals blocked.
    connect(m_pCombo, &QComboBox::activated, this, &CMyDialogBarZoom::OnZoomGewaehlt);
    connect(m_pCombo, &QComboBox::highlighted, this, &CMyDialogBarZoom::OnZeileHervorgehoben);
    connect(m_pVollbild, &QCheckBox::clicked, this, &CMyDialogBarZoom::OnVollbildGeklickt);
    connect(m_pSlider, &QAbstractSlider::valueChanged, this, &CMyDialogBarZoom::OnReglerGeaendert);
    // A drag in single-picture mode is applied when the button is released.
    connect(m_pSlider, &QAbstractSlider::sliderReleased, this, &CMyDialogBarZoom::OnReglerGeaendert);
}

CMyDialogBarZoom::~CMyDialogBarZoom() = default;

// The functions are called afresh at each use and tested for being empty first, so the bar can be
// built and filled before this call.
void CMyDialogBarZoom::SetAnschluss(Anschluss anschluss)
{
    m_anschluss = std::move(anschluss);
}

bool CMyDialogBarZoom::InitZoomBar()
{
    {
        // The first row added to an empty combo becomes the current one, which would otherwise
        // emit currentIndexChanged before the intended row is set.
        const QSignalBlocker blocker(m_pCombo);
        m_pCombo->clear();
        for (const ZoomZeile& zeile : kZoomZeilen)
            m_pCombo->addItem(StringTable::load(zeile.nTextID), zeile.nModus);
        m_pCombo->setCurrentIndex(1);
    }
    UpdateThumbnailRange();
    // These values are just stored here; the slider gets them when UpdateSlider is called for a
    // single picture.
    m_nZoomMin = 0;
    m_nZoomMax = 10;
    m_nZoomPos = 5;
    return true;
}

void CMyDialogBarZoom::UpdateThumbnailRange()
{
    // An index outside the table stands for the cell it gets (100 pixels), so slider and
    // grid agree.
    const StartupDecisions::ThumbnailBereich bereich = StartupDecisions::GetThumbnailSizeBereich();
    int nIndex = CIniFile::GetProgramInt(SettingsKeys::Thumbnail::Size);
    if (nIndex < bereich.min || nIndex > bereich.max)
        nIndex = StartupDecisions::kThumbnailIndexStandard;
    m_nThumbMin = bereich.min;
    m_nThumbMax = bereich.max;
    // The position runs against the index: with a maximum of 12, index 3 gives position 9, and 12
    // - 9 leads back to index 3 wherever the cell size is looked up. This mirroring relies on a
    // range that starts at 0.
    m_nThumbPos = std::max(0, m_nThumbMax - nIndex);
    const int nView = ViewModusJetzt();
    // While a single picture is shown the slider carries the zoom range, so the new thumbnail
    // position waits in its member until the grid returns.
    if (nView == VIEW_GITTER || nView == VIEW_KEINE)
        RangeAnwenden(m_nThumbMin, m_nThumbMax, m_nThumbPos);
}

void CMyDialogBarZoom::UpdateSlider(int nViewModus)
{
    if (nViewModus == VIEW_GITTER) {
        RangeAnwenden(m_nThumbMin, m_nThumbMax, m_nThumbPos);
        m_pSlider->setEnabled(true);
    } else if (nViewModus == VIEW_EINZELBILD) {
        RangeAnwenden(m_nZoomMin, m_nZoomMax, m_nZoomPos);
        // The enabled state follows a newly chosen combo row at the next call, which comes when
        // the view updates after OnZoomGewaehlt's command.
        m_pSlider->setEnabled(GetZoomMode() == ZOOM_REGLER);
    } else {
        m_pSlider->setEnabled(true);
    }
}

// Every flag is written on each call, so nothing from an earlier mode survives in a reused
// structure. At most one flag is 1.
void CMyDialogBarZoom::GetZoomInfo(ZOOM_INFO& info) const
{
    const int nModus = GetZoomMode();
    info.bOriginalMaxBildschirm = nModus == ZOOM_ORIGINAL_MAX ? 1 : 0;
    info.bFenster = nModus == ZOOM_FENSTER ? 1 : 0;
    info.bFensterhoehe = nModus == ZOOM_FENSTERHOEHE ? 1 : 0;
    info.bFensterbreite = nModus == ZOOM_FENSTERBREITE ? 1 : 0;
    info.bGekachelt = nModus == ZOOM_GEKACHELT ? 1 : 0;
    // Modes without a case below keep 1 : 1. ZOOM_ORIGINAL, or no selected row, therefore yields 1
    // : 1 with no flag set.
    std::pair<int, int> massstab { 1, 1 };
    switch (nModus) {
    case ZOOM_VERKLEINERN_2:
        massstab = { 1, 2 };
        break;
    case ZOOM_VERKLEINERN_3:
        massstab = { 1, 3 };
        break;
    case ZOOM_VERGROESSERN_2:
        massstab = { 2, 1 };
        break;
    case ZOOM_VERGROESSERN_3:
        massstab = { 3, 1 };
        break;
    case ZOOM_REGLER:
        // Takes the stored position, not the slider's value, so a redraw during a drag still uses
        // the last applied scale.
        massstab = ReglerMassstab(m_nZoomPos, m_nZoomMin, m_nZoomMax);
        break;
    default:
        break;
    }
    info.nZaehler = massstab.first;
    info.nNenner = massstab.second;
}

bool CMyDialogBarZoom::IsVollbild() const
{
    return m_bVollbildVerfuegbar && m_pVollbild->isChecked();
}

void CMyDialogBarZoom::SetVollbild(bool bVollbild)
{
    if (m_bVollbildVerfuegbar && m_pVollbild->isChecked() != bVollbild)
        m_pVollbild->setChecked(bVollbild);
}

void CMyDialogBarZoom::SetVollbildVerfuegbar(bool bVerfuegbar)
{
    m_bVollbildVerfuegbar = bVerfuegbar;
    // Without the window the box must not stay checked: the picture view would hand the
    // next picture to nobody.
    if (!bVerfuegbar)
        m_pVollbild->setChecked(false);
    m_pVollbild->setEnabled(bVerfuegbar);
}

int CMyDialogBarZoom::GetZoomMode() const
{
    const int nIndex = m_pCombo->currentIndex();
    // 0 is no ZoomModus value, so callers comparing against the modes simply match none of them.
    return nIndex < 0 ? 0 : m_pCombo->itemData(nIndex).toInt();
}

// For 0..10 the middle is 5: position 3 gives d = -2 and 1 : 3, position 8 gives d = 3 and 4 : 1,
// and the ends give 1 : 6 and 6 : 1. Neither number can become 0. The middle is half the width of
// the range, so nMin is expected to be 0.
std::pair<int, int> CMyDialogBarZoom::ReglerMassstab(int nPosition, int nMin, int nMax)
{
    const int d = nPosition - (nMax - nMin) / 2;
    if (d < 0)
        return { 1, 1 - d };
    return { d + 1, 1 };
}

QString CMyDialogBarZoom::ToolTipText(unsigned nID) const
{
    QString strText;
    if (nID == unsigned(Res::IDC_ZOOM_REGLER)) {
        const int nView = ViewModusJetzt();
        if (nView == VIEW_GITTER || nView == VIEW_KEINE) {
            // Turns the mirrored position back into the table index, as OnReglerGeaendert does, so
            // the tip names the size that was applied.
            const QSize zelle = StartupDecisions::GetThumbnailSize(m_nThumbMax - m_nThumbPos);
            strText = StringTable::format(Res::IDS_MINIATURBILDGROESSE, { zelle.width(), zelle.height() });
        } else if (GetZoomMode() == ZOOM_REGLER) {
            const auto [nZaehler, nNenner] = ReglerMassstab(m_nZoomPos, m_nZoomMin, m_nZoomMax);
            strText = StringTable::format(Res::IDS_MASSSTAB, { nZaehler, nNenner });
        } else {
            strText = StringTable::load(Res::IDS_REGLER_OHNE_FUNKTION);
        }
    } else {
        strText = StringTable::load(int(nID)).section(u'\n', 1, 1);
    }
    return strText.left(kMaxTipLaenge);
}

bool CMyDialogBarZoom::eventFilter(QObject* watched, QEvent* event)
{
    // The tips are worked out when they are asked for: the slider's describes the state of
    // that moment.
    if (event->type() == QEvent::ToolTip
        && (watched == m_pSlider || watched == m_pCombo || watched == m_pVollbild)) {
        auto* widget = static_cast<QWidget*>(watched);
        const QString strTip = ToolTipText(ControlId(widget));
        if (strTip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), strTip, widget);
        // Consumed even when the tip is empty, so the widget's own tool tip handling does not run
        // as well.
        return true;
    }
    // A press on the groove steps the slider without a drag (isSliderDown stays false) and
    // repeats while the button is held; the picture is redrawn once, after the release. The
    // filter sees the release before the slider does, so the change runs once more after it,
    // queued; a drag has already been applied by then (sliderReleased) and nothing happens.
    if (watched == m_pSlider) {
        const auto typ = event->type();
        if ((typ == QEvent::MouseButtonPress || typ == QEvent::MouseButtonRelease)
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // Set before the slider itself handles the press, so the valueChanged caused by the
            // first groove step already finds the button held.
            m_bTasteGedrueckt = typ == QEvent::MouseButtonPress;
            if (!m_bTasteGedrueckt)
                QMetaObject::invokeMethod(this, &CMyDialogBarZoom::OnReglerGeaendert, Qt::QueuedConnection);
        }
    }
    return CMyDialogBar::eventFilter(watched, event);
}

// The combo emits activated even when the current row is picked again, so that also shows the
// picture anew.
void CMyDialogBarZoom::OnZoomGewaehlt()
{
    emit befehl(Res::ID_VOLLBILD);
}

// Checking sends the current picture out again; unchecking sends nothing.
void CMyDialogBarZoom::OnVollbildGeklickt(bool bChecked)
{
    if (bChecked)
        emit befehl(Res::ID_VOLLBILD);
}

// An index outside the list leaves the text empty, which clears the previous hint from the status
// bar.
void CMyDialogBarZoom::OnZeileHervorgehoben(int nIndex)
{
    QString strText;
    if (nIndex >= 0 && nIndex < m_pCombo->count()) {
        const int nModus = m_pCombo->itemData(nIndex).toInt();
        for (const ZoomZeile& zeile : kZoomZeilen) {
            if (zeile.nModus == nModus)
                strText = StringTable::load(zeile.nHinweisID);
        }
    }
    emit statusText(strText);
}

// Reached by valueChanged, sliderReleased and the queued call after a release, so one action can
// arrive several times; comparing with the stored position lets it take effect once. Dragging the
// zoom from 5 to 8 returns early at each step, the release stores 8 and sends the command, and the
// queued call then finds 8 equal to 8.
void CMyDialogBarZoom::OnReglerGeaendert()
{
    const int p = m_pSlider->value();
    const int nView = ViewModusJetzt();
    if (nView == VIEW_GITTER || nView == VIEW_KEINE) {
        if (p == m_nThumbPos)
            return;
        // Stored before anything is signalled: the views' update leads back to UpdateSlider, which
        // writes this member to the slider and would make it jump back if it still held the old
        // position.
        m_nThumbPos = p;
        // The cell has to be set before the hint, because the grid is laid out with it. With an
        // empty list the size still changes and just the hint is dropped.
        if (m_anschluss.setThumbnailZelle)
            m_anschluss.setThumbnailZelle(StartupDecisions::GetThumbnailSize(m_nThumbMax - p));
        if (!ListeLeer())
            emit hinweis(ViewHint::LISTE);
    } else if (nView == VIEW_EINZELBILD) {
        // While the button is held the picture is not redrawn; the release brings us back.
        if (p == m_nZoomPos || m_pSlider->isSliderDown() || m_bTasteGedrueckt)
            return;
        // Kept even when the list is empty, so the next picture shown uses the new scale.
        m_nZoomPos = p;
        if (!ListeLeer())
            emit befehl(Res::ID_VOLLBILD);
    }
}

void CMyDialogBarZoom::RangeAnwenden(int nMin, int nMax, int nPosition)
{
    // setRange can clamp the value and emit valueChanged, which OnReglerGeaendert would take for a
    // user's move: going from thumbnail position 12 to the zoom range 0..10 would store 10, a
    // scale of 6 : 1.
    const QSignalBlocker blocker(m_pSlider);
    // The range comes before the value, since setValue clamps to the range in force; thumbnail
    // position 12 would be cut to 10 under the zoom range.
    m_pSlider->setRange(nMin, nMax);
    m_pSlider->setTickInterval(1);
    // A press on the groove moves by the page step; Qt's default of 10 would cross the whole zoom
    // range at once.
    m_pSlider->setPageStep(1);
    m_pSlider->setValue(nPosition);
}

int CMyDialogBarZoom::ViewModusJetzt() const
{
    return m_anschluss.viewModus ? m_anschluss.viewModus() : VIEW_KEINE;
}

bool CMyDialogBarZoom::ListeLeer() const
{
    // Reporting an empty list while nothing is connected keeps OnReglerGeaendert from sending
    // hints or commands.
    return m_anschluss.listeLeer ? m_anschluss.listeLeer() : true;
}
