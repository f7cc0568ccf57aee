/*
 * Shows the texts of the current picture in an editable form and writes changes back to the record
 * and its database. OnUpdate drives this: a hint normally stores the picture shown so far, then
 * takes over the new one and fills the fields. A field remembers the text it was given, so storing
 * touches just what differs from it. A failed write leaves a flag on the record and an entry in
 * m_offen, and is tried again after a change of picture. The pane also lays out the form for two
 * font sizes and steps an animated logo beside the fields.
 */
#include "shell/views/TextView.h"

#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "core/search/TextTreeDatei.h"
#include "platform/values/ColorRef.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/services/ProfileDienste.h"
#include "ui/anim/AnimWnd.h"
#include "ui/controls/MyEdit.h"
#include "ui/frame/BarResources.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Labels of the form (dialog template texts).
constexpr int IDC_LABEL_BESCHREIBUNG = 1472;
constexpr int IDC_LABEL_HERKUNFT = 1473;
constexpr int IDC_LABEL_SUCH1 = 1474;
constexpr int IDC_LABEL_SUCH2 = 1475;
constexpr int IDC_LABEL_BEMERKUNG = 1476;
constexpr int IDC_LABEL_DATEINAME = 1477;
constexpr int IDC_LABEL_BILDGROESSE = 1478;
constexpr int IDC_LABEL_BILDANZAHL = 1479;
constexpr int IDC_LABEL_DATUM = 1480;
constexpr int IDC_LABEL_SORTNR = 2650;

// Logo: its window id and place beside the description field.
constexpr int IDC_LOGO = 10;
constexpr int LOGO_BREITE = 145;
constexpr int LOGO_HOEHE = 69;
constexpr int LOGO_VERZOEGERUNG = 120;

// Heights of the splitter's upper row: large and small layout, with and without keywords.
constexpr int HOEHE_GROSS_MIT = 214;
constexpr int HOEHE_KLEIN_MIT = 191;
constexpr int HOEHE_GROSS_OHNE = 152;
constexpr int HOEHE_KLEIN_OHNE = 139;

// Control finds a widget by this name, and Aufbauen cuts off the four characters of the prefix to
// get the id back, so the prefix must keep its length.
QString ctlName(int id)
{
    return u"ctl_"_s + QString::number(id);
}

/// A multi-line text of the record as the field shows it (LF breaks).
QString zuFeldText(QString strText)
{
    // The pairs go first: with the single CR replaced before them, each CR LF would turn into two
    // breaks.
    strText.replace(u"\r\n"_s, u"\n"_s);
    strText.replace(u'\r', u'\n');
    return strText;
}

/// A multi-line field's text as the record keeps it (CR LF breaks).
QString zuRecordText(QString strText)
{
    // Expects LF breaks alone; a text that already has CR LF would come out with CR CR LF. A break
    // counts as two characters in the result, which matters for the limit in BegrenzeMehrzeilig.
    strText.replace(u'\n', u"\r\n"_s);
    return strText;
}

} // namespace

// Control id with x, y, width and height in pixels, for the large font. The lowest field ends at
// 160 + 52 = 212, two pixels above HOEHE_GROSS_MIT, so a moved row may need a new height there
// too.
const std::array<CTextView::Platz, 27>& CTextView::LayoutGross()
{
    static const std::array<Platz, 27> t { {
        { 1472, { 3, 5, 80, 20 } },
        { 1473, { 3, 27, 80, 20 } },
        { 1474, { 3, 49, 80, 20 } },
        { 1475, { 3, 71, 80, 20 } },
        { 1476, { 336, 49, 68, 20 } },
        { 2650, { 630, 5, 50, 20 } },
        { 1000, { 84, 3, 538, 20 } },
        { 1004, { 84, 25, 538, 20 } },
        { 1006, { 84, 47, 226, 20 } },
        { 1007, { 84, 69, 226, 20 } },
        { 1056, { 404, 47, 218, 52 } },
        { 2651, { 680, 3, 82, 20 } },
        { 32910, { 764, 3, 16, 20 } },
        { 2893, { 630, 25, 90, 20 } },
        { 1481, { 3, 102, 621, 2 } },
        { 1477, { 3, 110, 80, 20 } },
        { 1478, { 3, 132, 80, 20 } },
        { 1479, { 274, 132, 60, 20 } },
        { 1480, { 464, 132, 38, 20 } },
        { 1003, { 84, 108, 538, 20 } },
        { 1001, { 84, 130, 178, 20 } },
        { 1157, { 336, 130, 46, 20 } },
        { 1002, { 504, 130, 118, 20 } },
        { 1482, { 3, 154, 621, 2 } },
        { 1483, { 3, 162, 80, 20 } },
        { 1057, { 84, 160, 538, 52 } },
        { 2627, { 30, 184, 20, 20 } },
    } };
    return t;
}

