#pragma once
// The marks of the registered databases: which ones a search over several databases looks
// in. The database chooser sets them (CKuvoIni::SetMark); the search dialogs ask here whether
// any database is marked and which. Registered entries come first in registry order, then the
// temporarily linked ones; a hidden entry counts only while it is visible (start with Shift).
//
// Main thread only, like the registry.

#include <QtCore/QStringList>

namespace DatenbankMarken {

/// True when any registered or temporarily linked database carries the mark.
bool IsDatenbankMarkiert();
/// The registry keys of every registered and temporarily linked database that carries the
/// mark, registered first (registry order), then temporary ones (in the order linked).
QStringList GetMarkierteDatenbanken();

} // namespace DatenbankMarken
