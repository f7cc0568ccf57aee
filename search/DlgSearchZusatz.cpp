/*
 * Builds the extended search form and moves its contents to and from m_kriterien, the criteria
 * that the inherited search core works with. OnInitDialog reads the stored criteria and shows
 * them; datenZeigen and datenHolen then copy in the two directions and must stay mirror images.
 * Two parts go other ways: the combo boxes are set through CBilddatenhelperDlg, and the thesaurus
 * ids live only in m_kriterien, with the text field as a mere display. OnOK fetches the controls,
 * checks the database choice and the four dates, and only then prepares the search, stores the
 * criteria and closes through the base class.
 */
#include "search/DlgSearchZusatz.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "resources/DialogIds.h"
#include "resources/PrintfFormat.h"
#include "resources/StringTable.h"
#include "search/BilddatenhelperDlg.h"
#include "search/DlgThesaurusAuswahl.h"
#include "search/SuchFelder.h"
#include "search/SucheIds.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/dialogs/ControlName.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// The title's template: its %s becomes the marker of an empty field.
const char16_t* const kZusTitel
    = u"Mehrere Suchbegriffe durch Semikolon (;) [entspricht ODER] oder durch Plus (+) [entspricht UND] "
      u"trennen. (Gilt nur für die grünen Felder.)\nDatumswerte im Format TT.MM.JJJJ eingeben. %s = leeren "
      u"Eintrag suchen.";

struct ZusFeld
{
    int nID;
    const char16_t* label;
};

/// The five value-list combos: control, label, section of "KeyWort.ini".
struct ZusCodeFeld
{
    int nID;
    const char16_t* label;
    const char16_t* section;
};
// The order is shared with m_pCode and with the local codes arrays in OnInitDialog and datenHolen,
// which are matched by index. Moving a row here alone would store, say, a Fotograf code as a
// Bewertung.
constexpr ZusCodeFeld kZusCodes[5] = {
    { Res::IDC_ZUS_BILDTYP, u"Bildtyp", u"BILDTYP" },
    { Res::IDC_ZUS_AUFNAHME, u"Aufnahme", u"AUFNAHME" },
    { Res::IDC_ZUS_BEWERTUNG, u"Bewertung", u"BEWERTUNG" },
    { Res::IDC_ZUS_FOTOGRAF, u"Fotograf", u"FOTOGRAF" },
    { Res::IDC_ZUS_RECHTE, u"Rechte", u"RECHTE" },
};

/// The sort radios 0 to 11 (key 100 + n, none for 0).
constexpr const char16_t* kZusSortTexte[12] = { u"keine Sortierung", u"Signatur", u"Bestellnummer",
    u"Benutzername", u"Bemerkung", u"Datum (Erfassung)", u"Datum (Quelle)", u"Bildtyp", u"Aufnahme",
    u"Bewertung", u"Fotograf", u"Rechte" };

/// The medium bits of the three boxes.
constexpr quint8 kZusMediumBits[3] = { 1, 2, 4 };

// Reads up to the terminating zero, so the tables must hold zero-terminated UTF-16 literals.
QString zusText(const char16_t* p)
{
    return QString::fromUtf16(p);
}

// Hands the pointer back with its own type, so a control can be created, named and stored in a
// single expression.
template<class W> W* zusBenannt(W* p, int nID)
{
    p->setObjectName(ctlName(nID));
    return p;
}

// Push buttons in a QDialog are auto-default, so the one with the focus would react to Enter.
// Switching that off leaves Enter to the one button made default in the constructor, "Suchen".
QPushButton* zusKnopf(int nID, const QString& strText, QWidget* pParent)
{
    auto* p = zusBenannt(new QPushButton(strText, pParent), nID);
    p->setAutoDefault(false);
    return p;
}

} // namespace

