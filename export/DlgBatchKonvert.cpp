/*
 * Shows the settings of a batch conversion, checks them and hands them as a job to the modal
 * progress dialog. The constructor only builds and connects the controls; DoModal has OnInitDialog
 * fill them from the program's profile before the dialog opens. While it is open, the handlers
 * keep the enabled fields and the sample names in step with the choices. OnStart collects the job
 * through WerteHolen, refuses unsuitable target folders and runs the progress dialog on top of
 * this one. The destructor writes the controls back to the profile, so they must have been filled
 * by then.
 */
#include "export/DlgBatchKonvert.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/UtilPfad.h"
#include "export/ExportIds.h"
#include "export/HtmlPageAllg.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Names a control after its resource number, so that it can be found by object name, and returns
// it so that the call can wrap the `new`.
template<typename T> T* BkNummeriert(T* pWidget, int nId)
{
    pWidget->setObjectName(u"ctl_%1"_s.arg(nId));
    return pWidget;
}

// Without a program profile every caller shares one static stand-by, so that reading and writing
// need no null check; what is written there does not reach the program's settings.
PrivateProfile& BkIni()
{
    if (PrivateProfile* pIni = CIniFile::ProgramProfile())
        return *pIni;
    static PrivateProfile leer { QString() };
    return leer;
}

/// The number in `pEdit` within `nMin`..`nMax`; else message 390, the edit gets the focus and
/// the result is false.
bool BkZahl(QLineEdit* pEdit, int nMin, int nMax, int& nWert)
{
    // Empty text, stray letters and a number too large for an int all leave bOk false and meet the
    // same message as a value out of range. nWert changes only on success.
    bool bOk = false;
    const int n = pEdit->text().trimmed().toInt(&bOk);
    if (bOk && n >= nMin && n <= nMax) {
        nWert = n;
        return true;
    }
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_GANZE_ZAHL_ZWISCHEN, { nMin, nMax });
    pEdit->setFocus();
    pEdit->selectAll();
    return false;
}

// The index is the size mode itself (BatchGroessenRegel::nSizeMode), and it is also what the
// profile stores. The texts below follow the same order, so an entry may only be moved in both
// arrays and with every test of the mode.
constexpr int kBkModusKnopf[4]
    = { Res::IDC_BK_MODUS_PROZENT, Res::IDC_BK_MODUS_BOX, Res::IDC_BK_MODUS_QUELLE, Res::IDC_BK_MODUS_DVD };
constexpr const char16_t* kBkModusText[4]
    = { u"Prozent", u"Breite, Höhe", u"wie Quelldatei", u"Bilder für DVD (Texthöhe ca. 36)" };
// The index is the order's nScharfzeichnen, 0 to 3.
constexpr const char16_t* kBkScharfText[4] = { u"ohne", u"wenig", u"normal", u"stark" };

} // namespace

