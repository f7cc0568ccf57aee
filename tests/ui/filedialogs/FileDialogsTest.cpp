/*
 * Covers the file dialog functions at three depths: filter conversion and dialog construction, the
 * wrappers against a runner that records and answers, and real dialogs operated by a timer. A
 * wrapper turns its arguments and the remembered state into a FileDialogAnfrage, the installed
 * runner answers with a FileDialogErgebnis, and the wrapper applies that to the caller's path, the
 * INI and its memory. Runner, filter indexes and last folders outlive a single test, so the
 * fixtures reset them before and after. Tests with real dialogs also swap the working folder and
 * the home folder.
 */
#include "ui/filedialogs/FileDialogs.h"
#include "core/diag/Rueckmeldung.h"

#include "core/util/UtilPfad.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/filedialogs/BildFileDialoge.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// ---- Filter conversion ----------------------------------------------------------------------

TEST(FileDialogsFilter, ConvertsWindowsFiltersToQtFilters)
{
    struct Case
    {
        const char* what;
        QString windows;
        QStringList qt;
    };
    // The input alternates description and pattern, separated by bars; each pair becomes
    // "description (patterns)", even if the description already ends in brackets. "*.*" becomes
    // "*", because Qt would take the dot literally and miss names without one. In "A||B|*.b|" the
    // conversion ends at the empty pattern, so B is not reached either.
    const Case cases[] = {
        { "sound", u"Sounddatei (*.wav)|*.wav|Alle Dateien (*.*)|*.*||"_s,
            { u"Sounddatei (*.wav) (*.wav)"_s, u"Alle Dateien (*.*) (*)"_s } },
        { "several patterns", u"Text|*.txt;*.csv||"_s, { u"Text (*.txt *.csv)"_s } },
        { "blanks around patterns", u"Text| *.txt ; *.csv ;|"_s, { u"Text (*.txt *.csv)"_s } },
        { "jpg and tif bring their long forms",
            u"JPEG - JFIF-kompatibel (*.jpg, *.jpeg)|*.jpg|TIFF|*.tif;*.tiff||"_s,
            { u"JPEG - JFIF-kompatibel (*.jpg, *.jpeg) (*.jpg *.jpeg)"_s, u"TIFF (*.tif *.tiff)"_s } },
        { "ends at the empty description", u"A|*.a||C|*.c||"_s, { u"A (*.a)"_s } },
        { "a description without pattern is dropped", u"A|*.a|B"_s, { u"A (*.a)"_s } },
        { "an empty pattern is dropped", u"A||B|*.b|"_s, {} },
        { "single closing bar", u"X|*.x|"_s, { u"X (*.x)"_s } },
        { "empty", QString(), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FileDialogs::ConvertFilter(c.windows), c.qt);
    }
}

// What the dialog matches is what its file model is told; this is the behaviour users see.
TEST(FileDialogsFilter, DialogMatchesThePatternsNotTheDescription)
{
    FileDialogAnfrage anfrage;
    anfrage.art = FileDialogAnfrage::Oeffnen;
    // The first description has a bracketed list of its own. Qt takes the patterns from the last
    // pair of brackets, the one the conversion adds.
    anfrage.filter = FileDialogs::ConvertFilter(
        u"JPEG - JFIF-kompatibel (*.jpg, *.jpeg)|*.jpg|Alle Dateien (*.*)|*.*|Bilder|*.bmp;*.png||"_s);
    // Filter indexes count from 1, as in Windows; values outside 1 to 3 are drawn to the nearer
    // end.
    const struct
    {
        int index;
        QStringList patterns;
    } cases[] = {
        { 1, { u"*.jpg"_s, u"*.jpeg"_s } }, { 2, { u"*"_s } }, { 3, { u"*.bmp"_s, u"*.png"_s } },
        { 0, { u"*.jpg"_s, u"*.jpeg"_s } }, // out of range: the first
        { 9, { u"*.bmp"_s, u"*.png"_s } }, // out of range: the last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        anfrage.nFilterIndex = c.index;
        std::unique_ptr<QFileDialog> dialog = FileDialogs::CreateDialog(anfrage);
        // A native dialog would have no QFileSystemModel to look into.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        // Selecting the current filter again makes the dialog's own widgets apply it to the model.
        dialog->selectNameFilter(dialog->selectedNameFilter());
        const auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->nameFilters(), c.patterns);
    }
}

