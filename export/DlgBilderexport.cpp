/*
 * Exports the shown or the marked pictures of a list into one folder under generated names, as
 * plain copies or re-encoded in a chosen format. DoModal loads the settings into the controls;
 * afterwards the example line and the "Export" button both go through HoleWerte, which moves the
 * controls' values into the members that naming and run read. Exportieren checks the folder, deals
 * with old files and makes one order per picture on the GUI thread. Workers turn orders into
 * hidden files, and the take step renames these onto their targets. m_strOrdner, m_strEchterOrdner
 * and m_quellen have to be set before AuftragFuer builds an order.
 */
#include "export/DlgBilderexport.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/UtilPfad.h"
#include "export/ExportIds.h"
#include "export/HtmlPageAllg.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QSignalBlocker>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One row of the format table. The row's index, not nItemData, is what m_nFormat, the stored
// setting and Endung work with.
struct BxFormat
{
    // Becomes the combo entry's data. It runs one ahead of the index (BMP has data 2 and index 1),
    // so the two must not be mixed up.
    int nItemData;
    const char16_t* text;
    const char16_t* endung;
};

// The rows must stand in the order of enum Format, because Endung indexes the table with it: JPG
// is 3 and finds ".jpg". A row too many does not compile, but a missing one would leave a
// zero-filled entry at the end.
const BxFormat kBxFormate[CDlgBilderexport::FORMAT_ANZAHL] = {
    { 1, u"wie Originaldatei", u".*" },
    { 2, u"Windows oder OS/2 Bitmap (*.bmp)", u".bmp" },
    { 3, u"CompuServ Graphics Interchange (*.gif)", u".gif" },
    { 4, u"JPEG - JFIF-kompatibel (*.jpg)", u".jpg" },
    { 5, u"Portable Network Graphics (*.png)", u".png" },
    { 6, u"Tagged Image File Format (*.tif)", u".tif" },
};

// Names a control "ctl_" plus its id and hands back the same pointer with its own type, so
// creating, naming and assigning fit into one expression.
template<typename T> T* BxNummeriert(T* pWidget, int nId)
{
    pWidget->setObjectName(u"ctl_%1"_s.arg(nId));
    return pWidget;
}

// Without a program profile the function returns a fallback object. That object is static because
// the reference must stay valid after the return; later calls share it.
PrivateProfile& BxIni()
{
    if (PrivateProfile* pIni = CIniFile::ProgramProfile())
        return *pIni;
    static PrivateProfile leer { QString() };
    return leer;
}

/// A file as it is found on disk (links resolved), for comparing sources with targets; a file
/// that does not exist by its folder's real path.
QString BxEchterPfad(const QString& strDatei)
{
    const QFileInfo info(strDatei);
    const QString strEcht = info.canonicalFilePath();
    if (!strEcht.isEmpty())
        return strEcht;
    // canonicalFilePath is empty for a file that does not exist, the usual case for a new target.
    // Only the folder is resolved then and the name is added unchanged: with /a linking to /b, a
    // new /a/x.jpg becomes /b/x.jpg. If the folder is missing too, the absolute path has to do.
    const QString strOrdner = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (strOrdner.isEmpty() ? info.absolutePath() : strOrdner) + u'/' + info.fileName();
}

// Looks at the running pump first and then at the general cancel flag, which Exportieren resets
// before each run. A null pump is allowed and leaves the decision to the flag.
bool BxAbbruch()
{
    const LongOperationPump* pPumpe = LongOperationPump::running();
    if (pPumpe && (pPumpe->escPressed() || pPumpe->abortRequested()))
        return true;
    return Rueckmeldung().IsAbbruch();
}

} // namespace

QString CDlgBilderexport::Endung(int nFormat)
{
    // An index outside the table gives a null string instead of a read past its end; FORMAT_ANZAHL
    // itself is already outside.
    if (nFormat < 0 || nFormat >= FORMAT_ANZAHL)
        return {};
    return QString::fromUtf16(kBxFormate[nFormat].endung);
}

