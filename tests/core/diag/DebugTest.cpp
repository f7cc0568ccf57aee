/*
 * Drives the debug channel through its callers' functions and CSignal, and compares the finished
 * lines and records in full. The fixture puts a recording transport, an INI file and fixed hooks
 * for clock, counter and ids into the services; a trace then reads the INI, builds its line and
 * hands it to the transport, which files it in the shared Sent for the test to take out. The hooks
 * must be installed while g_ticks is still 5000, because the clock base is taken at that moment,
 * and only then is the tick count moved on. One test replaces the recording transport with the
 * real one over loopback.
 */
#include "core/diag/Debug.h"

#include "core/diag/Signal.h"
#include "platform/debugchannel/DebugTransport.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/StoredText.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QUdpSocket>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// What the channel handed to its transport, shared between the test and the transport the
// channel owns.
struct Sent
{
    // Held by the transport on each call and by the take functions, as traces may come from
    // several threads. Tests change the two switches below directly, at points where no other
    // thread is tracing.
    std::mutex mutex;
    bool viewer = true;
    bool datagramsArrive = true;
    QList<QPair<quint32, QString>> lines; // viewer: call type, line
    QList<QPair<QString, QByteArray>> records; // remote: computer, record bytes

    // Empties the list while handing it over, so the next call returns only what was sent in
    // between.
    QList<QPair<quint32, QString>> takeLines()
    {
        std::lock_guard lock(mutex);
        return std::exchange(lines, {});
    }
    QList<QPair<QString, QByteArray>> takeRecords()
    {
        std::lock_guard lock(mutex);
        return std::exchange(records, {});
    }
};

// Stands in for the viewer and the network. It shares Sent with the test instead of owning it, so
// the results stay readable whatever the channel does with the transport.
class RecordingTransport : public DebugTransport
{
public:
    explicit RecordingTransport(std::shared_ptr<Sent> sent)
        : m_sent(std::move(sent))
    {
    }
    bool findViewer() override
    {
        std::lock_guard lock(m_sent->mutex);
        return m_sent->viewer;
    }
    bool sendToViewer(quint32 callType, const QByteArray& line) override
    {
        std::lock_guard lock(m_sent->mutex);
        // Viewer lines are decoded to text for comparison, whereas records below stay raw, because
        // their encoding and closing zero byte are part of what is tested.
        m_sent->lines.append({ callType, StoredText::decode(line) });
        return true;
    }
    bool sendDatagram(const QString& computer, const QByteArray& record, QString* error) override
    {
        std::lock_guard lock(m_sent->mutex);
        // A refused datagram leaves no record, only the error text; the channel has to notice the
        // failure by the return value.
        if (!m_sent->datagramsArrive) {
            *error = QStringLiteral("refused");
            return false;
        }
        m_sent->records.append({ computer, record });
        return true;
    }

private:
    std::shared_ptr<Sent> m_sent;
};

// 10.03.2024 13:00:00 local time; the tick count is 5 s at the clock base, so a tick count of
// 12 345 ms shows as 13:00:07,345.
const qint64 kWallClock = QDateTime(QDate(2024, 3, 10), QTime(13, 0, 0)).toSecsSinceEpoch();

// The hooks read these values at the time of each call, so a test can move time after installing
// them. They are atomic because the hooks also run on the threads of
// ManyThreadsAtOnceGiveWholeLinesInOneOrder.
std::atomic<quint64> g_ticks { 5000 };
std::atomic<qint64> g_counter { 0 };
std::atomic<qint64> g_frequency { 1000000000 };
std::atomic<bool> g_counterReadable { true };

// With realThreadIds the threadId hook keeps its default and lines from different threads can
// carry different ids; otherwise each line says TID=815 and can be compared literally.
CDebug::Hooks testHooks(bool realThreadIds = false)
{
    CDebug::Hooks h;
    h.secondsSinceEpoch = [] { return kWallClock; };
    h.tickCount = [] { return g_ticks.load(); };
    // An empty result plays a machine without a readable counter, for which CSignal falls back to
    // the tick count.
    h.performanceCounter = []() -> std::optional<qint64> {
        if (!g_counterReadable)
            return std::nullopt;
        return g_counter.load();
    };
    h.performanceFrequency = []() -> std::optional<qint64> { return g_frequency.load(); };
    h.processId = [] { return qint64(4711); };
    if (!realThreadIds)
        h.threadId = [] { return qint64(815); };
    h.computerName = [] { return QStringLiteral("RECHNER"); };
    return h;
}

