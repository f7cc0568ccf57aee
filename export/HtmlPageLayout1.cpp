/*
 * Builds the settings page for the picture pages and carries its values between the controls, the
 * settings and a settings archive. A Werte is the common carrier: Holen fills one from the
 * controls and Zeigen puts one back into them. OnInitDialog reads the settings and calls Zeigen;
 * OnApply checks the numbers first and only then stores what Holen returns. Schreibe and Lies
 * share one fixed field order, and Lies changes no control itself but hands its caller a function
 * that does. The picture quality takes its own way through its button, outside Zeigen.
 */
#include "export/HtmlPageLayout1.h"

#include "core/exchange/TobArchiv.h"
#include "resources/DialogIds.h"
#include "ui/controls/BildButton.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The header fields of the picture pages in table order (the database name, 512, is not offered).
constexpr CHECKLIST_EINTRAG kHtmlKopfzeilen[] = { { 1, 718, 0 }, { 2, 700, 0 }, { 4, 701, 0 }, { 8, 702, 0 },
    { 16, 703, 0 }, { 32, 704, 0 }, { 64, 706, 0 }, { 128, 707, 0 }, { 256, 708, 0 }, { 1024, 709, 0 },
    { 2048, 710, 0 }, { 4096, 711, 0 }, { 8192, 712, 0 }, { 16384, 713, 0 }, { 32768, 714, 0 },
    { 65536, 715, 0 }, { 131072, 716, 0 }, { 262144, 717, 0 } };

// Reads a number field without reporting errors: text that is empty, not a number or too large for
// an int gives 0, so " 800 " gives 800 and "12a" gives 0. The range check is left to Pruefen.
int HtmlLayout1Zahl(const QLineEdit* pEdit)
{
    return pEdit->text().trimmed().toInt();
}

} // namespace

