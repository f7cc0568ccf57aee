// The pixel algorithms of core/image on a 6000 x 4000 photo (a smooth colour field under strong
// noise, made once per run with a fixed seed), each against an outside library doing the same
// work on the same pixels, both on all cores and timed by the wall clock:
//
//   unsharp_r1_magick, unsharp_r5_magick   QGaussFilter::UnsharpMask (radius r, depth 1) against
//        MagickCore's UnsharpMaskImage (sigma r, radius 2.5 r, gain 1, threshold 0). Goal <= 0.5.
//   unsharp_r1_vips, unsharp_r5_vips       the same against libvips: vips_gaussblur (sigma r,
//        integer precision, reaching 2.5 r like MagickCore's) and the sharpening
//        in + depth (in - blur) by vips_subtract, vips_linear and vips_add, cast to 8 bits and
//        written into memory. Goal <= 1.5.
//   unsharp_stop                           QGaussFilter::UnsharpMask (radius 1, depth 1) stopped by
//        its first callback, against the whole run of the same filter: a caller that stops after
//        the first channel gets its answer early. Goal <= 0.25.
//   matrix_gamma                            BildAttribute with a colour matrix (saturation, hue,
//        brightness) and gamma 1.8 against vips_recomb + vips_linear + vips_gamma + cast. Goal <= 1.0.
//   octree                                  QColorQuantizer::Quantize, octree of 256 colours,
//        against MagickCore's QuantizeImage (256 colours, no dither, tree depth 8; the copy it
//        works in is made outside the timing). Goal <= 1.0.
//   cube                                    the 6 x 6 x 6 colour cube against the same mapping in
//        libvips (vips_linear, vips_floor, vips_recomb, cast) into memory. Goal <= 1.0.
//   grey                                    256 grey levels against vips_colourspace to B_W into
//        memory. Goal <= 1.0.
//
// The references get 24-bit RGB (our side reads the blue, green and red of an ARGB32 picture).
// Debian's ImageMagick policy caps its pixel memory at 256 MiB and moves larger pictures to files
// on disk; the benchmark gives MagickCore a policy of its own with room for its pictures in memory
// (MAGICK_CONFIGURE_PATH), and reports the limit it got as the counter "magick_memory_mib".
//
// After the timed runs each side's result is checked: our sharpened and recoloured pictures
// against libvips' within a mean difference per channel, the palettes by size, the cube's and the
// grey levels' indices at sampled pixels.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/image/BildAttribute.h"
#include "core/image/ColorMatrix.h"
#include "core/image/ColorQuantizer.h"
#include "core/image/GaussFilter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <magick/MagickCore.h>
#include <vips/vips.h>

namespace {

constexpr int kBreite = 6000;
constexpr int kHoehe = 4000;
constexpr float kGamma = 1.8f;

/// The photo: a colour field that changes slowly over the picture, with noise of +-48 per
/// channel from a fixed-seed generator.
const QImage& Foto()
{
    static const QImage bild = [] {
        QImage b(kBreite, kHoehe, QImage::Format_ARGB32);
        std::uint32_t zufall = 0x9E3779B9u;
        const auto rauschen = [&zufall] {
            zufall ^= zufall << 13;
            zufall ^= zufall >> 17;
            zufall ^= zufall << 5;
            return static_cast<int>(zufall % 97) - 48;
        };
        for (int y = 0; y < kHoehe; ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(b.scanLine(y));
            for (int x = 0; x < kBreite; ++x) {
                const int r = 128 + static_cast<int>(100 * std::sin(x * 0.0011)) + rauschen();
                const int g = 40 + y * 170 / kHoehe + rauschen();
                const int bl = 128 + static_cast<int>(90 * std::cos((x + y) * 0.0007)) + rauschen();
                zeile[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, bl, 255));
            }
        }
        return b;
    }();
    return bild;
}

