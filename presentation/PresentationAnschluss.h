#pragma once
// How the presentation library attaches to the main window: the shell calls AttachPresentation
// once at start-up (from its one list of feature libraries, shell/start/Features.cpp), as it calls
// AttachAdmin, and keeps the returned object for the window's life. So far the library offers
// three pages of the settings sheet ("Dia Show" with the transition test, "Audio", "Vollbild");
// its commands (slide shows,
// picture and film windows, ...) attach here as they are built, through `befehle`.
//
// GUI thread only.

#include "presentation/ParamDiaShow.h"

#include <memory>

class IBefehlsAnschluss;
class IEinstellungenAnschluss;
class IRahmenDienste;

/// What the presentation library keeps while the main window lives (its windows, later).
class CPresentationBefehle
{
public:
    CPresentationBefehle() = default;
    CPresentationBefehle(const CPresentationBefehle&) = delete;
    CPresentationBefehle& operator=(const CPresentationBefehle&) = delete;
};

/// The slide-show page's transitions: the engine's table, the ids in use, the test dialog.
CParamDiaShow::Ueberblendungen DiaShowUeberblendungen();
/// Attaches the library's pages of the settings sheet: "Dia Show" (3), "Audio" (4),
/// "Vollbild" (6).
void AttachPresentationSeiten(IEinstellungenAnschluss& einstellungen);

/// Attaches the presentation library's commands and its settings pages
/// (AttachPresentationSeiten). The three interfaces must outlive the result.
std::unique_ptr<CPresentationBefehle> AttachPresentation(
    IRahmenDienste& rahmen, IBefehlsAnschluss& befehle, IEinstellungenAnschluss& einstellungen);
