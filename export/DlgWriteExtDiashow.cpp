/*
 * Collects paths and options for an external slide show and writes them into two settings files.
 * The constructor builds the form, OnInitDialog puts the defaults into members and controls, and
 * HoleWerte copies the controls back into the members, from which the pick buttons and WriteFiles
 * work. WriteFiles checks the info path, then writes the command file and after it the settings
 * file. XdKopierer carries the settings over from the program's INI, which serves only as a source
 * here. A failed step shows a message, and OK closes the dialog only when WriteFiles returns true.
 */
#include "export/DlgWriteExtDiashow.h"

#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/Pinsel.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilPfad.h"
#include "core/util/UtilUmgebung.h"
#include "export/ExportIds.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/DialogIds.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Names the widget after its control number and returns it with its concrete type, so the result
// can be assigned directly to a typed member.
template<typename T> T* XdNummeriert(T* pWidget, int nId)
{
    pWidget->setObjectName(u"ctl_%1"_s.arg(nId));
    return pWidget;
}

// Falls back to a static profile when no program profile is set, so callers get a reference in
// both cases and it stays valid after the return.
PrivateProfile& XdProgrammIni()
{
    if (PrivateProfile* pIni = CIniFile::ProgramProfile())
        return *pIni;
    static PrivateProfile leer { QString() };
    return leer;
}

/// Copies keys from the program's INI into a slide show's settings file and notes the first
/// write that failed.
class XdKopierer
{
public:
    // Both profiles are held by reference and must outlive the copier.
    XdKopierer(const PrivateProfile& quelle, PrivateProfile& ziel)
        : m_quelle(quelle)
        , m_ziel(ziel)
    {
    }
    void Int(const SettingsKeys::IntKey& key) { Schreibe(key, CIniFile::GetInt(m_quelle, key)); }
    void Schreibe(const SettingsKeys::IntKey& key, int nWert)
    {
        // The &= does not short-circuit: after a failure the remaining keys are still written, and
        // the flag cannot become true again. Results of true, false, true end as false.
        m_bOk &= CIniFile::WriteInt(m_ziel, key, nWert);
    }
    void Text(const SettingsKeys::TextKey& key)
    {
        m_bOk &= CIniFile::WriteString(m_ziel, key, CIniFile::GetString(m_quelle, key));
    }
    // Reads into a structure preset with the default and sets it back to the default when the read
    // fails, so whatever a failed read left in it is dropped. The target file gets a brush entry
    // either way.
    void Pinsel(const SettingsKeys::TextKey& key, const SettingsKeys::BrushDefault& vorgabe)
    {
        BRUSHDATEN daten = BRUSHDATEN::fromDefault(vorgabe);
        // One function serves both directions and wants a non-const profile, hence the cast. Its
        // first argument selects the direction: true reads from the source here, false writes to
        // the target below.
        PrivateProfile& quelle = const_cast<PrivateProfile&>(m_quelle); // read only
        if (!CPinsel::ReadWriteBRUSHDATEN(
                true, &daten, quelle, QString::fromLatin1(key.section), QString::fromLatin1(key.key)))
            daten = BRUSHDATEN::fromDefault(vorgabe);
        m_bOk &= CPinsel::ReadWriteBRUSHDATEN(
            false, &daten, m_ziel, QString::fromLatin1(key.section), QString::fromLatin1(key.key));
    }
    // Copies a font the same way as Pinsel copies a brush, but builds its fallback here. nDpi
    // matters only for that fallback; a font that could be read is passed on with the height it
    // has.
    void Schrift(const SettingsKeys::TextKey& key, int nDpi)
    {
        LogFont lf;
        PrivateProfile& quelle = const_cast<PrivateProfile&>(m_quelle); // read only
        if (!CUtilUmgebung::ReadWriteLOGFONT(
                true, lf, quelle, QString::fromLatin1(key.section), QString::fromLatin1(key.key))) {
            // Starts from a fresh LogFont so nothing of the failed read remains. At 96 dpi the
            // height becomes -((1536 + 36) / 72) = -21, at 120 dpi -((1920 + 36) / 72) = -27; the
            // added 36 is half the divisor and does the rounding. A negative height in a LOGFONT
            // means the character height, not the cell height.
            lf = LogFont();
            // 16 points on the screen, rounded as the system's MulDiv rounds.
            lf.lfHeight = -((16 * nDpi + 36) / 72);
            lf.lfFaceName = u"Arial"_s;
        }
        m_bOk &= CUtilUmgebung::ReadWriteLOGFONT(
            false, lf, m_ziel, QString::fromLatin1(key.section), QString::fromLatin1(key.key));
    }
    bool Ok() const { return m_bOk; }

private:
    const PrivateProfile& m_quelle;
    PrivateProfile& m_ziel;
    bool m_bOk = true;
};

} // namespace

