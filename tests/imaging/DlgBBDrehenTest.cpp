// "Mehrere Bilder drehen" on real widgets offscreen, over a picture document that stores new
// pictures in a temporary folder and appends them to the shown list: the scope radios and their
// counts; every turn and mirror of an asymmetric 3 x 2 PNG against QTransform references; unchanged
// copies; each picture's own format, a fixed row and the extension rule; metafiles skipped with the
// progress counting only what took part; a cancel after the third picture; a database folder
// made read-only during the run (one error list, no box per picture); a tool tip during the run.

#include "imaging/DlgBBDrehen.h"
#include "core/image/BildEncoder.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DrehLauf.h"
#include "imaging/ImagingIds.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/platform/wmf/WmfTestDatei.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/FakeBildDokument.h"
#include "tests/support/RecordingFeedback.h"
#include "ui/controls/MyBitmapCtrl.h"
#include "ui/work/DlgProgress.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QTransform>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolTip>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

/// The document of these tests: keys count up, new pictures join the shown list (as the real
/// document does), and a test may act when a picture joined.
class DrehDokument : public FakeBildDokument
{
public:
    CBildArray* pListe = nullptr;
    std::function<void(int nNeu)> beimAnhaengen;
    int nAngehaengt = 0;

    qint64 AddBild(CBild& bild) override
    {
        nextKey = nextKey == 0 ? 1 : nextKey + 1;
        return FakeBildDokument::AddBild(bild);
    }
    void AppendBild(std::unique_ptr<CBild> bild) override
    {
        pListe->Add(bild.release());
        ++nAngehaengt;
        if (beimAnhaengen)
            beimAnhaengen(nAngehaengt);
    }
};

class DlgBBDrehenTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        m_pIni = std::make_unique<PrivateProfile>(m_tmp.filePath(u"Korvinax.ini"_s));
        m_strDb = m_tmp.filePath(u"db"_s);
        QDir().mkpath(m_strDb);
        m_dok.root = m_strDb;
        m_dok.folders = { { QString(), m_strDb } };
        m_dok.keepsCopies = true;
        m_dok.pListe = &m_liste;
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_pIni.get();
            s.document.pictureDocument = &m_dok;
            s.ui.feedback = &m_feedback;
            s.settings.progressInterval = 0;
        });
    }
    void TearDown() override
    {
        ::chmod(QFile::encodeName(m_strDb).constData(), 0755);
        m_liste.DeleteAll();
        CoreServicesFixture::TearDown();
    }

    /// Writes `bild` as `name` beside the database and appends a picture of it to the list.
    CBild* neuesBild(const QString& name, const QImage& bild, bool bMarkiert = false, int nQualitaet = -1)
    {
        const QString pfad = m_tmp.filePath(name);
        EXPECT_TRUE(bild.save(pfad, nullptr, nQualitaet)) << qPrintable(pfad);
        return bildMitDatei(pfad, bild.size(), bMarkiert);
    }
    CBild* bildMitDatei(const QString& pfad, QSize groesse, bool bMarkiert = false)
    {
        auto* p = new CBild;
        p->SetText(pfad, CBild::TEXT_DATEINAME);
        p->SetText(u"Bild %1"_s.arg(m_liste.GetSize() + 1), CBild::TEXT_BESCHREIBUNG);
        p->SetBildSize(groesse.width(), groesse.height());
        p->SetExtention(pfad.mid(pfad.lastIndexOf(u'.') + 1));
        if (bMarkiert)
            p->m_nFlags |= CBild::FLAG_SELECTED;
        m_liste.Add(p);
        return p;
    }
    QString wmfDatei(const QString& name)
    {
        QFile f(m_tmp.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WmfTestDatei::Rechteck(1440, 1440, 1440, 0x000000FFu));
        return f.fileName();
    }
    /// A picture whose every pixel differs: no turn or mirror maps it onto another.
    static QImage asymmetrisch(int w, int h)
    {
        QImage bild(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bild.setPixel(x, y, qRgb(40 + 60 * x, 30 + 90 * y, 200 - 20 * (x + y)));
        return bild;
    }
    /// A smooth, nearly grey picture, on which a JPEG round trip at a high quality stays close.
    static QImage verlauf(int w, int h)
    {
        QImage bild(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bild.setPixel(x, y,
                    qRgb(60 + x * 60 / w + y * 30 / h, 70 + x * 60 / w + y * 30 / h,
                        80 + x * 60 / w + y * 30 / h));
        return bild;
    }

    /// The dialog started as exec would start it, shown, without its modal loop.
    std::unique_ptr<CDlgBBDrehen> gestartet()
    {
        struct Offen : CDlgBBDrehen
        {
            using CDlgBBDrehen::CDlgBBDrehen;
            using CDlgBBDrehen::OnInitDialog;
        };
        auto dlg = std::make_unique<Offen>(&m_liste, ImagingDienste {});
        dlg->OnInitDialog();
        dlg->show();
        return dlg;
    }
    template<typename T> static T* ctl(QWidget& dlg, int nID)
    {
        return dlg.findChild<T*>(u"ctl_%1"_s.arg(nID));
    }
    /// Sets the controls as a user would and starts the run with "Import in Datenbank".
    static void laufen(CDlgBBDrehen& dlg, int nDrehung, bool bX, bool bY, int nFormat)
    {
        const int ids[] = { Res::IDC_DR_KEINE, Res::IDC_DR_90, Res::IDC_DR_180, Res::IDC_DR_270 };
        ctl<QRadioButton>(dlg, ids[nDrehung])->click();
        for (auto [nID, bAn] :
            { std::pair { Res::IDC_DR_SPIEGEL_X, bX }, std::pair { Res::IDC_DR_SPIEGEL_Y, bY } })
            if (ctl<QCheckBox>(dlg, nID)->isChecked() != bAn)
                ctl<QCheckBox>(dlg, nID)->click();
        auto* pFormat = ctl<QComboBox>(dlg, Res::IDC_DR_FORMAT);
        pFormat->setCurrentIndex(pFormat->findData(nFormat));
        ctl<QPushButton>(dlg, Res::IDC_BB_IMPORT)->click();
    }
    /// The new pictures (behind the `nQuellen` sources of the list).
    QList<CBild*> neue(qsizetype nQuellen) const
    {
        QList<CBild*> bilder;
        for (qsizetype i = nQuellen; i < m_liste.GetSize(); ++i)
            bilder.append(m_liste.GetAt(i));
        return bilder;
    }
    /// Files the run left in the database folder besides the store folders.
    QStringList reste() const { return QDir(m_strDb).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir m_tmp;
    QString m_strDb;
    std::unique_ptr<PrivateProfile> m_pIni;
    DrehDokument m_dok;
    RecordingFeedback m_feedback;
    CBildArray m_liste;
};

TEST_F(DlgBBDrehenTest, ScopeFollowsTheMarkedPicturesAndTheTextsCarryTheCounts)
{
    const struct
    {
        const char* name;
        int nMarkiert;
        bool bMarkiertAn;
        int nBereich;
    } faelle[] = {
        { "none marked", 0, false, CDlgBBDrehen::ALLE },
        { "two marked", 2, true, CDlgBBDrehen::MARKIERT },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        m_liste.DeleteAll();
        for (int i = 0; i < 4; ++i)
            neuesBild(u"s%1.png"_s.arg(i), asymmetrisch(3, 2), i < f.nMarkiert);
        auto dlg = gestartet();
        EXPECT_EQ(ctl<QRadioButton>(*dlg, Res::IDC_DR_MARKIERT)->isEnabled(), f.bMarkiertAn);
        EXPECT_EQ(dlg->GetBereich(), f.nBereich);
        EXPECT_TRUE(ctl<QRadioButton>(
            *dlg, f.nBereich == CDlgBBDrehen::ALLE ? Res::IDC_DR_ALLE : Res::IDC_DR_MARKIERT)
                        ->isChecked());
        EXPECT_EQ(
            ctl<QRadioButton>(*dlg, Res::IDC_DR_ALLE)->text(), u"Alle angezeigten Bilder (Anzahl = 4)"_s);
        EXPECT_EQ(ctl<QRadioButton>(*dlg, Res::IDC_DR_MARKIERT)->text(),
            u"Alle markierten Bilder (Anzahl = %1)"_s.arg(f.nMarkiert));
        // The format list stands on "Format wie Originaldatei"; the preview is square.
        EXPECT_EQ(ctl<QComboBox>(*dlg, Res::IDC_DR_FORMAT)->currentData().toInt(), 5);
        EXPECT_EQ(dlg->VorschauCtrl()->width(), dlg->VorschauCtrl()->height());
        // Enter closes nothing.
        QTest::keyClick(dlg.get(), Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible());
    }
}

TEST_F(DlgBBDrehenTest, EveryTurnAndMirrorMatchesItsTransformReference)
{
    const QImage quelle = asymmetrisch(3, 2);
    neuesBild(u"quelle.png"_s, quelle);
    auto dlg = gestartet();
    for (int r = 0; r < 4; ++r)
        for (int m = 0; m < 4; ++m) {
            const bool bX = m & 1, bY = m & 2;
            SCOPED_TRACE(qPrintable(u"%1 quarter turns, mirror X %2, Y %3"_s.arg(r).arg(bX).arg(bY)));
            QTransform t;
            t.rotate(90.0 * r);
            // "Spiegeln um X-Achse" flips left and right, "um Y-Achse" top and bottom.
            t *= QTransform::fromScale(bX ? -1 : 1, bY ? -1 : 1);
            const QImage erwartet = quelle.transformed(t);
            const qsizetype nVorher = m_liste.GetSize();
            laufen(*dlg, r, bX, bY, 3);
            ASSERT_EQ(m_liste.GetSize(), nVorher + 1);
            const QImage neu(m_liste.GetAt(nVorher)->GetBildPath());
            ASSERT_EQ(neu.size(), erwartet.size());
            EXPECT_EQ(
                neu.convertToFormat(QImage::Format_RGB32), erwartet.convertToFormat(QImage::Format_RGB32));
            EXPECT_EQ(m_liste.GetAt(nVorher)->GetBildSize(), erwartet.size());
            // The preview shows the same turn of the fitted picture.
            EXPECT_EQ(dlg->VorschauBild().width() > dlg->VorschauBild().height(),
                erwartet.width() > erwartet.height());
        }
    // Only the source took part each time: the new pictures never joined a run.
    EXPECT_EQ(m_liste.GetSize(), 1 + 16);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

TEST_F(DlgBBDrehenTest, NoTurnStoresUnchangedCopiesWithTheirTexts)
{
    const QImage png = asymmetrisch(30, 20);
    const QImage jpg = verlauf(160, 120);
    CBild* pPng = neuesBild(u"a.png"_s, png);
    pPng->SetText(u"Anna am See"_s, CBild::TEXT_BEMERKUNG);
    neuesBild(u"b.jpg"_s, jpg, false, 99);
    const QImage jpgGelesen(m_liste.GetAt(1)->GetBildPath());
    auto dlg = gestartet();
    laufen(*dlg, 0, false, false, 5);
    const QList<CBild*> bilder = neue(2);
    ASSERT_EQ(bilder.size(), 2);
    EXPECT_EQ(QImage(bilder[0]->GetBildPath()).convertToFormat(QImage::Format_RGB32), png);
    EXPECT_EQ(bilder[0]->GetText(CBild::TEXT_BEMERKUNG), u"Anna am See"_s);
    EXPECT_EQ(bilder[0]->GetText(CBild::TEXT_BESCHREIBUNG), u"Bild 1"_s);
    const QImage jpgNeu = QImage(bilder[1]->GetBildPath()).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(jpgNeu.size(), jpg.size());
    int nMax = 0;
    for (int y = 0; y < jpg.height(); ++y)
        for (int x = 0; x < jpg.width(); ++x) {
            const QRgb a = jpgNeu.pixel(x, y), b = jpgGelesen.pixel(x, y);
            nMax = std::max({ nMax, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b)) });
        }
    EXPECT_LE(nMax, 2);
    EXPECT_TRUE(reste().isEmpty()) << qPrintable(reste().join(u", "_s));
}

TEST_F(DlgBBDrehenTest, EachPictureKeepsItsOwnFormatOrTakesTheChosenRow)
{
    neuesBild(u"a.png"_s, asymmetrisch(8, 6));
    neuesBild(u"b.jpg"_s, verlauf(16, 12));
    {
        // Qt writes no GIF: the program's own encoder does.
        QByteArray bytes;
        ASSERT_EQ(CBildEncoder::Encode(asymmetrisch(8, 6), CBildEncoder::TYP_GIF, {}, bytes),
            CBildEncoder::Status::Ok);
        QFile gif(m_tmp.filePath(u"c.gif"_s));
        ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
        gif.write(bytes);
        gif.close();
        bildMitDatei(gif.fileName(), QSize(8, 6));
    }
    auto dlg = gestartet();
    const struct
    {
        int nFormat;
        QStringList extensionen;
        QList<QByteArray> formate;
    } faelle[] = {
        { 5, { u"png"_s, u"jpg"_s, u"gif"_s }, { "png", "jpeg", "gif" } },
        { 3, { u"png"_s, u"png"_s, u"png"_s }, { "png", "png", "png" } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nFormat);
        const qsizetype nVorher = m_liste.GetSize();
        laufen(*dlg, 1, false, false, f.nFormat);
        ASSERT_EQ(m_liste.GetSize(), nVorher + 3);
        for (int i = 0; i < 3; ++i) {
            const CBild* p = m_liste.GetAt(nVorher + i);
            EXPECT_EQ(p->GetExtention(), f.extensionen[i]);
            EXPECT_TRUE(p->GetBildPath().endsWith(u'.' + f.extensionen[i])) << qPrintable(p->GetBildPath());
            QImageReader leser(p->GetBildPath());
            leser.setDecideFormatFromContent(true);
            EXPECT_EQ(leser.format(), f.formate[i]) << qPrintable(p->GetBildPath());
        }
    }
    // The extension rule itself: the picture's own when the encoders write it, else "jpg".
    const struct
    {
        int nFormat;
        const char16_t* quelle;
        const char16_t* ziel;
    } regeln[] = { { 5, u"JPEG", u"JPEG" }, { 5, u"tiff", u"tiff" }, { 5, u".bmp", u"bmp" },
        { 5, u"ico", u"jpg" }, { 5, u"wmf", u"jpg" }, { 5, u"", u"jpg" }, { 0, u"png", u"bmp" },
        { 1, u"png", u"gif" }, { 4, u"jpg", u"tif" } };
    for (const auto& r : regeln)
        EXPECT_EQ(
            CDrehLauf::ZielExtension(r.nFormat, QString::fromUtf16(r.quelle)), QString::fromUtf16(r.ziel))
            << r.nFormat << " " << qPrintable(QString::fromUtf16(r.quelle));
}

TEST_F(DlgBBDrehenTest, MetafilesAreSkippedAndTheProgressCountsWhatTookPart)
{
    for (int i = 0; i < 10; ++i) {
        if (i == 1 || i == 4 || i == 9)
            bildMitDatei(wmfDatei(u"w%1.wmf"_s.arg(i)), QSize(96, 96));
        else
            neuesBild(u"p%1.png"_s.arg(i), asymmetrisch(6, 4));
    }
    auto dlg = gestartet();
    laufen(*dlg, 2, false, false, 5);
    const QList<CBild*> bilder = neue(10);
    ASSERT_EQ(bilder.size(), 7);
    // In list order, each with its source's texts.
    const int quellen[] = { 0, 2, 3, 5, 6, 7, 8 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bilder[i]->GetText(CBild::TEXT_BESCHREIBUNG), u"Bild %1"_s.arg(quellen[i] + 1));
    EXPECT_EQ(dlg->LaufGesamt(), 10);
    EXPECT_EQ(dlg->LaufLetzterSchritt(), 7);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u"\n"_s));
}

