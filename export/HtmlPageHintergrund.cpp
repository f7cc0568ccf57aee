/*
 * Offers, for index pages and picture pages separately, a background image or colour and a sound
 * file, and carries these values between controls, settings and archive. Both groups are built
 * from one table and addressed by index. Holen and Zeigen translate one group at a time; the
 * colour is the exception among the values, as it lives in the group's farbe member and the label
 * only displays it. There is no check before storing, so OnApply always returns true.
 */
#include "export/HtmlPageHintergrund.h"

#include "core/exchange/TobArchiv.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// The controls and keys of one background group.
struct HtmlHgGruppe
{
    const char16_t* caption;
    int nBild, nFarbe, nBildEdit, nBildKnopf, nSoundEdit, nSoundKnopf, nFarbKnopf, nFeld;
    const SettingsKeys::IntKey& wahl;
    const SettingsKeys::TextKey& bild;
    const SettingsKeys::TextKey& sound;
    const SettingsKeys::IntKey& farbe;
};

// The index here equals the index into m_gruppen. Control numbers are unique within a page only:
// 1180 and 1181 are colour buttons here but other buttons on page "Allgemein", so a search by
// number has to start at the page.
const HtmlHgGruppe kHtmlHgGruppen[2] = {
    { u"Hintergrund aller Miniaturbildseiten", 1230, 1231, 1226, 1228, 1227, 1229, 1180, 1225,
        SettingsKeys::HTML::HintergrundThumbnail, SettingsKeys::HTML::HintergrundBildThumbnail,
        SettingsKeys::HTML::HintergrundSoundThumbnail, SettingsKeys::HTML::HintergrundFarbeThumbnail },
    { u"Hintergrund aller Bildseiten", 1250, 1251, 1234, 1235, 1236, 1237, 1181, 1238,
        SettingsKeys::HTML::HintergrundBitmap, SettingsKeys::HTML::HintergrundBildBitmap,
        SettingsKeys::HTML::HintergrundSoundBitmap, SettingsKeys::HTML::HintergrundFarbeBitmap },
};

} // namespace

CHtmlPageHintergrund::CHtmlPageHintergrund(const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent)
    : CHtmlSeite(179, u"Hintergrund"_s, dienste, werte, parent)
{
    auto* pLayout = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        const HtmlHgGruppe& t = kHtmlHgGruppen[i];
        Gruppe& g = m_gruppen[size_t(i)];
        auto* pBox = new QGroupBox(QString::fromUtf16(t.caption), this);
        auto* pGitter = new QGridLayout(pBox);
        g.pBild = new QRadioButton(u"Bilddatei"_s, pBox);
        g.pBild->setObjectName(CtlName(t.nBild));
        g.pFarbe = new QRadioButton(u"Farbe"_s, pBox);
        g.pFarbe->setObjectName(CtlName(t.nFarbe));
        auto* pWahl = new QButtonGroup(this);
        // The ids equal the values of nWahl, but nothing reads them back: the handler below
        // ignores the id, and Holen asks the colour button.
        pWahl->addButton(g.pBild, 0);
        pWahl->addButton(g.pFarbe, 1);
        g.pBildEdit = NeuesEdit(t.nBildEdit);
        g.pSoundEdit = NeuesEdit(t.nSoundEdit);
        QPushButton* pBildKnopf = NeuerKnopf(t.nBildKnopf, u"..."_s);
        QPushButton* pSoundKnopf = NeuerKnopf(t.nSoundKnopf, u"..."_s);
        pGitter->addWidget(g.pBild, 0, 0);
        pGitter->addWidget(g.pBildEdit, 0, 1);
        pGitter->addWidget(pBildKnopf, 0, 2);
        pGitter->addWidget(g.pFarbe, 1, 0);
        // Has to come before the next line, because this call fills g.pFeld with the label that is
        // placed there.
        pGitter->addWidget(FarbKnopf(t.nFarbKnopf, t.nFeld, u"Farbe ..."_s, g.farbe, g.pFeld), 1, 1);
        pGitter->addWidget(g.pFeld, 1, 2);
        pGitter->addWidget(new QLabel(u"Hintergrundsound"_s, pBox), 2, 0);
        pGitter->addWidget(g.pSoundEdit, 2, 1);
        pGitter->addWidget(pSoundKnopf, 2, 2);
        pLayout->addWidget(pBox);

        // Switching toggles two buttons and so signals twice. Only the button going on is handled,
        // so one switch counts once.
        connect(pWahl, &QButtonGroup::idToggled, this, [this](int, bool bAn) {
            if (!bAn)
                return;
            Geaendert();
            ZustaendeSetzen();
        });
        connect(g.pBildEdit, &QLineEdit::textChanged, this, &CHtmlPageHintergrund::Geaendert);
        connect(g.pSoundEdit, &QLineEdit::textChanged, this, &CHtmlPageHintergrund::Geaendert);
        // The lambdas below copy these pointers, as they run long after this pass of the loop has
        // ended.
        QLineEdit* pBildEdit = g.pBildEdit;
        QLineEdit* pSoundEdit = g.pSoundEdit;
        connect(pBildKnopf, &QPushButton::clicked, this, [this, pBildEdit] {
            // An empty result leaves the old path in place. A new one goes in through setText,
            // whose textChanged marks the page as changed.
            const QString strPfad = FileDialogs::DlgBildOpen(pBildEdit->text(), this);
            if (!strPfad.isEmpty())
                pBildEdit->setText(strPfad);
        });
        connect(pSoundKnopf, &QPushButton::clicked, this, [this, pSoundEdit] {
            const QString strPfad = FileDialogs::DlgWavOpen(pSoundEdit->text(), this);
            if (!strPfad.isEmpty())
                pSoundEdit->setText(strPfad);
        });
    }
    pLayout->addStretch(1);
}

