/*
 * Runs a two-entry copy job through the dialog, a missing source first and a good one second, and
 * checks that the failure is reported once, the second copy still happens and the program is
 * started once. The callbacks record into local lists that are compared at the end. Pumping the
 * event loop by hand lets the dialog work until it hides or time runs out.
 */
#include "helpers/wendrasil/WendrasilDlg.h"
#include "platform/values/StoredText.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

TEST(WendrasilDlgTest, RunsTheJobOnceVisibleAndEndsWithIt)
{
    TempTree tree;
    const QString o = tree.path();
    tree.write(u"inst/korvinax"_s, "alt");
    tree.write(u"upd/korvinax"_s, "neu");
    const QString pfad = tree.write(u"h/Wendrasil.ini"_s,
        "UpdateVon0=" + StoredText::encode(o + u"/fehlt"_s)
            + "\r\r\nUpdateNach0=" + StoredText::encode(o + u"/inst/x"_s)
            + "\r\r\nUpdateVon1=" + StoredText::encode(o + u"/upd/korvinax"_s) + "\r\r\nUpdateNach1="
            + StoredText::encode(o + u"/inst/korvinax"_s) + "\r\r\nAnzahl=2\r\r\nProg=/bin/true\r\r\n");
    ::chmod(QFile::encodeName(pfad).constData(), 0600);

    QStringList fehler;
    QStringList starts;
    std::unique_ptr<CWendrasilDlg> dlg;
    // The callbacks capture dlg by reference while it is still null, so they may run only after
    // the assignment below; a job that began inside the constructor would break them.
    CUpdateJob::Anzeige anzeige;
    // The message waits on the dialog's thread; what the dialog shows meanwhile is saved.
    anzeige.fehler = [&](const QString& text) {
        fehler << text;
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg->Aktion()->text(), u"Kopieren ..."_s);
        EXPECT_EQ(dlg->Von()->text(), o + u"/fehlt"_s);
        EXPECT_EQ(dlg->Nach()->text(), o + u"/inst/x"_s);
        EXPECT_TRUE(SaveScreenshot(*dlg, u"Wendrasil"_s));
    };
    // Records the start without running anything. Arguments would follow after a '|', so the bare
    // /bin/true expected below also shows there were none.
    anzeige.starte = [&](const QString& prog, const QStringList& args) {
        starts << (QStringList { prog } + args).join(u'|');
        return true;
    };
    dlg = std::make_unique<CWendrasilDlg>(u"\""_s + pfad + u"\""_s, anzeige);
    EXPECT_EQ(dlg->windowTitle(), u"Programm Aktualisierung"_s);
    // Nothing runs before the dialog is shown; Esc, Enter and closing do nothing.
    QThread::msleep(50);
    EXPECT_EQ(TempTree::read(o + u"/inst/korvinax"_s), "alt");
    dlg->show();
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    QTest::keyClick(dlg.get(), Qt::Key_Return);
    QElapsedTimer uhr;
    uhr.start();
    while (dlg->result() == 0 && !dlg->isHidden() && uhr.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The start may arrive after the dialog has hidden; both loops share one limit of 10 seconds.
    while (starts.isEmpty() && uhr.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    // Must stop the test on a wrong count, since first() needs a non-empty list.
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler.first().startsWith(u"Fehler beim Kopieren von:\n"_s));
    EXPECT_EQ(TempTree::read(o + u"/inst/korvinax"_s), "neu");
    EXPECT_EQ(starts, QStringList { u"/bin/true"_s });
    EXPECT_EQ(dlg->Prozent()->text(), u"100%"_s);
    // The failed entry counts as well: 2 of 2.
    EXPECT_EQ(dlg->Fortschritt()->value(), 2);
    EXPECT_TRUE(dlg->isHidden());
}

} // namespace
