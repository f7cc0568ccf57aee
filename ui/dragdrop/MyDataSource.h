#pragma once
// CMyDataSource: the data of a picture drag, rendered when the drag starts.
//
// Three things are rendered by the active document (DragRenderer, each a byte array of its
// own, so no receiver ever hands in a block of unknown size) from the selection at that
// moment, and nothing reads the shown list after the drag has started:
//   - the program's picture block (the 16-bit count and the packed picture records, each
//     with the picture's full path) as MIME type MIME_EXPORTBILDER, byte for byte;
//   - the file list (a 20-byte head, then each full path in the file system's encoding
//     with its NUL, one more NUL) and the target names (UTF-16 little-endian, each with its
//     NUL, one more NUL, in the order of the file list): together they become
//     "text/uri-list" of local file URLs. Each file is offered under its target name
//     through CDragLinks (hard links in a private folder), else under its own path.
// A block with count 0 and an empty file list are not offered; when nothing is left there
// is nothing to drag.
//
// GUI thread (the renderers read the document).

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class CDragLinks;
class QMimeData;

/// What the data source needs of the active document. An empty function stands for a
/// missing document: that format is not rendered.
struct DragRenderer
{
    /// The picture block of the selected pictures (the document's FillExportBilder).
    std::function<QByteArray()> exportBilder;
    /// The file list of the selected pictures (FillDropFiles).
    std::function<QByteArray()> dropFiles;
    /// The target names in the order of the file list (FillFileNameMapW).
    std::function<QByteArray()> fileNameMap;
};

class CMyDataSource
{
public:
    /// The MIME type of the program's picture block.
    static constexpr const char* MIME_EXPORTBILDER = "application/x-korvinax-exportbilder";
    /// The MIME type of the file list.
    static constexpr const char* MIME_URILIST = "text/uri-list";
    /// Size of the file list's head, and its first field (the offset of the first path).
    static constexpr int DROPFILES_KOPF = 20;

    /// Renders the drag data now. `pLinks` gives the files their target names (null: the
    /// plain paths). Null when there is nothing to offer.
    static std::unique_ptr<QMimeData> Render(const DragRenderer& renderer, CDragLinks* pLinks);

    /// The paths of a file list; empty when the head is not the one described above (offset
    /// field, narrow characters) or the list is not ended inside the bytes.
    static QStringList DropFilesPfade(const QByteArray& block);
    /// The names of a name map; a map not ended inside the bytes gives the names complete
    /// before that point.
    static QStringList FileNameMapNamen(const QByteArray& map);
};
