/*
 * Turns a DbError into display text by choosing the StringTable::format call that fits its
 * argument count.
 */
#include "core/db/DbResult.h"

#include "resources/StringTable.h"

QString DbError::text() const
{
    if (m_kind != Kind::Message)
        return QString();
    // The program's messages take at most three arguments.
    const auto arg = [this](qsizetype i) { return i < m_args.size() ? m_args[i] : QString(); };
    // Four arguments reach the default branch, which formats the first three and ignores the last.
    switch (m_args.size()) {
    case 0:
        return StringTable::format(m_stringId);
    case 1:
        return StringTable::format(m_stringId, { arg(0) });
    case 2:
        return StringTable::format(m_stringId, { arg(0), arg(1) });
    default:
        return StringTable::format(m_stringId, { arg(0), arg(1), arg(2) });
    }
}
