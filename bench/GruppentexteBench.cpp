// The group texts on 10,000 marked pictures: OK of CDlgGruppenTexte with a new origin for all
// of them (mode Ersetzen), every picture written with its undo record in one transaction,
// against a plain sqlite3 loop that binds the same values of the TEXT row to one prepared
// UPDATE [TEXT] per picture in one transaction on the same file.
//
// Each run gives every picture another origin ("Rom 1", "Rom 2", ...), so each run writes all
// of them; the dialog's opening walk and the typing are outside the timed part. Afterwards the
// sqlite3 C API reads the file back: every row must hold the origin of the last run of its side.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/SammlungsDatenbank.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "core/services/CoreServices.h"
#include "search/DlgGruppenTexte.h"

#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kBilder = 10000;

using Umgebung = EinzelSammlung;

Umgebung& basis()
{
    static Umgebung u;
    u.einrichten(QStringLiteral("gruppentexte%1").arg(kBilder), kBilder);
    return u;
}

/// How many rows of the file hold `strHerkunft`.
int zaehleHerkunft(const QString& strDatei, const QString& strHerkunft)
{
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(strDatei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* p = nullptr;
    sqlite3_prepare_v2(pDB, "SELECT count(*) FROM [TEXT] WHERE Herkunft = ?1", -1, &p, nullptr);
    const QByteArray text = strHerkunft.toUtf8();
    sqlite3_bind_text(p, 1, text.constData(), int(text.size()), SQLITE_STATIC);
    const int n = sqlite3_step(p) == SQLITE_ROW ? sqlite3_column_int(p, 0) : -1;
    sqlite3_finalize(p);
    sqlite3_close(pDB);
    return n;
}

void gruppentexteOurs(benchmark::State& state)
{
    Umgebung& u = basis();
    CKuvo kuvo;
    kuvo.OpenDatenbank(u.strKey, true);
    CBildArray liste;
    for (qint64 nKey = 1; nKey <= kBilder; ++nKey) {
        std::unique_ptr<CBild> pBild = kuvo.ReadBild(QString(), nKey);
        if (!pBild)
            break;
        pBild->m_nFlags |= CBild::FLAG_SELECTED;
        liste.Add(pBild.release());
    }
    // What reaches the undo list: counted, as the list takes each record over.
    long long nUndo = 0;
    CoreServices mitUndo = CoreServices::current();
    mitUndo.features.undoSink = [&nUndo](std::unique_ptr<CUndoData>) { ++nUndo; };
    CoreServices::Scope scope(mitUndo);

    // Runs count across the calls of this function: each gives the pictures a new origin.
    static int s_nLauf = 0;
    long long nLaeufe = 0;
    bool bAngenommen = true;
    for (auto _ : state) {
        state.PauseTiming();
        ++s_nLauf;
        ++nLaeufe;
        auto pDlg = std::make_unique<CDlgGruppenTexte>();
        pDlg->m_pBilder = &liste;
        pDlg->m_pKuvo = &kuvo;
        pDlg->m_schluesselwortDatei = [] { return false; };
        pDlg->InitDialog();
        static_cast<QLineEdit*>(pDlg->Edit(CDlgGruppenTexte::HERKUNFT))
            ->setText(QStringLiteral("Rom %1").arg(s_nLauf));
        state.ResumeTiming();
        pDlg->accept();
        state.PauseTiming();
        bAngenommen = bAngenommen && pDlg->result() == QDialog::Accepted;
        pDlg.reset();
        state.ResumeTiming();
    }
    Check(state, bAngenommen, "OK did not close the dialog");
    CheckEqual(state, nUndo, nLaeufe * kBilder, "undo records");
    int nGeschrieben = zaehleHerkunft(u.strDatei, QStringLiteral("Rom %1").arg(s_nLauf));
    if (Planted("count"))
        --nGeschrieben;
    CheckEqual(state, nGeschrieben, liste.GetSize(), "rows with the new origin");
    CheckEqual(state, liste.GetSize(), kBilder, "pictures read");
    state.SetItemsProcessed(state.iterations() * kBilder);
}
BENCHMARK(gruppentexteOurs)->Name("gruppentexte_10k/ours")->Unit(benchmark::kMillisecond);

/// The values of one TEXT row as our write binds them (stored-text bytes).
struct Zeile
{
    sqlite3_int64 id;
    std::string texte[5], dateiname, datum, extention, option1, option2, memo1;
    int pixelSize, breite, hoehe, sort;
};

std::string spalte(sqlite3_stmt* p, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(p, i));
    return t ? std::string(t, size_t(sqlite3_column_bytes(p, i))) : std::string();
}

