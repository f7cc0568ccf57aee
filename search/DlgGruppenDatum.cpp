/*
 * Changes the date of the marked pictures, either by giving them all one date, by shifting each by
 * a span, or by taking a date from each file's metadata. DoModal fills the widgets from the first
 * marked picture, and edits then flow from the widgets through DatenHolen into m_str, from there
 * into PruefeDatum and on to the preview. Both run buttons pass a callback that decides per
 * picture to the local function ausfuehren, which writes everything in one transaction. A date is
 * set in memory before it is written, so the old one is kept until the commit has succeeded and is
 * put back on failure.
 */
#include "search/DlgGruppenDatum.h"

#include "core/db/Kuvo.h"
#include "core/db/SqliteOpen.h"
#include "core/db/TexteSchreiber.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/exif/PropertyItems.h"
#include "resources/DialogIds.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/dialogs/ControlName.h"

#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <functional>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

/// The date as the dialog shows it (two blanks between date and time).
const QString kFormat = u"%d.%m.%Y  %H:%M:%S"_s;

/// A field's text as a whole number the way the C library's atoi reads it: leading blanks, a
/// sign and the digits that follow; anything else (or nothing) reads as 0.
qint64 zahlVon(const QString& strText)
{
    // For example " -12x" gives -12, while "abc" and "+-5" both give 0. The caller cannot tell a
    // typed 0 from unreadable text.
    const QString s = strText.trimmed();
    qsizetype i = 0;
    bool bMinus = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        bMinus = s[i++] == u'-';
    qint64 n = 0;
    // No further digit is taken once n has reached 1'000'000'000'000, so a result has at most 13
    // digits. That bound lets PruefeDatum multiply a day count by 86400 and stay below 8.7e17,
    // well inside qint64.
    for (; i < s.size() && s[i].isDigit() && n < 1'000'000'000'000LL; ++i)
        n = n * 10 + s[i].digitValue();
    return bMinus ? -n : n;
}

// Label, length limit and focus hints of one input field; an nMaxZeichen of 0 means that no limit
// is set.
struct FeldDef
{
    const char16_t* pszLabel;
    int nMaxZeichen;
    int nHinweis0; ///< hint in kind 0
    int nHinweis1; ///< hint in kind 1
};
// Indexed by field number, so the order must match TAG to SEKUNDE and the control ids counted up
// from IDC_TAG. The fields that also serve as a shift carry no length limit, which leaves room for
// a sign and large amounts.
constexpr FeldDef kFelder[CDlgGruppenDatum::FELDER] = {
    { u"Tag(e)", 0, Res::IDS_HINWEIS_TAG, Res::IDS_HINWEIS_TAGE },
    { u"Monat", 2, Res::IDS_HINWEIS_MONAT, Res::IDS_HINWEIS_MONAT },
    { u"Jahr", 4, Res::IDS_HINWEIS_JAHR, Res::IDS_HINWEIS_JAHR },
    { u"Stunde(n)", 0, Res::IDS_HINWEIS_STUNDE, Res::IDS_HINWEIS_STUNDEN },
    { u"Minute(n)", 0, Res::IDS_HINWEIS_MINUTE, Res::IDS_HINWEIS_MINUTEN },
    { u"Sekunde(n)", 0, Res::IDS_HINWEIS_SEKUNDE, Res::IDS_HINWEIS_SEKUNDEN },
};

/// The radios of the property dates and the short names the error list uses.
struct EigenschaftDef
{
    const char16_t* pszLabel;
    const char16_t* pszName;
};
// Runs parallel to kTags: the chosen radio's index picks the name here and the tag there, so both
// tables must be reordered together.
constexpr EigenschaftDef kEigenschaften[3] = {
    { u"Digitalisierungsdatum (ExifDTDigitized)  - Das ist der Standard",
        u"Digitalisierungsdatum (ExifDTDigitized)" },
    { u"Datum der Originaldatei (ExifDTOrig)", u"Datum der Originaldatei (ExifDTOrig)" },
    { u"Herstellungsdatum (DateTime)", u"Herstellungsdatum (DateTime)" },
};

