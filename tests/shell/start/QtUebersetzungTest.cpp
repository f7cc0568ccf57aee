// Qt's own dialogs speak German: the catalogue the setup installs is found and takes effect,
// and it goes again with its owner.

#include "shell/start/QtUebersetzung.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>

#include <gtest/gtest.h>

#include <memory>

TEST(QtUebersetzungTest, QtsOwnTextsComeInGermanWhileTheCatalogueIsLoaded)
{
    const QString englisch = QStringLiteral("Cancel");
    ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), englisch);
    {
        auto eltern = std::make_unique<QObject>();
        ASSERT_TRUE(QtUebersetzung::Laden(eltern.get())) << "qt6-translations-l10n is part of the setup";
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("File &name:"));
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), englisch) << "gone with its owner";
}
