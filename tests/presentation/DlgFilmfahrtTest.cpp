// The dialog "Filmerstellung (Filmfahrt)" on a generated picture file and an INI of its own: the
// preview's placement and factors, the X and Y fields following the frames and moving them,
// the key frames' boxes, resizing putting the frames back, the film size (its range check), the
// checks and the keys of a start, the pictures per second of the list and the film, and the
// screenshot with all four frames.

#include "presentation/DlgFilmfahrt.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/DrawArea.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// Counts what the work hands a film writer.
class FahrtZaehler final : public IFilmSchreiber
{
public:
    void Init(int nFps, bool) override { m_nFps = nFps; }
    bool CreateFilm(const QString& strPfad, const QImage& bild, int) override
    {
        m_strPfad = strPfad;
        m_groesse = bild.size();
        ++m_nBilder;
        return true;
    }
    bool AddBild(const QImage&, int, bool) override
    {
        if (m_nWarteMs > 0)
            QThread::msleep(m_nWarteMs);
        ++m_nBilder;
        return true;
    }
    bool BeendeBild() override { return true; }
    bool AddAudio(const QString&, bool*) override { return false; }
    void Close() override { }
    qint64 Bytes() const override { return 0; }

    int m_nFps = 0;
    std::atomic<int> m_nBilder { 0 }; ///< written on the work's writer thread
    int m_nWarteMs = 0; ///< each further picture takes this long
    QString m_strPfad;
    QSize m_groesse;
};

class DlgFilmfahrtTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
        m_ini = std::make_unique<PrivateProfile>(m_tmp.file(u"Korvinax.ini"_s));
        // A landscape picture of 1600 x 1200 with a colour ramp.
        QImage bild(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                bild.setPixel(x, y, qRgb(x * 255 / 1599, y * 255 / 1199, 120));
        const QString strPfad = m_tmp.file(u"fahrt_bild.png"_s);
        ASSERT_TRUE(bild.save(strPfad, "PNG"));
        m_bild.SetText(strPfad, CBild::TEXT_DATEINAME);
        m_bild.SetBildSize(1600, 1200);
    }

    std::unique_ptr<CDlgFilmfahrt> Dialog()
    {
        CDlgFilmfahrt::Anschluss a;
        a.pIni = m_ini.get();
        a.pSchreiber = &m_zaehler;
        a.frageOptionen = [this](QWidget*, AviOptionen& o) {
            ++m_nGefragt;
            o.nKomprimierer = AviOptionen::MOTION_JPEG;
            return true;
        };
        a.filmAnzeigen = [this](const QString& p) { m_log << u"Player "_s + p; };
        auto dlg = std::make_unique<CDlgFilmfahrt>(std::move(a));
        dlg->SetBild(&m_bild);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }

    template<class T> static T* Ctl(QWidget& dlg, int nId) { return dlg.findChild<T*>(u"ctl_%1"_s.arg(nId)); }
    static void Eingeben(QWidget& dlg, int nId, const QString& text)
    {
        QLineEdit* p = Ctl<QLineEdit>(dlg, nId);
        p->setText(text);
        emit p->editingFinished();
    }
    static CRect Rechteck(CDlgFilmfahrt& dlg, int nKey)
    {
        const CNewRectTracker* p = dlg.DrawArea().Tracker().FindTracker(nKey);
        return p ? p->m_rect : CRect(-1, -1, -1, -1);
    }

    TempTree m_tmp;
    RecordingFeedback m_feedback;
    std::unique_ptr<PrivateProfile> m_ini;
    CBild m_bild;
    FahrtZaehler m_zaehler;
    int m_nGefragt = 0;
    QStringList m_log;
};

std::string FahrtDlgText(const CRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", "
        + std::to_string(r.bottom) + ")";
}

