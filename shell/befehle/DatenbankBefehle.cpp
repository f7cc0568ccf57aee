/*
 * Runs the main window's database commands and keeps their handlers in the frame's command map.
 * The constructor attaches the commands that need nothing from a library; the setters store a
 * function handed in from outside and attach or detach the matching handler with it. A fired
 * command comes back through the map into a method here, which checks its preconditions and then
 * calls the stored function or the core. Three commands also have an enable rule here, which
 * counts only while a handler is attached. Every handler captures this object, so the destructor
 * takes them all out, and the map must still exist then.
 */
#include "shell/befehle/DatenbankBefehle.h"
#include "ui/anschluss/RahmenDienste.h"

#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/exchange/ExportBild.h"
#include "core/image/BildEigenschaftDatei.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "core/services/DocumentServices.h"
#include "core/services/ViewHints.h"
#include "resources/BefehlsIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/befehle/BefehlsRegeln.h"
#include "shell/befehle/DatenbankInfo.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/doc/KorvinaxRahmen.h"
#include "ui/dragdrop/MyDataSource.h"
#include "ui/frame/CmdUI.h"
#include "ui/frame/CommandMap.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace {

// The ids SetzeDialog accepts; it ignores any other without a word. A new plain dialog command has
// to be added here and to the destructor's list.
bool istEinfacherDialog(unsigned nID)
{
    switch (int(nID)) {
    case Res::ID_DATENBANK_TESTEN:
    case Res::ID_ALLE_DATENBANKEN:
    case Res::ID_DATENBANKEN_ARCHIVIEREN:
    case Res::ID_EXTERNE_DB_IMPORTIEREN:
    case Res::ID_EXTERNE_DB_VERKNUEPFEN:
    case Res::ID_IMPORT_DATEI:
        return true;
    default:
        return false;
    }
}

// The ids whose dialog, once confirmed, is followed by selecting the database anew (see Auswahl).
bool istAuswahlDialog(unsigned nID)
{
    return nID == unsigned(Res::ID_DATENBANKVERWALTUNG) || nID == unsigned(Res::ID_DATENBANK_AUSWAEHLEN);
}

// Empty without a clipboard, without data or without this format; the caller treats all three
// alike, as nothing to do.
QByteArray zwischenablageDaten()
{
    const QClipboard* pClipboard = QGuiApplication::clipboard();
    const QMimeData* pDaten = pClipboard ? pClipboard->mimeData() : nullptr;
    return pDaten ? pDaten->data(QLatin1String(CMyDataSource::MIME_EXPORTBILDER)) : QByteArray();
}

// Asks only for the format and does not fetch the data, because the enable rule calls this again
// and again.
bool zwischenablageHatFormat()
{
    const QClipboard* pClipboard = QGuiApplication::clipboard();
    const QMimeData* pDaten = pClipboard ? pClipboard->mimeData() : nullptr;
    return pDaten && pDaten->hasFormat(QLatin1String(CMyDataSource::MIME_EXPORTBILDER));
}

} // namespace

CDatenbankBefehle::CDatenbankBefehle(CKorvinaxDoc& dokument, CCommandMap& befehle, Anschluss anschluss)
    : m_dokument(dokument)
    , m_befehle(befehle)
    , m_anschluss(std::move(anschluss))
{
    // What needs no library: at once.
    Setze(Res::ID_DATENBANK_REPARIEREN, true, &CDatenbankBefehle::Reparieren);
    Setze(Res::ID_EXPORT_BILDEIGENSCHAFTEN, true, &CDatenbankBefehle::EigenschaftenExportieren);
    Setze(Res::ID_IMPORT_BILDEIGENSCHAFTEN, true, &CDatenbankBefehle::EigenschaftenImportieren);

    // The rows whose rule is this object's: off while the library has not attached what they need.
    const auto regel = [this](unsigned nID, bool (CDatenbankBefehle::*pRegel)() const) {
        // The map is asked for the handler at each update, not once here, so a library attaching
        // or detaching later needs no new registration. Without a handler the rule itself is not
        // evaluated.
        m_befehle.OnUpdateCommandUI(nID, [this, nID, pRegel](CCmdUI& cmdUI) {
            cmdUI.Enable(m_befehle.HasCommand(nID) && (this->*pRegel)());
        });
    };
    regel(Res::ID_IMPORT_BILDEIGENSCHAFTEN, &CDatenbankBefehle::PropsImportErlaubt);
    regel(Res::ID_AUSGEWAEHLTE_IMPORTIEREN, &CDatenbankBefehle::AusgewaehlteErlaubt);
    regel(Res::ID_UEBERSCHREIBEN_ZWISCHENABLAGE, &CDatenbankBefehle::UeberschreibenErlaubt);
}

