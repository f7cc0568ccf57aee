#pragma once
// TextSuche: the text search without its dialog. It holds what the user asks for (the
// search texts, the date and size bounds, the formats, the Kurzfassung mark, the day and
// month windows, the sort key), reads and stores it in [Search] and [Sort], decides which
// pictures match, and puts the found pictures into the shown list, sorted.
//
// The dialog "Bilder suchen" (search library) derives from it beside its widget base and
// fills the criteria from its controls; the document's loader drives an unshown one: every
// record of the open database by sort number, or what a show's settings file selects.
//
// A search over databases tests each row before a record is made of it (MatchRow on the
// engine's row view, the same test as MatchRecord), so only hits cost a record.
//
// Ownership: the shown list is the document's and outlives the object. Records handed to
// AddRecordIfMatch end in that list, in the gathered list (scopes 2 and 5, owned here and
// freed with the object unless ShowResult took them over) or are deleted at once. Main
// thread only, like the list and the database layer.

#include "core/db/BasisSearch.h"
#include "core/search/SearchHelper.h"

#include <QtCore/QString>
#include <memory>
#include <optional>
#include <vector>

class CBild;
class CBildArray;
class PrivateProfile;
class RecordView;

/// What the text search asks for. The stored members carry their [Search]/[Sort] keys; the
/// day and month windows and the Schlüsselwort text are never stored.
struct TextSuchKriterien
{
    QString m_beschreibung; ///< [Search] Beschreibung
    QString m_herkunft; ///< [Search] Herkunft
    QString m_such1; ///< [Search] Such1
    QString m_such2; ///< [Search] Such2
    QString m_bemerkung; ///< [Search] Bemerkung
    QString m_dateiname; ///< [Search] Dateiname, tested against the picture's full path
    QString m_schluesselwort; ///< tested against the memo text; not stored
    QString m_datumVon; ///< [Search] BilddatumVon, "TT.MM.JJJJ" or empty
    QString m_datumBis; ///< [Search] BilddatumBis
    QString m_pixelVon; ///< [Search] BildsizeVon, a decimal pixel count or empty
    QString m_pixelBis; ///< [Search] BildsizeBis
    int m_sortKey = 0; ///< [Sort] SortNr: CBildArray::SORT_... 0 to 10 (0: as read)
    bool m_aufsteigend = false; ///< [Sort] SortRichtung
    bool m_oder = false; ///< [Search] UndOder: false UND, true ODER
    bool m_umdrehen = false; ///< [Search] Not: "Suchergebnis umdrehen"
    bool m_hochformat = true; ///< [Search] Hochformat
    bool m_querformat = true; ///< stored under [Search] Quadratisch (as existing files hold it)
    bool m_quadratisch = true; ///< stored under [Search] Querformat
    bool m_kurzfassung = false; ///< [Search] Kurzfassung: only pictures with the mark
    bool m_tagFenster = false; ///< day-of-month window on
    int m_tagVon = 1; ///< 1 to 31
    int m_tagBis = 31;
    bool m_monatFenster = false; ///< month window on
    int m_monatVon = 1; ///< 1 to 12
    int m_monatBis = 12;
};

class TextSuche : public CBasisSearch
{
public:
    /// A search whose result goes to `angezeigte` (the document's shown list; the filter of
    /// scopes 3 and 4 works on it too). All texts empty, sort key 0 descending, UND, not
    /// inverted, all formats, no Kurzfassung, windows off, take-all off, no result list yet.
    explicit TextSuche(CBildArray& angezeigte);
    ~TextSuche() override;

    TextSuchKriterien& Kriterien() { return m_kriterien; }
    const TextSuchKriterien& Kriterien() const { return m_kriterien; }

    /// Switches take-all off and reads every stored criterion with its default from the
    /// program's profile, or with `strDatei` non-empty from that settings file alone (the
    /// program's profile is never switched). What is read is defended, since a show's file
    /// comes from outside: a sort code outside 0 to 10 reads as 0, a pixel count is read as
    /// a 64-bit number and clamped to 0 ... 65535 x 65535, a date is taken as it stands (a
    /// bound that is no date stays open in the test). Windows go off.
    void ReadSettings(const QString& strDatei = QString());
    /// Stores the criteria in [Sort] and [Search] of the program's profile through its
    /// checked writers (nothing while the profile is read-only). Schlüsselwort and the
    /// windows are not stored.
    void WriteSettings() const;

    /// Compiles the seven search texts, takes the sort request from the criteria and calls
    /// InitResultArray.
    void PrepareSearch();
    /// Only the first time: takes the shown list as the result list; for scopes 1, 2 and 5
    /// deletes its pictures and clears the saved list (scopes 3 and 4 filter it in place).
    void InitResultArray();
    /// Sort by `nKey` (CBildArray::SORT_...), ascending.
    void SetSortKey(int nKey);
    /// Every record read is taken, untested.
    void SetTakeAll();
    /// Take-all off and the Kurzfassung criterion on.
    void SetOnlyKurzfassung();

    /// The test of the thirteen criteria with UND or ODER (not inverted).
    bool MatchRecord(const CBild& bild) const;

    /// Scope 2 and 5: appends the gathered records; then sorts the result list by the sort
    /// request ("Sortieren ..." in the status bar meanwhile). Sends no view hint.
    void ShowResult();

    // ---- CBasisSearch ----
    bool AddRecordIfMatch(CBild* pBild) override;
    bool MatchPicture(const CBild& bild) override;
    /// True unless take-all is on (nothing to test) or a Dateiname text is given: the path
    /// of a picture in the store needs the database the record comes from, which a row
    /// does not know.
    bool PretestsRows() const override;
    bool MatchRow(const RecordView& row) override;
    /// MatchRow's test without its bookkeeping, for a walk split over the cores: it reads
    /// the criteria and the compiled expressions only. Empty when rows are not pretested.
    std::function<bool(const RecordView& row)> MakeThreadRowTest() const override;
    void RowAccepted(qint64 key) override;
    /// The texts of the given text criteria, the option string for the Kurzfassung mark, the
    /// date for the date criteria, the size for a format left out or a size bound.
    quint32 RowParts() const override;

protected:
    TextSuchKriterien m_kriterien;

private:
    /// The criteria of MatchRecord over what `Felder` reads of a record or a row.
    template<typename Felder> bool Pruefe(const Felder& felder) const;

    CBildArray& m_angezeigte;
    CBildArray* m_pErgebnis = nullptr;
    std::vector<std::unique_ptr<CBild>> m_gesammelt;
    bool m_takeAll = false;
    int m_sortKey = 0;
    bool m_sortAufsteigend = false;
    // Compiled at PrepareSearch: Beschreibung, Herkunft, Such1, Such2, Dateiname,
    // Bemerkung, Schlüsselwort.
    CSearchHelper::Ausdruck m_ausdruecke[7];
    // The key of the row MatchRow accepted last, until its record arrives.
    std::optional<qint64> m_angenommeneZeile;
    // Carries a row's picture size into the size tests, which take a record.
    std::unique_ptr<CBild> m_pZeilenGroesse;
};
