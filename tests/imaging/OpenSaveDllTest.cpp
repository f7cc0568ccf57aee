// The binding of the outside open-dialog library against a stand-in built with the tests
// (TabrimexTestBibliothek.cpp, three variants): where it is looked for and where not, which entry
// points it needs, a run over scripted choices (pictures written, files without a picture or with
// a damaged block or a path longer than the buffer listed, Esc, an earlier target of the same run
// kept), the failures before a run, and the checks of a picture block field by field.

#include "imaging/OpenSaveDll.h"
#include "imaging/ImagingIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QLibrary>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class OpenSaveDllTest : public BildbearbeitungFixture
{
protected:
    void TearDown() override
    {
        // The program folder is static in COpenSaveDll, so a folder left set here would carry over
        // into the next test.
        COpenSaveDll::SetProgrammOrdner({});
        // Null in tests that never call binde(). QLibrary's destructor leaves a loaded library in
        // place, so the reference is given back by hand.
        if (m_pSkriptLib)
            m_pSkriptLib->unload();
        BildbearbeitungFixture::TearDown();
    }

    static QString ordner(const char* variante)
    {
        // Each variant has a folder of its own with the library under the same file name, so
        // choosing a variant means choosing a folder.
        return testpaths::besideTestProgram(u"tabrimex/"_s + QString::fromLatin1(variante));
    }
    /// Binds `dll` to the stand-in `variante` and gives the stand-in its script.
    bool binde(COpenSaveDll& dll, const char* variante, const QByteArray& skript = {})
    {
        // The folder has to be set before LoadDll(), which searches it.
        COpenSaveDll::SetProgrammOrdner(ordner(variante));
        const bool bOk = dll.LoadDll();
        // The same file again: the loader hands out the module COpenSaveDll holds.
        m_pSkriptLib = std::make_unique<QLibrary>(ordner(variante) + u"/libTabrimex.so"_s);
        // resolve() loads the library itself if need be, so the script can be handed over even
        // when LoadDll() has refused the variant.
        auto pfn = reinterpret_cast<void (*)(const char*)>(m_pSkriptLib->resolve("TBXTestSkript"));
        EXPECT_NE(pfn, nullptr) << qPrintable(m_pSkriptLib->errorString());
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value, so the
        // expectation above does not stop here and the pointer is tested again.
        if (pfn)
            pfn(skript.constData());
        return bOk;
    }
    QString protokoll() const
    {
        // Needs an earlier binde(), which creates m_pSkriptLib. A library without this entry point
        // gives an empty string.
        auto pfn = reinterpret_cast<const char* (*)()>(m_pSkriptLib->resolve("TBXTestProtokoll"));
        return pfn ? QString::fromUtf8(pfn()) : QString();
    }

    QString quelle() const { return m_tmp.filePath(u"quelle"_s); }
    QString ziel() const { return m_tmp.filePath(u"ziel"_s); }
    // Sorted by name, so comparisons do not depend on the file system's order. A folder that does
    // not exist gives an empty list, which the tests without a run rely on.
    QStringList zielDateien() const { return QDir(ziel()).entryList(QDir::Files, QDir::Name); }
    /// A job into ziel() as PNG whose callback records "done/total text".
    OBATCHDATEN auftrag()
    {
        OBATCHDATEN d;
        d.pOwner = &m_fenster;
        d.strZielPath = ziel();
        d.strQuellPath = quelle();
        d.strZielExt = u".png"_s;
        d.pCallback = [this](int nFertig, int nAnzahl, const QString& strText, QWidget* pWnd) {
            EXPECT_EQ(pWnd, &m_fenster);
            // The text goes in last: a file name containing "%2" put in earlier would have that
            // marker filled by a later arg().
            m_meldungen.append(u"%1/%2 %3"_s.arg(nFertig).arg(nAnzahl).arg(strText));
            // The key is sent from inside the progress call, while the run is still going on.
            if (m_nEscBei == nFertig)
                QTest::keyClick(&m_fenster, Qt::Key_Escape);
        };
        d.pCallbackWnd = &m_fenster;
        return d;
    }
    QString zeile372(const QString& strPfad) const
    {
        // The wording comes from the string table, so the tests compare whole lines without
        // holding the text themselves.
        return StringTable::format(Res::IDS_OB_NICHT_KONVERTIERT, { strPfad });
    }

    std::unique_ptr<QLibrary> m_pSkriptLib;
    QWidget m_fenster;
    QStringList m_meldungen;
    // Finished count at which the callback presses Esc. Counts start at 0, so -1 keeps the key
    // off.
    int m_nEscBei = -1;
};

} // namespace