CDlgSearchZusatz::CDlgSearchZusatz(const SuchDienste& dienste, QWidget* pParent)
    : SearchDialogBase(Res::IDD_SEARCH_ZUSATZ, static_cast<CBasisSearch&>(*this), dienste, pParent)
    , ZusatzSuche(*dienste.pListe)
{
    setWindowTitle(u"Bilder suchen (erweiterte Suche)"_s);
    m_pTitel = zusBenannt(new CMyStaticTitel(this), Res::IDC_TITEL);

    const auto datumsEdit = [](int nID, QWidget* pGruppe) {
        auto* p = zusBenannt(new CMyEdit(pGruppe), nID);
        // Searching reads a read-only database too.
        p->m_bReadOnlySperre = false;
        // Ten characters are exactly TT.MM.JJJJ (2 + 1 + 2 + 1 + 4). The width is measured from a
        // text one digit longer, plus 12 pixels, so a full date is not cut off.
        p->setMaxLength(10);
        p->setFixedWidth(p->fontMetrics().horizontalAdvance(u"00.00.00000"_s) + 12);
        return p;
    };
    const auto textEdit = [](int nID, QWidget* pGruppe) { return zusBenannt(new QLineEdit(pGruppe), nID); };

    auto* kriterien = new QGroupBox(u"Suchkriterien"_s, this);

    // BILDDATEN: the five codes and the medium.
    auto* bilddaten = new QGroupBox(u"BILDDATEN"_s, kriterien);
    auto* bilddatenRaster = new QGridLayout(bilddaten);
    for (int i = 0; i < 5; ++i) {
        // The combo boxes stay empty here; OnInitDialog fills them. The minimum length gives them
        // a usable width regardless of their contents.
        m_pCode[i] = zusBenannt(new QComboBox(bilddaten), kZusCodes[i].nID);
        m_pCode[i]->setMinimumContentsLength(16);
        bilddatenRaster->addWidget(new QLabel(zusText(kZusCodes[i].label), bilddaten), i, 0);
        bilddatenRaster->addWidget(m_pCode[i], i, 1);
    }
    const ZusFeld medien[3] = { { Res::IDC_ZUS_DIA, u"Dia" }, { Res::IDC_ZUS_FOTO, u"Foto" },
        { Res::IDC_ZUS_GROSSDIA, u"Großdia" } };
    auto* medienZeile = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_pMedium[i] = zusBenannt(new QCheckBox(zusText(medien[i].label), bilddaten), medien[i].nID);
        medienZeile->addWidget(m_pMedium[i]);
    }
    medienZeile->addStretch(1);
    bilddatenRaster->addWidget(new QLabel(u"Medium"_s, bilddaten), 5, 0);
    bilddatenRaster->addLayout(medienZeile, 5, 1);
    bilddatenRaster->setColumnStretch(1, 1);

    // ERFASSUNGSDATEN: user, remark, capture date.
    auto* erfassung = new QGroupBox(u"ERFASSUNGSDATEN"_s, kriterien);
    auto* erfassungRaster = new QGridLayout(erfassung);
    // The indexes follow the arrays in datenZeigen and datenHolen, not the order on the screen:
    // this box holds 2 and 3, while 0 and 1 are made further down for ABLAGE.
    m_pText[2] = textEdit(Res::IDC_ZUS_BENUTZERNAME, erfassung);
    m_pText[3] = textEdit(Res::IDC_ZUS_BEMERKUNG, erfassung);
    m_pDatum[0] = datumsEdit(Res::IDC_ZUS_ERF_VON, erfassung);
    m_pDatum[1] = datumsEdit(Res::IDC_ZUS_ERF_BIS, erfassung);
    erfassungRaster->addWidget(new QLabel(u"Benutzername"_s, erfassung), 0, 0);
    erfassungRaster->addWidget(m_pText[2], 0, 1, 1, 3);
    erfassungRaster->addWidget(new QLabel(u"Bemerkung"_s, erfassung), 1, 0);
    erfassungRaster->addWidget(m_pText[3], 1, 1, 1, 3);
    erfassungRaster->addWidget(new QLabel(u"Datum von"_s, erfassung), 2, 0);
    erfassungRaster->addWidget(m_pDatum[0], 2, 1);
    erfassungRaster->addWidget(new QLabel(u"bis"_s, erfassung), 2, 2);
    erfassungRaster->addWidget(m_pDatum[1], 2, 3, Qt::AlignLeft);
    erfassungRaster->setColumnStretch(3, 1);

    // ABLAGE: signature and order number.
    auto* ablage = new QGroupBox(u"ABLAGE"_s, kriterien);
    auto* ablageRaster = new QGridLayout(ablage);
    m_pText[0] = textEdit(Res::IDC_ZUS_SIGNATUR, ablage);
    m_pText[1] = textEdit(Res::IDC_ZUS_BESTELLNUMMER, ablage);
    ablageRaster->addWidget(new QLabel(u"Signatur"_s, ablage), 0, 0);
    ablageRaster->addWidget(m_pText[0], 0, 1);
    ablageRaster->addWidget(new QLabel(u"Bestellnr."_s, ablage), 1, 0);
    ablageRaster->addWidget(m_pText[1], 1, 1);

    // QUELLE: the picture date.
    auto* quelle = new QGroupBox(u"QUELLE"_s, kriterien);
    auto* quelleZeile = new QHBoxLayout(quelle);
    m_pDatum[2] = datumsEdit(Res::IDC_ZUS_QUELLE_VON, quelle);
    m_pDatum[3] = datumsEdit(Res::IDC_ZUS_QUELLE_BIS, quelle);
    quelleZeile->addWidget(new QLabel(u"Datum von"_s, quelle));
    quelleZeile->addWidget(m_pDatum[2]);
    quelleZeile->addWidget(new QLabel(u"bis"_s, quelle));
    quelleZeile->addWidget(m_pDatum[3]);
    quelleZeile->addStretch(1);

    // THESAURUS: the chosen lines, the chooser, their combination.
    auto* thesaurus = new QGroupBox(u"THESAURUS"_s, kriterien);
    m_pThesaurus = zusBenannt(new QPlainTextEdit(thesaurus), Res::IDC_ZUS_THESAURUS);
    m_pThesaurus->setReadOnly(true);
    m_pThesaurus->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Room for four lines of text, with 12 pixels added.
    m_pThesaurus->setMinimumHeight(m_pThesaurus->fontMetrics().lineSpacing() * 4 + 12);
    auto* pAuswahl = zusKnopf(Res::IDC_ZUS_THESAURUS_WAHL, u"Auswahl ..."_s, thesaurus);
    auto* thesVerknuepfung = new QGroupBox(u"Verknüpfung"_s, thesaurus);
    m_pThesUnd = zusBenannt(new QRadioButton(u"UND"_s, thesVerknuepfung), Res::IDC_ZUS_THES_UND);
    m_pThesOder = zusBenannt(new QRadioButton(u"ODER"_s, thesVerknuepfung), Res::IDC_ZUS_THES_ODER);
    // Each UND/ODER pair has a button group of its own, so the choice for the thesaurus terms and
    // the one for the search terms further down do not affect each other.
    auto* thesGruppe = new QButtonGroup(this);
    thesGruppe->addButton(m_pThesUnd);
    thesGruppe->addButton(m_pThesOder);
    auto* thesVerknuepfungLayout = new QVBoxLayout(thesVerknuepfung);
    thesVerknuepfungLayout->addWidget(m_pThesUnd);
    thesVerknuepfungLayout->addWidget(m_pThesOder);
    auto* thesRechts = new QVBoxLayout;
    thesRechts->addWidget(pAuswahl);
    thesRechts->addWidget(thesVerknuepfung);
    thesRechts->addStretch(1);
    auto* thesaurusLayout = new QHBoxLayout(thesaurus);
    thesaurusLayout->addWidget(m_pThesaurus, 1);
    thesaurusLayout->addLayout(thesRechts);

    // Verknüpfung der Suchbegriffe.
    auto* verknuepfung = new QGroupBox(u"Verknüpfung der Suchbegriffe mit"_s, kriterien);
    m_pUnd = zusBenannt(new QRadioButton(u"UND"_s, verknuepfung), Res::IDC_SUCH_UND);
    m_pOder = zusBenannt(new QRadioButton(u"ODER"_s, verknuepfung), Res::IDC_SUCH_ODER);
    m_pUmdrehen = zusBenannt(new QCheckBox(u"Suchergebnis umdrehen"_s, verknuepfung), Res::IDC_SUCH_UMDREHEN);
    auto* undOder = new QButtonGroup(this);
    undOder->addButton(m_pUnd);
    undOder->addButton(m_pOder);
    auto* verknuepfungLayout = new QHBoxLayout(verknuepfung);
    verknuepfungLayout->addWidget(m_pUnd);
    verknuepfungLayout->addWidget(m_pOder);
    verknuepfungLayout->addSpacing(16);
    verknuepfungLayout->addWidget(m_pUmdrehen);
    verknuepfungLayout->addStretch(1);

    auto* kriterienRaster = new QGridLayout(kriterien);
    kriterienRaster->addWidget(bilddaten, 0, 0);
    kriterienRaster->addWidget(erfassung, 0, 1);
    kriterienRaster->addWidget(ablage, 1, 0);
    kriterienRaster->addWidget(quelle, 1, 1);
    kriterienRaster->addWidget(thesaurus, 2, 0, 1, 2);
    kriterienRaster->addWidget(verknuepfung, 3, 0, 1, 2);
    kriterienRaster->setColumnStretch(0, 1);
    kriterienRaster->setColumnStretch(1, 1);

    // Sortierkriterien.
    auto* sortierung = new QGroupBox(u"Sortierkriterien"_s, this);
    auto* sortGruppe = new QButtonGroup(this);
    auto* sortLayout = new QVBoxLayout(sortierung);
    for (int i = 0; i < 12; ++i) {
        // The control ids are counted up from IDC_ZUS_SORT0, so the twelve ids must be
        // consecutive. The index i is at the same time the sort number that datenZeigen and
        // datenHolen exchange with m_sortNr.
        m_pSort[i]
            = zusBenannt(new QRadioButton(zusText(kZusSortTexte[i]), sortierung), Res::IDC_ZUS_SORT0 + i);
        sortGruppe->addButton(m_pSort[i], i);
        sortLayout->addWidget(m_pSort[i]);
    }
    sortLayout->addSpacing(6);
    m_pAufsteigend = zusBenannt(new QCheckBox(u"Aufsteigend"_s, sortierung), Res::IDC_SUCH_AUFSTEIGEND);
    sortLayout->addWidget(m_pAufsteigend);
    sortLayout->addStretch(1);

    // The buttons at the right.
    auto* pSuchen = zusKnopf(1, u"Suchen"_s, this);
    // Enter in a field thus starts the search, since zusKnopf has taken auto-default from the
    // other buttons.
    pSuchen->setDefault(true);
    auto* pAbbrechen = zusKnopf(2, u"Abbrechen"_s, this);
    auto* pRuecksetzen = zusKnopf(Res::IDC_SUCH_RUECKSETZEN, u"Rücksetzen"_s, this);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(pSuchen);
    knoepfe->addWidget(pAbbrechen);
    knoepfe->addSpacing(12);
    knoepfe->addWidget(pRuecksetzen);
    knoepfe->addStretch(1);

    auto* oben = new QHBoxLayout;
    oben->addWidget(kriterien, 1);
    oben->addWidget(sortierung);
    oben->addLayout(knoepfe);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTitel);
    layout->addLayout(oben);
    layout->addWidget(bereichGruppe());

    connect(pSuchen, &QPushButton::clicked, this, &CDlgSearchZusatz::accept);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgSearchZusatz::reject);
    connect(pRuecksetzen, &QPushButton::clicked, this, &CDlgSearchZusatz::OnRuecksetzen);
    connect(pAuswahl, &QPushButton::clicked, this, &CDlgSearchZusatz::OnThesaurusAuswahl);

    // The chooser is held as a function so that a caller can put another in its place. nullopt
    // stands for a cancelled chooser and differs from an accepted answer with no ids: the first
    // changes nothing, the second empties the thesaurus criteria.
    m_thesaurusAuswahl = [](QWidget* pEltern, const QList<qint64>& ids) -> std::optional<ThesaurusWahl> {
        CDlgThesaurusAuswahl dlg(pEltern);
        dlg.m_bSuchmodus = true;
        dlg.m_arIds = ids;
        if (dlg.DoModal() != QDialog::Accepted)
            return std::nullopt;
        return ThesaurusWahl { dlg.m_arIds, dlg.m_csText };
    };
}

