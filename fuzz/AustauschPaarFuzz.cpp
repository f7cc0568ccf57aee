// The exchange-file pair's reader over made-up pairs: the input's first two bytes give the text
// file's length, the text file follows, the rest is the data file. Whatever the bytes, the reader
// must stay inside both files, refuse every record length outside its bounds, and never hand out
// more entry bytes than the data file holds.
//
// Smoke run: korvinax_fuzz_austauschpaar -runs=2000 <empty dir> fuzz/corpus/austauschpaar

#include "core/exchange/AustauschPaar.h"
#include "core/exchange/BildDatenEintrag.h"
#include "core/exchange/ExportBild.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool PaarSchreiben(const QString& strPfad, const char* p, qsizetype n)
{
    QFile datei(strPfad);
    return datei.open(QIODevice::WriteOnly | QIODevice::Truncate) && datei.write(p, n) == n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir ordner;
    if (size < 2 || !ordner.isValid())
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const qsizetype nText = qMin<qsizetype>(qFromLittleEndian<quint16>(bytes), qsizetype(size) - 2);
    const QString strText = ordner.filePath(QStringLiteral("f.krx"));
    const QString strDaten = ordner.filePath(QStringLiteral("f_1.krx"));
    if (!PaarSchreiben(strText, bytes + 2, nText)
        || !PaarSchreiben(strDaten, bytes + 2 + nText, qsizetype(size) - 2 - nText))
        return 0;

    CAustauschPaar paar;
    QString strPfad;
    QString strFehler;
    if (!paar.Oeffnen(strText, strDaten, strPfad, strFehler))
        std::abort();
    qint32 nAnzahl = 0;
    paar.KoepfePruefen(nAnzahl);
    QList<qint64> positionen;
    bool bAbgeschnitten = false;
    if (!paar.Durchsuchen(positionen, bAbgeschnitten))
        return 0;
    qint64 nVorher = CAustauschPaar::kTextKopf - 1;
    for (const qint64 nPos : positionen) {
        if (nPos <= nVorher || nPos >= nText)
            std::abort();
        nVorher = nPos;
        QByteArray record;
        if (!paar.LeseRecord(nPos, record))
            std::abort(); // the walk saw it complete
        if (record.size() < ExportBild::MIN_LAENGE || record.size() > ExportBild::MAX_LAENGE_DATEI
            || nPos + record.size() > nText)
            std::abort();
        BILDDATEN_EINTRAG eintrag;
        CUtilExport::UnpackExportBild(record, eintrag);
        QString strExt;
        CUtilExport::GetExportBildDateiText(record, strExt);
        QBuffer ziel;
        ziel.open(QIODevice::WriteOnly);
        const CAustauschPaar::Eintrag ergebnis
            = paar.KopiereEintrag(CUtilExport::GetExportBildDatenPosition(record), ziel, strFehler);
        if (ziel.data().size() > paar.DatenGroesse())
            std::abort();
        if (ergebnis != CAustauschPaar::Eintrag::Ok && ergebnis != CAustauschPaar::Eintrag::Lesefehler
            && !ziel.data().isEmpty())
            std::abort(); // a refused entry hands out nothing
    }
    return 0;
}
