#include "core/search/TextSuche.h"

#include "core/db/RecordView.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/UtilDatum.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <optional>

namespace {

namespace Search = SettingsKeys::Search;
namespace Sort = SettingsKeys::Sort;

// The compiled expressions in the order of the criteria 1 to 7.
enum AusdruckNr : int {
    A_BESCHREIBUNG,
    A_HERKUNFT,
    A_SUCH1,
    A_SUCH2,
    A_DATEINAME,
    A_BEMERKUNG,
    A_SCHLUESSEL
};

/// The largest pixel count a picture can have (65535 x 65535).
constexpr qint64 kMaxPixel = qint64(0xFFFF) * 0xFFFF;

bool istSuchScope(int nScope)
{
    return nScope == SEARCH_MEHRERE_DB || nScope == SEARCH_VERZEICHNISSE;
}

// A pixel-count text of a settings file as a number no picture size exceeds: read in 64
// bits the way the size test reads it, clamped to 0 ... 65535 x 65535. Empty stays empty
// (no bound).
QString pixelGrenze(const QString& strText)
{
    if (strText.isEmpty())
        return strText;
    return QString::number(std::clamp(CUtilDatum::AtoI64(strText), qint64(0), kMaxPixel));
}

// What the criteria read of a picture: the finished record.
class BildFelder
{
public:
    explicit BildFelder(const CBild& bild)
        : m_bild(bild)
    {
    }
    QStringView text(int slot) const { return m_bild.TextView(slot); }
    bool haelt(const CSearchHelper::Ausdruck& ausdruck, int slot) const
    {
        return CSearchHelper::Match(ausdruck, text(slot));
    }
    QString pfad() const { return m_bild.GetBildPath(); }
    const COleDateTime& datum() const { return m_bild.m_Datum; }
    bool kurzfassung() const { return (m_bild.m_nFlags & CBild::FLAG_MARKED) != 0; }
    /// A record carrying the picture size, for the size tests of CUtilDatum.
    const CBild& groesse() const { return m_bild; }

private:
    const CBild& m_bild;
};

// The same of a row that is not a record yet. The path of a picture in the store needs the
// database the record comes from, which the row does not know: a search with a Dateiname
// text does not pretest rows (TextSuche::PretestsRows).
class ZeilenFelder
{
public:
    ZeilenFelder(const RecordView& zeile, CBild& groesse)
        : m_zeile(zeile)
        , m_groesse(groesse)
    {
    }
    QString text(int slot) const { return m_zeile.text(slot); }
    // Stored Windows-1252 bytes are compared as they are: most rows are thrown away, and
    // decoding their texts would cost more than the test.
    bool haelt(const CSearchHelper::Ausdruck& ausdruck, int slot) const
    {
        QByteArrayView bytes;
        if (m_zeile.windows1252Text(slot, bytes))
            return CSearchHelper::MatchWindows1252(ausdruck, bytes);
        return CSearchHelper::Match(ausdruck, text(slot));
    }
    QString pfad() const { return m_zeile.text(CBild::TEXT_DATEINAME); }
    COleDateTime datum() const { return m_zeile.datum(); }
    bool kurzfassung() const
    {
        // As the walk sets CBild::FLAG_MARKED from the option "K=".
        const QString strOption = m_zeile.text(CBild::TEXT_OPTION);
        return CUtilDatum::AtoI(GetOptionView(u"K=", strOption)) != 0;
    }
    const CBild& groesse() const
    {
        const QSize size = m_zeile.bildSize();
        m_groesse.SetBildSize(size.width(), size.height());
        return m_groesse;
    }

private:
    const RecordView& m_zeile;
    CBild& m_groesse;
};

} // namespace

