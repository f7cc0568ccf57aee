/*
 * Shows and edits the additional data of the view's current picture in a modeless window that
 * follows the view's hints. UpdateFromView normally stores the fields for the old picture first,
 * then points m_pBild at the new one and has ShowBild fill the controls. Values travel as
 * ZusatzEingaben in both directions, and Vergleichen finds the differences and takes them into the
 * record. A changed record is only flagged as unsaved here, not written to the database. The
 * thesaurus ids are kept in m_thesaurus, because the text field holds nothing but their wording.
 */
#include "search/DlgTextViewZusatz.h"

#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/record/Bild.h"
#include "core/services/DocumentServices.h"
#include "core/services/ViewHints.h"
#include "core/util/UtilDatum.h"
#include "platform/values/ColorRef.h"
#include "resources/BefehlsIds.h"
#include "resources/StringIds.h"
#include "search/BilddatenhelperDlg.h"
#include "search/DlgParamTextViewZusatz.h"
#include "search/DlgSignaturverwaltung.h"
#include "search/DlgThesaurusAuswahl.h"
#include "search/DlgThesaurusVerwaltung.h"
#include "search/SucheIds.h"
#include "search/TextViewZusatzBlock.h"
#include "ui/controls/BildButton.h"
#include "ui/controls/MyEdit.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/DlgZoom.h"
#include "ui/frame/BarResources.h"
#include "ui/frame/CmdUI.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTvzTextLimit = 255;
// Room for a full date with time: "00.00.0000 00:00:00" has 19 characters.
constexpr int kTvzDatumLimit = 19;
// One bit per check box, in the order of m_pMedium: Dia, Foto, Großdia.
constexpr quint8 kTvzMediumBits[3] = { 1, 2, 4 };
const QColor kTvzBlau(0, 0, 255);
constexpr QSize kTvzKnopf(16, 15);

struct TvzCode
{
    int nID;
    const char16_t* label;
    const char16_t* section;
};
// The position is the index into m_pCode and into ZusatzEingaben::Codes, so reordering the rows
// would swap values between fields. The first three rows are laid out in BILDDATEN, the last two
// in QUELLE. section names the key words that fill the list.
constexpr TvzCode kTvzCodes[5] = {
    { Res::IDC_TVZ_BILDTYP, u"Bildtyp", u"BILDTYP" },
    { Res::IDC_TVZ_AUFNAHME, u"Aufnahme", u"AUFNAHME" },
    { Res::IDC_TVZ_BEWERTUNG, u"Bewertung", u"BEWERTUNG" },
    { Res::IDC_TVZ_FOTOGRAF, u"Fotograf", u"FOTOGRAF" },
    { Res::IDC_TVZ_RECHTE, u"Rechte", u"RECHTE" },
};

// The four ids other than 0 match the four pictures of the strip from left to right; a 0 takes no
// picture.
const QList<unsigned> kTvzToolBar { Res::ID_TVZ_PARAMETER, 0, Res::ID_TVZ_KOPIEREN, Res::ID_TVZ_EINFUEGEN, 0,
    Res::ID_FELDANSICHT };

/// The four buttons of tool bar 310 on the key colour: a check list (parameters), two sheets
/// (copy), a clipboard (paste) and a magnifier (enlarged field).
QImage tvzToolBarStreifen()
{
    // Four pictures of 16 x 15 side by side make 64 x 15. Picture n starts at x = 16 * n, so the
    // copy sheets begin at 16, the clipboard at 32 and the magnifier at 48.
    QImage streifen(kTvzKnopf.width() * 4, kTvzKnopf.height(), QImage::Format_RGB32);
    streifen.fill(QColor(255, 0, 255));
    QPainter p(&streifen);
    const QColor schwarz(0, 0, 0);
    const QColor weiss(255, 255, 255);
    // Parameters: a sheet with three ticks.
    p.fillRect(QRect(3, 1, 10, 13), weiss);
    p.setPen(schwarz);
    p.drawRect(QRect(3, 1, 10, 13));
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRect(5, 4 + 3 * i, 6, 1), QColor(0, 0, 160));
    // Copy: two sheets.
    const int x1 = kTvzKnopf.width();
    // The second sheet is drawn 4 pixels further right and down and covers part of the first, so
    // the order of the two offsets matters.
    for (const int d : { 0, 4 }) {
        p.fillRect(QRect(x1 + 2 + d, 1 + d, 8, 9), weiss);
        p.drawRect(QRect(x1 + 2 + d, 1 + d, 8, 9));
    }
    // Paste: a brown board with a sheet on it.
    const int x2 = 2 * kTvzKnopf.width();
    p.fillRect(QRect(x2 + 2, 2, 10, 12), QColor(160, 110, 40));
    p.fillRect(QRect(x2 + 5, 1, 4, 3), QColor(120, 120, 120));
    p.fillRect(QRect(x2 + 7, 6, 7, 8), weiss);
    p.drawRect(QRect(x2 + 7, 6, 7, 8));
    // Enlarged field: a magnifier.
    const int x3 = 3 * kTvzKnopf.width();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(schwarz, 1.5));
    p.setBrush(QColor(210, 230, 255));
    p.drawEllipse(QRectF(x3 + 2.5, 1.5, 8, 8));
    p.setPen(QPen(schwarz, 2.5));
    p.drawLine(QPointF(x3 + 9.5, 9.5), QPointF(x3 + 13.5, 13.5));
    return streifen;
}

