/*
 * Shows a list of text lines in a modal dialog and reports through the result code whether the
 * repair button ended it. The constructor builds the widgets once; InitDialog then copies the
 * caller's fields into them and finally measures the filled list to widen the window. Field
 * changes made after InitDialog do not show until it runs again.
 */
#include "ui/dialogs/DlgAnzeige.h"

#include "resources/DialogIds.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"

#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgAnzeige::CDlgAnzeige(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_ANZEIGE));
    m_pListe = new QListWidget(this);
    m_pListe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ANZEIGE_LISTE));
    m_pListe->setWordWrap(false);
    m_pListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pListe->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pListe->setUniformItemSizes(true);

    m_pReparieren = new QPushButton(StringTable::load(Res::IDS_REPARIEREN_DER_DATENBANK), this);
    m_pReparieren->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ANZEIGE_REPARIEREN));
    // Focus on this button must not make it the default, which stays with the close button.
    m_pReparieren->setAutoDefault(false);
    m_pSchliessen = new QPushButton(StringTable::load(Res::IDS_SCHLIESSEN), this);
    m_pSchliessen->setDefault(true);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_pReparieren);
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pSchliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pListe, 1);
    layout->addLayout(knoepfe);
    resize(kMinBreite, 320);

    connect(m_pReparieren, &QPushButton::clicked, this, [this] { done(kErgebnisReparieren); });
    connect(m_pSchliessen, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgAnzeige::~CDlgAnzeige() = default;

void CDlgAnzeige::InitDialog()
{
    setWindowTitle(m_strTitel.isEmpty() ? StringTable::load(Res::IDS_PROTOKOLL) : m_strTitel);

    // Static, so the reference below stays valid and no list is copied when the caller gave none.
    static const QStringList leer;
    const QStringList& zeilen = m_pFehlerListe ? *m_pFehlerListe : leer;
    m_pReparieren->setVisible(m_pFehlerListe && !m_bOhneReparieren);
    m_pReparieren->setEnabled(!m_bReparierenGesperrt);

    m_pListe->clear();
    const qsizetype anzahl = std::min<qsizetype>(zeilen.size(), kMaxZeilen);
    QStringList anzeige;
    anzeige.reserve(anzahl + 1);
    for (qsizetype i = 0; i < anzahl; ++i) {
        QString zeile = zeilen.at(i);
        // Line breaks become blanks so that each entry stays one row high, as the uniform item
        // size expects.
        zeile.replace(u'\n', u' ');
        anzeige.append(zeile);
    }
    // Exactly 1000 lines show without a note; 1200 lines show the first 1000 and the note as row
    // 1001.
    if (zeilen.size() > kMaxZeilen)
        anzeige.append(StringTable::load(Res::IDS_ZU_VIELE_FEHLER));
    m_pListe->addItems(anzeige);
    if (m_pListe->count() > 0)
        m_pListe->setCurrentRow(0);
    Verbreitern();
}

void CDlgAnzeige::Verbreitern()
{
    // A line names a file and then why it failed: the dialog grows so that the reason is seen
    // without scrolling, up to most of the screen; longer lines still scroll, and each line's
    // tip holds its whole text.
    const QFontMetrics metrik = m_pListe->fontMetrics();
    int nBreitest = 0;
    for (int i = 0; i < m_pListe->count(); ++i) {
        QListWidgetItem* pZeile = m_pListe->item(i);
        pZeile->setToolTip(pZeile->text());
        nBreitest = std::max(nBreitest, metrik.horizontalAdvance(pZeile->text()));
    }
    const QMargins rand = layout()->contentsMargins();
    // The space beside the text counts too: layout margins, list frame, a vertical scroll bar even
    // if none shows, and some slack.
    const int nRand = rand.left() + rand.right() + 2 * m_pListe->frameWidth()
        + m_pListe->verticalScrollBar()->sizeHint().width() + 2 * m_pListe->spacing() + 8;
    int nBreite = std::max(kMinBreite, nBreitest + nRand);
    const QScreen* pSchirm = screen();
    // On a screen 1920 wide the cap is 1728. It is applied after the minimum, so a very narrow
    // screen can give less than kMinBreite; the test below only widens, so the dialog then keeps
    // its width.
    if (pSchirm)
        nBreite = std::min(nBreite, pSchirm->availableGeometry().width() * 9 / 10);
    if (nBreite > width())
        resize(nBreite, height());
}

int CDlgAnzeige::DoModal()
{
    InitDialog();
    return exec();
}
