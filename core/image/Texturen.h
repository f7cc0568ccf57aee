#pragma once
// The program's own texture pictures, painted by code: wood, marble, paper, fabric and the
// like, each keyed by its resource id and at its fixed size. Every painting tiles seamlessly
// (its patterns repeat at the picture's width and height) and is the same on every run.
// Pure functions; any thread.

#include <QtCore/QSize>
#include <QtGui/QImage>

class CTexturen
{
public:
    CTexturen() = delete;
    /// The texture of resource `resourceId` (24-bit colour); null for an id that is none.
    static QImage Paint(int resourceId);
    /// Its size; empty for an id that is no texture.
    static QSize Size(int resourceId);
};
