// The full-screen window started from a command file, offscreen over a fake main window: what
// the show takes of its own settings file, of the command line and of the defaults of such a
// start; the program INI stays as it was; the ready event at the first painted picture; the
// end of a show tells the shell (which ends the program on CLOSE=1).

#include "presentation/WndScreen.h"

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/Ueberblendung.h"
#include "tests/presentation/FakeDiaUhr.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingDebugTransport.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The second rectangle is 40 rows shorter than the screen. The expected picture position, (1200 -
// 120) / 2 = 540, shows that the window uses the first; with 1160 rows it would be 520.
const MONITORDATEN kStandardSchirm { u"HDMI-1"_s, QRect(0, 0, 1600, 1200), QRect(0, 0, 1600, 1160), true };

/// Every transition id of the table, in table order.
QList<int> StandardAlleIds()
{
    QList<int> ids;
    int nId = 0;
    // GetEintrag ends the loop by returning false past the last row, so the list follows the table
    // without a fixed count. The name is not wanted, hence the null pointer.
    for (int i = 0; CUeberblendung::GetEintrag(i, nullptr, &nId); ++i)
        ids.append(nId);
    return ids;
}

/// The id list as [DIASHOW] NoUeberblendung writes it.
QByteArray StandardIdText(const QList<int>& ids)
{
    QByteArray text;
    // The comma goes before each id but the first, as in "1,2,3"; an empty list gives an empty
    // text.
    for (int nId : ids)
        text += (text.isEmpty() ? "" : ",") + QByteArray::number(nId);
    return text;
}

/// The height of a LOGFONT of `nPunkte` points on this screen.
qint32 StandardFontHoehe(int nPunkte)
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const int nDpiY = pScreen ? qRound(pScreen->logicalDotsPerInchY()) : 96;
    // The minus sign is the LOGFONT way of giving the character height without the internal
    // leading. At 96 dpi, 16 pt give 16 * 96 / 72 = 21.3, so -21, and 30 pt give -40.
    return -qRound(double(nPunkte) * nDpiY / 72.0);
}

