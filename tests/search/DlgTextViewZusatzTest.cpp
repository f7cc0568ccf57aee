// The additional-data editor "Weitere Bilddaten" over a real SQLite database "Archiv" with two
// pictures that carry additional data, value lists in a "KeyWort.ini" beside the test's program
// INI and the recording feedback answering its questions. The window runs offscreen; the tests
// send it the view hints as the text pane does and check the pictures it was handed.

#include "search/DlgTextViewZusatz.h"

#include "core/db/Kuvo.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "core/util/UtilDatum.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "search/TextViewZusatzBlock.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/KuvoTestFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "ui/frame/DlgToolBar.h"

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class TvzFensterTest : public KuvoTestFixture
{
public:
    // Hands over plain pointers to members of this fixture, so message boxes are recorded and the
    // code under test finds the open database.
    void dienste(CoreServices& s) override
    {
        s.ui.feedback = &m_feedback;
        s.document.databaseDocument = &m_dokument;
    }

protected:
    void SetUp() override
    {
        // The base comes first: the temporary folder, the INI and the database object used below
        // belong to it.
        KuvoTestFixture::SetUp();
        // Each section is one value list: the number is the code stored in a picture, the text is
        // what a combo box shows for it. The tests name both, for example code 3 of BEWERTUNG as
        // "hervorragend".
        m_tmp.write(u"KeyWort.ini"_s,
            "[BILDTYP]\r\n1=Foto\r\n2=Dia\r\n[AUFNAHME]\r\n1=Landschaft\r\n2=Portrait\r\n[BEWERTUNG]\r\n1="
            "gut\r\n"
            "2=sehr gut\r\n3=hervorragend\r\n[FOTOGRAF]\r\n1=Anna Berg\r\n2=Carl "
            "Dorn\r\n[RECHTE]\r\n1=frei\r\n"
            "2=Archiv\r\n");
        const QString strOrdner = m_tmp.mkdir(u"Archiv"_s) + u'/';
        ASSERT_TRUE(CKuvo::CreateDatenbank(
            CKuvo::MakeDatenbankFileName(strOrdner, true), 36, u"Archiv"_s, true, QString(), true));
        m_strKey = registrieren(u"Archiv"_s, u"Archiv"_s);
        // The same database folder is registered a second time as read-only. A test can close the
        // database and reopen the same pictures under this key without write access.
        m_strKeyReadOnly = registrieren(u"Archiv"_s, u"Archiv (nur lesen)"_s, true, u"1"_s);
        ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));
        ASSERT_TRUE(m_kuvo.BeginTransaction());
        // The pictures differ in texts, dates, AUFNAHME, FOTOGRAF and thesaurus term, so a field
        // that shows the wrong picture is noticed. Medium, type, rating and rights are equal in
        // both.
        for (int i = 1; i <= 2; ++i) {
            CBild bild;
            bild.SetText(u"Bild %1"_s.arg(i), CBild::TEXT_BESCHREIBUNG);
            bild.SetExtention(u"jpg");
            // Slots 9 to 12 hold the signature, the order number, the user and the remark. The
            // window shows them in fields 2693, 2694, 2695 and 2698.
            bild.SetText(u"S-%1"_s.arg(i), 9);
            bild.SetText(u"B-%1"_s.arg(i), 10);
            bild.SetText(u"nutzer%1"_s.arg(i), 11);
            bild.SetText(u"Bemerkung %1"_s.arg(i), 12);
            bild.SetDatum(COleDateTime(2003, 5, i, 10, 30, 0));
            bild.SetErfDatum(COleDateTime(2020, 1, i, 8, 0, 0));
            // The medium is read as bits, one for each check box: 2 checks the second box, 2705,
            // and leaves 2704 and 2706 empty.
            bild.m_nMedium = 2;
            bild.m_nBildtyp = 1;
            bild.m_nAufnahme = quint8(i);
            bild.m_nBewertung = 1;
            bild.m_nFotograf = quint8(i);
            bild.m_nRechte = 1;
            bild.m_Thesaurus = { quint16(i) };
            QImage miniatur(40, 30, QImage::Format_RGB32);
            miniatur.fill(Qt::darkCyan);
            ASSERT_TRUE(bild.SetBitmap(miniatur));
            // The returned number must be i, because neuLesen reads the pictures back as 1 and 2.
            // On failure the recorded messages are printed with the check.
            ASSERT_EQ(m_kuvo.AddBild(bild), i) << m_feedback.meldungen.join(u"|"_s).toStdString();
        }
        ASSERT_TRUE(m_kuvo.CommitTransaction());
        neuLesen();
    }
    void TearDown() override
    {
        // The window goes first, since it keeps a pointer to the picture it shows. The pictures
        // follow, and the base cleans up last.
        m_pFenster.reset();
        m_bilder.clear();
        KuvoTestFixture::TearDown();
    }

    // Reads both pictures afresh, without edits or marks from earlier steps. All earlier CBild
    // objects die here, so the window must be gone or have been sent RESET before this is called.
    void neuLesen()
    {
        m_bilder.clear();
        for (int i = 1; i <= 2; ++i) {
            m_bilder.push_back(m_kuvo.ReadBild(QString(), i));
            ASSERT_TRUE(m_bilder.back());
            // Without this flag the window treats a picture as having no additional data and locks
            // its fields, which would make most tests fail in confusing places.
            ASSERT_TRUE(m_bilder.back()->m_nFlags & CBild::FLAG_ZUSATZDATEN) << i;
        }
    }
    // Counts from 1 like the picture numbers. The reference stays valid until the next neuLesen.
    CBild& bild(int i) { return *m_bilder[size_t(i - 1)]; }

    /// The window, made and shown with picture 1 (hint 12); [TVZ] SAVEDLG as given.
    CDlgTextViewZusatz& oeffnen(bool bSpeicherabfrage = false)
    {
        // Written before the window is made, so that it starts with the wanted setting.
        m_pIni->WriteString(u"TVZ"_s, u"SAVEDLG"_s, bSpeicherabfrage ? u"1"_s : u"0"_s);
        SuchDienste d;
        d.pKuvo = &m_kuvo;
        // Takes the place of the photographer dialog: it notes the name it was offered, then
        // returns the name and the answer a test has set beforehand.
        d.fotograf = [this](QWidget*, QString& strName) {
            m_fotografGefragt.append(strName);
            strName = m_strFotografNeu;
            return m_nFotografAntwort;
        };
        // When a window is already open, the new one is built completely before the assignment
        // destroys the old one.
        m_pFenster = std::make_unique<CDlgTextViewZusatz>(d);
        m_pFenster->ShowModeless(nullptr);
        EXPECT_TRUE(m_pFenster->GetWindow());
        m_pFenster->UpdateFromView(ViewHint::AUSWAHL, &bild(1));
        return *m_pFenster;
    }
    // Finds a control by its id, encoded in the object name, and by its type. Asking for the wrong
    // class fails in the same way as a missing id. The window has to be open.
    template<class W = QWidget> W* ctl(int nID) const
    {
        W* p = m_pFenster->content()->findChild<W*>(u"ctl_%1"_s.arg(nID));
        EXPECT_NE(p, nullptr) << nID;
        return p;
    }
    QString text(int nID) const { return ctl<QLineEdit>(nID)->text(); }
    // setText bypasses the key handling of a field and emits textChanged but not textEdited. Tests
    // about refused typing therefore send real key events instead.
    void tippe(int nID, const QString& strText) const { ctl<QLineEdit>(nID)->setText(strText); }
    /// Whether the tool bar shows command `nID` enabled after the idle update.
    bool knopfAktiv(unsigned nID) const
    {
        // The states of the actions are brought up to date by the idle update. Without this call
        // the answer would describe an earlier picture or focus.
        m_pFenster->OnIdleUpdateCmdUI();
        QAction* pAktion = m_pFenster->GetToolBar()->ActionFor(nID);
        EXPECT_NE(pAktion, nullptr) << nID;
        return pAktion && pAktion->isEnabled();
    }
    /// Whether every field of the editor's table is empty and disabled.
    bool leerUndGesperrt() const
    {
        // Line edits and check boxes must be empty and disabled, combo boxes and buttons disabled,
        // and the multi-line field empty. One deviation makes the result false, so a false result
        // does not mean that all fields are filled and enabled.
        bool b = true;
        for (const int nID : { 2693, 2694, 2695, 2696, 2698, 2700 })
            b = b && text(nID).isEmpty() && !ctl(nID)->isEnabled();
        for (const int nID : { 2704, 2705, 2706 })
            b = b && !ctl<QCheckBox>(nID)->isChecked() && !ctl(nID)->isEnabled();
        for (const int nID : { 2707, 2708, 2709, 2710, 2711, 2703, 2726, 2736, 2737 })
            b = b && !ctl(nID)->isEnabled();
        return b && ctl<QPlainTextEdit>(2701)->toPlainText().isEmpty();
    }
    // The mark says that the window took edits into the picture object. The database is not
    // written by this: in the copy and paste test a fresh read brings the old texts back.
    static bool markiert(const CBild& b) { return b.m_nFlags & CDlgTextViewZusatz::FLAG_UNGESPEICHERT; }
    QString datumText(const COleDateTime& d) const { return CUtilDatum::FormatDateTime(d, true); }
    QStringList boxen() const
    {
        QStringList t;
        for (const auto& box : m_feedback.shown)
            t.append(box.second);
        return t;
    }

    RecordingFeedback m_feedback;
    FakeKuvoDokument m_dokument { m_kuvo };
    // Owned through pointers, so the addresses given to the window do not move when the vector
    // grows.
    std::vector<std::unique_ptr<CBild>> m_bilder;
    std::unique_ptr<CDlgTextViewZusatz> m_pFenster;
    QString m_strKey;
    QString m_strKeyReadOnly;
    QStringList m_fotografGefragt;
    QString m_strFotografNeu;
    // The answer of the photographer callback: one of the two SuchDienste codes, or a different
    // value for a cancelled dialog.
    int m_nFotografAntwort = 0;
};

