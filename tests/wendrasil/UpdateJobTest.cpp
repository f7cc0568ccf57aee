/*
 * Tests the job that swaps a program's files once the program has ended and then starts it again.
 * Each test lays out a temporary folder in which "alt" is the installed content and "neu" the
 * update, writes a job file there and mostly hands its path to Run(). Run() reads the file, waits
 * for the process it names, works through the numbered entries and asks for the restart. A Lauf
 * supplies the callbacks and records errors, percentages and starts, so nothing is really
 * launched; the tests then compare these records and the files on disk. The waiting test uses real
 * child processes.
 */
#include "helpers/wendrasil/UpdateJob.h"
#include "platform/values/StoredText.h"
#include "tests/support/TempTree.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A job as the program writes it: "key=value" with CR CR LF, values as stored text.
QByteArray job(const QList<std::pair<QString, QString>>& zeilen)
{
    // Only the value passes through StoredText, the key is written as Latin-1. Lines keep the
    // order of the list, which matters because a lookup takes the first matching key.
    QByteArray text;
    for (const auto& [key, wert] : zeilen)
        text += key.toLatin1() + '=' + StoredText::encode(wert) + "\r\r\n";
    return text;
}

// One run's folder and everything its job reported. The callbacks keep a pointer to this object,
// so it must stay in place and outlive the job built from it.
struct Lauf
{
    TempTree tree;
    QStringList fehler;
    QStringList prozente;
    QList<QStringList> starts;
    bool bVersteckt = false;

    CUpdateJob::Anzeige anzeige(int nWarteMs = 1000)
    {
        CUpdateJob::Anzeige a;
        a.fehler = [this](const QString& text) { fehler << text; };
        a.fortschritt = [this](int, int, const QString& prozent) {
            // Progress calls without a percentage are left out, so the list holds one text per
            // reported step.
            if (!prozent.isEmpty())
                prozente << prozent;
        };
        a.verstecken = [this] { bVersteckt = true; };
        a.starte = [this](const QString& prog, const QStringList& args) {
            // The program goes first and its arguments after it, in one flat list. Returning true
            // reports a successful start although nothing was launched.
            starts << (QStringList { prog } + args);
            return true;
        };
        a.nWarteMs = nWarteMs;
        return a;
    }
    QString schreibeJob(const QByteArray& inhalt)
    {
        // The same path for each call. The mode is set every time because a job file that others
        // may write is refused, and because a test may have loosened it before.
        const QString pfad = tree.write(u"h/Wendrasil.ini"_s, inhalt);
        ::chmod(QFile::encodeName(pfad).constData(), 0600);
        return pfad;
    }
};

