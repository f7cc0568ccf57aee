// The text pane offscreen. Hints go through the document as the program sends them; the
// pictures come from a database made through the program's own API, and every write is
// recorded on its way to the real CKuvo::UpdateBild (undo records counted at the core's undo
// sink), or answered by a stand-in where a failure is needed.

#include "shell/views/TextView.h"

#include "core/db/Kuvo.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "core/search/TextTreeDatei.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "tests/shell/DokumentFixture.h"
#include "tests/support/ForeignSqliteLock.h"
#include "tests/support/Screenshot.h"
#include "ui/anim/AnimWnd.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using doktest::DokumentFixture;
using doktest::FakeView;

class TextViewTest : public DokumentFixture
{
protected:
    void SetUp() override
    {
        DokumentFixture::SetUp();
        m_schreibvorgaenge.clear();
        m_bSchreibenScheitert = false;
        m_nUndo = 0;
        changeServices([this](CoreServices& s) {
            s.features.undoSink = [this](std::unique_ptr<CUndoData>) { ++m_nUndo; };
        });
    }
    void TearDown() override
    {
        m_pPane.reset();
        DokumentFixture::TearDown();
    }

public:
    // The case tables call these through a reference to the fixture.

    /// A database of three pictures "Bild 1" ..., open, and all of them in the shown list.
    void datenbank()
    {
        anlegenUndAuswaehlen(u"DB"_s, u"Texte"_s, 3);
        ASSERT_TRUE(doc().OpenDatabase());
        doc().LadenUndAnzeigen(false);
        ASSERT_EQ(doc().GetBilder().GetSize(), 3);
    }
    CBild* bild(qsizetype i) { return doc().GetBilder().GetAt(i); }

    /// The pane, added to the document; every write is noted and then done by the
    /// database unless `m_bSchreibenScheitert`.
    CTextView& pane(CTextView::Anschluss anschluss = {})
    {
        if (!anschluss.updateBild) {
            anschluss.updateBild = [this](CBild& b) {
                m_schreibvorgaenge.append(b.m_nKey);
                if (m_bSchreibenScheitert)
                    return false;
                return doc().GetKuvo()->UpdateBild(b);
            };
        }
        m_pPane = std::make_unique<CTextView>(doc(), std::move(anschluss));
        m_pPane->resize(800, 230);
        doc().AddView(m_pPane.get());
        m_pPane->OnInitialUpdate();
        return *m_pPane;
    }

    void hinweis(int nHint, CBild* pBild = nullptr) { doc().UpdateAllViews(nullptr, nHint, { pBild }); }

    template<class T = QWidget> T* ctl(int id) const
    {
        return m_pPane->findChild<T*>(u"ctl_"_s + QString::number(id));
    }
    QLineEdit* edit(int id) const { return ctl<QLineEdit>(id); }
    QPlainTextEdit* memo(int id) const { return ctl<QPlainTextEdit>(id); }

    /// What the user types: the field gets the focus, its text is selected and replaced.
    void tippen(int id, const QString& strText)
    {
        if (QLineEdit* pEdit = edit(id)) {
            pEdit->selectAll();
            QTest::keyClicks(pEdit, strText);
        } else {
            QPlainTextEdit* pMemo = memo(id);
            pMemo->selectAll();
            QTest::keyClicks(pMemo, strText);
        }
    }

    /// The record as the database holds it.
    std::unique_ptr<CBild> gespeichert(qint64 nKey) { return doc().GetKuvo()->ReadBild(QString(), nKey); }

    /// Every text field is empty and disabled.
    void erwarteLeer()
    {
        for (int id : { 1000, 1004, 1006, 1007, 2651, 1003, 1002, 1001, 1157 }) {
            EXPECT_TRUE(edit(id)->text().isEmpty()) << id;
        }
        for (int id : { 1000, 1004, 1006, 1007, 2651 })
            EXPECT_FALSE(edit(id)->isEnabled()) << id;
        for (int id : { 1056, 1057 }) {
            EXPECT_TRUE(memo(id)->toPlainText().isEmpty()) << id;
            EXPECT_FALSE(memo(id)->isEnabled()) << id;
        }
        EXPECT_FALSE(ctl<QCheckBox>(2893)->isChecked());
        EXPECT_FALSE(ctl<QCheckBox>(2893)->isEnabled());
    }

    std::unique_ptr<CTextView> m_pPane;
    QList<qint64> m_schreibvorgaenge;
    bool m_bSchreibenScheitert = false;
    int m_nUndo = 0;
};