// Only builds and wires the controls; their values come later in OnInitDialog. The signals are
// connected at the end, when every control that a handler touches exists.
CHtmlPageLayout1::CHtmlPageLayout1(const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent)
    : CHtmlSeite(178, u"Layout Bildseite"_s, dienste, werte, parent)
{
    auto* pLayout = new QVBoxLayout(this);
    auto* pOben = new QGridLayout;
    m_pTitel = NeuesEdit(1310);
    m_pUeberschrift = NeuesEdit(1200);
    pOben->addWidget(new QLabel(u"Browserfenstertitel"_s, this), 0, 0);
    pOben->addWidget(m_pTitel, 0, 1, 1, 3);
    pOben->addWidget(new QLabel(u"Seitenüberschrift"_s, this), 1, 0);
    pOben->addWidget(m_pUeberschrift, 1, 1);
    // The colour label comes back through the last argument, so this call has to stand before the
    // line that puts the label into the grid.
    pOben->addWidget(
        FarbKnopf(1311, 1312, u"Schriftfarbe ..."_s, m_farbeUeberschrift, m_pFarbeUeberschrift), 1, 2);
    pOben->addWidget(m_pFarbeUeberschrift, 1, 3);
    pLayout->addLayout(pOben);

    auto* pKopf = new QGroupBox(u"Bildüberschrift"_s, this);
    auto* pKGitter = new QGridLayout(pKopf);
    m_pListe = new CMyCheckListBox(pKopf);
    m_pListe->setObjectName(CtlName(1075));
    m_pAuf = new CBildButton(pKopf);
    m_pAuf->setObjectName(CtlName(2787));
    m_pAuf->setText(u"Auf"_s);
    m_pAb = new CBildButton(pKopf);
    m_pAb->setObjectName(CtlName(2788));
    m_pAb->setText(u"Ab"_s);
    pKGitter->addWidget(m_pListe, 0, 0, 4, 1);
    pKGitter->addWidget(m_pAuf, 0, 1);
    pKGitter->addWidget(m_pAb, 1, 1);
    auto* pAusrichtung = new QGroupBox(u"Textausrichtung"_s, pKopf);
    auto* pALayout = new QVBoxLayout(pAusrichtung);
    // The button ids equal the positions in m_align, and that position is the number stored as
    // nAlign: 0 left, 1 centred, 2 right. Reordering the table would change the meaning of
    // settings already stored.
    auto* pAlignGruppe = new QButtonGroup(this);
    const std::pair<int, const char16_t*> align[]
        = { { 2789, u"links" }, { 2790, u"mittig" }, { 2791, u"rechts" } };
    for (int i = 0; i < 3; ++i) {
        m_align[size_t(i)] = new QRadioButton(QString::fromUtf16(align[i].second), pAusrichtung);
        m_align[size_t(i)]->setObjectName(CtlName(align[i].first));
        pAlignGruppe->addButton(m_align[size_t(i)], i);
        pALayout->addWidget(m_align[size_t(i)]);
    }
    pKGitter->addWidget(pAusrichtung, 0, 2, 2, 2);
    QLabel* pFarbeKopf = nullptr;
    pKGitter->addWidget(FarbKnopf(1313, 1314, u"Schriftfarbe ..."_s, m_farbeKopf, pFarbeKopf), 2, 1);
    m_pFarbeKopf = pFarbeKopf;
    pKGitter->addWidget(m_pFarbeKopf, 2, 2);
    pKGitter->addWidget(new QLabel(u"Max. Zeichenanzahl je Feld (0-512)"_s, pKopf), 3, 1);
    // The limits stand in the label, here and again in Pruefen, so a change has to reach all
    // three. The same holds for the width and height limits below.
    pKGitter->addWidget(NeuesZahlFeld(1189, 1195, 0, 512, m_pMaxChar), 3, 2);
    m_pKopfText = NeuesEdit(1222);
    pKGitter->addWidget(new QLabel(u"freier Text"_s, pKopf), 4, 0);
    pKGitter->addWidget(m_pKopfText, 4, 1, 1, 3);
    pKGitter->addWidget(Titel(u"Es werden alle angekreuzten Einträge in der Reihenfolge der Liste als "
                              u"Bildüberschrift verwendet.\nMit den beiden Pushbuttons kann die Reihenfolge "
                              u"der Einträge verändert werden."_s,
                            1315),
        5, 0, 1, 4);
    pLayout->addWidget(pKopf);

    auto* pUnten = new QHBoxLayout;
    auto* pBild = new QGroupBox(u"Bild"_s, this);
    auto* pBGitter = new QGridLayout(pBild);
    pBGitter->addWidget(new QLabel(u"Bildbreite (10-5000)"_s, pBild), 0, 0);
    pBGitter->addWidget(NeuesZahlFeld(1202, 1201, 10, 5000, m_pBreite), 0, 1);
    pBGitter->addWidget(new QLabel(u"Bildhöhe (10-5000)"_s, pBild), 1, 0);
    pBGitter->addWidget(NeuesZahlFeld(1204, 1203, 10, 5000, m_pHoehe), 1, 1);
    m_pOriginal = NeueCheckBox(1205, u"Originalgröße"_s);
    pBGitter->addWidget(m_pOriginal, 2, 0, 1, 2);
    m_pQualitaet = new CMyQualityButton(pBild);
    m_pQualitaet->setObjectName(CtlName(3128));
    pBGitter->addWidget(m_pQualitaet, 3, 0, 1, 2);
    pUnten->addWidget(pBild);

    auto* pScharf = new QGroupBox(u"Scharfzeichnen (rechenintensiv)"_s, this);
    auto* pSLayout = new QVBoxLayout(pScharf);
    // As with the alignment, the id is the index in m_scharf and the stored value, from 0 for none
    // to 3 for strong.
    auto* pScharfGruppe = new QButtonGroup(this);
    const std::pair<int, const char16_t*> scharf[]
        = { { 2633, u"ohne" }, { 2634, u"wenig" }, { 2635, u"normal" }, { 2636, u"stark" } };
    for (int i = 0; i < 4; ++i) {
        m_scharf[size_t(i)] = new QRadioButton(QString::fromUtf16(scharf[i].second), pScharf);
        m_scharf[size_t(i)]->setObjectName(CtlName(scharf[i].first));
        pScharfGruppe->addButton(m_scharf[size_t(i)], i);
        pSLayout->addWidget(m_scharf[size_t(i)]);
    }
    pUnten->addWidget(pScharf);

    auto* pOptionen = new QGroupBox(u"Optionen"_s, this);
    auto* pOLayout = new QVBoxLayout(pOptionen);
    m_pMitOriginal = NeueCheckBox(8173, u"Mit Link zur Originaldatei"_s);
    m_pLinktext = NeuesEdit(2692);
    m_pLinkImBild = NeueCheckBox(8194, u"Mit Link im Bild"_s);
    pOLayout->addWidget(m_pMitOriginal);
    pOLayout->addWidget(new QLabel(u"Name des Links"_s, pOptionen));
    pOLayout->addWidget(m_pLinktext);
    pOLayout->addWidget(m_pLinkImBild);
    pUnten->addWidget(pOptionen);
    pLayout->addLayout(pUnten);
    pLayout->addStretch(1);

    for (QLineEdit* p :
        { m_pTitel, m_pUeberschrift, m_pMaxChar, m_pKopfText, m_pBreite, m_pHoehe, m_pLinktext })
        connect(p, &QLineEdit::textChanged, this, &CHtmlPageLayout1::Geaendert);
    for (QCheckBox* p : { m_pMitOriginal, m_pLinkImBild })
        connect(p, &QCheckBox::toggled, this, &CHtmlPageLayout1::Geaendert);
    // This box also decides whether width and height can be edited, so it needs more than the
    // plain change notice.
    connect(m_pOriginal, &QCheckBox::toggled, this, [this] {
        Geaendert();
        ZustaendeSetzen();
    });
    // One connection to the group covers all its buttons. Switching from one button to another
    // emits idToggled twice, once for the button going off and once for the one going on.
    connect(pAlignGruppe, &QButtonGroup::idToggled, this, &CHtmlPageLayout1::Geaendert);
    connect(pScharfGruppe, &QButtonGroup::idToggled, this, &CHtmlPageLayout1::Geaendert);
    connect(m_pListe, &QListWidget::itemChanged, this, &CHtmlPageLayout1::Geaendert);
    // The order of the list is itself a stored value (strSort), so moving an entry counts as a
    // change even though no tick is altered.
    connect(m_pAuf, &QPushButton::clicked, this, [this] {
        m_pListe->MoveUp();
        Geaendert();
    });
    connect(m_pAb, &QPushButton::clicked, this, [this] {
        m_pListe->MoveDown();
        Geaendert();
    });
    connect(m_pQualitaet, &QPushButton::clicked, this, &CHtmlPageLayout1::Geaendert);
}

