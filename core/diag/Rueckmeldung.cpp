#include "core/diag/Rueckmeldung.h"

#include "resources/StringTable.h"

#include <cstring>

namespace {
CRueckmeldung* g_pRueckmeldung = nullptr;
} // namespace

int CRueckmeldung::ProgMessageBox(int art, const QString&)
{
    switch (art) {
    case ART_FEHLER:
    case ART_AUSRUFEZEICHEN:
    case ART_INFORMATION:
        return IDOK;
    case ART_JA_NEIN:
        return IDNO;
    case ART_JA_NEIN_ABBRECHEN:
        return IDCANCEL;
    default:
        return 0;
    }
}

void CRueckmeldung::ShowSystemFehler(int errnoValue)
{
    ProgMessageBox(ART_FEHLER, QString::fromLocal8Bit(std::strerror(errnoValue)));
}

CRueckmeldung::Antwort CRueckmeldung::FrageJaNeinAbbrechen(const QString& text)
{
    switch (ProgMessageBox(ART_JA_NEIN_ABBRECHEN, text)) {
    case IDYES:
        return Ja;
    case IDNO:
        return Nein;
    default:
        return Abbrechen;
    }
}

CRueckmeldung& Rueckmeldung()
{
    static CRueckmeldung s_still;
    return g_pRueckmeldung ? *g_pRueckmeldung : s_still;
}

void SetRueckmeldung(CRueckmeldung* p)
{
    g_pRueckmeldung = p;
}

int ProgMessageBox(int art, int stringId, std::initializer_list<FormatArg> args)
{
    return Rueckmeldung().ProgMessageBox(art, StringTable::format(stringId, args));
}
