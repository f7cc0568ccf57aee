/*
 * Common groundwork of the gallery pages: a value goes to the run's overlay first and then to the
 * INI file, a block's version is checked on reading, and colour buttons keep a colour and its
 * swatch in step.
 */
#include "export/HtmlSeite.h"

#include "core/exchange/TobArchiv.h"
#include "platform/ini/PrivateProfile.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

CHtmlSeite::CHtmlSeite(
    int nTemplate, QString strCaption, const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent)
    : CParamSeite(nTemplate, std::move(strCaption), dienste, parent)
    , m_werte(werte)
{
}

CHtmlSeite::~CHtmlSeite() = default;

// Sets the flag itself, so the page counts as changed even when the loaded values equal those
// already shown and no control reports a change.
void CHtmlSeite::AlsGeladenMarkieren()
{
    m_bGeaendert = true;
    SetModified(true);
}

bool CHtmlSeite::LiesVersion(CTobArchiv& ar)
{
    qint32 nVersion = 0;
    return ar.LiesInt(nVersion) && nVersion == 1;
}

void CHtmlSeite::Setze(const SettingsKeys::IntKey& key, int nWert)
{
    SetzeNurLauf(key, nWert);
    SchreibeInt(key, nWert);
}

void CHtmlSeite::Setze(const SettingsKeys::TextKey& key, const QString& strWert)
{
    Setze(QString::fromLatin1(key.key), strWert);
}

void CHtmlSeite::Setze(const QString& strKey, const QString& strWert)
{
    // Overlay keys are stored in lower case, here and in SetzeNurLauf, so both reach the same
    // entry for a key.
    m_werte.insert(strKey.toLower(), strWert);
    SchreibeText(u"HTML"_s, strKey, strWert);
}

void CHtmlSeite::SetzeNurLauf(const SettingsKeys::IntKey& key, int nWert)
{
    m_werte.insert(QString::fromLatin1(key.key).toLower(), QString::number(nWert));
}

void CHtmlSeite::ZeigeFarbe(QLabel* pFeld, ColorRef farbe)
{
    pFeld->setStyleSheet(u"background-color: %1; border: 1px solid black;"_s.arg(farbe.toQColor().name()));
}

// `farbe` is captured by reference and must outlive the button. The swatch is neither coloured nor
// placed in a layout here; that is left to the caller.
QPushButton* CHtmlSeite::FarbKnopf(
    int nKnopf, int nFeld, const QString& strText, ColorRef& farbe, QLabel*& pFeld)
{
    QPushButton* pKnopf = NeuerKnopf(nKnopf, strText);
    pFeld = new QLabel(this);
    pFeld->setObjectName(CtlName(nFeld));
    pFeld->setFixedSize(40, 20);
    QLabel* pSwatch = pFeld;
    connect(pKnopf, &QPushButton::clicked, this, [this, &farbe, pSwatch] {
        if (!WaehleFarbe(farbe))
            return;
        ZeigeFarbe(pSwatch, farbe);
        Geaendert();
    });
    return pKnopf;
}
