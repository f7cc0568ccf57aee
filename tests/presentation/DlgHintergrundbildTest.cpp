// The wallpaper dialog "Hintergrundbild": which question it asks for a picture and a screen, the
// bitmap each choice writes (read back from the file), the style handed to the desktop (a
// recording setter, never the real desktop) and the message of every failure.

#include "presentation/DlgHintergrundbild.h"

#include "core/diag/Rueckmeldung.h"
#include "core/record/Bild.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using Stil = CDesktopHintergrund::Stil;
using Ergebnis = CDesktopHintergrund::Ergebnis;

namespace {

/// One call of the setter: the file and the style.
struct Aufruf
{
    QString strDatei;
    Stil stil;
};

class DlgHintergrundbildTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
    }

    /// A picture of `groesse` on file: blue, with red rows 100 to 109 and 890 to 899 (of a
    /// 1000-row picture) and a green column at the left edge, so a cut shows in the bitmap.
    CBild* Bild(const QSize& groesse)
    {
        QImage bild(groesse, QImage::Format_RGB32);
        bild.fill(qRgb(0, 0, 255));
        for (int y = 0; y < bild.height(); ++y) {
            const bool bRot = (y >= 100 && y < 110) || (y >= 890 && y < 900);
            for (int x = 0; x < bild.width(); ++x)
                if (bRot)
                    bild.setPixel(x, y, qRgb(255, 0, 0));
            for (int x = 0; x < 8; ++x)
                bild.setPixel(x, y, qRgb(0, 255, 0));
        }
        const QString strPfad = m_tmp.file(u"bild_%1x%2.png"_s.arg(groesse.width()).arg(groesse.height()));
        EXPECT_TRUE(bild.save(strPfad, "PNG"));
        m_bild.SetText(strPfad, CBild::TEXT_DATEINAME);
        m_bild.SetBildSize(groesse.width(), groesse.height());
        return &m_bild;
    }

    CDlgHintergrundbild::Anschluss Anschluss(const QSize& schirm, Ergebnis ergebnis = Ergebnis::Gesetzt)
    {
        CDlgHintergrundbild::Anschluss a;
        a.bildschirm = schirm;
        a.strOrdner = m_tmp.mkdir(u"daten"_s);
        a.setzen = [this, ergebnis](const QString& strDatei, Stil stil, QString* pGrund) {
            m_aufrufe.append({ strDatei, stil });
            if (ergebnis == Ergebnis::Fehler && pGrund)
                *pGrund = u"Der Schreibtisch sagt nein."_s;
            return ergebnis;
        };
        return a;
    }

    QString Datei() const { return m_tmp.file(u"daten/Korvinax.bmp"_s); }

    /// Runs the dialog and answers it with way `nArt` and OK (no answer: -1), optionally
    /// taking a screenshot first.
    int Waehle(CDlgHintergrundbild& dlg, int nArt, const QString& strScreenshot = QString())
    {
        bool bGezeigt = false;
        // A timer of this call: when no dialog shows, it must not fire in a later one.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* pOffen = qobject_cast<CDlgHintergrundbild*>(QApplication::activeModalWidget());
            if (!pOffen)
                return;
            bGezeigt = true;
            if (!strScreenshot.isEmpty()) {
                EXPECT_TRUE(SaveScreenshot(*pOffen, strScreenshot));
            }
            if (nArt < 0) {
                pOffen->reject();
                return;
            }
            pOffen->Radio(nArt)->click();
            pOffen->findChild<QPushButton*>(u"ctl_1"_s)->click();
        });
        timer.start(0);
        const int nErgebnis = dlg.DoModal();
        m_bGezeigt = bGezeigt;
        return nErgebnis;
    }

    RecordingFeedback m_feedback;
    TempTree m_tmp;
    CBild m_bild;
    QList<Aufruf> m_aufrufe;
    bool m_bGezeigt = false;
};

