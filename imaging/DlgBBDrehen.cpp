/*
 * Lets the user turn and mirror many pictures at once, previews the effect on one of them and
 * hands the batch to CDrehLauf. OnInitDialog takes the list size and the marked count, loads the
 * stored settings and pushes them into the controls. From then on the controls lead: each click
 * runs ZeigeVorschau, which reads them back through UpdateData and redraws from a cached small
 * picture. OnImport reads them once more, saves them and runs the batch inside a progress dialog.
 * Preview and run share RotateFlipTyp, so both apply the same turn.
 */
#include "imaging/DlgBBDrehen.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/BildsizeRechnung.h"
#include "imaging/DrehLauf.h"
#include "imaging/ImagingIds.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/wmf/WmfBild.h"
#include "resources/PrintfFormat.h"
#include "ui/controls/MyBitmapCtrl.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/work/DlgProgress.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The preview's side: the template's control made square.
constexpr int kVorschauSeite = 240;

// Both texts serve twice: the constructor sets them raw, and OnInitDialog replaces the %d once the
// counts are known.
const char16_t* const kAlleText = u"Alle angezeigten Bilder (Anzahl = %d)";
const char16_t* const kMarkiertText = u"Alle markierten Bilder (Anzahl = %d)";

// Gives the widget the object name "ctl_<number>", by which findChild can reach it, and returns
// the same typed pointer so that creation and naming fit into one expression.
template<typename T> T* DrNummeriert(T* pWidget, int nID)
{
    pWidget->setObjectName(u"ctl_%1"_s.arg(nID));
    return pWidget;
}

/// True when the file's first bytes say metafile (no drawing needed to tell).
bool DrKopfIstMetafile(const QString& strPfad)
{
    // A file that cannot be opened counts as no metafile; ZeigeVorschau then goes on to
    // MakeBitmap, whose failure skips the picture.
    QFile f(strPfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray kopf = f.read(64);
    return WmfBild::IsWmf(kopf) || WmfBild::IsEmf(kopf);
}

} // namespace

