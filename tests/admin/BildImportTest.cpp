// The import pipeline over generated picture files: what reaches the database, the store
// and the shown list, what the user is told, and what is left behind when a run stops.

#include "admin/BildImport.h"
#include "admin/AdminIds.h"
#include "admin/BildKonvertieren.h"
#include "core/db/ImportReste.h"
#include "core/exchange/BildDatenEintrag.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilDatum.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/admin/ImportFixture.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <csignal>

using namespace importtest;

namespace {

class BildImportTest : public ImportFixture
{
protected:
    /// The import of `pfade` with the given choices, through a fresh CBildImport.
    CBildImport::Ergebnis importieren(const QStringList& pfade, const IMPORTOPTION* pOption = nullptr,
        const CBildDatenArray* pEintraege = nullptr, const KONVERTDATEN* pKonvert = nullptr, int nBatch = 0)
    {
        ImportUmgebung umgebung;
        umgebung.hinweis = [this](int hint) { hinweise.append(hint); };
        CBildImport import(m_kuvo, m_liste, umgebung);
        if (nBatch > 0)
            import.SetBatchGroesse(nBatch);
        return import.ImportBilder(pfade, pOption, pEintraege, pKonvert);
    }

    QList<int> hinweise;
};

/// The error-list line of a refused file: the path and the reason.
QString grundZeile(const QString& pfad, const QString& grund)
{
    return StringTable::format(Res::IDS_IMPORT_GRUND, { pfad, grund });
}

/// The answer of the sqlite3 shell to `sql` on the database file `datei`.
QString sqlite3Shell(const QString& datei, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), { datei, sql });
    if (!p.waitForFinished(60000))
        return QStringLiteral("(sqlite3 hängt)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A camera folder with the usual trouble: an EXIF date, a description item, a PNG, the same
// file in two folders, text named .jpg, a header-only JPEG and a tiny picture.
TEST_F(BildImportTest, CopyDatabaseStoresEveryReadableFileInListOrder)
{
    oeffnen(true);
    const QString a
        = jpeg(QStringLiteral("src/a/1.jpg"), { 640, 480 }, 1, "2004:03:05 14:30:07", "Am Strand");
    const QString b = bild(QStringLiteral("src/a/2.png"), { 300, 200 }, 2, "png");
    const QString c = m_tmp.write(QStringLiteral("src/b/1.jpg"), TempTree::read(a));
    const QString text = m_tmp.write(QStringLiteral("src/text.jpg"), "kein Bild, nur Text\n");
    const QString kopf = m_tmp.write(QStringLiteral("src/kopf.jpg"), TempTree::read(a).left(20));
    const QString klein = bild(QStringLiteral("src/klein.png"), { 1, 1 }, 3, "png");

    const auto ergebnis = importieren({ a, b, QString(), c, text, kopf, klein });

    EXPECT_EQ(ergebnis.gespeichert, 4);
    EXPECT_EQ(ergebnis.fehler, 2);
    EXPECT_FALSE(ergebnis.abgebrochen);
    EXPECT_EQ(ergebnis.transaktionen, 1);
    ASSERT_EQ(m_liste.GetSize(), 4);
    const QStringList herkunft = { a, b, c, klein };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CBild* p = m_liste[i];
        EXPECT_EQ(p->GetText(CBild::TEXT_HERKUNFT), herkunft[i]);
        EXPECT_TRUE(p->GetText(CBild::TEXT_DATEINAME).isEmpty());
        EXPECT_GT(p->m_nKey, 0);
        EXPECT_TRUE(p->HasThumbnail());
        // The store file is the source byte for byte (same type, no conversion).
        const QString strStore = m_kuvo.GetBildPath(QString(), p->m_nKey, p->GetExtention());
        EXPECT_EQ(TempTree::read(strStore), TempTree::read(herkunft[i]));
    }
    EXPECT_EQ(m_liste[0]->GetBildSize(), QSize(640, 480));
    EXPECT_EQ(m_liste[0]->GetExtention(), QStringLiteral("jpg"));
    EXPECT_EQ(CUtilDatum::FormatDateTime(m_liste[0]->m_Datum, true), QStringLiteral("05.03.2004 14:30:07"));
    // The property texts join the remark, each on a line of its own.
    EXPECT_EQ(m_liste[0]->GetText(CBild::TEXT_BEMERKUNG), QStringLiteral("Am Strand\r\n2004:03:05 14:30:07"));
    EXPECT_EQ(m_liste[1]->GetExtention(), QStringLiteral("png"));
    // The duplicate is stored twice: nobody tests whether a file was imported before.
    EXPECT_NE(m_liste[0]->m_nKey, m_liste[2]->m_nKey);

    // What the database holds, read back: the same four, in list order.
    const auto gelesen = records();
    ASSERT_EQ(gelesen.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gelesen[size_t(i)]->GetText(CBild::TEXT_HERKUNFT), herkunft[i]);
    // The store holds exactly the four files: no temporary copy is left.
    EXPECT_EQ(storeDateien().size(), 4);
    for (const QString& datei : storeDateien())
        EXPECT_FALSE(datei.contains(QStringLiteral(".import"))) << qPrintable(datei);

    // The failures are listed once, together, and no box was shown per file.
    EXPECT_EQ(m_fake.modalCount(), 0);
    ASSERT_EQ(m_fake.meldungen.size(), 1);
    const QString format = StringTable::load(Res::IDS_IMPORT_GRUND_FORMAT);
    EXPECT_EQ(m_fake.meldungen[0],
        QStringLiteral("Liste:\n\n")
            + grundZeile(text, format + QStringLiteral(" (Unsupported image format)")) + u'\n'
            + grundZeile(kopf, format + QStringLiteral(" (JPEG datastream contains no image)")));
    EXPECT_EQ(hinweise, (QList<int> { 13, 11 }));
    EXPECT_EQ(m_fake.progress.first(), QStringLiteral("start 7 Importiere Bilder ..."));
    EXPECT_EQ(m_fake.progress.last(), QStringLiteral("ende"));
}

