#pragma once
// What the application's feedback object needs of the status bar: the text of the first
// pane, the picture-count pane and the progress bar inside the bar. The main frame
// implements it and hands itself to CKorvinaxRueckmeldung::SetStatusAnzeige; until then
// (and after the frame went away) the feedback object shows these nowhere.
//
// GUI thread only.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class IStatusAnzeige
{
public:
    virtual ~IStatusAnzeige() = default;

    /// Text of pane 0.
    virtual void SetStatusText(const QString& text) = 0;
    /// The picture-count pane.
    virtual void ShowFoundCount(qsizetype count) = 0;
    /// The progress bar: start with a range and a label, move, remove.
    virtual void FortschrittStart(int range, const QString& label) = 0;
    virtual void FortschrittPos(int pos) = 0;
    virtual void FortschrittEnde() = 0;
};