CDlgWriteExtDiashow::CDlgWriteExtDiashow(const CKuvo* pKuvo, QWidget* parent)
    : QDialog(parent)
    , m_pKuvo(pKuvo)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_WRITE_EXT_DIASHOW));
    setWindowTitle(u"Bilden der notwendigen Dateien für eine externe Diashow"_s);
    // The call names the running program's own file and its switches.
    const QString strProgramm = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    auto* pTitel = XdNummeriert(
        new CMyStaticTitel(u"Für eine externe Diashow werden 2 Dateien benötigt.\n1. Eine Kommandodatei "
                           u"*.cmd.\n2. Eine INI-Datei *.ini\n\nDer Aufruf erfolgt dann mit  %1 "
                           u"/cmd=Kommandodatei.cmd  /ini=Start.ini"_s.arg(strProgramm),
            this),
        Res::IDC_TITEL);
    m_pKommando = XdNummeriert(new QLineEdit(this), Res::IDC_XD_KOMMANDODATEI);
    m_pInfo = XdNummeriert(new QLineEdit(this), Res::IDC_XD_INFODATEI);
    m_pIni = XdNummeriert(new QLineEdit(this), Res::IDC_XD_INIDATEI);
    m_pAudio = XdNummeriert(new QLineEdit(this), Res::IDC_XD_AUDIO);
    m_pZeit = XdNummeriert(new QLineEdit(this), Res::IDC_XD_ZEIT);
    m_pBeenden
        = XdNummeriert(new QCheckBox(u"Korvinax am Ende der Diashow beenden"_s, this), Res::IDC_XD_BEENDEN);
    m_pZufall = XdNummeriert(new QCheckBox(u"Zufällige Audioreihenfolge (wenn nicht angekreuzt, so in "
                                           u"alphabetischer Reihenfolge)"_s,
                                 this),
        Res::IDC_XD_ZUFALL);
    auto* pKommandoKnopf = XdNummeriert(new QPushButton(u"..."_s, this), Res::IDC_XD_KOMMANDODATEI_WAEHLEN);
    auto* pInfoKnopf = XdNummeriert(new QPushButton(u"..."_s, this), Res::IDC_XD_INFODATEI_WAEHLEN);
    auto* pIniKnopf = XdNummeriert(new QPushButton(u"..."_s, this), Res::IDC_XD_INIDATEI_WAEHLEN);
    auto* pAudioKnopf = XdNummeriert(new QPushButton(u"..."_s, this), Res::IDC_XD_AUDIO_WAEHLEN);
    m_pOk = XdNummeriert(new QPushButton(u"OK"_s, this), CRueckmeldung::IDOK);
    auto* pAbbrechen = XdNummeriert(new QPushButton(u"Abbrechen"_s, this), CRueckmeldung::IDCANCEL);
    m_pOk->setDefault(true);

    auto* felder = new QGridLayout;
    int nZeile = 0;
    // Each entry takes two grid rows: the label across both columns, then the edit with its
    // button. nZeile is captured by reference and moves on by two per call, so the five calls
    // below fill rows 0 to 9. Without a button column 1 stays empty.
    const auto zeile = [&](const QString& strText, QLineEdit* pEdit, QPushButton* pKnopf) {
        auto* pLabel = new QLabel(strText, this);
        pLabel->setWordWrap(true);
        felder->addWidget(pLabel, nZeile++, 0, 1, 2);
        felder->addWidget(pEdit, nZeile, 0);
        if (pKnopf)
            felder->addWidget(pKnopf, nZeile, 1);
        ++nZeile;
    };
    zeile(u"Verzeichnis und Name der Kommandodatei (*.cmd)"_s, m_pKommando, pKommandoKnopf);
    zeile(u"Verzeichnis und Name der INFO-Datei (Korvinax.info)"_s, m_pInfo, pInfoKnopf);
    zeile(u"Verz. und Name der INI-Datei (Wenn kein Verzeichnis angegeben wird, so relativ zur INFO-Datei)"_s,
        m_pIni, pIniKnopf);
    zeile(u"Verzeichnis der Audiodateien (Wenn kein Verzeichnis angegeben wird, so relativ zur INFO-Datei)"_s,
        m_pAudio, pAudioKnopf);
    zeile(u"Bildwechselzeit in Millisekunden"_s, m_pZeit, nullptr);
    felder->setColumnStretch(0, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pOk);
    knoepfe->addWidget(pAbbrechen);

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(pTitel);
    spalte->addLayout(felder);
    spalte->addWidget(m_pBeenden);
    spalte->addWidget(m_pZufall);
    spalte->addLayout(knoepfe);
    setMinimumWidth(660);

    connect(m_pOk, &QPushButton::clicked, this, [this] {
        if (WriteFiles())
            accept();
    });
    connect(pAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(pKommandoKnopf, &QPushButton::clicked, this, &CDlgWriteExtDiashow::OnKommandoWaehlen);
    connect(pInfoKnopf, &QPushButton::clicked, this, &CDlgWriteExtDiashow::OnInfoWaehlen);
    connect(pIniKnopf, &QPushButton::clicked, this, &CDlgWriteExtDiashow::OnIniWaehlen);
    connect(pAudioKnopf, &QPushButton::clicked, this, &CDlgWriteExtDiashow::OnAudioWaehlen);
}

