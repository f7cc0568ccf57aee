/*
 * Lists the databases that hold picture copies or are linked as a whole, and archives, compacts or
 * tests the selected ones. InitDialog has to run before the dialog is shown: it notes and closes
 * the open database, because the actions open others through the same m_kuvo. Each action hands a
 * step for one database to Aktion, which runs it for the selected rows under a LongOperationPump.
 * While m_pPumpe is set, no second action starts and closing only asks the run to stop. OnDestroy
 * reopens the database noted at the start.
 */
#include "admin/DlgArchiv.h"

#include "admin/AdminIds.h"
#include "admin/DatenbankPruefung.h"
#include "admin/DlgArchivOption.h"
#include "admin/TestMelder.h"
#include "core/db/DatenbankSicherung.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/ini/IniFile.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/NeuListCtrl.h"
#include "ui/dialogs/FensterPosition.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cerrno>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Names the entry under which OnDestroy saves the window rectangle and InitDialog finds it again,
// so both have to use the same text.
constexpr const char* kAbschnitt = "Archiv";
/// The pump serves the window at most this often while a copy runs.
constexpr qint64 kArchivPollMs = 50;

/// `strPfad` with symbolic links resolved, also when it does not exist (yet): its nearest
/// existing folder resolved, the rest appended.
QString aufgeloest(const QString& strPfad)
{
    // Climbs from the full path until a part exists, collecting what it cuts off. With /a/link
    // pointing to /b, the path /a/link/neu/x gives strRest "/x", then "/neu/x", and the result is
    // /b/neu/x.
    QString strRest;
    QString strTeil = QDir::cleanPath(QDir(strPfad).absolutePath());
    while (!strTeil.isEmpty()) {
        const QFileInfo info(strTeil);
        if (info.exists()) {
            const QString strEcht = info.canonicalFilePath();
            // When the climb ends at the root, strEcht is "/" and strRest starts with a slash too;
            // cleanPath folds the doubled slash.
            return QDir::cleanPath(strEcht + strRest);
        }
        const qsizetype n = strTeil.lastIndexOf(u'/');
        if (n < 0)
            break;
        strRest.prepend(strTeil.mid(n));
        strTeil = n == 0 ? u"/"_s : strTeil.left(n);
        if (n == 0 && strRest == strTeil)
            break;
    }
    return QDir::cleanPath(strPfad);
}

/// True when `a` and `b` are the same folder or one lies inside the other (resolved paths).
bool ueberlappen(const QString& a, const QString& b)
{
    const auto innerhalb = [](const QString& strInnen, const QString& strAussen) {
        // The separator keeps siblings apart: without it /daten/foto2 would count as lying inside
        // /daten/foto. The root already ends with one and gets no second.
        const QString strMitTrenner = strAussen.endsWith(u'/') ? strAussen : strAussen + u'/';
        return strInnen.startsWith(strMitTrenner);
    };
    return a == b || innerhalb(a, b) || innerhalb(b, a);
}

/// The folders of every database the registry knows, registered and temporary, resolved.
QStringList datenbankOrdner()
{
    QStringList pfade;
    CKuvoIni::GetAllPkeysAndPaths(nullptr, &pfade);
    QStringList ergebnis;
    for (const QString& strPfad : std::as_const(pfade)) {
        // QDir takes an empty path as the current folder, so an empty entry would otherwise mark
        // the program's working folder as a database folder.
        if (!strPfad.isEmpty())
            ergebnis.append(aufgeloest(strPfad));
    }
    return ergebnis;
}

} // namespace

// ---- progress of the copy and the silent test -----------------------------------------------

/// Receives the copy's and the silent test's progress for the dialog: the item bar, the overall
/// bar, the error list; between two files it serves the window and reports Esc.
class CDlgArchiv::Melder : public KopierMelder, public ITestMelder
{
public:
    explicit Melder(CDlgArchiv& dlg)
        : m_dlg(dlg)
    {
    }

    // Translates the copier's messages into the calls the silent test makes directly, so both
    // drive the bars alike. lParam has 64 bits and the bars take int, hence the cap at INT_MAX.
    // KOPIEREN_ENDE also moves the overall bar on by one database.
    void Meldung(unsigned, int wParam, qint64 lParam, const QString& strText) override
    {
        switch (wParam) {
        case KOPIEREN_START:
            Bereich(int(qMin<qint64>(lParam, INT_MAX)));
            break;
        case KOPIEREN_POSITION:
            Position(int(qMin<qint64>(lParam, INT_MAX)));
            break;
        case KOPIEREN_ENDE:
            PositionUndGesamt(int(qMin<qint64>(lParam, INT_MAX)));
            break;
        case KOPIEREN_FEHLER:
            Fehler(strText);
            break;
        default:
            break;
        }
    }
    bool IsAbbruch() override { return m_dlg.Abbruch(); }
    void Kopiert(const QString& strZiel) override { emit m_dlg.DateiKopiert(strZiel); }

    void Bereich(int n) override
    {
        // The maximum is at least 1, because QProgressBar shows a busy indicator for the range 0
        // to 0.
        m_dlg.m_pEinzeln->setRange(0, qMax(n, 1));
        m_dlg.m_pEinzeln->setValue(0);
    }
    void Position(int n) override
    {
        // QProgressBar ignores a value outside its range, so one that is too large is cut to the
        // maximum and still fills the bar.
        m_dlg.m_pEinzeln->setValue(qMin(n, m_dlg.m_pEinzeln->maximum()));
        if (m_dlg.m_pPumpe)
            m_dlg.m_pPumpe->poll();
    }
    void PositionUndGesamt(int n) override
    {
        m_dlg.m_pEinzeln->setValue(qMin(n, m_dlg.m_pEinzeln->maximum()));
        // This is the overall step for one database. Whoever sends a message that ends here must
        // not advance m_pGesamt again, or the bar runs ahead of the databases.
        m_dlg.m_pGesamt->setValue(qMin(m_dlg.m_pGesamt->value() + 1, m_dlg.m_pGesamt->maximum()));
    }
    void Fehler(const QString& text) override { m_dlg.FehlerZeile(text); }

private:
    CDlgArchiv& m_dlg;
};