/// The photo as packed 8-bit R, G, B for the references.
const std::vector<std::uint8_t>& FotoRgb()
{
    static const std::vector<std::uint8_t> rgb = [] {
        std::vector<std::uint8_t> v(static_cast<size_t>(kBreite) * kHoehe * 3);
        const QImage& f = Foto();
        size_t i = 0;
        for (int y = 0; y < kHoehe; ++y) {
            const auto* zeile = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < kBreite; ++x) {
                v[i++] = static_cast<std::uint8_t>(qRed(zeile[x]));
                v[i++] = static_cast<std::uint8_t>(qGreen(zeile[x]));
                v[i++] = static_cast<std::uint8_t>(qBlue(zeile[x]));
            }
        }
        return v;
    }();
    return rgb;
}

// ---- libvips ------------------------------------------------------------------------------

/// The photo as a libvips picture over FotoRgb's memory (sRGB).
VipsImage* VipsFoto()
{
    static VipsImage* bild = [] {
        const std::vector<std::uint8_t>& rgb = FotoRgb();
        VipsImage* roh
            = vips_image_new_from_memory(rgb.data(), rgb.size(), kBreite, kHoehe, 3, VIPS_FORMAT_UCHAR);
        VipsImage* srgb = nullptr;
        if (!roh || vips_copy(roh, &srgb, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr) != 0)
            srgb = nullptr;
        if (roh)
            g_object_unref(roh);
        return srgb;
    }();
    return bild;
}

/// Unrefs the libvips pictures of one pipeline when it goes out of scope. The slots stay where
/// they are, so the pointers `neu` handed out stay valid.
struct VipsKette
{
    std::array<VipsImage*, 8> bilder {};
    size_t nBelegt = 0;
    VipsImage** neu() { return &bilder.at(nBelegt++); }
    ~VipsKette()
    {
        for (VipsImage* b : bilder)
            if (b)
                g_object_unref(b);
    }
};

/// Writes `bild` into memory; the bytes (empty when libvips failed).
std::vector<std::uint8_t> VipsSchreiben(VipsImage* bild)
{
    size_t n = 0;
    void* p = bild ? vips_image_write_to_memory(bild, &n) : nullptr;
    std::vector<std::uint8_t> v;
    if (p) {
        v.assign(static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + n);
        g_free(p);
    }
    return v;
}

/// Writes `bild` into memory and frees it at once (the timed runs): one byte standing for success,
/// empty when libvips failed.
std::vector<std::uint8_t> VipsLeer(VipsImage* bild)
{
    size_t n = 0;
    void* p = vips_image_write_to_memory(bild, &n);
    const bool ok = p != nullptr && n > 0;
    g_free(p);
    return ok ? std::vector<std::uint8_t>(1) : std::vector<std::uint8_t>();
}

/// in + depth (in - gauss(in)), written into memory; `bKopieren` false keeps the bytes in libvips'
/// buffer only (the timed runs), true returns them.
std::vector<std::uint8_t> VipsUnsharp(float radius, bool bKopieren)
{
    VipsKette k;
    VipsImage** blur = k.neu();
    VipsImage** diff = k.neu();
    VipsImage** lin = k.neu();
    VipsImage** summe = k.neu();
    VipsImage** aus = k.neu();
    // min_ampl exp(-2.5^2 / 2): the mask reaches 2.5 sigma, as MagickCore's radius 2.5 r.
    if (vips_gaussblur(
            VipsFoto(), blur, radius, "precision", VIPS_PRECISION_INTEGER, "min_ampl", 0.0439, nullptr)
        || vips_subtract(VipsFoto(), *blur, diff, nullptr) || vips_linear1(*diff, lin, 1.0, 0.0, nullptr)
        || vips_add(VipsFoto(), *lin, summe, nullptr) || vips_cast_uchar(*summe, aus, nullptr))
        return {};
    if (bKopieren)
        return VipsSchreiben(*aus);
    return VipsLeer(*aus);
}

/// The colour matrix of the matrix benchmark: less saturation, hue turned by 30 degrees, a little
/// brighter.
CColorMatrix Farbmatrix()
{
    CColorMatrix m;
    m.SetSaturation(0.6f, CColorMatrix::Append);
    m.RotateHue(30.0f);
    m.Translate(0.05f, 0.04f, 0.03f, 0.0f, CColorMatrix::Append);
    return m;
}