// Starts from the label's own palette, so only the text colour changes and the other roles stay as
// they were.
void faerben(QLabel* pLabel, QRgb farbe)
{
    QPalette pal = pLabel->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(farbe));
    pLabel->setPalette(pal);
    pLabel->setAutoFillBackground(false);
}

/// An error-list line: `strZeile`, then what the held boxes and the writer said.
QString mitGrund(QString strZeile, const MessageHold& halten, const QString& strFehler)
{
    // The held texts may contain line breaks; simplified() folds them into single blanks so that
    // the entry stays on one line.
    const QString strGrund = halten.heldTexts().join(u' ').simplified();
    if (!strGrund.isEmpty())
        strZeile += u' ' + strGrund;
    if (!strFehler.isEmpty())
        strZeile += u' ' + strFehler;
    return strZeile;
}

// Fills the string resource `nId` with the picture's key and description, in that order.
QString bildZeile(int nId, const CBild& bild)
{
    return StringTable::format(nId, { bild.m_nKey, bild.GetText(CBild::TEXT_BESCHREIBUNG) });
}

} // namespace

CDlgGruppenDatum::CDlgGruppenDatum(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(IDD));
    setWindowTitle(u"Gruppendatum"_s);
    Aufbauen();
}

CDlgGruppenDatum::~CDlgGruppenDatum() = default;

