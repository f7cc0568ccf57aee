/*
 * Turns one still picture into a film by moving a view across it: up to four coloured frames lie
 * over a reduced preview, and the film travels from one to the next. SetBild takes the picture,
 * the first show builds the preview and the frames, and from then on dragged frames fill the X and
 * Y fields while typed positions move the frames. m_rcImage and the two factors, both set while
 * the preview is built, link dialog pixels to picture pixels, so they must be current before a
 * frame is placed or read. OnErstellen checks the input, turns the frames into a list of picture
 * rectangles and has CFilmfahrtWerk write the film, while reject only raises the cancel flag as
 * long as the work runs.
 */
#include "presentation/DlgFilmfahrt.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "core/util/UtilPfad.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/DrawArea.h"
#include "presentation/PresentationIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/param/ParamSeite.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

namespace FF {
inline constexpr const char* Section = "Filmfahrt";
// 0 is the 4:3 size, 1 the 16:9 size, and any other value selects the own size from Breite and
// Hoehe. OnErstellen writes 2 for the own size.
inline constexpr SettingsKeys::IntKey Filmgroesse { Section, "Filmgroesse", 1 };
inline constexpr SettingsKeys::IntKey Breite { Section, "Breite", 800 };
inline constexpr SettingsKeys::IntKey Hoehe { Section, "Hoehe", 600 };
inline constexpr SettingsKeys::TextKey Datei { Section, "Datei", "" };
// Holds the mode stored as the combo box entry's data, not the entry's position, so the list may
// be reordered without changing the meaning of a stored value.
inline constexpr SettingsKeys::IntKey Interpolationsmode { Section, "Interpolationsmode", 0 };
} // namespace FF

/// The own film size's range: a ratio term of 0 cannot be fitted to, and larger films than
/// this are more than any encoder here takes.
constexpr int kFahrtMinFilm = 16;
constexpr int kFahrtMaxFilm = 8192;
/// Hold and travel times in seconds: an hour at most, so the frame list stays bounded.
constexpr int kFahrtMaxZeit = 3600;
/// The preview's source: the picture reduced once to at most this size.
constexpr int kFahrtQuelleMax = 2048;

QString FahrtCtl(int nId)
{
    // The control id becomes the object name, so id 1001 gives "ctl_1001". Two controls of this
    // dialog must not share an id, or a search by name could no longer tell them apart.
    return u"ctl_%1"_s.arg(nId);
}

/// + 0.5 and truncation.
int FahrtDlgRunden(double x)
{
    // Rounds to the nearest whole number for values from 0 up: 2.5 gives 3 and 20.3 gives 20. The
    // cast cuts toward zero, so -1.6 gives -1.
    return int(x + 0.5);
}

QString FahrtZeitText(double f)
{
    // At most six significant digits and no trailing zeros, so 1.0 appears as "1". The decimal
    // sign is a point whatever the locale; PruefeZeit reads a point as well as a comma.
    return QString::number(f, 'g', 6);
}

/// A group box painted in its frame's colour (its rectangle less 2 pixels on every side and 7
/// at the top); its labels and check box lie on that colour.
class CFahrtGruppe : public QGroupBox
{
public:
    CFahrtGruppe(const QString& titel, ColorRef farbe, QWidget* parent)
        : QGroupBox(titel, parent)
        , m_farbe(farbe.toQColor())
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before the base class opens its own on the same
            // widget, because Qt allows one active painter per device. The colour goes down first,
            // so the frame and the title are drawn over it.
            QPainter painter(this);
            painter.fillRect(rect().adjusted(2, 7, -2, -2), m_farbe);
        }
        QGroupBox::paintEvent(event);
    }

private:
    QColor m_farbe;
};

} // namespace

