#pragma once
// Pictures and decoders for the tests of the picture open dialog and its preview worker:
// small generated pictures in a temporary folder, a decoder that takes its time, and a mouse
// move delivered at once.

#include "ui/filedialogs/BildVorschau.h"

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stop_token>

namespace {

/// A picture of `size` in one colour, with a darker cross so previews show something.
inline QImage Bild(const QSize& size, const QColor& farbe)
{
    QImage bild(size, QImage::Format_RGB32);
    bild.fill(farbe);
    QPainter painter(&bild);
    painter.setPen(QPen(farbe.darker(200), std::max(1, size.width() / 20)));
    painter.drawLine(0, 0, size.width(), size.height());
    painter.drawLine(0, size.height(), size.width(), 0);
    return bild;
}

/// Writes `anzahl` pictures "<praefix>NNN.<ext>" of `size` into `ordner`; their paths.
inline QStringList SchreibeBilder(const QString& ordner, int anzahl, const QSize& size,
    const QString& praefix = QStringLiteral("bild"), const char* ext = "jpg")
{
    QDir().mkpath(ordner);
    QStringList pfade;
    for (int i = 0; i < anzahl; ++i) {
        const QString pfad = QStringLiteral("%1/%2%3.%4")
                                 .arg(ordner, praefix)
                                 .arg(i, 3, 10, QLatin1Char('0'))
                                 .arg(QLatin1String(ext));
        EXPECT_TRUE(Bild(size, QColor::fromHsv((i * 47) % 360, 180, 220)).save(pfad));
        pfade.append(pfad);
    }
    return pfade;
}

/// A mouse move over `widget` to `punkt`, delivered at once.
inline void Bewege(QWidget* widget, const QPoint& punkt)
{
    QMouseEvent bewegung(QEvent::MouseMove, QPointF(punkt), QPointF(widget->mapToGlobal(punkt)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &bewegung);
}

/// A decoder that answers the picture's own size with a plain preview, after `ms`
/// milliseconds; counts its calls. Thread-safe: only atomics and its copied values.
struct LangsamerDecoder
{
    std::shared_ptr<std::atomic<int>> aufrufe = std::make_shared<std::atomic<int>>(0);
    int ms = 0;

    CBildVorschau::Decoder decoder() const
    {
        return [aufrufe = aufrufe, ms = ms](const QString& path, const QSize& box, std::stop_token stop) {
            ++*aufrufe;
            // Sleeps in steps, ending early when the run is stopped, as a decoder may.
            for (int i = 0; i < ms && !stop.stop_requested(); ++i)
                QThread::msleep(1);
            CBildVorschau::Bild bild;
            const QImage echt(path);
            bild.bildGroesse = echt.size();
            bild.vorschau
                = echt.isNull() ? QImage() : echt.scaled(CBildVorschau::ScaleToFit(echt.size(), box));
            return bild;
        };
    }
};

} // namespace
