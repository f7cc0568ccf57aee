/*
 * Spell-checks chosen text fields of the pictures in a list, stops at the first picture with an
 * error and selects it, so that a later run can go on behind it. ShowModeless loads the hunspell
 * dictionary and creates the window. Pruefen walks the list and passes each ticked field to
 * PruefeText, which cuts it into words and collects the unknown ones; OnFehlerhafteWoerter then
 * steps through these, one per click. The user's own word list is kept in memory beside hunspell,
 * loaded when its path changes and saved on such a change and in OnDestroy.
 */
#include "search/DlgRechtschreibpruefung.h"

#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "platform/files/AtomicFile.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/StoredText.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "ui/UiIds.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/dialogs/ControlName.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <hunspell.hxx>

using namespace Qt::StringLiterals;

/// One hunspell dictionary with the conversion of words to its encoding and back.
class CRechtschreibWoerterbuch
{
public:
    // After construction at most one of m_bUtf8 and m_bLatin1 is set; if neither is, both
    // converters are valid. kodiert and dekodiert rely on this and test the flags in the same
    // order.
    CRechtschreibWoerterbuch(const QString& strAff, const QString& strDic)
        : m_hunspell(QFile::encodeName(strAff).constData(), QFile::encodeName(strDic).constData())
    {
        const QByteArray name = QByteArray::fromStdString(m_hunspell.get_dict_encoding());
        // Spelling variants of the encoding's name fall together: "ISO8859-1", "iso-8859-1" and
        // "ISO_8859-1" all become "ISO88591".
        const QByteArray einfach = name.toUpper().replace('-', "").replace('_', "");
        if (einfach == "UTF8" || name.isEmpty()) {
            m_bUtf8 = true;
        } else if (einfach == "ISO88591" || einfach == "LATIN1") {
            m_bLatin1 = true;
        } else {
            // Both directions are needed: spell only encodes, but suggest also decodes what
            // hunspell returns.
            m_encoder = QStringEncoder(name.constData());
            m_decoder = QStringDecoder(name.constData());
            // An encoding Qt does not know: the words go as Latin-1, which the German
            // dictionaries of other encodings share for their letters.
            m_bLatin1 = !m_encoder.isValid() || !m_decoder.isValid();
        }
    }

    bool spell(const QString& strWort) { return m_hunspell.spell(kodiert(strWort)); }

    // Hunspell answers in the dictionary's encoding; decoding here lets the callers deal with
    // QString alone. The order of the proposals stays as hunspell gives it.
    QStringList suggest(const QString& strWort)
    {
        QStringList vorschlaege;
        for (const std::string& s : m_hunspell.suggest(kodiert(strWort)))
            vorschlaege.append(dekodiert(s));
        return vorschlaege;
    }

private:
    std::string kodiert(const QString& strWort)
    {
        if (m_bUtf8)
            return strWort.toStdString();
        // Words cut by ZerlegeInWoerter hold only letters that Latin-1 has, so they convert
        // without loss. A word typed by the user may hold others, which do not survive this step.
        if (m_bLatin1)
            return strWort.toLatin1().toStdString();
        return QByteArray(m_encoder.encode(strWort)).toStdString();
    }
    QString dekodiert(const std::string& s)
    {
        if (m_bUtf8)
            return QString::fromStdString(s);
        if (m_bLatin1)
            return QString::fromLatin1(s.data(), qsizetype(s.size()));
        return m_decoder.decode(QByteArrayView(s.data(), qsizetype(s.size())));
    }

    Hunspell m_hunspell;
    bool m_bUtf8 = false;
    bool m_bLatin1 = false;
    // The converters are used only when neither flag above is set.
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};