// The thirteen criteria, for a record and for a row alike. Each text criterion counts when
// its search text is not empty; the date range when a bound has exactly ten characters.
template<typename Felder> bool TextSuche::Pruefe(const Felder& felder) const
{
    const TextSuchKriterien& k = m_kriterien;
    const auto textHaelt = [&](AusdruckNr a, int slot) { return felder.haelt(m_ausdruecke[a], slot); };
    // Criteria 1 to 11 in their order: given, and holding (asked only when given).
    const auto kriterium = [&](int n, bool& bGegeben) -> bool {
        switch (n) {
        case 1:
            return (bGegeben = !k.m_beschreibung.isEmpty())
                && textHaelt(A_BESCHREIBUNG, CBild::TEXT_BESCHREIBUNG);
        case 2:
            return (bGegeben = !k.m_herkunft.isEmpty()) && textHaelt(A_HERKUNFT, CBild::TEXT_HERKUNFT);
        case 3:
            return (bGegeben = !k.m_such1.isEmpty()) && textHaelt(A_SUCH1, CBild::TEXT_SUCH1);
        case 4:
            return (bGegeben = !k.m_such2.isEmpty()) && textHaelt(A_SUCH2, CBild::TEXT_SUCH2);
        case 5:
            return (bGegeben = !k.m_dateiname.isEmpty())
                && CSearchHelper::Match(m_ausdruecke[A_DATEINAME], felder.pfad());
        case 6:
            return (bGegeben = !k.m_bemerkung.isEmpty()) && textHaelt(A_BEMERKUNG, CBild::TEXT_BEMERKUNG);
        case 7:
            return (bGegeben = !k.m_schluesselwort.isEmpty()) && textHaelt(A_SCHLUESSEL, CBild::TEXT_MEMO1);
        case 8:
            return (bGegeben = k.m_kurzfassung) && felder.kurzfassung();
        case 9:
            return (bGegeben = k.m_datumVon.size() == 10 || k.m_datumBis.size() == 10)
                && CUtilDatum::IsDateInRange(k.m_datumVon, k.m_datumBis, felder.datum());
        case 10: {
            if (!(bGegeben = k.m_tagFenster))
                return false;
            // -1 without a valid date: outside every window.
            const int nTag = felder.datum().GetDay();
            return nTag >= k.m_tagVon && nTag <= k.m_tagBis;
        }
        default: {
            if (!(bGegeben = k.m_monatFenster))
                return false;
            const int nMonat = felder.datum().GetMonth();
            return nMonat >= k.m_monatVon && nMonat <= k.m_monatBis;
        }
        }
    };
    // With all three formats every size holds one of them: the size is not read.
    const bool bAlleFormate = k.m_querformat && k.m_hochformat && k.m_quadratisch;
    const auto format = [&] {
        return bAlleFormate
            || CUtilDatum::IsOrientation(k.m_querformat, k.m_hochformat, k.m_quadratisch, felder.groesse());
    };
    const bool bPixelGegeben = !k.m_pixelVon.isEmpty() || !k.m_pixelBis.isEmpty();
    const auto pixel
        = [&] { return CUtilDatum::IsPixelCountInRange(k.m_pixelVon, k.m_pixelBis, felder.groesse()); };

    if (!k.m_oder) {
        // UND: every given criterion holds, the format always; the first failure decides.
        for (int n = 1; n <= 11; ++n) {
            bool bGegeben = false;
            if (!kriterium(n, bGegeben) && bGegeben)
                return false;
        }
        return format() && (!bPixelGegeben || pixel());
    }
    // ODER: the first of 1 to 11 that holds decides, whatever the format and the size.
    bool bEinesGegeben = false;
    for (int n = 1; n <= 11; ++n) {
        bool bGegeben = false;
        if (kriterium(n, bGegeben))
            return true;
        bEinesGegeben = bEinesGegeben || bGegeben;
    }
    if (!format())
        return false;
    if (bPixelGegeben)
        return pixel();
    return !bEinesGegeben;
}

TextSuche::TextSuche(CBildArray& angezeigte)
    : m_angezeigte(angezeigte)
    , m_pZeilenGroesse(std::make_unique<CBild>(CBild::Fuellen::AusDatensatz))
{
    SetBildArray(&angezeigte);
}

// The gathered records (scopes 2 and 5) that ShowResult did not take go with the object.
TextSuche::~TextSuche() = default;

