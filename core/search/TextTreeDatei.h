#pragma once
// The keyword tree file "KeyWort.txt": the folders and words every database shares, one line
// per item without children, its folder labels from the top each followed by "/", then its
// own label ("Natur/Bäume/Eiche"; a top-level word is its label alone). The kind of an item
// is not stored: an empty folder is written as a line of its own and comes back as a word.
//
// Where it lies: the folder of the value lists ([SharedPath] TextTreePath, see
// CBilddatenhelper::GetKeyWortIniPath), which may be a network share serving several users.
//
// Bytes: each line is a stored text of its own (platform/values/StoredText.h: Windows-1252,
// else UTF-8 behind a mark), as the INI engine stores its lines; a file whose first line would
// carry the mark is written as UTF-8 throughout, behind one mark at the start, so it cannot be
// taken for a Windows-1252 file when read again. Lines end in CR LF; every CR is dropped when
// reading, so files with bare LF read the same. Lines are kept whole whatever their length or
// depth.
//
// Failures are the user's to see: reading and writing show the program's messages through the
// installed feedback (278, 284, 276) and return false. Only a missing file reads as an empty
// tree; one that exists but cannot be read (no permission, a folder) is an error, so that a
// later save never replaces the user's tree with nothing. Writes replace the file atomically,
// so a failed save leaves the old file whole; a file without its owner's write bit is never
// replaced. Main thread only (messages, the program INI).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

class PrivateProfile;

namespace TextTreeDatei {

/// Full path of "KeyWort.txt" in the keyword folder `programIni` names; empty when its
/// [SharedPath] TextTreePath is present but empty. Does not look at the disk.
QString GetTextTreeFileName(const PrivateProfile& programIni);
/// The same from the installed program INI; without one, the default folder.
QString GetTextTreeFileName();
/// True when GetTextTreeFileName() names an existing file (not a folder).
bool ExistTextTreeFile();

/// The lines of a file's bytes (see the overview); a last line without line end counts.
QStringList Decode(const QByteArray& bytes);
/// The bytes of the lines, each followed by CR LF.
QByteArray Encode(const QStringList& lines);

/// Empties `lines` and fills them from `path`. A missing file gives true and no lines. A
/// file that cannot be opened or read shows message 278 (path, system text) and gives false.
bool ReadTextTree(const QString& path, QStringList& lines);
/// Replaces `path` with `lines`. A file that cannot be created or is write-protected (missing
/// folder, no permission, no owner write bit) shows 284 (path, system text); a failed write
/// shows 276. Both give false with the old file unchanged.
bool WriteTextTree(const QString& path, const QStringList& lines);

} // namespace TextTreeDatei
