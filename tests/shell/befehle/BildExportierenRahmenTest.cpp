// "Bild exportieren ..." (32774) and "Bild unter dem Mauszeiger exportieren ..." (32787) through
// the real main window, offscreen, started from the working folder /tmp by a user whose home is a
// temporary folder: the database "Urlaub" holds two JPEG pictures (made with QImage, their artist
// written by exiv2). The picture save dialog opens in the home folder, then where the user saved
// last; PNG and JPEG copies are written where the user chose (read back by ImageMagick and
// exiv2); Cancel writes nothing; a refused folder shows message 150. The database's files stay
// as they were.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/filedialogs/BildFileSaveDialog.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class BildExportierenRahmenTest : public apptest::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_arbeitsOrdner = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(u"/tmp"_s));
        FileDialogs::ResetOrdner();
        FileDialogs::ResetFilterIndexes();
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        FileDialogs::ResetOrdner();
        FileDialogs::ResetFilterIndexes();
        QDir::setCurrent(m_arbeitsOrdner);
    }

    /// "Urlaub" as the current database with two JPEG pictures of 320 x 240 whose artist is
    /// "Tester". The database's folder.
    QString urlaub()
    {
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 2, [](int, CBild& bild) {
            bild.SetBildSize(320, 240);
            bild.SetExtention(u"jpg");
        });
        const QColor farben[] = { QColor(40, 90, 160), QColor(200, 120, 40) };
        for (int i = 1; i <= 2; ++i) {
            QImage bild(320, 240, QImage::Format_RGB32);
            bild.fill(farben[i - 1]);
            QByteArray bytes;
            QBuffer puffer(&bytes);
            puffer.open(QIODevice::WriteOnly);
            bild.save(&puffer, "JPG", 92);
            const QString datei
                = m_tmp.write(u"Bilder/Urlaub/0000/%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0')), bytes);
            EXPECT_EQ(
                QProcess::execute(u"exiv2"_s, { u"-M"_s, u"set Exif.Image.Artist Tester"_s, datei }), 0);
        }
        urlaubEintragen(strPfad);
        return strPfad;
    }

    /// Answers the picture save dialog as a user does: notes the folder it opened in, then
    /// chooses the file type `nTyp` (1-based, 0: none) and types `strDatei` (a full path) in its
    /// folder and accepts; an empty `strDatei` cancels.
    void beiSpeichern(DialogSchritte& schritte, const char* name, QString& strStart, int nTyp,
        const QString& strDatei, const QString& strScreenshot = {})
    {
        schritte.Bei<QFileDialog>(name, [=, &strStart](QFileDialog& d) {
            EXPECT_NE(dynamic_cast<CBildFileSaveDialog*>(&d), nullptr) << "the picture save dialog";
            strStart = d.directory().absolutePath();
            if (strDatei.isEmpty()) {
                d.reject();
                return;
            }
            if (nTyp > 0) {
                ASSERT_LE(nTyp, d.nameFilters().size());
                d.selectNameFilter(d.nameFilters()[nTyp - 1]);
            }
            d.setDirectory(QFileInfo(strDatei).absolutePath());
            auto* pName = d.findChild<QLineEdit*>(u"fileNameEdit"_s);
            ASSERT_NE(pName, nullptr);
            pName->setText(QFileInfo(strDatei).fileName());
            if (!strScreenshot.isEmpty())
                SaveScreenshot(d, strScreenshot);
            static_cast<QDialog&>(d).accept(); // as the dialog's own button does
        });
    }

    static QString ausgabe(const QString& programm, const QStringList& argumente)
    {
        QProcess p;
        p.start(programm, argumente);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static QStringList dateien(const QString& strOrdner)
    {
        return QDir(strOrdner).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    EnvGuard m_home { "HOME", m_tmp.mkdir(u"home"_s).toLocal8Bit() };
    EnvGuard m_xdg { "XDG_CONFIG_HOME", m_tmp.mkdir(u"xdg"_s).toLocal8Bit() };
    QString m_arbeitsOrdner;
};

TEST_F(BildExportierenRahmenTest, ExportWritesTheChosenFileAndCancelWritesNothing)
{
    const QString strUrlaub = urlaub();
    const QString strHome = QDir(m_tmp.file(u"home"_s)).absolutePath();
    const QString strZiel = m_tmp.mkdir(u"Export"_s);
    const QStringList datenbankDateien = dateien(strUrlaub + u"/0000"_s);

    CMainFrame* pFrame = starteFenster();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 2);
    klickeZelle(0);
    QAction* pExport = aktion(Res::ID_BILD_EXPORTIEREN);
    ASSERT_NE(pExport, nullptr);
    ASSERT_TRUE(pExport->isEnabled());

    // Cancel: nothing is written, nothing is said.
    QString strStart;
    {
        DialogSchritte schritte;
        beiSpeichern(schritte, "Bild exportieren: Abbrechen", strStart, 0, QString());
        pExport->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_EQ(strStart, strHome) << "not the working folder";
    EXPECT_TRUE(dateien(strZiel).isEmpty());
    EXPECT_TRUE(dateien(strHome).isEmpty());
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    // PNG chosen: a PNG of the picture's size.
    {
        DialogSchritte schritte;
        beiSpeichern(schritte, "Bild exportieren: PNG", strStart, 4, strZiel + u"/export.png"_s,
            u"bild_exportieren_png"_s);
        pExport->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_EQ(strStart, strHome);
    EXPECT_EQ(ausgabe(u"identify"_s, { u"-format"_s, u"%m %w %h"_s, strZiel + u"/export.png"_s }),
        u"PNG 320 240"_s);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    // The picture under the mouse, from the context menu, as JPEG with its properties; the
    // dialog opens where the user saved last.
    CBildView* pView = pFrame->BildView();
    QTest::mouseClick(
        pView->viewport(), Qt::RightButton, {}, pView->GetZellRect(1).center() - pView->GetScrollPosition());
    ASSERT_EQ(pView->GetKontextBild(), m_pApp->Dokument()->GetBilder()[1]);
    if (QWidget* pMenu = QApplication::activePopupWidget())
        pMenu->close();
    {
        DialogSchritte schritte;
        beiSpeichern(
            schritte, "Bild unter dem Mauszeiger exportieren: JPEG", strStart, 3, strZiel + u"/zwei.jpg"_s);
        aktion(Res::ID_MAUS_BILD_EXPORTIEREN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_EQ(strStart, strZiel) << "the last folder";
    EXPECT_EQ(
        ausgabe(u"identify"_s, { u"-format"_s, u"%m %w %h"_s, strZiel + u"/zwei.jpg"_s }), u"JPEG 320 240"_s);
    EXPECT_TRUE(ausgabe(u"exiv2"_s, { u"-pa"_s, strZiel + u"/zwei.jpg"_s }).contains(u"Tester"_s));
    EXPECT_NEAR(QImage(strZiel + u"/zwei.jpg"_s).pixelColor(160, 120).red(), 200, 6) << "the second picture";
    EXPECT_EQ(dateien(strZiel), (QStringList { u"export.png"_s, u"zwei.jpg"_s }));
    EXPECT_EQ(dateien(strUrlaub + u"/0000"_s), datenbankDateien);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

TEST_F(BildExportierenRahmenTest, ARefusedFolderShowsMessage150)
{
    urlaub();
    // A folder without write permission; root writes there anyway, but creates no file in a
    // process's descriptor list. Not /proc itself: listing it, the dialog would read /proc/kmsg,
    // which blocks for root.
    QString strGesperrt = m_tmp.mkdir(u"Gesperrt"_s);
    ASSERT_TRUE(QFile::setPermissions(strGesperrt, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (::geteuid() == 0)
        strGesperrt = u"/proc/self/fdinfo"_s;
    starteFenster();
    klickeZelle(0);
    QString strStart;
    {
        DialogSchritte schritte;
        beiSpeichern(
            schritte, "Bild exportieren: gesperrter Ordner", strStart, 4, strGesperrt + u"/export.png"_s);
        aktion(Res::ID_BILD_EXPORTIEREN)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_FALSE(QFile::exists(strGesperrt + u"/export.png"_s));
    EXPECT_EQ(boxen, QStringList { u"Fehler beim Speichern des Bildes"_s });
    QFile::setPermissions(
        m_tmp.file(u"Gesperrt"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    beenden();
}

} // namespace