CHtmlPageLayout1::~CHtmlPageLayout1() = default;

// Width and height are locked while the picture's own size is chosen. Their text stays in the
// fields, so Holen still reads it and the numbers are there again when the box is cleared.
void CHtmlPageLayout1::ZustaendeSetzen()
{
    m_pBreite->setEnabled(!m_pOriginal->isChecked());
    m_pHoehe->setEnabled(!m_pOriginal->isChecked());
}

// Changes just the bits of the entries in the list and leaves the others in nBits as the caller
// passed them. With nBits 513 (512 + 1), entry 1 unticked and entry 2 ticked, 513 becomes 512 and
// then 514; bit 512 survives because no entry carries it. strSort is rebuilt from nothing and
// names ticked and unticked entries alike, so the place of an unticked one is kept too.
void CHtmlPageLayout1::UebernehmeKopfzeilen(quint32& nBits, QString& strSort) const
{
    strSort.clear();
    for (int i = 0; i < m_pListe->count(); ++i) {
        const quint32 nCode = quint32(m_pListe->GetItemData(i));
        if (m_pListe->GetCheck(i))
            nBits |= nCode;
        else
            nBits &= ~nCode;
        strSort += QString::asprintf("%d,", int(nCode));
    }
    // Each entry leaves a comma behind it, so "4,2,1," becomes "4,2,1". With an empty list the
    // text stays empty.
    while (strSort.endsWith(u','))
        strSort.chop(1);
}

