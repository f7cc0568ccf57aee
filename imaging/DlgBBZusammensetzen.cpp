/*
 * Lets the user choose pictures, a grid of columns and rows and a background brush, and joins the
 * pictures into one image. "Ausführen" takes the control values, writes them to the settings and
 * calls Zusammensetzen, which collects paths through NextBild, has the cells composed and leaves
 * the result in m_gesamt. BerechneKopie then moves that image into m_kopie, the base's copy, and
 * keeps a fitted version in m_anzeige for the bitmap control. A resize with a copy present queues
 * a new composition from the members, not from the controls. OnInitDialog must run first, because
 * BerechneKopie needs its m_rectArea.
 */
#include "imaging/DlgBBZusammensetzen.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "imaging/ImagingIds.h"
#include "imaging/ZusammensetzenRechnung.h"
#include "resources/StringTable.h"
#include "ui/controls/MyBitmapCtrl.h"
#include "ui/controls/MyBrushCtrl.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/pinsel/DlgPinsel.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

using namespace Qt::StringLiterals;

namespace {

// COLORREF holds blue in its highest colour byte and QRgb in its lowest, so the 0x80 changes ends;
// the leading FF makes the colour opaque.
constexpr QRgb kZsDunkelblau = 0xFF000080u; // COLORREF 0x800000

// The bitmap control grows with the dialog; everything inside the hidden frame moves down.
constexpr RESIZE_EINTRAG kZsRegeln[] = {
    { Res::IDC_ZS_BILD, 0, 0, 0, 100, 100 },
    { Res::IDC_ZS_GRUPPE, 1, 0, 100, 0, 100 },
    { 0, 0, 0, 0, 0, 0 },
};

QString groesseText(QSize s)
{
    return u"%1 * %2"_s.arg(s.width()).arg(s.height());
}

} // namespace

