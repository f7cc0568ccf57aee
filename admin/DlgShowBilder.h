#pragma once
// The dialog "Bilder anzeigen" (135): which picture files of which folders to show without
// storing them. Its choices: the picture types, the folders (several separated by ';',
// from the folder browser or the drive list), the recursion, a date range and a pixel-area
// range. "Bilder importieren" (CDlgImport) is the same dialog with the save-as group.
//
// The folder text is kept in [Verzeichnis] Show (Import for the import dialog). The folder
// browser and the drive list are seams, so tests answer them without a modal loop.
//
// GUI thread only.

#include <QtWidgets/QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class CDlgShowBilder : public QDialog
{
    Q_OBJECT

public:
    /// Chooses a folder starting at `ordner`; true with the choice in `ordner`.
    using OrdnerWahl = std::function<bool(const QString& titel, QString& ordner, QWidget* parent)>;
    /// Runs the drive list; true with the chosen roots, each followed by ';', in `liste`.
    using LaufwerkWahl = std::function<bool(QWidget* parent, QString& liste)>;

    explicit CDlgShowBilder(QWidget* parent = nullptr);
    ~CDlgShowBilder() override;

    // The choices, filled by OK (and by OnInitDialog from the INI).
    bool m_bBMP = true;
    bool m_bGIF = true;
    bool m_bICO = true;
    bool m_bJPG = true;
    bool m_bPNG = true;
    bool m_bTIF = true;
    bool m_bWMF = true;
    bool m_bRekursiv = true;
    QString m_strVerzeichnis;
    QString m_strDatumVon;
    QString m_strDatumBis;
    QString m_strPixelVon;
    QString m_strPixelBis;

    /// The upper-case extension list of the checked types (".BMP;.GIF;..."); empty when
    /// none is checked, which takes every file.
    QString ExtensionListe() const;

    void SetOrdnerWahl(OrdnerWahl wahl) { m_ordnerWahl = std::move(wahl); }
    void SetLaufwerkWahl(LaufwerkWahl wahl) { m_laufwerkWahl = std::move(wahl); }

    /// Fills the controls: every type and the recursion checked, the folder from the INI.
    virtual void OnInitDialog();
    /// Runs the dialog: QDialog::Accepted or QDialog::Rejected.
    int DoModal();

    /// "..." (3102): the folder browser on the folder text.
    void OnDurchsuchen();
    /// "Laufwerke ..." (1155): the drive list replaces the folder text.
    void OnLaufwerke();

public slots:
    /// Takes the controls into the members and writes the folder text to the INI.
    void accept() override;

protected:
    /// `bImport`: the import dialog's caption, INI key and browser title.
    CDlgShowBilder(QWidget* parent, bool bImport);
    /// Takes the controls into the members.
    virtual void Uebernehmen();
    /// The layout's slot for the save-as group, between conditions and buttons.
    QVBoxLayout* m_pSpalte = nullptr;

private:
    void Aufbauen();

    bool m_bImport = false;
    QCheckBox* m_pTypen[7] = {};
    QCheckBox* m_pRekursiv = nullptr;
    QLineEdit* m_pVerzeichnis = nullptr;
    QLineEdit* m_pDatumVon = nullptr;
    QLineEdit* m_pDatumBis = nullptr;
    QLineEdit* m_pPixelVon = nullptr;
    QLineEdit* m_pPixelBis = nullptr;
    OrdnerWahl m_ordnerWahl;
    LaufwerkWahl m_laufwerkWahl;
};