CDatenbankBefehle::CDatenbankBefehle(CKorvinaxDoc& dokument, CCommandMap& befehle)
    : CDatenbankBefehle(dokument, befehle, Anschluss {})
{
}

// The first list must name every id that the constructor or a setter can attach, the second every
// id given to the rule lambda in the constructor. An id left out would keep a handler with a
// dangling pointer.
CDatenbankBefehle::~CDatenbankBefehle()
{
    // The map may outlive this object (the frame's members die in any order): no handler
    // may point at it afterwards.
    for (const unsigned nID : { Res::ID_DATENBANK_REPARIEREN, Res::ID_EXPORT_BILDEIGENSCHAFTEN,
             Res::ID_IMPORT_BILDEIGENSCHAFTEN, Res::ID_AUSGEWAEHLTE_IMPORTIEREN,
             Res::ID_UEBERSCHREIBEN_ZWISCHENABLAGE, Res::ID_DATENBANK_INFO, Res::ID_DATENBANKVERWALTUNG,
             Res::ID_DATENBANK_AUSWAEHLEN, Res::ID_EXTERNE_DB_SUCHEN, Res::ID_IMPORT_TEXTDATEI,
             Res::ID_DATENBANK_TESTEN, Res::ID_ALLE_DATENBANKEN, Res::ID_DATENBANKEN_ARCHIVIEREN,
             Res::ID_EXTERNE_DB_IMPORTIEREN, Res::ID_EXTERNE_DB_VERKNUEPFEN, Res::ID_IMPORT_DATEI }) {
        m_befehle.OnCommand(nID, {});
    }
    for (const unsigned nID : { Res::ID_IMPORT_BILDEIGENSCHAFTEN, Res::ID_AUSGEWAEHLTE_IMPORTIEREN,
             Res::ID_UEBERSCHREIBEN_ZWISCHENABLAGE })
        m_befehle.OnUpdateCommandUI(nID, {});
}

// ---- attaching ----------------------------------------------------------------------------

void CDatenbankBefehle::Setze(unsigned nID, bool bDa, void (CDatenbankBefehle::*pBefehl)())
{
    if (bDa)
        m_befehle.OnCommand(nID, [this, pBefehl] { (this->*pBefehl)(); });
    else
        m_befehle.OnCommand(nID, {});
}

// Like Setze, but the handler also carries its id, so that one method can serve several commands
// and find the right dialog by it.
void CDatenbankBefehle::SetzeMitId(unsigned nID, bool bDa, void (CDatenbankBefehle::*pBefehl)(unsigned))
{
    if (bDa)
        m_befehle.OnCommand(nID, [this, nID, pBefehl] { (this->*pBefehl)(nID); });
    else
        m_befehle.OnCommand(nID, {});
}

void CDatenbankBefehle::SetzeDialog(unsigned nID, Dialog dialog)
{
    if (!istEinfacherDialog(nID))
        return;
    // Read before the move: afterwards the parameter's state is unspecified and could no longer
    // tell whether a dialog was given.
    const bool bDa = bool(dialog);
    m_dialoge.insert(nID, std::move(dialog));
    // The file import has conditions to check before its dialog opens, so it gets a method of its
    // own; the other dialogs open directly.
    if (nID == unsigned(Res::ID_IMPORT_DATEI))
        Setze(nID, bDa, &CDatenbankBefehle::DateiImport);
    else
        SetzeMitId(nID, bDa, &CDatenbankBefehle::EinfacherDialog);
}

