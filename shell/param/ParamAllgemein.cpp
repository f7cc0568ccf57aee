/*
 * Lays out the page of general settings and carries their values between the stored settings and
 * the input fields. The constructor builds only the controls and their change signals;
 * OnInitDialog fills them. On apply, Pruefen parses the four number fields into members, and
 * OnApply writes these together with the state of the buttons, so a successful Pruefen has to come
 * first. At the end the undo list is told to read its settings again.
 */
#include "shell/param/ParamAllgemein.h"

#include "shell/ShellIds.h"
#include "shell/param/ParamAnschluss.h"
#include "shell/start/StartupDecisions.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

namespace {

// Upper limits in list entries, undo steps and megapixels, enforced by Pruefen. clampRecentCount
// in OnInitDialog does not receive the first one, so a new maximum has to fit there too.
constexpr int kMruMax = 16;
constexpr int kUndoMax = 1000;
constexpr int kWarnSizeMax = 999;

} // namespace

CParamAllgemein::CParamAllgemein(const CParamAnschluss& anschluss, QWidget* parent)
    : CParamSeite(Res::IDD_PARAM_ALLGEMEIN, u"Allgemein"_s, anschluss, parent)
    , m_param(anschluss)
{
    auto* titel = Titel(u"Hier stehen allgemeine Einstellungen für die Korvinax."_s);

    // The last argument receives the spin box's inner line edit, because Pruefen and the change
    // signal work on the edit's text.
    m_pMruSpin = NeuesZahlFeld(Res::IDC_MRU_SPIN, Res::IDC_MRU_ANZAHL, 0, kMruMax, m_pMruEdit);
    m_pMinFreeDisk = NeuesEdit(Res::IDC_MIN_FREE_DISK);
    m_pAnzUndo = NeuesEdit(Res::IDC_ANZ_UNDO);
    m_pMitBilderUndo = NeueCheckBox(Res::IDC_MIT_BILDER_UNDO, u"Anzeige der Bilder in der Liste"_s);
    auto* aus
        = new QRadioButton(u"Bei DiaShow bzw. Vollbildmodus den Bildschirmschoner deaktivieren"_s, this);
    aus->setObjectName(CtlName(Res::IDC_SCREENSAVER_AUS));
    auto* ende = new QRadioButton(
        u"Wenn der Bildschirmschoner startet, die DiaShow bzw. Vollbildmodus beenden"_s, this);
    ende->setObjectName(CtlName(Res::IDC_SCREENSAVER_ENDE));
    m_pScreenSaver = new QButtonGroup(this);
    // The ids 0 and 1 are the numbers stored under ScreenSaver: OnInitDialog looks a button up by
    // the stored number, and OnApply writes checkedId.
    m_pScreenSaver->addButton(aus, 0);
    m_pScreenSaver->addButton(ende, 1);
    m_pWarnSize = NeuesEdit(Res::IDC_WARN_SIZE);
    m_pThumbnailProperties
        = NeueCheckBox(Res::IDC_THUMBNAIL_PROPERTIES, u"Miniaturbilder in die Bilddaten schreiben."_s);

    auto* oben = new QGridLayout;
    oben->addWidget(new QLabel(u"Zuletzt aufgerufene Datenbanken"_s, this), 0, 0);
    oben->addWidget(m_pMruSpin, 0, 1);
    oben->addWidget(
        new QLabel(
            u"Ausgabe einer Warnung, wenn der vorhandene\nFestplattenspeicher in MByte unterschritten wird"_s,
            this),
        1, 0);
    oben->addWidget(m_pMinFreeDisk, 1, 1);
    oben->addWidget(new QLabel(u"MByte"_s, this), 1, 2);

    auto* undo = new QGroupBox(u"Letzte Änderungen rückgängig machen"_s, this);
    auto* undoLayout = new QGridLayout(undo);
    undoLayout->addWidget(new QLabel(u"Anzahl der Rücknahmen"_s, undo), 0, 0);
    undoLayout->addWidget(m_pAnzUndo, 0, 1);
    undoLayout->addWidget(m_pMitBilderUndo, 1, 0, 1, 2);

    auto* schoner = new QGroupBox(u"Bildschirmschoner"_s, this);
    auto* schonerLayout = new QVBoxLayout(schoner);
    // Adding the buttons to this layout makes the group box their parent; the button group keeps
    // them exclusive and does not depend on the parent.
    schonerLayout->addWidget(aus);
    schonerLayout->addWidget(ende);

    auto* warnung = new QGroupBox(u"Warnung bei großen Bildern"_s, this);
    auto* warnLayout = new QGridLayout(warnung);
    auto* warnHinweis = new QLabel(u"Warnen, wenn die Pixelanzahl eines Bildes den angegebenen Wert "
                                   u"überschreitet.\nWenn der Wert = 0 ist, so wird niemals gewarnt."_s,
        warnung);
    warnHinweis->setWordWrap(true);
    warnLayout->addWidget(warnHinweis, 0, 0, 1, 2);
    warnLayout->addWidget(new QLabel(u"Pixelanzahl (in Megapixel)"_s, warnung), 1, 0);
    warnLayout->addWidget(m_pWarnSize, 1, 1);

    auto* metadaten = new QGroupBox(u"Miniaturbilder in die Bilddaten schreiben"_s, this);
    auto* metaLayout = new QVBoxLayout(metadaten);
    auto* metaHinweis = new QLabel(u"Wenn Bilder mit Bilddaten abgespeichert werden, so können auch "
                                   u"Miniaturbilder erzeugt und in die Bilddaten geschrieben werden.\nNur "
                                   u"verwenden, wenn die Bilder in einer  Digitalkamera betrachtet werden "
                                   u"sollen !"_s,
        metadaten);
    metaHinweis->setWordWrap(true);
    metaLayout->addWidget(metaHinweis);
    metaLayout->addWidget(m_pThumbnailProperties);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titel);
    layout->addLayout(oben);
    layout->addWidget(undo);
    layout->addWidget(schoner);
    layout->addWidget(warnung);
    layout->addWidget(metadaten);
    layout->addStretch(1);

    // The spin box needs no connection of its own: its arrows change the text of m_pMruEdit, which
    // is in this list.
    for (QLineEdit* pEdit : { m_pMruEdit, m_pMinFreeDisk, m_pAnzUndo, m_pWarnSize })
        connect(pEdit, &QLineEdit::textChanged, this, &CParamAllgemein::Geaendert);
    // The casts give the braced list a single element type. The signal is clicked because
    // setChecked in OnInitDialog does not emit it, so filling these buttons does not count as a
    // user's change.
    for (QAbstractButton* pKnopf :
        { static_cast<QAbstractButton*>(m_pMitBilderUndo), static_cast<QAbstractButton*>(aus),
            static_cast<QAbstractButton*>(ende), static_cast<QAbstractButton*>(m_pThumbnailProperties) })
        connect(pKnopf, &QAbstractButton::clicked, this, &CParamAllgemein::Geaendert);
}

