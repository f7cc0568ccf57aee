// The wait cursor nests on the GUI thread and leaves count and cursor alone elsewhere; it runs
// in the thread-test program, so ThreadSanitizer sees the object made on another thread.

#include "core/diag/MyWaitCursor.h"

#include <QtCore/QThread>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>
#include <thread>

TEST(MyWaitCursor, NestedCursorsLeaveTheArrowOnlyWithTheOutermost)
{
    // GetLevel is static and Qt's override cursors belong to the whole application, so a leftover
    // from another test would spoil the absolute numbers checked below.
    ASSERT_EQ(CMyWaitCursor::GetLevel(), 0);
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // overrideCursor gives a null pointer while no override is set, so that case is mapped to the
    // arrow before anything is dereferenced.
    const auto shape = [] {
        return QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                 : Qt::ArrowCursor;
    };
    {
        CMyWaitCursor a;
        EXPECT_EQ(CMyWaitCursor::GetLevel(), 1);
        EXPECT_EQ(shape(), Qt::WaitCursor);
        {
            CMyWaitCursor b;
            {
                CMyWaitCursor c;
                EXPECT_EQ(CMyWaitCursor::GetLevel(), 3);
                // A dialog put up its own cursor; Restore shows the wait cursor again.
                QGuiApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
                c.Restore();
                EXPECT_EQ(shape(), Qt::WaitCursor);
                // Restore must not count as a further level: three objects are alive, and their
                // three destructors have to bring the count back to 0.
                EXPECT_EQ(CMyWaitCursor::GetLevel(), 3);
            }
            EXPECT_EQ(CMyWaitCursor::GetLevel(), 2);
            EXPECT_EQ(shape(), Qt::WaitCursor);
        }
        EXPECT_EQ(CMyWaitCursor::GetLevel(), 1);
        EXPECT_EQ(shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(CMyWaitCursor::GetLevel(), 0);
    // Checked directly, because the lambda would answer arrow both for no override and for an
    // arrow left on Qt's stack.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(MyWaitCursor, OutermostGivesBackTheCursorShownBefore)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        CMyWaitCursor a;
        CMyWaitCursor b;
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Takes off the cross this test pushed itself; the next test expects no override cursor at
    // all.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(CMyWaitCursor::GetLevel(), 0);
}

TEST(MyWaitCursor, ObjectsOffTheGuiThreadLeaveCountAndCursorAlone)
{
    // Starts at a value no check expects, so the 0 below proves that the worker wrote it.
    int levelInside = -1;
    std::thread worker([&] {
        CMyWaitCursor offThread;
        offThread.Restore();
        levelInside = CMyWaitCursor::GetLevel();
    });
    // The worker writes through a reference to a local, so it has to be finished before the value
    // is read.
    worker.join();
    EXPECT_EQ(levelInside, 0);
    EXPECT_EQ(CMyWaitCursor::GetLevel(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