// Takes the controls as they stand, without any range check, so callers that need valid numbers
// must run Pruefen first. If no button of a radio group is checked, the default from Werte
// remains.
CHtmlPageLayout1::Werte CHtmlPageLayout1::Holen() const
{
    Werte w;
    w.nQualitaet = m_pQualitaet->GetQualitaet();
    w.farbeUeberschrift = m_farbeUeberschrift;
    w.farbeKopf = m_farbeKopf;
    // w.nBits starts at 0 here, so the result holds list entries only. OnApply therefore merges
    // again, starting from the stored bits.
    UebernehmeKopfzeilen(w.nBits, w.strSort);
    w.nBreite = HtmlLayout1Zahl(m_pBreite);
    w.nHoehe = HtmlLayout1Zahl(m_pHoehe);
    w.bOriginal = m_pOriginal->isChecked() ? 1 : 0;
    w.strUeberschrift = m_pUeberschrift->text();
    w.strKopfText = m_pKopfText->text();
    w.nMaxChar = HtmlLayout1Zahl(m_pMaxChar);
    w.strTitel = m_pTitel->text();
    for (int i = 0; i < 4; ++i)
        if (m_scharf[size_t(i)]->isChecked())
            w.nScharf = i;
    for (int i = 0; i < 3; ++i)
        if (m_align[size_t(i)]->isChecked())
            w.nAlign = i;
    w.bMitOriginal = m_pMitOriginal->isChecked() ? 1 : 0;
    w.strLinktext = m_pLinktext->text();
    w.bLinkImBild = m_pLinkImBild->isChecked() ? 1 : 0;
    return w;
}

// Counterpart of Holen, except for the quality, which the callers hand to its button themselves.
void CHtmlPageLayout1::Zeigen(const Werte& w)
{
    // The old flag is kept and restored instead of simply cleared, because OnInitDialog calls this
    // with the flag already set and still has loading to do afterwards.
    const bool bLaden = m_bLaden;
    m_bLaden = true;
    m_farbeUeberschrift = w.farbeUeberschrift;
    m_farbeKopf = w.farbeKopf;
    ZeigeFarbe(m_pFarbeUeberschrift, m_farbeUeberschrift);
    ZeigeFarbe(m_pFarbeKopf, m_farbeKopf);
    m_pListe->FillFromTable(kHtmlKopfzeilen, int(std::size(kHtmlKopfzeilen)), w.nBits, w.strSort);
    m_pBreite->setText(QString::number(w.nBreite));
    m_pHoehe->setText(QString::number(w.nHoehe));
    m_pOriginal->setChecked(w.bOriginal != 0);
    m_pUeberschrift->setText(w.strUeberschrift);
    m_pKopfText->setText(w.strKopfText);
    m_pMaxChar->setText(QString::number(w.nMaxChar));
    m_pTitel->setText(w.strTitel);
    // The stored number becomes an array index, so it is first forced into range: 7 selects button
    // 3 and -1 selects button 0. The alignment below is treated the same way, with 2 as its upper
    // end.
    m_scharf[size_t(qBound(0, w.nScharf, 3))]->setChecked(true);
    m_align[size_t(qBound(0, w.nAlign, 2))]->setChecked(true);
    m_pMitOriginal->setChecked(w.bMitOriginal != 0);
    m_pLinktext->setText(w.strLinktext);
    m_pLinkImBild->setChecked(w.bLinkImBild != 0);
    // Called directly because setChecked emits toggled only when the state really changes.
    ZustaendeSetzen();
    m_bLaden = bLaden;
}

