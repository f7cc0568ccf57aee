/*
 * Joins the administration library to the main window by registering handlers in the window's
 * command, database and settings interfaces. AttachAdmin gathers callbacks over the frame into
 * service bundles, builds a CAdminBefehle that keeps them, and lets Anschliessen register lambdas;
 * the dialogs and import objects themselves are created only when a handler runs. Many of the
 * lambdas hold `this` or the frame by reference, so the returned object and the frame must live as
 * long as the handlers can be called.
 */
#include "admin/AdminAnschluss.h"

#include "admin/BildImport.h"
#include "admin/DlgDatenbankTest.h"
#include "admin/DlgExterneDatenbankImportieren.h"
#include "admin/DlgExterneDatenbankVerknuepfen.h"
#include "admin/DlgExterneDatenbankenSuchen.h"
#include "admin/DlgKuvoAuswahl.h"
#include "admin/DlgLaufwerke.h"
#include "admin/DlgSchnappschuss.h"
#include "admin/FileImport.h"
#include "admin/ImportAnschluss.h"
#include "admin/ParamImport.h"
#include "core/db/Kuvo.h"
#include "core/exchange/BildDatenEintrag.h"
#include "core/ini/IniFile.h"
#include "core/util/UtilAudio.h"
#include "resources/BefehlsIds.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/DatenbankAnschluss.h"
#include "ui/anschluss/EinstellungenAnschluss.h"
#include "ui/anschluss/RahmenDienste.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

namespace {

// The drive dialog of the searches: its result replaces `strListe` on OK.
bool LaufwerkWahl(QWidget* pParent, QString& strListe)
{
    CDlgLaufwerke dlg(pParent);
    dlg.m_strVorgabe = strListe;
    // Any result but Accepted leaves the caller's list as it was, so a false return needs no
    // undoing.
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    strListe = dlg.m_strLaufwerke;
    return true;
}

} // namespace

// The initialisation order matters: m_umgebung copies import.umgebung before `import` is moved
// into m_befehl. `erfassung` is passed on without a move because m_scanner, initialised last,
// still reads its bitmap and eltern.
CAdminBefehle::CAdminBefehle(CKuvo& kuvo, CBildArray& liste, ImportDienste import, ErfassungDienste erfassung)
    : m_kuvo(kuvo)
    , m_liste(liste)
    , m_umgebung(import.umgebung)
    , m_bitmap(erfassung.bitmap)
    , m_befehl(kuvo, liste, std::move(import))
    , m_erfassung(kuvo, liste, erfassung)
    , m_wahl(AuswahlAnschluss())
    , m_scanner(kuvo, liste, erfassung.bitmap, erfassung.eltern)
{
}

CAdminBefehle::~CAdminBefehle() = default;

CDlgKuvoAuswahl::Anschluss CAdminBefehle::AuswahlAnschluss()
{
    CDlgKuvoAuswahl::Anschluss a;
    // The document is looked up on every call instead of being captured, so no stale pointer is
    // kept; when there is none, the choice is dropped silently.
    a.datenbankComboWaehlen = [](const QString& strKey) {
        if (IKuvoDokument* pDokument = CKuvo::GetDokument())
            pDokument->SelectDatenbankCombo(strKey);
    };
    return a;
}