// Creates and connects the widgets but fills in no picture data; that is left to InitDialog. The
// slots are connected last, when every widget they touch exists.
void CDlgGruppenDatum::Aufbauen()
{
    auto* pTitel = new CMyStaticTitel(u"Das Bilddatum wird in allen markierten Bilder geändert."_s, this);
    pTitel->setObjectName(ctlName(IDC_TITEL));

    auto* pArt = new QGroupBox(u"Art der Änderung"_s, this);
    // Radio buttons exclude each other within one parent. These two sit in pArt and the three
    // property radios in another group box, so each group keeps its own choice.
    m_arten[0] = new QRadioButton(u"Allen Bildern das gleiche Bilddatum zuweisen"_s, pArt);
    m_arten[0]->setObjectName(ctlName(IDC_ART_DATUM));
    m_arten[1] = new QRadioButton(u"Das Bilddatum um einen Wert korrigieren  (hinzuaddieren)"_s, pArt);
    m_arten[1]->setObjectName(ctlName(IDC_ART_KORREKTUR));
    auto* art = new QVBoxLayout(pArt);
    art->addWidget(m_arten[0]);
    art->addWidget(m_arten[1]);

    auto* felder = new QGridLayout;
    felder->setHorizontalSpacing(8);
    for (int i = 0; i < FELDER; ++i) {
        auto* pLabel = new QLabel(QString::fromUtf16(kFelder[i].pszLabel), this);
        auto* pEdit = new QLineEdit(this);
        pEdit->setObjectName(ctlName(IDC_TAG + i));
        if (kFelder[i].nMaxZeichen > 0)
            pEdit->setMaxLength(kFelder[i].nMaxZeichen);
        pEdit->setFixedWidth(pEdit->fontMetrics().horizontalAdvance(u"-00000"_s) + 12);
        // The focus events of the fields go through eventFilter, which shows and clears the hint.
        pEdit->installEventFilter(this);
        pLabel->setBuddy(pEdit);
        felder->addWidget(pLabel, 0, i);
        felder->addWidget(pEdit, 1, i);
        m_edits[size_t(i)] = pEdit;
        // textChanged also fires for setText from code. While m_bFuellen is set the preview is
        // skipped, because it would read half-filled fields back into m_str.
        connect(pEdit, &QLineEdit::textChanged, this, [this] {
            if (!m_bFuellen)
                Vorschau();
        });
    }

    auto* pErgebnisLabel = new QLabel(u"Ergebnis"_s, this);
    m_pErgebnis = new QLabel(this);
    m_pErgebnis->setObjectName(ctlName(IDC_ERGEBNIS));
    auto* pBeispielLabel = new QLabel(u"Zum Beispiel hat das erste markierte Bild das Bilddatum: "_s, this);
    pBeispielLabel->setObjectName(ctlName(IDC_LABEL_BEISPIEL));
    m_beispiele[0] = new QLabel(this);
    m_beispiele[0]->setObjectName(ctlName(IDC_BEISPIEL));
    m_pHinweis = new QLabel(this);
    m_pHinweis->setObjectName(ctlName(IDC_HINWEIS));
    m_pHinweis->setMinimumHeight(m_pHinweis->fontMetrics().height() + 4);
    auto* pAusfuehren = new QPushButton(u"Ausführen"_s, this);
    pAusfuehren->setObjectName(ctlName(IDC_AUSFUEHREN));
    auto* ergebnis = new QGridLayout;
    ergebnis->addWidget(pErgebnisLabel, 0, 0);
    ergebnis->addWidget(m_pErgebnis, 0, 1);
    ergebnis->addWidget(pBeispielLabel, 1, 0);
    ergebnis->addWidget(m_beispiele[0], 1, 1);
    ergebnis->setColumnStretch(1, 1);
    auto* ausfuehren = new QHBoxLayout;
    ausfuehren->addWidget(m_pHinweis, 1);
    ausfuehren->addWidget(pAusfuehren);

    auto* pEigenschaft
        = new QGroupBox(u"Das Datum aus den Bildeigenschaften übernehmen (falls vorhanden)"_s, this);
    auto* eigenschaft = new QGridLayout(pEigenschaft);
    auto* pEigenschaftenLabel
        = new QLabel(u"Zum Beispiel hat das erste markierte Bild die Bildeigenschaften:"_s, pEigenschaft);
    pEigenschaftenLabel->setObjectName(ctlName(IDC_LABEL_EIGENSCHAFTEN));
    eigenschaft->addWidget(pEigenschaftenLabel, 0, 1);
    for (int i = 0; i < 3; ++i) {
        m_eigenschaften[size_t(i)]
            = new QRadioButton(QString::fromUtf16(kEigenschaften[i].pszLabel), pEigenschaft);
        m_eigenschaften[size_t(i)]->setObjectName(ctlName(IDC_EIGENSCHAFT + i));
        // Slot 0 of m_beispiele shows the picture's own date, so the example for property i goes
        // to slot i + 1.
        m_beispiele[size_t(i) + 1] = new QLabel(pEigenschaft);
        m_beispiele[size_t(i) + 1]->setObjectName(ctlName(IDC_BEISPIEL_EIGENSCHAFT + i));
        eigenschaft->addWidget(m_eigenschaften[size_t(i)], i + 1, 0);
        eigenschaft->addWidget(m_beispiele[size_t(i) + 1], i + 1, 1);
    }
    QFont fett = m_eigenschaften[0]->font();
    fett.setBold(true);
    m_eigenschaften[0]->setFont(fett);
    auto* pAusfuehrenEigenschaft = new QPushButton(u"Ausführen"_s, pEigenschaft);
    pAusfuehrenEigenschaft->setObjectName(ctlName(IDC_AUSFUEHREN_EIGENSCHAFT));
    eigenschaft->addWidget(pAusfuehrenEigenschaft, 3, 2, Qt::AlignRight);
    eigenschaft->setColumnStretch(1, 1);

    m_pFortschritt = new QProgressBar(this);
    m_pFortschritt->setObjectName(ctlName(IDC_FORTSCHRITT));
    // A range of 0 to 0 would turn the bar into a moving busy display, hence the maximum of 1
    // while idle.
    m_pFortschritt->setRange(0, 1);
    m_pFortschritt->setValue(0);
    m_pFortschritt->setTextVisible(false);

    auto* pRuecksetzen = new QPushButton(u"Rücksetzen"_s, this);
    pRuecksetzen->setObjectName(ctlName(IDC_RUECKSETZEN));
    auto* pSchliessen = new QPushButton(u"Fenster schließen"_s, this);
    pSchliessen->setObjectName(ctlName(2));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(pRuecksetzen);
    knoepfe->addStretch(1);
    knoepfe->addWidget(pSchliessen);

    // Enter must not run or close anything: no button is pressed by it.
    for (QPushButton* p : { pAusfuehren, pAusfuehrenEigenschaft, pRuecksetzen, pSchliessen }) {
        p->setAutoDefault(false);
        p->setDefault(false);
    }

    for (QLabel* p : { m_pErgebnis, m_beispiele[0], m_beispiele[1], m_beispiele[2], m_beispiele[3],
             pBeispielLabel, pEigenschaftenLabel })
        faerben(p, kDunkelblau);
    faerben(m_pHinweis, kDunkelgruen);

    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(8, 8, 8, 8);
    alles->setSpacing(8);
    alles->addWidget(pTitel);
    alles->addWidget(pArt);
    alles->addLayout(felder);
    alles->addLayout(ergebnis);
    alles->addLayout(ausfuehren);
    alles->addWidget(pEigenschaft);
    alles->addWidget(m_pFortschritt);
    alles->addLayout(knoepfe);

    // clicked is not emitted by setChecked, so selecting a radio from code does not run the rule;
    // InitDialog calls ArtRegel itself for that reason.
    connect(m_arten[0], &QRadioButton::clicked, this, &CDlgGruppenDatum::ArtRegel);
    connect(m_arten[1], &QRadioButton::clicked, this, &CDlgGruppenDatum::ArtRegel);
    connect(pAusfuehren, &QPushButton::clicked, this, &CDlgGruppenDatum::OnAusfuehren);
    connect(pAusfuehrenEigenschaft, &QPushButton::clicked, this, &CDlgGruppenDatum::OnAusfuehrenEigenschaft);
    connect(pRuecksetzen, &QPushButton::clicked, this, &CDlgGruppenDatum::OnRuecksetzen);
    connect(pSchliessen, &QPushButton::clicked, this, &CDlgGruppenDatum::reject);
}

