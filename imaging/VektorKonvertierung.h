#pragma once
// Turning a vector picture (WMF, EMF) into a bitmap of a chosen size and background, as the
// conversion options (imaging/DlgKonvertToBitmap) ask: the read-and-convert dialog does it for
// every metafile of a folder, the editing dialogs for a metafile they are to work on.
//
// The metafile is drawn by the metafile child (platform/wmf) right at the size it gets in the
// bitmap, never at its natural size and scaled afterwards, so lines and text stay sharp at any
// size. Every pixel the drawing leaves not fully opaque becomes the background colour.
// Any thread; each conversion runs the child twice (size, then drawing) and waits for it.

#include "platform/values/ColorRef.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QImage>

namespace VektorKonvertierung {

/// The bitmap's size for a picture of `natuerlich` size and the chosen box `wahl`: with
/// `bOriginal` a picture that fits the box on both sides keeps its own size; otherwise it is
/// fitted into the box, aspect kept (ScaleToFit), each side at least 1. Invalid for an empty picture or box.
QSize ZielGroesse(QSize natuerlich, QSize wahl, bool bOriginal);

/// The metafile in `data` as an opaque ARGB bitmap of ZielGroesse on `hintergrund`; null when
/// it cannot be drawn. `natuerlich` is its natural size (WmfBild::NaturalSize).
QImage Konvertiere(const QByteArray& data, QSize natuerlich, QSize wahl, bool bOriginal, Argb hintergrund);

} // namespace VektorKonvertierung