/// Button 2726: a calendar sheet with a clock, the disabled one grey.
QImage tvzHeuteBild(bool bAktiv)
{
    QImage bild(16, 15, QImage::Format_RGB32);
    // OnInitDialog passes this same colour to SetBitmaps as the key colour; the two must be
    // changed together.
    bild.fill(QColor(255, 0, 255));
    QPainter p(&bild);
    const QColor rand = bAktiv ? QColor(0, 0, 0) : QColor(128, 128, 128);
    p.fillRect(QRect(1, 1, 11, 11), QColor(255, 255, 255));
    p.fillRect(QRect(1, 1, 11, 3), bAktiv ? QColor(200, 0, 0) : QColor(160, 160, 160));
    p.setPen(rand);
    p.drawRect(QRect(1, 1, 11, 11));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(bAktiv ? QColor(255, 255, 160) : QColor(220, 220, 220));
    p.drawEllipse(QRectF(7.5, 6.5, 7.5, 7.5));
    p.drawLine(QPointF(11.25, 10.25), QPointF(11.25, 8));
    p.drawLine(QPointF(11.25, 10.25), QPointF(13, 10.25));
    return bild;
}

// Gives a control the name under which Feld and the lookups by id find it, and returns it with its
// own type, so that creating and naming fit in one expression.
template<class W> W* tvzBenannt(W* p, int nID)
{
    p->setObjectName(ctlName(nID));
    return p;
}

QPushButton* tvzKnopf(int nID, const QString& strText, QWidget* pParent)
{
    auto* p = tvzBenannt(new QPushButton(strText, pParent), nID);
    // Enter does nothing in this window.
    p->setAutoDefault(false);
    p->setDefault(false);
    return p;
}

// Turns the CR LF of stored texts into the single LF used by the multi-line field. The parameter
// is a copy, so the caller's string stays as it is.
QString tvzZeilen(QString strText)
{
    return strText.replace(u"\r\n"_s, u"\n"_s);
}

} // namespace

// The commands are registered once for the object, not for each window, so closing and reopening
// needs no new registration. The parameter command has no update handler, because it needs no
// picture.
CDlgTextViewZusatz::CDlgTextViewZusatz(const SuchDienste& dienste, QObject* owner)
    : CModelessMain(owner)
    , m_dienste(dienste)
{
    CCommandMap& befehle = Commands();
    befehle.OnCommand(Res::ID_TVZ_PARAMETER, [this] { OnParameter(); });
    befehle.OnCommand(Res::ID_TVZ_KOPIEREN, [this] { OnKopieren(); });
    befehle.OnUpdateCommandUI(Res::ID_TVZ_KOPIEREN, [this](CCmdUI& ui) { ui.Enable(KannKopieren()); });
    befehle.OnCommand(Res::ID_TVZ_EINFUEGEN, [this] { OnEinfuegen(); });
    befehle.OnUpdateCommandUI(Res::ID_TVZ_EINFUEGEN, [this](CCmdUI& ui) { ui.Enable(KannEinfuegen()); });
    befehle.OnCommand(Res::ID_FELDANSICHT, [this] { OnZoom(); });
    befehle.OnUpdateCommandUI(Res::ID_FELDANSICHT, [this](CCmdUI& ui) { ui.Enable(KannZoomen()); });
}

// Done here and not left to the base class: in the base destructor a virtual call such as
// OnDestroy would no longer reach this class.
CDlgTextViewZusatz::~CDlgTextViewZusatz()
{
    DestroyWindow();
}

// The static initialiser runs once per program, however often windows are created. ShowModeless
// calls this before Create, which refers to the tool bar by its id.
void CDlgTextViewZusatz::RegisterRessourcen()
{
    static const bool bToolBar = [] {
        CBarResources::RegisterToolBar(
            Res::IDR_TEXTVIEW_ZUSATZ, { kTvzToolBar, tvzToolBarStreifen(), kTvzKnopf });
        return true;
    }();
    Q_UNUSED(bToolBar);
}

void CDlgTextViewZusatz::ShowModeless(QWidget* pParent)
{
    if (QDialog* pFenster = GetWindow()) {
        // The parent is fixed when the window is created, so another parent means a new window.
        // With the same parent the existing one only comes to the front and keeps its contents.
        if (pFenster->parentWidget() != pParent) {
            DestroyWindow();
        } else {
            pFenster->showNormal();
            pFenster->raise();
            pFenster->activateWindow();
            return;
        }
    }
    RegisterRessourcen();
    Create(Res::IDD_TEXTVIEW_ZUSATZ, nullptr, 0, Res::IDR_TEXTVIEW_ZUSATZ, 0, pParent);
}