namespace {

// One field that can be checked: its check box and label, the string that names it in the result,
// its text slot in CBild and the INI key of its tick. The key is held by reference, so it must
// outlive the table.
struct RsFeld
{
    int nID;
    const char16_t* label;
    int nFehler;
    int nSlot;
    const SettingsKeys::IntKey& key;
};

// The position in this table is also the index into m_bFeld and m_pFeld, so both need an element
// for each entry. The order also fixes the places of the check boxes and the order of the names in
// the result line.
const std::array<RsFeld, 5>& rsFelder()
{
    static const std::array<RsFeld, 5> felder { {
        { Res::IDC_FELD_BESCHREIBUNG, u"Beschreibung", Res::IDS_RS_BESCHREIBUNG, CBild::TEXT_BESCHREIBUNG,
            SettingsKeys::Rechtschreibpruefung::Beschreibung },
        { Res::IDC_FELD_HERKUNFT, u"Herkunft", Res::IDS_RS_HERKUNFT, CBild::TEXT_HERKUNFT,
            SettingsKeys::Rechtschreibpruefung::Herkunft },
        { Res::IDC_FELD_SUCH1, u"Suchbegriff 1", Res::IDS_RS_SUCH1, CBild::TEXT_SUCH1,
            SettingsKeys::Rechtschreibpruefung::Such1 },
        { Res::IDC_FELD_SUCH2, u"Suchbegriff 2", Res::IDS_RS_SUCH2, CBild::TEXT_SUCH2,
            SettingsKeys::Rechtschreibpruefung::Such2 },
        { Res::IDC_FELD_BEMERKUNG, u"Bemerkung", Res::IDS_RS_BEMERKUNG, CBild::TEXT_BEMERKUNG,
            SettingsKeys::Rechtschreibpruefung::Bemerkung },
    } };
    return felder;
}

/// A character of a word: ASCII letters and digits and the German letters outside ASCII.
bool rsWortzeichen(QChar c)
{
    // Digits belong to a word so that ZerlegeInWoerter can drop it as a whole; without them "A4"
    // would leave the word "A" to be checked.
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
    return u == u'Ä' || u == u'Ö' || u == u'Ü' || u == u'ß' || u == u'ä' || u == u'ö' || u == u'ü';
}

// Hands its argument back, so that a control can be created, named and stored in one expression.
template<class W> W* rsBenannt(W* p, int nID)
{
    p->setObjectName(ctlName(nID));
    return p;
}

// Changes one role in a copy of the widget's palette, so its other colours stay. Null is skipped,
// since Farben passes its member pointers unchecked.
void rsFarbe(QWidget* p, QPalette::ColorRole rolle, QColor farbe)
{
    if (!p)
        return;
    QPalette pal = p->palette();
    pal.setColor(rolle, farbe);
    p->setPalette(pal);
}

/// The user word list's default: the program INI's path with ".dic".
QString rsStandardListe()
{
    const PrivateProfile* pIni = CIniFile::ProgramProfile();
    if (!pIni || pIni->filePath().isEmpty())
        return QString();
    // completeBaseName cuts only the last suffix: "D:/x/prog.ini" gives "D:/x/prog.dic", and
    // "prog.v2.ini" gives "prog.v2.dic".
    const QFileInfo info(pIni->filePath());
    return info.path() + u'/' + info.completeBaseName() + u".dic"_s;
}

} // namespace

CDlgRechtschreibpruefung::CDlgRechtschreibpruefung(const SuchDienste& dienste, QObject* owner)
    : CModelessMain(owner)
    , m_dienste(dienste)
{
}

CDlgRechtschreibpruefung::~CDlgRechtschreibpruefung()
{
    // Done here and not left to the base class: once its destructor runs, a virtual call no longer
    // reaches this class's OnDestroy, which saves the word list.
    DestroyWindow();
}

// Cuts the text in one pass. nStart is the beginning of the current word, or -1 between words, and
// bZiffer tells whether that word holds a digit. Words with a digit are dropped whole: "Foto 2x4
// am See" gives "Foto", "am" and "See". Repeated words stay in the result, in the order of the
// text.
QStringList CDlgRechtschreibpruefung::ZerlegeInWoerter(const QString& strText)
{
    QStringList woerter;
    qsizetype nStart = -1;
    bool bZiffer = false;
    // The loop goes one step past the end, where bWort is false, so a word reaching the last
    // character is closed as well: for "See" the step i = 3 appends mid(0, 3). The size test has
    // to stand before at(i).
    for (qsizetype i = 0; i <= strText.size(); ++i) {
        const bool bWort = i < strText.size() && rsWortzeichen(strText.at(i));
        if (bWort) {
            if (nStart < 0) {
                nStart = i;
                bZiffer = false;
            }
            bZiffer = bZiffer || strText.at(i).isDigit();
        } else if (nStart >= 0) {
            if (!bZiffer)
                woerter.append(strText.mid(nStart, i - nStart));
            nStart = -1;
        }
    }
    return woerter;
}

void CDlgRechtschreibpruefung::ShowModeless(QWidget* pParent)
{
    if (QDialog* pFenster = GetWindow()) {
        // A window under another parent is closed and created again below. Under the same parent
        // it just comes to the front and keeps its contents.
        if (pFenster->parentWidget() != pParent) {
            DestroyWindow();
        } else {
            pFenster->showNormal();
            pFenster->raise();
            pFenster->activateWindow();
            return;
        }
    }
    // Both files are checked beforehand because hunspell's constructor reports no failure. The
    // message names all missing files at once, one per line, and no window opens.
    const QString strBasis = m_strHunspellOrdner + u'/' + m_strHunspellName;
    QStringList fehlend;
    for (const QString& strDatei : { strBasis + u".aff"_s, strBasis + u".dic"_s })
        if (!QFileInfo(strDatei).isFile())
            fehlend.append(strDatei);
    if (!fehlend.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FORMAT_TEXT,
            { StringTable::format(Res::IDS_RS_HUNSPELL_FEHLT, { fehlend.join(u'\n') }) });
        return;
    }
    // The dictionary is there before the window and lives as long as it: a failed Create drops it
    // at once, otherwise OnDestroy does. PruefeWort and PruefeText handle its absence themselves.
    m_pHunspell = std::make_unique<CRechtschreibWoerterbuch>(strBasis + u".aff"_s, strBasis + u".dic"_s);
    if (!Create(Res::IDD_RECHTSCHREIBUNG, nullptr, 0, 0, 0, pParent))
        m_pHunspell.reset();
}

