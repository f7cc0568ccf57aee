#include "admin/ImportBefehl.h"

#include "admin/DlgImport.h"
#include "admin/DlgShowBilder.h"
#include "core/db/Kuvo.h"
#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "platform/values/OleDateTime.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <memory>

namespace {
constexpr int HINT_TEXTE_SPEICHERN = 13;
constexpr int HINT_LISTE_GEAENDERT = 11;
constexpr int kDatumLaenge = 10;

// The last-write time of `pfad` as a local date; false when it cannot be read.
bool letzteAenderung(const QString& pfad, COleDateTime& datum)
{
    QDateTime erstellt, zugriff, geschrieben;
    if (!CUtilPfad::GetFileTimes(pfad, erstellt, zugriff, geschrieben))
        return false;
    datum = COleDateTime::fromQDateTime(geschrieben.toLocalTime());
    return true;
}
} // namespace

CImportBefehl::CImportBefehl(CKuvo& kuvo, CBildArray& liste, ImportDienste dienste)
    : m_kuvo(kuvo)
    , m_liste(liste)
    , m_dienste(std::move(dienste))
{
}

void CImportBefehl::SammleBilddateien(
    const QString& strExtensionen, const QString& strOrdner, bool bRekursiv, QStringList& ergebnis)
{
    CRueckmeldung& rueck = Rueckmeldung();
    rueck.ResetAbbruch();
    CMyWaitCursor warten;
    const QStringList felder = strOrdner.split(u';');
    for (const QString& feld : felder) {
        const QString ordner = feld.trimmed();
        if (ordner.isEmpty())
            continue;
        rueck.SetStatusText(StringTable::format(Res::IDS_SUCHE_BILDDATEIEN_IN, { ordner }));
        DATEISUCHE suche;
        suche.pstrExtensionen = &strExtensionen;
        suche.bRekursiv = bRekursiv;
        suche.pErgebnis = &ergebnis;
        suche.pWaitCursor = &warten;
        suche.bAnzahlAnzeigen = true;
        suche.bAbbruchMitEsc = true;
        CUtilPfad::SearchFiles(ordner, suche);
        if (rueck.IsAbbruch())
            break;
    }
    rueck.SetStatusText(QString());
}

void CImportBefehl::FiltereNachDatum(QStringList& dateien, const QString& strVon, const QString& strBis)
{
    if (strVon.size() != kDatumLaenge && strBis.size() != kDatumLaenge)
        return;
    const QString von = strVon.size() == kDatumLaenge ? strVon : QString();
    const QString bis = strBis.size() == kDatumLaenge ? strBis : QString();
    Rueckmeldung().SetStatusText(StringTable::load(Res::IDS_TESTE_BILDDATUM));
    for (qsizetype i = dateien.size() - 1; i >= 0; --i) {
        COleDateTime datum;
        if (letzteAenderung(dateien[i], datum) && !CUtilDatum::IsDateInRange(von, bis, datum))
            dateien.removeAt(i);
    }
}

bool CImportBefehl::Ausfuehren(CDlgShowBilder& dialog)
{
    dialog.SetLaufwerkWahl(m_dienste.laufwerkWahl);
    if (m_dienste.dialogAusfuehren) {
        dialog.OnInitDialog();
        return m_dienste.dialogAusfuehren(dialog);
    }
    return dialog.DoModal() == QDialog::Accepted;
}

void CImportBefehl::Importieren()
{
    if (!m_kuvo.IsOpen() || m_kuvo.IsReadOnly())
        return;
    CDlgImport dialog(m_dienste.eltern, !m_kuvo.IsDuplikate());
    if (!Ausfuehren(dialog))
        return;
    QStringList dateien;
    SammleBilddateien(dialog.ExtensionListe(), dialog.m_strVerzeichnis, dialog.m_bRekursiv, dateien);
    FiltereNachDatum(dateien, dialog.m_strDatumVon, dialog.m_strDatumBis);
    Rueckmeldung().SetStatusText(QString());
    IMPORTOPTION option;
    option.nSpeichernAls = dialog.m_nSpeichernAls;
    option.strMinPixel = dialog.m_strPixelVon;
    option.strMaxPixel = dialog.m_strPixelBis;
    CBildImport import(m_kuvo, m_liste, m_dienste.umgebung);
    m_letzter = import.ImportBilder(dateien, &option);
}

void CImportBefehl::Anzeigen()
{
    CDlgShowBilder dialog(m_dienste.eltern);
    if (!Ausfuehren(dialog))
        return;
    CRueckmeldung& rueck = Rueckmeldung();
    CMyWaitCursor warten;
    if (m_dienste.umgebung.hinweis)
        m_dienste.umgebung.hinweis(HINT_TEXTE_SPEICHERN);
    rueck.ResetAbbruch();
    QStringList dateien;
    SammleBilddateien(dialog.ExtensionListe(), dialog.m_strVerzeichnis, dialog.m_bRekursiv, dateien);
    FiltereNachDatum(dateien, dialog.m_strDatumVon, dialog.m_strDatumBis);

    ZeigeBilddateien(
        m_liste, dateien, dialog.m_strPixelVon, dialog.m_strPixelBis, m_dienste.umgebung.hinweis);
}

void CImportBefehl::ZeigeBilddateien(CBildArray& liste, const QStringList& dateien,
    const QString& strPixelVon, const QString& strPixelBis, const std::function<void(int)>& hinweis)
{
    CRueckmeldung& rueck = Rueckmeldung();
    CMyWaitCursor warten;
    liste.DeleteAll(true);
    rueck.FortschrittStart(int(dateien.size()), StringTable::load(Res::IDS_LADE_BILDER));
    QElapsedTimer uhr;
    uhr.start();
    qint64 nLetzter = -1;
    for (qsizetype i = 0; i < dateien.size(); ++i) {
        auto pBild = std::make_unique<CBild>();
        pBild->SetText(dateien[i], CBild::TEXT_DATEINAME);
        const bool bGeladen = pBild->LoadBitmap(dateien[i], true);
        DEBUG_MELDUNG("LoadBild (%s), Return=%d", qUtf8Printable(dateien[i]), int(bGeladen));
        bool bOk = bGeladen;
        if (bGeladen) {
            pBild->SetBemerkungFromProperties();
            pBild->CountFrames();
            bOk = CUtilDatum::IsPixelCountInRange(strPixelVon, strPixelBis, *pBild);
        }
        pBild->FreeBitmap();
        if (bOk) {
            CBild* p = pBild.release();
            liste.Add(p);
            p->LimitThumbnails();
        }
        if (nLetzter < 0 || uhr.elapsed() - nLetzter >= CKuvo::GetFortschrittIntervall()) {
            nLetzter = uhr.elapsed();
            rueck.FortschrittPos(int(i + 1));
            if (rueck.IsAbbruch())
                break;
            warten.Restore();
        }
    }
    rueck.FortschrittEnde();
    rueck.ShowFoundCount(liste.GetSize());
    if (liste.GetSize() > 0 && hinweis)
        hinweis(HINT_LISTE_GEAENDERT);
}
