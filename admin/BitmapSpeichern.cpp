#include "admin/BitmapSpeichern.h"

#include "admin/AdminIds.h"
#include "core/db/ImportReste.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoTransaktion.h"
#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/BildEncoder.h"
#include "core/image/FileThumbnail.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "core/services/DocumentServices.h"
#include "core/services/ViewHints.h"
#include "platform/files/AtomicFile.h"
#include "platform/gdi/GdiBitmap.h"
#include "resources/StringTable.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <cerrno>
#include <cstdio>
#include <memory>

VorbereiteteDatei::~VorbereiteteDatei()
{
    if (!strPfad.isEmpty())
        QFile::remove(strPfad);
}

CBitmapSpeichern::CBitmapSpeichern(CKuvo& kuvo, CBildArray& liste, BitmapUmgebung umgebung)
    : m_kuvo(kuvo)
    , m_liste(liste)
    , m_umgebung(std::move(umgebung))
{
}

CBitmapSpeichern::~CBitmapSpeichern()
{
    StapelFestschreiben();
    // Stored pictures still waiting to be shown join the list now.
    m_pAnzeige.reset();
    for (auto& pBild : m_zuZeigen)
        m_liste.Add(pBild.release());
}

VorbereitungsWerte VorbereitungsWerte::Lesen(int nQuality)
{
    VorbereitungsWerte werte;
    werte.nQuality = nQuality == -2 ? CIniFile::GetProgramInt(SettingsKeys::Write::BitmapQuality) : nQuality;
    werte.nWarnSize = CIniFile::GetProgramInt(SettingsKeys::Allgemein::WarnSize);
    werte.bIntern = CBild::IsThumbnailIntern();
    return werte;
}

VorbereitetesBild CBitmapSpeichern::Vorbereiten(const QImage& bild, const VorbereitungsWerte& werte)
{
    VorbereitetesBild v;
    v.bild = bild;
    v.strExt = QStringLiteral("jpg");
    v.nQuality = werte.nQuality;
    if (bild.isNull() || bild.width() == 0 || bild.height() == 0)
        return v;
    // The thumbnail as CBild::SetBitmap makes it; a picture the size question would be asked
    // about keeps that question on the GUI thread.
    if (werte.bIntern || !FileThumbnail::IsAboveLimit(bild.size(), qint64(werte.nWarnSize) * 1000000)) {
        GdiBitmap bitmap;
        bitmap.image = bild;
        v.thumbnail = CBild::ThumbnailAusBitmap(bitmap, bild.size(), werte.bIntern);
    }
    CBildEncoder::Parameter parameter;
    parameter.quality = werte.nQuality;
    if (CBildEncoder::Encode(bild, CBildEncoder::TYP_JPEG, parameter, v.daten) != CBildEncoder::Status::Ok)
        v.daten.clear();
    if (!v.daten.isEmpty() && !werte.strVerzeichnis.isEmpty()) {
        // Written beside the store under a name the next writable open clears when this
        // process is gone; storing only renames it.
        QTemporaryFile datei(ImportReste::paarVorlage(werte.strVerzeichnis, v.strExt));
        datei.setAutoRemove(false);
        if (datei.open()) {
            auto pDatei = std::make_shared<VorbereiteteDatei>(datei.fileName());
            const bool bOk = AtomicFile::writeAll(datei, v.daten);
            datei.close();
            if (bOk && datei.error() == QFileDevice::NoError) {
                v.datei = std::move(pDatei);
                v.strVerzeichnis = werte.strVerzeichnis;
            }
        }
    }
    return v;
}

CBild* CBitmapSpeichern::FromHBITMAP(
    const QImage& bild, const QString& strHerkunft, int nQuality, const QString& strExt)
{
    DEBUG_MELDUNG("CBitmapSpeichern::FromHBITMAP");
    return Speichern(bild, strHerkunft, nQuality, strExt, nullptr);
}

CBild* CBitmapSpeichern::FromHBITMAP(const VorbereitetesBild& vorbereitet, const QString& strHerkunft)
{
    DEBUG_MELDUNG("CBitmapSpeichern::FromHBITMAP (vorbereitet)");
    return Speichern(vorbereitet.bild, strHerkunft, vorbereitet.nQuality, vorbereitet.strExt, &vorbereitet);
}