// Owns all that a window under test points into: the program INI, the pictures, the fake clock and
// the counters its callbacks write. A window must therefore be gone before these are, which
// TearDown sees to if a test ends early.
class WndScreenStandardTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // The program INI holds another show: none of it may reach a command-file start.
        m_strProgrammIni = m_tree.write(u"Korvinax.ini"_s,
            "[DIASHOW]\r\nZeit=7000\r\nRandom=1\r\nMitSound=2\r\nManuell=1\r\nMinMhzDiaShow=1\r\n"
            "NoUeberblendung=1,2,3\r\n[VOLLBILD]\r\nCHECKFLAGS=4\r\nTEXTUNTEN=0\r\nBILDAUDIO=0\r\n"
            "[Sound]\r\nPathCount=1\r\nPath0="
                + m_tree.mkdir(u"Programmmusik"_s).toUtf8() + "|1\r\n");
        m_tree.write(u"Programmmusik/Walzer.mp3"_s, "ID3");
        m_ini = std::make_unique<PrivateProfile>(m_strProgrammIni);
        // One monitor of known size makes the picture rectangles independent of the machine that
        // runs the test.
        changeServices([](CoreServices& s) {
            s.ui.monitorSource = [] { return QList<MONITORDATEN> { kStandardSchirm }; };
        });
        for (int k = 0; k < 3; ++k)
            Neu(QColor(70 * k, 120, 40));
    }
    // The order matters: the window holds pointers to the pictures and callbacks into this
    // fixture, so it is deleted first, then whatever still waits for a deferred delete, and only
    // then the pictures. Deleting the active window is harmless if there is none.
    void TearDown() override
    {
        delete CWndScreen::Aktives();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The list holds plain pointers to the pictures made in Neu, so they are deleted before it
        // is emptied.
        for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
            delete m_liste[i];
        m_liste.RemoveAll();
        CoreServicesFixture::TearDown();
    }

    // The file name takes the list's length, so the pictures become bild0.png, bild1.png and so
    // on, each with its own file. The record is added last and belongs to the fixture from then
    // on.
    void Neu(QColor farbe)
    {
        QImage bild(160, 120, QImage::Format_RGB32);
        bild.fill(farbe);
        const QString strPfad = m_tree.file(u"bild%1.png"_s.arg(m_liste.GetSize()));
        EXPECT_TRUE(bild.save(strPfad, "PNG"));
        auto* p = new CBild;
        p->SetText(strPfad, CBild::TEXT_DATEINAME);
        p->SetBildSize(160, 120);
        m_liste.Add(p);
    }

    /// The fake main window: navigation over the list, the fake clock, no sound device, the
    /// ready event and the end of a show counted.
    CWndScreen::Anschluss Anschluss(unsigned nMHz)
    {
        CWndScreen::Anschluss a;
        a.pIni = m_ini.get();
        a.pBilder = &m_liste;
        // Mode 0 goes to the first picture and mode 2 to the next, staying on the last one at the
        // end. Any other mode returns the current picture without moving, and an empty list gives
        // null.
        a.navigiereBild = [this](int nModus) -> CBild* {
            const qsizetype n = m_liste.GetSize();
            if (n == 0)
                return nullptr;
            if (nModus == 0)
                m_nIndex = 0;
            else if (nModus == 2)
                m_nIndex = std::min<qsizetype>(m_nIndex + 1, n - 1);
            return m_liste[m_nIndex];
        };
        // Counts each question and answers "fit the window". A start that wrongly asked would show
        // 160 x 120 enlarged to 1600 x 1200, so both the count and the rectangle give it away.
        a.zoomInfo = [this](ZOOM_INFO& zoom) {
            ++m_nZoomGefragt;
            zoom = ZOOM_INFO();
            zoom.bFenster = 1;
        };
        a.bildSoundSpielen = [](const QString&) {};
        a.bildSoundStoppen = [] {};
        // Keeps only the last file list; the tests compare it with the window's own.
        a.musikSpielen = [this](const QStringList& dateien, bool) { m_musik = dateien; };
        // Timers come from the hand-driven clock, so slide changes happen when a test moves the
        // time and not while it waits.
        a.neuerTimer = m_uhr.Fabrik();
        // A fixed seed makes the random choices of a show repeatable.
        a.nZufallsSaat = 5u;
        a.prozessorMHz = [nMHz] { return nMHz; };
        a.bereitMelden = [this] { ++m_nBereit; };
        a.diaShowBeendet = [this] { ++m_nBeendet; };
        return a;
    }

    TempTree m_tree;
    QString m_strProgrammIni;
    std::unique_ptr<PrivateProfile> m_ini;
    CBildArray m_liste;
    // The main window's current picture. It is kept across the cases of a loop; only mode 0 sets
    // it back.
    qsizetype m_nIndex = 0;
    FakeDiaUhr m_uhr;
    // How often the window asked for the zoom bar's setting; a command-file show must leave it at
    // 0.
    int m_nZoomGefragt = 0;
    QStringList m_musik;
    int m_nBereit = 0;
    int m_nBeendet = 0;
};

