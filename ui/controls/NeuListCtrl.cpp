/*
 * A table view over its own row store, where a row either carries its texts or is a callback row
 * whose texts the provider supplies each time a cell is read. The list changes the store through
 * Model, whose begin/end calls and change signals keep view and selection in step. Columns come
 * before rows: SetColumns drops all rows, and AddRow cuts its texts to the columns present.
 * Sorting changes row numbers, while itemData moves with its row and is what the comparison and
 * the provider receive. Column widths start from the titles and grow with text rows, using a cache
 * of measured widths.
 */
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QAbstractTableModel>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHeaderView>
#include <algorithm>
#include <vector>

// The rows and columns behind the list. Only the list changes it; views other than the
// list may read it (tests check it with QAbstractItemModelTester).
class CNeuListCtrl::Model : public QAbstractTableModel
{
public:
    struct Zeile
    {
        QStringList texte; // unused for callback rows
        quintptr itemData = 0;
        // Index into m_images; -1 means no picture.
        int image = -1;
        bool callback = false;
    };

    explicit Model(QObject* parent)
        : QAbstractTableModel(parent)
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The table is flat: a valid parent is a cell, and cells have no children.
        return parent.isValid() ? 0 : int(m_zeilen.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_titel.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const Zeile& zeile = m_zeilen[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return Text(index.row(), index.column());
        case Qt::DecorationRole:
            // The picture number is checked here, not when the row is added, so rows may be added
            // before their image list is set; a number past its end shows no picture.
            if (index.column() == 0 && zeile.image >= 0 && zeile.image < m_images.size())
                return m_images[zeile.image];
            return {};
        case Qt::UserRole:
            return QVariant::fromValue(quint64(zeile.itemData));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Ausrichtung(index.column()));
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_titel.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_titel[section];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Ausrichtung(section));
        return {};
    }

    Qt::Alignment Ausrichtung(int column) const
    {
        // m_rechts may be shorter than the column count; a column beyond its end is left-aligned.
        const bool bRechts = column >= 0 && column < int(m_rechts.size()) && m_rechts[size_t(column)];
        return (bRechts ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }

    void SetRechts(int column, bool bRechts)
    {
        if (column < 0 || column >= columnCount())
            return;
        // Grows only as far as needed: setting column 3 on an empty vector makes four entries,
        // with 0 to 2 left-aligned.
        if (int(m_rechts.size()) <= column)
            m_rechts.resize(size_t(column) + 1, false);
        m_rechts[size_t(column)] = bRechts;
        emit headerDataChanged(Qt::Horizontal, column, column);
        Geaendert(0, rowCount() - 1);
    }

    QString Text(int row, int column) const
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return {};
        const Zeile& zeile = m_zeilen[size_t(row)];
        // Without a provider a callback row shows empty cells. Nothing is cached here, so the
        // provider runs for each read and should be quick.
        if (zeile.callback)
            return m_provider ? m_provider(row, column, zeile.itemData) : QString();
        // A row with fewer texts than columns shows its remaining cells empty.
        return column < zeile.texte.size() ? zeile.texte[column] : QString();
    }

    void SetTitel(const QStringList& titel)
    {
        // Rows and alignment belong to the old columns and go with them, inside one reset; images
        // and provider stay.
        beginResetModel();
        m_titel = titel;
        m_zeilen.clear();
        m_rechts.clear();
        endResetModel();
    }

    int Anhaengen(Zeile zeile)
    {
        const int row = rowCount();
        beginInsertRows(QModelIndex(), row, row);
        m_zeilen.push_back(std::move(zeile));
        endInsertRows();
        return row;
    }

    void VieleAnhaengen(std::vector<Zeile> zeilen)
    {
        // An empty batch would announce a last row before the first, a range beginInsertRows does
        // not accept.
        if (zeilen.empty())
            return;
        const int row = rowCount();
        beginInsertRows(QModelIndex(), row, row + int(zeilen.size()) - 1);
        m_zeilen.reserve(m_zeilen.size() + zeilen.size());
        for (Zeile& zeile : zeilen)
            m_zeilen.push_back(std::move(zeile));
        endInsertRows();
    }

    void ZeilenLeeren()
    {
        beginResetModel();
        m_zeilen.clear();
        endResetModel();
    }

    // Orders the rows by `compare`, stable; persistent indexes (selection, current row)
    // follow their rows.
    void Sortieren(CompareFunc compare, quintptr parameter)
    {
        // Must come before persistentIndexList is read: the selection model and the view answer
        // this signal by saving their state as persistent indexes, which are then remapped below.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> ordnung(m_zeilen.size());
        for (size_t i = 0; i < ordnung.size(); ++i)
            ordnung[i] = int(i);
        // Sorts row numbers instead of the rows, so the old position of each row stays known for
        // the remapping. A negative result from compare puts the first row ahead; equal rows keep
        // their order.
        std::stable_sort(ordnung.begin(), ordnung.end(), [&](int a, int b) {
            return compare(m_zeilen[size_t(a)].itemData, m_zeilen[size_t(b)].itemData, parameter) < 0;
        });
        std::vector<Zeile> sortiert;
        sortiert.reserve(m_zeilen.size());
        // The reverse of ordnung, from old row to new. With ordnung {2, 0, 1}, old row 2 comes
        // first and neueZeile is {1, 2, 0}.
        std::vector<int> neueZeile(m_zeilen.size());
        for (size_t neu = 0; neu < ordnung.size(); ++neu) {
            sortiert.push_back(std::move(m_zeilen[size_t(ordnung[neu])]));
            neueZeile[size_t(ordnung[neu])] = int(neu);
        }
        m_zeilen = std::move(sortiert);
        const QModelIndexList alt = persistentIndexList();
        QModelIndexList neu;
        neu.reserve(alt.size());
        for (const QModelIndex& index : alt)
            neu.append(index.isValid() ? this->index(neueZeile[size_t(index.row())], index.column()) : index);
        changePersistentIndexList(alt, neu);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    const Zeile* At(int row) const { return row >= 0 && row < rowCount() ? &m_zeilen[size_t(row)] : nullptr; }

    void Geaendert(int first, int last)
    {
        // Clamping lets callers pass a range that is too wide. In an empty list last becomes -1,
        // so no signal is sent.
        first = std::max(first, 0);
        last = std::min(last, rowCount() - 1);
        if (first <= last && columnCount() > 0)
            emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }

    void SetImages(const QList<QIcon>& images)
    {
        m_images = images;
        Geaendert(0, rowCount() - 1);
    }

    void SetProvider(TextProvider provider)
    {
        m_provider = std::move(provider);
        Geaendert(0, rowCount() - 1);
    }

private:
    QStringList m_titel;
    std::vector<bool> m_rechts; // per column: right-aligned
    std::vector<Zeile> m_zeilen;
    QList<QIcon> m_images;
    TextProvider m_provider;
};

