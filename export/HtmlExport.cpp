/*
 * Shows the tabbed settings sheet of the HTML gallery and carries out the run that follows from
 * it. A run starts with ExportBild on a null picture, which takes the settings snapshot and
 * prepares the shared files in the target folder. Pictures then go through ExportiereBilder on
 * workers, or one at a time through ExportBild, and leave either a record in `m_bilder` or a line
 * in `m_fehler`. SeitenSchreiben reports the errors, writes the pages from the records and clears
 * both lists. Apart from the run, the sheet's pages can be saved to a settings file and loaded
 * from it.
 */
#include "export/HtmlExport.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/exchange/TobArchiv.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/UtilPfad.h"
#include "export/ExportIds.h"
#include "export/HtmlPageAllg.h"
#include "export/HtmlPageDateinamen.h"
#include "export/HtmlPageHintergrund.h"
#include "export/HtmlPageLayout.h"
#include "export/HtmlPageLayout1.h"
#include "export/HtmlPageMeta.h"
#include "export/HtmlPageNavigation.h"
#include "export/HtmlPageNavigationEx.h"
#include "platform/files/AtomicFile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QTabWidget>
#include <map>

using namespace Qt::StringLiterals;

CHtmlExport::CHtmlExport(HtmlExportAnschluss anschluss, QWidget* parent)
    : CEigenschaftsBlatt(StringTable::load(245), parent)
    , m_anschluss(std::move(anschluss))
{
    setObjectName(u"dlg_html_export"_s);
    // Filled before the pages are built, since every page constructor is handed the services.
    m_dienste.pIni = m_anschluss.pIni;
    m_dienste.farbDialog = m_anschluss.farbDialog;
    m_pAllg = new CHtmlPageAllg(*this, m_dienste, m_werte);
    m_pLayout = new CHtmlPageLayout(m_dienste, m_werte);
    m_pLayout1 = new CHtmlPageLayout1(m_dienste, m_werte);
    m_pHintergrund = new CHtmlPageHintergrund(m_dienste, m_werte);
    m_pDateinamen = new CHtmlPageDateinamen(m_dienste, m_werte);
    m_pNavigation = new CHtmlPageNavigation(m_dienste, m_werte);
    m_pNavigation->SetPinselDialog(m_anschluss.pinselDialog);
    m_pNavigationEx = new CHtmlPageNavigationEx(*this, m_dienste, m_werte);
    m_pMeta = new CHtmlPageMeta(m_dienste, m_werte);
    // This is the order of the tabs; the order in the settings file is a different one, see
    // DateiReihenfolge.
    for (CParamSeite* pSeite : std::initializer_list<CParamSeite*> { m_pAllg, m_pLayout, m_pLayout1,
             m_pHintergrund, m_pDateinamen, m_pNavigation, m_pNavigationEx, m_pMeta })
        AddPage(pSeite);
}

CHtmlExport::~CHtmlExport() = default;

void CHtmlExport::OnInitDialog()
{
    // Counted afresh and before the pages are created, so the number is there when they come up.
    // Without a list it stays 0.
    m_nMarkiert = 0;
    if (CBildArray* pListe = m_anschluss.pListe)
        for (qsizetype i = 0; i < pListe->GetSize(); ++i)
            if (pListe->GetAt(i)->m_nFlags & CBild::FLAG_SELECTED)
                ++m_nMarkiert;
    SeitenErzeugen();
}

int CHtmlExport::DoModal()
{
    OnInitDialog();
    return exec();
}

void CHtmlExport::BilderLoeschen()
{
    m_bilder.clear();
}

QString CHtmlExport::GetStartseite() const
{
    // Worked out from the present snapshot and records; once SeitenSchreiben has cleared the
    // records, it no longer reflects the pictures of the run.
    return CHtmlSeiten(m_e, m_bilder, m_nav).GetStartseite();
}