TEST_F(DlgBBDrehenTest, CancelAfterTheThirdPictureKeepsThreeAndNoStrayFiles)
{
    for (int i = 0; i < 12; ++i)
        neuesBild(u"p%1.png"_s.arg(i), asymmetrisch(40, 30));
    // Cancel as the user does: the progress dialog's button, "Ja" to 1002.
    m_dok.beimAnhaengen = [](int nNeu) {
        if (nNeu != 3)
            return;
        auto* pFortschritt = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pFortschritt, nullptr);
        ASSERT_EQ(pFortschritt->objectName(), u"ctl_465"_s);
        pFortschritt->findChild<QPushButton*>(u"ctl_2"_s)->click();
    };
    m_feedback.answer = CRueckmeldung::IDYES;
    auto dlg = gestartet();
    laufen(*dlg, 1, false, false, 5);
    EXPECT_EQ(neue(12).size(), 3);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].second, u"Soll die laufende Aktion abgebrochen werden ?"_s);
    // The pictures made ahead of the cancel left no files behind.
    EXPECT_TRUE(reste().isEmpty()) << qPrintable(reste().join(u", "_s));
    int nDateien = 0;
    for (const QString& ordner : QDir(m_strDb).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        nDateien += QDir(m_strDb + u'/' + ordner).entryList(QDir::Files).size();
    EXPECT_EQ(nDateien, 3);
}