// Reads the settings into a Werte and shows them in one go, with m_bLaden set over the whole load,
// including the set-up of the quality button.
void CHtmlPageLayout1::OnInitDialog()
{
    using namespace SettingsKeys;
    m_bLaden = true;
    const ColorRef key(0xFF00FFu);
    m_pAuf->LoadBitmaps(Res::IDB_AUF, Res::IDB_AUF, key);
    m_pAb->LoadBitmaps(Res::IDB_AB, Res::IDB_AB, key);
    Werte w;
    // The cast to unsigned makes the mask well defined for negative numbers too, and the mask
    // keeps the 24 colour bits: a stored -1 becomes 0xFFFFFF.
    w.farbeUeberschrift = ColorRef(quint32(LiesInt(HTML::SeitenUeberschriftFarbeBitmap)) & 0xFFFFFFu);
    w.farbeKopf = ColorRef(quint32(LiesInt(HTML::BildUeberschriftFarbeBitmap)) & 0xFFFFFFu);
    w.nBits = quint32(LiesInt(HTML::BildUeberschrift));
    w.strSort = LiesText(HTML::Sort);
    w.nBreite = LiesInt(HTML::BildBreite);
    w.nHoehe = LiesInt(HTML::BildHoehe);
    w.bOriginal = LiesInt(HTML::Originalgroesse);
    w.strUeberschrift = LiesText(HTML::BildSeitenUeberschrift);
    w.strKopfText = LiesText(HTML::BildUeberschriftText);
    w.nMaxChar = LiesInt(HTML::MaxCharBild);
    w.strTitel = LiesText(HTML::BildTitel);
    w.nScharf = LiesInt(HTML::SCHARFZEICHNEN);
    w.nAlign = LiesInt(HTML::Align);
    w.bMitOriginal = LiesInt(HTML::MitOriginalbild);
    w.strLinktext = LiesText(HTML::Linktext);
    w.bLinkImBild = LiesInt(HTML::LinkImBild);
    Zeigen(w);
    // The button is given its settings key here rather than a value from w, which is why
    // w.nQualitaet is not filled above.
    m_pQualitaet->InitProfileKey(HTML::BitmapQuality);
    m_bLaden = false;
}

// Checks the fields one after the other and stops at the first that fails. The number read into n
// is not used; OnApply gets its values from Holen.
bool CHtmlPageLayout1::Pruefen()
{
    qint64 n = 0;
    if (!HoleZahl(m_pMaxChar, 0, 512, n))
        return false;
    // With the picture's own size the two fields are locked, so the user could not correct a bad
    // number there; they are not checked then.
    if (m_pOriginal->isChecked())
        return true;
    return HoleZahl(m_pBreite, 10, 5000, n) && HoleZahl(m_pHoehe, 10, 5000, n);
}

// A failed check returns before the first Setze, so either all values of the page are handed on or
// none.
bool CHtmlPageLayout1::OnApply()
{
    using namespace SettingsKeys;
    if (!Pruefen())
        return false;
    Werte w = Holen();
    // Starts again from the stored bits, so that a bit without a list entry, such as 512, is not
    // lost by applying the page. The second pass clears and rebuilds strSort, which gives the same
    // text as in Holen.
    w.nBits = quint32(LiesInt(HTML::BildUeberschrift));
    UebernehmeKopfzeilen(w.nBits, w.strSort);
    Setze(HTML::BildBreite, w.nBreite);
    Setze(HTML::BildHoehe, w.nHoehe);
    Setze(HTML::BildSeitenUeberschrift, w.strUeberschrift);
    Setze(HTML::BildTitel, w.strTitel);
    Setze(HTML::Originalgroesse, w.bOriginal);
    Setze(HTML::MaxCharBild, w.nMaxChar);
    Setze(HTML::BildUeberschriftText, w.strKopfText);
    Setze(HTML::BildUeberschrift, int(w.nBits));
    Setze(HTML::Sort, w.strSort);
    Setze(HTML::BildUeberschriftFarbeBitmap, int(w.farbeKopf.value));
    Setze(HTML::SeitenUeberschriftFarbeBitmap, int(w.farbeUeberschrift.value));
    Setze(HTML::SCHARFZEICHNEN, w.nScharf);
    Setze(HTML::Align, w.nAlign);
    Setze(HTML::MitOriginalbild, w.bMitOriginal);
    Setze(HTML::Linktext, w.strLinktext);
    Setze(HTML::LinkImBild, w.bLinkImBild);
    // The quality goes through SetzeNurLauf and not Setze like the rest, since the quality button
    // takes care of the stored key.
    SetzeNurLauf(HTML::BitmapQuality, w.nQualitaet);
    m_bGeaendert = false;
    return true;
}

