/*
 * Runs the dialog that turns the shown or marked pictures into a film file. The constructor fills
 * the controls from the profile. A start then checks the numbers, settles the target file, stores
 * the inputs, copies settings and picture data into plain values and asks for the compression
 * before it hands everything to CFilmWerk::Erstellen. While that call runs, m_bAktiv blocks a
 * second start and the settings pages, and cancelling just raises m_bAbbruch. Callbacks and
 * objects in m_anschluss, where set, take the place of the built-in file dialog, compression
 * question, film writer, profile and external viewer.
 */
#include "presentation/DlgFilmerstellung.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/MusicFolders.h"
#include "core/util/UtilPfad.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/PresentationIds.h"
#include "presentation/Ueberblendung.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"
#include "ui/anschluss/EinstellungenAnschluss.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/param/ParamSeite.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QKeyEvent>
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

namespace F {
// Each key holds section, name and the default used when there is no profile. The frame rate, the
// audio shortening and the choice of viewer have no key here, so they start at fixed values
// whenever the dialog is made.
inline constexpr const char* Section = "Filmerstellung";
inline constexpr SettingsKeys::IntKey Interpolationsmode { Section, "Interpolationsmode", 0 };
// 0 is 768 × 576, 1 is 1024 × 576, and any other number selects the free size from Breite and
// Hoehe. OnErstellen writes 2 for the free size.
inline constexpr SettingsKeys::IntKey Filmgroesse { Section, "Filmgroesse", 1 };
inline constexpr SettingsKeys::IntKey Breite { Section, "Breite", 800 };
inline constexpr SettingsKeys::IntKey Hoehe { Section, "Hoehe", 600 };
inline constexpr SettingsKeys::TextKey Datei { Section, "Datei", "" };
inline constexpr SettingsKeys::IntKey Zeit { Section, "Zeit", 5000 };
inline constexpr SettingsKeys::IntKey KeinAudio { Section, "KeinAudio", 0 };
inline constexpr SettingsKeys::IntKey Zuschneiden { Section, "Zuschneiden", 0 };
inline constexpr SettingsKeys::IntKey OffsetX { Section, "OffsetX", 20 };
inline constexpr SettingsKeys::IntKey OffsetY { Section, "OffsetY", 20 };
} // namespace F

// Builds the object name from the resource id, so id 1234 gives "ctl_1234". Controls can then be
// found by their id instead of by a member.
QString FilmCtl(int nId)
{
    return u"ctl_%1"_s.arg(nId);
}

} // namespace