// Builds all controls and the starting geometry but no preview; that waits for the first show. The
// stored film size is checked before the radio buttons are connected, so OnFilmgroesse does not
// run on a half-built dialog.
CDlgFilmfahrt::CDlgFilmfahrt(Anschluss anschluss, QWidget* pParent)
    : CResizeDialog(pParent)
    , m_anschluss(std::move(anschluss))
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_FILMFAHRT));
    setWindowTitle(u"Filmerstellung (Filmfahrt)"_s);
    PrivateProfile* ini = Ini();
    // Without a profile the defaults stand in, and the dialog opens with 16:9 selected and 800 and
    // 600 in the size fields.
    const auto zahl = [ini](const SettingsKeys::IntKey& key) {
        return ini ? CIniFile::GetInt(*ini, key) : key.defaultValue;
    };

    m_pTitel = new CMyStaticTitel(
        u"#%1;%2;%3"_s.arg(Res::IDS_FAHRT_HINWEIS1).arg(Res::IDS_FAHRT_HINWEIS2).arg(Res::IDS_FAHRT_HINWEIS3),
        this);
    m_pTitel->setObjectName(FahrtCtl(Res::IDC_FILM_TITEL));
    m_pDrawArea = new CDrawArea(this);
    m_pDrawArea->setObjectName(FahrtCtl(Res::IDC_FAHRT_BILD));
    connect(
        &m_pDrawArea->Tracker(), &CMultiTracker::MultiTrackerMsg, this, &CDlgFilmfahrt::OnMultiTrackerMsg);

    // The frames' column.
    m_pRechts = new QWidget(this);
    m_pRechts->setObjectName(FahrtCtl(Res::IDC_FAHRT_RECHTS));
    auto* rechtsSpalte = new QVBoxLayout(m_pRechts);
    rechtsSpalte->setContentsMargins(0, 0, 0, 0);
    // Row k fills m_rahmen[k] and is paired with kFarbe[k] and kKey[k], so the rows must keep the
    // order of START, SCHLUESSEL1, SCHLUESSEL2 and ENDE. An id of 0 means that the control is not
    // made: the start and end frames cannot be switched off, and the end frame has no travel time
    // because nothing follows it.
    const struct
    {
        const char16_t* titel;
        int nGruppe, nX, nY, nStand, nFilm, nVerwenden;
    } felder[4] = {
        { u"Startbild", Res::IDC_FAHRT_START_GRUPPE, Res::IDC_FAHRT_START_X, Res::IDC_FAHRT_START_Y,
            Res::IDC_FAHRT_START_STAND, Res::IDC_FAHRT_START_FILM, 0 },
        { u"1. Schlüsselbild", Res::IDC_FAHRT_S1_GRUPPE, Res::IDC_FAHRT_S1_X, Res::IDC_FAHRT_S1_Y,
            Res::IDC_FAHRT_S1_STAND, Res::IDC_FAHRT_S1_FILM, Res::IDC_FAHRT_S1_VERWENDEN },
        { u"2. Schlüsselbild", Res::IDC_FAHRT_S2_GRUPPE, Res::IDC_FAHRT_S2_X, Res::IDC_FAHRT_S2_Y,
            Res::IDC_FAHRT_S2_STAND, Res::IDC_FAHRT_S2_FILM, Res::IDC_FAHRT_S2_VERWENDEN },
        { u"Endebild", Res::IDC_FAHRT_ENDE_GRUPPE, Res::IDC_FAHRT_ENDE_X, Res::IDC_FAHRT_ENDE_Y,
            Res::IDC_FAHRT_ENDE_STAND, 0, 0 },
    };
    for (int k = 0; k < 4; ++k) {
        RahmenFelder& r = m_rahmen[size_t(k)];
        r.pGruppe = new CFahrtGruppe(QString::fromUtf16(felder[k].titel), kFarbe[k], m_pRechts);
        r.pGruppe->setObjectName(FahrtCtl(felder[k].nGruppe));
        auto* raster = new QGridLayout(r.pGruppe);
        const auto feld = [&r](int nId, const QString& text) {
            auto* p = new QLineEdit(text, r.pGruppe);
            p->setObjectName(FahrtCtl(nId));
            p->setMaximumWidth(70);
            return p;
        };
        r.pX = feld(felder[k].nX, u"0"_s);
        r.pY = feld(felder[k].nY, u"0"_s);
        r.pStand = feld(felder[k].nStand, FahrtZeitText(1.0));
        raster->addWidget(new QLabel(u"X"_s, r.pGruppe), 0, 0);
        raster->addWidget(r.pX, 0, 1);
        raster->addWidget(new QLabel(u"Y"_s, r.pGruppe), 0, 2);
        raster->addWidget(r.pY, 0, 3);
        raster->addWidget(new QLabel(u"Standzeit"_s, r.pGruppe), 1, 0);
        raster->addWidget(r.pStand, 1, 1);
        if (felder[k].nFilm) {
            r.pFilm = feld(felder[k].nFilm, FahrtZeitText(3.0));
            raster->addWidget(new QLabel(u"Filmzeit"_s, r.pGruppe), 1, 2);
            raster->addWidget(r.pFilm, 1, 3);
        }
        if (felder[k].nVerwenden) {
            r.pVerwenden = new QCheckBox(u"verwenden"_s, r.pGruppe);
            r.pVerwenden->setObjectName(FahrtCtl(felder[k].nVerwenden));
            raster->addWidget(r.pVerwenden, 2, 0, 1, 4);
            // Copied, because the slot runs long after this loop and the local table are gone. The
            // key also serves as the mask for SetzeTracker, so switching one key frame leaves the
            // other frames where they are.
            const int nKey = kKey[k];
            connect(r.pVerwenden, &QCheckBox::toggled, this, [this, nKey] { SetzeTracker(nKey); });
        }
        // Mode 1 is X and mode 2 is Y, as OnPosition expects. editingFinished waits for the
        // complete number, and setText does not emit it, so the values that OnMultiTrackerMsg
        // writes into these fields do not come back as typed positions.
        for (int nMode : { 1, 2 }) {
            QLineEdit* pEdit = nMode == 1 ? r.pX : r.pY;
            connect(pEdit, &QLineEdit::editingFinished, this, [this, k, nMode] { OnPosition(k, nMode); });
        }
        rechtsSpalte->addWidget(r.pGruppe);
    }
    rechtsSpalte->addStretch();

    // The film settings, the file, the progress and the buttons.
    m_pUnten = new QWidget(this);
    m_pUnten->setObjectName(FahrtCtl(Res::IDC_FAHRT_UNTEN));
    auto* groesseGruppe = new QGroupBox(u"Filmgröße"_s, m_pUnten);
    m_pTv43 = new QRadioButton(u"TV 4:3       (768 * 576, 25 Bilder je Sekunde)"_s, groesseGruppe);
    m_pTv43->setObjectName(FahrtCtl(Res::IDC_FILM_TV43));
    m_pTv169 = new QRadioButton(u"TV 16:9     (1024 * 576, 25 Bilder je Sekunde)"_s, groesseGruppe);
    m_pTv169->setObjectName(FahrtCtl(Res::IDC_FILM_TV169));
    m_pEigen = new QRadioButton(u"Breite, Höhe"_s, groesseGruppe);
    m_pEigen->setObjectName(FahrtCtl(Res::IDC_FILM_EIGEN));
    // Also decides below which radio button starts checked, with every value other than 0 and 1
    // ending at the own size.
    const int nGroesse = zahl(FF::Filmgroesse);
    (nGroesse == 0 ? m_pTv43 : nGroesse == 1 ? m_pTv169 : m_pEigen)->setChecked(true);
    m_pBreite = new QLineEdit(QString::number(zahl(FF::Breite)), groesseGruppe);
    m_pBreite->setObjectName(FahrtCtl(Res::IDC_FILM_BREITE));
    m_pBreite->setMaximumWidth(70);
    m_pHoehe = new QLineEdit(QString::number(zahl(FF::Hoehe)), groesseGruppe);
    m_pHoehe->setObjectName(FahrtCtl(Res::IDC_FILM_HOEHE));
    m_pHoehe->setMaximumWidth(70);
    m_pFpsSpin = new QSpinBox(groesseGruppe);
    m_pFpsSpin->setObjectName(FahrtCtl(Res::IDC_FILM_FPS_SPIN));
    // The same limits as the check in FrameListe; change both together.
    m_pFpsSpin->setRange(10, 60);
    m_pFpsSpin->setValue(25);
    m_pFpsSpin->setMaximumWidth(80);
    // lineEdit() is protected; the box's one line edit is its child and carries the edit's id.
    m_pFps = m_pFpsSpin->findChild<QLineEdit*>();
    m_pFps->setObjectName(FahrtCtl(Res::IDC_FILM_FPS));
    auto* groesseRaster = new QGridLayout(groesseGruppe);
    groesseRaster->addWidget(m_pTv43, 0, 0, 1, 4);
    groesseRaster->addWidget(m_pTv169, 1, 0, 1, 4);
    groesseRaster->addWidget(m_pEigen, 2, 0);
    groesseRaster->addWidget(new QLabel(u"Breite"_s, groesseGruppe), 2, 1);
    groesseRaster->addWidget(m_pBreite, 2, 2);
    groesseRaster->addWidget(new QLabel(u"Höhe"_s, groesseGruppe), 2, 3);
    groesseRaster->addWidget(m_pHoehe, 2, 4);
    groesseRaster->addWidget(new QLabel(u"Bilder je Sekunde"_s, groesseGruppe), 3, 1, 1, 3);
    groesseRaster->addWidget(m_pFpsSpin, 3, 4);

    m_pInterpolation = new QComboBox(m_pUnten);
    m_pInterpolation->setObjectName(FahrtCtl(Res::IDC_FILM_INTERPOLATION));
    for (const auto& [modus, text] : CUtilBitmap::InterpolationEntries())
        m_pInterpolation->addItem(text, modus);
    // findData gives -1 for a stored mode the list does not have; the first entry is then chosen
    // instead of none.
    m_pInterpolation->setCurrentIndex(std::max(0, m_pInterpolation->findData(zahl(FF::Interpolationsmode))));
    m_pDatei = new QLineEdit(ini ? CIniFile::GetString(*ini, FF::Datei) : QString(), m_pUnten);
    m_pDatei->setObjectName(FahrtCtl(Res::IDC_FILM_DATEI));
    m_pDatei->setMinimumWidth(320);
    m_pDateiKnopf = new QPushButton(u"..."_s, m_pUnten);
    m_pDateiKnopf->setObjectName(FahrtCtl(Res::IDC_FILM_DATEI_KNOPF));
    auto* hinweis
        = new QLabel(u"Wenn das Verzeichnis nicht vorhanden ist, so wird es neu angelegt."_s, m_pUnten);
    hinweis->setObjectName(FahrtCtl(Res::IDC_FILM_VERZEICHNIS_HINWEIS));
    QPalette palette = hinweis->palette();
    palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    hinweis->setPalette(palette);
    m_pIntern = new QCheckBox(u"Internes Anzeigeprogramm"_s, m_pUnten);
    m_pIntern->setObjectName(FahrtCtl(Res::IDC_FILM_INTERN));
    m_pIntern->setChecked(true);
    m_pInfo = new QLabel(m_pUnten);
    m_pInfo->setObjectName(FahrtCtl(Res::IDC_FAHRT_INFO));
    m_pFortschritt = new QProgressBar(m_pUnten);
    m_pFortschritt->setObjectName(FahrtCtl(Res::IDC_FILM_FORTSCHRITT));
    // Not 0 to 0, which Qt shows as a running busy bar. With 0 to 1 and the value 0 the bar stays
    // empty until a film is made.
    m_pFortschritt->setRange(0, 1);
    m_pFortschritt->setValue(0);
    m_pFortschritt->setTextVisible(false);
    m_pFortschrittText = new QLabel(m_pUnten);
    m_pFortschrittText->setObjectName(FahrtCtl(Res::IDC_FILM_FORTSCHRITT_TEXT));
    m_pHinweisText = new QLabel(m_pUnten);
    m_pHinweisText->setObjectName(FahrtCtl(Res::IDC_FILM_HINWEIS));
    const auto knopf = [this](int nId, const QString& text) {
        auto* p = new QPushButton(text, m_pUnten);
        p->setObjectName(FahrtCtl(nId));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // click one. "..." gets the same setting below, since it is not made by this helper.
        p->setAutoDefault(false);
        return p;
    };
    m_pErstellen = knopf(Res::IDC_FILM_ERSTELLEN, u"Erstellen"_s);
    m_pAnzeigen = knopf(Res::IDC_FILM_ANZEIGEN, u"Film anzeigen"_s);
    m_pAbbrechen = knopf(CRueckmeldung::IDCANCEL, u"Abbrechen"_s);
    m_pDateiKnopf->setAutoDefault(false);

    auto* untenRaster = new QGridLayout(m_pUnten);
    untenRaster->setContentsMargins(0, 0, 0, 0);
    untenRaster->addWidget(groesseGruppe, 0, 0, 4, 1);
    untenRaster->addWidget(new QLabel(u"Änderungsmethode"_s, m_pUnten), 0, 1);
    untenRaster->addWidget(m_pInterpolation, 0, 2, 1, 2);
    untenRaster->addWidget(new QLabel(u"Dateiname"_s, m_pUnten), 1, 1);
    untenRaster->addWidget(m_pDatei, 1, 2);
    untenRaster->addWidget(m_pDateiKnopf, 1, 3);
    untenRaster->addWidget(hinweis, 2, 1, 1, 3);
    untenRaster->addWidget(m_pIntern, 3, 1, 1, 3);
    untenRaster->addWidget(m_pInfo, 4, 0, 1, 4);
    untenRaster->addWidget(m_pFortschritt, 5, 0, 1, 4);
    untenRaster->addWidget(m_pFortschrittText, 6, 0, 1, 2);
    untenRaster->addWidget(m_pHinweisText, 6, 2, 1, 2);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    for (QPushButton* p : { m_pErstellen, m_pAnzeigen, m_pAbbrechen })
        knoepfe->addWidget(p);
    untenRaster->addLayout(knoepfe, 7, 0, 1, 4);

    // A change of choice fires toggled twice, once for the button going off and once for the one
    // going on. Only the latter acts, so the ratio is set once per change; the other two buttons
    // work the same way.
    connect(m_pTv43, &QRadioButton::toggled, this, [this](bool b) {
        if (b)
            OnFilmgroesse();
    });
    connect(m_pTv169, &QRadioButton::toggled, this, [this](bool b) {
        if (b)
            OnFilmgroesse();
    });
    connect(m_pEigen, &QRadioButton::toggled, this, [this](bool b) {
        if (b)
            OnFilmgroesse();
    });
    connect(m_pBreite, &QLineEdit::editingFinished, this, [this] { OnFilmgroesse(true); });
    connect(m_pHoehe, &QLineEdit::editingFinished, this, [this] { OnFilmgroesse(true); });
    connect(m_pDateiKnopf, &QPushButton::clicked, this, &CDlgFilmfahrt::OnDatei);
    connect(m_pErstellen, &QPushButton::clicked, this, &CDlgFilmfahrt::OnErstellen);
    connect(m_pAnzeigen, &QPushButton::clicked, this, &CDlgFilmfahrt::OnFilmAnzeigen);
    connect(m_pAbbrechen, &QPushButton::clicked, this, &CDlgFilmfahrt::reject);
    // Tool tips: the string's text after its line break, by control id.
    CParamSeite::SetzeToolTips(this);
    // Comes after all controls are filled, because it sizes the two panels by their size hints.
    Layout();
    Arbeiten(false);
}

