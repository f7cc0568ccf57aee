#pragma once
// CParamPath: page 9 "Verzeichnisse" of the settings sheet: the shared folder
// [SharedPath] TextTreePath that holds the keyword tree, the value lists and the thesaurus of
// all databases (default: the folder of the program INI).
//
// Applying a changed folder creates it with all missing parents first and stores the key only
// after that worked, so the INI never names a folder that does not exist: every later keyword
// and value-list access would fail. When the folder cannot be made, message 249 names it, the
// sheet stays open on this page and no page of the sheet has written anything. A parent folder
// without its owner's write bit counts as one that cannot take a new folder, for every user
// (root included), as the INI files' read-only rule does.
//
// GUI thread only.

#include "shell/param/ParamAnschluss.h"
#include "ui/param/ParamSeite.h"

class QLineEdit;
class QPushButton;

class CParamPath : public CParamSeite
{
    Q_OBJECT

public:
    explicit CParamPath(const CParamAnschluss& anschluss, QWidget* parent = nullptr);
    ~CParamPath() override;

    bool Pruefen() override;
    bool OnApply() override;

    /// Creates `strOrdner` with all missing parents; true when it exists afterwards. A
    /// folder that must be made inside one without its owner's write bit fails.
    static bool OrdnerAnlegen(const QString& strOrdner);

    QLineEdit* PfadEdit() const { return m_pPfad; }
    QPushButton* WaehlenKnopf() const { return m_pWaehlen; }

protected:
    void OnInitDialog() override;

private:
    // The sheet's attachment, which outlives the page.
    const CParamAnschluss& m_param;
    void OnEdit();
    QString Standard() const;

    QLineEdit* m_pPfad = nullptr;
    QPushButton* m_pWaehlen = nullptr;
};
