// "Batch Konvertierung" offscreen over pictures the test writes: the sizes of each rule, every
// format read back, the names (numbered, like the source, the source's format), the log, the
// cancel, the property items (read by exiv2), the checks that keep a job from writing over a
// source or over its own results, the range checks at "Start", and the settings dialog's rules
// and keys.

#include "export/BatchKonvertJob.h"
#include "export/DlgBatchKonvert.h"
#include "export/DlgBatchProgress.h"

#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/ExportIds.h"
#include "platform/exif/PropertyItems.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <functional>
#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace {

/// A picture with many colours (a gradient with a diagonal), so that GIF has to choose a palette.
QImage BkVerlauf(int w, int h, int seed = 0)
{
    // Red grows from 0 to 255 along x and green along y, while blue climbs by three a pixel along
    // both and wraps at 256. The seed shifts red by itself and blue by seven times itself, so
    // pictures with different small seeds differ in their pixels. Masking with 0xFF keeps a
    // shifted value in range: 255 plus seed 9 is 264 and becomes 8.
    QImage bild(w, h, QImage::Format_RGB32);
    // The divisors below are held at 1 or more by qMax, so a picture one pixel wide or high does
    // not divide by zero.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y,
                qRgb((x * 255 / qMax(1, w - 1) + seed) & 0xFF, (y * 255 / qMax(1, h - 1)) & 0xFF,
                    ((x + y) * 3 + seed * 7) & 0xFF));
    return bild;
}

/// What `identify` says of a file: "<format> <width> <height>".
QString BkIdentify(const QString& strPfad)
{
    // The format string hands identify a backslash and an n, which it turns into a line end
    // itself. A file with several frames therefore gives one line a frame, and only the first line
    // is kept. For an 80 x 60 PNG the result is "PNG 80 60"; if the program does not start, the
    // result is empty and the callers' checks on its beginning and end fail.
    QProcess p;
    p.start(u"identify"_s, { u"-format"_s, u"%m %w %h\\n"_s, strPfad });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
}

