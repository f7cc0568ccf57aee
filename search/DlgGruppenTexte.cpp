/*
 * Edits several texts and one flag of many pictures at once and stores the result in a single
 * database transaction. InitDialog folds the marked pictures into one text per field plus a
 * same-or-different flag; the controls then collect changes in m_bGeaendert, and accept() runs
 * DatenHolen and Schreiben. Schreiben alters a picture in memory first and then hands it to
 * CTexteSchreiber, keeping a Vorher record with which zurueck restores it when the write or the
 * COMMIT fails. Arrays indexed by field share the order of Felder(); m_bGleich and m_bGeaendert
 * have one more entry at the end for the flag.
 */
#include "search/DlgGruppenTexte.h"

#include "core/db/Kuvo.h"
#include "core/db/SqliteOpen.h"
#include "core/db/TexteSchreiber.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "core/search/TextTreeDatei.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/DlgGruppenTexteAnzeigen.h"
#include "search/DlgTextTreeAuswahl.h"
#include "search/SucheIds.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/DlgZoom.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// A multi-line text as the record keeps it (CR LF) from the edit's LF breaks, and back.
QString zuRecordText(QString strText)
{
    // Expects bare LF breaks, as toPlainText delivers them; a text that already has CR LF would
    // end up with CR CR LF.
    strText.replace(u'\n', u"\r\n"_s);
    return strText;
}

QString zuFeldText(QString strText)
{
    // Pairs go first, single CRs second: the other way round "a\r\nb" would become "a\n\nb", with
    // an extra empty line.
    strText.replace(u"\r\n"_s, u"\n"_s);
    strText.replace(u'\r', u'\n');
    return strText;
}

/// The texts of the changed fields and the flags of one picture before OK changed it.
struct Vorher
{
    // Borrowed from the list. In `texte` only the entries of changed fields are filled; the others
    // stay null and must not be written back.
    CBild* pBild;
    std::array<QString, CDlgGruppenTexte::TEXT_FELDER> texte;
    quint32 nFlags;
};

/// Puts back the fields `geaendert` names and the flags.
void zurueck(const Vorher& v, const std::array<bool, CDlgGruppenTexte::TEXT_FELDER + 1>& geaendert)
{
    // `geaendert` must be the same flags the record was filled with, or null texts would overwrite
    // good ones. Its last entry is not looked at, because the flag word is put back whole.
    const auto& felder = CDlgGruppenTexte::Felder();
    for (size_t i = 0; i < felder.size(); ++i)
        if (geaendert[i])
            v.pBild->SetText(v.texte[i], felder[i].nSlot);
    v.pBild->m_nFlags = v.nFlags;
}

/// An error-list line: `strZeile`, then what the held boxes said, on one line.
QString mitGrund(const QString& strZeile, const MessageHold& halten)
{
    // The hold must still be alive here. simplified() also turns line breaks inside the messages
    // into single blanks, so the entry stays one line.
    const QString strGrund = halten.heldTexts().join(u' ').simplified();
    return strGrund.isEmpty() ? strZeile : strZeile + u' ' + strGrund;
}

} // namespace

const std::array<CDlgGruppenTexte::FeldDef, CDlgGruppenTexte::TEXT_FELDER>& CDlgGruppenTexte::Felder()
{
    // Rows must stand in the order of enum Feld, since callers index the table with its values.
    // nSlot also serves as a bit number in Schreiben's column mask.
    static const std::array<FeldDef, TEXT_FELDER> felder { {
        { 1472, 1000, CBild::TEXT_BESCHREIBUNG, u"Beschreibung", false },
        { 1473, 1004, CBild::TEXT_HERKUNFT, u"Herkunft", false },
        { 1474, 1006, CBild::TEXT_SUCH1, u"Suchbegriff 1", false },
        { 1475, 1007, CBild::TEXT_SUCH2, u"Suchbegriff 2", false },
        { 1476, 1056, CBild::TEXT_BEMERKUNG, u"Bemerkung", true },
        { 1483, 1057, CBild::TEXT_MEMO1, u"Schlüsselwort", true },
    } };
    return felder;
}

