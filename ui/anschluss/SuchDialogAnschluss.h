#pragma once
// ISuchDialog: a search dialog of the search library as the main window drives it. The
// frame makes one per run (through the maker attached for the command), runs it modally,
// hands its search object to the database walk and then lets it show what it found.
// ISuchAnschluss is how the search library attaches the makers of its six search dialogs
// and its sort dialog; a command stays disabled until its maker is attached.
//
// GUI thread only.

#include <QtCore/QList>
#include <functional>
#include <memory>
#include <optional>

class CBasisSearch;
class QWidget;

class ISuchDialog
{
public:
    virtual ~ISuchDialog() = default;
    /// Runs the dialog modally; true when it ended with OK.
    virtual bool DoModal() = 0;
    /// The search object the walk fills (lives as long as the dialog).
    virtual CBasisSearch& GetSearch() = 0;
    /// Shows what the search found (the shown list, the word list, ...).
    virtual void ShowResult() = 0;
    /// The comparison of the picture comparison dialog; others show their result.
    virtual void CompareBilder() { ShowResult(); }
};

class ISuchAnschluss
{
public:
    /// Makes the dialog of one search command with the frame as parent.
    using SuchFabrik = std::function<std::unique_ptr<ISuchDialog>(QWidget* pParent)>;

    /// What the sort dialog chose: key codes (CBildArray::SORT_...) and per key whether
    /// it ascends.
    struct SortierWahl
    {
        QList<int> codes;
        QList<int> aufsteigend;
    };
    /// The modal sort dialog; nothing when it was cancelled.
    using SortierDialog = std::function<std::optional<SortierWahl>(QWidget* pParent)>;

    /// The maker of the dialog of 32776, 32916, 32867, 32868, 32870 or 32871.
    virtual void SetzeSuchDialog(unsigned nID, SuchFabrik fabrik) = 0;
    /// The dialog of 32807.
    virtual void SetzeSortierDialog(SortierDialog dialog) = 0;

protected:
    ~ISuchAnschluss() = default;
};
