/*
 * Edits how the index pages look: titles, thumbnail size and quality, pictures per row and page,
 * captions and table cells. Settings, controls and archive exchange a Werte through Holen and
 * Zeigen, and Pruefen checks ranges and cell sizes before OnApply stores anything. The thumbnail
 * quality goes its own way: its button works on the settings key itself, so Zeigen leaves it out
 * and loading an archive sets it separately. The two colours live in members, and their labels
 * only display them.
 */
#include "export/HtmlPageLayout.h"

#include "core/diag/Rueckmeldung.h"
#include "core/exchange/TobArchiv.h"
#include "platform/ini/PrivateProfile.h"
#include "ui/controls/MyQualityButton.h"

#include <QtWidgets/QButtonGroup>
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

// The position in both arrays is the caption mode kept in settings and archive, so the order is
// part of the saved data. ZustaendeSetzen also relies on 0 being no caption and 6 the free text.
constexpr int kHtmlModusKnopf[7] = { 1210, 1211, 1212, 1213, 1214, 1215, 1216 };
constexpr const char16_t* kHtmlModusText[7] = { u"ohne Bildunterschrift", u"aus Feld Suchbegriff 1",
    u"aus Feld Suchbegriff 2", u"aus Feld Beschreibung", u"aus Feld Herkunft", u"Dateiname", u"freier Text" };

// Gives 0 for text that is no whole number, such as "12a" or an empty edit. Judging the value is
// left to Pruefen.
int HtmlLayoutZahl(const QLineEdit* pEdit)
{
    return pEdit->text().trimmed().toInt();
}

} // namespace

