#pragma once
// Fakes of the desktop's screen-saver services for the guard's tests, exported on a connection
// of their own to the tests' private session bus: org.freedesktop.ScreenSaver and GNOME's
// session manager. Each notes the calls it answers in `log` ("Inhibit Korvinax DiaShow",
// "UnInhibit 41" ...); cookies count up from 41.

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>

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