TEST_F(BildImportTest, LinkingDatabaseWritesNoFileAndRecordsThePath)
{
    oeffnen(false);
    const QString a = jpeg(QStringLiteral("src/1.jpg"), { 64, 48 }, 1);
    const QString b = bild(QStringLiteral("src/2.gif"), { 32, 32 }, 2, "png");
    const auto ergebnis = importieren({ a, b });
    EXPECT_EQ(ergebnis.gespeichert, 1 + (QImageReader(b).canRead() ? 1 : 0));
    ASSERT_GE(m_liste.GetSize(), 1);
    EXPECT_EQ(m_liste[0]->GetText(CBild::TEXT_DATEINAME), a);
    EXPECT_TRUE(storeDateien().isEmpty());
}

// The save-as types: another type decodes and writes the picture; the raw-thumbnail types
// keep their own extension and bytes; type 0 and the same type copy the bytes.
TEST_F(BildImportTest, SaveAsTypeDecidesExtensionAndWhetherBytesAreCopied)
{
    struct Fall
    {
        const char* name;
        const char* format;
        int nSpeichernAls;
        const char* erwartet;
        bool bytesGleich;
    };
    const Fall faelle[] = {
        { "a.jpg", "jpeg", 0, "jpg", true },
        // The same type in other letters: compared without case, so the bytes are copied.
        { "b.jpg", "jpeg", 5, "JPG", true },
        { "c.png", "png", 5, "JPG", false },
        { "d.png", "png", 1, "BMP", false },
        { "e.jpg", "jpeg", 3, "PNG", false },
        { "f.gif", nullptr, 5, "gif", true }, // Qt writes no GIF: the extension rule only
        { "g.ico", "ico", 5, "ico", true },
        { "h.wmf", nullptr, 1, "wmf", true },
    };
    oeffnen(true);
    QStringList pfade;
    for (const Fall& fall : faelle)
        if (fall.format && QImageWriter::supportedImageFormats().contains(fall.format))
            pfade.append(bild(QStringLiteral("src/") + QLatin1String(fall.name), { 40, 30 },
                int(pfade.size()), fall.format));
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString pfad = m_tmp.file(QStringLiteral("src/") + QLatin1String(fall.name));
        EXPECT_EQ(CBildImport::GespeicherteExtension(pfad, fall.nSpeichernAls), QLatin1String(fall.erwartet));
        if (!QFileInfo::exists(pfad))
            continue; // a format this Qt cannot write
        IMPORTOPTION option;
        option.nSpeichernAls = fall.nSpeichernAls;
        const auto ergebnis = importieren({ pfad }, &option);
        ASSERT_EQ(ergebnis.gespeichert, 1);
        const CBild* p = m_liste[0];
        EXPECT_EQ(p->GetExtention(), QLatin1String(fall.erwartet));
        const QString strStore = m_kuvo.GetBildPath(QString(), p->m_nKey, p->GetExtention());
        EXPECT_TRUE(strStore.endsWith(QLatin1String(fall.erwartet)));
        EXPECT_EQ(TempTree::read(strStore) == TempTree::read(pfad), fall.bytesGleich);
        EXPECT_EQ(QImage(strStore).size(), QSize(40, 30));
    }
}

