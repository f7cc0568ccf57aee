/*
 * Opens the picture tables of a Jet file, resolves their columns by name once, and delivers each
 * picture as a JetBildZeile. Opening by path wraps the file in an MdbTabellenQuelle and passes it
 * to the other Open, which takes the tables and has oeffneText and oeffneZusatz fill the shared
 * index set m_sp. ReadNext and ReadBild both position the `Text` table and then let fuelle copy
 * the current row, joining the `TextZusatz` row with the same key. A failure while opening goes
 * through fail, which leaves the object closed but keeps the error for GetFehlerText.
 */
#include "core/db/JetTabellen.h"

#include "core/db/TableRules.h"
#include "platform/jet/MdbDatei.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <limits>

namespace {

constexpr int kMaxThesaurus = 10; // numbers taken from `Thesaurus`
constexpr int kStringDateiFehlt = 177; // "Die Datei: "%s" ist nicht vorhanden."

// ---- the real source: a Jet file through MdbDatei ----------------------------------------

class MdbZeilenQuelle : public JetZeilenQuelle
{
public:
    explicit MdbZeilenQuelle(std::unique_ptr<MdbTabelle> tabelle)
        : m_t(std::move(tabelle))
    {
    }

    int Spalte(const QString& name) const override { return m_t->columnIndex(name); }
    JetSpaltenArt Art(int spalte) const override
    {
        // Groups the file's column types into the kinds that spalte() checks; the integer widths
        // need no distinction because values are read as 64 bits.
        switch (m_t->columnType(spalte)) {
        case MdbTabelle::Typ::Bool:
        case MdbTabelle::Typ::Byte:
        case MdbTabelle::Typ::Int:
        case MdbTabelle::Typ::Long:
        case MdbTabelle::Typ::Complex:
            return JetSpaltenArt::Ganzzahl;
        case MdbTabelle::Typ::DateTime:
            return JetSpaltenArt::Datum;
        case MdbTabelle::Typ::Text:
            return JetSpaltenArt::Text;
        case MdbTabelle::Typ::Memo:
            return JetSpaltenArt::Memo;
        case MdbTabelle::Typ::Ole:
        case MdbTabelle::Typ::Binary:
            return JetSpaltenArt::Binaer;
        // No list of allowed kinds contains Andere, so a column the mapping asks for fails with
        // SpaltenTyp, while a column it does not ask for does no harm.
        default:
            return JetSpaltenArt::Andere;
        }
    }
    int SpaltenAnzahl() const override { return m_t->columnCount(); }
    qint64 ZeilenAnzahl() const override { return m_t->rowCount(); }
    void Anfang() override { m_t->rewind(); }
    bool Naechste() override { return m_t->next(); }
    bool Suche(int spalte, qint64 wert) override { return m_t->findKey(spalte, wert); }
    bool IstNull(int spalte) const override { return m_t->isNull(spalte); }
    qint64 Ganzzahl(int spalte) const override { return m_t->integer64(spalte); }
    COleDateTime Datum(int spalte) const override { return m_t->date(spalte); }
    QString Text(int spalte) const override { return m_t->text(spalte); }
    QByteArray Blob(int spalte) const override { return m_t->blob(spalte); }
    bool Beschaedigt() const override { return m_t->isDamaged(); }

private:
    std::unique_ptr<MdbTabelle> m_t;
};

class MdbTabellenQuelle : public JetTabellenQuelle
{
public:
    // Public so that MdbQuelle can open it and fetch its error before the source is handed out.
    MdbDatei datei;

