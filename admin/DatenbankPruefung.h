#pragma once
// CDatenbankPruefung: the checks of the database test without any window. The test dialog
// (CDlgDatenbankTest) runs them with its progress display; the archive runs them silently
// through StillerTest.
//
// Three record passes over CKuvo::ReadAllEntry, told apart by their mode:
//   1 entries whose picture file is gone or whose thumbnail row is missing,
//   2 picture files in the database folder that no entry names (the folder is searched first),
//   3 every entry, for the readability check, which decodes the files on all cores
//     (BildLesbarkeit, core/image/BildLesbarkeit.h) and hands the results back in list order.
//
// Paths compare exactly first: an entry removes the found file of its own name, and only when
// there is none, a file whose name differs in case (a store copied from Windows). A set of the
// found paths makes the compare linear in the number of files.
//
// GUI thread; the readability workers (the ordered pipeline, ui/work/OrderedPipeline.h) get
// copies of the paths and share nothing else. The database access object is borrowed and must
// stay open during a pass.

#include "core/image/BildLesbarkeit.h"

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class CKuvo;
class ITestMelder;
class LongOperationPump;

/// What a record pass shows while it runs; the silent test has none.
class IDurchlaufAnzeige
{
public:
    virtual ~IDurchlaufAnzeige() = default;
    /// Record `n` (1-based) of `nAnzahl` with its picture path and key was handled in `nModus`.
    virtual void Datensatz(int n, int nAnzahl, const QString& strPfad, qint64 nKey, int nModus) = 0;
    /// True when the user stopped the pass; asked once per record.
    virtual bool Abbruch() = 0;
};

/// One record a check keeps.
struct TestEintrag
{
    QString strPfad;
    qint64 nKey = 0;
    bool bDatei = true; ///< the picture file exists
    bool bThumbnail = true; ///< the database holds a thumbnail row of the key
};

class CDatenbankPruefung
{
public:
    enum Modus { MODUS_EINTRAEGE = 1, MODUS_WAISEN = 2, MODUS_LESBARKEIT = 3 };

    /// Borrows the database access object, whose database the checks read.
    explicit CDatenbankPruefung(CKuvo& kuvo);

    /// Walks every record in `nModus`: 1 keeps the records whose file or thumbnail row is
    /// missing, 2 takes each record's path out of Dateien(), 3 keeps every record. False when
    /// no database is open, the walk ended early on a damaged file, or the display asked to stop.
    bool Durchlauf(int nModus, IDurchlaufAnzeige* pAnzeige);
    /// The records the last pass kept.
    const QList<TestEintrag>& Eintraege() const { return m_eintraege; }
    /// The path list of the orphan check: filled by SucheDateien, shrunk by a pass in mode 2.
    QStringList& Dateien() { return m_dateien; }

    /// Fills Dateien() with the picture files below the open database's folder (BMP, GIF, ICO,
    /// PNG, TIF, TIFF, WMF, EMF, JPG, JPEG in any case), without following symbolic links.
    /// Nothing for a database that links its pictures.
    void SucheDateien();
    /// Takes each of `referenziert` out of `dateien`: the same path when it is there, else
    /// the first path that differs only in case; each file leaves at most once.
    static void EntferneReferenzierte(QStringList& dateien, const QStringList& referenziert);

    /// Decodes `pfade` on every core, at most two files per core at once, and hands each
    /// result to `nimm` in list order on the GUI thread; runs inside a run of `pumpe` and
    /// waits for the workers through it. With a valid `anzeige` size each readable picture
    /// comes with its copy fitted into it, made by the worker from its own decode (the caller
    /// only draws it). `weiter` is asked after each wait; false stops the run, as does `nimm`
    /// returning false: then `nimm` is called no more, and every worker has been joined when
    /// the call returns. A decode that fails unexpectedly comes as a damaged file in its place.
    /// False when stopped. `untersuchen` replaces the decode (tests).
    static bool Lesbarkeit(LongOperationPump& pumpe, const QStringList& pfade,
        const std::function<bool(int i, const BildLesbarkeit::Ergebnis& ergebnis)>& nimm,
        const std::function<bool()>& weiter, QSize anzeige = QSize(),
        const std::function<BildLesbarkeit::Ergebnis(const QString& strPfad, QSize anzeige)>& untersuchen
        = {});
    /// The line of the error list for a file that is not readable: a German lead naming the
    /// reason, then the decoding library's own words when it gave any.
    static QString FehlerText(const BildLesbarkeit::Ergebnis& ergebnis);

    /// The three checks without any window, as the archive runs them. Reports progress and
    /// problem lines to `melder`, never repairs, shows or deletes anything. True when no check
    /// found a problem; each check runs only when the one before it passed. An empty database
    /// passes.
    bool StillerTest(ITestMelder& melder);

private:
    static void EinDatensatz(int* pnIndex, QString* pstrPfad, qint64 nKey, void* pUser);

    CKuvo& m_kuvo;
    QList<TestEintrag> m_eintraege;
    QStringList m_dateien;
    QStringList m_referenziert;
    IDurchlaufAnzeige* m_pAnzeige = nullptr;
    int m_nModus = 0;
    int m_nAnzahl = 0;
    bool m_bAbbruch = false;
};
