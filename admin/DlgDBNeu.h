#pragma once
// CDlgDBNeu (dialog 132 "Neue Korvinax anlegen"): the user names a new picture database,
// chooses the folder it will live in (a history of parent folders, "DB_NEU_PATH"), a
// remark, whether pictures are copied into it or linked, and the engine. OK makes the
// folder and creates the database file and its info file; the caller registers it.
//
// Jet databases cannot be written on Linux, so both DAO engine buttons stay disabled and
// SQLite is the choice ("Korvinax.db", DAO version number 36); a caller that presets a DAO
// engine gets message 243 and the dialog ends before it is shown.
//
// Folders: the name is coupled to the folder text ("/home/anna/Bilder" + "Urlaub" gives
// "/home/anna/Bilder/Urlaub"; a new name replaces the one appended before). When the
// creation fails, the folders that OK made for it are removed again (and the files the
// creation left in them), so pressing OK again does not meet "folder exists" (135).
//
// What the dialog needs outside itself (the engine's creation, the folder browser, the free
// space dialog) comes through Anschluss, so tests run it without modal windows.
// Message boxes go through the core's feedback. GUI thread only.

#include <QtWidgets/QDialog>
#include <functional>

class CBildButton;
class CMyStaticTitel;
class COwnerDrawComboBox;
class CTreeEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgDBNeu : public QDialog
{
    Q_OBJECT

public:
    /// Engine choices (the radio group 1162-1164).
    enum Engine { ENGINE_KEINE = -1, ENGINE_DAO35 = 0, ENGINE_DAO36 = 1, ENGINE_SQLITE = 2 };

    struct Anschluss
    {
        /// Creates the database (CKuvo::CreateDatenbank's arguments and result; it shows
        /// its own failure).
        std::function<bool(const QString& strDatei, int nDaoVersion, const QString& strName, bool bKopie,
            const QString& strBemerkung, bool bSQLite)>
            anlegen;
        /// The folder browser: true and the folder replaced when the user chose one.
        std::function<bool(const QString& strTitel, QString& strOrdner, QWidget* pParent)> ordnerWaehlen;
        /// "Freier Speicher ...": runs the free-space dialog.
        std::function<void(QWidget* pParent)> freierSpeicher;
    };

    explicit CDlgDBNeu(QWidget* parent = nullptr, Anschluss anschluss = {});
    ~CDlgDBNeu() override;

    /// The folder offered when no database was made before: the user's picture folder, or
    /// the home folder when there is none.
    static QString VorschlagOrdner();
    /// Whether this computer can write Jet databases of engine 35 or 36 (never on Linux).
    static bool IsDaoVerfuegbar(int nEngine);

    // Inputs (set before DoModal) and outputs (read after OK).
    QString m_strName; ///< display name
    QString m_strVerzeichnis; ///< output: the new database's folder
    QString m_strBemerkung; ///< remark, at most 75 characters
    bool m_bKopie = true; ///< pictures are copied into the database folder
    int m_nEngine = ENGINE_KEINE; ///< input: -1 or a preset engine (locks engine and copy option)
    bool m_bSQLite = false; ///< output: the SQLite engine was chosen
    QStringList m_arrNamen; ///< input: names the new database must not have (any case)

    /// Sets up the controls. False when a preset engine cannot be used (message 243 shown):
    /// the dialog must end at once with Rejected.
    bool InitDialog();
    int DoModal();

    CTreeEdit* NameFeld() const { return m_pName; }
    COwnerDrawComboBox* Verzeichnis() const { return m_pVerzeichnis; }
    QCheckBox* Kopie() const { return m_pKopie; }
    QRadioButton* EngineKnopf(int nEngine) const;
    QLineEdit* BemerkungFeld() const { return m_pBemerkung; }

    /// Couples the name to the folder text (every change of the name).
    void NameGeaendert();
    /// "..." : the folder browser.
    void OnDurchsuchen();
    /// The history delete button: removes the selected entry, never a folder.
    void OnHistorieLoeschen();

public slots:
    /// OK: checks, makes the folder, creates the database.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NameFreigeben();
    void KopieGeklickt();
    void Fehler(int nStringId, QWidget* pFokus, const QString& strArg = QString());

    Anschluss m_anschluss;
    QString m_strVorherName; ///< the name last appended to the folder text

    CMyStaticTitel* m_pTitel = nullptr;
    CTreeEdit* m_pName = nullptr;
    COwnerDrawComboBox* m_pVerzeichnis = nullptr;
    QPushButton* m_pDurchsuchen = nullptr;
    CBildButton* m_pLoeschen = nullptr;
    QCheckBox* m_pKopie = nullptr;
    QRadioButton* m_pEngine[3] = {};
    QLineEdit* m_pBemerkung = nullptr;
    QPushButton* m_pFrei = nullptr;
};
