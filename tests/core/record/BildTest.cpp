/*
 * Tests the picture record CBild against hand-worked tables: its packed text store, the key=value
 * options kept in one text slot, copying, path building, deletion and the notification sent when a
 * record dies. The helpers at the top carry the shared checks: fillSlots gives a record distinct
 * texts, allTexts snapshots them, and expectPackedStore recomputes the layout after an edit. Path
 * and deletion tests install a fake document through ScopedDokument, which records the calls it
 * receives, so their order can be compared. Observer tests go through the global BildServices
 * registry, so each observer has to be unregistered before it goes away.
 */
#include "core/record/Bild.h"

#include "core/record/BildServices.h"
#include "platform/gdi/GdiBitmap.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/FakeBildDokument.h"

#include <QtGui/QImage>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives tests access to the bitmap slots the bitmap operations will fill.
class TestBild : public CBild
{
public:
    // The pixels stay uninitialised, because the tests look only at whether a slot is null and
    // whether it still holds the same pointer. Calling it again replaces the images, so pointers
    // taken earlier dangle.
    void GiveBitmaps()
    {
        m_pBitmap = std::make_unique<GdiBitmap>();
        m_pBitmap->image = QImage(4, 3, QImage::Format_RGB32);
        m_pCachedBitmap = std::make_unique<QImage>(2, 2, QImage::Format_RGB32);
        m_pThumbnail = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    }
    // This and the two accessors below hand out the raw pointer without ownership, so a test can
    // compare identity before and after an operation.
    const GdiBitmap* Bitmap() const { return m_pBitmap.get(); }
    const QImage* CachedBitmap() const { return m_pCachedBitmap.get(); }
    const QImage* Thumbnail() const { return m_pThumbnail.get(); }
};

// Converts to std::string so that gtest prints readable text when a comparison fails.
std::string utf8Von(QStringView text)
{
    return text.toString().toStdString();
}

// Returns copies rather than views: a later SetText moves the texts inside the store, and a
// snapshot has to survive that to be compared with the new state.
std::vector<std::string> allTexts(const CBild& bild)
{
    std::vector<std::string> texts;
    for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot)
        texts.push_back(utf8Von(bild.TextView(slot)));
    return texts;
}

// Every slot holds a different text, so a slot that moves or changes shows.
void fillSlots(CBild& bild)
{
    // Lengths differ too: slot 0 gets "t0-" (3 characters), slot 3 gets "t3-" four times (12) and
    // slot 18 gets "t18-" nineteen times (76). No slot is left empty, so an accidental clearing
    // also shows.
    for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot)
        bild.SetText(QStringLiteral("t%1-").arg(slot).repeated(slot + 1), slot);
}

// The store invariant, computed independently: offsets follow from the texts.
void expectPackedStore(const CBild& bild)
{
    // After fillSlots, for example, slot 0 starts at 0 and holds 3 characters, so slot 1 starts at
    // 4; that one holds 6, so slot 2 starts at 11.
    int expected = 0;
    for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot) {
        EXPECT_EQ(bild.TextOffset(slot), expected) << "slot " << slot;
        // Each slot takes one unit more than its text, even when empty. That is why an empty store
        // has size TEXT_ANZAHL and not 0.
        expected += int(bild.TextView(slot).size()) + 1;
    }
    EXPECT_EQ(bild.TextStoreSize(), expected);
    EXPECT_LE(bild.TextStoreSize(), CBild::TEXT_MAX_TOTAL);
}

// The document as the deletion and path code sees it (tests/support/FakeBildDokument.h),
// installed for the life of a scope.
using FakeDokument = FakeBildDokument;

// Passing null installs "no document", which some tests need. The pointer is not owned: declare
// the document before the scope object, so that it is destroyed after it.
class ScopedDokument
{
public:
    explicit ScopedDokument(IBildDokument* pDokument)
        : m_installiert([pDokument](CoreServices& s) { s.document.pictureDocument = pDokument; })
    {
    }

private:
    ScopedServicesChange m_installiert;
};

// Pictures are recorded by address only: most of them are gone when the test looks.
using BildId = quintptr;
BildId idOf(const CBild* pBild)
{
    return reinterpret_cast<BildId>(pBild);
}

// Registers itself for its lifetime and records which pictures it was told about.
class RecordingObserver : public IBildObserver
{
public:
    // Several observers can share one log, which then shows the order in which they were told
    // across all of them; without a log only the observer's own list is kept. The log is not owned
    // and must outlive the observer.
    explicit RecordingObserver(std::vector<std::pair<RecordingObserver*, BildId>>* pLog = nullptr)
        : m_pLog(pLog)
    {
        BildServices::AddObserver(this);
    }
    // Without this the registry would keep a pointer to a dead observer, and the next dying
    // picture, perhaps in another test, would call it.
    virtual ~RecordingObserver() { BildServices::RemoveObserver(this); }

