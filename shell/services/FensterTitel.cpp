/*
 * Builds the window title: a non-empty text wins, otherwise a fixed title is joined to a database
 * name or its substitute.
 */
#include "shell/services/FensterTitel.h"

#include "resources/StringTable.h"
#include "shell/ShellIds.h"

QString FensterTitel::Text(const QString& text, const std::optional<QString>& datenbankName)
{
    if (!text.isEmpty())
        return text;
    const QString name = datenbankName ? *datenbankName : StringTable::load(Res::IDS_KEINE_DATENBANK);
    return StringTable::load(Res::IDS_TITEL) + QStringLiteral(" - ") + name;
}
