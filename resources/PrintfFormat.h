#pragma once
// printf-style formatting for the string table's message texts. The texts carry the
// C format directives they always had ("%s", "%d", "%I64d", "%5.1f"); arguments are a
// typed list, so a directive and an argument that disagree give a converted value,
// never undefined behaviour, and a missing argument gives an empty field.

#include <QtCore/QString>

#include <initializer_list>
#include <variant>

class FormatArg
{
public:
    FormatArg(int v)
        : m_value(qint64(v))
    {
    }
    FormatArg(long v)
        : m_value(qint64(v))
    {
    }
    FormatArg(long long v)
        : m_value(qint64(v))
    {
    }
    FormatArg(unsigned v)
        : m_value(quint64(v))
    {
    }
    FormatArg(unsigned long v)
        : m_value(quint64(v))
    {
    }
    FormatArg(unsigned long long v)
        : m_value(quint64(v))
    {
    }
    FormatArg(double v)
        : m_value(v)
    {
    }
    FormatArg(const QString& v)
        : m_value(v)
    {
    }
    FormatArg(const char* v)
        : m_value(QString::fromUtf8(v))
    {
    }
    FormatArg(QChar v)
        : m_value(QString(v))
    {
    }

    qint64 toInt() const;
    quint64 toUInt() const { return quint64(toInt()); }
    double toDouble() const;
    QString toString() const;
    /// For %c: a text gives its first character, a number the character with that code.
    QString toChar() const;

private:
    std::variant<qint64, quint64, double, QString> m_value;
};

QString formatPrintf(const QString& format, std::initializer_list<FormatArg> args);
