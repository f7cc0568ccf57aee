// The screen capture against real windows on a private X server without a window manager: a test
// window in a program of its own (tests/admin/helfer/TestFenster.cpp), our own windows that must
// never show up in a picture, single pictures, series in every mode, the pointer, the series
// folder's old files, a target that vanishes midway, the control list, drawn areas and the finder.

#include "admin/AdminIds.h"
#include "admin/DlgSchnappschuss.h"
#include "admin/DlgSchnappschussOptionen.h"
#include "admin/WndSchnappschuss.h"
#include "admin/WndSuchwerkzeug.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/x11/X11Fenster.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestMainXvfb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QColor kGruen(12, 200, 34);
const QColor kRot(255, 0, 0);
const QString kTitel = u"Korvinax Testfenster"_s;

class SchnappschussX11Test : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        if (!XvfbTest::HatXServer() || !X11Fenster::verfuegbar())
            GTEST_SKIP() << "no X server (package xvfb)";
        CoreServicesFixture::SetUp();
        ini = std::make_unique<PrivateProfile>(tree.write(u"Korvinax.ini"_s, "[Snap]\r\n"));
        changeServices([this](CoreServices& s) {
            s.document.programProfile = ini.get();
            s.ui.feedback = &meldungen;
        });
        ordner = tree.path() + u"/Serie"_s;
        QCursor::setPos(1500, 950);

        // "Our main window": red, over the test window, never in a picture.
        rahmen.setWindowTitle(u"Korvinax Hauptfenster"_s);
        rahmen.setAutoFillBackground(true);
        QPalette p = rahmen.palette();
        p.setColor(QPalette::Window, kRot);
        rahmen.setPalette(p);
        rahmen.setGeometry(100, 100, 500, 400);
        rahmen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rahmen));

        helfer.setProgram(QCoreApplication::applicationDirPath() + u"/" KORVINAX_TESTFENSTER ""_s);
        helfer.setArguments(HelferArgumente());
        helfer.start();
        ASSERT_TRUE(helfer.waitForStarted(5000));
        // The helper names its child windows' ids, then says it is ready.
        QByteArray ausgabe;
        while (!ausgabe.contains("bereit\n") && helfer.waitForReadyRead(10000))
            ausgabe += helfer.readAllStandardOutput();
        for (const QByteArray& zeile : ausgabe.split('\n'))
            if (const qsizetype gleich = zeile.indexOf('='); gleich > 0)
                kinder.insert(QString::fromLatin1(zeile.left(gleich)), zeile.mid(gleich + 1).toULongLong());
        for (int i = 0; i < 200 && !testfenster; ++i) {
            QTest::qWait(25);
            for (const X11Fenster::FensterInfo& f : X11Fenster::fensterListe())
                if (f.titel == kTitel && f.sichtbar)
                    testfenster = f.id;
        }
        ASSERT_NE(testfenster, 0u) << "the test window did not appear";
        QTest::qWait(100); // painted
    }

    virtual QStringList HelferArgumente() const { return { u"200"_s, u"150"_s }; }

    static bool Xdotool(const QStringList& argumente)
    {
        return QProcess::execute(u"xdotool"_s, argumente) == 0;
    }
    static void ZeigerNach(QPoint punkt)
    {
        Xdotool({ u"mousemove"_s, QString::number(punkt.x()), QString::number(punkt.y()) });
        QTest::qWait(50);
    }
    /// Sends the helper a line and returns its answer line that starts with `antwort`.
    QByteArray Befehl(const QByteArray& zeile, const QByteArray& antwort)
    {
        helfer.write(zeile + '\n');
        QByteArray gelesen;
        while (!gelesen.contains(antwort) && helfer.waitForReadyRead(5000))
            gelesen += helfer.readAllStandardOutput();
        const qsizetype i = gelesen.indexOf(antwort);
        if (i < 0)
            return QByteArray();
        const qsizetype ende = gelesen.indexOf('\n', i);
        return gelesen.mid(i, ende < 0 ? -1 : ende - i);
    }

    void TearDown() override
    {
        dlg.reset();
        if (helfer.state() != QProcess::NotRunning) {
            helfer.kill();
            helfer.waitForFinished(5000);
        }
        CoreServicesFixture::TearDown();
    }

    /// The dialog over the red main window, its single pictures into `bilder`.
    CDlgSchnappschuss& Dialog(std::function<void(SchnappschussDienste&)> aendern = {})
    {
        SchnappschussDienste d;
        d.rahmen = &rahmen;
        d.fromHBITMAP = [this](const QImage& bild, const QString& herkunft, int, const QString& ext) {
            bilder.append(bild);
            herkuenfte.append(herkunft);
            endungen.append(ext);
            return reinterpret_cast<CBild*>(this); // stands for "a picture was made"
        };
        if (aendern)
            aendern(d);
        dlg = std::make_unique<CDlgSchnappschuss>(nullptr, std::move(d));
        dlg->InitDialog();
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return *dlg;
    }

    int Zeile(const QString& titel) const
    {
        for (int i = 0; i < dlg->FensterListe()->count(); ++i)
            if (dlg->FensterListe()->itemText(i) == titel)
                return i;
        return -1;
    }
    void Waehle(const QString& titel)
    {
        const int i = Zeile(titel);
        ASSERT_GE(i, 0) << qPrintable(titel);
        dlg->FensterListe()->setCurrentIndex(i);
    }
    /// A series into `ordner`: `nAnzahl` frames every `nMs` ms, file type and cache.
    void Serie(int nAnzahl, int nMs, int nTyp, int nCache)
    {
        dlg->Bildserie()->click();
        dlg->VerzeichnisFeld()->setText(ordner);
        dlg->IntervallFeld()->setText(QString::number(nMs));
        dlg->MaxBildanzFeld()->setText(QString::number(nAnzahl));
        dlg->Dateityp()->button(nTyp)->click();
        dlg->CacheWahl()->button(nCache)->click();
        dlg->Zeitbasis()->button(0)->click();
    }
    /// Starts and waits for the end of the write-out.
    bool Laufen()
    {
        QSignalSpy fertig(dlg.get(), &CDlgSchnappschuss::Fertig);
        if (!dlg->StartCapture())
            return false;
        return fertig.wait(20000);
    }
    QString Datei(int n, const char* ext = "bmp") const
    {
        return ordner + u"/Bild%1.%2"_s.arg(n, 6, 10, QChar(u'0')).arg(QLatin1String(ext));
    }
    QStringList Inhalt() const
    {
        return QDir(ordner).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    static int Zaehle(const QImage& bild, const QColor& farbe)
    {
        int n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                n += bild.pixelColor(x, y).rgb() == farbe.rgb();
        return n;
    }

    TempTree tree;
    std::unique_ptr<PrivateProfile> ini;
    RecordingFeedback meldungen;
    QString ordner;
    QWidget rahmen;
    QProcess helfer;
    quint64 testfenster = 0;
    QHash<QString, quint64> kinder; ///< the helper's child windows by name
    std::unique_ptr<CDlgSchnappschuss> dlg;
    QList<QImage> bilder;
    QStringList herkuenfte;
    QStringList endungen;
};