CDlgSearchZusatz::~CDlgSearchZusatz() = default;

bool CDlgSearchZusatz::DoModal()
{
    return ausfuehren();
}

QString CDlgSearchZusatz::GetToolTipText(int nID) const
{
    switch (nID) {
    case Res::IDC_ZUS_THES_UND:
        return StringTable::load(Res::IDS_TIP_THES_UND);
    case Res::IDC_ZUS_THES_ODER:
        return StringTable::load(Res::IDS_TIP_THES_ODER);
    case Res::IDC_ZUS_THESAURUS_WAHL:
        return StringTable::load(Res::IDS_TIP_THES_AUSWAHL);
    case Res::IDC_ZUS_THESAURUS:
        return StringTable::load(Res::IDS_TIP_THES_ZEILEN);
    default:
        return SearchDialogBase::GetToolTipText(nID);
    }
}

void CDlgSearchZusatz::OnInitDialog()
{
    // The order matters: the criteria must be read before datenZeigen and the codes array copy
    // from them, and each combo box needs its entries before a code can be selected in it.
    SearchDialogBase::OnInitDialog();
    ReadSettings();
    m_pTitel->setText(formatPrintf(zusText(kZusTitel), { SettingsKeys::LeerSuchbegriff }));
    datenZeigen();
    const ZusatzSuchKriterien& k = m_kriterien;
    // Copied in the order of kZusCodes, so that index i names the same field in both.
    const quint8 codes[5] = { k.m_bildtyp, k.m_aufnahme, k.m_bewertung, k.m_fotograf, k.m_rechte };
    for (int i = 0; i < 5; ++i) {
        CBilddatenhelperDlg::FillComboBox(this, kZusCodes[i].nID, zusText(kZusCodes[i].section), true);
        CBilddatenhelperDlg::SelectCode(this, kZusCodes[i].nID, codes[i]);
    }
    // Needed as a separate call because datenZeigen leaves the thesaurus field alone.
    thesaurusZeigen();
    farbenSetzen(CIniFile::GetProgramInt(SettingsKeys::TVZ::BKCOLOR) != 0);
}

