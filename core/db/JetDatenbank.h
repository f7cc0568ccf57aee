#pragma once
// JetDatenbank: the Jet database file ("Korvinax.mdb") of a picture database made by the
// Windows program, seen through the little the database layer asks of it. Jet files are
// only ever read here (JetTabellen over libmdb): creating, writing, repairing and
// compacting them is not possible on this platform, and JetEngine (core/db/JetEngine.h)
// says so with its own messages.
//
// A file that cannot be read, or that lacks the program's tables, fails Open with the
// German text of the failure (GetFehler), which the caller shows to the user. Every
// query of an object that is not open answers "nothing" (-1, false, an empty blob).
//
// Main thread only, like the database access object that holds it.

#include "core/db/JetTabellen.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <memory>

class JetDatenbank
{
public:
    JetDatenbank();
    /// Close.
    ~JetDatenbank();

    JetDatenbank(const JetDatenbank&) = delete;
    JetDatenbank& operator=(const JetDatenbank&) = delete;

    /// Opens the Jet file `strDatei` for reading. Its tables come from the file itself
    /// (JetTabellen::MdbQuelle) unless the services name another row source
    /// (ProcessSettings::jetRowSource; tests make rows up in memory); a source that returns
    /// null fails as a damaged file. Closes an open one first. False, with
    /// GetFehler() holding the German text to show, when it cannot be read or lacks the
    /// program's tables.
    bool Open(const QString& strDatei);
    /// Closes the file; never fails.
    void Close();
    bool IsOpen() const;
    /// The text of the last failure; empty after a success.
    const QString& GetFehler() const { return m_strFehler; }

    /// '#' (DAO 3.5) for Jet 3 files, '$' (DAO 3.6) for Jet 4; 0 when closed.
    char GetDaoVersion() const;

    /// Rows of table `Text`; -1 when not open.
    qint64 GetAnzahl();
    /// True when table `Thumbnail` holds a row of `nKey`.
    bool ExistsThumbnail(qint64 nKey);
    /// The `Thumbnail` blob of `nKey` into `blob`; false (and `blob` emptied) when there
    /// is no such row or the file is not open.
    bool ReadThumbnail(qint64 nKey, QByteArray& blob);

    /// Starts a walk over the pictures in the table's order; no row is current then.
    void MoveFirst();
    /// Moves the walk to the next picture and returns it (owned here, valid until the
    /// walk moves or the file closes); null at the end or when not open.
    const JetBildZeile* ReadNext();
    /// The current picture of the walk; null before the first and after the last.
    const JetBildZeile* GetAktuell() const { return m_bAktuell ? &m_aktuell : nullptr; }
    /// The picture `nKey`; false when there is no such row or the file is not open. The
    /// walk is not disturbed.
    bool ReadBild(qint64 nKey, JetBildZeile& zeile);
    /// A read found damage; what could be read was delivered. GetFehlerText of the
    /// tables then says so (see FehlerNachLesen).
    bool IsBeschaedigt() const;
    /// The German text for damage found while reading; empty when none was found.
    QString FehlerNachLesen() const;

private:
    std::unique_ptr<JetTabellen> m_pTabellen; ///< the open file; null while closed
    QString m_strFehler;
    JetBildZeile m_aktuell; ///< the walk's current row
    bool m_bAktuell = false;
};
