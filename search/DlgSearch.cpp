/*
 * Builds the text search window in code and carries the criteria of one search between its
 * controls and m_kriterien, the record the search works from. Opening loads the stored criteria
 * into m_kriterien and then shows them. Handlers that rewrite several criteria first pull the
 * controls in with datenHolen, change m_kriterien and push it back with datenZeigen, so typed text
 * is not lost on the way. OnOK pulls once more, returns early on a missing format, a bad date or a
 * refused database choice, and only then stores the criteria, prepares the search and hands over
 * to the base class.
 */
#include "search/DlgSearch.h"

#include "core/Util.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/SettingsKeys.h"
#include "resources/DialogIds.h"
#include "resources/PrintfFormat.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/DlgSearchOption.h"
#include "search/DlgTextTreeAuswahl.h"
#include "search/DlgTextTreeVerwaltung.h"
#include "search/Rechner.h"
#include "search/SucheIds.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/DlgKalender.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// The title's template: its %s becomes the marker of an empty field.
const char16_t* const kSuchTitel
    = u"Mehrere Suchbegriffe durch Semikolon (;) [entspricht ODER] oder\ndurch Plus "
      u"(+) [entspricht UND] trennen.  %s = leeren Eintrag suchen.";

// One control of a table: its number and its German label. The label is a plain UTF-16 pointer and
// not a QString, so that the tables below can be constexpr; the constructor converts it with
// QString::fromUtf16.
struct TextFeld
{
    // ctlName turns this number into the object name by which the control can be found.
    int nID;
    const char16_t* label;
};

/// The six search texts in the order of CDlgSearch::m_pText.
constexpr TextFeld kTextFelder[6] = {
    { Res::IDC_SUCH_BESCHREIBUNG, u"Beschreibung" },
    { Res::IDC_SUCH_HERKUNFT, u"Herkunft" },
    { Res::IDC_SUCH_SUCH1, u"Suchbegriff 1" },
    { Res::IDC_SUCH_SUCH2, u"Suchbegriff 2" },
    { Res::IDC_SUCH_BEMERKUNG, u"Bemerkung" },
    { Res::IDC_SUCH_DATEINAME, u"Dateiname" },
};

/// The sort radios by key 0 to 10 (the codes of CBildArray::Sort).
constexpr TextFeld kSortKnoepfe[11] = {
    { 1058, u"keine Sortierung" },
    { 1057, u"Beschreibung" },
    { 1059, u"Herkunft" },
    { 1060, u"Suchbegriff 1" },
    { 1061, u"Suchbegriff 2" },
    { 1062, u"Bemerkung" },
    { 1063, u"Dateiname" },
    { 1064, u"Bilddatum" },
    { 1065, u"Bildgröße" },
    { 1066, u"Bildanzahl" },
    { 1068, u"Sortiernummer" },
};

// Lets loops treat the six texts as an array although the criteria hold them as separate members.
// The order must match kTextFelder: index 2 gives m_such1 here and the edit IDC_SUCH_SUCH1 there.
// The index is not checked and must be 0 to 5; the pointer leads into `k` and is valid only as
// long as `k` is.
QString* TextMitglied(TextSuchKriterien& k, int i)
{
    QString* texte[6]
        = { &k.m_beschreibung, &k.m_herkunft, &k.m_such1, &k.m_such2, &k.m_bemerkung, &k.m_dateiname };
    return texte[i];
}

// The parent owns the edit, as with the other two makers below, so nobody deletes it by hand.
QLineEdit* NeuesSuchEdit(int nID, QWidget* pParent)
{
    auto* p = new QLineEdit(pParent);
    p->setObjectName(ctlName(nID));
    return p;
}

// With `bSchmal` the width is fixed to the text plus 20 pixels, which keeps "C", "S" and "..."
// small beside their edits.
QPushButton* NeuerSuchKnopf(int nID, const QString& strText, QWidget* pParent, bool bSchmal = false)
{
    auto* p = new QPushButton(strText, pParent);
    p->setObjectName(ctlName(nID));
    // In a Qt dialog an auto-default button takes the Enter key while it has the focus. Switched
    // off here, Enter stays with the one default button, "Suchen".
    p->setAutoDefault(false);
    if (bSchmal)
        p->setFixedWidth(p->fontMetrics().horizontalAdvance(strText) + 20);
    return p;
}

