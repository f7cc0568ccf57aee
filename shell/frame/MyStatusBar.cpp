/*
 * Builds the status bar's panes from PANE_IDS and lays a temporary progress bar over the room of
 * pane 0. Pane texts are reached by id through paneIndex and Pane, while the swatch has its own
 * pointer and reads its state from the bar when it paints. A progress run goes from
 * FortschrittStart through FortschrittPos to FortschrittEnde. PlatziereBalken computes the bar's
 * place from the label and from where the layout put pane 144, so it has to run again after a
 * resize.
 */
#include "shell/frame/MyStatusBar.h"

#include "resources/StringTable.h"
#include "ui/frame/BarResources.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

using namespace Qt::Literals::StringLiterals;

namespace {

/// Minimum widths in pixels, by pane index (0 stretches; 147 is the swatch).
constexpr std::array<int, CMyStatusBar::PANE_IDS.size()> kBreiten = { 0, 64, 32, 72, 32, 10, 6, 0 };

constexpr int kAbstand = 10; ///< between label and bar, and between bar and pane 144
constexpr int kMindestBalken = 20; ///< the least room for a bar beside its label

// Gives the position shared by PANE_IDS, kBreiten and m_panes, or -1 for an unknown id. The three
// must keep the same order.
int paneIndex(int nID)
{
    for (std::size_t i = 0; i < CMyStatusBar::PANE_IDS.size(); ++i)
        if (CMyStatusBar::PANE_IDS[i] == nID)
            return int(i);
    return -1;
}

} // namespace

/// Pane 147: a swatch in the colour of the read-only state, one pixel inside its frame.
class CMyStatusBar::ReadOnlyFeld : public QWidget
{
public:
    ReadOnlyFeld(CMyStatusBar& bar, int nBreite)
        : QWidget(&bar)
        , m_bar(bar)
    {
        setMinimumWidth(nBreite);
    }

    QSize sizeHint() const override { return { minimumWidth(), fontMetrics().height() }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The button colour remains for KEINE_DATENBANK and for any other value that is neither of
        // the two states below.
        QColor farbe = palette().color(QPalette::Button);
        if (m_bar.m_nReadOnly == SCHREIBGESCHUETZT)
            farbe = QColor(255, 0, 0);
        else if (m_bar.m_nReadOnly == SCHREIBBAR)
            farbe = QColor(0, 255, 0);
        painter.fillRect(rect().adjusted(1, 1, -1, -1), farbe);
    }

private:
    CMyStatusBar& m_bar;
};

CMyStatusBar::CMyStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(u"ctl_59393"_s);
    for (std::size_t i = 0; i < PANE_IDS.size(); ++i) {
        const int nID = PANE_IDS[i];
        QWidget* pWidget = nullptr;
        // The swatch is no label, so its entry in m_panes stays null and Pane(147) returns null.
        if (nID == 147) {
            m_pReadOnly = new ReadOnlyFeld(*this, kBreiten[i]);
            pWidget = m_pReadOnly;
        } else {
            auto* pLabel = new QLabel(this);
            pLabel->setMinimumWidth(kBreiten[i]);
            if (nID != 0) {
                // The pane's string: its initial text, a line feed, its tool tip.
                const auto [strText, strTip] = CBarResources::SplitPromptTip(StringTable::load(nID));
                pLabel->setText(strText);
                pLabel->setToolTip(strTip);
                pLabel->setAlignment(Qt::AlignCenter);
            }
            m_panes[i] = pLabel;
            pWidget = pLabel;
        }
        pWidget->setObjectName(u"ctl_%1"_s.arg(nID));
        // Permanent widgets sit at the right in the order they are added, so the order of PANE_IDS
        // is the order on screen. Pane 0 takes the stretch.
        if (nID == 0)
            addWidget(pWidget, 1);
        else
            addPermanentWidget(pWidget);
        // A fixed width of 0 keeps the pane present under its object name without taking room for
        // itself.
        if (nID == 451) {
            pWidget->setFixedWidth(0);
            pWidget->setEnabled(false);
        }
    }
    if (const auto [strText, strTip] = CBarResources::SplitPromptTip(StringTable::load(147));
        !strTip.isEmpty())
        m_pReadOnly->setToolTip(strTip);
}

