/*
 * Receives requests made around program start. ZeigeKurzhilfe passes its request on to the main
 * window; the other functions write a debug message and change nothing else, and those with a
 * result return 0 or false.
 */
#include "shell/StartAnschluss.h"

#include "core/diag/Debug.h"
#include "shell/KorvinaxApp.h"
#include "shell/MainFrame.h"

int StartAnschluss::Update(const QString& strOrdner)
{
    // The UTF-8 buffer behind qUtf8Printable lives only until the end of this statement.
    DEBUG_MELDUNG("Update aus \"%s\": Die Aktualisierung ist nicht eingebaut, das Programm startet",
        qUtf8Printable(strOrdner));
    return 0;
}

void StartAnschluss::VerknuepfeExterneDatenbanken(
    const QString& strOrdner, const QString& strGruppe, bool bReadOnly)
{
    DEBUG_MELDUNG(
        "Externe Datenbanken in \"%s\" (Gruppe \"%s\", schreibgeschützt %d): Verknüpfen ist nicht eingebaut",
        qUtf8Printable(strOrdner), qUtf8Printable(strGruppe), int(bReadOnly));
}

void StartAnschluss::StarteLogo()
{
    DEBUG_MELDUNG("Logo: Die Textansicht ist nicht eingebaut");
}

bool StartAnschluss::AktiviereVollbild()
{
    DEBUG_MELDUNG("Vollbild: Das Vollbildfenster ist nicht eingebaut");
    return false;
}

void StartAnschluss::ZeigeBilddateien(const QStringList& dateien)
{
    // The cast matches %d, since size() returns a wider type than int on 64-bit systems.
    DEBUG_MELDUNG("%d Bilddateien der Kommandozeile: Das Anzeigen ist nicht eingebaut", int(dateien.size()));
}

void StartAnschluss::ZeigeKurzhilfe()
{
    CKorvinaxApp* pApp = CKorvinaxApp::Instance();
    // Does nothing while the application object or its main window does not exist.
    if (pApp && pApp->Hauptfenster())
        pApp->Hauptfenster()->ZeigeKurzhilfe();
}

void StartAnschluss::ErzeugeKommunikation(QWidget&)
{
    DEBUG_MELDUNG("Kommunikation: Das Fenster ist nicht eingebaut");
}
