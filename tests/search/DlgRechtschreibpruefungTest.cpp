// The spelling check offscreen: how texts are cut into words, the run over a shown list with a
// tiny dictionary the test writes (where it stops, the fields it names and their colour probed
// in the result field, going on, Esc), single words and suggestions with the real German
// dictionary of the system, the user's word list on disk (saved when another list is chosen,
// never written back after a read that failed half-way), and a missing dictionary.

#include "search/DlgRechtschreibpruefung.h"

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/values/StoredText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "tests/search/SuchDialogFixture.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(RechtschreibWoerter, ZerlegeInWoerterKeepsGermanLettersAndDropsWordsWithDigits)
{
    struct Fall
    {
        QString text;
        QStringList woerter;
    };
    const Fall faelle[] = {
        { u"Straße"_s, { u"Straße"_s } },
        { u"Café"_s, { u"Caf"_s } },
        { u"Urlaub2004"_s, {} },
        { u"Müller-Lüdenscheid"_s, { u"Müller"_s, u"Lüdenscheid"_s } },
        { u"  Ölung, ÄRGER; übel 12 Maß!"_s, { u"Ölung"_s, u"ÄRGER"_s, u"übel"_s, u"Maß"_s } },
        { u"2004 Urlaub"_s, { u"Urlaub"_s } },
        { QString(), {} },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(CDlgRechtschreibpruefung::ZerlegeInWoerter(f.text), f.woerter) << qPrintable(f.text);
}

class DlgRechtschreibpruefungTest : public suchtest::SuchDialogFixture
{
protected:
    void TearDown() override
    {
        m_pDlg.reset();
        suchtest::SuchDialogFixture::TearDown();
    }

    /// The tiny dictionary: these words and nothing else.
    QString kleinesWoerterbuch()
    {
        const QString strOrdner = m_tmp.mkdir(u"hunspell"_s);
        m_tmp.write(u"hunspell/klein.aff"_s, "SET UTF-8\nTRY aeinrstuhmbo\n");
        m_tmp.write(u"hunspell/klein.dic"_s, "7\nHaus\nBoot\nSee\nStraße\nMeer\nam\nWeg\n");
        return strOrdner;
    }

    /// The window over the fixture's list with the dictionary `strName` in `strOrdner`.
    QDialog* oeffnen(const QString& strOrdner, const QString& strName)
    {
        SuchDienste d = dienste();
        d.markiereBild = [this](qsizetype i) -> CBild* {
            m_markiert.append(i);
            for (qsizetype k = 0; k < m_liste.GetSize(); ++k)
                m_liste[k]->m_nFlags = k == i ? (m_liste[k]->m_nFlags | CBild::FLAG_SELECTED)
                                              : (m_liste[k]->m_nFlags & ~CBild::FLAG_SELECTED);
            return i >= 0 ? m_liste[i] : nullptr;
        };
        m_pDlg = std::make_unique<CDlgRechtschreibpruefung>(d);
        m_pDlg->m_strHunspellOrdner = strOrdner;
        m_pDlg->m_strHunspellName = strName;
        m_pDlg->ShowModeless(&m_hauptfenster);
        return m_pDlg->GetWindow();
    }
    QDialog* oeffnenDeutsch() { return oeffnen(u"/usr/share/hunspell"_s, u"de_DE"_s); }

    template<class W = QWidget> W* feld(int nID) const
    {
        W* p = m_pDlg->GetWindow()->findChild<W*>(u"ctl_%1"_s.arg(nID));
        EXPECT_NE(p, nullptr) << nID;
        return p;
    }
    void klick(int nID) const { feld<QPushButton>(nID)->click(); }
    /// Whether a pixel of exactly `farbe` is drawn in the widget (its text's colour).
    static bool zeigtFarbe(QWidget* pWidget, QColor farbe)
    {
        const QImage bild = pWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                if (QColor(bild.pixel(x, y)) == farbe)
                    return true;
        return false;
    }
    /// The shown list: Beschreibung, Herkunft, Bemerkung of each picture.
    void texte(const QList<std::array<QString, 3>>& texte)
    {
        m_liste.DeleteAll();
        for (const auto& t : texte) {
            auto* pBild = new CBild;
            pBild->SetText(t[0], CBild::TEXT_BESCHREIBUNG);
            pBild->SetText(t[1], CBild::TEXT_HERKUNFT);
            pBild->SetText(t[2], CBild::TEXT_BEMERKUNG);
            m_liste.Add(pBild);
        }
    }

    QWidget m_hauptfenster;
    std::unique_ptr<CDlgRechtschreibpruefung> m_pDlg;
    QList<qsizetype> m_markiert;
};

const QColor kRot(CDlgRechtschreibpruefung::FEHLER_R, 0, 0);
const QColor kGruen(0, CDlgRechtschreibpruefung::OK_G, 0);

} // namespace

