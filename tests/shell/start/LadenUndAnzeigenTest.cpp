// Loading the shown list for a show: every record of a database made through the program's
// own API, sorted by sort number or as a show's settings file says, chosen by its [Search]
// keys or the Kurzfassung filter,
// what the views and the frame are told, and the cases where no show may start.

#include "tests/shell/DokumentFixture.h"

#include "core/db/BilderSaveAndRestore.h"
#include "core/search/TextSuche.h"
#include "platform/values/OleDateTime.h"
#include "shell/start/MyCommandLineInfo.h"

#include <optional>
#include <vector>

using namespace doktest;

namespace {

/// A frame that counts and navigates as the main window does: mode 0 makes the first
/// picture of the shown list the only selected one.
class LadeRahmen : public FakeRahmen
{
public:
    LadeRahmen(QStringList& log, CKorvinaxDoc& dokument)
        : FakeRahmen(log)
        , m_log(log)
        , m_dokument(dokument)
    {
    }
    void SetAnzahlBilder(qsizetype nAnzahl) override
    {
        m_log.append(QStringLiteral("Rahmen:Anzahl %1").arg(nAnzahl));
    }
    CBild* NavigiereBild(int nModus) override
    {
        m_log.append(QStringLiteral("Rahmen:Navigiere %1").arg(nModus));
        CBild* pErstes = m_dokument.GetBilder().GetAt(0);
        for (CBild* pBild : m_dokument.GetBilder())
            pBild->m_nFlags = pBild == pErstes ? pBild->m_nFlags | CBild::FLAG_SELECTED
                                               : pBild->m_nFlags & ~CBild::FLAG_SELECTED;
        return pErstes;
    }

private:
    QStringList& m_log;
    CKorvinaxDoc& m_dokument;
};

/// One record of the generated database. Keys are given in this order from 1.
struct Datensatz
{
    const char* beschreibung;
    qint32 sortNr;
    bool kurzfassung;
    int jahr;
};

// Sort numbers, descriptions and dates each give another order; a negative sort number
// catches a comparison of unsigned values.
const std::vector<Datensatz> kDatensaetze = {
    { "Delta", 30, true, 2001 },
    { "alpha", 10, false, 2003 },
    { "Charlie", -5, true, 1999 },
    { "Bravo", 20, false, 2002 },
    { "Echo", 100, true, 2000 },
};
const QList<qint64> kNachSortNr = { 3, 2, 4, 1, 5 };

class LadenUndAnzeigenTest : public DokumentFixture
{
protected:
    void SetUp() override
    {
        DokumentFixture::SetUp();
        // The program's own search settings must never reach a show's list.
        m_pIni->WriteString(QStringLiteral("Sort"), QStringLiteral("SortNr"), QStringLiteral("1"));
        m_pIni->WriteString(QStringLiteral("Sort"), QStringLiteral("SortRichtung"), QStringLiteral("0"));
    }

    /// Creates, registers and opens the database of kDatensaetze.
    void datenbankOeffnen()
    {
        const QString strPfad = ordner(QStringLiteral("Show"));
        ASSERT_TRUE(QDir().mkpath(strPfad));
        ASSERT_TRUE(CKuvo::CreateDatenbank(
            CKuvo::MakeDatenbankFileName(strPfad, true), 36, QStringLiteral("Show"), true, QString(), true));
        {
            CKuvoSQLite db;
            ASSERT_TRUE(db.Open(CKuvo::MakeDatenbankFileName(strPfad, true), false, false));
            ASSERT_TRUE(db.BeginTransaction());
            qint64 nKey = 0;
            for (const Datensatz& satz : kDatensaetze) {
                CBild bild;
                bild.SetText(QString::fromUtf8(satz.beschreibung), CBild::TEXT_BESCHREIBUNG);
                bild.SetExtention(u"jpg");
                bild.m_nSort = satz.sortNr;
                bild.SetDatum(COleDateTime(satz.jahr, 6, 1, 12, 0, 0));
                if (satz.kurzfassung)
                    bild.m_nFlags |= CBild::FLAG_MARKED;
                ASSERT_EQ(db.AddBild(bild), ++nKey);
            }
            ASSERT_TRUE(db.CommitTransaction());
        }
        CKuvoIni::SetDefaultDB(registrieren(QStringLiteral("Show"), QStringLiteral("Show")));
        ASSERT_TRUE(doc().OpenDatabase());
    }

