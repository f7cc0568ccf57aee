#pragma once
// The entry points of the optional outside open-dialog library "libTabrimex.so", as the program
// binds them (imaging/OpenSaveDll). The library offers a multi-select open dialog with previews
// and hands over each chosen file's picture; its own working is its business. These types are
// the whole contract: plain C, fixed-width integers, no C++ across the boundary.
//
// - Handles and positions are intptr_t. A handle of 0 means failure; a position of 0 means
//   "no further file".
// - Functions that return int32_t give 0 for success.
// - Paths are UTF-8 texts in a buffer the caller owns. `length` goes in as the buffer's size in
//   bytes and comes back as the path's length in bytes without its terminating NUL, whether it
//   fitted or not: a length of the buffer's size or more means the path did not fit and the
//   buffer holds no usable name. The position moves on in either case.
// - A picture is a block the library allocates with malloc and the program releases with free:
//   a TBXBITMAP head followed by `height` rows of `stride` bytes, each row `width` ARGB32
//   pixels (0xAARRGGBB in the machine's byte order). The program checks every field against
//   the block's allocated size before it reads a pixel.

#include <cstdint>

extern "C" {

typedef intptr_t TBXHANDLE;
typedef intptr_t TBXPOSITION;

/// "TBXB": the first word of every picture block.
enum : uint32_t { TBX_BITMAP_MAGIC = 0x42584254u };

struct TBXBITMAP
{
    uint32_t magic;
    int32_t width;
    int32_t height;
    int32_t stride; ///< bytes from one row to the next
    // the rows follow
};

/// The open-dialog flags the program passes (hide read-only, multi-select, path and file must
/// exist).
enum : uint32_t { TBX_OFN_FLAGS = 0x1A04u };

/// (1, program name, start folder, 0, 0, TBX_OFN_FLAGS, 0, owner window id) → handle, 0 on failure.
typedef TBXHANDLE (*PFN_TBXInit)(int32_t version, const char* programName, const char* startFolder,
    int32_t reserved1, int32_t reserved2, uint32_t flags, int32_t reserved3, intptr_t owner);
typedef void (*PFN_TBXRelease)(TBXHANDLE handle);
/// 0 when the user confirmed a selection.
typedef int32_t (*PFN_TBXDoModal)(TBXHANDLE handle, int32_t reserved);
typedef int32_t (*PFN_TBXGetPathName)(TBXHANDLE handle, char* path, uint32_t* length);
/// The position of the first chosen file (0 when none).
typedef int32_t (*PFN_TBXGetStartPosition)(TBXHANDLE handle, TBXPOSITION* position);
/// The path at `position`; the position moves to the next file (0 after the last).
typedef int32_t (*PFN_TBXGetNextPathName)(
    TBXHANDLE handle, TBXPOSITION* position, char* path, uint32_t* length);
typedef int32_t (*PFN_TBXGetFileName)(TBXHANDLE handle, char* text, uint32_t* length);
typedef int32_t (*PFN_TBXGetFileTitle)(TBXHANDLE handle, char* text, uint32_t* length);
typedef int32_t (*PFN_TBXGetFileExt)(TBXHANDLE handle, char* text, uint32_t* length);
typedef int32_t (*PFN_TBXGetFileHBITMAP)(TBXHANDLE handle, TBXBITMAP** bitmap);
typedef int32_t (*PFN_TBXGetNextFileHBITMAP)(TBXHANDLE handle, TBXPOSITION* position, TBXBITMAP** bitmap);
/// As TBXGetNextPathName, and the file's picture in `*bitmap` (null when there is none).
typedef int32_t (*PFN_TBXGetNextPathNameAndFileHBITMAP)(
    TBXHANDLE handle, TBXPOSITION* position, char* path, uint32_t* length, TBXBITMAP** bitmap);
typedef int32_t (*PFN_TBXClearRegistry)(void);
}
