#pragma once
// CDokumentSuche: the search object with which the document fills its shown list with every
// record of the open database, for a command-file show or the folder of a named file. It is
// the text search's loader without its dialog: nothing is shown, the scope stays the open
// database, and what it takes goes straight into the document's shown list.
//
// By default every record read is taken and the list is sorted by sort number, ascending. A
// show's settings file may choose another sort key and direction ([Sort] SortNr and
// SortRichtung, the keys the text search stores), and the show may ask for the pictures
// marked "Kurzfassung" only. Other criteria come with the search dialogs; until then a
// settings file's [Search] keys are not read.
//
// Records keep their additional data (NeedsAdditionalData stays true): the shown list is
// edited afterwards, and a record read without them would have to be read again first.
//
// Ownership: the shown list is the document's and outlives the object; every record handed
// to AddRecordIfMatch ends up in that list or is deleted at once. The object lives on the
// caller's stack for one search. Main thread only, like the list and the database layer.

#include "core/db/BasisSearch.h"

#include <QtCore/QString>

class CBild;
class CBildArray;

class CDokumentSuche : public CBasisSearch
{
public:
    /// A search of the open database into `ergebnis` (the document's shown list), taking
    /// every record, sorted by sort number ascending. The list is not touched before
    /// InitResultArray.
    explicit CDokumentSuche(CBildArray& ergebnis);

    /// Deletes every shown picture and clears the saved list (the views are reset): the
    /// search fills the list afresh. Call before CKuvo::Search.
    void InitResultArray();

    /// Sort the result by `nCode` (a CBildArray::SORT_... code), ascending.
    void SetSortKey(int nCode);
    /// The filter off: every record read is taken.
    void SetTakeAll();
    /// The filter on: only records carrying the "Kurzfassung" mark (CBild::FLAG_MARKED).
    void SetOnlyKurzfassung();

    /// Reads the sort key and direction from the settings file `strPfad` ([Sort] SortNr,
    /// default 7, and SortRichtung, default 1 = ascending), as the text search stored them.
    /// The program's profile is not involved. A missing file or key gives the defaults; a
    /// key outside the codes the text search offers (0 to 10) leaves the order as read.
    /// An empty path reads nothing and returns false.
    bool ReadSettings(const QString& strPfad);

    /// After CKuvo::Search: sorts the shown list by the chosen key and direction, with the
    /// status text "Sortieren ..." while it runs. Sends no view hint: the caller tells the
    /// views that the list changed.
    void ShowResult();

    int GetSortKey() const { return m_nSortKey; }
    bool IsAufsteigend() const { return m_bAufsteigend; }
    bool IsNurKurzfassung() const { return m_bNurKurzfassung; }

    // ---- CBasisSearch ----

    /// Appends `pBild` to the shown list when it passes the filter, else deletes it.
    bool AddRecordIfMatch(CBild* pBild) override;
    /// The filter's test, for a search over the shown list.
    bool MatchPicture(const CBild& bild) override;

private:
    CBildArray& m_ergebnis;
    int m_nSortKey;
    bool m_bAufsteigend = true;
    bool m_bNurKurzfassung = false;
};
