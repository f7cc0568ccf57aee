/*
 * Replaces a file's contents through QSaveFile, which swaps the target only in commit. replace
 * opens the temporary file, lets writeAll fill it and then commits; a failure at one of these
 * steps is returned as an error code.
 */
#include "platform/files/AtomicFile.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QSaveFile>

namespace AtomicFile {

bool writeAll(QIODevice& device, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        // A count of zero is a failure too, otherwise the loop would never advance.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QFileDevice::FileError replace(const QString& path, const QByteArray& bytes, QString* errorString)
{
    QSaveFile file(path);
    // Never fall back to writing the target in place.
    file.setDirectWriteFallback(false);
    QFileDevice::FileError error = QFileDevice::NoError;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = file.error();
    } else if (!writeAll(file, bytes)) {
        error = file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError;
        // The text must be read before cancelWriting, which puts its own "canceled" message in its
        // place.
        if (errorString)
            *errorString = file.errorString();
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return error;
    } else if (!file.commit()) {
        error = file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError;
    }
    if (error != QFileDevice::NoError && errorString)
        *errorString = file.errorString();
    return error;
}

} // namespace AtomicFile
