/*
 * Fills a settings page from the [Sound] section, lets the user edit a ticked list of folders, and
 * writes it back. OnInitDialog loads the list and the random box. The button handlers then change
 * only the list widget, which holds the working state until OnApply stores it as numbered keys.
 * Edits reach OnApply through Geaendert, and OnApply writes nothing while m_bGeaendert is false.
 * The static functions pass folder and file queries on to MusicFolders, apart from the form that
 * fills a check list.
 */
#include "presentation/ParamMusik.h"

#include "core/util/MusicFolders.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/DlgMusikTest.h"
#include "presentation/PresentationIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

namespace {

// SchreibeText and LoescheKey get the section as a QString here because the PathN keys are built
// at run time and have no constant of their own.
QString SoundSection()
{
    return QString::fromLatin1(Sound::Section);
}

} // namespace

// The signals are connected before the page is loaded, so filling the list in OnInitDialog also
// fires currentRowChanged and itemChanged. OnInitDialog resets m_bGeaendert afterwards for that
// reason.
CParamMusik::CParamMusik(const ParamDienste& anschluss, QWidget* parent)
    : CParamSeite(Res::IDD_PARAM_MUSIK, u"Audio"_s, anschluss, parent)
{
    auto* titel = Titel(u"Siehe auch bei Registerseite \"Dia Show\""_s);
    m_pListe = new CMyCheckListBox(this);
    m_pListe->setObjectName(CtlName(Res::IDC_MUSIK_LISTE));
    m_pRandom = NeueCheckBox(Res::IDC_MUSIK_RANDOM,
        u"Zufällige Audioreihenfolge (wenn nicht angekreuzt, so in alphabetischer Reihenfolge)"_s);
    m_pNeu = NeuerKnopf(Res::IDC_MUSIK_NEU, u"Neu ..."_s);
    m_pEntfernen = NeuerKnopf(Res::IDC_MUSIK_ENTFERNEN, u"Entfernen"_s);
    m_pAlle = NeuerKnopf(Res::IDC_LISTE_ALLE, u"Alle"_s);
    m_pKeine = NeuerKnopf(Res::IDC_LISTE_KEINE, u"Keine"_s);
    m_pTest = NeuerKnopf(Res::IDC_MUSIK_TEST, u"Test ..."_s);

    auto* gruppe = new QGroupBox(
        u"Verzeichnisse mit Audiodateien (nur die angekreuzten Verzeichnisse werden verwendet)"_s, this);
    auto* gLayout = new QGridLayout(gruppe);
    gLayout->addWidget(m_pListe, 0, 0, 6, 1);
    gLayout->addWidget(m_pNeu, 0, 1);
    gLayout->addWidget(m_pEntfernen, 1, 1);
    gLayout->addWidget(m_pAlle, 2, 1);
    gLayout->addWidget(m_pKeine, 3, 1);
    gLayout->addWidget(m_pTest, 4, 1);
    gLayout->setRowStretch(5, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titel);
    layout->addWidget(gruppe, 1);
    layout->addWidget(m_pRandom);

    connect(m_pListe, &QListWidget::currentRowChanged, this, &CParamMusik::Geaendert);
    connect(m_pListe, &QListWidget::itemChanged, this, &CParamMusik::Geaendert);
    AlleKeine(m_pListe, m_pAlle, m_pKeine);
    connect(m_pRandom, &QCheckBox::clicked, this, &CParamMusik::Geaendert);
    connect(m_pNeu, &QPushButton::clicked, this, &CParamMusik::OnNeu);
    connect(m_pEntfernen, &QPushButton::clicked, this, &CParamMusik::OnEntfernen);
    connect(m_pTest, &QPushButton::clicked, this, &CParamMusik::OnTest);
}

CParamMusik::~CParamMusik() = default;

void CParamMusik::GetAudioVerzeichnisse(
    const PrivateProfile& ini, CMyCheckListBox& liste, bool bNurAngekreuzt)
{
    // The list is not cleared here, so a caller that wants only these folders must empty it first,
    // as OnInitDialog does.
    for (const MusicFolders::Folder& o : MusicFolders::read(ini))
        if (o.used || !bNurAngekreuzt)
            liste.AddItem(o.path, o.used, 0);
}

void CParamMusik::GetAudioVerzeichnisse(const PrivateProfile& ini, QStringList& ordner, bool bNurAngekreuzt)
{
    MusicFolders::GetAudioVerzeichnisse(ini, ordner, bNurAngekreuzt);
}

void CParamMusik::GetAudioDateien(const PrivateProfile& ini, QStringList& dateien)
{
    MusicFolders::GetAudioDateien(ini, dateien);
}