TEST_F(DlgRechtschreibpruefungTest, TheRunStopsAtTheFirstPictureWithAWrongFieldAndGoesOnFromThere)
{
    texte({ { u"Haus am See"_s, u"Boot"_s, QString() }, { u"Straße"_s, QString(), u"Meer 2004"_s },
        { u"Weg"_s, u"Haus2"_s, QString() }, { u"Hauss am See"_s, u"Boot"_s, u"Mer"_s },
        { u"Haus"_s, u"Bot"_s, QString() }, { u"See"_s, QString(), QString() } });
    // The user's list holds "Hauss" only after this run.
    m_pIni->WriteString(u"Rechtschreibpruefung"_s, u"Woerterbuch"_s, m_tmp.file(u"eigen.dic"_s));
    QDialog* pFenster = oeffnen(kleinesWoerterbuch(), u"klein"_s);
    ASSERT_NE(pFenster, nullptr);
    EXPECT_EQ(pFenster->windowTitle(), StringTable::load(Res::IDS_RS_CAPTION));

    klick(Res::IDC_RS_BEGINNEN);
    auto* pErgebnis = feld<QLineEdit>(Res::IDC_RS_ERGEBNIS);
    EXPECT_EQ(pErgebnis->text(), u"Beschreibung, Bemerkung"_s);
    EXPECT_EQ(m_markiert, QList<qsizetype> { 3 });
    EXPECT_TRUE(zeigtFarbe(pErgebnis, kRot));
    EXPECT_EQ(feld<QLabel>(Res::IDC_RS_FORTSCHRITT)->text(), u"4 von 6"_s);
    EXPECT_EQ(pFenster->windowTitle(), StringTable::load(Res::IDS_RS_CAPTION));
    EXPECT_TRUE(feld(2)->isEnabled());

    // Going on starts with picture 5.
    klick(Res::IDC_RS_FORTSETZEN);
    EXPECT_EQ(pErgebnis->text(), StringTable::load(Res::IDS_RS_HERKUNFT));
    EXPECT_EQ(m_markiert.last(), 4);
    klick(Res::IDC_RS_FORTSETZEN);
    EXPECT_EQ(pErgebnis->text(), StringTable::load(Res::IDS_RS_KEIN_FEHLER));
    EXPECT_EQ(m_markiert.last(), -1);
    EXPECT_TRUE(zeigtFarbe(pErgebnis, kGruen));
    EXPECT_FALSE(zeigtFarbe(pErgebnis, kRot));

    // Nothing selected: going on starts at the first picture. Herkunft off: picture 5 passes.
    feld<QCheckBox>(Res::IDC_FELD_HERKUNFT)->setChecked(false);
    klick(Res::IDC_RS_FORTSETZEN);
    EXPECT_EQ(m_markiert.last(), 3);
    klick(Res::IDC_RS_FORTSETZEN);
    EXPECT_EQ(m_markiert.last(), -1);
    EXPECT_EQ(pErgebnis->text(), StringTable::load(Res::IDS_RS_KEIN_FEHLER));
    EXPECT_TRUE(m_feedback.shown.isEmpty());

    // The run wrote the settings.
    const PrivateProfile& ini = *m_pIni;
    EXPECT_EQ(ini.GetString(u"Rechtschreibpruefung"_s, u"Herkunft"_s), u"0"_s);
    EXPECT_EQ(ini.GetString(u"Rechtschreibpruefung"_s, u"Beschreibung"_s), u"1"_s);
}

TEST_F(DlgRechtschreibpruefungTest, EscEndsTheRunWithNothingSelected)
{
    QList<std::array<QString, 3>> viele(200, { u"Haus am See"_s, u"Boot"_s, QString() });
    viele.append({ u"Hauss"_s, QString(), QString() });
    texte(viele);
    m_liste[3]->m_nFlags |= CBild::FLAG_SELECTED;
    QDialog* pFenster = oeffnen(kleinesWoerterbuch(), u"klein"_s);
    ASSERT_NE(pFenster, nullptr);
    QString strCaptionImLauf;
    // Esc while the run goes on: the first poll serves this timer.
    QTimer::singleShot(0, pFenster, [&] {
        strCaptionImLauf = pFenster->windowTitle();
        QTest::keyClick(pFenster, Qt::Key_Escape);
    });
    klick(Res::IDC_RS_FORTSETZEN);
    EXPECT_EQ(strCaptionImLauf,
        StringTable::load(Res::IDS_RS_CAPTION) + u"   "_s + StringTable::load(Res::IDS_RS_ESC));
    // The window is still there, with the caption back and the message in red.
    ASSERT_EQ(m_pDlg->GetWindow(), pFenster);
    EXPECT_EQ(pFenster->windowTitle(), StringTable::load(Res::IDS_RS_CAPTION));
    auto* pErgebnis = feld<QLineEdit>(Res::IDC_RS_ERGEBNIS);
    EXPECT_EQ(pErgebnis->text(), StringTable::load(Res::IDS_AKTION_ABGEBROCHEN));
    EXPECT_TRUE(zeigtFarbe(pErgebnis, kRot));
    EXPECT_EQ(m_markiert, QList<qsizetype> { -1 });
    for (const CBild* pBild : m_liste)
        EXPECT_FALSE(pBild->m_nFlags & CBild::FLAG_SELECTED);
    // The run started after the selected picture and ended with it.
    EXPECT_EQ(feld<QLabel>(Res::IDC_RS_FORTSCHRITT)->text(), u"5 von 201"_s);
    EXPECT_TRUE(feld(2)->isEnabled());
}