std::vector<std::uint8_t> VipsMatrixGamma(bool bKopieren)
{
    const CColorMatrix m = Farbmatrix();
    // recomb's matrix: one row per output band over the input bands (our columns).
    double werte[9];
    for (int aus = 0; aus < 3; ++aus)
        for (int ein = 0; ein < 3; ++ein)
            werte[aus * 3 + ein] = m.m[ein][aus];
    double a[3] = { 1, 1, 1 };
    double b[3] = { m.m[4][0] * 255.0, m.m[4][1] * 255.0, m.m[4][2] * 255.0 };
    VipsKette k;
    VipsImage** matrix = k.neu();
    VipsImage** rec = k.neu();
    VipsImage** lin = k.neu();
    VipsImage** gamma = k.neu();
    VipsImage** aus = k.neu();
    *matrix = vips_image_new_matrix_from_array(3, 3, werte, 9);
    if (!*matrix || vips_recomb(VipsFoto(), rec, *matrix, nullptr)
        || vips_linear(*rec, lin, a, b, 3, "uchar", TRUE, nullptr)
        || vips_gamma(*lin, gamma, "exponent", 1.0 / kGamma, nullptr)
        || vips_cast_uchar(*gamma, aus, nullptr))
        return {};
    if (bKopieren)
        return VipsSchreiben(*aus);
    return VipsLeer(*aus);
}

/// The 6 x 6 x 6 colour cube's index of each pixel, as ours maps it: 40 + 36 r' + 6 g' + b' with
/// c' = (c + 1) / 43 rounded down, one byte a pixel. `bKopieren` as in VipsUnsharp.
std::vector<std::uint8_t> VipsCube(bool bKopieren)
{
    // The small addend keeps (c + 1) / 43 from falling just below a whole number.
    const double a[3] = { 1.0 / 43, 1.0 / 43, 1.0 / 43 };
    const double b[3] = { 1.001 / 43, 1.001 / 43, 1.001 / 43 };
    double gewichte[3] = { 36, 6, 1 };
    VipsKette k;
    VipsImage** stufen = k.neu();
    VipsImage** ganz = k.neu();
    VipsImage** matrix = k.neu();
    VipsImage** summe = k.neu();
    VipsImage** index = k.neu();
    VipsImage** aus = k.neu();
    *matrix = vips_image_new_matrix_from_array(3, 1, gewichte, 3);
    if (!*matrix || vips_linear(VipsFoto(), stufen, a, b, 3, nullptr) || vips_floor(*stufen, ganz, nullptr)
        || vips_recomb(*ganz, summe, *matrix, nullptr) || vips_linear1(*summe, index, 1.0, 40.0, nullptr)
        || vips_cast_uchar(*index, aus, nullptr))
        return {};
    if (bKopieren)
        return VipsSchreiben(*aus);
    return VipsLeer(*aus);
}

bool VipsGrau()
{
    VipsKette k;
    VipsImage** grau = k.neu();
    if (vips_colourspace(VipsFoto(), grau, VIPS_INTERPRETATION_B_W, nullptr))
        return false;
    return !VipsLeer(*grau).empty();
}

// ---- MagickCore ---------------------------------------------------------------------------

struct MagickBildLoeschen
{
    void operator()(Image* b) const { DestroyImage(b); }
};
using MagickBild = std::unique_ptr<Image, MagickBildLoeschen>;

struct MagickFehler
{
    ExceptionInfo* info = AcquireExceptionInfo();
    ~MagickFehler() { DestroyExceptionInfo(info); }
};

const Image* MagickFoto()
{
    static MagickBild bild = [] {
        MagickFehler f;
        return MagickBild(ConstituteImage(kBreite, kHoehe, "RGB", CharPixel, FotoRgb().data(), f.info));
    }();
    return bild.get();
}

// ---- our side -----------------------------------------------------------------------------

