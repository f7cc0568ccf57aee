/*
 * Lists databases with their sizes and picture counts and lets a double click open one. InitDialog
 * reads the records into m_zeilen, sorts and shows them, then puts one question per row to the
 * workers; each answer returns through Gezaehlt, and the last one triggers WorkerFertig. The list
 * control holds no texts of its own: it asks Text for row and column, so the order of m_zeilen is
 * the order on screen and each change to it needs ZeilenNeuAnzeigen. Both ways of closing,
 * OnDoppelklick and reject, first close m_kanal so that late answers are dropped.
 */
#include "admin/DlgInfoKuvoAll.h"

#include "admin/AdminIds.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoZaehlung.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/util/UtilDatum.h"
#include "resources/StringTable.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QFileInfo>
#include <QtGui/QMouseEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

CDlgInfoKuvoAll::CDlgInfoKuvoAll(QWidget* parent, Dienste dienste, Zaehler zaehler)
    : QDialog(parent)
    , m_dienste(std::move(dienste))
    , m_zaehler(std::move(zaehler))
{
    // Calling an empty std::function throws, so the default is put in here and the worker code can
    // call the counter unchecked.
    if (!m_zaehler)
        m_zaehler = &KuvoZaehlung::ZaehleBilder;
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_INFO_KUVO_ALL));
    setWindowTitle(u"Alle Datenbanken auf einen Blick"_s);
    setSizeGripEnabled(true);

    m_pListe = new CNeuListCtrl(this);
    m_pListe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ALLE_LISTE));
    // The row number is used directly as an index into m_zeilen; the item's own data value is
    // ignored.
    m_pListe->SetTextProvider([this](int nZeile, int nSpalte, quintptr) { return Text(nZeile, nSpalte); });
    // The double click is taken from the viewport itself: whatever the press before it did to
    // the selection, the row under the pointer counts.
    m_pListe->viewport()->installEventFilter(this);
    connect(m_pListe->horizontalHeader(), &QHeaderView::sectionClicked, this, &CDlgInfoKuvoAll::Sortieren);

    m_pSchliessen = new QPushButton(u"Schließen"_s, this);
    m_pSchliessen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL));
    m_pSchliessen->setDefault(true);
    connect(m_pSchliessen, &QPushButton::clicked, this, &CDlgInfoKuvoAll::reject);

    m_pHinweis = new QLabel(u"Aufruf der ausgewählten Datenbank mit Doppelklick"_s, this);
    m_pHinweis->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ALLE_HINWEIS));
    QPalette palette = m_pHinweis->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_pHinweis->setPalette(palette);
    m_pHinweis->setAutoFillBackground(false);

    resize(760, 420);
}

CDlgInfoKuvoAll::~CDlgInfoKuvoAll() = default;

QString CDlgInfoKuvoAll::Text(const Zeile& zeile, int nSpalte)
{
    switch (nSpalte) {
    case SPALTE_NAME:
        return zeile.strName;
    case SPALTE_ART:
        // Kind 2 is a linked database and 0 stands for copies; any other number is shown as links.
        return StringTable::load(zeile.nArt == 2 ? Res::IDS_ART_LINK
                : zeile.nArt == 0                ? Res::IDS_ART_KOPIE
                                                 : Res::IDS_ART_VERKNUEPFUNG);
    case SPALTE_GROESSE:
        // The clamp comes before the cast because -1 would turn into a huge unsigned number.
        return zeile.bGezaehlt ? CUtilDatum::FormatNumber(quint64(qMax<qint64>(zeile.nGroesseKB, 0)))
                               : u"…"_s;
    case SPALTE_ANZAHL:
        return zeile.bGezaehlt ? CUtilDatum::FormatNumber(quint64(qMax<qint64>(zeile.nAnzahl, 0))) : u"…"_s;
    case SPALTE_VERZEICHNIS:
        return zeile.strVerzeichnis;
    case SPALTE_BEMERKUNG:
        return zeile.strBemerkung;
    case SPALTE_VERSION:
        if (zeile.bSQLite)
            return u"SQLite"_s;
        // Any mark other than "36", an empty one included, is shown as 3.50.
        return zeile.strDAOVersion == u"36"_s ? u"3.60"_s : u"3.50"_s;
    case SPALTE_NURLESEN:
        if (zeile.strReadOnly == u"0"_s)
            return u"Nein"_s;
        // Anything but "0" or "1" gives an empty cell rather than a guess.
        return zeile.strReadOnly == u"1"_s ? u"Ja"_s : QString();
    default:
        return QString();
    }
}

