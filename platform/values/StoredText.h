#pragma once
// The one codec for every byte string the program stores as "ANSI" text: database
// columns, INI files, info files, exchange records.
//
// Writing uses Windows-1252 when every character fits, so the Windows program can
// still read what we write; anything else is written as UTF-8 behind a byte-order
// mark (EF BB BF), so our own UTF-8 texts are never ambiguous and no character is
// lost.
//
// Reading: a leading mark means UTF-8. Unmarked bytes are what the Windows program
// wrote, Windows-1252, unless Windows-1252 cannot have meant them: they are valid UTF-8
// with a multi-byte sequence and hold a byte Windows-1252 leaves undefined (81 8D 8F 90
// 9D), a four-byte sequence, a three-byte sequence of punctuation or a symbol (U+2000 to
// U+2BFF: "–" "“" "€" "…", which read as "â€“" in Windows-1252), or two letters of one
// non-Latin script in a row (Greek, Cyrillic, Hebrew, Arabic, Chinese, Japanese ...). So
// German text such as "Spaß…", "Ä€" or "Café“–Bar" (whose "é“–" is one Chinese letter in
// UTF-8), whose bytes happen to form UTF-8, reads as written, and UTF-8 of other writers
// (and of our own older versions) in those scripts still reads right.
//
// Metadata text that other programs wrote into picture files (EXIF, IPTC, XMP) follows
// its own rule, decodeMetadata: cameras and current programs write UTF-8 there.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace StoredText {

/// The mark in front of every UTF-8 text we write.
inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

/// Bytes to store for `text` (no terminating NUL).
QByteArray encode(const QString& text);

/// Text for stored bytes; never fails (every byte string is valid Windows-1252).
QString decode(const char* data, qsizetype size);
inline QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}

/// Appends decode(data, size) to `target`. Bytes that read as Windows-1252 (ASCII
/// included) are widened straight into `target` without a string of their own: a walk
/// over a database decodes every text column of every row.
void appendDecoded(QString& target, const char* data, qsizetype size);

/// Text of metadata written by cameras and other programs (EXIF ASCII items, IPTC, XMP):
/// UTF-8 whenever the bytes are valid UTF-8 (a leading mark is dropped), else
/// Windows-1252. The stored-text rule of decode() does not apply there.
QString decodeMetadata(const char* data, qsizetype size);
inline QString decodeMetadata(const QByteArray& bytes)
{
    return decodeMetadata(bytes.constData(), bytes.size());
}

/// UTF-8 bytes as text, a leading EF BB BF included (as U+FEFF); invalid sequences
/// become U+FFFD.
QString fromUtf8(const char* data, qsizetype size);

/// True when unmarked bytes read as UTF-8 under the rule above.
bool readsAsUtf8(const char* data, qsizetype size);

/// True when decode() reads the bytes as Windows-1252 (no mark, not UTF-8 by the rule
/// above): each byte is then one character of fromWindows1252. Empty bytes are.
bool readsAsWindows1252(const char* data, qsizetype size);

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
