// The compression dialog: each type and its options encode the picture in memory as outside
// readers (tiffinfo, identify) see it, the copy is what those bytes decode to, only the type's own
// options are enabled, nothing encodes without "Ausführen", a refused combination leaves no copy,
// the source file's size is shown with "." every three digits, "Rücksetzen" returns to the saved
// defaults, and the import stores the very bytes of the preview without touching the settings.

#include "imaging/DlgBBKompress.h"
#include "core/image/BildEncoder.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilDatum.h"
#include "imaging/ImagingIds.h"
#include "resources/StringTable.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

using namespace Qt::StringLiterals;

namespace {

// Lets a test create the dialog and run its initialisation directly, without a modal loop, so that
// clicks and checks can follow one another in the test body.
class KompressPruefling : public CDlgBBKompress
{
public:
    using CDlgBBKompress::CDlgBBKompress;
    // The result is the abort flag after the initialisation; on false the dialog is not fit for
    // use.
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

class DlgBBKompressTest : public BildbearbeitungFixture
{
protected:
    // Opening the dialog already encodes the picture once, so counts of encodings start at 1 in
    // the tests. Settings the dialog reads when it opens must be written before this call. Null
    // means the initialisation gave up.
    std::unique_ptr<KompressPruefling> kompress(CBild* pBild)
    {
        auto dlg = std::make_unique<KompressPruefling>(&m_liste, ImagingDienste {});
        dlg->SetBild(pBild);
        if (!dlg->Starten())
            return nullptr;
        dlg->show();
        return dlg;
    }
    // Controls are found by their object name, "ctl_" and the number. The result is null when
    // there is no such control, which one test uses to prove that the navigation is absent.
    static QWidget* ctl(QWidget& dlg, int nID) { return dlg.findChild<QWidget*>(u"ctl_%1"_s.arg(nID)); }
    // ASSERT_NE needs a function returning void and leaves only this one, so after a missing
    // control the test itself goes on with the failure recorded. The click lands near the left
    // edge, where a radio button has its indicator.
    static void klick(QWidget& dlg, int nID)
    {
        QWidget* p = ctl(dlg, nID);
        ASSERT_NE(p, nullptr) << nID;
        QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(6, p->height() / 2));
    }
    /// Colour detail that every lossy step changes: a ramp with a few hard edges.
    static QImage bunt(int w, int h)
    {
        // Width and height must be at least 2, because the ramps divide by w - 1 and h - 1. With
        // that divisor the last column reaches the full 255. Blue jumps between 0 and 200 every
        // eight pixels.
        QImage bild(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bild.setPixel(
                    x, y, qRgb((x * 255) / (w - 1), (y * 255) / (h - 1), ((x / 8 + y / 8) % 2) * 200));
        return bild;
    }
    /// `bytes` through an outside tool, its standard output.
    QString werkzeug(
        const QString& programm, QStringList argumente, const QByteArray& bytes, const QString& endung)
    {
        // Calls with the same ending reuse one file, so it is truncated each time, and it is
        // closed before the tool starts so that all bytes are on disk. The path goes last on the
        // command line. A tool that is not installed makes the test fail; it is not skipped.
        const QString pfad = m_tmp.filePath(u"pruef."_s + endung);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        argumente.append(pfad);
        QProcess p;
        p.start(programm, argumente);
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromLatin1(p.readAllStandardOutput());
    }
    // No copy becomes a null image, so that callers can compare without checking a pointer. The
    // returned image shares or keeps its pixels and stays valid when the dialog encodes again.
    static QImage kopie(const CDlgBBKompress& dlg)
    {
        const GdiBitmap* p = dlg.GetBitmapKopie();
        return p ? p->image : QImage();
    }
};

TEST_F(DlgBBKompressTest, StartsWithTheSavedQualityAsJpegAndShowsBothSizes)
{
    // 85 is written before the dialog is opened, and the slider check below finds it there.
    m_pIni->WriteString(u"SaveOptions"_s, u"SaveQuality"_s, u"85"_s);
    CBild* pBild = neuesBild(u"a.png"_s, bunt(96, 64));
    auto dlg = kompress(pBild);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->Typ(), CDlgBBKompress::TYP_JPEG);
    // These are row numbers, not bit counts: depth row 3 is 24 bits and compression row 0 is LZW.
    EXPECT_EQ(dlg->TiefeZeile(), 3);
    EXPECT_EQ(dlg->KompressionZeile(), 0);
    EXPECT_EQ(dlg->Qualitaet().GetPos(), 85);
    EXPECT_EQ(dlg->QualitaetText(), u"Bildqualität = 85"_s);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(ctl(*dlg, Res::IDC_KP_TYP_JPEG))->isChecked());
    EXPECT_EQ(dlg->AnzahlKodierungen(), 1);
    // isVisibleTo asks whether the control would show inside the dialog, so the answer does not
    // depend on the window itself being on screen.
    EXPECT_FALSE(ctl(*dlg, Res::IDC_BB_QUALITAET)->isVisibleTo(dlg.get()));
    EXPECT_TRUE(qobject_cast<QPushButton*>(ctl(*dlg, Res::IDC_BB_AUSFUEHREN))->isDefault());
    EXPECT_EQ(ctl(*dlg, Res::IDC_BB_NAECHSTES), nullptr) << "no navigation";
    ASSERT_FALSE(dlg->Kodiert().isEmpty());
    // FF D8 is the marker every JPEG stream starts with.
    EXPECT_TRUE(dlg->Kodiert().startsWith("\xFF\xD8"));
    EXPECT_EQ(dlg->GroesseKodiert(), CUtilDatum::FormatNumber(quint64(dlg->Kodiert().size())));
    EXPECT_EQ(dlg->GroesseDatei(), CUtilDatum::FormatNumber(quint64(QFileInfo(pBild->GetBildPath()).size())));
    EXPECT_EQ(kopie(*dlg).size(), QSize(96, 64));
    EXPECT_TRUE(m_feedback.shown.isEmpty());

