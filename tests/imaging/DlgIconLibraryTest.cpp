// The icon-library dialog: runs over folder trees of generated libraries (sizes, subfolders, names,
// Esc during a run, folders missing or not to be made, damaged libraries in the error list), the
// settings read and written, the files checked by identify, and the screenshot after a run.

#include "imaging/DlgIconLibrary.h"
#include "core/image/IconBibliothek.h"
#include "imaging/ImagingIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/imaging/IconLibraryFixture.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Runs the icon-library dialog against folder trees on disk and compares what it leaves behind. A
// test writes libraries below quelle(), fills the controls and clicks OK through starte(), then
// reads the outcome from the files below ziel(), the dialog's labels, the messages in m_feedback
// and the settings in m_pIni. File lists are compared as a whole, so an extra file fails a test
// just as an absent one does. Tests with several runs clear the target before each, since files
// from an earlier run would be counted as well.
class DlgIconLibraryTest : public BildbearbeitungFixture
{
protected:
    // Finds a control by its object name "ctl_" plus the ID. findChild gives null when no child of
    // that type has the name, and the callers dereference the result at once, so a wrong ID
    // crashes the test instead of failing an expectation.
    template<class T> static T* ctl(QWidget& dlg, int nID) { return dlg.findChild<T*>(u"ctl_%1"_s.arg(nID)); }

    QString quelle() const { return m_tmp.filePath(u"icl"_s); }
    QString ziel() const { return m_tmp.filePath(u"ico"_s); }

    /// Writes a library of `nIcons` icons (32 and 16 pixels each) as `name` below the source.
    void bibliothek(const QString& name, int nIcons, bool bNe = true)
    {
        // The third number differs from icon to icon and between the two sizes: icon 1 gets 1 for
        // 32 pixels and 101 for 16. This holds for up to 100 icons in a library.
        QList<IconFixture::Gruppe> gruppen;
        for (int i = 0; i < nIcons; ++i)
            gruppen.append({ { 32, 8, i }, { 16, 4, i + 100 } });
        const QString pfad = quelle() + u'/' + name;
        // The name may contain a subfolder, as in "unter/nicht.ico", and QFile::open does not
        // create folders. The file itself is closed when f leaves the function, so the dialog
        // later reads complete data.
        QDir().mkpath(QFileInfo(pfad).path());
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bNe ? IconFixture::NeBibliothek(gruppen) : IconFixture::PeBibliothek(gruppen));
    }

    /// Every file below the target, relative to it, sorted.
    QStringList zielDateien() const
    {
        QStringList dateien;
        // The filter lists files alone: a library folder that stayed empty does not show up here
        // and needs its own isDir() check. A target that does not exist gives an empty list.
        QDirIterator it(ziel(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            dateien.append(QDir(ziel()).relativeFilePath(it.next()));
        // QDirIterator promises no order, so the list is sorted; the expected lists must be
        // written in the same order, "_large" before "_small".
        dateien.sort();
        return dateien;
    }

    /// Sets the controls and presses OK.
    void starte(CDlgIconLibrary& dlg, const QString& strQuelle, const QString& strZiel, bool bSubICL,
        bool bSubICO, bool bGross, bool bKlein)
    {
        // A new dialog starts with the values the last run stored, so both paths and all four
        // boxes are set here, whatever the case is about.
        ctl<QLineEdit>(dlg, Res::IDC_IL_QUELLE)->setText(strQuelle);
        ctl<QLineEdit>(dlg, Res::IDC_IL_ZIEL)->setText(strZiel);
        ctl<QCheckBox>(dlg, Res::IDC_IL_UNTERVERZ_ICL)->setChecked(bSubICL);
        ctl<QCheckBox>(dlg, Res::IDC_IL_UNTERVERZ_ICO)->setChecked(bSubICO);
        ctl<QCheckBox>(dlg, Res::IDC_IL_GROSS)->setChecked(bGross);
        ctl<QCheckBox>(dlg, Res::IDC_IL_KLEIN)->setChecked(bKlein);
        // The click returns after the run has ended; the tests rely on this and look at files and
        // labels right after starte().
        ctl<QPushButton>(dlg, 1)->click();
    }
    QString aktion(CDlgIconLibrary& dlg) { return ctl<QLabel>(dlg, Res::IDC_IL_AKTION)->text(); }
    QString prozent(CDlgIconLibrary& dlg) { return ctl<QLabel>(dlg, Res::IDC_IL_PROZENT)->text(); }
};

} // namespace

