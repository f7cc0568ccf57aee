#pragma once
// IErfassungsAnschluss: what the main window hands to the acquisition library (picture
// import) when files or pictures are dropped on it or pasted. The frame has already checked
// a picture block with the core's block reader; the library never sees unchecked bytes.
//
// GUI thread only; the calls come after the drop has returned (queued).

#include "core/exchange/BildDatenEintrag.h"

#include <QtCore/QStringList>

class IErfassungsAnschluss
{
public:
    /// Files dropped on the main window, as local paths in order.
    virtual void HandleDropFiles(const QStringList& dateien) = 0;
    /// Picture records dropped or pasted: per record the picture's path and its values.
    virtual void ImportBilderBlock(const QStringList& pfade, const CBildDatenArray& eintraege) = 0;

protected:
    ~IErfassungsAnschluss() = default;
};
