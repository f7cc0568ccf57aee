// The text search's options offscreen: the range of each edit, reported when it loses the
// focus, and the order of the windows' bounds at OK.

#include "search/DlgSearchOption.h"
#include "search/SuchFelder.h"
#include "search/SucheIds.h"
#include "tests/search/SuchDialogFixture.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QCheckBox>

using namespace Qt::StringLiterals;
using suchtest::SuchDialogFixture;

namespace {

// Drives the option dialog and the date field check with tables of inputs. A test opens the dialog
// through OnInitDialog() without running it modally, ticks a day or month window, fills the fields
// and then takes the focus away or presses OK. What the user would see is read back through
// boxen(), which collects the message texts, while result() tells whether OK was accepted. The
// last test needs no dialog: it calls SuchFelder::CheckDateEdit() on a bare line edit.
class DlgSearchOptionTest : public SuchDialogFixture
{
protected:
    // Hands the event straight to the widget, so the focus loss is handled before the call
    // returns. sendEvent() takes no ownership, which is why the event may live on the stack.
    static void fokusWeg(QWidget& w)
    {
        QFocusEvent ereignis(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&w, &ereignis);
    }
};

TEST_F(DlgSearchOptionTest, OpensWithBothWindowsOffAndTheirFieldsDisabled)
{
    CDlgSearchOption dlg;
    dlg.OnInitDialog();
    const std::pair<int, QString> felder[]
        = { { Res::IDC_SUCHOPT_TAG_VON, u"1"_s }, { Res::IDC_SUCHOPT_TAG_BIS, u"31"_s },
              { Res::IDC_SUCHOPT_MONAT_VON, u"1"_s }, { Res::IDC_SUCHOPT_MONAT_BIS, u"12"_s } };
    for (const auto& [nID, strWert] : felder) {
        EXPECT_EQ(ctl<QLineEdit>(dlg, nID)->text(), strWert) << nID;
        EXPECT_FALSE(ctl(dlg, nID)->isEnabled()) << nID;
    }
    // Ticking the month window frees only the month fields; the day fields stay disabled.
    klick(dlg, Res::IDC_SUCHOPT_MONAT);
    EXPECT_FALSE(ctl(dlg, Res::IDC_SUCHOPT_TAG_VON)->isEnabled());
    EXPECT_TRUE(ctl(dlg, Res::IDC_SUCHOPT_MONAT_VON)->isEnabled());
    EXPECT_TRUE(ctl(dlg, Res::IDC_SUCHOPT_MONAT_BIS_SPIN)->isEnabled());
    // The up and down buttons step within the range.
    text(dlg, Res::IDC_SUCHOPT_MONAT_BIS, u"11"_s);
    // The expectations fix the order of the buttons: the first counts up, the second down. From 11
    // the first click gives 12, the second stays at the upper limit 12, and one click down returns
    // to 11.
    auto knoepfe = ctl(dlg, Res::IDC_SUCHOPT_MONAT_BIS_SPIN)->findChildren<QAbstractButton*>();
    ASSERT_EQ(knoepfe.size(), 2);
    knoepfe[0]->click();
    knoepfe[0]->click();
    EXPECT_EQ(ctl<QLineEdit>(dlg, Res::IDC_SUCHOPT_MONAT_BIS)->text(), u"12"_s);
    knoepfe[1]->click();
    EXPECT_EQ(ctl<QLineEdit>(dlg, Res::IDC_SUCHOPT_MONAT_BIS)->text(), u"11"_s);
}

TEST_F(DlgSearchOptionTest, AValueOutOfRangeIsReportedWhenItsFieldLosesTheFocus)
{
    struct Fall
    {
        int nID;
        const char16_t* text;
        int nMax; ///< 0: accepted
    };
    // The rows take the values just outside the range (0, 32, 13) and on its edges (1, 31, 12).
    // Text that is no number, "x", gets the same message as a number out of range.
    const Fall faelle[] = {
        { Res::IDC_SUCHOPT_TAG_VON, u"0", 31 },
        { Res::IDC_SUCHOPT_TAG_BIS, u"32", 31 },
        { Res::IDC_SUCHOPT_TAG_BIS, u"31", 0 },
        { Res::IDC_SUCHOPT_TAG_VON, u"x", 31 },
        { Res::IDC_SUCHOPT_MONAT_VON, u"0", 12 },
        { Res::IDC_SUCHOPT_MONAT_BIS, u"13", 12 },
        { Res::IDC_SUCHOPT_MONAT_BIS, u"12", 0 },
        { Res::IDC_SUCHOPT_MONAT_VON, u"1", 0 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.nID << " " << QString::fromUtf16(fall.text).toStdString());
        // The fixture serves the whole loop, so without a new recorder the boxes of the row before
        // would be counted again.
        m_feedback = RecordingFeedback();
        CDlgSearchOption dlg;
        dlg.OnInitDialog();
        klick(dlg, Res::IDC_SUCHOPT_TAG);
        klick(dlg, Res::IDC_SUCHOPT_MONAT);
        QLineEdit* pEdit = ctl<QLineEdit>(dlg, fall.nID);
        pEdit->setText(QString::fromUtf16(fall.text));
        fokusWeg(*pEdit);
        if (!fall.nMax) {
            EXPECT_TRUE(boxen().isEmpty()) << qPrintable(boxen().join(u'|'));
            continue;
        }
        EXPECT_EQ(boxen(),
            QStringList { u"Bitte geben Sie eine ganze Zahl zwischen 1 und %1 ein."_s.arg(fall.nMax) });
        // The refused field gets the focus back; focusWidget() tells this even for a window that
        // is not shown.
        EXPECT_EQ(dlg.focusWidget(), pEdit);
        // OK refuses it again, and the dialog stays open.
        klick(dlg, 1);
        EXPECT_EQ(boxen().size(), 2);
        EXPECT_NE(dlg.result(), int(QDialog::Accepted));
    }
}

TEST_F(DlgSearchOptionTest, OkRefusesAWindowWhoseLastValueLiesBeforeItsFirst)
{
    struct Fall
    {
        const char* name;
        bool bTag;
        int tag[2];
        bool bMonat;
        int monat[2];
        int nMeldung; ///< 0: closes
    };
    // Only a window that is on is compared: 26 to 24 passes while its box is off. With both
    // reversed, the single message expected is the one for the days.
    const Fall faelle[] = {
        { "days reversed", true, { 26, 24 }, false, { 1, 12 }, Res::IDS_TAG_VON_GROESSER },
        { "months reversed", false, { 1, 31 }, true, { 12, 11 }, Res::IDS_MONAT_VON_GROESSER },
        { "both reversed: days first", true, { 2, 1 }, true, { 2, 1 }, Res::IDS_TAG_VON_GROESSER },
        { "reversed but off", false, { 26, 24 }, false, { 12, 1 }, 0 },
        { "Christmas", true, { 24, 26 }, true, { 12, 12 }, 0 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_feedback = RecordingFeedback();
        CDlgSearchOption dlg;
        dlg.OnInitDialog();
        // Both windows are switched on for filling and the unwanted ones off afterwards, so a row
        // can leave reversed values behind in a window that is off.
        for (int nID : { Res::IDC_SUCHOPT_TAG, Res::IDC_SUCHOPT_MONAT })
            klick(dlg, nID);
        const int ids[4] = { Res::IDC_SUCHOPT_TAG_VON, Res::IDC_SUCHOPT_TAG_BIS, Res::IDC_SUCHOPT_MONAT_VON,
            Res::IDC_SUCHOPT_MONAT_BIS };
        const int werte[4] = { fall.tag[0], fall.tag[1], fall.monat[0], fall.monat[1] };
        for (int i = 0; i < 4; ++i)
            text(dlg, ids[i], QString::number(werte[i]));
        if (!fall.bTag)
            klick(dlg, Res::IDC_SUCHOPT_TAG);
        if (!fall.bMonat)
            klick(dlg, Res::IDC_SUCHOPT_MONAT);
        klick(dlg, 1);
        if (fall.nMeldung) {
            EXPECT_EQ(boxen(), QStringList { StringTable::load(fall.nMeldung) });
            EXPECT_NE(dlg.result(), int(QDialog::Accepted));
            continue;
        }
        EXPECT_TRUE(boxen().isEmpty()) << qPrintable(boxen().join(u'|'));
        EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
        EXPECT_EQ(dlg.m_tagFenster, fall.bTag);
        EXPECT_EQ(dlg.m_monatFenster, fall.bMonat);
        // The bounds are handed over even for a window that is off: the row "reversed but off"
        // expects 26 here and 1 for the last month.
        EXPECT_EQ(dlg.m_tagVon, fall.tag[0]);
        EXPECT_EQ(dlg.m_monatBis, fall.monat[1]);
    }
}

TEST_F(DlgSearchOptionTest, ADateFieldIsReadAsTypedOrReportedWithMessage629)
{
    struct Fall
    {
        const char16_t* text;
        bool bGueltig;
        COleDateTime datum;
    };
    // An empty field is valid and yields the null date. Two-digit years fall into different
    // centuries: 04 becomes 2004, 31 becomes 1931. The empty dates of the refused rows are not
    // compared.
    const Fall faelle[] = {
        { u"", true, COleDateTime::Null() },
        { u"31.02.2005", false, {} },
        { u"1.5.04", true, COleDateTime(2004, 5, 1, 0, 0, 0) },
        { u"1.5.31", true, COleDateTime(1931, 5, 1, 0, 0, 0) },
        { u"24.12.2004 18:30:00", true, COleDateTime(2004, 12, 24, 18, 30, 0) },
        { u"morgen", false, {} },
    };
    QWidget fenster;
    auto* pEdit = new QLineEdit(&fenster);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(QString::fromUtf16(fall.text).toStdString());
        m_feedback = RecordingFeedback();
        // Drops the focus a refused row has set, so that the check below sees only what this row
        // does.
        pEdit->clearFocus();
        pEdit->setText(QString::fromUtf16(fall.text));
        // A start value that no row expects, so a refused text can be shown to leave the output
        // untouched.
        COleDateTime datum(1.0);
        EXPECT_EQ(SuchFelder::CheckDateEdit(*pEdit, datum), fall.bGueltig);
        if (fall.bGueltig) {
            // A null date is compared by its status alone; the value counts only for a valid one.
            EXPECT_EQ(datum.GetStatus(), fall.datum.GetStatus());
            if (fall.datum.isValid()) {
                EXPECT_EQ(datum, fall.datum);
            }
            EXPECT_TRUE(boxen().isEmpty());
        } else {
            EXPECT_EQ(boxen(), QStringList { u"Datum ist falsch"_s });
            EXPECT_EQ(fenster.focusWidget(), pEdit);
            EXPECT_EQ(datum, COleDateTime(1.0)) << "unchanged";
        }
    }
}

} // namespace
