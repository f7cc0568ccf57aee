#include "platform/ini/IniDocument.h"

#include "platform/values/StoredText.h"

#include <QtCore/QSet>
#include <QtCore/QtEndian>

namespace {

bool hasLineBreak(QStringView text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 10;
    return 99;
}

} // namespace

IniDocument::IniDocument(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        m_encoding = bytes[0] == '\xFF' ? Encoding::Utf16Le : Encoding::Utf16Be;
        parseUtf16(bytes);
    } else {
        qsizetype pos = 0;
        if (bytes.startsWith(StoredText::kUtf8Mark)) {
            m_encoding = Encoding::Utf8;
            pos = 3;
        }
        parseBytes(bytes, pos);
    }
    reindex();
}

void IniDocument::parseBytes(const QByteArray& bytes, qsizetype pos)
{
    bool styleKnown = false;
    while (pos < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', pos);
        if (nl < 0) {
            m_lines.append(makeLine(bytes.mid(pos), Eol::None));
            break;
        }
        qsizetype end = nl;
        Eol eol = Eol::Lf;
        if (end > pos && bytes[end - 1] == '\r') {
            --end;
            eol = Eol::CrLf;
        }
        if (!styleKnown) {
            m_newline = eol;
            styleKnown = true;
        }
        m_lines.append(makeLine(bytes.mid(pos, end - pos), eol));
        pos = nl + 1;
    }
}

void IniDocument::parseUtf16(const QByteArray& bytes)
{
    // Lines are found in the bytes, not in code units read from the start: one stray byte
    // would shift every unit behind it and garble the rest of the file. A line ends at a
    // line feed unit in the current alignment, or at CR LF one byte off it, which is
    // where a stray byte in the line puts it. A line of an odd number of bytes cannot be
    // decoded: it is kept as its bytes (written back unchanged) and marked damaged, and
    // the lines after it read right in their new alignment. Every unit is kept as it is
    // (an unpaired surrogate survives); a last byte behind the last whole unit of the
    // file is kept apart.
    const bool little = m_encoding == Encoding::Utf16Le;
    const auto* src = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    const auto unitAt = [src, little](qsizetype at) {
        return little ? qFromLittleEndian<quint16>(src + at) : qFromBigEndian<quint16>(src + at);
    };
    const auto textOf = [&unitAt](qsizetype from, qsizetype units) {
        QString text(units, Qt::Uninitialized);
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(unitAt(from + 2 * i));
        return text;
    };

    bool styleKnown = false;
    qsizetype pos = 2;
    while (pos < size) {
        qsizetype end = -1; // where the line's bytes end
        qsizetype next = -1; // where the next line begins
        bool crlf = false;
        for (qsizetype at = pos; at + 1 < size; ++at) {
            if ((at - pos) % 2 == 0) {
                if (unitAt(at) != u'\n')
                    continue;
                end = at;
                next = at + 2;
                crlf = end - pos >= 2 && unitAt(end - 2) == u'\r';
                if (crlf)
                    end -= 2;
                break;
            }
            if (at + 3 < size && unitAt(at) == u'\r' && unitAt(at + 2) == u'\n') {
                end = at;
                next = at + 4;
                crlf = true;
                break;
            }
        }
        if (end < 0) {
            // The last line, without a line ending.
            if ((size - pos) % 2 != 0)
                m_oddByte = bytes.right(1);
            if (size - pos >= 2)
                m_lines.append(makeLine(textOf(pos, (size - pos) / 2), Eol::None));
            break;
        }
        const Eol eol = crlf ? Eol::CrLf : Eol::Lf;
        if (!styleKnown) {
            m_newline = eol;
            styleKnown = true;
        }
        if ((end - pos) % 2 == 0) {
            m_lines.append(makeLine(textOf(pos, (end - pos) / 2), eol));
        } else {
            Line line;
            line.raw = bytes.mid(pos, end - pos);
            line.text = textOf(pos, (end - pos) / 2);
            line.kind = Kind::Damaged;
            line.eol = eol;
            m_lines.append(line);
        }
        pos = next;
    }
}

QByteArray IniDocument::encodeUnits(QStringView text) const
{
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    auto* dst = reinterpret_cast<uchar*>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (m_encoding == Encoding::Utf16Le)
            qToLittleEndian<quint16>(text[i].unicode(), dst + 2 * i);
        else
            qToBigEndian<quint16>(text[i].unicode(), dst + 2 * i);
    }
    return out;
}

qsizetype IniDocument::valueSplit(const QByteArray& raw)
{
    const qsizetype eq = raw.indexOf('=');
    if (eq < 0)
        return -1;
    qsizetype vs = eq + 1;
    while (vs < raw.size() && isBlank(QChar(uchar(raw[vs]))))
        ++vs;
    return vs;
}