// The same ids as in LayoutGross. An id missing here would leave its control at the place and in
// the font of the large layout when the user changes to the small one.
const std::array<CTextView::Platz, 27>& CTextView::LayoutKlein()
{
    static const std::array<Platz, 27> t { {
        { 1472, { 3, 6, 60, 18 } },
        { 1473, { 3, 26, 60, 18 } },
        { 1474, { 3, 46, 60, 18 } },
        { 1475, { 3, 66, 60, 18 } },
        { 1476, { 332, 46, 50, 18 } },
        { 2650, { 630, 6, 36, 18 } },
        { 1000, { 70, 3, 552, 18 } },
        { 1004, { 70, 23, 552, 18 } },
        { 1006, { 70, 43, 234, 18 } },
        { 1007, { 70, 63, 234, 18 } },
        { 1056, { 384, 43, 238, 46 } },
        { 2651, { 666, 3, 60, 18 } },
        { 32910, { 728, 3, 12, 18 } },
        { 2893, { 630, 23, 80, 18 } },
        { 1481, { 3, 92, 620, 2 } },
        { 1477, { 3, 100, 60, 18 } },
        { 1478, { 3, 120, 60, 18 } },
        { 1479, { 222, 120, 40, 18 } },
        { 1480, { 500, 120, 30, 18 } },
        { 1003, { 70, 97, 552, 18 } },
        { 1001, { 70, 117, 130, 18 } },
        { 1157, { 268, 117, 30, 18 } },
        { 1002, { 532, 117, 90, 18 } },
        { 1482, { 3, 138, 620, 2 } },
        { 1483, { 3, 146, 60, 18 } },
        { 1057, { 70, 143, 552, 46 } },
        { 2627, { 25, 163, 18, 20 } },
    } };
    return t;
}

// The order of m_texte matters: OnSchluesselwortAuswahl takes the keyword field as index 5. That
// entry's limit of 0 stands for no limit. EnableFelder works on the widgets, so it has to follow
// Aufbauen.
CTextView::CTextView(CKorvinaxDoc& doc, Anschluss anschluss, QWidget* parent)
    : QWidget(parent)
    , m_doc(doc)
    , m_anschluss(std::move(anschluss))
    , m_texte { {
          { IDC_BESCHREIBUNG, CBild::TEXT_BESCHREIBUNG, false, TEXT_LIMIT, nullptr, {} },
          { IDC_HERKUNFT, CBild::TEXT_HERKUNFT, false, TEXT_LIMIT, nullptr, {} },
          { IDC_SUCH1, CBild::TEXT_SUCH1, false, TEXT_LIMIT, nullptr, {} },
          { IDC_SUCH2, CBild::TEXT_SUCH2, false, TEXT_LIMIT, nullptr, {} },
          { IDC_BEMERKUNG, CBild::TEXT_BEMERKUNG, true, TEXT_LIMIT, nullptr, {} },
          { IDC_SCHLUESSELWORT, CBild::TEXT_MEMO1, true, 0, nullptr, {} },
      } }
{
    setObjectName(u"textpane"_s);
    Aufbauen();
    EnableFelder(false);
}

// Nothing is stored here; typed text reaches the record through Speichern, which runs on a hint.
CTextView::~CTextView()
{
    m_doc.RemoveView(this);
}

