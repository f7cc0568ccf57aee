// A stand-in for the outside open-dialog library, built as "libTabrimex.so" in three variants
// (tests/imaging/CMakeLists.txt): complete, without TBXDoModal (TABRIMEX_OHNE_DOMODAL) and
// without the optional TBXGetNextFileHBITMAP (TABRIMEX_OHNE_NEXTFILE). It shows no dialog: the
// test scripts its answers through TBXTestSkript and reads the calls it got from TBXTestProtokoll.
//
// Script, one instruction per line:
//   init <0|1>           TBXInit fails (0) or gives a handle (1, the default)
//   domodal <n>          what TBXDoModal returns (0, the default: confirmed)
//   start <n>            what TBXGetStartPosition returns (0, the default)
//   <art> <w> <h> <argb> <path>
//                        one chosen file; the path is the rest of the line. <art>:
//     bild    a picture of w x h pixels filled with argb (hex), rows padded by 8 bytes
//     kein    no picture
//     fehler  TBXGetNextPathNameAndFileHBITMAP fails for this file (it still moves on)
//     magie   a picture block with a wrong magic
//     stride  rows 4 bytes shorter than the width needs
//     riesig  a block that claims 65535 x 65535 pixels
//     kurz    a block that holds only half of the rows it claims
//     lang    a picture, and the path made longer than any buffer (5000 more "x")

#include "imaging/TabrimexAbi.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#define TBX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Datei
{
    std::string art;
    int32_t breite = 0;
    int32_t hoehe = 0;
    uint32_t farbe = 0;
    std::string pfad;
};

struct Zustand
{
    int init = 1;
    int32_t doModal = 0;
    int32_t start = 0;
    std::vector<Datei> dateien;
    std::string protokoll;
};

Zustand& zustand()
{
    static Zustand s;
    return s;
}

constexpr TBXHANDLE kHandle = 4711;

std::string PfadVon(const Datei& d)
{
    return d.art == "lang" ? d.pfad + std::string(5000, 'x') : d.pfad;
}

/// Hands out the path at *position and moves on; the length rules of the ABI.
int32_t NaechsterPfad(TBXPOSITION* position, char* path, uint32_t* length, const Datei** ppDatei)
{
    const auto& dateien = zustand().dateien;
    if (!position || *position < 1 || size_t(*position) > dateien.size() || !length)
        return 1;
    const Datei& d = dateien[size_t(*position - 1)];
    *ppDatei = &d;
    const std::string p = PfadVon(d);
    if (p.size() < *length) {
        std::memcpy(path, p.c_str(), p.size() + 1);
    } else if (*length > 0) {
        // What a careless library might do: the beginning, cut.
        std::memcpy(path, p.data(), *length - 1);
        path[*length - 1] = '\0';
    }
    *length = uint32_t(p.size());
    *position = size_t(*position) < dateien.size() ? *position + 1 : 0;
    return 0;
}

TBXBITMAP* Block(const Datei& d)
{
    if (d.art == "kein" || d.art == "fehler")
        return nullptr;
    const int32_t nStride = d.art == "stride" ? d.breite * 4 - 4 : d.breite * 4 + 8;
    size_t nZeilen = size_t(d.hoehe);
    if (d.art == "kurz")
        nZeilen /= 2;
    if (d.art == "riesig")
        nZeilen = 1;
    const size_t nBytes = sizeof(TBXBITMAP) + size_t(nStride) * nZeilen;
    auto* p = static_cast<TBXBITMAP*>(std::malloc(nBytes));
    p->magic = d.art == "magie" ? 0u : uint32_t(TBX_BITMAP_MAGIC);
    p->width = d.art == "riesig" ? 65535 : d.breite;
    p->height = d.art == "riesig" ? 65535 : d.hoehe;
    p->stride = nStride;
    auto* pZeilen = reinterpret_cast<unsigned char*>(p) + sizeof(TBXBITMAP);
    for (size_t y = 0; y < nZeilen; ++y) {
        auto* pZeile = pZeilen + y * size_t(nStride);
        for (int32_t x = 0; x < d.breite && (x + 1) * 4 <= nStride; ++x)
            std::memcpy(pZeile + x * 4, &d.farbe, 4);
    }
    return p;
}

} // namespace

