/*
 * Checks how the quality button turns a number into text, weight and colours, how it reads the
 * number from the program INI, and what a click writes back. The fixture installs an INI in a
 * temporary folder as the program's profile. The profile tests write that file with SchreibeIni,
 * bind a button with InitProfileKey and, where a click is tested, compare the button, the profile
 * and the raw file afterwards. The dialog behind a click is either replaced through
 * SetDialogRunner or opened for real and operated by a timer.
 */
#include "ui/controls/MyQualityButton.h"

#include "core/ini/SettingsKeys.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "ui/dialogs/DlgSpeicheroptionen.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// The expected colours are spelled out here instead of being asked from the button, so a changed
// colour there makes the test fail.
constexpr ColorRef kWeiss = ColorRef::fromRgb(255, 255, 255);
constexpr ColorRef kSchwarz = ColorRef::fromRgb(0, 0, 0);
constexpr ColorRef kQbGruen = ColorRef::fromRgb(20, 176, 4);
constexpr ColorRef kHellgruen = ColorRef::fromRgb(103, 250, 96);
constexpr ColorRef kGelbgruen = ColorRef::fromRgb(185, 230, 0);
constexpr ColorRef kQbGelb = ColorRef::fromRgb(255, 255, 0);
constexpr ColorRef kOrange = ColorRef::fromRgb(255, 149, 25);
constexpr ColorRef kQbRot = ColorRef::fromRgb(255, 0, 0);

// Asked from the running application, because the system colours depend on platform and style.
ColorRef QualityPalette(QPalette::ColorRole rolle)
{
    const QColor c = QGuiApplication::palette().color(QPalette::Active, rolle);
    return ColorRef::fromRgb(c.red(), c.green(), c.blue());
}

