#pragma once
// IEinstellungenAnschluss: how a feature library attaches what the shell's settings sheet
// ("Einstellungen", 32775) offers on its pages but the feature builds. So far the slide-show
// page's transitions: the table it lists and the ones in use, and its "Test ..." button,
// which runs the presentation library's transition test. Without an attachment the list is
// empty and the button disabled.
//
// GUI thread only, at start-up (attaching again replaces; an empty function detaches).

#include <QtCore/QList>

#include <functional>

class PrivateProfile;
class QWidget;

class IEinstellungenAnschluss
{
public:
    /// Runs the transition test modally over `pParent` with `nFrames` frames per transition.
    using UeberblendungTest = std::function<void(QWidget* pParent, int nFrames)>;

    /// Row `nZeile` of the transition table: false past the last row, else the row's name
    /// string and effect id.
    using UeberblendungEintrag = std::function<bool(int nZeile, int* pTextId, int* pId)>;
    /// The effect ids in use after [DIASHOW] NoUeberblendung of `ini`, appended to `ids`.
    using UeberblendungsListe = std::function<void(PrivateProfile& ini, QList<int>& ids)>;

    virtual void SetzeUeberblendungTest(UeberblendungTest test) = 0;
    virtual void SetzeUeberblendungen(UeberblendungEintrag eintrag, UeberblendungsListe liste) = 0;

protected:
    ~IEinstellungenAnschluss() = default;
};
