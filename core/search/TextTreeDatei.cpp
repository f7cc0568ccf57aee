#include "core/search/TextTreeDatei.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/Bilddatenhelper.h"
#include "platform/files/AtomicFile.h"
#include "platform/values/StoredText.h"
#include "resources/ResourceIds.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>

namespace TextTreeDatei {

QString GetTextTreeFileName(const PrivateProfile& programIni)
{
    // The value lists' file and the tree share their folder; only the name differs.
    const QString ini = CBilddatenhelper::GetKeyWortIniPath(programIni);
    if (ini.isEmpty())
        return {};
    const QString name = QString::fromLatin1(SettingsKeys::KeyWortIni);
    return ini.left(ini.size() - name.size()) + QString::fromLatin1(SettingsKeys::KeyWortTxt);
}

QString GetTextTreeFileName()
{
    const QString ini = CBilddatenhelper::GetKeyWortIniPath();
    if (ini.isEmpty())
        return {};
    const QString name = QString::fromLatin1(SettingsKeys::KeyWortIni);
    return ini.left(ini.size() - name.size()) + QString::fromLatin1(SettingsKeys::KeyWortTxt);
}

bool ExistTextTreeFile()
{
    const QString path = GetTextTreeFileName();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QStringList Decode(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype pos = 0;
    const bool utf8 = bytes.startsWith(StoredText::kUtf8Mark);
    if (utf8)
        pos = 3;
    QByteArray raw;
    while (pos < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', pos);
        const qsizetype end = nl < 0 ? bytes.size() : nl;
        raw = bytes.mid(pos, end - pos);
        raw.replace("\r", "");
        // A file that announces UTF-8 holds UTF-8 lines; a line that is not valid UTF-8 still
        // reads as a stored text.
        if (utf8 && StoredText::isValidUtf8(raw.constData(), raw.size()))
            lines.append(StoredText::fromUtf8(raw.constData(), raw.size()));
        else
            lines.append(StoredText::decode(raw));
        pos = end + 1;
    }
    return lines;
}

QByteArray Encode(const QStringList& lines)
{
    QByteArray out;
    if (lines.isEmpty())
        return out;
    QByteArray first = StoredText::encode(lines.first());
    if (first.startsWith(StoredText::kUtf8Mark)) {
        // Read again, the first line's mark would announce a UTF-8 file: write it as one.
        qsizetype total = 3;
        for (const QString& line : lines)
            total += line.size() * 3 + 2;
        out.reserve(total);
        out.append(StoredText::kUtf8Mark);
        for (const QString& line : lines) {
            out.append(line.toUtf8());
            out.append("\r\n", 2);
        }
        return out;
    }
    qsizetype total = 0;
    for (const QString& line : lines)
        total += line.size() + 2;
    out.reserve(total);
    out.append(first);
    out.append("\r\n", 2);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        out.append(StoredText::encode(lines[i]));
        out.append("\r\n", 2);
    }
    return out;
}

bool ReadTextTree(const QString& path, QStringList& lines)
{
    lines.clear();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QString fehler;
    if (info.isDir()) {
        fehler = qt_error_string(EISDIR);
    } else {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (file.error() == QFileDevice::NoError) {
                lines = Decode(bytes);
                return true;
            }
        }
        fehler = file.errorString();
    }
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_LESEFEHLER_DATEI, { path, fehler });
    return false;
}

bool WriteTextTree(const QString& path, const QStringList& lines)
{
    const QFileInfo info(path);
    // A write-protected file stays as it is, as every file the program writes.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner)) {
        ProgMessageBox(
            CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_NICHT_OEFFNEN, { path, qt_error_string(EACCES) });
        return false;
    }
    QString fehler;
    const QFileDevice::FileError error = AtomicFile::replace(path, Encode(lines), &fehler);
    if (error == QFileDevice::NoError)
        return true;
    if (error == QFileDevice::OpenError || error == QFileDevice::PermissionsError)
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_NICHT_OEFFNEN, { path, fehler });
    else
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_SCHREIBFEHLER, { path, fehler });
    return false;
}

} // namespace TextTreeDatei