// ---- construction ----------------------------------------------------------------------------

CDlgArchiv::CDlgArchiv(QWidget* parent, CKuvo& kuvo, Dienste dienste)
    : QDialog(parent)
    , m_kuvo(kuvo)
    , m_dienste(std::move(dienste))
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_ARCHIV));
    setWindowTitle(u"Datenbanken archivieren"_s);
    setSizeGripEnabled(true);
    const auto name = [](QWidget* pWidget, int nID) { pWidget->setObjectName(u"ctl_%1"_s.arg(nID)); };

    m_pListe = new CNeuListCtrl(this);
    name(m_pListe, Res::IDC_ARCHIV_LISTE);
    // The list stores no cell texts: it asks for them by row and column, and the answer comes from
    // m_zeilen. Reordering m_zeilen therefore needs only a redraw.
    m_pListe->SetTextProvider([this](int nZeile, int nSpalte, quintptr) { return Text(nZeile, nSpalte); });
    connect(m_pListe->horizontalHeader(), &QHeaderView::sectionClicked, this, &CDlgArchiv::Sortieren);

    m_pZielText = new QLabel(u"Zielverzeichnis"_s, this);
    m_pZiel = new QLineEdit(this);
    name(m_pZiel, Res::IDC_ARCHIV_ZIEL);
    m_pWaehlen = new QPushButton(u"..."_s, this);
    name(m_pWaehlen, Res::IDC_ARCHIV_WAEHLEN);
    m_pGesamtText = new QLabel(u"Gesamtfortschritt"_s, this);
    name(m_pGesamtText, Res::IDC_ARCHIV_GESAMT_TEXT);
    m_pGesamt = new QProgressBar(this);
    name(m_pGesamt, Res::IDC_ARCHIV_GESAMT);
    m_pName = new QLabel(this);
    name(m_pName, Res::IDC_ARCHIV_NAME);
    m_pEinzeln = new QProgressBar(this);
    name(m_pEinzeln, Res::IDC_ARCHIV_EINZELN);
    for (QProgressBar* pBalken : { m_pGesamt, m_pEinzeln }) {
        pBalken->setTextVisible(false);
        pBalken->setRange(0, 1);
        pBalken->setValue(0);
    }
    m_pVerzeichnis = new QLabel(this);
    name(m_pVerzeichnis, Res::IDC_ARCHIV_VERZEICHNIS);

    m_pArchivieren = new QPushButton(u"Archivieren ..."_s, this);
    name(m_pArchivieren, Res::IDC_ARCHIV_ARCHIVIEREN);
    m_pKomprimieren = new QPushButton(u"Komprimieren"_s, this);
    name(m_pKomprimieren, Res::IDC_ARCHIV_KOMPRIMIEREN);
    m_pTesten = new QPushButton(u"Testen"_s, this);
    name(m_pTesten, Res::IDC_ARCHIV_TESTEN);
    m_pSchliessen = new QPushButton(u"Schließen"_s, this);
    name(m_pSchliessen, CRueckmeldung::IDCANCEL);
    m_pEsc = new QLabel(u"Abbrechen mit der Taste ESC"_s, this);
    name(m_pEsc, Res::IDC_ARCHIV_ESC);
    QPalette palette = m_pEsc->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_pEsc->setPalette(palette);
    m_pEsc->setAutoFillBackground(false);
    m_pEsc->hide();

    // Push buttons in a QDialog are auto-default from the start, and Enter in the target field
    // would then press one of them.
    for (QPushButton* pKnopf : { m_pWaehlen, m_pArchivieren, m_pKomprimieren, m_pTesten, m_pSchliessen })
        pKnopf->setAutoDefault(false);
    connect(m_pWaehlen, &QPushButton::clicked, this, &CDlgArchiv::OnWaehlen);
    connect(m_pArchivieren, &QPushButton::clicked, this, &CDlgArchiv::OnArchivieren);
    connect(m_pKomprimieren, &QPushButton::clicked, this, &CDlgArchiv::OnKomprimieren);
    connect(m_pTesten, &QPushButton::clicked, this, &CDlgArchiv::OnTesten);
    connect(m_pSchliessen, &QPushButton::clicked, this, &CDlgArchiv::reject);
    resize(800, 600);
}

CDlgArchiv::~CDlgArchiv()
{
    // Covers a dialog that is destroyed without passing through done(); after done() the flag in
    // OnDestroy makes this call do nothing.
    OnDestroy();
}

QPushButton* CDlgArchiv::Knopf(int nID) const
{
    // Finds the button by the object name the constructor gave it. An id that belongs to none of
    // the five buttons gives null, also when another control has it.
    for (QPushButton* pKnopf : { m_pWaehlen, m_pArchivieren, m_pKomprimieren, m_pTesten, m_pSchliessen }) {
        if (pKnopf->objectName() == u"ctl_%1"_s.arg(nID))
            return pKnopf;
    }
    return nullptr;
}

// ---- rows ------------------------------------------------------------------------------------

