#pragma once
// The five navigation buttons of the web gallery (previous, next, up, and disabled previous and
// next): drawn from the Navigation page's two brushes at its size, aliased on 32-bit ARGB
// pictures, and saved as JPEG at the encoder's default quality. The page's preview draws the
// same pictures.
//
// Pure drawing on the caller's pictures; any thread (CPinsel guards its own cache).

#include "core/image/Pinsel.h"

#include <QtCore/QString>
#include <QtGui/QImage>
#include <array>

class QPainter;

/// What the buttons are drawn from: the page's size (16-90 each) and brushes.
struct HtmlNavKnopfDaten
{
    int nBreite = 32;
    int nHoehe = 32;
    BRUSHDATEN hintergrund; ///< NavHG
    BRUSHDATEN pfeil; ///< NavVG
};

/// The file names of the five buttons, in drawing order: left, right, up, left disabled, right
/// disabled.
inline constexpr std::array<const char*, 5> kHtmlNavDateien
    = { "navbtnl.jpg", "navbtnr.jpg", "navbtno.jpg", "navbtnld.jpg", "navbtnrd.jpg" };

/// The face of one button on `painter` (w × h): type 1 right, 2 left, 3 up, 4 right disabled,
/// 5 left disabled. The disabled look uses grey brushes of the page brushes' types.
void ZeichneKnopf(QPainter& painter, const HtmlNavKnopfDaten& daten, int nTyp);

/// The 3-D border of one button: an outer white-and-black ring and an inner grey one, two of
/// each when both sides are at least 64.
void ZeichneRahmen(QPainter& painter, int nBreite, int nHoehe);

/// The five buttons in the order of kHtmlNavDateien, faces and borders drawn.
std::array<QImage, 5> ZeichneNavBilder(const HtmlNavKnopfDaten& daten);

/// Draws the five buttons and saves them into `strOrdner` (with a trailing "/") under the names
/// of kHtmlNavDateien; stops at the first failed save. True when all five were saved.
bool ErzeugeNavBilder(const QString& strOrdner, const HtmlNavKnopfDaten& daten);
