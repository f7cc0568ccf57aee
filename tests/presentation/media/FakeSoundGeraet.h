#pragma once
// A sound device for the player's tests: it makes no sound and writes what it is told into a
// journal the test shares (under a lock, as the sound thread writes while the test reads).
// Files named in `unoeffenbar` do not open; a recording holds `aufnahmeBytes` once stopped.
// The end of what plays comes when the test calls FakeSoundGeraet::Ende on the device's thread.

#include "presentation/media/SoundGeraet.h"

#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <memory>

struct FakeSoundJournal
{
    mutable QMutex mutex;
    QStringList eintraege; ///< "oeffnen <path>", "abspielen", "stop", ...
    QStringList unoeffenbar; ///< paths that do not open
    bool bKannAufnehmen = true;
    bool bFormatFehler = false;
    QByteArray aufnahmeBytes = QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    qint64 nPosition = 0; ///< what PositionMs says while something is open
    int nGeraete = 0; ///< devices made
    class FakeSoundGeraet* pAktuell = nullptr; ///< the last device made, while it lives

    void Schreibe(const QString& s)
    {
        QMutexLocker lock(&mutex);
        eintraege.append(s);
    }
    QStringList Eintraege() const
    {
        QMutexLocker lock(&mutex);
        return eintraege;
    }
    /// The entries that start with `praefix`, with the prefix cut off.
    QStringList Mit(const QString& praefix) const
    {
        QStringList liste;
        for (const QString& s : Eintraege())
            if (s.startsWith(praefix))
                liste.append(s.mid(praefix.size()));
        return liste;
    }
};

class FakeSoundGeraet : public ISoundGeraet
{
public:
    explicit FakeSoundGeraet(std::shared_ptr<FakeSoundJournal> j)
        : m_j(std::move(j))
    {
        QMutexLocker lock(&m_j->mutex);
        ++m_j->nGeraete;
        m_j->pAktuell = this;
    }
    ~FakeSoundGeraet() override
    {
        QMutexLocker lock(&m_j->mutex);
        if (m_j->pAktuell == this)
            m_j->pAktuell = nullptr;
    }

    static SoundGeraetFabrik Fabrik(std::shared_ptr<FakeSoundJournal> j)
    {
        return [j]() -> std::unique_ptr<ISoundGeraet> { return std::make_unique<FakeSoundGeraet>(j); };
    }

    /// What plays has ended (call on the device's thread).
    void Ende()
    {
        if (beiEnde)
            beiEnde();
    }

    bool Oeffnen(const QString& strPfad, QString* fehler) override
    {
        m_j->Schreibe(QStringLiteral("oeffnen ") + strPfad);
        bool bGeht = false;
        {
            QMutexLocker lock(&m_j->mutex);
            bGeht = !m_j->unoeffenbar.contains(strPfad);
        }
        m_bOffen = bGeht;
        m_bAufnahme = false;
        if (!bGeht && fehler)
            *fehler = QStringLiteral("cannot open");
        return bGeht;
    }
    void Schliessen() override
    {
        m_j->Schreibe(QStringLiteral("schliessen"));
        m_bOffen = false;
        m_bAufnahme = false;
        m_daten.clear();
    }
    void Neu() override
    {
        m_j->Schreibe(QStringLiteral("neu"));
        m_bOffen = true;
        m_bAufnahme = true;
        m_daten.clear();
        m_format = WaveFile::Format();
    }
    bool KannAufnehmen() const override
    {
        QMutexLocker lock(&m_j->mutex);
        return m_j->bKannAufnehmen;
    }
    bool SetzeFormat(const WaveFile::Format& f, QString* fehler) override
    {
        m_j->Schreibe(QStringLiteral("format %1/%2/%3").arg(f.nSampleRate).arg(f.nKanaele).arg(f.nBits));
        QMutexLocker lock(&m_j->mutex);
        if (m_j->bFormatFehler) {
            if (fehler)
                *fehler = QStringLiteral("not supported");
            return false;
        }
        m_format = f;
        return true;
    }
    void Aufnehmen() override
    {
        m_j->Schreibe(QStringLiteral("aufnehmen"));
        m_bNimmtAuf = true;
    }
    void Abspielen() override { m_j->Schreibe(QStringLiteral("abspielen")); }
    void ZumAnfang() override { m_j->Schreibe(QStringLiteral("anfang")); }
    void Stop() override
    {
        m_j->Schreibe(QStringLiteral("stop"));
        if (m_bNimmtAuf) {
            QMutexLocker lock(&m_j->mutex);
            m_daten = m_j->aufnahmeBytes;
        }
        m_bNimmtAuf = false;
    }
    void Pause() override { m_j->Schreibe(QStringLiteral("pause")); }
    void Fortsetzen() override { m_j->Schreibe(QStringLiteral("fortsetzen")); }
    qint64 PositionMs() const override
    {
        QMutexLocker lock(&m_j->mutex);
        return m_bOffen ? m_j->nPosition : -1;
    }
    bool KannSpeichern() const override { return m_bAufnahme && !m_daten.isEmpty(); }
    WaveFile::Format AufnahmeFormat() const override { return m_format; }
    QByteArray AufnahmeDaten() const override { return m_daten; }

private:
    std::shared_ptr<FakeSoundJournal> m_j;
    bool m_bOffen = false;
    bool m_bAufnahme = false;
    bool m_bNimmtAuf = false;
    QByteArray m_daten;
    WaveFile::Format m_format;
};
