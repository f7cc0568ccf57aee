// The vector-to-bitmap options: what the first opening proposes, what OK keeps and "Abbrechen"
// does not, the keep-size box ticked at every opening, the colour through the colour dialog, the
// sizes a bitmap may have (typed and stored), and the screenshot; the editing dialogs' base asking
// it for a metafile. Also the size rule the converters share.

#include "imaging/DlgKonvertToBitmap.h"
#include "imaging/ImagingIds.h"
#include "imaging/VektorKonvertierung.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/platform/wmf/EmfTestDatei.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Checks how a metafile's target size is chosen, stored and used. Most tests type into the dialog
// through setze(), press OK or "Abbrechen" and compare the dialog's members and messages with the
// "KonvBitmap" settings in m_pIni, which carry values from one dialog to the next. The size rule
// and the drawing are tested directly on VektorKonvertierung, without a dialog. The last test goes
// the whole way: an editing dialog opens the options itself, and a timer answers them.
class DlgKonvertToBitmapTest : public BildbearbeitungFixture
{
protected:
    // Static like the other helpers below, so the timer's lambda in the last test can use them
    // without capturing the fixture.
    template<class T> static T* ctl(QWidget& dlg, int nID) { return dlg.findChild<T*>(u"ctl_%1"_s.arg(nID)); }
    static QString text(QWidget& dlg, int nID) { return ctl<QLineEdit>(dlg, nID)->text(); }
    static void setze(QWidget& dlg, int nID, const QString& s) { ctl<QLineEdit>(dlg, nID)->setText(s); }
    static void ok(QWidget& dlg) { ctl<QPushButton>(dlg, 1)->click(); }
    int ini(const char* key, int nVorgabe = -1) const
    {
        // With the default of -1 an absent key shows up as a wrong value in a comparison, since no
        // accepted size and no colour used here is -1.
        return m_pIni->GetInt(u"KonvBitmap"_s, QString::fromLatin1(key), nVorgabe);
    }
};

} // namespace