CDlgFilmfahrt::~CDlgFilmfahrt()
{
    // Hiding the dialog on its way out takes the focus from a position field, whose
    // editingFinished must not reach a dialog that is no longer whole.
    for (QLineEdit* pEdit : findChildren<QLineEdit*>())
        pEdit->disconnect(this);
    // The drawing area is a child widget, which the base class deletes only after this dialog's
    // own members are gone. It was given the address of m_vorschau, so that address is taken back
    // while the image still exists.
    m_pDrawArea->SetBitmap(nullptr);
}

PrivateProfile* CDlgFilmfahrt::Ini() const
{
    // A profile handed in by the caller goes before the program INI. The result may be null, and
    // both users in this file test for it.
    return m_anschluss.pIni ? m_anschluss.pIni : CIniFile::ProgramProfile();
}

void CDlgFilmfahrt::Layout()
{
    // The starting geometry: the hint across the top, the drawing area on the left, the frames'
    // column beside it, the film settings below; then the resize rules take over.
    constexpr int nRand = 8;
    const QSize rechts = m_pRechts->sizeHint();
    const QSize unten = m_pUnten->sizeHint();
    // The width follows whichever is wider, the lower panel or 480 pixels of drawing area plus the
    // frames' column. With a lower panel of 600 and a column of 200 the width is max(600, 688) =
    // 688, which leaves 688 - 8 - 200 = 480 for the drawing area; a wider panel enlarges it.
    const int nBreite = std::max(unten.width(), 480 + nRand + rechts.width());
    const int nFlaeche = nBreite - nRand - rechts.width();
    // The hint wraps, so its height is known only once the width is fixed, and everything below
    // moves down by it.
    const int nTitel = m_pTitel->heightForWidth(nBreite);
    m_pTitel->setGeometry(nRand, nRand, nBreite, nTitel);
    const int y = nRand + nTitel + nRand;
    const int nHoehe = std::max(rechts.height(), 360);
    m_pDrawArea->setGeometry(nRand, y, nFlaeche, nHoehe);
    m_pRechts->setGeometry(nRand + nFlaeche + nRand, y, rechts.width(), nHoehe);
    m_pUnten->setGeometry(nRand, y + nHoehe + nRand, nBreite, unten.height());
    resize(nBreite + 2 * nRand, y + nHoehe + nRand + unten.height() + nRand);
    // The row with id 0 closes the list and must stay last; new rules go above it. InitResize
    // comes after the geometry is set, since that geometry is the starting point of the rules.
    static const RESIZE_EINTRAG kRegeln[] = {
        { Res::IDC_FILM_TITEL, 0, 0, 0, 100, 0 },
        { Res::IDC_FAHRT_RECHTS, 0, 100, 0, 100, 0 },
        { Res::IDC_FAHRT_UNTEN, 0, 0, 100, 0, 100 },
        { Res::IDC_FAHRT_BILD, 0, 0, 0, 100, 100 },
        { 0, 0, 0, 0, 0, 0 },
    };
    InitResize(kRegeln);
}

