// Reading every record and the search driver: filling the shown list (selection, Esc,
// empty and closed databases), the walk with a callback, and the scopes of a search over
// two databases with a fake search object: what the pictures carry, what is open and
// current afterwards, Esc, the error list, and that pictures found in folders opened by
// path cannot be written.

#include "core/Util.h"
#include "core/db/BasisSearch.h"
#include "core/diag/MyWaitCursor.h"
#include "core/list/BildArray.h"
#include "resources/StringTable.h"
#include "tests/core/db/KuvoFixture.h"

#include <climits>
#include <memory>
#include <vector>

using namespace kuvotest;

namespace {

// Keeps every record it is offered; MatchPicture rejects the descriptions in `ablehnen`.
class FakeSuche : public CBasisSearch
{
public:
    // Takes ownership: the record goes into a unique_ptr and is freed with the search object.
    // `ablehnen` has no say here, so records offered this way are kept whatever their description.
    bool AddRecordIfMatch(CBild* pBild) override
    {
        bilder.emplace_back(pBild);
        return true;
    }
    bool MatchPicture(const CBild& bild) override
    {
        // Counted before the answer, so `gefragt` is the number of pictures asked, rejected ones
        // included.
        ++gefragt;
        return !ablehnen.contains(bild.GetText(CBild::TEXT_BESCHREIBUNG));
    }
    QString GetHauptfensterTitel() const override { return u"Korvinax - Eins"_qs; }
    // Titles are appended, not replaced, so that a test can compare the whole sequence, including
    // the title put back at the end.
    void SetHauptfensterTitel(const QString& strTitel) override { titel.append(strTitel); }
    bool IsHauptfensterMinimiert() const override { return minimiert; }

    // "description|slot 7|slot 5" of every picture kept.
    QStringList gefunden() const
    {
        // Order of arrival. An empty slot still leaves its bar: "Bild 0||" is a picture with
        // neither database key nor file name.
        QStringList ergebnis;
        for (const auto& p : bilder) {
            ergebnis.append(p->GetText(CBild::TEXT_BESCHREIBUNG) + u'|' + p->GetText(CBild::TEXT_DBKEY) + u'|'
                + p->GetText(CBild::TEXT_DATEINAME));
        }
        return ergebnis;
    }

    std::vector<std::unique_ptr<CBild>> bilder;
    QStringList ablehnen;
    int gefragt = 0;
    QStringList titel;
    bool minimiert = false;
};

// Esc is pressed once `nach` polls have answered no.
class EscNach : public FakeRueckmeldung
{
public:
    // Counts first, then compares: with `nach` = 1 the first poll gives 1 > 1, no, and the second
    // 2 > 1, yes. The counter is not set back, so later polls go on answering yes.
    bool IsAbbruch() override { return ++abbruchFragen > nach; }
    // Counts the call and leaves the poll counter alone: a reset does not take back an Esc that
    // `nach` has brought about.
    void ResetAbbruch() override { ++zurueckgesetzt; }
    void FortschrittStart(int n, const QString& text) override
    {
        fortschritt.append(QString::number(n) + u' ' + text);
    }
    void ShowFoundCount(qsizetype n) override { anzahl = n; }
    int nach = INT_MAX;
    int zurueckgesetzt = 0;
    QStringList fortschritt;
    // -1 tells "no count was shown" from a shown count of 0.
    qsizetype anzahl = -1;
};

// Two registered databases whose keys and descriptions overlap: "eins" holds keys 1 to 3, "zwei"
// keys 1 and 2, both starting at "Bild 0". A picture's origin therefore shows in its database key
// or path, not in its number or text.
class KuvoSuche : public KuvoFixture
{
protected:
    void SetUp() override
    {
        KuvoFixture::SetUp();
        changeServices([this](CoreServices& s) {
            // From here on messages, polls and the error list go to `m_esc`, not to the `m_fake`
            // of the base fixture; tests of this class have to look there.
            s.ui.feedback = &m_esc;
            // The tests on Esc and on the title's percentages expect a poll or a step for each
            // picture, so no waiting time may lie between two of them.
            s.settings.progressInterval = 0;
        });
        m_strK1 = anlegenUndAuswaehlen(u"eins"_qs, u"Eins"_qs, 3);
        anlegen(u"zwei"_qs, u"Zwei"_qs, 2);
        m_strK2 = registrieren(u"zwei"_qs, u"Zwei"_qs);
        // "eins" has to be open and the ini's default when a test begins; many tests check that a
        // search leaves both as they were.
        ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strK1));
        m_strDefaultIni = iniDefault();
        ASSERT_EQ(m_strDefaultIni, m_strK1);
        // Set back last, so that what the set-up itself opened does not count in the tests.
        m_dokument.geleert = 0;
    }
    QString iniDefault() const { return m_pIni->GetString(u"Datenbank"_qs, u"DefaultDB"_qs, QString()); }
    // Adds no separator between the two parts; the relative path is given without a leading slash.
    QString pfad(const char* pszOrdner, const char* pszRelativ) const
    {
        return ordner(QLatin1String(pszOrdner)) + QLatin1String(pszRelativ);
    }

    EscNach m_esc;
    QString m_strK1;
    QString m_strK2;
    QString m_strDefaultIni;
    CMyWaitCursor m_warten;
};

} // namespace