CHtmlPageLayout::CHtmlPageLayout(const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent)
    : CHtmlSeite(177, u"Layout Miniaturbilder"_s, dienste, werte, parent)
{
    auto* pLayout = new QVBoxLayout(this);
    auto* pOben = new QGridLayout;
    m_pTitel = NeuesEdit(1310);
    m_pUeberschrift = NeuesEdit(1199);
    pOben->addWidget(new QLabel(u"Browserfenstertitel"_s, this), 0, 0);
    pOben->addWidget(m_pTitel, 0, 1, 1, 3);
    pOben->addWidget(new QLabel(u"Seitenüberschrift"_s, this), 1, 0);
    pOben->addWidget(m_pUeberschrift, 1, 1);
    pOben->addWidget(FarbKnopf(1311, 1312, u"Farbe ..."_s, m_farbeUeberschrift, m_pFarbeUeberschrift), 1, 2);
    pOben->addWidget(m_pFarbeUeberschrift, 1, 3);
    // One number field as a table row. ppEdit points at the member that is to receive the edit,
    // which NeuesZahlFeld hands back through its last parameter. The limits appear three times, in
    // nMin and nMax, in the label text and in Pruefen, and have to be changed together.
    struct Feld
    {
        int nSpin, nEdit, nMin, nMax;
        const char16_t* text;
        QLineEdit** ppEdit;
    };
    const Feld oben[] = { { 1185, 1181, 10, 500, u"Bildbreite (10-500)", &m_pMiniBreite },
        { 1186, 1182, 10, 500, u"Bildhöhe (10-500)", &m_pMiniHoehe },
        { 1187, 1183, 1, 99, u"Anzahl der Bilder in einer Zeile (1-99)", &m_pAnzProZeile },
        { 1188, 1184, 1, 999, u"Anzahl der Bildzeilen auf einer Seite (1-999)", &m_pZeilenProSeite } };
    // Rows 0 and 1 are taken by the window title and the page heading.
    int nZeile = 2;
    for (const Feld& f : oben) {
        pOben->addWidget(new QLabel(QString::fromUtf16(f.text), this), nZeile, 0);
        pOben->addWidget(NeuesZahlFeld(f.nSpin, f.nEdit, f.nMin, f.nMax, *f.ppEdit), nZeile, 1);
        ++nZeile;
    }
    m_pQualitaet = new CMyQualityButton(this);
    m_pQualitaet->setObjectName(CtlName(3128));
    pOben->addWidget(m_pQualitaet, 2, 2, 1, 2);
    pLayout->addLayout(pOben);

    auto* pUnterschrift = new QGroupBox(u"Bildunterschrift"_s, this);
    auto* pUGitter = new QGridLayout(pUnterschrift);
    auto* pGruppe = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        m_modus[size_t(i)] = new QRadioButton(QString::fromUtf16(kHtmlModusText[i]), pUnterschrift);
        m_modus[size_t(i)]->setObjectName(CtlName(kHtmlModusKnopf[i]));
        pGruppe->addButton(m_modus[size_t(i)], i);
        // Fills four rows, then moves two columns on: 3 lands in row 3, column 0, and 6 in row 2,
        // column 2. Row 3 is therefore free on the right, and the free text edit goes there.
        pUGitter->addWidget(m_modus[size_t(i)], i % 4, i / 4 * 2);
    }
    m_pText = NeuesEdit(1222);
    // The same 99 cuts the text in OnInitDialog and in Lies, so no source delivers more than the
    // edit can show.
    m_pText->setMaxLength(99);
    pUGitter->addWidget(m_pText, 3, 3);
    pUGitter->addWidget(new QLabel(u"Max. Zeichenanzahl (0-99)"_s, pUnterschrift), 4, 0);
    pUGitter->addWidget(NeuesZahlFeld(1189, 1195, 0, 99, m_pMaxChar), 4, 1);
    pUGitter->addWidget(
        FarbKnopf(1313, 1314, u"Farbe ..."_s, m_farbeUnterschrift, m_pFarbeUnterschrift), 4, 2);
    pUGitter->addWidget(m_pFarbeUnterschrift, 4, 3);
    pLayout->addWidget(pUnterschrift);

    auto* pTabelle = new QGroupBox(u"Tabelle"_s, this);
    auto* pTGitter = new QGridLayout(pTabelle);
    const Feld tabelle[] = { { 1192, 1191, 10, 550, u"Spaltenbreite (10-550)", &m_pSpaltenbreite },
        { 1196, 1194, 10, 550, u"Spaltenhöhe (10-550)", &m_pSpaltenhoehe },
        { 1198, 1197, 0, 10, u"Tabellenrand (0-10)", &m_pTabellenrand } };
    nZeile = 0;
    for (const Feld& f : tabelle) {
        pTGitter->addWidget(new QLabel(QString::fromUtf16(f.text), pTabelle), nZeile, 0);
        pTGitter->addWidget(NeuesZahlFeld(f.nSpin, f.nEdit, f.nMin, f.nMax, *f.ppEdit), nZeile, 1);
        ++nZeile;
    }
    pLayout->addWidget(pTabelle);
    pLayout->addStretch(1);

    // The list copies the pointers, so it has to stand after the last NeuesZahlFeld; before that
    // some members have not received their edit yet.
    for (QLineEdit* p : { m_pTitel, m_pUeberschrift, m_pMiniBreite, m_pMiniHoehe, m_pAnzProZeile,
             m_pZeilenProSeite, m_pText, m_pMaxChar, m_pSpaltenbreite, m_pSpaltenhoehe, m_pTabellenrand })
        connect(p, &QLineEdit::textChanged, this, &CHtmlPageLayout::Geaendert);
    // Changing the mode signals one button going off and one going on; handling the second alone
    // makes sure UnterschriftModus finds the new button checked.
    connect(pGruppe, &QButtonGroup::idToggled, this, [this](int, bool bAn) {
        if (!bAn)
            return;
        Geaendert();
        ZustaendeSetzen();
    });
    connect(m_pQualitaet, &QPushButton::clicked, this, &CHtmlPageLayout::Geaendert);
}

CHtmlPageLayout::~CHtmlPageLayout() = default;