QString CDlgBilderexport::Dateiname(
    const QString& strPrefix, quint64 nNummer, int nStellen, const QString& strEndung, bool bKlein)
{
    // Padding only lengthens: with 4 digits, 7 becomes "0007" while 12345 stays "12345". A digit
    // count of 0 means no padding, and counts above 9 are cut to 9.
    const QString strName
        = strPrefix + QString::number(nNummer).rightJustified(qBound(0, nStellen, 9), u'0') + strEndung;
    // Lower-casing comes last so that it covers the extension too, which may be a source's own:
    // "Urlaub", 1 with 4 digits and ".JPG" give "urlaub0001.jpg".
    return bKlein ? strName.toLower() : strName;
}

CDlgBilderexport::CDlgBilderexport(CBildArray* pListe, QWidget* parent)
    : QDialog(parent)
    , m_pListe(pListe)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_BILDEREXPORT));
    setWindowTitle(u"Bilderexport"_s);

    m_pAlle = BxNummeriert(new QRadioButton(this), Res::IDC_PP_ALLE);
    m_pMarkiert = BxNummeriert(new QRadioButton(this), Res::IDC_PP_MARKIERT);
    m_pZiel = BxNummeriert(new QLineEdit(this), Res::IDC_TD_ZIELVERZEICHNIS);
    auto* pDurchsuchen = BxNummeriert(new QPushButton(u"..."_s, this), Res::IDC_TD_DURCHSUCHEN);
    m_pFormat = BxNummeriert(new QComboBox(this), Res::IDC_BX_FORMAT);
    // Adding the entries in table order is what makes the combo's index equal to the Format value.
    for (const BxFormat& f : kBxFormate)
        m_pFormat->addItem(QString::fromUtf16(f.text), f.nItemData);
    m_pEigenschaften = BxNummeriert(
        new QCheckBox(u"Speichern mit allen Bildeigenschaften"_s, this), Res::IDC_BX_EIGENSCHAFTEN);
    m_pKlein
        = BxNummeriert(new QCheckBox(u"Dateinamen in Kleinbuchstaben"_s, this), Res::IDC_BX_KLEINBUCHSTABEN);
    m_pPrefix = BxNummeriert(new QLineEdit(this), Res::IDC_BX_PREFIX);
    m_pNummer = BxNummeriert(new QLineEdit(this), Res::IDC_BX_NUMMER);
    m_pStellen = BxNummeriert(new QSpinBox(this), Res::IDC_BX_STELLEN_SPIN);
    // The same limits are applied to the stored value in OnInitDialog and again in Dateiname;
    // change them together.
    m_pStellen->setRange(0, 9);
    // The spin box's own edit stands for the digits edit.
    if (QLineEdit* pEdit = m_pStellen->findChild<QLineEdit*>())
        pEdit->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BX_STELLEN));
    m_pQualitaet = BxNummeriert(new CMyQualityButton(this), Res::IDC_BX_QUALITAET);
    m_pBeispiel = BxNummeriert(new QLabel(this), Res::IDC_BX_BEISPIEL);
    m_pBeispiel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pFortschritt = BxNummeriert(new QProgressBar(this), Res::IDC_TD_FORTSCHRITT);
    m_pFortschritt->setTextVisible(false);
    m_pFortschrittText = BxNummeriert(new QLabel(this), Res::IDC_TD_FORTSCHRITT_TEXT);
    m_pEscHinweis = BxNummeriert(new QLabel(u"Abbrechen mit Taste Esc"_s, this), Res::IDC_TD_ESC_HINWEIS);
    m_pExport = BxNummeriert(new QPushButton(u"Export"_s, this), CRueckmeldung::IDOK);
    auto* pAbbrechen = BxNummeriert(new QPushButton(u"Abbrechen"_s, this), CRueckmeldung::IDCANCEL);
    m_pExport->setDefault(true);

    auto* welche = new QButtonGroup(this);
    welche->addButton(m_pAlle);
    welche->addButton(m_pMarkiert);
    auto* pWelche = new QGroupBox(u"Bilder"_s, this);
    auto* welcheSpalte = new QVBoxLayout(pWelche);
    // Adding a button to the group box's layout makes the box its parent, although it was created
    // as a child of the dialog.
    welcheSpalte->addWidget(m_pAlle);
    welcheSpalte->addWidget(m_pMarkiert);

    auto* pZielGruppe = new QGroupBox(u"Zielverzeichnis"_s, this);
    auto* zielZeile = new QHBoxLayout(pZielGruppe);
    zielZeile->addWidget(m_pZiel, 1);
    zielZeile->addWidget(pDurchsuchen);

    auto* pFormatGruppe = new QGroupBox(u"Ausgabeformat"_s, this);
    auto* formatGitter = new QGridLayout(pFormatGruppe);
    formatGitter->addWidget(m_pFormat, 0, 0);
    formatGitter->addWidget(m_pQualitaet, 0, 1);
    formatGitter->addWidget(m_pEigenschaften, 1, 0, 1, 2);
    formatGitter->setColumnStretch(0, 1);

    auto* pNamen = new QGroupBox(u"Dateinamen"_s, this);
    auto* namenGitter = new QGridLayout(pNamen);
    namenGitter->addWidget(new QLabel(u"Präfix"_s, pNamen), 0, 0);
    namenGitter->addWidget(m_pPrefix, 0, 1);
    namenGitter->addWidget(new QLabel(u"laufende Nummer"_s, pNamen), 0, 2);
    namenGitter->addWidget(m_pNummer, 0, 3);
    namenGitter->addWidget(new QLabel(u"Stellenzahl"_s, pNamen), 0, 4);
    namenGitter->addWidget(m_pStellen, 0, 5);
    namenGitter->addWidget(m_pKlein, 1, 0, 1, 6);
    namenGitter->addWidget(new QLabel(u"Beispiel:"_s, pNamen), 2, 0);
    namenGitter->addWidget(m_pBeispiel, 2, 1, 1, 5);
    namenGitter->setColumnStretch(1, 1);
    namenGitter->setColumnStretch(3, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_pEscHinweis);
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pExport);
    knoepfe->addWidget(pAbbrechen);

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(pWelche);
    spalte->addWidget(pZielGruppe);
    spalte->addWidget(pFormatGruppe);
    spalte->addWidget(pNamen);
    spalte->addWidget(m_pFortschritt);
    spalte->addWidget(m_pFortschrittText);
    spalte->addLayout(knoepfe);

    // "Export" goes to OnOK and not to accept, because a stopped or refused run must leave the
    // dialog open.
    connect(m_pExport, &QPushButton::clicked, this, &CDlgBilderexport::OnOK);
    connect(pAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(pDurchsuchen, &QPushButton::clicked, this, &CDlgBilderexport::OnDurchsuchen);
    // currentIndexChanged also fires when code sets the index, which is why OnInitDialog blocks
    // it. The clicked signal of the check box below comes from the user only and needs no
    // blocking.
    connect(m_pFormat, &QComboBox::currentIndexChanged, this, &CDlgBilderexport::UpdateBeispiel);
    connect(m_pKlein, &QCheckBox::clicked, this, &CDlgBilderexport::UpdateBeispiel);
    // "Export" follows the folder field as it is typed; the example when a field is left.
    connect(m_pZiel, &QLineEdit::textChanged, this,
        [this] { m_pExport->setEnabled(!m_pZiel->text().trimmed().isEmpty()); });
    // These fields refresh the example only when the focus leaves them. Doing it on each keystroke
    // would bring up the number message as soon as the number field is emptied for a new entry.
    for (QWidget* p : { static_cast<QWidget*>(m_pZiel), static_cast<QWidget*>(m_pNummer),
             static_cast<QWidget*>(m_pPrefix), static_cast<QWidget*>(m_pStellen) })
        p->installEventFilter(this);
}