// Every hint, with the description of picture 1 typed before: which hints store it, which
// picture the pane shows afterwards and what it hands on to the picture windows.
TEST_F(TextViewTest, HintsStoreShowAndClear)
{
    enum class Zeigt { Bild1Getippt, Bild1Gespeichert, Bild2, Nichts };
    struct Fall
    {
        int hint;
        bool mitBild2;
        bool speichert;
        Zeigt zeigt;
    };
    const Fall faelle[] = {
        { ViewHint::BILD, true, true, Zeigt::Bild2 },
        { ViewHint::LISTE, false, true, Zeigt::Nichts },
        { ViewHint::AUSWAHL, true, true, Zeigt::Bild2 },
        { ViewHint::AUSWAHL, false, true, Zeigt::Nichts },
        { ViewHint::TEXTE_SPEICHERN, false, true, Zeigt::Bild1Getippt },
        { ViewHint::TEXTE_NEU, false, false, Zeigt::Bild1Gespeichert },
        { ViewHint::RESET, false, false, Zeigt::Nichts },
        { ViewHint::DIASHOW, true, true, Zeigt::Bild2 },
        // A hint that carries a picture but is none of the showing ones clears.
        { ViewHint::LISTE, true, true, Zeigt::Nichts },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << "hint " << fall.hint << (fall.mitBild2 ? " with picture 2" : ""));
        TearDown();
        SetUp();
        datenbank();
        CTextView& p = pane();
        QList<CBild*> weitergegeben;
        QObject::connect(&p, &CTextView::aktuellesBild, [&](CBild* pBild) { weitergegeben.append(pBild); });

        hinweis(ViewHint::AUSWAHL, bild(0));
        ASSERT_EQ(edit(1000)->text(), u"Bild 1"_s);
        tippen(1000, u"Getippt"_s);
        m_schreibvorgaenge.clear();
        weitergegeben.clear();

        hinweis(fall.hint, fall.mitBild2 ? bild(1) : nullptr);

        // Compared as vectors: comparing two empty QLists hands memcmp a null pointer.
        EXPECT_EQ(std::vector<qint64>(m_schreibvorgaenge.begin(), m_schreibvorgaenge.end()),
            fall.speichert ? std::vector<qint64> { 1 } : std::vector<qint64> {});
        EXPECT_EQ(
            gespeichert(1)->GetText(CBild::TEXT_BESCHREIBUNG), fall.speichert ? u"Getippt"_s : u"Bild 1"_s);
        switch (fall.zeigt) {
        case Zeigt::Bild1Getippt:
        case Zeigt::Bild1Gespeichert:
            EXPECT_EQ(p.GetBild(), bild(0));
            EXPECT_EQ(edit(1000)->text(), fall.zeigt == Zeigt::Bild1Getippt ? u"Getippt"_s : u"Bild 1"_s);
            EXPECT_TRUE(edit(1000)->isEnabled());
            EXPECT_TRUE(weitergegeben.isEmpty());
            break;
        case Zeigt::Bild2:
            EXPECT_EQ(p.GetBild(), bild(1));
            EXPECT_EQ(edit(1000)->text(), u"Bild 2"_s);
            EXPECT_EQ(weitergegeben, QList<CBild*> { bild(1) });
            break;
        case Zeigt::Nichts:
            EXPECT_EQ(p.GetBild(), nullptr);
            erwarteLeer();
            EXPECT_EQ(weitergegeben, QList<CBild*> { nullptr });
            break;
        }
        // RESET forgets without storing: the typed text is not even in the record.
        if (fall.hint == ViewHint::RESET) {
            EXPECT_EQ(bild(0)->GetText(CBild::TEXT_BESCHREIBUNG), u"Bild 1"_s);
        }
    }
}

// Texts changed elsewhere while two pictures are selected: no current picture, and the
// request to show the texts again leaves the pane empty.
TEST_F(TextViewTest, ShowingTextsAgainWithoutAPictureLeavesThePaneEmpty)
{
    datenbank();
    CTextView& p = pane();
    hinweis(ViewHint::AUSWAHL, bild(0));
    hinweis(ViewHint::AUSWAHL, nullptr);
    hinweis(ViewHint::TEXTE_NEU);
    EXPECT_EQ(p.GetBild(), nullptr);
    erwarteLeer();
    EXPECT_TRUE(m_schreibvorgaenge.isEmpty());
}

// The pane is added before the picture view: the list hint clears the pane, the view's
// selection hint sent from inside it fills it again, and the typed text was stored first.
TEST_F(TextViewTest, PaneBeforePictureViewIsClearedThenRefilled)
{
    datenbank();
    CTextView& p = pane();
    FakeView bildansicht(u"Bildansicht"_s, m_log);
    doc().AddView(&bildansicht);
    ViewAbmeldung abmeldung { doc(), &bildansicht };
    QList<CBild*> weitergegeben;
    QObject::connect(&p, &CTextView::aktuellesBild, [&](CBild* pBild) { weitergegeben.append(pBild); });
    bildansicht.aktion = [&](int nHint) {
        if (nHint == ViewHint::LISTE)
            doc().UpdateAllViews(&bildansicht, ViewHint::AUSWAHL, { bild(2) });
    };

    hinweis(ViewHint::AUSWAHL, bild(0));
    tippen(1004, u"Woanders"_s);
    weitergegeben.clear();
    hinweis(ViewHint::LISTE);

    EXPECT_EQ(weitergegeben, (QList<CBild*> { nullptr, bild(2) }));
    EXPECT_EQ(p.GetBild(), bild(2));
    EXPECT_EQ(edit(1000)->text(), u"Bild 3"_s);
    EXPECT_EQ(m_schreibvorgaenge, QList<qint64> { 1 });
    EXPECT_EQ(gespeichert(1)->GetText(CBild::TEXT_HERKUNFT), u"Woanders"_s);
}

