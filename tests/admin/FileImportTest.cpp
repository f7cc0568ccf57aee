// The import of an exchange-file pair into a database that keeps copies: a round trip of pictures
// with every carried value from one database into another, and what damaged or hostile pairs store,
// list and leave behind.

#include "admin/FileImport.h"

#include "admin/AdminIds.h"
#include "core/exchange/AustauschPaar.h"
#include "core/exchange/BildDatenEintrag.h"
#include "core/exchange/ExportBild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/admin/ImportFixture.h"
#include "tests/support/MehrfachBilder.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QtEndian>
#include <functional>

using namespace importtest;

namespace {

// Every pair written here carries this one time stamp, through paarVon or the hand-made header in
// MissingPairFileIsNamed, so the headers come out the same on each run.
constexpr qint32 kFiZeit = 0x65A0B2C0;

// The tests share one m_kuvo and one m_liste, so only one database is open at a time. The order is
// fixed by that: fill database A, write the pair and take everything needed from A's files while A
// is open, then swap in the second database and import into it. Picture paths follow the open
// database, so a path asked for after the swap no longer leads to A's file.
class FileImportTest : public ImportFixture
{
protected:
    /// Opens a second database "<ordner>" that keeps copies, in place of the open one.
    void oeffnenZweite(const QString& strOrdner)
    {
        // The list still holds pictures of the open database, so it is emptied before that
        // database closes. An import after this call therefore adds to an empty list.
        m_liste.DeleteAll(true);
        m_kuvo.Close();
        const QString strPfad = m_tmp.mkdir(strOrdner) + u'/';
        // A failed ASSERT leaves only this helper; the calling test carries on with whatever
        // database state is left.
        ASSERT_TRUE(CKuvo::CreateDatenbank(
            CKuvo::MakeDatenbankFileName(strPfad, true), 36, strOrdner, true, QString(), true));
        // Open takes no name, so the new database is registered first and its key made the
        // default; only then does Open reach this one and not the one just closed.
        const QString strKey
            = registrieren(strOrdner, strOrdner, true, QStringLiteral("0"), QStringLiteral("36"), true);
        CKuvoIni::SetDefaultDB(strKey);
        ASSERT_TRUE(m_kuvo.Open());
    }

    /// Writes the pair "name" of the pictures of `bilder` as the export does; returns its text path.
    QString paarVon(
        const std::vector<std::unique_ptr<CBild>>& bilder, const QString& strName = QStringLiteral("paar"))
    {
        // The text file's folder must exist before Anlegen creates the files, hence the mkdir
        // below. With the default name the text file is "aus/paar.krx" and its data file
        // "aus/paar_1.krx", the names DamagedAndHostilePairs writes to.
        const QString strText = m_tmp.file(QStringLiteral("aus/%1.krx").arg(strName));
        m_tmp.mkdir(QStringLiteral("aus"));
        CAustauschPaar paar;
        QString strPfad;
        QString strFehler;
        // The number of pictures is given before the first record is written, so the loop below
        // has to write exactly bilder.size() records. The checks in this helper are EXPECTs
        // because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(paar.Anlegen(strText, kFiZeit, qint32(bilder.size()), strPfad, strFehler));
        for (const auto& pBild : bilder) {
            // Each picture goes in as two parts, the packed record of its values and the path of
            // its image file. GetBildPath is resolved here, so the database the pictures come from
            // must still be open.
            QByteArray record;
            EXPECT_EQ(CUtilExport::MakeExportBild(*pBild, record), ExportBildFehler::Ok);
            EXPECT_EQ(
                paar.SchreibeBild(record, pBild->GetBildPath(), strFehler), CAustauschPaar::Schreiben::Ok);
        }
        // The pair is closed before its path is handed out, since the callers go on to read,
        // change or import the files.
        EXPECT_TRUE(paar.Schliessen());
        return strText;
    }

    CBildImport::Ergebnis importieren(const QString& strGewaehlt)
    {
        // A new CFileImport is made for each call, so nothing carries over from one import to the
        // next except the open database and the shown list.
        CFileImport import(m_kuvo, m_liste);
        import.SetBatchGroesse(4);
        return import.ImportPaar(strGewaehlt);
    }