// Collects the marked pictures in list order, and nothing when no list is set. The pointers still
// belong to the list, which must therefore outlive their use. Each run calls this again and so
// works on the marks as they are at that moment.
std::vector<CBild*> CDlgGruppenDatum::Markierte() const
{
    std::vector<CBild*> markiert;
    if (m_pBilder)
        for (CBild* pBild : *m_pBilder)
            if (pBild->m_nFlags & CBild::FLAG_SELECTED)
                markiert.push_back(pBild);
    return markiert;
}

void CDlgGruppenDatum::InitDialog()
{
    m_pErgebnis->clear();
    m_pHinweis->clear();
    m_nArt = 0;
    m_nEigenschaft = 0;
    const std::vector<CBild*> markiert = Markierte();
    const CBild* pErstes = markiert.empty() ? nullptr : markiert.front();
    // Kept as the starting point of the preview in kind 1; without a marked picture it is null and
    // the preview stays blank.
    m_ErstesDatum = pErstes ? pErstes->m_Datum : COleDateTime::Null();
    m_beispiele[0]->setText(m_ErstesDatum.Format(kFormat));
    m_nAnzahl = int(markiert.size());
    setWindowTitle(StringTable::format(Res::IDS_GRUPPENDATUM_TITEL, { m_nAnzahl }));
    m_str[TAG] = m_ErstesDatum.Format(u"%d"_s);
    m_str[MONAT] = m_ErstesDatum.Format(u"%m"_s);
    m_str[JAHR] = m_ErstesDatum.Format(u"%Y"_s);
    m_str[STUNDE] = m_ErstesDatum.Format(u"%H"_s);
    m_str[MINUTE] = m_ErstesDatum.Format(u"%M"_s);
    m_str[SEKUNDE] = m_ErstesDatum.Format(u"%S"_s);
    // The example property dates come from the file's metadata alone.
    PropertyItemList items;
    if (pErstes) {
        const QString strPfad = pErstes->GetBildPath();
        if (!strPfad.isEmpty())
            items = PropertyItems::read(strPfad);
    }
    for (size_t i = 0; i < kTags.size(); ++i) {
        // A scratch picture receives the property date, so the marked picture is not altered just
        // to show an example. If the property yields no date, the "not present" text loaded here
        // remains.
        CBild probe;
        QString strText = StringTable::load(Res::IDS_NICHT_VORHANDEN);
        if (probe.SetDatumFromProperty(kTags[i], items))
            strText = probe.m_Datum.Format(kFormat);
        m_beispiele[i + 1]->setText(strText);
    }
    // The order matters: ArtRegel reads the widgets back into the members, so they have to be
    // filled first.
    DatenSetzen();
    ArtRegel();
}

