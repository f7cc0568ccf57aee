/*
 * Adds a scrolling pane of picture previews to the file open dialog. A new folder or filter leads
 * to StartPreview, which lists the files, rebuilds m_eintraege and starts the worker in
 * m_vorschau; the results come back queued to OnVorschau and OnFertig, which drop those of an
 * older generation. Entries are stored without positions: painting and hit testing both reckon
 * from the scroll bar's value. Changes that arrive before OnInitDone are remembered but start no
 * previews.
 */
#include "ui/filedialogs/BildFileOpenDialog.h"

#include "core/util/UtilPfad.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"
#include "ui/controls/ComboBoxLastPath.h"
#include "ui/dialogs/ControlName.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QFileInfo>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace {

const QColor kGrau(128, 128, 128);
const QColor kDunkelrot(128, 0, 0);

} // namespace

CBildFileOpenDialog::CBildFileOpenDialog(const FileDialogAnfrage& anfrage)
    : CMyFileOpenDialog(anfrage)
{
    auto* gruppe = new QGroupBox(QStringLiteral("Bilder"), this);
    gruppe->setObjectName(QStringLiteral("dlg_%1").arg(Res::IDD_BILD_OEFFNEN));
    auto* spalte = new QVBoxLayout(gruppe);

    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(0);
    // A plain widget with no drawing of its own: the event filter installed below brings its
    // paint, resize and mouse events to this dialog.
    m_pPane = new QWidget(gruppe);
    m_pPane->setObjectName(ctlName(Res::IDC_VORSCHAU_PANE));
    m_pPane->setFixedWidth(m_nPaneBreite);
    m_pPane->setMinimumHeight(240);
    // Without tracking, moves would arrive only while a button is held, and the info text would
    // not follow the pointer.
    m_pPane->setMouseTracking(true);
    // Qt no longer clears the background, so MalePane has to fill the whole pane itself.
    m_pPane->setAttribute(Qt::WA_OpaquePaintEvent);
    m_pPane->installEventFilter(this);
    zeile->addWidget(m_pPane);
    m_pScroll = new QScrollBar(Qt::Vertical, gruppe);
    m_pScroll->setObjectName(ctlName(Res::IDC_VORSCHAU_SCROLL));
    zeile->addWidget(m_pScroll);
    spalte->addLayout(zeile, 1);

    m_pProgress = new QProgressBar(gruppe);
    m_pProgress->setObjectName(ctlName(Res::IDC_VORSCHAU_PROGRESS));
    m_pProgress->setTextVisible(false);
    m_pProgress->setMaximumHeight(12);
    spalte->addWidget(m_pProgress);
    m_pProgressText = new QLabel(gruppe);
    m_pProgressText->setObjectName(ctlName(Res::IDC_VORSCHAU_PROGRESS_TEXT));
    spalte->addWidget(m_pProgressText);

    spalte->addWidget(new QLabel(QStringLiteral("Verzeichnisse:"), gruppe));
    m_pVerzeichnisse = new CComboBoxLastPath(gruppe);
    m_pVerzeichnisse->setObjectName(ctlName(Res::IDC_VORSCHAU_VERZEICHNISSE));
    m_pVerzeichnisse->setEditable(false);
    m_pVerzeichnisse->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pVerzeichnisse->setMinimumContentsLength(12);
    spalte->addWidget(m_pVerzeichnisse);

    m_pHinweis = new QLabel(gruppe);
    m_pHinweis->setObjectName(ctlName(Res::IDC_VORSCHAU_HINWEIS));
    m_pHinweis->setWordWrap(true);
    QPalette farben = m_pHinweis->palette();
    farben.setColor(QPalette::WindowText, kDunkelrot);
    m_pHinweis->setPalette(farben);
    // A fixed width as wide as pane and scroll bar makes a long hint wrap instead of widening the
    // whole column.
    m_pHinweis->setFixedWidth(m_nPaneBreite + m_pScroll->sizeHint().width());
    spalte->addWidget(m_pHinweis);

    // Puts the group into a new column to the right, over all rows: a grid of 3 columns (0 to 2)
    // gets it in column 3.
    if (QGridLayout* grid = Grid())
        grid->addWidget(gruppe, 0, grid->columnCount(), grid->rowCount(), 1);

    // Scrolling needs a repaint and nothing else, because the cell positions are worked out from
    // the scroll value while painting.
    connect(m_pScroll, &QScrollBar::valueChanged, m_pPane, qOverload<>(&QWidget::update));
    // activated is sent for a choice by the user, not for changes made by code, so adding a path
    // in OnFertig does not switch the folder.
    connect(m_pVerzeichnisse, &QComboBox::activated, this,
        [this](int index) { WechsleOrdner(m_pVerzeichnisse->itemText(index)); });
    // Queued, so the slots run from this thread's event loop whichever thread emits. A result can
    // therefore arrive after the next run has started; the generation number sorts it out.
    connect(
        &m_vorschau, &CBildVorschau::Vorschau, this, &CBildFileOpenDialog::OnVorschau, Qt::QueuedConnection);
    connect(&m_vorschau, &CBildVorschau::Fertig, this, &CBildFileOpenDialog::OnFertig, Qt::QueuedConnection);
    BerechneZellen();
}

