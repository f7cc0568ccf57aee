#pragma once
// The picture database the scale and search benchmarks walk: texts as a real collection has
// them (five places in turn in the description, so every fifth picture names each), a date,
// a size, an option string and an additional-data row per picture, as every picture the
// program adds gets one. Made once into `strDatei` when that file does not exist yet.

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/OleDateTime.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <functional>
#include <memory>

/// Where a benchmark's databases lie (a temporary folder, or KORVINAX_BENCH_KUVO_DIR to keep
/// them between runs) and a private program INI installed for the whole run.
struct SammlungsUmgebung
{
    QTemporaryDir tmp;
    QDir dir { tmp.path() };
    std::unique_ptr<PrivateProfile> ini;
    std::unique_ptr<CoreServices::Scope> services;

    /// Sets the folder and the INI up the first time; later calls do nothing.
    void einrichten()
    {
        if (ini)
            return;
        if (const QString strFest = qEnvironmentVariable("KORVINAX_BENCH_KUVO_DIR"); !strFest.isEmpty()) {
            QDir().mkpath(strFest);
            dir.setPath(strFest);
        }
        ini = std::make_unique<PrivateProfile>(tmp.filePath(QStringLiteral("Korvinax.ini")));
        CoreServices neue;
        neue.document.programProfile = ini.get();
        services = std::make_unique<CoreServices::Scope>(neue);
    }
};

/// Enters the SQLite database in `strOrdner` into the program INI as `strName` (writable;
/// `bNoDup` for "no duplicates") and returns its registry key.
inline QString sammlungRegistrieren(const QString& strName, const QString& strOrdner, bool bNoDup = false)
{
    DB_EINTRAG eintrag;
    eintrag.m_strDB = strName;
    eintrag.m_strPath = strOrdner;
    eintrag.m_strReadOnly = QStringLiteral("0");
    eintrag.m_strNoDup = bNoDup ? QStringLiteral("1") : QStringLiteral("0");
    eintrag.m_strDAOVersion = QStringLiteral("36");
    eintrag.m_bSQLite = true;
    CKuvoIni::AddDB_Eintrag(eintrag);
    return eintrag.m_strKey;
}

inline void sammlungAnlegen(const QString& strDatei, int nBilder)
{
    if (QFile::exists(strDatei))
        return;
    CKuvo::CreateDatenbank(strDatei, 36, QStringLiteral("Bench"), true, QString(), true);
    CKuvoSQLite db;
    db.Open(strDatei, false, false);
    db.BeginTransaction();
    const QString orte[] = { QStringLiteral("Wörthersee"), QStringLiteral("Großglockner"),
        QStringLiteral("Ötztal"), QStringLiteral("Zugspitze"), QStringLiteral("Bodensee") };
    CBild b;
    for (int i = 0; i < nBilder; ++i) {
        b.SetTexte({ { CBild::TEXT_BESCHREIBUNG,
                         QStringLiteral("Urlaub %1 am %2").arg(1990 + i % 35).arg(orte[i % 5]) },
            { CBild::TEXT_HERKUNFT, QStringLiteral("Familienalbum %1").arg(i % 100) },
            { CBild::TEXT_SUCH1, u"See" }, { CBild::TEXT_SUCH2, u"Berge" },
            { CBild::TEXT_BEMERKUNG, QStringLiteral("Blick über das Tal, Bild %1").arg(i) },
            { CBild::TEXT_OPTION, u"F=1;" },
            { CBild::TEXT_SIGNATUR, QStringLiteral("Signatur %1").arg(i) } });
        b.SetDatum(COleDateTime(2000 + i % 20, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0));
        b.SetBildSize(4000, 3000);
        b.SetExtention(u"jpg");
        b.m_nSort = i % 1000;
        b.m_nBewertung = quint8(i % 5);
        b.m_nKey = 0;
        db.AddBild(b);
    }
    db.CommitTransaction();
}

/// The environment with one collection database "Bench", registered, in folder `strName` of
/// the environment. The first call makes the file with `anlegen(strDatei)` when it is not
/// there (a kept folder keeps it); later calls do nothing.
struct EinzelSammlung : SammlungsUmgebung
{
    QString strDatei;
    QString strKey;

    void einrichten(const QString& strName, const std::function<void(const QString& strNeu)>& anlegen)
    {
        if (ini)
            return;
        SammlungsUmgebung::einrichten();
        const QString strOrdner = dir.filePath(strName);
        QDir().mkpath(strOrdner);
        strDatei = CKuvo::MakeDatenbankFileName(strOrdner, true);
        if (!QFile::exists(strDatei))
            anlegen(strDatei);
        strKey = sammlungRegistrieren(QStringLiteral("Bench"), strOrdner);
    }
    /// The collection of sammlungAnlegen with `nBilder` pictures.
    void einrichten(const QString& strName, int nBilder)
    {
        einrichten(strName, [nBilder](const QString& strNeu) { sammlungAnlegen(strNeu, nBilder); });
    }
};
