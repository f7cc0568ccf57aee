/*
 * Collects the filter for a run over picture files: types, folders, recursion, dates and pixel
 * sizes. One class serves both showing and importing; m_bImport selects the captions, the browser
 * title and the INI key. The constructor builds the controls, DoModal presets them and runs the
 * dialog, and accept copies them into the public members and stores the folder text.
 * ExtensionListe reads those members, not the check boxes, so it reflects the last Uebernehmen.
 */
#include "admin/DlgShowBilder.h"

#include "admin/AdminIds.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/DialogKnoepfe.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The type boxes: control, text, and the part each adds to the extension list, in the
// order the list is built.
struct Typ
{
    int id;
    const char16_t* text;
    // Each part ends with ';', so the parts can be joined without a separator.
    const char* endungen;
};
// The index into this table is shared by m_pTypen and by the local arrays in ExtensionListe and
// Uebernehmen. A type added or moved here must be added or moved there too, along with the count
// of 7; the order differs from that of the members in the class, where JPG comes before PNG.
constexpr Typ kTypen[] = {
    { Res::IDC_IMPORT_BMP, u"BMP", ".BMP;" },
    { Res::IDC_IMPORT_GIF, u"GIF", ".GIF;" },
    { Res::IDC_IMPORT_ICO, u"ICO", ".ICO;" },
    { Res::IDC_IMPORT_PNG, u"PNG", ".PNG;" },
    { Res::IDC_IMPORT_TIF, u"TIF, TIFF", ".TIF;.TIFF;" },
    { Res::IDC_IMPORT_WMF, u"WMF, EMF", ".WMF;.EMF;" },
    { Res::IDC_IMPORT_JPG, u"JPG, JPEG", ".JPG;.JPEG;" },
};

} // namespace

CDlgShowBilder::CDlgShowBilder(QWidget* parent)
    : CDlgShowBilder(parent, false)
{
}

CDlgShowBilder::CDlgShowBilder(QWidget* parent, bool bImport)
    : QDialog(parent)
    , m_bImport(bImport)
{
    // Only a default: SetOrdnerWahl replaces it. The drive list has no such default, see
    // OnLaufwerke.
    m_ordnerWahl = [](const QString& titel, QString& ordner, QWidget* p) {
        return FileDialogs::BrowseForFolder(titel, ordner, p);
    };
    Aufbauen();
}

CDlgShowBilder::~CDlgShowBilder() = default;

// Relies on m_bImport, which the constructor sets in its initialiser list before calling this.
void CDlgShowBilder::Aufbauen()
{
    setObjectName(u"dlg_%1"_s.arg(m_bImport ? Res::IDD_IMPORT : Res::IDD_SHOW_BILDER));
    setWindowTitle(m_bImport ? u"Bilder importieren"_s : u"Bilder anzeigen"_s);

    auto* typen
        = new QGroupBox(m_bImport ? u"Zu importierende Bildtypen"_s : u"Anzuzeigende Bildtypen"_s, this);
    auto* typenRaster = new QGridLayout(typen);
    for (int i = 0; i < 7; ++i) {
        m_pTypen[i] = new QCheckBox(QString::fromUtf16(kTypen[i].text), typen);
        m_pTypen[i]->setObjectName(ctlName(kTypen[i].id));
        // Four boxes to a row: index 5 (WMF, EMF) lands in row 1, column 1.
        typenRaster->addWidget(m_pTypen[i], i / 4, i % 4);
    }

    auto* ordner = new QGroupBox(u"Verzeichnis"_s, this);
    m_pVerzeichnis = new QLineEdit(ordner);
    m_pVerzeichnis->setObjectName(ctlName(Res::IDC_IMPORT_VERZEICHNIS));
    m_pVerzeichnis->setMinimumWidth(320);
    auto* durchsuchen = new QPushButton(u"..."_s, ordner);
    durchsuchen->setObjectName(ctlName(Res::IDC_IMPORT_DURCHSUCHEN));
    auto* laufwerke = new QPushButton(u"Laufwerke ..."_s, ordner);
    laufwerke->setObjectName(ctlName(Res::IDC_IMPORT_LAUFWERKE));
    m_pRekursiv = new QCheckBox(u"Mit Unterverzeichnissen"_s, ordner);
    m_pRekursiv->setObjectName(ctlName(Res::IDC_IMPORT_REKURSIV));
    auto* ordnerZeile = new QHBoxLayout;
    ordnerZeile->addWidget(m_pVerzeichnis, 1);
    ordnerZeile->addWidget(durchsuchen);
    ordnerZeile->addWidget(laufwerke);
    auto* ordnerSpalte = new QVBoxLayout(ordner);
    ordnerSpalte->addLayout(ordnerZeile);
    ordnerSpalte->addWidget(m_pRekursiv);

    auto* bedingungen
        = new QGroupBox(m_bImport ? u"Nur Bilder importieren, die folgende Bedingungen erfüllen"_s
                                  : u"Nur Bilder anzeigen, die folgende Bedingungen erfüllen"_s,
            this);
    // A length of 0 means no limit and must not reach setMaxLength, which would then admit no
    // character at all. The 10 used for the dates is exactly the length of TT.MM.JJJJ.
    auto feld = [bedingungen](int id, int laenge) {
        auto* edit = new QLineEdit(bedingungen);
        edit->setObjectName(ctlName(id));
        if (laenge > 0)
            edit->setMaxLength(laenge);
        return edit;
    };
    m_pDatumVon = feld(Res::IDC_IMPORT_DATUM_VON, 10);
    m_pDatumBis = feld(Res::IDC_IMPORT_DATUM_BIS, 10);
    m_pPixelVon = feld(Res::IDC_IMPORT_PIXEL_VON, 0);
    m_pPixelBis = feld(Res::IDC_IMPORT_PIXEL_BIS, 0);
    auto* raster = new QGridLayout(bedingungen);
    raster->addWidget(new QLabel(u"Datum von (TT.MM.JJJJ)"_s, bedingungen), 0, 0);
    raster->addWidget(m_pDatumVon, 0, 1);
    raster->addWidget(new QLabel(u"Datum bis (TT.MM.JJJJ)"_s, bedingungen), 0, 2);
    raster->addWidget(m_pDatumBis, 0, 3);
    raster->addWidget(new QLabel(u"Bildgröße in Pixel von"_s, bedingungen), 1, 0);
    raster->addWidget(m_pPixelVon, 1, 1);
    raster->addWidget(new QLabel(u"Bildgröße in Pixel bis"_s, bedingungen), 1, 2);
    raster->addWidget(m_pPixelBis, 1, 3);

    m_pSpalte = new QVBoxLayout(this);
    m_pSpalte->addWidget(typen);
    m_pSpalte->addWidget(ordner);
    m_pSpalte->addWidget(bedingungen);
    m_pSpalte->addLayout(OkAbbrechen(this).zeile);

    connect(durchsuchen, &QPushButton::clicked, this, &CDlgShowBilder::OnDurchsuchen);
    connect(laufwerke, &QPushButton::clicked, this, &CDlgShowBilder::OnLaufwerke);
}