// What leaving a picture writes, case by case.
TEST_F(TextViewTest, StoringWhenThePictureIsLeft)
{
    struct Fall
    {
        const char* name;
        /// Prepares the pictures before the pane shows picture 1 (index 0 of the list).
        std::function<void(TextViewTest&)> vorher;
        /// What the user does while picture 1 is shown.
        std::function<void(TextViewTest&)> bearbeiten;
        int schreibvorgaenge;
        int undo;
        /// Checks afterwards (picture 1 of the list, and the stored row).
        std::function<void(TextViewTest&)> pruefen;
    };
    const Fall faelle[] = {
        { "description changed, another picture clicked", nullptr,
            [](TextViewTest& t) { t.tippen(1000, u"Am See"_s); }, 1, 1,
            [](TextViewTest& t) {
                EXPECT_EQ(t.gespeichert(1)->GetText(CBild::TEXT_BESCHREIBUNG), u"Am See"_s);
                EXPECT_EQ(t.bild(0)->m_nFlags & CTextView::FLAG_UNGESPEICHERT, 0u);
            } },
        { "letter case only", nullptr, [](TextViewTest& t) { t.tippen(1000, u"BILD 1"_s); }, 1, 1,
            [](TextViewTest& t) {
                EXPECT_EQ(t.gespeichert(1)->GetText(CBild::TEXT_BESCHREIBUNG), u"BILD 1"_s);
            } },
        { "Kurzfassung ticked alone", nullptr, [](TextViewTest& t) { t.ctl<QCheckBox>(2893)->click(); }, 1, 1,
            [](TextViewTest& t) {
                EXPECT_NE(t.bild(0)->m_nFlags & CBild::FLAG_MARKED, 0u);
                EXPECT_NE(t.gespeichert(1)->m_nFlags & CBild::FLAG_MARKED, 0u);
            } },
        { "remark, keywords, search terms and sort number", nullptr,
            [](TextViewTest& t) {
                t.tippen(1006, u"Berg"_s);
                t.tippen(1007, u"Tal"_s);
                t.tippen(1056, u"Zeile 1"_s);
                QTest::keyClick(t.memo(1056), Qt::Key_Return);
                QTest::keyClicks(t.memo(1056), u"Zeile 2"_s);
                t.tippen(1057, u"Wald"_s);
                t.tippen(2651, u"42"_s);
            },
            1, 1,
            [](TextViewTest& t) {
                const auto p = t.gespeichert(1);
                EXPECT_EQ(p->GetText(CBild::TEXT_SUCH1), u"Berg"_s);
                EXPECT_EQ(p->GetText(CBild::TEXT_SUCH2), u"Tal"_s);
                // Line breaks go back as the record keeps them.
                EXPECT_EQ(p->GetText(CBild::TEXT_BEMERKUNG), u"Zeile 1\r\nZeile 2"_s);
                EXPECT_EQ(p->GetText(CBild::TEXT_MEMO1), u"Wald"_s);
                EXPECT_EQ(p->m_nSort, 42);
            } },
        { "a visit without typing", nullptr, nullptr, 0, 0, nullptr },
        { "visit of a 300-character description and a CR LF remark",
            [](TextViewTest& t) {
                t.bild(0)->SetText(QString(300, u'x'), CBild::TEXT_BESCHREIBUNG);
                t.bild(0)->SetText(u"eins\r\nzwei\r\n"_s, CBild::TEXT_BEMERKUNG);
                // Breaks an import left alone: shown as breaks, kept as they are.
                t.bild(0)->SetText(u"Wald\nWiese\rFeld"_s, CBild::TEXT_MEMO1);
            },
            [](TextViewTest& t) {
                // Shown whole, not cut to the typing limit.
                EXPECT_EQ(t.edit(1000)->text(), QString(300, u'x'));
                EXPECT_EQ(t.memo(1056)->toPlainText(), u"eins\nzwei\n"_s);
            },
            0, 0,
            [](TextViewTest& t) {
                EXPECT_EQ(t.bild(0)->GetText(CBild::TEXT_BEMERKUNG), u"eins\r\nzwei\r\n"_s);
                EXPECT_EQ(t.bild(0)->GetText(CBild::TEXT_MEMO1), u"Wald\nWiese\rFeld"_s);
            } },
        { "an empty sort number keeps the stored one", nullptr,
            [](TextViewTest& t) {
                t.edit(2651)->clear();
                t.tippen(1000, u"Neu"_s);
            },
            1, 1, [](TextViewTest& t) { EXPECT_EQ(t.gespeichert(1)->m_nSort, t.bild(0)->m_nSort); } },
        { "a sort number over 32 bits keeps the stored one", nullptr,
            [](TextViewTest& t) { t.tippen(2651, u"99999999999"_s); }, 0, 0, nullptr },
        { "UpdateBild fails: the flag stays", nullptr,
            [](TextViewTest& t) {
                t.m_bSchreibenScheitert = true;
                t.tippen(1000, u"Verloren?"_s);
            },
            1, 0,
            [](TextViewTest& t) {
                EXPECT_NE(t.bild(0)->m_nFlags & CTextView::FLAG_UNGESPEICHERT, 0u);
                // A later store of the same picture tries again, and succeeds.
                t.m_bSchreibenScheitert = false;
                t.hinweis(ViewHint::AUSWAHL, t.bild(0));
                t.hinweis(ViewHint::TEXTE_SPEICHERN);
                EXPECT_EQ(t.m_schreibvorgaenge, (QList<qint64> { 1, 1 }));
                EXPECT_EQ(t.bild(0)->m_nFlags & CTextView::FLAG_UNGESPEICHERT, 0u);
                EXPECT_EQ(t.gespeichert(1)->GetText(CBild::TEXT_BESCHREIBUNG), u"Verloren?"_s);
            } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TearDown();
        SetUp();
        datenbank();
        pane();
        if (fall.vorher)
            fall.vorher(*this);
        hinweis(ViewHint::AUSWAHL, bild(0));
        if (fall.bearbeiten)
            fall.bearbeiten(*this);
        hinweis(ViewHint::AUSWAHL, bild(1));
        EXPECT_EQ(m_schreibvorgaenge.size(), fall.schreibvorgaenge);
        EXPECT_EQ(m_nUndo, fall.undo);
        if (fall.pruefen)
            fall.pruefen(*this);
    }
}

// Another program holds the database longer than the busy timeout while the user clicks another
// picture (the picture view sends TEXTE_SPEICHERN, then AUSWAHL): one try, one box that says
// the texts are kept. They stay with the picture and are stored at the next change of picture
// once the lock is gone, without a second box.
TEST_F(TextViewTest, AStoreUnderAForeignLockShowsOneBoxAndIsRetriedAtTheNextChange)
{
    datenbank();
    pane();
    hinweis(ViewHint::AUSWAHL, bild(0));
    tippen(1000, u"Am See"_s);
    auto pSperre = std::make_unique<ForeignSqliteLock>(doc().GetKuvo()->GetDatenbankFileName());
    ASSERT_TRUE(pSperre->gesperrt());
    m_fake.meldungen.clear();
    m_fake.shown.clear();

    hinweis(ViewHint::TEXTE_SPEICHERN);
    hinweis(ViewHint::AUSWAHL, bild(1));

    EXPECT_EQ(m_schreibvorgaenge, QList<qint64> { 1 }) << "one click waits for the lock once";
    ASSERT_EQ(m_fake.modalCount(), 1) << qPrintable(m_fake.meldungen.join(u'\n'));
    const QString strBox = m_fake.shown.front().second;
    EXPECT_TRUE(strBox.startsWith(
        StringTable::format(Res::IDS_TEXTE_NICHT_GESPEICHERT, { bild(0)->GetText(CBild::TEXT_DATEINAME) })))
        << qPrintable(strBox);
    EXPECT_TRUE(strBox.endsWith(StringTable::load(Res::IDS_TEXTE_BLEIBEN_ERHALTEN))) << qPrintable(strBox);
    EXPECT_EQ(bild(0)->GetText(CBild::TEXT_BESCHREIBUNG), u"Am See"_s) << "the typing stays with the picture";
    EXPECT_NE(bild(0)->m_nFlags & CTextView::FLAG_UNGESPEICHERT, 0u);
    EXPECT_EQ(m_nUndo, 0);
    EXPECT_EQ(edit(1000)->text(), u"Bild 2"_s);
    pSperre.reset();
    EXPECT_EQ(gespeichert(1)->GetText(CBild::TEXT_BESCHREIBUNG), u"Bild 1"_s);

    // The next change of picture stores it.
    m_fake.meldungen.clear();
    m_fake.shown.clear();
    hinweis(ViewHint::TEXTE_SPEICHERN);
    hinweis(ViewHint::AUSWAHL, bild(2));
    EXPECT_EQ(m_schreibvorgaenge, (QList<qint64> { 1, 1 }));
    EXPECT_EQ(m_fake.modalCount(), 0) << qPrintable(m_fake.meldungen.join(u'\n'));
    EXPECT_EQ(gespeichert(1)->GetText(CBild::TEXT_BESCHREIBUNG), u"Am See"_s);
    EXPECT_EQ(bild(0)->m_nFlags & CTextView::FLAG_UNGESPEICHERT, 0u);
    EXPECT_EQ(m_nUndo, 1);
    // Stored once: a later change tries nothing more.
    hinweis(ViewHint::AUSWAHL, bild(1));
    EXPECT_EQ(m_schreibvorgaenge, (QList<qint64> { 1, 1 }));
}

// Typing stops at 255 characters; a longer stored text may still shrink.
TEST_F(TextViewTest, TypingStopsAtTheLimitButLongerTextsShrink)
{
    datenbank();
    pane();
    bild(0)->SetText(QString(254, u'a'), CBild::TEXT_HERKUNFT);
    bild(0)->SetText(QString(300, u'b'), CBild::TEXT_BESCHREIBUNG);
    bild(0)->SetText(QString(254, u'c'), CBild::TEXT_BEMERKUNG);
    hinweis(ViewHint::AUSWAHL, bild(0));

    edit(1004)->end(false);
    QTest::keyClicks(edit(1004), u"xyz"_s);
    EXPECT_EQ(edit(1004)->text(), QString(254, u'a') + u'x');

    edit(1000)->end(false);
    QTest::keyClicks(edit(1000), u"q"_s);
    EXPECT_EQ(edit(1000)->text().size(), 300);
    QTest::keyClick(edit(1000), Qt::Key_Backspace);
    EXPECT_EQ(edit(1000)->text(), QString(299, u'b'));

    memo(1056)->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo(1056), u"xyz"_s);
    EXPECT_EQ(memo(1056)->toPlainText(), QString(254, u'c') + u'x');
}