// Works for button classes with a (text, parent) constructor; used here with QRadioButton and
// QCheckBox.
template<class Knopf> Knopf* NeuerSuchSchalter(int nID, const QString& strText, QWidget* pParent)
{
    auto* p = new Knopf(strText, pParent);
    p->setObjectName(ctlName(nID));
    return p;
}

} // namespace

// Makes and connects the controls but gives them no values; that is left to OnInitDialog.
// SearchDialogBase is constructed before the search part of this same object, so its constructor
// may keep the reference it gets but must not use it yet. `dienste.pListe` is dereferenced at once
// and must not be null.
CDlgSearch::CDlgSearch(const SuchDienste& dienste, QWidget* pParent)
    : SearchDialogBase(Res::IDD_SEARCH, static_cast<CBasisSearch&>(*this), dienste, pParent)
    , TextSuche(*dienste.pListe)
{
    setWindowTitle(u"Bilder suchen"_s);
    m_pTitel = new CMyStaticTitel(this);
    m_pTitel->setObjectName(ctlName(Res::IDC_TITEL));

    // Suchkriterien: the six texts, "C" beside Beschreibung, the keyword row.
    auto* kriterien = new QGroupBox(u"Suchkriterien"_s, this);
    auto* texte = new QGridLayout(kriterien);
    // Text i sits in grid row i, which fills rows 0 to 5; the keyword row below therefore uses row
    // 6.
    for (int i = 0; i < 6; ++i) {
        m_pText[i] = NeuesSuchEdit(kTextFelder[i].nID, kriterien);
        texte->addWidget(new QLabel(QString::fromUtf16(kTextFelder[i].label), kriterien), i, 0);
        texte->addWidget(m_pText[i], i, 1);
    }
    // One minimum width is enough, because all the edits share column 1 and the widest demand sets
    // the column.
    m_pText[0]->setMinimumWidth(m_pText[0]->fontMetrics().averageCharWidth() * 40);
    // No member keeps this button; the connect further down finds it again by its object name.
    texte->addWidget(NeuerSuchKnopf(Res::IDC_SUCH_KOPIEREN, u"C"_s, kriterien, true), 0, 2);
    m_pSchluesselwortLabel = new QLabel(StringTable::load(Res::IDS_SCHLUESSELWORT), kriterien);
    m_pSchluesselwortLabel->setObjectName(ctlName(Res::IDC_SUCH_SCHLUESSELWORT_LABEL));
    m_pSchluesselwort = NeuesSuchEdit(Res::IDC_SUCH_SCHLUESSELWORT, kriterien);
    // The text can be changed only through the chooser behind "S", never by typing.
    m_pSchluesselwort->setReadOnly(true);
    m_pSchluesselwortWahl = NeuerSuchKnopf(Res::IDC_SUCH_SCHLUESSELWORT_WAHL, u"S"_s, kriterien, true);
    texte->addWidget(m_pSchluesselwortLabel, 6, 0);
    texte->addWidget(m_pSchluesselwort, 6, 1);
    texte->addWidget(m_pSchluesselwortWahl, 6, 2);
    texte->setColumnStretch(1, 1);

    // Bilddatum and Bildgröße.
    auto* datum = new QGroupBox(u"Bilddatum (TT.MM.JJJJ)"_s, this);
    m_pDatumVon = NeuesSuchEdit(Res::IDC_SUCH_DATUM_VON, datum);
    m_pDatumBis = NeuesSuchEdit(Res::IDC_SUCH_DATUM_BIS, datum);
    auto* datumRaster = new QGridLayout(datum);
    QLineEdit* const datumFelder[2] = { m_pDatumVon, m_pDatumBis };
    const int kalenderIds[2] = { Res::IDC_SUCH_KALENDER_VON, Res::IDC_SUCH_KALENDER_BIS };
    for (int i = 0; i < 2; ++i) {
        QLineEdit* pFeld = datumFelder[i];
        // TT.MM.JJJJ has exactly ten characters (2 + 1 + 2 + 1 + 4). The width below is measured
        // with a sample of eleven, which leaves room for one more digit.
        pFeld->setMaxLength(10);
        pFeld->setFixedWidth(pFeld->fontMetrics().horizontalAdvance(u"00.00.00000"_s) + 12);
        QPushButton* pKalender = NeuerSuchKnopf(kalenderIds[i], u"..."_s, datum, true);
        // The captured edit tells the shared handler which of the two dates to fill. It is a
        // descendant of the dialog, as the button is, so the pointer holds for as long as a click
        // can arrive.
        connect(pKalender, &QPushButton::clicked, this, [this, pFeld] { OnKalender(pFeld); });
        datumRaster->addWidget(new QLabel(i ? u"bis"_s : u"von"_s, datum), i, 0);
        datumRaster->addWidget(pFeld, i, 1);
        datumRaster->addWidget(pKalender, i, 2);
    }
    // Column 3 is empty and takes the spare width, so the edits and their calendar buttons stay
    // together at the left.
    datumRaster->setColumnStretch(3, 1);

    auto* groesse = new QGroupBox(u"Bildgröße in Pixel"_s, this);
    m_pPixelVon = NeuesSuchEdit(Res::IDC_SUCH_PIXEL_VON, groesse);
    m_pPixelBis = NeuesSuchEdit(Res::IDC_SUCH_PIXEL_BIS, groesse);
    auto* groesseRaster = new QGridLayout(groesse);
    groesseRaster->addWidget(new QLabel(u"von"_s, groesse), 0, 0);
    groesseRaster->addWidget(m_pPixelVon, 0, 1);
    groesseRaster->addWidget(new QLabel(u"bis"_s, groesse), 1, 0);
    groesseRaster->addWidget(m_pPixelBis, 1, 1);

    // Verknüpfung, Bildformat, Kurzfassung.
    auto* verknuepfung = new QGroupBox(u"Verknüpfung der Suchbegriffe mit"_s, this);
    m_pUnd = NeuerSuchSchalter<QRadioButton>(Res::IDC_SUCH_UND, u"UND"_s, verknuepfung);
    m_pOder = NeuerSuchSchalter<QRadioButton>(Res::IDC_SUCH_ODER, u"ODER"_s, verknuepfung);
    m_pUmdrehen
        = NeuerSuchSchalter<QCheckBox>(Res::IDC_SUCH_UMDREHEN, u"Suchergebnis umdrehen"_s, verknuepfung);
    // The group makes the two radios exclude each other; the check box "Suchergebnis umdrehen"
    // stays outside it and can be combined with either.
    auto* undOder = new QButtonGroup(this);
    undOder->addButton(m_pUnd);
    undOder->addButton(m_pOder);
    auto* verknuepfungLayout = new QVBoxLayout(verknuepfung);
    auto* undOderZeile = new QHBoxLayout;
    undOderZeile->addWidget(m_pUnd);
    undOderZeile->addWidget(m_pOder);
    undOderZeile->addStretch(1);
    verknuepfungLayout->addLayout(undOderZeile);
    verknuepfungLayout->addWidget(m_pUmdrehen);

    auto* format = new QGroupBox(u"Bildformat"_s, this);
    m_pHochformat = NeuerSuchSchalter<QCheckBox>(Res::IDC_SUCH_HOCHFORMAT, u"Hochformat"_s, format);
    m_pQuerformat = NeuerSuchSchalter<QCheckBox>(Res::IDC_SUCH_QUERFORMAT, u"Querformat"_s, format);
    m_pQuadratisch = NeuerSuchSchalter<QCheckBox>(Res::IDC_SUCH_QUADRATISCH, u"Quadratisch"_s, format);
    auto* formatLayout = new QHBoxLayout(format);
    formatLayout->addWidget(m_pHochformat);
    formatLayout->addWidget(m_pQuerformat);
    formatLayout->addWidget(m_pQuadratisch);
    m_pKurzfassung = NeuerSuchSchalter<QCheckBox>(Res::IDC_SUCH_KURZFASSUNG, u"Kurzfassung"_s, this);

    // Sortierkriterien.
    auto* sortierung = new QGroupBox(u"Sortierkriterien"_s, this);
    auto* sortGruppe = new QButtonGroup(this);
    auto* sortLayout = new QVBoxLayout(sortierung);
    // The index is the sort key itself: datenZeigen checks m_pSort[key] and datenHolen stores the
    // index of the checked radio. A new entry in the middle of kSortKnoepfe would shift the
    // meaning of stored keys.
    for (int i = 0; i < 11; ++i) {
        m_pSort[i] = NeuerSuchSchalter<QRadioButton>(
            kSortKnoepfe[i].nID, QString::fromUtf16(kSortKnoepfe[i].label), sortierung);
        sortGruppe->addButton(m_pSort[i], i);
        sortLayout->addWidget(m_pSort[i]);
    }
    sortLayout->addSpacing(6);
    m_pAufsteigend = NeuerSuchSchalter<QCheckBox>(Res::IDC_SUCH_AUFSTEIGEND, u"Aufsteigend"_s, sortierung);
    sortLayout->addWidget(m_pAufsteigend);
    sortLayout->addStretch(1);

    // The buttons at the right.
    auto* pSuchen = NeuerSuchKnopf(1, u"Suchen"_s, this);
    pSuchen->setDefault(true);
    auto* pAbbrechen = NeuerSuchKnopf(2, u"Abbrechen"_s, this);
    auto* pRuecksetzen = NeuerSuchKnopf(Res::IDC_SUCH_RUECKSETZEN, u"Rücksetzen"_s, this);
    auto* pOptionen = NeuerSuchKnopf(Res::IDC_SUCH_OPTIONEN, u"Optionen ..."_s, this);
    m_pRechner = NeuerSuchKnopf(Res::IDC_SUCH_RECHNER, u"Rechner ..."_s, this);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(pSuchen);
    knoepfe->addWidget(pAbbrechen);
    knoepfe->addSpacing(12);
    knoepfe->addWidget(pRuecksetzen);
    knoepfe->addWidget(pOptionen);
    knoepfe->addWidget(m_pRechner);
    knoepfe->addStretch(1);

    auto* unten = new QGridLayout;
    unten->addWidget(datum, 0, 0);
    unten->addWidget(groesse, 0, 1);
    unten->addWidget(verknuepfung, 1, 0);
    unten->addWidget(format, 1, 1);
    unten->addWidget(m_pKurzfassung, 2, 1);
    auto* links = new QVBoxLayout;
    links->addWidget(kriterien);
    links->addLayout(unten);
    links->addStretch(1);
    auto* oben = new QHBoxLayout;
    oben->addLayout(links, 1);
    oben->addWidget(sortierung);
    oben->addLayout(knoepfe);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTitel);
    layout->addLayout(oben);
    // The group comes from the base class, which also checks the choice made in it through
    // CheckDatenbankAuswahl.
    layout->addWidget(bereichGruppe());

    connect(pSuchen, &QPushButton::clicked, this, &CDlgSearch::accept);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgSearch::reject);
    connect(pRuecksetzen, &QPushButton::clicked, this, &CDlgSearch::OnRuecksetzen);
    connect(findChild<QPushButton*>(ctlName(Res::IDC_SUCH_KOPIEREN)), &QPushButton::clicked, this,
        &CDlgSearch::OnKopieren);
    connect(pOptionen, &QPushButton::clicked, this, &CDlgSearch::OnOptionen);
    connect(m_pRechner, &QPushButton::clicked, this, &CDlgSearch::OnRechner);
    connect(m_pSchluesselwortWahl, &QPushButton::clicked, this, &CDlgSearch::OnSchluesselwortAuswahl);

    // Looked up once per dialog. OnRechner starts the result without testing it again and relies
    // on the button being disabled when it is empty.
    m_strRechner = Rechner::finden();
    m_pRechner->setEnabled(!m_strRechner.isEmpty());
}

