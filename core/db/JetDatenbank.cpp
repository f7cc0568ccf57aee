/*
 * Guards a JetTabellen object so that queries reach it only while it is open and otherwise get a
 * neutral answer. Open creates the tables and Close drops them together with the error text and
 * the walk state. MoveFirst and ReadNext share one row buffer, whose validity m_bAktuell tracks.
 */
#include "core/db/JetDatenbank.h"

#include "core/services/ProcessSettings.h"

JetDatenbank::JetDatenbank() = default;

JetDatenbank::~JetDatenbank()
{
    Close();
}

bool JetDatenbank::Open(const QString& strDatei)
{
    Close();
    // Held locally until opening succeeds, so a failure leaves this object closed, with only the
    // error text set.
    auto pTabellen = std::make_unique<JetTabellen>();
    const auto quelle = ProcessSettings::current().jetRowSource;
    const bool bOk = quelle ? pTabellen->Open(quelle(strDatei), strDatei) : pTabellen->Open(strDatei);
    if (!bOk) {
        // Copied now, because pTabellen and its text are destroyed on return.
        m_strFehler = pTabellen->GetFehlerText();
        return false;
    }
    m_pTabellen = std::move(pTabellen);
    return true;
}

void JetDatenbank::Close()
{
    m_pTabellen.reset();
    m_strFehler.clear();
    m_bAktuell = false;
}

bool JetDatenbank::IsOpen() const
{
    return m_pTabellen && m_pTabellen->IsOpen();
}

char JetDatenbank::GetDaoVersion() const
{
    return IsOpen() ? m_pTabellen->GetDaoVersion() : 0;
}

qint64 JetDatenbank::GetAnzahl()
{
    return IsOpen() ? m_pTabellen->GetAnzahl() : -1;
}

bool JetDatenbank::ExistsThumbnail(qint64 nKey)
{
    return IsOpen() && m_pTabellen->ExistsThumbnail(nKey);
}

bool JetDatenbank::ReadThumbnail(qint64 nKey, QByteArray& blob)
{
    blob.clear();
    if (!IsOpen())
        return false;
    std::optional<QByteArray> gelesen = m_pTabellen->ReadThumbnail(nKey);
    if (!gelesen)
        return false;
    blob = std::move(*gelesen);
    return true;
}

void JetDatenbank::MoveFirst()
{
    m_bAktuell = false;
    if (IsOpen())
        m_pTabellen->MoveFirst();
}

const JetBildZeile* JetDatenbank::ReadNext()
{
    // At the end the flag turns false, so GetAktuell returns null whatever m_aktuell still holds.
    m_bAktuell = IsOpen() && m_pTabellen->ReadNext(m_aktuell);
    return GetAktuell();
}

bool JetDatenbank::ReadBild(qint64 nKey, JetBildZeile& zeile)
{
    // Key 0 is answered with false without asking the tables.
    return IsOpen() && nKey != 0 && m_pTabellen->ReadBild(nKey, zeile);
}

bool JetDatenbank::IsBeschaedigt() const
{
    return IsOpen() && m_pTabellen->IsBeschaedigt();
}

QString JetDatenbank::FehlerNachLesen() const
{
    return IsBeschaedigt() ? m_pTabellen->GetFehlerText() : QString();
}