// Runs one show per row and compares what the window took over. The command line goes before the
// settings file, the file before the defaults. The defaults depend on whether there is a file:
// without one MitSound is 0, the caption code 2 and the text at the bottom, while keys missing
// from a file give 1, 0 and the top.
TEST_F(WndScreenStandardTest, TheShowTakesItsSettingsFileTheCommandLineAndItsOwnDefaults)
{
    // Three of the four files are music. The upper-case ending of b.WAV must count too, and a.wav
    // is written second, so that finding it first shows the sorting.
    const QString strAudio = m_tree.mkdir(u"Musik"_s);
    m_tree.write(u"Musik/b.WAV"_s, "RIFF");
    m_tree.write(u"Musik/a.wav"_s, "RIFF");
    m_tree.write(u"Musik/c.mp3"_s, "ID3");
    m_tree.write(u"Musik/liesmich.txt"_s, "-");
    const QList<int> alle = StandardAlleIds();
    ASSERT_EQ(alle.size(), 127);
    const QList<int> ohneZweiErste = alle.mid(2);

    struct Fall
    {
        const char* name;
        // Null and an empty text differ: null means that no file is named on the command line,
        // which selects the start's own defaults.
        const char* showIni; ///< the show's settings file; null: none
        // Slide time in ms. -1 stands for "not given"; any other negative value gives its amount
        // as the time and turns the transitions off. INT_MIN has no positive counterpart in an
        // int, so INT_MAX is expected.
        int nDia;
        const char* audio; ///< "Musik": the folder above
        const char* font;
        const char* diaText;
        const char* datumFormat;
        // Clock reported by the fake. 0 means unknown and passes; otherwise a value below
        // MinMhzDiaShow removes the transitions, and an equal one keeps them.
        unsigned nMHz;
        // What the window uses.
        int nZeit;
        // Expected transitions in table order, empty if the show has none.
        QList<int> ueberblendungen;
        int nMitSound;
        qsizetype nMusik;
        // The sum of the caption codes: the order "2,256" gives 2 + 256 = 258, and "16,8" gives 24
        // while the order keeps 16 first.
        quint32 nCheckFlags;
        const char* reihenfolge;
        bool bTextUnten;
        int nDatumFormat;
        int nPunkte;
        const char* face;
        bool bManuell;
    };
    // These two texts are named variables because the table keeps only their constData pointers; a
    // temporary would be gone before the loop reads it.
    const QByteArray alleText = "[DIASHOW]\r\nNoUeberblendung=" + StandardIdText(alle) + "\r\n";
    const QByteArray zweiText = "[DIASHOW]\r\nNoUeberblendung=" + StandardIdText(alle.mid(0, 2)) + "\r\n";
    // The rows come in groups: slide time, transitions, processor clock, captions, font and audio.
    // The minimum of -1 is compared as unsigned, 4294967295, so even 4000 MHz is too slow. In the
    // row with Zeit=9000 the time stays 5000, yet Manuell=1 of the same file is taken over.
    const Fall faelle[] = {
        { "no settings file: the start's own defaults", nullptr, 3000, "", "", "", "", 3000, 3000, alle, 0, 0,
            2, "", true, 0, 16, "Arial", false },
        { "a slide time of -1 keeps 5000 ms", nullptr, -1, "", "", "", "", 3000, 5000, alle, 0, 0, 2, "",
            true, 0, 16, "Arial", false },
        { "DIA=-4000: 4000 ms without transitions", nullptr, -4000, "", "", "", "", 3000, 4000, {}, 0, 0, 2,
            "", true, 0, 16, "Arial", false },
        { "the lowest time still turns positive", nullptr, INT_MIN, "", "", "", "", 3000, INT_MAX, {}, 0, 0,
            2, "", true, 0, 16, "Arial", false },
        { "all ids left out in the file: all 127 in table order", alleText.constData(), 2000, "", "", "", "",
            3000, 2000, alle, 1, 0, 0, "", false, 0, 16, "Arial", false },
        { "two ids left out: the other 125", zweiText.constData(), 2000, "", "", "", "", 3000, 2000,
            ohneZweiErste, 1, 0, 0, "", false, 0, 16, "Arial", false },
        { "processor below MinMhzDiaShow: none", "[DIASHOW]\r\nMinMhzDiaShow=2000\r\n", 2000, "", "", "", "",
            1999, 2000, {}, 1, 0, 0, "", false, 0, 16, "Arial", false },
        { "processor at MinMhzDiaShow: all", "[DIASHOW]\r\nMinMhzDiaShow=2000\r\n", 2000, "", "", "", "",
            2000, 2000, alle, 1, 0, 0, "", false, 0, 16, "Arial", false },
        { "default MinMhzDiaShow 1500 without a file", nullptr, 2000, "", "", "", "", 1400, 2000, {}, 0, 0, 2,
            "", true, 0, 16, "Arial", false },
        { "an unknown clock counts as fast", nullptr, 2000, "", "", "", "", 0, 2000, alle, 0, 0, 2, "", true,
            0, 16, "Arial", false },
        { "a negative minimum compares unsigned: none", "[DIASHOW]\r\nMinMhzDiaShow=-1\r\n", 2000, "", "", "",
            "", 4000, 2000, {}, 1, 0, 0, "", false, 0, 16, "Arial", false },
        { "the file's time, order and transition length are not read",
            "[DIASHOW]\r\nZeit=9000\r\nRandom=1\r\nManuell=1\r\nMitSound=0\r\n[VOLLBILD]\r\nCHECKFLAGS=6\r\n"
            "TEXTUNTEN=1\r\nSORTIERREIHENFOLGE=4,2\r\nDatumFormat=2\r\n",
            -1, "", "", "", "", 3000, 5000, alle, 0, 0, 6, "4,2", true, 2, 16, "Arial", true },
        { "DIATEXT B, D: order 2,256, flags 258", nullptr, 3000, "", "", "2,256", "", 3000, 3000, alle, 0, 0,
            258, "2,256", true, 0, 16, "Arial", false },
        { "the command line's caption codes beat the file's", "[VOLLBILD]\r\nCHECKFLAGS=4\r\n", 3000, "", "",
            "16,8", "", 3000, 3000, alle, 1, 0, 24, "16,8", false, 0, 16, "Arial", false },
        { "the command line's date format", "[VOLLBILD]\r\nDatumFormat=2\r\n", 3000, "", "", "", "5", 3000,
            3000, alle, 1, 0, 0, "", false, 5, 16, "Arial", false },
        { "font 24: 24 pt, face kept", nullptr, 3000, "", "24", "", "", 3000, 3000, alle, 0, 0, 2, "", true,
            0, 24, "Arial", false },
        { "font |Courier New: face changed, height kept", nullptr, 3000, "", "|Courier New", "", "", 3000,
            3000, alle, 0, 0, 2, "", true, 0, 16, "Courier New", false },
        { "font 0|: nothing changes", nullptr, 3000, "", "0|", "", "", 3000, 3000, alle, 0, 0, 2, "", true, 0,
            16, "Arial", false },
        { "font of the file, height from the command line",
            "[VOLLBILD]\r\nFont=-13,0,0,0,400,0,0,0,0,0,0,0,0,Liberation Serif\r\n", 3000, "", "30", "", "",
            3000, 3000, alle, 1, 0, 0, "", false, 0, 30, "Liberation Serif", false },
        { "audio folder with MitSound 0: three files, MitSound 1", "[DIASHOW]\r\nMitSound=0\r\n", 3000,
            "Musik", "", "", "", 3000, 3000, alle, 1, 3, 0, "", false, 0, 16, "Arial", false },
        { "audio folder keeps MitSound 2", "[DIASHOW]\r\nMitSound=2\r\n", 3000, "Musik", "", "", "", 3000,
            3000, alle, 2, 3, 0, "", false, 0, 16, "Arial", false },
        { "an empty audio folder leaves MitSound 0", nullptr, 3000, "Leer", "", "", "", 3000, 3000, alle, 0,
            0, 2, "", true, 0, 16, "Arial", false },
    };
    // Exists but holds nothing: with no music found, MitSound must not be raised to 1.
    m_tree.mkdir(u"Leer"_s);
    // The raw bytes are taken before the first show, so that even a rewrite with equal values in
    // another form would be noticed at the end.
    const QByteArray programmIni = TempTree::read(m_strProgrammIni);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Made anew for each case, because the start takes values out of it and would leave the
        // next case without them.
        CWndScreen::KommandoShow kommando;
        kommando.nDia = f.nDia;
        // The same file name is overwritten from case to case; without a text strIni stays empty,
        // even though the file of an earlier case is still on the disk.
        if (f.showIni)
            kommando.strIni = m_tree.write(u"Show.ini"_s, f.showIni);
        if (*f.audio)
            kommando.strAudio = m_tree.file(QString::fromLatin1(f.audio));
        kommando.strFont = QString::fromLatin1(f.font);
        kommando.strDiaText = QString::fromLatin1(f.diaText);
        kommando.strDatumFormat = QString::fromLatin1(f.datumFormat);
        // The callback runs only when music is played, so without this a case could see the files
        // of the one before it.
        m_musik.clear();
        m_nZoomGefragt = 0;

        auto* w = new CWndScreen(Anschluss(f.nMHz));
        // The second picture is handed over on purpose: a show must ignore it and begin at the
        // first, while a single picture keeps the one it was given.
        ASSERT_TRUE(w->CreateFensterStandard(true, m_liste[1], kommando));
        EXPECT_TRUE(w->IsKommandodatei());
        EXPECT_EQ(w->Zeit(), f.nZeit);
        // Compared as vectors: Qt's own comparison of two empty lists hands memcmp null pointers.
        const QList<int>& ids = w->Ueberblendungen();
        EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()),
            std::vector<int>(f.ueberblendungen.begin(), f.ueberblendungen.end()));
        // An audio folder with music raises 0 to 1, but leaves 2 as it is.
        EXPECT_EQ(w->MitSound(), f.nMitSound);
        EXPECT_EQ(w->Musik().size(), f.nMusik);
        if (f.nMusik) {
            EXPECT_EQ(QFileInfo(w->Musik().front()).fileName(), u"a.wav"_s) << "sorted without case";
            // With MitSound 2 the window knows the files but hands none to the player, so the
            // recorded list must be empty.
            EXPECT_EQ(m_musik, f.nMitSound == 1 ? w->Musik() : QStringList()) << "the player gets the files";
        }
        EXPECT_EQ(w->IsManuell(), f.bManuell);
        // A manual show has no slide timer; otherwise the timer runs as soon as the window is
        // created.
        EXPECT_EQ(w->IsTimerLaeuft(), !f.bManuell);
        const VollbildEinstellungen* e = w->Einstellungen();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->caption.checkFlags, f.nCheckFlags);
        EXPECT_EQ(e->caption.order.toStdString(), f.reihenfolge);
        EXPECT_EQ(e->bTextUnten, f.bTextUnten);
        EXPECT_EQ(e->caption.dateFormat, f.nDatumFormat);
        EXPECT_EQ(e->font.lfHeight, StandardFontHoehe(f.nPunkte));
        EXPECT_EQ(e->font.lfFaceName.toStdString(), f.face);
        // The show starts at the first picture in its own size, not the zoom bar's.
        EXPECT_EQ(w->GetBild(), m_liste[0]);
        EXPECT_EQ(m_nZoomGefragt, 0);
        // Own size, centred on the whole screen: (1600 - 160) / 2 = 720 and (1200 - 120) / 2 =
        // 540.
        EXPECT_EQ(w->BildRect(), QRect(720, 540, 160, 120));
        // Used up for this one show.
        EXPECT_EQ(kommando.nDia, -1);
        EXPECT_TRUE(kommando.strIni.isEmpty());
        EXPECT_TRUE(kommando.strAudio.isEmpty());
        EXPECT_EQ(kommando.strFont.toStdString(), f.font) << "the font stays for the next show";
        // Closes the show before the next case creates its own window over the same list and
        // clock.
        delete w;
    }
    EXPECT_EQ(TempTree::read(m_strProgrammIni), programmIni) << "the program INI never changes";
}

