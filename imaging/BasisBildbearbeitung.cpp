/*
 * Runs the base of a picture editing dialog with two panes, the original and its edited copy,
 * which share one zoom and one offset. Each run loads the picture, turns a metafile into a bitmap
 * if that is allowed, fills the panes and frees everything again when the dialog ends. Zoom steps,
 * panning and navigation change the shared state and then hand both panes their images again. An
 * optional selection region is kept as points in pane pixels, so a change of zoom or offset
 * discards it. The copy can be exported, previewed or imported as a new picture.
 */
#include "imaging/BasisBildbearbeitung.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/list/BildArray.h"
#include "core/record/BildServices.h"
#include "imaging/BBSymbole.h"
#include "imaging/DlgKonvertToBitmap.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyBBBild.h"
#include "imaging/VektorKonvertierung.h"
#include "platform/wmf/WmfBild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/BildButton.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Largest value of either side of the zoom ratio, so the zoom runs from 1 : 15 to 15 : 1. The
// slider's range uses the same number, which keeps every slider position a valid ratio.
constexpr int kZoomMax = 15;
// Mouse movements up to this many pixels in x and in y do not pan.
constexpr int kPanSchwelle = 2;
// Must stay equal to CBBSymbole::kKeyColour, because the button pictures are painted on that
// colour and SetBitmaps is told here which colour is the key.
const ColorRef kBBKey = ColorRef::fromRgb(255, 0, 255);

// Cuts at the first line break: "Zoom\nEnlarge" gives "Enlarge". A string without a break is
// returned whole, so a missing separator still yields a tip.
QString bbTip(int nID)
{
    // The string holds "\n" and the tip.
    const QString s = StringTable::load(nID);
    const qsizetype n = s.indexOf(u'\n');
    return n < 0 ? s : s.mid(n + 1);
}

} // namespace

// Only stores what it is given; the picture is loaded in OnInitDialog, at the start of each run.
// The list may be null, in which case the navigation buttons stay off.
CBasisBildbearbeitung::CBasisBildbearbeitung(
    int nIDD, CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CResizeDialog(parent)
    , m_nIDD(nIDD)
    , m_pListe(pListe)
    , m_dienste(std::move(dienste))
{
    setObjectName(u"dlg_%1"_s.arg(nIDD));
}

// By now any derived part is already destroyed, so an override of OnDestroy in a derived class
// would not run from here. The flag prevents a second clean-up after done() has made one.
CBasisBildbearbeitung::~CBasisBildbearbeitung()
{
    // A dialog that never ran its loop (or was never ended) still frees what it loaded.
    if (!m_bZerstoert && m_pBild)
        OnDestroy();
}

// Controls are found by object name, "ctl_" and the number, so every control that is to be reached
// by its id must carry such a name. The result is null when a dialog lacks the control, and
// callers have to check for that.
QWidget* CBasisBildbearbeitung::Ctrl(int nID) const
{
    return findChild<QWidget*>(u"ctl_%1"_s.arg(nID));
}

// Creates a button whose object name lets Ctrl() and OnInitDialog find it later; nothing is
// connected here. Auto-default is off, as otherwise Qt could make the button react to Enter.
QPushButton* CBasisBildbearbeitung::Knopf(int nID, const QString& text, const QRect& rect)
{
    auto* pKnopf = new QPushButton(text, this);
    pKnopf->setObjectName(u"ctl_%1"_s.arg(nID));
    pKnopf->setGeometry(rect);
    pKnopf->setAutoDefault(false);
    return pKnopf;
}

// Lays out panes, zoom row, navigation and button column, and returns the lower edge of the zoom
// row so that a caller can place more below it. With oben.y() 10 and panes 200 high, the panes
// start at 30, the row at 238, and 264 is returned.
int CBasisBildbearbeitung::BaueBasisControls(QPoint oben, QSize pane, QPoint knoepfe, int nBreite, int nFrei)
{
    const int nAbstand = 16;
    auto* pOriginalText = new QLabel(u"Original"_s, this);
    pOriginalText->setGeometry(oben.x(), oben.y(), pane.width(), 16);
    auto* pKopieText = new QLabel(u"Kopie"_s, this);
    pKopieText->setGeometry(oben.x() + pane.width() + nAbstand, oben.y(), pane.width(), 16);
    const int nPaneY = oben.y() + 20;
    for (int i = 0; i < 2; ++i) {
        // Placeholders, as the template's statics: OnInitDialog puts the panes in their place.
        auto* pStatik = new QFrame(this);
        // OnInitDialog looks these frames up by exactly these names, and their geometry is where
        // the panes will be.
        pStatik->setObjectName(u"ctl_%1"_s.arg(i == 0 ? Res::IDC_BB_ORIGINAL : Res::IDC_BB_KOPIE));
        pStatik->setGeometry(oben.x() + i * (pane.width() + nAbstand), nPaneY, pane.width(), pane.height());
    }

    const int nZeile = nPaneY + pane.height() + 8;
    constexpr int nKnopf = 26;
    auto bildKnopf = [this](int nID, int x, int y) {
        auto* p = new CBildButton(this);
        p->setObjectName(u"ctl_%1"_s.arg(nID));
        p->setGeometry(x, y, nKnopf, nKnopf);
        p->setAutoDefault(false);
        p->setToolTip(bbTip(nID));
        return p;
    };
    int x = oben.x();
    bildKnopf(Res::IDC_BB_ZOOM_OUT, x, nZeile);
    x += nKnopf + 4;
    auto* pRegler = new QSlider(Qt::Horizontal, this);
    pRegler->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_ZOOM_REGLER));
    pRegler->setGeometry(x, nZeile, 150, nKnopf);
    x += 150 + 4;
    bildKnopf(Res::IDC_BB_ZOOM_IN, x, nZeile);
    x += nKnopf + 8;
    auto* pZoomText = new QLabel(u"1 : 1"_s, this);
    pZoomText->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_ZOOM_TEXT));
    pZoomText->setGeometry(x, nZeile, 54, nKnopf);
    x += 54 + 4;
    bildKnopf(Res::IDC_BB_AUSSCHNITT, x, nZeile);

    // The navigation under the copy.
    const struct
    {
        int nID;
        const char16_t* text;
    } navigation[] = { { Res::IDC_BB_ERSTES, u"|<" }, { Res::IDC_BB_VORHERIGES, u"<" },
        { Res::IDC_BB_NAECHSTES, u">" }, { Res::IDC_BB_LETZTES, u">|" } };
    x = oben.x() + pane.width() + nAbstand;
    for (const auto& n : navigation) {
        QPushButton* p = Knopf(n.nID, QString::fromUtf16(n.text), QRect(x, nZeile, 36, nKnopf));
        p->setToolTip(bbTip(n.nID));
        x += 40;
    }

    // The column of buttons.
    const int nHoehe = 26;
    // nFrei rows of 32 pixels stay empty at the top of the column for a dialog's own buttons: with
    // nFrei 2 and a start at 10, the first common button sits at 74.
    int y = knoepfe.y() + nFrei * (nHoehe + 6);
    const struct
    {
        int nID;
        const char16_t* text;
    } knoepfeListe[]
        = { { Res::IDC_BB_RUECKSETZEN, u"Rücksetzen" }, { Res::IDC_BB_EXPORT, u"Kopie exportieren ..." },
              { Res::IDC_BB_VORSCHAU, u"Vorschau" }, { Res::IDC_BB_IMPORT, u"Import in Datenbank" } };
    for (const auto& k : knoepfeListe) {
        QPushButton* p = Knopf(k.nID, QString::fromUtf16(k.text), QRect(knoepfe.x(), y, nBreite, nHoehe));
        p->setToolTip(bbTip(k.nID));
        y += nHoehe + 6;
    }
    auto* pQualitaet = new CMyQualityButton(this);
    pQualitaet->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_QUALITAET));
    pQualitaet->setGeometry(knoepfe.x(), y, nBreite, nHoehe);
    pQualitaet->setAutoDefault(false);
    pQualitaet->setToolTip(bbTip(Res::IDC_BB_QUALITAET));
    y += nHoehe + 18;
    // Id 2 gives the name "ctl_2", under which OnInitDialog finds the button and connects it to
    // reject().
    Knopf(2, u"Abbrechen"_s, QRect(knoepfe.x(), y, nBreite, nHoehe));
    return nZeile + nKnopf;
}