    void RemoveBild(CBild* pBild) override
    {
        seen.push_back(idOf(pBild));
        if (m_pLog)
            m_pLog->emplace_back(this, idOf(pBild));
    }
    std::vector<BildId> seen;

private:
    std::vector<std::pair<RecordingObserver*, BildId>>* m_pLog;
};

// Behaves like the picture window: holds its own copy and drops it when any other
// picture dies, which re-enters the registry from inside a notification.
class CopyHoldingObserver : public RecordingObserver
{
public:
    std::unique_ptr<CBild> copy;
    // Recording comes before dropping the copy, so `seen` lists the outer death first and the
    // nested one second.
    void RemoveBild(CBild* pBild) override
    {
        RecordingObserver::RemoveBild(pBild);
        // Resetting a unique_ptr clears the pointer before it deletes the object. When the copy's
        // own death comes back here, `copy` is already null and the recursion ends.
        if (copy && pBild != copy.get())
            copy.reset();
    }
};

// ---------------------------------------------------------------------------------

TEST(BildTest, NewRecordIsInItsInitialState)
{
    // Two clock readings bracket the construction, since the record stamps m_Datum with the
    // current time and no exact value can be expected.
    const COleDateTime before = COleDateTime::GetCurrentTime();
    TestBild bild;
    const COleDateTime after = COleDateTime::GetCurrentTime();

    EXPECT_EQ(bild.m_nKey, 0);
    EXPECT_EQ(bild.m_nSort, 0);
    EXPECT_EQ(bild.m_nFrames, 1);
    EXPECT_EQ(bild.m_nFlags, 0u);
    EXPECT_TRUE(bild.GetExtention().isEmpty());
    EXPECT_EQ(bild.GetBildSize(), QSize(0, 0));
    EXPECT_EQ(bild.ThumbnailSize(), QSize(0, 0));
    // An ASSERT, because comparing an invalid date with the two bounds would say nothing.
    ASSERT_TRUE(bild.m_Datum.isValid());
    // The clock has one-second resolution in the date type: compare chronologically.
    EXPECT_GE(bild.m_Datum, before);
    EXPECT_LE(bild.m_Datum, after);
    EXPECT_TRUE(bild.m_ErfDatum.isNull());
    for (quint8 code : { bild.m_nMedium, bild.m_nBildtyp, bild.m_nAufnahme, bild.m_nBewertung,
             bild.m_nFotograf, bild.m_nRechte })
        EXPECT_EQ(code, 0);
    EXPECT_TRUE(bild.m_Thesaurus.isEmpty());
    EXPECT_EQ(bild.m_pSortPfad, nullptr);
    EXPECT_EQ(bild.Bitmap(), nullptr);
    EXPECT_EQ(bild.CachedBitmap(), nullptr);
    EXPECT_EQ(bild.Thumbnail(), nullptr);
    for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot) {
        EXPECT_TRUE(bild.TextView(slot).isEmpty()) << "slot " << slot;
        EXPECT_EQ(bild.TextOffset(slot), slot);
    }
    EXPECT_EQ(bild.TextStoreSize(), CBild::TEXT_ANZAHL);
}

// Checks the contents and the offsets separately: the other slots must keep their texts, and
// exactly the slots behind the changed one must shift by the difference in length.
TEST(BildTest, SetTextReplacesOneSlotAndMovesTheOffsetsBehindIt)
{
    struct Case
    {
        int slot;
        QString text;
    };
    // Slot 3 holds 12 characters beforehand, so the 300-character text shifts the later slots by
    // 288 and the null text by -12. The emoji counts as two UTF-16 units: slot 12 goes from 52
    // units to 11, a shift of -41.
    const Case cases[] = {
        { 3, QString(300, QLatin1Char('x')) }, // grows: slots 4..18 move back
        { 3, QString() }, // null text counts as empty: slots 4..18 move forward
        { 0, QStringLiteral("Beschreibung äöü") },
        { 18, QStringLiteral("last") },
        { CBild::TEXT_OPTION, QStringLiteral("K=1;F=3;") },
        { 12, QString::fromUtf16(u"emoji \U0001F600 ok") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        CBild bild;
        fillSlots(bild);
        std::vector<std::string> expected = allTexts(bild);
        std::vector<quint16> offsetsBefore;
        for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot)
            offsetsBefore.push_back(bild.TextOffset(slot));

        // Has to be worked out before SetText, while the slot still has its old length. It is
        // negative when the text shrinks.
        const int delta = int(c.text.size()) - int(bild.TextView(c.slot).size());

        EXPECT_TRUE(bild.SetText(c.text, c.slot));

        expected[c.slot] = c.text.toStdString();
        EXPECT_EQ(allTexts(bild), expected);
        EXPECT_EQ(bild.GetText(c.slot), c.text);
        expectPackedStore(bild);
        for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot)
            EXPECT_EQ(bild.TextOffset(slot), offsetsBefore[slot] + (slot > c.slot ? delta : 0)) << slot;
    }
}

