// Scanning against SANE's test backend (a private configuration; no real bus is probed): the
// pages a batch stores, the pixels each frame type gives, a hand scanner's height, device
// errors, a cancel while a slow scan runs, sizes beyond the budget, the scan into a file, and
// the choice of the source. The page jobs run on the scanner's worker thread. A feeder's pages
// share their commits: a page is shown only once its record is committed and its file is in
// place, whether the batch ends, is cancelled, loses a page to a failed write or is killed.

#include "admin/AdminIds.h"
#include "admin/DlgScanner.h"
#include "admin/DlgScannerQuelle.h"
#include "admin/ScannerBefehle.h"
#include "core/db/ImportReste.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "resources/StringTable.h"
#include "tests/admin/ImportFixture.h"
#include "tests/support/SaneTestBackend.h"
#include "tests/support/TestPaths.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QImageReader>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <csignal>

using namespace importtest;
using namespace Qt::Literals::StringLiterals;

namespace {

/// The commands, noting for each page taken whether it came made ready for storing (its JPEG
/// encoded, its thumbnail made and its file written beside the store on the worker).
class ProtokollScanner : public CScannerBefehle
{
public:
    using CScannerBefehle::CScannerBefehle;
    void OnImageReceived(const QImage& bild) override
    {
        const Seite* pSeite = EmpfangeneSeite();
        vorbereitet.append(pSeite && pSeite->vorbereitet && !pSeite->vorbereitet->daten.isEmpty()
            && pSeite->vorbereitet->datei);
        if (vorSeite)
            vorSeite(int(vorbereitet.size()), pSeite);
        CScannerBefehle::OnImageReceived(bild);
    }
    QList<bool> vorbereitet;
    /// Run before page n (from 1) is taken.
    std::function<void(int, const Seite*)> vorSeite;
};

class ScannerTest : public ImportFixture
{
protected:
    void TearDown() override
    {
        m_pScanner.reset();
        FileDialogs::SetRunner({});
        ImportFixture::TearDown();
    }

    BitmapUmgebung umgebung()
    {
        BitmapUmgebung u;
        u.einzelbild = [] { return false; };
        // Each stored page is shown as it arrives: the list's size at every hint. A page shown
        // is in the database for every reader and its file is in the store.
        u.hinweis = [this](int hint, CBild* pBild) {
            if (hint != 11)
                return;
            angezeigt.append(int(m_liste.GetSize()));
            if (!bGesichertPruefen)
                return;
            if (!pBild
                || !QFileInfo::exists(m_kuvo.GetBildPath(QString(), pBild->m_nKey, pBild->GetExtention()))
                || sqlite(u"SELECT count(*) FROM [TEXT] WHERE ID = %1"_s.arg(pBild->m_nKey)) != u"1"_s)
                ungesichert.append(int(m_liste.GetSize()));
        };
        u.istVollbild = [] { return false; };
        u.setzeVollbild = [](bool) {};
        u.auswahlAnsEnde = [] {};
        return u;
    }

    /// The commands with "test:1" as the source, the library loaded.
    ProtokollScanner& scanner()
    {
        if (!m_pScanner) {
            m_pScanner = std::make_unique<ProtokollScanner>(m_kuvo, m_liste, umgebung(), nullptr);
            EXPECT_TRUE(m_pScanner->InitTwain());
            m_pScanner->SetSourceName(u"test:1"_s);
        }
        return *m_pScanner;
    }

    /// Sets option `name` of the open source's window as a user would.
    void waehlen(const char* name, const QString& text)
    {
        CDlgScanner* pFenster = scanner().Fenster();
        ASSERT_TRUE(pFenster);
        auto* pCombo = qobject_cast<QComboBox*>(pFenster->OptionFeld(QString::fromLatin1(name)));
        ASSERT_TRUE(pCombo) << name;
        const int n = pCombo->findText(text);
        ASSERT_GE(n, 0) << name << " " << text.toStdString();
        pCombo->setCurrentIndex(n);
        // A change that reloads the options rebuilds the window from the event loop.
        QCoreApplication::processEvents();
    }
    void zahl(const char* name, double wert)
    {
        auto* pSpin
            = qobject_cast<QDoubleSpinBox*>(scanner().Fenster()->OptionFeld(QString::fromLatin1(name)));
        ASSERT_TRUE(pSpin) << name;
        pSpin->setValue(wert);
        QCoreApplication::processEvents();
    }
    /// Sets an option on the open device directly (the test options the window lists too).
    void setzen(const char* name, const QVariant& wert)
    {
        scanner::ScannerHandle& quelle = scanner().Source();
        const scanner::Option option = quelle.option(QString::fromLatin1(name));
        ASSERT_GT(option.index, 0) << name;
        ASSERT_EQ(quelle.setValue(option.index, wert), scanner::Status::Good) << name;
        if (scanner().Fenster())
            scanner().Fenster()->OptionenLaden();
    }