// The list: the three special entries first, then the other
// program's window; none of our own windows, though they are visible and titled.
TEST_F(SchnappschussX11Test, TheListHoldsTheSpecialEntriesAndOtherProgramsWindowsOnly)
{
    Dialog();
    QComboBox* liste = dlg->FensterListe();
    ASSERT_GE(liste->count(), 4);
    EXPECT_EQ(liste->itemText(0), u"*** Gesamter Bildschirm ***"_s);
    EXPECT_EQ(liste->itemText(1), u"*** Bildschirmbereich festlegen ***"_s);
    EXPECT_EQ(liste->itemText(2), u"*** Suchwerkzeug verwenden ***"_s);
    EXPECT_EQ(dlg->EintragAn(0).nArt, CDlgSchnappschuss::ART_BILDSCHIRM);
    auto* modell = qobject_cast<QStandardItemModel*>(liste->model());
    ASSERT_NE(modell, nullptr);
    EXPECT_TRUE(modell->item(1)->isEnabled());
    EXPECT_TRUE(modell->item(2)->isEnabled());
    EXPECT_FALSE(dlg->OptionenKnopf()->isEnabled()); // only for a window
    EXPECT_EQ(liste->currentIndex(), 0);
    EXPECT_EQ(dlg->Modus()->text(), u"Der gesamte Bildschirm (primäre) wird als Bild abgespeichert."_s);

    const int i = Zeile(kTitel);
    ASSERT_GE(i, 3);
    EXPECT_EQ(dlg->EintragAn(i).id, testfenster);
    EXPECT_EQ(dlg->EintragAn(i).nArt, CDlgSchnappschuss::ART_FENSTER);
    EXPECT_EQ(Zeile(u"Korvinax Hauptfenster"_s), -1);
    EXPECT_EQ(Zeile(u"Schnappschuß"_s), -1);
    liste->setCurrentIndex(i);
    EXPECT_EQ(dlg->Modus()->text(),
        u"Das Fenster mit dem oben ausgewählte Fenstertitel wird als Bild abgespeichert."_s);
}

// A single picture of the test window: 300 x 200, green in the middle, not one pixel of our red
// main window that lay over it, the origin text and the file type handed on; our windows back.
TEST_F(SchnappschussX11Test, ASinglePictureOfAWindowIsThatWindowAlone)
{
    Dialog();
    Waehle(kTitel);
    dlg->Einzelbild()->click();
    dlg->Dateityp()->button(0)->click();
    ASSERT_TRUE(Laufen());
    ASSERT_EQ(bilder.size(), 1);
    const QImage& bild = bilder.first();
    EXPECT_EQ(bild.size(), QSize(300, 200));
    EXPECT_EQ(bild.pixelColor(150, 100).rgb(), kGruen.rgb());
    EXPECT_EQ(Zaehle(bild, kRot), 0);
    EXPECT_EQ(Zaehle(bild, kGruen), 300 * 200);
    EXPECT_EQ(herkuenfte, QStringList { u"Bild ist Schnappschuß"_s });
    EXPECT_EQ(endungen, QStringList { u"bmp"_s });
    EXPECT_TRUE(rahmen.isVisible());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(rahmen.windowTitle(), u"Korvinax Hauptfenster"_s);
    EXPECT_TRUE(dlg->Statistik()->text().isEmpty());
    EXPECT_TRUE(meldungen.shown.isEmpty());
}

