#pragma once
// An edited picture joining a database that links its files, once its file is written where
// the user named it in the save dialog: the counterpart of CBild::AddBitmapAsNewBild's form for
// encoded files, which moves the file into a database that keeps copies. GUI thread only.

#include "core/record/Bild.h"

class QString;

/// Stores the picture of `datei` as a new record of the open linking database: texts, date,
/// sort number and marker of `pSource` (when given), the size, extension and thumbnail of
/// `datei`, and `datei.strDatei` as its file name; the file stays where it is. Sends the same
/// view hints as CBild::AddBitmapAsNewBild and joins the shown list. Only for a writable
/// database that keeps no copies. Shows no message: the boxes of the database layer are held
/// and on failure `*pstrGrund` (may be null) receives the reason; no record is left behind,
/// the file is left to the caller, and the result is false.
bool AddBildAmOrt(const CBild::NeueBildDatei& datei, CBild* pSource, QString* pstrGrund = nullptr);
