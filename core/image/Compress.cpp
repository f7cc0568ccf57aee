#include "core/image/Compress.h"

#include <type_traits>
#include <zlib.h>

static_assert(std::is_same_v<uLong, unsigned long> && std::is_same_v<uLongf, unsigned long>,
    "CCompress passes lengths to zlib unchanged");
static_assert(CCompress::STATUS_OK == Z_OK && CCompress::STATUS_MEM_ERROR == Z_MEM_ERROR
    && CCompress::STATUS_BUF_ERROR == Z_BUF_ERROR && CCompress::STATUS_DATA_ERROR == Z_DATA_ERROR);

int CCompress::Compress(unsigned char* pDest, unsigned long* pnDestLen, const unsigned char* pSource,
    unsigned long nSourceLen, int nLevel)
{
    return compress2(pDest, pnDestLen, pSource, nSourceLen, nLevel);
}

int CCompress::Uncompress(
    unsigned char* pDest, unsigned long* pnDestLen, const unsigned char* pSource, unsigned long nSourceLen)
{
    return uncompress(pDest, pnDestLen, pSource, nSourceLen);
}

unsigned long CCompress::CompressBound(unsigned long nSourceLen)
{
    return compressBound(nSourceLen);
}