CDlgGruppenTexte::CDlgGruppenTexte(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(IDD));
    setWindowTitle(u"Gruppentexte"_s);
    setSizeGripEnabled(true);
    // Only the controls are built here. The texts wait for InitDialog, because the caller sets
    // m_pBilder after construction.
    Aufbauen();
}

CDlgGruppenTexte::~CDlgGruppenTexte() = default;

void CDlgGruppenTexte::Aufbauen()
{
    m_pTitel = new CMyStaticTitel(
        u"Texte, die nicht in allen markierten Bilder gleich sind, haben einen hellroten Hintergrund.\n"
        u"Texte, die in allen markierten Bildern gleich sind haben einen weißen Hintergrund."_s,
        this);
    m_pTitel->setObjectName(ctlName(IDC_TITEL));

    auto* raster = new QGridLayout;
    raster->setHorizontalSpacing(8);
    raster->setVerticalSpacing(5);
    const auto& felder = Felder();
    for (int i = 0; i < TEXT_FELDER; ++i) {
        const FeldDef& def = felder[size_t(i)];
        auto* pLabel = new QLabel(QString::fromUtf16(def.pszLabel), this);
        pLabel->setObjectName(ctlName(def.nLabel));
        QWidget* pEdit = nullptr;
        if (def.bMehrzeilig) {
            auto* pText = new QPlainTextEdit(this);
            pText->setTabChangesFocus(true);
            // Room for three text lines plus 12 pixels: a line spacing of 16 gives a height of 60.
            pText->setFixedHeight(pText->fontMetrics().lineSpacing() * 3 + 12);
            // textChanged also fires when the program sets a text. m_bFuellen keeps InitDialog's
            // own filling from counting as a change by the user.
            connect(pText, &QPlainTextEdit::textChanged, this, [this, i] {
                if (!m_bFuellen)
                    Geaendert(i);
            });
            pEdit = pText;
        } else {
            auto* pLine = new QLineEdit(this);
            connect(pLine, &QLineEdit::textChanged, this, [this, i] {
                if (!m_bFuellen)
                    Geaendert(i);
            });
            pEdit = pLine;
        }
        pEdit->setObjectName(ctlName(def.nEdit));
        pEdit->setMinimumWidth(420);
        // The filter lets the dialog note which field lost the focus last; OnZoom and OnAnzeigen
        // act on that field.
        pEdit->installEventFilter(this);
        pLabel->setBuddy(pEdit);
        m_labels[size_t(i)] = pLabel;
        m_edits[size_t(i)] = pEdit;
        raster->addWidget(pLabel, i, 0, Qt::AlignLeft | Qt::AlignTop);
        raster->addWidget(pEdit, i, 1);
    }
    // The keyword field is filled only through the chooser.
    static_cast<QPlainTextEdit*>(m_edits[SCHLUESSELWORT])->setReadOnly(true);
    m_pAuswahl = new QPushButton(u"S"_s, this);
    m_pAuswahl->setObjectName(ctlName(IDC_AUSWAHL));
    m_pAuswahl->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    raster->addWidget(m_pAuswahl, SCHLUESSELWORT, 2, Qt::AlignTop);
    m_pKurzfassung = new QCheckBox(u"Kurzfassung"_s, this);
    m_pKurzfassung->setObjectName(ctlName(IDC_KURZFASSUNG));
    raster->addWidget(m_pKurzfassung, TEXT_FELDER, 1, Qt::AlignLeft);
    raster->setColumnStretch(1, 1);

    auto* pGruppe = new QGroupBox(u"Ersetzen / Hinzufügen"_s, this);
    m_pErsetzen
        = new QRadioButton(u"Ersetzen (Der neu eingegebene Text ersetzt den vorhandenen Text)"_s, pGruppe);
    m_pErsetzen->setObjectName(ctlName(IDC_ERSETZEN));
    // Both radio buttons share the parent pGruppe, which makes them exclusive in Qt, so DatenHolen
    // needs to read only this one.
    m_pHinzufuegen
        = new QRadioButton(u"Hinzufügen (Der neu eingegebene Text wird zu dem bereits vorhandenem Text "
                           u"hinzugefügt; getrennt durch Leerzeichen)"_s,
            pGruppe);
    m_pHinzufuegen->setObjectName(ctlName(IDC_HINZUFUEGEN));
    auto* gruppe = new QVBoxLayout(pGruppe);
    gruppe->addWidget(m_pErsetzen);
    gruppe->addWidget(m_pHinzufuegen);

    m_pFortschritt = new QProgressBar(this);
    m_pFortschritt->setObjectName(ctlName(IDC_FORTSCHRITT));
    // With the value 0 this range shows an empty bar; a range of 0 to 0 would make Qt show a busy
    // indicator.
    m_pFortschritt->setRange(0, 1);
    m_pFortschritt->setValue(0);
    m_pFortschritt->setTextVisible(false);

    m_pZoom = new QPushButton(u"Zoom ..."_s, this);
    m_pZoom->setObjectName(ctlName(IDC_ZOOM));
    m_pAnzeigen = new QPushButton(u"Anzeigen..."_s, this);
    m_pAnzeigen->setObjectName(ctlName(IDC_ANZEIGEN));
    m_pOk = new QPushButton(u"OK"_s, this);
    m_pOk->setObjectName(ctlName(1));
    m_pOk->setDefault(true);
    auto* pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    pAbbrechen->setObjectName(ctlName(2));
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(8);
    zeile->addWidget(m_pZoom);
    zeile->addWidget(m_pAnzeigen);
    zeile->addStretch(1);
    zeile->addWidget(m_pOk);
    zeile->addWidget(pAbbrechen);

    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(8, 8, 8, 8);
    alles->setSpacing(8);
    alles->addWidget(m_pTitel);
    alles->addLayout(raster);
    alles->addWidget(pGruppe);
    alles->addWidget(m_pFortschritt);
    alles->addStretch(1);
    alles->addLayout(zeile);

    connect(m_pOk, &QPushButton::clicked, this, &CDlgGruppenTexte::accept);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgGruppenTexte::reject);
    // clicked is not emitted by setChecked, so this connection needs no m_bFuellen test.
    connect(m_pKurzfassung, &QCheckBox::clicked, this, [this] { Geaendert(KURZFASSUNG); });
    connect(m_pAuswahl, &QPushButton::clicked, this, &CDlgGruppenTexte::OnAuswahl);
    connect(m_pZoom, &QPushButton::clicked, this, &CDlgGruppenTexte::OnZoom);
    connect(m_pAnzeigen, &QPushButton::clicked, this, &CDlgGruppenTexte::OnAnzeigen);
}

