/*
 * Drives the info dialog with made-up program facts and checks what it lists, shows and opens. The
 * dialog tests fill a CAboutDlg::Anschluss through BeispielAnschluss, build the dialog from it,
 * call OnInitDialog and show it before they read its widgets or click them. A URL the dialog wants
 * opened goes into a list owned by the test, so no desktop program starts. The last two tests need
 * no dialog: they call the static functions that derive versions, the system line and the facts of
 * the running process.
 */
#include "shell/info/AboutDlg.h"
#include "shell/info/DlgAufrufparameter.h"
#include "shell/start/MyCommandLineInfo.h"

#include "tests/support/Screenshot.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The returned struct keeps the pointer inside its opener, so the caller's list has to outlive the
// dialog; each test therefore declares it first.
CAboutDlg::Anschluss BeispielAnschluss(QList<QUrl>* geoeffnet)
{
    CAboutDlg::Anschluss a;
    a.programmDatei = u"/opt/korvinax/bin/korvinax"_s;
    a.programmVersion = u"3,1,0,7"_s;
    // Each entry is a case of its own: the program itself, a three-part version, a library without
    // a version, a one-part version, and the program again in capitals. Two of the five must drop
    // out, which leaves three rows.
    a.module = { u"/opt/korvinax/bin/korvinax"_s, u"/usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2"_s,
        u"/opt/korvinax/lib/libohne.so"_s, u"/usr/lib/x86_64-linux-gnu/libc.so.6"_s,
        u"/OPT/KORVINAX/BIN/KORVINAX"_s };
    a.iniPfad = u"/home/anna/.config/Korvinax/Korvinax.ini"_s;
    a.systemZeile = u"Debian GNU/Linux 12 (bookworm)    Version: 6.1 (0) - #1 SMP"_s;
    a.aufrufText = u"Zeile eins\r\nZweite\tSpalte"_s;
    a.oeffnen = [geoeffnet](const QUrl& url) {
        geoeffnet->append(url);
        return true;
    };
    return a;
}

} // namespace

TEST(AboutDlgTest, ListsTheProgramFirstThenEveryModuleWithAVersionInItsName)
{
    QList<QUrl> geoeffnet;
    CAboutDlg dlg(BeispielAnschluss(&geoeffnet));
    dlg.OnInitDialog();
    dlg.show();
    CNeuListCtrl& liste = *dlg.ModulListe();
    EXPECT_EQ(liste.objectName(), u"ctl_2832"_s);
    ASSERT_EQ(liste.GetColumnCount(), 2);
    EXPECT_EQ(liste.model()->headerData(0, Qt::Horizontal).toString(), u"Dateiname"_s);
    EXPECT_EQ(liste.model()->headerData(1, Qt::Horizontal).toString(), u"Version"_s);
    // The program once (also under another spelling), libohne.so without a version not at all.
    ASSERT_EQ(liste.GetItemCount(), 3);
    EXPECT_EQ(liste.GetItemText(0, 0), u"/opt/korvinax/bin/korvinax"_s);
    // The version handed in as "3,1,0,7" is shown with a blank after each comma; the library rows
    // take theirs from the file name.
    EXPECT_EQ(liste.GetItemText(0, 1), u"3, 1, 0, 7"_s);
    EXPECT_EQ(liste.GetItemText(1, 1), u"6.4.2"_s);
    EXPECT_EQ(liste.GetItemText(2, 0), u"/usr/lib/x86_64-linux-gnu/libc.so.6"_s);
    EXPECT_EQ(liste.GetItemText(2, 1), u"6"_s);

    EXPECT_EQ(dlg.SystemZeile()->objectName(), u"ctl_1100"_s);
    EXPECT_EQ(dlg.SystemZeile()->text(), u"Debian GNU/Linux 12 (bookworm)    Version: 6.1 (0) - #1 SMP"_s);
    EXPECT_EQ(dlg.IniZeile()->objectName(), u"ctl_1524"_s);
    EXPECT_EQ(dlg.IniZeile()->text(), u"/home/anna/.config/Korvinax/Korvinax.ini"_s);
    SaveScreenshot(dlg, u"dlg-info"_s);
}

TEST(AboutDlgTest, ADoubleClickOnTheIniLineOpensTheIniWithTheDesktop)
{
    QList<QUrl> geoeffnet;
    CAboutDlg dlg(BeispielAnschluss(&geoeffnet));
    dlg.OnInitDialog();
    dlg.show();
    // A single click must leave the list empty. The comparison after the double click then also
    // proves that the file is opened exactly once, as a local file URL.
    QTest::mouseClick(dlg.IniZeile(), Qt::LeftButton);
    EXPECT_TRUE(geoeffnet.isEmpty());
    QTest::mouseDClick(dlg.IniZeile(), Qt::LeftButton);
    EXPECT_EQ(geoeffnet, QList<QUrl>({ QUrl::fromLocalFile(u"/home/anna/.config/Korvinax/Korvinax.ini"_s) }));
}

