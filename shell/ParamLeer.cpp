/*
 * Hands the constructor's arguments on to CParamSeite and builds no controls.
 */
#include "shell/ParamLeer.h"

CParamLeer::CParamLeer(int nTemplate, QString strCaption, const CParamAnschluss& anschluss, QWidget* parent)
    : CParamSeite(nTemplate, std::move(strCaption), anschluss, parent)
{
}

CParamLeer::~CParamLeer() = default;
