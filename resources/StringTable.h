#pragma once
// The program's German string table: one number, one text. Message boxes, status
// texts and error-list lines take a string number and printf-style arguments.

#include "resources/PrintfFormat.h"

#include <QtCore/QString>

namespace StringTable {

/// Text of string `id`; empty for 0 and for numbers the table does not hold.
QString load(int id);

/// True when the table holds `id`.
bool contains(int id);

/// Text of string `id` used as a printf format with the given arguments.
QString format(int id, std::initializer_list<FormatArg> args = {});

} // namespace StringTable