TEST_F(KuvoSuche, ReadAllFillsTheListInTableOrderAndSelectsTheGivenKey)
{
    CBildArray liste;
    liste.Add(new CBild); // replaced
    // 2 is a key, not an index: the picture with key 2 is at index 1 and is called "Bild 1".
    ASSERT_TRUE(m_kuvo.ReadAll(liste, 2));
    ASSERT_EQ(liste.GetSize(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        const CBild* p = liste.GetAt(i);
        EXPECT_EQ(p->m_nKey, i + 1);
        EXPECT_EQ(p->GetText(CBild::TEXT_BESCHREIBUNG), u"Bild "_qs + QString::number(i));
        // A picture read from the open database carries no database key; those of a search over
        // several databases do.
        EXPECT_TRUE(p->TextView(CBild::TEXT_DBKEY).isEmpty());
        EXPECT_EQ(bool(p->m_nFlags & CBild::FLAG_SELECTED), i == 1);
        EXPECT_TRUE(p->m_nFlags & CBild::FLAG_ZUSATZDATEN);
    }
    EXPECT_EQ(m_esc.anzahl, 3);
    EXPECT_TRUE(m_esc.fortschritt.contains(u"3 "_qs + StringTable::load(191)));
    EXPECT_GE(m_esc.zurueckgesetzt, 1);

    // A key that does not exist selects none.
    ASSERT_TRUE(m_kuvo.ReadAll(liste, 99));
    // The list was read anew, so the selection of key 2 from the first reading must be gone as
    // well.
    for (const CBild* p : liste)
        EXPECT_FALSE(p->m_nFlags & CBild::FLAG_SELECTED);
}

// Everything a picture carries, for comparing two ways of reading it.
QString alles(const CBild& bild)
{
    // The flags go in whole, the selection mark included. A list to be compared is therefore read
    // with key 0, which selects no picture.
    QStringList teile { QString::number(bild.m_nKey), QString::number(bild.m_nFlags),
        bild.m_Datum.isNull() ? u"-"_qs : bild.m_Datum.Format(u"%Y-%m-%d %H:%M:%S"_qs),
        bild.m_ErfDatum.isNull() ? u"-"_qs : bild.m_ErfDatum.Format(u"%Y-%m-%d %H:%M:%S"_qs),
        QString::number(bild.m_nSort), QString::number(bild.m_nFrames), bild.GetExtention(),
        QString::number(bild.GetBildSize().width()) };
    // The database key is left out of the comparison; an empty entry keeps its place, so the other
    // texts stay at their positions.
    for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot)
        teile.append(slot == CBild::TEXT_DBKEY ? QString() : bild.GetText(slot));
    for (quint8 code : { bild.m_nMedium, bild.m_nBildtyp, bild.m_nAufnahme, bild.m_nBewertung,
             bild.m_nFotograf, bild.m_nRechte })
        teile.append(QString::number(code));
    for (quint16 nummer : bild.m_Thesaurus)
        teile.append(QString::number(nummer));
    return teile.join(u'|');
}

