/*
 * Lets the user choose prefix, first number and digit count for five kinds of gallery files, shows
 * sample names while they type, and moves the values between controls, settings and archive. One
 * table drives building, loading and storing, so its row index stands for the kind of file
 * throughout. Holen and Zeigen are the gates to the controls; settings and archive both pass
 * through a Werte. The start page name is derived from the first kind unless the alternative box
 * is on, so it has to be refreshed before it is stored.
 */
#include "export/HtmlPageDateinamen.h"

#include "core/exchange/TobArchiv.h"
#include "export/HtmlText.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// The controls, keys and extension of one kind of file name.
struct HtmlNamensZeile
{
    const char16_t* caption;
    int nPrefix, nNummer, nStellen, nBeispiel;
    const SettingsKeys::TextKey& prefix;
    const SettingsKeys::IntKey& nummer;
    const SettingsKeys::IntKey& stellen;
    const char16_t* ext;
};

// The row index is the kind: m_zeilen and Werte::arten are indexed alike, and the structured
// bindings in Schreibe and Lies name the kinds in this same order. Swapping rows 2 and 3 here
// alone would write thumbnail values where the archive expects those of the big pictures.
const HtmlNamensZeile kHtmlNamen[5] = {
    { u"Bilden der Dateinamen der Miniaturbildseiten (*.htm) für die Miniaturbilder", 1434, 1435, 1436, 1433,
        SettingsKeys::HTML::PrefixMini, SettingsKeys::HTML::NummerMini, SettingsKeys::HTML::StellenzahlMini,
        u".htm" },
    { u"Bilden der Dateinamen der Bildseiten (*.htm) für die großen Bilder", 1438, 1439, 1440, 1442,
        SettingsKeys::HTML::PrefixBild, SettingsKeys::HTML::NummerBild, SettingsKeys::HTML::StellenzahlBild,
        u".htm" },
    { u"Bilden der Dateinamen der Miniaturbilder (*.jpg)", 1443, 1444, 1445, 1447,
        SettingsKeys::HTML::PrefixMiniJpg, SettingsKeys::HTML::NummerMiniJpg,
        SettingsKeys::HTML::StellenzahlMiniJpg, u".jpg" },
    { u"Bilden der Dateinamen der großen Bilder (*.jpg)", 1448, 1449, 1450, 1452,
        SettingsKeys::HTML::PrefixBildJpg, SettingsKeys::HTML::NummerBildJpg,
        SettingsKeys::HTML::StellenzahlBildJpg, u".jpg" },
    { u"Bilden der Dateinamen der Originalbilder (*.jpg)", 1453, 1454, 1455, 1457,
        SettingsKeys::HTML::PrefixOiginalBildJpg, SettingsKeys::HTML::NummerOriginalBildJpg,
        SettingsKeys::HTML::StellenzahlOriginalBildJpg, u".jpg" },
};

} // namespace

CHtmlPageDateinamen::CHtmlPageDateinamen(const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent)
    : CHtmlSeite(197, u"Dateinamen"_s, dienste, werte, parent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Titel(u"Alle Dateinamen werden aus Prefix und laufender Nummer zusammengesetzt."_s));
    for (int i = 0; i < 5; ++i) {
        const HtmlNamensZeile& t = kHtmlNamen[i];
        Zeile& z = m_zeilen[size_t(i)];
        auto* pBox = new QGroupBox(QString::fromUtf16(t.caption), this);
        auto* pGitter = new QGridLayout(pBox);
        z.pPrefix = NeuesEdit(t.nPrefix);
        z.pNummer = NeuesEdit(t.nNummer);
        // The digit count's spin box has no number of its own: its line edit is control nStellen.
        auto* pStellen = new QSpinBox(pBox);
        // The limits 0 and 9 stand again in Holen, Zeigen and Pruefen; all four places have to
        // agree.
        pStellen->setRange(0, 9);
        z.pStellen = pStellen->findChild<QLineEdit*>();
        z.pStellen->setObjectName(CtlName(t.nStellen));
        z.pBeispiel = new QLabel(pBox);
        z.pBeispiel->setObjectName(CtlName(t.nBeispiel));
        pGitter->addWidget(new QLabel(u"Prefix"_s, pBox), 0, 0);
        pGitter->addWidget(z.pPrefix, 0, 1);
        pGitter->addWidget(new QLabel(u"laufende Nummer"_s, pBox), 0, 2);
        pGitter->addWidget(z.pNummer, 0, 3);
        pGitter->addWidget(new QLabel(u"Stellenzahl"_s, pBox), 0, 4);
        pGitter->addWidget(pStellen, 0, 5);
        pGitter->addWidget(new QLabel(u"Beispiel:"_s, pBox), 1, 0);
        pGitter->addWidget(z.pBeispiel, 1, 1, 1, 5);
        pLayout->addWidget(pBox);
        // Each edit refreshes all five examples, since the first row also feeds the start page
        // name. ZeigeBeispiele reads every row, so its guard has to hold back signals that come
        // before the page is made.
        for (QLineEdit* p : { z.pPrefix, z.pNummer, z.pStellen })
            connect(p, &QLineEdit::textChanged, this, [this] {
                Geaendert();
                ZeigeBeispiele();
            });
    }
    auto* pStart
        = new QGroupBox(u"Startseite (z.B. index.htm oder default.htm oder home.htm oder ...)"_s, this);
    auto* pStartLayout = new QHBoxLayout(pStart);
    m_pAlternativ = NeueCheckBox(1535, u"Alternative Startseite"_s);
    m_pStartseite = NeuesEdit(1534);
    pStartLayout->addWidget(m_pAlternativ);
    pStartLayout->addWidget(m_pStartseite, 1);
    pLayout->addWidget(pStart);
    pLayout->addStretch(1);
    connect(m_pAlternativ, &QCheckBox::toggled, this, [this] {
        Geaendert();
        ZeigeBeispiele();
    });
    // textEdited reports typing only, so a name that ZeigeBeispiele puts in with setText does not
    // count as a change made here.
    connect(m_pStartseite, &QLineEdit::textEdited, this, &CHtmlPageDateinamen::Geaendert);
}