void CDlgTextViewZusatz::OnCreateControls(QWidget& inhalt)
{
    const auto textEdit = [](int nID, QWidget* pGruppe) {
        auto* p = tvzBenannt(new QLineEdit(pGruppe), nID);
        p->setMaxLength(kTvzTextLimit);
        return p;
    };
    const auto datumsEdit = [](int nID, QWidget* pGruppe) {
        auto* p = tvzBenannt(new CMyEdit(pGruppe), nID);
        // Typing is ignored while the document's database is open read-only.
        p->SetDokument(DocumentServices::current().databaseDocument);
        p->setMaxLength(kTvzDatumLimit);
        // The sample is one digit longer than the limit, and 12 pixels are added for the frame, so
        // a full date fits without scrolling.
        p->setMinimumWidth(p->fontMetrics().horizontalAdvance(u"00.00.0000 00:00:000"_s) + 12);
        return p;
    };
    const auto label = [](const QString& strText, QWidget* pGruppe) { return new QLabel(strText, pGruppe); };

    // ABLAGE: signature with its management, order number.
    auto* ablage = new QGroupBox(u"ABLAGE"_s, &inhalt);
    auto* ablageRaster = new QGridLayout(ablage);
    ablageRaster->addWidget(label(u"Signatur"_s, ablage), 0, 0);
    // The index in m_pText must match ZusatzEingaben::Texte: 0 signature, 1 order number, 2 user
    // name, 3 remark.
    m_pText[0] = textEdit(Res::IDC_TVZ_SIGNATUR, ablage);
    ablageRaster->addWidget(m_pText[0], 0, 1);
    auto* pSignaturWahl = tvzKnopf(Res::IDC_TVZ_SIGNATUR_WAHL, u"..."_s, ablage);
    pSignaturWahl->setFixedWidth(28);
    ablageRaster->addWidget(pSignaturWahl, 0, 2);
    ablageRaster->addWidget(label(u"Bestellnr."_s, ablage), 1, 0);
    m_pText[1] = textEdit(Res::IDC_TVZ_BESTELLNUMMER, ablage);
    ablageRaster->addWidget(m_pText[1], 1, 1, 1, 2);
    ablageRaster->setColumnStretch(1, 1);

    // BILDDATEN: medium and three value lists.
    auto* bilddaten = new QGroupBox(u"BILDDATEN"_s, &inhalt);
    auto* bilddatenRaster = new QGridLayout(bilddaten);
    m_pMediumLabel = tvzBenannt(label(u"Medium"_s, bilddaten), Res::IDC_TVZ_MEDIUM);
    bilddatenRaster->addWidget(m_pMediumLabel, 0, 0);
    auto* medienZeile = new QHBoxLayout;
    const std::pair<int, const char16_t*> medien[3] = { { Res::IDC_TVZ_DIA, u"Dia" },
        { Res::IDC_TVZ_FOTO, u"Foto" }, { Res::IDC_TVZ_GROSSDIA, u"Großdia" } };
    for (size_t i = 0; i < 3; ++i) {
        m_pMedium[i]
            = tvzBenannt(new QCheckBox(QString::fromUtf16(medien[i].second), bilddaten), medien[i].first);
        medienZeile->addWidget(m_pMedium[i]);
    }
    medienZeile->addStretch(1);
    bilddatenRaster->addLayout(medienZeile, 0, 1);
    // The value lists start in row 1, because row 0 holds the medium; kTvzCodes[0] therefore goes
    // to row 1.
    for (size_t i = 0; i < 3; ++i) {
        bilddatenRaster->addWidget(label(QString::fromUtf16(kTvzCodes[i].label), bilddaten), int(i) + 1, 0);
        m_pCode[i] = tvzBenannt(new QComboBox(bilddaten), kTvzCodes[i].nID);
        m_pCode[i]->setMinimumContentsLength(18);
        bilddatenRaster->addWidget(m_pCode[i], int(i) + 1, 1);
    }
    bilddatenRaster->setColumnStretch(1, 1);

    // ERFASSUNGSDATEN: user, record date with today's button, remark.
    auto* erfassung = new QGroupBox(u"ERFASSUNGSDATEN"_s, &inhalt);
    auto* erfassungRaster = new QGridLayout(erfassung);
    erfassungRaster->addWidget(label(u"Benutzername"_s, erfassung), 0, 0);
    m_pText[2] = textEdit(Res::IDC_TVZ_BENUTZERNAME, erfassung);
    erfassungRaster->addWidget(m_pText[2], 0, 1, 1, 2);
    erfassungRaster->addWidget(label(u"Datum"_s, erfassung), 1, 0);
    m_pErfDatum = datumsEdit(Res::IDC_TVZ_ERFDATUM, erfassung);
    erfassungRaster->addWidget(m_pErfDatum, 1, 1);
    auto* pHeute = tvzBenannt(new CBildButton(erfassung), Res::IDC_TVZ_HEUTE);
    pHeute->setAutoDefault(false);
    pHeute->setFixedSize(24, 22);
    pHeute->setToolTip(u"Aktuelles Datum und aktuelle Uhrzeit eintragen"_s);
    erfassungRaster->addWidget(pHeute, 1, 2, Qt::AlignLeft);
    erfassungRaster->addWidget(label(u"Bemerkung"_s, erfassung), 2, 0);
    m_pText[3] = textEdit(Res::IDC_TVZ_BEMERKUNG, erfassung);
    erfassungRaster->addWidget(m_pText[3], 2, 1, 1, 2);
    erfassungRaster->setColumnStretch(1, 1);

    // QUELLE: photographer with its dialog, picture date, rights.
    auto* quelle = new QGroupBox(u"QUELLE"_s, &inhalt);
    auto* quelleRaster = new QGridLayout(quelle);
    quelleRaster->addWidget(label(QString::fromUtf16(kTvzCodes[3].label), quelle), 0, 0);
    m_pCode[3] = tvzBenannt(new QComboBox(quelle), kTvzCodes[3].nID);
    m_pCode[3]->setMinimumContentsLength(18);
    quelleRaster->addWidget(m_pCode[3], 0, 1);
    auto* pFotografWahl = tvzKnopf(Res::IDC_TVZ_FOTOGRAF_WAHL, u"..."_s, quelle);
    pFotografWahl->setFixedWidth(28);
    quelleRaster->addWidget(pFotografWahl, 0, 2);
    quelleRaster->addWidget(label(u"Datum"_s, quelle), 1, 0);
    m_pDatum = datumsEdit(Res::IDC_TVZ_DATUM, quelle);
    quelleRaster->addWidget(m_pDatum, 1, 1, Qt::AlignLeft);
    quelleRaster->addWidget(label(QString::fromUtf16(kTvzCodes[4].label), quelle), 2, 0);
    m_pCode[4] = tvzBenannt(new QComboBox(quelle), kTvzCodes[4].nID);
    m_pCode[4]->setMinimumContentsLength(18);
    quelleRaster->addWidget(m_pCode[4], 2, 1);
    quelleRaster->setColumnStretch(1, 1);

    // THESAURUS: the terms' text, the chooser and the management.
    auto* thesaurus = new QGroupBox(u"THESAURUS"_s, &inhalt);
    auto* thesaurusRaster = new QGridLayout(thesaurus);
    thesaurusRaster->addWidget(label(u"Thesaurusbegriffe"_s, thesaurus), 0, 0, 1, 2);
    m_pThesaurus = tvzBenannt(new QPlainTextEdit(thesaurus), Res::IDC_TVZ_THESAURUS);
    // Read-only because typed words could not be turned back into ids; the terms change through
    // the chooser only.
    m_pThesaurus->setReadOnly(true);
    m_pThesaurus->setFixedHeight(m_pThesaurus->fontMetrics().lineSpacing() * 4 + 12);
    thesaurusRaster->addWidget(m_pThesaurus, 1, 0, 1, 2);
    auto* pAuswahl = tvzKnopf(Res::IDC_TVZ_THESAURUS_WAHL, u"Auswahl ..."_s, thesaurus);
    thesaurusRaster->addWidget(pAuswahl, 2, 0, Qt::AlignLeft);
    m_pVerwaltung = tvzKnopf(Res::IDC_TVZ_THESAURUS_VERWALTUNG, u"Verwaltung ..."_s, thesaurus);
    thesaurusRaster->addWidget(m_pVerwaltung, 2, 1, Qt::AlignRight);

    auto* links = new QVBoxLayout;
    links->addWidget(ablage);
    links->addWidget(bilddaten);
    links->addStretch(1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(erfassung);
    rechts->addWidget(quelle);
    rechts->addStretch(1);
    auto* oben = new QHBoxLayout;
    oben->addLayout(links, 1);
    oben->addLayout(rechts, 1);
    auto* layout = new QVBoxLayout(&inhalt);
    layout->addLayout(oben);
    layout->addWidget(thesaurus);

    // Medium label and checks in blue.
    QPalette blau = m_pMediumLabel->palette();
    blau.setColor(QPalette::WindowText, kTvzBlau);
    m_pMediumLabel->setPalette(blau);
    for (QCheckBox* p : m_pMedium)
        p->setPalette(blau);

    connect(pSignaturWahl, &QPushButton::clicked, this, &CDlgTextViewZusatz::OnSignatur);
    connect(pFotografWahl, &QPushButton::clicked, this, &CDlgTextViewZusatz::OnFotograf);
    connect(pHeute, &QPushButton::clicked, this, &CDlgTextViewZusatz::OnHeute);
    connect(pAuswahl, &QPushButton::clicked, this, &CDlgTextViewZusatz::OnThesaurusAuswahl);
    connect(m_pVerwaltung.data(), &QPushButton::clicked, this, &CDlgTextViewZusatz::OnThesaurusVerwaltung);
    // Raises the width to at least 620 and leaves the height to the layout: a hint of 580 x 400
    // gives 620 x 400.
    inhalt.resize(layout->sizeHint().expandedTo(QSize(620, 0)));
}

bool CDlgTextViewZusatz::OnInitDialog()
{
    CModelessMain::OnInitDialog();
    QWidget* pInhalt = content();
    GetWindow()->setWindowTitle(u"Weitere Bilddaten"_s);
    // The lists must be filled before a picture is shown, since ShowBild selects its codes in
    // them.
    for (const TvzCode& code : kTvzCodes)
        CBilddatenhelperDlg::FillComboBox(pInhalt, code.nID, QString::fromUtf16(code.section), false);
    if (auto* pHeute = pInhalt->findChild<CBildButton*>(ctlName(Res::IDC_TVZ_HEUTE)))
        pHeute->SetBitmaps(tvzHeuteBild(true), tvzHeuteBild(false), ColorRef::fromRgb(255, 0, 255));
    // Both settings are read each time a window is created; OnParameter replaces them while it is
    // open.
    m_bFarbe = CIniFile::GetProgramInt(CDlgParamTextViewZusatz::kFarbe) != 0;
    m_bSpeicherabfrage = CIniFile::GetProgramInt(CDlgParamTextViewZusatz::kSpeicherabfrage) != 0;
    m_pVerwaltung->setEnabled(CDlgThesaurusVerwaltung::IstErreichbar());
    Farben();
    // A new window has no picture yet, so the fields stay disabled until UpdateFromView brings
    // one.
    Leeren();
    return true;
}

void CDlgTextViewZusatz::Farben()
{
    QDialog* pFenster = GetWindow();
    if (!pFenster)
        return;
    QPalette palette = pFenster->palette();
    // Without the own colour the style's standard palette is asked, not the window's palette,
    // which may still hold the colour set by an earlier call.
    palette.setColor(QPalette::Window,
        m_bFarbe ? QColor(HINTERGRUND_R, HINTERGRUND_G, HINTERGRUND_B)
                 : pFenster->style()->standardPalette().window().color());
    pFenster->setPalette(palette);
    pFenster->setAutoFillBackground(true);
    pFenster->update();
}

// Null while no window exists, and also for an id without a control.
QWidget* CDlgTextViewZusatz::Feld(int nID) const
{
    QWidget* pInhalt = content();
    return pInhalt ? pInhalt->findChild<QWidget*>(ctlName(nID)) : nullptr;
}

bool CDlgTextViewZusatz::UpdateData(bool /*bSaveAndValidate*/)
{
    // The fields are read and filled where they are used.
    return true;
}

void CDlgTextViewZusatz::OnOK()
{
    // Enter does nothing.
}

void CDlgTextViewZusatz::OnCancel()
{
    // Must come before the base call: Speichern reads the controls, which have to exist still.
    // OnClose keeps the same order.
    Speichern();
    CModelessMain::OnCancel();
}

void CDlgTextViewZusatz::OnClose()
{
    Speichern();
    CModelessMain::OnClose();
}

void CDlgTextViewZusatz::OnDestroy()
{
    // No hint reaches a closed window, so the picture may go meanwhile.
    m_pBild = nullptr;
    m_thesaurus.clear();
    CModelessMain::OnDestroy();
}

// With false it asks whether the picture's data can be shown, with true also whether the database
// accepts changes. True as a result implies that m_pBild is set, and callers dereference it right
// after this test.
bool CDlgTextViewZusatz::IsEditable(bool bSchreibbar) const
{
    const CKuvo* pKuvo = m_dienste.pKuvo;
    return m_pBild && pKuvo && pKuvo->IsOpen() && (!bSchreibbar || !pKuvo->IsReadOnly());
}

void CDlgTextViewZusatz::UpdateFromView(int nHint, CBild* pBild)
{
    if (!GetWindow())
        return;
    switch (nHint) {
    case ViewHint::RESET:
        // RESET drops the pointer without reading or writing the record through it.
        m_pBild = nullptr;
        Leeren();
        return;
    case ViewHint::TEXTE_NEU:
        // Refills the fields from the record of the same picture; m_pBild does not change.
        ShowBild();
        return;
    case ViewHint::TEXTE_SPEICHERN:
        Speichern();
        return;
    default:
        break;
    }
    // Must run before m_pBild changes. The fields still show the old picture, and storing them
    // later would put its values into the new one.
    Speichern();
    if (pBild && (nHint == ViewHint::BILD || nHint == ViewHint::AUSWAHL || nHint == ViewHint::DIASHOW)) {
        m_pBild = pBild;
        ShowBild();
    } else {
        // A null picture, or a hint that is not one of the three above, leaves the window without
        // a picture.
        m_pBild = nullptr;
        Leeren();
    }
}

// Leaves m_pBild alone: ShowBild also calls this for a current picture that has no additional
// data.
void CDlgTextViewZusatz::Leeren()
{
    m_thesaurus.clear();
    CBilddatenhelperDlg::EnableZusatzControls(content(), false);
}

// Completes a record that was read without its additional data. m_pBild must be set, which
// ShowBild ensures through IsEditable. If the read fails, the record and its flag stay unchanged,
// so the next showing tries again.
void CDlgTextViewZusatz::ZusatzNachladen()
{
    CBild& bild = *m_pBild;
    if (!(bild.m_nFlags & CBild::FLAG_OHNE_ZUSATZ) || !m_dienste.pKuvo || !m_dienste.pKuvo->IsOpen())
        return;
    const std::unique_ptr<CBild> pVoll
        = m_dienste.pKuvo->ReadBild(bild.GetText(CBild::TEXT_DBKEY), bild.m_nKey);
    if (!pVoll || (pVoll->m_nFlags & CBild::FLAG_OHNE_ZUSATZ))
        return;
    // Only the additional data: the record's other values may hold edits not stored yet.
    for (const int nSlot : { CBild::TEXT_SIGNATUR, CBild::TEXT_BESTELLNUMMER, CBild::TEXT_BENUTZERNAME,
             CBild::TEXT_ERFBEMERKUNG })
        bild.SetText(pVoll->GetText(nSlot), nSlot);
    bild.SetErfDatum(pVoll->m_ErfDatum);
    bild.m_nMedium = pVoll->m_nMedium;
    bild.m_nBildtyp = pVoll->m_nBildtyp;
    bild.m_nAufnahme = pVoll->m_nAufnahme;
    bild.m_nBewertung = pVoll->m_nBewertung;
    bild.m_nFotograf = pVoll->m_nFotograf;
    bild.m_nRechte = pVoll->m_nRechte;
    bild.m_Thesaurus = pVoll->m_Thesaurus;
    constexpr quint32 kZusatz = CBild::FLAG_ZUSATZDATEN;
    // Replaces just the two flags about additional data and keeps the others, such as an unsaved
    // mark. If the full record has no additional data, neither flag remains, and ShowBild then
    // empties the window.
    bild.m_nFlags = (bild.m_nFlags & ~(kZusatz | CBild::FLAG_OHNE_ZUSATZ)) | (pVoll->m_nFlags & kZusatz);
}

void CDlgTextViewZusatz::ShowBild()
{
    if (!m_pBild || !GetWindow())
        return;
    // A record of a search that did not read the additional data is completed first.
    if (IsEditable(false))
        ZusatzNachladen();
    const CBild& bild = *m_pBild;
    // The flag is tested only now, because ZusatzNachladen may have just set it.
    if (!IsEditable(false) || !(bild.m_nFlags & CBild::FLAG_ZUSATZDATEN)) {
        Leeren();
        return;
    }
    const ZusatzEingaben e = ZusatzEingaben::VonBild(bild);
    for (size_t i = 0; i < 4; ++i)
        m_pText[i]->setText(e.Texte[i]);
    for (size_t i = 0; i < 3; ++i)
        m_pMedium[i]->setChecked((e.Medium & kTvzMediumBits[i]) != 0);
    for (size_t i = 0; i < 5; ++i)
        CBilddatenhelperDlg::SelectCode(content(), kTvzCodes[i].nID, e.Codes[i]);
    m_pDatum->setText(e.Datum);
    m_pErfDatum->setText(e.ErfDatum);
    m_thesaurus = e.Thesaurus;
    QString strThesaurus;
    CDlgThesaurusAuswahl::GetThesaurusText(
        m_thesaurus.constData(), int(m_thesaurus.size()), strThesaurus, true);
    m_pThesaurus->setPlainText(tvzZeilen(strThesaurus));
    // The fields are enabled last, when they all show the values of this picture.
    CBilddatenhelperDlg::EnableZusatzControls(content(), true);
}

ZusatzEingaben CDlgTextViewZusatz::Eingaben() const
{
    ZusatzEingaben e;
    for (size_t i = 0; i < 4; ++i)
        e.Texte[i] = m_pText[i]->text();
    e.Datum = m_pDatum->text();
    e.ErfDatum = m_pErfDatum->text();
    // The inverse of the loop in ShowBild: Dia and Großdia checked give 1 | 4 = 5, and 5 checks
    // these two again but not Foto.
    e.Medium = 0;
    for (size_t i = 0; i < 3; ++i)
        if (m_pMedium[i]->isChecked())
            e.Medium |= kTvzMediumBits[i];
    for (size_t i = 0; i < 5; ++i)
        e.Codes[i] = CBilddatenhelperDlg::GetSelectedCode(content(), kTvzCodes[i].nID);
    // The ids come from the member, as the field has only their text.
    e.Thesaurus = m_thesaurus;
    return e;
}

// Needs a picture in m_pBild. Other flags of the record are kept.
void CDlgTextViewZusatz::Markieren()
{
    m_pBild->m_nFlags |= FLAG_UNGESPEICHERT;
}

// Moves the typed values into the record. It does nothing without a window, a writable database or
// additional data, so the disabled fields of a picture without such data are not taken for input.
void CDlgTextViewZusatz::Speichern()
{
    if (!m_pBild || !GetWindow() || !IsEditable(true) || !(m_pBild->m_nFlags & CBild::FLAG_ZUSATZDATEN))
        return;
    CBild& bild = *m_pBild;
    const ZusatzEingaben e = Eingaben();
    // Without the question one call of Vergleichen both compares and stores. With it the first
    // call only compares, and a second one stores after "Ja".
    const bool bSofort = !m_bSpeicherabfrage;
    const ZusatzEingaben::Ergebnis ergebnis = e.Vergleichen(bild, bSofort);
    // A mistyped date costs the picture nothing: the field shows its own date again.
    if (ergebnis.bDatumFalsch) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATUM_FALSCH);
        m_pDatum->setText(CUtilDatum::FormatDateTime(bild.m_Datum, true));
    }
    if (ergebnis.bErfDatumFalsch) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATUM_FALSCH);
        m_pErfDatum->setText(CUtilDatum::FormatDateTime(bild.m_ErfDatum, true));
    }
    if (!ergebnis.bGeaendert)
        return;
    if (!bSofort) {
        if (ProgMessageBox(CRueckmeldung::ART_JA_NEIN, Res::IDS_DATEN_GEAENDERT) != CRueckmeldung::IDYES) {
            // Puts the record's values back into the fields; otherwise the next hint would find
            // the same differences and ask again.
            ShowBild();
            return;
        }
        e.Vergleichen(bild, true);
    }
    Markieren();
}

