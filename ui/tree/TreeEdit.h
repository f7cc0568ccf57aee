#pragma once
// The label-edit field of CNeuTreeCtrl: the tree's item delegate creates one for every label
// edit, and the tree deletes it when the edit ends. It takes 25 characters, 40 in free-text
// mode (label flag 0x4000). In free-text mode every character but "|" goes in; otherwise
// letters and digits of any script (umlauts included), space and "_". In both modes the first
// character of the tree's separator is refused too, because the owners save a label joined to
// its folders with that character and a label holding it would come back split into folders.
// Characters are classified with QChar; nothing process-wide changes. Refused characters beep
// (typed, pasted or dropped, through CFilterEdit). GUI thread only.

#include "ui/controls/MyEdit.h"

class CTreeEdit : public CFilterEdit
{
public:
    /// Label flag: free-text labels.
    static constexpr quint32 kFreierText = 0x4000;
    static constexpr int kLaenge = 25;
    static constexpr int kLaengeFreierText = 40;

    explicit CTreeEdit(QWidget* parent = nullptr);

    /// Takes the tree's label flags and separator (its first character is refused) and sets
    /// the length limit that goes with the flags.
    void SetLabelMode(quint32 flags, const QString& separator);
    quint32 GetLabelMode() const { return m_nFlags; }

    /// True when `c` may enter a label under `flags` with `separator`.
    static bool IsLabelChar(QChar c, quint32 flags, const QString& separator);

    /// How often a character was refused (each refusal beeps once).
    int GetBeepCount() const { return m_nBeeps; }

protected:
    bool IsCharAllowed(QChar c) const override;
    void Beep() override;

private:
    quint32 m_nFlags = 0;
    QString m_strSeparator = QStringLiteral("/");
    int m_nBeeps = 0;
};