// What precedes the text of a normal line once the fixture has moved the clock: 12345 - 5000 =
// 7345 ms after 13:00:00.
const QString kPrefix = QStringLiteral("PID=4711,TID=815,   13:00:07,345  ");

// Gives each test a channel that is switched on, finds a viewer and has no remote computer. Tests
// then change single INI keys, and the next trace picks them up as long as the channel is on.
class DebugChannel : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // The globals outlive a test, so values left by the one before are put back before the
        // hooks are installed.
        g_ticks = 5000;
        g_counter = 0;
        g_frequency = 1000000000;
        g_counterReadable = true;
        hooks(testHooks()); // the clock base is taken now
        g_ticks = 12345;
        sent = std::make_shared<Sent>();
        ini = tree.file(QStringLiteral("Korvinax.ini"));
        setKey("Debug", "1");
        changeServices([this](CoreServices& s) {
            s.settings.debugTransport = std::make_shared<RecordingTransport>(sent);
            s.settings.debugProfile = ini;
        });
    }

    void hooks(const CDebug::Hooks& h)
    {
        changeServices(
            [&](CoreServices& s) { s.settings.debugHooks = std::make_shared<const CDebug::Hooks>(h); });
    }

    // Writes into the Debug section of the INI file. The ASSERT ends only this function, not the
    // calling test, though the failure is still recorded.
    void setKey(const char* key, const QString& value)
    {
        PrivateProfile profile(ini);
        ASSERT_TRUE(profile.WriteString(QStringLiteral("Debug"), QString::fromLatin1(key), value));
    }
    void setKey(const char* key, const char* value) { setKey(key, QString::fromUtf8(value)); }

    TempTree tree;
    QString ini;
    std::shared_ptr<Sent> sent;
};

// The running number is the text before the first comma: a record starting with 12,RECHNER,771
// gives 12.
int recordNumber(const QByteArray& record)
{
    return record.left(record.indexOf(',')).toInt();
}

// Counts how often the argument was evaluated, which shows whether DEBUG_MELDUNG touches its
// arguments while the channel is off.
int g_formatted = 0;
int formattedArgument()
{
    return ++g_formatted;
}

QtMessageHandler g_previousHandler = nullptr;
QStringList g_warnings;
// qInstallMessageHandler takes a plain function, so the collected texts live in globals. Messages
// of other types are swallowed while this handler is installed.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}

} // namespace

// Only the file name survives from the path, with slashes as well as backslashes; a null file
// drops the whole bracket, line number included.
TEST_F(DebugChannel, MessageLineGoldenWithFileAndLine)
{
    DebugMeldung(4, "/home/entw/korvinax/core/Kuvo.cpp", 812, "Bilder geladen: %d von %s", 17, "Urlaub");
    DebugMeldung(4, "D:\\Quellen\\Kuvo.cpp", 9, "Windows-Pfad");
    DebugMeldung(4, nullptr, 0, "ohne Datei");
    const QList<QPair<quint32, QString>> expected {
        { 0x303, kPrefix + QStringLiteral("Bilder geladen: 17 von Urlaub  (Datei: Kuvo.cpp, Zeile: 812)") },
        { 0x303, kPrefix + QStringLiteral("Windows-Pfad  (Datei: Kuvo.cpp, Zeile: 9)") },
        { 0x303, kPrefix + QStringLiteral("ohne Datei") },
    };
    EXPECT_EQ(sent->takeLines(), expected);
}