CDlgBatchKonvert::CDlgBatchKonvert(CBildArray* pListe, BatchTextDialog bildText, QWidget* parent)
    : QDialog(parent)
    , m_pListe(pListe)
    , m_bildText(std::move(bildText))
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_BATCH_KONVERT));
    setWindowTitle(u"Batch Konvertierung"_s);

    m_pAlle = BkNummeriert(new QRadioButton(this), Res::IDC_PP_ALLE);
    m_pMarkiert = BkNummeriert(new QRadioButton(this), Res::IDC_PP_MARKIERT);
    // Each choice has a button group of its own, which keeps its radio buttons exclusive among
    // themselves whatever parent the layouts give them.
    auto* welche = new QButtonGroup(this);
    welche->addButton(m_pAlle, 0);
    welche->addButton(m_pMarkiert, 1);
    auto* pWelcheBox = new QGroupBox(this);
    auto* welcheSpalte = new QVBoxLayout(pWelcheBox);
    // The controls are made as children of the dialog; adding them to a box's layout moves them
    // into that box.
    welcheSpalte->addWidget(m_pAlle);
    welcheSpalte->addWidget(m_pMarkiert);

    // Target, format, quality.
    auto* pZielBox = new QGroupBox(u"Zielverzeichnis und Format"_s, this);
    auto* zielGitter = new QGridLayout(pZielBox);
    m_pZiel = BkNummeriert(new QLineEdit(this), Res::IDC_BK_ZIEL);
    m_pZiel->setMinimumWidth(320);
    m_pWaehlen = BkNummeriert(new QPushButton(u"..."_s, this), Res::IDC_BK_WAEHLEN);
    m_pFormat = BkNummeriert(new QComboBox(this), Res::IDC_BK_FORMAT);
    // The format number travels as item data and need not equal the row: the job takes the data,
    // while the profile stores the row.
    for (const auto& [nFormat, strText] : CUtilBitmap::FormatEntries(true))
        m_pFormat->addItem(strText, nFormat);
    m_pInterpolation = BkNummeriert(new QComboBox(this), Res::IDC_BK_INTERPOLATION);
    for (const auto& [nModus, strText] : CUtilBitmap::InterpolationEntries())
        m_pInterpolation->addItem(strText, nModus);
    m_pQualitaet = BkNummeriert(new CMyQualityButton(this), Res::IDC_BK_QUALITAET);
    m_pEigenschaften = BkNummeriert(
        new QCheckBox(u"Speichern mit allen Bildeigenschaften"_s, this), Res::IDC_BK_EIGENSCHAFTEN);
    zielGitter->addWidget(m_pZiel, 0, 0, 1, 2);
    zielGitter->addWidget(m_pWaehlen, 0, 2);
    zielGitter->addWidget(new QLabel(u"Format"_s, this), 1, 0);
    zielGitter->addWidget(m_pFormat, 1, 1, 1, 2);
    zielGitter->addWidget(new QLabel(u"Interpolation"_s, this), 2, 0);
    zielGitter->addWidget(m_pInterpolation, 2, 1, 1, 2);
    zielGitter->addWidget(m_pQualitaet, 3, 0);
    zielGitter->addWidget(m_pEigenschaften, 3, 1, 1, 2);

    // Size.
    auto* pGroesseBox = new QGroupBox(u"Bildgröße"_s, this);
    auto* groesseGitter = new QGridLayout(pGroesseBox);
    auto* modi = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_pModus[i]
            = BkNummeriert(new QRadioButton(QString::fromUtf16(kBkModusText[i]), this), kBkModusKnopf[i]);
        // The button's id in the group is the size mode.
        modi->addButton(m_pModus[i], i);
    }
    m_pProzent = BkNummeriert(new QLineEdit(this), Res::IDC_BK_PROZENT);
    m_pBreite = BkNummeriert(new QLineEdit(this), Res::IDC_BK_BREITE);
    m_pHoehe = BkNummeriert(new QLineEdit(this), Res::IDC_BK_HOEHE);
    m_pGekachelt = BkNummeriert(new QCheckBox(u"gekachelt"_s, this), Res::IDC_BK_GEKACHELT);
    for (QLineEdit* pEdit : { m_pProzent, m_pBreite, m_pHoehe })
        pEdit->setMaximumWidth(80);
    groesseGitter->addWidget(m_pModus[0], 0, 0);
    groesseGitter->addWidget(m_pProzent, 0, 1);
    groesseGitter->addWidget(new QLabel(u"%"_s, this), 0, 2);
    groesseGitter->addWidget(m_pModus[1], 1, 0);
    groesseGitter->addWidget(m_pBreite, 1, 1);
    groesseGitter->addWidget(new QLabel(u"x"_s, this), 1, 2);
    groesseGitter->addWidget(m_pHoehe, 1, 3);
    groesseGitter->addWidget(m_pGekachelt, 1, 4);
    groesseGitter->addWidget(m_pModus[2], 2, 0, 1, 5);
    groesseGitter->addWidget(m_pModus[3], 3, 0, 1, 5);

    // Names.
    auto* pNamenBox = new QGroupBox(u"Dateinamen"_s, this);
    auto* namenGitter = new QGridLayout(pNamenBox);
    m_pPrefix = BkNummeriert(new QLineEdit(this), Res::IDC_BK_PREFIX);
    m_pNummer = BkNummeriert(new QLineEdit(this), Res::IDC_BK_NUMMER);
    m_pStellen = BkNummeriert(new QSpinBox(this), Res::IDC_BK_STELLEN);
    // The same limits bound the stored value in OnInitDialog; more digits than these are still
    // written when the number itself is longer.
    m_pStellen->setRange(1, 8);
    m_pWieQuelle = BkNummeriert(new QCheckBox(u"wie Quelldateiname"_s, this), Res::IDC_BK_WIE_QUELLE);
    m_pBeispiel = BkNummeriert(new QLabel(this), Res::IDC_BK_BEISPIEL);
    // Long prefixes wrap between the names instead of being cut off.
    m_pBeispiel->setWordWrap(true);
    m_pBeispiel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for two lines of sample names and a margin: with a line spacing of 16 that is 36
    // pixels, so a short sample does not make the box collapse.
    m_pBeispiel->setMinimumHeight(2 * m_pBeispiel->fontMetrics().lineSpacing() + 4);
    // Dark blue on the dialog's own background.
    m_pBeispiel->setStyleSheet(u"QLabel { color: #000080; background: transparent; }"_s);
    namenGitter->addWidget(new QLabel(u"Prefix"_s, this), 0, 0);
    namenGitter->addWidget(m_pPrefix, 0, 1);
    namenGitter->addWidget(new QLabel(u"laufende Nummer"_s, this), 0, 2);
    namenGitter->addWidget(m_pNummer, 0, 3);
    namenGitter->addWidget(new QLabel(u"Stellenzahl"_s, this), 0, 4);
    namenGitter->addWidget(m_pStellen, 0, 5);
    namenGitter->addWidget(m_pWieQuelle, 1, 0, 1, 6);
    namenGitter->addWidget(m_pBeispiel, 2, 0, 1, 6);

    // Sharpening.
    auto* pScharfBox = new QGroupBox(u"Scharfzeichnen (rechenintensiv)"_s, this);
    auto* scharfZeile = new QHBoxLayout(pScharfBox);
    auto* scharf = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        // Counts on the four resource numbers from IDC_BK_SCHARF_OHNE on being consecutive, in the
        // order of kBkScharfText.
        m_pScharf[i] = BkNummeriert(
            new QRadioButton(QString::fromUtf16(kBkScharfText[i]), this), Res::IDC_BK_SCHARF_OHNE + i);
        scharf->addButton(m_pScharf[i], i);
        scharfZeile->addWidget(m_pScharf[i]);
    }

    m_pStart = BkNummeriert(new QPushButton(u"Start"_s, this), Res::IDC_BK_START);
    m_pBildText = BkNummeriert(new QPushButton(u"Bildtext ..."_s, this), Res::IDC_BK_BILDTEXT);
    m_pSchliessen = BkNummeriert(new QPushButton(u"Schließen"_s, this), Res::IDC_BK_SCHLIESSEN);
    // No button is a default one (the quality button neither): Enter presses nothing.
    for (QPushButton* pKnopf : findChildren<QPushButton*>()) {
        // Push buttons in a QDialog are auto-default unless told otherwise. The loop reaches only
        // buttons that exist already, so a new one must be made above it.
        pKnopf->setAutoDefault(false);
        pKnopf->setDefault(false);
    }

    auto* links = new QVBoxLayout;
    links->addWidget(pWelcheBox);
    links->addWidget(pZielBox);
    links->addWidget(pGroesseBox);
    links->addWidget(pNamenBox);
    links->addWidget(pScharfBox);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(m_pStart);
    knoepfe->addWidget(m_pBildText);
    knoepfe->addWidget(m_pSchliessen);
    knoepfe->addStretch(1);
    auto* zeile = new QHBoxLayout(this);
    zeile->addLayout(links, 1);
    zeile->addLayout(knoepfe);

    connect(m_pWaehlen, &QPushButton::clicked, this, [this] { OnWaehlen(); });
    connect(m_pStart, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_pBildText, &QPushButton::clicked, this, [this] { OnBildText(); });
    // Closes with the button's number as the result of exec(), as opposed to the Rejected that
    // Escape gives.
    connect(m_pSchliessen, &QPushButton::clicked, this, [this] { done(Res::IDC_BK_SCHLIESSEN); });
    // idClicked comes from user clicks only; a setChecked() from code does not raise it, so
    // OnInitDialog calls OnSizeMode itself.
    connect(modi, &QButtonGroup::idClicked, this, [this](int) { OnSizeMode(); });
    connect(m_pWieQuelle, &QCheckBox::toggled, this, [this](bool) { OnWieQuelle(); });
    connect(m_pFormat, &QComboBox::currentIndexChanged, this, [this](int) { UpdateBeispiel(); });
    for (QWidget* pEdit : std::initializer_list<QWidget*> { m_pPrefix, m_pNummer, m_pStellen })
        pEdit->installEventFilter(this);
}

