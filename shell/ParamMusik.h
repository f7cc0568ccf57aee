#pragma once
// CParamMusik: page 4 "Audio" of the settings sheet: the folders whose audio files play as
// background music of slide shows, each with a check mark (only checked folders are used),
// and random or alphabetical order ([Sound] RandomSound).
//
// [Sound] keeps the folders as "Path0", "Path1", ... each "folder|1" (used) or "folder|0",
// and their number as PathCount. Readers walk only the "Path%d" keys that exist below
// PathCount, so a hand-edited count costs nothing; a value is split at its last "|" because a
// folder name on Linux may hold "|" itself. A value without "|" is an unused folder.
//
// Audio files are the ".wav" and ".mp3" files (any letter case) directly in a folder.
// GetAudioDateien, AddAudioDateien and GetAudioVerzeichnisse are what the slide show and film
// making call; they only read the INI and the folders and may run on any thread.
//
// "Test ..." stays disabled until the music test dialog exists. The page: GUI thread only.

#include "shell/ParamSeite.h"

#include <QtCore/QStringList>

class CMyCheckListBox;
class QCheckBox;
class QPushButton;

class CParamMusik : public CParamSeite
{
    Q_OBJECT

public:
    explicit CParamMusik(const CParamAnschluss& anschluss, QWidget* parent = nullptr);
    ~CParamMusik() override;

    /// The folder list of `ini` into `liste` (appended): one entry per folder, checked when
    /// used, item data 0; with `bNurAngekreuzt` only the used ones.
    static void GetAudioVerzeichnisse(const PrivateProfile& ini, CMyCheckListBox& liste, bool bNurAngekreuzt);
    /// The same into a string array (the folder texts).
    static void GetAudioVerzeichnisse(const PrivateProfile& ini, QStringList& ordner, bool bNurAngekreuzt);
    /// Replaces `dateien` with the audio files of all used folders: in one case-insensitive
    /// order of their full paths when [Sound] RandomSound is 0, else folder by folder as the
    /// file system lists them (the player shuffles).
    static void GetAudioDateien(const PrivateProfile& ini, QStringList& dateien);
    /// The same on the program INI (nothing without one).
    static void GetAudioDateien(QStringList& dateien);
    /// Appends the full paths of the audio files directly in `strOrdner` to `dateien`; unless
    /// `bNoSort`, then sorts the whole array without regard to case. A missing folder adds
    /// nothing.
    static void AddAudioDateien(const QString& strOrdner, QStringList& dateien, bool bNoSort);

    bool OnApply() override;

    CMyCheckListBox* Liste() const { return m_pListe; }
    QCheckBox* RandomBox() const { return m_pRandom; }
    QPushButton* NeuKnopf() const { return m_pNeu; }
    QPushButton* EntfernenKnopf() const { return m_pEntfernen; }
    QPushButton* AlleKnopf() const { return m_pAlle; }
    QPushButton* KeineKnopf() const { return m_pKeine; }
    QPushButton* TestKnopf() const { return m_pTest; }

protected:
    void OnInitDialog() override;

private:
    void Geaendert();
    void OnAlle(bool bCheck);
    void OnNeu();
    void OnEntfernen();

    bool m_bGeaendert = false;
    bool m_bLaden = false;
    CMyCheckListBox* m_pListe = nullptr;
    QCheckBox* m_pRandom = nullptr;
    QPushButton* m_pNeu = nullptr;
    QPushButton* m_pEntfernen = nullptr;
    QPushButton* m_pAlle = nullptr;
    QPushButton* m_pKeine = nullptr;
    QPushButton* m_pTest = nullptr;
};
