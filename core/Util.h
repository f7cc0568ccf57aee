#pragma once
// CUtil gathers the program's static helpers. They are split by theme, one header and
// source per theme; CUtil itself only joins them so every caller keeps writing
// CUtil::SplitPath, CUtil::ParseDatum and so on.

#include "core/ExportBild.h"
#include "core/UtilBitmap.h"
#include "core/UtilDatum.h"
#include "core/UtilIni.h"
#include "core/UtilPfad.h"
#include "core/UtilProzess.h"
#include "core/UtilSpeichern.h"
#include "core/UtilUmgebung.h"

class CUtil : public CUtilPfad,
              public CUtilDatum,
              public CUtilIni,
              public CUtilProzess,
              public CUtilUmgebung,
              public CUtilBitmap,
              public CUtilSpeichern,
              public CUtilExport
{
public:
    using CUtilPfad::CUtilPfad;
};