TEST(FileDialogsFilter, CreateDialogSetsModeFolderAndSuffix)
{
    TempTree tree;
    tree.mkdir(u"start"_s);
    // One request serves all three dialogs below, so a field set for one is still set for the
    // next.
    FileDialogAnfrage anfrage;
    anfrage.art = FileDialogAnfrage::Speichern;
    anfrage.strStartOrdner = tree.file(u"start"_s);
    // QFileDialog drops a leading dot from the suffix, hence "wav" below.
    anfrage.strDefaultSuffix = u".wav"_s;
    anfrage.bUeberschreibenFragen = false;
    std::unique_ptr<QFileDialog> save = FileDialogs::CreateDialog(anfrage);
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(save->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save->defaultSuffix(), u"wav"_s);
    // Canonical paths, so that a symbolic link in the temporary folder's path does not break the
    // comparison.
    EXPECT_EQ(QDir(save->directory()).canonicalPath(), QDir(tree.file(u"start"_s)).canonicalPath());

    anfrage.art = FileDialogAnfrage::Oeffnen;
    anfrage.bDateiMussExistieren = true;
    anfrage.strStartOrdner = u"D:\\Fotos"_s; // old data: ignored, no failure
    std::unique_ptr<QFileDialog> open = FileDialogs::CreateDialog(anfrage);
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);

    // bDateiMussExistieren is still true from the open dialog; the folder kind decides the file
    // mode all the same.
    anfrage.art = FileDialogAnfrage::Ordner;
    std::unique_ptr<QFileDialog> folder = FileDialogs::CreateDialog(anfrage);
    EXPECT_EQ(folder->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(folder->testOption(QFileDialog::ShowDirsOnly));
}

// ---- The wrappers, with a runner that records and answers -----------------------------------

// Keeps the system errors apart from the boxes, and the boxes' texts alone.
class FakeRueckmeldung : public RecordingFeedback
{
public:
    QList<int> systemErrors;
    QStringList errors;

protected:
    // Does not call the base class, so a system error leaves no trace among the recorded boxes.
    // `err` is an errno value such as ENOENT.
    void showSystemError(int err) override { systemErrors.append(err); }
    // Notes the text, then lets the base class record the box and give the answer.
    int showMessageBox(int art, const QString& text) override
    {
        errors.append(text);
        return RecordingFeedback::showMessageBox(art, text);
    }
};

// Runs the wrappers without a window: the runner keeps each request in `anfragen` and answers with
// what the test put into `antwort`.
class FileDialogsRun : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        FileDialogs::ResetFilterIndexes();
        // Captures the fixture, so TearDown has to remove it before the fixture is destroyed.
        FileDialogs::SetRunner([this](const FileDialogAnfrage& a) {
            anfragen.append(a);
            // A set answer is returned as it is and stays for later calls until it is replaced.
            // Without one the runner cancels and echoes quality and properties, because the
            // picture save wrapper stores the returned quality even then.
            FileDialogErgebnis e = antwort.value_or(FileDialogErgebnis {});
            if (!antwort) {
                e.nQualitaet = a.nQualitaet;
                e.bEigenschaften = a.bEigenschaften;
            }
            return e;
        });
    }
    void TearDown() override
    {
        FileDialogs::SetRunner({});
        FileDialogs::ResetFilterIndexes();
        CoreServicesFixture::TearDown();
    }

    // Quality and properties keep the defaults of FileDialogErgebnis; a test that needs others
    // sets `antwort` itself.
    void ok(const QString& path, int index = 1)
    {
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = path;
        e.nFilterIndex = index;
        antwort = e;
    }
    // Takes an index too, so that a test can show that Cancel does not store it.
    void cancel(int index = 1)
    {
        FileDialogErgebnis e;
        e.nFilterIndex = index;
        antwort = e;
    }

    QList<FileDialogAnfrage> anfragen;
    std::optional<FileDialogErgebnis> antwort;
};