CDlgSearch::~CDlgSearch() = default;

bool CDlgSearch::DoModal()
{
    return ausfuehren();
}

// Only the copy button has a tip of its own; other numbers must go on to the base class or their
// tips would be lost.
QString CDlgSearch::GetToolTipText(int nID) const
{
    if (nID == Res::IDC_SUCH_KOPIEREN)
        return StringTable::load(Res::IDS_TIP_BESCHREIBUNG_KOPIEREN);
    return SearchDialogBase::GetToolTipText(nID);
}

// The order matters: the stored criteria are read first, the windows are then switched off in
// them, and only at the end does datenZeigen copy the result into the controls.
void CDlgSearch::OnInitDialog()
{
    SearchDialogBase::OnInitDialog();
    ReadSettings();
    // Puts the marker the user types to find empty fields into the %s of the title, so the hint
    // follows the constant in SettingsKeys.
    m_pTitel->setText(formatPrintf(QString::fromUtf16(kSuchTitel), { SettingsKeys::LeerSuchbegriff }));
    // The keyword row only while there is a keyword tree to choose from.
    const bool bSchluesselwoerter = CDlgTextTreeVerwaltung::ExistTextTreeFile();
    m_pSchluesselwortLabel->setVisible(bSchluesselwoerter);
    m_pSchluesselwort->setVisible(bSchluesselwoerter);
    m_pSchluesselwortWahl->setVisible(bSchluesselwoerter);
    fensterAus();
    datenZeigen();
}