// A picture whose database cannot be written: shown read-only, the texts still selectable,
// nothing taken and nothing written.
TEST_F(TextViewTest, ReadOnlyDatabaseShowsTheTextsReadOnly)
{
    anlegenUndAuswaehlen(u"DB"_s, u"Texte"_s, 2);
    changeServices([](CoreServices& s) { s.start.commandLineReadOnly = true; });
    ASSERT_TRUE(doc().OpenDatabase());
    ASSERT_TRUE(doc().GetKuvo()->IsReadOnly());
    doc().LadenUndAnzeigen(false);
    CTextView& p = pane();
    hinweis(ViewHint::AUSWAHL, bild(0));

    for (int id : { 1000, 1004, 1006, 1007, 2651 }) {
        EXPECT_TRUE(edit(id)->isEnabled()) << id;
        EXPECT_TRUE(edit(id)->isReadOnly()) << id;
    }
    for (int id : { 1056, 1057 })
        EXPECT_TRUE(memo(id)->isReadOnly()) << id;
    EXPECT_FALSE(ctl<QCheckBox>(2893)->isEnabled());
    EXPECT_FALSE(ctl<QPushButton>(2627)->isEnabled());

    QTest::keyClicks(edit(1000), u"zu"_s);
    EXPECT_EQ(edit(1000)->text(), u"Bild 1"_s);
    edit(1000)->selectAll();
    EXPECT_EQ(edit(1000)->selectedText(), u"Bild 1"_s);
    ctl<QCheckBox>(2893)->setChecked(true); // even if the box were ticked somehow
    hinweis(ViewHint::AUSWAHL, bild(1));
    EXPECT_TRUE(m_schreibvorgaenge.isEmpty());
    EXPECT_EQ(bild(0)->m_nFlags & CBild::FLAG_MARKED, 0u);
    EXPECT_EQ(p.GetBild(), bild(1));
    EXPECT_TRUE(m_fake.meldungen.isEmpty()) << m_fake.meldungen.join(u'|').toStdString();
}

