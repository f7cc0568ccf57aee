// The capture dialog offscreen (no X11 display, as under Wayland): the settings read with their
// clamps and written at every start, the refused numbers, the controls a series needs, and the
// clear message that nothing can be captured here.

#include "admin/DlgSchnappschuss.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DlgSchnappschussTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &meldungen; });
    }
    /// The dialog over a program INI holding `snap` in its [Snap] section.
    CDlgSchnappschuss& Dialog(const QByteArray& snap)
    {
        ini = std::make_unique<PrivateProfile>(tree.write(u"Korvinax.ini"_s, "[Snap]\r\n" + snap));
        changeServices([this](CoreServices& s) { s.document.programProfile = ini.get(); });
        dlg = std::make_unique<CDlgSchnappschuss>();
        dlg->InitDialog();
        dlg->show();
        return *dlg;
    }
    QString Wert(const char* key) const
    {
        return ini->GetString(u"Snap"_s, QString::fromLatin1(key), u"-"_s);
    }

    TempTree tree;
    RecordingFeedback meldungen;
    std::unique_ptr<PrivateProfile> ini;
    std::unique_ptr<CDlgSchnappschuss> dlg;
};

// Stored values outside their ranges: counted as the table says (a series above 1 is a single
// picture, a file type above 1 JPEG, a cache above 2 none) or clamped into the field's range.
TEST_F(DlgSchnappschussTest, StoredValuesAreReadWithTheirClamps)
{
    struct Fall
    {
        const char* snap;
        bool bSerie;
        int nTyp;
        int nCache;
        int nBasis;
        QString verzTime;
        QString intervall;
        QString maxBildanz;
    };
    const Fall faelle[] = {
        { "", false, 1, 0, 0, u"10"_s, u"200"_s, u"5"_s },
        { "Bildserie=3\r\nDateityp=7\r\nCache=9\r\nZeitbasis=5\r\n", false, 1, 0, 0, u"10"_s, u"200"_s,
            u"5"_s },
        { "Bildserie=1\r\nDateityp=0\r\nCache=2\r\nZeitbasis=2\r\n", true, 0, 2, 2, u"10"_s, u"200"_s,
            u"5"_s },
        { "VerzTime=5\r\nIntervall=0\r\nMaxBildanz=100001\r\n", false, 1, 0, 0, u"10"_s, u"1"_s,
            u"100000"_s },
        { "VerzTime=20000\r\nIntervall=12000\r\nMaxBildanz=-3\r\n", false, 1, 0, 0, u"10000"_s, u"9999"_s,
            u"1"_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.snap);
        Dialog(fall.snap);
        EXPECT_EQ(dlg->Bildserie()->isChecked(), fall.bSerie);
        EXPECT_EQ(dlg->Einzelbild()->isChecked(), !fall.bSerie);
        EXPECT_EQ(dlg->Dateityp()->checkedId(), fall.nTyp);
        EXPECT_EQ(dlg->CacheWahl()->checkedId(), fall.nCache);
        EXPECT_EQ(dlg->Zeitbasis()->checkedId(), fall.nBasis);
        EXPECT_EQ(dlg->VerzTimeFeld()->text(), fall.verzTime);
        EXPECT_EQ(dlg->IntervallFeld()->text(), fall.intervall);
        EXPECT_EQ(dlg->MaxBildanzFeld()->text(), fall.maxBildanz);
        // The series' controls follow "Einzelbild" / "Bildserie".
        EXPECT_EQ(dlg->IntervallFeld()->isEnabled(), fall.bSerie);
        EXPECT_EQ(dlg->VerzeichnisFeld()->isEnabled(), fall.bSerie);
        EXPECT_EQ(dlg->CacheWahl()->button(1)->isEnabled(), fall.bSerie);
    }
}

