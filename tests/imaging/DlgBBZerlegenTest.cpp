// The split dialog: the grid by tile size and by counts (rests, the singular text, fewer columns
// than asked), edges moved by the mouse (sorted, duplicates and edges at 0 dropped, dropped again
// by the next settings change), the grid following the loaded picture rather than a stale record,
// and the tiles written: exact quarters of a PNG, a JPEG within the encoder's error, the question on
// an earlier split's files only (Abbrechen, Nein, Ja with the trash), the user's other files never
// touched, and a tile that cannot be written named in the error list while the others are written.

#include "imaging/DlgBBZerlegen.h"
#include "imaging/ImagingIds.h"
#include "imaging/ZerlegenRechnung.h"
#include "resources/StringTable.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

using namespace Qt::StringLiterals;

namespace {

class ZerlegenPruefling : public CDlgBBZerlegen
{
public:
    using CDlgBBZerlegen::CDlgBBZerlegen;
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

// The desktop trash in a private folder for the test's lifetime (HOME moves too, so the files
// and the home trash share one volume).
class PrivaterPapierkorb
{
public:
    explicit PrivaterPapierkorb(const QString& strOrdner)
        : m_home(qgetenv("HOME"))
        , m_data(qgetenv("XDG_DATA_HOME"))
        , m_bData(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        QDir().mkpath(strOrdner + u"/.local/share"_s);
        qputenv("HOME", QFile::encodeName(strOrdner));
        qputenv("XDG_DATA_HOME", QFile::encodeName(strOrdner + u"/.local/share"_s));
        dateien = strOrdner + u"/.local/share/Trash/files"_s;
    }
    ~PrivaterPapierkorb()
    {
        qputenv("HOME", m_home);
        if (m_bData)
            qputenv("XDG_DATA_HOME", m_data);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString dateien;

private:
    QByteArray m_home, m_data;
    bool m_bData;
};

/// A picture every pixel of which differs from its neighbours: a tile cut one pixel off shows.
QImage muster(int w, int h)
{
    QImage bild(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, (x * y) % 256));
    return bild;
}

/// A picture of smooth colour areas (JPEG keeps them well).
QImage flaechen(int w, int h)
{
    QImage bild(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return bild;
}

int groessteAbweichung(const QImage& a, const QImage& b)
{
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            d = std::max({ d, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)) });
        }
    return d;
}

class DlgBBZerlegenTest : public BildbearbeitungFixture
{
protected:
    std::unique_ptr<ZerlegenPruefling> zerlegen(CBild* pBild)
    {
        auto dlg = std::make_unique<ZerlegenPruefling>(&m_liste, ImagingDienste {});
        dlg->SetBild(pBild);
        dlg->SetThreads(2);
        if (!dlg->Starten())
            return nullptr;
        dlg->show();
        return dlg;
    }
    template<class T> static T* ctl(QWidget& dlg, int nID) { return dlg.findChild<T*>(u"ctl_%1"_s.arg(nID)); }
    static QString text(QWidget& dlg, int nID) { return ctl<QLabel>(dlg, nID)->text(); }
    static void setze(QWidget& dlg, int nID, int nWert)
    {
        auto* p = ctl<QSpinBox>(dlg, nID);
        p->setValue(nWert);
        emit p->editingFinished();
    }
    /// The dialog in mode "Anzahl" with `nX` x `nY` tiles.
    static void anzahl(QWidget& dlg, int nX, int nY)
    {
        ctl<QRadioButton>(dlg, Res::IDC_ZL_MODUS_ANZAHL)->click();
        setze(dlg, Res::IDC_ZL_ANZAHL_X, nX);
        setze(dlg, Res::IDC_ZL_ANZAHL_Y, nY);
    }
    /// "Einzelbilder abspeichern ..." answered with `strPfad`.
    void speichern(CDlgBBZerlegen& dlg, const QString& strPfad)
    {
        dlg.SetSpeicherFrage([this, strPfad](const QString& strVorschlag, QWidget*) {
            vorschlaege.append(strVorschlag);
            return strPfad;
        });
        QTest::mouseClick(ctl<QPushButton>(dlg, Res::IDC_ZL_SPEICHERN), Qt::LeftButton);
    }
    /// The dialog point over picture point `p`.
    static QPoint punkt(const CDlgBBZerlegen& dlg, QPoint p, int nBildBreite)
    {
        const QRect r = dlg.BildRect();
        return QPoint(r.left() + p.x() * r.width() / nBildBreite, r.top() + p.y() * r.width() / nBildBreite);
    }
    static void ziehe(CDlgBBZerlegen& dlg, QPoint von, QPoint nach)
    {
        QTest::mousePress(&dlg, Qt::LeftButton, Qt::NoModifier, von);
        QTest::mouseMove(&dlg, nach);
        QTest::mouseRelease(&dlg, Qt::LeftButton, Qt::NoModifier, nach);
    }
    QStringList vorschlaege;
};