// A long run of edits, each slot growing, shrinking, keeping its length or emptying in turn,
// as a user editing the texts of one picture does: after every edit each slot holds what was
// last put there, and the store stays packed.
TEST(BildTest, ManyEditsInARowKeepEverySlot)
{
    CBild bild;
    std::array<QString, CBild::TEXT_ANZAHL> erwartet;
    // A fixed seed makes the run repeatable, so a failing step number points at the same edit each
    // time. The unsigned multiplication is meant to wrap.
    quint32 zufall = 12345;
    const auto naechste = [&zufall](quint32 n) {
        zufall = zufall * 1103515245u + 12345u;
        // Takes the upper bits, because the low bits of such a generator repeat after very short
        // periods. The result lies in 0 to n-1.
        return (zufall >> 16) % n;
    };
    for (int schritt = 0; schritt < 400; ++schritt) {
        const int slot = int(naechste(CBild::TEXT_ANZAHL));
        const qsizetype nAlt = erwartet[size_t(slot)].size();
        // Longer, shorter, the same length or empty.
        const qsizetype laengen[] = { nAlt + 1 + qsizetype(naechste(40)), nAlt / 2, nAlt, 0 };
        // With an old length of 10 the choices are 11 to 50, 5, 10 and 0. An empty slot can only
        // grow or stay empty. The random growth is drawn in every step, even when another choice
        // wins, so changing these lines changes the whole sequence after them.
        const qsizetype nNeu = laengen[naechste(4)];
        QString text;
        // The first letter moves on with the step number, so a replacement of the same length
        // normally differs from the old text and a skipped write is noticed.
        for (qsizetype i = 0; i < nNeu; ++i)
            text += QChar(u'a' + char16_t((schritt + i) % 26));
        // ASSERT stops at the first bad step; after it, the expected texts and the record would
        // differ in every later step as well.
        ASSERT_TRUE(bild.SetText(text, slot)) << schritt;
        erwartet[size_t(slot)] = text;
        for (int i = 0; i < CBild::TEXT_ANZAHL; ++i)
            ASSERT_EQ(bild.TextView(i), erwartet[size_t(i)]) << "step " << schritt << ", slot " << i;
        expectPackedStore(bild);
    }
}

TEST(BildTest, SetTextEdgeCases)
{
    CBild bild;
    fillSlots(bild);
    const std::vector<std::string> filled = allTexts(bild);

    // Slots outside 0..18 (other than the reset value) change nothing.
    for (int slot : { -1, 19, 98, 100 }) {
        // A rejected slot number must show in the return value, leave all texts alone, and read
        // back as empty instead of reaching outside the store.
        EXPECT_FALSE(bild.SetText(QStringLiteral("x"), slot)) << slot;
        EXPECT_EQ(allTexts(bild), filled);
        EXPECT_TRUE(bild.GetText(slot).isEmpty());
        EXPECT_TRUE(bild.TextView(slot).isEmpty());
    }

    // A text ends at its first NUL, as in every format that carries it.
    const QChar withNul[] = { u'a', u'b', QChar(0), u'c' };
    // The explicit length of 4 carries the NUL and the "c" behind it into SetText. Ending at the
    // NUL still returns true: only a text cut for lack of room counts as incomplete.
    EXPECT_TRUE(bild.SetText(QStringView(withNul, 4), 2));
    EXPECT_EQ(bild.GetText(2), QStringLiteral("ab"));
    expectPackedStore(bild);

    // A view into the record's own store may be set into another slot.
    EXPECT_TRUE(bild.SetText(bild.TextView(17), 1));
    // Slot 1 grows from 6 to 72 characters here, which pushes slot 17, the source of the view, 66
    // units back during the call. SetText must therefore not read the source from its old place
    // after moving it.
    EXPECT_EQ(bild.GetText(1), bild.GetText(17));
    expectPackedStore(bild);

    // Slot 99 resets the store.
    EXPECT_TRUE(bild.SetText(QStringLiteral("ignored"), CBild::TEXT_RESET));
    for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot) {
        EXPECT_TRUE(bild.TextView(slot).isEmpty());
        EXPECT_EQ(bild.TextOffset(slot), slot);
    }
    EXPECT_EQ(bild.TextStoreSize(), CBild::TEXT_ANZAHL);
}