    /// Presses "Scannen" and waits for the batch to end.
    void scannen(int ms = 30000)
    {
        ASSERT_TRUE(scanner().Fenster());
        QTest::mouseClick(scanner().Fenster()->ScannenKnopf(), Qt::LeftButton);
        EXPECT_TRUE(scanner().IsTransferring() || !scanner().Fenster()->ScannenKnopf()->isEnabled()
            || !m_fake.meldungen.isEmpty() || m_liste.GetSize() > 0);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !scanner().IsTransferring(); }, ms));
        // The pages stored appear one by one.
        EXPECT_TRUE(QTest::qWaitFor([this] { return scanner().SeitenZuZeigen() == 0; }, ms));
    }

    QString sqlite(const QString& sql)
    {
        QProcess p;
        p.start(u"sqlite3"_s, { m_tmp.file(u"db/Korvinax.db"_s), sql });
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    /// What the store holds beside the records' own files (leftovers of a batch).
    QStringList fremdeDateien()
    {
        QStringList dateien = storeDateien();
        for (const auto& pBild : records())
            dateien.removeOne(CKuvo::GetRelativeBildPath(pBild->m_nKey, pBild->GetExtention()));
        return dateien;
    }

    SaneTestBackend m_backend;
    std::unique_ptr<ProtokollScanner> m_pScanner;
    QList<int> angezeigt;
    /// The list's sizes at hints of pictures not yet committed or without their store file,
    /// looked for (by the sqlite3 shell) while `bGesichertPruefen` is set.
    QList<int> ungesichert;
    bool bGesichertPruefen = false;
};

} // namespace