CMyStatusBar::~CMyStatusBar() = default;

QLabel* CMyStatusBar::Pane(int nID) const
{
    const int nIndex = paneIndex(nID);
    return nIndex < 0 ? nullptr : m_panes[std::size_t(nIndex)];
}

void CMyStatusBar::SetPaneText(int nID, const QString& strText)
{
    if (QLabel* pLabel = Pane(nID)) {
        pLabel->setText(strText);
        // Paints at once instead of waiting for the event loop, so a text set during a long
        // operation becomes visible.
        pLabel->repaint();
    }
}

QString CMyStatusBar::GetPaneText(int nID) const
{
    const QLabel* pLabel = Pane(nID);
    return pLabel ? pLabel->text() : QString();
}

void CMyStatusBar::SetReadOnlyStatus(int nStatus)
{
    // Stored before update(), because the swatch reads this field when the paint event arrives
    // later.
    m_nReadOnly = nStatus;
    m_pReadOnly->update();
}

void CMyStatusBar::FortschrittStart(int nMax, const QString& strLabel)
{
    // Pane 0 is emptied as well: if the new label turns out not to fit, nothing else would remove
    // the old one.
    if (m_pBalken) {
        delete m_pBalken;
        m_pBalken = nullptr;
        SetPaneText(0, QString());
    }
    m_strLabel = strLabel;
    m_pBalken = new QProgressBar(this);
    m_pBalken->setObjectName(u"fortschritt"_s);
    m_pBalken->setTextVisible(false);
    // An empty range would make the bar run its busy animation; it shows an empty bar instead.
    m_pBalken->setRange(0, qMax(nMax, 1));
    m_pBalken->setValue(0);
    // Needs m_pBalken and m_strLabel already set, as it measures the one and moves the other.
    m_bLabelSichtbar = PlatziereBalken();
    if (m_bLabelSichtbar)
        SetPaneText(0, m_strLabel);
    m_pBalken->show();
}

void CMyStatusBar::FortschrittPos(int nPos)
{
    // QProgressBar ignores values outside its range; clamping moves the bar to the nearer end
    // instead.
    if (m_pBalken)
        m_pBalken->setValue(qBound(m_pBalken->minimum(), nPos, m_pBalken->maximum()));
}

void CMyStatusBar::FortschrittEnde()
{
    delete m_pBalken;
    m_pBalken = nullptr;
    m_strLabel.clear();
    m_bLabelSichtbar = false;
    SetPaneText(0, QString());
}

bool CMyStatusBar::PlatziereBalken()
{
    QRect rc = contentsRect();
    rc.setTop(rc.top() + 2);
    int nLinks = rc.left();
    if (!m_strLabel.isEmpty())
        nLinks = fontMetrics().horizontalAdvance(m_strLabel) + kAbstand;
    const QLabel* pAnzahl = Pane(144);
    const int nRechts = pAnzahl->geometry().left() - kAbstand;
    bool bLabel = !m_strLabel.isEmpty();
    // With a label 120 pixels wide the bar starts at 130. If pane 144 begins at 300, nRechts is
    // 290 and the label stays; if it begins at 155, nRechts is 145, 130 + 20 reaches it, and the
    // bar starts at 0 without a label.
    if (nLinks + kMindestBalken >= nRechts) {
        nLinks = 0;
        bLabel = false;
    }
    // The corner points of a QRect are inclusive, hence nRechts - 1. qMax keeps the rectangle from
    // turning inside out when pane 144 lies far to the left.
    m_pBalken->setGeometry(QRect(QPoint(nLinks, rc.top()), QPoint(qMax(nLinks, nRechts - 1), rc.bottom())));
    return bLabel;
}

void CMyStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    // The panes have their new places only after the layout ran.
    if (m_pBalken)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested again because the run may have ended between queuing this call and
                // running it.
                if (m_pBalken)
                    PlatziereBalken();
            },
            Qt::QueuedConnection);
}
