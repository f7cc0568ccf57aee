/*
 * Tests pictures against up to fifteen optional criteria (texts, date bounds, codes, thesaurus
 * ids) and gathers those that pass into a sorted result list. A single template, Pruefe, does the
 * testing; small adapters let it read a finished record, a database row or a picture without
 * additional data through the same calls. The criteria come first, then PrepareSearch compiles the
 * texts and fixes which criteria count, then rows and records are tested one by one, and
 * ShowResult finishes and sorts the list. Inverting the search (m_umdrehen) happens outside
 * Pruefe, in the methods that call it.
 */
#include "core/search/ZusatzSuche.h"

#include "core/db/RecordView.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/search/ThesaurusDatei.h"
#include "core/util/UtilDatum.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cmath>

namespace {

namespace Search = SettingsKeys::Search;
namespace Sort = SettingsKeys::Sort;

using Code = RecordView::Code;

// In these scopes accepted records are held in m_gesammelt and reach the result list only in
// ShowResult; in the others AddRecordIfMatch adds them at once.
bool istZusatzSuchScope(int nScope)
{
    return nScope == SEARCH_MEHRERE_DB || nScope == SEARCH_VERZEICHNISSE;
}

/// The text slots of the four search texts, in the order of ZusatzSuche::m_ausdruecke.
constexpr int kZusatzTextSlots[4]
    = { CBild::TEXT_SIGNATUR, CBild::TEXT_BESTELLNUMMER, CBild::TEXT_BENUTZERNAME, CBild::TEXT_ERFBEMERKUNG };

/// The whole-day part of a valid date, on the chronological axis.
double ganzerTag(const COleDateTime& datum)
{
    // Rounds down instead of cutting off the fraction, so a negative value lands on its own day
    // too: 100.75 gives 100, and -1.25 gives -2 where a cast would give -1.
    return std::floor(datum.linear());
}

/// A stored code: 0 to 255, anything else asks nothing.
quint8 zusatzCodeVon(int nWert)
{
    // The range check comes before the cast, because a stored 257 would otherwise wrap to 1 and
    // ask for a code nobody chose.
    return nWert >= 0 && nWert <= 255 ? quint8(nWert) : 0;
}

// What the criteria read of a picture: the finished record.
class ZusatzBildFelder
{
public:
    explicit ZusatzBildFelder(const CBild& bild)
        : m_bild(bild)
    {
    }
    QStringView text(int slot) const { return m_bild.TextView(slot); }
    const COleDateTime& datum() const { return m_bild.m_Datum; }
    const COleDateTime& erfDatum() const { return m_bild.m_ErfDatum; }
    quint8 code(Code code) const
    {
        switch (code) {
        case Code::Medium:
            return m_bild.m_nMedium;
        case Code::Bildtyp:
            return m_bild.m_nBildtyp;
        case Code::Aufnahme:
            return m_bild.m_nAufnahme;
        case Code::Bewertung:
            return m_bild.m_nBewertung;
        case Code::Fotograf:
            return m_bild.m_nFotograf;
        case Code::Rechte:
            return m_bild.m_nRechte;
        }
        // Reached only by a value outside the cases above; the switch has no default, so a
        // compiler can warn when a new Code is not handled.
        return 0;
    }
    const QList<quint16>& thesaurus() const { return m_bild.m_Thesaurus; }

private:
    const CBild& m_bild;
};

// The same of a row that is not a record yet; every value as the record would carry it.
class ZusatzZeilenFelder
{
public:
    explicit ZusatzZeilenFelder(const RecordView& zeile)
        : m_zeile(zeile)
    {
    }
    QString text(int slot) const { return m_zeile.text(slot); }
    COleDateTime datum() const { return m_zeile.datum(); }
    COleDateTime erfDatum() const { return m_zeile.erfDatum(); }
    quint8 code(Code code) const { return m_zeile.code(code); }
    QList<quint16> thesaurus() const { return m_zeile.thesaurus(); }

private:
    const RecordView& m_zeile;
};

// A picture without additional data, as a view or record shows it.
class ZusatzLeereFelder
{
public:
    QString text(int) const { return QString(); }
    COleDateTime datum() const { return COleDateTime::Null(); }
    COleDateTime erfDatum() const { return COleDateTime::Null(); }
    quint8 code(Code) const { return 0; }
    QList<quint16> thesaurus() const { return {}; }
};

} // namespace