TEST(ZerlegenRechnung, GridByTileSizeAndByCount)
{
    using R = CZerlegenRechnung;
    struct Fall
    {
        const char* name;
        QSize bild;
        int nModus, nBreite, nHoehe, nX, nY;
        QList<qint32> arrX, arrY;
        int nRestX, nRestY;
    };
    const Fall faelle[] = {
        { "width 250, tile 100: the last column keeps 50", { 250, 100 }, R::MODUS_GROESSE, 100, 100, 5, 5,
            { 100, 200, 250 }, { 100 }, 50, 0 },
        { "width 200, tile 100: no rest", { 200, 300 }, R::MODUS_GROESSE, 100, 100, 5, 5, { 100, 200 },
            { 100, 200, 300 }, 0, 0 },
        { "3 columns on 10 pixels: 4, 8, 10", { 10, 10 }, R::MODUS_ANZAHL, 100, 100, 3, 1, { 4, 8, 10 },
            { 10 }, 2, 0 },
        { "6 columns on 10 pixels: 5 columns of 2", { 10, 7 }, R::MODUS_ANZAHL, 100, 100, 6, 2,
            { 2, 4, 6, 8, 10 }, { 4, 7 }, 0, 3 },
        { "a tile larger than the picture: one tile", { 50, 40 }, R::MODUS_GROESSE, 100, 100, 5, 5, { 50 },
            { 40 }, 0, 0 },
        { "an empty picture: no grid", { 0, 0 }, R::MODUS_GROESSE, 100, 100, 5, 5, {}, {}, 0, 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const ZerlegenRaster r = R::BerechneRaster(f.bild, f.nModus, f.nBreite, f.nHoehe, f.nX, f.nY);
        EXPECT_EQ(r.arrX, f.arrX);
        EXPECT_EQ(r.arrY, f.arrY);
        EXPECT_EQ(R::Rest(r.arrX, r.nKachelBreite), f.nRestX);
        EXPECT_EQ(R::Rest(r.arrY, r.nKachelHoehe), f.nRestY);
    }
}

TEST(ZerlegenRechnung, MovedEdgesAreSortedAndEdgesOfNoTileGo)
{
    struct Fall
    {
        const char* name;
        QList<qint32> vorher, nachher;
    };
    const Fall faelle[] = {
        { "an edge dragged past another is sorted in", { 250, 200, 100 }, { 100, 200, 250 } },
        { "an edge dragged onto another removes one", { 200, 200, 250 }, { 200, 250 } },
        { "an edge dragged onto 0 cuts no tile: it goes", { 0, 200, 250 }, { 200, 250 } },
        { "one edge stays", { 250 }, { 250 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QList<qint32> arr = f.vorher;
        CZerlegenRechnung::SortLinien(arr);
        EXPECT_EQ(arr, f.nachher);
    }
    // Nothing shown: no picture point, no division by 0.
    QPoint p;
    EXPECT_FALSE(CZerlegenRechnung::ToBildPoint(QPoint(5, 5), QRect(), QSize(100, 100), p));
    EXPECT_FALSE(CZerlegenRechnung::ToBildPoint(QPoint(5, 5), QRect(0, 0, 100, 100), QSize(0, 0), p));
    ASSERT_TRUE(CZerlegenRechnung::ToBildPoint(QPoint(60, 35), QRect(10, 10, 200, 100), QSize(400, 200), p));
    EXPECT_EQ(p, QPoint(100, 50));
}

TEST_F(DlgBBZerlegenTest, TextsFollowTheLoadedPictureAndTheSettings)
{
    // The record says 10 x 10 (stale); the file is 250 x 100: the grid follows the file.
    CBild* pBild = neuesBild(u"breit.png"_s, muster(250, 100));
    pBild->SetBildSize(10, 10);
    auto dlg = zerlegen(pBild);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->Raster().arrX, (QList<qint32> { 100, 200, 250 }));
    EXPECT_EQ(text(*dlg, Res::IDC_ZL_INFO), u"Die gewählte Einstellung liefert 3 Teilbilder. (100 * 100)"_s);
    EXPECT_EQ(text(*dlg, Res::IDC_ZL_REST_X), u"50 Pixel Rest"_s);
    EXPECT_EQ(text(*dlg, Res::IDC_ZL_REST_Y), u"0 Pixel Rest"_s);
    EXPECT_EQ(text(*dlg, Res::IDC_ZL_BILDGROESSE), u"250 * 100"_s);
    EXPECT_EQ(dlg->LinienFarbe(), QColor(255, 0, 0));
    EXPECT_FALSE(ctl<QWidget>(*dlg, Res::IDC_BB_QUALITAET)->isVisible());

    // Width 300: one tile, the singular.
    setze(*dlg, Res::IDC_ZL_BREITE, 300);
    EXPECT_EQ(text(*dlg, Res::IDC_ZL_INFO), u"Die gewählte Einstellung liefert 1 Teilbild. (300 * 100)"_s);
    // Mode "Anzahl": the size fields go off, the count fields on.
    anzahl(*dlg, 3, 2);
    EXPECT_FALSE(ctl<QSpinBox>(*dlg, Res::IDC_ZL_BREITE)->isEnabled());
    EXPECT_TRUE(ctl<QSpinBox>(*dlg, Res::IDC_ZL_ANZAHL_X)->isEnabled());
    EXPECT_EQ(dlg->Raster().arrX, (QList<qint32> { 84, 168, 250 }));
    EXPECT_EQ(text(*dlg, Res::IDC_ZL_INFO), u"Die gewählte Einstellung liefert 6 Teilbilder. (84 * 50)"_s);
    EXPECT_EQ(text(*dlg, Res::IDC_ZL_REST_X), u"82 Pixel Rest"_s);
    ctl<QRadioButton>(*dlg, Res::IDC_ZL_BLAU)->click();
    EXPECT_EQ(dlg->LinienFarbe(), QColor(0, 0, 255));

    // "Rücksetzen": 100 x 100, red, mode 0.
    QTest::mouseClick(ctl<QPushButton>(*dlg, Res::IDC_BB_RUECKSETZEN), Qt::LeftButton);
    EXPECT_EQ(dlg->Modus(), 0);
    EXPECT_EQ(ctl<QSpinBox>(*dlg, Res::IDC_ZL_ANZAHL_X)->value(), 5);
    EXPECT_EQ(dlg->LinienFarbe(), QColor(255, 0, 0));
    EXPECT_EQ(dlg->Raster().arrX, (QList<qint32> { 100, 200, 250 }));
}

TEST_F(DlgBBZerlegenTest, LinesMovedByTheMouseUntilTheNextSettingsChange)
{
    CBild* pBild = neuesBild(u"stadt.png"_s, flaechen(400, 300));
    auto dlg = zerlegen(pBild);
    ASSERT_TRUE(dlg);
    dlg->grab();
    ASSERT_FALSE(dlg->BildRect().isEmpty());
    EXPECT_EQ(dlg->Raster().arrX, (QList<qint32> { 100, 200, 300, 400 }));

    // The mouse over the picture shows the picture point.
    QTest::mouseMove(dlg.get(), punkt(*dlg, QPoint(120, 60), 400));
    EXPECT_EQ(text(*dlg, Res::IDC_ZL_MAUS), StringTable::format(Res::IDS_ZL_POSITION, { 120, 60 }));

    // The column edge at 200 dragged to 250, the row edge at 100 to 140.
    ziehe(*dlg, punkt(*dlg, QPoint(200, 150), 400), punkt(*dlg, QPoint(250, 150), 400));
    ASSERT_EQ(dlg->Raster().arrX.size(), 4);
    EXPECT_NEAR(dlg->Raster().arrX[1], 250, 2);
    ziehe(*dlg, punkt(*dlg, QPoint(50, 100), 400), punkt(*dlg, QPoint(50, 140), 400));
    ASSERT_EQ(dlg->Raster().arrY.size(), 3);
    EXPECT_NEAR(dlg->Raster().arrY[0], 140, 2);
    dlg->grab();
    EXPECT_TRUE(SaveScreenshot(*dlg, u"bb_zerlegen"_s));
    // The moved line is drawn where it went, in red; nothing is drawn where it was.
    const QImage bild = dlg->grab().toImage();
    const QPoint neu = punkt(*dlg, QPoint(250, 20), 400);
    bool bRot = false;
    for (int dx = -1; dx <= 1; ++dx) {
        const QColor c = bild.pixelColor(neu + QPoint(dx, 0));
        bRot = bRot || (c.red() > 200 && c.green() < 80 && c.blue() < 80);
    }
    EXPECT_TRUE(bRot);

    // The edge at 250 dragged onto the one at 300: one of them goes.
    ziehe(*dlg, punkt(*dlg, QPoint(dlg->Raster().arrX[1], 150), 400), punkt(*dlg, QPoint(300, 150), 400));
    const QList<qint32> arr = dlg->Raster().arrX;
    EXPECT_EQ(arr.size(), 3) << arr.size();
    EXPECT_EQ(arr.last(), 400);

    // Any settings change draws the grid anew: the moved lines are gone.
    ctl<QRadioButton>(*dlg, Res::IDC_ZL_MODUS_ANZAHL)->click();
    ctl<QRadioButton>(*dlg, Res::IDC_ZL_MODUS_GROESSE)->click();
    EXPECT_EQ(dlg->Raster().arrX, (QList<qint32> { 100, 200, 300, 400 }));
    EXPECT_EQ(dlg->Raster().arrY, (QList<qint32> { 100, 200, 300 }));

    // Leaving the picture during a drag ends it: the line stays where it was.
    QTest::mousePress(dlg.get(), Qt::LeftButton, Qt::NoModifier, punkt(*dlg, QPoint(100, 150), 400));
    QTest::mouseMove(dlg.get(), QPoint(2, 2));
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, Qt::NoModifier, punkt(*dlg, QPoint(150, 150), 400));
    EXPECT_EQ(dlg->Raster().arrX, (QList<qint32> { 100, 200, 300, 400 }));
    EXPECT_TRUE(text(*dlg, Res::IDC_ZL_MAUS).isEmpty());
}

TEST_F(DlgBBZerlegenTest, TilesAreTheExactQuartersTopLeftToBottomRight)
{
    const QImage quelle = muster(64, 48);
    CBild* pBild = neuesBild(u"quelle.png"_s, quelle);
    auto dlg = zerlegen(pBild);
    ASSERT_TRUE(dlg);
    anzahl(*dlg, 2, 2);
    const QString strOrdner = m_tmp.filePath(u"kacheln"_s);
    ASSERT_TRUE(QDir().mkpath(strOrdner));
    speichern(*dlg, strOrdner + u"/Stadt.png"_s);
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
    const QRect viertel[] = { { 0, 0, 32, 24 }, { 32, 0, 32, 24 }, { 0, 24, 32, 24 }, { 32, 24, 32, 24 } };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QImage kachel(strOrdner + u"/Stadt[0000%1].png"_s.arg(i + 1));
        ASSERT_EQ(kachel.size(), QSize(32, 24));
        EXPECT_EQ(kachel.convertToFormat(QImage::Format_RGB32), quelle.copy(viertel[i]));
    }
    EXPECT_EQ(QDir(strOrdner).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(m_pIni->GetString(u"BildZerlegen"_s, u"Path"_s, QString()), strOrdner + u'/');
    // The next save proposes that folder with the picture's extension.
    speichern(*dlg, QString());
    ASSERT_EQ(vorschlaege.size(), 2);
    EXPECT_EQ(vorschlaege[1], strOrdner + u"/Bild.png"_s);
    EXPECT_EQ(ctl<QProgressBar>(*dlg, Res::IDC_BB_PROGRESS)->value(), 0);

    // JPEG tiles decode within the encoder's error of their part (at quality 100 from
    // [SaveOptions]).
    CBild* pFlaechen = neuesBild(u"flaechen.png"_s, flaechen(120, 90));
    auto dlg2 = zerlegen(pFlaechen);
    ASSERT_TRUE(dlg2);
    anzahl(*dlg2, 2, 2);
    speichern(*dlg2, strOrdner + u"/Feld.jpg"_s);
    const QImage ganz = flaechen(120, 90);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QImage kachel(strOrdner + u"/Feld[0000%1].jpg"_s.arg(i + 1));
        ASSERT_EQ(kachel.size(), QSize(60, 45));
        EXPECT_LE(groessteAbweichung(kachel, ganz.copy((i % 2) * 60, (i / 2) * 45, 60, 45)), 8);
    }
}