CDlgBBZusammensetzen::CDlgBBZusammensetzen(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_ZUSAMMENSETZEN, pListe, std::move(dienste), parent)
    , m_pListe(pListe)
    , m_brushHintergrund(BRUSHDATEN::fromDefault(SettingsKeys::Dlg_Zusammensetzen::HintergrundBrushDefault))
{
    setWindowTitle(u"Bild zusammensetzen"_s);
    const int nBreite = 760;
    m_pBitmapCtrl = new CMyBitmapCtrl(this);
    m_pBitmapCtrl->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ZS_BILD));
    m_pBitmapCtrl->setGeometry(14, 14, nBreite - 4, 376);

    // The frame that carries the settings and the buttons down when the dialog grows.
    auto* pGruppe = new QGroupBox(this);
    pGruppe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ZS_GRUPPE));
    pGruppe->setGeometry(4, 398, nBreite + 16, 262);
    pGruppe->hide();

    auto* pHinweis = new QLabel(
        u"Aus Einzelbildern ein neues Bild zusammensetzen.\n\nAlle Einzelbilder sollten die gleiche Größe "
        u"haben. Ist die Größe der Einzelbilder nicht gleich, so wird die Größe des 1. Einzelbildes genommen."_s,
        this);
    pHinweis->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ZS_HINWEIS));
    pHinweis->setWordWrap(true);
    pHinweis->setGeometry(12, 402, nBreite, 62);

    m_pAngezeigt = new QRadioButton(this);
    m_pAngezeigt->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ZS_ANGEZEIGT));
    m_pAngezeigt->setGeometry(12, 470, 400, 24);
    m_pMarkiert = new QRadioButton(this);
    m_pMarkiert->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ZS_MARKIERT));
    m_pMarkiert->setGeometry(12, 498, 400, 24);
    // Each row carries the address of the member that receives its spin box, so one loop builds
    // both fields and sets m_pSpalten and m_pZeilen.
    const struct
    {
        const char16_t* text;
        int nID;
        int y;
        QSpinBox** pp;
    } felder[] = { { u"Spaltenanzahl", Res::IDC_ZS_SPALTEN, 470, &m_pSpalten },
        { u"Zeilenanzahl", Res::IDC_ZS_ZEILEN, 498, &m_pZeilen } };
    for (const auto& f : felder) {
        auto* pText = new QLabel(QString::fromUtf16(f.text), this);
        pText->setGeometry(430, f.y, 120, 24);
        auto* pSpin = new QSpinBox(this);
        pSpin->setObjectName(u"ctl_%1"_s.arg(f.nID));
        pSpin->setGeometry(554, f.y, 80, 24);
        // ReadSettings clamps to the same 1..32, and UpdateData takes the values without a check
        // of its own, so the limits have to change together. The largest grid has 32 * 32 = 1024
        // cells.
        pSpin->setRange(1, 32);
        *f.pp = pSpin;
    }

    auto* pPinselText = new QLabel(u"Hintergrundfarbe nur für transparente Einzelbilder"_s, this);
    pPinselText->setGeometry(12, 532, 360, 26);
    m_pProbe = new CMyBrushCtrl(this);
    m_pProbe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ZS_PINSEL));
    m_pProbe->setGeometry(378, 532, 90, 26);
    QPushButton* pAuswaehlen = Knopf(Res::IDC_ZS_AUSWAEHLEN, u"Auswählen"_s, QRect(478, 532, 120, 26));
    connect(pAuswaehlen, &QPushButton::clicked, this, &CDlgBBZusammensetzen::OnAuswaehlen);

    auto* pZelleText = new QLabel(u"Einzelbild"_s, this);
    pZelleText->setGeometry(12, 566, 90, 22);
    m_pZelle = new QLabel(this);
    m_pZelle->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ZS_ZELLE));
    m_pZelle->setGeometry(104, 566, 150, 22);
    auto* pGesamtText = new QLabel(u"Gesamtbild"_s, this);
    pGesamtText->setGeometry(264, 566, 90, 22);
    m_pGesamt = new QLabel(this);
    m_pGesamt->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ZS_GESAMT));
    m_pGesamt->setGeometry(356, 566, 170, 22);
    for (QLabel* p : { m_pZelle, m_pGesamt }) {
        QPalette palette = p->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(kZsDunkelblau));
        p->setPalette(palette);
    }
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS));
    m_pProgress->setGeometry(540, 568, 230, 18);
    m_pProgress->setTextVisible(false);

    QPushButton* pAusfuehren = Knopf(Res::IDC_BB_AUSFUEHREN, u"Ausführen"_s, QRect(12, 598, 140, 26));
    connect(pAusfuehren, &QPushButton::clicked, this, &CDlgBBZusammensetzen::OnAusfuehren);
    Knopf(Res::IDC_BB_EXPORT, u"Kopie exportieren ..."_s, QRect(160, 598, 160, 26));
    Knopf(Res::IDC_BB_VORSCHAU, u"Vorschau"_s, QRect(328, 598, 120, 26));
    Knopf(Res::IDC_BB_IMPORT, u"Import in Datenbank"_s, QRect(456, 598, 170, 26));
    auto* pQualitaet = new CMyQualityButton(this);
    pQualitaet->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_QUALITAET));
    pQualitaet->setGeometry(634, 598, 136, 26);
    Knopf(2, u"Abbrechen"_s, QRect(634, 630, 136, 26));
    resize(nBreite + 24, 668);
}

CDlgBBZusammensetzen::~CDlgBBZusammensetzen()
{
    // The control was given the address of m_anzeige. As a child widget it is deleted by the
    // QWidget destructor, after the members of this class are gone, so the pointer is taken away
    // here.
    if (m_pBitmapCtrl)
        m_pBitmapCtrl->SetBitmap(nullptr);
}