    int JetVersion() const override { return datei.jetVersion(); }
    bool HatTabelle(const QString& name) const override { return datei.hasTable(name); }
    std::unique_ptr<JetZeilenQuelle> Tabelle(const QString& name) override
    {
        auto t = datei.openTable(name);
        // A wrapper around a null table would pass the null check in Open and fail only at the
        // first access, so null is passed on as null.
        if (!t)
            return nullptr;
        return std::make_unique<MdbZeilenQuelle>(std::move(t));
    }
};

JetTabellen::Fehler ausMdbFehler(MdbDatei::Fehler fehler)
{
    // There is no default, so a compiler can warn when a new error value lacks a case. Beschaedigt
    // and any value without a case end in the return below.
    switch (fehler) {
    case MdbDatei::Fehler::Keiner:
        return JetTabellen::Fehler::Keiner;
    case MdbDatei::Fehler::DateiFehlt:
        return JetTabellen::Fehler::DateiFehlt;
    case MdbDatei::Fehler::KeinZugriff:
        return JetTabellen::Fehler::KeinZugriff;
    case MdbDatei::Fehler::KeineJetDatei:
        return JetTabellen::Fehler::KeineJetDatei;
    case MdbDatei::Fehler::VersionNichtUnterstuetzt:
        return JetTabellen::Fehler::VersionNichtUnterstuetzt;
    case MdbDatei::Fehler::TabelleFehlt:
        return JetTabellen::Fehler::TabelleFehlt;
    case MdbDatei::Fehler::Beschaedigt:
        break;
    }
    return JetTabellen::Fehler::Beschaedigt;
}

// The leading integer of a text, as atoi reads it (blanks, a sign, digits), saturated
// to 32 bits.
qint64 fuehrendeZahl(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // One sign at most is taken: " -12abc" gives -12, while "abc" and "+-5" give 0 because no
    // digit follows directly.
    bool negativ = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negativ = text[i] == u'-';
        ++i;
    }
    // Capping at 2147483648, one above the 32-bit maximum, keeps long digit strings from
    // overflowing and still lets the minimum be reached. "99999999999" stops at 2147483648 and is
    // bounded to 2147483647; with a minus sign it becomes -2147483648.
    qint64 wert = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        wert = qMin<qint64>(
            wert * 10 + (text[i].unicode() - u'0'), qint64(std::numeric_limits<qint32>::max()) + 1);
    wert = negativ ? -wert : wert;
    return qBound(
        qint64(std::numeric_limits<qint32>::min()), wert, qint64(std::numeric_limits<qint32>::max()));
}

} // namespace

// Column indexes of the open tables, looked up once by name; -1 where a column is
// missing (only the optional ones may be).
struct JetTabellen::Spalten
{
    int id = -1, beschreibung = -1, herkunft = -1, such1 = -1, such2 = -1, bemerkung = -1, dateiname = -1;
    int datum = -1, breite = -1, hoehe = -1, extention = -1;
    // These four are the optional columns of `Text`; check for -1 before reading them.
    int option1 = -1, option2 = -1, memo1 = -1, sort = -1;
    int thumbId = -1, thumbnail = -1;
    // From here on the columns belong to `TextZusatz`. They stay -1 when the database has no such
    // table, so use them only while m_zusatz is set.
    int zId = -1, signatur = -1, bestellnummer = -1, benutzername = -1, erfBemerkung = -1, erfDatum = -1;
    int medium = -1, bildtyp = -1, aufnahme = -1, bewertung = -1, fotograf = -1, rechte = -1, thesaurus = -1;
};

// Constructor and destructor are defined after Spalten because the unique_ptr member needs the
// complete type.
JetTabellen::JetTabellen() = default;
JetTabellen::~JetTabellen() = default;

// Records the error, drops whatever was opened so far and returns false, so callers can write
// "return fail(...)". m_pfad is left alone because the messages name the file.
bool JetTabellen::fail(Fehler fehler, const QString& detail, const QString& tabelle, const QString& spalte)
{
    m_fehler = fehler;
    m_detail = detail;
    m_fehlerTabelle = tabelle;
    m_fehlerSpalte = spalte;
    // The tables go before the source that made them, since they may still read through it.
    m_zusatz.reset();
    m_bitmap.reset();
    m_thumbnail.reset();
    m_text.reset();
    m_quelle.reset();
    m_sp.reset();
    m_textSpalten = 0;
    return false;
}

