// The palette and colour-key dialogs on a 24-megapixel picture (6000 x 4000, a colour field under
// deterministic noise, made once per run), each against an outside library doing the same work on
// the same pixels, on all cores and timed by the wall clock:
//
//   colorkey_24mp   the colour-key dialog's copy (CDlgBBColorKey::Ersetze: the source through the
//        colour key red 80..200, green 60..160, blue 0..255 over the opaque magenta brush) against
//        libvips: a mask from vips_relational_const (>= low and <= high per band, joined by
//        vips_boolean and vips_bandbool), then vips_ifthenelse between a constant magenta picture
//        and the source, written into memory. Goal <= 1.0.
//   octree_24mp     the colour-reduction dialog's whole computation of its copy (BerechneKopie in
//        octree mode with 256 colours: the quantiser, its progress and the long-operation pump),
//        against MagickCore's QuantizeImage (256 colours, no dither, tree depth 8; the copy it works
//        in is made outside the timing). Goal <= 1.1.
//
// After the timed runs each side's result is checked: the colour-key copy pixel by pixel on a
// sample against the rule, libvips' result by the same sample; the palette copy's format, size and
// palette, MagickCore's colour count.

// GLib names a member "signals": libvips comes before Qt defines that word.
#include <vips/vips.h>

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBColorKey.h"
#include "imaging/DlgBBFarbenReduzieren.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QRadioButton>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <magick/MagickCore.h>