CDlgBilderexport::~CDlgBilderexport() = default;

// Reacts to the focus leaving one of the four watched fields. Switching to another window or
// opening a popup does not count, as the user is not done with the field then. m_bPruefen is true
// while HoleWerte shows its message; without it the focus lost to that message would start the
// same check again.
bool CDlgBilderexport::eventFilter(QObject* pObjekt, QEvent* pEreignis)
{
    // A message box of the check takes the focus too: only the user's move counts, once.
    if (pEreignis->type() == QEvent::FocusOut && !m_bPruefen
        && static_cast<QFocusEvent*>(pEreignis)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(pEreignis)->reason() != Qt::PopupFocusReason
        && (pObjekt == m_pZiel || pObjekt == m_pNummer || pObjekt == m_pPrefix || pObjekt == m_pStellen))
        UpdateBeispiel();
    return QDialog::eventFilter(pObjekt, pEreignis);
}

// Loads the members, then the controls, and calls UpdateBeispiel last. That call reads every
// control back into the members through HoleWerte, so a control not filled by then would replace
// its loaded value.
void CDlgBilderexport::OnInitDialog()
{
    using namespace SettingsKeys;
    const PrivateProfile& ini = BxIni();
    m_strZiel = CIniFile::GetString(ini, Bilderexport::Zielverzeichnis);
    // A stored value outside the table moves to the nearest end: 9 becomes 5 (TIF) and -1 becomes
    // 0 (WIE_ORIGINAL).
    m_nFormat = qBound(0, CIniFile::GetInt(ini, Bilderexport::Ausgabeformat), int(FORMAT_ANZAHL) - 1);
    m_bEigenschaften = CIniFile::GetInt(ini, Bilderexport::Bildeigenschaften) != 0;
    m_bKlein = CIniFile::GetInt(ini, Bilderexport::Kleinbuchstaben) != 0;
    m_strPrefix = CIniFile::GetString(ini, Bilderexport::Prefix);
    // The setting is a signed int. The cast reverses the one in WriteSettings: 4294967295 goes out
    // as -1, and -1 turns into 4294967295 again here.
    m_nNummer = quint32(CIniFile::GetInt(ini, Bilderexport::Nummer));
    m_nStellen = qBound(0, CIniFile::GetInt(ini, Bilderexport::Stellenzahl), 9);
    m_pQualitaet->InitProfileKey(Bilderexport::Quality);

    qsizetype nAngezeigt = 0;
    qsizetype nMarkiert = 0;
    if (m_pListe) {
        nAngezeigt = m_pListe->GetSize();
        for (const CBild* pBild : *m_pListe)
            if (pBild->m_nFlags & CBild::FLAG_SELECTED)
                ++nMarkiert;
    }
    m_pAlle->setText(u"Alle angezeigten Bilder (Anzahl = %1)"_s.arg(nAngezeigt));
    m_pMarkiert->setText(u"Alle markierten Bilder (Anzahl = %1)"_s.arg(nMarkiert));
    // With nothing marked the user cannot pick this choice, and the next line selects all pictures
    // instead.
    m_pMarkiert->setEnabled(nMarkiert > 0);
    (nMarkiert > 0 ? m_pMarkiert : m_pAlle)->setChecked(true);

    // The range ends at 1 and not at 0, since Qt shows a bar with the range 0 to 0 as a moving
    // busy indicator.
    m_pFortschritt->setRange(0, 1);
    m_pFortschritt->setValue(0);
    m_pFortschrittText->clear();
    m_pEscHinweis->hide();

    m_pZiel->setText(m_strZiel);
    {
        // The example follows once every field is filled.
        const QSignalBlocker ruhe(m_pFormat);
        m_pFormat->setCurrentIndex(m_nFormat);
    }
    m_pEigenschaften->setChecked(m_bEigenschaften);
    m_pKlein->setChecked(m_bKlein);
    m_pPrefix->setText(m_strPrefix);
    m_pNummer->setText(QString::number(m_nNummer));
    m_pStellen->setValue(m_nStellen);
    UpdateBeispiel();
}

