#include "core/search/TextTreeDatei.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/Bilddatenhelper.h"
#include "platform/files/AtomicFile.h"
#include "platform/values/StoredText.h"
#include "resources/StringIds.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <bit>
#include <cerrno>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace TextTreeDatei {

QString GetTextTreeFileName(const PrivateProfile& programIni)
{
    // The value lists' file and the tree share their folder; only the name differs.
    const QString ini = CBilddatenhelper::GetKeyWortIniPath(programIni);
    if (ini.isEmpty())
        return {};
    const QString name = QString::fromLatin1(SettingsKeys::KeyWortIni);
    return ini.left(ini.size() - name.size()) + QString::fromLatin1(SettingsKeys::KeyWortTxt);
}

QString GetTextTreeFileName()
{
    const QString ini = CBilddatenhelper::GetKeyWortIniPath();
    if (ini.isEmpty())
        return {};
    const QString name = QString::fromLatin1(SettingsKeys::KeyWortIni);
    return ini.left(ini.size() - name.size()) + QString::fromLatin1(SettingsKeys::KeyWortTxt);
}

bool ExistTextTreeFile()
{
    const QString path = GetTextTreeFileName();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

namespace {

/// True when `c` has the same byte in Windows-1252 and Latin-1 (ASCII and U+00A0 to U+00FF).
bool gleichesByte(char16_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

/// Bytes that hold a UTF-8 lead byte followed by a continuation byte. Without one the bytes
/// cannot read as UTF-8 (nor start with the mark), so the stored-text codec takes them as
/// Windows-1252 both ways; the common keyword line takes this short way.
bool hatUtf8Paar(const uchar* p, qsizetype n)
{
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (p[i] >= 0xC2 && p[i] <= 0xF4 && p[i + 1] >= 0x80 && p[i + 1] <= 0xBF)
            return true;
    }
    return false;
}

/// False when the character at `i` (at least U+0080) would not store as its own Latin-1 byte:
/// it lies outside Windows-1252's shared range, or it is a UTF-8 lead byte followed by a
/// continuation byte.
bool hoherBuchstabeDirekt(const char16_t* quelle, qsizetype i, qsizetype n)
{
    const char16_t c = quelle[i];
    if (!gleichesByte(c))
        return false;
    return !(c >= 0xC2 && c <= 0xF4 && i + 1 < n && quelle[i + 1] >= 0x80 && quelle[i + 1] <= 0xBF);
}

/// Writes the stored bytes of `line` at `ziel` when the codec would write exactly its
/// Latin-1 bytes (every character has the same byte in Windows-1252, and no UTF-8 lead byte is
/// followed by a continuation byte); false otherwise, with `ziel` partly written.
bool direkt(const QString& line, uchar* ziel)
{
    const char16_t* quelle = reinterpret_cast<const char16_t*>(line.constData());
    const qsizetype n = line.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight characters at a time: packed to bytes and stored, their high bits or-ed together
    // (any bit above the low byte means a character beyond Latin-1). Only the rare characters
    // from U+0080 on are looked at one by one.
    if (n >= 8) {
        __m128i alle = _mm_setzero_si128();
        const auto acht = [&](qsizetype at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(quelle + at));
            alle = _mm_or_si128(alle, v);
            const __m128i bytes = _mm_packus_epi16(v, v);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(ziel + at), bytes);
            unsigned hoch = unsigned(_mm_movemask_epi8(bytes)) & 0xFFu;
            while (hoch) {
                if (!hoherBuchstabeDirekt(quelle, at + std::countr_zero(hoch), n))
                    return false;
                hoch &= hoch - 1;
            }
            return true;
        };
        for (; i + 8 <= n; i += 8) {
            if (!acht(i))
                return false;
        }
        // The last characters as the eight that end the line, overlapping what was written.
        if (i < n && !acht(n - 8))
            return false;
        return _mm_movemask_epi8(
                   _mm_cmpeq_epi8(_mm_and_si128(alle, _mm_set1_epi16(short(0xFF00))), _mm_setzero_si128()))
            == 0xFFFF;
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = quelle[i];
        if (c >= 0x80 && !hoherBuchstabeDirekt(quelle, i, n))
            return false;
        ziel[i] = uchar(c);
    }
    return true;
}

/// The text of one stored line: straight Latin-1 where the codec would read exactly that,
/// else StoredText::decode.
QString lesen(const char* data, qsizetype n)
{
    const auto* p = reinterpret_cast<const uchar*>(data);
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] >= 0x80 && p[i] < 0xA0)
            return StoredText::decode(data, n);
    }
    if (hatUtf8Paar(p, n))
        return StoredText::decode(data, n);
    return QString::fromLatin1(data, n);
}

} // namespace

