/*
 * Writes the texts of the shown or the marked pictures into one text file and, if asked, puts
 * copies and thumbnails into two subfolders under eight-digit numbers. OnOK runs ExportTextdatei,
 * which checks the target, offers to delete the files of earlier exports, makes the folders,
 * writes the header and calls WriteBildSection for each chosen picture in list order. That method
 * takes the next m_nNummer and writes the section last, once the requested copies exist.
 * Afterwards OnOK stores the choices, which ExportTextdatei has read from the check boxes at its
 * start.
 */
#include "export/DlgExportAlsTextdatei.h"

#include "core/db/Kuvo.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/ExportIds.h"
#include "export/HtmlPageAllg.h"
#include "export/Textdatei.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/OleDateTime.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QImageWriter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Names a control after its id and returns it with its own type, so the call can wrap the
// creation.
template<typename T> T* TdNummeriert(T* pWidget, int nId)
{
    pWidget->setObjectName(u"ctl_%1"_s.arg(nId));
    return pWidget;
}

// The fallback is static because callers keep using the reference after the return.
PrivateProfile& TdIni()
{
    if (PrivateProfile* pIni = CIniFile::ProgramProfile())
        return *pIni;
    static PrivateProfile leer { QString() };
    return leer;
}

/// A file the export writes into "Pic" or "MiniPic": eight digits and an extension.
bool TdBildDatei(const QString& strName)
{
    // "00000012.jpg" matches; "0000012.jpg" (seven digits), "00000012" (no extension) and
    // "urlaub.jpg" do not. The expression is static, so it is built once and not for each file.
    static const QRegularExpression kForm(u"^[0-9]{8}\\.[A-Za-z0-9]{1,4}$"_s);
    return kForm.match(strName).hasMatch();
}

// With no pump running, the general cancel flag alone decides; ExportTextdatei resets that flag
// before its loop.
bool TdAbbruch()
{
    const LongOperationPump* pPumpe = LongOperationPump::running();
    if (pPumpe && (pPumpe->escPressed() || pPumpe->abortRequested()))
        return true;
    return Rueckmeldung().IsAbbruch();
}

} // namespace