// Clears the two flags and frees the date edits. The day and month bounds and the date texts stay
// as they are; with the flags off, OnOptionen sets the bounds anew before it switches a window on.
void CDlgSearch::fensterAus()
{
    m_kriterien.m_tagFenster = false;
    m_kriterien.m_monatFenster = false;
    m_pDatumVon->setEnabled(true);
    m_pDatumBis->setEnabled(true);
}

// Overwrites every criterion control, so anything typed since the last datenHolen is gone after
// it. The day and month windows have no control here and do not show.
void CDlgSearch::datenZeigen()
{
    const TextSuchKriterien& k = m_kriterien;
    // TextMitglied needs an object it may change, so the member is passed and not the const `k`.
    for (int i = 0; i < 6; ++i)
        m_pText[i]->setText(*TextMitglied(m_kriterien, i));
    m_pSchluesselwort->setText(k.m_schluesselwort);
    m_pDatumVon->setText(k.m_datumVon);
    m_pDatumBis->setText(k.m_datumBis);
    m_pPixelVon->setText(k.m_pixelVon);
    m_pPixelBis->setText(k.m_pixelBis);
    // Clips a key outside the table before it is used as an index: 12 becomes 10 (Sortiernummer)
    // and -1 becomes 0 (keine Sortierung).
    m_pSort[qBound(0, k.m_sortKey, 10)]->setChecked(true);
    m_pAufsteigend->setChecked(k.m_aufsteigend);
    (k.m_oder ? m_pOder : m_pUnd)->setChecked(true);
    m_pUmdrehen->setChecked(k.m_umdrehen);
    m_pHochformat->setChecked(k.m_hochformat);
    m_pQuerformat->setChecked(k.m_querformat);
    m_pQuadratisch->setChecked(k.m_quadratisch);
    m_pKurzfassung->setChecked(k.m_kurzfassung);
}

