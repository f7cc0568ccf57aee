#include "ui/controls/Regler.h"

#include "core/diag/Rueckmeldung.h"
#include "core/services/UiServices.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"

#include <QtCore/QMetaObject>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The cancel button of the dialog: Windows' IDCANCEL as a control number, or the
// reject button of a button box.
bool IstAbbrechen(const QWidget* w)
{
    const auto* knopf = qobject_cast<const QAbstractButton*>(w);
    if (!knopf)
        return false;
    if (knopf->objectName() == u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL))
        return true;
    for (QObject* p = knopf->parent(); p; p = p->parent()) {
        if (auto* box = qobject_cast<QDialogButtonBox*>(p)) {
            const QDialogButtonBox::ButtonRole rolle = box->buttonRole(const_cast<QAbstractButton*>(knopf));
            return rolle == QDialogButtonBox::RejectRole;
        }
    }
    return false;
}

bool IstLeerzeichen(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The leading integer as the C conversion reads it (blanks, one sign, digits), but with
// overflow seen: nullopt when it does not fit an int. No digits give 0.
std::optional<int> FuehrendeGanzzahl(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && IstLeerzeichen(text.at(i)))
        ++i;
    bool negativ = false;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        negativ = text.at(i++) == '-';
    qint64 wert = 0;
    for (; i < text.size() && text.at(i) >= '0' && text.at(i) <= '9'; ++i) {
        wert = wert * 10 + (text.at(i) - '0');
        if (wert > qint64(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negativ)
        wert = -wert;
    if (wert > INT_MAX || wert < INT_MIN)
        return std::nullopt;
    return int(wert);
}

// The leading decimal number ("." as the point) as the C conversion reads it; 0 when
// there is none. Independent of the process locale.
double FuehrendeZahl(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && IstLeerzeichen(text.at(i)))
        ++i;
    bool negativ = false;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        negativ = text.at(i++) == '-';
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        return 0.0;
    double wert = 0.0;
    const char* anfang = text.constData() + i;
    const auto [ende, fehler] = std::from_chars(anfang, text.constData() + text.size(), wert);
    if (fehler == std::errc::invalid_argument)
        return 0.0;
    if (fehler == std::errc::result_out_of_range)
        wert = HUGE_VAL; // outside every range, whatever its sign
    Q_UNUSED(ende);
    return negativ ? -wert : wert;
}

} // namespace

CRegler::CRegler(QObject* parent)
    : QObject(parent)
{
    // Focus moves are watched application-wide: the field's own focus-out event does
    // not say where the focus went.
    connect(qApp, &QApplication::focusChanged, this, &CRegler::FokusGewechselt);
}

CRegler::~CRegler()
{
    KnopfFreigeben();
    if (m_pFeld)
        m_pFeld->removeEventFilter(this);
}

bool CRegler::SubclassDlgItems(QWidget* dialog, int sliderId, int editId)
{
    if (!dialog)
        return false;
    bool ok = true;
    if (sliderId != 0) {
        auto* slider = dialog->findChild<QSlider*>(u"ctl_%1"_s.arg(sliderId));
        if (!m_pSlider && slider) {
            m_pSlider = slider;
            connect(slider, &QAbstractSlider::actionTriggered, this, &CRegler::SliderBewegt);
        }
        ok = ok && slider && m_pSlider == slider;
    }
    if (editId != 0) {
        auto* edit = dialog->findChild<QLineEdit*>(u"ctl_%1"_s.arg(editId));
        if (!m_pFeld && edit) {
            m_pFeld = edit;
            edit->installEventFilter(this);
        }
        ok = ok && edit && m_pFeld == edit;
    }
    return ok;
}

QSlider* CRegler::Slider() const
{
    return m_pSlider;
}

QLineEdit* CRegler::Edit() const
{
    return qobject_cast<QLineEdit*>(m_pFeld.data());
}