TEST_F(DlgHintergrundbildTest, APictureOfTheScreensProportionsIsSetWithoutAQuestion)
{
    CDlgHintergrundbild dlg(Anschluss(QSize(1024, 768)));
    dlg.m_pBild = Bild(QSize(1600, 1200));
    EXPECT_EQ(Waehle(dlg, -1), 0);
    EXPECT_FALSE(m_bGezeigt);
    const QImage geschrieben(Datei());
    EXPECT_EQ(geschrieben.size(), QSize(1024, 768));
    EXPECT_EQ(QImageReader(Datei()).format(), "bmp");
    ASSERT_EQ(m_aufrufe.size(), 1);
    EXPECT_EQ(m_aufrufe[0].strDatei, Datei());
    EXPECT_EQ(m_aufrufe[0].stil, Stil::Zentriert);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    // The picture was loaded only for this and is freed again.
    EXPECT_EQ(m_bild.GetBitmap(), nullptr);
}

TEST_F(DlgHintergrundbildTest, AnalyseNamesTheBorderTheCutAndTheOwnSize)
{
    const struct
    {
        QSize bild;
        QSize schirm;
        QString rand;
        QString verschnitt;
    } faelle[] = {
        { { 1000, 1000 }, { 1280, 1024 }, u"Bild mit Rand rechts und links jeweils 128 Pixel (20 %)"_s,
            u"Bild mit Verschnitt oben und unten jeweils 128 Pixel (25 %)"_s },
        { { 2000, 500 }, { 1280, 1024 }, u"Bild mit Rand oben und unten jeweils 352 Pixel (68 %)"_s,
            u"Bild mit Verschnitt rechts und links jeweils 1408 Pixel (220 %)"_s },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.bild.width());
        CDlgHintergrundbild dlg(Anschluss(f.schirm));
        dlg.m_pBild = Bild(f.bild);
        EXPECT_FALSE(dlg.Analyse());
        EXPECT_EQ(dlg.Radio(1)->text(), f.rand);
        EXPECT_EQ(dlg.Radio(0)->text(), f.verschnitt);
        EXPECT_EQ(dlg.Radio(3)->text(),
            u"Originalgröße (%1 * %2) beibehalten, Bilder nebeneinander darstellen "_s.arg(f.bild.width())
                .arg(f.bild.height()));
        EXPECT_EQ(dlg.Radio(2)->text(), u"Bild strecken, das Bild wird dadurch verzerrt"_s);
        EXPECT_EQ(dlg.Radio(4)->text(), u"Ohne Hintergrundbild"_s);
    }
}

TEST_F(DlgHintergrundbildTest, EachChoiceWritesItsBitmapAndSetsItsStyle)
{
    const struct
    {
        int nArt;
        QSize ziel;
        Stil stil;
        QRect quelle;
    } faelle[] = {
        { 0, { 1280, 1024 }, Stil::Zentriert, QRect(0, 100, 1000, 800) },
        { 1, { 1024, 1024 }, Stil::Zentriert, QRect(0, 0, 1000, 1000) },
        { 2, { 1280, 1024 }, Stil::Zentriert, QRect(0, 0, 1000, 1000) },
        { 3, { 1000, 1000 }, Stil::Gekachelt, QRect(0, 0, 1000, 1000) },
        { 4, { 1024, 1024 }, Stil::Ohne, QRect(0, 0, 1000, 1000) },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nArt);
        const CDlgHintergrundbild::Aufbau aufbau
            = CDlgHintergrundbild::Berechne(f.nArt, QSize(1000, 1000), QSize(1280, 1024));
        EXPECT_EQ(aufbau.quelle, f.quelle);
        EXPECT_EQ(aufbau.ziel, f.ziel);
        EXPECT_EQ(aufbau.bGekachelt, f.nArt == 3);

        QFile::remove(Datei());
        m_aufrufe.clear();
        CDlgHintergrundbild dlg(Anschluss(QSize(1280, 1024)));
        dlg.m_pBild = Bild(QSize(1000, 1000));
        EXPECT_EQ(Waehle(dlg, f.nArt, f.nArt == 0 ? u"Hintergrundbild"_s : QString()), QDialog::Accepted);
        EXPECT_TRUE(m_bGezeigt);
        const QImage geschrieben(Datei());
        EXPECT_EQ(geschrieben.size(), f.ziel);
        ASSERT_EQ(m_aufrufe.size(), 1);
        EXPECT_EQ(m_aufrufe[0].stil, f.stil);
        // Without wallpaper the desktop gets no file, though the bitmap was written.
        EXPECT_EQ(m_aufrufe[0].strDatei, f.stil == Stil::Ohne ? QString() : Datei());
        EXPECT_EQ(dlg.m_csDatei, Datei());
        EXPECT_TRUE(m_feedback.shown.isEmpty());
    }
}