// The preview fills the area less 4 pixels, centred; the frames start on their squares at the
// film's proportions, the key frames only with their boxes; resizing puts them back.
TEST_F(DlgFilmfahrtTest, PreviewFramesAndResizing)
{
    auto dlg = Dialog();
    EXPECT_EQ(dlg->windowTitle(), u"Filmerstellung (Filmfahrt)"_s);
    EXPECT_EQ(m_bild.GetBitmap(), nullptr) << "loaded for the preview only";
    const QRect area = dlg->DrawArea().rect();
    const QRect bild = dlg->ImageRect();
    EXPECT_TRUE(bild.width() == area.width() - 8 || bild.height() == area.height() - 8);
    EXPECT_NEAR(double(bild.width()) / bild.height(), 4.0 / 3.0, 0.01);
    EXPECT_EQ(bild.left(), (area.width() - bild.width()) / 2);
    EXPECT_EQ(bild.top(), (area.height() - bild.height()) / 2);
    EXPECT_DOUBLE_EQ(dlg->FaktorX(), 1600.0 / bild.width());
    EXPECT_DOUBLE_EQ(dlg->FaktorY(), 1200.0 / bild.height());
    // TV 16:9 from the INI's default: 50 x 50 squares become 16:9 by their height.
    EXPECT_EQ(dlg->FilmGroesse(), QSize(1024, 576));
    EXPECT_TRUE(Ctl<QRadioButton>(*dlg, 2851)->isChecked());
    EXPECT_EQ(dlg->DrawArea().Tracker().GetCount(), 2);
    const int l = bild.left(), t = bild.top();
    EXPECT_EQ(FahrtDlgText(Rechteck(*dlg, 1)), FahrtDlgText(CRect(l, t, l + 89, t + 50)));
    EXPECT_EQ(FahrtDlgText(Rechteck(*dlg, 2)), FahrtDlgText(CRect(l + 20, t + 20, l + 109, t + 70)));
    Ctl<QCheckBox>(*dlg, 3000)->setChecked(true);
    Ctl<QCheckBox>(*dlg, 3002)->setChecked(true);
    EXPECT_EQ(FahrtDlgText(Rechteck(*dlg, 4)), FahrtDlgText(CRect(l + 40, t + 40, l + 129, t + 90)));
    EXPECT_EQ(FahrtDlgText(Rechteck(*dlg, 8)), FahrtDlgText(CRect(l + 60, t + 60, l + 149, t + 110)));
    EXPECT_EQ(dlg->DrawArea().Tracker().FindTracker(8)->m_crPen, ColorRef::fromRgb(0, 155, 255));
    Ctl<QCheckBox>(*dlg, 3002)->setChecked(false);
    EXPECT_EQ(dlg->DrawArea().Tracker().FindTracker(8), nullptr);
    Ctl<QCheckBox>(*dlg, 3002)->setChecked(true);

    // TV 4:3 refits them.
    Ctl<QRadioButton>(*dlg, 2850)->setChecked(true);
    EXPECT_EQ(FahrtDlgText(Rechteck(*dlg, 1)), FahrtDlgText(CRect(l, t, l + 67, t + 50)));

    // Moved frames go back to their squares when the dialog grows.
    dlg->DrawArea().Tracker().SetTrackerPos(1, l + 100, 1);
    dlg->DrawArea().Tracker().SetTrackerPos(4, t + 90, 2);
    dlg->resize(dlg->width() + 200, dlg->height() + 120);
    QApplication::processEvents();
    const QRect neu = dlg->ImageRect();
    EXPECT_GT(neu.width(), bild.width());
    const int nl = neu.left(), nt = neu.top();
    EXPECT_EQ(FahrtDlgText(Rechteck(*dlg, 1)), FahrtDlgText(CRect(nl, nt, nl + 67, nt + 50)));
    EXPECT_EQ(FahrtDlgText(Rechteck(*dlg, 2)), FahrtDlgText(CRect(nl + 20, nt + 20, nl + 87, nt + 70)));
    EXPECT_EQ(FahrtDlgText(Rechteck(*dlg, 4)), FahrtDlgText(CRect(nl + 40, nt + 40, nl + 107, nt + 90)));
    EXPECT_EQ(FahrtDlgText(Rechteck(*dlg, 8)), FahrtDlgText(CRect(nl + 60, nt + 60, nl + 127, nt + 110)));
    // The column of frames moved right, the settings down; the area grew both ways.
    EXPECT_EQ(dlg->DrawArea().width(), area.width() + 200);
    EXPECT_EQ(dlg->DrawArea().height(), area.height() + 120);
    EXPECT_TRUE(SaveScreenshot(*dlg, u"Filmfahrt"_s));
}