void CDatenbankBefehle::SetzeAuswahlDialog(unsigned nID, OkDialog dialog)
{
    if (!istAuswahlDialog(nID))
        return;
    const bool bDa = bool(dialog);
    m_auswahl.insert(nID, std::move(dialog));
    SetzeMitId(nID, bDa, &CDatenbankBefehle::Auswahl);
}

void CDatenbankBefehle::SetzeExterneSuche(ExterneSuche suche)
{
    m_externeSuche = std::move(suche);
    // The member is tested, not the parameter, which has been moved from. An empty function
    // detaches the command; the setters below work the same way.
    Setze(Res::ID_EXTERNE_DB_SUCHEN, bool(m_externeSuche), &CDatenbankBefehle::ExterneDatenbank);
}

void CDatenbankBefehle::SetzeInfoDialog(InfoDialog dialog)
{
    m_info = std::move(dialog);
    Setze(Res::ID_DATENBANK_INFO, bool(m_info), &CDatenbankBefehle::Info);
}

void CDatenbankBefehle::SetzeImportBilder(ImportBilder import)
{
    m_import = std::move(import);
    Setze(Res::ID_AUSGEWAEHLTE_IMPORTIEREN, bool(m_import), &CDatenbankBefehle::AusgewaehlteImportieren);
}

void CDatenbankBefehle::SetzeUeberschreiben(Ueberschreiben ueberschreiben)
{
    m_ueberschreiben = std::move(ueberschreiben);
    Setze(Res::ID_UEBERSCHREIBEN_ZWISCHENABLAGE, bool(m_ueberschreiben),
        &CDatenbankBefehle::UeberschreibenAusZwischenablage);
}

void CDatenbankBefehle::SetzeTextImport(Fabrik fabrik)
{
    m_textImport = std::move(fabrik);
    Setze(Res::ID_IMPORT_TEXTDATEI, bool(m_textImport), &CDatenbankBefehle::TextImport);
}

// ---- helpers ------------------------------------------------------------------------------

QWidget* CDatenbankBefehle::Rahmen() const
{
    // Null without frame services; the dialogs then get no parent.
    return m_anschluss.pRahmen ? m_anschluss.pRahmen->Rahmen() : nullptr;
}

// The frame services decide when present, else the document's own frame; with neither, the answer
// is no.
bool CDatenbankBefehle::IstEinzelbild() const
{
    if (m_anschluss.pRahmen)
        return m_anschluss.pRahmen->IstEinzelbild();
    const IKorvinaxRahmen* pRahmen = m_dokument.GetRahmen();
    return pRahmen && pRahmen->IsEinzelbildAnzeige();
}

void CDatenbankBefehle::Hinweis(int nHint)
{
    m_dokument.UpdateAllViews(nullptr, nHint);
}

// A closed database counts as read-only, so one check covers both cases for the commands that
// write.
bool CDatenbankBefehle::NurLesen() const
{
    const CKuvo& kuvo = *m_dokument.GetKuvo();
    return !kuvo.IsOpen() || kuvo.IsReadOnly();
}

// ---- the commands -------------------------------------------------------------------------

void CDatenbankBefehle::Reparieren()
{
    if (NurLesen())
        return;
    // Pending text edits must reach the database before it is checked and compacted.
    Hinweis(ViewHint::TEXTE_SPEICHERN);
    // The core reports what it found and did. On the pump: the check and the compaction
    // hold the database, so no command or drop may start while they run; the question and
    // the error list they show take input as boxes opened during a run do.
    LongOperationPump pumpe;
    pumpe.run([&] { m_dokument.GetKuvo()->RepairAndCompact(); });
}

void CDatenbankBefehle::Info()
{
    if (!m_info)
        return;
    // Without frame services this is null even when IstEinzelbild reports single-picture mode
    // through the document's frame, so the flag does not promise a picture.
    CBild* pEinzelbild = m_anschluss.pRahmen ? m_anschluss.pRahmen->Einzelbild() : nullptr;
    m_info(CDatenbankInfo::Fuellen(m_dokument, IstEinzelbild(), pEinzelbild), Rahmen());
}

