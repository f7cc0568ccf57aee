#include "platform/values/StoredText.h"

#include <array>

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

QByteArray encode(const QString& text)
{
    if (fitsWindows1252(text)) {
        QByteArray bytes = toWindows1252(text);
        // A rare Windows-1252 text ("Ã¤") is also valid multi-byte UTF-8 and would
        // read back as something else; such a text is stored as UTF-8 instead.
        bool multi = false;
        if (!isValidUtf8(bytes.constData(), bytes.size(), &multi) || !multi)
            return bytes;
    }
    return text.toUtf8();
}

QString decode(const char* data, qsizetype size)
{
    if (size <= 0 || data == nullptr)
        return {};
    bool multi = false;
    if (isValidUtf8(data, size, &multi) && multi)
        return QString::fromUtf8(data, size);
    return fromWindows1252(data, size);
}

} // namespace StoredText
