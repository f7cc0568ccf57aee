// The compression dialog "Videokomprimierung": its controls as the user sees them, the choice it
// hands back, and its cancel reaching the film writer (no box, no file, no spool).

#include "presentation/DlgVideokomprimierung.h"

#include "core/diag/Rueckmeldung.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Plays the user of a modal dialog: WennOffen() queues the script, then a blocking call opens the
// dialog, whose own event loop runs the script. That order is essential, because the blocking call
// returns only when the script has closed the dialog. SetUp registers the dialog's Frage with
// CWriteAvi, so both FrageOptionen and CreateFilm reach the real dialog. The hook is static and
// outlasts a test, so TearDown takes it out again.
class DlgVideokomprimierungTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
        CWriteAvi::SetOptionenFrage(&CDlgVideokomprimierung::Frage);
    }
    void TearDown() override
    {
        CWriteAvi::SetOptionenFrage(nullptr);
        CoreServicesFixture::TearDown();
    }

    /// Runs `bedienen` on the modal dialog once it shows.
    static void WennOffen(std::function<void(CDlgVideokomprimierung&)> bedienen)
    {
        // The callback is copied into the lambda, because WennOffen() has returned long before the
        // timer fires. A delay of 0 means the next turn of an event loop, here the one of the
        // modal dialog.
        QTimer::singleShot(0, [bedienen] {
            // The cast gives null both when no modal widget is open and when it is a different
            // dialog; either is reported as a failure instead of being dereferenced.
            auto* dlg = qobject_cast<CDlgVideokomprimierung*>(QApplication::activeModalWidget());
            if (!dlg) {
                ADD_FAILURE() << "no modal dialog";
                return;
            }
            // The reference holds only while the blocking call has the dialog open, so a script
            // must not keep it.
            bedienen(*dlg);
        });
    }

    static QListWidget* Liste(QWidget& dlg) { return dlg.findChild<QListWidget*>(u"ctl_9711"_s); }
    static QSlider* Regler(QWidget& dlg) { return dlg.findChild<QSlider*>(u"ctl_9712"_s); }
    // The controls are found by object name, built from the button's ID; a missing one gives null,
    // which the first test asserts against before using them.
    static QPushButton* Knopf(QWidget& dlg, int nId)
    {
        return dlg.findChild<QPushButton*>(u"ctl_%1"_s.arg(nId));
    }

    RecordingFeedback m_feedback;
    TempTree m_tmp;
};

TEST_F(DlgVideokomprimierungTest, ShowsTheCompressorsAndTheQuality)
{
    // Default options are expected to give the first row and a quality of 75.
    CDlgVideokomprimierung dlg { AviOptionen() };
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), u"Videokomprimierung"_s);
    QListWidget* liste = Liste(dlg);
    QSlider* regler = Regler(dlg);
    ASSERT_TRUE(liste && regler && Knopf(dlg, CRueckmeldung::IDOK) && Knopf(dlg, CRueckmeldung::IDCANCEL));
    EXPECT_EQ(Knopf(dlg, CRueckmeldung::IDCANCEL)->text(), u"Abbrechen"_s);
    QStringList namen;
    for (int i = 0; i < liste->count(); ++i)
        namen.append(liste->item(i)->text());
    // The order matters beyond the looks: the tests pick by row, where row 1 means MOTION_JPEG and
    // row 2 MPEG4.
    EXPECT_EQ(namen, (QStringList { u"Vollbilder (unkomprimiert)"_s, u"Motion JPEG"_s, u"MPEG-4 Part 2"_s }));
    EXPECT_EQ(liste->currentRow(), 0);
    EXPECT_EQ(regler->minimum(), 1);
    EXPECT_EQ(regler->maximum(), 100);
    EXPECT_EQ(regler->value(), 75);
    EXPECT_FALSE(regler->isEnabled()) << "full pictures have no quality";
    QStringList texte;
    for (const QLabel* l : dlg.findChildren<QLabel*>())
        texte.append(l->text());
    EXPECT_TRUE(texte.contains(u"Komprimierer"_s) && texte.contains(u"Qualität"_s) && texte.contains(u"75"_s))
        << texte.join(u'|').toStdString();

    liste->setCurrentRow(1);
    EXPECT_TRUE(regler->isEnabled());
    regler->setValue(60);
    // Optionen() reflects the current state of the controls while the dialog is still open,
    // without OK.
    EXPECT_EQ(dlg.Optionen(), (AviOptionen { AviOptionen::MOTION_JPEG, 60 }));
    EXPECT_TRUE(SaveScreenshot(dlg, u"Videokomprimierung"_s));
}

// OK hands the choice back; Abbrechen keeps the caller's options; a cancel in CreateFilm leaves
// nothing behind and says nothing.
TEST_F(DlgVideokomprimierungTest, OkChoosesCancelLeavesNothing)
{
    AviOptionen optionen { AviOptionen::MOTION_JPEG, 30 };
    WennOffen([](CDlgVideokomprimierung& dlg) {
        EXPECT_EQ(Liste(dlg)->currentRow(), 1) << "starts with the kept choice";
        EXPECT_EQ(Regler(dlg)->value(), 30);
        Liste(dlg)->setCurrentRow(2);
        Regler(dlg)->setValue(90);
        QTest::mouseClick(Knopf(dlg, CRueckmeldung::IDOK), Qt::LeftButton);
    });
    ASSERT_TRUE(CWriteAvi::FrageOptionen(nullptr, optionen));
    EXPECT_EQ(optionen, (AviOptionen { AviOptionen::MPEG4, 90 }));

    WennOffen([](CDlgVideokomprimierung& dlg) {
        // The row is changed before cancelling, so that the check below would notice if the choice
        // were handed back all the same.
        Liste(dlg)->setCurrentRow(0);
        QTest::mouseClick(Knopf(dlg, CRueckmeldung::IDCANCEL), Qt::LeftButton);
    });
    EXPECT_FALSE(CWriteAvi::FrageOptionen(nullptr, optionen));
    EXPECT_EQ(optionen, (AviOptionen { AviOptionen::MPEG4, 90 }));

    const QString pfad = m_tmp.file(u"film.avi"_s);
    QImage bild(16, 16, QImage::Format_RGB32);
    bild.fill(Qt::red);
    CWriteAvi avi;
    avi.Init(nullptr, 25, true);
    // Escape must count as a cancel just like the button.
    WennOffen([](CDlgVideokomprimierung& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); });
    EXPECT_FALSE(avi.CreateFilm(pfad, bild, 1000, true));
    avi.Close();
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    // Hidden files are listed as well, so a temporary file with a leading dot would also be found.
    EXPECT_TRUE(QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Confirmed, the film is made with the choice.
    WennOffen([](CDlgVideokomprimierung& dlg) {
        Liste(dlg)->setCurrentRow(1);
        QTest::mouseClick(Knopf(dlg, CRueckmeldung::IDOK), Qt::LeftButton);
    });
    // The same writer is used again after the cancelled attempt and Close(), without another
    // Init(), and it asks again.
    ASSERT_TRUE(avi.CreateFilm(pfad, bild, 1000, false));
    // The script changed only the row, so the quality is still the initial 75; the 90 confirmed
    // earlier went into the caller's options, not into this writer.
    EXPECT_EQ(avi.Optionen(), (AviOptionen { AviOptionen::MOTION_JPEG, 75 }));
    avi.Close();
    EXPECT_TRUE(QFile::exists(pfad));
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

} // namespace