// A program INI in a temporary folder, installed as the program's for the test.
class QualityButtonTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // Checked before the path is used; without the folder there would be nowhere to put the
        // INI.
        ASSERT_TRUE(m_dir.isValid());
        m_pfad = m_dir.filePath(QStringLiteral("Korvinax.ini"));
        // Built only now because it needs the path, which is why the member is optional.
        m_ini.emplace(m_pfad);
        changeServices([this](CoreServices& s) {
            s.document.programProfile = &*m_ini;
            s.ui.feedback = &m_feedback;
        });
    }

    // Writes the file directly, past the profile object, so the tests control every byte of it.
    void SchreibeIni(const QByteArray& inhalt)
    {
        QFile datei(m_pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(inhalt);
        // Closed before the time is set, so that the written data is flushed first and cannot move
        // the time stamp again.
        datei.close();
        // An old time stamp, so that any write would show in it.
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        // Setting the time needs an open file. Three days back is far enough that even a coarse
        // file clock would show a new write.
        ASSERT_TRUE(
            datei.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    }

    // A file that cannot be opened gives an empty array, the same as an empty file.
    QByteArray IniBytes() const
    {
        QFile datei(m_pfad);
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    }

    // Makes a new QFileInfo on each call, so no cached time is returned.
    QDateTime IniZeit() const { return QFileInfo(m_pfad).lastModified(); }

    // Takes the write permission from everyone, the owner included; whoever calls this has to give
    // it back before the file is written again.
    void SchreibSchutz()
    {
        ASSERT_TRUE(QFile::setPermissions(m_pfad, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }

    // Removes the folder when destroyed. As the first member it goes last, after the profile that
    // uses a file in it.
    QTemporaryDir m_dir;
    QString m_pfad;
    std::optional<PrivateProfile> m_ini;
    RecordingFeedback m_feedback;
};

} // namespace

TEST_F(QualityButtonTest, ValuesShowTheirTextWeightAndColours)
{
    // Read once before the loop; rows for values outside the table expect these two.
    const ColorRef systemText = QualityPalette(QPalette::ButtonText);
    const ColorRef systemFace = QualityPalette(QPalette::Button);
    const struct
    {
        int wert;
        const char16_t* text;
        bool fett;
        ColorRef textFarbe;
        ColorRef face;
    } faelle[] = {
        { -1, u"Bildqualität = Standard", false, kWeiss, kQbGruen },
        { 0, u"Bildqualität = 0", true, kSchwarz, kQbRot },
        { 75, u"Bildqualität = 75", true, kSchwarz, kQbRot },
        { 76, u"Bildqualität = 76", true, kSchwarz, kOrange },
        { 80, u"Bildqualität = 80", true, kSchwarz, kOrange },
        { 81, u"Bildqualität = 81", true, kSchwarz, kQbGelb },
        { 85, u"Bildqualität = 85", true, kSchwarz, kQbGelb },
        { 86, u"Bildqualität = 86", true, kSchwarz, kGelbgruen },
        { 90, u"Bildqualität = 90", true, kSchwarz, kGelbgruen },
        { 91, u"Bildqualität = 91", true, kSchwarz, kHellgruen },
        { 95, u"Bildqualität = 95", true, kSchwarz, kHellgruen },
        { 96, u"Bildqualität = 96", true, kSchwarz, kQbGruen },
        { 100, u"Bildqualität = 100", true, kSchwarz, kQbGruen },
        { 101, u"Bildqualität = 101", true, systemText, systemFace },
        { -2, u"Bildqualität = -2", true, systemText, systemFace },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wert);
        CMyQualityButton knopf;
        // A fixed size, so that the pixel read below lies on the face.
        knopf.resize(180, 26);
        // Colours left from another look must not survive a value outside the table.
        knopf.SetColors(kQbRot, kQbGelb, kQbRot, kQbRot, kQbRot, kQbRot, kQbRot);
        knopf.SetQualitaet(f.wert);
        EXPECT_EQ(knopf.GetQualitaet(), f.wert);
        EXPECT_EQ(knopf.text(), QString::fromUtf16(f.text));
        EXPECT_EQ(knopf.font().bold(), f.fett);
        // The standard value has to return to the weight of the normal font, whatever that is on
        // this system.
        EXPECT_EQ(knopf.font().weight(), f.fett ? QFont::Bold : knopf.NormalFont().weight());
        EXPECT_EQ(knopf.TextColor(), f.textFarbe);
        EXPECT_EQ(knopf.FaceColor(), f.face);
        // The face shows inside the border.
        EXPECT_EQ(knopf.grab().toImage().pixel(4, 3) | 0xFF000000, f.face.toQColor().rgb());
        if (f.wert > 100 || f.wert < -1) {
            // The highlight was given another colour above, so this shows that more than text and
            // face is reset.
            EXPECT_EQ(knopf.HighlightColor(), QualityPalette(QPalette::Light))
                << "all colours back to the system's";
        }
    }
}

TEST_F(QualityButtonTest, TextCanGoToAnotherWindow)
{
    QWidget eltern;
    auto* knopf = new CMyQualityButton(&eltern);
    knopf->setText(QStringLiteral("..."));
    // Belongs to eltern but is deleted by hand below; a destroyed QObject leaves its parent's
    // list, so it is not deleted twice.
    auto* label = new QLabel(&eltern);
    knopf->SetQualitaet(85, label);
    EXPECT_EQ(label->text(), QStringLiteral("Bildqualität = 85"));
    EXPECT_EQ(knopf->text(), QStringLiteral("..."));
    // Only the text moves to the label; colours and weight stay with the button.
    EXPECT_EQ(knopf->FaceColor(), kQbGelb);
    EXPECT_TRUE(knopf->font().bold());
    EXPECT_EQ(knopf->TextWindow(), label);

    // Once the text window is gone only the value is kept.
    delete label;
    knopf->SetQualitaet(-1, nullptr);
    EXPECT_EQ(knopf->text(), QStringLiteral("Bildqualität = Standard")) << "null: the button again";
}

TEST_F(QualityButtonTest, ProfileKeyIsReadWithItsDefault)
{
    const struct
    {
        QByteArray ini;
        int erwartet;
    } faelle[] = {
        { "[SaveOptions]\r\nSaveQuality=85\r\n", 85 },
        { "[SaveOptions]\r\nSaveQuality=-1\r\n", -1 },
        { "[saveoptions]\r\nsavequality=77\r\n", 77 }, // names match without regard to case
        { "[SaveOptions]\r\nAndere=1\r\n", 100 }, // missing: the key table's default
        { "", 100 },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ini.constData());
        // The profile object stays the same through all rows, so each new button has to get its
        // value from the file as it is now.
        SchreibeIni(f.ini);
        CMyQualityButton knopf;
        knopf.InitProfileKey(SettingsKeys::SaveOptions::SaveQuality);
        EXPECT_TRUE(knopf.IsBound());
        EXPECT_EQ(knopf.GetQualitaet(), f.erwartet);
    }
    SchreibeIni("");
    CMyQualityButton knopf;
    // The other overload takes section, key and default directly. The file is empty, so the
    // default 42 arrives and is shown.
    knopf.InitProfileKey(QStringLiteral("Eigene"), QStringLiteral("Q"), 42);
    EXPECT_EQ(knopf.GetQualitaet(), 42);
    EXPECT_EQ(knopf.text(), QStringLiteral("Bildqualität = 42"));
}

