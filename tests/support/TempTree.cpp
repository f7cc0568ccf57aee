/*
 * Lays out files for a test below one QTemporaryDir, which deletes the folder with its contents
 * when the object goes.
 */
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

// QTemporaryDir replaces the six X with random letters, so parallel runs get separate folders.
TempTree::TempTree()
    : m_dir(QDir::tempPath() + QStringLiteral("/korvinax-test-XXXXXX"))
{
}

QString TempTree::file(const QString& relative) const
{
    return m_dir.filePath(relative);
}

QString TempTree::write(const QString& relative, const QByteArray& content)
{
    QString p = file(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    // A failed open is silent: the path comes back without a file.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return p;
}

QString TempTree::mkdir(const QString& relative)
{
    QString p = file(relative);
    QDir().mkpath(p);
    return p;
}

QByteArray TempTree::read(const QString& absolutePath)
{
    QFile f(absolutePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
