// The read-and-convert dialog: the metafile route over folders of generated WMF and EMF files (the
// sizes the keep-size rule gives, read back by identify; the final report; subfolders left alone;
// the options dialog cancelled; the checks before a run; Esc; two sources of one name; a folder
// without metafiles), the library route through the stand-in library, the settings, and the
// screenshot.

#include "imaging/DlgOBatch.h"
#include "imaging/DlgKonvertToBitmap.h"
#include "imaging/ImagingIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/platform/wmf/EmfTestDatei.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QLibrary>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QImageReader>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Every test works below the fixture's temporary folder: metafiles go to `quelle`, results are
// expected in `ziel`. A test sets the answer to the options dialog with `antwort`, runs the dialog
// with `starte` and then reads the labels, the target folder, the recorded messages and the
// settings.
class DlgOBatchTest : public BildbearbeitungFixture
{
protected:
    void SetUp() override
    {
        BildbearbeitungFixture::SetUp();
        // No outside library unless a test brings one.
        COpenSaveDll::SetProgrammOrdner(m_tmp.filePath(u"leer"_s));
    }
    void TearDown() override
    {
        // The program folder is static state of COpenSaveDll and outlasts the dialog, so it is
        // reset here. Otherwise the folder set by one test would decide in the next whether the
        // library button is enabled.
        COpenSaveDll::SetProgrammOrdner({});
        BildbearbeitungFixture::TearDown();
    }

    // Controls carry the object name "ctl_" plus their resource id. `findChild` gives null when
    // the id or the type T does not match, and the callers mostly use the result at once, so both
    // must be right.
    template<class T> static T* ctl(QWidget& dlg, int nID) { return dlg.findChild<T*>(u"ctl_%1"_s.arg(nID)); }
    static QString label(QWidget& dlg, int nID) { return ctl<QLabel>(dlg, nID)->text(); }