QString CDlgArchiv::Text(const Zeile& zeile, int nSpalte)
{
    // Serves both the display and the sorting, which compares these texts for the columns without
    // a case of their own in Sortieren.
    switch (nSpalte) {
    case SPALTE_NAME:
        return zeile.strName;
    case SPALTE_GEAENDERT:
        return zeile.geaendert.isValid() ? zeile.geaendert.toString(u"dd.MM.yy HH:mm:ss"_s) : QString();
    case SPALTE_ART:
        return StringTable::load(zeile.nArt == 2 ? Res::IDS_ART_LINK
                : zeile.nArt == 0                ? Res::IDS_ART_KOPIE
                                                 : Res::IDS_ART_VERKNUEPFUNG);
    case SPALTE_GROESSE:
        // Cut at 0 before the cast, since -1 as an unsigned 64-bit number would be shown as
        // 18446744073709551615.
        return CUtilDatum::FormatNumber(quint64(qMax<qint64>(zeile.nGroesseKB, 0)));
    case SPALTE_ANZAHL:
        return CUtilDatum::FormatNumber(quint64(qMax(zeile.nAnzahl, 0)));
    case SPALTE_VERZEICHNIS:
        return zeile.strVerzeichnis;
    case SPALTE_BEMERKUNG:
        return zeile.strBemerkung;
    case SPALTE_VERSION:
        if (zeile.bSQLite)
            return u"SQLite"_s;
        // Any version text other than "36", an empty one included, is shown as 3.50.
        return zeile.strDAOVersion == u"36"_s ? u"3.60"_s : u"3.50"_s;
    case SPALTE_NURLESEN:
        if (zeile.strReadOnly == u"0"_s)
            return u"Nein"_s;
        return zeile.strReadOnly == u"1"_s ? u"Ja"_s : QString();
    default:
        return QString();
    }
}

QString CDlgArchiv::Text(int nZeile, int nSpalte) const
{
    const Zeile* pZeile = GetZeile(nZeile);
    return pZeile ? Text(*pZeile, nSpalte) : QString();
}

const CDlgArchiv::Zeile* CDlgArchiv::GetZeile(int nZeile) const
{
    return nZeile >= 0 && nZeile < int(m_zeilen.size()) ? &m_zeilen[size_t(nZeile)] : nullptr;
}

void CDlgArchiv::Einlesen()
{
    m_zeilen.clear();
    const auto aufnehmen = [this](const DB_EINTRAG& e) {
        // A database that only links its pictures has nothing of them to archive.
        if (e.m_strDB.isEmpty() || !(e.m_strNoDup == u"0"_s || e.m_bLink))
            return;
        Zeile z;
        z.strKey = e.m_strKey;
        z.strName = e.m_strDB;
        z.strVerzeichnis = e.m_strPath;
        z.strReadOnly = e.m_strReadOnly;
        // The filter above lets an entry without m_bLink through only when m_strNoDup is "0", so
        // the rows made here carry 0 or 2.
        z.nArt = e.m_bLink ? 2 : e.m_strNoDup.toInt();
        z.strDAOVersion = e.m_strDAOVersion;
        z.bSQLite = e.m_bSQLite;
        z.bVersteckt = e.m_bHide;
        const QFileInfo datei(CKuvo::MakeDatenbankFileName(e.m_strPath, e.m_bSQLite));
        if (datei.isFile()) {
            // Whole kilobytes, rounded down: 1535 bytes give 1. Without a database file this block
            // is skipped and the row has no time, which Text shows as an empty cell.
            z.nGroesseKB = datei.size() / 1024;
            z.geaendert = datei.lastModified();
            // The info file can be newer than the database file, for instance after a changed
            // remark; the row shows the later of the two times.
            const QFileInfo info(CKuvo::MakeInfoFileName(e.m_strPath));
            if (info.isFile() && info.lastModified() > z.geaendert)
                z.geaendert = info.lastModified();
        }
        z.nAnzahl = CKuvo::GetRecordAnzahl(e.m_strPath, e.m_strDAOVersion.toInt(), e.m_bSQLite, false);
        DB_INFO info;
        info.m_strVerzeichnis = e.m_strPath;
        // The remark stays empty when the info file cannot be read; the row is listed all the
        // same.
        if (CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false))
            z.strBemerkung = info.m_strBemerkung;
        m_zeilen.push_back(std::move(z));
    };
    QStringList keys;
    CKuvoIni::GetAllDatenbankPkeys(keys);
    for (const QString& strKey : std::as_const(keys)) {
        // Hidden entries are listed too: they are archived like every other.
        DB_EINTRAG e;
        CKuvoIni::ReadDB_Eintrag(e, strKey);
        aufnehmen(e);
    }
    // Temporary entries are numbered from 1 up to and including the count.
    for (int n = 1; n <= CKuvoIni::GetTempAnzahl(); ++n) {
        DB_EINTRAG e;
        if (CKuvoIni::GetTempDB_Eintrag(e, n))
            aufnehmen(e);
    }
}

void CDlgArchiv::InitDialog()
{
    m_pName->clear();
    m_pVerzeichnis->clear();
    m_pZiel->setText(CIniFile::GetProgramString(SettingsKeys::Archiv::Path));
    // State and key are taken before Close, because OnDestroy needs them to bring this database
    // back.
    m_bVorherOffen = m_kuvo.IsOpen();
    m_strVorherKey = m_bVorherOffen ? m_kuvo.GetKey() : QString();
    m_kuvo.Close();
    // The title no longer names a database while none is open.
    if (IKuvoDokument* pDokument = CKuvo::GetDokument())
        pDokument->SetFensterTitel();

    {
        CMyWaitCursor warten;
        m_pListe->SetReportStyle();
        m_pListe->setShowGrid(true);
        m_pListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_pListe->setSelectionBehavior(QAbstractItemView::SelectRows);
        Einlesen();
        // Sortieren flips a column's direction before it sorts, so starting at 1 makes the first
        // sort of each column descending. The call below thus puts the most recently changed
        // database on top, and row 0, selected afterwards, is that one.
        for (signed char& r : m_richtung)
            r = 1;
        ZeilenNeuAnzeigen();
        Sortieren(SPALTE_GEAENDERT);
        if (!m_zeilen.empty())
            Auswaehlen({ 0 });
        m_pListe->setFocus();
    }

    const QRect gespeichert = CFensterPosition::RestoreWindowRect(QString::fromLatin1(kAbschnitt), nullptr);
    // Only the saved size is used; the position comes from the parent window, on which the dialog
    // is centred.
    if (gespeichert.left() != SettingsKeys::MissingWindowPos && gespeichert.isValid())
        resize(gespeichert.size());
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    m_pEsc->hide();
    LayoutControls();
}

