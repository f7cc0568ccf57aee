/*
 * Answers which commands have a menu icon and produces its picture. The command table is filtered
 * once into a list of icon rows, and the lookups by id go through finde, so they agree on which
 * commands count. Pictures come from CBefehlsSymbole and are either packed into a QIcon or painted
 * straight onto a menu item.
 */
#include "shell/frame/MenuSymbole.h"

#include "shell/befehle/BefehlsSymbole.h"
#include "shell/befehle/BefehlsTabelle.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace {

/// The commands with a menu icon pair, in order of their ids; row 0 stays all zeros.
const QList<CMenuSymbole::ZEILE>& tabelle()
{
    // Built on the first call and kept until the program ends, so the pointers finde returns into
    // it stay valid. A later change to the command table would not show up here.
    static const QList<CMenuSymbole::ZEILE> zeilen = [] {
        QList<CMenuSymbole::ZEILE> liste { { 0, 0, 0 } };
        for (const BEFEHL_ZEILE& z : CBefehlsTabelle::Zeilen())
            if (z.nSymbol != 0)
                liste.append({ z.nID, z.nSymbol, z.nSymbolAus });
        return liste;
    }();
    return zeilen;
}

const CMenuSymbole::ZEILE* finde(unsigned nID)
{
    // Without this test the id 0 could match the all-zero row 0.
    if (nID == 0)
        return nullptr;
    // The command table is asked first, so the linear search below runs only for commands that do
    // have a symbol.
    const BEFEHL_ZEILE* pZeile = CBefehlsTabelle::Zeile(nID);
    if (!pZeile || pZeile->nSymbol == 0)
        return nullptr;
    for (const CMenuSymbole::ZEILE& z : tabelle())
        if (z.nID == nID)
            return &z;
    return nullptr;
}

constexpr int kKante = 16;

} // namespace

CMenuSymbole::ZEILE CMenuSymbole::Zeile(int i)
{
    const QList<ZEILE>& zeilen = tabelle();
    // An index out of range gives the same zeros as row 0, so callers can't tell the two apart.
    return i >= 0 && i < zeilen.size() ? zeilen[i] : ZEILE { 0, 0, 0 };
}

bool CMenuSymbole::HatSymbol(unsigned nID)
{
    return finde(nID) != nullptr;
}

unsigned CMenuSymbole::SymbolId(unsigned nID, int nArt)
{
    const ZEILE* pZeile = finde(nID);
    if (!pZeile)
        return 0;
    switch (nArt) {
    case ART_HAT:
        return 1;
    case ART_AN:
        return pZeile->nSymbol;
    case ART_AUS:
        // A row without a disabled number falls back to the enabled one: nSymbol 12 with
        // nSymbolAus 0 gives 12.
        return pZeile->nSymbolAus ? pZeile->nSymbolAus : pZeile->nSymbol;
    default:
        return nID;
    }
}

QIcon CMenuSymbole::MenuIcon(unsigned nID)
{
    if (!HatSymbol(nID))
        return {};
    const QIcon symbol = CBefehlsSymbole::Symbol(nID);
    QIcon icon;
    for (const qreal dpr : { 1.0, 2.0 }) {
        const int n = qRound(kKante * dpr);
        QPixmap an = symbol.pixmap(QSize(n, n), QIcon::Normal);
        an.setDevicePixelRatio(dpr);
        icon.addPixmap(an, QIcon::Normal);
        QPixmap aus(n, n);
        aus.fill(Qt::white);
        {
            // The inner block ends the painter before the pixmap is changed further and copied
            // into the icon.
            QPainter p(&aus);
            p.drawPixmap(0, 0, symbol.pixmap(QSize(n, n), QIcon::Disabled));
        }
        // Set only after painting, so the painter above works in the pixmap's own pixels.
        aus.setDevicePixelRatio(dpr);
        icon.addPixmap(aus, QIcon::Disabled);
    }
    return icon;
}

void CMenuSymbole::Zeichne(QPainter& painter, const QRect& bereich, unsigned nID, bool bAn,
    bool bHervorgehoben, const QColor& menuFarbe)
{
    if (!HatSymbol(nID))
        return;
    painter.fillRect(bereich, (!bAn && !bHervorgehoben) ? QColor(Qt::white) : menuFarbe);
    const QIcon symbol = CBefehlsSymbole::Symbol(nID);
    // The picture is requested in device pixels: a ratio of 1.5 asks for 24 x 24. A painter
    // without a device counts as ratio 1.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int n = qRound(kKante * dpr);
    QPixmap bild = symbol.pixmap(QSize(n, n), bAn ? QIcon::Normal : QIcon::Disabled);
    bild.setDevicePixelRatio(dpr);
    painter.drawPixmap(bereich.topLeft(), bild);
}
