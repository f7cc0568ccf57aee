#pragma once
// The document fake of the database tests (IKuvoDokument): hands out the database access
// object it was made with and counts what that object asks of the document. Like the
// program's document it opens the current database when it is told to start a new document.
// Install it as DocumentServices::databaseDocument; the access object must outlive it. A test
// that needs another answer derives from it and overrides only that.

#include "core/db/Kuvo.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class FakeKuvoDokument : public IKuvoDokument
{
public:
    explicit FakeKuvoDokument(CKuvo& kuvo)
        : m_kuvo(kuvo)
    {
    }

    CKuvo* GetKuvo() override { return &m_kuvo; }
    void LeereBildListe() override { ++geleert; }
    void UpdateDatenbankStatus() override { ++statusAnzeigen; }
    void SelectDatenbankCombo(const QString& strKey) override { auswahl.append(strKey); }
    void ClearDatenbankCombo() override { ++auswahlGeleert; }
    void SetFensterTitel() override { ++titel; }
    void NeuesDokument() override
    {
        ++neueDokumente;
        m_kuvo.Open();
    }

    /// How often the shown list was emptied, the status panes shown, the selector cleared,
    /// the title set and a new document started; the keys selected in the selector, in order.
    int geleert = 0;
    int statusAnzeigen = 0;
    QStringList auswahl;
    int auswahlGeleert = 0;
    int titel = 0;
    int neueDokumente = 0;

private:
    CKuvo& m_kuvo;
};
