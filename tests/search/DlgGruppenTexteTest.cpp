// The group texts offscreen, over a real SQLite database "Urlaub" made through the program's
// own API: what the dialog shows of the marked pictures (caption, fields, light red where they
// differ), what OK writes (read back by the sqlite3 shell), the question before a differing
// field is emptied, the undo records of the pictures that really change, failed writes in the
// error list, the value list behind "Anzeigen...", the keyword row and "S", and "Zoom ...".

#include "search/DlgGruppenTexte.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/db/SqliteOpen.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "resources/StringTable.h"
#include "search/DlgGruppenTexteAnzeigen.h"
#include "search/DlgTextTreeAuswahl.h"
#include "search/SucheIds.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/ForeignSqliteLock.h"
#include "tests/support/KuvoTestFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "ui/dialogs/DlgZoom.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QTextCursor>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

/// What one picture of the fixture holds before the dialog opens.
struct BildVorlage
{
    QString beschreibung;
    QString herkunft;
    QString bemerkung;
    bool bKurz = false;
    bool bMarkiert = true;
};

class DlgGruppenTexteTest : public KuvoTestFixture
{
protected:
    void dienste(CoreServices& s) override
    {
        s.ui.feedback = &m_feedback;
        s.document.databaseDocument = &m_dokument;
        s.features.undoSink = [this](std::unique_ptr<CUndoData> p) { m_undo.push_back(std::move(p)); };
    }
    void TearDown() override
    {
        m_liste.DeleteAll();
        KuvoTestFixture::TearDown();
    }

    /// "Urlaub" in folder "urlaub" with the pictures of `vorlagen` (keys 1, 2, ...), open, and
    /// all of them shown, marked as the templates say.
    void datenbank(const QList<BildVorlage>& vorlagen)
    {
        // Each database of a test gets a folder and a registry name of its own.
        ++m_nDatenbanken;
        const QString strRelativ = u"urlaub%1"_s.arg(m_nDatenbanken);
        const QString strOrdner = m_tmp.mkdir(strRelativ) + u'/';
        m_strDatei = CKuvo::MakeDatenbankFileName(strOrdner, true);
        ASSERT_TRUE(CKuvo::CreateDatenbank(m_strDatei, 36, u"Urlaub"_s, true, QString(), true));
        {
            CKuvoSQLite db;
            ASSERT_TRUE(db.Open(m_strDatei, false, false));
            ASSERT_TRUE(db.BeginTransaction());
            for (const BildVorlage& v : vorlagen) {
                CBild bild;
                bild.SetText(v.beschreibung, CBild::TEXT_BESCHREIBUNG);
                bild.SetText(v.herkunft, CBild::TEXT_HERKUNFT);
                bild.SetText(v.bemerkung, CBild::TEXT_BEMERKUNG);
                bild.SetExtention(u"jpg");
                if (v.bKurz)
                    bild.m_nFlags |= CBild::FLAG_MARKED;
                ASSERT_GT(db.AddBild(bild), 0);
            }
            ASSERT_TRUE(db.CommitTransaction());
        }
        CKuvoIni::SetDefaultDB(registrieren(strRelativ, u"Urlaub %1"_s.arg(m_nDatenbanken)));
        ASSERT_TRUE(m_kuvo.Open());
        m_liste.DeleteAll();
        for (qsizetype i = 0; i < vorlagen.size(); ++i) {
            std::unique_ptr<CBild> pBild = m_kuvo.ReadBild(QString(), i + 1);
            ASSERT_NE(pBild, nullptr);
            if (vorlagen[i].bMarkiert)
                pBild->m_nFlags |= CBild::FLAG_SELECTED;
            m_liste.Add(pBild.release());
        }
        m_undo.clear();
    }

    std::unique_ptr<CDlgGruppenTexte> oeffnen(bool bSchluesselwoerter = false)
    {
        auto pDlg = std::make_unique<CDlgGruppenTexte>();
        pDlg->m_pBilder = &m_liste;
        pDlg->m_pKuvo = &m_kuvo;
        pDlg->m_pHauptfenster = &m_hauptfenster;
        pDlg->m_schluesselwortDatei = [bSchluesselwoerter] { return bSchluesselwoerter; };
        pDlg->InitDialog();
        pDlg->show();
        // Focus moves only inside the active window.
        pDlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pDlg.get()));
        return pDlg;
    }

    /// One expression over every row as the sqlite3 shell reads the file, by key, quoted; a
    /// bare column name stands for its text with NULL as empty.
    QStringList spalte(const QString& strSpalte) const
    {
        const bool bName = !strSpalte.contains(u' ');
        const QString strAusdruck = bName ? u"ifnull(%1, '')"_s.arg(strSpalte) : strSpalte;
        QProcess p;
        p.start(QStandardPaths::findExecutable(u"sqlite3"_s),
            { m_strDatei, u"SELECT quote(%1) FROM [TEXT] ORDER BY ID"_s.arg(strAusdruck) });
        EXPECT_TRUE(p.waitForFinished(10000));
        QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
        if (!zeilen.isEmpty() && zeilen.back().isEmpty())
            zeilen.removeLast();
        return zeilen;
    }

    static QLineEdit* zeile(CDlgGruppenTexte& dlg, int nFeld)
    {
        return qobject_cast<QLineEdit*>(dlg.Edit(nFeld));
    }
    static QPlainTextEdit* text(CDlgGruppenTexte& dlg, int nFeld)
    {
        return qobject_cast<QPlainTextEdit*>(dlg.Edit(nFeld));
    }
    /// The colour of a field's background: inside the right end of an edit (past any text
    /// and inside its frame), the top left corner of the check box.
    static QRgb farbe(QWidget& dlg, QWidget* pFeld)
    {
        const QImage bild = dlg.grab().toImage();
        const bool bBox = qobject_cast<QCheckBox*>(pFeld) != nullptr;
        const QPoint p
            = pFeld->mapTo(&dlg, bBox ? QPoint(1, 1) : QPoint(pFeld->width() - 8, pFeld->height() / 2));
        const qreal faktor = bild.devicePixelRatio();
        return bild.pixel(QPoint(int(p.x() * faktor), int(p.y() * faktor))) & 0xFFFFFF;
    }
    /// Runs `tun` on the next modal dialog once it is up, from its own event loop.
    static void beimNaechstenDialog(std::function<void(QWidget&)> tun)
    {
        auto* pTimer = new QTimer;
        pTimer->setInterval(10);
        QObject::connect(pTimer, &QTimer::timeout, pTimer, [pTimer, tun] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            pTimer->stop();
            pTimer->deleteLater();
            tun(*w);
        });
        pTimer->start();
    }

    RecordingFeedback m_feedback;
    FakeKuvoDokument m_dokument { m_kuvo };
    std::vector<std::unique_ptr<CUndoData>> m_undo;
    CBildArray m_liste;
    QString m_strDatei;
    int m_nDatenbanken = 0;
    QWidget m_hauptfenster;
};

