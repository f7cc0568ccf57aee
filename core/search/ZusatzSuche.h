#pragma once
// ZusatzSuche: the extended search without its dialog. It holds what the user asks of a
// picture's additional data (signature, order number, user name, capture remark, capture
// and picture date ranges, the five value-list codes, the medium bits, thesaurus ids, the
// sort field of the result), reads and stores it in [Search] and [Sort], decides which
// pictures match, and puts the found pictures into the shown list, sorted.
//
// The dialog "Bilder suchen (erweiterte Suche)" (search library) derives from it beside its
// widget base and fills the criteria from its controls.
//
// A value-list code as a criterion: 0 asks nothing, LEER_CODE (255, "[*LEER*]") asks for an
// empty field (code 0), any other code for that code. Thesaurus id 65535
// (ThesaurusDatei::LEER_ID) stands for "no term": a picture without any thesaurus id holds it.
//
// A search over databases tests each row before a record is made of it (MatchRow, the same
// test as MatchRecord), so only hits cost a record.
//
// Ownership: the shown list is the document's and outlives the object. Records handed to
// AddRecordIfMatch end in that list, in the gathered list (scopes 2 and 5, owned here and
// freed with the object unless ShowResult took them over) or are deleted at once. Main
// thread only, like the list and the database layer.

#include "core/db/BasisSearch.h"
#include "core/search/SearchHelper.h"
#include "platform/values/OleDateTime.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <memory>
#include <optional>
#include <vector>

class CBild;
class CBildArray;
class RecordView;

/// What the extended search asks for. The stored members carry their [Search]/[Sort] keys.
struct ZusatzSuchKriterien
{
    QString m_signatur; ///< [Search] Signatur
    QString m_bestellnummer; ///< [Search] Bestellnummer
    QString m_benutzername; ///< [Search] Benutzername
    QString m_erfBemerkung; ///< [Search] ErfBemerkung
    QString m_erfDatumVon; ///< [Search] ErfDatumVon, as typed (at most 10 characters)
    QString m_erfDatumBis; ///< [Search] ErfDatumBis
    QString m_quelleDatumVon; ///< [Search] QuelleDatumVon
    QString m_quelleDatumBis; ///< [Search] QuelleDatumBis
    /// The four dates as read at OK; null: no bound. The test reads only these.
    COleDateTime m_erfVon = COleDateTime::Null();
    COleDateTime m_erfBis = COleDateTime::Null();
    COleDateTime m_quelleVon = COleDateTime::Null();
    COleDateTime m_quelleBis = COleDateTime::Null();
    quint8 m_bildtyp = 0; ///< [Search] Bildtyp
    quint8 m_aufnahme = 0; ///< [Search] Aufnahme
    quint8 m_bewertung = 0; ///< [Search] Bewertung
    quint8 m_fotograf = 0; ///< [Search] Fotograf
    quint8 m_rechte = 0; ///< [Search] Rechte
    quint8 m_medium = 0; ///< [Search] Medium: 1 Dia, 2 Foto, 4 Großdia
    bool m_oder = false; ///< [Search] UndOderZus: false UND, true ODER
    bool m_umdrehen = false; ///< [Search] NotZus: "Suchergebnis umdrehen"
    QList<quint16> m_thesaurus; ///< [Search] Thesaurus: the ids joined by ","
    bool m_thesaurusOder = true; ///< [Search] UndOderThes: false UND, true ODER
    int m_sortNr = 0; ///< [Sort] SortNr2: 0 as read, n sorts by key 100 + n (1 to 11)
    bool m_aufsteigend = false; ///< [Sort] SortRichtung2
};

class ZusatzSuche : public CBasisSearch
{
public:
    /// The code that asks for an empty value-list field.
    static constexpr quint8 LEER_CODE = 255;
    /// The highest sort radio (Rechte, key 111).
    static constexpr int MAX_SORTNR = 11;

