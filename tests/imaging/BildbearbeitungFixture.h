#pragma once
// Shared by the tests of the editing dialogs: a temporary folder with a program INI, recorded
// message boxes, a picture document that stores new pictures in the folder, and a shown list of
// pictures written as files by the test. The dialogs run without their modal loop: the test
// starts them (OnInitDialog) and works their controls.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBFarben.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/platform/wmf/WmfTestDatei.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/FakeBildDokument.h"
#include "tests/support/RecordingFeedback.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <memory>

/// The colour dialog with its start and its protected parts open to the test.
class FarbenPruefling : public CDlgBBFarben
{
public:
    using CBasisBildbearbeitung::GoToBild;
    using CBasisBildbearbeitung::m_bVektorErlaubt;
    using CDlgBBFarben::CDlgBBFarben;
    /// What exec runs before its loop; false when loading ended the dialog.
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

class BildbearbeitungFixture : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        m_pIni = std::make_unique<PrivateProfile>(m_tmp.filePath(QStringLiteral("Korvinax.ini")));
        m_dok.root = m_tmp.filePath(QStringLiteral("store"));
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_pIni.get();
            s.document.pictureDocument = &m_dok;
            s.ui.feedback = &m_feedback;
        });
    }
    void TearDown() override
    {
        m_liste.DeleteAll();
        CoreServicesFixture::TearDown();
    }

    /// Writes `bild` as `name` (its suffix picks the format) and appends a picture of that file
    /// to the shown list; the picture.
    CBild* neuesBild(const QString& name, const QImage& bild, int nQualitaet = -1)
    {
        const QString pfad = m_tmp.filePath(name);
        EXPECT_TRUE(bild.save(pfad, nullptr, nQualitaet)) << qPrintable(pfad);
        return bildMitDatei(pfad, bild.size());
    }
    /// A picture of file `pfad` (stored size `groesse`) appended to the shown list.
    CBild* bildMitDatei(const QString& pfad, QSize groesse)
    {
        auto* p = new CBild;
        p->SetText(pfad, CBild::TEXT_DATEINAME);
        p->SetText(QStringLiteral("Bild %1").arg(m_liste.GetSize() + 1), CBild::TEXT_BESCHREIBUNG);
        p->SetBildSize(groesse.width(), groesse.height());
        m_liste.Add(p);
        return p;
    }
    static QImage einfarbig(int w, int h, QColor farbe)
    {
        QImage bild(w, h, QImage::Format_RGB32);
        bild.fill(farbe);
        return bild;
    }
    /// A small placeable Windows metafile: a red rectangle of an inch square.
    QString wmfDatei(const QString& name)
    {
        QFile f(m_tmp.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WmfTestDatei::Rechteck(1440, 1440, 1440, 0x000000FFu));
        return f.fileName();
    }
    /// The dialog on picture `pBild` of the shown list, started; null when loading ended it.
    std::unique_ptr<FarbenPruefling> dialog(CBild* pBild, bool bZeigen = true)
    {
        auto dlg = std::make_unique<FarbenPruefling>(&m_liste, ImagingDienste {});
        dlg->SetBild(pBild);
        if (!dlg->Starten())
            return nullptr;
        if (bZeigen)
            dlg->show();
        return dlg;
    }
    QString iniWert(const char* key) const
    {
        return m_pIni->GetString(QStringLiteral("BasisBildbearbeitung"), QString::fromLatin1(key), QString());
    }

    QTemporaryDir m_tmp;
    std::unique_ptr<PrivateProfile> m_pIni;
    FakeBildDokument m_dok;
    RecordingFeedback m_feedback;
    CBildArray m_liste;
};
