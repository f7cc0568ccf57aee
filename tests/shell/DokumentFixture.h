#pragma once
// Shared by the document's tests: a private program INI holding the database registry, the
// recording feedback, the document installed as the program installs it (database side and
// picture side), a main window and views that write what they are told into one log, and
// databases made through the program's own API.

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/doc/KorvinaxRahmen.h"
#include "shell/doc/KorvinaxView.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace doktest {

/// The main window: notes the calls the document makes into the shared log.
class FakeRahmen : public IKorvinaxRahmen
{
public:
    explicit FakeRahmen(QStringList& log)
        : m_log(log)
    {
    }
    void UpdateDatenbankStatus() override { m_log.append(QStringLiteral("Rahmen:Status")); }
    void ScrollZumMarkiertenBild() override { m_log.append(QStringLiteral("Rahmen:Scroll")); }
    bool IsEinzelbildAnzeige() const override { return einzelbild; }

    bool einzelbild = false;

private:
    QStringList& m_log;
};

/// A view: notes "<name>:<hint>" (and the picture's key when the hint carries one) and
/// runs `aktion` for each hint after noting it.
class FakeView final : public IKorvinaxView
{
public:
    FakeView(QString name, QStringList& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    void OnUpdate(IKorvinaxView* pSender, int nHint, const HintObjekt& objekt) override
    {
        QString eintrag = m_name + u':' + QString::number(nHint);
        if (objekt.pBild)
            eintrag += QStringLiteral(" Bild %1").arg(objekt.pBild->m_nKey);
        if (objekt.bScrollBehalten)
            eintrag += QStringLiteral(" behalten");
        m_log.append(eintrag);
        senders.append(pSender);
        if (aktion)
            aktion(nHint);
    }

    std::function<void(int)> aktion;
    QList<IKorvinaxView*> senders;

private:
    QString m_name;
    QStringList& m_log;
};

class DokumentFixture : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_pTmp = std::make_unique<TempTree>();
        m_pIni = std::make_unique<PrivateProfile>(m_pTmp->file(QStringLiteral("Korvinax.ini")));
        m_pDoc = std::make_unique<CKorvinaxDoc>();
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_pIni.get();
            s.ui.feedback = &m_fake;
            s.document.databaseDocument = m_pDoc.get();
            s.document.pictureDocument = &m_pDoc->GetBildDokument();
            s.settings.progressInterval = 0;
        });
    }
    void TearDown() override
    {
        if (m_pDoc) {
            m_pDoc->SetRahmen(nullptr);
            m_pDoc->GetKuvo()->Close();
            m_pDoc.reset();
        }
        CKuvoIni::DeleteAllTempDB_Eintrag();
        CoreServicesFixture::TearDown();
        m_pIni.reset();
        m_pTmp.reset();
    }

    CKorvinaxDoc& doc() { return *m_pDoc; }

    /// Takes a view off the document when it goes out of scope, also when an assertion
    /// ends the test early (the document outlives the test's views).
    struct ViewAbmeldung
    {
        CKorvinaxDoc& dokument;
        IKorvinaxView* pView;
        ~ViewAbmeldung() { dokument.RemoveView(pView); }
    };

    /// Absolute folder `strOrdner` inside the temporary tree, with its trailing "/".
    QString ordner(const QString& strOrdner) const { return m_pTmp->file(strOrdner) + u'/'; }

    /// Creates an SQLite database with its info file in `strOrdner` and `nBilder`
    /// pictures "Bild 1" ... (keys from 1, extension jpg).
    void anlegen(const QString& strOrdner, const QString& strName, int nBilder)
    {
        const QString strPfad = ordner(strOrdner);
        ASSERT_TRUE(QDir().mkpath(strPfad));
        ASSERT_TRUE(CKuvo::CreateDatenbank(
            CKuvo::MakeDatenbankFileName(strPfad, true), 36, strName, true, QString(), true));
        CKuvoSQLite db;
        ASSERT_TRUE(db.Open(CKuvo::MakeDatenbankFileName(strPfad, true), false, false));
        ASSERT_TRUE(db.BeginTransaction());
        for (int i = 1; i <= nBilder; ++i) {
            CBild bild;
            bild.SetText(QStringLiteral("Bild %1").arg(i), CBild::TEXT_BESCHREIBUNG);
            bild.SetExtention(u"jpg");
            ASSERT_EQ(db.AddBild(bild), i);
        }
        ASSERT_TRUE(db.CommitTransaction());
    }

    /// Registers the folder `strOrdner` (SQLite, writable) and returns the new key.
    QString registrieren(const QString& strOrdner, const QString& strName)
    {
        DB_EINTRAG eintrag;
        eintrag.m_strDB = strName;
        eintrag.m_strPath = m_pTmp->file(strOrdner);
        eintrag.m_strReadOnly = QStringLiteral("0");
        eintrag.m_strNoDup = QStringLiteral("0");
        eintrag.m_strDAOVersion = QStringLiteral("36");
        eintrag.m_bSQLite = true;
        EXPECT_TRUE(CKuvoIni::AddDB_Eintrag(eintrag));
        return eintrag.m_strKey;
    }

    /// anlegen + registrieren + make it current.
    QString anlegenUndAuswaehlen(const QString& strOrdner, const QString& strName, int nBilder)
    {
        anlegen(strOrdner, strName, nBilder);
        const QString strKey = registrieren(strOrdner, strName);
        CKuvoIni::SetDefaultDB(strKey);
        return strKey;
    }

    /// A picture loaded from a file (key 0), optionally selected, appended to the list.
    CBild* dateiBild(const QString& strPfad, bool bMarkiert)
    {
        auto* pBild = new CBild;
        pBild->SetText(strPfad, CBild::TEXT_DATEINAME);
        pBild->SetExtention(u"jpg");
        if (bMarkiert)
            pBild->m_nFlags |= CBild::FLAG_SELECTED;
        doc().GetBilder().Add(pBild);
        return pBild;
    }

    /// The keys of the selected pictures of the shown list, in order.
    QList<qint64> markierteKeys()
    {
        QList<qint64> keys;
        for (const CBild* p : doc().GetBilder())
            if (p->m_nFlags & CBild::FLAG_SELECTED)
                keys.append(p->m_nKey);
        return keys;
    }

    /// The keys of the shown list, in order.
    QList<qint64> listenKeys()
    {
        QList<qint64> keys;
        for (const CBild* p : doc().GetBilder())
            keys.append(p->m_nKey);
        return keys;
    }

    std::unique_ptr<TempTree> m_pTmp; ///< new for every SetUp, so a table can start afresh
    std::unique_ptr<PrivateProfile> m_pIni;
    RecordingFeedback m_fake;
    QStringList m_log;
    FakeRahmen m_rahmen { m_log };
    std::unique_ptr<CKorvinaxDoc> m_pDoc;
};

} // namespace doktest