CDlgWriteExtDiashow::~CDlgWriteExtDiashow() = default;

void CDlgWriteExtDiashow::OnInitDialog()
{
    const PrivateProfile& ini = XdProgrammIni();
    // Not taken from the INI: closing the program at the end has to be chosen anew in each run,
    // while the interval and the random order start from the stored settings.
    m_bBeenden = false;
    m_nZeit = quint32(CIniFile::GetInt(ini, SettingsKeys::DIASHOW::Zeit));
    m_bZufall = CIniFile::GetInt(ini, SettingsKeys::Sound::RandomSound) != 0;
    // A name can be suggested only when a database is open and has a folder. Otherwise the field
    // starts empty, and WriteFiles refuses to go on until a path is entered.
    m_strInfo = m_pKuvo && m_pKuvo->IsOpen() && !m_pKuvo->GetVerzeichnis().isEmpty()
        ? CKuvo::MakeInfoFileName(m_pKuvo->GetVerzeichnis())
        : QString();
    // These names carry no folder on purpose of the later lookup: with D:/Bilder/Korvinax.info as
    // info file, Start.cmd is written to D:/Bilder/Start.cmd.
    m_strKommando = u"Start.cmd"_s;
    m_strIni = u"Start.ini"_s;
    m_strAudio = u"Audio"_s;

    m_pKommando->setText(m_strKommando);
    m_pInfo->setText(m_strInfo);
    m_pIni->setText(m_strIni);
    m_pAudio->setText(m_strAudio);
    m_pZeit->setText(QString::number(m_nZeit));
    m_pBeenden->setChecked(m_bBeenden);
    m_pZufall->setChecked(m_bZufall);
}

int CDlgWriteExtDiashow::DoModal()
{
    OnInitDialog();
    return exec();
}

// Tests the time before it changes a member, so after a refused entry the values of the last
// successful call are all still in place.
bool CDlgWriteExtDiashow::HoleWerte()
{
    bool bOk = false;
    const qulonglong nZeit = m_pZeit->text().trimmed().toULongLong(&bOk);
    // Parsing in 64 bits makes values beyond the 32-bit range detectable: 4294967295 is accepted,
    // while 4294967296 gets the message instead of being cut down to 0. Empty text and letters
    // fail through bOk; 0 passes.
    if (!bOk || nZeit > 0xFFFFFFFFull) {
        Rueckmeldung().ProgMessageBox(
            CRueckmeldung::ART_AUSRUFEZEICHEN, StringTable::load(Res::IDS_POSITIVE_ZAHL));
        m_pZeit->selectAll();
        m_pZeit->setFocus();
        return false;
    }
    m_nZeit = quint32(nZeit);
    m_strKommando = m_pKommando->text().trimmed();
    m_strInfo = m_pInfo->text().trimmed();
    m_strIni = m_pIni->text().trimmed();
    m_strAudio = m_pAudio->text().trimmed();
    m_bBeenden = m_pBeenden->isChecked();
    m_bZufall = m_pZufall->isChecked();
    return true;
}