TEST_F(OpenSaveDllTest, ALibraryIsUsableWithAllEntryPointsButTheOptionalOne)
{
    // A missing required entry point makes the whole library unusable, a missing optional one only
    // turns off HatNextFileHBITMAP(). After a refused load both queries have to answer false.
    const struct
    {
        const char* variante;
        bool bVerwendbar;
        bool bNextFile;
    } faelle[] = {
        { "voll", true, true },
        { "ohne_nextfile", true, false },
        { "ohne_domodal", false, false },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.variante);
        COpenSaveDll::SetProgrammOrdner(ordner(f.variante));
        // Being found and being usable are separate answers: "ohne_domodal" is found here, yet
        // LoadDll() refuses it.
        EXPECT_TRUE(COpenSaveDll::IsDllVorhanden());
        EXPECT_EQ(COpenSaveDll::FindeDll(), ordner(f.variante) + u"/libTabrimex.so"_s);
        COpenSaveDll dll;
        EXPECT_EQ(dll.LoadDll(), f.bVerwendbar);
        EXPECT_EQ(dll.IsGeladen(), f.bVerwendbar);
        EXPECT_EQ(dll.HatNextFileHBITMAP(), f.bNextFile);
        // Also called for the refused variant, where it has to cope with having nothing to free.
        dll.FreeDll();
        EXPECT_FALSE(dll.IsGeladen());
    }
    // This folder is not created, so the search comes to a place without a library.
    COpenSaveDll::SetProgrammOrdner(m_tmp.filePath(u"leer"_s));
    EXPECT_FALSE(COpenSaveDll::IsDllVorhanden());
    COpenSaveDll dll;
    EXPECT_FALSE(dll.LoadDll());
    // The job is complete, so the missing library alone ends the run, and it does so before the
    // first callback.
    OBATCHDATEN d = auftrag();
    EXPECT_FALSE(dll.EinlesenUndKonvertieren(d)) << "no library, no run";
    EXPECT_TRUE(m_meldungen.isEmpty());
}

TEST_F(OpenSaveDllTest, ALibraryOnlyInTheCurrentFolderIsNotFound)
{
    const QString strHier = m_tmp.filePath(u"hier"_s);
    ASSERT_TRUE(QDir().mkpath(strHier));
    // A working library lies in the current folder, so a false answer below comes from the search
    // and not from a broken file.
    ASSERT_TRUE(QFile::copy(ordner("voll") + u"/libTabrimex.so"_s, strHier + u"/libTabrimex.so"_s));
    // The current folder belongs to the whole process and would shift relative paths in later
    // tests, so it is put back at the end.
    const QString strVorher = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(strHier));
    // With an empty program folder, a hit in the loop cannot come from beside the program.
    COpenSaveDll::SetProgrammOrdner(m_tmp.filePath(u"leer"_s));
    // Seen from "hier", the entry "../hier" is that same folder and does hold the library, yet it
    // counts as not found because it is relative.
    const struct
    {
        const char* fall;
        QByteArray ldPfad;
        bool bGefunden;
    } faelle[] = {
        { "no loader path", {}, false },
        { "the loader path names the current folder", ".", false },
        { "an empty entry (the current folder to the loader)", ":/nirgends:", false },
        { "a relative entry", "../hier", false },
        { "an absolute entry of the loader path", ordner("voll").toUtf8(), true },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // The null QByteArray of the first case becomes nullopt, which keeps "variable not set"
        // apart from a variable with an empty value.
        EnvGuard env(
            "LD_LIBRARY_PATH", f.ldPfad.isNull() ? std::nullopt : std::optional<QByteArray>(f.ldPfad));
        EXPECT_EQ(COpenSaveDll::IsDllVorhanden(), f.bGefunden);
        // A relative folder in the search list would be resolved against the current folder and
        // bring back what the test rules out.
        for (const QString& s : COpenSaveDll::SuchOrdner())
            EXPECT_TRUE(QDir::isAbsolutePath(s)) << qPrintable(s);
        // Loading has to agree with the search: a load by bare file name would leave the choice of
        // folder to the system loader.
        COpenSaveDll dll;
        EXPECT_EQ(dll.LoadDll(), f.bGefunden);
    }
    // Beside the program it is found.
    COpenSaveDll::SetProgrammOrdner(strHier);
    EXPECT_EQ(COpenSaveDll::FindeDll(), strHier + u"/libTabrimex.so"_s);
    ASSERT_TRUE(QDir::setCurrent(strVorher));
}