void CDatenbankBefehle::EinfacherDialog(unsigned nID)
{
    // A copy, so the function stays alive while its dialog runs even if SetzeDialog replaces the
    // entry meanwhile. An id without an entry gives an empty one.
    const Dialog dialog = m_dialoge.value(nID);
    if (!dialog)
        return;
    if (nID == unsigned(Res::ID_DATENBANKEN_ARCHIVIEREN)) {
        CSignal sig("CMainFrame::OnDbArchiv", __FILE__, __LINE__);
        dialog(Rahmen());
        return;
    }
    dialog(Rahmen());
}

void CDatenbankBefehle::Auswahl(unsigned nID)
{
    const OkDialog dialog = m_auswahl.value(nID);
    // A cancelled dialog returns false and leaves the current database as it is.
    if (dialog && dialog(Rahmen()))
        CKuvo::SelectDatenbank();
}

void CDatenbankBefehle::ExterneDatenbank()
{
    if (!m_externeSuche)
        return;
    const ExterneWahl wahl = m_externeSuche(Rahmen());
    // Only modes 1 and 2 go on. A confirmed result with mode 3, say, returns here, before the
    // external path is touched.
    if (wahl.nErgebnis == 0 || (wahl.nModus != 1 && wahl.nModus != 2))
        return;
    // The folder is opened by the new document's first opening only; afterwards the
    // registry's current database is the one to open again.
    CKuvo::SetExternPfad(wahl.strOrdner, wahl.bReadOnly);
    if (m_anschluss.pRahmen)
        m_anschluss.pRahmen->NeuesDokument();
    else if (IKorvinaxRahmen* pRahmen = m_dokument.GetRahmen())
        pRahmen->NeuesDokument();
    CKuvo::SetExternPfad(QString(), false);
    // Both modes open the folder; mode 2 also fills the list. This must come after the new
    // document, whose opening decides which database is read.
    if (wahl.nModus == 2)
        m_dokument.LadenUndAnzeigen(true);
}

void CDatenbankBefehle::DateiImport()
{
    CKuvo& kuvo = *m_dokument.GetKuvo();
    if (NurLesen())
        return;
    // Checked before the dialog, so the user learns that this database is unsuitable before
    // choosing any files.
    if (!kuvo.IsDuplikate()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_IMPORT_NICHT_GEEIGNET, { kuvo.GetName() });
        return;
    }
    const Dialog dialog = m_dialoge.value(Res::ID_IMPORT_DATEI);
    if (dialog)
        dialog(Rahmen());
}

void CDatenbankBefehle::TextImport()
{
    CSignal sig("CDatenbankBefehle::TextImport", __FILE__, __LINE__);
    if (!m_textImport)
        return;
    const std::unique_ptr<ITextImport> pLeser = m_textImport(Rahmen());
    if (!pLeser)
        return;
    // The number of sections read; zero or less ends the command before any import or question.
    const int nAbschnitte = pLeser->ReadTextdatei();
    if (nAbschnitte <= 0)
        return;
    // What reading the file met is shown before anything is imported.
    Rueckmeldung().ZeigeFehlerListe();
    if (m_anschluss.pRahmen)
        m_anschluss.pRahmen->NeuZeichnen();

    QStringList dateien;
    CBildDatenArray daten;
    if (pLeser->GetAnzahlBilddateien() > 0) {
        // Each section may add to both lists: three sections give calls with 0, 1 and 2. The file
        // list can still be empty afterwards, hence the check before the import.
        for (int i = 0; i < nAbschnitte; ++i)
            pLeser->MakeImportEintrag(i, dateien, daten);
        if (m_import && !dateien.isEmpty()) {
            const IMPORTOPTION option; // keep the file type, no pixel-area limits
            m_import(dateien, &option, &daten);
        }
        daten.DeleteAll();
    } else if (ProgMessageBox(CRueckmeldung::ART_JA_NEIN, Res::IDS_KEINE_BILDER_ZUM_IMPORT)
        == CRueckmeldung::IDYES) {
        pLeser->UpdateBilder();
    }
    // The closing call, with -1 in place of a section index. It is made after either branch, also
    // when the user answered no, and after the entries were cleared.
    pLeser->MakeImportEintrag(-1, dateien, daten);

    // Read only now, because the import or the update may have changed the list.
    const qsizetype nListe = m_dokument.GetBilder().GetSize();
    if (m_anschluss.pRahmen)
        m_anschluss.pRahmen->SetzePaneAnzahl(nListe);
    else
        Rueckmeldung().ShowFoundCount(nListe);
    if (m_anschluss.pRahmen)
        m_anschluss.pRahmen->SetzePaneMarkiert(m_dokument.GetAnzahlMarkiert());
}