TEST_F(TvzFensterTest, ShowsThePicturesAdditionalData)
{
    CDlgTextViewZusatz& f = oeffnen();
    EXPECT_EQ(f.GetWindow()->windowTitle(), u"Weitere Bilddaten"_s);
    EXPECT_EQ(f.GetBild(), &bild(1));
    EXPECT_EQ(text(2693), u"S-1"_s);
    EXPECT_EQ(text(2694), u"B-1"_s);
    EXPECT_EQ(text(2695), u"nutzer1"_s);
    EXPECT_EQ(text(2698), u"Bemerkung 1"_s);
    // Dates are shown as day.month.year and time without seconds: 2003, month 5, day 1 at 10:30
    // becomes "01.05.2003 10:30".
    EXPECT_EQ(text(2700), u"01.05.2003 10:30"_s);
    EXPECT_EQ(text(2696), u"01.01.2020 08:00"_s);
    EXPECT_FALSE(ctl<QCheckBox>(2704)->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>(2705)->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>(2706)->isChecked());
    EXPECT_EQ(ctl<QComboBox>(2707)->currentText(), u"Foto"_s);
    EXPECT_EQ(ctl<QComboBox>(2708)->currentText(), u"Landschaft"_s);
    EXPECT_EQ(ctl<QComboBox>(2709)->currentText(), u"gut"_s);
    EXPECT_EQ(ctl<QComboBox>(2710)->currentText(), u"Anna Berg"_s);
    EXPECT_EQ(ctl<QComboBox>(2711)->currentText(), u"frei"_s);
    for (const int nID : { 2693, 2700, 2704, 2707, 2710, 2703, 2726, 2736, 2737 })
        EXPECT_TRUE(ctl(nID)->isEnabled()) << nID;
    // Nothing was typed: passing on changes nothing and asks nothing.
    f.UpdateFromView(ViewHint::AUSWAHL, &bild(2));
    // Filling the fields must not count as editing, otherwise merely browsing would mark every
    // picture.
    EXPECT_FALSE(markiert(bild(1)));
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_EQ(text(2694), u"B-2"_s);
}

