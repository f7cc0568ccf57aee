// Feeds arbitrary bytes to what the version-check program reads from outside: the frames of the
// main program's socket (in pieces of a size the first byte chooses), the parameter block of each
// frame, and the update server's content list with its versions.

#include "helpers/holvenar/HolvenarKomm.h"
#include "helpers/holvenar/Versionstest.h"
#include "platform/values/StoredText.h"

#include <QtCore/QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype nStueck = 1 + data[0];
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    // Frames: every frame handed out lies within the bytes and keeps the size limit.
    HolvenarKomm::CRahmenLeser leser;
    qsizetype nGelesen = 0;
    for (qsizetype i = 0; i < bytes.size(); i += nStueck) {
        leser.Nimm(bytes.mid(i, nStueck));
        while (std::optional<HolvenarKomm::Rahmen> rahmen = leser.Naechster()) {
            nGelesen += 8 + rahmen->daten.size();
            if (rahmen->daten.size() > HolvenarKomm::kMaxDaten || nGelesen > bytes.size())
                std::abort();
            const auto felder = HolvenarKomm::LiesBlock(rahmen->daten);
            if (felder
                && (rahmen->daten.size() != HolvenarKomm::kBlockGroesse
                    || felder->szFenstertitel.size() >= 100 || felder->szCmdLine.size() >= 260
                    || felder->szZielPathFile.size() >= 260))
                std::abort();
        }
    }
    // The whole input as a block.
    if (const auto felder = HolvenarKomm::LiesBlock(bytes)) {
        if (!HolvenarKomm::SpurText(*felder).contains(felder->szTestModule))
            std::abort();
    }

    // The content list: an entry found holds no "|", and a parsed version has four numbers.
    const QString text = StoredText::decode(bytes);
    if (const std::optional<QString> version
        = Versionstest::SucheEintrag(text, QStringLiteral("Korvinax.zip"))) {
        if (version->contains(u'|'))
            std::abort();
        std::array<quint32, 4> zahlen {};
        Versionstest::ParseVersion(*version, zahlen);
    }
    const int nErgebnis
        = Versionstest::Auswerten(bytes, QStringLiteral("Korvinax.zip"), QStringLiteral("1,0,0,3"));
    if (nErgebnis != Versionstest::KEINE_NEUERE && nErgebnis != Versionstest::NEUERE)
        std::abort();
    return 0;
}