// Creates the controls without a place; Layout positions them later by their names. They must be
// direct children of m_pForm, because Control and the focus test in ZoomFeld look no deeper.
void CTextView::Aufbauen()
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pScroll = new QScrollArea(this);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setWidgetResizable(false);
    pLayout->addWidget(m_pScroll);
    m_pForm = new QWidget;
    m_pForm->setObjectName(u"textpane_form"_s);
    // The double click on the form steps the logo as one on the pane does.
    m_pForm->installEventFilter(this);

    NeuesLabel(IDC_LABEL_BESCHREIBUNG, u"Beschreibung"_s);
    NeuesLabel(IDC_LABEL_HERKUNFT, u"Herkunft"_s);
    NeuesLabel(IDC_LABEL_SUCH1, u"Suchbegriff 1"_s);
    NeuesLabel(IDC_LABEL_SUCH2, u"Suchbegriff 2"_s);
    NeuesLabel(IDC_LABEL_BEMERKUNG, u"Bemerkung"_s);
    NeuesLabel(IDC_LABEL_DATEINAME, u"Dateiname"_s);
    NeuesLabel(IDC_LABEL_BILDGROESSE, u"Bildgröße"_s);
    NeuesLabel(IDC_LABEL_BILDANZAHL, u"Bildanzahl"_s);
    NeuesLabel(IDC_LABEL_DATUM, u"Datum"_s);
    NeuesLabel(IDC_LABEL_SCHLUESSELWORT, StringTable::load(Res::IDS_SCHLUESSELWORT));
    NeuesLabel(IDC_LABEL_SORTNR, u"SortNr."_s);

    for (int id : { int(IDC_TRENNER_1), int(IDC_TRENNER_2) }) {
        auto* pLinie = new QFrame(m_pForm);
        pLinie->setObjectName(ctlName(id));
        pLinie->setFrameShape(QFrame::HLine);
        pLinie->setFrameShadow(QFrame::Sunken);
    }

    for (TextFeld& feld : m_texte) {
        if (feld.mehrzeilig) {
            auto* pEdit = new CMyEditMehrzeilig(m_pForm);
            // The pane decides itself which picture's database is writable.
            pEdit->m_bReadOnlySperre = false;
            pEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            // Tab goes on to the next field, as it does in the single-line ones, instead of
            // entering a tab character.
            pEdit->setTabChangesFocus(true);
            feld.pWidget = pEdit;
            // The keyword field with its limit of 0 gets no connection. The lambda holds a
            // reference to the entry in m_texte, so the entries must stay where they are as long
            // as the edit lives.
            if (feld.limit > 0)
                connect(
                    pEdit, &QPlainTextEdit::textChanged, this, [this, &feld] { BegrenzeMehrzeilig(feld); });
        } else {
            auto* pEdit = new CMyEdit(m_pForm);
            pEdit->m_bReadOnlySperre = false;
            feld.pWidget = pEdit;
        }
        feld.pWidget->setObjectName(ctlName(feld.id));
    }

    m_pSortNr = new CMyEdit(m_pForm);
    m_pSortNr->setObjectName(ctlName(IDC_SORTNR));
    m_pSortNr->m_bReadOnlySperre = false;
    m_pSortNr->m_bNurZiffern = true;
    connect(m_pSortNr, &QLineEdit::editingFinished, this, &CTextView::SortNrVerlassen);

    m_pKurzfassung = new QCheckBox(u"Kurzfassung"_s, m_pForm);
    m_pKurzfassung->setObjectName(ctlName(IDC_KURZFASSUNG));

    m_pSortNrVerwaltung = new QPushButton(u"..."_s, m_pForm);
    m_pSortNrVerwaltung->setObjectName(ctlName(IDC_SORTNR_VERWALTUNG));
    connect(m_pSortNrVerwaltung, &QPushButton::clicked, this, [this] {
        if (m_anschluss.sortNrVerwaltung)
            m_anschluss.sortNrVerwaltung();
    });
    m_pSchluesselwortAuswahl = new QPushButton(u"S"_s, m_pForm);
    m_pSchluesselwortAuswahl->setObjectName(ctlName(IDC_SCHLUESSELWORT_AUSWAHL));
    connect(m_pSchluesselwortAuswahl, &QPushButton::clicked, this, &CTextView::OnSchluesselwortAuswahl);

    // These fields are read-only and EnableFelder does not disable them, so their text can still
    // be selected and copied.
    auto neuesFeld = [this](int id) {
        auto* pEdit = new QLineEdit(m_pForm);
        pEdit->setObjectName(ctlName(id));
        pEdit->setReadOnly(true);
        return pEdit;
    };
    m_pDateiname = neuesFeld(IDC_DATEINAME);
    m_pBildgroesse = neuesFeld(IDC_BILDGROESSE);
    m_pBildanzahl = neuesFeld(IDC_BILDANZAHL);
    m_pDatum = neuesFeld(IDC_DATUM);

    // Has to come after the last control is created, or that one gets no tip. The id is read back
    // from the name: "ctl_1472" without its first four characters gives 1472.
    for (QWidget* pChild : m_pForm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int id = pChild->objectName().mid(4).toInt();
        const QString strTip = CBarResources::Tip(unsigned(id));
        if (!strTip.isEmpty())
            pChild->setToolTip(strTip);
    }

    // m_pForm was created without a parent; the scroll area becomes its owner here.
    m_pScroll->setWidget(m_pForm);
}

QLabel* CTextView::NeuesLabel(int id, const QString& strText)
{
    auto* pLabel = new QLabel(strText, m_pForm);
    pLabel->setObjectName(ctlName(id));
    return pLabel;
}

// Null when the form has no control of that id. This is also the way to the labels, for which no
// member is kept.
QWidget* CTextView::Control(int id) const
{
    return m_pForm->findChild<QWidget*>(ctlName(id), Qt::FindDirectChildrenOnly);
}

void CTextView::OnInitialUpdate()
{
    if (m_bInitialisiert)
        return;
    m_bInitialisiert = true;
    // Any value but 0 means the large font. SetSchrift writes the setting back as 0 or 1, so a
    // stored 5 becomes 1.
    m_bGrosseSchrift = CIniFile::GetProgramInt(SettingsKeys::Allgemein::FontSize) != 0;
    SetSchrift(m_bGrosseSchrift ? 12 : 9);
}

// The order of the steps carries the data: zusatzFenster hears the hint first, then the old
// picture is stored, and after that m_pBild changes. A hint that returns early leaves the current
// picture as it is.
void CTextView::OnUpdate(IKorvinaxView* /*pSender*/, int nHint, const HintObjekt& objekt)
{
    if (m_anschluss.zusatzFenster)
        m_anschluss.zusatzFenster(nHint, objekt);

    if (nHint == ViewHint::RESET)
        m_pBild = nullptr; // forgotten without storing: its list may be gone already
    // The record's texts are newer than the fields here. A store first would put the typed text
    // over them, so the fields are filled again without one.
    if (nHint == ViewHint::TEXTE_NEU) {
        ShowTexte();
        return;
    }

    // Must run while m_pBild still belongs to the texts in the fields; after the switch they would
    // go into the new picture's record. Entries marked due below wait for the store of a later
    // hint.
    Speichern();

    if (nHint == ViewHint::TEXTE_SPEICHERN)
        return;
    // Another picture: what failed before is due again at the next store.
    if (objekt.pBild != m_pBild)
        for (Offen& offen : m_offen)
            offen.bFaellig = true;
    m_pBild = objekt.pBild;
    // Three hints put a picture into the fields. Any other hint that gets here, or one without a
    // picture, empties and disables the pane, and listeners are told null.
    if (m_pBild && (nHint == ViewHint::BILD || nHint == ViewHint::AUSWAHL || nHint == ViewHint::DIASHOW)) {
        ShowTexte();
    } else {
        EnableFelder(false);
        m_pBild = nullptr;
    }
    emit aktuellesBild(m_pBild);
}

