/*
 * Routes message boxes either to the installed CRueckmeldung or into the innermost MessageHold.
 * g_pHold heads a chain linked through m_outer: the two public entries look at it first and either
 * keep the box there or call the virtual function. Releasing a hold unlinks it and sends its boxes
 * through ProgMessageBox again, so an outer hold can catch them.
 */
#include "core/diag/Rueckmeldung.h"

#include "core/services/UiServices.h"
#include "resources/StringTable.h"

#include <cstring>

namespace {

// The innermost hold that still holds; null while boxes go through.
MessageHold* g_pHold = nullptr;

QString systemText(int errnoValue)
{
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

} // namespace

int CRueckmeldung::defaultAnswer(int art)
{
    // The default-button flag is masked out first: 0x105 becomes 5 and gives IDNO.
    switch (art & ~ART_VORGABE_NEIN) {
    case ART_FEHLER:
    case ART_AUSRUFEZEICHEN:
    case ART_INFORMATION:
        return IDOK;
    case ART_JA_NEIN:
        return IDNO;
    case ART_JA_NEIN_ABBRECHEN:
        return IDCANCEL;
    default:
        return 0;
    }
}

int CRueckmeldung::ProgMessageBox(int art, const QString& text)
{
    if (g_pHold) {
        // The kind is kept together with its flag, so a question released later still carries its
        // default button.
        g_pHold->m_held.append({ art, text });
        return defaultAnswer(art);
    }
    return showMessageBox(art, text);
}

void CRueckmeldung::ShowSystemFehler(int errnoValue)
{
    if (g_pHold) {
        g_pHold->m_held.append({ ART_FEHLER, systemText(errnoValue) });
        return;
    }
    showSystemError(errnoValue);
}

int CRueckmeldung::showMessageBox(int art, const QString&)
{
    return defaultAnswer(art);
}

void CRueckmeldung::showSystemError(int errnoValue)
{
    showMessageBox(ART_FEHLER, systemText(errnoValue));
}

CRueckmeldung::Antwort CRueckmeldung::FrageJaNeinAbbrechen(const QString& text)
{
    switch (ProgMessageBox(ART_JA_NEIN_ABBRECHEN, text)) {
    case IDYES:
        return Ja;
    case IDNO:
        return Nein;
    default:
        return Abbrechen;
    }
}

CRueckmeldung& Rueckmeldung()
{
    static CRueckmeldung s_still;
    CRueckmeldung* installed = UiServices::current().feedback;
    return installed ? *installed : s_still;
}

int ProgMessageBox(int art, int stringId, std::initializer_list<FormatArg> args)
{
    return Rueckmeldung().ProgMessageBox(art, StringTable::format(stringId, args));
}

// ---- holding message boxes --------------------------------------------------------------

MessageHold::MessageHold()
    : m_outer(g_pHold)
{
    g_pHold = this;
}

MessageHold::~MessageHold()
{
    unlink();
}

void MessageHold::unlink()
{
    // After release() the destructor finds the hold unlinked and leaves g_pHold alone.
    if (!m_linked)
        return;
    // Holds nest: only the innermost one ends.
    Q_ASSERT(g_pHold == this);
    g_pHold = m_outer;
    m_linked = false;
}

void MessageHold::release()
{
    // Unlinking must come first, or ProgMessageBox would append each box to this hold again.
    // Answers given now are discarded, since the callers already went on with the default.
    unlink();
    const QList<std::pair<int, QString>> held = std::exchange(m_held, {});
    for (const auto& [art, text] : held)
        Rueckmeldung().ProgMessageBox(art, text);
}

bool MessageHold::isHolding()
{
    return g_pHold != nullptr;
}

QStringList MessageHold::heldTexts() const
{
    QStringList texte;
    for (const auto& box : m_held)
        texte.append(box.second);
    return texte;
}