TEST_F(DlgBBDrehenTest, AFolderMadeReadOnlyDuringTheRunGivesOneErrorListAndNoBoxes)
{
    for (int i = 0; i < 6; ++i)
        neuesBild(u"p%1.png"_s.arg(i), asymmetrisch(40, 30));
    m_dok.beimAnhaengen = [this](int nNeu) {
        if (nNeu == 2)
            ::chmod(QFile::encodeName(m_strDb).constData(), 0555);
    };
    auto dlg = gestartet();
    laufen(*dlg, 1, false, false, 5);
    EXPECT_EQ(neue(6).size(), 2);
    EXPECT_EQ(m_feedback.modalCount(), 0) << qPrintable(m_feedback.meldungen.join(u"\n"_s));
    ASSERT_EQ(m_feedback.meldungen.size(), 1) << qPrintable(m_feedback.meldungen.join(u"\n"_s));
    const QStringList zeilen = m_feedback.meldungen[0].split(u'\n').mid(2);
    ASSERT_EQ(zeilen.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(zeilen[i].startsWith(m_liste.GetAt(2 + i)->GetBildPath() + u": "_s))
            << qPrintable(zeilen[i]);
        EXPECT_TRUE(zeilen[i].contains(u"Bild kann nicht in die Datenbank eingefügt werden."_s));
        EXPECT_TRUE(zeilen[i].contains(u"schreibgeschützt"_s)) << qPrintable(zeilen[i]);
    }
    ::chmod(QFile::encodeName(m_strDb).constData(), 0755);
    EXPECT_TRUE(reste().isEmpty()) << qPrintable(reste().join(u", "_s));
}