// A picture shown from disk (key 0) keeps its typed texts for an import; nothing is written.
TEST_F(TextViewTest, PictureOfNoDatabaseKeepsItsTextsInMemory)
{
    CBild* pDatei = dateiBild(u"/home/a/Haus.jpg"_s, false);
    CBild* pAnderes = dateiBild(u"/home/a/Baum.jpg"_s, false);
    pane();
    hinweis(ViewHint::AUSWAHL, pDatei);
    EXPECT_FALSE(edit(1000)->isReadOnly());
    EXPECT_EQ(edit(1003)->text(), u"/home/a/Haus.jpg"_s);
    tippen(1000, u"Haus am Meer"_s);
    hinweis(ViewHint::AUSWAHL, pAnderes);
    EXPECT_EQ(pDatei->GetText(CBild::TEXT_BESCHREIBUNG), u"Haus am Meer"_s);
    EXPECT_TRUE(m_schreibvorgaenge.isEmpty());
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

// The read-only values of the picture.
TEST_F(TextViewTest, ShowsTheValuesOfThePicture)
{
    CBild* pDatei = dateiBild(u"/home/a/Haus.jpg"_s, false);
    pDatei->SetBildSize(640, 480);
    pDatei->m_nFrames = 3;
    pDatei->m_nSort = 17;
    pDatei->m_nFlags |= CBild::FLAG_MARKED;
    pDatei->SetDatum(COleDateTime(2024, 3, 9, 7, 5, 0));
    pDatei->SetText(u"Ast"_s, CBild::TEXT_MEMO1);
    pane();
    hinweis(ViewHint::BILD, pDatei);
    EXPECT_EQ(edit(1001)->text(), u"640 * 480 (307200)"_s);
    EXPECT_EQ(edit(1002)->text(), u"09.03.2024  07:05"_s);
    EXPECT_EQ(edit(1157)->text(), u"3"_s);
    EXPECT_EQ(edit(2651)->text(), u"17"_s);
    EXPECT_TRUE(ctl<QCheckBox>(2893)->isChecked());
    EXPECT_EQ(memo(1057)->toPlainText(), u"Ast"_s);
    for (int id : { 1001, 1002, 1003, 1157 })
        EXPECT_TRUE(edit(id)->isReadOnly()) << id;
}

// The size field multiplies width by height: pictures of more than 2^31 pixels (the stored
// sizes go up to 65535 each way) still show their true pixel count.
TEST_F(TextViewTest, SizeFieldCountsThePixelsOfHugePictures)
{
    struct Fall
    {
        int nBreite, nHoehe;
        QString erwartet;
    };
    const Fall faelle[] = {
        { 1, 1, u"1 * 1 (1)"_s },
        { 46340, 46340, u"46340 * 46340 (2147395600)"_s },
        { 46341, 46341, u"46341 * 46341 (2147488281)"_s },
        { 65535, 32769, u"65535 * 32769 (2147516415)"_s },
        { 65535, 65535, u"65535 * 65535 (4294836225)"_s },
    };
    CBild* pDatei = dateiBild(u"/home/a/Panorama.tif"_s, false);
    pane();
    for (const Fall& f : faelle) {
        pDatei->SetBildSize(f.nBreite, f.nHoehe);
        hinweis(ViewHint::BILD, pDatei);
        EXPECT_EQ(edit(1001)->text(), f.erwartet);
    }
}

// The sort-number field refuses what is no 32-bit number when the user leaves it, says so
// beside itself and shows the stored value again.
TEST_F(TextViewTest, SortNumberFieldRefusesWhatIsNoNumberOnLeaving)
{
    CBild* pDatei = dateiBild(u"/home/a/Haus.jpg"_s, false);
    pDatei->m_nSort = 5;
    CTextView& p = pane();
    hinweis(ViewHint::AUSWAHL, pDatei);
    struct Fall
    {
        QString getippt;
        QString danach;
        bool meldung;
    };
    const Fall faelle[] = {
        { u""_s, u"5"_s, true },
        { u"4294967296"_s, u"5"_s, true },
        { u"2147483648"_s, u"5"_s, true },
        { u"2147483647"_s, u"2147483647"_s, false },
        { u"12"_s, u"12"_s, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.getippt.toStdString());
        edit(2651)->setText(fall.getippt);
        emit edit(2651)->editingFinished();
        EXPECT_EQ(edit(2651)->text(), fall.danach);
        EXPECT_EQ(p.GetSortNrMeldung().isEmpty(), !fall.meldung);
    }
    // Letters never get in.
    edit(2651)->clear();
    QTest::keyClicks(edit(2651), u"1a2"_s);
    EXPECT_EQ(edit(2651)->text(), u"12"_s);
}

// Both layouts with and without the keyword tree file.
TEST_F(TextViewTest, LayoutFollowsFontSizeAndKeywordFile)
{
    struct Fall
    {
        bool gross;
        bool schluesselwoerter;
        int hoehe;
        // A sample of places of the layout table.
        QRect beschreibung;
        QRect dateiname;
        QRect kurzfassung;
    };
    const Fall faelle[] = {
        { true, true, 214, { 84, 3, 538, 20 }, { 84, 108, 538, 20 }, { 630, 25, 90, 20 } },
        { false, true, 191, { 70, 3, 552, 18 }, { 70, 97, 552, 18 }, { 630, 23, 80, 18 } },
        { true, false, 152, { 84, 3, 538, 20 }, { 84, 108, 538, 20 }, { 630, 25, 90, 20 } },
        { false, false, 139, { 70, 3, 552, 18 }, { 70, 97, 552, 18 }, { 630, 23, 80, 18 } },
    };
    const QString strBaum = m_pTmp->file(u"KeyWort.txt"_s);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::Message()
            << (fall.gross ? "large" : "small") << (fall.schluesselwoerter ? " with" : " without"));
        if (fall.schluesselwoerter) {
            QFile datei(strBaum);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        } else {
            QFile::remove(strBaum);
        }
        ASSERT_EQ(TextTreeDatei::ExistTextTreeFile(), fall.schluesselwoerter);
        QList<int> zeilen;
        CTextView::Anschluss anschluss;
        anschluss.setZeilenhoehe = [&zeilen](int h) { zeilen.append(h); };
        CTextView& p = pane(anschluss);
        zeilen.clear();
        if (fall.gross)
            p.SetGrosseSchrift();
        else
            p.SetKleineSchrift();
        EXPECT_EQ(zeilen, QList<int> { fall.hoehe });
        EXPECT_EQ(p.GetZeilenhoehe(), fall.hoehe);
        EXPECT_EQ(m_pIni->GetInt(u"Allgemein"_s, u"FontSize"_s, -1), fall.gross ? 1 : 0);
        EXPECT_EQ(ctl(1000)->geometry(), fall.beschreibung);
        EXPECT_EQ(ctl(1003)->geometry(), fall.dateiname);
        EXPECT_EQ(ctl(2893)->geometry(), fall.kurzfassung);
        EXPECT_EQ(ctl(1000)->font().pixelSize(), fall.gross ? 12 : 9);
        EXPECT_EQ(ctl(1472)->font().pixelSize(), fall.gross ? 12 : 9);
        for (int id : { 2627, 1482, 1483, 1057 })
            EXPECT_EQ(!ctl(id)->isHidden(), fall.schluesselwoerter) << id;
        EXPECT_EQ(ctl<QLabel>(1483)->text(), u"Schlüsselwort"_s);
        // The next pane starts with the size written now.
        m_pPane.reset();
        CTextView& naechste = pane();
        EXPECT_EQ(naechste.IsGrosseSchrift(), fall.gross);
    }
}

