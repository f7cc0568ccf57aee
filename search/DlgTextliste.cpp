/*
 * Gathers the words of the chosen picture fields during a search and presents them as rows of a
 * separate grid window. OnOK checks the input and puts it into m_auswahl before the base class
 * carries on; AddRecordIfMatch and MatchPicture then pass one picture each to AddWords, which adds
 * to m_eintraege. ShowResult turns those entries into grid rows and empties the list again. The
 * switch table, the check boxes and WortListe::kFelder are linked by index alone, so their orders
 * must agree.
 */
#include "search/DlgTextliste.h"

#include "core/db/KuvoIni.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "core/search/TextTreeDatei.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/DlgGrid.h"
#include "search/SucheIds.h"
#include "ui/UiIds.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/controls/NeuListCtrl.h"
#include "ui/dialogs/ControlName.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <array>

using namespace Qt::StringLiterals;

namespace {

/// The check boxes in the order of the bit table, with their keys.
struct FELD_SCHALTER
{
    int nID;
    const char16_t* text;
    // OnInitDialog reads and OnOK writes through this same pointer, so the ticks confirmed last
    // are the defaults at the next opening.
    const SettingsKeys::IntKey* key;
};

const std::array<FELD_SCHALTER, 7>& Schalter()
{
    using namespace SettingsKeys;
    // The position of a row decides its bit, because OnOK pairs box i with WortListe::kFelder[i].
    // Moving or inserting a row also affects kSchluesselwort and the loops that run to 7.
    static const std::array<FELD_SCHALTER, 7> schalter = { {
        { Res::IDC_FELD_BEMERKUNG, u"Bemerkung", &Textliste::Bemerkung },
        { Res::IDC_FELD_BESCHREIBUNG, u"Beschreibung", &Textliste::Beschreibung },
        { Res::IDC_TL_DATEINAME, u"Dateiname", &Textliste::Dateiname },
        { Res::IDC_FELD_HERKUNFT, u"Herkunft", &Textliste::Herkunft },
        { Res::IDC_FELD_SUCH1, u"Suchbegriff 1", &Textliste::Such1 },
        { Res::IDC_FELD_SUCH2, u"Suchbegriff 2", &Textliste::Such2 },
        { Res::IDC_TL_SCHLUESSELWORT, u"Schlüsselwort", &Textliste::KeyWort },
    } };
    return schalter;
}

// Hands back the pointer with its own type, so that a control can be created, named and assigned
// in one expression.
template<class W> W* tlBenannt(W* p, int nID)
{
    p->setObjectName(ctlName(nID));
    return p;
}

/// The keyword field is the last of the table.
constexpr int kSchluesselwort = 6;

} // namespace

