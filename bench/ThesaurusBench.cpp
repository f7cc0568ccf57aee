// The thesaurus lookup of a picture's ten ids as text, on a "Thesaurus.txt" of 20,000 terms
// (40 areas of 10 topics of 50 terms), in one run against the INI engine's own lookups.
//
// "text/ours" is what a caption, the print or the HTML export asks for each picture: the file's
// path from the program INI, the ten ids looked up, sorted and joined with " | " between the
// levels. "text/reference" asks a PrivateProfile held open on the same file for the same ten
// keys, and nothing else. Goal: ours at most 1.2 times the reference.
//
// The file's times lie an hour back, so that neither side reads the bytes again because the
// file was just written. After the timed runs each side's result is checked against the terms.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/search/ThesaurusDatei.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr int kOben = 40;
constexpr int kUnter = 10;
constexpr int kBegriffe = 50;
constexpr int kAnzahl = kOben * kUnter * kBegriffe;

struct Umgebung
{
    QTemporaryDir ordner;
    std::unique_ptr<PrivateProfile> ini;
    std::unique_ptr<CoreServices::Scope> scope;
    QStringList pfade; // index = id - 1
    std::array<quint16, 10> ids {};
    QString datei;

    Umgebung()
    {
        QList<int> nummern;
        for (int a = 0; a < kOben; ++a)
            for (int b = 0; b < kUnter; ++b)
                for (int c = 0; c < kBegriffe; ++c) {
                    pfade.append(QStringLiteral("Gebiet %1|Thema %2|Begriff %3 \u00fcber B\u00e4ume")
                                     .arg(a)
                                     .arg(b)
                                     .arg(c));
                    nummern.append(int(nummern.size()) + 1);
                }
        ini = std::make_unique<PrivateProfile>(ordner.filePath(QStringLiteral("Korvinax.ini")));
        CoreServices dienste;
        dienste.document.programProfile = ini.get();
        scope = std::make_unique<CoreServices::Scope>(dienste);
        datei = ThesaurusDatei::GetThesaurusFileName();
        ThesaurusDatei::SpeichereBegriffe(datei, nummern, pfade);
        QRandomGenerator zufall(4711);
        for (quint16& id : ids)
            id = quint16(zufall.bounded(1, kAnzahl + 1));
        const QDateTime vorher = QDateTime::currentDateTime().addSecs(-3600);
        QFile datei1(datei);
        datei1.open(QIODevice::ReadWrite);
        datei1.setFileTime(vorher, QFileDevice::FileModificationTime);
        QFile datei2(ini->filePath());
        datei2.open(QIODevice::ReadWrite);
        datei2.setFileTime(vorher, QFileDevice::FileModificationTime);
    }

    /// The expected text: the terms of the ids sorted, " | " between the levels.
    QString erwartet() const
    {
        QStringList texte;
        for (const quint16 id : ids)
            texte.append(pfade[id - 1]);
        std::stable_sort(texte.begin(), texte.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QString out;
        for (const QString& t : std::as_const(texte))
            out += t + QStringLiteral("\r\n");
        return out.replace(QStringLiteral("|"), QStringLiteral(" | "));
    }
};

Umgebung* g_pUmgebung = nullptr;

void TextOurs(benchmark::State& state)
{
    QString out;
    for (auto _ : state) {
        ThesaurusDatei::GetThesaurusText(g_pUmgebung->ids.data(), int(g_pUmgebung->ids.size()), out, true);
        benchmark::DoNotOptimize(out);
    }
    Check(state, out == g_pUmgebung->erwartet(), "the text of the ids differs");
}

void TextReference(benchmark::State& state)
{
    EigeneReferenz(state);
    const PrivateProfile ini(g_pUmgebung->datei);
    const QString abschnitt = QStringLiteral("Thesaurus");
    QStringList texte;
    for (auto _ : state) {
        texte.clear();
        for (const quint16 id : g_pUmgebung->ids)
            texte.append(ini.GetString(abschnitt, QString::number(id)));
        benchmark::DoNotOptimize(texte);
    }
    bool gleich = texte.size() == qsizetype(g_pUmgebung->ids.size());
    for (qsizetype i = 0; gleich && i < texte.size(); ++i)
        gleich = texte[i] == g_pUmgebung->pfade[g_pUmgebung->ids[size_t(i)] - 1];
    Check(state, gleich, "the reference's terms differ");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Umgebung umgebung;
    g_pUmgebung = &umgebung;
    benchmark::RegisterBenchmark("text/ours", TextOurs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("text/reference", TextReference)->Unit(benchmark::kMicrosecond);
    return RunRegisteredBenchmarks(argc, argv);
}
