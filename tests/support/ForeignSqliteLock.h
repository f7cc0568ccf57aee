#pragma once
// Another process that holds an SQLite file with BEGIN EXCLUSIVE, as a second copy of the
// program, a backup tool or an sqlite3 shell does: a Python child with the library's own
// sqlite3 module. The constructor returns once the child said on its stdout that it holds the
// lock, so a test never races the child. The lock goes after `haltenMs` milliseconds, or, with
// no time given, when the test calls release() (or the object dies): a test of "longer than the
// busy timeout" releases it only after it has seen the result, and never sleeps the timeout
// itself.

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

class ForeignSqliteLock
{
public:
    /// Locks `datei`; `haltenMs` > 0 releases it by itself after that time.
    explicit ForeignSqliteLock(const QString& datei, int haltenMs = 0)
    {
        static const char* const kSkript = R"(
import sqlite3, sys, time
con = sqlite3.connect(sys.argv[1], isolation_level=None)
con.execute("BEGIN EXCLUSIVE")
print("gesperrt", flush=True)
ms = int(sys.argv[2])
if ms > 0:
    time.sleep(ms / 1000.0)
else:
    sys.stdin.readline()
con.execute("COMMIT")
con.close()
print("frei", flush=True)
)";
        m_prozess.start(QStringLiteral("python3"),
            { QStringLiteral("-c"), QString::fromUtf8(kSkript), datei, QString::number(haltenMs) });
        EXPECT_TRUE(m_prozess.waitForStarted(10000));
        while (!m_prozess.canReadLine() && m_prozess.waitForReadyRead(10000)) { }
        m_bGesperrt = m_prozess.readLine().trimmed() == "gesperrt";
        EXPECT_TRUE(m_bGesperrt) << qPrintable(QString::fromUtf8(m_prozess.readAllStandardError()));
    }
    ~ForeignSqliteLock() { release(); }
    ForeignSqliteLock(const ForeignSqliteLock&) = delete;
    ForeignSqliteLock& operator=(const ForeignSqliteLock&) = delete;

    /// True once the child held the lock.
    bool gesperrt() const { return m_bGesperrt; }
    /// True while the child still runs (and so still holds the lock it was not told to drop).
    bool laeuft() const { return m_prozess.state() == QProcess::Running; }

    /// Lets the lock go and waits for the child to end.
    void release()
    {
        if (m_prozess.state() == QProcess::NotRunning)
            return;
        m_prozess.write("\n");
        m_prozess.closeWriteChannel();
        EXPECT_TRUE(m_prozess.waitForFinished(20000));
    }

private:
    QProcess m_prozess;
    bool m_bGesperrt = false;
};