// A text search reads its hits without their additional data; the window reads them before it
// shows such a picture, so it is neither shown nor stored empty.
TEST_F(TvzFensterTest, ARecordReadWithoutItsAdditionalDataIsCompletedFirst)
{
    CBild& ohne = bild(2);
    // Rebuilds the state of a search hit by hand: empty texts, no terms, no photographer. Anything
    // shown below must therefore come from the database.
    for (const int nSlot : { 9, 10, 11, 12 })
        ohne.SetText(QString(), nSlot);
    ohne.m_Thesaurus.clear();
    ohne.m_nFotograf = 0;
    // FLAG_OHNE_ZUSATZ means that the data exists but was not read. A picture with neither flag
    // has no such record, and its fields are locked instead of being filled.
    ohne.m_nFlags = (ohne.m_nFlags & ~CBild::FLAG_ZUSATZDATEN) | CBild::FLAG_OHNE_ZUSATZ;
    // An unsaved description, to show that completing the picture reads the additional data alone
    // and does not overwrite the rest of the object.
    ohne.SetText(u"ungespeicherte Beschreibung"_s, CBild::TEXT_BESCHREIBUNG);
    // Opened with the question switched on, so a difference wrongly taken for an edit would show
    // up as a recorded box.
    CDlgTextViewZusatz& f = oeffnen(true);
    f.UpdateFromView(ViewHint::AUSWAHL, &ohne);
    EXPECT_EQ(text(2693), u"S-2"_s);
    EXPECT_EQ(text(2698), u"Bemerkung 2"_s);
    EXPECT_EQ(ctl<QComboBox>(2710)->currentText(), u"Carl Dorn"_s);
    EXPECT_EQ(ohne.m_Thesaurus, QList<quint16> { 2 });
    EXPECT_EQ(ohne.m_nFlags & (CBild::FLAG_ZUSATZDATEN | CBild::FLAG_OHNE_ZUSATZ), CBild::FLAG_ZUSATZDATEN);
    EXPECT_EQ(ohne.GetText(CBild::TEXT_BESCHREIBUNG), u"ungespeicherte Beschreibung"_s);
    f.UpdateFromView(ViewHint::AUSWAHL, &bild(1));
    EXPECT_TRUE(m_feedback.shown.isEmpty()) << boxen().join(u'|').toStdString();
    EXPECT_FALSE(markiert(ohne));
}

