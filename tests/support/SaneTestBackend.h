#pragma once
// The scanner tests run against SANE's "test" backend alone: a private configuration folder
// (SANE_CONFIG_DIR, written here) names only that backend, so no real bus is probed. Its two
// devices are "test:0" and "test:1"; its pages are 80 x 100 mm, a feeder holds 10 of them.
// Live for the whole test: SANE reads the folder at every sane_init.

#include "tests/support/EnvGuard.h"
#include "tests/support/TempTree.h"

class SaneTestBackend
{
public:
    SaneTestBackend()
    {
        m_tmp.write(QStringLiteral("sane/dll.conf"), "test\n");
        m_tmp.write(QStringLiteral("sane/test.conf"), "number_of_devices 2\n");
        m_config.emplace("SANE_CONFIG_DIR", m_tmp.file(QStringLiteral("sane")).toLocal8Bit());
    }

private:
    TempTree m_tmp;
    std::optional<EnvGuard> m_config;
};
