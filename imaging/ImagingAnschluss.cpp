#include "imaging/ImagingAnschluss.h"

#include "core/record/Bild.h"
#include "imaging/DlgBBBildsize.h"
#include "imaging/DlgBBBildtext.h"
#include "imaging/DlgBBColorKey.h"
#include "imaging/DlgBBDrehen.h"
#include "imaging/DlgBBExtern.h"
#include "imaging/DlgBBFarben.h"
#include "imaging/DlgBBFarbenReduzieren.h"
#include "imaging/DlgBBHellKontrast.h"
#include "imaging/DlgBBKompress.h"
#include "imaging/DlgBBManipulation.h"
#include "imaging/DlgBBRoteAugen.h"
#include "imaging/DlgBBRoteAugenNeu.h"
#include "imaging/DlgBBSchaerfen.h"
#include "imaging/DlgBBZerlegen.h"
#include "imaging/DlgBBZusammensetzen.h"
#include "imaging/DlgBildEigenschaft.h"
#include "imaging/DlgBildEigenschaftDetail.h"
#include "imaging/DlgBildausschnitt.h"
#include "imaging/DlgBildtext.h"
#include "imaging/DlgFarbflaeche.h"
#include "imaging/DlgIconLibrary.h"
#include "imaging/DlgOBatch.h"
#include "resources/BefehlsIds.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/RahmenDienste.h"

CImagingBefehle::CImagingBefehle(CBildArray& liste, ImagingDienste dienste)
    : m_liste(liste)
    , m_dienste(std::move(dienste))
{
}

CImagingBefehle::~CImagingBefehle()
{
    delete m_pDetail.data();
}

