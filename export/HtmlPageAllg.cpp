/*
 * Lets the user choose folders, web address, pictures and encoding, and drives the gallery run
 * from its own button. OnInitDialog fills the controls from the settings and OnApply stores them
 * again, while Schreibe and Lies carry the same choices through a settings file. OnErzeugen
 * applies the sheet, checks the folders, offers the deletion and only then hands the pictures to
 * the sheet; each step can end the run before the next. The free functions decide which folders
 * count as protected, and the deletion asks them before it removes a file. m_bLaden is set while
 * code rather than the user changes the controls.
 */
#include "export/HtmlPageAllg.h"

#include "core/diag/Rueckmeldung.h"
#include "core/exchange/TobArchiv.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/HtmlEinstellungen.h"
#include "export/HtmlExport.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Number of addresses WwwUebernehmen keeps beside the empty entry when it adds a new one.
constexpr int kHtmlWwwMax = 4;

// An nID of 0 is for fixed texts, which get no object name.
QLabel* HtmlAllgText(QWidget* pEltern, int nID, const QString& strText = QString())
{
    auto* p = new QLabel(strText, pEltern);
    if (nID)
        p->setObjectName(u"ctl_%1"_s.arg(nID));
    p->setWordWrap(true);
    return p;
}

} // namespace

// The first test is a prefix match, so "korvinax.db-journal" counts as well; the other two names
// must match in full, so "Korvinax.mdb.txt" does not.
bool HtmlDatenbankDatei(const QString& strName)
{
    // Any letter case: databases copied from Windows may spell their names otherwise.
    return strName.startsWith(u"Korvinax.db"_s, Qt::CaseInsensitive)
        || strName.compare(u"Korvinax.mdb"_s, Qt::CaseInsensitive) == 0
        || strName.compare(u"Korvinax.info"_s, Qt::CaseInsensitive) == 0;
}

// The target need not exist yet, so the test climbs to the nearest existing folder and judges that
// one. An existing target is judged directly. With the home folder /home/u, the target /home/u
// itself is protected, but a new /home/u/neu/web is not.
bool ExportZielGeschuetzt(const QString& strZiel)
{
    QString strPfad = QDir::cleanPath(QDir(strZiel).absolutePath());
    if (QFileInfo(strPfad).isDir())
        return HtmlOrdnerGeschuetzt(strPfad);
    while (!QFileInfo(strPfad).isDir()) {
        const QString strOben = QFileInfo(strPfad).path();
        // The path of the root is the root itself; without this test the loop would not end there.
        if (strOben == strPfad)
            return false;
        strPfad = strOben;
    }
    // The root and the home folder are protected as targets themselves, but a new folder below
    // them is allowed, so they must not reach HtmlOrdnerGeschuetzt, which would answer true.
    if (strPfad == u"/"_s || strPfad == QDir::cleanPath(QDir::homePath()))
        return false;
    return HtmlOrdnerGeschuetzt(strPfad);
}