// Call this rather than exec() directly, because exec() alone would show the fields and examples
// without refilling them from the current marks.
int CDlgGruppenDatum::DoModal()
{
    InitDialog();
    return exec();
}

// Copies the widgets into m_str, m_nArt and m_nEigenschaft. PruefeDatum and the run handlers look
// only at these members, so this has to run before them.
void CDlgGruppenDatum::DatenHolen()
{
    for (int i = 0; i < FELDER; ++i)
        m_str[size_t(i)] = m_edits[size_t(i)]->text();
    m_nArt = m_arten[1]->isChecked() ? 1 : 0;
    m_nEigenschaft = 0;
    for (int i = 0; i < 3; ++i)
        if (m_eigenschaften[size_t(i)]->isChecked())
            m_nEigenschaft = i;
}

void CDlgGruppenDatum::DatenSetzen()
{
    // Without the flag, the first setText would trigger Vorschau, whose DatenHolen would overwrite
    // the strings not yet shown with the old contents of their fields.
    m_bFuellen = true;
    for (int i = 0; i < FELDER; ++i)
        m_edits[size_t(i)]->setText(m_str[size_t(i)]);
    m_arten[size_t(m_nArt)]->setChecked(true);
    m_eigenschaften[size_t(m_nEigenschaft)]->setChecked(true);
    m_bFuellen = false;
}

// Works on m_str and m_nArt. Kind 1 fills only `spanne` and always succeeds; kind 0 fills only
// `datum`. With `bMelden` false an invalid date still returns true, so the caller must test it;
// with true, a message appears and the result is false.
bool CDlgGruppenDatum::PruefeDatum(COleDateTime& datum, Spanne& spanne, bool bMelden) const
{
    std::array<qint64, FELDER> n {};
    for (size_t i = 0; i < n.size(); ++i)
        n[i] = zahlVon(m_str[i]);
    if (m_nArt == 1) {
        // Empty fields count as 0 and signs may be mixed: day 1 with hour -2 gives (1 * 24 - 2) *
        // 3600 = 79200 seconds. Month and year have no fixed length in seconds and are left out.
        spanne.nSekunden = ((n[TAG] * 24 + n[STUNDE]) * 60 + n[MINUTE]) * 60 + n[SEKUNDE];
        return true;
    }
    // Six empty fields mean that nothing was entered, so there is no message, no preview and no
    // run.
    if (std::all_of(m_str.cbegin(), m_str.cend(), [](const QString& s) { return s.isEmpty(); }))
        return false;
    // The program's one rule for typed two-digit years.
    if (!m_str[JAHR].isEmpty() && n[JAHR] >= 0 && n[JAHR] < 100)
        n[JAHR] += n[JAHR] <= 30 ? 2000 : 1900;
    // Limits the value before the cast to int, where a huge number could otherwise wrap round to a
    // plausible one. Every negative becomes -1, and whether the parts form a date is left to
    // COleDateTime.
    const auto teil = [](qint64 w) { return int(std::clamp<qint64>(w, -1, 100000)); };
    datum = COleDateTime(
        teil(n[JAHR]), teil(n[MONAT]), teil(n[TAG]), teil(n[STUNDE]), teil(n[MINUTE]), teil(n[SEKUNDE]));
    if (bMelden && !datum.isValid()) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_DATUM_FALSCH);
        return false;
    }
    return true;
}

