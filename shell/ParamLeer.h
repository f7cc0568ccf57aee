#pragma once
// CParamLeer: a page of the settings sheet whose controls are not built yet ("Dia Show",
// "Audio", "Vollbild", "Import"). It holds its place in the tab order, so the page indexes
// callers pass stay right, reads nothing and writes nothing. GUI thread only.

#include "shell/ParamSeite.h"

class CParamLeer : public CParamSeite
{
    Q_OBJECT

public:
    CParamLeer(
        int nTemplate, QString strCaption, const CParamAnschluss& anschluss, QWidget* parent = nullptr);
    ~CParamLeer() override;

protected:
    void OnInitDialog() override { }
};