CBild* CBitmapSpeichern::Speichern(const QImage& bild, const QString& strHerkunft, int nQuality,
    const QString& strExt, const VorbereitetesBild* pVorbereitet)
{
    CRueckmeldung& rueck = Rueckmeldung();
    rueck.FehlerListeLeeren();
    if (nQuality == -2)
        nQuality = CIniFile::GetProgramInt(SettingsKeys::Write::BitmapQuality);

    auto pBild = std::make_unique<CBild>();
    bool bGespeichert = false;
    // A thumbnail made on the worker is held first, so SetBitmap does not make it again.
    if (pVorbereitet && !pVorbereitet->thumbnail.isNull())
        pBild->AdoptThumbnail(pVorbereitet->thumbnail);
    if (pBild->SetBitmap(bild)) {
        pBild->SetText(strHerkunft, CBild::TEXT_HERKUNFT);
        if (m_kuvo.IsOpen()) {
            pBild->SetExtention(strExt.isEmpty() ? QStringLiteral("jpg") : strExt.left(CBild::EXTENTION_MAX));
            bool bWeiter = true;
            if (!m_kuvo.IsDuplikate()) {
                // A linking database needs a file to link to first.
                const QString strPfad
                    = m_umgebung.speichernUnter ? m_umgebung.speichernUnter(*pBild) : QString();
                bWeiter = !strPfad.isEmpty();
                if (bWeiter)
                    pBild->SetText(strPfad, CBild::TEXT_DATEINAME);
            }
            if (bWeiter && m_kuvo.AddBild(*pBild) != 0) {
                bGespeichert = true;
                if (m_kuvo.IsDuplikate()) {
                    const QString strZiel = m_kuvo.MakeBildPath(pBild->m_nKey, pBild->GetExtention());
                    // A file already under the new key's name is not ours to replace.
                    const bool bBelegt = !strZiel.isEmpty()
                        && (QFileInfo(strZiel).exists() || QFileInfo(strZiel).isSymLink());
                    if (bBelegt)
                        rueck.AddFehlerZeile(
                            StringTable::format(Res::IDS_IMPORT_GRUND_ZIEL_VORHANDEN, { strZiel }));
                    // The bytes encoded on the worker are written as they are; without them
                    // (or when writing them failed) the picture is encoded here, which
                    // reports a failure in the error list.
                    const bool bBytes = pVorbereitet && !pVorbereitet->daten.isEmpty()
                        && pBild->GetExtention() == pVorbereitet->strExt;
                    bGespeichert = !strZiel.isEmpty() && !bBelegt
                        && ((bBytes
                                && AtomicFile::replace(strZiel, pVorbereitet->daten) == QFileDevice::NoError)
                            || pBild->SaveBitmap(strZiel, false, nQuality));
                    if (!bGespeichert) {
                        // No record without its file.
                        if (!strZiel.isEmpty() && !bBelegt)
                            QFile::remove(strZiel);
                        m_kuvo.DeleteBild(pBild->m_nKey, QString());
                        pBild->m_nKey = 0;
                    }
                }
            }
            pBild->FreeBitmap();
            pBild->LimitThumbnails();
        } else {
            const QString strPfad = m_umgebung.speichernUnter ? m_umgebung.speichernUnter(*pBild) : QString();
            bGespeichert = !strPfad.isEmpty();
            if (bGespeichert)
                pBild->SetText(strPfad, CBild::TEXT_DATEINAME);
            pBild->FreeBitmap();
        }
    }

    if (!bGespeichert) {
        rueck.ZeigeFehlerListe();
        return nullptr;
    }
    CBild* p = pBild.release();
    m_liste.Add(p);
    Zeigen(p, true);
    return p;
}