TEST(UpdateJobTest, ReadsTheJobFileByItsRules)
{
    Lauf l;
    // The header, the comment, "=x" with its empty key and the line without "=" must give no key.
    // Blanks around a line go, but the one before "=" stays part of the key, and only the first
    // "=" splits, so "Wert=a=b" yields "a=b".
    const QString pfad
        = l.schreibeJob("[Update]\r\n; Kommentar\r\nanzahl=1\r\r\nAnzahl =1\r\n=x\r\nohne Gleich\r\n"
                        "  Prog=/opt/k/korvinax  \r\n\r\nWert=a=b\n"
            + job({ { u"Name"_s, u"Ωmega"_s }, { u"Anzahl"_s, u"7"_s } }));
    CUpdateJob j(l.anzeige());
    ASSERT_TRUE(j.ReadJobFile(pfad));
    EXPECT_EQ(
        j.m_keys, (QStringList { u"anzahl"_s, u"Anzahl "_s, u"Prog"_s, u"Wert"_s, u"Name"_s, u"Anzahl"_s }));
    QString wert;
    // The section name plays no part, hence "egal". The early "anzahl=1" wins over the later
    // "Anzahl=7".
    EXPECT_TRUE(j.GetValue(u"egal"_s, u"ANZAHL"_s, wert));
    EXPECT_EQ(wert, u"1"_s); // the first match, without regard to case
    EXPECT_TRUE(j.GetValue(u"Update"_s, u"Prog"_s, wert));
    EXPECT_EQ(wert, u"/opt/k/korvinax"_s);
    EXPECT_TRUE(j.GetValue(u"Update"_s, u"Wert"_s, wert));
    EXPECT_EQ(wert, u"a=b"_s);
    EXPECT_TRUE(j.GetValue(u"Update"_s, u"Name"_s, wert));
    EXPECT_EQ(wert, u"Ωmega"_s);
    // wert still holds the last value found, so this also shows that a failed lookup empties it.
    EXPECT_FALSE(j.GetValue(u"Update"_s, u"CmdLine"_s, wert));
    EXPECT_TRUE(wert.isEmpty());
    EXPECT_TRUE(l.fehler.isEmpty());

    // "Anzahl =1" is another key: a job with only that line copies nothing.
    CUpdateJob k(l.anzeige());
    ASSERT_TRUE(k.ReadJobFile(l.schreibeJob("Anzahl =1\r\n")));
    EXPECT_FALSE(k.GetValue(u"Update"_s, u"Anzahl"_s, wert));
}