// The settings are loaded on each call, so showing the same object again starts from what the last
// export stored.
int CDlgBilderexport::DoModal()
{
    OnInitDialog();
    return exec();
}

// The number is checked before a member is changed, so after a rejected entry all members still
// hold the values taken before.
bool CDlgBilderexport::HoleWerte()
{
    bool bOk = false;
    // Empty text, letters and a minus sign leave bOk false. 4294967296 does parse, but is one
    // above the 32-bit limit and is turned down by the second condition.
    const qulonglong nNummer = m_pNummer->text().trimmed().toULongLong(&bOk);
    if (!bOk || nNummer > 0xFFFFFFFFull) {
        // Stays set until the block is left, so it covers the message as well as the focus being
        // put back on the field.
        const QScopedValueRollback pruefen(m_bPruefen, true);
        Rueckmeldung().ProgMessageBox(
            CRueckmeldung::ART_AUSRUFEZEICHEN, StringTable::load(Res::IDS_POSITIVE_ZAHL));
        m_pNummer->selectAll();
        m_pNummer->setFocus();
        return false;
    }
    m_nNummer = quint32(nNummer);
    m_strZiel = m_pZiel->text().trimmed();
    // currentIndex is -1 when no entry is selected; that counts as WIE_ORIGINAL.
    m_nFormat = qMax(0, m_pFormat->currentIndex());
    m_bEigenschaften = m_pEigenschaften->isChecked();
    m_bKlein = m_pKlein->isChecked();
    m_strPrefix = m_pPrefix->text();
    m_nStellen = m_pStellen->value();
    return true;
}