    QString quelle() const { return m_tmp.filePath(u"quelle"_s); }
    QString ziel() const { return m_tmp.filePath(u"ziel"_s); }
    // A folder that does not exist gives an empty list, so this also serves runs that must not
    // write anything. Sorting by name keeps the comparisons independent of the order on disk.
    QStringList zielDateien() const { return QDir(ziel()).entryList(QDir::Files, QDir::Name); }
    // `name` may contain a subfolder, which is created first. The ASSERT leaves this helper and
    // not the calling test. The file is closed when `f` goes out of scope, so its bytes are on
    // disk before a dialog reads it.
    void datei(const QString& name, const QByteArray& bytes)
    {
        const QString pfad = quelle() + u'/' + name;
        QDir().mkpath(QFileInfo(pfad).path());
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    /// A placeable WMF of w x h pixels (96 units per inch), one red rectangle.
    void wmf(const QString& name, int w, int h)
    {
        // The sizes pass through 16-bit fields, so they must stay below 32768. The colour is in
        // the metafile order 0x00BBGGRR, where 0xFF is pure red.
        datei(name, WmfTestDatei::Rechteck(qint16(w), qint16(h), 96, 0xFFu));
    }

    /// The options dialog answered with `breite` x `hoehe`, the keep box and `farbe` (when valid),
    /// OK or "Abbrechen".
    static CDlgOBatch::KonvertLauf antwort(int breite, int hoehe, bool bOriginal, bool bOk = true,
        QColor farbe = QColor(), int* pGefragt = nullptr)
    {
        // The lambda copies its values because it runs long after `antwort` has returned.
        // `pGefragt` is copied as a pointer, so the caller's counter must outlive the run.
        return [=](CDlgKonvertToBitmap& k) {
            if (pGefragt)
                ++*pGefragt;
            k.show();
            EXPECT_TRUE(ctl<QLineEdit>(k, Res::IDC_KB_VEKTOR_BREITE)->text().isEmpty());
            ctl<QLineEdit>(k, Res::IDC_KB_BREITE)->setText(QString::number(breite));
            ctl<QLineEdit>(k, Res::IDC_KB_HOEHE)->setText(QString::number(hoehe));
            ctl<QCheckBox>(k, Res::IDC_KB_ORIGINAL)->setChecked(bOriginal);
            if (farbe.isValid()) {
                // The chooser is replaced before the click; the button then gets its colour at
                // once instead of waiting in a modal colour dialog.
                k.SetFarbWahl([farbe](QColor, QWidget*) { return std::optional<QColor>(farbe); });
                ctl<QPushButton>(k, Res::IDC_KB_FARBE)->click();
            }
            // Ids 1 and 2 are the usual OK and Cancel. The dialog is shown without its own event
            // loop, so the click is handled on the spot and `result()` already holds the outcome.
            ctl<QPushButton>(k, bOk ? 1 : 2)->click();
            return k.result();
        };
    }
    /// Fills the folders and the type, then presses `nStart`.
    static void starte(
        CDlgOBatch& dlg, int nStart, int nTyp, const QString& strZiel, const QString& strQuelle)
    {
        // The fields must be filled before the click, since the click carries out the whole run
        // and returns when it is over. That is why the tests can check labels and files directly
        // afterwards.
        ctl<QLineEdit>(dlg, Res::IDC_OB_ZIEL)->setText(strZiel);
        ctl<QLineEdit>(dlg, Res::IDC_OB_QUELLE)->setText(strQuelle);
        ctl<QComboBox>(dlg, Res::IDC_OB_TYP)->setCurrentIndex(nTyp);
        ctl<QPushButton>(dlg, nStart)->click();
    }
    void starte(CDlgOBatch& dlg, int nStart, int nTyp = 2) { starte(dlg, nStart, nTyp, ziel(), quelle()); }
    static void erwarteLeerlauf(CDlgOBatch& dlg)
    {
        EXPECT_TRUE(ctl<QPushButton>(dlg, 2)->isEnabled());
        EXPECT_TRUE(ctl<QPushButton>(dlg, Res::IDC_OB_START_WMF)->isEnabled());
        EXPECT_EQ(ctl<QPushButton>(dlg, Res::IDC_OB_START_DLL)->isEnabled(), dlg.IsDllVerwendbar());
    }
    // Gives "width height" of a picture file. With the `identify` program installed the size is
    // read by code independent of Qt; without it QImageReader supplies the same format. A file
    // that cannot be read yields text that matches no expected size.
    static QString identify(const QString& pfad)
    {
        if (QStandardPaths::findExecutable(u"identify"_s).isEmpty()) {
            const QSize s = QImageReader(pfad).size();
            return u"%1 %2"_s.arg(s.width()).arg(s.height());
        }
        QProcess p;
        p.start(u"identify"_s, { u"-format"_s, u"%w %h"_s, pfad });
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};

} // namespace

TEST_F(DlgOBatchTest, TheMetafileRouteFollowsTheKeepSizeRule)
{
    // Four files, of which two count: the upper-case suffix of breit.WMF must be accepted, while
    // the file in the subfolder and the text file must be left out. Hence the "2 / 2" below.
    wmf(u"klein.wmf"_s, 800, 600);
    wmf(u"breit.WMF"_s, 3000, 1000);
    wmf(u"unter/tief.wmf"_s, 800, 600);
    datei(u"notiz.txt"_s, "kein Bild");
    // The limit is 2000 x 2000. klein (800 x 600) stays as it is with the keep box set; without it
    // the smaller factor, 2000 / 800 = 2.5, gives 2000 x 1500. breit (3000 x 1000) exceeds the
    // limit and is shrunk in both cases by 2 / 3, where 666.67 is cut to 666.
    const struct
    {
        bool bOriginal;
        const char* klein;
        const char* breit;
    } faelle[] = {
        { true, "800 600", "2000 666" },
        { false, "2000 1500", "2000 666" },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.bOriginal ? "keep size" : "fit");
        // The target is emptied for each case; pictures left by the first case could otherwise
        // satisfy the checks of the second.
        QDir(ziel()).removeRecursively();
        CDlgOBatch dlg;
        dlg.show();
        EXPECT_FALSE(dlg.IsDllVerwendbar());
        EXPECT_FALSE(ctl<QPushButton>(dlg, Res::IDC_OB_START_DLL)->isEnabled()) << "no library";
        dlg.SetKonvertLauf(antwort(2000, 2000, f.bOriginal));
        starte(dlg, Res::IDC_OB_START_WMF);
        EXPECT_EQ(zielDateien(), (QStringList { u"breit.jpg"_s, u"klein.jpg"_s })) << "no subfolder searched";
        EXPECT_EQ(identify(ziel() + u"/klein.jpg"_s), QString::fromLatin1(f.klein));
        EXPECT_EQ(identify(ziel() + u"/breit.jpg"_s), QString::fromLatin1(f.breit));
        EXPECT_EQ(label(dlg, Res::IDC_OB_AKTION), u"*** Fertig ***"_s);
        EXPECT_EQ(label(dlg, Res::IDC_OB_ZAEHLER), u"2 / 2"_s);
        EXPECT_EQ(label(dlg, Res::IDC_OB_PROZENT), u"100 %"_s);
        EXPECT_EQ(ctl<QProgressBar>(dlg, Res::IDC_OB_PROGRESS)->value(), 2);
        erwarteLeerlauf(dlg);
        EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << m_feedback.meldungen.join(u'\n').toStdString();
        if (!f.bOriginal) {
            ASSERT_TRUE(SaveScreenshot(dlg, u"obatch"_s));
        }
    }
    EXPECT_EQ(m_pIni->GetString(u"OBATCH"_s, u"ZielPath"_s), ziel());
    EXPECT_EQ(m_pIni->GetString(u"OBATCH"_s, u"QuellPath"_s), quelle());
    // The default of -1 is no valid index, so a missing entry fails the check instead of passing
    // as a type.
    EXPECT_EQ(m_pIni->GetInt(u"OBATCH"_s, u"ZielTyp"_s, -1), 2);
    // The next opening proposes them.
    CDlgOBatch dlg;
    EXPECT_EQ(ctl<QLineEdit>(dlg, Res::IDC_OB_ZIEL)->text(), ziel());
    EXPECT_EQ(ctl<QLineEdit>(dlg, Res::IDC_OB_QUELLE)->text(), quelle());
    EXPECT_EQ(ctl<QComboBox>(dlg, Res::IDC_OB_TYP)->currentIndex(), 2);
    EXPECT_TRUE(ctl<QComboBox>(dlg, Res::IDC_OB_TYP)->currentText().startsWith(u"JPEG"_s));
    EXPECT_EQ(ctl<QComboBox>(dlg, Res::IDC_OB_TYP)->count(), 5);
}

