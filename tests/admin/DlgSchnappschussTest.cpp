// The capture dialog offscreen (no X11 display, as under Wayland): the settings read with their
// clamps and written at every start, the refused numbers, the controls a series needs, the
// clear message that nothing can be captured here, and the finder drag with a fake grab.

#include "admin/DlgSchnappschuss.h"
#include "admin/WndSuchwerkzeug.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/x11/X11Griff.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtGui/QStandardItemModel>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DlgSchnappschussTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &meldungen; });
    }
    /// The dialog over a program INI holding `snap` in its [Snap] section.
    CDlgSchnappschuss& Dialog(const QByteArray& snap, SchnappschussDienste dienste = {})
    {
        ini = std::make_unique<PrivateProfile>(tree.write(u"Korvinax.ini"_s, "[Snap]\r\n" + snap));
        changeServices([this](CoreServices& s) { s.document.programProfile = ini.get(); });
        dlg.reset();
        dlg = std::make_unique<CDlgSchnappschuss>(nullptr, std::move(dienste));
        dlg->InitDialog();
        dlg->show();
        return *dlg;
    }
    QString Wert(const char* key) const
    {
        return ini->GetString(u"Snap"_s, QString::fromLatin1(key), u"-"_s);
    }

    TempTree tree;
    RecordingFeedback meldungen;
    std::unique_ptr<PrivateProfile> ini;
    std::unique_ptr<CDlgSchnappschuss> dlg;
};

// Stored values outside their ranges: counted as the table says (a series above 1 is a single
// picture, a file type above 1 JPEG, a cache above 2 none) or clamped into the field's range.
TEST_F(DlgSchnappschussTest, StoredValuesAreReadWithTheirClamps)
{
    struct Fall
    {
        const char* snap;
        bool bSerie;
        int nTyp;
        int nCache;
        int nBasis;
        QString verzTime;
        QString intervall;
        QString maxBildanz;
    };
    const Fall faelle[] = {
        { "", false, 1, 0, 0, u"10"_s, u"200"_s, u"5"_s },
        { "Bildserie=3\r\nDateityp=7\r\nCache=9\r\nZeitbasis=5\r\n", false, 1, 0, 0, u"10"_s, u"200"_s,
            u"5"_s },
        { "Bildserie=1\r\nDateityp=0\r\nCache=2\r\nZeitbasis=2\r\n", true, 0, 2, 2, u"10"_s, u"200"_s,
            u"5"_s },
        { "VerzTime=5\r\nIntervall=0\r\nMaxBildanz=100001\r\n", false, 1, 0, 0, u"10"_s, u"1"_s,
            u"100000"_s },
        { "VerzTime=20000\r\nIntervall=12000\r\nMaxBildanz=-3\r\n", false, 1, 0, 0, u"10000"_s, u"9999"_s,
            u"1"_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.snap);
        Dialog(fall.snap);
        EXPECT_EQ(dlg->Bildserie()->isChecked(), fall.bSerie);
        EXPECT_EQ(dlg->Einzelbild()->isChecked(), !fall.bSerie);
        EXPECT_EQ(dlg->Dateityp()->checkedId(), fall.nTyp);
        EXPECT_EQ(dlg->CacheWahl()->checkedId(), fall.nCache);
        EXPECT_EQ(dlg->Zeitbasis()->checkedId(), fall.nBasis);
        EXPECT_EQ(dlg->VerzTimeFeld()->text(), fall.verzTime);
        EXPECT_EQ(dlg->IntervallFeld()->text(), fall.intervall);
        EXPECT_EQ(dlg->MaxBildanzFeld()->text(), fall.maxBildanz);
        // The series' controls follow "Einzelbild" / "Bildserie".
        EXPECT_EQ(dlg->IntervallFeld()->isEnabled(), fall.bSerie);
        EXPECT_EQ(dlg->VerzeichnisFeld()->isEnabled(), fall.bSerie);
        EXPECT_EQ(dlg->CacheWahl()->button(1)->isEnabled(), fall.bSerie);
    }
}