TEST_F(FileDialogsRun, FileDialogsRememberTheirFilterIndexPerFamily)
{
    const QString filter = u"A|*.a|B|*.b|C|*.c||"_s;
    QString path = u"/daten/x.a"_s;

    // The request goes out with index 1, as nothing is remembered yet; the answer's 3 is stored
    // for save dialogs, while the open dialogs stay at 1.
    ok(u"/daten/y.c"_s, 3);
    EXPECT_EQ(FileDialogs::DlgFileSave(path, filter), 1);
    EXPECT_EQ(path, u"/daten/y.c"_s);
    EXPECT_EQ(anfragen.last().nFilterIndex, 1);
    EXPECT_EQ(anfragen.last().strDateiname, u"/daten/x.a"_s);
    EXPECT_EQ(anfragen.last().filter, (QStringList { u"A (*.a)"_s, u"B (*.b)"_s, u"C (*.c)"_s }));
    EXPECT_TRUE(anfragen.last().bUeberschreibenFragen);
    EXPECT_EQ(FileDialogs::RememberedFilterIndex(FileDialogs::DateiSpeichern), 3);
    EXPECT_EQ(FileDialogs::RememberedFilterIndex(FileDialogs::DateiOeffnen), 1);

    // Answers index 1 while 3 is remembered, so a wrongly stored index would be visible.
    cancel(1);
    EXPECT_EQ(FileDialogs::DlgFileSave(path, filter), 0);
    EXPECT_EQ(anfragen.last().nFilterIndex, 3) << "the remembered index";
    EXPECT_EQ(path, u"/daten/y.c"_s) << "unchanged when cancelled";
    EXPECT_EQ(FileDialogs::RememberedFilterIndex(FileDialogs::DateiSpeichern), 3) << "Cancel keeps it";

    // A given index becomes the remembered one before the dialog, Cancel or not.
    EXPECT_EQ(FileDialogs::DlgFileSave(path, filter, 2), 0);
    EXPECT_EQ(anfragen.last().nFilterIndex, 2);
    EXPECT_EQ(FileDialogs::RememberedFilterIndex(FileDialogs::DateiSpeichern), 2);

    // Open and save use separate memories. This request starts at 1 although the save family
    // stands at 2, and afterwards both hold 2 by separate ways.
    ok(u"/daten/z.b"_s, 2);
    EXPECT_EQ(FileDialogs::DlgFileOpen(path, filter), 1);
    EXPECT_EQ(anfragen.last().art, FileDialogAnfrage::Oeffnen);
    EXPECT_TRUE(anfragen.last().bDateiMussExistieren);
    EXPECT_EQ(anfragen.last().nFilterIndex, 1);
    EXPECT_EQ(FileDialogs::RememberedFilterIndex(FileDialogs::DateiOeffnen), 2);
    EXPECT_EQ(FileDialogs::RememberedFilterIndex(FileDialogs::DateiSpeichern), 2);
}

TEST_F(FileDialogsRun, AFolderPathIsTheStartFolderAndIsEmptied)
{
    // The trailing slash marks a folder. The wrapper moves it to the start folder and empties the
    // caller's string before the dialog, so Cancel does not bring it back.
    QString path = u"/daten/export/"_s;
    cancel();
    EXPECT_EQ(FileDialogs::DlgFileOpen(path, u"A|*.a||"_s), 0);
    EXPECT_EQ(anfragen.last().strStartOrdner, u"/daten/export/"_s);
    EXPECT_TRUE(anfragen.last().strDateiname.isEmpty());
    EXPECT_TRUE(path.isEmpty()) << "stays empty after Cancel";
}