// A frame moved writes its X and Y (picture pixels) and the information line; a typed X or Y
// moves the frame; an X past the picture's right keeps the frame inside.
TEST_F(DlgFilmfahrtTest, FieldsFollowTheFramesAndMoveThem)
{
    auto dlg = Dialog();
    CMultiTracker& tracker = dlg->DrawArea().Tracker();
    const QRect bild = dlg->ImageRect();
    const double fx = dlg->FaktorX(), fy = dlg->FaktorY();
    const auto runden = [](double d) { return int(d + 0.5); };

    tracker.SetTrackerPos(2, bild.left() + 37, 1);
    tracker.SetTrackerPos(2, bild.top() + 23, 2);
    const CRect r = Rechteck(*dlg, 2);
    EXPECT_EQ(Ctl<QLineEdit>(*dlg, 2704)->text(), QString::number(runden((r.left - bild.left()) * fx)));
    EXPECT_EQ(Ctl<QLineEdit>(*dlg, 2705)->text(), QString::number(runden((r.top - bild.top()) * fy)));
    const int w = runden(fx * r.Width()), h = runden(fy * r.Height());
    EXPECT_EQ(Ctl<QLabel>(*dlg, 1122)->text(),
        QString::asprintf("x=%d, y=%d, Breite=%d, Höhe=%d, Zoom=%0.3f", runden((r.left - bild.left()) * fx),
            runden((r.top - bild.top()) * fy), w, h, (1024.0 / w + 576.0 / h) / 2));
    // The start frame's fields stay as they were.
    EXPECT_EQ(Ctl<QLineEdit>(*dlg, 2692)->text(), u"0"_s);

    struct Fall
    {
        int nFeld;
        QString wert;
        int nKey;
        bool bX;
    };
    const Fall faelle[] = {
        { 2692, u"1000"_s, 1, true },
        { 2693, u"300"_s, 1, false },
        { 2704, u"12"_s, 2, true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nFeld);
        Eingeben(*dlg, f.nFeld, f.wert);
        const CRect n = Rechteck(*dlg, f.nKey);
        if (f.bX)
            EXPECT_EQ(n.left, runden(f.wert.toInt() / fx) + bild.left());
        else
            EXPECT_EQ(n.top, runden(f.wert.toInt() / fy) + bild.top());
    }
    // Past the right edge the frame stops at the picture's edge and the field tells where.
    Eingeben(*dlg, 2692, u"5000"_s);
    EXPECT_EQ(Rechteck(*dlg, 1).right, bild.right() + 1);
    EXPECT_EQ(
        Ctl<QLineEdit>(*dlg, 2692)->text().toInt(), runden((Rechteck(*dlg, 1).left - bild.left()) * fx));
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

// The own film size: 16 to 8192 (a width of 0 would leave the frames nothing to fit to), the
// pictures per second only there; the list and the film count with the same value.
TEST_F(DlgFilmfahrtTest, FilmSizeRangeAndPicturesPerSecond)
{
    auto dlg = Dialog();
    Ctl<QLineEdit>(*dlg, 8002)->setText(m_tmp.file(u"filme/neu/Fahrt"_s));
    EXPECT_FALSE(Ctl<QLineEdit>(*dlg, 1496)->isEnabled());
    EXPECT_FALSE(Ctl<QLineEdit>(*dlg, 2859)->isEnabled());
    Ctl<QRadioButton>(*dlg, 8001)->setChecked(true);
    EXPECT_TRUE(Ctl<QLineEdit>(*dlg, 2859)->isEnabled());
    EXPECT_EQ(dlg->FilmGroesse(), QSize(800, 600));
    const QString bereich = StringTable::format(Res::IDS_GANZE_ZAHL_ZWISCHEN, { 16, 8192 });
    for (const QString& breite : { u"0"_s, u"15"_s, u"8193"_s, u"abc"_s }) {
        SCOPED_TRACE(qPrintable(breite));
        m_feedback.shown.clear();
        Eingeben(*dlg, 1496, breite);
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(m_feedback.shown[0].second, bereich);
        EXPECT_EQ(dlg->FilmGroesse(), QSize(800, 600));
        m_feedback.shown.clear();
        Ctl<QPushButton>(*dlg, 2849)->click();
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(m_feedback.shown[0].second, bereich);
        EXPECT_EQ(m_zaehler.m_nBilder, 0);
    }
    Eingeben(*dlg, 1496, u"320"_s);
    Eingeben(*dlg, 1497, u"240"_s);
    EXPECT_EQ(dlg->FilmGroesse(), QSize(320, 240));

    // 50 per second in the own size: the list and the film at 50.
    m_feedback.shown.clear();
    Ctl<QLineEdit>(*dlg, 2859)->setText(u"50"_s);
    Ctl<QPushButton>(*dlg, 2849)->click();
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_EQ(m_zaehler.m_nFps, 50);
    EXPECT_EQ(m_zaehler.m_nBilder, 250);
    EXPECT_EQ(m_zaehler.m_groesse, QSize(320, 240));
    // The field keeps 50, but a TV size counts and writes with 25.
    Ctl<QRadioButton>(*dlg, 2851)->setChecked(true);
    m_zaehler.m_nBilder = 0;
    m_feedback.answer = CRueckmeldung::IDYES;
    Ctl<QPushButton>(*dlg, 2849)->click();
    EXPECT_EQ(m_zaehler.m_nFps, 25);
    EXPECT_EQ(m_zaehler.m_nBilder, 125);
    EXPECT_EQ(dlg->LetzteFps(), 25);
    EXPECT_EQ(m_zaehler.m_groesse, QSize(1024, 576));
}

// A start: the name gets ".avi", the missing folders are made, the keys written, the compression
// asked first, the progress shown; the checks before it stop with their boxes.
TEST_F(DlgFilmfahrtTest, StartChecksNameFolderAndStoresTheKeys)
{
    auto dlg = Dialog();
    struct Fall
    {
        const char* name;
        QString strDatei, strStand;
        QString meldung;
    };
    const Fall faelle[] = {
        { "kein Name", QString(), u"1"_s, u"Kein Dateiname angegeben"_s },
        { "Standzeit negativ", m_tmp.file(u"a.avi"_s), u"-1"_s,
            u"Bitte geben Sie eine Zeit zwischen 0 und 3600 Sekunden ein."_s },
        { "Standzeit keine Zahl", m_tmp.file(u"a.avi"_s), u"lang"_s,
            u"Bitte geben Sie eine Zeit zwischen 0 und 3600 Sekunden ein."_s },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.shown.clear();
        Ctl<QLineEdit>(*dlg, 8002)->setText(f.strDatei);
        Ctl<QLineEdit>(*dlg, 2694)->setText(f.strStand);
        Ctl<QPushButton>(*dlg, 2849)->click();
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(m_feedback.shown[0].second, f.meldung);
        EXPECT_EQ(m_nGefragt, 0);
        EXPECT_EQ(m_zaehler.m_nBilder, 0);
    }
    m_feedback.shown.clear();
    Ctl<QLineEdit>(*dlg, 2694)->setText(u"0,5"_s);
    Ctl<QComboBox>(*dlg, 3115)->setCurrentIndex(3);
    const int nModus = Ctl<QComboBox>(*dlg, 3115)->currentData().toInt();
    const QString strOrdner = m_tmp.file(u"filme/2026/Sommer"_s);
    Ctl<QLineEdit>(*dlg, 8002)->setText(strOrdner + u"/Fahrt"_s);
    // "Film anzeigen" before the film exists shows nothing.
    Ctl<QPushButton>(*dlg, 2856)->click();
    EXPECT_TRUE(m_log.isEmpty());
    Ctl<QPushButton>(*dlg, 2849)->click();
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_TRUE(QDir(strOrdner).exists());
    const QString strAvi = strOrdner + u"/Fahrt.avi"_s;
    EXPECT_EQ(Ctl<QLineEdit>(*dlg, 8002)->text(), strAvi);
    EXPECT_EQ(m_zaehler.m_strPfad, strAvi);
    EXPECT_EQ(m_nGefragt, 1);
    // 13 of the start (0.5 s rounded up), 75 moving steps, 25 of the end.
    EXPECT_EQ(m_zaehler.m_nBilder, 113);
    EXPECT_TRUE(dlg->Ergebnis().bOk);
    EXPECT_EQ(Ctl<QProgressBar>(*dlg, 2852)->value(), 113);
    EXPECT_EQ(Ctl<QLabel>(*dlg, 1167)->text(), u"113 von 113"_s);
    EXPECT_EQ(Ctl<QLabel>(*dlg, 1302)->text(), QString());
    const auto key
        = [this](const char* k) { return m_ini->GetString(u"Filmfahrt"_s, QString::fromLatin1(k), {}); };
    EXPECT_EQ(key("Datei"), strAvi);
    EXPECT_EQ(key("Filmgroesse"), u"1"_s);
    EXPECT_EQ(key("Breite"), u"800"_s);
    EXPECT_EQ(key("Hoehe"), u"600"_s);
    EXPECT_EQ(key("Interpolationsmode"), QString::number(nModus));
    EXPECT_EQ(m_bild.GetBitmap(), nullptr) << "loaded for the film only";

    // An existing film kept when the user says no.
    m_zaehler.m_nBilder = 0;
    m_feedback.answer = CRueckmeldung::IDNO;
    QFile(strAvi).open(QIODevice::WriteOnly);
    Ctl<QPushButton>(*dlg, 2849)->click();
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].second,
        u"Die Datei: %1\nist bereits vorhanden.\nSoll sie überschrieben werden?"_s.arg(strAvi));
    EXPECT_EQ(m_zaehler.m_nBilder, 0);
    Ctl<QPushButton>(*dlg, 2856)->click();
    EXPECT_EQ(m_log, QStringList { u"Player "_s + strAvi });
    // Tool tips and the INI read back by a new dialog.
    EXPECT_EQ(Ctl<QPushButton>(*dlg, 3102)->toolTip(), u"Datei suchen."_s);
    EXPECT_EQ(Ctl<QComboBox>(*dlg, 3115)->toolTip(), u"Mit dieser Methode wird das neue Bild gebildet"_s);
    dlg.reset();
    auto zweiter = Dialog();
    EXPECT_EQ(Ctl<QLineEdit>(*zweiter, 8002)->text(), strAvi);
    EXPECT_EQ(Ctl<QComboBox>(*zweiter, 3115)->currentData().toInt(), nModus);

    // The picture's file gone since the dialog opened: no film, the box names the file.
    const QString strWeg = m_tmp.file(u"weg.png"_s);
    m_bild.SetText(strWeg, CBild::TEXT_DATEINAME);
    m_feedback.shown.clear();
    m_zaehler.m_nBilder = 0;
    Ctl<QLineEdit>(*zweiter, 8002)->setText(m_tmp.file(u"neu.avi"_s));
    Ctl<QPushButton>(*zweiter, 2849)->click();
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].second,
        u"Das Bild \"%1\" kann nicht geladen werden: es wird kein Film erstellt."_s.arg(strWeg));
    EXPECT_EQ(m_zaehler.m_nBilder, 0);
}