void CDlgFilmfahrt::SetBild(CBild* pBild)
{
    // The pointer is kept and used again by OnErstellen, so the picture must live until another
    // one is set or the dialog is done. With null no source is left, and a start ends with the
    // message that the picture is missing.
    m_pBild = pBild;
    m_quelle = QImage();
    m_bildGroesse = QSize();
    if (!pBild)
        return;
    // The full bitmap once; freed again when it was loaded only for this. Resizing the dialog
    // draws the preview again from a copy reduced to at most a screen.
    const bool bGeladen = !pBild->GetBitmap();
    if (bGeladen && !pBild->MakeBitmap())
        return;
    if (const GdiBitmap* pBitmap = pBild->GetBitmap(); pBitmap && !pBitmap->image.isNull()) {
        // The full size is noted even when m_quelle is a reduced copy. The frames must be
        // converted to pixels of the full bitmap, since the film is made from that one and not
        // from the preview's source.
        m_bildGroesse = pBitmap->image.size();
        m_quelle = m_bildGroesse.width() > kFahrtQuelleMax || m_bildGroesse.height() > kFahrtQuelleMax
            ? CUtilBitmap::ScaleBitmap(pBitmap->image, kFahrtQuelleMax, kFahrtQuelleMax)
            : pBitmap->image;
    }
    if (bGeladen)
        pBild->FreeBitmap();
    // Before the first show the new source is only stored; showEvent then builds the preview from
    // it.
    if (m_bInitialisiert)
        NeuAufbauen();
}

