#pragma once
// The one codec for every byte string the program stores as "ANSI" text: database
// columns, INI files, info files, exchange records.
//
// Writing uses Windows-1252 when every character fits, so the Windows program can
// still read what we write; anything else is written as UTF-8 so no character is
// lost. Reading takes UTF-8 only when the bytes are valid UTF-8 and hold at least one
// multi-byte sequence; plain ASCII and everything else read as Windows-1252.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace StoredText {

/// Bytes to store for `text` (no terminating NUL).
QByteArray encode(const QString& text);

/// Text for stored bytes; never fails (every byte string is valid Windows-1252).
QString decode(const char* data, qsizetype size);
inline QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}

/// True when every character of `text` has a Windows-1252 byte.
bool fitsWindows1252(const QString& text);

/// Strict UTF-8 check (no overlong forms, no surrogates, nothing above U+10FFFF);
/// `hasMultiByte` tells whether any sequence longer than one byte was seen.
bool isValidUtf8(const char* data, qsizetype size, bool* hasMultiByte = nullptr);

/// Windows-1252 only, for formats fixed to that code page. Characters that do not
/// fit become '?'.
QByteArray toWindows1252(const QString& text);
QString fromWindows1252(const char* data, qsizetype size);

} // namespace StoredText
