#pragma once
// CKorvinaxBildDokument: the document's side for picture records (IBildDokument) as the
// program runs it: the core's CKuvoDokument over the document's database access object
// and shown list, plus the picture save dialog, which needs widgets and therefore lives
// here. The document owns it; the application installs it as
// DocumentServices::pictureDocument for as long as the document lives. Main thread only.

#include "core/db/KuvoDokument.h"

class CKorvinaxBildDokument : public CKuvoDokument
{
public:
    using CKuvoDokument::CKuvoDokument;

    /// FileDialogs::DlgBildSave with the program INI (DocumentServices::programProfile) for
    /// its quality setting; empty when cancelled or when no program INI is installed.
    QString DlgBildSave(bool& withProperties) override;
};