QString CDlgInfoKuvoAll::Text(int nZeile, int nSpalte) const
{
    const Zeile* pZeile = GetZeile(nZeile);
    return pZeile ? Text(*pZeile, nSpalte) : QString();
}

// The pointer aims into the vector and is good until m_zeilen is refilled or sorted.
const CDlgInfoKuvoAll::Zeile* CDlgInfoKuvoAll::GetZeile(int nZeile) const
{
    return nZeile >= 0 && nZeile < int(m_zeilen.size()) ? &m_zeilen[size_t(nZeile)] : nullptr;
}

// Rebuilds m_zeilen from the registered databases followed by the temporary ones. Size and count
// keep their defaults here, since they need the database file and are fetched later.
void CDlgInfoKuvoAll::Einlesen()
{
    m_zeilen.clear();
    const auto aufnehmen = [this](const DB_EINTRAG& e) {
        Zeile z;
        z.strKey = e.m_strKey;
        z.strName = e.m_strDB;
        z.strVerzeichnis = e.m_strPath;
        z.strReadOnly = e.m_strReadOnly;
        // The link flag outranks the stored number. A text that is not a number converts to 0 and
        // so counts as copies.
        z.nArt = e.m_bLink ? 2 : e.m_strNoDup.toInt();
        z.strDAOVersion = e.m_strDAOVersion;
        z.bSQLite = e.m_bSQLite;
        z.strDatei = CKuvo::MakeDatenbankFileName(e.m_strPath, e.m_bSQLite);
        DB_INFO info;
        info.m_strVerzeichnis = e.m_strPath;
        // If the info file cannot be read, the remark stays empty and the row is still listed.
        if (CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false))
            z.strBemerkung = info.m_strBemerkung;
        m_zeilen.push_back(std::move(z));
    };
    QStringList keys;
    CKuvoIni::GetAllDatenbankPkeys(keys);
    for (const QString& strKey : std::as_const(keys)) {
        DB_EINTRAG e;
        if (CKuvoIni::GetDB_Eintrag(e, strKey))
            aufnehmen(e);
    }
    const bool bShift = CKuvoIni::IsShiftBeimStart();
    // Temporary entries are numbered from 1. Those that cannot be fetched or have no name are
    // skipped, as are hidden ones unless Shift was held at the start.
    for (int n = 1; n <= CKuvoIni::GetTempAnzahl(); ++n) {
        DB_EINTRAG e;
        const DB_EINTRAG* pGespeichert = CKuvoIni::GetTempDB_Eintrag(e, n);
        if (!pGespeichert || e.m_strDB.isEmpty() || (pGespeichert->m_bHide && !bShift))
            continue;
        aufnehmen(e);
    }
}

