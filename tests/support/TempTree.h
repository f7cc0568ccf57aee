#pragma once
// A private temporary folder for one test, with helpers to lay out files in it.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

class TempTree
{
public:
    TempTree();

    /// Absolute path of the folder (no trailing slash).
    QString path() const { return m_dir.path(); }
    /// Absolute path of `relative` inside the folder.
    QString file(const QString& relative) const;
    /// Writes `content` to `relative`, creating folders on the way; returns the path.
    QString write(const QString& relative, const QByteArray& content = {});
    /// Creates the folder `relative` (and its parents); returns the path.
    QString mkdir(const QString& relative);
    /// Reads the whole file; an empty array when it cannot be read.
    static QByteArray read(const QString& absolutePath);

private:
    QTemporaryDir m_dir;
};
