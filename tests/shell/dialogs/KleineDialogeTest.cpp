/*
 * Drives four small dialogs and checks what they hand back: a date format index, a picture number,
 * a new name and a photographer's name. The tests set the input members first, call InitDialog,
 * which fills the widgets from them, and then act through accessors or widgets looked up by object
 * name. A result member changes when the dialog ends with a confirming button and keeps its old
 * value on cancel or refusal. Messages go to a recording fake, so a refusal can be checked by its
 * text and kind.
 */
#include "shell/dialogs/DlgFotograf.h"
#include "shell/dialogs/DlgGotoBildnummer.h"
#include "ui/dialogs/DlgChangeName.h"
#include "ui/dialogs/DlgDatumsformat.h"

#include "core/diag/Rueckmeldung.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The dialogs offscreen with the feedback fake recording their message boxes.
class KleineDialogeTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // The services keep the address of the fixture's own member, so a message of a dialog
        // lands in m_meldungen.shown as a pair of kind and text.
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_meldungen; });
    }

    // Empty when nothing was shown, so a missing message fails the comparison instead of calling
    // last() on an empty list.
    QString letzteMeldung() const
    {
        return m_meldungen.shown.isEmpty() ? QString() : m_meldungen.shown.last().second;
    }

    RecordingFeedback m_meldungen;
};

} // namespace

TEST_F(KleineDialogeTest, DatumsformatListsTheMomentInEveryFormatAndSelectsTheGivenIndex)
{
    struct Fall
    {
        int nFormat;
        int auswahl;
    };
    // An index outside 0..31 selects the first entry.
    const Fall faelle[] = { { 0, 0 }, { 19, 19 }, { 31, 31 }, { 32, 0 }, { 40, 0 }, { -1, 0 } };
    for (const Fall& f : faelle) {
        CDlgDatumsformat dlg;
        // A fixed moment, set before InitDialog renders the entries from it; the expected texts
        // then do not depend on the clock.
        dlg.m_jetzt = COleDateTime(2008, 3, 5, 14, 7, 9);
        dlg.m_nFormat = f.nFormat;
        dlg.InitDialog();
        QComboBox* combo = dlg.findChild<QComboBox*>(u"ctl_1523"_s);
        ASSERT_EQ(combo, dlg.Combo());
        ASSERT_EQ(combo->count(), 32);
        EXPECT_EQ(combo->currentIndex(), f.auswahl) << "opened with " << f.nFormat;
        EXPECT_EQ(combo->itemText(0), u"05.03.2008  14:07:09"_s);
        EXPECT_EQ(combo->itemText(19), u"14:07:09"_s);
        EXPECT_EQ(combo->itemData(23).toInt(), 23);
    }
}

TEST_F(KleineDialogeTest, DatumsformatOkReturnsTheChosenIndexAndCancelKeepsTheOldOne)
{
    CDlgDatumsformat dlg;
    dlg.m_jetzt = COleDateTime(2008, 3, 5, 14, 7, 9);
    // 40 lies outside the list, so the dialog opens on entry 0 and the 23 read back can come from
    // the new choice alone.
    dlg.m_nFormat = 40;
    dlg.InitDialog();
    dlg.show();
    dlg.Combo()->setCurrentIndex(23);
    SaveScreenshot(dlg, u"dlg-datumsformat"_s);
    dlg.findChild<QPushButton*>(u"ctl_1"_s)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_nFormat, 23);

    CDlgDatumsformat abbruch;
    abbruch.m_nFormat = 7;
    abbruch.InitDialog();
    abbruch.show();
    // The choice moves to 2 but is cancelled, so m_nFormat must still hold 7.
    abbruch.Combo()->setCurrentIndex(2);
    abbruch.findChild<QPushButton*>(u"ctl_2"_s)->click();
    EXPECT_EQ(abbruch.result(), QDialog::Rejected);
    EXPECT_EQ(abbruch.m_nFormat, 7);
}

TEST_F(KleineDialogeTest, GotoBildnummerNamesTheRangeAndTakesOnlyNumbersWithinIt)
{
    struct Fall
    {
        const char16_t* eingabe;
        bool angenommen;
    };
    // Of the two large inputs, 4294967297 cut to 32 bits would become 1 and pass as valid, while
    // 99999999999 would become 1215752191 and be refused anyway.
    const Fall faelle[] = {
        { u"1", true },
        { u"25", true },
        { u" 12 ", true },
        { u"0", false },
        { u"26", false },
        { u"99999999999", false }, // beyond 32 bits: must not wrap into the range
        { u"4294967297", false }, // 2^32 + 1
        { u"-3", false },
        { u"", false },
        { u"zwölf", false },
    };
    for (const Fall& f : faelle) {
        const QString eingabe = QString::fromUtf16(f.eingabe);
        // The fake outlives the row; without this, messages of earlier rows would spoil the count
        // of one below.
        m_meldungen.shown.clear();
        CDlgGotoBildnummer dlg(25);
        dlg.InitDialog();
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), u"Gehe zur Bildnummer  (1 bis 25)"_s);
        QLineEdit* feld = dlg.findChild<QLineEdit*>(u"ctl_2692"_s);
        ASSERT_EQ(feld, dlg.NummerFeld());
        EXPECT_EQ(feld->text(), u"1"_s);
        feld->setText(eingabe);
        dlg.findChild<QPushButton*>(u"ctl_1"_s)->click();
        if (f.angenommen) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted) << eingabe.toStdString();
            EXPECT_EQ(dlg.m_nBildnummer, eingabe.trimmed().toUInt());
            EXPECT_TRUE(m_meldungen.shown.isEmpty());
        } else {
            EXPECT_TRUE(dlg.isVisible()) << eingabe.toStdString();
            EXPECT_EQ(dlg.m_nBildnummer, 1u);
            ASSERT_EQ(m_meldungen.shown.size(), 1) << eingabe.toStdString();
            EXPECT_EQ(letzteMeldung(), u"Die Bildnummer muß zwischen 1 und 25 liegen!"_s);
            EXPECT_EQ(m_meldungen.shown.last().first, CRueckmeldung::ART_FEHLER);
        }
    }
}