TEST_F(DlgOBatchTest, SameNamesKeepTheFirstTargetAndOtherFilesArePassedOver)
{
    // a.emf and a.wmf both lead to a.png. The EMF comes first by name and wins; a.wmf is reported
    // as not converted. kaputt.wmf is counted, which makes "3 / 3", but does not appear in the
    // report.
    datei(u"a.emf"_s, EmfTestDatei::Bild(200, 100));
    wmf(u"a.wmf"_s, 100, 100);
    datei(u"kaputt.wmf"_s, "kein Metafile");
    // A target there before the run is replaced.
    ASSERT_TRUE(QDir().mkpath(ziel()));
    // The old picture is 5 x 5 and black, so the size check below also proves that it was
    // replaced.
    QImage alt(5, 5, QImage::Format_RGB32);
    alt.fill(Qt::black);
    ASSERT_TRUE(alt.save(ziel() + u"/a.png"_s));

    CDlgOBatch dlg;
    dlg.show();
    // Without the keep box the EMF of 200 x 100 grows by min(400 / 200, 400 / 100) = 2 to 400 x
    // 200. The square a.wmf would have become 400 x 400, so the size tells which source was used.
    dlg.SetKonvertLauf(antwort(400, 400, false, true, QColor(0, 0, 255)));
    starte(dlg, Res::IDC_OB_START_WMF, 3);
    EXPECT_EQ(zielDateien(), QStringList { u"a.png"_s });
    const QImage a(ziel() + u"/a.png"_s);
    ASSERT_EQ(a.size(), QSize(400, 200)) << "the EMF's picture, the first of the name";
    EXPECT_EQ(a.pixel(5, 100), 0xFFFF0000u);
    EXPECT_EQ(a.pixel(398, 1), 0xFF0000FFu) << "the chosen background";
    EXPECT_EQ(label(dlg, Res::IDC_OB_ZAEHLER), u"3 / 3"_s);
    EXPECT_EQ(m_feedback.meldungen,
        QStringList { u"Liste:"_s + StringTable::load(Res::IDS_NICHT_EXPORTIERT) + u"\n\n"_s
            + StringTable::format(Res::IDS_OB_NICHT_KONVERTIERT, { quelle() + u"/a.wmf"_s }) });
}