// HoleWerte runs first so that the file dialog starts from the text now in the field, not from an
// older member value. It also means that an invalid time stops the picker. The field changes only
// when the file dialog reports a choice.
void CDlgWriteExtDiashow::OnKommandoWaehlen()
{
    if (!HoleWerte())
        return;
    if (FileDialogs::DlgFileSave(m_strKommando, u"Kommandodatei (*.cmd)|*.cmd||"_s, -1, this))
        m_pKommando->setText(QDir::toNativeSeparators(m_strKommando));
}

void CDlgWriteExtDiashow::OnInfoWaehlen()
{
    if (!HoleWerte())
        return;
    // The suggested title lives in the member only. If the user cancels, the edit stays empty, and
    // the next HoleWerte takes over that empty text again.
    if (m_strInfo.isEmpty())
        m_strInfo = CKuvo::GetInfoFileTitle();
    if (FileDialogs::DlgFileOpen(m_strInfo, u"Korvinax.info (*.info)|*.info||"_s, -1, this))
        m_pInfo->setText(QDir::toNativeSeparators(m_strInfo));
}

// Only picks the name; the file itself is written on OK.
void CDlgWriteExtDiashow::OnIniWaehlen()
{
    if (!HoleWerte())
        return;
    if (FileDialogs::DlgFileSave(m_strIni, u"INI-Datei (*.ini)|*.ini||"_s, -1, this))
        m_pIni->setText(QDir::toNativeSeparators(m_strIni));
}

void CDlgWriteExtDiashow::OnAudioWaehlen()
{
    if (!HoleWerte())
        return;
    if (FileDialogs::BrowseForFolder(StringTable::load(Res::IDS_XD_AUDIO_WAEHLEN), m_strAudio, this))
        m_pAudio->setText(QDir::toNativeSeparators(m_strAudio));
}

// Must be asked before the first write, so that a protected file is refused before a key is
// touched. The message is shown here, and callers just return false without a second one.
bool CDlgWriteExtDiashow::Beschreibbar(const PrivateProfile& ziel)
{
    if (!ziel.isReadOnly())
        return true;
    Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER,
        StringTable::format(Res::IDS_XD_SCHREIBGESCHUETZT, { QDir::toNativeSeparators(ziel.filePath()) }));
    return false;
}

bool CDlgWriteExtDiashow::WriteFiles()
{
    if (!HoleWerte())
        return false;
    CUtilPfad info;
    info.SplitPath(QDir::fromNativeSeparators(m_strInfo));
    // The info path needs a folder because the other two file names are resolved against it. A
    // bare Korvinax.info is refused just like an empty field.
    if (m_strInfo.isEmpty() || info.m_strDir.isEmpty()) {
        Rueckmeldung().ProgMessageBox(
            CRueckmeldung::ART_FEHLER, StringTable::load(Res::IDS_XD_KEINE_INFODATEI));
        return false;
    }
    // An empty file name means that this file is not wanted and does not count as an error. With
    // both names empty the method returns true and the dialog closes without writing.
    if (!m_strKommando.isEmpty()
        && !SchreibeKommandodatei(
            CUtilPfad::MakeAbsolutPath(QDir::fromNativeSeparators(m_strKommando), info)))
        return false;
    // Runs only after the command file succeeded. If this step fails, the command file has already
    // been written, and the next OK writes it again.
    if (!m_strIni.isEmpty()
        && !SchreibeIniDatei(CUtilPfad::MakeAbsolutPath(QDir::fromNativeSeparators(m_strIni), info)))
        return false;
    return true;
}

bool CDlgWriteExtDiashow::SchreibeKommandodatei(const QString& strDatei)
{
    PrivateProfile ziel(strDatei);
    if (!Beschreibbar(ziel))
        return false;
    const QString strSection = u"CMD"_s;
    bool bOk = ziel.WriteString(
        strSection, u"INFO"_s, QFileInfo(QDir::fromNativeSeparators(m_strInfo)).fileName());
    // From here on each write depends on the ones before it, so the first failure ends the
    // sequence; keys written earlier are not taken back. AUDIO and INI go in as entered, so a
    // relative path stays relative in the file.
    bOk = bOk && ziel.WriteString(strSection, u"AUDIO"_s, m_strAudio);
    bOk = bOk && ziel.WriteString(strSection, u"INI"_s, m_strIni);
    // Written as text, so that the whole unsigned range keeps its digits, for example 3000000000,
    // which does not fit into a 32-bit int.
    bOk = bOk && ziel.WriteString(strSection, u"DIA"_s, QString::number(m_nZeit));
    bOk = bOk && ziel.WriteInt(strSection, u"CLOSE"_s, m_bBeenden ? 1 : 0);
    if (!bOk)
        Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER,
            StringTable::format(Res::IDS_XD_NICHT_GESCHRIEBEN, { QDir::toNativeSeparators(strDatei) }));
    return bOk;
}