TEST_F(DlgBBZerlegenTest, TheFolderQuestionOffersOnlyAnEarlierSplitAndTheTrashKeepsIt)
{
    PrivaterPapierkorb papierkorb(m_tmp.filePath(u"home"_s));
    const QImage quelle = muster(40, 40);
    CBild* pBild = neuesBild(u"quelle.png"_s, quelle);
    auto dlg = zerlegen(pBild);
    ASSERT_TRUE(dlg);
    anzahl(*dlg, 2, 2);
    const QString strOrdner = m_tmp.filePath(u"ziel"_s);
    ASSERT_TRUE(QDir().mkpath(strOrdner));
    auto schreibe = [&](const QString& name, const QByteArray& inhalt) {
        QFile f(strOrdner + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    };
    auto liste = [&] { return QDir(strOrdner).entryList(QDir::Files, QDir::Name); };

    // The user's own photo, and files whose names only look alike: no question.
    schreibe(u"Urlaub.jpg"_s, "Foto");
    schreibe(u"Stadt[1].png"_s, "kein Teilbild");
    schreibe(u"Stadtplan[00001].png"_s, "anderer Name");
    speichern(*dlg, strOrdner + u"/Stadt.png"_s);
    EXPECT_TRUE(m_feedback.shown.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
    EXPECT_EQ(liste().size(), 7);

    struct Fall
    {
        const char* name;
        int nAntwort;
        bool bGeschrieben;
        bool bImPapierkorb;
    };
    const Fall faelle[] = {
        { "Abbrechen: nothing written, nothing moved", CRueckmeldung::IDCANCEL, false, false },
        { "Nein: the tiles beside the old file", CRueckmeldung::IDNO, true, false },
        { "Ja: the earlier tile into the trash, the photo stays", CRueckmeldung::IDYES, true, true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        for (int i = 1; i <= 4; ++i)
            QFile::remove(strOrdner + u"/Stadt[0000%1].png"_s.arg(i));
        QDir(papierkorb.dateien).removeRecursively();
        schreibe(u"Stadt[00001].png"_s, "alt");
        m_feedback.shown.clear();
        m_feedback.answer = f.nAntwort;
        speichern(*dlg, strOrdner + u"/Stadt.png"_s);
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_JA_NEIN_ABBRECHEN);
        EXPECT_TRUE(m_feedback.shown[0].second.contains(u"(Anzahl = 1)"_s))
            << qPrintable(m_feedback.shown[0].second);
        EXPECT_EQ(QFile::exists(strOrdner + u"/Stadt[00004].png"_s), f.bGeschrieben);
        QFile alt(strOrdner + u"/Stadt[00001].png"_s);
        ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
        EXPECT_EQ(alt.readAll() == "alt", !f.bGeschrieben);
        QFile imKorb(papierkorb.dateien + u"/Stadt[00001].png"_s);
        EXPECT_EQ(imKorb.exists(), f.bImPapierkorb);
        if (f.bImPapierkorb) {
            ASSERT_TRUE(imKorb.open(QIODevice::ReadOnly));
            EXPECT_EQ(imKorb.readAll(), "alt");
        }
        QFile foto(strOrdner + u"/Urlaub.jpg"_s);
        ASSERT_TRUE(foto.open(QIODevice::ReadOnly));
        EXPECT_EQ(foto.readAll(), "Foto");
        EXPECT_TRUE(QFile::exists(strOrdner + u"/Stadtplan[00001].png"_s));
        EXPECT_TRUE(QFile::exists(strOrdner + u"/Stadt[1].png"_s));
    }
}

TEST_F(DlgBBZerlegenTest, ATileThatCannotBeWrittenIsListedAndTheOthersAreWritten)
{
    const QImage quelle = muster(40, 40);
    CBild* pBild = neuesBild(u"quelle.png"_s, quelle);
    auto dlg = zerlegen(pBild);
    ASSERT_TRUE(dlg);
    anzahl(*dlg, 2, 2);
    const QString strOrdner = m_tmp.filePath(u"ziel"_s);
    // A folder where the second tile would go: no file can take its place (root ignores the mode
    // bits of a read-only file, a folder stays in the way for every user).
    ASSERT_TRUE(QDir().mkpath(strOrdner + u"/Stadt[00002].png"_s));
    speichern(*dlg, strOrdner + u"/Stadt.png"_s);
    ASSERT_EQ(m_feedback.meldungen.size(), 1) << qPrintable(m_feedback.meldungen.join(u'\n'));
    const QStringList zeilen = m_feedback.meldungen[0].section(u"\n\n"_s, 1).split(u'\n');
    ASSERT_EQ(zeilen.size(), 1);
    EXPECT_TRUE(
        zeilen[0].startsWith(u"Bild \""_s + strOrdner + u"/Stadt[00002].png\" kann nicht gespeichert"_s))
        << qPrintable(zeilen[0]);
    for (int i : { 1, 3, 4 })
        EXPECT_EQ(QImage(strOrdner + u"/Stadt[0000%1].png"_s.arg(i)).size(), QSize(20, 20)) << i;
}

} // namespace