TEST_F(DlgIconLibraryTest, SizesSubfoldersAndNamesFollowTheChoices)
{
    // Three sources for three rules: Lib1 is a plain library with two icons; " Lib2 .ICL" has
    // blanks around its name and a suffix in capitals, yet must come out as "Lib2"; "nicht.ico"
    // holds a valid library, but its suffix must keep it out of the run.
    bibliothek(u"Lib1.icl"_s, 2);
    bibliothek(u"unter/ Lib2 .ICL"_s, 1, false);
    bibliothek(u"unter/nicht.ico"_s, 1);
    const struct
    {
        const char* fall;
        bool bSubICL, bSubICO, bGross, bKlein;
        QStringList erwartet;
    } faelle[] = {
        { "large into one folder per library, recursive", true, true, true, false,
            { u"Lib1/Lib1_0_large.bmp"_s, u"Lib1/Lib1_1_large.bmp"_s, u"Lib2/Lib2_0_large.bmp"_s } },
        { "small only", true, true, false, true,
            { u"Lib1/Lib1_0_small.bmp"_s, u"Lib1/Lib1_1_small.bmp"_s, u"Lib2/Lib2_0_small.bmp"_s } },
        { "both, without library folders, not recursive", false, false, true, true,
            { u"Lib1_0_large.bmp"_s, u"Lib1_0_small.bmp"_s, u"Lib1_1_large.bmp"_s, u"Lib1_1_small.bmp"_s } },
        { "neither size: the folders only", true, true, false, false, {} },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // With the whole target gone, the run has to create it again, and no picture from the case
        // before can stand in for one that was not written.
        QDir(ziel()).removeRecursively();
        CDlgIconLibrary dlg;
        starte(dlg, quelle(), ziel(), f.bSubICL, f.bSubICO, f.bGross, f.bKlein);
        EXPECT_EQ(zielDateien(), f.erwartet);
        EXPECT_EQ(aktion(dlg), StringTable::load(Res::IDS_FERTIG));
        EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << m_feedback.meldungen.join(u'\n').toStdString();
        if (f.bSubICO) {
            EXPECT_TRUE(QFileInfo(ziel() + u"/Lib1"_s).isDir());
            // Lib2 lies in a subfolder, so its folder is demanded only when the search is
            // recursive. In the case with neither size these two checks are what shows that the
            // run made the folders, as the file list is empty.
            EXPECT_TRUE(QFileInfo(ziel() + u"/Lib2"_s).isDir() || !f.bSubICL);
        }
        // The dialog stays for the next run.
        EXPECT_EQ(dlg.result(), 0);
        // The buttons must be usable again after a run, otherwise a second one could not be
        // started from the same dialog.
        EXPECT_TRUE(ctl<QPushButton>(dlg, 1)->isEnabled());
    }
    // The pictures are what the reader gives, as a 32 x 32 and a 16 x 16 BMP.
    QDir(ziel()).removeRecursively();
    CDlgIconLibrary dlg;
    starte(dlg, quelle(), ziel(), true, true, true, true);
    CIconBibliothek bib;
    ASSERT_TRUE(bib.Laden(quelle() + u"/Lib1.icl"_s));
    // Looks at the second icon, index 1, so that a mix-up of icon numbers would show as well as
    // wrong pixels.
    for (const auto& [name, nKante] :
        { std::pair { u"Lib1_1_large.bmp"_s, 32 }, std::pair { u"Lib1_1_small.bmp"_s, 16 } }) {
        const QString pfad = ziel() + u"/Lib1/"_s + name;
        QImage gelesen(pfad);
        ASSERT_EQ(gelesen.size(), QSize(nKante, nKante));
        const QImage soll = bib.Symbol(1, nKante);
        // Compares just the pixels that are fully opaque in the library's picture; what the BMP
        // holds at the transparent ones is left open. The read pixel gets its alpha byte set to
        // 255, so the colour alone decides.
        for (int y = 0; y < nKante; ++y)
            for (int x = 0; x < nKante; ++x)
                if (qAlpha(soll.pixel(x, y)) == 255) {
                    ASSERT_EQ(gelesen.pixel(x, y) | 0xFF000000u, soll.pixel(x, y)) << x << "," << y;
                }
        // A second opinion from ImageMagick on format and size; where identify is not installed,
        // this check is left out and the test still passes.
        if (!QStandardPaths::findExecutable(u"identify"_s).isEmpty()) {
            QProcess p;
            p.start(u"identify"_s, { u"-format"_s, u"%m %w %h"_s, pfad });
            p.waitForFinished(30000);
            // identify names Qt's BMP files "BMP3" (the Windows 3 header).
            EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), u"BMP3 %1 %1"_s.arg(nKante));
        }
    }
    ASSERT_TRUE(SaveScreenshot(dlg, u"icon_library"_s));
}