CDlgBBDrehen::CDlgBBDrehen(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_DREHEN, pListe, std::move(dienste), parent)
    , m_pBilder(pListe)
{
    setWindowTitle(u"Mehrere Bilder drehen"_s);

    // Radio buttons exclude each other per parent widget. Scope and rotation therefore need their
    // own group boxes as parents; under one parent only a single button of all six could be
    // checked.
    auto* pBilder = new QGroupBox(u"Bilder"_s, this);
    m_pAlle = DrNummeriert(new QRadioButton(QString::fromUtf16(kAlleText), pBilder), Res::IDC_DR_ALLE);
    m_pMarkiert
        = DrNummeriert(new QRadioButton(QString::fromUtf16(kMarkiertText), pBilder), Res::IDC_DR_MARKIERT);
    auto* pBilderSpalte = new QVBoxLayout(pBilder);
    pBilderSpalte->addWidget(m_pAlle);
    pBilderSpalte->addWidget(m_pMarkiert);

    auto* pDrehung = new QGroupBox(u"Drehung"_s, this);
    auto* pDrehSpalte = new QVBoxLayout(pDrehung);
    // The row index is the value of m_nDrehung and also what is stored as Winkel: 0 to 3 quarter
    // turns clockwise, so 180° is saved as 2, not as 180. Reordering the rows would change the
    // meaning of stored settings.
    const struct
    {
        int nID;
        const char16_t* text;
    } drehungen[] = { { Res::IDC_DR_KEINE, u"keine Drehung" }, { Res::IDC_DR_90, u"90° im Uhrzeigersinn" },
        { Res::IDC_DR_180, u"180° im Uhrzeigersinn" }, { Res::IDC_DR_270, u"270° im Uhrzeigersinn" } };
    // The bound comes from m_pDrehung, so the array and the table above must keep the same length.
    for (size_t i = 0; i < m_pDrehung.size(); ++i) {
        m_pDrehung[i] = DrNummeriert(
            new QRadioButton(QString::fromUtf16(drehungen[i].text), pDrehung), drehungen[i].nID);
        pDrehSpalte->addWidget(m_pDrehung[i]);
    }

    auto* pSpiegeln = new QGroupBox(u"Spiegeln"_s, this);
    m_pSpiegelX = DrNummeriert(new QCheckBox(u"Spiegeln um X-Achse"_s, pSpiegeln), Res::IDC_DR_SPIEGEL_X);
    m_pSpiegelY = DrNummeriert(new QCheckBox(u"Spiegeln um Y-Achse"_s, pSpiegeln), Res::IDC_DR_SPIEGEL_Y);
    auto* pSpiegelSpalte = new QVBoxLayout(pSpiegeln);
    pSpiegelSpalte->addWidget(m_pSpiegelX);
    pSpiegelSpalte->addWidget(m_pSpiegelY);

    m_pFormat = DrNummeriert(new QComboBox(this), Res::IDC_DR_FORMAT);
    auto* pFormatZeile = new QHBoxLayout;
    pFormatZeile->addWidget(new QLabel(u"Zieldateityp"_s, this));
    pFormatZeile->addWidget(m_pFormat, 1);

    auto* pLinks = new QVBoxLayout;
    pLinks->addWidget(pBilder);
    pLinks->addWidget(pDrehung);
    pLinks->addWidget(pSpiegeln);
    pLinks->addLayout(pFormatZeile);
    pLinks->addStretch(1);

    m_pVorschau = DrNummeriert(new CMyBitmapCtrl(this), Res::IDC_DR_VORSCHAU);
    m_pVorschau->setFixedSize(kVorschauSeite, kVorschauSeite);
    m_pVorschau->SetRahmen(true);
    auto* pMitte = new QVBoxLayout;
    pMitte->addWidget(new QLabel(u"Vorschau"_s, this));
    pMitte->addWidget(m_pVorschau);
    pMitte->addStretch(1);

    // Without autoDefault no button of the dialog is picked by Enter, so a stray key press cannot
    // start the run.
    auto knopf = [this](int nID, const QString& text) {
        auto* p = DrNummeriert(new QPushButton(text, this), nID);
        p->setAutoDefault(false);
        return p;
    };
    auto* pRechts = new QVBoxLayout;
    pRechts->addWidget(knopf(Res::IDC_BB_IMPORT, u"Import in Datenbank"_s));
    auto* pQualitaet = DrNummeriert(new CMyQualityButton(this), Res::IDC_BB_QUALITAET);
    pQualitaet->setAutoDefault(false);
    pRechts->addWidget(pQualitaet);
    pRechts->addStretch(1);
    pRechts->addWidget(knopf(2, u"Abbrechen"_s));

    auto* pHaupt = new QHBoxLayout(this);
    pHaupt->addLayout(pLinks, 1);
    pHaupt->addLayout(pMitte);
    pHaupt->addLayout(pRechts);

    // clicked comes from the user's clicks, not from setChecked, so UpdateData(false) draws no
    // preview by itself. The format list is left unconnected because the target type does not
    // change the preview.
    for (QRadioButton* p : { m_pAlle, m_pMarkiert })
        connect(p, &QRadioButton::clicked, this, &CDlgBBDrehen::ZeigeVorschau);
    for (QRadioButton* p : m_pDrehung)
        connect(p, &QRadioButton::clicked, this, &CDlgBBDrehen::ZeigeVorschau);
    for (QCheckBox* p : { m_pSpiegelX, m_pSpiegelY })
        connect(p, &QCheckBox::clicked, this, &CDlgBBDrehen::ZeigeVorschau);
}

CDlgBBDrehen::~CDlgBBDrehen()
{
    // The control holds only a pointer to m_vorschau. Members are destroyed before QWidget deletes
    // its children, so without this call the control would outlive the image it points to.
    m_pVorschau->SetBitmap(nullptr);
}

