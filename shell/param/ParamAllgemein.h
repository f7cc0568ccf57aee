#pragma once
// CParamAllgemein: page 0 "Allgemein" of the settings sheet: the length of the
// recent-databases list, the low-disk warning, the undo depth and whether the undo list shows
// pictures, the screen-saver mode, the megapixel warning and thumbnails in picture metadata.
//
// The page has no changed flag of its own: once shown, every apply rewrites all seven keys in
// the order MaxAnzMRU, MinFreeDiskSpace, ScreenSaver, AnzUndo, MitBilderUndo, WarnSize,
// MitThumbnailProperties, and the undo list re-reads its settings. Every field is checked
// first (recent list 0-16, undo steps 0-1000, megapixels 0-999, disk space an unsigned
// number); a field out of range shows the range message and nothing of the sheet is written. A stored
// recent-list length outside 0-16 shows clamped into that range.
//
// Where the values take effect: the recent list's length at the next start, the undo depth
// at once (through the undo list), the others when their users next read them.
//
// GUI thread only.

#include "shell/param/ParamAnschluss.h"
#include "ui/param/ParamSeite.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class CParamAllgemein : public CParamSeite
{
    Q_OBJECT

public:
    explicit CParamAllgemein(const CParamAnschluss& anschluss, QWidget* parent = nullptr);
    ~CParamAllgemein() override;

    bool Pruefen() override;
    bool OnApply() override;

    QSpinBox* MruSpin() const { return m_pMruSpin; }
    QLineEdit* MruEdit() const { return m_pMruEdit; }
    QLineEdit* MinFreeDiskEdit() const { return m_pMinFreeDisk; }
    QLineEdit* AnzUndoEdit() const { return m_pAnzUndo; }
    QCheckBox* MitBilderUndoCheck() const { return m_pMitBilderUndo; }
    QRadioButton* ScreenSaverKnopf(int nWert) const;
    QLineEdit* WarnSizeEdit() const { return m_pWarnSize; }
    QCheckBox* ThumbnailPropertiesCheck() const { return m_pThumbnailProperties; }

protected:
    void OnInitDialog() override;

private:
    // The sheet's attachment, which outlives the page.
    const CParamAnschluss& m_param;
    void Geaendert() { SetModified(true); }

    QSpinBox* m_pMruSpin = nullptr;
    QLineEdit* m_pMruEdit = nullptr; // the spin box's own
    QLineEdit* m_pMinFreeDisk = nullptr;
    QLineEdit* m_pAnzUndo = nullptr;
    QCheckBox* m_pMitBilderUndo = nullptr;
    QButtonGroup* m_pScreenSaver = nullptr;
    QLineEdit* m_pWarnSize = nullptr;
    QCheckBox* m_pThumbnailProperties = nullptr;
    // The checked values, from Pruefen to OnApply.
    int m_nMru = 0;
    quint32 m_nMinFree = 0;
    int m_nUndo = 0;
    int m_nWarn = 0;
};