// The cut of the covering choice takes the announced share of the picture's own rows: rows 100
// to 900 of the picture fill the screen, so its red marker rows 100 to 109 and 890 to 899 lie
// at the very top and bottom, stretched by 1024 / 800, and the proportions stay.
TEST_F(DlgHintergrundbildTest, TheCutKeepsThePicturesProportions)
{
    CDlgHintergrundbild dlg(Anschluss(QSize(1280, 1024)));
    dlg.m_pBild = Bild(QSize(1000, 1000));
    ASSERT_EQ(Waehle(dlg, 0), QDialog::Accepted);
    const QImage geschrieben = QImage(Datei()).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(geschrieben.size(), QSize(1280, 1024));
    const auto rot = [&](int y) {
        return qRed(geschrieben.pixel(640, y)) > 200 && qBlue(geschrieben.pixel(640, y)) < 60;
    };
    const auto blau = [&](int y) {
        return qBlue(geschrieben.pixel(640, y)) > 200 && qRed(geschrieben.pixel(640, y)) < 60;
    };
    for (int y : { 0, 5, 10 })
        EXPECT_TRUE(rot(y)) << y;
    for (int y : { 16, 512, 1006 })
        EXPECT_TRUE(blau(y)) << y;
    for (int y : { 1013, 1018, 1023 })
        EXPECT_TRUE(rot(y)) << y;
    // No column is cut: the green edge of 8 picture pixels is 10 screen pixels wide.
    EXPECT_GT(qGreen(geschrieben.pixel(5, 512)), 200);
    EXPECT_LT(qGreen(geschrieben.pixel(14, 512)), 60);
}

TEST_F(DlgHintergrundbildTest, EveryFailureIsReportedAndNothingIsSetAfterOne)
{
    const struct
    {
        const char* name;
        bool bBildFehlt;
        bool bOrdnerIstDatei;
        Ergebnis ergebnis;
        int nArt; ///< the message box's kind
        QString text;
        int nAufrufe;
    } faelle[] = {
        { "Bild fehlt", true, false, Ergebnis::Gesetzt, CRueckmeldung::ART_FEHLER,
            u"Das Hintergrundbild konnte nicht gesetzt werden.\nDas Bild \"%1\" kann nicht geladen werden."_s,
            0 },
        { "nicht schreibbar", false, true, Ergebnis::Gesetzt, CRueckmeldung::ART_FEHLER,
            u"Das Hintergrundbild konnte nicht gesetzt werden.\nDie Datei \"%2\" kann nicht geschrieben werden."_s,
            0 },
        { "Desktop lehnt ab", false, false, Ergebnis::Fehler, CRueckmeldung::ART_FEHLER,
            u"Das Hintergrundbild konnte nicht gesetzt werden.\nDer Schreibtisch sagt nein."_s, 1 },
        { "unbekannter Desktop", false, false, Ergebnis::NichtUnterstuetzt, CRueckmeldung::ART_AUSRUFEZEICHEN,
            u"Diese Arbeitsoberfläche erlaubt kein Setzen des Hintergrundbildes."_s, 1 },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.shown.clear();
        m_aufrufe.clear();
        CDlgHintergrundbild::Anschluss a = Anschluss(QSize(1024, 768), f.ergebnis);
        CBild* pBild = Bild(QSize(1600, 1200));
        if (f.bBildFehlt)
            pBild->SetText(m_tmp.file(u"fehlt.png"_s), CBild::TEXT_DATEINAME);
        if (f.bOrdnerIstDatei)
            a.strOrdner = m_tmp.write(u"keinordner"_s, "x");
        const QString strDatei = a.strOrdner + u"/Korvinax.bmp"_s;
        CDlgHintergrundbild dlg(std::move(a));
        dlg.m_pBild = pBild;
        EXPECT_EQ(Waehle(dlg, -1), 0);
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(m_feedback.shown[0].first, f.nArt);
        EXPECT_EQ(m_feedback.shown[0].second,
            QString(f.text).replace(u"%1"_s, pBild->GetBildPath()).replace(u"%2"_s, strDatei));
        EXPECT_EQ(m_aufrufe.size(), f.nAufrufe);
    }
}

} // namespace