// Collects the selected pictures that are not yet records of the open database, in list order.
// File paths and entries are added in pairs, so index i means the same picture in both lists.
void CDatenbankBefehle::SammleFremdeBilder(
    const CKorvinaxDoc& dokument, QStringList& dateien, CBildDatenArray& daten)
{
    for (const CBild* pBild : dokument.GetBilder()) {
        if (!(pBild->m_nFlags & CBild::FLAG_SELECTED))
            continue;
        // Key 0 means not stored anywhere, and an empty database key means the open database. Key
        // 7 with an empty database key is skipped; key 7 with another database's key, or key 0, is
        // taken.
        if (pBild->m_nKey != 0 && pBild->GetText(CBild::TEXT_DBKEY).isEmpty())
            continue; // a record of the open database already
        auto pEintrag = std::make_unique<BILDDATEN_EINTRAG>();
        ClearBildDatenEintrag(pEintrag.get());
        pEintrag->Beschreibung = pBild->GetText(CBild::TEXT_BESCHREIBUNG);
        pEintrag->Herkunft = pBild->GetText(CBild::TEXT_HERKUNFT);
        pEintrag->Such1 = pBild->GetText(CBild::TEXT_SUCH1);
        pEintrag->Such2 = pBild->GetText(CBild::TEXT_SUCH2);
        pEintrag->Bemerkung = pBild->GetText(CBild::TEXT_BEMERKUNG);
        pEintrag->Memo1 = pBild->GetText(CBild::TEXT_MEMO1);
        pEintrag->Datum = pBild->m_Datum;
        pEintrag->Sort = pBild->m_nSort;
        // This is the picture's stored mark, a different flag from the selection tested above.
        pEintrag->Markiert = (pBild->m_nFlags & CBild::FLAG_MARKED) ? 1 : 0;
        dateien.append(pBild->GetBildPath());
        daten.Add(std::move(pEintrag));
    }
}

void CDatenbankBefehle::AusgewaehlteImportieren()
{
    if (!m_import)
        return;
    QStringList dateien;
    CBildDatenArray daten;
    SammleFremdeBilder(m_dokument, dateien, daten);
    // A null option, unlike the text import, which passes its own. The entries live only until
    // this method returns.
    if (!dateien.isEmpty())
        m_import(dateien, nullptr, &daten);
}

void CDatenbankBefehle::EigenschaftenExportieren()
{
    CBild* pBild = m_dokument.GetErstesMarkiertesBild();
    if (!pBild)
        return;
    // Remembered so that only a bitmap loaded here is freed at the end; one that was already in
    // memory stays for whoever uses it.
    const bool bGeladen = pBild->GetBitmap() != nullptr;
    if (!pBild->MakeBitmap())
        return;
    QString strPfad;
    LongOperationPump pumpe;
    pumpe.run([&] { CBildEigenschaftDatei::WriteBildPropertyFile(strPfad, pBild->GetBitmap()); });
    if (!bGeladen)
        pBild->FreeBitmap();
}