QString CDlgGruppenTexte::FeldText(int nFeld) const
{
    QWidget* pEdit = Edit(nFeld);
    // Aufbauen creates just two kinds of edit, so whatever is not a QLineEdit can be cast to
    // QPlainTextEdit without a check.
    if (auto* pLine = qobject_cast<QLineEdit*>(pEdit))
        return pLine->text();
    return zuRecordText(static_cast<QPlainTextEdit*>(pEdit)->toPlainText());
}

// Outside InitDialog's filling, a text that differs from the shown one also marks the field as
// changed through textChanged. Setting the same text emits nothing for a line edit, which is why
// callers add Geaendert themselves.
void CDlgGruppenTexte::SetzeFeldText(int nFeld, const QString& strText)
{
    QWidget* pEdit = Edit(nFeld);
    if (auto* pLine = qobject_cast<QLineEdit*>(pEdit))
        pLine->setText(strText);
    else
        static_cast<QPlainTextEdit*>(pEdit)->setPlainText(zuFeldText(strText));
}

void CDlgGruppenTexte::InitDialog()
{
    CMyWaitCursor warten;
    const auto& felder = Felder();
    m_nAnzahl = 0;
    for (CMyUniqueStringArray& werte : m_werte)
        werte.RemoveAll();
    // Starts as "same" and can only fall to false during the walk, so with no marked picture no
    // field turns red.
    m_bGleich.fill(true);
    if (m_pBilder) {
        for (const CBild* pBild : *m_pBilder) {
            if (!(pBild->m_nFlags & CBild::FLAG_SELECTED))
                continue;
            const bool bKurz = pBild->m_nFlags & CBild::FLAG_MARKED;
            for (int i = 0; i < TEXT_FELDER; ++i) {
                const QStringView text = pBild->TextView(felder[size_t(i)].nSlot);
                // The first marked picture supplies the reference text that later ones are
                // compared with. For the texts A, A, B the field keeps A as reference, the third
                // picture sets m_bGleich to false, and m_werte ends up with A and B.
                if (m_nAnzahl == 0) {
                    m_csText[size_t(i)] = text.toString();
                    m_werte[size_t(i)].AddUnique(m_csText[size_t(i)]);
                    continue;
                }
                if (!m_werte[size_t(i)].Contains(text.toString()))
                    m_werte[size_t(i)].AddUnique(text.toString());
                if (m_bGleich[size_t(i)] && text != m_csText[size_t(i)])
                    m_bGleich[size_t(i)] = false;
            }
            if (m_nAnzahl == 0)
                m_bKurzfassung = bKurz;
            else if (bKurz != m_bKurzfassung)
                m_bGleich[KURZFASSUNG] = false;
            // Counted last, because a count of 0 is what identifies the first marked picture in
            // both tests above.
            ++m_nAnzahl;
        }
    }
    setWindowTitle(StringTable::format(Res::IDS_GRUPPENTEXTE_TITEL, { m_nAnzahl }));
    // Must wait until the walk is over: until then m_csText holds the reference for the
    // comparison.
    for (int i = 0; i < TEXT_FELDER; ++i)
        if (!m_bGleich[size_t(i)])
            m_csText[size_t(i)].clear();
    if (!m_bGleich[KURZFASSUNG])
        m_bKurzfassung = false;
    m_bGeaendert.fill(false);
    m_nModus = 0;

    // Without a keyword file the label, field and chooser button are hidden, but the field keeps
    // its index and its text, so loops over all fields need no special case.
    const bool bSchluesselwoerter
        = m_schluesselwortDatei ? m_schluesselwortDatei() : TextTreeDatei::ExistTextTreeFile();
    if (bSchluesselwoerter)
        Label(SCHLUESSELWORT)->setText(StringTable::load(Res::IDS_SCHLUESSELWORT));
    for (QWidget* w : { static_cast<QWidget*>(Label(SCHLUESSELWORT)), Edit(SCHLUESSELWORT),
             static_cast<QWidget*>(m_pAuswahl) })
        w->setVisible(bSchluesselwoerter);

    // From here to the reset below, text signals are ignored; otherwise opening the dialog would
    // already mark fields as changed.
    m_bFuellen = true;
    for (int i = 0; i < TEXT_FELDER; ++i)
        SetzeFeldText(i, m_csText[size_t(i)]);
    m_pKurzfassung->setChecked(m_bKurzfassung);
    m_pErsetzen->setChecked(true);
    m_bFuellen = false;
    // No field has lost the focus yet, so "Zoom ..." and "Anzeigen..." need a valid index to start
    // with.
    m_nLetztesFeld = BESCHREIBUNG;
    Einfaerben();
    // The suppressed signals never reached Geaendert, so the OK button has to be brought in line
    // with the cleared flags here.
    OkAktualisieren();
    Edit(BESCHREIBUNG)->setFocus();
}

