/*
 * Builds the slide-show settings page, fills it from the [DIASHOW] settings and writes it back.
 * The constructor creates and connects the controls, and OnInitDialog loads the stored values and
 * the transition rows. User changes are reported to Geaendert. Saving takes two steps in a fixed
 * order: Pruefen checks the two number fields and keeps their values in m_nZeit and m_nDauer, then
 * OnApply writes those members and the state of the other controls, but only while m_bGeaendert is
 * set.
 */
#include "presentation/ParamDiaShow.h"

#include "platform/ini/PrivateProfile.h"
#include "presentation/PresentationIds.h"
#include "resources/StringTable.h"
#include "ui/controls/MyCheckListBox.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

namespace {

// These limits serve both the spin field and the check in Pruefen. The label text in the
// constructor repeats them as plain text, so a change has to be made there too.
constexpr int kZeitMin = 20;
constexpr int kZeitMax = 60000;
// Applied only in Pruefen, when the typed duration is read.
constexpr int kDauerMin = 200;
constexpr int kDauerMax = 3000;

} // namespace

CParamDiaShow::CParamDiaShow(const ParamDienste& anschluss, Ueberblendungen ueberblendungen, QWidget* parent)
    : CParamSeite(Res::IDD_PARAM_DIASHOW, u"Dia Show"_s, anschluss, parent)
    , m_ueberblendungen(std::move(ueberblendungen))
{
    auto* titel = Titel(u"Für weitere Einstellungen siehe bei Registerseite Vollbild."_s);

    m_pZeitSpin = NeuesZahlFeld(Res::IDC_DIA_ZEIT_SPIN, Res::IDC_DIA_ZEIT, kZeitMin, kZeitMax, m_pZeitEdit);
    m_pManuell = NeueCheckBox(Res::IDC_DIA_MANUELL, u"Manueller Bildwechsel"_s);
    m_pRandom = NeueCheckBox(Res::IDC_DIA_RANDOM, u"Zufällige Bilderreihenfolge"_s);
    m_pEnde = NeueCheckBox(
        Res::IDC_DIA_ENDE, u"Die Diashow nach dem letzten Bild beenden (nicht bei manuellem Bildwechsel)"_s);

    m_pSchieber = new QSlider(Qt::Horizontal, this);
    m_pSchieber->setObjectName(CtlName(Res::IDC_DIA_USPEED));
    m_pSchieber->setRange(DIASHOW::USpeedMin, DIASHOW::USpeedMax);
    m_pSchieber->setTickPosition(QSlider::TicksBelow);
    m_pSchieber->setTickInterval(5);
    m_pSchieber->setSingleStep(5);
    m_pSchieber->setPageStep(10);
    auto label = [this](int nID, int nWert) {
        auto* p = new QLabel(QString::number(nWert), this);
        p->setObjectName(CtlName(nID));
        return p;
    };
    auto* uspeed = new QGroupBox(u"Anzahl Bilder für Überblendungen"_s, this);
    auto* uLayout = new QGridLayout(uspeed);
    uLayout->addWidget(m_pSchieber, 0, 0, 1, 3);
    uLayout->addWidget(label(Res::IDC_DIA_USPEED_MIN, DIASHOW::USpeedMin), 1, 0, Qt::AlignLeft);
    // The middle label is the integer midpoint of the slider's range, so it follows when the
    // limits change.
    uLayout->addWidget(label(Res::IDC_DIA_USPEED_MITTE, (DIASHOW::USpeedMin + DIASHOW::USpeedMax) / 2), 1, 1,
        Qt::AlignHCenter);
    uLayout->addWidget(label(Res::IDC_DIA_USPEED_MAX, DIASHOW::USpeedMax), 1, 2, Qt::AlignRight);

    m_pDauer = NeuesEdit(Res::IDC_DIA_DAUER);

    m_pSound = new QButtonGroup(this);
    const struct
    {
        int nID;
        const char16_t* text;
    } sound[] = {
        { Res::IDC_DIA_OHNE_AUDIO, u"ohne Audio" },
        { Res::IDC_DIA_MIT_AUDIO, u"mit Audio (siehe Registerseite \"Audio\")" },
        { Res::IDC_DIA_BILDAUDIO, u"bildspezifische Audiodatei" },
    };
    auto* audio = new QVBoxLayout;
    // The button id is the row index, and this id is what OnApply stores as MitSound and
    // OnInitDialog looks up. Reordering the rows would change the meaning of stored settings.
    for (int i = 0; i < 3; ++i) {
        auto* p = new QRadioButton(QString::fromUtf16(sound[i].text), this);
        p->setObjectName(CtlName(sound[i].nID));
        m_pSound->addButton(p, i);
        audio->addWidget(p);
    }

    m_pListe = new CMyCheckListBox(this);
    m_pListe->setObjectName(CtlName(Res::IDC_DIA_LISTE));
    m_pAlle = NeuerKnopf(Res::IDC_LISTE_ALLE, u"Alle"_s);
    m_pKeine = NeuerKnopf(Res::IDC_LISTE_KEINE, u"Keine"_s);
    // The preview is not there yet; the transition test and the external slide show's files are
    // on when the window that opened the sheet offers them.
    QPushButton* vorschau = NeuerKnopf(Res::IDC_DIA_VORSCHAU, u"Vorschau"_s);
    QPushButton* test = NeuerKnopf(Res::IDC_DIA_TEST, u"Test ..."_s);
    m_pTest = test;
    QPushButton* extern_ = NeuerKnopf(Res::IDC_DIA_EXTERN, u"Dateien für ext. Diashow bilden ..."_s);
    // All three start disabled; OnInitDialog turns on the test and the external show when their
    // callbacks exist.
    for (QPushButton* p : { vorschau, test, extern_ })
        p->setEnabled(false);
    m_pExtern = extern_;
    auto* vorschauFeld = new QFrame(this);
    vorschauFeld->setObjectName(u"dia_vorschau"_s);
    vorschauFeld->setFrameShape(QFrame::Box);
    vorschauFeld->setLineWidth(1);
    vorschauFeld->setMinimumSize(120, 90);

    auto* liste = new QGroupBox(u"Bildüberblendungen (nur die angekreuzten werden verwendet)"_s, this);
    auto* lLayout = new QGridLayout(liste);
    lLayout->addWidget(m_pListe, 0, 0, 5, 1);
    lLayout->addWidget(m_pAlle, 0, 1);
    lLayout->addWidget(m_pKeine, 1, 1);
    lLayout->addWidget(vorschauFeld, 2, 1);
    lLayout->addWidget(vorschau, 3, 1);
    lLayout->addWidget(test, 4, 1);
    lLayout->setColumnStretch(0, 1);

    auto* oben = new QGridLayout;
    oben->addWidget(new QLabel(u"Bildwechselzeit in Millisekunden (20 bis 60000)"_s, this), 0, 0);
    oben->addWidget(m_pZeitSpin, 0, 1);
    oben->addWidget(m_pManuell, 1, 0, 1, 2);
    oben->addWidget(m_pRandom, 2, 0, 1, 2);
    oben->addWidget(m_pEnde, 3, 0, 1, 2);
    oben->addWidget(new QLabel(u"Dauer der Überblendungen in Millisekunden"_s, this), 4, 0);
    oben->addWidget(m_pDauer, 4, 1);

    auto* mitte = new QHBoxLayout;
    mitte->addWidget(uspeed, 1);
    mitte->addLayout(audio);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titel);
    layout->addLayout(oben);
    layout->addLayout(mitte);
    layout->addWidget(liste, 1);
    layout->addWidget(extern_, 0, Qt::AlignLeft);

    connect(m_pZeitEdit, &QLineEdit::textChanged, this, &CParamDiaShow::Geaendert);
    connect(m_pDauer, &QLineEdit::textChanged, this, &CParamDiaShow::Geaendert);
    // clicked fires only for the user, not for setChecked, so loading the boxes does not report a
    // change. The text, list and slider signals in this block also fire when code sets a value,
    // which is why OnInitDialog brackets the loading with m_bLaden.
    for (QCheckBox* p : { m_pRandom, m_pManuell, m_pEnde })
        connect(p, &QCheckBox::clicked, this, &CParamDiaShow::Geaendert);
    connect(m_pSound, &QButtonGroup::buttonClicked, this, &CParamDiaShow::Geaendert);
    connect(m_pListe, &QListWidget::currentRowChanged, this, &CParamDiaShow::Geaendert);
    connect(m_pListe, &QListWidget::itemChanged, this, &CParamDiaShow::Geaendert);
    AlleKeine(m_pListe, m_pAlle, m_pKeine);
    // Keys move the slider as well as the mouse; both count as the user's change.
    connect(m_pSchieber, &QSlider::valueChanged, this, &CParamDiaShow::Geaendert);
    // The test computes with as many frames as the slider says.
    connect(m_pTest, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so it is tested first. The slider is read at
        // the click, so the test uses its position even before it is applied.
        if (m_ueberblendungen.test)
            m_ueberblendungen.test(this, m_pSchieber->value());
    });
    // The external show copies the page's settings: they are applied first.
    connect(m_pExtern, &QPushButton::clicked, this, [this] {
        // Pruefen has to succeed first, because OnApply writes the numbers that only Pruefen
        // stores.
        if (!Anschluss().externeDiashow || !Pruefen())
            return;
        // Forces the write: without the flag OnApply returns at once when nothing was changed on
        // the page.
        m_bGeaendert = true;
        OnApply();
        SetModified(false);
        Anschluss().externeDiashow(this);
    });
}