// The whole screen is the primary screen's size; with "Mit Mauszeiger" the picture differs from
// one without only inside the pointer's image at its hot spot.
TEST_F(SchnappschussX11Test, TheWholeScreenAndThePointer)
{
    Dialog();
    dlg->Einzelbild()->click();
    dlg->FensterListe()->setCurrentIndex(0);
    QCursor::setPos(350, 250); // over the test window
    QTest::qWait(50);
    ASSERT_TRUE(Laufen());
    dlg->MitCursor()->setChecked(true);
    ASSERT_TRUE(Laufen());
    ASSERT_EQ(bilder.size(), 2);
    EXPECT_EQ(bilder[0].size(), QGuiApplication::primaryScreen()->geometry().size());
    const std::optional<X11Fenster::Zeiger> zeiger = X11Fenster::zeiger();
    ASSERT_TRUE(zeiger.has_value());
    const QRect zeigerRect(zeiger->position - zeiger->hotspot, zeiger->bild.size());
    int nAnders = 0;
    int nAusserhalb = 0;
    for (int y = 0; y < bilder[0].height(); ++y)
        for (int x = 0; x < bilder[0].width(); ++x)
            if (bilder[0].pixel(x, y) != bilder[1].pixel(x, y)) {
                ++nAnders;
                nAusserhalb += !zeigerRect.contains(x, y);
            }
    EXPECT_GT(nAnders, 0);
    EXPECT_EQ(nAusserhalb, 0);
}

// Five frames at 50 ms in every file type and cache mode: the same numbered files, the bitmaps
// equal across the modes, the statistics from the injected clock (1000 at the first frame,
// 1200 at the last: four intervals of 50 ms).
TEST_F(SchnappschussX11Test, ASeriesWritesTheSameFilesInEveryMode)
{
    QList<QByteArray> bmp;
    for (int nTyp : { 0, 1 })
        for (int nCache : { 0, 1, 2 }) {
            SCOPED_TRACE(u"Typ %1, Cache %2"_s.arg(nTyp).arg(nCache).toStdString());
            QDir(ordner).removeRecursively();
            qint64 nTick = 800;
            Dialog([&nTick](SchnappschussDienste& d) { d.uhr = [&nTick] { return nTick += 200; }; });
            Waehle(kTitel);
            Serie(5, 50, nTyp, nCache);
            ASSERT_TRUE(Laufen());
            const char* ext = nTyp == 0 ? "bmp" : "jpg";
            QStringList erwartet;
            for (int i = 1; i <= 5; ++i)
                erwartet << QFileInfo(Datei(i, ext)).fileName();
            EXPECT_EQ(Inhalt(), erwartet);
            EXPECT_EQ(
                dlg->Statistik()->text(), u"Gebildete Dateianzahl = 5, benötigte Intervallzeit (ms) = 50"_s);
            EXPECT_EQ(rahmen.windowTitle(), u"Korvinax Hauptfenster"_s);
            EXPECT_TRUE(meldungen.shown.isEmpty()) << qPrintable(meldungen.meldungen.join(u'\n'));
            if (nTyp == 0) {
                QByteArray alle;
                for (int i = 1; i <= 5; ++i)
                    alle += TempTree::read(Datei(i));
                bmp.append(alle);
                const QImage erstes(Datei(1));
                EXPECT_EQ(erstes.size(), QSize(300, 200));
                EXPECT_EQ(Zaehle(erstes, kGruen), 300 * 200);
            }
        }
    ASSERT_EQ(bmp.size(), 3);
    EXPECT_EQ(bmp[0], bmp[1]);
    EXPECT_EQ(bmp[0], bmp[2]);
}