TEST_F(KuvoSuche, ReadAllReadsEveryValueAsReadingOnePictureDoes)
{
    {
        // A connection of its own to the file `m_kuvo` has open. The block ends it before the next
        // one changes the same file.
        CKuvoSQLite db;
        ASSERT_TRUE(db.Open(CKuvo::MakeDatenbankFileName(ordner(u"eins"_qs), true), false, false));
        for (int i = 0; i < 3; ++i) {
            CBild bild;
            // "ü" lies within Latin-1 and "€" outside it, so a wrong text conversion shows in one
            // or the other.
            bild.SetText(u"Grüße %1"_qs.arg(i), CBild::TEXT_BESCHREIBUNG);
            bild.SetText(u"Signatur €"_qs, CBild::TEXT_SIGNATUR);
            bild.SetText(u"B-%1"_qs.arg(i), CBild::TEXT_BESTELLNUMMER);
            // The second picture has an empty name and the third a null date, so missing values
            // are compared beside filled ones.
            bild.SetText(i == 1 ? QString() : u"Müller"_qs, CBild::TEXT_BENUTZERNAME);
            bild.SetText(u"Bemerkung"_qs, CBild::TEXT_ERFBEMERKUNG);
            bild.SetErfDatum(i == 2 ? COleDateTime::Null() : COleDateTime(2003, 4, 5, 6, 7, 8));
            // 255 and the 65535 below are the largest values of their types; reading them as
            // signed or through a narrower type would change them.
            bild.m_nMedium = 255;
            bild.m_nBildtyp = quint8(i);
            bild.m_nRechte = 7;
            bild.m_Thesaurus = { 3, 65535, quint16(10 + i) };
            bild.SetText(u"K=1;F=3;"_qs, CBild::TEXT_OPTION);
            // The new pictures get keys behind the three already there: 4, 5 and 6.
            ASSERT_GT(db.AddBild(bild), 0);
        }
    }
    {
        // One picture without its additional-data row, one whose row is in no picture.
        Verbindung v(CKuvo::MakeDatenbankFileName(ordner(u"eins"_qs), true));
        // Picture 2 loses its row. The row of picture 5 moves to 99, which leaves picture 5
        // without data and a row without a picture.
        ASSERT_EQ(
            v.exec("DELETE FROM [TEXTZUSATZ] WHERE ID = 2; UPDATE [TEXTZUSATZ] SET ID = 99 WHERE ID = 5"),
            SQLITE_OK);
    }
    CBildArray liste;
    ASSERT_TRUE(m_kuvo.ReadAll(liste, 0));
    // Three pictures from the set-up and three added; the row 99 must not bring a seventh.
    ASSERT_EQ(liste.GetSize(), 6);
    for (const CBild* p : liste) {
        std::unique_ptr<CBild> pEinzeln = m_kuvo.ReadBild(QString(), p->m_nKey);
        ASSERT_TRUE(pEinzeln);
        EXPECT_EQ(alles(*p), alles(*pEinzeln));
    }
    // Indexes 1 and 4 are the keys 2 and 5, whose additional-data rows were taken away above.
    EXPECT_FALSE(liste.GetAt(1)->m_nFlags & CBild::FLAG_ZUSATZDATEN);
    EXPECT_FALSE(liste.GetAt(4)->m_nFlags & CBild::FLAG_ZUSATZDATEN);
    // A check against the written text itself: the comparison in the loop would also pass if both
    // ways of reading went wrong alike.
    EXPECT_EQ(liste.GetAt(3)->GetText(CBild::TEXT_SIGNATUR), u"Signatur €"_qs);

    // Inside a transaction the walk reads the rows the transaction sees.
    ASSERT_TRUE(m_kuvo.BeginTransaction());
    liste.GetAt(5)->SetText(u"in der Transaktion"_qs, CBild::TEXT_SIGNATUR);
    ASSERT_TRUE(m_kuvo.UpdateBild(*liste.GetAt(5)));
    ASSERT_TRUE(m_kuvo.ReadAll(liste, 0));
    // The picture is fetched from the list again, because ReadAll has replaced the one that was
    // edited.
    EXPECT_EQ(liste.GetAt(5)->GetText(CBild::TEXT_SIGNATUR), u"in der Transaktion"_qs);
    ASSERT_TRUE(m_kuvo.RollbackTransaction());
}

TEST_F(KuvoSuche, ReadAllKeepsWhatWasReadWhenEscIsPressed)
{
    CBildArray liste;
    // The first poll answers no, the second yes. Two pictures in the list mean that the poll comes
    // after a picture was added, and the one just read is kept. ReadAll still returns true.
    m_esc.nach = 1;
    ASSERT_TRUE(m_kuvo.ReadAll(liste, 0));
    EXPECT_EQ(liste.GetSize(), 2);
    EXPECT_EQ(m_esc.anzahl, 2);
}