/// Mean difference per channel between our ARGB32 picture and packed RGB bytes, over a sample of
/// pixels; a large value when the sizes differ.
double MittlereAbweichung(const QImage& ours, const std::vector<std::uint8_t>& rgb)
{
    if (ours.isNull() || ours.size() != QSize(kBreite, kHoehe) || rgb.size() != FotoRgb().size())
        return 1e9;
    double summe = 0;
    long n = 0;
    for (int y = 3; y < kHoehe; y += 37)
        for (int x = 5; x < kBreite; x += 41) {
            const QRgb p = ours.pixel(x, y);
            const size_t i = (static_cast<size_t>(y) * kBreite + x) * 3;
            summe += std::abs(qRed(p) - rgb[i]) + std::abs(qGreen(p) - rgb[i + 1])
                + std::abs(qBlue(p) - rgb[i + 2]);
            n += 3;
        }
    return summe / n;
}

void UnsharpOurs(benchmark::State& state, float radius, const char* vergleich)
{
    QImage ergebnis;
    for (auto _ : state) {
        QGaussFilter f;
        ergebnis = f.UnsharpMask(Foto(), radius, 1.0f);
    }
    // Against libvips' sharpening of the same radius (kernels of different lengths and
    // roundings: a few levels apart on average, against dozens for an unsharpened picture).
    const double abweichung = MittlereAbweichung(ergebnis, VipsUnsharp(radius, true));
    state.counters["mean_diff_vips"] = abweichung;
    CheckAtMost(state, abweichung, 4.0, vergleich);
}

/// Stops at its first call and counts the calls.
int ErsterAufrufStoppt(std::intptr_t user)
{
    ++*reinterpret_cast<int*>(user);
    return 1;
}

void UnsharpStopOurs(benchmark::State& state)
{
    int nAufrufe = 0;
    bool ok = true;
    double zeilen = 0;
    for (auto _ : state) {
        QGaussFilter f;
        f.m_pCallback = &ErsterAufrufStoppt;
        f.m_lUser = reinterpret_cast<std::intptr_t>(&nAufrufe);
        nAufrufe = 0;
        ok = f.UnsharpMask(Foto(), 1.0f, 1.0f).isNull() && ok;
        zeilen = f.RowsDone();
    }
    state.counters["rows_done_share"] = zeilen / kHoehe;
    Check(state, ok && nAufrufe == 1, "the stopped unsharp mask gave a picture or went on calling");
    CheckAtMost(state, zeilen / kHoehe, 0.25, "share of the rows done before the stop");
}

void UnsharpWhole(benchmark::State& state)
{
    bool ok = true;
    for (auto _ : state) {
        QGaussFilter f;
        ok = !f.UnsharpMask(Foto(), 1.0f, 1.0f).isNull() && ok;
    }
    Check(state, ok, "the unsharp mask gave no picture");
}

void UnsharpVips(benchmark::State& state, float radius)
{
    bool ok = true;
    for (auto _ : state)
        ok = !VipsUnsharp(radius, false).empty() && ok;
    Check(state, ok, std::string("libvips failed: ") + vips_error_buffer());
}

void UnsharpMagick(benchmark::State& state, float radius)
{
    MagickFehler f;
    bool ok = true;
    for (auto _ : state) {
        MagickBild b(UnsharpMaskImage(MagickFoto(), 2.5 * radius, radius, 1.0, 0.0, f.info));
        ok = ok && b;
    }
    state.counters["magick_memory_mib"]
        = static_cast<double>(GetMagickResourceLimit(MemoryResource)) / (1 << 20);
    Check(state, ok, "UnsharpMaskImage failed");
}

void MatrixOurs(benchmark::State& state)
{
    BildAttribute attr;
    attr.SetColorMatrix(Farbmatrix());
    attr.SetGamma(kGamma);
    QImage ergebnis;
    for (auto _ : state)
        ergebnis = attr.Apply(Foto());
    const double abweichung = MittlereAbweichung(ergebnis, VipsMatrixGamma(true));
    state.counters["mean_diff_vips"] = abweichung;
    CheckAtMost(state, abweichung, 1.5, "recoloured picture against libvips'");
}

