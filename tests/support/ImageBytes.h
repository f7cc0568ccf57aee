#pragma once
// Picture files made in memory for tests: an image encoded by Qt's writer, as a camera or
// another program would hand the file over.

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <gtest/gtest.h>

/// The bytes of `image` in `format` ("jpeg", "png", ...) at `quality` (-1: the writer's
/// default); a failing writer fails the test.
inline QByteArray EncodeImage(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}