QString CHtmlExport::KopiereInZiel(const QString& strPfad, int* pErrno) const
{
    // 0 stands for success and also for "nothing to copy", so a caller need not preset it.
    if (pErrno)
        *pErrno = 0;
    if (strPfad.trimmed().isEmpty())
        return QString();
    // The copy's name is lower-cased and returned for use in the pages: "/Fotos/Hinten.JPG"
    // arrives as "hinten.jpg".
    const QString strName = QFileInfo(strPfad).fileName().toLower();
    const QString strZiel = m_e.Zielordner() + strName;
    // A file that already lies at its target is left alone instead of being replaced by itself. A
    // failed copy still returns the name, so only `pErrno` tells the difference.
    if (QFileInfo(strPfad).absoluteFilePath() != QFileInfo(strZiel).absoluteFilePath()) {
        const int nErrno = CUtilPfad::CopyFileReplace(strPfad, strZiel);
        if (pErrno)
            *pErrno = nErrno;
    }
    return strName;
}

bool CHtmlExport::ExportBild(CBild* pBild, int nIndex)
{
    // Two tasks share this method: with a picture it makes that one's files at once on the calling
    // thread, with null it prepares a run and ignores `nIndex`. The preparation has to come first,
    // because the orders are formed from `m_e`.
    if (pBild) {
        const HtmlBildAuftrag auftrag = Auftrag(*pBild, nIndex);
        const HtmlBildErgebnis ergebnis = HtmlBildMachen(auftrag);
        if (!ergebnis.bOk) {
            m_fehler.append(HtmlBildFehlerZeile(auftrag.strQuelle, ergebnis.strFehler));
            return false;
        }
        m_bilder.append(Record(*pBild, auftrag, ergebnis));
        return true;
    }

    // Preparing a run.
    BilderLoeschen();
    // What an earlier run left is dropped before the first possible return, so even a failed
    // preparation shows no old result.
    m_fehler.clear();
    m_seitenFehler.clear();
    m_strErgebnis.clear();
    const PrivateProfile* pIni = Ini();
    if (!pIni)
        return false;
    // From here on the run works with this snapshot; later changes on the pages do not reach it.
    m_e = HtmlEinstellungen::Lesen(*pIni, &m_werte);
    // Failed background copies are ignored: the pages still name the file.
    m_e.strBildHgBild = KopiereInZiel(m_e.strBildHgBild);
    m_e.strMiniHgBild = KopiereInZiel(m_e.strMiniHgBild);
    m_e.strMiniHgSound = KopiereInZiel(m_e.strMiniHgSound);
    m_e.strBildHgSound = KopiereInZiel(m_e.strBildHgSound);

    // Reset first, so that no navigation value of an earlier run survives.
    m_nav = HtmlNavigation {};
    m_nav.bBilder
        = m_pNavigation->ErzeugeNavBilder(m_e.Zielordner(), m_nav.bTooltips, m_nav.nBreite, m_nav.nHoehe);

    // Every extended-navigation image must arrive: a failed copy stops the run.
    bool bErgebnis = true;
    // By reference, because `strText` changes from a source path to the file name in the target
    // folder and the pixel size is filled in.
    for (HTMLNAVEX& ex : m_e.navEx) {
        if (ex.strText.isEmpty() || ex.bAlsText)
            continue;
        int nErrno = 0;
        // Kept for the message, since `strText` is overwritten before the result of the copy is
        // known.
        const QString strQuelle = ex.strText;
        ex.strText = KopiereInZiel(strQuelle, &nErrno);
        if (nErrno != 0) {
            // The file and the system's words for the failed copy.
            Rueckmeldung().ShowFehler(
                StringTable::format(Res::IDS_DATEI_KOPIEREN, { strQuelle, qt_error_string(nErrno) }));
            bErgebnis = false;
            // Goes on with the next element, so that one pass reports every image that could not
            // be copied.
            continue;
        }
        QSize groesse;
        // Measures the copy in the target folder, the very file the pages will name.
        if (!CUtilBitmap::GetBildSize(m_e.Zielordner() + ex.strText, groesse)) {
            bErgebnis = false;
            continue;
        }
        ex.nBildBreite = groesse.width();
        ex.nBildHoehe = groesse.height();
    }
    return bErgebnis;
}

