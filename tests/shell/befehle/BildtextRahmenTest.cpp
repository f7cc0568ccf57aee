// "Bildtext (Erweitert) ..." through the real main window, offscreen: the program starts on a
// database "Urlaub" of two camera-like JPEGs; the user selects the first, opens the dialog from the
// menu, adds an object with the text "Hallo", paints its background solid blue in the brush
// dialog and imports the copy: the grid gains a picture whose store file is blue inside the object
// and the source's grey outside (JPEG error), and the source's file is byte for byte as it was. The
// objects are written to a ".tob" file, "Rücksetzen" removes them and reading the file brings the
// object back. On a metafile the dialog ends at once with message 363.
//
// "Bildtext ..." (one caption box) the same way: the text "Urlaub 2024" typed, the copy imported:
// the new store file shows the red-to-blue box at the bottom and the source elsewhere, [Text] is
// written when the dialog closes, and nothing is written into a read-only INI.

#include "core/image/TextKasten.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBBildtext.h"
#include "imaging/DlgBildtext.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyBildCtrl.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/start/Features.h"
#include "tests/platform/wmf/WmfTestDatei.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/pinsel/DlgPinsel.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QFocusEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// Each channel sits at 128, so pure red, blue or black differs from this grey by about 128 in at
// least one channel, far beyond the 4 or 5 steps the tests grant to JPEG loss.
const QColor kBildtextGrau(128, 128, 128);

class BildtextRahmenTest : public apptest::AppFixture
{
protected:
    // Writes the records first, then one file per record, and returns the database folder. `datei`
    // gets the file number counted from 1: i = 2 with "jpg" fills Bilder/Urlaub/0000/0002.jpg. Has
    // to run before starteFenster(), because the program starts on the database registered here.
    QString urlaub(int nBilder, const std::function<QByteArray(int i)>& datei, const QString& strEndung)
    {
        // The size goes into the record by hand and equals what grauesJpeg() draws; records of
        // metafiles get the same 320 x 240, whatever their drawing measures.
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, nBilder, [&](int, CBild& bild) {
            bild.SetBildSize(320, 240);
            bild.SetExtention(strEndung);
        });
        for (int i = 1; i <= nBilder; ++i)
            m_tmp.write(
                u"Bilder/Urlaub/0000/%1.%2"_s.arg(i, 4, 10, QLatin1Char('0')).arg(strEndung), datei(i));
        urlaubEintragen(strPfad);
        return strPfad;
    }
    // Encoded in memory through a buffer over `bytes`; quality 95 keeps the flat grey close enough
    // to 128 for the narrow colour checks.
    static QByteArray grauesJpeg()
    {
        QImage bild(320, 240, QImage::Format_RGB32);
        bild.fill(kBildtextGrau);
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        bild.save(&puffer, "JPG", 95);
        return bytes;
    }
    // A file that can't be opened gives an empty array, which differs from any real hash of 32
    // bytes.
    static QByteArray sha256(const QString& strPfad)
    {
        QFile f(strPfad);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }
    // A test's runner holds references to locals of the test body, which are gone by now, so it is
    // removed before the base class shuts down. gtest also comes here after a failed ASSERT has
    // left the body early.
    void TearDown() override
    {
        FileDialogs::SetRunner({});
        apptest::AppFixture::TearDown();
    }
};

