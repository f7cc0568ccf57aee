// "Symbolbibliotheken (*.icl) zerlegen ..." through the real main window, offscreen, started
// without any database: the "Extras" item is enabled, the dialog (the main window as parent) runs
// over a folder tree of two generated libraries, the icons land as BMP files that identify reads as
// 32 x 32, and [IconLibrary] holds the six values of the run.

#include "imaging/DlgIconLibrary.h"
#include "imaging/ImagingIds.h"
#include "resources/BefehlsIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/frame/MainFrame.h"
#include "tests/imaging/IconLibraryFixture.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Runs the splitting dialog once over two generated libraries and checks the files and settings it
// leaves. The fixture adds nothing of its own; the libraries come from IconFixture and are written
// into the temporary tree before the command is triggered. The step fills in the folders, starts
// the run and reads the finished message while the dialog is still open.
class IconLibraryRahmenTest : public apptest::AppFixture
{
};

} // namespace

TEST_F(IconLibraryRahmenTest, ExtrasSplitsTwoLibrariesWithoutADatabase)
{
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    ASSERT_NE(pFrame, nullptr);
    pFrame->show();

    // The second group has no entry beginning with 16, yet Lib2_1_small.bmp is expected below, so
    // a small icon has to come out of that group too.
    const QList<IconFixture::Gruppe> gruppen = { { { 32, 8, 1 }, { 16, 4, 2 } }, { { 32, 32, 3 } } };
    m_tmp.write(u"icl/Lib1.icl"_s, IconFixture::NeBibliothek(gruppen));
    // This library uses the other builder and lies one folder deeper, so it is found only if the
    // run descends into subfolders. In the target its folder is plain Lib2, without "tiefer".
    m_tmp.write(u"icl/tiefer/Lib2.icl"_s, IconFixture::PeBibliothek(gruppen));
    const QString strQuelle = m_tmp.file(u"icl"_s);
    const QString strZiel = m_tmp.file(u"ziel"_s);

    QAction* pAktion = aktion(Res::ID_ICL_ZERLEGEN);
    ASSERT_NE(pAktion, nullptr);
    EXPECT_EQ(pAktion->text(), u"Symbolbibliotheken (*.icl) zerlegen ..."_s);
    ASSERT_TRUE(pAktion->isEnabled());
    EXPECT_TRUE(imMenu(u"Extras"_s, pAktion));

    DialogSchritte schritte;
    schritte.Bei<CDlgIconLibrary>("Ordner angeben, OK, Abbrechen", [&](CDlgIconLibrary& d) {
        EXPECT_EQ(d.parentWidget(), pFrame);
        d.findChild<QLineEdit*>(u"ctl_%1"_s.arg(Res::IDC_IL_QUELLE))->setText(strQuelle);
        d.findChild<QLineEdit*>(u"ctl_%1"_s.arg(Res::IDC_IL_ZIEL))->setText(strZiel);
        // Only the small icons are switched on here. The INI is still expected to hold 1 for the
        // large ones and for both subfolder options, so those must be on by default.
        d.findChild<QCheckBox*>(u"ctl_%1"_s.arg(Res::IDC_IL_KLEIN))->setChecked(true);
        // The run is finished when click() returns, as the label is read directly afterwards. The
        // dialog stays open after it and needs button 2 to close.
        d.findChild<QPushButton*>(u"ctl_1"_s)->click();
        EXPECT_EQ(d.findChild<QLabel*>(u"ctl_%1"_s.arg(Res::IDC_IL_AKTION))->text(),
            StringTable::load(Res::IDS_FERTIG));
        DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
    });
    pAktion->trigger();
    EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    // A sample of the output: each library gets its own folder, and the names carry the group
    // index, counted from 0, and the size.
    for (const QString& name : { u"Lib1/Lib1_0_large.bmp"_s, u"Lib1/Lib1_1_large.bmp"_s,
             u"Lib1/Lib1_0_small.bmp"_s, u"Lib2/Lib2_0_large.bmp"_s, u"Lib2/Lib2_1_small.bmp"_s })
        EXPECT_TRUE(QFile::exists(strZiel + u'/' + name)) << qPrintable(name);
    // Without ImageMagick this part is skipped and the other checks still count. BMP3 is its name
    // for the Windows 3 bitmap format.
    if (!QStandardPaths::findExecutable(u"identify"_s).isEmpty()) {
        QProcess p;
        p.start(u"identify"_s, { u"-format"_s, u"%m %w %h"_s, strZiel + u"/Lib1/Lib1_0_large.bmp"_s });
        p.waitForFinished(30000);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), u"BMP3 32 32"_s);
    }
    const struct
    {
        const char* key;
        QString wert;
    } werte[] = { { "PathICL", strQuelle }, { "PathICO", strZiel }, { "SubverzICL", u"1"_s },
        { "SubverzICO", u"1"_s }, { "Large", u"1"_s }, { "Small", u"1"_s } };
    for (const auto& w : werte)
        EXPECT_EQ(iniWert(u"IconLibrary"_s, QString::fromLatin1(w.key)), w.wert) << w.key;
}
