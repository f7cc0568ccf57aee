/*
 * Lets the user edit the metadata of the gallery pages and moves it between the controls, the
 * settings and a settings archive. The keywords change form on the way: lines in the edit, one
 * text joined by "|" in the settings, and lines ending in CR LF in the archive. OnInitDialog and
 * OnApply convert to and from the "|" form, Schreibe and Lies to and from the CR LF form.
 */
#include "export/HtmlPageMeta.h"

#include "core/exchange/TobArchiv.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CHtmlPageMeta::CHtmlPageMeta(const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent)
    : CHtmlSeite(225, u"Metadaten"_s, dienste, werte, parent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Titel(u"Metadaten werden für Suchmaschinen benötigt.\nMit diesen Daten wird die "
              u"HTML-Seite identifiziert.\nDiese Daten werden in jede HTML-Seite geschrieben."_s));
    auto* pGitter = new QGridLayout;
    m_pBeschreibung = NeuesEdit(1000);
    m_pAutor = NeuesEdit(2501);
    m_pKeys = new QPlainTextEdit(this);
    m_pKeys->setObjectName(CtlName(2502));
    m_pDatum = NeueCheckBox(1373, u"aktuelles Datum und Uhrzeit"_s);
    pGitter->addWidget(new QLabel(u"Beschreibung"_s, this), 0, 0);
    pGitter->addWidget(m_pBeschreibung, 0, 1);
    pGitter->addWidget(new QLabel(u"Autor"_s, this), 1, 0);
    pGitter->addWidget(m_pAutor, 1, 1);
    pGitter->addWidget(new QLabel(u"Schlüsselwörter (nach diesen wird in der Suchmaschine gesucht)\nJedes "
                                  u"Schlüsselwort auf eine neue Zeile schreiben."_s,
                           this),
        2, 0, 1, 2);
    pGitter->addWidget(m_pKeys, 3, 0, 1, 2);
    pGitter->addWidget(m_pDatum, 4, 0, 1, 2);
    pLayout->addLayout(pGitter, 1);

    connect(m_pBeschreibung, &QLineEdit::textChanged, this, &CHtmlPageMeta::Geaendert);
    connect(m_pAutor, &QLineEdit::textChanged, this, &CHtmlPageMeta::Geaendert);
    connect(m_pKeys, &QPlainTextEdit::textChanged, this, &CHtmlPageMeta::Geaendert);
    connect(m_pDatum, &QCheckBox::toggled, this, &CHtmlPageMeta::Geaendert);
}

CHtmlPageMeta::~CHtmlPageMeta() = default;

// Blank lines are dropped, but trimming serves only that test, so a kept line retains its outer
// spaces: "a", an empty line and " b" become "a| b". Text with nothing but blank lines gives an
// empty result.
QString CHtmlPageMeta::Schluesselwoerter(const QString& strText)
{
    // CR LF stands first in the pattern so that the pair counts as one line break and not as two.
    QStringList zeilen = strText.split(QRegularExpression(u"\r\n|\r|\n"_s));
    zeilen.removeIf([](const QString& s) { return s.trimmed().isEmpty(); });
    return zeilen.join(u'|');
}

void CHtmlPageMeta::OnInitDialog()
{
    using namespace SettingsKeys;
    m_bLaden = true;
    m_pBeschreibung->setText(LiesText(HTML::Meta_Beschreibung));
    m_pAutor->setText(LiesText(HTML::Meta_Autor));
    QString strKeys = LiesText(HTML::Meta_Keys);
    m_pKeys->setPlainText(strKeys.replace(u'|', u'\n'));
    m_pDatum->setChecked(LiesInt(HTML::Meta_Datum) != 0);
    m_bLaden = false;
}

// The values are free text and a tick, so there is nothing to check and applying always succeeds.
bool CHtmlPageMeta::OnApply()
{
    using namespace SettingsKeys;
    Setze(HTML::Meta_Beschreibung, m_pBeschreibung->text());
    Setze(HTML::Meta_Autor, m_pAutor->text());
    Setze(HTML::Meta_Keys, Schluesselwoerter(m_pKeys->toPlainText()));
    Setze(HTML::Meta_Datum, m_pDatum->isChecked() ? 1 : 0);
    m_bGeaendert = false;
    return true;
}

// The author comes before the description here, and Lies depends on that order. The keywords do
// not pass through Schluesselwoerter, so blank lines are kept in the archive.
void CHtmlPageMeta::Schreibe(CTobArchiv& ar)
{
    ar.SchreibeInt(1);
    ar.SchreibeString(m_pAutor->text());
    ar.SchreibeString(m_pBeschreibung->text());
    // The lines as the edit holds them, separated by CR LF.
    ar.SchreibeString(m_pKeys->toPlainText().split(u'\n').join(u"\r\n"_s));
    ar.SchreibeInt(m_pDatum->isChecked() ? 1 : 0);
}

bool CHtmlPageMeta::Lies(CTobArchiv& ar, std::function<void()>& setzen)
{
    QString strAutor, strBeschreibung, strKeys;
    qint32 bDatum = 0;
    if (!LiesVersion(ar) || !ar.LiesString(strAutor) || !ar.LiesString(strBeschreibung)
        || !ar.LiesString(strKeys) || !ar.LiesInt(bDatum))
        return false;
    // Turns the archive's line ends back into the single LF that the edit uses, undoing the join
    // in Schreibe.
    strKeys.replace(u"\r\n"_s, u"\n"_s);
    // The texts are captured by value, so the function can run after Lies has returned; until then
    // the page shows its old values.
    setzen = [this, strAutor, strBeschreibung, strKeys, bDatum] {
        m_bLaden = true;
        m_pAutor->setText(strAutor);
        m_pBeschreibung->setText(strBeschreibung);
        m_pKeys->setPlainText(strKeys);
        m_pDatum->setChecked(bDatum != 0);
        m_bLaden = false;
    };
    return true;
}