// Both out parameters must be non-null: they are written on success as well as on failure. The
// error is copied out before the local source, and the file object holding it, is destroyed.
std::unique_ptr<JetTabellenQuelle> JetTabellen::MdbQuelle(
    const QString& pfad, Fehler* fehler, QString* detail)
{
    auto quelle = std::make_unique<MdbTabellenQuelle>();
    if (!quelle->datei.open(pfad)) {
        *fehler = ausMdbFehler(quelle->datei.fehler());
        *detail = quelle->datei.fehlerDetail();
        return nullptr;
    }
    *fehler = Fehler::Keiner;
    detail->clear();
    return quelle;
}

bool JetTabellen::Open(const QString& pfad)
{
    Close();
    Fehler fehler = Fehler::Keiner;
    QString detail;
    auto quelle = MdbQuelle(pfad, &fehler, &detail);
    if (!quelle) {
        // Close has just emptied m_pfad and the second Open, which would set it, is not reached,
        // so it is set here for the message.
        m_pfad = pfad;
        return fail(fehler, detail);
    }
    return Open(std::move(quelle), pfad);
}

namespace {

// The first problem found with a table's columns.
struct Pruefung
{
    // Collects the outcome of a series of spalte() calls on one table.
    JetTabellen::Fehler fehler = JetTabellen::Fehler::Keiner;
    QString spalte;
};

bool passt(JetSpaltenArt art, std::initializer_list<JetSpaltenArt> erlaubt)
{
    for (JetSpaltenArt a : erlaubt)
        if (a == art)
            return true;
    return false;
}

// Index of column `name`; -1 when missing and `pflicht` is false. A missing required
// column or a column of another kind fills `p`.
int spalte(const JetZeilenQuelle& t, const QString& name, bool pflicht,
    std::initializer_list<JetSpaltenArt> erlaubt, Pruefung& p)
{
    // The first problem sticks: later calls return at once without looking. A caller can therefore
    // make its whole series of lookups and test `p` once at the end, and the message names the
    // first bad column in lookup order.
    if (p.fehler != JetTabellen::Fehler::Keiner)
        return -1;
    const int i = t.Spalte(name);
    if (i < 0) {
        if (pflicht)
            p = { JetTabellen::Fehler::SpalteFehlt, name };
        return -1;
    }
    // The kind is checked for optional columns too: a missing `Sort` is accepted, but a `Sort`
    // that holds text fails with SpaltenTyp.
    if (!passt(t.Art(i), erlaubt)) {
        p = { JetTabellen::Fehler::SpaltenTyp, name };
        return -1;
    }
    return i;
}

constexpr std::initializer_list<JetSpaltenArt> kGanz = { JetSpaltenArt::Ganzzahl };
// Either text kind will do, so a column may be Text in one file and Memo in another.
constexpr std::initializer_list<JetSpaltenArt> kText = { JetSpaltenArt::Text, JetSpaltenArt::Memo };
constexpr std::initializer_list<JetSpaltenArt> kDatum = { JetSpaltenArt::Datum };
constexpr std::initializer_list<JetSpaltenArt> kBinaer = { JetSpaltenArt::Binaer };

} // namespace