// Initialises before the event loop starts. If loading fails, EndDialog has already set the flag
// and the result, so the loop must not be entered: it would open a dialog that has ended and lost
// its picture. The flag is cleared first so that the same object can run again.
int CBasisBildbearbeitung::exec()
{
    m_bBeendet = false;
    OnInitDialog();
    if (m_bBeendet)
        return result();
    return CResizeDialog::exec();
}

void CBasisBildbearbeitung::EndDialog(int nErgebnis)
{
    m_bBeendet = true;
    done(nErgebnis);
}

// QDialog's accept() and reject() both end here, so Cancel and Escape also release the pictures.
// The flag keeps the clean-up to one per run, even if done() is called again.
void CBasisBildbearbeitung::done(int r)
{
    if (!m_bZerstoert)
        OnDestroy();
    CResizeDialog::done(r);
}

// Runs at the start of every exec(), so each step has to bear repetition. Connections to member
// functions use Qt::UniqueConnection, and what cannot use it is guarded by a flag; without this a
// second run would make one click act twice.
void CBasisBildbearbeitung::OnInitDialog()
{
    m_bZerstoert = false; // a new run: its end frees what it loads
    // The buttons: none is a default button, Enter clicks nothing (the dialogs have no OK).
    for (QPushButton* p : findChildren<QPushButton*>()) {
        p->setAutoDefault(false);
        p->setDefault(false);
    }
    if (QPushButton* pAbbrechen = findChild<QPushButton*>(u"ctl_2"_s))
        connect(pAbbrechen, &QPushButton::clicked, this, &QDialog::reject, Qt::UniqueConnection);

    // 2. The quality of stored copies.
    m_pQualitaet = findChild<CMyQualityButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_QUALITAET));
    if (m_pQualitaet)
        m_pQualitaet->InitProfileKey(SettingsKeys::Write::BitmapQuality);

    // 3. The shown list and the navigation.
    m_bAbbruch = false;
    // A negative index makes UpdateNavigation search the list for the current picture instead of
    // trusting the position of an earlier run.
    m_nBildIndex = -1;
    UpdateNavigation();

    // 4. The panes in place of the statics.
    QWidget* pStatik1 = Ctrl(Res::IDC_BB_ORIGINAL);
    QWidget* pStatik2 = Ctrl(Res::IDC_BB_KOPIE);
    if (pStatik1 && pStatik2 && !m_pOriginal) {
        // A second run finds the panes already in place.
        m_pOriginal = qobject_cast<CMyBBBild*>(pStatik1);
        m_pKopieCtrl = qobject_cast<CMyBBBild*>(pStatik2);
        if (!m_pOriginal || !m_pKopieCtrl) {
            m_pOriginal = CMyBBBild::Subclass(pStatik1);
            m_pKopieCtrl = CMyBBBild::Subclass(pStatik2);
        }
    }
    // From here on this flag stands for "both panes exist". Painting, mouse and zoom code tests it
    // before using the pane pointers or their rectangles.
    m_bBildCtrls = m_pOriginal && m_pKopieCtrl;
    if (m_bBildCtrls) {
        m_rectOriginal = m_pOriginal->geometry();
        m_rectKopie = m_pKopieCtrl->geometry();
    }
    m_kopie.reset();
    m_bVerschiebenOriginal = m_bVerschiebenKopie = false;

    // 5. Cursors, zoom and the bitmap buttons.
    if (m_bBildCtrls) {
        m_cursorVerschieben = CBBSymbole::Verschieben();
        // The drawing cursor follows the shape; the tracker reports what it moves or sizes.
        m_cursorZeichnen = CBBSymbole::Bereich(244);
        m_nBereichForm = FORM_FREIHAND;
        if (m_bBereichAuswahl) {
            // Hovering over the region's tracker shows its move and size cursors.
            m_pOriginal->setMouseTracking(true);
            // Qt sends mouse moves without a pressed button only to widgets with tracking switched
            // on. The hover branch of mouseMoveEvent, which chooses between tracker and drawing
            // cursor, depends on it.
            setMouseTracking(true);
            m_pOriginal->setCursor(m_cursorZeichnen);
            connect(&m_pOriginal->Tracker(), &CMyRectTracker::MsgRectTracker, this,
                &CBasisBildbearbeitung::OnBereichVerschoben, Qt::UniqueConnection);
        }
        // The values read are already limited, and SaveZoom writes them back at once, so an
        // out-of-range setting is replaced and the label shows the ratio really in use.
        LeseZoom(m_nZoomZaehler, m_nZoomNenner);
        SaveZoom();
        m_ptOffset = QPoint(0, 0);
        const struct
        {
            int nID, nNormal, nAus;
        } knoepfe[] = { { Res::IDC_BB_AUSSCHNITT, Res::IDB_BB_AUSSCHNITT, Res::IDB_BB_AUSSCHNITT_AUS },
            { Res::IDC_BB_ZOOM_IN, Res::IDB_BB_ZOOM_IN, Res::IDB_BB_ZOOM_IN_AUS },
            { Res::IDC_BB_ZOOM_OUT, Res::IDB_BB_ZOOM_OUT, Res::IDB_BB_ZOOM_OUT_AUS } };
        for (const auto& k : knoepfe) {
            auto* p = findChild<CBildButton*>(u"ctl_%1"_s.arg(k.nID));
            if (!p)
                continue;
            p->SetBitmaps(CBBSymbole::Bitmap(k.nNormal), CBBSymbole::Bitmap(k.nAus), kBBKey);
            if (k.nID == Res::IDC_BB_AUSSCHNITT)
                m_pAusschnitt = p;
            else if (k.nID == Res::IDC_BB_ZOOM_IN)
                m_pZoomIn = p;
            else
                m_pZoomOut = p;
        }
        if (m_pZoomIn)
            connect(m_pZoomIn, &QPushButton::clicked, this, &CBasisBildbearbeitung::OnZoomIn,
                Qt::UniqueConnection);
        if (m_pZoomOut)
            connect(m_pZoomOut, &QPushButton::clicked, this, &CBasisBildbearbeitung::OnZoomOut,
                Qt::UniqueConnection);
        if (m_pAusschnitt)
            connect(m_pAusschnitt, &QPushButton::clicked, this, &CBasisBildbearbeitung::OnAusschnitt,
                Qt::UniqueConnection);
    }
    const struct
    {
        int nID;
        void (CBasisBildbearbeitung::*handler)();
    } knoepfe[] = { { Res::IDC_BB_RUECKSETZEN, &CBasisBildbearbeitung::OnRuecksetzen },
        { Res::IDC_BB_EXPORT, &CBasisBildbearbeitung::OnExport },
        { Res::IDC_BB_VORSCHAU, &CBasisBildbearbeitung::OnVorschau },
        { Res::IDC_BB_IMPORT, &CBasisBildbearbeitung::OnImport } };
    for (const auto& k : knoepfe)
        if (auto* p = findChild<QPushButton*>(u"ctl_%1"_s.arg(k.nID)))
            connect(p, &QPushButton::clicked, this, k.handler, Qt::UniqueConnection);
    const struct
    {
        int nID, nRichtung;
    } navigation[] = { { Res::IDC_BB_ERSTES, -2 }, { Res::IDC_BB_VORHERIGES, -1 },
        { Res::IDC_BB_NAECHSTES, 1 }, { Res::IDC_BB_LETZTES, 2 } };
    // A lambda cannot be connected with Qt::UniqueConnection, so m_bVerbunden makes sure these
    // four are connected in the first run only. A click moves on only if UpdateData(true)
    // succeeds; otherwise the current picture stays.
    for (const auto& n : navigation)
        if (auto* p = findChild<QPushButton*>(u"ctl_%1"_s.arg(n.nID)); p && !m_bVerbunden) {
            const int nRichtung = n.nRichtung;
            connect(p, &QPushButton::clicked, this, [this, nRichtung] {
                if (UpdateData(true))
                    GoToBild(nRichtung);
            });
        }
    m_bVerbunden = true;
    // The picture window is another part's: until it is attached, "Vorschau" stays off.
    if (QWidget* p = Ctrl(Res::IDC_BB_VORSCHAU))
        p->setEnabled(bool(m_dienste.bildfensterZeigen));

    // 6. The picture.
    if (m_pBild && !LadeBild())
        return;

    // 7. The zoom slider.
    if (m_bBildCtrls && !m_bZoomRegler) {
        // The slider is attached once and kept for later runs, which also keeps OnRegler connected
        // a single time. The range must be set before SetZoomRegler places the position in it.
        m_bZoomRegler = m_zoomRegler.SubclassDlgItems(this, Res::IDC_BB_ZOOM_REGLER, 0);
        if (m_bZoomRegler) {
            m_zoomRegler.SetRangeAndPos(-kZoomMax, kZoomMax, 0, 1, 1);
            SetZoomRegler();
            connect(&m_zoomRegler, &CRegler::ReglerMsg, this, &CBasisBildbearbeitung::OnRegler);
        }
    }

    // 8. to 10.
    InitControls();
    UpdateZoomButtons();
    // Without a document, or with a database that cannot be written, there is nowhere to import to
    // and the button goes off.
    IBildDokument* pDokument = BildServices::GetDokument();
    if (QWidget* p = Ctrl(Res::IDC_BB_IMPORT); p && (!pDokument || !pDokument->IsDatenbankWritable()))
        p->setEnabled(false);

    // 11.
    ResetBereich();
    ZeigeBilder();
}