CParamAllgemein::~CParamAllgemein() = default;

QRadioButton* CParamAllgemein::ScreenSaverKnopf(int nWert) const
{
    // For a number other than 0 or 1 the group has no button, and the result is null.
    return qobject_cast<QRadioButton*>(m_pScreenSaver->button(nWert));
}

void CParamAllgemein::OnInitDialog()
{
    // A hand-edited or foreign INI may hold any number; the list never has more than 16
    // entries, so the field shows what start-up will really use.
    m_pMruSpin->setValue(StartupDecisions::clampRecentCount(LiesInt(Allgemein::MaxAnzMRU)));
    // Read as a signed number but shown unsigned: a stored -1 appears as 4294967295, and OnApply
    // turns it back into -1.
    m_pMinFreeDisk->setText(QString::number(quint32(LiesInt(Allgemein::MinFreeDiskSpace))));
    // Not clamped, unlike the list length: a stored 5000 is shown as 5000, and Pruefen refuses it
    // until the user enters at most 1000.
    m_pAnzUndo->setText(QString::number(quint32(LiesInt(Undo::AnzUndo))));
    m_pMitBilderUndo->setChecked(LiesInt(Undo::MitBilderUndo) != 0);
    const int nScreenSaver = LiesInt(Allgemein::ScreenSaver);
    // A value of neither button leaves both unset, as the radio group always did.
    if (QAbstractButton* pKnopf = m_pScreenSaver->button(nScreenSaver))
        pKnopf->setChecked(true);
    m_pWarnSize->setText(QString::number(LiesInt(Allgemein::WarnSize)));
    m_pThumbnailProperties->setChecked(LiesInt(Allgemein::MitThumbnailProperties) != 0);
}

bool CParamAllgemein::Pruefen()
{
    // In the order of the page.
    qint64 nMru = 0;
    if (!HoleZahl(m_pMruEdit, 0, kMruMax, nMru))
        return false;
    quint32 nMinFree = 0;
    if (!HoleUnsigned(m_pMinFreeDisk, nMinFree))
        return false;
    qint64 nUndo = 0;
    if (!HoleZahl(m_pAnzUndo, 0, kUndoMax, nUndo))
        return false;
    qint64 nWarn = 0;
    if (!HoleZahl(m_pWarnSize, 0, kWarnSizeMax, nWarn))
        return false;
    // The members change only once all four fields have passed, so a refused check leaves the
    // earlier values in place. The casts to int lose nothing, since the limits are 16, 1000 and
    // 999.
    m_nMru = int(nMru);
    m_nMinFree = nMinFree;
    m_nUndo = int(nUndo);
    m_nWarn = int(nWarn);
    return true;
}

bool CParamAllgemein::OnApply()
{
    // The four number members hold what Pruefen last accepted; without a check before this they
    // would still be 0 and overwrite the settings.
    SchreibeInt(Allgemein::MaxAnzMRU, m_nMru);
    // Stored as the profile's signed number; it reads back as the same 32 bits.
    SchreibeInt(Allgemein::MinFreeDiskSpace, int(m_nMinFree));
    // -1 when the stored value matched neither button and the user chose none.
    SchreibeInt(Allgemein::ScreenSaver, m_pScreenSaver->checkedId());
    SchreibeInt(Undo::AnzUndo, m_nUndo);
    SchreibeInt(Undo::MitBilderUndo, m_pMitBilderUndo->isChecked() ? 1 : 0);
    SchreibeInt(Allgemein::WarnSize, m_nWarn);
    SchreibeInt(Allgemein::MitThumbnailProperties, m_pThumbnailProperties->isChecked() ? 1 : 0);
    // Has to follow the writes above, as the undo list reads its two keys back. The test is needed
    // because calling an empty std::function throws.
    if (m_param.undoEinstellungenLesen)
        m_param.undoEinstellungenLesen();
    return true;
}