CDlgBatchKonvert::~CDlgBatchKonvert()
{
    // The child controls are still alive here: QWidget deletes them only after this body has run.
    // Writing here covers every way of closing the dialog.
    Schreiben();
}

bool CDlgBatchKonvert::eventFilter(QObject* pObjekt, QEvent* pEreignis)
{
    // The sample is renewed when a field is left, not at each key stroke. The event is passed on
    // in any case, since the controls need it themselves.
    if (pEreignis->type() == QEvent::FocusOut
        && (pObjekt == m_pPrefix || pObjekt == m_pNummer || pObjekt == m_pStellen))
        UpdateBeispiel();
    return QDialog::eventFilter(pObjekt, pEreignis);
}

// Fills the controls from the profile, bounding each stored value that serves as a row or an array
// index, and then brings the dependent controls into line. It has to run before exec(), and the
// destructor later saves what it put there.
void CDlgBatchKonvert::OnInitDialog()
{
    using namespace SettingsKeys;
    const PrivateProfile& ini = BkIni();
    qsizetype nAngezeigt = 0;
    qsizetype nMarkiert = 0;
    // Without a list both counts stay 0, which leaves only the choice of all pictures.
    if (m_pListe) {
        nAngezeigt = m_pListe->GetSize();
        for (const CBild* pBild : *m_pListe)
            if (pBild && (pBild->m_nFlags & CBild::FLAG_SELECTED) != 0)
                ++nMarkiert;
    }
    m_pAlle->setText(u"Alle angezeigten Bilder (Anzahl = %1)"_s.arg(nAngezeigt));
    m_pMarkiert->setText(u"Alle markierten Bilder (Anzahl = %1)"_s.arg(nMarkiert));
    // Marked pictures, if there are any, are the preselected choice; without them the button is
    // disabled and cannot be picked.
    m_pMarkiert->setEnabled(nMarkiert > 0);
    (nMarkiert > 0 ? m_pMarkiert : m_pAlle)->setChecked(true);

    m_pQualitaet->InitProfileKey(BATCH::Quality);
    m_pEigenschaften->setChecked(CIniFile::GetInt(ini, BATCH::Property) != 0);
    m_pZiel->setText(CIniFile::GetString(ini, BATCH::ZielPath));
    // A stored row outside the list lands on the nearest end: with 6 entries, 99 becomes 5 and -1
    // becomes 0.
    m_pFormat->setCurrentIndex(qBound(0, CIniFile::GetInt(ini, BATCH::ZielTyp), m_pFormat->count() - 1));
    m_pInterpolation->setCurrentIndex(
        qBound(0, CIniFile::GetInt(ini, BATCH::InterpolMode), m_pInterpolation->count() - 1));
    // The bound keeps a damaged setting from indexing past the four buttons.
    m_pModus[qBound(0, CIniFile::GetInt(ini, BATCH::SizeMode), 3)]->setChecked(true);
    m_pProzent->setText(QString::number(CIniFile::GetInt(ini, BATCH::Prozent)));
    m_pBreite->setText(QString::number(CIniFile::GetInt(ini, BATCH::Breite)));
    m_pHoehe->setText(QString::number(CIniFile::GetInt(ini, BATCH::Hoehe)));
    m_pGekachelt->setChecked(CIniFile::GetInt(ini, BATCH::Gekachelt) != 0);
    m_pPrefix->setText(CIniFile::GetString(ini, BATCH::Prefix));
    m_pNummer->setText(QString::number(CIniFile::GetInt(ini, BATCH::Nummer)));
    m_pStellen->setValue(qBound(1, CIniFile::GetInt(ini, BATCH::Stellenzahl), 8));
    m_pWieQuelle->setChecked(CIniFile::GetInt(ini, BATCH::WieQuelle) != 0);
    m_pScharf[qBound(0, CIniFile::GetInt(ini, BATCH::SCHARFZEICHNEN), 3)]->setChecked(true);
    // An empty function means that the caller offers no caption box.
    m_pBildText->setEnabled(bool(m_bildText));
    // Called by hand because filling the controls need not raise their signals: setChecked() gives
    // no idClicked, and toggled stays silent when the state does not change. The sample comes
    // last, as it reads the format that OnSizeMode may have set.
    OnSizeMode();
    OnWieQuelle();
    UpdateBeispiel();
}