// A callback, when set, decides alone. Otherwise a picture without a database key may be edited,
// one of the open database follows that database's mode, and one of another database needs a path
// that is found, no read-only mark and a writable place on disk.
bool CTextView::IstSchreibbar(const CBild& bild) const
{
    if (m_anschluss.istSchreibbar)
        return m_anschluss.istSchreibbar(bild);
    if (bild.m_nKey == 0)
        return true;
    const CKuvo* pKuvo = m_doc.GetKuvo();
    const QString strDB = bild.GetText(CBild::TEXT_DBKEY);
    if (pKuvo->IsOpenName(strDB))
        return !pKuvo->IsReadOnly();
    if (strDB.isEmpty())
        return false; // "the open database", and none is open
    int nReadOnly = 0;
    const QString strOrdner = CKuvo::GetDBPath(strDB, &nReadOnly);
    return !strOrdner.isEmpty() && nReadOnly == 0 && QFileInfo(strOrdner).isWritable();
}

bool CTextView::Schreiben(CBild& bild)
{
    if (m_anschluss.updateBild)
        return m_anschluss.updateBild(bild);
    return m_doc.GetKuvo()->UpdateBild(bild);
}

// Earlier failures get their turn only when the current picture has not just failed. As
// OffeneSpeichern stops at its first failure, one store brings at most one box about texts not
// saved.
void CTextView::Speichern()
{
    if (SpeichernAktuelles())
        OffeneSpeichern();
}

// Works in two stages: the fields' changes go into the record in memory, then a record flagged as
// unsaved goes to its database. False means that a write was tried and failed; having nothing to
// store counts as true.
bool CTextView::SpeichernAktuelles()
{
    if (!m_pBild || !m_bFelderAktiv || m_bFelderReadOnly)
        return true;
    CBild& bild = *m_pBild;
    bool bGeaendert = false;
    for (const TextFeld& feld : m_texte) {
        const QString strFeld = FeldText(feld);
        // Untouched fields stay as the record holds them (see the overview).
        if (strFeld == feld.strAngezeigt)
            continue;
        const QString strNeu = feld.mehrzeilig ? zuRecordText(strFeld) : strFeld;
        // After a store that did not refill the fields (TEXTE_SPEICHERN), strAngezeigt still holds
        // the older text. The field then differs from it but equals the record, and this test
        // keeps that from counting as a new change.
        if (strNeu != bild.TextView(feld.slot)) {
            bild.SetText(strNeu, feld.slot);
            bGeaendert = true;
        }
    }
    qint32 nSort = 0;
    // The number must be touched, readable and different: "007" over a stored 7 changes nothing,
    // and an unreadable entry leaves the record's number alone.
    if (m_pSortNr->text() != m_strSortNrAngezeigt && SortNrLesen(m_pSortNr->text(), nSort)
        && nSort != bild.m_nSort) {
        bild.m_nSort = nSort;
        bGeaendert = true;
    }
    const bool bMarkiert = (bild.m_nFlags & CBild::FLAG_MARKED) != 0;
    if (m_pKurzfassung->isChecked() != bMarkiert) {
        // Toggling is enough, since box and flag were just found to differ.
        bild.m_nFlags ^= CBild::FLAG_MARKED;
        bGeaendert = true;
    }
    // The flag sits on the record, not in the pane, so a change that could not be written is still
    // known after the pane has moved to another picture.
    if (bGeaendert)
        bild.m_nFlags |= FLAG_UNGESPEICHERT;
    // A picture of no database keeps its texts in memory for a later import.
    if (bild.m_nKey == 0 || !(bild.m_nFlags & FLAG_UNGESPEICHERT))
        return true;
    // Failed since the pane last changed picture and nothing typed since: the next change
    // tries again, so the user is not made to wait and told twice for one click.
    const QString strDB = bild.GetText(CBild::TEXT_DBKEY);
    const auto offen = std::find_if(m_offen.begin(), m_offen.end(),
        [&](const Offen& o) { return o.nKey == bild.m_nKey && o.strDB == strDB; });
    if (offen != m_offen.end() && !offen->bFaellig && !bGeaendert)
        return true;
    return SchreibenOderMerken(bild);
}

// Writes one record and keeps flag and m_offen in step with the result: success clears both,
// failure leaves the flag, makes sure there is an entry and tells the user.
bool CTextView::SchreibenOderMerken(CBild& bild)
{
    bool bOk = false;
    QStringList grund;
    {
        // The database layer's own box becomes part of the one box below.
        MessageHold halten;
        bOk = Schreiben(bild);
        // The texts are taken out while halten still exists; the block then ends the hold before
        // the pane's own box is shown.
        grund = halten.heldTexts();
    }
    const QString strDB = bild.GetText(CBild::TEXT_DBKEY);
    const auto offen = std::find_if(m_offen.begin(), m_offen.end(),
        [&](const Offen& o) { return o.nKey == bild.m_nKey && o.strDB == strDB; });
    if (bOk) {
        bild.m_nFlags &= ~FLAG_UNGESPEICHERT;
        if (offen != m_offen.end())
            m_offen.erase(offen);
        return true;
    }
    // Database name and key are kept instead of a pointer, because the picture may leave the list
    // before the next try. OffeneSpeichern looks it up again by both.
    if (offen == m_offen.end())
        m_offen.push_back({ strDB, bild.m_nKey, false });
    // Nothing is tried again before the next change of picture: each try may wait as long.
    for (Offen& o : m_offen)
        o.bFaellig = false;
    QStringList zeilen { StringTable::format(
        Res::IDS_TEXTE_NICHT_GESPEICHERT, { bild.GetText(CBild::TEXT_DATEINAME) }) };
    zeilen += grund;
    zeilen.append(StringTable::load(Res::IDS_TEXTE_BLEIBEN_ERHALTEN));
    Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, zeilen.join(u"\n\n"_s));
    return false;
}