TEST(AboutDlgTest, AufrufparameterShowsTheUsageText)
{
    QList<QUrl> geoeffnet;
    CAboutDlg::Anschluss anschluss = BeispielAnschluss(&geoeffnet);
    anschluss.aufrufText = CMyCommandLineInfo::GetAufrufparameterText();
    CAboutDlg dlg(anschluss);
    dlg.OnInitDialog();
    dlg.show();
    QString gezeigt;
    QString titel;
    // The timer has to be set before the click, because click() returns only when the modal dialog
    // has ended. The lambda runs inside that dialog's event loop, reads its content and ends it
    // with accept(). If another widget is active, both strings stay empty and the comparisons
    // below fail.
    QTimer::singleShot(0, [&] {
        auto* auf = qobject_cast<CDlgAufrufparameter*>(QApplication::activeModalWidget());
        if (!auf)
            return;
        titel = auf->windowTitle();
        gezeigt = auf->findChild<QPlainTextEdit*>(u"ctl_1122"_s)->toPlainText();
        EXPECT_TRUE(auf->TextFeld()->isReadOnly());
        auf->accept();
    });
    dlg.AufrufKnopf()->click();
    EXPECT_EQ(dlg.AufrufKnopf()->objectName(), u"ctl_2833"_s);
    EXPECT_EQ(titel, u"Aufrufparameter der Korvinax"_s);
    // A plain text edit hands back its lines separated by LF alone, so the CR LF pairs of the
    // usage text are converted before comparing.
    QString erwartet = anschluss.aufrufText;
    erwartet.replace(u"\r\n"_s, u"\n"_s);
    EXPECT_FALSE(erwartet.isEmpty());
    EXPECT_EQ(gezeigt, erwartet);
}

TEST(AboutDlgTest, VersionsAndTheSystemLineFollowTheirFileNamesAndTexts)
{
    struct SoFall
    {
        const char16_t* pfad;
        const char16_t* version;
    };
    // The version is what follows ".so."; digits earlier in the name do not count, so
    // "libwmf-0.2.so.7.1.4" gives "7.1.4". Without such a tail the result is empty.
    const SoFall so[] = {
        { u"/usr/lib/libtiff.so.6.0.0", u"6.0.0" },
        { u"/lib64/ld-linux-x86-64.so.2", u"2" },
        { u"/usr/lib/libwmf-0.2.so.7.1.4", u"7.1.4" },
        { u"/usr/lib/libohne.so", u"" },
        { u"/opt/korvinax/bin/korvinax", u"" },
        { u"", u"" },
    };
    for (const SoFall& f : so)
        EXPECT_EQ(CAboutDlg::SoVersion(QString::fromUtf16(f.pfad)), QString::fromUtf16(f.version));

    struct OsFall
    {
        const char16_t* osRelease;
        const char16_t* release;
        const char16_t* zeile;
    };
    // PRETTY_NAME wins over NAME, quotes of either kind are dropped, and "Linux" stands in when
    // there is no name. The release gives three numbers: "6.8.9-300.fc40.x86_64" becomes "6.8
    // (9)", and an empty release becomes "0.0 (0)".
    const OsFall os[] = {
        { u"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", u"6.1.0-18-amd64",
            u"Debian GNU/Linux 12 (bookworm)    Version: 6.1 (0) - #1 SMP" },
        { u"NAME=Fedora\n", u"6.8.9-300.fc40.x86_64", u"Fedora    Version: 6.8 (9) - #1 SMP" },
        { u"", u"5.15.7", u"Linux    Version: 5.15 (7) - #1 SMP" },
        { u"PRETTY_NAME='Alpine Linux v3.19'\n", u"", u"Alpine Linux v3.19    Version: 0.0 (0) - #1 SMP" },
    };
    for (const OsFall& f : os)
        EXPECT_EQ(CAboutDlg::BetriebssystemZeile(
                      QString::fromUtf16(f.osRelease), QString::fromUtf16(f.release), u"#1 SMP"_s),
            QString::fromUtf16(f.zeile));
}

TEST(AboutDlgTest, TheRunningProcessGivesModulesTheIniAndASystemLine)
{
    // The real values differ from machine to machine, so mostly their presence or their source is
    // checked; the ini path must come back as passed in.
    const CAboutDlg::Anschluss a = CAboutDlg::Standard(u"/tmp/Korvinax.ini"_s);
    EXPECT_FALSE(a.module.isEmpty());
    EXPECT_EQ(a.programmDatei, QCoreApplication::applicationFilePath());
    EXPECT_EQ(a.iniPfad, u"/tmp/Korvinax.ini"_s);
    EXPECT_TRUE(a.systemZeile.contains(u"    Version: "_s)) << a.systemZeile.toStdString();
    EXPECT_EQ(a.aufrufText, CMyCommandLineInfo::GetAufrufparameterText());
    EXPECT_TRUE(bool(a.oeffnen));
}