// Loads the current picture and settles which image serves as the source. On failure or a
// cancelled question it ends the dialog itself and returns false, so a caller must then stop and
// show nothing. Used both at the start of a run and after each navigation step.
bool CBasisBildbearbeitung::LadeBild()
{
    const auto abbrechen = [this] {
        // Ending the dialog runs OnDestroy, which frees the picture's bitmap. A reference to that
        // bitmap must not be used after this call, so the method returns straight away.
        EndDialog(QDialog::Rejected);
        m_bAbbruch = true;
        return false;
    };
    if (!m_pBild || !m_pBild->MakeBitmap() || !m_pBild->GetBitmap() || m_pBild->GetBitmap()->image.isNull()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BILD_FEHLT);
        return abbrechen();
    }
    const GdiBitmap& bitmap = *m_pBild->GetBitmap();
    if (!CUtilBitmap::IsMetafile(bitmap)) {
        // Needed when navigation leads from a metafile to an ordinary bitmap: with the old flag
        // and conversion still set, QuellBild would go on returning the previous picture.
        m_bKonvertiert = false;
        m_vektorBitmap = QImage();
        return true;
    }
    if (!m_bVektorErlaubt) {
        ProgMessageBox(CRueckmeldung::ART_INFORMATION, Res::IDS_VEKTORGRAPHIK);
        return abbrechen();
    }
    VektorWahl wahl;
    wahl.nBreite = bitmap.image.width();
    wahl.nHoehe = bitmap.image.height();
    // A set m_vektorFrage takes the place of the built-in dialog. The choice starts with the
    // picture's natural size and is stored in m_vektorWahl only once it has been accepted.
    if (!(m_vektorFrage ? m_vektorFrage(wahl, this) : FrageVektorWahl(wahl, this)))
        return abbrechen();
    m_vektorWahl = wahl;
    m_bKonvertiert = true;
    KonvertiereVektorbild();
    return true;
}