    // The quality label follows the slider, "Standard" for -1, and nothing encodes meanwhile.
    dlg->Qualitaet().SetPos(-1);
    // The signal is sent by hand, as a moved slider would, so that the label is updated whether or
    // not SetPos reports a change.
    emit dlg->Qualitaet().ReglerMsg(&dlg->Qualitaet());
    EXPECT_EQ(dlg->QualitaetText(), u"Bildqualität = Standard"_s);
    EXPECT_EQ(dlg->AnzahlKodierungen(), 1);
    // Enter is "Ausführen".
    QTest::keyClick(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(dlg->AnzahlKodierungen(), 2);
}

TEST_F(DlgBBKompressTest, EachTypeAndItsOptionsEncodeAsOutsideReadersSeeThem)
{
    struct Fall
    {
        const char* name;
        int nTyp;
        int nQualitaet;
        // Depth row 0 is one bit, row 2 is 256 colours and row 3 is 24 bits. Compression row 0 is
        // LZW, row 3 is CCITT Group 4 and row 4 is none.
        int nTiefe, nKompression; // rows
        const char* kopf; // the bytes' signature
        const char* werkzeug; // "tiffinfo" or "identify"; null: none
        QStringList erwartet; // what the tool's output holds
        bool bVerlustfrei; // the copy equals the source
    };
    // The signatures are plain C strings, so "II*" stops before the zero byte that follows in a
    // little-endian TIFF, and "GIF8" covers both GIF versions.
    const Fall faelle[] = {
        { "bmp", CDlgBBKompress::TYP_BMP, 50, 3, 0, "BM", nullptr, {}, true },
        { "png", CDlgBBKompress::TYP_PNG, 50, 3, 0, "\x89PNG", nullptr, {}, true },
        { "gif", CDlgBBKompress::TYP_GIF, 50, 3, 0, "GIF8", "identify", { u"GIF"_s }, false },
        { "jpeg 30", CDlgBBKompress::TYP_JPEG, 30, 3, 0, "\xFF\xD8", "identify", { u"JPEG 30"_s }, false },
        { "tiff 2 ccitt4", CDlgBBKompress::TYP_TIFF, 50, 0, 3, "II*", "tiffinfo",
            { u"CCITT Group 4"_s, u"Bits/Sample: 1"_s }, false },
        { "tiff 24 lzw", CDlgBBKompress::TYP_TIFF, 50, 3, 0, "II*", "tiffinfo",
            { u"Compression Scheme: LZW"_s, u"Bits/Sample: 8"_s, u"Samples/Pixel: 3"_s }, true },
        { "tiff 256 ohne", CDlgBBKompress::TYP_TIFF, 50, 2, 4, "II*", "tiffinfo",
            { u"Compression Scheme: None"_s, u"Bits/Sample: 8"_s, u"palette"_s }, false },
    };
    // All 80 x 48 = 3840 pixels differ in colour, since both ramps rise with every step. A palette
    // of 256 therefore has to lose something, which is why the GIF and the 256 colour TIFF must
    // differ from the source.
    const QImage quelle = bunt(80, 48);
    CBild* pBild = neuesBild(u"a.png"_s, quelle);
    auto dlg = kompress(pBild);
    ASSERT_TRUE(dlg);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // One dialog serves all cases, so type, quality and both TIFF rows are set anew each time,
        // even where the type ignores them; otherwise the case before would decide.
        dlg->SetTyp(f.nTyp);
        dlg->Qualitaet().SetPos(f.nQualitaet);
        dlg->SetTiffOptionen(f.nTiefe, f.nKompression);
        klick(*dlg, Res::IDC_BB_AUSFUEHREN);
        ASSERT_FALSE(dlg->Kodiert().isEmpty());
        EXPECT_TRUE(dlg->Kodiert().startsWith(f.kopf));
        EXPECT_EQ(dlg->GroesseKodiert(), CUtilDatum::FormatNumber(quint64(dlg->Kodiert().size())));
        // The copy is what the bytes decode to.
        const QImage k = kopie(*dlg);
        ASSERT_FALSE(k.isNull());
        // The bytes are decoded a second time here, apart from the dialog. Both pictures go to
        // RGB32 first, because the decoded format depends on the type and unequal formats never
        // compare equal.
        EXPECT_EQ(k.convertToFormat(QImage::Format_RGB32),
            CUtilBitmap::LoadBitmapData(dlg->Kodiert()).convertToFormat(QImage::Format_RGB32));
        if (f.bVerlustfrei)
            EXPECT_EQ(k.convertToFormat(QImage::Format_RGB32), quelle);
        else
            EXPECT_NE(k.convertToFormat(QImage::Format_RGB32), quelle);
        if (f.werkzeug) {
            // tiffinfo prints its report without options. identify is asked for format and quality
            // only, so a JPEG saved at 30 answers "JPEG 30".
            const bool bTiff = QByteArray(f.werkzeug) == "tiffinfo";
            const QString ausgabe = bTiff
                ? werkzeug(u"tiffinfo"_s, {}, dlg->Kodiert(), u"tif"_s)
                : werkzeug(u"identify"_s, { u"-format"_s, u"%m %Q"_s }, dlg->Kodiert(), u"bin"_s);
            for (const QString& text : f.erwartet)
                EXPECT_TRUE(ausgabe.contains(text)) << qPrintable(ausgabe);
        }
    }
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

TEST_F(DlgBBKompressTest, StandardQualityEncodesJpegWithoutAQualityParameter)
{
    const QImage quelle = bunt(64, 64);
    CBild* pBild = neuesBild(u"a.png"_s, quelle);
    auto dlg = kompress(pBild);
    ASSERT_TRUE(dlg);
    dlg->Qualitaet().SetPos(-1);
    klick(*dlg, Res::IDC_BB_AUSFUEHREN);
    // Position -1 must give the same bytes as encoding with untouched parameters. The second
    // encoding at 100 shows that "Standard" is not simply the top quality.
    QByteArray standard, hundert;
    ASSERT_EQ(CBildEncoder::Encode(quelle, CBildEncoder::TYP_JPEG, {}, standard), CBildEncoder::Status::Ok);
    CBildEncoder::Parameter p100;
    p100.quality = 100;
    ASSERT_EQ(CBildEncoder::Encode(quelle, CBildEncoder::TYP_JPEG, p100, hundert), CBildEncoder::Status::Ok);
    EXPECT_EQ(dlg->Kodiert(), standard);
    EXPECT_NE(dlg->Kodiert(), hundert);
}

TEST_F(DlgBBKompressTest, TypeRadiosOnlyEnableTheirOptionsAndNothingEncodesWithoutAusfuehren)
{
    struct Fall
    {
        int nRadio;
        bool bJpeg, bTiff;
    };
    // TIFF comes last on purpose of order: the clicks after the loop need its depth and
    // compression radios enabled, and a disabled radio takes no click.
    const Fall faelle[] = { { Res::IDC_KP_TYP_BMP, false, false }, { Res::IDC_KP_TYP_GIF, false, false },
        { Res::IDC_KP_TYP_JPEG, true, false }, { Res::IDC_KP_TYP_PNG, false, false },
        { Res::IDC_KP_TYP_TIFF, false, true } };
    CBild* pBild = neuesBild(u"a.png"_s, bunt(40, 30));
    auto dlg = kompress(pBild);
    ASSERT_TRUE(dlg);
    const QByteArray vorher = dlg->Kodiert();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nRadio);
        klick(*dlg, f.nRadio);
        EXPECT_EQ(ctl(*dlg, Res::IDC_KP_QUALITAET)->isEnabled(), f.bJpeg);
        EXPECT_EQ(ctl(*dlg, Res::IDC_KP_QUALITAET_EDIT)->isEnabled(), f.bJpeg);
        // The loop relies on the depth and compression radios having consecutive numbers. A gap
        // would make ctl return null and the call on it crash.
        for (int nID = Res::IDC_KP_TIEFE_2; nID <= Res::IDC_KP_KOMPRESSION_OHNE; ++nID)
            EXPECT_EQ(ctl(*dlg, nID)->isEnabled(), f.bTiff) << nID;
    }
    // Radios of the TIFF options and the slider change values only.
    klick(*dlg, Res::IDC_KP_TIEFE_2);
    klick(*dlg, Res::IDC_KP_KOMPRESSION_OHNE);
    // Copies the state of the radios into the dialog's members, which the two row getters are then
    // checked against.
    dlg->UpdateData(true);
    EXPECT_EQ(dlg->TiefeZeile(), 0);
    EXPECT_EQ(dlg->KompressionZeile(), 4);
    // Back to JPEG, because the quality slider is disabled under TIFF and would ignore the key.
    klick(*dlg, Res::IDC_KP_TYP_JPEG);
    auto* pSlider = qobject_cast<QSlider*>(ctl(*dlg, Res::IDC_KP_QUALITAET));
    pSlider->setFocus();
    QTest::keyClick(pSlider, Qt::Key_PageDown);
    QApplication::processEvents();
    // Still the single encoding from opening: neither the type radios, the TIFF options nor the
    // slider started another.
    EXPECT_EQ(dlg->AnzahlKodierungen(), 1);
    EXPECT_EQ(dlg->Kodiert(), vorher);
    EXPECT_EQ(dlg->QualitaetText(), u"Bildqualität = %1"_s.arg(pSlider->value()));
}