// A number out of its range is refused with the standard message, its field gets the focus, and
// nothing is written; the series' numbers count only for a series.
TEST_F(DlgSchnappschussTest, NumbersOutOfRangeAreRefused)
{
    struct Fall
    {
        const char* name;
        bool bSerie;
        QLineEdit* (CDlgSchnappschuss::*feld)() const;
        QString text;
        QString meldung;
    };
    const Fall faelle[] = {
        { "VerzTime 5", false, &CDlgSchnappschuss::VerzTimeFeld, u"5"_s,
            u"Bitte geben Sie eine ganze Zahl zwischen 10 und 10000 ein."_s },
        { "VerzTime 10001", true, &CDlgSchnappschuss::VerzTimeFeld, u"10001"_s,
            u"Bitte geben Sie eine ganze Zahl zwischen 10 und 10000 ein."_s },
        { "Intervall 0", true, &CDlgSchnappschuss::IntervallFeld, u"0"_s,
            u"Bitte geben Sie eine ganze Zahl zwischen 1 und 9999 ein."_s },
        { "MaxBildanz empty", true, &CDlgSchnappschuss::MaxBildanzFeld, QString(),
            u"Bitte geben Sie eine ganze Zahl zwischen 1 und 100000 ein."_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Dialog("Verzeichnis=/alt\r\n");
        meldungen.shown.clear();
        (fall.bSerie ? dlg->Bildserie() : dlg->Einzelbild())->click();
        QLineEdit* feld = (dlg.get()->*fall.feld)();
        feld->setText(fall.text);
        dlg->VerzeichnisFeld()->setText(u"/neu"_s);
        EXPECT_FALSE(dlg->StartCapture());
        ASSERT_EQ(meldungen.shown.size(), 1);
        EXPECT_EQ(meldungen.shown.first().second, fall.meldung);
        EXPECT_EQ(dlg->focusWidget(), feld);
        EXPECT_EQ(Wert("Verzeichnis"), u"/alt"_s);
        EXPECT_FALSE(dlg->LaeuftGerade());
    }
    // A series' interval of 0 does not matter for a single picture.
    Dialog("Intervall=0\r\n");
    dlg->IntervallFeld()->setText(u"0"_s);
    meldungen.shown.clear();
    dlg->StartCapture();
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_FALSE(meldungen.shown.first().second.startsWith(u"Bitte geben Sie"_s));
}

// Without an X11 display every setting is still written at the start, then the dialog says
// that capturing needs an X11 session and starts nothing; the mode text says so from the start.
TEST_F(DlgSchnappschussTest, WithoutX11TheSettingsAreWrittenAndNothingStarts)
{
    Dialog("");
    EXPECT_TRUE(dlg->Modus()->text().startsWith(u"Schnappschüsse sind nur in einer X11-Sitzung möglich."_s));
    dlg->Bildserie()->click();
    dlg->MitCursor()->setChecked(true);
    dlg->VerzTimeFeld()->setText(u"250"_s);
    dlg->VerzeichnisFeld()->setText(u"/tmp/Serie"_s);
    dlg->IntervallFeld()->setText(u"3"_s);
    dlg->MaxBildanzFeld()->setText(u"12"_s);
    dlg->Dateityp()->button(0)->click();
    dlg->CacheWahl()->button(2)->click();
    dlg->Zeitbasis()->button(1)->click();
    EXPECT_FALSE(dlg->StartCapture());
    EXPECT_FALSE(dlg->LaeuftGerade());
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_TRUE(meldungen.shown.first().second.contains(u"Wayland"_s));
    const std::pair<const char*, QString> erwartet[] = { { "MitCursor", u"1"_s }, { "VerzTime", u"250"_s },
        { "Bildserie", u"1"_s }, { "Verzeichnis", u"/tmp/Serie"_s }, { "Intervall", u"3"_s },
        { "MaxBildanz", u"12"_s }, { "Dateityp", u"0"_s }, { "Cache", u"2"_s }, { "Zeitbasis", u"1"_s } };
    for (const auto& [key, wert] : erwartet)
        EXPECT_EQ(Wert(key), wert) << key;
    // The signal boxes are not stored.
    EXPECT_EQ(ini->GetString(u"Snap"_s, u"Akustisch"_s, u"-"_s), u"-"_s);
    EXPECT_EQ(dlg->findChild<QCheckBox*>(u"ctl_2755"_s)->isChecked(), false);
    EXPECT_TRUE(SaveScreenshot(*dlg, u"schnappschuss-dialog"_s));
}

// The finder's grab as a test sets it up: the windows it reports under a point, what it was asked
// to grab, and the events a test sends as the user's pointer and keys.
class FakeGriff : public X11Griff
{
public:
    struct Fenster
    {
        quint64 id;
        QRect rect;
        bool bWeg = false; ///< vanished: no rectangle any more
    };

    bool Fangen(QWindow* pGriffFenster, const QImage& zeiger, QPoint hotspot) override
    {
        ++nFangen;
        pFenster = pGriffFenster;
        zeigerBild = zeiger;
        zeigerHotspot = hotspot;
        bGefangen = !bVerweigern;
        return bGefangen;
    }
    void Loslassen() override { bGefangen = false; }
    bool Gefangen() const override { return bGefangen; }
    quint64 FensterUnter(QPoint punkt, const QSet<quint64>&) override
    {
        for (const Fenster& f : std::as_const(fenster))
            if (f.rect.contains(punkt))
                return f.id;
        return 0;
    }
    std::optional<QRect> Rechteck(quint64 id) override
    {
        for (const Fenster& f : std::as_const(fenster))
            if (f.id == id && !f.bWeg)
                return f.rect;
        return std::nullopt;
    }

    QList<Fenster> fenster;
    bool bVerweigern = false;
    bool bGefangen = false;
    int nFangen = 0;
    QWindow* pFenster = nullptr;
    QImage zeigerBild;
    QPoint zeigerHotspot;
};

class SuchwerkzeugTest : public DlgSchnappschussTest
{
protected:
    void SetUp() override
    {
        DlgSchnappschussTest::SetUp();
        rahmen.setWindowTitle(u"Korvinax"_s);
        rahmen.resize(300, 200);
        rahmen.show();
    }
    /// The dialog over `rahmen` with the fake grab, the finder's entry chosen.
    CDlgSchnappschuss& Finder()
    {
        SchnappschussDienste d;
        d.rahmen = &rahmen;
        d.griff = [this] {
            auto g = std::make_unique<FakeGriff>();
            g->fenster = { { 11, QRect(100, 100, 200, 100) }, { 12, QRect(400, 120, 50, 40) },
                { 13, QRect(600, 100, 30, 30), true } };
            g->bVerweigern = bVerweigern;
            griff = g.get();
            return g;
        };
        Dialog("", std::move(d));
        dlg->FensterListe()->setCurrentIndex(2);
        return *dlg;
    }
    void Druecken() { QTest::mousePress(dlg->Suchwerkzeug(), Qt::LeftButton, {}, QPoint(15, 15)); }
    /// The frame's bars as the user sees them, or empty when they are hidden.
    QList<QRect> Balken() const
    {
        QList<QRect> balken;
        for (const QWidget* w : dlg->FinderRahmen().Balken())
            if (w->isVisible())
                balken << w->geometry();
        return balken;
    }
    /// The bars around `r`, three pixels wide, outside it.
    static QList<QRect> BalkenUm(const QRect& r)
    {
        return { QRect(r.left() - 3, r.top() - 3, r.width() + 6, 3),
            QRect(r.left() - 3, r.bottom() + 1, r.width() + 6, 3),
            QRect(r.left() - 3, r.top(), 3, r.height()), QRect(r.right() + 1, r.top(), 3, r.height()) };
    }

    QWidget rahmen;
    FakeGriff* griff = nullptr;
    bool bVerweigern = false;
};

// The finder is an entry like the others; its tool and group show for it alone, where "Start" is
// off (the drag starts the capture). The tool paints its bitmap with the icon at (6, 6).
TEST_F(SuchwerkzeugTest, TheFinderShowsForItsEntryAlone)
{
    Finder();
    auto* modell = qobject_cast<QStandardItemModel*>(dlg->FensterListe()->model());
    ASSERT_NE(modell, nullptr);
    EXPECT_TRUE(modell->item(2)->isEnabled());
    CWndSuchwerkzeug* finder = dlg->Suchwerkzeug();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->objectName(), u"ctl_8191"_s);
    EXPECT_EQ(finder->size(), QSize(31, 31));
    struct Fall
    {
        int nIndex;
        bool bFinder;
    };
    for (const Fall fall : { Fall { 2, true }, Fall { 0, false }, Fall { 1, false } }) {
        SCOPED_TRACE(fall.nIndex);
        dlg->FensterListe()->setCurrentIndex(fall.nIndex);
        EXPECT_EQ(finder->isVisible(), fall.bFinder);
        EXPECT_EQ(dlg->findChild<QGroupBox*>(u"ctl_8193"_s)->isVisible(), fall.bFinder);
        EXPECT_EQ(dlg->StartKnopf()->isEnabled(), !fall.bFinder);
    }
    dlg->FensterListe()->setCurrentIndex(2);
    EXPECT_TRUE(dlg->Modus()->text().startsWith(u"Schnappschüsse sind nur in einer X11-Sitzung"_s));
    // The icon's black cross hair lies inside its square at (6, 6); the bitmap around it has none.
    const QImage bild = finder->grab().toImage();
    const QRect icon(6, 6, 19, 19);
    int nInnen = 0;
    int nAussen = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixelColor(x, y) == QColor(Qt::black))
                (icon.contains(x, y) ? nInnen : nAussen)++;
    EXPECT_GT(nInnen, 20);
    EXPECT_EQ(nAussen, 0);
    EXPECT_EQ(bild.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_TRUE(SaveScreenshot(*dlg, u"schnappschuss-suchwerkzeug"_s));
}

