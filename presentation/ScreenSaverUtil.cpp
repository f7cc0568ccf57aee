#include "presentation/ScreenSaverUtil.h"

#include "presentation/ScreenSaverDienst.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The session manager of GNOME, where the desktop offers no org.freedesktop.ScreenSaver.
constexpr const char* kSchonerGnomeService = "org.gnome.SessionManager";
constexpr const char* kSchonerGnomePfad = "/org/gnome/SessionManager";
/// Inhibit flag "idle": the session is not marked idle, so no screen saver starts.
constexpr uint kSchonerGnomeLeerlauf = 8;
/// How often the guard of modes other than 0 looks for a running saver.
constexpr int kSchonerPruefMs = 1000;

QDBusMessage SchonerAufruf(
    const char* pService, const char* pPfad, const QString& strMethode, const QList<QVariant>& argumente)
{
    QDBusMessage m = QDBusMessage::createMethodCall(
        QLatin1String(pService), QLatin1String(pPfad), QLatin1String(pService), strMethode);
    m.setArguments(argumente);
    // A desktop without the service has no screen saver of that kind to guard against.
    m.setAutoStartService(false);
    return m;
}

/// Sends `m` and hands its answer to `antwort` on this thread, whatever becomes of the caller.
void SchonerFrage(
    const QDBusConnection& bus, const QDBusMessage& m, std::function<void(QDBusPendingCallWatcher&)> antwort)
{
    auto* pWatcher = new QDBusPendingCallWatcher(bus.asyncCall(m));
    QObject::connect(pWatcher, &QDBusPendingCallWatcher::finished, pWatcher,
        [antwort = std::move(antwort)](QDBusPendingCallWatcher* w) {
            antwort(*w);
            w->deleteLater();
        });
}

} // namespace

struct CScreenSaverUtil::Zustand
{
    enum class Dienst {
        Keiner,
        Freedesktop,
        Gnome,
    };

    explicit Zustand(QDBusConnection b)
        : bus(std::move(b))
    {
    }

    /// An inhibition was granted: kept, or given back at once after Beenden.
    void Halten(Dienst d, uint nNeu)
    {
        dienst = d;
        nCookie = nNeu;
        if (bBeendet)
            Freigeben();
    }
    void Freigeben()
    {
        if (dienst == Dienst::Keiner)
            return;
        const QList<QVariant> cookie { QVariant::fromValue(nCookie) };
        // No answer is awaited: the program may be on its way out.
        bus.send(dienst == Dienst::Freedesktop
                ? SchonerAufruf(
                    CScreenSaverDienst::kService, CScreenSaverDienst::kPfad, u"UnInhibit"_s, cookie)
                : SchonerAufruf(kSchonerGnomeService, kSchonerGnomePfad, u"Uninhibit"_s, cookie));
        dienst = Dienst::Keiner;
    }
    void Schliessen()
    {
        if (bBeendet || bGeschlossen)
            return;
        bGeschlossen = true;
        const std::function<void()> f = schliessen;
        if (f)
            f();
    }

    QDBusConnection bus;
    std::function<void()> schliessen;
    Dienst dienst = Dienst::Keiner;
    uint nCookie = 0;
    bool bBeendet = false;
    bool bGeschlossen = false;
    /// The service said the saver started (ActiveChanged) and has not said it ended.
    bool bAktiv = false;
    /// A GetActive question is on its way.
    bool bFrage = false;
};

CScreenSaverUtil::CScreenSaverUtil(
    int nModus, const QString& strGrund, std::function<void()> schliessen, const DiaTimerFabrik& neuerTimer)
    : m_nModus(nModus)
    , m_z(std::make_shared<Zustand>(QDBusConnection::sessionBus()))
{
    m_z->schliessen = std::move(schliessen);
    if (!m_z->bus.isConnected())
        return;
    if (m_nModus == 0) {
        using D = Zustand::Dienst;
        const QString strProgramm = u"Korvinax"_s;
        SchonerFrage(m_z->bus,
            SchonerAufruf(CScreenSaverDienst::kService, CScreenSaverDienst::kPfad, u"Inhibit"_s,
                { strProgramm, strGrund }),
            [z = m_z, strProgramm, strGrund](QDBusPendingCallWatcher& w) {
                const QDBusPendingReply<uint> antwort = w;
                if (!antwort.isError()) {
                    z->Halten(D::Freedesktop, antwort.value());
                    return;
                }
                if (z->bBeendet)
                    return;
                // app_id, toplevel_xid (none), reason, flags.
                SchonerFrage(z->bus,
                    SchonerAufruf(kSchonerGnomeService, kSchonerGnomePfad, u"Inhibit"_s,
                        { strProgramm, QVariant::fromValue(uint(0)), strGrund,
                            QVariant::fromValue(kSchonerGnomeLeerlauf) }),
                    [z](QDBusPendingCallWatcher& w2) {
                        const QDBusPendingReply<uint> gnome = w2;
                        if (!gnome.isError())
                            z->Halten(D::Gnome, gnome.value());
                    });
            });
        return;
    }
    m_pDienst = std::make_unique<CScreenSaverDienst>(m_z->bus);
    QObject::connect(m_pDienst.get(), &CScreenSaverDienst::ActiveChanged, m_pDienst.get(),
        [z = m_z](bool bAktiv) { z->bAktiv = bAktiv; });
    m_pTimer = neuerTimer ? neuerTimer() : DiaTaktQt();
    m_pTimer->abgelaufen = [this] { Pruefen(); };
    m_pTimer->Starten(kSchonerPruefMs, false);
}

CScreenSaverUtil::~CScreenSaverUtil()
{
    Beenden();
}

void CScreenSaverUtil::Beenden()
{
    if (m_z->bBeendet)
        return;
    m_z->bBeendet = true;
    if (m_pTimer)
        m_pTimer->Stoppen();
    m_pDienst.reset();
    m_z->Freigeben();
}

void CScreenSaverUtil::Pruefen()
{
    if (m_z->bBeendet || m_z->bGeschlossen)
        return;
    if (m_z->bAktiv) {
        m_z->Schliessen();
        return;
    }
    if (m_z->bFrage)
        return;
    m_z->bFrage = true;
    SchonerFrage(m_z->bus,
        SchonerAufruf(CScreenSaverDienst::kService, CScreenSaverDienst::kPfad, u"GetActive"_s, {}),
        [z = m_z](QDBusPendingCallWatcher& w) {
            z->bFrage = false;
            const QDBusPendingReply<bool> antwort = w;
            if (!antwort.isError() && antwort.value())
                z->Schliessen();
        });
}
