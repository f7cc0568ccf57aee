/*
 * Exercises the picture save dialog in two ways: built directly from the request that the save
 * wrapper produces, and opened by the runner that picks a dialog class by template. For the first
 * way a temporary runner catches the request, the dialog is made from it, its start values are set
 * and InitDone is called before controls and fields are read. The INI file lies in a temporary
 * tree, and comparing its bytes shows whether the dialog wrote. The runner is process-wide, so
 * code here that sets one puts the empty one back.
 */
#include "ui/filedialogs/BildFileSaveDialog.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/filedialogs/BildFileDialoge.h"
#include "ui/filedialogs/FileDialogs.h"

#include "platform/ini/PrivateProfile.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/UiIds.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

namespace {

/// The request the program's picture save dialog sends for `pfad` with `ini`, caught by a
/// runner that answers Cancel.
FileDialogAnfrage BildSaveAnfrage(const QString& pfad, PrivateProfile& ini, bool bEigenschaften)
{
    // The runner holds a reference to this local, so it has to be gone before the function
    // returns.
    FileDialogAnfrage gesehen;
    FileDialogs::SetRunner([&gesehen](const FileDialogAnfrage& anfrage) {
        gesehen = anfrage;
        // bOk stays false, which means Cancel. The quality is echoed because the save wrapper
        // stores it in the INI even on Cancel; another value would change the 85 that the tests
        // compare against.
        FileDialogErgebnis ergebnis;
        ergebnis.nQualitaet = anfrage.nQualitaet;
        return ergebnis;
    });
    // The wrapper takes the flag by pointer, as it can hand a value back through it.
    bool eigenschaften = bEigenschaften;
    FileDialogs::DlgBildSave(pfad, ini, &eigenschaften);
    FileDialogs::SetRunner({});
    return gesehen;
}

class BildFileSaveDialogTest : public ::testing::Test
{
protected:
    // Runs after m_ini was constructed on the same path, so the tests count on the profile reading
    // the file when it is asked.
    void SetUp() override { m_iniPfad = m_tree.write(QStringLiteral("Korvinax.ini"), m_start); }

    std::unique_ptr<CBildFileSaveDialog> Dialog(bool bMitEigenschaften)
    {
        auto dialog = std::make_unique<CBildFileSaveDialog>(
            BildSaveAnfrage(m_tree.file(QStringLiteral("neu.jpg")), m_ini, bMitEigenschaften), &m_ini);
        // These values stand for the caller's and must be in place before InitDone. With
        // properties on, the INI's SaveProperties then replaces the flag; a value set afterwards
        // would hide that.
        dialog->m_nQualitaet = 85;
        dialog->m_bMitEigenschaften = bMitEigenschaften;
        dialog->InitDone();
        return dialog;
    }

    // Finds the control by its object name, "ctl_" plus the resource ID; null when no child has
    // that name.
    QCheckBox* Box(CBildFileSaveDialog& dialog)
    {
        return dialog.findChild<QCheckBox*>(QStringLiteral("ctl_%1").arg(Res::IDC_MIT_EIGENSCHAFTEN));
    }

