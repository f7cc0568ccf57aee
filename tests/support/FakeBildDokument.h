#pragma once
// The document fake of the picture-record tests (IBildDokument): records the calls that
// delete or store something, answers them as told, lays out store paths of two databases
// ("" at /db, "B" at /other; every other key is unknown) and keeps stored thumbnails as
// told. Install it as DocumentServices::pictureDocument. A test that needs other paths or the
// storing of new pictures derives from it and overrides only that.

#include "core/record/BildServices.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <string>
#include <vector>

class FakeBildDokument : public IBildDokument
{
public:
    bool deleteBildOk = true;
    bool removeBildOk = true;
    bool deleteFileOk = true;
    bool writable = true;
    /// Deleting calls as "DeleteBild <key> [<db>]", "RemoveBild", "DeleteFile <path>
    /// trash=<0|1> root=<root>", "DeleteAudioFile <path> trash=<0|1>".
    std::vector<std::string> calls;

    /// What ReadThumbnail finds (`stored` when Gelesen), how often it was asked, the sizes
    /// WriteThumbnail was given, what it answers (the interface's default: false) and the
    /// pictures LimitThumbnails was told about.
    ThumbnailStatus readStatus = ThumbnailStatus::Fehlt;
    QImage stored;
    int reads = 0;
    std::vector<QSize> writes;
    bool writeThumbnailOk = false;
    std::vector<CBild*> limits;

    bool DeleteBild(qint64 key, const QString& dbKey) override
    {
        calls.push_back("DeleteBild " + std::to_string(key) + " [" + dbKey.toStdString() + "]");
        return deleteBildOk;
    }
    bool RemoveBild(CBild*) override
    {
        calls.push_back("RemoveBild");
        return removeBildOk;
    }
    QString GetDBPath(const QString& dbKey) const override
    {
        if (dbKey.isEmpty())
            return QStringLiteral("/db");
        if (dbKey == u"B")
            return QStringLiteral("/other");
        return {};
    }
    QString GetBildPath(const QString& dbKey, qint64 key, const QString& extension) const override
    {
        const QString folder = GetDBPath(dbKey);
        if (key == 0 || folder.isEmpty())
            return {};
        return QStringLiteral("%1/%2/%3.%4")
            .arg(folder)
            .arg(key / 1000, 4, 10, QLatin1Char('0'))
            .arg(key % 1000, 4, 10, QLatin1Char('0'))
            .arg(extension);
    }
    bool IsDatenbankWritable() const override { return writable; }
    bool DeleteFile(const QString& path, bool toRecycleBin, const QString& allowedRootFolder) override
    {
        calls.push_back("DeleteFile " + path.toStdString() + " trash=" + std::to_string(toRecycleBin)
            + " root=" + allowedRootFolder.toStdString());
        return deleteFileOk;
    }
    bool DeleteAudioFile(const QString& picturePath, bool toRecycleBin) override
    {
        calls.push_back(
            "DeleteAudioFile " + picturePath.toStdString() + " trash=" + std::to_string(toRecycleBin));
        return true;
    }

    ThumbnailStatus ReadThumbnail(const CBild&, QImage& thumbnail) override
    {
        ++reads;
        thumbnail = readStatus == ThumbnailStatus::Gelesen ? stored : QImage();
        return readStatus;
    }
    bool WriteThumbnail(const CBild&, const QImage& thumbnail) override
    {
        writes.push_back(thumbnail.size());
        return writeThumbnailOk;
    }
    void LimitThumbnails(CBild* pBild) override { limits.push_back(pBild); }
};
