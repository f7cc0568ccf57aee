#pragma once
// What storing an edited bitmap as a new picture (CBild::AddBitmapAsNewBild) needs of
// the document and its database, without knowing them: whether the open database may
// be written and keeps copies of its picture files, adding and (to undo a half-finished
// add) deleting a record, the store path of a new picture file, the save dialog of a
// linking database, the shown list and the view hints.
//
// The document installs its implementation once with BildAblage::Set when it is created
// and removes it (null) before it dies; tests install a fake. Without one, adding fails
// and nothing pretends to have worked.
//
// Main thread only: the installed pointer is a plain process-wide value.

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <memory>

class CBild;

class IBildAblage
{
public:
    virtual ~IBildAblage() = default;

    /// True when a database is open and may be written.
    virtual bool IsDatenbankWritable() const = 0;
    /// True when the open database keeps copies of its pictures in its store; false when
    /// it only links to files elsewhere (the record then names its file in `Dateiname`).
    virtual bool KeepsCopies() const = 0;

    /// Sends view hint `hint` to every view (13 store pending text edits, 15 reset the
    /// views, 11 the shown list changed).
    virtual void UpdateAllViews(int hint) = 0;

    /// Stores `bild` as a new record of the open database, with its thumbnail (the
    /// record holds one). Returns the new key, which is also set in the record; 0 when
    /// the record could not be stored completely (then no row of it is left).
    virtual qint64 AddBild(CBild& bild) = 0;
    /// Deletes every row of picture `key` in the open database (to take back an add
    /// whose picture file could not be written). True when nothing of it is left.
    virtual bool DeleteBild(qint64 key) = 0;
    /// Full store path for the file of the new picture `key` with `extension`
    /// ("<folder>/%04d/%04d.<ext>"), its folder created. Empty on failure, which the
    /// implementation has already shown to the user.
    virtual QString MakeBildPath(qint64 key, const QString& extension) = 0;

    /// The picture save dialog with its property choice (`withProperties` in and out),
    /// for a database that links to files elsewhere. Empty when cancelled.
    virtual QString DlgBildSave(bool& withProperties) = 0;

    /// Takes `bild` into the shown list (at its end) and updates the picture-count and
    /// marked-count panes.
    virtual void AppendBild(std::unique_ptr<CBild> bild) = 0;
};

/// The process-wide store services.
class BildAblage
{
public:
    BildAblage() = delete;

    /// Installs `p` (not owned; null removes it); returns the one installed before.
    static IBildAblage* Set(IBildAblage* p);
    /// The installed services, or null.
    static IBildAblage* Get();
};
