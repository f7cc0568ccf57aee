/*
 * Reads an exported text file into m_info and uses its sections in one of two ways. ReadTextdatei
 * asks for the file, and Lesen parses it, lists what is wrong with it and returns the number of
 * sections. After that MakeImportEintrag turns single sections into a picture path and a data
 * entry for an import, while UpdateBilder writes the texts into pictures the database already
 * holds. Both work on the sections left in m_info, so Lesen has to come first.
 */
#include "export/TextImport.h"

#include "core/db/Kuvo.h"
#include "core/db/TexteSchreiber.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/exchange/ExportBild.h"
#include "core/ini/IniFile.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "export/ExportIds.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

/// The picture key of a section ("Pkey", signed 64-bit decimal as the export writes it); 0
/// when it has none or it does not read as a number.
qint64 TiPkey(const TEXTDATEI_SEKTION& sektion)
{
    // The first matching key decides: if its value is not a number the result is 0, even when a
    // later key would be readable. UpdateBilder takes 0 as a section it cannot assign. keys and
    // werte run in parallel, so one index serves both.
    for (qsizetype i = 0; i < sektion.keys.size(); ++i) {
        const QString& strKey = sektion.keys[i];
        // The export's own spelling matches at once; no other length can match.
        if (strKey.size() != 4
            || (strKey != u"Pkey"_s && strKey.compare(u"Pkey"_s, Qt::CaseInsensitive) != 0))
            continue;
        bool bOk = false;
        const qint64 n = sektion.werte[i].trimmed().toLongLong(&bOk);
        return bOk ? n : 0;
    }
    return 0;
}

} // namespace

CTextImport::CTextImport(CKuvo* pKuvo, QWidget* pParent)
    : m_pKuvo(pKuvo)
    , m_pParent(pParent)
{
}

CTextImport::~CTextImport() = default;

int CTextImport::ReadTextdatei()
{
    CMyWaitCursor warten;
    QString strOrdner;
    if (const PrivateProfile* pIni = CIniFile::ProgramProfile())
        strOrdner = CIniFile::GetString(*pIni, SettingsKeys::ExportTextdatei::Zielverzeichnis);
    strOrdner = QDir::fromNativeSeparators(strOrdner);
    // An empty folder gets no slash, otherwise the suggested path would point to the root
    // directory.
    if (!strOrdner.isEmpty() && !strOrdner.endsWith(u'/'))
        strOrdner += u'/';
    QString strPfad = strOrdner + QString::fromUtf16(CTextdatei::DATEINAME);
    // strPfad goes in as the suggestion and is then passed on to Lesen. A dialog that does not end
    // with 1 gives 0, the same result as a file without sections.
    if (FileDialogs::DlgFileOpen(strPfad, u"Korvinax Exportdatei (*.txt)|*.txt||"_s, -1, m_pParent) != 1)
        return 0;
    return Lesen(strPfad);
}

int CTextImport::Lesen(const QString& strPfad)
{
    CRueckmeldung& rueck = Rueckmeldung();
    const QFileInfo info(strPfad);
    if (info.fileName().size() <= 2)
        return 0;
    // Starting from an empty record drops the sections of an earlier file, even if opening this
    // one fails.
    m_info = TEXTDATEI_INFO();
    m_info.strBildOrdner = info.absolutePath() + u'/' + QString::fromUtf16(CTextdatei::BILD_ORDNER);
    m_info.strMiniOrdner = info.absolutePath() + u'/' + QString::fromUtf16(CTextdatei::MINI_ORDNER);
    rueck.FehlerListeLeeren();
    // A folder that does not exist counts as 0 files, which turns off the picture check below.
    m_info.nBilddateien
        = int(QDir(m_info.strBildOrdner).entryList(QDir::Files | QDir::Hidden | QDir::System).size());

    QFile datei(strPfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        rueck.AddFehlerZeile(StringTable::format(
            Res::IDS_DATEI_NICHT_OEFFNEN, { QDir::toNativeSeparators(strPfad), datei.errorString() }));
        return 0;
    }
    const QByteArray daten = datei.readAll();
    // A read error is only listed; the bytes that did arrive are still parsed.
    if (datei.error() != QFileDevice::NoError)
        rueck.AddFehlerZeile(StringTable::format(
            Res::IDS_LESEFEHLER_DATEI, { QDir::toNativeSeparators(strPfad), datei.errorString() }));
    if (CTextdatei::LeseZeilen(daten, m_info) == CTextdatei::Lesen::FalscheVersion)
        rueck.ProgMessageBox(CRueckmeldung::ART_FEHLER, StringTable::load(Res::IDS_FALSCHE_DATEIVERSION));

    // What the sections cannot give is listed now: the frame shows the list before it imports.
    QStringList fehler;
    for (const TEXTDATEI_SEKTION& sektion : std::as_const(m_info.sektionen)) {
        QString strTyp;
        CTextdatei::Pruefen(sektion, &strTyp, fehler);
        // With no picture files beside the text, a missing picture is not reported for every
        // section. UpdateBilder can still use such a file, since it works without picture files.
        if (m_info.nBilddateien > 0)
            CTextdatei::BildPfad(m_info, sektion.nNummer, strTyp, fehler);
    }
    for (const QString& strZeile : std::as_const(fehler))
        rueck.AddFehlerZeile(strZeile);
    // Sections with listed errors count as well, so the number is the range of indices for
    // MakeImportEintrag, not the number of entries it will produce.
    return int(m_info.sektionen.size());
}

