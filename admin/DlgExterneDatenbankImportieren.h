#pragma once
// CDlgExterneDatenbankImportieren (dialog 239 "Externe Datenbank importieren"): takes the info
// file of a database from outside, lets the user make a new own database preset with its
// values (CDlgDBNeu) and copies the outside files into it, so the new database holds the outside
// pictures and texts under its own info file, registered like every own database.
//
// The new database is always SQLite with the copy option locked: an SQLite database file is
// copied over the new empty one; the rows of a Jet database (read, never written, here) are
// written into the new file with their own keys, so the store paths of the copied picture files
// stay valid. A new folder inside the outside folder, or one that holds it, is refused before
// anything is made (after resolving links): the copy would run into itself.
//
// GUI thread only.

#include "admin/DlgDBNeu.h"

#include <QtWidgets/QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

class CDlgExterneDatenbankImportieren : public QDialog
{
    Q_OBJECT

public:
    struct Anschluss
    {
        /// The open dialog for the info file: 1 and the path replaced when chosen.
        std::function<int(QString& strPfad, const QString& strFilter, QWidget* pParent)> dateiWaehlen;
        /// Runs the preset new-database dialog; true after OK (the database is made then).
        /// Empty: DoModal.
        std::function<bool(CDlgDBNeu& dlg)> dbNeu;
        /// The new-database dialog's own services (its creation is wrapped by the folder check).
        CDlgDBNeu::Anschluss dbNeuAnschluss;
        /// Refills the main window's database selector.
        std::function<void()> datenbankComboFuellen;
    };

    explicit CDlgExterneDatenbankImportieren(QWidget* parent = nullptr, Anschluss anschluss = {});
    ~CDlgExterneDatenbankImportieren() override;

    /// Loads the path from the profile (DoModal calls it).
    void InitDialog();
    int DoModal();

    /// The outside database's folder of the path: the path itself when it names a folder,
    /// else the folder of the file it names.
    static QString ExternerOrdner(const QString& strPfad);
    /// True when one of the two folders lies in the other or both are the same (links
    /// resolved; a folder not made yet counts by its nearest existing parent).
    static bool IstVerschachtelt(const QString& strOrdnerA, const QString& strOrdnerB);

    /// Imports the database in `strOrdner` as a new own one (the steps after OK). True when
    /// the new database was registered.
    bool ImportDatenbank(const QString& strOrdner);
    /// The key of the database the last import registered.
    QString NeuerKey() const { return m_strNeuerKey; }

    QLineEdit* PfadFeld() const { return m_pPfad; }
    QPushButton* ImportKnopf() const { return m_pImport; }

public slots:
    void accept() override;

private:
    void UpdateControls();
    void Durchsuchen();
    bool JetZeilenKopieren(const QString& strQuelle, const QString& strZiel);

    Anschluss m_anschluss;
    QString m_strNeuerKey;
    QLineEdit* m_pPfad = nullptr;
    QPushButton* m_pImport = nullptr;
};
