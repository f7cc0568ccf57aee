#pragma once
// The text of one INI file in memory, with the rules of the Windows private-profile
// functions. It does no file I/O: PrivateProfile loads and stores it, and the fuzz
// target drives it directly.
//
// The document keeps every line as the bytes it was read with, so a write changes
// only the lines it must; comments, blank lines, unknown lines and line endings of
// the rest of the file come back byte for byte. Each line is decoded on its own with
// the stored-text codec, because files grow by single writes: a Windows-1252 file
// may hold one line that had to be written as UTF-8, and both must read right. In
// an entry the text up to the value ("Name = ") and the value are two stored texts,
// so the UTF-8 mark of a value stands behind "=" and the key stays readable.
//
// A file that starts with a byte-order mark keeps its encoding: UTF-8 (EF BB BF)
// lines are UTF-8, and UTF-16 files (FF FE little-endian, FE FF big-endian, as the
// Windows profile functions write them) are read and written in UTF-16 throughout.
// A UTF-16 line of an odd number of bytes (a stray byte inside it) cannot be decoded:
// it is kept as its bytes, is no header, key or text of any read, and damagedLines()
// names it; the lines after it read right.
//
// Line kinds (leading and trailing blanks of a line never matter):
//   "[name]"     section header; the name runs to the last "]" and is trimmed
//   ";..."       comment; never a key, but part of a raw section read
//   "key=value"  entry; split at the first "=", name and value trimmed
//   other text   kept and returned by raw section reads, never a key
// Lines before the first header belong to no section.
//
// Names match without regard to case, and the first occurrence wins: of the
// sections with one name only the first is seen, and within it the first entry of
// a key. Values are raw text: no quotes are removed, no escapes read, "," "|" ";"
// are plain characters.
//
// Not thread-safe; a document belongs to one thread at a time.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>

class IniDocument
{
public:
    /// Outcome of an edit.
    enum class Edit {
        Refused, ///< a name or value cannot be stored without changing the file's structure
        Unchanged, ///< the document already said so
        Changed,
    };

    /// An empty document; new lines end in CR LF.
    IniDocument() = default;
    /// Parses `bytes` (any bytes; nothing is ever rejected). A byte-order mark (UTF-8,
    /// UTF-16 LE or BE) sets the file's encoding and is kept; the first line ending
    /// found becomes the style of new lines.
    explicit IniDocument(const QByteArray& bytes);

    /// The file's bytes: unchanged lines exactly as read, edited and new lines encoded
    /// with the stored-text codec, or in the encoding a byte-order mark announced.
    QByteArray toBytes() const;

    bool isEmpty() const { return m_lines.isEmpty(); }

    /// A line that could not be decoded: its number (1 for the first line of the file) and
    /// the code units of its start as far as they read from the line's own beginning (the
    /// text up to a stray byte reads right, what follows it does not).
    struct DamagedLine
    {
        qsizetype number = 0;
        QString start;
    };
    /// The lines of a UTF-16 file that cannot be decoded, in file order.
    QList<DamagedLine> damagedLines() const;

    /// The trimmed value of the first `key` in the first `section`; nullopt when
    /// either is missing. An entry with nothing after "=" gives an empty text.
    std::optional<QString> value(QStringView section, QStringView key) const;

    /// Section names in file order, each name once (first spelling).
    QStringList sectionNames() const;
    /// Key names of the first `section` in file order, each name once (first spelling).
    QStringList keyNames(QStringView section) const;
    /// Every non-blank line of the first `section` as written, trimmed at both ends,
    /// comments and lines without "=" included: the raw section read.
    QStringList sectionLines(QStringView section) const;
    bool hasSection(QStringView section) const { return findSection(section) >= 0; }

    /// Sets `key` in `section`. An existing entry keeps its own spelling of the key and
    /// the text up to the value ("Name = "); a new key goes after the last non-blank line
    /// of its section, a new section to the end of the file. Refused: an empty section
    /// or key, line breaks in any part, a key holding "=" or starting with ";" or "[".
    Edit setValue(QStringView section, QStringView key, QStringView value);
    /// Removes the first entry of `key` in the first `section`.
    Edit removeKey(QStringView section, QStringView key);
    /// Removes the first `section`: its header and every line up to the next header.
    Edit removeSection(QStringView section);

    /// Blanks as the profile functions trim them: space, tab, CR, LF, VT, FF and the
    /// old end-of-file mark Ctrl-Z. Other characters (a no-break space) are text.
    static bool isBlank(QChar c);
    static QStringView trimBlanks(QStringView text);

    /// The number a profile integer read gives for `value`: blanks skipped, one optional
    /// sign, a "0x", "0o" or "0b" prefix switching to base 16, 8 or 2, then digits up to
    /// the first other character, kept to 32 bits as the Windows conversion does ("4294967297"
    /// gives 1). No digits give 0; an empty value gives `defaultValue`.
    static int profileInt(QStringView value, int defaultValue);

private:
    enum class Kind : quint8 { Blank, Comment, Section, Entry, Other, Damaged };
    enum class Eol : quint8 { None, Lf, CrLf };

    struct Line
    {
        QByteArray raw; // bytes without the line ending
        QString text; // decoded, untrimmed
        QString name; // section or key name, trimmed
        qsizetype valueStart = 0; // entries: index in `text` where the value begins
        Kind kind = Kind::Blank;
        Eol eol = Eol::None;
    };

    enum class Encoding : quint8 { Ansi, Utf8, Utf16Le, Utf16Be };

    void parseBytes(const QByteArray& bytes, qsizetype pos);
    void parseUtf16(const QByteArray& bytes);
    QByteArray encodeUnits(QStringView text) const;
    /// Where the value of an entry line begins (after "=" and blanks); -1 without "=".
    static qsizetype valueSplit(const QByteArray& raw);
    static QString decodeLine(const QByteArray& raw);
    static QByteArray encodeLine(const QString& text);
    Line makeLine(QByteArray raw, Eol eol) const;
    Line makeLine(const QString& text, Eol eol) const;
    static void classify(Line& line);
    static QString fold(QStringView name);

    /// Names of the lines of `kind` in [begin, end), each once (first spelling), in order.
    QStringList distinctNames(qsizetype begin, qsizetype end, Kind kind) const;
    qsizetype findSection(QStringView section) const;
    /// One past the last line of the section whose header is at `header`.
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findEntry(qsizetype header, QStringView key) const;
    void insertLines(qsizetype at, const QList<Line>& lines);
    void reindex();

    QList<Line> m_lines;
    QHash<QString, qsizetype> m_firstSection; // folded name -> header line
    Eol m_newline = Eol::CrLf;
    Encoding m_encoding = Encoding::Ansi;
    QByteArray m_oddByte; // UTF-16 files: a last byte that is no whole code unit
};
