#include "shell/start/Features.h"

#include "admin/AdminAnschluss.h"
#include "export/ExportAnschluss.h"
#include "imaging/DlgBatchText.h"
#include "imaging/ImagingAnschluss.h"
#include "presentation/DlgBildAnzeige.h"
#include "presentation/PresentationAnschluss.h"
#include "search/DlgTextViewZusatz.h"
#include "search/DlgUndo.h"
#include "search/SucheAnschluss.h"

#include "core/db/Kuvo.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "core/services/UiServices.h"
#include "core/util/UtilUmgebung.h"
#include "presentation/UeberblendungUmgebung.h"
#include "shell/befehle/ZwischenablageRegeln.h"
#include "shell/dialogs/DlgFotograf.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/doc/KorvinaxView.h"
#include "shell/frame/DialogBarZoom.h"
#include "shell/frame/MainFrame.h"
#include "shell/services/KorvinaxRueckmeldung.h"
#include "shell/start/KorvinaxApp.h"
#include "shell/start/MyCommandLineInfo.h"
#include "shell/views/BildView.h"
#include "shell/views/TextView.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>

namespace {

/// The sender of the full-screen window's closing hint: the picture view recognises it and
/// shows the picture instead of opening the window again. Not a view of the document.
class CVollbildAbsender final : public IKorvinaxView
{
public:
    void OnUpdate(IKorvinaxView*, int, const HintObjekt&) override { }
};

/// Closes the full-screen window before the main window closes (the user, the session's end,
/// CLOSE=1): the main window's close closes the database and empties the shown list, which the
/// full-screen window shows from, and must not close before it.
class CVollbildVorHauptfenster final : public QObject
{
public:
    bool eventFilter(QObject* pObjekt, QEvent* pEreignis) override
    {
        if (pEreignis->type() == QEvent::Close) {
            if (CWndScreen* pFenster = CWndScreen::Aktives())
                pFenster->close();
        }
        return QObject::eventFilter(pObjekt, pEreignis);
    }
};

class CAlleFeatures final : public CFeatures
{
public:
    ~CAlleFeatures() override;
    void AnsichtenGebaut(CMainFrame& rahmen) override;
    CDlgUndo* UndoListe() override { return suche ? &suche->UndoListe() : nullptr; }

