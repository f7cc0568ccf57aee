/*
 * Settings page for pairing picture files with audio files on import. OnInitDialog fills the
 * controls from the settings and builds the camera list; the handlers then mark the page as
 * changed, copy a chosen camera's patterns into the edits, refresh the sample lines and enable or
 * lock the fields; OnApply writes the values back. The combo's item data ties each camera name to
 * its pattern pair in m_kameras, so the two must be filled and cleared together. While m_bLaden is
 * set, pattern edits are taken as loading and not as user input.
 */
#include "admin/ParamImport.h"

#include "admin/AdminIds.h"
#include "core/util/NamePattern.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtGui/QPalette>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

namespace {

// The camera entries share one section with the page's other values; this prefix, compared without
// regard to case, tells them apart.
const QString kKameraPrefix = u"KAMERA_"_s;

/// The three fields of a camera value "name|picture pattern|audio pattern" (missing ones empty).
std::array<QString, 3> KameraFelder(const QString& strWert)
{
    const QStringList felder = strWert.split(u'|');
    std::array<QString, 3> ergebnis;
    // Fields beyond the third are ignored, so "a|b|c|d" reads like "a|b|c".
    for (size_t i = 0; i < ergebnis.size() && qsizetype(i) < felder.size(); ++i)
        ergebnis[i] = felder[qsizetype(i)];
    return ergebnis;
}

} // namespace

CParamImport::CParamImport(const ParamDienste& anschluss, QWidget* parent)
    : CParamSeite(Res::IDD_PARAM_IMPORT, u"Import"_s, anschluss, parent)
{
    auto* titel = Titel(
        u"Einstellungen für den Import von Bilddateien und Audiodateien.\nGilt für den Import mit dem Dialog "
        u"\"Bilder importieren\" oder für den Import mit \"Drag and Drop\"."_s);
    m_pAudioImport = NeueCheckBox(Res::IDC_IMP_AUDIO, u"Bildspezifische Audiodateien importieren"_s);
    m_pKamera = new QComboBox(this);
    m_pKamera->setObjectName(CtlName(Res::IDC_IMP_KAMERA));
    m_pMusterBild = NeuesEdit(Res::IDC_IMP_MUSTER_BILD);
    m_pMusterAudio = NeuesEdit(Res::IDC_IMP_MUSTER_AUDIO);
    auto* hinweis = Titel(
        u"Dateimuster, um die Zuordnung zwischen den Bild- und Audiodateien herzustellen.\nErlaubte Muster: "
        u"? "
        u"= ein Zeichen\nDie Zeichen, die an den Fragezeichenstellen stehen werden verglichen.\nBeispiele: "
        u"SND_????.WAV oder PIC????.JPG"_s,
        Res::IDC_IMP_HINWEIS);
    m_pBeispiele = new QLabel(this);
    m_pBeispiele->setObjectName(CtlName(Res::IDC_IMP_BEISPIELE));
    // Dark blue (COLORREF 0x800000) on the page's own background.
    QPalette palette = m_pBeispiele->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    m_pBeispiele->setPalette(palette);

    auto* muster = new QGridLayout;
    muster->addWidget(new QLabel(u"Kameras"_s, this), 0, 0);
    muster->addWidget(m_pKamera, 0, 1);
    muster->addWidget(new QLabel(u"Dateimuster der Bilddatei"_s, this), 1, 0);
    muster->addWidget(m_pMusterBild, 1, 1);
    muster->addWidget(new QLabel(u"Dateimuster der Audiodatei"_s, this), 2, 0);
    muster->addWidget(m_pMusterAudio, 2, 1);
    auto* beispiele = new QGroupBox(u"Beispiele für die Zuordnung"_s, this);
    auto* bLayout = new QVBoxLayout(beispiele);
    bLayout->addWidget(m_pBeispiele);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titel);
    layout->addWidget(m_pAudioImport);
    layout->addLayout(muster);
    layout->addWidget(hinweis);
    layout->addWidget(beispiele);
    layout->addStretch(1);

    connect(m_pAudioImport, &QCheckBox::clicked, this, &CParamImport::OnAudioImport);
    // Only the user's choice: the page selects entries itself while it reads.
    connect(m_pKamera, &QComboBox::activated, this, &CParamImport::OnKamera);
    // textChanged also fires on setText, so both loading and a camera choice reach OnMusterEdit.
    connect(m_pMusterBild, &QLineEdit::textChanged, this, &CParamImport::OnMusterEdit);
    connect(m_pMusterAudio, &QLineEdit::textChanged, this, &CParamImport::OnMusterEdit);
}

CParamImport::~CParamImport() = default;

QString CParamImport::KameraKeyEingebaut()
{
    return kKameraPrefix + u"CANON_IXUS_75"_s;
}

// Must keep the form of the other camera values, name, picture pattern and audio pattern split by
// "|", since it is read by the same KameraFelder.
QString CParamImport::KameraWertEingebaut()
{
    return u"Canon Ixus 75|IMG_????.JPG|SND_????.WAV"_s;
}

void CParamImport::FindMusterPlatzhalter(const QString& strMuster, int& nErstes, int& nAnzahl)
{
    NamePattern::FindMusterPlatzhalter(strMuster, nErstes, nAnzahl);
}

QString CParamImport::SetzeMusterNummer(
    const QString& strQuelle, int nQErstes, int nQAnzahl, const QString& strZiel, int nZErstes, int nZAnzahl)
{
    return NamePattern::SetzeMusterNummer(strQuelle, nQErstes, nQAnzahl, strZiel, nZErstes, nZAnzahl);
}

