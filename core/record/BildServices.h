#pragma once
// What a picture record needs from the rest of the program, without knowing it.
//
// A CBild lives in the core library, but deleting one touches the database access
// object, the document's shown list and the file helpers, and its death must reach the
// modeless windows of the main frame (widgets, which the core may not include). Both
// directions go through this file:
//
// - IBildDokument: the narrow part of the document that picture records use. The
//   program installs the document as DocumentServices::pictureDocument for as long as it
//   lives; tests install a fake. Without a document every call
//   that needs one fails (false, empty path); nothing pretends to have worked.
// - IBildObserver: windows that hold on to a picture register here and are told when a
//   picture dies. Nothing registered means nothing to tell.
// - CPaintScope: marks the code that runs inside a paint handler. Work a picture does on
//   demand while it is drawn (reading or building its thumbnail) must not open a modal
//   box there: a box runs an event loop, which repaints, which asks again. Inside a
//   scope such work logs to the debug channel and carries on without asking.
// - The unsharp mask the imaging library lends to the drawing code (FeatureSlots::unsharpMask).
//
// Threads: main thread only, like every picture record the program shows; the registry
// and the document pointer take no locks.

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <memory>

class CBild;
class QImage;

/// The document's services that picture records call. Implemented by the document,
/// faked by tests. Every call is made on the main thread.
class IBildDokument
{
public:
    virtual ~IBildDokument() = default;

    /// Deletes the database rows (text, thumbnail, additional data) of picture `key` in
    /// the database registered as `dbKey` (empty = the open database). True only when
    /// every row was removed. Never touches files.
    virtual bool DeleteBild(qint64 key, const QString& dbKey) = 0;

    /// Takes `pBild` out of the shown list without deleting it; false when the list
    /// does not hold it.
    virtual bool RemoveBild(CBild* pBild) = 0;

    /// Full path of a picture file inside the store of database `dbKey` (empty = the open
    /// database): "<folder>/%04d/%04d.<ext>" with key / 1000 and key % 1000. Empty for
    /// key 0 or when the database is unknown.
    virtual QString GetBildPath(const QString& dbKey, qint64 key, const QString& extension) const = 0;

    /// Folder of database `dbKey` (empty = the open database); empty when unknown.
    virtual QString GetDBPath(const QString& dbKey) const = 0;

    /// True when a database is open and may be written.
    virtual bool IsDatenbankWritable() const = 0;

    /// Deletes the file `path` (to the trash when `toRecycleBin`). With a non-empty
    /// `allowedRootFolder` the file must lie inside that folder, else nothing is deleted
    /// and the result is false; folders left empty between the file and the root are
    /// removed, the root itself never. With an empty root only the file itself is
    /// deleted and no folder is touched. True when the file is gone (also when there was
    /// none); failures are shown to the user by the implementation.
    virtual bool DeleteFile(const QString& path, bool toRecycleBin, const QString& allowedRootFolder) = 0;

    /// Deletes the audio file that belongs to the picture file `picturePath` (same path
    /// with ".wav", else ".mp3"); true when there is none or it was deleted.
    virtual bool DeleteAudioFile(const QString& picturePath, bool toRecycleBin) = 0;

    // ---- stored thumbnails and the shown list's thumbnail limit ----
    // These have harmless defaults (nothing stored, nothing limited), so a document
    // that keeps no thumbnails need not implement them.

    /// What ReadThumbnail found.
    enum class ThumbnailStatus {
        Gelesen, ///< `thumbnail` holds the stored thumbnail
        Fehlt, ///< no stored thumbnail: key 0, no row, or the database cannot be opened
        Beschaedigt, ///< a row exists but its data cannot be decoded
    };

    /// Reads the stored thumbnail of `bild` (its key in the database named by slot 7)
    /// into `thumbnail`. A raw thumbnail whose stride does not fit its width comes back
    /// as Gelesen with the error bitmap (MakeErrorBitmap). The implementation shows no
    /// message for a damaged row: the caller decides whether the user is told (it may be
    /// painting) and builds the thumbnail again. Default: Fehlt.
    virtual ThumbnailStatus ReadThumbnail(const CBild& bild, QImage& thumbnail);

    /// Stores `thumbnail` as the thumbnail of `bild`, replacing a stored one: raw for
    /// the extensions IsRawThumbnailType names, else JPEG. True when it was stored and
    /// when nothing had to be stored (key 0, a database other than the open one).
    /// Default: false.
    virtual bool WriteThumbnail(const CBild& bild, const QImage& thumbnail);