/// `exiv2 -pa` of a file.
QString BkExiv2(const QString& strPfad)
{
    // With -pa the tool prints the Exif, IPTC and XMP entries, one a line with the tag name and
    // its value. Callers can therefore search the text for a tag or for a value.
    QProcess p;
    p.start(u"exiv2"_s, { u"-pa"_s, strPfad });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// Runs `dialog` and presses "Schließen" as soon as it is enabled (once the run has ended).
void BkLaufen(CDlgBatchProgress& dialog)
{
    // The timer is a local object, so it stops for good once DoModal has returned and this
    // function ends.
    QTimer schliessen;
    schliessen.setInterval(10);
    // The button is polled because the end of the run is seen only by its being enabled. The
    // visibility test keeps the poll from clicking before the dialog is on the screen or after it
    // has closed.
    QObject::connect(&schliessen, &QTimer::timeout, &dialog, [&dialog] {
        if (dialog.isVisible() && dialog.SchliessenButton()->isEnabled())
            dialog.SchliessenButton()->click();
    });
    // It must be running before DoModal, which returns only when the dialog has closed; the ticks
    // then arrive in the dialog's own event loop. Started afterwards, nothing would press the
    // button.
    schliessen.start();
    dialog.DoModal();
}

// Fixture for the batch conversion tests. The usual path is bild() to write a file and list it,
// job() to make a job over the whole list, changes to single fields of that job, and lauf() to run
// it and hand back the closed dialog. GoogleTest makes a new object for each test, so the folder,
// the profile, the recorded messages and the list do not carry over.
class BatchKonvertTest : public CoreServicesFixture
{
public:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // The profile has to exist before the services get its address. The services hold plain
        // pointers to members of this fixture, which live until after TearDown.
        ini = std::make_unique<PrivateProfile>(tree.file(u"Korvinax.ini"_s));
        changeServices([this](CoreServices& s) {
            s.ui.feedback = &meldungen;
            s.document.programProfile = ini.get();
        });
    }
    void TearDown() override
    {
        // The list is emptied first, so its pictures go before the base class takes down what
        // SetUp built.
        liste.DeleteAll(true);
        CoreServicesFixture::TearDown();
    }

    /// A shown picture: `bild` written to `strRelativ` in `format` (null: `roh` written as is).
    CBild* bild(const QString& strRelativ, const QImage& bildDaten, const char* format = "PNG",
        bool bMarkiert = false, const QByteArray& roh = {})
    {
        // The parent folders are made first, because QImage::save does not create them and many
        // tests list pictures in nested folders such as "Fotos/Urlaub".
        QString strPfad = tree.file(strRelativ);
        QDir().mkpath(QFileInfo(strPfad).path());
        // A null image selects the raw bytes, and `format` is then not used. Tests use this for a
        // file that cannot be decoded and for one whose exact bytes, metadata included, must be
        // kept.
        if (bildDaten.isNull())
            strPfad = tree.write(strRelativ, roh);
        else
            EXPECT_TRUE(bildDaten.save(strPfad, format, 95)) << strPfad.toStdString();
        // The list takes the new record. The pointer handed back serves only to set more fields on
        // it, such as the remark, and callers do not delete it.
        auto* p = new CBild;
        p->SetText(strPfad, CBild::TEXT_DATEINAME);
        p->SetExtention(QFileInfo(strPfad).suffix());
        // For raw bytes this stores 0 x 0, as a null image has no size. The test with the embedded
        // thumbnail still gets 240 x 160 from a 480 x 320 file listed this way, so the result size
        // does not hang on this value.
        p->SetBildSize(bildDaten.width(), bildDaten.height());
        if (bMarkiert)
            p->m_nFlags |= CBild::FLAG_SELECTED;
        liste.Add(p);
        return p;
    }

    /// A job of the whole list into `strZiel` (relative to the tree), JPEG, names "Bild_0001...".
    BatchJob job(const QString& strZiel)
    {
        // Fields not set here keep the defaults of BatchJob, and several tests lean on them: JPEG,
        // first number 1 and four digits, which give "Bild_0001.jpg". The slash at the end lets a
        // test append a file name directly to strZiel.
        BatchJob j;
        j.pListe = &liste;
        j.strZiel = tree.mkdir(strZiel) + u'/';
        j.strPrefix = u"Bild_"_s;
        return j;
    }

    /// Runs `j` to its end; the dialog comes back for its log.
    std::unique_ptr<CDlgBatchProgress> lauf(const BatchJob& j)
    {
        // The job must be in place before DoModal starts the run. The dialog outlives its closing,
        // so the log, the counter, the bars and the list of written files can still be read.
        auto p = std::make_unique<CDlgBatchProgress>();
        p->m_job = j;
        BkLaufen(*p);
        return p;
    }

    /// The files of a folder (hidden ones too), sorted.
    QStringList dateien(const QString& strOrdner)
    {
        // Hidden files are listed as well, so a leftover work file whose name begins with a dot
        // would make the comparisons of folder contents fail.
        return QDir(strOrdner).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Declared first and so destroyed last: the profile, whose file lies in this folder, goes
    // before the folder does.
    TempTree tree;
    RecordingFeedback meldungen;
    std::unique_ptr<PrivateProfile> ini;
    CBildArray liste;
};

// Each case converts one picture and compares the size of the written file. The fields of a rule
// are mode, percent, width, height and tiled, with -1 for a value the mode has no use for.
TEST_F(BatchKonvertTest, EachSizeRuleGivesItsPicture)
{
    struct Fall
    {
        const char* name;
        QSize quelle;
        BatchGroessenRegel regel;
        QSize erwartet;
    };
    // Fractions are cut off, not rounded: half of 1001 x 751 is 500.5 x 375.5 and gives 500 x 375.
    // A box keeps the proportions and also enlarges: 300 x 200 grows by 1024 / 300 to a height of
    // 682.67, so 682. Tiling fills the whole box instead, and the DVD size does not keep the 3:2
    // of its source.
    const Fall faelle[] = {
        { "50 % of 1001 x 751", { 1001, 751 }, { 0, 50, -1, -1, false }, { 500, 375 } },
        { "box on a large picture", { 4000, 3000 }, { 1, -1, 1024, 768, false }, { 1024, 768 } },
        { "box enlarging", { 300, 200 }, { 1, -1, 1024, 768, false }, { 1024, 682 } },
        { "tiled", { 300, 200 }, { 1, -1, 1024, 768, true }, { 1024, 768 } },
        { "like the source", { 333, 222 }, { 2, -1, -1, -1, false }, { 333, 222 } },
        { "DVD", { 3000, 2000 }, { 3, -1, -1, -1, false }, { 1963, 1430 } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // With the list emptied, each job holds one picture, and its result is number 0001 in a
        // folder of its own.
        liste.DeleteAll(true);
        // A picture whose top-left pixel differs from its neighbours shows the tiles.
        QImage quelle = BkVerlauf(fall.quelle.width(), fall.quelle.height());
        // This must come before the file is written below. In the gradient the corner is black and
        // its right neighbour nearly so, so magenta marks the start of each tile clearly.
        quelle.setPixel(0, 0, qRgb(255, 0, 255));
        bild(u"src/%1.png"_s.arg(fall.name), quelle);
        BatchJob j = job(u"out_%1"_s.arg(fall.name));
        j.regel = fall.regel;
        j.nFormat = 3; // PNG keeps the pixels exactly
        const auto dialog = lauf(j);
        const QString strZiel = j.strZiel + u"Bild_0001.png"_s;
        // An ASSERT, as the pixel checks below need the file; on failure the log tells why it is
        // missing.
        ASSERT_EQ(dialog->Geschrieben(), QStringList { strZiel }) << dialog->LogText().toStdString();
        const QImage ergebnis(strZiel);
        EXPECT_EQ(ergebnis.size(), fall.erwartet);
        if (fall.regel.bGekachelt) {
            // Unscaled tiles from the top-left corner: the source's first pixel repeats.
            EXPECT_EQ(ergebnis.pixel(300, 0), ergebnis.pixel(0, 0));
            EXPECT_EQ(ergebnis.pixel(0, 200), ergebnis.pixel(0, 0));
            // 600 is twice the width of 300 and 400 twice the height of 200, so this is the corner
            // of the third tile in both directions. It is compared with the colour itself, because
            // the two checks above only compare the result with itself and would pass on a picture
            // of one colour.
            EXPECT_EQ(ergebnis.pixel(600, 400), qRgb(255, 0, 255));
            // The pixel beside the corner keeps its own colour only at a scale of 1; an enlarged
            // tile would have spread the magenta over it.
            EXPECT_EQ(ergebnis.pixel(1, 0), quelle.pixel(1, 0));
        }
    }
}

TEST_F(BatchKonvertTest, EveryFormatReadsBackWithItsSize)
{
#if defined(__SANITIZE_THREAD__)
    // Starting a child process (identify) leaves the thread checker unable to follow the threads the
    // next run starts; the normal and the address-checked runs cover this.
    GTEST_SKIP() << "starts child processes";
#endif
    // At 50 % this 160 x 120 picture gives the 80 x 60 expected of each format. Being a PNG, it
    // also fixes the ending of format 5, which takes over the format of the source.
    bild(u"Fotos/Urlaub/bunt.png"_s, BkVerlauf(160, 120));
    struct Fall
    {
        int nFormat;
        const char* leser; // QImageReader's format, or "" for identify
        const char* identify;
        QString endung;
    };
    // The numbers are the values of nFormat. TIFF has an empty reader name because Qt reads TIFF
    // only with an additional plugin, so identify alone judges it. The name is an empty string and
    // not null, since the loop looks at its first character.
    const Fall faelle[] = {
        { 0, "bmp", "BMP", u".bmp"_s },
        { 1, "gif", "GIF", u".gif"_s },
        { 2, "jpeg", "JPEG", u".jpg"_s },
        { 3, "png", "PNG", u".png"_s },
        { 4, "", "TIFF", u".tif"_s },
        { 5, "png", "PNG", u".png"_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.nFormat);
        BatchJob j = job(u"out%1"_s.arg(fall.nFormat));
        j.nFormat = fall.nFormat;
        j.regel = { 0, 50, -1, -1, false };
        const auto dialog = lauf(j);
        const QString strZiel = j.strZiel + u"Bild_0001"_s + fall.endung;
        ASSERT_EQ(dialog->Geschrieben(), QStringList { strZiel }) << dialog->LogText().toStdString();
        // identify names the BMP version ("BMP3").
        const QString strIdentify = BkIdentify(strZiel);
        EXPECT_TRUE(strIdentify.startsWith(QString::fromLatin1(fall.identify))) << strIdentify.toStdString();
        // The blank in front belongs to the check: without it a width of 180 would also pass.
        EXPECT_TRUE(strIdentify.endsWith(u" 80 60"_s)) << strIdentify.toStdString();
        if (*fall.leser) {
            QImageReader leser(strZiel);
            EXPECT_EQ(leser.format(), QByteArray(fall.leser));
            EXPECT_EQ(leser.size(), QSize(80, 60));
        }
        // A GIF frame holds at most 256 colours, which gives the upper limit. More than 16
        // different colours shows that the gradient was not squeezed into a small set.
        if (fall.nFormat == 1) {
            const QImage gif(strZiel);
            std::set<QRgb> farben;
            for (int y = 0; y < gif.height(); ++y)
                for (int x = 0; x < gif.width(); ++x)
                    farben.insert(gif.pixel(x, y));
            EXPECT_LE(farben.size(), 256u);
            EXPECT_GT(farben.size(), 16u);
        }
        // Nothing but the picture stays in the folder.
        EXPECT_EQ(dateien(j.strZiel), QStringList { QFileInfo(strZiel).fileName() });
    }
}

// Three pictures, the middle one unreadable, start at number 98. The failure uses up 99, so the
// files are 0098 and 0100, and position in the list and number stay in step.
TEST_F(BatchKonvertTest, NumbersAreUsedUpByFailuresAndTheLogSaysWhy)
{
    bild(u"src/eins.png"_s, BkVerlauf(40, 30, 1));
    // The data begins like a JPEG and then breaks off into text, so the file exists but yields no
    // picture.
    bild(u"src/kaputt.jpg"_s, QImage(), "JPEG", false, QByteArray("\xFF\xD8\xFF\xE0 kein Bild"));
    bild(u"src/drei.png"_s, BkVerlauf(40, 30, 3));
    BatchJob j = job(u"Out"_s);
    j.nNummer = 98;
    j.nStellen = 4;
    const auto dialog = lauf(j);
    EXPECT_EQ(dateien(j.strZiel), (QStringList { u"Bild_0098.jpg"_s, u"Bild_0100.jpg"_s }));
    // A good picture takes three lines: "Lese", "Schreibe" and "Ok". The unreadable one takes two,
    // since it never gets as far as writing, so the third picture begins at index 5 and its
    // "Schreibe" is at 6.
    const QStringList zeilen = dialog->LogText().split(u"\r\n"_s);
    ASSERT_GE(zeilen.size(), 8);
    EXPECT_EQ(zeilen[0], u"Lese: "_s + tree.file(u"src/eins.png"_s));
    EXPECT_EQ(zeilen[1], u"Schreibe: "_s + j.strZiel + u"Bild_0098.jpg"_s);
    EXPECT_EQ(zeilen[2], u"Ok"_s);
    EXPECT_EQ(zeilen[3], u"Lese: "_s + tree.file(u"src/kaputt.jpg"_s));
    EXPECT_TRUE(zeilen[4].startsWith(u"Nicht Ok : Das Bild kann nicht gelesen werden"_s))
        << zeilen[4].toStdString();
    EXPECT_EQ(zeilen[6], u"Schreibe: "_s + j.strZiel + u"Bild_0100.jpg"_s);
    // The counter and the bar count pictures dealt with, not files written, so the failure is
    // included.
    EXPECT_EQ(dialog->Zaehler()->text(), u"3 von 3"_s);
    EXPECT_EQ(dialog->GesamtBalken()->maximum(), 3);
    EXPECT_EQ(dialog->GesamtBalken()->value(), 3);
    // The edit shows the same lines.
    EXPECT_EQ(dialog->LogEdit()->toPlainText(), QString(dialog->LogText()).replace(u"\r\n"_s, u"\n"_s));
}

TEST_F(BatchKonvertTest, TheLogOfOneGoodPictureIsExact)
{
    const QString strQuelle = tree.file(u"Fotos/a.png"_s);
    bild(u"Fotos/a.png"_s, BkVerlauf(64, 48));
    BatchJob j = job(u"Out"_s);
    const auto dialog = lauf(j);
    EXPECT_EQ(dialog->LogText(),
        u"Lese: "_s + strQuelle + u"\r\nSchreibe: "_s + j.strZiel + u"Bild_0001.jpg\r\nOk\r\n"_s);
    EXPECT_EQ(dialog->Zaehler()->text(), u"1 von 1"_s);
    // The end of the run swaps the two buttons: cancelling is off and closing is on, the state
    // that BkLaufen waits for.
    EXPECT_FALSE(dialog->AbbrechenButton()->isEnabled());
    EXPECT_TRUE(dialog->SchliessenButton()->isEnabled());
}

TEST_F(BatchKonvertTest, TheCaptionComesFromEachPicturesRemarkAndItsWarningIsLogged)
{
    // The position of the caption comes from the profile, not from the job, so it has to be stored
    // before the run.
    ASSERT_TRUE(ini->WriteString(u"TextBatch"_s, u"TextStelle"_s, u"6"_s));
    // On an even grey, any pixel that differs must come from the caption. Writing PNG further down
    // keeps JPEG losses from changing the others.
    QImage grau(120, 60, QImage::Format_RGB32);
    grau.fill(QColor(90, 90, 90));
    // Text 4 of a record is the one drawn as the caption. The third picture gets none.
    bild(u"Fotos/a.png"_s, grau)->SetText(u"Eine viel zu lange Bemerkung für dieses kleine Bild"_s, 4);
    bild(u"Fotos/b.png"_s, grau)->SetText(u"Hallo"_s, 4);
    bild(u"Fotos/c.png"_s, grau);
    BatchJob j = job(u"Out"_s);
    j.nFormat = 3;
    j.bText = true;
    const auto dialog = lauf(j);
    const QString strLog = dialog->LogText();
    // The warning appears once, for the long remark alone. It does not make the picture a failure:
    // all three end with "Ok", counted with the line ends on both sides so that "Nicht Ok" cannot
    // match.
    EXPECT_EQ(strLog.count(StringTable::load(719) + u"\r\n"_s), 1) << strLog.toStdString();
    EXPECT_EQ(strLog.count(u"\r\nOk\r\n"_s), 3) << strLog.toStdString();
    // The too wide box is cut to the picture; the short one sits at the bottom right; a picture
    // without a remark stays as it was.
    const QImage a(j.strZiel + u"Bild_0001.png"_s);
    const QImage b(j.strZiel + u"Bild_0002.png"_s);
    const QImage c(j.strZiel + u"Bild_0003.png"_s);
    ASSERT_FALSE(a.isNull() || b.isNull() || c.isNull());
    EXPECT_NE(a.pixel(0, 59), grau.pixel(0, 59));
    EXPECT_NE(b.pixel(118, 58), grau.pixel(118, 58));
    EXPECT_EQ(b.pixel(1, 1), grau.pixel(1, 1));
    EXPECT_EQ(b.pixel(1, 58), grau.pixel(1, 58));
    // A PNG may load in another pixel format, and QImage's comparison also takes the format into
    // account, so the result is brought to the format of the original first.
    EXPECT_TRUE(c.convertToFormat(QImage::Format_RGB32) == grau);
}

TEST_F(BatchKonvertTest, NamesLikeTheSource)
{
    bild(u"Fotos/Urlaub/a.png"_s, BkVerlauf(50, 40));
    bild(u"Fotos/Urlaub/b.jpg"_s, BkVerlauf(50, 40, 9), "JPEG");
    struct Fall
    {
        int nFormat;
        QStringList erwartet;
    };
    // JPEG turns both names to .jpg, while format 5 leaves each picture its own ending.
    const Fall faelle[] = {
        { 2, { u"a.jpg"_s, u"b.jpg"_s } },
        { 5, { u"a.png"_s, u"b.jpg"_s } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.nFormat);
        BatchJob j = job(u"Out%1"_s.arg(fall.nFormat));
        j.nFormat = fall.nFormat;
        // Prefix and number play no part now. A result keeps the base name of its source and goes
        // into a subfolder named like the source's folder: Fotos/Urlaub/a.png becomes
        // Out2/Urlaub/a.jpg.
        j.bWieQuelle = true;
        const auto dialog = lauf(j);
        EXPECT_EQ(dateien(j.strZiel + u"Urlaub"_s), fall.erwartet) << dialog->LogText().toStdString();
        // The reader looks into the file, so a PNG that was merely renamed to .jpg would be found
        // out.
        EXPECT_EQ(QImageReader(j.strZiel + u"Urlaub/a"_s + QFileInfo(fall.erwartet[0]).suffix().prepend(u'.'))
                      .format(),
            fall.nFormat == 5 ? QByteArray("png") : QByteArray("jpeg"));
    }
}

TEST_F(BatchKonvertTest, NeverWritesOverASourceOrItsOwnResult)
{
    // Two sources with the same folder and file name: the second result must not replace the first.
    bild(u"A/Urlaub/a.png"_s, BkVerlauf(50, 40));
    // Both pictures lead to Urlaub/a.png below the target. Their widths, 50 and 70, tell later
    // which of them is there.
    bild(u"B/Urlaub/a.png"_s, BkVerlauf(70, 40));
    // A target folder above the pictures, named like the source in the source's format: the target
    // is the source itself.
    const QByteArray quelleVorher = TempTree::read(tree.file(u"A/Urlaub/a.png"_s));
    BatchJob j = job(u"Out"_s);
    j.nFormat = 5;
    j.bWieQuelle = true;
    auto dialog = lauf(j);
    EXPECT_EQ(dateien(j.strZiel + u"Urlaub"_s), QStringList { u"a.png"_s });
    EXPECT_EQ(QImageReader(j.strZiel + u"Urlaub/a.png"_s).size(), QSize(50, 40));
    const QStringList zeilen = dialog->LogText().split(u"\r\n"_s);
    ASSERT_GE(zeilen.size(), 6);
    EXPECT_EQ(zeilen[2], u"Ok"_s);
    EXPECT_EQ(zeilen[5],
        u"Nicht Ok : "_s
            + StringTable::format(Res::IDS_BATCH_SCHON_GESCHRIEBEN, { j.strZiel + u"Urlaub/a.png"_s }));

    // With A as the target, the path for A/Urlaub/a.png is that file itself. B/Urlaub/a.png leads
    // there too, so the unchanged bytes below show that a picture may not replace the source of
    // another one either.
    BatchJob ueber = job(u"A"_s);
    ueber.nFormat = 5;
    ueber.bWieQuelle = true;
    dialog = lauf(ueber);
    const QString strQuelle = tree.file(u"A/Urlaub/a.png"_s);
    EXPECT_TRUE(dialog->LogText().contains(
        u"Nicht Ok : "_s + StringTable::format(Res::IDS_BATCH_ZIEL_IST_QUELLE, { strQuelle })))
        << dialog->LogText().toStdString();
    EXPECT_EQ(TempTree::read(strQuelle), quelleVorher);
    EXPECT_EQ(dateien(tree.file(u"A/Urlaub"_s)), QStringList { u"a.png"_s });
}

TEST_F(BatchKonvertTest, AResultBeyondTheBudgetIsNotOk)
{
    // 1700 × 1700 at 1000 % would be 289 megapixels: beyond what the loader would ever open.
    bild(u"src/gross.png"_s, BkVerlauf(1700, 1700));
    BatchJob j = job(u"Out"_s);
    j.regel = { 0, 1000, -1, -1, false };
    const auto dialog = lauf(j);
    EXPECT_TRUE(dateien(j.strZiel).isEmpty());
    // The size in the message is the one the result would have had: 1700 * 1000 / 100 = 17000 on
    // each side. Nothing may be left in the folder, not even a hidden file.
    EXPECT_TRUE(dialog->LogText().endsWith(u"OutOfMemory\r\nNicht Ok : "_s
        + StringTable::format(Res::IDS_BATCH_ZU_GROSS, { 17000, 17000 }) + u"\r\n"_s))
        << dialog->LogText().toStdString();
}

TEST_F(BatchKonvertTest, PropertiesAreCopiedOnlyWhenAsked)
{
#if defined(__SANITIZE_THREAD__)
    // Starting a child process (exiv2) leaves the thread checker unable to follow the threads the
    // next run starts; the normal and the address-checked runs cover this.
    GTEST_SKIP() << "starts child processes";
#endif
    const QString strQuelle = tree.file(u"cam/IMG_0001.JPG"_s);
    bild(u"cam/IMG_0001.JPG"_s, BkVerlauf(400, 300), "JPEG");
    // exiv2 changes the file in place, so the picture must have been written before.
    // QProcess::execute returns the exit code, and 0 means that both tags were set.
    ASSERT_EQ(QProcess::execute(u"exiv2"_s,
                  { u"-M"_s, u"set Exif.Photo.DateTimeOriginal 2024:05:01 10:11:12"_s, u"-M"_s,
                      u"set Exif.Image.Model Testkamera"_s, strQuelle }),
        0);
    // Without this check the two cases that expect no date could pass merely because the source
    // never had one.
    ASSERT_TRUE(BkExiv2(strQuelle).contains(u"Exif.Photo.DateTimeOriginal"_s));
    struct Fall
    {
        bool bEigenschaften;
        int nScharf; // 0: reduced decode; 2: the whole picture, sharpened
        bool bTag;
    };
    // Both ways of decoding are run with and without the copying, as the items must not depend on
    // the path the pixels take. 400 x 300 at 25 % gives 100 x 75.
    const Fall faelle[] = { { true, 0, true }, { true, 2, true }, { false, 0, false }, { false, 2, false } };
    int n = 0;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(n);
        BatchJob j = job(u"Out%1"_s.arg(n++));
        j.bEigenschaften = fall.bEigenschaften;
        j.nScharfzeichnen = fall.nScharf;
        j.regel = { 0, 25, -1, -1, false };
        const auto dialog = lauf(j);
        const QString strZiel = j.strZiel + u"Bild_0001.jpg"_s;
        ASSERT_EQ(dialog->Geschrieben(), QStringList { strZiel }) << dialog->LogText().toStdString();
        EXPECT_EQ(QImageReader(strZiel).size(), QSize(100, 75));
        const QString strItems = BkExiv2(strZiel);
        EXPECT_EQ(strItems.contains(u"2024:05:01 10:11:12"_s), fall.bTag) << strItems.toStdString();
    }
}

TEST_F(BatchKonvertTest, PropertyItemsAndTheEmbeddedThumbnailAreMadeOnTheWorkers)
{
    // The camera's items written by the program itself, read back by its own reader: this case
    // starts no child process, so the thread checker sees the items copied on the workers.
    GdiBitmap quelle;
    quelle.image = BkVerlauf(480, 320);
    PropertyItem datum;
    datum.id = PropertyItems::Tag::DateTimeOriginal;
    datum.type = PropertyItem::TypeAscii;
    // The length of 20 covers the 19 characters and the closing zero byte, which Exif counts as
    // part of a text value. Dropping it would make the comparison with the item read back fail.
    datum.value = QByteArray("2023:07:14 08:09:10", 20);
    quelle.properties.append(datum);
    const QString strQuelle = tree.file(u"cam/b.jpg"_s);
    QDir().mkpath(tree.file(u"cam"_s));
    ASSERT_TRUE(CUtilSpeichern::SaveImageQuiet(strQuelle, &quelle, nullptr, 90));
    ini->WriteString(u"Allgemein"_s, u"MitThumbnailProperties"_s, u"1"_s);
    // The same file is listed four times, giving the workers several pictures at once. The bytes
    // are read before bild() writes them back, so the file stays as it is, and the numbered names
    // keep the four results apart.
    for (int i = 0; i < 4; ++i)
        bild(u"cam/b.jpg"_s, QImage(), "JPEG", false, TempTree::read(strQuelle));
    BatchJob j = job(u"Out"_s);
    j.bEigenschaften = true;
    j.regel = { 0, 50, -1, -1, false };
    const auto dialog = lauf(j);
    // The count is checked first, as the loop below would pass without testing anything on an
    // empty list.
    ASSERT_EQ(dialog->Geschrieben().size(), 4) << dialog->LogText().toStdString();
    for (const QString& strZiel : dialog->Geschrieben()) {
        const PropertyItemList items = PropertyItems::read(strZiel);
        bool bDatum = false;
        bool bThumbnail = false;
        for (const PropertyItem& item : items) {
            bDatum |= item == datum;
            bThumbnail |= item.id == PropertyItems::Tag::ThumbnailData && !item.value.isEmpty();
        }
        EXPECT_TRUE(bDatum) << strZiel.toStdString();
        EXPECT_TRUE(bThumbnail) << strZiel.toStdString();
        EXPECT_EQ(QImageReader(strZiel).size(), QSize(240, 160));
    }
}

TEST_F(BatchKonvertTest, CancelFinishesThePictureUnderWayAndClosesTheDialog)
{
    for (int i = 0; i < 5; ++i)
        bild(u"src/%1.png"_s.arg(i), BkVerlauf(600, 400, i));
    BatchJob j = job(u"Out"_s);
    // Each picture is sharpened as well, so the workers have more to do for each one.
    j.nScharfzeichnen = 3;
    CDlgBatchProgress dialog;
    dialog.m_job = j;
    // Starts as true, so that the check after the run fails unless the handler has really run and
    // seen the button disabled.
    bool bSchliessenWaehrendLauf = true;
    bool bGedrueckt = false;
    // Once the first picture is logged, the second is under way: "Abbrechen" now.
    QObject::connect(dialog.LogEdit(), &QPlainTextEdit::textChanged, &dialog, [&] {
        // The text changes with every addition to the log, so the flag lets only the first "Ok"
        // act. A line "Nicht Ok : ..." does not end this way and cannot trigger it.
        if (!bGedrueckt && dialog.LogText().endsWith(u"Ok\r\n"_s)) {
            bGedrueckt = true;
            bSchliessenWaehrendLauf = dialog.SchliessenButton()->isEnabled();
            ASSERT_TRUE(dialog.AbbrechenButton()->isEnabled());
            dialog.AbbrechenButton()->click();
            // Esc only sets the same flag; the dialog stays.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            EXPECT_TRUE(dialog.isVisible());
        }
    });
    // BkLaufen is not used here, as nothing may press "Schließen": a cancelled run has to close
    // the dialog itself, or this call would not return.
    dialog.DoModal();
    EXPECT_TRUE(bGedrueckt);
    EXPECT_FALSE(bSchliessenWaehrendLauf);
    EXPECT_TRUE(dialog.Abgebrochen());
    EXPECT_FALSE(dialog.isVisible());
    // The picture under way is finished and logged; the third is never begun in the log.
    EXPECT_EQ(dialog.LogText().count(u"Lese: "_s), 2) << dialog.LogText().toStdString();
    EXPECT_TRUE(dialog.LogText().endsWith(u"Bild_0002.jpg\r\nOk\r\n"_s)) << dialog.LogText().toStdString();
    EXPECT_EQ(dialog.Zaehler()->text(), u"2 von 5"_s);
    // The pictures made ahead are dropped with their files.
    EXPECT_EQ(dateien(j.strZiel), (QStringList { u"Bild_0001.jpg"_s, u"Bild_0002.jpg"_s }));
}

TEST_F(BatchKonvertTest, SettingsDialogRulesExampleAndKeys)
{
    // These keys are read when the dialog fills its fields, so they are stored before it is made.
    // Starting at 98 lets the example run from two digits into three.
    ini->WriteString(u"BATCH"_s, u"Prefix"_s, u"Bild_"_s);
    ini->WriteString(u"BATCH"_s, u"Nummer"_s, u"98"_s);
    ini->WriteString(u"BATCH"_s, u"SizeMode"_s, u"0"_s);
    bild(u"a.png"_s, BkVerlauf(20, 20));
    bild(u"b.png"_s, BkVerlauf(20, 20));
    {
        // The block ends the dialog's life before the profile is read again, because the values
        // are stored when the dialog is destroyed.
        CDlgBatchKonvert dialog(&liste);
        dialog.OnInitDialog();
        dialog.resize(dialog.sizeHint());
        dialog.show();
        // Without marked pictures only "all shown" can be chosen.
        EXPECT_EQ(dialog.AlleButton()->text(), u"Alle angezeigten Bilder (Anzahl = 2)"_s);
        EXPECT_TRUE(dialog.AlleButton()->isChecked());
        EXPECT_FALSE(dialog.MarkiertButton()->isEnabled());
        EXPECT_EQ(dialog.FormatCombo()->count(), 6);
        EXPECT_EQ(dialog.FormatCombo()->currentIndex(), 2);
        EXPECT_EQ(dialog.StellenSpin()->value(), 4);
        EXPECT_FALSE(dialog.BildTextButton()->isEnabled());
        EXPECT_EQ(dialog.Beispiel()->text(),
            u"Bild_0098.jpg,  Bild_0099.jpg,  Bild_0100.jpg,  Bild_0101.jpg,  Bild_0102.jpg"_s);
        dialog.FormatCombo()->setCurrentIndex(5);
        EXPECT_TRUE(dialog.Beispiel()->text().startsWith(u"Bild_0098.*,  Bild_0099.*"_s));

        struct Modus
        {
            int n;
            bool prozent, box, format;
        };
        // Mode 3 must come last. The combo box still stands at 5 from above, so the check for JPEG
        // after the loop shows that this mode changes the format by itself, and the mode stored at
        // the end is 3.
        for (const Modus m : { Modus { 0, true, false, true }, Modus { 1, false, true, true },
                 Modus { 2, false, false, true }, Modus { 3, false, false, false } }) {
            SCOPED_TRACE(m.n);
            dialog.ModusButton(m.n)->click();
            EXPECT_EQ(dialog.ProzentEdit()->isEnabled(), m.prozent);
            EXPECT_EQ(dialog.BreiteEdit()->isEnabled(), m.box);
            EXPECT_EQ(dialog.HoeheEdit()->isEnabled(), m.box);
            EXPECT_EQ(dialog.GekacheltCheck()->isEnabled(), m.box);
            EXPECT_EQ(dialog.FormatCombo()->isEnabled(), m.format);
        }
        // "Bilder für DVD" is JPEG.
        EXPECT_EQ(dialog.FormatCombo()->currentIndex(), 2);
        dialog.WieQuelleCheck()->click();
        EXPECT_FALSE(dialog.PrefixEdit()->isEnabled());
        EXPECT_FALSE(dialog.Beispiel()->isVisible());
        dialog.WieQuelleCheck()->click();
        EXPECT_TRUE(dialog.Beispiel()->isVisible());
        // Enter ends nothing.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        SaveScreenshot(dialog, u"BatchKonvertierungEinzeln"_s);
        dialog.NummerEdit()->setText(u"7"_s);
        dialog.ZielEdit()->setText(tree.file(u"Ziel"_s));
    }
    // Written when the dialog goes: the number typed, the mode, the folder.
    PrivateProfile gelesen(ini->filePath());
    // The default of -5 is a value the dialog does not store, so a missing key cannot pass for a
    // right one.
    EXPECT_EQ(gelesen.GetInt(u"BATCH"_s, u"Nummer"_s, -5), 7);
    EXPECT_EQ(gelesen.GetInt(u"BATCH"_s, u"SizeMode"_s, -5), 3);
    EXPECT_EQ(gelesen.GetInt(u"BATCH"_s, u"ZielTyp"_s, -5), 2);
    EXPECT_EQ(gelesen.GetString(u"BATCH"_s, u"ZielPath"_s, QString()), tree.file(u"Ziel"_s));
    // The test never stored a number of digits; the 4 is the dialog's default, which is written as
    // well.
    EXPECT_EQ(gelesen.GetInt(u"BATCH"_s, u"Stellenzahl"_s, -5), 4);
}

TEST_F(BatchKonvertTest, StartChecksValuesAndTheTargetBeforeAnyJob)
{
    bild(u"a.png"_s, BkVerlauf(20, 20));
    // The database file in it is what makes "db" a protected folder, and the folder 0012 below it
    // is protected along with it.
    tree.write(u"db/Korvinax.db"_s, "SQLite format 3");
    tree.mkdir(u"db/0012"_s);
    struct Fall
    {
        const char* name;
        int nModus;
        QString prozent, breite, hoehe, ziel;
        int nBox; // expected message, 0: a job ran
    };
    // Only the fields of the chosen mode are checked. In mode 2 all three numbers are 0, yet the
    // message is about the folder, and the last case runs with a box of 0 x 0 because it goes by
    // percent. 1000 percent is still accepted.
    const Fall faelle[] = {
        { "percent 0", 0, u"0"_s, u"1024"_s, u"768"_s, u"<tmp>/Out"_s, Res::IDS_GANZE_ZAHL_ZWISCHEN },
        { "percent 100000", 0, u"100000"_s, u"1024"_s, u"768"_s, u"<tmp>/Out"_s,
            Res::IDS_GANZE_ZAHL_ZWISCHEN },
        { "box 0", 1, u"0"_s, u"0"_s, u"768"_s, u"<tmp>/Out"_s, Res::IDS_GANZE_ZAHL_ZWISCHEN },
        { "box 40000", 1, u"0"_s, u"1024"_s, u"40000"_s, u"<tmp>/Out"_s, Res::IDS_GANZE_ZAHL_ZWISCHEN },
        { "database folder", 2, u"0"_s, u"0"_s, u"0"_s, u"<tmp>/db"_s, Res::IDS_BATCH_ZIEL_GESCHUETZT },
        { "inside the database", 2, u"0"_s, u"0"_s, u"0"_s, u"<tmp>/db/0012"_s,
            Res::IDS_BATCH_ZIEL_GESCHUETZT },
        { "folder below a file", 2, u"0"_s, u"0"_s, u"0"_s, u"<tmp>/a.png/x"_s,
            Res::IDS_VERZEICHNIS_ANLEGEN },
        { "relative folder", 2, u"0"_s, u"0"_s, u"0"_s, u"Out"_s, Res::IDS_VERZEICHNIS_ANLEGEN },
        { "percent 1000 is allowed", 0, u"1000"_s, u"0"_s, u"0"_s, u"<tmp>/Neu/Out"_s, 0 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        meldungen.shown.clear();
        // Each case gets a new dialog. As the one before has stored its values in the same
        // profile, every field that matters is set again below.
        CDlgBatchKonvert dialog(&liste);
        dialog.OnInitDialog();
        dialog.ModusButton(fall.nModus)->click();
        dialog.ProzentEdit()->setText(fall.prozent);
        dialog.BreiteEdit()->setText(fall.breite);
        dialog.HoeheEdit()->setText(fall.hoehe);
        QString strZiel = fall.ziel;
        dialog.ZielEdit()->setText(strZiel.replace(u"<tmp>"_s, tree.path()));
        bool bLauf = false;
        // The hook gets the progress dialog before its run. The zero timer puts the rest off until
        // the event loop works, and the repeating timer belongs to the dialog and goes with it.
        dialog.vorLauf = [&](CDlgBatchProgress& p) {
            bLauf = true;
            QTimer::singleShot(0, &p, [&p] {
                QTimer* pZu = new QTimer(&p);
                QObject::connect(pZu, &QTimer::timeout, &p, [&p] {
                    if (p.SchliessenButton()->isEnabled())
                        p.SchliessenButton()->click();
                });
                pZu->start(10);
            });
        };
        EXPECT_EQ(dialog.OnStart(), fall.nBox == 0);
        EXPECT_EQ(bLauf, fall.nBox == 0);
        if (fall.nBox == 0) {
            EXPECT_TRUE(meldungen.shown.isEmpty());
            // The folder was made with its parent; no prefix is stored, so the names are numbers.
            EXPECT_EQ(dateien(tree.file(u"Neu/Out"_s)), QStringList { u"0001.jpg"_s });
        } else {
            ASSERT_EQ(meldungen.shown.size(), 1);
            // The stored text has places for values, so only the part before the first percent
            // sign is compared.
            EXPECT_TRUE(
                meldungen.shown[0].second.startsWith(StringTable::load(fall.nBox).section(u'%', 0, 0)))
                << meldungen.shown[0].second.toStdString();
        }
    }
    // Nothing was written into the database's folder.
    EXPECT_EQ(dateien(tree.file(u"db"_s)), QStringList { u"Korvinax.db"_s });
    EXPECT_TRUE(dateien(tree.file(u"db/0012"_s)).isEmpty());
}

// A click on the button hands the sizes to the callback given to the constructor, once for each
// mode, so the position in `gesehen` equals the mode.
TEST_F(BatchKonvertTest, BildTextGetsTheSizesOfItsMode)
{
    bild(u"a.png"_s, BkVerlauf(20, 20), "PNG", true);
    QList<BatchTextGroessen> gesehen;
    CDlgBatchKonvert dialog(&liste, [&](QWidget*, const BatchTextGroessen& g) { gesehen.append(g); });
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.MarkiertButton()->isChecked());
    EXPECT_TRUE(dialog.BildTextButton()->isEnabled());
    // The fields are filled once for all modes. What differs between the calls therefore comes
    // from the mode alone.
    dialog.ProzentEdit()->setText(u"50"_s);
    dialog.BreiteEdit()->setText(u"800"_s);
    dialog.HoeheEdit()->setText(u"600"_s);
    dialog.GekacheltCheck()->setChecked(true);
    for (int n = 0; n < 4; ++n) {
        dialog.ModusButton(n)->click();
        dialog.BildTextButton()->click();
    }
    ASSERT_EQ(gesehen.size(), 4);
    // The columns are percent, width, height and tiled. Modes 0 and 1 replace what they do not use
    // with -1, mode 2 has no numbers at all, and mode 3 passes on all three. Tiled counts only
    // with the box of mode 1, although it stays ticked.
    const int erwartet[4][4]
        = { { 50, -1, -1, 0 }, { -1, 800, 600, 1 }, { -1, -1, -1, 0 }, { 50, 800, 600, 0 } };
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(gesehen[n].bNurMarkiert);
        EXPECT_EQ(gesehen[n].nSizeMode, n);
        EXPECT_EQ(gesehen[n].nProzent, erwartet[n][0]);
        EXPECT_EQ(gesehen[n].nBreite, erwartet[n][1]);
        EXPECT_EQ(gesehen[n].nHoehe, erwartet[n][2]);
        EXPECT_EQ(gesehen[n].bGekachelt, erwartet[n][3] != 0);
    }
}

} // namespace
