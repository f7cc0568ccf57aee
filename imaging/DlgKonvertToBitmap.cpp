/*
 * Collects the pixel size and background colour for turning a vector picture into a bitmap. The
 * constructor only builds and wires the controls; their values arrive when the dialog shows,
 * through OnInitDialog, and done() arms that step again for the next opening. OnOK passes both
 * fields through LeseSeite, then the pair through GroesseErlaubt, before it touches a result
 * member or a setting. The colour takes another path: OnFarbe changes m_farbe at once, and the
 * sample reads that same member when it paints.
 */
#include "imaging/DlgKonvertToBitmap.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "imaging/ImagingIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Names a control after its numeric id, so id 1 becomes "ctl_1", and hands the same pointer back
// so that creating, naming and storing fit in one expression.
template<typename T> T* kbBenannt(T* p, int nID)
{
    p->setObjectName(u"ctl_%1"_s.arg(nID));
    return p;
}

/// The colour sample: the colour inside a one-pixel solid black frame.
class FarbProbe : public QWidget
{
public:
    // Keeps a reference to the colour, so the argument must outlive the widget's painting; a
    // temporary would not do.
    FarbProbe(const ColorRef& farbe, QWidget* parent)
        : QWidget(parent)
        , m_farbe(farbe)
    {
        setMinimumSize(fontMetrics().height() * 3, fontMetrics().height() + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(m_farbe.toQColor());
        // A one-pixel pen draws the right and bottom edges just outside the given rectangle.
        // Shrinking by one keeps them visible: a 60 x 22 widget draws a 59 x 21 rectangle.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    // Because this is no copy, assigning the dialog's m_farbe and calling update() is enough to
    // show a new colour.
    const ColorRef& m_farbe;
};

/// A stored side, or the default when it is no size a bitmap may have.
int GespeicherteSeite(const SettingsKeys::IntKey& key)
{
    // Judges one side alone: 0 or 70000 gives the default, 65535 stays. Whether two valid sides
    // fit together is checked by OnInitDialog.
    const int n = CIniFile::GetProgramInt(key);
    return n >= 1 && n <= CDlgKonvertToBitmap::kMaxSeite ? n : key.defaultValue;
}

} // namespace

CDlgKonvertToBitmap::CDlgKonvertToBitmap(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_KONVERT_TO_BITMAP));
    setWindowTitle(u"Konvertierung"_s);

    auto* pLayout = new QVBoxLayout(this);
    m_pHinweis = kbBenannt(new CMyStaticTitel(this), Res::IDC_KB_HINWEIS);
    const QString strHinweis
        = u"Für dieses Programm ist es notwendig, die Vektorgraphik in eine Bitmapgraphik zu konvertieren."_s;
    m_pHinweis->setText(strHinweis);
    m_pHinweis->setMinimumSize(
        fontMetrics().horizontalAdvance(strHinweis) + 4 * fontMetrics().averageCharWidth(),
        fontMetrics().height() * 2);
    pLayout->addWidget(m_pHinweis);

    const int nZahlBreite = fontMetrics().horizontalAdvance(u"0000000"_s) + 12;
    // Builds one titled width/height group. The edit pointers come in by reference because the
    // lambda fills the dialog's members; they are null until it has run, so setReadOnly has to
    // follow the calls.
    auto groesse
        = [&](const QString& strTitel, QLineEdit*& pBreite, int nBreite, QLineEdit*& pHoehe, int nHoehe) {
              auto* pGruppe = new QGroupBox(strTitel, this);
              auto* pGitter = new QGridLayout(pGruppe);
              pBreite = kbBenannt(new QLineEdit(pGruppe), nBreite);
              pHoehe = kbBenannt(new QLineEdit(pGruppe), nHoehe);
              pBreite->setFixedWidth(nZahlBreite);
              pHoehe->setFixedWidth(nZahlBreite);
              pGitter->addWidget(new QLabel(u"Breite"_s, pGruppe), 0, 0);
              pGitter->addWidget(pBreite, 0, 1);
              pGitter->addWidget(new QLabel(u"Pixel"_s, pGruppe), 0, 2);
              pGitter->addWidget(new QLabel(u"Höhe"_s, pGruppe), 1, 0);
              pGitter->addWidget(pHoehe, 1, 1);
              pGitter->addWidget(new QLabel(u"Pixel"_s, pGruppe), 1, 2);
              pGitter->setColumnStretch(3, 1);
              return pGruppe;
          };
    auto* pGroessen = new QHBoxLayout;
    pGroessen->addWidget(groesse(u"Vektorgraphik"_s, m_pVektorBreite, Res::IDC_KB_VEKTOR_BREITE,
        m_pVektorHoehe, Res::IDC_KB_VEKTOR_HOEHE));
    pGroessen->addWidget(
        groesse(u"Bitmapgraphik"_s, m_pBreite, Res::IDC_KB_BREITE, m_pHoehe, Res::IDC_KB_HOEHE));
    pLayout->addLayout(pGroessen);
    m_pVektorBreite->setReadOnly(true);
    m_pVektorHoehe->setReadOnly(true);

    auto* pFarbZeile = new QHBoxLayout;
    m_pFarbe = kbBenannt(new QPushButton(u"Hintergrundfarbe"_s, this), Res::IDC_KB_FARBE);
    // Push buttons in a QDialog are auto-default and would take Enter while focused; switching
    // that off here and on "Abbrechen" leaves Enter to OK.
    m_pFarbe->setAutoDefault(false);
    pFarbZeile->addWidget(m_pFarbe);
    m_pProbe = kbBenannt(new FarbProbe(m_farbe, this), Res::IDC_KB_PROBE);
    pFarbZeile->addWidget(m_pProbe);
    pFarbZeile->addStretch(1);
    pLayout->addLayout(pFarbZeile);

    m_pOriginal
        = kbBenannt(new QCheckBox(u"Wenn die Vektorgraphik kleiner als die oben angegebenen\n"
                                  u"Werte ist, so die Originalwerte für Breite und Höhe beibehalten"_s,
                        this),
            Res::IDC_KB_ORIGINAL);
    pLayout->addWidget(m_pOriginal);

    auto* pKnoepfe = new QHBoxLayout;
    pKnoepfe->addStretch(1);
    auto* pOK = kbBenannt(new QPushButton(u"OK"_s, this), 1);
    pOK->setDefault(true);
    auto* pAbbrechen = kbBenannt(new QPushButton(u"Abbrechen"_s, this), 2);
    pAbbrechen->setAutoDefault(false);
    pKnoepfe->addWidget(pOK);
    pKnoepfe->addWidget(pAbbrechen);
    pLayout->addLayout(pKnoepfe);

    connect(m_pFarbe, &QPushButton::clicked, this, &CDlgKonvertToBitmap::OnFarbe);
    connect(pOK, &QPushButton::clicked, this, &CDlgKonvertToBitmap::OnOK);
    connect(pAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgKonvertToBitmap::~CDlgKonvertToBitmap() = default;

bool CDlgKonvertToBitmap::GroesseErlaubt(qint64 nBreite, qint64 nHoehe)
{
    // The side checks run first and so bound the product. It needs 64 bits: 65535 x 65535 is
    // 4294836225, too large for a signed 32-bit int.
    return nBreite >= 1 && nHoehe >= 1 && nBreite <= kMaxSeite && nHoehe <= kMaxSeite
        && nBreite * nHoehe <= CUtilBitmap::kFullPixelBudget;
}

void CDlgKonvertToBitmap::showEvent(QShowEvent* event)
{
    // A window can receive show events more than once, for instance after being minimised. The
    // flag keeps those from overwriting what the user has typed.
    if (!m_bInitialisiert)
        OnInitDialog();
    QDialog::showEvent(event);
}

// accept() and reject() both end here, so OK, "Abbrechen" and Esc alike re-arm the initialisation.
void CDlgKonvertToBitmap::done(int r)
{
    // The next opening starts afresh (settings, keep-size box).
    m_bInitialisiert = false;
    QDialog::done(r);
}

void CDlgKonvertToBitmap::OnInitDialog()
{
    m_bInitialisiert = true;
    // Going through quint32 and the mask keeps the low 24 bits whatever is stored: -1 becomes
    // 0xFFFFFF.
    m_farbe = ColorRef(quint32(CIniFile::GetProgramInt(SettingsKeys::KonvBitmap::Color)) & 0xFFFFFFu);
    int nBreite = GespeicherteSeite(SettingsKeys::KonvBitmap::Breite);
    int nHoehe = GespeicherteSeite(SettingsKeys::KonvBitmap::Hoehe);
    // Two sides can each be in range and still exceed the pixel budget together. Both are then
    // replaced, so that a stored side is not paired with a default one.
    if (!GroesseErlaubt(nBreite, nHoehe)) {
        nBreite = SettingsKeys::KonvBitmap::Breite.defaultValue;
        nHoehe = SettingsKeys::KonvBitmap::Hoehe.defaultValue;
    }
    m_nBreite = unsigned(nBreite);
    m_nHoehe = unsigned(nHoehe);
    m_bOriginalGroesse = true;

    m_pVektorBreite->setText(m_strVektorBreite);
    m_pVektorHoehe->setText(m_strVektorHoehe);
    m_pBreite->setText(QString::number(m_nBreite));
    m_pHoehe->setText(QString::number(m_nHoehe));
    m_pOriginal->setChecked(true);
    m_pProbe->update();
    m_pBreite->setFocus();
}

// Parses the trimmed text as 64 bits, so 5000000000 still parses and fails on range, while empty
// text or "2,5" fails as no number. On failure the field is focused and selected for retyping, and
// nWert is left unchanged.
bool CDlgKonvertToBitmap::LeseSeite(QLineEdit* pEdit, unsigned& nWert)
{
    bool bZahl = false;
    const qint64 n = pEdit->text().trimmed().toLongLong(&bZahl);
    if (!bZahl || n < 1 || n > kMaxSeite) {
        Rueckmeldung().ProgMessageBox(
            CRueckmeldung::ART_FEHLER, StringTable::format(Res::IDS_GANZE_ZAHL_ZWISCHEN, { 1, kMaxSeite }));
        pEdit->setFocus();
        pEdit->selectAll();
        return false;
    }
    nWert = unsigned(n);
    return true;
}

void CDlgKonvertToBitmap::OnOK()
{
    // Locals hold the input until both checks have passed, so a refused OK leaves the members as
    // they were. The || stops at the first bad field, giving one message at a time.
    unsigned nBreite = 0;
    unsigned nHoehe = 0;
    if (!LeseSeite(m_pBreite, nBreite) || !LeseSeite(m_pHoehe, nHoehe))
        return;
    if (!GroesseErlaubt(nBreite, nHoehe)) {
        Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER, StringTable::load(Res::IDS_FF_ZU_GROSS));
        m_pBreite->setFocus();
        m_pBreite->selectAll();
        return;
    }
    m_nBreite = nBreite;
    m_nHoehe = nHoehe;
    m_bOriginalGroesse = m_pOriginal->isChecked();
    CIniFile::WriteProgramInt(SettingsKeys::KonvBitmap::Color, int(m_farbe.value));
    CIniFile::WriteProgramInt(SettingsKeys::KonvBitmap::Breite, int(m_nBreite));
    CIniFile::WriteProgramInt(SettingsKeys::KonvBitmap::Hoehe, int(m_nHoehe));
    accept();
}

void CDlgKonvertToBitmap::OnFarbe()
{
    const QColor start = m_farbe.toQColor();
    std::optional<QColor> neu;
    if (m_farbWahl) {
        neu = m_farbWahl(start, this);
    } else {
        QColorDialog dlg(start, this);
        // The custom-colour panel is always open here.
        dlg.setOption(QColorDialog::DontUseNativeDialog);
        if (dlg.exec() == QDialog::Accepted)
            neu = dlg.selectedColor();
    }
    // Covers both a cancelled choice, which has no value, and an invalid colour; the current
    // colour then stays.
    if (!neu || !neu->isValid())
        return;
    // Takes red, green and blue only; any alpha in the choice is dropped.
    m_farbe = ColorRef::fromRgb(neu->red(), neu->green(), neu->blue());
    m_pProbe->update();
}