void CDlgBilderexport::UpdateBeispiel()
{
    // Done ahead of the check, so the button follows the folder even when a bad number ends the
    // function early.
    m_pExport->setEnabled(!m_pZiel->text().trimmed().isEmpty());
    if (!HoleWerte())
        return;
    QStringList namen;
    // Prefix "Bild", number 8, 3 digits and ".jpg" show Bild008.jpg to Bild011.jpg. The sum is
    // made in 64 bits, so 4294967295 is followed by 4294967296 and not by 0.
    for (int i = 0; i < 4; ++i)
        namen.append(Dateiname(m_strPrefix, quint64(m_nNummer) + i, m_nStellen, Endung(m_nFormat), m_bKlein));
    m_pBeispiel->setText(namen.join(u",  "_s) + u"    usw."_s);
    // Files in their original format are copied whole, so their properties stay in any case; the
    // ticked and locked box shows that. The tick remains when another format is chosen later, only
    // the lock goes. m_bEigenschaften follows with the next HoleWerte.
    const bool bOriginal = m_nFormat == WIE_ORIGINAL;
    if (bOriginal)
        m_pEigenschaften->setChecked(true);
    m_pEigenschaften->setEnabled(!bOriginal);
}

void CDlgBilderexport::OnDurchsuchen()
{
    QString strOrdner = m_pZiel->text();
    // The chosen folder comes back in strOrdner and is shown with the platform's separators, which
    // Exportieren converts back.
    if (FileDialogs::BrowseForFolder(StringTable::load(Res::IDS_ZIELVERZEICHNIS_WAEHLEN), strOrdner, this))
        m_pZiel->setText(QDir::toNativeSeparators(strOrdner));
    UpdateBeispiel();
}

void CDlgBilderexport::OnOK()
{
    // A rejected number ends here, before a file is touched or a setting stored.
    if (!HoleWerte())
        return;
    const bool bSchliessen = Exportieren();
    WriteSettings();
    if (bSchliessen)
        accept();
}

// Stores the members as HoleWerte last took them, so the folder is saved trimmed. The choice
// between all and marked pictures is not stored; OnInitDialog derives it from the marks.
void CDlgBilderexport::WriteSettings()
{
    using namespace SettingsKeys;
    PrivateProfile& ini = BxIni();
    CIniFile::WriteString(ini, Bilderexport::Zielverzeichnis, m_strZiel);
    CIniFile::WriteInt(ini, Bilderexport::Ausgabeformat, m_nFormat);
    CIniFile::WriteInt(ini, Bilderexport::Bildeigenschaften, m_bEigenschaften ? 1 : 0);
    CIniFile::WriteInt(ini, Bilderexport::Kleinbuchstaben, m_bKlein ? 1 : 0);
    CIniFile::WriteString(ini, Bilderexport::Prefix, m_strPrefix);
    CIniFile::WriteInt(ini, Bilderexport::Nummer, int(m_nNummer));
    CIniFile::WriteInt(ini, Bilderexport::Stellenzahl, m_nStellen);
}