TEST_F(DlgBBKompressTest, ARefusedCombinationShowsTheErrorAndLeavesNoCopyToUse)
{
    // The document is set up so that an import could succeed. That no picture is added below is
    // therefore the dialog's own refusal.
    m_dok.keepsCopies = true;
    m_dok.nextKey = 5;
    m_dok.folders[QString()] = m_tmp.path();
    CBild* pBild = neuesBild(u"a.png"_s, bunt(40, 30));
    auto dlg = kompress(pBild);
    ASSERT_TRUE(dlg);
    dlg->SetTyp(CDlgBBKompress::TYP_TIFF);
    dlg->SetTiffOptionen(3, 2); // 24 bits with RLE
    klick(*dlg, Res::IDC_BB_AUSFUEHREN);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_FEHLER);
    EXPECT_EQ(m_feedback.shown[0].second, u"Fehler beim Konvertieren\r\nInvalidParameter"_s);
    // Opening the dialog had produced a valid JPEG copy. The failed run must discard it, or the
    // old picture could be imported under the new settings.
    EXPECT_EQ(dlg->GetBitmapKopie(), nullptr);
    EXPECT_TRUE(dlg->Kodiert().isEmpty());
    EXPECT_TRUE(dlg->GroesseKodiert().isEmpty());
    // Export, preview and import do nothing.
    klick(*dlg, Res::IDC_BB_IMPORT);
    dlg->OnExport();
    dlg->OnVorschau();
    EXPECT_EQ(m_dok.addCalls, 0);
    // The count stays at the one error from encoding, so the three commands without a copy end
    // silently.
    EXPECT_EQ(m_feedback.shown.size(), 1);
}

