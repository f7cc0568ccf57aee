#pragma once
// CParamThumbnail: page 5 "Miniaturbilder" of the settings sheet: the thumbnail size index of
// [Thumbnail] Size as 13 radio buttons (1104 = index 0, 200 x 200, down to 1116 = index 12,
// 25 x 25; StartupDecisions::GetThumbnailSize).
//
// A stored index outside 0-12 stands for 100 x 100, so the page then selects the button of
// index 3, as the zoom bar does. Applying a changed choice writes the key, sets the program's
// cell edge, lets the zoom bar move its slider and, when the picture view shows a grid of a
// non-empty list, sends hint 11 so the grid is laid out again at once.
//
// GUI thread only.

#include "shell/param/ParamAnschluss.h"
#include "ui/param/ParamSeite.h"

class QButtonGroup;
class QRadioButton;

class CParamThumbnail : public CParamSeite
{
    Q_OBJECT

public:
    explicit CParamThumbnail(const CParamAnschluss& anschluss, QWidget* parent = nullptr);
    ~CParamThumbnail() override;

    bool OnApply() override;

    /// The chosen size index (-1 before the page was shown).
    int GetIndex() const;
    QRadioButton* Knopf(int nIndex) const;

protected:
    void OnInitDialog() override;

private:
    // The sheet's attachment, which outlives the page.
    const CParamAnschluss& m_param;
    void OnGroesse();

    QButtonGroup* m_pGroesse = nullptr;
};