void CAdminBefehle::Anschliessen(IBefehlsAnschluss& befehle, IDatenbankAnschluss& datenbank)
{
    ImportAnschliessen(befehle, m_befehl, m_erfassung);
    befehle.SetzeBefehl(Res::ID_SCANNER_QUELLE, [this] { m_scanner.OnScannerQuelle(); });
    befehle.SetzeBefehl(Res::ID_SCANNEN_DATENBANK, [this] { m_scanner.OnScannenDatenbank(); });
    befehle.SetzeBefehl(Res::ID_SCANNEN_DATEI, [this] { m_scanner.OnScannenDatei(); });
    // 32924 (F11): the screen capture; a single picture goes the bitmap store's way.
    befehle.SetzeDokumentDialog(Res::ID_SCHNAPPSCHUSS, [this](QWidget* pParent) {
        // The services are built anew for each opening, so they can be moved into the dialog
        // without emptying the members they come from.
        CDlgSchnappschuss::Dienste dienste;
        dienste.rahmen = pParent ? pParent->window() : nullptr;
        dienste.fromHBITMAP
            = [this](const QImage& bild, const QString& strHerkunft, int nQualitaet, const QString& strExt) {
                  // The store object is a temporary for one picture; only the three members it is
                  // built from last from one capture to the next.
                  return CBitmapSpeichern(m_kuvo, m_liste, m_bitmap)
                      .FromHBITMAP(bild, strHerkunft, nQualitaet, strExt);
              };
        dienste.istVollbild = m_bitmap.istVollbild;
        dienste.setzeVollbild = m_bitmap.setzeVollbild;
        CDlgSchnappschuss dlg(pParent, std::move(dienste));
        dlg.DoModal();
        // The result is false whether the dialog was accepted or cancelled, unlike the chooser
        // below, which reports OK as true.
        return false;
    });
    // 32881: the frame opens the chosen database after OK.
    datenbank.SetzeAuswahlDialog(Res::ID_DATENBANK_AUSWAEHLEN, [](QWidget* pParent) {
        CDlgKuvoAuswahl dlg(pParent, AuswahlAnschluss());
        return dlg.DoModal() == QDialog::Accepted;
    });
    // 32797: the test of the open database (enabled with WRITE by the frame).
    datenbank.SetzeDialog(Res::ID_DATENBANK_TESTEN, [this](QWidget* pParent) {
        CDlgDatenbankTest::Dienste dienste;
        dienste.pListe = &m_liste;
        dienste.hinweis = m_umgebung.hinweis;
        CDlgDatenbankTest dlg(pParent, m_kuvo, std::move(dienste));
        dlg.DoModal();
    });
    // 32927: the archive, compaction and test of many databases, one at a time.
    datenbank.SetzeDialog(Res::ID_DATENBANKEN_ARCHIVIEREN, [this](QWidget* pParent) {
        // m_archiv is handed over without a move because later openings, and the two
        // outside-database handlers below, read it again.
        CDlgArchiv dlg(pParent, m_kuvo, m_archiv);
        dlg.DoModal();
    });
    // 32925: the search for outside databases; the frame opens the chosen folder.
    datenbank.SetzeExterneSuche([this](QWidget* pParent) {
        CDlgExterneDatenbankenSuchen::Anschluss a;
        a.laufwerkWahl = &LaufwerkWahl;
        // This reads m_archiv when the handler runs, not at registration, so services set later
        // would still be picked up here.
        a.datenbankComboFuellen = m_archiv.datenbankComboFuellen;
        CDlgExterneDatenbankenSuchen dlg(pParent, std::move(a));
        IDatenbankAnschluss::ExterneWahl wahl;
        // Only nErgebnis tells OK (1) from anything else (0). The mode, folder and read-only flag
        // are filled after a cancel too, so a caller must look at nErgebnis first.
        wahl.nErgebnis = dlg.DoModal() == QDialog::Accepted ? 1 : 0;
        wahl.nModus = dlg.m_nModus;
        wahl.strOrdner = dlg.m_strGewaehlt;
        wahl.bReadOnly = dlg.IsReadOnly();
        return wahl;
    });
    // 32885: an outside database copied into a new own one (always enabled: it makes its own).
    datenbank.SetzeDialog(Res::ID_EXTERNE_DB_IMPORTIEREN, [this](QWidget* pParent) {
        CDlgExterneDatenbankImportieren::Anschluss a;
        a.datenbankComboFuellen = m_archiv.datenbankComboFuellen;
        CDlgExterneDatenbankImportieren dlg(pParent, std::move(a));
        // The import starts after the modal run has ended; the dialog object is still on the
        // stack, so its path field can be read then.
        if (dlg.DoModal() == QDialog::Accepted)
            dlg.ImportDatenbank(CDlgExterneDatenbankImportieren::ExternerOrdner(dlg.PfadFeld()->text()));
    });
    // 32936: every database below a folder linked for this run.
    datenbank.SetzeDialog(Res::ID_EXTERNE_DB_VERKNUEPFEN, [](QWidget* pParent) {
        CDlgExterneDatenbankVerknuepfen dlg(pParent);
        dlg.DoModal();
    });
    // 32840: the frame refuses a read-only or linking database before the pair is asked for.
    datenbank.SetzeDialog(Res::ID_IMPORT_DATEI,
        [this](QWidget* pParent) { CFileImport(m_kuvo, m_liste, m_umgebung).Import(pParent); });
    datenbank.SetzeImportBilder(
        [this](const QStringList& dateien, const IMPORTOPTION* pOption, const CBildDatenArray* pDaten) {
            // A new importer serves each call, so it carries no state from one run to the next.
            // Both pointers are passed through unchanged, null included.
            CBildImport(m_kuvo, m_liste, m_umgebung).ImportBilder(dateien, pOption, pDaten);
        });
    // The window has read the clipboard's first record; the overwrite asks before it writes.
    datenbank.SetzeUeberschreiben([this](const QString& strPfad, const BILDDATEN_EINTRAG& eintrag) {
        CBildDatenArray eintraege;
        // The array owns its entries through unique_ptr, while `eintrag` is only borrowed, so the
        // record is copied. One path thus goes with exactly one record.
        eintraege.Add(std::make_unique<BILDDATEN_EINTRAG>(eintrag));
        m_erfassung.ImportBilderBlock(QStringList { strPfad }, eintraege, CErfassung::UEBERSCHREIBEN);
    });
}

