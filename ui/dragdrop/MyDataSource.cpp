/*
 * Turns the document's byte blocks into the mime data of a drag. Render calls the renderers that
 * are set, passes the picture block on unchanged, and parses the file list into paths, which
 * CDragLinks may replace by links before they become URLs. The two parsers keep no state and work
 * on the bytes they are given.
 */
#include "ui/dragdrop/MyDataSource.h"

#include "ui/dragdrop/DragLinks.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>

namespace {

// Checks no length: the caller makes sure that offset + 4 lies inside the bytes.
quint32 u32(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

QStringList CMyDataSource::DropFilesPfade(const QByteArray& block)
{
    // The size test stands first because the reads at 0 and 16 need the whole head.
    if (block.size() < DROPFILES_KOPF || u32(block, 0) != quint32(DROPFILES_KOPF) || u32(block, 16) != 0)
        return {};
    QStringList pfade;
    qsizetype pos = DROPFILES_KOPF;
    for (;;) {
        const qsizetype ende = block.indexOf('\0', pos);
        // A path without its NUL discards the complete ones before it too.
        if (ende < 0)
            return {};
        // An empty entry is the end mark. For "a", "b" after the head the paths start at 20 and
        // 22, and the NUL at 24 ends the list.
        if (ende == pos)
            return pfade;
        pfade.append(QFile::decodeName(block.mid(pos, ende - pos)));
        pos = ende + 1;
    }
}

QStringList CMyDataSource::FileNameMapNamen(const QByteArray& map)
{
    QStringList namen;
    // An odd last byte is dropped: 7 bytes give 3 units.
    const qsizetype zeichen = map.size() / 2;
    QString name;
    for (qsizetype i = 0; i < zeichen; ++i) {
        const char16_t c = qFromLittleEndian<quint16>(map.constData() + 2 * i);
        if (c != 0) {
            name.append(QChar(c));
            continue;
        }
        if (name.isEmpty())
            break;
        namen.append(name);
        name.clear();
    }
    return namen;
}

std::unique_ptr<QMimeData> CMyDataSource::Render(const DragRenderer& renderer, CDragLinks* pLinks)
{
    auto daten = std::make_unique<QMimeData>();
    bool bEtwas = false;

    if (renderer.exportBilder) {
        const QByteArray block = renderer.exportBilder();
        if (block.size() >= 2 && qFromLittleEndian<quint16>(block.constData()) > 0) {
            daten->setData(QString::fromLatin1(MIME_EXPORTBILDER), block);
            bEtwas = true;
        }
    }

    if (renderer.dropFiles) {
        QStringList pfade = DropFilesPfade(renderer.dropFiles());
        if (!pfade.isEmpty()) {
            // Names and paths are matched by position.
            if (pLinks && renderer.fileNameMap)
                pfade = pLinks->Anbieten(pfade, FileNameMapNamen(renderer.fileNameMap()));
            QList<QUrl> urls;
            urls.reserve(pfade.size());
            for (const QString& strPfad : pfade)
                urls.append(QUrl::fromLocalFile(strPfad));
            daten->setUrls(urls);
            bEtwas = true;
        }
    }

    if (!bEtwas)
        return nullptr;
    return daten;
}
