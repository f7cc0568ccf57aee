#include "admin/DatenbankPruefung.h"

#include "admin/AdminIds.h"
#include "admin/TestMelder.h"
#include "core/db/Kuvo.h"
#include "core/diag/MyWaitCursor.h"
#include "core/util/UtilPfad.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include "ui/work/LongOperationPump.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The path as QDir::cleanPath makes it, without its cost for the paths that are clean already
// (every store path and nearly every stored file name).
// One scan over the parts between slashes: an empty part after the first (a doubled or
// trailing slash), "." or ".." sends the path through QDir::cleanPath, which leaves a clean
// path as it is.
QString sauber(const QString& strPfad)
{
    const qsizetype n = strPfad.size();
    const QChar* p = strPfad.constData();
    qsizetype nAnfang = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && p[i] != u'/')
            continue;
        const qsizetype nLaenge = i - nAnfang;
        if ((nLaenge == 0 && nAnfang > 0) || (nLaenge == 1 && p[nAnfang] == u'.')
            || (nLaenge == 2 && p[nAnfang] == u'.' && p[nAnfang + 1] == u'.'))
            return QDir::cleanPath(strPfad);
        nAnfang = i + 1;
    }
    return strPfad;
}

} // namespace

CDatenbankPruefung::CDatenbankPruefung(CKuvo& kuvo)
    : m_kuvo(kuvo)
{
}

bool CDatenbankPruefung::Durchlauf(int nModus, IDurchlaufAnzeige* pAnzeige)
{
    m_eintraege.clear();
    m_referenziert.clear();
    m_nModus = nModus;
    m_pAnzeige = pAnzeige;
    m_bAbbruch = false;
    if (!m_kuvo.IsOpen())
        return false;
    m_nAnzahl = m_kuvo.GetAnzahl();
    if (nModus == MODUS_WAISEN)
        m_referenziert.reserve(m_nAnzahl);
    // The orphan pass matches the paths against the found files itself, case twins included,
    // so it needs no look-up in the file system per record.
    const bool bGanz = m_kuvo.ReadAllEntry(&CDatenbankPruefung::EinDatensatz, this, nModus == MODUS_WAISEN);
    m_pAnzeige = nullptr;
    if (nModus == MODUS_WAISEN)
        EntferneReferenzierte(m_dateien, m_referenziert);
    m_referenziert.clear();
    return bGanz && !m_bAbbruch;
}

void CDatenbankPruefung::EinDatensatz(int* pnIndex, QString* pstrPfad, qint64 nKey, void* pUser)
{
    auto* self = static_cast<CDatenbankPruefung*>(pUser);
    const int n = *pnIndex + 1;
    const QString& strPfad = *pstrPfad;
    switch (self->m_nModus) {
    case MODUS_EINTRAEGE: {
        TestEintrag eintrag;
        eintrag.strPfad = strPfad;
        eintrag.nKey = nKey;
        eintrag.bDatei = CUtilPfad::FileExists(strPfad) == 1;
        eintrag.bThumbnail = self->m_kuvo.ExistsThumbnail(nKey);
        if (!eintrag.bDatei || !eintrag.bThumbnail)
            self->m_eintraege.append(eintrag);
        break;
    }
    case MODUS_WAISEN:
        self->m_referenziert.append(strPfad);
        break;
    case MODUS_LESBARKEIT:
        self->m_eintraege.append(TestEintrag { strPfad, nKey, true, true });
        break;
    default:
        break;
    }
    if (self->m_pAnzeige) {
        self->m_pAnzeige->Datensatz(n, self->m_nAnzahl, strPfad, nKey, self->m_nModus);
        if (self->m_pAnzeige->Abbruch()) {
            self->m_bAbbruch = true;
            // Past the end: the walk stops after this record.
            *pnIndex = std::max(self->m_nAnzahl, n);
        }
    }
}

