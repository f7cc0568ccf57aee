#pragma once
// What an engine call of the database layer (DatabaseEngine) hands back: its value and,
// when it failed, why. The engines never show anything themselves; CKuvo's public members
// decide whether and how the user is told (a message box, a line of the error list, or
// only the debug channel while painting).
//
// A DbError is one of three things:
// - none: the call succeeded;
// - a message: a string-table number with its text arguments, shown as
//   StringTable::format(stringId, args) would show it;
// - failed: the call failed and the layer below the engine (CKuvoSQLite and its record
//   sets, whose contract is to show their message themselves) has already told the user,
//   or the operation fails silently by its contract.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <utility>

class DbError
{
public:
    /// No error.
    DbError() = default;
    /// The message `stringId` with up to three text arguments.
    DbError(int stringId, QStringList args)
        : m_kind(Kind::Message)
        , m_stringId(stringId)
        , m_args(std::move(args))
    {
    }
    /// A failure with nothing more to tell: the layer below has shown it already, or the
    /// operation fails silently by its contract.
    static DbError failed()
    {
        DbError error;
        error.m_kind = Kind::Failed;
        return error;
    }

    bool isError() const { return m_kind != Kind::None; }
    /// True when there is a message still to be shown.
    bool hasMessage() const { return m_kind == Kind::Message; }
    int stringId() const { return m_stringId; }
    const QStringList& args() const { return m_args; }
    /// The German text of the message; empty when there is none to show.
    QString text() const;

    friend bool operator==(const DbError&, const DbError&) = default;

private:
    enum class Kind { None, Message, Failed };
    Kind m_kind = Kind::None;
    int m_stringId = 0;
    QStringList m_args;
};

/// A value with the error of the call that produced it. `value` holds the call's
/// documented "nothing" (0, false, empty) when `error` is set.
template<typename T> struct DbResult
{
    T value {};
    DbError error;

    bool ok() const { return !error.isError(); }
};