    /// A search whose result goes to `angezeigte` (the document's shown list; the filter of
    /// scopes 3 and 4 works on it too). Nothing asked, UND, not inverted, thesaurus ODER, no
    /// sort, descending, no result list yet.
    explicit ZusatzSuche(CBildArray& angezeigte);
    ~ZusatzSuche() override;

    ZusatzSuchKriterien& Kriterien() { return m_kriterien; }
    const ZusatzSuchKriterien& Kriterien() const { return m_kriterien; }

    /// Reads every stored criterion with its default from the program's profile. A code
    /// outside 0 to 255 reads as 0, medium bits outside 1, 2, 4 are dropped, a sort radio
    /// outside 0 to 11 reads as 0; the thesaurus ids as ThesaurusIdsAusText reads them. The
    /// four dates are taken as text only (their values are set at OK).
    void ReadSettings();
    /// Stores the criteria in [Sort] and [Search] through the profile's checked writers
    /// (nothing while the profile is read-only).
    void WriteSettings() const;

    /// The ids of a stored "Thesaurus" text: its fields split at ",", up to the first empty
    /// one, each read as a leading decimal number; a field outside 1 to 65535 (no number,
    /// 0, negative, too large) is skipped, since no picture holds such an id.
    static QList<quint16> ThesaurusIdsAusText(const QString& strText);
    /// The ids as stored: decimal numbers joined by ",".
    static QString ThesaurusIdsAlsText(const QList<quint16>& ids);

    /// Compiles the four search texts (case aside), fixes which criteria are given (the
    /// criteria must not change afterwards, "Suchergebnis umdrehen" aside), takes the sort
    /// request from the criteria and calls InitResultArray.
    void PrepareSearch();
    /// Only the first time: takes the shown list as the result list; for scopes 1, 2 and 5
    /// deletes its pictures and clears the saved list (scopes 3 and 4 filter it in place).
    void InitResultArray();

    /// The test of the fifteen criteria with UND or ODER (not inverted).
    bool MatchRecord(const CBild& bild) const;

    /// Scope 2 and 5: appends the gathered records; then sorts the result list by the sort
    /// request ("Sortieren ..." in the status bar meanwhile). Without a sort key the order
    /// stays as read. Sends no view hint.
    void ShowResult();

    // ---- CBasisSearch ----
    bool AddRecordIfMatch(CBild* pBild) override;
    bool MatchPicture(const CBild& bild) override;
    bool PretestsRows() const override { return true; }
    bool MatchRow(const RecordView& row) override;
    /// The additional data, and the picture date when a source date is given.
    quint32 RowParts() const override;
    /// Only the values of the given criteria.
    quint32 RowAdditionalParts() const override;
    /// True when a picture without additional data (empty texts, no capture date, codes 0,
    /// no thesaurus ids) fails the test, inverted as asked, and no source date is asked
    /// (the picture date is not additional data). Meaningful after PrepareSearch.
    bool MatchesOnlyRowsWithAdditionalData() const override;

protected:
    ZusatzSuchKriterien m_kriterien;

private:
    template<typename Felder> bool Pruefe(const Felder& felder) const;
    std::vector<int> GegebeneKriterien() const;

    CBildArray& m_angezeigte;
    CBildArray* m_pErgebnis = nullptr;
    std::vector<std::unique_ptr<CBild>> m_gesammelt;
    int m_sortKey = 0;
    bool m_sortAufsteigend = false;
    // Compiled at PrepareSearch: Signatur, Bestellnummer, Benutzername, ErfBemerkung.
    CSearchHelper::Ausdruck m_ausdruecke[4];
    // The given criteria (1 to 15) as PrepareSearch found them.
    std::vector<int> m_gegeben;
    bool m_bVorbereitet = false;
    // The key of the row MatchRow accepted last, until its record arrives.
    std::optional<qint64> m_angenommeneZeile;
};
