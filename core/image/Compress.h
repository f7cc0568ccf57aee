#pragma once
// CCompress: the zlib calls of the screen-capture series cache, as static wrappers that pass
// their arguments to zlib unchanged, and one that packs a large block on several cores into one
// zlib stream. zlib's header stays in the source file;
// lengths are zlib's uLong (unsigned long on every platform we build for).
//
// Reentrant (zlib's one-shot functions keep no state); CompressBands runs on the caller's thread
// and the workers it is given.

namespace imaging {
class CBandWorkers;
}

class CCompress
{
public:
    /// zlib status codes the callers test (zlib's own values).
    static constexpr int STATUS_OK = 0; ///< Z_OK
    static constexpr int STATUS_MEM_ERROR = -4; ///< Z_MEM_ERROR
    static constexpr int STATUS_BUF_ERROR = -5; ///< Z_BUF_ERROR: the destination is too small
    static constexpr int STATUS_DATA_ERROR = -3; ///< Z_DATA_ERROR: damaged or incomplete stream

    CCompress() = delete;

    /// zlib compress2: packs nSourceLen bytes of pSource at nLevel (0..9, -1 = zlib's
    /// default) into pDest, which holds *pnDestLen bytes; *pnDestLen receives the packed
    /// length. Returns STATUS_OK, STATUS_BUF_ERROR when pDest is too small, STATUS_MEM_ERROR,
    /// or Z_STREAM_ERROR (-2) for a bad level. CompressBound(nSourceLen) bytes always suffice.
    static int Compress(unsigned char* pDest, unsigned long* pnDestLen, const unsigned char* pSource,
        unsigned long nSourceLen, int nLevel);

    /// As Compress, for large blocks: the source is cut into one band per thread of `workers`,
    /// each packed on its own as raw deflate data ended by a sync flush (the last one finished),
    /// and the bands joined behind one zlib header with the Adler-32 of the whole source. The
    /// result is one zlib stream that Uncompress (any inflater) reads as usual; back-references
    /// stay inside their band, which costs a little ratio. Returns STATUS_OK, STATUS_BUF_ERROR
    /// when pDest is too small (*pnDestLen then undefined), or STATUS_MEM_ERROR. nLevel 0..9.
    static int CompressBands(unsigned char* pDest, unsigned long* pnDestLen, const unsigned char* pSource,
        unsigned long nSourceLen, int nLevel, imaging::CBandWorkers& workers);

    /// zlib uncompress: unpacks the zlib stream pSource/nSourceLen into pDest, which holds
    /// *pnDestLen bytes; *pnDestLen receives the unpacked length. Returns STATUS_OK,
    /// STATUS_BUF_ERROR when pDest is too small, STATUS_DATA_ERROR for a damaged or
    /// incomplete stream, or STATUS_MEM_ERROR. Never writes beyond *pnDestLen bytes and
    /// never reads beyond nSourceLen bytes.
    static int Uncompress(unsigned char* pDest, unsigned long* pnDestLen, const unsigned char* pSource,
        unsigned long nSourceLen);

    /// zlib compressBound: the destination size that Compress never exceeds.
    static unsigned long CompressBound(unsigned long nSourceLen);
};
