#pragma once
// BILDDATEN_EINTRAG: the texts and values of one picture on its way into the database,
// before a CBild exists for it. The importers fill one per picture: the exchange-file
// import and the clipboard and drop import unpack packed records into it
// (CUtilExport::UnpackExportBild), the text import and the main frame fill it by hand.
// CUtilExport::BildDatenEintragToBild copies it into the picture record.
//
// CBildDatenArray holds the records of one import run and owns them; the import walks it
// in step with its file list (entry i belongs to file i).
//
// Plain data, no thread affinity; the importers use it on the main thread.
//
// Field names: the import documentation calls Memo1 "Schluesselwort", Markiert
// "Kurzfassung", Extra1-5 "Zusatz1-5" and AnzThesaurus "ThesaurusAnzahl"; the record keeps
// the names the rest of the program already uses. BildDatenFeld numbers the 27 fields in
// the documentation's order, and kBildDatenSchluessel gives the key each field has in a
// picture section of a text file ("Korvinax.txt", the text import).

#include "platform/values/OleDateTime.h"

#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtCore/QtGlobal>
#include <array>
#include <memory>
#include <optional>
#include <vector>

struct BILDDATEN_EINTRAG
{
    /// Room for thesaurus numbers; the exchange and clipboard records carry as many.
    static constexpr int THESAURUS_MAX = 10;

    QString Herkunft; ///< text slot 1
    QString Beschreibung; ///< text slot 0
    QString Such1; ///< text slot 2
    QString Such2; ///< text slot 3
    QString Bemerkung; ///< text slot 4
    COleDateTime Datum = COleDateTime::Null(); ///< date of the picture with its status
    QString Memo1; ///< text slot 8
    qint32 Sort = 0; ///< sort number
    qint32 Markiert = 0; ///< the stored marker (picture flag 0x8): non-zero = set
    QString Signatur; ///< text slot 9
    QString Bestellnummer; ///< text slot 10
    QString Benutzername; ///< text slot 11
    QString ErfBemerkung; ///< text slot 12
    QString Extra1; ///< text slot 14
    QString Extra2; ///< text slot 15
    QString Extra3; ///< text slot 16
    QString Extra4; ///< text slot 17
    QString Extra5; ///< text slot 18
    COleDateTime ErfDatum = COleDateTime::Null(); ///< date of the additional data with its status
    quint8 AnzThesaurus = 0; ///< how many of Thesaurus are meaningful, at most THESAURUS_MAX
    std::array<quint16, THESAURUS_MAX> Thesaurus {}; ///< thesaurus numbers; the rest 0
    // The six additional-data codes, in the picture record's order.
    quint8 Medium = 0;
    quint8 Bildtyp = 0;
    quint8 Aufnahme = 0;
    quint8 Bewertung = 0;
    quint8 Fotograf = 0;
    quint8 Rechte = 0;

    /// The text of picture-record slot `slot` (0-4, 8-12, 14-18, the CBild::TEXT_*
    /// numbers); null for a slot the record does not carry (5, 6, 7, 13, out of range).
    QString* Text(int slot);
    const QString* Text(int slot) const;
};

/// Empties all fifteen texts of `pEintrag`, gives both dates the null status (their values
/// stay), and zeroes the sort number, the mark, the thesaurus count and its ten numbers and
/// the six codes. A producer clears each new record before it fills it, so a field its
/// source does not name ends empty, null or 0. A null pointer is ignored.
void ClearBildDatenEintrag(BILDDATEN_EINTRAG* pEintrag);

/// The record's 27 fields, numbered in the import documentation's order.
enum class BildDatenFeld {
    Herkunft = 1,
    Beschreibung,
    Such1,
    Such2,
    Bemerkung,
    Datum,
    Memo1, ///< "Schluesselwort"
    Sort,
    Markiert, ///< "Kurzfassung"
    Signatur,
    Bestellnummer,
    Benutzername,
    ErfBemerkung,
    Extra1, ///< "Zusatz1"; Extra2-5 follow
    Extra2,
    Extra3,
    Extra4,
    Extra5,
    ErfDatum,
    AnzThesaurus, ///< "ThesaurusAnzahl"
    Thesaurus,
    Medium,
    Bildtyp,
    Aufnahme,
    Bewertung,
    Fotograf,
    Rechte,
};