    /// Every file below `strOrdner` of the temporary tree, relative and sorted.
    QStringList alleDateien(const QString& strOrdner = {}) const
    {
        // With no folder given the base ends in a slash and the results look like "aus/paar.krx".
        // With a folder such as "b" the base has no final slash, so each result keeps a leading
        // one.
        const QString strBasis = m_tmp.path() + u'/' + strOrdner;
        QStringList dateien;
        // QDir::Hidden is needed because a leftover whose name starts with a dot, as ".import-"
        // does, would not be listed by QDir::Files alone on Unix.
        QDirIterator it(strBasis, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            dateien.append(it.next().mid(strBasis.size()));
        // The iterator gives no fixed order, so the list is sorted to make it the same each time.
        dateien.sort();
        return dateien;
    }

    /// A pair with three small JPEGs (Herkunft "Nr 1".."Nr 3") of the open database, which
    /// is then replaced by the empty database "ziel".
    QString dreiBilderPaar(std::vector<QByteArray>* pDateien = nullptr)
    {
        oeffnen(true);
        QStringList pfade;
        CBildDatenArray eintraege;
        for (int i = 0; i < 3; ++i) {
            // The loop counter also goes to jpeg, next to the path and size, and the Herkunft is
            // one higher: "src/0.jpg" becomes "Nr 1", "src/2.jpg" becomes "Nr 3".
            pfade.append(jpeg(QStringLiteral("src/%1.jpg").arg(i), { 40, 30 }, i));
            auto e = std::make_unique<BILDDATEN_EINTRAG>();
            e->Herkunft = QStringLiteral("Nr %1").arg(i + 1);
            eintraege.Add(std::move(e));
        }
        // Entries and paths are matched by position, so both lists must be filled in the same
        // order.
        CBildImport(m_kuvo, m_liste).ImportBilder(pfade, nullptr, &eintraege);
        const auto bilder = records();
        // The image bytes are read now because the paths lead to the first database only until
        // oeffnenZweite runs; the same holds for paarVon below.
        if (pDateien)
            for (const auto& p : bilder)
                pDateien->push_back(TempTree::read(p->GetBildPath()));
        const QString strText = paarVon(bilder);
        oeffnenZweite(QStringLiteral("ziel"));
        return strText;
    }
};

// Packs a picture the way the export does and returns the bytes as hex text. Two pictures can then
// be compared with a single EXPECT_EQ, and a mismatch prints as readable characters.
QString FiExportRecord(const CBild& bild)
{
    QByteArray record;
    EXPECT_EQ(CUtilExport::MakeExportBild(bild, record), ExportBildFehler::Ok);
    return QString::fromLatin1(record.toHex());
}

// Returns what exiv2 prints about a file's metadata on standard output; error output is not
// included. If the process does not finish within 60 seconds, a fixed text comes back in its
// place.
QString FiExiv2(const QString& strPfad)
{
    QProcess p;
    p.start(QStringLiteral("exiv2"), { QStringLiteral("-pa"), strPfad });
    if (!p.waitForFinished(60000))
        return QStringLiteral("(exiv2 hängt)");
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(FileImportTest, RoundTripCarriesEveryValueAndTheFilesByteForByte)
{
#if defined(__SANITIZE_THREAD__)
    // Starting a child process (exiv2, cmp) leaves the thread checker unable to follow the threads
    // the next import starts; the normal and the address-checked runs cover this.
    GTEST_SKIP() << "starts child processes";
#endif
    // Database A: twenty pictures in four formats with every carried value.
    oeffnen(true);
    QStringList pfade;
    CBildDatenArray eintraege;
    const char* endungen[] = { "jpg", "png", "gif", "tif" };
    for (int i = 0; i < 20; ++i) {
        // The remainder picks the format, so each of the four occurs five times: i = 6 gives f = 2
        // and the file "src/6.gif".
        const int f = i % 4;
        const QString strRel = QStringLiteral("src/%1.%2").arg(i).arg(QLatin1String(endungen[f]));
        // The hue stays in the valid range of 0 to 359, since the largest is 19 * 17 = 323.
        const QColor farbe = QColor::fromHsv(i * 17, 200, 200);
        // The JPEGs are the only pictures made with a date and a text inside the file, which gives
        // the exiv2 comparison something to lose.
        if (f == 0)
            pfade.append(jpeg(strRel, { 64, 48 }, i, "2004:03:05 14:30:07", "Möwe"));
        else if (f == 1)
            pfade.append(bild(strRel, { 48, 40 }, i, "png"));
        else {
            m_tmp.mkdir(QStringLiteral("src"));
            pfade.append(m_tmp.file(strRel));
            ASSERT_TRUE(f == 2 ? mehrfach::SchreibeFarbGif(pfade.back(), { 48, 40 }, { farbe }, 0, 0)
                               : mehrfach::SchreibeFarbTiff(pfade.back(), { 48, 40 }, { farbe }));
        }
        auto e = std::make_unique<BILDDATEN_EINTRAG>();
        // The Greek letters and the euro sign lie outside Latin-1, so a step that narrowed the
        // texts to it would show up in the comparison slot by slot below.
        const QString t = QStringLiteral("%1 Grüße αβγ € ").arg(i);
        // Slots 5, 6, 7 and 13 are left out. The same fifteen numbers appear again in the
        // comparison after the import, and the two lists must stay in step.
        for (int slot : { 0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18 })
            *e->Text(slot) = t + QString::number(slot);
        // The two dates are empty in different rhythms, Datum for odd i and ErfDatum for multiples
        // of 3. The first four pictures thus cover each combination: i = 2 has both dates, i = 3
        // has neither.
        e->Datum = i % 2 ? COleDateTime::Null() : COleDateTime(1999, 12, 24, 18, 0, 0);
        e->ErfDatum = i % 3 ? COleDateTime(2024, 1, 15, 10, 30, 0) : COleDateTime::Null();
        e->Sort = 100 + i;
        e->Markiert = i % 2;
        e->AnzThesaurus = 10;
        // Every value is different across all pictures, from 1000 up to 1000 + 190 + 9 = 1199, so
        // an entry that lands in the wrong place or picture is noticed.
        for (int k = 0; k < 10; ++k)
            e->Thesaurus[size_t(k)] = quint16(1000 + 10 * i + k);
        // These codes differ from each other so that two exchanged fields cannot compare equal.
        // Rechte also changes with the picture, from 6 to 25.
        e->Medium = 1;
        e->Bildtyp = 2;
        e->Aufnahme = 3;
        e->Bewertung = 4;
        e->Fotograf = 5;
        e->Rechte = quint8(6 + i);
        eintraege.Add(std::move(e));
    }
    ASSERT_EQ(CBildImport(m_kuvo, m_liste).ImportBilder(pfade, nullptr, &eintraege).gespeichert, 20);
    const auto quellen = records();
    ASSERT_EQ(quellen.size(), 20u);
    const QString strText = paarVon(quellen);
    // What A holds, taken while A is open (a picture's path follows the open database).
    const bool bExiv2 = !QStandardPaths::findExecutable(QStringLiteral("exiv2")).isEmpty();
    struct Quelle
    {
        QString record;
        QString pfad;
        QString exiv2;
    };
    std::vector<Quelle> a;
    // Path, record and metadata are stored as plain strings, which stay valid after database A has
    // been closed.
    for (const auto& p : quellen)
        a.push_back({ FiExportRecord(*p), p->GetBildPath(), bExiv2 ? FiExiv2(p->GetBildPath()) : QString() });

    // Database B with three pictures of its own.
    oeffnenZweite(QStringLiteral("b"));
    // The target is not empty on purpose: the import has to add to existing pictures and leave
    // their places in the list alone.
    QStringList alte;
    for (int i = 0; i < 3; ++i)
        alte.append(jpeg(QStringLiteral("alt/%1.jpg").arg(i), { 32, 32 }, 50 + i));
    ASSERT_EQ(CBildImport(m_kuvo, m_liste).ImportBilder(alte).gespeichert, 3);

    const auto ergebnis = importieren(strText);
    EXPECT_EQ(ergebnis.gespeichert, 20);
    EXPECT_EQ(ergebnis.fehler, 0);
    EXPECT_TRUE(m_fake.fehlerListe.isEmpty()) << m_fake.fehlerListe.join(u'\n').toStdString();
    // The shown list is appended to.
    EXPECT_EQ(m_liste.GetSize(), 23);

    auto ziele = records();
    ASSERT_EQ(ziele.size(), 23u);
    for (size_t i = 0; i < 20; ++i) {
        // B's own three pictures come first, so picture i of the pair is found three places later:
        // i = 0 at ziele[3], i = 19 at ziele[22].
        const CBild& b = *ziele[i + 3];
        // The packed record carries every text, date, number and code: equal records, equal values.
        EXPECT_EQ(FiExportRecord(b), a[i].record) << i;
        // The texts are also compared directly, because a loss inside MakeExportBild would hit
        // both packed records alike and leave them equal.
        for (int slot : { 0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18 })
            EXPECT_EQ(b.GetText(slot), quellen[i]->GetText(slot)) << i << " slot " << slot;
        EXPECT_EQ(b.m_nSort, quellen[i]->m_nSort) << i;
        EXPECT_EQ(b.m_nRechte, quellen[i]->m_nRechte) << i;
        // The paths must differ, or cmp would compare a file with itself. cmp exits with 0 only
        // for identical files, and execute returns a negative value if cmp cannot be started, so
        // the check then fails.
        EXPECT_NE(b.GetBildPath(), a[i].pfad);
        EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), { a[i].pfad, b.GetBildPath() }), 0) << i;
        if (bExiv2) {
            EXPECT_EQ(FiExiv2(b.GetBildPath()), a[i].exiv2) << i;
        }
    }
    // No temporary file is left in the database folder.
    for (const QString& strDatei : alleDateien(QStringLiteral("b")))
        EXPECT_FALSE(strDatei.contains(QStringLiteral(".import-"))) << strDatei.toStdString();
}

