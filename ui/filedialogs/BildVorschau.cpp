#include "ui/filedialogs/BildVorschau.h"

#include "core/image/UtilBitmap.h"

namespace {

/// Two workers: a new folder's pictures start while the first still ends a stopped one.
constexpr int kArbeiter = 2;

CBildVorschau::Bild vorschauMachen(const QString& path, const QSize& box, std::stop_token)
{
    return CBildVorschau::MakePreview(path, box);
}

} // namespace

CBildVorschau::CBildVorschau(QObject* parent)
    : QObject(parent)
    , m_decoder(&vorschauMachen)
    , m_queue(kArbeiter, [this](Ergebnis& ergebnis) { Annehmen(ergebnis); })
{
}

CBildVorschau::~CBildVorschau()
{
    Stop();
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
    m_decoder = decoder ? std::move(decoder) : Decoder(&vorschauMachen);
}

void CBildVorschau::Stop()
{
    m_queue.cancel();
    m_frueh.clear();
    m_nAnzahl = 0;
    m_nNaechster = 0;
}

quint64 CBildVorschau::Start(const QStringList& paths, const QSize& box)
{
    Stop();
    const quint64 generation = ++m_nGeneration;
    if (paths.isEmpty()) {
        // Nothing to make: the run is done at once, still by a queued call.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_nGeneration)
                    emit Fertig(generation);
            },
            Qt::QueuedConnection);
        return generation;
    }
    m_nAnzahl = int(paths.size());
    // Each job holds copies only: its path, the box, the decoder.
    for (int i = 0; i < paths.size(); ++i)
        m_queue.queue([path = paths[i], box, decoder = m_decoder, generation, i](std::stop_token stop) {
            Ergebnis ergebnis;
            ergebnis.generation = generation;
            ergebnis.index = i;
            try {
                ergebnis.bild = decoder(path, box, std::move(stop));
            } catch (...) {
                // Shown as a file that could not be read; the run goes on.
                ergebnis.bild = Bild();
            }
            return ergebnis;
        });
    return generation;
}

void CBildVorschau::Annehmen(Ergebnis& ergebnis)
{
    // The queue delivers only the current run's results (Stop cancels it).
    m_frueh[ergebnis.index] = std::move(ergebnis.bild);
    const quint64 generation = ergebnis.generation;
    for (auto it = m_frueh.begin(); it != m_frueh.end() && it->first == m_nNaechster; it = m_frueh.begin()) {
        const Bild bild = std::move(it->second);
        m_frueh.erase(it);
        const int index = m_nNaechster++;
        emit Vorschau(generation, index, bild.vorschau, bild.bildGroesse);
        // A receiver may have stopped or restarted the run.
        if (generation != m_nGeneration)
            return;
    }
    if (m_nAnzahl > 0 && m_nNaechster == m_nAnzahl) {
        m_nAnzahl = 0;
        m_nNaechster = 0;
        emit Fertig(generation);
    }
}