void CParamMusik::GetAudioDateien(QStringList& dateien)
{
    MusicFolders::GetAudioDateien(dateien);
}

void CParamMusik::AddAudioDateien(const QString& strOrdner, QStringList& dateien, bool bNoSort)
{
    MusicFolders::AddAudioDateien(strOrdner, dateien, bNoSort);
}

void CParamMusik::OnInitDialog()
{
    // m_bLaden stays set while the widgets are filled, to tell loading from editing by the user.
    m_bLaden = true;
    m_pRandom->setChecked(LiesInt(Sound::RandomSound) != 0);
    m_pListe->clear();
    // Without an INI the list stays empty and no row is selected.
    if (const PrivateProfile* ini = Ini())
        GetAudioVerzeichnisse(*ini, *m_pListe, false);
    if (m_pListe->count() > 0)
        m_pListe->SetCurSel(0);
    m_bLaden = false;
    // Cleared last, so that signals sent during filling cannot leave the page marked as changed.
    m_bGeaendert = false;
}

void CParamMusik::OnNeu()
{
    // The selected folder is where the folder dialog starts. With no selection strOrdner goes in
    // empty.
    const int nSel = m_pListe->GetCurSel();
    QString strOrdner;
    if (nSel >= 0)
        m_pListe->GetItem(nSel, strOrdner);
    if (!FileDialogs::BrowseForFolder(StringTable::load(Res::IDS_VERZEICHNIS_AUSWAEHLEN), strOrdner, this))
        return;
    // A chosen file stands for the folder it lies in.
    const QFileInfo info(strOrdner);
    // "C:/Musik/a.mp3" becomes "C:/Musik". A path that does not exist is kept as it was returned.
    if (info.exists() && !info.isDir())
        strOrdner = info.absolutePath();
    if (strOrdner.isEmpty())
        return;
    // A folder already in the list is not added twice. The comparison ignores case only, and the
    // existing entry keeps its check mark and the selection stays where it was.
    for (int i = 0; i < m_pListe->count(); ++i) {
        QString strText;
        m_pListe->GetItem(i, strText);
        if (strText.compare(strOrdner, Qt::CaseInsensitive) == 0)
            return;
    }
    const int nNeu = m_pListe->AddItem(strOrdner, true, 0);
    m_pListe->SetCurSel(nNeu);
    Geaendert();
}

void CParamMusik::OnEntfernen()
{
    const int nSel = m_pListe->GetCurSel();
    if (nSel < 0)
        return;
    // takeItem removes the row and hands the item to the caller, so it must be deleted here.
    delete m_pListe->takeItem(nSel);
    // The selection goes to the first row, or to none (-1) when the last folder has been removed.
    m_pListe->SetCurSel(m_pListe->count() > 0 ? 0 : -1);
    Geaendert();
}

void CParamMusik::OnTest()
{
    // The files of the folders ticked now, as the page shows them (not yet applied).
    QStringList dateien;
    for (int i = 0; i < m_pListe->count(); ++i) {
        QString strOrdner;
        bool bAngekreuzt = false;
        if (m_pListe->GetItem(i, strOrdner, &bAngekreuzt) && bAngekreuzt)
            AddAudioDateien(strOrdner, dateien, true);
    }
    if (dateien.isEmpty())
        return;
    CDlgMusikTest dlg(dateien, {}, this);
    dlg.exec();
}

// The list is written as Path0, Path1 and so on without gaps, each value being the folder followed
// by "|1" for ticked or "|0" for not ticked. Two folders with only the first ticked give Path0
// ending in "|1", Path1 ending in "|0" and a count of 2.
bool CParamMusik::OnApply()
{
    if (!m_bGeaendert)
        return true;
    const QString strSection = SoundSection();
    const int nAnzahl = m_pListe->count();
    for (int j = 0; j < nAnzahl; ++j) {
        QString strText;
        m_pListe->GetItem(j, strText);
        SchreibeText(strSection, u"Path%1"_s.arg(j), strText + (m_pListe->GetCheck(j) ? u"|1"_s : u"|0"_s));
    }
    SchreibeInt(Sound::PathCount, nAnzahl);
    // Every older entry beyond the list goes, whatever the old count said.
    if (const PrivateProfile* ini = Ini())
        for (const auto& [n, strKey] : MusicFolders::pathKeys(*ini))
            if (n >= nAnzahl)
                LoescheKey(strSection, strKey);
    SchreibeInt(Sound::RandomSound, m_pRandom->isChecked() ? 1 : 0);
    m_bGeaendert = false;
    return true;
}
