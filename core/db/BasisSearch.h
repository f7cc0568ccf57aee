#pragma once
// CBasisSearch: a search object, the contract between the search dialogs and the
// database access object. A dialog that closed with OK is handed to CKuvo::Search,
// which by the object's scope either reads every record of one or several databases
// and offers each to AddRecordIfMatch, or lets the object filter the shown list
// itself (Search, scopes 3 and 4). What a match is, and where kept records go, is the
// derived dialog's; the base decides nothing about matching.
//
// The dialogs (a widget library) derive from this class beside their dialog base; the
// core knows them only through it. What a search shows of the main window besides the
// status bar (its title while the walk runs, the percentage while it is minimised)
// goes through the three title hooks, whose defaults do nothing.
//
// A search over databases (scopes 1, 2 and 5) may test each row before a picture record
// is made of it: an object whose PretestsRows() is true is asked MatchRow with a cheap
// view of the row (core/db/RecordView.h), and only the rows it accepts become records
// for AddRecordIfMatch. On a large database most rows are thrown away, and making a
// record is most of what a row costs. An object that does not pretest gets every record,
// as before. NeedsAdditionalData() false lets the walk leave the additional-data table
// unread: the view then shows no additional data, and the records handed over carry
// none (CBild::FLAG_OHNE_ZUSATZ, so that writing one back keeps the stored ones).
//
// Main thread only, like the database layer that drives it.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class CBild;
class CBildArray;
class CMyWaitCursor;
class RecordView;

/// Where a search looks (CBasisSearch::m_nSearchScope).
enum SearchScope : int {
    SEARCH_AKTUELLE_DB = 1, ///< every record of the open database
    SEARCH_MEHRERE_DB = 2, ///< every record of each chosen registered database, in list order
    SEARCH_ANGEZEIGTE = 3, ///< the pictures of the shown list
    SEARCH_MARKIERTE = 4, ///< the selected pictures (flag 0x2) of the shown list
    SEARCH_VERZEICHNISSE = 5, ///< each chosen database folder, opened by path and read-only
};

class CBasisSearch
{
public:
    /// Scope 1, no chosen databases, no shown list.
    CBasisSearch() = default;
    virtual ~CBasisSearch() = default;

    CBasisSearch(const CBasisSearch&) = delete;
    CBasisSearch& operator=(const CBasisSearch&) = delete;

    /// Called by CKuvo::Search for every record it reads (scopes 1, 2 and 5). Takes
    /// ownership of `pBild` (never null): keeps it in a list or deletes it. The result
    /// carries no meaning for the caller.
    virtual bool AddRecordIfMatch(CBild* pBild) = 0;

    /// True when the object tests rows with MatchRow before records are made (scopes 1,
    /// 2 and 5). False by default: every row becomes a record for AddRecordIfMatch.
    virtual bool PretestsRows() const { return false; }
    /// Asked for every row when PretestsRows() is true: false drops the row, true makes
    /// the record and offers it to AddRecordIfMatch (which still decides). `row` is valid
    /// only during the call. The default accepts every row.
    virtual bool MatchRow(const RecordView& row);
    /// A test of rows with MatchRow's answers that may run on another thread, beside other
    /// tests made by this call, while the object waits for the walk: a walk may then split
    /// the table over the cores (each band its own test). It reads only RowParts() and
    /// never the additional data. Empty (the default): the rows are tested with MatchRow.
    virtual std::function<bool(const RecordView& row)> MakeThreadRowTest() const { return {}; }
    /// The walk tested the row of `key` with a test of MakeThreadRowTest and it passed: the
    /// record handed next to AddRecordIfMatch is that row's. Does nothing by default.
    virtual void RowAccepted(qint64 key) { Q_UNUSED(key); }
    /// What MatchRow reads of a row (RecordView::Teil): a walk may then read only those
    /// columns of the rows it drops. Everything by default.
    virtual quint32 RowParts() const;
    /// Which additional-data values MatchRow reads (RecordView::ZusatzTeil) when RowParts()
    /// holds TEIL_ZUSATZ. All of them by default.
    virtual quint32 RowAdditionalParts() const;
    /// Whether the rows' additional data (slots 9 to 12, ErfDatum, the six codes, the
    /// thesaurus numbers) are tested or kept. False lets a walk skip the additional-data
    /// table: views show none and the records come without them, marked
    /// CBild::FLAG_OHNE_ZUSATZ. True by default.
    virtual bool NeedsAdditionalData() const { return true; }
    /// True when MatchRow never accepts a row without additional data (its criteria ask
    /// for values only an additional-data row can hold): a walk may then leave such rows
    /// untested. False by default.
    virtual bool MatchesOnlyRowsWithAdditionalData() const { return false; }

    /// Scopes 3 and 4: false for a shown picture that is to leave the shown list. Must
    /// neither delete nor keep `bild`.
    virtual bool MatchPicture(const CBild& bild) = 0;

    /// The filter over the shown list (scopes 3 and 4), called only by CKuvo::Search.
    /// Walks the list set with SetBildArray from the last picture to the first and
    /// removes and deletes every picture MatchPicture rejects; with scope 4 first every
    /// picture that is not selected (MatchPicture is then asked of selected ones only).
    /// The order of the rest stays. Progress with label 191 at most once per
    /// CKuvo::GetFortschrittIntervall(); Esc stops the walk and leaves the pictures not
    /// yet walked in the list. Without a list nothing happens. Always true.
    virtual bool Search(CMyWaitCursor& warten);

    // ---- the main window's title while a walk runs ----

    /// The main window's title as it is now (remembered before a walk); empty by default.
    virtual QString GetHauptfensterTitel() const { return QString(); }
    /// Sets the main window's title (string 314 for a search over several databases,
    /// "%d%%" while minimised, the remembered title at the end). Does nothing by default.
    virtual void SetHauptfensterTitel(const QString& strTitel) { Q_UNUSED(strTitel); }
    /// True while the main window is minimised; false by default.
    virtual bool IsHauptfensterMinimiert() const { return false; }

    /// The shown list the filter of scopes 3 and 4 works on (not owned; null: none).
    void SetBildArray(CBildArray* pBildArray) { m_pBildArray = pBildArray; }
    CBildArray* GetBildArray() const { return m_pBildArray; }

    /// Where the search looks: a SearchScope value; other values search nothing.
    int m_nSearchScope = SEARCH_AKTUELLE_DB;
    /// Scope 2: the registry keys of the chosen databases; scope 5: their folders.
    QStringList m_csaDatenbanken;

private:
    CBildArray* m_pBildArray = nullptr;
};