CHtmlPageDateinamen::~CHtmlPageDateinamen() = default;

QString CHtmlPageDateinamen::Beispiel(int nArt) const
{
    return m_zeilen[size_t(nArt)].pBeispiel->text();
}

// Builds each example by adding 0 to 3 to the first number: with 7 the names carry 7, 8, 9 and 10.
// While m_bLaden is set the call goes through even if IsErzeugt is still false, so that Zeigen can
// fill the page from OnInitDialog.
void CHtmlPageDateinamen::ZeigeBeispiele()
{
    if (!IsErzeugt() && !m_bLaden)
        return;
    const Werte w = Holen();
    auto name = [&w](int nArt, quint32 nPlus) {
        const Art& a = w.arten[size_t(nArt)];
        return HtmlDateiname(QString(), a.strPrefix, a.nStellen, int(a.nNummer + nPlus),
            QString::fromUtf16(kHtmlNamen[nArt].ext));
    };
    for (int i = 0; i < 5; ++i) {
        QStringList namen;
        for (quint32 n = 0; n < 4; ++n)
            namen.append(name(i, n));
        m_zeilen[size_t(i)].pBeispiel->setText(namen.join(u",  "_s) + u"    usw."_s);
    }
    const bool bAlternativ = m_pAlternativ->isChecked();
    m_pStartseite->setEnabled(bAlternativ);
    // With the box off the edit merely displays the first index page's name. A name typed earlier
    // is overwritten and does not come back when the box is turned on again.
    if (!bAlternativ)
        m_pStartseite->setText(name(0, 0));
}

// Reads the controls without rejecting anything: an emptied number gives 0, and a digit count of
// 12 becomes 9. The examples can therefore follow half-typed input; refusing it is left to
// Pruefen.
CHtmlPageDateinamen::Werte CHtmlPageDateinamen::Holen() const
{
    Werte w;
    for (int i = 0; i < 5; ++i) {
        const Zeile& z = m_zeilen[size_t(i)];
        Art& a = w.arten[size_t(i)];
        a.strPrefix = z.pPrefix->text();
        a.nNummer = z.pNummer->text().trimmed().toUInt();
        a.nStellen = qBound(0, z.pStellen->text().trimmed().toInt(), 9);
    }
    w.strStartseite = m_pStartseite->text();
    w.bAlternativ = m_pAlternativ->isChecked() ? 1 : 0;
    return w;
}

void CHtmlPageDateinamen::Zeigen(const Werte& w)
{
    // The old flag is put back at the end instead of being cleared, so that a caller which has set
    // it, as OnInitDialog does, keeps it.
    const bool bLaden = m_bLaden;
    m_bLaden = true;
    for (int i = 0; i < 5; ++i) {
        const Zeile& z = m_zeilen[size_t(i)];
        const Art& a = w.arten[size_t(i)];
        z.pPrefix->setText(a.strPrefix);
        z.pNummer->setText(QString::number(a.nNummer));
        z.pStellen->setText(QString::number(qBound(0, a.nStellen, 9)));
    }
    m_pAlternativ->setChecked(w.bAlternativ != 0);
    // Has to follow the rows and the box: while the box is off, a change to any of them runs
    // ZeigeBeispiele, which would overwrite a name set earlier.
    m_pStartseite->setText(w.strStartseite);
    // Needed even if no signal fired: it sets the enabled state, and with the box off it replaces
    // the loaded start page by the first index name.
    ZeigeBeispiele();
    m_bLaden = bLaden;
}