void CDlgInfoKuvoAll::InitDialog()
{
    m_kanal.neu();
    CMyWaitCursor warten;
    m_pListe->SetReportStyle();
    m_pListe->setShowGrid(true);
    m_pListe->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList titel;
    // The column titles must have consecutive string ids in the order of the Spalte enum:
    // SPALTE_ANZAHL, for instance, takes the first id plus 3.
    for (int i = 0; i < SPALTEN; ++i)
        titel.append(StringTable::load(Res::IDS_SPALTE_DATENBANK + i));
    m_pListe->SetColumns(titel);
    m_pListe->SetColumnRightAligned(SPALTE_GROESSE, true);
    m_pListe->SetColumnRightAligned(SPALTE_ANZAHL, true);
    // Sortieren negates before it sorts, so 1 stands for the ascending order the dialog opens with
    // and a first click gives -1, descending.
    for (signed char& r : m_richtung)
        r = 1;

    Einlesen();
    m_bFertig = false;
    for (Zeile& z : m_zeilen)
        z.bGezaehlt = false;
    std::stable_sort(m_zeilen.begin(), m_zeilen.end(),
        [](const Zeile& a, const Zeile& b) { return a.strName.compare(b.strName, Qt::CaseInsensitive) < 0; });
    ZeilenNeuAnzeigen();

    // Set to the full number before the first question goes out, so that it reaches zero with the
    // last answer and not earlier.
    m_nOffen = int(m_zeilen.size());
    // With no rows no answer would ever bring m_nOffen to zero, so the completion has to be
    // triggered here.
    if (m_zeilen.empty()) {
        m_kanal.spaeter(this, [this] { WorkerFertig(); });
    }
    CPfadAnfrage& anfrage = CPfadAnfrage::Dienst();
    for (const Zeile& z : m_zeilen) {
        // The first function runs on a worker and captures copies, never this or a reference into
        // m_zeilen, which the GUI thread may sort meanwhile. The second one updates the dialog
        // with the result.
        anfrage.fragen(
            m_kanal,
            [zaehler = m_zaehler, strVerzeichnis = z.strVerzeichnis, strDatei = z.strDatei,
                bSQLite = z.bSQLite] {
                const QFileInfo info(strDatei);
                // Whole KB, rounded down: 1023 bytes give 0 and 2047 give 1. A missing file also
                // gives 0.
                const qint64 nGroesse = info.isFile() ? info.size() / 1024 : 0;
                return std::pair<qint64, qint64>(nGroesse, qMax<qint64>(zaehler(strVerzeichnis, bSQLite), 0));
            },
            [this, strDatei = z.strDatei](const std::pair<qint64, qint64>& zahlen) {
                // The answer is matched by file name, not by row number, because the user may have
                // sorted the list since the question was asked.
                Gezaehlt(strDatei, zahlen.first, zahlen.second);
                if (--m_nOffen == 0)
                    WorkerFertig();
            });
    }

    // A parent frame of 1000 x 700 gives 950 x 650, and never less than 200 x 150. Without a
    // parent the size from the constructor stays.
    if (QWidget* pParent = parentWidget()) {
        const QRect eltern = pParent->frameGeometry();
        resize(qMax(eltern.width() - 50, 200), qMax(eltern.height() - 50, 150));
        move(eltern.center() - QPoint(width() / 2, height() / 2));
    }
    LayoutControls();
}

int CDlgInfoKuvoAll::DoModal()
{
    InitDialog();
    return exec();
}