TEST_F(FileDialogsRun, PictureSaveIndexFollowsTheExtensionElseTheRememberedOne)
{
    TempTree tree;
    PrivateProfile ini(tree.file(u"Korvinax.ini"_s));
    const struct
    {
        QString path;
        int index;
    } start[] = {
        { u"/b/x.bmp"_s, 1 },
        { u"/b/x.GIF"_s, 2 },
        { u"/b/x.jpg"_s, 3 },
        { u"/b/x.Jpeg"_s, 3 },
        { u"/b/x.png"_s, 4 },
        { u"/b/x.tif"_s, 5 },
        { u"/b/x.TIFF"_s, 5 },
        { u"/b/x.pcx"_s, 3 },
        { u"/b/x"_s, 3 },
    };
    for (const auto& c : start) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FileDialogs::BildSaveFilterIndex(c.path), c.index);
    }

    cancel(4);
    EXPECT_TRUE(FileDialogs::DlgBildSave(u"/b/x.pcx"_s, ini).isEmpty());
    EXPECT_EQ(anfragen.last().nFilterIndex, 3);
    EXPECT_EQ(anfragen.last().nTemplate, 183);
    EXPECT_EQ(anfragen.last().filter.size(), 5);
    EXPECT_EQ(FileDialogs::RememberedFilterIndex(FileDialogs::BildSpeichern), 3)
        << "Cancel remembers nothing";

    // Now 2 is remembered: the pcx name follows it, while png still gives 4 from its extension.
    ok(u"/b/y.gif"_s, 2);
    EXPECT_EQ(FileDialogs::DlgBildSave(u"/b/x.pcx"_s, ini), u"/b/y.gif"_s);
    EXPECT_EQ(FileDialogs::BildSaveFilterIndex(u"/b/x.pcx"_s), 2);
    EXPECT_EQ(FileDialogs::BildSaveFilterIndex(u"/b/x.png"_s), 4);
}

TEST_F(FileDialogsRun, PictureSaveKeepsQualityOnCancelAndHandsBackProperties)
{
    TempTree tree;
    tree.write(u"Korvinax.ini"_s, "[SaveOptions]\r\nSaveQuality=80\r\n");
    PrivateProfile ini(tree.file(u"Korvinax.ini"_s));

    bool eigenschaften = true;
    // Built by hand, since cancel() cannot carry a changed quality. Unlike path and properties,
    // the quality is written to the INI even without bOk: 80 goes out and 65 is stored.
    FileDialogErgebnis e;
    e.nQualitaet = 65;
    e.bEigenschaften = false;
    antwort = e; // Cancel with a changed quality
    EXPECT_TRUE(FileDialogs::DlgBildSave(u"/b/x.jpg"_s, ini, &eigenschaften).isEmpty());
    EXPECT_EQ(anfragen.last().nQualitaet, 80);
    EXPECT_TRUE(anfragen.last().bEigenschaften);
    EXPECT_EQ(ini.GetInt(u"SaveOptions"_s, u"SaveQuality"_s, 0), 65);
    EXPECT_TRUE(eigenschaften) << "Cancel hands nothing back";

    e.bOk = true;
    e.strPfad = u"/b/y.jpg"_s;
    e.nQualitaet = 90;
    antwort = e;
    EXPECT_EQ(FileDialogs::DlgBildSave(u"/b/x.jpg"_s, ini, &eigenschaften), u"/b/y.jpg"_s);
    EXPECT_FALSE(eigenschaften);
    EXPECT_EQ(ini.GetInt(u"SaveOptions"_s, u"SaveQuality"_s, 0), 90);

    // No flag from the caller: the box starts off. A read-only INI takes nothing.
    ASSERT_EQ(::chmod(QFile::encodeName(ini.filePath()).constData(), 0444), 0);
    // Differs from the stored 90, so a write to the protected file would show. The dialog's path
    // is returned regardless.
    e.nQualitaet = 10;
    antwort = e;
    EXPECT_EQ(FileDialogs::DlgBildSave(u"/b/x.jpg"_s, ini), u"/b/y.jpg"_s);
    EXPECT_FALSE(anfragen.last().bEigenschaften);
    EXPECT_EQ(ini.GetInt(u"SaveOptions"_s, u"SaveQuality"_s, 0), 90);

    // Without the key the quality starts at 100.
    PrivateProfile empty(tree.file(u"leer.ini"_s));
    cancel();
    FileDialogs::DlgBildSave(u"/b/x.jpg"_s, empty);
    EXPECT_EQ(anfragen.last().nQualitaet, 100);
}