TEST(UpdateJobTest, RunsTheCopiesAndStartsTheProgramAgain)
{
    struct Fall
    {
        const char* what;
        QList<std::pair<QString, QString>> zeilen; // "%1" in a value is the tree's folder
        // Expected percentages in order, one per entry that exists. They are cut, not rounded: 2
        // of 3 is 66.67 and gives "66%".
        QStringList prozente;
        // Expected program and arguments; an empty list stands for no restart at all.
        QStringList start;
        std::function<void(const QString& ordner)> pruefe;
    };
    // "Anzahl" says how many numbered entries are tried. In the second case it is 2 but only entry
    // 0 exists, so the run stops reporting at 50% and still restarts. There the quotes in CmdLine
    // keep "b c" together as one argument.
    const Fall faelle[] = {
        { "no count: nothing copied, restart", { { u"Prog"_s, u"%1/inst/korvinax"_s } }, {},
            { u"%1/inst/korvinax"_s },
            [](const QString& o) { EXPECT_EQ(TempTree::read(o + u"/inst/korvinax"_s), "alt"); } },
        { "count 2, entry 1 missing",
            { { u"UpdateVon0"_s, u"%1/upd/korvinax"_s }, { u"UpdateNach0"_s, u"%1/inst/korvinax"_s },
                { u"Anzahl"_s, u"2"_s }, { u"CmdLine"_s, u"-a \"b c\""_s },
                { u"Prog"_s, u"%1/inst/korvinax"_s }, { u"ProcessID"_s, u"0"_s } },
            { u"50%"_s }, { u"%1/inst/korvinax"_s, u"-a"_s, u"b c"_s },
            [](const QString& o) {
                EXPECT_EQ(TempTree::read(o + u"/inst/korvinax"_s), "neu");
                // The target is the program to be started again, so its owner must be able to
                // execute it after the copy.
                EXPECT_EQ(QFileInfo(o + u"/inst/korvinax"_s).permissions() & QFileDevice::ExeOwner,
                    QFileDevice::ExeOwner);
            } },
        { "empty target skipped but counted, empty source deletes, missing folders made",
            { { u"UpdateVon0"_s, u"%1/upd/korvinax"_s }, { u"UpdateNach0"_s, u""_s },
                { u"UpdateVon1"_s, u""_s }, { u"UpdateNach1"_s, u"%1/inst/hilfe.txt"_s },
                { u"UpdateVon2"_s, u"%1/upd/korvinax"_s }, { u"UpdateNach2"_s, u"%1/neu/tief/korvinax"_s },
                { u"Anzahl"_s, u"3"_s }, { u"Prog"_s, u"/opt/mit blank/k"_s } },
            { u"33%"_s, u"66%"_s, u"100%"_s }, { u"/opt/mit blank/k"_s },
            [](const QString& o) {
                // Entry 0 names a source but no target: nothing may be copied, yet it counts as
                // the first third of the progress.
                EXPECT_EQ(TempTree::read(o + u"/inst/korvinax"_s), "alt");
                EXPECT_FALSE(QFile::exists(o + u"/inst/hilfe.txt"_s));
                EXPECT_EQ(TempTree::read(o + u"/neu/tief/korvinax"_s), "neu");
            } },
        { "a read-only target is replaced; the same file is left alone",
            { { u"UpdateVon0"_s, u"%1/upd/korvinax"_s }, { u"UpdateNach0"_s, u"%1/inst/schreibgeschuetzt"_s },
                { u"UpdateVon1"_s, u"%1/inst/korvinax"_s },
                { u"UpdateNach1"_s, u"%1/inst/../inst/korvinax"_s }, { u"Anzahl"_s, u"2"_s } },
            { u"50%"_s, u"100%"_s }, {},
            [](const QString& o) {
                EXPECT_EQ(TempTree::read(o + u"/inst/schreibgeschuetzt"_s), "neu");
                // Source and target are one file spelled in two ways, so comparing the path texts
                // would not notice. Clearing the target before copying would destroy the only
                // copy; "alt" shows it survived.
                EXPECT_EQ(TempTree::read(o + u"/inst/korvinax"_s), "alt");
            } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.what);
        // A new folder for each case, since a run changes the very files the next one starts from.
        Lauf l;
        const QString o = l.tree.path();
        l.tree.write(u"inst/korvinax"_s, "alt");
        ::chmod(QFile::encodeName(o + u"/inst/korvinax"_s).constData(), 0755);
        l.tree.write(u"inst/hilfe.txt"_s, "Hilfe");
        l.tree.write(u"inst/schreibgeschuetzt"_s, "alt");
        ::chmod(QFile::encodeName(o + u"/inst/schreibgeschuetzt"_s).constData(), 0444);
        l.tree.write(u"upd/korvinax"_s, "neu");
        QList<std::pair<QString, QString>> zeilen;
        // The placeholder can be filled in only now, because each case gets its own folder.
        for (const auto& [k, v] : f.zeilen)
            zeilen.append({ k, QString(v).replace(u"%1"_s, o) });
        const QString pfad = l.schreibeJob(job(zeilen));
        CUpdateJob j(l.anzeige());
        // The argument arrives like a raw command line, so the blanks and quotes around the path
        // have to be stripped before the file can be opened.
        j.Run(u"  \""_s + pfad + u"\" "_s);
        EXPECT_TRUE(l.fehler.isEmpty()) << qPrintable(l.fehler.join(u" / "_s));
        EXPECT_EQ(l.prozente, f.prozente);
        QStringList start;
        for (const QString& s : f.start)
            start << QString(s).replace(u"%1"_s, o);
        // An empty expectation must become a list without any start; wrapping it as it is would
        // mean one start of nothing.
        EXPECT_EQ(l.starts, start.isEmpty() ? QList<QStringList> {} : QList<QStringList> { start });
        EXPECT_EQ(l.bVersteckt, true);
        f.pruefe(o);
    }
}

