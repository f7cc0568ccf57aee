/*
 * Turns each record of an exported file pair into a temporary picture file and a filled entry, and
 * hands both to the picture import. ImportPaar passes its gates in a fixed order (database, file
 * names, opening, format) and only then builds the callback `vorbereiten`, which prepares one
 * record by its index. A record that fails there adds its own error line and returns without file
 * or entry. The callback borrows locals of ImportPaar by reference, so it must not be kept beyond
 * that call.
 */
#include "admin/FileImport.h"

#include "admin/AdminIds.h"
#include "core/db/ImportReste.h"
#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/exchange/AustauschPaar.h"
#include "core/exchange/BildDatenEintrag.h"
#include "core/exchange/ExportBild.h"
#include "core/util/UtilPfad.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <memory>

CFileImport::CFileImport(CKuvo& kuvo, CBildArray& liste, ImportUmgebung umgebung)
    : m_kuvo(kuvo)
    , m_liste(liste)
    , m_umgebung(std::move(umgebung))
{
}

void CFileImport::Import(QWidget* pParent)
{
    // Tested before the file dialog so that nobody picks a file in vain; ImportPaar tests again
    // because it can be called directly.
    if (!m_kuvo.IsOpen() || m_kuvo.IsReadOnly())
        return;
    if (!m_kuvo.IsDuplikate()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_IMPORT_NICHT_GEEIGNET, { m_kuvo.GetName() });
        return;
    }
    QString strPfad;
    if (FileDialogs::DlgFileOpen(strPfad, QStringLiteral("Korvinax Exportdatei (*.krx)|*.krx||"), 1, pParent)
        != 1)
        return;
    ImportPaar(strPfad);
}

