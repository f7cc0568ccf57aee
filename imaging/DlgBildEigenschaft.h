#pragma once
// CDlgBildEigenschaft, "Bildeigenschaften" (dialog 169, command 32814 "Bildeigenschaften ..."):
// edits sixteen text tags, the GPS position (two references, latitude, longitude, version) of
// the current picture in its loaded bitmap, and stores the result either as a new file
// ("Schreiben in Datei ...") or as a new picture of the database ("Import in Datenbank"). The
// picture's own file and its record's texts never change; leaving the dialog drops the edits
// (the bitmap is loaded again from the file when someone held it before).
//
// A user comment of type UNDEFINED (what cameras write: an eight-byte character-code prefix,
// then the text) is shown decoded and written back as UNDEFINED with its prefix; a field the
// user left untouched never removes an item of another type. Writing to the source's own type
// puts the edited items into a copy of the source file's bytes: the pixels are not encoded
// again. The picture's own file is refused as the target. Texts read as the detail list reads
// them (UTF-8 where the bytes are, else the Windows code page) and are written as UTF-8.
// GUI thread only.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <array>
#include <functional>

class CBild;
class CDlgKalender;
class CMyQualityButton;
class QComboBox;
class QPushButton;
struct GdiBitmap;

class CDlgBildEigenschaft : public QDialog
{
    Q_OBJECT

public:
    /// One edited tag: its control (a text field or a combo box).
    struct PROPERTY_FELD
    {
        quint32 tag = 0;
        int nID = 0; ///< the control; 0 for the GPS version
    };
    static constexpr int ANZAHL_FELDER = 17;

    /// Runs the calendar (tests replace it): Accepted with the chosen date in m_strDatum.
    using KalenderLauf = std::function<int(CDlgKalender& kalender)>;
    /// Asks for the file to write (tests replace it): the path, empty when cancelled.
    using DateiFrage = std::function<QString(const QString& strVorschlag)>;
    /// Runs the modal detail list for the picture (tests replace it).
    using DetailLauf = std::function<void(CBild& bild)>;

    explicit CDlgBildEigenschaft(QWidget* pParent = nullptr);
    ~CDlgBildEigenschaft() override;

    void SetBild(CBild* pBild) { m_pBild = pBild; }
    CBild* GetBild() const { return m_pBild; }

    /// OnInitDialog, then the loop; Rejected at once when it failed.
    int exec() override;
    /// Loads the picture's bitmap, fills the combos, reads the items (LoadProperties); off
    /// "Schreiben in Datei ..." for a GIF. False (the dialog ends) without a picture or bitmap.
    bool OnInitDialog();

    /// Empties the fields and fills them from the bitmap's items. False without a bitmap.
    bool LoadProperties();
    /// Writes the fields into the bitmap's items in table order; a value that cannot be set
    /// (a GPS text that is no position) shows message 239 and ends the write with false.
    bool WriteProperties();
    /// The calendar for date field `nFeld` (1155, 1154, 1156).
    void PickDate(int nFeld);

    /// IDOK "Schreiben in Datei ...": WriteProperties, then the file to write.
    void OnSchreibenInDatei();
    /// 3127 "Import in Datenbank".
    void OnImport();
    /// 1348 "Detail ...".
    void OnDetail();

    /// The text of field `nID` (a text field) and the letter of a combo's entry.
    QString FeldText(int nID) const;
    void SetzeFeldText(int nID, const QString& strText);
    QString ComboBuchstabe(int nID) const;
    void SetzeComboBuchstabe(int nID, QChar buchstabe);
    const std::array<quint8, 4>& GpsVersion() const { return m_byGpsVersion; }
    CMyQualityButton* QualitaetsKnopf() const { return m_pQualitaet; }

    void SetKalenderLauf(KalenderLauf lauf) { m_kalenderLauf = std::move(lauf); }
    void SetDateiFrage(DateiFrage frage) { m_dateiFrage = std::move(frage); }
    void SetDetailLauf(DetailLauf lauf) { m_detailLauf = std::move(lauf); }
    /// Called after an import joined the shown list (the count panes).
    void SetPanesAktualisieren(std::function<void()> f) { m_panesAktualisieren = std::move(f); }

    /// The user comment's UNDEFINED value as text: an "ASCII", "UNICODE" (UTF-16 in either
    /// byte order) or undefined (eight NULs) prefix, trailing NULs and blanks dropped.
    static QString KommentarText(const QByteArray& value);
    /// `strText` as an UNDEFINED user comment with `prefix` (eight bytes; UNICODE as UTF-16
    /// little-endian unless `bGrossEndian`, the others as UTF-8).
    static QByteArray KommentarWert(const QString& strText, const QByteArray& prefix, bool bGrossEndian);

    void done(int r) override;

private:
    void BaueFenster();
    QWidget* Feld(int nID) const;
    bool SetzeItem(GdiBitmap& bitmap, quint32 tag, quint16 type, const QByteArray& value);
    static void EntferneItem(GdiBitmap& bitmap, quint32 tag);
    /// True when `strPfad` names the picture's own file (the same path or the same file).
    bool IstEigeneDatei(const QString& strPfad) const;
    bool SchreibeDatei(const QString& strPfad);
    void BitmapZurueck();

    CBild* m_pBild = nullptr;
    bool m_bBitmapVorher = false; ///< the bitmap was held before the dialog loaded it
    bool m_bGestartet = false;
    std::array<PROPERTY_FELD, ANZAHL_FELDER> m_aFelder;
    std::array<quint8, 4> m_byGpsVersion { 2, 2, 0, 0 };
    /// The user comment as loaded: the shown text, its item type and prefix.
    QString m_strKommentarGeladen;
    quint16 m_nKommentarTyp = 0;
    QByteArray m_kommentarPrefix;
    bool m_bKommentarGrossEndian = false;
    /// The texts as loaded, by row (an untouched field keeps items of another type).
    std::array<QString, ANZAHL_FELDER> m_aGeladen;

    CMyQualityButton* m_pQualitaet = nullptr;
    QPushButton* m_pSchreiben = nullptr;
    KalenderLauf m_kalenderLauf;
    DateiFrage m_dateiFrage;
    DetailLauf m_detailLauf;
    std::function<void()> m_panesAktualisieren;
};