// Builds two parts: the check over the list, which stays visible, and m_pErweitert for single
// words, which SetLayout shows or hides.
void CDlgRechtschreibpruefung::OnCreateControls(QWidget& inhalt)
{
    auto* layout = new QVBoxLayout(&inhalt);
    auto* pTitel = rsBenannt(new CMyStaticTitel(&inhalt), Res::IDC_TITEL);
    pTitel->setText(u"#%1;%2;"_s.arg(Res::IDS_RS_TITEL1).arg(Res::IDS_RS_TITEL2));
    layout->addWidget(pTitel);

    auto* pOben = new QHBoxLayout;
    auto* pLinks = new QVBoxLayout;
    auto* pFelder
        = new QGroupBox(u"In welchen Feldern soll die Rechtschreibprüfung durchgeführt werden ?"_s, &inhalt);
    auto* pFeldLayout = new QGridLayout(pFelder);
    for (size_t i = 0; i < rsFelder().size(); ++i) {
        m_pFeld[i]
            = rsBenannt(new QCheckBox(QString::fromUtf16(rsFelder()[i].label), pFelder), rsFelder()[i].nID);
        // The boxes fill the grid by columns of three: i = 0, 1, 2 go to column 0, i = 3 and 4 to
        // rows 0 and 1 of column 1.
        pFeldLayout->addWidget(m_pFeld[i], int(i % 3), int(i / 3));
    }
    pLinks->addWidget(pFelder);

    auto* pListe = new QGroupBox(u"Eigenes Wörterbuch der nicht zu prüfenden Wörter"_s, &inhalt);
    auto* pListeLayout = new QHBoxLayout(pListe);
    m_pWoerterbuchPfad = rsBenannt(new QLineEdit(pListe), Res::IDC_RS_WOERTERBUCH);
    auto* pDurchsuchen = rsBenannt(new QPushButton(u"..."_s, pListe), Res::IDC_RS_DURCHSUCHEN);
    // Push buttons in a QDialog are auto-default, so the one with the focus would take the Enter
    // key. With this off here and in knopf, Enter stays with pBeginnen, the default button.
    pDurchsuchen->setAutoDefault(false);
    pListeLayout->addWidget(m_pWoerterbuchPfad, 1);
    pListeLayout->addWidget(pDurchsuchen);
    pLinks->addWidget(pListe);

    m_pFortschritt = rsBenannt(new QLabel(&inhalt), Res::IDC_RS_FORTSCHRITT);
    pLinks->addWidget(m_pFortschritt);
    auto* pErgebnis = new QGroupBox(u"Rechtschreibfehler wurden in folgenden Feldern gefunden"_s, &inhalt);
    auto* pErgebnisLayout = new QVBoxLayout(pErgebnis);
    m_pErgebnis = rsBenannt(new QLineEdit(pErgebnis), Res::IDC_RS_ERGEBNIS);
    m_pErgebnis->setReadOnly(true);
    pErgebnisLayout->addWidget(m_pErgebnis);
    pLinks->addWidget(pErgebnis);
    pOben->addLayout(pLinks, 1);

    auto* pKnoepfe = new QVBoxLayout;
    const auto knopf = [](QWidget* pEltern, QBoxLayout* pZiel, int nID, const QString& text) {
        auto* p = rsBenannt(new QPushButton(text, pEltern), nID);
        p->setAutoDefault(false);
        pZiel->addWidget(p);
        return p;
    };
    QPushButton* pBeginnen = knopf(&inhalt, pKnoepfe, Res::IDC_RS_BEGINNEN, u"Prüfung &beginnen"_s);
    pBeginnen->setDefault(true);
    QPushButton* pFortsetzen = knopf(&inhalt, pKnoepfe, Res::IDC_RS_FORTSETZEN, u"Prüfung &fortsetzen"_s);
    m_pGroesse = knopf(&inhalt, pKnoepfe, Res::IDC_RS_GROESSE, u"???"_s);
    pKnoepfe->addStretch(1);
    m_pAbbrechen = knopf(&inhalt, pKnoepfe, 2, u"Abbrechen"_s);
    pOben->addLayout(pKnoepfe);
    layout->addLayout(pOben);

    // What only the expanded window shows: single words and the user's list.
    m_pErweitert = new QWidget(&inhalt);
    auto* pWortLayout = new QGridLayout(m_pErweitert);
    pWortLayout->setContentsMargins(0, 0, 0, 0);
    m_pWort = rsBenannt(new QLineEdit(m_pErweitert), Res::IDC_RS_WORT);
    auto* pWortLabel = new QLabel(u"Zu prüfendes &Wort"_s, m_pErweitert);
    pWortLabel->setBuddy(m_pWort);
    pWortLayout->addWidget(pWortLabel, 0, 0);
    pWortLayout->addWidget(m_pWort, 0, 1);
    m_pHinweis = rsBenannt(new QLabel(m_pErweitert), Res::IDC_RS_HINWEIS);
    pWortLayout->addWidget(m_pHinweis, 1, 1);
    pWortLayout->addWidget(new QLabel(u"Alternativen"_s, m_pErweitert), 2, 0, Qt::AlignTop);
    m_pAlternativen = rsBenannt(new QPlainTextEdit(m_pErweitert), Res::IDC_RS_ALTERNATIVEN);
    m_pAlternativen->setReadOnly(true);
    m_pAlternativen->setFixedHeight(m_pAlternativen->fontMetrics().lineSpacing() * 6);
    pWortLayout->addWidget(m_pAlternativen, 2, 1);
    auto* pWortKnoepfe = new QVBoxLayout;
    QPushButton* pWortPruefen
        = knopf(m_pErweitert, pWortKnoepfe, Res::IDC_RS_WORT_PRUEFEN, u"Wort ü&berprüfen"_s);
    QPushButton* pEintragen = knopf(m_pErweitert, pWortKnoepfe, Res::IDC_RS_EINTRAGEN,
        u"Wort nicht mehr prüfen,\nin Wörterbuch eintragen"_s);
    QPushButton* pFehlerhafte
        = knopf(m_pErweitert, pWortKnoepfe, Res::IDC_RS_FEHLERHAFTE, u"Fehlerhafte Wörter &anzeigen"_s);
    pWortKnoepfe->addStretch(1);
    pWortLayout->addLayout(pWortKnoepfe, 0, 2, 3, 1);
    pWortLayout->setColumnStretch(1, 1);
    layout->addWidget(m_pErweitert);
    // The controls SetLayout enables and disables with the expanded part. m_pHinweis and
    // m_pAlternativen only show text and are left out.
    m_pWortTeile = { m_pWort.data(), pWortPruefen, pEintragen, pFehlerhafte };

    connect(pBeginnen, &QPushButton::clicked, this, [this] { Pruefen(false); });
    connect(pFortsetzen, &QPushButton::clicked, this, [this] { Pruefen(true); });
    connect(m_pGroesse.data(), &QPushButton::clicked, this, &CDlgRechtschreibpruefung::OnGroesse);
    connect(m_pAbbrechen.data(), &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(pDurchsuchen, &QPushButton::clicked, this, &CDlgRechtschreibpruefung::OnDurchsuchen);
    connect(pWortPruefen, &QPushButton::clicked, this, &CDlgRechtschreibpruefung::OnWortPruefen);
    connect(pEintragen, &QPushButton::clicked, this, &CDlgRechtschreibpruefung::OnEintragen);
    connect(pFehlerhafte, &QPushButton::clicked, this, &CDlgRechtschreibpruefung::OnFehlerhafteWoerter);
    // expandedTo takes the larger value per direction, so the content is at least 600 wide: a hint
    // of 450 x 300 becomes 600 x 300.
    inhalt.resize(layout->sizeHint().expandedTo(QSize(600, 0)));
}

// Each new window starts reduced and without a result, whatever the last one showed.
// LeseEinstellungen must come before UpdateData(false), which copies the members into the
// controls.
bool CDlgRechtschreibpruefung::OnInitDialog()
{
    CModelessMain::OnInitDialog();
    m_nErgebnis = 0;
    m_bWortFalsch = false;
    m_strWort.clear();
    GetWindow()->setWindowTitle(StringTable::load(Res::IDS_RS_CAPTION));
    if (m_dienste.hinweis)
        m_dienste.hinweis(ViewHint::TEXTE_SPEICHERN);
    LeseEinstellungen();
    UpdateData(false);
    m_bErweitert = false;
    SetLayout();
    Farben();
    return true;
}

// Moves the data between controls and members: true reads the controls into the members, false
// writes the members into the controls. m_pWort stands for all the controls, as they are created
// together; without it the result is false, and the handlers give up.
bool CDlgRechtschreibpruefung::UpdateData(bool bSaveAndValidate)
{
    if (!m_pWort)
        return false;
    if (bSaveAndValidate) {
        for (size_t i = 0; i < m_bFeld.size(); ++i)
            m_bFeld[i] = m_pFeld[i]->isChecked();
        m_strWort = m_pWort->text();
        m_strWoerterbuch = m_pWoerterbuchPfad->text();
    } else {
        for (size_t i = 0; i < m_bFeld.size(); ++i)
            m_pFeld[i]->setChecked(m_bFeld[i]);
        m_pWort->setText(m_strWort);
        m_pWoerterbuchPfad->setText(m_strWoerterbuch);
    }
    return true;
}

void CDlgRechtschreibpruefung::LeseEinstellungen()
{
    for (size_t i = 0; i < m_bFeld.size(); ++i)
        m_bFeld[i] = CIniFile::GetProgramInt(rsFelder()[i].key) != 0;
    // The presence of the key decides, not its value: a stored path is taken as it is, and only a
    // missing key or INI leads to the default list.
    const PrivateProfile* pIni = CIniFile::ProgramProfile();
    m_strWoerterbuch = pIni && pIni->HasKey(u"Rechtschreibpruefung"_s, u"Woerterbuch"_s)
        ? CIniFile::GetProgramString(SettingsKeys::Rechtschreibpruefung::Woerterbuch)
        : rsStandardListe();
}

// Writes the members, not the controls, so UpdateData(true) has to run first, as it does in
// Pruefen and OnWortPruefen.
void CDlgRechtschreibpruefung::SchreibeEinstellungen() const
{
    for (size_t i = 0; i < m_bFeld.size(); ++i)
        CIniFile::WriteProgramInt(rsFelder()[i].key, m_bFeld[i] ? 1 : 0);
    CIniFile::WriteProgramString(SettingsKeys::Rechtschreibpruefung::Woerterbuch, m_strWoerterbuch);
}

void CDlgRechtschreibpruefung::OnGroesse()
{
    m_bErweitert = !m_bErweitert;
    SetLayout();
}

void CDlgRechtschreibpruefung::SetLayout()
{
    if (!m_pGroesse)
        return;
    m_pGroesse->setText(StringTable::load(m_bErweitert ? Res::IDS_RS_REDUZIEREN : Res::IDS_RS_ERWEITERN));
    m_pErweitert->setVisible(m_bErweitert);
    for (QWidget* p : m_pWortTeile)
        if (p)
            p->setEnabled(m_bErweitert);
    // The window takes its new height at its top-left corner: the content's height without or
    // with the expanded part, the bars as they were.
    QWidget* pInhalt = content();
    QDialog* pFenster = GetWindow();
    // Showing or hiding the lower part changes the height needed. The layout's cached sizes must
    // be dropped and worked out anew before the height is read, or the window would get the old
    // one.
    pInhalt->layout()->invalidate();
    pInhalt->layout()->activate();
    // The title wraps its lines: its height follows the width.
    QLayout* pLayout = pInhalt->layout();
    const int nNeu = pLayout->hasHeightForWidth() ? pLayout->totalHeightForWidth(pInhalt->width())
                                                  : pLayout->totalSizeHint().height();
    // nBars is what the window needs beyond the content and must be measured before the resize.
    // With a window 500 high and a client area of 440 it is 60, so a content height of 300 gives a
    // window of 360.
    const int nBars = pFenster->height() - GetClientRectOhneBars().height();
    pFenster->resize(pFenster->width(), nBars + nNeu);
    pInhalt->resize(pInhalt->width(), nNeu);
    RepositionBars();
}

// m_nErgebnis is 0 for no result yet (black), 1 for an error found or a cancelled run (red) and 2
// for no error (green). The colours do not follow by themselves: call this after changing
// m_nErgebnis or m_bWortFalsch.
void CDlgRechtschreibpruefung::Farben()
{
    const QColor rot(FEHLER_R, 0, 0);
    const QColor gruen(0, OK_G, 0);
    rsFarbe(m_pErgebnis, QPalette::Text,
        m_nErgebnis == 1       ? rot
            : m_nErgebnis == 2 ? gruen
                               : QColor(Qt::black));
    rsFarbe(m_pHinweis, QPalette::WindowText, m_bWortFalsch ? rot : gruen);
}

// Makes m_woerterbuch match the path in m_strWoerterbuch; m_strGeladen tells which file the words
// in memory belong to. If the paths differ at most in letter case, nothing is read again, so words
// entered since then stay. The result is false only for an empty path: a file that does not exist
// counts as an empty list, and one that could not be read whole still gives true.
bool CDlgRechtschreibpruefung::LoadWoerterbuch()
{
    if (!m_strGeladen.isEmpty() && m_strGeladen.compare(m_strWoerterbuch, Qt::CaseInsensitive) == 0)
        return true;
    // Has to run before the next lines, since SaveWoerterbuch writes m_woerterbuch to m_strGeladen
    // and both are about to change.
    if (!m_strGeladen.isEmpty())
        SaveWoerterbuch();
    m_woerterbuch.clear();
    m_strGeladen = m_strWoerterbuch;
    // Set anew for each file, so that a failed read of the previous list does not block saving
    // this one. It also holds for a file that does not exist yet, which lets SaveWoerterbuch
    // create it.
    m_bVollstaendig = true;
    if (m_strGeladen.isEmpty())
        return false;
    QFile datei(m_strGeladen);
    if (!datei.exists())
        return true;
    // Read up to the end the system reports (files of the system's own folders tell no size).
    bool bOk = datei.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const QByteArray bytes = bOk ? datei.readAll() : QByteArray();
    bOk = bOk && datei.error() == QFileDevice::NoError;
    // Whatever was read counts, so the checks know those words; the file is kept as it is.
    const QString strText = StoredText::decode(bytes);
    // One word per line. Dropping a final \r accepts both kinds of line end, and empty lines are
    // skipped, such as the one behind the last line end: "Alm\r\nSee\r\n" gives "Alm" and "See".
    for (QStringView zeile : QStringView(strText).split(u'\n')) {
        if (zeile.endsWith(u'\r'))
            zeile.chop(1);
        if (!zeile.isEmpty())
            m_woerterbuch.insert(zeile.toString());
    }
    if (!bOk) {
        // SaveWoerterbuch refuses while this is false; writing the partial set would lose the
        // words that were not read.
        m_bVollstaendig = false;
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FORMAT_TEXT,
            { StringTable::format(Res::IDS_RS_LISTE_UNVOLLSTAENDIG, { m_strGeladen, datei.errorString() }) });
    }
    DebugMeldung(4, __FILE__, __LINE__, "%d Einträge im Wörterbuch: %s", int(m_woerterbuch.size()),
        qUtf8Printable(m_strGeladen));
    return true;
}

