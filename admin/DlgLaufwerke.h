#pragma once
// CDlgLaufwerke (dialog 171 "Laufwerke auswählen"): the user ticks drives and gets their roots
// back as one drive list text (mount points, each followed by ";"). Used by the searches over
// several drives (external databases, folder imports). The drives come from CLaufwerk::Liste
// unless the opener hands in another source; the list reads no mounted file system, so a hung
// network mount does not hold the dialog. GUI thread only.

#include "admin/Laufwerk.h"

#include <QtWidgets/QDialog>

class CMyCheckListBox;

class CDlgLaufwerke : public QDialog
{
    Q_OBJECT

public:
    /// Where the drives and their volume labels (by device path) come from.
    struct Quelle
    {
        std::function<QList<LAUFWERK>()> laufwerke;
        std::function<QHash<QString, QString>()> bezeichnungen;
    };

    explicit CDlgLaufwerke(QWidget* parent = nullptr, Quelle quelle = {});
    ~CDlgLaufwerke() override;

    /// Input: the drives to tick (a drive list text); empty: the fixed disks are ticked.
    QString m_strVorgabe;
    /// Output after OK: the ticked drives' roots in list order, each followed by ";".
    QString m_strLaufwerke;

    /// Fills the list (DoModal calls it; tests call it directly).
    void InitDialog();
    int DoModal();

    CMyCheckListBox* Liste() const { return m_pListe; }
    /// The drive of line `index`.
    const LAUFWERK& Laufwerk(int index) const { return m_laufwerke.at(index); }

public slots:
    void accept() override;

private:
    Quelle m_quelle;
    QList<LAUFWERK> m_laufwerke;
    CMyCheckListBox* m_pListe = nullptr;
    class QLabel* m_pKopf = nullptr;
};