// The drag: the press grabs with the finder's pointer and puts our windows away; each move
// highlights the window under the pointer (the old frame gone), nothing over no window or over
// one that vanished; other keys change nothing; the release lets go and starts a capture of the
// highlighted window, which here (no X11) is refused with its message and brings our windows back.
TEST_F(SuchwerkzeugTest, TheDragHighlightsTheWindowUnderThePointerAndTheReleaseStarts)
{
    Finder();
    Druecken();
    ASSERT_NE(griff, nullptr);
    EXPECT_TRUE(dlg->SuchtGerade());
    EXPECT_TRUE(griff->bGefangen);
    EXPECT_EQ(griff->pFenster, dlg->windowHandle());
    EXPECT_EQ(griff->zeigerBild.size(), QSize(32, 32));
    EXPECT_EQ(griff->zeigerHotspot, QPoint(16, 16));
    EXPECT_FALSE(rahmen.isVisible());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(Balken().isEmpty());

    struct Schritt
    {
        QPoint punkt;
        quint64 nMarkiert;
        QRect rect;
    };
    const Schritt schritte[] = {
        { { 150, 150 }, 11, QRect(100, 100, 200, 100) },
        { { 160, 120 }, 11, QRect(100, 100, 200, 100) },
        { { 420, 130 }, 12, QRect(400, 120, 50, 40) },
        { { 350, 300 }, 0, QRect() }, // no window
        { { 610, 110 }, 0, QRect() }, // vanished
        { { 410, 150 }, 12, QRect(400, 120, 50, 40) },
    };
    for (const Schritt& schritt : schritte) {
        SCOPED_TRACE(QDebug::toString(schritt.punkt).toStdString());
        emit griff->Bewegt(schritt.punkt);
        EXPECT_EQ(dlg->MarkiertesFenster(), schritt.nMarkiert);
        EXPECT_EQ(Balken(), schritt.nMarkiert ? BalkenUm(schritt.rect) : QList<QRect> {});
    }
    emit griff->Taste(0);
    EXPECT_TRUE(dlg->SuchtGerade());
    EXPECT_TRUE(griff->bGefangen);

    emit griff->Losgelassen(QPoint(410, 150));
    EXPECT_FALSE(dlg->SuchtGerade());
    EXPECT_FALSE(griff->bGefangen);
    EXPECT_TRUE(Balken().isEmpty());
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_TRUE(meldungen.shown.first().second.startsWith(u"Schnappschüsse sind nur in einer X11-Sitzung"_s));
    EXPECT_FALSE(dlg->LaeuftGerade());
    EXPECT_EQ(dlg->GewaehltesControl(), 0u);
    EXPECT_TRUE(rahmen.isVisible());
    EXPECT_TRUE(dlg->isVisible());
}