CParamDiaShow::~CParamDiaShow() = default;

void CParamDiaShow::OnInitDialog()
{
    // Set for the whole loading, since filling the edits, slider and list emits signals that are
    // connected to Geaendert.
    m_bLaden = true;
    SetzeToolTips(this);

    const int nZeit = LiesInt(DIASHOW::Zeit);
    // Only the low 16 bits go to the spin field. Example: a stored 70000 gives 4464 here, while
    // the edit below is set to 70000.
    m_pZeitSpin->setValue(nZeit & 0xFFFF);
    // The edit shows the stored number itself, also one outside the spin's range.
    m_pZeitEdit->setText(QString::number(nZeit));
    m_pRandom->setChecked(LiesInt(DIASHOW::Random) != 0);
    // A stored value without a button, that is outside 0 to 2, gives null and selects nothing.
    if (QAbstractButton* p = m_pSound->button(LiesInt(DIASHOW::MitSound)))
        p->setChecked(true);
    // QSlider limits the value to its range, so a stored number outside it shows as the nearest
    // end.
    m_pSchieber->setValue(LiesInt(DIASHOW::USpeed));
    m_pManuell->setChecked(LiesInt(DIASHOW::Manuell) != 0);
    m_pEnde->setChecked(LiesInt(DIASHOW::EndeLetztesBild) != 0);
    // Shown as unsigned: a stored -1 appears as 4294967295.
    m_pDauer->setText(QString::number(quint32(LiesInt(DIASHOW::Ueberblendungsdauer))));

    const Ueberblendungen& u = m_ueberblendungen;
    m_pTest->setEnabled(bool(u.test));
    m_pExtern->setEnabled(bool(Anschluss().externeDiashow));
    // Stays empty without an ini or a list callback; the rows are then added unchecked.
    QList<int> benutzt;
    if (PrivateProfile* ini = Ini(); ini && u.liste)
        u.liste(*ini, benutzt);
    m_pListe->clear();
    // The loop has no limit of its own: it ends when the callback returns false, or at once when
    // there is none.
    for (int n = 0;; ++n) {
        int nTextId = 0;
        int nId = 0;
        if (!u.eintrag || !u.eintrag(n, &nTextId, &nId))
            break;
        // The id passes through quint32 so that a negative one is not sign-extended in a 64-bit
        // item value; OnApply reverses this, so -1 is held as 4294967295 and written as -1 again.
        m_pListe->AddItem(StringTable::load(nTextId), benutzt.contains(nId), quintptr(quint32(nId)));
    }
    if (m_pListe->count() > 0)
        m_pListe->SetCurSel(0);

    // Cleared only after the first row is selected, because that selection emits
    // currentRowChanged. Resetting m_bGeaendert makes OnApply write nothing until something
    // changes.
    m_bLaden = false;
    m_bGeaendert = false;
}

