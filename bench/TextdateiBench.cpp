// The text file "Korvinax.txt" at 100,000 pictures, in one run against the sqlite3 shell:
// - writing the texts of every picture (the shown list held, as the export dialog finds it)
//   against `sqlite3 -csv DB "SELECT * FROM [TEXT]"` into a file;
// - reading the file back and updating every picture in one transaction (the text import
//   without picture files) against the same UPDATE statements, TEXT and TEXTZUSATZ row per
//   picture, run by the sqlite3 shell in one transaction.
// Each update run gives every picture another description, so every run writes all rows; the
// file is checked afterwards with the sqlite3 C API. The shell does its work in a child process,
// so both sides of each pair are timed by the wall clock.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/SammlungsDatenbank.h"
#include "core/db/Kuvo.h"
#include "core/db/RecSetSQLite.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/TextImport.h"
#include "export/Textdatei.h"
#include "platform/values/StoredText.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kBilder = 100000;

EinzelSammlung& tdBasis()
{
    static EinzelSammlung u;
    u.einrichten(QStringLiteral("textdatei%1").arg(kBilder), kBilder);
    return u;
}

/// Every picture of the collection, read once.
CBildArray& tdListe(CKuvo& kuvo)
{
    static CBildArray liste;
    if (liste.GetSize() == 0)
        for (qint64 nKey = 1; nKey <= kBilder; ++nKey)
            if (std::unique_ptr<CBild> pBild = kuvo.ReadBild(QString(), nKey))
                liste.Add(pBild.release());
    return liste;
}

QString tdDatei(const char* pszName)
{
    return tdBasis().dir.filePath(QString::fromLatin1(pszName));
}

