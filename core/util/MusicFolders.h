#pragma once
// The folders whose audio files play as background music of slide shows and films, and those
// files ([Sound]). The settings page "Audio" edits the list; the slide show and film making
// read the files.
//
// [Sound] keeps the folders as "Path0", "Path1", ... each "folder|1" (used) or "folder|0",
// and their number as PathCount. Readers walk only the "Path%d" keys that exist below
// PathCount, so a hand-edited count costs nothing; a value is split at its last "|" because a
// folder name on Linux may hold "|" itself. A value without "|" is an unused folder.
//
// Audio files are the ".wav" and ".mp3" files (any letter case) directly in a folder.
//
// Everything here only reads the INI and the folders and may run on any thread that may read
// the INI object it is given.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <map>

class PrivateProfile;

namespace MusicFolders {

/// One folder of the list.
struct Folder
{
    QString path;
    bool used = false;
};

/// The folders of `ini` in the order of their key numbers.
QList<Folder> read(const PrivateProfile& ini);

/// The "Path%d" keys of [Sound] that exist, by their number, as spelled in the file (the first
/// spelling of a number wins, as on reading). `below` limits the numbers (exclusive); -1 takes
/// every number. Writers use it to remove the keys beyond a shortened list.
std::map<qint64, QString> pathKeys(const PrivateProfile& ini, qint64 below = -1);

/// Appends the folder texts of `ini` to `ordner`; with `bNurAngekreuzt` only the used ones.
void GetAudioVerzeichnisse(const PrivateProfile& ini, QStringList& ordner, bool bNurAngekreuzt);

/// Replaces `dateien` with the audio files of all used folders: in one case-insensitive order
/// of their full paths when [Sound] RandomSound is 0, else folder by folder as the file system
/// lists them (the player shuffles).
void GetAudioDateien(const PrivateProfile& ini, QStringList& dateien);
/// The same on the program INI (DocumentServices::programProfile); empty without one.
void GetAudioDateien(QStringList& dateien);

/// Appends the full paths of the audio files directly in `strOrdner` to `dateien`; unless
/// `bNoSort`, then sorts the whole array without regard to case. A missing folder adds
/// nothing.
void AddAudioDateien(const QString& strOrdner, QStringList& dateien, bool bNoSort);

} // namespace MusicFolders
