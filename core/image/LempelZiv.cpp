#include "core/image/LempelZiv.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Every table pointer starts here; 18 bytes, the longest copy. Both sides must use the
// same bytes, or the first copies of old blobs would decode differently.
constexpr quint8 kStartString[19] = "123456789012345678";

constexpr quint32 kTopWord = 0xFFFF0000u;
constexpr quint32 kMaxItem = 18; // longest copy
constexpr quint32 kSetDepth = 8;
constexpr quint32 kDepthMask = kSetDepth - 1;

// First table index of the set of the three bytes at p. The published constant is 40543;
// only the low 13 bits of the product reach the result, so any multiplier congruent to it
// modulo 8192 (the program's -417 among them) gives the same sets.
inline quint32 SetOf(const quint8* p)
{
    const quint32 x = (quint32(p[0]) << 8) ^ (quint32(p[1]) << 4) ^ quint32(p[2]);
    return (((x * 40543u) >> 4) & 0x1FFu) * kSetDepth;
}

void FillTable(CLempelZiv::WorkMemory& work)
{
    std::fill(std::begin(work.table), std::end(work.table), kStartString);
}

} // namespace

CLempelZiv::CLempelZiv() = default;

CLempelZiv::~CLempelZiv() = default;

bool CLempelZiv::Process(int nMode, const quint8* pSrc, quint32 nSrcLen, quint8* pDst, quint32 nDstSize,
    quint32* pDstLen, quint8* pMethod)
{
    if (nMode != MODE_COMPRESS && nMode != MODE_DECOMPRESS)
        return true;
    if (nMode == MODE_COMPRESS && quint64(nDstSize) < quint64(nSrcLen) + MAX_EXPANSION)
        return false;

    // Made once per object: a thumbnail reader decodes hundreds of blobs a second, and a
    // fresh 32 KB table per blob went back and forth between the heap and the kernel.
    if (!m_pWork) {
        m_pWork.reset(new (std::nothrow) WorkMemory);
        if (!m_pWork)
            return false;
    }

    if (nMode == MODE_COMPRESS) {
        CompressBlock(*m_pWork, pSrc, nSrcLen, pDst, pDstLen);
        if (pMethod)
            *pMethod = METHOD;
        return true;
    }
    return DecompressBlock(*m_pWork, pSrc, nSrcLen, pDst, nDstSize, pDstLen);
}

void CLempelZiv::CompressBlock(
    WorkMemory& work, const quint8* pSrc, quint32 nSrcLen, quint8* pDst, quint32* pDstLen)
{
    const quint8** const hash = work.table;
    const quint8* s = pSrc;
    const quint8* const srcEnd = pSrc + nSrcLen;
    quint8* d = pDst;
    // Once the output passes this point it is longer than the input: store the input.
    const quint8* const dstGiveUp = pDst + nSrcLen;

    *d++ = FLAG_COMPRESS;
    *d++ = 0;
    *d++ = 0;
    *d++ = 0;
    quint8* pControl = d;
    d += 2;
    quint32 control = kTopWord;
    FillTable(work);

    // The sets of the last two literals, whose positions can enter the table only once
    // the two bytes after them are known (-1 = empty). p1 is the younger one.
    qint32 p1 = -1;
    qint32 p2 = -1;
    quint32 cycle = 0;
    auto store = [&](quint32 set, const quint8* position) {
        hash[set + cycle] = position;
        cycle = (cycle + 1) & kDepthMask;
    };

    auto literal = [&](quint32 set) {
        *d++ = *s;
        control &= ~0x10000u;
        if (p2 >= 0)
            store(quint32(p2), s - 2);
        p2 = p1;
        p1 = qint32(set);
        ++s;
    };

    // One item at s; at least kMaxItem + 1 input bytes remain, so neither the match nor
    // its first-byte test reads past the input.
    auto item = [&]() {
        const quint32 set = SetOf(s);
        quint32 bestLen = 0;
        quint32 bestPos = 0;
        for (quint32 k = 0; k < kSetDepth; ++k) {
            const quint8* p = hash[set + k];
            if (s[bestLen] != p[bestLen])
                continue;
            quint32 len = 0;
            while (len < kMaxItem && s[len] == p[len])
                ++len;
            if (len > bestLen) {
                bestLen = len;
                bestPos = k;
                // No later pointer can beat the longest copy.
                if (bestLen == kMaxItem)
                    break;
            }
        }
        if (bestLen < 3) {
            literal(set);
        } else {
            const quint32 index = set + bestPos;
            *d++ = quint8(((index >> 4) & 0xF0u) | (bestLen - 3));
            *d++ = quint8(index & 0xFFu);
            if (p1 >= 0) {
                if (p2 >= 0) {
                    store(quint32(p2), s - 2);
                    p2 = -1;
                }
                store(quint32(p1), s - 1);
                p1 = -1;
            }
            store(set, s);
            s += bestLen;
        }
        control >>= 1;
    };

    for (;;) {
        if (d > dstGiveUp) {
            pDst[0] = FLAG_COPY;
            if (nSrcLen)
                std::memcpy(pDst + FLAG_BYTES, pSrc, nSrcLen);
            *pDstLen = nSrcLen + FLAG_BYTES;
            return;
        }
        const quint32 remaining = quint32(srcEnd - s);
        if (remaining > 16 * kMaxItem) {
            // A whole group: 16 items take at most 288 bytes, so each still finds more
            // than 18 bytes ahead.
            for (int i = 0; i < 16; ++i)
                item();
        } else if (remaining > kMaxItem) {
            item();
        } else if (remaining > 0) {
            // Near the end: literals only, no table search; their pending set is set 0
            // (the table is not searched again, so which set does not matter).
            literal(0);
            control >>= 1;
        } else {
            break;
        }
        if ((control & kTopWord) == 0) {
            pControl[0] = quint8(control & 0xFFu);
            pControl[1] = quint8((control >> 8) & 0xFFu);
            pControl = d;
            d += 2;
            control = kTopWord;
        }
    }

    // The ones not yet shifted out of the top half fill the unused item bits.
    while (control & kTopWord)
        control >>= 1;
    pControl[0] = quint8(control & 0xFFu);
    pControl[1] = quint8((control >> 8) & 0xFFu);
    if (pControl + 2 == d)
        d -= 2;
    *pDstLen = quint32(d - pDst);
}

