// The import's dialogs offscreen: what they show when they open, how their controls react,
// what OK hands back and keeps in the INI, and a screenshot of each.

#include "admin/AdminIds.h"
#include "admin/DlgBildkonvertierung.h"
#include "admin/DlgImport.h"
#include "admin/DlgImportOderAnzeige.h"
#include "admin/DlgShowBilder.h"
#include "admin/DlgUpdateFromClipboard.h"
#include "core/exchange/ExportBild.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/admin/ImportFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/MyCheckListBox.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace importtest;

namespace {

using ImportDialogeTest = ImportFixture;

// Finds a control by the object name "ctl_<id>", anywhere below the dialog. The result is null if
// the id or the type T does not match, and the tests use it unchecked, so T has to be the
// control's real class or a base of it.
template<typename T> T* ctl(QWidget& dialog, int id)
{
    return dialog.findChild<T*>(QStringLiteral("ctl_%1").arg(id));
}

TEST_F(ImportDialogeTest, ImportDialogBuildsTheExtensionListAndKeepsTheFolder)
{
    struct Fall
    {
        QList<int> aus; // type boxes the user clears
        QString liste;
    };
    // One box can stand for several extensions: the TIF box covers .TIF and .TIFF, WMF also .EMF,
    // and JPG also .JPEG. Clearing BMP and WMF therefore removes three entries. With every box
    // cleared the list is empty.
    const Fall faelle[] = {
        { {}, u".BMP;.GIF;.ICO;.PNG;.TIF;.TIFF;.WMF;.EMF;.JPG;.JPEG;"_qs },
        { { Res::IDC_IMPORT_BMP, Res::IDC_IMPORT_WMF }, u".GIF;.ICO;.PNG;.TIF;.TIFF;.JPG;.JPEG;"_qs },
        { { Res::IDC_IMPORT_BMP, Res::IDC_IMPORT_GIF, Res::IDC_IMPORT_ICO, Res::IDC_IMPORT_PNG,
              Res::IDC_IMPORT_TIF, Res::IDC_IMPORT_WMF, Res::IDC_IMPORT_JPG },
            QString() },
    };
    for (const Fall& fall : faelle) {
        // Written anew in each round, because accept stores "/a;/b" under the same key and the
        // next dialog would open with that.
        m_pIni->WriteString(
            QStringLiteral("Verzeichnis"), QStringLiteral("Import"), QStringLiteral("/home/anna/Bilder"));
        CDlgImport dialog(nullptr, false);
        // The dialogs are never run modally here, so the step that fills the controls from the INI
        // has to be called by hand.
        dialog.OnInitDialog();
        EXPECT_EQ(
            ctl<QLineEdit>(dialog, Res::IDC_IMPORT_VERZEICHNIS)->text(), QStringLiteral("/home/anna/Bilder"));
        EXPECT_TRUE(ctl<QRadioButton>(dialog, Res::IDC_IMPORT_ALS_ORIGINAL)->isChecked());
        EXPECT_TRUE(ctl<QCheckBox>(dialog, Res::IDC_IMPORT_REKURSIV)->isChecked());
        for (int id : fall.aus)
            ctl<QCheckBox>(dialog, id)->setChecked(false);
        // The radio buttons' ids run on from the first one, and the distance becomes
        // m_nSpeichernAls: first id + 5 gives 5.
        ctl<QRadioButton>(dialog, Res::IDC_IMPORT_ALS_ORIGINAL + 5)->setChecked(true);
        ctl<QLineEdit>(dialog, Res::IDC_IMPORT_VERZEICHNIS)->setText(QStringLiteral("/a;/b"));
        // The blanks around the number are there to be removed; accept hands back "1000".
        ctl<QLineEdit>(dialog, Res::IDC_IMPORT_PIXEL_VON)->setText(QStringLiteral(" 1000 "));
        dialog.accept();
        EXPECT_EQ(dialog.ExtensionListe(), fall.liste);
        EXPECT_EQ(dialog.m_nSpeichernAls, 5);
        EXPECT_EQ(dialog.m_strPixelVon, QStringLiteral("1000"));
        EXPECT_EQ(CIniFile::GetProgramString(SettingsKeys::Verzeichnis::Import), QStringLiteral("/a;/b"));
    }
    // A fresh dialog is used for the picture because those in the loop have already been accepted.
    // It opens with the folder the last round stored.
    CDlgImport dialog(nullptr, false);
    dialog.OnInitDialog();
    SaveScreenshot(dialog, QStringLiteral("dlg-import"));
}

TEST_F(ImportDialogeTest, ImportDialogDisablesTheSaveAsGroupForALinkingDatabase)
{
    // The second argument says whether the database only links its pictures. Such a database keeps
    // no copies, so there is no format to choose and the group is disabled.
    for (const bool link : { false, true }) {
        CDlgImport dialog(nullptr, link);
        dialog.OnInitDialog();
        EXPECT_EQ(ctl<QGroupBox>(dialog, Res::IDC_IMPORT_ALS_GRUPPE)->isEnabled(), !link);
    }
}

TEST_F(ImportDialogeTest, ShowDialogBrowsesAndTakesTheDriveList)
{
    m_pIni->WriteString(QStringLiteral("Verzeichnis"), QStringLiteral("Show"), QStringLiteral("/srv"));
    CDlgShowBilder dialog;
    QString titel;
    // The folder goes in and out through the same reference. Appending to it proves that the
    // chooser was handed the folder currently shown: "/srv" becomes "/srv/fotos".
    dialog.SetOrdnerWahl([&titel](const QString& t, QString& ordner, QWidget*) {
        titel = t;
        ordner += QStringLiteral("/fotos");
        return true;
    });
    // The drive list, by contrast, replaces the text in the field completely, so nothing of
    // "/srv/fotos" remains.
    dialog.SetLaufwerkWahl([](QWidget*, QString& liste) {
        liste = QStringLiteral("/;/home;");
        return true;
    });
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), QStringLiteral("Anzuzeigende Bildtypen"));
    dialog.OnDurchsuchen();
    EXPECT_EQ(titel, StringTable::load(Res::IDS_VERZEICHNIS_AUSWAEHLEN));
    EXPECT_EQ(ctl<QLineEdit>(dialog, Res::IDC_IMPORT_VERZEICHNIS)->text(), QStringLiteral("/srv/fotos"));
    dialog.OnLaufwerke();
    EXPECT_EQ(ctl<QLineEdit>(dialog, Res::IDC_IMPORT_VERZEICHNIS)->text(), QStringLiteral("/;/home;"));
    SaveScreenshot(dialog, QStringLiteral("dlg-show-bilder"));
    dialog.accept();
    // The show dialog keeps its folder under its own key, apart from the one the import dialog
    // uses.
    EXPECT_EQ(CIniFile::GetProgramString(SettingsKeys::Verzeichnis::Show), QStringLiteral("/;/home;"));
}