// Fills m_vektorBitmap from the stored choice in two stages: drawing the metafile anew from its
// file, then, if the file gives no bytes or the drawing is null, scaling the image already loaded.
// The old result is dropped first, so without a picture the member ends up null.
void CBasisBildbearbeitung::KonvertiereVektorbild()
{
    m_vektorBitmap = QImage();
    if (!m_pBild || !m_pBild->GetBitmap())
        return;
    const QImage& quelle = m_pBild->GetBitmap()->image;
    QSize groesse(m_vektorWahl.nBreite, m_vektorWahl.nHoehe);
    // The limit applies only when neither side is smaller than the source. For a source of 200 x
    // 100, a wish of 400 x 300 falls back to 200 x 100, while 100 x 50 is kept as asked.
    if (CUtilBitmap::IsMetafile(*m_pBild->GetBitmap()) && m_vektorWahl.bNichtVergroessern
        && groesse.width() >= quelle.width() && groesse.height() >= quelle.height())
        groesse = quelle.size();
    const ColorRef c = m_vektorWahl.hintergrund;
    // Packs the colour as opaque ARGB: red 255, green 128, blue 0 becomes 0xFFFF8000.
    const Argb hintergrund(
        0xFF000000u | quint32(c.red()) << 16 | quint32(c.green()) << 8 | quint32(c.blue()));
    // A metafile is drawn afresh at the bitmap's size where its file can be read; the picture
    // loaded at its natural size is only the way out.
    if (CUtilBitmap::IsMetafile(*m_pBild->GetBitmap())) {
        const QByteArray bytes = WmfBild::ReadFile(m_pBild->GetBitmap()->sourcePath);
        if (!bytes.isEmpty()) {
            m_vektorBitmap
                = VektorKonvertierung::Konvertiere(bytes, quelle.size(), groesse, false, hintergrund);
            if (!m_vektorBitmap.isNull())
                return;
        }
    }
    m_vektorBitmap = CUtilBitmap::KonvertToBitmap(quelle, groesse, hintergrund);
}

// wahl carries the proposed size in and the answer out. On cancel it is left untouched and false
// is returned.
bool CBasisBildbearbeitung::FrageVektorWahl(VektorWahl& wahl, QWidget* pParent)
{
    CDlgKonvertToBitmap dlg(pParent);
    dlg.m_strVektorBreite = QString::number(wahl.nBreite);
    dlg.m_strVektorHoehe = QString::number(wahl.nHoehe);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    wahl.nBreite = int(dlg.m_nBreite);
    wahl.nHoehe = int(dlg.m_nHoehe);
    wahl.bNichtVergroessern = dlg.m_bOriginalGroesse;
    wahl.hintergrund = dlg.m_farbe;
    return true;
}

// The one place that decides what counts as the original: the converted bitmap if there is one,
// else the loaded image, else a null image. Display and size checks go through it, so they agree
// on the same pixels. Returning by value is cheap, as QImage shares its data.
QImage CBasisBildbearbeitung::QuellBild() const
{
    if (m_bKonvertiert && !m_vektorBitmap.isNull())
        return m_vektorBitmap;
    if (m_pBild && m_pBild->GetBitmap())
        return m_pBild->GetBitmap()->image;
    return QImage();
}

QSize CBasisBildbearbeitung::BildGroesse() const
{
    return QuellBild().size();
}

QString CBasisBildbearbeitung::GetBildName() const
{
    return m_pBild ? m_pBild->GetBildPath() : QString();
}

// ---- zoom ------------------------------------------------------------------------------------

void CBasisBildbearbeitung::LeseZoom(int& nZaehler, int& nNenner)
{
    nZaehler
        = std::clamp(CIniFile::GetProgramInt(SettingsKeys::BasisBildbearbeitung::ZoomZaehler), 1, kZoomMax);
    nNenner
        = std::clamp(CIniFile::GetProgramInt(SettingsKeys::BasisBildbearbeitung::ZoomNenner), 1, kZoomMax);
    // The buttons and the slider make only n : 1 or 1 : n.
    if (nZaehler > 1 && nNenner > 1)
        nZaehler = nNenner = 1;
}

// Size of the visible section in picture pixels, from the pane size and the zoom. A pane 300 wide
// shows 100 pixels at 3 : 1 and 600 at 1 : 2. Integer division could give 0 for a tiny pane, so
// each side is raised to at least 1.
QSize CBasisBildbearbeitung::GetAusschnittGroesse() const
{
    if (!m_bBildCtrls)
        return QSize(1, 1);
    const int w = m_nZoomNenner * m_rectOriginal.width() / m_nZoomZaehler;
    const int h = m_nZoomNenner * m_rectOriginal.height() / m_nZoomZaehler;
    return QSize(w == 0 ? 1 : w, h == 0 ? 1 : h);
}

QRect CBasisBildbearbeitung::GetAusschnitt() const
{
    return QRect(m_ptOffset, GetAusschnittGroesse());
}

