// Test main for libraries that use widgets: an offscreen QApplication,
// C locale, so every run sees the same formatting and no display is needed.
//
// One program holds the tests of a whole library, and a shard runs many of them in one process:
// each test starts as the first one of a program would. A test that ends on a half gesture (QTest's
// double click presses without a last release) leaves the application's mouse buttons down, and
// the next test's widgets would see a held button; the listener lets them go after each test.
//
// Qt keeps its own settings (the file dialog's history and last folder) in the user's config
// folder, whose place it reads once per process: the program gets a folder of its own for the
// run, so no test writes into the real one and no folder a test chose reaches a later run.

#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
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
    const QTemporaryDir konfiguration;
    if (konfiguration.isValid())
        setenv("XDG_CONFIG_HOME", konfiguration.path().toLocal8Bit().constData(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    ::testing::UnitTest::GetInstance()->listeners().Append(new MausLoslassen);
    return RUN_ALL_TESTS();
}