void CBitmapSpeichern::Zeigen(CBild* p, bool bLetztes)
{
    CRueckmeldung& rueck = Rueckmeldung();
    if (m_umgebung.einzelbild && m_umgebung.einzelbild()) {
        // The single view loads the picture it shows: of a batch only its last.
        if (!bLetztes)
            return;
        // Shown in the main window, not in the full-screen window.
        const bool bVoll = m_umgebung.istVollbild && m_umgebung.istVollbild();
        if (bVoll && m_umgebung.setzeVollbild)
            m_umgebung.setzeVollbild(false);
        if (m_umgebung.hinweis)
            m_umgebung.hinweis(ViewHint::BILD, p);
        if (bVoll && m_umgebung.setzeVollbild)
            m_umgebung.setzeVollbild(true);
    } else {
        if (m_umgebung.hinweis)
            m_umgebung.hinweis(ViewHint::LISTE, p);
        if (m_umgebung.auswahlAnsEnde)
            m_umgebung.auswahlAnsEnde();
    }
    rueck.ShowFoundCount(m_liste.GetSize());
    if (m_umgebung.panesAktualisieren)
        m_umgebung.panesAktualisieren();
}

bool CBitmapSpeichern::KannStapeln(const VorbereitetesBild& vorbereitet) const
{
    return m_kuvo.IsOpen() && m_kuvo.IsDuplikate() && !m_kuvo.IsReadOnly() && !vorbereitet.thumbnail.isNull()
        && !vorbereitet.bild.isNull() && !vorbereitet.strExt.isEmpty() && vorbereitet.datei
        && !vorbereitet.datei->strPfad.isEmpty() && vorbereitet.strVerzeichnis == m_kuvo.GetVerzeichnis()
        && (m_stapel.empty() || m_stapel.front().strVerzeichnis == vorbereitet.strVerzeichnis);
}

bool CBitmapSpeichern::StapelAufnehmen(const VorbereitetesBild& vorbereitet, const QString& strHerkunft)
{
    if (!KannStapeln(vorbereitet))
        return false;
    // The record is filled now, so the batch keeps the thumbnail and not the bitmap.
    auto pBild = std::make_unique<CBild>();
    pBild->AdoptThumbnail(vorbereitet.thumbnail);
    if (!pBild->SetBitmap(vorbereitet.bild))
        return false;
    pBild->SetText(strHerkunft, CBild::TEXT_HERKUNFT);
    pBild->SetExtention(vorbereitet.strExt.left(CBild::EXTENTION_MAX));
    pBild->FreeBitmap();
    m_stapel.push_back({ std::move(pBild), vorbereitet.datei, vorbereitet.strVerzeichnis });
    return true;
}