    CVollbildAbsender vollbildAbsender;
    CVollbildVorHauptfenster vollbildVorHauptfenster;
    CKorvinaxDoc* pDoc = nullptr;
    std::unique_ptr<CAdminBefehle> admin;
    std::unique_ptr<CImagingBefehle> imaging;
    std::unique_ptr<CPresentationBefehle> presentation;
    std::unique_ptr<CSucheBefehle> suche;
    std::unique_ptr<CExportBefehle> exportBefehle;
    /// The context of the text view's connection to the imaging library: goes before it.
    QObject bildAnschluss;
};

/// The application's Esc and Space polls (null before the application installed them).
CKorvinaxRueckmeldung* VollbildRueckmeldung()
{
    return dynamic_cast<CKorvinaxRueckmeldung*>(UiServices::current().feedback);
}

/// What the full-screen window needs of the main window and the document.
CWndScreen::Anschluss VollbildVonRahmen(CMainFrame& rahmen, CKorvinaxDoc& doc, IKorvinaxView* pAbsender)
{
    CWndScreen::Anschluss a;
    a.navigiereBild = [&rahmen](int nModus) { return rahmen.NavigiereBild(nModus); };
    a.zoomInfo = [&rahmen](ZOOM_INFO& zoom) {
        if (CMyDialogBarZoom* pZoom = rahmen.ZoomBar())
            pZoom->GetZoomInfo(zoom);
    };
    a.pBilder = &doc.GetBilder();
    // The navigation goes on from the first marked picture.
    a.erstesMarkiertesBild = [&doc] { return doc.GetErstesMarkiertesBild(); };
    // The view shows the picture in its own mode: alone, or selected in the grid.
    a.geschlossen = [&rahmen, &doc, pAbsender](CBild* pBild) {
        const CBildView* pView = rahmen.BildView();
        const bool bGitter = pView && pView->GetModus() == CBildView::MODUS_GITTER;
        doc.UpdateAllViews(
            pAbsender, bGitter ? ViewHint::LISTE : ViewHint::BILD, HintObjekt { pBild, bGitter });
    };
    a.tastenFlagsLoeschen = [] {
        if (LongOperationPump* pPumpe = LongOperationPump::running())
            pPumpe->resetKeys();
        if (CKorvinaxRueckmeldung* pRueckmeldung = VollbildRueckmeldung()) {
            pRueckmeldung->ResetAbbruch();
            pRueckmeldung->ResetLeertaste();
        }
    };
    // A transition watches Esc and Space pressed in the window and waits on the pump the
    // window computes it on, which serves paint and timer events meanwhile.
    a.ueberblendungUmgebung = [](QWidget* pFenster) {
        return UeberblendungUmgebung::FuerGuiThread(
            [fenster = QPointer<QWidget>(pFenster)](bool& esc, bool& space) {
                esc = false;
                space = false;
                if (CKorvinaxRueckmeldung* pRueckmeldung = VollbildRueckmeldung())
                    pRueckmeldung->IsEscOderLeertaste(fenster.data(), &esc, &space);
            },
            [](int ms) {
                if (LongOperationPump* pPumpe = LongOperationPump::running())
                    pPumpe->waitForEvents(ms);
                else if (ms > 0)
                    QThread::msleep(static_cast<unsigned long>(ms));
            });
    };
    // The picture sound is played by the sound library once it is attached here.
    // A show of a command file ends the program after it when the command line says CLOSE=1
    // (queued: the window is still closing).
    a.diaShowBeendet = [&rahmen, &doc] {
        const CMyCommandLineInfo* pKommandozeile = doc.GetKommandozeile();
        if (pKommandozeile && pKommandozeile->m_bClose)
            QTimer::singleShot(0, &rahmen, [&rahmen] { rahmen.close(); });
    };
    a.prozessorMHz = [] {
        const CKorvinaxApp* pApp = CKorvinaxApp::Instance();
        return pApp ? pApp->GetProzessorMHz() : CUtilUmgebung::GetProcessorMHz();
    };
    return a;
}

/// Opens the full-screen window of a freshly loaded list (hint 16) with the command line's
/// show keys, and keeps in the command line what the show did not use up.
void VollbildStandardMitKommandozeile(CPresentationBefehle& presentation, CKorvinaxDoc* pDoc, CBild* pBild)
{
    CMyCommandLineInfo* pKommandozeile = pDoc ? pDoc->GetKommandozeile() : nullptr;
    CWndScreen::KommandoShow kommando;
    if (pKommandozeile) {
        kommando.nDia = pKommandozeile->m_nDia;
        kommando.strAudio = pKommandozeile->m_strAudio;
        kommando.strFont = pKommandozeile->m_strFont;
        kommando.strDiaText = pKommandozeile->m_strDiaText;
        kommando.strDatumFormat = pKommandozeile->m_strDatumFormat;
        kommando.strIni = pKommandozeile->m_strIni;
    }
    presentation.VollbildStandard(pBild, kommando);
    if (pKommandozeile) {
        pKommandozeile->m_nDia = kommando.nDia;
        pKommandozeile->m_strAudio = kommando.strAudio;
        pKommandozeile->m_strIni = kommando.strIni;
    }
}

CAlleFeatures::~CAlleFeatures()
{
    // The undo records stop going to the undo list before it dies with the search library.
    if (CKorvinaxApp* pApp = CKorvinaxApp::Instance())
        pApp->SetUndoZiel({});
}

void CAlleFeatures::AnsichtenGebaut(CMainFrame& rahmen)
{
    // The picture view opens the full-screen window on hint 10 while "Vollbild" is ticked,
    // and shows the picture itself when the window's closing hint comes.
    IKorvinaxView* pAbsender = &vollbildAbsender;
    if (CBildView* pView = rahmen.BildView()) {
        CPresentationBefehle* pPresentation = presentation.get();
        pView->SetVollbildAnschluss([pPresentation](CBild* pBild) { pPresentation->Vollbild(pBild); },
            [pAbsender](const IKorvinaxView* pSender) { return pSender && pSender == pAbsender; });
        // Hint 16 (a command file's show, a named file's pictures) opens it with the command
        // line's settings.
        pView->SetVollbildStandard([pPresentation, pDoc = pDoc](CBild* pBild) {
            VollbildStandardMitKommandozeile(*pPresentation, pDoc, pBild);
        });
    }
    if (CMyDialogBarZoom* pZoom = rahmen.ZoomBar())
        pZoom->SetVollbildVerfuegbar(true);
    // The detail window of the picture's properties follows the text view's current picture.
    if (CTextView* pText = rahmen.TextView()) {
        CImagingBefehle* pImaging = imaging.get();
        QObject::connect(pText, &CTextView::aktuellesBild, &bildAnschluss,
            [pImaging](CBild* pBild) { pImaging->AktuellesBild(pBild); });
        // So does the picture window while it exists.
        CPresentationBefehle* pBildFenster = presentation.get();
        QObject::connect(pText, &CTextView::aktuellesBild, &bildAnschluss,
            [pBildFenster](CBild* pBild) { pBildFenster->AktuellesBild(pBild); });
        // "S" beside the keyword field opens the search library's keyword chooser.
        CSucheBefehle* pSuche = suche.get();
        pText->SetSchluesselwortAuswahl(
            [pSuche, &rahmen](QString& strText) { return pSuche->SchluesselwortAuswahl(strText, &rahmen); });
        // The additional-data editor gets every hint before the pane, whose store step then
        // writes what the editor put into the picture.
        static_assert(CDlgTextViewZusatz::FLAG_UNGESPEICHERT == CTextView::FLAG_UNGESPEICHERT);
        // Guarded: the pane may outlive the library's objects while the window is torn down.
        QPointer<CDlgTextViewZusatz> pZusatz = &pSuche->Zusatzfenster();
        pText->SetZusatzFenster([pZusatz](int nHint, const HintObjekt& objekt) {
            if (pZusatz && pZusatz->IstOffen())
                pZusatz->UpdateFromView(nHint, objekt.pBild);
        });
    }
}

} // namespace