// Falls back to 0, no caption, while no button is checked.
int CHtmlPageLayout::UnterschriftModus() const
{
    for (int i = 0; i < 7; ++i)
        if (m_modus[size_t(i)]->isChecked())
            return i;
    return 0;
}

// The mode is clamped because it indexes m_modus and may come unchecked from settings or archive:
// 9 selects 6, and -1 selects 0.
void CHtmlPageLayout::SetUnterschriftModus(int nModus)
{
    m_modus[size_t(qBound(0, nModus, 6))]->setChecked(true);
}

// The length limit applies to modes 1 to 5, which take the caption from a field or the file name;
// the free text has its limit in the edit itself. A disabled edit keeps its value, which Pruefen
// still checks and OnApply still stores.
void CHtmlPageLayout::ZustaendeSetzen()
{
    const int nModus = UnterschriftModus();
    m_pText->setEnabled(nModus == 6);
    m_pMaxChar->setEnabled(nModus != 0 && nModus != 6);
}

// Takes the quality from its button and the colours from the members; everything else is read from
// the controls as it stands, without a range check.
CHtmlPageLayout::Werte CHtmlPageLayout::Holen() const
{
    Werte w;
    w.strUnterschriftText = m_pText->text();
    w.strUeberschrift = m_pUeberschrift->text();
    w.strTitel = m_pTitel->text();
    w.nAnzProZeile = HtmlLayoutZahl(m_pAnzProZeile);
    w.nModus = UnterschriftModus();
    w.nMaxChar = HtmlLayoutZahl(m_pMaxChar);
    w.nMiniBreite = HtmlLayoutZahl(m_pMiniBreite);
    w.nMiniHoehe = HtmlLayoutZahl(m_pMiniHoehe);
    w.nQualitaet = m_pQualitaet->GetQualitaet();
    w.nSpaltenbreite = HtmlLayoutZahl(m_pSpaltenbreite);
    w.nSpaltenhoehe = HtmlLayoutZahl(m_pSpaltenhoehe);
    w.nTabellenrand = HtmlLayoutZahl(m_pTabellenrand);
    w.nZeilenProSeite = HtmlLayoutZahl(m_pZeilenProSeite);
    w.farbeUeberschrift = m_farbeUeberschrift;
    w.farbeUnterschrift = m_farbeUnterschrift;
    return w;
}

// Does not touch nQualitaet: OnInitDialog and the function made by Lies each see to the button
// themselves. m_bLaden gets its former value back, so the call can be nested in OnInitDialog.
void CHtmlPageLayout::Zeigen(const Werte& w)
{
    const bool bLaden = m_bLaden;
    m_bLaden = true;
    m_pText->setText(w.strUnterschriftText);
    m_pUeberschrift->setText(w.strUeberschrift);
    m_pTitel->setText(w.strTitel);
    m_pAnzProZeile->setText(QString::number(w.nAnzProZeile));
    SetUnterschriftModus(w.nModus);
    m_pMaxChar->setText(QString::number(w.nMaxChar));
    m_pMiniBreite->setText(QString::number(w.nMiniBreite));
    m_pMiniHoehe->setText(QString::number(w.nMiniHoehe));
    m_pSpaltenbreite->setText(QString::number(w.nSpaltenbreite));
    m_pSpaltenhoehe->setText(QString::number(w.nSpaltenhoehe));
    m_pTabellenrand->setText(QString::number(w.nTabellenrand));
    m_pZeilenProSeite->setText(QString::number(w.nZeilenProSeite));
    m_farbeUeberschrift = w.farbeUeberschrift;
    m_farbeUnterschrift = w.farbeUnterschrift;
    ZeigeFarbe(m_pFarbeUeberschrift, m_farbeUeberschrift);
    ZeigeFarbe(m_pFarbeUnterschrift, m_farbeUnterschrift);
    // SetUnterschriftModus signals nothing when the mode is the one already shown, so the edits
    // are enabled or disabled here in any case.
    ZustaendeSetzen();
    m_bLaden = bLaden;
}

