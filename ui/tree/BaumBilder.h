#pragma once
// The 13 item pictures of CNeuTreeCtrl, 16 x 16 pixels, painted by code and opaque (no mask,
// the white background is part of each picture):
//   0  folder (bitmap 236)            1  open folder, shown while selected (237)
//   2-9 leaf kinds by item flags & 7 (241, 242, 239, 240, 252, 250, 253, 251)
//   10 folder of the second set (256) 11 its open folder (258)   12 its leaf (257)
// Each comes out the same, pixel for pixel, on every call (no anti-aliasing, no fonts), so
// tests may tell them apart. GUI thread (QPixmap).

#include <QtGui/QIcon>
#include <QtGui/QImage>

class CBaumBilder
{
public:
    static constexpr int kAnzahl = 13;
    static constexpr int kGroesse = 16;
    /// Index of the first picture of the second set.
    static constexpr int kBildBasis = 10;

    /// Picture `index` (0 to 12); null outside.
    static QImage Bild(int index);
    /// The bitmap number picture `index` stands for; 0 outside.
    static int BitmapId(int index);
    /// An icon showing `normal`, and `selektiert` while its item is selected.
    static QIcon Icon(int normal, int selektiert);

private:
    static QImage Ordner(QRgb hell, QRgb dunkel, bool offen);
    static QImage Blatt(int art);
};