void CDatenbankPruefung::SucheDateien()
{
    m_dateien.clear();
    if (!m_kuvo.IsOpen() || !m_kuvo.IsDuplikate())
        return;
    static const QString kEndungen = u".BMP;.GIF;.ICO;.PNG;.TIF;.TIFF;.WMF;.EMF;.JPG;.JPEG;"_s;
    // The wait cursor stays for the whole search; nothing in it shows a box that would need it
    // restored per file.
    CMyWaitCursor warten;
    DATEISUCHE suche;
    suche.pstrExtensionen = &kEndungen;
    suche.bRekursiv = true;
    suche.pErgebnis = &m_dateien;
    CUtilPfad::SearchFiles(m_kuvo.GetVerzeichnis(), suche);
}

void CDatenbankPruefung::EntferneReferenzierte(QStringList& dateien, const QStringList& referenziert)
{
    if (dateien.isEmpty() || referenziert.isEmpty())
        return;
    // Index of every found file by its cleaned path; a removed file is marked, not erased,
    // so the indexes stay valid until the list is compacted at the end.
    QHash<QString, qsizetype> genau;
    genau.reserve(dateien.size());
    for (qsizetype i = 0; i < dateien.size(); ++i)
        genau.insert(sauber(dateien.at(i)), i);
    std::vector<bool> weg(size_t(dateien.size()), false);
    QStringList ohneTreffer;
    for (const QString& strPfad : referenziert) {
        const auto it = genau.constFind(sauber(strPfad));
        if (it != genau.constEnd() && !weg[size_t(it.value())])
            weg[size_t(it.value())] = true;
        else
            ohneTreffer.append(strPfad);
    }
    // Only entries without a file of their exact name take a file whose name differs in case,
    // and only one that no entry claimed exactly.
    if (!ohneTreffer.isEmpty()) {
        QHash<QString, QList<qsizetype>> gefaltet;
        for (qsizetype i = 0; i < dateien.size(); ++i) {
            if (!weg[size_t(i)])
                gefaltet[sauber(dateien.at(i)).toCaseFolded()].append(i);
        }
        for (const QString& strPfad : std::as_const(ohneTreffer)) {
            const auto it = gefaltet.find(sauber(strPfad).toCaseFolded());
            if (it == gefaltet.end())
                continue;
            for (const qsizetype i : std::as_const(it.value())) {
                if (!weg[size_t(i)]) {
                    weg[size_t(i)] = true;
                    break;
                }
            }
        }
    }
    QStringList rest;
    for (qsizetype i = 0; i < dateien.size(); ++i) {
        if (!weg[size_t(i)])
            rest.append(dateien.at(i));
    }
    dateien = std::move(rest);
}

bool CDatenbankPruefung::Lesbarkeit(LongOperationPump& pumpe, const QStringList& pfade,
    const std::function<bool(int i, const BildLesbarkeit::Ergebnis& ergebnis)>& nimm,
    const std::function<bool()>& weiter, QSize anzeige,
    const std::function<BildLesbarkeit::Ergebnis(const QString& strPfad, QSize anzeige)>& untersuchen)
{
    struct Datei
    {
        BildLesbarkeit::Ergebnis ergebnis;
    };
    using Untersuchen = std::function<BildLesbarkeit::Ergebnis(const QString&, QSize)>;
    const Untersuchen decode = untersuchen ? untersuchen : Untersuchen(&BildLesbarkeit::untersuchen);
    // One worker per core, two files per worker in flight.
    OrderedPipeline<Datei> pipeline(pumpe, { 0 });
    bool bGestoppt = false;
    pipeline.send = [&](int i, Datei&, OrderedPipeline<Datei>::Jobs& jobs) {
        jobs.add(
            0, [decode, strPfad = pfade.at(i), anzeige] { return decode(strPfad, anzeige); },
            &Datei::ergebnis);
    };
    pipeline.take = [&](int i, Datei& datei, std::exception_ptr fehler) {
        if (fehler) {
            // The decoder gave up in a way it never should: the file counts as damaged.
            datei.ergebnis = BildLesbarkeit::Ergebnis();
            datei.ergebnis.grund = BildLesbarkeit::Grund::Beschaedigt;
        }
        if (nimm(i, datei.ergebnis))
            return true;
        bGestoppt = true;
        return false;
    };
    pipeline.tick = [&](int) {
        if (!weiter || weiter())
            return true;
        bGestoppt = true;
        return false;
    };
    pipeline.run(int(pfade.size()));
    return !bGestoppt;
}