void CBasisBildbearbeitung::OnZoomIn()
{
    if (m_nZoomZaehler >= kZoomMax)
        return;
    // One step along 1 : 15 ... 1 : 2, 1 : 1, 2 : 1 ... 15 : 1. The denominator is brought down to
    // 1 before the numerator grows, so one of the two stays 1: from 1 : 2 the steps lead to 1 : 1
    // and then 2 : 1.
    if (m_nZoomNenner == 1)
        ++m_nZoomZaehler;
    else
        --m_nZoomNenner;
    SetZoomRegler();
    ZoomGeaendert();
}

void CBasisBildbearbeitung::OnZoomOut()
{
    if (m_nZoomNenner >= kZoomMax)
        return;
    // The mirror image of OnZoomIn: from 2 : 1 the numerator falls to 1 first, and only then does
    // the denominator grow.
    if (m_nZoomZaehler == 1)
        ++m_nZoomNenner;
    else
        --m_nZoomZaehler;
    SetZoomRegler();
    ZoomGeaendert();
}

void CBasisBildbearbeitung::OnRegler(CRegler* pRegler)
{
    if (pRegler != &m_zoomRegler)
        return;
    const int p = m_zoomRegler.GetPos();
    // Negative positions enlarge and positive ones reduce: -3 is 3 : 1 and 4 is 1 : 4. The
    // positions -1, 0 and 1 all mean 1 : 1.
    m_nZoomZaehler = p < 0 ? -p : 1;
    m_nZoomNenner = p > 0 ? p : 1;
    ZoomGeaendert();
}

// Common end of every zoom change; the two zoom numbers must be set before the call. The region is
// dropped because its points are pane pixels and would cover another part of the picture at the
// new zoom.
void CBasisBildbearbeitung::ZoomGeaendert()
{
    UpdateZoomButtons();
    SaveZoom();
    ResetBereich();
    ZeigeOriginal();
    ZeigeKopie();
}

void CBasisBildbearbeitung::SetZoomRegler()
{
    if (!m_bZoomRegler)
        return;
    // Inverse of the mapping in OnRegler. At 1 : 1 the slider goes to position 1, which OnRegler
    // reads back as 1 : 1 as well.
    if (m_nZoomZaehler == 1)
        m_zoomRegler.SetPos(m_nZoomNenner);
    else if (m_nZoomNenner == 1)
        m_zoomRegler.SetPos(-m_nZoomZaehler);
    else
        m_zoomRegler.SetPos(0);
}

void CBasisBildbearbeitung::UpdateZoomButtons()
{
    if (!m_bBildCtrls)
        return;
    // Choosing a section makes sense only while the picture is larger than the visible part in at
    // least one direction.
    const QSize sichtbar = GetAusschnittGroesse();
    const QSize bild = BildGroesse();
    // The section dialog is another part's: without it the button stays off.
    if (m_pAusschnitt)
        m_pAusschnitt->setEnabled(
            m_ausschnittFrage && (sichtbar.width() < bild.width() || sichtbar.height() < bild.height()));
    if (m_pZoomIn)
        m_pZoomIn->setEnabled(m_nZoomZaehler < kZoomMax);
    if (m_pZoomOut)
        m_pZoomOut->setEnabled(m_nZoomNenner < kZoomMax);
}

void CBasisBildbearbeitung::SaveZoom()
{
    if (auto* p = qobject_cast<QLabel*>(Ctrl(Res::IDC_BB_ZOOM_TEXT)))
        p->setText(u"%1 : %2"_s.arg(m_nZoomZaehler).arg(m_nZoomNenner));
    // A read-only INI keeps its values (the engine writes nothing then).
    CIniFile::WriteProgramInt(SettingsKeys::BasisBildbearbeitung::ZoomZaehler, m_nZoomZaehler);
    CIniFile::WriteProgramInt(SettingsKeys::BasisBildbearbeitung::ZoomNenner, m_nZoomNenner);
}

void CBasisBildbearbeitung::OnAusschnitt()
{
    if (!m_ausschnittFrage || !m_pBild)
        return;
    QRect ausschnitt = GetAusschnitt();
    if (!m_ausschnittFrage(*m_pBild, ausschnitt, this))
        return;
    // Only the corner of the returned rectangle is used; its size stays governed by the zoom.
    // Negative coordinates are raised to 0.
    m_ptOffset = QPoint(std::max(0, ausschnitt.left()), std::max(0, ausschnitt.top()));
    ResetBereich();
    ZeigeOriginal();
    ZeigeKopie();
}

// ---- showing ---------------------------------------------------------------------------------

void CBasisBildbearbeitung::ZeigeBilder()
{
    ZeigeKopie();
    ZeigeOriginal();
    ZeichneBereich();
}

void CBasisBildbearbeitung::ZeigeOriginal()
{
    if (!m_pOriginal)
        return;
    // The pane is given a pointer, so the image is held in a member and not in a local that would
    // end with this method. A null image is passed as nullptr.
    m_originalAnzeige = QuellBild();
    // The old outline goes; ZeichneBereich draws the current one.
    m_pOriginal->SetBereich(QPainterPath(), m_bereichFarbe.toQColor());
    m_pOriginal->SetBild(
        m_originalAnzeige.isNull() ? nullptr : &m_originalAnzeige, CRect::fromQRect(GetAusschnitt()));
}

void CBasisBildbearbeitung::ZeigeKopie()
{
    if (!m_pKopieCtrl)
        return;
    // The copy is fetched anew on each call and shown with the same section as the original, so
    // both panes show the same place.
    const GdiBitmap* pKopie = GetBitmapKopie();
    m_kopieAnzeige = pKopie ? pKopie->image : QImage();
    m_pKopieCtrl->SetBild(
        m_kopieAnzeige.isNull() ? nullptr : &m_kopieAnzeige, CRect::fromQRect(GetAusschnitt()));
}

// Forgets the points, the drawn outline and the trackers together, since a tracker left behind
// would still offer to move a region that no longer exists. Works without panes too, which
// OnDestroy needs.
void CBasisBildbearbeitung::ResetBereich()
{
    m_bereichPunkte.clear();
    m_bereichPfad = QPainterPath();
    if (m_pOriginal) {
        m_pOriginal->SetBereich(QPainterPath(), m_bereichFarbe.toQColor());
        m_pOriginal->ClearTracker();
    }
    if (m_pKopieCtrl)
        m_pKopieCtrl->ClearTracker();
}

