#pragma once
// Putting a new program file in place of an installed one, the way both update helpers do it, so
// that a full disk, a crash or a failed start never leaves a cut or missing program.
//
// Ersetze copies the new file to a hidden file beside the target (same folder, so the last step is
// one rename), syncs it, gives it the target's mode bits (the program keeps its executable bits
// whatever mode the download had), keeps the old file as a hidden hard link and renames the new
// file over the target. Until the caller knows the new program started, the old one can be put
// back (SetzeZurueck); afterwards Behalte removes the link. Any failure before the rename leaves
// the target as it was and nothing behind.
//
// Any thread; plain POSIX calls.

#include <QtCore/QString>
#include <optional>

namespace ProgrammErsetzen {

/// A replacement that happened: the target and the hidden link to the old file.
struct Ersetzung
{
    QString strZiel;
    QString strAlt;
};

/// Puts a copy of `strQuelle` in place of the regular file `strZiel`. nullopt on failure, with the
/// system's text in `*pstrFehler` when given; the target is then untouched.
std::optional<Ersetzung> Ersetze(
    const QString& strQuelle, const QString& strZiel, QString* pstrFehler = nullptr);

/// The new program runs: removes the old file's link. False when it could not be removed.
bool Behalte(const Ersetzung& ersetzung);

/// The new program did not start: the old file takes its place again. False when that failed.
bool SetzeZurueck(const Ersetzung& ersetzung);

} // namespace ProgrammErsetzen