void CDlgFilmfahrt::MachVorschau()
{
    m_vorschau = QImage();
    // Reset first, so that every early return leaves factors OnPosition can divide by, and no
    // factors of an earlier picture.
    m_fFaktorX = m_fFaktorY = 1.0;
    if (m_quelle.isNull() || m_bildGroesse.isEmpty())
        return;
    int w = m_bildGroesse.width(), h = m_bildGroesse.height();
    // The 8 pixels leave a margin of 4 on each side once the preview is centred.
    ScaleToFit(w, h, m_pDrawArea->width() - 8, m_pDrawArea->height() - 8);
    if (w <= 0 || h <= 0)
        return;
    // Picture pixels per preview pixel: a picture of 4000 x 3000 shown as 400 x 300 gives 10 for
    // both. The directions are kept apart because w and h are whole numbers, so the two factors
    // can differ slightly.
    m_fFaktorX = double(m_bildGroesse.width()) / w;
    m_fFaktorY = double(m_bildGroesse.height()) / h;
    QImage vorschau(w, h, QImage::Format_ARGB32_Premultiplied);
    if (vorschau.isNull())
        return;
    vorschau.fill(Qt::transparent);
    QPainter painter(&vorschau);
    const GraphicsQuality qualitaet = SetGraphicsQuality(painter);
    if (CUtilBitmap::DrawImage(painter, QRectF(vorschau.rect()), m_quelle, qualitaet)) {
        // The painter must let go of the image before it is moved away. If drawing fails,
        // m_vorschau stays the null image set at the top.
        painter.end();
        m_vorschau = std::move(vorschau);
    }
}

void CDlgFilmfahrt::PlatziereVorschau()
{
    m_pDrawArea->SetBitmap(&m_vorschau);
    // Must come before SetzeTracker, which does nothing as long as the tracker has no window.
    m_pDrawArea->Tracker().SetWnd(m_pDrawArea);
    // Centres the preview: 400 x 300 in an area of 480 x 360 starts at (40, 30), and the bounds
    // become (40, 30) to (440, 330). A null preview gives an empty rectangle in the middle.
    const int l = (m_pDrawArea->width() - m_vorschau.width()) / 2;
    const int t = (m_pDrawArea->height() - m_vorschau.height()) / 2;
    m_rcImage = QRect(l, t, m_vorschau.width(), m_vorschau.height());
    m_pDrawArea->Tracker().SetBoundsRect(CRect(l, t, l + m_vorschau.width(), t + m_vorschau.height()));
}

void CDlgFilmfahrt::NeuAufbauen()
{
    // The order matters: the size and factors of the preview, then its place and the tracker's
    // window and bounds, then the film's ratio, and only then the frames, which rely on all of
    // these.
    MachVorschau();
    PlatziereVorschau();
    OnFilmgroesse();
    SetzeTracker(255);
    m_pDrawArea->update();
}

void CDlgFilmfahrt::showEvent(QShowEvent* event)
{
    CResizeDialog::showEvent(event);
    // Only the first show builds the preview. Hiding the dialog and showing it again keeps the
    // frames where the user put them.
    if (!m_bInitialisiert) {
        m_bInitialisiert = true;
        m_pInfo->clear();
        NeuAufbauen();
    }
}

void CDlgFilmfahrt::resizeEvent(QResizeEvent* event)
{
    // Resize events can also arrive before the first show, when there is no preview yet, and
    // during the work, when the dialog still handles events. Both leave the preview and the frames
    // alone.
    CResizeDialog::resizeEvent(event);
    // The frames go back to their starting squares.
    if (m_bInitialisiert && !m_bAktiv)
        NeuAufbauen();
}

int CDlgFilmfahrt::RahmenVonKey(int nKey) const
{
    // The reverse of kKey[k]; -1 tells the caller that the key belongs to none of the four frames.
    for (int k = 0; k < 4; ++k)
        if (kKey[k] == nKey)
            return k;
    return -1;
}

// Puts each frame whose key is in nMaske back on its starting square, or removes it when its check
// box is off. Frames without a check box are always set; frames outside the mask are not touched.
void CDlgFilmfahrt::SetzeTracker(int nMaske)
{
    CMultiTracker& tracker = m_pDrawArea->Tracker();
    if (!tracker.GetWnd())
        return;
    CRect quadrat(m_rcImage.left(), m_rcImage.top(), m_rcImage.left() + 50, m_rcImage.top() + 50);
    // Start, end, 1st and 2nd key frame, each square 20 pixels further right and down.
    for (const int k : { int(START), int(ENDE), int(SCHLUESSEL1), int(SCHLUESSEL2) }) {
        const int nKey = kKey[k];
        if (nMaske & nKey) {
            const QCheckBox* pVerwenden = m_rahmen[size_t(k)].pVerwenden;
            if (!pVerwenden || pVerwenden->isChecked())
                tracker.SetTracker(nKey, quadrat, kFarbe[k]);
            else
                tracker.RemoveTracker(nKey);
        }
        // Moves on for frames outside the mask too, so each frame keeps its own starting place.
        // With the preview at (40, 30) the start frame begins there, the end frame at (60, 50),
        // and the key frames at (80, 70) and (100, 90).
        quadrat.OffsetRect(20, 20);
    }
    m_pDrawArea->update();
}