TEST_F(DebugChannel, ScopeLinesGoldenWithElapsedTime)
{
    {
        CSignal sig("CKuvo::Open", "/src/core/Kuvo.cpp", 100);
        g_counter += 12345000; // 12 345 µs on a nanosecond counter
    }
    const QList<QPair<quint32, QString>> expected {
        { 1,
            kPrefix
                + QStringLiteral(
                    "Konstruktor der Klasse CSignal (CKuvo::Open)  (Datei: Kuvo.cpp, Zeile: 100)") },
        { 2,
            kPrefix
                + QStringLiteral(
                    "Destruktor der Klasse CSignal (CKuvo::Open) [12,345 ms]  (Datei: Kuvo.cpp, Zeile: 0)") },
    };
    EXPECT_EQ(sent->takeLines(), expected);

    {
        CSignal sig("CKuvo::Close", nullptr, 5);
    }
    const QList<QPair<quint32, QString>> withoutFile {
        { 1, kPrefix + QStringLiteral("Konstruktor der Klasse CSignal (CKuvo::Close)") },
        { 2, kPrefix + QStringLiteral("Destruktor der Klasse CSignal (CKuvo::Close) [0,000 ms]") },
    };
    EXPECT_EQ(sent->takeLines(), withoutFile);
}

// A record is number, identity, call type in decimal, line and a zero byte, hence the length 5 for
// four letters. 771, 259 and 1539 are 0x303, 0x103 and 0x603. The identity is the computer name
// until REMOTE_KENNUNG is set.
TEST_F(DebugChannel, RecordsGoldenWithNumbersAndIdentity)
{
    setKey("REMOTE_COMPUTER", "rechner2");
    DebugMeldung(4, nullptr, 0, "eins");
    DebugMeldung(1, nullptr, 0, "zwei");
    setKey("REMOTE_KENNUNG", "Büro");
    DebugMeldung(-1, nullptr, 0, "drei");

    const auto records = sent->takeRecords();
    ASSERT_EQ(records.size(), 3);
    // The first number is read from the record and not assumed, since the test only relies on the
    // following ones counting up by one.
    const int first = recordNumber(records[0].second);
    const QByteArray line = StoredText::encode(kPrefix);
    EXPECT_EQ(records[0],
        qMakePair(QStringLiteral("rechner2"),
            QByteArray::number(first) + ",RECHNER,771," + line + QByteArray("eins", 5)));
    EXPECT_EQ(
        records[1].second, QByteArray::number(first + 1) + ",RECHNER,259," + line + QByteArray("zwei", 5));
    EXPECT_EQ(
        records[2].second, QByteArray::number(first + 2) + ",B\xFCro,1539," + line + QByteArray("drei", 5));
    // The viewer gets the same lines.
    EXPECT_EQ(sent->takeLines().size(), 3);
}

TEST_F(DebugChannel, RecordsKeepTheirNumbersPlainWhenATextNeedsUtf8)
{
    // A text Windows-1252 cannot hold is marked UTF-8 in its own field; the numbers in
    // front of it stay readable.
    setKey("REMOTE_COMPUTER", "rechner2");
    setKey("REMOTE_KENNUNG", "Αθήνα");
    DebugMeldung(4, nullptr, 0, "Привет");

    const auto records = sent->takeRecords();
    ASSERT_EQ(records.size(), 1);
    const QList<QByteArray> fields = records[0].second.split(',');
    // At least four, not exactly: the line itself contains commas, as in PID=4711,TID=815, and is
    // split further. The first three fields hold none here.
    ASSERT_GE(fields.size(), 4);
    bool numeric = false;
    fields[0].toInt(&numeric);
    EXPECT_TRUE(numeric) << records[0].second.toHex().constData();
    EXPECT_EQ(StoredText::decode(fields[1]), QStringLiteral("Αθήνα"));
    EXPECT_EQ(fields[2], QByteArray("771"));
    EXPECT_TRUE(records[0].second.endsWith(StoredText::encode(kPrefix + QStringLiteral("Привет")) + '\0'));
}

// A call type of 0 stands for an unknown level, for which no line may be sent.
struct LevelCase
{
    int level;
    quint32 callType;
};

class DebugLevels : public DebugChannel, public ::testing::WithParamInterface<LevelCase>
{
};

