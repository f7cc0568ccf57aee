#include "platform/values/StoredText.h"

#include <QtCore/QChar>
#include <QtCore/QStringDecoder>

#include <array>
#include <cstring>

namespace {

// Code points of the bytes 0x80..0x9F. The five bytes Windows leaves undefined map
// to the C1 control of the same value, as the Windows conversion does; that keeps
// every byte round-tripping.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Byte for a character, or -1 when Windows-1252 has none.
int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return int(0x80 + i);
    return -1;
}

} // namespace

namespace StoredText {

bool fitsWindows1252(const QString& text)
{
    for (QChar ch : text)
        if (byteFor(ch.unicode()) < 0)
            return false;
    return true;
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        int b = byteFor(ch.unicode());
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString fromWindows1252(const char* data, qsizetype size)
{
    QString out;
    out.resize(size);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        auto b = static_cast<unsigned char>(data[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

bool isValidUtf8(const char* data, qsizetype size, bool* hasMultiByte)
{
    bool multi = false;
    auto s = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    while (i < size) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (size - i < len)
            return false;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        multi = true;
        i += len;
    }
    if (hasMultiByte)
        *hasMultiByte = multi;
    return true;
}

QString fromUtf8(const char* data, qsizetype size)
{
    // QString::fromUtf8 drops a leading byte-order mark; here it is a character.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(data, size));
}

namespace {

// The script a letter counts for when runs of one non-Latin script are looked for; the
// scripts of Chinese, Japanese and Korean writing count as one. Script_Unknown for
// characters that are no such letter.
QChar::Script runScriptOf(char32_t cp)
{
    if (!QChar::isLetter(cp))
        return QChar::Script_Unknown;
    const QChar::Script script = QChar::script(cp);
    switch (script) {
    case QChar::Script_Latin:
    case QChar::Script_Common:
    case QChar::Script_Inherited:
        return QChar::Script_Unknown;
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return QChar::Script_Han;
    default:
        return script;
    }
}

bool isUndefinedInWindows1252(unsigned char b)
{
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

} // namespace

bool readsAsUtf8(const char* data, qsizetype size)
{
    bool multi = false;
    if (data == nullptr || !isValidUtf8(data, size, &multi) || !multi)
        return false;
    // The bytes are valid UTF-8, so every sequence is complete. German Windows text forms
    // UTF-8 by chance ("ß…", "Ä€", "é“–"), but never with a byte Windows-1252 leaves
    // undefined, a four-byte sequence, a punctuation mark or symbol that reads as "â€“" in
    // Windows-1252, or two letters of one non-Latin script in a row.
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    QChar::Script runScript = QChar::Script_Unknown;
    int run = 0;
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            run = 0;
            ++i;
            continue;
        }
        if (lead >= 0xF0)
            return true;
        const int len = lead >= 0xE0 ? 3 : 2;
        char32_t cp = lead & (len == 3 ? 0x0F : 0x1F);
        for (int k = 1; k < len; ++k) {
            if (isUndefinedInWindows1252(s[i + k]))
                return true;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        i += len;
        if (len == 3 && cp >= 0x2000 && cp <= 0x2BFF)
            return true;
        const QChar::Script script = runScriptOf(cp);
        if (script != QChar::Script_Unknown) {
            if (run > 0 && script == runScript) {
                if (++run >= 2)
                    return true;
            } else {
                runScript = script;
                run = 1;
            }
        } else if (run > 0 && QChar::isMark(cp)) {
            // Points and accents written apart from their letter continue its run.
        } else {
            run = 0;
        }
    }
    return false;
}

QString decodeMetadata(const char* data, qsizetype size)
{
    if (size <= 0 || data == nullptr)
        return {};
    if (!isValidUtf8(data, size))
        return fromWindows1252(data, size);
    constexpr qsizetype markSize = sizeof(kUtf8Mark) - 1;
    if (size >= markSize && std::memcmp(data, kUtf8Mark, markSize) == 0)
        return fromUtf8(data + markSize, size - markSize);
    return fromUtf8(data, size);
}

QByteArray encode(const QString& text)
{
    // One pass: Windows-1252 bytes while every character fits.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const QChar* in = text.constData();
    bool fits = true;
    bool high = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteFor(in[i].unicode());
        if (b < 0) {
            fits = false;
            break;
        }
        high = high || b >= 0x80;
        out[i] = char(b);
    }
    if (fits) {
        // Windows-1252 bytes that the reader would take for UTF-8 ("Ã¤" still reads as
        // Windows-1252, "Î±Î²" would read as Greek) or for a marked UTF-8 text ("ï»¿" and
        // UTF-8 after it) are stored as marked UTF-8 instead, so every text comes back as
        // it was written. Plain ASCII is neither.
        constexpr qsizetype markSize = sizeof(kUtf8Mark) - 1;
        const bool readsAsWritten = !high
            || (bytes.startsWith(kUtf8Mark)
                    ? !isValidUtf8(bytes.constData() + markSize, bytes.size() - markSize)
                    : !readsAsUtf8(bytes.constData(), bytes.size()));
        if (readsAsWritten)
            return bytes;
    }
    return QByteArray(kUtf8Mark) + text.toUtf8();
}

namespace {

constexpr qsizetype kMarkSize = sizeof(kUtf8Mark) - 1;

// A leading mark before valid UTF-8.
bool hatMarke(const char* data, qsizetype size)
{
    return size >= kMarkSize && std::memcmp(data, kUtf8Mark, kMarkSize) == 0
        && isValidUtf8(data + kMarkSize, size - kMarkSize);
}

} // namespace

QString decode(const char* data, qsizetype size)
{
    if (size <= 0 || data == nullptr)
        return {};
    if (hatMarke(data, size))
        return fromUtf8(data + kMarkSize, size - kMarkSize);
    if (readsAsUtf8(data, size))
        return fromUtf8(data, size);
    return fromWindows1252(data, size);
}

bool readsAsWindows1252(const char* data, qsizetype size)
{
    if (size <= 0 || data == nullptr)
        return true;
    return !hatMarke(data, size) && !readsAsUtf8(data, size);
}

void appendDecoded(QString& target, const char* data, qsizetype size)
{
    if (size <= 0 || data == nullptr)
        return;
    const auto* u = reinterpret_cast<const unsigned char*>(data);
    bool ascii = true;
    for (qsizetype i = 0; i < size && ascii; ++i)
        ascii = u[i] < 0x80;
    // A mark, or bytes that read as UTF-8: decode decides, as for every other text.
    constexpr qsizetype markSize = sizeof(kUtf8Mark) - 1;
    if (!ascii
        && ((size >= markSize && std::memcmp(data, kUtf8Mark, markSize) == 0) || readsAsUtf8(data, size))) {
        target += decode(data, size);
        return;
    }
    const qsizetype old = target.size();
    target.resize(old + size);
    QChar* dst = target.data() + old;
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = (u[i] >= 0x80 && u[i] < 0xA0) ? QChar(kHigh[u[i] - 0x80]) : QChar(u[i]);
}

} // namespace StoredText