TEST_F(TvzFensterTest, TheHintDecidesWhatIsStoredAndWhichPictureIsShown)
{
    struct Fall
    {
        int nHint;
        int nObjekt; // 0: none
        bool bGespeichert;
        int nDanach; // the picture shown afterwards, 0: none
    };
    // RESET and TEXTE_NEU drop the typed text, the first by forgetting the picture, the second by
    // filling the fields from it again. All the other hints store first. LISTE then shows nothing
    // although it comes with picture 2, and AUSWAHL without an object empties the window.
    const Fall faelle[] = {
        { ViewHint::RESET, 2, false, 0 },
        { ViewHint::TEXTE_NEU, 0, false, 1 },
        { ViewHint::TEXTE_SPEICHERN, 0, true, 1 },
        { ViewHint::BILD, 2, true, 2 },
        { ViewHint::AUSWAHL, 2, true, 2 },
        { ViewHint::DIASHOW, 2, true, 2 },
        { ViewHint::AUSWAHL, 0, true, 0 },
        { ViewHint::LISTE, 2, true, 0 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(u"hint %1, object %2"_s.arg(fall.nHint).arg(fall.nObjekt).toStdString());
        // The window has to go before neuLesen destroys the picture it points to.
        m_pFenster.reset();
        neuLesen();
        CDlgTextViewZusatz& f = oeffnen();
        tippe(2694, u"neu"_s);
        f.UpdateFromView(fall.nHint, fall.nObjekt ? &bild(fall.nObjekt) : nullptr);
        EXPECT_EQ(bild(1).GetText(10), fall.bGespeichert ? u"neu"_s : u"B-1"_s);
        EXPECT_EQ(markiert(bild(1)), fall.bGespeichert);
        EXPECT_EQ(f.GetBild(), fall.nDanach ? &bild(fall.nDanach) : nullptr);
        if (fall.nDanach == 0) {
            EXPECT_TRUE(leerUndGesperrt());
        } else {
            // If picture 1 is still shown, the field must match whatever the picture now holds:
            // "neu" after storing, "B-1" after TEXTE_NEU.
            EXPECT_EQ(text(2694), fall.nDanach == 1 ? bild(1).GetText(10) : u"B-2"_s);
        }
        // Picture 2 received no edit. Being shown must not mark it.
        EXPECT_FALSE(markiert(bild(2)));
    }
}

TEST_F(TvzFensterTest, WithoutDataOrDatabaseTheFieldsAreEmptyAndDisabled)
{
    const QString strBlock = u"application/x-korvinax-textview-zusatz"_s;
    // Puts a valid block on the clipboard, so whether paste is offered depends on the picture and
    // the database alone.
    TextViewZusatzBlock::VonBild(bild(2)).InZwischenablage();

    // Everything there: copy, paste and, in a field of the table, zoom.
    CDlgTextViewZusatz& f = oeffnen();
    // The zoom command works on the focused field, and a focus exists in an active window, hence
    // the activation before setFocus.
    f.GetWindow()->activateWindow();
    ctl(2694)->setFocus();
    EXPECT_TRUE(knopfAktiv(Res::ID_TVZ_KOPIEREN));
    EXPECT_TRUE(knopfAktiv(Res::ID_TVZ_EINFUEGEN));
    EXPECT_TRUE(knopfAktiv(Res::ID_FELDANSICHT));
    EXPECT_TRUE(knopfAktiv(Res::ID_TVZ_PARAMETER));
    // The record date is no zoom field.
    ctl(2696)->setFocus();
    EXPECT_FALSE(knopfAktiv(Res::ID_FELDANSICHT));

    // A picture without its additional-data record.
    bild(2).m_nFlags &= ~CBild::FLAG_ZUSATZDATEN;
    f.UpdateFromView(ViewHint::AUSWAHL, &bild(2));
    EXPECT_TRUE(leerUndGesperrt());
    EXPECT_FALSE(knopfAktiv(Res::ID_TVZ_KOPIEREN));
    EXPECT_FALSE(knopfAktiv(Res::ID_TVZ_EINFUEGEN));
    EXPECT_FALSE(knopfAktiv(Res::ID_FELDANSICHT));
    // The settings do not depend on a picture, so their command stays available while copy, paste
    // and zoom are off.
    EXPECT_TRUE(knopfAktiv(Res::ID_TVZ_PARAMETER));
    f.UpdateFromView(ViewHint::TEXTE_SPEICHERN, nullptr);
    EXPECT_FALSE(markiert(bild(2)));

    // No open database.
    f.UpdateFromView(ViewHint::AUSWAHL, &bild(1));
    EXPECT_FALSE(leerUndGesperrt());
    m_kuvo.Close();
    // The window keeps its picture while the database is closed and just empties the fields. That
    // is why the same hint after reopening shows "B-1" again without a new selection.
    f.UpdateFromView(ViewHint::TEXTE_NEU, nullptr);
    EXPECT_TRUE(leerUndGesperrt());
    EXPECT_FALSE(knopfAktiv(Res::ID_TVZ_KOPIEREN));
    EXPECT_FALSE(knopfAktiv(Res::ID_TVZ_EINFUEGEN));

    // A read-only database: shown and copied, but never stored or pasted into.
    ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKeyReadOnly));
    ASSERT_TRUE(m_kuvo.IsReadOnly());
    f.UpdateFromView(ViewHint::TEXTE_NEU, nullptr);
    EXPECT_EQ(text(2694), u"B-1"_s);
    EXPECT_TRUE(knopfAktiv(Res::ID_TVZ_KOPIEREN));
    EXPECT_FALSE(knopfAktiv(Res::ID_TVZ_EINFUEGEN));
    // The field accepts the text because setText goes past the key handling. The storing step
    // itself has to refuse it.
    tippe(2694, u"neu"_s);
    f.UpdateFromView(ViewHint::TEXTE_SPEICHERN, nullptr);
    EXPECT_EQ(bild(1).GetText(10), u"B-1"_s);
    EXPECT_FALSE(markiert(bild(1)));
    // Calls the handler directly, past the disabled command, so it must check for write access on
    // its own. The clipboard holds picture 2's block, and a paste would have turned "S-1" into
    // "S-2".
    f.OnEinfuegen();
    EXPECT_EQ(bild(1).GetText(9), u"S-1"_s);
    // Typing into a date is refused there.
    auto* pDatum = ctl<QLineEdit>(2700);
    pDatum->setFocus();
    // Puts the cursor at the end without selecting, so an accepted "9" would be appended and be
    // visible in the comparison.
    pDatum->end(false);
    QTest::keyClicks(pDatum, u"9"_s);
    EXPECT_EQ(pDatum->text(), u"01.05.2003 10:30"_s);
    EXPECT_TRUE(m_feedback.shown.isEmpty()) << boxen().join(u'|').toStdString();
}