    // Declared before m_ini, whose initializer already asks the tree for a path.
    TempTree m_tree;
    const QByteArray m_start = "[SaveOptions]\r\nSaveQuality=85\r\nSaveProperties=0\r\n";
    QString m_iniPfad;
    PrivateProfile m_ini { m_tree.file(QStringLiteral("Korvinax.ini")) };
};

TEST_F(BildFileSaveDialogTest, RequestCarriesTheTemplateAndTheIni)
{
    const FileDialogAnfrage anfrage = BildSaveAnfrage(m_tree.file(QStringLiteral("x.png")), m_ini, true);
    EXPECT_EQ(anfrage.nTemplate, Res::IDD_BILD_SPEICHERN);
    EXPECT_EQ(anfrage.pIni, &m_ini);
    // The quality comes from SaveQuality in the INI, the properties flag from the caller's
    // pointer.
    EXPECT_EQ(anfrage.nQualitaet, 85);
    EXPECT_TRUE(anfrage.bEigenschaften);
}

TEST_F(BildFileSaveDialogTest, WithoutPropertiesTheBoxIsHiddenAndTheIniUntouched)
{
    auto dialog = Dialog(false);
    ASSERT_NE(Box(*dialog), nullptr);
    EXPECT_TRUE(Box(*dialog)->isHidden());
    EXPECT_FALSE(dialog->m_bMitEigenschaften);
    dialog->reject();
    // The result of a refused dialog still carries the quality, since the wrapper writes it back
    // on Cancel too.
    const FileDialogErgebnis ergebnis = CBildFileDialoge::Ergebnis(*dialog, false);
    EXPECT_FALSE(ergebnis.bOk);
    EXPECT_FALSE(ergebnis.bEigenschaften);
    EXPECT_EQ(ergebnis.nQualitaet, 85);
    EXPECT_EQ(TempTree::read(m_iniPfad), m_start);
}

TEST_F(BildFileSaveDialogTest, TheBoxStartsFromTheIniAndAClickWritesIt)
{
    auto dialog = Dialog(true);
    QCheckBox* box = Box(*dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isHidden());
    // The INI says 0: the caller's 1 gives way to it.
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(dialog->m_bMitEigenschaften);
    EXPECT_EQ(TempTree::read(m_iniPfad), m_start);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Five pixels from the left edge lies on the box itself; the middle of a wide check box can
    // fall beyond its label, where a click does nothing.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(dialog->m_bMitEigenschaften);
    // A fresh profile on the same path shows that the value reached the file; -1 would mean the
    // key is missing.
    EXPECT_EQ(
        PrivateProfile(m_iniPfad).GetInt(QStringLiteral("SaveOptions"), QStringLiteral("SaveProperties"), -1),
        1);
    EXPECT_TRUE(CBildFileDialoge::Ergebnis(*dialog, false).bEigenschaften);
}

TEST_F(BildFileSaveDialogTest, AClickDoesNotWriteIntoAReadOnlyIni)
{
    ASSERT_TRUE(QFile::setPermissions(m_iniPfad, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    auto dialog = Dialog(true);
    QCheckBox* box = Box(*dialog);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    // The choice holds for this save; the file keeps its bytes.
    EXPECT_TRUE(dialog->m_bMitEigenschaften);
    EXPECT_EQ(TempTree::read(m_iniPfad), m_start);
    QFile::setPermissions(m_iniPfad, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(BildFileSaveDialogTest, TheQualityButtonShowsAndChoosesTheQuality)
{
    auto dialog = Dialog(true);
    CMyQualityButton* knopf = dialog->QualitaetsKnopf();
    ASSERT_NE(knopf, nullptr);
    EXPECT_EQ(knopf->objectName(), QStringLiteral("ctl_%1").arg(Res::IDC_SPEICHER_QUALITAETSKNOPF));
    EXPECT_EQ(knopf->GetQualitaet(), 85);
    // The quality is passed in and out: 85 arrives, 60 goes back, and true accepts it. The second
    // runner below returns false, so button and dialog stay at 60.
    knopf->SetDialogRunner([](QWidget*, int& quality) {
        EXPECT_EQ(quality, 85);
        quality = 60;
        return true;
    });
    knopf->click();
    EXPECT_EQ(dialog->m_nQualitaet, 60);
    EXPECT_EQ(knopf->GetQualitaet(), 60);
    knopf->SetDialogRunner([](QWidget*, int&) { return false; });
    knopf->click();
    EXPECT_EQ(dialog->m_nQualitaet, 60);
    EXPECT_EQ(CBildFileDialoge::Ergebnis(*dialog, false).nQualitaet, 60);
    // The quality belongs to the caller: the INI is not written by the dialog.
    EXPECT_EQ(TempTree::read(m_iniPfad), m_start);
}

TEST_F(BildFileSaveDialogTest, Screenshot)
{
    auto dialog = Dialog(true);
    dialog->resize(700, 460);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_TRUE(SaveScreenshot(*dialog, QStringLiteral("dlg-bild-speichern")));
}

/// Answers the next modal file dialog with Cancel from its own event loop; `klasse`
/// receives the (mangled) name of its class.
void BrichNaechstenDialogAb(QString& klasse)
{
    // The timer is armed before the dialog opens and fires inside its event loop, as the opening
    // call blocks until the dialog closes. `klasse` must therefore outlive that call.
    QTimer::singleShot(0, [&klasse] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // typeid on the dereferenced pointer gives the dynamic class, not QFileDialog; since the
        // name is mangled, callers search it for the class name.
        klasse = QLatin1String(typeid(*dialog).name());
        dialog->reject();
    });
}

TEST_F(BildFileSaveDialogTest, TheRunnerShowsThePictureDialogsAndLeavesOthersToQt)
{
    struct Fall
    {
        int nTemplate;
        FileDialogAnfrage::Art art;
        const char* klasse; // the dialog class the runner shows
    };
    const Fall faelle[] = {
        { Res::IDD_BILD_SPEICHERN, FileDialogAnfrage::Speichern, "CBildFileSaveDialog" },
        { Res::IDD_BILD_OEFFNEN, FileDialogAnfrage::Oeffnen, "CBildFileOpenDialog" },
        { 0, FileDialogAnfrage::Oeffnen, "QFileDialog" },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.klasse);
        FileDialogAnfrage anfrage;
        anfrage.art = fall.art;
        anfrage.nTemplate = fall.nTemplate;
        anfrage.strStartOrdner = m_tree.path();
        anfrage.filter = QStringList { QStringLiteral("Bilder (*.jpg)") };
        anfrage.nQualitaet = 70;
        anfrage.pIni = &m_ini;
        // New for each case, so it stays empty and fails the check if no dialog came up.
        QString gesehen;
        BrichNaechstenDialogAb(gesehen);
        const FileDialogErgebnis ergebnis = CBildFileDialoge::Run(anfrage);
        EXPECT_TRUE(gesehen.contains(QLatin1String(fall.klasse))) << qPrintable(gesehen);
        EXPECT_FALSE(ergebnis.bOk);
        if (fall.nTemplate == Res::IDD_BILD_SPEICHERN) {
            EXPECT_EQ(ergebnis.nQualitaet, 70);
        }
    }
    // Installed, it answers the program's own picture open dialog.
    CBildFileDialoge::Install();
    QString gesehen;
    BrichNaechstenDialogAb(gesehen);
    EXPECT_TRUE(FileDialogs::DlgBildOpen(QString()).isEmpty());
    EXPECT_TRUE(gesehen.contains(QLatin1String("CBildFileOpenDialog"))) << qPrintable(gesehen);
    // Install replaced the process-wide runner; later tests must not meet it.
    FileDialogs::SetRunner({});
}

} // namespace