int CDlgGruppenTexte::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgGruppenTexte::Einfaerben()
{
    // The red stays for the dialog's life, also once the user changed the field: it tells
    // that the pictures held different texts there.
    const QColor hellrot = QColor::fromRgb(kHellrot);
    for (int i = 0; i < TEXT_FELDER; ++i) {
        if (m_bGleich[size_t(i)])
            continue;
        QWidget* pEdit = Edit(i);
        // Works on a copy of the edit's own palette, so that its other colours stay as they are.
        QPalette pal = pEdit->palette();
        pal.setColor(QPalette::Base, hellrot);
        pEdit->setPalette(pal);
    }
    // The check box's style paints over its palette's window colour; a style sheet reaches it.
    if (!m_bGleich[KURZFASSUNG])
        m_pKurzfassung->setStyleSheet(u"QCheckBox { background-color: %1; }"_s.arg(hellrot.name()));
}

void CDlgGruppenTexte::Geaendert(int nFeld)
{
    // The mark is not taken back when the user types the old text again. Schreiben compares the
    // values anyway and then finds nothing to write for such a picture.
    m_bGeaendert[size_t(nFeld)] = true;
    OkAktualisieren();
}

void CDlgGruppenTexte::OkAktualisieren()
{
    bool bGeaendert = false;
    for (bool b : m_bGeaendert)
        bGeaendert = bGeaendert || b;
    m_pOk->setEnabled(bGeaendert);
}

