// Handing pictures on through the real main window, offscreen: "Export in ein Verzeichnis ..."
// over the marked pictures of "Urlaub"; the settings sheet's page "Dia Show" writing an external
// slide show's files beside the database; and a later start with those two files from another
// current folder, which shows that database's pictures.

#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"

#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/DlgBilderexport.h"
#include "export/DlgWriteExtDiashow.h"
#include "presentation/WndScreen.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/param/Param.h"
#include "shell/start/MyCommandLineInfo.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

// Drives a picture export and an external slide show through the real menus, dialogs and files of
// a temporary tree. The fixture prepares a private runtime folder, one fixed monitor and a
// remembered working folder, then stores pictures whose width gives away their number. Each test
// registers its dialog steps before it triggers the menu action, because the action runs the
// dialogs to their end, and then checks message boxes, written files and ini values. The second
// test also ends the program and starts it again in the same process with the files it has just
// written.
class BilderexportHauptfensterTest : public apptest::AppFixture
{
protected:
    // The base class goes first because the steps below already use its temporary tree and
    // services. The runtime folder gets owner-only rights, as the XDG rules demand of
    // XDG_RUNTIME_DIR.
    void SetUp() override
    {
        AppFixture::SetUp();
        const QString strLaufzeit = m_tmp.mkdir(u"laufzeit"_s);
        ASSERT_TRUE(
            QFile::setPermissions(strLaufzeit, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_laufzeit = std::make_unique<EnvGuard>("XDG_RUNTIME_DIR", strLaufzeit.toUtf8());
        const MONITORDATEN schirm { u"HDMI-1"_s, QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 990), true };
        changeServices([schirm](CoreServices& s) {
            // The monitor is captured by value, since the function stays in the services after the
            // local variable is gone.
            s.ui.monitorSource = [schirm] { return QList<MONITORDATEN> { schirm }; };
        });
        m_strAlt = QDir::currentPath();
    }
    // Leaves the temporary folder as working folder before the base class cleans up, and keeps
    // XDG_RUNTIME_DIR set until that cleanup is over.
    void TearDown() override
    {
        QDir::setCurrent(m_strAlt);
        AppFixture::TearDown();
        m_laufzeit.reset();
    }

    /// "Urlaub" in "home/Bilder/Urlaub" with `n` pictures stored as JPEG files in its folder,
    /// registered as the current database; its folder.
    QString urlaub(int n)
    {
        // Record and file get the same size, and the width 96 + i is unique to each picture, so an
        // exported file can be traced back: width 98 is picture 2.
        const QString strPfad = datenbank(u"home/Bilder/Urlaub"_s, u"Urlaub"_s, n,
            [](int i, CBild& bild) { bild.SetBildSize(96 + i, 64); });
        for (int i = 1; i <= n; ++i) {
            QImage pixel(96 + i, 64, QImage::Format_RGB32);
            // The remainder keeps the hue in the 0 to 359 that fromHsv accepts: picture 6 gets
            // 318, a picture 7 would wrap from 371 to 11.
            pixel.fill(QColor::fromHsv((i * 53) % 360, 190, 210));
            const QString strDatei = strPfad + u'/' + CKuvo::GetRelativeBildPath(i, u"jpg"_s);
            EXPECT_TRUE(QDir().mkpath(QFileInfo(strDatei).path()));
            EXPECT_TRUE(pixel.save(strDatei, "JPEG", 90));
        }
        urlaubEintragen(strPfad);
        return strPfad;
    }

    // The working folder belongs to the whole process, so it would otherwise carry over into the
    // tests that follow.
    QString m_strAlt;
    // Held by pointer because the guard can only be made once the runtime folder exists, and has
    // to end at a chosen point of TearDown.
    std::unique_ptr<EnvGuard> m_laufzeit;
};

TEST_F(BilderexportHauptfensterTest, ExportOfTheMarkedPicturesIntoAFolder)
{
    const QString strUrlaub = urlaub(6);
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 6);
    // Indexes count from 0 while picture numbers count from 1, so these are pictures 2, 4 and 5.
    // They are marked before the dialog opens, which shows their count of 3.
    for (int i : { 1, 3, 4 })
        pDoc->SetMarkiert(*pDoc->GetBilder()[i], true);
    const QString strZiel = m_tmp.file(u"home/Stick/Urlaub"_s);
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBilderexport>("Bilderexport", [&](CDlgBilderexport& d) {
            EXPECT_TRUE(d.MarkiertButton()->isChecked());
            EXPECT_EQ(d.MarkiertButton()->text(), u"Alle markierten Bilder (Anzahl = 3)"_s);
            EXPECT_FALSE(d.ExportButton()->isEnabled());
            QTest::keyClicks(d.ZielEdit(), strZiel);
            d.FormatCombo()->setCurrentIndex(CDlgBilderexport::PNG);
            // Keyboard focus needs an active window; without it, the Tab below would not make the
            // prefix field lose focus and the example would stay old.
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            d.PrefixEdit()->setFocus();
            // End puts the cursor behind the text already there, so the underscore is appended:
            // "Pic" becomes "Pic_".
            QTest::keyClick(d.PrefixEdit(), Qt::Key_End);
            QTest::keyClicks(d.PrefixEdit(), u"_"_s);
            // Leaving the field refreshes the example.
            QTest::keyClick(d.PrefixEdit(), Qt::Key_Tab);
            // The example shows the naming pattern, not the actual files: it lists four names
            // although three pictures are exported. The names are in lower case, while the ini
            // file keeps "Pic_" as typed.
            EXPECT_EQ(d.Beispiel()->text(), u"pic_0.png,  pic_1.png,  pic_2.png,  pic_3.png    usw."_s);
            SaveScreenshot(d, u"Bilderexport-hauptfenster"_s);
            DialogSchritte::Druecken(d.ExportButton());
        });
        QAction* pAktion = aktion(Res::ID_EXPORT_VERZEICHNIS);
        ASSERT_NE(pAktion, nullptr);
        ASSERT_TRUE(pAktion->isEnabled());
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();
    EXPECT_EQ(QDir(strZiel).entryList(QDir::Files, QDir::Name),
        QStringList({ u"pic_0.png"_s, u"pic_1.png"_s, u"pic_2.png"_s }));
    // The marked pictures in the list's order: the second, fourth and fifth.
    const int breiten[] = { 98, 100, 101 };
    // Widths 98, 100 and 101 are 96 plus 2, 4 and 5, which proves both the selection and its
    // order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QImage(strZiel + u"/pic_%1.png"_s.arg(i)).width(), breiten[i]);
    EXPECT_EQ(iniWert(u"Bilderexport"_s, u"Zielverzeichnis"_s), strZiel);
    EXPECT_EQ(iniWert(u"Bilderexport"_s, u"Ausgabeformat"_s), u"4"_s);
    EXPECT_EQ(iniWert(u"Bilderexport"_s, u"Prefix"_s), u"Pic_"_s);

