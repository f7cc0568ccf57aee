#pragma once
// A film writer that keeps what it was asked to write: the calls in order, the frames' sizes and
// a byte count of 1000 per written picture or transition frame.

#include "presentation/FilmWerk.h"

#include <QtCore/QStringList>
#include <QtCore/QThread>

class FakeFilmSchreiber final : public IFilmSchreiber
{
public:
    void Init(int nFps, bool) override
    {
        m_nFps = nFps;
        m_aufrufe << QStringLiteral("Init");
    }
    bool CreateFilm(const QString& strPfad, const QImage& bild, int nZeitMs) override
    {
        m_nBytes = 0;
        m_aufrufe << QStringLiteral("CreateFilm ") + QFileInfoName(strPfad) + u' ' + QString::number(nZeitMs);
        return Bild(bild);
    }
    bool AddBild(const QImage& bild, int nZeitMs, bool bLetztes) override
    {
        if (nZeitMs != m_nLetzteZeit || bLetztes)
            m_aufrufe << QStringLiteral("AddBild ") + QString::number(nZeitMs)
                    + (bLetztes ? QStringLiteral(" letztes") : QString());
        m_nLetzteZeit = bLetztes ? -1 : nZeitMs;
        return !m_bAddBildFehler && Bild(bild);
    }
    bool BeendeBild() override
    {
        m_aufrufe << QStringLiteral("BeendeBild");
        return true;
    }
    bool AddAudio(const QString& strPfad, bool* pbGekuerzt) override
    {
        m_aufrufe << QStringLiteral("AddAudio ") + QFileInfoName(strPfad);
        if (pbGekuerzt)
            *pbGekuerzt = m_gekuerzt.contains(QFileInfoName(strPfad));
        return true;
    }
    void Close() override { m_aufrufe << QStringLiteral("Close"); }
    qint64 Bytes() const override { return m_nBytes; }

    QStringList m_aufrufe;
    QStringList m_gekuerzt; ///< names whose AddAudio reports a cut
    bool m_bAddBildFehler = false;
    int m_nBilder = 0; ///< pictures and transition frames
    QSize m_groesse;
    int m_nFps = 0;
    int m_nWarteMs = 0; ///< each picture takes this long to write

private:
    static QString QFileInfoName(const QString& strPfad) { return strPfad.section(u'/', -1); }
    bool Bild(const QImage& bild)
    {
        if (bild.isNull())
            return false;
        m_groesse = bild.size();
        ++m_nBilder;
        m_nBytes += 1000;
        if (m_nWarteMs > 0)
            QThread::msleep(ulong(m_nWarteMs));
        return true;
    }
    qint64 m_nBytes = 0;
    int m_nLetzteZeit = -1;
};