// With the first argument false the window shows one picture and runs no show. From the settings
// file only the picture-sound switch counts, though the second case also sets captions; from the
// command line only the font has an effect.
TEST_F(WndScreenStandardTest, ASinglePictureReadsOnlyBildaudioAndKeepsTheCommandLine)
{
    struct Fall
    {
        const char* name;
        const char* showIni;
        bool bBildAudio;
    };
    const Fall faelle[] = {
        { "no settings file: picture sounds", nullptr, true },
        { "BILDAUDIO=0 of the file", "[VOLLBILD]\r\nBILDAUDIO=0\r\nCHECKFLAGS=8\r\nTEXTUNTEN=0\r\n", false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        CWndScreen::KommandoShow kommando;
        // A show would turn this into the flags 258; here the flags must stay at 2.
        kommando.strDiaText = u"2,256"_s;
        kommando.strFont = u"20|Courier New"_s;
        if (f.showIni)
            kommando.strIni = m_tree.write(u"Show.ini"_s, f.showIni);
        auto* w = new CWndScreen(Anschluss(3000));
        ASSERT_TRUE(w->CreateFensterStandard(false, m_liste[2], kommando));
        EXPECT_EQ(w->GetBild(), m_liste[2]);
        EXPECT_FALSE(w->IsTimerLaeuft());
        EXPECT_EQ(w->IsBildAudio(), f.bBildAudio);
        // Nothing follows a single picture, so the list of transitions is empty even on a fast
        // processor.
        EXPECT_TRUE(w->Ueberblendungen().isEmpty());
        const VollbildEinstellungen* e = w->Einstellungen();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->caption.checkFlags, 2u) << "the caption codes and the file's captions belong to a show";
        EXPECT_TRUE(e->bTextUnten);
        EXPECT_EQ(e->font.lfHeight, StandardFontHoehe(20));
        EXPECT_EQ(e->font.lfFaceName, u"Courier New"_s);
        // Unlike a show, this start does not use up strIni: it is empty afterwards only where it
        // was empty before.
        EXPECT_EQ(kommando.strIni.isEmpty(), f.showIni == nullptr) << "kept: no show used it";
        delete w;
    }
}