TEST_P(DebugLevels, LevelGivesCallTypeAndUnknownLevelsSendNothing)
{
    const LevelCase c = GetParam();
    EXPECT_EQ(LevelToAufrufart(c.level), c.callType);
    DebugMeldung(c.level, nullptr, 0, "Stufe");
    const auto lines = sent->takeLines();
    if (c.callType == 0) {
        EXPECT_TRUE(lines.isEmpty());
    } else {
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].first, c.callType);
    }
}

// Levels 3 and 4 do not follow the pattern of the others: 3 gives 0x403 and 4 gives 0x303. The
// values 0, 6 and -2 lie just outside the known levels.
INSTANTIATE_TEST_SUITE_P(Table, DebugLevels,
    ::testing::Values(LevelCase { 1, 0x103 }, LevelCase { 2, 0x203 }, LevelCase { 3, 0x403 },
        LevelCase { 4, 0x303 }, LevelCase { 5, 0x503 }, LevelCase { -1, 0x603 }, LevelCase { 0, 0 },
        LevelCase { 6, 0 }, LevelCase { -2, 0 }));

// The cut to 400 concerns the text alone; prefix and file name are added afterwards. The 300
// umlauts take 600 bytes in UTF-8, of which 511 fit before the closing zero, so 255 whole
// characters remain and the limit of 400 is not reached.
TEST_F(DebugChannel, LongMessagesAreCutTo400Characters)
{
    const QByteArray message(450, 'x');
    DebugMeldung(4, "/src/a.cpp", 1, "%s", message.constData());
    // Multi-byte text is cut by the 512-byte format buffer on a character boundary first.
    const QString umlauts(300, QChar(0xE4));
    DebugMeldung(4, nullptr, 0, "%s", qUtf8Printable(umlauts));

    const auto lines = sent->takeLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].second,
        kPrefix + QString(400, QLatin1Char('x')) + QStringLiteral("  (Datei: a.cpp, Zeile: 1)"));
    EXPECT_EQ(lines[1].second, kPrefix + QString(255, QChar(0xE4)));
}

// The process part is dropped once the unprefixed line plus 50 reaches 1024. The fixed part is 435
// characters long, so a name of 538 gives 973 + 50 = 1023 and keeps the prefix, while 539 gives
// 1024 and loses it.
TEST_F(DebugChannel, VeryLongLinesGoWithoutProcessPrefix)
{
    // Unprefixed: "13:00:07,345  " + text + "  (Datei: " + name + ", Zeile: 1)".
    const QString text(400, QLatin1Char('t'));
    const auto lineFor = [&](const QString& name) {
        return QStringLiteral("13:00:07,345  ") + text + QStringLiteral("  (Datei: ") + name
            + QStringLiteral(", Zeile: 1)");
    };
    const qsizetype fixed = lineFor(QString()).size();
    const QString prefixedName(1023 - 50 - fixed, QLatin1Char('n')); // length + 50 = 1023
    const QString bareName(1024 - 50 - fixed, QLatin1Char('n')); // length + 50 = 1024
    ASSERT_EQ(DebugIsOn(), 1);
    for (const QString& name : { prefixedName, bareName })
        DebugSende(text, 0x303, ("/src/" + name.toUtf8()).constData(), 1);

    const auto lines = sent->takeLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].second, QStringLiteral("PID=4711,TID=815,   ") + lineFor(prefixedName));
    EXPECT_EQ(lines[1].second, lineFor(bareName));
}

TEST_F(DebugChannel, SwitchedOffSendsNothingAndFormatsNothing)
{
    setKey("Debug", "0");
    setKey("REMOTE_COMPUTER", "rechner2");
    // This first trace reads the INI, finds 0 and lowers g_nDebug; what follows is then stopped by
    // the switch alone, before any formatting.
    DebugMeldung(4, nullptr, 0, "liest den Schalter");
    EXPECT_EQ(g_nDebug.load(), 0);
    g_formatted = 0;
    DEBUG_MELDUNG("nie formatiert: %d", formattedArgument());
    {
        CSignal sig("CKuvo::Open", "/src/Kuvo.cpp", 1);
    }
    EXPECT_EQ(g_formatted, 0);
    EXPECT_TRUE(sent->takeLines().isEmpty());
    EXPECT_TRUE(sent->takeRecords().isEmpty());
    EXPECT_EQ(DebugIsOn(), 0);
}

