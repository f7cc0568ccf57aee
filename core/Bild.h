#pragma once
// CBild: one picture in memory. The identity of its database record (key and the
// database it came from), its 19 texts, dates, sizes, additional-data codes, thesaurus
// numbers and flags, and the bitmaps made from it on demand.
//
// Every list of pictures (the shown list, searches, imports, exports) holds CBild
// objects created with new and deleted by that list. Storage engines fill a record
// from a row, the text pane and the group dialogs edit it, the database access object
// writes it back.
//
// Texts live in one packed buffer: the 19 texts back to back, each followed by a NUL,
// addressed by 16-bit offsets; the whole buffer holds at most TEXT_MAX_TOTAL UTF-16
// units. Slot 6 is the option string ("K=1;F=3;"), slot 7 the registry key of the
// database the record was read from (empty = the open database).
//
// Deleting and the path of the picture file go through the document's services
// (core/BildServices.h); without an installed document they fail. The destructor tells
// the registered observers (the frame's picture windows) that the picture dies.
//
// Main thread only.

#include "platform/values/OleDateTime.h"

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <array>
#include <memory>

class QImage;

class CBild
{
public:
    // Text slots.
    static constexpr int TEXT_BESCHREIBUNG = 0; ///< description
    static constexpr int TEXT_HERKUNFT = 1; ///< origin
    static constexpr int TEXT_SUCH1 = 2; ///< search term 1
    static constexpr int TEXT_SUCH2 = 3; ///< search term 2
    static constexpr int TEXT_BEMERKUNG = 4; ///< remark
    static constexpr int TEXT_DATEINAME = 5; ///< path of a file outside the store; empty = in the store
    static constexpr int TEXT_OPTION = 6; ///< option string, stored as Option1 + Option2
    static constexpr int TEXT_DBKEY = 7; ///< registry key of the database of origin; empty = the open one
    static constexpr int TEXT_MEMO1 = 8; ///< memo text
    static constexpr int TEXT_SIGNATUR = 9; ///< additional data
    static constexpr int TEXT_BESTELLNUMMER = 10; ///< additional data
    static constexpr int TEXT_BENUTZERNAME = 11; ///< additional data
    static constexpr int TEXT_ERFBEMERKUNG = 12; ///< additional data
    static constexpr int TEXT_LEER = 13; ///< kept empty, never copied
    static constexpr int TEXT_EXTRA1 = 14; ///< slots 14 to 18: carried only by exchange records
    static constexpr int TEXT_EXTRA2 = 15;
    static constexpr int TEXT_EXTRA3 = 16;
    static constexpr int TEXT_EXTRA4 = 17;
    static constexpr int TEXT_EXTRA5 = 18;
    static constexpr int TEXT_ANZAHL = 19; ///< number of slots
    static constexpr int TEXT_RESET = 99; ///< SetText slot that empties every slot

    /// Size limit of the packed text store in UTF-16 units: the 19 texts plus one
    /// terminator each. Offsets are 16-bit.
    static constexpr int TEXT_MAX_TOTAL = 65535;

    // Flags (m_nFlags).
    static constexpr quint32 FLAG_SELECTED = 0x2; ///< selected in the views ("markiert" in menus and counts)
    static constexpr quint32 FLAG_ZUSATZDATEN = 0x4; ///< an additional-data row exists
    static constexpr quint32 FLAG_MARKED = 0x8; ///< the stored marker, option "K=" ("Kurzfassung")

    /// Longest extension kept, in characters.
    static constexpr int EXTENTION_MAX = 4;
    /// Most thesaurus numbers a record carries (the count is 8-bit in exchange records).
    static constexpr int THESAURUS_MAX = 255;

    /// A record in its initial state: empty texts and extension, key 0, `Datum` the
    /// current date and time, `ErfDatum` null, frame count 1, everything else 0.
    CBild();
    /// Tells the registered observers that this picture dies (BildServices), then
    /// frees the bitmaps and texts.
    ~CBild();

    // A record is copied only through Copy, which leaves identity-bound state alone.
    CBild(const CBild&) = delete;
    CBild& operator=(const CBild&) = delete;

    // ---- texts ----

    /// Sets slot 0 to 18; TEXT_RESET (99) empties every slot instead. A text ends at
    /// its first NUL character. When the store would grow past TEXT_MAX_TOTAL, only
    /// this text is cut so the total fits (never splitting a surrogate pair); the other
    /// slots never change. Returns false when the text was cut or the slot is out of
    /// range (then nothing changes).
    bool SetText(QStringView text, int slot);
    bool SetText(const QString& text, int slot) { return SetText(QStringView(text), slot); }

    /// Text of slot 0 to 18; empty for any other slot.
    QString GetText(int slot) const;
    /// The same without copying; valid until the next change of the texts.
    QStringView TextView(int slot) const;
    /// Position of a slot inside the packed store (0 for an invalid slot).
    quint16 TextOffset(int slot) const;
    /// Size of the packed store in UTF-16 units, terminators included.
    int TextStoreSize() const { return int(m_Texte.size()); }

    // ---- option string (slot 6) ----
    // Entries are "<key><value>;", a key ends in "=" (such as "K=" or "F="). An entry
    // ends at ";" or at the end of the string; a key matches only at the start of an
    // entry.

    /// Value of the first entry with `key`; empty when there is none. Never changes
    /// the record.
    QString GetOption(QStringView key) const;
    QString GetOption(const QString& key) const { return GetOption(QStringView(key)); }
    /// Removes every entry with `key` and appends "<key><value>;"; the other entries
    /// keep their order and text (an unterminated last entry gets its ";"). A value
    /// ends at its first ";" (the format has no escaping). An empty key changes
    /// nothing. Returns false when nothing was set or the option string had to be cut
    /// (see SetText).
    bool SetOption(QStringView key, QStringView value);
    bool SetOption(const QString& key, const QString& value)
    {
        return SetOption(QStringView(key), QStringView(value));
    }

