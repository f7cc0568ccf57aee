#pragma once
// CCompress: the zlib calls of the screen-capture series cache, as three static wrappers
// that pass their arguments to zlib unchanged. zlib's header stays in the source file;
// lengths are zlib's uLong (unsigned long on every platform we build for).
//
// Reentrant (zlib's one-shot functions keep no state).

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