bool CDlgBilderexport::AlteDateienLoeschen(const QString& strOrdner)
{
    // Hidden files count too, and with them any ".korvinax-export-" files left by a run that broke
    // off. Subfolders are not entered.
    const QFileInfoList liste = QDir(strOrdner).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    if (liste.isEmpty())
        return true;
    const int nAntwort = Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_JA_NEIN_ABBRECHEN,
        StringTable::format(Res::IDS_ALTE_DATEIEN, { int(liste.size()) }));
    if (nAntwort == CRueckmeldung::IDCANCEL)
        return false;
    // "No" keeps the old files and goes on with the export; only "Abbrechen" gives false and stops
    // it.
    if (nAntwort != CRueckmeldung::IDYES)
        return true;
    // The files of the shown pictures stay whatever the answer: they are the user's pictures.
    QSet<QString> bilder;
    // Real paths are compared, so a link in the target folder that leads to a shown picture is
    // kept as well. All shown pictures are covered, not just the marked ones.
    if (m_pListe)
        for (const CBild* pBild : *m_pListe)
            bilder.insert(BxEchterPfad(pBild->GetBildPath()));
    CMyWaitCursor warten;
    for (const QFileInfo& info : liste) {
        const QString strDatei = info.absoluteFilePath();
        if (bilder.contains(BxEchterPfad(strDatei)))
            continue;
        // Some systems, Windows among them, refuse to delete a write-protected file, so the owner
        // gets write permission first.
        QFile::setPermissions(strDatei, QFile::permissions(strDatei) | QFileDevice::WriteOwner);
        QFile::remove(strDatei);
    }
    return true;
}

QString CDlgBilderexport::ZielDatei(const QString& strOrdner, const QString& strQuelle, int nIndex) const
{
    QString strEndung = Endung(m_nFormat);
    // Endung gives ".*" here, which is meant for the example line only. The real name takes the
    // last suffix of the source: "a.tar.gz" gives ".gz", and a source without a suffix gets none.
    if (m_nFormat == WIE_ORIGINAL) {
        const QString strSuffix = QFileInfo(strQuelle).suffix();
        strEndung = strSuffix.isEmpty() ? QString() : u'.' + strSuffix;
    }
    return CUtilPfad::AddSeparator(strOrdner)
        + Dateiname(m_strPrefix, quint64(m_nNummer) + quint64(nIndex), m_nStellen, strEndung, m_bKlein);
}