TEST_F(TvzFensterTest, StoringAsksWhenSetAndNeinDropsTheEdit)
{
    struct Fall
    {
        bool bAbfrage;
        int nAntwort;
        bool bGespeichert;
        int nFragen;
    };
    // With the question off the edit is stored silently, and the prepared answer IDNO is never
    // asked for. With it on, the answer decides.
    const Fall faelle[] = {
        { true, CRueckmeldung::IDNO, false, 1 },
        { true, CRueckmeldung::IDYES, true, 1 },
        { false, CRueckmeldung::IDNO, true, 0 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(u"SAVEDLG %1, answer %2"_s.arg(fall.bAbfrage).arg(fall.nAntwort).toStdString());
        m_pFenster.reset();
        neuLesen();
        m_feedback.shown.clear();
        m_feedback.answer = fall.nAntwort;
        CDlgTextViewZusatz& f = oeffnen(fall.bAbfrage);
        // Two fields are changed, yet one question is expected: it covers the picture as a whole,
        // not each field.
        tippe(2694, u"B-1 neu"_s);
        ctl<QComboBox>(2709)->setCurrentIndex(2); // "hervorragend", code 3
        f.UpdateFromView(ViewHint::AUSWAHL, &bild(2));
        EXPECT_EQ(m_feedback.shown.size(), fall.nFragen);
        if (fall.nFragen) {
            EXPECT_EQ(m_feedback.shown.first().second, StringTable::load(Res::IDS_DATEN_GEAENDERT));
        }
        EXPECT_EQ(bild(1).GetText(10), fall.bGespeichert ? u"B-1 neu"_s : u"B-1"_s);
        EXPECT_EQ(bild(1).m_nBewertung, fall.bGespeichert ? 3 : 1);
        EXPECT_EQ(markiert(bild(1)), fall.bGespeichert);
        // The window moves on to picture 2 whatever the answer; Nein drops the edit but does not
        // hold up the change of picture.
        EXPECT_EQ(f.GetBild(), &bild(2));
    }
    EXPECT_EQ(StringTable::load(Res::IDS_DATEN_GEAENDERT),
        u"Daten wurden geändert.\nSollen die geänderten Daten gespeichert werden?\n"_s);
}

TEST_F(TvzFensterTest, AMistypedDateIsShownAndThePicturesDateStays)
{
    // The answer is Ja, so a wrong date that counted as a change would be stored and be noticed.
    m_feedback.answer = CRueckmeldung::IDYES;
    CDlgTextViewZusatz& f = oeffnen(true);
    const COleDateTime vorher = bild(1).m_Datum;
    tippe(2700, u"31.02.2003"_s);
    f.UpdateFromView(ViewHint::TEXTE_SPEICHERN, nullptr);
    // The error is the only box. The refused date leaves no difference behind, so the question
    // before storing does not follow.
    EXPECT_EQ(boxen(), QStringList { u"Datum ist falsch"_s });
    EXPECT_EQ(m_feedback.shown.first().first, CRueckmeldung::ART_FEHLER);
    // The picture's own date is back in the field, and nothing counts as changed.
    EXPECT_EQ(text(2700), datumText(vorher));
    EXPECT_EQ(bild(1).m_Datum.m_dt, vorher.m_dt);
    EXPECT_FALSE(markiert(bild(1)));

    // Together with another change that is stored: the date still stays.
    m_feedback.shown.clear();
    tippe(2696, u"32.13.2020"_s);
    tippe(2693, u"S-1a"_s);
    f.UpdateFromView(ViewHint::AUSWAHL, &bild(2));
    // The order matters: the dates are checked and put back first, and the question then covers
    // what is left, here the signature.
    EXPECT_EQ(boxen(), (QStringList { u"Datum ist falsch"_s, StringTable::load(Res::IDS_DATEN_GEAENDERT) }));
    EXPECT_EQ(bild(1).GetText(9), u"S-1a"_s);
    EXPECT_EQ(bild(1).m_ErfDatum.m_dt, COleDateTime(2020, 1, 1, 8, 0, 0).m_dt);
    // The status is checked too, because a failed conversion could leave the old value in place
    // and still mark the date as invalid.
    EXPECT_EQ(bild(1).m_ErfDatum.GetStatus(), COleDateTime::valid);

    // An emptied date is the null date, and a typed one is taken.
    f.UpdateFromView(ViewHint::AUSWAHL, &bild(1));
    m_feedback.shown.clear();
    // An empty field is a legitimate entry and not a mistyped date, so it replaces the picture's
    // date with the null date.
    tippe(2700, QString());
    tippe(2696, u"24.12.2021 18:15"_s);
    f.UpdateFromView(ViewHint::TEXTE_SPEICHERN, nullptr);
    EXPECT_EQ(bild(1).m_Datum.GetStatus(), COleDateTime::null);
    EXPECT_EQ(bild(1).m_ErfDatum.m_dt, COleDateTime(2021, 12, 24, 18, 15, 0).m_dt);
}

TEST_F(TvzFensterTest, ACodeNoEntryCarriesIsKeptWithoutAQuestion)
{
    bild(1).m_nFotograf = 0; // the list has no entry with code 0
    bild(1).m_nRechte = 9;
    CDlgTextViewZusatz& f = oeffnen(true);
    // A code without an entry leaves the combo box without a selection. When the fields are
    // compared later, this must not be read as a new code, or leaving the picture would erase 0
    // and 9.
    EXPECT_EQ(ctl<QComboBox>(2710)->currentIndex(), -1);
    EXPECT_EQ(ctl<QComboBox>(2711)->currentIndex(), -1);
    f.UpdateFromView(ViewHint::AUSWAHL, &bild(2));
    EXPECT_TRUE(m_feedback.shown.isEmpty()) << boxen().join(u'|').toStdString();
    EXPECT_EQ(bild(1).m_nFotograf, 0);
    EXPECT_EQ(bild(1).m_nRechte, 9);
    EXPECT_FALSE(markiert(bild(1)));
}

TEST_F(TvzFensterTest, CopyAndPasteTakeEverythingButThePictureDate)
{
    CDlgTextViewZusatz& f = oeffnen();
    QList<int> hinweise;
    // The callback does no more than record the hint, so whatever reaches the picture after the
    // copy command was stored by the window itself.
    f.SetHinweis([&hinweise](int n) { hinweise.append(n); });
    bild(1).m_nMedium = 5;
    bild(1).m_Thesaurus = { 7, 8, 9 };
    // The picture was changed behind the window's back. Without this refill the window would still
    // hold medium 2 and term 1 and could write them back with the next storing.
    f.UpdateFromView(ViewHint::TEXTE_NEU, nullptr);
    tippe(2698, u"kopiert"_s);
    ASSERT_TRUE(f.OnCmdMsg(Res::ID_TVZ_KOPIEREN));
    EXPECT_EQ(hinweise, QList<int> { ViewHint::TEXTE_SPEICHERN });
    // The pending edit went into the picture and the block.
    EXPECT_EQ(bild(1).GetText(12), u"kopiert"_s);
    const QMimeData* pDaten = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(pDaten && pDaten->hasFormat(u"application/x-korvinax-textview-zusatz"_s));

    f.UpdateFromView(ViewHint::AUSWAHL, &bild(2));
    const COleDateTime datum2 = bild(2).m_Datum;
    ASSERT_TRUE(f.OnCmdMsg(Res::ID_TVZ_EINFUEGEN));
    // All four texts of picture 2 are replaced, including the remark that was typed just before
    // copying and never stored separately.
    EXPECT_EQ(bild(2).GetText(9), u"S-1"_s);
    EXPECT_EQ(bild(2).GetText(10), u"B-1"_s);
    EXPECT_EQ(bild(2).GetText(11), u"nutzer1"_s);
    EXPECT_EQ(bild(2).GetText(12), u"kopiert"_s);
    EXPECT_EQ(bild(2).m_ErfDatum.m_dt, bild(1).m_ErfDatum.m_dt);
    // The picture's own date stays while the record date above is taken from the block, so the two
    // must not be handled alike.
    EXPECT_EQ(bild(2).m_Datum.m_dt, datum2.m_dt);
    EXPECT_EQ(bild(2).m_nMedium, 5);
    // Picture 2 had code 2 here and for the photographer, so a 1 in both shows that the codes were
    // pasted as well.
    EXPECT_EQ(bild(2).m_nAufnahme, 1);
    EXPECT_EQ(bild(2).m_nFotograf, 1);
    EXPECT_EQ(bild(2).m_Thesaurus, (QList<quint16> { 7, 8, 9 }));
    EXPECT_TRUE(markiert(bild(2)));
    // The window shows what was pasted.
    EXPECT_EQ(text(2693), u"S-1"_s);
    // Medium 5 is 4 + 1, and the 4 belongs to the third check box, which was empty before.
    EXPECT_TRUE(ctl<QCheckBox>(2706)->isChecked());

    // A damaged block changes nothing and says so. (A new list: the old pictures are forgotten
    // first, as the views' reset does.)
    f.UpdateFromView(ViewHint::RESET, nullptr);
    neuLesen();
    f.UpdateFromView(ViewHint::AUSWAHL, &bild(2));
    // Allocated without a delete, because the clipboard takes ownership of it in setMimeData.
    auto* pKaputt = new QMimeData;
    QByteArray block = TextViewZusatzBlock::VonBild(bild(1)).Packen();
    // One more than the ten terms a picture keeps. The block is refused as a whole, so its valid
    // texts are not taken over either.
    block[30] = 11; // eleven ids
    pKaputt->setData(u"application/x-korvinax-textview-zusatz"_s, block);
    QGuiApplication::clipboard()->setMimeData(pKaputt);
    // The command still reports itself as handled. The refusal shows in the message and in the
    // unchanged picture.
    ASSERT_TRUE(f.OnCmdMsg(Res::ID_TVZ_EINFUEGEN));
    EXPECT_EQ(bild(2).GetText(9), u"S-2"_s);
    EXPECT_FALSE(markiert(bild(2)));
    EXPECT_EQ(boxen(), QStringList { StringTable::load(Res::IDS_ZUSATZBLOCK_BESCHAEDIGT) });
}

TEST_F(TvzFensterTest, TheThesaurusKeepsTheFirstTenChosenTerms)
{
    CDlgTextViewZusatz& f = oeffnen();
    QList<qint64> gegeben;
    // The id list goes both ways: it arrives with the picture's present terms and returns with the
    // chosen ones. The result true means that the choice was confirmed.
    f.m_thesaurusAuswahl = [&gegeben](QWidget*, QList<qint64>& ids, QString& strText) {
        gegeben = ids;
        ids.clear();
        for (qint64 id = 101; id <= 112; ++id)
            ids.append(id);
        // 65536 + 100 is 65636, whose low 16 bits are 100. The picture keeps 16-bit ids, so 100
        // takes the place of 101.
        ids[0] = 65536 + 100; // cut to 16 bits: 100
        strText = u"zwölf Begriffe"_s;
        return true;
    };
    ctl<QPushButton>(2703)->click();
    EXPECT_EQ(gegeben, QList<qint64> { 1 });
    // The choice waits in the window like any typed text and reaches the picture with the storing
    // hint. Of the twelve ids the first ten are kept; 111 and 112 are dropped.
    f.UpdateFromView(ViewHint::TEXTE_SPEICHERN, nullptr);
    EXPECT_EQ(bild(1).m_Thesaurus, (QList<quint16> { 100, 102, 103, 104, 105, 106, 107, 108, 109, 110 }));
    EXPECT_TRUE(markiert(bild(1)));

    // Cancelled: nothing changes.
    f.m_thesaurusAuswahl = [](QWidget*, QList<qint64>& ids, QString&) {
        // The list is changed although the result is false, to show that the window ignores it
        // after a cancelled choice.
        ids = { 5 };
        return false;
    };
    ctl<QPushButton>(2703)->click();
    f.UpdateFromView(ViewHint::TEXTE_SPEICHERN, nullptr);
    EXPECT_EQ(bild(1).m_Thesaurus.size(), 10);
}

TEST_F(TvzFensterTest, TheButtonsBesideTheFields)
{
    CDlgTextViewZusatz& f = oeffnen();
    // Today's date and time into the record date.
    const COleDateTime vorher = COleDateTime::GetCurrentTime();
    ctl<QPushButton>(2726)->click();
    COleDateTime heute;
    ASSERT_TRUE(CUtilDatum::ParseDateTime(text(2696), heute)) << text(2696).toStdString();
    // m_dt counts in days, so 2.0 / 86400 is two seconds of tolerance on either side of the click.
    EXPECT_GE(heute.m_dt, vorher.m_dt - 2.0 / 86400);
    EXPECT_LE(heute.m_dt, COleDateTime::GetCurrentTime().m_dt + 2.0 / 86400);

    // The photographer dialog starts from the selected name; "Neu" adds an entry.
    m_nFotografAntwort = SuchDienste::FOTOGRAF_NEU;
    m_strFotografNeu = u"Eva Fuchs"_s;
    ctl<QPushButton>(2737)->click();
    EXPECT_EQ(m_fotografGefragt, QStringList { u"Anna Berg"_s });
    auto* pFotograf = ctl<QComboBox>(2710);
    EXPECT_EQ(pFotograf->currentText(), u"Eva Fuchs"_s);
    // The codes 1 and 2 are taken, so the new entry gets 3. The combo box carries the code as item
    // data, independent of the row.
    EXPECT_EQ(pFotograf->currentData().toInt(), 3);
    EXPECT_TRUE(TempTree::read(m_tmp.file(u"KeyWort.ini"_s)).contains("3=Eva Fuchs"));
    // "Ändern" renames the selected entry.
    m_nFotografAntwort = SuchDienste::FOTOGRAF_AENDERN;
    m_strFotografNeu = u"Eva Fuchs-Berg"_s;
    ctl<QPushButton>(2737)->click();
    EXPECT_EQ(pFotograf->currentText(), u"Eva Fuchs-Berg"_s);
    // The code is still 3 after the rename, so pictures that refer to it show the new name.
    EXPECT_TRUE(TempTree::read(m_tmp.file(u"KeyWort.ini"_s)).contains("3=Eva Fuchs-Berg"));
    // Cancelled: nothing.
    m_nFotografAntwort = 2;
    m_strFotografNeu = u"nie"_s;
    ctl<QPushButton>(2737)->click();
    // The cancelled dialog also returned a name, "nie"; it must not become a fourth entry.
    EXPECT_EQ(pFotograf->count(), 3);
    f.UpdateFromView(ViewHint::TEXTE_SPEICHERN, nullptr);
    EXPECT_EQ(bild(1).m_nFotograf, 3);

    // "..." beside the signature proposes the next one; OK takes it.
    m_tmp.write(
        u"KeyWort.ini"_s, TempTree::read(m_tmp.file(u"KeyWort.ini"_s)) + "[SIGNATUR]\r\nSIGNATUR=A-0099\r\n");
    // The click below opens a modal dialog and does not return until it is closed. The timer is
    // started beforehand and fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        if (auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            pDlg->accept();
    });
    ctl<QPushButton>(2736)->click();
    // The number is counted up from 0099 to 0100 with its width of four digits kept. The proposal
    // lands in the field, not yet in the picture.
    EXPECT_EQ(text(2693), u"A-0100"_s);
}