void CDatenbankBefehle::EigenschaftenImportieren()
{
    if (NurLesen())
        return;
    CBild* pBild = m_dokument.GetErstesMarkiertesBild();
    if (!pBild)
        return;
    const bool bGeladen = pBild->GetBitmap() != nullptr;
    if (!pBild->MakeBitmap())
        return;
    QString strPfad;
    // The items go into the bitmap held by the picture; the picture file itself is
    // written only where the user chooses now.
    int nGelesen = CBildEigenschaftDatei::LESEN_ABBRUCH;
    LongOperationPump pumpe;
    pumpe.run([&] {
        nGelesen = CBildEigenschaftDatei::ReadBildPropertyFile(
            strPfad, const_cast<GdiBitmap*>(pBild->GetBitmap()));
    });
    if (nGelesen == CBildEigenschaftDatei::LESEN_OK) {
        QString strZiel;
        if (m_anschluss.bildSpeichernDialog) {
            strZiel = m_anschluss.bildSpeichernDialog();
        } else if (IBildDokument* pDokument = DocumentServices::current().pictureDocument) {
            bool bMitEigenschaften = true;
            strZiel = pDokument->DlgBildSave(bMitEigenschaften);
        }
        // Cancelled: nothing to write (an empty path would ask again).
        if (!strZiel.isEmpty())
            pBild->SaveAs(strZiel, true, false);
    }
    // Only after SaveAs, since the properties just read exist in this bitmap alone until they are
    // written.
    if (!bGeladen)
        pBild->FreeBitmap();
}

void CDatenbankBefehle::UeberschreibenAusZwischenablage()
{
    if (NurLesen() || !m_ueberschreiben)
        return;
    // Stores pending edits first, so that a later store of old text cannot undo the overwriting.
    Hinweis(ViewHint::TEXTE_SPEICHERN);
    const QByteArray block
        = m_anschluss.zwischenablage ? m_anschluss.zwischenablage() : zwischenablageDaten();
    if (block.isEmpty())
        return;
    // Bytes from another program: only the core's reader looks at counts and lengths.
    QStringList pfade;
    CBildDatenArray eintraege;
    const ExportBildFehler fehler = CUtilExport::UnpackExportBilderBlock(block, pfade, eintraege);
    if (fehler != ExportBildFehler::Ok) {
        ProgMessageBox(
            CRueckmeldung::ART_FEHLER, CUtilExport::GetExportBildFehlerStringId(fehler), { QString() });
        return;
    }
    // A block can be well formed and still hold no picture. The path check comes first, so the
    // entry is asked for only when there is a path.
    if (pfade.isEmpty() || !eintraege.GetAt(0))
        return;
    // Only the first picture is used: of a block with three, the other two are ignored. The entry
    // is passed by dereferencing the local array, which is freed on return.
    m_ueberschreiben(pfade.first(), *eintraege.GetAt(0));
}

// ---- rules --------------------------------------------------------------------------------

bool CDatenbankBefehle::PropsImportErlaubt() const
{
    // The shared Props rule decides on the picture, and the database must be writable as well; the
    // table's rule alone would not ask for that here.
    CBild* pEinzelbild = m_anschluss.pRahmen ? m_anschluss.pRahmen->Einzelbild() : nullptr;
    const REGEL_ZUSTAND z = CBefehlsRegeln::ZustandVon(m_dokument, IstEinzelbild(), pEinzelbild, false);
    return !z.bNurLesen && CBefehlsRegeln::Erfuellt(Regel::Props, z);
}

bool CDatenbankBefehle::AusgewaehlteErlaubt() const
{
    // The kept count first: without a selection no walk on an idle tick.
    return m_dokument.GetKuvo()->IsOpen() && m_dokument.GetAnzahlMarkiertGehalten() > 0
        && m_dokument.GetAnzahlMarkiertFremd() > 0;
}

bool CDatenbankBefehle::UeberschreibenErlaubt() const
{
    const CKuvo& kuvo = *m_dokument.GetKuvo();
    if (!kuvo.IsOpen() || kuvo.IsReadOnly())
        return false;
    // There must be exactly one target: the picture shown alone, or a single selected one. None or
    // two selected disables the command.
    if (!IstEinzelbild() && m_dokument.GetAnzahlMarkiertGehalten() != 1)
        return false;
    // Only the presence of the format counts here. Whether the block can be read shows when the
    // command runs, which then reports the error.
    return m_anschluss.zwischenablageHatFormat ? m_anschluss.zwischenablageHatFormat()
                                               : zwischenablageHatFormat();
}