bool CDlgBilderexport::Exportieren()
{
    CRueckmeldung& rueck = Rueckmeldung();
    if (m_strZiel.isEmpty() || !m_pListe)
        return false;
    // Made absolute and cleaned once, so that the check for protected folders, the questions and
    // the run all mean the same folder.
    const QString strOrdner = QDir::cleanPath(QDir(QDir::fromNativeSeparators(m_strZiel)).absolutePath());

    // "Ja" at the old files deletes every file of the folder: never in a database's folder or
    // the home folder.
    if (ExportZielGeschuetzt(strOrdner)) {
        rueck.ProgMessageBox(CRueckmeldung::ART_FEHLER,
            StringTable::format(Res::IDS_TEXTDATEI_ZIEL_GESCHUETZT, { QDir::toNativeSeparators(strOrdner) }));
        return false;
    }
    // Comes after the check for protected folders, so a refused target is not even created.
    if (!CUtilPfad::CreatePath(strOrdner)) {
        rueck.ProgMessageBox(CRueckmeldung::ART_FEHLER,
            StringTable::format(Res::IDS_VERZEICHNIS_ANLEGEN, { QDir::toNativeSeparators(strOrdner) }));
        return false;
    }
    if (!AlteDateienLoeschen(strOrdner))
        return false;

    const bool bNurMarkierte = m_pMarkiert->isChecked();
    // The position in this list is the index that is added to the first number, so unmarked
    // pictures leave no gaps in the numbering.
    QList<CBild*> bilder;
    for (CBild* pBild : *m_pListe)
        if (!bNurMarkierte || (pBild->m_nFlags & CBild::FLAG_SELECTED))
            bilder.append(pBild);
    // Every source of the run is known before the first file is written.
    m_strOrdner = strOrdner;
    // Needs the folder to exist already: BxEchterPfad can resolve links in the full path only
    // then.
    m_strEchterOrdner = BxEchterPfad(strOrdner);
    m_quellen.clear();
    for (const CBild* pBild : std::as_const(bilder))
        m_quellen.insert(BxEchterPfad(pBild->GetBildPath()));

    const int nGesamt = int(bilder.size());
    m_pFortschritt->setRange(0, qMax(nGesamt, 1));
    m_pFortschritt->setValue(0);
    m_pFortschrittText->clear();
    CMyWaitCursor warten;
    // Without the reset, a cancel left over from an earlier operation would stop this run after
    // its first picture.
    rueck.ResetAbbruch();
    m_pEscHinweis->show();
    // Emptied so that the list shown at the end names only failures of this run.
    rueck.FehlerListeLeeren();

    // Every order is made here before the run, in list order; the workers only copy or re-encode
    // into a hidden file beside the target, which goes onto the target when its picture is taken.
    std::vector<Auftrag> auftraege;
    // Holds one order per picture at the picture's index; send, take and the clean-up at the end
    // all find their order by that index.
    auftraege.reserve(size_t(nGesamt));
    for (int n = 0; n < nGesamt; ++n)
        auftraege.push_back(AuftragFuer(*bilder[n], n));

    // The worker's result for one picture. It starts as false, so a picture for which no job was
    // added counts as failed when it is taken.
    struct Platz
    {
        bool bOk = false;
    };
    bool bSchliessen = true;
    // Both are counts, index plus one. Where they differ at the end, pictures were handed out but
    // not taken.
    int nGesendet = 0;
    int nGenommen = 0;
    LongOperationPump pumpe(this);
    OrderedPipeline<Platz> pipeline(pumpe, { 0 });
    pipeline.send = [&](int n, Platz&, auto& jobs) {
        nGesendet = n + 1;
        const Auftrag& auftrag = auftraege[size_t(n)];
        if (auftrag.bZielIstQuelle || auftrag.strQuelle.isEmpty())
            return; // nothing to do: the picture is listed when it is taken
        // The order is captured by value, so the worker reads neither the vector nor the dialog.
        jobs.add(
            0, [auftrag] { return ExportBild(auftrag); }, &Platz::bOk);
    };
    pipeline.take = [&](int n, Platz& platz, std::exception_ptr fehler) {
        const Auftrag& auftrag = auftraege[size_t(n)];
        // An exception from the worker is treated like a failed export; it is not thrown on, and
        // the run continues.
        bool bOk = platz.bOk && !fehler;
        // No job ran for such a picture, so bOk is false here. The error list therefore gets two
        // lines: the reason with the target, and the source below.
        if (auftrag.bZielIstQuelle) {
            // Written over, a source of this run would be lost before it is read.
            rueck.AddFehlerZeile(StringTable::format(
                Res::IDS_BX_ZIEL_IST_QUELLE, { QDir::toNativeSeparators(auftrag.strZiel) }));
        } else if (bOk
            && ::rename(QFile::encodeName(auftrag.strTemp).constData(),
                   QFile::encodeName(auftrag.strZiel).constData())
                != 0) {
            // The hidden file lies in the same folder as its target, so the rename needs no
            // copying and the target name never shows a half-written picture. If the rename fails,
            // the hidden file is removed below like that of any failed picture.
            bOk = false;
        }
        if (!bOk) {
            QFile::remove(auftrag.strTemp);
            rueck.AddFehlerZeile(QDir::toNativeSeparators(auftrag.strQuelle));
        }
        nGenommen = n + 1;
        m_pFortschritt->setValue(nGenommen);
        m_pFortschrittText->setText(StringTable::format(Res::IDS_D_VON_D, { nGenommen, nGesamt }));
        // Asked only after the picture has been renamed or listed, so a stop does not lose
        // finished work.
        if (BxAbbruch()) {
            bSchliessen = false;
            return false;
        }
        warten.Restore();
        return true;
    };
    // A second place that notices Esc, besides the check after each picture. It looks at the
    // pump's Esc only.
    pipeline.tick = [&](int) {
        if (!pumpe.escPressed())
            return true;
        bSchliessen = false;
        return false;
    };
    // The handlers refer to locals of this function, so the run has to end inside it. If 10
    // pictures were sent and 7 taken, the loop below removes the hidden files of indexes 7, 8 and
    // 9.
    pumpe.run([&] { pipeline.run(nGesamt); });
    // Pictures made but not taken (Esc) leave no files behind.
    for (int n = nGenommen; n < nGesendet; ++n)
        QFile::remove(auftraege[size_t(n)].strTemp);
    m_pEscHinweis->hide();
    rueck.ZeigeFehlerListe(StringTable::load(Res::IDS_NICHT_EXPORTIERT));
    // Failed pictures do not keep the dialog open, they have just been listed; only a stop makes
    // this false.
    return bSchliessen;
}

