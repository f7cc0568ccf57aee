// The film writer's compression dialog through the real program, offscreen: once the main window
// runs, the writer asks its options in "Videokomprimierung" over the window (the presentation
// library registered it at attach time); the choice comes back on OK, nothing on "Abbrechen".

#include "presentation/media/WriteAvi.h"
#include "tests/shell/AppFixture.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

using namespace Qt::StringLiterals;

namespace {

class VideokomprimierungRahmenTest : public apptest::AppFixture
{
protected:
    /// Once the modal dialog shows: checks its place, picks `nZeile` and `nQualitaet`, and
    /// presses the button `nKnopf`.
    void bedienen(QWidget* pErwarteterParent, int nZeile, int nQualitaet, int nKnopf)
    {
        QTimer::singleShot(0, [=] {
            QWidget* dlg = QApplication::activeModalWidget();
            if (!dlg) {
                ADD_FAILURE() << "no modal dialog";
                return;
            }
            EXPECT_EQ(dlg->windowTitle(), u"Videokomprimierung"_s);
            EXPECT_EQ(dlg->parentWidget(), pErwarteterParent);
            if (auto* liste = dlg->findChild<QListWidget*>(u"ctl_9711"_s))
                liste->setCurrentRow(nZeile);
            if (auto* regler = dlg->findChild<QSlider*>(u"ctl_9712"_s))
                regler->setValue(nQualitaet);
            if (auto* knopf = dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(nKnopf)))
                QTest::mouseClick(knopf, Qt::LeftButton);
            else
                ADD_FAILURE() << "no button " << nKnopf;
        });
    }
};

TEST_F(VideokomprimierungRahmenTest, TheProgramsWriterAsksInItsDialog)
{
    CMainFrame* pFrame = starteFenster();
    ASSERT_NE(pFrame, nullptr);
    QWidget* pRahmen = m_pApp->Hauptfenster();

    AviOptionen optionen;
    bedienen(pRahmen, AviOptionen::MPEG4, 55, 1);
    ASSERT_TRUE(CWriteAvi::FrageOptionen(pRahmen, optionen));
    EXPECT_EQ(optionen, (AviOptionen { AviOptionen::MPEG4, 55 }));

    bedienen(pRahmen, AviOptionen::MOTION_JPEG, 20, 2);
    EXPECT_FALSE(CWriteAvi::FrageOptionen(pRahmen, optionen));
    EXPECT_EQ(optionen, (AviOptionen { AviOptionen::MPEG4, 55 }));
}

} // namespace