// Moves a date by whole seconds, counted as a day number times 86400 plus the time of day. A date
// that is not valid comes back unchanged, and a result too far away comes back as invalid, so
// callers must test it.
COleDateTime CDlgGruppenDatum::Verschoben(const COleDateTime& datum, const Spanne& spanne)
{
    if (!datum.isValid())
        return datum;
    // Whole seconds, so a shift never rounds a time into the next second.
    constexpr qint64 kTag = 86400;
    const qint64 nSek = OleDate::daysFromCivil(datum.GetYear(), datum.GetMonth(), datum.GetDay()) * kTag
        + datum.GetHour() * 3600 + datum.GetMinute() * 60 + datum.GetSecond() + spanne.nSekunden;
    qint64 nTage = nSek / kTag;
    qint64 nRest = nSek % kTag;
    // C++ division rounds towards zero, so a negative sum needs correcting. For nSek = -1 the
    // quotient is 0 and the remainder -1, which becomes day -1 with 86399 seconds, that is
    // 23:59:59 of the day before.
    if (nRest < 0) {
        nRest += kTag;
        --nTage;
    }
    // Far beyond any date a picture can carry: invalid.
    if (nTage < -5'000'000 || nTage > 5'000'000) {
        COleDateTime ungueltig;
        ungueltig.SetStatus(COleDateTime::invalid);
        return ungueltig;
    }
    int nJahr = 0;
    int nMonat = 0;
    int nTag = 0;
    OleDate::civilFromDays(nTage, nJahr, nMonat, nTag);
    // The remainder lies between 0 and 86399; 5400, for instance, splits into 1 hour, 30 minutes
    // and 0 seconds.
    return COleDateTime(nJahr, nMonat, nTag, int(nRest / 3600), int(nRest % 3600 / 60), int(nRest % 60));
}

// Locks month and year in kind 1, where PruefeDatum ignores them, and refreshes the preview. The
// kind is read from the radios first, since the fields are enabled according to m_nArt.
void CDlgGruppenDatum::ArtRegel()
{
    DatenHolen();
    Edit(MONAT)->setEnabled(m_nArt != 1);
    Edit(JAHR)->setEnabled(m_nArt != 1);
    Vorschau();
}

void CDlgGruppenDatum::Vorschau()
{
    DatenHolen();
    COleDateTime datum;
    Spanne spanne;
    QString strText;
    // Runs on every keystroke, so no message box may appear; an invalid date is reported in the
    // result label instead.
    if (PruefeDatum(datum, spanne, false)) {
        if (m_nArt == 1)
            datum = Verschoben(m_ErstesDatum, spanne);
        // Three outcomes: a valid date is formatted, a null one (a shift without a dated first
        // picture) shows nothing, and any other shows the error text.
        strText = datum.isValid() ? datum.Format(kFormat)
            : datum.isNull()      ? QString()
                                  : StringTable::load(Res::IDS_DATUM_FALSCH);
    }
    m_pErgebnis->setText(strText);
}

bool CDlgGruppenDatum::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (int i = 0; i < FELDER; ++i) {
            if (watched != m_edits[size_t(i)])
                continue;
            // When the focus moves between two fields, the old one loses it before the new one
            // gains it, so this clearing does not wipe out the new hint.
            if (event->type() == QEvent::FocusOut) {
                m_pHinweis->clear();
            } else {
                const int nArt = m_arten[1]->isChecked() ? 1 : 0;
                m_pHinweis->setText(
                    StringTable::load(nArt == 1 ? kFelder[i].nHinweis1 : kFelder[i].nHinweis0));
            }
        }
    }
    // The event is passed on in every case, so the edit still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

// Empties the six fields but keeps both radio choices. The closing ArtRegel makes up for the
// previews held back here: blank in kind 0, the first picture's unshifted date in kind 1.
void CDlgGruppenDatum::OnRuecksetzen()
{
    m_str.fill(QString());
    m_bFuellen = true;
    for (int i = 0; i < FELDER; ++i)
        m_edits[size_t(i)]->setText(QString());
    m_bFuellen = false;
    ArtRegel();
}

