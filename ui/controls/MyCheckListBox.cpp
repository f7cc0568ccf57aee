#include "ui/controls/MyCheckListBox.h"

#include "resources/StringTable.h"

#include <limits>
#include <optional>
#include <vector>

namespace {

// The flag one field of an order text names: blanks around it are ignored, then an
// optional sign and decimal digits up to the first other character ("12abc" is 12). A
// field without digits, a negative number and one beyond 32 bits name no flag: all three
// only come from damage, and wrapping them would pick some unrelated entry.
std::optional<quint32> FlagAusFeld(QStringView feld)
{
    feld = feld.trimmed();
    bool negativ = false;
    qsizetype i = 0;
    if (i < feld.size() && (feld[i] == u'+' || feld[i] == u'-')) {
        negativ = feld[i] == u'-';
        ++i;
    }
    quint64 wert = 0;
    const qsizetype anfang = i;
    for (; i < feld.size() && feld[i] >= u'0' && feld[i] <= u'9'; ++i) {
        wert = wert * 10 + quint64(feld[i].unicode() - u'0');
        if (wert > std::numeric_limits<quint32>::max())
            return std::nullopt;
    }
    if (i == anfang || (negativ && wert != 0))
        return std::nullopt;
    return quint32(wert);
}

QString OhneDoppelpunkt(QString text)
{
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

} // namespace

CMyCheckListBox::CMyCheckListBox(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QListWidgetItem* CMyCheckListBox::NeuesItem(const QString& text, bool checked, quintptr itemData) const
{
    auto* item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, QVariant::fromValue(quint64(itemData)));
    return item;
}

int CMyCheckListBox::AddItem(const QString& text, bool checked, quintptr itemData)
{
    addItem(NeuesItem(text, checked, itemData));
    return count() - 1;
}

bool CMyCheckListBox::GetItem(int index, QString& text, bool* checked, quintptr* itemData) const
{
    const QListWidgetItem* eintrag = item(index);
    if (!eintrag || index < 0)
        return false;
    text = eintrag->text();
    if (checked)
        *checked = eintrag->checkState() == Qt::Checked;
    if (itemData)
        *itemData = quintptr(eintrag->data(Qt::UserRole).toULongLong());
    return true;
}

void CMyCheckListBox::SetCheck(int index, bool checked)
{
    if (QListWidgetItem* eintrag = item(index))
        eintrag->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CMyCheckListBox::SetCheckAlle(bool checked)
{
    for (int i = 0; i < count(); ++i)
        SetCheck(i, checked);
}

bool CMyCheckListBox::GetCheck(int index) const
{
    const QListWidgetItem* eintrag = item(index);
    return eintrag && eintrag->checkState() == Qt::Checked;
}

quintptr CMyCheckListBox::GetItemData(int index) const
{
    const QListWidgetItem* eintrag = item(index);
    return eintrag ? quintptr(eintrag->data(Qt::UserRole).toULongLong()) : 0;
}

int CMyCheckListBox::GetCurSel() const
{
    const QList<QListWidgetItem*> auswahl = selectedItems();
    return auswahl.isEmpty() ? -1 : row(auswahl.first());
}

void CMyCheckListBox::SetCurSel(int index)
{
    if (index >= 0 && index < count()) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
        setCurrentRow(-1);
    }
}

int CMyCheckListBox::MoveItem(int from, int to)
{
    const int n = count();
    if (from == to || from < 0 || from >= n || to < 0 || to > n)
        return -1;
    const bool ausgewaehlt = GetCurSel() == from;
    QListWidgetItem* eintrag = takeItem(from);
    const int ziel = to > from ? to - 1 : to; // counted before the entry left its place
    insertItem(ziel, eintrag);
    if (ausgewaehlt)
        SetCurSel(ziel);
    return ziel;
}

int CMyCheckListBox::MoveUp()
{
    const int sel = GetCurSel();
    if (sel <= 0)
        return sel;
    MoveItem(sel, sel - 1);
    SetCurSel(sel - 1);
    return sel - 1;
}

int CMyCheckListBox::MoveDown()
{
    const int sel = GetCurSel();
    if (sel < 0 || sel >= count() - 1)
        return sel;
    MoveItem(sel, sel + 2);
    SetCurSel(sel + 1);
    return sel + 1;
}

void CMyCheckListBox::FillFromTable(
    const CHECKLIST_EINTRAG* table, int count, quint32 mask, const QString& order)
{
    clear();
    if (!table || count <= 0)
        return;

    // The rows in the order they will show: first those the order text names (each once,
    // at its first mention), then the rest in table order.
    std::vector<int> reihe;
    reihe.reserve(size_t(count));
    std::vector<bool> gesetzt(size_t(count), false);
    for (QStringView feld : QStringView(order).split(u',')) {
        const std::optional<quint32> flag = FlagAusFeld(feld);
        if (!flag)
            continue;
        // The first row with this flag not placed yet: a second mention of a flag that
        // only one row has finds nothing.
        for (int i = 0; i < count; ++i) {
            if (table[i].Flag == *flag && !gesetzt[size_t(i)]) {
                gesetzt[size_t(i)] = true;
                reihe.push_back(i);
                break;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        if (!gesetzt[size_t(i)])
            reihe.push_back(i);
    }

    for (int i : reihe) {
        const CHECKLIST_EINTRAG& zeile = table[i];
        AddItem(OhneDoppelpunkt(StringTable::load(zeile.StringId)), (zeile.Flag & mask) != 0, zeile.Flag);
    }
    SetCurSel(0);
}