TEST_F(DebugChannel, OnWithoutTargetsSendsNothingButKeepsReading)
{
    // With no viewer and no remote computer the line is lost, yet the switch stays at 1. That is
    // what makes the next trace look into the INI again.
    sent->viewer = false;
    DEBUG_MELDUNG("ins Leere");
    EXPECT_EQ(g_nDebug.load(), 1);
    EXPECT_TRUE(sent->takeLines().isEmpty());
    // The next trace reads the INI again and finds the remote computer.
    setKey("REMOTE_COMPUTER", "rechner2");
    DEBUG_MELDUNG("angekommen");
    const auto records = sent->takeRecords();
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].second.contains("angekommen  (Datei: DebugTest.cpp, Zeile: "));
    EXPECT_TRUE(sent->takeLines().isEmpty());
}

TEST_F(DebugChannel, WithoutProfileTheChannelIsOff)
{
    changeServices([](CoreServices& s) { s.settings.debugProfile.clear(); });
    EXPECT_EQ(g_nDebug.load(), 1); // until the first trace looks
    DEBUG_MELDUNG("kein Profil");
    EXPECT_EQ(g_nDebug.load(), 0);
    EXPECT_TRUE(sent->takeLines().isEmpty());
}

// The constructor line goes out while the channel is on. The message inside the scope reads the 0,
// so neither it nor the destructor sends anything.
TEST_F(DebugChannel, SwitchingOffMidScopeDropsTheDestructorLine)
{
    {
        CSignal sig("CKuvo::Open", "/src/Kuvo.cpp", 1);
        setKey("Debug", "0");
        DEBUG_MELDUNG("schaltet ab");
    }
    const auto lines = sent->takeLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].first, 1u);
}

// Once off, a trace no longer reads the INI, so writing Debug=1 alone has no effect. No events are
// processed in between, which keeps the file watcher out; Rearm does the work.
TEST_F(DebugChannel, RearmLetsDebugOnTakeEffectWithoutRestart)
{
    setKey("Debug", "0");
    DEBUG_MELDUNG("aus");
    ASSERT_EQ(g_nDebug.load(), 0);
    setKey("Debug", "1");
    DEBUG_MELDUNG("noch aus: niemand hat nachgesehen");
    EXPECT_TRUE(sent->takeLines().isEmpty());
    CDebug::Rearm();
    DEBUG_MELDUNG("wieder an");
    const auto lines = sent->takeLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].second.contains(QStringLiteral("wieder an")));
}

TEST_F(DebugChannel, ChangingTheIniFileRearmsTheSwitch)
{
    setKey("Debug", "0");
    DEBUG_MELDUNG("aus");
    ASSERT_EQ(g_nDebug.load(), 0);
    // Using 12 separates the two stages: the watcher only sets the switch back to 1, and the next
    // trace reads the real value. The deadline turns a change that goes unnoticed into a failure
    // instead of an endless loop.
    setKey("Debug", "12"); // the file watcher notices the write
    QDeadlineTimer deadline(10000);
    while (g_nDebug.load() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(g_nDebug.load(), 1);
    DEBUG_MELDUNG("an");
    EXPECT_EQ(g_nDebug.load(), 12);
    EXPECT_EQ(sent->takeLines().size(), 1);
}

TEST_F(DebugChannel, FailingRemoteComputerWarnsOnceAndComesBack)
{
    setKey("REMOTE_COMPUTER", "rechner2");
    DEBUG_MELDUNG("vorher");
    const auto before = sent->takeRecords();
    ASSERT_EQ(before.size(), 1);

    g_warnings.clear();
    // No ASSERT stands between here and the restoring call, as an early return would leave the
    // collecting handler installed for later tests.
    g_previousHandler = qInstallMessageHandler(collectWarnings);
    sent->datagramsArrive = false;
    {
        CSignal sig("CKuvo::Open", "/src/Kuvo.cpp", 1); // its record fails
        // The destructor line reaches the viewer only: the failing computer was dropped.
    }
    DEBUG_MELDUNG("fehlt auch"); // reads REMOTE_COMPUTER again, fails again, no second warning
    sent->datagramsArrive = true;
    DEBUG_MELDUNG("kommt an");
    qInstallMessageHandler(g_previousHandler);

    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings[0].contains(QStringLiteral("RemoteComputer = rechner2")));
    // All five traces reach the viewer: before, scope entry, scope exit, the second failure and
    // the one that arrives. Counting from the first record n, the failures use n + 1 and n + 2,
    // the scope exit uses none, and the last is n + 3.
    EXPECT_EQ(sent->takeLines().size(), 5);
    const auto records = sent->takeRecords();
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].second.contains("kommt an"));
    // The two failed records used up their numbers.
    EXPECT_EQ(recordNumber(records[0].second), recordNumber(before[0].second) + 3);
}