// Writes the words to the file they were loaded for, not to the path now in the edit field.
// Returns false when no list is loaded, when the list was not read whole or when writing fails;
// only the last of these shows a message here.
bool CDlgRechtschreibpruefung::SaveWoerterbuch()
{
    if (m_strGeladen.isEmpty() || !m_bVollstaendig)
        return false;
    QStringList woerter(m_woerterbuch.begin(), m_woerterbuch.end());
    woerter.sort();
    QString strText;
    for (const QString& strWort : woerter)
        strText += strWort + u"\r\n"_s;
    QString strFehler;
    if (AtomicFile::replace(m_strGeladen, StoredText::encode(strText), &strFehler) != QFileDevice::NoError) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FORMAT_TEXT, { strFehler });
        return false;
    }
    return true;
}

// Asks hunspell alone, so callers look into the user's list first. A known word gives true and no
// proposals, an unknown one false with whatever proposals hunspell has. Without a dictionary the
// result is false with no proposals.
bool CDlgRechtschreibpruefung::PruefeWort(const QString& strWort, QStringList& vorschlaege)
{
    vorschlaege.clear();
    if (!m_pHunspell)
        return false;
    if (m_pHunspell->spell(strWort))
        return true;
    vorschlaege = m_pHunspell->suggest(strWort);
    return false;
}

