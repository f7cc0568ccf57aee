#pragma once
// What the transition tests share: an environment whose clock, key poll, waiter, seed,
// memory budget and date of "now" the test sets by hand, and patterned pictures whose every pixel says where
// it came from.

#include "presentation/Ueberblendung.h"
#include "presentation/UeberblendungUmgebung.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <functional>
#include <memory>

namespace ueb_test {

/// The hand-driven surroundings of one engine. Keep the object alive as long as the engine:
/// the engine's functions refer to it.
struct FakeUmgebung
{
    qint64 jetzt = 1000; ///< the clock in ms
    int tastenAbfragen = 0; ///< key polls so far
    int escAbAbfrage = 0; ///< Esc is seen from this poll on (1-based; 0: never)
    int leertasteAbAbfrage = 0; ///< Space likewise
    QList<int> gewartet; ///< every wait asked for, in ms
    qint64 rechenzeit = 0; ///< the clock moves on by this much while the engine computes
    quint32 startwert = 42;
    qint64 budget = INT64_MAX;
    /// "Now" for the date effect of a picture without a date: fixed, so two runs a second
    /// apart draw the same text.
    COleDateTime datum { 2007, 12, 24, 18, 30, 5 };

    UeberblendungUmgebung umgebung()
    {
        UeberblendungUmgebung u;
        u.uhr = [this] { return jetzt; };
        u.tasten = [this](bool& esc, bool& space) {
            ++tastenAbfragen;
            esc = escAbAbfrage > 0 && tastenAbfragen >= escAbAbfrage;
            space = leertasteAbAbfrage > 0 && tastenAbfragen >= leertasteAbAbfrage;
        };
        u.warten = [this](int ms) {
            gewartet.append(ms);
            jetzt += ms;
        };
        // Asked once at the start of every computation: the computing time passes here.
        u.startwert = [this] {
            jetzt += rechenzeit;
            return startwert;
        };
        u.speicherBudget = [this] { return budget; };
        u.datumJetzt = [this] { return datum; };
        return u;
    }
};

/// Opaque, every pixel different: red from x, green from y, blue fixed per picture.
inline QImage Muster(int w, int h, int blau)
{
    QImage bild(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < w; ++x)
            zeile[x] = qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, blau);
    }
    return bild;
}

inline QImage AltesBild(int w, int h)
{
    return Muster(w, h, 30);
}
inline QImage NeuesBild(int w, int h)
{
    return Muster(w, h, 220);
}

/// Four flat quarters (red, green, blue, yellow from the top left, clockwise), so scaled and
/// turned drawings can be checked away from the edges.
inline QImage Viertel(int w, int h)
{
    QImage bild(w, h, QImage::Format_ARGB32_Premultiplied);
    const QRgb farben[4] = { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0) };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool rechts = x >= w / 2, unten = y >= h / 2;
            bild.setPixel(x, y, farben[unten ? (rechts ? 2 : 3) : (rechts ? 1 : 0)]);
        }
    }
    return bild;
}

inline CUeberblendung::Auftrag AuftragFuer(int id, int n, const QImage& alt, const QImage& neu)
{
    CUeberblendung::Auftrag a;
    a.nId = id;
    a.nFrames = n;
    a.bildAlt = alt;
    a.bildNeu = neu;
    a.nDauer = 1000;
    return a;
}

/// True when column range [x0, x1) of `frame` equals the same columns of `bild` in every row.
inline bool SpaltenGleich(const QImage& frame, const QImage& bild, int x0, int x1, int versatz = 0)
{
    for (int y = 0; y < frame.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (frame.pixel(x, y) != bild.pixel(x + versatz, y))
                return false;
    return true;
}

} // namespace ueb_test