TEST_F(KleineDialogeTest, GotoBildnummerScreenshot)
{
    CDlgGotoBildnummer dlg(25);
    dlg.m_nBildnummer = 7;
    dlg.InitDialog();
    dlg.show();
    EXPECT_EQ(dlg.NummerFeld()->text(), u"7"_s);
    EXPECT_TRUE(SaveScreenshot(dlg, u"dlg-gotobildnummer"_s));
}

TEST_F(KleineDialogeTest, ChangeNameStaysOpenForANameItsOpenerRefuses)
{
    QStringList gefragt;
    // The opener's check: true takes the name, false keeps the dialog open with an error. gefragt
    // records the names it was asked about.
    CDlgChangeName dlg([&gefragt](const QString& name) {
        gefragt.append(name);
        return name != u"Urlaub"_s;
    });
    dlg.m_strAlt = u"Ferien 2007"_s;
    dlg.InitDialog();
    dlg.show();
    EXPECT_EQ(dlg.AltFeld()->text(), u"Ferien 2007"_s);
    EXPECT_TRUE(dlg.AltFeld()->isReadOnly());

    dlg.NeuFeld()->setText(u"Urlaub"_s);
    dlg.findChild<QPushButton*>(u"ctl_1"_s)->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(letzteMeldung(), u"Der neue Name Urlaub ist bereits vorhanden."_s);
    EXPECT_EQ(m_meldungen.shown.last().first, CRueckmeldung::ART_FEHLER);
    EXPECT_TRUE(dlg.m_strNeu.isEmpty());

    dlg.NeuFeld()->setText(u"Sommer"_s);
    dlg.findChild<QPushButton*>(u"ctl_1"_s)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_strNeu, u"Sommer"_s);
    // One question per press of OK, in order, with the refused name not asked about again.
    EXPECT_EQ(gefragt, QStringList({ u"Urlaub"_s, u"Sommer"_s }));
}

TEST_F(KleineDialogeTest, ChangeNameWithoutACheckRefusesEveryName)
{
    // With no check to ask, accept() treats the name as refused and shows the same message as for
    // a name in use.
    CDlgChangeName dlg(nullptr);
    dlg.InitDialog();
    dlg.show();
    dlg.NeuFeld()->setText(u"Sommer"_s);
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(letzteMeldung(), u"Der neue Name Sommer ist bereits vorhanden."_s);
}

TEST_F(KleineDialogeTest, FotografEndsWithNeuOrAendernAndIgnoresEnter)
{
    TempTree baum;
    const QString datei = baum.write(u"KeyWort.ini"_s, "[FOTOGRAF]\n1=Anna\n");
    struct Fall
    {
        const char* knopf;
        int ergebnis;
    };
    const Fall faelle[] = { { "ctl_1003", CDlgFotograf::kNeu }, { "ctl_1004", CDlgFotograf::kAendern } };
    for (const Fall& f : faelle) {
        CDlgFotograf dlg(datei);
        dlg.m_strName = u"Anna"_s;
        dlg.InitDialog();
        dlg.show();
        EXPECT_EQ(dlg.NameFeld()->maxLength(), 30);
        EXPECT_TRUE(dlg.NeuKnopf()->isEnabled());
        EXPECT_TRUE(dlg.AendernKnopf()->isEnabled());

        dlg.NameFeld()->setText(u"Bruno Beispiel"_s);
        // Return and the keypad's Enter are separate keys in Qt, so both are sent. The text
        // changed beforehand would show up in m_strName if one of them took it over.
        QTest::keyClick(dlg.NameFeld(), Qt::Key_Return);
        QTest::keyClick(dlg.NameFeld(), Qt::Key_Enter);
        EXPECT_TRUE(dlg.isVisible()) << "Enter must not end the dialog";
        EXPECT_EQ(dlg.m_strName, u"Anna"_s);

        dlg.findChild<QPushButton*>(QString::fromLatin1(f.knopf))->click();
        EXPECT_EQ(dlg.result(), f.ergebnis);
        EXPECT_EQ(dlg.m_strName, u"Bruno Beispiel"_s);
    }
}

TEST_F(KleineDialogeTest, FotografDisablesNeuAndAendernForAReadOnlyValueList)
{
    TempTree baum;
    const QString datei = baum.write(u"KeyWort.ini"_s, "[FOTOGRAF]\n1=Anna\n");
    // The write permission goes before the dialog is built, because the state of the buttons is
    // settled by the end of InitDialog.
    QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    CDlgFotograf dlg(datei);
    dlg.InitDialog();
    EXPECT_FALSE(dlg.NeuKnopf()->isEnabled());
    EXPECT_FALSE(dlg.AendernKnopf()->isEnabled());
    // Gives the owner write access back before baum goes out of scope.
    QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