CBildFileOpenDialog::~CBildFileOpenDialog()
{
    // Never waits: the worker holds copies and finds its link cut.
    m_vorschau.Stop();
    m_info.Schliessen();
}

// The pieces end in a semicolon, so they can be joined as they are: index 1 gives ".JPG;.JPEG;",
// index 9 all eight pieces, any other index outside 1 to 8 an empty string.
QString CBildFileOpenDialog::ExtensionListe(int nFilterIndex)
{
    static const char* const kListen[] = {
        ".JPG;.JPEG;",
        ".BMP;",
        ".TIF;.TIFF;",
        ".GIF;",
        ".PNG;",
        ".ICO;",
        ".WMF;",
        ".EMF;",
    };
    if (nFilterIndex >= 1 && nFilterIndex <= 8)
        return QLatin1String(kListen[nFilterIndex - 1]);
    if (nFilterIndex == 9) {
        // All of them in the dialog's old order, icons last.
        QString alle;
        for (int i : { 1, 2, 3, 4, 5, 7, 8, 6 })
            alle += QLatin1String(kListen[i - 1]);
        return alle;
    }
    return QString();
}

// Negative widths become 0. The hint's width and the cell measures derive from the pane's width,
// so they have to be renewed with it.
void CBildFileOpenDialog::SetPaneBreite(int nBreite)
{
    m_nPaneBreite = std::max(0, nBreite);
    m_pPane->setFixedWidth(m_nPaneBreite);
    m_pHinweis->setFixedWidth(m_nPaneBreite + m_pScroll->sizeHint().width());
    BerechneZellen();
}

void CBildFileOpenDialog::SetDecoder(CBildVorschau::Decoder decoder)
{
    m_vorschau.SetDecoder(std::move(decoder));
}

void CBildFileOpenDialog::BerechneZellen()
{
    // A pane narrower than the margins would give cells of 0 or fewer pixels (and a
    // division by zero for the maximum): below the minimum no previews are made.
    const int breite = m_nPaneBreite - 2 * kRand;
    // A width of 0 stands for "no previews"; the maximum is then 0 too, and StartPreview does not
    // search the folder.
    m_nZellBreite = breite >= kMinZellBreite ? breite : 0;
    // The wider the cells, the fewer pictures: rounding down keeps count times width at or below
    // kMaxSumme.
    m_nMaxBilder = m_nZellBreite > 0 ? kMaxSumme / m_nZellBreite : 0;
}

void CBildFileOpenDialog::OnInitDone()
{
    m_pHinweis->clear();
    const int index = FileDialogs::FilterIndex(*this);
    m_nFilterIndex = index > 0 ? index : 1;
    BerechneZellen();
    // A provisional range; SetzeScrollBereich replaces it as soon as the pane is resized or
    // previews start.
    m_pScroll->setRange(0, 200);
    m_pScroll->setPageStep(20);
    m_pScroll->setValue(0);
    // Set last, so the filter index and cell measures are in place before a change can start
    // previews.
    m_bInitialisiert = true;
}

// Never vetoes. With an empty selection the path from an earlier click or selection stays.
void CBildFileOpenDialog::OnFileOK(bool& bVeto)
{
    bVeto = false;
    const QStringList gewaehlt = selectedFiles();
    if (!gewaehlt.isEmpty())
        m_strBildPfad = gewaehlt.first();
}

void CBildFileOpenDialog::OnFolderChanged(const QString& strFolder)
{
    m_strOrdner = strFolder;
    if (m_bInitialisiert)
        StartPreview();
}