// Goes by index because a successful write erases its entry in SchreibenOderMerken. With A and B
// both due, A is written and erased, B moves to index 0, and i, still 0, finds it. So i advances
// past entries that are not due and nowhere else.
void CTextView::OffeneSpeichern()
{
    for (size_t i = 0; i < m_offen.size();) {
        const Offen offen = m_offen[i];
        if (!offen.bFaellig) {
            ++i;
            continue;
        }
        CBild* pBild = nullptr;
        for (CBild* p : m_doc.GetBilder())
            if (p->m_nKey == offen.nKey && (p->m_nFlags & FLAG_UNGESPEICHERT)
                && p->TextView(CBild::TEXT_DBKEY) == offen.strDB) {
                pBild = p;
                break;
            }
        // Left the list, or stored meanwhile (shown and left again).
        if (!pBild) {
            m_offen.erase(m_offen.begin() + std::ptrdiff_t(i));
            continue;
        }
        // The failure has set all entries to not due, so going on would find nothing more to try.
        if (!SchreibenOderMerken(*pBild))
            return;
    }
}

// The casts rest on mehrzeilig, by which Aufbauen chose the widget's class; the flag must not
// change afterwards.
QString CTextView::FeldText(const TextFeld& feld) const
{
    if (feld.mehrzeilig)
        return static_cast<QPlainTextEdit*>(feld.pWidget)->toPlainText();
    return static_cast<QLineEdit*>(feld.pWidget)->text();
}

// Puts a record's text into the field and notes it in strAngezeigt as the base for the comparison
// in SpeichernAktuelles. Text set on the widget directly skips that note and so counts as an edit.
void CTextView::SetFeldText(TextFeld& feld, const QString& strText)
{
    const QString strFeld = feld.mehrzeilig ? zuFeldText(strText) : strText;
    feld.strAngezeigt = strFeld;
    if (feld.mehrzeilig) {
        // setPlainText raises textChanged; the flag tells BegrenzeMehrzeilig that this text comes
        // from the program and is not to be cut.
        m_bGrenzeAktiv = true;
        static_cast<QPlainTextEdit*>(feld.pWidget)->setPlainText(strFeld);
        m_bGrenzeAktiv = false;
        // toPlainText may normalise what setPlainText took; compare with what it gives.
        feld.strAngezeigt = static_cast<QPlainTextEdit*>(feld.pWidget)->toPlainText();
        return;
    }
    auto* pEdit = static_cast<QLineEdit*>(feld.pWidget);
    // The limit binds typing only: a longer stored text is shown whole and may shrink.
    if (feld.limit > 0) {
        // With a limit of 10 and a stored text of 14 characters the validator admits 14, until the
        // next text is put into the field.
        const int nGrenze = std::max<int>(feld.limit, int(strFeld.size()));
        // setValidator does not delete its predecessor, and the validators are children of the
        // edit, so without this one more would pile up with each text shown.
        delete pEdit->validator();
        pEdit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"(?s).{0,%1}"_s.arg(nGrenze)), pEdit));
    }
    pEdit->setText(strFeld);
    // setText leaves the cursor at the end; a long text should show its beginning.
    pEdit->setCursorPosition(0);
}

// Runs after a change of the text and takes back what exceeds the limit. Lengths are measured in
// the record's form, where a break counts as two. A loaded text longer than the limit raises the
// limit to its own length.
void CTextView::BegrenzeMehrzeilig(TextFeld& feld)
{
    if (m_bGrenzeAktiv)
        return;
    auto* pEdit = static_cast<QPlainTextEdit*>(feld.pWidget);
    const QString strText = pEdit->toPlainText();
    const qsizetype nGrenze = std::max<qsizetype>(feld.limit, zuRecordText(feld.strAngezeigt).size());
    if (zuRecordText(strText).size() <= nGrenze)
        return;
    // Typing past the limit: the typed characters that do not fit are taken back.
    QTextCursor cursor = pEdit->textCursor();
    // Example with limit 10: "XYZW" pasted into "abcdefgh" after the d gives 12 characters, 2 too
    // many, with the cursor at 8. nAb is 6, so "ZW" goes and "abcdXYefgh" stays, with the cursor
    // behind the Y.
    const qsizetype nZuViel = zuRecordText(strText).size() - nGrenze;
    int nPos = cursor.position();
    QString strKurz = strText;
    const qsizetype nAb = std::max<qsizetype>(0, nPos - nZuViel);
    strKurz.remove(nAb, nPos - nAb);
    // Takes effect when fewer characters stand before the cursor than are too many: nAb stops at
    // 0, and the remainder comes off the end.
    while (zuRecordText(strKurz).size() > nGrenze && !strKurz.isEmpty())
        strKurz.chop(1);
    m_bGrenzeAktiv = true;
    pEdit->setPlainText(strKurz);
    // setPlainText moves the cursor to the start, so it is fetched anew and put where the kept
    // part of the typing ends.
    cursor = pEdit->textCursor();
    cursor.setPosition(int(std::min<qsizetype>(nAb, strKurz.size())));
    pEdit->setTextCursor(cursor);
    m_bGrenzeAktiv = false;
    QApplication::beep();
}