TEST_F(BildImportTest, PixelAreaBoundsLeaveFilesOutWithoutCallingThemFailures)
{
    oeffnen(true);
    const QString gross = jpeg(QStringLiteral("src/gross.jpg"), { 400, 300 }, 1);
    const QString mittel = jpeg(QStringLiteral("src/mittel.jpg"), { 200, 100 }, 2);
    const QString klein = jpeg(QStringLiteral("src/klein.jpg"), { 10, 10 }, 3);
    struct Fall
    {
        const char* min;
        const char* max;
        QStringList gespeichert;
    };
    const Fall faelle[] = {
        { "", "", { gross, mittel, klein } },
        { "20000", "", { gross, mittel } },
        { "", "20000", { mittel, klein } },
        { "20001", "119999", {} },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.min) + ".." + fall.max);
        m_fake.meldungen.clear();
        IMPORTOPTION option;
        option.strMinPixel = QLatin1String(fall.min);
        option.strMaxPixel = QLatin1String(fall.max);
        const auto ergebnis = importieren({ gross, mittel, klein }, &option);
        QStringList herkunft;
        for (const CBild* p : m_liste)
            herkunft.append(p->GetText(CBild::TEXT_HERKUNFT));
        EXPECT_EQ(herkunft, fall.gespeichert);
        EXPECT_EQ(ergebnis.fehler, 0);
        const int nAus = 3 - int(fall.gespeichert.size());
        EXPECT_EQ(ergebnis.gefiltert, nAus);
        // Not an error list: one line in the status bar with the count.
        const QStringList erwartet = nAus == 0
            ? QStringList {}
            : QStringList { QStringLiteral("3:") + StringTable::format(Res::IDS_IMPORT_GEFILTERT, { nAus }) };
        EXPECT_EQ(m_fake.meldungen, erwartet);
    }
    // Filtered files leave no temporary copy behind.
    for (const QString& datei : storeDateien())
        EXPECT_FALSE(datei.contains(QStringLiteral(".import"))) << qPrintable(datei);
}

TEST_F(BildImportTest, RecordsSupplyTextsAndValuesAndTheirHerkunftWinsWhenGiven)
{
    oeffnen(true);
    const QString a = jpeg(QStringLiteral("src/1.jpg"), { 64, 48 }, 1, "2004:03:05 14:30:07");
    const QString b = jpeg(QStringLiteral("src/2.jpg"), { 64, 48 }, 2);
    CBildDatenArray eintraege;
    auto e1 = std::make_unique<BILDDATEN_EINTRAG>();
    e1->Herkunft = QStringLiteral("Aus Datenbank X");
    e1->Beschreibung = QStringLiteral("Leuchtturm");
    e1->Datum = COleDateTime(1999, 12, 24, 18, 0, 0);
    e1->Bewertung = 4;
    eintraege.Add(std::move(e1));
    auto e2 = std::make_unique<BILDDATEN_EINTRAG>();
    e2->Such1 = QStringLiteral("Meer");
    eintraege.Add(std::move(e2));
    const auto ergebnis = importieren({ a, b }, nullptr, &eintraege);
    ASSERT_EQ(ergebnis.gespeichert, 2);
    const auto gelesen = records();
    ASSERT_EQ(gelesen.size(), 2u);
    EXPECT_EQ(gelesen[0]->GetText(CBild::TEXT_HERKUNFT), QStringLiteral("Aus Datenbank X"));
    EXPECT_EQ(gelesen[0]->GetText(CBild::TEXT_BESCHREIBUNG), QStringLiteral("Leuchtturm"));
    EXPECT_EQ(CUtilDatum::FormatDateTime(gelesen[0]->m_Datum, true), QStringLiteral("24.12.1999 18:00"));
    EXPECT_EQ(gelesen[0]->m_nBewertung, 4);
    EXPECT_EQ(gelesen[1]->GetText(CBild::TEXT_HERKUNFT), b);
    EXPECT_EQ(gelesen[1]->GetText(CBild::TEXT_SUCH1), QStringLiteral("Meer"));
}

// Feedback that reports Esc from its `ab`-th poll on.
class EscNach : public RecordingFeedback
{
public:
    int ab = 1;
    bool IsAbbruch() override
    {
        ++abbruchFragen;
        return abbruchFragen >= ab;
    }
};