CDlgTextliste::CDlgTextliste(const SuchDienste& dienste, QWidget* pParent)
    : SearchDialogBase(Res::IDD_TEXTLISTE, static_cast<CBasisSearch&>(*this), dienste, pParent)
{
    // Scopes 3 and 4 walk the shown list.
    SetBildArray(dienste.pListe);
    setWindowTitle(u"Wortliste"_s);

    auto* pTitel = tlBenannt(new CMyStaticTitel(this), Res::IDC_TITEL);
    pTitel->setText(u"Es wird eine alphabetisch sortierte Liste aller eingegebenen Wörter der ausgewählten "
                    u"Felder und Datenbanken gebildet."_s);

    auto* felder = new QGroupBox(u"Welche Felder sollen berücksichtigt werden ?"_s, this);
    auto* felderRaster = new QGridLayout(felder);
    for (int i = 0; i < 7; ++i) {
        const FELD_SCHALTER& s = Schalter()[size_t(i)];
        m_pFeld[i] = tlBenannt(new QCheckBox(QString::fromUtf16(s.text), felder), s.nID);
        // Fills downwards in columns of four: index 3 lands in row 3 of column 0, index 4 in row 0
        // of column 1, and the keyword box, index 6, in row 2 of column 1.
        felderRaster->addWidget(m_pFeld[i], i % 4, i / 4);
    }

    auto* laenge = new QGroupBox(u"Mindestwortlänge (1 bis 99)"_s, this);
    auto* laengeReihe = new QHBoxLayout(laenge);
    m_pMinLaenge = tlBenannt(new QLineEdit(laenge), Res::IDC_TL_MINLEN);
    // Two characters keep out numbers above 99, but an empty field, "0" or "-5" still fits; OnOK
    // turns those down.
    m_pMinLaenge->setMaxLength(2);
    m_pMinLaenge->setMaximumWidth(fontMetrics().horizontalAdvance(u"000"_s) + 16);
    laengeReihe->addWidget(m_pMinLaenge);
    laengeReihe->addWidget(new QLabel(u"Zeichen"_s, laenge));
    laengeReihe->addStretch(1);

    // The array is taken by reference with its size, so the two new edits land directly in the
    // member passed in. An nMax of 0 leaves Qt's default length, as for the pixel range.
    const auto paar = [this](const QString& titel, int nVon, int nBis, QLineEdit*(&paarFelder)[2], int nMax) {
        auto* box = new QGroupBox(titel, this);
        auto* reihe = new QHBoxLayout(box);
        paarFelder[0] = tlBenannt(new QLineEdit(box), nVon);
        paarFelder[1] = tlBenannt(new QLineEdit(box), nBis);
        reihe->addWidget(new QLabel(u"von"_s, box));
        reihe->addWidget(paarFelder[0]);
        reihe->addWidget(new QLabel(u"bis"_s, box));
        reihe->addWidget(paarFelder[1]);
        if (nMax > 0)
            for (QLineEdit* p : paarFelder)
                p->setMaxLength(nMax);
        return box;
    };
    auto* datum
        = paar(u"Bilddatum (TT.MM.JJJJ)"_s, Res::IDC_SUCH_DATUM_VON, Res::IDC_SUCH_DATUM_BIS, m_pDatum, 10);
    auto* pixel
        = paar(u"Bildgröße in Pixel"_s, Res::IDC_SUCH_PIXEL_VON, Res::IDC_SUCH_PIXEL_BIS, m_pPixel, 0);

    auto* pOK = tlBenannt(new QPushButton(u"Wortliste bilden"_s, this), 1);
    pOK->setDefault(true);
    auto* pAbbrechen = tlBenannt(new QPushButton(u"Abbrechen"_s, this), 2);
    // Without this, Enter would press this button while it has the focus; now Enter goes to the
    // default button instead.
    pAbbrechen->setAutoDefault(false);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(pOK);
    knoepfe->addWidget(pAbbrechen);
    knoepfe->addStretch(1);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(laenge);
    rechts->addWidget(datum);
    rechts->addWidget(pixel);
    auto* mitte = new QHBoxLayout;
    mitte->addWidget(felder, 1);
    mitte->addLayout(rechts);
    mitte->addLayout(knoepfe);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pTitel);
    layout->addLayout(mitte);
    layout->addWidget(bereichGruppe());

    connect(pOK, &QPushButton::clicked, this, &CDlgTextliste::accept);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgTextliste::reject);
}

CDlgTextliste::~CDlgTextliste() = default;

bool CDlgTextliste::DoModal()
{
    return ausfuehren();
}

CDlgGrid* CDlgTextliste::Fenster() const
{
    return m_pFenster.data();
}