TEST(UpdateJobTest, WaitsForTheProgramToEnd)
{
    // Sets up one complete update of a single file and runs it against the given process number.
    // The results are copied out, because the folder belongs to the local Lauf.
    const auto lauf = [](qint64 pid, const QString& prog, int nWarteMs) {
        Lauf l;
        l.tree.write(u"inst/korvinax"_s, "alt");
        l.tree.write(u"upd/korvinax"_s, "neu");
        const QString o = l.tree.path();
        CUpdateJob j(l.anzeige(nWarteMs));
        j.Run(l.schreibeJob(
            job({ { u"UpdateVon0"_s, o + u"/upd/korvinax"_s }, { u"UpdateNach0"_s, o + u"/inst/korvinax"_s },
                { u"Anzahl"_s, u"1"_s }, { u"Prog"_s, prog }, { u"ProcessID"_s, QString::number(pid) } })));
        struct Ergebnis
        {
            QByteArray inhalt;
            QStringList fehler;
            QList<QStringList> starts;
        };
        return Ergebnis { TempTree::read(o + u"/inst/korvinax"_s), l.fehler, l.starts };
    };
    // Resolved through links, so that the job names the file the child really runs; whether the
    // process still counts as the program depends on that.
    const QString sleep = QFileInfo(u"/bin/sleep"_s).canonicalFilePath();

    // A process that ends after 300 ms: the copy follows at its end, long before the limit.
    pid_t kind = ::fork();
    // The child leaves through _exit, so it never returns into the test run it was copied from.
    if (kind == 0) {
        ::usleep(300000);
        ::_exit(0);
    }
    {
        // The clock starts only after the fork, when part of the child's 300 ms may be over; the
        // lower bound of 250 allows for that.
        QElapsedTimer uhr;
        uhr.start();
        // Collected by a thread of ours as a parent does, so it does not stay a zombie.
        QThread* pWarten = QThread::create([kind] { ::waitpid(kind, nullptr, 0); });
        pWarten->start();
        // Even with an empty Prog, the live process is waited for, as the elapsed time below
        // shows.
        auto [inhalt, fehler, starts] = lauf(kind, QString(), 60000);
        // A QThread must have finished before it is deleted.
        pWarten->wait();
        delete pWarten;
        EXPECT_EQ(inhalt, "neu");
        EXPECT_GE(uhr.elapsed(), 250);
        EXPECT_LT(uhr.elapsed(), 30000) << "the wait ran to its limit instead of ending with the process";
        EXPECT_TRUE(fehler.isEmpty());
    }
    // One that stays: 101, nothing copied, no restart.
    kind = ::fork();
    // Sleeping 30 s, it easily outlasts the 100 ms limit of the runs below. The _exit is reached
    // only if execl fails.
    if (kind == 0) {
        ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(1);
    }
    {
        // Before the exec the child is still a copy of the test program and would pass for a
        // different program than the one in the job.
        QThread::msleep(100); // until it runs sleep
        auto [inhalt, fehler, starts] = lauf(kind, sleep, 100);
        EXPECT_EQ(inhalt, "alt");
        EXPECT_EQ(fehler, QStringList { u"Programm kann nicht aktualisiert werden."_s });
        EXPECT_TRUE(starts.isEmpty());
        // The same number running another program than the job's: the main program has gone.
        auto [inhalt2, fehler2, starts2] = lauf(kind, u"/opt/korvinax/korvinax"_s, 100);
        // The process is as alive as in the run before; only Prog differs. A reused process number
        // must not block the update.
        EXPECT_EQ(inhalt2, "neu");
        EXPECT_TRUE(fehler2.isEmpty());
        EXPECT_EQ(starts2.size(), 1);
    }
    ::kill(kind, SIGKILL);
    // An ended process not yet collected (a zombie): ended.
    QThread::msleep(100);
    {
        // The same arguments as in the run that was refused. The killed child still holds its
        // number because it is collected only afterwards, so the different outcome comes from its
        // state alone.
        auto [inhalt, fehler, starts] = lauf(kind, sleep, 100);
        EXPECT_EQ(inhalt, "neu");
        EXPECT_TRUE(fehler.isEmpty());
        EXPECT_EQ(starts.size(), 1);
    }
    ::waitpid(kind, nullptr, 0);
}

