#pragma once
// JetDatenbank: the Jet database file ("Korvinax.mdb") of a picture database made by the
// Windows program, seen through the little the database layer asks of it. Jet files are
// only ever read here: creating, writing, repairing and compacting them is not possible
// on this platform, and the callers say so with their own messages.
//
// This build cannot read Jet files yet: IsVerfuegbar() is false and Open fails with the
// German text of string IDS_JET_NICHT_VERFUEGBAR, which the caller shows to the user.
// Nothing here pretends to work: every query of an object that is not open answers
// "nothing" (-1, false, an empty blob).
//
// The reader over libmdb (mdbtools) will live behind the private implementation, so that
// its headers stay out of every file that includes this one.
//
// Main thread only, like the database access object that holds it.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <memory>

/// "Die Datenbank "%s" ist eine Jet-Datenbank ... noch nicht geöffnet werden." (%s: the file)
constexpr int IDS_JET_NICHT_VERFUEGBAR = 9210;

class JetDatenbank
{
public:
    JetDatenbank();
    /// Close.
    ~JetDatenbank();

    JetDatenbank(const JetDatenbank&) = delete;
    JetDatenbank& operator=(const JetDatenbank&) = delete;

    /// True when this build can read Jet files at all.
    static bool IsVerfuegbar();

    /// Opens the Jet file `strDatei` for reading; closes an open one first. False, with
    /// GetFehler() holding the German text to show, when it cannot be read.
    bool Open(const QString& strDatei);
    /// Closes the file; never fails.
    void Close();
    bool IsOpen() const;
    /// The text of the last failure; empty after a success.
    const QString& GetFehler() const { return m_strFehler; }

    /// Rows of table `Text`; -1 when not open or the table cannot be read.
    qint64 GetAnzahl();
    /// True when table `Thumbnail` holds a row of `nKey`.
    bool ExistsThumbnail(qint64 nKey);
    /// The `Thumbnail` blob of `nKey` into `blob`; false (and `blob` emptied) when there
    /// is no such row or the file is not open.
    bool ReadThumbnail(qint64 nKey, QByteArray& blob);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl; ///< the open file; null while closed
    QString m_strFehler;
};