void CParamImport::NeueKamera(const QString& strName, const QString& strBild, const QString& strAudio)
{
    // Finds the sorted place, ignoring case; a name equal to an existing one goes behind it.
    int nPos = 0;
    while (nPos < m_pKamera->count()
        && QString::localeAwareCompare(m_pKamera->itemText(nPos).toLower(), strName.toLower()) <= 0)
        ++nPos;
    // The pair is appended while the name is inserted in order, so the item data holds the pair's
    // index and not the row. With "", "Canon" and "Nikon" present, "Fuji" lands in row 2 with
    // index 3.
    m_kameras.emplace_back(strBild, strAudio);
    m_pKamera->insertItem(nPos, strName, int(m_kameras.size() - 1));
}

void CParamImport::OnInitDialog()
{
    // Keeps the setText calls below from marking the page as changed or building sample lines from
    // half-loaded patterns.
    m_bLaden = true;
    m_pKamera->clear();
    m_kameras.clear();
    m_bGeaendert = false;

    m_pAudioImport->setChecked(LiesInt(ParamImport::AudioImport) != 0);
    m_pMusterAudio->setText(LiesText(ParamImport::MusterAudio));
    m_pMusterBild->setText(LiesText(ParamImport::MusterBild));

    const QString strSection = QString::fromLatin1(ParamImport::Section);
    const PrivateProfile* ini = Ini();
    QString strEingebaut = ini ? ini->GetString(strSection, KameraKeyEingebaut()) : QString();
    if (!strEingebaut.isEmpty()) {
        const auto felder = KameraFelder(strEingebaut);
        const auto soll = KameraFelder(KameraWertEingebaut());
        // The built-in camera must match in all three fields. A missing or altered entry is
        // written anew, so changes made to it in the settings do not last. This comes before the
        // key loop, which builds the list from the stored entries.
        if (felder != soll)
            strEingebaut.clear();
    }
    if (strEingebaut.isEmpty())
        SchreibeText(strSection, KameraKeyEingebaut(), KameraWertEingebaut());

    // The unnamed entry carries empty patterns, which Freigaben takes as the sign that the user
    // may type patterns of their own.
    NeueKamera(QString(), QString(), QString());
    if (ini) {
        for (const QString& strKey : ini->GetKeyNames(strSection)) {
            if (!strKey.startsWith(kKameraPrefix, Qt::CaseInsensitive))
                continue;
            const auto felder = KameraFelder(ini->GetString(strSection, strKey));
            NeueKamera(felder[0], felder[1], felder[2]);
        }
    }
    const QString strDefault = LiesText(ParamImport::DefaultKamera);
    // When the stored name is not in the list, findText gives -1 and no camera is selected; the
    // loaded patterns stay in the edits and remain editable.
    m_pKamera->setCurrentIndex(m_pKamera->findText(strDefault, Qt::MatchExactly | Qt::MatchCaseSensitive));

    m_bLaden = false;
    Beispiele();
    OnAudioImport();
}

void CParamImport::OnAudioImport()
{
    Geaendert();
    Freigaben();
}

void CParamImport::OnKamera(int nIndex)
{
    Geaendert();
    if (nIndex >= 0) {
        // The index comes from the item data, as the rows are sorted and m_kameras is not. The
        // unnamed entry empties both edits.
        const auto& paar = m_kameras[size_t(m_pKamera->itemData(nIndex).toInt())];
        m_pMusterBild->setText(paar.first);
        m_pMusterAudio->setText(paar.second);
    }
    Beispiele();
    Freigaben();
}

void CParamImport::OnMusterEdit()
{
    if (m_bLaden)
        return;
    Geaendert();
    Beispiele();
}

void CParamImport::Freigaben()
{
    const bool bAn = m_pAudioImport->isChecked();
    m_pKamera->setEnabled(bAn);
    const int nIndex = m_pKamera->currentIndex();
    // Patterns are open for typing with no camera selected or with one whose picture pattern is
    // empty; otherwise they belong to the camera and are locked. The first part also guards the
    // lookup, since row -1 has no item data.
    const bool bEigene = nIndex < 0 || m_kameras[size_t(m_pKamera->itemData(nIndex).toInt())].first.isEmpty();
    m_pMusterBild->setEnabled(bAn && bEigene);
    m_pMusterAudio->setEnabled(bAn && bEigene);
}

void CParamImport::Beispiele()
{
    QStringList zeilen;
    for (int n = 1; n <= 3; ++n) {
        const QString strBild = NamePattern::example(m_pMusterBild->text(), n);
        const QString strAudio = NamePattern::example(m_pMusterAudio->text(), n);
        // A sample line needs both halves, so the label stays empty as long as either pattern
        // yields no example.
        if (!strBild.isEmpty() && !strAudio.isEmpty())
            zeilen.append(StringTable::format(Res::IDS_IMP_BEISPIEL, { strBild, strAudio }));
    }
    m_pBeispiele->setText(zeilen.join(u'\n'));
}

bool CParamImport::OnApply()
{
    if (!m_bGeaendert)
        return true;
    // The patterns are saved as they stand in the edits, next to the camera's name, so self-typed
    // ones survive. The camera entries themselves are not touched here.
    SchreibeInt(ParamImport::AudioImport, m_pAudioImport->isChecked() ? 1 : 0);
    SchreibeText(ParamImport::MusterAudio, m_pMusterAudio->text());
    SchreibeText(ParamImport::MusterBild, m_pMusterBild->text());
    const int nIndex = m_pKamera->currentIndex();
    // No selection is stored as an empty name.
    SchreibeText(ParamImport::DefaultKamera, nIndex >= 0 ? m_pKamera->itemText(nIndex) : QString());
    m_bGeaendert = false;
    return true;
}
