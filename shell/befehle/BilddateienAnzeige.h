#pragma once
// CBilddateienAnzeige: picture files from disk (the command line's picture files, files
// dropped on the main window) become the shown list as pictures of no database: their
// file name is their path and their origin the same path.
//
// The views hold pointers into the shown list (the picture view its single picture, the
// text pane the picture whose texts it shows), so the old list goes only after hint 13
// stored pending edits and hint 15 reset the views; hint 11 follows at the end in every
// case, also when no file could be read, so the views show the (possibly empty) new list.
//
// Runs on the GUI thread as one long operation: a wait cursor, the progress bar with
// label 225 "Lade Bilder ...", moved and polled for Esc at most once a second. Files that
// cannot be read are skipped silently (the debug channel records the result).

#include <QtCore/QStringList>

class CKorvinaxDoc;

class CBilddateienAnzeige
{
public:
    /// Replaces the shown list of `doc` by the pictures of `dateien`, in their order.
    /// Returns the number of pictures shown.
    static qsizetype ShowBilddateien(CKorvinaxDoc& doc, const QStringList& dateien);
};
