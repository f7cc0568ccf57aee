#pragma once
// Sets an environment variable for one scope (or removes it, for an empty optional) and puts
// the old state back when the scope ends. Main thread only; not for tests that run threads
// reading the environment.

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>
#include <optional>

class EnvGuard
{
public:
    EnvGuard(const char* name, std::optional<QByteArray> value)
        : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvGuard()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};
