#pragma once
// CParamImport: page 10 "Import" of the settings sheet: whether picture-specific audio files
// are imported with their pictures ([ParamImport] AudioImport), and the two file-name patterns
// that pair a picture file with its audio file (MusterBild, MusterAudio). A "?" stands for one
// character; the characters at the "?" places of both names are compared as a number.
//
// The patterns can be taken from a camera list: every key "KAMERA_..." of [ParamImport] holds
// "name|picture pattern|audio pattern". The built-in camera "KAMERA_CANON_IXUS_75" is
// rewritten with its built-in value whenever the page opens and finds it changed, so it cannot
// be edited in the INI. The chosen camera's name is DefaultKamera (empty for own patterns).
//
// The page always writes its four keys on OK once it was shown (opening it runs the check
// box's handler, which sets its changed flag).
//
// The patterns' functions are NamePattern's (core/util), which the audio import calls;
// FindMusterPlatzhalter and SetzeMusterNummer stay here as the page's names for them.
//
// GUI thread only (the static functions: any thread).

#include "ui/param/ParamSeite.h"

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CParamImport : public CParamSeite
{
    Q_OBJECT

public:
    explicit CParamImport(const ParamDienste& anschluss, QWidget* parent = nullptr);
    ~CParamImport() override;

    /// The key and value of the built-in camera.
    static QString KameraKeyEingebaut();
    static QString KameraWertEingebaut();

    /// NamePattern::FindMusterPlatzhalter.
    static void FindMusterPlatzhalter(const QString& strMuster, int& nErstes, int& nAnzahl);
    /// NamePattern::SetzeMusterNummer.
    static QString SetzeMusterNummer(const QString& strQuelle, int nQErstes, int nQAnzahl,
        const QString& strZiel, int nZErstes, int nZAnzahl);

    bool OnApply() override;

    QCheckBox* AudioImportBox() const { return m_pAudioImport; }
    QComboBox* KameraListe() const { return m_pKamera; }
    QLineEdit* MusterBildEdit() const { return m_pMusterBild; }
    QLineEdit* MusterAudioEdit() const { return m_pMusterAudio; }
    QLabel* BeispieleText() const { return m_pBeispiele; }

protected:
    void OnInitDialog() override;

private:
    void OnAudioImport();
    void OnKamera(int nIndex);
    void OnMusterEdit();
    void Beispiele();
    void Freigaben();
    /// Adds a camera to the list, sorted by name (the empty own-patterns entry first).
    void NeueKamera(const QString& strName, const QString& strBild, const QString& strAudio);

    QCheckBox* m_pAudioImport = nullptr;
    QComboBox* m_pKamera = nullptr;
    QLabel* m_pBeispiele = nullptr;
    QLineEdit* m_pMusterBild = nullptr;
    QLineEdit* m_pMusterAudio = nullptr;
    // The pattern pairs of the camera entries; an entry's item data is its index here.
    std::vector<std::pair<QString, QString>> m_kameras;
};
