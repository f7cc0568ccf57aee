/*
 * Searches folders for databases and links, copies as text or picks the ones found. Suchen runs
 * the walk and turns the info files into m_zeilen, which the tree widget shows row by row; the
 * actions then go from the rows on screen back to info files. Row n of the list must therefore
 * match m_zeilen[n], so sorting changes the vector and rebuilds the list. While m_bSuche is set
 * the dialog cannot close, and reject() and closeEvent() only ask the walk to stop. The static
 * link functions also serve callers without this dialog.
 */
#include "admin/DlgExterneDatenbankenSuchen.h"

#include "admin/AdminIds.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilUmgebung.h"
#include "resources/StringTable.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/dialogs/FensterPosition.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

// The closing "/" belongs to both values, because the name check appends the database name
// directly to the tree folder.
const QString CDlgExterneDatenbankenSuchen::kTempOrdner = u"*** TempOrdner ***/"_s;
const QString CDlgExterneDatenbankenSuchen::kPermOrdner = u"*** PermOrdner ***/"_s;

namespace {

// Appended to a row's folder to get back the path of its info file, which works because those
// folders end in "/".
const QString kInfoName = u"Korvinax.info"_s;

QString InfoOrdner(const QString& strInfoDatei)
{
    return QFileInfo(strInfoDatei).absolutePath();
}

// The engine rule of both links: SQLite always; Jet 35 and 36 are read here, never written, so
// they are linked read-only; another engine number cannot be read (412 below 36, else 413).
bool EngineLesbar(const DB_INFO& info, bool& bReadOnly)
{
    // Leaves bReadOnly as the user set it; only the Jet branch below forces it.
    if (info.m_nSQLite)
        return true;
    const int nVersion = int(info.m_cDaoVersion);
    if (nVersion == 35 || nVersion == 36) {
        // Overrides an unticked read-only box, so a Jet link is read-only in any case.
        bReadOnly = true;
        return true;
    }
    // The message depends on the side of 36: version 30 gives IDS_DAO35_FEHLT, version 40 gives
    // IDS_DAO36_FEHLT.
    ProgMessageBox(CRueckmeldung::ART_FEHLER, nVersion < 36 ? Res::IDS_DAO35_FEHLT : Res::IDS_DAO36_FEHLT);
    return false;
}

// Holds what both kinds of link share. Key and tree folder are not set here; the link functions
// add what they need.
DB_EINTRAG LinkEintragVon(const DB_INFO& info, bool bReadOnly)
{
    DB_EINTRAG e;
    e.m_strDB = info.m_strName;
    // The entry points to the folder where the database already lies; nothing is copied for a
    // link.
    e.m_strPath = info.m_strVerzeichnis;
    e.m_strReadOnly = bReadOnly ? u"1"_s : u"0"_s;
    // Stored the other way round: duplicates allowed gives "0".
    e.m_strNoDup = info.m_bDuplikate ? u"0"_s : u"1"_s;
    e.m_strDAOVersion = QString::number(int(info.m_cDaoVersion));
    e.m_bLink = true;
    e.m_bSQLite = info.m_nSQLite != 0;
    return e;
}

} // namespace

