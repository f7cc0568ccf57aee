#pragma once
// CHtmlPageNavigationEx: page "Erweiterte Navigation" (dialog 224) of the gallery sheet: up to five
// further navigation elements under the others (EX1 to EX5), each an image file or a text, with a
// cell width, a tooltip, a reference page and where it shows; and the height of the row between
// the two rows of elements (stored as text).
//
// A text, tooltip or reference page may not hold "|": the stored element separates its fields by
// it. Applying checks every image element: the file must exist and be a picture.
//
// Owned by the sheet. GUI thread only.

#include "export/HtmlEinstellungen.h"
#include "export/HtmlSeite.h"

#include <array>

class CEigenschaftsBlatt;

class CHtmlPageNavigationEx : public CHtmlSeite
{
    Q_OBJECT

public:
    CHtmlPageNavigationEx(
        CEigenschaftsBlatt& blatt, const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent = nullptr);
    ~CHtmlPageNavigationEx() override;

    bool OnApply() override;
    void Schreibe(CTobArchiv& ar) override;
    bool Lies(CTobArchiv& ar, std::function<void()>& setzen) override;

    /// The row of key "EX1" to "EX5" (0 to 4), -1 for another name.
    static int NavExIndex(const QString& strKey);
    /// Puts `ex` into row `nZeile`.
    void NavExSetzen(int nZeile, const HTMLNAVEX& ex);
    /// The element row `nZeile` shows (the image size stays 0).
    HTMLNAVEX NavExHolen(int nZeile) const;
    /// Checks the image elements; on an error the sheet shows this page, the row's text edit has
    /// the focus and the result is false.
    bool PruefeBilder();

protected:
    void OnInitDialog() override;

private:
    struct Zeile
    {
        QCheckBox* pAlsText = nullptr;
        QLineEdit* pBreite = nullptr;
        QLineEdit* pText = nullptr;
        QLineEdit* pTooltip = nullptr;
        QLineEdit* pReferenz = nullptr;
        QCheckBox* pBild = nullptr;
        QCheckBox* pMiniatur = nullptr;
    };

    CEigenschaftsBlatt& m_blatt;
    QLineEdit* m_pHoehe = nullptr;
    std::array<Zeile, 5> m_zeilen;
};