bool CDlgGruppenTexte::eventFilter(QObject* watched, QEvent* event)
{
    // Only observes: the event always goes on to the base class. When a button takes the focus,
    // the field it came from is recorded before the button's click is handled.
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < TEXT_FELDER; ++i)
            if (watched == Edit(i))
                m_nLetztesFeld = i;
    }
    return QDialog::eventFilter(watched, event);
}

bool CDlgGruppenTexte::DatenHolen()
{
    for (int i = 0; i < TEXT_FELDER; ++i)
        m_csText[size_t(i)] = FeldText(i);
    m_bKurzfassung = m_pKurzfassung->isChecked();
    m_nModus = m_pHinzufuegen->isChecked() ? 1 : 0;
    // The loop stops before the keyword field, which has no length limit. size() counts a line
    // break of a multi-line text as two characters: 250 characters with 6 breaks make 262 and are
    // refused.
    for (int i = 0; i < SCHLUESSELWORT; ++i) {
        if (m_csText[size_t(i)].size() > kMaxZeichen) {
            Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN,
                u"Geben Sie nicht mehr als %1 Zeichen ein."_s.arg(kMaxZeichen));
            Edit(i)->setFocus();
            return false;
        }
    }
    return true;
}

void CDlgGruppenTexte::OnAuswahl()
{
    if (!DatenHolen())
        return;
    // The chooser works on a copy, so cancelling it leaves both the member and the control
    // unchanged.
    QString strText = m_csText[SCHLUESSELWORT];
    bool bOk = false;
    if (m_schluesselwortAuswahl) {
        bOk = m_schluesselwortAuswahl(strText, this);
    } else {
        CDlgTextTreeAuswahl dlg(this);
        dlg.m_csText = strText;
        dlg.m_bSuchmodus = false;
        dlg.m_csTitel = QString();
        bOk = dlg.DoModal() == QDialog::Accepted;
        strText = dlg.m_csText;
    }
    if (!bOk)
        return;
    m_csText[SCHLUESSELWORT] = strText;
    SetzeFeldText(SCHLUESSELWORT, strText);
    // Marks the field even when the confirmed choice equals the shown text. This matters where the
    // pictures differ and the user confirms the empty text.
    Geaendert(SCHLUESSELWORT);
}

void CDlgGruppenTexte::OnZoom()
{
    const int nFeld = m_nLetztesFeld;
    QWidget* pEdit = Edit(nFeld);
    const bool bMehrzeilig = Felder()[size_t(nFeld)].bMehrzeilig;
    bool bReadOnly = false;
    if (auto* pLine = qobject_cast<QLineEdit*>(pEdit))
        bReadOnly = pLine->isReadOnly();
    else
        bReadOnly = static_cast<QPlainTextEdit*>(pEdit)->isReadOnly();
    CDlgZoom dlg(m_pHauptfenster ? m_pHauptfenster : this);
    dlg.m_csTitel = Label(nFeld)->text();
    dlg.m_csText = FeldText(nFeld);
    // The same limit that DatenHolen checks on OK; the keyword field is not checked there and gets
    // 0.
    dlg.m_nLimit = nFeld == SCHLUESSELWORT ? 0 : kMaxZeichen;
    dlg.m_bReadOnly = bReadOnly;
    if (dlg.DoModal() == QDialog::Accepted) {
        QString strText = dlg.m_csText;
        // A line edit holds a single line, so breaks entered in the zoom window become blanks:
        // "a\r\nb" turns into "a b".
        if (!bMehrzeilig)
            strText.replace(u"\r\n"_s, u" "_s);
        SetzeFeldText(nFeld, strText.trimmed());
        Geaendert(nFeld);
    }
    pEdit->setFocus();
}