void CBildFileOpenDialog::OnTypeChanged(int nIndex)
{
    // The same filter again would throw away finished previews and start over.
    if (nIndex == m_nFilterIndex)
        return;
    m_nFilterIndex = nIndex;
    if (m_bInitialisiert)
        StartPreview();
}

// A file that is not among the previews, for example one beyond the maximum, still becomes the
// chosen path; merely no cell is marked.
void CBildFileOpenDialog::OnSelChanged(const QString& strFile)
{
    m_strBildPfad = strFile;
    m_nAuswahl = -1;
    for (size_t i = 0; i < m_eintraege.size(); ++i) {
        // Exact: Bild.jpg and bild.jpg are two pictures.
        if (m_eintraege[i].pfad == strFile) {
            m_nAuswahl = int(i);
            break;
        }
    }
    // Brings the cell to the top of the pane: at a cell height of 110, entry 3 scrolls to 330. The
    // scroll bar limits the value near the end of the list.
    if (m_nAuswahl >= 0)
        m_pScroll->setValue(m_nAuswahl * CellHoehe());
    m_pPane->update();
}

void CBildFileOpenDialog::WechsleOrdner(const QString& strFolder)
{
    if (strFolder.isEmpty())
        return;
    setDirectory(strFolder);
    // Reported as an absolute path, so the folder noted does not depend on the working directory.
    MeldeFolder(QFileInfo(strFolder).absoluteFilePath());
}

// Starts over for the current folder and filter. The worker reports its results by index, so
// m_eintraege and the list given to Start must hold the same files in the same order; any cut or
// sorting has to happen before both are filled.
void CBildFileOpenDialog::StartPreview()
{
    m_vorschau.Stop();
    m_bLaeuft = false;

    QStringList dateien;
    if (m_nMaxBilder > 0 && !m_strOrdner.isEmpty()) {
        const QString extensionen = ExtensionListe(m_nFilterIndex);
        DATEISUCHE suche;
        suche.pstrExtensionen = &extensionen;
        suche.pErgebnis = &dateien;
        CUtilPfad::SearchFiles(m_strOrdner, suche);
    }
    if (dateien.size() > m_nMaxBilder) {
        // The text is built before the list is cut, since it needs the full count: 500 files with
        // a maximum of 300 report 500 and 300.
        m_pHinweis->setText(StringTable::format(
            Res::IDS_NUR_BILDER_ANGEZEIGT, { qint64(dateien.size()), qint64(m_nMaxBilder) }));
        dateien = dateien.mid(0, m_nMaxBilder);
    } else {
        m_pHinweis->clear();
    }

    m_eintraege.clear();
    m_eintraege.reserve(size_t(dateien.size()));
    for (const QString& pfad : dateien)
        m_eintraege.push_back(Eintrag { pfad, {}, {}, false });

    m_pProgressText->clear();
    // At least 1, because a QProgressBar with the range 0 to 0 shows an endless busy display.
    m_pProgress->setRange(0, std::max<int>(1, int(dateien.size())));
    m_pProgress->setValue(0);
    m_nAuswahl = -1;
    m_nFertig = 0;
    m_info.Schliessen();

    // The same size as the cell picture made in OnVorschau, so a preview that keeps to this box
    // fits into its cell.
    const QSize box(m_nZellBreite, std::max(0, CellHoehe() - kRand));
    // Queued results cannot be delivered before this method returns, so the new generation is
    // stored before the first of them is compared with it.
    m_nGeneration = m_vorschau.Start(dateien, box);
    m_bLaeuft = true;
    m_fortschrittUhr.start();
    SetzeScrollBereich();
    m_pScroll->setValue(0);
    m_pPane->update();
}

// The content is all rows plus one closing margin. With 10 entries, a cell height of 110, a margin
// of 10 and a pane of 400 that makes 1110, so the scroll bar runs from 0 to 710. Content shorter
// than the pane gives the range 0 to 0.
void CBildFileOpenDialog::SetzeScrollBereich()
{
    const int hoehe = m_pPane->height();
    const int gesamt = int(m_eintraege.size()) * CellHoehe() + kRand;
    m_pScroll->setRange(0, std::max(0, gesamt - hoehe));
    m_pScroll->setPageStep(std::max(1, hoehe));
    m_pScroll->setSingleStep(std::max(1, CellHoehe()));
}