// Copying only reads, so a read-only database is enough; pasting below needs a writable one.
bool CDlgTextViewZusatz::KannKopieren() const
{
    return IsEditable(false) && (m_pBild->m_nFlags & CBild::FLAG_ZUSATZDATEN);
}

bool CDlgTextViewZusatz::KannEinfuegen() const
{
    return IsEditable(true) && (m_pBild->m_nFlags & CBild::FLAG_ZUSATZDATEN)
        && TextViewZusatzBlock::ZwischenablageHatBlock();
}

bool CDlgTextViewZusatz::KannZoomen() const
{
    const QDialog* pFenster = GetWindow();
    // The window's own focus widget is asked, so the field used last still counts while the window
    // is not active.
    return pFenster && IsEditable(false) && (m_pBild->m_nFlags & CBild::FLAG_ZUSATZDATEN)
        && CBilddatenhelperDlg::IsZoomControl(content(), pFenster->focusWidget());
}

void CDlgTextViewZusatz::OnKopieren()
{
    // The text pane and this window store what is pending first.
    if (m_hinweis)
        m_hinweis(ViewHint::TEXTE_SPEICHERN);
    if (!m_pBild)
        return;
    // Covers the case that no callback is set. If the hint has already stored the fields, this run
    // finds no difference. The block is built from the record, so the fields have to be in it
    // first.
    Speichern();
    if (!TextViewZusatzBlock::VonBild(*m_pBild).InZwischenablage())
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_ZWISCHENABLAGE);
}

