#include "ui/frame/LockKeys.h"

#ifdef KORVINAX_HAVE_XKB
#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// After Qt: the X headers define macros (None, Bool, Status) that Qt's headers use as names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

std::optional<bool> CLockKeys::IsOn(Taste taste)
{
#ifdef KORVINAX_HAVE_XKB
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;

    const char* name = taste == Taste::Caps ? "Caps Lock" : taste == Taste::Num ? "Num Lock" : "Scroll Lock";
    const Atom atom = XInternAtom(display, name, True);
    if (atom != None) {
        Bool an = False;
        if (XkbGetNamedIndicator(display, atom, nullptr, &an, nullptr, nullptr))
            return an != False;
    }
    // Keyboards without named indicators: the usual bit order of the core keyboard's LEDs.
    unsigned int zustand = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &zustand) != Success)
        return std::nullopt;
    const unsigned int bit = taste == Taste::Caps ? 1u : taste == Taste::Num ? 2u : 4u;
    return (zustand & bit) != 0;
#else
    (void)taste;
    return std::nullopt;
#endif
}