// Brings the list in line with m_zeilen. The items are rebuilt when the number of rows differs;
// after a mere sort a redraw is enough, because the texts are fetched anew.
void CDlgInfoKuvoAll::ZeilenNeuAnzeigen()
{
    m_pListe->setUpdatesEnabled(false);
    const QStringList titel = [this] {
        QStringList t;
        for (int i = 0; i < m_pListe->GetColumnCount(); ++i)
            t.append(m_pListe->model()->headerData(i, Qt::Horizontal).toString());
        return t;
    }();
    // The titles were read from the header beforehand, since SetColumns needs them again; the
    // right alignment is applied again after it.
    if (m_pListe->GetItemCount() != int(m_zeilen.size())) {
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

// Fills every uncounted row with this file. If two rows share a file, the first answer fills both
// and the second changes nothing here, but it still counts down m_nOffen in the caller.
void CDlgInfoKuvoAll::Gezaehlt(const QString& strDatei, qint64 nGroesseKB, qint64 nAnzahl)
{
    for (size_t i = 0; i < m_zeilen.size(); ++i) {
        Zeile& z = m_zeilen[i];
        if (z.bGezaehlt || z.strDatei != strDatei)
            continue;
        z.nGroesseKB = nGroesseKB;
        z.nAnzahl = nAnzahl;
        z.bGezaehlt = true;
        m_pListe->RedrawItems(int(i), int(i));
    }
}

void CDlgInfoKuvoAll::WorkerFertig()
{
    m_bFertig = true;
    // The figures are usually wider than the "…" they replace, so the columns are fitted once
    // more.
    m_pListe->resizeColumnsToContents();
    emit ZaehlungFertig();
}

// Flips the column's direction and reorders m_zeilen by it. Figures arriving later are redrawn in
// place and do not sort the list again.
void CDlgInfoKuvoAll::Sortieren(int nSpalte)
{
    if (nSpalte < 0 || nSpalte >= SPALTEN)
        return;
    m_richtung[nSpalte] = static_cast<signed char>(-m_richtung[nSpalte]);
    const int nRichtung = m_richtung[nSpalte];
    const auto zahl = [nSpalte](const Zeile& z) -> qint64 {
        switch (nSpalte) {
        case SPALTE_ART:
            return z.nArt;
        case SPALTE_GROESSE:
            // Rows not yet counted rank as -1, below a real 0, so they come first in ascending and
            // last in descending order.
            return z.bGezaehlt ? z.nGroesseKB : -1;
        default:
            return z.bGezaehlt ? z.nAnzahl : -1;
        }
    };
    // As text, 10 would sort before 9; these columns are therefore compared by value.
    const bool bZahl = nSpalte == SPALTE_ART || nSpalte == SPALTE_GROESSE || nSpalte == SPALTE_ANZAHL;
    std::stable_sort(m_zeilen.begin(), m_zeilen.end(), [&](const Zeile& a, const Zeile& b) {
        int n = 0;
        if (bZahl)
            n = zahl(a) < zahl(b) ? -1 : (zahl(a) > zahl(b) ? 1 : 0);
        else
            n = Text(a, nSpalte).compare(Text(b, nSpalte), Qt::CaseInsensitive);
        // With direction -1, a larger a gives n = 1 and a product of -1, so it goes first. Equal
        // rows yield 0 in both directions, and the stable sort keeps their former order: sorting
        // by name and then by kind leaves the names ordered within each kind.
        return n * nRichtung < 0;
    });
    ZeilenNeuAnzeigen();
}

void CDlgInfoKuvoAll::OnDoppelklick(int nZeile)
{
    const Zeile* pZeile = GetZeile(nZeile);
    if (!pZeile)
        return;
    // The key is copied because the callbacks below run foreign code while pZeile points into
    // m_zeilen.
    const QString strKey = pZeile->strKey;
    // The default must be set before neuesDokument runs, as that opens whatever database is
    // current in the registry.
    CKuvoIni::SetDefaultDB(strKey);
    if (m_dienste.datenbankComboFuellen)
        m_dienste.datenbankComboFuellen();
    if (m_dienste.neuesDokument)
        m_dienste.neuesDokument();
    // done() does not pass through reject(), so the link has to be closed here as well.
    m_kanal.schliessen();
    done(CRueckmeldung::IDOK);
}

// The button, the Escape key and the window's close box all end up here.
void CDlgInfoKuvoAll::reject()
{
    // Figures still on their way are dropped with the link; nothing waits for the workers.
    m_kanal.schliessen();
    QDialog::reject();
}

// There is no layout object; positions are computed from the window size. At 760 x 420 the list
// gets 750 x 385 and the button starts at y = 394. The qMax calls keep sizes from going negative
// in a tiny window.
void CDlgInfoKuvoAll::LayoutControls()
{
    const int w = width();
    const int h = height();
    m_pListe->setGeometry(5, 5, qMax(w - 10, 0), qMax(h - 35, 0));
    const QSize knopf(qMax(m_pSchliessen->sizeHint().width(), 75), 23);
    m_pSchliessen->setGeometry(QRect(QPoint(5, h - 26), knopf));
    const int x = 5 + knopf.width() + 14;
    m_pHinweis->setGeometry(x, h - 22, qMax(w - x - 5, 0), m_pHinweis->sizeHint().height());
}

bool CDlgInfoKuvoAll::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pListe->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* maus = static_cast<QMouseEvent*>(event);
        if (maus->button() == Qt::LeftButton) {
            const QModelIndex index = m_pListe->indexAt(maus->position().toPoint());
            // A double click below the last row passes -1, for which OnDoppelklick does nothing.
            OnDoppelklick(index.isValid() ? index.row() : -1);
            // Returning true keeps the list from handling the same double click; other buttons and
            // events go on as usual.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgInfoKuvoAll::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}