std::unique_ptr<CFeatures> AttachFeatures(CMainFrame& rahmen, CKorvinaxDoc& doc)
{
    auto features = std::make_unique<CAlleFeatures>();
    features->pDoc = &doc;

    // Administration and acquisition: importing and showing picture files, the clipboard,
    // drops, the database dialogs and the management.
    AdminAnschluss admin;
    admin.pKuvo = doc.GetKuvo();
    admin.pListe = &doc.GetBilder();
    admin.verwaltung.datenbankComboFuellen = [&rahmen] { rahmen.FillDatenbankCombo(); };
    admin.verwaltung.umbenannt = [&rahmen, &doc](const QString& strKey, const QString& strName) {
        CKuvo* pKuvo = doc.GetKuvo();
        if (pKuvo->IsOpen() && pKuvo->GetKey() == strKey)
            pKuvo->SetName(strName);
        rahmen.SetFensterTitel();
    };
    // The archive opens each database through the document, silently (its list names what failed),
    // and the database that was open before again with all its pictures.
    admin.archiv.oeffnen = [&doc] { return doc.OpenDatabase(true); };
    admin.archiv.wiederOeffnen = [&doc] {
        if (doc.OpenDatabase())
            doc.LadenUndAnzeigen(false);
    };
    features->admin = AttachAdmin(rahmen, rahmen.BefehlsAnschluss(BefehlsBesitzer::Admin),
        rahmen.DatenbankAnschluss(), rahmen.EinstellungenAnschluss(), std::move(admin));
    rahmen.SetErfassung(&features->admin->Erfassung());
    rahmen.SetDatenbankWahl(&features->admin->DatenbankWahl());
    // The clipboard commands are enabled by what the clipboard holds, which the library judges.
    CErfassung* pErfassung = &features->admin->Erfassung();
    CZwischenablageRegeln::Installieren(rahmen.Befehle(), *doc.GetKuvo(),
        { .hatBlock = [pErfassung] { return pErfassung->HatBlock(); },
            .hatEtwas = [pErfassung] { return pErfassung->HatEtwas(); },
            .kannEinfuegen = [pErfassung] { return pErfassung->KannEinfuegen(); } });

    // Image editing: the dialogs on a copy of the current picture. "Vorschau" shows the working
    // picture in the presentation library's picture window, made with the editing dialog as its
    // parent: the window keeps a copy of its own and goes with the dialog, and the preview record
    // empties it when it dies. The presentation library is attached below; the hooks run only
    // once a dialog is open.
    ImagingDienste imagingDienste;
    CAlleFeatures* pFeatures = features.get();
    imagingDienste.bildfensterZeigen = [pFeatures](CBild& vorschau, QWidget* pParent) {
        if (!pFeatures->presentation)
            return;
        CDlgBildAnzeige& fenster = pFeatures->presentation->BildAnzeige();
        fenster.ShowModeless(pParent);
        fenster.SetBild(&vorschau);
    };
    imagingDienste.bildfensterOffen = [pFeatures] {
        return pFeatures->presentation && pFeatures->presentation->BildAnzeige().IstOffen();
    };
    features->imaging = AttachImaging(rahmen, rahmen.BefehlsAnschluss(BefehlsBesitzer::Imaging),
        doc.GetBilder(), std::move(imagingDienste));

    // Presentation and media.
    IKorvinaxView* pAbsender = &features->vollbildAbsender;
    // The picture-audio window asks the open database whether it keeps copies and may be
    // written, and redraws the picture's cell for its audio mark.
    CDlgBildaudio::Anschluss bildaudio;
    bildaudio.datenbank = [&doc] {
        CDlgBildaudio::Datenbank db;
        const CKuvo* pKuvo = doc.GetKuvo();
        db.bDokument = pKuvo && pKuvo->IsOpen();
        db.bNoDup = db.bDokument && !pKuvo->IsDuplikate();
        db.bReadOnly = db.bDokument && pKuvo->IsReadOnly();
        return db;
    };
    bildaudio.zelleNeuZeichnen = [&rahmen](const CBild* pBild) {
        if (CBildView* pView = rahmen.BildView())
            pView->RedrawBild(pBild);
    };
    features->presentation
        = AttachPresentation(rahmen, rahmen.BefehlsAnschluss(BefehlsBesitzer::Presentation),
            rahmen.EinstellungenAnschluss(), VollbildVonRahmen(rahmen, doc, pAbsender), std::move(bildaudio));
    rahmen.installEventFilter(&features->vollbildVorHauptfenster);

    // Texts, keywords and search: the search dialogs the frame's search commands run.
    SucheAnschluss suche;
    suche.pKuvo = doc.GetKuvo();
    suche.pListe = &doc.GetBilder();
    suche.pDatenbankWahl = rahmen.DatenbankWahl();
    // After the keyword management the text pane shows its keyword rows when the tree exists.
    suche.schluesselwoerterGeaendert = [&rahmen] {
        if (CTextView* pText = rahmen.TextView())
            pText->Layout();
    };
    // The photographer dialog stays in the shell; the additional-data editor reaches it here.
    suche.fotograf = [](QWidget* pParent, QString& strName) {
        CDlgFotograf dlg(QString(), pParent);
        dlg.m_strName = strName;
        const int nErgebnis = dlg.DoModal();
        if (nErgebnis == CDlgFotograf::kNeu || nErgebnis == CDlgFotograf::kAendern)
            strName = dlg.m_strName;
        return nErgebnis;
    };
    // The word list's double click: the frame's selector follows the current database, then
    // the document goes to the picture, opening that database when another one is open.
    suche.zeigeBild = [&rahmen, &doc](qint64 nKey) {
        rahmen.FillDatenbankCombo();
        return doc.GoToBild(nKey);
    };
    features->suche = AttachSearch(
        rahmen, rahmen.BefehlsAnschluss(BefehlsBesitzer::Search), rahmen.SuchAnschluss(), suche);
    // The undo list keeps the undo records of the core for the window's life, and re-reads its
    // settings when the general settings page changed them.
    CDlgUndo* pUndo = &features->suche->UndoListe();
    if (CKorvinaxApp* pApp = CKorvinaxApp::Instance())
        pApp->SetUndoZiel(
            [pUndo](std::unique_ptr<CUndoData> pDaten) { pUndo->AddUndoData(std::move(pDaten)); });
    rahmen.SetUndoEinstellungenLesen([pUndo] { pUndo->ReadSettings(); });

    // Export: the web gallery and printing, on the program's one printer.
    ExportDienste exportDienste;
    exportDienste.pListe = &doc.GetBilder();
    exportDienste.pKuvo = doc.GetKuvo();
    exportDienste.drucker = []() -> QPrinter* {
        CKorvinaxApp* pApp = CKorvinaxApp::Instance();
        return pApp ? &pApp->Drucker() : nullptr;
    };
    exportDienste.druckerDa = [] {
        const CKorvinaxApp* pApp = CKorvinaxApp::Instance();
        return pApp && pApp->HatDrucker();
    };
    // "Bildtext ..." of the batch conversion: the caption box's settings, previewed on the
    // batch's first picture and shown in the picture window through the imaging hooks.
    exportDienste.batchText
        = [pFeatures, pListe = &doc.GetBilder()](QWidget* pParent, const BatchTextGroessen& groessen) {
              ImagingDienste dienste;
              if (pFeatures->imaging)
                  dienste = pFeatures->imaging->Dienste();
              CDlgBatchText dlg(pListe, dienste, pParent);
              dlg.m_bNurMarkiert = groessen.bNurMarkiert;
              dlg.m_nSizeMode = groessen.nSizeMode;
              dlg.m_nProzent = groessen.nProzent;
              dlg.m_nBreite = groessen.nBreite;
              dlg.m_nHoehe = groessen.nHoehe;
              dlg.DoModal();
          };
    features->exportBefehle = AttachExport(rahmen, rahmen.BefehlsAnschluss(BefehlsBesitzer::Export),
        rahmen.TextImportAnschluss(), std::move(exportDienste));
    // The "Dia Show" page writes an external slide show's files through the export library.
    rahmen.SetExterneDiashow(
        [pExport = features->exportBefehle.get()](QWidget* pParent) { pExport->ExterneDiashow(pParent); });

    return features;
}

void VerknuepfeExterneDatenbanken(const QString& strOrdner, const QString& strGruppe, bool bReadOnly)
{
    VerknuepfeExterneDatenbankenBeimStart(strOrdner, strGruppe, bReadOnly);
}