void CBildFileOpenDialog::OnVorschau(
    quint64 generation, int index, const QImage& vorschau, const QSize& bildGroesse)
{
    // A result of an older folder or filter: its entries are gone.
    if (generation != m_nGeneration || index < 0 || size_t(index) >= m_eintraege.size())
        return;
    Eintrag& eintrag = m_eintraege[size_t(index)];
    eintrag.bildGroesse = bildGroesse;
    // Set for unreadable files too: it says that the worker is through with the entry, not that
    // there is a preview.
    eintrag.gemacht = true;
    // The cell's picture: grey, with the preview centred (a file that cannot be read stays grey).
    QPixmap zelle(m_nZellBreite, std::max(1, CellHoehe() - kRand));
    zelle.fill(kGrau);
    if (!vorschau.isNull()) {
        QPainter painter(&zelle);
        // A preview 60 wide in a cell of 100 starts at 20.
        const QPoint links((zelle.width() - vorschau.width()) / 2, (zelle.height() - vorschau.height()) / 2);
        painter.drawImage(links, vorschau);
    }
    eintrag.vorschau = zelle;
    ++m_nFertig;
    // Limits how often bar and text are redrawn when results come quickly; OnFertig shows the
    // final count that this may have skipped.
    if (m_fortschrittUhr.elapsed() >= kFortschrittMs) {
        m_fortschrittUhr.restart();
        ZeigeFortschritt(m_nFertig);
    }
    const QRect rechteck = ZellRechteck(index);
    // Cells scrolled out of view need no repaint; their picture is kept in the entry and drawn
    // once they are scrolled in.
    if (rechteck.intersects(m_pPane->rect()))
        m_pPane->update(rechteck.adjusted(-2, -2, 2, 2));
}

void CBildFileOpenDialog::OnFertig(quint64 generation)
{
    if (generation != m_nGeneration)
        return;
    m_bLaeuft = false;
    ZeigeFortschritt(m_nFertig);
    // A folder without matching pictures is not added to the list of directories.
    if (!m_eintraege.empty())
        CComboBoxLastPath::AddPath(m_pVerzeichnisse, m_strOrdner);
    m_pPane->update();
}

void CBildFileOpenDialog::ZeigeFortschritt(int nFertig)
{
    m_pProgress->setValue(nFertig);
    m_pProgressText->setText(StringTable::format(Res::IDS_D_VON_D, { nFertig, int(m_eintraege.size()) }));
}

// The margin belongs to the top of a row. With a cell height of 110, a margin of 10 and scroll
// value 0, entry 2 has its row at 220 and its box from 230 to 329; the next row starts at 330.
QRect CBildFileOpenDialog::ZellRechteck(int index) const
{
    const int oben = index * CellHoehe() - m_pScroll->value();
    return QRect(kRand, oben + kRand, m_nZellBreite, CellHoehe() - kRand);
}

// The inverse of ZellRechteck. With the same measures scrolled by 50, y = 200 gives 250 / 110 = 2,
// and box 2 covers 180 to 279, so the answer is 2; y = 175 falls into row 2 as well but lies in
// its margin and gives -1.
int CBildFileOpenDialog::EintragAn(const QPoint& punkt) const
{
    // While a button is held, moves also arrive from outside the pane; a negative y could
    // otherwise hit an entry scrolled out above. The height is tested because it is the divisor
    // below.
    if (CellHoehe() <= 0 || punkt.y() < 0)
        return -1;
    const int index = (m_pScroll->value() + punkt.y()) / CellHoehe();
    if (index < 0 || size_t(index) >= m_eintraege.size())
        return -1;
    // Only the box itself: the margins between the boxes belong to no entry.
    return ZellRechteck(index).contains(punkt) ? index : -1;
}

