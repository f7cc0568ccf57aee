// Test main for libraries that use widgets: an offscreen QApplication,
// C locale, so every run sees the same formatting and no display is needed.

#include <QtCore/QLocale>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LC_ALL", "C", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    return RUN_ALL_TESTS();
}
