#pragma once
// A debug-channel transport whose viewer is always there and keeps every line it is sent,
// decoded, in a shared record the test reads afterwards. Install it as
// ProcessSettings::debugTransport; any thread may send.

#include "platform/debugchannel/DebugTransport.h"
#include "platform/values/StoredText.h"

#include <QtCore/QStringList>
#include <memory>
#include <mutex>

// The lines the viewer received.
struct Aufzeichnung
{
    std::mutex mutex;
    QStringList lines;
};

class AufzeichnenderTransport : public DebugTransport
{
public:
    explicit AufzeichnenderTransport(std::shared_ptr<Aufzeichnung> a)
        : m_a(std::move(a))
    {
    }
    bool findViewer() override { return true; }
    bool sendToViewer(quint32, const QByteArray& line) override
    {
        std::lock_guard lock(m_a->mutex);
        m_a->lines.append(StoredText::decode(line));
        return true;
    }
    bool sendDatagram(const QString&, const QByteArray&, QString*) override { return true; }

private:
    std::shared_ptr<Aufzeichnung> m_a;
};
