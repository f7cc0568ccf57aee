#pragma once
// CKuvoDokument: the database side of the document as picture records see it
// (IBildDokument, core/record/BildServices.h), over the document's database access object and
// its shown list. The document owns one beside the two and the program installs it as
// DocumentServices::pictureDocument; both must outlive it.
//
// Everything that names a database by a picture's slot 7 goes to CKuvo, which reaches
// pictures of other databases without switching the open one: an empty slot 7 always
// means the document's database. Files are deleted only inside the folder the caller
// allows.
//
// Main thread only.

#include "core/record/BildServices.h"

class CBildArray;
class CKuvo;

class CKuvoDokument : public IBildDokument
{
public:
    CKuvoDokument(CKuvo& kuvo, CBildArray& bildArray);

    /// CKuvo::DeleteBild of the key in the database `dbKey`.
    bool DeleteBild(qint64 key, const QString& dbKey) override;
    /// Takes the picture out of the shown list (not deleted).
    bool RemoveBild(CBild* pBild) override;
    /// CKuvo::GetBildPath.
    QString GetBildPath(const QString& dbKey, qint64 key, const QString& extension) const override;
    /// The open database's folder for an empty key, else the registered folder.
    QString GetDBPath(const QString& dbKey) const override;
    /// A database is open and not read-only.
    bool IsDatenbankWritable() const override;
    /// Deletes `path` through CUtil::DeleteFileAndDirectory; with a root, only a file
    /// inside it (symbolic links resolved), and its folder goes too when that is left
    /// empty below the root. True at once when there is no such file.
    bool DeleteFile(const QString& path, bool toRecycleBin, const QString& allowedRootFolder) override;
    /// Deletes the audio file beside `picturePath` (".wav", else ".mp3", also when the
    /// name differs in case). Beside a store file its emptied store folder goes too;
    /// beside any other file only the file.
    bool DeleteAudioFile(const QString& picturePath, bool toRecycleBin) override;
    /// CKuvo::ReadThumbnailOhneWechsel: the open database stays.
    ThumbnailStatus ReadThumbnail(const CBild& bild, QImage& thumbnail) override;
    /// CKuvo::WriteThumbnail.
    bool WriteThumbnail(const CBild& bild, const QImage& thumbnail) override;
    /// CBildArray::LimitThumbnails of the shown list.
    void LimitThumbnails(CBild* pBild) override;
    /// CBildArray::ThumbnailFreigegeben of the shown list.
    void ThumbnailFreigegeben(CBild* pBild) override;
    /// A database is open and does not only link to files elsewhere (CKuvo::IsLink).
    bool KeepsCopies() const override;
    /// Through the shown list's document (CBildArray::GetDokument); nothing without one.
    void UpdateAllViews(int hint) override;
    /// CKuvo::AddBild.
    qint64 AddBild(CBild& bild) override;
    /// CKuvo::MakeBildPath.
    QString MakeBildPath(qint64 key, const QString& extension) override;
    /// Appends to the shown list and shows its new size in the picture-count pane.
    void AppendBild(std::unique_ptr<CBild> bild) override;
    // DlgBildSave keeps the default (cancelled): the dialog belongs to the shell's
    // document, which overrides it.

private:
    CKuvo& m_Kuvo;
    CBildArray& m_BildArray;
};