// The three blocks build on each other through the settings: the first stores values with OK, the
// second changes them and cancels, the third shows that the stored ones survived. Their order
// cannot be changed.
TEST_F(DlgKonvertToBitmapTest, OkKeepsTheChoiceCancelDoesNotAndTheBoxIsTickedAtEveryOpening)
{
    {
        SCOPED_TRACE("first use: 2000 x 2000 on white, the caller's texts, the box ticked");
        CDlgKonvertToBitmap dlg;
        // The caller hands over the picture's own size as text before the dialog is shown; the
        // fields that display it are read-only.
        dlg.m_strVektorBreite = u"800"_s;
        dlg.m_strVektorHoehe = u"600"_s;
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), u"Konvertierung"_s);
        EXPECT_EQ(text(dlg, Res::IDC_KB_VEKTOR_BREITE), u"800"_s);
        EXPECT_EQ(text(dlg, Res::IDC_KB_VEKTOR_HOEHE), u"600"_s);
        EXPECT_TRUE(ctl<QLineEdit>(dlg, Res::IDC_KB_VEKTOR_BREITE)->isReadOnly());
        EXPECT_EQ(text(dlg, Res::IDC_KB_BREITE), u"2000"_s);
        EXPECT_EQ(text(dlg, Res::IDC_KB_HOEHE), u"2000"_s);
        EXPECT_EQ(dlg.m_farbe, ColorRef(0xFFFFFF));
        EXPECT_TRUE(ctl<QCheckBox>(dlg, Res::IDC_KB_ORIGINAL)->isChecked());
        ASSERT_TRUE(SaveScreenshot(dlg, u"konvert"_s));

        // The colour dialog starts at the colour; its choice becomes the sample's.
        QColor gefragt;
        // Takes the place of the colour dialog and records the colour it was asked to start with.
        // A filled optional is a choice, an empty one a cancel.
        dlg.SetFarbWahl([&](QColor start, QWidget*) {
            gefragt = start;
            return std::optional<QColor>(QColor(10, 20, 30));
        });
        ctl<QPushButton>(dlg, Res::IDC_KB_FARBE)->click();
        EXPECT_EQ(gefragt, QColor(Qt::white));
        const QImage probe = ctl<QWidget>(dlg, Res::IDC_KB_PROBE)->grab().toImage();
        // The corner belongs to the sample's black frame, so the chosen colour is looked for in
        // the middle.
        EXPECT_EQ(probe.pixelColor(0, 0), QColor(Qt::black)) << "the frame";
        EXPECT_EQ(probe.pixelColor(probe.width() / 2, probe.height() / 2), QColor(10, 20, 30));

        setze(dlg, Res::IDC_KB_BREITE, u"1024"_s);
        // The blanks are there on purpose: " 768 " must be accepted as 768.
        setze(dlg, Res::IDC_KB_HOEHE, u" 768 "_s);
        ctl<QCheckBox>(dlg, Res::IDC_KB_ORIGINAL)->setChecked(false);
        ok(dlg);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.m_nBreite, 1024u);
        EXPECT_EQ(dlg.m_nHoehe, 768u);
        EXPECT_FALSE(dlg.m_bOriginalGroesse);
        // 10, 20, 30 is 0A, 14, 1E in hexadecimal, here with red first and full alpha in front.
        EXPECT_EQ(dlg.HintergrundArgb(), Argb(0xFF0A141E));
        EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << m_feedback.meldungen.join(u'\n').toStdString();
    }
    // The stored number is a COLORREF with red in the lowest byte, so the same colour reads
    // 1E140A: 10 + 20 * 256 + 30 * 65536.
    EXPECT_EQ(ini("Color"), 0x1E140A);
    EXPECT_EQ(ini("Breite"), 1024);
    EXPECT_EQ(ini("Hoehe"), 768);
    EXPECT_FALSE(m_pIni->HasKey(u"KonvBitmap"_s, u"Original"_s)) << "the box is never stored";
    {
        SCOPED_TRACE("the OK values come back, the box ticked again; Abbrechen keeps nothing");
        CDlgKonvertToBitmap dlg;
        dlg.show();
        EXPECT_EQ(text(dlg, Res::IDC_KB_BREITE), u"1024"_s);
        EXPECT_EQ(text(dlg, Res::IDC_KB_HOEHE), u"768"_s);
        EXPECT_EQ(dlg.m_farbe, ColorRef(0x1E140A));
        EXPECT_TRUE(ctl<QCheckBox>(dlg, Res::IDC_KB_ORIGINAL)->isChecked());
        // Red and the width 300 are set so that a cancel that stored anything would show in the
        // settings afterwards.
        dlg.SetFarbWahl([](QColor, QWidget*) { return std::optional<QColor>(QColor(Qt::red)); });
        ctl<QPushButton>(dlg, Res::IDC_KB_FARBE)->click();
        setze(dlg, Res::IDC_KB_BREITE, u"300"_s);
        ctl<QPushButton>(dlg, 2)->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(ini("Color"), 0x1E140A);
    EXPECT_EQ(ini("Breite"), 1024);
    {
        CDlgKonvertToBitmap dlg;
        dlg.show();
        // The width comes from the settings and not from the cancelled dialog's 300.
        EXPECT_EQ(text(dlg, Res::IDC_KB_BREITE), u"1024"_s);
        // A cancelled colour dialog changes nothing.
        dlg.SetFarbWahl([](QColor, QWidget*) { return std::optional<QColor>(); });
        ctl<QPushButton>(dlg, Res::IDC_KB_FARBE)->click();
        EXPECT_EQ(dlg.m_farbe, ColorRef(0x1E140A));
    }
}