void CDlgTextViewZusatz::OnEinfuegen()
{
    // Asked again because the clipboard or the picture may have changed since the button was last
    // updated.
    if (!KannEinfuegen())
        return;
    const std::optional<TextViewZusatzBlock> block = TextViewZusatzBlock::AusZwischenablage();
    // The clipboard announced a block, but it could not be read; the record stays untouched.
    if (!block) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_ZUSATZBLOCK_BESCHAEDIGT);
        return;
    }
    block->InBild(*m_pBild);
    Markieren();
    // The fields must follow the record at once, or the next Speichern would write their old
    // values over the pasted ones.
    ShowBild();
}

void CDlgTextViewZusatz::OnZoom()
{
    if (!KannZoomen())
        return;
    QWidget* pFeld = GetWindow()->focusWidget();
    QString strText;
    QString strLabel;
    int nEditierbar = 0;
    if (!CBilddatenhelperDlg::GetControlInfo(content(), pFeld, strText, strLabel, nEditierbar))
        return;
    auto* pEdit = qobject_cast<QLineEdit*>(pFeld);
    auto* pMehrzeilig = qobject_cast<QPlainTextEdit*>(pFeld);
    const bool bReadOnly = (pEdit && pEdit->isReadOnly()) || (pMehrzeilig && pMehrzeilig->isReadOnly());
    CDlgZoom dlg(GetWindow());
    // All line ends become LF first and CR LF afterwards. Replacing LF directly would turn an
    // existing CR LF into CR CR LF.
    dlg.m_csText = pMehrzeilig ? strText.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"\r\n"_s) : strText;
    dlg.m_csTitel = strLabel;
    dlg.m_bReadOnly = bReadOnly || nEditierbar == 0;
    // A single-line field passes on its own limit, 255 or 19 characters here; other fields pass 0.
    dlg.m_nLimit = pEdit ? pEdit->maxLength() : 0;
    if (dlg.DoModal() != QDialog::Accepted || dlg.m_bReadOnly)
        return;
    QString strNeu = dlg.m_csText;
    // A field of one line takes no line ends, so "a", CR LF, "b" comes back as "a b".
    if (!pMehrzeilig)
        strNeu.replace(u"\r\n"_s, u" "_s);
    strNeu = strNeu.trimmed();
    // Changes only the field; the record follows with the next Speichern.
    if (pEdit)
        pEdit->setText(strNeu);
    else if (pMehrzeilig)
        pMehrzeilig->setPlainText(tvzZeilen(strNeu));
}