bool JetTabellen::Open(std::unique_ptr<JetTabellenQuelle> quelle, const QString& pfad)
{
    Close();
    // Set after Close, which clears it, and before the first check that can fail, so each message
    // can name the file.
    m_pfad = pfad;
    if (!quelle)
        return fail(Fehler::Beschaedigt, QStringLiteral("no source"));
    m_quelle = std::move(quelle);
    // oeffneText and oeffneZusatz write through m_sp, so it must exist before they run.
    m_sp = std::make_unique<Spalten>();

    // `Text`, `Thumbnail` and `Bitmap` must open for the database to count as open;
    // `TextZusatz` is optional.
    const std::pair<QString, std::unique_ptr<JetZeilenQuelle>*> pflicht[] = {
        { QStringLiteral("Text"), &m_text },
        { QStringLiteral("Thumbnail"), &m_thumbnail },
        { QStringLiteral("Bitmap"), &m_bitmap },
    };
    // Each table is stored straight into its member. If a later one fails, fail() releases the
    // earlier ones too, so a half-opened set is never left behind. `Bitmap` is opened as a
    // condition only; no row of it is read here.
    for (const auto& [name, ziel] : pflicht) {
        if (!m_quelle->HatTabelle(name))
            return fail(Fehler::TabelleFehlt, QStringLiteral("no table %1").arg(name), name);
        *ziel = m_quelle->Tabelle(name);
        // The table was listed a moment ago, so null here means its definition could not be read,
        // not that it is missing.
        if (!*ziel)
            return fail(Fehler::Beschaedigt, QStringLiteral("table %1 unreadable").arg(name), name);
    }
    // Whichever step fails has already recorded its error through fail(), so only false is passed
    // on.
    if (!oeffneText() || !oeffneZusatz())
        return false;
    m_fehler = Fehler::Keiner;
    m_detail.clear();
    return true;
}

bool JetTabellen::oeffneText()
{
    Spalten& s = *m_sp;
    Pruefung p;
    const JetZeilenQuelle& t = *m_text;
    s.id = spalte(t, QStringLiteral("ID"), true, kGanz, p);
    s.beschreibung = spalte(t, QStringLiteral("Beschreibung"), true, kText, p);
    s.herkunft = spalte(t, QStringLiteral("Herkunft"), true, kText, p);
    s.such1 = spalte(t, QStringLiteral("Such1"), true, kText, p);
    s.such2 = spalte(t, QStringLiteral("Such2"), true, kText, p);
    s.bemerkung = spalte(t, QStringLiteral("Bemerkung"), true, kText, p);
    s.dateiname = spalte(t, QStringLiteral("Dateiname"), true, kText, p);
    s.datum = spalte(t, QStringLiteral("Datum"), true, kDatum, p);
    s.breite = spalte(t, QStringLiteral("BildBreite"), true, kGanz, p);
    s.hoehe = spalte(t, QStringLiteral("BildHoehe"), true, kGanz, p);
    s.extention = spalte(t, QStringLiteral("Extention"), true, kText, p);
    // The four later columns; a table that was never upgraded lacks them.
    s.option1 = spalte(t, QStringLiteral("Option1"), false, kText, p);
    s.option2 = spalte(t, QStringLiteral("Option2"), false, kText, p);
    s.memo1 = spalte(t, QStringLiteral("Memo1"), false, kText, p);
    s.sort = spalte(t, QStringLiteral("Sort"), false, kGanz, p);
    // Tested once for the whole series; up to here m_sp may hold -1 even for required columns.
    if (p.fehler != Fehler::Keiner)
        return fail(p.fehler, QStringLiteral("Text.%1").arg(p.spalte), QStringLiteral("Text"), p.spalte);
    // A table of 13 columns gives 13; one with extra columns beyond the known ones is capped at
    // kTextColumns.
    m_textSpalten = qMin(t.SpaltenAnzahl(), TableRules::kTextColumns);

    // `Thumbnail` gets its own Pruefung so that the error names this table and not `Text`.
    Pruefung q;
    s.thumbId = spalte(*m_thumbnail, QStringLiteral("ID"), true, kGanz, q);
    s.thumbnail = spalte(*m_thumbnail, QStringLiteral("Thumbnail"), true, kBinaer, q);
    if (q.fehler != Fehler::Keiner)
        return fail(
            q.fehler, QStringLiteral("Thumbnail.%1").arg(q.spalte), QStringLiteral("Thumbnail"), q.spalte);
    return true;
}

