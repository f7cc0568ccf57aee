/*
 * Serves walks and key lookups by handing them to one JetDatenbank and turning its rows into CBild
 * records with CKuvo::JetZeileInBild. walkFirst and walkNext move to a row; walkRecord, walkView,
 * walkPath and fillCurrent then fetch it with GetAktuell and report nothing when there is none.
 * readRecord and exists look a key up into a row of their own. A walk is closed with walkEnd,
 * which turns damage met on the way into an error. The methods that would change a record or a
 * thumbnail ignore their arguments and return refuse().
 */
#include "core/db/JetEngine.h"

#include "core/db/BildRecordView.h"
#include "core/db/JetDatenbank.h"
#include "core/db/Kuvo.h"
#include "core/record/Bild.h"
#include "resources/StringIds.h"

namespace {

/// Longest error text kept from the Jet layer.
constexpr qsizetype FEHLER_MAX = 1024;

} // namespace

JetEngine::JetEngine()
    : m_jet(std::make_unique<JetDatenbank>())
{
}

// Defined here because the header only forward-declares JetDatenbank, and unique_ptr needs the
// complete type to delete it.
JetEngine::~JetEngine() = default;

DbError JetEngine::open(const QString& file, bool, bool)
{
    m_file = file;
    if (!m_jet->Open(file))
        return DbError(Res::IDS_FORMAT_TEXT, { m_jet->GetFehler().left(FEHLER_MAX) });
    return {};
}

void JetEngine::close()
{
    m_jet->Close();
}

bool JetEngine::isOpen() const
{
    return m_jet->IsOpen();
}

char JetEngine::daoVersion() const
{
    return m_jet->GetDaoVersion();
}

qint64 JetEngine::count()
{
    return qMax<qint64>(m_jet->GetAnzahl(), 0);
}

bool JetEngine::walkFirst(Walk)
{
    // The additional data come with each row whether asked for or not: a Texts walk
    // reads them as a Records walk does.
    m_viewCurrent = false;
    m_jet->MoveFirst();
    return m_jet->ReadNext() != nullptr;
}

bool JetEngine::walkNext()
{
    // The row is about to change, so the record cached for walkView must be filled again on the
    // next call.
    m_viewCurrent = false;
    return m_jet->ReadNext() != nullptr;
}

bool JetEngine::walkRecord(CBild& bild)
{
    return fillCurrent(bild, QString());
}

const RecordView* JetEngine::walkView()
{
    const JetBildZeile* row = m_jet->GetAktuell();
    if (!row)
        return nullptr;
    // Record and view are made once and reused for later rows, so the pointer returned for one row
    // shows the next row's values after the following walkView call.
    if (!m_viewBild) {
        m_viewBild = std::make_unique<CBild>(CBild::Fuellen::AusDatensatz);
        m_view = std::make_unique<BildRecordView>(*m_viewBild);
    }
    // Repeated calls on the same row skip the conversion; walkFirst and walkNext clear the flag.
    if (!m_viewCurrent) {
        CKuvo::JetZeileInBild(*row, *m_viewBild, QString());
        m_viewCurrent = true;
    }
    return m_view.get();
}

bool JetEngine::walkPath(RecordPath& path)
{
    const JetBildZeile* row = m_jet->GetAktuell();
    if (!row)
        return false;
    path.key = row->m_nKey;
    path.fileName = row->m_strDateiname;
    path.extension = row->m_strExtention;
    return true;
}

DbError JetEngine::walkEnd()
{
    // A damaged file gave what could be read; the user learns that it was not all.
    const QString damage = m_jet->FehlerNachLesen();
    return damage.isEmpty() ? DbError() : DbError(Res::IDS_FORMAT_TEXT, { damage });
}

bool JetEngine::fillCurrent(CBild& bild, const QString& dbKey)
{
    const JetBildZeile* row = m_jet->GetAktuell();
    if (!row)
        return false;
    CKuvo::JetZeileInBild(*row, bild, dbKey);
    return true;
}

std::unique_ptr<CBild> JetEngine::readRecord(const QString& dbKey, qint64 key)
{
    JetBildZeile row;
    if (!m_jet->ReadBild(key, row))
        return nullptr;
    auto bild = std::make_unique<CBild>(CBild::Fuellen::AusDatensatz);
    CKuvo::JetZeileInBild(row, *bild, dbKey);
    return bild;
}

bool JetEngine::exists(qint64 key)
{
    JetBildZeile row;
    return m_jet->ReadBild(key, row);
}

bool JetEngine::readThumbnail(qint64 key, QByteArray& blob)
{
    return m_jet->ReadThumbnail(key, blob);
}

bool JetEngine::readThumbnailView(qint64 key, const ThumbnailReader& read)
{
    // The Jet layer hands out copies of its long values only.
    QByteArray blob;
    if (!m_jet->ReadThumbnail(key, blob))
        return false;
    // The bytes belong to the local blob and end with this call, so the reader must not keep a
    // pointer into them. It is not called at all when there is no thumbnail.
    read(blob);
    return true;
}

bool JetEngine::existsThumbnail(qint64 key)
{
    return m_jet->ExistsThumbnail(key);
}

DbResult<qint64> JetEngine::addRecord(CBild&)
{
    return { 0, refuse() };
}

DbError JetEngine::updateRecord(CBild&)
{
    return refuse();
}

DbError JetEngine::restoreTexts(CBild&)
{
    return refuse();
}

DbError JetEngine::updateSize(CBild&)
{
    return refuse();
}

DbError JetEngine::deleteRecord(qint64)
{
    return refuse();
}

DbError JetEngine::writeThumbnail(const CBild&, const QImage&, ThumbnailForm, bool)
{
    return refuse();
}

DbError JetEngine::checkCompactable() const
{
    return DbError(Res::IDS_JET_NICHT_KOMPRIMIEREN, {});
}

bool JetEngine::checkIntegrity(QStringList& lines)
{
    lines.clear();
    return false;
}