CRect CDlgFilmfahrt::BildRect(const CRect& rect) const
{
    // From dialog pixels to picture pixels. With the preview at (40, 30) and factors of 10, a
    // frame from (60, 50) to (110, 100) becomes x = 200, y = 200 and 500 x 500. The size is
    // rounded by itself rather than taken from two rounded edges, so moving a frame does not
    // change its size in the picture.
    const int x = FahrtDlgRunden((rect.left - m_rcImage.left()) * m_fFaktorX);
    const int y = FahrtDlgRunden((rect.top - m_rcImage.top()) * m_fFaktorY);
    const int w = FahrtDlgRunden(m_fFaktorX * rect.Width());
    const int h = FahrtDlgRunden(m_fFaktorY * rect.Height());
    return CRect(x, y, x + w, y + h);
}

void CDlgFilmfahrt::OnMultiTrackerMsg(CNewRectTracker* pTracker)
{
    if (!pTracker)
        return;
    m_pInfo->clear();
    const int k = RahmenVonKey(pTracker->m_nKey);
    if (k < 0)
        return;
    const CRect r = BildRect(pTracker->m_rect);
    m_rahmen[size_t(k)].pX->setText(QString::number(r.left));
    m_rahmen[size_t(k)].pY->setText(QString::number(r.top));
    // The mean of both directions, since rounding can make them differ a little. A film of 1024 x
    // 576 and a frame of 512 x 288 give (2 + 2) / 2 = 2; an empty frame gives 0 instead of a
    // division by zero.
    const double fZoom = r.Width() > 0 && r.Height() > 0
        ? (double(m_nFilmBreite) / r.Width() + double(m_nFilmHoehe) / r.Height()) / 2
        : 0.0;
    m_pInfo->setText(
        StringTable::format(Res::IDS_FAHRT_INFO, { r.left, r.top, r.Width(), r.Height(), fZoom }));
}

void CDlgFilmfahrt::OnPosition(int nRahmen, int nMode)
{
    if (nRahmen < 0 || nRahmen > 3 || m_bAktiv)
        return;
    const RahmenFelder& r = m_rahmen[size_t(nRahmen)];
    CMultiTracker& tracker = m_pDrawArea->Tracker();
    CNewRectTracker* pTracker = tracker.FindTracker(kKey[nRahmen]);
    // A key frame that is switched off has no tracker; its position is then neither checked nor
    // used.
    if (!pTracker)
        return;
    QLineEdit* pEdit = nMode == 1 ? r.pX : r.pY;
    int nWert = 0;
    if (!PruefeZahl(pEdit, 0, 1000000, nWert))
        return;
    // The reverse of BildRect, to the nearest preview pixel: 200 with a factor of 10 and the
    // preview at 40 gives 60, and 203 gives 60 as well. FrameListe reads the tracker and not the
    // field, so the film follows the frame as it is shown.
    const int nPos = nMode == 1 ? FahrtDlgRunden(nWert / m_fFaktorX) + m_rcImage.left()
                                : FahrtDlgRunden(nWert / m_fFaktorY) + m_rcImage.top();
    tracker.SetTrackerPos(kKey[nRahmen], nPos, nMode);
    m_pDrawArea->update();
}

bool CDlgFilmfahrt::PruefeZahl(QLineEdit* pEdit, int nMin, int nMax, int& nWert)
{
    bool ok = false;
    // Written even when the check fails, as 0 if the text is no number, so callers may use nWert
    // only after true. Both limits are allowed values.
    nWert = pEdit->text().trimmed().toInt(&ok);
    if (ok && nWert >= nMin && nWert <= nMax)
        return true;
    ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_GANZE_ZAHL_ZWISCHEN, { nMin, nMax });
    pEdit->setFocus();
    pEdit->selectAll();
    return false;
}

bool CDlgFilmfahrt::PruefeZeit(QLineEdit* pEdit, double& fWert)
{
    bool ok = false;
    QString text = pEdit->text().trimmed();
    text.replace(u',', u'.');
    fWert = text.toDouble(&ok);
    if (ok && fWert >= 0 && fWert <= kFahrtMaxZeit)
        return true;
    ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_FAHRT_ZEIT, { 0, kFahrtMaxZeit });
    pEdit->setFocus();
    pEdit->selectAll();
    return false;
}

bool CDlgFilmfahrt::FilmWerte(bool bPruefen, int& nBreite, int& nHoehe)
{
    if (m_pTv43->isChecked()) {
        nBreite = 768;
        nHoehe = 576;
        return true;
    }
    if (m_pTv169->isChecked()) {
        nBreite = 1024;
        nHoehe = 576;
        return true;
    }
    // With bPruefen a bad field brings a message and the focus, and the && stops at the first one,
    // so the user sees one message at a time. Without it the same limits are tested silently, for
    // calls that come from showing, resizing or switching the size.
    if (bPruefen)
        return PruefeZahl(m_pBreite, kFahrtMinFilm, kFahrtMaxFilm, nBreite)
            && PruefeZahl(m_pHoehe, kFahrtMinFilm, kFahrtMaxFilm, nHoehe);
    bool okB = false, okH = false;
    nBreite = m_pBreite->text().trimmed().toInt(&okB);
    nHoehe = m_pHoehe->text().trimmed().toInt(&okH);
    return okB && okH && nBreite >= kFahrtMinFilm && nBreite <= kFahrtMaxFilm && nHoehe >= kFahrtMinFilm
        && nHoehe <= kFahrtMaxFilm;
}

