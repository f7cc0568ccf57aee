/*
 * Turns the kernel's mount table into a list of drives and gives each a kind and texts for
 * display. Liste reads the table and passes it to AusMountinfo, which decodes each line, drops
 * what is no drive, settles mounts stacked on one point and asks ArtVon for the kind. ArtVon in
 * turn uses the removability query it was handed, WechselAusSys in the live case. The remaining
 * functions stand alone: volume labels by device path, drive list texts and the free-space text.
 * No state is kept between calls.
 */
#include "admin/Laufwerk.h"

#include "core/util/UtilDatum.h"
#include "resources/StringTable.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// mountinfo escapes blanks, tabs, line feeds and backslashes in paths as octal "\ooo".
QString Entschluesseln(const QString& feld)
{
    QString out;
    out.reserve(feld.size());
    for (qsizetype i = 0; i < feld.size(); ++i) {
        // A full escape needs three characters after the backslash: "\040" is read as octal 40,
        // code 32, and becomes a blank. Anything that does not parse as octal is kept as it
        // stands.
        if (feld[i] == u'\\' && i + 3 < feld.size()) {
            bool ok = false;
            const int code = feld.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(QChar(code));
                i += 3;
                continue;
            }
        }
        out.append(feld[i]);
    }
    return out;
}

// The system's own runtime mounts: a tmpfs there is scratch space of the system, no drive.
bool IstSystemOrt(const QString& wurzel)
{
    // /run/media must be tested before the loop, where "/run" would otherwise take the media
    // mounted below it for system mounts.
    static const QString kOrte[] = { u"/proc"_s, u"/sys"_s, u"/dev"_s, u"/run"_s };
    if (wurzel.startsWith(u"/run/media/"_s))
        return false;
    for (const QString& ort : kOrte) {
        // The added slash keeps the match to whole path parts: "/dev/shm" counts, "/devel" does
        // not.
        if (wurzel == ort || wurzel.startsWith(ort + u'/'))
            return true;
    }
    return false;
}

} // namespace

bool CLaufwerk::IstPseudo(const QString& strTyp)
{
    static const QStringList kPseudo = { u"proc"_s, u"sysfs"_s, u"devtmpfs"_s, u"devpts"_s, u"securityfs"_s,
        u"cgroup"_s, u"cgroup2"_s, u"pstore"_s, u"bpf"_s, u"debugfs"_s, u"tracefs"_s, u"hugetlbfs"_s,
        u"mqueue"_s, u"configfs"_s, u"fusectl"_s, u"autofs"_s, u"binfmt_misc"_s, u"rpc_pipefs"_s,
        u"efivarfs"_s, u"nsfs"_s, u"selinuxfs"_s, u"squashfs"_s, u"fuse.gvfsd-fuse"_s, u"fuse.portal"_s,
        u"fuse.lxcfs"_s, u"nfsd"_s, u"ramfs"_s };
    return kPseudo.contains(strTyp);
}

LAUFWERK::Art CLaufwerk::ArtVon(const QString& strTyp, int nMajor, int nMinor, const WechselAbfrage& wechsel)
{
    // The order of the tests matters. Network, optical and RAM types are settled by name, before
    // the device number is looked at, so the removability query runs just for what is left with a
    // real block device.
    static const QStringList kNetz
        = { u"nfs"_s, u"nfs4"_s, u"cifs"_s, u"smb3"_s, u"smbfs"_s, u"fuse.sshfs"_s, u"sshfs"_s, u"9p"_s,
              u"ceph"_s, u"glusterfs"_s, u"fuse.glusterfs"_s, u"afs"_s, u"davfs"_s, u"fuse.davfs2"_s };
    // These types can report major number 0 although they hold local files, so the device number
    // cannot identify them.
    static const QStringList kFestOhneGeraet = { u"btrfs"_s, u"zfs"_s, u"overlay"_s, u"bcachefs"_s };
    if (kNetz.contains(strTyp))
        return LAUFWERK::ART_NETZ;
    if (strTyp == u"iso9660"_s || strTyp == u"udf"_s)
        return LAUFWERK::ART_CD;
    if (strTyp == u"tmpfs"_s)
        return LAUFWERK::ART_RAM;
    if (nMajor != 0) {
        // Without a query, or when it has no answer, the drive counts as a fixed disk.
        const std::optional<bool> istWechsel = wechsel ? wechsel(nMajor, nMinor) : std::nullopt;
        return istWechsel.value_or(false) ? LAUFWERK::ART_WECHSEL : LAUFWERK::ART_FEST;
    }
    if (kFestOhneGeraet.contains(strTyp))
        return LAUFWERK::ART_FEST;
    return LAUFWERK::ART_UNBEKANNT;
}

QString CLaufwerk::ArtText(LAUFWERK::Art art)
{
    // The enum value is itself the string number, so a new kind needs a string under the same
    // number.
    return art == LAUFWERK::ART_UNBEKANNT ? QString() : StringTable::load(art);
}

