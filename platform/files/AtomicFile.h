#pragma once
// Replacing a file in one step. Every file the program writes over an existing one
// goes through here, so a failed or interrupted write never leaves a damaged file.
//
// The bytes go to a temporary file beside the target, which is renamed over it only
// when everything was written. The file is opened unbuffered and every write's byte
// count is checked: through its buffer, Qt 6.4's QSaveFile can take a partial flush on
// a full disk as success and commit a truncated file over the good one.

#include <QtCore/QFileDevice>
#include <QtCore/QString>

class QByteArray;
class QIODevice;

namespace AtomicFile {

/// Writes all of `bytes` to `device`; false on a failed or short write.
bool writeAll(QIODevice& device, const QByteArray& bytes);

/// Replaces (or creates) `path` with `bytes`. Returns NoError on success; otherwise
/// the error, with the old file untouched and the system's text in `errorString`.
QFileDevice::FileError replace(const QString& path, const QByteArray& bytes, QString* errorString = nullptr);

} // namespace AtomicFile