void CDlgFilmfahrt::OnFilmgroesse(bool bPruefen)
{
    const bool bEigen = m_pEigen->isChecked();
    // The TV sizes have a fixed size and rate, so these fields are open only for the own size.
    for (QWidget* p : std::initializer_list<QWidget*> { m_pBreite, m_pHoehe, m_pFpsSpin })
        p->setEnabled(bEigen && !m_bAktiv);
    int nBreite = 0, nHoehe = 0;
    // An own size out of range keeps the ratio of the last good size.
    if (!FilmWerte(bPruefen && bEigen, nBreite, nHoehe))
        return;
    // The last valid size, which OnMultiTrackerMsg also needs for the zoom it shows.
    m_nFilmBreite = nBreite;
    m_nFilmHoehe = nHoehe;
    m_pDrawArea->Tracker().SetRatio(nBreite, nHoehe);
}

std::vector<CRect> CDlgFilmfahrt::FrameListe(int* pnFps)
{
    // The same pictures per second for the list and the film: 25 for the TV sizes.
    int nFps = 25;
    // The rate field counts only for the own size; with a TV size it stays at 25, whatever the
    // field says.
    if (m_pEigen->isChecked() && !PruefeZahl(m_pFps, 10, 60, nFps))
        return {};
    std::vector<FahrtPunkt> punkte;
    // The order in which the film passes the frames, unlike the order in which SetzeTracker places
    // them. A key frame that is switched off is skipped, so its times are not checked either.
    for (const int k : { int(START), int(SCHLUESSEL1), int(SCHLUESSEL2), int(ENDE) }) {
        const RahmenFelder& r = m_rahmen[size_t(k)];
        if (r.pVerwenden && !r.pVerwenden->isChecked())
            continue;
        FahrtPunkt punkt;
        if (!PruefeZeit(r.pStand, punkt.fStandzeit) || (r.pFilm && !PruefeZeit(r.pFilm, punkt.fFilmzeit)))
            return {};
        if (const CNewRectTracker* pTracker = m_pDrawArea->Tracker().FindTracker(kKey[k]))
            punkt.rect = BildRect(pTracker->m_rect);
        punkte.push_back(punkt);
    }
    if (pnFps)
        *pnFps = nFps;
    return CFilmfahrtWerk::FrameListe(punkte, nFps);
}

void CDlgFilmfahrt::Arbeiten(bool bAktiv)
{
    // Set first, as this flag turns reject into a cancel and makes OnPosition, OnErstellen and
    // OnFilmAnzeigen return at once. "Abbrechen" is left enabled, since it is the way to stop the
    // work.
    m_bAktiv = bAktiv;
    m_pErstellen->setEnabled(!bAktiv);
    m_pAnzeigen->setEnabled(!bAktiv);
    // Override cursors form a stack for the whole application, so the one set here has to be taken
    // off again by the call with false.
    if (bAktiv)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    const bool bEigen = m_pEigen->isChecked();
    for (QWidget* p : std::initializer_list<QWidget*> { m_pBreite, m_pHoehe, m_pFpsSpin })
        p->setEnabled(bEigen && !bAktiv);
}

void CDlgFilmfahrt::OnDatei()
{
    QString strPfad;
    if (m_anschluss.dateiWaehlen) {
        strPfad = m_anschluss.dateiWaehlen(this, m_pDatei->text());
    } else {
        QFileDialog dlg(this);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(u"avi"_s);
        dlg.setNameFilters({ u"AVI-Dateien (*.avi)"_s, u"Alle Dateien (*.*)"_s });
        dlg.selectFile(m_pDatei->text());
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            strPfad = dlg.selectedFiles().first();
    }
    // Both ways of asking give an empty path when cancelled, and the old name then stays.
    if (!strPfad.isEmpty())
        m_pDatei->setText(strPfad);
}