TEST_F(KuvoSuche, ReadAllOnEmptyAndClosedDatabases)
{
    anlegen(u"leer"_qs, u"Leer"_qs);
    ASSERT_TRUE(m_kuvo.OpenDatenbank(registrieren(u"leer"_qs, u"Leer"_qs)));
    CBildArray liste;
    EXPECT_TRUE(m_kuvo.ReadAll(liste, 1));
    EXPECT_TRUE(liste.IsEmpty());
    m_kuvo.Close();
    // A leftover picture shows that the list is emptied even when the reading fails. An empty
    // database gives true, a closed one false.
    liste.Add(new CBild);
    EXPECT_FALSE(m_kuvo.ReadAll(liste, 1));
    EXPECT_TRUE(liste.IsEmpty());
}

TEST_F(KuvoSuche, ReadAllEntryReportsPathsWithoutCreatingFolders)
{
    struct Gesehen
    {
        QStringList zeilen;
        int stopNach = INT_MAX;
    } gesehen;
    const auto merke = [](int* pnIndex, QString* pstrPfad, qint64 nKey, void* pUser) {
        auto* p = static_cast<Gesehen*>(pUser);
        p->zeilen.append(QString::number(*pnIndex) + u'|' + QString::number(nKey) + u'|' + *pstrPfad);
        // Writing INT_MAX to the index is how the callback ends the walk; ReadAllEntry still
        // returns true then.
        if (p->zeilen.size() >= p->stopNach)
            *pnIndex = INT_MAX;
    };
    {
        Verbindung v(CKuvo::MakeDatenbankFileName(ordner(u"eins"_qs), true));
        // An absolute file name is reported as it stands; for the other rows the path comes from
        // the key, so key 1 gives 0000/0001.jpg in the database's folder.
        v.exec("UPDATE [TEXT] SET Dateiname = '/anderswo/b.jpg' WHERE ID = 2");
    }
    ASSERT_TRUE(m_kuvo.ReadAllEntry(merke, &gesehen));
    EXPECT_EQ(gesehen.zeilen,
        (QStringList { u"0|1|"_qs + pfad("eins", "0000/0001.jpg"), u"1|2|/anderswo/b.jpg"_qs,
            u"2|3|"_qs + pfad("eins", "0000/0003.jpg") }));
    EXPECT_EQ(CUtil::FileExists(pfad("eins", "0000")), 0);

    // Clears the lines and stops after the first one.
    gesehen = Gesehen { {}, 1 };
    ASSERT_TRUE(m_kuvo.ReadAllEntry(merke, &gesehen));
    EXPECT_EQ(gesehen.zeilen.size(), 1);
    m_kuvo.Close();
    EXPECT_FALSE(m_kuvo.ReadAllEntry(merke, &gesehen));
}

TEST_F(KuvoSuche, ScopeOneWalksTheOpenDatabase)
{
    FakeSuche suche;
    ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
    EXPECT_EQ(suche.gefunden(), (QStringList { u"Bild 0||"_qs, u"Bild 1||"_qs, u"Bild 2||"_qs }));
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strK1));
    EXPECT_EQ(m_dokument.geleert, 0);
}

TEST_F(KuvoSuche, ScopeTwoSearchesEachDatabaseAndReopensThePreviousOne)
{
    FakeSuche suche;
    suche.m_nSearchScope = SEARCH_MEHRERE_DB;
    // "zwei" before "eins", with an unregistered key between them: results follow this order, and
    // the unknown key costs one line in the error list but does not end the search.
    suche.m_csaDatenbanken = { m_strK2, u"{00000000-0000-0000-0000-000000000000}"_qs, m_strK1 };
    const int nStatusVorher = m_dokument.statusAnzeigen;
    ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
    EXPECT_EQ(suche.gefunden(),
        (QStringList { u"Bild 0|"_qs + m_strK2 + u'|', u"Bild 1|"_qs + m_strK2 + u'|',
            u"Bild 0|"_qs + m_strK1 + u'|', u"Bild 1|"_qs + m_strK1 + u'|',
            u"Bild 2|"_qs + m_strK1 + u'|' }));
    EXPECT_EQ(suche.titel, QStringList { StringTable::load(314) });
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strK1));
    EXPECT_EQ(iniDefault(), m_strDefaultIni);
    EXPECT_EQ(m_dokument.geleert, 1); // only the first close empties the shown list
    EXPECT_GT(m_dokument.statusAnzeigen, nStatusVorher);
    EXPECT_EQ(m_esc.fehlerListe,
        QStringList { StringTable::format(9221, { u"{00000000-0000-0000-0000-000000000000}"_qs }) });

    // The pictures found keep their own database: writing one goes there, and the open
    // database stays.
    CBild* pZwei = suche.bilder[0].get();
    // Key 1 exists in both databases, so the picture's database key alone can send this change to
    // "zwei".
    pZwei->SetText(u"in Zwei geaendert"_qs, CBild::TEXT_BESCHREIBUNG);
    ASSERT_TRUE(m_kuvo.UpdateBild(*pZwei));
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strK1));
    // A separate connection reads the row from the file, independent of what `m_kuvo` holds.
    Verbindung v(CKuvo::MakeDatenbankFileName(ordner(u"zwei"_qs), true), SQLITE_OPEN_READONLY);
    EXPECT_EQ(
        v.zeilen("SELECT Beschreibung FROM [TEXT] WHERE ID = 1"), QStringList { u"in Zwei geaendert"_qs });
}