    /// A show's settings file in the temporary tree with the given [Sort] keys (a key
    /// without value is left out).
    QString einstellungsDatei(
        const QString& strName, std::optional<QString> sortNr, std::optional<QString> sortRichtung)
    {
        const QString strPfad = m_pTmp->file(strName);
        PrivateProfile datei(strPfad);
        EXPECT_TRUE(
            datei.WriteString(QStringLiteral("DIASHOW"), QStringLiteral("Zeit"), QStringLiteral("5")));
        if (sortNr) {
            EXPECT_TRUE(datei.WriteString(QStringLiteral("Sort"), QStringLiteral("SortNr"), *sortNr));
        }
        if (sortRichtung) {
            EXPECT_TRUE(
                datei.WriteString(QStringLiteral("Sort"), QStringLiteral("SortRichtung"), *sortRichtung));
        }
        return strPfad;
    }

    /// A show's settings file in the temporary tree holding the given lines.
    QString einstellungen(const QString& strName, const std::vector<std::array<const char*, 3>>& zeilen)
    {
        const QString strPfad = m_pTmp->file(strName);
        PrivateProfile datei(strPfad);
        EXPECT_TRUE(
            datei.WriteString(QStringLiteral("DIASHOW"), QStringLiteral("Zeit"), QStringLiteral("5")));
        for (const auto& [section, key, value] : zeilen) {
            EXPECT_TRUE(datei.WriteString(
                QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(value)));
        }
        return strPfad;
    }

    /// The records of the shown list all came whole: the list is edited later.
    void erwarteZusatzdatenGelesen()
    {
        for (const CBild* pBild : doc().GetBilder())
            EXPECT_EQ(pBild->m_nFlags & CBild::FLAG_OHNE_ZUSATZ, 0u) << pBild->m_nKey;
    }