QStringList Decode(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype pos = 0;
    const bool utf8 = bytes.startsWith(StoredText::kUtf8Mark);
    if (utf8)
        pos = 3;
    QByteArray raw;
    while (pos < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', pos);
        const qsizetype end = nl < 0 ? bytes.size() : nl;
        const char* data = bytes.constData() + pos;
        qsizetype n = end - pos;
        if (QByteArrayView(data, n).contains('\r')) {
            raw = QByteArray(data, n);
            raw.replace("\r", "");
            data = raw.constData();
            n = raw.size();
        }
        // A file that announces UTF-8 holds UTF-8 lines; a line that is not valid UTF-8 still
        // reads as a stored text.
        if (utf8 && StoredText::isValidUtf8(data, n))
            lines.append(StoredText::fromUtf8(data, n));
        else
            lines.append(lesen(data, n));
        pos = end + 1;
    }
    return lines;
}

namespace {

/// True when the file must be UTF-8 throughout: read again, its first line's mark would
/// announce a UTF-8 file.
bool ganzUtf8(const QStringList& lines)
{
    return !lines.isEmpty() && StoredText::encode(lines.first()).startsWith(StoredText::kUtf8Mark);
}

/// How many lines ahead the encoder asks for a line's characters: a line takes the loop a few
/// nanoseconds, a miss to memory many times that, so the request must go out well ahead (16
/// lines ahead left a third of the time to waiting on 20,000 shuffled lines).
constexpr qsizetype kVoraus = 32;

/// The bytes of lines [von, bis) into `out` (emptied first), the mark in front of a UTF-8 file.
void kodieren(const QStringList& lines, qsizetype von, qsizetype bis, bool utf8, QByteArray& out)
{
    out.clear();
    if (utf8) {
        if (von == 0)
            out.append(StoredText::kUtf8Mark);
        for (qsizetype i = von; i < bis; ++i) {
            out.append(lines[i].toUtf8());
            out.append("\r\n", 2);
        }
        return;
    }
    // One buffer for the usual lines; a line the codec writes otherwise (a character beyond
    // Windows-1252's shared range, bytes that would read as UTF-8) goes through it.
    qsizetype rest = 0; // what the lines not written yet need, one byte per character
    for (qsizetype i = von; i < bis; ++i)
        rest += lines[i].size() + 2;
    out.resize(rest);
    char* ziel = out.data(); // taken again whenever `out` grows
    qsizetype pos = 0;
    for (qsizetype i = von; i < bis; ++i) {
        const QString& line = lines[i];
#ifdef __SSE2__
        // A tree's lines lie scattered on the heap (added and sorted over the years): fetching
        // a few lines ahead keeps the loop from waiting on memory for every line.
        if (i + kVoraus < bis) {
            const QString& spaeter = lines[i + kVoraus];
            _mm_prefetch(reinterpret_cast<const char*>(spaeter.constData()), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(spaeter.constData() + spaeter.size()), _MM_HINT_T0);
        }
#endif
        rest -= line.size() + 2;
        if (direkt(line, reinterpret_cast<uchar*>(ziel + pos))) {
            pos += line.size();
        } else {
            const QByteArray bytes = StoredText::encode(line);
            if (out.size() < pos + bytes.size() + 2 + rest) {
                out.resize(pos + bytes.size() + 2 + rest);
                ziel = out.data();
            }
            std::memcpy(ziel + pos, bytes.constData(), size_t(bytes.size()));
            pos += bytes.size();
        }
        ziel[pos++] = '\r';
        ziel[pos++] = '\n';
    }
    out.truncate(pos);
}

} // namespace

QByteArray Encode(const QStringList& lines)
{
    QByteArray out;
    kodieren(lines, 0, lines.size(), ganzUtf8(lines), out);
    return out;
}

bool ReadTextTree(const QString& path, QStringList& lines)
{
    lines.clear();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QString fehler;
    if (info.isDir()) {
        fehler = qt_error_string(EISDIR);
    } else {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (file.error() == QFileDevice::NoError) {
                lines = Decode(bytes);
                return true;
            }
        }
        fehler = file.errorString();
    }
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_LESEFEHLER_DATEI, { path, fehler });
    return false;
}

bool WriteTextTree(const QString& path, const QStringList& lines)
{
    const QFileInfo info(path);
    // A write-protected file stays as it is, as every file the program writes.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner)) {
        ProgMessageBox(
            CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_NICHT_OEFFNEN, { path, qt_error_string(EACCES) });
        return false;
    }
    QString fehler;
    const QFileDevice::FileError error = AtomicFile::replace(path, Encode(lines), &fehler);
    if (error == QFileDevice::NoError)
        return true;
    if (error == QFileDevice::OpenError || error == QFileDevice::PermissionsError)
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_NICHT_OEFFNEN, { path, fehler });
    else
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_SCHREIBFEHLER, { path, fehler });
    return false;
}

} // namespace TextTreeDatei