TEST_F(DlgKonvertToBitmapTest, SizesOutsideWhatABitmapMayHoldAreRefusedAndStoredOnesFallBack)
{
    const QString strZahl = StringTable::format(Res::IDS_GANZE_ZAHL_ZWISCHEN, { 1, 65535 });
    const QString strZuGross = StringTable::load(Res::IDS_FF_ZU_GROSS);
    // Two limits: each side must be a whole number from 1 to 65535, and the product of both is
    // bounded too. 16384 x 16384 = 268435456 is still accepted, while 65535 x 4097 = 268496895 is
    // refused; 65535 x 4096 = 268431360 passes. The message tells which of the two limits was hit.
    const struct
    {
        const char* breite;
        const char* hoehe;
        QString meldung; // empty: accepted
    } getippt[] = {
        { "0", "2000", strZahl },
        { "2000", "0", strZahl },
        { "-5", "2000", strZahl },
        { "65536", "10", strZahl },
        { "abc", "10", strZahl },
        { "", "10", strZahl },
        { "60000", "60000", strZuGross },
        { "65535", "4097", strZuGross },
        { "65535", "4096", {} },
        { "16384", "16384", {} },
        { "1", "1", {} },
    };
    for (const auto& f : getippt) {
        SCOPED_TRACE(std::string(f.breite) + " x " + f.hoehe);
        m_feedback.meldungen.clear();
        m_feedback.shown.clear();
        // A known width that none of the cases types: if it is still 500 afterwards, a refused OK
        // has written nothing.
        m_pIni->WriteInt(u"KonvBitmap"_s, u"Breite"_s, 500);
        CDlgKonvertToBitmap dlg;
        dlg.show();
        setze(dlg, Res::IDC_KB_BREITE, QString::fromLatin1(f.breite));
        setze(dlg, Res::IDC_KB_HOEHE, QString::fromLatin1(f.hoehe));
        ok(dlg);
        if (f.meldung.isEmpty()) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_TRUE(m_feedback.shown.isEmpty());
            EXPECT_EQ(ini("Breite"), QString::fromLatin1(f.breite).toInt());
        } else {
            EXPECT_TRUE(dlg.isVisible()) << "the dialog stays";
            // QDialog::Rejected is 0 as well, so this alone would not tell a refused OK from a
            // closed dialog; the visibility check before it does.
            EXPECT_EQ(dlg.result(), 0);
            ASSERT_EQ(m_feedback.shown.size(), 1);
            EXPECT_EQ(m_feedback.shown[0].second, f.meldung);
            EXPECT_EQ(ini("Breite"), 500) << "nothing written";
        }
    }

    // A single side out of range is replaced by 2000 and the other one kept, as with 0 x 700. When
    // both sides are valid but their product is too large, as with 60000 x 60000, both fall back.
    const struct
    {
        int breite, hoehe;
        const char* erwartet;
    } gespeichert[] = {
        { 0, 700, "2000 x 700" },
        { 70000, 700, "2000 x 700" },
        { -1, -1, "2000 x 2000" },
        { 60000, 60000, "2000 x 2000" },
        { 65535, 4096, "65535 x 4096" },
    };
    for (const auto& f : gespeichert) {
        SCOPED_TRACE(f.erwartet);
        m_pIni->WriteInt(u"KonvBitmap"_s, u"Breite"_s, f.breite);
        m_pIni->WriteInt(u"KonvBitmap"_s, u"Hoehe"_s, f.hoehe);
        CDlgKonvertToBitmap dlg;
        dlg.show();
        EXPECT_EQ(text(dlg, Res::IDC_KB_BREITE) + u" x "_s + text(dlg, Res::IDC_KB_HOEHE),
            QString::fromLatin1(f.erwartet));
        // Closes the dialog by way of cancel, which leaves the settings as the case wrote them.
        dlg.reject();
    }
}

TEST_F(DlgKonvertToBitmapTest, TheBitmapSizeFitsTheBoxOrKeepsASmallerPicturesOwn)
{
    // The picture is scaled to the largest size with its proportions that fits the box, fractions
    // cut off: 3000 x 1000 in 2000 x 2000 gives 1000 * 2000 / 3000 = 666 for the height. For 5000
    // x 1 in 100 x 100 the height would be 0 and is raised to 1. A side of 0 in the picture or the
    // box gives the default, invalid QSize.
    const struct
    {
        QSize natuerlich, wahl;
        bool bOriginal;
        QSize erwartet;
    } faelle[] = {
        { { 800, 600 }, { 2000, 2000 }, true, { 800, 600 } },
        { { 3000, 1000 }, { 2000, 2000 }, true, { 2000, 666 } },
        { { 800, 600 }, { 2000, 2000 }, false, { 2000, 1500 } },
        { { 800, 600 }, { 800, 600 }, true, { 800, 600 } },
        // Only a picture smaller on both sides keeps its size.
        { { 800, 600 }, { 2000, 500 }, true, { 666, 500 } },
        { { 5000, 1 }, { 100, 100 }, false, { 100, 1 } },
        { { 0, 600 }, { 100, 100 }, false, {} },
        { { 800, 600 }, { 0, 100 }, false, {} },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.natuerlich.width() << "x" << f.natuerlich.height() << " in "
                                        << f.wahl.width() << "x" << f.wahl.height() << " " << f.bOriginal);
        EXPECT_EQ(VektorKonvertierung::ZielGroesse(f.natuerlich, f.wahl, f.bOriginal), f.erwartet);
    }

    // Drawn at the target size on the background: the EMF's ellipse leaves its corners to it.
    const QByteArray emf = EmfTestDatei::Bild(200, 100);
    // 200 x 100 in a box of 1000 x 1000 becomes 1000 x 500, a factor of 5. The points checked
    // below thus lie at about (2, 50), (199, 0) and (150, 50) in the metafile's own coordinates.
    const QImage bild
        = VektorKonvertierung::Konvertiere(emf, QSize(200, 100), QSize(1000, 1000), false, Argb(0xFF00FF00));
    ASSERT_EQ(bild.size(), QSize(1000, 500));
    EXPECT_EQ(bild.pixel(10, 250), 0xFFFF0000u) << "the red rectangle";
    EXPECT_EQ(bild.pixel(998, 1), 0xFF00FF00u) << "the background in the ellipse's corner";
    EXPECT_EQ(bild.pixel(750, 250), 0xFF0000FFu) << "the blue ellipse";
    // Data that is no metafile must give a null image, not an empty one in the background colour,
    // so that a caller can tell the failure.
    EXPECT_TRUE(VektorKonvertierung::Konvertiere(
        QByteArray("kein Metafile"), QSize(10, 10), QSize(10, 10), false, Argb())
                    .isNull());
}

