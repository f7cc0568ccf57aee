#pragma once
// CBildArray: an ordered list of pictures that owns them. The document's shown list is
// one (searches, imports, going to a picture and the command line fill it; the picture
// view draws it as a grid, the navigation walks it); search dialogs gather their results
// in others.
//
// Ownership: every CBild added to a list belongs to it and is deleted by DeleteAll or the
// destructor. RemoveBild, RemoveAt and RemoveAll hand the picture back to the caller
// without deleting it.
//
// Thumbnail memory. Thumbnails are the heavy part of a long list. The pictures make
// them on demand when they are drawn; the list frees them again so that all lists
// together keep at most a byte budget of thumbnails:
//   budget = percent x available physical memory / 100, clamped to
//            [THUMBNAIL_BUDGET_MIN, THUMBNAIL_BUDGET_MAX],
// where the available memory is MemAvailable of /proc/meminfo (sysinfo's free and
// buffer memory as fall-back) at the moment SetMaxThumbnails is called. The clamps are
// 100 and 10,000 thumbnails of 40,960 bytes, the amounts the program always allowed;
// what is held is measured by the thumbnails' real sizes (QImage::sizeInBytes), because
// a 200 x 200 thumbnail in 32 bits takes four times the 40 KB once assumed. Which
// thumbnails go first:
//   - LimitThumbnails (after a picture's thumbnail was made or drawn): when the list holds
//     more than the budget, thumbnails far from that picture are freed until it fits: for
//     a picture in the second half of the list those from the start of the list up to it,
//     then, for every picture, those from the end of the list down to it, and the
//     picture's own last. A picture that is not in the list frees only its own.
//   - FreeThumbnailsOutside (after the grid was laid out or scrolled): keeps the visible
//     range and FREE_KEEP_MARGIN elements on either side, frees from the start of the list
//     upwards, then from the end downwards, until the list fits its budget.
// The budget is one process-wide value (main thread only, like the lists).
//
// Sort. Sort orders the list by up to any number of keys (the sort dialog offers five),
// each ascending or descending, with the codes 1 to 12 and 101 to 111 (SORT_... below);
// other codes compare equal. The sort is stable: pictures equal in every key keep their
// order. Texts compare by per-character case folding (the length never changes, "ß" stays
// "ß", "Ä" equals "ä"); numbers compare three-way (no subtraction that could overflow);
// dates chronologically, with pictures without a valid date (null or invalid) before every
// dated picture in ascending order. Codes 107 to 111 compare the texts of the additional-
// data codes as the value lists in "KeyWort.ini" give them (CBilddatenhelper); a code
// without an entry compares as the empty text.
// The sort itself runs in CBildSortierer (core/list/BildSortierer.h): it copies the keys
// out of the pictures once per sort and gives the order std::stable_sort with Compare
// would give.
//
// What the list tells the document that shows it (view resets, the saved list) goes
// through IBildArrayDokument, which the owner installs with SetDokument; progress, wait
// cursor and user texts go through CRueckmeldung and CMyWaitCursor.
//
// Main thread only.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>
#include <array>
#include <memory>
#include <vector>

class CBild;

/// The document's side of a shown list. The document installs itself on its list with
/// CBildArray::SetDokument and removes itself before it dies. Called on the main thread.
class IBildArrayDokument
{
public:
    /// View hint "reset the views" (hint object null).
    static constexpr int HINT_RESET = 15;

    /// Sends `hint` (hint object null) to every view of the document.
    virtual void UpdateAllViews(int hint) = 0;
    /// Forgets the saved shown list (the one restored after a temporary list).
    virtual void ClearSavedList() = 0;

protected:
    ~IBildArrayDokument() = default;
};

/// Frees the thumbnail bitmap of `pBild` (CBild::FreeThumbnail); its stored thumbnail
/// size stays. Null does nothing.
void FreeBildThumbnail(CBild* pBild);
/// Bytes of the thumbnail bitmap `bild` holds (QImage::sizeInBytes); 0 when it holds none.
qint64 BildThumbnailBytes(const CBild& bild);