void CDlgBBZusammensetzen::OnInitDialog()
{
    CBasisBildbearbeitung::OnInitDialog();
    // With m_bAbbruch set, no settings are read and m_rectArea is not filled in.
    if (m_bAbbruch)
        return;
    ReadSettings();
    m_rectArea = m_pBitmapCtrl->geometry();
    // The list as it is now: the dialog has no navigation and never follows later changes.
    m_nMarkiert = 0;
    // The service's count takes precedence; without it the flags in the list are counted.
    // GetAnzahl keeps using this number, while NextBild reads the flags afresh.
    if (Dienste().anzahlMarkiert)
        m_nMarkiert = Dienste().anzahlMarkiert();
    else if (m_pListe)
        for (const CBild* p : *m_pListe)
            if (p->m_nFlags & CBild::FLAG_SELECTED)
                ++m_nMarkiert;
    const qsizetype nAngezeigt = m_pListe ? m_pListe->GetSize() : 0;
    m_pZelle->clear();
    m_pGesamt->clear();
    m_pAngezeigt->setText(u"Alle angezeigten Bilder (Anzahl = %1)"_s.arg(nAngezeigt));
    m_pMarkiert->setText(u"Alle markierten Bilder (Anzahl = %1)"_s.arg(m_nMarkiert));
    // The marked pictures are preselected as soon as there is one; with none, that choice is
    // disabled and the shown pictures are taken.
    if (m_nMarkiert > 0) {
        m_nAuswahl = 1;
    } else {
        m_nAuswahl = 0;
        m_pMarkiert->setEnabled(false);
    }
    ZeigeWerte();
    m_pProbe->SetBrush(m_brushHintergrund);
    InitResize(kZsRegeln);
    BerechneKopie();
}

void CDlgBBZusammensetzen::ReadSettings()
{
    m_brushHintergrund = BRUSHDATEN::fromDefault(SettingsKeys::Dlg_Zusammensetzen::HintergrundBrushDefault);
    CPinsel::ReadWriteBRUSHDATEN(true, &m_brushHintergrund,
        QString::fromLatin1(SettingsKeys::Dlg_Zusammensetzen::HintergrundBrush.section),
        QString::fromLatin1(SettingsKeys::Dlg_Zusammensetzen::HintergrundBrush.key));
    // A stored value outside the range of the spin boxes is pulled in: 0 becomes 1 and 50 becomes
    // 32. The grid therefore has at least one cell.
    m_nSpalten = std::clamp(CIniFile::GetProgramInt(SettingsKeys::Dlg_Zusammensetzen::Spaltenanzahl), 1, 32);
    m_nZeilen = std::clamp(CIniFile::GetProgramInt(SettingsKeys::Dlg_Zusammensetzen::Zeilenanzahl), 1, 32);
}

void CDlgBBZusammensetzen::WriteSettings()
{
    CPinsel::ReadWriteBRUSHDATEN(false, &m_brushHintergrund,
        QString::fromLatin1(SettingsKeys::Dlg_Zusammensetzen::HintergrundBrush.section),
        QString::fromLatin1(SettingsKeys::Dlg_Zusammensetzen::HintergrundBrush.key));
    CIniFile::WriteProgramInt(SettingsKeys::Dlg_Zusammensetzen::Spaltenanzahl, m_nSpalten);
    CIniFile::WriteProgramInt(SettingsKeys::Dlg_Zusammensetzen::Zeilenanzahl, m_nZeilen);
}

void CDlgBBZusammensetzen::ZeigeWerte()
{
    // Showing the numbers must not look like user input, so the spin boxes send no signals until
    // the blockers go out of scope.
    const QSignalBlocker sperre1(m_pSpalten);
    const QSignalBlocker sperre2(m_pZeilen);
    m_pSpalten->setValue(m_nSpalten);
    m_pZeilen->setValue(m_nZeilen);
    m_pAngezeigt->setChecked(m_nAuswahl == 0);
    m_pMarkiert->setChecked(m_nAuswahl == 1);
}

bool CDlgBBZusammensetzen::UpdateData(bool bSpeichern)
{
    if (!bSpeichern) {
        ZeigeWerte();
        return true;
    }
    // The spin boxes keep 1..32 themselves.
    m_nSpalten = m_pSpalten->value();
    m_nZeilen = m_pZeilen->value();
    m_nAuswahl = m_pMarkiert->isChecked() ? 1 : 0;
    return true;
}