bool JetTabellen::oeffneZusatz()
{
    const QString name = QStringLiteral("TextZusatz");
    // m_zusatz stays null, which HatTextZusatz reports and which makes fuelle leave the additional
    // data at their defaults.
    if (!m_quelle->HatTabelle(name))
        return true; // no additional data in this database
    m_zusatz = m_quelle->Tabelle(name);
    if (!m_zusatz)
        return fail(Fehler::Beschaedigt, QStringLiteral("table TextZusatz unreadable"), name);
    Spalten& s = *m_sp;
    Pruefung p;
    const JetZeilenQuelle& t = *m_zusatz;
    // The table is optional only as a whole: once it exists, a missing column fails the opening.
    // fuelle relies on this and reads these columns without checking for -1.
    s.zId = spalte(t, QStringLiteral("ID"), true, kGanz, p);
    s.signatur = spalte(t, QStringLiteral("Signatur"), true, kText, p);
    s.bestellnummer = spalte(t, QStringLiteral("Bestellnummer"), true, kText, p);
    s.benutzername = spalte(t, QStringLiteral("Benutzername"), true, kText, p);
    s.erfBemerkung = spalte(t, QStringLiteral("ErfBemerkung"), true, kText, p);
    s.erfDatum = spalte(t, QStringLiteral("ErfDatum"), true, kDatum, p);
    s.medium = spalte(t, QStringLiteral("Medium"), true, kGanz, p);
    s.bildtyp = spalte(t, QStringLiteral("Bildtyp"), true, kGanz, p);
    s.aufnahme = spalte(t, QStringLiteral("Aufnahme"), true, kGanz, p);
    s.bewertung = spalte(t, QStringLiteral("Bewertung"), true, kGanz, p);
    s.fotograf = spalte(t, QStringLiteral("Fotograf"), true, kGanz, p);
    s.rechte = spalte(t, QStringLiteral("Rechte"), true, kGanz, p);
    s.thesaurus = spalte(t, QStringLiteral("Thesaurus"), true, kText, p);
    if (p.fehler != Fehler::Keiner)
        return fail(p.fehler, QStringLiteral("TextZusatz.%1").arg(p.spalte), name, p.spalte);
    return true;
}

void JetTabellen::Close()
{
    // Same release order as in fail(): tables first, then their source. Unlike fail(), Close also
    // forgets the path and the error.
    m_zusatz.reset();
    m_bitmap.reset();
    m_thumbnail.reset();
    m_text.reset();
    m_quelle.reset();
    m_sp.reset();
    m_textSpalten = 0;
    m_pfad.clear();
    m_fehler = Fehler::Keiner;
    m_detail.clear();
    m_fehlerTabelle.clear();
    m_fehlerSpalte.clear();
}

bool JetTabellen::IsOpen() const
{
    // `Text` can stand for the whole set because fail() releases it whenever another table or
    // column check fails.
    return m_text != nullptr;
}

QString JetTabellen::GetFehlerText() const
{
    switch (m_fehler) {
    case Fehler::Keiner:
        // Opening succeeded, but a later read may have met damage, so the state is asked for at
        // the time of the call. After Close no table is left to report any, and the text is empty.
        return IsBeschaedigt() ? StringTable::format(Res::IDS_JET_TEILWEISE, { m_pfad }) : QString();
    case Fehler::DateiFehlt:
        return StringTable::format(kStringDateiFehlt, { m_pfad });
    case Fehler::KeinZugriff:
        return StringTable::format(Res::IDS_JET_KEIN_ZUGRIFF, { m_pfad });
    case Fehler::KeineJetDatei:
        return StringTable::format(Res::IDS_JET_KEINE_JET_DATEI, { m_pfad });
    case Fehler::VersionNichtUnterstuetzt:
        return StringTable::format(Res::IDS_JET_VERSION, { m_pfad });
    case Fehler::Beschaedigt:
        return StringTable::format(Res::IDS_JET_BESCHAEDIGT, { m_pfad });
    case Fehler::TabelleFehlt:
        return StringTable::format(Res::IDS_JET_TABELLE_FEHLT, { m_pfad, m_fehlerTabelle });
    case Fehler::SpalteFehlt:
        return StringTable::format(Res::IDS_JET_SPALTE_FEHLT, { m_pfad, m_fehlerTabelle, m_fehlerSpalte });
    case Fehler::SpaltenTyp:
        // Column comes before table here, the reverse of SpalteFehlt above; the order of the
        // arguments has to match the placeholders of the string.
        return StringTable::format(Res::IDS_JET_SPALTENTYP, { m_pfad, m_fehlerSpalte, m_fehlerTabelle });
    }
    return {};
}