// Builds the controls first, then the layouts, then the connections. The stored values are set
// before any signal is connected, so no slot runs on a half-built dialog. Arbeiten(false) must
// stay last, because it and OnFilmgroesse touch buttons and fields from all over the dialog.
CDlgFilmerstellung::CDlgFilmerstellung(Anschluss anschluss, QWidget* pParent)
    : QDialog(pParent)
    , m_anschluss(std::move(anschluss))
    , m_zufall(std::random_device {}())
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_FILMERSTELLUNG));
    setWindowTitle(u"Filmerstellung (DiaShow)"_s);

    // The shown pictures and the marked ones among them.
    if (const CBildArray* pBilder = m_anschluss.pBilder) {
        // Counted once, for the labels and the preselection below. OnErstellen walks the array
        // again and reads the flags as they are at that moment.
        m_nAnzahl = int(pBilder->GetSize());
        for (qsizetype i = 0; i < pBilder->GetSize(); ++i)
            if (const CBild* pBild = pBilder->GetAt(i); pBild && (pBild->m_nFlags & CBild::FLAG_SELECTED))
                ++m_nAnzahlMarkiert;
    }
    PrivateProfile* ini = Ini();
    // Without a profile the key's default is used, so the dialog also works when Ini() returns
    // null.
    const auto zahl = [ini](const SettingsKeys::IntKey& key) {
        return ini ? CIniFile::GetInt(*ini, key) : key.defaultValue;
    };

    auto* titel = new CMyStaticTitel(
        u"#%1;%2;%3"_s.arg(Res::IDS_FILM_INFO1).arg(Res::IDS_FILM_INFO2).arg(Res::IDS_FILM_INFO3), this);
    titel->setObjectName(FilmCtl(Res::IDC_FILM_TITEL));

    auto* bilderGruppe = new QGroupBox(this);
    // Radio buttons exclude each other among siblings of the same parent. The picture choice and
    // the size choice therefore need separate group boxes, otherwise picking a size would clear
    // the picture choice.
    m_pAlle = new QRadioButton(u"Alle angezeigten Bilder (Anzahl = %1)"_s.arg(m_nAnzahl), bilderGruppe);
    m_pAlle->setObjectName(FilmCtl(Res::IDC_FILM_ALLE));
    m_pMarkierte
        = new QRadioButton(u"Alle markierten Bilder (Anzahl = %1)"_s.arg(m_nAnzahlMarkiert), bilderGruppe);
    m_pMarkierte->setObjectName(FilmCtl(Res::IDC_FILM_MARKIERTE));
    // Marked pictures are preferred as soon as there is one. With none the choice is disabled, so
    // a film cannot be started on an empty selection through it.
    if (m_nAnzahlMarkiert > 0) {
        m_pMarkierte->setChecked(true);
    } else {
        m_pAlle->setChecked(true);
        m_pMarkierte->setEnabled(false);
    }
    auto* bilderSpalte = new QVBoxLayout(bilderGruppe);
    bilderSpalte->addWidget(m_pAlle);
    bilderSpalte->addWidget(m_pMarkierte);

    m_pInterpolation = new QComboBox(this);
    m_pInterpolation->setObjectName(FilmCtl(Res::IDC_FILM_INTERPOLATION));
    for (const auto& [modus, text] : CUtilBitmap::InterpolationEntries())
        m_pInterpolation->addItem(text, modus);
    // findData returns -1 for a stored mode that the list does not offer, and the max turns that
    // into the first entry.
    const int nInterpolation = m_pInterpolation->findData(zahl(F::Interpolationsmode));
    m_pInterpolation->setCurrentIndex(std::max(0, nInterpolation));

    auto* groesseGruppe = new QGroupBox(this);
    m_pTv43 = new QRadioButton(u"TV 4:3       (768 * 576, 25 Bilder je Sekunde)"_s, groesseGruppe);
    m_pTv43->setObjectName(FilmCtl(Res::IDC_FILM_TV43));
    m_pTv169 = new QRadioButton(u"TV 16:9     (1024 * 576, 25 Bilder je Sekunde)"_s, groesseGruppe);
    m_pTv169->setObjectName(FilmCtl(Res::IDC_FILM_TV169));
    m_pEigen = new QRadioButton(u"Breite, Höhe"_s, groesseGruppe);
    m_pEigen->setObjectName(FilmCtl(Res::IDC_FILM_EIGEN));
    const int nGroesse = zahl(F::Filmgroesse);
    (nGroesse == 0 ? m_pTv43 : nGroesse == 1 ? m_pTv169 : m_pEigen)->setChecked(true);
    // Shows the number as stored, without limiting it. The range is tested by Pruefen when the
    // film is started.
    const auto zahlFeld = [this](int nId, int nWert) {
        auto* p = new QLineEdit(QString::number(nWert), this);
        p->setObjectName(FilmCtl(nId));
        p->setMaximumWidth(80);
        return p;
    };
    m_pBreite = zahlFeld(Res::IDC_FILM_BREITE, zahl(F::Breite));
    m_pHoehe = zahlFeld(Res::IDC_FILM_HOEHE, zahl(F::Hoehe));
    // Change time and pictures per second: an edit with its spin arrows, the arrows kept in the
    // allowed range; a typed value is checked at "Erstellen".
    const auto spinFeld = [this](int nSpinId, int nEditId, int nMin, int nMax, int nWert, QLineEdit*& pEdit) {
        auto* pSpin = new QSpinBox(this);
        pSpin->setObjectName(FilmCtl(nSpinId));
        pSpin->setRange(nMin, nMax);
        // The arrows need a value inside the range, so a stored change time of 10 sets the box to
        // 20.
        pSpin->setValue(std::clamp(nWert, nMin, nMax));
        pSpin->setMaximumWidth(100);
        // lineEdit() is protected; the box's one line edit is its child and carries the edit's id.
        pEdit = pSpin->findChild<QLineEdit*>();
        pEdit->setObjectName(FilmCtl(nEditId));
        // setValue has just written the limited number into the edit, and this puts the stored one
        // back. With a stored 10 the arrows stand at 20 while the edit reads 10.
        pEdit->setText(QString::number(nWert));
        return pSpin;
    };
    // The rate starts at 25 each time, since it is neither read from the profile nor written to
    // it. It counts for the free size alone.
    m_pFpsSpin = spinFeld(Res::IDC_FILM_FPS_SPIN, Res::IDC_FILM_FPS, 1, 60, 25, m_pFps);
    // The layout moves the fields that were created on the dialog into the group box, so their
    // parent changes here.
    auto* groesseRaster = new QGridLayout(groesseGruppe);
    groesseRaster->addWidget(m_pTv43, 0, 0, 1, 4);
    groesseRaster->addWidget(m_pTv169, 1, 0, 1, 4);
    groesseRaster->addWidget(m_pEigen, 2, 0);
    groesseRaster->addWidget(new QLabel(u"Breite"_s, groesseGruppe), 2, 1);
    groesseRaster->addWidget(m_pBreite, 2, 2);
    groesseRaster->addWidget(new QLabel(u"Höhe"_s, groesseGruppe), 3, 1);
    groesseRaster->addWidget(m_pHoehe, 3, 2);
    groesseRaster->addWidget(new QLabel(u"Bilder je Sekunde"_s, groesseGruppe), 4, 1);
    groesseRaster->addWidget(m_pFpsSpin, 4, 2);

    m_pDatei = new QLineEdit(ini ? CIniFile::GetString(*ini, F::Datei) : QString(), this);
    m_pDatei->setObjectName(FilmCtl(Res::IDC_FILM_DATEI));
    m_pDatei->setMinimumWidth(320);
    m_pDateiKnopf = new QPushButton(u"..."_s, this);
    m_pDateiKnopf->setObjectName(FilmCtl(Res::IDC_FILM_DATEI_KNOPF));
    m_pZeitSpin = spinFeld(Res::IDC_FILM_ZEIT_SPIN, Res::IDC_FILM_ZEIT, 20, 20000, zahl(F::Zeit), m_pZeit);
    m_pAudioKuerzen = new QCheckBox(u"Die Audiolänge auf die Videolänge kürzen"_s, this);
    m_pAudioKuerzen->setObjectName(FilmCtl(Res::IDC_FILM_AUDIO_KUERZEN));
    // Checked at each opening, because OnErstellen does not store this box.
    m_pAudioKuerzen->setChecked(true);
    m_pKeinAudio = new QCheckBox(u"Kein Audio verwenden"_s, this);
    m_pKeinAudio->setObjectName(FilmCtl(Res::IDC_FILM_KEIN_AUDIO));
    m_pKeinAudio->setChecked(zahl(F::KeinAudio) != 0);
    m_pZuschneiden = new QCheckBox(u"Bilder zuschneiden"_s, this);
    m_pZuschneiden->setObjectName(FilmCtl(Res::IDC_FILM_ZUSCHNEIDEN));
    m_pZuschneiden->setChecked(zahl(F::Zuschneiden) != 0);
    m_pIntern = new QCheckBox(u"Internes Anzeigeprogramm"_s, this);
    m_pIntern->setObjectName(FilmCtl(Res::IDC_FILM_INTERN));
    m_pIntern->setChecked(true);
    auto* offsetGruppe = new QGroupBox(u"Textoffsets für Bildtexte"_s, this);
    m_pOffsetX = zahlFeld(Res::IDC_FILM_OFFSET_X, zahl(F::OffsetX));
    m_pOffsetY = zahlFeld(Res::IDC_FILM_OFFSET_Y, zahl(F::OffsetY));
    auto* offsetZeile = new QHBoxLayout(offsetGruppe);
    offsetZeile->addWidget(new QLabel(u"links/rechts"_s, offsetGruppe));
    offsetZeile->addWidget(m_pOffsetX);
    offsetZeile->addWidget(new QLabel(u"oben/unten"_s, offsetGruppe));
    offsetZeile->addWidget(m_pOffsetY);

    auto* hinweis = new QLabel(u"Wenn das Verzeichnis nicht vorhanden ist, so wird es neu angelegt."_s, this);
    hinweis->setObjectName(FilmCtl(Res::IDC_FILM_VERZEICHNIS_HINWEIS));
    QPalette palette = hinweis->palette();
    palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    hinweis->setPalette(palette);
    auto* kein = new QLabel(u"Es werden keine bildspezifischen Audiodateien verwendet."_s, this);
    kein->setObjectName(FilmCtl(Res::IDC_FILM_KEINE_BILDAUDIO));

    const auto knopf = [this](int nId, const QString& text) {
        auto* p = new QPushButton(text, this);
        p->setObjectName(FilmCtl(nId));
        // Push buttons in a QDialog are auto-default and would react to Enter. Switching that off
        // goes together with keyPressEvent, which swallows the key.
        p->setAutoDefault(false);
        return p;
    };
    m_pDiaShow = knopf(Res::IDC_FILM_DIASHOW, u"DiaShow ..."_s);
    m_pVollbild = knopf(Res::IDC_FILM_VOLLBILD, u"Vollbild ..."_s);
    m_pAudio = knopf(Res::IDC_FILM_AUDIO, u"Audio ..."_s);
    m_pErstellen = knopf(Res::IDC_FILM_ERSTELLEN, u"Erstellen"_s);
    m_pAnzeigen = knopf(Res::IDC_FILM_ANZEIGEN, u"Film anzeigen"_s);
    m_pAbbrechen = knopf(CRueckmeldung::IDCANCEL, u"Abbrechen"_s);
    // This button was not made by the helper above, so it needs the same setting separately.
    m_pDateiKnopf->setAutoDefault(false);

    m_pFortschritt = new QProgressBar(this);
    m_pFortschritt->setObjectName(FilmCtl(Res::IDC_FILM_FORTSCHRITT));
    // A range of 0 to 0 would make Qt show the moving busy bar, so the idle bar gets one step and
    // stands at 0.
    m_pFortschritt->setRange(0, 1);
    m_pFortschritt->setValue(0);
    m_pFortschritt->setTextVisible(false);
    m_pFortschrittText = new QLabel(this);
    m_pFortschrittText->setObjectName(FilmCtl(Res::IDC_FILM_FORTSCHRITT_TEXT));
    m_pHinweisText = new QLabel(this);
    m_pHinweisText->setObjectName(FilmCtl(Res::IDC_FILM_HINWEIS));

    auto* raster = new QGridLayout;
    // The row counter is raised by the last widget of each row. A widget added to an existing row
    // must go before the one with z++, or it lands one row lower.
    int z = 0;
    raster->addWidget(bilderGruppe, z++, 0, 1, 3);
    raster->addWidget(new QLabel(u"Änderungsmethode"_s, this), z, 0);
    raster->addWidget(m_pInterpolation, z++, 1, 1, 2);
    raster->addWidget(groesseGruppe, z++, 0, 1, 3);
    raster->addWidget(new QLabel(u"Dateiname"_s, this), z, 0);
    raster->addWidget(m_pDatei, z, 1);
    raster->addWidget(m_pDateiKnopf, z++, 2);
    raster->addWidget(hinweis, z++, 0, 1, 3);
    raster->addWidget(new QLabel(u"Bildwechselzeit in Millisekunden (20 bis 20000)"_s, this), z, 0);
    raster->addWidget(m_pZeitSpin, z++, 1);
    raster->addWidget(m_pAudioKuerzen, z++, 0, 1, 3);
    raster->addWidget(m_pKeinAudio, z++, 0, 1, 3);
    raster->addWidget(kein, z++, 0, 1, 3);
    raster->addWidget(m_pZuschneiden, z++, 0, 1, 3);
    raster->addWidget(offsetGruppe, z++, 0, 1, 3);
    raster->addWidget(m_pIntern, z++, 0, 1, 3);
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* p : { m_pDiaShow, m_pVollbild, m_pAudio })
        knoepfe->addWidget(p);
    knoepfe->addStretch();
    for (QPushButton* p : { m_pErstellen, m_pAnzeigen, m_pAbbrechen })
        knoepfe->addWidget(p);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(titel);
    spalte->addLayout(raster);
    spalte->addWidget(m_pFortschritt);
    spalte->addWidget(m_pFortschrittText);
    spalte->addWidget(m_pHinweisText);
    spalte->addLayout(knoepfe);

    // Switching from one size to another fires toggled twice, once for the button going off and
    // once for the one going on. That does no harm, because the slot just derives the enabled
    // states from the current checks.
    connect(m_pTv43, &QRadioButton::toggled, this, &CDlgFilmerstellung::OnFilmgroesse);
    connect(m_pTv169, &QRadioButton::toggled, this, &CDlgFilmerstellung::OnFilmgroesse);
    connect(m_pEigen, &QRadioButton::toggled, this, &CDlgFilmerstellung::OnFilmgroesse);
    // The choice of viewer uses the same slot because it decides whether "Film anzeigen" can be
    // pressed.
    connect(m_pIntern, &QCheckBox::toggled, this, &CDlgFilmerstellung::OnFilmgroesse);
    connect(m_pDateiKnopf, &QPushButton::clicked, this, &CDlgFilmerstellung::OnDatei);
    connect(m_pErstellen, &QPushButton::clicked, this, &CDlgFilmerstellung::OnErstellen);
    connect(m_pAnzeigen, &QPushButton::clicked, this, &CDlgFilmerstellung::OnFilmAnzeigen);
    connect(m_pAbbrechen, &QPushButton::clicked, this, &CDlgFilmerstellung::reject);
    connect(m_pDiaShow, &QPushButton::clicked, this, [this] { OnEinstellungen(ParamSeiten::SEITE_DIASHOW); });
    connect(
        m_pVollbild, &QPushButton::clicked, this, [this] { OnEinstellungen(ParamSeiten::SEITE_VOLLBILD); });
    connect(m_pAudio, &QPushButton::clicked, this, [this] { OnEinstellungen(ParamSeiten::SEITE_MUSIK); });
    // Tool tips: the second part of the string with a control's id.
    CParamSeite::SetzeToolTips(this);
    // Sets the first enabled states, including those of the size fields and the settings buttons.
    Arbeiten(false);
}

