#pragma once
// CommData: the parameter block the program hands to the version-check program (frame code 1 on
// the communication socket, see MyCommWndParent.h). 2,364 bytes, little-endian; each text field
// holds UTF-16 with its NUL, the rest of the field zero:
//
//   offset  size  field
//        0     4  debug flag (int; non-zero makes the helper show its fields)
//        4   200  window title (100 characters)
//      204   520  command line that restarts the program (260)
//      724   200  installed version "a,b,c,d" (100)
//      924   200  name looked up in the server's content list (100)
//     1124   200  file to download (100)
//     1324   520  the helper's own folder, ending with "/" (260)
//     1844   520  the running program file, the file the helper replaces (260)
//
// Only the title and the version may be cut to fit (at a character boundary, the NUL kept). A
// cut path or name would make the helper fetch or replace a wrong file, so a block whose other
// texts do not fit is refused.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <optional>

class CommData
{
public:
    static constexpr int kGroesse = 2364;

    struct Feld
    {
        int offset;
        int zeichen; ///< characters the field holds with its NUL
        bool kuerzbar; ///< the text may be cut to fit
    };
    static constexpr Feld kTitel { 4, 100, true };
    static constexpr Feld kCmdLine { 204, 260, false };
    static constexpr Feld kVersion { 724, 100, true };
    static constexpr Feld kTestModule { 924, 100, false };
    static constexpr Feld kLoadModule { 1124, 100, false };
    static constexpr Feld kTempPath { 1324, 260, false };
    static constexpr Feld kZielPathFile { 1844, 260, false };

    int nDebug = 0;
    QString strFenstertitel;
    QString strCmdLine;
    QString strTestVersion;
    QString strTestModule;
    QString strLoadModule;
    QString strTempPath;
    QString strZielPathFile;

    /// The block's bytes; nullopt when a text that may not be cut does not fit, with that text
    /// in `*pstrZuLang` when given.
    std::optional<QByteArray> Bytes(QString* pstrZuLang = nullptr) const;

    /// `text` cut to at most `nZeichen` UTF-16 units without splitting a surrogate pair.
    static QString Gekuerzt(const QString& text, int nZeichen);
};