void CBildFileOpenDialog::MalePane()
{
    QPainter painter(m_pPane);
    const QRect pane = m_pPane->rect();
    painter.fillRect(pane, m_pPane->palette().color(QPalette::Button));
    painter.setPen(m_pPane->palette().color(QPalette::Dark));
    painter.drawRect(pane.adjusted(0, 0, -1, -1));
    // Leaves out the first and last pixel row, so cells cut off at the edge do not paint over the
    // border there.
    painter.setClipRect(pane.adjusted(0, 1, 0, -1));
    if (CellHoehe() <= 0)
        return;
    // Starts at the topmost row that can be visible and stops at the first box below the pane, so
    // the cost depends on the pane's height and not on the number of entries.
    const int erster = std::max(0, m_pScroll->value() / CellHoehe());
    for (int i = erster; size_t(i) < m_eintraege.size(); ++i) {
        const QRect box = ZellRechteck(i);
        if (box.top() > pane.bottom())
            break;
        const Eintrag& eintrag = m_eintraege[size_t(i)];
        // An entry still waiting for its preview shows just its frame.
        if (!eintrag.vorschau.isNull())
            painter.drawPixmap(box.topLeft(), eintrag.vorschau);
        const bool gewaehlt = i == m_nAuswahl;
        const int dicke = gewaehlt ? 2 : 1;
        const QColor obenLinks = gewaehlt ? kDunkelrot : QColor(Qt::black);
        const QColor untenRechts = gewaehlt ? QColor(Qt::red) : QColor(Qt::white);
        painter.fillRect(QRect(box.left(), box.top(), box.width(), dicke), obenLinks);
        painter.fillRect(QRect(box.left(), box.top(), dicke, box.height()), obenLinks);
        painter.fillRect(QRect(box.left(), box.bottom() - dicke + 1, box.width(), dicke), untenRechts);
        // Starts below the top edge, so the upper right corner keeps the colour of the top line.
        painter.fillRect(
            QRect(box.right() - dicke + 1, box.top() + dicke, dicke, box.height() - dicke), untenRechts);
    }
}

void CBildFileOpenDialog::MausBewegt(const QPoint& punkt)
{
    const int index = EintragAn(punkt);
    QString text;
    if (index >= 0) {
        const Eintrag& eintrag = m_eintraege[size_t(index)];
        text = eintrag.pfad;
        // The size is added once the worker has delivered a valid one; until then the path stands
        // alone.
        if (eintrag.gemacht && eintrag.bildGroesse.isValid())
            text += u'\n'
                + StringTable::format(
                    Res::IDS_BILDGROESSE, { eintrag.bildGroesse.width(), eintrag.bildGroesse.height() });
        m_info.Show(m_pPane, m_pPane->rect(), text);
    }
    // Outside the boxes the text is empty, and an info window already open is given that empty
    // text.
    if (m_info.IsShown())
        m_info.SetText(text);
}

void CBildFileOpenDialog::MausGeklickt(const QPoint& punkt)
{
    const int index = EintragAn(punkt);
    // A click between the boxes withdraws the choice, but the name field keeps its text.
    m_strBildPfad = index >= 0 ? m_eintraege[size_t(index)].pfad : QString();
    m_nAuswahl = index;
    m_pPane->update();
    if (index < 0)
        return;
    // Only the name field: selecting in the list would report a selection change and
    // scroll the pane away from where the user clicked.
    const QString name = QFileInfo(m_strBildPfad).fileName();
    // Qt's own file dialog gives its name field this object name; if it is not found, the dialog's
    // normal selection is used.
    if (auto* feld = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        feld->setText(name);
    else
        selectFile(name);
}

void CBildFileOpenDialog::MausDoppelklick(const QPoint& punkt)
{
    const int index = EintragAn(punkt);
    // The path has to be set before accepting, because this way of closing skips the file dialog's
    // accept; done() still runs.
    m_strBildPfad = index >= 0 ? m_eintraege[size_t(index)].pfad : QString();
    if (m_strBildPfad.isEmpty())
        return;
    // The entry is a file of the folder shown: no need for the file dialog's checks.
    QDialog::accept();
}

// Returning true ends the event at this point, false lets the pane handle it as usual.
bool CBildFileOpenDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pPane)
        return CMyFileOpenDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        // Qt allows painting on a widget only during its paint event, which is still the case
        // inside the filter.
        MalePane();
        return true;
    case QEvent::Resize:
        // The range depends on the pane's height.
        SetzeScrollBereich();
        return false;
    case QEvent::MouseMove:
        MausBewegt(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            MausGeklickt(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            MausDoppelklick(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::Wheel:
        // The pane cannot scroll by itself, so the scroll bar takes the wheel with its own step.
        QApplication::sendEvent(m_pScroll, event);
        return true;
    default:
        return false;
    }
}

// Accepting and cancelling both come through here, a double click included; worker and info window
// are dealt with before the base class closes the dialog.
void CBildFileOpenDialog::done(int result)
{
    // Closing never waits for the worker: it is only told to stop.
    m_vorschau.Stop();
    m_bLaeuft = false;
    m_info.Schliessen();
    CMyFileOpenDialog::done(result);
}