namespace {

/// What a run of "Ausführen" does with one marked picture.
enum class Schritt {
    Schreiben, ///< write the new date
    Lassen, ///< leave it as it is, nothing to say (an undated picture in kind 1)
    Uebersprungen, ///< leave it and list why
};

/// The run of both "Ausführen" buttons: one transaction over the marked pictures, the new
/// date of each from `bestimme`; the error list names what was skipped or not written.
void ausfuehren(CKuvo& kuvo, const std::vector<CBild*>& markiert, QProgressBar& fortschritt,
    const std::function<Schritt(CBild&, COleDateTime&, QString&)>& bestimme)
{
    CMyWaitCursor warten;
    fortschritt.setRange(0, std::max(1, int(markiert.size())));
    fortschritt.setValue(0);
    CRueckmeldung& rueck = Rueckmeldung();
    rueck.FehlerListeLeeren();
    // Without a transaction nothing is touched, neither in the database nor in the pictures.
    if (!kuvo.BeginTransaction())
        return;
    CTexteSchreiber schreiber(kuvo, CTexteSchreiber::DATUM);
    // Old date of each picture whose write has been accepted so far. It serves to undo the change
    // in memory, and its size is the number of written pictures in the closing line.
    std::unordered_map<CBild*, COleDateTime> geschrieben;
    int nUebersprungen = 0;
    int nFehler = 0;
    // Limits how often the bar is redrawn: 1000 pictures give a step of 10 and so 100 updates,
    // while fewer than 200 update it for each picture. The last picture always fills the bar.
    const size_t nSchritt = std::max<size_t>(1, markiert.size() / 100);
    for (size_t k = 0; k < markiert.size(); ++k) {
        CBild& bild = *markiert[k];
        COleDateTime neu;
        QString strZeile;
        switch (bestimme(bild, neu, strZeile)) {
        case Schritt::Lassen:
            break;
        case Schritt::Uebersprungen:
            ++nUebersprungen;
            rueck.AddFehlerZeile(strZeile);
            break;
        case Schritt::Schreiben: {
            const COleDateTime alt = bild.m_Datum;
            // The writer is handed the picture itself, so the new date must be in it before the
            // call; on failure the old one returns at once.
            bild.SetDatum(neu);
            MessageHold halten;
            if (neu.isValid() && schreiber.Schreiben(bild, nullptr)) {
                geschrieben.emplace(&bild, alt);
            } else {
                bild.SetDatum(alt);
                ++nFehler;
                // While the database is locked the same cause would be listed for picture after
                // picture; they are only counted here, and one line after the loop names the lock.
                if (!schreiber.Gesperrt())
                    rueck.AddFehlerZeile(mitGrund(bildZeile(Res::IDS_DATUM_SORTNR_NICHT_GESPEICHERT, bild),
                        halten, schreiber.Fehler()));
            }
            break;
        }
        }
        if ((k + 1) % nSchritt == 0 || k + 1 == markiert.size())
            fortschritt.setValue(int(k + 1));
    }
    // Has to run before the commit, as the writer can still report failures here, even for
    // pictures already accepted. Those get their old date back and leave `geschrieben`, so a
    // failed commit does not count them a second time.
    schreiber.Abschliessen([&](CBild& bild, const QString& strFehler) {
        const auto it = geschrieben.find(&bild);
        if (it != geschrieben.end()) {
            bild.SetDatum(it->second);
            geschrieben.erase(it);
        }
        ++nFehler;
        if (!schreiber.Gesperrt()) {
            QString strZeile = bildZeile(Res::IDS_DATUM_SORTNR_NICHT_GESPEICHERT, bild);
            if (!strFehler.isEmpty())
                strZeile += u' ' + strFehler;
            rueck.AddFehlerZeile(strZeile);
        }
    });
    if (schreiber.Gesperrt())
        rueck.AddFehlerZeile(
            StringTable::format(Res::IDS_GRUPPENTEXTE_GESPERRT, { kSqliteBusyTimeoutMs / 1000 }));
    {
        MessageHold halten;
        if (!kuvo.CommitTransaction()) {
            // Nothing of it is stored: the pictures in memory show what the database holds.
            for (const auto& [pBild, alt] : geschrieben)
                pBild->SetDatum(alt);
            // All accepted pictures now count as errors: with 10 accepted and 1 skipped, the
            // closing line reports 0 of 11 written, 1 skipped and 10 errors.
            nFehler += int(geschrieben.size());
            geschrieben.clear();
            rueck.AddFehlerZeile(mitGrund(StringTable::load(Res::IDS_AENDERUNGEN_VERWORFEN), halten, {}));
        }
    }
    // Pictures left as they are appear in neither counter, so the numbers need not add up to the
    // total. If nothing was skipped or failed, this line is omitted.
    if (nUebersprungen > 0 || nFehler > 0)
        rueck.AddFehlerZeile(StringTable::format(Res::IDS_GRUPPENDATUM_BILANZ,
            { int(geschrieben.size()), int(markiert.size()), nUebersprungen, nFehler }));
    rueck.ZeigeFehlerListe();
}

} // namespace