TEST_F(DlgRechtschreibpruefungTest, SingleWordsWithTheGermanDictionaryAndTheUsersList)
{
    const QString strListe = m_tmp.write(u"eigen.dic"_s, "Korvinax\r\nSylt\r\n");
    m_pIni->WriteString(u"Rechtschreibpruefung"_s, u"Woerterbuch"_s, strListe);
    QDialog* pFenster = oeffnenDeutsch();
    ASSERT_NE(pFenster, nullptr);
    // Reduced, the single-word part is off; the toggle names what it does.
    EXPECT_EQ(feld<QPushButton>(Res::IDC_RS_GROESSE)->text(), StringTable::load(Res::IDS_RS_ERWEITERN));
    EXPECT_FALSE(feld(Res::IDC_RS_WORT_PRUEFEN)->isEnabled());
    QTest::qWait(20);
    SaveScreenshot(*pFenster, u"rechtschreibung-reduziert"_s);
    const int nHoeheReduziert = pFenster->height();
    klick(Res::IDC_RS_GROESSE);
    EXPECT_EQ(feld<QPushButton>(Res::IDC_RS_GROESSE)->text(), StringTable::load(Res::IDS_RS_REDUZIEREN));
    EXPECT_TRUE(feld(Res::IDC_RS_WORT_PRUEFEN)->isEnabled());
    EXPECT_GT(pFenster->height(), nHoeheReduziert);

    struct Fall
    {
        QString wort;
        int nHinweis;
        QString vorschlag; // among the alternatives (empty: none at all)
    };
    const Fall faelle[] = {
        { u"Haus"_s, Res::IDS_RS_WORT_OK, QString() },
        { u"Straße"_s, Res::IDS_RS_WORT_OK, QString() },
        { u"Hauss"_s, Res::IDS_RS_WORT_FALSCH, u"Haus"_s },
        { u"Korvinax"_s, Res::IDS_RS_EIGENES_WORT, QString() },
    };
    auto* pHinweis = feld<QLabel>(Res::IDC_RS_HINWEIS);
    auto* pAlternativen = feld<QPlainTextEdit>(Res::IDC_RS_ALTERNATIVEN);
    for (const Fall& f : faelle) {
        feld<QLineEdit>(Res::IDC_RS_WORT)->setText(f.wort);
        klick(Res::IDC_RS_WORT_PRUEFEN);
        EXPECT_EQ(pHinweis->text(), StringTable::load(f.nHinweis)) << qPrintable(f.wort);
        const QString strAlternativen = pAlternativen->toPlainText();
        if (f.vorschlag.isEmpty()) {
            EXPECT_TRUE(strAlternativen.isEmpty()) << qPrintable(f.wort);
        } else {
            EXPECT_TRUE(strAlternativen.split(u"\n"_s).contains(f.vorschlag)) << qPrintable(strAlternativen);
            EXPECT_TRUE(zeigtFarbe(pHinweis, kRot));
        }
    }
    feld<QLineEdit>(Res::IDC_RS_WORT)->setText(u"Hauss"_s);
    klick(Res::IDC_RS_WORT_PRUEFEN);
    SaveScreenshot(*pFenster, u"rechtschreibung-erweitert"_s);

    // "Hauss" goes into the list; another path saves it to the old file before loading.
    klick(Res::IDC_RS_EINTRAGEN);
    const QString strNeu = m_tmp.file(u"neu.dic"_s);
    feld<QLineEdit>(Res::IDC_RS_WOERTERBUCH)->setText(strNeu);
    feld<QLineEdit>(Res::IDC_RS_WORT)->setText(u"Sylt"_s);
    klick(Res::IDC_RS_WORT_PRUEFEN);
    QFile alt(strListe);
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_EQ(alt.readAll(), QByteArray("Hauss\r\nKorvinax\r\nSylt\r\n"));
    // The new list is empty, so "Sylt" goes to the dictionary.
    EXPECT_NE(pHinweis->text(), StringTable::load(Res::IDS_RS_EIGENES_WORT));

    // Without a path nothing can be added.
    feld<QLineEdit>(Res::IDC_RS_WOERTERBUCH)->clear();
    klick(Res::IDC_RS_EINTRAGEN);
    EXPECT_EQ(boxen(), QStringList { StringTable::load(Res::IDS_RS_KEIN_WOERTERBUCH) });
    // Closing saves the list loaded last: the new file comes into being, empty.
    m_pDlg->DestroyWindow();
    EXPECT_EQ(m_pDlg->GetWindow(), nullptr);
    EXPECT_TRUE(QFileInfo(strNeu).isFile());
    EXPECT_EQ(QFileInfo(strNeu).size(), 0);
}

