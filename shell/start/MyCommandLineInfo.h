#pragma once
// The program's command line and command file: switches, picture files to show, the file
// whose folder is opened as a temporary database, and the settings of a scripted slide show.
// It acts on nothing itself: start-up, the document, the picture view, the main frame and the
// full-screen window read its members. The same class supplies the usage text of the
// "Aufrufparameter" dialog.
//
// Parsing (CCommandLineInfo::ParseCommandLine calls ParseParam per argument): each argument is
// tested against the switches in a fixed order, the first match decides; every argument that
// is no picture file also goes to the standard parser, so the first plain argument that is no
// picture names the file to open. After the last argument the command file is read (it wins
// over switches for the keys it holds), the "Audio" folder default is applied, and a file
// named by "Ini=" is resolved: m_iniFile then holds the INI the application must use as
// its profile, a private writable copy when the named file is read-only. The copies are
// deleted at exit through CUtilUmgebung::DeleteWritableIniCopies; nothing here changes the
// program's profile or any other process-wide state.
//
// Threads: GUI thread, once at start-up; the object lives as long as the application.

#include "shell/start/CommandLineInfo.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <functional>

class CMyCommandLineInfo : public CCommandLineInfo
{
public:
    /// How EinlesenCmdDatei reads one key of section "CMD": a text with its default, or an
    /// integer with its default. The real reader is the INI engine on the command file;
    /// tests hand in a recorder.
    struct CommandFileReader
    {
        std::function<QString(const QString& key, const QString& defaultValue)> text;
        std::function<int(const QString& key, int defaultValue)> number;
    };

    /// Picture files named on the command line, in the order given (shown through
    /// MSG_SHOWFILES).
    QStringList m_aBilddateien;
    /// Every database is opened read-only.
    bool m_bReadOnly = false;
    /// Slide change time in ms of a command-file show; -1 = no such show. Negative times
    /// other than -1 show the pictures without transitions.
    int m_nDia = -1;
    /// Folder of the show's audio files (relative to the named file's folder).
    QString m_strAudio;
    /// Caption font of the show: "height|name".
    QString m_strFont;
    /// The show takes only pictures marked "Kurzfassung".
    int m_bKurz = 0;
    /// Caption codes of the show, decimal numbers separated by commas.
    QString m_strDiaText;
    /// Date format of the show's captions.
    QString m_strDatumFormat;
    /// Settings file of the show (search, sort and full-screen keys).
    QString m_strIni;
    /// Without a named file and picture files: 1 = fill the shown list, 2 = fill it and
    /// start the command-file show.
    int m_nShow = 0;
    /// End the program when the command-file show ends.
    int m_bClose = 0;
    /// Folder below which every database is linked temporarily at start-up.
    QString m_strImportPath;
    /// Group under which those databases are linked.
    QString m_strImportGruppe;
    /// Link them read-only.
    int m_bImportReadOnly = 0;
    /// "Musik" or "Audio" was given without a value.
    bool m_bMusik = false;
    /// Path of the command file (after parsing: where it was looked for).
    QString m_strCmdDatei;
    /// The INI named by "Ini="; after the last argument the path the application must use
    /// as its profile. Empty: the profile stays as chosen at start-up.
    QString m_iniFile;

    void ParseParam(const QString& param, bool bFlag, bool bLast) override;

    /// Reads the command file m_strCmdDatei (a bare name is looked for in the program
    /// folder, then in the current folder). `*pbInfo` becomes true when its INFO key named
    /// a file; a bare INFO name is looked for in the program folder, beside the command file,
    /// then in the current folder. A missing file or key leaves the defaults; no value is cut short. Without
    /// a command file nothing changes but a trace line.
    void EinlesenCmdDatei(bool* pbInfo);
    /// The same through `reader` (the keys are asked in the order the program always read
    /// them; the DIA value comes as text so that a number beyond the int range is clamped).
    void EinlesenCmdDatei(bool* pbInfo, const CommandFileReader& reader);

    /// The caption codes of a DiaText value: upper-cased, split at ",", each whole token
    /// (not trimmed) B → 2, H → 4, 1 → 8, 2 → 16, D → 256, others nothing; the codes joined
    /// by ",". Empty when no token is known.
    static QString diaTextCodes(const QString& value);
    /// The leading integer of `text` as the C library reads it (blanks, an optional sign,
    /// digits; 0 without digits), clamped to the int range.
    static int leadingInt(QStringView text);
    /// Whether `name` is a picture file by its extension (the text after its last ".":
    /// BMP, GIF, ICO, PNG, TIF, TIFF, WMF, EMF, JPG, JPEG in any case).
    static bool isPictureFile(QStringView name);

    /// The usage text shown by the "Aufrufparameter" dialog: German, lines separated by
    /// CR LF, columns by tabs.
    static QString GetAufrufparameterText();

protected:
    bool isSlashSwitch(QStringView afterSlash) const override;
};