TEST_F(OpenSaveDllTest, ThreeFilesTheSecondWithoutAPicture)
{
    // A target there before the run is replaced.
    ASSERT_TRUE(QDir().mkpath(ziel()));
    // 5 × 5 and black, while the run delivers 40 × 30 in another colour, so the size check below
    // tells a replaced file from a kept one.
    QImage alt(5, 5, QImage::Format_RGB32);
    alt.fill(Qt::black);
    ASSERT_TRUE(alt.save(ziel() + u"/eins.png"_s));
    const QString q = quelle();
    // The second pass finds the targets of the first already there. They come from another run, so
    // they are replaced and not listed as errors.
    for (const char* variante : { "voll", "ohne_nextfile" }) {
        SCOPED_TRACE(variante);
        m_meldungen.clear();
        m_feedback.fehlerListe.clear();
        COpenSaveDll dll;
        // A script line holds kind, width, height, colour as hexadecimal ARGB and path. The last
        // path contains a space, so the path has to reach to the end of the line.
        ASSERT_TRUE(binde(dll, variante,
            u"bild 40 30 ff112233 %1/eins.tif\nkein 0 0 0 %1/zwei.pcx\nbild 20 10 ff00ff00 %1/drei.x y"_s
                .arg(q)
                .toUtf8()));
        OBATCHDATEN d = auftrag();
        // auftrag() sets the folder without a closing slash, this job adds one, and both forms
        // have to work.
        d.strZielPath = ziel() + u'/';
        EXPECT_TRUE(dll.EinlesenUndKonvertieren(d));
        // A call with 0 done comes before the first file. The file without a picture still counts
        // as done (2/3), and the closing message repeats the full count.
        EXPECT_EQ(m_meldungen,
            (QStringList { u"0/3 "_s, u"1/3 %1/eins.tif"_s.arg(q), u"2/3 %1/zwei.pcx"_s.arg(q),
                u"3/3 %1/drei.x y"_s.arg(q), u"3/3 *** Fertig ***"_s }));
        EXPECT_EQ(m_feedback.fehlerListe, QStringList { zeile372(q + u"/zwei.pcx"_s) });
        // Two targets from three sources; "drei.x y" loses all that follows the dot and becomes
        // drei.png.
        EXPECT_EQ(zielDateien(), (QStringList { u"drei.png"_s, u"eins.png"_s }));
        const QImage eins(ziel() + u"/eins.png"_s);
        ASSERT_EQ(eins.size(), QSize(40, 30));
        EXPECT_EQ(eins.pixel(39, 29), 0xFF112233u);
        EXPECT_EQ(QImage(ziel() + u"/drei.png"_s).pixel(0, 0), 0xFF00FF00u);
        // The same calls are expected with and without the optional entry point: one picture call
        // per file and a single release at the end.
        EXPECT_EQ(protokoll(),
            u"Init 1 Korvinax %1 0 0 1a04 0\nDoModal\nGetStartPosition\nGetStartPosition\n"
            u"Bild bild\nBild kein\nBild bild\nRelease\n"_s.arg(q));
    }
}

