// Test main for libraries that use widgets: an offscreen QApplication,
// C locale, so every run sees the same formatting and no display is needed.
//
// One program holds the tests of a whole library, and a shard runs many of them in one process:
// each test starts as the first one of a program would. A test that ends on a half gesture (QTest's
// double click presses without a last release) leaves the application's mouse buttons down, and
// the next test's widgets would see a held button; the listener lets them go after each test.

#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace {

class MausLoslassen final : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const Qt::MouseButtons gehalten = QGuiApplication::mouseButtons();
        if (gehalten == Qt::NoButton)
            return;
        QWidget empfaenger;
        for (Qt::MouseButton knopf : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
            if (gehalten & knopf)
                QTest::mouseRelease(&empfaenger, knopf);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LC_ALL", "C", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    ::testing::UnitTest::GetInstance()->listeners().Append(new MausLoslassen);
    return RUN_ALL_TESTS();
}
