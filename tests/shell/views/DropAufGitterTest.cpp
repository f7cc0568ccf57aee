// Drops on the grid of the real main window, on a private X server: another program (a
// separate process, tests/shell/helfer/ZiehQuelle.cpp) drags files or the program's picture
// block over the X drag protocol onto the grid, and the grid's own drag is let go over the
// grid itself. A user's steps: the drop, the import-or-show dialog, the grid afterwards.

#include "admin/AdminIds.h"
#include "admin/DlgImportOderAnzeige.h"
#include "core/exchange/ExportBild.h"
#include "core/list/BildArray.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/shell/helfer/ZiehSchritte.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestMainXvfb.h"
#include "tests/support/TestPaths.h"
#include "ui/dragdrop/MyDataSource.h"
#include "ui/dragdrop/MyDropTarget.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QRadioButton>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString MIME_BILDER = QString::fromLatin1(CMyDataSource::MIME_EXPORTBILDER);

class DropAufGitter : public apptest::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (!XvfbTest::HatXServer())
            GTEST_SKIP() << "needs an X server for drags between programs: install the package xvfb";
    }

    /// Starts the program on the writable database "Urlaub" with `nBilder` records, its window
    /// shown in the screen's upper left.
    void starteMitUrlaub(int nBilder)
    {
        iniMitDatenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, nBilder);
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        m_pDoc = m_pApp->Dokument();
        ASSERT_TRUE(m_pDoc->GetKuvo()->IsOpen());
        ASSERT_FALSE(m_pDoc->GetKuvo()->IsReadOnly());
        m_pFrame->setGeometry(20, 40, 1000, 700);
        m_pFrame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pFrame));
        QApplication::processEvents();
    }

    /// The middle of the grid's visible area, in screen coordinates.
    QPoint gitterMitte() const
    {
        QWidget* pViewport = m_pFrame->BildView()->viewport();
        return pViewport->mapToGlobal(pViewport->rect().center());
    }

    /// Three camera-like JPEGs (4:3, gradients and a mark each) in Fotos/.
    QStringList dreiJpegs()
    {
        QStringList dateien;
        for (int i = 0; i < 3; ++i) {
            QImage bild(1600, 1200, QImage::Format_RGB32);
            QPainter p(&bild);
            QLinearGradient verlauf(0, 0, 1600, 1200);
            verlauf.setColorAt(0, QColor::fromHsv(i * 120, 200, 240));
            verlauf.setColorAt(1, QColor::fromHsv(i * 120 + 40, 255, 90));
            p.fillRect(bild.rect(), verlauf);
            p.setBrush(Qt::white);
            p.drawEllipse(QPoint(400 + i * 400, 600), 150, 150);
            p.end();
            const QString strPfad = m_tmp.file(u"Fotos/DSC_%1.JPG"_s.arg(4711 + i));
            m_tmp.mkdir(u"Fotos"_s);
            EXPECT_TRUE(bild.save(strPfad, "JPG", 92));
            dateien.append(strPfad);
        }
        return dateien;
    }

    /// Another program drags data of these types onto `ziel` (the grid's middle when not
    /// given); the action its drag ended with (-1: the helper did not finish).
    int ziehenAusAnderemProgramm(
        const QList<std::pair<QString, QByteArray>>& daten, std::optional<QPoint> ziel = std::nullopt)
    {
        const QPoint punkt = ziel.value_or(gitterMitte());
        QStringList args { QString::number(punkt.x()), QString::number(punkt.y()) };
        int n = 0;
        for (const auto& [strTyp, bytes] : daten) {
            args << strTyp << m_tmp.write(u"quelle/%1"_s.arg(n++), bytes);
        }
        QProcess quelle;
        quelle.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quelle.start(testpaths::besideTestProgram(QStringLiteral(KORVINAX_ZIEHQUELLE)), args);
        if (!quelle.waitForStarted(10000))
            return -1;
        // The window serves the drop while the helper drags.
        if (!QTest::qWaitFor([&] { return quelle.state() == QProcess::NotRunning; }, 30000)) {
            quelle.kill();
            quelle.waitForFinished();
            return -1;
        }
        bool bOk = false;
        const int nAktion = quelle.readAllStandardOutput().trimmed().toInt(&bOk);
        return bOk ? nAktion : -1;
    }

    static QByteArray uriListe(const QStringList& dateien)
    {
        QByteArray liste;
        for (const QString& strDatei : dateien)
            liste += QUrl::fromLocalFile(strDatei).toEncoded() + "\r\n";
        return liste;
    }

    /// The program's picture block of `dateien`, each with a description, as another
    /// program window sends it.
    static QByteArray bilderBlock(const QStringList& dateien)
    {
        std::vector<std::unique_ptr<CBild>> bilder;
        QList<const CBild*> zeiger;
        for (const QString& strDatei : dateien) {
            auto& b = bilder.emplace_back(std::make_unique<CBild>());
            b->SetText(strDatei, CBild::TEXT_DATEINAME);
            b->SetText(u"Am See "_s + QFileInfo(strDatei).baseName(), CBild::TEXT_BESCHREIBUNG);
            zeiger.append(b.get());
        }
        QByteArray block;
        CUtilExport::MakeExportBilderBlock(zeiger, block);
        return block;
    }

    QStringList beschreibungen() const
    {
        QStringList texte;
        for (const CBild* p : m_pDoc->GetBilder())
            texte.append(p->GetText(CBild::TEXT_BESCHREIBUNG));
        texte.sort();
        return texte;
    }

    CMainFrame* m_pFrame = nullptr;
    CKorvinaxDoc* m_pDoc = nullptr;
};