TEST_F(ImportDialogeTest, ConversionDialogShowsWhatEachModeUsesAndHandsBackItsValues)
{
    struct Fall
    {
        // prozent, box and optionen say which controls the mode makes usable; erwartet and ohne
        // say what accept must hand back.
        int modus;
        bool prozent, box, optionen;
        KONVERTDATEN erwartet;
        bool ohne;
    };
    // Every round fills in the percentage and both sides, yet a value the mode does not use must
    // come back as -1: mode 0 gives 50, -1, -1 and mode 1 gives -1, 800, 600. Mode 2 alone reports
    // that no conversion is wanted.
    const Fall faelle[] = {
        { 0, true, false, true, { 3, 90, 50, -1, -1, 1 }, false },
        { 1, false, true, true, { 3, 90, -1, 800, 600, 1 }, false },
        { 2, false, false, false, { 3, 90, -1, -1, -1, 1 }, true },
        { 3, false, false, true, { 3, 90, -1, -1, -1, 1 }, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.modus);
        CDlgBildkonvertierung dialog;
        dialog.OnInitDialog();
        // The dialog has to be shown, because isVisible is false for every control of a hidden
        // window and the check of the method box would mean nothing.
        dialog.show();
        // The INI's defaults: mode 2, 100 %, 1024 x 768.
        EXPECT_TRUE(dialog.ModusButton(2)->isChecked());
        EXPECT_EQ(dialog.ProzentEdit()->text(), QStringLiteral("100"));
        // click is used and not setChecked, so that whatever the dialog attaches to a user's click
        // runs as well.
        ctl<QRadioButton>(dialog,
            fall.modus == 0       ? Res::IDC_KONV_MODUS_PROZENT
                : fall.modus == 1 ? Res::IDC_KONV_MODUS_BOX
                : fall.modus == 2 ? Res::IDC_KONV_MODUS_ORIGINAL
                                  : Res::IDC_KONV_MODUS_OPTIONEN)
            ->click();
        EXPECT_EQ(dialog.ProzentEdit()->isEnabled(), fall.prozent);
        EXPECT_EQ(dialog.BreiteEdit()->isEnabled(), fall.box);
        EXPECT_EQ(dialog.MethodeCombo()->isVisible(), fall.optionen);
        if (fall.modus == 1)
            SaveScreenshot(dialog, QStringLiteral("dlg-bildkonvertierung"));
        // setText also works on a disabled field, so the same values can be entered in every mode.
        dialog.ProzentEdit()->setText(QStringLiteral("50"));
        dialog.BreiteEdit()->setText(QStringLiteral("800"));
        dialog.HoeheEdit()->setText(QStringLiteral("600"));
        // The entry is looked up by the value stored with it, not by its row; that value is what
        // comes back as InterpolMode.
        dialog.MethodeCombo()->setCurrentIndex(dialog.MethodeCombo()->findData(3));
        ctl<QCheckBox>(dialog, Res::IDC_KONV_EIGENSCHAFTEN)->setChecked(true);
        dialog.accept();
        const KONVERTDATEN& k = dialog.m_Konvert;
        EXPECT_EQ(k.InterpolMode, fall.erwartet.InterpolMode);
        EXPECT_EQ(k.Quality, fall.erwartet.Quality);
        EXPECT_EQ(k.Prozent, fall.erwartet.Prozent);
        EXPECT_EQ(k.Breite, fall.erwartet.Breite);
        EXPECT_EQ(k.Hoehe, fall.erwartet.Hoehe);
        EXPECT_EQ(k.Property, fall.erwartet.Property);
        EXPECT_EQ(dialog.m_bOhneKonvertierung, fall.ohne);
        // What OK keeps for next time.
        EXPECT_EQ(CIniFile::GetProgramInt(SettingsKeys::BILDKONV::SizeMode), fall.modus);
        // The percentage is kept even in the modes that hand back -1 for it.
        EXPECT_EQ(CIniFile::GetProgramInt(SettingsKeys::BILDKONV::Prozent), 50);
        // Puts the two values back so that the next round opens with the defaults checked at its
        // start.
        m_pIni->WriteInt(QStringLiteral("BILDKONV"), QStringLiteral("SizeMode"), 2);
        m_pIni->WriteInt(QStringLiteral("BILDKONV"), QStringLiteral("Prozent"), 100);
    }
}

