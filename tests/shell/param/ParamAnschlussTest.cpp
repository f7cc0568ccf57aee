// The settings sheet as the main window hands it over after the whole start: the pages the
// presentation and administration libraries attached sit at their page indexes, so every
// index a caller passes (the film-making dialog opens 3, 4 and 6) brings its page to the front.

#include "presentation/Ueberblendung.h"
#include "shell/frame/MainFrame.h"
#include "shell/param/Param.h"
#include "tests/shell/AppFixture.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

using namespace apptest;

namespace {

class ParamAnschlussTest : public AppFixture
{
};

TEST_F(ParamAnschlussTest, AttachedFeaturePagesOpenAtTheirIndexes)
{
    iniMitDatenbank(u"urlaub"_s, u"Urlaub"_s, 1);
    ASSERT_TRUE(starten());
    const CParamAnschluss param = m_pApp->Hauptfenster()->ParamAnschluss();

    const struct
    {
        int nSeite;
        const char* klasse;
        int nTemplate;
        QString caption;
    } seiten[] = {
        { CParam::SEITE_DIASHOW, "CParamDiaShow", 143, u"Dia Show"_s },
        { CParam::SEITE_MUSIK, "CParamMusik", 323, u"Audio"_s },
        { CParam::SEITE_VOLLBILD, "CParamVollbild", 187, u"Vollbild"_s },
        { CParam::SEITE_IMPORT, "CParamImport", 450, u"Import"_s },
    };
    for (const auto& s : seiten) {
        CParam sheet(129, param, nullptr, s.nSeite);
        ASSERT_EQ(sheet.Tabs()->count(), int(CParam::SEITEN_ANZAHL)) << s.klasse;
        CParamSeite* pSeite = sheet.Seite(s.nSeite);
        ASSERT_NE(pSeite, nullptr) << s.klasse;
        EXPECT_STREQ(pSeite->metaObject()->className(), s.klasse);
        EXPECT_EQ(pSeite->Template(), s.nTemplate) << s.klasse;
        EXPECT_EQ(sheet.Tabs()->currentIndex(), s.nSeite) << s.klasse;
        EXPECT_EQ(sheet.Tabs()->tabText(s.nSeite), s.caption) << s.klasse;
        EXPECT_TRUE(pSeite->IsErzeugt()) << s.klasse;
    }
    // The slide-show page lists the engine's transitions and offers its test.
    CParam sheet(129, param, nullptr, CParam::SEITE_DIASHOW);
    auto* test = sheet.Seite(CParam::SEITE_DIASHOW)->findChild<QPushButton*>(u"ctl_2950"_s);
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(test->isEnabled());
    auto* liste = sheet.Seite(CParam::SEITE_DIASHOW)->findChild<QListWidget*>(u"ctl_1075"_s);
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->count(), CUeberblendung::UEBERBLENDUNG_ANZAHL);
    beenden();
}

} // namespace