void CDlgGruppenTexte::OnAnzeigen()
{
    const int nFeld = m_nLetztesFeld;
    CDlgGruppenTexteAnzeigen dlg(this);
    dlg.m_strTitel = StringTable::format(Res::IDS_ALLE_EINTRAEGE_DES_FELDES, { Label(nFeld)->text() });
    // Points into this dialog's own lists, which InitDialog filled; they show the values found on
    // opening, not texts typed since.
    dlg.m_pWerte = &m_werte[size_t(nFeld)];
    if (dlg.DoModal() == QDialog::Accepted) {
        SetzeFeldText(nFeld, dlg.m_strWert);
        Geaendert(nFeld);
    }
    Edit(nFeld)->setFocus();
}

void CDlgGruppenTexte::accept()
{
    if (!DatenHolen())
        return;
    // Without a list or a database object the dialog simply stays open and nothing is changed.
    if (!m_pBilder || !m_pKuvo)
        return;
    if (Schreiben())
        QDialog::accept();
}

bool CDlgGruppenTexte::Schreiben()
{
    // Returns true only when every picture that needed a change was stored; accept() closes the
    // dialog on nothing else. With no real change at all, 0 of 0 counts as complete.
    const auto& felder = Felder();
    // Emptying a field whose texts differed deletes texts the user never saw here; the
    // keyword field cannot even be taken back. Ask first.
    if (m_nModus == 0) {
        QStringList geleert;
        for (int i = 0; i < TEXT_FELDER; ++i) {
            const size_t n = size_t(i);
            // A field that was the same everywhere is emptied without a question, because the user
            // saw its text. Blanks alone count as empty, as the text is trimmed before it is
            // written.
            if (m_bGeaendert[n] && !m_bGleich[n] && m_csText[n].trimmed().isEmpty())
                geleert.append(u"\""_s + Label(i)->text() + u'"');
        }
        if (!geleert.isEmpty()
            && ProgMessageBox(CRueckmeldung::ART_JA_NEIN | CRueckmeldung::ART_VORGABE_NEIN,
                   Res::IDS_GRUPPENTEXTE_LEEREN, { geleert.join(u", "_s), m_nAnzahl })
                != CRueckmeldung::IDYES)
            return false;
    }

    // Collected afresh from the selection flags; m_nAnzahl only sizes the reservation.
    std::vector<CBild*> markiert;
    markiert.reserve(size_t(m_nAnzahl));
    for (CBild* pBild : *m_pBilder)
        if (pBild->m_nFlags & CBild::FLAG_SELECTED)
            markiert.push_back(pBild);
    m_pFortschritt->setRange(0, int(markiert.size()));
    m_pFortschritt->setValue(0);

    CRueckmeldung& rueck = Rueckmeldung();
    // Cleared before each attempt, so that a retry does not show the failures of the previous OK
    // again.
    rueck.FehlerListeLeeren();
    if (!m_pKuvo->BeginTransaction())
        return false;
    std::vector<Vorher> geschrieben;
    geschrieben.reserve(markiert.size());
    // One bit per column to write: a field in slot 3 adds 1 << 3 = 8. The mask is fixed for the
    // whole run, since the same fields changed for each picture.
    unsigned nSpalten = m_bGeaendert[KURZFASSUNG] ? CTexteSchreiber::MARKER : 0;
    for (size_t i = 0; i < felder.size(); ++i)
        if (m_bGeaendert[i])
            nSpalten |= 1u << felder[i].nSlot;
    CTexteSchreiber schreiber(*m_pKuvo, nSpalten);
    // The bar moves in about a hundred steps: each step repaints it.
    const size_t nSchritt = std::max<size_t>(1, markiert.size() / 100);
    // Reused from picture to picture. Only the entries of changed fields are meaningful, and they
    // are read only when bAnders says the current picture just set them.
    std::array<QString, TEXT_FELDER> neu;
    // Replacing gives every picture the same text: trimmed once.
    std::array<QString, TEXT_FELDER> getrimmt;
    for (size_t i = 0; i < getrimmt.size(); ++i)
        if (m_bGeaendert[i])
            getrimmt[i] = m_csText[i].trimmed();
    // The old texts of a group are often the same: each distinct one is copied once.
    std::array<QString, TEXT_FELDER> letzteAlt;
    // The pictures this OK must write.
    int nZuSchreiben = 0;
    for (size_t k = 0; k < markiert.size(); ++k) {
        CBild* pBild = markiert[k];
        bool bAnders = false;
        // A picture an earlier OK stored already holds the typed texts.
        for (size_t i = 0; i < neu.size() && !m_geschrieben.contains(pBild); ++i) {
            if (!m_bGeaendert[i])
                continue;
            const QStringView strAlt = pBild->TextView(felder[i].nSlot);
            // Appending "See" to "Berg" gives "Berg See"; with an empty old text the leading blank
            // is trimmed away and "See" remains.
            neu[i] = m_nModus == 0 ? getrimmt[i] : (strAlt.toString() + u' ' + m_csText[i]).trimmed();
            bAnders = bAnders || neu[i] != strAlt;
        }
        // Starts from the current flags and touches only FLAG_MARKED, so the selection and the
        // other bits survive.
        quint32 nFlags = pBild->m_nFlags;
        if (m_bGeaendert[KURZFASSUNG] && !m_geschrieben.contains(pBild)) {
            nFlags = m_bKurzfassung ? (nFlags | CBild::FLAG_MARKED) : (nFlags & ~CBild::FLAG_MARKED);
            bAnders = bAnders || nFlags != pBild->m_nFlags;
        }
        if (bAnders) {
            ++nZuSchreiben;
            // The undo record gets the old values of the written columns; the writer takes
            // the others from the picture, where they stay as they are.
            Vorher vorher { pBild, {}, pBild->m_nFlags };
            auto pUndo = std::make_unique<CUndoData>();
            for (size_t i = 0; i < neu.size(); ++i) {
                if (!m_bGeaendert[i])
                    continue;
                // The view points at the picture's text and is used up before SetText below
                // replaces that text. The null test forces a copy on first use, as a null QString
                // compares equal to an empty text.
                if (const QStringView strAlt = pBild->TextView(felder[i].nSlot);
                    letzteAlt[i].isNull() || letzteAlt[i] != strAlt)
                    letzteAlt[i] = strAlt.toString();
                // QString copies share their buffer, so a thousand pictures with the same old text
                // in a row cost one copy.
                vorher.texte[i] = letzteAlt[i];
                // The undo record has no place for slots from TEXT_ANZAHL on; the test keeps the
                // index in range.
                if (felder[i].nSlot < CUndoData::TEXT_ANZAHL)
                    pUndo->m_strAlt[size_t(felder[i].nSlot)] = vorher.texte[i];
                pBild->SetText(neu[i], felder[i].nSlot);
            }
            pBild->m_nFlags = nFlags;
            pUndo->m_nSortAlt = pBild->m_nSort;
            // Taken from the saved flags, because the picture already carries the new ones.
            pUndo->m_nMarkerAlt = (vorher.nFlags & CBild::FLAG_MARKED) ? 1 : 0;
            // The boxes of a write through CKuvo::UpdateBild are held: each failure becomes
            // one line of the list.
            MessageHold halten;
            if (schreiber.Schreiben(*pBild, std::move(pUndo))) {
                // Success is provisional: the writer may have kept the picture for later and can
                // still report it as failed in Abschliessen.
                geschrieben.push_back(std::move(vorher));
            } else {
                // Restored before the message is built, so that the line names the picture by its
                // old description, the one still in the database.
                zurueck(vorher, m_bGeaendert);
                // A lock of another process gets one line for all pictures, below.
                if (!schreiber.Gesperrt()) {
                    QString strZeile
                        = mitGrund(StringTable::format(Res::IDS_GRUPPENTEXTE_NICHT_GESPEICHERT,
                                       { pBild->m_nKey, pBild->GetText(CBild::TEXT_BESCHREIBUNG) }),
                            halten);
                    if (!schreiber.Fehler().isEmpty())
                        strZeile += u' ' + schreiber.Fehler();
                    rueck.AddFehlerZeile(strZeile);
                }
            }
        }
        if ((k + 1) % nSchritt == 0 || k + 1 == markiert.size())
            m_pFortschritt->setValue(int(k + 1));
    }
    // The pictures the writer kept for the end: those it could not write are put back.
    std::unordered_map<const CBild*, QString> nicht;
    // The callback only notes which pictures failed and why; restoring and reporting follow below,
    // where the Vorher records are at hand.
    schreiber.Abschliessen(
        [&nicht](CBild& bild, const QString& strFehler) { nicht.emplace(&bild, strFehler); });
    if (!nicht.empty()) {
        // The predicate does the work as well: it restores and reports a failed picture and then
        // drops its record. Afterwards `geschrieben` holds just the pictures whose storage depends
        // on the COMMIT.
        std::erase_if(geschrieben, [&](const Vorher& vorher) {
            const auto it = nicht.find(vorher.pBild);
            if (it == nicht.end())
                return false;
            zurueck(vorher, m_bGeaendert);
            if (schreiber.Gesperrt())
                return true;
            QString strZeile = StringTable::format(Res::IDS_GRUPPENTEXTE_NICHT_GESPEICHERT,
                { vorher.pBild->m_nKey, vorher.pBild->GetText(CBild::TEXT_BESCHREIBUNG) });
            if (!it->second.isEmpty())
                strZeile += u' ' + it->second;
            rueck.AddFehlerZeile(strZeile);
            return true;
        });
    }
    if (schreiber.Gesperrt())
        rueck.AddFehlerZeile(
            StringTable::format(Res::IDS_GRUPPENTEXTE_GESPERRT, { kSqliteBusyTimeoutMs / 1000 }));
    bool bOk = true;
    {
        MessageHold halten;
        // Tried even after single failures, so that the pictures that could be written are kept.
        // Failed ones are already restored and no longer in `geschrieben`.
        if (!m_pKuvo->CommitTransaction()) {
            // Nothing of it is stored: the pictures in memory show what the database holds.
            for (const Vorher& vorher : geschrieben)
                zurueck(vorher, m_bGeaendert);
            rueck.AddFehlerZeile(mitGrund(StringTable::load(Res::IDS_GRUPPENTEXTE_VERWORFEN), halten));
            bOk = false;
        }
    }
    // Only what is stored can be taken back.
    if (bOk) {
        schreiber.Abgeben();
        // Entered only after the COMMIT; a picture noted earlier would be skipped by the next OK
        // although nothing of it was stored.
        for (const Vorher& vorher : geschrieben)
            m_geschrieben.insert(vorher.pBild);
    }
    // Whatever was not written keeps the dialog open with the typed texts, and the list says
    // how much was stored.
    const int nGeschrieben = bOk ? int(geschrieben.size()) : 0;
    const bool bAlle = nGeschrieben == nZuSchreiben;
    if (!bAlle)
        rueck.AddFehlerZeile(
            StringTable::format(Res::IDS_GRUPPENTEXTE_TEILWEISE, { nGeschrieben, nZuSchreiben }));
    rueck.ZeigeFehlerListe();
    return bAlle;
}