TEST_F(ImportDialogeTest, ImportOrShowOpensAsTheDropAndTheDatabaseAllow)
{
    struct Fall
    {
        int dateien, ordner;
        bool schreibbar;
        bool importFrei, anzeigeGewaehlt, boxAn, boxFrei;
    };
    // The recursion box follows the drop: files alone leave it off and locked, a folder alone
    // turns it on and locks it, and only a mixture lets the user decide. A database that cannot be
    // written to disables the import and preselects showing.
    const Fall faelle[] = {
        { 2, 0, true, true, false, false, false },
        { 0, 1, true, true, false, true, false },
        { 2, 1, true, true, false, true, true },
        { 2, 1, false, false, true, true, true },
    };
    for (const Fall& fall : faelle) {
        CDlgImportOderAnzeige dialog(fall.dateien, fall.ordner, QStringLiteral("Urlaub"), fall.schreibbar);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.ImportButton()->isEnabled(), fall.importFrei);
        EXPECT_EQ(dialog.AnzeigeButton()->isChecked(), fall.anzeigeGewaehlt);
        EXPECT_EQ(dialog.RekursivBox()->isChecked(), fall.boxAn);
        EXPECT_EQ(dialog.RekursivBox()->isEnabled(), fall.boxFrei);
        EXPECT_EQ(ctl<QLineEdit>(dialog, Res::IDC_IOA_DATENBANK)->text(), QStringLiteral("Urlaub"));
    }
    CDlgImportOderAnzeige dialog(2, 1, QStringLiteral("Urlaub"), true);
    dialog.OnInitDialog();
    SaveScreenshot(dialog, QStringLiteral("dlg-import-oder-anzeige"));
    // Choosing to only show warns that nothing is stored.
    dialog.AnzeigeButton()->click();
    ASSERT_EQ(m_fake.shown.size(), 1);
    EXPECT_EQ(m_fake.shown[0].second, StringTable::load(Res::IDS_NUR_ANZEIGEN_WARNUNG));
    dialog.accept();
    EXPECT_EQ(dialog.m_nAuswahl, 1);
}

TEST_F(ImportDialogeTest, OverwriteDialogRowsFollowTheStoredMaskAndTheButtons)
{
    oeffnen(true);
    BILDDATEN_EINTRAG eintrag;
    CBild ziel;
    // The dialog receives a function that returns the target picture, so ziel has to outlive the
    // dialog; it is declared first for that reason.
    CDlgUpdateFromClipboard dialog(eintrag, 3, m_kuvo, [&ziel] { return &ziel; }, {});
    dialog.OnInitDialog();
    CMyCheckListBox* liste = dialog.Liste();
    ASSERT_EQ(liste->count(), 20);
    QString text;
    liste->GetItem(0, text);
    EXPECT_EQ(text, QStringLiteral("Beschreibung"));
    // The default mask: every row but Datum.
    EXPECT_EQ(dialog.Maske(), 0xFFFC3Eu);
    SaveScreenshot(dialog, QStringLiteral("dlg-update-from-clipboard"));
    dialog.AllesMarkieren();
    EXPECT_EQ(dialog.Maske(), 0xFFFD3Eu);
    dialog.NichtsMarkieren();
    EXPECT_EQ(dialog.Maske(), 0u);
    // The default comes back although both buttons before it changed every row, so it does not
    // depend on the current state.
    dialog.Standardeinstellung();
    EXPECT_EQ(dialog.Maske(), 0xFFFC3Eu);
    liste->SetCheck(0, false);
    dialog.accept();
    // Clearing row 0 turns 0xFFFC3E into 0xFFFC3C, which removes the bit 0x2. The row number is
    // thus not the bit number, and the stored mask has to be read through the dialog's own
    // assignment.
    EXPECT_EQ(CIniFile::GetProgramInt(SettingsKeys::UpdateFromClipboard::Flags), 0xFFFC3C);
}

} // namespace
