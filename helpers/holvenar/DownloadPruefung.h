#pragma once
// What the version-check program checks before a downloaded file may replace the installed
// program, and the texts its download page shows while it fetches.
//
// A download counts only when it is a program for this computer (ELF with the running program's
// class and machine), carries a version note equal to the version the content list offers and
// higher than the installed one, and, when the content list gives a hash after the version
// ("Korvinax.zip|1.4.0.2|sha256:<64 hex digits>|"), has that SHA-256.
//
// Pure functions over files and texts, and the running SHA-256 of a download; any thread.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <optional>

struct evp_md_ctx_st;

namespace DownloadPruefung {

/// Largest program file taken.
inline constexpr qint64 kMaxProgramm = qint64(512) << 20;

enum class Befund {
    Gut,
    KeinProgramm, ///< not an ELF file of this computer's class and machine
    FalscheVersion, ///< no version note, or not the offered one, or not higher than the installed
    FalscherHash, ///< the content list's hash does not match
};

/// A SHA-256 summed over pieces as they come (the download sums what it receives, so the file
/// need not be read again); OpenSSL's, which uses the processor's SHA instructions where it has them.
class CSumme
{
public:
    CSumme();
    ~CSumme();
    CSumme(const CSumme&) = delete;
    CSumme& operator=(const CSumme&) = delete;

    /// Starts over.
    void Neu();
    void Dazu(const char* pDaten, qint64 nBytes);
    /// The 32 bytes of what was added since Neu; starts over.
    QByteArray Ergebnis();

private:
    evp_md_ctx_st* m_pCtx = nullptr;
};

/// The SHA-256 of a whole file; nullopt when it cannot be read.
std::optional<QByteArray> DateiSumme(const QString& strDatei);

/// The SHA-256 (32 bytes) the content list gives for `strModul` right after its version; nullopt
/// when there is none (a malformed hash field counts as none).
std::optional<QByteArray> SucheHash(const QString& strInhalt, const QString& strModul);

/// Checks the downloaded `strDatei` against the offered version `strListe` ("a.b.c.d"), the
/// installed `strInstalliert` ("a,b,c,d") and `hash`; `strEigenes` is the running program whose
/// class and machine the file must have. `dateiSumme` is the file's SHA-256 when the download
/// summed it as it wrote it; without it the file is read for the hash.
Befund Pruefe(const QString& strDatei, const QString& strListe, const QString& strInstalliert,
    const std::optional<QByteArray>& hash, const QString& strEigenes = QStringLiteral("/proc/self/exe"),
    const std::optional<QByteArray>& dateiSumme = std::nullopt);

/// "Dateigröße: %d KB" (whole KB).
QString Dateigroesse(qint64 nBytes);
/// "%d %%" of `nGelesen` out of `nGesamt` (0 without a size).
QString Prozent(qint64 nGelesen, qint64 nGesamt);
/// "Geschwindigkeit: %0.1f KB/Sec" over the whole seconds of `nMs`; 0.0 under one second.
QString Geschwindigkeit(qint64 nBytes, qint64 nMs);

} // namespace DownloadPruefung
