#pragma once
// The dialog "Überschreiben von der Zwischenablage" (346): which values of the first
// picture record on the clipboard overwrite the target picture (the one shown alone, else
// the first marked one). The choice is a mask of CUtilExport::MASK_* bits kept in
// [UpdateFromClipboard] Flags.
//
// GUI thread only.

#include "core/exchange/BildDatenEintrag.h"

#include <QtWidgets/QDialog>
#include <functional>

class CBild;
class CKuvo;
class CMyCheckListBox;

class CDlgUpdateFromClipboard : public QDialog
{
    Q_OBJECT

public:
    /// `eintrag`: the block's first record; `nAnzahl`: records in the block; `zielBild`
    /// finds the picture to overwrite (null: none); `geaendert` is told after it was written.
    CDlgUpdateFromClipboard(const BILDDATEN_EINTRAG& eintrag, int nAnzahl, CKuvo& kuvo,
        std::function<CBild*()> zielBild, std::function<void()> geaendert, QWidget* parent = nullptr);
    ~CDlgUpdateFromClipboard() override;

    /// The rows: label string and mask bit, in display order.
    struct Zeile
    {
        int nString;
        quint32 nBit;
    };
    static const Zeile kZeilen[20];

    void OnInitDialog();
    int DoModal();

    void AllesMarkieren();
    void NichtsMarkieren();
    void Standardeinstellung();
    /// The mask of the checked rows.
    quint32 Maske() const;

    CMyCheckListBox* Liste() const { return m_pListe; }

public slots:
    /// Stores the mask; refuses an empty one (message 1341, the dialog stays open);
    /// otherwise overwrites the target picture's chosen values and closes.
    void accept() override;

private:
    BILDDATEN_EINTRAG m_Eintrag;
    int m_nAnzahl;
    CKuvo& m_kuvo;
    std::function<CBild*()> m_zielBild;
    std::function<void()> m_geaendert;
    CMyCheckListBox* m_pListe = nullptr;
};