// Each start logs three lines about settings files: the one from the command file, the program's
// own and the one really used. The last must name the show's file.
TEST_F(WndScreenStandardTest, TheSettingsFileIsNamedInTheDebugChannel)
{
    const QString debugIni = m_tree.write(u"Debug.ini"_s, "[Debug]\r\nDebug=1\r\n");
    auto aufzeichnung = std::make_shared<Aufzeichnung>();
    // Both parts are needed: the profile switches the debug output on, and the transport catches
    // the lines instead of sending them.
    changeServices([&](CoreServices& s) {
        s.settings.debugTransport = std::make_shared<AufzeichnenderTransport>(aufzeichnung);
        s.settings.debugProfile = debugIni;
    });
    CWndScreen::KommandoShow kommando;
    kommando.nDia = 2000;
    kommando.strIni = m_tree.write(u"Show.ini"_s, "[DIASHOW]\r\nMitSound=0\r\n");
    // Copied before the start, which empties strIni.
    const QString strShow = kommando.strIni;
    auto* w = new CWndScreen(Anschluss(3000));
    ASSERT_TRUE(w->CreateFensterStandard(true, nullptr, kommando));
    delete w;
    // The transport is taken out before the lines are read, so later output cannot add to them;
    // the recording lives on through the test's own shared pointer.
    changeServices([](CoreServices& s) {
        s.settings.debugProfile.clear();
        s.settings.debugTransport.reset();
    });
    // The recording is guarded by its mutex, which every reader has to hold.
    std::lock_guard lock(aufzeichnung->mutex);
    const QStringList zeilen = aufzeichnung->lines.filter(u"INI-Datei"_s);
    // The exact count comes first, because the checks below index the lines directly; on failure
    // the whole log is shown.
    ASSERT_EQ(zeilen.size(), 3) << qPrintable(aufzeichnung->lines.join(u'\n'));
    EXPECT_TRUE(zeilen[0].contains(u"INI-Datei aus der Kommandodatei = "_s + strShow))
        << qPrintable(zeilen[0]);
    EXPECT_TRUE(zeilen[1].contains(u"Standard INI-Datei = "_s + m_strProgrammIni)) << qPrintable(zeilen[1]);
    EXPECT_TRUE(zeilen[2].contains(u"Aktuelle benutzte INI-Datei = "_s + strShow)) << qPrintable(zeilen[2]);
}