CDlgFilmerstellung::~CDlgFilmerstellung() = default;

// A profile handed in through m_anschluss wins over the program's own. Callers test the result for
// null before they read or write keys.
PrivateProfile* CDlgFilmerstellung::Ini() const
{
    return m_anschluss.pIni ? m_anschluss.pIni : CIniFile::ProgramProfile();
}

// Derives the enabled states from the checked buttons and m_bAktiv, so it can be called at any
// time and any number of times once the controls exist.
void CDlgFilmerstellung::OnFilmgroesse()
{
    const bool bEigen = m_pEigen->isChecked();
    // Width, height and rate can be edited for the free size alone. The size buttons stay usable
    // during a run, so m_bAktiv is tested here to keep the fields locked when one of them is
    // clicked.
    for (QWidget* p : std::initializer_list<QWidget*> { m_pBreite, m_pHoehe, m_pFpsSpin })
        p->setEnabled(bEigen && !m_bAktiv);
    // During a run the button stays disabled as Arbeiten left it. Otherwise the internal viewer
    // needs its callback, while the external way has QDesktopServices to fall back on.
    if (!m_bAktiv)
        m_pAnzeigen->setEnabled(!m_pIntern->isChecked() || bool(m_anschluss.filmAnzeigen));
}

// Switches the dialog between idle and working. "Abbrechen" is left out on purpose of the locking,
// since reject needs it to end a run.
void CDlgFilmerstellung::Arbeiten(bool bAktiv)
{
    // Set before anything else, because OnFilmgroesse at the end reads it.
    m_bAktiv = bAktiv;
    for (QPushButton* p : { m_pErstellen, m_pAnzeigen, m_pDiaShow, m_pAudio, m_pVollbild })
        p->setEnabled(!bAktiv);
    const bool bSeiten = bool(m_anschluss.einstellungen);
    // Runs after the general loop and narrows it: the three settings buttons also need the
    // callback that opens the pages.
    for (QPushButton* p : { m_pDiaShow, m_pAudio, m_pVollbild })
        p->setEnabled(!bAktiv && bSeiten);
    // Override cursors are stacked in Qt, so the one pushed at the start of a run has to be taken
    // off again at its end.
    if (bAktiv)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // Comes last because it corrects the state of "Film anzeigen" that the first loop has set
    // without looking at the viewer.
    OnFilmgroesse();
}

