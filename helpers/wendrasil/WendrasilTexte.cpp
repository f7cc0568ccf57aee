#include "helpers/wendrasil/WendrasilTexte.h"

using namespace Qt::StringLiterals;

QString WendrasilTexte::load(int nId)
{
    switch (nId) {
    case TXT_FEHLER:
        return u"Fehler"_s;
    case TXT_NICHT_AKTUALISIERBAR:
        return u"Programm kann nicht aktualisiert werden."_s;
    case TXT_KOPIERFEHLER:
        return u"Fehler beim Kopieren von:\n%1\nnach\n%2"_s;
    case TXT_NICHT_GEOEFFNET:
        return u"Datei: %1\nkann nicht geöffnet werden.\n\n%2"_s;
    case TXT_NICHT_GELOESCHT:
        return u"Datei: %1\nkann nicht gelöscht werden."_s;
    case TXT_LOESCHEN:
        return u"Löschen ..."_s;
    case TXT_KOPIEREN:
        return u"Kopieren ..."_s;
    case TXT_PROZENT:
        return u"%1%"_s;
    default:
        return {};
    }
}
