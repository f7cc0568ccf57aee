/*
 * Builds a form of five rows, each describing one extra navigation element, and moves the values
 * between its controls and their storage. OnInitDialog fills the rows from the stored texts,
 * OnApply checks the images and then writes the texts back, and Schreibe and Lies carry the same
 * rows through an archive field by field. NavExSetzen and NavExHolen translate between a row and
 * an HTMLNAVEX for all four. m_bLaden is raised while code, not the user, fills the controls.
 */
#include "export/HtmlPageNavigationEx.h"

#include "core/diag/Rueckmeldung.h"
#include "core/exchange/TobArchiv.h"
#include "core/image/UtilBitmap.h"
#include "core/util/UtilDatum.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/param/EigenschaftsBlatt.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The position in this array is the row number: entry 0 is EX1 and belongs to the first row.
// NavExIndex, OnInitDialog and OnApply all count on this order, so changing it would show stored
// elements in other rows.
const SettingsKeys::TextKey* const kHtmlExKeys[5] = { &SettingsKeys::HTML::EX1, &SettingsKeys::HTML::EX2,
    &SettingsKeys::HTML::EX3, &SettingsKeys::HTML::EX4, &SettingsKeys::HTML::EX5 };

} // namespace

CHtmlPageNavigationEx::CHtmlPageNavigationEx(
    CEigenschaftsBlatt& blatt, const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent)
    : CHtmlSeite(224, u"Erweiterte Navigation"_s, dienste, werte, parent)
    , m_blatt(blatt)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Titel(u"Am Seitenende unter die anderen Navigationselemente werden diese als Text oder "
              u"Bild angezeigt."_s));
    auto* pBox = new QGroupBox(u"Navigationselemente"_s, this);
    auto* pGitter = new QGridLayout(pBox);
    const std::pair<int, const char16_t*> spalten[]
        = { { 1609, u"Breite" }, { 1610, u"als Bilddatei oder Text" }, { 1612, u"Tooltiptext" },
              { 1613, u"Referenzseite (z.B. home.htm)" } };
    // Grid columns of the four headings. Column 2 is left out because it holds the "..." button,
    // which has no heading.
    const int kSpalte[] = { 0, 1, 3, 4 };
    for (int i = 0; i < 4; ++i) {
        auto* pLabel = new QLabel(QString::fromUtf16(spalten[i].second), pBox);
        pLabel->setObjectName(CtlName(spalten[i].first));
        // COLORREF 0x800000: dark blue.
        pLabel->setStyleSheet(u"color: #000080; background: transparent;"_s);
        pGitter->addWidget(pLabel, 0, kSpalte[i]);
    }
    // "|" separates the fields of a stored element.
    auto* pOhneStrich = new QRegularExpressionValidator(QRegularExpression(u"[^|]*"_s), this);
    // Control numbers are a base plus the row: for i = 2 the edits are 1752, 1802, 1852 and 1902,
    // the button is 1952 and the check boxes are 1702, 2002 and 2012.
    for (int i = 0; i < 5; ++i) {
        Zeile& z = m_zeilen[size_t(i)];
        z.pBreite = NeuesEdit(1750 + i);
        z.pText = NeuesEdit(1800 + i);
        z.pTooltip = NeuesEdit(1850 + i);
        z.pReferenz = NeuesEdit(1900 + i);
        for (QLineEdit* p : { z.pText, z.pTooltip, z.pReferenz })
            p->setValidator(pOhneStrich);
        z.pBreite->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,5}"_s), this));
        QPushButton* pKnopf = NeuerKnopf(1950 + i, u"..."_s);
        pKnopf->setMaximumWidth(30);
        z.pAlsText = NeueCheckBox(1700 + i, u"als Text, nicht als Bilddatei"_s);
        z.pBild = NeueCheckBox(2000 + i, u"nur auf Bildseiten"_s);
        z.pMiniatur = NeueCheckBox(2010 + i, u"nur auf Miniaturbildseiten"_s);
        // Grid row 0 holds the headings and each element takes two rows: i = 0 uses rows 1 and 2,
        // i = 4 uses rows 9 and 10. The second one is for the check boxes.
        const int r = 1 + 2 * i;
        pGitter->addWidget(z.pBreite, r, 0);
        pGitter->addWidget(z.pText, r, 1);
        pGitter->addWidget(pKnopf, r, 2);
        pGitter->addWidget(z.pTooltip, r, 3);
        pGitter->addWidget(z.pReferenz, r, 4);
        auto* pChecks = new QHBoxLayout;
        pChecks->addWidget(z.pAlsText);
        pChecks->addWidget(z.pBild);
        pChecks->addWidget(z.pMiniatur);
        pChecks->addStretch(1);
        pGitter->addLayout(pChecks, r + 1, 1, 1, 4);
        for (QLineEdit* p : { z.pBreite, z.pText, z.pTooltip, z.pReferenz })
            connect(p, &QLineEdit::textChanged, this, &CHtmlPageNavigationEx::Geaendert);
        for (QCheckBox* p : { z.pAlsText, z.pBild, z.pMiniatur })
            connect(p, &QCheckBox::toggled, this, &CHtmlPageNavigationEx::Geaendert);
        // Plain pointer copies for the lambda, which runs long after this pass of the loop, when z
        // no longer exists.
        QLineEdit* pText = z.pText;
        QCheckBox* pAlsText = z.pAlsText;
        connect(pKnopf, &QPushButton::clicked, this, [this, pText, pAlsText] {
            const QString strPfad = FileDialogs::DlgBildOpen(pText->text(), this);
            if (strPfad.isEmpty())
                return;
            pText->setText(strPfad);
            // A chosen file is an image. With the box still ticked, the path itself would appear
            // on the pages as text and PruefeBilder would skip the row.
            pAlsText->setChecked(false);
        });
    }
    pLayout->addWidget(pBox);
    auto* pHoehe = new QHBoxLayout;
    m_pHoehe = NeuesEdit(1497);
    m_pHoehe->setMaximumWidth(60);
    pHoehe->addWidget(new QLabel(
        u"Tabellenhöhe (bestimmt den Abstand zwischen den beiden Navigationselementreihen)"_s, this));
    pHoehe->addWidget(m_pHoehe);
    pHoehe->addStretch(1);
    pLayout->addLayout(pHoehe);
    pLayout->addStretch(1);
    connect(m_pHoehe, &QLineEdit::textChanged, this, &CHtmlPageNavigationEx::Geaendert);
}

