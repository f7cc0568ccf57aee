#pragma once
// CDlgKuvoAuswahl (dialog 236 "Datenbank auswählen"): every database the user may see, as
// leaves of the folder tree the registry's "Knoten" values describe. Two modes:
//   single choice  (the main window's 32881): OK or a double click on a database makes it the
//                  current one ([Datenbank] DefaultDB) and selects it in the window's
//                  selector; the caller then opens it. OK on a folder does nothing.
//   check boxes    (m_bCheckBoxen, the search over several databases): the ticks are the
//                  databases' marks; OK stores the tick of every shown database as its mark
//                  and leaves the ticked keys in m_arrKeys. Databases not shown (hidden
//                  without Shift) keep their marks.
// A display name holding "/" is one label, never folders (DatenbankBaum).
//
// The information text of an item (tips with "Infotip" on, else the pane 1550) needs the
// database's picture count, which opens the database file for a moment. A mount that does not
// answer must not freeze the window, so the count runs on the program's path-question workers
// (CPfadAnfrage) over copies of the folder and kind (KuvoZaehlung, never CKuvo, which is
// main-thread only); the text says "…" meanwhile and the item keeps the count once it arrives
// on the GUI thread. Results that arrive after the dialog ended are dropped (its link closes).
//
// Settings: [AuswahlDatenbanken] Tooltip, the window rectangle of the single choice in
// [AuswahlDatenbanken] and of the check boxes in [AlleDatenbanken], written when it ends.
// GUI thread only (the workers never touch the dialog).

#include "ui/work/PfadAnfrage.h"

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <functional>

class CNeuTreeCtrl;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;

class CDlgKuvoAuswahl : public QDialog
{
    Q_OBJECT

public:
    struct Anschluss
    {
        /// Selects the chosen database in the main window's selector (single choice, OK).
        std::function<void(const QString& strKey)> datenbankComboWaehlen;
        /// Counts the pictures of the database in a folder; runs on a worker thread, so it
        /// must not touch process state. Empty: KuvoZaehlung::ZaehleBilder.
        std::function<qint64(const QString& strVerzeichnis, bool bSQLite)> zaehlen;
    };

    explicit CDlgKuvoAuswahl(QWidget* parent = nullptr, Anschluss anschluss = {});
    ~CDlgKuvoAuswahl() override;

    /// Check-box mode; set before DoModal.
    bool m_bCheckBoxen = false;
    /// Check-box mode: after OK the keys of the ticked databases.
    QStringList m_arrKeys;

    /// CKuvoIni::IsDatenbankMarkiert.
    static int IsDatenbankMarkiert();
    /// Fills m_arrKeys with the keys of the marked databases (CKuvoIni::GetMarkierteDatenbanken).
    void GetMarkierteDatenbanken();

    /// Reads the settings, fills the tree, lays out (DoModal calls it; tests call it).
    void InitDialog();
    int DoModal();

    /// Builds the tree from the registry and the temporary list.
    void FillTree();
    /// Places the controls for the client size.
    void LayoutControls();
    /// The information text of `item` as the tip and the pane show it; empty for folders.
    /// Starts the count of a database leaf that has none yet ("…" meanwhile).
    QString InfoText(QTreeWidgetItem* item);

    CNeuTreeCtrl* Baum() const { return m_pBaum; }
    QPlainTextEdit* InfoFeld() const { return m_pInfo; }
    QPushButton* Knopf(int nId) const;
    QCheckBox* Infotip() const { return m_pInfotip; }

public slots:
    /// OK (see the modes above).
    void accept() override;
    /// Stores the settings and drops counts still under way, on every end.
    void done(int r) override;

signals:
    /// A count arrived and the item keeps it now.
    void Gezaehlt(const QString& strKey);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInfotip();
    void InfoModusAnwenden();
    void InfoTextAktualisieren();
    void ZaehlungStarten(const QString& strKey);
    void ZaehlungFertig(const QString& strKey, qint64 nAnzahl);
    QString Abschnitt() const;

    Anschluss m_anschluss;
    CNeuTreeCtrl* m_pBaum = nullptr;
    QPlainTextEdit* m_pInfo = nullptr;
    QCheckBox* m_pInfotip = nullptr;
    QList<QPushButton*> m_knoepfe;
    CPfadAnfrage::Kanal m_kanal;
    QStringList m_zaehlend; ///< keys whose count runs now (lower case)
    bool m_bBeendet = false;
};
