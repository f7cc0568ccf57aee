#pragma once
// CDlgBBKompress, "Kompression" (dialog 198, command 32852): what a file type and its options do
// to the picture. The source is encoded in memory with the chosen type (BMP, GIF, JPEG, PNG,
// TIFF), the JPEG quality or the TIFF colour depth and compression; the copy pane shows the
// picture decoded again from those bytes, so losses can be compared with the source at any zoom,
// and the encoded size stands beside the source file's size.
//
// The encoding runs only at the start, on "Rücksetzen" and on "Ausführen" (the default button):
// a type radio enables its options, the slider changes the quality label, neither encodes.
// "Import in Datenbank" stores the very bytes the copy was decoded from, under the type's
// extension, so the new picture is what the dialog showed; the settings are not touched. (In a
// database that links its files the user names the file in the usual save dialog, and the same
// bytes are written there.) The encoding writes no temporary file. GUI thread only.

#include "imaging/BasisBildbearbeitung.h"

#include <QtCore/QByteArray>

#include <array>
#include <functional>

class IBildDokument;
class QLabel;
struct GdiBitmap;
class QRadioButton;

class CDlgBBKompress : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    /// The file types in the order of the radios 1453 .. 1457.
    enum Typ { TYP_BMP = 0, TYP_GIF = 1, TYP_JPEG = 2, TYP_PNG = 3, TYP_TIFF = 4, ANZAHL_TYPEN = 5 };
    /// The colour depths of the radios 2508 .. 2512, in bits per pixel.
    static constexpr std::array<int, 5> kTiefen = { 1, 4, 8, 24, 32 };
    /// The compressions of the radios 2513 .. 2517 ("LZW", "CCITT3", "RLE", "CCITT4", "ohne"), as
    /// the encoder takes them.
    static constexpr std::array<int, 5> kKompressionen = { 2, 3, 5, 4, 6 };

    CDlgBBKompress(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBKompress() override;

    void InitControls() override;
    bool UpdateData(bool bSpeichern = true) override;
    void OnImport() override;

    /// "Ausführen" (1389): reads the controls, encodes and shows the copy.
    void OnAusfuehren();
    /// A type radio: enables the options of the type, encodes nothing.
    void OnTyp();

    int Typ() const { return m_nTyp; }
    void SetTyp(int nTyp);
    /// Row of the colour depth and the compression radios; -1 none.
    int TiefeZeile() const { return m_nTiefe; }
    int KompressionZeile() const { return m_nKompression; }
    void SetTiffOptionen(int nTiefe, int nKompression);
    CRegler& Qualitaet() { return m_regler; }
    /// The bytes the copy was decoded from; empty while there is no copy.
    const QByteArray& Kodiert() const { return m_kodiert; }
    /// How often the picture was encoded since the dialog was made.
    int AnzahlKodierungen() const { return m_nKodierungen; }
    /// The texts of 1440 (the source file's size) and 1441 (the encoded size).
    QString GroesseDatei() const;
    QString GroesseKodiert() const;
    QString QualitaetText() const;

protected:
    void OnInitDialog() override;
    void OnDestroy() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Encodes the source with the dialog's values into memory and decodes the copy from it.
    void Kodieren();
    void ZeigeQualitaet();
    /// The import into a linking database: the preview's bytes into the file the user names,
    /// then the record naming it; `fehler` shows a failure with its reason.
    void ImportAmOrt(IBildDokument& dokument, const GdiBitmap& kopie, const QString& strEndung,
        const std::function<void(const QString&)>& fehler);

    int m_nTyp = 0;
    int m_nTiefe = -1;
    int m_nKompression = -1;
    CRegler m_regler;
    std::array<QRadioButton*, ANZAHL_TYPEN> m_pTyp {};
    std::array<QRadioButton*, 5> m_pTiefe {};
    std::array<QRadioButton*, 5> m_pKompression {};
    QLabel* m_pQualitaetText = nullptr;
    QLabel* m_pGroesseDatei = nullptr;
    QLabel* m_pGroesseKodiert = nullptr;
    QByteArray m_kodiert;
    int m_nKodierungen = 0;
};