TEST_F(FileDialogsRun, OpenDialogsForPicturesSoundsAndFolders)
{
    // The answer's index 4 should have no effect: this dialog starts at 9, the last of its nine
    // filters, which covers all picture types.
    ok(u"/b/a.png"_s, 4);
    EXPECT_EQ(FileDialogs::DlgBildOpen(u"a.png"_s), u"/b/a.png"_s);
    EXPECT_EQ(anfragen.last().nTemplate, 180);
    EXPECT_EQ(anfragen.last().nFilterIndex, 9);
    EXPECT_EQ(anfragen.last().filter.size(), 9);
    EXPECT_EQ(anfragen.last().filter[8],
        u"Alle Bilddateien (*.*) (*.jpg *.jpeg *.bmp *.tif *.tiff *.gif *.png *.ico *.wmf *.emf)"_s);
    EXPECT_TRUE(anfragen.last().bDateiMussExistieren);
    ok(u"/b/a.png"_s, 4);
    EXPECT_EQ(FileDialogs::DlgBildOpen(QString()), u"/b/a.png"_s);
    EXPECT_EQ(anfragen.last().nFilterIndex, 9) << "the picture open dialog remembers nothing";

    ok(u"/s/ton.wav"_s);
    EXPECT_EQ(FileDialogs::DlgWavOpen(u"ton"_s), u"/s/ton.wav"_s);
    EXPECT_EQ(anfragen.last().strDefaultSuffix, u".wav"_s);
    EXPECT_EQ(anfragen.last().filter,
        (QStringList { u"Sounddatei (*.wav) (*.wav)"_s, u"Alle Dateien (*.*) (*)"_s }));
    cancel();
    EXPECT_TRUE(FileDialogs::DlgWavOpen(u"ton"_s).isEmpty());

    // The trailing slash is cut for the start folder, but after Cancel the caller's string keeps
    // it. An accepted folder is returned without it, so "/neu/ort/" becomes "/neu/ort"; the root
    // stays "/", as cutting there would leave nothing.
    QString folder = u"/start/hier/"_s;
    cancel();
    EXPECT_FALSE(FileDialogs::BrowseForFolder(u"Verzeichnis"_s, folder));
    EXPECT_EQ(anfragen.last().art, FileDialogAnfrage::Ordner);
    EXPECT_EQ(anfragen.last().strStartOrdner, u"/start/hier"_s);
    EXPECT_EQ(folder, u"/start/hier/"_s);
    ok(u"/neu/ort/"_s);
    EXPECT_TRUE(FileDialogs::BrowseForFolder(u"Verzeichnis"_s, folder));
    EXPECT_EQ(folder, u"/neu/ort"_s);
    ok(u"/"_s);
    EXPECT_TRUE(FileDialogs::BrowseForFolder(u"Verzeichnis"_s, folder));
    EXPECT_EQ(folder, u"/"_s);
}

TEST_F(FileDialogsRun, SaveCopyKeepsTheTypeAndCopies)
{
    TempTree tree;
    FakeRueckmeldung ui;
    // Sends error reports to `ui`, where the test reads them.
    changeServices([&](CoreServices& s) { s.ui.feedback = &ui; });
    const QString source = tree.write(u"bild.JPG"_s, "jpeg-daten");

    // The source ends in .JPG and the copy in .jpg: the type check ignores case, while the
    // suggested suffix keeps the source's spelling.
    ok(tree.file(u"kopie.jpg"_s));
    EXPECT_EQ(FileDialogs::DlgSaveCopy(source), tree.file(u"kopie.jpg"_s));
    EXPECT_EQ(TempTree::read(tree.file(u"kopie.jpg"_s)), "jpeg-daten");
    EXPECT_EQ(
        anfragen.last().filter, QStringList { u"JPEG - JFIF-kompatibel (*.jpg, *.jpeg) (*.jpg *.jpeg)"_s });
    EXPECT_EQ(anfragen.last().strDefaultSuffix, u".JPG"_s);
    EXPECT_TRUE(anfragen.last().strDateiname.isEmpty());

    // A changed type is refused before anything is copied, so there is a message and an empty
    // result but no file.
    ok(tree.file(u"kopie.png"_s));
    EXPECT_TRUE(FileDialogs::DlgSaveCopy(source).isEmpty());
    EXPECT_EQ(ui.errors, QStringList { u"Der Dateityp darf nicht geändert werden."_s });
    EXPECT_FALSE(QFile::exists(tree.file(u"kopie.png"_s)));

    // The type fits here, but the target folder does not exist. The failed copy is reported as a
    // system error instead of a message text.
    ok(tree.file(u"fehlt/kopie.jpg"_s));
    EXPECT_TRUE(FileDialogs::DlgSaveCopy(source).isEmpty());
    EXPECT_EQ(ui.systemErrors, QList<int> { ENOENT });

    // An extension without a filter of its own gets one built from it.
    const QString other = tree.write(u"daten.xyz"_s, "x");
    cancel();
    EXPECT_TRUE(FileDialogs::DlgSaveCopy(other).isEmpty());
    EXPECT_EQ(anfragen.last().filter, QStringList { u"File (*.xyz) (*.xyz)"_s });
}

