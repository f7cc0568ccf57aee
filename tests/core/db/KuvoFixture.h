#pragma once
// Shared by the tests of the database access object: a private program INI holding the
// database registry, a message fake that records what the user would see, a fake
// document, and databases made through the program's own API.

#include "core/db/BasisSearch.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/db/RecSetSQLite.h"
#include "core/db/RecordView.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/KuvoTestFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace kuvotest {

/// Records what the user would see (tests/support/RecordingFeedback.h).
using FakeRueckmeldung = RecordingFeedback;

/// A second connection to a database file, as another program would have.
struct Verbindung
{
    explicit Verbindung(const QString& strDatei, int nFlags = SQLITE_OPEN_READWRITE)
    {
        sqlite3_open_v2(QFile::encodeName(strDatei).constData(), &pDB, nFlags, nullptr);
    }
    ~Verbindung() { sqlite3_close(pDB); }
    Verbindung(const Verbindung&) = delete;
    Verbindung& operator=(const Verbindung&) = delete;

    /// All rows, columns joined by "|", blobs as hex.
    QStringList zeilen(const char* pszSql) const
    {
        QStringList ergebnis;
        sqlite3_stmt* p = nullptr;
        if (sqlite3_prepare_v2(pDB, pszSql, -1, &p, nullptr) != SQLITE_OK)
            return { QStringLiteral("<Fehler>") };
        while (sqlite3_step(p) == SQLITE_ROW) {
            QStringList spalten;
            for (int i = 0; i < sqlite3_column_count(p); ++i) {
                if (sqlite3_column_type(p, i) == SQLITE_BLOB) {
                    const auto* pDaten = static_cast<const char*>(sqlite3_column_blob(p, i));
                    spalten.append(
                        QString::fromLatin1(QByteArray(pDaten, sqlite3_column_bytes(p, i)).toHex()));
                } else {
                    spalten.append(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(p, i))));
                }
            }
            ergebnis.append(spalten.join(u'|'));
        }
        sqlite3_finalize(p);
        return ergebnis;
    }
    int exec(const char* pszSql) const { return sqlite3_exec(pDB, pszSql, nullptr, nullptr, nullptr); }

    sqlite3* pDB = nullptr;
};

class KuvoFixture : public KuvoTestFixture
{
protected:
    void dienste(CoreServices& s) override
    {
        s.ui.feedback = &m_fake;
        s.document.databaseDocument = &m_dokument;
    }

    /// Absolute folder `strOrdner` inside the temporary tree, with its trailing "/".
    QString ordner(const QString& strOrdner) const { return m_tmp.file(strOrdner) + u'/'; }

    /// Creates an SQLite database with its info file in `strOrdner` (through CKuvo) and
    /// `nBilder` pictures "Bild 0" ... (through the engine).
    void anlegen(const QString& strOrdner, const QString& strName, int nBilder = 0)
    {
        const QString strPfad = ordner(strOrdner);
        ASSERT_TRUE(QDir().mkpath(strPfad));
        ASSERT_TRUE(CKuvo::CreateDatenbank(CKuvo::MakeDatenbankFileName(strPfad, true), 36, strName, true,
            QStringLiteral("Bemerkung von ") + strName, true));
        if (nBilder > 0) {
            CKuvoSQLite db;
            ASSERT_TRUE(db.Open(CKuvo::MakeDatenbankFileName(strPfad, true), false, false));
            ASSERT_TRUE(db.BeginTransaction());
            for (int i = 0; i < nBilder; ++i) {
                CBild bild;
                bild.SetText(QStringLiteral("Bild %1").arg(i), CBild::TEXT_BESCHREIBUNG);
                bild.SetExtention(u"jpg");
                ASSERT_GT(db.AddBild(bild), 0);
            }
            ASSERT_TRUE(db.CommitTransaction());
        }
    }

    /// anlegen + registrieren + make it current.
    QString anlegenUndAuswaehlen(const QString& strOrdner, const QString& strName, int nBilder = 0)
    {
        anlegen(strOrdner, strName, nBilder);
        const QString strKey = registrieren(strOrdner, strName);
        CKuvoIni::SetDefaultDB(strKey);
        return strKey;
    }

    /// anlegenUndAuswaehlen with the picture `machen(a)` gives for each `a` of `angaben`
    /// (keys 1 ... in that order), then the database opened in m_kuvo.
    template<typename Angaben, typename Machen>
    void oeffnenMit(const QString& strOrdner, const QString& strName, const Angaben& angaben, Machen machen)
    {
        const QString strKey = anlegenUndAuswaehlen(strOrdner, strName);
        {
            CKuvoSQLite db;
            ASSERT_TRUE(db.Open(CKuvo::MakeDatenbankFileName(ordner(strOrdner), true), false, false));
            ASSERT_TRUE(db.BeginTransaction());
            for (const auto& a : angaben)
                ASSERT_GT(db.AddBild(*machen(a)), 0);
            ASSERT_TRUE(db.CommitTransaction());
        }
        ASSERT_TRUE(m_kuvo.OpenDatenbank(strKey));
    }

    /// The descriptions of `liste`, in order.
    static QStringList beschreibungen(const CBildArray& liste)
    {
        QStringList ergebnis;
        for (const CBild* p : liste)
            ergebnis.append(p->GetText(CBild::TEXT_BESCHREIBUNG));
        return ergebnis;
    }

    FakeRueckmeldung m_fake;
    FakeKuvoDokument m_dokument { m_kuvo };
};

/// A search that takes every picture it is shown and keeps it.
class AlleTreffer : public CBasisSearch
{
public:
    bool AddRecordIfMatch(CBild* pBild) override
    {
        bilder.emplace_back(pBild);
        return true;
    }
    bool MatchPicture(const CBild&) override { return true; }
    std::vector<std::unique_ptr<CBild>> bilder;
};

/// A search that tests each row before a record is made of it: it accepts the rows `test`
/// accepts, notes every row it was shown and keeps the records it is handed. `zusatz` says
/// whether it needs the additional data.
class VortestSuche : public AlleTreffer
{
public:
    VortestSuche() = default;
    VortestSuche(std::function<bool(const RecordView&)> t, bool bZusatz)
        : test(std::move(t))
        , zusatz(bZusatz)
    {
    }
    bool PretestsRows() const override { return true; }
    bool NeedsAdditionalData() const override { return zusatz; }
    bool MatchRow(const RecordView& row) override
    {
        gesehen.append(row.key());
        return test(row);
    }

    /// The keys of the records kept, in order.
    QList<qint64> keys() const
    {
        QList<qint64> k;
        for (const auto& p : bilder)
            k.append(p->m_nKey);
        return k;
    }

    std::function<bool(const RecordView&)> test;
    bool zusatz = true;
    QList<qint64> gesehen;
};

/// Every file below `strOrdner` (hidden ones too), relative to it and sorted.
inline QStringList alleDateien(const QString& strOrdner)
{
    QStringList dateien;
    QDirIterator it(strOrdner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien.append(it.next().mid(strOrdner.size()));
    dateien.sort();
    return dateien;
}

} // namespace kuvotest