CBildImport::Ergebnis CFileImport::ImportPaar(const QString& strGewaehlt)
{
    CBildImport::Ergebnis ergebnis;
    if (!m_kuvo.IsOpen() || m_kuvo.IsReadOnly())
        return ergebnis;
    if (!m_kuvo.IsDuplikate()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_IMPORT_NICHT_GEEIGNET, { m_kuvo.GetName() });
        return ergebnis;
    }
    QString strText;
    QString strDaten;
    if (!CAustauschPaar::PaarVonWahl(strGewaehlt, strText, strDaten))
        return ergebnis;

    CAustauschPaar paar;
    QString strFehlerPfad;
    QString strFehler;
    if (!paar.Oeffnen(strText, strDaten, strFehlerPfad, strFehler)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_NICHT_OEFFNEN, { strFehlerPfad, strFehler });
        return ergebnis;
    }
    // The whole text file is walked before anything is stored: a damaged pair stores nothing.
    qint32 nAnzahl = 0;
    QList<qint64> positionen;
    bool bAbgeschnitten = false;
    // The heads come first and supply `nAnzahl`; only if they pass does the walk fill
    // `positionen`, the list that later decides how many records are prepared.
    if (!paar.KoepfePruefen(nAnzahl) || !paar.Durchsuchen(positionen, bAbgeschnitten)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_PAAR_FALSCHES_FORMAT, { strText, strDaten });
        return ergebnis;
    }

    CRueckmeldung& rueck = Rueckmeldung();
    // Cleared before the first line is added, so lines of an earlier run do not mix in. A cut-off
    // file is no refusal: its line comes first and the records found are still imported.
    rueck.FehlerListeLeeren();
    if (bAbgeschnitten)
        rueck.AddFehlerZeile(StringTable::format(Res::IDS_PAAR_ABGESCHNITTEN, { strText }));

    const QString strVerzeichnis = CUtilPfad::AddSeparator(m_kuvo.GetVerzeichnis());
    // `n` counts from 0 and the messages from 1: index 0 is reported as picture 1.
    const CBildImport::Vorbereiter vorbereiten = [&](int n) {
        CBildImport::Vorbereitet v;
        const int nBild = n + 1;
        QByteArray record;
        auto eintrag = std::make_shared<BILDDATEN_EINTRAG>();
        ClearBildDatenEintrag(eintrag.get());
        // The origin is known only after unpacking, so this message and the next pass an empty
        // text in its place.
        if (!paar.LeseRecord(positionen[n], record)) {
            rueck.AddFehlerZeile(
                StringTable::format(Res::IDS_PAAR_LESEFEHLER, { nBild, QString(), paar.TextPfad() }));
            return v;
        }
        const ExportBildFehler fehler = CUtilExport::UnpackExportBild(record, *eintrag);
        QString strExt;
        // The extension is read only from a record that unpacked without error.
        if (fehler != ExportBildFehler::Ok || !CUtilExport::GetExportBildDateiText(record, strExt)) {
            rueck.AddFehlerZeile(StringTable::format(Res::IDS_PAAR_BILD_GRUND,
                { nBild, QString(), StringTable::load(CUtilExport::GetExportBildFehlerStringId(fehler)) }));
            return v;
        }
        // Set before the remaining checks, so a record that fails from here on still returns its
        // name.
        v.strName = StringTable::format(Res::IDS_PAAR_BILD_NAME, { nBild, eintrag->Herkunft });
        // The extension names a file in the database folder: nothing but a plain one.
        if (!CAustauschPaar::IstErlaubteExtension(strExt)) {
            rueck.AddFehlerZeile(
                StringTable::format(Res::IDS_PAAR_EXTENSION, { nBild, eintrag->Herkunft, strExt }));
            return v;
        }
        // Automatic removal is off because the file must outlive this object: the import picks it
        // up by name. Once it is open, a failure below has to delete it explicitly.
        QTemporaryFile datei(ImportReste::paarVorlage(strVerzeichnis, strExt));
        datei.setAutoRemove(false);
        if (!datei.open()) {
            rueck.AddFehlerZeile(StringTable::format(Res::IDS_PAAR_FILEIMPORT,
                { StringTable::format(
                    Res::IDS_PAAR_BILD_GRUND, { nBild, eintrag->Herkunft, datei.errorString() }) }));
            return v;
        }
        const QString strDatei = datei.fileName();
        QString strGrund;
        qint64 nGroesse = 0;
        const CAustauschPaar::Eintrag ergebnisEintrag = paar.KopiereEintrag(
            CUtilExport::GetExportBildDatenPosition(record), datei, strGrund, &nGroesse);
        // A good copy alone is not enough, as buffered bytes can still fail to reach the disk.
        // close() returns no result, hence the separate flush.
        const bool bGeschlossen = datei.flush();
        datei.close();
        if (ergebnisEintrag != CAustauschPaar::Eintrag::Ok || !bGeschlossen) {
            QFile::remove(strDatei);
            // The default branch also takes a copy that ended with Ok but whose flush failed.
            switch (ergebnisEintrag) {
            case CAustauschPaar::Eintrag::Ausserhalb:
                rueck.AddFehlerZeile(StringTable::format(
                    Res::IDS_PAAR_AUSSERHALB, { nBild, eintrag->Herkunft, paar.DatenPfad() }));
                break;
            case CAustauschPaar::Eintrag::ZuGross:
                rueck.AddFehlerZeile(StringTable::format(
                    Res::IDS_PAAR_ZU_GROSS, { nBild, eintrag->Herkunft, QString::number(nGroesse) }));
                break;
            case CAustauschPaar::Eintrag::Lesefehler:
                rueck.AddFehlerZeile(
                    StringTable::format(Res::IDS_PAAR_LESEFEHLER, { nBild, eintrag->Herkunft, strGrund }));
                break;
            default:
                rueck.AddFehlerZeile(StringTable::format(Res::IDS_PAAR_FILEIMPORT,
                    { StringTable::format(
                        Res::IDS_PAAR_BILD_GRUND, { nBild, eintrag->Herkunft, strGrund }) }));
                break;
            }
            return v;
        }
        // File and entry are set together and only here, after every check has passed.
        v.strDatei = strDatei;
        v.pEintrag = std::move(eintrag);
        return v;
    };

    CBildImport import(m_kuvo, m_liste, m_umgebung);
    import.SetBatchGroesse(m_nBatch);
    import.SetThreads(m_nThreads);
    // The number of positions bounds the indexes given to `vorbereiten`; the count from the heads
    // travels separately.
    return import.ImportVorbereitet(
        int(positionen.size()), vorbereiten, nAnzahl, StringTable::load(Res::IDS_PAAR_NICHT_IMPORTIERT));
}