int CDlgArchiv::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgArchiv::ZeilenNeuAnzeigen()
{
    m_pListe->setUpdatesEnabled(false);
    // Columns and items are rebuilt only when their number is off. After a sort the numbers still
    // match, and redrawing the rows fetches the new texts.
    if (m_pListe->GetItemCount() != int(m_zeilen.size()) || m_pListe->GetColumnCount() != SPALTEN) {
        QStringList titel;
        for (const int nID :
            { Res::IDS_SPALTE_DATENBANK, Res::IDS_SPALTE_GEAENDERT, Res::IDS_SPALTE_KOPIE_LINK,
                Res::IDS_SPALTE_DATENBANK + 2, Res::IDS_SPALTE_DATENBANK + 3, Res::IDS_SPALTE_DATENBANK + 4,
                Res::IDS_SPALTE_DATENBANK + 5, Res::IDS_SPALTE_DATENBANK + 6, Res::IDS_SPALTE_DATENBANK + 7 })
            titel.append(StringTable::load(nID));
        // The title at index i heads column i, the same number Text() switches on, so the order of
        // the ids above must follow the column constants.
        m_pListe->SetColumns(titel);
        m_pListe->SetColumnRightAligned(SPALTE_GROESSE, true);
        m_pListe->SetColumnRightAligned(SPALTE_ANZAHL, true);
        for (size_t i = 0; i < m_zeilen.size(); ++i)
            m_pListe->AddCallbackItem(quintptr(i));
    }
    m_pListe->RedrawItems(0, int(m_zeilen.size()) - 1);
    m_pListe->resizeColumnsToContents();
    m_pListe->setUpdatesEnabled(true);
}