void CHtmlPageLayout::OnInitDialog()
{
    using namespace SettingsKeys;
    m_bLaden = true;
    Werte w;
    w.strUnterschriftText = LiesText(HTML::ThumbnailUnterschriftText).left(99);
    w.strUeberschrift = LiesText(HTML::ThumbnailSeitenUeberschrift);
    w.strTitel = LiesText(HTML::ThumbnailTitel);
    w.nAnzProZeile = LiesInt(HTML::AnzProZeile);
    w.nModus = LiesInt(HTML::ThumbnailUnterschrift);
    w.nMaxChar = LiesInt(HTML::MaxCharThumbnail);
    w.nMiniBreite = LiesInt(HTML::MiniBreite);
    w.nMiniHoehe = LiesInt(HTML::MiniHoehe);
    w.nSpaltenbreite = LiesInt(HTML::Spaltenbreite);
    w.nSpaltenhoehe = LiesInt(HTML::Spaltenhoehe);
    w.nTabellenrand = LiesInt(HTML::Tabellenrand);
    w.nZeilenProSeite = LiesInt(HTML::ZeilenProSeite);
    // Only the low 24 bits count as colour: a stored 16777471, which is 0x10000FF, is read as 255.
    w.farbeUeberschrift = ColorRef(quint32(LiesInt(HTML::SeitenUeberschriftFarbeThumbnail)) & 0xFFFFFFu);
    w.farbeUnterschrift = ColorRef(quint32(LiesInt(HTML::BildUnterschriftFarbeThumbnail)) & 0xFFFFFFu);
    // w.nQualitaet still has its initial value at this point, which does no harm because Zeigen
    // ignores it.
    Zeigen(w);
    // The one default of the thumbnail quality is the key's: the button shows what the run uses.
    m_pQualitaet->InitProfileKey(HTML::ThumbnailQuality);
    m_bLaden = false;
}

// Checks each field by itself first, so that the comparisons below work on numbers within their
// ranges. The first failure ends the check, and the user corrects one field at a time.
bool CHtmlPageLayout::Pruefen()
{
    qint64 n = 0;
    const std::pair<QLineEdit*, std::pair<int, int>> felder[]
        = { { m_pMiniBreite, { 10, 500 } }, { m_pMiniHoehe, { 10, 500 } }, { m_pAnzProZeile, { 1, 99 } },
              { m_pZeilenProSeite, { 1, 999 } }, { m_pMaxChar, { 0, 99 } }, { m_pSpaltenbreite, { 10, 550 } },
              { m_pSpaltenhoehe, { 10, 550 } }, { m_pTabellenrand, { 0, 10 } } };
    for (const auto& [pEdit, bereich] : felder)
        if (!HoleZahl(pEdit, bereich.first, bereich.second, n))
            return false;
    const Werte w = Holen();
    // A cell may be exactly as wide as its thumbnail: with a width of 150, a column of 150 passes
    // and one of 149 is refused. The focus goes to the column, though a smaller picture would
    // settle it too. The height is treated alike below.
    if (w.nSpaltenbreite < w.nMiniBreite) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 251);
        FokusAuf(m_pSpaltenbreite);
        return false;
    }
    if (w.nSpaltenhoehe < w.nMiniHoehe) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 252);
        FokusAuf(m_pSpaltenhoehe);
        return false;
    }
    return true;
}