// With only BMP and TIF set, the result is ".BMP;.TIF;.TIFF;", including the final ';'.
QString CDlgShowBilder::ExtensionListe() const
{
    const bool an[7] = { m_bBMP, m_bGIF, m_bICO, m_bPNG, m_bTIF, m_bWMF, m_bJPG };
    QString liste;
    for (int i = 0; i < 7; ++i)
        if (an[i])
            liste += QLatin1String(kTypen[i].endungen);
    return liste;
}

// Presets the controls only; the members stay as they are until Uebernehmen runs. The date and
// pixel fields are not touched, so a second DoModal on the same object still shows what was typed
// before.
void CDlgShowBilder::OnInitDialog()
{
    for (QCheckBox* box : m_pTypen)
        box->setChecked(true);
    m_pRekursiv->setChecked(true);
    m_pVerzeichnis->setText(CIniFile::GetProgramString(
        m_bImport ? SettingsKeys::Verzeichnis::Import : SettingsKeys::Verzeichnis::Show));
}

// The presets are set here and not in the constructor, because OnInitDialog is virtual and a
// derived override would not be reached from there.
int CDlgShowBilder::DoModal()
{
    OnInitDialog();
    return exec();
}

// Copies the texts without checking them, so whoever uses the dates and pixel limits has to cope
// with empty or malformed input. Spaces around the pixel limits are removed, those around the
// dates are kept.
void CDlgShowBilder::Uebernehmen()
{
    bool* ziel[7] = { &m_bBMP, &m_bGIF, &m_bICO, &m_bPNG, &m_bTIF, &m_bWMF, &m_bJPG };
    for (int i = 0; i < 7; ++i)
        *ziel[i] = m_pTypen[i]->isChecked();
    m_bRekursiv = m_pRekursiv->isChecked();
    m_strVerzeichnis = m_pVerzeichnis->text();
    m_strDatumVon = m_pDatumVon->text();
    m_strDatumBis = m_pDatumBis->text();
    m_strPixelVon = m_pPixelVon->text().trimmed();
    m_strPixelBis = m_pPixelBis->text().trimmed();
}

void CDlgShowBilder::OnDurchsuchen()
{
    // Brings m_strVerzeichnis up to the text now in the field, so the browser starts from that.
    // All the other members are refreshed as well, which means they can change even if the dialog
    // is cancelled later; they count only after Accepted.
    Uebernehmen();
    QString ordner = m_strVerzeichnis;
    const QString titel
        = StringTable::load(m_bImport ? Res::IDS_IMPORT_VERZEICHNIS : Res::IDS_VERZEICHNIS_AUSWAEHLEN);
    if (m_ordnerWahl && m_ordnerWahl(titel, ordner, this))
        m_pVerzeichnis->setText(ordner);
}

void CDlgShowBilder::OnLaufwerke()
{
    QString liste;
    // Until SetLaufwerkWahl has supplied a function, the button does nothing. When the choice is
    // cancelled, the folder text stays as it was.
    if (m_laufwerkWahl && m_laufwerkWahl(this, liste))
        m_pVerzeichnis->setText(liste);
}

void CDlgShowBilder::accept()
{
    // Has to come first, since the INI write below takes the folder from the member. The call is
    // virtual, so a derived dialog's own fields are taken over at the same moment, before exec()
    // returns to the caller.
    Uebernehmen();
    CIniFile::WriteProgramString(
        m_bImport ? SettingsKeys::Verzeichnis::Import : SettingsKeys::Verzeichnis::Show, m_strVerzeichnis);
    QDialog::accept();
}