// Only builds the controls; the counts and the stored choices arrive with OnInitDialog. pKuvo may
// be null, in which case the sections are written with an empty key and name.
CDlgExportAlsTextdatei::CDlgExportAlsTextdatei(CBildArray* pListe, const CKuvo* pKuvo, QWidget* parent)
    : QDialog(parent)
    , m_pListe(pListe)
    , m_pKuvo(pKuvo)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_EXPORT_ALS_TEXTDATEI));
    setWindowTitle(u"Datenbankexport als Textdatei"_s);
    auto* pTitel
        = TdNummeriert(new CMyStaticTitel(u"Die Texte der Bilder werden in die Datei \"Korvinax.txt\" "
                                          u"geschrieben, auf Wunsch mit den Bildern und Miniaturbildern."_s,
                           this),
            Res::IDC_TITEL);
    m_pAlle = TdNummeriert(new QRadioButton(this), Res::IDC_PP_ALLE);
    m_pMarkiert = TdNummeriert(new QRadioButton(this), Res::IDC_PP_MARKIERT);
    m_pMiniaturen = TdNummeriert(
        new QCheckBox(u"Export der Miniaturbilder\n(Sind für einen Import nicht notwendig)"_s, this),
        Res::IDC_TD_MINIATUREN);
    m_pBilder = TdNummeriert(
        new QCheckBox(u"Export der großen Bilder\n(Sind für eine Archivierung notwendig)"_s, this),
        Res::IDC_TD_GROSSE_BILDER);
    m_pZiel = TdNummeriert(new QLineEdit(this), Res::IDC_TD_ZIELVERZEICHNIS);
    m_pBemerkung = TdNummeriert(new QLineEdit(this), Res::IDC_TD_BEMERKUNG);
    m_pBemerkung->setMaxLength(255);
    auto* pDurchsuchen = TdNummeriert(new QPushButton(u"..."_s, this), Res::IDC_TD_DURCHSUCHEN);
    m_pFortschrittText = TdNummeriert(new QLabel(this), Res::IDC_TD_FORTSCHRITT_TEXT);
    m_pEscHinweis = TdNummeriert(new QLabel(u"Abbrechen mit Taste Esc"_s, this), Res::IDC_TD_ESC_HINWEIS);
    m_pFortschritt = TdNummeriert(new QProgressBar(this), Res::IDC_TD_FORTSCHRITT);
    m_pFortschritt->setTextVisible(false);
    m_pExport = TdNummeriert(new QPushButton(u"Export"_s, this), CRueckmeldung::IDOK);
    auto* pAbbrechen = TdNummeriert(new QPushButton(u"Abbrechen"_s, this), CRueckmeldung::IDCANCEL);
    m_pExport->setDefault(true);

    auto* welche = new QButtonGroup(this);
    welche->addButton(m_pAlle);
    welche->addButton(m_pMarkiert);
    auto* pWelche = new QGroupBox(u"Bilder"_s, this);
    auto* welcheSpalte = new QVBoxLayout(pWelche);
    welcheSpalte->addWidget(m_pAlle);
    welcheSpalte->addWidget(m_pMarkiert);
    auto* pWas = new QGroupBox(u"Dateien"_s, this);
    auto* wasSpalte = new QVBoxLayout(pWas);
    wasSpalte->addWidget(m_pMiniaturen);
    wasSpalte->addWidget(m_pBilder);

    auto* pFelder = new QGridLayout;
    pFelder->addWidget(new QLabel(u"Zielverzeichnis"_s, this), 0, 0);
    pFelder->addWidget(m_pZiel, 0, 1);
    pFelder->addWidget(pDurchsuchen, 0, 2);
    pFelder->addWidget(new QLabel(u"Bemerkung"_s, this), 1, 0);
    pFelder->addWidget(m_pBemerkung, 1, 1, 1, 2);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_pEscHinweis);
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pExport);
    knoepfe->addWidget(pAbbrechen);

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(pTitel);
    auto* auswahl = new QHBoxLayout;
    auswahl->addWidget(pWelche, 1);
    auswahl->addWidget(pWas, 1);
    spalte->addLayout(auswahl);
    spalte->addLayout(pFelder);
    spalte->addWidget(m_pFortschritt);
    spalte->addWidget(m_pFortschrittText);
    spalte->addLayout(knoepfe);

    connect(m_pExport, &QPushButton::clicked, this, &CDlgExportAlsTextdatei::OnOK);
    connect(pAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(pDurchsuchen, &QPushButton::clicked, this, &CDlgExportAlsTextdatei::OnDurchsuchen);
    // textChanged also fires on setText, so a folder chosen in the browse dialog or loaded from
    // the settings updates the button as typing does.
    connect(m_pZiel, &QLineEdit::textChanged, this, &CDlgExportAlsTextdatei::ExportEinschalten);
    m_pZiel->installEventFilter(this);
}

CDlgExportAlsTextdatei::~CDlgExportAlsTextdatei() = default;

bool CDlgExportAlsTextdatei::eventFilter(QObject* pObjekt, QEvent* pEreignis)
{
    if (pObjekt == m_pZiel && pEreignis->type() == QEvent::FocusOut)
        ExportEinschalten();
    return QDialog::eventFilter(pObjekt, pEreignis);
}

void CDlgExportAlsTextdatei::OnInitDialog()
{
    using namespace SettingsKeys;
    const PrivateProfile& ini = TdIni();
    m_pZiel->setText(CIniFile::GetString(ini, ExportTextdatei::Zielverzeichnis));
    m_pMiniaturen->setChecked(CIniFile::GetInt(ini, ExportTextdatei::Thumbnails) != 0);
    m_pBilder->setChecked(CIniFile::GetInt(ini, ExportTextdatei::Bilder) != 0);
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
    // The marked choice is open only if there is something marked; it is then preselected by the
    // next line.
    m_pMarkiert->setEnabled(nMarkiert > 0);
    (nMarkiert > 0 ? m_pMarkiert : m_pAlle)->setChecked(true);
    // A range of 0 to 0 would make Qt show a moving busy bar, so the idle bar gets 0 to 1.
    m_pFortschritt->setRange(0, 1);
    m_pFortschritt->setValue(0);
    m_pFortschrittText->clear();
    m_pEscHinweis->hide();
    ExportEinschalten();
}