// Ways a drag ends without a capture: Esc, a release over no window, a grab another program holds,
// closing the dialog. Each time pointer and keyboard are free, no frame is left, our windows are
// back (the closed dialog aside) and nothing was asked.
TEST_F(SuchwerkzeugTest, ADragWithoutATargetCapturesNothing)
{
    struct Fall
    {
        const char* name;
        bool bVerweigern;
        std::function<void()> ende;
        bool bDialogDa;
    };
    const Fall faelle[] = {
        { "Esc", false, [this] { emit griff->Taste(Qt::Key_Escape); }, true },
        { "released over no window", false,
            [this] {
                emit griff->Bewegt(QPoint(350, 300));
                emit griff->Losgelassen(QPoint(350, 300));
            },
            true },
        { "grab refused", true, [] {}, true },
        { "dialog closed", false, [this] { dlg->reject(); }, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        bVerweigern = fall.bVerweigern;
        meldungen.shown.clear();
        Finder();
        Druecken();
        ASSERT_NE(griff, nullptr);
        EXPECT_EQ(dlg->SuchtGerade(), !fall.bVerweigern);
        emit griff->Bewegt(QPoint(150, 150));
        EXPECT_EQ(Balken().isEmpty(), fall.bVerweigern);
        fall.ende();
        EXPECT_FALSE(dlg->SuchtGerade());
        EXPECT_FALSE(griff->bGefangen);
        EXPECT_TRUE(Balken().isEmpty());
        EXPECT_FALSE(dlg->LaeuftGerade());
        EXPECT_EQ(dlg->GewaehltesControl(), 0u);
        EXPECT_TRUE(rahmen.isVisible());
        EXPECT_EQ(dlg->isVisible(), fall.bDialogDa);
        EXPECT_TRUE(meldungen.shown.isEmpty());
        // A later move or release of the ended drag does nothing.
        emit griff->Bewegt(QPoint(150, 150));
        emit griff->Losgelassen(QPoint(150, 150));
        EXPECT_TRUE(Balken().isEmpty());
        EXPECT_TRUE(meldungen.shown.isEmpty());
    }
}

} // namespace
