#pragma once
// CParamMusik: page 4 "Audio" of the settings sheet: the folders whose audio files play as
// background music of slide shows, each with a check mark (only checked folders are used),
// and random or alphabetical order ([Sound] RandomSound).
//
// How [Sound] keeps the folders and which files of them play is MusicFolders' (core/util), which
// the slide show and film making call. GetAudioVerzeichnisse, GetAudioDateien and AddAudioDateien
// stay here as the page's names for them (the check-list form of GetAudioVerzeichnisse is the
// page's own); they only read the INI and the folders and may run on any thread.
//
// "Test ..." opens the audio-file test (CDlgMusikTest) with the ".wav" and ".mp3" files of the
// folders ticked on the page, when there is at least one. The page: GUI thread only.

#include "ui/param/ParamSeite.h"

#include <QtCore/QStringList>

class CMyCheckListBox;
class QCheckBox;
class QPushButton;

class CParamMusik : public CParamSeite
{
    Q_OBJECT

public:
    explicit CParamMusik(const ParamDienste& anschluss, QWidget* parent = nullptr);
    ~CParamMusik() override;

    /// The folder list of `ini` into `liste` (appended): one entry per folder, checked when
    /// used, item data 0; with `bNurAngekreuzt` only the used ones.
    static void GetAudioVerzeichnisse(const PrivateProfile& ini, CMyCheckListBox& liste, bool bNurAngekreuzt);
    /// The same into a string array (MusicFolders::GetAudioVerzeichnisse).
    static void GetAudioVerzeichnisse(const PrivateProfile& ini, QStringList& ordner, bool bNurAngekreuzt);
    /// MusicFolders::GetAudioDateien.
    static void GetAudioDateien(const PrivateProfile& ini, QStringList& dateien);
    static void GetAudioDateien(QStringList& dateien);
    /// MusicFolders::AddAudioDateien.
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
    void OnNeu();
    void OnEntfernen();
    void OnTest();

    CMyCheckListBox* m_pListe = nullptr;
    QCheckBox* m_pRandom = nullptr;
    QPushButton* m_pNeu = nullptr;
    QPushButton* m_pEntfernen = nullptr;
    QPushButton* m_pAlle = nullptr;
    QPushButton* m_pKeine = nullptr;
    QPushButton* m_pTest = nullptr;
};