void CDlgSearchZusatz::farbenSetzen(bool bHintergrund)
{
    for (QLineEdit* pText : m_pText) {
        // Starting from the edit's own palette changes the Base colour only and keeps its text and
        // selection colours.
        QPalette pal = pText->palette();
        pal.setColor(QPalette::Base, kGruen);
        pText->setPalette(pal);
    }
    // The dialog's background reaches the group boxes, labels, radios and checks, which
    // paint on their parent; edits, combo boxes and field 2701 keep the Base and Button
    // colours of the style.
    QPalette pal = palette();
    if (bHintergrund) {
        pal.setColor(QPalette::Window, kHintergrund);
    } else {
        // A default-constructed QPalette carries the application's colours, so this branch sets
        // the normal window colour rather than keeping one set earlier.
        pal.setColor(QPalette::Window, QPalette().color(QPalette::Window));
    }
    setPalette(pal);
    setAutoFillBackground(true);
}

void CDlgSearchZusatz::thesaurusZeigen()
{
    // With no ids the call is skipped and the field is simply emptied.
    const QList<quint16>& ids = m_kriterien.m_thesaurus;
    QString strText;
    if (!ids.isEmpty())
        CDlgThesaurusAuswahl::GetThesaurusText(ids.constData(), int(ids.size()), strText, true);
    // Each line ends with CR LF; the field shows them as lines.
    strText.replace(u"\r\n"_s, u"\n"_s);
    // The last line has a break too, which would show as an empty line at the end: "A\r\nB\r\n"
    // becomes "A\nB\n" and then "A\nB".
    if (strText.endsWith(u'\n'))
        strText.chop(1);
    m_pThesaurus->setPlainText(strText);
}

