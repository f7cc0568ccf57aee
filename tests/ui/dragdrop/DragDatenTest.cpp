/*
 * Checks what a picture drag hands over and how the drag source treats actions and answers. A fake
 * document supplies three renderer callbacks; CMyDataSource::Render runs them once at the start
 * and packs the results into mime data, while CDragLinks offers the files under their target names
 * as hard links in a private folder. Other tests feed hand-built bytes to the two readers for file
 * list and name map. The DragQuelle tests cover cursor and hint, the mapping of a target's answer,
 * and a whole drag whose loop is replaced by a callback.
 */
#include "ui/dragdrop/DragLinks.h"
#include "ui/dragdrop/MyDataSource.h"
#include "ui/dragdrop/MyDropSource.h"

#include "core/exchange/ExportBild.h"
#include "core/record/Bild.h"
#include "tests/support/TempTree.h"
#include "ui/UiIds.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>
#include <QtGui/QDrag>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <list>
#include <memory>
#include <sys/stat.h>

namespace {

// The document as the data source sees it: pictures with files, a selection, and the three
// renderers in the document's layouts. Counts how often each renderer ran.
class FakeDokument
{
public:
    struct Bild
    {
        CBild bild;
        QString strPfad; ///< the picture file
        QString strZielName; ///< what the document's name map says for it
        bool bMarkiert = true;
    };

    std::list<Bild> bilder; // stable addresses for the block writer
    int nAufrufe = 0;

    // Returns the stored entry, so a caller can set bMarkiert in the same expression; the list
    // keeps the reference valid when more are added.
    Bild& Add(const QString& strPfad, const QString& strZielName, const QString& strBeschreibung = QString())
    {
        Bild& b = bilder.emplace_back();
        b.bild.SetText(strPfad, CBild::TEXT_DATEINAME);
        b.bild.SetText(strBeschreibung, CBild::TEXT_BESCHREIBUNG);
        b.strPfad = strPfad;
        b.strZielName = strZielName;
        return b;
    }

    QByteArray ExportBilder()
    {
        // Every call counts, also one made directly by a test.
        ++nAufrufe;
        // Holds pointers into the list, in list order. The other two renderers walk the same order
        // with the same filter, so the nth path and the nth name belong to the same picture.
        QList<const CBild*> markiert;
        for (const Bild& b : bilder) {
            if (b.bMarkiert)
                markiert.append(&b.bild);
        }
        QByteArray block;
        CUtilExport::MakeExportBilderBlock(markiert, block);
        return block;
    }
    QByteArray DropFiles()
    {
        ++nAufrufe;
        // The head is zero except for its first four bytes, which hold the offset where the list
        // begins. Each path ends with a zero byte and one more zero ends the list.
        QByteArray block(CMyDataSource::DROPFILES_KOPF, '\0');
        qToLittleEndian<quint32>(CMyDataSource::DROPFILES_KOPF, block.data());
        for (const Bild& b : bilder) {
            if (b.bMarkiert)
                block += QFile::encodeName(b.strPfad) + '\0';
        }
        return block + '\0';
    }
    QByteArray FileNameMap()
    {
        ++nAufrufe;
        QByteArray map;
        // Writes one UTF-16 unit with the low byte first, so 'ü' becomes FC 00.
        const auto zeichen = [&map](char16_t c) {
            map.append(char(c & 0xFF));
            map.append(char(c >> 8));
        };
        for (const Bild& b : bilder) {
            if (!b.bMarkiert)
                continue;
            for (QChar c : b.strZielName)
                zeichen(c.unicode());
            zeichen(0);
        }
        // An empty name, that is a lone zero unit, ends the map.
        zeichen(0);
        return map;
    }

    DragRenderer Renderer()
    {
        // The callbacks capture this, so the document has to outlive the renderer. Their order is
        // picture block, file list, name map.
        return { [this] { return ExportBilder(); }, [this] { return DropFiles(); },
            [this] { return FileNameMap(); } };
    }
};

ino_t inode(const QString& strPfad)
{
    struct stat st
    {
    };
    // 0 means that stat failed. Within one file system, equal inodes mean two names for the same
    // file.
    return ::stat(QFile::encodeName(strPfad).constData(), &st) == 0 ? st.st_ino : 0;
}

QStringList pfade(const QMimeData& daten)
{
    QStringList result;
    for (const QUrl& url : daten.urls()) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        result.append(url.toLocalFile());
    }
    return result;
}

} // namespace

