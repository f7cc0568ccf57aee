/*
 * Answers for a Jet file that cannot be read: Open fails with a text, m_pImpl stays null, and the
 * queries return their "nothing" values.
 */
#include "platform/jet/JetDatenbank.h"

#include "resources/StringTable.h"

// No reader yet: the state of an open file will live here.
struct JetDatenbank::Impl
{
};

JetDatenbank::JetDatenbank() = default;

// Defined here because unique_ptr needs the complete Impl to delete it.
JetDatenbank::~JetDatenbank()
{
    Close();
}

bool JetDatenbank::IsVerfuegbar()
{
    return false;
}

bool JetDatenbank::Open(const QString& strDatei)
{
    Close();
    m_strFehler = StringTable::format(IDS_JET_NICHT_VERFUEGBAR, { strDatei });
    return false;
}

void JetDatenbank::Close()
{
    m_pImpl.reset();
}

bool JetDatenbank::IsOpen() const
{
    return m_pImpl != nullptr;
}

qint64 JetDatenbank::GetAnzahl()
{
    return -1;
}

bool JetDatenbank::ExistsThumbnail(qint64)
{
    return false;
}

bool JetDatenbank::ReadThumbnail(qint64, QByteArray& blob)
{
    blob.clear();
    return false;
}
