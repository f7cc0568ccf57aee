// Test main for libraries that use QtCore and QtGui: an offscreen QGuiApplication,
// C locale, so every run sees the same formatting and no display is needed.

#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LC_ALL", "C", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    return RUN_ALL_TESTS();
}
