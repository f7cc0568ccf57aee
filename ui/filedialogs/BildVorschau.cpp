#include "ui/filedialogs/BildVorschau.h"

#include "core/image/UtilBitmap.h"

#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QThreadPool>

// The link from the tasks to their object. The object cuts it in its destructor; a task
// emits only while holding the lock and seeing the object, so it never emits on a
// destroyed object. Emitting a queued signal only posts an event, so the lock is short.
struct CBildVorschau::Verbindung
{
    QMutex mutex;
    CBildVorschau* pObjekt = nullptr;
};

namespace {

std::atomic<int> g_nLaufend { 0 };

// Preview tasks get a pool of their own, so a slow file system cannot hold up the global
// pool's other users; two threads let a new folder start while an old task still finishes
// the picture it was decoding when it was stopped.
QThreadPool& pool()
{
    static QThreadPool s_pool;
    static const bool s_eingerichtet = [] {
        s_pool.setMaxThreadCount(2);
        s_pool.setObjectName(QStringLiteral("BildVorschau"));
        return true;
    }();
    (void)s_eingerichtet;
    return s_pool;
}

} // namespace

CBildVorschau::CBildVorschau(QObject* parent)
    : QObject(parent)
    , m_verbindung(std::make_shared<Verbindung>())
    , m_decoder(&CBildVorschau::MakePreview)
{
    m_verbindung->pObjekt = this;
}

CBildVorschau::~CBildVorschau()
{
    Stop();
    QMutexLocker lock(&m_verbindung->mutex);
    m_verbindung->pObjekt = nullptr;
}

QSize CBildVorschau::ScaleToFit(const QSize& size, const QSize& box)
{
    if (size.isEmpty() || box.isEmpty())
        return {};
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    // Integer arithmetic on 64 bits: the longer side fills the box, the other follows.
    const qint64 w = size.width();
    const qint64 h = size.height();
    if (w * box.height() >= h * box.width())
        return QSize(box.width(), int(std::max<qint64>(1, h * box.width() / w)));
    return QSize(int(std::max<qint64>(1, w * box.height() / h)), box.height());
}

CBildVorschau::Bild CBildVorschau::MakePreview(const QString& path, const QSize& box)
{
    Bild bild;
    QSize groesse;
    if (!CUtilBitmap::GetBildSize(path, groesse) || groesse.isEmpty())
        return bild;
    const QSize ziel = ScaleToFit(groesse, box);
    bild.vorschau = CUtilBitmap::LoadScaledImage(path, ziel);
    if (!bild.vorschau.isNull())
        bild.bildGroesse = groesse;
    return bild;
}

void CBildVorschau::SetDecoder(Decoder decoder)
{
    m_decoder = decoder ? std::move(decoder) : Decoder(&CBildVorschau::MakePreview);
}

int CBildVorschau::LaufendeTasks()
{
    return g_nLaufend.load();
}

void CBildVorschau::Stop()
{
    if (m_stop)
        m_stop->store(true);
    m_stop.reset();
}

quint64 CBildVorschau::Start(const QStringList& paths, const QSize& box)
{
    Stop();
    const quint64 generation = ++m_nGeneration;
    m_stop = std::make_shared<std::atomic<bool>>(false);
    if (paths.isEmpty()) {
        // Nothing to make: the run is done at once, still by a queued call.
        QMetaObject::invokeMethod(
            this, [this, generation] { emit Fertig(generation); }, Qt::QueuedConnection);
        return generation;
    }
    ++g_nLaufend;
    // Everything the task uses is captured by value: the paths, the box, the decoder, the
    // stop flag and the link to this object.
    pool().start([paths, box, decoder = m_decoder, stop = m_stop, verbindung = m_verbindung, generation] {
        bool bVollstaendig = true;
        for (int i = 0; i < paths.size(); ++i) {
            if (stop->load()) {
                bVollstaendig = false;
                break;
            }
            const Bild bild = decoder(paths[i], box);
            QMutexLocker lock(&verbindung->mutex);
            if (!verbindung->pObjekt || stop->load()) {
                bVollstaendig = false;
                break;
            }
            emit verbindung->pObjekt->Vorschau(generation, i, bild.vorschau, bild.bildGroesse);
        }
        if (bVollstaendig) {
            QMutexLocker lock(&verbindung->mutex);
            if (verbindung->pObjekt && !stop->load())
                emit verbindung->pObjekt->Fertig(generation);
        }
        --g_nLaufend;
    });
    return generation;
}
