#pragma once
// How the group texts reach the main window: command 32813 "Gruppentexte ..." attaches as a
// dialog on the document. The frame stores pending text edits before it (hint 13) and shows
// the new texts after OK (hint 14); the command's rule offers it only with a writable open
// database and a marked picture. GUI thread only.

class IBefehlsAnschluss;
struct SuchDienste;

/// Attaches 32813 with CDlgGruppenTexte over the shown list and the database access object of
/// `dienste`, which must outlive the attachment.
void AttachGruppentexte(IBefehlsAnschluss& befehle, const SuchDienste& dienste);