void CDlgBBDrehen::OnInitDialog()
{
    // 1. The base: no picture is handed over, so nothing loads; 3127 follows the database.
    CBasisBildbearbeitung::OnInitDialog();
    if (m_bAbbruch)
        return;
    // 3. The shown list as it is now; the run never goes beyond this count.
    m_nAnzahl = m_pBilder ? m_pBilder->GetSize() : 0;
    m_nMarkiert = 0;
    for (qsizetype i = 0; i < m_nAnzahl; ++i)
        if (const CBild* p = m_pBilder->GetAt(i); p && (p->m_nFlags & CBild::FLAG_SELECTED) != 0)
            ++m_nMarkiert;
    // 4. The counts in the texts.
    m_pAlle->setText(formatPrintf(QString::fromUtf16(kAlleText), { int(m_nAnzahl) }));
    m_pMarkiert->setText(formatPrintf(QString::fromUtf16(kMarkiertText), { m_nMarkiert }));
    // 5. The scope.
    m_pMarkiert->setEnabled(m_nMarkiert > 0);
    // With nothing marked the "marked" button is disabled, so the scope has to fall on ALLE.
    m_nBereich = m_nMarkiert > 0 ? MARKIERT : ALLE;
    // 6. The settings, the format list on "Format wie Originaldatei".
    m_nDrehung = std::clamp(CIniFile::GetProgramInt(SettingsKeys::BildDrehen::Winkel), 0, 3);
    m_bSpiegelX = CIniFile::GetProgramInt(SettingsKeys::BildDrehen::SpiegelnX) != 0;
    m_bSpiegelY = CIniFile::GetProgramInt(SettingsKeys::BildDrehen::SpiegelnY) != 0;
    m_pFormat->clear();
    for (const auto& [nFormat, strText] : CUtilBitmap::FormatEntries(true))
        m_pFormat->addItem(strText, nFormat);
    m_nFormat = 5;
    // Has to come before ZeigeVorschau, which starts by reading the controls back and would
    // otherwise overwrite the values just loaded.
    UpdateData(false);
    // 7.
    m_nVorschauBereich = -1;
    ZeigeVorschau();
}

bool CDlgBBDrehen::UpdateData(bool bSpeichern)
{
    if (bSpeichern) {
        // -1 stands for "no button checked", here and for the rotation below; the writing
        // direction and SchreibeEinstellungen both cope with it.
        m_nBereich = m_pMarkiert->isChecked() ? MARKIERT : (m_pAlle->isChecked() ? ALLE : -1);
        m_nDrehung = -1;
        for (size_t i = 0; i < m_pDrehung.size(); ++i)
            if (m_pDrehung[i]->isChecked())
                m_nDrehung = int(i);
        m_bSpiegelX = m_pSpiegelX->isChecked();
        m_bSpiegelY = m_pSpiegelY->isChecked();
        // An empty list has no current data; 5 is the same default that OnInitDialog selects.
        m_nFormat = m_pFormat->currentData().isValid() ? m_pFormat->currentData().toInt() : 5;
        return true;
    }
    (m_nBereich == MARKIERT ? m_pMarkiert : m_pAlle)->setChecked(true);
    if (m_nDrehung >= 0 && m_nDrehung < int(m_pDrehung.size()))
        m_pDrehung[size_t(m_nDrehung)]->setChecked(true);
    m_pSpiegelX->setChecked(m_bSpiegelX);
    m_pSpiegelY->setChecked(m_bSpiegelY);
    // A format missing from the list leaves the selection as it is.
    if (const int n = m_pFormat->findData(m_nFormat); n >= 0)
        m_pFormat->setCurrentIndex(n);
    return true;
}

int CDlgBBDrehen::RotateFlipTyp() const
{
    // Rotation and both mirrors are folded into one number, so a picture is transformed in a
    // single step.
    return CBildsizeRechnung::RotateFlipTyp(m_nDrehung, m_bSpiegelX, m_bSpiegelY);
}

void CDlgBBDrehen::BerechneKopie()
{
    // The run makes its copies on its workers; the dialog keeps none.
    CBasisBildbearbeitung::BerechneKopie();
}

