#include "ui/anim/AnimWnd.h"

#include "core/image/UtilBitmap.h"
#include "ui/anim/AnimBilder.h"

#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <algorithm>

namespace {

// The live animation windows, for IsValid. GUI thread only; it holds bare pointers and
// owns nothing, so its destruction at exit has nothing to stop or delete.
QSet<const CAnimWnd*>& Lebende()
{
    static QSet<const CAnimWnd*> fenster;
    return fenster;
}

// Frames and backgrounds are kept as opaque 32-bit pictures so the key test and the
// copies work on whole pixels.
QImage AlsRgb32(const QImage& bild)
{
    return bild.format() == QImage::Format_RGB32 ? bild : bild.convertToFormat(QImage::Format_RGB32);
}

} // namespace

CAnimWnd* CAnimWnd::Create(QWidget* parent, int id, bool visible, bool framed, const QRect& rect)
{
    if (parent == nullptr)
        return nullptr; // a child window needs its parent
    auto* wnd = new CAnimWnd(parent, framed);
    wnd->setObjectName(QStringLiteral("ctl_%1").arg(id));
    wnd->setGeometry(rect);
    if (visible)
        wnd->show();
    return wnd;
}

bool CAnimWnd::Destroy(CAnimWnd* wnd)
{
    if (!IsValid(wnd))
        return false;
    wnd->Stop();
    delete wnd;
    return true;
}

bool CAnimWnd::IsValid(const CAnimWnd* wnd)
{
    return wnd != nullptr && Lebende().contains(wnd);
}

CAnimWnd::CAnimWnd(QWidget* parent, bool framed)
    : QWidget(parent)
    , m_bFramed(framed)
    , m_pTimer(new QTimer(this))
{
    m_pTimer->setInterval(m_nDelay);
    connect(m_pTimer, &QTimer::timeout, this, &CAnimWnd::Step);
    Lebende().insert(this);
}

CAnimWnd::~CAnimWnd()
{
    Lebende().remove(this);
}

QImage CAnimWnd::LoadBitmap(int bitmapId)
{
    QImage bild = CAnimBilder::Bitmap(bitmapId);
    if (bild.isNull())
        bild = CUtilBitmap::LoadBitmapResource(bitmapId, "BITMAP");
    return bild;
}

bool CAnimWnd::LoadStrip(int bitmapId, int frameCount, int columns, int rows)
{
    Stop();
    return LoadStrip(LoadBitmap(bitmapId), frameCount, columns, rows);
}

namespace {

// The cell size of a strip cut into columns x rows cells holding frameCount frames; false for
// a layout that cannot hold them or cells narrower than a pixel.
bool ZellenGroesse(const QImage& strip, int frameCount, int columns, int rows, QSize& zelle)
{
    if (strip.isNull() || columns < 1 || rows < 1 || frameCount < 1 || frameCount > columns * rows)
        return false;
    zelle = QSize(strip.width() / columns, strip.height() / rows);
    return zelle.width() >= 1 && zelle.height() >= 1;
}

} // namespace

bool CAnimWnd::LoadStrip(const QImage& strip, int frameCount, int columns, int rows)
{
    Stop();
    QSize zelle;
    if (!ZellenGroesse(strip, frameCount, columns, rows, zelle))
        return false;
    const int breite = zelle.width();
    const int hoehe = zelle.height();
    m_frames = AlsRgb32(strip);
    m_nCount = frameCount;
    m_nColumns = columns;
    m_nRows = rows;
    m_nFrameWidth = breite;
    m_nFrameHeight = hoehe;
    return true;
}

bool CAnimWnd::LoadBlendStrip(int bitmapId, int frameCount, int xStep, int yStep, const QRect& source)
{
    return LoadBlendStrip(LoadBitmap(bitmapId), frameCount, xStep, yStep, source);
}

