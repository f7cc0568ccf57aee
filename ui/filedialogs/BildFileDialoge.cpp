/*
 * Shows the picture dialogs modally and packs what the user did into a FileDialogErgebnis. Install
 * registers Run as the runner of FileDialogs; Run picks the dialog, and an Ergebnis overload reads
 * the closed dialog while it still exists on Run's stack.
 */
#include "ui/filedialogs/BildFileDialoge.h"

#include "ui/UiIds.h"
#include "ui/filedialogs/BildFileOpenDialog.h"
#include "ui/filedialogs/BildFileSaveDialog.h"
#include "ui/filedialogs/FileDialogs.h"

namespace {

// An index of 0 or less is replaced by nStart, so the answers built here carry at least 1.
int filterIndex(const QFileDialog& dialog, int nStart)
{
    const int index = FileDialogs::FilterIndex(dialog);
    return index > 0 ? index : nStart;
}

} // namespace

void CBildFileDialoge::Install()
{
    FileDialogs::SetRunner(&CBildFileDialoge::Run);
}

FileDialogErgebnis CBildFileDialoge::Ergebnis(const CBildFileOpenDialog& dialog, bool bOk)
{
    FileDialogErgebnis ergebnis;
    ergebnis.nFilterIndex = filterIndex(dialog, 1);
    // An accepted dialog without a picture path counts as cancelled, so bOk guarantees a non-empty
    // strPfad.
    ergebnis.bOk = bOk && !dialog.BildPfad().isEmpty();
    if (ergebnis.bOk)
        ergebnis.strPfad = dialog.BildPfad();
    return ergebnis;
}

FileDialogErgebnis CBildFileDialoge::Ergebnis(const CBildFileSaveDialog& dialog, bool bOk)
{
    FileDialogErgebnis ergebnis;
    ergebnis.nFilterIndex = filterIndex(dialog, 1);
    ergebnis.nQualitaet = dialog.m_nQualitaet;
    ergebnis.bEigenschaften = dialog.m_bMitEigenschaften;
    const QStringList gewaehlt = dialog.selectedFiles();
    ergebnis.bOk = bOk && !gewaehlt.isEmpty();
    if (ergebnis.bOk)
        ergebnis.strPfad = gewaehlt.first();
    return ergebnis;
}

FileDialogErgebnis CBildFileDialoge::Run(const FileDialogAnfrage& anfrage)
{
    // Template and kind must both match; the open template with a save request goes on to
    // RunDefault.
    if (anfrage.nTemplate == Res::IDD_BILD_OEFFNEN && anfrage.art == FileDialogAnfrage::Oeffnen) {
        CBildFileOpenDialog dialog(anfrage);
        const bool bOk = dialog.exec() == QDialog::Accepted;
        return Ergebnis(dialog, bOk);
    }
    if (anfrage.nTemplate == Res::IDD_BILD_SPEICHERN && anfrage.art == FileDialogAnfrage::Speichern) {
        CBildFileSaveDialog dialog(anfrage, anfrage.pIni);
        // Set before exec, which returns only after the dialog has closed; Ergebnis reads the same
        // members back.
        dialog.m_nQualitaet = anfrage.nQualitaet;
        dialog.m_bMitEigenschaften = anfrage.bEigenschaften;
        const bool bOk = dialog.exec() == QDialog::Accepted;
        return Ergebnis(dialog, bOk);
    }
    return FileDialogs::RunDefault(anfrage);
}