TEST_F(DropAufGitter, FilesFromAnotherProgramAreImportedThroughTheImportOrShowDialog)
{
    starteMitUrlaub(0);
    const QStringList jpegs = dreiJpegs();
    DialogSchritte schritte;
    schritte.Bei<CDlgImportOderAnzeige>("Import oder Anzeige: importieren", [](CDlgImportOderAnzeige& d) {
        auto* pImport = d.findChild<QRadioButton*>(u"ctl_%1"_s.arg(Res::IDC_IOA_IMPORTIEREN));
        ASSERT_NE(pImport, nullptr);
        EXPECT_TRUE(pImport->isEnabled());
        EXPECT_TRUE(pImport->isChecked());
        SaveScreenshot(d, u"drop-import-oder-anzeige"_s);
        DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s));
    });

    EXPECT_EQ(ziehenAusAnderemProgramm({ { u"text/uri-list"_s, uriListe(jpegs) } }), int(Qt::CopyAction));
    ASSERT_TRUE(QTest::qWaitFor([&] { return schritte.Fertig(); }, 15000)) << qPrintable(schritte.Offen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDoc->GetKuvo()->GetAnzahl() == 3; }, 15000))
        << m_pDoc->GetKuvo()->GetAnzahl();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    // Three records whose sources are the dropped files, and the grid shows them.
    QStringList herkunft;
    for (const CBild* p : m_pDoc->GetBilder()) {
        herkunft.append(p->GetText(CBild::TEXT_HERKUNFT));
        EXPECT_TRUE(QFileInfo::exists(p->GetBildPath())) << qPrintable(p->GetBildPath());
    }
    herkunft.sort();
    EXPECT_EQ(herkunft, jpegs);
    EXPECT_EQ(m_pFrame->BildView()->GetModus(), CBildView::MODUS_GITTER);
    SaveScreenshot(*m_pFrame, u"drop-drei-dateien"_s);
    beenden();
}

TEST_F(DropAufGitter, APictureBlockFromAnotherWindowIsImportedWithItsTexts)
{
    starteMitUrlaub(0);
    const QStringList jpegs = dreiJpegs();
    EXPECT_EQ(ziehenAusAnderemProgramm(
                  { { MIME_BILDER, bilderBlock(jpegs) }, { u"text/uri-list"_s, uriListe(jpegs) } }),
        int(Qt::CopyAction));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDoc->GetKuvo()->GetAnzahl() == 3; }, 15000))
        << m_pDoc->GetKuvo()->GetAnzahl() << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    // The texts came with the block; no import-or-show dialog was asked.
    EXPECT_EQ(
        beschreibungen(), QStringList({ u"Am See DSC_4711"_s, u"Am See DSC_4712"_s, u"Am See DSC_4713"_s }));
    beenden();
}