TEST_F(DlgBBKompressTest, TheSourceFileSizeIsGroupedAndEmptyWithoutAFile)
{
    // A PNG padded behind its end to 1 234 567 bytes still loads.
    const QString pfad = m_tmp.filePath(u"gross.png"_s);
    ASSERT_TRUE(bunt(30, 20).save(pfad));
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Growing the file appends bytes after the PNG's end chunk, where a decoder has already
    // stopped reading.
    ASSERT_TRUE(f.resize(1234567));
    f.close();
    auto dlg = kompress(bildMitDatei(pfad, QSize(30, 20)));
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->GroesseDatei(), u"1.234.567"_s);

    // A picture held in memory whose file is gone: no size.
    CBild* pOhne = bildMitDatei(m_tmp.filePath(u"weg.png"_s), QSize(30, 20));
    // The pixels are handed over directly, so encoding works without the file. The size text must
    // be empty then and not "0".
    pOhne->SetBitmap(bunt(30, 20));
    auto dlgOhne = kompress(pOhne);
    ASSERT_TRUE(dlgOhne);
    EXPECT_TRUE(dlgOhne->GroesseDatei().isEmpty());
    EXPECT_FALSE(dlgOhne->Kodiert().isEmpty());
}

TEST_F(DlgBBKompressTest, RuecksetzenReturnsToJpegTheSavedQuality24BitsAndLzw)
{
    m_pIni->WriteString(u"SaveOptions"_s, u"SaveQuality"_s, u"70"_s);
    auto dlg = kompress(neuesBild(u"a.png"_s, bunt(40, 30)));
    ASSERT_TRUE(dlg);
    // Type, depth, compression and quality are all moved away from their defaults, so each check
    // after the reset proves a real change back.
    dlg->SetTyp(CDlgBBKompress::TYP_TIFF);
    dlg->SetTiffOptionen(0, 3);
    dlg->Qualitaet().SetPos(20);
    klick(*dlg, Res::IDC_BB_AUSFUEHREN);
    ASSERT_EQ(dlg->AnzahlKodierungen(), 2);
    klick(*dlg, Res::IDC_BB_RUECKSETZEN);
    // Resetting encodes at once: one from opening, one from the click, and the third from the
    // reset.
    EXPECT_EQ(dlg->AnzahlKodierungen(), 3);
    EXPECT_EQ(dlg->Typ(), CDlgBBKompress::TYP_JPEG);
    // 70 is the saved value written above, not the 20 set in between.
    EXPECT_EQ(dlg->Qualitaet().GetPos(), 70);
    EXPECT_EQ(dlg->TiefeZeile(), 3);
    EXPECT_EQ(dlg->KompressionZeile(), 0);
    // The depth radios are numbered in row order, so the first one plus 3 is row 3, 24 bits.
    EXPECT_TRUE(qobject_cast<QRadioButton*>(ctl(*dlg, Res::IDC_KP_TIEFE_2 + 3))->isChecked());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(ctl(*dlg, Res::IDC_KP_KOMPRESSION_LZW))->isChecked());
    EXPECT_TRUE(ctl(*dlg, Res::IDC_KP_QUALITAET)->isEnabled());
    EXPECT_FALSE(ctl(*dlg, Res::IDC_KP_TIEFE_2)->isEnabled());
    EXPECT_TRUE(dlg->Kodiert().startsWith("\xFF\xD8"));
}