TEST_F(DebugChannel, ManyThreadsAtOnceGiveWholeLinesInOneOrder)
{
    // Installing hooks takes the clock base anew, so the tick count goes back to 5000 first;
    // otherwise the lines would not show 13:00:07,345.
    g_ticks = 5000; // same clock base as the other tests
    hooks(testHooks(true));
    g_ticks = 12345;
    setKey("REMOTE_COMPUTER", "rechner2");
    constexpr int kThreads = 8;
    constexpr int kPerThread = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) {
                CSignal sig("CFaden::Lauf", "/src/Faden.cpp", 3);
                DebugMeldung(4, "/src/Faden.cpp", 7, "Faden %d Nr %d", t, i);
            }
        });
    for (auto& thread : threads)
        thread.join();

    const auto lines = sent->takeLines();
    const auto records = sent->takeRecords();
    ASSERT_EQ(lines.size(), kThreads * kPerThread * 3);
    ASSERT_EQ(records.size(), lines.size());
    // Group 3 is the thread and group 4 its message number; both stay empty for scope lines. The
    // thread is matched as a single digit, so kThreads must not exceed 10. An interleaved line
    // matches none of the three forms.
    const QRegularExpression whole(QStringLiteral(
        "^PID=4711,TID=(\\d+),   13:00:07,345  (Faden (\\d) Nr (\\d+)  \\(Datei: Faden.cpp, Zeile: 7\\)"
        "|Konstruktor der Klasse CSignal \\(CFaden::Lauf\\)  \\(Datei: Faden.cpp, Zeile: 3\\)"
        "|Destruktor der Klasse CSignal \\(CFaden::Lauf\\) \\[0,000 ms\\]  \\(Datei: Faden.cpp, Zeile: "
        "0\\))$"));
    QSet<QString> messages;
    const int first = recordNumber(records[0].second);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto match = whole.match(lines[i].second);
        ASSERT_TRUE(match.hasMatch()) << lines[i].second.toStdString();
        if (!match.captured(3).isEmpty())
            messages.insert(match.captured(3) + QLatin1Char('/') + match.captured(4));
        // Records carry the same lines in the same order, numbered without gaps.
        const QByteArray expected = QByteArray::number(first + int(i)) + ",RECHNER,"
            + QByteArray::number(lines[i].first) + ',' + lines[i].second.toUtf8() + '\0';
        ASSERT_EQ(records[i].second, expected);
    }
    // A set of 800 different thread and number pairs, together with the exact total of 2400 lines,
    // shows that no message was lost or sent twice.
    EXPECT_EQ(messages.size(), kThreads * kPerThread);
}

// One measurement: the counter's steps per second, how far counter and tick count advance, and the
// expected text. The name becomes part of the test's name, so it must be unique and free of
// spaces.
struct ElapsedCase
{
    const char* name;
    qint64 frequency;
    qint64 counterDelta;
    quint64 tickDelta;
    bool counterReadable;
    const char* text;
};

class SignalElapsed : public DebugChannel, public ::testing::WithParamInterface<ElapsedCase>
{
};