QString IniDocument::decodeLine(const QByteArray& raw)
{
    // The text up to the value and the value are stored texts of their own, so a value
    // that needs UTF-8 carries its mark behind "=" and its key stays readable for the
    // Windows program.
    const qsizetype vs = valueSplit(raw);
    if (vs < 0)
        return StoredText::decode(raw);
    return StoredText::decode(raw.constData(), vs)
        + StoredText::decode(raw.constData() + vs, raw.size() - vs);
}

QByteArray IniDocument::encodeLine(const QString& text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return StoredText::encode(text);
    qsizetype vs = eq + 1;
    while (vs < text.size() && isBlank(text[vs]))
        ++vs;
    return StoredText::encode(text.left(vs)) + StoredText::encode(text.mid(vs));
}

QByteArray IniDocument::toBytes() const
{
    Encoding encoding = m_encoding;
    // A Windows-1252 file cannot begin with a line that carries the UTF-8 mark: read
    // again, that mark would announce a UTF-8 file. Such a file is written as UTF-8
    // throughout; every line keeps its text.
    const bool toUtf8 = encoding == Encoding::Ansi && !m_lines.isEmpty()
        && m_lines.first().raw.startsWith(StoredText::kUtf8Mark);
    if (toUtf8)
        encoding = Encoding::Utf8;

    QByteArray out;
    const bool wide = encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
    qsizetype total = 3;
    for (const Line& line : m_lines)
        total += line.raw.size() + (wide ? 4 : 2);
    out.reserve(total);
    switch (encoding) {
    case Encoding::Ansi:
        break;
    case Encoding::Utf8:
        out.append(StoredText::kUtf8Mark);
        break;
    case Encoding::Utf16Le:
        out.append("\xFF\xFE", 2);
        break;
    case Encoding::Utf16Be:
        out.append("\xFE\xFF", 2);
        break;
    }
    const QByteArray crlf = wide ? encodeUnits(u"\r\n") : QByteArray("\r\n");
    const QByteArray lf = wide ? encodeUnits(u"\n") : QByteArray("\n");
    for (const Line& line : m_lines) {
        out.append(toUtf8 ? line.text.toUtf8() : line.raw);
        if (line.eol == Eol::CrLf)
            out.append(crlf);
        else if (line.eol == Eol::Lf)
            out.append(lf);
    }
    out.append(m_oddByte);
    return out;
}

bool IniDocument::isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\v' || u == '\f' || u == 0x1A;
}

QStringView IniDocument::trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

int IniDocument::profileInt(QStringView value, int defaultValue)
{
    QStringView t = trimBlanks(value);
    if (t.isEmpty())
        return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i + 1 < t.size() && t[i] == QLatin1Char('0')) {
        const char16_t p = t[i + 1].unicode();
        if (p == 'x' || p == 'X')
            base = 16;
        else if (p == 'o' || p == 'O')
            base = 8;
        else if (p == 'b' || p == 'B')
            base = 2;
        if (base != 10)
            i += 2;
    }
    // Unsigned arithmetic wraps exactly as the 32-bit Windows conversion does.
    quint32 result = 0;
    for (; i < t.size(); ++i) {
        const int d = digitValue(t[i]);
        if (d >= base)
            break;
        result = result * quint32(base) + quint32(d);
    }
    if (negative)
        result = 0u - result;
    return static_cast<qint32>(result);
}

QString IniDocument::fold(QStringView name)
{
    return name.toString().toCaseFolded();
}

IniDocument::Line IniDocument::makeLine(QByteArray raw, Eol eol) const
{
    Line line;
    // A file that announces UTF-8 with its byte-order mark holds UTF-8 lines; a line that
    // is not valid UTF-8 still reads as a stored text.
    if (m_encoding == Encoding::Utf8 && StoredText::isValidUtf8(raw.constData(), raw.size()))
        line.text = StoredText::fromUtf8(raw.constData(), raw.size());
    else
        line.text = decodeLine(raw);
    line.raw = std::move(raw);
    line.eol = eol;
    classify(line);
    return line;
}

IniDocument::Line IniDocument::makeLine(const QString& text, Eol eol) const
{
    Line line;
    switch (m_encoding) {
    case Encoding::Ansi:
        line.raw = encodeLine(text);
        break;
    case Encoding::Utf8:
        // A file that announces UTF-8 with its byte-order mark stays UTF-8 throughout.
        line.raw = text.toUtf8();
        break;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        line.raw = encodeUnits(text);
        break;
    }
    line.text = text;
    line.eol = eol;
    classify(line);
    return line;
}

void IniDocument::classify(Line& line)
{
    const QStringView t = trimBlanks(line.text);
    if (t.isEmpty()) {
        line.kind = Kind::Blank;
        return;
    }
    if (t[0] == QLatin1Char(';')) {
        line.kind = Kind::Comment;
        return;
    }
    if (t[0] == QLatin1Char('[')) {
        const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimBlanks(t.mid(1, close - 1)).toString();
            return;
        }
    }
    const qsizetype eq = line.text.indexOf(QLatin1Char('='));
    if (eq < 0) {
        line.kind = Kind::Other;
        line.name = t.toString();
        return;
    }
    line.kind = Kind::Entry;
    line.name = trimBlanks(QStringView(line.text).left(eq)).toString();
    qsizetype vs = eq + 1;
    while (vs < line.text.size() && isBlank(line.text[vs]))
        ++vs;
    line.valueStart = vs;
}

