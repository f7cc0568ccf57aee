#pragma once
// The child program that draws metafiles (korvinax-metafile) and the protocol between
// it and the program. One child runs per question and ends with it.
//
// Protocol: arguments "wmf"|"emf", then "size" or "render" <width> <height> (0 0: the
// natural size); the metafile's bytes on standard input. On success the child writes the
// size (two 32-bit integers, little-endian) and, for "render", the picture's ARGB32
// pixels row by row, and exits with 0; anything else is a failure. Standard error is
// thrown away.
//
// Finding the child: first beside the running program (the folder of
// QCoreApplication::applicationDirPath(), or of /proc/self/exe when there is no
// application object), which is where an installed program keeps it; then where this
// build tree put it (its path is compiled in), which serves the program, the tests,
// the sanitizer and the fuzz builds each from their own build folder.

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

class MetafileChild
{
public:
    /// File name of the child program.
    static constexpr const char* kProgrammName = "korvinax-metafile";
    /// Address space the child allows itself (RLIMIT_AS), set in the child before it
    /// reads anything; not set in sanitizer builds, which reserve terabytes up front.
    static constexpr qint64 kSpeicherBytes = 1024LL * 1024 * 1024;
    /// How long the child may take before it is killed, in milliseconds.
    static constexpr int kZeitlimitMs = 20000;

    enum class Art { Wmf, Emf };

    /// Path of the child program, empty when it is nowhere to be found.
    static QString Programm();

    /// The metafile's natural size as the child reports it; invalid on any failure
    /// (child missing, not started, crashed, killed on time, answered out of protocol).
    static QSize Groesse(Art art, const QByteArray& data);
    /// The metafile drawn by the child at `size` (natural when empty; the child cuts a
    /// size beyond WmfBild::kMaxKante down); null on any failure as above.
    /// No check of the bytes happens here: callers check them first (WmfBild::PreCheck).
    static QImage Bild(Art art, const QByteArray& data, const QSize& size);
};