// Copies m_kriterien into the edits, check boxes and radios. It overwrites what the user has
// typed, so a caller that wants to keep input must run datenHolen first, as OnRuecksetzen does.
void CDlgSearchZusatz::datenZeigen()
{
    const ZusatzSuchKriterien& k = m_kriterien;
    // The pointer order must match m_pText and m_pDatum, and the same two lists stand again in
    // datenHolen. A field added or moved here has to be changed there as well.
    const QString* const texte4[4]
        = { &k.m_signatur, &k.m_bestellnummer, &k.m_benutzername, &k.m_erfBemerkung };
    const QString* const daten[4]
        = { &k.m_erfDatumVon, &k.m_erfDatumBis, &k.m_quelleDatumVon, &k.m_quelleDatumBis };
    for (int i = 0; i < 4; ++i) {
        m_pText[i]->setText(*texte4[i]);
        m_pDatum[i]->setText(*daten[i]);
    }
    // Each box shows one bit: a value of 5 (1 + 4) checks Dia and Großdia and leaves Foto
    // unchecked.
    for (int i = 0; i < 3; ++i)
        m_pMedium[i]->setChecked((k.m_medium & kZusMediumBits[i]) != 0);
    (k.m_oder ? m_pOder : m_pUnd)->setChecked(true);
    m_pUmdrehen->setChecked(k.m_umdrehen);
    (k.m_thesaurusOder ? m_pThesOder : m_pThesUnd)->setChecked(true);
    // The sort number is used as an array index, so one outside the range is clamped: -1 selects
    // radio 0, and a number above MAX_SORTNR selects the last one. MAX_SORTNR itself must stay
    // below 12, the size of m_pSort.
    m_pSort[qBound(0, k.m_sortNr, MAX_SORTNR)]->setChecked(true);
    m_pAufsteigend->setChecked(k.m_aufsteigend);
}