TEST_P(SignalElapsed, FormatsMillisecondsWithDecimalComma)
{
    const ElapsedCase c = GetParam();
    // Set before the CSignal is built, so construction, start and reading all see the same
    // frequency and the same readability of the counter.
    g_frequency = c.frequency;
    g_counterReadable = c.counterReadable;
    CSignal sig("CTest::Zeit", nullptr, 0);
    sig.StartTimer();
    g_counter += c.counterDelta;
    g_ticks += c.tickDelta;
    EXPECT_EQ(sig.GetElapsed(), QString::fromLatin1(c.text));
}

// Times are rounded to whole microseconds: 1500 ns gives 0,002 and 999500 ns carries over to
// 1,000. At 10 MHz, 123456789 steps are 12345,6789 ms. Without a counter the 15 ticks appear as
// plain milliseconds, with no decimals.
INSTANTIATE_TEST_SUITE_P(Table, SignalElapsed,
    ::testing::Values(ElapsedCase { "micro42", 1000000000, 42000, 0, true, "0,042" },
        ElapsedCase { "milli12", 1000000000, 12345000, 12, true, "12,345" },
        ElapsedCase { "zero", 1000000000, 0, 0, true, "0,000" },
        ElapsedCase { "roundsUp", 1000000000, 1500, 0, true, "0,002" },
        ElapsedCase { "roundsDown", 1000000000, 1449, 0, true, "0,001" },
        ElapsedCase { "carriesIntoMilliseconds", 1000000000, 999500, 0, true, "1,000" },
        ElapsedCase { "tenMegahertz", 10000000, 123456789, 0, true, "12345,679" },
        // One hour on a nanosecond counter: d * 10^7 does not fit 64 bits.
        ElapsedCase { "oneHour", 1000000000, 3600000000000, 0, true, "3600000,000" },
        ElapsedCase { "noCounter", 1000000000, 42000, 15, false, "15" }),
    [](const ::testing::TestParamInfo<ElapsedCase>& param) { return std::string(param.param.name); });

TEST_F(DebugChannel, RealTransportsOverLoopback)
{
    QLocalServer viewer;
    ASSERT_TRUE(viewer.listen(tree.file(QStringLiteral("viewer"))));
    QUdpSocket receiver;
    receiver.setProxy(QNetworkProxy::NoProxy); // loopback only; no proxy lookup
    // Port 0 lets the system choose a free one, which is then passed to the transport. Name and
    // port are set before the transport is moved into the services, as the local pointer is empty
    // afterwards.
    ASSERT_TRUE(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
    auto transport = std::make_unique<DebugTransport>();
    transport->setViewerName(viewer.fullServerName());
    transport->setDatagramPort(receiver.localPort());
    changeServices([&](CoreServices& s) { s.settings.debugTransport = std::move(transport); });
    setKey("REMOTE_COMPUTER", "127.0.0.1");
    setKey("REMOTE_KENNUNG", "Prüfstand");

    DebugMeldung(2, "/src/Kuvo.cpp", 42, "über beide Wege");

    const QString line = kPrefix + QStringLiteral("über beide Wege  (Datei: Kuvo.cpp, Zeile: 42)");
    ASSERT_TRUE(viewer.waitForNewConnection(5000));
    QLocalSocket* connection = viewer.nextPendingConnection();
    QByteArray frame = connection->readAll();
    // Collects the frame until the sender closes the connection or nothing arrives for five
    // seconds, since a stream may deliver it in pieces.
    while (connection->waitForReadyRead(5000))
        frame += connection->readAll();
    EXPECT_EQ(frame, DebugTransport::viewerFrame(0x203, StoredText::encode(line)));

    ASSERT_TRUE(receiver.hasPendingDatagrams() || receiver.waitForReadyRead(5000));
    const QByteArray record = receiver.receiveDatagram().data();
    // The literal is split after \xFC because the f of the next part would otherwise be read as
    // another hex digit. 515 is 0x203, the call type of level 2.
    const QByteArray tail = ",Pr\xFC"
                            "fstand,515,"
        + StoredText::encode(line) + '\0';
    EXPECT_TRUE(record.endsWith(tail)) << record.toStdString();
    bool numeric = false;
    // What is left in front of the tail must be the running number, whose value is not fixed here;
    // it only has to be numeric.
    record.left(record.size() - tail.size()).toInt(&numeric);
    EXPECT_TRUE(numeric);
}