void CImagingBefehle::Anschliessen(IBefehlsAnschluss& befehle)
{
    // 32811 "Farben / Kontrast ...": the colour dialog on the current picture.
    befehle.SetzeBildDialog(Res::ID_BB_FARBEN, [this](CBild& bild, QWidget* pParent) {
        CDlgBBFarben dlg(&m_liste, m_dienste, pParent);
        Ausfuehren(dlg, bild);
    });
    // 32966 "Bildhelligkeit / Kontrast / Gamma / usw. ...": the five settings with a live preview.
    befehle.SetzeBildDialog(Res::ID_BB_HELLIGKEIT_GAMMA, [this](CBild& bild, QWidget* pParent) {
        CDlgBBHellKontrast dlg(&m_liste, m_dienste, pParent);
        Ausfuehren(dlg, bild);
    });
    // 32843 "Bildhelligkeit / Kontrast ...": shadows, highlights and the histograms.
    befehle.SetzeBildDialog(Res::ID_BB_HELLIGKEIT, [this](CBild& bild, QWidget* pParent) {
        CDlgBBManipulation dlg(&m_liste, m_dienste, pParent);
        Ausfuehren(dlg, bild);
    });
    // 32926 "Bildgröße / Bildausschnitt / Bilddrehen...": the size dialog, the frame as parent.
    befehle.SetzeBildDialog(Res::ID_BB_GROESSE, [this](CBild& bild, QWidget* pParent) {
        CDlgBBBildsize dlg(&m_liste, m_dienste, pParent);
        Ausfuehren(dlg, bild);
    });
    // 32837 "Bildtext (Erweitert) ...": text and picture objects over the picture, no parent.
    befehle.SetzeBildDialog(Res::ID_BB_BILDTEXT_ERWEITERT, [this](CBild& bild, QWidget*) {
        CDlgBBBildtext dlg(&m_liste, m_dienste, nullptr);
        Ausfuehren(dlg, bild);
    });
    // 32933 "Rote Augen ...": red eyes toned down in regions drawn over the picture.
    befehle.SetzeBildDialog(Res::ID_BB_ROTE_AUGEN, [this](CBild& bild, QWidget* pParent) {
        CDlgBBRoteAugenNeu dlg(&m_liste, m_dienste, pParent);
        Ausfuehren(dlg, bild);
    });
    // 32884 "Rote Augen (Alt)...": the older tool with iris ring, glint and softened edge.
    befehle.SetzeBildDialog(Res::ID_BB_ROTE_AUGEN_ALT, [this](CBild& bild, QWidget* pParent) {
        CDlgBBRoteAugen dlg(&m_liste, m_dienste, pParent);
        Ausfuehren(dlg, bild);
    });
    // 32959 "Bildtext ...": one caption box written into the picture, no parent.
    befehle.SetzeBildDialog(Res::ID_BB_BILDTEXT, [this](CBild& bild, QWidget*) {
        CDlgBildtext dlg(&m_liste, m_dienste, nullptr);
        Ausfuehren(dlg, bild);
    });
    // 32949 "Farben reduzieren ...": the copy as a palette picture.
    befehle.SetzeBildDialog(Res::ID_BB_FARBEN_REDUZIEREN, [this](CBild& bild, QWidget* pParent) {
        CDlgBBFarbenReduzieren dlg(&m_liste, m_dienste, pParent);
        Ausfuehren(dlg, bild);
    });
    // 32911 "Scharfzeichnen ...": the copy sharpened by radius and depth, the frame as parent.
    befehle.SetzeBildDialog(Res::ID_BB_SCHARFZEICHNEN, [this](CBild& bild, QWidget* pParent) {
        CDlgBBSchaerfen dlg(&m_liste, m_dienste, pParent);
        Ausfuehren(dlg, bild);
    });
    // 32812 "Transparenz ...": colour ranges replaced by a brush.
    befehle.SetzeBildDialog(Res::ID_BB_TRANSPARENZ, [this](CBild& bild, QWidget* pParent) {
        CDlgBBColorKey dlg(&m_liste, m_dienste, pParent);
        Ausfuehren(dlg, bild);
    });
    // 32852 "Komprimierung ...": the picture encoded in memory and decoded again, no parent.
    befehle.SetzeBildDialog(Res::ID_BB_KOMPRIMIERUNG, [this](CBild& bild, QWidget*) {
        CDlgBBKompress dlg(&m_liste, m_dienste, nullptr);
        Ausfuehren(dlg, bild);
    });
    // 32877 "Externe Bildbearbeitung ...": the picture edited in another program through the
    // clipboard, no parent.
    befehle.SetzeBildDialog(Res::ID_BB_EXTERN, [this](CBild& bild, QWidget*) {
        CDlgBBExtern dlg(&m_liste, m_dienste, nullptr);
        Ausfuehren(dlg, bild);
    });
    // 32967 "Mehrere Bilder drehen ...": the shown or marked pictures turned into new pictures.
    befehle.SetzeDokumentDialog(Res::ID_BB_MEHRERE_DREHEN, [this](QWidget* pParent) {
        CDlgBBDrehen dlg(&m_liste, m_dienste, pParent);
        dlg.exec();
        return false;
    });
    // 32912 "Bild zerlegen ...": the picture cut into tile files, the frame as parent.
    befehle.SetzeBildDialog(Res::ID_BB_ZERLEGEN, [this](CBild& bild, QWidget* pParent) {
        CDlgBBZerlegen dlg(&m_liste, m_dienste, pParent);
        dlg.SetBild(&bild);
        dlg.exec();
    });
    // 32952 "Bild zusammensetzen ...": the shown or marked pictures composed into one; the frame
    // sent hint 13 before and is the parent.
    befehle.SetzeDokumentDialog(Res::ID_BB_ZUSAMMENSETZEN, [this](QWidget* pParent) {
        CDlgBBZusammensetzen dlg(&m_liste, m_dienste, pParent);
        return dlg.exec() == QDialog::Accepted;
    });
    // 32814 "Bildeigenschaften ...": the editor of the current picture's tags; nothing without one.
    befehle.SetzeDokumentDialog(Res::ID_BILDEIGENSCHAFTEN, [this](QWidget* pParent) {
        CBild* pBild = m_dienste.aktuellesBild ? m_dienste.aktuellesBild() : nullptr;
        if (!pBild)
            return false;
        CDlgBildEigenschaft dlg(pParent);
        dlg.SetBild(pBild);
        dlg.SetPanesAktualisieren(m_dienste.panesAktualisieren);
        return dlg.exec() == QDialog::Accepted;
    });
    // 32939 "Farbflächen erzeugen ...": a new picture from colour gradients, the frame as parent,
    // with or without a database.
    befehle.SetzeDokumentDialog(Res::ID_FARBFLAECHEN, [this](QWidget* pParent) {
        CDlgFarbflaeche dlg(m_dienste, pParent);
        dlg.exec();
        return false;
    });
    // 32875 "Symbolbibliotheken (*.icl) zerlegen ...": icon libraries split into icon files; needs no
    // database, the frame as parent.
    befehle.SetzeDokumentDialog(Res::ID_ICL_ZERLEGEN, [](QWidget* pParent) {
        CDlgIconLibrary dlg(pParent);
        dlg.exec();
        return false;
    });
    // 32876 "Erweiterte Dateiformate einlesen ...": pictures of other formats converted into picture
    // files; needs no database, the frame as parent.
    befehle.SetzeDokumentDialog(Res::ID_DATEIFORMATE, [](QWidget* pParent) {
        CDlgOBatch dlg(pParent);
        dlg.exec();
        return false;
    });
    // 32844 "Bildeigenschaften (Detailansicht)": the modeless property list of the current picture.
    IBefehlsAnschluss::Fenster detail;
    detail.zeigen = [this](QWidget* pParent) { DetailZeigen(pParent); };
    detail.existiert = [this] { return !m_pDetail.isNull(); };
    detail.sichtbar = [this] { return m_pDetail && m_pDetail->isVisible(); };
    befehle.SetzeFenster(Res::ID_DETAILANSICHT, std::move(detail));
}