// Relies on the run's folder and source set, and asks the quality button, so it belongs on the GUI
// thread after Exportieren has filled them.
CDlgBilderexport::Auftrag CDlgBilderexport::AuftragFuer(const CBild& bild, int nIndex) const
{
    Auftrag auftrag;
    auftrag.strQuelle = bild.GetBildPath();
    auftrag.strZiel = ZielDatei(m_strOrdner, auftrag.strQuelle, nIndex);
    const QString strName = QFileInfo(auftrag.strZiel).fileName();
    // The target is written with the resolved folder because m_quellen holds resolved paths; a
    // folder reached through a link would otherwise not match its own pictures.
    auftrag.bZielIstQuelle = m_quellen.contains(m_strEchterOrdner + u'/' + strName);
    // The hidden file keeps the target's extension: the encoder is chosen by it.
    auftrag.strTemp = CUtilPfad::AddSeparator(m_strOrdner) + u".korvinax-export-"_s + QString::number(nIndex)
        + u'-' + strName;
    auftrag.nQualitaet = m_pQualitaet->GetQualitaet();
    auftrag.bEigenschaften = m_bEigenschaften;
    const QString strZielEndung = m_nFormat == WIE_ORIGINAL ? QString() : Endung(m_nFormat);
    const QString strQuellEndung = u'.' + QFileInfo(auftrag.strQuelle).suffix();
    // Re-encoding is skipped if the format stays, all properties are kept and the quality is 100.
    // Case does not matter, so ".JPG" equals ".jpg"; a ".jpeg" source differs from ".jpg" and is
    // re-encoded.
    auftrag.bKopieren = m_nFormat == WIE_ORIGINAL
        || (m_bEigenschaften && auftrag.nQualitaet == 100
            && strQuellEndung.compare(strZielEndung, Qt::CaseInsensitive) == 0);
    return auftrag;
}

bool CDlgBilderexport::ExportBild(const Auftrag& auftrag)
{
    // CopyFileReplace reports success as 0, hence the comparison.
    if (auftrag.bKopieren)
        return CUtilPfad::CopyFileReplace(auftrag.strQuelle, auftrag.strTemp) == 0;
    // A picture of its own: the shown record keeps its bitmap and its properties.
    std::unique_ptr<GdiBitmap> pBitmap = CUtilBitmap::LoadBitmapFile(auftrag.strQuelle);
    // A source that cannot be decoded ends as false and is listed when its picture is taken.
    if (!pBitmap)
        return false;
    // Only the decoded bitmap loses its properties; the source file is not written.
    if (!auftrag.bEigenschaften)
        CUtilSpeichern::RemoveAllPropertyItems(*pBitmap);
    return CUtilSpeichern::SaveImageQuiet(auftrag.strTemp, pBitmap.get(), nullptr, auftrag.nQualitaet);
}
