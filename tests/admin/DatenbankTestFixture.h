#pragma once
// Shared by the database test's tests: a registered SQLite database made through the program's
// own API, opened in a CKuvo with its shown list and document services, filled entry by entry
// with the damage a test wants (a store file or none, a thumbnail row or none, a stored file
// name elsewhere), picture files made with QImage, and the sqlite3 shell as outside reader.

#include "core/db/Kuvo.h"
#include "core/db/KuvoDokument.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/ImageBytes.h"
#include "tests/support/KuvoTestFixture.h"
#include "tests/support/RecordingFeedback.h"

#include <QtCore/QProcess>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>
#include <optional>

namespace dbtest {

/// A photo-like picture (gradients, a shape) of `w` x `h`, varied by `seed`.
inline QImage Foto(int w, int h, int seed = 0)
{
    QImage bild(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < w; ++x)
            zeile[x] = qRgb((x * 255) / w, (y * 255) / h, ((x ^ y) * 7 + seed * 31) & 0xFF);
    }
    QPainter p(&bild);
    p.setBrush(QColor::fromHsv((seed * 47) % 360, 255, 200));
    p.drawEllipse(QRect(w / 4, h / 4, w / 2, h / 2));
    return bild;
}

inline QByteArray Jpeg(int seed = 0, int w = 160, int h = 120)
{
    return EncodeImage(Foto(w, h, seed), "jpeg", 90);
}

/// The JPEG cut after two thirds: Qt's reader would still hand back a grey-filled picture.
inline QByteArray JpegAbgeschnitten()
{
    const QByteArray j = Jpeg(7);
    return j.left(j.size() * 2 / 3);
}

/// The JPEG with 400 bytes of its entropy-coded scan inverted.
inline QByteArray JpegGekippt()
{
    QByteArray j = Jpeg(8);
    const qsizetype sos = j.indexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype start = sos + 2 + ((uchar(j.at(sos + 2)) << 8) | uchar(j.at(sos + 3))) + 200;
    for (qsizetype i = start; i < start + 400 && i < j.size() - 2; ++i)
        j[i] = char(~uchar(j.at(i)));
    return j;
}

/// One entry as a test wants it.
struct Eintrag
{
    Eintrag() = default;
    Eintrag(
        std::optional<QByteArray> d, bool t = true, QString name = {}, QString endung = QStringLiteral("jpg"))
        : datei(std::move(d))
        , bThumbnail(t)
        , strDateiname(std::move(name))
        , strEndung(std::move(endung))
    {
    }

    /// The picture file's bytes; none: the file is missing.
    std::optional<QByteArray> datei = Jpeg();
    /// The entry has a thumbnail row.
    bool bThumbnail = true;
    /// A stored file name (Dateiname); empty: the store file of the key.
    QString strDateiname;
    QString strEndung = QStringLiteral("jpg");
};

class DatenbankTestFixture : public KuvoTestFixture
{
protected:
    void dienste(CoreServices& s) override
    {
        s.ui.feedback = &m_fake;
        s.document.databaseDocument = &m_dokument;
        s.document.pictureDocument = &m_bildDokument;
        s.settings.progressInterval = 0;
        s.settings.thumbnailBudget = qint64(1) << 30;
    }

    /// Makes the database "db" with `eintraege` (keys 1, 2, ... in order), registers and opens it.
    void anlegen(const QList<Eintrag>& eintraege, bool bKopien = true, bool bReadOnly = false)
    {
        m_strOrdner = m_tmp.mkdir(QStringLiteral("db")) + u'/';
        ASSERT_TRUE(CKuvo::CreateDatenbank(CKuvo::MakeDatenbankFileName(m_strOrdner, true), 36,
            QStringLiteral("Archiv"), bKopien, QString(), true));
        m_keys.clear();
        {
            CKuvoSQLite db;
            ASSERT_TRUE(db.Open(CKuvo::MakeDatenbankFileName(m_strOrdner, true), false, false));
            ASSERT_TRUE(db.BeginTransaction());
            for (const Eintrag& e : eintraege) {
                CBild bild;
                bild.SetExtention(e.strEndung);
                if (!e.strDateiname.isEmpty())
                    bild.SetText(e.strDateiname, CBild::TEXT_DATEINAME);
                m_keys.append(db.AddBild(bild));
            }
            ASSERT_TRUE(db.CommitTransaction());
        }
        const QString strKey = registrieren(QStringLiteral("db"), QStringLiteral("Archiv"), true,
            bReadOnly ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("36"), bKopien);
        ASSERT_FALSE(strKey.isEmpty());
        CKuvoIni::SetDefaultDB(strKey);
        ASSERT_TRUE(m_kuvo.Open());
        m_pfade.clear();
        for (qsizetype i = 0; i < eintraege.size(); ++i) {
            const Eintrag& e = eintraege.at(i);
            const qint64 nKey = m_keys.at(i);
            const QString strPfad = e.strDateiname.isEmpty()
                ? m_strOrdner + CKuvo::GetRelativeBildPath(nKey, e.strEndung)
                : e.strDateiname;
            m_pfade.append(strPfad);
            if (e.datei)
                m_tmp.write(strPfad.mid(m_tmp.path().size() + 1), *e.datei);
            if (e.bThumbnail && !bReadOnly) {
                CBild bild;
                bild.m_nKey = nKey;
                QImage klein(16, 12, QImage::Format_RGB32);
                klein.fill(Qt::darkGreen);
                ASSERT_TRUE(m_kuvo.WriteThumbnail(bild, klein));
            }
        }
    }

    /// Runs `sql` through the sqlite3 shell on the database file and returns its output trimmed.
    QString sqlite3(const QString& sql) const
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), { CKuvo::MakeDatenbankFileName(m_strOrdner, true), sql });
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    RecordingFeedback m_fake;
    FakeKuvoDokument m_dokument { m_kuvo };
    CBildArray m_liste;
    CKuvoDokument m_bildDokument { m_kuvo, m_liste };
    QString m_strOrdner;
    QList<qint64> m_keys;
    QStringList m_pfade;
};

} // namespace dbtest
