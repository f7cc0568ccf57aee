#pragma once
// What the sound tests share: sound files made by the ffmpeg command line, and the power of one
// frequency in 16-bit PCM by a Goertzel filter (an independent reference for what the decoder
// and the recorder deliver).

#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace tonprobe {

/// Runs the ffmpeg command line with `args` (after its quiet options); true when it succeeded,
/// else a test failure with ffmpeg's message.
inline bool Ffmpeg(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList { "-nostdin", "-v", "error", "-y" } + args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

/// Power of `dHz` in channel `nKanal` of `nWerte` interleaved 16-bit samples over `nKanaele`
/// channels at `nRate` (Goertzel filter over every sample of the channel, in raw sample units:
/// a tone of amplitude A over N samples gives about (A·N/2)²).
inline double Goertzel(const qint16* pcm, qsizetype nWerte, int nKanaele, int nKanal, int nRate, double dHz)
{
    const double k = 2.0 * std::cos(2.0 * std::numbers::pi * dHz / nRate);
    double s1 = 0;
    double s2 = 0;
    for (qsizetype i = nKanal; i < nWerte; i += nKanaele) {
        const double s0 = pcm[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

} // namespace tonprobe