// The ends of a series: "MaxBildanz" 1 takes one frame (mean 0); the pointer in the top-left
// corner ends the series after the frame of that event, which is still stored.
TEST_F(SchnappschussX11Test, ASeriesEndsAtItsCountOrAtTheCorner)
{
    struct Fall
    {
        const char* name;
        int nMax;
        QPoint zeiger;
        QString statistik;
    };
    const Fall faelle[] = {
        { "one frame", 1, { 1500, 950 }, u"Gebildete Dateianzahl = 1, benötigte Intervallzeit (ms) = 0"_s },
        { "pointer in the corner", 5, { 2, 2 },
            u"Gebildete Dateianzahl = 1, benötigte Intervallzeit (ms) = 0"_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QDir(ordner).removeRecursively();
        Dialog();
        Waehle(kTitel);
        Serie(fall.nMax, 50, 0, 0);
        QCursor::setPos(fall.zeiger);
        QTest::qWait(20);
        ASSERT_TRUE(Laufen());
        QCursor::setPos(1500, 950);
        EXPECT_EQ(Inhalt(), QStringList { u"Bild000001.bmp"_s });
        EXPECT_EQ(Zaehle(QImage(Datei(1)), kGruen), 300 * 200);
        EXPECT_EQ(dlg->Statistik()->text(), fall.statistik);
    }
}

// The target's program ends midway: the later frames are the rectangle noted at the start, now
// showing the screen behind it.
TEST_F(SchnappschussX11Test, AWindowThatVanishesIsReplacedByItsRectangleOfTheScreen)
{
    Dialog();
    Waehle(kTitel);
    Serie(4, 300, 0, 0);
    QSignalSpy fertig(dlg.get(), &CDlgSchnappschuss::Fertig);
    ASSERT_TRUE(dlg->StartCapture());
    for (int i = 0; i < 400 && !QFile::exists(Datei(1)); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(QFile::exists(Datei(1)));
    helfer.kill();
    helfer.waitForFinished(5000);
    ASSERT_TRUE(fertig.wait(20000));
    EXPECT_EQ(Inhalt().size(), 4);
    EXPECT_EQ(Zaehle(QImage(Datei(1)), kGruen), 300 * 200);
    const QImage letztes(Datei(4));
    EXPECT_EQ(letztes.size(), QSize(300, 200));
    EXPECT_EQ(Zaehle(letztes, kGruen), 0);
    EXPECT_EQ(Zaehle(letztes, kRot), 0);
}

// The series folder: only the series' own old files are counted and deleted; "Nein" keeps them
// (and the new file overwrites its namesake), "Abbrechen" starts nothing; an empty folder name,
// a file in the folder's way and a cache file that cannot be made stop the start with their
// message.
TEST_F(SchnappschussX11Test, TheSeriesFolderIsPreparedWithoutHarmToOtherFiles)
{
    struct Fall
    {
        const char* name;
        int nAntwort;
        int nTyp;
        int nCache;
        std::function<void()> vorher;
        QString meldung;
        bool bStartet;
        std::function<void()> pruefen;
    };
    const auto alteDateien = [this] {
        tree.write(u"Serie/Bild000001.jpg"_s, "alt");
        tree.write(u"Serie/notiz.txt"_s, "meine Notiz");
        tree.write(u"Serie/Urlaub/Bild000002.jpg"_s, "alt");
    };
    const QString frage254
        = u"In den angegebenen Verzeichnissen befinden sich bereits Dateien (Anzahl = 1).\nEs wird "
          u"empfohlen diese zu löschen.\nSollen alle Dateien gelöscht werden ?"_s;
    const auto fremdeUnberuehrt = [this] {
        EXPECT_EQ(TempTree::read(ordner + u"/notiz.txt"_s), QByteArray("meine Notiz"));
        EXPECT_EQ(TempTree::read(ordner + u"/Urlaub/Bild000002.jpg"_s), QByteArray("alt"));
    };
    const Fall faelle[] = {
        { "Ja", CRueckmeldung::IDYES, 0, 0, alteDateien, frage254, true,
            [&] {
                EXPECT_FALSE(QFile::exists(Datei(1, "jpg")));
                EXPECT_TRUE(QFile::exists(Datei(1, "bmp")));
                fremdeUnberuehrt();
            } },
        { "Nein", CRueckmeldung::IDNO, 1, 0, alteDateien, frage254, true,
            [&] {
                EXPECT_NE(TempTree::read(Datei(1, "jpg")), QByteArray("alt"));
                EXPECT_EQ(QImage(Datei(1, "jpg")).size(), QSize(300, 200));
                fremdeUnberuehrt();
            } },
        { "Abbrechen", CRueckmeldung::IDCANCEL, 0, 0, alteDateien, frage254, false,
            [&] {
                EXPECT_EQ(TempTree::read(Datei(1, "jpg")), QByteArray("alt"));
                EXPECT_FALSE(QFile::exists(Datei(1, "bmp")));
                fremdeUnberuehrt();
            } },
        { "no folder", CRueckmeldung::IDYES, 0, 0, [this] { ordner.clear(); },
            u"Kein Verzeichnis angegeben"_s, false, [] {} },
        { "a file in the way", CRueckmeldung::IDYES, 0, 0,
            [this] {
                tree.write(u"Datei"_s, "x");
                ordner = tree.path() + u"/Datei/Serie"_s;
            },
            u"Verzeichnis '%1/Datei/Serie' kann nicht angelegt werden !"_s.arg(tree.path()), false, [] {} },
        { "no cache file", CRueckmeldung::IDYES, 0, 2, [this] { tree.mkdir(u"Serie/Korvinax.raw"_s); },
            u"Die Datei: %1/Serie/Korvinax.raw kann nicht angelegt werden."_s.arg(tree.path()), false,
            [] {} },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ordner = tree.path() + u"/Serie"_s;
        QDir(ordner).removeRecursively();
        QFile::remove(tree.path() + u"/Datei"_s);
        fall.vorher();
        meldungen.shown.clear();
        meldungen.answer = fall.nAntwort;
        Dialog();
        Waehle(kTitel);
        Serie(1, 50, fall.nTyp, fall.nCache);
        if (fall.bStartet) {
            EXPECT_TRUE(Laufen());
        } else {
            EXPECT_FALSE(dlg->StartCapture());
            EXPECT_FALSE(dlg->LaeuftGerade());
            // The folder's own faults send the user back to the folder field.
            if (fall.meldung != frage254 && fall.nCache == 0) {
                EXPECT_EQ(dlg->focusWidget(), dlg->VerzeichnisFeld());
            }
        }
        ASSERT_FALSE(meldungen.shown.isEmpty());
        EXPECT_EQ(meldungen.shown.first().second, fall.meldung);
        fall.pruefen();
    }
}

// The memory cache reaches its limit at the second frame: the series ends there with message 673,
// and the two frames taken are written.
TEST_F(SchnappschussX11Test, TheMemoryLimitEndsTheSeriesAndKeepsItsFrames)
{
    constexpr quint64 GiB = quint64(1) << 30;
    int nLesung = 0;
    Dialog([&nLesung](SchnappschussDienste& d) {
        d.serie.speicher = [&nLesung] {
            return ++nLesung <= 2 ? SpeicherStand { 4 * GiB, 8 * GiB } : SpeicherStand { GiB / 4, 8 * GiB };
        };
    });
    Waehle(kTitel);
    Serie(5, 50, 0, 1);
    ASSERT_TRUE(Laufen());
    EXPECT_EQ(Inhalt(), (QStringList { u"Bild000001.bmp"_s, u"Bild000002.bmp"_s }));
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_EQ(meldungen.shown.first().first, CRueckmeldung::ART_AUSRUFEZEICHEN);
    EXPECT_EQ(meldungen.shown.first().second,
        u"Der zur Verfügung stehende Hauptspeicher hat nicht ausgereicht, um die gewünschte Bildanzahl aufzunehmen."_s);
}

// Closing the dialog while a cached series runs ends it: the cache file is gone, our windows are
// back, nothing is written out.
TEST_F(SchnappschussX11Test, ClosingDuringASeriesRemovesTheCacheFile)
{
    Dialog();
    Waehle(kTitel);
    Serie(50, 200, 0, 2);
    ASSERT_TRUE(dlg->StartCapture());
    const QString cache = ordner + u"/Korvinax.raw"_s;
    for (int i = 0; i < 400 && QFileInfo(cache).size() == 0; ++i)
        QTest::qWait(10);
    ASSERT_GT(QFileInfo(cache).size(), 0);
    dlg->reject();
    EXPECT_FALSE(QFile::exists(cache));
    EXPECT_FALSE(dlg->LaeuftGerade());
    EXPECT_TRUE(rahmen.isVisible());
    QTest::qWait(300);
    EXPECT_TRUE(Inhalt().isEmpty()) << qPrintable(Inhalt().join(u' '));
}

// The test window with native child windows named and classed by xdotool, as another program's
// controls are.
class SchnappschussControlTest : public SchnappschussX11Test
{
protected:
    QStringList HelferArgumente() const override { return { u"200"_s, u"150"_s, u"--kinder"_s }; }

    void SetUp() override
    {
        SchnappschussX11Test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(kinder.size(), 4);
        const std::pair<const char*, const char*> namen[] = { { "Knopf A", "Knopf" }, { "Feld B", "Feld" },
            { "Versteckt", "Rahmen" }, { "Innen", "Feld" } };
        for (const auto& [name, klasse] : namen) {
            const int rc = QProcess::execute(u"xdotool"_s,
                { u"set_window"_s, u"--name"_s, QString::fromLatin1(name), u"--class"_s,
                    QString::fromLatin1(klasse), QString::number(kinder.value(QString::fromLatin1(name))) });
            if (rc != 0)
                GTEST_SKIP() << "xdotool (package xdotool) is missing";
        }
    }

    /// Opens the control list over the test window's entry and runs `schritt` in it.
    void MitListe(const std::function<void(CDlgSchnappschussOptionen&)>& schritt)
    {
        Waehle(kTitel);
        EXPECT_TRUE(dlg->OptionenKnopf()->isEnabled());
        bool bGelaufen = false;
        QTimer::singleShot(0, dlg.get(), [&] {
            QTimer::singleShot(50, dlg.get(), [&] {
                CDlgSchnappschussOptionen* liste = dlg->OptionenDialog();
                ASSERT_NE(liste, nullptr);
                bGelaufen = true;
                schritt(*liste);
                if (dlg->OptionenDialog() && dlg->OptionenDialog()->isVisible())
                    dlg->OptionenDialog()->reject();
            });
        });
        dlg->Optionen();
        EXPECT_TRUE(bGelaufen);
    }
    QStringList Zeilen(const CDlgSchnappschussOptionen& liste) const
    {
        QStringList zeilen;
        for (int i = 0; i < liste.Liste()->topLevelItemCount(); ++i)
            zeilen << liste.Liste()->topLevelItem(i)->text(0) + u'|'
                    + liste.Liste()->topLevelItem(i)->text(1);
        return zeilen;
    }
};

// The list: the visible controls only, top first, text and class; the first row selected and
// flashed once (ten times on and off); "Control verwenden" makes it the target of the next
// single picture: exactly that control's pixels, also after another entry was chosen.
TEST_F(SchnappschussControlTest, TheControlListChoosesTheTarget)
{
    Dialog();
    dlg->Einzelbild()->click();
    dlg->Dateityp()->button(0)->click();
    MitListe([&](CDlgSchnappschussOptionen& liste) {
        EXPECT_EQ(Zeilen(liste), (QStringList { u"Knopf A|Knopf"_s, u"Feld B|Feld"_s }));
        EXPECT_EQ(liste.AusgewaehltesControl(), kinder.value(u"Knopf A"_s));
        for (int i = 0; i < 300 && liste.BlitzPhasen() < 2 * CDlgSchnappschussOptionen::kBlitzPhasen; ++i)
            QTest::qWait(10);
        QTest::qWait(200);
        EXPECT_EQ(liste.BlitzPhasen(), 2 * CDlgSchnappschussOptionen::kBlitzPhasen);
        EXPECT_EQ(liste.BlitzPhasenAn(), CDlgSchnappschussOptionen::kBlitzPhasen);
        EXPECT_TRUE(SaveScreenshot(liste, u"schnappschuss-controls"_s));
        liste.Knopf(CRueckmeldung::IDOK)->click();
    });
    EXPECT_EQ(dlg->GewaehltesControl(), kinder.value(u"Knopf A"_s));
    dlg->FensterListe()->setCurrentIndex(0); // another entry: the control stays the target
    ASSERT_TRUE(Laufen());
    ASSERT_EQ(bilder.size(), 1);
    EXPECT_EQ(bilder.first().size(), QSize(100, 40));
    EXPECT_EQ(Zaehle(bilder.first(), QColor(200, 0, 0)), 100 * 40);
    // Refreshing the list forgets the control.
    dlg->FillWindowList();
    EXPECT_EQ(dlg->GewaehltesControl(), 0u);
}

// "Start" in the list captures the selected control at once; the list stays open.
TEST_F(SchnappschussControlTest, StartInTheListCapturesAtOnce)
{
    Dialog();
    dlg->Einzelbild()->click();
    dlg->Dateityp()->button(0)->click();
    MitListe([&](CDlgSchnappschussOptionen& liste) {
        liste.Liste()->setCurrentItem(liste.Liste()->topLevelItem(1));
        QSignalSpy fertig(dlg.get(), &CDlgSchnappschuss::Fertig);
        liste.Knopf(Res::IDC_SNAPOPT_START)->click();
        ASSERT_TRUE(fertig.wait(20000));
        EXPECT_TRUE(liste.isVisible());
        EXPECT_EQ(dlg->OptionenDialog(), &liste);
    });
    ASSERT_EQ(bilder.size(), 1);
    EXPECT_EQ(bilder.first().size(), QSize(120, 60));
    EXPECT_EQ(Zaehle(bilder.first(), QColor(0, 0, 200)), 120 * 60);
}

// A control destroyed between the listing and "Zeige Control": no crash, no flash.
TEST_F(SchnappschussControlTest, AControlThatVanishedIsNotFlashed)
{
    Dialog();
    MitListe([&](CDlgSchnappschussOptionen& liste) {
        QTest::qWait(1200); // the opening flash is over
        helfer.write("weg\n");
        QByteArray antwort;
        while (!antwort.contains("weg") && helfer.waitForReadyRead(5000))
            antwort += helfer.readAllStandardOutput();
        ASSERT_TRUE(antwort.contains("weg"));
        QTest::qWait(100);
        QSignalSpy phasen(&liste, &CDlgSchnappschussOptionen::BlitzPhase);
        liste.Knopf(Res::IDC_SNAPOPT_ZEIGEN)->click();
        QTest::qWait(200);
        EXPECT_TRUE(phasen.isEmpty());
        EXPECT_EQ(liste.AusgewaehltesControl(), kinder.value(u"Knopf A"_s));
    });
}

// Drawing an area on the frozen screen, driven by xdotool as a user's mouse and keys.
class SchnappschussBereichTest : public SchnappschussX11Test
{
protected:
    /// Starts a capture of kind 1 and waits for the area window.
    CWndSchnappschuss* Bereich()
    {
        dlg->FensterListe()->setCurrentIndex(1);
        EXPECT_TRUE(dlg->StartCapture());
        for (int i = 0; i < 500 && !(dlg->BereichFenster() && dlg->BereichFenster()->isVisible()); ++i)
            QTest::qWait(10);
        CWndSchnappschuss* w = dlg->BereichFenster();
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        QTest::qWait(100);
        return w;
    }
    /// Presses at `von`, drags to `bis` and lets go.
    static void Ziehen(QPoint von, QPoint bis)
    {
        const auto n = [](int v) { return QString::number(v); };
        Xdotool({ u"mousemove"_s, n(von.x()), n(von.y()) });
        QTest::qWait(50);
        Xdotool({ u"mousedown"_s, u"1"_s });
        QTest::qWait(50);
        if (bis != von) {
            Xdotool({ u"mousemove"_s, n((von.x() + bis.x()) / 2), n((von.y() + bis.y()) / 2) });
            QTest::qWait(50);
            Xdotool({ u"mousemove"_s, n(bis.x()), n(bis.y()) });
            QTest::qWait(50);
        }
        Xdotool({ u"mouseup"_s, u"1"_s });
        QTest::qWait(100);
    }
    void SetUp() override
    {
        SchnappschussX11Test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!Xdotool({ u"getmouselocation"_s }))
            GTEST_SKIP() << "xdotool (package xdotool) is missing";
    }
};

// Drag (100, 100) -> (300, 250), then Space: a single picture of the tracker's true rectangle
// (the frame line included), equal to the screen as it was frozen although the test window changed
// its colour meanwhile, without the pointer although "Mit Mauszeiger" is on.
TEST_F(SchnappschussBereichTest, ADrawnAreaIsTakenFromTheFrozenScreen)
{
    Dialog();
    dlg->Einzelbild()->click();
    dlg->Dateityp()->button(0)->click();
    dlg->MitCursor()->setChecked(true);
    QSignalSpy fertig(dlg.get(), &CDlgSchnappschuss::Fertig);
    CWndSchnappschuss* w = Bereich();
    ASSERT_NE(w, nullptr);
    const QImage eingefroren = w->Eingefroren();
    EXPECT_EQ(eingefroren.size(), QGuiApplication::primaryScreen()->geometry().size());
    // The test window turns red behind the area window: the picture keeps the frozen green.
    helfer.write("rot\n");
    QByteArray antwort;
    while (!antwort.contains("rot") && helfer.waitForReadyRead(5000))
        antwort += helfer.readAllStandardOutput();
    ASSERT_TRUE(antwort.contains("rot"));
    Ziehen({ 100, 100 }, { 300, 250 });
    const QRect erwartet(99, 99, 202, 152);
    EXPECT_EQ(w->Ergebnis(), erwartet);
    EXPECT_TRUE(SaveScreenshot(*w, u"schnappschuss-bereich"_s));
    Xdotool({ u"key"_s, u"space"_s });
    ASSERT_TRUE(fertig.wait(10000));
    ASSERT_EQ(bilder.size(), 1);
    EXPECT_EQ(bilder.first().size(), erwartet.size());
    EXPECT_TRUE(bilder.first() == eingefroren.copy(erwartet));
    EXPECT_EQ(bilder.first().pixelColor(150, 100).rgb(), kGruen.rgb());
    EXPECT_TRUE(rahmen.isVisible());
}

// A click without a drag, then Space, and Esc after a drag: nothing is captured and the windows
// come back.
TEST_F(SchnappschussBereichTest, NoAreaCapturesNothing)
{
    for (const char* taste : { "space", "Escape" }) {
        SCOPED_TRACE(taste);
        Dialog();
        dlg->Einzelbild()->click();
        QSignalSpy fertig(dlg.get(), &CDlgSchnappschuss::Fertig);
        CWndSchnappschuss* w = Bereich();
        ASSERT_NE(w, nullptr);
        if (QByteArray(taste) == "space")
            Ziehen({ 400, 300 }, { 400, 300 });
        else
            Ziehen({ 100, 100 }, { 300, 250 });
        Xdotool({ u"key"_s, QString::fromLatin1(taste) });
        ASSERT_TRUE(fertig.wait(10000));
        EXPECT_TRUE(bilder.isEmpty());
        EXPECT_FALSE(dlg->LaeuftGerade());
        EXPECT_TRUE(rahmen.isVisible());
    }
}

// The same drag with a series: live frames of the rectangle.
TEST_F(SchnappschussBereichTest, ASeriesOfAnAreaTakesLiveFrames)
{
    Dialog();
    Serie(2, 50, 0, 0);
    QSignalSpy fertig(dlg.get(), &CDlgSchnappschuss::Fertig);
    CWndSchnappschuss* w = Bereich();
    ASSERT_NE(w, nullptr);
    Ziehen({ 100, 100 }, { 300, 250 });
    Xdotool({ u"key"_s, u"space"_s });
    ASSERT_TRUE(fertig.wait(10000));
    EXPECT_EQ(Inhalt(), (QStringList { u"Bild000001.bmp"_s, u"Bild000002.bmp"_s }));
    const QImage zweites(Datei(2));
    EXPECT_EQ(zweites.size(), QSize(202, 152));
    // The test window lies at (200, 150): its green fills the lower right of the area.
    EXPECT_EQ(zweites.pixelColor(150, 100).rgb(), kGruen.rgb());
}

// The finder dragged with xdotool as a user's mouse and keys, over the test window with its
// native child windows.
class SchnappschussFinderTest : public SchnappschussControlTest
{
protected:
    /// Presses on the finder of a dialog on the finder's entry.
    void Druecken()
    {
        dlg->FensterListe()->setCurrentIndex(2);
        ASSERT_TRUE(dlg->Suchwerkzeug()->isVisible());
        QTest::qWait(100);
        ZeigerNach(dlg->Suchwerkzeug()->mapToGlobal(QPoint(15, 15)));
        Xdotool({ u"mousedown"_s, u"1"_s });
        for (int i = 0; i < 100 && !dlg->SuchtGerade(); ++i)
            QTest::qWait(10);
        ASSERT_TRUE(dlg->SuchtGerade());
    }
    /// Moves over `punkt` in a few steps, as a hand does.
    void Ziehen(QPoint punkt)
    {
        const QPoint von = QCursor::pos();
        for (int i = 1; i <= 4; ++i)
            ZeigerNach(von + (punkt - von) * i / 4);
        QTest::qWait(100);
    }
    /// Whether a second client can grab pointer and keyboard now.
    QByteArray ZweiterGriff() { return Befehl("greifen", "greifen="); }
    /// The visible bars of the finder's frame.
    QRect Markierung() const
    {
        QRect r;
        for (const QWidget* w : dlg->FinderRahmen().Balken())
            if (w->isVisible())
                r |= w->geometry();
        return r;
    }
};

// The window the finder picks at a point: the deepest viewable window there, then its descendants
// (top first, each before its own, hidden ones too) that hold the point; our windows never.
TEST_F(SchnappschussFinderTest, TheWindowUnderAPoint)
{
    const quint64 nRahmen = quint64(rahmen.winId());
    struct Fall
    {
        const char* name;
        QPoint punkt;
        QSet<quint64> eigene;
        std::optional<quint64> erwartet;
    };
    const Fall faelle[] = {
        { "Feld B", { 410, 200 }, { nRahmen }, kinder.value(u"Feld B"_s) },
        { "Knopf A", { 270, 190 }, { nRahmen }, kinder.value(u"Knopf A"_s) },
        { "the window itself", { 480, 330 }, { nRahmen }, testfenster },
        { "the hidden child holds the point", { 240, 280 }, { nRahmen }, kinder.value(u"Versteckt"_s) },
        { "our main window", { 150, 450 }, { nRahmen }, std::nullopt },
        { "the main window as any other", { 150, 450 }, {}, nRahmen },
        { "the bare screen", { 1500, 950 }, { nRahmen }, std::nullopt },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(X11Fenster::fensterUnter(fall.punkt, fall.eigene), fall.erwartet);
    }
}

// Press on the finder, drag over "Feld B", let go: while dragging nobody else can grab pointer or
// keyboard and "Feld B" is framed; the release captures exactly "Feld B" and leaves no grab.
TEST_F(SchnappschussFinderTest, DraggingTheFinderOntoAControlCapturesIt)
{
    Dialog();
    dlg->Einzelbild()->click();
    dlg->Dateityp()->button(0)->click();
    QSignalSpy fertig(dlg.get(), &CDlgSchnappschuss::Fertig);
    Druecken();
    EXPECT_FALSE(rahmen.isVisible());
    Ziehen({ 410, 200 });
    EXPECT_EQ(dlg->MarkiertesFenster(), kinder.value(u"Feld B"_s));
    EXPECT_EQ(Markierung(), QRect(347, 167, 126, 66));
    EXPECT_EQ(ZweiterGriff(), QByteArray("greifen=0 0"));
    Xdotool({ u"mouseup"_s, u"1"_s });
    ASSERT_TRUE(fertig.wait(10000));
    ASSERT_EQ(bilder.size(), 1);
    EXPECT_EQ(bilder.first().size(), QSize(120, 60));
    EXPECT_EQ(Zaehle(bilder.first(), QColor(0, 0, 200)), 120 * 60);
    EXPECT_EQ(dlg->GewaehltesControl(), kinder.value(u"Feld B"_s));
    EXPECT_TRUE(Markierung().isEmpty());
    EXPECT_TRUE(rahmen.isVisible());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(ZweiterGriff(), QByteArray("greifen=1 1"));
}

// Esc during the drag, a release over the bare screen, and a control destroyed while it is framed:
// nothing is captured, our windows come back, no grab is left.
TEST_F(SchnappschussFinderTest, ADragWithoutATargetCapturesNothing)
{
    struct Fall
    {
        const char* name;
        QPoint ueber;
        std::function<void()> ende;
        QString meldung;
    };
    const Fall faelle[] = {
        { "Esc", { 410, 200 },
            [] {
                Xdotool({ u"key"_s, u"Escape"_s });
            },
            QString() },
        { "the bare screen", { 1500, 900 },
            [] {
                Xdotool({ u"mouseup"_s, u"1"_s });
            },
            QString() },
        { "the control destroyed", { 270, 190 },
            [this] {
                EXPECT_EQ(Befehl("weg", "weg"), QByteArray("weg"));
                QTest::qWait(100);
                Xdotool({ u"mouseup"_s, u"1"_s });
            },
            u"Das gewählte Fenster ist nicht mehr vorhanden. Es wurde nichts aufgenommen."_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        meldungen.shown.clear();
        Dialog();
        dlg->Einzelbild()->click();
        Druecken();
        Ziehen(fall.ueber);
        fall.ende();
        QTest::qWait(300);
        Xdotool({ u"mouseup"_s, u"1"_s });
        QTest::qWait(200);
        EXPECT_FALSE(dlg->SuchtGerade());
        EXPECT_FALSE(dlg->LaeuftGerade());
        EXPECT_TRUE(bilder.isEmpty());
        EXPECT_TRUE(Markierung().isEmpty());
        EXPECT_TRUE(rahmen.isVisible());
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(ZweiterGriff(), QByteArray("greifen=1 1"));
        if (fall.meldung.isEmpty()) {
            EXPECT_TRUE(meldungen.shown.isEmpty());
        } else {
            ASSERT_EQ(meldungen.shown.size(), 1);
            EXPECT_EQ(meldungen.shown.first().second, fall.meldung);
        }
    }
}

} // namespace