HtmlBildAuftrag CHtmlExport::Auftrag(CBild& bild, int nIndex) const
{
    HtmlBildAuftrag a;
    a.strQuelle = bild.GetBildPath();
    a.strZiel = m_e.Zielordner();
    // The number is the picture's index plus the first number of its kind: index 4 with a first
    // number of 10 gives 14. Thumbnail, picture and source copy each count from their own start.
    a.strMini = HtmlDateiname(
        QString(), m_e.miniJpg.strPrefix, m_e.miniJpg.nStellen, nIndex + m_e.miniJpg.nNummer, u".jpg"_s);
    a.strBild = HtmlDateiname(
        QString(), m_e.bildJpg.strPrefix, m_e.bildJpg.nStellen, nIndex + m_e.bildJpg.nNummer, u".jpg"_s);
    if (m_e.bMitOriginal) {
        // The copy keeps the source's extension with its case, because the file is not converted;
        // a source without one gives a name without a dot. Without the option `strKopie` stays
        // empty, which means no copy.
        const QString strSuffix = QFileInfo(a.strQuelle).suffix();
        a.strKopie = HtmlDateiname(QString(), m_e.kopie.strPrefix, m_e.kopie.nStellen,
            nIndex + m_e.kopie.nNummer, strSuffix.isEmpty() ? QString() : u"."_s + strSuffix);
    }
    a.miniBox = QSize(m_e.nMiniBreite, m_e.nMiniHoehe);
    a.bOriginalgroesse = m_e.bOriginalgroesse != 0;
    // In original size the box is the size recorded for the picture; the configured width and
    // height then play no part.
    a.bildBox = a.bOriginalgroesse ? bild.GetBildSize() : QSize(m_e.nBildBreite, m_e.nBildHoehe);
    a.nScharfzeichnen = m_e.nScharfzeichnen;
    a.nMiniQualitaet = m_e.nMiniQualitaet;
    a.nBildQualitaet = m_e.nBildQualitaet;
    return a;
}

HTMLBILD CHtmlExport::Record(
    const CBild& bild, const HtmlBildAuftrag& auftrag, const HtmlBildErgebnis& ergebnis) const
{
    // Joins what the worker measured with texts read from the picture itself. It reads the
    // document's data, so it belongs on the GUI thread, where ExportiereBilder calls it when
    // taking a result.
    HTMLBILD b;
    b.strMini = auftrag.strMini;
    b.nMiniBreite = ergebnis.mini.width();
    b.nMiniHoehe = ergebnis.mini.height();
    b.strBild = auftrag.strBild;
    b.nBildBreite = ergebnis.bild.width();
    b.nBildHoehe = ergebnis.bild.height();
    b.strKopie = auftrag.strKopie;
    // The size of the source copy comes from the picture's record, not from the decoded file, and
    // is filled in even when no copy was ordered.
    b.nKopieBreite = bild.GetBildSize().width();
    b.nKopieHoehe = bild.GetBildSize().height();
    b.nKopieBytes = ergebnis.nKopieBytes;
    // The caption and header lines get the new JPEG's name, so a file name shown in the gallery is
    // the exported one and not the source's.
    b.strUnterschrift = HtmlBildunterschrift(
        &bild, m_e.nUnterschriftModus, auftrag.strBild, m_e.strUnterschriftText, m_e.nMaxCharThumbnail);
    HtmlBildueberschrift(&bild, m_e.nKopfBits, m_e.strSort, auftrag.strBild, m_e.strKopfText,
        m_e.nMaxCharBild, b.kopfzeilen, m_anschluss.quellen);
    return b;
}