void CBasisBildbearbeitung::paintEvent(QPaintEvent* event)
{
    if (!m_bBildCtrls) {
        CResizeDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    DrawZusatz(painter);
    // The panes paint themselves from what they were last given.
    for (const QRect& r : { m_pOriginal->geometry(), m_pKopieCtrl->geometry() })
        CUtilBitmap::DrawSunkenFrame(painter, QRect(r.x() - 2, r.y() - 2, r.width() + 3, r.height() + 3));
}

// ---- panning ---------------------------------------------------------------------------------

void CBasisBildbearbeitung::mousePressEvent(QMouseEvent* event)
{
    if (!m_bBildCtrls || event->button() != Qt::LeftButton) {
        CResizeDialog::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // The panes may have been moved or sized since the last press. Hit tests, the conversion to
    // pane pixels and the section size all use these rectangles.
    m_rectOriginal = m_pOriginal->geometry();
    m_rectKopie = m_pKopieCtrl->geometry();
    m_bTrackerGedrueckt = false;
    if (m_bBereichAuswahl) {
        // The region's tracker goes first: it moves or sizes the rectangle itself.
        if (m_pOriginal->TrackSelection(pos)) {
            m_bTrackerGedrueckt = true;
            event->accept();
            return;
        }
        // With region selection on, a press in the original starts a new drawing and discards the
        // old region; panning then works only from the copy.
        if (m_rectOriginal.contains(pos)) {
            setCursor(m_cursorZeichnen);
            if (!m_bereichPunkte.isEmpty()) {
                ResetBereich();
                ZeigeOriginal();
            }
            m_bBereichZeichnen = true;
            event->accept();
            return;
        }
    }
    const bool bOriginal = !m_bBereichAuswahl && m_rectOriginal.contains(pos);
    const bool bKopie = m_rectKopie.contains(pos);
    if (bOriginal || bKopie) {
        // Panning shifts the picture under the pane, so a region in pane pixels would no longer
        // lie on what was selected.
        ResetBereich();
        setCursor(m_cursorVerschieben);
        m_ptMaus = pos;
        m_bVerschiebenOriginal = bOriginal;
        m_bVerschiebenKopie = bKopie;
    }
    event->accept();
}

void CBasisBildbearbeitung::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bBereichZeichnen) {
        const QPoint pos = event->position().toPoint();
        // Positions outside the original are skipped without ending the drawing, so the stored
        // points lie inside the pane and drawing resumes when the mouse returns.
        if (!m_rectOriginal.contains(pos))
            return;
        // The first point is the first position after the press, not the press itself.
        const QPoint punkt = pos - m_rectOriginal.topLeft();
        if (m_nBereichForm == FORM_FREIHAND) {
            m_bereichPunkte.append(punkt);
        } else {
            // Shapes need just two points: the first stays as corner or centre and the second
            // follows the mouse.
            if (m_bereichPunkte.size() < 2)
                m_bereichPunkte.append(punkt);
            else
                m_bereichPunkte.last() = punkt;
            ZeigeOriginal();
        }
        ZeichneBereich();
        return;
    }
    if (m_bBereichAuswahl && m_pOriginal && event->buttons() == Qt::NoButton) {
        const QPoint pos = event->position().toPoint() - m_pOriginal->pos();
        if (m_pOriginal->rect().contains(pos) && !m_pOriginal->SetTrackerCursor(pos))
            m_pOriginal->setCursor(m_cursorZeichnen);
    }
    if (!m_bVerschiebenOriginal && !m_bVerschiebenKopie) {
        CResizeDialog::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QPoint d = pos - m_ptMaus;
    // m_ptMaus is left alone here, so slow movements add up until they pass the threshold. A step
    // of 3 pixels in one direction is enough.
    if (std::abs(d.x()) <= kPanSchwelle && std::abs(d.y()) <= kPanSchwelle)
        return;
    m_ptMaus = pos;
    // The picture follows the hand: dragging to the right shows more of its left.
    QPoint offset = m_ptOffset - d;
    offset.setX(std::max(0, offset.x()));
    offset.setY(std::max(0, offset.y()));
    const QSize sichtbar = GetAusschnittGroesse();
    const QSize bild = BildGroesse();
    // Holds the section inside the picture: with a picture 800 wide and 300 visible, the offset
    // ends at 500. If the picture is narrower than the section, the offset becomes 0.
    if (offset.x() + sichtbar.width() > bild.width())
        offset.setX(std::max(0, bild.width() - sichtbar.width()));
    if (offset.y() + sichtbar.height() > bild.height())
        offset.setY(std::max(0, bild.height() - sichtbar.height()));
    m_ptOffset = offset;
    ZeigeBilder();
}

void CBasisBildbearbeitung::mouseReleaseEvent(QMouseEvent* event)
{
    const bool bBehandelt = m_bVerschiebenOriginal || m_bVerschiebenKopie || m_bBereichZeichnen;
    if (m_bVerschiebenOriginal || m_bVerschiebenKopie || m_bBereichZeichnen)
        unsetCursor();
    m_bVerschiebenOriginal = m_bVerschiebenKopie = false;
    m_bBereichZeichnen = false;
    m_bTrackerGedrueckt = false;
    if (m_bBereichAuswahl && m_pOriginal) {
        // The region's bounds go to the tracker: shapes are moved and sized, a free curve only
        // moved; a circle keeps its width equal to its height.
        QPainterPath pfad;
        GetBereichPfad(pfad, false);
        const QRect r = pfad.isEmpty() ? QRect() : pfad.boundingRect().toAlignedRect();
        const bool bForm = m_nBereichForm != FORM_FREIHAND;
        const unsigned nStyle
            = bForm ? CRectTracker::resizeOutside | CRectTracker::hatchedBorder : CRectTracker::hatchedBorder;
        const int nRatio = m_nBereichForm == FORM_KREIS ? 1 : 0;
        // QRect::right() lies one pixel short of left plus width, so the edges are computed by
        // hand: left 10 and width 40 give 50, not 49. An empty path passes four zeros.
        m_pOriginal->SetTracker(
            r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), nStyle, this, nRatio, nRatio);
        // The order matters: ZeigeOriginal wipes the outline and ZeichneBereich puts the current
        // one back.
        ZeigeOriginal();
        ZeichneBereich();
    }
    if (bBehandelt) {
        event->accept();
        return;
    }
    CResizeDialog::mouseReleaseEvent(event);
}

