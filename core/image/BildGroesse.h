#pragma once
// The size rules of the picture conversions: the import's conversion, the batch conversion and
// the caption box of the batch conversion compute the size of a converted picture here, so the
// rules are written once.
//
// Pure functions of their arguments; any thread.

#include <QtCore/QSize>

/// The size a picture of `groesse` gets: `prozent` when not -1 (integer percent of each side,
/// truncating), else the `breite` x `hoehe` box when `breite` is not -1 (aspect kept, enlarging
/// as well as shrinking, ScaleToFit), else unchanged.
QSize KonvertierteGroesse(const QSize& groesse, int prozent, int breite, int hoehe);

/// The size rule "Bilder für DVD": the height becomes 1430 and the width
/// (width × 1430 / height) × 540 / 590, integer arithmetic in that order (each division
/// truncating right after its multiplication). A size whose height is not positive is left
/// unchanged and gives false.
bool CalcDvdSize(QSize& groesse);
