#pragma once
// How the group date and the sorting reach the main window: command 32938 "Gruppendatum ..."
// and 32910 "Sortiernummernverwaltung ..." attach as dialogs on the document (the frame sends
// hint 13 before the group date and 14 after it, and runs 32910 only on a writable database),
// and the sort dialog of 32807 is handed to the frame's search side, which sorts the shown
// list by the chosen levels. GUI thread only.

#include "ui/anschluss/SuchDialogAnschluss.h"

class IBefehlsAnschluss;
class IRahmenDienste;
struct SuchDienste;

/// Attaches 32938 with CDlgGruppenDatum and 32910 with CDlgSortnrVerwaltung over the shown
/// list and the database access object of `dienste`; `rahmen` takes the view hints of the
/// renumbering. Both must outlive the attachment.
void AttachGruppendatumUndSortiernummern(
    IBefehlsAnschluss& befehle, IRahmenDienste& rahmen, const SuchDienste& dienste);

/// The sort dialog of 32807: CDlgSortieren, its levels after OK, nothing when cancelled.
ISuchAnschluss::SortierDialog NeuerSortierDialog();
