/*
 * Expands printf-style texts with typed arguments in a single pass over the format. formatPrintf
 * copies plain characters and reads each directive in the fixed order flags, width, precision,
 * length, conversion, so its index must stand on the conversion character when the switch is
 * reached. The conversion decides which FormatArg accessor turns the next argument into text; pad
 * then brings that text to the field width. Arguments are used strictly from left to right, those
 * for a * before the value they belong to.
 */
#include "resources/PrintfFormat.h"

#include <QtCore/QVector>

#include <cstdio>

// A double loses its fraction toward zero, and a text that is not a whole number gives 0. An
// unsigned value keeps its 64 bits in the cast, which toUInt relies on to get it back unchanged.
qint64 FormatArg::toInt() const
{
    if (auto p = std::get_if<qint64>(&m_value))
        return *p;
    if (auto p = std::get_if<quint64>(&m_value))
        return qint64(*p);
    if (auto p = std::get_if<double>(&m_value))
        return qint64(*p);
    return std::get<QString>(m_value).toLongLong();
}

double FormatArg::toDouble() const
{
    if (auto p = std::get_if<double>(&m_value))
        return *p;
    if (auto p = std::get_if<quint64>(&m_value))
        return double(*p);
    if (auto p = std::get_if<qint64>(&m_value))
        return double(*p);
    return std::get<QString>(m_value).toDouble();
}

// A double takes Qt's default form with six significant digits, so 1234567.0 under %s reads
// 1.23457e+06.
QString FormatArg::toString() const
{
    if (auto p = std::get_if<QString>(&m_value))
        return *p;
    if (auto p = std::get_if<qint64>(&m_value))
        return QString::number(*p);
    if (auto p = std::get_if<quint64>(&m_value))
        return QString::number(*p);
    return QString::number(std::get<double>(m_value));
}

QString FormatArg::toChar() const
{
    if (auto p = std::get_if<QString>(&m_value))
        return p->left(1);
    qint64 code = toInt();
    // One QChar holds a single UTF-16 unit; a code outside 1 to 0xFFFF gives an empty text,
    // leaving only the padding of the field.
    if (code <= 0 || code > 0xFFFF)
        return {};
    return QString(QChar(char16_t(code)));
}

namespace {

// Width is a minimum: longer text is never cut. Zeros go between sign and digits, so -42 in width
// 6 becomes -00042; left alignment fills with spaces whatever the fill is.
QString pad(QString body, int width, bool left, QChar fill)
{
    if (width <= body.size())
        return body;
    if (left)
        return body + QString(width - body.size(), QLatin1Char(' '));
    if (fill == u'0' && !body.isEmpty() && (body[0] == u'-' || body[0] == u'+' || body[0] == u' '))
        return body[0] + QString(width - body.size(), fill) + body.mid(1);
    return QString(width - body.size(), fill) + body;
}

} // namespace