// Takes the texts as typed, without trimming or checking; that is left to OnOK. The windows are
// not touched, since they live only in m_kriterien.
void CDlgSearch::datenHolen()
{
    TextSuchKriterien& k = m_kriterien;
    for (int i = 0; i < 6; ++i)
        *TextMitglied(k, i) = m_pText[i]->text();
    k.m_schluesselwort = m_pSchluesselwort->text();
    k.m_datumVon = m_pDatumVon->text();
    k.m_datumBis = m_pDatumBis->text();
    k.m_pixelVon = m_pPixelVon->text();
    k.m_pixelBis = m_pPixelBis->text();
    // At most one radio of the group is checked. If none is, the old key stays.
    for (int i = 0; i < 11; ++i)
        if (m_pSort[i]->isChecked())
            k.m_sortKey = i;
    k.m_aufsteigend = m_pAufsteigend->isChecked();
    k.m_oder = m_pOder->isChecked();
    k.m_umdrehen = m_pUmdrehen->isChecked();
    k.m_hochformat = m_pHochformat->isChecked();
    k.m_querformat = m_pQuerformat->isChecked();
    k.m_quadratisch = m_pQuadratisch->isChecked();
    k.m_kurzfassung = m_pKurzfassung->isChecked();
}

// Empties the six texts, the dates and the pixel range and sets the switches back. Sort key and
// direction are not reset: the datenHolen at the start picks them up from the controls and
// datenZeigen shows them again.
void CDlgSearch::OnRuecksetzen()
{
    datenHolen();
    TextSuchKriterien& k = m_kriterien;
    for (int i = 0; i < 6; ++i)
        TextMitglied(k, i)->clear();
    k.m_datumVon.clear();
    k.m_datumBis.clear();
    k.m_pixelVon.clear();
    k.m_pixelBis.clear();
    k.m_oder = false;
    k.m_umdrehen = false;
    // All three must go on together, as OnOK refuses a search with no format ticked.
    k.m_hochformat = k.m_querformat = k.m_quadratisch = true;
    k.m_kurzfassung = false;
    fensterAus();
    datenZeigen();
}

// Spreads the text of Beschreibung over the other five fields, replacing what stood there. "Rom"
// in Beschreibung then stands in all six edits, Dateiname included.
void CDlgSearch::OnKopieren()
{
    datenHolen();
    // Starts at 1 because index 0 is the source, Beschreibung.
    for (int i = 1; i < 6; ++i)
        *TextMitglied(m_kriterien, i) = m_kriterien.m_beschreibung;
    // With UND the same text would be wanted in each of the fields; ODER finds it in any one of
    // them.
    m_kriterien.m_oder = true;
    datenZeigen();
}