// The numbers (1 to 15, in their order) of the criteria the user gave.
std::vector<int> ZusatzSuche::GegebeneKriterien() const
{
    // Position n - 1 holds criterion n, and Pruefe's switch relies on these numbers: moving an
    // entry here would make it test a different criterion. Texts and the id list count when not
    // empty, dates when valid, codes when not 0.
    const ZusatzSuchKriterien& k = m_kriterien;
    const bool gegeben[15] = { !k.m_signatur.isEmpty(), !k.m_bestellnummer.isEmpty(),
        !k.m_benutzername.isEmpty(), !k.m_erfBemerkung.isEmpty(), k.m_erfVon.isValid(), k.m_erfBis.isValid(),
        k.m_quelleVon.isValid(), k.m_quelleBis.isValid(), k.m_bildtyp != 0, k.m_aufnahme != 0,
        k.m_bewertung != 0, k.m_fotograf != 0, k.m_rechte != 0, k.m_medium != 0, !k.m_thesaurus.isEmpty() };
    std::vector<int> liste;
    for (int n = 1; n <= 15; ++n)
        if (gegeben[n - 1])
            liste.push_back(n);
    return liste;
}

// The fifteen criteria, for a record and for a row alike: only the given ones are asked,
// in their order.
template<typename Felder> bool ZusatzSuche::Pruefe(const Felder& felder) const
{
    const ZusatzSuchKriterien& k = m_kriterien;
    const auto haelt = [&](int n) -> bool {
        switch (n) {
        case 1:
        case 2:
        case 3:
        case 4:
            // Uses the expressions compiled by PrepareSearch, so text criteria need that call
            // first, even though the list of given criteria can be worked out without it.
            return CSearchHelper::Match(m_ausdruecke[n - 1], felder.text(kZusatzTextSlots[n - 1]));
        case 5:
        case 6: {
            // A picture without this date fails either bound. In an inverted search the same
            // picture can therefore be a hit.
            const COleDateTime erf = felder.erfDatum();
            if (!erf.isValid())
                return false;
            // Both bounds are inclusive and compare whole days: a record entered at 18:30 on the
            // last day still counts, although its value is larger than midnight of that day.
            return n == 5 ? ganzerTag(erf) >= ganzerTag(k.m_erfVon) : ganzerTag(erf) <= ganzerTag(k.m_erfBis);
        }
        case 7:
        case 8: {
            const COleDateTime datum = felder.datum();
            if (!datum.isValid())
                return false;
            // Unlike criteria 5 and 6 this compares the full values, so a time of day in either
            // one takes part.
            return n == 7 ? datum >= k.m_quelleVon : datum <= k.m_quelleBis;
        }
        case 14:
            // The medium is a set of bits, and one shared bit is enough: asking 5 accepts a
            // picture with 6 (6 & 5 = 4) but not one with 2. A picture with 0 never holds.
            return (felder.code(Code::Medium) & k.m_medium) != 0;
        case 15: {
            // For a record this copies a QList, which is implicitly shared, so the ids themselves
            // are not duplicated.
            const auto ids = felder.thesaurus();
            const auto vorhanden = [&](quint16 nId) {
                return ids.isEmpty() ? nId == ThesaurusDatei::LEER_ID : ids.contains(nId);
            };
            if (k.m_thesaurusOder)
                return std::any_of(k.m_thesaurus.cbegin(), k.m_thesaurus.cend(), vorhanden);
            // LEER_ID together with a real id cannot hold here for a picture without ids: it meets
            // LEER_ID but not the other one. The Oder branch accepts it.
            return std::all_of(k.m_thesaurus.cbegin(), k.m_thesaurus.cend(), vorhanden);
        }
        default: {
            // 9 to 13: the value-list codes.
            static constexpr Code kArten[5]
                = { Code::Bildtyp, Code::Aufnahme, Code::Bewertung, Code::Fotograf, Code::Rechte };
            // Must keep the order of kArten, since n - 9 indexes both: criterion 11 takes
            // m_bewertung here and Code::Bewertung there.
            const quint8 codes[5] = { k.m_bildtyp, k.m_aufnahme, k.m_bewertung, k.m_fotograf, k.m_rechte };
            const quint8 nCode = codes[n - 9];
            const quint8 nBild = felder.code(kArten[n - 9]);
            // LEER_CODE asks for pictures with no code set, which carry 0; 0 itself cannot be
            // asked for, because it means the criterion is not given.
            return nBild == nCode || (nCode == LEER_CODE && nBild == 0);
        }
        }
    };

    // Fixed at PrepareSearch, so a walk does not work it out per row.
    std::vector<int> eigene;
    // After PrepareSearch the list of given criteria is frozen while their values are still read
    // from m_kriterien. A criterion filled in later is ignored, and one emptied later is still
    // asked, until PrepareSearch runs again.
    if (!m_bVorbereitet)
        eigene = GegebeneKriterien();
    const std::vector<int>& gegeben = m_bVorbereitet ? m_gegeben : eigene;
    // all_of over an empty list is true, so no criteria match everything here as well; any_of
    // would give false, hence the separate test for empty in the other branch.
    if (!k.m_oder) {
        // UND: every given criterion holds; the first failure decides.
        return std::all_of(gegeben.cbegin(), gegeben.cend(), haelt);
    }
    // ODER: the first that holds decides; none given matches every picture.
    return gegeben.empty() || std::any_of(gegeben.cbegin(), gegeben.cend(), haelt);
}

