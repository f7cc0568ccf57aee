#pragma once
// The document fake of the picture-record tests and benchmarks (IBildDokument): records the
// calls that delete or store something, answers them as told, lays out store paths of the
// databases it is given ("" at /db and "B" at /other unless told otherwise; every other key is
// unknown), keeps stored thumbnails as told and stores new pictures in a folder of the test.
// Install it as DocumentServices::pictureDocument. A test that needs another answer derives
// from it and overrides only that.

#include "core/record/Bild.h"
#include "core/record/BildServices.h"

#include <QtCore/QDir>
#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeBildDokument : public IBildDokument
{
public:
    bool deleteBildOk = true;
    bool removeBildOk = true;
    bool deleteFileOk = true;
    bool writable = true;
    /// The database folders by key ("" is the open database); GetBildPath lays out the store
    /// below them. Cleared, every path is empty.
    std::map<QString, QString> folders { { QString(), QStringLiteral("/db") },
        { QStringLiteral("B"), QStringLiteral("/other") } };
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

    /// Storing a new picture (CBild::AddBitmapAsNewBild), with the interface's answers until
    /// told otherwise: whether the database keeps copies; the key AddBild hands out (0: it
    /// fails), how often it was asked and what it was given; where MakeBildPath puts the file
    /// (`storePath` when not null, else the store layout below `root`, its folder made; empty
    /// without a root); what the save dialog answers and how often it was shown; the view
    /// hints in order and the pictures appended to the shown list.
    struct Added
    {
        QString extension;
        bool hadThumbnail;
        QString dateiname;
    };
    bool keepsCopies = false;
    qint64 nextKey = 0;
    int addCalls = 0;
    std::vector<Added> added;
    QString root;
    QString storePath;
    QString dialogAnswer;
    bool dialogWithProperties = true;
    int dialogs = 0;
    QList<int> hints;
    std::vector<std::unique_ptr<CBild>> appended;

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
        const auto it = folders.find(dbKey);
        return it == folders.end() ? QString() : it->second;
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

    bool KeepsCopies() const override { return keepsCopies; }
    void UpdateAllViews(int hint) override { hints.append(hint); }
    qint64 AddBild(CBild& bild) override
    {
        ++addCalls;
        added.push_back({ bild.GetExtention(), bild.HasThumbnail(), bild.GetText(CBild::TEXT_DATEINAME) });
        if (nextKey != 0)
            bild.m_nKey = nextKey;
        return nextKey;
    }
    QString MakeBildPath(qint64 key, const QString& extension) override
    {
        if (!storePath.isNull())
            return storePath;
        if (root.isEmpty())
            return {};
        const QString folder = root + QString::asprintf("/%04lld", key / 1000);
        QDir().mkpath(folder);
        return folder + QString::asprintf("/%04lld.", key % 1000) + extension;
    }
    QString DlgBildSave(bool& withProperties) override
    {
        ++dialogs;
        withProperties = dialogWithProperties;
        return dialogAnswer;
    }
    void AppendBild(std::unique_ptr<CBild> bild) override { appended.push_back(std::move(bild)); }
};