TEST_F(DlgBBDrehenTest, AToolTipShownAndHiddenDuringTheRunDoesNotCancelIt)
{
    for (int i = 0; i < 5; ++i)
        neuesBild(u"p%1.png"_s.arg(i), asymmetrisch(40, 30));
    auto dlg = gestartet();
    m_dok.beimAnhaengen = [&](int nNeu) {
        if (nNeu != 2)
            return;
        QToolTip::showText(dlg->mapToGlobal(QPoint(10, 10)), u"Tipp"_s, dlg.get());
        QApplication::processEvents();
        QToolTip::hideText();
        QTest::qWait(400); // the tip fades out and closes
    };
    laufen(*dlg, 1, false, false, 5);
    EXPECT_EQ(neue(5).size(), 5);
    EXPECT_EQ(dlg->LaufErgebnis(), CRueckmeldung::IDOK);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

TEST_F(DlgBBDrehenTest, SettingsAreReadAtTheStartAndWrittenByEachRunAndAtTheEnd)
{
    m_pIni->WriteString(u"BildDrehen"_s, u"Winkel"_s, u"2"_s);
    m_pIni->WriteString(u"BildDrehen"_s, u"SpiegelnY"_s, u"1"_s);
    neuesBild(u"p.png"_s, asymmetrisch(3, 2));
    {
        auto dlg = gestartet();
        EXPECT_EQ(dlg->GetDrehung(), 2);
        EXPECT_FALSE(dlg->GetSpiegelX());
        EXPECT_TRUE(dlg->GetSpiegelY());
        EXPECT_EQ(dlg->RotateFlipTyp(), 4); // 180° and Y is a flip left to right
        laufen(*dlg, 3, true, false, 5);
        EXPECT_EQ(m_pIni->GetString(u"BildDrehen"_s, u"Winkel"_s), u"3"_s);
        EXPECT_EQ(m_pIni->GetString(u"BildDrehen"_s, u"SpiegelnX"_s), u"1"_s);
        EXPECT_EQ(m_pIni->GetString(u"BildDrehen"_s, u"SpiegelnY"_s), u"0"_s);
        ctl<QRadioButton>(*dlg, Res::IDC_DR_90)->click();
        ctl<QPushButton>(*dlg, 2)->click();
    }
    EXPECT_EQ(m_pIni->GetString(u"BildDrehen"_s, u"Winkel"_s), u"1"_s);
}

} // namespace