TEST_F(BildImportTest, BatchesCommitTogetherAndEscStopsAfterTheFileUnderWay)
{
    oeffnen(true);
    QStringList pfade;
    for (int i = 0; i < 23; ++i)
        pfade.append(jpeg(QStringLiteral("src/%1.jpg").arg(i, 3, 10, QLatin1Char('0')), { 48, 32 }, i));
    const QString abgebrochen = StringTable::load(Res::IDS_AKTION_ABGEBROCHEN);

    {
        const auto ergebnis = importieren(pfade, nullptr, nullptr, nullptr, 5);
        EXPECT_EQ(ergebnis.gespeichert, 23);
        EXPECT_EQ(ergebnis.transaktionen, 5);
        EXPECT_FALSE(m_fake.statusTexts.contains(abgebrochen));
    }
    // Esc is read at the `ab`-th poll; every file taken polls once, so at most `ab` files are
    // taken by then. The run stops after the file under way and commits what it has, whether
    // or not a batch is full (5 per batch, or the usual 32).
    for (const int nBatch : { 5, 0 }) {
        for (const int ab : { 1, 3, 9 }) {
            SCOPED_TRACE(testing::Message() << "batch " << nBatch << ", Esc at poll " << ab);
            const int vorher = int(records().size());
            const int dateienVorher = int(storeDateien().size());
            EscNach esc;
            esc.ab = ab;
            CBildImport::Ergebnis ergebnis;
            {
                ScopedServicesChange s([&esc](CoreServices& c) { c.ui.feedback = &esc; });
                ergebnis = importieren(pfade, nullptr, nullptr, nullptr, nBatch);
            }
            EXPECT_TRUE(ergebnis.abgebrochen);
            EXPECT_LE(ergebnis.gespeichert, ab);
            // Exactly the stored records have files, and the list shows them.
            EXPECT_EQ(int(records().size()) - vorher, ergebnis.gespeichert);
            EXPECT_EQ(int(storeDateien().size()) - dateienVorher, ergebnis.gespeichert);
            EXPECT_EQ(m_liste.GetSize(), ergebnis.gespeichert);
            ASSERT_FALSE(esc.counts.isEmpty());
            EXPECT_EQ(esc.counts.last(), ergebnis.gespeichert);
            // The status line says the run was stopped.
            ASSERT_FALSE(esc.statusTexts.isEmpty());
            EXPECT_EQ(esc.statusTexts.last(), abgebrochen);
        }
    }
}

TEST_F(BildImportTest, LowFreeSpaceAsksBeforeEveryFileUntilTheUserStops)
{
    oeffnen(true);
    m_pIni->WriteInt(QStringLiteral("Allgemein"), QStringLiteral("MinFreeDiskSpace"), 500);
    const QStringList pfade = { jpeg(QStringLiteral("src/1.jpg"), { 16, 16 }, 1),
        jpeg(QStringLiteral("src/2.jpg"), { 16, 16 }, 2), jpeg(QStringLiteral("src/3.jpg"), { 16, 16 }, 3) };
    struct Fall
    {
        qint64 (*frei)(const QString&, qint64*);
        int antwort;
        int fragen;
        int gespeichert;
    };
    const Fall faelle[] = {
        { [](const QString&, qint64*) -> qint64 { return 499; }, CRueckmeldung::IDNO, 3, 3 },
        { [](const QString&, qint64*) -> qint64 { return 499; }, CRueckmeldung::IDYES, 1, 0 },
        { [](const QString&, qint64*) -> qint64 { return 500; }, CRueckmeldung::IDYES, 0, 3 },
        { [](const QString&, qint64*) -> qint64 { return -1; }, CRueckmeldung::IDYES, 0, 3 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.fragen);
        changeServices([&](CoreServices& s) { s.settings.freeSpaceQuery = fall.frei; });
        m_fake.shown.clear();
        m_fake.answer = fall.antwort;
        const auto ergebnis = importieren(pfade);
        int fragen = 0;
        for (const auto& box : m_fake.shown)
            fragen += box.first == CRueckmeldung::ART_JA_NEIN && box.second.contains(QStringLiteral("MByte"));
        EXPECT_EQ(fragen, fall.fragen);
        EXPECT_EQ(ergebnis.gespeichert, fall.gespeichert);
        EXPECT_EQ(ergebnis.abgebrochen, fall.antwort == CRueckmeldung::IDYES && fall.fragen > 0);
    }
}

