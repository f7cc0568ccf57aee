// The print choice "Drucken / Seitenansicht": what it offers, what it writes, what it returns.

#include "export/DlgPrintPreview.h"

#include "core/ini/IniFile.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each row writes its own ini file, opens the dialog on it, checks the preset buttons, lets
// `bedienen` act like a user and compares the result code and the two values then found in the
// file.
TEST(DlgPrintPreviewTest, OffersWhatCanBePrintedAndWritesTheChoice)
{
    struct Fall
    {
        const char* name;
        qsizetype nMarkiert;
        QByteArray ini;
        bool bVorschau;
        bool bMarkiertFrei; ///< 1177 enabled
        bool bMarkiertGewaehlt; ///< 1177 chosen at the start
        // Goes with Thumbnail=1: that value selects the large pictures, while 0 or a missing key
        // selects the miniatures. The written values follow the same rule.
        bool bGrosseGewaehlt; ///< 1378 chosen at the start
        std::function<void(CDlgPrintPreview&)> bedienen;
        // 1374 comes back for printing and 1375 for the preview, whether by click or by Enter.
        int nErgebnis;
        const char* nurMarkiert; ///< written value; null: nothing written
        const char* thumbnail;
    };
    // With nothing marked the stored NurMarkiert=1 cannot apply: the dialog falls back to all
    // pictures and writes 0 over it.
    const Fall faelle[] = {
        { "no marked picture: all shown even with NurMarkiert 1", 0, "[PrintPreview]\nNurMarkiert=1\n", false,
            false, false, false, [](CDlgPrintPreview& d) { d.DruckenButton()->click(); }, 1374, "0", "0" },
        { "marked pictures and NurMarkiert 1", 5, "[PrintPreview]\nNurMarkiert=1\nThumbnail=1\n", true, true,
            true, true, [](CDlgPrintPreview& d) { d.SeitenansichtButton()->click(); }, 1375, "1", "1" },
        { "choices as thumbnails, printed", 5, "", false, true, false, false,
            [](CDlgPrintPreview& d) {
                d.MarkiertButton()->click();
                d.MiniaturenButton()->click();
                d.DruckenButton()->click();
            },
            1374, "1", "0" },
        { "Enter prints when opened for printing", 5, "[PrintPreview]\nThumbnail=1\n", false, true, false,
            true, [](CDlgPrintPreview& d) { QTest::keyClick(&d, Qt::Key_Return); }, 1374, "0", "1" },
        { "Enter previews when opened for the preview", 5, "", true, true, false, false,
            [](CDlgPrintPreview& d) { QTest::keyClick(&d, Qt::Key_Return); }, 1375, "0", "0" },
        { "Abbrechen writes nothing", 5, "", false, true, false, false,
            [](CDlgPrintPreview& d) {
                // Changes a choice first, so that a cancel which still wrote would be caught.
                d.GrosseBilderButton()->click();
                d.findChild<QPushButton*>(u"ctl_2"_s)->click();
            },
            QDialog::Rejected, nullptr, nullptr },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempTree tmp;
        PrivateProfile ini(tmp.write(u"k.ini"_s, fall.ini));
        CDlgPrintPreview dialog(60, fall.nMarkiert, ini, fall.bVorschau);
        dialog.OnInitDialog();
        dialog.show();
        // The rows that press Enter need a window that is really on screen before the key is sent.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.AlleButton()->text(), u"Alle angezeigten Bilder (Anzahl = 60)"_s);
        EXPECT_EQ(
            dialog.MarkiertButton()->text(), u"Alle markierten Bilder (Anzahl = %1)"_s.arg(fall.nMarkiert));
        EXPECT_EQ(dialog.MarkiertButton()->isEnabled(), fall.bMarkiertFrei);
        EXPECT_EQ(dialog.MarkiertButton()->isChecked(), fall.bMarkiertGewaehlt);
        EXPECT_EQ(dialog.AlleButton()->isChecked(), !fall.bMarkiertGewaehlt);
        EXPECT_EQ(dialog.GrosseBilderButton()->isChecked(), fall.bGrosseGewaehlt);
        EXPECT_EQ(dialog.MiniaturenButton()->isChecked(), !fall.bGrosseGewaehlt);
        // The default button follows the way the dialog was opened, and this is what makes Enter
        // print in one case and preview in the other.
        EXPECT_EQ(dialog.DruckenButton()->isDefault(), !fall.bVorschau);
        EXPECT_EQ(dialog.SeitenansichtButton()->isDefault(), fall.bVorschau);
        if (fall.nMarkiert == 0)
            SaveScreenshot(dialog, u"DruckenWahl"_s);
        fall.bedienen(dialog);
        EXPECT_EQ(dialog.result(), fall.nErgebnis);
        // Opened anew on the same path, so the comparison does not go through the object the
        // dialog was given.
        PrivateProfile gelesen(ini.filePath());
        const auto wert = [&gelesen](const char* key) {
            // "-" is returned for a key that is absent. The cancel row starts from an empty file,
            // so "-" there means nothing was written.
            return gelesen.GetString(u"PrintPreview"_s, QString::fromLatin1(key), u"-"_s);
        };
        EXPECT_EQ(wert("NurMarkiert"), fall.nurMarkiert ? QString::fromLatin1(fall.nurMarkiert) : u"-"_s);
        EXPECT_EQ(wert("Thumbnail"), fall.thumbnail ? QString::fromLatin1(fall.thumbnail) : u"-"_s);
    }
}

} // namespace
