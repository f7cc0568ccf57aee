#pragma once
// CDlgArchivOption (dialog 320 "Einstellungen für das Archivieren (Kopieren)"): before every
// archiving run, how the target folders are named and what happens when one exists. Every
// choice starts at 0 each time the dialog opens; nothing is stored.
//
// Linux keeps no archive attribute: "only files with the archive bit" copies the files whose
// size or modification time differs from the copy in the target (CUtilPfad::IsArchiviert), and
// clearing the bit has nothing to clear, so that box stays disabled with a tip saying so.
//
// GUI thread only.

#include "admin/DlgArchiv.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CDlgArchivOption : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgArchivOption(QWidget* parent = nullptr);
    ~CDlgArchivOption() override;

    /// Resets every choice to 0 (DoModal calls it).
    void InitDialog();
    int DoModal();
    /// The choices as they stand.
    CDlgArchiv::Optionen Werte() const;

    QRadioButton* Benennung(int n) const { return m_pBenennung[n]; }
    QRadioButton* Vorhanden(int n) const { return m_pVorhanden[n]; }
    QCheckBox* NurArchivbit() const { return m_pNurArchiv; }
    QCheckBox* ArchivbitLoeschen() const { return m_pArchivLoeschen; }
    QLabel* LoeschHinweis() const { return m_pHinweis; }
    QPushButton* OkKnopf() const { return m_pOk; }
    QPushButton* AbbrechenKnopf() const { return m_pAbbrechen; }

private:
    QRadioButton* m_pBenennung[2] = {};
    QRadioButton* m_pVorhanden[5] = {};
    QCheckBox* m_pNurArchiv = nullptr;
    QCheckBox* m_pArchivLoeschen = nullptr;
    QLabel* m_pHinweis = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pAbbrechen = nullptr;
};