void CDlgTextliste::OnInitDialog()
{
    SearchDialogBase::OnInitDialog();
    for (int i = 0; i < 7; ++i)
        m_pFeld[i]->setChecked(CIniFile::GetProgramInt(*Schalter()[size_t(i)].key) != 0);
    m_pMinLaenge->setText(QString::number(CIniFile::GetProgramInt(SettingsKeys::Textliste::MinLen)));
    if (TextTreeDatei::ExistTextTreeFile()) {
        m_pFeld[kSchluesselwort]->setText(StringTable::load(Res::IDS_SCHLUESSELWORT));
        m_pFeld[kSchluesselwort]->setVisible(true);
    } else {
        // Hiding alone is not enough: OnOK asks all seven boxes for their state, and a hidden tick
        // would still set the keyword bit.
        m_pFeld[kSchluesselwort]->setChecked(false);
        m_pFeld[kSchluesselwort]->setVisible(false);
    }
}

// Each failed check returns before a setting or m_auswahl is changed here and before the base
// class is called.
void CDlgTextliste::OnOK()
{
    bool bZahl = false;
    const int nMin = m_pMinLaenge->text().trimmed().toInt(&bZahl);
    // Text that is no number leaves bZahl false, while "0" and "-5" convert and fail the lower
    // limit.
    if (!bZahl || nMin < 1 || nMin > 99) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_GANZE_ZAHL_ZWISCHEN, { 1, 99 });
        m_pMinLaenge->setFocus();
        m_pMinLaenge->selectAll();
        return;
    }
    int nBits = 0;
    for (int i = 0; i < 7; ++i)
        if (m_pFeld[i]->isChecked())
            nBits |= WortListe::kFelder[i].nBit;
    if (nBits == 0) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_KEIN_FELD);
        return;
    }
    if (!CheckDatenbankAuswahl())
        return;
    for (int i = 0; i < 7; ++i)
        CIniFile::WriteProgramInt(*Schalter()[size_t(i)].key, m_pFeld[i]->isChecked() ? 1 : 0);
    CIniFile::WriteProgramInt(SettingsKeys::Textliste::MinLen, nMin);
    m_auswahl.nBits = nBits;
    m_auswahl.nMinLaenge = nMin;
    m_auswahl.strDatumVon = m_pDatum[0]->text();
    m_auswahl.strDatumBis = m_pDatum[1]->text();
    m_auswahl.strPixelVon = m_pPixel[0]->text().trimmed();
    m_auswahl.strPixelBis = m_pPixel[1]->text().trimmed();
    // Entries left by a run that did not reach ShowResult would otherwise mix with the new ones.
    m_eintraege.clear();
    SearchDialogBase::OnOK();
}

void CDlgTextliste::AddWords(const CBild& bild)
{
    const QString strDBKey = bild.GetText(CBild::TEXT_DBKEY);
    QString strName;
    // A key known to CKuvoIni gives its stored name, and an unknown one stands for itself as the
    // name. Only an empty key falls back to the datenbankName service, and if that is unset the
    // name stays empty.
    if (strDBKey.isEmpty() || !CKuvoIni::GetDBName(strDBKey, strName))
        strName = strDBKey.isEmpty() && dienste().datenbankName ? dienste().datenbankName() : strDBKey;
    WortListe::AddWords(bild, m_auswahl, strName, m_eintraege);
}

bool CDlgTextliste::AddRecordIfMatch(CBild* pBild)
{
    // Takes ownership: the picture is deleted on return, so the entries must not refer to it
    // afterwards.
    const std::unique_ptr<CBild> bild(pBild);
    AddWords(*bild);
    return true;
}

// Unlike AddRecordIfMatch this only borrows the picture. Both return true whatever AddWords
// contributes.
bool CDlgTextliste::MatchPicture(const CBild& bild)
{
    AddWords(bild);
    return true;
}