// True when each word is in the user's list or known to hunspell; an empty text passes. Unknown
// words go into m_kandidaten. Pruefen empties that set at its start and stops at the first picture
// with an error, so the set holds the words of that one picture.
bool CDlgRechtschreibpruefung::PruefeText(const QString& strText)
{
    if (strText.isEmpty())
        return true;
    if (!m_pHunspell)
        return false;
    QStringList falsch;
    for (const QString& strWort : ZerlegeInWoerter(strText))
        if (!m_woerterbuch.contains(strWort) && !m_pHunspell->spell(strWort))
            falsch.append(strWort);
    for (const QString& strWort : falsch)
        m_kandidaten.insert(strWort);
    return falsch.isEmpty();
}

// Gives the index of the first selected picture, or -1 if there is no list or no selection.
// Further selected pictures do not count.
qsizetype CDlgRechtschreibpruefung::ErstesMarkiertes() const
{
    const CBildArray* pListe = m_dienste.pListe;
    if (!pListe)
        return -1;
    for (qsizetype i = 0; i < pListe->GetSize(); ++i)
        if ((*pListe)[i]->m_nFlags & CBild::FLAG_SELECTED)
            return i;
    return -1;
}

// Checks the list from its start or, with bFortsetzen, from behind the first selected picture. The
// run ends at the first picture with an error, on Esc or an abort request, or at the end of the
// list, and the result line tells which. The settings are stored and the word list is brought up
// to date before the first text is looked at.
void CDlgRechtschreibpruefung::Pruefen(bool bFortsetzen)
{
    if (!GetWindow() || !UpdateData(true))
        return;
    SchreibeEinstellungen();
    LoadWoerterbuch();
    m_pWort->clear();
    m_pErgebnis->clear();
    m_pFortschritt->clear();

    CBildArray* pListe = m_dienste.pListe;
    const qsizetype n = pListe ? pListe->GetSize() : 0;
    qsizetype nStart = 0;
    if (bFortsetzen) {
        // Must be read before the selection is cleared below. With index 4 selected the run starts
        // at 5, with nothing selected at 0. If the last picture is selected, nStart equals n, the
        // loop checks nothing and the run ends without an error.
        const qsizetype nMarkiert = ErstesMarkiertes();
        nStart = nMarkiert < 0 ? 0 : nMarkiert + 1;
    }
    // Nothing is selected while the run goes on.
    if (pListe)
        for (CBild* pBild : *pListe)
            pBild->m_nFlags &= ~CBild::FLAG_SELECTED;
    m_nErgebnis = 0;
    m_kandidaten.clear();
    // Makes OnFehlerhafteWoerter begin at the first word again; m_strLetzterKandidat still belongs
    // to the previous run.
    m_bKandidatenEnde = true;
    Farben();

    QDialog* pFenster = GetWindow();
    const QString strCaption = StringTable::load(Res::IDS_RS_CAPTION);
    pFenster->setWindowTitle(strCaption + u"   "_s + StringTable::load(Res::IDS_RS_ESC));
    // While the run goes on this button is off; the loop ends through escPressed or abortRequested
    // instead.
    m_pAbbrechen->setEnabled(false);
    // Declared outside the lambda because the progress line after the run needs the position
    // reached.
    qsizetype i = nStart;
    qsizetype nFehler = -1;
    QStringList fehler;
    bool bAbbruch = false;
    {
        CMyWaitCursor warten;
        // No input reaches a window while the run goes on; Esc is recorded for the polls.
        LongOperationPump pumpe(nullptr);
        pumpe.run([&] {
            for (; i < n; ++i) {
                // Only i = 0, 10, 20 and so on update the progress, which limits the cost of
                // painting. repaint draws at once instead of waiting for the event loop.
                if (i % 10 == 0) {
                    m_pFortschritt->setText(StringTable::format(Res::IDS_D_VON_D, { int(i + 1), int(n) }));
                    m_pFortschritt->repaint();
                }
                const CBild* pBild = (*pListe)[i];
                // All ticked fields of a picture are checked before the run stops, so the result
                // names each faulty field and m_kandidaten gets the words from all of them.
                for (size_t f = 0; f < m_bFeld.size(); ++f)
                    if (m_bFeld[f] && !PruefeText(pBild->GetText(rsFelder()[f].nSlot)))
                        fehler.append(StringTable::load(rsFelder()[f].nFehler));
                // Comes before the poll, so an error found in this step is reported even if Esc
                // was pressed meanwhile.
                if (!fehler.isEmpty()) {
                    nFehler = i;
                    return;
                }
                pumpe.poll();
                if (pumpe.escPressed() || pumpe.abortRequested()) {
                    bAbbruch = true;
                    return;
                }
                warten.Restore();
            }
        });
    }
    // If the window went away during the run, pFenster and the controls are gone too, and nothing
    // below may touch them.
    if (!GetWindow())
        return;
    m_pAbbrechen->setEnabled(true);
    pFenster->setWindowTitle(strCaption);
    // i is the index where the run stopped, or n after a full run, hence the min. With n = 20 a
    // stop at i = 6 gives 7 and 20, a full run gives min(21, 20) = 20; an empty list gives 0 and
    // 0.
    m_pFortschritt->setText(StringTable::format(Res::IDS_D_VON_D, { int(std::min(i + 1, n)), int(n) }));

    if (nFehler >= 0) {
        m_nErgebnis = 1;
        m_pErgebnis->setText(fehler.join(u", "_s));
    } else if (bAbbruch) {
        m_nErgebnis = 1;
        m_pErgebnis->setText(StringTable::load(Res::IDS_AKTION_ABGEBROCHEN));
    } else {
        m_nErgebnis = 2;
        m_pErgebnis->setText(StringTable::load(Res::IDS_RS_KEIN_FEHLER));
    }
    Farben();
    // Selects the picture with the error alone and brings it into view, or clears the
    // selection; the selection hint follows either way.
    if (m_dienste.markiereBild)
        m_dienste.markiereBild(nFehler);
    else if (pListe && nFehler >= 0)
        (*pListe)[nFehler]->m_nFlags |= CBild::FLAG_SELECTED;
    m_pErgebnis->repaint();
}