int CRegler::SetRangeAndPos(int nMin, int nMax, int nPos, int nTickFreq, int nPageSize)
{
    if (!m_pSlider)
        return 0;
    m_pSlider->setRange(nMin, nMax);
    m_pSlider->setTickInterval(nTickFreq);
    m_pSlider->setPageStep(nPageSize);
    SetPos(nPos);
    return 0;
}

int CRegler::SetRangeScaled(
    int nMin, int nMax, int nPos, int nTickFreq, int nPageSize, int nDivisor, int nDecimals)
{
    m_nDivisor = nDivisor == 0 ? 1 : nDivisor;
    m_nDecimals = nDecimals;
    return SetRangeAndPos(nMin, nMax, nPos, nTickFreq, nPageSize);
}

int CRegler::GetPos() const
{
    return m_pSlider ? m_pSlider->value() : 0;
}

double CRegler::GetValue() const
{
    if (!m_pSlider)
        return 0.0;
    return m_nDecimals > 0 ? double(m_pSlider->value()) / m_nDivisor : double(m_pSlider->value());
}

void CRegler::SetPos(int nPos)
{
    if (!m_pSlider)
        return;
    m_pSlider->setValue(nPos);
    UpdateEditText(m_pSlider->value());
}

void CRegler::SetRange(int nMin, int nMax)
{
    if (m_pSlider)
        m_pSlider->setRange(nMin, nMax);
}

bool CRegler::EnableWindow(bool bEnable)
{
    bool warGesperrt = false;
    QLineEdit* edit = Edit();
    if (edit)
        warGesperrt = !edit->isEnabled();
    else if (m_pSlider)
        warGesperrt = !m_pSlider->isEnabled();
    if (m_pSlider)
        m_pSlider->setEnabled(bEnable);
    if (edit)
        edit->setEnabled(bEnable);
    return warGesperrt;
}

QString CRegler::TextOfPos(int nPos, int nDivisor, int nDecimals)
{
    if (nDecimals <= 0)
        return QString::number(nPos);
    if (nDivisor == 0)
        nDivisor = 1;
    // printf's rounding of the shown digits; any decimal point the C library's locale
    // writes becomes the comma.
    std::array<char, 400> puffer {};
    std::snprintf(puffer.data(), puffer.size(), "%0.*f", std::min(nDecimals, 60), double(nPos) / nDivisor);
    QString text = QString::fromLatin1(puffer.data());
    text.replace(u'.', u',');
    return text;
}

std::optional<int> CRegler::PosOfText(QStringView text, int nDivisor, int nDecimals)
{
    QByteArray bytes = text.left(kMaxTextLaenge).toLatin1();
    if (nDecimals <= 0)
        return FuehrendeGanzzahl(bytes);
    bytes.replace(',', '.');
    const double skaliert = FuehrendeZahl(bytes) * (nDivisor == 0 ? 1 : nDivisor);
    const double gerundet = std::round(skaliert);
    if (!std::isfinite(gerundet) || gerundet < double(INT_MIN) || gerundet > double(INT_MAX))
        return std::nullopt;
    return int(gerundet);
}

