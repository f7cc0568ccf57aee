#pragma once
// CUtil gathers the program's static helpers. They are split by theme, one header and
// source per theme; CUtil itself only joins them so every caller keeps writing
// CUtil::SplitPath, CUtil::ParseDatum and so on.

#include "core/exchange/ExportBild.h"
#include "core/image/UtilBitmap.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/UtilIni.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "core/util/UtilProzess.h"
#include "core/util/UtilUmgebung.h"

class CUtil : public CUtilPfad,
              public CUtilDatum,
              public CUtilIni,
              public CUtilUmgebung,
              public CUtilBitmap,
              public CUtilSpeichern,
              public CUtilExport
{
public:
    using CUtilPfad::CUtilPfad;
};
