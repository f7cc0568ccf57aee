#pragma once
// CDlgAudioRecordOption: the modal dialog "Aufnahme Einstellungen" (dialog 367) that chooses the
// format of a recording: sample rate (combo 2980), channels (2981) and bits per sample (2982),
// each from a fixed table whose default row is marked "(*)", with the hint 1310 under them.
//
// The caller sets the three values (0 = not set), runs the dialog and reads them back after
// "OK": each is the value of the row chosen, 0 when none is. Opening selects the row whose value
// matches, else the default row; a matching row after a default row wins.
//
// GUI thread only.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QComboBox;

class CDlgAudioRecordOption : public QDialog
{
    Q_OBJECT

public:
    /// One row of a table: its text, its value, whether it is the default.
    struct Zeile
    {
        const char16_t* text;
        int nWert;
        bool bStandard;
    };

    explicit CDlgAudioRecordOption(QWidget* pParent = nullptr);

    /// The three tables, in the order their combo boxes show them.
    static const QList<Zeile>& SampleRates();
    static const QList<Zeile>& Kanaele();
    static const QList<Zeile>& Bits();

    /// The texts of the rows matching the three values (a value no row has, 0 included, gives
    /// the default row's text), joined with ", ".
    static QString FormatText(int nSampleRate, int nKanaele, int nBits);

    /// Fills the combo boxes from the values (call before exec).
    void SetWerte(int nSampleRate, int nKanaele, int nBits);

    int m_nSampleRate = 0;
    int m_nKanaele = 0;
    int m_nBits = 0;

    void accept() override;

private:
    static void fuellen(QComboBox* pCombo, const QList<Zeile>& tabelle, int nWert);
    static int wert(const QComboBox* pCombo);

    QComboBox* m_pRate = nullptr;
    QComboBox* m_pKanaele = nullptr;
    QComboBox* m_pBits = nullptr;
};