TEST_F(KuvoSuche, ScopeTwoWithoutChosenDatabasesSaysSo)
{
    FakeSuche suche;
    suche.m_nSearchScope = SEARCH_MEHRERE_DB;
    ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
    EXPECT_TRUE(suche.bilder.empty());
    // Stays empty because the set-up put `m_esc` in its place; the message arrives there.
    EXPECT_EQ(m_fake.meldungen, QStringList());
    EXPECT_EQ(m_esc.meldungen, QStringList { u"1:"_qs + StringTable::load(298) });
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strK1));
}

TEST_F(KuvoSuche, EscStopsTheWalkAndSkipsTheRemainingDatabases)
{
    FakeSuche suche;
    suche.m_nSearchScope = SEARCH_MEHRERE_DB;
    suche.m_csaDatenbanken = { m_strK1, m_strK2 };
    // The poll before the first database answers no, the one after its first picture yes.
    m_esc.nach = 2;
    // Polls 1 and 2 answer no, poll 3 yes (3 > 2), and so does any later one. The second database
    // therefore adds nothing, while the one open before is still open afterwards.
    ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
    EXPECT_EQ(suche.gefunden(), QStringList { u"Bild 0|"_qs + m_strK1 + u'|' });
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strK1));
    EXPECT_EQ(iniDefault(), m_strDefaultIni);
}

TEST_F(KuvoSuche, ScopeFiveResultsCarryTheirFolderAndCannotBeWritten)
{
    FakeSuche suche;
    suche.m_nSearchScope = SEARCH_VERZEICHNISSE;
    // In this scope the entries are folders, not registry keys. The missing folder accounts for
    // the single line in the error list.
    suche.m_csaDatenbanken = { m_tmp.file(u"zwei"_qs), m_tmp.file(u"gibtsnicht"_qs) };
    ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
    ASSERT_EQ(suche.bilder.size(), 2u);
    const QString strKennung = suche.bilder[0]->GetText(CBild::TEXT_DBKEY);
    EXPECT_FALSE(strKennung.isEmpty());
    // The folder is that of a registered database, yet the pictures get an identity of their own
    // and not `m_strK2`.
    EXPECT_NE(strKennung, m_strK2);
    EXPECT_EQ(suche.gefunden(),
        (QStringList { u"Bild 0|"_qs + strKennung + u'|' + pfad("zwei", "0000/0001.jpg"),
            u"Bild 1|"_qs + strKennung + u'|' + pfad("zwei", "0000/0002.jpg") }));
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strK1));
    EXPECT_EQ(iniDefault(), m_strDefaultIni);
    EXPECT_EQ(m_esc.fehlerListe.size(), 1);

    // Read-only: an edit is refused and the row stays; neither database changes.
    CBild& bild = *suche.bilder[0];
    bild.SetText(u"darf nicht"_qs, CBild::TEXT_BESCHREIBUNG);
    m_esc.meldungen.clear();
    EXPECT_FALSE(m_kuvo.UpdateBild(bild));
    EXPECT_FALSE(m_kuvo.DeleteBild(bild));
    EXPECT_EQ(m_esc.meldungen.size(), 2);
    // Both files are checked because both have a key 1: a write gone to the open database instead
    // would show in "eins".
    for (const char* pszOrdner : { "eins", "zwei" }) {
        Verbindung v(
            CKuvo::MakeDatenbankFileName(ordner(QLatin1String(pszOrdner)), true), SQLITE_OPEN_READONLY);
        EXPECT_EQ(v.zeilen("SELECT Beschreibung FROM [TEXT] WHERE ID = 1"), QStringList { u"Bild 0"_qs });
    }
    // But it can be read again through its identity; a second search reuses it.
    ASSERT_TRUE(m_kuvo.ReadBild(strKennung, 2));
    FakeSuche nochmal;
    nochmal.m_nSearchScope = SEARCH_VERZEICHNISSE;
    nochmal.m_csaDatenbanken = { m_tmp.file(u"zwei"_qs) };
    ASSERT_TRUE(m_kuvo.Search(nochmal, m_warten));
    EXPECT_EQ(nochmal.bilder.at(0)->GetText(CBild::TEXT_DBKEY), strKennung);
    // One entry after two searches: the second found the folder's identity again and did not add
    // another.
    EXPECT_EQ(CKuvoIni::GetTempAnzahl(), 1);
}

