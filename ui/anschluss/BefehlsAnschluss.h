#pragma once
// IBefehlsAnschluss: how a library attaches the handlers of the main window's commands.
//
// Every command of the main window has one row in the shell's command table (id, text,
// keys, icons, prompt, enable rule, owner). A row whose handler is missing stays visible
// but disabled, whatever its rule. The presentation, search, imaging, admin, export and
// update libraries know no shell header: at start-up the shell hands each of them this
// interface, and the library attaches what it offers. The shell wraps each handler in the
// family its row belongs to (current picture, document dialog, modeless window), so the
// frame keeps the view hints, the parent and the preconditions in one place, and every
// trigger (menu, button, key, posted command, link) checks the row's rule first.
//
// GUI thread only, at start-up (attaching later replaces the handler of the row).

#include <functional>

class CBild;
class QWidget;

/// Who builds the handler of a command's row.
enum class BefehlsBesitzer {
    Shell,
    Presentation,
    Search,
    Imaging,
    Admin,
    Export,
    Update,
    Help,
};

class IBefehlsAnschluss
{
public:
    /// A plain handler: runs when the row's rule holds.
    using Befehl = std::function<void()>;
    /// A dialog on the picture a one-picture command acts on; called only with one.
    /// `pParent` is the frame or null, as the row says.
    using BildDialog = std::function<void(CBild& bild, QWidget* pParent)>;
    /// A modal dialog on the document; true when the user confirmed it (OK). The shell
    /// stores pending text edits before it and re-shows the texts after it where the
    /// row asks for that.
    using DokumentDialog = std::function<bool(QWidget* pParent)>;
    /// A modeless window that is a member of the frame for the program's life.
    struct Fenster
    {
        /// Shows the window with `pParent` as parent (made on first use).
        std::function<void(QWidget* pParent)> zeigen;
        /// True while the window exists (its menu item carries a check mark).
        std::function<bool()> existiert;
        /// True while it is visible: it then gets the frame's idle update.
        std::function<bool()> sichtbar;
        /// The idle update of its own bars and menus.
        std::function<void()> leerlauf;
    };

    /// Attaches the handler of command `nID`; an empty function takes it away.
    virtual void SetzeBefehl(unsigned nID, Befehl befehl) = 0;
    virtual void SetzeBildDialog(unsigned nID, BildDialog dialog) = 0;
    virtual void SetzeDokumentDialog(unsigned nID, DokumentDialog dialog) = 0;
    virtual void SetzeFenster(unsigned nID, Fenster fenster) = 0;

    /// The enable test of a command whose row's rule is Eigen: the command is enabled while
    /// it has a handler and `freigabe` answers true. The frame asks it whenever it decides
    /// (a menu opening, the idle timer), so it must be cheap. An empty function leaves only
    /// the handler test. Rows of another rule keep their rule (the frame reports the
    /// attempt). An attachment that offers no tests keeps this default, which does nothing.
    using Freigabe = std::function<bool()>;
    virtual void SetzeFreigabe(unsigned /*nID*/, Freigabe /*freigabe*/) { }

protected:
    ~IBefehlsAnschluss() = default;
};