void TextSuche::ReadSettings(const QString& strDatei)
{
    m_takeAll = false;
    // A show's settings file is read alone; the program's profile is never pointed at it.
    std::optional<PrivateProfile> datei;
    const PrivateProfile* pIni = CIniFile::ProgramProfile();
    if (!strDatei.isEmpty())
        pIni = &datei.emplace(strDatei);
    const auto zahl = [&](const SettingsKeys::IntKey& key) {
        return pIni ? CIniFile::GetInt(*pIni, key) : int(key.defaultValue);
    };
    const auto text = [&](const SettingsKeys::TextKey& key) {
        return pIni ? CIniFile::GetString(*pIni, key) : QString::fromLatin1(key.defaultValue);
    };

    TextSuchKriterien& k = m_kriterien;
    // A code the dialog does not offer would sort by a key nobody chose (day, month,
    // additional data): it leaves the order as read.
    const int nSortNr = zahl(Sort::SortNr);
    k.m_sortKey = nSortNr >= 0 && nSortNr <= CBildArray::SORT_SORTNR ? nSortNr : 0;
    k.m_aufsteigend = zahl(Sort::SortRichtung) != 0;
    k.m_oder = zahl(Search::UndOder) != 0;
    k.m_umdrehen = zahl(Search::Not) != 0;
    k.m_hochformat = zahl(Search::Hochformat) != 0;
    // The two keys hold each other's box (as every stored file has them).
    k.m_quadratisch = zahl(Search::Querformat) != 0;
    k.m_querformat = zahl(Search::Quadratisch) != 0;
    k.m_kurzfassung = zahl(Search::Kurzfassung) != 0;
    k.m_beschreibung = text(Search::Beschreibung);
    k.m_herkunft = text(Search::Herkunft);
    k.m_such1 = text(Search::Such1);
    k.m_such2 = text(Search::Such2);
    k.m_bemerkung = text(Search::Bemerkung);
    k.m_dateiname = text(Search::Dateiname);
    // Dates are not checked here: a bound that is no date stays open in the test.
    k.m_datumVon = text(Search::BilddatumVon);
    k.m_datumBis = text(Search::BilddatumBis);
    k.m_pixelVon = pixelGrenze(text(Search::BildsizeVon));
    k.m_pixelBis = pixelGrenze(text(Search::BildsizeBis));
    k.m_tagFenster = false;
    k.m_monatFenster = false;
}

void TextSuche::WriteSettings() const
{
    // The checked writers do nothing while the profile is read-only.
    const TextSuchKriterien& k = m_kriterien;
    CIniFile::WriteProgramInt(Sort::SortNr, k.m_sortKey);
    CIniFile::WriteProgramInt(Sort::SortRichtung, k.m_aufsteigend ? 1 : 0);
    CIniFile::WriteProgramInt(Search::UndOder, k.m_oder ? 1 : 0);
    CIniFile::WriteProgramInt(Search::Not, k.m_umdrehen ? 1 : 0);
    CIniFile::WriteProgramInt(Search::Hochformat, k.m_hochformat ? 1 : 0);
    CIniFile::WriteProgramInt(Search::Querformat, k.m_quadratisch ? 1 : 0);
    CIniFile::WriteProgramInt(Search::Quadratisch, k.m_querformat ? 1 : 0);
    CIniFile::WriteProgramString(Search::Beschreibung, k.m_beschreibung);
    CIniFile::WriteProgramString(Search::Herkunft, k.m_herkunft);
    CIniFile::WriteProgramString(Search::Such1, k.m_such1);
    CIniFile::WriteProgramString(Search::Such2, k.m_such2);
    CIniFile::WriteProgramString(Search::Bemerkung, k.m_bemerkung);
    CIniFile::WriteProgramString(Search::Dateiname, k.m_dateiname);
    CIniFile::WriteProgramString(Search::BilddatumVon, k.m_datumVon);
    CIniFile::WriteProgramString(Search::BilddatumBis, k.m_datumBis);
    CIniFile::WriteProgramString(Search::BildsizeVon, k.m_pixelVon);
    CIniFile::WriteProgramString(Search::BildsizeBis, k.m_pixelBis);
    CIniFile::WriteProgramInt(Search::Kurzfassung, k.m_kurzfassung ? 1 : 0);
}

void TextSuche::PrepareSearch()
{
    m_sortKey = m_kriterien.m_sortKey;
    m_sortAufsteigend = m_kriterien.m_aufsteigend;
    InitResultArray();
    const TextSuchKriterien& k = m_kriterien;
    const QString* texte[] = { &k.m_beschreibung, &k.m_herkunft, &k.m_such1, &k.m_such2, &k.m_dateiname,
        &k.m_bemerkung, &k.m_schluesselwort };
    for (size_t i = 0; i < std::size(texte); ++i)
        CSearchHelper::Compile(*texte[i], m_ausdruecke[i], true);
}

void TextSuche::InitResultArray()
{
    if (m_pErgebnis)
        return;
    m_pErgebnis = &m_angezeigte;
    // Scopes 3 and 4 filter the shown list in place.
    if (m_nSearchScope == SEARCH_AKTUELLE_DB || istSuchScope(m_nSearchScope))
        m_pErgebnis->DeleteAll(true);
}

void TextSuche::SetSortKey(int nKey)
{
    m_sortKey = nKey;
    m_sortAufsteigend = true;
}

void TextSuche::SetTakeAll()
{
    m_takeAll = true;
}

void TextSuche::SetOnlyKurzfassung()
{
    m_takeAll = false;
    m_kriterien.m_kurzfassung = true;
}

bool TextSuche::MatchRecord(const CBild& bild) const
{
    return Pruefe(BildFelder(bild));
}

