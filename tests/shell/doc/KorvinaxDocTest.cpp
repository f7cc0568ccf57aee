// The document: view hints and their order, its life without questions, what it registers,
// the counts of selected pictures, whether editing is possible, opening the database and
// going to a picture by key over databases made through the program's own API.

#include "tests/shell/DokumentFixture.h"

#include "core/db/BilderSaveAndRestore.h"

using namespace doktest;

namespace {

// Adds nothing to the fixture; it gives these tests their own suite name. They share its m_log,
// where views and the frame write what reaches them, so one list shows the order across receivers.
class DokumentTest : public DokumentFixture
{
};

// ---- view hints ------------------------------------------------------------------------

TEST_F(DokumentTest, HintsReachTheViewsInTheOrderAddedAndSkipTheSender)
{
    FakeView a(QStringLiteral("A"), m_log), b(QStringLiteral("B"), m_log), c(QStringLiteral("C"), m_log);
    doc().AddView(&a);
    doc().AddView(&b);
    doc().AddView(&c);
    doc().AddView(&b); // once only
    doc().AddView(nullptr);

    // b is the sender here and gets nothing. The next call has no sender, so b is reached too, and
    // just once despite the second AddView.
    doc().UpdateAllViews(&b, ViewHint::LISTE);
    doc().UpdateAllViews(nullptr, ViewHint::TEXTE_NEU);
    EXPECT_EQ(m_log, QStringList({ "A:11", "C:11", "A:14", "B:14", "C:14" }));
    EXPECT_EQ(a.senders, QList<IKorvinaxView*>({ &b, nullptr }));
}

TEST_F(DokumentTest, HintObjectReachesEveryView)
{
    FakeView a(QStringLiteral("A"), m_log), b(QStringLiteral("B"), m_log);
    doc().AddView(&a);
    doc().AddView(&b);
    CBild bild;
    bild.m_nKey = 5;
    // The hint object carries a picture and a flag. The log shows the picture's key, 5, in the
    // first round and "behalten" for the set flag in the second, where a is the sender and is
    // skipped.
    doc().UpdateAllViews(nullptr, ViewHint::BILD, { &bild, false });
    doc().UpdateAllViews(&a, ViewHint::RESET, { nullptr, true });
    EXPECT_EQ(m_log, QStringList({ "A:10 Bild 5", "B:10 Bild 5", "B:15 behalten" }));
}

// The picture view answers "the list changed" with "the selection changed" from inside its
// handler, and the text pane clears its fields on "the list changed": which view is added
// first decides whether the text pane ends up showing the selection or nothing.
TEST_F(DokumentTest, SelectionHintSentInsideListHintFollowsTheOrderOfViews)
{
    struct Fall
    {
        const char* name;
        bool textZuerst;
        QStringList erwartet;
    };
    // With the picture view first, its 11 triggers the nested 12 to Text, and then the outer round
    // brings Text its 11, so the cleared fields win. With Text first, its 11 is over before the
    // nested 12 arrives, and the selection stays visible.
    const Fall faelle[] = {
        { "Bildansicht zuerst", false, { "Bild:11", "Text:12", "Text:11" } },
        { "Textfeld zuerst", true, { "Text:11", "Bild:11", "Text:12" } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_log.clear();
        CKorvinaxDoc dokument;
        FakeView bildView(QStringLiteral("Bild"), m_log), textView(QStringLiteral("Text"), m_log);
        // Sends from inside the running round, with itself as the sender, so the nested hint does
        // not come back to it.
        bildView.aktion = [&](int nHint) {
            if (nHint == ViewHint::LISTE)
                dokument.UpdateAllViews(&bildView, ViewHint::AUSWAHL);
        };
        if (fall.textZuerst)
            dokument.AddView(&textView);
        dokument.AddView(&bildView);
        if (!fall.textZuerst)
            dokument.AddView(&textView);
        dokument.UpdateAllViews(nullptr, ViewHint::LISTE);
        EXPECT_EQ(m_log, fall.erwartet);
    }
}

TEST_F(DokumentTest, ViewsRemovedDuringARoundAreNotCalledAndAddedOnesWaitForTheNext)
{
    FakeView a(QStringLiteral("A"), m_log), b(QStringLiteral("B"), m_log), d(QStringLiteral("D"), m_log);
    // Changes the set of views in the middle of the RESET round: b, not yet reached, must be
    // dropped, and d must not be called before the next round.
    a.aktion = [&](int nHint) {
        if (nHint == ViewHint::RESET) {
            doc().RemoveView(&b);
            doc().AddView(&d);
        }
    };
    doc().AddView(&a);
    doc().AddView(&b);
    doc().UpdateAllViews(ViewHint::RESET);
    doc().UpdateAllViews(ViewHint::TEXTE_NEU);
    EXPECT_EQ(m_log, QStringList({ "A:15", "A:14", "D:14" }));
    // Both a and d are of the type asked for; the one added first is returned.
    EXPECT_EQ(doc().FindView<FakeView>(), &a);
}

// ---- the document's life ---------------------------------------------------------------

TEST_F(DokumentTest, LifeStepsStorePendingTextsAndNeverAsk)
{
    struct Fall
    {
        const char* name;
        bool modifiziert;
        std::function<bool(CKorvinaxDoc&)> schritt;
        bool vonDatei;
        QString dateiName;
    };
    const QString strDatei = QStringLiteral("/home/a/Haus1.jpg");
    const Fall faelle[] = {
        { "SaveModified, nicht geändert", false, [](CKorvinaxDoc& d) { return d.SaveModified(); }, false,
            {} },
        { "SaveModified, geändert", true, [](CKorvinaxDoc& d) { return d.SaveModified(); }, false, {} },
        { "DeleteContents", true,
            [](CKorvinaxDoc& d) {
                d.DeleteContents();
                return true;
            },
            false, {} },
        { "OnNewDocument", true, [](CKorvinaxDoc& d) { return d.OnNewDocument(); }, false, {} },
        { "OnOpenDocument", true, [&](CKorvinaxDoc& d) { return d.OnOpenDocument(strDatei); }, true,
            strDatei },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_log.clear();
        m_fake.meldungen.clear();
        CKorvinaxDoc dokument;
        FakeView view(QStringLiteral("Text"), m_log);
        dokument.AddView(&view);
        dokument.SetModifiedFlag(fall.modifiziert);
        EXPECT_TRUE(fall.schritt(dokument));
        // 13 is the hint to store pending texts. It goes out exactly once per step, even when the
        // modified flag is not set.
        EXPECT_EQ(m_log, QStringList({ "Text:13" }));
        EXPECT_TRUE(m_fake.meldungen.isEmpty());
        EXPECT_EQ(dokument.IsVonDatei(), fall.vonDatei);
        EXPECT_EQ(dokument.GetDateiName(), fall.dateiName);
        // The row's name selects this check: rows that start with "On" must also clear the
        // modified flag. A row renamed away from that prefix would silently lose it.
        if (QString::fromUtf8(fall.name).startsWith(u"On")) {
            EXPECT_FALSE(dokument.IsModified());
        }
    }
}

TEST_F(DokumentTest, NewDocumentForgetsTheNamedFile)
{
    ASSERT_TRUE(doc().OnOpenDocument(QStringLiteral("/home/a/Haus1.jpg")));
    EXPECT_TRUE(doc().IsVonDatei());
    ASSERT_TRUE(doc().OnNewDocument());
    EXPECT_FALSE(doc().IsVonDatei());
}

// The shown list tells its document of resets and of a new filling; the document takes that
// registration back before its pictures are freed, and installs itself nowhere else.
TEST_F(DokumentTest, RegistrationOnTheShownListLastsAsLongAsTheDocument)
{
    const CoreServices vorher = CoreServices::current();
    {
        // Held by pointer so that reset() can end the document while the view is still alive to
        // receive a stray hint.
        auto dokument = std::make_unique<CKorvinaxDoc>();
        EXPECT_EQ(dokument->GetBilder().GetDokument(), static_cast<IBildArrayDokument*>(dokument.get()));
        FakeView view(QStringLiteral("V"), m_log);
        dokument->AddView(&view);
        auto* pBild = new CBild;
        pBild->m_nFlags |= CBild::FLAG_SELECTED;
        dokument->GetBilder().Add(pBild);
        dokument->GetBilder().Add(new CBild);

        // Two resets: one before the list is emptied and one after.
        dokument->GetBilder().DeleteAll(true);
        EXPECT_EQ(m_log, QStringList({ "V:15", "V:15" }));

        m_log.clear();
        dokument->GetBilder().Add(new CBild);
        dokument.reset(); // frees a picture: nothing may reach the view
        EXPECT_TRUE(m_log.isEmpty());
    }
    EXPECT_EQ(DocumentServices::current().databaseDocument, vorher.document.databaseDocument);
    EXPECT_EQ(DocumentServices::current().pictureDocument, vorher.document.pictureDocument);
}

TEST_F(DokumentTest, EmptyingTheListForgetsTheSavedList)
{
    anlegenUndAuswaehlen(QStringLiteral("A"), QStringLiteral("A"), 3);
    ASSERT_TRUE(doc().OpenDatabase());
    ASSERT_TRUE(doc().GetKuvo()->ReadAll(doc().GetBilder(), 0));
    doc().GetSaveRestore().Save(doc().GetBilder(), *doc().GetKuvo());
    // Proves that there is a saved list to lose; without it the last check would pass even if
    // LeereBildListe left the saved list alone.
    ASSERT_TRUE(doc().GetSaveRestore().CanRestore(*doc().GetKuvo()));

    doc().LeereBildListe();
    EXPECT_TRUE(doc().GetBilder().IsEmpty());
    EXPECT_FALSE(doc().GetSaveRestore().CanRestore(*doc().GetKuvo()));
}

// ---- counts and editing ----------------------------------------------------------------

TEST_F(DokumentTest, CountsOfSelectedPictures)
{
    struct Bild
    {
        qint64 key;
        const char* dbKey;
        bool markiert;
    };
    struct Fall
    {
        const char* name;
        QList<Bild> bilder;
        unsigned markiert;
        unsigned fremd;
        qint64 ersterKey; // -1: none
    };
    // A picture counts as foreign when it has key 0 or names another database. In "aus Dateien"
    // both pictures are selected but just the one with key 0 is foreign; in "andere Datenbank" the
    // DB2 picture with key 8 is not selected and does not count.
    const Fall faelle[] = {
        { "leer", {}, 0, 0, -1 },
        { "nichts markiert", { { 1, "", false }, { 2, "", false } }, 0, 0, -1 },
        { "eigene", { { 1, "", false }, { 2, "", true }, { 3, "", true } }, 2, 0, 2 },
        { "aus Dateien", { { 0, "", true }, { 4, "", true } }, 2, 1, 0 },
        { "andere Datenbank", { { 7, "DB2", true }, { 7, "", false }, { 8, "DB2", false } }, 1, 1, 7 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        CKorvinaxDoc dokument;
        for (const Bild& b : fall.bilder) {
            auto* p = new CBild;
            p->m_nKey = b.key;
            p->SetText(QString::fromLatin1(b.dbKey), CBild::TEXT_DBKEY);
            if (b.markiert)
                p->m_nFlags |= CBild::FLAG_SELECTED;
            dokument.GetBilder().Add(p);
        }
        EXPECT_EQ(dokument.GetAnzahlMarkiert(), fall.markiert);
        EXPECT_EQ(dokument.GetAnzahlMarkiertFremd(), fall.fremd);
        CBild* pErstes = dokument.GetErstesMarkiertesBild();
        // -1 stands for no picture, because 0 is a real value here: the picture in "aus Dateien"
        // has it.
        EXPECT_EQ(pErstes ? pErstes->m_nKey : -1, fall.ersterKey);
        if (pErstes) {
            // The position is compared too, since a key can occur twice: the last row holds key 7
            // once with DB2, selected, and once without a database key, unselected.
            EXPECT_EQ(dokument.GetBilder().Find(pErstes),
                std::distance(fall.bilder.begin(),
                    std::find_if(
                        fall.bilder.begin(), fall.bilder.end(), [](const Bild& b) { return b.markiert; })));
        }
    }
}

TEST_F(DokumentTest, EditingNeedsAPictureAndAWritableOpenDatabase)
{
    anlegenUndAuswaehlen(QStringLiteral("A"), QStringLiteral("A"), 2);
    struct Fall
    {
        const char* name;
        bool rahmen;
        bool einzelbild;
        bool markiert;
        bool offen;
        bool nurLesen;
        bool erwartet;
    };
    // Editing needs an open, writable database and a picture to act on: a selected one, or the
    // single picture the frame shows. Without a frame the single-picture state cannot count, so
    // "ohne Hauptfenster, nichts markiert" is refused although einzelbild is set.
    const Fall faelle[] = {
        { "markiert, beschreibbar", true, false, true, true, false, true },
        { "Einzelbild, nichts markiert", true, true, false, true, false, true },
        { "nichts markiert, Raster", true, false, false, true, false, false },
        { "ohne Hauptfenster, markiert", false, false, true, true, false, true },
        { "ohne Hauptfenster, nichts markiert", false, true, false, true, false, false },
        { "keine Datenbank offen", true, true, true, false, false, false },
        { "schreibgeschützt", true, true, true, true, true, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        changeServices([&](CoreServices& s) { s.start.commandLineReadOnly = fall.nurLesen; });
        doc().GetKuvo()->Close();
        if (fall.offen) {
            ASSERT_TRUE(doc().OpenDatabase());
        }
        // A failed read is accepted in the row without an open database and nowhere else.
        ASSERT_TRUE(doc().GetKuvo()->ReadAll(doc().GetBilder(), fall.markiert ? 2 : 0) || !fall.offen);
        // Gives the closed case a selected picture, so the refusal is due to the database and not
        // to a missing picture.
        if (!fall.offen)
            dateiBild(QStringLiteral("/home/a/Haus1.jpg"), fall.markiert);
        m_rahmen.einzelbild = fall.einzelbild;
        doc().SetRahmen(fall.rahmen ? &m_rahmen : nullptr);
        EXPECT_EQ(doc().IsBearbeitbar(), fall.erwartet);
    }
}

// ---- the database and going to a picture ------------------------------------------------

TEST_F(DokumentTest, OpenDatabaseShowsTheStatusWhateverTheResult)
{
    doc().SetRahmen(&m_rahmen);
    anlegenUndAuswaehlen(QStringLiteral("A"), QStringLiteral("A"), 1);
    EXPECT_TRUE(doc().OpenDatabase());
    EXPECT_TRUE(doc().GetKuvo()->IsOpen());
    // The access object tells its document, and the document's own step tells the frame.
    EXPECT_EQ(m_log, QStringList({ "Rahmen:Status", "Rahmen:Status" }));

    m_log.clear();
    // The new default entry is registered but no database was created for it, so opening fails.
    // The frame must still get its two status updates, and A must not stay open.
    CKuvoIni::SetDefaultDB(registrieren(QStringLiteral("leer"), QStringLiteral("Leer")));
    EXPECT_FALSE(doc().OpenDatabase());
    EXPECT_FALSE(doc().GetKuvo()->IsOpen());
    EXPECT_EQ(m_log, QStringList({ "Rahmen:Status", "Rahmen:Status" }));
}

TEST_F(DokumentTest, GoToBild)
{
    enum class Vorher {
        NichtsOffen, // no database open, empty list
        ListeLeer, // A open, empty list
        GanzeListe, // A open, all three pictures, 1 and 3 selected
        NurBild1, // A open, only picture 1 in the list
        AnderesAktuell, // A open with all pictures, B current in the registry
        AktuellFehlt, // A open with all pictures, the current entry's file is missing
        PfadOffen, // B opened by path, A current in the registry
    };
    struct Fall
    {
        const char* name;
        Vorher vorher;
        bool rahmen;
        qint64 key;
        bool ergebnis;
        QString offen; // name of the open database afterwards
        QList<qint64> liste;
        QList<qint64> markiert;
        bool gleicheBilder; // the list still holds the very same picture objects
        QStringList log;
    };
    // Emptying a list that holds pictures resets the views before and after.
    const QStringList hinweis { "V:11", "Rahmen:Scroll" };
    // Expected logs for a reread: 15 twice for emptying the filled list, 11 once the new content
    // is in place, then the frame's scroll. Where the list was empty before, the two resets are
    // absent.
    const QStringList neuGelesen { "V:15", "V:15", "V:11", "Rahmen:Scroll" };
    const QStringList geoeffnet { "Rahmen:Status", "Rahmen:Status", "V:11", "Rahmen:Scroll" };
    // GoToBild first sees to the right database: it opens the current entry when nothing is open
    // or another one is current, but keeps a database opened by path. Then it looks in the list
    // and reads the whole database if the key is missing there. An unknown key such as 9 still
    // returns true, with nothing selected. If opening fails, the open database, the list and the
    // selection of 1 and 3 stay as they were.
    const Fall faelle[] = {
        { "Schlüssel in der Liste wählt genau ihn", Vorher::GanzeListe, true, 2, true, "A", { 1, 2, 3 },
            { 2 }, true, hinweis },
        { "Schlüssel nicht in der Liste liest die ganze Datenbank", Vorher::NurBild1, true, 3, true, "A",
            { 1, 2, 3 }, { 3 }, false, neuGelesen },
        { "leere Liste liest die ganze Datenbank", Vorher::ListeLeer, true, 2, true, "A", { 1, 2, 3 }, { 2 },
            false, hinweis },
        { "unbekannter Schlüssel: alles gelesen, nichts gewählt", Vorher::GanzeListe, true, 9, true, "A",
            { 1, 2, 3 }, {}, false, neuGelesen },
        { "nichts offen: die aktuelle wird geöffnet", Vorher::NichtsOffen, true, 1, true, "A", { 1, 2, 3 },
            { 1 }, false, geoeffnet },
        { "andere Datenbank aktuell: neu geöffnet", Vorher::AnderesAktuell, true, 2, true, "B", { 1, 2 },
            { 2 }, false, QStringList { "V:15", "V:15" } + geoeffnet },
        { "Öffnen misslingt: Liste bleibt", Vorher::AktuellFehlt, true, 2, false, "A", { 1, 2, 3 }, { 1, 3 },
            true, {} },
        { "per Pfad geöffnet: nur der Status", Vorher::PfadOffen, true, 1, true, "B", { 1, 2 }, { 1 }, false,
            { "Rahmen:Status", "V:11", "Rahmen:Scroll" } },
        { "ohne Hauptfenster nichts", Vorher::GanzeListe, false, 2, false, "A", { 1, 2, 3 }, { 1, 3 }, true,
            {} },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The framework runs these once per test; calling them here gives each row its own fresh
        // fixture.
        TearDown();
        SetUp();
        // A is created and made current; B is created and registered, but A stays the current one
        // until a row changes that.
        const QString strA = anlegenUndAuswaehlen(QStringLiteral("A"), QStringLiteral("A"), 3);
        anlegen(QStringLiteral("B"), QStringLiteral("B"), 2);
        const QString strB = registrieren(QStringLiteral("B"), QStringLiteral("B"));
        FakeView view(QStringLiteral("V"), m_log);
        doc().AddView(&view);
        // The view ends with the row, while the document lives on until the next TearDown.
        // Declared after the view, this object is destroyed before it.
        const ViewAbmeldung abmeldung { doc(), &view };

        switch (fall.vorher) {
        case Vorher::NichtsOffen:
            break;
        case Vorher::PfadOffen:
            ASSERT_TRUE(doc().GetKuvo()->OpenExtern(ordner(QStringLiteral("B")), false));
            ASSERT_TRUE(doc().GetKuvo()->ReadAll(doc().GetBilder(), 0));
            break;
        default:
            ASSERT_TRUE(doc().OpenDatabase());
            if (fall.vorher == Vorher::ListeLeer)
                break;
            ASSERT_TRUE(doc().GetKuvo()->ReadAll(doc().GetBilder(), 1));
            // ReadAll has selected picture 1; index 2 is picture 3. No successful call in the
            // table leaves 1 and 3 selected, so this pair shows that the old selection was kept.
            doc().GetBilder()[2]->m_nFlags |= CBild::FLAG_SELECTED;
            if (fall.vorher == Vorher::NurBild1) {
                // RemoveAt takes two slots from index 1 out of the list but leaves freeing the
                // pictures to the caller, so they are deleted first.
                delete doc().GetBilder()[2];
                delete doc().GetBilder()[1];
                doc().GetBilder().RemoveAt(1, 2);
            }
            break;
        }
        if (fall.vorher == Vorher::AnderesAktuell)
            CKuvoIni::SetDefaultDB(strB);
        if (fall.vorher == Vorher::AktuellFehlt)
            CKuvoIni::SetDefaultDB(registrieren(QStringLiteral("leer"), QStringLiteral("Leer")));
        // Addresses, not keys: a reread would bring the same keys in new objects.
        const std::vector<CBild*> bilderVorher(doc().GetBilder().begin(), doc().GetBilder().end());
        doc().SetRahmen(fall.rahmen ? &m_rahmen : nullptr);
        m_log.clear();

        EXPECT_EQ(doc().GoToBild(fall.key), fall.ergebnis);
        EXPECT_TRUE(doc().GetKuvo()->IsOpen());
        EXPECT_EQ(doc().GetKuvo()->GetName(), fall.offen);
        EXPECT_EQ(listenKeys(), fall.liste);
        EXPECT_EQ(markierteKeys(), fall.markiert);
        if (fall.gleicheBilder) {
            EXPECT_EQ(std::vector<CBild*>(doc().GetBilder().begin(), doc().GetBilder().end()), bilderVorher);
        }
        EXPECT_EQ(m_log, fall.log);
        EXPECT_TRUE(m_fake.meldungen.isEmpty()) << m_fake.meldungen.join(u'\n').toStdString();
        Q_UNUSED(strA);
    }
}

// A failed attempt leaves the access object with the key it tried; the next attempt must
// still open once the database is there.
TEST_F(DokumentTest, GoToBildOpensAfterAFailedAttempt)
{
    doc().SetRahmen(&m_rahmen);
    const QString strKey = registrieren(QStringLiteral("A"), QStringLiteral("A"));
    CKuvoIni::SetDefaultDB(strKey);
    // Creates the folder without a database in it, so the attempt fails although the entry is
    // current.
    ASSERT_TRUE(QDir().mkpath(ordner(QStringLiteral("A"))));
    EXPECT_FALSE(doc().OpenDatabase());
    EXPECT_FALSE(doc().GoToBild(1));

    // Now the database exists under the same key. A test of the key alone would take it for open
    // already and skip opening.
    anlegen(QStringLiteral("A"), QStringLiteral("A"), 2);
    EXPECT_TRUE(doc().GoToBild(1));
    EXPECT_TRUE(doc().GetKuvo()->IsOpenName(strKey));
    EXPECT_EQ(listenKeys(), QList<qint64>({ 1, 2 }));
    EXPECT_EQ(markierteKeys(), QList<qint64>({ 1 }));
}

} // namespace