// A number out of its range is refused with the standard message, its field gets the focus, and
// nothing is written; the series' numbers count only for a series.
TEST_F(DlgSchnappschussTest, NumbersOutOfRangeAreRefused)
{
    struct Fall
    {
        const char* name;
        bool bSerie;
        QLineEdit* (CDlgSchnappschuss::*feld)() const;
        QString text;
        QString meldung;
    };
    const Fall faelle[] = {
        { "VerzTime 5", false, &CDlgSchnappschuss::VerzTimeFeld, u"5"_s,
            u"Bitte geben Sie eine ganze Zahl zwischen 10 und 10000 ein."_s },
        { "VerzTime 10001", true, &CDlgSchnappschuss::VerzTimeFeld, u"10001"_s,
            u"Bitte geben Sie eine ganze Zahl zwischen 10 und 10000 ein."_s },
        { "Intervall 0", true, &CDlgSchnappschuss::IntervallFeld, u"0"_s,
            u"Bitte geben Sie eine ganze Zahl zwischen 1 und 9999 ein."_s },
        { "MaxBildanz empty", true, &CDlgSchnappschuss::MaxBildanzFeld, QString(),
            u"Bitte geben Sie eine ganze Zahl zwischen 1 und 100000 ein."_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Dialog("Verzeichnis=/alt\r\n");
        meldungen.shown.clear();
        (fall.bSerie ? dlg->Bildserie() : dlg->Einzelbild())->click();
        QLineEdit* feld = (dlg.get()->*fall.feld)();
        feld->setText(fall.text);
        dlg->VerzeichnisFeld()->setText(u"/neu"_s);
        EXPECT_FALSE(dlg->StartCapture());
        ASSERT_EQ(meldungen.shown.size(), 1);
        EXPECT_EQ(meldungen.shown.first().second, fall.meldung);
        EXPECT_EQ(dlg->focusWidget(), feld);
        EXPECT_EQ(Wert("Verzeichnis"), u"/alt"_s);
        EXPECT_FALSE(dlg->LaeuftGerade());
    }
    // A series' interval of 0 does not matter for a single picture.
    Dialog("Intervall=0\r\n");
    dlg->IntervallFeld()->setText(u"0"_s);
    meldungen.shown.clear();
    dlg->StartCapture();
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_FALSE(meldungen.shown.first().second.startsWith(u"Bitte geben Sie"_s));
}

// Without an X11 display every setting is still written at the start, then the dialog says
// that capturing needs an X11 session and starts nothing; the mode text says so from the start.
TEST_F(DlgSchnappschussTest, WithoutX11TheSettingsAreWrittenAndNothingStarts)
{
    Dialog("");
    EXPECT_TRUE(dlg->Modus()->text().startsWith(u"Schnappschüsse sind nur in einer X11-Sitzung möglich."_s));
    dlg->Bildserie()->click();
    dlg->MitCursor()->setChecked(true);
    dlg->VerzTimeFeld()->setText(u"250"_s);
    dlg->VerzeichnisFeld()->setText(u"/tmp/Serie"_s);
    dlg->IntervallFeld()->setText(u"3"_s);
    dlg->MaxBildanzFeld()->setText(u"12"_s);
    dlg->Dateityp()->button(0)->click();
    dlg->CacheWahl()->button(2)->click();
    dlg->Zeitbasis()->button(1)->click();
    EXPECT_FALSE(dlg->StartCapture());
    EXPECT_FALSE(dlg->LaeuftGerade());
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_TRUE(meldungen.shown.first().second.contains(u"Wayland"_s));
    const std::pair<const char*, QString> erwartet[] = { { "MitCursor", u"1"_s }, { "VerzTime", u"250"_s },
        { "Bildserie", u"1"_s }, { "Verzeichnis", u"/tmp/Serie"_s }, { "Intervall", u"3"_s },
        { "MaxBildanz", u"12"_s }, { "Dateityp", u"0"_s }, { "Cache", u"2"_s }, { "Zeitbasis", u"1"_s } };
    for (const auto& [key, wert] : erwartet)
        EXPECT_EQ(Wert(key), wert) << key;
    // The signal boxes are not stored.
    EXPECT_EQ(ini->GetString(u"Snap"_s, u"Akustisch"_s, u"-"_s), u"-"_s);
    EXPECT_EQ(dlg->findChild<QCheckBox*>(u"ctl_2755"_s)->isChecked(), false);
    EXPECT_TRUE(SaveScreenshot(*dlg, u"schnappschuss-dialog"_s));
}

} // namespace