TEST_F(ScannerTest, AFeederBatchStoresEveryPageUntilItIsEmptyEachShownAsItArrives)
{
    oeffnen(true);
    bGesichertPruefen = true;
    scanner().OnScannenDatenbank();
    ASSERT_TRUE(scanner().IsSourceEnabled());
    EXPECT_TRUE(scanner().Fenster()->isVisible());
    waehlen("source", u"Automatic Document Feeder"_s);
    waehlen("mode", u"Gray"_s);
    waehlen("depth", u"8"_s);
    zahl("resolution", 50);
    scannen();

    EXPECT_EQ(m_fake.meldungen, QStringList()) << "the feeder running empty is no error";
    EXPECT_EQ(angezeigt, QList<int>({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(ungesichert, QList<int>()) << "pages shown before their commit";
    // Each page came encoded and written from the worker, the GUI thread only stored it.
    EXPECT_EQ(scanner().vorbereitet, QList<bool>(10, true));
    EXPECT_EQ(fremdeDateien(), QStringList());
    const auto gelesen = records();
    ASSERT_EQ(gelesen.size(), 10u);
    for (const auto& bild : gelesen) {
        EXPECT_EQ(bild->GetText(CBild::TEXT_HERKUNFT), StringTable::load(167));
        EXPECT_EQ(QImageReader(m_kuvo.GetBildPath(QString(), bild->m_nKey, bild->GetExtention())).size(),
            QSize(157, 196)); // 80 x 100 mm at 50 dpi
    }
    EXPECT_EQ(sqlite(u"SELECT count(*) FROM [TEXT] WHERE Herkunft = 'Bild ist vom Scanner'"_s), u"10"_s);

    // The source stays enabled after its transfers; a flatbed scan takes one page.
    EXPECT_TRUE(scanner().IsSourceEnabled());
    EXPECT_TRUE(scanner().Fenster()->ScannenKnopf()->isEnabled());
    waehlen("source", u"Flatbed"_s);
    scannen();
    EXPECT_EQ(records().size(), 11u);
    // "Schließen" closes the source.
    QTest::mouseClick(scanner().Fenster()->SchliessenKnopf(), Qt::LeftButton);
    EXPECT_FALSE(scanner().IsSourceEnabled());
    EXPECT_FALSE(scanner().IsSourceOpen());
}

TEST_F(ScannerTest, EachFrameTypeGivesThePixelsOfTheTestPicture)
{
    ASSERT_TRUE(scanner().OpenSource());
    struct Fall
    {
        const char* name;
        QString mode;
        int depth;
        QString bild;
        QList<std::pair<QPoint, QRgb>> pixel;
    };
    const QRgb weiss = qRgb(255, 255, 255);
    const QRgb schwarz = qRgb(0, 0, 0);
    const Fall faelle[] = {
        { "grey 8 white", u"Gray"_s, 8, u"Solid white"_s, { { { 10, 10 }, weiss } } },
        { "grey 8 black", u"Gray"_s, 8, u"Solid black"_s, { { { 10, 10 }, schwarz } } },
        { "grey 1 black", u"Gray"_s, 1, u"Solid black"_s,
            { { { 10, 10 }, schwarz }, { { 156, 195 }, schwarz } } },
        { "grey 1 white", u"Gray"_s, 1, u"Solid white"_s,
            { { { 10, 10 }, weiss }, { { 156, 195 }, weiss } } },
        { "grey 16 white", u"Gray"_s, 16, u"Solid white"_s, { { { 10, 10 }, weiss } } },
        { "colour 16 white", u"Color"_s, 16, u"Solid white"_s, { { { 10, 10 }, weiss } } },
        { "colour 8 black", u"Color"_s, 8, u"Solid black"_s, { { { 10, 10 }, schwarz } } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        setzen("mode", fall.mode);
        setzen("depth", fall.depth);
        setzen("test-picture", fall.bild);
        setzen("resolution", 50.0);
        const CTwain::Seite seite = CTwain::ScanneSeite(scanner().Source(), CUtilBitmap::kFullPixelBudget);
        ASSERT_EQ(seite.status, scanner::Status::Good);
        ASSERT_EQ(seite.bild.size(), QSize(157, 196));
        for (const auto& [punkt, farbe] : fall.pixel)
            EXPECT_EQ(seite.bild.pixel(punkt), farbe) << punkt.x() << "," << punkt.y();
        scanner().Source().cancel();
    }

    // The grid's 10 mm squares at 254 dpi are 100 pixels; the area 30 x 20 mm.
    setzen("mode", u"Gray"_s);
    setzen("depth", 8);
    setzen("test-picture", u"Grid"_s);
    setzen("resolution", 254.0);
    setzen("br-x", 30.0);
    setzen("br-y", 20.0);
    CTwain::Seite gitter = CTwain::ScanneSeite(scanner().Source(), CUtilBitmap::kFullPixelBudget);
    scanner().Source().cancel();
    ASSERT_EQ(gitter.bild.size(), QSize(300, 200));
    EXPECT_EQ(gitter.bild.pixel(50, 50), weiss);
    EXPECT_EQ(gitter.bild.pixel(150, 50), schwarz);
    EXPECT_EQ(gitter.bild.pixel(50, 150), schwarz);
    EXPECT_EQ(gitter.bild.pixel(100, 50), schwarz);

    // Three passes joined are the single pass, pixel for pixel, in any order of the frames.
    setzen("mode", u"Color"_s);
    setzen("depth", 8);
    setzen("test-picture", u"Color pattern"_s);
    setzen("resolution", 50.0);
    setzen("br-x", 80.0);
    setzen("br-y", 100.0);
    const CTwain::Seite einfach = CTwain::ScanneSeite(scanner().Source(), CUtilBitmap::kFullPixelBudget);
    scanner().Source().cancel();
    ASSERT_FALSE(einfach.bild.isNull());
    setzen("three-pass", true);
    for (const QString& folge : { u"RGB"_s, u"BGR"_s }) {
        SCOPED_TRACE(folge.toStdString());
        setzen("three-pass-order", folge);
        const CTwain::Seite drei = CTwain::ScanneSeite(scanner().Source(), CUtilBitmap::kFullPixelBudget);
        scanner().Source().cancel();
        EXPECT_EQ(drei.bild.convertToFormat(QImage::Format_RGB32),
            einfach.bild.convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(ScannerTest, AHandScannerPageIsAsHighAsItsLines)
{
    ASSERT_TRUE(scanner().OpenSource());
    setzen("hand-scanner", true);
    setzen("resolution", 50.0);
    const CTwain::Seite seite = CTwain::ScanneSeite(scanner().Source(), CUtilBitmap::kFullPixelBudget);
    scanner().Source().cancel();
    ASSERT_EQ(seite.status, scanner::Status::Good);
    EXPECT_EQ(seite.parameter.lines, -1) << "no height known before";
    EXPECT_EQ(seite.bild.size(), QSize(216, 334)); // 11 cm at 50 dpi, the lines delivered
}

TEST_F(ScannerTest, ADeviceErrorEndsTheBatchWithOneMessageAndTheWindowStaysUsable)
{
    oeffnen(true);
    scanner().OnScannenDatenbank();
    ASSERT_TRUE(scanner().IsSourceEnabled());
    struct Fall
    {
        const char* wert;
        scanner::Status status;
    };
    const Fall faelle[] = {
        { "SANE_STATUS_JAMMED", scanner::Status::Jammed },
        { "SANE_STATUS_COVER_OPEN", scanner::Status::CoverOpen },
        { "SANE_STATUS_IO_ERROR", scanner::Status::IoError },
        { "SANE_STATUS_NO_MEM", scanner::Status::NoMem },
        { "SANE_STATUS_ACCESS_DENIED", scanner::Status::AccessDenied },
    };
    waehlen("source", u"Automatic Document Feeder"_s);
    zahl("resolution", 50);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wert);
        m_fake.meldungen.clear();
        waehlen("read-return-value", QString::fromLatin1(fall.wert));
        scannen();
        EXPECT_EQ(m_fake.meldungen,
            QStringList { u"1:"_s + StringTable::format(9964, { scanner::statusText(fall.status) }) });
        EXPECT_TRUE(records().empty());
        EXPECT_TRUE(scanner().Fenster()->ScannenKnopf()->isEnabled());
    }
    // A cancelled read is silent. (The feeder still has pages here: a batch that failed pulled
    // no further sheet, although the next page had been asked for ahead.)
    m_fake.meldungen.clear();
    waehlen("read-return-value", u"SANE_STATUS_CANCELLED"_s);
    scannen();
    EXPECT_TRUE(m_fake.meldungen.isEmpty()) << m_fake.meldungen.join(u"|"_s).toStdString();
    // Back to normal, the same window scans again.
    waehlen("read-return-value", u"Default"_s);
    waehlen("source", u"Flatbed"_s);
    scannen();
    EXPECT_TRUE(m_fake.meldungen.isEmpty()) << m_fake.meldungen.join(u"|"_s).toStdString();
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(ScannerTest, CancelDuringASlowScanStopsWithinASecondAndStoresNothing)
{
    oeffnen(true);
    scanner().OnScannenDatenbank();
    waehlen("mode", u"Color"_s);
    zahl("resolution", 600);
    setzen("read-delay", true);
    setzen("read-delay-duration", 200000);
    QTest::mouseClick(scanner().Fenster()->ScannenKnopf(), Qt::LeftButton);
    ASSERT_TRUE(scanner().IsTransferring());
    QTest::qWait(300);
    ASSERT_TRUE(scanner().IsTransferring()) << "the slowed scan is still reading";
    QElapsedTimer uhr;
    uhr.start();
    // Esc in the source's window cancels the scan and leaves the window open.
    QTest::keyClick(scanner().Fenster(), Qt::Key_Escape);
    EXPECT_FALSE(scanner().IsTransferring());
    EXPECT_TRUE(scanner().IsSourceEnabled());
    // Closing joins the worker: it has left the device within a second.
    QTest::mouseClick(scanner().Fenster()->SchliessenKnopf(), Qt::LeftButton);
    EXPECT_LT(uhr.elapsed(), 1000);
    EXPECT_FALSE(scanner().IsSourceOpen());
    QTest::qWait(50);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(m_liste.GetSize(), 0);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

// A page whose file is gone before it can take its place in the store (written on the worker,
// then lost) is left out with one line in the error list; the pages before and after it are
// stored, and nothing of it stays behind.
TEST_F(ScannerTest, APageWhoseFileCannotBeWrittenIsLeftOutAndTheOthersAreStored)
{
    oeffnen(true);
    bGesichertPruefen = true;
    scanner().vorSeite = [](int n, const CTwain::Seite* pSeite) {
        if (n == 3 && pSeite && pSeite->vorbereitet && pSeite->vorbereitet->datei)
            QFile::remove(pSeite->vorbereitet->datei->strPfad);
    };
    scanner().OnScannenDatenbank();
    waehlen("source", u"Automatic Document Feeder"_s);
    waehlen("mode", u"Gray"_s);
    zahl("resolution", 50);
    scannen();

    ASSERT_EQ(m_fake.meldungen.size(), 1) << m_fake.meldungen.join(u"|"_s).toStdString();
    EXPECT_TRUE(m_fake.meldungen[0].contains(StringTable::load(Res::IDS_IMPORT_GRUND_SPEICHERN)))
        << qPrintable(m_fake.meldungen[0]);
    EXPECT_EQ(angezeigt, QList<int>({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ(ungesichert, QList<int>());
    const auto gelesen = records();
    ASSERT_EQ(gelesen.size(), 9u);
    for (const auto& bild : gelesen)
        EXPECT_EQ(QImageReader(m_kuvo.GetBildPath(QString(), bild->m_nKey, bild->GetExtention())).size(),
            QSize(157, 196));
    EXPECT_EQ(fremdeDateien(), QStringList());
    EXPECT_EQ(sqlite(u"PRAGMA integrity_check"_s), u"ok"_s);
}

// Esc while a slowed feeder runs: every page taken by then is stored and shown (none of those
// shown is lost), the pages read ahead are dropped with their files, and the store holds
// nothing beside the records' own files.
TEST_F(ScannerTest, ACancelMidFeedKeepsThePagesTakenAndLeavesNothingBehind)
{
    oeffnen(true);
    bGesichertPruefen = true;
    scanner().OnScannenDatenbank();
    waehlen("source", u"Automatic Document Feeder"_s);
    waehlen("mode", u"Gray"_s);
    zahl("resolution", 50);
    setzen("read-delay", true);
    setzen("read-delay-duration", 200000);
    QTest::mouseClick(scanner().Fenster()->ScannenKnopf(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return angezeigt.size() >= 2; }, 20000));
    ASSERT_TRUE(scanner().IsTransferring()) << "the slowed feeder is still reading";
    QTest::keyClick(scanner().Fenster(), Qt::Key_Escape);
    EXPECT_FALSE(scanner().IsTransferring());
    const int nGenommen = int(scanner().vorbereitet.size());
    EXPECT_LT(nGenommen, 10);
    QTest::mouseClick(scanner().Fenster()->SchliessenKnopf(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return scanner().SeitenZuZeigen() == 0; }, 10000));

    EXPECT_TRUE(m_fake.meldungen.isEmpty()) << m_fake.meldungen.join(u"|"_s).toStdString();
    EXPECT_EQ(m_liste.GetSize(), nGenommen);
    EXPECT_EQ(ungesichert, QList<int>());
    EXPECT_EQ(records().size(), size_t(nGenommen));
    EXPECT_EQ(sqlite(u"SELECT count(*) FROM [TEXT]"_s), QString::number(nGenommen));
    EXPECT_EQ(fremdeDateien(), QStringList());
}

TEST_F(ScannerTest, APageBeyondTheBudgetOrWithoutParametersEndsTheBatch)
{
    oeffnen(true);
    scanner().OnScannenDatenbank();
    zahl("resolution", 50);
    // 157 x 196 pixels against a budget of 10,000.
    scanner().SetPixelBudget(10000);
    scannen();
    EXPECT_EQ(m_fake.meldungen, QStringList { u"1:"_s + StringTable::load(9965) });
    EXPECT_TRUE(records().empty());

    // A hand scanner's growing page is stopped as well.
    m_fake.meldungen.clear();
    setzen("hand-scanner", true);
    scanner().SetPixelBudget(216 * 100);
    scannen();
    EXPECT_EQ(m_fake.meldungen, QStringList { u"1:"_s + StringTable::load(9965) });
    EXPECT_TRUE(records().empty());

    // A page whose parameters the device refused ends the loop instead of asking again.
    m_fake.meldungen.clear();
    scanner().SetPixelBudget(CUtilBitmap::kFullPixelBudget);
    // The device's own page is slowed, so the refused parameters come first.
    setzen("read-delay", true);
    setzen("read-delay-duration", 200000);
    scanner().TransferImages();
    ASSERT_TRUE(scanner().IsTransferring());
    CTwain::Seite ohne;
    ohne.status = scanner::Status::Inval;
    ohne.bOhneParameter = true;
    scanner().SeiteErhalten(ohne);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !scanner().IsTransferring(); }, 5000));
    EXPECT_EQ(m_fake.meldungen,
        QStringList { u"1:"_s + StringTable::format(9967, { scanner::statusText(scanner::Status::Inval) }) });
    // The page under way when the batch ended is dropped.
    QTest::qWait(500);
    EXPECT_TRUE(records().empty());
}

TEST_F(ScannerTest, ScanIntoAFileWritesEachScanWhereTheUserSaid)
{
    QList<FileDialogAnfrage> anfragen;
    QStringList antworten { m_tmp.file(u"x.png"_s), m_tmp.file(u"Seite.TIFF"_s), m_tmp.file(u"y.foo"_s),
        QString() };
    FileDialogs::SetRunner([&](const FileDialogAnfrage& anfrage) {
        anfragen.append(anfrage);
        FileDialogErgebnis e;
        const QString strAntwort = antworten.isEmpty() ? QString() : antworten.takeFirst();
        e.bOk = !strAntwort.isEmpty();
        e.strPfad = strAntwort;
        e.nFilterIndex = 2; // TIFF, for a name without a known extension
        return e;
    });
    scanner().OnScannenDatei();
    ASSERT_EQ(anfragen.size(), 1);
    EXPECT_EQ(anfragen[0].filter,
        FileDialogs::ConvertFilter(
            u"Windows oder OS/2 Bitmap (*.bmp)|*.bmp|Tagged Image File Format (*.tif, *.tiff)|"
            u"*.tif|Portable Network Graphics (*.png)|*.png|JPEG - JFIF-kompatibel (*.jpg, "
            u"*.jpeg)|*.jpg||"_s));
    EXPECT_EQ(anfragen[0].filter.size(), 4);
    ASSERT_TRUE(scanner().IsSourceEnabled());
    EXPECT_TRUE(scanner().IsScanIntoFile());
    setzen("resolution", 50.0);
    setzen("test-picture", u"Solid white"_s);

    struct Fall
    {
        QString datei;
        QString format;
    };
    const Fall faelle[] = {
        { m_tmp.file(u"x.png"_s), u"PNG"_s }, { m_tmp.file(u"Seite.TIFF"_s), u"TIFF"_s },
        { m_tmp.file(u"y.foo.tif"_s), u"TIFF"_s }, // the chosen filter's type appended
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.datei.toStdString());
        m_fake.meldungen.clear();
        EXPECT_EQ(scanner().ZielDatei(), fall.datei);
        scannen();
        // ImageMagick reads what was written.
        QProcess identify;
        identify.start(u"identify"_s, { u"-format"_s, u"%m %w %h %[fx:mean]"_s, fall.datei });
        ASSERT_TRUE(identify.waitForFinished(20000));
        EXPECT_EQ(
            QString::fromUtf8(identify.readAllStandardOutput()).trimmed(), fall.format + u" 157 196 1"_s);
        EXPECT_EQ(m_fake.meldungen, QStringList { u"4:"_s + StringTable::format(393, { fall.datei }) });
    }
    // After each file the dialog came again; the last one was cancelled: no target now, and
    // "Scannen" asks first: cancelled again, no scan starts.
    EXPECT_EQ(anfragen.size(), 4);
    EXPECT_TRUE(scanner().ZielDatei().isEmpty());
    m_fake.meldungen.clear();
    QTest::mouseClick(scanner().Fenster()->ScannenKnopf(), Qt::LeftButton);
    EXPECT_EQ(anfragen.size(), 5);
    EXPECT_FALSE(scanner().IsTransferring());
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
    EXPECT_EQ(m_liste.GetSize(), 0);
    // Chosen this time: the scan goes there.
    antworten = QStringList { m_tmp.file(u"z.bmp"_s), QString() };
    scannen();
    EXPECT_EQ(anfragen.size(), 7);
    EXPECT_EQ(QImageReader(m_tmp.file(u"z.bmp"_s)).size(), QSize(157, 196));
    // A file of the user's type is written here; nothing was encoded for a store.
    EXPECT_EQ(scanner().vorbereitet, QList<bool>(4, false));

    // Cancelled at the start: no window.
    QTest::mouseClick(scanner().Fenster()->SchliessenKnopf(), Qt::LeftButton);
    scanner().OnScannenDatei();
    EXPECT_EQ(anfragen.size(), 8);
    EXPECT_FALSE(scanner().IsSourceEnabled());
}

TEST(ScannerFormate, ExtensionsAndFiltersGiveTheFileFormat)
{
    using S = CScannerBefehle;
    const int alle = S::FLAG_BMP | S::FLAG_TIFF | S::FLAG_PNG | S::FLAG_JFIF;
    struct Fall
    {
        const char* pfad;
        int flags;
        int format;
    };
    const Fall faelle[] = {
        { "/a/x.bmp", alle, S::FORMAT_BMP },
        { "/a/x.BMP", alle, S::FORMAT_BMP },
        { "/a/x.tif", alle, S::FORMAT_TIFF },
        { "/a/x.Tiff", alle, S::FORMAT_TIFF },
        { "/a/x.tif", S::FLAG_TIFFMULTI, S::FORMAT_TIFFMULTI },
        { "/a/x.png", alle, S::FORMAT_PNG },
        { "/a/x.jpg", alle, S::FORMAT_JFIF },
        { "/a/x.JPEG", alle, S::FORMAT_JFIF },
        { "/a/x.gif", alle, -1 },
        { "/a/x", alle, -1 },
        { "/a.png/x", alle, -1 },
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(S::FormatVonEndung(QString::fromLatin1(fall.pfad), fall.flags), fall.format) << fall.pfad;

    // Only the types the flags allow, in their order, each counted once.
    EXPECT_EQ(S::Filter(S::FLAG_JFIF), u"JPEG - JFIF-kompatibel (*.jpg, *.jpeg)|*.jpg||"_s);
    EXPECT_EQ(S::Filter(0), QString());
    EXPECT_EQ(S::FormatVonFilter(S::FLAG_PNG | S::FLAG_JFIF, 2), S::FORMAT_JFIF);
    EXPECT_EQ(S::FormatVonFilter(S::FLAG_TIFFMULTI | S::FLAG_PNG, 1), S::FORMAT_TIFFMULTI);
    EXPECT_EQ(S::FormatVonFilter(alle, 5), -1);
    EXPECT_EQ(S::Endung(S::FORMAT_JFIF), u".jpg"_s);
}

TEST_F(ScannerTest, ChoosingTheSourceKeepsItAndCancelKeepsThePreviousOne)
{
    struct Schritt
    {
        const char* name;
        QString waehlen; // empty: cancel
        QString erwartet;
        bool offen;
    };
    const Schritt schritte[] = {
        { "test:1 chosen", u"test:1"_s, u"test:1"_s, true },
        { "cancelled", QString(), u"test:1"_s, false },
        { "test:0 chosen", u"test:0"_s, u"test:0"_s, true },
    };
    m_pScanner = std::make_unique<ProtokollScanner>(m_kuvo, m_liste, umgebung(), nullptr);
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.name);
        QStringList gelistet;
        // The devices are looked for first (through the pump): the choice is answered once
        // its dialog is up.
        QTimer warten;
        warten.setInterval(5);
        QObject::connect(&warten, &QTimer::timeout, [&] {
            auto* pDlg = qobject_cast<CDlgScannerQuelle*>(QApplication::activeModalWidget());
            if (!pDlg)
                return;
            warten.stop();
            QTreeWidget* pListe = pDlg->Liste();
            for (int i = 0; i < pListe->topLevelItemCount(); ++i)
                gelistet.append(pListe->topLevelItem(i)->text(2));
            if (s.waehlen.isEmpty()) {
                pDlg->reject();
                return;
            }
            pListe->setCurrentItem(pListe->findItems(s.waehlen, Qt::MatchExactly, 2).value(0));
            pDlg->accept();
        });
        warten.start();
        m_pScanner->OnScannerQuelle();
        EXPECT_EQ(gelistet, QStringList({ u"test:0"_s, u"test:1"_s }));
        EXPECT_EQ(CIniFile::GetProgramString(SettingsKeys::Scanner::Quelle), s.erwartet);
        EXPECT_EQ(m_pScanner->SourceName(), s.erwartet);
        EXPECT_EQ(m_pScanner->IsSourceOpen(), s.offen);
        if (s.offen) {
            EXPECT_EQ(m_pScanner->Source().name(), s.erwartet);
        }
    }
    // A new run takes the kept source.
    m_pScanner = std::make_unique<ProtokollScanner>(m_kuvo, m_liste, umgebung(), nullptr);
    ASSERT_TRUE(m_pScanner->InitTwain());
    EXPECT_EQ(m_pScanner->SourceName(), u"test:0"_s);
}

TEST_F(ScannerTest, TheWindowKeepsResponsiveWhileASlowScanRuns)
{
    oeffnen(true);
    scanner().OnScannenDatenbank();
    waehlen("mode", u"Color"_s);
    zahl("resolution", 300);
    setzen("read-delay", true);
    setzen("read-delay-duration", 100000);
    // A 20 ms timer of the window measures how late it fires while the pages are read.
    QElapsedTimer uhr;
    qint64 nLetzte = -1;
    qint64 nSpaetest = 0;
    QTimer takt;
    takt.setInterval(20);
    QObject::connect(&takt, &QTimer::timeout, [&] {
        const qint64 jetzt = uhr.elapsed();
        if (nLetzte >= 0)
            nSpaetest = qMax(nSpaetest, jetzt - nLetzte - 20);
        nLetzte = jetzt;
    });
    QTest::mouseClick(scanner().Fenster()->ScannenKnopf(), Qt::LeftButton);
    uhr.start();
    takt.start();
    QTest::qWait(1500);
    EXPECT_TRUE(scanner().IsTransferring()) << "still reading the slowed page";
    takt.stop();
    EXPECT_LE(nSpaetest, 100);
    scanner().CancelAllTransfers();
}

TEST_F(ScannerTest, TheDevicesAreLookedForWhileTheWindowIsServed)
{
    // Probing the buses may take seconds: the GUI thread waits through the long-operation
    // pump, which serves timers (and paint) but lets no command start meanwhile.
    bool bAufgerufen = false;
    bool bBeschaeftigt = false;
    QTimer::singleShot(0, [&] {
        bAufgerufen = true;
        bBeschaeftigt = LongOperationPump::isBusy();
    });
    ASSERT_TRUE(scanner().IsSourceManagerLoaded());
    QStringList namen;
    for (const scanner::Device& geraet : scanner().QuellenSuchen())
        namen.append(geraet.name);
    EXPECT_EQ(namen, QStringList({ u"test:0"_s, u"test:1"_s }));
    EXPECT_TRUE(bAufgerufen) << "served while waiting";
    EXPECT_TRUE(bBeschaeftigt);
    EXPECT_FALSE(LongOperationPump::isBusy());
    // The list is kept for the choice that follows.
    EXPECT_EQ(scanner().Quellen().size(), 2);
}

// ---- a scan that is killed ---------------------------------------------------------------

namespace {

/// Without SANE of its own: the feeder is scanned by a child process (korvinax_importkind
/// --scanner), killed (SIGKILL) while pages are held in the open batch.
class ScanKindTest : public ImportFixture
{
protected:
    /// Reads the child's lines until "halt"; the last "gezeigt" count, -1 when the child
    /// ended or took too long.
    static int bisHalt(QProcess& kind)
    {
        QElapsedTimer uhr;
        uhr.start();
        int nGezeigt = -1;
        while (uhr.elapsed() < 120000) {
            while (kind.canReadLine()) {
                const QByteArray zeile = kind.readLine().trimmed();
                if (zeile.startsWith("gezeigt "))
                    nGezeigt = zeile.mid(8).toInt();
                if (zeile == "halt")
                    return nGezeigt;
            }
            if (kind.state() == QProcess::NotRunning)
                return -1;
            kind.waitForReadyRead(500);
        }
        return -1;
    }
};

} // namespace

// The child stops at the first page taken (held in the batch, nothing shown yet) and, with a
// slowed feeder whose pages are committed one or two at a time, at the fifth. After the next writable open
// the database holds exactly the pages the child had shown, each with its whole file, and the store holds
// nothing else.
TEST_F(ScanKindTest, AKilledScanKeepsEveryPageShownAndLeavesNoRecordWithoutItsFile)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "starts child processes";
#endif
    oeffnen(true);
    m_tmp.write(u"sane/dll.conf"_s, "test\n");
    m_tmp.write(u"sane/test.conf"_s, "number_of_devices 2\n");
    const QString datenbank = CKuvo::MakeDatenbankFileName(m_tmp.file(u"db"_s) + u'/', true);
    m_kuvo.Close();

    struct Fall
    {
        int halt; ///< the page inside whose storing the child is killed
        int verzoegerung; ///< the feeder's read delay in microseconds
    };
    const Fall faelle[] = { { 1, 0 }, { 5, 200000 } };
    size_t nVorher = 0;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.halt);
        QProcess kind;
        kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(u"SANE_CONFIG_DIR"_s, m_tmp.file(u"sane"_s));
        kind.setProcessEnvironment(umgebung);
        kind.start(testpaths::besideTestProgram(QStringLiteral(KORVINAX_IMPORTKIND)),
            { m_tmp.file(u"Korvinax.ini"_s), u"--scanner"_s, QString::number(fall.halt),
                QString::number(fall.verzoegerung) });
        ASSERT_TRUE(kind.waitForStarted(30000));
        const int nGezeigt = bisHalt(kind);
        ASSERT_GE(nGezeigt, 0);
        ::kill(pid_t(kind.processId()), SIGKILL);
        ASSERT_TRUE(kind.waitForFinished(30000));
        if (fall.halt > 1) {
            EXPECT_GT(nGezeigt, 0) << "the slowed pages were committed one by one";
        }

        // The killed batch left its files beside the store, never under a store name.
        EXPECT_FALSE(storeDateien().filter(QRegularExpression(u"^\\.import-"_s)).isEmpty());

        ASSERT_TRUE(m_kuvo.Open());
        const auto gelesen = records();
        EXPECT_EQ(gelesen.size(), nVorher + size_t(nGezeigt));
        nVorher = gelesen.size();
        QStringList erwartet;
        for (const auto& pBild : gelesen) {
            erwartet.append(CKuvo::GetRelativeBildPath(pBild->m_nKey, pBild->GetExtention()));
            EXPECT_EQ(
                QImageReader(m_kuvo.GetBildPath(QString(), pBild->m_nKey, pBild->GetExtention())).size(),
                QSize(157, 196));
        }
        erwartet.sort();
        EXPECT_EQ(storeDateien(), erwartet);
        m_kuvo.Close();
        QProcess pruefen;
        pruefen.start(u"sqlite3"_s, { datenbank, u"PRAGMA integrity_check"_s });
        ASSERT_TRUE(pruefen.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(pruefen.readAllStandardOutput()).trimmed(), u"ok"_s);
    }
}