// Every row of both tables is a control of the pane, inside the scrolled form.
TEST_F(TextViewTest, EveryLayoutRowNamesAControlInsideTheForm)
{
    QFile datei(m_pTmp->file(u"KeyWort.txt"_s));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    CTextView& p = pane();
    const QWidget* pForm = p.findChild<QWidget*>(u"textpane_form"_s);
    ASSERT_NE(pForm, nullptr);
    EXPECT_GE(pForm->width(), CTextView::FORM_BREITE);
    for (const auto* tabelle : { &CTextView::LayoutGross(), &CTextView::LayoutKlein() }) {
        for (const CTextView::Platz& platz : *tabelle) {
            QWidget* pControl = ctl(platz.id);
            ASSERT_NE(pControl, nullptr) << platz.id;
            EXPECT_TRUE(pForm->rect().contains(platz.rect)) << platz.id;
        }
    }
}

// The logo: the start shows the stored style, each double click the next of 1, 2, 3, 4,
// none; the INI keeps the style shown.
TEST_F(TextViewTest, DoubleClicksCycleTheLogo)
{
    CTextView& p = pane();
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    p.OnAnimation();
    EXPECT_EQ(p.GetLogo(), 1);
    ASSERT_NE(p.GetLogoFenster(), nullptr);
    EXPECT_EQ(p.GetLogoFenster()->geometry(), QRect(628, 81, 145, 69));
    EXPECT_TRUE(p.GetLogoFenster()->IsPlaying());

    QWidget* pForm = p.findChild<QWidget*>(u"textpane_form"_s);
    ASSERT_NE(pForm, nullptr);
    const int erwartet[] = { 2, 3, 4, 0, 1 };
    for (int nStil : erwartet) {
        QTest::mouseDClick(pForm, Qt::LeftButton, {}, QPoint(700, 60));
        EXPECT_EQ(p.GetLogo(), nStil);
        EXPECT_EQ(p.GetLogoFenster() != nullptr, nStil != 0);
        EXPECT_EQ(m_pIni->GetInt(u"Allgemein"_s, u"Animation"_s, -1), nStil);
    }
    // The small layout moves the logo with the description field.
    p.SetKleineSchrift();
    EXPECT_EQ(p.GetLogo(), 1);
    ASSERT_NE(p.GetLogoFenster(), nullptr);
    EXPECT_EQ(p.GetLogoFenster()->geometry(), QRect(627, 65, 145, 69));
}

