#pragma once
// String arrays with the two additions the program needs: sorting in the orders of
// the C run-time comparisons, and taking each text only once.

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

/// A string list that sorts itself (music file lists, thesaurus texts).
class CMySortArray : public QStringList
{
public:
    using QStringList::QStringList;
    CMySortArray() = default;
    CMySortArray(const QStringList& other)
        : QStringList(other)
    {
    }

    /// Sorts all elements. Mode 0 orders without regard to case as the C library's
    /// case-insensitive comparison does: only A-Z fold, to lower case, so "_" sorts
    /// before letters and "Ä" after "z". Any other mode orders by the stored bytes
    /// (Windows-1252 values; characters outside it after all of them, by code point).
    /// Equal elements keep their order. The mode lives in the comparison, not in a
    /// global, so sorts on different threads do not disturb each other.
    void Sort(int mode);
};

/// A string array that holds each text once (exact, case-sensitive comparison), in
/// the order first added. The index is private so it always matches the array:
/// the array is read through the const accessors and changed only by AddUnique and
/// RemoveAll.
class CMyUniqueStringArray
{
public:
    /// Appends `text` unless it is empty or already held. False only for an empty text.
    bool AddUnique(const QString& text);
    bool Contains(const QString& text) const { return m_index.contains(text); }
    void RemoveAll();

    qsizetype GetSize() const { return m_items.size(); }
    const QString& GetAt(qsizetype index) const { return m_items.at(index); }
    const QString& operator[](qsizetype index) const { return m_items.at(index); }
    const QStringList& Items() const { return m_items; }
    QStringList::const_iterator begin() const { return m_items.cbegin(); }
    QStringList::const_iterator end() const { return m_items.cend(); }

private:
    QStringList m_items;
    QSet<QString> m_index;
};
