// The search library attached to stand-ins of the frame: which makers it hands over and
// what the dialogs it makes learn of the frame and the document.

#include "search/SucheAnschluss.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "resources/BefehlsIds.h"
#include "resources/StringIds.h"
#include "search/SucheIds.h"
#include "tests/search/SuchDialogFixture.h"
#include "tests/support/FakeRahmenDienste.h"
#include "ui/DatenbankWahl.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/SuchDialogAnschluss.h"

#include <QtCore/QMap>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;
using suchtest::SuchDialogFixture;

namespace {

// Keeps each factory under its command id. A QMap sorts its keys, so a test reads the ids back in
// ascending order, and a second registration of an id replaces the first.
class NotierendeSuche : public ISuchAnschluss
{
public:
    void SetzeSuchDialog(unsigned nID, SuchFabrik fabrik) override
    {
        fabriken.insert(nID, std::move(fabrik));
    }
    void SetzeSortierDialog(SortierDialog dialog) override { sortieren = std::move(dialog); }

    QMap<unsigned, SuchFabrik> fabriken;
    SortierDialog sortieren;
};

// Lists the ids of all four kinds in the order they arrive, repeats included, but keeps only the
// plain commands so that a test can run them.
class NotierendeBefehle : public IBefehlsAnschluss
{
public:
    void SetzeBefehl(unsigned nID, Befehl befehl) override
    {
        ids.append(nID);
        befehlVon.insert(nID, std::move(befehl));
    }
    // The maker is dropped here and in the two setters below: a test can see that the id was
    // registered but cannot open anything through it.
    void SetzeBildDialog(unsigned nID, BildDialog) override { ids.append(nID); }
    void SetzeDokumentDialog(unsigned nID, DokumentDialog) override { ids.append(nID); }
    void SetzeFenster(unsigned nID, Fenster) override { ids.append(nID); }

    QList<unsigned> ids;
    QMap<unsigned, Befehl> befehlVon;
};

class SucheAnschlussTest : public SuchDialogFixture
{
protected:
    void TearDown() override
    {
        // The registered databases are reached through static functions and are not members of the
        // fixture, so they are removed here, before the base class takes its own set-up down.
        CKuvoIni::DeleteAllTempDB_Eintrag();
        SuchDialogFixture::TearDown();
    }