ZusatzSuche::ZusatzSuche(CBildArray& angezeigte)
    : m_angezeigte(angezeigte)
{
    SetBildArray(&angezeigte);
}

// The gathered records (scopes 2 and 5) that ShowResult did not take go with the object.
ZusatzSuche::~ZusatzSuche() = default;

void ZusatzSuche::ReadSettings()
{
    // Without an installed program profile every setting takes the default of its key.
    const PrivateProfile* pIni = CIniFile::ProgramProfile();
    const auto zahl = [&](const SettingsKeys::IntKey& key) {
        return pIni ? CIniFile::GetInt(*pIni, key) : int(key.defaultValue);
    };
    const auto text = [&](const SettingsKeys::TextKey& key) {
        return pIni ? CIniFile::GetString(*pIni, key) : QString::fromLatin1(key.defaultValue);
    };
    ZusatzSuchKriterien& k = m_kriterien;
    k.m_signatur = text(Search::Signatur);
    k.m_bestellnummer = text(Search::Bestellnummer);
    k.m_benutzername = text(Search::Benutzername);
    k.m_erfBemerkung = text(Search::ErfBemerkung);
    // The date bounds are taken over as text only. Criteria 5 to 8 test m_erfVon, m_erfBis,
    // m_quelleVon and m_quelleBis, which are not set here.
    k.m_erfDatumVon = text(Search::ErfDatumVon).left(10);
    k.m_erfDatumBis = text(Search::ErfDatumBis).left(10);
    k.m_quelleDatumVon = text(Search::QuelleDatumVon).left(10);
    k.m_quelleDatumBis = text(Search::QuelleDatumBis).left(10);
    k.m_bildtyp = zusatzCodeVon(zahl(Search::Bildtyp));
    k.m_aufnahme = zusatzCodeVon(zahl(Search::Aufnahme));
    k.m_bewertung = zusatzCodeVon(zahl(Search::Bewertung));
    k.m_fotograf = zusatzCodeVon(zahl(Search::Fotograf));
    k.m_rechte = zusatzCodeVon(zahl(Search::Rechte));
    // Keeps the three lowest bits: 12 becomes 4, and 8 becomes 0, which leaves the criterion not
    // given.
    k.m_medium = zusatzCodeVon(zahl(Search::Medium)) & 7;
    k.m_oder = zahl(Search::UndOderZus) != 0;
    k.m_umdrehen = zahl(Search::NotZus) != 0;
    k.m_thesaurusOder = zahl(Search::UndOderThes) != 0;
    k.m_thesaurus = ThesaurusIdsAusText(text(Search::Thesaurus));
    const int nSortNr = zahl(Sort::SortNr2);
    // A number out of range falls back to 0, which means unsorted.
    k.m_sortNr = nSortNr >= 0 && nSortNr <= MAX_SORTNR ? nSortNr : 0;
    k.m_aufsteigend = zahl(Sort::SortRichtung2) != 0;
}