TEST_F(TvzFensterTest, TheEnlargedFieldEditsTheFocusedField)
{
    CDlgTextViewZusatz& f = oeffnen();
    f.GetWindow()->activateWindow();
    ctl(2694)->setFocus();
    QString strTitel;
    // Runs inside the modal dialog's event loop, before OnCmdMsg returns, so the captured local
    // variable is still alive.
    QTimer::singleShot(0, [&strTitel] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(pDlg);
        strTitel = pDlg->windowTitle();
        auto* pEdit = pDlg->findChild<QPlainTextEdit*>(u"ctl_2629"_s);
        ASSERT_TRUE(pEdit);
        // Outer blanks and a line break are put in on purpose: a single-line field cannot hold the
        // break, so it must come back as one blank, and the outer blanks must be gone.
        pEdit->setPlainText(u"  Teil eins\nTeil zwei  "_s);
        pDlg->accept();
    });
    ASSERT_TRUE(f.OnCmdMsg(Res::ID_FELDANSICHT));
    EXPECT_EQ(strTitel, u"Bestellnr."_s);
    EXPECT_EQ(text(2694), u"Teil eins Teil zwei"_s);
    f.UpdateFromView(ViewHint::TEXTE_SPEICHERN, nullptr);
    EXPECT_EQ(bild(1).GetText(10), u"Teil eins Teil zwei"_s);
}

