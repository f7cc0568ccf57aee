#pragma once
// Qt's own dialogs and buttons (file dialogs, message-box buttons, context menus of text
// fields) speak German like the rest of the program: Qt's German catalogue is loaded from
// the system's Qt translations folder at start.

class QObject;
class QTranslator;

namespace QtUebersetzung {

/// Loads Qt's German catalogue into a translator owned by `eltern` and installs it on the
/// application. False, with nothing installed, when the catalogue is missing.
bool Laden(QObject* eltern);

} // namespace QtUebersetzung
