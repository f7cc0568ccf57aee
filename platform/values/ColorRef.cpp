/*
 * Converts a QColor of any colour model to RGB, then packs 0xAARRGGBB.
 */
#include "platform/values/ColorRef.h"

Argb Argb::fromQColor(const QColor& c)
{
    QColor rgb = c.toRgb();
    return Argb((quint32(rgb.alpha()) << 24) | (quint32(rgb.red()) << 16) | (quint32(rgb.green()) << 8)
        | quint32(rgb.blue()));
}
