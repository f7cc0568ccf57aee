#pragma once
// IKorvinaxView: what the document knows of a view. The picture view, the text pane and
// the windows that follow the current picture implement it and register with
// CKorvinaxDoc::AddView; the document calls them synchronously, in the order they were
// added, on the main thread.

#include "core/services/ViewHints.h"

class IKorvinaxView
{
public:
    /// Handles hint `nHint` (ViewHint). `pSender` is the view that caused it (never this
    /// view: the document skips the sender) or null. The view may send further hints,
    /// add or remove views meanwhile; a view removed during a round is not called in it.
    virtual void OnUpdate(IKorvinaxView* pSender, int nHint, const HintObjekt& objekt) = 0;

protected:
    ~IKorvinaxView() = default;
};