TEST(DragDaten, RendersBlockAndNamedFilesOfTheSelectionAtTheStart)
{
    TempTree tree;
    struct Fall
    {
        int nMarkiert;
        QStringList namen; // the names the file manager gets
    };
    // Each case marks the first n pictures, and the expected names are the first n entries of the
    // name map.
    const Fall faelle[] = {
        { 1, { u"Bild.jpg"_qs } },
        { 3, { u"Bild.jpg"_qs, u"Bild_1.jpg"_qs, u"bild_2.JPG"_qs } },
        { 4, { u"Bild.jpg"_qs, u"Bild_1.jpg"_qs, u"bild_2.JPG"_qs, u"00120345.jpg"_qs } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.nMarkiert);
        FakeDokument dok;
        const QString dateien[]
            = { tree.write(u"a/Bild.jpg"_qs, "eins"), tree.write(u"b/Bild.jpg"_qs, "zwei"),
                  tree.write(u"c/bild.JPG"_qs, "drei"), tree.write(u"db/0012/0345.jpg"_qs, "vier") };
        // The document's names for stored names Bild.jpg, Bild.jpg, bild.JPG and a store file.
        const QStringList zielNamen { u"Bild.jpg"_qs, u"Bild_1.jpg"_qs, u"bild_2.JPG"_qs,
            u"00120345.jpg"_qs };
        // Marks by position: with nMarkiert 3, entries 0 to 2 are selected and entry 3 is not.
        for (int i = 0; i < 4; ++i)
            dok.Add(dateien[i], zielNamen[i], QStringLiteral("Text %1").arg(i)).bMarkiert
                = i < fall.nMarkiert;
        // Removes its links when it ends, so it has to live until the offered paths have been
        // checked.
        CDragLinks links({ tree.path() + u"/links"_qs });

        const std::unique_ptr<QMimeData> daten = CMyDataSource::Render(dok.Renderer(), &links);
        ASSERT_TRUE(daten);
        // Three runs in all for the three renderers: nothing is rendered twice.
        EXPECT_EQ(dok.nAufrufe, 3);
        // This comparison runs the renderer once more and raises the counter, so the check further
        // down starts from a fresh reading of it.
        EXPECT_EQ(daten->data(QString::fromLatin1(CMyDataSource::MIME_EXPORTBILDER)), dok.ExportBilder());
        // The block begins with the number of pictures as a 16-bit little-endian value.
        EXPECT_EQ(qFromLittleEndian<quint16>(
                      daten->data(QString::fromLatin1(CMyDataSource::MIME_EXPORTBILDER)).constData()),
            fall.nMarkiert);

        const QStringList angeboten = pfade(*daten);
        ASSERT_EQ(angeboten.size(), fall.nMarkiert);
        for (int i = 0; i < fall.nMarkiert; ++i) {
            const QFileInfo link(angeboten[i]);
            EXPECT_EQ(link.fileName(), fall.namen[i]);
            EXPECT_TRUE(angeboten[i].startsWith(links.Ordner().value(0) + u'/'));
            // The same file under another name: same bytes, same inode.
            EXPECT_EQ(inode(angeboten[i]), inode(dateien[i]));
            EXPECT_EQ(TempTree::read(angeboten[i]), TempTree::read(dateien[i]));
        }

        // Nothing reads the document after the start: a later change of the selection
        // leaves the drag's data as it was.
        const int nAufrufe = dok.nAufrufe;
        // The selection is emptied completely, so data rendered late would come out without any
        // file.
        for (FakeDokument::Bild& b : dok.bilder)
            b.bMarkiert = false;
        EXPECT_EQ(pfade(*daten), angeboten);
        EXPECT_EQ(dok.nAufrufe, nAufrufe);
    }
}

TEST(DragDaten, NoSelectionOrNoDocumentGivesNothingToDrag)
{
    TempTree tree;
    FakeDokument dok;
    // The file exists and only the mark is missing, so the empty selection alone decides the
    // result.
    dok.Add(tree.write(u"a.jpg"_qs, "x"), u"a.jpg"_qs).bMarkiert = false;
    CDragLinks links({ tree.path() });
    EXPECT_FALSE(CMyDataSource::Render(dok.Renderer(), &links));
    // A renderer without callbacks stands for having no document; Render has to notice this before
    // calling one.
    EXPECT_FALSE(CMyDataSource::Render(DragRenderer {}, &links));
    // Nothing to link: no private folder was made.
    EXPECT_TRUE(links.Ordner().isEmpty());
}