// ---- Start folders, with the dialogs the program shows ---------------------------------------

// Every dialog of the program, shown by the runner the application installs, from a process
// whose working folder is /tmp, for a user whose home is a temporary folder.
class FileDialogsStart : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // Kept for TearDown, because the working folder belongs to the whole process.
        m_arbeitsOrdner = QDir::currentPath();
        // A dialog that fell back to the working folder would show /tmp, which differs from the
        // home and the picture folder the tests expect.
        ASSERT_TRUE(QDir::setCurrent(u"/tmp"_s));
        FileDialogs::ResetFilterIndexes();
        FileDialogs::ResetOrdner();
        CBildFileDialoge::Install();
    }
    void TearDown() override
    {
        FileDialogs::SetRunner({});
        FileDialogs::ResetOrdner();
        FileDialogs::ResetFilterIndexes();
        QDir::setCurrent(m_arbeitsOrdner);
        CoreServicesFixture::TearDown();
    }

    /// Opens a dialog with `oeffnen`; once it is in front, notes the folder it shows and
    /// accepts `waehlen` there as a user does, typing its name into the name field (a folder is
    /// entered and accepted with the field empty); empty `waehlen`: Cancel. The folder it
    /// started in.
    QString zeige(
        const std::function<void()>& oeffnen, const QString& waehlen, const QString& screenshot = {})
    {
        // Stays empty if no dialog was ever answered, which then fails the caller's comparison.
        QString start;
        QTimer timer;
        timer.setInterval(10);
        // Becomes null when the dialog is deleted, so a later dialog at the same address still
        // counts as new.
        QPointer<QFileDialog> gesehen;
        // Counts for the whole call, so one call of `zeige` answers one dialog.
        int nTicks = 0;
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
            // The dialog counts once it was in front for two ticks: showing it may serve events
            // before its own loop runs, and a dialog closed then would never leave that loop.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // The first tick that sees a dialog only notes it. The next one that finds it visible
            // raises nTicks to 1 and answers; later ticks just watch until the limit of 300, about
            // three seconds at 10 ms, then record a failure and close the dialog so that the test
            // does not hang.
            const bool neu = dialog != gesehen;
            gesehen = dialog;
            if (!dialog || !dialog->isVisible() || neu)
                return;
            if (++nTicks > 1) {
                // Still in front after its answer: the dialog refused it.
                if (nTicks > 300) {
                    ADD_FAILURE() << "the dialog did not take " << qPrintable(waehlen);
                    dialog->reject();
                }
                return;
            }
            // Read before setDirectory below moves the dialog elsewhere.
            start = dialog->directory().absolutePath();
            if (!screenshot.isEmpty())
                SaveScreenshot(*dialog, screenshot);
            if (waehlen.isEmpty()) {
                dialog->reject();
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
            // Leaves just this callback; the dialog stays open until the tick limit closes it.
            ASSERT_NE(name, nullptr);
            const bool ordner = dialog->fileMode() == QFileDialog::Directory;
            // A file is split into its parts: for "/a/b/neu.png" the dialog goes to "/a/b" and the
            // field gets "neu.png". A folder is entered itself, and the empty field then stands
            // for it.
            dialog->setDirectory(ordner ? waehlen : QFileInfo(waehlen).absolutePath());
            name->setText(ordner ? QString() : QFileInfo(waehlen).fileName());
            // accept is protected in QFileDialog but public in QDialog; being virtual, the call
            // still reaches the file dialog's version.
            static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
        });
        // Has to start first: `oeffnen` returns only when the dialog is closed, and the ticks run
        // in the dialog's own event loop.
        timer.start();
        oeffnen();
        timer.stop();
        return start;
    }

    // First member, since both guards create folders in it while they are initialized; it is also
    // destroyed after them.
    TempTree m_tree;
    EnvGuard m_home { "HOME", m_tree.mkdir(u"home"_s).toLocal8Bit() };
    // Qt reads the user's picture folder from user-dirs.dirs in this folder. With none there it
    // takes Pictures under HOME, whatever the real user has configured.
    EnvGuard m_xdg { "XDG_CONFIG_HOME", m_tree.mkdir(u"config"_s).toLocal8Bit() };
    QString m_arbeitsOrdner;
};