// Checks the typed word as a whole, without cutting it as ZerlegeInWoerter does. LoadWoerterbuch
// follows UpdateData so that a changed path takes effect at once. An empty input just clears the
// old hint and proposals.
void CDlgRechtschreibpruefung::OnWortPruefen()
{
    if (!GetWindow() || !UpdateData(true))
        return;
    SchreibeEinstellungen();
    LoadWoerterbuch();
    m_pHinweis->clear();
    m_pAlternativen->clear();
    if (m_strWort.isEmpty())
        return;
    // The user's list comes first because PruefeWort does not know it and would report the word as
    // wrong.
    if (m_woerterbuch.contains(m_strWort)) {
        m_bWortFalsch = false;
        m_pHinweis->setText(StringTable::load(Res::IDS_RS_EIGENES_WORT));
    } else {
        QStringList vorschlaege;
        m_bWortFalsch = !PruefeWort(m_strWort, vorschlaege);
        m_pHinweis->setText(StringTable::load(m_bWortFalsch ? Res::IDS_RS_WORT_FALSCH : Res::IDS_RS_WORT_OK));
        QString strAlternativen;
        for (const QString& s : vorschlaege)
            strAlternativen += s + u"\r\n"_s;
        m_pAlternativen->setPlainText(strAlternativen);
    }
    Farben();
}

