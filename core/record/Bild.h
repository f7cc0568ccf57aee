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
// (core/record/BildServices.h); without an installed document they fail. The destructor tells
// the registered observers (the frame's picture windows) that the picture dies.
//
// Main thread only.

#include "platform/values/OleDateTime.h"

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtGui/QImage>
#include <array>
#include <initializer_list>
#include <memory>

class QBrush;
class QImage;
class QPainter;
class QRect;
class QRectF;
struct GdiBitmap;
struct PropertyItem;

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
    /// The additional data were not read with the record (a search that needs none):
    /// writing the record back leaves the stored additional-data row as it is. Copy
    /// takes it over with the additional data. Whoever shows or edits the additional
    /// data of such a record reads the whole record first (CKuvo::ReadBild).
    static constexpr quint32 FLAG_OHNE_ZUSATZ = 0x10;

    /// Longest extension kept, in characters.
    static constexpr int EXTENTION_MAX = 4;
    /// Most thesaurus numbers a record carries (the count is 8-bit in exchange records).
    static constexpr int THESAURUS_MAX = 255;

    /// A record in its initial state: empty texts and extension, key 0, `Datum` the
    /// current date and time, `ErfDatum` null, frame count 1, everything else 0.
    CBild();
    /// Tag of the constructor for records filled from a stored row.
    enum class Fuellen { AusDatensatz };
    /// As CBild(), but `Datum` starts null: whoever fills the record from a stored row
    /// sets the date anyway, and asking for the current local time costs more than the
    /// rest of such a record (a walk over a large database makes one per row).
    explicit CBild(Fuellen);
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

    /// One text of SetTexte: the slot and its text.
    struct SlotText
    {
        int slot;
        QStringView text;
    };
    /// Sets several slots with one rebuild of the store (fillers of whole records use it:
    /// each SetText rebuilds the store). The result is that of calling SetText for each
    /// entry in order: a later entry of the same slot wins, and when the store would grow
    /// past TEXT_MAX_TOTAL the texts are cut as those calls would cut them. An entry with
    /// a slot out of range (TEXT_RESET included) is skipped. Returns false when an entry
    /// was skipped or a text was cut.
    bool SetTexte(std::initializer_list<SlotText> texte);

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

    /// Thumbnail size. While it is still 0 x 0 the thumbnail is made first
    /// (MakeThumbnail) and its size taken; 0 x 0 stays when none can be made.
    QSize GetThumbnailSize();
    /// The stored thumbnail size as it is (0 x 0 = not yet measured); makes nothing.
    QSize ThumbnailSize() const { return QSize(m_nThumbBreite, m_nThumbHoehe); }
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
    /// succeeded. Files are touched only once the database rows are gone. A store file is
    /// deleted only inside its database folder; a file outside the store alone, without
    /// its folder. The object itself stays alive.
    /// Returns false when a database row, the list entry or the file was not removed,
    /// and at once, doing nothing, when no document is installed. An audio file that
    /// cannot be deleted is reported by the document and does not change the result.
    bool Delete(bool toRecycleBin, bool deleteExternalFile);

    // ---- bitmaps (core/image/BildBitmap.cpp) ----
    // The record owns its bitmaps: the picture (a GdiBitmap: pixels, property items,
    // frame count), a copy scaled for the screen, and the thumbnail. They are made on
    // demand and freed by the list's memory management or by the caller after use.
    //
    // Nothing here opens a modal box while CPaintScope::IsPainting(): the size question
    // is skipped (logged, the thumbnail is built), a damaged stored thumbnail is logged
    // and built again, a failed draw goes to the status bar. The drawing functions open
    // a paint scope themselves when their painter paints a window.

    /// Largest thumbnail edge; a thumbnail always fits into THUMBNAIL_MAX x THUMBNAIL_MAX.
    static constexpr int THUMBNAIL_MAX = 200;
    /// Property tag of the EXIF "digitised" date LoadBitmap takes `Datum` from.
    static constexpr quint32 TAG_DATUM_DIGITALISIERT = 36868;

    /// Loads the picture file (GetBildPath) unless a picture bitmap is held. True when
    /// one is held afterwards; a file that cannot be loaded gives false (traced).
    bool MakeBitmap();
    /// Loads `path` as the new picture bitmap. With a non-empty picture: stores the
    /// picture size, makes the thumbnail when `makeThumbnail` (with `path` as the name
    /// in the size question) and stores its size, takes `Datum` from the EXIF date
    /// (SetDatumFromProperty) and returns true. Otherwise frees the bitmap, false.
    bool LoadBitmap(const QString& path, bool makeThumbnail);
    /// Makes the picture bitmap from `image` (scanning, pasting, screen capture): with a
    /// non-empty image stores its size, makes the thumbnail and stores its size, true;
    /// otherwise frees the picture bitmap, false.
    bool SetBitmap(const QImage& image);
    /// Frees the picture bitmap and the cached bitmap.
    void FreeBitmap();
    /// Takes `bitmap`, loaded from this picture's file elsewhere (a slide show decodes the
    /// next picture on a worker), as the picture bitmap when none is held and it is not null
    /// or empty; true when taken. Otherwise the record stays as it is and `bitmap` is freed.
    /// Neither the thumbnail nor the stored size or date change (MakeBitmap would not
    /// change them either).
    bool AdoptBitmap(std::unique_ptr<GdiBitmap> bitmap);
    /// Frees the cached bitmap only.
    void FreeCachedBitmap();
    /// The held picture bitmap, or null. Valid until the next bitmap operation.
    const GdiBitmap* GetBitmap() const { return m_pBitmap.get(); }
    /// The cached bitmap made by MakeCachedBitmap, or null. Its device pixel ratio is
    /// the target's, so it is drawn unscaled at the box's position.
    const QImage* GetCachedBitmap() const { return m_pCachedBitmap.get(); }

    // Thumbnails.

    /// Unless a thumbnail is held: takes the stored one from the document; when there
    /// is none (or it is damaged) builds it (CreateThumbnail) and stores it. The
    /// thumbnail size follows the thumbnail. `name` names the picture in the size
    /// question (empty: none).
    void MakeThumbnail(const QString& name = QString());
    /// Builds the thumbnail from the picture unless one is held (see BildBitmap.cpp):
    /// the held picture bitmap is scaled; otherwise the file is decoded right at the
    /// thumbnail's size (a JPEG never at full size) and no picture bitmap is kept.
    /// With the [Write] Intern switch the file's embedded EXIF thumbnail is taken when
    /// there is one. Nothing happens when no picture can be read or the user stops at
    /// the size question.
    void CreateThumbnail(const QString& name = QString());
    /// The thumbnail CreateThumbnail makes of a held picture `bitmap` whose record stores
    /// `storedSize` (a side of 0: the picture's own), without the large-picture question:
    /// with `intern` the embedded EXIF thumbnail stretched to the box when there is one,
    /// else the picture fitted into it. Null for an empty picture. Reads no settings and
    /// no record, so a worker that holds the picture anyway makes it there.
    static QImage ThumbnailAusBitmap(const GdiBitmap& bitmap, const QSize& storedSize, bool intern);
    /// Fits a picture size into THUMBNAIL_MAX x THUMBNAIL_MAX (ScaleToFit) when either
    /// side is larger, never enlarging; a side of 0 becomes 1.
    static void FitThumbnailSize(int& width, int& height);
    /// Frees the thumbnail (its size stays).
    void FreeThumbnail();
    /// Takes `thumbnail`, made elsewhere from the picture's file (a worker running
    /// FileThumbnail::Make), as the held thumbnail and stores its size. False, changing
    /// nothing, when a thumbnail is held already or `thumbnail` is null.
    bool AdoptThumbnail(QImage thumbnail);
    /// Frees the thumbnail and builds it again from the picture; does not store it.
    void RenewThumbnail();
    /// Applies the shown list's thumbnail limit for this picture (through the document).
    void LimitThumbnails();
    /// True while a thumbnail is held.
    bool HasThumbnail() const { return m_pThumbnail != nullptr; }
    /// A thumbnail is held and every pixel of it is opaque: drawn, it covers its target whole.
    bool IsThumbnailOpaque() const { return m_pThumbnail && m_bThumbnailOpaque; }
    /// The held thumbnail, or null.
    const QImage* GetThumbnail() const { return m_pThumbnail.get(); }

    /// The [Write] Intern switch (StartOptions::thumbnailIntern): thumbnails from the
    /// embedded EXIF thumbnail. Read from the INI at program start and changed again by the
    /// settings page; off by default.
    static bool IsThumbnailIntern();

    // Drawing. Rectangles are in the painter's logical coordinates (x, y, width,
    // height); the display quality is [Anzeige] ModeBig (SetGraphicsQuality).

    /// Loads the picture and draws it scaled into `rect` (wait cursor meanwhile). On
    /// failure (no picture, inactive painter) frees the picture bitmap, reports string
    /// 342 (an error box; while painting the status bar) and returns false. The picture
    /// bitmap is freed afterwards unless `keepBitmap`.
    bool Draw(QPainter& painter, const QRectF& rect, bool keepBitmap);
    /// Frees the old cached bitmap and loads the picture. Only when `box` is smaller
    /// than the picture in width or height: makes the cached bitmap, the picture scaled
    /// to the box's size for `target`'s device (its pixel ratio), and returns true. A
    /// box at least as large as the picture makes nothing (false: the caller draws the
    /// picture itself); a failed drawing frees the picture bitmap, false.
    bool MakeCachedBitmap(QPainter& target, const QRect& box);
    /// Loads the picture, draws it into `rect` and always frees the picture bitmap.
    /// False when there was nothing to draw or the painter is inactive.
    bool DrawBitmap(QPainter& painter, const QRectF& rect);
    /// Makes the thumbnail when needed and draws it into `rect` (thumbnail quality,
    /// [Anzeige] ModeThumb), then applies the thumbnail limit.
    void DrawThumbnail(QPainter& painter, const QRectF& rect);
    /// Fills `background` with `brush` (null: no fill), loads the picture and draws it
    /// into `target`; with `radius` and `depth` both > 0 a sharpened copy (the installed
    /// unsharp mask) instead, the plain picture when that gives nothing. The picture
    /// bitmap stays held.
    void DrawSharpened(QPainter& painter, const QRect& target, const QRect& background, float radius,
        float depth, const QBrush* brush);
    /// Fills `target` with `brush` (null: no fill) and draws the `source` rectangle of
    /// the picture (in picture pixels) into it, sharpened as DrawSharpened does.
    void DrawSharpenedPart(QPainter& painter, const QRect& source, const QRect& target, float radius,
        float depth, const QBrush* brush);
    /// An opaque 32-bit picture of the picture's size with the picture drawn at full size
    /// on black (DrawBitmap, so the picture bitmap is freed). Null when there is none.
    QImage MakeHBitmap();
    /// Puts the picture on the clipboard (MakeHBitmap). False when there is no picture,
    /// or when the clipboard cannot take it: then message 172.
    bool CopyToClipboard();
    /// Stores the frame count of the held picture bitmap (at least 1) and writes it as
    /// option "F=". Nothing happens when no picture bitmap is held.
    void CountFrames();

    // ---- plain values, read and written directly ----

    qint64 m_nKey = 0; ///< picture key; 0 = not stored in a database
    qint32 m_nSort = 0; ///< sort number
    quint16 m_nFrames = 1; ///< frames of the picture file, at least 1
    quint32 m_nFlags = 0; ///< FLAG_SELECTED | FLAG_ZUSATZDATEN | FLAG_MARKED | FLAG_OHNE_ZUSATZ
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

    // ---- saving and picture metadata (core/image/BildSpeichern.cpp) ----

    /// Loads the picture (MakeBitmap) and saves it to `path` with the encoder of the
    /// path's extension (CUtil::SaveImage: failures become error-list lines) at JPEG
    /// `quality` 0 to 100 (-1 = the encoder's default); frees the picture bitmap
    /// afterwards when `freeAfterwards`. False when the picture cannot be loaded or saved;
    /// an existing file at `path` then stays as it was.
    bool SaveBitmap(const QString& path, bool freeAfterwards, int quality);

    /// Saves the picture to `path` at [SaveOptions] SaveQuality. An empty `path` is asked
    /// first with the picture save dialog of the document (IBildDokument::DlgBildSave),
    /// which may also switch `withProperties`; without a document or when the user cancels,
    /// nothing is written and the result is false without a message. False at once,
    /// before anything else, when `freeAfterwards` is false and no picture bitmap is held.
    /// Without `withProperties` the file gets no metadata; the held bitmap then keeps
    /// its items except the embedded thumbnail, which is renewed by the thumbnail rule
    /// of CUtil::SetThumbnailProperties. A picture that cannot be loaded shows message
    /// 304, a failed save message 150; both give false.
    bool SaveAs(const QString& path, bool withProperties, bool freeAfterwards);

    /// What the picture save dialog does once it closed with `path` (empty = cancelled)
    /// and the dialog's `quality`: writes the quality to [SaveOptions] SaveQuality, then
    /// saves the picture there (SaveBitmap, freed afterwards); a failure shows message
    /// 150 and gives false. A cancelled dialog gives true.
    bool SaveAsDialogEnde(const QString& path, int quality);
    /// The filter of the picture save dialog (JPEG, TIFF, PNG).
    static QString SaveAsFilter();
    /// First filter of the save dialog for `defaultExtension` (with or without dot,
    /// any case): jpg/jpeg 1, tif/tiff 2, png 3, anything else 0.
    static int SaveAsFilterIndex(QStringView defaultExtension);

    /// Sets `Datum` from the picture bitmap's item `tag` when that is an ASCII EXIF date
    /// of 20 bytes that CUtil::ParseExifDate accepts; true only then. No bitmap held or
    /// no such item: false, nothing changes.
    bool SetDatumFromProperty(quint32 tag);
    /// The same from metadata items read without the picture (PropertyItems::read), so a
    /// date is taken without decoding any pixels.
    bool SetDatumFromProperty(quint32 tag, const QList<PropertyItem>& items);
    /// Appends the non-empty ASCII items of the picture bitmap (all tags but 1 and 3,
    /// the GPS latitude and longitude references) to the remark, each distinct text once
    /// (case-insensitive), separated by CR LF, and cuts the remark to 255 characters.
    /// Nothing happens when no picture bitmap is held.
    void SetBemerkungFromProperties();
    /// What loading the file would have taken from its metadata, for a picture whose file
    /// was read elsewhere (the import's workers read items and frame count off the GUI
    /// thread and decode only a thumbnail): `Datum` from the EXIF date (tag
    /// TAG_DATUM_DIGITALISIERT), the property texts appended to the remark and the frame
    /// count from `metadata`, exactly as LoadBitmap, SetBemerkungFromProperties and
    /// CountFrames do with a held bitmap. `metadata.image` is not looked at and no bitmap
    /// is held afterwards; a bitmap held before stays.
    void TakeFileMetadata(const GdiBitmap& metadata);

    /// Stores `bitmap` as a new picture of the open database (through the document's
    /// services, IBildDokument in core/record/BildServices.h): texts, date, sort number, marker
    /// and metadata come from `pSource` when given; the extension is `extension` or
    /// "jpg", cut to 4 characters. The metadata are fitted to the new picture
    /// (CUtilSpeichern::CopyPropertyItemsToCopy; `turned`: it was turned or mirrored).
    /// The caller keeps its bitmap unchanged. On success the new record joins the shown
    /// list. False without a writable database, without a thumbnail, and when the record
    /// or its picture file cannot be stored: every failure shows message 295 and leaves
    /// nothing behind (no row, no file).
    static bool AddBitmapAsNewBild(
        const struct GdiBitmap& bitmap, CBild* pSource, QStringView extension, bool turned = false);

    /// An edited picture that a worker has already encoded, with its metadata fitted, into
    /// a file of its own inside the open database's folder (see the form below).
    struct NeueBildDatei
    {
        QString strDatei; ///< the encoded file; it becomes the new picture's store file
        QString strExtension; ///< the file's extension, without the dot
        QSize groesse; ///< the picture's pixel size
        QImage thumbnail; ///< made from the picture (ThumbnailAusBitmap)
    };
    /// AddBitmapAsNewBild for a picture whose file is written already: the record gets
    /// texts, date, sort number and marker of `pSource` (when given), the size, extension
    /// and thumbnail of `datei`, and the file is moved onto the new key's store name, never
    /// over an existing file. Sends the same view hints and joins the shown list. Only for
    /// a database that keeps copies. Shows no message: the boxes of the database layer are
    /// held (MessageHold) and on failure `*pstrGrund` (may be null) receives the reason with
    /// their texts; nothing is left behind (no row; the file stays where it was for the
    /// caller to remove) and the result is false.
    static bool AddBitmapAsNewBild(const NeueBildDatei& datei, CBild* pSource, QString* pstrGrund = nullptr);

