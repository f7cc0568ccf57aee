#pragma once
// Damaging the stored row count of a table in a copy of a Jet file: the count lies in
// the table's definition page (little-endian, 32 bits, at byte 12 of a Jet 3 page and
// byte 16 of a Jet 4 page). The page comes from the catalog (MSysObjects.Id), read with
// the layer under test before the bytes are changed.

#include "platform/jet/MdbDatei.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace jetschaden {

/// The table-definition page of `table` in the Jet file `file`; 0 when the file or the
/// table cannot be read.
inline quint32 definitionPage(const QString& file, const QString& table)
{
    MdbDatei datei;
    if (!datei.open(file))
        return 0;
    auto katalog = datei.openTable(QStringLiteral("MSysObjects"));
    if (!katalog)
        return 0;
    while (katalog->next())
        if (katalog->text(QStringLiteral("Name")).compare(table, Qt::CaseInsensitive) == 0
            && (katalog->integer(QStringLiteral("Type")) & 0x7F) == 1)
            return quint32(katalog->integer(QStringLiteral("Id"))) & 0x00FFFFFF;
    return 0;
}

/// Byte offset of the row count of the table defined on `page` in a file of `jetVersion`.
inline qsizetype rowCountOffset(quint32 page, int jetVersion)
{
    return jetVersion == 3 ? qsizetype(page) * 2048 + 12 : qsizetype(page) * 4096 + 16;
}

inline quint32 storedRowCount(const QByteArray& bytes, quint32 page, int jetVersion)
{
    const qsizetype at = rowCountOffset(page, jetVersion);
    quint32 n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | quint8(bytes[at + i]);
    return n;
}

inline void setStoredRowCount(QByteArray& bytes, quint32 page, int jetVersion, quint32 count)
{
    const qsizetype at = rowCountOffset(page, jetVersion);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((count >> (8 * i)) & 0xFF);
}

} // namespace jetschaden