void CTextView::SetFeldReadOnly(QWidget* pWidget, bool bReadOnly)
{
    if (auto* pLine = qobject_cast<QLineEdit*>(pWidget))
        pLine->setReadOnly(bReadOnly);
    else if (auto* pText = qobject_cast<QPlainTextEdit*>(pWidget))
        pText->setReadOnly(bReadOnly);
}

// Field and remembered text change together, so that a number merely shown does not pass for a
// typed one.
void CTextView::SetSortNrText(const QString& strText)
{
    m_strSortNrAngezeigt = strText;
    m_pSortNr->setText(strText);
}

// nWert is written on success alone. Ten characters suffice for 2147483647, but 9999999999 has ten
// as well; it is read in 64 bits and then refused by the range test.
bool CTextView::SortNrLesen(const QString& strText, qint32& nWert)
{
    if (strText.isEmpty() || strText.size() > 10)
        return false;
    bool bOk = false;
    const qint64 n = strText.toLongLong(&bOk);
    if (!bOk || n < 0 || n > std::numeric_limits<qint32>::max())
        return false;
    nWert = qint32(n);
    return true;
}

void CTextView::SortNrVerlassen()
{
    qint32 nWert = 0;
    // Without a picture or in a read-only field there is nothing to refuse. An empty field does
    // count as unreadable and gets the stored number back.
    if (!m_pBild || m_pSortNr->isReadOnly() || SortNrLesen(m_pSortNr->text(), nWert)) {
        m_strSortNrMeldung.clear();
        return;
    }
    // Refused: the stored value comes back, and the field says why beside itself.
    m_strSortNrMeldung
        = StringTable::format(Res::IDS_SORTNR_UNGUELTIG, { std::numeric_limits<qint32>::max() });
    m_pSortNr->setText(QString::number(m_pBild->m_nSort));
    QToolTip::showText(m_pSortNr->mapToGlobal(QPoint(0, m_pSortNr->height())), m_strSortNrMeldung, m_pSortNr);
}

void CTextView::ShowTexte()
{
    if (!m_pBild) {
        // Texts changed elsewhere while no single picture is current (two selected).
        EnableFelder(false);
        return;
    }
    const CBild& bild = *m_pBild;
    for (TextFeld& feld : m_texte)
        SetFeldText(feld, bild.GetText(feld.slot));
    SetSortNrText(QString::number(bild.m_nSort));
    m_strSortNrMeldung.clear();
    m_pKurzfassung->setChecked((bild.m_nFlags & CBild::FLAG_MARKED) != 0);
    m_pDateiname->setText(bild.GetBildPath());
    m_pDateiname->setCursorPosition(0);
    m_pDatum->setText(bild.m_Datum.isNull() || bild.m_Datum.GetStatus() != COleDateTime::valid
            ? QString()
            : bild.m_Datum.Format(u"%d.%m.%Y  %H:%M"_s));
    // At the largest size the product is 4294836225, while a 32-bit int ends at 2147483647.
    const QSize groesse = bild.GetBildSize();
    // Up to 65535 x 65535 pixels: the product needs 64 bits.
    m_pBildgroesse->setText(StringTable::format(Res::IDS_BILDGROESSE_FORMAT,
        { groesse.width(), groesse.height(), qint64(groesse.width()) * groesse.height() }));
    m_pBildanzahl->setText(QString::number(bild.m_nFrames));
    // With true the texts just set stay; the call settles for this picture whether they may be
    // edited.
    EnableFelder(true);
}

// With false the fields are emptied through the same setters that note the shown text, so the
// emptiness is no edit. m_bFelderAktiv then keeps SpeichernAktuelles away from the record.
void CTextView::EnableFelder(bool bEnable)
{
    if (!bEnable) {
        for (TextFeld& feld : m_texte)
            SetFeldText(feld, QString());
        SetSortNrText(QString());
        m_pKurzfassung->setChecked(false);
        for (QLineEdit* pEdit : { m_pDateiname, m_pDatum, m_pBildgroesse, m_pBildanzahl })
            pEdit->clear();
    }
    m_bFelderAktiv = bEnable;
    m_bFelderReadOnly = bEnable && m_pBild && !IstSchreibbar(*m_pBild);
    for (TextFeld& feld : m_texte) {
        feld.pWidget->setEnabled(bEnable);
        SetFeldReadOnly(feld.pWidget, m_bFelderReadOnly);
    }
    m_pSortNr->setEnabled(bEnable);
    m_pSortNr->setReadOnly(m_bFelderReadOnly);
    // A check box has no read-only state, so it is disabled where the text fields are merely
    // locked and remain selectable.
    m_pKurzfassung->setEnabled(bEnable && !m_bFelderReadOnly);
    UpdateBefehle();
}

// A button without its callback stays disabled. The state of sortNrVerwaltungAktiv is asked at the
// moment of the call, so a change of it shows after the next one.
void CTextView::UpdateBefehle()
{
    m_pSchluesselwortAuswahl->setEnabled(
        m_bFelderAktiv && !m_bFelderReadOnly && static_cast<bool>(m_anschluss.schluesselwortAuswahl));
    m_pSortNrVerwaltung->setEnabled(m_anschluss.sortNrVerwaltung && m_anschluss.sortNrVerwaltungAktiv
        && m_anschluss.sortNrVerwaltungAktiv());
}