    // The database's own folder is refused; nothing of it changes.
    const QStringList vorher = QDir(strUrlaub).entryList(QDir::Files, QDir::Name);
    {
        DialogSchritte schritte;
        // The refusal leaves the dialog open, so a second step for the same dialog is needed to
        // cancel it; otherwise the menu action would not return.
        schritte.Bei<CDlgBilderexport>("Bilderexport in die Datenbank", [&](CDlgBilderexport& d) {
            d.ZielEdit()->setText(strUrlaub);
            DialogSchritte::Druecken(d.ExportButton());
        });
        schritte.Bei<CDlgBilderexport>("Bilderexport: Abbrechen", [&](CDlgBilderexport& d) {
            EXPECT_TRUE(d.isVisible());
            d.reject();
        });
        aktion(Res::ID_EXPORT_VERZEICHNIS)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    // No box had appeared up to the first export, so the single one here comes from the refusal.
    // value(0) yields an empty string for an empty list, so the next check fails instead of
    // crashing.
    EXPECT_EQ(boxen.size(), 1) << boxen.join(u"\n--\n"_s).toStdString();
    EXPECT_TRUE(boxen.value(0).contains(QDir::toNativeSeparators(strUrlaub))) << qPrintable(boxen.value(0));
    EXPECT_EQ(QDir(strUrlaub).entryList(QDir::Files, QDir::Name), vorher);
    beenden();
    Q_UNUSED(pFrame);
}

TEST_F(BilderexportHauptfensterTest, TheDiaShowPageWritesAShowThatALaterStartRuns)
{
    const QString strUrlaub = urlaub(3);
    CMainFrame* pFrame = starteFenster();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 3);
    {
        DialogSchritte schritte;
        // The sheet appears in two steps because the show's dialog opens from its page in between:
        // page, then show dialog, then the sheet again for OK.
        schritte.Bei<CParam>("Einstellungen: Dia Show", [&](CParam& d) {
            ASSERT_TRUE(d.ZeigeSeite(CParam::SEITE_DIASHOW));
            CParamSeite* pSeite = d.Seite(CParam::SEITE_DIASHOW);
            ASSERT_NE(pSeite, nullptr);
            auto* pExtern = pSeite->findChild<QPushButton*>(u"ctl_2920"_s);
            ASSERT_NE(pExtern, nullptr);
            EXPECT_TRUE(pExtern->isEnabled());
            // A time of the page's own goes into the files: the page is applied first.
            auto* pZeit = pSeite->findChild<QLineEdit*>(u"ctl_1095"_s); // ms per picture
            ASSERT_NE(pZeit, nullptr);
            // Selecting everything makes the typed digits replace the old time instead of being
            // inserted into it.
            pZeit->selectAll();
            QTest::keyClicks(pZeit, u"4000"_s);
            DialogSchritte::Druecken(pExtern);
        });
        schritte.Bei<CDlgWriteExtDiashow>("Externe Diashow", [&](CDlgWriteExtDiashow& d) {
            EXPECT_EQ(d.InfoEdit()->text(), strUrlaub + u"/Korvinax.info"_s);
            SaveScreenshot(d, u"ExterneDiashow-hauptfenster"_s);
            DialogSchritte::Druecken(d.OkButton());
        });
        schritte.Bei<CParam>("Einstellungen: OK",
            [&](CParam& d) { DialogSchritte::Druecken(qobject_cast<QPushButton*>(d.OkKnopf())); });
        QAction* pAktion = aktion(Res::ID_EINSTELLUNGEN);
        ASSERT_NE(pAktion, nullptr);
        ASSERT_TRUE(pAktion->isEnabled());
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << schritte.Offen().toStdString();
    }
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join(u'\n').toStdString();
    const QString strCmd = strUrlaub + u"/Start.cmd"_s;
    const QString strIni = strUrlaub + u"/Start.ini"_s;
    // Read as raw bytes, so that the order of the keys and the CRLF line ends are checked too; the
    // value of DIA is read separately below.
    const QByteArray cmd = TempTree::read(strCmd);
    EXPECT_TRUE(cmd.startsWith("[CMD]\r\nINFO=Korvinax.info\r\nAUDIO=Audio\r\nINI=Start.ini\r\nDIA="))
        << cmd.constData();
    const QString strZeit = PrivateProfile(strCmd).GetString(u"CMD"_s, u"DIA"_s);
    EXPECT_EQ(strZeit, u"4000"_s) << "the page's time, applied before";
    EXPECT_EQ(iniWert(u"DIASHOW"_s, u"Zeit"_s), u"4000"_s);
    EXPECT_EQ(PrivateProfile(strIni).GetString(u"VOLLBILD"_s, u"KURZFASSUNG"_s), u"0"_s);
    EXPECT_EQ(PrivateProfile(strIni).GetString(u"Sound"_s, u"Path0"_s), u"Audio|1"_s);
    // With no default database in Start.ini, the later start cannot get its pictures from such an
    // entry there.
    EXPECT_FALSE(PrivateProfile(strIni).HasKey(u"Datenbank"_s, u"DefaultDB"_s));
    // The first run has to end before the same fixture starts the program again; its window and
    // document must not be used after this.
    beenden();
    Q_UNUSED(pFrame);