TEST_F(OpenSaveDllTest, EscAfterTheFirstOfThreeStopsThere)
{
    COpenSaveDll dll;
    ASSERT_TRUE(binde(dll, "voll",
        u"bild 4 4 ffff0000 %1/a.tif\nbild 4 4 ffff0000 %1/b.tif\nbild 4 4 ffff0000 %1/c.tif"_s.arg(quelle())
            .toUtf8()));
    m_fenster.show();
    // Esc comes with the report that the first file is done. a.png is written by then and stays;
    // b.tif and c.tif give no target.
    m_nEscBei = 1;
    OBATCHDATEN d = auftrag();
    EXPECT_TRUE(dll.EinlesenUndKonvertieren(d));
    ASSERT_FALSE(m_meldungen.isEmpty());
    // The last message keeps the count reached, with the text for an aborted run in place of the
    // finished one.
    EXPECT_EQ(m_meldungen.last(), u"1/3 "_s + StringTable::load(Res::IDS_AKTION_ABGEBROCHEN));
    EXPECT_EQ(zielDateien(), QStringList { u"a.png"_s });
    // The handle is released after an abort too.
    EXPECT_TRUE(protokoll().endsWith(u"Bild bild\nRelease\n"_s));
}

TEST_F(OpenSaveDllTest, BadDeliveriesAreListedAndTheRunGoesOn)
{
    const QString q = quelle();
    // Each case swaps only the middle one of three files, so a.png and c.png together prove that
    // the run went on past it.
    const struct
    {
        const char* fall;
        QString datei; // the middle file's script line
        // For the long path the name is cut to kPfadPuffer - 1 bytes, of which the folder and "/m"
        // take the folder's UTF-8 size plus 2; the rest is "x", followed by an ellipsis. With a
        // buffer of 100 and a folder of 30 bytes that would be 99 - 32 = 67 times "x".
        QString zeile; // its line in the error list
    } faelle[] = {
        { "the call fails", u"fehler 4 4 ffff0000 %1/m.tif"_s.arg(q), zeile372(q + u"/m.tif"_s) },
        { "a wrong magic", u"magie 4 4 ffff0000 %1/m.tif"_s.arg(q), zeile372(q + u"/m.tif"_s) },
        { "rows shorter than the width", u"stride 4 4 ffff0000 %1/m.tif"_s.arg(q),
            zeile372(q + u"/m.tif"_s) },
        { "beyond the pixel budget", u"riesig 4 4 ffff0000 %1/m.tif"_s.arg(q), zeile372(q + u"/m.tif"_s) },
        { "fewer rows than it claims", u"kurz 4 40 ffff0000 %1/m.tif"_s.arg(q), zeile372(q + u"/m.tif"_s) },
        // The cut name is shown, never written to.
        { "a path longer than the buffer", u"lang 4 4 ffff0000 %1/m"_s.arg(q),
            zeile372(q + u"/m"_s + QString(int(COpenSaveDll::kPfadPuffer) - 1 - (q.toUtf8().size() + 2), u'x')
                + u"…"_s) },
        // The same name from another format: the first result stays.
        { "a target this run wrote already", u"bild 4 4 ff0000ff %1/a.pcx"_s.arg(q),
            zeile372(q + u"/a.pcx"_s) },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // Otherwise a file left by the previous case could pass for one written by this run.
        QDir(ziel()).removeRecursively();
        m_meldungen.clear();
        m_feedback.fehlerListe.clear();
        COpenSaveDll dll;
        ASSERT_TRUE(binde(dll, "voll",
            (u"bild 4 4 ffff0000 %1/a.tif\n"_s.arg(q) + f.datei + u"\nbild 4 4 ffff0000 %1/c.tif"_s.arg(q))
                .toUtf8()));
        OBATCHDATEN d = auftrag();
        EXPECT_TRUE(dll.EinlesenUndKonvertieren(d));
        EXPECT_EQ(m_feedback.fehlerListe, QStringList { f.zeile });
        EXPECT_EQ(zielDateien(), (QStringList { u"a.png"_s, u"c.png"_s }));
        // Red is the colour of a.tif. In the last case a.pcx leads to the same a.png in blue, so
        // red shows that the first result was kept.
        EXPECT_EQ(QImage(ziel() + u"/a.png"_s).pixel(0, 0), 0xFFFF0000u);
        EXPECT_EQ(m_meldungen.last(), u"3/3 *** Fertig ***"_s);
    }
}

