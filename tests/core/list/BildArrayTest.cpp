#include "core/list/BildArray.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/list/Bilddatenhelper.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/FakeBildDokument.h"
#include "tests/support/TempTree.h"

#include <QtGui/QImage>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The bitmap operations make a picture's thumbnail from its file; the tests put one of a
// chosen size into the slot directly (a pointer to the protected member, formed in a
// derived class, works on any CBild).
struct ThumbnailSlot : CBild
{
    static void Give(CBild& bild, int width, int height)
    {
        (bild.*(&ThumbnailSlot::m_pThumbnail))
            = std::make_unique<QImage>(width, height, QImage::Format_ARGB32);
    }
};

// Each test picture carries its name in a slot no sort key reads.
constexpr int kNameSlot = CBild::TEXT_EXTRA1;

CBild* neuesListenBild(const QString& name)
{
    auto* pBild = new CBild;
    pBild->SetText(name, kNameSlot);
    return pBild;
}

std::string namen(const CBildArray& liste)
{
    std::string s;
    for (const CBild* pBild : liste)
        s += pBild->GetText(kNameSlot).toStdString();
    return s;
}

// Fills a list with pictures named "a", "b", ... .
void fuelle(CBildArray& liste, int anzahl)
{
    for (int i = 0; i < anzahl; ++i)
        liste.Add(neuesListenBild(QString(QChar(u'a' + i))));
}

// Counts dying pictures and checks that the list no longer holds them when they die.
class TodesZaehler : public IBildObserver
{
public:
    explicit TodesZaehler(const CBildArray* pListe = nullptr)
        : m_pListe(pListe)
    {
        BildServices::AddObserver(this);
    }
    ~TodesZaehler() { BildServices::RemoveObserver(this); }
    void RemoveBild(CBild* pBild) override
    {
        ++tote;
        if (m_pListe && m_pListe->Find(pBild) >= 0)
            ++nochInListe;
    }
    int tote = 0;
    int nochInListe = 0;

private:
    const CBildArray* m_pListe;
};

class FakeListenDokument : public IBildArrayDokument
{
public:
    explicit FakeListenDokument(std::vector<std::string>& log, const CBildArray& liste)
        : m_log(log)
        , m_liste(liste)
    {
    }
    void UpdateAllViews(int hint) override
    {
        int selected = 0;
        for (const CBild* pBild : m_liste)
            selected += (pBild->m_nFlags & CBild::FLAG_SELECTED) ? 1 : 0;
        m_log.push_back("hint " + std::to_string(hint) + " size " + std::to_string(m_liste.GetSize())
            + " selected " + std::to_string(selected));
    }
    void ClearSavedList() override { m_log.push_back("ClearSavedList"); }

private:
    std::vector<std::string>& m_log;
    const CBildArray& m_liste;
};

