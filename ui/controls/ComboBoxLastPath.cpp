/*
 * Keeps a combo box's folder list short and free of repeats: a path is trimmed, compared with the
 * entries, and only then appended.
 */
#include "ui/controls/ComboBoxLastPath.h"

CComboBoxLastPath::CComboBoxLastPath(QWidget* parent)
    : QComboBox(parent)
{
}

QString CComboBoxLastPath::OhneEndTrenner(const QString& path)
{
    qsizetype n = path.size();
    while (n > 1 && (path.at(n - 1) == u'/' || path.at(n - 1) == u'\\'))
        --n;
    return path.left(n);
}

int CComboBoxLastPath::AddPath(QComboBox* combo, const QString& path)
{
    if (!combo)
        return -1;
    const QString pfad = OhneEndTrenner(path);
    if (pfad.isEmpty())
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == pfad)
            return i;
    }
    combo->addItem(pfad);
    int index = combo->count() - 1;
    if (combo->count() > kMaxPfade) {
        combo->removeItem(0);
        // Deleting entry 0 moves the others down, so the eleventh path goes from index 10 to 9.
        --index;
    }
    return index;
}