protected:
    // Bitmap slots, owned, null until the bitmap operations make them.
    std::unique_ptr<GdiBitmap> m_pBitmap; ///< the full picture with its property items
    std::unique_ptr<QImage> m_pCachedBitmap; ///< the picture scaled to the last target box
    std::unique_ptr<QImage> m_pThumbnail; ///< the thumbnail, fitted into 200 x 200
    bool m_bThumbnailOpaque = false; ///< every pixel of m_pThumbnail is opaque

private:
    /// Reports a failed draw: string 342 with `status` as an error box, or in the status
    /// bar while painting.
    void ReportDrawFailure(const char* status) const;
    /// Draws `image` (or its `source` part) into `target`, sharpened when asked.
    void DrawMaybeSharpened(
        QPainter& painter, const QRectF& target, const QRect& source, float radius, float depth);

    /// The initial state; `Datum` is the current time when `jetzt`, else null.
    void Init(bool jetzt = true);
    void ResetTexte();
    /// Replaces the store with `parts`, cutting `cutSlot` so the total fits. Returns
    /// false when it had to cut.
    bool StoreTexte(std::array<QStringView, TEXT_ANZAHL> parts, int cutSlot);
    /// Puts `text` into `slot` inside the present store, without a new one, when the store is
    /// this picture's alone, `text` lies outside it and nothing has to be cut. False (and
    /// nothing changed) otherwise.
    bool ErsetzeAnOrt(QStringView text, int slot);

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
/// The same value as a view into `options` (valid as long as `options`), for readers
/// that only look at it.
QStringView GetOptionView(QStringView key, QStringView options);

/// True when the installed document has a database open that may be written; false
/// when no document is installed.
bool IsDatenbankWritable();

/// Hook called by the importers with every picture just loaded from a file. Does
/// nothing.
void PrepareImportedBild(CBild* pBild);