TEST_F(DlgBBKompressTest, ImportStoresThePreviewsBytesAndLeavesTheSettingsAlone)
{
    // 77 matches neither quality used in this test, so an import that borrowed or changed this
    // setting would be noticed.
    m_pIni->WriteString(u"Write"_s, u"BitmapQuality"_s, u"77"_s);
    m_dok.keepsCopies = true;
    m_dok.folders[QString()] = m_tmp.path();
    CBild* pBild = neuesBild(u"a.png"_s, bunt(64, 48));
    pBild->SetText(u"Herkunft"_s, CBild::TEXT_HERKUNFT);
    auto dlg = kompress(pBild);
    ASSERT_TRUE(dlg);
    // From here on the settings file is only read.
    const QString strIni = m_tmp.filePath(u"Korvinax.ini"_s);
    // The snapshot is taken once the dialog is open, so whatever opening does to the settings is
    // not counted. The time is kept as well, since rewriting the same content would leave the
    // bytes equal.
    QFile ini(strIni);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray iniVorher = ini.readAll();
    ini.close();
    const QDateTime iniZeit = QFileInfo(strIni).lastModified();
    struct Fall
    {
        const char* name;
        int nTyp;
        int nQualitaet;
        qint64 nKey;
        QString endung;
        QString identify;
    };
    // The GIF has to stay last: the check after the loop compares key 8 with the dialog's current
    // copy, which belongs to the latest encoding.
    const Fall faelle[] = { { "jpeg 30", CDlgBBKompress::TYP_JPEG, 30, 7, u"jpg"_s, u"JPEG 30"_s },
        { "gif", CDlgBBKompress::TYP_GIF, 30, 8, u"gif"_s, u"GIF"_s } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dlg->SetTyp(f.nTyp);
        dlg->Qualitaet().SetPos(f.nQualitaet);
        klick(*dlg, Res::IDC_BB_AUSFUEHREN);
        const QByteArray vorschau = dlg->Kodiert();
        ASSERT_FALSE(vorschau.isEmpty());
        // The key must be set before the import, because the stored file's path is built from it
        // and the extension.
        m_dok.nextKey = f.nKey;
        klick(*dlg, Res::IDC_BB_IMPORT);
        const QString strNeu = m_dok.MakeBildPath(f.nKey, f.endung);
        QFile neu(strNeu);
        ASSERT_TRUE(neu.open(QIODevice::ReadOnly)) << qPrintable(strNeu);
        EXPECT_EQ(neu.readAll(), vorschau) << "the very bytes the preview decoded";
        neu.close();
        // Files first written under a temporary name are often readable by their owner alone; the
        // stored picture must be readable for other users too.
        EXPECT_TRUE(QFileInfo(strNeu).permissions().testFlag(QFileDevice::ReadOther));
        EXPECT_TRUE(
            werkzeug(u"identify"_s, { u"-format"_s, u"%m %Q"_s }, vorschau, u"bin"_s).startsWith(f.identify));
        ASSERT_FALSE(m_dok.appended.empty());
        EXPECT_EQ(m_dok.appended.back()->GetExtention(), f.endung);
        EXPECT_EQ(m_dok.appended.back()->GetText(CBild::TEXT_HERKUNFT), u"Herkunft"_s);
        EXPECT_TRUE(m_dok.appended.back()->HasThumbnail());
    }
    // The GIF keeps the palette the preview showed: its pixels decode to the preview's copy.
    QImage gif(m_dok.MakeBildPath(8, u"gif"_s));
    EXPECT_EQ(gif.convertToFormat(QImage::Format_RGB32), kopie(*dlg).convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    // No leftovers in the database folder, and the settings were neither read into nor written.
    EXPECT_TRUE(QDir(m_tmp.path()).entryList({ u".import-*"_s }, QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), iniVorher);
    EXPECT_EQ(QFileInfo(strIni).lastModified(), iniZeit);
    EXPECT_EQ(m_pIni->GetString(u"Write"_s, u"BitmapQuality"_s, QString()), u"77"_s);
}

// A database that links its files: the user names the file in the usual save dialog, and the
// preview's very bytes go there under the preview's type, not a new encoding at the save dialog's
// quality. A name of another type gets the type's extension, but never over a file the dialog did
// not ask about; a cancelled dialog does nothing.
TEST_F(DlgBBKompressTest, ImportIntoALinkingDatabaseWritesThePreviewsBytesWhereTheUserSaid)
{
    // Both saved qualities differ from the 30 used for encoding, so a new encoding at either of
    // them would change the bytes and the quality identify reports.
    m_pIni->WriteString(u"Write"_s, u"BitmapQuality"_s, u"77"_s);
    m_pIni->WriteString(u"SaveOptions"_s, u"SaveQuality"_s, u"100"_s);
    m_dok.keepsCopies = false;
    m_dok.folders[QString()] = m_tmp.path();
    CBild* pBild = neuesBild(u"a.png"_s, bunt(64, 48));
    pBild->SetText(u"Herkunft"_s, CBild::TEXT_HERKUNFT);
    auto dlg = kompress(pBild);
    ASSERT_TRUE(dlg);
    QDir(m_tmp.path()).mkpath(u"links"_s);
    const QString strBelegt = m_tmp.filePath(u"links/belegt.jpg"_s);
    {
        // The inner block closes the file, so "alt" is on disk before the first import.
        QFile f(strBelegt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    struct Fall
    {
        const char* name;
        int nTyp;
        QString antwort; // what the save dialog answers
        QString erwartet; // the file written; empty: none
        QString meldung; // part of the error box; empty: none
    };
    // What counts is whether the extension fits the type, regardless of case: "JPEG" stays as
    // spelt, "png" becomes "jpg", a missing one is added. "belegt.png" turns into "belegt.jpg",
    // which exists, and the user was only asked about the png name, so the import ends with an
    // error.
    const Fall faelle[] = {
        { "jpeg 30 as named", CDlgBBKompress::TYP_JPEG, u"links/neu.jpg"_s, u"links/neu.jpg"_s, {} },
        { "jpeg 30 named png", CDlgBBKompress::TYP_JPEG, u"links/anders.png"_s, u"links/anders.jpg"_s, {} },
        { "jpeg 30 spelt otherwise", CDlgBBKompress::TYP_JPEG, u"links/gross.JPEG"_s, u"links/gross.JPEG"_s,
            {} },
        { "gif without extension", CDlgBBKompress::TYP_GIF, u"links/ohne"_s, u"links/ohne.gif"_s, {} },
        { "taken name is left alone", CDlgBBKompress::TYP_JPEG, u"links/belegt.png"_s, {},
            u"belegt.jpg ist schon vorhanden"_s },
        { "cancelled", CDlgBBKompress::TYP_JPEG, {}, {}, {} },
    };
    qint64 nKey = 20;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dlg->SetTyp(f.nTyp);
        dlg->Qualitaet().SetPos(30);
        klick(*dlg, Res::IDC_BB_AUSFUEHREN);
        const QByteArray vorschau = dlg->Kodiert();
        ASSERT_FALSE(vorschau.isEmpty());
        m_dok.nextKey = ++nKey;
        // A cancelled dialog answers with an empty string. It must not go through filePath, which
        // would turn it into a path in the temporary folder.
        m_dok.dialogAnswer = f.antwort.isEmpty() ? QString() : m_tmp.filePath(f.antwort);
        // Dialogs and added pictures pile up over the cases, so each case compares with the counts
        // taken just before its import.
        const int nDialoge = m_dok.dialogs;
        const std::size_t nAngehaengt = m_dok.appended.size();
        m_feedback.shown.clear();
        klick(*dlg, Res::IDC_BB_IMPORT);
        // One question per import, also when the extension is replaced or the user cancels.
        EXPECT_EQ(m_dok.dialogs, nDialoge + 1);
        if (f.erwartet.isEmpty()) {
            EXPECT_EQ(m_dok.appended.size(), nAngehaengt);
            if (f.meldung.isEmpty()) {
                EXPECT_TRUE(m_feedback.shown.isEmpty());
            } else {
                ASSERT_EQ(m_feedback.shown.size(), 1);
                EXPECT_TRUE(m_feedback.shown[0].second.contains(f.meldung))
                    << qPrintable(m_feedback.shown[0].second);
            }
            continue;
        }
        EXPECT_TRUE(m_feedback.shown.isEmpty());
        const QString strNeu = m_tmp.filePath(f.erwartet);
        QFile neu(strNeu);
        ASSERT_TRUE(neu.open(QIODevice::ReadOnly)) << qPrintable(strNeu);
        EXPECT_EQ(neu.readAll(), vorschau) << "the very bytes the preview decoded";
        ASSERT_EQ(m_dok.appended.size(), nAngehaengt + 1);
        const CBild& bild = *m_dok.appended.back();
        // A linked picture keeps the full path of the file as its name, and this must be the
        // corrected path, not the one the user typed.
        EXPECT_EQ(bild.GetText(CBild::TEXT_DATEINAME), strNeu);
        EXPECT_EQ(bild.GetExtention(), QFileInfo(strNeu).suffix());
        EXPECT_EQ(bild.GetText(CBild::TEXT_HERKUNFT), u"Herkunft"_s);
        EXPECT_TRUE(bild.HasThumbnail());
        // Only JPEG has a quality for identify to confirm; 30 shows that the dialog's slider
        // decided.
        if (f.nTyp == CDlgBBKompress::TYP_JPEG) {
            EXPECT_TRUE(werkzeug(u"identify"_s, { u"-format"_s, u"%m %Q"_s }, vorschau, u"bin"_s)
                            .startsWith(u"JPEG 30"_s));
        }
    }
    // The file under the taken name is untouched, no other was made, and the settings stand.
    QFile belegt(strBelegt);
    ASSERT_TRUE(belegt.open(QIODevice::ReadOnly));
    EXPECT_EQ(belegt.readAll(), QByteArray("alt"));
    // The name the user gave must not have been created on the way to the refused one.
    EXPECT_FALSE(QFileInfo::exists(m_tmp.filePath(u"links/belegt.png"_s)));
    EXPECT_EQ(m_pIni->GetString(u"Write"_s, u"BitmapQuality"_s, QString()), u"77"_s);
}

TEST_F(DlgBBKompressTest, Screenshot)
{
    auto dlg = kompress(neuesBild(u"a.png"_s, bunt(200, 150)));
    ASSERT_TRUE(dlg);
    // The click enables the TIFF options, so the picture shows them in use; rows 2 and 0 choose
    // 256 colours with LZW.
    klick(*dlg, Res::IDC_KP_TYP_TIFF);
    dlg->SetTiffOptionen(2, 0);
    klick(*dlg, Res::IDC_BB_AUSFUEHREN);
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(*dlg, u"bb_kompress"_s));
}

} // namespace