CHtmlPageHintergrund::~CHtmlPageHintergrund() = default;

// Only the image edit follows the choice; the sound can be set either way. A disabled edit keeps
// its text, which Holen still returns, so going back to the image finds the old path again.
void CHtmlPageHintergrund::ZustaendeSetzen()
{
    for (const Gruppe& g : m_gruppen)
        g.pBildEdit->setEnabled(!g.pFarbe->isChecked());
}

CHtmlPageHintergrund::Werte CHtmlPageHintergrund::Holen(int i) const
{
    const Gruppe& g = m_gruppen[size_t(i)];
    return Werte { g.pFarbe->isChecked() ? 1 : 0, g.pBildEdit->text(), g.pSoundEdit->text(), g.farbe };
}

// Checking one button is enough, since the exclusive group switches the other off. Any choice but
// 0 counts as colour, so a stored 5 comes back from Holen as 1.
void CHtmlPageHintergrund::Zeigen(int i, const Werte& w)
{
    const bool bLaden = m_bLaden;
    m_bLaden = true;
    Gruppe& g = m_gruppen[size_t(i)];
    (w.nWahl != 0 ? g.pFarbe : g.pBild)->setChecked(true);
    g.pBildEdit->setText(w.strBild);
    g.pSoundEdit->setText(w.strSound);
    g.farbe = w.farbe;
    ZeigeFarbe(g.pFeld, g.farbe);
    // Called directly because no toggle is signalled when the wanted button is on already.
    ZustaendeSetzen();
    m_bLaden = bLaden;
}

void CHtmlPageHintergrund::OnInitDialog()
{
    m_bLaden = true;
    for (int i = 0; i < 2; ++i) {
        const HtmlHgGruppe& t = kHtmlHgGruppen[i];
        // The mask keeps the low 24 bits of the stored number, so -1 becomes 0xFFFFFF.
        Zeigen(i,
            Werte { LiesInt(t.wahl), LiesText(t.bild), LiesText(t.sound),
                ColorRef(quint32(LiesInt(t.farbe)) & 0xFFFFFFu) });
    }
    m_bLaden = false;
}

bool CHtmlPageHintergrund::OnApply()
{
    for (int i = 0; i < 2; ++i) {
        const HtmlHgGruppe& t = kHtmlHgGruppen[i];
        const Werte w = Holen(i);
        Setze(t.wahl, w.nWahl);
        Setze(t.bild, w.strBild);
        Setze(t.sound, w.strSound);
        Setze(t.farbe, int(w.farbe.value));
    }
    m_bGeaendert = false;
    return true;
}

// Lies depends on this order, which is not the same for both groups: the two colours come first,
// then the index pages start with their choice, while the picture pages end with theirs.
void CHtmlPageHintergrund::Schreibe(CTobArchiv& ar)
{
    const Werte mini = Holen(0);
    const Werte bild = Holen(1);
    ar.SchreibeInt(1);
    ar.SchreibeUInt(mini.farbe.value);
    ar.SchreibeUInt(bild.farbe.value);
    ar.SchreibeInt(mini.nWahl);
    ar.SchreibeString(mini.strBild);
    ar.SchreibeString(mini.strSound);
    ar.SchreibeString(bild.strBild);
    ar.SchreibeString(bild.strSound);
    ar.SchreibeInt(bild.nWahl);
}

bool CHtmlPageHintergrund::Lies(CTobArchiv& ar, std::function<void()>& setzen)
{
    Werte mini;
    Werte bild;
    if (!LiesVersion(ar) || !ar.LiesUInt(mini.farbe.value) || !ar.LiesUInt(bild.farbe.value)
        || !ar.LiesInt(mini.nWahl) || !ar.LiesString(mini.strBild) || !ar.LiesString(mini.strSound)
        || !ar.LiesString(bild.strBild) || !ar.LiesString(bild.strSound) || !ar.LiesInt(bild.nWahl))
        return false;
    // Assigned only after the whole record was read, so a truncated file changes neither group.
    setzen = [this, mini, bild] {
        Zeigen(0, mini);
        Zeigen(1, bild);
    };
    return true;
}
