#include "ui/controls/MyStaticTitel.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "resources/StringTable.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;

// Width the size hint wraps a long hint at: about as wide as a dialog's title line.
constexpr int kHintZeichen = 60;

// The leading decimal number of one caption field ("12", " 12 ", "12x"); 0 when there is
// none or it does not fit (such a field names no string).
int StringNummer(QStringView feld)
{
    feld = feld.trimmed();
    qint64 wert = 0;
    qsizetype i = 0;
    for (; i < feld.size() && feld[i].isDigit() && feld[i].unicode() < 128; ++i) {
        wert = wert * 10 + (feld[i].unicode() - u'0');
        if (wert > std::numeric_limits<int>::max())
            return 0;
    }
    return int(wert);
}

} // namespace

CMyStaticTitel::CMyStaticTitel(QWidget* parent)
    : QWidget(parent)
{
    LoadFarben();
    // In a layout the title is as high as its wrapped text and leaves the rest to the
    // controls below it.
    QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
}

CMyStaticTitel::CMyStaticTitel(const QString& caption, QWidget* parent)
    : CMyStaticTitel(parent)
{
    setText(caption);
}

void CMyStaticTitel::LoadFarben()
{
    m_brush = BRUSHDATEN::fromDefault(SettingsKeys::Farben::BrushBkDefault);
    BRUSHDATEN gelesen;
    if (CPinsel::ReadWriteBRUSHDATEN(true, &gelesen,
            QString::fromLatin1(SettingsKeys::Farben::BrushBk.section),
            QString::fromLatin1(SettingsKeys::Farben::BrushBk.key)))
        m_brush = gelesen;
    m_textColor = ColorRef(quint32(CIniFile::GetProgramInt(SettingsKeys::Farben::Schrift)));
}

void CMyStaticTitel::SetFarben(const BRUSHDATEN& brush, ColorRef textColor)
{
    m_brush = brush;
    m_textColor = textColor;
    update();
}

QString CMyStaticTitel::ResolveCaption(const QString& caption)
{
    if (!caption.startsWith(u'#'))
        return caption;
    QString text;
    for (QStringView feld : QStringView(caption).mid(1).split(u';')) {
        const int id = StringNummer(feld);
        if (id != 0)
            text += StringTable::load(id); // empty for a number the table lacks
    }
    return text;
}

void CMyStaticTitel::setText(const QString& caption)
{
    const QString text = ResolveCaption(caption);
    if (text == m_strText)
        return;
    m_strText = text;
    updateGeometry();
    update();
}

QSize CMyStaticTitel::TextSize(int textWidth) const
{
    const QRect r
        = fontMetrics().boundingRect(QRect(0, 0, std::max(textWidth, 1), 1 << 20), kTextFlags, m_strText);
    return QSize(r.width(), r.height());
}

int CMyStaticTitel::heightForWidth(int width) const
{
    const int innen = width - 2 * kRand;
    const int textHoehe = m_strText.isEmpty() ? fontMetrics().height() : TextSize(innen).height();
    return textHoehe + 2 * kRand;
}

QSize CMyStaticTitel::sizeHint() const
{
    // One line when the text is short; a long hint wraps at about a title line's width.
    const int einzeilig = TextSize(1 << 20).width();
    const int umbruch = fontMetrics().averageCharWidth() * kHintZeichen;
    const int breite = std::max(std::min(einzeilig, umbruch), fontMetrics().averageCharWidth()) + 2 * kRand;
    return QSize(breite, heightForWidth(breite));
}

QSize CMyStaticTitel::minimumSizeHint() const
{
    // No narrower than the longest word, so wrapping never has to cut one.
    const QFontMetrics fm = fontMetrics();
    int wort = fm.averageCharWidth();
    qsizetype anfang = 0;
    for (qsizetype i = 0; i <= m_strText.size(); ++i) {
        if (i == m_strText.size() || m_strText[i].isSpace()) {
            if (i > anfang)
                wort = std::max(wort, fm.horizontalAdvance(m_strText.mid(anfang, i - anfang)));
            anfang = i + 1;
        }
    }
    // One line high: layouts ask heightForWidth for the real height, and a minimum at the
    // narrowest width (a word a line) would make every window holding a hint needlessly tall.
    return QSize(wort + 2 * kRand, fm.height() + 2 * kRand);
}

void CMyStaticTitel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void CMyStaticTitel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    CPinsel::Fuellen(painter, m_brush, client);

    // The 3-D rectangle on the outermost pixels: black top and left, white bottom and right.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int r = client.right(), b = client.bottom();
    painter.setPen(QColor(0, 0, 0));
    painter.drawLine(0, 0, r - 1, 0);
    painter.drawLine(0, 0, 0, b - 1);
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(r, 0, r, b);
    painter.drawLine(0, b, r, b);

    painter.setPen(m_textColor.toQColor());
    painter.setFont(font());
    painter.drawText(client.adjusted(kRand, kRand, -kRand, -kRand), kTextFlags, m_strText);
}