// Esc while the film is made ends it after the picture under way; meanwhile "Erstellen" and "Film
// anzeigen" are disabled and the hint tells how to cancel; afterwards Enter does nothing and Esc
// closes. "..." takes the chosen path.
TEST_F(DlgFilmfahrtTest, EscWhileWorkingEndsTheFilmAndTheDialogIsIdleAgain)
{
    m_zaehler.m_nWarteMs = 20;
    CDlgFilmfahrt::Anschluss a;
    a.pIni = m_ini.get();
    a.pSchreiber = &m_zaehler;
    a.frageOptionen = [](QWidget*, AviOptionen&) { return true; };
    a.dateiWaehlen = [this](QWidget*, const QString& strAlt) {
        m_log << u"gewählt nach "_s + strAlt;
        return m_tmp.file(u"gewaehlt.avi"_s);
    };
    CDlgFilmfahrt dlg(std::move(a));
    dlg.SetBild(&m_bild);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    Ctl<QLineEdit>(dlg, 8002)->setText(u"alt.avi"_s);
    Ctl<QPushButton>(dlg, 3102)->click();
    EXPECT_EQ(m_log, QStringList { u"gewählt nach alt.avi"_s });
    EXPECT_EQ(Ctl<QLineEdit>(dlg, 8002)->text(), m_tmp.file(u"gewaehlt.avi"_s));

    // Esc once five pictures are written (the pump serves this timer while the film is made).
    QStringList waehrend;
    QTimer warten;
    warten.setInterval(10);
    QObject::connect(&warten, &QTimer::timeout, &dlg, [&] {
        if (m_zaehler.m_nBilder < 5)
            return;
        warten.stop();
        waehrend << Ctl<QLabel>(dlg, 1302)->text();
        for (int nId : { 2849, 2856 })
            if (Ctl<QPushButton>(dlg, nId)->isEnabled())
                waehrend << u"frei %1"_s.arg(nId);
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    warten.start();
    Ctl<QPushButton>(dlg, 2849)->click();
    EXPECT_EQ(waehrend, QStringList { u"Abbrechen mit Taste Esc"_s });
    EXPECT_TRUE(dlg.Ergebnis().bAbgebrochen);
    EXPECT_GE(dlg.Ergebnis().nBilder, 5);
    EXPECT_LT(dlg.Ergebnis().nBilder, 125);
    EXPECT_EQ(m_zaehler.m_nBilder, dlg.Ergebnis().nBilder);
    EXPECT_FALSE(dlg.IstAktiv());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Ctl<QLabel>(dlg, 1302)->text(), QString());
    for (int nId : { 2849, 2856, int(CRueckmeldung::IDCANCEL) })
        EXPECT_TRUE(Ctl<QPushButton>(dlg, nId)->isEnabled()) << nId;
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace
