#pragma once
// The toggle state of the lock keys (Caps, Num, Scroll) for the status bar's lock panes.
//
// Read from the X keyboard extension through the display Qt's xcb platform opened; on any
// other platform (Wayland, offscreen) or when the build had no libX11 the state is unknown
// and the panes stay blank. GUI thread only (the display connection is Qt's).

#include <optional>

class CLockKeys
{
public:
    enum class Taste { Caps, Num, Scroll };

    /// The toggle state of `taste`; nothing when it cannot be read here.
    static std::optional<bool> IsOn(Taste taste);
};