// Takes the controls as they are, without judging them: the dates are copied as text, and OnOK
// turns them into date values. The thesaurus ids are not touched, because their field is read-only
// and OnThesaurusAuswahl keeps the list up to date.
void CDlgSearchZusatz::datenHolen()
{
    ZusatzSuchKriterien& k = m_kriterien;
    QString* const texte4[4] = { &k.m_signatur, &k.m_bestellnummer, &k.m_benutzername, &k.m_erfBemerkung };
    QString* const daten[4]
        = { &k.m_erfDatumVon, &k.m_erfDatumBis, &k.m_quelleDatumVon, &k.m_quelleDatumBis };
    for (int i = 0; i < 4; ++i) {
        *texte4[i] = m_pText[i]->text();
        *daten[i] = m_pDatum[i]->text();
    }
    // Cleared first because the loop only adds bits; otherwise a box unchecked since the last call
    // would still count. Dia and Foto together give 1 | 2 = 3.
    k.m_medium = 0;
    for (int i = 0; i < 3; ++i)
        if (m_pMedium[i]->isChecked())
            k.m_medium |= kZusMediumBits[i];
    // Pointers in the order of kZusCodes, matching the array in OnInitDialog.
    quint8* const codes[5] = { &k.m_bildtyp, &k.m_aufnahme, &k.m_bewertung, &k.m_fotograf, &k.m_rechte };
    for (int i = 0; i < 5; ++i) {
        // A combo box without a selection (-1) asks nothing; stored as a byte it would
        // search for empty fields.
        const int nCode = CBilddatenhelperDlg::GetSelectedCode(this, kZusCodes[i].nID);
        *codes[i] = nCode > 0 && nCode <= 255 ? quint8(nCode) : 0;
    }
    k.m_oder = m_pOder->isChecked();
    k.m_umdrehen = m_pUmdrehen->isChecked();
    k.m_thesaurusOder = !m_pThesUnd->isChecked();
    // The index of the checked radio becomes the sort number. Should none be checked, the previous
    // number stays.
    for (int i = 0; i <= MAX_SORTNR; ++i)
        if (m_pSort[i]->isChecked())
            k.m_sortNr = i;
    k.m_aufsteigend = m_pAufsteigend->isChecked();
}