bool CAnimWnd::LoadBlendStrip(const QImage& strip, int frameCount, int xStep, int yStep, const QRect& source)
{
    if (strip.isNull() || frameCount < 1 || xStep < 0 || yStep < 0 || source.width() < 1
        || source.height() < 1)
        return false;
    // The last step's window must still lie inside the strip.
    const qint64 rechts = qint64(frameCount - 1) * xStep + source.width();
    const qint64 unten = qint64(frameCount - 1) * yStep + source.height();
    if (rechts > strip.width() || unten > strip.height())
        return false;
    m_bgStrip = AlsRgb32(strip);
    m_nBgCount = frameCount;
    m_nBgXStepOrColumns = xStep;
    m_nBgYStepOrRows = yStep;
    m_nBgFrameWidth = strip.width();
    m_nBgFrameHeight = strip.height();
    m_bgSource = QRect(0, 0, source.width(), source.height());
    m_nBgFrame = std::min(m_nBgFrame, m_nBgCount - 1);
    return true;
}

bool CAnimWnd::LoadBlendGrid(int bitmapId, int frameCount, int columns, int rows)
{
    return LoadBlendGrid(LoadBitmap(bitmapId), frameCount, columns, rows);
}

bool CAnimWnd::LoadBlendGrid(const QImage& strip, int frameCount, int columns, int rows)
{
    QSize zelle;
    if (!ZellenGroesse(strip, frameCount, columns, rows, zelle))
        return false;
    const int breite = zelle.width();
    const int hoehe = zelle.height();
    m_bgStrip = AlsRgb32(strip);
    m_nBgCount = frameCount;
    m_nBgXStepOrColumns = columns;
    m_nBgYStepOrRows = rows;
    m_nBgFrameWidth = breite;
    m_nBgFrameHeight = hoehe;
    m_bgSource = QRect();
    m_nBgFrame = std::min(m_nBgFrame, m_nBgCount - 1);
    return true;
}

void CAnimWnd::SetDelay(int milliseconds)
{
    // At least one millisecond: a zero-interval timer would starve the GUI thread.
    m_nDelay = std::max(1, milliseconds);
    if (m_pTimer->isActive())
        m_pTimer->setInterval(m_nDelay);
}

bool CAnimWnd::Play(int first, int last, int loops, int mode, ColorRef parameter)
{
    if (m_nCount < 1 || first < 0 || first >= m_nCount)
        return false;
    if (last < 0 || last >= m_nCount)
        last = m_nCount - 1;
    if (last < first)
        return false;
    // One player per window: a window that plays starts over with the new values.
    m_pTimer->stop();
    m_nFirst = first;
    m_nLast = last;
    m_nLoops = loops;
    m_nMode = mode;
    m_key = parameter;
    m_nFrame = first;
    m_nBgFrame = 0;
    m_nPasses = 0;
    Draw();
    m_pTimer->start(m_nDelay);
    return true;
}

bool CAnimWnd::Start(int mode, ColorRef parameter)
{
    return Play(0, -1, -1, mode, parameter);
}

void CAnimWnd::Stop()
{
    m_pTimer->stop();
}

bool CAnimWnd::IsPlaying() const
{
    return m_pTimer->isActive();
}

void CAnimWnd::Step()
{
    if (!IsPlaying())
        return;
    int naechstes = m_nFrame + 1;
    if (naechstes > m_nLast) {
        naechstes = m_nFirst;
        if (++m_nPasses == m_nLoops) {
            Stop(); // the last pass has been shown; the last frame stays
            return;
        }
    }
    m_nFrame = naechstes;
    if (m_nBgCount > 0 && ++m_nBgFrame >= m_nBgCount)
        m_nBgFrame = 0;
    Draw();
}

QRect CAnimWnd::FrameRect() const
{
    const QRect r = rect();
    return m_bFramed ? r.adjusted(2, 2, -2, -2) : r;
}

QImage CAnimWnd::RenderUnderneath() const
{
    QImage bild(size(), QImage::Format_RGB32);
    bild.fill(palette().color(QPalette::Button));
    QWidget* eltern = parentWidget();
    if (eltern != nullptr && !bild.isNull()) {
        // The parent with its children, ours included: this window paints nothing until
        // it has a canvas, so the result is what lies beneath it.
        eltern->render(&bild, QPoint(0, 0), QRegion(geometry()),
            QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren));
    }
    return bild;
}

