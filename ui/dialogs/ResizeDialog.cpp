#include "ui/dialogs/ResizeDialog.h"

#include <QtGui/QResizeEvent>

namespace {

// One edge: its registered position plus the share of the size change. The product is a
// 32-bit signed integer and the division truncates toward zero, as the stored tables were
// written for.
int verschiebe(int kante, std::int32_t delta, std::uint8_t prozent)
{
    const std::int32_t produkt = delta * static_cast<std::int32_t>(prozent);
    return kante + static_cast<int>(produkt / 100);
}

} // namespace

CResizeDialog::CResizeDialog(QWidget* parent)
    : QDialog(parent)
{
}

CResizeDialog::~CResizeDialog() = default;

void CResizeDialog::InitResize(const RESIZE_EINTRAG* table, int count)
{
    m_registriert.clear();
    m_startGroesse = size();
    if (!table)
        return;

    // Candidates for group rows: the direct child widgets in creation order (see the header
    // for why nested widgets stay out).
    QList<QWidget*> fensterListe;
    for (QObject* kind : children()) {
        if (kind->isWidgetType()) {
            auto* w = static_cast<QWidget*>(kind);
            if (!w->isWindow())
                fensterListe.append(w);
        }
    }

    for (int i = 0; count == -1 || i < count; ++i) {
        const RESIZE_EINTRAG* regel = table + i;
        if (regel->nId == 0)
            break;
        auto* steuer = findChild<QWidget*>(QStringLiteral("ctl_%1").arg(regel->nId));
        if (!steuer)
            continue;
        if (!regel->bGruppe) {
            registriere(regel, steuer);
            continue;
        }
        const QRect gruppe(steuer->mapTo(this, QPoint(0, 0)), steuer->size());
        for (QWidget* w : std::as_const(fensterListe)) {
            const QRect r(w->mapTo(this, QPoint(0, 0)), w->size());
            if (!r.isEmpty() && gruppe.contains(r))
                registriere(regel, w);
        }
    }

    if (!m_registriert.isEmpty())
        setMinimumSize(m_startGroesse);
}

void CResizeDialog::registriere(const RESIZE_EINTRAG* regel, QWidget* widget)
{
    m_registriert.append(Registriert { *regel, widget->geometry(), widget });
}

void CResizeDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    wendeRegelnAn();
}

void CResizeDialog::wendeRegelnAn()
{
    if (m_registriert.isEmpty())
        return;
    const std::int32_t dx = width() - m_startGroesse.width();
    const std::int32_t dy = height() - m_startGroesse.height();

    for (const Registriert& eintrag : std::as_const(m_registriert)) {
        QWidget* w = eintrag.pWidget.data();
        if (!w)
            continue;
        const RESIZE_EINTRAG& regel = eintrag.regel;
        // Edges as the tables count them: right and bottom lie just outside the control.
        const QRect& alt = eintrag.rect;
        const int links = verschiebe(alt.x(), dx, regel.nLinks);
        const int oben = verschiebe(alt.y(), dy, regel.nOben);
        const int rechts = verschiebe(alt.x() + alt.width(), dx, regel.nRechts);
        const int unten = verschiebe(alt.y() + alt.height(), dy, regel.nUnten);
        const QRect neu(links, oben, rechts - links, unten - oben);
        if (w->geometry() == neu)
            continue;
        w->setGeometry(neu);
        if (QWidget* eltern = w->parentWidget())
            eltern->update(neu);
    }
}
