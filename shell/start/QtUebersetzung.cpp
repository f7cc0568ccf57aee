/*
 * Fetches Qt's German texts and hands them to the application, discarding the translator when
 * loading fails.
 */
#include "shell/start/QtUebersetzung.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

namespace QtUebersetzung {

bool Laden(QObject* eltern)
{
    auto* pQt = new QTranslator(eltern);
    // The search falls back from qtbase_de_DE to qtbase_de, so either file name is found.
    if (!pQt->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete pQt;
        return false;
    }
    return QCoreApplication::installTranslator(pQt);
}

} // namespace QtUebersetzung
