#pragma once
// Reading rules of the picture tables that hold for both storage engines, SQLite
// (CKuvoSQLite, CRecSetTextZusatzSQLite, SqliteEngine) and Jet (JetTabellen), kept in
// one place so that the same stored row reads the same on either.
//
// - Shapes of `Text`: the table has 12 base columns; later versions added `Option1`,
//   `Option2`, `Memo1` and `Sort` in this order, one at a time, so an old table has 12
//   to 15 columns and is read (or completed, where the file may change) up to 16.
//   A 13-column table (`Option1` only) is one of them like the others.
// - The six one-byte codes of `TextZusatz` (Medium ... Rechte) are the low byte of the
//   stored number, and 255 reads as 0: 255 is the search's code for "field empty"
//   ("[*LEER*]" in the value-list boxes), never a value-list entry, so a stored 255
//   means no value.

#include <QtCore/QtGlobal>

namespace TableRules {

/// Columns of a `Text` table as the program creates it.
constexpr int kTextColumns = 16;
/// Columns every `Text` table has.
constexpr int kTextBaseColumns = 12;

/// True for a `Text` table that an earlier version wrote and that lacks some of the
/// later columns (12 to 15 columns).
constexpr bool isOldTextTable(int columns)
{
    return columns >= kTextBaseColumns && columns < kTextColumns;
}

/// A stored code of the additional data as the picture holds it.
constexpr quint8 codeFromStored(qint64 stored)
{
    const auto code = quint8(stored & 0xFF);
    return code == 255 ? 0 : code;
}

} // namespace TableRules