ImportUmgebung ImportUmgebungVon(IRahmenDienste& rahmen)
{
    ImportUmgebung umgebung;
    umgebung.hinweis = [&rahmen](int nHint) { rahmen.Hinweis(nHint); };
    umgebung.markierteAnzeigen = [&rahmen] { rahmen.PaneMarkiertAktualisieren(); };
    umgebung.titelProzent = [&rahmen](int nProzent) { rahmen.TitelProzent(nProzent); };
    // The input window is asked for once, here, and kept; the callbacks above ask the frame afresh
    // on each call.
    umgebung.eingabeFenster = rahmen.EingabeFenster();
    // This works in two stages: calling audioKopierer reads the profile once and returns the
    // copier for single files. The copier holds `param` by value, so its settings stay the same
    // for every file it copies, and a changed setting counts from the next call of audioKopierer.
    // Without a profile the default ImportParam is used.
    umgebung.audioKopierer = [] {
        PrivateProfile* pIni = CIniFile::ProgramProfile();
        const CUtilAudio::ImportParam param
            = pIni ? CUtilAudio::ReadImportParam(*pIni) : CUtilAudio::ImportParam {};
        return [param](const QString& strQuelle, const QString& strZiel) {
            CUtilAudio::CopyAudioFile(strQuelle, strZiel, param);
        };
    };
    return umgebung;
}

BitmapUmgebung BitmapUmgebungVon(IRahmenDienste& rahmen)
{
    BitmapUmgebung bitmap;
    // Pasting into a linking database, or with none open, asks where the picture goes.
    bitmap.speichernUnter = &CBitmapSpeichern::SpeichernUnterDialog;
    bitmap.einzelbild = [&rahmen] { return rahmen.IstEinzelbild(); };
    // This hint also carries the picture, wrapped in a HintObjekt, whereas the import's hint
    // passes the number alone.
    bitmap.hinweis = [&rahmen](int nHint, CBild* pBild) { rahmen.Hinweis(nHint, HintObjekt { pBild }); };
    bitmap.istVollbild = [&rahmen] { return rahmen.IstVollbild(); };
    bitmap.setzeVollbild = [&rahmen](bool bVollbild) { rahmen.SetzeVollbild(bVollbild); };
    bitmap.auswahlAnsEnde = [&rahmen] { rahmen.AuswahlAnsEnde(); };
    bitmap.panesAktualisieren = [&rahmen] { rahmen.PanesAktualisieren(); };
    return bitmap;
}