// Adds at most one entry for a section. A negative index is the call to release the sections; an
// index past the end does nothing.
void CTextImport::MakeImportEintrag(int nIndex, QStringList& dateien, CBildDatenArray& daten)
{
    if (nIndex < 0) {
        m_info.sektionen.clear();
        return;
    }
    if (nIndex >= m_info.sektionen.size())
        return;
    const TEXTDATEI_SEKTION& sektion = m_info.sektionen[nIndex];
    auto pEintrag = std::make_unique<BILDDATEN_EINTRAG>();
    ClearBildDatenEintrag(pEintrag.get());
    QString strTyp;
    QStringList fehler; // listed already while the file was read
    CTextdatei::Uebernehmen(sektion, *pEintrag, &strTyp, fehler);
    const QString strPfad = CTextdatei::BildPfad(m_info, sektion.nNummer, strTyp, fehler);
    // The path and the entry are appended together or not at all, so the same index in dateien and
    // daten belongs to the same picture.
    if (strPfad.isEmpty())
        return;
    dateien.append(strPfad);
    daten.Add(std::move(pEintrag));
}

// Goes through the sections database by database inside one transaction, reads the stored picture,
// overlays the values of the section and hands it to the writer. A section that fails is noted and
// the run goes on, unless the writer reports itself locked or the progress is stopped.
void CTextImport::UpdateBilder()
{
    CRueckmeldung& rueck = Rueckmeldung();
    rueck.ResetAbbruch();
    CMyWaitCursor warten;
    if (!m_pKuvo)
        return;
    // Pointers are sorted instead of the sections, which leaves m_info in file order. They stay
    // valid only while m_info.sektionen is not changed.
    std::vector<const TEXTDATEI_SEKTION*> folge;
    folge.reserve(size_t(m_info.sektionen.size()));
    for (const TEXTDATEI_SEKTION& sektion : std::as_const(m_info.sektionen))
        folge.push_back(&sektion);
    // Brings the sections of one database together, without regard to case, and keeps file order
    // inside each group: "B", "a", "b" becomes "a", "B", "b".
    std::stable_sort(folge.begin(), folge.end(), [](const TEXTDATEI_SEKTION* a, const TEXTDATEI_SEKTION* b) {
        // Nearly all sections name one database: equal keys are told at once.
        if (a->strDatenbankPkey == b->strDatenbankPkey)
            return false;
        return a->strDatenbankPkey.compare(b->strDatenbankPkey, Qt::CaseInsensitive) < 0;
    });

    QStringList fehler;
    const auto melde
        = [&fehler](int nId, int nNummer) { fehler.append(StringTable::format(nId, { nNummer })); };
    {
        ProgressScope::Options optionen;
        optionen.pollEsc = true;
        optionen.waitCursor = &warten;
        ProgressScope fortschritt(
            qint64(folge.size()), StringTable::load(Res::IDS_MODIFIZIERE_TEXTE), optionen);
        if (!m_pKuvo->BeginTransaction())
            return;
        // The pictures the writer collected live until it has written them, with their
        // section numbers; the others go as soon as they are written.
        std::vector<std::pair<std::unique_ptr<CBild>, int>> notiert;
        // Declared after notiert and so destroyed before it, which means the collected pictures
        // outlive the writer.
        CTexteSchreiber schreiber(*m_pKuvo,
            CTexteSchreiber::ALLE | CTexteSchreiber::DATUM | CTexteSchreiber::SORT | CTexteSchreiber::ZUSATZ);
        qint64 nFertig = 0;
        for (const TEXTDATEI_SEKTION* pSektion : folge) {
            const qint64 nKey = TiPkey(*pSektion);
            // A section without a database or key is told apart from one whose picture cannot be
            // read: the two cases get different messages.
            if (pSektion->strDatenbankPkey.isEmpty() || nKey == 0) {
                melde(Res::IDS_UPDATE_SEKTION_UNMOEGLICH, pSektion->nNummer);
            } else if (std::unique_ptr<CBild> pBild = m_pKuvo->ReadBild(pSektion->strDatenbankPkey, nKey);
                       !pBild) {
                melde(Res::IDS_UPDATE_SEKTION_FEHLER, pSektion->nNummer);
            } else {
                // The stored record keeps what the file does not carry; every carried value
                // comes from the section, empty when the section does not name it.
                BILDDATEN_EINTRAG eintrag;
                // Clearing first is what makes a value empty when the section does not name it.
                ClearBildDatenEintrag(&eintrag);
                QStringList datumsFehler; // listed while the file was read
                CTextdatei::Uebernehmen(*pSektion, eintrag, nullptr, datumsFehler);
                // The texts in one go: each SetText would build the record's text store again.
                pBild->SetTexte({ { CBild::TEXT_BESCHREIBUNG, eintrag.Beschreibung },
                    { CBild::TEXT_HERKUNFT, eintrag.Herkunft }, { CBild::TEXT_SUCH1, eintrag.Such1 },
                    { CBild::TEXT_SUCH2, eintrag.Such2 }, { CBild::TEXT_BEMERKUNG, eintrag.Bemerkung },
                    { CBild::TEXT_MEMO1, eintrag.Memo1 }, { CBild::TEXT_SIGNATUR, eintrag.Signatur },
                    { CBild::TEXT_BESTELLNUMMER, eintrag.Bestellnummer },
                    { CBild::TEXT_BENUTZERNAME, eintrag.Benutzername },
                    { CBild::TEXT_ERFBEMERKUNG, eintrag.ErfBemerkung } });
                pBild->SetDatum(eintrag.Datum);
                pBild->SetErfDatum(eintrag.ErfDatum);
                // Only the groups named in the mask go from the entry to the picture; texts and
                // dates have been set above.
                CUtilExport::BildDatenEintragToBildMasked(eintrag,
                    CUtilExport::MASK_SORT | CUtilExport::MASK_MARKIERT | CUtilExport::MASK_THESAURUS
                        | CUtilExport::MASK_MEDIUM | CUtilExport::MASK_BILDTYP | CUtilExport::MASK_AUFNAHME
                        | CUtilExport::MASK_BEWERTUNG | CUtilExport::MASK_FOTOGRAF | CUtilExport::MASK_RECHTE,
                    *pBild);
                // The writer either writes a picture at once or keeps it for later. A count that
                // has grown after Schreiben shows that it kept this one, so pBild must move to
                // notiert instead of being destroyed at the end of this branch.
                const size_t nNotiertVorher = schreiber.AnzahlNotiert();
                if (!schreiber.Schreiben(*pBild, nullptr)) {
                    melde(Res::IDS_UPDATE_SEKTION_FEHLER, pSektion->nNummer);
                    // Ends only the loop; Abschliessen and the commit still follow for what was
                    // done before.
                    if (schreiber.Gesperrt())
                        break;
                } else if (schreiber.AnzahlNotiert() != nNotiertVorher) {
                    notiert.emplace_back(std::move(pBild), pSektion->nNummer);
                }
            }
            // Failed sections are counted too, so the progress reaches its total. A stop here is
            // no rollback: pictures already handled stay part of the transaction that is committed
            // below.
            if (!fortschritt.step(++nFertig))
                break;
        }
        // The section of a picture that could not be written, looked up once the first one is
        // named.
        std::unordered_map<const CBild*, int> nummerVon;
        // Has to run before the commit and while notiert still exists, because the collected
        // pictures are written here. The callback is given the picture that failed.
        schreiber.Abschliessen([&](CBild& bild, const QString&) {
            if (nummerVon.empty())
                for (const auto& [pBild, nNummer] : notiert)
                    nummerVon.emplace(pBild.get(), nNummer);
            const auto it = nummerVon.find(&bild);
            // A picture that is not in the map is reported with section number 0.
            melde(Res::IDS_UPDATE_SEKTION_FEHLER, it != nummerVon.end() ? it->second : 0);
        });
        m_pKuvo->CommitTransaction();
    }
    // The messages are handed over only after the block has closed, when the progress display is
    // gone and the transaction has ended.
    for (const QString& strZeile : std::as_const(fehler))
        rueck.AddFehlerZeile(strZeile);
    rueck.ZeigeFehlerListe();
}