CNeuListCtrl::CNeuListCtrl(QWidget* parent)
    : QTableView(parent)
    , m_pModel(new Model(this))
{
    setModel(m_pModel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is taken from the font once, here; a later font change does not adjust it.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    // A column is as narrow as its title makes it, even below the style's usual minimum.
    horizontalHeader()->setMinimumSectionSize(kSpaltenRand);
}

CNeuListCtrl::~CNeuListCtrl() = default;

void CNeuListCtrl::SetReportStyle()
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    horizontalHeader()->setSectionsMovable(true);
    setShowGrid(true);
}

void CNeuListCtrl::SetColumns(const QStringList& titles)
{
    // The model goes first, because the header must have its sections before their widths can be
    // set.
    m_pModel->SetTitel(titles);
    const QFontMetrics fm = horizontalHeader()->fontMetrics();
    for (int i = 0; i < titles.size(); ++i)
        setColumnWidth(i, fm.horizontalAdvance(titles[i]) + kSpaltenRand);
}

int CNeuListCtrl::AddRow(const QStringList& texts, quintptr itemData, int image)
{
    Model::Zeile zeile;
    // Surplus texts are dropped, so Verbreitern never meets a text without a column.
    zeile.texte = texts.mid(0, GetColumnCount());
    zeile.itemData = itemData;
    zeile.image = std::max(image, -1);
    const int row = m_pModel->Anhaengen(std::move(zeile));
    // Only after the row is in the model, since Verbreitern reads its texts and picture from
    // there.
    Verbreitern(row);
    return row;
}

// The texts are not fetched here, so the row does not widen the columns as AddRow does.
int CNeuListCtrl::AddCallbackItem(quintptr itemData, int image)
{
    Model::Zeile zeile;
    zeile.itemData = itemData;
    zeile.image = std::max(image, -1);
    zeile.callback = true;
    return m_pModel->Anhaengen(std::move(zeile));
}

// Adds the whole batch under a single insert notification, so the view updates once instead of
// once per row.
void CNeuListCtrl::AddCallbackItems(const std::vector<quintptr>& itemData)
{
    std::vector<Model::Zeile> zeilen(itemData.size());
    for (std::size_t i = 0; i < itemData.size(); ++i) {
        zeilen[i].itemData = itemData[i];
        zeilen[i].image = -1;
        zeilen[i].callback = true;
    }
    m_pModel->VieleAnhaengen(std::move(zeilen));
}