namespace {

constexpr int kBreite = 6000;
constexpr int kHoehe = 4000;
constexpr std::array<int, 3> kVon { 80, 60, 0 };
constexpr std::array<int, 3> kBis { 200, 160, 255 };
constexpr QRgb kMagenta = 0xFFFF00FFu;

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

bool Gekeyt(QRgb p)
{
    return qRed(p) >= kVon[0] && qRed(p) <= kBis[0] && qGreen(p) >= kVon[1] && qGreen(p) <= kBis[1]
        && qBlue(p) >= kVon[2] && qBlue(p) <= kBis[2];
}

/// The result at a sample of pixels: magenta where the key holds, the source elsewhere. `pixel`
/// gives the result's colour at (x, y).
template<class Pixel> bool Stichprobe(const Pixel& pixel, long& nGekeyt)
{
    nGekeyt = 0;
    for (int y = 1; y < kHoehe; y += 97)
        for (int x = 3; x < kBreite; x += 101) {
            const QRgb p = Foto().pixel(x, y);
            const bool bGekeyt = Gekeyt(p);
            nGekeyt += bGekeyt;
            if (pixel(x, y) != (bGekeyt ? kMagenta : p))
                return false;
        }
    return true;
}

// ---- the colour key -------------------------------------------------------------------------

void ColorKeyOurs(benchmark::State& state)
{
    const BRUSHDATEN magenta { Argb(kMagenta), Argb(kMagenta), 0, 6 };
    QImage kopie;
    for (auto _ : state) {
        kopie = QImage(); // the copy of the last run goes first, as in the dialog
        kopie = CDlgBBColorKey::Ersetze(Foto(), magenta, &kVon, &kBis);
    }
    long nGekeyt = 0;
    Check(state, kopie.size() == Foto().size(), "colour key: a copy of the picture's size");
    Check(state, Stichprobe([&](int x, int y) { return kopie.pixel(x, y); }, nGekeyt),
        "colour key: a pixel against the rule");
    state.counters["keyed_sample"] = double(nGekeyt);
    Check(state, nGekeyt > 100, "colour key: the intervals key out some of the picture");
}

/// The picture as a 4-band libvips picture over the same bytes (B, G, R, A in memory).
VipsImage* VipsFoto()
{
    static VipsImage* bild = [] {
        const QImage& f = Foto();
        return vips_image_new_from_memory(
            f.constBits(), size_t(f.sizeInBytes()), kBreite, kHoehe, 4, VIPS_FORMAT_UCHAR);
    }();
    return bild;
}

/// The keyed picture by libvips, written into memory (empty when libvips failed).
std::vector<std::uint8_t> VipsColorKey(bool bBehalten)
{
    std::array<VipsImage*, 7> b {};
    const double unten[4] = { double(kVon[2]), double(kVon[1]), double(kVon[0]), 0 };
    const double oben[4] = { double(kBis[2]), double(kBis[1]), double(kBis[0]), 255 };
    const double magenta[4] = { 255, 0, 255, 255 };
    std::vector<std::uint8_t> bytes;
    if (vips_relational_const(VipsFoto(), &b[0], VIPS_OPERATION_RELATIONAL_MOREEQ, unten, 4, nullptr) == 0
        && vips_relational_const(VipsFoto(), &b[1], VIPS_OPERATION_RELATIONAL_LESSEQ, oben, 4, nullptr) == 0
        && vips_boolean(b[0], b[1], &b[2], VIPS_OPERATION_BOOLEAN_AND, nullptr) == 0
        && vips_bandbool(b[2], &b[3], VIPS_OPERATION_BOOLEAN_AND, nullptr) == 0
        && (b[4] = vips_image_new_from_image(VipsFoto(), magenta, 4)) != nullptr
        && vips_ifthenelse(b[3], b[4], VipsFoto(), &b[5], nullptr) == 0) {
        size_t n = 0;
        void* p = vips_image_write_to_memory(b[5], &n);
        if (p && bBehalten)
            bytes.assign(static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + n);
        else if (p)
            bytes.resize(1);
        g_free(p);
    }
    for (VipsImage* x : b)
        if (x)
            g_object_unref(x);
    return bytes;
}

void ColorKeyReference(benchmark::State& state)
{
    bool ok = true;
    for (auto _ : state)
        ok = !VipsColorKey(false).empty() && ok;
    Check(state, ok, std::string("libvips failed: ") + vips_error_buffer());
    const std::vector<std::uint8_t> bytes = VipsColorKey(true);
    Check(state, bytes.size() == size_t(kBreite) * kHoehe * 4, "libvips: 4 bytes a pixel");
    long nGekeyt = 0;
    Check(state,
        bytes.size() == size_t(kBreite) * kHoehe * 4
            && Stichprobe(
                [&](int x, int y) {
                    const std::uint8_t* p = &bytes[(size_t(y) * kBreite + x) * 4];
                    return qRgba(p[2], p[1], p[0], p[3]);
                },
                nGekeyt),
        "libvips: a pixel against the rule");
}

// ---- the palette ----------------------------------------------------------------------------

class Reduzieren : public CDlgBBFarbenReduzieren
{
public:
    using CDlgBBFarbenReduzieren::CDlgBBFarbenReduzieren;
    void Starten() { OnInitDialog(); }
};

const QString& FotoDatei()
{
    static QTemporaryDir dir;
    static const QString pfad = [] {
        const QString p = dir.filePath(QStringLiteral("foto24mp.bmp"));
        Foto().convertToFormat(QImage::Format_RGB32).save(p, "BMP");
        return p;
    }();
    return pfad;
}

void OctreeOurs(benchmark::State& state)
{
    CBildArray liste;
    auto* pBild = new CBild;
    pBild->SetText(FotoDatei(), CBild::TEXT_DATEINAME);
    pBild->SetBildSize(kBreite, kHoehe);
    liste.Add(pBild);
    {
        Reduzieren dlg(&liste, ImagingDienste {});
        dlg.SetBild(pBild);
        dlg.Starten();
        dlg.Radio(CDlgBBFarbenReduzieren::OCTREE)->setChecked(true);
        dlg.OnModus();
        for (auto _ : state)
            dlg.BerechneKopie();
        const GdiBitmap* pKopie = dlg.GetBitmapKopie();
        const QImage kopie = pKopie ? pKopie->image : QImage();
        Check(state, dlg.GetModus() == CDlgBBFarbenReduzieren::OCTREE && dlg.Anzahl().GetPos() == 256,
            "octree with 256 colours");
        Check(state, kopie.format() == QImage::Format_Indexed8 && kopie.size() == Foto().size(),
            "octree: an 8-bit copy of the picture's size");
        CheckAtMost(state, kopie.colorCount(), 256, "octree palette entries");
        Check(state, kopie.colorCount() > 64, "octree: a palette fitted to the picture");
        dlg.reject();
    }
    liste.DeleteAll();
}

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
    static const std::vector<std::uint8_t> rgb = [] {
        std::vector<std::uint8_t> v(size_t(kBreite) * kHoehe * 3);
        size_t i = 0;
        for (int y = 0; y < kHoehe; ++y) {
            const auto* zeile = reinterpret_cast<const QRgb*>(Foto().constScanLine(y));
            for (int x = 0; x < kBreite; ++x) {
                v[i++] = std::uint8_t(qRed(zeile[x]));
                v[i++] = std::uint8_t(qGreen(zeile[x]));
                v[i++] = std::uint8_t(qBlue(zeile[x]));
            }
        }
        return v;
    }();
    static MagickBild bild = [] {
        MagickFehler f;
        return MagickBild(ConstituteImage(kBreite, kHoehe, "RGB", CharPixel, rgb.data(), f.info));
    }();
    return bild.get();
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

/// A policy that lets MagickCore keep its pictures in memory (Debian's caps them at 256 MiB and
/// moves larger ones to disk); the folder lives as long as the program.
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
    QApplication app(argc, argv);
    QTemporaryDir magickOrdner;
    MagickSpeicherErlauben(magickOrdner);
    MagickCoreGenesis(argv[0], MagickFalse);
    if (VIPS_INIT(argv[0]) != 0)
        return 1;
    vips_cache_set_max(0); // every run computes its pixels afresh
    if (Foto().isNull() || !VipsFoto() || !MagickFoto() || FotoDatei().isEmpty())
        return 1;
    const struct
    {
        const char* name;
        void (*ours)(benchmark::State&);
        void (*reference)(benchmark::State&);
    } faelle[] = { { "colorkey_24mp", ColorKeyOurs, ColorKeyReference },
        { "octree_24mp", OctreeOurs, OctreeMagick } };
    for (const auto& f : faelle) {
        benchmark::RegisterBenchmark((std::string(f.name) + "/ours").c_str(), f.ours)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string(f.name) + "/reference").c_str(), f.reference)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    const int rc = RunRegisteredBenchmarks(argc, argv);
    vips_shutdown();
    MagickCoreTerminus();
    return rc;
}