// Takes the path from the callback if there is one, else from a save dialog. An empty result means
// cancelled and leaves the edit unchanged.
void CDlgFilmerstellung::OnDatei()
{
    QString strPfad;
    if (m_anschluss.dateiWaehlen) {
        strPfad = m_anschluss.dateiWaehlen(this, m_pDatei->text());
    } else {
        QFileDialog dlg(this);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        // Adds the extension to a name picked in this dialog. A name typed straight into the edit
        // gets it in OnErstellen.
        dlg.setDefaultSuffix(u"avi"_s);
        dlg.setNameFilters({ u"AVI-Dateien (*.avi)"_s, u"Alle Dateien (*.*)"_s });
        dlg.selectFile(m_pDatei->text());
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            strPfad = dlg.selectedFiles().first();
    }
    if (!strPfad.isEmpty())
        m_pDatei->setText(strPfad);
}

// The test of m_bAktiv keeps the settings from being changed through the pages while a film is
// being made.
void CDlgFilmerstellung::OnEinstellungen(int nSeite)
{
    if (m_anschluss.einstellungen && !m_bAktiv)
        m_anschluss.einstellungen(this, nSeite);
}

// Reads a whole number and accepts it when it lies between nMin and nMax, both included. For 20 to
// 20000, "20" passes, while "19", "abc" and an empty edit bring up the message. On failure the
// edit gets the focus with its text selected, ready to be typed over. nWert is overwritten in
// either case, so callers must use it only after true.
bool CDlgFilmerstellung::Pruefen(QLineEdit* pEdit, int nMin, int nMax, int& nWert)
{
    bool ok = false;
    nWert = pEdit->text().trimmed().toInt(&ok);
    if (ok && nWert >= nMin && nWert <= nMax)
        return true;
    ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_GANZE_ZAHL_ZWISCHEN, { nMin, nMax });
    pEdit->setFocus();
    pEdit->selectAll();
    return false;
}