// Takes the typed word into the list in memory; the file is written later, when another path is
// loaded or in OnDestroy. PruefeText and OnFehlerhafteWoerter pass over the word from now on, as
// both ask m_woerterbuch.
void CDlgRechtschreibpruefung::OnEintragen()
{
    if (!GetWindow() || !UpdateData(true))
        return;
    // Without a path m_strGeladen would be empty and SaveWoerterbuch would write nothing, so the
    // word is refused with a message.
    if (m_strWoerterbuch.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_RS_KEIN_WOERTERBUCH);
        return;
    }
    // The list of the path field takes the word (the one of another file is saved first).
    LoadWoerterbuch();
    if (!m_strWort.isEmpty())
        m_woerterbuch.insert(m_strWort);
}

// Shows the next wrong word of the last run with its proposals, one per click. Words the user has
// entered since then are skipped. When none is left, or there were none, it reports the end and
// sets m_bKandidatenEnde, so the next click starts over.
void CDlgRechtschreibpruefung::OnFehlerhafteWoerter()
{
    if (!GetWindow() || !UpdateData(true))
        return;
    m_pWort->clear();
    m_pAlternativen->clear();
    // The place is kept as a word, not as an iterator, which the clear in Pruefen would make
    // invalid. upper_bound gives the first word behind it: with "Bahm", "Hauss" and "Seee" in the
    // set and "Hauss" shown last, it is "Seee".
    auto it = m_bKandidatenEnde ? m_kandidaten.begin() : m_kandidaten.upper_bound(m_strLetzterKandidat);
    m_bKandidatenEnde = false;
    for (; it != m_kandidaten.end(); ++it) {
        if (m_woerterbuch.contains(*it))
            continue;
        QStringList vorschlaege;
        // Proposals are worked out only here, for the word about to be shown. The run over the
        // list calls spell alone, since suggest is far slower.
        if (PruefeWort(*it, vorschlaege))
            continue;
        m_strLetzterKandidat = *it;
        m_pWort->setText(*it);
        m_bWortFalsch = true;
        m_pHinweis->setText(StringTable::load(Res::IDS_RS_WORT_FALSCH));
        QString strAlternativen;
        for (const QString& s : vorschlaege)
            strAlternativen += s + u"\r\n"_s;
        m_pAlternativen->setPlainText(strAlternativen);
        Farben();
        return;
    }
    m_bKandidatenEnde = true;
    m_bWortFalsch = false;
    m_pHinweis->setText(StringTable::load(Res::IDS_FERTIG));
    Farben();
}