// Writes the same keys that ReadSettings reads; a new setting needs a line in both to survive
// until the next session.
void ZusatzSuche::WriteSettings() const
{
    // The checked writers do nothing while the profile is read-only.
    const ZusatzSuchKriterien& k = m_kriterien;
    CIniFile::WriteProgramInt(Sort::SortNr2, k.m_sortNr);
    CIniFile::WriteProgramInt(Sort::SortRichtung2, k.m_aufsteigend ? 1 : 0);
    CIniFile::WriteProgramString(Search::Benutzername, k.m_benutzername);
    CIniFile::WriteProgramString(Search::Bestellnummer, k.m_bestellnummer);
    CIniFile::WriteProgramString(Search::ErfBemerkung, k.m_erfBemerkung);
    CIniFile::WriteProgramString(Search::ErfDatumBis, k.m_erfDatumBis);
    CIniFile::WriteProgramString(Search::ErfDatumVon, k.m_erfDatumVon);
    CIniFile::WriteProgramString(Search::QuelleDatumBis, k.m_quelleDatumBis);
    CIniFile::WriteProgramString(Search::QuelleDatumVon, k.m_quelleDatumVon);
    CIniFile::WriteProgramString(Search::Signatur, k.m_signatur);
    CIniFile::WriteProgramInt(Search::Aufnahme, k.m_aufnahme);
    CIniFile::WriteProgramInt(Search::Bewertung, k.m_bewertung);
    CIniFile::WriteProgramInt(Search::Bildtyp, k.m_bildtyp);
    CIniFile::WriteProgramInt(Search::Fotograf, k.m_fotograf);
    CIniFile::WriteProgramInt(Search::Rechte, k.m_rechte);
    CIniFile::WriteProgramInt(Search::Medium, k.m_medium);
    CIniFile::WriteProgramInt(Search::UndOderZus, k.m_oder ? 1 : 0);
    CIniFile::WriteProgramInt(Search::NotZus, k.m_umdrehen ? 1 : 0);
    CIniFile::WriteProgramInt(Search::UndOderThes, k.m_thesaurusOder ? 1 : 0);
    CIniFile::WriteProgramString(Search::Thesaurus, ThesaurusIdsAlsText(k.m_thesaurus));
}

QList<quint16> ZusatzSuche::ThesaurusIdsAusText(const QString& strText)
{
    QList<quint16> ids;
    for (QStringView feld : QStringView(strText).split(u',')) {
        // An empty field ends the list: "17,,20" gives only 17, and an empty text gives no ids. A
        // field that is merely invalid is skipped, so "17,x,20" gives 17 and 20.
        if (feld.isEmpty())
            break;
        // A field that is no number reads as 0; no picture holds 0 or a number beyond 16 bits.
        const qint64 nId = CUtilDatum::AtoI64(feld.trimmed());
        // The upper limit includes 65535, because LEER_ID is a valid thing to search for. Repeated
        // ids are kept.
        if (nId >= 1 && nId <= 65535)
            ids.append(quint16(nId));
    }
    return ids;
}