TEST_F(TvzFensterTest, ColoursOfTheWindow)
{
    struct Fall
    {
        const char* bkcolor;
        bool bGetoent;
    };
    // The untinted case comes last, so the window left open has no tint and the switch at the end
    // has something to change.
    for (const Fall fall : { Fall { "1", true }, Fall { "0", false } }) {
        SCOPED_TRACE(fall.bkcolor);
        m_pIni->WriteString(u"TVZ"_s, u"BKCOLOR"_s, QString::fromLatin1(fall.bkcolor));
        CDlgTextViewZusatz& f = oeffnen();
        QDialog* pFenster = f.GetWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pFenster));
        const QImage bild = pFenster->grab().toImage();
        // Widget coordinates are used as pixel positions below. That holds as long as the picture
        // has one pixel for each unit, which this check ensures.
        ASSERT_EQ(bild.size(), pFenster->size());
        const QColor tint(160, 190, 182);
        // The background beside the groups: a point inside the content left of the first group.
        auto* pMedium = ctl<QLabel>(2738);
        // Three pixels left of the group that contains the label, mapped to the window: a spot
        // where nothing but the background is painted.
        const QPoint rand = pMedium->parentWidget()->mapTo(pFenster, QPoint(-3, 5));
        EXPECT_EQ(bild.pixelColor(rand) == tint, fall.bGetoent) << bild.pixelColor(rand).name().toStdString();
        // The medium label's text is blue.
        const QRect label(pMedium->mapTo(pFenster, QPoint(0, 0)), pMedium->size());
        // Smoothed letters have many shades, so pixels that are clearly blue are counted instead
        // of comparing one exact colour.
        int nBlau = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                nBlau += c.blue() > 150 && c.red() < 120 && c.green() < 120;
            }
        EXPECT_GT(nBlau, 5);
        // The edits keep the system colours.
        auto* pEdit = ctl<QLineEdit>(2694);
        // Near the right end and at half height, clear of the frame and of the short text on the
        // left, so the pixel shows the field's background.
        const QPoint innen = pEdit->mapTo(pFenster, QPoint(pEdit->width() - 6, pEdit->height() / 2));
        EXPECT_EQ(bild.pixelColor(innen), QApplication::palette().color(QPalette::Base));
        if (fall.bGetoent)
            SaveScreenshot(*pFenster, u"bilddaten-farbe"_s);
    }

    // "Parameter" on the tool bar: the tint switched on again repaints the open window, and the
    // question before storing follows the dialog.
    CDlgTextViewZusatz& f = *m_pFenster;
    QTimer::singleShot(0, [] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(pDlg);
        pDlg->findChild<QCheckBox*>(u"ctl_2739"_s)->setChecked(true);
        pDlg->findChild<QCheckBox*>(u"ctl_2740"_s)->setChecked(true);
        pDlg->accept();
    });
    ASSERT_TRUE(f.OnCmdMsg(Res::ID_TVZ_PARAMETER));
    EXPECT_TRUE(f.m_bFarbe);
    EXPECT_TRUE(f.m_bSpeicherabfrage);
    EXPECT_EQ(m_pIni->GetString(u"TVZ"_s, u"BKCOLOR"_s), u"1"_s);
    // Grabbed again from the same window: the new setting must have repainted it without
    // reopening.
    EXPECT_EQ(
        f.GetWindow()->grab().toImage().pixelColor(4, f.GetWindow()->height() - 4), QColor(160, 190, 182));
}

TEST_F(TvzFensterTest, TheThesaurusManagementIsOfferedWhereAllowed)
{
    for (const bool bErlaubt : { false, true }) {
        SCOPED_TRACE(bErlaubt);
        m_pIni->WriteString(u"Allgemein"_s, u"ChangeThesaurus"_s, bErlaubt ? u"1"_s : u"0"_s);
        oeffnen();
        // This button follows the INI setting, not the picture. leerUndGesperrt leaves it out for
        // that reason.
        EXPECT_EQ(ctl(2715)->isEnabled(), bErlaubt);
        // Showing or emptying the fields leaves it as it is.
        m_pFenster->UpdateFromView(ViewHint::RESET, nullptr);
        EXPECT_EQ(ctl(2715)->isEnabled(), bErlaubt);
    }
}

} // namespace
