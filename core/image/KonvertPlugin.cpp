/*
 * Binds an optional conversion library at run time and passes images through its single entry
 * point. Callers reach the binding through Instance; IsLoaded, GetPath and Convert first run
 * LoadLocked, which searches only while m_bLoadPending is set. ConvertJpeg and ConvertBitmap both
 * hand their bytes to Convert, which makes the convert and release calls under one lock.
 * LoadLocked and UnloadLocked expect m_mutex to be held already.
 */
#include "core/image/KonvertPlugin.h"

#include "core/services/ProcessSettings.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <cstring>
#include <limits>

QString CDll_KorvinaxCx::FileName()
{
    return QStringLiteral("KorvinaxCx.so");
}

QString CDll_KorvinaxCx::DefaultFolder()
{
    const QString program = QCoreApplication::applicationDirPath();
    // An empty program folder must stay empty: with "/lib" appended it would become an absolute
    // path that LoadLocked accepts.
    return program.isEmpty() ? QString() : program + QStringLiteral("/lib");
}

CDll_KorvinaxCx::CDll_KorvinaxCx(QString folder)
    : m_strFolder(std::move(folder))
{
}

CDll_KorvinaxCx::CDll_KorvinaxCx(EntryFunction entry)
    : m_pFixedEntry(entry)
{
}

CDll_KorvinaxCx::~CDll_KorvinaxCx()
{
    Unload();
}

CDll_KorvinaxCx& CDll_KorvinaxCx::Instance()
{
    if (CDll_KorvinaxCx* installed = ProcessSettings::current().conversionPlugin)
        return *installed;
    static CDll_KorvinaxCx s_instance(DefaultFolder());
    return s_instance;
}

void CDll_KorvinaxCx::Load()
{
    std::lock_guard lock(m_mutex);
    LoadLocked();
}

void CDll_KorvinaxCx::LoadLocked()
{
    if (!m_bLoadPending)
        return;
    // Cleared before the search, so a failed search is not repeated by later calls; only Reload
    // sets it again.
    m_bLoadPending = false;
    if (m_pFixedEntry) {
        m_pEntry = m_pFixedEntry;
        return;
    }
    // Only an absolute folder counts; a relative one would resolve against the current
    // folder, which is exactly where a planted library could lie.
    if (m_strFolder.isEmpty() || QDir::isRelativePath(m_strFolder))
        return;
    // cleanPath merges doubled separators: "/opt/app/lib/" gives "/opt/app/lib/KorvinaxCx.so".
    const QString path = QDir::cleanPath(m_strFolder + QLatin1Char('/') + FileName());
    if (!QFileInfo(path).isFile())
        return;
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load())
        return;
    auto entry = reinterpret_cast<EntryFunction>(library->resolve("Entry"));
    if (!entry) {
        library->unload();
        return;
    }
    m_pLibrary = std::move(library);
    m_pEntry = entry;
    m_strPath = path;
}

void CDll_KorvinaxCx::Unload()
{
    std::lock_guard lock(m_mutex);
    UnloadLocked();
}

// Leaves m_bLoadPending as it is: after a finished search the binding stays empty until Reload.
void CDll_KorvinaxCx::UnloadLocked()
{
    m_pEntry = nullptr;
    if (m_pLibrary) {
        // Explicit, because destroying a QLibrary does not unload the library.
        m_pLibrary->unload();
        m_pLibrary.reset();
    }
    m_strPath.clear();
}

bool CDll_KorvinaxCx::IsLoaded()
{
    std::lock_guard lock(m_mutex);
    LoadLocked();
    return m_pEntry != nullptr;
}

bool CDll_KorvinaxCx::Reload()
{
    std::lock_guard lock(m_mutex);
    UnloadLocked();
    m_bLoadPending = true;
    LoadLocked();
    return m_pEntry != nullptr;
}

QString CDll_KorvinaxCx::GetPath()
{
    std::lock_guard lock(m_mutex);
    LoadLocked();
    return m_strPath;
}

bool CDll_KorvinaxCx::Convert(const QByteArray& input, quint32 inputType, quint32 outputType, int quality,
    QByteArray& output, int& result)
{
    result = 0;
    std::lock_guard lock(m_mutex);
    LoadLocked();
    if (!m_pEntry || input.isEmpty())
        return false;
    // The plug-in gets its own copy of the input, so a misbehaving one cannot write
    // into the caller's bytes.
    QByteArray in = input;
    KORVINAXCX_REQUEST request {};
    request.nOperation = OPERATION_CONVERT;
    // The non-const data() detaches `in` from the shared buffer; this is what makes the copy.
    request.pData = in.data();
    request.nSize = quint64(in.size());
    request.nInputType = inputType;
    request.nOutputType = outputType;
    request.nQuality = quality == -1 ? QUALITY_STANDARD : quality;
    result = m_pEntry(&request);
    if (result == 0)
        return false;
    // Judged before the release call, which may change the block. The upper bound keeps the cast
    // to qsizetype from overflowing.
    const bool usable = request.pData && request.nSize > 0
        && request.nSize <= quint64(std::numeric_limits<qsizetype>::max() / 2);
    if (usable)
        output = QByteArray(static_cast<const char*>(request.pData), qsizetype(request.nSize));
    // Sent after every successful convert, even with unusable output: a success with size 0 is
    // still released, then reported as result 0 and false.
    request.nOperation = OPERATION_RELEASE;
    m_pEntry(&request);
    if (!usable)
        result = 0;
    return usable;
}

int CDll_KorvinaxCx::ConvertJpeg(QByteArray& data, int quality)
{
    // A separate buffer, so `data` keeps its bytes when the conversion fails.
    QByteArray output;
    int result = 0;
    if (!Convert(data, TYPE_JPEG, TYPE_JPEG, quality, output, result))
        return 0;
    data = output;
    return result;
}

QByteArray CDll_KorvinaxCx::ConvertBitmap(const QImage& bitmap, quint32 outputType, int quality)
{
    // Checking IsLoaded first spares the BMP encoding when there is no plug-in. The lock is free
    // again afterwards, so Convert checks the entry once more.
    if (!IsLoaded() || bitmap.isNull() || !QImageWriter::supportedImageFormats().contains("bmp"))
        return {};
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.save(&buffer, "BMP"))
        return {};
    QByteArray output;
    int result = 0;
    if (!Convert(bmp, TYPE_BMP, outputType, quality, output, result))
        return {};
    return output;
}