TEST_F(BildImportTest, ConversionResizesAndKeepsPropertiesWhenAsked)
{
    struct Fall
    {
        KONVERTDATEN konvert;
        QSize erwartet;
        bool eigenschaften;
    };
    KONVERTDATEN prozent;
    prozent.Prozent = 50;
    KONVERTDATEN box;
    box.Breite = 1000;
    box.Hoehe = 1000; // enlarges as well as shrinks
    box.Property = 1;
    KONVERTDATEN gleich; // mode 3: same size, redrawn
    gleich.Quality = 50;
    const Fall faelle[] = {
        { prozent, { 100, 50 }, false },
        { box, { 1000, 500 }, true },
        { gleich, { 200, 100 }, false },
    };
    oeffnen(true);
    const QString quelle
        = jpeg(QStringLiteral("src/1.jpg"), { 200, 100 }, 1, "2004:03:05 14:30:07", "Am Strand");
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.erwartet.width());
        EXPECT_EQ(KonvertierteGroesse({ 200, 100 }, fall.konvert), fall.erwartet);
        const auto ergebnis = importieren({ quelle }, nullptr, nullptr, &fall.konvert);
        ASSERT_EQ(ergebnis.gespeichert, 1);
        const CBild* p = m_liste[0];
        EXPECT_EQ(p->GetBildSize(), fall.erwartet);
        const QString strStore = m_kuvo.GetBildPath(QString(), p->m_nKey, p->GetExtention());
        EXPECT_EQ(QImage(strStore).size(), fall.erwartet);
        bool bDatum = false;
        for (const PropertyItem& item : PropertyItems::read(strStore))
            bDatum |= item.id == PropertyItems::Tag::DateTimeDigitized;
        EXPECT_EQ(bDatum, fall.eigenschaften);
        // The stored size is the new one.
        const auto gelesen = records();
        EXPECT_EQ(gelesen.back()->GetBildSize(), fall.erwartet);
    }
}

TEST_F(BildImportTest, NothingHappensWithoutAWritableDatabase)
{
    const QString a = jpeg(QStringLiteral("src/1.jpg"), { 16, 16 }, 1);
    const auto ergebnis = importieren({ a });
    EXPECT_EQ(ergebnis.gespeichert, 0);
    EXPECT_TRUE(m_fake.progress.isEmpty());
    EXPECT_TRUE(hinweise.isEmpty());
}

} // namespace

namespace {

// A store name that is taken already (a folder, or a file of another program or of a run whose
// record was lost) is never overwritten: the picture is refused with the reason, its record goes
// again, the list is shown once without a box per file and no temporary copy is left.
TEST_F(BildImportTest, AStoreNameThatIsTakenIsNeitherOverwrittenNorRecorded)
{
    struct Fall
    {
        const char* name;
        bool ordner; ///< a folder stands at the store name, else a foreign file
    };
    const Fall faelle[] = { { "folder", true }, { "file", false } };
    oeffnen(true);
    int nVergeben = 0; // keys handed out so far: each run takes three
    size_t nVorher = 0;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_fake.meldungen.clear();
        QStringList pfade;
        for (int i = 0; i < 3; ++i)
            pfade.append(jpeg(QStringLiteral("src/%1/%2.jpg").arg(fall.name).arg(i), { 32, 24 }, i));
        // The second file of the run gets this key.
        const QString rel = CKuvo::GetRelativeBildPath(nVergeben + 2, QStringLiteral("jpg"));
        const QString belegt = m_tmp.file(QStringLiteral("db/") + rel);
        const QByteArray fremd = "fremde Datei, kein Bild der Datenbank";
        if (fall.ordner)
            m_tmp.mkdir(QStringLiteral("db/") + rel);
        else
            m_tmp.write(QStringLiteral("db/") + rel, fremd);
        const auto ergebnis = importieren(pfade);
        nVergeben += 3;
        EXPECT_EQ(ergebnis.gespeichert, 2);
        EXPECT_EQ(ergebnis.fehler, 1);
        const auto gelesen = records();
        ASSERT_EQ(gelesen.size(), nVorher + 2);
        EXPECT_EQ(gelesen[nVorher]->GetText(CBild::TEXT_HERKUNFT), pfade[0]);
        EXPECT_EQ(gelesen[nVorher + 1]->GetText(CBild::TEXT_HERKUNFT), pfade[2]);
        nVorher = gelesen.size();
        EXPECT_EQ(fall.ordner, QFileInfo(belegt).isDir());
        if (!fall.ordner) {
            EXPECT_EQ(TempTree::read(belegt), fremd);
        }
        EXPECT_EQ(m_fake.modalCount(), 0);
        ASSERT_EQ(m_fake.meldungen.size(), 1);
        EXPECT_EQ(m_fake.meldungen[0],
            QStringLiteral("Liste:\n\n")
                + grundZeile(
                    pfade[1], StringTable::format(Res::IDS_IMPORT_GRUND_ZIEL_VORHANDEN, { belegt })));
    }
    // Every record has its own file; the foreign file stays, no temporary copy is left.
    EXPECT_EQ(storeDateien().size(), 5);
    for (const QString& datei : storeDateien())
        EXPECT_FALSE(datei.contains(QStringLiteral(".import"))) << qPrintable(datei);
}