void IniDocument::reindex()
{
    // QHash::insert replaces, so walking from the end leaves the first occurrence.
    m_firstSection.clear();
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i)
        if (m_lines[i].kind == Kind::Section)
            m_firstSection.insert(fold(m_lines[i].name), i);
}

qsizetype IniDocument::findSection(QStringView section) const
{
    return m_firstSection.value(fold(trimBlanks(section)), -1);
}

qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

qsizetype IniDocument::findEntry(qsizetype header, QStringView key) const
{
    const QStringView k = trimBlanks(key);
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Kind::Entry && line.name.compare(k, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype e = findEntry(header, key);
    if (e < 0)
        return std::nullopt;
    const Line& line = m_lines[e];
    return trimBlanks(QStringView(line.text).mid(line.valueStart)).toString();
}

QStringList IniDocument::distinctNames(qsizetype begin, qsizetype end, Kind kind) const
{
    QStringList names;
    QSet<QString> seen;
    for (qsizetype i = begin; i < end; ++i) {
        const Line& line = m_lines[i];
        if (line.kind != kind)
            continue;
        QString f = fold(line.name);
        if (!seen.contains(f)) {
            seen.insert(f);
            names.append(line.name);
        }
    }
    return names;
}

QList<IniDocument::DamagedLine> IniDocument::damagedLines() const
{
    QList<DamagedLine> lines;
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Damaged)
            lines.append({ i + 1, m_lines[i].text });
    return lines;
}

QStringList IniDocument::sectionNames() const
{
    return distinctNames(0, m_lines.size(), Kind::Section);
}

QStringList IniDocument::keyNames(QStringView section) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return {};
    return distinctNames(header + 1, sectionEnd(header), Kind::Entry);
}

QStringList IniDocument::sectionLines(QStringView section) const
{
    QStringList lines;
    const qsizetype header = findSection(section);
    if (header < 0)
        return lines;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (m_lines[i].kind != Kind::Blank && m_lines[i].kind != Kind::Damaged)
            lines.append(trimBlanks(m_lines[i].text).toString());
    return lines;
}

void IniDocument::insertLines(qsizetype at, const QList<Line>& lines)
{
    // Only the last line of a file may lack its line ending; it gets one before
    // anything follows it.
    if (at > 0 && m_lines[at - 1].eol == Eol::None)
        m_lines[at - 1].eol = m_newline;
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_lines.insert(at + i, lines[i]);
    reindex();
}

IniDocument::Edit IniDocument::setValue(QStringView section, QStringView key, QStringView value)
{
    const QStringView sec = trimBlanks(section);
    const QStringView k = trimBlanks(key);
    // Anything that would write a second line, or a key the next read would take for
    // something else, is refused instead of silently changing the file's structure.
    if (sec.isEmpty() || k.isEmpty() || hasLineBreak(sec) || hasLineBreak(k) || hasLineBreak(value)
        || k.contains(QLatin1Char('=')) || k[0] == QLatin1Char(';') || k[0] == QLatin1Char('['))
        return Edit::Refused;

    const QString entry = k.toString() + QLatin1Char('=') + value.toString();
    const qsizetype header = findSection(sec);
    if (header < 0) {
        const QString head = QLatin1Char('[') + sec.toString() + QLatin1Char(']');
        insertLines(m_lines.size(), QList<Line> { makeLine(head, m_newline), makeLine(entry, m_newline) });
        return Edit::Changed;
    }

    const qsizetype e = findEntry(header, k);
    if (e >= 0) {
        Line& line = m_lines[e];
        QString text = line.text.left(line.valueStart) + value.toString();
        if (text == line.text)
            return Edit::Unchanged;
        line = makeLine(text, line.eol);
        return Edit::Changed;
    }

    qsizetype at = sectionEnd(header);
    while (at - 1 > header && m_lines[at - 1].kind == Kind::Blank)
        --at;
    insertLines(at, QList<Line> { makeLine(entry, m_newline) });
    return Edit::Changed;
}

IniDocument::Edit IniDocument::removeKey(QStringView section, QStringView key)
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return Edit::Unchanged;
    const qsizetype e = findEntry(header, key);
    if (e < 0)
        return Edit::Unchanged;
    m_lines.removeAt(e);
    reindex();
    return Edit::Changed;
}

IniDocument::Edit IniDocument::removeSection(QStringView section)
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return Edit::Unchanged;
    m_lines.remove(header, sectionEnd(header) - header);
    reindex();
    return Edit::Changed;
}
