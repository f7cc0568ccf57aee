/*
 * Finds a shared library at run time, binds its functions by name and uses its modal dialog to
 * convert a batch of pictures. The search walks the program folder, then the folders the dynamic
 * loader is configured with, and the first hit is loaded. LoadDll has to succeed before
 * EinlesenUndKonvertieren, which gives up at once without a library. The conversion walks the
 * chosen files twice, first to count them, then to fetch each path with its pixel block, which is
 * checked, copied into a QImage and saved under the target folder. Single failures are collected
 * as report lines and do not end the run.
 */
#include "imaging/OpenSaveDll.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/image/UtilSpeichern.h"
#include "core/util/UtilPfad.h"
#include "imaging/ImagingIds.h"
#include "platform/gdi/GdiBitmap.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QWidget>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Process-wide override of the program folder; while it is empty the real folder is used. Being a
// function-local static, it is constructed on first use.
QString& ProgrammOrdnerTest()
{
    static QString s_strOrdner;
    return s_strOrdner;
}

QString ProgrammOrdner()
{
    if (!ProgrammOrdnerTest().isEmpty())
        return ProgrammOrdnerTest();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object applicationDirPath() has nothing to work from, so the folder
    // comes from the link to the running executable.
    return QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath();
}

/// The folders one ld.so.conf file names (absolute lines), following its "include" lines.
void LeseLdConf(const QString& strDatei, QStringList& ordner, int nTiefe)
{
    // Stops files that include each other in a circle. The start file is depth 0, so files down to
    // depth 4 are read.
    if (nTiefe > 4)
        return;
    QFile datei(strDatei);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!datei.atEnd()) {
        QString zeile = QString::fromUtf8(datei.readLine());
        if (const qsizetype n = zeile.indexOf(u'#'); n >= 0)
            zeile.truncate(n);
        zeile = zeile.trimmed();
        // The keyword is 7 characters long and needs white space after it, so the pattern starts
        // at index 8; the size check keeps zeile[7] in range.
        if (zeile.startsWith(u"include"_s) && zeile.size() > 7 && zeile[7].isSpace()) {
            QString muster = zeile.mid(8).trimmed();
            // A relative pattern counts from the folder of the including file, not from the
            // current folder.
            if (!QDir::isAbsolutePath(muster))
                muster = QFileInfo(strDatei).absolutePath() + u'/' + muster;
            const QFileInfo info(muster);
            const QStringList dateien
                = QDir(info.absolutePath()).entryList({ info.fileName() }, QDir::Files, QDir::Name);
            for (const QString& d : dateien)
                LeseLdConf(info.absolutePath() + u'/' + d, ordner, nTiefe + 1);
        } else if (QDir::isAbsolutePath(zeile)) {
            ordner.append(zeile);
        }
    }
}

/// The file name of a source path without its extension ("" for ".hidden").
QString OhneExtension(const QString& strPfad)
{
    return QFileInfo(strPfad).completeBaseName();
}

// Writes `pfn` in either case; a missing symbol leaves it null and returns false.
template<typename T> bool Binde(QLibrary& lib, const char* name, T& pfn)
{
    pfn = reinterpret_cast<T>(lib.resolve(name));
    return pfn != nullptr;
}

} // namespace

COpenSaveDll::COpenSaveDll() = default;

COpenSaveDll::~COpenSaveDll()
{
    FreeDll();
}

// Applies to every instance; an empty string brings the real program folder back.
void COpenSaveDll::SetProgrammOrdner(const QString& strOrdner)
{
    ProgrammOrdnerTest() = strOrdner;
}

