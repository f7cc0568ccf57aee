// The colour-key dialog: opening replaces exactly the pure black pixels by the stored brush (opaque
// magenta when none is stored), wider intervals key out more, a refused interval shows message 236
// once and keeps the copy, F2 over the dialog opens the intervals around the colour under the
// pointer without any intermediate message, brushes that are no solid colour fill the keyed pixels
// (a gradient) or leave them transparent (type 9), the copy has the loaded picture's size, the brush
// goes back to the settings at closing (not into a read-only INI), and a transparent brush survives
// a PNG export.

#include "imaging/DlgBBColorKey.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyBBBild.h"
#include "resources/StringTable.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/MyBrushCtrl.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QProcess>
#include <QtGui/QImageReader>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

using namespace Qt::StringLiterals;

namespace {

using K = CDlgBBColorKey::Kanal;
constexpr QRgb kMagenta = 0xFFFF00FFu;

/// A message box that takes the focus while it is shown, as a real one does.
class FokusNehmer : public RecordingFeedback
{
public:
    QWidget* nehmer = nullptr;
    QWidget* nFokusBeiBox = nullptr;

protected:
    int showMessageBox(int art, const QString& text) override
    {
        nFokusBeiBox = QApplication::focusWidget();
        if (nehmer)
            nehmer->setFocus();
        return RecordingFeedback::showMessageBox(art, text);
    }
};

class ColorKeyPruefling : public CDlgBBColorKey
{
public:
    using CDlgBBColorKey::CDlgBBColorKey;
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

class DlgBBColorKeyTest : public BildbearbeitungFixture
{
protected:
    std::unique_ptr<ColorKeyPruefling> colorKey(CBild* pBild)
    {
        auto dlg = std::make_unique<ColorKeyPruefling>(&m_liste, ImagingDienste {});
        dlg->SetBild(pBild);
        if (!dlg->Starten())
            return nullptr;
        dlg->show();
        return dlg;
    }
    static void klick(QWidget& dlg, int nID)
    {
        auto* p = dlg.findChild<QAbstractButton*>(u"ctl_%1"_s.arg(nID));
        ASSERT_NE(p, nullptr) << nID;
        QTest::mouseClick(p, Qt::LeftButton);
    }
    /// Types `nWert` into a spin box as a user does: select all, type, Enter.
    static void tippe(QSpinBox* pSpin, int nWert)
    {
        pSpin->setFocus();
        pSpin->selectAll();
        QTest::keyClicks(pSpin, QString::number(nWert));
        QTest::keyClick(pSpin, Qt::Key_Return);
    }
    static QImage kopie(const CDlgBBColorKey& dlg)
    {
        const GdiBitmap* p = dlg.GetBitmapKopie();
        return p ? p->image : QImage();
    }
    /// Rows of grey steps 0..255 with pure black, near black and a few colours.
    static QImage muster()
    {
        QImage bild(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                bild.setPixel(x, y, qRgb((x * 4) % 256, (y * 5) % 256, (x + y) % 2 ? 0 : (x * 7) % 256));
        bild.setPixel(1, 1, qRgb(0, 0, 0));
        bild.setPixel(2, 1, qRgb(1, 0, 0));
        bild.setPixel(3, 1, qRgb(0, 0, 1));
        bild.setPixel(4, 1, qRgb(0, 1, 0));
        return bild;
    }
    /// Per pixel: the brush colour where every channel lies within its interval, else the source.
    static void erwarteErsetzt(const QImage& quelle, const QImage& k, const std::array<int, 3>& von,
        const std::array<int, 3>& bis, QRgb pinsel)
    {
        ASSERT_EQ(k.size(), quelle.size());
        int nFalsch = 0, nErsetzt = 0;
        for (int y = 0; y < quelle.height(); ++y)
            for (int x = 0; x < quelle.width(); ++x) {
                const QRgb p = quelle.pixel(x, y);
                const bool bDrin = qRed(p) >= von[0] && qRed(p) <= bis[0] && qGreen(p) >= von[1]
                    && qGreen(p) <= bis[1] && qBlue(p) >= von[2] && qBlue(p) <= bis[2];
                nErsetzt += bDrin;
                nFalsch += k.pixel(x, y) != (bDrin ? pinsel : (p | 0xFF000000u));
            }
        EXPECT_EQ(nFalsch, 0);
        EXPECT_GT(nErsetzt, 0) << "the case keys out something";
    }
    QString gespeicherterPinsel() const
    {
        return m_pIni->GetString(u"Dlg_Transparent"_s, u"TransBrush"_s, u"<fehlt>"_s);
    }
};

TEST_F(DlgBBColorKeyTest, OpeningReplacesExactlyThePureBlackPixelsByOpaqueMagenta)
{
    const QImage quelle = muster();
    CBild* pBild = neuesBild(u"muster.png"_s, quelle);
    auto dlg = colorKey(pBild);
    ASSERT_TRUE(dlg);
    for (K k : { K::ROT, K::GRUEN, K::BLAU }) {
        EXPECT_EQ(dlg->Von(k)->value(), 0);
        EXPECT_EQ(dlg->Bis(k)->value(), 0);
        EXPECT_EQ(dlg->Von(k)->maximum(), 255);
    }
    const BRUSHDATEN magenta { Argb(kMagenta), Argb(kMagenta), 0, 6 };
    EXPECT_EQ(dlg->Pinsel(), magenta) << "no stored brush: opaque magenta";
    EXPECT_EQ(dlg->PinselProbe()->GetBrush(), magenta);
    const QImage k = kopie(*dlg);
    ASSERT_FALSE(k.isNull());
    erwarteErsetzt(quelle, k, { 0, 0, 0 }, { 0, 0, 0 }, kMagenta);
    EXPECT_EQ(k.pixel(1, 1), kMagenta);
    EXPECT_EQ(k.pixel(2, 1), qRgb(1, 0, 0));
    EXPECT_EQ(k.pixel(3, 1), qRgb(0, 0, 1));
    EXPECT_EQ(k.pixel(4, 1), qRgb(0, 1, 0));
    EXPECT_EQ(QColor(dlg->KopieCtrl()->GetBild()->pixel(1, 1)), QColor(kMagenta)) << "the pane shows it";
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    SaveScreenshot(*dlg, u"bb_transparenz"_s);
}

TEST_F(DlgBBColorKeyTest, TypedIntervalsKeyOutTheirRangesAndARefusedOneShowsTheMessageOnce)
{
    const QImage quelle = muster();
    CBild* pBild = neuesBild(u"muster.png"_s, quelle);
    auto dlg = colorKey(pBild);
    ASSERT_TRUE(dlg);
    struct Fall
    {
        const char* name;
        std::array<int, 3> von, bis;
    };
    // Each case starts from "Rücksetzen" (0..0) and is typed field by field, "bis" before "von", so
    // every step is a valid set.
    for (const Fall& f : { Fall { "reds 100..180 with any green and blue", { 100, 0, 0 }, { 180, 255, 255 } },
             Fall { "a small box", { 40, 50, 0 }, { 80, 120, 100 } },
             Fall { "everything", { 0, 0, 0 }, { 255, 255, 255 } } }) {
        SCOPED_TRACE(f.name);
        klick(*dlg, Res::IDC_BB_RUECKSETZEN);
        for (K k : { K::ROT, K::GRUEN, K::BLAU }) {
            tippe(dlg->Bis(k), f.bis[k]);
            tippe(dlg->Von(k), f.von[k]);
        }
        erwarteErsetzt(quelle, kopie(*dlg), f.von, f.bis, kMagenta);
    }
    EXPECT_TRUE(m_feedback.shown.isEmpty());

    // Red von 200 over bis 100: one message, the copy as it was, the focus back in the field
    // (the box, as a real one does, takes the focus while it is shown).
    tippe(dlg->Bis(K::ROT), 100);
    const QImage vorher = kopie(*dlg);
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    FokusNehmer box;
    box.nehmer = dlg->Bis(K::BLAU);
    changeServices([&](CoreServices& s) { s.ui.feedback = &box; });
    tippe(dlg->Von(K::ROT), 200);
    changeServices([&](CoreServices& s) { s.ui.feedback = &m_feedback; });
    ASSERT_EQ(box.shown.size(), 1) << qPrintable(box.meldungen.join(u'\n'));
    EXPECT_EQ(box.shown[0].first, CRueckmeldung::ART_FEHLER);
    EXPECT_EQ(box.shown[0].second, StringTable::load(Res::IDS_FARBWERTE_UNGUELTIG));
    EXPECT_TRUE(box.shown[0].second.startsWith(u"Die Farbwerte müssen zwischen 0 und 255 liegen\n"_s));
    EXPECT_EQ(box.nFokusBeiBox, dlg->Von(K::ROT));
    EXPECT_EQ(kopie(*dlg).constBits(), vorher.constBits()) << "the old copy stays";
    EXPECT_EQ(QApplication::focusWidget(), dlg->Von(K::ROT)) << "the focus is back in the refused field";

    // "Rücksetzen" from the refused state writes all six fields at once: no message, black again.
    m_feedback.shown.clear();
    klick(*dlg, Res::IDC_BB_RUECKSETZEN);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_EQ(dlg->Von(K::ROT)->value(), 0);
    erwarteErsetzt(quelle, kopie(*dlg), { 0, 0, 0 }, { 0, 0, 0 }, kMagenta);
}

TEST_F(DlgBBColorKeyTest, F2TakesTheColourUnderThePointerWithoutIntermediateMessages)
{
    QImage quelle(400, 300, QImage::Format_RGB32);
    quelle.fill(qRgb(3, 128, 252));
    for (int x = 0; x < 10; ++x)
        quelle.setPixel(x, 0, qRgb(20, 20, 20));
    CBild* pBild = neuesBild(u"blau.png"_s, quelle);
    auto dlg = colorKey(pBild);
    ASSERT_TRUE(dlg);
    // First intervals from which F2's new ones cannot be reached field by field without a
    // refused step (blue von 247 over bis 210 on the way).
    dlg->Bis(K::BLAU)->setValue(210);
    dlg->Bis(K::GRUEN)->setValue(210);
    dlg->Bis(K::ROT)->setValue(210);
    dlg->Von(K::ROT)->setValue(200);
    dlg->Von(K::GRUEN)->setValue(200);
    dlg->Von(K::BLAU)->setValue(200);
    ASSERT_TRUE(m_feedback.shown.isEmpty());

    const QPoint mitte = dlg->OriginalCtrl()->rect().center();
    QTest::mouseMove(dlg->OriginalCtrl(), mitte);
    QApplication::processEvents();
    EXPECT_EQ(dlg->Anzeige(K::ROT)->text(), u"3"_s);
    EXPECT_EQ(dlg->Anzeige(K::GRUEN)->text(), u"128"_s);
    EXPECT_EQ(dlg->Anzeige(K::BLAU)->text(), u"252"_s);

    dlg->Von(K::GRUEN)->setFocus();
    QTest::keyClick(dlg->Von(K::GRUEN), Qt::Key_F2);
    EXPECT_EQ(dlg->Von(K::ROT)->value(), 0);
    EXPECT_EQ(dlg->Bis(K::ROT)->value(), 8);
    EXPECT_EQ(dlg->Von(K::GRUEN)->value(), 123);
    EXPECT_EQ(dlg->Bis(K::GRUEN)->value(), 133);
    EXPECT_EQ(dlg->Von(K::BLAU)->value(), 247);
    EXPECT_EQ(dlg->Bis(K::BLAU)->value(), 255);
    EXPECT_TRUE(m_feedback.shown.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
    erwarteErsetzt(quelle, kopie(*dlg), { 0, 123, 247 }, { 8, 133, 255 }, kMagenta);
    EXPECT_EQ(kopie(*dlg).pixel(0, 0), qRgb(20, 20, 20));

    // Outside the dialog F2 takes nothing.
    dlg->Bis(K::ROT)->setValue(9);
    QEvent verlassen(QEvent::Leave);
    QApplication::sendEvent(dlg.get(), &verlassen);
    QTest::keyClick(dlg->Von(K::GRUEN), Qt::Key_F2);
    EXPECT_EQ(dlg->Bis(K::ROT)->value(), 9);

    // Where no colour can be read (outside the client area) the fields are emptied.
    dlg->ZeigeFarbe(QPoint(-5, -5));
    EXPECT_TRUE(dlg->Anzeige(K::ROT)->text().isEmpty());
    EXPECT_TRUE(dlg->Anzeige(K::BLAU)->text().isEmpty());
}

TEST_F(DlgBBColorKeyTest, TheBrushDecidesWhatTheKeyedPixelsBecome)
{
    QImage quelle(60, 40, QImage::Format_ARGB32);
    quelle.fill(qRgb(0, 0, 0));
    for (int x = 0; x < 60; ++x)
        quelle.setPixel(x, 20, qRgb(200, 100, 50));
    quelle.setPixel(30, 30, qRgba(255, 0, 0, 128)); // half transparent red, not keyed
    CBild* pBild = neuesBild(u"schwarz.png"_s, quelle);
    struct Fall
    {
        const char* name;
        BRUSHDATEN brush;
        QRgb links, rechts; // a keyed pixel at the left and at the right edge
    };
    const Fall faelle[] = {
        { "solid colour 1", { Argb(0xFF00FF00u), Argb(0xFF0000FFu), 0, 6 }, 0xFF00FF00u, 0xFF00FF00u },
        { "solid colour 2", { Argb(0xFF00FF00u), Argb(0xFF0000FFu), 0, 7 }, 0xFF0000FFu, 0xFF0000FFu },
        { "fully transparent", { Argb(0x00FF00FFu), Argb(0x00FF00FFu), 0, 6 }, 0x00FF00FFu, 0x00FF00FFu },
        { "no brush leaves them transparent", { Argb(kMagenta), Argb(kMagenta), 0, 9 }, 0u, 0u },
        { "horizontal gradient", { Argb(0xFFFF0000u), Argb(0xFF0000FFu), 0, 1 }, 0xFFFF0000u, 0xFF0000FFu },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_liste.DeleteAll();
        pBild = neuesBild(u"schwarz.png"_s, quelle);
        auto dlg = colorKey(pBild);
        ASSERT_TRUE(dlg);
        int nFragen = 0;
        dlg->SetPinselFrage([&](BRUSHDATEN& b, QWidget*) {
            ++nFragen;
            b = f.brush;
            return true;
        });
        klick(*dlg, Res::IDC_CK_AUSWAEHLEN);
        EXPECT_EQ(nFragen, 1);
        EXPECT_EQ(dlg->PinselProbe()->GetBrush(), f.brush);
        const QImage k = kopie(*dlg);
        ASSERT_EQ(k.size(), QSize(60, 40));
        const auto nahe = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8
                && std::abs(qBlue(a) - qBlue(b)) <= 8 && qAlpha(a) == qAlpha(b);
        };
        EXPECT_TRUE(nahe(k.pixel(0, 5), f.links)) << std::hex << k.pixel(0, 5);
        EXPECT_TRUE(nahe(k.pixel(59, 5), f.rechts)) << std::hex << k.pixel(59, 5);
        EXPECT_EQ(k.pixel(10, 20), qRgb(200, 100, 50)) << "unkeyed pixels cover the brush";
        // The half transparent red lies over whatever the brush put there.
        const QRgb unter = f.brush.Typ == 9 ? 0u : k.pixel(31, 30);
        const QRgb roh = k.pixel(30, 30);
        if (f.brush.Typ == 9) {
            EXPECT_EQ(qAlpha(roh), 128);
            EXPECT_EQ(qRed(roh), 255);
        } else if (qAlpha(unter) == 255) {
            EXPECT_EQ(qAlpha(roh), 255);
            EXPECT_NEAR(qRed(roh), (255 + qRed(unter)) / 2, 2);
        }
    }
}

// Going to the next picture keeps the intervals and the brush and makes the copy of that picture.
TEST_F(DlgBBColorKeyTest, TheNextPictureGetsItsOwnCopy)
{
    CBild* pErstes = neuesBild(u"erstes.png"_s, muster());
    QImage zweites = muster().scaled(40, 30);
    zweites.fill(Qt::black);
    neuesBild(u"zweites.png"_s, zweites);
    auto dlg = colorKey(pErstes);
    ASSERT_TRUE(dlg);
    klick(*dlg, Res::IDC_BB_NAECHSTES);
    const QImage k = kopie(*dlg);
    ASSERT_EQ(k.size(), QSize(40, 30));
    erwarteErsetzt(zweites, k, { 0, 0, 0 }, { 0, 0, 0 }, kMagenta);
    EXPECT_EQ(QColor(dlg->KopieCtrl()->GetBild()->pixel(0, 0)), QColor(kMagenta)) << "the pane shows it";
}

TEST_F(DlgBBColorKeyTest, TheCopyHasTheLoadedPicturesSize)
{
    for (const QSize gespeichert : { QSize(10, 10), QSize(500, 400), QSize(0, 0) }) {
        SCOPED_TRACE(gespeichert.width());
        m_liste.DeleteAll();
        const QString pfad = m_tmp.filePath(u"m.png"_s);
        ASSERT_TRUE(muster().save(pfad));
        auto dlg = colorKey(bildMitDatei(pfad, gespeichert));
        ASSERT_TRUE(dlg);
        ASSERT_EQ(kopie(*dlg).size(), QSize(64, 48));
        EXPECT_EQ(kopie(*dlg).pixel(1, 1), kMagenta);
        EXPECT_EQ(kopie(*dlg).pixel(63, 47), muster().pixel(63, 47));
    }
}

TEST_F(DlgBBColorKeyTest, TheBrushComesFromTheSettingsAndGoesBackAtClosing)
{
    CBild* pBild = neuesBild(u"muster.png"_s, muster());
    // Missing: magenta, written back unchanged when the dialog closes.
    {
        auto dlg = colorKey(pBild);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(gespeicherterPinsel(), u"<fehlt>"_s) << "nothing written while it runs";
        klick(*dlg, 2);
    }
    const BRUSHDATEN magenta { Argb(kMagenta), Argb(kMagenta), 0, 6 };
    EXPECT_EQ(gespeicherterPinsel(), CPinsel::BrushDatenString(magenta));

    // A stored brush is used and a chosen one stored.
    const BRUSHDATEN gruen { Argb(0xFF00FF00u), Argb(0xFF000000u), 0, 6 };
    ASSERT_TRUE(m_pIni->WriteString(u"Dlg_Transparent"_s, u"TransBrush"_s, CPinsel::BrushDatenString(gruen)));
    const BRUSHDATEN klar { Argb(0x00112233u), Argb(0x00112233u), 0, 6 };
    {
        auto dlg = colorKey(pBild);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->Pinsel(), gruen);
        EXPECT_EQ(kopie(*dlg).pixel(1, 1), 0xFF00FF00u);
        dlg->SetPinselFrage([&](BRUSHDATEN& b, QWidget*) {
            b = klar;
            return true;
        });
        klick(*dlg, Res::IDC_CK_AUSWAEHLEN);
        klick(*dlg, 2);
    }
    EXPECT_EQ(gespeicherterPinsel(), CPinsel::BrushDatenString(klar));