int JetTabellen::GetJetVersion() const
{
    return m_quelle ? m_quelle->JetVersion() : 0;
}

char JetTabellen::GetDaoVersion() const
{
    // The character is derived from the file's Jet version; a closed object has version 0 and
    // falls to the default.
    switch (GetJetVersion()) {
    case 3:
        return '#';
    case 4:
        return '$';
    default:
        return 0;
    }
}

int JetTabellen::GetDaoVersionNummer() const
{
    return GetDaoVersion(); // '#' is 35, '$' is 36
}

qint64 JetTabellen::GetAnzahl() const
{
    return m_text ? m_text->ZeilenAnzahl() : 0;
}

void JetTabellen::MoveFirst()
{
    if (m_text)
        m_text->Anfang();
}

bool JetTabellen::ReadNext(JetBildZeile& zeile)
{
    if (!m_text || !m_text->Naechste())
        return false;
    // fuelle reads the table's current row, so it may run only after Naechste or Suche has
    // succeeded.
    fuelle(zeile);
    return true;
}

bool JetTabellen::ReadBild(qint64 nKey, JetBildZeile& zeile)
{
    // The key is read back from the row found: a row whose `ID` reads as something else, such as 0
    // for an unreadable value, is not passed off as picture nKey.
    if (!m_text || !m_text->Suche(m_sp->id, nKey) || m_text->Ganzzahl(m_sp->id) != nKey)
        return false;
    fuelle(zeile);
    return true;
}

std::optional<QByteArray> JetTabellen::ReadThumbnail(qint64 nKey)
{
    // Key 0 is turned away without a search. Otherwise Suche makes the row current and Blob then
    // reads from it.
    if (!m_thumbnail || nKey == 0 || !m_thumbnail->Suche(m_sp->thumbId, nKey))
        return std::nullopt;
    return m_thumbnail->Blob(m_sp->thumbnail);
}

bool JetTabellen::ExistsThumbnail(qint64 nKey)
{
    // Uses the same conditions as ReadThumbnail and must stay in step with it. A row with a Null
    // blob counts as existing.
    return m_thumbnail && nKey != 0 && m_thumbnail->Suche(m_sp->thumbId, nKey);
}

bool JetTabellen::IsBeschaedigt() const
{
    // `TextZusatz` may be absent, and after Close all four pointers are null, hence the check on
    // each.
    for (const auto* t : { m_text.get(), m_thumbnail.get(), m_bitmap.get(), m_zusatz.get() })
        if (t && t->Beschaedigt())
            return true;
    return false;
}

