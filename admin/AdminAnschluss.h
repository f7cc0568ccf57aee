#pragma once
// How the administration library offers its commands to the main window: at start-up the shell
// calls AdminAnschliessen once with its command attachment, and every command this library
// builds attaches its handler there. Rows without a handler stay visible and disabled.
//
// GUI thread only.

class IBefehlsAnschluss;

/// Attaches the handlers of the administration and acquisition commands.
void AdminAnschliessen(IBefehlsAnschluss& anschluss);