bool CRegler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pGehaltenerKnopf && event->type() == QEvent::MouseButtonRelease) {
        KnopfFreigeben();
        return true;
    }
    if (watched == m_pFeld && event->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(event);
        const QString text = taste->text();
        // Only printable characters are filtered; control keys (Tab, Esc, the shortcuts
        // of paste and undo) keep their meaning.
        const bool zeichen = !text.isEmpty() && text.at(0).isPrint()
            && !(taste->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        if (zeichen) {
            for (QChar c : text) {
                if (!ZeichenErlaubt(c))
                    return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

bool CRegler::ZeichenErlaubt(QChar c) const
{
    if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'+')
        return true;
    return m_nDecimals > 0 && (c == u'.' || c == u',');
}

void CRegler::UpdateEditText(int nPos)
{
    QLineEdit* edit = Edit();
    if (!edit)
        return;
    const QString text = TextOfPos(nPos, m_nDivisor, m_nDecimals);
    if (edit->text() != text) {
        edit->setText(text);
        edit->update();
    }
}

void CRegler::SliderBewegt()
{
    // Called while the slider handles the user's action: the new position is the
    // slider position, the value follows right after.
    if (!m_pSlider)
        return;
    UpdateEditText(m_pSlider->sliderPosition());
    Melden();
}

void CRegler::Melden()
{
    QMetaObject::invokeMethod(
        this, [this] { emit ReglerMsg(this); }, Qt::QueuedConnection);
}

void CRegler::FokusGewechselt(QWidget* pAlt, QWidget* pNeu)
{
    // Compared as widgets: while the field is being destroyed it loses the focus, and
    // then it is a QLineEdit no more.
    const QWidget* edit = m_pFeld.data();
    if (!edit)
        return;
    if (pAlt == edit)
        m_bPruefen = true;
    if (!m_bPruefen || !pAlt || !pNeu || pNeu == edit)
        return;
    // Only a move between two controls of the field's own window counts; the cancel
    // button is where the user goes to leave the dialog, so it never checks.
    if (pNeu->window() != edit->window() || pAlt->window() != edit->window() || IstAbbrechen(pNeu))
        return;
    m_bPruefen = false;
    EditVerlassen();
}

void CRegler::EditVerlassen()
{
    QLineEdit* edit = Edit();
    if (!m_pSlider || !edit)
        return;
    const std::optional<int> pos = PosOfText(edit->text(), m_nDivisor, m_nDecimals);
    if (pos && *pos >= m_pSlider->minimum() && *pos <= m_pSlider->maximum()) {
        // The field keeps the text as typed.
        m_pSlider->setValue(*pos);
        Melden();
        return;
    }
    if (!edit->isVisible() || m_bMeldungWartet)
        return;
    // The box waits until the event that moved the focus (a mouse press on another
    // control) is done: a modal loop inside the focus change would leave that control
    // half pressed. A button pressed meanwhile must not be clicked by its release (OK
    // would close the dialog with the value refused), so the release is held back.
    if (auto* knopf = qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
        m_pGehaltenerKnopf = knopf;
        knopf->installEventFilter(this);
    }
    m_bMeldungWartet = true;
    QMetaObject::invokeMethod(this, &CRegler::ZeigeBereichsmeldung, Qt::QueuedConnection);
}

void CRegler::KnopfFreigeben()
{
    if (QObject* gehalten = m_pGehaltenerKnopf.data()) {
        gehalten->removeEventFilter(this);
        if (auto* knopf = qobject_cast<QAbstractButton*>(gehalten))
            knopf->setDown(false);
    }
    m_pGehaltenerKnopf = nullptr;
}

void CRegler::ZeigeBereichsmeldung()
{
    m_bMeldungWartet = false;
    // The release of a button pressed meanwhile goes to the box, or was held back.
    KnopfFreigeben();
    // The dialog may have been closed or the field hidden meanwhile.
    QLineEdit* edit = Edit();
    if (!m_pSlider || !edit || !edit->isVisible())
        return;
    const int nMin = m_pSlider->minimum();
    const int nMax = m_pSlider->maximum();
    const QString text = m_nDecimals > 0
        ? StringTable::format(Res::IDS_ZAHL_ZWISCHEN,
            { TextOfPos(nMin, m_nDivisor, m_nDecimals), TextOfPos(nMax, m_nDivisor, m_nDecimals) })
        : StringTable::format(Res::IDS_GANZE_ZAHL_ZWISCHEN, { nMin, nMax });
    if (CRueckmeldung* rueckmeldung = UiServices::current().feedback)
        rueckmeldung->ProgMessageBox(CRueckmeldung::ART_FEHLER, text);
    if (QLineEdit* feld = Edit()) {
        feld->setFocus(Qt::OtherFocusReason);
        m_bPruefen = false;
    }
}