// The callback gets a zero-based index, so 1 means Lib2. The key press is delivered inside the
// callback, while the run is still going on. Lib2 is already written and counts as done: 2 of 3 is
// 2 * 100 / 3 = 66, cut off, and Lib3 leaves no file.
TEST_F(DlgIconLibraryTest, EscDuringTheSecondOfThreeStopsAt66Percent)
{
    for (int i = 1; i <= 3; ++i)
        bibliothek(u"Lib%1.icl"_s.arg(i), 1);
    CDlgIconLibrary dlg;
    dlg.show();
    dlg.SetNachBibliothek([&dlg](int i) {
        if (i == 1)
            QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    starte(dlg, quelle(), ziel(), true, true, true, false);
    EXPECT_EQ(prozent(dlg), u"66 %"_s);
    EXPECT_EQ(aktion(dlg), StringTable::load(Res::IDS_AKTION_ABGEBROCHEN));
    EXPECT_EQ(zielDateien(), (QStringList { u"Lib1/Lib1_0_large.bmp"_s, u"Lib2/Lib2_0_large.bmp"_s }));
    // Esc during a run ends the run and not the dialog, which stays visible with both buttons
    // enabled.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(ctl<QPushButton>(dlg, 1)->isEnabled());
    EXPECT_TRUE(ctl<QPushButton>(dlg, 2)->isEnabled());
}

TEST_F(DlgIconLibraryTest, FoldersMissingTrailingSeparatorsAndSettings)
{
    bibliothek(u"Lib1.icl"_s, 1);
    // A target of blanks counts as none. The case with the separators has to stay last: it is the
    // one that gets as far as a run, and the checks after the loop read the settings it stored.
    const struct
    {
        const char* fall;
        QString strQuelle, strZiel;
        QString meldung; // the one message box, empty: none
        bool bDateien;
    } faelle[] = {
        { "no source", u""_s, ziel(), u"1:"_s + StringTable::load(Res::IDS_IL_KEINE_QUELLE), false },
        { "no target", quelle(), u"  "_s, u"1:"_s + StringTable::load(Res::IDS_IL_KEIN_ZIEL), false },
        { "trailing separators", quelle() + u'/', ziel() + u'/', u""_s, true },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        QDir(ziel()).removeRecursively();
        m_feedback.meldungen.clear();
        CDlgIconLibrary dlg;
        starte(dlg, f.strQuelle, f.strZiel, true, false, true, false);
        EXPECT_EQ(m_feedback.meldungen, f.meldung.isEmpty() ? QStringList() : QStringList { f.meldung });
        EXPECT_EQ(zielDateien(), f.bDateien ? QStringList { u"Lib1_0_large.bmp"_s } : QStringList());
    }
    // The run wrote the six values, the separators removed; a new dialog reads them.
    EXPECT_EQ(m_pIni->GetString(u"IconLibrary"_s, u"PathICL"_s, QString()), quelle());
    EXPECT_EQ(m_pIni->GetString(u"IconLibrary"_s, u"PathICO"_s, QString()), ziel());
    // Both are "0" because starte() was called with the library folders and the small size
    // switched off.
    EXPECT_EQ(m_pIni->GetString(u"IconLibrary"_s, u"SubverzICO"_s, QString()), u"0"_s);
    EXPECT_EQ(m_pIni->GetString(u"IconLibrary"_s, u"Small"_s, QString()), u"0"_s);
    // A fresh dialog has nothing but the stored settings to fill its controls from, so this proves
    // the reading side.
    CDlgIconLibrary dlg;
    EXPECT_EQ(ctl<QLineEdit>(dlg, Res::IDC_IL_QUELLE)->text(), quelle());
    EXPECT_FALSE(ctl<QCheckBox>(dlg, Res::IDC_IL_UNTERVERZ_ICO)->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>(dlg, Res::IDC_IL_UNTERVERZ_ICL)->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>(dlg, Res::IDC_IL_GROSS)->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>(dlg, Res::IDC_IL_KLEIN)->isChecked());
    // "..." shows the chosen folder, an unchanged one on cancel.
    QString strTitel;
    // Replaces the folder dialog, which would otherwise wait for a user. The answer true means
    // chosen, with the folder handed back through the reference; false means cancelled, and then
    // the old text must remain.
    dlg.SetOrdnerFrage([&](const QString& titel, QString& ordner, QWidget*) {
        strTitel = titel;
        ordner = u"/gewaehlt"_s;
        return true;
    });
    ctl<QPushButton>(dlg, Res::IDC_IL_ZIEL_WAEHLEN)->click();
    EXPECT_EQ(strTitel, StringTable::load(Res::IDS_IL_ZIEL_WAEHLEN));
    EXPECT_EQ(ctl<QLineEdit>(dlg, Res::IDC_IL_ZIEL)->text(), u"/gewaehlt"_s);
    dlg.SetOrdnerFrage([&](const QString& titel, QString&, QWidget*) {
        strTitel = titel;
        return false;
    });
    ctl<QPushButton>(dlg, Res::IDC_IL_QUELLE_WAEHLEN)->click();
    EXPECT_EQ(strTitel, StringTable::load(Res::IDS_IL_QUELLE_WAEHLEN));
    EXPECT_EQ(ctl<QLineEdit>(dlg, Res::IDC_IL_QUELLE)->text(), quelle());
}

// Five libraries in one run: A is intact, B has a damaged picture, C a damaged directory entry, D
// cannot get its folder and E is no library. Each fault must cost no more than its own icons, and
// both sizes are requested so that the effect on the small pictures shows too.
TEST_F(DlgIconLibraryTest, DamageAndUnmakeableFoldersAreReportedAndTheRunGoesOn)
{
    bibliothek(u"A.icl"_s, 2);
    bibliothek(u"B.icl"_s, 2);
    bibliothek(u"C.icl"_s, 2);
    bibliothek(u"D.icl"_s, 1);
    // B: the first icon's large image claims 30000 x 30000 pixels -> one line 369, its small one is
    // not written either.
    {
        QFile f(quelle() + u"/B.icl"_s);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        // The first 40 bytes are the picture's bitmap header. indexOf stops at the first match,
        // which is icon 0, the number the expected error line names. A result of -1 would mean
        // that the pattern was not found.
        const qsizetype p = b.indexOf(IconFixture::BildDaten({ 32, 8, 1 }).left(40));
        ASSERT_GT(p, 0);
        // In this header the width is at offset 4 and the height at offset 8. An icon's height
        // counts colour part and mask together, so 60000 stands for 30000 rows.
        IconFixture::setzeU32(b, p + 4, 30000);
        IconFixture::setzeU32(b, p + 8, 60000);
        f.seek(0);
        f.write(b);
    }
    // C: the second group's data points past the end -> line 368, the first icon still written.
    {
        QFile f(quelle() + u"/C.icl"_s);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        // The NE table: shift, type 0x8003 with 4 icons (8 + 4 * 12), then type 0x800E; its second
        // entry's offset.
        const qsizetype p = 0x80 + 2 + 8 + 4 * 12 + 8 + 12;
        // The offset is counted in units given by the table's shift. Even with a shift of 0 it
        // would be 65520, well past the end of this small file.
        IconFixture::setzeU16(b, p, 0xFFF0);
        f.seek(0);
        f.write(b);
    }
    // D: a file in the way of its folder -> message 141, nothing from D, the run goes on.
    QDir().mkpath(ziel());
    {
        QFile f(ziel() + u"/D"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // E: no module at all -> skipped without a line.
    {
        QFile f(quelle() + u"/E.icl"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kein Modul");
    }
    CDlgIconLibrary dlg;
    starte(dlg, quelle(), ziel(), true, true, true, true);
    const QString strB = QDir::toNativeSeparators(quelle() + u"/B.icl"_s);
    const QString strC = QDir::toNativeSeparators(quelle() + u"/C.icl"_s);
    // The order matters: the box about D's folder appears during the run, the collected error list
    // after it.
    const QStringList erwartet = {
        u"1:"_s + StringTable::format(141, { QDir::toNativeSeparators(ziel() + u"/D/"_s) }),
        u"Liste:"_s + StringTable::load(Res::IDS_IL_FEHLERLISTE) + u"\n\n"_s
            + StringTable::format(Res::IDS_IL_SYMBOL_FEHLER, { 0, strB }) + u'\n'
            + StringTable::format(Res::IDS_IL_NICHT_ALLE, { strC }),
    };
    // Joined into one string, so that a failure prints both texts in full and a different number
    // or order of messages is noticed too.
    EXPECT_EQ(m_feedback.meldungen.join(u"\n|\n"_s).toStdString(), erwartet.join(u"\n|\n"_s).toStdString());
    // A gives all four pictures, B just icon 1, C just icon 0. "D" is the empty file that was put
    // in the way; it must still be there, not replaced by a folder.
    EXPECT_EQ(zielDateien(),
        (QStringList { u"A/A_0_large.bmp"_s, u"A/A_0_small.bmp"_s, u"A/A_1_large.bmp"_s, u"A/A_1_small.bmp"_s,
            u"B/B_1_large.bmp"_s, u"B/B_1_small.bmp"_s, u"C/C_0_large.bmp"_s, u"C/C_0_small.bmp"_s,
            u"D"_s }));
    EXPECT_EQ(aktion(dlg), StringTable::load(Res::IDS_FERTIG));
    // Libraries that failed or were skipped count as handled, so the display still reaches 100.
    EXPECT_EQ(prozent(dlg), u"100 %"_s);
}
