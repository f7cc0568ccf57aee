/*
 * Shows a month calendar beside a date field and exchanges the date with the caller as text.
 * InitDialog parses the text, selects the day and positions the window; from then on each change
 * of selection passes through uebernehmen, which keeps m_strDatum and the caption in step. The
 * text therefore changes while the dialog is still open, and counts as the answer only after
 * QDialog::Accepted. Parsing, formatting and placing are static and need no dialog.
 */
#include "ui/dialogs/DlgKalender.h"

#include "ui/UiIds.h"

#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

CDlgKalender::CDlgKalender(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_KALENDER));
    m_pKalender = new QCalendarWidget(this);
    m_pKalender->setObjectName(u"ctl_%1"_s.arg(Res::IDC_KALENDER));
    m_pKalender->setGridVisible(true);
    m_pKalender->setLocale(QLocale(QLocale::German, QLocale::Germany)); // month and day names as the texts
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pKalender);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_pKalender, &QCalendarWidget::selectionChanged, this,
        [this] { uebernehmen(m_pKalender->selectedDate()); });
    // A click (or Enter) on a day ends the dialog as OK.
    connect(m_pKalender, &QCalendarWidget::activated, this, [this] { accept(); });
    connect(m_pKalender, &QCalendarWidget::clicked, this, [this] { accept(); });
}

CDlgKalender::~CDlgKalender() = default;

QDate CDlgKalender::ParseDatum(const QString& text)
{
    // Fixed length, because the parts are cut at fixed positions: "31.12.2024" gives 31, 12 and
    // 2024, while "1.2.2024" has only eight characters and is rejected.
    if (text.size() != 10)
        return {};
    bool okTag = false;
    bool okMonat = false;
    bool okJahr = false;
    const int tag = text.mid(0, 2).toInt(&okTag);
    const int monat = text.mid(3, 2).toInt(&okMonat);
    const int jahr = text.mid(6, 4).toInt(&okJahr);
    if (!okTag || !okMonat || !okJahr)
        return {};
    return QDate(jahr, monat, tag); // invalid for a day the month does not have
}

QString CDlgKalender::FormatDatum(const QDate& datum)
{
    return QString::asprintf("%02d.%02d.%04d", datum.day(), datum.month(), datum.year());
}

QPoint CDlgKalender::Platzierung(const QRect& feld, const QSize& groesse, const QList<MONITORDATEN>& screens)
{
    // The screen holding the field: the one it overlaps most, else the one nearest to it.
    const MONITORDATEN* bester = nullptr;
    qint64 besteFlaeche = 0;
    qint64 besterAbstand = 0;
    // The first screen is taken unconditionally. After that a larger overlap wins, and distance
    // decides only as long as no screen overlaps the field at all; on a tie the earlier screen
    // stays.
    for (const MONITORDATEN& m : screens) {
        const QRect schnitt = m.rcMonitor.intersected(feld);
        const qint64 flaeche = schnitt.isEmpty() ? 0 : qint64(schnitt.width()) * schnitt.height();
        const QPoint mitte = feld.center();
        // Horizontal distance from the field's centre to the screen, 0 when the centre lies within
        // its width. 64-bit values keep the squares below from overflowing.
        const qint64 dx = std::max<qint64>(
            { 0, qint64(m.rcMonitor.left()) - mitte.x(), qint64(mitte.x()) - m.rcMonitor.right() });
        const qint64 dy = std::max<qint64>(
            { 0, qint64(m.rcMonitor.top()) - mitte.y(), qint64(mitte.y()) - m.rcMonitor.bottom() });
        const qint64 abstand = dx * dx + dy * dy;
        if (!bester || flaeche > besteFlaeche
            || (flaeche == besteFlaeche && flaeche == 0 && abstand < besterAbstand)) {
            bester = &m;
            besteFlaeche = flaeche;
            besterAbstand = abstand;
        }
    }
    // QRect::bottom() is the last row inside: a field with top 100 and height 20 has bottom 119,
    // so the dialog starts at 120.
    QPoint ecke(feld.left(), feld.bottom() + 1);
    if (!bester)
        return ecke;
    const QRect work = bester->rcWork.isEmpty() ? bester->rcMonitor : bester->rcWork;
    // With a work area of rows 0 to 1039, a field at top 1000 of height 20 and a dialog 200 high,
    // 1020 + 200 exceeds 1040, so the dialog goes above, to 800.
    if (qint64(ecke.y()) + groesse.height() > qint64(work.bottom()) + 1)
        ecke.setY(feld.top() - groesse.height());
    // Wholly inside the work area; a dialog larger than it keeps its top-left corner inside.
    const int x = std::max(work.left(), std::min(ecke.x(), work.right() + 1 - groesse.width()));
    // The outer max decides last, so the top edge wins: a dialog 1200 high in rows 0 to 1039 gets
    // -160 from the min and then 0.
    const int y = std::max(work.top(), std::min(ecke.y(), work.bottom() + 1 - groesse.height()));
    return { x, y };
}

void CDlgKalender::InitDialog()
{
    QDate datum = ParseDatum(m_strDatum);
    if (!datum.isValid())
        datum = QDate::currentDate();
    m_pKalender->setSelectedDate(datum);
    // Called directly, because the calendar signals only a real change: if the date is already
    // selected, as today is in a new calendar, text and caption would not be set.
    uebernehmen(datum);
    if (!m_rect.isEmpty()) {
        // The size must be settled before the position is computed from it.
        adjustSize();
        move(Platzierung(m_rect, frameGeometry().size().expandedTo(size()), CUtilUmgebung::GetMonitorList()));
    }
}

int CDlgKalender::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgKalender::accept()
{
    uebernehmen(m_pKalender->selectedDate());
    QDialog::accept();
}

void CDlgKalender::uebernehmen(const QDate& datum)
{
    if (!datum.isValid())
        return;
    m_strDatum = FormatDatum(datum);
    setWindowTitle(m_strDatum);
}