    CMyCommandLineInfo m_kommandozeile;
};

// ---- which records, in which order -------------------------------------------------------

TEST_F(LadenUndAnzeigenTest, CommandLineAndSettingsFileChooseRecordsAndOrder)
{
    /// The settings file the command file names: none, one that does not exist, or one
    /// written with the case's [Sort] keys.
    enum class Datei { Keine, Fehlt, Da };
    struct Fall
    {
        const char* name;
        int dia; ///< m_nDia; -1 = no show pending
        Datei datei;
        std::optional<QString> sortNr; ///< nullopt: the file has no such key
        std::optional<QString> sortRichtung;
        int kurz;
        QList<qint64> erwartet;
    };
    const Fall faelle[] = {
        { "keine Show: alle nach SortNr", -1, Datei::Keine, {}, {}, 0, kNachSortNr },
        // A named file's folder is shown whole, whatever the command file said.
        { "keine Show: Einstellungsdatei und Kurz gelten nicht", -1, Datei::Da, QStringLiteral("1"),
            QStringLiteral("0"), 1, kNachSortNr },
        { "Show ohne Einstellungsdatei", 3000, Datei::Keine, {}, {}, 0, kNachSortNr },
        { "Beschreibung absteigend", 3000, Datei::Da, QStringLiteral("1"), QStringLiteral("0"), 0,
            { 5, 1, 3, 4, 2 } },
        { "SortNr absteigend", 3000, Datei::Da, QStringLiteral("10"), QStringLiteral("0"), 0,
            { 5, 1, 4, 2, 3 } },
        { "Richtung nicht 0 ist aufsteigend", 3000, Datei::Da, QStringLiteral("1"), QStringLiteral("7"), 0,
            { 2, 4, 3, 1, 5 } },
        { "ohne Sortierung: wie gelesen", 3000, Datei::Da, QStringLiteral("0"), QStringLiteral("1"), 0,
            { 1, 2, 3, 4, 5 } },
        // The text search's defaults stand for missing keys: picture date, ascending.
        { "Datei ohne [Sort]: Bilddatum", 3000, Datei::Da, {}, {}, 0, { 3, 5, 1, 4, 2 } },
        { "nur SortNr: aufsteigend", 3000, Datei::Da, QStringLiteral("1"), {}, 0, { 2, 4, 3, 1, 5 } },
        { "fehlende Datei: Bilddatum", 3000, Datei::Fehlt, {}, {}, 0, { 3, 5, 1, 4, 2 } },
        // Codes the text search does not offer (11 would be the day of the month).
        { "unbekannter Code 11", 3000, Datei::Da, QStringLiteral("11"), QStringLiteral("1"), 0,
            { 1, 2, 3, 4, 5 } },
        { "negativer Code", 3000, Datei::Da, QStringLiteral("-1"), QStringLiteral("1"), 0,
            { 1, 2, 3, 4, 5 } },
        { "Kurzfassung", 3000, Datei::Keine, {}, {}, 1, { 3, 1, 5 } },
        { "Kurzfassung bei negativer Zeit", -2, Datei::Keine, {}, {}, 1, { 3, 1, 5 } },
        { "Kurzfassung und Beschreibung absteigend", 3000, Datei::Da, QStringLiteral("1"),
            QStringLiteral("0"), 1, { 5, 1, 3 } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TearDown();
        SetUp();
        datenbankOeffnen();
        m_kommandozeile.m_nDia = fall.dia;
        m_kommandozeile.m_bKurz = fall.kurz;
        m_kommandozeile.m_strIni.clear();
        if (fall.datei == Datei::Fehlt)
            m_kommandozeile.m_strIni = m_pTmp->file(QStringLiteral("Fehlt.ini"));
        else if (fall.datei == Datei::Da)
            m_kommandozeile.m_strIni
                = einstellungsDatei(QStringLiteral("Show.ini"), fall.sortNr, fall.sortRichtung);
        doc().SetKommandozeile(&m_kommandozeile);

        doc().LadenUndAnzeigen(false);
        EXPECT_EQ(listenKeys(), fall.erwartet);
        erwarteZusatzdatenGelesen();
    }
}

// A show's settings file selects by the text search's [Search] keys: the file comes from
// outside, so what cannot be read sensibly (a sort code, a pixel count beyond any picture,
// a date that is none) neither sorts by a key nobody chose nor loses pictures.
TEST_F(LadenUndAnzeigenTest, SettingsFileSelectsByTheTextSearch)
{
    struct Fall
    {
        const char* name;
        std::vector<std::array<const char*, 3>> zeilen;
        int kurz;
        QList<qint64> erwartet;
    };
    const Fall faelle[] = {
        // "e" in any case: Delta, Charlie, Echo; by description, descending.
        { "Beschreibung absteigend",
            { { "Search", "Beschreibung", "e" }, { "Sort", "SortNr", "1" }, { "Sort", "SortRichtung", "0" } },
            0, { 5, 1, 3 } },
        { "umgedreht, nach Bilddatum", { { "Search", "Beschreibung", "e" }, { "Search", "Not", "1" } }, 0,
            { 4, 2 } },
        { "zwei Alternativen nach SortNr",
            { { "Search", "Beschreibung", "ALPHA;bravo" }, { "Sort", "SortNr", "10" } }, 0, { 2, 4 } },
        { "Bilddatum ab 2001", { { "Search", "BilddatumVon", "01.01.2001" } }, 0, { 1, 4, 2 } },
        { "Kurzfassung aus der Datei", { { "Search", "Kurzfassung", "1" } }, 0, { 3, 5, 1 } },
        { "KURZ=1 und Beschreibung", { { "Search", "Beschreibung", "a" } }, 1, { 3, 1 } },
        { "Pixelzahl ab 1: keines", { { "Search", "BildsizeVon", "1" } }, 0, {} },
        { "unlesbare Werte",
            { { "Sort", "SortNr", "99" }, { "Search", "BildsizeBis", "99999999999999999999" },
                { "Search", "BilddatumVon", "31.02.2005" } },
            0, { 1, 2, 3, 4, 5 } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TearDown();
        SetUp();
        datenbankOeffnen();
        m_kommandozeile.m_nDia = 3000;
        m_kommandozeile.m_bKurz = fall.kurz;
        m_kommandozeile.m_strIni = einstellungen(QStringLiteral("Show.ini"), fall.zeilen);
        doc().SetKommandozeile(&m_kommandozeile);

        doc().LadenUndAnzeigen(false);
        EXPECT_EQ(listenKeys(), fall.erwartet);
        erwarteZusatzdatenGelesen();
    }
}

TEST_F(LadenUndAnzeigenTest, WithoutCommandLineEveryRecordBySortNumber)
{
    datenbankOeffnen();
    doc().LadenUndAnzeigen(false);
    EXPECT_EQ(listenKeys(), kNachSortNr);
    EXPECT_TRUE(markierteKeys().isEmpty());
}

// The list is filled afresh: what was shown before is freed, the saved list forgotten
// (it would restore pictures of another filling).
TEST_F(LadenUndAnzeigenTest, ReplacesTheShownListAndForgetsTheSavedOne)
{
    datenbankOeffnen();
    dateiBild(QStringLiteral("/home/a/Haus1.jpg"), true);
    dateiBild(QStringLiteral("/home/a/Haus2.jpg"), false);
    doc().GetSaveRestore().Save(doc().GetBilder(), *doc().GetKuvo());
    ASSERT_TRUE(doc().GetSaveRestore().CanRestore(*doc().GetKuvo()));

    doc().LadenUndAnzeigen(false);
    EXPECT_EQ(listenKeys(), kNachSortNr);
    EXPECT_FALSE(doc().GetSaveRestore().CanRestore(*doc().GetKuvo()));
}

TEST_F(LadenUndAnzeigenTest, SortingShowsItsStatusText)
{
    datenbankOeffnen();
    m_fake.statusTexts.clear();
    doc().LadenUndAnzeigen(false);
    const qsizetype n = m_fake.statusTexts.indexOf(QStringLiteral("Sortieren ..."));
    ASSERT_GE(n, 0) << m_fake.statusTexts.join(u'|').toStdString();
    ASSERT_LT(n + 1, m_fake.statusTexts.size());
    EXPECT_EQ(m_fake.statusTexts.at(n + 1), QString());
}

// ---- what the views and the frame are told -------------------------------------------------

TEST_F(LadenUndAnzeigenTest, HintsAndFrameCalls)
{
    struct Fall
    {
        const char* name;
        bool show;
        bool rahmen; ///< with a frame that counts and navigates
        QStringList erwartet;
    };
    const Fall faelle[] = {
        { "Show", true, true,
            { "Rahmen:Status", "Text:11", "Bild:11", "Rahmen:Anzahl 5", "Rahmen:Navigiere 0",
                "Text:16 Bild 3", "Bild:16 Bild 3" } },
        { "nur laden", false, true, { "Rahmen:Status", "Text:11", "Bild:11", "Rahmen:Anzahl 5" } },
        // A frame that cannot navigate yet: nothing to show the show with.
        { "Rahmen ohne Navigation", true, false, { "Rahmen:Status", "Text:11", "Bild:11" } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TearDown();
        SetUp();
        datenbankOeffnen();
        LadeRahmen rahmen(m_log, doc());
        FakeRahmen ohneNavigation(m_log);
        if (fall.rahmen)
            doc().SetRahmen(&rahmen);
        else
            doc().SetRahmen(&ohneNavigation);
        FakeView text(QStringLiteral("Text"), m_log), bild(QStringLiteral("Bild"), m_log);
        doc().AddView(&text);
        doc().AddView(&bild);
        ViewAbmeldung abText { doc(), &text }, abBild { doc(), &bild };
        m_log.clear();

        doc().LadenUndAnzeigen(fall.show);
        EXPECT_EQ(m_log, fall.erwartet);
        EXPECT_EQ(listenKeys(), kNachSortNr);
        if (fall.show && fall.rahmen) {
            EXPECT_EQ(markierteKeys(), QList<qint64>({ 3 }));
        }
        doc().SetRahmen(nullptr);
    }
}

// Nothing read (no open database, Esc before the walk): the views learn of the empty list,
// the frame counts 0, and no show starts on nothing.
TEST_F(LadenUndAnzeigenTest, NothingReadStartsNoShow)
{
    struct Fall
    {
        const char* name;
        bool datenbank;
        bool esc;
    };
    const Fall faelle[] = {
        { "keine Datenbank offen", false, false },
        { "Esc", true, true },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TearDown();
        SetUp();
        if (fall.datenbank)
            datenbankOeffnen();
        dateiBild(QStringLiteral("/home/a/Haus1.jpg"), true);
        m_fake.abbruch = fall.esc;
        LadeRahmen rahmen(m_log, doc());
        doc().SetRahmen(&rahmen);
        FakeView view(QStringLiteral("Bild"), m_log);
        doc().AddView(&view);
        ViewAbmeldung ab { doc(), &view };
        m_log.clear();

        doc().LadenUndAnzeigen(true);
        EXPECT_TRUE(doc().GetBilder().IsEmpty());
        EXPECT_EQ(m_log.filter(QStringLiteral(":16")), QStringList());
        EXPECT_TRUE(m_log.contains(QStringLiteral("Bild:11")));
        EXPECT_TRUE(m_log.contains(QStringLiteral("Rahmen:Anzahl 0")));
        doc().SetRahmen(nullptr);
    }
}

TEST_F(LadenUndAnzeigenTest, WithoutFrameTheListIsLoadedAndNothingElse)
{
    datenbankOeffnen();
    FakeView view(QStringLiteral("Bild"), m_log);
    doc().AddView(&view);
    ViewAbmeldung ab { doc(), &view };
    m_log.clear();

    doc().LadenUndAnzeigen(true);
    EXPECT_EQ(listenKeys(), kNachSortNr);
    EXPECT_EQ(m_log, QStringList({ "Bild:11" }));
    EXPECT_TRUE(markierteKeys().isEmpty());
}

// ---- the search object on its own -------------------------------------------------------

TEST(DokumentSucheTest, DefaultsAndSwitches)
{
    CBildArray liste;
    TextSuche suche(liste);
    const TextSuchKriterien& k = suche.Kriterien();
    EXPECT_EQ(k.m_sortKey, 0);
    EXPECT_FALSE(k.m_aufsteigend);
    EXPECT_FALSE(k.m_kurzfassung);
    EXPECT_TRUE(k.m_hochformat && k.m_querformat && k.m_quadratisch);
    EXPECT_EQ(suche.m_nSearchScope, SEARCH_AKTUELLE_DB);
    EXPECT_TRUE(suche.NeedsAdditionalData());
    EXPECT_EQ(suche.GetBildArray(), &liste);

    CBild markiert, ohne;
    markiert.m_nFlags = CBild::FLAG_MARKED;
    ohne.m_nFlags = CBild::FLAG_SELECTED | CBild::FLAG_ZUSATZDATEN;
    EXPECT_TRUE(suche.MatchPicture(ohne));
    suche.SetOnlyKurzfassung();
    EXPECT_TRUE(suche.MatchPicture(markiert));
    EXPECT_FALSE(suche.MatchPicture(ohne));
    // Taking all is for the records read; the filter over the shown list still tests.
    suche.SetTakeAll();
    EXPECT_FALSE(suche.MatchPicture(ohne));
    EXPECT_FALSE(suche.PretestsRows());
    auto* pOhne = new CBild;
    EXPECT_TRUE(suche.AddRecordIfMatch(pOhne));
    ASSERT_EQ(liste.GetSize(), 1);
    EXPECT_EQ(liste.GetAt(0), pOhne);

    // A rejected record is freed at once (the sanitizer build sees a leak otherwise); a
    // taken one goes into the list.
    suche.SetOnlyKurzfassung();
    EXPECT_TRUE(suche.PretestsRows());
    auto* pMarkiert = new CBild;
    pMarkiert->m_nFlags = CBild::FLAG_MARKED;
    EXPECT_TRUE(suche.AddRecordIfMatch(new CBild));
    EXPECT_TRUE(suche.AddRecordIfMatch(pMarkiert));
    ASSERT_EQ(liste.GetSize(), 2);
    EXPECT_EQ(liste.GetAt(1), pMarkiert);
}

} // namespace