TEST_F(DlgOBatchTest, ChecksBeforeARunAndACancelledOptionsDialogConvertNothing)
{
    wmf(u"a.wmf"_s, 100, 100);
    datei(u"datei"_s, "x");
    // The first four cases must fail before the options dialog is asked, which `nGefragt` proves
    // by staying 0. In the fourth, the target cannot be created because its parent "datei" is a
    // file. The last one passes the checks and is then cancelled without a message.
    const struct
    {
        const char* fall;
        QString strZiel, strQuelle;
        QString meldung; // empty: the options dialog is cancelled
    } faelle[] = {
        { "no target folder", u""_s, quelle(), StringTable::load(Res::IDS_KEIN_ZIELVERZEICHNIS) },
        { "the source folder missing", ziel(), m_tmp.filePath(u"fehlt"_s),
            StringTable::load(Res::IDS_OB_QUELLE_FEHLT) },
        { "the source a file", ziel(), quelle() + u"/datei"_s, StringTable::load(Res::IDS_OB_QUELLE_FEHLT) },
        { "the target below a file", quelle() + u"/datei/unter"_s, quelle(),
            StringTable::format(Res::IDS_VERZEICHNIS_ANLEGEN, { quelle() + u"/datei/unter"_s }) },
        { "the options dialog cancelled", ziel(), quelle(), {} },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // The recorder belongs to the fixture and is shared by all cases, so it is cleared before
        // each of them.
        m_feedback.shown.clear();
        m_feedback.meldungen.clear();
        CDlgOBatch dlg;
        dlg.show();
        int nGefragt = 0;
        dlg.SetKonvertLauf(antwort(100, 100, true, false, QColor(), &nGefragt));
        starte(dlg, Res::IDC_OB_START_WMF, 2, f.strZiel, f.strQuelle);
        if (f.meldung.isEmpty()) {
            EXPECT_EQ(nGefragt, 1);
            EXPECT_TRUE(m_feedback.shown.isEmpty());
        } else {
            EXPECT_EQ(nGefragt, 0);
            ASSERT_EQ(m_feedback.shown.size(), 1);
            EXPECT_EQ(m_feedback.shown[0].second, f.meldung);
        }
        EXPECT_TRUE(zielDateien().isEmpty());
        EXPECT_TRUE(label(dlg, Res::IDC_OB_AKTION).isEmpty());
        erwarteLeerlauf(dlg);
        // The folders are kept whatever the checks say.
        EXPECT_EQ(m_pIni->GetString(u"OBATCH"_s, u"QuellPath"_s), f.strQuelle);
    }
}

