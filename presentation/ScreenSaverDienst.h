#pragma once
// CScreenSaverDienst: the desktop's screen saver (org.freedesktop.ScreenSaver on the session bus)
// as a proxy whose Qt signal ActiveChanged carries the D-Bus signal of that name
// (QDBusAbstractInterface subscribes when the signal is connected). It listens by path and
// interface, from whichever connection owns the service: tied to the service's name, Qt follows
// the name's owner, and a signal that came while it updated the owner was lost. It makes no
// calls (the guard addresses the service by name), so a missing service costs nothing. Only
// CScreenSaverUtil uses it; GUI thread.

#include <QtDBus/QDBusAbstractInterface>

class CScreenSaverDienst : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    static constexpr const char* kService = "org.freedesktop.ScreenSaver";
    static constexpr const char* kPfad = "/org/freedesktop/ScreenSaver";
    static constexpr const char* kInterface = "org.freedesktop.ScreenSaver";

    explicit CScreenSaverDienst(const QDBusConnection& bus, QObject* parent = nullptr)
        : QDBusAbstractInterface(QString(), QLatin1String(kPfad), kInterface, bus, parent)
    {
    }

Q_SIGNALS:
    /// The screen saver started (true) or ended (false).
    void ActiveChanged(bool bAktiv);
};