void CDlgArchiv::Auswaehlen(const QList<int>& zeilen)
{
    m_pListe->clearSelection();
    QItemSelection auswahl;
    for (const int n : zeilen) {
        // A row number outside the list gives an invalid index and is left out.
        const QModelIndex index = m_pListe->model()->index(n, 0);
        if (index.isValid())
            auswahl.select(index, m_pListe->model()->index(n, SPALTEN - 1));
    }
    // The ranges are gathered first and applied in one step, which replaces the selection with a
    // single change instead of one per row.
    m_pListe->selectionModel()->select(auswahl, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current row, from which the keyboard goes on, without touching the
    // selection just made.
    if (!zeilen.isEmpty())
        m_pListe->selectionModel()->setCurrentIndex(
            m_pListe->model()->index(zeilen.first(), 0), QItemSelectionModel::NoUpdate);
}

void CDlgArchiv::Sortieren(int nSpalte)
{
    if (nSpalte < 0 || nSpalte >= SPALTEN)
        return;
    // The direction is kept per column: a second click on the same header reverses it, while a
    // click on another header leaves it as it was.
    m_richtung[nSpalte] = static_cast<signed char>(-m_richtung[nSpalte]);
    const int nRichtung = m_richtung[nSpalte];
    const auto vergleich = [nSpalte](const Zeile& a, const Zeile& b) -> int {
        // Returns only -1, 0 or 1, because the difference of two 64-bit values need not fit into
        // the int the comparison returns.
        const auto zahl = [](qint64 x, qint64 y) { return x < y ? -1 : (x > y ? 1 : 0); };
        switch (nSpalte) {
        case SPALTE_ART:
            return zahl(a.nArt, b.nArt);
        case SPALTE_GROESSE:
            return zahl(a.nGroesseKB, b.nGroesseKB);
        case SPALTE_ANZAHL:
            return zahl(a.nAnzahl, b.nAnzahl);
        case SPALTE_GEAENDERT:
            // A row without a time comes before every row with one.
            if (a.geaendert.isValid() != b.geaendert.isValid())
                return a.geaendert.isValid() ? 1 : -1;
            return a.geaendert.isValid()
                ? zahl(a.geaendert.toMSecsSinceEpoch(), b.geaendert.toMSecsSinceEpoch())
                : 0;
        default:
            return Text(a, nSpalte).compare(Text(b, nSpalte), Qt::CaseInsensitive);
        }
    };
    // The selection follows its records.
    QList<const Zeile*> gewaehlt;
    // The pointers in gewaehlt lead into this copy, so it must not change or grow until the new
    // row numbers are found. m_zeilen is overwritten from it meanwhile.
    std::vector<Zeile> vorher = m_zeilen;
    for (const QModelIndex& index : m_pListe->selectionModel()->selectedRows())
        gewaehlt.append(&vorher[size_t(index.row())]);
    std::vector<size_t> folge(m_zeilen.size());
    for (size_t i = 0; i < folge.size(); ++i)
        folge[i] = i;
    // Equal rows give 0 in both directions and keep their former order. Sorting by name and then
    // by kind therefore leaves the names in order within each kind.
    std::stable_sort(folge.begin(), folge.end(),
        [&](size_t a, size_t b) { return vergleich(vorher[a], vorher[b]) * nRichtung < 0; });
    QList<int> neuGewaehlt;
    for (size_t i = 0; i < folge.size(); ++i) {
        // folge holds old row numbers in their new order: with { 2, 0, 1 } the old row 2 becomes
        // row 0, and if it was selected, row 0 is selected afterwards.
        m_zeilen[i] = vorher[folge[i]];
        if (gewaehlt.contains(&vorher[folge[i]]))
            neuGewaehlt.append(int(i));
    }
    ZeilenNeuAnzeigen();
    Auswaehlen(neuGewaehlt);
}

// ---- the actions -----------------------------------------------------------------------------

void CDlgArchiv::FehlerZeile(const QString& strText)
{
    // Errors of the actions have to come through here: Aktion shows its success text only when
    // m_nFehlerZeilen is still 0, and lines put straight into the error list are not counted.
    Rueckmeldung().AddFehlerZeile(strText);
    ++m_nFehlerZeilen;
}

bool CDlgArchiv::Abbruch()
{
    // Polls on the first call and then at most every 50 ms. If a file takes 2 ms, about 25 files
    // pass between two polls, so serving the window does not slow the copy down noticeably.
    if (m_pPumpe && (!m_pollUhr.isValid() || m_pollUhr.elapsed() >= kArchivPollMs)) {
        m_pPumpe->poll();
        m_pollUhr.start();
    }
    // Once set, the flag stays until Aktion clears it for the next run, so each later question in
    // the same run gets the same answer. Without a pump just the stored flag is returned.
    if (m_pPumpe && (m_pPumpe->escPressed() || m_pPumpe->abortRequested()))
        m_bAbbruch = true;
    return m_bAbbruch;
}

bool CDlgArchiv::Oeffnen()
{
    return m_dienste.oeffnen ? m_dienste.oeffnen() : m_kuvo.Open(true);
}

bool CDlgArchiv::Oeffnen(const Zeile& zeile)
{
    // The database to open is chosen through the registry's default entry, not by an argument. The
    // default stays changed after the action; OnDestroy sets it back if a database was open
    // before.
    CKuvoIni::SetDefaultDB(zeile.strKey);
    // The registry does not open a hidden entry by its key: its folder is opened instead.
    if (!zeile.bVersteckt)
        return Oeffnen();
    CKuvo::SetExternPfad(zeile.strVerzeichnis, zeile.strReadOnly != u"0"_s);
    const bool bOk = Oeffnen();
    // Reset whether or not the opening worked, so that the folder does not stay set for the next
    // database.
    CKuvo::SetExternPfad(QString(), false);
    return bOk;
}

void CDlgArchiv::Sperren(bool bLaeuft)
{
    // The close button is left out on purpose of the run: its click reaches reject(), which then
    // stops the action. The list stays usable as well, and its headers still sort.
    for (QWidget* pWidget :
        std::initializer_list<QWidget*> { m_pWaehlen, m_pArchivieren, m_pKomprimieren, m_pTesten, m_pZiel })
        pWidget->setEnabled(!bLaeuft);
}

// The common frame of the three actions: it copies the selected rows, calls zeile once for each
// under the pump, and afterwards shows nErfolg if no error line was counted. Between two databases
// it asks for a stop. The step has to move the overall bar itself and report its errors through
// FehlerZeile.
void CDlgArchiv::Aktion(const std::function<void(const Zeile& zeile)>& zeile, bool bListeLeeren,
    const std::function<void()>& vorher, int nErfolg, int nTitel)
{
    // Polling the pump serves the window, so a click can arrive here while an action is still
    // running.
    if (m_pPumpe)
        return;
    CRueckmeldung& rueck = Rueckmeldung();
    if (bListeLeeren)
        rueck.FehlerListeLeeren();
    m_nFehlerZeilen = 0;
    if (vorher)
        vorher();
    QList<int> gewaehlt;
    for (const QModelIndex& index : m_pListe->selectionModel()->selectedRows())
        gewaehlt.append(index.row());
    // The selection model lists rows in the order of its ranges, not by number; sorted, the
    // databases are handled from top to bottom.
    std::sort(gewaehlt.begin(), gewaehlt.end());
    // The records are copied before the run: a header click during it may sort the list.
    std::vector<Zeile> auswahl;
    for (const int n : std::as_const(gewaehlt))
        auswahl.push_back(m_zeilen[size_t(n)]);

    bool bAbgebrochen = false;
    {
        CMyWaitCursor warten;
        m_pEsc->show();
        m_bAbbruch = false;
        rueck.ResetAbbruch();
        // The overall bar counts databases, one step each; at least 1, so that an empty selection
        // does not turn it into a busy indicator.
        m_pGesamt->setRange(0, qMax<int>(int(auswahl.size()), 1));
        m_pGesamt->setValue(0);
        m_pEinzeln->setRange(0, 1);
        m_pEinzeln->setValue(0);
        m_pName->clear();
        m_pVerzeichnis->clear();
        if (auswahl.empty()) {
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_KEINE_DATENBANK_AUSGEWAEHLT);
        } else {
            LongOperationPump pumpe(this);
            // Points to a local object and is valid only inside this block. It must be set before
            // the run, because Abbruch, Melder and reject find the running action through it.
            m_pPumpe = &pumpe;
            Sperren(true);
            pumpe.run([&] {
                for (const Zeile& z : auswahl) {
                    emit DatenbankBeginnt(z.strName);
                    zeile(z);
                    setFocus();
                    pumpe.poll();
                    // Asked after the step, so a database whose step has returned keeps its result
                    // and only the following ones are dropped.
                    if (Abbruch()) {
                        bAbgebrochen = true;
                        break;
                    }
                    warten.Restore();
                }
            });
            // Cleared before the pump goes out of scope; from here on reject() and done() close
            // the dialog again.
            m_pPumpe = nullptr;
            Sperren(false);
        }
        if (bAbgebrochen)
            ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_AKTION_ABGEBROCHEN);
    }
    // The list is shown after the wait cursor went: the user reads it at leisure.
    if (m_nFehlerZeilen == 0)
        m_pVerzeichnis->setText(StringTable::load(nErfolg));
    else
        m_pVerzeichnis->clear();
    // What the core added on its own (a repaired index of a compacted database) is shown too.
    rueck.ZeigeFehlerListe(StringTable::load(nTitel));
    m_pEsc->hide();
}

void CDlgArchiv::OnArchivieren()
{
    if (m_pPumpe)
        return;
    QString strWurzel = m_pZiel->text().trimmed();
    if (strWurzel.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_KEIN_ZIELVERZEICHNIS);
        return;
    }
    // Stored before the options are asked for, so the target is remembered even if the user
    // cancels there.
    CIniFile::WriteProgramString(SettingsKeys::Archiv::Path, strWurzel);
    Optionen optionen;
    // Both branches fill optionen and tell whether to go on; the lambda is called on the spot, and
    // only when no service supplies the options.
    const bool bOk = m_dienste.optionen ? m_dienste.optionen(optionen, this) : [&] {
        CDlgArchivOption dlg(this);
        if (dlg.DoModal() != QDialog::Accepted)
            return false;
        optionen = dlg.Werte();
        return true;
    }();
    if (!bOk)
        return;
    m_nArchiviert = 0;
    m_nNichtArchiviert = 0;
    Aktion(
        [&](const Zeile& zeile) {
            if (Archivieren(zeile, optionen))
                ++m_nArchiviert;
            else
                ++m_nNichtArchiviert;
        },
        true, {}, Res::IDS_ARCHIV_OHNE_FEHLER, Res::IDS_ARCHIV_FEHLER);
    // Databases never reached after a stop are in neither number: with five selected, two archived
    // and Esc during the third, the message gets 2 and 1.
    ProgMessageBox(
        CRueckmeldung::ART_INFORMATION, Res::IDS_ARCHIV_ERGEBNIS, { m_nArchiviert, m_nNichtArchiviert });
}