TEST(DragDaten, WithoutLinksOrNamesThePlainPathsAreOffered)
{
    TempTree tree;
    FakeDokument dok;
    const QString a = tree.write(u"0001/0002.jpg"_qs, "a");
    const QString b = tree.write(u"x/y.jpg"_qs, "b");
    const QString c = tree.file(u"fehlt.jpg"_qs); // listed by the document but gone
    dok.Add(a, u"00010002.jpg"_qs);
    // Used as a link name, this would lead out of the private folder.
    dok.Add(b, u"../y.jpg"_qs); // no plain file name
    dok.Add(c, u"fehlt.jpg"_qs);

    // No link object: the paths themselves.
    std::unique_ptr<QMimeData> daten = CMyDataSource::Render(dok.Renderer(), nullptr);
    ASSERT_TRUE(daten);
    // The missing file is listed too: without a link object the paths pass through unchecked and
    // in order.
    EXPECT_EQ(pfade(*daten), QStringList({ a, b, c }));

    // A link object: only the file with a good name and a file behind it gets a link.
    CDragLinks links({ tree.path() + u"/links"_qs });
    daten = CMyDataSource::Render(dok.Renderer(), &links);
    ASSERT_TRUE(daten);
    const QStringList angeboten = pfade(*daten);
    ASSERT_EQ(angeboten.size(), 3);
    EXPECT_EQ(QFileInfo(angeboten[0]).fileName(), u"00010002.jpg"_qs);
    // Right name but different path: this one is a link and not the stored file.
    EXPECT_NE(angeboten[0], a);
    // The fallback works file by file and keeps the positions, so one unusable entry does not cost
    // the others their links.
    EXPECT_EQ(angeboten[1], b);
    EXPECT_EQ(angeboten[2], c);

    // A base folder that cannot be made: the plain paths.
    CDragLinks ohneOrdner({ a + u"/kein-ordner"_qs });
    daten = CMyDataSource::Render(dok.Renderer(), &ohneOrdner);
    ASSERT_TRUE(daten);
    EXPECT_EQ(pfade(*daten), QStringList({ a, b, c }));
}

