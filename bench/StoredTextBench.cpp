// The stored-text codec runs for every text column of every record read; a shown
// list of 50,000 pictures decodes about a million texts. Reference: glibc's iconv
// doing the same Windows-1252 to UTF-16 conversion. Both sides' results are checked after
// the timed runs: the references' texts equal ours, and ours give back the bytes they came from.

#include "bench/BenchCheck.h"
#include "platform/values/StoredText.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace {

std::vector<QByteArray> sampleTexts()
{
    // Typical column contents: short German descriptions with umlauts.
    const QString base
        = QStringLiteral("Urlaub am Wörthersee, Großglockner-Hochalpenstraße – Blick über das Tal");
    std::vector<QByteArray> texts;
    for (int i = 0; i < 1000; ++i)
        texts.push_back(StoredText::encode(base.left(20 + i % 50) + QString::number(i)));
    return texts;
}

void decodeOurs(benchmark::State& state)
{
    auto texts = sampleTexts();
    for (auto _ : state)
        for (const QByteArray& t : texts)
            benchmark::DoNotOptimize(StoredText::decode(t));
    state.SetItemsProcessed(state.iterations() * qint64(texts.size()));
    bool gleich = true;
    for (const QByteArray& t : texts)
        gleich = gleich && StoredText::encode(StoredText::decode(t)) == t;
    Check(state, gleich && !Planted("count"), "a text does not come back from decoding and encoding");
}
BENCHMARK(decodeOurs)->Name("decode1252/ours");

void decodeReference(benchmark::State& state)
{
    auto texts = sampleTexts();
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    std::u16string out;
    const auto decode = [&cd, &out](const QByteArray& t) {
        out.resize(size_t(t.size()) + 1);
        char* in = const_cast<char*>(t.constData());
        size_t inLeft = size_t(t.size());
        char* dst = reinterpret_cast<char*>(out.data());
        size_t outLeft = out.size() * 2;
        iconv(cd, &in, &inLeft, &dst, &outLeft);
        // Same result type as ours: a QString of the characters iconv wrote.
        return QString::fromUtf16(out.data(), qsizetype(out.size() - outLeft / 2));
    };
    for (auto _ : state) {
        for (const QByteArray& t : texts)
            benchmark::DoNotOptimize(decode(t));
    }
    state.SetItemsProcessed(state.iterations() * qint64(texts.size()));
    bool gleich = true;
    for (const QByteArray& t : texts)
        gleich = gleich && decode(t) == StoredText::decode(t);
    iconv_close(cd);
    Check(state, gleich, "iconv decoded a text otherwise than ours");
}
BENCHMARK(decodeReference)->Name("decode1252/reference");

void encodeOurs(benchmark::State& state)
{
    auto texts = sampleTexts();
    std::vector<QString> strings;
    for (const QByteArray& t : texts)
        strings.push_back(StoredText::decode(t));
    for (auto _ : state)
        for (const QString& s : strings)
            benchmark::DoNotOptimize(StoredText::encode(s));
    state.SetItemsProcessed(state.iterations() * qint64(strings.size()));
}
BENCHMARK(encodeOurs)->Name("encode1252/ours");

void encodeReference(benchmark::State& state)
{
    auto texts = sampleTexts();
    std::vector<QString> strings;
    for (const QByteArray& t : texts)
        strings.push_back(StoredText::decode(t));
    iconv_t cd = iconv_open("CP1252", "UTF-16LE");
    std::string out;
    const auto encode = [&cd, &out](const QString& s) {
        out.resize(size_t(s.size()) + 1);
        char* in = reinterpret_cast<char*>(const_cast<QChar*>(s.constData()));
        size_t inLeft = size_t(s.size()) * 2;
        char* dst = out.data();
        size_t outLeft = out.size();
        iconv(cd, &in, &inLeft, &dst, &outLeft);
        return QByteArray(out.data(), qsizetype(out.size() - outLeft));
    };
    for (auto _ : state) {
        for (const QString& s : strings)
            benchmark::DoNotOptimize(encode(s));
    }
    state.SetItemsProcessed(state.iterations() * qint64(strings.size()));
    bool gleich = true;
    for (size_t i = 0; i < strings.size(); ++i)
        gleich = gleich && encode(strings[i]) == texts[i];
    iconv_close(cd);
    Check(state, gleich, "iconv encoded a text otherwise than ours");
}
BENCHMARK(encodeReference)->Name("encode1252/reference");

} // namespace

BENCHMARK_MAIN();