TBX_EXPORT void TBXTestSkript(const char* skript)
{
    Zustand& z = zustand();
    z = Zustand();
    std::istringstream zeilen(skript);
    std::string zeile;
    while (std::getline(zeilen, zeile)) {
        std::istringstream in(zeile);
        std::string art;
        in >> art;
        if (art == "init") {
            in >> z.init;
        } else if (art == "domodal") {
            in >> z.doModal;
        } else if (art == "start") {
            in >> z.start;
        } else if (!art.empty()) {
            Datei d;
            d.art = art;
            in >> d.breite >> d.hoehe >> std::hex >> d.farbe;
            std::getline(in >> std::ws, d.pfad);
            z.dateien.push_back(d);
        }
    }
}

TBX_EXPORT const char* TBXTestProtokoll()
{
    return zustand().protokoll.c_str();
}

TBX_EXPORT TBXHANDLE TBXInit(int32_t version, const char* programName, const char* startFolder,
    int32_t reserved1, int32_t reserved2, uint32_t flags, int32_t reserved3, intptr_t)
{
    std::ostringstream s;
    s << "Init " << version << ' ' << programName << ' ' << startFolder << ' ' << reserved1 << ' '
      << reserved2 << ' ' << std::hex << flags << std::dec << ' ' << reserved3 << '\n';
    zustand().protokoll += s.str();
    return zustand().init ? kHandle : 0;
}

TBX_EXPORT void TBXRelease(TBXHANDLE handle)
{
    zustand().protokoll += handle == kHandle ? "Release\n" : "Release?\n";
}

#ifndef TABRIMEX_OHNE_DOMODAL
TBX_EXPORT int32_t TBXDoModal(TBXHANDLE, int32_t)
{
    zustand().protokoll += "DoModal\n";
    return zustand().doModal;
}
#endif

TBX_EXPORT int32_t TBXGetPathName(TBXHANDLE, char*, uint32_t*)
{
    zustand().protokoll += "GetPathName\n";
    return 1;
}

TBX_EXPORT int32_t TBXGetStartPosition(TBXHANDLE, TBXPOSITION* position)
{
    zustand().protokoll += "GetStartPosition\n";
    *position = zustand().dateien.empty() ? 0 : 1;
    return zustand().start;
}

TBX_EXPORT int32_t TBXGetNextPathName(TBXHANDLE, TBXPOSITION* position, char* path, uint32_t* length)
{
    const Datei* pDatei = nullptr;
    return NaechsterPfad(position, path, length, &pDatei);
}

TBX_EXPORT int32_t TBXGetFileName(TBXHANDLE, char*, uint32_t*)
{
    zustand().protokoll += "GetFileName\n";
    return 1;
}

TBX_EXPORT int32_t TBXGetFileTitle(TBXHANDLE, char*, uint32_t*)
{
    zustand().protokoll += "GetFileTitle\n";
    return 1;
}

TBX_EXPORT int32_t TBXGetFileExt(TBXHANDLE, char*, uint32_t*)
{
    zustand().protokoll += "GetFileExt\n";
    return 1;
}

TBX_EXPORT int32_t TBXGetFileHBITMAP(TBXHANDLE, TBXBITMAP**)
{
    zustand().protokoll += "GetFileHBITMAP\n";
    return 1;
}

#ifndef TABRIMEX_OHNE_NEXTFILE
TBX_EXPORT int32_t TBXGetNextFileHBITMAP(TBXHANDLE, TBXPOSITION*, TBXBITMAP**)
{
    zustand().protokoll += "GetNextFileHBITMAP\n";
    return 1;
}
#endif

TBX_EXPORT int32_t TBXGetNextPathNameAndFileHBITMAP(
    TBXHANDLE, TBXPOSITION* position, char* path, uint32_t* length, TBXBITMAP** bitmap)
{
    const Datei* pDatei = nullptr;
    const int32_t n = NaechsterPfad(position, path, length, &pDatei);
    if (n != 0 || !pDatei)
        return n;
    zustand().protokoll += "Bild " + pDatei->art + '\n';
    *bitmap = Block(*pDatei);
    return pDatei->art == "fehler" ? 1 : 0;
}

TBX_EXPORT int32_t TBXClearRegistry(void)
{
    zustand().protokoll += "ClearRegistry\n";
    return 0;
}
