// The text-objects dialog on real widgets offscreen: names of new objects, the combo and the
// questions before deleting, which controls a missing selection switches off, the keys over the
// picture, the defaults of [BildText] and "Speichern", the zoom label and its pair, the context
// menu's greying, renaming (a blank name refused), the brush samples, the text-source window
// and the screenshot with two objects.

#include "imaging/DlgBBBildtext.h"
#include "imaging/DlgBildtextHelper.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyBildCtrl.h"
#include "imaging/TextobjektDatei.h"
#include "resources/StringTable.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/dialogs/DlgChangeName.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

using namespace Qt::StringLiterals;

namespace {

// Opens up what the tests need from CDlgBBBildtext: the inherited constructors, plus one method
// that runs the start-up step and reports how it ended.
class BildtextPruefling : public CDlgBBBildtext
{
public:
    using CDlgBBBildtext::CDlgBBBildtext;
    // Calls OnInitDialog directly instead of running the dialog modally, so control returns to the
    // test. False means start-up set m_bAbbruch, and the dialog must not be used after that.
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

// Builds the dialog over the fixture's picture list. The tests steer it through the base class:
// m_feedback records the messages and supplies the answers, m_pIni holds the settings, m_tmp gives
// file paths.
class DlgBBBildtextTest : public BildbearbeitungFixture
{
protected:
    // The picture is set before start-up, since OnInitDialog takes no argument and works with what
    // SetBild left. An aborted start destroys the dialog and gives a null pointer, so callers
    // check the result before they use it.
    std::unique_ptr<BildtextPruefling> bildtext(CBild* pBild)
    {
        auto dlg = std::make_unique<BildtextPruefling>(&m_liste, ImagingDienste {});
        dlg->SetBild(pBild);
        dlg->show();
        if (!dlg->Starten())
            return nullptr;
        return dlg;
    }
    // One flat green, so a test can tell a pixel covered by an object from an untouched one by
    // comparing it with QColor(30, 120, 60).
    std::unique_ptr<BildtextPruefling> mitBild(QSize groesse = QSize(800, 600))
    {
        return bildtext(
            neuesBild(u"bild.png"_s, einfarbig(groesse.width(), groesse.height(), QColor(30, 120, 60))));
    }
    // The combo's rows in order. Row 0 is the empty one that stands for "no object", so objects
    // start at index 1.
    static QStringList zeilen(const QComboBox* p)
    {
        QStringList l;
        for (int i = 0; i < p->count(); ++i)
            l << p->itemText(i);
        return l;
    }
    // Ctrl is dereferenced unchecked, so nID must belong to a control of this dialog.
    static bool an(const CDlgBBBildtext& d, int nID) { return d.Ctrl(nID)->isEnabled(); }
};

TEST_F(DlgBBBildtextTest, NewNamesCountFromOneAndSkipNamesReadFromAFile)
{
    auto dlg = mitBild();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(zeilen(dlg->ObjektListe()), QStringList({ QString() }));
    dlg->OnNeu();
    EXPECT_EQ(zeilen(dlg->ObjektListe()), QStringList({ QString(), u"Text_1"_s }));
    EXPECT_EQ(dlg->ObjektListe()->currentText(), u"Text_1"_s);
    EXPECT_EQ(dlg->BildCtrl()->GetSelected()->m_strName, u"Text_1"_s);

    // A file with "Text_2" read in: the combo lists it, and the next new object is "Text_3".
    CRectItem zwei;
    zwei.m_strName = u"Text_2"_s;
    zwei.SetRect(QRect(10, 10, 50, 20));
    // The layout carries the same 800 x 600 as the picture mitBild makes by default.
    zwei.SetLayout(1.0, 800, 600);
    const QString datei = m_tmp.filePath(u"zwei.tob"_s);
    ASSERT_TRUE(TextobjektDatei::Speichern(datei, { zwei }));
    ASSERT_TRUE(dlg->BildCtrl()->LiesDatei(datei));
    EXPECT_EQ(zeilen(dlg->ObjektListe()), QStringList({ QString(), u"Text_1"_s, u"Text_2"_s }));
    dlg->OnNeu();
    EXPECT_EQ(dlg->BildCtrl()->GetSelected()->m_strName, u"Text_3"_s);
    // A copy takes the next number like a new object and does not derive its name from its source:
    // copying "Text_3" gives "Text_4". The copy also becomes the selected object.
    dlg->OnKopieren();
    EXPECT_EQ(dlg->BildCtrl()->GetSelected()->m_strName, u"Text_4"_s);
    EXPECT_EQ(dlg->ObjektListe()->currentText(), u"Text_4"_s);
}

TEST_F(DlgBBBildtextTest, DeletingAsksFirstAndTheEmptyRowStays)
{
    auto dlg = mitBild();
    ASSERT_TRUE(dlg);
    dlg->OnNeu();
    dlg->OnNeu();
    // The empty row: nothing is asked, nothing goes.
    dlg->ObjektListe()->setCurrentIndex(0);
    // OnNeu last selected "Text_2", yet nothing may be deleted here: the row shown in the combo
    // counts.
    dlg->OnLoeschen();
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_EQ(dlg->BildCtrl()->GetCount(), 2);

    // "Nein" keeps it, "Ja" deletes it.
    dlg->ObjektListe()->setCurrentIndex(1);
    // The recording feedback returns this value instead of opening a box, and it stays in force
    // until it is set again.
    m_feedback.answer = CRueckmeldung::IDNO;
    dlg->OnLoeschen();
    EXPECT_EQ(dlg->BildCtrl()->GetCount(), 2);
    // Must stop the test on failure, because the next line indexes the first entry. A size of 1
    // also proves that the call on the empty row asked nothing.
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].second, u"Soll das Textrechteck \"Text_1\" gelöscht werden ?"_s);
    // This answer also confirms the question of OnAllesLoeschen further down.
    m_feedback.answer = CRueckmeldung::IDYES;
    dlg->OnLoeschen();
    EXPECT_EQ(dlg->BildCtrl()->GetCount(), 1);
    EXPECT_FALSE(dlg->BildCtrl()->NameExists(u"Text_1"_s));
    // The remaining object keeps its name and is not renumbered after "Text_1" has gone.
    EXPECT_EQ(zeilen(dlg->ObjektListe()), QStringList({ QString(), u"Text_2"_s }));