bool CLempelZiv::DecompressBlock(
    WorkMemory& work, const quint8* pSrc, quint32 nSrcLen, quint8* pDst, quint32 nDstSize, quint32* pDstLen)
{
    if (nSrcLen < FLAG_BYTES || pSrc[1] != 0 || pSrc[2] != 0 || pSrc[3] != 0)
        return false;
    if (pSrc[0] == FLAG_COPY) {
        const quint32 n = nSrcLen - FLAG_BYTES;
        if (n > nDstSize)
            return false;
        if (n)
            std::memcpy(pDst, pSrc + FLAG_BYTES, n);
        *pDstLen = n;
        return true;
    }
    if (pSrc[0] != FLAG_COMPRESS)
        return false;

    const quint8** const hash = work.table;
    FillTable(work);
    const quint8* s = pSrc + FLAG_BYTES;
    const quint8* const srcEnd = pSrc + nSrcLen;
    quint8* d = pDst;
    quint8* const dstEnd = pDst + nDstSize;
    quint32 control = 1;
    // Literals whose positions still wait for the table (0..2); mirrors the compressor's
    // pending sets, so both sides store the same positions in the same order.
    quint32 literals = 0;
    quint32 cycle = 0;
    auto store = [&](quint32 set, const quint8* position) {
        hash[set + cycle] = position;
        cycle = (cycle + 1) & kDepthMask;
    };

    while (s != srcEnd) {
        if (control == 1) {
            // A control word must be followed by at least one item: the compressor drops
            // a last word without items.
            if (srcEnd - s < 3)
                return false;
            control = 0x10000u | quint32(s[0]) | (quint32(s[1]) << 8);
            s += 2;
        }
        if (control & 1) {
            if (srcEnd - s < 2)
                return false;
            const quint32 first = s[0];
            const quint32 index = ((first & 0xF0u) << 4) | s[1];
            const quint32 len = (first & 0x0Fu) + 3;
            s += 2;
            if (quint32(dstEnd - d) < len)
                return false;
            // The pointer is the start string (18 readable bytes) or lies before d, where
            // everything up to d is written. Only a pointer less than `len` bytes behind d
            // overlaps the bytes it produces (a run): that copy goes byte by byte, so it
            // reads what it has just written. Any other copy moves a whole 18 bytes when
            // the room allows, one fixed-size move instead of a loop; the bytes beyond
            // d + len are scratch that the next items overwrite.
            const quint8* p = hash[index];
            quint8* const ziv = d;
            const std::uintptr_t gap = std::uintptr_t(d) - std::uintptr_t(p);
            if (gap >= kMaxItem && quint32(dstEnd - d) >= kMaxItem) {
                std::memcpy(d, p, kMaxItem);
            } else if (gap >= len) {
                std::memcpy(d, p, len);
            } else {
                for (quint32 i = 0; i < len; ++i)
                    d[i] = p[i];
            }
            d += len;
            if (literals > 0) {
                const quint8* r = ziv - literals;
                store(SetOf(r), r);
                if (literals == 2) {
                    ++r;
                    store(SetOf(r), r);
                }
                literals = 0;
            }
            store(index & ~kDepthMask, ziv);
        } else {
            if (d == dstEnd)
                return false;
            *d++ = *s++;
            if (++literals == 3) {
                const quint8* p = d - 3;
                store(SetOf(p), p);
                literals = 2;
            }
        }
        control >>= 1;
    }
    *pDstLen = quint32(d - pDst);
    return true;
}
