#include "shell/start/StartAnschluss.h"

#include "core/diag/Debug.h"
#include "shell/ShellIds.h"
#include "shell/frame/MainFrame.h"
#include "shell/start/Features.h"
#include "shell/start/KorvinaxApp.h"
#include "shell/update/MyCommWndParent.h"
#include "shell/update/Update.h"
#include "shell/views/TextView.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;

int StartAnschluss::Update(const QString& strOrdner)
{
    // True: the updater runs and this instance ends; without the helper program built in,
    // Run says so and ends in a normal start. The help file beside the program is compared
    // too (a newer one is copied at once).
    CUpdate::Anschluss anschluss;
    if (const CKorvinaxApp* pApp = CKorvinaxApp::Instance())
        anschluss.strHilfe = pApp->GetHelpPfad();
    CUpdate update(std::move(anschluss));
    return update.Run(Res::IDR_WENDRASIL, u"PROGRAMM"_s, strOrdner) ? 1 : 0;
}

void StartAnschluss::VerknuepfeExterneDatenbanken(
    const QString& strOrdner, const QString& strGruppe, bool bReadOnly)
{
    ::VerknuepfeExterneDatenbanken(strOrdner, strGruppe, bReadOnly);
}

void StartAnschluss::StarteLogo()
{
    // The text pane's start message: the stored logo style runs.
    CKorvinaxApp* pApp = CKorvinaxApp::Instance();
    if (pApp && pApp->Hauptfenster() && pApp->Hauptfenster()->TextView())
        pApp->Hauptfenster()->TextView()->OnAnimation();
}

bool StartAnschluss::AktiviereVollbild()
{
    // The full-screen window is found by its name, as another program instance finds it.
    for (QWidget* pFenster : QApplication::topLevelWidgets()) {
        if (pFenster->objectName() == QLatin1String("MAIN_KORVINAX_VOLLBILD") && pFenster->isVisible()) {
            pFenster->raise();
            pFenster->activateWindow();
            return true;
        }
    }
    return false;
}

void StartAnschluss::ZeigeBilddateien(const QStringList& dateien)
{
    CKorvinaxApp* pApp = CKorvinaxApp::Instance();
    if (pApp && pApp->Hauptfenster())
        pApp->Hauptfenster()->OnShowFiles(dateien);
}

void StartAnschluss::ZeigeKurzhilfe()
{
    CKorvinaxApp* pApp = CKorvinaxApp::Instance();
    if (pApp && pApp->Hauptfenster())
        pApp->Hauptfenster()->ZeigeKurzhilfe();
}

void StartAnschluss::ErzeugeKommunikation(QWidget& rahmen)
{
    // The end the version-check program talks to; command 32968 finds it among the main
    // window's children.
    CMyCommWndParent::Anschluss anschluss;
    QStringList argumente = QCoreApplication::arguments();
    if (!argumente.isEmpty())
        argumente.removeFirst();
    anschluss.strArgumente = argumente.join(u' ');
    auto* pEnde = new CMyCommWndParent(std::move(anschluss), &rahmen);
    if (!pEnde->CreateMyWindow(&rahmen))
        DEBUG_MELDUNG("Kommunikation: Das Ende fuer das Versionsprogramm konnte nicht angelegt werden");
}
