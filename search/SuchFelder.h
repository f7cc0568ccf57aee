#pragma once
// SuchFelder: the widget side of the search syntax (core/search/SearchHelper.h), which the
// core's CSearchHelper cannot hold as it knows no widgets: reading a date typed into a field
// of a search dialog.
//
// GUI thread only.

#include "platform/values/OleDateTime.h"

class QLineEdit;

class SuchFelder
{
public:
    /// Reads the date typed into `edit`: day.month.year with an optional time after a blank,
    /// two-digit years up to 30 in 20xx, others in 19xx (CUtil::ParseDateTime). An empty field
    /// is valid and gives the null date. True with the date in `datum`; otherwise message 629
    /// "Datum ist falsch", the focus goes to `edit`, and false.
    static bool CheckDateEdit(QLineEdit& edit, COleDateTime& datum);
};