    /// Applies the shown list's thumbnail limit after the thumbnail of `pBild` was made
    /// or drawn. May free the thumbnail of any picture in the list, `pBild`'s own
    /// included. Default: nothing.
    virtual void LimitThumbnails(CBild* pBild);
    /// The thumbnail of `pBild` was freed (by the picture or by a list). Default: nothing.
    virtual void ThumbnailFreigegeben(CBild* pBild);

    // ---- storing an edited bitmap as a new picture (CBild::AddBitmapAsNewBild) ----
    // The defaults store nothing and say so (false, 0, empty), so adding fails without
    // a document that implements them.

    /// True when the open database keeps copies of its pictures in its store; false when
    /// it only links to files elsewhere (the record then names its file in `Dateiname`)
    /// and when no database is open. Default: false.
    virtual bool KeepsCopies() const;

    /// Sends view hint `hint` to every view (13 store pending text edits, 15 reset the
    /// views, 11 the shown list changed). Default: nothing.
    virtual void UpdateAllViews(int hint);

    /// Stores `bild` as a new record of the open database, with its thumbnail (the
    /// record holds one). Returns the new key, which is also set in the record; 0 when
    /// the record could not be stored completely (then no row of it is left). Default: 0.
    virtual qint64 AddBild(CBild& bild);

    /// Full store path for the file of the new picture `key` with `extension`
    /// ("<folder>/%04d/%04d.<ext>") in the open database, its folder created. Empty on
    /// failure, which the implementation has already shown to the user. Default: empty.
    virtual QString MakeBildPath(qint64 key, const QString& extension);

    /// The picture save dialog with its property choice (`withProperties` in and out),
    /// for a database that links to files elsewhere. Empty when cancelled. Default:
    /// empty.
    virtual QString DlgBildSave(bool& withProperties);

    /// Takes `bild` into the shown list (at its end) and updates the picture-count pane.
    /// Default: nothing shows it, the picture is deleted.
    virtual void AppendBild(std::unique_ptr<CBild> bild);
};

/// A window (or anything else) that keeps a pointer to a picture and must drop it
/// when the picture dies.
class IBildObserver
{
public:
    /// Called from the picture's destructor, before any of its members are freed. The
    /// observer drops every reference to `pBild`; it must not keep or delete it. It may
    /// delete other pictures and (un)register observers meanwhile.
    virtual void RemoveBild(CBild* pBild) = 0;

protected:
    ~IBildObserver() = default;
};

/// Marks the code that runs while a window paints. Scopes nest; the painting state
/// lasts while at least one active scope exists. Paint handlers open one for their
/// whole body; the picture's drawing functions open one themselves when their painter
/// paints a window. Main thread only.
class CPaintScope
{
public:
    /// `active` false makes a scope that changes nothing (for code that only sometimes
    /// paints).
    explicit CPaintScope(bool active = true);
    ~CPaintScope();
    CPaintScope(const CPaintScope&) = delete;
    CPaintScope& operator=(const CPaintScope&) = delete;

    /// True while any active scope exists: no modal message may be shown now.
    static bool IsPainting();

private:
    bool m_bActive;
};

/// Sharpens `source` by unsharp masking (radius and depth both > 0; depth 1.0 = 100 %)
/// over the whole picture, channels blue, green and red, alpha copied. Returns a new
/// 32-bit ARGB picture of the same size, or a null image on failure.
using UnsharpMaskFunction = QImage (*)(const QImage& source, float radius, float depth);

/// The process-wide document pointer and the observer registry.
class BildServices
{
public:
    BildServices() = delete;

    /// The document picture records use (DocumentServices::pictureDocument), or null.
    static IBildDokument* GetDokument();

    /// Registers an observer; registering one twice keeps one entry. The observer must
    /// unregister before it dies.
    static void AddObserver(IBildObserver* pObserver);
    /// Unregisters an observer; unknown ones are ignored. Safe during a notification:
    /// an observer removed meanwhile is not called any more.
    static void RemoveObserver(IBildObserver* pObserver);
    /// Tells every registered observer, in registration order, that `pBild` dies.
    /// Observers registered during the call are not told about this picture.
    static void NotifyRemoveBild(CBild* pBild);

    /// The imaging library's unsharp mask (FeatureSlots::unsharpMask), or null. Without
    /// one the sharpened drawing functions draw the picture unsharpened.
    static UnsharpMaskFunction GetUnsharpMask();
};