// The event needs three things at once: a start from a command file, a picture to show and a
// paint. Each row but the first takes away one of the first two, and the check before the loop
// covers the third.
TEST_F(WndScreenStandardTest, TheReadyEventComesOnceAfterTheFirstPaintedPicture)
{
    struct Fall
    {
        const char* name;
        bool bStandard; ///< CreateFensterStandard, else the settings' show
        bool bBilder; ///< the shown list holds pictures
        int nBereit; ///< ready events after three paints
    };
    // The empty list has to stay the last row, since its case deletes the pictures and nothing
    // puts them back.
    const Fall faelle[] = {
        { "command-file show", true, true, 1 },
        { "the settings' show", false, true, 0 },
        { "command-file show of an empty list", true, false, 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (!f.bBilder) {
            // Deleted by hand because the fixture owns them; TearDown then finds an empty list and
            // deletes nothing twice.
            for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
                delete m_liste[i];
            m_liste.RemoveAll();
        }
        m_nBereit = 0;
        CWndScreen::KommandoShow kommando;
        kommando.nDia = 1000;
        auto* w = new CWndScreen(Anschluss(3000));
        ASSERT_TRUE(f.bStandard ? w->CreateFensterStandard(true, nullptr, kommando)
                                : w->CreateFenster(true, 1, nullptr));
        // Lets anything already posted by the start arrive, so that an event sent too early would
        // be counted by the next check.
        QApplication::processEvents();
        EXPECT_EQ(m_nBereit, 0) << "nothing before a paint";
        for (int k = 0; k < 3; ++k) {
            // grab() makes the widget paint itself without relying on a visible screen, and the
            // event loop then delivers what the paint posted. Repeating it three times shows that
            // later paints do not report again.
            w->grab();
            QApplication::processEvents();
        }
        EXPECT_EQ(m_nBereit, f.nBereit);
        delete w;
    }
}

// The shell is told once however the show ends, and not at all for a single picture, which is no
// show even when closed by the same key.
TEST_F(WndScreenStandardTest, TheEndOfAShowTellsTheShellOnce)
{
    struct Fall
    {
        const char* name;
        bool bDiaShow;
        bool bEsc; ///< closed by Esc, else by the end of the list
        int nBeendet;
        qint64 nZu; ///< when the window closed (ms), -1: Esc at once
    };
    // The list has three pictures of 1000 ms each, yet the window closes at 4000 and not at 3000.
    const Fall faelle[] = {
        { "EndeLetztesBild: closed at 4000", true, false, 1, 4000 },
        { "Esc during the show", true, true, 1, -1 },
        { "a single picture", false, true, 0, -1 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_nBeendet = 0;
        CWndScreen::KommandoShow kommando;
        kommando.nDia = 1000;
        kommando.strIni = m_tree.write(u"Show.ini"_s, "[DIASHOW]\r\nEndeLetztesBild=1\r\nMitSound=0\r\n");
        // The window deletes itself when it closes; the QPointer turns null then, where a plain
        // pointer would dangle.
        QPointer<CWndScreen> w = new CWndScreen(Anschluss(3000));
        const qint64 nStart = m_uhr.Jetzt();
        ASSERT_TRUE(w->CreateFensterStandard(f.bDiaShow, m_liste[0], kommando));
        qint64 nZu = -1;
        if (f.bEsc) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // sendEvent returns only after the window has handled the key, so no clock step is
            // needed here and nZu stays -1.
            QApplication::sendEvent(w, &esc);
        } else {
            // The clock runs 2000 ms past the expected end, so a window that closes late is still
            // measured. The callback records the first time at which this window is no longer the
            // active one; the test for nZu < 0 keeps later calls from overwriting it.
            m_uhr.Bis(nStart + 6000, [&] {
                if (nZu < 0 && CWndScreen::Aktives() != w)
                    nZu = m_uhr.Jetzt() - nStart;
            });
        }
        EXPECT_EQ(nZu, f.nZu);
        // A deferred delete waits for the event loop, which does not run here, so it is delivered
        // by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(m_nBeendet, f.nBeendet);
    }
}

} // namespace