TEST_F(DropAufGitter, RefusedDropsFromAnotherProgramAddNothing)
{
    starteMitUrlaub(2);
    const QStringList jpegs = dreiJpegs();
    QByteArray zuViele = bilderBlock(jpegs);
    zuViele[0] = char(9); // nine records announced, three there
    const QString strBeschaedigt = StringTable::load(Res::IDS_BILDDATEN_BESCHAEDIGT);

    struct Fall
    {
        const char* was;
        QList<std::pair<QString, QByteArray>> daten;
        bool bLangeArbeit; // a long operation (an import) holds the pump during the drag
        QStringList meldungen;
    };
    const Fall faelle[] = {
        { "damaged picture block", { { MIME_BILDER, zuViele }, { u"text/uri-list"_s, uriListe(jpegs) } },
            false, { strBeschaedigt } },
        { "cut picture block", { { MIME_BILDER, bilderBlock(jpegs).left(40) } }, false, { strBeschaedigt } },
        { "files during a long operation", { { u"text/uri-list"_s, uriListe(jpegs) } }, true, {} },
        { "picture block during a long operation", { { MIME_BILDER, bilderBlock(jpegs) } }, true, {} },
    };
    const qsizetype nGezeigt = m_pDoc->GetBilder().GetSize();
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        boxen.clear();
        int nAktion = -2;
        if (fall.bLangeArbeit) {
            LongOperationPump pumpe(m_pFrame);
            pumpe.run([&] { nAktion = ziehenAusAnderemProgramm(fall.daten); });
        } else {
            nAktion = ziehenAusAnderemProgramm(fall.daten);
        }
        if (fall.bLangeArbeit)
            EXPECT_EQ(nAktion, int(Qt::IgnoreAction)) << "refused while dragged over";
        else
            EXPECT_NE(nAktion, -1) << "the other program's drag did not end"; // refused at the drop
        // Whatever was queued by the drop has run.
        QTest::qWait(300);
        EXPECT_EQ(m_pDoc->GetKuvo()->GetAnzahl(), 2);
        EXPECT_EQ(m_pDoc->GetBilder().GetSize(), nGezeigt);
        EXPECT_EQ(boxen, fall.meldungen);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // Not busy any more: the same files are taken.
    DialogSchritte schritte;
    schritte.Bei<CDlgImportOderAnzeige>("Import oder Anzeige: importieren",
        [](CDlgImportOderAnzeige& d) { DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s)); });
    EXPECT_EQ(ziehenAusAnderemProgramm({ { u"text/uri-list"_s, uriListe(jpegs) } }), int(Qt::CopyAction));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pDoc->GetKuvo()->GetAnzahl() == 5; }, 15000));
    beenden();
}

TEST_F(DropAufGitter, TheGridsOwnDragLetGoOverTheGridIsRefused)
{
    starteMitUrlaub(0);
    const QStringList jpegs = dreiJpegs();
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgImportOderAnzeige>("Import oder Anzeige: importieren", [](CDlgImportOderAnzeige& d) {
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s));
        });
        ASSERT_EQ(ziehenAusAnderemProgramm({ { u"text/uri-list"_s, uriListe(jpegs) } }), int(Qt::CopyAction));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDoc->GetKuvo()->GetAnzahl() == 3; }, 15000));
    }
    CBildView* pView = m_pFrame->BildView();
    QWidget* pViewport = pView->viewport();
    ASSERT_EQ(pView->GetModus(), CBildView::MODUS_GITTER);
    const QPoint erste = pView->GetZellRect(0).center() - pView->GetScrollPosition();
    const QPoint dritte = pView->GetZellRect(2).center() - pView->GetScrollPosition();

    // The first picture is selected; the user drags it from its cell and lets it go over
    // the third.
    QTest::mouseClick(pViewport, Qt::LeftButton, Qt::NoModifier, erste);
    ASSERT_EQ(m_pDoc->GetAnzahlMarkiert(), 1);
    QTest::mousePress(pViewport, Qt::LeftButton, Qt::NoModifier, erste);
    ziehschritte::NachPunkt(m_pFrame->windowHandle(), pViewport->mapToGlobal(dritte));
    bool bWaehrendBusy = false;
    QTimer::singleShot(100, pView, [&] { bWaehrendBusy = pView->DropZiel()->IsBusy(); });
    // Past the press rectangle: the drag starts and runs until the release.
    QTest::mouseMove(pViewport, erste + QPoint(30, 0));
    QTest::mouseRelease(pViewport, Qt::LeftButton, Qt::NoModifier, erste + QPoint(30, 0));
    QTest::qWait(300);

    EXPECT_TRUE(bWaehrendBusy) << "the target refuses while the view's own drag runs";
    EXPECT_FALSE(pView->DropZiel()->IsBusy());
    EXPECT_EQ(m_pDoc->GetKuvo()->GetAnzahl(), 3);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Another program's drop comes in again afterwards.
    DialogSchritte schritte;
    schritte.Bei<CDlgImportOderAnzeige>("Import oder Anzeige: importieren",
        [](CDlgImportOderAnzeige& d) { DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s)); });
    EXPECT_EQ(
        ziehenAusAnderemProgramm({ { u"text/uri-list"_s, uriListe(jpegs.mid(0, 1)) } }), int(Qt::CopyAction));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pDoc->GetKuvo()->GetAnzahl() == 4; }, 15000));
    beenden();
}

} // namespace