QList<LAUFWERK> CLaufwerk::AusMountinfo(const QString& strMountinfo, const WechselAbfrage& wechsel)
{
    QList<LAUFWERK> liste;
    const QStringList zeilen = strMountinfo.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& zeile : zeilen) {
        // "id parent major:minor root mountpoint options [optional ...] - type source superoptions"
        const QStringList f = zeile.split(u' ', Qt::SkipEmptyParts);
        // The number of optional fields varies, so the "-" is searched from index 6 on. In "36 35
        // 98:0 / /mnt/a rw master:1 - ext4 /dev/sda1 rw" it stands at 7, which puts the type at 8
        // and the source at 9.
        const qsizetype trenner = f.indexOf(u"-"_s, 6);
        if (f.size() < 7 || trenner < 0 || trenner + 2 >= f.size())
            continue;
        const QStringList geraet = f[2].split(u':');
        if (geraet.size() != 2)
            continue;
        LAUFWERK lw;
        lw.nMajor = geraet[0].toInt();
        lw.nMinor = geraet[1].toInt();
        lw.strWurzel = Entschluesseln(f[4]);
        lw.strTyp = f[trenner + 1];
        lw.strQuelle = Entschluesseln(f[trenner + 2]);
        if (!lw.strWurzel.startsWith(u'/'))
            continue;
        // A later mount over the same point hides the earlier one.
        const auto gleich = std::find_if(
            liste.begin(), liste.end(), [&](const LAUFWERK& l) { return l.strWurzel == lw.strWurzel; });
        const bool zeigen = !IstPseudo(lw.strTyp) && !(IstSystemOrt(lw.strWurzel) && lw.strWurzel != u"/"_s);
        // An earlier mount on the same point is no longer reachable. A drive replaces it in its
        // place; a pseudo file system removes it without a successor.
        if (gleich != liste.end()) {
            if (zeigen) {
                lw.art = ArtVon(lw.strTyp, lw.nMajor, lw.nMinor, wechsel);
                *gleich = lw;
            } else {
                liste.erase(gleich);
            }
            continue;
        }
        if (!zeigen)
            continue;
        lw.art = ArtVon(lw.strTyp, lw.nMajor, lw.nMinor, wechsel);
        liste.append(lw);
    }
    return liste;
}

std::optional<bool> CLaufwerk::WechselAusSys(int nMajor, int nMinor)
{
    const QString geraet = u"/sys/dev/block/%1:%2"_s.arg(nMajor).arg(nMinor);
    // A partition has no "removable" file of its own. The entry under /sys/dev/block is a link,
    // and ".." is resolved from its target, so for a partition the second path reaches the disk's
    // folder. The first file that opens decides.
    for (const QString& datei : { geraet + u"/removable"_s, geraet + u"/../removable"_s }) {
        QFile f(datei);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed() == "1";
    }
    return std::nullopt;
}

QList<LAUFWERK> CLaufwerk::Liste()
{
    QFile f(u"/proc/self/mountinfo"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return AusMountinfo(QString::fromUtf8(f.readAll()), &CLaufwerk::WechselAusSys);
}

QHash<QString, QString> CLaufwerk::Bezeichnungen(const QString& strVerzeichnis)
{
    QHash<QString, QString> namen;
    // The links point to block devices, which QDir lists only with the System filter.
    const QFileInfoList links
        = QDir(strVerzeichnis).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& link : links) {
        if (!link.isSymLink())
            continue;
        // udev writes unsafe characters of a label as "\xHH".
        const QString name = link.fileName();
        // Bytes are collected first and decoded as UTF-8 at the end, because one character may be
        // spread over several escapes: "\xc3\xa4" gives two bytes and a single "ä".
        QByteArray bytes;
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (name[i] == u'\\' && i + 3 < name.size() && name[i + 1] == u'x') {
                bool ok = false;
                const int code = name.mid(i + 2, 2).toInt(&ok, 16);
                if (ok) {
                    bytes.append(char(code));
                    i += 3;
                    continue;
                }
            }
            bytes.append(name.mid(i, 1).toUtf8());
        }
        // The key is the link's resolved target, such as "/dev/sda1". When two links lead to the
        // same device, the one listed later wins.
        namen.insert(link.canonicalFilePath(), QString::fromUtf8(bytes));
    }
    return namen;
}

QStringList CLaufwerk::Felder(const QString& strLaufwerke)
{
    return strLaufwerke.split(u';', Qt::SkipEmptyParts);
}

bool CLaufwerk::InListe(const QString& strWurzel, const QString& strLaufwerke)
{
    for (QString feld : Felder(strLaufwerke)) {
        // Only the field is trimmed; strWurzel must come without a trailing slash, as mount points
        // do. "/media/a/" therefore matches "/media/a" but not "/media/ab".
        while (feld.size() > 1 && feld.endsWith(u'/'))
            feld.chop(1);
        if (feld == strWurzel)
            return true;
    }
    return false;
}

QString CLaufwerk::FreiText(std::optional<quint64> nBytes)
{
    if (!nBytes)
        return StringTable::load(307);
    // Both shifts round down: 1572864 bytes show as 1 MB, 1048575 bytes give 0 here and fall
    // through to 1023 KB, and less than 1024 bytes show as 0 KB.
    const quint64 mb = *nBytes >> 20;
    if (mb >= 1)
        return CUtilDatum::FormatNumber(mb) + u" MByte"_s;
    return CUtilDatum::FormatNumber(*nBytes >> 10) + u" KByte"_s;
}
