#pragma once
// The sound of a picture on disk: the audio file with the picture's name beside it (".wav",
// else ".mp3"), the one found by the import's name patterns ([ParamImport] MusterBild and
// MusterAudio), its copy beside a stored picture and its deletion. The core, the shell and
// the admin library ask here; the presentation's CAudio forwards its file functions here.
//
// Files copied from Windows keep whatever letter case they had, so "A.WAV" beside "a.jpg"
// belongs to it. A miss of the exact name is looked up in a listing of the folder that is kept
// (names folded to lower case) until the folder's modification time changes, so the picture
// grid asks the disk once per folder and not once per cell. A listing taken less than two
// seconds after the folder last changed is not trusted (a change within the same clock tick
// would not move the time) and is taken again on the next miss.
//
// Threads: any; the folder listings are shared behind a mutex. The copy and the delete report
// to the user through CRueckmeldung and belong on the GUI thread.

#include <QtCore/QString>

class PrivateProfile;

class CUtilAudio
{
public:
    /// The import's audio settings of [ParamImport], analysed: read once per import run.
    struct ImportParam
    {
        bool bAudioImport = false; ///< AudioImport: look audio files up by the two patterns
        QString strMusterAudio; ///< MusterAudio as written
        int nBildErstes = -1; ///< MusterBild: index of the first "?", -1 without one
        int nBildAnzahl = 0; ///< MusterBild: number of "?"
        int nAudioErstes = -1; ///< MusterAudio: index of the first "?"
        int nAudioAnzahl = 0; ///< MusterAudio: number of "?"
    };

    /// The audio file of the picture at `strBildPfad`: its path with the extension replaced by
    /// ".wav" when such a file exists (in any letter case), else by ".mp3", else empty. A folder
    /// of that name does not count. The path comes back as it is written on disk.
    static QString GetAudioFile(const QString& strBildPfad);

    /// Reads AudioImport, MusterBild and MusterAudio from `ini` and finds the placeholders of
    /// both patterns.
    static ImportParam ReadImportParam(const PrivateProfile& ini);

    /// The audio file that the import patterns pair with the picture at `strBildPfad`, in the
    /// picture's folder: the digits at MusterBild's "?" places of the picture's name, written
    /// over MusterAudio's "?" places. Empty when AudioImport is off, a pattern has no "?", the
    /// name is too short, or no such file (in any letter case) exists.
    static QString GetAudioFileMuster(const QString& strBildPfad, const ImportParam& param);

    /// Copies the audio file of `strQuelle` (GetAudioFile, else GetAudioFileMuster) beside
    /// `strZiel` under the target's base name with the found file's extension. The copy is
    /// written beside the target and renamed over it, so a failure leaves an older sound there
    /// unchanged; a read-only file of that name is replaced. True when there is nothing to copy
    /// or the copy succeeded; on failure a debug line, the system's error box for the errno
    /// value and false.
    static bool CopyAudioFile(const QString& strQuelle, const QString& strZiel, const ImportParam& param);

    /// Deletes the audio file of the picture at `strBildPfad` (to the desktop trash with
    /// `bPapierkorb`); its folder goes too when that is left empty and lies strictly inside
    /// `strErlaubterOrdner` (CUtilPfad::DeleteFileAndDirectory). True when there is no audio
    /// file or it was deleted.
    static bool DeleteAudioFile(
        const QString& strBildPfad, bool bPapierkorb, const QString& strErlaubterOrdner);

    /// The name of `strOrdner`'s entry (not a folder) that equals `strName` without regard to
    /// case, from the kept listing; empty when there is none. Where several names match,
    /// the first in sorted order wins. `strOrdner` ends without "/".
    static QString FindeImOrdner(const QString& strOrdner, const QString& strName);
};