// Returns the first suitable picture at nIndex or after it and leaves nIndex one past the hit, so
// the caller passes the same variable again to go on. With marks at 2 and 5 and "marked" chosen, a
// start at 0 returns picture 2 and leaves 3; the next call returns picture 5 and leaves 6.
CBild* CDlgBBZusammensetzen::NextBild(qsizetype& nIndex) const
{
    if (!m_pListe)
        return nullptr;
    while (nIndex >= 0 && nIndex < m_pListe->GetSize()) {
        CBild* p = m_pListe->GetAt(nIndex++);
        if (m_nAuswahl != 1 || (p->m_nFlags & CBild::FLAG_SELECTED))
            return p;
    }
    return nullptr;
}

// The marked number is the one taken at opening and can differ from what NextBild finds later,
// which is why Zusammensetzen also stops at a null picture.
qsizetype CDlgBBZusammensetzen::GetAnzahl() const
{
    if (m_nAuswahl == 1)
        return m_nMarkiert;
    return m_pListe ? m_pListe->GetSize() : 0;
}

void CDlgBBZusammensetzen::OnAusfuehren()
{
    if (!UpdateData(true))
        return;
    WriteSettings();
    Zusammensetzen();
}

void CDlgBBZusammensetzen::OnAuswaehlen()
{
    // The brush dialog edits a copy, so a cancelled choice leaves the member and the sample
    // untouched. An accepted brush reaches the settings with the next "Ausführen".
    BRUSHDATEN brush = m_brushHintergrund;
    const bool bOk = m_pinselFrage ? m_pinselFrage(brush, this) : CDlgPinsel::Bearbeiten(this, brush);
    if (!bOk)
        return;
    m_brushHintergrund = brush;
    m_pProbe->SetBrush(m_brushHintergrund);
}

// Works from the member values, so a recomposition after a resize repeats the settings last taken,
// even if the controls have changed since.
void CDlgBBZusammensetzen::Zusammensetzen()
{
    // 1. The first picture becomes the dialog's: an import takes its texts.
    qsizetype nIndex = 0;
    CBild* pErstes = NextBild(nIndex);
    if (!pErstes)
        return;
    SetBild(pErstes);

    // 2. The pictures that fill the grid.
    const qsizetype nAnzahl = std::min<qsizetype>(GetAnzahl(), qsizetype(m_nSpalten) * m_nZeilen);
    QStringList pfade;
    // NextBild moved the index past the first picture; starting over puts that picture at the head
    // of the paths too, where the cell size is read from.
    nIndex = 0;
    // Surplus pictures are left out: 20 pictures for 4 columns and 3 rows give min(20, 12) = 12
    // paths, while 5 pictures give 5.
    while (pfade.size() < nAnzahl) {
        const CBild* p = NextBild(nIndex);
        if (!p)
            break;
        pfade.append(p->GetBildPath());
    }
    if (pfade.isEmpty())
        return;
    // The row count is worked out from the paths found, not taken from m_nZeilen, because the
    // pictures may not fill the chosen grid.
    const int nZeilen = CZusammensetzenRechnung::Zeilen(int(pfade.size()), m_nSpalten);

    // 3. The cell has the first picture's size as its file has it (the record's may be stale).
    QSize zelle;
    if (!CUtilBitmap::GetBildSize(pfade.first(), zelle) || zelle.isEmpty())
        zelle = pErstes->GetBildSize();
    QSize gesamt;
    // A refused total size ends here, before the pump starts and before the labels or the shown
    // picture change.
    if (!CZusammensetzenRechnung::GesamtGroesse(zelle, m_nSpalten, nZeilen, gesamt)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BILDKOPIE_NICHT_GEBILDET);
        return;
    }

    // 4. and 5. The cells on the work pipeline, placed in cell order.
    CMyWaitCursor warten;
    m_pProgress->setRange(0, int(pfade.size()));
    m_pProgress->setValue(0);
    LongOperationPump pumpe(this);
    CZusammensetzenRechnung::Ergebnis ergebnis = CZusammensetzenRechnung::Komponiere(
        pumpe, pfade, zelle, m_nSpalten, gesamt, m_brushHintergrund,
        [this](int nFertig) {
            m_pProgress->setValue(nFertig);
            return true;
        },
        m_nThreads);
    m_pProgress->setValue(0);
    // Pictures that could not be loaded are reported together; they do not by themselves end the
    // method, and a composition that exists is still shown.
    if (!ergebnis.fehlerPfade.isEmpty()) {
        Rueckmeldung().FehlerListeLeeren();
        for (const QString& strPfad : ergebnis.fehlerPfade)
            Rueckmeldung().AddFehlerZeile(StringTable::format(Res::IDS_ZS_NICHT_GELADEN, { strPfad }));
        Rueckmeldung().ZeigeFehlerListe();
    }
    // A stop by the user is quiet, while a missing image without a stop gets a message. Either way
    // the labels keep their earlier texts.
    if (ergebnis.bAbgebrochen || ergebnis.gesamt.isNull()) {
        if (!ergebnis.bAbgebrochen)
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BILDKOPIE_NICHT_GEBILDET);
        return;
    }
    m_gesamt = std::move(ergebnis.gesamt);

    // 6. and 7.
    m_pZelle->setText(groesseText(zelle));
    m_pGesamt->setText(groesseText(gesamt));
    BerechneKopie();
}