QString CDlgArchiv::ZielName(
    const QString& strWurzel, const QString& strVerzeichnis, const QString& strName, int nBenennung)
{
    QString strTeil;
    if (nBenennung == 0) {
        // cleanPath drops a trailing slash first: /daten/urlaub/ would otherwise leave an empty
        // name instead of "urlaub".
        QString strOrdner = QDir::cleanPath(strVerzeichnis);
        strTeil = strOrdner.mid(strOrdner.lastIndexOf(u'/') + 1);
    } else {
        // The display name is the user's text: it becomes one component, never a path.
        strTeil = strName.trimmed();
        // "Reise/2004" becomes "Reise_2004", one folder below the root instead of two nested ones.
        strTeil.replace(u'/', u'_').replace(u'\\', u'_').replace(QChar(0), u'_');
    }
    // "." would mean the target root itself and ".." the folder above it. The empty result makes
    // Archivieren refuse the database.
    if (strTeil.isEmpty() || strTeil == u"."_s || strTeil == u".."_s)
        return QString();
    QString strZiel = strWurzel;
    // Leaves exactly one slash between root and name: "/ziel//" and "urlaub" give /ziel/urlaub.
    // The size check keeps the root "/" from being cut to nothing.
    while (strZiel.size() > 1 && strZiel.endsWith(u'/'))
        strZiel.chop(1);
    if (!strZiel.endsWith(u'/'))
        strZiel += u'/';
    return strZiel + strTeil;
}

bool CDlgArchiv::FrueheresArchivLeeren(const Zeile& zeile, const QString& strZiel)
{
    const QFileInfo ziel(strZiel);
    // Resolved like the folders from datenbankOrdner, because ueberlappen compares plain text and
    // would miss a folder reached through a link.
    const QString strEcht = aufgeloest(strZiel);
    // Only a real folder with an info file in it counts as an earlier archive. A link, a plain
    // file or a folder of other content is refused, and nothing in it is deleted.
    bool bArchiv = ziel.isDir() && !ziel.isSymLink() && QFileInfo(CKuvo::MakeInfoFileName(strZiel)).isFile();
    if (bArchiv) {
        // A folder of a known database, or one holding one, is never emptied.
        const QStringList ordner = datenbankOrdner();
        bArchiv = std::none_of(ordner.begin(), ordner.end(),
            [&](const QString& strOrdner) { return ueberlappen(strOrdner, strEcht); });
    }
    if (!bArchiv) {
        FehlerZeile(StringTable::format(Res::IDS_ARCHIV_ZIEL_FREMD, { zeile.strName, strZiel }));
        return false;
    }
    // Removes the folder itself too; Archivieren makes it anew with mkpath. A failure may leave
    // part of the content behind, and the database is then not archived.
    if (!QDir(strZiel).removeRecursively()) {
        FehlerZeile(StringTable::format(Res::IDS_ARCHIV_NICHT_GELEERT, { strZiel }));
        return false;
    }
    return true;
}