void CDlgTextViewZusatz::OnParameter()
{
    CDlgParamTextViewZusatz dlg(GetWindow());
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    // Noted before the members are overwritten, so that the palette is set again only when the
    // colour choice has changed.
    const bool bFarbeNeu = dlg.m_bFarbe != m_bFarbe;
    m_bFarbe = dlg.m_bFarbe;
    m_bSpeicherabfrage = dlg.m_bSpeicherabfrage;
    if (bFarbeNeu)
        Farben();
}

// Fills the record date, not the picture's own date. Like typed text, it reaches the record
// through Speichern.
void CDlgTextViewZusatz::OnHeute()
{
    if (m_pErfDatum)
        m_pErfDatum->setText(CUtilDatum::FormatDateTime(COleDateTime::GetCurrentTime(), true));
}

void CDlgTextViewZusatz::OnSignatur()
{
    CDlgSignaturverwaltung dlg(GetWindow());
    if (dlg.DoModal() == QDialog::Accepted && m_pText[0])
        m_pText[0]->setText(dlg.m_csNeu);
}

// Hands the selected name to the photographer service and takes the result into the value list. A
// code below 0 means nothing is selected: the service then gets an empty name, and a rename is not
// possible, as it needs the code.
void CDlgTextViewZusatz::OnFotograf()
{
    if (!m_dienste.fotograf || !content())
        return;
    QString strName;
    const int nCode = CBilddatenhelperDlg::GetSelectedCode(content(), Res::IDC_TVZ_FOTOGRAF, &strName);
    if (nCode < 0)
        strName.clear();
    const int nErgebnis = m_dienste.fotograf(GetWindow(), strName);
    // The window may have gone while the dialog ran.
    if (!content())
        return;
    if (nErgebnis == SuchDienste::FOTOGRAF_NEU)
        CBilddatenhelperDlg::AddKeyWort(content(), Res::IDC_TVZ_FOTOGRAF, u"FOTOGRAF"_s, strName);
    else if (nErgebnis == SuchDienste::FOTOGRAF_AENDERN && nCode >= 0)
        CBilddatenhelperDlg::RenameKeyWort(content(), Res::IDC_TVZ_FOTOGRAF, u"FOTOGRAF"_s, strName, nCode);
}

