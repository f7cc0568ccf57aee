/*
 * Puts one question about a metafile to a helper process and turns its answer into a size or an
 * image. Groesse and Bild build the arguments and pass the bytes to run, which blocks the calling
 * thread and folds each kind of failure into nullopt. kopf then checks the size at the head, and
 * both callers compare the answer's exact length before they use it. Calls share no state.
 */
#include "platform/wmf/MetafileChild.h"

#include "platform/Log.h"
#include "platform/wmf/WmfBild.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QtEndian>
#include <cstring>
#include <optional>

namespace {

// Bounds the start and also the wait after a kill, so the waits in run add up to at most 10 + 20 +
// 10 seconds.
constexpr int kStartMs = 10000;
constexpr qint64 kKopfBytes = 8;

QString executableIn(const QString& dir)
{
    // An empty folder would otherwise turn into a lookup in the root directory.
    if (dir.isEmpty())
        return {};
    const QFileInfo info(dir + QLatin1Char('/') + QLatin1String(MetafileChild::kProgrammName));
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

/// Runs the child with `arguments` and `input`; its standard output when it ended by
/// itself with exit code 0 in time.
std::optional<QByteArray> run(const QStringList& arguments, const QByteArray& input)
{
    const QString program = MetafileChild::Programm();
    if (program.isEmpty()) {
        qCWarning(platformLog) << "metafile child not found:" << MetafileChild::kProgrammName;
        return std::nullopt;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardErrorFile(QProcess::nullDevice());
    // The environment set below replaces the inherited one entirely, so it starts as a copy of it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(kStartMs)) {
        qCWarning(platformLog) << "metafile child did not start:" << process.errorString();
        return std::nullopt;
    }
    process.write(input);
    // The child reads its input to the end, so without this it would wait until the time limit.
    // Bytes still buffered are written first, during the wait below.
    process.closeWriteChannel();
    if (!process.waitForFinished(MetafileChild::kZeitlimitMs)) {
        process.kill();
        // Collects the killed child before the QProcess is destroyed.
        process.waitForFinished(kStartMs);
        qCWarning(platformLog) << "metafile child killed after" << MetafileChild::kZeitlimitMs << "ms";
        return std::nullopt;
    }
    // The exit code means nothing after a crash, so the status is tested first; partial output is
    // dropped.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

QString artName(MetafileChild::Art art)
{
    return art == MetafileChild::Art::Emf ? QStringLiteral("emf") : QStringLiteral("wmf");
}

/// The size at the head of the child's answer; invalid when it is out of range.
QSize kopf(const QByteArray& answer)
{
    if (answer.size() < kKopfBytes)
        return {};
    const qint32 width = qFromLittleEndian<qint32>(answer.constData());
    const qint32 height = qFromLittleEndian<qint32>(answer.constData() + 4);
    if (width <= 0 || height <= 0 || width > WmfBild::kMaxKante || height > WmfBild::kMaxKante)
        return {};
    return QSize(width, height);
}

} // namespace

QString MetafileChild::Programm()
{
    const QString dir = QCoreApplication::instance()
        ? QCoreApplication::applicationDirPath()
        : QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    if (const QString beside = executableIn(dir); !beside.isEmpty())
        return beside;
#ifdef KORVINAX_METAFILE_BUILD_PATH
    const QFileInfo built(QStringLiteral(KORVINAX_METAFILE_BUILD_PATH));
    if (built.isFile() && built.isExecutable())
        return built.absoluteFilePath();
#endif
    return {};
}

QSize MetafileChild::Groesse(Art art, const QByteArray& data)
{
    const std::optional<QByteArray> answer = run({ artName(art), QStringLiteral("size") }, data);
    if (!answer || answer->size() != kKopfBytes)
        return {};
    return kopf(*answer);
}

QImage MetafileChild::Bild(Art art, const QByteArray& data, const QSize& size)
{
    // A default QSize is -1 x -1; this and half-empty sizes such as 0 x 50 become the protocol's 0
    // 0.
    const QSize wanted = size.isEmpty() ? QSize(0, 0) : size;
    const std::optional<QByteArray> answer
        = run({ artName(art), QStringLiteral("render"), QString::number(wanted.width()),
                  QString::number(wanted.height()) },
            data);
    if (!answer)
        return {};
    const QSize drawn = kopf(*answer);
    // A 3 x 2 picture needs exactly 8 + 3 * 2 * 4 = 32 bytes. This match keeps the row copies
    // below inside the answer, and the 64-bit product cannot wrap.
    if (drawn.isEmpty() || answer->size() != kKopfBytes + qint64(drawn.width()) * drawn.height() * 4)
        return {};
    QImage image(drawn, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const char* pixels = answer->constData() + kKopfBytes;
    // ARGB32 rows have no padding, at four bytes a pixel.
    const qsizetype row = qsizetype(drawn.width()) * 4;
    for (int y = 0; y < drawn.height(); ++y)
        std::memcpy(image.scanLine(y), pixels + y * row, size_t(row));
    return image;
}