void CDlgFilmfahrt::OnErstellen()
{
    if (m_bAktiv)
        return;
    // 1. The values: the film size (an own size of 16 to 8192), the times, the name.
    int nBreite = 0, nHoehe = 0, nFps = 25;
    if (!FilmWerte(true, nBreite, nHoehe))
        return;
    // Brings the frames to the ratio of the size just checked before FrameListe reads their
    // rectangles.
    OnFilmgroesse();
    std::vector<CRect> liste = FrameListe(&nFps);
    if (liste.empty())
        return;
    QString strDatei = m_pDatei->text().trimmed();
    if (strDatei.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_KEIN_DATEINAME);
        return;
    }
    // 2. to 4. The folder made, ".avi" added, an older film replaced on request.
    QFileInfo info(strDatei);
    // A name without a folder is taken relative to the current directory, so there is a folder to
    // create and test in every case.
    const QString strOrdner = info.absolutePath();
    if (!CUtilPfad::CreatePath(strOrdner) || !QFileInfo(strOrdner).isWritable()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_VERZEICHNIS_NICHT_ANLEGBAR,
            { QDir::toNativeSeparators(strOrdner) });
        return;
    }
    // Only a name without any suffix gets ".avi": "Reise" becomes "Reise.avi", but "Reise.2" stays
    // as it is. The file info is made anew, so that the question about overwriting is asked for
    // the file that will really be written.
    if (info.suffix().isEmpty()) {
        strDatei += u".avi"_s;
        m_pDatei->setText(strDatei);
        info = QFileInfo(strDatei);
    }
    if (info.exists()
        && ProgMessageBox(CRueckmeldung::ART_JA_NEIN, Res::IDS_DATEI_UEBERSCHREIBEN, { strDatei })
            != CRueckmeldung::IDYES)
        return;
    // The older film stays until the new one is complete: the writer puts the new film in its
    // place only after its last byte.

    // 5. The keys of this start.
    const int nGroesse = m_pTv43->isChecked() ? 0 : m_pTv169->isChecked() ? 1 : 2;
    const int nInterpolation = m_pInterpolation->currentData().toInt();
    // Stored before the compression is asked, so these settings are kept even when the user
    // cancels there.
    if (PrivateProfile* ini = Ini()) {
        CIniFile::WriteInt(*ini, FF::Filmgroesse, nGroesse);
        CIniFile::WriteInt(*ini, FF::Breite, m_pBreite->text().trimmed().toInt());
        CIniFile::WriteInt(*ini, FF::Hoehe, m_pHoehe->text().trimmed().toInt());
        CIniFile::WriteString(*ini, FF::Datei, strDatei);
        CIniFile::WriteInt(*ini, FF::Interpolationsmode, nInterpolation);
    }

    // The compression, asked here: the work runs on workers and opens no dialog.
    AviOptionen optionen = m_optionen;
    // Asked on a copy, which m_optionen takes over only after a yes. A cancel keeps the earlier
    // choice, and the next start begins with the last confirmed one.
    const bool bGefragt = m_anschluss.frageOptionen ? m_anschluss.frageOptionen(this, optionen)
                                                    : CWriteAvi::FrageOptionen(this, optionen);
    if (!bGefragt)
        return;
    m_optionen = optionen;

    // The picture, loaded once here and freed again when it was loaded only for this.
    FilmfahrtAuftrag auftrag;
    if (m_pBild) {
        const bool bGeladen = !m_pBild->GetBitmap();
        // Loads only when no bitmap is there yet. The job gets the full bitmap, not m_quelle,
        // because its rectangles are in full picture pixels.
        if (!bGeladen || m_pBild->MakeBitmap()) {
            if (const GdiBitmap* pBitmap = m_pBild->GetBitmap())
                auftrag.bild = pBitmap->image;
        }
        if (bGeladen)
            m_pBild->FreeBitmap();
    }
    if (auftrag.bild.isNull()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FAHRT_BILD_FEHLT,
            { m_pBild ? QDir::toNativeSeparators(m_pBild->GetBildPath()) : QString() });
        return;
    }
    auftrag.rects = std::move(liste);
    auftrag.nBreite = nBreite;
    auftrag.nHoehe = nHoehe;
    auftrag.nFps = nFps;
    auftrag.nInterpolation = nInterpolation;
    auftrag.strDatei = strDatei;
    m_nLetzteFps = nFps;

    std::unique_ptr<IFilmSchreiber> avi;
    // Owned by this function, so the writer lives until Erstellen has returned. A writer supplied
    // by the caller is only borrowed.
    if (!m_anschluss.pSchreiber)
        avi = CFilmWerk::AviSchreiber(m_WriteAvi, optionen);
    IFilmSchreiber* pSchreiber = m_anschluss.pSchreiber ? m_anschluss.pSchreiber : avi.get();
    // Cleared before the dialog goes active, otherwise the cancel of an earlier film would end
    // this one at its start. From Arbeiten(true) on, reject may set it again.
    m_bAbbruch = false;
    Arbeiten(true);
    m_pFortschrittText->clear();
    m_pHinweisText->setText(StringTable::load(Res::IDS_ABBRECHEN_MIT_ESC));
    LongOperationPump pumpe(this);
    m_ergebnis = CFilmfahrtWerk::Erstellen(
        pumpe, auftrag, *pSchreiber, m_bAbbruch, [this](int nFertig, int nGesamt) {
            // At least 1, for the same reason as in the constructor: a range of 0 to 0 would show
            // a busy bar. The text stays empty until the first picture is done.
            m_pFortschritt->setRange(0, std::max(1, nGesamt));
            m_pFortschritt->setValue(nFertig);
            m_pFortschrittText->setText(
                nFertig > 0 ? StringTable::format(Res::IDS_D_VON_D, { nFertig, nGesamt }) : QString());
        });
    m_pHinweisText->clear();
    // Before the message, so that it appears with the normal cursor and the buttons enabled again.
    Arbeiten(false);
    if (!m_ergebnis.strSchnittFehler.isEmpty())
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FORMAT_TEXT, { m_ergebnis.strSchnittFehler });
}

void CDlgFilmfahrt::OnFilmAnzeigen()
{
    const QString strDatei = m_pDatei->text().trimmed();
    // Nothing to show before a film was made.
    if (strDatei.isEmpty() || m_bAktiv || !QFileInfo(strDatei).isFile())
        return;
    // Plays the file named in the field, which need not be the film made last. The internal player
    // comes first when its box is checked, and without a player nothing happens; otherwise the
    // caller's opener goes before the desktop's.
    if (m_pIntern->isChecked()) {
        if (m_anschluss.filmAnzeigen)
            m_anschluss.filmAnzeigen(strDatei);
    } else if (m_anschluss.dateiOeffnen) {
        m_anschluss.dateiOeffnen(strDatei);
    } else {
        // fromLocalFile is needed because a path such as "C:/film.avi" read as a URL would take
        // "C" for the scheme.
        QDesktopServices::openUrl(QUrl::fromLocalFile(strDatei));
    }
}

void CDlgFilmfahrt::reject()
{
    // While a film is made, "Abbrechen" and Esc end it after the picture under way.
    if (m_bAktiv) {
        // Only the flag is set and the dialog stays open, because OnErstellen is still running
        // further down the stack and uses its members. The flag is atomic since the work runs on
        // other threads. Closing the window also ends up here, as QDialog sends it through reject.
        m_bAbbruch = true;
        return;
    }
    CResizeDialog::reject();
}

void CDlgFilmfahrt::keyPressEvent(QKeyEvent* event)
{
    // Enter does nothing here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QDialog would look for a default button to click. A line edit has already handled the
        // key by then, so Enter in a position field still applies the number without starting
        // anything.
        event->accept();
        return;
    }
    // Esc goes on to the base class, which calls reject, so it cancels a running film or closes
    // the dialog.
    CResizeDialog::keyPressEvent(event);
}