int CDlgBatchKonvert::DoModal()
{
    OnInitDialog();
    return exec();
}

int CDlgBatchKonvert::SizeMode() const
{
    for (int i = 0; i < 4; ++i)
        if (m_pModus[i]->isChecked())
            return i;
    // With no button checked the size stays that of the source, the same default as in
    // BatchGroessenRegel.
    return 2;
}

void CDlgBatchKonvert::OnSizeMode()
{
    const int nModus = SizeMode();
    // Disabled fields keep their text, so that it is back when the user returns to the mode, and
    // Schreiben saves it too.
    m_pProzent->setEnabled(nModus == 0);
    m_pBreite->setEnabled(nModus == 1);
    m_pHoehe->setEnabled(nModus == 1);
    m_pGekachelt->setEnabled(nModus == 1);
    if (nModus == 3) {
        // Pictures for a DVD are JPEGs.
        m_pFormat->setCurrentIndex(2);
        // Needed when row 2 was already chosen: currentIndexChanged is then not raised. The former
        // format is not restored when the user leaves the DVD mode.
        UpdateBeispiel();
    }
    m_pFormat->setEnabled(nModus != 3);
}

void CDlgBatchKonvert::OnWieQuelle()
{
    // Names taken from the source use neither prefix nor running number, so those fields are
    // disabled and the sample hidden.
    const bool bNummern = !m_pWieQuelle->isChecked();
    for (QWidget* p : std::initializer_list<QWidget*> { m_pPrefix, m_pNummer, m_pStellen })
        p->setEnabled(bNummern);
    m_pBeispiel->setVisible(bNummern);
}