    /// Registers a database "strName" in its own folder; its key.
    QString registrieren(const QString& strName)
    {
        DB_EINTRAG eintrag;
        eintrag.m_strDB = strName;
        eintrag.m_strPath = m_tmp.mkdir(strName);
        eintrag.m_strReadOnly = u"0"_s;
        eintrag.m_strNoDup = u"0"_s;
        eintrag.m_strDAOVersion = u"36"_s;
        eintrag.m_bSQLite = true;
        // An EXPECT, because an ASSERT returns without a value and cannot stand in a function that
        // returns a QString. The key is read from the entry only after this call; nothing above
        // sets it.
        EXPECT_TRUE(CKuvoIni::AddDB_Eintrag(eintrag));
        return eintrag.m_strKey;
    }
};

// 32902 opens the keyword management over the frame; once it is closed the frame hears of it
// (the text pane lays out its keyword rows), also when it was cancelled.
TEST_F(SucheAnschlussTest, TheKeywordManagementTellsTheFrameWhenItIsDone)
{
    QWidget rahmen;
    FakeRahmenDienste dienste;
    dienste.rahmen = [&rahmen] { return &rahmen; };
    NotierendeSuche suche;
    NotierendeBefehle befehle;
    CKuvo kuvo;
    SucheAnschluss anschluss;
    anschluss.pKuvo = &kuvo;
    anschluss.pListe = &m_liste;
    int nGeaendert = 0;
    anschluss.schluesselwoerterGeaendert = [&nGeaendert] { ++nGeaendert; };
    const std::unique_ptr<CSucheBefehle> pSuche = AttachSearch(dienste, befehle, suche, anschluss);
    // value() gives an empty command for an id nobody registered, so the test stops here before
    // calling one.
    ASSERT_TRUE(befehle.befehlVon.value(Res::ID_SCHLUESSELWORTVERWALTUNG));
    QWidget* pEltern = nullptr;
    // Armed before the command runs, because the command returns only after its modal dialog has
    // closed; the timer fires from inside that dialog's event loop. The parent is noted there,
    // while the dialog surely still exists.
    beimNaechstenDialog([&pEltern](QWidget& d) {
        pEltern = d.parentWidget();
        d.close();
    });
    befehle.befehlVon.value(Res::ID_SCHLUESSELWORTVERWALTUNG)();
    EXPECT_EQ(pEltern, &rahmen);
    EXPECT_EQ(nGeaendert, 1);
    // No photographer dialog was put into the connection above, so the services must carry none
    // either.
    EXPECT_FALSE(pSuche->Dienste().fotograf);
}

TEST_F(SucheAnschlussTest, ThePhotographerDialogTheWindowHandsReachesTheDialogs)
{
    FakeRahmenDienste dienste;
    CKuvo kuvo;
    SucheAnschluss anschluss;
    anschluss.pKuvo = &kuvo;
    anschluss.pListe = &m_liste;
    QString strGesehen;
    // Notes the name it receives and then overwrites it, so the test sees both directions of the
    // reference: "Meier" goes in and "Meier, Anna" comes back.
    anschluss.fotograf = [&strGesehen](QWidget*, QString& strName) {
        strGesehen = strName;
        strName = u"Meier, Anna"_s;
        return SuchDienste::FOTOGRAF_AENDERN;
    };
    const SuchDienste sd = SuchDiensteVon(dienste, anschluss);
    ASSERT_TRUE(sd.fotograf);
    QString strName = u"Meier"_s;
    // The result is compared with the bare number, so changing the value of FOTOGRAF_AENDERN fails
    // here too.
    EXPECT_EQ(sd.fotograf(nullptr, strName), 101);
    EXPECT_EQ(strGesehen, u"Meier"_s);
    EXPECT_EQ(strName, u"Meier, Anna"_s);
}

TEST_F(SucheAnschlussTest, AttachesTheTextSearchWhoseDialogCountsTheFramesSelection)
{
    QWidget rahmen;
    FakeRahmenDienste dienste;
    dienste.rahmen = [&rahmen] { return &rahmen; };
    // Two of the five pictures that SetUp puts into the list; they give the "Anzahl = 2" expected
    // at the end, beside the 5 of the whole list.
    dienste.markierteBilder = [this] { return QList<const CBild*> { m_liste[1], m_liste[3] }; };
    NotierendeSuche suche;
    NotierendeBefehle befehle;
    CKuvo kuvo;
    SucheAnschluss anschluss;
    anschluss.pKuvo = &kuvo;
    anschluss.pListe = &m_liste;
    const std::unique_ptr<CSucheBefehle> pSuche = AttachSearch(dienste, befehle, suche, anschluss);
    ASSERT_NE(pSuche, nullptr);
    // The map hands out its keys sorted, so this list must stand in ascending order of the ids,
    // whatever the order of registration.
    EXPECT_EQ(suche.fabriken.keys(),
        (QList<unsigned> { unsigned(Res::ID_BILDER_SUCHEN), unsigned(Res::ID_WORTLISTE),
            unsigned(Res::ID_BILDVERGLEICH), unsigned(Res::ID_SUCHEN_FARBEN),
            unsigned(Res::ID_SUCHEN_BILDDATEN), unsigned(Res::ID_BILDER_SUCHEN_ERWEITERT) }));
    // The text search is left out of the pairs because it is checked on its own below, through
    // CDlgSearch.
    const std::pair<unsigned, int> vorlagen[] = { { Res::ID_WORTLISTE, Res::IDD_TEXTLISTE },
        { Res::ID_BILDVERGLEICH, Res::IDD_BILDVERGLEICH }, { Res::ID_SUCHEN_FARBEN, Res::IDD_SEARCH_FARBEN },
        { Res::ID_SUCHEN_BILDDATEN, Res::IDD_SEARCH_BILDDATEN },
        { Res::ID_BILDER_SUCHEN_ERWEITERT, Res::IDD_SEARCH_ZUSATZ } };
    for (const auto& [nID, nVorlage] : vorlagen) {
        // The dialog has both an owner here and a Qt parent. It is deleted at the end of each
        // pass, which takes it off the frame's children, so the frame does not delete it again.
        const std::unique_ptr<ISuchDialog> pSuchDialog = suche.fabriken.value(nID)(&rahmen);
        auto* pWidget = dynamic_cast<SearchDialogBase*>(pSuchDialog.get());
        ASSERT_NE(pWidget, nullptr) << nID;
        EXPECT_EQ(pWidget->Template(), nVorlage);
        EXPECT_EQ(pWidget->parentWidget(), &rahmen);
    }
    EXPECT_TRUE(suche.sortieren) << "the sort dialog of 32807";
    // Unlike the factories, these ids are compared in the order of registration, so reordering the
    // calls in AttachSearch fails here.
    EXPECT_EQ(befehle.ids,
        (QList<unsigned> { unsigned(Res::ID_SCHLUESSELWORTVERWALTUNG), unsigned(Res::ID_RUECKGAENGIG),
            unsigned(Res::ID_BILDDATEN), unsigned(Res::ID_SUCHEN_ERSETZEN), unsigned(Res::ID_RECHTSCHREIBUNG),
            unsigned(Res::ID_GRUPPENTEXTE), unsigned(Res::ID_GRUPPENDATUM),
            unsigned(Res::ID_SORTIERNUMMERN) }));

    const std::unique_ptr<ISuchDialog> pDialog = suche.fabriken.value(Res::ID_BILDER_SUCHEN)(&rahmen);
    auto* pDlg = dynamic_cast<CDlgSearch*>(pDialog.get());
    ASSERT_NE(pDlg, nullptr);
    EXPECT_EQ(pDlg->parentWidget(), &rahmen);
    EXPECT_EQ(pDlg->GetHauptfensterTitel(), rahmen.windowTitle());
    // The percent sign must reach the frame's title unchanged, which it would not if the text were
    // used as a format.
    pDlg->SetHauptfensterTitel(u"50%"_s);
    EXPECT_EQ(rahmen.windowTitle(), u"50%"_s);
    QStringList gesehen;
    beimNaechstenDialog([&gesehen](QWidget& d) {
        for (int nID : { Res::IDC_SUCH_ANGEZEIGTE, Res::IDC_SUCH_MARKIERTE })
            gesehen.append(ctl<QRadioButton>(d, nID)->text());
        // No database is open: no name.
        gesehen.append(ctl<QLineEdit>(d, Res::IDC_SUCH_DB_NAME)->text());
        // Button 2 cancels, which ends the modal loop and makes DoModal return false below.
        klick(d, 2);
    });
    EXPECT_FALSE(pDialog->DoModal());
    EXPECT_EQ(gesehen,
        (QStringList { u"In allen angezeigten Bildern (Anzahl = 5)"_s,
            u"In allen markierten Bildern (Anzahl = 2)"_s, QString() }));
}

TEST_F(SucheAnschlussTest, SeveralDatabasesSearchTheOnesTheRegistryMarks)
{
    FakeRahmenDienste dienste;
    CKuvo kuvo;
    SucheAnschluss anschluss;
    anschluss.pKuvo = &kuvo;
    anschluss.pListe = &m_liste;
    // Made before any database is registered or marked, and used for every case: the services must
    // ask the registry when the dialog needs the marks, not keep a copy from now.
    const SuchDienste suchDienste = SuchDiensteVon(dienste, anschluss);
    const QString strA = registrieren(u"Urlaub"_s);
    const QString strB = registrieren(u"Familie"_s);
    const QString strC = registrieren(u"Garten"_s);
    struct Fall
    {
        const char* name;
        QStringList markiert;
        bool bOk;
    };
    // The marked keys stand in the order of registration, because the list the search ends up with
    // is compared including its order.
    const Fall faelle[] = {
        { "none marked", {}, false },
        { "two marked", { strA, strC }, true },
        { "one marked", { strB }, true },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Empties the record, or the box of the first case would be counted in the next ones.
        // Assigning keeps the object in place, so the services' pointer to it stays valid.
        m_feedback = RecordingFeedback();
        // Sets every mark, also to false, since marks outlast a case: A and C from the second
        // would otherwise still be marked when the third wants B alone.
        for (const QString& strKey : { strA, strB, strC })
            ASSERT_TRUE(CKuvoIni::SetMark(strKey, fall.markiert.contains(strKey)));
        CDlgSearch dlg(suchDienste);
        beimNaechstenDialog([&fall](QWidget& d) {
            klick(d, Res::IDC_SUCH_MEHRERE_DB);
            klick(d, 1);
            // With nothing marked, OK only shows the message and the dialog stays open; without
            // this cancel DoModal would not return.
            if (!fall.bOk)
                klick(d, 2);
        });
        EXPECT_EQ(dlg.DoModal(), fall.bOk);
        EXPECT_EQ(boxen(),
            fall.bOk ? QStringList() : QStringList { StringTable::load(Res::IDS_KEINE_DATENBANKEN) });
        if (fall.bOk) {
            EXPECT_EQ(dlg.GetSearch().m_csaDatenbanken, fall.markiert);
        }
    }
}

} // namespace