QImage CAnimWnd::PreparedBackground(const QRect& r) const
{
    if (m_nBgFrame >= m_nBgCount)
        return m_underneath.copy(r); // no background strip: what lay under the window
    QRect quelle;
    if (!m_bgSource.isEmpty()) {
        quelle = QRect(m_nBgFrame * m_nBgXStepOrColumns, m_nBgFrame * m_nBgYStepOrRows, m_bgSource.width(),
            m_bgSource.height());
    } else {
        quelle = QRect((m_nBgFrame % m_nBgXStepOrColumns) * m_nBgFrameWidth,
            (m_nBgFrame / m_nBgXStepOrColumns) * m_nBgFrameHeight, m_nBgFrameWidth, m_nBgFrameHeight);
    }
    QImage bild(r.size(), QImage::Format_RGB32);
    bild.fill(palette().color(QPalette::Button));
    QPainter p(&bild);
    p.drawImage(QPoint(0, 0), CUtilBitmap::ScaleNearest(m_bgStrip.copy(quelle), r.size()));
    return bild;
}

void CAnimWnd::LayTransparent(
    const QImage& frame, const QImage& background, const QPoint& at, const QRect& clip)
{
    // Where the frame holds the key colour the background shows, elsewhere the frame.
    // `background` has the size of `clip` and lies at its top-left.
    const QRgb key = qRgb(m_key.red(), m_key.green(), m_key.blue()) & 0x00FFFFFF;
    const QRect ziel = QRect(at, frame.size()).intersected(clip).intersected(m_canvas.rect());
    for (int y = ziel.top(); y <= ziel.bottom(); ++y) {
        const auto* bildZeile = reinterpret_cast<const QRgb*>(frame.constScanLine(y - at.y()));
        const auto* grundZeile = reinterpret_cast<const QRgb*>(background.constScanLine(y - clip.top()));
        auto* zielZeile = reinterpret_cast<QRgb*>(m_canvas.scanLine(y));
        for (int x = ziel.left(); x <= ziel.right(); ++x) {
            const QRgb pixel = bildZeile[x - at.x()];
            zielZeile[x] = (pixel & 0x00FFFFFF) == key ? grundZeile[x - clip.left()] : pixel;
        }
    }
}

void CAnimWnd::Draw()
{
    if (!isVisible())
        return; // nothing to draw on; the timer keeps its pace
    const QRect r = FrameRect();
    if (m_canvas.isNull() || m_canvas.size() != size()) {
        if (m_underneath.isNull() || m_underneath.size() != size()) {
            m_canvas = QImage(); // so that this window paints nothing into the rendering
            m_underneath = RenderUnderneath();
        }
        m_canvas = m_underneath.copy();
    }
    if (r.isEmpty() || m_canvas.isNull())
        return;

    const QRect quelle((m_nFrame % m_nColumns) * m_nFrameWidth, (m_nFrame / m_nColumns) * m_nFrameHeight,
        m_nFrameWidth, m_nFrameHeight);
    const QImage bild = m_frames.copy(quelle);
    switch (m_nMode) {
    case 2: {
        QPainter p(&m_canvas);
        p.fillRect(r, palette().color(QPalette::Button));
        p.drawImage(r.topLeft(), CUtilBitmap::ScaleNearest(bild, r.size()));
        break;
    }
    case 3:
        LayTransparent(bild, PreparedBackground(r), r.topLeft(), r);
        break;
    case 4:
        LayTransparent(CUtilBitmap::ScaleNearest(bild, r.size()), PreparedBackground(r), r.topLeft(), r);
        break;
    default: {
        QPainter p(&m_canvas);
        p.setClipRect(r);
        p.drawImage(r.topLeft(), bild);
        break;
    }
    }

    if (m_bFramed) {
        // The sunken frame just outside the animation's rectangle: the dark edges are
        // drawn first, so the light ones own the top-right and bottom-left corners.
        QPainter p(&m_canvas);
        const int links = r.left() - 1;
        const int oben = r.top() - 1;
        const int rechts = r.right() + 1;
        const int unten = r.bottom() + 1;
        p.setPen(Qt::black);
        p.drawLine(links, oben, rechts, oben);
        p.drawLine(links, oben, links, unten);
        p.setPen(Qt::white);
        p.drawLine(rechts, oben, rechts, unten);
        p.drawLine(links, unten, rechts, unten);
    }
    update();
}

void CAnimWnd::paintEvent(QPaintEvent* /*event*/)
{
    if (m_canvas.isNull())
        return; // not drawn yet: what lies beneath shows through
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_canvas);
}