void VerknuepfeExterneDatenbankenBeimStart(const QString& strOrdner, const QString& strGruppe, bool bReadOnly)
{
    CDlgExterneDatenbankVerknuepfen dlg(nullptr);
    // InitDialog is called directly because DoModal never runs here. The fields are set after it,
    // so nothing it presets can replace the arguments, and Verknuepfen, which takes no parameters,
    // runs last.
    dlg.InitDialog();
    dlg.VerzeichnisFeld()->setText(strOrdner);
    dlg.OrdnerFeld()->setText(strGruppe);
    dlg.ReadOnly()->setChecked(bReadOnly);
    dlg.Verknuepfen();
}

void AttachAdminSeiten(IEinstellungenAnschluss& einstellungen)
{
    // The sheet receives a factory, not a page: each call creates a new CParamImport and returns
    // it as a raw pointer.
    einstellungen.SetzeSeite(ParamSeiten::SEITE_IMPORT,
        [](const ParamDienste& dienste, QWidget* pParent) { return new CParamImport(dienste, pParent); });
}

std::unique_ptr<CAdminBefehle> AttachAdmin(IRahmenDienste& rahmen, IBefehlsAnschluss& befehle,
    IDatenbankAnschluss& datenbank, IEinstellungenAnschluss& einstellungen, AdminAnschluss anschluss)
{
    ImportDienste import;
    import.umgebung = ImportUmgebungVon(rahmen);
    import.eltern = rahmen.Rahmen();
    import.laufwerkWahl = &LaufwerkWahl;
    ErfassungDienste erfassung;
    // Copied, not moved, since the import bundle needs the same environment when it is handed over
    // below.
    erfassung.umgebung = import.umgebung;
    erfassung.eltern = rahmen.Rahmen();
    // The marked pictures and the target picture are fetched when an acquisition asks for them, so
    // they reflect the selection at that moment.
    erfassung.markierteBilder = [&rahmen] { return rahmen.MarkierteBilder(); };
    erfassung.zielBild = [&rahmen] { return rahmen.AktuellesBild(); };
    erfassung.bitmap = BitmapUmgebungVon(rahmen);

    auto pAdmin = std::make_unique<CAdminBefehle>(
        *anschluss.pKuvo, *anschluss.pListe, std::move(import), std::move(erfassung));
    // The members of `anschluss` are moved out one by one. `verwaltung` has to stay intact until
    // the last of these moves, because its selector callback fills the gaps in both `archiv` and
    // `info`.
    CDlgArchiv::Dienste archiv = std::move(anschluss.archiv);
    // Only an empty callback is replaced: if the shell sets the selector for `info` but not for
    // `archiv`, `info` keeps its own and the archive gets the management's.
    if (!archiv.datenbankComboFuellen)
        archiv.datenbankComboFuellen = anschluss.verwaltung.datenbankComboFuellen;
    pAdmin->SetzeArchivDienste(std::move(archiv));
    pAdmin->Anschliessen(befehle, datenbank);
    DatenbankInfoDienste info = std::move(anschluss.info);
    if (!info.datenbankComboFuellen)
        info.datenbankComboFuellen = anschluss.verwaltung.datenbankComboFuellen;
    if (!info.neuesDokument)
        info.neuesDokument = [&rahmen] { rahmen.NeuesDokument(); };
    if (!info.pListe)
        info.pListe = anschluss.pListe;
    DatenbankInfoAnschliessen(datenbank, std::move(info));
    KuvoVerwaltungAnschliessen(befehle, datenbank, std::move(anschluss.verwaltung));
    AttachAdminSeiten(einstellungen);
    // The handlers registered above hold a plain pointer to this object, so dropping the result
    // while the window can still call them would leave them dangling.
    return pAdmin;
}
