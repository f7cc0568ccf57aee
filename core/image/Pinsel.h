#pragma once
// The user's brushes: one small record (BRUSHDATEN) of two colours, a brush type and a
// texture number, its profile text, and the QBrush it stands for over a rectangle.
//
// Brush types: 0 rectangle path gradient (centre colour 1, outline colour 2), 1-4 linear
// gradients (horizontal, vertical, forward and backward diagonal, repeating beyond the
// rectangle), 5 four-corner path gradient (corners 1, 2, 1, 2 clockwise from top left, centre
// the channel mean), 6 solid colour 1, 7 solid colour 2, 8 built-in texture Param, 9 no brush;
// every other value is solid colour 1.
//
// Qt has no path gradients, so types 0 and 5 are rendered here into an image over the
// rectangle and handed out as a texture brush placed on it. Within one triangle of the
// gradient a row's colour is linear, so each row is three runs of fixed-point steps between
// exactly computed ends (within 1 of the per-pixel formula in every channel). The last few
// rendered gradients are kept by size and colours, so a background painted again costs no
// new rendering. Any thread may call these functions (the batch conversion draws its text
// boxes on its worker); the kept gradients are guarded by a mutex.

#include "core/ini/SettingsKeys.h"
#include "platform/values/ColorRef.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QImage>
#include <optional>

class PrivateProfile;
class QPainter;

struct BRUSHDATEN
{
    Argb Farbe1 { 0xFF000000u };
    Argb Farbe2 { 0xFF000000u };
    qint32 Param = 0; ///< texture number (type 8 only)
    qint32 Typ = 6;

    /// The record a settings key's default stands for (texture number 0).
    static BRUSHDATEN fromDefault(const SettingsKeys::BrushDefault& d);
    friend bool operator==(const BRUSHDATEN&, const BRUSHDATEN&) = default;
};

class CPinsel
{
public:
    CPinsel() = delete;

    /// Loads (`laden` true) or saves the record as the profile text "c1,c2,type,param" (signed
    /// decimals, type before texture number). Loading an empty or missing value returns false
    /// and leaves `daten` as it was; fields that are missing, not numbers or too long read as
    /// their leading integer wrapped to 32 bits, as the INI engine reads numbers (0 when there
    /// is none). Saving returns true also when the file is read-only (the write is then a
    /// silent no-op).
    static bool ReadWriteBRUSHDATEN(
        bool laden, BRUSHDATEN* daten, PrivateProfile& ini, const QString& section, const QString& key);
    /// The same on the program INI (CIniFile::ProgramProfile); without one, loading returns
    /// false and saving writes nothing.
    static bool ReadWriteBRUSHDATEN(
        bool laden, BRUSHDATEN* daten, const QString& section, const QString& key);
    /// The profile text of `daten`.
    static QString BrushDatenString(const BRUSHDATEN& daten);

    /// The brush of `daten` laid out over `rect` (caller coordinates); nothing for type 9.
    /// Solid and texture brushes ignore the rectangle; a gradient over an empty rectangle
    /// is solid colour 1.
    static std::optional<QBrush> CreateBrush(const BRUSHDATEN& daten, const QRect& rect);
    /// Fills `rect` with the brush of `daten`, as fillRect with CreateBrush would; false (and
    /// nothing painted) for type 9. The path gradients (types 0 and 5) are linear on each of the
    /// four triangles between the centre and two neighbouring corners, so they are painted as
    /// four linear fills: no picture of the rectangle's size is made, a full-screen background
    /// costs about what a linear gradient does, and the painter's scale is followed exactly.
    static bool Fuellen(QPainter& painter, const BRUSHDATEN& daten, const QRect& rect);

    /// Resource id of texture `textur`, 0 when there is no such texture.
    static int GetTexturResourceID(int textur);
    /// Row of texture `textur` in the chooser's order, -1 when there is none.
    static int GetTexturIndex(int textur);
    /// Number of built-in textures and the texture number of row `index` (0 outside).
    static int TexturAnzahl();
    static int TexturNummer(int index);
    /// The picture of resource `resourceId`: a "TEXTUR" resource when the program has one,
    /// else the built-in painting; null for an id that is no texture.
    static QImage LoadTextur(int resourceId);

    /// Per-channel mean of two colours, rounded down (the centre of type 5).
    static Argb Mittelwert(Argb a, Argb b);
};