constexpr QRgb kWeiss = 0xFFFFFF;
constexpr QRgb kRot = 0xFF8080;

} // namespace

TEST_F(DlgGruppenTexteTest, OpeningShowsWhatTheMarkedPicturesShareAndRedWhereTheyDiffer)
{
    struct Fall
    {
        const char* name;
        QList<BildVorlage> bilder;
        QString titel;
        QString beschreibung; // shown
        QRgb beschreibungFarbe;
        QString herkunft;
        bool bKurz;
        bool bKurzRot;
    };
    const Fall faelle[] = {
        { "one marked",
            { { u"Strand"_s, u"Rimini"_s, u"alt"_s, true }, { u"Berg"_s, u"Alpen"_s, {}, false, false } },
            u"Gruppentexte für alle 1 markierten Bilder"_s, u"Strand"_s, kWeiss, u"Rimini"_s, true, false },
        { "two differ", { { u"Strand"_s, u"Rimini"_s, {}, true }, { u"Berg"_s, u"Rimini"_s, {}, false } },
            u"Gruppentexte für alle 2 markierten Bilder"_s, QString(), kRot, u"Rimini"_s, false, true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        datenbank(f.bilder);
        auto pDlg = oeffnen();
        pDlg->resize(pDlg->sizeHint());
        EXPECT_EQ(pDlg->objectName(), u"dlg_168"_s);
        EXPECT_EQ(pDlg->windowTitle(), f.titel);
        EXPECT_EQ(zeile(*pDlg, CDlgGruppenTexte::BESCHREIBUNG)->text(), f.beschreibung);
        EXPECT_EQ(farbe(*pDlg, pDlg->Edit(CDlgGruppenTexte::BESCHREIBUNG)), f.beschreibungFarbe);
        EXPECT_EQ(zeile(*pDlg, CDlgGruppenTexte::HERKUNFT)->text(), f.herkunft);
        EXPECT_EQ(farbe(*pDlg, pDlg->Edit(CDlgGruppenTexte::HERKUNFT)), kWeiss);
        EXPECT_EQ(pDlg->Kurzfassung()->isChecked(), f.bKurz);
        EXPECT_EQ(farbe(*pDlg, pDlg->Kurzfassung()) == kRot, f.bKurzRot);
        EXPECT_FALSE(pDlg->OkKnopf()->isEnabled()) << "nothing changed yet";
        // Typing enables OK; the red stays.
        QTest::keyClicks(pDlg->Edit(CDlgGruppenTexte::BESCHREIBUNG), u"x"_s);
        EXPECT_TRUE(pDlg->OkKnopf()->isEnabled());
        EXPECT_EQ(
            farbe(*pDlg, pDlg->Edit(CDlgGruppenTexte::BESCHREIBUNG)) == kRot, f.beschreibungFarbe == kRot);
        if (f.beschreibungFarbe == kRot)
            SaveScreenshot(*pDlg, u"gruppentexte"_s);
        pDlg->reject();
        EXPECT_EQ(spalte(u"Beschreibung"_s).size(), f.bilder.size());
        EXPECT_EQ(spalte(u"Beschreibung"_s).front(), u"'Strand'"_s) << "Abbrechen writes nothing";
        m_kuvo.Close();
    }
}

// OK writes only the fields the user changed, in every marked picture, and leaves the picture
// that is not marked alone; the sqlite3 shell reads what was written.
TEST_F(DlgGruppenTexteTest, OkWritesTheChangedFieldsIntoEveryMarkedPicture)
{
    const QList<BildVorlage> bilder = {
        { u"Strand"_s, u"Rimini"_s, u"alt"_s, true },
        { u"Berg"_s, u"Alpen"_s, QString(), false },
        { u"Hafen"_s, u"Genua"_s, u"alt"_s, true, false },
    };
    struct Fall
    {
        const char* name;
        std::function<void(CDlgGruppenTexte&)> tun;
        const char* spalte;
        QStringList danach;
        QStringList beschreibung;
    };
    const QStringList unveraendert = { u"'Strand'"_s, u"'Berg'"_s, u"'Hafen'"_s };
    const Fall faelle[] = {
        { "Ersetzen",
            [](CDlgGruppenTexte& d) {
                zeile(d, CDlgGruppenTexte::HERKUNFT)->selectAll();
                QTest::keyClicks(d.Edit(CDlgGruppenTexte::HERKUNFT), u"  Rom "_s);
            },
            "Herkunft", { u"'Rom'"_s, u"'Rom'"_s, u"'Genua'"_s }, unveraendert },
        { "Hinzufügen",
            [](CDlgGruppenTexte& d) {
                d.findChild<QRadioButton*>(u"ctl_1279"_s)->click();
                QTest::keyClicks(d.Edit(CDlgGruppenTexte::BEMERKUNG), u"neu"_s);
            },
            "Bemerkung", { u"'alt neu'"_s, u"'neu'"_s, u"'alt'"_s }, unveraendert },
        { "Kurzfassung clicked twice",
            [](CDlgGruppenTexte& d) {
                d.Kurzfassung()->click();
                d.Kurzfassung()->click();
            },
            "Option1 LIKE '%K=1%'", { u"0"_s, u"0"_s, u"1"_s }, unveraendert },
        { "Ersetzen, a differing field left alone",
            [](CDlgGruppenTexte& d) { QTest::keyClicks(d.Edit(CDlgGruppenTexte::SUCH1), u"Meer"_s); },
            "Such1", { u"'Meer'"_s, u"'Meer'"_s, u"''"_s }, unveraendert },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        datenbank(bilder);
        auto pDlg = oeffnen();
        f.tun(*pDlg);
        ASSERT_TRUE(pDlg->OkKnopf()->isEnabled());
        pDlg->OkKnopf()->click();
        EXPECT_EQ(pDlg->result(), QDialog::Accepted);
        EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
        EXPECT_EQ(spalte(QString::fromUtf8(f.spalte)), f.danach);
        EXPECT_EQ(spalte(u"Beschreibung"_s), f.beschreibung);
        EXPECT_EQ(pDlg->Fortschritt()->value(), 2);
        m_kuvo.Close();
    }
}

// A differing field typed into and emptied again counts as changed: in mode Ersetzen OK would
// empty it in every marked picture, so it asks first, naming the field and the count.
TEST_F(DlgGruppenTexteTest, EmptyingADifferingFieldIsAskedFirst)
{
    for (const int nAntwort : { int(CRueckmeldung::IDNO), int(CRueckmeldung::IDYES) }) {
        SCOPED_TRACE(nAntwort);
        datenbank({ { u"Strand"_s, u"Rimini"_s, {} }, { u"Berg"_s, u"Rimini"_s, {} } });
        m_feedback.meldungen.clear();
        m_feedback.shown.clear();
        m_feedback.answer = nAntwort;
        auto pDlg = oeffnen();
        QTest::keyClicks(pDlg->Edit(CDlgGruppenTexte::BESCHREIBUNG), u"a"_s);
        QTest::keyClick(pDlg->Edit(CDlgGruppenTexte::BESCHREIBUNG), Qt::Key_Backspace);
        zeile(*pDlg, CDlgGruppenTexte::HERKUNFT)->setText(u"Rom"_s);
        ASSERT_TRUE(pDlg->OkKnopf()->isEnabled());
        pDlg->OkKnopf()->click();
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(
            m_feedback.shown.front().first, CRueckmeldung::ART_JA_NEIN | CRueckmeldung::ART_VORGABE_NEIN);
        EXPECT_EQ(m_feedback.shown.front().second,
            u"Diese Felder hatten in den markierten Bildern verschiedene Texte und sind jetzt leer:\n"
            u"\"Beschreibung\"\n\nSollen sie in allen 2 markierten Bildern geleert werden?"_s);
        if (nAntwort == CRueckmeldung::IDNO) {
            EXPECT_TRUE(pDlg->isVisible()) << "No keeps the dialog open";
            EXPECT_EQ(spalte(u"ifnull(Beschreibung, '') || '/' || ifnull(Herkunft, '')"_s),
                QStringList({ u"'Strand/Rimini'"_s, u"'Berg/Rimini'"_s }));
            EXPECT_TRUE(m_undo.empty());
        } else {
            EXPECT_EQ(pDlg->result(), QDialog::Accepted);
            EXPECT_EQ(spalte(u"ifnull(Beschreibung, '') || '/' || ifnull(Herkunft, '')"_s),
                QStringList({ u"'/Rom'"_s, u"'/Rom'"_s }));
        }
        pDlg->reject();
        m_kuvo.Close();
    }
    // Hinzufügen never empties a field: no question.
    datenbank({ { u"Strand"_s, {}, {} }, { u"Berg"_s, {}, {} } });
    m_feedback.shown.clear();
    auto pDlg = oeffnen();
    pDlg->findChild<QRadioButton*>(u"ctl_1279"_s)->click();
    QTest::keyClicks(pDlg->Edit(CDlgGruppenTexte::BESCHREIBUNG), u"a"_s);
    QTest::keyClick(pDlg->Edit(CDlgGruppenTexte::BESCHREIBUNG), Qt::Key_Backspace);
    pDlg->OkKnopf()->click();
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    EXPECT_EQ(spalte(u"Beschreibung"_s), QStringList({ u"'Strand'"_s, u"'Berg'"_s }));
}

// Only the pictures whose values change are written, so only they leave undo records; a
// text longer than 255 characters keeps the dialog open.
TEST_F(DlgGruppenTexteTest, OnlyPicturesThatChangeAreWrittenAndGiveUndoRecords)
{
    QList<BildVorlage> bilder;
    for (int i = 1; i <= 10; ++i)
        bilder.append({ u"Bild %1"_s.arg(i), i <= 3 ? u"Rom"_s : u"Ostia"_s, {} });
    bilder.append({ u"Bild 11"_s, u"Ostia"_s, {}, false, false });
    datenbank(bilder);
    auto pDlg = oeffnen();
    EXPECT_EQ(pDlg->windowTitle(), u"Gruppentexte für alle 10 markierten Bilder"_s);
    zeile(*pDlg, CDlgGruppenTexte::HERKUNFT)->setText(QString(256, u'x'));
    pDlg->OkKnopf()->click();
    EXPECT_EQ(m_feedback.meldungen, QStringList({ u"2:Geben Sie nicht mehr als 255 Zeichen ein."_s }));
    EXPECT_TRUE(pDlg->isVisible());
    EXPECT_TRUE(m_undo.empty());

    zeile(*pDlg, CDlgGruppenTexte::HERKUNFT)->setText(u"Rom"_s);
    pDlg->OkKnopf()->click();
    EXPECT_EQ(pDlg->result(), QDialog::Accepted);
    ASSERT_EQ(m_undo.size(), 7u);
    for (size_t i = 0; i < m_undo.size(); ++i) {
        EXPECT_EQ(m_undo[i]->m_nKey, qint64(i + 4));
        EXPECT_EQ(m_undo[i]->m_strAlt[CBild::TEXT_HERKUNFT], u"Ostia"_s);
        EXPECT_EQ(m_undo[i]->m_strNeu[CBild::TEXT_HERKUNFT], u"Rom"_s);
        // What the edit left alone is the same on both sides (it may be left empty there).
        EXPECT_EQ(
            m_undo[i]->m_strAlt[CBild::TEXT_BESCHREIBUNG], m_undo[i]->m_strNeu[CBild::TEXT_BESCHREIBUNG]);
        const QString& neu = m_undo[i]->m_strNeu[CBild::TEXT_BESCHREIBUNG];
        EXPECT_TRUE(neu.isEmpty() || neu == u"Bild %1"_s.arg(i + 4)) << qPrintable(neu);
        EXPECT_TRUE(m_undo[i]->IsGeaendert());
    }
    QStringList erwartet(10, u"'Rom'"_s);
    erwartet.append(u"'Ostia'"_s);
    EXPECT_EQ(spalte(u"Herkunft"_s), erwartet);
}

// Neighbouring pictures with equal and with differing texts, in mode Hinzufügen: every row and
// every undo record holds that picture's own old and new texts, also where the picture before
// had others.
TEST_F(DlgGruppenTexteTest, EachUndoRecordHoldsItsOwnPicturesTexts)
{
    datenbank({
        { u"Hafen"_s, u"Genua"_s, u"alt"_s },
        { u"Hafen"_s, u"Genua"_s, u"alt"_s },
        { u"Berg"_s, u"Genua"_s, u"älter"_s },
        { u"Hafen"_s, u"Rimini"_s, QString() },
        { u"Hafen"_s, u"Rimini"_s, u"alt"_s },
    });
    auto pDlg = oeffnen();
    pDlg->findChild<QRadioButton*>(u"ctl_1279"_s)->click();
    QTest::keyClicks(pDlg->Edit(CDlgGruppenTexte::BEMERKUNG), u"neu"_s);
    pDlg->OkKnopf()->click();
    ASSERT_EQ(pDlg->result(), QDialog::Accepted);
    const QStringList alt = { u"alt"_s, u"alt"_s, u"älter"_s, QString(), u"alt"_s };
    const QStringList beschreibung = { u"Hafen"_s, u"Hafen"_s, u"Berg"_s, u"Hafen"_s, u"Hafen"_s };
    const QStringList herkunft = { u"Genua"_s, u"Genua"_s, u"Genua"_s, u"Rimini"_s, u"Rimini"_s };
    ASSERT_EQ(m_undo.size(), size_t(alt.size()));
    QStringList zeilen;
    for (qsizetype i = 0; i < alt.size(); ++i) {
        SCOPED_TRACE(i);
        const CUndoData& undo = *m_undo[size_t(i)];
        const QString neu = (alt[i] + u" neu"_s).trimmed();
        EXPECT_EQ(undo.m_nKey, qint64(i + 1));
        EXPECT_EQ(undo.m_strAlt[CBild::TEXT_BEMERKUNG], alt[i]);
        EXPECT_EQ(undo.m_strNeu[CBild::TEXT_BEMERKUNG], neu);
        // The slots the edit left alone: the same on both sides, and never another picture's.
        EXPECT_EQ(undo.m_strAlt[CBild::TEXT_BESCHREIBUNG], undo.m_strNeu[CBild::TEXT_BESCHREIBUNG]);
        const QString& neuBeschreibung = undo.m_strNeu[CBild::TEXT_BESCHREIBUNG];
        EXPECT_TRUE(neuBeschreibung.isEmpty() || neuBeschreibung == beschreibung[i])
            << qPrintable(neuBeschreibung);
        EXPECT_EQ(undo.m_strAlt[CBild::TEXT_HERKUNFT], undo.m_strNeu[CBild::TEXT_HERKUNFT]);
        const QString& neuHerkunft = undo.m_strNeu[CBild::TEXT_HERKUNFT];
        EXPECT_TRUE(neuHerkunft.isEmpty() || neuHerkunft == herkunft[i]) << qPrintable(neuHerkunft);
        // Stored as Windows-1252 bytes: "ä" is one byte E4.
        zeilen.append(u"'"_s + QString::fromLatin1(neu.toLatin1().toHex().toUpper()) + u"'"_s);
    }
    EXPECT_EQ(spalte(u"hex(Bemerkung) "_s), zeilen);
}

// A row that cannot be written: one that is gone, and one the database refuses (a trigger of
// another program; the one statement that writes the replaced text into all pictures then fails
// as a whole, so each picture is tried on its own). Either way the others are stored, the lost
// one keeps its old values in memory and in the file, the error list names it once at the end,
// and only the stored ones can be taken back.
TEST_F(DlgGruppenTexteTest, ARowThatCannotBeWrittenIsListedAndTheOthersAreStored)
{
    struct Fall
    {
        const char* name;
        const char* sql;
        QString meldung;
        QStringList herkunft;
    };
    const QString strNicht = u"Liste:\n\nDie Texte des Bildes 2 (\"Berg\") wurden nicht gespeichert."_s;
    const QString strZwei = StringTable::format(Res::IDS_GRUPPENTEXTE_TEILWEISE, { 2, 3 });
    const Fall faelle[] = {
        { "row gone", "DELETE FROM [TEXT] WHERE ID = 2", strNicht + u'\n' + strZwei,
            { u"'Rom'"_s, u"'Rom'"_s } },
        { "row refused",
            "CREATE TRIGGER sperre BEFORE UPDATE ON [TEXT] WHEN OLD.ID = 2 "
            "BEGIN SELECT RAISE(ABORT, 'Zeile gesperrt'); END",
            strNicht + u" Zeile gesperrt\n"_s + strZwei, { u"'Rom'"_s, u"'Alpen'"_s, u"'Rom'"_s } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        datenbank({ { u"Strand"_s, u"Rimini"_s, {} }, { u"Berg"_s, u"Alpen"_s, {} },
            { u"Hafen"_s, u"Genua"_s, {} } });
        {
            sqlite3* pDB = nullptr;
            ASSERT_EQ(sqlite3_open(m_strDatei.toUtf8().constData(), &pDB), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(pDB, f.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(pDB);
        }
        m_feedback.meldungen.clear();
        auto pDlg = oeffnen();
        zeile(*pDlg, CDlgGruppenTexte::HERKUNFT)->setText(u"Rom"_s);
        pDlg->OkKnopf()->click();
        // Not every picture was written: the dialog stays open with the typed text.
        EXPECT_TRUE(pDlg->isVisible());
        EXPECT_NE(pDlg->result(), QDialog::Accepted);
        EXPECT_EQ(zeile(*pDlg, CDlgGruppenTexte::HERKUNFT)->text(), u"Rom"_s);
        EXPECT_TRUE(pDlg->HatGeschrieben());
        EXPECT_EQ(m_feedback.meldungen, QStringList({ f.meldung }));
        EXPECT_EQ(spalte(u"Herkunft"_s), f.herkunft);
        EXPECT_EQ(m_liste.GetAt(0)->GetText(CBild::TEXT_HERKUNFT), u"Rom"_s);
        EXPECT_EQ(m_liste.GetAt(1)->GetText(CBild::TEXT_HERKUNFT), u"Alpen"_s)
            << "memory keeps what is stored";
        EXPECT_EQ(m_liste.GetAt(2)->GetText(CBild::TEXT_HERKUNFT), u"Rom"_s);
        ASSERT_EQ(m_undo.size(), 2u);
        EXPECT_EQ(m_undo[0]->m_nKey, 1);
        EXPECT_EQ(m_undo[1]->m_nKey, 3);
        EXPECT_EQ(m_undo[1]->m_strAlt[CBild::TEXT_HERKUNFT], u"Genua"_s);
        pDlg.reset();
        m_kuvo.Close();
    }
}

// Another program holds the database with BEGIN EXCLUSIVE while OK writes 50 pictures. A lock
// shorter than the busy timeout is waited for and everything is stored; a longer one stores
// nothing, after one wait, and the dialog stays open with the typed text and one message; once
// the lock is gone, OK stores all of them.
TEST_F(DlgGruppenTexteTest, ALockOfAnotherProgramIsWaitedForOrKeepsTheTypedTexts)
{
    struct Fall
    {
        const char* name;
        int haltenMs; // 0: until the test has seen the result
    };
    const Fall faelle[] = { { "held for one second", 1000 }, { "held longer than the busy timeout", 0 } };
    ASSERT_GT(kSqliteBusyTimeoutMs, 1000) << "the short lock must fit into the wait";
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QList<BildVorlage> vorlagen;
        for (int i = 1; i <= 50; ++i)
            vorlagen.append({ u"Bild %1"_s.arg(i), u"Ort %1"_s.arg(i), {} });
        datenbank(vorlagen);
        m_feedback.meldungen.clear();
        auto pDlg = oeffnen();
        zeile(*pDlg, CDlgGruppenTexte::HERKUNFT)->setText(u"Rom"_s);
        const QStringList vorher = spalte(u"Herkunft"_s);

        ForeignSqliteLock sperre(m_strDatei, f.haltenMs);
        ASSERT_TRUE(sperre.gesperrt());
        QElapsedTimer uhr;
        uhr.start();
        pDlg->OkKnopf()->click();
        const qint64 nDauer = uhr.elapsed();

        if (f.haltenMs > 0) {
            EXPECT_EQ(pDlg->result(), QDialog::Accepted);
            EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
            EXPECT_EQ(spalte(u"Herkunft"_s), QStringList(50, u"'Rom'"_s));
            EXPECT_EQ(m_undo.size(), 50u);
            m_kuvo.Close();
            continue;
        }
        // Still held: the write gave up after the busy timeout, once, not once per picture.
        EXPECT_TRUE(sperre.laeuft());
        EXPECT_GE(nDauer, kSqliteBusyTimeoutMs - 100);
        EXPECT_LT(nDauer, 3 * kSqliteBusyTimeoutMs);
        EXPECT_TRUE(pDlg->isVisible());
        EXPECT_NE(pDlg->result(), QDialog::Accepted);
        EXPECT_FALSE(pDlg->HatGeschrieben());
        EXPECT_EQ(zeile(*pDlg, CDlgGruppenTexte::HERKUNFT)->text(), u"Rom"_s);
        EXPECT_EQ(m_feedback.meldungen,
            QStringList({ u"Liste:\n\n"_s
                + StringTable::format(Res::IDS_GRUPPENTEXTE_GESPERRT, { kSqliteBusyTimeoutMs / 1000 }) + u'\n'
                + StringTable::format(Res::IDS_GRUPPENTEXTE_TEILWEISE, { 0, 50 }) }));
        EXPECT_TRUE(m_undo.empty()) << "nothing stored, nothing to take back";
        EXPECT_EQ(m_liste.GetAt(0)->GetText(CBild::TEXT_HERKUNFT), u"Ort 1"_s)
            << "memory keeps what is stored";
        sperre.release();
        EXPECT_EQ(spalte(u"Herkunft"_s), vorher);

        // The lock is gone: OK stores the text still typed.
        m_feedback.meldungen.clear();
        pDlg->OkKnopf()->click();
        EXPECT_EQ(pDlg->result(), QDialog::Accepted);
        EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
        EXPECT_EQ(spalte(u"Herkunft"_s), QStringList(50, u"'Rom'"_s));
        EXPECT_EQ(m_undo.size(), 50u);
        pDlg.reset();
        m_kuvo.Close();
    }
}

// After an OK that stored only some pictures, the next OK writes the others alone: in mode
// "Hinzufügen" a picture stored before never gets the text twice.
TEST_F(DlgGruppenTexteTest, ARetryAfterAPartialWriteAppendsOnlyToThePicturesNotYetStored)
{
    datenbank({ { u"Strand"_s, u"Rimini"_s, {} }, { u"Berg"_s, u"Alpen"_s, {} } });
    sqlite3* pDB = nullptr;
    ASSERT_EQ(sqlite3_open(m_strDatei.toUtf8().constData(), &pDB), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(pDB,
                  "CREATE TRIGGER sperre BEFORE UPDATE ON [TEXT] WHEN OLD.ID = 2 "
                  "BEGIN SELECT RAISE(ABORT, 'Zeile gesperrt'); END",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    auto pDlg = oeffnen();
    pDlg->findChild<QRadioButton*>(u"ctl_%1"_s.arg(CDlgGruppenTexte::IDC_HINZUFUEGEN))->click();
    zeile(*pDlg, CDlgGruppenTexte::HERKUNFT)->setText(u"Nord"_s);
    pDlg->OkKnopf()->click();
    EXPECT_TRUE(pDlg->isVisible());
    EXPECT_EQ(spalte(u"Herkunft"_s), QStringList({ u"'Rimini Nord'"_s, u"'Alpen'"_s }));
    ASSERT_EQ(m_feedback.meldungen.size(), 1);
    EXPECT_TRUE(
        m_feedback.meldungen.front().endsWith(StringTable::format(Res::IDS_GRUPPENTEXTE_TEILWEISE, { 1, 2 })))
        << qPrintable(m_feedback.meldungen.front());

    ASSERT_EQ(sqlite3_exec(pDB, "DROP TRIGGER sperre", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(pDB);
    m_feedback.meldungen.clear();
    pDlg->OkKnopf()->click();
    EXPECT_EQ(pDlg->result(), QDialog::Accepted);
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
    EXPECT_EQ(spalte(u"Herkunft"_s), QStringList({ u"'Rimini Nord'"_s, u"'Alpen Nord'"_s }));
    EXPECT_EQ(m_liste.GetAt(0)->GetText(CBild::TEXT_HERKUNFT), u"Rimini Nord"_s);
    EXPECT_EQ(m_undo.size(), 2u);
}

// "Anzeigen..." lists the distinct values of the field that last had the focus, sorted; the
// value taken counts as a change. A field empty everywhere lists nothing and cannot be taken.
TEST_F(DlgGruppenTexteTest, AnzeigenListsTheFieldsValuesSorted)
{
    datenbank({ { u"strand"_s, u"Rimini"_s, {} }, { u"Berg"_s, u"Rimini"_s, {} },
        { u"Alm"_s, u"Rimini"_s, {} }, { u"Berg"_s, u"Rimini"_s, {} } });
    auto pDlg = oeffnen();
    bool bGesehen = false;
    beimNaechstenDialog([&](QWidget& w) {
        auto* pAnzeigen = qobject_cast<CDlgGruppenTexteAnzeigen*>(&w);
        ASSERT_NE(pAnzeigen, nullptr);
        EXPECT_EQ(pAnzeigen->objectName(), u"dlg_449"_s);
        EXPECT_EQ(pAnzeigen->windowTitle(), u"Alle Einträge des Feldes Beschreibung"_s);
        QStringList texte;
        for (int i = 0; i < pAnzeigen->Liste()->count(); ++i)
            texte.append(pAnzeigen->Liste()->item(i)->text());
        EXPECT_EQ(texte, QStringList({ u"Alm"_s, u"Berg"_s, u"strand"_s }));
        EXPECT_TRUE(pAnzeigen->Uebernehmen()->isEnabled());
        pAnzeigen->Liste()->setCurrentRow(1);
        SaveScreenshot(*pAnzeigen, u"gruppentexte-anzeigen"_s);
        bGesehen = true;
        pAnzeigen->Uebernehmen()->click();
    });
    pDlg->findChild<QPushButton*>(u"ctl_1181"_s)->click();
    ASSERT_TRUE(bGesehen);
    EXPECT_EQ(zeile(*pDlg, CDlgGruppenTexte::BESCHREIBUNG)->text(), u"Berg"_s);
    EXPECT_TRUE(pDlg->OkKnopf()->isEnabled());

    // Bemerkung is empty in every picture.
    pDlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pDlg.get()));
    pDlg->Edit(CDlgGruppenTexte::BEMERKUNG)->setFocus();
    pDlg->findChild<QPushButton*>(u"ctl_1181"_s)->setFocus();
    EXPECT_EQ(pDlg->m_nLetztesFeld, CDlgGruppenTexte::BEMERKUNG);
    bGesehen = false;
    beimNaechstenDialog([&](QWidget& w) {
        auto* pAnzeigen = qobject_cast<CDlgGruppenTexteAnzeigen*>(&w);
        ASSERT_NE(pAnzeigen, nullptr);
        EXPECT_EQ(pAnzeigen->windowTitle(), u"Alle Einträge des Feldes Bemerkung"_s);
        EXPECT_EQ(pAnzeigen->Liste()->count(), 0);
        EXPECT_FALSE(pAnzeigen->Uebernehmen()->isEnabled());
        bGesehen = true;
        pAnzeigen->reject();
    });
    pDlg->findChild<QPushButton*>(u"ctl_1181"_s)->click();
    ASSERT_TRUE(bGesehen);
    EXPECT_EQ(text(*pDlg, CDlgGruppenTexte::BEMERKUNG)->toPlainText(), QString());
}

// Without a keyword tree file the keyword row is hidden and never written; with one, "S" opens
// the keyword chooser in its plain mode and its choice counts as a change.
TEST_F(DlgGruppenTexteTest, TheKeywordRowFollowsTheKeywordFile)
{
    datenbank({ { u"Strand"_s, {}, {} }, { u"Berg"_s, {}, {} } });
    {
        auto pDlg = oeffnen(false);
        for (int nId : { 1483, 1057, 2627 })
            EXPECT_FALSE(pDlg->findChild<QWidget*>(u"ctl_%1"_s.arg(nId))->isVisible()) << nId;
    }
    m_pIni->WriteString(u"SharedPath"_s, u"TextTreePath"_s, m_tmp.mkdir(u"geteilt"_s));
    m_tmp.write(u"geteilt/KeyWort.txt"_s, "Natur/Baum\r\nNatur/See\r\n");
    auto pDlg = oeffnen(true);
    EXPECT_EQ(pDlg->Label(CDlgGruppenTexte::SCHLUESSELWORT)->text(), u"Schlüsselwort"_s);
    EXPECT_TRUE(pDlg->Edit(CDlgGruppenTexte::SCHLUESSELWORT)->isVisible());
    EXPECT_TRUE(text(*pDlg, CDlgGruppenTexte::SCHLUESSELWORT)->isReadOnly());
    bool bGesehen = false;
    beimNaechstenDialog([&](QWidget& w) {
        auto* pAuswahl = qobject_cast<CDlgTextTreeAuswahl*>(&w);
        ASSERT_NE(pAuswahl, nullptr);
        EXPECT_FALSE(pAuswahl->m_bSuchmodus);
        EXPECT_EQ(pAuswahl->windowTitle(), u"Schlüsselwörter auswählen"_s);
        pAuswahl->m_csText.clear();
        bGesehen = true;
        // OK with the list filled by hand as a user who ticked "See".
        pAuswahl->Liste()->addItem(u"Natur/See"_s);
        pAuswahl->Liste()->item(0)->setSelected(true);
        pAuswahl->Knopf(CRueckmeldung::IDOK)->click();
    });
    pDlg->findChild<QPushButton*>(u"ctl_2627"_s)->click();
    ASSERT_TRUE(bGesehen);
    EXPECT_EQ(text(*pDlg, CDlgGruppenTexte::SCHLUESSELWORT)->toPlainText(), u"Natur/See"_s);
    ASSERT_TRUE(pDlg->OkKnopf()->isEnabled());
    pDlg->OkKnopf()->click();
    EXPECT_EQ(spalte(u"Memo1"_s), QStringList({ u"'Natur/See'"_s, u"'Natur/See'"_s }));
    // The records of a keyword change hold no change the undo list would keep.
    EXPECT_EQ(m_undo.size(), 2u);
    for (const auto& pUndo : m_undo)
        EXPECT_FALSE(pUndo->IsGeaendert());
}

// "Zoom ..." edits the field that last had the focus in the zoom window: lines typed for a
// single-line field come back joined by blanks, Bemerkung keeps them.
TEST_F(DlgGruppenTexteTest, ZoomEditsTheLastFocusedField)
{
    datenbank({ { u"Strand"_s, u"Rimini"_s, u"alt"_s }, { u"Berg"_s, u"Rimini"_s, u"alt"_s } });
    struct Fall
    {
        int nFeld;
        QString titel;
        QString danach;
    };
    const Fall faelle[] = {
        { CDlgGruppenTexte::HERKUNFT, u"Herkunft"_s, u"Rimini Nord"_s },
        { CDlgGruppenTexte::BEMERKUNG, u"Bemerkung"_s, u"alt\nNord"_s },
    };
    auto pDlg = oeffnen();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel.toStdString());
        pDlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pDlg.get()));
        pDlg->Edit(f.nFeld)->setFocus();
        pDlg->findChild<QPushButton*>(u"ctl_2630"_s)->setFocus();
        bool bGesehen = false;
        beimNaechstenDialog([&](QWidget& w) {
            auto* pZoom = qobject_cast<CDlgZoom*>(&w);
            ASSERT_NE(pZoom, nullptr);
            EXPECT_EQ(pZoom->parentWidget(), &m_hauptfenster);
            EXPECT_EQ(pZoom->windowTitle(), f.titel);
            EXPECT_FALSE(pZoom->OkKnopf()->isEnabled());
            pZoom->Edit()->moveCursor(QTextCursor::End);
            QTest::keyClick(pZoom->Edit(), Qt::Key_Return);
            QTest::keyClicks(pZoom->Edit(), u"Nord  "_s);
            bGesehen = true;
            pZoom->OkKnopf()->click();
        });
        pDlg->findChild<QPushButton*>(u"ctl_2630"_s)->click();
        ASSERT_TRUE(bGesehen);
        const QString strFeld = f.nFeld == CDlgGruppenTexte::BEMERKUNG ? text(*pDlg, f.nFeld)->toPlainText()
                                                                       : zeile(*pDlg, f.nFeld)->text();
        EXPECT_EQ(strFeld, f.danach);
        EXPECT_TRUE(pDlg->m_bGeaendert[size_t(f.nFeld)]);
    }
    pDlg->OkKnopf()->click();
    EXPECT_EQ(spalte(u"replace(Bemerkung, char(13, 10), '|')"_s), QStringList(2, u"'alt|Nord'"_s));
}

// A picture a search over several databases brought from another one is written into its own
// database, beside the pictures of the open one.
TEST_F(DlgGruppenTexteTest, APictureOfAnotherDatabaseIsWrittenThere)
{
    datenbank({ { u"Rom"_s, u"Ostia"_s, {} } });
    const QString strOrdner = m_tmp.mkdir(u"andere"_s) + u'/';
    const QString strAndere = CKuvo::MakeDatenbankFileName(strOrdner, true);
    ASSERT_TRUE(CKuvo::CreateDatenbank(strAndere, 36, u"Andere"_s, true, QString(), true));
    {
        CKuvoSQLite db;
        ASSERT_TRUE(db.Open(strAndere, false, false));
        CBild bild;
        bild.SetText(u"Neapel"_s, CBild::TEXT_BESCHREIBUNG);
        bild.SetExtention(u"jpg");
        ASSERT_GT(db.AddBild(bild), 0);
    }
    const QString strKey = registrieren(u"andere"_s, u"Andere"_s);
    std::unique_ptr<CBild> pFremd = m_kuvo.ReadBild(strKey, 1);
    ASSERT_NE(pFremd, nullptr);
    pFremd->m_nFlags |= CBild::FLAG_SELECTED;
    m_liste.Add(pFremd.release());

    auto pDlg = oeffnen();
    EXPECT_EQ(pDlg->windowTitle(), u"Gruppentexte für alle 2 markierten Bilder"_s);
    zeile(*pDlg, CDlgGruppenTexte::HERKUNFT)->setText(u"Italien"_s);
    pDlg->OkKnopf()->click();
    EXPECT_EQ(pDlg->result(), QDialog::Accepted);
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
    EXPECT_EQ(spalte(u"Herkunft"_s), QStringList({ u"'Italien'"_s }));
    m_strDatei = strAndere;
    EXPECT_EQ(spalte(u"Herkunft"_s), QStringList({ u"'Italien'"_s }));
    EXPECT_EQ(spalte(u"Beschreibung"_s), QStringList({ u"'Neapel'"_s }));
    EXPECT_EQ(m_undo.size(), 2u);
    EXPECT_TRUE(m_kuvo.IsOpenName(QString())) << "the open database stays open";
}

// Another program reading the file holds its lock through the COMMIT: nothing is stored, the
// pictures in memory keep what the file holds, the error list says so once, and the dialog stays
// open for another try.
TEST_F(DlgGruppenTexteTest, ACommitThatFailsKeepsEverythingAsStored)
{
    datenbank({ { u"Strand"_s, u"Rimini"_s, {} }, { u"Berg"_s, u"Alpen"_s, {} } });
    sqlite3* pLeser = nullptr;
    ASSERT_EQ(sqlite3_open(m_strDatei.toUtf8().constData(), &pLeser), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(pLeser, "BEGIN; SELECT count(*) FROM [TEXT];", nullptr, nullptr, nullptr), SQLITE_OK);
    auto pDlg = oeffnen();
    zeile(*pDlg, CDlgGruppenTexte::HERKUNFT)->setText(u"Rom"_s);
    pDlg->OkKnopf()->click();
    EXPECT_TRUE(pDlg->isVisible());
    ASSERT_EQ(m_feedback.meldungen.size(), 1);
    EXPECT_TRUE(m_feedback.meldungen.front().startsWith(
        u"Liste:\n\nDie Gruppentexte wurden nicht gespeichert: die Datenbank hat die Änderungen verworfen."_s))
        << qPrintable(m_feedback.meldungen.front());
    EXPECT_EQ(m_liste.GetAt(0)->GetText(CBild::TEXT_HERKUNFT), u"Rimini"_s);
    EXPECT_EQ(m_liste.GetAt(1)->GetText(CBild::TEXT_HERKUNFT), u"Alpen"_s);
    EXPECT_TRUE(m_undo.empty()) << "nothing stored, nothing to take back";
    sqlite3_exec(pLeser, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(pLeser);
    EXPECT_EQ(spalte(u"Herkunft"_s), QStringList({ u"'Rimini'"_s, u"'Alpen'"_s }));

    // Once the reader is gone, OK stores it.
    m_feedback.meldungen.clear();
    pDlg->OkKnopf()->click();
    EXPECT_EQ(pDlg->result(), QDialog::Accepted);
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
    EXPECT_EQ(spalte(u"Herkunft"_s), QStringList({ u"'Rom'"_s, u"'Rom'"_s }));
    EXPECT_EQ(m_undo.size(), 2u);
}
