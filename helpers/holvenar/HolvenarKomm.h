#pragma once
// The version-check program's side of the socket talk with the main program: the frames and the
// parameter block.
//
// Frames in both directions: code (32-bit), size (32-bit), data (at most 4 KiB), little-endian.
// Code 1 (program -> helper) carries the 2,364-byte block; code 2 (helper -> program) the helper's
// own file, UTF-16 with its NUL; code 3 (helper -> program, no data) asks the program to close.
//
// The block (little-endian, texts UTF-16 with their NUL, the rest of each field zero):
//   offset  size  field
//        0     4  debug flag (int)
//        4   200  window title (100 characters)
//      204   520  command line that restarts the program (260)
//      724   200  installed version "a,b,c,d" (100)
//      924   200  name looked up in the server's content list (100)
//     1124   200  file to download (100)
//     1324   520  the helper's own folder, ending with "/" (260)
//     1844   520  the running program file (260)
// Only a block of exactly that size whose every text field holds its NUL is taken: anything else
// could make the helper fetch or replace a file nobody named.
//
// Pure functions and a small value class; any thread.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <optional>

namespace HolvenarKomm {

enum Code : quint32 { CODE_COMMDATA = 1, CODE_HELFERPFAD = 2, CODE_SCHLIESSEN = 3 };
/// Largest payload of a frame.
inline constexpr int kMaxDaten = 4096;
/// Size of the parameter block.
inline constexpr int kBlockGroesse = 2364;

/// One frame.
struct Rahmen
{
    quint32 code = 0;
    QByteArray daten;
};

/// The bytes of a frame.
QByteArray Baue(quint32 nCode, const QByteArray& daten = {});

/// `text` as UTF-16 little-endian with its NUL (the data of code 2).
QByteArray Utf16MitNul(const QString& text);

/// Collects the bytes of a connection and hands out whole frames.
class CRahmenLeser
{
public:
    void Nimm(const QByteArray& bytes) { m_puffer += bytes; }
    /// The next whole frame; nullopt while it is incomplete or after a frame with more than
    /// kMaxDaten bytes of data (then Kaputt() is true and nothing more is read).
    std::optional<Rahmen> Naechster();
    bool Kaputt() const { return m_bKaputt; }

private:
    QByteArray m_puffer;
    bool m_bKaputt = false;
};

/// The fields of a received block.
struct CommDataFelder
{
    qint32 bDebug = 0;
    QString szFenstertitel;
    QString szCmdLine;
    QString szTestVersion;
    QString szTestModule;
    QString szLoadModule;
    QString szTempPath;
    QString szZielPathFile;
};

/// Decodes a block; nullopt, with the reason in `*pstrGrund` when given, for a block of another
/// size or a text field without its NUL.
std::optional<CommDataFelder> LiesBlock(const QByteArray& block, QString* pstrGrund = nullptr);

/// The trace text of a block: one line per text field, its label, its value and CR LF.
QString SpurText(const CommDataFelder& felder);

} // namespace HolvenarKomm