void CDlgBatchKonvert::UpdateBeispiel()
{
    // Shows the first five names the settings would give: prefix "Bild", number 9 and 3 digits
    // give Bild009 to Bild013, each with the extension of the format, or ".*" for format 5. A
    // number that cannot be read counts as 0 here; WerteHolen is the one that refuses it.
    const int nFormat = m_pFormat->currentData().toInt();
    const QString strExtension = nFormat == 5 ? u".*"_s : CUtilBitmap::GetFormatExtension(nFormat);
    const int nNummer = m_pNummer->text().trimmed().toInt();
    QStringList namen;
    for (int i = 0; i < 5; ++i)
        namen.append(BatchNummerName(m_pPrefix->text(), m_pStellen->value(), nNummer + i, strExtension));
    m_pBeispiel->setText(namen.join(u",  "_s));
}

void CDlgBatchKonvert::OnWaehlen()
{
    QString strOrdner = m_pZiel->text();
    // A cancelled choice leaves the typed folder as it was.
    if (FileDialogs::BrowseForFolder(StringTable::load(Res::IDS_ZIELVERZEICHNIS_WAEHLEN), strOrdner, this))
        m_pZiel->setText(QDir::toNativeSeparators(strOrdner));
}

void CDlgBatchKonvert::OnBildText()
{
    if (!m_bildText)
        return;
    // Hands the caption box a snapshot of the sizes. Nothing is range-checked, as no picture is
    // made here: text that is no number simply becomes 0.
    BatchTextGroessen groessen;
    groessen.bNurMarkiert = m_pMarkiert->isChecked() && m_pMarkiert->isEnabled();
    groessen.nSizeMode = SizeMode();
    groessen.nProzent = m_pProzent->text().trimmed().toInt();
    groessen.nBreite = m_pBreite->text().trimmed().toInt();
    groessen.nHoehe = m_pHoehe->text().trimmed().toInt();
    groessen.bGekachelt = m_pGekachelt->isChecked();
    switch (groessen.nSizeMode) {
    // Only the percentage counts in this mode: 50 with an old 800 x 600 still in the fields gives
    // 50, -1, -1 and no tiles.
    case 0:
        groessen.nBreite = groessen.nHoehe = -1;
        groessen.bGekachelt = false;
        break;
    case 1:
        groessen.nProzent = -1;
        break;
    case 2:
        groessen.nProzent = groessen.nBreite = groessen.nHoehe = -1;
        groessen.bGekachelt = false;
        break;
    default:
        groessen.bGekachelt = false;
        break;
    }
    m_bildText(this, groessen);
}