TEST_F(FileDialogsStart, EveryDialogStartsInThePictureOrHomeFolderThenInItsLastFolder)
{
    PrivateProfile ini(m_tree.file(u"Korvinax.ini"_s));
    const QString quelle = m_tree.write(u"quelle/bild.jpg"_s, "jpeg-daten");
    // One entry for each wrapper. `oeffnen` starts with no path or folder of its own, so the start
    // folder comes from memory or the fallback.
    struct Dialog
    {
        const char* name;
        const char* ziel; // what the user chooses in a folder of its own
        bool oeffnet; // the file must exist
        std::function<bool(const QString& gewaehlt)> oeffnen; // true: the dialog answered `gewaehlt`
    };
    const Dialog dialoge[] = {
        { "Bild öffnen", "bild.jpg", true,
            [](const QString& g) { return FileDialogs::DlgBildOpen(QString()) == g; } },
        { "Bild speichern", "neu.png", false,
            [&](const QString& g) { return FileDialogs::DlgBildSave(QString(), ini) == g; } },
        { "Datei speichern", "liste.txt", false,
            [](const QString& g) {
                QString pfad;
                return FileDialogs::DlgFileSave(pfad, u"Text|*.txt||"_s) == 1 && pfad == g;
            } },
        { "Datei öffnen", "daten.info", true,
            [](const QString& g) {
                QString pfad;
                return FileDialogs::DlgFileOpen(pfad, u"Info|*.info||"_s) == 1 && pfad == g;
            } },
        { "Ton öffnen", "ton.wav", true,
            [](const QString& g) { return FileDialogs::DlgWavOpen(QString()) == g; } },
        { "Kopie speichern", "kopie.jpg", false,
            [&](const QString& g) { return FileDialogs::DlgSaveCopy(quelle) == g; } },
        { "Ordner wählen", "", false,
            [](const QString& g) {
                QString ordner;
                return FileDialogs::BrowseForFolder(u"Verzeichnis auswählen"_s, ordner) && ordner == g;
            } },
    };
    const QString home = QDir(m_tree.file(u"home"_s)).absolutePath();
    // The round without a picture folder has to come first, as the folder stays once it is made.
    for (const bool mitBilderOrdner : { false, true }) {
        // Otherwise the folders remembered in the first round would win over the fallback.
        FileDialogs::ResetOrdner();
        if (mitBilderOrdner)
            m_tree.mkdir(u"home/Pictures"_s);
        const QString erwartet = mitBilderOrdner ? home + u"/Pictures"_s : home;
        for (const Dialog& d : dialoge) {
            SCOPED_TRACE(
                std::string(d.name) + (mitBilderOrdner ? " mit Bilderordner" : " ohne Bilderordner"));
            const QString relativ = u"ablage/%1/%2"_s.arg(mitBilderOrdner).arg(QString::fromUtf8(d.name));
            // Each dialog chooses in a folder of its own, so a memory shared between two of them
            // would show up as a wrong start folder.
            const QString ordner = m_tree.mkdir(relativ);
            // An empty `ziel` marks the folder dialog, where the folder itself is the choice.
            const QString gewaehlt = *d.ziel ? ordner + u'/' + QString::fromLatin1(d.ziel) : ordner;
            if (d.oeffnet)
                m_tree.write(relativ + u'/' + QString::fromLatin1(d.ziel), "da");

            bool bOk = false;
            // Compares pointers, not text, which works because `d` refers to the table's own
            // entry. Moving the second entry would move the screenshot to another dialog.
            const QString screenshot
                = mitBilderOrdner && d.name == dialoge[1].name ? u"bild_speichern_start"_s : QString();
            EXPECT_EQ(zeige([&] { bOk = d.oeffnen(gewaehlt); }, gewaehlt, screenshot).toStdString(),
                erwartet.toStdString());
            EXPECT_TRUE(bOk);
            // Opens again and cancels, so only the start folder matters; the third call shows that
            // this Cancel left the memory alone.
            EXPECT_EQ(zeige([&] { d.oeffnen(gewaehlt); }, QString()).toStdString(), ordner.toStdString())
                << "the last folder";
            EXPECT_EQ(zeige([&] { d.oeffnen(gewaehlt); }, QString()).toStdString(), ordner.toStdString())
                << "Cancel keeps it";
        }
    }
}