CHtmlPageNavigationEx::~CHtmlPageNavigationEx() = default;

// Ignores case, so "ex3" and "EX3" both give 2.
int CHtmlPageNavigationEx::NavExIndex(const QString& strKey)
{
    for (int i = 0; i < 5; ++i)
        if (strKey.compare(QLatin1StringView(kHtmlExKeys[i]->key), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void CHtmlPageNavigationEx::NavExSetzen(int nZeile, const HTMLNAVEX& ex)
{
    // The former value is put back at the end instead of false: OnInitDialog calls this five times
    // with the flag already raised and needs it to stay up between the rows.
    const bool bLaden = m_bLaden;
    m_bLaden = true;
    const Zeile& z = m_zeilen[size_t(nZeile)];
    // "|" cannot be typed; one that came in from elsewhere would split the element.
    auto ohneStrich = [](QString s) { return s.remove(u'|'); };
    // A width of 0 is shown only beside a text. An unused row (width 0, no text) keeps an empty
    // field, while width 120 without a text still shows "120".
    z.pBreite->setText(ex.nBreite != 0 || !ex.strText.isEmpty() ? QString::number(ex.nBreite) : QString());
    z.pText->setText(ohneStrich(ex.strText));
    z.pTooltip->setText(ohneStrich(ex.strTooltip));
    z.pReferenz->setText(ohneStrich(ex.strReferenz));
    z.pAlsText->setChecked(ex.bAlsText != 0);
    z.pBild->setChecked(ex.bBild != 0);
    z.pMiniatur->setChecked(ex.bMiniatur != 0);
    m_bLaden = bLaden;
}

HTMLNAVEX CHtmlPageNavigationEx::NavExHolen(int nZeile) const
{
    const Zeile& z = m_zeilen[size_t(nZeile)];
    HTMLNAVEX ex;
    ex.nBreite = CUtilDatum::AtoI(z.pBreite->text());
    ex.strText = z.pText->text();
    ex.bAlsText = z.pAlsText->isChecked() ? 1 : 0;
    ex.strTooltip = z.pTooltip->text();
    ex.strReferenz = z.pReferenz->text();
    ex.bBild = z.pBild->isChecked() ? 1 : 0;
    ex.bMiniatur = z.pMiniatur->isChecked() ? 1 : 0;
    return ex;
}

// The flag is raised before the first setText, because the edits and check boxes are already
// connected to Geaendert by the constructor.
void CHtmlPageNavigationEx::OnInitDialog()
{
    m_bLaden = true;
    m_pHoehe->setText(LiesText(SettingsKeys::HTML::NavExHoehe));
    for (int i = 0; i < 5; ++i)
        NavExSetzen(i, HTMLNAVEX::Lesen(LiesText(*kHtmlExKeys[i])));
    m_bLaden = false;
}

// Goes through the rows from the top and stops at the first bad one, so the user gets one message
// at a time. Rows shown as text and rows without a path are skipped.
bool CHtmlPageNavigationEx::PruefeBilder()
{
    for (int i = 0; i < 5; ++i) {
        const Zeile& z = m_zeilen[size_t(i)];
        const QString strPfad = z.pText->text();
        if (z.pAlsText->isChecked() || strPfad.isEmpty())
            continue;
        int nFehler = 0;
        QSize groesse;
        // The existence test comes first so that a missing file is reported as 177; 176 is left
        // for a file that exists but whose picture size cannot be read.
        if (!QFileInfo(strPfad).isFile())
            nFehler = 177;
        else if (!CUtilBitmap::GetBildSize(strPfad, groesse))
            nFehler = 176;
        if (nFehler == 0)
            continue;
        ProgMessageBox(CRueckmeldung::ART_FEHLER, nFehler, { strPfad });
        // The page is brought to the front before the focus is set, since the sheet may be showing
        // another tab when it applies.
        if (QTabWidget* pTabs = m_blatt.Tabs())
            pTabs->setCurrentWidget(this);
        FokusAuf(z.pText);
        return false;
    }
    return true;
}

bool CHtmlPageNavigationEx::OnApply()
{
    // Checked before the first Setze, so a refused apply leaves both the overlay and the INI file
    // as they were, and m_bGeaendert unchanged.
    if (!PruefeBilder())
        return false;
    for (int i = 0; i < 5; ++i)
        Setze(*kHtmlExKeys[i], NavExHolen(i).Text());
    Setze(SettingsKeys::HTML::NavExHoehe, m_pHoehe->text());
    m_bGeaendert = false;
    return true;
}

// The order here is the file format and must match Lies: version and height, then for each of the
// five rows its own version and nine fields. A new field needs a change in both methods and a new
// version number.
void CHtmlPageNavigationEx::Schreibe(CTobArchiv& ar)
{
    ar.SchreibeInt(1);
    ar.SchreibeString(m_pHoehe->text());
    for (int i = 0; i < 5; ++i) {
        const HTMLNAVEX ex = NavExHolen(i);
        ar.SchreibeInt(1);
        ar.SchreibeInt(ex.nBreite);
        ar.SchreibeString(ex.strText);
        ar.SchreibeInt(ex.bAlsText);
        ar.SchreibeString(ex.strTooltip);
        ar.SchreibeString(ex.strReferenz);
        ar.SchreibeInt(ex.bBild);
        ar.SchreibeInt(ex.bMiniatur);
        // The image size is the run's to measure.
        ar.SchreibeInt(0);
        ar.SchreibeInt(0);
    }
}

bool CHtmlPageNavigationEx::Lies(CTobArchiv& ar, std::function<void()>& setzen)
{
    QString strHoehe;
    if (!LiesVersion(ar) || !ar.LiesString(strHoehe))
        return false;
    std::array<HTMLNAVEX, 5> elemente;
    for (HTMLNAVEX& ex : elemente) {
        // Read only to move past the two size fields at the end of each element; the values are
        // dropped.
        qint32 nBildBreite = 0;
        qint32 nBildHoehe = 0;
        if (!LiesVersion(ar) || !ar.LiesInt(ex.nBreite) || !ar.LiesString(ex.strText)
            || !ar.LiesInt(ex.bAlsText) || !ar.LiesString(ex.strTooltip) || !ar.LiesString(ex.strReferenz)
            || !ar.LiesInt(ex.bBild) || !ar.LiesInt(ex.bMiniatur) || !ar.LiesInt(nBildBreite)
            || !ar.LiesInt(nBildHoehe))
            return false;
    }
    // Takes copies of the height and the elements, because the locals are gone when the sheet runs
    // this. It is assigned only after the last field was read, so a damaged block leaves `setzen`
    // untouched. The page must still exist at that time.
    setzen = [this, strHoehe, elemente] {
        m_bLaden = true;
        m_pHoehe->setText(strHoehe);
        m_bLaden = false;
        for (int i = 0; i < 5; ++i)
            NavExSetzen(i, elemente[size_t(i)]);
    };
    return true;
}