/// One key of a picture section of a text file and the field it fills.
struct BildDatenSchluessel
{
    const char16_t* schluessel;
    BildDatenFeld feld;
};

/// The keys of the text import, in field order. The five Extra texts have none (only packed
/// records carry them); "Thesaurus" fills count and numbers together (the numbers joined by
/// ",") and stands in the table for the numbers.
inline constexpr BildDatenSchluessel kBildDatenSchluessel[] = {
    { u"Herkunft", BildDatenFeld::Herkunft },
    { u"Beschreibung", BildDatenFeld::Beschreibung },
    { u"Suchbegriff1", BildDatenFeld::Such1 },
    { u"Suchbegriff2", BildDatenFeld::Such2 },
    { u"Bemerkung", BildDatenFeld::Bemerkung },
    { u"Datum", BildDatenFeld::Datum },
    { u"Schluesselwort", BildDatenFeld::Memo1 },
    { u"Sortierreihenfolge", BildDatenFeld::Sort },
    { u"Kurzfassung", BildDatenFeld::Markiert },
    { u"Signatur", BildDatenFeld::Signatur },
    { u"Bestellnummer", BildDatenFeld::Bestellnummer },
    { u"Benutzername", BildDatenFeld::Benutzername },
    { u"ErfBemerkung", BildDatenFeld::ErfBemerkung },
    { u"ErfDatum", BildDatenFeld::ErfDatum },
    { u"Thesaurus", BildDatenFeld::Thesaurus },
    { u"Medium", BildDatenFeld::Medium },
    { u"Bildtyp", BildDatenFeld::Bildtyp },
    { u"Aufnahme", BildDatenFeld::Aufnahme },
    { u"Bewertung", BildDatenFeld::Bewertung },
    { u"Fotograf", BildDatenFeld::Fotograf },
    { u"Rechte", BildDatenFeld::Rechte },
};

/// The field a text-file key fills, compared without regard to case as the INI engine
/// compares keys; nullopt for any other key.
std::optional<BildDatenFeld> BildDatenFeldOfSchluessel(QStringView schluessel);
/// The text-file key of `feld`; empty for the fields without one (the Extra texts; the
/// thesaurus count shares "Thesaurus" with the numbers).
QString BildDatenSchluesselOfFeld(BildDatenFeld feld);

/// The records of one import run, in file order. Owns every record it holds: DeleteAll
/// and the destructor free them. Not copyable (ownership is unique), movable.
class CBildDatenArray
{
public:
    CBildDatenArray() = default;
    ~CBildDatenArray() = default;
    CBildDatenArray(const CBildDatenArray&) = delete;
    CBildDatenArray& operator=(const CBildDatenArray&) = delete;
    CBildDatenArray(CBildDatenArray&&) noexcept = default;
    CBildDatenArray& operator=(CBildDatenArray&&) noexcept = default;

    /// Appends `pEintrag` (made with new) and takes ownership of it; returns its index.
    /// A null pointer is stored as an empty place (GetAt gives null there).
    qsizetype Add(BILDDATEN_EINTRAG* pEintrag);
    qsizetype Add(std::unique_ptr<BILDDATEN_EINTRAG> pEintrag);

    qsizetype GetSize() const { return qsizetype(m_Eintraege.size()); }
    bool IsEmpty() const { return m_Eintraege.empty(); }

    /// The record at `index`, still owned by the array; null when `index` is out of range.
    BILDDATEN_EINTRAG* GetAt(qsizetype index) const;
    BILDDATEN_EINTRAG* operator[](qsizetype index) const { return GetAt(index); }

    /// Frees every record and empties the array.
    void DeleteAll() { m_Eintraege.clear(); }

private:
    std::vector<std::unique_ptr<BILDDATEN_EINTRAG>> m_Eintraege;
};