TEST_F(KuvoSuche, SearchStartedOnAFolderOpenedByPathReopensIt)
{
    ASSERT_TRUE(m_kuvo.OpenExtern(ordner(u"zwei"_qs), false));
    ASSERT_TRUE(m_kuvo.IsTemp());
    // Both rounds search "eins", once by its registry key and once by its folder, while "zwei" is
    // open by path and has to come back.
    for (int nScope : { int(SEARCH_MEHRERE_DB), int(SEARCH_VERZEICHNISSE) }) {
        SCOPED_TRACE(nScope);
        FakeSuche suche;
        suche.m_nSearchScope = nScope;
        suche.m_csaDatenbanken = { nScope == SEARCH_MEHRERE_DB ? m_strK1 : m_tmp.file(u"eins"_qs) };
        ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
        EXPECT_EQ(suche.bilder.size(), 3u);
        EXPECT_TRUE(m_kuvo.IsOpen());
        EXPECT_TRUE(m_kuvo.IsTemp());
        // A folder searched by path refuses writes, but the one opened for writing before must
        // come back writable.
        EXPECT_FALSE(m_kuvo.IsReadOnly());
        EXPECT_EQ(m_kuvo.GetVerzeichnis(), ordner(u"zwei"_qs));
        EXPECT_EQ(iniDefault(), m_strDefaultIni);
        // Reopening a folder by path must not make it the default database, neither in the ini nor
        // in what CKuvoIni answers.
        EXPECT_EQ(CKuvoIni::GetDefaultDB(), m_strK1);
    }
}

TEST_F(KuvoSuche, PercentageInTheTitleWhileMinimised)
{
    FakeSuche suche;
    suche.minimiert = true;
    ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
    // Three pictures give 100/3 and 200/3, cut off to 33 and 66 rather than rounded. The last
    // entry is the title that GetHauptfensterTitel gave, put back after the walk.
    EXPECT_EQ(suche.titel, (QStringList { u"33%"_qs, u"66%"_qs, u"100%"_qs, u"Korvinax - Eins"_qs }));
}

TEST_F(KuvoSuche, ScopesThreeAndFourFilterTheShownList)
{
    CBildArray liste;
    ASSERT_TRUE(m_kuvo.ReadAll(liste, 0));
    liste.GetAt(0)->m_nFlags |= CBild::FLAG_SELECTED;
    liste.GetAt(2)->m_nFlags |= CBild::FLAG_SELECTED;
    FakeSuche suche;
    suche.SetBildArray(&liste);
    suche.m_nSearchScope = SEARCH_MARKIERTE;
    // Keys 1 and 3 are selected and "Bild 0" is key 1, so key 3 alone remains. Key 2 leaves the
    // list without being asked.
    suche.ablehnen = { u"Bild 0"_qs };
    ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
    ASSERT_EQ(liste.GetSize(), 1);
    EXPECT_EQ(liste.GetAt(0)->m_nKey, 3);
    EXPECT_EQ(suche.gefragt, 2); // only the selected ones were asked

    // The search before has shortened this very list, so it is read afresh.
    ASSERT_TRUE(m_kuvo.ReadAll(liste, 0));
    suche.m_nSearchScope = SEARCH_ANGEZEIGTE;
    suche.ablehnen = { u"Bild 1"_qs };
    ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
    ASSERT_EQ(liste.GetSize(), 2);
    EXPECT_EQ(liste.GetAt(0)->m_nKey, 1);
    EXPECT_EQ(liste.GetAt(1)->m_nKey, 3);
    // These scopes go through MatchPicture and thin out the list in place; nothing is handed to
    // AddRecordIfMatch.
    EXPECT_TRUE(suche.bilder.empty());
}