class CBildArray
{
public:
    // Sort key codes.
    static constexpr int SORT_BESCHREIBUNG = 1; ///< text slot 0
    static constexpr int SORT_HERKUNFT = 2; ///< text slot 1
    static constexpr int SORT_SUCH1 = 3; ///< text slot 2
    static constexpr int SORT_SUCH2 = 4; ///< text slot 3
    static constexpr int SORT_BEMERKUNG = 5; ///< text slot 4
    static constexpr int SORT_PFAD = 6; ///< full path of the picture file, as text
    static constexpr int SORT_DATUM = 7; ///< Datum
    static constexpr int SORT_PIXEL = 8; ///< width x height
    static constexpr int SORT_FRAMES = 9; ///< frame count
    static constexpr int SORT_SORTNR = 10; ///< sort number
    static constexpr int SORT_TAG = 11; ///< day of the month of Datum (-1 without a valid date)
    static constexpr int SORT_MONAT = 12; ///< month of Datum (-1 without a valid date)
    static constexpr int SORT_SIGNATUR = 101; ///< text slot 9
    static constexpr int SORT_BESTELLNUMMER = 102; ///< text slot 10
    static constexpr int SORT_BENUTZERNAME = 103; ///< text slot 11
    static constexpr int SORT_ERFBEMERKUNG = 104; ///< text slot 12
    static constexpr int SORT_ERFDATUM = 105; ///< ErfDatum
    static constexpr int SORT_DATUM_ZUSATZ = 106; ///< Datum, as code 7
    static constexpr int SORT_BILDTYP = 107; ///< Bildtyp through the value list "BILDTYP"
    static constexpr int SORT_AUFNAHME = 108; ///< Aufnahme through "AUFNAHME"
    static constexpr int SORT_BEWERTUNG = 109; ///< Bewertung through "BEWERTUNG"
    static constexpr int SORT_FOTOGRAF = 110; ///< Fotograf through "FOTOGRAF"
    static constexpr int SORT_RECHTE = 111; ///< Rechte through "RECHTE"

    /// Thumbnail budget clamps in bytes (100 and 10,000 thumbnails of 40,960 bytes).
    static constexpr qint64 THUMBNAIL_BUDGET_MIN = 100 * 40960LL;
    static constexpr qint64 THUMBNAIL_BUDGET_MAX = 10000 * 40960LL;
    /// Elements on either side of the visible range whose thumbnails stay.
    static constexpr qsizetype FREE_KEEP_MARGIN = 50;

    /// The keys of one sort and the value lists they need. Sort builds one and hands it
    /// to every comparison; nothing of a sort is kept process-wide.
    struct SortKeys
    {
        struct Key
        {
            int code = 0;
            bool ascending = true;
        };
        std::vector<Key> keys;
        /// Value lists of the codes 107 to 111 (index code - 107), indexed by the
        /// additional-data code; empty when not loaded.
        std::array<QStringList, 5> valueLists;
    };

    /// An empty list; recomputes the thumbnail budget at 20 percent.
    CBildArray();
    /// Deletes every picture (DeleteAll without telling the document, which is being
    /// destroyed when its list is).
    ~CBildArray();
    CBildArray(const CBildArray&) = delete;
    CBildArray& operator=(const CBildArray&) = delete;

    // ---- the list ----