// Settles the target folder first, then copies the database file, then the rest of the folder.
// True means that both copies went through; a refusal or a stop gives false, with nothing copied
// or only a part.
bool CDlgArchiv::Archivieren(const Zeile& zeile, const Optionen& optionen)
{
    m_pName->setText(zeile.strName);
    m_pEinzeln->setRange(0, 1);
    m_pEinzeln->setValue(0);
    QString strZiel
        = ZielName(m_pZiel->text().trimmed(), zeile.strVerzeichnis, zeile.strName, optionen.nBenennung);
    const QString strQuelle = QDir::cleanPath(zeile.strVerzeichnis);
    // Moves the overall bar for a database that never gets as far as the copy; otherwise
    // KOPIEREN_ENDE does it through Melder.
    const auto weiter = [this] { m_pGesamt->setValue(qMin(m_pGesamt->value() + 1, m_pGesamt->maximum())); };
    const auto refuse = [&](const QString& strGrund) {
        FehlerZeile(strGrund);
        weiter();
        return false;
    };
    // Checked before anything is emptied or made. With the root /daten and the source
    // /daten/urlaub, naming by folder gives the source itself as target; a target inside the
    // source would be copied into itself.
    if (strZiel.isEmpty() || ueberlappen(aufgeloest(strQuelle), aufgeloest(strZiel)))
        return refuse(StringTable::format(Res::IDS_ARCHIV_ZIEL_IST_QUELLE, { zeile.strName, strZiel }));

    const auto vorhanden = [](const QString& strPfad) {
        const QFileInfo info(strPfad);
        // exists() follows links and is false for one whose target is gone, yet the name is taken;
        // hence the second question.
        return info.exists() || info.isSymLink();
    };
    if (vorhanden(strZiel)) {
        // 0 empties an earlier archive, 1 copies over what is there, 2 looks for a numbered name
        // and 3 adds the time. The last two leave the existing folder as it is.
        switch (optionen.nVorhanden) {
        case 0:
            if (!FrueheresArchivLeeren(zeile, strZiel)) {
                weiter();
                return false;
            }
            break;
        case 1: {
            // Copying over another database's folder would overwrite that database.
            const QString strEcht = aufgeloest(strZiel);
            const QStringList ordner = datenbankOrdner();
            if (std::any_of(ordner.begin(), ordner.end(),
                    [&](const QString& strOrdner) { return ueberlappen(strOrdner, strEcht); }))
                return refuse(StringTable::format(Res::IDS_ARCHIV_ZIEL_FREMD, { zeile.strName, strZiel }));
            break;
        }
        case 2: {
            int n = 1;
            // Takes the first free number: with urlaub and urlaub_1 present the target is
            // urlaub_2, and a gap in the numbers is filled first.
            while (vorhanden(u"%1_%2"_s.arg(strZiel).arg(n)))
                ++n;
            strZiel = u"%1_%2"_s.arg(strZiel).arg(n);
            break;
        }
        case 3: {
            QString strNeu;
            // The name is only as fine as a second. If it is taken, the loop reads the clock until
            // the next second gives a new one, so a clock supplied in m_dienste has to move on.
            do {
                const QDateTime jetzt = m_dienste.jetzt ? m_dienste.jetzt() : QDateTime::currentDateTime();
                strNeu = strZiel + jetzt.toString(u"_yyyyMMdd_HHmmss"_s);
            } while (vorhanden(strNeu));
            strZiel = strNeu;
            break;
        }
        default:
            weiter();
            return false;
        }
    }

    m_pVerzeichnis->setText(zeile.strVerzeichnis);
    // Succeeds for a folder that already exists, as in case 1, and makes missing parent folders on
    // the way.
    if (!QDir().mkpath(strZiel)) {
        // Saved at once, because the calls that build the message may change errno.
        const int nFehler = errno;
        return refuse(StringTable::format(Res::IDS_DATEI_KOPIEREN, { strZiel, qt_error_string(nFehler) }));
    }
    Melder melder(*this);
    bool bOk = true;
    KOPIEROPTIONEN kopie;
    kopie.pWnd = &melder;
    kopie.bNurArchiv = optionen.bNurGeaenderte;
    if (zeile.bSQLite) {
        // The database file is copied as one consistent state; its journal files belong to
        // the state of the moment and stay behind.
        const QString strDatei = CKuvo::MakeDatenbankFileName(zeile.strVerzeichnis, true);
        const QString strTitel = QFileInfo(strDatei).fileName();
        // The tree copy passes over these names. SQLite would take a -wal or -journal file beside
        // the copy as belonging to it, although the copy is from another moment.
        kopie.auslassen = QStringList { strTitel, strTitel + u"-journal"_s, strTitel + u"-wal"_s,
            strTitel + u"-shm"_s, CKuvo::GetTmpFileTitle() };
        if (QFileInfo(strDatei).isFile()) {
            QString strFehler;
            const QString strZielDatei = strZiel + u'/' + strTitel;
            switch (CDatenbankSicherung::Sichern(
                strDatei, strZielDatei, optionen.bNurGeaenderte, [this] { return Abbruch(); }, strFehler)) {
            case CDatenbankSicherung::KOPIERT:
                // The tree copy skips the database file and so does not report it; the signal is
                // sent from here instead.
                emit DateiKopiert(strZielDatei);
                break;
            // An unchanged file is no error, and bOk stays true. A stop shows in m_bAbbruch, which
            // Abbruch set when it answered true, and is dealt with below.
            case CDatenbankSicherung::UNVERAENDERT:
            case CDatenbankSicherung::ABGEBROCHEN:
                break;
            case CDatenbankSicherung::FEHLER:
                FehlerZeile(StringTable::format(Res::IDS_ARCHIV_SICHERUNG, { strDatei, strFehler }));
                // The failure is noted, but the copy of the remaining files still runs; the
                // database counts as not archived in the end.
                bOk = false;
                break;
            }
        }
    }
    if (!m_bAbbruch && !CUtilPfad::CopyDirectoryTree(strQuelle, strZiel, true, &kopie))
        bOk = false;
    // The line names the target because this method does not remove the incomplete folder.
    if (m_bAbbruch) {
        FehlerZeile(StringTable::format(Res::IDS_ARCHIV_KOPIE_ABGEBROCHEN, { zeile.strName, strZiel }));
        return false;
    }
    return bOk;
}

void CDlgArchiv::OnKomprimieren()
{
    Aktion([this](const Zeile& zeile) { Komprimieren(zeile); }, true, {}, Res::IDS_KOMPRIMIERT_OHNE_FEHLER,
        Res::IDS_KOMPRIMIERUNG_FEHLER);
}

void CDlgArchiv::Komprimieren(const Zeile& zeile)
{
    m_pEinzeln->setRange(0, 1);
    m_pEinzeln->setValue(0);
    m_pName->setText(zeile.strName);
    m_pVerzeichnis->setText(zeile.strVerzeichnis);
    // A Jet file cannot be compacted here: it counts as read-only.
    if (zeile.strReadOnly == u"0"_s && zeile.bSQLite) {
        // Opened and closed within this step, so the next database finds m_kuvo free.
        // RepairAndCompact sends no progress here, and the item bar just jumps from 0 to 1 at the
        // end.
        if (!Oeffnen(zeile)) {
            FehlerZeile(StringTable::format(Res::IDS_ARCHIV_NICHT_ZU_OEFFNEN, { zeile.strName }));
        } else {
            const bool bOk = m_kuvo.RepairAndCompact(true);
            m_kuvo.Close();
            if (!bOk)
                FehlerZeile(StringTable::format(Res::IDS_NICHT_KOMPRIMIERT, { zeile.strName }));
        }
    } else {
        FehlerZeile(StringTable::format(Res::IDS_ARCHIV_SCHREIBGESCHUETZT, { zeile.strName }));
    }
    m_pEinzeln->setValue(1);
    // Reached on each path, also for a database that was refused or did not open, so the overall
    // bar stays in step with the count.
    m_pGesamt->setValue(qMin(m_pGesamt->value() + 1, m_pGesamt->maximum()));
}