// Fills the job from the controls and stops at the first number out of range, which BkZahl has
// then reported; the job is half filled in that case and must not be used. The running number is
// checked only when the names do not come from the sources, since its field is disabled otherwise.
bool CDlgBatchKonvert::WerteHolen(BatchJob& job)
{
    job.pListe = m_pListe;
    job.bText = bool(m_bildText);
    job.bNurMarkiert = m_pMarkiert->isChecked() && m_pMarkiert->isEnabled();
    job.nQualitaet = m_pQualitaet->GetQualitaet();
    job.bEigenschaften = m_pEigenschaften->isChecked();
    // The item data, not the row, is what the format and interpolation numbers of the job mean.
    job.nFormat = m_pFormat->currentData().toInt();
    job.nInterpolation = m_pInterpolation->currentData().toInt();
    job.nScharfzeichnen = 0;
    for (int i = 0; i < 4; ++i)
        if (m_pScharf[i]->isChecked())
            job.nScharfzeichnen = i;
    job.bWieQuelle = m_pWieQuelle->isChecked();
    job.strPrefix = m_pPrefix->text();
    job.nStellen = m_pStellen->value();
    // Room for the numbers of a large job above the first one.
    if (!job.bWieQuelle && !BkZahl(m_pNummer, 0, 999999999, job.nNummer))
        return false;
    BatchGroessenRegel& regel = job.regel;
    // Starts from -1 everywhere and no tiles, so that only the chosen mode's own values are set
    // below.
    regel = BatchGroessenRegel();
    regel.nSizeMode = SizeMode();
    // Values a mode does not use are -1; a mode's own are range-checked, so that no zero gives
    // empty pictures and no typo asks for gigabytes.
    if (regel.nSizeMode == 0 && !BkZahl(m_pProzent, 1, 1000, regel.nProzent))
        return false;
    if (regel.nSizeMode == 1) {
        // The height is looked at only when the width is right, so that one message appears at a
        // time.
        if (!BkZahl(m_pBreite, 1, 30000, regel.nBreite) || !BkZahl(m_pHoehe, 1, 30000, regel.nHoehe))
            return false;
        regel.bGekachelt = m_pGekachelt->isChecked();
    }
    QString strZiel = QDir::fromNativeSeparators(m_pZiel->text().trimmed());
    // The folder ends in a slash so that a file name can be appended: /home/bilder becomes
    // /home/bilder/. An empty text must stay empty, as a slash alone would name the root folder
    // and pass the check in OnStart.
    if (!strZiel.isEmpty() && !strZiel.endsWith(u'/'))
        strZiel += u'/';
    job.strZiel = strZiel;
    return true;
}