int CHtmlExport::ExportiereBilder(const QList<CBild*>& bilder, const std::function<bool(int)>& fortschritt)
{
    // The orders are formed here, on the GUI thread: the pictures' paths come from the document.
    std::vector<HtmlBildAuftrag> auftraege;
    // The index in this list is the picture's number throughout: it picks the order, the picture
    // and the file names, so both lists have to keep the same order.
    auftraege.reserve(size_t(bilder.size()));
    for (int i = 0; i < int(bilder.size()); ++i)
        auftraege.push_back(Auftrag(*bilder.at(i), i));

    struct Platz
    {
        HtmlBildErgebnis ergebnis;
    };
    LongOperationPump pumpe(m_anschluss.pEingabe ? m_anschluss.pEingabe : this);
    OrderedPipeline<Platz> pipeline(pumpe, { 0 });
    // `nGesendet` and `nGenommen` are each one past the last index sent or taken; the span between
    // them is what has to be cleaned up after a stop.
    int nGesendet = 0;
    int nGenommen = 0;
    pipeline.send = [&](int n, Platz&, auto& jobs) {
        nGesendet = n + 1;
        // The order is captured by value, so the worker reads its own copy and shares nothing with
        // this thread.
        jobs.add(
            0, [auftrag = auftraege[size_t(n)]] { return HtmlBildMachen(auftrag); }, &Platz::ergebnis);
    };
    pipeline.take = [&](int n, Platz& platz, std::exception_ptr fehler) {
        const HtmlBildAuftrag& auftrag = auftraege[size_t(n)];
        // An exception from the worker counts as a failure just like a result without `bOk`; its
        // error line carries no reason.
        if (!fehler && platz.ergebnis.bOk) {
            m_bilder.append(Record(*bilder.at(n), auftrag, platz.ergebnis));
        } else {
            // HtmlBildMachen tidies up after a failure it reports itself, but an exception may
            // have cut it short, so the files are removed here in both cases.
            HtmlBildDateienLoeschen(auftrag);
            m_fehler.append(
                HtmlBildFehlerZeile(auftrag.strQuelle, fehler ? QString() : platz.ergebnis.strFehler));
        }
        // Failed pictures count too, so the progress value and the return value tell how many were
        // dealt with, not how many succeeded.
        nGenommen = n + 1;
        // The callback's answer is passed on to the pipeline; without a callback it is always
        // true.
        return !fortschritt || fortschritt(nGenommen);
    };
    pipeline.tick = [&pumpe](int) { return !pumpe.escPressed(); };
    pumpe.run([&] { pipeline.run(int(bilder.size())); });
    // Pictures that were made but not taken (Esc) leave no files behind.
    for (int n = nGenommen; n < nGesendet; ++n)
        HtmlBildDateienLoeschen(auftraege[size_t(n)]);
    return nGenommen;
}

bool CHtmlExport::SeitenSchreiben()
{
    CRueckmeldung& rueck = Rueckmeldung();
    // The picture errors are shown before the pages are written. The list is emptied before each
    // use, since the page errors below go through the same one.
    if (!m_fehler.isEmpty()) {
        rueck.FehlerListeLeeren();
        for (const QString& strZeile : std::as_const(m_fehler))
            rueck.AddFehlerZeile(strZeile);
        rueck.ZeigeFehlerListe(StringTable::load(255));
    }
    const CHtmlSeiten seiten(m_e, m_bilder, m_nav);
    m_seitenFehler = seiten.SeitenSchreiben();
    if (!m_seitenFehler.isEmpty()) {
        rueck.FehlerListeLeeren();
        for (const QString& strPfad : std::as_const(m_seitenFehler))
            rueck.AddFehlerZeile(StringTable::format(9782, { strPfad }));
        rueck.ZeigeFehlerListe();
    }
    // The result is the start page only when it was written.
    const QString strStart = m_e.strVerzSeiten + seiten.GetStartseite();
    // At least one picture is required as well, and the file has to exist; otherwise the result
    // stays empty.
    m_strErgebnis = !m_bilder.isEmpty() && !m_seitenFehler.contains(strStart) && QFileInfo::exists(strStart)
        ? strStart
        : QString();
    // Only now, because the start page's name above is still asked of `seiten`. `m_seitenFehler`
    // and `m_strErgebnis` stay for the caller, who learns of page errors there and not from the
    // return value.
    BilderLoeschen();
    m_fehler.clear();
    return true;
}

PrivateProfile* CHtmlExport::Ini() const
{
    // The INI given by the caller goes before the program's own. Users of this method test the
    // result for null.
    return m_anschluss.pIni ? m_anschluss.pIni : CIniFile::ProgramProfile();
}

QList<CHtmlSeite*> CHtmlExport::DateiReihenfolge() const
{
    // This order is part of the file format: writing and reading both follow it, and a change
    // would make existing settings files unreadable. `m_pLayout1` comes last here although it is
    // the third tab.
    return { m_pAllg, m_pLayout, m_pHintergrund, m_pDateinamen, m_pNavigation, m_pNavigationEx, m_pMeta,
        m_pLayout1 };
}