void CDlgGruppenDatum::OnAusfuehren()
{
    DatenHolen();
    if (!m_pKuvo || !m_pBilder)
        return;
    COleDateTime datum;
    Spanne spanne;
    if (!PruefeDatum(datum, spanne, true))
        return;
    const int nArt = m_nArt;
    // The callback may refer to the local variables because ausfuehren finishes all pictures
    // before it returns.
    ausfuehren(*m_pKuvo, Markierte(), *m_pFortschritt, [&](CBild& bild, COleDateTime& neu, QString&) {
        if (nArt == 0) {
            neu = datum;
            return Schritt::Schreiben;
        }
        // An undated picture stays undated.
        if (!bild.m_Datum.isValid())
            return Schritt::Lassen;
        // Each picture is shifted from its own date, so the intervals between pictures are kept. A
        // result out of range is invalid, and ausfuehren then counts it as an error without
        // writing it.
        neu = Verschoben(bild.m_Datum, spanne);
        return Schritt::Schreiben;
    });
}

void CDlgGruppenDatum::OnAusfuehrenEigenschaft()
{
    DatenHolen();
    if (!m_pKuvo || !m_pBilder)
        return;
    // Tag and name are fixed once from the chosen radio, so the whole run reads the same property.
    const quint32 nTag = kTags[size_t(m_nEigenschaft)];
    const QString strName = QString::fromUtf16(kEigenschaften[m_nEigenschaft].pszName);
    ausfuehren(
        *m_pKuvo, Markierte(), *m_pFortschritt, [&](CBild& bild, COleDateTime& neu, QString& strZeile) {
            // Only the metadata of the file are read, never its pixels.
            const QString strPfad = bild.GetBildPath();
            if (strPfad.isEmpty() || !QFileInfo(strPfad).isFile()) {
                strZeile = StringTable::format(Res::IDS_DATUM_KEINE_DATEI,
                    { bild.m_nKey, bild.GetText(CBild::TEXT_BESCHREIBUNG), strPfad });
                return Schritt::Uebersprungen;
            }
            // SetDatumFromProperty puts the date straight into the picture. It is copied to `neu`
            // and the old one restored, because ausfuehren takes the picture's current date as the
            // one to return to on failure; without this step it would remember the new date as the
            // old.
            const COleDateTime alt = bild.m_Datum;
            const bool bGefunden = bild.SetDatumFromProperty(nTag, PropertyItems::read(strPfad));
            neu = bild.m_Datum;
            bild.SetDatum(alt);
            if (!bGefunden) {
                strZeile = StringTable::format(Res::IDS_DATUM_KEINE_EIGENSCHAFT,
                    { bild.m_nKey, bild.GetText(CBild::TEXT_BESCHREIBUNG), strName });
                return Schritt::Uebersprungen;
            }
            return Schritt::Schreiben;
        });
}
