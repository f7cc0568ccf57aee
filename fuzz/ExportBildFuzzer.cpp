// Packed picture records from outside: the clipboard or drop block and a single
// exchange-file record. Whatever the bytes, reading must stay inside them, and what the
// checks accept must unpack completely.
//
// Smoke run: korvinax_fuzz_exportbild -runs=2000 <empty dir> fuzz/corpus/exportbild

#include "core/exchange/BildDatenEintrag.h"
#include "core/exchange/ExportBild.h"

#include <QtCore/QByteArray>
#include <QtCore/QtEndian>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: the fuzzer's buffer has exactly `size` bytes, so a read past them is caught.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    // As a block.
    QList<QByteArray> records;
    const ExportBildFehler blockFehler = CUtilExport::ReadExportBilderBlock(bytes, records);
    QStringList pfade;
    CBildDatenArray eintraege;
    if (CUtilExport::UnpackExportBilderBlock(bytes, pfade, eintraege) != blockFehler)
        std::abort();
    if (blockFehler == ExportBildFehler::Ok) {
        const qsizetype anzahl = qFromLittleEndian<quint16>(data);
        if (records.size() != anzahl || pfade.size() != anzahl || eintraege.GetSize() != anzahl)
            std::abort();
        for (const QByteArray& record : records) {
            if (CUtilExport::CheckExportBild(record) != ExportBildFehler::Ok)
                std::abort();
        }
    } else if (!records.isEmpty() || !pfade.isEmpty() || !eintraege.IsEmpty()) {
        std::abort(); // a refused block changes nothing
    }

    // As one record (the exchange file hands over exactly the record's bytes).
    BILDDATEN_EINTRAG eintrag;
    eintrag.Memo1 = QStringLiteral("vorher");
    const ExportBildFehler fehler = CUtilExport::UnpackExportBild(bytes, eintrag);
    QString dateiText;
    if (CUtilExport::GetExportBildDateiText(bytes, dateiText) != (fehler == ExportBildFehler::Ok))
        std::abort();
    if (fehler != ExportBildFehler::Ok && (eintrag.Memo1 != QStringLiteral("vorher") || eintrag.Sort != 0))
        std::abort();
    if (fehler == ExportBildFehler::Ok && eintrag.AnzThesaurus > BILDDATEN_EINTRAG::THESAURUS_MAX)
        std::abort();
    CUtilExport::GetExportBildDatenPosition(bytes);
    return 0;
}