void CDlgBBDrehen::ZeigeVorschau()
{
    UpdateData(true);
    if (m_nVorschauBereich != m_nBereich) {
        // The first eligible picture of the scope: its file loads and is no metafile.
        m_nVorschauBereich = m_nBereich;
        m_vorschauQuelle = QImage();
        // The smaller of both sizes counts: pictures added since the start are ignored, and a list
        // that has become shorter is not read past its end.
        for (qsizetype i = 0; m_pBilder && i < std::min(m_nAnzahl, m_pBilder->GetSize()); ++i) {
            CBild* pBild = m_pBilder->GetAt(i);
            if (!pBild || (m_nBereich == MARKIERT && (pBild->m_nFlags & CBild::FLAG_SELECTED) == 0))
                continue;
            if (DrKopfIstMetafile(pBild->GetBildPath()))
                continue;
            // Remembers whether the picture was already loaded. Only a bitmap loaded here is freed
            // below; one that somebody else is using stays.
            const bool bHatte = pBild->GetBitmap() != nullptr;
            if (!pBild->MakeBitmap())
                continue;
            const GdiBitmap& bitmap = *pBild->GetBitmap();
            if (!bitmap.image.isNull() && !CUtilBitmap::IsMetafile(bitmap)) {
                QSize groesse = bitmap.image.size();
                ScaleToFit(groesse, m_pVorschau->width(), m_pVorschau->height());
                // A very flat picture can lose a side when fitted: 4000 x 10 on a width of 240 is
                // only 0.6 high. At least one pixel per side keeps the image valid.
                QImage bild
                    = CUtilBitmap::NewBitmap32(std::max(1, groesse.width()), std::max(1, groesse.height()));
                QPainter painter(&bild);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(QRect(QPoint(0, 0), bild.size()), bitmap.image);
                painter.end();
                m_vorschauQuelle = bild;
            }
            // Comes after the drawing, because bitmap refers to the picture's own data and must
            // not be used once that is freed.
            if (!bHatte)
                pBild->FreeBitmap();
            if (!m_vorschauQuelle.isNull())
                break;
        }
    }
    // Starts from the unturned source each time, so turns do not add up: choosing 90° and then
    // 180° shows 180°, not 270°.
    m_vorschau = CBildsizeRechnung::RotateFlip(m_vorschauQuelle, RotateFlipTyp());
    m_pVorschau->SetBitmap(m_vorschau.isNull() ? nullptr : &m_vorschau);
}

void CDlgBBDrehen::SchreibeEinstellungen()
{
    // Winkel must stay a valid row, so a missing selection (-1) is saved as 0. Scope and target
    // format are not saved and start afresh with each dialog.
    CIniFile::WriteProgramInt(SettingsKeys::BildDrehen::Winkel, std::max(0, m_nDrehung));
    CIniFile::WriteProgramInt(SettingsKeys::BildDrehen::SpiegelnX, m_bSpiegelX ? 1 : 0);
    CIniFile::WriteProgramInt(SettingsKeys::BildDrehen::SpiegelnY, m_bSpiegelY ? 1 : 0);
}

void CDlgBBDrehen::OnImport()
{
    if (!UpdateData(true) || !m_pBilder)
        return;
    SchreibeEinstellungen();
    CDrehLauf::Einstellung einstellung;
    einstellung.nTyp = RotateFlipTyp();
    einstellung.nFormat = m_nFormat;
    einstellung.bNurMarkiert = m_nBereich == MARKIERT;
    // The total uses the counts taken at the start, as does the m_nAnzahl handed to the run, so
    // pictures appended while it works are not turned again.
    m_nLaufGesamt = einstellung.bNurMarkiert ? m_nMarkiert : int(m_nAnzahl);
    m_nLaufSchritt = 0;

    CRueckmeldung& rueck = Rueckmeldung();
    // Emptied first, so the list shown at the end holds nothing from before this run.
    rueck.FehlerListeLeeren();
    // The work needs the dialog's address, which exists only after the dialog is constructed. The
    // lambda captures this pointer by reference, so it must be set before exec().
    CDlgProgress* pFortschritt = nullptr;
    CDlgProgress dlg(
        [&](CDlgProgress::Fortschritt& fortschritt) {
            LongOperationPump pumpe(pFortschritt);
            CDrehLauf::Ausfuehren(*m_pBilder, m_nAnzahl, einstellung, pumpe, [&](int nFertig) {
                m_nLaufSchritt = nFertig;
                // Schritt's answer goes straight back to the run, which is how a cancel in the
                // progress dialog reaches it.
                return fortschritt.Schritt(nFertig);
            });
        },
        this);
    pFortschritt = &dlg;
    dlg.m_nAnzahl = m_nLaufGesamt;
    dlg.m_nIntervall = 10;
    m_nLaufErgebnis = dlg.exec();
    if (Dienste().panesAktualisieren)
        Dienste().panesAktualisieren();
    rueck.ZeigeFehlerListe();
}

void CDlgBBDrehen::OnDestroy()
{
    // The controls are read and saved while they still exist. After that the preview lets go of
    // m_vorschau before the image is emptied, and the base cleans up last.
    UpdateData(true);
    SchreibeEinstellungen();
    m_pVorschau->SetBitmap(nullptr);
    m_vorschau = QImage();
    m_vorschauQuelle = QImage();
    CBasisBildbearbeitung::OnDestroy();
}
