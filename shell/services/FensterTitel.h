#pragma once
// The main window's title, as a pure function of the caller's text and the open database.
// The application sets it on the main window (SetFensterTitel) whenever the database or the
// shown search changes.

#include <QtCore/QString>
#include <optional>

namespace FensterTitel {

/// `text` when it is not empty; otherwise string 133, " - " and the display name of the
/// open database (`datenbankName`), or string 134 when no database is open (nullopt).
/// An open database with an empty display name still counts as open.
QString Text(const QString& text, const std::optional<QString>& datenbankName);

} // namespace FensterTitel