    // A cancelled brush dialog changes nothing.
    {
        auto dlg = colorKey(pBild);
        ASSERT_TRUE(dlg);
        dlg->SetPinselFrage([](BRUSHDATEN& b, QWidget*) {
            b.Typ = 7;
            return false;
        });
        klick(*dlg, Res::IDC_CK_AUSWAEHLEN);
        EXPECT_EQ(dlg->Pinsel(), klar);
        klick(*dlg, 2);
    }
    EXPECT_EQ(gespeicherterPinsel(), CPinsel::BrushDatenString(klar));

    // A read-only INI is left as it is.
    QFile ini(m_pIni->filePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray vorher = ini.readAll();
    ini.close();
    ASSERT_TRUE(QFile::setPermissions(m_pIni->filePath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    {
        auto dlg = colorKey(pBild);
        ASSERT_TRUE(dlg);
        dlg->SetPinselFrage([&](BRUSHDATEN& b, QWidget*) {
            b = gruen;
            return true;
        });
        klick(*dlg, Res::IDC_CK_AUSWAEHLEN);
        klick(*dlg, 2);
    }
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), vorher);
    QFile::setPermissions(m_pIni->filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A picture that cannot be loaded ends the dialog before the brush is read: the stored one stays.
    m_liste.DeleteAll();
    auto dlg = colorKey(bildMitDatei(m_tmp.filePath(u"fehlt.png"_s), QSize(10, 10)));
    EXPECT_FALSE(dlg);
    EXPECT_EQ(gespeicherterPinsel(), CPinsel::BrushDatenString(klar));
}

TEST_F(DlgBBColorKeyTest, ATransparentBrushSurvivesAPngExport)
{
    const QImage quelle = muster();
    CBild* pBild = neuesBild(u"muster.png"_s, quelle);
    auto dlg = colorKey(pBild);
    ASSERT_TRUE(dlg);
    dlg->SetPinselFrage([](BRUSHDATEN& b, QWidget*) {
        b = BRUSHDATEN { Argb(0x00FF00FFu), Argb(0x00FF00FFu), 0, 6 };
        return true;
    });
    klick(*dlg, Res::IDC_CK_AUSWAEHLEN);
    tippe(dlg->Bis(K::BLAU), 255);
    const QString ziel = m_tmp.filePath(u"kopie.png"_s);
    FileDialogs::SetRunner([&](const FileDialogAnfrage&) {
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = ziel;
        return e;
    });
    klick(*dlg, Res::IDC_BB_EXPORT);
    FileDialogs::SetRunner({});
    const QImage gelesen = QImage(ziel).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(gelesen.size(), quelle.size());
    int nFalsch = 0, nKlar = 0;
    for (int y = 0; y < quelle.height(); ++y)
        for (int x = 0; x < quelle.width(); ++x) {
            const QRgb p = quelle.pixel(x, y);
            const bool bDrin = qRed(p) == 0 && qGreen(p) == 0;
            nKlar += bDrin;
            nFalsch += bDrin ? qAlpha(gelesen.pixel(x, y)) != 0 : gelesen.pixel(x, y) != (p | 0xFF000000u);
        }
    EXPECT_GT(nKlar, 1);
    EXPECT_EQ(nFalsch, 0);
    // An outside reader sees the alpha channel too.
    QProcess identify;
    identify.start(u"identify"_s, { u"-format"_s, u"%A"_s, ziel });
    ASSERT_TRUE(identify.waitForFinished(20000));
    EXPECT_NE(QString::fromLatin1(identify.readAllStandardOutput()).trimmed().toLower(), u"undefined"_s);
}

} // namespace