void TextSuche::ShowResult()
{
    CBildArray& ergebnis = m_pErgebnis ? *m_pErgebnis : m_angezeigte;
    if (istSuchScope(m_nSearchScope)) {
        ergebnis.Reserve(ergebnis.GetSize() + qsizetype(m_gesammelt.size()));
        for (std::unique_ptr<CBild>& pBild : m_gesammelt)
            ergebnis.Add(pBild.release());
        m_gesammelt.clear();
    }
    CRueckmeldung& rueckmeldung = Rueckmeldung();
    rueckmeldung.SetStatusText(StringTable::load(Res::IDS_SORTIEREN));
    // Key 0 leaves the order as read: database after database, each in record order.
    const int nAufsteigend = m_sortAufsteigend ? 1 : 0;
    ergebnis.Sort(&m_sortKey, &nAufsteigend, 1);
    rueckmeldung.SetStatusText(QString());
}

bool TextSuche::AddRecordIfMatch(CBild* pBild)
{
    std::unique_ptr<CBild> pEigen(pBild);
    // The record of the row MatchRow just accepted needs no second test: the row and its
    // record give the criteria the same values.
    const bool bAngenommen = m_angenommeneZeile && *m_angenommeneZeile == pEigen->m_nKey;
    m_angenommeneZeile.reset();
    if (!m_takeAll && !bAngenommen && MatchRecord(*pEigen) == m_kriterien.m_umdrehen)
        return true;
    // Records of several databases wait here: closing a database during the walk empties
    // the shown list.
    if (istSuchScope(m_nSearchScope))
        m_gesammelt.push_back(std::move(pEigen));
    else
        (m_pErgebnis ? *m_pErgebnis : m_angezeigte).Add(pEigen.release());
    return true;
}

bool TextSuche::MatchPicture(const CBild& bild)
{
    return MatchRecord(bild) != m_kriterien.m_umdrehen;
}

bool TextSuche::PretestsRows() const
{
    // Taking all needs no test; the store path of a Dateiname test needs the record.
    return !m_takeAll && m_kriterien.m_dateiname.isEmpty();
}

bool TextSuche::MatchRow(const RecordView& row)
{
    m_angenommeneZeile.reset();
    if (!m_takeAll && Pruefe(ZeilenFelder(row, *m_pZeilenGroesse)) == m_kriterien.m_umdrehen)
        return false;
    m_angenommeneZeile = row.key();
    return true;
}

std::function<bool(const RecordView&)> TextSuche::MakeThreadRowTest() const
{
    if (!PretestsRows())
        return {};
    // The criteria and the compiled expressions are only read while the walk runs; the
    // record that carries a row's size into the size tests is the test's own.
    auto pGroesse = std::make_shared<CBild>(CBild::Fuellen::AusDatensatz);
    return [this, pGroesse](const RecordView& row) {
        return Pruefe(ZeilenFelder(row, *pGroesse)) != m_kriterien.m_umdrehen;
    };
}

void TextSuche::RowAccepted(qint64 key)
{
    m_angenommeneZeile = key;
}

quint32 TextSuche::RowParts() const
{
    const TextSuchKriterien& k = m_kriterien;
    // The size only for a format left out or a size bound (see Pruefe).
    quint32 teile = 0;
    if (!(k.m_querformat && k.m_hochformat && k.m_quadratisch) || !k.m_pixelVon.isEmpty()
        || !k.m_pixelBis.isEmpty())
        teile |= RecordView::TEIL_GROESSE;
    const std::pair<const QString*, int> texte[] = { { &k.m_beschreibung, CBild::TEXT_BESCHREIBUNG },
        { &k.m_herkunft, CBild::TEXT_HERKUNFT }, { &k.m_such1, CBild::TEXT_SUCH1 },
        { &k.m_such2, CBild::TEXT_SUCH2 }, { &k.m_bemerkung, CBild::TEXT_BEMERKUNG },
        { &k.m_dateiname, CBild::TEXT_DATEINAME }, { &k.m_schluesselwort, CBild::TEXT_MEMO1 } };
    for (const auto& [pText, nSlot] : texte) {
        if (!pText->isEmpty())
            teile |= RecordView::TextTeil(nSlot);
    }
    if (k.m_kurzfassung)
        teile |= RecordView::TextTeil(CBild::TEXT_OPTION);
    if (!k.m_datumVon.isEmpty() || !k.m_datumBis.isEmpty() || k.m_tagFenster || k.m_monatFenster)
        teile |= RecordView::TEIL_DATUM;
    return teile;
}