// Empties the search criteria in m_kriterien and then shows them again through datenZeigen.
// Nothing is stored by this; the settings are written in OnOK, so cancelling afterwards leaves the
// stored criteria as they were.
void CDlgSearchZusatz::OnRuecksetzen()
{
    // Sort field and direction are not reset. They are fetched here so that datenZeigen at the end
    // puts back the user's current choice instead of an older one.
    datenHolen();
    ZusatzSuchKriterien& k = m_kriterien;
    for (QString* p : { &k.m_signatur, &k.m_bestellnummer, &k.m_benutzername, &k.m_erfBemerkung,
             &k.m_erfDatumVon, &k.m_erfDatumBis, &k.m_quelleDatumVon, &k.m_quelleDatumBis })
        p->clear();
    // The two combinations have different defaults: thesaurus terms go back to ODER, the search
    // terms below to UND.
    k.m_thesaurusOder = true;
    k.m_bildtyp = k.m_aufnahme = k.m_bewertung = k.m_fotograf = k.m_rechte = 0;
    k.m_medium = 0;
    k.m_oder = false;
    k.m_umdrehen = false;
    // datenZeigen does not reach the combo boxes, so they are set back here; otherwise they would
    // show the old codes and the next datenHolen would bring them back.
    for (const ZusCodeFeld& feld : kZusCodes)
        CBilddatenhelperDlg::SelectCode(this, feld.nID, 0);
    // The ids and the displayed lines are separate and must be cleared together, or the field
    // would show terms that are no longer searched.
    k.m_thesaurus.clear();
    m_pThesaurus->clear();
    datenZeigen();
}

void CDlgSearchZusatz::OnThesaurusAuswahl()
{
    datenHolen();
    QList<qint64> ids;
    // The criteria hold 16-bit ids while the chooser works with 64-bit ones, so the list is
    // widened here and narrowed again after the answer.
    for (quint16 nId : m_kriterien.m_thesaurus)
        ids.append(nId);
    // Calling an empty std::function would throw, so a missing chooser is treated like a cancelled
    // one: ids and field stay unchanged.
    const std::optional<ThesaurusWahl> wahl
        = m_thesaurusAuswahl ? m_thesaurusAuswahl(this, ids) : std::nullopt;
    if (!wahl)
        return;
    // Every id is kept; one that no picture can hold (outside 1 to 65535) would only be
    // stored and searched in vain.
    m_kriterien.m_thesaurus.clear();
    // The range test must come before the cast, which would wrap a larger id onto another term:
    // 70000 would turn into 4464.
    for (qint64 nId : wahl->ids)
        if (nId >= 1 && nId <= 65535)
            m_kriterien.m_thesaurus.append(quint16(nId));
    // The chooser has already supplied the lines, so they are not looked up again; the line ends
    // are adapted as in thesaurusZeigen.
    QString strText = wahl->text;
    strText.replace(u"\r\n"_s, u"\n"_s);
    if (strText.endsWith(u'\n'))
        strText.chop(1);
    m_pThesaurus->setPlainText(strText);
}

// Each early return leaves the dialog open, because the base class's OnOK is reached only at the
// end. By then the database choice and all four dates have passed.
void CDlgSearchZusatz::OnOK()
{
    datenHolen();
    if (!CheckDatenbankAuswahl())
        return;
    ZusatzSuchKriterien& k = m_kriterien;
    // Same order as m_pDatum, so each checked field fills its own date value.
    COleDateTime* const ziele[4] = { &k.m_erfVon, &k.m_erfBis, &k.m_quelleVon, &k.m_quelleBis };
    for (int i = 0; i < 4; ++i) {
        // A fresh null date for each field, so that the value of one field cannot carry over into
        // the next.
        COleDateTime datum = COleDateTime::Null();
        // The first field that fails ends the check. Dates before it are already in the criteria,
        // but the next OK goes through all four again and overwrites them.
        if (!SuchFelder::CheckDateEdit(*m_pDatum[i], datum))
            return;
        *ziele[i] = datum;
    }
    // Comes after the loop because the search needs the date values set there. Writing the
    // settings after the checks also means that rejected input does not replace the stored
    // criteria.
    PrepareSearch();
    WriteSettings();
    SearchDialogBase::OnOK();
}