// ---- the selection region --------------------------------------------------------------------

void CBasisBildbearbeitung::SetBereichForm(int nForm)
{
    // Indexed by the form value, so the entries must keep the order of the FORM_ constants. An
    // unknown form changes neither form nor cursor, but the region is still cleared below.
    static constexpr int kCursor[] = { 244, 247, 246, 272 };
    if (nForm >= FORM_FREIHAND && nForm <= FORM_RECHTECK) {
        m_nBereichForm = nForm;
        m_cursorZeichnen = CBBSymbole::Bereich(kCursor[nForm]);
        if (m_pOriginal && m_bBereichAuswahl)
            m_pOriginal->setCursor(m_cursorZeichnen);
    }
    ResetBereich();
    ZeigeOriginal();
}

// Builds the region from the stored points, in pane pixels or, with bBild, in picture pixels. At
// zoom 1 : 2 and an offset of 100, pane x 30 becomes 30 * 2 / 1 + 100 = 160. The division is an
// integer one: at 3 : 1, pane x 10 becomes 103. Without points the path comes back empty.
void CBasisBildbearbeitung::GetBereichPfad(QPainterPath& pfad, bool bBild) const
{
    pfad = QPainterPath();
    pfad.setFillRule(Qt::OddEvenFill);
    if (m_bereichPunkte.isEmpty() || m_nBereichForm > FORM_RECHTECK || m_nBereichForm < FORM_FREIHAND)
        return;
    QList<QPointF> p;
    p.reserve(m_bereichPunkte.size());
    for (const QPoint& q : m_bereichPunkte) {
        if (bBild)
            p.append(QPointF(q.x() * m_nZoomNenner / m_nZoomZaehler + m_ptOffset.x(),
                q.y() * m_nZoomNenner / m_nZoomZaehler + m_ptOffset.y()));
        else
            p.append(QPointF(q));
    }
    const QPointF erster = p.first(), letzter = p.last();
    const double dx = letzter.x() - erster.x(), dy = letzter.y() - erster.y();
    switch (m_nBereichForm) {
    case FORM_FREIHAND: {
        // The largest 3k + 1 points; fewer than 4 make no curve and count as no region.
        const qsizetype n = p.size();
        // A chain of cubic curves needs one start point and three more per curve. With 6 or 5
        // points m is 4, giving one curve; with 7 it is 7, giving two. The surplus points at the
        // end are left out.
        const qsizetype m = n % 3 == 0 ? n - 2 : (n % 3 == 2 ? n - 1 : n);
        if (m < 4)
            return;
        pfad.moveTo(p[0]);
        for (qsizetype i = 1; i + 2 < m; i += 3)
            pfad.cubicTo(p[i], p[i + 1], p[i + 2]);
        pfad.closeSubpath();
        break;
    }
    case FORM_RECHTECK:
        pfad.addRect(QRectF(erster.x(), erster.y(), std::abs(dx), std::abs(dy)));
        break;
    case FORM_ELLIPSE:
        pfad.addEllipse(erster, std::abs(dx), std::abs(dy));
        break;
    case FORM_KREIS: {
        // The radius is the distance from the first point to the last, cut to a whole number: 3
        // across and 4 down give 5.
        const int r = int(std::sqrt(dx * dx + dy * dy));
        pfad.addEllipse(erster, r, r);
        break;
    }
    default:
        break;
    }
}

// A free curve is shown as straight lines through all its points, which works from the second
// point on, while GetBereichPfad needs four for its curves. The other forms are shown just as
// GetBereichPfad builds them.
void CBasisBildbearbeitung::ZeichneBereich()
{
    if (!m_bBereichAuswahl || !m_pOriginal || m_bereichPunkte.size() < 2)
        return;
    m_bereichPfad = QPainterPath();
    if (m_nBereichForm == FORM_FREIHAND) {
        m_bereichPfad.moveTo(m_bereichPunkte.first());
        for (qsizetype i = 1; i < m_bereichPunkte.size(); ++i)
            m_bereichPfad.lineTo(m_bereichPunkte[i]);
    } else {
        GetBereichPfad(m_bereichPfad, false);
    }
    m_pOriginal->SetBereich(m_bereichPfad, m_bereichFarbe.toQColor());
}

// Turns the tracker's new rectangle back into points. All points move by the shift of the top left
// corner, then a shape's last point is rebuilt from the new size. A rectangle from (10,10) to
// (50,40) that is tracked to (20,15) with size 60 x 30 ends up from (20,15) to (80,45).
void CBasisBildbearbeitung::OnBereichVerschoben(const QRect& rect)
{
    QPainterPath pfad;
    GetBereichPfad(pfad, false);
    if (m_bereichPunkte.isEmpty())
        return;
    const QRect grenzen = pfad.isEmpty() ? QRect() : pfad.boundingRect().toAlignedRect();
    const QPoint d = rect.topLeft() - grenzen.topLeft();
    for (QPoint& q : m_bereichPunkte)
        q += d;
    if (m_nBereichForm != FORM_FREIHAND) {
        const int w = std::abs(rect.width()), h = std::abs(rect.height());
        const QPoint erster = m_bereichPunkte.first();
        QPoint letzter;
        // An ellipse or circle has its centre in the first point, so the last one lies half a
        // width away. For the circle it is set level with the centre, which makes that half width
        // the radius.
        if (m_nBereichForm == FORM_ELLIPSE)
            letzter = QPoint(erster.x() + w / 2, erster.y() + h / 2);
        else if (m_nBereichForm == FORM_KREIS)
            letzter = QPoint(erster.x() + w / 2, erster.y());
        else
            letzter = QPoint(erster.x() + w, erster.y() + h);
        if (m_bereichPunkte.size() < 2)
            m_bereichPunkte.append(letzter);
        else
            m_bereichPunkte.last() = letzter;
    }
    ZeigeOriginal();
    ZeichneBereich();
}