void CDlgTextliste::ShowResult()
{
    // The row loop below tests IsAbbruch, so an abort left over from the search would cut the list
    // short at the first poll.
    Rueckmeldung().ResetAbbruch();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget* pEltern = hauptfenster() ? hauptfenster() : parentWidget();
    // The parent is the main window or this dialog's own parent, not the dialog itself, so the
    // grid does not go down with it.
    auto* pGrid = new CDlgGrid(dienste().zeigeBild, pEltern);
    m_pFenster = pGrid;
    pGrid->show();
    pGrid->setWindowTitle(StringTable::load(Res::IDS_WORTLISTE));
    CNeuListCtrl* pListe = pGrid->Liste();
    pListe->SetColumns({ u"Wort"_s, u"Vorkommen"_s, u"Datenbank"_s, u"Bilddatum"_s });
    // Read after show(), when the viewport has its real width. A width of 600 gives four columns
    // of 150; one of 120 would give 30 and is raised to 40.
    const int nViertel = std::max(40, pListe->viewport()->width() / 4);
    for (int i = 0; i < 4; ++i)
        pListe->setColumnWidth(i, nViertel);
    pGrid->SetAktion(StringTable::load(Res::IDS_LISTE_FUELLEN));
    const int n = int(m_eintraege.size());
    pGrid->SetFortschritt(QString(), 0, n);

    // The rows are made in the order collected; Esc keeps the rows made so far.
    QString vorkommen[128];
    std::vector<GRID_ZEILE> zeilen;
    zeilen.reserve(size_t(n));
    LongOperationPump pumpe(pGrid);
    pumpe.run([&] {
        QElapsedTimer uhr;
        uhr.start();
        for (int i = 0; i < n; ++i) {
            WORT_EINTRAG& e = m_eintraege[size_t(i)];
            // Seven fields allow 128 combinations, so the mask keeps the index within the array.
            // Each combination's text is built once, at its first use, and shared by later rows.
            const int nBits = e.nBits & 127;
            if (vorkommen[nBits].isEmpty())
                vorkommen[nBits] = WortListe::Vorkommen(nBits);
            GRID_ZEILE z;
            // The strings are moved out to avoid copying, which leaves the entry hollow;
            // m_eintraege is of no use after this loop.
            z.strWort = std::move(e.strWort);
            z.strVorkommen = vorkommen[nBits];
            z.strDBName = std::move(e.strDBName);
            z.strDBKey = std::move(e.strDBKey);
            z.datum = e.datum;
            z.nKey = e.nKey;
            zeilen.push_back(std::move(z));
            // Progress and the abort test run about once a second, because doing both for each row
            // would slow long lists. A list finished sooner is never polled.
            if (uhr.elapsed() >= 1000) {
                uhr.restart();
                pGrid->SetFortschritt(StringTable::format(Res::IDS_D_VON_D, { i + 1, n }), i + 1, n);
                pumpe.poll();
                if (pumpe.escPressed() || pumpe.abortRequested() || Rueckmeldung().IsAbbruch())
                    break;
            }
        }
    });
    // Taken before SetZeilen receives the vector by move, after which its size can't be relied on.
    const int nGemacht = int(zeilen.size());
    pGrid->SetFortschritt(StringTable::format(Res::IDS_D_VON_D, { nGemacht, n }), nGemacht, n);
    pListe->setUpdatesEnabled(false);
    pGrid->SetZeilen(std::move(zeilen));
    pListe->setUpdatesEnabled(true);
    pGrid->SetFortschritt(StringTable::format(Res::IDS_D_VON_D, { pListe->GetItemCount(), n }), nGemacht, n);
    m_eintraege.clear();
    // clear() alone keeps the capacity, which can be large after a search over many pictures.
    m_eintraege.shrink_to_fit();

    pGrid->SetAktion(StringTable::load(Res::IDS_SORTIEREN));
    pGrid->Sortieren(0, 1);
    // Selecting comes after sorting, so the marked row is the first in sorted order; an empty list
    // has no row to select.
    if (pListe->GetItemCount() > 0) {
        pListe->selectRow(0);
        pListe->setFocus();
    }
    pGrid->SetAktion(QString());
    // Pairs with setOverrideCursor at the top. Qt stacks these cursors, so an early return added
    // in between would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
}