// True once the progress dialog has run, whatever came of the conversion; false when the settings
// were refused, each time after a message. This dialog stays open either way, so the user can
// correct the settings or start again.
bool CDlgBatchKonvert::OnStart()
{
    BatchJob job;
    if (!WerteHolen(job))
        return false;
    // A relative folder would land wherever the program was started.
    if (job.strZiel.isEmpty() || !QDir::isAbsolutePath(job.strZiel)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_VERZEICHNIS_ANLEGEN, { m_pZiel->text() });
        return false;
    }
    // Never into a database's folder: named like the sources, the copies would replace the store.
    if (HtmlOrdnerGeschuetzt(job.strZiel)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BATCH_ZIEL_GESCHUETZT,
            { QDir::toNativeSeparators(job.strZiel) });
        return false;
    }
    // Creating the folder comes after the other checks, so that a refused target leaves no new
    // folder behind. A result of 0 means failure.
    if (CUtilPfad::CreatePath(job.strZiel) == 0) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_VERZEICHNIS_ANLEGEN, { m_pZiel->text() });
        return false;
    }
    CDlgBatchProgress fortschritt(this);
    // The progress dialog works on its own copy of the job.
    fortschritt.m_job = job;
    // An optional hook that gets the prepared dialog, job included, before it blocks in DoModal.
    if (vorLauf)
        vorLauf(fortschritt);
    fortschritt.DoModal();
    return true;
}

void CDlgBatchKonvert::Schreiben()
{
    using namespace SettingsKeys;
    // Writes once in the dialog's life; a later call changes nothing.
    if (m_bGeschrieben)
        return;
    m_bGeschrieben = true;
    PrivateProfile& ini = BkIni();
    // Values are saved as shown, without the checks of WerteHolen, so text that is no number comes
    // back as 0 next time. The choice between all and marked pictures is not saved: OnInitDialog
    // makes it anew from the marks.
    CIniFile::WriteInt(ini, BATCH::Property, m_pEigenschaften->isChecked() ? 1 : 0);
    CIniFile::WriteString(ini, BATCH::ZielPath, m_pZiel->text());
    // Rows, not format numbers, matching the setCurrentIndex calls in OnInitDialog. Reordering the
    // entries would therefore change what stored settings select.
    CIniFile::WriteInt(ini, BATCH::ZielTyp, m_pFormat->currentIndex());
    CIniFile::WriteInt(ini, BATCH::InterpolMode, m_pInterpolation->currentIndex());
    CIniFile::WriteInt(ini, BATCH::SizeMode, SizeMode());
    CIniFile::WriteInt(ini, BATCH::Prozent, m_pProzent->text().trimmed().toInt());
    CIniFile::WriteInt(ini, BATCH::Breite, m_pBreite->text().trimmed().toInt());
    CIniFile::WriteInt(ini, BATCH::Hoehe, m_pHoehe->text().trimmed().toInt());
    CIniFile::WriteInt(ini, BATCH::Gekachelt, m_pGekachelt->isChecked() ? 1 : 0);
    CIniFile::WriteString(ini, BATCH::Prefix, m_pPrefix->text());
    CIniFile::WriteInt(ini, BATCH::Nummer, m_pNummer->text().trimmed().toInt());
    CIniFile::WriteInt(ini, BATCH::Stellenzahl, m_pStellen->value());
    CIniFile::WriteInt(ini, BATCH::WieQuelle, m_pWieQuelle->isChecked() ? 1 : 0);
    int nScharf = 0;
    for (int i = 0; i < 4; ++i)
        if (m_pScharf[i]->isChecked())
            nScharf = i;
    CIniFile::WriteInt(ini, BATCH::SCHARFZEICHNEN, nScharf);
}