bool CImagingBefehle::AusschnittWaehlen(CBild& bild, QRect& ausschnitt, QWidget* pParent)
{
    // The pixels the editing dialog loaded decide the scale, not the record's stored size.
    QImage pixel;
    if (auto* pBasis = qobject_cast<CBasisBildbearbeitung*>(pParent))
        pixel = pBasis->QuellBild();
    else if (bild.GetBitmap())
        pixel = bild.GetBitmap()->image;
    CDlgBildausschnitt dlg(pParent);
    dlg.SetBild(pixel);
    dlg.m_rectAusschnitt = CRect::fromQRect(ausschnitt);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    ausschnitt = dlg.m_rectAusschnitt.toQRect();
    return true;
}

void CImagingBefehle::Ausfuehren(CBasisBildbearbeitung& dlg, CBild& bild)
{
    dlg.SetBild(&bild);
    dlg.SetAusschnittFrage(&CImagingBefehle::AusschnittWaehlen);
    dlg.exec();
}

void CImagingBefehle::DetailZeigen(QWidget* pParent)
{
    // A window with another parent goes; the next one is made with this parent.
    if (m_pDetail && m_pDetail->parentWidget() != pParent)
        delete m_pDetail.data();
    if (!m_pDetail)
        m_pDetail = new CDlgBildEigenschaftDetail(pParent);
    m_pDetail->ShowModeless();
}

CDlgBildEigenschaftDetail* CImagingBefehle::DetailFenster() const
{
    return m_pDetail.data();
}

void CImagingBefehle::AktuellesBild(CBild* pBild)
{
    if (m_pDetail)
        m_pDetail->SetBild(pBild);
}

std::unique_ptr<CImagingBefehle> AttachImaging(
    IRahmenDienste& rahmen, IBefehlsAnschluss& befehle, CBildArray& liste, ImagingDienste dienste)
{
    if (!dienste.panesAktualisieren)
        dienste.panesAktualisieren = [&rahmen] { rahmen.PanesAktualisieren(); };
    if (!dienste.aktuellesBild)
        dienste.aktuellesBild = [&rahmen] { return rahmen.AktuellesBild(); };
    if (!dienste.anzahlMarkiert)
        dienste.anzahlMarkiert = [&rahmen] { return rahmen.MarkierteBilder().size(); };
    auto pImaging = std::make_unique<CImagingBefehle>(liste, std::move(dienste));
    pImaging->Anschliessen(befehle);
    return pImaging;
}