TEST_F(BildtextRahmenTest, ABlueTextObjectIsImportedWrittenToAFileAndReadBack)
{
    const QString strUrlaub = urlaub(
        2, [](int) { return grauesJpeg(); }, u"jpg"_s);
    const QString strQuelle = strUrlaub + u"/0000/0001.jpg"_s;
    // Has to come before the hash: exiv2 changes the source file, and the hash is the reference
    // for "unchanged". The tool must be on the path; QProcess::execute gives -2 if it can't be
    // started, and the test ends here.
    ASSERT_EQ(QProcess::execute(u"exiv2"_s, { u"-M"_s, u"set Exif.Image.Make Kamera"_s, strQuelle }), 0);
    const QByteArray quellHash = sha256(strQuelle);
    const QString strTob = m_tmp.path() + u"/objekte.tob"_s;
    CMainFrame* pFrame = starteFenster();
    // The program installs its own runner at start; the test's answers replace it.
    QStringList dateiDialoge;
    // Answers both file dialogs with OK and the same path, so reading gets exactly what writing
    // left. The kinds are collected to check their order afterwards.
    FileDialogs::SetRunner([&](const FileDialogAnfrage& a) {
        dateiDialoge << (a.art == FileDialogAnfrage::Speichern ? u"speichern"_s : u"öffnen"_s);
        EXPECT_TRUE(a.filter.join(u";"_s).contains(u"*.tob"_s)) << qPrintable(a.filter.join(u";"_s));
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = strTob;
        return e;
    });

    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    klickeZelle(0);
    // The selection has just changed, and the enabled state read below depends on it, so the
    // actions are refreshed first.
    pFrame->BefehlsDaten()->AktualisiereAlle();
    QAction* pAktion = pFrame->Aktion(Res::ID_BB_BILDTEXT_ERWEITERT);
    ASSERT_NE(pAktion, nullptr);
    EXPECT_EQ(pAktion->text().remove(u'&'), u"Bildtext (Erweitert) ..."_s);
    ASSERT_TRUE(pAktion->isEnabled());

    const QColor blau(0, 0, 255);
    // Controls carry the object name "ctl_" plus their number: knopf(d, 2) looks for "ctl_2", the
    // button that closes these dialogs. findChild gives null if there is no such button.
    const auto knopf = [](QWidget& d, int nID) { return d.findChild<QPushButton*>(u"ctl_%1"_s.arg(nID)); };
    {
        // The steps must be queued before trigger(), which comes back only after the dialogs have
        // closed. Each step waits for a dialog of its class, so the caption dialog gets its turn
        // again once the brush dialog is done.
        DialogSchritte schritte;
        schritte.Bei<CDlgBBBildtext>("Bildtext: Neu, Hallo, Hintergrund ...", [&](CDlgBBBildtext& d) {
            EXPECT_EQ(d.GetBild(), pDoc->GetBilder()[0]);
            EXPECT_EQ(d.parentWidget(), nullptr);
            QTest::mouseClick(knopf(d, Res::IDC_BT_NEU), Qt::LeftButton);
            // An ASSERT inside a step leaves only this lambda, not the test; the failure is still
            // recorded.
            ASSERT_NE(d.BildCtrl()->GetSelected(), nullptr);
            auto* pText = d.findChild<QPlainTextEdit*>(u"ctl_%1"_s.arg(Res::IDC_BT_TEXT));
            pText->selectAll();
            QTest::keyClicks(pText, u"Hallo"_s);
            // Read directly after the typing, with no change of focus in between: the control must
            // follow every keystroke.
            EXPECT_EQ(d.BildCtrl()->GetText(), u"Hallo"_s);
            QWidget* pProbe = d.Ctrl(Res::IDC_BT_PINSEL_BK);
            // The click opens another modal dialog and would not return until that one closes.
            // Posted to the event loop, it lets this step end first, so the next step can serve
            // the brush dialog. The pointer is captured by value because the lambda outlives the
            // step.
            QTimer::singleShot(0, pProbe, [pProbe] { QTest::mouseClick(pProbe, Qt::LeftButton); });
        });
        schritte.Bei<CDlgPinsel>("Pinsel: einfarbig, Farbe 1", [&](CDlgPinsel& d) {
            // The radio number comes back as the brush type 6, and the alpha of 255 as the top
            // byte of the colour 0xFF0000FF checked later.
            d.Radio(6)->click();
            d.Alpha1()->selectAll();
            QTest::keyClicks(d.Alpha1(), u"255"_s);
            DialogSchritte::Druecken(d.Farbe1Knopf());
        });
        schritte.Bei<QColorDialog>("Farbe 1: blau", [&](QColorDialog& d) {
            d.setCurrentColor(blau);
            // Accepting is posted as well, so the step has ended before its dialog closes.
            QTimer::singleShot(0, &d, &QColorDialog::accept);
        });
        schritte.Bei<CDlgPinsel>("Pinsel: OK", [&](CDlgPinsel& d) { DialogSchritte::Druecken(d.OkKnopf()); });
        schritte.Bei<CDlgBBBildtext>(
            "Bildtext: Import, Schreiben, Rücksetzen, Lesen", [&](CDlgBBBildtext& d) {
                const BRUSHDATEN bk = d.BildCtrl()->GetBrush(QString(), CMyBildCtrl::PINSEL_BK);
                EXPECT_EQ(bk.Typ, 6);
                EXPECT_EQ(bk.Farbe1, Argb(0xFF0000FFu));
                SaveScreenshot(d, u"bb_bildtext_hauptfenster"_s);
                QTest::mouseClick(knopf(d, Res::IDC_BB_IMPORT), Qt::LeftButton);
                // The picture is added while the dialog is still open, and the count goes from 2
                // to 3.
                EXPECT_EQ(pDoc->GetBilder().GetSize(), 3);

                // Writing, resetting and reading depend on this order: the file must hold the
                // object before the reset empties the control, and after the count of 0 the object
                // can only have come from the file.
                d.OnBefehl(Res::ID_BT_DATEI_SCHREIBEN);
                EXPECT_TRUE(QFileInfo::exists(strTob));
                QTest::mouseClick(knopf(d, Res::IDC_BB_RUECKSETZEN), Qt::LeftButton);
                EXPECT_EQ(d.BildCtrl()->GetCount(), 0);
                d.OnBefehl(Res::ID_BT_DATEI_LESEN);
                ASSERT_EQ(d.BildCtrl()->GetCount(), 1);
                EXPECT_EQ(d.BildCtrl()->GetText(u"Text_1"_s), u"Hallo"_s);
                EXPECT_EQ(d.BildCtrl()->GetBrush(u"Text_1"_s, CMyBildCtrl::PINSEL_BK), bk);
                // Index 1, not 0: another entry stands before the object in the list.
                EXPECT_EQ(d.ObjektListe()->findText(u"Text_1"_s), 1);
                DialogSchritte::Druecken(knopf(d, 2));
            });
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    // Events still waiting could bring up a message box, so they run before the list of boxes is
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(dateiDialoge, QStringList({ u"speichern"_s, u"öffnen"_s }));

    // The new store file: blue in the object's corners (the text sits in its middle), grey elsewhere.
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 3);
    const QString strNeu = pDoc->GetBilder()[2]->GetBildPath();
    EXPECT_TRUE(strNeu.startsWith(strUrlaub)) << qPrintable(strNeu);
    const QImage neu(strNeu);
    // A file that is missing or can't be decoded gives a null image of size 0 x 0 and stops the
    // test before any pixel is read.
    ASSERT_EQ(neu.size(), QSize(320, 240));
    // The object: 25 % x 10 % of the picture at the top-left corner.
    for (const QPoint p : { QPoint(2, 2), QPoint(76, 2), QPoint(2, 21), QPoint(76, 21) }) {
        const QColor c = neu.pixelColor(p);
        EXPECT_LE(c.red(), 12) << p.x() << "," << p.y();
        EXPECT_LE(c.green(), 12) << p.x() << "," << p.y();
        EXPECT_GE(c.blue(), 240) << p.x() << "," << p.y();
    }
    bool bText = false;
    // Row 12 is the middle of the 24 rows. Black and the blue background both have red and green
    // near 0, so only a drop in the blue channel shows the text.
    for (int x = 0; x < 80; ++x)
        bText = bText || neu.pixelColor(x, 12).blue() < 100;
    EXPECT_TRUE(bText) << "the black text in the object's middle";
    for (const QPoint p : { QPoint(160, 120), QPoint(300, 10), QPoint(10, 200), QPoint(100, 30) }) {
        const QColor c = neu.pixelColor(p);
        for (const int k : { c.red(), c.green(), c.blue() })
            EXPECT_NEAR(k, 128, 4) << p.x() << "," << p.y();
    }
    EXPECT_EQ(sha256(strQuelle), quellHash);
    beenden();
}