    // ---- dates, sizes, values ----

    /// Stores value and status unchanged.
    void SetDatum(const COleDateTime& datum) { m_Datum = datum; }
    void SetErfDatum(const COleDateTime& datum) { m_ErfDatum = datum; }

    /// Pixel size of the picture.
    QSize GetBildSize() const { return QSize(m_nBildbreite, m_nBildhoehe); }
    /// Sets the pixel size; each value is held in 16 bits and clamped to 0 … 65535.
    void SetBildSize(int width, int height);

    /// Stored thumbnail size (0 x 0 = not yet measured). Does not make the thumbnail:
    /// that comes with the bitmap operations.
    QSize GetThumbnailSize() const { return QSize(m_nThumbBreite, m_nThumbHoehe); }
    /// Sets the stored thumbnail size, clamped like SetBildSize.
    void SetThumbnailSize(int width, int height);

    /// File extension without the dot, at most EXTENTION_MAX characters.
    QString GetExtention() const { return m_strExtention; }
    /// Sets the extension, cut to EXTENTION_MAX characters.
    void SetExtention(QStringView extension);

    // ---- copy, path, delete ----

    /// Copies key, `Datum`, extension, texts of slots 0 to 12 and 14 to 18, frame count,
    /// `Sort`, the marker flag (FLAG_MARKED; the other flags stay), picture size,
    /// `ErfDatum`, the six codes and the thesaurus numbers from `other`. Slot 13, the
    /// bitmaps, the thumbnail size, the sort path and the selected and additional-data
    /// flags stay as they are. Copying a record onto itself changes nothing.
    void Copy(const CBild& other);

    /// Full path of the picture file: slot 5 (`Dateiname`) when set, else the store
    /// path the document builds from slot 7, the key and the extension. Empty when the
    /// file lies in the store and no document is installed (or it knows no path).
    QString GetBildPath() const;

    /// Removes the picture from the database (when its key is not 0) and from the shown
    /// list, then, for a stored picture whose file lies in the store or when
    /// `deleteExternalFile` asks for it, frees the picture bitmap and deletes the file
    /// (to the trash when `toRecycleBin`); the audio file follows only when every step
    /// succeeded. A store file is deleted only inside its database folder; a file
    /// outside the store alone, without its folder. The object itself stays alive.
    /// Returns false when a database row, the list entry or the file was not removed,
    /// and at once, doing nothing, when no document is installed. An audio file that
    /// cannot be deleted is reported by the document and does not change the result.
    bool Delete(bool toRecycleBin, bool deleteExternalFile);

    // ---- bitmaps ----
    // The record owns its bitmaps; they are made on demand by the bitmap operations
    // and freed by the list's memory management or by the caller after use.

    /// Frees the picture bitmap and the cached bitmap.
    void FreeBitmap();
    /// Frees the cached bitmap only.
    void FreeCachedBitmap();

    // ---- plain values, read and written directly ----

    qint64 m_nKey = 0; ///< picture key; 0 = not stored in a database
    qint32 m_nSort = 0; ///< sort number
    quint16 m_nFrames = 1; ///< frames of the picture file, at least 1
    quint32 m_nFlags = 0; ///< FLAG_SELECTED | FLAG_ZUSATZDATEN | FLAG_MARKED
    COleDateTime m_Datum; ///< date of the picture; null = none
    COleDateTime m_ErfDatum; ///< date of the additional data; null = none

    // Additional-data codes; their texts come from the keyword value lists.
    quint8 m_nMedium = 0;
    quint8 m_nBildtyp = 0;
    quint8 m_nAufnahme = 0;
    quint8 m_nBewertung = 0;
    quint8 m_nFotograf = 0;
    quint8 m_nRechte = 0;

    /// Thesaurus numbers, at most THESAURUS_MAX (storage gives at most 10).
    QList<quint16> m_Thesaurus;

    /// Borrowed: set by a sort by file path to the picture's path held by that sort,
    /// valid only while it runs; null otherwise.
    const QString* m_pSortPfad = nullptr;

protected:
    // Bitmap slots, owned, null until the bitmap operations make them.
    std::unique_ptr<QImage> m_pBitmap; ///< the full picture
    std::unique_ptr<QImage> m_pCachedBitmap; ///< the picture scaled to the last target box
    std::unique_ptr<QImage> m_pThumbnail; ///< the thumbnail, fitted into 200 x 200

private:
    void Init();
    void ResetTexte();
    /// Replaces the store with `parts`, cutting `cutSlot` so the total fits. Returns
    /// false when it had to cut.
    bool StoreTexte(std::array<QStringView, TEXT_ANZAHL> parts, int cutSlot);

    quint16 m_nThumbBreite = 0;
    quint16 m_nThumbHoehe = 0;
    quint16 m_nBildbreite = 0;
    quint16 m_nBildhoehe = 0;
    QString m_strExtention;

    QString m_Texte; ///< the 19 texts, each followed by a NUL
    std::array<quint16, TEXT_ANZAHL> m_nTextOffset {};
};

/// Value of the first entry with `key` in the option string `options` (rules as
/// CBild::GetOption); empty when there is none.
QString GetOptionValue(QStringView key, QStringView options);

/// True when the installed document has a database open that may be written; false
/// when no document is installed.
bool IsDatenbankWritable();

/// Hook called by the importers with every picture just loaded from a file. Does
/// nothing.
void PrepareImportedBild(CBild* pBild);