    dlg->OnAllesLoeschen();
    EXPECT_EQ(m_feedback.shown.last().second, u"Sollen alle Textrechtecke gelöscht werden ?"_s);
    EXPECT_EQ(dlg->BildCtrl()->GetCount(), 0);
    EXPECT_EQ(zeilen(dlg->ObjektListe()), QStringList({ QString() }));
}

TEST_F(DlgBBBildtextTest, WithoutASelectionOnlyNewTheComboAndThePrecisionFrameStayOn)
{
    auto dlg = mitBild();
    ASSERT_TRUE(dlg);
    // Each row is checked twice: with no object the control's state must equal bOhne, and after
    // OnNeu every listed control must be on. A row with true therefore has to be on in both
    // passes.
    struct Fall
    {
        int nID;
        bool bOhne; // enabled without a selection
    };
    const Fall faelle[] = {
        { Res::IDC_BT_NEU, true },
        { Res::IDC_BT_OBJEKTE, true },
        { Res::IDC_BS_PRAEZISION, true },
        { Res::IDC_BT_KOPIEREN, false },
        { Res::IDC_BT_LOESCHEN, false },
        { Res::IDC_BT_UMBENENNEN, false },
        { Res::IDC_BT_TEXT, false },
        { Res::IDC_BT_SCHRIFT, false },
        { Res::IDC_BT_RANDBREITE, false },
        { Res::IDC_BT_TRANSPARENZ, false },
        { Res::IDC_BT_SPEICHERN, false },
        { Res::IDC_BB_IMPORT, true },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(an(*dlg, f.nID), f.bOhne) << f.nID;
    dlg->OnNeu();
    for (const Fall& f : faelle)
        EXPECT_TRUE(an(*dlg, f.nID)) << f.nID;
    // Choosing the empty row deselects.
    dlg->ObjektListe()->setCurrentIndex(0);
    // QComboBox emits activated when a user picks a row, not when setCurrentIndex is called, so
    // the test sends the signal by hand to act as the user.
    emit dlg->ObjektListe()->activated(0);
    EXPECT_EQ(dlg->BildCtrl()->GetSelected(), nullptr);
    EXPECT_FALSE(an(*dlg, Res::IDC_BT_TEXT));
}

TEST_F(DlgBBBildtextTest, ArrowKeysWorkOnTheObjectOnlyWhileTheMouseIsOverThePicture)
{
    auto dlg = mitBild();
    ASSERT_TRUE(dlg);
    dlg->activateWindow();
    dlg->OnNeu();
    CRectItem* p = dlg->BildCtrl()->GetSelected();
    // The width starts at the lower limit of 8, so the first attempt to make the object narrower
    // already has to be refused.
    p->SetRect(QRect(40, 50, 8, 30));
    // The keys are sent to a button and not to the picture, which shows that the mouse position
    // decides where they go, whatever has the focus.
    QWidget* pFokus = dlg->Ctrl(Res::IDC_BT_NEU);
    pFokus->setFocus();

    QCursor::setPos(dlg->BildCtrl()->mapToGlobal(QPoint(300, 200)));
    QTest::keyClick(pFokus, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(p->GetRect(), QRect(40, 50, 8, 30)) << "never below 8";
    // Shift resizes and the plain key moves, one pixel at a time: height 30 becomes 31, x goes
    // from 40 to 39 and y from 50 to 49, which gives 39, 49, 8 x 31.
    QTest::keyClick(pFokus, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(pFokus, Qt::Key_Left);
    QTest::keyClick(pFokus, Qt::Key_Up);
    EXPECT_EQ(p->GetRect(), QRect(39, 49, 8, 31));
    // Einf adds an object.
    QTest::keyClick(pFokus, Qt::Key_Insert);
    EXPECT_EQ(dlg->BildCtrl()->GetCount(), 2);

    // Outside the picture the keys are the dialog's: the focus moves, the object stays.
    dlg->BildCtrl()->SelectByName(u"Text_1"_s);
    QWidget* pVorher = QApplication::focusWidget();
    QCursor::setPos(dlg->mapToGlobal(QPoint(900, 700)));
    const QRect vorher = p->GetRect();
    // focusWidget can be null when no window of the application is active, hence the fallback to
    // the button.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : pFokus, Qt::Key_Right);
    EXPECT_EQ(p->GetRect(), vorher);
    Q_UNUSED(pVorher)
}

TEST_F(DlgBBBildtextTest, TheDefaultsComeFromTheSettingsAndSpeichernWritesThem)
{
    // An empty text in the settings gives "Mein Bildtext"; the rest of the table's defaults.
    m_pIni->WriteString(u"BildText"_s, u"Bildtext"_s, QString());
    const CDlgBBBildtext::Vorgaben v = CDlgBBBildtext::LeseVorgaben();
    EXPECT_EQ(v.strText, u"Mein Bildtext"_s);
    EXPECT_EQ(v.font.lfFaceName, u"Arial"_s);
    // In a LOGFONT a negative height gives the character height rather than the cell height, so
    // "less than -60" means letters taller than 60 units.
    EXPECT_LT(v.font.lfHeight, -60);
    // The top byte is alpha: 0x64 is 100 of 255, so both background colours let the picture show
    // through, while the text colour 0xFF000000 is opaque black.
    EXPECT_EQ(v.brushBk.Farbe1, Argb(0x64FF0000u));
    EXPECT_EQ(v.brushBk.Farbe2, Argb(0x640000FFu));
    EXPECT_EQ(v.brushBk.Typ, 2);
    EXPECT_EQ(v.brushRand.Typ, 0);
    EXPECT_EQ(v.brushSchrift.Typ, 1);
    EXPECT_EQ(v.brushSchrift.Farbe1, Argb(0xFF000000u));
    EXPECT_EQ(v.nAlignment, 1);
    EXPECT_EQ(v.nAspekt, 1);
    EXPECT_EQ(v.nAnpassen, 1);
    EXPECT_EQ(v.nTransparenz, 255);

    auto dlg = mitBild();
    ASSERT_TRUE(dlg);
    dlg->OnNeu();
    EXPECT_EQ(dlg->BildCtrl()->GetText(), u"Mein Bildtext"_s);
    auto* pText = static_cast<QPlainTextEdit*>(dlg->Ctrl(Res::IDC_BT_TEXT));
    EXPECT_EQ(pText->toPlainText(), u"Mein Bildtext"_s);
    // The user's changes go to the object at once.
    pText->setPlainText(u"Zeile 1\nZeile 2"_s);
    static_cast<QSpinBox*>(dlg->Ctrl(Res::IDC_BT_RANDBREITE))->setValue(7);
    static_cast<QRadioButton*>(dlg->Ctrl(Res::IDC_BT_RECHTS))->click();
    EXPECT_EQ(dlg->BildCtrl()->GetText(), u"Zeile 1\nZeile 2"_s);
    EXPECT_EQ(dlg->BildCtrl()->GetRandBreite(), 7);
    EXPECT_EQ(dlg->BildCtrl()->GetAlignment(), 2);

    QTest::mouseClick(static_cast<QPushButton*>(dlg->Ctrl(Res::IDC_BT_SPEICHERN)), Qt::LeftButton);
    // The line break is stored as the two characters backslash and n, which keeps the value on one
    // line of the INI. Reading must turn it back, as the object created below shows.
    EXPECT_EQ(m_pIni->GetString(u"BildText"_s, u"Bildtext"_s, QString()), u"Zeile 1\\nZeile 2"_s);
    // The fallback of -1 differs from the expected value, so a key that was not written fails the
    // check.
    EXPECT_EQ(m_pIni->GetInt(u"BildText"_s, u"RandBreite"_s, -1), 7);
    EXPECT_EQ(m_pIni->GetInt(u"BildText"_s, u"Alignment"_s, -1), 2);
    // Colours are written as unsigned decimals: 0x64FF0000 is 1694433280 and 0x640000FF is
    // 1677721855. The brush type 2 follows them.
    EXPECT_EQ(m_pIni->GetString(u"BildText"_s, u"BrushBk"_s, QString()), u"1694433280,1677721855,2,0"_s);

    dlg->OnNeu();
    EXPECT_EQ(dlg->BildCtrl()->GetText(), u"Zeile 1\nZeile 2"_s);
    EXPECT_EQ(dlg->BildCtrl()->GetRandBreite(), 7);
    EXPECT_EQ(dlg->BildCtrl()->GetAlignment(), 2);

    // "Rücksetzen" removes every object and reads the saved defaults again.
    QTest::mouseClick(static_cast<QPushButton*>(dlg->Ctrl(Res::IDC_BB_RUECKSETZEN)), Qt::LeftButton);
    EXPECT_EQ(dlg->BildCtrl()->GetCount(), 0);
    EXPECT_EQ(zeilen(dlg->ObjektListe()), QStringList({ QString() }));
    EXPECT_EQ(dlg->AktuelleVorgaben().strText, u"Zeile 1\nZeile 2"_s);
    dlg->OnNeu();
    EXPECT_EQ(dlg->BildCtrl()->GetSelected()->m_strName, u"Text_1"_s) << "the counter starts again";
}

TEST_F(DlgBBBildtextTest, TheWholePictureFactorSetsTheLabelAndThePair)
{
    // The whole-picture factor is control size over picture size, and the pair is its whole-number
    // neighbour. 640 / 2560 gives 0.25 and 1 : 4; 640 / 256 gives 2.5, which becomes 2 : 1.
    struct Fall
    {
        QSize bild;
        QString text;
        int n, d;
    };
    // The control is 640 x 480.
    const Fall faelle[] = {
        { QSize(2560, 1920), u"0.250000"_s, 1, 4 },
        { QSize(256, 192), u"2.500000"_s, 2, 1 },
        { QSize(640, 480), u"1.000000"_s, 1, 1 },
    };
    for (const Fall& f : faelle) {
        auto dlg = mitBild(f.bild);
        ASSERT_TRUE(dlg);
        ASSERT_EQ(dlg->BildCtrl()->size(), QSize(640, 480));
        EXPECT_EQ(dlg->ZoomText(), f.text);
        EXPECT_EQ(dlg->ZoomN(), f.n);
        EXPECT_EQ(dlg->ZoomD(), f.d);
        dlg->OnZoomGross();
        EXPECT_EQ(dlg->BildCtrl()->ZoomModus(), 2);
        // Zooming in moves the pair one step and the label changes from the factor to the pair.
        // Above 1 the divisor falls first, so 1 : 4 becomes 1 : 3, while 1 : 1 becomes 2 : 1 and 2
        // : 1 becomes 3 : 1.
        EXPECT_EQ(dlg->ZoomText(), f.d > 1 ? u"1 : %1"_s.arg(f.d - 1) : u"%1 : 1"_s.arg(f.n + 1));
        dlg->OnZoom11();
        EXPECT_EQ(dlg->ZoomText(), u"1 : 1"_s);
        EXPECT_DOUBLE_EQ(dlg->BildCtrl()->ZoomFaktor(), 1.0);
    }
    auto dlg = mitBild();
    // Factors below 1 are inverted and cut to a whole divisor, and both sides stop at 9: 1 / 0.3
    // is 3.33 and gives 1 : 3, 1 / 0.05 is 20 and gives 1 : 9, and 12 gives 9 : 1.
    const struct
    {
        double x;
        int n, d;
    } regeln[] = { { 0.000001, 1, 9 }, { 0.3, 1, 3 }, { 0.05, 1, 9 }, { 1.0, 1, 1 }, { 12.0, 9, 1 } };
    for (const auto& r : regeln) {
        dlg->SetzeZoomGanz(r.x);
        EXPECT_EQ(std::pair(dlg->ZoomN(), dlg->ZoomD()), std::pair(r.n, r.d)) << r.x;
    }
    // The ends of the pair switch their button off.
    dlg->OnZoom11();
    // Eight steps lead from 1 : 1 to 1 : 9. The last two calls must change nothing, even though
    // they bypass the button that is switched off by then.
    for (int i = 0; i < 10; ++i)
        dlg->OnZoomKlein();
    EXPECT_EQ(dlg->ZoomText(), u"1 : 9"_s);
    EXPECT_FALSE(an(*dlg, Res::IDC_BB_ZOOM_OUT));
    EXPECT_TRUE(an(*dlg, Res::IDC_BB_ZOOM_IN));
}

TEST_F(DlgBBBildtextTest, TheContextMenuGreysWhatCannotBeDone)
{
    auto dlg = mitBild();
    ASSERT_TRUE(dlg);
    using Z = std::vector<int>;
    // Collects the greyed commands in menu order, so the comparisons below depend on the order
    // too. Rows with ID 0 carry no command and are passed over.
    const auto grau = [&] {
        Z z;
        for (const auto& zeile : CDlgBBBildtext::KontextMenue())
            if (zeile.nID != 0 && !dlg->MenuAn(zeile.nID))
                z.push_back(zeile.nID);
        return z;
    };
    // Taken together, the four states show what each command needs: 32961 and 32964 at least one
    // object, 8145 and 8144 a selection, and 32962 and 32963 more than one object.
    EXPECT_EQ(grau(), Z({ 8145, 8144, 32961, 32962, 32963, 32964 })) << "no objects";
    dlg->OnNeu();
    EXPECT_EQ(grau(), Z({ 32962, 32963 })) << "one object, selected";
    dlg->BildCtrl()->Select(nullptr);
    EXPECT_EQ(grau(), Z({ 8145, 8144, 32962, 32963 })) << "one object, none selected";
    dlg->OnNeu();
    dlg->OnNeu();
    EXPECT_TRUE(grau().empty()) << "three objects, one selected";

    // A right click opens the menu; the chosen command runs and the status line is emptied.
    QStringList gesehen;
    // Stands in for showing the menu, which would wait for the user. The returned ID is treated as
    // the chosen command.
    dlg->m_menuZeigen = [&](QMenu& menu, QPoint) {
        for (QAction* a : menu.actions())
            if (!a->isSeparator())
                gesehen << a->text() + (a->isEnabled() ? u""_s : u" (grau)"_s);
        return Res::ID_BT_HINTERGRUND;
    };
    const QString oben = dlg->BildCtrl()->GetSelected()->m_strName;
    QTest::mouseClick(dlg->BildCtrl(), Qt::RightButton, {}, QPoint(600, 400));
    EXPECT_EQ(gesehen,
        QStringList({ u"Neu"_s, u"Kopieren"_s, u"Löschen"_s, u"Alles löschen"_s, u"In den Vordergrund"_s,
            u"In den Hintergrund"_s, u"Schreiben in Datei..."_s, u"Lesen aus Datei..."_s }));
    // Index 0 is the rearmost object. The selected one was added last, so finding it here proves
    // that the returned command was carried out.
    EXPECT_EQ(dlg->BildCtrl()->Objekt(0)->m_strName, oben);
    EXPECT_TRUE(dlg->StatusText().isEmpty());
}

TEST_F(DlgBBBildtextTest, RenamingRefusesTakenAndBlankNamesAndKeepsTheDialogOpen)
{
    auto dlg = mitBild();
    ASSERT_TRUE(dlg);
    dlg->OnNeu();
    dlg->OnNeu();
    EXPECT_FALSE(dlg->NameErlaubt(u"Text_1"_s));
    EXPECT_FALSE(dlg->NameErlaubt(QString()));
    EXPECT_FALSE(dlg->NameErlaubt(u"   "_s));
    EXPECT_TRUE(dlg->NameErlaubt(u"Titel"_s));

    // Through the rename dialog: a blank name and a taken one, then a good one.
    QStringList meldungen;
    // OnUmbenennen blocks while its dialog is open, so this must be queued beforehand. It then
    // runs inside the dialog's own event loop and finds it as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CDlgChangeName*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->AltFeld()->text(), u"Text_2"_s);
        const struct
        {
            QString name, meldung;
        } abgelehnt[] = { { u" "_s, u"Bitte geben Sie einen neuen Namen ein."_s },
            { u"Text_1"_s, u"Der neue Name Text_1 ist bereits vorhanden."_s } };
        for (const auto& a : abgelehnt) {
            d->NeuFeld()->setText(a.name);
            d->accept();
            // accept() on a refused name must leave the dialog open, so the next name can be tried
            // in the same one. The accepted name at the end closes it and lets OnUmbenennen
            // return.
            EXPECT_TRUE(d->isVisible()) << qPrintable(a.name);
            EXPECT_EQ(m_feedback.shown.last().second, a.meldung);
        }
        d->NeuFeld()->setText(u"Titel"_s);
        d->accept();
    });
    dlg->OnUmbenennen();
    // One message for each refused name and none for the accepted one.
    EXPECT_EQ(m_feedback.shown.size(), 2);
    EXPECT_EQ(zeilen(dlg->ObjektListe()), QStringList({ QString(), u"Text_1"_s, u"Titel"_s }));
    EXPECT_EQ(dlg->ObjektListe()->currentText(), u"Titel"_s);
    EXPECT_TRUE(dlg->BildCtrl()->NameExists(u"Titel"_s));
}

TEST_F(DlgBBBildtextTest, ABrushSampleOpensTheBrushDialogAndTheObjectTakesTheBrush)
{
    auto dlg = mitBild();
    ASSERT_TRUE(dlg);
    dlg->OnNeu();
    BRUSHDATEN blau;
    blau.Farbe1 = Argb(0xFF0000FFu);
    blau.Typ = 6;
    int nGefragt = 0;
    // Replaces the modal brush dialog. The brush goes in as the current value and comes out as the
    // choice, and returning true means it was confirmed.
    dlg->m_pinselDialog = [&](QWidget*, BRUSHDATEN& b) {
        ++nGefragt;
        EXPECT_EQ(b.Typ, 2) << "the background brush it starts from";
        b = blau;
        return true;
    };
    QTest::mouseClick(dlg->Ctrl(Res::IDC_BT_PINSEL_BK), Qt::LeftButton);
    EXPECT_EQ(nGefragt, 1);
    // The new brush has to arrive in two places, the object in the picture and the dialog's own
    // copy checked next.
    EXPECT_EQ(dlg->BildCtrl()->GetBrush(QString(), CMyBildCtrl::PINSEL_BK), blau);
    EXPECT_EQ(dlg->DialogPinsel(CMyBildCtrl::PINSEL_BK), blau);
    // Cancelled: nothing changes.
    dlg->m_pinselDialog = [&](QWidget*, BRUSHDATEN& b) {
        b.Typ = 3;
        return false;
    };
    QTest::mouseClick(dlg->Ctrl(Res::IDC_BT_PINSEL_SCHRIFT), Qt::LeftButton);
    EXPECT_EQ(dlg->BildCtrl()->GetBrush(QString(), CMyBildCtrl::PINSEL_TEXT).Typ, 1);
}

TEST_F(DlgBBBildtextTest, TheTextSourceWindowGivesTheChosenFieldOfEachPicture)
{
    CBild* pErstes = neuesBild(u"a.png"_s, einfarbig(200, 150, Qt::red));
    CBild* pZweites = neuesBild(u"b.png"_s, einfarbig(200, 150, Qt::blue));
    // The order matters: index i joins this text field with the radio button and the line edit at
    // the same place in the two ID arrays below.
    const int textFelder[] = { CBild::TEXT_BESCHREIBUNG, CBild::TEXT_HERKUNFT, CBild::TEXT_SUCH1,
        CBild::TEXT_SUCH2, CBild::TEXT_BEMERKUNG };
    for (int i = 0; i < 5; ++i) {
        pErstes->SetText(u"erstes %1"_s.arg(i), textFelder[i]);
        pZweites->SetText(u"zweites %1"_s.arg(i), textFelder[i]);
    }
    auto dlg = bildtext(pErstes);
    ASSERT_TRUE(dlg);
    dlg->OnNeu();
    QTest::mouseClick(static_cast<QPushButton*>(dlg->Ctrl(Res::IDC_BT_TEXTQUELLE)), Qt::LeftButton);
    CDlgBildtextHelper* h = dlg->Textquelle();
    ASSERT_TRUE(h->isVisible());
    EXPECT_EQ(h->parentWidget(), dlg.get());
    EXPECT_EQ(h->Feld(), CDlgBildtextHelper::kKeinFeld);
    auto* pText = static_cast<QPlainTextEdit*>(dlg->Ctrl(Res::IDC_BT_TEXT));
    const int radios[] = { 1278, 1279, 1280, 1281, 1282 };
    const int felder[] = { 1000, 1004, 1006, 1007, 1056 };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(h->findChild<QLineEdit*>(u"ctl_%1"_s.arg(felder[i]))->text(), u"erstes %1"_s.arg(i));
        h->findChild<QRadioButton*>(u"ctl_%1"_s.arg(radios[i]))->click();
        EXPECT_EQ(pText->toPlainText(), u"erstes %1"_s.arg(i));
        EXPECT_EQ(dlg->BildCtrl()->GetText(), u"erstes %1"_s.arg(i));
    }
    // A chosen field follows the picture.
    dlg->GoToBild(1);
    EXPECT_EQ(pText->toPlainText(), u"zweites 4"_s);
    EXPECT_EQ(dlg->BildCtrl()->GetCount(), 1) << "the objects stay";
    // "aus keinem der Felder": the typed text stays across pictures.
    h->findChild<QRadioButton*>(u"ctl_1283"_s)->click();
    pText->setPlainText(u"eigener Text"_s);
    dlg->GoToBild(-1);
    EXPECT_EQ(pText->toPlainText(), u"eigener Text"_s);
    EXPECT_EQ(dlg->BildCtrl()->GetText(), u"eigener Text"_s);
    // With no field chosen the window still shows the texts of the current picture; they are just
    // no longer copied into the object.
    EXPECT_EQ(h->findChild<QLineEdit*>(u"ctl_1000"_s)->text(), u"erstes 0"_s);
}