// Writes what the controls show, checked or not. The leading 1 is the version that LiesVersion
// consumes in Lies; after it the fields carry no names, so their order and types must match the
// chain in Lies exactly.
void CHtmlPageLayout1::Schreibe(CTobArchiv& ar)
{
    const Werte w = Holen();
    ar.SchreibeInt(1);
    ar.SchreibeInt(w.nQualitaet);
    ar.SchreibeUInt(w.farbeUeberschrift.value);
    ar.SchreibeUInt(w.farbeKopf.value);
    ar.SchreibeUInt(w.nBits);
    ar.SchreibeString(w.strSort);
    ar.SchreibeInt(w.nBreite);
    ar.SchreibeInt(w.nHoehe);
    ar.SchreibeInt(w.bOriginal);
    ar.SchreibeString(w.strUeberschrift);
    ar.SchreibeString(w.strKopfText);
    ar.SchreibeInt(w.nMaxChar);
    ar.SchreibeString(w.strTitel);
    ar.SchreibeInt(w.nScharf);
    ar.SchreibeInt(w.nAlign);
    ar.SchreibeInt(w.bMitOriginal);
    ar.SchreibeString(w.strLinktext);
    ar.SchreibeInt(w.bLinkImBild);
}

// Reads into a local Werte first. The chain stops at the first field that cannot be read, and then
// setzen and the page stay untouched.
bool CHtmlPageLayout1::Lies(CTobArchiv& ar, std::function<void()>& setzen)
{
    Werte w;
    const bool bOk = LiesVersion(ar) && ar.LiesInt(w.nQualitaet) && ar.LiesUInt(w.farbeUeberschrift.value)
        && ar.LiesUInt(w.farbeKopf.value) && ar.LiesUInt(w.nBits) && ar.LiesString(w.strSort)
        && ar.LiesInt(w.nBreite) && ar.LiesInt(w.nHoehe) && ar.LiesInt(w.bOriginal)
        && ar.LiesString(w.strUeberschrift) && ar.LiesString(w.strKopfText) && ar.LiesInt(w.nMaxChar)
        && ar.LiesString(w.strTitel) && ar.LiesInt(w.nScharf) && ar.LiesInt(w.nAlign)
        && ar.LiesInt(w.bMitOriginal) && ar.LiesString(w.strLinktext) && ar.LiesInt(w.bLinkImBild);
    if (!bOk)
        return false;
    // Holds its own copy of w, so it can run after Lies has returned, but it also holds this, so
    // the page must still exist by then.
    setzen = [this, w] {
        Zeigen(w);
        // Zeigen leaves the quality out, so it is set on the button here and written at once under
        // its key, while the other values wait in the controls for OnApply.
        m_pQualitaet->SetQualitaet(w.nQualitaet);
        SchreibeInt(SettingsKeys::HTML::BitmapQuality, w.nQualitaet);
        SetzeNurLauf(SettingsKeys::HTML::BitmapQuality, w.nQualitaet);
    };
    return true;
}
