#pragma once
// COpenSaveDll: the run-time binding of the optional outside open-dialog library
// "libTabrimex.so" (its entry points: imaging/TabrimexAbi.h). The library lets the user pick
// files of formats the program cannot read and hands over each file's picture; the
// read-and-convert dialog (imaging/DlgOBatch) converts those pictures into a target folder.
// Without a usable library that one route is off; nothing else depends on it.
//
// Where the library is looked for: beside the running program, then in the absolute folders
// of LD_LIBRARY_PATH, then in the dynamic loader's own folders (/etc/ld.so.conf and the usual
// library folders). Never in the current folder and never along PATH: a library planted where
// the program was started would run inside it. The file found is loaded by its absolute path.
//
// Ownership: the dialog owns one COpenSaveDll while it is open; the library stays loaded that
// long and is unloaded by FreeDll or the destructor. One library handle (TBXInit to
// TBXRelease) lives only during one run of EinlesenUndKonvertieren. GUI thread only.

#include "imaging/TabrimexAbi.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <functional>
#include <memory>

class QLibrary;
class QWidget;

/// One conversion job, built by the read-and-convert dialog, used by either route.
struct OBATCHDATEN
{
    /// Progress: files done, files in all, the text to show, the callback window.
    using Fortschritt = std::function<void(int nFertig, int nAnzahl, const QString& strText, QWidget* pWnd)>;

    QWidget* pOwner = nullptr; ///< the dialog; owner of the library's dialog
    QString strZielPath; ///< folder of the converted files
    QString strQuellPath; ///< folder the library's dialog starts in
    QString strZielExt; ///< ".bmp", ".gif", ".jpg", ".png" or ".tif"
    int nQuality = -1; ///< JPEG quality, -1 = the encoder's default
    Fortschritt pCallback; ///< may be empty
    QWidget* pCallbackWnd = nullptr; ///< passed to the callback; its Esc stops the run
    QPointer<QWidget> pFocusWnd; ///< had the focus before the run, gets it back afterwards
};

class COpenSaveDll
{
public:
    /// The library's file name.
    static constexpr const char* kDateiName = "libTabrimex.so";
    /// Size of the path buffers handed to the library (PATH_MAX).
    static constexpr uint32_t kPfadPuffer = 4096;

    COpenSaveDll();
    virtual ~COpenSaveDll();
    COpenSaveDll(const COpenSaveDll&) = delete;
    COpenSaveDll& operator=(const COpenSaveDll&) = delete;

    /// True when the library file is found where it may be looked for (see above).
    static bool IsDllVorhanden();
    /// The absolute path of the library file that would be loaded; empty when none.
    static QString FindeDll();
    /// The folders searched, in order (the program's folder first).
    static QStringList SuchOrdner();
    /// The program's folder as the search sees it; tests point it elsewhere (empty: the real one).
    static void SetProgrammOrdner(const QString& strOrdner);

    /// Unloads a library loaded before, loads the one FindeDll names and looks up all thirteen
    /// entry points. It stays loaded only when all but TBXGetNextFileHBITMAP exist. True when
    /// it is usable.
    bool LoadDll();
    /// Unloads the library when one is loaded.
    void FreeDll();
    bool IsGeladen() const { return m_pLib != nullptr; }
    /// True when the optional TBXGetNextFileHBITMAP was found (it is never called).
    bool HatNextFileHBITMAP() const { return m_pfnGetNextFileHBITMAP != nullptr; }

    /// Lets the user pick files in the library's dialog and writes each delivered picture to
    /// the job's folder as <file name><target extension>. A file without a picture, with a
    /// picture that does not fit its block or the full-load budget, with a path longer than
    /// the buffer, or whose target this run has written already is listed in the error list
    /// (line 372) and the run goes on. The conversion runs under the long-operation pump; Esc
    /// in the callback window stops it after the current file. True when the run took place
    /// (also when stopped or with bad files); false without a library, when the dialog was
    /// not confirmed or a listing step failed.
    bool EinlesenUndKonvertieren(OBATCHDATEN& daten);

    /// The picture of a block the library handed over, or a null image when a field does not
    /// fit: a wrong magic, a side below 1 or above 65535, more pixels than the full-load
    /// budget, a stride below width x 4 or rows that reach past `nBlockBytes`. Reads nothing
    /// outside the block.
    static QImage BildAusBlock(const TBXBITMAP* pBlock, size_t nBlockBytes);
    /// Saves `bild`, converted from `strQuelle`, as the job's folder + the source's name
    /// without extension + the job's extension, quietly, replacing a file that was there
    /// before the run. A target in `geschrieben` (this run's targets so far) is not written
    /// again: false, as for a failed save; a written target is added.
    static bool SpeichereZiel(
        const QImage& bild, const QString& strQuelle, const OBATCHDATEN& daten, QSet<QString>& geschrieben);

private:
    std::unique_ptr<QLibrary> m_pLib;
    PFN_TBXInit m_pfnInit = nullptr;
    PFN_TBXRelease m_pfnRelease = nullptr;
    PFN_TBXDoModal m_pfnDoModal = nullptr;
    PFN_TBXGetPathName m_pfnGetPathName = nullptr;
    PFN_TBXGetStartPosition m_pfnGetStartPosition = nullptr;
    PFN_TBXGetNextPathName m_pfnGetNextPathName = nullptr;
    PFN_TBXGetFileName m_pfnGetFileName = nullptr;
    PFN_TBXGetFileTitle m_pfnGetFileTitle = nullptr;
    PFN_TBXGetFileExt m_pfnGetFileExt = nullptr;
    PFN_TBXGetFileHBITMAP m_pfnGetFileHBITMAP = nullptr;
    PFN_TBXGetNextFileHBITMAP m_pfnGetNextFileHBITMAP = nullptr;
    PFN_TBXGetNextPathNameAndFileHBITMAP m_pfnGetNextPathNameAndFileHBITMAP = nullptr;
    PFN_TBXClearRegistry m_pfnClearRegistry = nullptr;
};
