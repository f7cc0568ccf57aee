#pragma once
// How the presentation library attaches to the main window: the shell calls AttachPresentation
// once at start-up (from its one list of feature libraries, shell/start/Features.cpp), as it calls
// AttachAdmin, and keeps the returned object for the window's life. So far the library offers
// the transition test of the settings sheet's slide-show page; its commands (slide shows,
// picture and film windows, ...) attach here as they are built, through `befehle`.
//
// GUI thread only.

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

/// Attaches the presentation library's commands and what it builds for the settings sheet (the
/// slide-show page's transitions and their test). The three interfaces must outlive the result.
std::unique_ptr<CPresentationBefehle> AttachPresentation(
    IRahmenDienste& rahmen, IBefehlsAnschluss& befehle, IEinstellungenAnschluss& einstellungen);
