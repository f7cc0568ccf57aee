/*
 * Maps command numbers to menu pictures through one fixed table and draws those pictures. The
 * table decides whether a command has a picture and which picture number stands for its state,
 * while the pixels come from CBefehlsSymbole. MenuIcon builds a QIcon and Zeichne paints straight
 * into a rectangle; for a command the table lacks, the first returns an empty icon and the second
 * paints nothing.
 */
#include "shell/MenuSymbole.h"

#include "shell/BefehlsSymbole.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace {

constexpr CMenuSymbole::ZEILE kTabelle[CMenuSymbole::kZeilen] = {
    { 0, 0, 0 },
    { 32880, 380, 381 },
    { 32881, 382, 383 },
    { 32774, 384, 385 },
    { 32779, 386, 387 },
    { 32865, 388, 389 },
    { 32866, 390, 391 },
    { 57609, 392, 393 },
    { 32841, 394, 395 },
    { 32776, 396, 397 },
    { 32916, 398, 399 },
    { 32777, 400, 401 },
    { 32795, 402, 403 },
    { 32807, 404, 405 },
    { 32792, 406, 407 },
    { 32813, 408, 409 },
    { 32773, 410, 411 },
    { 32780, 412, 413 },
    { 32809, 414, 415 },
    { 32914, 416, 417 },
    { 32904, 418, 419 },
    { 32844, 420, 421 },
    { 32783, 422, 423 },
    { 32784, 424, 425 },
    { 32785, 426, 427 },
    { 32786, 428, 429 },
    { 57664, 430, 431 },
    { 57669, 432, 433 },
    { 32775, 434, 435 },
    { 32793, 436, 437 },
    { 32772, 438, 439 },
    { 32832, 440, 441 },
    { 32859, 442, 443 },
    { 32806, 444, 445 },
    { 32932, 446, 447 },
    { 32926, 448, 449 },
    { 32966, 450, 451 },
};

const CMenuSymbole::ZEILE* finde(unsigned nID)
{
    // Row 0 of the table carries the number 0, so without this test 0 would be found as a command.
    if (nID == 0)
        return nullptr;
    for (const CMenuSymbole::ZEILE& z : kTabelle)
        if (z.nID == nID)
            return &z;
    return nullptr;
}

constexpr int kKante = 16;

} // namespace

CMenuSymbole::ZEILE CMenuSymbole::Zeile(int i)
{
    return i >= 0 && i < kZeilen ? kTabelle[i] : ZEILE { 0, 0, 0 };
}

bool CMenuSymbole::HatSymbol(unsigned nID)
{
    return finde(nID) != nullptr;
}

// An unknown command gives 0 for every nArt. For a known one, ART_HAT gives just 1, and an nArt
// outside the three cases gives nID back.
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
        // A row without a picture of its own for the off state falls back to the on picture.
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
    // Pixmaps of 16 and 32 pixels, tagged with ratios 1 and 2, both measure 16 logical units.
    for (const qreal dpr : { 1.0, 2.0 }) {
        const int n = qRound(kKante * dpr);
        QPixmap an = symbol.pixmap(QSize(n, n), QIcon::Normal);
        an.setDevicePixelRatio(dpr);
        icon.addPixmap(an, QIcon::Normal);
        QPixmap aus(n, n);
        aus.fill(Qt::white);
        {
            // The block ends the painter before the pixmap is changed and copied into the icon.
            QPainter p(&aus);
            p.drawPixmap(0, 0, symbol.pixmap(QSize(n, n), QIcon::Disabled));
        }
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
    // White appears only when the command is both off and not highlighted.
    painter.fillRect(bereich, (!bAn && !bHervorgehoben) ? QColor(Qt::white) : menuFarbe);
    const QIcon symbol = CBefehlsSymbole::Symbol(nID);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // At a device ratio of 1.5 this asks for 24 pixels.
    const int n = qRound(kKante * dpr);
    QPixmap bild = symbol.pixmap(QSize(n, n), bAn ? QIcon::Normal : QIcon::Disabled);
    bild.setDevicePixelRatio(dpr);
    painter.drawPixmap(bereich.topLeft(), bild);
}