// Protection reaches downwards: the search goes from the folder through its parents, so
// /data/bilder/web is protected when /data holds Korvinax.db. The root and the home folder are
// protected whatever they contain.
bool HtmlOrdnerGeschuetzt(const QString& strOrdner)
{
    const QString strSauber = QDir::cleanPath(QDir(strOrdner).absolutePath());
    if (strSauber == u"/"_s || strSauber == QDir::cleanPath(QDir::homePath()))
        return true;
    // Ends at the first database name found, or when cdUp fails, as it does at the root.
    for (QDir dir(strSauber);;) {
        // Name filters match without regard to case.
        const QStringList namen = dir.entryList({ u"Korvinax.*"_s },
            QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The filter also lets names such as Korvinax.txt through, so HtmlDatenbankDatei decides.
        // Folders with a matching name count too.
        for (const QString& strName : namen)
            if (HtmlDatenbankDatei(strName))
                return true;
        if (!dir.cdUp())
            return false;
    }
}

// Builds and connects the controls only; their values come with OnInitDialog. The numbers become
// object names, and the title numbers given to OrdnerWaehlen are string table entries.
CHtmlPageAllg::CHtmlPageAllg(
    CHtmlExport& blatt, const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent)
    : CHtmlSeite(176, u"Allgemein"_s, dienste, werte, parent)
    , m_blatt(blatt)
{
    auto* pLayout = new QVBoxLayout(this);

    auto* pOrdner = new QGroupBox(u"Verzeichnisse für die HTML-Seiten und Bilder"_s, this);
    auto* pOrdnerLayout = new QGridLayout(pOrdner);
    m_pSeiten = NeuesEdit(1172);
    m_pBilder = NeuesEdit(1173);
    QPushButton* pSeitenKnopf = NeuerKnopf(1174, u"..."_s);
    QPushButton* pBilderKnopf = NeuerKnopf(1175, u"..."_s);
    pOrdnerLayout->addWidget(new QLabel(u"HTML-Seiten"_s, pOrdner), 0, 0);
    pOrdnerLayout->addWidget(m_pSeiten, 0, 1);
    pOrdnerLayout->addWidget(pSeitenKnopf, 0, 2);
    pOrdnerLayout->addWidget(new QLabel(u"Bilder"_s, pOrdner), 1, 0);
    pOrdnerLayout->addWidget(m_pBilder, 1, 1);
    pOrdnerLayout->addWidget(pBilderKnopf, 1, 2);
    pOrdnerLayout->addWidget(
        HtmlAllgText(pOrdner, 0,
            u"HINWEIS:  Das Verzeichnis der Bilder muß ein Unterverzeichnis der HTML-Seiten "
            u"sein !\nWird kein Bilderverzeichnis angegeben, so wird das Verzeichnis der "
            u"HTML-Seiten genommen."_s),
        2, 0, 1, 3);
    pLayout->addWidget(pOrdner);

    auto* pWwwGruppe = new QGroupBox(
        u"Speicheradresse im Internet für die großen Bilder (z.B. https://www.beispiel.de/bilder/)"_s, this);
    auto* pWwwLayout = new QVBoxLayout(pWwwGruppe);
    m_pWww = new QComboBox(pWwwGruppe);
    m_pWww->setObjectName(CtlName(2617));
    m_pWww->setEditable(true);
    // The box must not add typed text by itself: WwwUebernehmen does that, with its check for
    // duplicates and its limit.
    m_pWww->setInsertPolicy(QComboBox::NoInsert);
    pWwwLayout->addWidget(m_pWww);
    pWwwLayout->addWidget(HtmlAllgText(pWwwGruppe, 0,
        u"HINWEIS: Dadurch ist es möglich, die großen Bilder an eine andere Internetadresse zu laden.\nIm "
        u"Normalfall ist dieser Eintrag leer."_s));
    pLayout->addWidget(pWwwGruppe);

    auto* pWahl = new QGroupBox(u"Welche Bilder sollen für die HTML-Seiten genommen werden"_s, this);
    auto* pWahlLayout = new QVBoxLayout(pWahl);
    m_pAlle = new QRadioButton(pWahl);
    m_pAlle->setObjectName(CtlName(1176));
    m_pMarkierte = new QRadioButton(pWahl);
    m_pMarkierte->setObjectName(CtlName(1177));
    pWahlLayout->addWidget(m_pAlle);
    pWahlLayout->addWidget(m_pMarkierte);
    auto* pCodierungZeile = new QHBoxLayout;
    m_pCodierung = new QComboBox(pWahl);
    m_pCodierung->setObjectName(CtlName(8204));
    pCodierungZeile->addWidget(new QLabel(u"Codierung"_s, pWahl));
    pCodierungZeile->addWidget(m_pCodierung, 1);
    pWahlLayout->addLayout(pCodierungZeile);
    pLayout->addWidget(pWahl);

    auto* pLauf = new QGridLayout;
    m_pErzeugen = NeuerKnopf(1180, u"HTML Seite erzeugen"_s);
    m_pFortschritt = new QProgressBar(this);
    m_pFortschritt->setObjectName(CtlName(1149));
    m_pFortschritt->setTextVisible(false);
    m_pZaehler = HtmlAllgText(this, 1167);
    m_pAnzeigen = NeuerKnopf(1181, u"HTML Seite anzeigen"_s);
    m_pHinweis = HtmlAllgText(this, 1302);
    pLauf->addWidget(m_pErzeugen, 0, 0);
    pLauf->addWidget(m_pFortschritt, 0, 1);
    pLauf->addWidget(m_pZaehler, 0, 2);
    pLauf->addWidget(m_pAnzeigen, 1, 0);
    pLauf->addWidget(m_pHinweis, 1, 1, 1, 2);
    pLayout->addLayout(pLauf);

    auto* pDatei = new QGroupBox(u"Einstellungen laden / speichern"_s, this);
    auto* pDateiLayout = new QHBoxLayout(pDatei);
    m_pLaden = NeuerKnopf(8169, u"Laden ..."_s);
    m_pSpeichern = NeuerKnopf(8168, u"Speichern ..."_s);
    pDateiLayout->addWidget(m_pLaden);
    pDateiLayout->addWidget(m_pSpeichern);
    pDateiLayout->addWidget(Titel(u"Es werden die Einstellungen aller Seiten geladen oder gespeichert"_s), 1);
    pLayout->addWidget(pDatei);
    pLayout->addStretch(1);

    // textEdited reports typing but not setText, so filling the folder fields from code does not
    // count as a change.
    connect(m_pSeiten, &QLineEdit::textEdited, this, &CHtmlPageAllg::Geaendert);
    connect(m_pBilder, &QLineEdit::textEdited, this, &CHtmlPageAllg::Geaendert);
    connect(pSeitenKnopf, &QPushButton::clicked, this, [this] { OrdnerWaehlen(m_pSeiten, 247); });
    connect(pBilderKnopf, &QPushButton::clicked, this, [this] { OrdnerWaehlen(m_pBilder, 246); });
    connect(m_pWww->lineEdit(), &QLineEdit::editingFinished, this, &CHtmlPageAllg::WwwUebernehmen);
    connect(m_pWww, &QComboBox::editTextChanged, this, &CHtmlPageAllg::Geaendert);
    connect(m_pWww, &QComboBox::currentIndexChanged, this, &CHtmlPageAllg::Geaendert);
    connect(m_pCodierung, &QComboBox::currentIndexChanged, this, &CHtmlPageAllg::Geaendert);
    // The two radio buttons share a parent and exclude each other, so a change of either one
    // toggles this one and a single connection is enough.
    connect(m_pAlle, &QRadioButton::toggled, this, &CHtmlPageAllg::Geaendert);
    connect(m_pErzeugen, &QPushButton::clicked, this, &CHtmlPageAllg::OnErzeugen);
    connect(m_pAnzeigen, &QPushButton::clicked, this, &CHtmlPageAllg::OnAnzeigen);
    connect(m_pLaden, &QPushButton::clicked, this, [this] { m_blatt.LoadSaveSettings(false); });
    connect(m_pSpeichern, &QPushButton::clicked, this, [this] { m_blatt.LoadSaveSettings(true); });
}

CHtmlPageAllg::~CHtmlPageAllg() = default;

// Returns false and leaves the field as it was when BrowseForFolder returns false.
bool CHtmlPageAllg::OrdnerWaehlen(QLineEdit* pEdit, int nTitel)
{
    QString strOrdner = pEdit->text();
    if (!FileDialogs::BrowseForFolder(StringTable::load(nTitel), strOrdner, this))
        return false;
    pEdit->setText(strOrdner);
    // setText does not emit textEdited, so the change has to be reported here.
    Geaendert();
    return true;
}

void CHtmlPageAllg::OnInitDialog()
{
    using namespace SettingsKeys;
    // Filling the boxes and radio buttons emits the signals connected to Geaendert; the flag marks
    // them as loading, not as input, and must be reset at the end.
    m_bLaden = true;
    m_pSeiten->setText(LiesText(HTML::VerzSeiten));
    m_pBilder->setText(LiesText(HTML::VerzBilder));
    WwwLaden();
    const int nAlle = m_blatt.Liste() ? int(m_blatt.Liste()->GetSize()) : 0;
    m_pAlle->setText(QString::asprintf("Alle angezeigten Bilder (Anzahl = %d)", nAlle));
    m_pMarkierte->setText(
        QString::asprintf("Alle markierten Bilder (Anzahl = %d)", m_blatt.MarkierteAnzahl()));
    // Marked pictures are preselected when there are some. Without them the choice is disabled, so
    // a run cannot start with an empty marked set.
    if (m_blatt.MarkierteAnzahl() != 0) {
        m_pMarkierte->setChecked(true);
    } else {
        m_pMarkierte->setEnabled(false);
        m_pAlle->setChecked(true);
    }
    m_pCodierung->clear();
    m_pCodierung->addItem(u"ANSI"_s, 1);
    m_pCodierung->addItem(u"UTF-8"_s, 2);
    // The setting holds the item's data (1 or 2), not its index: 2 selects index 1, UTF-8. An
    // unknown value such as 7 gives -1 from findData and falls back to index 0, ANSI.
    m_pCodierung->setCurrentIndex(qMax(0, m_pCodierung->findData(LiesInt(HTML::Codierung))));
    m_pZaehler->clear();
    m_pHinweis->clear();
    m_pAnzeigen->setEnabled(false);
    m_bLaden = false;
}

// Entry 0 is always the empty one and stands for "no address"; the stored addresses follow from
// index 1. WwwUebernehmen and OnApply rely on this layout.
void CHtmlPageAllg::WwwLaden()
{
    using namespace SettingsKeys;
    m_pWww->clear();
    m_pWww->addItem(QString());
    int nAnzahl = LiesInt(HTML::WWW_Count);
    const QString strAlt = LiesText(HTML::WWW);
    // Only an INI without a counted list is converted; once WWW_Count is set, the old key is
    // ignored.
    const bool bVerschoben = nAnzahl == 0 && !strAlt.isEmpty();
    if (bVerschoben) {
        // The old single address moves into the list.
        nAnzahl = 1;
        SchreibeInt(HTML::WWW_Count, 1);
        SchreibeText(HTML::WWW_Default, strAlt);
        SchreibeText(u"HTML"_s, u"WWW0"_s, strAlt);
        LoescheKey(u"HTML"_s, u"WWW"_s);
    }
    const PrivateProfile* pIni = Ini();
    for (int i = 0; i < nAnzahl; ++i) {
        // A read-only file keeps the old key: the moved address is listed all the same.
        const QString strWert = bVerschoben
            ? strAlt.trimmed()
            : (pIni ? pIni->GetString(u"HTML"_s, u"WWW%1"_s.arg(i)).trimmed() : QString());
        // Blank entries are skipped, so an address may sit at another place than its key number
        // says. OnApply numbers the keys afresh from the box.
        if (!strWert.isEmpty())
            m_pWww->addItem(strWert);
    }
    const QString strDefault = bVerschoben ? strAlt.trimmed() : LiesText(HTML::WWW_Default).trimmed();
    // A default that is not in the list leaves the empty entry selected.
    int nWahl = 0;
    for (int i = 0; i < m_pWww->count(); ++i)
        if (m_pWww->itemText(i).compare(strDefault, Qt::CaseInsensitive) == 0) {
            nWahl = i;
            break;
        }
    m_pWww->setCurrentIndex(nWahl);
}

// Turns the typed text into a list entry. Text that matches an entry apart from letter case or
// outer blanks selects that entry instead of adding a second one; empty text finds entry 0.
void CHtmlPageAllg::WwwUebernehmen()
{
    const QString strText = m_pWww->currentText().trimmed();
    for (int i = 0; i < m_pWww->count(); ++i)
        if (m_pWww->itemText(i).trimmed().compare(strText, Qt::CaseInsensitive) == 0) {
            if (m_pWww->currentIndex() != i)
                m_pWww->setCurrentIndex(i);
            return;
        }
    // With the empty entry and four addresses the count is 5, so the address at index 1, the one
    // longest in the list, makes room and the count is 5 again after the add. Index 0 is never
    // removed. strText was read beforehand because removing the current entry can change the edit
    // text.
    if (m_pWww->count() > kHtmlWwwMax)
        m_pWww->removeItem(1);
    m_pWww->addItem(strText);
    m_pWww->setCurrentIndex(m_pWww->count() - 1);
}

bool CHtmlPageAllg::OnApply()
{
    using namespace SettingsKeys;
    // Must come first: the lines below read list entries, and an address just typed is so far only
    // in the edit field.
    WwwUebernehmen();
    Setze(HTML::VerzSeiten, m_pSeiten->text());
    Setze(HTML::VerzBilder, m_pBilder->text());
    Setze(HTML::WWW_Default,
        m_pWww->currentIndex() >= 0 ? m_pWww->itemText(m_pWww->currentIndex()) : QString());
    // Entry 0 is not stored, so numbers shift by one: with two addresses, entries 1 and 2 go to
    // WWW0 and WWW1 and WWW_Count becomes 2.
    for (int i = 1; i < m_pWww->count(); ++i)
        Setze(u"WWW%1"_s.arg(i - 1), m_pWww->itemText(i));
    Setze(HTML::WWW_Count, m_pWww->count() - 1);
    if (m_pCodierung->currentIndex() >= 0)
        Setze(HTML::Codierung, m_pCodierung->currentData().toInt());
    // Reset last, since a new entry from WwwUebernehmen emits signals that are connected to
    // Geaendert.
    m_bGeaendert = false;
    return true;
}

// The order of the fields must match Lies. Encoding and address are stored as box indexes, so the
// text of the address is not part of the file.
void CHtmlPageAllg::Schreibe(CTobArchiv& ar)
{
    ar.SchreibeInt(1);
    ar.SchreibeString(m_pSeiten->text());
    ar.SchreibeString(m_pBilder->text());
    ar.SchreibeInt(m_pCodierung->currentIndex());
    ar.SchreibeInt(m_pWww->currentIndex());
}

// Reads the whole block into locals and touches no control. The controls change only when the
// caller runs `setzen`, so a block that breaks off midway has no effect on the page.
bool CHtmlPageAllg::Lies(CTobArchiv& ar, std::function<void()>& setzen)
{
    QString strSeiten, strBilder;
    qint32 nCodierung = -1, nWww = -1;
    if (!LiesVersion(ar) || !ar.LiesString(strSeiten) || !ar.LiesString(strBilder) || !ar.LiesInt(nCodierung)
        || !ar.LiesInt(nWww))
        return false;
    // The locals are gone by the time this runs, so it must hold copies of them.
    setzen = [=, this] {
        m_bLaden = true;
        m_pSeiten->setText(strSeiten);
        m_pBilder->setText(strBilder);
        // The indexes refer to this installation's lists: one beyond them selects nothing.
        auto waehle = [](QComboBox* pBox, int nIndex) {
            // -1 means that nothing was selected when the file was saved and keeps the present
            // choice, whereas 5 in a box of two entries clears the selection.
            if (nIndex != -1)
                pBox->setCurrentIndex(nIndex >= 0 && nIndex < pBox->count() ? nIndex : -1);
        };
        waehle(m_pCodierung, nCodierung);
        waehle(m_pWww, nWww);
        m_bLaden = false;
    };
    return true;
}

// Returns true only when the folders exist or could be made. Each failure shows its message and
// puts the focus on the field concerned.
bool CHtmlPageAllg::PruefeVerzeichnisse()
{
    auto ohneBlanks = [](QLineEdit* pEdit) {
        QString s = pEdit->text();
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        // The shortened text goes back into the field, so AlteDateienLoeschen, which reads the
        // fields again, works on the same paths.
        pEdit->setText(s);
        return s;
    };
    const QString strSeiten = ohneBlanks(m_pSeiten);
    const QString strBilder = ohneBlanks(m_pBilder);
    if (strSeiten.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 248);
        FokusAuf(m_pSeiten);
        return false;
    }
    // mkpath also succeeds when the folder is already there, so this fails only if it cannot be
    // made.
    if (!QDir().mkpath(strSeiten)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 249, { strSeiten });
        FokusAuf(m_pSeiten);
        return false;
    }
    if (strBilder.isEmpty())
        return true;
    // Clean absolute paths, compared at a "/": ".../web" does not hold ".../website/bilder".
    if (!HtmlIstUnterordner(HtmlOrdner(strSeiten), HtmlOrdner(strBilder))) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 253, { strBilder, strSeiten });
        FokusAuf(m_pBilder);
        return false;
    }
    if (!QDir().mkpath(strBilder)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 249, { strBilder });
        FokusAuf(m_pBilder);
        return false;
    }
    return true;
}

