/*
 * Loads two picture strips, cuts each into equal images and hands them to the bar's actions as
 * icons. A load replaces the stored image lists and sizes together, then ApplyImages pairs images
 * with actions by position. Adding or removing an action repeats that pairing, so pictures stay
 * tied to positions rather than to particular actions.
 */
#include "ui/controls/ToolBar24.h"

#include "platform/values/ColorRef.h"
#include "ui/controls/NewBitmap.h"

#include <QtGui/QAction>
#include <QtGui/QActionEvent>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QToolButton>

namespace {

constexpr ColorRef kMagenta = ColorRef::fromRgb(255, 0, 255);

} // namespace

CToolBar24::CToolBar24(QWidget* parent)
    : QToolBar(parent)
{
}

CToolBar24::~CToolBar24() = default;

QImage CToolBar24::LoadStrip(const Strip& strip)
{
    CNewBitmap bild;
    if (!strip.path.isEmpty())
        bild.LoadBitmapFile(strip.path);
    else if (strip.id >= 0)
        bild.LoadBitmap(strip.id);
    return bild.Image();
}

QList<QImage> CToolBar24::CutStrip(const QImage& strip, int width, int height)
{
    QList<QImage> bilder;
    if (strip.isNull() || width < 1 || height < 1)
        return bilder;
    const QImage maskiert = CNewBitmap::MaskedCopy(strip, kMagenta);
    // Integer division drops a partial picture at the right edge: a strip 100 wide at width 24
    // gives 4 images, and the last 4 columns are unused.
    const int anzahl = strip.width() / width;
    bilder.reserve(anzahl);
    // A strip lower than the images leaves their bottom transparent (copy fills what
    // lies outside with 0).
    for (int i = 0; i < anzahl; ++i)
        bilder.append(maskiert.copy(i * width, 0, width, height));
    return bilder;
}

bool CToolBar24::LoadToolBar24(const Strip& normal, const Strip& hot, int width, int height)
{
    if (width < 1 || height < 1)
        return false;
    const QImage normalStrip = LoadStrip(normal);
    const QImage hotStrip = LoadStrip(hot);
    if (normalStrip.isNull() || hotStrip.isNull())
        return false;
    m_normal = CutStrip(normalStrip, width, height);
    m_hot = CutStrip(hotStrip, width, height);
    m_buttonSize = QSize(width + 7, height + 6);
    setIconSize(QSize(width, height));
    ApplyImages();
    return true;
}

void CToolBar24::ApplyImages()
{
    if (m_buttonSize.isEmpty())
        return; // nothing loaded yet: the actions keep their own icons
    m_bApplying = true;
    int index = 0;
    const QList<QAction*> liste = actions();
    for (QAction* action : liste) {
        if (action->isSeparator())
            continue;
        QIcon icon;
        // An action past the end of a list gets no picture from it; past both lists, the empty
        // icon replaces whatever icon it had.
        if (index < m_normal.size())
            icon.addPixmap(QPixmap::fromImage(m_normal.at(index)), QIcon::Normal);
        if (index < m_hot.size())
            icon.addPixmap(QPixmap::fromImage(m_hot.at(index)), QIcon::Active);
        action->setIcon(icon);
        if (QWidget* knopf = widgetForAction(action))
            knopf->setFixedSize(m_buttonSize);
        ++index;
    }
    m_bApplying = false;
}

void CToolBar24::actionEvent(QActionEvent* event)
{
    // The base class runs first because it creates or removes the button, which widgetForAction
    // must find when ApplyImages sets its size.
    QToolBar::actionEvent(event);
    // Setting an icon changes the action, which comes back here as ActionChanged.
    if (!m_bApplying && (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved))
        ApplyImages();
}