void gruppentexteReference(benchmark::State& state)
{
    Umgebung& u = basis();
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(u.strDatei).constData(), &pDB, SQLITE_OPEN_READWRITE, nullptr);
    // The same file settings as our connection: rollback journal, full synchronisation.
    sqlite3_exec(pDB, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    std::vector<Zeile> zeilen;
    {
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(pDB,
            "SELECT ID, Beschreibung, Herkunft, Such1, Such2, Bemerkung, Dateiname, Datum, PixelSize, "
            "Bildbreite, Bildhoehe, Extention, Option1, Option2, Memo1, Sort FROM [TEXT] ORDER BY ID",
            -1, &p, nullptr);
        while (sqlite3_step(p) == SQLITE_ROW) {
            Zeile z;
            z.id = sqlite3_column_int64(p, 0);
            for (int i = 0; i < 5; ++i)
                z.texte[i] = spalte(p, 1 + i);
            z.dateiname = spalte(p, 6);
            z.datum = spalte(p, 7);
            z.pixelSize = sqlite3_column_int(p, 8);
            z.breite = sqlite3_column_int(p, 9);
            z.hoehe = sqlite3_column_int(p, 10);
            z.extention = spalte(p, 11);
            z.option1 = spalte(p, 12);
            z.option2 = spalte(p, 13);
            z.memo1 = spalte(p, 14);
            z.sort = sqlite3_column_int(p, 15);
            zeilen.push_back(std::move(z));
        }
        sqlite3_finalize(p);
    }
    int nLauf = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++nLauf;
        const std::string herkunft = "Rom " + std::to_string(nLauf) + "R";
        for (Zeile& z : zeilen)
            z.texte[1] = herkunft;
        state.ResumeTiming();
        sqlite3_exec(pDB, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(pDB,
            "UPDATE [TEXT] SET Beschreibung = ?1, Herkunft = ?2, Such1 = ?3, Such2 = ?4, Bemerkung = ?5, "
            "Dateiname = ?6, Datum = ?7, PixelSize = ?8, Bildbreite = ?9, Bildhoehe = ?10, Extention = ?11, "
            "Option1 = ?12, Option2 = ?13, Memo1 = ?14, Sort = ?15 WHERE ID = ?16",
            -1, &p, nullptr);
        const auto text = [p](int i, const std::string& s) {
            sqlite3_bind_text(p, i, s.data(), int(s.size()), SQLITE_STATIC);
        };
        for (const Zeile& z : zeilen) {
            for (int i = 0; i < 5; ++i)
                text(1 + i, z.texte[i]);
            text(6, z.dateiname);
            text(7, z.datum);
            sqlite3_bind_int(p, 8, z.pixelSize);
            sqlite3_bind_int(p, 9, z.breite);
            sqlite3_bind_int(p, 10, z.hoehe);
            text(11, z.extention);
            text(12, z.option1);
            text(13, z.option2);
            text(14, z.memo1);
            sqlite3_bind_int(p, 15, z.sort);
            sqlite3_bind_int64(p, 16, z.id);
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
        sqlite3_exec(pDB, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(pDB);
    CheckEqual(state,
        zaehleHerkunft(u.strDatei, QString::fromStdString("Rom " + std::to_string(nLauf) + "R")),
        (long long)zeilen.size(), "rows with the new origin");
    state.SetItemsProcessed(state.iterations() * kBilder);
}
BENCHMARK(gruppentexteReference)->Name("gruppentexte_10k/reference")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
