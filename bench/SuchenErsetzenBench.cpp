// The two windows beside the grid on large lists, each against an outside reference of the same
// work in the same run:
// - the spelling check of the five texts of 10,000 pictures (PruefeText of the window with the
//   system's German dictionary) against the hunspell program listing the wrong words of the same
//   texts written to a file ("hunspell -d de_DE -l");
// - "Alle ersetzen" in the origin of 100,000 pictures, written in one transaction with the undo
//   records, against a plain sqlite3 loop of one prepared UPDATE [TEXT] SET Herkunft with the
//   same texts in one transaction on the same file.
// Afterwards each side's result is checked: the same wrong words as hunspell's list, every row
// holding the origin of the last run (read with the sqlite3 C API).

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/SammlungsDatenbank.h"
#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "core/services/CoreServices.h"
#include "search/DlgRechtschreibpruefung.h"
#include "search/DlgSuchenErsetzen.h"
#include "search/SucheIds.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPruefBilder = 10000;
constexpr int kErsetzBilder = 100000;

/// Texts as users write them, a few of them mistyped.
QString pruefText(int i, int nFeld)
{
    static const QStringList orte { u"Hamburg"_s, u"Wörthersee"_s, u"Bodensee"_s, u"Zugspitze"_s, u"Ostsee"_s,
        u"Schwarzwald"_s, u"Lüneburger Heide"_s };
    static const QStringList dinge { u"Blick auf den Hafen"_s, u"Spaziergang am Strand"_s,
        u"Die Kinder beim Baden"_s, u"Abendstimmung über dem Wasser"_s, u"Wanderung durch den Wald"_s,
        u"Frühstück auf der Terrasse"_s, u"Gewitter über den Bergen"_s };
    static const QStringList fehler { u"Urlaup"_s, u"Strnad"_s, u"Wandrung"_s };
    switch (nFeld) {
    case 0:
        return dinge[i % dinge.size()] + u" in "_s + orte[i % orte.size()]
            + (i % 97 == 0 ? u" "_s + fehler[i % fehler.size()] : QString());
    case 1:
        return u"Familienalbum der Großeltern"_s;
    case 2:
        return orte[(i + 3) % orte.size()];
    case 3:
        return u"Sommer Ferien Reise"_s;
    default:
        return u"Aufgenommen mit der neuen Kamera, Bild %1 von %2"_s.arg(i).arg(kPruefBilder);
    }
}

/// Answers every question with "Ja" and keeps no box.
class JaRueckmeldung : public CRueckmeldung
{
protected:
    int showMessageBox(int art, const QString&) override
    {
        return art == ART_JA_NEIN || art == ART_JA_NEIN_ABBRECHEN ? IDYES : IDOK;
    }
};

/// The wrong words the hunspell program lists for the texts, sorted and unique.
QStringList hunspellListe(const QString& strDatei)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(u"hunspell"_s), { u"-d"_s, u"de_DE"_s, u"-l"_s, strDatei });
    p.waitForFinished(-1);
    QStringList woerter = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    woerter.sort();
    woerter.removeDuplicates();
    return woerter;
}

