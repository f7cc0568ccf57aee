/*
 * Times a scope and sends one debug line at its start and one at its end. Beginne stores the start
 * readings and the text; Beende appends what GetElapsed measures against those readings, so
 * StartTimer has to run first.
 */
#include "core/diag/Signal.h"

void CSignal::StartTimer()
{
    const std::optional<qint64> counter = CDebug::PerformanceCounter();
    m_bStartCounter = counter.has_value();
    m_liStartCounter = counter.value_or(0);
    m_dwStartTicks = quint32(CDebug::TickCount());
}

QString CSignal::GetElapsed() const
{
    const std::optional<qint64> frequency = CDebug::PerformanceFrequency();
    const std::optional<qint64> counter = CDebug::PerformanceCounter();
    if (m_bStartCounter && frequency && counter && *frequency > 0) {
        const qint64 d = qMax<qint64>(0, *counter - m_liStartCounter);
        // Hundreds of nanoseconds, then microseconds rounded. 128 bits: with a nanosecond
        // counter d * 10^7 leaves 64 bits after about fifteen minutes.
        const auto u100 = static_cast<__int128>(d) * 10000000 / *frequency;
        // Adding 5 rounds half up: d = 123456 at 10 MHz gives u100 = 123456 and u = 12346, written
        // as "12,346".
        const auto u = static_cast<qint64>((u100 + 5) / 10);
        QString text = QString::number(u);
        if (text.size() > 3)
            text.insert(text.size() - 3, QLatin1Char(','));
        else
            text = QStringLiteral("0,") + text.rightJustified(3, QLatin1Char('0'));
        return text;
    }
    // Unsigned subtraction stays right when the 32-bit tick count wraps once in between.
    return QString::number(quint32(CDebug::TickCount()) - m_dwStartTicks);
}

void CSignal::Beginne(const char* pszName, const char* pszDatei, int nZeile)
{
    StartTimer();
    m_strText = QStringLiteral("CSignal (") + QString::fromUtf8(pszName ? pszName : "") + QLatin1Char(')');
    m_strDatei = pszDatei ? QString::fromUtf8(pszDatei) : QString();
    DebugSende(m_strText, 1, pszDatei, nZeile);
}

void CSignal::Beende()
{
    const QString text = m_strText + QStringLiteral(" [") + GetElapsed() + QStringLiteral(" ms]");
    const QByteArray datei = m_strDatei.toUtf8();
    // A null m_strDatei means no path was given, so nullptr is passed on again.
    DebugSende(text, 2, m_strDatei.isNull() ? nullptr : datei.constData(), 0);
}
