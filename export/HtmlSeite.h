#pragma once
// CHtmlSeite: the base of the gallery sheet's pages. Beside what every settings page does, a
// gallery page
// - writes its values through Setze: into the sheet's overlay of [HTML] (which the run reads, so a
//   run uses what the pages show even when the INI file is read-only) and into the INI file when
//   it is writable;
// - writes its block of the settings file (Schreibe, the values as the controls show them) and
//   reads it back in two steps (Lies): first every field is read and checked, with nothing on the
//   page changed; only when the whole file was read does the sheet run what Lies handed back,
//   which puts the values into the controls;
// - offers colour buttons with a swatch beside them.
//
// Owned by the sheet. GUI thread only.

#include "export/HtmlEinstellungen.h"
#include "platform/values/ColorRef.h"
#include "ui/param/ParamSeite.h"

#include <functional>

class CTobArchiv;
class QLabel;

class CHtmlSeite : public CParamSeite
{
    Q_OBJECT

public:
    CHtmlSeite(int nTemplate, QString strCaption, const ParamDienste& dienste, HtmlWerte& werte,
        QWidget* parent = nullptr);
    ~CHtmlSeite() override;

    /// Writes the page's block of the settings file: the values as the controls show them.
    virtual void Schreibe(CTobArchiv& ar) = 0;
    /// Reads the page's block without changing the page. True with `setzen` holding what puts the
    /// read values into the controls; false when the block is damaged.
    virtual bool Lies(CTobArchiv& ar, std::function<void()>& setzen) = 0;
    /// After a settings file was loaded: the page counts as changed by the user.
    void AlsGeladenMarkieren();

    /// Reads a block's version; only version 1 is known.
    static bool LiesVersion(CTobArchiv& ar);

protected:
    /// Writes a value of [HTML]: into the overlay, and into the INI file when it is writable.
    void Setze(const SettingsKeys::IntKey& key, int nWert);
    void Setze(const SettingsKeys::TextKey& key, const QString& strWert);
    void Setze(const QString& strKey, const QString& strWert);
    /// Only into the overlay (a value another control writes to the INI file itself).
    void SetzeNurLauf(const SettingsKeys::IntKey& key, int nWert);

    /// A colour button (control `nKnopf`) and its swatch (control `nFeld`) for `farbe`: a click
    /// opens the colour dialog; a chosen colour is taken, shown and marks the page.
    QPushButton* FarbKnopf(int nKnopf, int nFeld, const QString& strText, ColorRef& farbe, QLabel*& pFeld);
    /// Shows `farbe` in swatch `pFeld`.
    static void ZeigeFarbe(QLabel* pFeld, ColorRef farbe);

private:
    HtmlWerte& m_werte;
};