TEST_F(DlgKonvertToBitmapTest, TheEditingBaseAsksItForAMetafileAndDrawsTheChosenSize)
{
    CBild* pWmf = bildMitDatei(wmfDatei(u"zeichnung.wmf"_s), QSize(96, 96));
    // Answers the options dialog once it is the modal window: the metafile's size shown, then
    // the size and the keep box set and OK or "Abbrechen" pressed.
    const auto antworte = [](bool bOk, QStringList& gesehen) {
        // Starten() blocks in the options dialog's own event loop, so the answer has to come from
        // a timer that fires inside that loop. It is made on the heap because it outlives this
        // lambda.
        auto* pTimer = new QTimer;
        pTimer->setInterval(10);
        QObject::connect(pTimer, &QTimer::timeout, pTimer, [pTimer, bOk, &gesehen] {
            // Null as long as no modal window is open or another kind of window is; the timer then
            // tries again 10 ms later.
            auto* pDlg = qobject_cast<CDlgKonvertToBitmap*>(QApplication::activeModalWidget());
            if (!pDlg)
                return;
            // Stopped before the click so that the dialog is answered once. The timer is still
            // running its own slot here, so it is handed to deleteLater() instead of being deleted
            // directly.
            pTimer->stop();
            pTimer->deleteLater();
            // Read before the click, which closes the dialog. The list belongs to the calling
            // block and is captured by reference, so it has to live until Starten() has returned.
            gesehen = { text(*pDlg, Res::IDC_KB_VEKTOR_BREITE), text(*pDlg, Res::IDC_KB_VEKTOR_HOEHE) };
            setze(*pDlg, Res::IDC_KB_BREITE, u"2000"_s);
            setze(*pDlg, Res::IDC_KB_HOEHE, u"1000"_s);
            ctl<QCheckBox>(*pDlg, Res::IDC_KB_ORIGINAL)->setChecked(false);
            ctl<QPushButton>(*pDlg, bOk ? 1 : 2)->click();
        });
        pTimer->start();
    };
    {
        QStringList gesehen;
        FarbenPruefling dlg(&m_liste, ImagingDienste {});
        dlg.m_bVektorErlaubt = true;
        dlg.SetBild(pWmf);
        // Must come before Starten(), which does not return until the options dialog has been
        // answered.
        antworte(true, gesehen);
        ASSERT_TRUE(dlg.Starten());
        EXPECT_EQ(gesehen, (QStringList { u"96"_s, u"96"_s }));
        // 96 x 96 in the box of 2000 x 1000 is limited by the height, hence 1000 x 1000. The
        // settings keep the typed width of 2000, not the picture's 1000.
        EXPECT_EQ(dlg.BildGroesse(), QSize(1000, 1000));
        const QImage bild = dlg.QuellBild().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(bild.pixel(500, 500), 0xFFFF0000u) << "the metafile's red";
        EXPECT_EQ(ini("Breite"), 2000);
    }
    {
        QStringList gesehen;
        FarbenPruefling dlg(&m_liste, ImagingDienste {});
        dlg.m_bVektorErlaubt = true;
        dlg.SetBild(pWmf);
        antworte(false, gesehen);
        EXPECT_FALSE(dlg.Starten());
        // Two texts prove that the options dialog did open, so the false from Starten() comes from
        // "Abbrechen". Cancelling is no error, hence no message.
        EXPECT_EQ(gesehen.size(), 2);
        EXPECT_TRUE(m_feedback.shown.isEmpty());
    }
}