bool CParamDiaShow::Pruefen()
{
    qint64 nZeit = 0;
    if (!HoleZahl(m_pZeitEdit, kZeitMin, kZeitMax, nZeit))
        return false;
    qint64 nDauer = 0;
    if (!HoleZahl(m_pDauer, kDauerMin, kDauerMax, nDauer))
        return false;
    // Both members are set only after both fields have passed, so a failed check leaves the
    // earlier pair untouched.
    m_nZeit = int(nZeit);
    m_nDauer = int(nDauer);
    return true;
}

bool CParamDiaShow::OnApply()
{
    // An unchanged page counts as applied; the settings are not touched.
    if (!m_bGeaendert)
        return true;
    SchreibeInt(DIASHOW::MinMhzDiaShow, LiesInt(DIASHOW::MinMhzDiaShow));
    SchreibeInt(DIASHOW::Zeit, m_nZeit);
    SchreibeInt(DIASHOW::Random, m_pRandom->isChecked() ? 1 : 0);
    SchreibeInt(DIASHOW::USpeed, m_pSchieber->value());
    SchreibeInt(DIASHOW::MitSound, m_pSound->checkedId());
    SchreibeInt(DIASHOW::Manuell, m_pManuell->isChecked() ? 1 : 0);
    SchreibeInt(DIASHOW::EndeLetztesBild, m_pEnde->isChecked() ? 1 : 0);
    SchreibeInt(DIASHOW::Ueberblendungsdauer, m_nDauer);
    // An empty list means the program has no transition table: the stored choice stays.
    if (m_pListe->count() > 0) {
        // Collects the ids of the unchecked rows in list order. Example: rows with ids 3, 7 and 9
        // of which only 7 is checked give "3,9"; with all rows checked the text is empty.
        QStringList ids;
        for (int i = 0; i < m_pListe->count(); ++i)
            if (!m_pListe->GetCheck(i))
                ids.append(QString::number(qint32(quint32(m_pListe->GetItemData(i)))));
        SchreibeText(DIASHOW::NoUeberblendung, ids.join(u','));
    }
    m_bGeaendert = false;
    return true;
}