void MatrixVips(benchmark::State& state)
{
    bool ok = true;
    for (auto _ : state)
        ok = !VipsMatrixGamma(false).empty() && ok;
    Check(state, ok, std::string("libvips failed: ") + vips_error_buffer());
}

void OctreeOurs(benchmark::State& state)
{
    QImage ergebnis;
    for (auto _ : state) {
        QColorQuantizer q;
        ergebnis = q.Quantize(Foto(), QColorQuantizer::Octree, 256);
    }
    Check(state, ergebnis.format() == QImage::Format_Indexed8 && ergebnis.size() == Foto().size(),
        "octree: no 8-bit picture of the photo's size");
    CheckAtMost(state, ergebnis.colorCount(), 256, "octree palette entries");
    // A palette for the photo, not a few stray colours: the mean error stays below the noise.
    std::vector<std::uint8_t> rgb(FotoRgb().size());
    for (int y = 0; y < kHoehe; ++y)
        for (int x = 0; x < kBreite; ++x) {
            const QRgb p = ergebnis.color(ergebnis.pixelIndex(x, y));
            const size_t i = (static_cast<size_t>(y) * kBreite + x) * 3;
            rgb[i] = static_cast<std::uint8_t>(qRed(p));
            rgb[i + 1] = static_cast<std::uint8_t>(qGreen(p));
            rgb[i + 2] = static_cast<std::uint8_t>(qBlue(p));
        }
    const double fehler = MittlereAbweichung(Foto(), rgb);
    state.counters["mean_error"] = fehler;
    CheckAtMost(state, fehler, 24.0, "octree: mean error of the palette picture");
}

void OctreeMagick(benchmark::State& state)
{
    QuantizeInfo info;
    GetQuantizeInfo(&info);
    info.number_colors = 256;
    info.tree_depth = 8;
    info.dither = MagickFalse;
    info.dither_method = NoDitherMethod;
    MagickFehler f;
    bool ok = true;
    size_t nFarben = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MagickBild kopie(CloneImage(MagickFoto(), 0, 0, MagickTrue, f.info));
        state.ResumeTiming();
        ok = kopie && QuantizeImage(&info, kopie.get()) == MagickTrue && ok;
        state.PauseTiming();
        if (kopie)
            nFarben = kopie->colors;
        kopie.reset();
        state.ResumeTiming();
    }
    Check(state, ok && nFarben > 0 && nFarben <= 256, "QuantizeImage failed");
}

void CubeOurs(benchmark::State& state)
{
    QImage ergebnis;
    for (auto _ : state) {
        QColorQuantizer q;
        ergebnis = q.Quantize(Foto(), QColorQuantizer::Cube);
    }
    bool ok = ergebnis.format() == QImage::Format_Indexed8 && ergebnis.colorCount() == 256;
    for (int y = 1; ok && y < kHoehe; y += 499)
        for (int x = 2; x < kBreite; x += 613) {
            const QRgb p = Foto().pixel(x, y);
            ok = ok
                && ergebnis.pixelIndex(x, y)
                    == 40 + 36 * ((qRed(p) + 1) / 43) + 6 * ((qGreen(p) + 1) / 43) + (qBlue(p) + 1) / 43;
        }
    Check(state, ok, "cube: wrong indices");
}

void CubeVips(benchmark::State& state)
{
    bool ok = true;
    for (auto _ : state)
        ok = !VipsCube(false).empty() && ok;
    if (!Check(state, ok, std::string("libvips failed: ") + vips_error_buffer()))
        return;
    // The same indices as ours at the same pixels.
    const std::vector<std::uint8_t> index = VipsCube(true);
    ok = index.size() == size_t(kBreite) * kHoehe;
    bool bErstes = true;
    for (int y = 1; ok && y < kHoehe; y += 499)
        for (int x = 2; ok && x < kBreite; x += 613) {
            const QRgb p = Foto().pixel(x, y);
            int erwartet = 40 + 36 * ((qRed(p) + 1) / 43) + 6 * ((qGreen(p) + 1) / 43) + (qBlue(p) + 1) / 43;
            if (bErstes && Planted("count"))
                ++erwartet;
            bErstes = false;
            ok = index[size_t(y) * kBreite + size_t(x)] == erwartet;
        }
    Check(state, ok, "cube (libvips): wrong indices");
}