// Each refused file stands in the error list with the reason in German and, where a decoder
// said why, its own words in brackets after it.
TEST_F(BildImportTest, TheErrorListNamesTheReasonBesideEachRefusedFile)
{
    oeffnen(true);
    const QByteArray jpegBytes = EncodeImage(Muster({ 64, 48 }, 1), "jpeg", 90);
    const QByteArray pngBytes = EncodeImage(Muster({ 640, 480 }, 1), "png", -1);
    struct Fall
    {
        const char* name;
        QString pfad;
        int grund;
        const char* bibliothek; ///< a piece of the decoder's words; null: none
    };
    const Fall faelle[] = {
        { "missing", m_tmp.file(QStringLiteral("src/fehlt.jpg")), Res::IDS_IMPORT_GRUND_FEHLT, nullptr },
        { "empty", m_tmp.write(QStringLiteral("src/leer.jpg"), {}), Res::IDS_IMPORT_GRUND_FORMAT, nullptr },
        { "text named .jpg", m_tmp.write(QStringLiteral("src/text.jpg"), "kein Bild, nur Text\n"),
            Res::IDS_IMPORT_GRUND_FORMAT, "Unsupported image format" },
        { "JPEG header only", m_tmp.write(QStringLiteral("src/kopf.jpg"), jpegBytes.left(20)),
            Res::IDS_IMPORT_GRUND_FORMAT, "JPEG datastream contains no image" },
        { "PNG cut in its data",
            m_tmp.write(QStringLiteral("src/halb.png"), pngBytes.left(pngBytes.size() / 2)),
            Res::IDS_IMPORT_GRUND_DATEN, "Unable to read image data" },
    };
    QStringList pfade;
    for (const Fall& f : faelle)
        pfade.append(f.pfad);
    const auto ergebnis = importieren(pfade);
    EXPECT_EQ(ergebnis.fehler, int(std::size(faelle)));
    ASSERT_EQ(m_fake.meldungen.size(), 1);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString anfang = grundZeile(f.pfad, StringTable::load(f.grund));
        const qsizetype n = m_fake.meldungen[0].indexOf(anfang);
        ASSERT_GE(n, 0) << qPrintable(m_fake.meldungen[0]);
        const QString rest = m_fake.meldungen[0].mid(n + anfang.size()).section(u'\n', 0, 0);
        if (!f.bibliothek) {
            EXPECT_TRUE(rest.isEmpty()) << qPrintable(rest);
        } else {
            EXPECT_EQ(rest, QStringLiteral(" (%1)").arg(QLatin1String(f.bibliothek)));
        }
    }
}

TEST_F(BildImportTest, AStoreFolderThatCannotBeMadeIsListedOnceNotAsABoxPerFile)
{
    oeffnen(true);
    QStringList pfade;
    for (int i = 0; i < 4; ++i)
        pfade.append(jpeg(QStringLiteral("src/%1.jpg").arg(i), { 32, 24 }, i));
    // A file where the first store folder must go (as after a damaged copy).
    m_tmp.write(QStringLiteral("db/0000"), "kein Ordner");
    const auto ergebnis = importieren(pfade);
    EXPECT_EQ(ergebnis.gespeichert, 0);
    EXPECT_EQ(ergebnis.fehler, 4);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(m_fake.modalCount(), 0) << qPrintable(m_fake.meldungen.join(QStringLiteral("\n---\n")));
    ASSERT_EQ(m_fake.meldungen.size(), 1) << "one error list";
    const QString ordner
        = StringTable::format(Res::IDS_VERZEICHNIS_ANLEGEN, { m_tmp.file(QStringLiteral("db/0000")) });
    EXPECT_EQ(m_fake.meldungen[0].count(ordner), 4) << qPrintable(m_fake.meldungen[0]);
    for (const QString& pfad : pfade)
        EXPECT_TRUE(m_fake.meldungen[0].contains(grundZeile(pfad, ordner)))
            << qPrintable(m_fake.meldungen[0]);
    EXPECT_EQ(storeDateien(), QStringList { QStringLiteral("0000") });
}