void CDlgArchiv::OnTesten()
{
    std::unique_ptr<CDatenbankPruefung> pPruefung;
    Aktion(
        [&](const Zeile& zeile) {
            // Made at the first database and used again for the others; it borrows m_kuvo, and
            // each pass clears the records of the one before.
            if (!pPruefung)
                pPruefung = std::make_unique<CDatenbankPruefung>(m_kuvo);
            m_pName->setText(zeile.strName);
            m_pVerzeichnis->setText(zeile.strVerzeichnis);
            m_pEinzeln->setRange(0, 1);
            m_pEinzeln->setValue(0);
            if (!Oeffnen(zeile)) {
                FehlerZeile(StringTable::format(Res::IDS_ARCHIV_NICHT_ZU_OEFFNEN, { zeile.strName }));
                m_pGesamt->setValue(qMin(m_pGesamt->value() + 1, m_pGesamt->maximum()));
                return;
            }
            Melder melder(*this);
            // Kept to tell afterwards whether the test has already moved the overall bar for this
            // database.
            const int nVorher = m_pGesamt->value();
            const bool bOk = pPruefung->StillerTest(melder);
            m_kuvo.Close();
            if (!bOk)
                FehlerZeile(StringTable::format(Res::IDS_ARCHIV_FEHLERHAFT, { zeile.strName }));
            // The test advances the overall bar itself at its end; a test that stopped early did not.
            if (m_pGesamt->value() == nVorher)
                m_pGesamt->setValue(qMin(nVorher + 1, m_pGesamt->maximum()));
        },
        true, {}, Res::IDS_ARCHIV_TEST_OHNE_FEHLER, Res::IDS_ARCHIV_TEST_FEHLER);
}

void CDlgArchiv::OnWaehlen()
{
    if (m_pPumpe)
        return;
    // Goes in as the present target and comes back as the chosen one. A cancel leaves the field
    // alone, and the choice is stored only when archiving starts.
    QString strOrdner = m_pZiel->text();
    const QString strTitel = StringTable::load(Res::IDS_ARCHIV_ORDNER_WAEHLEN);
    const bool bOk = m_dienste.ordnerWahl ? m_dienste.ordnerWahl(strTitel, strOrdner, this)
                                          : FileDialogs::BrowseForFolder(strTitel, strOrdner, this);
    if (bOk)
        m_pZiel->setText(strOrdner);
}

// ---- closing ---------------------------------------------------------------------------------

void CDlgArchiv::reject()
{
    // Esc while an action runs stops it; the dialog stays.
    if (m_pPumpe) {
        m_bAbbruch = true;
        return;
    }
    QDialog::reject();
}

void CDlgArchiv::done(int r)
{
    // Guards calls that do not come through reject(): leaving the modal loop during a run would
    // tear the dialog down under the running step. QDialog::reject ends up here too, so OnDestroy
    // runs after every regular closing.
    if (m_pPumpe) {
        m_bAbbruch = true;
        return;
    }
    QDialog::done(r);
    OnDestroy();
}

void CDlgArchiv::OnDestroy()
{
    if (m_bZerstoert)
        return;
    // Set before the work, so a further call returns at once and the database is reopened at most
    // once.
    m_bZerstoert = true;
    CSignal sig("CDlgArchiv::OnDestroy", __FILE__, __LINE__);
    CFensterPosition::SaveWindowRect(QString::fromLatin1(kAbschnitt), this);
    m_pListe->DeleteAllItems();
    m_zeilen.clear();
    if (m_bVorherOffen && !m_kuvo.IsOpen()) {
        // The actions have moved the default to the database they handled last. It has to be set
        // back before the selector is refilled and the database opened, since both go after it.
        CKuvoIni::SetDefaultDB(m_strVorherKey);
        if (m_dienste.datenbankComboFuellen)
            m_dienste.datenbankComboFuellen();
        if (m_dienste.wiederOeffnen)
            m_dienste.wiederOeffnen();
        else
            Oeffnen();
    }
}

// ---- layout ----------------------------------------------------------------------------------

void CDlgArchiv::LayoutControls()
{
    const int w = width();
    const int h = height();
    // At a height of 600 the list ends at 488, and the rows below start at 496, 518, 536, 554 and
    // 575; the buttons, 23 high, end at 598. A row height changed below has to be matched here.
    m_pListe->setGeometry(5, 5, qMax(w - 10, 0), qMax(h - 117, 0));
    const auto setze
        = [](QWidget* pWidget, int x, int y, int cx, int cy) { pWidget->setGeometry(x, y, qMax(cx, 0), cy); };
    // Heights of the rows below the list: the edit 20 (2 above its label), the bars 14, the
    // folder text 13; each row 4 pixels under the one before, the buttons 8.
    int y = h - 104;
    setze(m_pZielText, 5, y, 135, 16);
    const int nKnopf = 25;
    // At a width of 800 the field gets 620 and ends at 765; the button follows from 770 to 795, 5
    // short of the edge. In a very narrow window the field keeps 40 and runs past the edge.
    const int nFeld = qMax(w - 145 - 5 - nKnopf - 5, 40);
    setze(m_pZiel, 145, y - 2, nFeld, 20);
    setze(m_pWaehlen, 145 + nFeld + 5, y - 2, nKnopf, 20);
    y += 18 + 4;
    const int nBalken = qMax(w - 145 - 5, 40);
    setze(m_pGesamtText, 5, y, 135, 14);
    setze(m_pGesamt, 145, y, nBalken, 14);
    y += 14 + 4;
    setze(m_pName, 5, y, 135, 14);
    setze(m_pEinzeln, 145, y, nBalken, 14);
    y += 14 + 4;
    setze(m_pVerzeichnis, 5, y, w - 10, 13);
    y += 13 + 8;
    int x = 5;
    for (QPushButton* pKnopf : { m_pArchivieren, m_pKomprimieren, m_pTesten, m_pSchliessen }) {
        // As wide as the caption needs but at least 90, so longer texts push the following buttons
        // and the Esc note to the right.
        const int cx = qMax(pKnopf->sizeHint().width(), 90);
        setze(pKnopf, x, y, cx, 23);
        x += cx + 10;
    }
    setze(m_pEsc, x, y + 2, qMax(w - x - 5, m_pEsc->sizeHint().width()), m_pEsc->sizeHint().height());
}

void CDlgArchiv::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}