QString CDatenbankPruefung::FehlerText(const BildLesbarkeit::Ergebnis& ergebnis)
{
    using BildLesbarkeit::Grund;
    int nGrund = Res::IDS_TEST_GRUND_BESCHAEDIGT;
    switch (ergebnis.grund) {
    case Grund::Lesbar:
        return QString();
    case Grund::DateiFehlt:
        nGrund = Res::IDS_TEST_GRUND_DATEI_FEHLT;
        break;
    case Grund::DateiLeer:
        nGrund = Res::IDS_TEST_GRUND_DATEI_LEER;
        break;
    case Grund::NichtZuOeffnen:
        nGrund = Res::IDS_TEST_GRUND_NICHT_ZU_OEFFNEN;
        break;
    case Grund::Beschaedigt:
        nGrund = Res::IDS_TEST_GRUND_BESCHAEDIGT;
        break;
    case Grund::UnbekanntesFormat:
        nGrund = Res::IDS_TEST_GRUND_FORMAT;
        break;
    case Grund::ZuGross:
        nGrund = Res::IDS_TEST_GRUND_ZU_GROSS;
        break;
    }
    const QString strGrund = StringTable::load(nGrund);
    // The library's words stay as it wrote them: they are what a search for the fault finds.
    if (ergebnis.bibliothek.isEmpty() || ergebnis.text.isEmpty())
        return strGrund;
    return StringTable::format(
        Res::IDS_TEST_GRUND_MIT_MELDUNG, { strGrund, ergebnis.bibliothek, ergebnis.text });
}

bool CDatenbankPruefung::StillerTest(ITestMelder& melder)
{
    melder.Bereich(3);

    // Entries without files, or without thumbnail rows.
    Durchlauf(MODUS_EINTRAEGE, nullptr);
    bool bErgebnis = m_eintraege.isEmpty();
    for (const TestEintrag& e : std::as_const(m_eintraege)) {
        if (!e.bDatei)
            melder.Fehler(StringTable::format(Res::IDS_DATEI_FEHLT, { e.strPfad }));
        if (!e.bThumbnail)
            melder.Fehler(
                StringTable::format(Res::IDS_TEST_DB_INKONSISTENT, { m_kuvo.GetName(), e.strPfad, e.nKey }));
    }
    m_eintraege.clear();

    melder.Position(1);
    if (bErgebnis) {
        SucheDateien();
        Durchlauf(MODUS_WAISEN, nullptr);
        for (const QString& strPfad : std::as_const(m_dateien))
            melder.Fehler(StringTable::format(Res::IDS_TEST_DATEI_OHNE_EINTRAG, { strPfad }));
        bErgebnis = m_dateien.isEmpty();
        m_dateien.clear();
    }

    melder.Position(2);
    if (bErgebnis) {
        // An empty database has nothing unreadable: it passes without a line.
        Durchlauf(MODUS_LESBARKEIT, nullptr);
        QStringList pfade;
        pfade.reserve(m_eintraege.size());
        for (const TestEintrag& e : std::as_const(m_eintraege))
            pfade.append(e.strPfad);
        m_eintraege.clear();
        LongOperationPump pumpe;
        Lesbarkeit(pumpe, pfade,
            [&](int i, const BildLesbarkeit::Ergebnis& ergebnis) {
                if (!ergebnis.isLesbar()) {
                    melder.Fehler(StringTable::format(Res::IDS_TEST_KEINE_BILDDATEI, { pfade.at(i) }));
                    bErgebnis = false;
                }
                return true;
            },
            {});
    }

    melder.PositionUndGesamt(3);
    return bErgebnis;
}