void CTextView::OnSchluesselwortAuswahl()
{
    if (!m_anschluss.schluesselwortAuswahl || !m_bFelderAktiv || m_bFelderReadOnly)
        return;
    // Index 5 is the keyword entry of m_texte. Its strAngezeigt is left alone, which is how the
    // next store recognises the chosen text as a change.
    auto* pEdit = static_cast<QPlainTextEdit*>(m_texte[5].pWidget);
    QString strText = zuRecordText(pEdit->toPlainText());
    // The field takes the chosen text; the next store writes it.
    if (m_anschluss.schluesselwortAuswahl(strText))
        pEdit->setPlainText(zuFeldText(strText));
}

void CTextView::SetSchluesselwortAuswahl(std::function<bool(QString& strText)> auswahl)
{
    m_anschluss.schluesselwortAuswahl = std::move(auswahl);
    UpdateBefehle();
}

void CTextView::SetZusatzFenster(std::function<void(int nHint, const HintObjekt&)> fenster)
{
    m_anschluss.zusatzFenster = std::move(fenster);
}

// The size is in pixels, and 12 alone selects the large layout. Font and flag must be set before
// Layout, which reads both.
void CTextView::SetSchrift(int nGroesse)
{
    m_font = QFont(u"Arial"_s);
    m_font.setPixelSize(nGroesse);
    m_font.setWeight(QFont::Normal);
    m_font.setStyleHint(QFont::SansSerif);
    m_bGrosseSchrift = nGroesse == 12;
    ProfileDienste().WriteProfileIntChecked(QString::fromLatin1(SettingsKeys::Allgemein::FontSize.section),
        QString::fromLatin1(SettingsKeys::Allgemein::FontSize.key), m_bGrosseSchrift ? 1 : 0);
    Layout();
    // The logo's place depends on the layout, so a visible one is built again; passing its own
    // style keeps the cycle from moving on.
    if (m_pLogo)
        m_nLogo = LogoSchritt(m_nLogo);
}

// Looks for the keyword tree file at each call, so a file that has come or gone takes effect with
// the next layout.
void CTextView::Layout()
{
    m_bSchluesselwortZeilen = TextTreeDatei::ExistTextTreeFile();
    for (const Platz& platz : m_bGrosseSchrift ? LayoutGross() : LayoutKlein()) {
        if (QWidget* pControl = Control(platz.id)) {
            pControl->setGeometry(platz.rect);
            pControl->setFont(m_font);
        }
    }
    // Hidden is not unused: the keyword field is still filled and compared like the others, so the
    // record keeps its keyword text.
    for (int id : { int(IDC_SCHLUESSELWORT_AUSWAHL), int(IDC_TRENNER_2), int(IDC_LABEL_SCHLUESSELWORT),
             int(IDC_SCHLUESSELWORT) }) {
        if (QWidget* pControl = Control(id))
            pControl->setVisible(m_bSchluesselwortZeilen);
    }
    if (m_bSchluesselwortZeilen)
        m_nZeilenhoehe = m_bGrosseSchrift ? HOEHE_GROSS_MIT : HOEHE_KLEIN_MIT;
    else
        m_nZeilenhoehe = m_bGrosseSchrift ? HOEHE_GROSS_OHNE : HOEHE_KLEIN_OHNE;
    // The scrolled width is 776; the button "..." reaches a little past it and is taken in.
    int nBreite = FORM_BREITE;
    // Large layout: 764 + 16 = 780, which widens the form. Small layout: 728 + 12 = 740, so
    // FORM_BREITE stands.
    for (const Platz& platz : m_bGrosseSchrift ? LayoutGross() : LayoutKlein())
        nBreite = std::max(nBreite, platz.rect.x() + platz.rect.width());
    m_pForm->setFixedSize(nBreite, m_nZeilenhoehe);
    if (m_anschluss.setZeilenhoehe)
        m_anschluss.setZeilenhoehe(m_nZeilenhoehe);
}

