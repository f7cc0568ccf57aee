#pragma once
// CComboBoxLastPath: the list of recently used folders of a combo box (the picture open
// dialog's preview keeps the folders it showed). AddPath works on any QComboBox; the
// class adds nothing else. GUI thread only.
//
// Paths compare exactly, because Linux names differ by case; a trailing "/" or "\" is
// not part of the name ("/bilder/" and "/bilder" are one folder), but "/" alone stays.

#include <QtCore/QString>
#include <QtWidgets/QComboBox>

class CComboBoxLastPath : public QComboBox
{
public:
    /// At most this many folders are kept.
    static constexpr int kMaxPfade = 10;

    explicit CComboBoxLastPath(QWidget* parent = nullptr);

    /// Adds `path` (trailing separators trimmed) to the end of `combo`'s list. When the
    /// list already holds it, nothing changes and its index comes back. When the list
    /// then holds more than kMaxPfade entries, the first one is deleted. Returns the
    /// index the path has afterwards; -1 for a null combo box or an empty path.
    static int AddPath(QComboBox* combo, const QString& path);

    /// `path` without trailing "/" and "\"; a path of separators only keeps one.
    static QString OhneEndTrenner(const QString& path);
};