QString ZusatzSuche::ThesaurusIdsAlsText(const QList<quint16>& ids)
{
    QString strText;
    for (quint16 nId : ids) {
        // The comma goes only between ids, since an empty field would stop ThesaurusIdsAusText.
        if (!strText.isEmpty())
            strText += u',';
        strText += QString::number(nId);
    }
    return strText;
}

void ZusatzSuche::PrepareSearch()
{
    const ZusatzSuchKriterien& k = m_kriterien;
    // Sort number 3 becomes key 103; key 0 makes ShowResult leave the order alone.
    m_sortKey = k.m_sortNr > 0 && k.m_sortNr <= MAX_SORTNR ? 100 + k.m_sortNr : 0;
    m_sortAufsteigend = k.m_aufsteigend;
    InitResultArray();
    // The order must match kZusatzTextSlots and criteria 1 to 4, as the same index picks the text,
    // its compiled expression and the picture's slot.
    const QString* const texte[4]
        = { &k.m_signatur, &k.m_bestellnummer, &k.m_benutzername, &k.m_erfBemerkung };
    for (int i = 0; i < 4; ++i)
        CSearchHelper::Compile(*texte[i], m_ausdruecke[i], true);
    m_gegeben = GegebeneKriterien();
    m_bVorbereitet = true;
}

void ZusatzSuche::InitResultArray()
{
    // While a result list is set, a further call neither changes nor empties it, so hits already
    // in it stay.
    if (m_pErgebnis)
        return;
    m_pErgebnis = &m_angezeigte;
    // Scopes 3 and 4 filter the shown list in place.
    if (m_nSearchScope == SEARCH_AKTUELLE_DB || istZusatzSuchScope(m_nSearchScope))
        m_pErgebnis->DeleteAll(true);
}

// Gives the bare result of the criteria, without m_umdrehen; callers have to apply the inversion
// themselves.
bool ZusatzSuche::MatchRecord(const CBild& bild) const
{
    return Pruefe(ZusatzBildFelder(bild));
}

void ZusatzSuche::ShowResult()
{
    CBildArray& ergebnis = m_pErgebnis ? *m_pErgebnis : m_angezeigte;
    if (istZusatzSuchScope(m_nSearchScope)) {
        ergebnis.Reserve(ergebnis.GetSize() + qsizetype(m_gesammelt.size()));
        // release() gives up ownership to the result list, and clear() then removes only null
        // pointers, so a second ShowResult adds no record twice. This has to come before the sort,
        // or the gathered records would stay unsorted at the end.
        for (std::unique_ptr<CBild>& pBild : m_gesammelt)
            ergebnis.Add(pBild.release());
        m_gesammelt.clear();
    }
    if (!m_sortKey)
        return;
    CRueckmeldung& rueckmeldung = Rueckmeldung();
    rueckmeldung.SetStatusText(StringTable::load(Res::IDS_SORTIEREN));
    const int nAufsteigend = m_sortAufsteigend ? 1 : 0;
    ergebnis.Sort(&m_sortKey, &nAufsteigend, 1);
    rueckmeldung.SetStatusText(QString());
}

bool ZusatzSuche::AddRecordIfMatch(CBild* pBild)
{
    // Takes ownership at once, so a rejected record is deleted on return and the caller must not
    // touch pBild afterwards. It must not be null.
    std::unique_ptr<CBild> pEigen(pBild);
    // The record of the row MatchRow just accepted needs no second test: the row and its
    // record give the criteria the same values.
    const bool bAngenommen = m_angenommeneZeile && *m_angenommeneZeile == pEigen->m_nKey;
    // The acceptance is good for one record only. If it stayed, a later record with the same key,
    // perhaps from another database, would get in untested.
    m_angenommeneZeile.reset();
    // Equality means rejection in both modes: no match in a normal search, a match in an inverted
    // one. The return value is true either way, so it does not tell whether the record was taken.
    if (!bAngenommen && MatchRecord(*pEigen) == m_kriterien.m_umdrehen)
        return true;
    // Records of several databases wait here: closing a database during the walk empties
    // the shown list.
    if (istZusatzSuchScope(m_nSearchScope))
        m_gesammelt.push_back(std::move(pEigen));
    else
        (m_pErgebnis ? *m_pErgebnis : m_angezeigte).Add(pEigen.release());
    return true;
}