// With bQuery the answer is whether the focused field can be enlarged, and no dialog opens.
// Without it true means the command was handled, even if the dialog was cancelled or the field is
// read-only.
bool CTextView::ZoomFeld(bool bQuery)
{
    if (!m_pBild || !m_bFelderAktiv || !m_anschluss.zoomDialog)
        return false;
    struct Zuordnung
    {
        int feld;
        int label;
    };
    static constexpr Zuordnung felder[] = {
        { IDC_BESCHREIBUNG, IDC_LABEL_BESCHREIBUNG },
        { IDC_DATEINAME, IDC_LABEL_DATEINAME },
        { IDC_HERKUNFT, IDC_LABEL_HERKUNFT },
        { IDC_SUCH1, IDC_LABEL_SUCH1 },
        { IDC_SUCH2, IDC_LABEL_SUCH2 },
        { IDC_BEMERKUNG, IDC_LABEL_BEMERKUNG },
        { IDC_SCHLUESSELWORT, IDC_LABEL_SCHLUESSELWORT },
    };
    const QWidget* pFokus = QApplication::focusWidget();
    if (!pFokus || pFokus->parentWidget() != m_pForm)
        return false;
    const Zuordnung* pTreffer = nullptr;
    for (const Zuordnung& z : felder)
        if (pFokus == Control(z.feld))
            pTreffer = &z;
    if (!pTreffer)
        return false;
    if (bQuery)
        return true;

    QWidget* pFeld = Control(pTreffer->feld);
    auto* pLine = qobject_cast<QLineEdit*>(pFeld);
    auto* pText = qobject_cast<QPlainTextEdit*>(pFeld);
    int nLimit = 0;
    // The file name is not in m_texte, so its limit stays 0, as the keyword field's is.
    for (const TextFeld& feld : m_texte)
        if (feld.id == pTreffer->feld)
            nLimit = feld.limit;
    const bool bReadOnly = pLine ? pLine->isReadOnly() : pText->isReadOnly();
    QString strText = pLine ? pLine->text() : zuRecordText(pText->toPlainText());
    const QString strTitel = static_cast<QLabel*>(Control(pTreffer->label))->text();
    if (!m_anschluss.zoomDialog(strText, strTitel, nLimit, bReadOnly))
        return true;
    if (bReadOnly)
        return true;
    // A single-line field takes no breaks, so each becomes a space. Trimming comes after, so a
    // break at the end leaves nothing behind.
    if (pLine)
        strText.replace(u"\r\n"_s, u" "_s);
    strText = strText.trimmed();
    if (pLine)
        pLine->setText(strText);
    else
        pText->setPlainText(zuFeldText(strText));
    return true;
}

// Shows the logo in style nStil, or the next one of the cycle for -1, and returns the style shown,
// 0 for none. m_nLogoZaehler holds what the next step will show: from 3 the steps give 3, 4, no
// logo, 1.
int CTextView::LogoSchritt(int nStil)
{
    using SettingsKeys::Allgemein::Animation;
    if (nStil != -1)
        m_nLogoZaehler = nStil;
    // A counter of -1 holds no style yet, so the stored setting supplies it; any other value is
    // written to the setting.
    if (m_nLogoZaehler == -1)
        m_nLogoZaehler = CIniFile::GetProgramInt(Animation);
    else
        ProfileDienste().WriteProfileIntChecked(
            QString::fromLatin1(Animation.section), QString::fromLatin1(Animation.key), m_nLogoZaehler);
    // A hand-edited value outside the cycle would never wrap.
    if (m_nLogoZaehler < 0 || m_nLogoZaehler > 4)
        m_nLogoZaehler = 1;

    if (m_pLogo) {
        CAnimWnd::Destroy(m_pLogo);
        m_pLogo = nullptr;
    }
    if (m_nLogoZaehler == 0) {
        m_nLogoZaehler = 1;
        return 0;
    }

    // Layout must have placed the description field. Large: 84 + 538 + 6 = 628, and with its width
    // of 145 the logo ends at 773; downwards it ends at 81 + 69 = 150, inside the 152 of the form
    // without keywords.
    const QRect beschreibung = Control(IDC_BESCHREIBUNG)->geometry();
    const int nLinks = beschreibung.x() + beschreibung.width() + (m_bGrosseSchrift ? 6 : 5);
    m_rectLogo = QRect(nLinks, m_bGrosseSchrift ? 81 : 65, LOGO_BREITE, LOGO_HOEHE);
    m_pLogo = CAnimWnd::Create(m_pForm, IDC_LOGO, true, true, m_rectLogo);
    // The counter has not advanced yet, so the next step tries the same style again.
    if (!m_pLogo)
        return nStil;
    m_pLogo->LoadStrip(Res::IDB_LOGO, 13, 13, 1);
    switch (m_nLogoZaehler) {
    case 1:
        m_pLogo->LoadBlendStrip(Res::IDB_LOGO_HINTERGRUND_1, 100, 1, 0, QRect(0, 0, 100, 100));
        break;
    case 2:
        m_pLogo->LoadBlendStrip(Res::IDB_LOGO_HINTERGRUND_2, 205, 1, 0, QRect(0, 0, 145, 69));
        break;
    case 3:
        m_pLogo->LoadBlendStrip(Res::IDB_LOGO_HINTERGRUND_3, 232, 1, 0, QRect(0, 0, 145, 69));
        break;
    case 4:
        m_pLogo->LoadBlendStrip(Res::IDB_LOGO_HINTERGRUND_4, 190, 0, 1, QRect(0, 0, 145, 69));
        break;
    default:
        break;
    }
    m_pLogo->SetDelay(LOGO_VERZOEGERUNG);
    m_pLogo->Start(3, ColorRef::fromRgb(255, 0, 255));

    const int nGezeigt = m_nLogoZaehler;
    m_nLogoZaehler = nGezeigt >= 4 ? 0 : nGezeigt + 1;
    return nGezeigt;
}

void CTextView::OnAnimation()
{
    m_nLogo = LogoSchritt(-1);
}

// Serves double clicks on the pane outside the form; those on the form itself end in eventFilter.
void CTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_nLogo = LogoSchritt(-1);
    QWidget::mouseDoubleClickEvent(event);
}

bool CTextView::eventFilter(QObject* watched, QEvent* event)
{
    // Taken here, so that the click does not reach the pane a second time.
    if (watched == m_pForm && event->type() == QEvent::MouseButtonDblClick) {
        m_nLogo = LogoSchritt(-1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