// What a start shows for a stored style: out-of-range values count as 1 and then wrap.
TEST_F(TextViewTest, StoredLogoStyleAtStart)
{
    struct Fall
    {
        int gespeichert;
        int gezeigt;
        int danach;
    };
    const Fall faelle[] = { { 7, 1, 2 }, { -3, 1, 2 }, { 0, 0, 1 }, { 4, 4, 0 }, { 2, 2, 3 } };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.gespeichert);
        m_pIni->WriteInt(u"Allgemein"_s, u"Animation"_s, fall.gespeichert);
        CTextView& p = pane();
        p.OnAnimation();
        EXPECT_EQ(p.GetLogo(), fall.gezeigt);
        EXPECT_EQ(p.LogoSchritt(-1), fall.danach);
    }
}

// "Vergrößerte Feldansicht" is offered only for a picture and the focus in one of the
// seven text fields, and takes the dialog's text back trimmed, single-line fields without
// line breaks.
TEST_F(TextViewTest, ZoomFieldQueryAndResult)
{
    // The keyword field is shown only with the keyword tree file.
    QFile baum(m_pTmp->file(u"KeyWort.txt"_s));
    ASSERT_TRUE(baum.open(QIODevice::WriteOnly));
    baum.close();
    CBild* pDatei = dateiBild(u"/home/a/Haus.jpg"_s, false);
    QString strGezeigt;
    QString strTitel;
    int nLimit = -1;
    CTextView::Anschluss anschluss;
    anschluss.zoomDialog = [&](QString& strText, const QString& titel, int limit, bool) {
        strGezeigt = strText;
        strTitel = titel;
        nLimit = limit;
        strText = u"  eins\r\nzwei  "_s;
        return true;
    };
    CTextView& p = pane(anschluss);
    p.show();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));

    edit(1000)->setFocus();
    EXPECT_FALSE(p.ZoomFeld(true)); // no picture

    hinweis(ViewHint::AUSWAHL, pDatei);
    struct Fall
    {
        int fokus;
        bool angeboten;
    };
    const Fall faelle[] = {
        { 1000, true },
        { 1003, true },
        { 1004, true },
        { 1006, true },
        { 1007, true },
        { 1056, true },
        { 1057, true },
        { 2651, false },
        { 1002, false },
        { 1001, false },
        { 2893, false },
    };
    for (const Fall& fall : faelle) {
        ctl(fall.fokus)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), ctl(fall.fokus)) << fall.fokus;
        EXPECT_EQ(p.ZoomFeld(true), fall.angeboten) << fall.fokus;
    }

    edit(1004)->setFocus();
    EXPECT_TRUE(p.ZoomFeld(false));
    EXPECT_EQ(strTitel, u"Herkunft"_s);
    EXPECT_EQ(nLimit, 255);
    EXPECT_EQ(edit(1004)->text(), u"eins zwei"_s);

    memo(1057)->setFocus();
    memo(1057)->setPlainText(u"a\nb"_s);
    EXPECT_TRUE(p.ZoomFeld(false));
    EXPECT_EQ(strGezeigt, u"a\r\nb"_s);
    EXPECT_EQ(nLimit, 0);
    EXPECT_EQ(memo(1057)->toPlainText(), u"eins\nzwei"_s);

    // Without the dialog the command is not offered at all.
    m_pPane.reset();
    CTextView& ohne = pane();
    ohne.show();
    ohne.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ohne));
    hinweis(ViewHint::AUSWAHL, pDatei);
    edit(1000)->setFocus();
    EXPECT_FALSE(ohne.ZoomFeld(true));
}