int CDlgExportAlsTextdatei::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDlgExportAlsTextdatei::ExportEinschalten()
{
    // Blanks alone do not count as a folder, in line with ExportTextdatei, which trims the text
    // and refuses an empty one.
    m_pExport->setEnabled(!m_pZiel->text().trimmed().isEmpty());
}

void CDlgExportAlsTextdatei::OnDurchsuchen()
{
    QString strOrdner = m_pZiel->text();
    if (FileDialogs::BrowseForFolder(StringTable::load(Res::IDS_ZIELVERZEICHNIS_WAEHLEN), strOrdner, this))
        m_pZiel->setText(QDir::toNativeSeparators(strOrdner));
}

void CDlgExportAlsTextdatei::OnOK()
{
    using namespace SettingsKeys;
    // Has to come before the settings are written, because it sets m_bMiniaturen and m_bBilder
    // from the check boxes. The settings are stored even if it returns false.
    const bool bOk = ExportTextdatei();
    PrivateProfile& ini = TdIni();
    CIniFile::WriteString(ini, ExportTextdatei::Zielverzeichnis, m_pZiel->text());
    CIniFile::WriteInt(ini, ExportTextdatei::Thumbnails, m_bMiniaturen ? 1 : 0);
    CIniFile::WriteInt(ini, ExportTextdatei::Bilder, m_bBilder ? 1 : 0);
    if (bOk)
        accept();
}

// Offers to delete only files with names that an export gives: the text file in the main folder,
// numbered files in the two subfolders. Others are neither counted nor touched. The result is
// false only on "Abbrechen"; "No" keeps the files and lets the export go on.
bool CDlgExportAlsTextdatei::AlteDateien(const QString& strOrdner, bool bHauptordner)
{
    QStringList dateien;
    // A folder that does not exist gives an empty list, so a first export into a new folder asks
    // nothing.
    const QFileInfoList liste = QDir(strOrdner).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : liste) {
        const QString strName = info.fileName();
        const bool bEigene = bHauptordner
            ? strName.compare(QString::fromUtf16(CTextdatei::DATEINAME), Qt::CaseInsensitive) == 0
            : TdBildDatei(strName);
        if (bEigene)
            dateien.append(info.absoluteFilePath());
    }
    if (dateien.isEmpty())
        return true;
    CRueckmeldung& rueck = Rueckmeldung();
    const int nAntwort = rueck.ProgMessageBox(CRueckmeldung::ART_JA_NEIN_ABBRECHEN,
        StringTable::format(
            Res::IDS_DATEIEN_LOESCHEN, { QDir::toNativeSeparators(strOrdner), int(dateien.size()) }));
    if (nAntwort == CRueckmeldung::IDCANCEL)
        return false;
    if (nAntwort == CRueckmeldung::IDYES) {
        for (const QString& strDatei : std::as_const(dateien)) {
            // Write permission is added first, as some systems do not delete a write-protected
            // file.
            QFile::setPermissions(strDatei, QFile::permissions(strDatei) | QFileDevice::WriteOwner);
            QFile::remove(strDatei);
        }
    }
    return true;
}

