#pragma once
// CLempelZiv: the LZ codec that packs the pixels of raw stored thumbnails. It is LZRW3-A:
// a fast LZ77 variant whose copy items name one of 4,096 history pointers (512 sets of 8)
// instead of an offset, so compressor and decompressor keep identical tables by making the
// same table stores in the same order. Its blocks sit inside the thumbnail blobs of every
// database, so the block layout and the compressor's choices are a stored format: change
// nothing here without old blobs to test against.
//
// Block (little-endian):
//   byte 0      flag: 0 = groups of items follow, 1 = the input follows unchanged
//   bytes 1..3  zero
//   then        flag 1: the input. Flag 0: groups, each a 16-bit control word and up to
//               16 items; control bit i (bit 0 first) says item i is a literal (0, one
//               byte) or a copy (1, two bytes: ((index >> 4) & 0xF0) | (length - 3),
//               index & 0xFF; length 3..18, index 0..4095). The unused bits of the last
//               control word are ones; a last control word without items is dropped.
//
// The compressor stores its input unchanged (flag 1) as soon as its output would grow
// beyond the input, so a block is never longer than input + 4 bytes; it needs a
// destination of input + MAX_EXPANSION bytes, because it notices that only after a group.
//
// The decompressor does not trust its block: it checks every read against the block end
// and every write against the destination's size, and fails (writing nothing more) on a
// block that would leave them. Copy items cannot reach outside memory in this format: a
// table pointer is either the constant start string or a position already written.
//
// Reentrant, not shared: each codec object owns its table (the work memory), made on the
// first Process and reused by every later call of that object (each block still starts
// from a fresh table, as the format demands). One object belongs to one thread at a time;
// readers that decode many blobs keep one per thread instead of one per blob.

#include <QtCore/QtGlobal>
#include <memory>

class CLempelZiv
{
public:
    /// Modes of Process.
    enum Mode { MODE_COMPRESS = 1, MODE_DECOMPRESS = 2 };

    /// The method code Process reports for a compression; the thumbnail header stores it.
    static constexpr quint8 METHOD = 2;
    /// Length of the flag field at the start of every block.
    static constexpr quint32 FLAG_BYTES = 4;
    static constexpr quint8 FLAG_COMPRESS = 0;
    static constexpr quint8 FLAG_COPY = 1;
    /// A compression destination must hold the input length plus this many bytes.
    static constexpr quint32 MAX_EXPANSION = 34;

    /// The table of history pointers, in 512 sets of 8. Process allocates the object's own
    /// on its first call and keeps it; callers of the block functions own theirs (its
    /// contents need no initialisation).
    struct WorkMemory
    {
        static constexpr int TABLE_LENGTH = 4096;
        const quint8* table[TABLE_LENGTH];
    };

    CLempelZiv();
    virtual ~CLempelZiv();
    CLempelZiv(const CLempelZiv&) = delete;
    CLempelZiv& operator=(const CLempelZiv&) = delete;

    /// One compression or decompression.
    /// MODE_COMPRESS: packs nSrcLen bytes of pSrc into pDst, which must hold
    ///   nDstSize >= nSrcLen + MAX_EXPANSION bytes (false and nothing written otherwise);
    ///   *pDstLen receives the block length (at most nSrcLen + FLAG_BYTES), *pMethod (may
    ///   be null) METHOD.
    /// MODE_DECOMPRESS: unpacks the block pSrc/nSrcLen into pDst, which holds nDstSize
    ///   bytes; *pDstLen receives the number of bytes written. False when the block is
    ///   damaged or its contents do not fit into nDstSize bytes (pDst may then hold a
    ///   partial result; *pDstLen is not set). pMethod may be null and is not used.
    ///   Bytes of pDst beyond *pDstLen (up to nDstSize) may be changed as well.
    /// Any other mode does nothing and returns true.
    /// Also false when the work memory cannot be allocated (nothing written).
    /// Source and destination must not overlap.
    bool Process(int nMode, const quint8* pSrc, quint32 nSrcLen, quint8* pDst, quint32 nDstSize,
        quint32* pDstLen, quint8* pMethod);

    /// The compressing half of Process. pDst must hold nSrcLen + MAX_EXPANSION bytes.
    static void CompressBlock(
        WorkMemory& work, const quint8* pSrc, quint32 nSrcLen, quint8* pDst, quint32* pDstLen);

    /// The decompressing half of Process: false on a damaged block or when the output
    /// would exceed nDstSize bytes.
    static bool DecompressBlock(WorkMemory& work, const quint8* pSrc, quint32 nSrcLen, quint8* pDst,
        quint32 nDstSize, quint32* pDstLen);

private:
    std::unique_ptr<WorkMemory> m_pWork; ///< made by the first Process, lives with the object
};