// Accepting the options with at least one window on replaces the date range. Any other outcome, be
// it cancelling or accepting with neither window, ends in fensterAus and leaves the date texts
// alone.
void CDlgSearch::OnOptionen()
{
    datenHolen();
    CDlgSearchOption dlg(this);
    if (dlg.DoModal() == QDialog::Accepted && (dlg.m_tagFenster || dlg.m_monatFenster)) {
        TextSuchKriterien& k = m_kriterien;
        // A range and a window exclude each other. Emptied dates also pass the date checks of
        // OnOK, and the edits are disabled below so that none can be typed while a window is on.
        k.m_datumVon.clear();
        k.m_datumBis.clear();
        k.m_tagFenster = dlg.m_tagFenster;
        k.m_tagVon = dlg.m_tagVon;
        k.m_tagBis = dlg.m_tagBis;
        k.m_monatFenster = dlg.m_monatFenster;
        k.m_monatVon = dlg.m_monatVon;
        k.m_monatBis = dlg.m_monatBis;
        m_pDatumVon->setEnabled(false);
        m_pDatumBis->setEnabled(false);
    } else {
        fensterAus();
    }
    datenZeigen();
}

// Fills only the edit; m_kriterien gets the new date with the next datenHolen.
void CDlgSearch::OnKalender(QLineEdit* pFeld)
{
    datenHolen();
    // The edit's rectangle in screen coordinates, handed on so that the calendar knows which field
    // it belongs to.
    const QRect feld(pFeld->mapToGlobal(QPoint(0, 0)), pFeld->size());
    // Stays without a value when the calendar is dismissed, and the field then keeps its text.
    std::optional<QString> datum;
    // A calendar given in the services takes the place of the built-in dialog and gets the same
    // rectangle and text.
    if (dienste().kalender) {
        datum = dienste().kalender(this, feld, pFeld->text());
    } else {
        CDlgKalender dlg(this);
        dlg.m_strDatum = pFeld->text();
        dlg.m_rect = feld;
        if (dlg.DoModal() == QDialog::Accepted)
            datum = dlg.m_strDatum;
    }
    if (datum)
        pFeld->setText(*datum);
}

// The chooser starts with the present keyword text. Cancelling changes nothing, and since just one
// field can change, its edit is set directly in place of a full datenZeigen.
void CDlgSearch::OnSchluesselwortAuswahl()
{
    datenHolen();
    CDlgTextTreeAuswahl dlg(this);
    dlg.m_csText = m_kriterien.m_schluesselwort;
    dlg.m_bSuchmodus = true;
    dlg.m_csTitel = QString();
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_kriterien.m_schluesselwort = dlg.m_csText;
    m_pSchluesselwort->setText(m_kriterien.m_schluesselwort);
}

void CDlgSearch::OnRechner()
{
    Rechner::starten(m_strRechner);
}

// Each failed check shows its message and returns before the settings are written and before the
// base class is reached, so a refused input is neither stored nor searched.
void CDlgSearch::OnOK()
{
    datenHolen();
    const TextSuchKriterien& k = m_kriterien;
    if (!k.m_hochformat && !k.m_querformat && !k.m_quadratisch) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BILDFORMAT_FEHLT);
        return;
    }
    COleDateTime von;
    COleDateTime bis;
    // Pairs each text with its edit, so that the loop can put the focus on the date that failed.
    const std::pair<const QString*, QLineEdit*> daten[2]
        = { { &k.m_datumVon, m_pDatumVon }, { &k.m_datumBis, m_pDatumBis } };
    COleDateTime* const ziele[2] = { &von, &bis };
    for (int i = 0; i < 2; ++i) {
        // An empty date is no bound and no error. Its COleDateTime then stays unset, which is why
        // the comparison below asks for both texts first.
        if (daten[i].first->isEmpty() || CUtil::ParseDatum(*daten[i].first, *ziele[i]))
            continue;
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATUMSFORMAT_FALSCH);
        daten[i].second->setFocus();
        return;
    }
    // One open end is allowed, and so is the same day twice: 01.05.2020 to 01.05.2020 passes,
    // 02.05.2020 to 01.05.2020 is refused.
    if (!k.m_datumVon.isEmpty() && !k.m_datumBis.isEmpty() && bis < von) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATUM_VON_GROESSER);
        return;
    }
    if (!CheckDatenbankAuswahl())
        return;
    // Reached only with checked criteria, so the next opening never reads back a set that was
    // refused here.
    WriteSettings();
    PrepareSearch();
    SearchDialogBase::OnOK();
}