QString formatPrintf(const QString& format, std::initializer_list<FormatArg> argList)
{
    // Pointers suffice because the list's elements outlive this call.
    QVector<const FormatArg*> args;
    for (const FormatArg& a : argList)
        args.append(&a);
    qsizetype next = 0;
    auto take = [&]() -> const FormatArg* { return next < args.size() ? args[next++] : nullptr; };

    QString out;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = format[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        // Remembers the percent sign so that an incomplete or unknown directive can be copied out
        // whole.
        qsizetype start = i++;
        bool left = false, plus = false, space = false, zero = false, alt = false;
        for (; i < n; ++i) {
            char16_t f = format[i].unicode();
            if (f == '-')
                left = true;
            else if (f == '+')
                plus = true;
            else if (f == ' ')
                space = true;
            else if (f == '0')
                zero = true;
            else if (f == '#')
                alt = true;
            else
                break;
        }
        int width = 0;
        if (i < n && format[i] == u'*') {
            const FormatArg* a = take();
            width = a ? int(a->toInt()) : 0;
            // As in C, a negative * width means left alignment in its absolute value.
            if (width < 0) {
                left = true;
                width = -width;
            }
            ++i;
        }
        // Written widths stop at 4096: %99999d pads to 4096 characters.
        while (i < n && format[i].isDigit())
            width = qMin(width * 10 + format[i++].digitValue(), 4096);
        // -1 marks a missing precision, distinct from the 0 that a bare point gives.
        int precision = -1;
        if (i < n && format[i] == u'.') {
            ++i;
            precision = 0;
            if (i < n && format[i] == u'*') {
                const FormatArg* a = take();
                precision = a ? qMax(0, int(a->toInt())) : 0;
                ++i;
            }
            while (i < n && format[i].isDigit())
                precision = qMin(precision * 10 + format[i++].digitValue(), 4096);
        }
        // Length modifiers carry no meaning here: the argument knows its type.
        while (i < n) {
            char16_t f = format[i].unicode();
            if (f == 'h' || f == 'l' || f == 'L' || f == 'z' || f == 'j' || f == 't' || f == 'q') {
                ++i;
            } else if (f == 'I' && i + 2 < n && format[i + 1] == u'6' && format[i + 2] == u'4') {
                i += 3;
            } else if (f == 'I' && i + 2 < n && format[i + 1] == u'3' && format[i + 2] == u'2') {
                i += 3;
            } else {
                break;
            }
        }
        // The text ended inside a directive, so "100 %" comes out unchanged.
        if (i >= n) {
            out += format.mid(start);
            break;
        }
        char16_t conv = format[i].unicode();
        QChar fill = (zero && !left) ? QLatin1Char('0') : QLatin1Char(' ');
        QString body;
        switch (conv) {
        case '%':
            out += u'%';
            continue;
        case 'd':
        case 'i': {
            const FormatArg* a = take();
            qint64 v = a ? a->toInt() : 0;
            // Negating as unsigned also gives the right magnitude for the smallest qint64, which
            // has no positive counterpart.
            body = QString::number(v < 0 ? -quint64(v) : quint64(v));
            // Precision sets the minimum digits and switches zero filling off; the sign comes
            // afterwards and is not counted. %+06.3d with 7 gives "007", then "+007", then two
            // leading spaces.
            if (precision >= 0) {
                fill = QLatin1Char(' ');
                if (body.size() < precision)
                    body = QString(precision - body.size(), QLatin1Char('0')) + body;
            }
            if (v < 0)
                body.prepend(u'-');
            else if (plus)
                body.prepend(u'+');
            else if (space)
                body.prepend(u' ');
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            const FormatArg* a = take();
            // Signed arguments were widened to 64 bits, so -1 under %x prints sixteen f's.
            quint64 v = a ? a->toUInt() : 0;
            int base = conv == 'u' ? 10 : conv == 'o' ? 8 : 16;
            body = QString::number(v, base);
            if (conv == 'X')
                body = body.toUpper();
            if (precision >= 0) {
                fill = QLatin1Char(' ');
                if (body.size() < precision)
                    body = QString(precision - body.size(), QLatin1Char('0')) + body;
            }
            if (alt && v != 0 && base == 16)
                body.prepend(conv == 'X' ? QStringLiteral("0X") : QStringLiteral("0x"));
            break;
        }
        case 'c': {
            const FormatArg* a = take();
            if (a)
                body = a->toChar();
            fill = QLatin1Char(' ');
            break;
        }
        case 's':
        case 'S': {
            const FormatArg* a = take();
            body = a ? a->toString() : QString();
            if (precision >= 0)
                body.truncate(precision);
            fill = QLatin1Char(' ');
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            const FormatArg* a = take();
            double v = a ? a->toDouble() : 0.0;
            // Even the longest directive, %+ .2147483647f, has 15 characters and fits with its
            // terminator. Width stays out of it, since pad applies that later.
            char directive[16];
            std::snprintf(directive, sizeof directive, "%%%s%s.%d%c", plus ? "+" : "", space ? " " : "",
                precision < 0 ? 6 : precision, char(conv));
            char buf[512];
            std::snprintf(buf, sizeof buf, directive, v);
            body = QString::fromLatin1(buf);
            break;
        }
        // Takes no argument for the conversion itself, so the next directive still gets its own.
        default:
            // Unknown directive: keep it as written.
            out += format.mid(start, i - start + 1);
            continue;
        }
        out += pad(body, width, left, fill);
    }
    return out;
}