// Gives true when the run reached its end and the text file was written without an error. Pictures
// that could not be copied are listed, but do not turn the result to false.
bool CDlgExportAlsTextdatei::ExportTextdatei()
{
    CRueckmeldung& rueck = Rueckmeldung();
    // Read before the first return, so OnOK stores the current choices even when the target is
    // refused.
    m_bBilder = m_pBilder->isChecked();
    m_bMiniaturen = m_pMiniaturen->isChecked();
    QString strZiel = m_pZiel->text().trimmed();
    if (strZiel.isEmpty() || !m_pListe)
        return false;
    strZiel = QDir::cleanPath(QDir::fromNativeSeparators(strZiel));
    m_strPic = strZiel + u'/' + QString::fromUtf16(CTextdatei::BILD_ORDNER);
    m_strMiniPic = strZiel + u'/' + QString::fromUtf16(CTextdatei::MINI_ORDNER);

    // The old files are deleted on "Ja": never those of a database or of the home folder.
    if (ExportZielGeschuetzt(strZiel)) {
        rueck.ProgMessageBox(CRueckmeldung::ART_FEHLER,
            StringTable::format(Res::IDS_TEXTDATEI_ZIEL_GESCHUETZT, { QDir::toNativeSeparators(strZiel) }));
        return false;
    }
    // The folders are asked about one after the other, and the first "Abbrechen" skips the rest.
    // Files already deleted by an earlier "Ja" stay deleted.
    if (!AlteDateien(strZiel, true) || !AlteDateien(m_strPic, false) || !AlteDateien(m_strMiniPic, false))
        return false;
    // rmdir removes only an empty folder, so one that still holds other files remains. A folder
    // removed here is made again below if its files are wanted.
    QDir().rmdir(m_strPic);
    QDir().rmdir(m_strMiniPic);
    // The main folder is always needed, the two subfolders only when their box is ticked, so no
    // empty subfolder is created for an export of texts alone.
    for (const auto& [strOrdner, bNoetig] : { std::pair { strZiel, true }, std::pair { m_strPic, m_bBilder },
             std::pair { m_strMiniPic, m_bMiniaturen } }) {
        if (bNoetig && !QDir().mkpath(strOrdner)) {
            rueck.ProgMessageBox(CRueckmeldung::ART_FEHLER,
                StringTable::format(Res::IDS_VERZEICHNIS_ANLEGEN, { QDir::toNativeSeparators(strOrdner) }));
            return false;
        }
    }

    const bool bNurMarkierte = m_pMarkiert->isChecked();
    // Counted ahead of the loop, which needs the total for the bar and to recognise the last
    // picture. With a total of 0 the loop writes nothing and the text file holds just its header.
    int nGesamt = 0;
    for (const CBild* pBild : *m_pListe)
        if (!bNurMarkierte || (pBild->m_nFlags & CBild::FLAG_SELECTED))
            ++nGesamt;
    m_pFortschritt->setRange(0, qMax(nGesamt, 1));
    m_pFortschritt->setValue(0);
    m_pFortschrittText->clear();
    CMyWaitCursor warten;
    rueck.ResetAbbruch();
    m_pEscHinweis->show();
    rueck.FehlerListeLeeren();
    // Each run numbers from 1 again; the number names the picture's files and goes into its
    // section.
    m_nNummer = 1;

    const QString strDatei = strZiel + u'/' + QString::fromUtf16(CTextdatei::DATEINAME);
    QFile datei(strDatei);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The hint is already visible at this point, so this early exit has to hide it again.
        m_pEscHinweis->hide();
        rueck.ProgMessageBox(CRueckmeldung::ART_FEHLER,
            StringTable::format(
                Res::IDS_DATEI_NICHT_ANGELEGT, { QDir::toNativeSeparators(strDatei), datei.errorString() }));
        return false;
    }
    bool bOk = true;
    if (datei.write(CTextdatei::Header(COleDateTime::GetCurrentTime(), m_pBemerkung->text())) < 0)
        rueck.AddFehlerZeile(datei.errorString());

    QElapsedTimer uhr;
    uhr.start();
    int nFertig = 0;
    // The list does not change while the dialog is modal.
    for (CBild* pBild : *m_pListe) {
        if (bNurMarkierte && !(pBild->m_nFlags & CBild::FLAG_SELECTED))
            continue;
        WriteBildSection(*pBild, datei);
        ++nFertig;
        // The display is refreshed about once a second and at the last picture: three pictures of
        // 0.2 seconds each update it once, at the end. Cancelling is checked in the same place, so
        // a stop can take effect about a second and one picture late.
        if (uhr.elapsed() >= 1000 || nFertig == nGesamt) {
            uhr.restart();
            m_pFortschritt->setValue(nFertig);
            m_pFortschrittText->setText(StringTable::format(262, { nFertig, nGesamt }));
            if (TdAbbruch()) {
                // What has been written so far stays in the folder; the false result only keeps
                // the dialog open.
                bOk = false;
                break;
            }
            warten.Restore();
        }
    }
    // QFile buffers its writes, so a full disk may show up only when the buffer is flushed.
    // Checking before close lets the message still reach the error list.
    if (!datei.flush() || datei.error() != QFileDevice::NoError) {
        rueck.AddFehlerZeile(datei.errorString());
        bOk = false;
    }
    datei.close();
    m_pEscHinweis->hide();
    rueck.ZeigeFehlerListe(StringTable::load(Res::IDS_NICHT_EXPORTIERT));
    return bOk;
}