// No steps are registered: trigger() must return by itself, with one message box and no visible
// dialog left behind.
TEST_F(BildtextRahmenTest, OnAMetafileTheDialogEndsWithItsMessage)
{
    urlaub(
        2, [](int) { return WmfTestDatei::Rechteck(1440, 1440, 1440, 0x000000FFu); }, u"wmf"_s);
    CMainFrame* pFrame = starteFenster();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 2);
    klickeZelle(1);
    pFrame->BefehlsDaten()->AktualisiereAlle();
    QAction* pAktion = pFrame->Aktion(Res::ID_BB_BILDTEXT_ERWEITERT);
    ASSERT_TRUE(pAktion->isEnabled()) << "the rule lets metafiles through; the dialog refuses them";
    pAktion->trigger();
    QApplication::processEvents();
    ASSERT_EQ(boxen.size(), 1);
    // Only the first 20 characters of the string are looked for, so whatever else the box holds
    // does not matter.
    EXPECT_TRUE(boxen[0].contains(StringTable::load(363).left(20))) << qPrintable(boxen[0]);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<CDlgBBBildtext*>(w) && w->isVisible());
    beenden();
}

TEST_F(BildtextRahmenTest, ACaptionBoxIsImportedAndItsSettingsKept)
{
    const QString strUrlaub = urlaub(
        2, [](int) { return grauesJpeg(); }, u"jpg"_s);
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    klickeZelle(0);
    pFrame->BefehlsDaten()->AktualisiereAlle();
    QAction* pAktion = pFrame->Aktion(Res::ID_BB_BILDTEXT);
    ASSERT_NE(pAktion, nullptr);
    EXPECT_EQ(pAktion->text().remove(u'&'), u"Bildtext ..."_s);
    ASSERT_TRUE(pAktion->isEnabled());
    const auto knopf = [](QWidget& d, int nID) { return d.findChild<QPushButton*>(u"ctl_%1"_s.arg(nID)); };
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBildtext>("Bildtext: Urlaub 2024, Import", [&](CDlgBildtext& d) {
            EXPECT_EQ(d.GetBild(), pDoc->GetBilder()[0]);
            EXPECT_EQ(d.parentWidget(), nullptr);
            auto* pText = d.findChild<QPlainTextEdit*>(u"ctl_%1"_s.arg(Res::IDC_BTX_TEXT));
            ASSERT_NE(pText, nullptr);
            pText->setFocus();
            pText->selectAll();
            QTest::keyClicks(pText, u"Urlaub 2024"_s);
            // Nothing else in this step takes the focus away before Werte() is read, so the event
            // is sent by hand. sendEvent delivers it at once, which allows an event on the stack.
            QFocusEvent aus(QEvent::FocusOut);
            QApplication::sendEvent(pText, &aus);
            EXPECT_EQ(d.Werte().strBildtext, u"Urlaub 2024"_s);
            QTest::mouseClick(knopf(d, Res::IDC_BB_IMPORT), Qt::LeftButton);
            EXPECT_EQ(pDoc->GetBilder().GetSize(), 3);
            DialogSchritte::Druecken(knopf(d, 2));
        });
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(iniWert(u"Text"_s, u"Bildtext"_s), u"Urlaub 2024"_s);
    // No step touched the position, so 7 is what the dialog opened with; it goes with the centred
    // place at the bottom checked below.
    EXPECT_EQ(iniWert(u"Text"_s, u"Position"_s), u"7"_s);

    ASSERT_EQ(pDoc->GetBilder().GetSize(), 3);
    const QString strNeu = pDoc->GetBilder()[2]->GetBildPath();
    EXPECT_TRUE(strNeu.startsWith(strUrlaub)) << qPrintable(strNeu);
    const QImage neu(strNeu);
    ASSERT_EQ(neu.size(), QSize(320, 240));
    // Grows to the smallest rectangle around all changed pixels; uniting an empty QRect with one
    // pixel gives that pixel. The limit of 24 keeps JPEG noise out, and red and blue suffice
    // because the box runs from one to the other.
    QRect box;
    for (int y = 0; y < neu.height(); ++y)
        for (int x = 0; x < neu.width(); ++x) {
            const QColor c = neu.pixelColor(x, y);
            if (std::abs(c.red() - 128) > 24 || std::abs(c.blue() - 128) > 24)
                box |= QRect(x, y, 1, 1);
        }
    ASSERT_TRUE(box.isValid());
    // QRect::bottom() is the last row inside the rectangle, so 239 means the box touches the lower
    // edge of the 240 rows.
    EXPECT_EQ(box.bottom(), 239);
    // The box keeps the place it had for the text it opened with, centred ("Mein Bildtext"): a new
    // text changes its size from its top-left corner.
    LogFont arial;
    arial.lfHeight = -24;
    arial.lfFaceName = u"Arial"_s;
    // Measured at run time because the width depends on the installed font. With a width of 200
    // the left edge would be expected at (320 - 200) / 2 = 60, give or take 2.
    const int nMein
        = int(CTextKasten::Messen(u"Mein Bildtext"_s, CTextKasten::Schrift(arial), 1).width() + 41.0);
    EXPECT_NEAR(box.left(), (320 - nMein) / 2, 2);
    // One row inside the upper and lower edge, where the gradient is still nearly pure but no
    // longer mixed with the grey outside.
    const QColor oben = neu.pixelColor(box.left() + 4, box.top() + 1);
    const QColor unten = neu.pixelColor(box.left() + 4, box.bottom() - 1);
    EXPECT_GT(oben.red(), oben.blue() + 40) << oben.name().toStdString();
    EXPECT_GT(unten.blue(), unten.red() + 40) << unten.name().toStdString();
    // JPEG works in blocks of 8 x 8 pixels, so the box's edges can disturb the grey next to them;
    // a rim of 8 pixels is left out of the comparison.
    const QRect weit = box.adjusted(-8, -8, 8, 8);
    for (int y = 0; y < neu.height(); y += 3)
        for (int x = 0; x < neu.width(); x += 3) {
            if (weit.contains(x, y))
                continue;
            const QColor c = neu.pixelColor(x, y);
            for (const int k : { c.red(), c.green(), c.blue() })
                ASSERT_NEAR(k, 128, 5) << x << "," << y;
        }

    // A read-only INI: the dialog writes nothing into it.
    QFile::setPermissions(iniPfad(), QFile::ReadOwner | QFile::ReadGroup);
    const QByteArray vorher = ini();
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBildtext>("Bildtext: Position, Abbrechen", [&](CDlgBildtext& d) {
            // Gives the dialog a changed value to store; with nothing changed, an INI with the
            // same bytes would prove little.
            d.findChild<QRadioButton*>(u"ctl_%1"_s.arg(Res::IDC_BTX_POSITION0))->click();
            EXPECT_EQ(d.Werte().nPosition, 0);
            DialogSchritte::Druecken(knopf(d, 2));
        });
        klickeZelle(0);
        pFrame->BefehlsDaten()->AktualisiereAlle();
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_EQ(ini(), vorher);
    // The INI is writable again before the window is shut down.
    QFile::setPermissions(iniPfad(), QFile::ReadOwner | QFile::WriteOwner);
    beenden();
}

} // namespace
