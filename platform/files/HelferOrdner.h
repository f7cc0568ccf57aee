#pragma once
// The private per-user folder the update helpers are written to: the updater with its job
// under fixed names, and each run of the version-check program in a fresh subfolder.
//
// Where: "<XDG_RUNTIME_DIR>/korvinax" when the runtime folder is an absolute path to a real
// directory of this user that group and others cannot write, on a file system that lets programs
// run (some systems mount the runtime folder "noexec", and the helpers are programs); otherwise
// "<cache folder>/korvinax"
// (QStandardPaths' generic cache location). There is no fallback to the shared temporary folder:
// another user could plant or redirect files there.
//
// The folder is used only while it is a real directory (not a symbolic link) owned by this user
// with mode exactly 0700; anything else at its place is refused and left alone. Files inside are
// created exclusively and never through a link; every access below goes through descriptors of
// the checked folders (openat with O_NOFOLLOW), so a name swapped between check and use cannot
// lead elsewhere.
//
// Main thread or any thread: the object holds only its path; nothing is cached between calls.

#include <QtCore/QString>
#include <sys/types.h>

class HelferOrdner
{
public:
    /// The folder's name below the runtime or cache folder.
    static constexpr char kName[] = "korvinax";

    /// The folder as the environment says now (see above); empty when neither the runtime
    /// folder nor a cache folder is known.
    static QString Standardpfad();

    /// False when `pfad` lies on a file system mounted without the right to run programs
    /// (statvfs ST_NOEXEC); true otherwise, also when that cannot be told.
    static bool IstAusfuehrbar(const QString& pfad);

    /// Pure choice: "<xdgValue>/korvinax" when `xdgUsable`, else "<cacheFolder>/korvinax";
    /// empty when the chosen base is not an absolute path.
    static QString WaehlePfad(const QString& xdgValue, bool xdgUsable, const QString& cacheFolder);

    /// `pfad` is the private folder itself (tests give one inside a temporary folder).
    explicit HelferOrdner(const QString& pfad);

    QString Pfad() const { return m_pfad; }

    /// Checks the folder and, with `bAnlegen`, creates it first when it is missing (mode 0700; the
    /// parent is created when missing). True when it is a real directory of this user with mode
    /// 0700. A refused folder is left as it is; Fehler() says why (English, for traces).
    bool Oeffne(bool bAnlegen);
    QString Fehler() const { return m_fehler; }

    /// Creates the file `name` (a single component) inside the folder exclusively, never through
    /// a link, with `mode`. The descriptor (O_WRONLY | O_CLOEXEC) or -1 when the folder fails its
    /// check or the name exists.
    int ErzeugeDatei(const QString& name, mode_t mode) const;

    /// Removes the entry `name` (a single component) unless it is a folder; a symbolic link is
    /// removed itself, never what it points to. 1 = a regular file was removed, 0 = there was no
    /// such entry, or it was something else that was removed, -1 = it could not be removed
    /// (a folder, or the folder failed its check).
    int EntferneEintrag(const QString& name) const;

    /// Creates a fresh subfolder "<praefix>XXXXXX" (mkdtemp, mode 0700) and returns its path
    /// without a trailing separator; empty when the folder fails its check.
    QString ErzeugeUnterordner(const QString& praefix) const;

    /// What LoescheHelferdatei did.
    enum class Loeschen {
        Geloescht, ///< the file was removed
        Fehlt, ///< the path has the right form, but no such file exists
        Abgelehnt, ///< not a regular file named `dateiname` in a "<praefix>XXXXXX" folder of this
                   ///< user directly inside this folder, or reached through a link
        Fehlgeschlagen, ///< a fitting file that could not be removed now (worth another try)
    };

    /// Removes the helper file `pfad` when it is a regular file of this user named `dateiname`
    /// inside a subfolder "<praefix>" + 6 characters (as ErzeugeUnterordner makes them) directly
    /// in this folder; nothing is followed through a link.
    Loeschen LoescheHelferdatei(const QString& pfad, const QString& praefix, const QString& dateiname) const;

    /// Removes the subfolder of the helper file `pfad` (same form as above) when it is empty;
    /// true when it was removed.
    bool EntferneHelferordner(const QString& pfad, const QString& praefix) const;

private:
    /// A descriptor of the checked folder (O_DIRECTORY | O_NOFOLLOW), or -1.
    int oeffneGeprueft() const;
    /// The subfolder name of a helper path of the right form, else empty.
    QString unterordnerVon(const QString& pfad, const QString& praefix, const QString& dateiname) const;

    QString m_pfad;
    QString m_fehler;
};