TEST_F(DlgBBBildtextTest, TheCopyIsTheRenderingOfAllObjectsAndAScreenshotShowsTwo)
{
    auto dlg = mitBild(QSize(1200, 900));
    ASSERT_TRUE(dlg);
    dlg->OnNeu();
    dlg->BildCtrl()->GetSelected()->SetRect(QRect(20, 20, 300, 70));
    dlg->OnNeu();
    // The second object is the selected one, so this text goes to it and the first keeps its
    // default text.
    static_cast<QPlainTextEdit*>(dlg->Ctrl(Res::IDC_BT_TEXT))->setPlainText(u"Zweites Textrechteck"_s);
    EXPECT_EQ(dlg->BildCtrl()->GetText(), u"Zweites Textrechteck"_s);
    dlg->BildCtrl()->MoveResize(QString(), 40, 120, 60, 40);
    // Lets pending layout and paint events run before the window is captured.
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(*dlg, u"bb_bildtext"_s));

    const GdiBitmap* pKopie = dlg->GetBitmapKopie();
    ASSERT_NE(pKopie, nullptr);
    // The copy has the full size of the picture, not the size at which the control displays it.
    EXPECT_EQ(pKopie->image.size(), QSize(1200, 900));
    // The first object at the fitted factor 0.5: its full-size box from 40, 40, 600 x 140.
    const QColor innen = pKopie->image.pixelColor(60, 60);
    EXPECT_NE(innen, QColor(30, 120, 60)) << "covered by the object's background";
    EXPECT_EQ(pKopie->image.pixelColor(1150, 850), QColor(30, 120, 60));
    // Rendered anew: a deleted object is gone from the next copy.
    m_feedback.answer = CRueckmeldung::IDYES;
    dlg->OnAllesLoeschen();
    EXPECT_EQ(dlg->GetBitmapKopie()->image.pixelColor(60, 60), QColor(30, 120, 60));
}

TEST_F(DlgBBBildtextTest, AVectorPictureEndsTheDialogWithItsMessage)
{
    CBild* pWmf = bildMitDatei(wmfDatei(u"bild.wmf"_s), QSize(96, 96));
    // Start-up aborts, so the helper returns a null pointer and no dialog is left to work with.
    EXPECT_FALSE(bildtext(pWmf));
    // Has to stop the test on failure, because last() must not be called on an empty list.
    ASSERT_FALSE(m_feedback.shown.isEmpty());
    EXPECT_EQ(m_feedback.shown.last().second, StringTable::load(363));
}

} // namespace
