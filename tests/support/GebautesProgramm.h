#pragma once
// The program built beside the tests, for the tests that start the real binary.

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

/// <build>/shell/korvinax, found upwards from the running test program's folder; empty when
/// there is none.
inline QString gebautesProgramm()
{
    QDir ordner(QCoreApplication::applicationDirPath());
    for (int i = 0; i < 5; ++i) {
        const QString strPfad = ordner.filePath(QStringLiteral("shell/korvinax"));
        if (QFileInfo(strPfad).isExecutable())
            return strPfad;
        if (!ordner.cdUp())
            break;
    }
    return {};
}