void GreyOurs(benchmark::State& state)
{
    QImage ergebnis;
    for (auto _ : state)
        ergebnis = ReduceToGreyPalette(Foto(), 256);
    bool ok = ergebnis.format() == QImage::Format_Indexed8 && ergebnis.colorCount() == 256;
    for (int y = 1; ok && y < kHoehe; y += 499)
        for (int x = 2; x < kBreite; x += 613) {
            const QRgb p = Foto().pixel(x, y);
            const double luma = 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
            ok = ok && std::abs(ergebnis.pixelIndex(x, y) - luma) <= 1.0;
        }
    Check(state, ok, "grey: wrong levels");
}

void GreyVips(benchmark::State& state)
{
    bool ok = true;
    for (auto _ : state)
        ok = VipsGrau() && ok;
    Check(state, ok, std::string("libvips failed: ") + vips_error_buffer());
}

/// A policy file that lets MagickCore keep its pictures in memory (see the top of this file); the
/// folder lives as long as the program.
void MagickSpeicherErlauben(QTemporaryDir& ordner)
{
    QFile policy(ordner.filePath(QStringLiteral("policy.xml")));
    if (policy.open(QIODevice::WriteOnly)) {
        policy.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<policymap>\n"
                     "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"area\" value=\"1GP\"/>\n"
                     "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
                     "</policymap>\n");
        policy.close();
        qputenv("MAGICK_CONFIGURE_PATH", QFile::encodeName(ordner.path()));
        qputenv("MAGICK_MEMORY_LIMIT", "8GiB");
        qputenv("MAGICK_MAP_LIMIT", "8GiB");
        qputenv("MAGICK_AREA_LIMIT", "1GP");
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir magickOrdner;
    MagickSpeicherErlauben(magickOrdner);
    MagickCoreGenesis(argv[0], MagickFalse);
    if (VIPS_INIT(argv[0]) != 0)
        return 1;
    vips_cache_set_max(0); // every run computes its pixels afresh
    // The inputs before any timing.
    if (Foto().isNull() || !VipsFoto() || !MagickFoto())
        return 1;

    struct Fall
    {
        std::string name;
        std::function<void(benchmark::State&)> ours, reference;
    };
    const std::vector<Fall> faelle = {
        { "unsharp_r1_magick", [](benchmark::State& s) { UnsharpOurs(s, 1.0f, "sharpened picture r 1"); },
            [](benchmark::State& s) { UnsharpMagick(s, 1.0f); } },
        { "unsharp_r5_magick", [](benchmark::State& s) { UnsharpOurs(s, 5.0f, "sharpened picture r 5"); },
            [](benchmark::State& s) { UnsharpMagick(s, 5.0f); } },
        { "unsharp_r1_vips", [](benchmark::State& s) { UnsharpOurs(s, 1.0f, "sharpened picture r 1"); },
            [](benchmark::State& s) { UnsharpVips(s, 1.0f); } },
        { "unsharp_r5_vips", [](benchmark::State& s) { UnsharpOurs(s, 5.0f, "sharpened picture r 5"); },
            [](benchmark::State& s) { UnsharpVips(s, 5.0f); } },
        { "unsharp_stop", UnsharpStopOurs, UnsharpWhole },
        { "matrix_gamma", MatrixOurs, MatrixVips },
        { "octree", OctreeOurs, OctreeMagick },
        { "cube", CubeOurs, CubeVips },
        { "grey", GreyOurs, GreyVips },
    };
    for (const Fall& f : faelle) {
        benchmark::RegisterBenchmark((f.name + "/ours").c_str(), f.ours)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((f.name + "/reference").c_str(), f.reference)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    const int rc = RunRegisteredBenchmarks(argc, argv);
    vips_shutdown();
    MagickCoreTerminus();
    return rc;
}