// Each step may end the start with a return, and up to the call of Arbeiten(true) nothing has to
// be undone in the dialog's state. A new check therefore belongs before that call. Once the dialog
// is working, control must reach Arbeiten(false), or the buttons stay locked.
void CDlgFilmerstellung::OnErstellen()
{
    // The user can still operate the dialog during the work, so a second start has to be turned
    // away here.
    if (m_bAktiv)
        return;
    // 1. The values and their ranges.
    int nZeit = 0, nFps = 0, nBreite = 0, nHoehe = 0, nOffsetX = 0, nOffsetY = 0;
    const int nGroesse = m_pTv43->isChecked() ? 0 : m_pTv169->isChecked() ? 1 : 2;
    if (!Pruefen(m_pZeit, 20, 20000, nZeit))
        return;
    if (nGroesse == 2 && !Pruefen(m_pFps, 1, 60, nFps))
        return;
    // The fixed TV sizes run at 25 pictures per second, whatever the rate field contains.
    if (nGroesse != 2)
        nFps = 25;
    // A fixed size does not use these two numbers but still writes them to the profile, so they
    // must be whole numbers and 0 is allowed. For the free size they become the film's size and
    // start at 16.
    if (!Pruefen(m_pBreite, nGroesse == 2 ? 16 : 0, 16384, nBreite)
        || !Pruefen(m_pHoehe, nGroesse == 2 ? 16 : 0, 16384, nHoehe))
        return;
    if (!Pruefen(m_pOffsetX, 0, 10000, nOffsetX) || !Pruefen(m_pOffsetY, 0, 10000, nOffsetY))
        return;
    // 2. to 5. The file: named, its folder made, ".avi" added, an older one replaced on request.
    QString strDatei = m_pDatei->text().trimmed();
    if (strDatei.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_KEIN_DATEINAME);
        return;
    }
    // A name without a folder is resolved against the current directory by absolutePath.
    QFileInfo info(strDatei);
    const QString strOrdner = info.absolutePath();
    // The folder is made first, because a folder that does not exist yet could not pass the test
    // for being writable.
    if (!CUtilPfad::CreatePath(strOrdner) || !QFileInfo(strOrdner).isWritable()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_VERZEICHNIS_NICHT_ANLEGBAR,
            { QDir::toNativeSeparators(strOrdner) });
        return;
    }
    // "urlaub" becomes "urlaub.avi", while "urlaub.v2" already has a suffix and stays as it is.
    // info is built again so that the test for an existing file looks at the final name.
    if (info.suffix().isEmpty()) {
        strDatei += u".avi"_s;
        m_pDatei->setText(strDatei);
        info = QFileInfo(strDatei);
    }
    if (info.exists()) {
        if (ProgMessageBox(CRueckmeldung::ART_JA_NEIN, Res::IDS_DATEI_UEBERSCHREIBEN, { strDatei })
            != CRueckmeldung::IDYES)
            return;
        // The older film stays until the new one is complete: the writer puts the new film in
        // its place only after its last byte, so a cancelled compression choice or a failed
        // start leaves the older film as it was.
    }
    // 6. The keys of this start.
    PrivateProfile* ini = Ini();
    const int nInterpolation = m_pInterpolation->currentData().toInt();
    // Written before the compression question, so the inputs are kept even if that question is
    // cancelled.
    if (ini) {
        CIniFile::WriteInt(*ini, F::Filmgroesse, nGroesse);
        CIniFile::WriteInt(*ini, F::Breite, nBreite);
        CIniFile::WriteInt(*ini, F::Hoehe, nHoehe);
        CIniFile::WriteString(*ini, F::Datei, strDatei);
        CIniFile::WriteInt(*ini, F::Interpolationsmode, nInterpolation);
        CIniFile::WriteInt(*ini, F::Zeit, nZeit);
        CIniFile::WriteInt(*ini, F::KeinAudio, m_pKeinAudio->isChecked() ? 1 : 0);
        CIniFile::WriteInt(*ini, F::Zuschneiden, m_pZuschneiden->isChecked() ? 1 : 0);
        CIniFile::WriteInt(*ini, F::OffsetX, nOffsetX);
        CIniFile::WriteInt(*ini, F::OffsetY, nOffsetY);
    }

    // 7. and 8. What the work needs, read here on the GUI thread.
    FilmEinstellungen e;
    e.strDatei = strDatei;
    // Size 0 gives 768 × 576 and size 1 gives 1024 × 576. The edits count for size 2 alone.
    e.nBreite = nGroesse == 0 ? 768 : nGroesse == 1 ? 1024 : nBreite;
    e.nHoehe = nGroesse == 2 ? nHoehe : 576;
    e.nZeit = nZeit;
    e.nFps = nFps;
    e.bAudioKuerzen = m_pAudioKuerzen->isChecked();
    e.bZuschneiden = m_pZuschneiden->isChecked();
    e.nOffsetX = nOffsetX;
    e.nOffsetY = nOffsetY;
    e.nInterpolation = nInterpolation;
    e.vollbild = VollbildEinstellungen::Lesen(ini, logicalDpiY());
    // Without a profile these fields keep the defaults of FilmEinstellungen.
    if (ini) {
        CUeberblendung::GetUeberblendungsListe(*ini, e.ueberblendungen);
        e.nUSpeed = CIniFile::GetInt(*ini, SettingsKeys::DIASHOW::USpeed);
        // Sound needs both the slide show's own switch at exactly 1 and "Kein Audio verwenden"
        // unchecked. The list of audio files is gathered only then.
        e.bSound = CIniFile::GetInt(*ini, SettingsKeys::DIASHOW::MitSound) == 1 && !m_pKeinAudio->isChecked();
        if (e.bSound)
            MusicFolders::GetAudioDateien(*ini, e.audioDateien);
    }
    // Drawn anew for each start and cut to 32 bits, then passed along as a plain number, so the
    // work needs no access to the dialog's generator.
    e.nStartwert = quint32(m_zufall());

    std::vector<FilmBildEintrag> bilder;
    const bool bMarkierte = m_pMarkierte->isChecked();
    // Must follow the reading of e.vollbild, since the picture texts are made with those settings.
    const CVollbildBild text(e.vollbild);
    if (const CBildArray* pBilder = m_anschluss.pBilder) {
        for (qsizetype i = 0; i < pBilder->GetSize(); ++i) {
            const CBild* pBild = pBilder->GetAt(i);
            // Empty places are skipped in both modes, unmarked pictures only when the marked ones
            // were chosen. Of five pictures with the second and fourth marked, two entries result,
            // in the array's order.
            if (!pBild || (bMarkierte && !(pBild->m_nFlags & CBild::FLAG_SELECTED)))
                continue;
            FilmBildEintrag eintrag;
            eintrag.strPfad = pBild->GetBildPath();
            eintrag.groesse = pBild->GetBildSize();
            eintrag.datum = pBild->m_Datum;
            // Records separately whether there is a date at all, since datum is copied even when
            // it is null.
            eintrag.bDatum = !pBild->m_Datum.isNull();
            eintrag.strText = text.BildText(pBild);
            bilder.push_back(eintrag);
        }
    }

    // The compression, asked here: the work runs on workers and opens no dialog.
    AviOptionen optionen = m_optionen;
    // The question works on a copy. Cancelling it leaves m_optionen with the last accepted choice,
    // which is offered again at the next start.
    const bool bGefragt = m_anschluss.frageOptionen ? m_anschluss.frageOptionen(this, optionen)
                                                    : CWriteAvi::FrageOptionen(this, optionen);
    if (!bGefragt)
        return;
    m_optionen = optionen;
    m_einstellungen = e;

    // 9. The work.
    std::unique_ptr<IFilmSchreiber> avi;
    // The dialog makes its own writer just when none was handed in. The unique_ptr lives to the
    // end of this method and so outlasts the work, while a writer from m_anschluss is used but not
    // deleted here.
    if (!m_anschluss.pSchreiber)
        avi = CFilmWerk::AviSchreiber(m_WriteAvi, optionen);
    IFilmSchreiber* pSchreiber = m_anschluss.pSchreiber ? m_anschluss.pSchreiber : avi.get();
    // An earlier cancelled run leaves this at true, so it has to be cleared before the work sees
    // it.
    m_bAbbruch = false;
    // Comes before the pump and the work, so the guards already hold when the first click arrives.
    Arbeiten(true);
    LongOperationPump pumpe(this);
    m_ergebnis = CFilmWerk::Erstellen(
        pumpe, e, bilder, *pSchreiber, m_bAbbruch,
        [this](int nFertig, int nGesamt) {
            // The maximum is at least 1 for the same reason as in the constructor: a total of 0
            // would turn the bar into a busy bar.
            m_pFortschritt->setRange(0, std::max(1, nGesamt));
            m_pFortschritt->setValue(nFertig);
            // At 3 of 12 the text names both numbers. At 0 it is cleared, which also removes the
            // text of the run before.
            m_pFortschrittText->setText(
                nFertig > 0 ? StringTable::format(Res::IDS_D_VON_D, { nFertig, nGesamt }) : QString());
        },
        [this](int nText) { m_pHinweisText->setText(nText ? StringTable::load(nText) : QString()); });
    Arbeiten(false);
}