// Works in the order copy, thumbnail, text. A failure in one of the first two returns before the
// section is written, so the text file does not describe a picture whose requested files are
// missing.
void CDlgExportAlsTextdatei::WriteBildSection(CBild& bild, QFile& datei)
{
    CRueckmeldung& rueck = Rueckmeldung();
    // The number is used up even if the picture fails: if the second of three cannot be copied,
    // the file has the sections 1 and 3.
    const int nNummer = m_nNummer++;
    // 12 becomes "00000012", the form by which TdBildDatei recognises the files in a later export.
    const QString strNummer = QString::number(nNummer).rightJustified(8, u'0');
    const QString strQuelle = bild.GetBildPath();
    QString strKopie;
    if (m_bBilder) {
        const QString strEndung = QFileInfo(strQuelle).suffix();
        strKopie = m_strPic + u'/' + strNummer + (strEndung.isEmpty() ? QString() : u'.' + strEndung);
        // QFile::copy does not overwrite, so a file kept from an earlier export would make the
        // copy fail.
        QFile::remove(strKopie);
        if (strQuelle.isEmpty() || !QFile::copy(strQuelle, strKopie)) {
            rueck.AddFehlerZeile(StringTable::format(Res::IDS_FEHLER_KOPIEREN,
                { QDir::toNativeSeparators(strQuelle), QDir::toNativeSeparators(strKopie) }));
            return;
        }
    }
    if (m_bMiniaturen) {
        // Remembers whether the picture had its thumbnail before. One made just for the export is
        // freed again below, so a long list does not fill the memory with thumbnails.
        const bool bHatte = bild.HasThumbnail();
        bild.MakeThumbnail();
        const QString strMini = m_strMiniPic + u'/' + strNummer + u".jpg"_s;
        const QImage* pMini = bild.GetThumbnail();
        bool bGespeichert = false;
        // A picture that yields no thumbnail counts as a failure, the same as a failed write.
        if (pMini && !pMini->isNull()) {
            QImageWriter writer(strMini, "jpeg");
            // JPEG has no transparency, so the image is brought into a format without an alpha
            // channel first.
            bGespeichert = writer.write(pMini->convertToFormat(QImage::Format_RGB32));
        }
        if (!bHatte)
            bild.FreeThumbnail();
        if (!bGespeichert) {
            // A failed write may leave part of a file behind. The copy of the large picture goes
            // too, since no section will refer to it.
            QFile::remove(strMini);
            rueck.AddFehlerZeile(StringTable::format(Res::IDS_FEHLER_KOPIEREN,
                { QDir::toNativeSeparators(strQuelle), QDir::toNativeSeparators(strMini) }));
            if (!strKopie.isEmpty())
                QFile::remove(strKopie);
            return;
        }
    }
    const QByteArray text = CTextdatei::BildSection(
        bild, nNummer, m_pKuvo ? m_pKuvo->GetKey() : QString(), m_pKuvo ? m_pKuvo->GetName() : QString());
    // write returns -1 on an error and otherwise the number of bytes taken, so comparing with the
    // size catches a short write as well.
    if (datei.write(text) != text.size())
        rueck.AddFehlerZeile(datei.errorString());
}