TEST_F(FileImportTest, EitherFileOfThePairMayBeChosen)
{
    std::vector<QByteArray> dateien;
    // The helper fills dateien with the bytes of the first database's files, which by the time of
    // the comparison is no longer the open one.
    const QString strText = dreiBilderPaar(&dateien);
    // Here the data file is chosen, the counterpart to the other tests, which pass the text file;
    // the import has to find the partner from either name.
    EXPECT_EQ(importieren(CAustauschPaar::DatenName(strText)).gespeichert, 3);
    const auto bilder = records();
    ASSERT_EQ(bilder.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(TempTree::read(bilder[i]->GetBildPath()), dateien[i]);
}

// What a changed pair stores and lists, and that nothing lands outside the database's store.
TEST_F(FileImportTest, DamagedAndHostilePairs)
{
    const QString strText = dreiBilderPaar();
    const QString strDaten = CAustauschPaar::DatenName(strText);
    const QByteArray text = TempTree::read(strText);
    const QByteArray daten = TempTree::read(strDaten);
    QList<int> starts;
    // Finds where each record starts. The records follow 16 bytes of header, and each begins with
    // a 16-bit little-endian length that counts the whole record, itself included. With lengths of
    // 200 and 210 the starts would be 16, 216 and 426.
    for (int nPos = 16; nPos + 2 <= text.size();) {
        starts.append(nPos);
        nPos += qFromLittleEndian<quint16>(text.constData() + nPos);
    }
    ASSERT_EQ(starts.size(), 3);
    const QString strFormat = StringTable::format(Res::IDS_PAAR_FALSCHES_FORMAT, { strText, strDaten });

    struct Fall
    {
        // aendern changes the bytes of the text file and the data file in place; the remaining
        // fields say what the import of the changed pair must give.
        const char* name;
        std::function<void(QByteArray& t, QByteArray& d)> aendern;
        int gespeichert;
        bool format; // string 285 shown
        int zeilen; // lines in the error list
        QList<int> herkunft; // the stored pictures' numbers
    };
    // Makes a change that overwrites only the length field of one record and leaves its bytes as
    // they are. nRecord counts from 0, so setzeLaenge(1, 131) hits the second record.
    auto setzeLaenge = [&starts](int nRecord, int nLaenge) {
        return [&starts, nRecord, nLaenge](QByteArray& t, QByteArray&) {
            qToLittleEndian<quint16>(quint16(nLaenge), t.data() + starts[nRecord]);
        };
    };
    // Record 2's extension "jpg" becomes "../x": one byte longer, so its length and every pool
    // offset after the extension move by one.
    auto boeseEndung = [&starts](QByteArray& t, QByteArray&) {
        // The extension is the first thing after the record's fixed head. The check on the next
        // line makes sure of that before anything is replaced.
        const int nExt = starts[1] + ExportBild::KOPF_GROESSE;
        ASSERT_EQ(t.mid(nExt, 4), QByteArray("jpg\0", 4));
        t.replace(nExt, 3, QByteArray("../x"));
        const quint16 n = qFromLittleEndian<quint16>(t.constData() + starts[1]);
        qToLittleEndian<quint16>(quint16(n + 1), t.data() + starts[1]);
        // An offset of 0 is left at 0, since adding one would turn it into a position inside the
        // record. Any other moves with the text: 150 becomes 151. With length and offsets
        // corrected, the record is well formed except for its extension, and the third record is
        // still found.
        for (const int ofs : ExportBild::POOL_OFFSETFELDER) {
            const quint16 v = qFromLittleEndian<quint16>(t.constData() + starts[1] + ofs);
            if (v != 0)
                qToLittleEndian<quint16>(quint16(v + 1), t.data() + starts[1] + ofs);
        }
    };
    // Damage is judged at two levels. Differing times or a length of 131 or 10001 refuse the whole
    // pair: nothing is stored, not even the intact first record, and the format message appears.
    // Damage within one picture costs that picture alone and gives one line in the list. Cutting
    // the data file at half of what follows its first 12 bytes falls into the second of three
    // similar pictures, so the second and third are lost and two lines appear. A count of 1 does
    // not stop the import from storing all three records.
    const Fall faelle[] = {
        { "different times", [](QByteArray&, QByteArray& d) { d[8] = char(d[8] ^ 1); }, 0, true, 0, {} },
        { "length 131", setzeLaenge(1, 131), 0, true, 0, {} },
        { "length 10001", setzeLaenge(1, 10001), 0, true, 0, {} },
        { "more records than the count", [](QByteArray& t, QByteArray&) { t[12] = 1; }, 3, false, 0,
            { 1, 2, 3 } },
        { "extension ../x", boeseEndung, 2, false, 1, { 1, 3 } },
        { "offset past the end",
            [&starts](QByteArray& t, QByteArray&) {
                // The 32-bit field two bytes into a record is the picture's position in the data
                // file. The value set here lies far past the end of the file but is still positive
                // as a signed number.
                qToLittleEndian<quint32>(0x7FFFFFF0u, t.data() + starts[1] + 2);
            },
            2, false, 1, { 1, 3 } },
        { "data file cut in picture 2",
            [](QByteArray&, QByteArray& d) { d.truncate(12 + (d.size() - 12) / 2); }, 1, false, 2, { 1 } },
        { "picture bytes no picture",
            [&starts, &text](QByteArray&, QByteArray& d) {
                // The position comes from the first record of the unchanged text. The four bytes
                // found there stay as they are and only the 64 after them are overwritten, so
                // lengths and positions still fit and it is the picture itself that cannot be
                // read.
                const quint32 nPos = qFromLittleEndian<quint32>(text.constData() + starts[0] + 2);
                for (int k = 0; k < 64; ++k)
                    d[nPos + 4 + k] = 'x';
            },
            2, false, 1, { 2, 3 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh, empty database each time.
        oeffnenZweite(QStringLiteral("z_%1").arg(&f - faelle));
        // Each case starts from copies of the intact pair, so changes never add up from one case
        // to the next.
        QByteArray t = text;
        QByteArray d = daten;
        f.aendern(t, d);
        m_tmp.write(QStringLiteral("aus/paar.krx"), t);
        m_tmp.write(QStringLiteral("aus/paar_1.krx"), d);
        // Cleared after the database has been opened and just before the import, so that only the
        // import's own messages are judged.
        m_fake.meldungen.clear();
        m_fake.shown.clear();
        // Taken after the database and the changed pair have been written, so the later difference
        // holds only files the import created.
        const QStringList vorher = alleDateien();
        const auto ergebnis = importieren(strText);
        EXPECT_EQ(ergebnis.gespeichert, f.gespeichert);
        EXPECT_EQ(m_fake.meldungen.contains(QStringLiteral("1:") + strFormat), f.format)
            << m_fake.meldungen.join(u'\n').toStdString();
        const QString strListe = m_fake.meldungen.filter(QStringLiteral("Liste:")).join(u'\n');
        if (f.zeilen == 0) {
            EXPECT_TRUE(strListe.isEmpty()) << strListe.toStdString();
        } else {
            EXPECT_TRUE(strListe.startsWith(
                QStringLiteral("Liste:") + StringTable::load(Res::IDS_PAAR_NICHT_IMPORTIERT)))
                << strListe.toStdString();
            // Each line names its picture as "Bild <n> (<Herkunft>)".
            EXPECT_EQ(strListe.count(QRegularExpression(QStringLiteral("Bild \\d+ \\("))), f.zeilen)
                << strListe.toStdString();
        }
        const auto bilder = records();
        QList<int> herkunft;
        // Cuts "Nr " off the text, so "Nr 3" gives 3. Any other text would most likely give 0 and
        // fail the comparison, which also checks the order.
        for (const auto& p : bilder)
            herkunft.append(p->GetText(CBild::TEXT_HERKUNFT).mid(3).toInt());
        EXPECT_EQ(herkunft, f.herkunft);
        // Nothing was written anywhere but into the store of the database.
        QStringList neu = alleDateien();
        // Removes the earlier files one by one, leaving the new names. A file that was only
        // changed does not show up here.
        for (const QString& s : vorher)
            neu.removeOne(s);
        for (const QString& s : neu)
            EXPECT_TRUE(s.startsWith(QStringLiteral("z_%1/").arg(&f - faelle))) << s.toStdString();
        EXPECT_EQ(neu.filter(QStringLiteral(".import-")).size(), 0) << neu.join(u' ').toStdString();
    }
}

TEST_F(FileImportTest, EmptyHerkunftStaysEmpty)
{
    oeffnen(true);
    CBildDatenArray eintraege;
    auto e = std::make_unique<BILDDATEN_EINTRAG>();
    // The entry is cleared explicitly before its one text is set, so Herkunft is empty when the
    // import sees it.
    ClearBildDatenEintrag(e.get());
    e->Beschreibung = QStringLiteral("ohne Herkunft");
    eintraege.Add(std::move(e));
    const QString a = jpeg(QStringLiteral("src/a.jpg"), { 40, 30 }, 1);
    CBildImport(m_kuvo, m_liste).ImportBilder({ a }, nullptr, &eintraege);
    auto bilder = records();
    ASSERT_EQ(bilder.size(), 1u);
    // The import above keeps the path as Herkunft; the pair is to carry an empty one.
    bilder[0]->SetText(QString(), CBild::TEXT_HERKUNFT);
    const QString strText = paarVon(bilder);
    oeffnenZweite(QStringLiteral("leer"));
    ASSERT_EQ(importieren(strText).gespeichert, 1);
    const auto gelesen = records();
    ASSERT_EQ(gelesen.size(), 1u);
    EXPECT_EQ(gelesen[0]->GetText(CBild::TEXT_HERKUNFT), QString());
    // The description shows that the texts did arrive, so the empty Herkunft is a carried value
    // and not the result of a record whose texts were lost.
    EXPECT_EQ(gelesen[0]->GetText(CBild::TEXT_BESCHREIBUNG), QStringLiteral("ohne Herkunft"));
}

TEST_F(FileImportTest, LinkingDatabaseIsRefusedBeforeAnyFileIsOpened)
{
    oeffnen(false);
    // The chosen file does not exist. If the import tried to open it first, the message would be
    // about the file; the single message about the database proves the order of the checks.
    const auto ergebnis = importieren(m_tmp.file(QStringLiteral("fehlt.krx")));
    EXPECT_EQ(ergebnis.gespeichert, 0);
    ASSERT_EQ(m_fake.shown.size(), 1);
    EXPECT_EQ(
        m_fake.shown[0].second, StringTable::format(Res::IDS_IMPORT_NICHT_GEEIGNET, { m_kuvo.GetName() }));
}

TEST_F(FileImportTest, MissingPairFileIsNamed)
{
    oeffnen(true);
    // Only the text file is written, with a proper header and a count of 0, so the missing data
    // file is the one thing the import can complain about.
    const QString strText
        = m_tmp.write(QStringLiteral("aus/allein.krx"), CAustauschPaar::TextKopf(kFiZeit, 0));
    importieren(strText);
    ASSERT_EQ(m_fake.shown.size(), 1);
    EXPECT_TRUE(m_fake.shown[0].second.contains(CAustauschPaar::DatenName(strText)))
        << m_fake.shown[0].second.toStdString();
}

} // namespace
