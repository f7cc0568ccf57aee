/*
 * Searches the ticked text fields of the shown pictures for a string and replaces it in one
 * picture or throughout the list. The buttons lead to Suchen, OnErsetzen and OnAlleErsetzen; each
 * first takes the controls' values into the members with UpdateData(true) and then works from the
 * members alone. FindeInText decides what counts as an occurrence, and ErsetzeInText loops over
 * it. The search position is not stored: it is the first selected picture, set by Markiere and
 * read back by ErstesMarkiertes. Replacing changes the texts in memory first and then writes them,
 * so the old texts are kept until the outcome is known.
 */
#include "search/DlgSuchenErsetzen.h"

#include "core/db/Kuvo.h"
#include "core/db/SqliteOpen.h"
#include "core/db/TexteSchreiber.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "core/services/ViewHints.h"
#include "resources/DialogIds.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/dialogs/ControlName.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <unordered_set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// The five fields in the order they are searched: check box, label, text slot and key.
struct SeFeld
{
    int nID;
    const char16_t* label;
    int nSlot;
    // A reference, not a copy: the key objects must outlive the table.
    const SettingsKeys::IntKey& key;
};

// The position in this table is also the index into m_bFeld and m_pFeld, so a new or moved entry
// must be matched there. Code that works on texts uses nSlot instead, which is a different number.
const std::array<SeFeld, 5>& seFelder()
{
    static const std::array<SeFeld, 5> felder { {
        { Res::IDC_FELD_BESCHREIBUNG, u"Beschreibung", CBild::TEXT_BESCHREIBUNG,
            SettingsKeys::SuchenErsetzen::Beschreibung },
        { Res::IDC_FELD_HERKUNFT, u"Herkunft", CBild::TEXT_HERKUNFT, SettingsKeys::SuchenErsetzen::Herkunft },
        { Res::IDC_FELD_SUCH1, u"Suchbegriff 1", CBild::TEXT_SUCH1, SettingsKeys::SuchenErsetzen::Such1 },
        { Res::IDC_FELD_SUCH2, u"Suchbegriff 2", CBild::TEXT_SUCH2, SettingsKeys::SuchenErsetzen::Such2 },
        { Res::IDC_FELD_BEMERKUNG, u"Bemerkung", CBild::TEXT_BEMERKUNG,
            SettingsKeys::SuchenErsetzen::Bemerkung },
    } };
    return felder;
}

/// A character that belongs to a word: a letter or digit of any script, or "_".
bool seWortzeichen(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

/// The line of the error list with the texts the held boxes gave.
QString seMitGrund(const QString& strZeile, const MessageHold& halten)
{
    // simplified() turns line breaks inside the held messages into single spaces, so the reason
    // fits on one line of the error list.
    const QString strGrund = halten.heldTexts().join(u' ').simplified();
    return strGrund.isEmpty() ? strZeile : strZeile + u' ' + strGrund;
}

// Gives the control the object name belonging to its id and returns it with its own type, so that
// creating, naming and assigning stay one expression.
template<class W> W* seBenannt(W* p, int nID)
{
    p->setObjectName(ctlName(nID));
    return p;
}

} // namespace

// The services are copied into the object, while the list and the database object they point to
// stay borrowed.
CDlgSuchenErsetzen::CDlgSuchenErsetzen(const SuchDienste& dienste, QObject* owner)
    : CModelessMain(owner)
    , m_dienste(dienste)
{
}

CDlgSuchenErsetzen::~CDlgSuchenErsetzen()
{
    // Done here and not left to the base class: in this destructor virtual calls still reach this
    // class's overrides and the members are still alive.
    DestroyWindow();
}