bool CHtmlPageLayout::OnApply()
{
    using namespace SettingsKeys;
    // Stands before the first Setze, so a refused page leaves the settings as they were.
    if (!Pruefen())
        return false;
    const Werte w = Holen();
    Setze(HTML::ThumbnailTitel, w.strTitel);
    Setze(HTML::ThumbnailSeitenUeberschrift, w.strUeberschrift);
    Setze(HTML::SeitenUeberschriftFarbeThumbnail, int(w.farbeUeberschrift.value));
    Setze(HTML::MiniBreite, w.nMiniBreite);
    Setze(HTML::MiniHoehe, w.nMiniHoehe);
    Setze(HTML::AnzProZeile, w.nAnzProZeile);
    Setze(HTML::ZeilenProSeite, w.nZeilenProSeite);
    Setze(HTML::ThumbnailUnterschrift, w.nModus);
    Setze(HTML::ThumbnailUnterschriftText, w.strUnterschriftText);
    Setze(HTML::MaxCharThumbnail, w.nMaxChar);
    Setze(HTML::BildUnterschriftFarbeThumbnail, int(w.farbeUnterschrift.value));
    Setze(HTML::Spaltenbreite, w.nSpaltenbreite);
    Setze(HTML::Spaltenhoehe, w.nSpaltenhoehe);
    Setze(HTML::Tabellenrand, w.nTabellenrand);
    // The button wrote its key itself (when it could); the run takes what it shows.
    SetzeNurLauf(HTML::ThumbnailQuality, w.nQualitaet);
    m_bGeaendert = false;
    return true;
}

// Writes the version, three texts, ten numbers and two colours. The numbers carry no names in the
// file, so the list here and the pointer list in Lies must have the same members in the same
// order; otherwise values change places without any read failing.
void CHtmlPageLayout::Schreibe(CTobArchiv& ar)
{
    const Werte w = Holen();
    ar.SchreibeInt(1);
    ar.SchreibeString(w.strUnterschriftText);
    ar.SchreibeString(w.strUeberschrift);
    ar.SchreibeString(w.strTitel);
    for (const int n : { w.nAnzProZeile, w.nModus, w.nMaxChar, w.nMiniBreite, w.nMiniHoehe, w.nQualitaet,
             w.nSpaltenbreite, w.nSpaltenhoehe, w.nTabellenrand, w.nZeilenProSeite })
        ar.SchreibeInt(n);
    ar.SchreibeUInt(w.farbeUeberschrift.value);
    ar.SchreibeUInt(w.farbeUnterschrift.value);
}

// Fills a local Werte and returns false at the first failed read, before `setzen` is assigned, so
// a damaged file leaves the page as it is. Numbers are accepted here whatever their size; only the
// mode is clamped when shown, and the ranges are tested when Pruefen runs.
bool CHtmlPageLayout::Lies(CTobArchiv& ar, std::function<void()>& setzen)
{
    Werte w;
    if (!LiesVersion(ar) || !ar.LiesString(w.strUnterschriftText) || !ar.LiesString(w.strUeberschrift)
        || !ar.LiesString(w.strTitel))
        return false;
    // The pointers lead into w, so the loop fills the record directly in the order in which
    // Schreibe wrote it.
    for (int* p : { &w.nAnzProZeile, &w.nModus, &w.nMaxChar, &w.nMiniBreite, &w.nMiniHoehe, &w.nQualitaet,
             &w.nSpaltenbreite, &w.nSpaltenhoehe, &w.nTabellenrand, &w.nZeilenProSeite })
        if (!ar.LiesInt(*p))
            return false;
    if (!ar.LiesUInt(w.farbeUeberschrift.value) || !ar.LiesUInt(w.farbeUnterschrift.value))
        return false;
    w.strUnterschriftText.truncate(99);
    // Zeigen omits the quality, so button, INI file and current run each get it here. The
    // remaining values reach the settings only through OnApply. The function works on the page
    // through `this` and must not outlive it.
    setzen = [this, w] {
        Zeigen(w);
        // The quality goes to the INI file at once, as the button would write it.
        m_pQualitaet->SetQualitaet(w.nQualitaet);
        SchreibeInt(SettingsKeys::HTML::ThumbnailQuality, w.nQualitaet);
        SetzeNurLauf(SettingsKeys::HTML::ThumbnailQuality, w.nQualitaet);
    };
    return true;
}
