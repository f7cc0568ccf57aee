#pragma once
// The base of the tests that work on real databases: a temporary tree with its own program
// INI (the registry), and a database access object. At the end the object closes its
// database and the temporary registrations the test's operations made are removed.
// Derived fixtures add their fakes through services().

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <QtCore/QString>
#include <memory>

class KuvoTestFixture : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_pIni = std::make_unique<PrivateProfile>(m_tmp.file(QStringLiteral("Korvinax.ini")));
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_pIni.get();
            dienste(s);
        });
    }
    void TearDown() override
    {
        m_kuvo.Close();
        CKuvoIni::DeleteAllTempDB_Eintrag();
        CoreServicesFixture::TearDown();
    }

    /// The fixture's own services besides the INI.
    virtual void dienste(CoreServices& s) = 0;

    /// Registers the database in folder `strOrdner` of the tree as `strName` and returns the
    /// new key (empty when the registry refused it).
    QString registrieren(const QString& strOrdner, const QString& strName, bool bSQLite = true,
        const QString& strReadOnly = QStringLiteral("0"), const QString& strDao = QStringLiteral("36"),
        bool bKopien = true)
    {
        DB_EINTRAG eintrag;
        eintrag.m_strDB = strName;
        eintrag.m_strPath = m_tmp.file(strOrdner);
        eintrag.m_strReadOnly = strReadOnly;
        eintrag.m_strNoDup = bKopien ? QStringLiteral("0") : QStringLiteral("1");
        eintrag.m_strDAOVersion = strDao;
        eintrag.m_bSQLite = bSQLite;
        EXPECT_TRUE(CKuvoIni::AddDB_Eintrag(eintrag));
        return eintrag.m_strKey;
    }

    TempTree m_tmp;
    std::unique_ptr<PrivateProfile> m_pIni;
    CKuvo m_kuvo;
};