void JetTabellen::fuelle(JetBildZeile& zeile)
{
    const Spalten& s = *m_sp;
    const JetZeilenQuelle& t = *m_text;
    // Optional columns can have index -1; they read as an empty text without asking the table.
    const auto text = [&t](int spalte) { return spalte >= 0 ? t.Text(spalte) : QString(); };

    // Callers may pass the same record again and again, so it is reset first. Without this, a
    // picture lacking a `TextZusatz` row would keep the additional data of the one before it.
    zeile = JetBildZeile();
    // Read before the search in `TextZusatz` below, which uses this key to find the matching row.
    zeile.m_nKey = t.Ganzzahl(s.id);
    zeile.m_strBeschreibung = text(s.beschreibung);
    zeile.m_strHerkunft = text(s.herkunft);
    zeile.m_strSuch1 = text(s.such1);
    zeile.m_strSuch2 = text(s.such2);
    zeile.m_strBemerkung = text(s.bemerkung);
    zeile.m_strDateiname = text(s.dateiname);
    zeile.m_Datum = DatumAusWert(t.Datum(s.datum));
    zeile.m_nBildbreite = qint32(t.Ganzzahl(s.breite));
    zeile.m_nBildhoehe = qint32(t.Ganzzahl(s.hoehe));
    // A longer value is cut: "jpeg2" becomes "jpeg".
    zeile.m_strExtention = text(s.extention).left(4);
    zeile.m_strOption1 = text(s.option1);
    zeile.m_strOption2 = text(s.option2);
    zeile.m_strMemo1 = text(s.memo1);
    zeile.m_nSort = s.sort >= 0 ? qint32(t.Ganzzahl(s.sort)) : 0;

    // No table or no row for this key is a normal case: m_bHatZusatz stays false and m_Zusatz
    // keeps its defaults.
    if (!m_zusatz || !m_zusatz->Suche(s.zId, zeile.m_nKey))
        return;
    const JetZeilenQuelle& z = *m_zusatz;
    JetZusatzZeile& d = zeile.m_Zusatz;
    zeile.m_bHatZusatz = true;
    d.m_strSignatur = z.Text(s.signatur);
    d.m_strBestellnummer = z.Text(s.bestellnummer);
    d.m_strBenutzername = z.Text(s.benutzername);
    d.m_strErfBemerkung = z.Text(s.erfBemerkung);
    d.m_ErfDatum = DatumAusWert(z.Datum(s.erfDatum));
    d.m_nMedium = CodeAusWert(z.Ganzzahl(s.medium));
    d.m_nBildtyp = CodeAusWert(z.Ganzzahl(s.bildtyp));
    d.m_nAufnahme = CodeAusWert(z.Ganzzahl(s.aufnahme));
    d.m_nBewertung = CodeAusWert(z.Ganzzahl(s.bewertung));
    d.m_nFotograf = CodeAusWert(z.Ganzzahl(s.fotograf));
    d.m_nRechte = CodeAusWert(z.Ganzzahl(s.rechte));
    d.m_Thesaurus = ThesaurusAusText(z.Text(s.thesaurus));
}

QList<quint16> JetTabellen::ThesaurusAusText(const QString& text)
{
    QList<quint16> nummern;
    if (text.isEmpty())
        return nummern;
    const QList<QStringView> teile = QStringView(text).split(u',');
    // The limit counts positions, not numbers kept: in a list of 12 entries the last two are
    // ignored even if some of the first 10 were dropped as 0.
    for (qsizetype i = 0; i < teile.size() && i < kMaxThesaurus; ++i) {
        // Only the low 16 bits survive: 65541 becomes 5, 65536 becomes 0 and is dropped below, and
        // -1 becomes 65535. An empty part, as in "5,,7", reads as 0 and is dropped as well. Order
        // and duplicates are kept.
        const auto nummer = quint16(quint32(fuehrendeZahl(teile[i])) & 0xFFFF);
        if (nummer != 0)
            nummern.append(nummer);
    }
    return nummern;
}

quint8 JetTabellen::CodeAusWert(qint64 wert)
{
    // By the low-byte rule 258 gives 2, while 511 has the low byte 255 and so gives 0.
    return TableRules::codeFromStored(wert);
}

COleDateTime JetTabellen::DatumAusWert(const COleDateTime& gelesen)
{
    // An OLE date of 0.0 is midnight on 30 December 1899, so that exact moment cannot be told from
    // "no date". 0.5, noon of the same day, is kept. A value that is neither null nor valid is
    // passed on unchanged, because m_dt is compared only for valid dates.
    if (gelesen.isNull() || (gelesen.isValid() && gelesen.m_dt == 0.0))
        return COleDateTime::Null();
    return gelesen;
}
