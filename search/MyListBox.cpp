/*
 * Turns each undo entry into one string of CR LF separated lines and draws it row by row. Fuellen
 * builds the strings once and stores them in the model; the delegate splits them again, both to
 * measure an item and to paint it. Pictures are not in the model: paint asks the dialog for them
 * by row number, so rows and undo entries must stay in step until the next Fuellen.
 */
#include "search/MyListBox.h"

#include "core/image/UtilBitmap.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "search/DlgUndo.h"

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>

using namespace Qt::StringLiterals;

namespace {

/// Room between the text and the bottom of an item.
constexpr int kUntenRaum = 5;
/// The text's inset from the item's left and top edge.
constexpr int kTextRand = 2;
constexpr QSize kBox(75, 50);

// An empty text still gives one empty line, so an item without text keeps the height of one line.
QStringList Zeilen(const QString& strText)
{
    return strText.split(u"\r\n"_s);
}

} // namespace

CUndoDelegate::CUndoDelegate(CDlgUndo& undo, QListView& liste)
    : QStyledItemDelegate(&liste)
    , m_undo(undo)
    , m_liste(liste)
{
}

void CUndoDelegate::SetMitBildern(bool bMitBildern)
{
    // Before the first call the box is Qt's invalid size (-1, -1), which paint skips just as it
    // skips 0 x 0.
    m_box = bMitBildern ? kBox : QSize(0, 0);
}

QSize CUndoDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics fm(option.font);
    // With a font height of 16, three lines need 3 × 16 + 5 = 53 pixels and outgrow the box; two
    // need 37, so the box's 50 decides.
    const int nHoehe = int(Zeilen(index.data().toString()).size()) * fm.height() + kUntenRaum;
    return { m_liste.viewport()->width(), std::max(nHoehe, m_box.height()) };
}

void CUndoDelegate::paint(
    QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Drawing may load a thumbnail: a failure there must not open a box inside the paint.
    const CPaintScope malen;
    // Pen, brush and font change below; the restore at the end keeps them from reaching the next
    // item, so nothing in between may return early.
    pPainter->save();
    const QRect r = option.rect;
    const QPalette& pal = option.palette;
    const bool bAusgewaehlt = option.state.testFlag(QStyle::State_Selected);
    QColor hinten = pal.color(QPalette::Base);
    QColor vorn = pal.color(QPalette::Text);
    if (bAusgewaehlt) {
        hinten = pal.color(QPalette::Highlight);
        vorn = pal.color(QPalette::HighlightedText);
    } else if (index.row() % 2 == 1) {
        hinten = pal.color(QPalette::Button);
        vorn = pal.color(QPalette::ButtonText);
    }
    pPainter->fillRect(r, hinten);
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        pPainter->setPen(QColor(255, 0, 0));
        pPainter->setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, hence
        // the -1.
        pPainter->drawRect(r.adjusted(0, 0, -1, -1));
    }

    QRect text = r.adjusted(kTextRand, kTextRand, 0, 0);
    // For an item from x = 0 to 299 and a box 75 wide the text ends at 223; the picture starts at
    // 225 and is at most 73 wide, so it ends by 297.
    text.setRight(r.right() - m_box.width() - 1);

    if (m_box.width() > 9 && m_box.height() > 9) {
        if (CBild* pBild = m_undo.GetBild(index.row())) {
            QSize groesse = pBild->GetThumbnailSize();
            if (!groesse.isEmpty()) {
                ScaleToFit(groesse, m_box.width() - 2, m_box.height());
                pBild->DrawThumbnail(
                    *pPainter, QRectF(QPointF(text.right() + 2, r.top() + 1), QSizeF(groesse)));
            }
        }
    }

    pPainter->setFont(option.font);
    pPainter->setPen(vorn);
    const QFontMetrics fm(option.font);
    int y = text.top();
    for (const QString& strZeile : Zeilen(index.data().toString())) {
        if (y >= r.bottom())
            break;
        // In a list narrower than the box the text width would turn negative; it is held at 0.
        const QRect zeile(text.left(), y, std::max(0, text.width()), fm.height());
        pPainter->drawText(zeile, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            fm.elidedText(strZeile, Qt::ElideRight, zeile.width()));
        y += fm.height();
    }
    pPainter->restore();
}

CMyListBox::CMyListBox(CDlgUndo& undo, QWidget* parent)
    : QListView(parent)
    , m_undo(undo)
    , m_pModell(new QStandardItemModel(this))
    , m_pDelegate(new CUndoDelegate(undo, *this))
{
    setModel(m_pModell);
    setItemDelegate(m_pDelegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(false);
    // Item widths come from the viewport, so a resize has to lay the items out again.
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

CMyListBox::~CMyListBox() = default;

QString CMyListBox::ItemText(const QStringList& zeilen)
{
    QString strText;
    for (QString strZeile : zeilen) {
        // The pair goes first: replacing single characters first would turn one CR LF into two
        // separators.
        strZeile.replace(u"\r\n"_s, u" | "_s);
        // A text typed here holds bare line feeds: they would break the item's lines apart.
        strZeile.replace(u'\n', u" | "_s);
        strZeile.replace(u'\r', u" | "_s);
        strText += strZeile + u"\r\n"_s;
    }
    // Empty lines at the end vanish too: "a", "", "" becomes just "a".
    while (strText.endsWith(u'\n') || strText.endsWith(u'\r'))
        strText.chop(1);
    return strText;
}

void CMyListBox::Fuellen()
{
    // The box must be set before rows are added, because sizeHint measures with it.
    m_pDelegate->SetMitBildern(m_undo.IsMitBilderUndo());
    m_pModell->clear();
    for (qsizetype i = 0; i < m_undo.GetAnzahl(); ++i) {
        auto* pItem = new QStandardItem(ItemText(m_undo.BuildUndoText(i)));
        pItem->setEditable(false);
        m_pModell->appendRow(pItem);
    }
}

QString CMyListBox::GetItemText(int nIndex) const
{
    return m_pModell->index(nIndex, 0).data().toString();
}

QList<qsizetype> CMyListBox::AusgewaehlteZeilen() const
{
    QList<qsizetype> zeilen;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        zeilen.append(index.row());
    // The selection model promises no order, so the rows are sorted here.
    std::sort(zeilen.begin(), zeilen.end());
    return zeilen;
}
