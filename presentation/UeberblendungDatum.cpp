// The date effect: the new picture's date and time in large outlined letters stand in the
// middle while a centred rectangle of the new picture grows round them; inside the rectangle
// the letters show the old picture, outside it the new one (one path filled odd-even).
//
// The letters come from a bold serif face ("Times New Roman", which fontconfig maps to
// Liberation Serif here). Font pixel sizes are whole numbers while the text grows by 5 % a
// frame, so the path is built once at a fixed size and scaled; each line is centred.

#include "presentation/Ueberblendung.h"
#include "presentation/UeberblendungHelper.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <QtGui/QTransform>

namespace {

// The pixel size the text path is built at before it is scaled.
constexpr qreal kGrundgroesse = 200.0;

QPainterPath textPfad(const QString& text)
{
    // Fonts need the application's font database; a program without a GUI application (a
    // command-line tool) gets the growing rectangle alone instead of an abort.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    QFont schrift;
    schrift.setFamilies({ QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif") });
    schrift.setBold(true);
    schrift.setPixelSize(int(kGrundgroesse));
    const QFontMetricsF masse(schrift);
    QPainterPath pfad;
    const QStringList zeilen = text.split(u'\n');
    for (int i = 0; i < zeilen.size(); ++i) {
        const qreal breite = masse.horizontalAdvance(zeilen[i]);
        pfad.addText(QPointF(-breite / 2, masse.ascent() + i * masse.lineSpacing()), schrift, zeilen[i]);
    }
    return pfad;
}

} // namespace

QString CUeberblendung::DatumText(const COleDateTime& datum)
{
    // The year as its last two digits: 1999 is 99 and 2105 is 05 (the year minus 2000 gave
    // -1 and 105).
    const int jahr = ((datum.GetYear() % 100) + 100) % 100;
    return QString::asprintf("%02d.%02d.%02d\n%02d:%02d:%02d", datum.GetDay(), datum.GetMonth(), jahr,
        datum.GetHour(), datum.GetMinute(), datum.GetSecond())
        .left(100);
}

COleDateTime CUeberblendung::DatumOderJetzt() const
{
    if (m_pDatum && m_pDatum->isValid())
        return *m_pDatum;
    return m_Umgebung.datumJetzt ? m_Umgebung.datumJetzt() : COleDateTime::GetCurrentTime();
}

// Frames j = 1 .. n: the text a twelfth of the height high grows by 5 % a frame, the
// rectangle by a step of W / n and H / n; at j = n it covers the picture and only the
// letters still show the old picture.
void CUeberblendung::DatumUhrzeit()
{
    const auto h = Helfer(1);
    if (!h)
        return;
    const int n = m_nFrames;
    const float W = float(m_nBreite), H = float(m_nHoehe);
    const QPainterPath text = textPfad(DatumText(DatumOderJetzt()));
    const QPen stift = UmrissStift(true);
    const float sx = (W / float(n)) * 0.5f, sy = (H / float(n)) * 0.5f;
    const float cx = W * 0.5f, cy = H * 0.5f;
    float groesse = H * 0.083333336f;
    FrameSchleife(1, n, [&](int j) {
        groesse *= 1.05f;
        const qreal faktor = qreal(groesse) / kGrundgroesse;
        QPainterPath pfad = QTransform::fromScale(faktor, faktor).map(text);
        const QRect rand = pfad.boundingRect().toAlignedRect();
        pfad.translate((W - float(rand.width())) * 0.5f - float(rand.x()),
            (H - float(rand.height())) * 0.5f - float(rand.y()));
        const float fj = float(j);
        pfad.addRect(QRectF(cx - fj * sx, cy - fj * sy, 2 * fj * sx, 2 * fj * sy));
        pfad.setFillRule(Qt::OddEvenFill);
        h->ClipErsetzen(pfad);
        QImage frame = h->RevealFrame();
        ZeichneUmriss(frame, pfad, stift);
        return frame;
    });
}