TEST(DragDaten, LinksAreGoneWhenTheirOwnerEnds)
{
    TempTree tree;
    const QString datei = tree.write(u"a/Bild.jpg"_qs, "bytes");
    // Declared outside the block so that the paths can still be checked after the link object has
    // ended.
    QStringList ordner;
    QStringList angeboten;
    {
        CDragLinks links({ tree.path() + u"/links"_qs });
        // Two drags of the same name: each has a folder of its own.
        angeboten
            = links.Anbieten({ datei }, { u"Bild.jpg"_qs }) + links.Anbieten({ datei }, { u"Bild.jpg"_qs });
        ordner = links.Ordner();
        // Both calls share one private folder for the base, yet the two paths differ although the
        // file name is the same.
        ASSERT_EQ(ordner.size(), 1);
        ASSERT_EQ(angeboten.size(), 2);
        EXPECT_NE(angeboten[0], angeboten[1]);
        EXPECT_TRUE(QFileInfo::exists(angeboten[0]));
        EXPECT_TRUE(QFileInfo::exists(angeboten[1]));
        // The mask leaves just the read bits of group and others, and neither may be set.
        EXPECT_EQ(
            QFileInfo(ordner[0]).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }
    // Removing a hard link takes away one name; the bytes stay as long as the picture file still
    // names them.
    EXPECT_FALSE(QFileInfo::exists(ordner[0]));
    EXPECT_FALSE(QFileInfo::exists(angeboten[0]));
    // The picture file itself stays.
    EXPECT_EQ(TempTree::read(datei), QByteArray("bytes"));
}

TEST(DragDaten, AFileOnAnotherFileSystemIsLinkedInTheNextBase)
{
    TempTree tree;
    const QString datei = tree.write(u"Bild.jpg"_qs, "bytes");
    struct stat a
    {
    }, b {};
    const QString strShm = u"/dev/shm"_qs;
    // Hard links cannot cross file systems, so the case exists only where the two device numbers
    // differ. Otherwise the test is skipped and not failed.
    if (::stat(QFile::encodeName(tree.path()).constData(), &a) != 0
        || ::stat(QFile::encodeName(strShm).constData(), &b) != 0 || a.st_dev == b.st_dev
        || !QFileInfo(strShm).isWritable())
        GTEST_SKIP() << "needs a writable /dev/shm on another file system than the temporary folder";

    // The bases are tried in order: linking in /dev/shm fails for this file, so the link has to
    // appear under the second one.
    CDragLinks links({ strShm, tree.path() + u"/links"_qs });
    const QStringList angeboten = links.Anbieten({ datei }, { u"Name.jpg"_qs });
    ASSERT_EQ(angeboten.size(), 1);
    EXPECT_TRUE(angeboten[0].startsWith(tree.path() + u"/links/"_qs));
    EXPECT_EQ(inode(angeboten[0]), inode(datei));
}

TEST(DragDaten, FileListAndNameMapAreReadOnlyWhenWellFormed)
{
    // Builds a 20-byte head with the list offset at byte 0 and the wide-character flag at byte 16,
    // followed by the list bytes.
    const auto liste = [](quint32 offset, quint32 breit, const QByteArray& rest) {
        QByteArray block(20, '\0');
        qToLittleEndian<quint32>(offset, block.data());
        qToLittleEndian<quint32>(breit, block.data() + 16);
        return block + rest;
    };
    struct Fall
    {
        const char* was;
        QByteArray block;
        QStringList pfade;
    };
    // Lengths are given explicitly because the lists contain zero bytes, at which a plain literal
    // would be cut. In "not ended" the first path is complete, yet the whole list is refused
    // because its end is missing.
    const Fall faelle[] = {
        { "two paths", liste(20, 0, QByteArray("/a/b.jpg\0/c.png\0\0", 18)),
            { u"/a/b.jpg"_qs, u"/c.png"_qs } },
        { "empty list", liste(20, 0, QByteArray("\0", 1)), {} },
        { "other offset", liste(24, 0, QByteArray("/a\0\0", 4)), {} },
        { "wide characters", liste(20, 1, QByteArray("/a\0\0", 4)), {} },
        { "not ended", liste(20, 0, QByteArray("/a\0/b", 5)), {} },
        { "short head", QByteArray(10, '\0'), {} },
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(CMyDataSource::DropFilesPfade(fall.block), fall.pfade) << fall.was;

    // "Bild" takes 8 bytes and its end 2, then "ü" takes 2 and its end 2, and the last 2 close the
    // map: 16 in all.
    const QByteArray map = QByteArray("B\0i\0l\0d\0\0\0\xfc\0\0\0\0\0", 16);
    EXPECT_EQ(CMyDataSource::FileNameMapNamen(map), QStringList({ u"Bild"_qs, u"ü"_qs }));
    // Cut off: only the names ended inside the bytes.
    EXPECT_EQ(CMyDataSource::FileNameMapNamen(map.left(10)), QStringList({ u"Bild"_qs }));
    // Ten bytes just include the end of "Bild"; nine cut that end in half, so not even the first
    // name counts.
    EXPECT_EQ(CMyDataSource::FileNameMapNamen(map.left(9)), QStringList());
}

TEST(DragQuelle, FeedbackOfCopyOnlyAndMovingDrags)
{
    using R = CMyDropSource::Rueckmeldung;
    using C = CMyDropSource::CursorArt;
    const Qt::DropActions kopie = Qt::CopyAction;
    const Qt::DropActions beide = Qt::CopyAction | Qt::MoveAction;
    struct Fall
    {
        Qt::DropAction vorgeschlagen;
        Qt::DropActions erlaubt;
        bool bAlt;
        // False means that the drag's own cursors are not available; the result is then
        // C::Standard.
        bool bCursor;
        R soll;
    };
    // Cursor and hint are decided separately: a move without own cursors still gives its hint.
    // Where moving is allowed, Alt turns a proposed copy into a move; in a copy-only drag it has
    // no effect. A refused drop shows the standard cursor and no hint.
    const Fall faelle[] = {
        // Copy-only: no hint ever, Alt changes nothing.
        { Qt::CopyAction, kopie, false, true, { C::Kopieren, 0 } },
        { Qt::CopyAction, kopie, true, true, { C::Kopieren, 0 } },
        { Qt::IgnoreAction, kopie, false, true, { C::Standard, 0 } },
        { Qt::CopyAction, kopie, false, false, { C::Standard, 0 } },
        { Qt::LinkAction, kopie, false, true, { C::Standard, 0 } },
        // A drag that may move keeps the red cursor and both hints reachable.
        { Qt::CopyAction, beide, false, true, { C::Kopieren, Res::IDS_HINWEIS_ALT_VERSCHIEBT } },
        { Qt::CopyAction, beide, true, true, { C::Verschieben, Res::IDS_HINWEIS_VERSCHIEBEN } },
        { Qt::MoveAction, beide, false, true, { C::Verschieben, Res::IDS_HINWEIS_VERSCHIEBEN } },
        { Qt::MoveAction, beide, false, false, { C::Standard, Res::IDS_HINWEIS_VERSCHIEBEN } },
        { Qt::IgnoreAction, beide, true, true, { C::Standard, 0 } },
    };
    for (const Fall& f : faelle) {
        const R ist = CMyDropSource::GiveFeedback(f.vorgeschlagen, f.erlaubt, f.bAlt, f.bCursor);
        EXPECT_EQ(ist, f.soll) << "action " << int(f.vorgeschlagen) << " allowed " << int(f.erlaubt)
                               << " alt " << f.bAlt << " cursors " << f.bCursor << " -> " << int(ist.cursor)
                               << "/" << ist.nHinweis;
    }
}

TEST(DragQuelle, AnAnswerOutsideTheAllowedActionsCountsAsCopy)
{
    struct Fall
    {
        Qt::DropAction antwort;
        Qt::DropActions erlaubt;
        Qt::DropAction soll;
    };
    // An answer outside the allowed set becomes a copy, but IgnoreAction stays as it is, so a
    // cancelled drag is not reported as a copy. A move survives only where moving was allowed.
    const Fall faelle[] = {
        { Qt::MoveAction, Qt::CopyAction, Qt::CopyAction },
        { Qt::LinkAction, Qt::CopyAction, Qt::CopyAction },
        { Qt::TargetMoveAction, Qt::CopyAction, Qt::CopyAction },
        { Qt::CopyAction, Qt::CopyAction, Qt::CopyAction },
        { Qt::IgnoreAction, Qt::CopyAction, Qt::IgnoreAction },
        { Qt::MoveAction, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(CMyDropSource::Ergebnis(f.antwort, f.erlaubt), f.soll)
            << int(f.antwort) << " " << int(f.erlaubt);
    // This is the set a real drag offers, so the last row above tests the mapping on its own.
    EXPECT_EQ(CMyDropSource::ERLAUBT, Qt::DropActions(Qt::CopyAction));
}

TEST(DragQuelle, TheDragOffersOnlyCopyAndAMoveAnswerEndsAsCopy)
{
    QWidget quelle;
    for (const Qt::DropAction antwort : { Qt::MoveAction, Qt::CopyAction, Qt::IgnoreAction }) {
        // Made anew in each round, because Ziehen takes the data over.
        auto daten = std::make_unique<QMimeData>();
        // The two bytes are a picture count of 1 in little-endian order.
        daten->setData(QString::fromLatin1(CMyDataSource::MIME_EXPORTBILDER), QByteArray("\x01\x00", 2));
        int nLaeufe = 0;
        // The callback takes the place of the drag loop: it sees the finished QDrag and the
        // allowed actions, and what it returns counts as the target's answer.
        const Qt::DropAction ergebnis
            = CMyDropSource::Ziehen(&quelle, std::move(daten), 12, [&](QDrag& drag, Qt::DropActions erlaubt) {
                  ++nLaeufe;
                  EXPECT_EQ(erlaubt, Qt::DropActions(Qt::CopyAction));
                  EXPECT_TRUE(
                      drag.mimeData()->hasFormat(QString::fromLatin1(CMyDataSource::MIME_EXPORTBILDER)));
                  EXPECT_EQ(drag.dragCursor(Qt::CopyAction).size(), QSize(66, 32));
                  // No cursor is set for moving, in keeping with a drag that offers only copying.
                  EXPECT_TRUE(drag.dragCursor(Qt::MoveAction).isNull());
                  return antwort; // the fake target's answer
              });
        EXPECT_EQ(nLaeufe, 1);
        // A move answer is reported as a copy, so the caller has no reason to remove the
        // originals.
        EXPECT_EQ(ergebnis, antwort == Qt::IgnoreAction ? Qt::IgnoreAction : Qt::CopyAction);
    }
    // Nothing to drag: no drag loop at all.
    int nLaeufe = 0;
    // Null data has to be caught before a QDrag is run; the result is the same as for a cancelled
    // drag.
    EXPECT_EQ(CMyDropSource::Ziehen(&quelle, nullptr, 1,
                  [&](QDrag&, Qt::DropActions) {
                      ++nLaeufe;
                      return Qt::CopyAction;
                  }),
        Qt::IgnoreAction);
    EXPECT_EQ(nLaeufe, 0);
}