// Only ever widens: a column already wide enough, perhaps because the user dragged it, keeps its
// width. The cost is one measurement per text not yet in the cache.
void CNeuListCtrl::Verbreitern(int row)
{
    const Model::Zeile* zeile = m_pModel->At(row);
    if (!zeile)
        return;
    const QFontMetrics fm = fontMetrics();
    for (int i = 0; i < zeile->texte.size(); ++i) {
        int noetig = TextBreite(fm, zeile->texte[i]) + kSpaltenRand;
        // A picture in front of the text takes its own width and the item's margins.
        if (i == 0 && !m_pModel->data(m_pModel->index(row, 0), Qt::DecorationRole).isNull())
            noetig = std::max(noetig + (iconSize().isValid() ? iconSize().width() : fm.height()),
                sizeHintForIndex(m_pModel->index(row, 0)).width() + kSpaltenRand / 2);
        if (columnWidth(i) < noetig)
            setColumnWidth(i, noetig);
    }
}

int CNeuListCtrl::TextBreite(const QFontMetrics& fm, const QString& text)
{
    // Shaping a text is what filling a list costs most, and the lists that are refilled
    // again and again (the property list stepping through pictures) bring the same labels,
    // names and many of the same values every time.
    if (const auto it = m_textBreiten.constFind(text); it != m_textBreiten.cend())
        return *it;
    // Bounds the memory by emptying the whole cache when it is full; the texts still in use are
    // simply measured again.
    if (m_textBreiten.size() >= kTextBreitenMax)
        m_textBreiten.clear();
    const int breite = fm.horizontalAdvance(text);
    m_textBreiten.insert(text, breite);
    return breite;
}

void CNeuListCtrl::changeEvent(QEvent* event)
{
    // The cache is keyed by text alone, so its widths hold for one font only and must go when the
    // font may have changed.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_textBreiten.clear();
    QTableView::changeEvent(event);
}

void CNeuListCtrl::SetColumnRightAligned(int column, bool bRechts)
{
    m_pModel->SetRechts(column, bRechts);
}

void CNeuListCtrl::DeleteAll()
{
    // An empty title list removes the columns and, through the same reset, all rows.
    m_pModel->SetTitel({});
}

void CNeuListCtrl::DeleteAllItems()
{
    // Unlike DeleteAll, this keeps the columns with their titles and alignment, ready for
    // refilling.
    m_pModel->ZeilenLeeren();
}

void CNeuListCtrl::SortItems(CompareFunc compare, quintptr parameter)
{
    // A null compare leaves the order as it is. The sort happens once: rows added later go to the
    // end until the next call.
    if (compare)
        m_pModel->Sortieren(compare, parameter);
}

void CNeuListCtrl::SetTextProvider(TextProvider provider)
{
    m_pModel->SetProvider(std::move(provider));
}

void CNeuListCtrl::SetImageList(const QList<QIcon>& images)
{
    m_pModel->SetImages(images);
}

int CNeuListCtrl::GetItemCount() const
{
    return m_pModel->rowCount();
}

int CNeuListCtrl::GetColumnCount() const
{
    return m_pModel->columnCount();
}

QString CNeuListCtrl::GetItemText(int row, int column) const
{
    return m_pModel->Text(row, column);
}

quintptr CNeuListCtrl::GetItemData(int row) const
{
    const Model::Zeile* zeile = m_pModel->At(row);
    // A row out of range gives 0, which a caller cannot tell from a stored 0.
    return zeile ? zeile->itemData : 0;
}

int CNeuListCtrl::GetImage(int row) const
{
    const Model::Zeile* zeile = m_pModel->At(row);
    return zeile ? zeile->image : -1;
}

void CNeuListCtrl::RedrawItems(int first, int last)
{
    // For callback rows this is how the owner reports changed data: the signal makes the view read
    // the visible cells again, and so ask the provider.
    m_pModel->Geaendert(first, last);
}

void CNeuListCtrl::mousePressEvent(QMouseEvent* event)
{
    // The owner hears of the press first: it may pick its context menu or remember the
    // row before the list moves the selection.
    const QPoint pos = event->position().toPoint();
    // Other buttons send no signal and go straight to the base class.
    if (event->button() == Qt::LeftButton)
        emit LButtonDown(event->modifiers(), pos);
    else if (event->button() == Qt::RightButton)
        emit RButtonDown(event->modifiers(), pos);
    QTableView::mousePressEvent(event);
}
