#pragma once
// DateiGroessenGrenze: for its lifetime no file of this process may grow past a given size, so
// a write fails part-way as on a full disk. SIGXFSZ is ignored meanwhile (the write returns an
// error instead of killing the test); both are restored on destruction. Not thread-safe: the
// limit is the whole process's.

#include <csignal>
#include <sys/resource.h>

class DateiGroessenGrenze
{
public:
    explicit DateiGroessenGrenze(rlim_t nBytes)
    {
        m_bOk = ::getrlimit(RLIMIT_FSIZE, &m_alt) == 0;
        m_altesSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit klein = m_alt;
        klein.rlim_cur = nBytes;
        m_bOk = m_bOk && ::setrlimit(RLIMIT_FSIZE, &klein) == 0;
    }
    ~DateiGroessenGrenze()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_alt);
        std::signal(SIGXFSZ, m_altesSignal);
    }
    DateiGroessenGrenze(const DateiGroessenGrenze&) = delete;
    DateiGroessenGrenze& operator=(const DateiGroessenGrenze&) = delete;

    /// False when the limit could not be set (the test should fail, not pass vacuously).
    bool IsOk() const { return m_bOk; }

private:
    struct rlimit m_alt
    {
    };
    void (*m_altesSignal)(int) = nullptr;
    bool m_bOk = false;
};
