#pragma once
// CDlgInfo (dialog 140 "Informationen zur aktuellen Datenbank"): the facts of the open
// database, of the shown pictures and of the picture in question, which the main window
// gathers into INFODLG_DATEN before the dialog runs; the dialog only shows them.
//
// It also reads the free space of the database's drive (ProcessSettings::freeSpaceQuery when
// one is installed, else the file system's). Below 100 MB the free-space field 1084 stands on
// the warning colour RGB 255,128,128, and once the dialog is visible, box 228 tells the
// figure, once: timer 1 ticks every 100 ms and ignores the ticks before the dialog shows.
// An unknown free space warns of nothing.
//
// "Erweitert..." (1121) opens CDlgInfoErweitert with string 235 over the shown list: the
// pictures holding their full bitmap and those holding a thumbnail. GUI thread only.

#include "ui/anschluss/DatenbankInfoDaten.h"

#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtWidgets/QDialog>

class CBildArray;
class QCheckBox;
class QLabel;
class QLineEdit;

class CDlgInfo : public QDialog
{
    Q_OBJECT

public:
    /// The warning colour of the free-space field.
    static inline const QColor kWarnfarbe { 255, 128, 128 };
    /// Below this many MB free the dialog warns.
    static constexpr qint64 kWarngrenzeMB = 100;

    /// `pListe` is the shown list the extra counts go over (may be null: none); it must
    /// outlive the dialog.
    CDlgInfo(QWidget* parent, const INFODLG_DATEN& daten, const CBildArray* pListe = nullptr);
    ~CDlgInfo() override;

    /// Fills the fields, reads the free space and starts the warning timer (DoModal calls
    /// it; tests call it).
    void InitDialog();
    int DoModal();

    /// String 235 over `liste` (pictures with a full bitmap, pictures with a thumbnail),
    /// followed by "\r\n": the text of "Erweitert...".
    static QString ErweitertText(const CBildArray& liste);

    /// The free space in MB read at the opening; -1 when unknown.
    qint64 GetFreiMB() const { return m_nFreiMB; }
    /// True while the free space is known and below the warning limit.
    bool IsWarnung() const;
    QLineEdit* Feld(int nId) const;
    QCheckBox* Kopien() const { return m_pKopien; }
    QCheckBox* NurLesen() const { return m_pNurLesen; }
    QLabel* Version() const { return m_pVersion; }

    /// "Erweitert...".
    void OnErweitert();

private:
    void OnTimer();

    INFODLG_DATEN m_daten;
    const CBildArray* m_pListe = nullptr;
    qint64 m_nFreiMB = -1;
    QTimer m_timer;
    QList<QLineEdit*> m_felder;
    QCheckBox* m_pKopien = nullptr;
    QCheckBox* m_pNurLesen = nullptr;
    QLabel* m_pVersion = nullptr;
};
