// The external-editing dialog against another program on a real X server (a private Xvfb): xclip
// reads what "Originalbild zur Zwischenablage kopieren" put on the clipboard and, as the editor,
// puts an edited PNG there; with "Auto" the copy pane shows it at once, and "Import in Datenbank"
// stores it as a new picture.

#include "imaging/DlgBBExtern.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyBBBild.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/TestMainXvfb.h"

#include <QtCore/QBuffer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

class ExternPruefling : public CDlgBBExtern
{
public:
    using CDlgBBExtern::CDlgBBExtern;
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

class ExternXvfbTest : public BildbearbeitungFixture
{
protected:
    /// Smooth ramps, as JPEG keeps them well, and no two corners alike.
    static QImage muster(int w, int h)
    {
        QImage bild(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bild.setPixel(x, y, qRgb(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 255 / (w + h - 2)));
        return bild;
    }
    static double mittlererFehler(const QImage& a, const QImage& b)
    {
        qint64 nSumme = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                nSumme += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                    + std::abs(qBlue(p) - qBlue(q));
            }
        return double(nSumme) / (a.width() * a.height() * 3.0);
    }
    /// Runs `argumente` of xclip while this program's event loop serves the clipboard; its output.
    static QByteArray xclip(const QStringList& argumente)
    {
        QProcess p;
        p.start(u"xclip"_s, argumente);
        EXPECT_TRUE(p.waitForStarted(5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000));
        return p.readAllStandardOutput();
    }
};

TEST_F(ExternXvfbTest, XclipReadsTheCopyAndItsEditedPictureComesBackAndIsStored)
{
    if (!XvfbTest::HatXServer())
        GTEST_SKIP() << "no X server: the package xvfb is missing";
    if (QStandardPaths::findExecutable(u"xclip"_s).isEmpty())
        GTEST_SKIP() << "the package xclip is missing";
    const QImage quelle = muster(120, 90);
    const QImage bearbeitet = quelle.mirrored(true, true);
    m_dok.keepsCopies = true;
    m_dok.nextKey = 4;
    auto dlg = std::make_unique<ExternPruefling>(&m_liste, ImagingDienste {});
    dlg->SetBild(neuesBild(u"a.png"_s, quelle));
    ASSERT_TRUE(dlg->Starten());
    dlg->show();
    dlg->SetAuto(true);

    QTest::mouseClick(
        dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_EX_ORIGINAL_KOPIEREN)), Qt::LeftButton);
    const QByteArray png = xclip({ u"-selection"_s, u"clipboard"_s, u"-t"_s, u"image/png"_s, u"-o"_s });
    EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32), quelle);
    EXPECT_TRUE(dlg->Wartet());

    // The editor's picture: xclip keeps the clipboard in the foreground until it loses it.
    const QString strBearbeitet = m_tmp.filePath(u"edited.png"_s);
    ASSERT_TRUE(bearbeitet.save(strBearbeitet));
    QProcess editor;
    editor.start(u"xclip"_s,
        { u"-quiet"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, u"image/png"_s, u"-i"_s, strBearbeitet });
    ASSERT_TRUE(editor.waitForStarted(5000));
    const auto kopie = [&dlg] {
        const GdiBitmap* p = dlg->GetBitmapKopie();
        return p ? p->image.convertToFormat(QImage::Format_RGB32) : QImage();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return kopie() == bearbeitet; }, 10000));
    EXPECT_FALSE(dlg->Wartet());
    EXPECT_TRUE(dlg->findChild<QWidget*>(u"ctl_%1"_s.arg(Res::IDC_EX_HOLEN))->isEnabled());

    QTest::mouseClick(dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_IMPORT)), Qt::LeftButton);
    QImage neu(m_dok.MakeBildPath(4, u"jpg"_s));
    ASSERT_EQ(neu.size(), bearbeitet.size());
    neu = neu.convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(mittlererFehler(neu, bearbeitet), 3.0) << "within the JPEG's error";
    EXPECT_GT(mittlererFehler(neu, quelle), 30.0) << "the edited picture, not the source";
    EXPECT_TRUE(m_feedback.shown.isEmpty());

    // Taking the clipboard back ends the editor.
    QGuiApplication::clipboard()->setText(u"Ende"_s);
    if (!QTest::qWaitFor([&] { return editor.state() == QProcess::NotRunning; }, 5000)) {
        editor.kill();
        editor.waitForFinished(2000);
    }
}

} // namespace