// ---- a run that is killed ----------------------------------------------------------------

// Reads the child's lines until `zeile` comes; false when the child ends or takes too long.
bool warteAufZeile(QProcess& kind, const QByteArray& zeile)
{
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < 180000) {
        while (kind.canReadLine())
            if (kind.readLine().trimmed() == zeile)
                return true;
        if (kind.state() == QProcess::NotRunning)
            return false;
        kind.waitForReadyRead(500);
    }
    return false;
}

// A child imports 200 pictures and is killed (SIGKILL) after the first picture, inside the
// third batch and after the last picture before its final commit. The next writable open
// leaves every file of the store with its record and every record with its own file, and the
// next run, which hands out the rolled-back keys again, overwrites nothing.
TEST_F(BildImportTest, AKilledRunLeavesNoStoreFileWithoutItsRecord)
{
#if defined(__SANITIZE_THREAD__)
    // Starting a child process leaves the thread checker unable to follow the threads the next
    // import starts; the normal and the address-checked runs cover this.
    GTEST_SKIP() << "starts child processes";
#endif
    oeffnen(true);
    const QString quellen = m_tmp.mkdir(QStringLiteral("src"));
    for (int i = 0; i < 200; ++i)
        jpeg(QStringLiteral("src/%1.jpg").arg(i, 3, 10, QLatin1Char('0')), { 40, 30 }, i);
    const QString datenbank = CKuvo::MakeDatenbankFileName(m_tmp.file(QStringLiteral("db")) + u'/', true);
    m_kuvo.Close();

    struct Punkt
    {
        int halt; ///< the child is killed once it has taken this many pictures
        int festgeschrieben; ///< the pictures committed by then: whole batches of 32
    };
    const Punkt punkte[] = { { 1, 0 }, { 70, 64 }, { 200, 192 } };
    size_t nVorher = 0;
    for (const Punkt& punkt : punkte) {
        SCOPED_TRACE(punkt.halt);
        QProcess kind;
        kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kind.start(testpaths::besideTestProgram(QStringLiteral(KORVINAX_IMPORTKIND)),
            { m_tmp.file(QStringLiteral("Korvinax.ini")), quellen, QString::number(punkt.halt) });
        ASSERT_TRUE(kind.waitForStarted(30000));
        ASSERT_TRUE(warteAufZeile(kind, "halt"));
        ::kill(pid_t(kind.processId()), SIGKILL);
        ASSERT_TRUE(kind.waitForFinished(30000));
        EXPECT_EQ(kind.exitStatus(), QProcess::CrashExit);

        // The killed run left its files beside the store, never under a store name.
        QStringList reste;
        for (const QString& datei : storeDateien())
            if (datei.startsWith(QStringLiteral(".import-")))
                reste.append(datei);
        EXPECT_FALSE(reste.isEmpty());

        ASSERT_TRUE(m_kuvo.Open());
        ASSERT_FALSE(m_kuvo.IsReadOnly());
        const auto gelesen = records();
        EXPECT_EQ(gelesen.size(), nVorher + size_t(punkt.festgeschrieben));
        nVorher = gelesen.size();
        QStringList erwartet;
        for (const auto& pBild : gelesen) {
            const QString rel = CKuvo::GetRelativeBildPath(pBild->m_nKey, pBild->GetExtention());
            erwartet.append(rel);
            // Its own picture: no later run wrote over it.
            EXPECT_EQ(TempTree::read(m_tmp.file(QStringLiteral("db/") + rel)),
                TempTree::read(pBild->GetText(CBild::TEXT_HERKUNFT)))
                << qPrintable(rel);
        }
        erwartet.sort();
        EXPECT_EQ(storeDateien(), erwartet);
        EXPECT_EQ(sqlite3Shell(datenbank, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        m_kuvo.Close();
    }
}

// What killed runs left in the database folder, as the next writable open finds it: a file
// whose record was committed takes its store name (unless that is taken); everything else of
// a finished run of this computer goes; files of a running program, of another computer and
// every other file stay, and a read-only open touches nothing.
TEST_F(BildImportTest, TheNextWritableOpenFinishesOrRemovesOnlyTheLeftoversOfEndedRuns)
{
#if defined(__SANITIZE_THREAD__)
    // Starting a child process leaves the thread checker unable to follow the threads the next
    // import starts; the normal and the address-checked runs cover this.
    GTEST_SKIP() << "starts child processes";
#endif
    oeffnen(true);
    const QString verzeichnis = m_tmp.file(QStringLiteral("db")) + u'/';
    // A process that has ended: its number names no process any more.
    qint64 nTot = 0;
    {
        QProcess p;
        p.start(QStringLiteral("true"), {});
        ASSERT_TRUE(p.waitForStarted());
        nTot = p.processId();
        ASSERT_TRUE(p.waitForFinished());
    }
    const QString eigen = QStringLiteral("-%1@").arg(QCoreApplication::applicationPid());
    auto vonTotem = [&](QString name) { return name.replace(eigen, QStringLiteral("-%1@").arg(nTot)); };
    auto vonAnderemRechner = [&](QString name) {
        return vonTotem(name).replace(
            QRegularExpression(QStringLiteral("@[^~]*~")), QStringLiteral("@anderswo~"));
    };

    // Two committed records, one of whose store names is taken by a foreign file.
    QStringList pfade = { jpeg(QStringLiteral("src/a.jpg"), { 20, 20 }, 1),
        jpeg(QStringLiteral("src/b.jpg"), { 20, 20 }, 2) };
    ASSERT_EQ(importieren(pfade).gespeichert, 2);
    const QString fertigA = m_kuvo.GetBildPath(QString(), m_liste[0]->m_nKey, QStringLiteral("jpg"));
    const QString fertigB = m_kuvo.GetBildPath(QString(), m_liste[1]->m_nKey, QStringLiteral("jpg"));
    ASSERT_TRUE(QFile::remove(fertigA));
    ASSERT_TRUE(QFile::remove(fertigB));
    m_tmp.write(QStringLiteral("db/") + CKuvo::GetRelativeBildPath(m_liste[1]->m_nKey, QStringLiteral("jpg")),
        "fremd");
    const qint64 nOhneRecord = m_liste[1]->m_nKey + 10;

    struct Rest
    {
        const char* name;
        QString pfad;
        QByteArray inhalt;
        QString danach; ///< where the bytes are after the open; empty: gone
    };
    auto warte
        = [&](qint64 key) { return ImportReste::wartendName(verzeichnis, key, QStringLiteral("jpg")); };
    const std::vector<Rest> reste = {
        { "committed record, free store name", vonTotem(warte(m_liste[0]->m_nKey)), "A", fertigA },
        { "committed record, store name taken", vonTotem(warte(m_liste[1]->m_nKey)), "B",
            vonTotem(warte(m_liste[1]->m_nKey)) },
        { "record rolled back", vonTotem(warte(nOhneRecord)), "C", {} },
        { "copy not yet taken", vonTotem(ImportReste::kopieName(verzeichnis, 7)), "D", {} },
        { "a running program's file", warte(nOhneRecord), "E", warte(nOhneRecord) },
        { "another computer's file", vonAnderemRechner(warte(nOhneRecord)), "F",
            vonAnderemRechner(warte(nOhneRecord)) },
        { "the user's own file", verzeichnis + QStringLiteral(".importiert.txt"), "G",
            verzeichnis + QStringLiteral(".importiert.txt") },
    };
    m_kuvo.Close();
    auto anlegen = [&] {
        for (const Rest& r : reste) {
            QFile f(r.pfad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << r.name;
            f.write(r.inhalt);
        }
    };
    anlegen();

    // Read-only: nothing moves.
    {
        CKuvo lesend;
        ASSERT_TRUE(lesend.OpenExtern(CKuvo::MakeDatenbankFileName(verzeichnis, true), true));
        ASSERT_TRUE(lesend.IsReadOnly());
    }
    for (const Rest& r : reste)
        EXPECT_EQ(TempTree::read(r.pfad), r.inhalt) << r.name;

    ASSERT_TRUE(m_kuvo.Open());
    for (const Rest& r : reste) {
        SCOPED_TRACE(r.name);
        if (r.danach.isEmpty()) {
            EXPECT_FALSE(QFile::exists(r.pfad));
        } else {
            EXPECT_EQ(TempTree::read(r.danach), r.inhalt);
            if (r.danach != r.pfad) {
                EXPECT_FALSE(QFile::exists(r.pfad));
            }
        }
    }
    EXPECT_EQ(TempTree::read(fertigB), QByteArray("fremd"));
}

} // namespace