bool ZusatzSuche::MatchPicture(const CBild& bild)
{
    // Comparing two bools with != acts as an exclusive or: the result of the criteria is flipped
    // exactly when m_umdrehen is set.
    return MatchRecord(bild) != m_kriterien.m_umdrehen;
}

bool ZusatzSuche::MatchRow(const RecordView& row)
{
    // Cleared before the test, so a rejected row cannot leave the key of an earlier accepted one
    // behind for AddRecordIfMatch.
    m_angenommeneZeile.reset();
    if (Pruefe(ZusatzZeilenFelder(row)) == m_kriterien.m_umdrehen)
        return false;
    m_angenommeneZeile = row.key();
    return true;
}

// True when a picture without additional data would be rejected, so rows lacking it need not be
// looked at. Asking for rating 3 gives true, since such a picture has code 0; the same search
// inverted gives false, because all those pictures are hits.
bool ZusatzSuche::MatchesOnlyRowsWithAdditionalData() const
{
    const ZusatzSuchKriterien& k = m_kriterien;
    // The source date is a row part of its own (see RowParts), while ZusatzLeereFelder reports
    // none. Its answer would be wrong for a row that has a date but no additional data.
    if (k.m_quelleVon.isValid() || k.m_quelleBis.isValid())
        return false;
    return Pruefe(ZusatzLeereFelder()) == k.m_umdrehen;
}

// Names the parts of a row that the given criteria read through ZusatzZeilenFelder. It has to stay
// in step with Pruefe: a criterion that reads another part must add its bit here.
quint32 ZusatzSuche::RowParts() const
{
    const ZusatzSuchKriterien& k = m_kriterien;
    quint32 teile = RecordView::TEIL_ZUSATZ;
    const QString* const texte[4]
        = { &k.m_signatur, &k.m_bestellnummer, &k.m_benutzername, &k.m_erfBemerkung };
    for (int i = 0; i < 4; ++i)
        if (!texte[i]->isEmpty())
            teile |= RecordView::TextTeil(kZusatzTextSlots[i]);
    if (k.m_quelleVon.isValid() || k.m_quelleBis.isValid())
        teile |= RecordView::TEIL_DATUM;
    return teile;
}

// Breaks TEIL_ZUSATZ down further, to the fields within the additional data. A rating and a
// thesaurus id give the bits of just those two; with only texts or source dates the result is 0.
quint32 ZusatzSuche::RowAdditionalParts() const
{
    const ZusatzSuchKriterien& k = m_kriterien;
    quint32 teile = 0;
    if (k.m_erfVon.isValid() || k.m_erfBis.isValid())
        teile |= RecordView::ZUSATZ_ERFDATUM;
    const std::pair<quint8, Code> codes[6] = { { k.m_medium, Code::Medium }, { k.m_bildtyp, Code::Bildtyp },
        { k.m_aufnahme, Code::Aufnahme }, { k.m_bewertung, Code::Bewertung },
        { k.m_fotograf, Code::Fotograf }, { k.m_rechte, Code::Rechte } };
    for (const auto& [nCode, code] : codes)
        if (nCode != 0)
            teile |= RecordView::ZusatzCodeTeil(code);
    if (!k.m_thesaurus.isEmpty())
        teile |= RecordView::ZUSATZ_THESAURUS;
    return teile;
}