void CDlgRechtschreibpruefung::OnDurchsuchen()
{
    if (!GetWindow() || !UpdateData(true))
        return;
    QString strPfad = m_strWoerterbuch;
    if (FileDialogs::DlgFileSave(
            strPfad, u"Korvinax Wörterbuch (*.dic) |*.dic|Alle Dateien (*.*)|*.*||"_s, -1, GetWindow())
        == 1) {
        // A name without a suffix gets one: "meine" becomes "meine.dic", while "meine.txt" stays.
        // Only the edit field changes here; the new list is loaded when a later action reads the
        // field and calls LoadWoerterbuch.
        if (QFileInfo(strPfad).suffix().isEmpty())
            strPfad += u".dic"_s;
        m_pWoerterbuchPfad->setText(strPfad);
    }
}

void CDlgRechtschreibpruefung::OnDestroy()
{
    // A list that was not read whole stays unsaved (the user was told when it was read).
    SaveWoerterbuch();
    // The save above needs the path and the words, so they are cleared only now. With m_strGeladen
    // empty, a window opened later from the same object reads its list afresh, and a second save
    // does nothing.
    m_strGeladen.clear();
    m_woerterbuch.clear();
    m_bVollstaendig = true;
    m_kandidaten.clear();
    m_bKandidatenEnde = true;
    m_pHunspell.reset();
    CModelessMain::OnDestroy();
}
