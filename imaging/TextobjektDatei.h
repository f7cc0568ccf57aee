#pragma once
// The text-objects file (".tob"): a list of text objects (CRectItem), little-endian:
// int32 version (2 written; any value read), int32 count, then one record per object. A record
// holds 16 fields in a fixed order (see CRectItem::Serialize); the last, the picture's
// transparency, only when the file's version is above 1 (older files read it as 255).
//
// Strings are length-prefixed bytes of the stored-text codec (Windows-1252 when the text fits,
// else UTF-8 behind its mark), without terminator: a length below 255 is one byte; otherwise
// 0xFF, then a uint16 length below 0xFFFE, else 0xFFFF and a uint32 length. (0xFF 0xFFFE
// introduces a UTF-16 string, which files of other writers may hold; it is read.) The face name
// is 32 bytes, zero-terminated. A brush is 20 bytes: tag 0x0056AE90 (ignored when read), colour 1,
// colour 2 (ARGB), texture number, type.
//
// Reading checks every field against the bytes that are left: counts and lengths beyond them,
// a face name without its zero, a number that is not finite or a layout size that is not
// positive make the file damaged, and nothing of it is returned. Any thread.

#include "core/exchange/TobArchiv.h"
#include "imaging/RectItem.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <optional>
#include <vector>

class TextobjektDatei
{
public:
    static constexpr qint32 kVersion = 2;
    static constexpr quint32 kPinselTag = 0x0056AE90u;

    /// The bytes of a file holding `objekte` (version 2).
    static QByteArray Schreiben(const std::vector<CRectItem>& objekte);
    /// The objects of a file's bytes, nothing when the bytes are damaged. `pVersion` gets the
    /// file's version.
    static std::optional<std::vector<CRectItem>> Lesen(QByteArrayView bytes, int* pVersion = nullptr);

    /// Writes `objekte` to `strPfad` through a temporary file beside it; false when that fails,
    /// with the old file untouched and the system's reason in `pFehler` (may be null).
    static bool Speichern(
        const QString& strPfad, const std::vector<CRectItem>& objekte, QString* pFehler = nullptr);
    /// Reads `strPfad`; nothing when it cannot be read or is damaged. `pFehler` (may be null)
    /// gets the system's reason when the file cannot be opened or read, and stays empty for a
    /// damaged file; `pVersion` gets the file's version.
    static std::optional<std::vector<CRectItem>> Laden(
        const QString& strPfad, QString* pFehler = nullptr, int* pVersion = nullptr);
};