TEST_F(DlgRechtschreibpruefungTest, WordsFoundWrongInARunAreShownOneByOne)
{
    texte({ { u"Hauss am See"_s, u"Boot"_s, u"Mer"_s } });
    m_pIni->WriteString(u"Rechtschreibpruefung"_s, u"Woerterbuch"_s, m_tmp.file(u"eigen.dic"_s));
    oeffnen(kleinesWoerterbuch(), u"klein"_s);
    klick(Res::IDC_RS_GROESSE);
    klick(Res::IDC_RS_BEGINNEN);
    QStringList gezeigt;
    for (int i = 0; i < 3; ++i) {
        klick(Res::IDC_RS_FEHLERHAFTE);
        gezeigt.append(
            feld<QLineEdit>(Res::IDC_RS_WORT)->text() + u'|' + feld<QLabel>(Res::IDC_RS_HINWEIS)->text());
    }
    const QString strFalsch = StringTable::load(Res::IDS_RS_WORT_FALSCH);
    EXPECT_EQ(gezeigt,
        (QStringList {
            u"Hauss|"_s + strFalsch, u"Mer|"_s + strFalsch, u"|"_s + StringTable::load(Res::IDS_FERTIG) }));
    // A word put into the user's list is passed over the next time round.
    klick(Res::IDC_RS_FEHLERHAFTE);
    klick(Res::IDC_RS_EINTRAGEN);
    klick(Res::IDC_RS_FEHLERHAFTE);
    EXPECT_EQ(feld<QLineEdit>(Res::IDC_RS_WORT)->text(), u"Mer"_s);
    m_pDlg->DestroyWindow();
    QFile liste(m_tmp.file(u"eigen.dic"_s));
    ASSERT_TRUE(liste.open(QIODevice::ReadOnly));
    EXPECT_EQ(liste.readAll(), QByteArray("Hauss\r\n"));
}

TEST_F(DlgRechtschreibpruefungTest, AListThatCouldNotBeReadWholeIsNeverWrittenBack)
{
    // The list's name leads to a file whose reading fails after it was opened.
    const QString strListe = m_tmp.file(u"eigen.dic"_s);
    ASSERT_TRUE(QFile::link(u"/proc/self/mem"_s, strListe));
    m_pIni->WriteString(u"Rechtschreibpruefung"_s, u"Woerterbuch"_s, strListe);
    texte({ { u"Haus"_s, QString(), QString() } });
    oeffnen(kleinesWoerterbuch(), u"klein"_s);
    klick(Res::IDC_RS_BEGINNEN);
    ASSERT_EQ(boxen().size(), 1);
    EXPECT_TRUE(boxen()[0].startsWith(
        StringTable::format(Res::IDS_RS_LISTE_UNVOLLSTAENDIG, { strListe, QString() }).section(u'\n', 0, 0)))
        << qPrintable(boxen()[0]);
    klick(Res::IDC_RS_GROESSE);
    feld<QLineEdit>(Res::IDC_RS_WORT)->setText(u"Sylt"_s);
    klick(Res::IDC_RS_EINTRAGEN);
    m_pDlg->DestroyWindow();
    // The name still leads where it did: nothing replaced it with a shortened list.
    EXPECT_TRUE(QFileInfo(strListe).isSymLink());
    EXPECT_EQ(boxen().size(), 1);
}

TEST_F(DlgRechtschreibpruefungTest, WithoutTheDictionaryNoWindowOpens)
{
    const QString strLeer = m_tmp.mkdir(u"leer"_s);
    EXPECT_EQ(oeffnen(strLeer, u"de_DE"_s), nullptr);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_FEHLER);
    EXPECT_TRUE(m_feedback.shown[0].second.contains(strLeer + u"/de_DE.aff"_s));
    EXPECT_TRUE(m_feedback.shown[0].second.contains(strLeer + u"/de_DE.dic"_s));
    EXPECT_FALSE(m_pDlg->IstOffen());
}
