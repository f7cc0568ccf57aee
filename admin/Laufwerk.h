#pragma once
// The computer's drives as the drive dialogs list them. Linux has no drive letters: a drive is
// a mounted file system that holds files (proc, sysfs, cgroups and the like are left out), its
// root is its mount point, and a drive list text is the mount points each followed by ";".
//
// Reading the list touches only /proc/self/mountinfo and /sys, never the mounted file systems
// themselves, so a hung network mount cannot block it; asking a mount for its free space can
// block and belongs on a worker (CDlgFreeSpeicher). The parsing and the kinds are pure
// functions over texts so tests feed them fixtures. Any thread.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <optional>

/// One mounted file system.
struct LAUFWERK
{
    /// The drive kinds of the lists; the numbers are the strings of their texts.
    enum Art : int {
        ART_UNBEKANNT = 0,
        ART_WECHSEL = 614, ///< "Diskette / Wechselplatte"
        ART_FEST = 615, ///< "lokale Festplatte"
        ART_NETZ = 616, ///< "Netzwerklaufwerk"
        ART_CD = 617, ///< "CD / DVD  Laufwerk"
        ART_RAM = 618, ///< "RAM Laufwerk"
    };

    QString strWurzel; ///< the mount point (the drive's root)
    QString strTyp; ///< the file-system type ("ext4", "nfs4", "fuse.sshfs")
    QString strQuelle; ///< what is mounted ("/dev/sda1", "server:/export")
    int nMajor = 0; ///< device number of the file system
    int nMinor = 0;
    Art art = ART_UNBEKANNT;
};

class CLaufwerk
{
public:
    /// Whether the block device major:minor is a removable medium; empty when unknown.
    using WechselAbfrage = std::function<std::optional<bool>(int nMajor, int nMinor)>;

    /// The drives of a mountinfo text, in its order; a mount point mounted again later
    /// counts once, at its first place, with the later (visible) file system. Pseudo file
    /// systems and the system's own runtime mounts are left out.
    static QList<LAUFWERK> AusMountinfo(const QString& strMountinfo, const WechselAbfrage& wechsel);
    /// The drives of this process (/proc/self/mountinfo, removability from /sys).
    static QList<LAUFWERK> Liste();

    /// True for file-system types that are no drive (proc, sysfs, cgroup ...).
    static bool IstPseudo(const QString& strTyp);
    /// The kind of a file system of type `strTyp` on device major:minor.
    static LAUFWERK::Art ArtVon(const QString& strTyp, int nMajor, int nMinor, const WechselAbfrage& wechsel);
    /// The kind's text (empty for an unknown kind).
    static QString ArtText(LAUFWERK::Art art);
    /// Reads /sys/dev/block/M:m/removable (the whole disk's value for a partition).
    static std::optional<bool> WechselAusSys(int nMajor, int nMinor);

    /// The volume labels of the block devices, by device path, from the links of
    /// `strVerzeichnis` (/dev/disk/by-label), their names decoded ("\x20" = space).
    static QHash<QString, QString> Bezeichnungen(
        const QString& strVerzeichnis = QStringLiteral("/dev/disk/by-label"));

    /// The ";"-separated fields of a drive list text, empty fields dropped.
    static QStringList Felder(const QString& strLaufwerke);
    /// True when `strWurzel` is one of the fields of `strLaufwerke` (whole mount points,
    /// a trailing "/" of a field ignored, "/" alone kept).
    static bool InListe(const QString& strWurzel, const QString& strLaufwerke);

    /// The free-space text of the lists: at least 1 MB in MB with "." between groups of three
    /// digits and " MByte", below that in KB with " KByte", unknown (empty) as "unbestimmt".
    static QString FreiText(std::optional<quint64> nBytes);
};
