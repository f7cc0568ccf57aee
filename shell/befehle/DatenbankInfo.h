#pragma once
// CDatenbankInfo: fills the block of the database information dialog (INFODLG_DATEN)
// from the document: the open database's name, folder, info-file remark, record count,
// file size and engine data, the shown and selected counts, and the picture in question
// with its path and file size.
//
// The picture in question is the view's picture in single-picture mode, else the one
// selected picture when exactly one is selected, else none. Sizes are whole KB (the byte
// count divided by 1024, toward zero); a file whose size cannot be read counts 0.
//
// Main thread only (it reads the database and the shown list).

#include "ui/anschluss/DatenbankInfoDaten.h"

class CBild;
class CKorvinaxDoc;

class CDatenbankInfo
{
public:
    CDatenbankInfo() = delete;

    /// The block for `dokument`; `bEinzelbild` and `pEinzelbild` are the picture view's
    /// mode and its picture (may be null).
    static INFODLG_DATEN Fuellen(CKorvinaxDoc& dokument, bool bEinzelbild, CBild* pEinzelbild);

    /// Size of the file `strPfad` in whole KB; 0 when it cannot be read or is no file.
    static int GroesseKB(const QString& strPfad);
};
