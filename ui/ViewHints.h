#pragma once
// The view hints: the codes the document sends to all its views through
// CKorvinaxDoc::UpdateAllViews, and the hint object that goes with them. Views learn of
// every change of the shown list, the selection and the texts only this way.

class CBild;

namespace ViewHint {

/// Show this picture alone (object: the picture).
constexpr int BILD = 10;
/// The shown list changed (object: none, or "keep the grid's scroll position").
constexpr int LISTE = 11;
/// The selection changed (object: the only selected picture, or none). Sent only by the
/// picture view, with itself as sender, often from inside its handling of LISTE.
constexpr int AUSWAHL = 12;
/// Store pending text edits (no object). Sent before any bulk action, closing, a new
/// document, a database change, a context menu or a drag.
constexpr int TEXTE_SPEICHERN = 13;
/// Show the current picture's texts again (no object): texts were changed elsewhere.
constexpr int TEXTE_NEU = 14;
/// Reset the views (object: none, or "keep the grid's scroll position").
constexpr int RESET = 15;
/// Start the full-screen show of a freshly loaded list (object: its first picture).
constexpr int DIASHOW = 16;

} // namespace ViewHint

/// What a hint carries besides its code. The picture is not owned; it belongs to the
/// document's shown list and is valid for the duration of the call only.
struct HintObjekt
{
    CBild* pBild = nullptr;
    /// LISTE and RESET: the grid keeps its scroll position.
    bool bScrollBehalten = false;
};