bool CDlgWriteExtDiashow::SchreibeIniDatei(const QString& strDatei)
{
    using namespace SettingsKeys;
    PrivateProfile ziel(strDatei);
    if (!Beschreibbar(ziel))
        return false;
    // The copier does not stop at a failed key. Its collected result is read once through Ok()
    // after the last copy.
    XdKopierer k(XdProgrammIni(), ziel);
    k.Int(VOLLBILD::CHECKFLAGS);
    k.Text(VOLLBILD::SORTIERREIHENFOLGE);
    k.Int(VOLLBILD::DatumFormat);
    k.Int(VOLLBILD::TEXT_COLOR);
    k.Int(VOLLBILD::MAX_CHAR);
    k.Text(VOLLBILD::BILDTEXT_FREI);
    k.Int(VOLLBILD::MULTILINE);
    k.Int(VOLLBILD::TEXTUNTEN);
    k.Int(VOLLBILD::BILDNUMMER);
    // The external show always shows the pictures in full.
    k.Schreibe(VOLLBILD::KURZFASSUNG, 0);
    k.Int(VOLLBILD::BILDAUDIO);
    k.Int(Allgemein::ScreenSaver);
    k.Int(VOLLBILD::ShowAsIcon);
    // The resolution comes from the parent window if there is one, else from this dialog.
    k.Schrift(VOLLBILD::Font, (parentWidget() ? parentWidget() : this)->logicalDpiY());
    k.Pinsel(VOLLBILD::BrushBk, VOLLBILD::BrushBkDefault);
    k.Pinsel(Farben::VollbildBrush, Farben::VollbildBrushDefault);
    k.Int(VOLLBILD::SCHARFZEICHNEN);
    k.Int(DIASHOW::USpeed);
    k.Int(DIASHOW::EndeLetztesBild);
    k.Int(DIASHOW::Ueberblendungsdauer);
    k.Int(DIASHOW::MitSound);
    k.Int(DIASHOW::Manuell);
    k.Int(Sort::SortNr);
    k.Int(Sort::SortRichtung);
    // Text and number keys have different types and need different copy methods, hence two loops.
    // They run over addresses, so the key descriptors themselves are not copied.
    for (const TextKey* pKey : { &Search::Beschreibung, &Search::Herkunft, &Search::Such1, &Search::Such2,
             &Search::Bemerkung, &Search::Dateiname, &Search::BilddatumVon, &Search::BilddatumBis,
             &Search::BildsizeVon, &Search::BildsizeBis })
        k.Text(*pKey);
    for (const IntKey* pKey : { &Search::UndOder, &Search::Not, &Search::Hochformat, &Search::Querformat,
             &Search::Quadratisch, &Search::Kurzfassung })
        k.Int(*pKey);

    // The music list: the audio folder, checked, as its only entry.
    bool bOk = k.Ok();
    const QString strSound = QString::fromLatin1(Sound::Section);
    // The key is a printf pattern; index 0 gives the name of the first list entry, Path0.
    const QString strPfad0 = QString::asprintf(Sound::Path.key, 0);
    // With the folder Audio the count becomes 1 and the entry Audio|1, the part after the bar
    // being its check mark. Without a folder the count becomes 0 and the entry is deleted, so one
    // from an earlier run does not remain. If a copy above failed, bOk is already false and none
    // of these keys is written.
    if (!m_strAudio.isEmpty()) {
        bOk = bOk && CIniFile::WriteInt(ziel, Sound::PathCount, 1);
        bOk = bOk && ziel.WriteString(strSound, strPfad0, m_strAudio + u"|1"_s);
    } else {
        bOk = bOk && CIniFile::WriteInt(ziel, Sound::PathCount, 0);
        bOk = bOk && ziel.DeleteKey(strSound, strPfad0);
    }
    // Comes from the check box rather than from the copier, so the choice made here applies to the
    // external show and leaves the program's own setting alone.
    bOk = bOk && CIniFile::WriteInt(ziel, Sound::RandomSound, m_bZufall ? 1 : 0);
    if (!bOk)
        Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER,
            StringTable::format(Res::IDS_XD_NICHT_GESCHRIEBEN, { QDir::toNativeSeparators(strDatei) }));
    return bOk;
}