namespace {

// The chooser with tick boxes as the main window hands it: answers as told, notes its parent.
class WahlFake : public IDatenbankWahl
{
public:
    bool WaehleDatenbanken(QWidget* pParent, QStringList& keys) override
    {
        // The parent is noted before the answer is decided, so cancelled calls count too. The keys
        // are left untouched on a cancel.
        eltern.append(pParent);
        if (bOk)
            keys = antwort;
        return bOk;
    }
    bool bOk = false;
    QStringList antwort;
    QList<QWidget*> eltern;
};

} // namespace

TEST_F(SucheAnschlussTest, TheChooserButtonRunsTheChooserTheWindowHandsOver)
{
    FakeRahmenDienste dienste;
    CKuvo kuvo;
    SucheAnschluss anschluss;
    anschluss.pKuvo = &kuvo;
    anschluss.pListe = &m_liste;
    EXPECT_FALSE(SuchDiensteVon(dienste, anschluss).datenbankAuswahl) << "no chooser handed over";

    WahlFake wahl;
    anschluss.pDatenbankWahl = &wahl;
    // Built anew, because the services follow the connection as it is when they are made, and the
    // chooser has only now been set.
    const SuchDienste suchDienste = SuchDiensteVon(dienste, anschluss);
    ASSERT_TRUE(suchDienste.datenbankAuswahl);
    QWidget eltern;
    struct Fall
    {
        bool bOk;
        QStringList antwort;
        // Empty when the chooser was cancelled; a list without entries means it was accepted with
        // nothing ticked.
        std::optional<QStringList> erwartet;
    };
    // The cancelled case has an answer ready that must not come through. The second has B before
    // A, to show that the chooser's order is kept. The third must give an empty list, not a
    // missing one.
    const Fall faelle[] = {
        { false, { u"{A}"_s }, std::nullopt },
        { true, { u"{B}"_s, u"{A}"_s }, QStringList { u"{B}"_s, u"{A}"_s } },
        { true, {}, QStringList {} },
    };
    for (const Fall& f : faelle) {
        wahl.bOk = f.bOk;
        wahl.antwort = f.antwort;
        EXPECT_EQ(suchDienste.datenbankAuswahl(&eltern), f.erwartet);
    }
    EXPECT_EQ(wahl.eltern, QList<QWidget*>({ &eltern, &eltern, &eltern }));
}