TEST_F(OpenSaveDllTest, NoRunWhenTheDialogOrAListingStepFails)
{
    // Each directive makes one step fail, and the log shows how far the run came. Once there is a
    // handle it is released on the failure paths too; without one there is no release.
    const struct
    {
        const char* fall;
        const char* skript;
        const char* protokoll;
    } faelle[] = {
        { "no handle", "init 0\n", "" },
        { "the dialog not confirmed", "domodal 1\n", "DoModal\nRelease\n" },
        { "no start position", "start 1\n", "DoModal\nGetStartPosition\nRelease\n" },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        m_meldungen.clear();
        COpenSaveDll dll;
        // A picture line follows the failing directive, so a run that went on regardless would
        // have a file to deliver.
        ASSERT_TRUE(binde(dll, "voll", QByteArray(f.skript) + "bild 4 4 ffff0000 /x/a.tif\n"));
        OBATCHDATEN d = auftrag();
        EXPECT_FALSE(dll.EinlesenUndKonvertieren(d));
        EXPECT_TRUE(m_meldungen.isEmpty());
        EXPECT_TRUE(zielDateien().isEmpty());
        const QString strProtokoll = protokoll();
        // Cuts off the first line, the Init call. In an empty log indexOf() gives -1, so mid(0)
        // returns the log as it is.
        EXPECT_EQ(strProtokoll.mid(strProtokoll.indexOf(u'\n') + 1), QString::fromLatin1(f.protokoll));
    }
}

TEST_F(OpenSaveDllTest, APictureBlockIsReadOnlyWhenEveryFieldFitsIt)
{
    // The rows need stride × (height - 1) + width × 4 bytes, as the last row may lack its padding.
    // For 3 × 2 with stride 16 that is 16 + 12 = 28, so 28 bytes pass and 27 do not.
    const struct
    {
        const char* fall;
        quint32 magic;
        qint32 breite, hoehe, stride;
        qint64 nZeilenBytes; // the bytes after the head
        // The block with width 65536 holds its one row in full, so it is refused for its side and
        // not for missing bytes.
        bool bGut;
    } faelle[] = {
        { "rows padded", TBX_BITMAP_MAGIC, 3, 2, 16, 32, true },
        { "the last row without its padding", TBX_BITMAP_MAGIC, 3, 2, 16, 28, true },
        { "one byte short", TBX_BITMAP_MAGIC, 3, 2, 16, 27, false },
        { "stride below the width", TBX_BITMAP_MAGIC, 3, 2, 8, 64, false },
        { "no magic", 0, 3, 2, 12, 24, false },
        { "width 0", TBX_BITMAP_MAGIC, 0, 2, 12, 24, false },
        { "negative height", TBX_BITMAP_MAGIC, 3, -2, 12, 24, false },
        { "negative stride", TBX_BITMAP_MAGIC, 3, 2, -12, 24, false },
        { "a side beyond 65535", TBX_BITMAP_MAGIC, 65536, 1, 65536 * 4, 65536 * 4, false },
        { "beyond the full-load budget", TBX_BITMAP_MAGIC, 65535, 65535, 65535 * 4, 64, false },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        std::vector<unsigned char> block(sizeof(TBXBITMAP) + size_t(f.nZeilenBytes), 0x7F);
        TBXBITMAP kopf { f.magic, f.breite, f.hoehe, f.stride };
        // The head overwrites the start of the filled block; the rows behind it keep 0x7F in each
        // byte, padding included.
        std::memcpy(block.data(), &kopf, sizeof kopf);
        const QImage bild
            = COpenSaveDll::BildAusBlock(reinterpret_cast<const TBXBITMAP*>(block.data()), block.size());
        EXPECT_EQ(!bild.isNull(), f.bGut);
        if (f.bGut) {
            EXPECT_EQ(bild.size(), QSize(f.breite, f.hoehe));
            // The bytes have to come back unchanged. Read as premultiplied, a colour of 0x7F at
            // alpha 0x7F would turn into 0xFF.
            EXPECT_EQ(bild.pixel(f.breite - 1, f.hoehe - 1), 0x7F7F7F7Fu);
        }
    }
    EXPECT_TRUE(COpenSaveDll::BildAusBlock(nullptr, 100).isNull());
    // The head itself is valid and only the length is one byte too small, so the size has to be
    // checked before a field is read.
    TBXBITMAP kopf { TBX_BITMAP_MAGIC, 1, 1, 4 };
    EXPECT_TRUE(COpenSaveDll::BildAusBlock(&kopf, sizeof kopf - 1).isNull()) << "not even the head fits";
}