QByteArray CHtmlExport::EinstellungenSchreiben()
{
    QByteArray bytes;
    CTobArchiv ar(bytes);
    // The version number leads the file, and EinstellungenLesen checks it before any block.
    ar.SchreibeInt(1);
    for (CHtmlSeite* pSeite : DateiReihenfolge())
        pSeite->Schreibe(ar);
    return bytes;
}

bool CHtmlExport::EinstellungenLesen(QByteArrayView bytes)
{
    // Every block is read and checked first; the pages change only when the whole file is good.
    CTobArchiv ar(bytes, 1);
    if (!CHtmlSeite::LiesVersion(ar))
        return false;
    // Each page only hands back a function that will set its values. A bad block returns early and
    // drops the functions gathered so far, so no page is left half loaded.
    std::vector<std::function<void()>> setzen;
    for (CHtmlSeite* pSeite : DateiReihenfolge()) {
        std::function<void()> f;
        if (!pSeite->Lies(ar, f))
            return false;
        setzen.push_back(std::move(f));
    }
    // Bytes left over after the last block mean that the file does not have the expected layout.
    if (ar.Rest() != 0)
        return false;
    for (const std::function<void()>& f : setzen)
        f();
    // A second pass, so that pages are marked only after all of them hold their new values.
    for (CHtmlSeite* pSeite : DateiReihenfolge())
        pSeite->AlsGeladenMarkieren();
    return true;
}

bool CHtmlExport::EinstellungenSpeichern(const QString& strPfad, QString* pFehler)
{
    return AtomicFile::replace(strPfad, EinstellungenSchreiben(), pFehler) == QFileDevice::NoError;
}

bool CHtmlExport::EinstellungenLaden(const QString& strPfad)
{
    // A settings file is a few kilobytes; anything far larger is not one.
    constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    QFile datei(strPfad);
    // The size is tested before reading, so a huge file is not loaded into memory first.
    if (!datei.open(QIODevice::ReadOnly) || datei.size() > kMaxBytes)
        return false;
    // Asks for one byte more than allowed: should the file yield more than its size said, that
    // extra byte shows it and the next line refuses it.
    const QByteArray bytes = datei.read(kMaxBytes + 1);
    return bytes.size() <= kMaxBytes && EinstellungenLesen(bytes);
}

void CHtmlExport::LoadSaveSettings(bool bSpeichern)
{
    using namespace SettingsKeys;
    PrivateProfile* pIni = Ini();
    QString strOrdner = pIni ? CIniFile::GetString(*pIni, HTML::ArchivPath) : QString();
    if (!strOrdner.isEmpty() && !strOrdner.endsWith(u'/'))
        strOrdner += u'/';
    QString strPfad = strOrdner + u"Datei.dbhtml"_s;
    const QString strFilter = u"DBHTML-Datei (*.dbhtml)|*.dbhtml|Alle Dateien (*.*)|*.*||"_s;
    const int nOk = bSpeichern ? FileDialogs::DlgFileSave(strPfad, strFilter, 1, this)
                               : FileDialogs::DlgFileOpen(strPfad, strFilter, 1, this);
    if (!nOk || strPfad.isEmpty())
        return;
    // Only a name without any extension is completed: "Urlaub" becomes "Urlaub.dbhtml", while
    // "Urlaub.alt" stays as chosen.
    if (bSpeichern && QFileInfo(strPfad).suffix().isEmpty())
        strPfad += u".dbhtml"_s;
    CMyWaitCursor warten;
    // The folder is remembered before the file is written or read, so the next dialog starts there
    // even if that fails. A read-only INI file is left alone.
    if (pIni && !pIni->isReadOnly())
        pIni->WriteString(
            u"HTML"_s, QString::fromLatin1(HTML::ArchivPath.key), QFileInfo(strPfad).absolutePath() + u'/');
    if (bSpeichern) {
        QString strFehler;
        if (!EinstellungenSpeichern(strPfad, &strFehler))
            ProgMessageBox(
                CRueckmeldung::ART_FEHLER, Res::IDS_HTML_EINSTELLUNGEN_SPEICHERN, { strPfad, strFehler });
        return;
    }
    // After a failed load the pages still show their previous values, so the message is all that
    // is needed.
    if (!EinstellungenLaden(strPfad))
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_HTML_EINSTELLUNGSDATEI, { strPfad });
}