// When the room runs out, the new text is shortened and the others stay whole. The shortened part
// is stored even though SetText returns false.
TEST(BildTest, TextLimitCutsOnlyTheTextBeingSet)
{
    // The one unit that each slot needs besides its text is taken off the total first.
    const int room = CBild::TEXT_MAX_TOTAL - CBild::TEXT_ANZAHL; // all text characters together
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    struct Case
    {
        const char* name;
        int otherSlotLength; // length already held by slot 0
        int slot; // slot being set
        QString text;
        QString expected; // what the slot holds afterwards
        bool complete;
    };
    // "ab" plus the emoji needs 4 units. With 3 free, a plain cut would leave half a surrogate
    // pair, so only "ab" stays; with 4 free it fits whole. In the last case the old text of slot 0
    // gives its room back first, so room - 4 characters fit and not just 10; the missing 4 belong
    // to "opt;".
    const Case cases[] = {
        { "fits exactly", room - 3, 1, QStringLiteral("abc"), QStringLiteral("abc"), true },
        { "one too many", room - 3, 1, QStringLiteral("abcd"), QStringLiteral("abc"), false },
        { "store full", room, 1, QStringLiteral("abc"), QString(), false },
        { "no half surrogate", room - 3, 1, QStringLiteral("ab") + emoji, QStringLiteral("ab"), false },
        { "whole surrogate fits", room - 4, 1, QStringLiteral("ab") + emoji, QStringLiteral("ab") + emoji,
            true },
        { "replacing the big slot", room - 10, 0, QString(70000, QLatin1Char('y')),
            QString(room - 4, QLatin1Char('y')), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBild bild;
        ASSERT_TRUE(bild.SetText(QStringLiteral("opt;"), CBild::TEXT_OPTION));
        // Takes off the 4 characters of "opt;", so that both slots together use otherSlotLength
        // and the free room is exactly room - otherSlotLength.
        ASSERT_TRUE(bild.SetText(QString(c.otherSlotLength - 4, QLatin1Char('z')), 0));
        const QString slot0 = bild.GetText(0);
        const QString option = bild.GetText(CBild::TEXT_OPTION);

        EXPECT_EQ(bild.SetText(c.text, c.slot), c.complete);

        EXPECT_EQ(bild.GetText(c.slot), c.expected);
        // When slot 0 is the one being set, its old text is meant to go, so there is nothing to
        // compare.
        if (c.slot != 0) {
            EXPECT_EQ(bild.GetText(0), slot0);
        }
        EXPECT_EQ(bild.GetText(CBild::TEXT_OPTION), option);
        expectPackedStore(bild);
    }
}

TEST(BildTest, GetOptionReadsEntriesAndNeverChangesTheRecord)
{
    struct Case
    {
        QString options;
        QString key;
        QString expected;
    };
    // Keys are passed with their "=", and a key counts only at the start of an entry. That is why
    // "K=" finds nothing in "XK=1;" but finds 2 in "XK=1;K=2;". The value runs to the next ";" or
    // to the end of the text.
    const Case cases[] = {
        { "K=1;F=3;", "F=", "3" }, { "K=1;F=3;", "K=", "1" },
        { "K=1", "K=", "1" }, // last entry without its ";"
        { "K=1;F=3", "F=", "3" }, { "XK=1;", "K=", "" }, // key inside another key
        { "XK=1;K=2;", "K=", "2" }, { "K=;F=3;", "K=", "" }, // empty value
        { "K=1;K=0;", "K=", "1" }, // repeated key: the first entry counts
        { "F=3;;K=1;", "K=", "1" }, // empty entry
        { "K==1;", "K=", "=1" }, { "", "K=", "" }, { "K=1;", "", "" }, // empty key matches nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.toStdString() + " / " + c.key.toStdString());
        CBild bild;
        fillSlots(bild);
        bild.SetText(c.options, CBild::TEXT_OPTION);
        const std::vector<std::string> before = allTexts(bild);

        EXPECT_EQ(bild.GetOption(c.key), c.expected);
        // The free function works on a bare option text and must give the same answer as the
        // record's method.
        EXPECT_EQ(GetOptionValue(c.key, c.options), c.expected);

        EXPECT_EQ(allTexts(bild), before);
    }
}

TEST(BildTest, SetOptionReplacesEveryEntryOfItsKeyAndAppendsIt)
{
    struct Case
    {
        QString options;
        QString key;
        QString value;
        QString expected;
        bool set;
    };
    // For "K=1;F=3;K=1;" both K entries go and the new one is added at the end, giving "F=3;K=0;".
    // An unterminated "F=3" first gets its ";", since otherwise the two entries would run together
    // as "F=3K=1;".
    const Case cases[] = {
        { "K=1;F=3;", "K=", "0", "F=3;K=0;", true },
        { "", "K=", "1", "K=1;", true },
        { "K=1", "K=", "0", "K=0;", true }, // malformed last entry is replaced, not lost
        { "F=3", "K=", "1", "F=3;K=1;", true }, // other unterminated entry keeps its text
        { "XK=1;", "K=", "0", "XK=1;K=0;", true },
        { "K=1;F=3;K=1;", "K=", "0", "F=3;K=0;", true }, // repeated key leaves no stale entry
        { "F=3;;K=1;", "K=", "0", "F=3;;K=0;", true },
        { "K=1;", "F=", "", "K=1;F=;", true },
        { "K=1;", "F=", "7;K=9", "K=1;F=7;", true }, // a value ends at ";"
        { "K=1;", "", "x", "K=1;", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.toStdString() + " / " + c.key.toStdString() + c.value.toStdString());
        CBild bild;
        fillSlots(bild);
        bild.SetText(c.options, CBild::TEXT_OPTION);
        std::vector<std::string> expected = allTexts(bild);

        // An empty key is refused with false and leaves the option text as it was.
        EXPECT_EQ(bild.SetOption(c.key, c.value), c.set);

        expected[CBild::TEXT_OPTION] = c.expected.toStdString();
        EXPECT_EQ(allTexts(bild), expected);
        if (c.set) {
            // Cuts the expected value at its first ";", as SetOption does: "7;K=9" is stored as
            // "7". Stored whole, the rest would read as a separate K entry.
            EXPECT_EQ(bild.GetOption(c.key), c.value.section(QLatin1Char(';'), 0, 0));
        }
        expectPackedStore(bild);
    }

    // The call forms the storage engines use: literal keys, numbers as values.
    CBild bild;
    EXPECT_TRUE(bild.SetOption("F=", QString::number(12)));
    EXPECT_TRUE(bild.SetOption(u"K=", u"1"));
    EXPECT_EQ(bild.GetOption("F="), QStringLiteral("12"));
    EXPECT_EQ(bild.GetText(CBild::TEXT_OPTION), QStringLiteral("F=12;K=1;"));
}

TEST(BildTest, SizesAndExtensionAreBounded)
{
    struct SizeCase
    {
        int w, h;
        QSize expected;
    };
    // Sizes are clamped to 0..65535 and not wrapped: 70000 becomes 65535 and -5 becomes 0.
    for (const SizeCase& c : { SizeCase { 640, 480, { 640, 480 } }, SizeCase { 65535, 0, { 65535, 0 } },
             SizeCase { 70000, -5, { 65535, 0 } } }) {
        CBild bild;
        bild.SetBildSize(c.w, c.h);
        // Width and height are swapped here, so both bounds are tried on both dimensions.
        bild.SetThumbnailSize(c.h, c.w);
        EXPECT_EQ(bild.GetBildSize(), c.expected);
        EXPECT_EQ(bild.ThumbnailSize(), c.expected.transposed());
    }

    const QString emoji = QString::fromUtf16(u"\U0001F600");
    struct ExtCase
    {
        QString in, expected;
    };
    // An extension holds at most 4 UTF-16 units. "a", the emoji and "x" make exactly 4 and stay;
    // "abc" and the emoji make 5, and cutting after 4 would split the surrogate pair, so only
    // "abc" remains.
    const ExtCase extCases[] = {
        { "jpg", "jpg" },
        { "jpeg", "jpeg" },
        { "tiff2", "tiff" },
        { "", "" },
        { "a" + emoji + "x", "a" + emoji + "x" },
        { "abc" + emoji, "abc" },
    };
    for (const ExtCase& c : extCases) {
        CBild bild;
        bild.SetExtention(c.in);
        EXPECT_EQ(bild.GetExtention(), c.expected) << c.in.toStdString();
    }
}

// Every value in the source differs from the target's, so a field that is forgotten, swapped or
// wrongly overwritten shows up.
TEST(BildTest, CopyTakesRecordValuesButNotIdentityBoundState)
{
    TestBild source;
    source.m_nKey = 4711;
    source.m_Datum = COleDateTime(2001, 2, 3, 4, 5, 6);
    source.m_ErfDatum = COleDateTime(1999, 12, 31, 0, 0, 0);
    source.SetExtention(u"png");
    fillSlots(source);
    source.m_nFrames = 7;
    source.m_nSort = -12;
    source.SetBildSize(800, 600);
    source.SetThumbnailSize(200, 150);
    source.m_nMedium = 1;
    source.m_nBildtyp = 2;
    source.m_nAufnahme = 3;
    source.m_nBewertung = 4;
    source.m_nFotograf = 5;
    source.m_nRechte = 6;
    source.m_Thesaurus = { 10, 20, 0xFFFF };
    source.GiveBitmaps();

    TestBild target;
    target.SetText(QStringLiteral("own 13"), CBild::TEXT_LEER);
    target.SetThumbnailSize(11, 22);
    target.m_Thesaurus = { 99 };
    const QString sortPath = QStringLiteral("/sort");
    target.m_pSortPfad = &sortPath;
    target.GiveBitmaps();
    // Remembers the addresses before the copy; the target must keep its own images afterwards, not
    // receive equal ones.
    const void* targetBitmaps[] = { target.Bitmap(), target.CachedBitmap(), target.Thumbnail() };

    target.Copy(source);

    EXPECT_EQ(target.m_nKey, 4711);
    EXPECT_EQ(target.m_Datum, source.m_Datum);
    EXPECT_EQ(target.m_ErfDatum, source.m_ErfDatum);
    EXPECT_EQ(target.GetExtention(), QStringLiteral("png"));
    std::vector<std::string> expected = allTexts(source);
    // TEXT_LEER is the one text slot that Copy leaves to the target.
    expected[CBild::TEXT_LEER] = "own 13";
    EXPECT_EQ(allTexts(target), expected);
    expectPackedStore(target);
    EXPECT_EQ(target.m_nFrames, 7);
    EXPECT_EQ(target.m_nSort, -12);
    EXPECT_EQ(target.GetBildSize(), QSize(800, 600));
    // The thumbnail size stays with the target, just like its thumbnail image.
    EXPECT_EQ(target.ThumbnailSize(), QSize(11, 22));
    EXPECT_EQ((std::vector<int> { target.m_nMedium, target.m_nBildtyp, target.m_nAufnahme,
                  target.m_nBewertung, target.m_nFotograf, target.m_nRechte }),
        (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(target.m_Thesaurus, (QList<quint16> { 10, 20, 0xFFFF }));
    source.m_Thesaurus[0] = 1; // the copy is its own array
    EXPECT_EQ(target.m_Thesaurus[0], 10);
    EXPECT_EQ(target.m_pSortPfad, &sortPath);
    EXPECT_EQ(target.Bitmap(), targetBitmaps[0]);
    EXPECT_EQ(target.CachedBitmap(), targetBitmaps[1]);
    EXPECT_EQ(target.Thumbnail(), targetBitmaps[2]);

    // Only the marker flag travels; selected, additional data and unknown bits stay.
    struct FlagCase
    {
        quint32 source, target, expected;
    };
    // The result is the target's flags with bit 0x8 taken from the source. A cleared marker
    // travels too: 0x0 onto 0xE gives 0x6. From 0x7 onto 0x1 nothing changes, as the source has no
    // 0x8.
    const FlagCase flagCases[] = {
        { 0x8, 0x2, 0xA },
        { 0x0, 0xE, 0x6 },
        { 0xE, 0x0, 0x8 },
        { 0x7, 0x1, 0x1 },
    };
    for (const FlagCase& c : flagCases) {
        CBild from, to;
        from.m_nFlags = c.source;
        to.m_nFlags = c.target;
        to.Copy(from);
        EXPECT_EQ(to.m_nFlags, c.expected) << c.source << " onto " << c.target;
    }

    // Copying onto itself keeps everything.
    const std::vector<std::string> own = allTexts(target);
    target.Copy(target);
    EXPECT_EQ(allTexts(target), own);
    EXPECT_EQ(target.m_nKey, 4711);
}

// The copied texts take precedence over the target's own slot 13. 50000 and 40000 characters do
// not fit together, so the kept text shrinks to what the copied 50000 leave free.
TEST(BildTest, CopyCutsTheKeptSlot13WhenTheCopiedTextsNeedTheRoom)
{
    CBild source;
    source.SetText(QString(50000, QLatin1Char('s')), 0);
    CBild target;
    target.SetText(QString(40000, QLatin1Char('t')), CBild::TEXT_LEER);

    target.Copy(source);

    EXPECT_EQ(target.GetText(0), source.GetText(0));
    EXPECT_EQ(target.TextView(CBild::TEXT_LEER).size(), CBild::TEXT_MAX_TOTAL - CBild::TEXT_ANZAHL - 50000);
    expectPackedStore(target);
}

TEST(BildTest, GetBildPath)
{
    FakeDokument dokument;
    struct Case
    {
        const char* name;
        bool withDokument;
        QString dateiname, dbKey;
        qint64 key;
        QString expected;
    };
    // A file name in the record wins and needs no document. Otherwise the path comes from the key:
    // key / 1000 names the folder and key % 1000 the file, each padded to four digits. So 12345678
    // gives 12345/0678 and 5 gives 0000/0005. The database key selects the root folder: empty for
    // the open database, "B" for the other one, while "X" is unknown and yields no path.
    const Case cases[] = {
        { "file outside the store", true, "/home/u/Bild 1.JPG", "B", 5, "/home/u/Bild 1.JPG" },
        { "outside, no document", false, "/home/u/Bild 1.JPG", "", 5, "/home/u/Bild 1.JPG" },
        { "store of the open database", true, "", "", 5, "/db/0000/0005.jpg" },
        { "store of another database", true, "", "B", 12345678, "/other/12345/0678.jpg" },
        { "unknown database", true, "", "X", 5, "" },
        { "key 0", true, "", "", 0, "" },
        { "no document", false, "", "", 5, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedDokument scope(c.withDokument ? &dokument : nullptr);
        CBild bild;
        bild.m_nKey = c.key;
        bild.SetExtention(u"jpg");
        bild.SetText(c.dateiname, CBild::TEXT_DATEINAME);
        bild.SetText(c.dbKey, CBild::TEXT_DBKEY);
        EXPECT_EQ(bild.GetBildPath(), c.expected);
    }
}

TEST(BildTest, DeleteGoesThroughTheDocumentInOrderAndReportsFailures)
{
    struct Case
    {
        const char* name;
        qint64 key;
        QString dateiname, dbKey;
        bool deleteExternal, trash;
        bool dbOk, listOk, fileOk;
        bool expected;
        // The images go as soon as the picture file is due for deletion, even if that then fails
        // or no path is found. They stay with key 0, when the rows could not be deleted, and when
        // an outside file is to be kept.
        bool bitmapFreed;
        std::vector<std::string> calls;
    };
    const std::string store = "/db/0000/0005.jpg";
    // The order is database rows, list, picture file, audio file. A failed row deletion still
    // takes the picture off the list but leaves the file. A picture missing from the list still
    // loses its file, yet the result is false and the audio file is not touched. With key 0 there
    // are no rows and no file is deleted, even if asked for.
    const Case cases[] = {
        { "key 0: list only", 0, "", "", false, false, true, true, true, true, false, { "RemoveBild" } },
        { "key 0, not in the list", 0, "", "", false, false, true, false, true, false, false,
            { "RemoveBild" } },
        { "key 0 with a file outside, asked", 0, "/pics/a.jpg", "", true, false, true, true, true, true,
            false, { "RemoveBild" } },
        { "store file", 5, "", "", false, true, true, true, true, true, true,
            { "DeleteBild 5 []", "RemoveBild", "DeleteFile " + store + " trash=1 root=/db",
                "DeleteAudioFile " + store + " trash=1" } },
        { "store file of another database", 5005, "", "B", false, false, true, true, true, true, true,
            { "DeleteBild 5005 [B]", "RemoveBild", "DeleteFile /other/0005/0005.jpg trash=0 root=/other",
                "DeleteAudioFile /other/0005/0005.jpg trash=0" } },
        { "rows not deleted: the file stays with the record", 5, "", "", false, false, false, true, true,
            false, false, { "DeleteBild 5 []", "RemoveBild" } },
        { "not in the list", 5, "", "", false, false, true, false, true, false, true,
            { "DeleteBild 5 []", "RemoveBild", "DeleteFile " + store + " trash=0 root=/db" } },
        { "file not deleted", 5, "", "", false, false, true, true, false, false, true,
            { "DeleteBild 5 []", "RemoveBild", "DeleteFile " + store + " trash=0 root=/db" } },
        { "file outside, not asked", 5, "/pics/a.jpg", "", false, true, true, true, true, true, false,
            { "DeleteBild 5 []", "RemoveBild" } },
        { "file outside, not asked, rows fail", 5, "/pics/a.jpg", "", false, true, false, true, true, false,
            false, { "DeleteBild 5 []", "RemoveBild" } },
        { "file outside, asked: the file alone", 5, "/pics/a.jpg", "", true, true, true, true, true, true,
            true,
            { "DeleteBild 5 []", "RemoveBild",
                "DeleteFile /pics/a.jpg trash=1 root=", "DeleteAudioFile /pics/a.jpg trash=1" } },
        { "unknown database: no file", 5, "", "X", false, false, true, true, true, false, true,
            { "DeleteBild 5 [X]", "RemoveBild" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDokument dokument;
        dokument.deleteBildOk = c.dbOk;
        dokument.removeBildOk = c.listOk;
        dokument.deleteFileOk = c.fileOk;
        ScopedDokument scope(&dokument);
        TestBild bild;
        bild.m_nKey = c.key;
        bild.SetExtention(u"jpg");
        bild.SetText(c.dateiname, CBild::TEXT_DATEINAME);
        bild.SetText(c.dbKey, CBild::TEXT_DBKEY);
        bild.GiveBitmaps();

        // The argument order is trash first, then deleteExternal, the reverse of the fields in
        // Case. Both are bool, so a mix-up would compile.
        EXPECT_EQ(bild.Delete(c.trash, c.deleteExternal), c.expected);

        EXPECT_EQ(dokument.calls, c.calls);
        EXPECT_EQ(bild.Bitmap() == nullptr, c.bitmapFreed);
        EXPECT_EQ(bild.CachedBitmap() == nullptr, c.bitmapFreed);
        // The thumbnail survives in every case, including those that free the other two images.
        EXPECT_NE(bild.Thumbnail(), nullptr);
    }
}

TEST(BildTest, WithoutADocumentNothingPretendsToWork)
{
    ScopedDokument scope(nullptr);
    TestBild bild;
    bild.m_nKey = 5;
    bild.GiveBitmaps();
    // The key is valid and deletion was asked for, yet without a document the call must fail and
    // leave the images in place.
    EXPECT_FALSE(bild.Delete(false, true));
    EXPECT_NE(bild.Bitmap(), nullptr);
    EXPECT_FALSE(IsDatenbankWritable());

    FakeDokument dokument;
    // Replaces the empty installation above while it is still in force. Scopes end in reverse
    // order, so this one is undone first.
    ScopedDokument installed(&dokument);
    // Switching the value between calls shows that the answer comes from the document each time
    // and is not remembered.
    for (bool writable : { true, false }) {
        dokument.writable = writable;
        EXPECT_EQ(IsDatenbankWritable(), writable);
    }
}

TEST(BildTest, DestructorTellsTheRegisteredObservers)
{
    std::vector<std::pair<RecordingObserver*, BildId>> log;
    auto* bild = new CBild;
    // Taken before the delete, as the log is compared when the record no longer exists.
    const BildId id = idOf(bild);
    {
        // Nothing registered: dying tells nobody and needs nobody.
        delete new CBild;
    }
    RecordingObserver first(&log);
    RecordingObserver second(&log);
    // If this added a second entry, `first` would be logged twice; if it moved the entry to the
    // end, `second` would come first. The expected log rules out both.
    BildServices::AddObserver(&first); // registering twice keeps one entry
    {
        // Leaves the registry at the end of its block, before the record dies, so it must not
        // appear in the log.
        RecordingObserver gone(&log);
    }

    delete bild;

    const std::vector<std::pair<RecordingObserver*, BildId>> expected = { { &first, id }, { &second, id } };
    EXPECT_EQ(log, expected);
}

TEST(BildTest, ObserversMayFreePicturesAndUnregisterDuringANotification)
{
    // The order of these two declarations is the notification order and decides the lists expected
    // below.
    CopyHoldingObserver window; // registered first, like the picture window
    RecordingObserver watcher;
    auto* shown = new CBild;
    window.copy = std::make_unique<CBild>();
    window.copy->Copy(*shown);
    const BildId copy = idOf(window.copy.get());
    const BildId shownId = idOf(shown);

    // `window` hears of `shown` first and frees its copy, which starts a second, nested round
    // through both observers. Only then does `watcher` hear of `shown`, so it sees the copy first,
    // while `window` sees `shown` first.
    delete shown;

    // The window dropped its copy while being told about `shown`; that death reached
    // every observer first, then the notification about `shown` went on.
    EXPECT_FALSE(window.copy);
    EXPECT_EQ(watcher.seen, (std::vector<BildId> { copy, shownId }));
    EXPECT_EQ(window.seen, (std::vector<BildId> { shownId, copy }));

    // An observer removed by an earlier one during the same notification is skipped.
    struct Remover : IBildObserver
    {
        IBildObserver* victim = nullptr;
        void RemoveBild(CBild*) override { BildServices::RemoveObserver(victim); }
    } remover;
    RecordingObserver victim;
    remover.victim = &victim;
    // The constructor has already registered `victim`. Taking it out and adding it again after
    // `remover` puts it behind, so it is still waiting for its turn when it gets removed.
    BildServices::RemoveObserver(&victim);
    BildServices::AddObserver(&remover);
    BildServices::AddObserver(&victim);
    delete new CBild;
    // Remover does not unregister itself, so this has to happen before it goes out of scope.
    // `victim` is already out of the registry, and its destructor removes it once more, so
    // removing an absent observer must do nothing.
    BildServices::RemoveObserver(&remover);
    EXPECT_TRUE(victim.seen.empty());
}

} // namespace