/// How many rows have `strBeschreibung`.
int tdZaehle(const QString& strDatei, const QString& strBeschreibung)
{
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(strDatei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* p = nullptr;
    sqlite3_prepare_v2(pDB, "SELECT count(*) FROM [TEXT] WHERE Beschreibung = ?1", -1, &p, nullptr);
    const QByteArray text = StoredText::encode(strBeschreibung);
    sqlite3_bind_text(p, 1, text.constData(), int(text.size()), SQLITE_STATIC);
    const int n = sqlite3_step(p) == SQLITE_ROW ? sqlite3_column_int(p, 0) : -1;
    sqlite3_finalize(p);
    sqlite3_close(pDB);
    return n;
}

void exportOurs(benchmark::State& state)
{
    EinzelSammlung& u = tdBasis();
    CKuvo kuvo;
    kuvo.OpenDatenbank(u.strKey, true);
    const CBildArray& liste = tdListe(kuvo);
    const QString strDatei = tdDatei("ours.txt");
    qint64 nBytes = 0;
    for (auto _ : state) {
        QFile datei(strDatei);
        datei.open(QIODevice::WriteOnly | QIODevice::Truncate);
        datei.write(CTextdatei::Header(COleDateTime::GetCurrentTime(), QStringLiteral("Bench")));
        int nNummer = 1;
        for (const CBild* pBild : liste)
            datei.write(CTextdatei::BildSection(*pBild, nNummer++, kuvo.GetKey(), kuvo.GetName()));
        datei.close();
        nBytes = datei.size();
    }
    CheckEqual(state, liste.GetSize(), kBilder, "pictures");
    Check(state, nBytes > kBilder * 100, "the file is too short");
    state.SetItemsProcessed(state.iterations() * kBilder);
}
BENCHMARK(exportOurs)->Name("textdatei_export_100k/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void exportReference(benchmark::State& state)
{
    EinzelSammlung& u = tdBasis();
    const QString strDatei = tdDatei("reference.csv");
    for (auto _ : state) {
        QProcess sqlite;
        sqlite.setStandardOutputFile(strDatei);
        sqlite.start(QStringLiteral("sqlite3"),
            { QStringLiteral("-csv"), u.strDatei, QStringLiteral("SELECT * FROM [TEXT]") });
        sqlite.waitForFinished(-1);
    }
    Check(state, QFile(strDatei).size() > kBilder * 50, "the shell wrote too little");
    state.SetItemsProcessed(state.iterations() * kBilder);
}
BENCHMARK(exportReference)
    ->Name("textdatei_export_100k/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The export file with every description set to "<strText> <key>".
QString tdUpdateDatei(CKuvo& kuvo, const QString& strText)
{
    const QString strDatei = tdDatei("update.txt");
    QFile datei(strDatei);
    datei.open(QIODevice::WriteOnly | QIODevice::Truncate);
    datei.write(CTextdatei::Header(COleDateTime::GetCurrentTime(), QString()));
    int nNummer = 1;
    for (CBild* pBild : tdListe(kuvo)) {
        const QString strAlt = pBild->GetText(CBild::TEXT_BESCHREIBUNG);
        pBild->SetText(strText + QStringLiteral(" %1").arg(pBild->m_nKey), CBild::TEXT_BESCHREIBUNG);
        datei.write(CTextdatei::BildSection(*pBild, nNummer++, kuvo.GetKey(), kuvo.GetName()));
        pBild->SetText(strAlt, CBild::TEXT_BESCHREIBUNG);
    }
    return strDatei;
}

void updateOurs(benchmark::State& state)
{
    EinzelSammlung& u = tdBasis();
    CKuvo kuvo;
    kuvo.OpenDatenbank(u.strKey, true);
    static int s_nLauf = 0;
    int nSektionen = 0;
    QString strText;
    for (auto _ : state) {
        state.PauseTiming();
        strText = QStringLiteral("Neu %1").arg(++s_nLauf);
        const QString strDatei = tdUpdateDatei(kuvo, strText);
        state.ResumeTiming();
        CTextImport leser(&kuvo, nullptr);
        nSektionen = leser.Lesen(strDatei);
        leser.UpdateBilder();
    }
    CheckEqual(state, nSektionen, kBilder, "sections read");
    CheckEqual(state, tdZaehle(u.strDatei, strText + QStringLiteral(" 7")), 1, "rows with the last text");
    state.SetItemsProcessed(state.iterations() * kBilder);
}
BENCHMARK(updateOurs)->Name("textdatei_update_100k/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

/// SQL text of one value.
QByteArray tdSql(const QString& strText)
{
    QByteArray b = StoredText::encode(strText);
    b.replace('\'', "''");
    return '\'' + b + '\'';
}

void updateReference(benchmark::State& state)
{
    EinzelSammlung& u = tdBasis();
    CKuvo kuvo;
    kuvo.OpenDatenbank(u.strKey, true);
    const CBildArray& liste = tdListe(kuvo);
    kuvo.Close();
    static int s_nLauf = 0;
    QString strText;
    for (auto _ : state) {
        state.PauseTiming();
        strText = QStringLiteral("Ref %1").arg(++s_nLauf);
        // What the import writes of each picture: the texts, date, sort number, option string,
        // and the additional-data row.
        QByteArray sql = "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; BEGIN;\n";
        for (const CBild* p : liste) {
            const QString strDatum = QString::fromLatin1(CRecSetSQLite::EncodeDatum(p->m_Datum));
            sql += "UPDATE [TEXT] SET Beschreibung = " + tdSql(strText + QStringLiteral(" %1").arg(p->m_nKey))
                + ", Herkunft = " + tdSql(p->GetText(CBild::TEXT_HERKUNFT)) + ", Such1 = "
                + tdSql(p->GetText(CBild::TEXT_SUCH1)) + ", Such2 = " + tdSql(p->GetText(CBild::TEXT_SUCH2))
                + ", Bemerkung = " + tdSql(p->GetText(CBild::TEXT_BEMERKUNG))
                + ", Memo1 = " + tdSql(p->GetText(CBild::TEXT_MEMO1))
                + ", Option1 = " + tdSql(p->GetText(CBild::TEXT_OPTION))
                + ", Option2 = '', Datum = " + tdSql(strDatum) + ", Sort = " + QByteArray::number(p->m_nSort)
                + " WHERE ID = " + QByteArray::number(p->m_nKey) + ";\n";
            sql += "UPDATE [TEXTZUSATZ] SET Signatur = " + tdSql(p->GetText(CBild::TEXT_SIGNATUR))
                + ", Bestellnummer = '', Benutzername = '', ErfBemerkung = '', ErfDatum = NULL, Medium = 0, "
                  "Bildtyp = 0, Aufnahme = 0, Bewertung = "
                + QByteArray::number(p->m_nBewertung)
                + ", Fotograf = 0, Rechte = 0, Thesaurus = '' WHERE ID = " + QByteArray::number(p->m_nKey)
                + ";\n";
        }
        sql += "COMMIT;\n";
        const QString strSql = tdDatei("update.sql");
        QFile datei(strSql);
        datei.open(QIODevice::WriteOnly | QIODevice::Truncate);
        datei.write(sql);
        datei.close();
        state.ResumeTiming();
        QProcess sqlite;
        sqlite.setStandardInputFile(strSql);
        sqlite.start(QStringLiteral("sqlite3"), { u.strDatei });
        sqlite.waitForFinished(-1);
    }
    CheckEqual(state, tdZaehle(u.strDatei, strText + QStringLiteral(" 7")), 1, "rows with the last text");
    state.SetItemsProcessed(state.iterations() * kBilder);
}
BENCHMARK(updateReference)
    ->Name("textdatei_update_100k/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