void rechtschreibungOurs(benchmark::State& state)
{
    CBildArray liste;
    for (int i = 0; i < kPruefBilder; ++i) {
        auto* pBild = new CBild;
        for (int f = 0; f < 5; ++f)
            pBild->SetText(pruefText(i, f), f);
        liste.Add(pBild);
    }
    SuchDienste dienste;
    dienste.pListe = &liste;
    QWidget rahmen;
    CDlgRechtschreibpruefung dlg(dienste);
    dlg.ShowModeless(&rahmen);
    if (!dlg.IstOffen()) {
        state.SkipWithError("no German hunspell dictionary");
        return;
    }
    int nFalsch = 0;
    for (auto _ : state) {
        nFalsch = 0;
        for (const CBild* pBild : liste)
            for (int f = 0; f < 5; ++f)
                nFalsch += dlg.PruefeText(pBild->GetText(f)) ? 0 : 1;
    }
    // The same wrong words as hunspell's own list of the same texts.
    QTemporaryDir tmp;
    QFile datei(tmp.filePath(u"texte.txt"_s));
    datei.open(QIODevice::WriteOnly);
    for (const CBild* pBild : liste)
        for (int f = 0; f < 5; ++f)
            datei.write(pBild->GetText(f).toUtf8() + '\n');
    datei.close();
    QStringList unsere(dlg.m_kandidaten.begin(), dlg.m_kandidaten.end());
    unsere.sort();
    const QStringList ihre = hunspellListe(datei.fileName());
    Check(state, unsere == ihre,
        "wrong words: ours " + unsere.join(u' ').toStdString() + ", hunspell's "
            + ihre.join(u' ').toStdString());
    Check(state, nFalsch >= (kPruefBilder + 96) / 97, "texts found wrong");
    dlg.DestroyWindow();
    state.SetItemsProcessed(state.iterations() * kPruefBilder * 5);
}
BENCHMARK(rechtschreibungOurs)
    ->Name("rechtschreibung_10k/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void rechtschreibungReference(benchmark::State& state)
{
    QTemporaryDir tmp;
    QFile datei(tmp.filePath(u"texte.txt"_s));
    datei.open(QIODevice::WriteOnly);
    for (int i = 0; i < kPruefBilder; ++i)
        for (int f = 0; f < 5; ++f)
            datei.write(pruefText(i, f).toUtf8() + '\n');
    datei.close();
    QStringList woerter;
    for (auto _ : state)
        woerter = hunspellListe(datei.fileName());
    Check(state,
        woerter.contains(u"Urlaup"_s) && woerter.contains(u"Strnad"_s) && woerter.contains(u"Wandrung"_s),
        "the typing errors among the wrong words");
    state.SetItemsProcessed(state.iterations() * kPruefBilder * 5);
}
BENCHMARK(rechtschreibungReference)
    ->Name("rechtschreibung_10k/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

using Umgebung = EinzelSammlung;

Umgebung& basis()
{
    static Umgebung u;
    u.einrichten(QStringLiteral("ersetzen%1").arg(kErsetzBilder), kErsetzBilder);
    return u;
}

/// How many rows of the file have an origin starting with `strAnfang`.
long long zaehleHerkunft(const QString& strDatei, const QString& strAnfang)
{
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(strDatei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* p = nullptr;
    sqlite3_prepare_v2(
        pDB, "SELECT count(*) FROM [TEXT] WHERE substr(Herkunft, 1, length(?1)) = ?1", -1, &p, nullptr);
    const QByteArray text = strAnfang.toUtf8();
    sqlite3_bind_text(p, 1, text.constData(), int(text.size()), SQLITE_STATIC);
    const long long n = sqlite3_step(p) == SQLITE_ROW ? sqlite3_column_int64(p, 0) : -1;
    sqlite3_finalize(p);
    sqlite3_close(pDB);
    return n;
}

/// The origin's first word of run `nLauf` of a side (the collection starts with "Familienalbum").
QString wort(const char* seite, int nLauf)
{
    return nLauf == 0 ? u"Familienalbum"_s : QStringLiteral("%1Album%2").arg(QLatin1String(seite)).arg(nLauf);
}

void ersetzenOurs(benchmark::State& state)
{
    Umgebung& u = basis();
    CKuvo kuvo;
    kuvo.OpenDatenbank(u.strKey, true);
    CBildArray liste;
    kuvo.ReadAll(liste, -1);
    if (liste.GetSize() != kErsetzBilder) {
        state.SkipWithError("the collection was not read whole");
        return;
    }
    long long nUndo = 0;
    JaRueckmeldung ja;
    CoreServices dienste = CoreServices::current();
    dienste.features.undoSink = [&nUndo](std::unique_ptr<CUndoData>) { ++nUndo; };
    dienste.ui.feedback = &ja;
    CoreServices::Scope scope(dienste);
    SuchDienste such;
    such.pListe = &liste;
    such.pKuvo = &kuvo;
    QWidget rahmen;
    CDlgSuchenErsetzen dlg(such);
    dlg.ShowModeless(&rahmen);
    QWidget* pFenster = dlg.GetWindow();
    const auto feld = [pFenster](int nID) { return pFenster->findChild<QWidget*>(u"ctl_%1"_s.arg(nID)); };
    for (int nID :
        { Res::IDC_FELD_BESCHREIBUNG, Res::IDC_FELD_SUCH1, Res::IDC_FELD_SUCH2, Res::IDC_FELD_BEMERKUNG })
        static_cast<QCheckBox*>(feld(nID))->setChecked(false);
    static_cast<QCheckBox*>(feld(Res::IDC_FELD_HERKUNFT))->setChecked(true);
    // The first run of this side finds what the last one of it wrote (the file is kept).
    static int s_nLauf = int(zaehleHerkunft(u.strDatei, u"Familienalbum"_s) == kErsetzBilder ? 0 : -1);
    if (s_nLauf < 0) {
        state.SkipWithError("the collection's origins are not where a run left them");
        return;
    }
    long long nLaeufe = 0;
    for (auto _ : state) {
        state.PauseTiming();
        static_cast<QLineEdit*>(feld(Res::IDC_SE_SUCHEN))->setText(wort("o", s_nLauf));
        ++s_nLauf;
        ++nLaeufe;
        static_cast<QLineEdit*>(feld(Res::IDC_SE_ERSETZEN))->setText(wort("o", s_nLauf));
        state.ResumeTiming();
        dlg.OnAlleErsetzen();
    }
    CheckEqual(state, nUndo, nLaeufe * kErsetzBilder, "undo records");
    CheckEqual(state, zaehleHerkunft(u.strDatei, wort("o", s_nLauf) + u' '), (long long)kErsetzBilder,
        "rows with the new origin");
    // The next program run starts from the collection's own origins again.
    static_cast<QLineEdit*>(feld(Res::IDC_SE_SUCHEN))->setText(wort("o", s_nLauf));
    static_cast<QLineEdit*>(feld(Res::IDC_SE_ERSETZEN))->setText(wort("o", 0));
    dlg.OnAlleErsetzen();
    s_nLauf = 0;
    dlg.DestroyWindow();
    state.SetItemsProcessed(state.iterations() * kErsetzBilder);
}
BENCHMARK(ersetzenOurs)->Name("alle_ersetzen_100k/ours")->Unit(benchmark::kMillisecond);

void ersetzenReference(benchmark::State& state)
{
    Umgebung& u = basis();
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(u.strDatei).constData(), &pDB, SQLITE_OPEN_READWRITE, nullptr);
    // The same file settings as our connection: rollback journal, full synchronisation.
    sqlite3_exec(pDB, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    std::vector<std::pair<sqlite3_int64, std::string>> zeilen;
    {
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(pDB, "SELECT ID, Herkunft FROM [TEXT] ORDER BY ID", -1, &p, nullptr);
        while (sqlite3_step(p) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(p, 1));
            zeilen.emplace_back(sqlite3_column_int64(p, 0), t ? std::string(t) : std::string());
        }
        sqlite3_finalize(p);
    }
    int nLauf = 0;
    std::string alt = "Familienalbum";
    for (auto _ : state) {
        state.PauseTiming();
        ++nLauf;
        const std::string neu = wort("r", nLauf).toStdString();
        for (auto& z : zeilen)
            z.second.replace(0, alt.size(), neu);
        alt = neu;
        state.ResumeTiming();
        sqlite3_exec(pDB, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(pDB, "UPDATE [TEXT] SET Herkunft = ?1 WHERE ID = ?2", -1, &p, nullptr);
        for (const auto& z : zeilen) {
            sqlite3_bind_text(p, 1, z.second.data(), int(z.second.size()), SQLITE_STATIC);
            sqlite3_bind_int64(p, 2, z.first);
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
        sqlite3_exec(pDB, "COMMIT", nullptr, nullptr, nullptr);
    }
    const long long nNeu = zaehleHerkunft(u.strDatei, QString::fromStdString(alt) + u' ');
    // The collection's own origins again for the other side and the next run.
    sqlite3_stmt* p = nullptr;
    sqlite3_prepare_v2(pDB,
        "UPDATE [TEXT] SET Herkunft = 'Familienalbum' || substr(Herkunft, length(?1) + 1)", -1, &p, nullptr);
    sqlite3_bind_text(p, 1, alt.data(), int(alt.size()), SQLITE_STATIC);
    sqlite3_step(p);
    sqlite3_finalize(p);
    sqlite3_close(pDB);
    CheckEqual(state, nNeu, (long long)zeilen.size(), "rows with the new origin");
    state.SetItemsProcessed(state.iterations() * kErsetzBilder);
}
BENCHMARK(ersetzenReference)->Name("alle_ersetzen_100k/reference")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
