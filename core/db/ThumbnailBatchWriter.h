#pragma once
// Stores thumbnails that arrived from the thumbnail maker (core/image/ThumbnailMaker.h) in
// the database in one transaction, instead of one COMMIT (and one sync of the file) per
// picture. The caller collects what the maker delivered (its picture records found by the
// id of each job) and hands the batch over when the maker says allMade, or every few dozen
// pictures while a long import runs.
//
// Main thread only, like CKuvo: the maker's workers never write the database.

#include <QtGui/QImage>
#include <vector>

class CBild;
class CKuvo;

class ThumbnailBatchWriter
{
public:
    /// One delivered thumbnail and the picture it belongs to (key and slot 7 name the row
    /// and the database, as CKuvo::WriteThumbnail reads them).
    struct Entry
    {
        const CBild* bild = nullptr;
        QImage thumbnail;
    };

    /// Writes every entry with a picture and a thumbnail through CKuvo::WriteThumbnail
    /// between one CKuvo::BeginTransaction and its CommitTransaction; entries without
    /// either are passed over. True when the transaction started, every write succeeded
    /// and the COMMIT succeeded. A failed COMMIT is shown by CKuvo and rolls the whole batch
    /// back (false: nothing of it is stored, the pictures keep their thumbnails in memory);
    /// a single failed write keeps the others. A batch with nothing to write touches nothing and is true.
    static bool Write(CKuvo& kuvo, const std::vector<Entry>& entries);
};
