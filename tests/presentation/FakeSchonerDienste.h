#pragma once
// Fakes of the desktop's screen-saver services for the guard's tests, exported on a connection
// of their own to the tests' private session bus: org.freedesktop.ScreenSaver and GNOME's
// session manager. Each notes the calls it answers in `log` ("Inhibit Korvinax DiaShow",
// "UnInhibit 41" ...); cookies count up from 41. SchonerFakes exports them for one case.
//
// The tests run only on the bus CTest starts for them and names in KORVINAX_TEST_BUS
// (SessionBus.sh): started by hand on a desktop, they skip rather than inhibit or watch the user's
// own screen saver.

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>
#include <gtest/gtest.h>

class FakeFreedesktopSchoner : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList log;
    /// What GetActive answers.
    bool bAktiv = false;
    uint nNaechster = 41;

public Q_SLOTS:
    uint Inhibit(const QString& strProgramm, const QString& strGrund)
    {
        log.append(QStringLiteral("Inhibit %1 %2").arg(strProgramm, strGrund));
        return nNaechster++;
    }
    void UnInhibit(uint nCookie) { log.append(QStringLiteral("UnInhibit %1").arg(nCookie)); }
    bool GetActive()
    {
        log.append(QStringLiteral("GetActive"));
        return bAktiv;
    }

Q_SIGNALS:
    void ActiveChanged(bool bAktiv);
};

class FakeGnomeSitzung : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")

public:
    QStringList log;
    uint nNaechster = 41;

public Q_SLOTS:
    uint Inhibit(const QString& strProgramm, uint nFenster, const QString& strGrund, uint nFlags)
    {
        log.append(
            QStringLiteral("Inhibit %1 %2 %3 %4").arg(strProgramm).arg(nFenster).arg(strGrund).arg(nFlags));
        return nNaechster++;
    }
    void Uninhibit(uint nCookie) { log.append(QStringLiteral("Uninhibit %1").arg(nCookie)); }
};

/// The session bus is the one CTest started for these tests (or named as missing).
inline bool SchonerTestBus()
{
    const QByteArray adresse = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    return !adresse.isEmpty() && adresse == qgetenv("KORVINAX_TEST_BUS");
}

/// The fake services on a connection of their own, for one case.
class SchonerFakes
{
public:
    SchonerFakes(bool bFreedesktop, bool bGnome)
        : m_strName(QStringLiteral("korvinax-fake-schoner-%1").arg(++s_nVerbindung))
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_strName))
    {
        EXPECT_TRUE(m_bus.isConnected());
        const auto exportiere = [this](const QString& strPfad, const QString& strService, QObject* p) {
            EXPECT_TRUE(m_bus.registerObject(
                strPfad, p, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
            EXPECT_TRUE(m_bus.registerService(strService));
            m_services.append(strService);
        };
        if (bFreedesktop)
            exportiere(QStringLiteral("/org/freedesktop/ScreenSaver"),
                QStringLiteral("org.freedesktop.ScreenSaver"), &freedesktop);
        if (bGnome)
            exportiere(QStringLiteral("/org/gnome/SessionManager"),
                QStringLiteral("org.gnome.SessionManager"), &gnome);
    }
    ~SchonerFakes()
    {
        for (const QString& s : m_services)
            m_bus.unregisterService(s);
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        m_bus.unregisterObject(QStringLiteral("/org/gnome/SessionManager"));
        QDBusConnection::disconnectFromBus(m_strName);
    }

    FakeFreedesktopSchoner freedesktop;
    FakeGnomeSitzung gnome;

private:
    static inline int s_nVerbindung = 0;
    QString m_strName;
    QDBusConnection m_bus;
    QStringList m_services;
};