// The buttons: "S" and "..." follow what the frame offers.
TEST_F(TextViewTest, ButtonsFollowTheFramesServices)
{
    CBild* pDatei = dateiBild(u"/home/a/Haus.jpg"_s, false);
    pane();
    hinweis(ViewHint::AUSWAHL, pDatei);
    EXPECT_FALSE(ctl(2627)->isEnabled());
    EXPECT_FALSE(ctl(32910)->isEnabled());

    int nVerwaltung = 0;
    CTextView::Anschluss anschluss;
    anschluss.schluesselwortAuswahl = [](QString& strText) {
        strText += u"\r\nBaum"_s;
        return true;
    };
    anschluss.sortNrVerwaltung = [&] { ++nVerwaltung; };
    anschluss.sortNrVerwaltungAktiv = [] { return true; };
    m_pPane.reset();
    pane(anschluss);
    hinweis(ViewHint::AUSWAHL, pDatei);
    ASSERT_TRUE(ctl(2627)->isEnabled());
    ASSERT_TRUE(ctl(32910)->isEnabled());
    memo(1057)->setPlainText(u"Wald"_s);
    ctl<QPushButton>(2627)->click();
    EXPECT_EQ(memo(1057)->toPlainText(), u"Wald\nBaum"_s);
    ctl<QPushButton>(32910)->click();
    EXPECT_EQ(nVerwaltung, 1);
    // Taken into the record by the next store only.
    EXPECT_EQ(pDatei->GetText(CBild::TEXT_MEMO1), QString());
    hinweis(ViewHint::TEXTE_SPEICHERN);
    EXPECT_EQ(pDatei->GetText(CBild::TEXT_MEMO1), u"Wald\r\nBaum"_s);
}

// Tool tips come from the string of the control's id, after its first line break.
TEST_F(TextViewTest, ToolTipsFromTheStringTable)
{
    pane();
    EXPECT_EQ(ctl(2893)->toolTip(), u"Das Bild gehört zur Kurzfassung (z. B. für eine kurze Diashow)"_s);
    EXPECT_TRUE(ctl(2651)->toolTip().startsWith(u"Sortiernummer des Bildes"_s));
    // String 1000 is a message without a line break: no tip.
    EXPECT_TRUE(ctl(1000)->toolTip().isEmpty());
}

// A picture in the pane, as the user sees it.
TEST_F(TextViewTest, ScreenshotOfThePaneWithAPicture)
{
    QFile datei(m_pTmp->file(u"KeyWort.txt"_s));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    datenbank();
    CTextView& p = pane();
    bild(0)->SetText(u"Leuchtturm bei Sonnenuntergang"_s, CBild::TEXT_BESCHREIBUNG);
    bild(0)->SetText(u"Urlaub Nordsee"_s, CBild::TEXT_HERKUNFT);
    bild(0)->SetText(u"Meer"_s, CBild::TEXT_SUCH1);
    bild(0)->SetText(u"Abend"_s, CBild::TEXT_SUCH2);
    bild(0)->SetText(u"Vom Deich aus\r\naufgenommen"_s, CBild::TEXT_BEMERKUNG);
    bild(0)->SetText(u"Natur; Küste"_s, CBild::TEXT_MEMO1);
    bild(0)->SetBildSize(4000, 3000);
    bild(0)->m_nFlags |= CBild::FLAG_MARKED;
    hinweis(ViewHint::AUSWAHL, bild(0));
    p.resize(800, 220);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    p.OnAnimation();
    ASSERT_NE(p.GetLogoFenster(), nullptr);
    p.GetLogoFenster()->Step();
    EXPECT_TRUE(SaveScreenshot(p, u"textpane"_s));
}

} // namespace

namespace {

// The keyword tree file lies in the keyword folder, as the value lists beside it.
TEST_F(TextViewTest, KeywordTreeFileFollowsTheKeywordFolder)
{
    struct Fall
    {
        const char* wert; // null: no key
        QString erwartet; // "<ini>" stands for the program INI's folder
    };
    const Fall faelle[] = {
        { "/daten", u"/daten/KeyWort.txt"_s },
        { "/daten/", u"/daten/KeyWort.txt"_s },
        { "C:\\Daten\\", u"C:\\Daten\\KeyWort.txt"_s },
        { "", QString() },
        { nullptr, u"<ini>/KeyWort.txt"_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wert ? fall.wert : "(no key)");
        if (fall.wert)
            m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, QString::fromUtf8(fall.wert));
        else
            m_pIni->DeleteKey(u"SharedPath"_s, u"TextTreePath"_s);
        QString erwartet = fall.erwartet;
        erwartet.replace(u"<ini>"_s, QFileInfo(m_pIni->filePath()).absolutePath());
        EXPECT_EQ(TextTreeDatei::GetTextTreeFileName(*m_pIni), erwartet);
    }

    // Another folder holds the file: the keyword rows follow it, not the INI's folder.
    const QString strOrdner = ordner(u"Schluessel"_s);
    ASSERT_TRUE(QDir().mkpath(strOrdner));
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, strOrdner);
    EXPECT_FALSE(TextTreeDatei::ExistTextTreeFile());
    QFile datei(strOrdner + u"KeyWort.txt"_s);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    EXPECT_TRUE(TextTreeDatei::ExistTextTreeFile());
    CTextView& p = pane();
    EXPECT_EQ(p.GetZeilenhoehe(), 214);
}

} // namespace