// False ends the run; true lets it go on, whether files were deleted, kept or not there at all.
// Only files directly in the two folders are listed, and subfolders stay as they are.
bool CHtmlPageAllg::AlteDateienLoeschen()
{
    QStringList ordner { HtmlOrdner(m_pSeiten->text()) };
    if (!m_pBilder->text().trimmed().isEmpty())
        ordner.append(HtmlOrdner(m_pBilder->text()));
    QStringList dateien;
    QString strGeschuetzt;
    for (const QString& strOrdner : std::as_const(ordner)) {
        const QFileInfoList liste = QDir(strOrdner).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& info : liste)
            dateien.append(info.absoluteFilePath());
        // The first protected folder is enough, because one is named in the message and one stops
        // the deletion for both. A folder without files has nothing to lose and is not tested.
        if (!liste.isEmpty() && strGeschuetzt.isEmpty() && HtmlOrdnerGeschuetzt(strOrdner))
            strGeschuetzt = strOrdner;
    }
    if (dateien.isEmpty())
        return true;
    const int nAntwort = ProgMessageBox(CRueckmeldung::ART_JA_NEIN_ABBRECHEN, 254, { int(dateien.size()) });
    window()->activateWindow();
    if (nAntwort == CRueckmeldung::IDCANCEL)
        return false;
    if (nAntwort != CRueckmeldung::IDYES)
        return true; // "Nein": the files stay, same names are written over
    // The files of a database's folder or of the home folder are never deleted.
    if (!strGeschuetzt.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 9780, { strGeschuetzt });
        return false;
    }
    for (const QString& strDatei : std::as_const(dateien)) {
        // A second check by file name, independent of the folder test above.
        if (HtmlDatenbankDatei(QFileInfo(strDatei).fileName()))
            continue;
        // Windows refuses to delete a read-only file, so the write permission is added first.
        QFile::setPermissions(strDatei, QFile::permissions(strDatei) | QFileDevice::WriteOwner);
        QFile::remove(strDatei);
    }
    return true;
}