void CDlgBBZusammensetzen::BerechneKopie()
{
    // The base's part runs on each call, the rest only with a fresh composition. Once m_gesamt has
    // been moved out, a repeated call ends at the check below and leaves m_anzeige alone.
    CBasisBildbearbeitung::BerechneKopie();
    if (m_rectArea.isEmpty() || m_gesamt.isNull())
        return;
    QSize groesse = m_gesamt.size();
    ScaleToFit(groesse, m_rectArea.width(), m_rectArea.height());
    // Fitting a very long, narrow composition can bring one side down to 0; raising it to 1 keeps
    // scaled() from returning a null image.
    m_anzeige
        = m_gesamt.scaled(groesse.expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_ARGB32);
    // The composition goes to the base once; the display stays with the control.
    GdiBitmap kopie;
    // The move has to follow the scaling above, which still reads m_gesamt. The full-size pixels
    // are handed on without being duplicated.
    kopie.image = std::move(m_gesamt);
    m_gesamt = QImage();
    m_kopie = std::move(kopie);
    m_pBitmapCtrl->SetBitmap(&m_anzeige);
    update();
}

void CDlgBBZusammensetzen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The frame lies outside the control, two pixels to the left and top and three to the right
    // and bottom. For the start geometry of 756 x 376 at 14, 14 it measures 761 x 381 at 12, 12.
    CUtilBitmap::DrawSunkenFrame(painter,
        QRect(m_rectArea.left() - 2, m_rectArea.top() - 2, m_rectArea.width() + 5, m_rectArea.height() + 5));
}

void CDlgBBZusammensetzen::resizeEvent(QResizeEvent* event)
{
    setUpdatesEnabled(false);
    CBasisBildbearbeitung::resizeEvent(event);
    setUpdatesEnabled(true);
    // A resize event may arrive before the control exists.
    if (!m_pBitmapCtrl)
        return;
    // The dialog paints the frame itself, so its old and its new place are both marked for
    // repaint; the margins match the rectangle in paintEvent.
    update(m_rectArea.adjusted(-2, -2, 3, 3));
    m_rectArea = m_pBitmapCtrl->geometry();
    update(m_rectArea.adjusted(-2, -2, 3, 3));
    // A shown composition is made again for the new size, once the resizing has settled.
    if (m_kopie && !m_bNeuZusammensetzen) {
        // The flag folds a run of resize events into one queued composition. It is cleared before
        // Zusammensetzen starts, so a resize during that work can queue another. If a long
        // operation is running when the timer fires, the queued composition is dropped. With the
        // dialog as context object, the timer does not fire into a deleted dialog.
        m_bNeuZusammensetzen = true;
        QTimer::singleShot(0, this, [this] {
            m_bNeuZusammensetzen = false;
            if (m_kopie && !LongOperationPump::isBusy())
                Zusammensetzen();
        });
    }
}

void CDlgBBZusammensetzen::keyPressEvent(QKeyEvent* event)
{
    // Enter is no "OK": the dialog stays open.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the event and returning keeps it from QDialog, which would press the default
        // button.
        event->accept();
        return;
    }
    CBasisBildbearbeitung::keyPressEvent(event);
}
