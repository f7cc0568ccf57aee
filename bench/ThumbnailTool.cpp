// korvinax_thumbnail_tool <picture> <thumbnail.jpg>
//
// Makes the thumbnail of one picture file the way the program does (CBild, fitted into
// 200 x 200) and writes it as a JPEG. It exists so that bench/run-thumbnails can time
// a whole process of ours against `vipsthumbnail -s 200`, start-up included.

#include "core/record/Bild.h"

#include <QtGui/QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: %s <Bild> <Miniaturbild.jpg>\n", argv[0]);
        return 2;
    }
    // No application object: the picture readers work without one, and the point is a
    // start-up as short as the outside tool's.
    CBild bild;
    bild.SetText(QString::fromLocal8Bit(argv[1]), CBild::TEXT_DATEINAME);
    bild.CreateThumbnail();
    if (!bild.HasThumbnail()) {
        std::fprintf(stderr, "Kein Miniaturbild: %s\n", argv[1]);
        return 1;
    }
    return bild.GetThumbnail()->save(QString::fromLocal8Bit(argv[2]), "JPEG", 75) ? 0 : 1;
}