// Logs the progress into the list's own log, installed while it lives.
class FakeRueckmeldung : public CRueckmeldung
{
public:
    explicit FakeRueckmeldung(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    void FortschrittStart(int range, const QString& text) override
    {
        m_log.push_back("start " + std::to_string(range) + " " + text.toStdString());
    }
    void FortschrittPos(int) override { }
    void FortschrittEnde() override { m_log.push_back("ende"); }

private:
    std::vector<std::string>& m_log;
    ScopedServicesChange m_installiert { [this](CoreServices& s) { s.ui.feedback = this; } };
};

// The list tests; `budget` fixes the thumbnail budget for the rest of a test.
class BildArray : public CoreServicesFixture
{
protected:
    void budget(qint64 bytes)
    {
        changeServices([bytes](CoreServices& s) { s.settings.thumbnailBudget = bytes; });
    }
};

// ---- list operations -------------------------------------------------------------------

TEST_F(BildArray, ListOperationsKeepOrderAndHandBackWithoutDeleting)
{
    TodesZaehler zaehler;
    CBildArray liste;
    EXPECT_TRUE(liste.IsEmpty());
    EXPECT_EQ(liste.GetUpperBound(), -1);
    CBild* a = neuesListenBild("a");
    CBild* b = neuesListenBild("b");
    CBild* c = neuesListenBild("c");
    EXPECT_EQ(liste.Add(a), 0);
    EXPECT_EQ(liste.Add(c), 1);
    liste.InsertAt(1, b);
    EXPECT_EQ(liste.Add(nullptr), -1);
    EXPECT_EQ(namen(liste), "abc");
    EXPECT_EQ(liste.GetSize(), 3);
    EXPECT_EQ(liste.GetAt(2), c);
    EXPECT_EQ(liste[0], a);
    EXPECT_EQ(liste.GetAt(3), nullptr);
    EXPECT_EQ(liste.GetAt(-1), nullptr);
    EXPECT_EQ(liste.Find(b), 1);
    EXPECT_EQ(liste.Find(nullptr), -1);

    // RemoveBild and RemoveAt hand the picture back; nothing dies.
    EXPECT_TRUE(liste.RemoveBild(b));
    EXPECT_FALSE(liste.RemoveBild(b));
    EXPECT_FALSE(liste.RemoveBild(nullptr));
    EXPECT_EQ(liste.Find(b), -1);
    EXPECT_EQ(namen(liste), "ac");
    liste.RemoveAt(0);
    EXPECT_EQ(namen(liste), "c");
    liste.RemoveAt(5, 3); // beyond the end: nothing
    liste.RemoveAt(0, INT64_MAX); // clipped
    EXPECT_TRUE(liste.IsEmpty());
    EXPECT_EQ(zaehler.tote, 0);
    delete a;
    delete b;
    delete c;
    EXPECT_EQ(zaehler.tote, 3);
}

TEST_F(BildArray, DeleteAllTellsTheDocumentAndDeletesEveryPicture)
{
    std::vector<std::string> log;
    FakeRueckmeldung rueckmeldung(log);
    CBildArray liste;
    FakeListenDokument dokument(log, liste);
    liste.SetDokument(&dokument);

    // An empty list sends no hint and shows no progress, but a saved list left from
    // before is still forgotten when asked (else it stays restorable after the next
    // search); without the request nothing happens at all.
    liste.DeleteAll(true);
    EXPECT_EQ(log, std::vector<std::string> { "ClearSavedList" });
    log.clear();
    liste.DeleteAll(false);
    EXPECT_TRUE(log.empty());

    fuelle(liste, 3);
    liste[0]->m_nFlags = CBild::FLAG_SELECTED | CBild::FLAG_MARKED;
    liste[2]->m_nFlags = CBild::FLAG_SELECTED;
    TodesZaehler zaehler(&liste);
    liste.DeleteAll(true);
    EXPECT_EQ(zaehler.tote, 3);
    EXPECT_EQ(zaehler.nochInListe, 0);
    EXPECT_TRUE(liste.IsEmpty());
    const std::vector<std::string> erwartet { "hint 15 size 3 selected 0", "start 3 Speicherfreigabe ...",
        "ende", "hint 15 size 0 selected 0", "ClearSavedList" };
    EXPECT_EQ(log, erwartet);

    // Without clearing the saved list.
    log.clear();
    fuelle(liste, 1);
    liste.DeleteAll(false);
    EXPECT_EQ(log,
        (std::vector<std::string> { "hint 15 size 1 selected 0", "start 1 Speicherfreigabe ...", "ende",
            "hint 15 size 0 selected 0" }));
    liste.SetDokument(nullptr);
}

TEST_F(BildArray, DestructorDeletesThePicturesWithoutCallingTheDocument)
{
    std::vector<std::string> log;
    TodesZaehler zaehler;
    {
        auto liste = std::make_unique<CBildArray>();
        FakeListenDokument dokument(log, *liste);
        liste->SetDokument(&dokument);
        fuelle(*liste, 4);
        liste.reset();
    }
    EXPECT_EQ(zaehler.tote, 4);
    EXPECT_TRUE(log.empty());
}

// ---- thumbnail memory ------------------------------------------------------------------

TEST_F(BildArray, ThumbnailBudgetFollowsAvailableMemory)
{
    struct Case
    {
        qint64 available;
        int percent;
        qint64 budget;
    };
    const Case cases[] = {
        { 2'000'000'000, 20, 400'000'000 }, // 9,765 thumbnails of 40 KB
        { 2'000'000'000, 50, CBildArray::THUMBNAIL_BUDGET_MAX }, // clamped from 24,414
        { 10'000'000, 20, CBildArray::THUMBNAIL_BUDGET_MIN }, // clamped from 48
        { 0, 20, CBildArray::THUMBNAIL_BUDGET_MIN },
        { -5, 20, CBildArray::THUMBNAIL_BUDGET_MIN },
        { 2'000'000'000, -3, CBildArray::THUMBNAIL_BUDGET_MIN },
        { INT64_MAX, 100, CBildArray::THUMBNAIL_BUDGET_MAX }, // no overflow on the way
        { 1'000'000'099, 30, 300'000'029 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBildArray::BerechneThumbnailBudget(c.available, c.percent), c.budget)
            << c.available << " " << c.percent;
    EXPECT_EQ(CBildArray::THUMBNAIL_BUDGET_MIN, 4'096'000);
    EXPECT_EQ(CBildArray::THUMBNAIL_BUDGET_MAX, 409'600'000);

    EXPECT_GT(CBildArray::GetAvailablePhysicalMemory(), 0);
    CBildArray::SetMaxThumbnails(50); // without a fixed budget the computed one counts
    EXPECT_GE(CBildArray::GetMaxThumbnailBytes(), CBildArray::THUMBNAIL_BUDGET_MIN);
    EXPECT_LE(CBildArray::GetMaxThumbnailBytes(), CBildArray::THUMBNAIL_BUDGET_MAX);
}

// Names of the pictures that hold a thumbnail.
std::string halter(const CBildArray& liste)
{
    std::string s;
    for (const CBild* pBild : liste)
        if (pBild->HasThumbnail())
            s += pBild->GetText(kNameSlot).toStdString();
    return s;
}

TEST_F(BildArray, LimitThumbnailsFreesFarFromThePictureByRealSize)
{
    constexpr qint64 kKlein = 10 * 10 * 4; // a 10 x 10 ARGB thumbnail
    struct Case
    {
        const char* name;
        qint64 budget;
        std::vector<QSize> groessen; // per element; empty = no thumbnail
        int bild; // index of the picture just drawn; -1 = a picture outside the list
        std::string bleiben; // holders afterwards ("*" = the outside picture kept its own)
    };
    const QSize k(10, 10);
    const QSize g(40, 40); // 16 small ones
    const QSize o; // none
    const std::vector<Case> cases = {
        { "within budget", 10 * kKlein, { k, k, k, k, k, k, k, k, k, k }, 8, "abcdefghij" },
        { "second half: from the start", 7 * kKlein, { k, k, k, k, k, k, k, k, k, k }, 8, "defghij" },
        { "first half: from the end", 7 * kKlein, { k, k, k, k, k, k, k, k, k, k }, 2, "abcdefg" },
        { "middle counts as first half", 7 * kKlein, { k, k, k, k, k, k, k, k, k, k }, 5, "abcdefg" },
        { "start runs dry, then the end", 1 * kKlein, { o, k, o, k, o, o, k, k, k, k }, 8, "i" },
        { "one big thumbnail weighs sixteen", 10 * kKlein, { k, k, k, k, k, k, k, k, k, g }, 2, "abcdefghi" },
        { "big ones at the start go first", 10 * kKlein, { g, k, k, k, k, k, k, k, k, k }, 8, "bcdefghij" },
        { "nothing else to free: its own", 4 * kKlein, { o, o, o, g, o, o, o, o, o, o }, 3, "" },
        { "first element frees from the end", 3 * kKlein, { k, k, k, k, k, k }, 0, "abc" },
        { "outside picture frees its own", 3 * kKlein, { k, k, k, k, k }, -1, "abcde" },
    };
    for (const Case& c : cases) {
        CBildArray liste;
        budget(c.budget);
        fuelle(liste, int(c.groessen.size()));
        for (size_t i = 0; i < c.groessen.size(); ++i)
            if (!c.groessen[i].isEmpty())
                ThumbnailSlot::Give(*liste[qsizetype(i)], c.groessen[i].width(), c.groessen[i].height());
        CBild aussen;
        ThumbnailSlot::Give(aussen, 10, 10);
        CBild* pBild = c.bild >= 0 ? liste[c.bild] : &aussen;
        liste.LimitThumbnails(pBild);
        EXPECT_EQ(halter(liste), c.bleiben) << c.name;
        if (c.bild < 0) {
            EXPECT_FALSE(aussen.HasThumbnail()) << c.name;
        } else {
            EXPECT_LE(liste.GetThumbnailBytes(), c.budget) << c.name;
        }
    }
}

TEST_F(BildArray, LimitThumbnailsLeavesAPictureWithoutThumbnailAlone)
{
    CBildArray liste;
    budget(0);
    fuelle(liste, 4);
    ThumbnailSlot::Give(*liste[0], 10, 10);
    ThumbnailSlot::Give(*liste[1], 10, 10);
    liste.LimitThumbnails(liste[3]);
    liste.LimitThumbnails(nullptr);
    EXPECT_EQ(halter(liste), "ab");
    EXPECT_EQ(liste.GetThumbnailBytes(), 2 * 400);
    EXPECT_EQ(BildThumbnailBytes(*liste[3]), 0);
    FreeBildThumbnail(liste[0]);
    FreeBildThumbnail(nullptr);
    EXPECT_EQ(halter(liste), "b");
}

TEST_F(BildArray, CellsDrawnInListOrderFreeAsTheirFirstPlaceRuleSays)
{
    // A grid reports its cells in list order; the list finds each at its first place even
    // where the picture after the last one reported is a picture listed twice, and again
    // when cells come back in reverse order (scrolling up).
    constexpr qint64 kKlein = 10 * 10 * 4;
    struct Fall
    {
        const char* name;
        bool doppelt; // "a" once more at the end
        std::vector<int> folge; // places reported, each given a thumbnail first
        std::string bleiben;
    };
    const std::vector<Fall> faelle = {
        // First half: the new picture goes itself; second half: from the start.
        { "forward", false, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, "hij" },
        // The last cell is "a" at its second place: it stands at place 0, in the first half,
        // so the end goes ("i"), not the start ("g").
        { "a picture listed twice", true, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, "agha" },
        { "backward", false, { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 }, "abc" },
        { "forward, then one back", false, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 7 }, "ghi" },
    };
    for (const Fall& f : faelle) {
        CBildArray liste;
        budget(3 * kKlein);
        fuelle(liste, f.doppelt ? 9 : 10);
        if (f.doppelt)
            liste.Add(liste[0]);
        for (const int i : f.folge) {
            if (!liste[i]->HasThumbnail())
                ThumbnailSlot::Give(*liste[i], 10, 10);
            liste.LimitThumbnails(liste[i]);
            // (The walk of the list counts a picture listed twice twice.)
            if (!f.doppelt) {
                EXPECT_LE(liste.GetThumbnailBytes(), 3 * kKlein) << f.name << ", place " << i;
            }
        }
        EXPECT_EQ(halter(liste), f.bleiben) << f.name;
        if (f.doppelt)
            liste.RemoveAt(9); // deleted once, by the list
    }
}

// The shown list's document tells the list of thumbnails its pictures free themselves.
class FreigabeDokument : public FakeBildDokument
{
public:
    explicit FreigabeDokument(CBildArray& liste)
        : m_liste(liste)
    {
    }
    void ThumbnailFreigegeben(CBild* pBild) override { m_liste.ThumbnailFreigegeben(pBild); }

private:
    CBildArray& m_liste;
};

TEST_F(BildArray, TheHeldBytesFollowFreesAndListChangesBetweenDrawnThumbnails)
{
    constexpr qint64 kKlein = 10 * 10 * 4;
    CBildArray liste;
    FreigabeDokument dokument(liste);
    changeServices([&](CoreServices& s) { s.document.pictureDocument = &dokument; });
    budget(3 * kKlein);
    fuelle(liste, 6);
    for (const int i : { 0, 1, 2 })
        ThumbnailSlot::Give(*liste[i], 10, 10);
    liste.LimitThumbnails(liste[2]);
    EXPECT_EQ(halter(liste), "abc");

    // "a" frees its own thumbnail; "d" is drawn: three held again, nothing to free. Were
    // "a" still counted, "d" would lose the thumbnail it was just drawn with.
    liste[0]->FreeThumbnail();
    ThumbnailSlot::Give(*liste[3], 10, 10);
    liste.LimitThumbnails(liste[3]);
    EXPECT_EQ(halter(liste), "bcd");
    EXPECT_EQ(liste.GetThumbnailBytes(), 3 * kKlein);

    // A picture put in front with a thumbnail counts from then on: "d" now stands in the
    // second half, so the new one at the start goes.
    CBild* pNeu = neuesListenBild(QStringLiteral("x"));
    ThumbnailSlot::Give(*pNeu, 10, 10);
    liste.InsertAt(0, pNeu);
    liste.LimitThumbnails(liste[4]);
    EXPECT_EQ(halter(liste), "bcd");

    // Taken out of the list, a picture no longer counts: "b" to "d" fit a budget of three.
    CBild* pRaus = liste[1];
    liste.RemoveAt(1);
    liste.LimitThumbnails(liste[1]);
    EXPECT_EQ(halter(liste), "bcd");
    delete pRaus;
    changeServices([](CoreServices& s) { s.document.pictureDocument = nullptr; });
}

TEST_F(BildArray, FreeThumbnailsOutsideKeepsTheVisibleWindow)
{
    constexpr int kAnzahl = 200;
    constexpr qint64 kKlein = 10 * 10 * 4;
    auto aufbauen = [](CBildArray& liste) {
        for (int i = 0; i < kAnzahl; ++i) {
            auto* pBild = new CBild;
            ThumbnailSlot::Give(*pBild, 10, 10);
            liste.Add(pBild);
        }
    };
    auto gehalten = [](const CBildArray& liste) {
        std::vector<int> indexe;
        for (qsizetype i = 0; i < liste.GetSize(); ++i)
            if (liste[i]->HasThumbnail())
                indexe.push_back(int(i));
        return indexe;
    };
    auto bereich = [](int von, int bis) {
        std::vector<int> v;
        for (int i = von; i <= bis; ++i)
            v.push_back(i);
        return v;
    };

    {
        // Visible 0 to 10: the end goes first, elements 0 to 60 never.
        CBildArray liste;
        aufbauen(liste);
        budget(40 * kKlein);
        liste.FreeThumbnailsOutside(0, 10);
        EXPECT_EQ(gehalten(liste), bereich(0, 60));
    }
    {
        // Visible 100 to 110: the start first, then the end, never the window 50 to 160,
        // even when the budget cannot be met.
        CBildArray liste;
        aufbauen(liste);
        budget(100 * kKlein);
        liste.FreeThumbnailsOutside(100, 110);
        EXPECT_EQ(gehalten(liste), bereich(50, 160));
    }
    {
        // Stops as soon as the list fits: only as many from the start as needed.
        CBildArray liste;
        aufbauen(liste);
        budget(190 * kKlein);
        liste.FreeThumbnailsOutside(100, 110);
        EXPECT_EQ(gehalten(liste).front(), 10);
        EXPECT_EQ(gehalten(liste).size(), 190u);
    }
    {
        // Within budget, or a window beyond both ends: nothing is freed.
        CBildArray liste;
        aufbauen(liste);
        budget(kAnzahl * kKlein);
        liste.FreeThumbnailsOutside(0, 0);
        EXPECT_EQ(gehalten(liste).size(), size_t(kAnzahl));
        budget(0);
        liste.FreeThumbnailsOutside(-1000, INT64_MAX);
        EXPECT_EQ(gehalten(liste).size(), size_t(kAnzahl));
        liste.FreeThumbnailsOutside(INT64_MAX, INT64_MAX);
        EXPECT_TRUE(gehalten(liste).empty());
    }
}

// ---- sort ------------------------------------------------------------------------------

// A program INI whose keyword folder holds value lists for codes 107 to 111.
class BildArraySort : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        const QString ini = m_tree.write(QStringLiteral("Korvinax.ini"), "[Allgemein]\r\n");
        m_tree.write(QStringLiteral("KeyWort.ini"),
            "[BILDTYP]\r\n1=Portr\xE4t\r\n2=abend\r\n3=Zebra\r\n5=\xC4ther ; alter Name\r\n"
            "[AUFNAHME]\r\n1=Portr\xE4t\r\n2=abend\r\n3=Zebra\r\n5=\xC4ther\r\n"
            "[BEWERTUNG]\r\n1=Portr\xE4t\r\n2=abend\r\n3=Zebra\r\n5=\xC4ther\r\n"
            "[FOTOGRAF]\r\n1=Portr\xE4t\r\n2=abend\r\n3=Zebra\r\n5=\xC4ther\r\n"
            "[RECHTE]\r\n1=Portr\xE4t\r\n2=abend\r\n3=Zebra\r\n5=\xC4ther\r\n");
        m_profile = std::make_unique<PrivateProfile>(ini);
        changeServices([this](CoreServices& s) { s.document.programProfile = m_profile.get(); });
    }

    static void sortiere(CBildArray& liste, std::vector<int> codes, std::vector<int> richtung)
    {
        liste.Sort(codes.data(), richtung.data(), int(codes.size()));
    }

    TempTree m_tree;
    std::unique_ptr<PrivateProfile> m_profile;
};

COleDateTime listenDatum(int y, int m, int d, int h = 0)
{
    return COleDateTime(y, m, d, h, 0, 0);
}

TEST_F(BildArraySort, EveryKeyCodeInBothDirections)
{
    using Setzer = std::function<void(CBild&, int)>;
    auto texte = [](int slot) -> Setzer {
        return [slot](CBild& b, int i) {
            // Ties: "apfel" / "APFEL"; umlaut after z; "ß" is not "ss".
            const char16_t* werte[] = { u"banane", u"Äpfel", u"apfel", u"Straße", u"APFEL", u"Strasse" };
            b.SetText(QString::fromUtf16(werte[i]), slot);
        };
    };
    const COleDateTime nullDatum = COleDateTime::Null();
    const COleDateTime ungueltig(0.0, COleDateTime::invalid);
    // Before 1899 the raw OLE value orders the time of day backwards.
    const std::vector<COleDateTime> daten = { listenDatum(2020, 5, 1), nullDatum, listenDatum(1850, 6, 1, 12),
        listenDatum(1850, 6, 1, 6), ungueltig, listenDatum(2020, 5, 1) };
    auto datumSetzer = [daten](bool erf) -> Setzer {
        return [daten, erf](CBild& b, int i) { (erf ? b.m_ErfDatum : b.m_Datum) = daten[size_t(i)]; };
    };
    const std::vector<COleDateTime> tage = { listenDatum(2020, 3, 15), nullDatum, listenDatum(1999, 12, 1),
        listenDatum(2001, 7, 15), listenDatum(2000, 1, 31), ungueltig };
    auto codes = [](int code) -> Setzer {
        return [code](CBild& b, int i) {
            const quint8 werte[] = { 3, 2, 9, 0, 1, 5 }; // Zebra, abend, beyond, none, Porträt, Äther
            quint8* felder[]
                = { &b.m_nBildtyp, &b.m_nAufnahme, &b.m_nBewertung, &b.m_nFotograf, &b.m_nRechte };
            *felder[code - CBildArray::SORT_BILDTYP] = werte[i];
        };
    };

    struct Zeile
    {
        int code;
        Setzer setzen;
        std::string aufsteigend;
        std::string absteigend;
    };
    const std::vector<Zeile> tabelle = {
        { 1, texte(CBild::TEXT_BESCHREIBUNG), "ceafdb", "bdface" },
        { 2, texte(CBild::TEXT_HERKUNFT), "ceafdb", "bdface" },
        { 3, texte(CBild::TEXT_SUCH1), "ceafdb", "bdface" },
        { 4, texte(CBild::TEXT_SUCH2), "ceafdb", "bdface" },
        { 5, texte(CBild::TEXT_BEMERKUNG), "ceafdb", "bdface" },
        { 101, texte(CBild::TEXT_SIGNATUR), "ceafdb", "bdface" },
        { 102, texte(CBild::TEXT_BESTELLNUMMER), "ceafdb", "bdface" },
        { 103, texte(CBild::TEXT_BENUTZERNAME), "ceafdb", "bdface" },
        { 104, texte(CBild::TEXT_ERFBEMERKUNG), "ceafdb", "bdface" },
        { 6,
            [](CBild& b, int i) {
                const char16_t* pfade[]
                    = { u"/b/x.jpg", u"/A/y.jpg", u"/a/Y.JPG", u"/c.jpg", u"/Ä.jpg", u"/B/X.jpg" };
                b.SetText(QString::fromUtf16(pfade[i]), CBild::TEXT_DATEINAME);
            },
            "bcafde", "edafbc" },
        { 7, datumSetzer(false), "bedcaf", "afcdbe" },
        { 106, datumSetzer(false), "bedcaf", "afcdbe" },
        { 105, datumSetzer(true), "bedcaf", "afcdbe" },
        { 8,
            [](CBild& b, int i) {
                // 65535 x 65535 overflows a 32-bit product.
                const QSize groessen[]
                    = { { 100, 100 }, { 50, 300 }, { 65535, 65535 }, { 0, 0 }, { 200, 50 }, { 1, 65535 } };
                b.SetBildSize(groessen[i].width(), groessen[i].height());
            },
            "daebfc", "cfbaed" },
        { 9,
            [](CBild& b, int i) {
                const quint16 frames[] = { 1, 65535, 2, 1, 0, 300 };
                b.m_nFrames = frames[i];
            },
            "eadcfb", "bfcade" },
        { 10,
            [](CBild& b, int i) {
                // INT_MAX - INT_MIN overflows a subtraction.
                const qint32 nummern[] = { INT_MAX, INT_MIN, -1, 0, INT_MAX, 1 };
                b.m_nSort = nummern[i];
            },
            "bcdfae", "aefdcb" },
        { 11, [tage](CBild& b, int i) { b.m_Datum = tage[size_t(i)]; }, "bfcade", "eadcbf" },
        { 12, [tage](CBild& b, int i) { b.m_Datum = tage[size_t(i)]; }, "bfeadc", "cdaebf" },
        { 107, codes(107), "cdbeaf", "faebcd" },
        { 108, codes(108), "cdbeaf", "faebcd" },
        { 109, codes(109), "cdbeaf", "faebcd" },
        { 110, codes(110), "cdbeaf", "faebcd" },
        { 111, codes(111), "cdbeaf", "faebcd" },
    };

    for (const Zeile& zeile : tabelle) {
        for (int richtung : { 1, 0 }) {
            CBildArray liste;
            fuelle(liste, 6);
            for (int i = 0; i < 6; ++i)
                zeile.setzen(*liste[i], i);
            sortiere(liste, { zeile.code }, { richtung });
            EXPECT_EQ(namen(liste), richtung ? zeile.aufsteigend : zeile.absteigend)
                << "code " << zeile.code << (richtung ? " ascending" : " descending");

            // The one-off comparison agrees with the order the sort made.
            CBildArray::SortKeys keys;
            keys.keys.push_back({ zeile.code, richtung != 0 });
            for (int code = CBildArray::SORT_BILDTYP; code <= CBildArray::SORT_RECHTE; ++code) {
                const char* sections[] = { "BILDTYP", "AUFNAHME", "BEWERTUNG", "FOTOGRAF", "RECHTE" };
                CBilddatenhelper::ReadKeyWortSection(
                    QString::fromLatin1(sections[code - CBildArray::SORT_BILDTYP]),
                    keys.valueLists[size_t(code - 107)]);
            }
            for (qsizetype i = 1; i < liste.GetSize(); ++i)
                EXPECT_LE(CBildArray::Compare(*liste[i - 1], *liste[i], keys), 0)
                    << "code " << zeile.code << " " << i;
        }
    }

    // Codes outside the table compare equal: the order stays.
    for (int code : { 13, 100, 112, -1, 255 }) {
        CBildArray liste;
        fuelle(liste, 6);
        for (int i = 0; i < 6; ++i)
            liste[i]->m_nSort = 6 - i;
        sortiere(liste, { code }, { 0 });
        EXPECT_EQ(namen(liste), "abcdef") << code;
    }
}

TEST_F(BildArraySort, TextComparisonFoldsPerCharacter)
{
    struct Case
    {
        const char16_t* links;
        const char16_t* rechts;
        int erwartet;
    };
    const Case cases[] = {
        { u"ÄPFEL", u"äpfel", 0 },
        { u"Ölberg", u"ölberg", 0 },
        { u"STRASSE", u"straße", -1 }, // never "ß" -> "SS"
        { u"Straße", u"STRAẞE", 0 }, // capital sharp s folds to "ß"
        { u"Zebra", u"Äther", -1 }, // letters with diacritics after the plain ones
        { u"abc", u"ABCD", -1 },
        { u"", u"a", -1 },
    };
    CBildArray::SortKeys keys;
    for (const Case& c : cases) {
        CBild links;
        CBild rechts;
        links.SetText(QString::fromUtf16(c.links), CBild::TEXT_BESCHREIBUNG);
        rechts.SetText(QString::fromUtf16(c.rechts), CBild::TEXT_BESCHREIBUNG);
        EXPECT_EQ(CBildArray::CompareKey(links, rechts, CBildArray::SORT_BESCHREIBUNG, keys), c.erwartet)
            << QString::fromUtf16(c.links).toStdString();
        EXPECT_EQ(CBildArray::CompareKey(rechts, links, CBildArray::SORT_BESCHREIBUNG, keys), -c.erwartet);
    }
}

TEST_F(BildArraySort, SeveralKeysDecideInTurn)
{
    // Sort number ascending, then Beschreibung from Z to A.
    {
        CBildArray liste;
        fuelle(liste, 5);
        const int nummern[] = { 2, 1, 2, 1, 2 };
        const char* texte[] = { "m", "a", "z", "b", "M" };
        for (int i = 0; i < 5; ++i) {
            liste[i]->m_nSort = nummern[i];
            liste[i]->SetText(QString::fromLatin1(texte[i]), CBild::TEXT_BESCHREIBUNG);
        }
        sortiere(liste, { 10, 1 }, { 1, 0 });
        EXPECT_EQ(namen(liste), "dbcae");
    }
    // Five keys, each deciding a tie the ones before left.
    {
        struct Daten
        {
            int sort;
            const char* beschreibung;
            quint16 frames;
            const char* herkunft;
            int jahr;
        };
        const Daten daten[] = {
            { 1, "x", 2, "m", 2001 }, // a
            { 1, "x", 2, "m", 2000 }, // b
            { 1, "X", 1, "z", 1999 }, // c
            { 0, "y", 5, "a", 2000 }, // d
            { 1, "x", 2, "a", 2002 }, // e
            { 1, "x", 2, "m", 2000 }, // f: equal to b in every key
        };
        CBildArray liste;
        fuelle(liste, 6);
        for (int i = 0; i < 6; ++i) {
            CBild& b = *liste[i];
            b.m_nSort = daten[i].sort;
            b.SetText(QString::fromLatin1(daten[i].beschreibung), CBild::TEXT_BESCHREIBUNG);
            b.m_nFrames = daten[i].frames;
            b.SetText(QString::fromLatin1(daten[i].herkunft), CBild::TEXT_HERKUNFT);
            b.m_Datum = listenDatum(daten[i].jahr, 1, 1);
        }
        sortiere(liste, { 10, 1, 9, 2, 7 }, { 1, 0, 1, 1, 0 });
        EXPECT_EQ(namen(liste), "dceabf");
        // Sorting again changes nothing.
        sortiere(liste, { 10, 1, 9, 2, 7 }, { 1, 0, 1, 1, 0 });
        EXPECT_EQ(namen(liste), "dceabf");
    }
}

TEST_F(BildArraySort, EqualKeysKeepTheirOrderInLongLists)
{
    // Long enough that an unstable sort (introsort beyond its insertion-sort cut-off)
    // would mix up equal pictures.
    constexpr int kAnzahl = 500;
    for (int richtung : { 1, 0 }) {
        CBildArray liste;
        for (int i = 0; i < kAnzahl; ++i) {
            CBild* pBild = neuesListenBild(QString::number(i));
            pBild->m_nSort = (i * 7) % 3 - 1;
            pBild->SetText(
                i % 2 ? QStringLiteral("GLEICH") : QStringLiteral("gleich"), CBild::TEXT_BESCHREIBUNG);
            liste.Add(pBild);
        }
        sortiere(liste, { 1, 10 }, { richtung, richtung });
        for (qsizetype i = 1; i < liste.GetSize(); ++i) {
            const CBild& vorher = *liste[i - 1];
            const CBild& jetzt = *liste[i];
            if (vorher.m_nSort == jetzt.m_nSort) {
                EXPECT_LT(vorher.GetText(kNameSlot).toInt(), jetzt.GetText(kNameSlot).toInt()) << i;
            } else {
                EXPECT_EQ(vorher.m_nSort < jetzt.m_nSort, richtung != 0) << i;
            }
        }
    }
}

TEST_F(BildArraySort, CodeZeroBeforePathEndsTheCall)
{
    auto neueListe = [](CBildArray& liste) {
        fuelle(liste, 4);
        const char* herkunft[] = { "d", "c", "b", "a" };
        const char* pfade[] = { "/2", "/1", "/2", "/1" };
        for (int i = 0; i < 4; ++i) {
            liste[i]->SetText(QString::fromLatin1(herkunft[i]), CBild::TEXT_HERKUNFT);
            liste[i]->SetText(QString::fromLatin1(pfade[i]), CBild::TEXT_DATEINAME);
        }
    };
    struct Case
    {
        std::vector<int> codes;
        std::string erwartet;
    };
    const Case cases[] = {
        { { 2, 0, 6 }, "abcd" }, // sorts nothing
        { { 2, 0 }, "abcd" }, // a 0 with no 6 at all: nothing either
        { { 0 }, "abcd" },
        { { 6, 0 }, "bdac" }, // by path only; the 0 compares equal
        { { 6, 0, 2 }, "dbca" }, // after a 6 a 0 is just an equal key
        { { 2 }, "dcba" },
    };
    for (const Case& c : cases) {
        CBildArray liste;
        neueListe(liste);
        sortiere(liste, c.codes, std::vector<int>(c.codes.size(), 1));
        EXPECT_EQ(namen(liste), c.erwartet) << c.codes.size();
    }

    CBildArray liste;
    neueListe(liste);
    const int codes[] = { 2 };
    const int richtung[] = { 1 };
    liste.Sort(codes, richtung, 0);
    liste.Sort(codes, nullptr, 1);
    liste.Sort(nullptr, richtung, 1);
    liste.Sort(codes, richtung, -4);
    EXPECT_EQ(namen(liste), "abcd");
}

// A document that builds store paths and counts how often it was asked.
class PfadDokument : public FakeBildDokument
{
public:
    int anfragen = 0;
    QString GetBildPath(const QString& dbKey, qint64 key, const QString& ext) const override
    {
        ++const_cast<PfadDokument*>(this)->anfragen;
        return QStringLiteral("/db%1/%2.%3").arg(dbKey).arg(key, 4, 10, QLatin1Char('0')).arg(ext);
    }
};

TEST_F(BildArraySort, PathKeyComputesEachPathOncePerSort)
{
    PfadDokument dokument;
    changeServices([&](CoreServices& s) { s.document.pictureDocument = &dokument; });
    {
        CBildArray leer;
        sortiere(leer, { 6 }, { 1 });
        EXPECT_EQ(dokument.anfragen, 0);

        CBildArray liste;
        fuelle(liste, 40);
        for (qsizetype i = 0; i < liste.GetSize(); ++i) {
            liste[i]->m_nKey = (i * 7919) % 101;
            liste[i]->SetExtention(u"jpg");
        }
        sortiere(liste, { 6 }, { 0 });
        EXPECT_EQ(dokument.anfragen, 40);
        for (qsizetype i = 1; i < liste.GetSize(); ++i)
            EXPECT_GE(liste[i - 1]->m_nKey, liste[i]->m_nKey);
        for (const CBild* pBild : liste)
            EXPECT_EQ(pBild->m_pSortPfad, nullptr);
    }
}

TEST_F(BildArraySort, ValueListCodesWithoutTheFileCompareEqual)
{
    // Without "KeyWort.ini" every code has the empty text: the order stays.
    QFile::remove(m_tree.file(QStringLiteral("KeyWort.ini")));
    CBildArray liste;
    fuelle(liste, 4);
    const quint8 werte[] = { 3, 1, 2, 0 };
    for (int i = 0; i < 4; ++i)
        liste[i]->m_nBildtyp = werte[i];
    sortiere(liste, { 107 }, { 1 });
    EXPECT_EQ(namen(liste), "abcd");
}

} // namespace
