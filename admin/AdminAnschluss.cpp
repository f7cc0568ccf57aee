#include "admin/AdminAnschluss.h"

#include "ui/BefehlsAnschluss.h"

void AdminAnschliessen(IBefehlsAnschluss& anschluss)
{
    // Commands are attached here as their dialogs are built.
    (void)anschluss;
}