CDlgExterneDatenbankenSuchen::CDlgExterneDatenbankenSuchen(QWidget* parent, Anschluss anschluss)
    : QDialog(parent)
    , m_anschluss(std::move(anschluss))
{
    // Durchsuchen calls this hook untested. laufwerkWahl and datenbankComboFuellen may stay empty,
    // as their callers test them.
    if (!m_anschluss.ordnerWaehlen)
        m_anschluss.ordnerWaehlen = &FileDialogs::BrowseForFolder;

    setObjectName(u"dlg_%1"_s.arg(Res::IDD_EXTERNE_SUCHEN));
    setWindowTitle(u"Externe Datenbanken suchen"_s);
    setMinimumSize(580, 300);
    // Wide enough for the shortened-search box beside "Laufwerke ..." until the user sizes it.
    resize(780, 540);

    // The object name "ctl_" plus id is what Knopf() searches for. Auto-default is off so that
    // Enter goes to "Suchen", the only default button.
    const auto knopf = [this](int nID, const QString& text) {
        auto* p = new QPushButton(text, this);
        p->setObjectName(u"ctl_%1"_s.arg(nID));
        p->setAutoDefault(false);
        return p;
    };
    const auto box = [this](int nID, const QString& text) {
        auto* p = new QCheckBox(text, this);
        p->setObjectName(u"ctl_%1"_s.arg(nID));
        return p;
    };

    m_pVerzeichnis = new QLineEdit(this);
    m_pVerzeichnis->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EXTERN_VERZEICHNIS));
    m_pDurchsuchen = knopf(Res::IDC_EXTERN_DURCHSUCHEN, u"..."_s);
    m_pRekursiv = box(Res::IDC_EXTERN_REKURSIV, u"Mit Unterverzeichnissen"_s);
    m_pVerkuerzt = box(Res::IDC_EXTERN_VERKUERZT,
        u"Verkürzte Suche (wenn Datenbank gefunden, so in diesem Verzeichnis nicht weiter suchen)"_s);
    m_pNotiz = new QLabel(u"Mehrere Verzeichnisse werden durch Semikolons getrennt."_s, this);
    m_pNotiz->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EXTERN_NOTIZ));
    m_pNotiz->setStyleSheet(u"color: rgb(0,0,128); background: transparent;"_s);
    m_pLaufwerke = knopf(Res::IDC_EXTERN_LAUFWERKE, u"Laufwerke ..."_s);
    m_pSuchen = knopf(Res::IDC_EXTERN_SUCHEN, u"Suchen"_s);
    m_pSuchen->setDefault(true);
    m_pHinweis = new QLabel(this);
    m_pHinweis->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EXTERN_HINWEIS));

    m_pListe = new QTreeWidget(this);
    m_pListe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EXTERN_LISTE));
    m_pListe->setColumnCount(3);
    // The column order name, remark, folder is relied on by ZeilenAnzeigen and Sortieren; change
    // all three together.
    m_pListe->setHeaderLabels({ StringTable::load(612), StringTable::load(619), StringTable::load(613) });
    m_pListe->setRootIsDecorated(false);
    m_pListe->setUniformRowHeights(true);
    m_pListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Clicks on the header go to Sortieren. The widget's own sorting is left off, because it would
    // move items without moving m_zeilen.
    m_pListe->header()->setSectionsClickable(true);
    m_pListe->header()->setSortIndicatorShown(false);

    m_pTitel = new CMyStaticTitel(this);
    m_pTitel->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EXTERN_TITEL));
    m_pTitel->setText(u"Alle temporären Verbindungen werden bei Programmende wieder gelöst.\n"
                      u"Alle permanenten (dauerhaften) Verbindungen bleiben erhalten."_s);
    m_pReadOnly = box(Res::IDC_EXTERN_READONLY, u"Schreibgeschützt laden oder verbinden"_s);
    m_pFortschritt = new QProgressBar(this);
    m_pFortschritt->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EXTERN_FORTSCHRITT));
    m_pFortschritt->setTextVisible(false);
    // A range of 0 to 0 would make Qt show a busy bar; 0 to 1 at value 0 shows an empty one.
    m_pFortschritt->setRange(0, 1);
    m_pFortschritt->setValue(0);

    // Both radio buttons have the group box as parent, which makes them exclude each other.
    auto* pGruppe = new QGroupBox(u"Aktion durchführen mit"_s, this);
    m_pAlle = new QRadioButton(u"allen Einträgen der Liste"_s, pGruppe);
    m_pAlle->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EXTERN_ALLE));
    m_pMarkierte = new QRadioButton(u"den markierten Einträgen"_s, pGruppe);
    m_pMarkierte->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EXTERN_MARKIERTE));
    auto* pGruppenLayout = new QVBoxLayout(pGruppe);
    pGruppenLayout->addWidget(m_pAlle);
    pGruppenLayout->addWidget(m_pMarkierte);

    m_pTemporaer = knopf(Res::IDC_EXTERN_TEMPORAER, u"Temporäres Verbinden"_s);
    m_pPermanent = knopf(Res::IDC_EXTERN_PERMANENT, u"Permanentes Verbinden"_s);
    m_pKopieren = knopf(Res::IDC_EXTERN_KOPIEREN, u"Kopieren zur Zwischenablage"_s);
    m_pLaden = knopf(Res::IDC_EXTERN_LADEN, u"Datenbank laden"_s);
    m_pAnzeigen = knopf(Res::IDC_EXTERN_ANZEIGEN, u"Datenbank anzeigen"_s);
    m_pAbbrechen = knopf(2, u"Abbrechen"_s);

    // Layout: the top rows and the bottom block keep their heights, the list takes the rest.
    auto* pHaupt = new QVBoxLayout(this);
    pHaupt->setContentsMargins(5, 5, 5, 5);
    auto* pZeile1 = new QHBoxLayout;
    pZeile1->addWidget(new QLabel(u"Verzeichnis"_s, this));
    pZeile1->addWidget(m_pVerzeichnis, 1);
    pZeile1->addWidget(m_pDurchsuchen);
    pHaupt->addLayout(pZeile1);
    // The note and "Laufwerke ..." at the right of the two boxes, each row on its own so the
    // long box text is not squeezed by the note.
    auto* pZeile2a = new QHBoxLayout;
    pZeile2a->addWidget(m_pRekursiv);
    pZeile2a->addStretch(1);
    pZeile2a->addWidget(m_pNotiz);
    pHaupt->addLayout(pZeile2a);
    auto* pZeile2b = new QHBoxLayout;
    pZeile2b->addWidget(m_pVerkuerzt, 1);
    pZeile2b->addWidget(m_pLaufwerke);
    pHaupt->addLayout(pZeile2b);
    auto* pZeile3 = new QHBoxLayout;
    pZeile3->addWidget(m_pSuchen);
    pZeile3->addWidget(m_pHinweis, 1);
    pHaupt->addLayout(pZeile3);
    pHaupt->addSpacing(6);
    pHaupt->addWidget(m_pListe, 1);
    pHaupt->addWidget(m_pTitel);
    auto* pZeile4 = new QHBoxLayout;
    pZeile4->addWidget(m_pReadOnly);
    pZeile4->addWidget(m_pFortschritt, 1);
    pHaupt->addLayout(pZeile4);
    auto* pZeile5 = new QHBoxLayout;
    pZeile5->addWidget(pGruppe);
    auto* pKnoepfe = new QVBoxLayout;
    pKnoepfe->addWidget(m_pTemporaer);
    pKnoepfe->addWidget(m_pPermanent);
    pKnoepfe->addWidget(m_pKopieren);
    pZeile5->addLayout(pKnoepfe);
    pZeile5->addStretch(1);
    pHaupt->addLayout(pZeile5);
    auto* pZeile6 = new QHBoxLayout;
    pZeile6->addWidget(m_pLaden);
    pZeile6->addWidget(m_pAnzeigen);
    pZeile6->addStretch(1);
    pZeile6->addWidget(m_pAbbrechen);
    pHaupt->addLayout(pZeile6);

    connect(m_pVerzeichnis, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(m_pListe, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
    connect(m_pListe->header(), &QHeaderView::sectionClicked, this, [this](int n) { Sortieren(n); });
    connect(m_pDurchsuchen, &QPushButton::clicked, this, [this] { Durchsuchen(); });
    connect(m_pLaufwerke, &QPushButton::clicked, this, [this] { Laufwerke(); });
    connect(m_pSuchen, &QPushButton::clicked, this, [this] { Suchen(); });
    connect(m_pTemporaer, &QPushButton::clicked, this, [this] { TemporaerVerbinden(); });
    connect(m_pPermanent, &QPushButton::clicked, this, [this] { PermanentVerbinden(); });
    connect(m_pKopieren, &QPushButton::clicked, this, [this] { CopyListToClipboard(); });
    // The number ends up in m_nModus and tells the two ways of closing with a chosen database
    // apart.
    connect(m_pLaden, &QPushButton::clicked, this, [this] { DatenbankLaden(1); });
    connect(m_pAnzeigen, &QPushButton::clicked, this, [this] { DatenbankLaden(2); });
    connect(m_pAbbrechen, &QPushButton::clicked, this, [this] { reject(); });
}

CDlgExterneDatenbankenSuchen::~CDlgExterneDatenbankenSuchen() = default;

// Returns null when no push button has this id.
QPushButton* CDlgExterneDatenbankenSuchen::Knopf(int nID) const
{
    return findChild<QPushButton*>(u"ctl_%1"_s.arg(nID));
}

bool CDlgExterneDatenbankenSuchen::IsReadOnly() const
{
    return m_pReadOnly->isChecked();
}

void CDlgExterneDatenbankenSuchen::InitDialog()
{
    const QRect gespeichert = CFensterPosition::RestoreWindowRect(u"ExternerDatentraeger"_s, nullptr);
    // Only the size is taken from the stored rectangle, and only if one was stored. It never goes
    // below the minimum: 400x600 becomes 580x600.
    if (gespeichert.left() != SettingsKeys::MissingWindowPos && gespeichert.isValid())
        resize(gespeichert.size().expandedTo(minimumSize()));
    // After the resize, because rect().center() must come from the final size for the dialog to
    // sit centred over its parent window.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    // The boxes are not stored: they start switched on every time.
    m_pRekursiv->setChecked(true);
    m_pVerkuerzt->setChecked(true);
    m_pReadOnly->setChecked(true);
    m_pVerzeichnis->setText(CIniFile::GetProgramString(SettingsKeys::ExtDbSuch::Verzeichnis));
    m_pHinweis->clear();
    // Drops the choice of an earlier run, so that a cancelled dialog does not report an old
    // database.
    m_nModus = 0;
    m_strGewaehlt.clear();
    UpdateControls();
}

int CDlgExterneDatenbankenSuchen::DoModal()
{
    InitDialog();
    return exec();
}

// Sets all buttons from three inputs: a running search, the rows present and the number of
// selected rows. With two rows selected the link buttons work, but load and show do not, since
// they need exactly one.
void CDlgExterneDatenbankenSuchen::UpdateControls()
{
    const bool bSuche = m_bSuche;
    m_pSuchen->setEnabled(!bSuche && !m_pVerzeichnis->text().trimmed().isEmpty());
    const bool bZeilen = !m_zeilen.empty();
    for (QPushButton* p : { m_pTemporaer, m_pPermanent, m_pKopieren })
        p->setEnabled(!bSuche && bZeilen);
    const int nMarkiert = int(m_pListe->selectionModel()->selectedRows().size());
    m_pLaden->setEnabled(!bSuche && nMarkiert == 1);
    m_pAnzeigen->setEnabled(!bSuche && nMarkiert == 1);
    m_pMarkierte->setEnabled(nMarkiert > 0);
    // The radio buttons follow the selection at each call, so that "den markierten Einträgen" is
    // not left checked with nothing selected.
    if (nMarkiert > 0)
        m_pMarkierte->setChecked(true);
    else
        m_pAlle->setChecked(true);
}

void CDlgExterneDatenbankenSuchen::Durchsuchen()
{
    QString strOrdner = m_pVerzeichnis->text();
    // The result replaces the whole field, including a list of several folders separated by
    // semicolons.
    if (m_anschluss.ordnerWaehlen(StringTable::load(Res::IDS_IMPORT_VERZEICHNIS), strOrdner, this))
        m_pVerzeichnis->setText(strOrdner);
}

void CDlgExterneDatenbankenSuchen::Laufwerke()
{
    if (!m_anschluss.laufwerkWahl)
        return;
    // The drive list has its own profile entry, apart from the search path, and serves as the
    // preselection. It is written back only after the choice was confirmed.
    QString strListe = CIniFile::GetProgramString(SettingsKeys::ExtDbSuch::LW);
    if (!m_anschluss.laufwerkWahl(this, strListe))
        return;
    m_pVerzeichnis->setText(strListe);
    CIniFile::WriteProgramString(SettingsKeys::ExtDbSuch::LW, strListe);
}

// ---- the search ------------------------------------------------------------------------

void CDlgExterneDatenbankenSuchen::SucheAbbrechen()
{
    // Only a request: the walk ends by itself, and Suchen then carries on and shows what was found
    // up to that point.
    if (m_bSuche)
        m_stop.request_stop();
}

void CDlgExterneDatenbankenSuchen::reject()
{
    // While a search runs, Esc and "Abbrechen" end the walk, not the dialog.
    if (m_bSuche) {
        SucheAbbrechen();
        return;
    }
    QDialog::reject();
}

void CDlgExterneDatenbankenSuchen::closeEvent(QCloseEvent* event)
{
    // Closing by the window frame is treated like Esc. The event is ignored because Suchen is
    // still running and goes on using the widgets after the walk.
    if (m_bSuche) {
        SucheAbbrechen();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CDlgExterneDatenbankenSuchen::done(int r)
{
    // accept() and reject() both end here, so this test holds the dialog open during a search
    // whichever way the close was asked for.
    if (m_bSuche)
        return;
    // Stored on OK and on cancel alike, under the name InitDialog reads.
    CFensterPosition::SaveWindowRect(u"ExternerDatentraeger"_s, this);
    QDialog::done(r);
}

void CDlgExterneDatenbankenSuchen::Suchen()
{
    // Input is still handled during the walk, otherwise Esc could not stop it; this keeps a second
    // search from starting inside the first.
    if (m_bSuche)
        return;
    const QString strText = m_pVerzeichnis->text();
    const QStringList wurzeln = ExterneSucheWurzeln(strText);
    const bool bRekursiv = m_pRekursiv->isChecked();
    const bool bVerkuerzt = m_pVerkuerzt->isChecked();

    // A stop request cannot be taken back, so each search needs a new source; with the old one a
    // search after a cancelled one would stop at once.
    m_stop = std::stop_source();
    // Set before UpdateControls, which locks the buttons according to it.
    m_bSuche = true;
    m_nOrdner = 0;
    UpdateControls();
    // Declared outside the block, because the result is needed after the wait cursor has gone.
    std::shared_ptr<ExterneSucheStand> stand;
    {
        CMyWaitCursor warten;
        // value(0) gives an empty string for an empty list, so no message appears without a root.
        QString strWurzel = wurzeln.value(0);
        if (!strWurzel.isEmpty())
            ProgMessageBox(CRueckmeldung::ART_STATUSZEILE, Res::IDS_SUCHE_BILDDATEIEN_IN, { strWurzel });
        // Returns once the walk has ended or was stopped. The callback can therefore capture local
        // variables by reference.
        stand = ExterneSucheLaufen(
            this, wurzeln, bRekursiv, bVerkuerzt, m_stop,
            [&](const ExterneSucheStand& s) {
                // The root being walked in the status bar, the count and folder in the notice.
                for (const QString& w : wurzeln) {
                    // The added "/" keeps the root "/daten/a" from matching the folder
                    // "/daten/ab".
                    const bool bDarin
                        = s.strOrdner == w || s.strOrdner.startsWith(w.endsWith(u'/') ? w : w + u'/');
                    // strWurzel remembers the root shown last, so the status bar is written on a
                    // change and not at every progress call.
                    if (bDarin && w != strWurzel) {
                        strWurzel = w;
                        ProgMessageBox(CRueckmeldung::ART_STATUSZEILE, Res::IDS_SUCHE_BILDDATEIEN_IN, { w });
                        break;
                    }
                }
                // The folder is inserted last, so a "%1" in its name is not taken for a
                // placeholder. The text looks like "12 - /daten/fotos".
                m_pHinweis->setText(u"%1 - %2"_s.arg(s.nInfoDateien).arg(s.strOrdner));
                if (m_hinweisGezeigt)
                    m_hinweisGezeigt();
            },
            m_ordnerBetreten);
    }
    // Cleared before the list is filled, so that UpdateControls can enable the buttons again.
    m_bSuche = false;
    m_nOrdner = stand->nOrdner;
    m_pHinweis->clear();

    // The old rows stay visible during the walk and are replaced afterwards, even when the search
    // was stopped early.
    ClearList();
    FillList(stand->dateien);
    // Counts the rows and not the files met, as info files that could not be read get no row.
    m_pHinweis->setText(StringTable::format(Res::IDS_EXTERN_GEFUNDEN, { int(m_zeilen.size()) }));
    // Stores the text as typed, with its semicolons, and not the list of roots made from it.
    CIniFile::WriteProgramString(SettingsKeys::ExtDbSuch::Verzeichnis, strText);
    UpdateControls();
}

// Widget and vector are emptied together, because their rows belong together by index.
void CDlgExterneDatenbankenSuchen::ClearList()
{
    m_pListe->clear();
    m_zeilen.clear();
}

bool CDlgExterneDatenbankenSuchen::ReadInfo(const QString& strInfoDatei, DB_INFO& info)
{
    // Reads into a local copy, so info stays unchanged on failure. Only the folder of the given
    // file is passed on, not its name.
    DB_INFO gelesen;
    gelesen.m_strVerzeichnis = InfoOrdner(strInfoDatei);
    if (!CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, gelesen, true))
        return false;
    info = gelesen;
    return true;
}

void CDlgExterneDatenbankenSuchen::FillList(const QStringList& dateien)
{
    for (const QString& strDatei : dateien) {
        DB_INFO info;
        // An unreadable info file is left out without a message.
        if (!ReadInfo(strDatei, info))
            continue;
        QString strOrdner = InfoOrdner(strDatei);
        // Rows keep their folder with a closing "/", so that GetChosenInfoFiles can append the
        // file name directly; the root already has one.
        if (!strOrdner.endsWith(u'/'))
            strOrdner += u'/';
        m_zeilen.push_back({ info.m_strName, info.m_strBemerkung, strOrdner });
    }
    // Without rows there is no first item to select below, and topLevelItem(0) would be null.
    if (m_zeilen.empty()) {
        UpdateControls();
        return;
    }
    // A search sorts by name ascending; the directions stay as they are.
    std::stable_sort(m_zeilen.begin(), m_zeilen.end(), [](const ExterneZeile& a, const ExterneZeile& b) {
        return a.strName.compare(b.strName, Qt::CaseInsensitive) < 0;
    });
    ZeilenAnzeigen();
    // Selecting the first row enables load and show right after a search.
    m_pListe->setCurrentItem(m_pListe->topLevelItem(0));
    m_pListe->topLevelItem(0)->setSelected(true);
    for (int n = 0; n < 3; ++n)
        m_pListe->resizeColumnToContents(n);
}

// Builds all items anew from m_zeilen, which puts the list in the vector's order. The old items
// and with them the selection are gone, so the controls are updated at the end. The tree takes
// ownership of the new items.
void CDlgExterneDatenbankenSuchen::ZeilenAnzeigen()
{
    m_pListe->clear();
    QList<QTreeWidgetItem*> items;
    for (const ExterneZeile& z : m_zeilen)
        items.append(new QTreeWidgetItem(QStringList { z.strName, z.strBemerkung, z.strVerzeichnis }));
    m_pListe->addTopLevelItems(items);
    UpdateControls();
}

void CDlgExterneDatenbankenSuchen::Sortieren(int nSpalte)
{
    // The column indexes m_richtung below, so anything but 0 to 2 is refused.
    if (nSpalte < 0 || nSpalte > 2)
        return;
    // Turned before it is used, so each click on a column sorts it against its last direction.
    m_richtung[nSpalte] = -m_richtung[nSpalte];
    const int nRichtung = m_richtung[nSpalte];
    // The explicit return type hands out a reference; without it each comparison would copy two
    // strings.
    const auto text = [nSpalte](const ExterneZeile& z) -> const QString& {
        return nSpalte == 0 ? z.strName : (nSpalte == 1 ? z.strBemerkung : z.strVerzeichnis);
    };
    std::stable_sort(m_zeilen.begin(), m_zeilen.end(), [&](const ExterneZeile& a, const ExterneZeile& b) {
        // Multiplying by the direction turns the order round: "Anna" against "Bert" compares
        // negative, times -1 positive, so with -1 "Bert" comes first.
        return text(a).compare(text(b), Qt::CaseInsensitive) * nRichtung < 0;
    });
    ZeilenAnzeigen();
}

QStringList CDlgExterneDatenbankenSuchen::GetChosenInfoFiles() const
{
    QStringList dateien;
    const bool bMarkierte = m_pMarkierte->isChecked();
    // Goes by the position on screen, so the result has the displayed order. Both lengths limit
    // the loop, which keeps at() from throwing.
    for (int n = 0; n < m_pListe->topLevelItemCount() && n < int(m_zeilen.size()); ++n) {
        if (bMarkierte && !m_pListe->topLevelItem(n)->isSelected())
            continue;
        dateien.append(m_zeilen.at(size_t(n)).strVerzeichnis + kInfoName);
    }
    return dateien;
}

// ---- linking -----------------------------------------------------------------------------

bool CDlgExterneDatenbankenSuchen::LinkTemporary(
    const DB_INFO& info, bool bReadOnly, const QString& strKnoten, QSet<QString>& mapNamen)
{
    // bReadOnly is this function's own copy; a Jet database may switch it on here without changing
    // the caller's value for the next one.
    if (!EngineLesbar(info, bReadOnly))
        return false;
    auto pEintrag = std::make_unique<DB_EINTRAG>(LinkEintragVon(info, bReadOnly));
    pEintrag->m_strKey = CUtilUmgebung::NewGuidString();
    pEintrag->m_strKnoten = strKnoten;
    // The names are loaded only for an empty set, so a caller linking many databases passes the
    // same set and they are read once.
    if (mapNamen.isEmpty())
        CKuvoIni::GetNameMap(mapNamen);
    // Adds "1" until the name is free in its tree folder: "Urlaub" becomes "Urlaub1", then
    // "Urlaub11". Upper case on both sides makes "urlaub" and "Urlaub" clash.
    while (mapNamen.contains((pEintrag->m_strKnoten + pEintrag->m_strDB).toUpper()))
        pEintrag->m_strDB += u'1';
    // Entered under the final name, so that the next database of the batch sees it.
    mapNamen.insert((pEintrag->m_strKnoten + pEintrag->m_strDB).toUpper());
    // Ownership of the entry passes to CKuvoIni; pEintrag is empty afterwards.
    return CKuvoIni::AddTempDB_Eintrag(std::move(pEintrag));
}

bool CDlgExterneDatenbankenSuchen::LinkPermanent(
    const DB_INFO& info, bool bReadOnly, const QString& strKnoten)
{
    if (!EngineLesbar(info, bReadOnly))
        return false;
    DB_EINTRAG e = LinkEintragVon(info, bReadOnly);
    // An empty tree folder leaves the default of DB_EINTRAG in place.
    if (!strKnoten.isEmpty())
        e.m_strKnoten = strKnoten;
    // Uses the same "1" suffix as the temporary link, but asks CKuvoIni each time. Entries added
    // earlier in the batch are therefore checked without a shared set.
    while (CKuvoIni::ExistsDBName(e.m_strKnoten, e.m_strDB))
        e.m_strDB += u'1';
    return CKuvoIni::AddDB_Eintrag(e);
}

bool CDlgExterneDatenbankenSuchen::RememberLink(
    const QString& strPfad, bool bReadOnly, const QString& strKnoten)
{
    // Only looks the link up; the callers add it to m_links once linking succeeded. All three
    // values must match, so the same database with another read-only setting counts as new. A new
    // search does not clear the list.
    return std::any_of(m_links.begin(), m_links.end(), [&](const Link& l) {
        return l.strPfad == strPfad && l.bReadOnly == bReadOnly && l.strKnoten == strKnoten;
    });
}

void CDlgExterneDatenbankenSuchen::TemporaerVerbinden()
{
    CMyWaitCursor warten;
    const QStringList dateien = GetChosenInfoFiles();
    const bool bReadOnly = m_pReadOnly->isChecked();
    // At least 1, since a range of 0 to 0 turns the bar into a busy display.
    m_pFortschritt->setRange(0, std::max(1, int(dateien.size())));
    // Starts empty on purpose: the first LinkTemporary then loads the names in use.
    QSet<QString> mapNamen;
    int nAnzahl = 0;
    int nSchritt = 0;
    for (const QString& strDatei : dateien) {
        DB_INFO info;
        // The info file is read again because a row holds only name, remark and folder, not the
        // engine data. The order matters: a database already linked is dropped before
        // LinkTemporary could add it a second time under a changed name.
        if (ReadInfo(strDatei, info) && !RememberLink(strDatei, bReadOnly, kTempOrdner)
            && LinkTemporary(info, bReadOnly, kTempOrdner, mapNamen)) {
            m_links.push_back({ strDatei, bReadOnly, kTempOrdner });
            ++nAnzahl;
        }
        // Advances for skipped databases too, so that the bar reaches its end.
        m_pFortschritt->setValue(++nSchritt);
    }
    // Reports new links only; skipped and already linked databases are not in the number.
    ProgMessageBox(CRueckmeldung::ART_INFORMATION, Res::IDS_EXTERN_TEMPORAER, { nAnzahl });
    m_pFortschritt->setValue(0);
    m_nModus = 0;
    m_strGewaehlt.clear();
}

void CDlgExterneDatenbankenSuchen::PermanentVerbinden()
{
    CMyWaitCursor warten;
    const QStringList dateien = GetChosenInfoFiles();
    // Asks from six databases on; five are linked without a question. Anything but yes leaves
    // before the first entry is written.
    if (dateien.size() >= 6
        && ProgMessageBox(
               CRueckmeldung::ART_JA_NEIN, Res::IDS_EXTERN_WIRKLICH_PERMANENT, { int(dateien.size()) })
            != CRueckmeldung::IDYES)
        return;
    const bool bReadOnly = m_pReadOnly->isChecked();
    m_pFortschritt->setRange(0, std::max(1, int(dateien.size())));
    int nAnzahl = 0;
    int nSchritt = 0;
    for (const QString& strDatei : dateien) {
        DB_INFO info;
        // Works like the temporary loop, but with the other tree folder, so a database linked
        // temporarily before can still be linked permanently.
        if (ReadInfo(strDatei, info) && !RememberLink(strDatei, bReadOnly, kPermOrdner)
            && LinkPermanent(info, bReadOnly, kPermOrdner)) {
            m_links.push_back({ strDatei, bReadOnly, kPermOrdner });
            ++nAnzahl;
        }
        m_pFortschritt->setValue(++nSchritt);
    }
    // Refilled only when entries were added, and before the message, so the selector is already up
    // to date when the user reads it.
    if (nAnzahl > 0 && m_anschluss.datenbankComboFuellen)
        m_anschluss.datenbankComboFuellen();
    ProgMessageBox(CRueckmeldung::ART_INFORMATION, Res::IDS_EXTERN_PERMANENT, { nAnzahl });
    m_pFortschritt->setValue(0);
    m_nModus = 0;
    m_strGewaehlt.clear();
}

void CDlgExterneDatenbankenSuchen::CopyListToClipboard()
{
    // Takes whole rows in the displayed order, by the same rule as GetChosenInfoFiles: the
    // selected ones or all.
    std::vector<ExterneZeile> zeilen;
    const bool bMarkierte = m_pMarkierte->isChecked();
    for (int n = 0; n < m_pListe->topLevelItemCount() && n < int(m_zeilen.size()); ++n) {
        if (!bMarkierte || m_pListe->topLevelItem(n)->isSelected())
            zeilen.push_back(m_zeilen.at(size_t(n)));
    }
    // The helper shows 172 itself when there is no clipboard.
    CUtilUmgebung::CopyTextToClipboard(ExterneListeAlsText(zeilen));
}

void CDlgExterneDatenbankenSuchen::DatenbankLaden(int nModus)
{
    const QList<QTreeWidgetItem*> markiert = m_pListe->selectedItems();
    if (markiert.isEmpty())
        return;
    const int nZeile = m_pListe->indexOfTopLevelItem(markiert.first());
    int nErste = nZeile;
    // selectedItems() promises no order, so the topmost selected row is found by its index.
    for (QTreeWidgetItem* p : markiert)
        nErste = std::min(nErste, m_pListe->indexOfTopLevelItem(p));
    // indexOfTopLevelItem() gives -1 for an item that is not at the top level; such an index must
    // not reach the vector.
    if (nErste < 0 || nErste >= int(m_zeilen.size()))
        return;
    // Mode and folder are set before accept(), so they are ready when exec() returns. The folder
    // ends in "/", like in each row.
    m_nModus = nModus;
    m_strGewaehlt = m_zeilen.at(size_t(nErste)).strVerzeichnis;
    // Keeps the path as it stands now, which may have been edited since the last search.
    CIniFile::WriteProgramString(SettingsKeys::ExtDbSuch::Verzeichnis, m_pVerzeichnis->text());
    accept();
}