void CHtmlPageDateinamen::OnInitDialog()
{
    m_bLaden = true;
    Werte w;
    for (int i = 0; i < 5; ++i) {
        const HtmlNamensZeile& t = kHtmlNamen[i];
        // The setting is a signed int, so this cast undoes the one in OnApply: 4000000000 is
        // stored as -294967296 and turns back into 4000000000.
        w.arten[size_t(i)] = Art { LiesText(t.prefix), quint32(LiesInt(t.nummer)), LiesInt(t.stellen) };
    }
    w.strStartseite = LiesText(SettingsKeys::HTML::Startseite);
    w.bAlternativ = LiesInt(SettingsKeys::HTML::AlternativeStartseite);
    Zeigen(w);
    m_bLaden = false;
}

// Stops at the first row that fails, testing the number before the digit count. The values fetched
// here are dropped; OnApply reads them again through Holen.
bool CHtmlPageDateinamen::Pruefen()
{
    for (const Zeile& z : m_zeilen) {
        quint32 nNummer = 0;
        qint64 nStellen = 0;
        if (!HoleUnsigned(z.pNummer, nNummer) || !HoleZahl(z.pStellen, 0, 9, nStellen))
            return false;
    }
    return true;
}

bool CHtmlPageDateinamen::OnApply()
{
    if (!Pruefen())
        return false;
    // With the box off, the start page edit must show the first index name of the very values
    // being stored, so it is refreshed before Holen reads it.
    ZeigeBeispiele();
    const Werte w = Holen();
    for (int i = 0; i < 5; ++i) {
        const HtmlNamensZeile& t = kHtmlNamen[i];
        const Art& a = w.arten[size_t(i)];
        Setze(t.prefix, a.strPrefix);
        Setze(t.nummer, int(a.nNummer));
        Setze(t.stellen, a.nStellen);
    }
    Setze(SettingsKeys::HTML::Startseite, w.strStartseite);
    Setze(SettingsKeys::HTML::AlternativeStartseite, w.bAlternativ);
    m_bGeaendert = false;
    return true;
}

// The order of the calls is the file format, and Lies repeats it exactly. It differs from the
// table: for the two .jpg kinds the big pictures come before the thumbnails, with numbers,
// prefixes and digit counts in pairs, and the source copies follow the start page. A line moved or
// added on one side only makes Lies misread everything after it.
void CHtmlPageDateinamen::Schreibe(CTobArchiv& ar)
{
    const Werte w = Holen();
    const auto& [mini, bild, miniJpg, bildJpg, kopie] = w.arten;
    ar.SchreibeInt(1);
    ar.SchreibeUInt(mini.nNummer);
    ar.SchreibeString(mini.strPrefix);
    ar.SchreibeInt(mini.nStellen);
    ar.SchreibeUInt(bild.nNummer);
    ar.SchreibeString(bild.strPrefix);
    ar.SchreibeInt(bild.nStellen);
    ar.SchreibeUInt(bildJpg.nNummer);
    ar.SchreibeUInt(miniJpg.nNummer);
    ar.SchreibeString(bildJpg.strPrefix);
    ar.SchreibeString(miniJpg.strPrefix);
    ar.SchreibeInt(bildJpg.nStellen);
    ar.SchreibeInt(miniJpg.nStellen);
    ar.SchreibeString(w.strStartseite);
    ar.SchreibeInt(w.bAlternativ);
    ar.SchreibeUInt(kopie.nNummer);
    ar.SchreibeString(kopie.strPrefix);
    ar.SchreibeInt(kopie.nStellen);
}

// Reads into a local Werte and leaves the page untouched; the chain stops at the first failed
// read, and `setzen` then stays as it came in. On success `setzen` holds its own copy of the
// values but reaches the page through `this`, so it must run while the page exists. The digit
// counts are limited only in Zeigen.
bool CHtmlPageDateinamen::Lies(CTobArchiv& ar, std::function<void()>& setzen)
{
    Werte w;
    auto& [mini, bild, miniJpg, bildJpg, kopie] = w.arten;
    const bool bOk = LiesVersion(ar) && ar.LiesUInt(mini.nNummer) && ar.LiesString(mini.strPrefix)
        && ar.LiesInt(mini.nStellen) && ar.LiesUInt(bild.nNummer) && ar.LiesString(bild.strPrefix)
        && ar.LiesInt(bild.nStellen) && ar.LiesUInt(bildJpg.nNummer) && ar.LiesUInt(miniJpg.nNummer)
        && ar.LiesString(bildJpg.strPrefix) && ar.LiesString(miniJpg.strPrefix)
        && ar.LiesInt(bildJpg.nStellen) && ar.LiesInt(miniJpg.nStellen) && ar.LiesString(w.strStartseite)
        && ar.LiesInt(w.bAlternativ) && ar.LiesUInt(kopie.nNummer) && ar.LiesString(kopie.strPrefix)
        && ar.LiesInt(kopie.nStellen);
    if (!bOk)
        return false;
    setzen = [this, w] { Zeigen(w); };
    return true;
}
