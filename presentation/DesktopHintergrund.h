#pragma once
// CDesktopHintergrund: makes a picture file the desktop's wallpaper through the desktop's own
// setting, the desktop chosen by XDG_CURRENT_DESKTOP (a ":"-separated list, the first known
// entry wins, without regard to case):
// - GNOME, Unity, Budgie: GSettings org.gnome.desktop.background, picture-uri and picture-uri-dark
//   (file URI), picture-options "centered", "wallpaper" (tiled) or "none";
// - Cinnamon: org.cinnamon.desktop.background, picture-uri and picture-options;
// - MATE: org.mate.background, picture-filename and picture-options;
// - KDE Plasma: a script for org.kde.plasmashell /PlasmaShell evaluateScript on the session bus
//   (every desktop on the image plugin, centred or tiled; without wallpaper the plain-colour
//   plugin);
// - XFCE: xfconf-query on every /backdrop/screen*/monitor*/workspace*/last-image of channel
//   xfce4-desktop and the image-style beside it (1 centred, 2 tiled, 0 none).
// Programs start from an argument vector (QProcess), never through a shell; values reach the
// programs quoted for their own syntax (GVariant text, a JavaScript string), so a path with
// quotes cannot change what is set. Any other desktop is refused without a change.
//
// The programs and the D-Bus call are waited for through the long-operation pump (at most ten
// seconds each), so the window keeps painting. GUI thread only.

#include <QtCore/QString>

class CDesktopHintergrund
{
public:
    enum class Stil { Zentriert, Gekachelt, Ohne };
    enum class Desktop { Unbekannt, Gnome, Cinnamon, Mate, Kde, Xfce };
    enum class Ergebnis { Gesetzt, Fehler, NichtUnterstuetzt };

    /// The desktop named by an XDG_CURRENT_DESKTOP value.
    static Desktop Erkennen(const QString& strXdgCurrentDesktop);

    /// Makes `strDatei` (a full path) the wallpaper of the running desktop with `stil`
    /// (Ohne: no wallpaper; the path is then not used). Fehler with the reason in `pGrund`
    /// (may be null) when a program or the desktop refused; NichtUnterstuetzt for a desktop
    /// this does not know, when nothing was changed.
    static Ergebnis Setzen(const QString& strDatei, Stil stil, QString* pGrund);
    /// The same for a given desktop.
    static Ergebnis Setzen(Desktop desktop, const QString& strDatei, Stil stil, QString* pGrund);

    /// `s` as a GVariant string literal ('...' with \ and ' escaped).
    static QString GVariantText(const QString& s);
    /// The Plasma script that sets `strDatei` with `stil` on every desktop.
    static QString PlasmaSkript(const QString& strDatei, Stil stil);
};