    qsizetype GetSize() const { return qsizetype(m_Bilder.size()); }
    qsizetype GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_Bilder.empty(); }
    /// Last valid index, -1 for an empty list.
    qsizetype GetUpperBound() const { return GetSize() - 1; }
    /// Element `index`; null when the index is out of range.
    CBild* GetAt(qsizetype index) const;
    CBild* operator[](qsizetype index) const { return GetAt(index); }
    std::vector<CBild*>::const_iterator begin() const { return m_Bilder.begin(); }
    std::vector<CBild*>::const_iterator end() const { return m_Bilder.end(); }

    /// Appends `pBild` and returns its index; the list owns it from now on. Null is not
    /// taken (-1).
    qsizetype Add(CBild* pBild);
    /// Inserts `pBild` before `index` (clamped to 0 … size); the list owns it. Null is not
    /// taken.
    void InsertAt(qsizetype index, CBild* pBild);
    /// Removes `count` elements from `index` without deleting them (the caller takes them
    /// over); the range is clipped to the list.
    void RemoveAt(qsizetype index, qsizetype count = 1);
    /// Empties the list without deleting the pictures (the caller has taken them over).
    void RemoveAll();
    /// Removes every element `i` with `remove[i]` true in one pass, without deleting them;
    /// the rest keep their order, and elements beyond the end of `remove` stay. Returns the
    /// removed pictures in list order: the caller takes them over (and frees them only
    /// after this call, so that a dying picture never meets itself in the list).
    std::vector<CBild*> RemoveWhere(const std::vector<bool>& remove);
    /// Makes room for `count` elements.
    void Reserve(qsizetype count);

    /// Removes the first element equal to `pBild` without deleting it; false when the list
    /// does not hold it.
    bool RemoveBild(CBild* pBild);
    /// Index of `pBild`; -1 when absent.
    qsizetype Find(const CBild* pBild) const;

    /// Deletes every picture and empties the list. On a non-empty list it first clears
    /// every picture's selected flag and sends the reset hint, shows progress ("Speicher-
    /// freigabe ...", moved at most once a second) and a wait cursor while deleting, sends
    /// the reset hint again afterwards and, with `clearSavedList`, clears the document's
    /// saved list. An empty list sends no hint and shows nothing, but its saved list is
    /// cleared all the same when asked.
    void DeleteAll(bool clearSavedList = true);

    /// A number that changes whenever the list's members or order change, and when
    /// DeleteAll clears the selected flags: whoever caches something computed from the
    /// list (the document's count of selected pictures) compares it to know when to
    /// compute again. Never the same for two different states of one list object.
    quint64 GetStand() const { return m_nStand; }

    /// Installs the document that shows this list (null: none; nothing is told then).
    void SetDokument(IBildArrayDokument* pDokument) { m_pDokument = pDokument; }
    IBildArrayDokument* GetDokument() const { return m_pDokument; }

    // ---- thumbnail memory ----

    /// Recomputes the process-wide budget from the physical memory available now:
    /// BerechneThumbnailBudget(GetAvailablePhysicalMemory(), percent). Reading a database
    /// does it; a budget fixed in ProcessSettings::thumbnailBudget takes precedence.
    static void SetMaxThumbnails(int percent);
    /// percent x availableBytes / 100, clamped to [THUMBNAIL_BUDGET_MIN,
    /// THUMBNAIL_BUDGET_MAX]; negative inputs count as 0.
    static qint64 BerechneThumbnailBudget(qint64 availableBytes, int percent);
    /// The budget in bytes: ProcessSettings::thumbnailBudget when set (tests; not clamped,
    /// negative counts as 0), else the one computed last (THUMBNAIL_BUDGET_MIN before).
    static qint64 GetMaxThumbnailBytes();
    /// Physical memory available to new allocations in bytes: MemAvailable of
    /// /proc/meminfo, else sysinfo's free + buffer memory; 0 when neither answers.
    static qint64 GetAvailablePhysicalMemory();

    /// Bytes of the thumbnails the pictures of this list hold now.
    qint64 GetThumbnailBytes() const;

    /// After `pBild`'s thumbnail was made or drawn: when the list's thumbnails exceed the
    /// budget, frees thumbnails (order: see the overview) until they fit. Nothing happens
    /// when `pBild` holds no thumbnail.
    void LimitThumbnails(CBild* pBild);
    /// After the grid showed the elements `first` to `last`: when the list's thumbnails
    /// exceed the budget, frees those outside first - FREE_KEEP_MARGIN … last +
    /// FREE_KEEP_MARGIN, from the start upwards, then from the end downwards, until they
    /// fit.
    void FreeThumbnailsOutside(qsizetype first, qsizetype last);
    /// `pBild`'s thumbnail was freed outside the list's own limits: it no longer counts.
    void ThumbnailFreigegeben(CBild* pBild);

    // ---- sort ----

    /// Sorts the list in place by `count` keys: `codes[i]` (SORT_...) ascending when
    /// `ascending[i]` is non-zero, else descending; the first key that differs decides,
    /// pictures equal in all keys keep their order. Nothing happens for a count below 1, a
    /// missing array, or a code 0 met before the first code 6 (codes are scanned from the
    /// first; a 0 after a 6 just compares equal). With code 6 every path is computed once
    /// per sort. Codes 107 to 111 read their value list from "KeyWort.ini" once per sort.
    void Sort(const int* codes, const int* ascending, int count);

    /// Three-way comparison of two pictures by `keys`: < 0 when `left` goes first, > 0
    /// when `right` does, 0 when they are equal in every key.
    static int Compare(const CBild& left, const CBild& right, const SortKeys& keys);
    /// Three-way comparison of one key code in ascending order (unknown codes: 0).
    static int CompareKey(const CBild& left, const CBild& right, int code, const SortKeys& keys);

private:
    /// Which pictures hold a thumbnail, where they stand and the bytes they were counted
    /// with, so that a drawn thumbnail costs O(1) and freeing O(freed), not O(list).
    class ThumbnailBuch;
    /// The book, built from the list on first use after the list changed.
    ThumbnailBuch& Buch();
    /// The list's order or members changed: the book is built anew when next needed.
    void BuchVerwerfen();

    std::vector<CBild*> m_Bilder;
    IBildArrayDokument* m_pDokument = nullptr;
    std::unique_ptr<ThumbnailBuch> m_pBuch;
    quint64 m_nStand = 0;
};