// The order is the precedence: FindeDll takes the first folder that holds the library.
QStringList COpenSaveDll::SuchOrdner()
{
    QStringList ordner;
    ordner.append(ProgrammOrdner());
    // Only absolute entries: an empty or relative one would name the current folder.
    const QString strLd = qEnvironmentVariable("LD_LIBRARY_PATH");
    for (const QString& s : strLd.split(QRegularExpression(u"[:;]"_s), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(s))
            ordner.append(s);
    LeseLdConf(u"/etc/ld.so.conf"_s, ordner, 0);
    for (const QString& s : { u"/lib"_s, u"/usr/lib"_s, u"/lib64"_s, u"/usr/lib64"_s })
        ordner.append(s);
    QStringList ergebnis;
    for (const QString& s : std::as_const(ordner)) {
        // Cleaning first lets "/usr/lib/" and "/usr/lib" count as the same folder; the earlier
        // position wins.
        const QString strSauber = QDir::cleanPath(s);
        if (QDir::isAbsolutePath(strSauber) && !ergebnis.contains(strSauber))
            ergebnis.append(strSauber);
    }
    return ergebnis;
}

QString COpenSaveDll::FindeDll()
{
    for (const QString& strOrdner : SuchOrdner()) {
        const QFileInfo info(strOrdner + u'/' + QString::fromLatin1(kDateiName));
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

bool COpenSaveDll::IsDllVorhanden()
{
    return !FindeDll().isEmpty();
}

// All or nothing: afterwards either every required pointer is set, or no library is held and all
// pointers are null. A library loaded earlier is let go first, even if the new load then fails.
bool COpenSaveDll::LoadDll()
{
    FreeDll();
    const QString strPfad = FindeDll();
    if (strPfad.isEmpty())
        return false;
    auto pLib = std::make_unique<QLibrary>(strPfad);
    if (!pLib->load())
        return false;
    bool bAlle = true;
    // The &= does not short-circuit, so every lookup runs even after one has failed.
    bAlle &= Binde(*pLib, "TBXInit", m_pfnInit);
    bAlle &= Binde(*pLib, "TBXRelease", m_pfnRelease);
    bAlle &= Binde(*pLib, "TBXDoModal", m_pfnDoModal);
    bAlle &= Binde(*pLib, "TBXGetPathName", m_pfnGetPathName);
    bAlle &= Binde(*pLib, "TBXGetStartPosition", m_pfnGetStartPosition);
    bAlle &= Binde(*pLib, "TBXGetNextPathName", m_pfnGetNextPathName);
    bAlle &= Binde(*pLib, "TBXGetFileName", m_pfnGetFileName);
    bAlle &= Binde(*pLib, "TBXGetFileTitle", m_pfnGetFileTitle);
    bAlle &= Binde(*pLib, "TBXGetFileExt", m_pfnGetFileExt);
    bAlle &= Binde(*pLib, "TBXGetFileHBITMAP", m_pfnGetFileHBITMAP);
    // Looked up, not needed.
    Binde(*pLib, "TBXGetNextFileHBITMAP", m_pfnGetNextFileHBITMAP);
    bAlle &= Binde(*pLib, "TBXGetNextPathNameAndFileHBITMAP", m_pfnGetNextPathNameAndFileHBITMAP);
    bAlle &= Binde(*pLib, "TBXClearRegistry", m_pfnClearRegistry);
    // Handed over before the check, so that FreeDll can unload the library and clear the pointers
    // already bound.
    m_pLib = std::move(pLib);
    if (!bAlle) {
        FreeDll();
        return false;
    }
    return true;
}

// May be called repeatedly. The pointers are cleared because they would point into unmapped code
// after the unload.
void COpenSaveDll::FreeDll()
{
    if (m_pLib) {
        // Destroying a QLibrary does not unload it, hence the explicit call.
        m_pLib->unload();
        m_pLib.reset();
    }
    m_pfnInit = nullptr;
    m_pfnRelease = nullptr;
    m_pfnDoModal = nullptr;
    m_pfnGetPathName = nullptr;
    m_pfnGetStartPosition = nullptr;
    m_pfnGetNextPathName = nullptr;
    m_pfnGetFileName = nullptr;
    m_pfnGetFileTitle = nullptr;
    m_pfnGetFileExt = nullptr;
    m_pfnGetFileHBITMAP = nullptr;
    m_pfnGetNextFileHBITMAP = nullptr;
    m_pfnGetNextPathNameAndFileHBITMAP = nullptr;
    m_pfnClearRegistry = nullptr;
}

// Returns a deep copy, so the caller may free the block afterwards; a null image means the block
// was rejected. The header is checked against the real block size before any pixel is read: 10 x 3
// pixels with stride 48 need the header plus 48 * 2 + 40 = 136 bytes.
QImage COpenSaveDll::BildAusBlock(const TBXBITMAP* pBlock, size_t nBlockBytes)
{
    if (!pBlock || nBlockBytes < sizeof(TBXBITMAP) || pBlock->magic != TBX_BITMAP_MAGIC)
        return {};
    const qint64 nBreite = pBlock->width;
    const qint64 nHoehe = pBlock->height;
    const qint64 nStride = pBlock->stride;
    if (nBreite < 1 || nHoehe < 1 || nBreite > 65535 || nHoehe > 65535
        || nBreite * nHoehe > CUtilBitmap::kFullPixelBudget)
        return {};
    // The last row needs only its pixels, not a whole stride.
    if (nStride < nBreite * 4
        || qint64(sizeof(TBXBITMAP)) + nStride * (nHoehe - 1) + nBreite * 4 > qint64(nBlockBytes))
        return {};
    QImage bild(int(nBreite), int(nHoehe), QImage::Format_ARGB32);
    if (bild.isNull())
        return {};
    const auto* pZeilen = reinterpret_cast<const uchar*>(pBlock) + sizeof(TBXBITMAP);
    // Copied row by row, since the block's stride may be larger than the QImage's.
    for (qint64 y = 0; y < nHoehe; ++y)
        std::memcpy(bild.scanLine(int(y)), pZeilen + y * nStride, size_t(nBreite * 4));
    return bild;
}

// The target takes only the base name of the source, so "a/x.png" and "b/x.bmp" meet in one
// target; the second returns false and is reported as not converted. A target is remembered only
// after a successful save, so a later source of the same name can still step in for one that
// failed.
bool COpenSaveDll::SpeichereZiel(
    const QImage& bild, const QString& strQuelle, const OBATCHDATEN& daten, QSet<QString>& geschrieben)
{
    const QString strName = OhneExtension(strQuelle);
    if (bild.isNull() || strName.isEmpty())
        return false;
    const QString strZiel
        = QDir::cleanPath(QDir::fromNativeSeparators(daten.strZielPath) + u'/' + strName + daten.strZielExt);
    // A target this run wrote already keeps the first source's picture.
    if (geschrieben.contains(strZiel))
        return false;
    GdiBitmap bitmap;
    bitmap.image = bild;
    CUtilSpeichern::Status status = CUtilSpeichern::Status::Ok;
    if (!CUtilSpeichern::SaveImageQuiet(strZiel, &bitmap, &status, daten.nQuality))
        return false;
    geschrieben.insert(strZiel);
    return true;
}

// Returns true once the conversion loop has run, even if it was cancelled or files failed; false
// means it stopped before that. Leaves daten.strZielPath with forward slashes and a trailing
// slash.
bool COpenSaveDll::EinlesenUndKonvertieren(OBATCHDATEN& daten)
{
    if (!m_pLib)
        return false;
    CRueckmeldung& rueck = Rueckmeldung();
    QString strZiel = QDir::fromNativeSeparators(daten.strZielPath);
    if (!strZiel.endsWith(u'/'))
        strZiel += u'/';
    daten.strZielPath = strZiel;

    const QByteArray strStart = QDir::fromNativeSeparators(daten.strQuellPath).toUtf8();
    const intptr_t nOwner = daten.pOwner ? intptr_t(daten.pOwner->window()->effectiveWinId()) : 0;
    const TBXHANDLE hHandle = m_pfnInit(1, "Korvinax", strStart.constData(), 0, 0, TBX_OFN_FLAGS, 0, nOwner);
    if (hHandle == 0)
        return false;
    // The handle goes back on every way out, before the final report.
    struct Freigabe
    {
        PFN_TBXRelease pfn;
        TBXHANDLE h;
        void jetzt()
        {
            // The handle is zeroed as it is passed on, so the destructor does nothing after an
            // explicit jetzt().
            if (h != 0)
                pfn(std::exchange(h, 0));
        }
        ~Freigabe() { jetzt(); }
    } freigabe { m_pfnRelease, hHandle };

    if (m_pfnDoModal(hHandle, 0) != 0)
        return false;
    if (daten.pOwner)
        daten.pOwner->repaint();
    // Comes after the dialog, so a dialog that was not confirmed with 0 creates no folder.
    if (!CUtilPfad::CreatePath(strZiel))
        return false;
    TBXPOSITION nPos = 0;
    if (m_pfnGetStartPosition(hHandle, &nPos) != 0)
        return false;

    CMyWaitCursor warten;
    rueck.ResetAbbruch();
    QByteArray puffer(qsizetype(kPfadPuffer), '\0');
    int nAnzahl = 0;
    // The first walk only counts, to give the callback a total. nLaenge goes in as the buffer size
    // and comes back as the path length, so it is reset each round. A failing call ends the count
    // early, and the total may then be too low.
    while (nPos != 0) {
        uint32_t nLaenge = kPfadPuffer;
        if (m_pfnGetNextPathName(hHandle, &nPos, puffer.data(), &nLaenge) != 0)
            break;
        ++nAnzahl;
    }
    const auto melde = [&](int nFertig, const QString& strText) {
        if (daten.pCallback)
            daten.pCallback(nFertig, nAnzahl, strText, daten.pCallbackWnd);
    };
    melde(0, QString());
    // The count has used up the position, so the second walk needs a new start.
    if (m_pfnGetStartPosition(hHandle, &nPos) != 0)
        return false;

    int n = 0;
    bool bAbbruch = false;
    QSet<QString> geschrieben;
    LongOperationPump pumpe(daten.pCallbackWnd);
    pumpe.run([&] {
        while (nPos != 0) {
            ++n;
            uint32_t nLaenge = kPfadPuffer;
            TBXBITMAP* pBlock = nullptr;
            // Otherwise a call that fails without writing would show the previous file's name.
            puffer.fill('\0');
            const TBXPOSITION nVorher = nPos;
            const int32_t nErgebnis
                = m_pfnGetNextPathNameAndFileHBITMAP(hHandle, &nPos, puffer.data(), &nLaenge, &pBlock);
            // A path that did not fit is no name: what the buffer holds is shown, never used.
            const bool bPasst = nLaenge < kPfadPuffer;
            QString strPfad = bPasst ? QString::fromUtf8(puffer.constData(), qsizetype(nLaenge))
                                     : QString::fromUtf8(puffer.constData(),
                                           qsizetype(strnlen(puffer.constData(), kPfadPuffer - 1)))
                    + u"…"_s;
            // A zero character inside the reported length would make the name differ from what C
            // functions read, so such a path is rejected.
            bool bGut = nErgebnis == 0 && pBlock && bPasst && !strPfad.contains(QChar(u'\0'));
            melde(n, QDir::toNativeSeparators(strPfad));
            // The block comes from malloc, so the allocator can tell its size; this is at least
            // what was requested and bounds the header check.
            if (bGut)
                bGut = SpeichereZiel(
                    BildAusBlock(pBlock, malloc_usable_size(pBlock)), strPfad, daten, geschrieben);
            // Ownership of the block passes to this loop, so it is freed even when the file was
            // rejected.
            if (pBlock)
                std::free(pBlock);
            if (!bGut)
                rueck.AddFehlerZeile(StringTable::format(
                    Res::IDS_OB_NICHT_KONVERTIERT, { QDir::toNativeSeparators(strPfad) }));
            // A failing call that does not move on would repeat for ever.
            if (nErgebnis != 0 && nPos == nVorher)
                break;
            // Polled after each file, so a cancel takes effect only once the current file is
            // finished; files already written stay.
            pumpe.poll();
            if (pumpe.escPressed() || pumpe.abortRequested() || rueck.IsAbbruch()) {
                bAbbruch = true;
                break;
            }
            warten.Restore();
        }
    });
    freigabe.jetzt();
    melde(n, StringTable::load(bAbbruch ? Res::IDS_AKTION_ABGEBROCHEN : Res::IDS_FERTIG));
    return true;
}