// The order matters: the run reads the applied values, so the pages are applied before anything
// else, and files are deleted only after the folders have passed their check.
void CHtmlPageAllg::OnErzeugen()
{
    if (!m_blatt.AlleSeitenUebernehmen())
        return;
    if (!PruefeVerzeichnisse() || !AlteDateienLoeschen())
        return;
    CBildArray* pListe = m_blatt.Liste();
    const bool bMarkierte = m_pMarkierte->isChecked();
    if (!bMarkierte && !m_pAlle->isChecked())
        return;
    // The same number sets the range of the bar, the total in the counter text and the limit of
    // the collecting loop.
    const int nAnzahl = bMarkierte ? m_blatt.MarkierteAnzahl() : (pListe ? int(pListe->GetSize()) : 0);
    m_pFortschritt->setRange(0, qMax(0, nAnzahl));
    m_pFortschritt->setValue(0);
    m_pZaehler->clear();
    // The result of an earlier run must not be opened while its files are being replaced.
    m_pAnzeigen->setEnabled(false);
    // A failed preparation returns while the cancel button is still active. After this point there
    // is no early return, so the button disabled below is enabled again at the end.
    if (!m_blatt.ExportBild(nullptr, 0))
        return;
    m_pHinweis->setText(StringTable::load(301));
    m_blatt.SetAbbrechenAktiv(false);
    Rueckmeldung().ResetAbbruch();

    // The pictures in list order: every one, or those whose marked flag is set.
    QList<CBild*> bilder;
    // Stops once nAnzahl pictures are found: with 3 marked among 500, the rest of the list after
    // the third is not visited. Without a list nothing is collected.
    for (qsizetype i = 0; pListe && i < pListe->GetSize() && bilder.size() < nAnzahl; ++i) {
        CBild* pBild = pListe->GetAt(i);
        if (!bMarkierte || (pBild->m_nFlags & CBild::FLAG_SELECTED))
            bilder.append(pBild);
    }
    // `j` is the number of pictures taken so far. Without a running pump there is no Esc to ask
    // for, and the export goes on.
    m_blatt.ExportiereBilder(bilder, [this, nAnzahl](int j) {
        m_pFortschritt->setValue(j);
        m_pZaehler->setText(StringTable::format(444, { j, nAnzahl }));
        const LongOperationPump* pPumpe = LongOperationPump::running();
        return !(pPumpe && pPumpe->escPressed());
    });
    // Runs after a stop by Esc as well, so the pictures taken until then still get their pages.
    m_blatt.SeitenSchreiben();
    m_blatt.SetAbbrechenAktiv(true);
    const QString& strErgebnis = m_blatt.ErgebnisPfad();
    // An empty path means that the start page was not written; then there is nothing to show and a
    // message takes the place of the path.
    m_pAnzeigen->setEnabled(!strErgebnis.isEmpty());
    m_pHinweis->setText(strErgebnis.isEmpty() ? StringTable::load(9781) : strErgebnis);
}

// Does nothing without a result path.
void CHtmlPageAllg::OnAnzeigen()
{
    const QString& strErgebnis = m_blatt.ErgebnisPfad();
    if (strErgebnis.isEmpty())
        return;
    // fromLocalFile takes the text as a path, so a "#" in a folder name is not read as the start
    // of a URL fragment.
    const QUrl url = QUrl::fromLocalFile(strErgebnis);
    if (m_blatt.Anschluss().oeffnen)
        m_blatt.Anschluss().oeffnen(url);
    else
        QDesktopServices::openUrl(url);
}