// Shows the file named in the edit, which need not be the film made last. The internal viewer is
// called through its callback; otherwise the external callback is tried before the system's
// default program.
void CDlgFilmerstellung::OnFilmAnzeigen()
{
    const QString strDatei = m_pDatei->text().trimmed();
    if (strDatei.isEmpty() || m_bAktiv)
        return;
    if (m_pIntern->isChecked()) {
        if (m_anschluss.filmAnzeigen)
            m_anschluss.filmAnzeigen(strDatei);
    } else if (m_anschluss.dateiOeffnen) {
        m_anschluss.dateiOeffnen(strDatei);
    } else {
        // fromLocalFile makes a proper file URL. Passing the bare path to QUrl could have a drive
        // letter read as the scheme.
        QDesktopServices::openUrl(QUrl::fromLocalFile(strDatei));
    }
}

void CDlgFilmerstellung::reject()
{
    // While a film is made, "Abbrechen" and Esc end it after the picture under way.
    if (m_bAktiv) {
        // The window stays open, because the progress callbacks still write to its controls.
        // Closing it by its frame also ends up here, as QDialog's close handling calls reject. A
        // second call after the run closes the dialog.
        m_bAbbruch = true;
        return;
    }
    QDialog::reject();
}

void CDlgFilmerstellung::keyPressEvent(QKeyEvent* event)
{
    // Enter does nothing here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QDialog's own handler would press a default button on Enter. Accepting the event also
        // keeps it from travelling on to the parent.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