TEST(UpdateJobTest, RefusesJobsThatCouldCopyTheWrongThing)
{
    Lauf l;
    const QString o = l.tree.path();
    l.tree.write(u"inst/korvinax"_s, "alt");
    l.tree.write(u"upd/korvinax"_s, "neu");
    ::chmod(QFile::encodeName(o + u"/inst/korvinax"_s).constData(), 0755);
    // A job that is valid as it stands, so each refusal below comes from the one thing changed
    // about it.
    const QByteArray gut
        = job({ { u"UpdateVon0"_s, o + u"/upd/korvinax"_s }, { u"UpdateNach0"_s, o + u"/inst/korvinax"_s },
            { u"Anzahl"_s, u"1"_s }, { u"Prog"_s, o + u"/inst/korvinax"_s } });

    // A job file others may write: refused, nothing copied, no restart.
    const QString offen = l.schreibeJob(gut);
    ::chmod(QFile::encodeName(offen).constData(), 0666);
    CUpdateJob(l.anzeige()).Run(offen);
    ASSERT_EQ(l.fehler.size(), 1);
    EXPECT_TRUE(l.fehler.first().startsWith(u"Datei: "_s + offen + u"\nkann nicht geöffnet werden.\n\n"_s));
    EXPECT_TRUE(l.starts.isEmpty());
    EXPECT_EQ(TempTree::read(o + u"/inst/korvinax"_s), "alt");

    // A value longer than 1023 characters: refused, but the program comes back.
    l.fehler.clear();
    // The long value has 1101 characters and belongs to entry 1, which a count of 1 never reaches.
    // It still stops the whole job: entry 0 is not copied either.
    CUpdateJob(l.anzeige())
        .Run(l.schreibeJob(gut
            + job({ { u"UpdateVon1"_s, u'/' + QString(1100, u'x') }, { u"UpdateNach1"_s, u"/tmp/y"_s } })));
    ASSERT_EQ(l.fehler.size(), 1);
    EXPECT_TRUE(l.fehler.first().contains(u"1023"_s));
    EXPECT_EQ(l.starts, QList<QStringList> { QStringList { o + u"/inst/korvinax"_s } });
    EXPECT_EQ(TempTree::read(o + u"/inst/korvinax"_s), "alt");

    // A missing job file.
    l.fehler.clear();
    // The Lauf is shared by all steps of this test, and the step before recorded a restart.
    l.starts.clear();
    CUpdateJob(l.anzeige()).Run(o + u"/fehlt.ini"_s);
    ASSERT_EQ(l.fehler.size(), 1);
    EXPECT_TRUE(l.fehler.first().startsWith(u"Datei: "_s + o + u"/fehlt.ini\nkann nicht geöffnet werden."_s));
    EXPECT_TRUE(l.starts.isEmpty());

    // A copy that fails (102) and a delete that fails (105) go on with the next entry.
    l.fehler.clear();
    const QString ordner = l.tree.mkdir(u"ordner"_s);
    CUpdateJob(l.anzeige())
        .Run(l.schreibeJob(job({ { u"UpdateVon0"_s, o + u"/fehlt"_s }, { u"UpdateNach0"_s, o + u"/inst/x"_s },
            { u"UpdateVon1"_s, u""_s }, { u"UpdateNach1"_s, ordner + u"/../ordner"_s },
            { u"UpdateVon2"_s, o + u"/upd/korvinax"_s }, { u"UpdateNach2"_s, o + u"/inst/korvinax"_s },
            { u"Anzahl"_s, u"3"_s } })));
    // value(0) gives an empty string on an empty list, so the next check fails cleanly instead of
    // needing an ASSERT as first() does above.
    EXPECT_EQ(l.fehler.size(), 1);
    EXPECT_TRUE(l.fehler.value(0).startsWith(u"Fehler beim Kopieren von:\n"_s));
    // Only the last entry has a usable source, so "neu" proves that the run went on to it.
    EXPECT_EQ(TempTree::read(o + u"/inst/korvinax"_s), "neu");
}

} // namespace