void CBasisBildbearbeitung::keyPressEvent(QKeyEvent* event)
{
    // No OK: Enter closes nothing and clicks nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    CResizeDialog::keyPressEvent(event);
}

// ---- navigation ------------------------------------------------------------------------------

void CBasisBildbearbeitung::UpdateNavigation()
{
    // The count is signed, so an empty or absent list gives 0 < -1 and the forward buttons go off.
    // A picture that is not in the list is treated as standing at index 0.
    const qsizetype nAnzahl = m_pListe ? m_pListe->GetSize() : 0;
    if (m_nBildIndex < 0)
        m_nBildIndex = std::max<qsizetype>(0, m_pListe ? m_pListe->Find(m_pBild) : -1);
    const bool bZurueck = m_nBildIndex > 0;
    const bool bVor = m_nBildIndex < nAnzahl - 1;
    for (int nID : { Res::IDC_BB_ERSTES, Res::IDC_BB_VORHERIGES })
        if (QWidget* p = Ctrl(nID))
            p->setEnabled(bZurueck);
    for (int nID : { Res::IDC_BB_NAECHSTES, Res::IDC_BB_LETZTES })
        if (QWidget* p = Ctrl(nID))
            p->setEnabled(bVor);
    // The button pressed last may have gone off: the focus goes to the way that is left.
    if (bZurueck && !bVor) {
        if (QWidget* p = Ctrl(Res::IDC_BB_VORHERIGES))
            p->setFocus();
    } else if (!bZurueck && bVor) {
        if (QWidget* p = Ctrl(Res::IDC_BB_NAECHSTES))
            p->setFocus();
    }
}

void CBasisBildbearbeitung::GoToBild(int nRichtung)
{
    m_ptOffset = QPoint(0, 0);
    const qsizetype nAnzahl = m_pListe ? m_pListe->GetSize() : 0;
    if (nAnzahl == 0)
        return;
    // The target is worked out in a local and held within the list: one step forward from index 4
    // of 5 pictures stays at 4. An unknown direction returns before picture or index change.
    qsizetype nNeu = m_nBildIndex;
    switch (nRichtung) {
    case 1:
        nNeu = std::min(nAnzahl - 1, m_nBildIndex + 1);
        break;
    case 2:
        nNeu = nAnzahl - 1;
        break;
    case -1:
        nNeu = std::max<qsizetype>(0, m_nBildIndex - 1);
        break;
    case -2:
        nNeu = 0;
        break;
    default:
        return;
    }
    // Has to come before SetBild, while m_pBild still points to the picture being left.
    if (m_pBild)
        m_pBild->FreeBitmap();
    // A copy made of the picture left behind must not be exported or imported as one of the new
    // picture: it goes, and its pane empties until a copy of the new picture is made.
    m_kopie.reset();
    m_kopieAnzeige = QImage();
    if (m_pKopieCtrl)
        m_pKopieCtrl->SetBild(nullptr, CRect::fromQRect(GetAusschnitt()));
    m_nBildIndex = nNeu;
    SetBild(m_pListe->GetAt(nNeu));
    UpdateNavigation();
    // The panes draw from what they were given: the new source goes in at once.
    if (LadeBild()) {
        UpdateZoomButtons();
        ZeigeOriginal();
    }
}

// ---- the copy leaves -------------------------------------------------------------------------

void CBasisBildbearbeitung::OnRuecksetzen()
{
    InitControls();
    ZeigeKopie();
}

void CBasisBildbearbeitung::OnExport()
{
    const GdiBitmap* pKopie = GetBitmapKopie();
    if (!pKopie || !m_pBild)
        return;
    PrivateProfile* pIni = CIniFile::ProgramProfile();
    if (!pIni)
        return;
    const QString strPfad = FileDialogs::DlgBildSave(QString(), *pIni, nullptr, this);
    // An empty path means the file dialog was cancelled.
    if (strPfad.isEmpty())
        return;
    // The export copies the source's items onto what it writes: a copy of ours, pixels shared.
    GdiBitmap kopie = *pKopie;
    CUtilSpeichern::ExportBitmapCopy(strPfad, kopie, m_pBild->GetBitmap(), true, IstKopieGedreht());
}

void CBasisBildbearbeitung::OnVorschau()
{
    const GdiBitmap* pKopie = GetBitmapKopie();
    if (!pKopie || !m_dienste.bildfensterZeigen)
        return;
    // The preview picture is a member, so it outlasts this call; its bitmap is released in
    // OnDestroy.
    m_vorschau.SetBitmap(pKopie->image);
    m_vorschau.SetBildSize(pKopie->image.width(), pKopie->image.height());
    m_vorschau.SetText(GetBildName(), CBild::TEXT_DATEINAME);
    m_dienste.bildfensterZeigen(m_vorschau, this);
}

void CBasisBildbearbeitung::OnImport()
{
    const GdiBitmap* pKopie = GetBitmapKopie();
    if (!pKopie || !m_pBild)
        return;
    // If the import fails, neither the other views nor the navigation are touched.
    if (!CBild::AddBitmapAsNewBild(*pKopie, m_pBild, {}, IstKopieGedreht()))
        return;
    if (m_dienste.panesAktualisieren)
        m_dienste.panesAktualisieren();
    // The new picture joined the end of the shown list: the way forward opens when the dialog
    // stood on the last one.
    UpdateNavigation();
}

// Releases what a run has loaded, but keeps the controls so that the dialog can run again. The
// flag is set first, which stops done() and the destructor from repeating the work.
void CBasisBildbearbeitung::OnDestroy()
{
    m_bZerstoert = true;
    // The panes hold pointers to the display images, so they are detached before those images are
    // replaced below.
    if (m_pOriginal)
        m_pOriginal->SetBild(nullptr, CRect());
    if (m_pKopieCtrl)
        m_pKopieCtrl->SetBild(nullptr, CRect());
    m_originalAnzeige = QImage();
    m_kopieAnzeige = QImage();
    if (m_pBild)
        m_pBild->FreeBitmap();
    m_kopie.reset();
    m_vorschau.FreeBitmap();
    m_vektorBitmap = QImage();
    ResetBereich();
}