TEST_F(DlgOBatchTest, EscAfterTheFirstFileAndAFolderWithoutMetafiles)
{
    wmf(u"a.wmf"_s, 100, 100);
    wmf(u"b.wmf"_s, 100, 100);
    {
        CDlgOBatch dlg;
        dlg.show();
        dlg.SetKonvertLauf(antwort(100, 100, true));
        // The hook runs after each file with its zero-based index. Esc arrives while the run is
        // still inside the click in `starte`, so b.wmf is not converted: 1 of 2 files, 50 %.
        dlg.SetNachDatei([&dlg](int i) {
            if (i == 0)
                QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        starte(dlg, Res::IDC_OB_START_WMF);
        EXPECT_EQ(label(dlg, Res::IDC_OB_AKTION), StringTable::load(Res::IDS_AKTION_ABGEBROCHEN));
        EXPECT_EQ(label(dlg, Res::IDC_OB_ZAEHLER), u"1 / 2"_s);
        EXPECT_EQ(label(dlg, Res::IDC_OB_PROZENT), u"50 %"_s);
        EXPECT_EQ(zielDateien(), QStringList { u"a.jpg"_s });
        EXPECT_TRUE(dlg.isVisible()) << "Esc stops the run, not the dialog";
        erwarteLeerlauf(dlg);
    }
    {
        SCOPED_TRACE("no metafiles: 0 of 0, no division by 0");
        const QString strLeer = m_tmp.filePath(u"ohne"_s);
        ASSERT_TRUE(QDir().mkpath(strLeer));
        CDlgOBatch dlg;
        dlg.show();
        // The options dialog is answered with OK, so the run really starts and ends normally with
        // nothing to do.
        dlg.SetKonvertLauf(antwort(100, 100, true));
        starte(dlg, Res::IDC_OB_START_WMF, 2, ziel(), strLeer);
        EXPECT_EQ(label(dlg, Res::IDC_OB_AKTION), u"*** Fertig ***"_s);
        EXPECT_EQ(label(dlg, Res::IDC_OB_ZAEHLER), u"0 / 0"_s);
        EXPECT_EQ(label(dlg, Res::IDC_OB_PROZENT), u"0 %"_s);
    }
}

TEST_F(DlgOBatchTest, TheLibraryRouteConvertsTheChosenFiles)
{
    // The first variant is a library that must not be accepted: its button stays off and the case
    // ends there. The second one is usable and goes through a whole run.
    const struct
    {
        const char* variante;
        bool bVerwendbar;
    } varianten[] = { { "ohne_domodal", false }, { "voll", true } };
    for (const auto& v : varianten) {
        SCOPED_TRACE(v.variante);
        const QString strOrdner
            = testpaths::besideTestProgram(u"tabrimex/"_s + QString::fromLatin1(v.variante));
        // The folder must be set before the dialog is built, as the state of its library button is
        // checked right after construction.
        COpenSaveDll::SetProgrammOrdner(strOrdner);
        CDlgOBatch dlg;
        dlg.show();
        EXPECT_EQ(dlg.IsDllVerwendbar(), v.bVerwendbar);
        EXPECT_EQ(ctl<QPushButton>(dlg, Res::IDC_OB_START_DLL)->isEnabled(), v.bVerwendbar);
        if (!v.bVerwendbar)
            continue;
        // Loading the same file again gives the copy already present in the process, so the script
        // set here reaches the library the dialog uses. The QLibrary destructor does not unload
        // it.
        QLibrary lib(strOrdner + u"/libTabrimex.so"_s);
        auto pfn = reinterpret_cast<void (*)(const char*)>(lib.resolve("TBXTestSkript"));
        ASSERT_NE(pfn, nullptr);
        // One line per chosen file: "bild" supplies a 30 x 20 picture for eins.pcx, "kein"
        // supplies none for zwei.tga. The test itself writes neither file. The UTF-8 bytes live
        // until the end of this statement.
        pfn(u"bild 30 20 ff336699 %1/eins.pcx\nkein 0 0 0 %1/zwei.tga\n"_s.arg(quelle())
                .toUtf8()
                .constData());
        QDir().mkpath(quelle());
        // Type index 0 gives .bmp. The file without a picture still counts towards "2 / 2" and is
        // named in the report.
        starte(dlg, Res::IDC_OB_START_DLL, 0);
        EXPECT_EQ(zielDateien(), QStringList { u"eins.bmp"_s });
        EXPECT_EQ(identify(ziel() + u"/eins.bmp"_s), u"30 20"_s);
        EXPECT_EQ(label(dlg, Res::IDC_OB_AKTION), u"*** Fertig ***"_s);
        EXPECT_EQ(label(dlg, Res::IDC_OB_ZAEHLER), u"2 / 2"_s);
        EXPECT_EQ(m_feedback.meldungen,
            QStringList { u"Liste:"_s + StringTable::load(Res::IDS_NICHT_EXPORTIERT) + u"\n\n"_s
                + StringTable::format(Res::IDS_OB_NICHT_KONVERTIERT, { quelle() + u"/zwei.tga"_s }) });
        erwarteLeerlauf(dlg);
        EXPECT_EQ(m_pIni->GetInt(u"OBATCH"_s, u"ZielTyp"_s, -1), 0);
    }
}
