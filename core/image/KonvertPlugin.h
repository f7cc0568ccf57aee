#pragma once
// Binding of the optional picture-conversion plug-in "KorvinaxCx.so", which may encode
// JPEG faster or better than the program's own encoders. It is not delivered with the
// program: when present it is used, when not, the program's encoders do the work and
// nothing reports an error. Today its one user is the small JPEG thumbnail that saved
// pictures can carry in their metadata; the about box shows where it was found.
//
// Where it is looked for: only in the folder "lib" beside the program
// (QCoreApplication::applicationDirPath() + "/lib/KorvinaxCx.so"), by its full path.
// Never in the current folder, the library search path or PATH: a library planted
// there must not run inside the program.
//
// The plug-in exports one C function, "Entry", taking a request block and returning
// non-zero on success:
//
//     extern "C" int Entry(KORVINAXCX_REQUEST* request);
//
// Protocol: the program fills the block with operation 1 (convert) and calls Entry. On
// success the plug-in has set data and size to its output, which it owns; the program
// copies the bytes and calls Entry again with the same block and operation 2
// (release), so the plug-in frees its output. After a failed convert no release call
// is made. The input bytes stay the program's.
//
// Request block, 64-bit layout (native byte order, 40 bytes). The plug-in of the
// 32-bit program took 24 bytes with 32-bit addresses; a pointer does not fit there any
// more, so the block was widened, each field on its natural alignment:
//
//   offset size field
//    0     4    operation    1 convert, 2 release
//    4     4    reserved     0
//    8     8    data         address of the input bytes; after a convert, of the output
//   16     8    size         size of the input in bytes; after a convert, of the output
//   24     4    input type   1 BMP file image, 3 JPEG file image
//   28     4    output type  3 JPEG (the only value the program passes)
//   32     4    quality      JPEG quality 0 to 100 (a requested -1 is passed as 95)
//   36     4    reserved     0
//
// Lifetime: one process-wide binding (Instance) from the first use to program exit. The
// library is searched once, on the first use, and again only after Reload. Calls are
// serialised by a lock, so a worker may use it too.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <cstddef>
#include <memory>
#include <mutex>

class QImage;
class QLibrary;

struct KORVINAXCX_REQUEST
{
    quint32 nOperation;
    quint32 nReserved1;
    void* pData;
    quint64 nSize;
    quint32 nInputType;
    quint32 nOutputType;
    qint32 nQuality;
    quint32 nReserved2;
};

static_assert(sizeof(void*) == 8, "the plug-in's request block is defined for 64-bit programs");
static_assert(offsetof(KORVINAXCX_REQUEST, nOperation) == 0);
static_assert(offsetof(KORVINAXCX_REQUEST, pData) == 8);
static_assert(offsetof(KORVINAXCX_REQUEST, nSize) == 16);
static_assert(offsetof(KORVINAXCX_REQUEST, nInputType) == 24);
static_assert(offsetof(KORVINAXCX_REQUEST, nOutputType) == 28);
static_assert(offsetof(KORVINAXCX_REQUEST, nQuality) == 32);
static_assert(sizeof(KORVINAXCX_REQUEST) == 40);

class CDll_KorvinaxCx
{
public:
    /// The plug-in's entry point.
    using EntryFunction = int (*)(KORVINAXCX_REQUEST*);

    static constexpr quint32 OPERATION_CONVERT = 1;
    static constexpr quint32 OPERATION_RELEASE = 2;
    static constexpr quint32 TYPE_BMP = 1;
    static constexpr quint32 TYPE_JPEG = 3;
    /// Quality passed for a requested -1.
    static constexpr qint32 QUALITY_STANDARD = 95;

    /// File name of the plug-in library.
    static QString FileName();
    /// The folder the program's binding searches: "<program folder>/lib".
    static QString DefaultFolder();

    /// A binding that looks for the plug-in in `folder` (by full path, nothing else)
    /// on first use.
    explicit CDll_KorvinaxCx(QString folder);
    /// A binding to an entry point already in the process (a plug-in linked in, or a
    /// test's stand-in); counts as loaded with an empty path.
    explicit CDll_KorvinaxCx(EntryFunction entry);
    ~CDll_KorvinaxCx();
    CDll_KorvinaxCx(const CDll_KorvinaxCx&) = delete;
    CDll_KorvinaxCx& operator=(const CDll_KorvinaxCx&) = delete;

    /// The program's binding (DefaultFolder), or the one installed as
    /// ProcessSettings::conversionPlugin (tests, a plug-in linked in).
    static CDll_KorvinaxCx& Instance();

    /// Searches and loads the library, once: only while a search is pending. A
    /// library without "Entry" is unloaded again and counts as missing.
    void Load();
    /// Frees the library and empties the path.
    void Unload();
    /// Load, then true when the plug-in is usable.
    bool IsLoaded();
    /// Unloads, searches again and returns IsLoaded (the about box's search button).
    bool Reload();
    /// Load, then the full path of the loaded library; empty when none.
    QString GetPath();

    /// Re-encodes the JPEG bytes in `data` at `quality` (-1 = 95). On success `data`
    /// holds the plug-in's output (a copy of the program's own) and the result is the
    /// plug-in's success value; otherwise 0 and `data` unchanged.
    int ConvertJpeg(QByteArray& data, int quality);
    /// Encodes `bitmap` (sent as a BMP file image) to `outputType` at `quality` (-1 = 95).
    /// Empty when the plug-in is missing, the BMP encoding fails or the plug-in fails.
    QByteArray ConvertBitmap(const QImage& bitmap, quint32 outputType, int quality);

private:
    /// Runs one convert and, after success, the release call; the output is copied.
    bool Convert(const QByteArray& input, quint32 inputType, quint32 outputType, int quality,
        QByteArray& output, int& result);
    void LoadLocked();
    void UnloadLocked();

    std::recursive_mutex m_mutex;
    std::unique_ptr<QLibrary> m_pLibrary; ///< null = not loaded
    EntryFunction m_pEntry = nullptr;
    QString m_strPath; ///< full path of the loaded library; empty when none
    bool m_bLoadPending = true;
    QString m_strFolder; ///< empty for a binding to a given entry point
    EntryFunction m_pFixedEntry = nullptr;
};