TEST_F(QualityButtonTest, ClickWritesTheChoiceUnlessCancelledOrReadOnly)
{
    const struct
    {
        const char* name;
        bool schreibgeschuetzt;
        bool ok; // the dialog's answer
        int wahl;
        int gezeigt; // what the button shows afterwards
        bool geschrieben;
    } faelle[] = {
        { "OK", false, true, 70, 70, true },
        { "OK with the standard", false, true, -1, -1, true },
        { "cancelled", false, false, 70, 90, false },
        { "read-only INI", true, true, 50, 90, false },
        { "read-only INI, cancelled", true, false, 50, 90, false },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The comment line and the foreign section are there to show that a write changes nothing
        // but the one value.
        const QByteArray vorher = "; Einstellungen\r\n[SaveOptions]\r\nSaveQuality=90\r\n[Andere]\r\nX=1\r\n";
        SchreibeIni(vorher);
        if (f.schreibgeschuetzt)
            SchreibSchutz();
        // Read back from the file instead of computed, so that any rounding by the file system is
        // in it already.
        const QDateTime zeit = IniZeit();

        CMyQualityButton knopf;
        knopf.InitProfileKey(SettingsKeys::SaveOptions::SaveQuality);
        // A value that no row uses: if the click never asked the dialog runner, the check for 90
        // would fail.
        int angeboten = -99;
        // Stands in for the dialog: it receives the current value by reference, changes it only
        // for OK, and returns whether OK was chosen.
        knopf.SetDialogRunner([&](QWidget* parent, int& quality) {
            EXPECT_EQ(parent, &knopf);
            angeboten = quality;
            if (f.ok)
                quality = f.wahl;
            return f.ok;
        });
        knopf.click();
        EXPECT_EQ(angeboten, 90) << "the dialog opens with the stored value";
        // With a read-only INI even an accepted 50 must not stay: the button shows 90, the value
        // still stored.
        EXPECT_EQ(knopf.GetQualitaet(), f.gezeigt);
        // The default 0 appears in no row, so a lost key would be noticed.
        EXPECT_EQ(m_ini->GetInt(QStringLiteral("SaveOptions"), QStringLiteral("SaveQuality"), 0), f.gezeigt);
        if (f.geschrieben) {
            EXPECT_EQ(IniBytes(),
                QByteArray("; Einstellungen\r\n[SaveOptions]\r\nSaveQuality=") + QByteArray::number(f.wahl)
                    + "\r\n[Andere]\r\nX=1\r\n");
        } else {
            EXPECT_EQ(IniBytes(), vorher);
            // The same bytes written once more would pass the check above, but not this one.
            EXPECT_EQ(IniZeit(), zeit);
        }
        // Makes the file writable again, or SchreibeIni could not open it for the next row.
        QFile::setPermissions(m_pfad, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Goes through the real dialog, so reading the value, the dialog's controls and the writing are
// tested together.
TEST_F(QualityButtonTest, ClickOpensTheRealDialogWithTheStoredValue)
{
    const struct
    {
        const char* name;
        const char* eingabe; // typed into the number; null: the standard box is clicked
        bool ok;
        int erwartet;
    } faelle[] = {
        { "typed and OK", "42", true, 42 },
        { "standard and OK", nullptr, true, -1 },
        { "typed and Abbrechen", "42", false, 88 },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        SchreibeIni("[SaveOptions]\r\nSaveQuality=88\r\n");
        CMyQualityButton knopf;
        knopf.InitProfileKey(SettingsKeys::SaveOptions::SaveQuality);
        // Stays empty if the timer's function never reaches the dialog, and then fails the check
        // for "88".
        QString gesehen;
        // Has to be set up before the click, which does not return until the dialog closes. The
        // timer fires in the dialog's own event loop and plays the user there.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<CDlgSpeicheroptionen*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            gesehen = dlg->Edit()->text();
            if (f.eingabe)
                dlg->Edit()->setText(QString::fromLatin1(f.eingabe));
            else
                dlg->StandardBox()->click();
            (f.ok ? dlg->OkButton() : dlg->AbbrechenButton())->click();
        });
        knopf.click();
        // Taken before anything was typed, so it is the value the dialog opened with.
        EXPECT_EQ(gesehen, QStringLiteral("88"));
        EXPECT_EQ(knopf.GetQualitaet(), f.erwartet);
        EXPECT_EQ(m_ini->GetInt(QStringLiteral("SaveOptions"), QStringLiteral("SaveQuality"), 0), f.erwartet);
        // Neither writing nor cancelling may bring up a message.
        EXPECT_TRUE(m_feedback.meldungen.isEmpty());
    }
}

TEST_F(QualityButtonTest, ChooseQualitaetLeavesTheProfileAlone)
{
    SchreibeIni("[SaveOptions]\r\nSaveQuality=90\r\n");
    const QByteArray vorher = IniBytes();
    CMyQualityButton knopf;
    knopf.SetQualitaet(80);
    EXPECT_FALSE(knopf.IsBound());
    // The dialog's next answer; empty means cancelled.
    std::optional<int> antwort;
    int aufrufe = 0;
    knopf.SetDialogRunner([&](QWidget*, int& quality) {
        ++aufrufe;
        if (antwort)
            quality = *antwort;
        return antwort.has_value();
    });

    antwort = 60;
    // Asking directly gives the choice to the caller and shows it on the button, while the INI
    // stays at 90.
    EXPECT_EQ(knopf.ChooseQualitaet(), 60);
    EXPECT_EQ(knopf.text(), QStringLiteral("Bildqualität = 60"));
    antwort.reset();
    EXPECT_EQ(knopf.ChooseQualitaet(), 60) << "cancelled: the old value";
    EXPECT_EQ(aufrufe, 2);

    // An unbound button leaves its click to the owner.
    knopf.click();
    // Still the two calls from ChooseQualitaet, so the click did not ask for a value.
    EXPECT_EQ(aufrufe, 2);
    EXPECT_EQ(IniBytes(), vorher);
}

TEST_F(QualityButtonTest, RowOfValuesScreenshot)
{
    QWidget reihe;
    auto* layout = new QHBoxLayout(&reihe);
    // One button for each colour step, plus the standard value and 101 from outside the table.
    for (int wert : { -1, 0, 75, 80, 85, 90, 95, 100, 101 }) {
        auto* knopf = new CMyQualityButton(&reihe);
        knopf->SetQualitaet(wert);
        layout->addWidget(knopf);
    }
    // The window is never shown, so its size has to be fitted to the row by hand before the
    // picture is taken.
    reihe.adjustSize();
    EXPECT_TRUE(SaveScreenshot(reihe, QStringLiteral("qualitaetsknoepfe")));
}
