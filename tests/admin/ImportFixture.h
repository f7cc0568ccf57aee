#pragma once
// Shared by the import tests: a private program INI with a registered SQLite database made
// through the program's own API, opened in a CKuvo with its shown list and document
// services, a feedback fake that records what the user would see, and picture files
// generated with QImage (EXIF items written through the program's metadata layer).

#include "core/db/Kuvo.h"
#include "core/db/KuvoDokument.h"
#include "core/db/KuvoIni.h"
#include "core/ini/IniFile.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/exif/PropertyItems.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/ImageBytes.h"
#include "tests/support/KuvoTestFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace importtest {

/// A picture of `size` with a pattern that depends on `seed`, so files differ.
inline QImage Muster(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 47) % 360, 180, 200));
    QPainter painter(&image);
    painter.fillRect(
        QRect(0, 0, size.width() / 2, size.height() / 3), QColor::fromHsv((seed * 91) % 360, 255, 120));
    return image;
}

/// An ASCII property item with its NUL.
inline PropertyItem AsciiItem(quint32 id, const QByteArray& text)
{
    PropertyItem item;
    item.id = id;
    item.type = PropertyItem::TypeAscii;
    item.value = text + '\0';
    return item;
}

class ImportFixture : public KuvoTestFixture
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

    /// Creates, registers and opens a database in "db" that keeps copies or links.
    void oeffnen(bool bKopien = true)
    {
        const QString strPfad = m_tmp.mkdir(QStringLiteral("db")) + u'/';
        ASSERT_TRUE(CKuvo::CreateDatenbank(CKuvo::MakeDatenbankFileName(strPfad, true), 36,
            QStringLiteral("Urlaub"), bKopien, QString(), true));
        const QString strKey = registrieren(QStringLiteral("db"), QStringLiteral("Urlaub"), true,
            QStringLiteral("0"), QStringLiteral("36"), bKopien);
        ASSERT_FALSE(strKey.isEmpty());
        CKuvoIni::SetDefaultDB(strKey);
        ASSERT_TRUE(m_kuvo.Open());
        ASSERT_EQ(m_kuvo.IsDuplikate(), bKopien);
    }

    /// Writes a JPEG of `size` (optionally with an EXIF date and a description item) and
    /// returns its path.
    QString jpeg(const QString& relativ, QSize size, int seed, const QByteArray& exifDatum = {},
        const QByteArray& beschreibung = {})
    {
        const QString pfad = m_tmp.write(relativ, EncodeImage(Muster(size, seed), "jpeg", 90));
        PropertyItemList items;
        if (!exifDatum.isEmpty())
            items.append(AsciiItem(PropertyItems::Tag::DateTimeDigitized, exifDatum));
        if (!beschreibung.isEmpty())
            items.append(AsciiItem(PropertyItems::Tag::ImageDescription, beschreibung));
        if (!items.isEmpty()) {
            EXPECT_TRUE(PropertyItems::write(pfad, items));
        }
        return pfad;
    }
    QString bild(const QString& relativ, QSize size, int seed, const char* format)
    {
        return m_tmp.write(relativ, EncodeImage(Muster(size, seed), format, -1));
    }

    /// Every file below the database folder except the database's own, relative and sorted.
    QStringList storeDateien() const
    {
        const QString strOrdner = m_tmp.file(QStringLiteral("db")) + u'/';
        QStringList dateien;
        QDirIterator it(strOrdner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = it.next().mid(strOrdner.size());
            if (!rel.startsWith(QStringLiteral("Korvinax.")))
                dateien.append(rel);
        }
        dateien.sort();
        return dateien;
    }

    /// The records of the open database, read back from the file.
    std::vector<std::unique_ptr<CBild>> records()
    {
        CBildArray liste;
        EXPECT_TRUE(m_kuvo.ReadAll(liste, 0));
        std::vector<std::unique_ptr<CBild>> ergebnis;
        for (CBild* p : liste)
            ergebnis.emplace_back(p);
        liste.RemoveAll();
        return ergebnis;
    }

    RecordingFeedback m_fake;
    FakeKuvoDokument m_dokument { m_kuvo };
    CBildArray m_liste;
    CKuvoDokument m_bildDokument { m_kuvo, m_liste };
};

} // namespace importtest