int CBitmapSpeichern::StapelFestschreiben()
{
    if (m_stapel.empty())
        return 0;
    // Inside another writer's transaction its commit would decide on ours: the batch waits.
    if (KuvoTransaktion::offen(m_kuvo))
        return -1;
    DEBUG_MELDUNG("CBitmapSpeichern::StapelFestschreiben");
    CRueckmeldung& rueck = Rueckmeldung();
    rueck.FehlerListeLeeren();
    std::vector<Gehalten> stapel = std::move(m_stapel);
    m_stapel.clear();
    // The files were written into the folder of the database open when the batch began; the
    // batch is stored only there, also when that database was closed and opened again.
    if (!m_kuvo.IsOpen() || !m_kuvo.IsDuplikate() || m_kuvo.IsReadOnly()
        || stapel.front().strVerzeichnis != m_kuvo.GetVerzeichnis() || !m_kuvo.BeginTransaction()) {
        rueck.AddFehlerZeile(StringTable::load(Res::IDS_IMPORT_GRUND_COMMIT));
        rueck.ZeigeFehlerListe();
        return 0;
    }
    struct Wartend
    {
        std::unique_ptr<CBild> pBild;
        QString strWartend;
        QString strZiel;
    };
    std::vector<Wartend> wartend;
    for (Gehalten& g : stapel) {
        CBild& bild = *g.pBild;
        if (m_kuvo.AddBild(bild) == 0) {
            rueck.AddFehlerZeile(StringTable::load(Res::IDS_IMPORT_GRUND_EINTRAG));
            continue;
        }
        auto zurueck = [&](const QString& strZeile) {
            // Still inside the transaction: the record goes as if it had never been added.
            rueck.AddFehlerZeile(strZeile);
            m_kuvo.DeleteBild(bild.m_nKey, QString());
        };
        const QString strZiel = m_kuvo.MakeBildPath(bild.m_nKey, bild.GetExtention());
        if (strZiel.isEmpty()) {
            zurueck(StringTable::load(Res::IDS_IMPORT_GRUND_SPEICHERN));
            continue;
        }
        // A file already under the new key's name is not ours to replace.
        if (QFileInfo(strZiel).exists() || QFileInfo(strZiel).isSymLink()) {
            zurueck(StringTable::format(Res::IDS_IMPORT_GRUND_ZIEL_VORHANDEN, { strZiel }));
            continue;
        }
        // The file waits beside the store, under its key's name, until the commit.
        const QString strWartend
            = ImportReste::wartendName(m_kuvo.GetVerzeichnis(), bild.m_nKey, bild.GetExtention());
        if (std::rename(
                QFile::encodeName(g.datei->strPfad).constData(), QFile::encodeName(strWartend).constData())
            != 0) {
            zurueck(StringTable::load(Res::IDS_IMPORT_GRUND_SPEICHERN));
            continue;
        }
        g.datei->strPfad.clear();
        wartend.push_back({ std::move(g.pBild), strWartend, strZiel });
    }
    stapel.clear();
    if (!m_kuvo.CommitTransaction()) {
        // Rolled back: its records are gone, so their files go too.
        for (const Wartend& w : wartend)
            QFile::remove(w.strWartend);
        rueck.AddFehlerZeile(StringTable::load(Res::IDS_IMPORT_GRUND_COMMIT));
        rueck.ZeigeFehlerListe();
        return 0;
    }
    // The records are committed: now their files take their store names. One that cannot
    // (its name taken meanwhile) takes its record out again.
    int nGespeichert = 0;
    for (Wartend& w : wartend) {
        const int nFehler = ImportReste::einsetzen(w.strWartend, w.strZiel);
        if (nFehler != 0) {
            QFile::remove(w.strWartend);
            m_kuvo.DeleteBild(w.pBild->m_nKey, QString());
            rueck.AddFehlerZeile(nFehler == EEXIST
                    ? StringTable::format(Res::IDS_IMPORT_GRUND_ZIEL_VORHANDEN, { w.strZiel })
                    : StringTable::load(Res::IDS_IMPORT_GRUND_SPEICHERN));
            continue;
        }
        w.pBild->LimitThumbnails();
        m_zuZeigen.push_back(std::move(w.pBild));
        ++nGespeichert;
    }
    // They join the list one by one, each a moment after the one before, so they appear as
    // they would one at a time.
    if (!m_zuZeigen.empty()) {
        if (!m_pAnzeige) {
            m_pAnzeige = std::make_unique<QTimer>();
            m_pAnzeige->setTimerType(Qt::PreciseTimer);
            m_pAnzeige->setInterval(kAnzeigeMs);
            QObject::connect(
                m_pAnzeige.get(), &QTimer::timeout, m_pAnzeige.get(), [this] { NaechstesZeigen(); });
        }
        if (!m_pAnzeige->isActive())
            m_pAnzeige->start();
    }
    rueck.ZeigeFehlerListe();
    return nGespeichert;
}

void CBitmapSpeichern::NaechstesZeigen()
{
    if (m_zuZeigen.empty()) {
        if (m_pAnzeige)
            m_pAnzeige->stop();
        return;
    }
    CBild* p = m_zuZeigen.front().release();
    m_zuZeigen.pop_front();
    if (m_zuZeigen.empty() && m_pAnzeige)
        m_pAnzeige->stop();
    m_liste.Add(p);
    Zeigen(p, m_zuZeigen.empty());
}

bool CBitmapSpeichern::SaveHBITMAPtoFile(const QImage& bild, const QString& strPfad, int nQuality)
{
    DEBUG_MELDUNG("CBitmapSpeichern::SaveHBITMAPtoFile");
    Rueckmeldung().FehlerListeLeeren();
    CBild temp;
    if (!temp.SetBitmap(bild))
        return false;
    return temp.SaveBitmap(strPfad, true, nQuality);
}

QString CBitmapSpeichern::SpeichernUnterDialog(CBild& bild)
{
    IBildDokument* pDokument = DocumentServices::current().pictureDocument;
    if (!pDokument)
        return QString();
    bool bMitEigenschaften = true;
    const QString strPfad = pDokument->DlgBildSave(bMitEigenschaften);
    // The bitmap stays held: the caller frees it once the picture is stored.
    if (strPfad.isEmpty() || !bild.SaveAs(strPfad, bMitEigenschaften, false))
        return QString();
    return strPfad;
}