    // The command line of a later start from another folder reads the command file: the info file
    // is found beside it.
    const QString strAnderswo = m_tmp.mkdir(u"anderswo"_s);
    // From here a relative "Korvinax.info" no longer resolves against the database folder by
    // chance. TearDown switches back.
    ASSERT_TRUE(QDir::setCurrent(strAnderswo));
    {
        CMyCommandLineInfo info;
        // Parsing alone is checked first. Only the info file's name is completed with the command
        // file's folder; "Audio" and "Start.ini" come out without a path, even though /Ini= was
        // given a full one.
        info.ParseCommandLine({ u"/Cmd="_s + strCmd, u"/Ini="_s + strIni });
        EXPECT_EQ(info.m_nDia, strZeit.toInt());
        EXPECT_EQ(info.m_strFileName, strUrlaub + u"/Korvinax.info"_s);
        EXPECT_EQ(info.m_strAudio, u"Audio"_s);
        EXPECT_EQ(info.m_bClose, 0);
        EXPECT_EQ(info.m_strIni, u"Start.ini"_s);
    }

    // The start itself shows the database's pictures.
    ASSERT_TRUE(starten({ u"-Cmd="_s + strCmd, u"-Ini="_s + strIni }));
    ASSERT_NE(m_pApp->Hauptfenster(), nullptr);
    const CBildArray& bilder = m_pApp->Dokument()->GetBilder();
    EXPECT_EQ(bilder.GetSize(), 3);
    ASSERT_NE(m_pApp->Dokument()->GetKuvo(), nullptr);
    EXPECT_TRUE(m_pApp->Dokument()->GetKuvo()->IsOpen());
    // cleanPath drops a trailing slash, so the folder compares equal to the path without one.
    EXPECT_EQ(QDir::cleanPath(m_pApp->Dokument()->GetKuvo()->GetVerzeichnis()), strUrlaub);
    if (CWndScreen* pShow = CWndScreen::Aktives())
        pShow->close();
    // Objects marked with deleteLater wait for an event loop, and none is running here, so their
    // deletion is forced before the program ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    beenden();
}

} // namespace
