#pragma once
// A scope trace of the debug channel (core/diag/Debug.h). An operation opens one at its start:
//     CSignal sig("CKuvo::Open", __FILE__, __LINE__);
// While the channel is on, the constructor sends "Konstruktor der Klasse CSignal (CKuvo::Open)"
// with file and line, and the destructor sends the matching "Destruktor" line with the elapsed
// time appended (" [12,345 ms]") and line 0. While the switch is off a CSignal costs one
// comparison in the constructor and one in the destructor. Any thread; the object belongs to the
// thread that made it.

#include "core/diag/Debug.h"

#include <QtCore/QString>

class CSignal
{
public:
    /// `pszName`: the operation, class and method joined by "::"; `pszDatei`: the source file's
    /// path (__FILE__). Both UTF-8; neither is kept beyond the constructor.
    CSignal(const char* pszName, const char* pszDatei, int nZeile)
    {
        if (g_nDebug.load(std::memory_order_relaxed) && DebugIsOn())
            Beginne(pszName, pszDatei, nZeile);
    }

    /// Sends the destructor line when the constructor sent its line and the switch is still on.
    /// Does not read the INI again.
    virtual ~CSignal()
    {
        if (!m_strText.isEmpty() && g_nDebug.load(std::memory_order_relaxed))
            Beende();
    }

    CSignal(const CSignal&) = delete;
    CSignal& operator=(const CSignal&) = delete;

    /// Takes the start time from the channel's clocks (performance counter and tick count).
    void StartTimer();

    /// Time since StartTimer in milliseconds with three decimals and a decimal comma: the counter
    /// difference in microseconds, rounded, written as "12,345" (12 345 µs) or "0,042" (42 µs).
    /// Without a performance counter: the tick difference as plain milliseconds ("15").
    QString GetElapsed() const;

private:
    void Beginne(const char* pszName, const char* pszDatei, int nZeile);
    void Beende();

    QString m_strText; // "CSignal (" + name + ")"; empty while the scope sent nothing
    QString m_strDatei;
    quint32 m_dwStartTicks = 0;
    qint64 m_liStartCounter = 0;
    bool m_bStartCounter = false; // the counter could be read at the start
};