// With bWoerter, "an" in "Land an" is first found at 1, between "L" and "d", and passed over; the
// next try from 2 finds 5, with a space before it and the end of the text behind it, and 5 is
// returned.
qsizetype CDlgSuchenErsetzen::FindeInText(
    const QString& strText, const QString& strSuchen, qsizetype nStart, bool bGrossKlein, bool bWoerter)
{
    if (strText.isEmpty() || strSuchen.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = bGrossKlein ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A negative start would make indexOf count from the end of the text, hence the lower bound 0.
    // The next try begins one character on, not behind the rejected occurrence, so overlapping
    // ones count: "a a" in "xa a a" is rejected at 1 and accepted at 3.
    for (qsizetype i = strText.indexOf(strSuchen, std::max<qsizetype>(nStart, 0), cs); i >= 0;
         i = strText.indexOf(strSuchen, i + 1, cs)) {
        if (!bWoerter)
            return i;
        const qsizetype nEnde = i + strSuchen.size();
        // The start and the end of the text count as word boundaries; testing for them first also
        // keeps at() within the text.
        const bool bVorne = i == 0 || !seWortzeichen(strText.at(i - 1));
        const bool bHinten = nEnde >= strText.size() || !seWortzeichen(strText.at(nEnde));
        if (bVorne && bHinten)
            return i;
    }
    return -1;
}

// Changes strText in place, from left to right; the result says whether the caller has anything to
// write.
bool CDlgSuchenErsetzen::ErsetzeInText(
    QString& strText, const QString& strSuchen, const QString& strErsetzen, bool bGrossKlein, bool bWoerter)
{
    // An empty search string would match at every position, so it is turned away before the loop.
    if (strText.isEmpty() || strSuchen.isEmpty())
        return false;
    bool bErsetzt = false;
    qsizetype nPos = 0;
    while ((nPos = FindeInText(strText, strSuchen, nPos, bGrossKlein, bWoerter)) >= 0) {
        strText.replace(nPos, strSuchen.size(), strErsetzen);
        // Going on behind the inserted text makes the loop end: "a" replaced by "ab" turns "aa"
        // into "aba" with nPos 2, then into "abab" with nPos 4. An empty replacement leaves nPos
        // where it is: removing "ab" from "aabb" gives "ab" with nPos 1, and the pair newly formed
        // at 0 stays.
        nPos += strErsetzen.size();
        bErsetzt = true;
    }
    return bErsetzt;
}

void CDlgSuchenErsetzen::ShowModeless(QWidget* pParent)
{
    if (QDialog* pFenster = GetWindow()) {
        // A window under the wrong parent is destroyed, and control then falls through to Create
        // below. One under the right parent is only restored and raised, which leaves what was
        // typed in it alone.
        if (pFenster->parentWidget() != pParent) {
            DestroyWindow();
        } else {
            pFenster->showNormal();
            pFenster->raise();
            pFenster->activateWindow();
            return;
        }
    }
    Create(Res::IDD_SUCHEN_ERSETZEN, nullptr, 0, 0, 0, pParent);
}

// Every control becomes a child of `inhalt` or of a group box in it and goes with the window. The
// QPointer members then turn null, which is what UpdateData and Leerlauf test for.
void CDlgSuchenErsetzen::OnCreateControls(QWidget& inhalt)
{
    auto* layout = new QVBoxLayout(&inhalt);
    auto* pTitel = seBenannt(new CMyStaticTitel(&inhalt), Res::IDC_TITEL);
    pTitel->setText(
        u"Es wird in den unten angekreuzten Feldern gesucht.\nDas gefundene Bild wird markiert."_s);
    layout->addWidget(pTitel);

    auto* pOben = new QHBoxLayout;
    auto* pLinks = new QVBoxLayout;
    auto* pEingaben = new QGridLayout;
    m_pSuchen = seBenannt(new QLineEdit(&inhalt), Res::IDC_SE_SUCHEN);
    m_pErsetzen = seBenannt(new QLineEdit(&inhalt), Res::IDC_SE_ERSETZEN);
    auto* pSuchenLabel = new QLabel(u"&Suchen nach"_s, &inhalt);
    pSuchenLabel->setBuddy(m_pSuchen);
    auto* pErsetzenLabel = new QLabel(u"Ersetzen &durch"_s, &inhalt);
    pErsetzenLabel->setBuddy(m_pErsetzen);
    pEingaben->addWidget(pSuchenLabel, 0, 0);
    pEingaben->addWidget(m_pSuchen, 0, 1);
    pEingaben->addWidget(pErsetzenLabel, 1, 0);
    pEingaben->addWidget(m_pErsetzen, 1, 1);
    pLinks->addLayout(pEingaben);

    auto* pOptionen = new QGroupBox(u"Suchoptionen"_s, &inhalt);
    auto* pOptLayout = new QVBoxLayout(pOptionen);
    m_pGrossKlein
        = seBenannt(new QCheckBox(u"&Groß-/Kleinschreibung beachten"_s, pOptionen), Res::IDC_SE_GROSSKLEIN);
    m_pWoerter = seBenannt(new QCheckBox(u"Nur ganze &Wörter suchen"_s, pOptionen), Res::IDC_SE_WOERTER);
    pOptLayout->addWidget(m_pGrossKlein);
    pOptLayout->addWidget(m_pWoerter);
    pLinks->addWidget(pOptionen);

    auto* pFelder = new QGroupBox(u"In welchen Feldern soll gesucht und ersetzt werden ?"_s, &inhalt);
    auto* pFeldLayout = new QGridLayout(pFelder);
    for (size_t i = 0; i < seFelder().size(); ++i) {
        m_pFeld[i]
            = seBenannt(new QCheckBox(QString::fromUtf16(seFelder()[i].label), pFelder), seFelder()[i].nID);
        // Fills columns of three from top to bottom: entry 2 lands in row 2 of column 0, entry 3
        // in row 0 of column 1.
        pFeldLayout->addWidget(m_pFeld[i], int(i % 3), int(i / 3));
    }
    pLinks->addWidget(pFelder);
    pOben->addLayout(pLinks, 1);

    auto* pKnoepfe = new QVBoxLayout;
    const auto knopf = [&](int nID, const QString& text) {
        auto* p = seBenannt(new QPushButton(text, &inhalt), nID);
        // In a dialog a push button with auto-default takes over Enter when it gets the focus.
        // Switched off, Enter in the text fields stays with "Weitersuchen", the default button set
        // below.
        p->setAutoDefault(false);
        pKnoepfe->addWidget(p);
        return p;
    };
    QPushButton* pSuchen = knopf(Res::IDC_SE_SUCHEN_KNOPF, u"S&uchen"_s);
    QPushButton* pWeiter = knopf(Res::IDC_SE_WEITERSUCHEN, u"&Weitersuchen"_s);
    pWeiter->setDefault(true);
    m_pErsetzenKnopf = knopf(Res::IDC_SE_ERSETZEN_KNOPF, u"&Ersetzen"_s);
    QPushButton* pAlle = knopf(Res::IDC_SE_ALLE_ERSETZEN, u"&Alle ersetzen"_s);
    pKnoepfe->addStretch(1);
    QPushButton* pAbbrechen = knopf(2, u"Abbrechen"_s);
    pOben->addLayout(pKnoepfe);
    layout->addLayout(pOben);

    connect(pSuchen, &QPushButton::clicked, this, [this] { Suchen(false); });
    connect(pWeiter, &QPushButton::clicked, this, [this] { Suchen(true); });
    connect(m_pErsetzenKnopf.data(), &QPushButton::clicked, this, &CDlgSuchenErsetzen::OnErsetzen);
    connect(pAlle, &QPushButton::clicked, this, &CDlgSuchenErsetzen::OnAlleErsetzen);
    connect(pAbbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
    // At least 560 wide, and as high as the layout asks for.
    inhalt.resize(layout->sizeHint().expandedTo(QSize(560, 0)));
}

bool CDlgSuchenErsetzen::OnInitDialog()
{
    CModelessMain::OnInitDialog();
    GetWindow()->setWindowTitle(u"Suchen und Ersetzen"_s);
    Hinweis(ViewHint::TEXTE_SPEICHERN);
    // The settings must be in the members before UpdateData(false) copies the members to the
    // controls; Leerlauf then gives "Ersetzen" its first state.
    LeseEinstellungen();
    UpdateData(false);
    Leerlauf();
    // The frame's idle update reaches a visible window; a change of the selection in the grid
    // is seen at the next idle step.
    return true;
}

// Copies the controls into the members (true) or the members into the controls (false). The result
// is false while there are no controls, and the button handlers then stop.
bool CDlgSuchenErsetzen::UpdateData(bool bSaveAndValidate)
{
    // One control stands for all: they are made together in OnCreateControls and go together with
    // the window.
    if (!m_pSuchen)
        return false;
    if (bSaveAndValidate) {
        m_strSuchen = m_pSuchen->text();
        m_strErsetzen = m_pErsetzen->text();
        m_bGrossKlein = m_pGrossKlein->isChecked();
        m_bWoerter = m_pWoerter->isChecked();
        for (size_t i = 0; i < m_bFeld.size(); ++i)
            m_bFeld[i] = m_pFeld[i]->isChecked();
    } else {
        m_pSuchen->setText(m_strSuchen);
        m_pErsetzen->setText(m_strErsetzen);
        m_pGrossKlein->setChecked(m_bGrossKlein);
        m_pWoerter->setChecked(m_bWoerter);
        for (size_t i = 0; i < m_bFeld.size(); ++i)
            m_pFeld[i]->setChecked(m_bFeld[i]);
    }
    return true;
}

// May be called without a window, as the button pointer is then null. With nothing selected the
// whole list is looked through at each call.
void CDlgSuchenErsetzen::Leerlauf()
{
    if (m_pErsetzenKnopf)
        m_pErsetzenKnopf->setEnabled(ErstesMarkiertes() >= 0);
}

void CDlgSuchenErsetzen::LeseEinstellungen()
{
    for (size_t i = 0; i < m_bFeld.size(); ++i)
        m_bFeld[i] = CIniFile::GetProgramInt(seFelder()[i].key) != 0;
    m_bGrossKlein = CIniFile::GetProgramInt(SettingsKeys::SuchenErsetzen::GrossKlein) != 0;
    m_bWoerter = CIniFile::GetProgramInt(SettingsKeys::SuchenErsetzen::Woerter) != 0;
    m_strSuchen = CIniFile::GetProgramString(SettingsKeys::SuchenErsetzen::Suchen);
    m_strErsetzen = CIniFile::GetProgramString(SettingsKeys::SuchenErsetzen::Ersetzen);
}

// Stores the members, not the controls, so UpdateData(true) has to come first, as it does in the
// three callers.
void CDlgSuchenErsetzen::SchreibeEinstellungen() const
{
    for (size_t i = 0; i < m_bFeld.size(); ++i)
        CIniFile::WriteProgramInt(seFelder()[i].key, m_bFeld[i] ? 1 : 0);
    CIniFile::WriteProgramInt(SettingsKeys::SuchenErsetzen::GrossKlein, m_bGrossKlein ? 1 : 0);
    CIniFile::WriteProgramInt(SettingsKeys::SuchenErsetzen::Woerter, m_bWoerter ? 1 : 0);
    CIniFile::WriteProgramString(SettingsKeys::SuchenErsetzen::Suchen, m_strSuchen);
    CIniFile::WriteProgramString(SettingsKeys::SuchenErsetzen::Ersetzen, m_strErsetzen);
}

// Goes by FLAG_SELECTED, the selection in the grid; FLAG_MARKED, which the undo entry below
// records, is a different flag. With several pictures selected the lowest index counts.
qsizetype CDlgSuchenErsetzen::ErstesMarkiertes() const
{
    const CBildArray* pListe = m_dienste.pListe;
    if (!pListe)
        return -1;
    for (qsizetype i = 0; i < pListe->GetSize(); ++i)
        if ((*pListe)[i]->m_nFlags & CBild::FLAG_SELECTED)
            return i;
    return -1;
}

// An index of -1 is a valid call: in the loop below no k equals it, so every picture loses the
// flag.
void CDlgSuchenErsetzen::Markiere(qsizetype i)
{
    if (m_dienste.markiereBild) {
        m_dienste.markiereBild(i);
        return;
    }
    // Without a frame the flags of the list are all there is.
    if (CBildArray* pListe = m_dienste.pListe)
        for (qsizetype k = 0; k < pListe->GetSize(); ++k) {
            CBild* pBild = (*pListe)[k];
            pBild->m_nFlags = k == i ? (pBild->m_nFlags | CBild::FLAG_SELECTED)
                                     : (pBild->m_nFlags & ~CBild::FLAG_SELECTED);
        }
}

void CDlgSuchenErsetzen::Hinweis(int nHint) const
{
    if (m_dienste.hinweis)
        m_dienste.hinweis(nHint);
}

void CDlgSuchenErsetzen::Suchen(bool bWeiter)
{
    if (!UpdateData(true))
        return;
    SchreibeEinstellungen();
    const CBildArray* pListe = m_dienste.pListe;
    // Without a list n is 0 and the loop below does not run, so pListe is not dereferenced.
    const qsizetype n = pListe ? pListe->GetSize() : 0;
    qsizetype nStart = 0;
    if (bWeiter) {
        const qsizetype nMarkiert = ErstesMarkiertes();
        // With picture 4 selected the search begins at 5. With the last one selected nStart equals
        // n, nothing is looked at and the search ends as not found.
        nStart = nMarkiert < 0 ? 0 : nMarkiert + 1;
    }
    qsizetype nGefunden = -1;
    // A hit in any ticked field ends both loops, since each also tests nGefunden. An empty search
    // string finds nothing, because FindeInText returns -1 for it.
    for (qsizetype i = nStart; i < n && nGefunden < 0; ++i) {
        const CBild* pBild = (*pListe)[i];
        for (size_t f = 0; f < m_bFeld.size() && nGefunden < 0; ++f)
            if (m_bFeld[f]
                && FindeInText(pBild->GetText(seFelder()[f].nSlot), m_strSuchen, 0, m_bGrossKlein, m_bWoerter)
                    >= 0)
                nGefunden = i;
    }
    // Found or not, the old selection goes: "Weitersuchen" after the end starts again at the top.
    Markiere(nGefunden);
    if (nGefunden < 0)
        ProgMessageBox(CRueckmeldung::ART_INFORMATION, Res::IDS_SUCHE_BEENDET);
    // The selection has just changed; the button follows at once instead of at the next idle step.
    Leerlauf();
}

// Puts the new texts into the picture and then hands the picture to UpdateBild for a single write,
// however many fields changed.
bool CDlgSuchenErsetzen::ErsetzeInBild(CBild& bild)
{
    std::array<QString, 5> alt;
    bool bGeaendert = false;
    for (size_t f = 0; f < m_bFeld.size(); ++f) {
        if (!m_bFeld[f])
            continue;
        const int nSlot = seFelder()[f].nSlot;
        QString strText = bild.GetText(nSlot);
        // Kept for every ticked field, changed or not, because the way back after a failed write
        // sets all ticked fields.
        alt[f] = strText;
        if (ErsetzeInText(strText, m_strSuchen, m_strErsetzen, m_bGrossKlein, m_bWoerter)) {
            bild.SetText(strText, nSlot);
            bGeaendert = true;
        }
    }
    if (!bGeaendert || !m_dienste.pKuvo)
        return false;
    if (m_dienste.pKuvo->UpdateBild(bild))
        return true;
    // Not stored: the picture shows what the database holds.
    for (size_t f = 0; f < m_bFeld.size(); ++f)
        if (m_bFeld[f])
            bild.SetText(alt[f], seFelder()[f].nSlot);
    return false;
}

void CDlgSuchenErsetzen::OnErsetzen()
{
    if (!UpdateData(true))
        return;
    // Asked before anything is stored: any answer but yes leaves the settings and the picture as
    // they are.
    if (ProgMessageBox(CRueckmeldung::ART_JA_NEIN, Res::IDS_ERSETZEN_FRAGE, { m_strSuchen, m_strErsetzen })
        != CRueckmeldung::IDYES)
        return;
    SchreibeEinstellungen();
    const qsizetype i = ErstesMarkiertes();
    // An index of 0 or more also proves that there is a list, since ErstesMarkiertes gives -1
    // without one.
    if (i >= 0 && ErsetzeInBild(*(*m_dienste.pListe)[i]))
        Hinweis(ViewHint::TEXTE_NEU);
    else
        ProgMessageBox(CRueckmeldung::ART_INFORMATION, Res::IDS_NICHTS_ERSETZT);
}

// Runs in fixed steps: begin the transaction, change and write picture by picture, let the writer
// finish, put back what it reports as failed, then commit. `geschrieben` and `alt` are kept in
// step throughout, so that at each point the texts in memory can be returned to what the database
// holds.
void CDlgSuchenErsetzen::OnAlleErsetzen()
{
    if (!UpdateData(true))
        return;
    if (ProgMessageBox(
            CRueckmeldung::ART_JA_NEIN, Res::IDS_ALLE_ERSETZEN_FRAGE, { m_strSuchen, m_strErsetzen })
        != CRueckmeldung::IDYES)
        return;
    SchreibeEinstellungen();
    CBildArray* pListe = m_dienste.pListe;
    CKuvo* pKuvo = m_dienste.pKuvo;
    // Set only after a successful COMMIT, so any other way out reports 0.
    int nGeschrieben = 0;
    if (pListe && pKuvo && !m_strSuchen.isEmpty()) {
        CMyWaitCursor warten;
        CRueckmeldung& rueck = Rueckmeldung();
        // Drops lines of an earlier run, so the list shown at the end belongs to this one.
        rueck.FehlerListeLeeren();
        bool bTransaktion = false;
        {
            // The hold gathers the messages raised while the transaction is begun; their text
            // becomes the reason in the error line. The block ends the hold before the pictures
            // are worked on.
            MessageHold halten;
            bTransaktion = pKuvo->BeginTransaction();
            if (!bTransaktion)
                rueck.AddFehlerZeile(seMitGrund(StringTable::load(Res::IDS_ERSETZEN_VERWORFEN), halten));
        }
        if (bTransaktion) {
            // The slots of the ticked fields, in order.
            std::vector<int> nSlotListe;
            unsigned nSpalten = 0;
            for (size_t f = 0; f < m_bFeld.size(); ++f)
                if (m_bFeld[f]) {
                    nSlotListe.push_back(seFelder()[f].nSlot);
                    // One bit per slot: slots 0 and 2 together would give 1 + 4 = 5.
                    nSpalten |= 1u << seFelder()[f].nSlot;
                }
            const size_t nSlots = nSlotListe.size();
            CTexteSchreiber schreiber(*pKuvo, nSpalten);
            // The pictures written and their old texts (nSlots each), to put back what was
            // not stored.
            std::vector<CBild*> geschrieben;
            std::vector<QString> alt;
            geschrieben.reserve(size_t(pListe->GetSize()));
            // Flat storage: the old texts of geschrieben[i] begin at alt[i * nSlots]. With two
            // ticked fields those of picture 3 are alt[6] and alt[7].
            alt.reserve(size_t(pListe->GetSize()) * nSlots);
            const auto zurueck = [&](CBild& bild, const QString* pAlt) {
                for (size_t k = 0; k < nSlots; ++k)
                    bild.SetText(pAlt[k], nSlotListe[k]);
            };
            const auto fehlerZeile = [&rueck](const CBild& bild, const QString& strGrund) {
                QString strZeile = StringTable::format(Res::IDS_ERSETZEN_NICHT_GESPEICHERT,
                    { bild.m_nKey, bild.GetText(CBild::TEXT_BESCHREIBUNG) });
                if (!strGrund.isEmpty())
                    strZeile += u' ' + strGrund;
                rueck.AddFehlerZeile(strZeile);
            };
            // Indexed by k, the position in nSlotListe, not by slot; five places suffice, as at
            // most five fields are ticked.
            std::array<QString, 5> vorher;
            for (CBild* pBild : *pListe) {
                // Most pictures hold nothing to replace: they are looked at without a copy.
                bool bTreffer = false;
                // A coarse test that ignores the whole-word option: "Land" passes for "an"
                // although ErsetzeInText then leaves it alone, hence the second test on
                // bGeaendert. It must use the same case rule as FindeInText, or pictures with a
                // real occurrence would be skipped.
                for (size_t k = 0; k < nSlots && !bTreffer; ++k) {
                    const QStringView text = pBild->TextView(nSlotListe[k]);
                    bTreffer = !text.isEmpty()
                        && text.indexOf(
                               m_strSuchen, 0, m_bGrossKlein ? Qt::CaseSensitive : Qt::CaseInsensitive)
                            >= 0;
                }
                if (!bTreffer)
                    continue;
                bool bGeaendert = false;
                auto pUndo = std::make_unique<CUndoData>();
                for (size_t k = 0; k < nSlots; ++k) {
                    QString strText = pBild->GetText(nSlotListe[k]);
                    vorher[k] = strText;
                    if (ErsetzeInText(strText, m_strSuchen, m_strErsetzen, m_bGrossKlein, m_bWoerter)) {
                        pBild->SetText(strText, nSlotListe[k]);
                        bGeaendert = true;
                    }
                }
                if (!bGeaendert)
                    continue;
                // The undo entry is indexed by slot, `vorher` by k. The texts are copied, not
                // moved, because they are needed again below whichever way the write goes.
                for (size_t k = 0; k < nSlots; ++k)
                    pUndo->m_strAlt[size_t(nSlotListe[k])] = vorher[k];
                // Sort number and marker are not changed by this run; the entry records them
                // beside the texts.
                pUndo->m_nSortAlt = pBild->m_nSort;
                pUndo->m_nMarkerAlt = (pBild->m_nFlags & CBild::FLAG_MARKED) ? 1 : 0;
                MessageHold halten;
                // True is not final: Abschliessen can still name this picture as not written,
                // which is why its old texts are kept.
                if (schreiber.Schreiben(*pBild, std::move(pUndo))) {
                    geschrieben.push_back(pBild);
                    for (size_t k = 0; k < nSlots; ++k)
                        alt.push_back(std::move(vorher[k]));
                } else {
                    zurueck(*pBild, vorher.data());
                    // While the database is locked the pictures get no line of their own; a single
                    // line after the loop stands for all of them.
                    if (!schreiber.Gesperrt())
                        fehlerZeile(*pBild, seMitGrund(schreiber.Fehler(), halten));
                }
            }
            std::unordered_set<const CBild*> nicht;
            // Must come before the COMMIT: it reports the pictures whose write failed after
            // Schreiben had accepted them, and these have to leave `geschrieben` before it is
            // counted.
            schreiber.Abschliessen([&](CBild& bild, const QString& strFehler) {
                nicht.insert(&bild);
                if (!schreiber.Gesperrt())
                    fehlerZeile(bild, strFehler);
            });
            // Puts back the old texts of the written pictures that `weg` names.
            const auto zurueckWenn = [&](const auto& weg) {
                size_t nBleibt = 0;
                for (size_t i = 0; i < geschrieben.size(); ++i) {
                    if (weg(geschrieben[i])) {
                        zurueck(*geschrieben[i], alt.data() + i * nSlots);
                        continue;
                    }
                    // Closes the gaps in both vectors. With two slots and the second of three
                    // pictures removed, i is 2 and nBleibt 1, so alt[4] and alt[5] move to alt[2]
                    // and alt[3]. nBleibt does not exceed i, so nothing is overwritten before it
                    // was read.
                    for (size_t k = 0; k < nSlots; ++k)
                        alt[nBleibt * nSlots + k] = std::move(alt[i * nSlots + k]);
                    geschrieben[nBleibt++] = geschrieben[i];
                }
                geschrieben.resize(nBleibt);
                alt.resize(nBleibt * nSlots);
            };
            if (!nicht.empty())
                zurueckWenn([&nicht](const CBild* pBild) { return nicht.contains(pBild); });
            if (schreiber.Gesperrt())
                rueck.AddFehlerZeile(
                    StringTable::format(Res::IDS_GRUPPENTEXTE_GESPERRT, { kSqliteBusyTimeoutMs / 1000 }));
            MessageHold halten;
            // Reached even when single pictures failed: the others are still stored. Abgeben
            // follows only on success, so the undo entries handed to the writer are passed on for
            // stored changes alone.
            if (pKuvo->CommitTransaction()) {
                schreiber.Abgeben();
                nGeschrieben = int(geschrieben.size());
            } else {
                // Pictures reported by Abschliessen have already been put back and removed; this
                // returns all the rest to their old texts.
                zurueckWenn([](const CBild*) { return true; });
                rueck.AddFehlerZeile(seMitGrund(StringTable::load(Res::IDS_ERSETZEN_VERWORFEN), halten));
            }
        }
        rueck.ZeigeFehlerListe();
    }
    if (nGeschrieben > 0)
        Hinweis(ViewHint::TEXTE_NEU);
    // Sent whatever the outcome, unlike the text hint above, which needs at least one stored
    // picture.
    if (m_dienste.auswahlHinweis)
        m_dienste.auswahlHinweis();
    ProgMessageBox(CRueckmeldung::ART_INFORMATION, Res::IDS_ANZAHL_MODIFIZIERT, { nGeschrieben });
}