// The folder a caller names comes first; a missing one or a Windows path of old data falls
// back as if none was named.
TEST_F(FileDialogsStart, TheCallersFolderComesFirstWhenItExists)
{
    // Three distinct folders tell the sources apart: `eigen` is named by the caller, `zuletzt` is
    // remembered, and `home` is the last resort.
    const QString home = QDir(m_tree.file(u"home"_s)).absolutePath();
    const QString eigen = m_tree.mkdir(u"eigen"_s);
    const QString zuletzt = m_tree.mkdir(u"zuletzt"_s);
    FileDialogAnfrage anfrage;
    anfrage.art = FileDialogAnfrage::Speichern;
    anfrage.filter = FileDialogs::ConvertFilter(u"Text|*.txt||"_s);
    struct Case
    {
        const char* what;
        QString startOrdner;
        QString dateiname;
        QString erwartet;
    };
    const Case cases[] = {
        { "nothing named", {}, {}, home },
        { "a folder", eigen + u'/', {}, eigen },
        { "a file's folder", {}, eigen + u"/a.txt"_s, eigen },
        { "a bare name", {}, u"a.txt"_s, home },
        { "a missing folder", m_tree.file(u"weg"_s), {}, home },
        { "a file in a missing folder", {}, m_tree.file(u"weg/a.txt"_s), home },
        { "a Windows folder", u"D:\\Fotos\\"_s, {}, home },
        { "a Windows file", {}, u"D:\\Fotos\\a.txt"_s, home },
    };
    // The first pass has nothing remembered; MerkeOrdner then stores the folder of b.txt, and the
    // same cases run again.
    for (const bool gemerkt : { false, true }) {
        if (gemerkt)
            FileDialogs::MerkeOrdner(anfrage, zuletzt + u"/b.txt"_s);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (gemerkt ? " after a save" : ""));
            FileDialogAnfrage a = anfrage;
            a.strStartOrdner = c.startOrdner;
            a.strDateiname = c.dateiname;
            // Memory replaces just the fallback: "a bare name" moves from home to `zuletzt`, while
            // "a folder" still gives `eigen`.
            const QString erwartet = gemerkt && c.erwartet == home ? zuletzt : c.erwartet;
            EXPECT_EQ(FileDialogs::StartOrdner(a).toStdString(), erwartet.toStdString());
            // The created dialog must show the same folder that StartOrdner computed.
            std::unique_ptr<QFileDialog> dialog = FileDialogs::CreateDialog(a);
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            EXPECT_EQ(dialog->directory().absolutePath().toStdString(), erwartet.toStdString());
        }
    }
    // Another dialog keeps its own memory.
    FileDialogAnfrage andere = anfrage;
    // The two requests differ only in their filter, so that alone separates their memories: this
    // one still starts at home although the text dialog remembers `zuletzt`.
    andere.filter = FileDialogs::ConvertFilter(u"Info|*.info||"_s);
    EXPECT_EQ(FileDialogs::StartOrdner(andere), home);
}

} // namespace