// Passes the current ids to the chooser and takes back the new ones with their text. A callback in
// m_thesaurusAuswahl, when set, takes the place of the dialog; both ways fill ids and strText.
// Cancelling leaves m_thesaurus and the field as they were.
void CDlgTextViewZusatz::OnThesaurusAuswahl()
{
    QList<qint64> ids;
    for (const quint16 id : std::as_const(m_thesaurus))
        ids.append(id);
    QString strText;
    bool bOk = false;
    if (m_thesaurusAuswahl) {
        bOk = m_thesaurusAuswahl(GetWindow(), ids, strText);
    } else {
        CDlgThesaurusAuswahl dlg(GetWindow());
        dlg.m_arIds = ids;
        dlg.m_bSuchmodus = false;
        bOk = dlg.DoModal() == QDialog::Accepted;
        ids = dlg.m_arIds;
        strText = dlg.m_csText;
    }
    if (!bOk || !m_pThesaurus)
        return;
    m_thesaurus.clear();
    // Keeps the first ids up to the limit and drops the rest. Of twelve chosen terms, ten stay,
    // and the text is then rebuilt from these; with ten or fewer the chooser's text is used as it
    // is.
    for (const qint64 id : std::as_const(ids)) {
        if (m_thesaurus.size() >= TextViewZusatzBlock::MAX_IDS)
            break;
        m_thesaurus.append(quint16(id));
    }
    // A picture keeps ten terms; the field shows the ones it keeps.
    if (ids.size() > m_thesaurus.size()) {
        strText.clear();
        CDlgThesaurusAuswahl::GetThesaurusText(
            m_thesaurus.constData(), int(m_thesaurus.size()), strText, true);
    }
    // Up to here only the member and the field have changed; the record gets the terms when
    // Speichern compares them.
    m_pThesaurus->setPlainText(tvzZeilen(strText));
}

void CDlgTextViewZusatz::OnThesaurusVerwaltung()
{
    // The thesaurus text follows with the next showing.
    CDlgThesaurusVerwaltung dlg(GetWindow());
    dlg.DoModal();
}
