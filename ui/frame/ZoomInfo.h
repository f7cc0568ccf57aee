#pragma once
// ZOOM_INFO: how a single picture is scaled, as the zoom bar of the main window describes it
// (CMyDialogBarZoom::GetZoomInfo) and the picture view and the full-screen window apply it. A
// plain value, here in the widget kit so that the feature libraries can take it without the
// shell.

#include <QtCore/QtGlobal>

/// The zoom a single picture is drawn with (CMyDialogBarZoom::GetZoomInfo). The flags are 1
/// exactly when the zoom mode of the same name is chosen, else 0; the scale is
/// nZaehler : nNenner (2 : 1 doubles the picture).
struct ZOOM_INFO
{
    /// Belongs to the caller: the bar neither sets nor reads it.
    qint32 nReserviert = 0;
    qint32 bOriginalMaxBildschirm = 0; // "Originalgröße max. Bildschirm"
    qint32 bFenster = 0; // "An Fenster anpassen"
    qint32 bFensterhoehe = 0; // "An Fensterhöhe anpassen"
    qint32 bFensterbreite = 0; // "An Fensterbreite anpassen"
    qint32 bGekachelt = 0; // "Originalgröße gekachelt"
    qint32 nZaehler = 1;
    qint32 nNenner = 1;
};
