#pragma once
// CZielNamen: the names a file manager is to give the picture files of one drag or copy
// (the name map that goes with the file list).
//
// A picture's name is the file-name part of its stored file name (text slot 5, which in
// data from the Windows program holds a Windows path: the part after the last "\" or
// "/"); a picture in a database's store has none, so it is named after the store folder
// and its file ("0001" + "0002.jpg" = "00010002.jpg"), which keeps the numbered files of
// different folders apart. A name is never empty, "." or "..", and at most NAME_MAX_BYTES
// bytes in UTF-8 with its extension kept. Within one object, a name equal to one already
// given out (compared upper-cased) gets "_1", "_2", ... between its name part and its
// extension, the first number still free.
//
// One object per rendering; no state beyond the names given out.

#include <QtCore/QSet>
#include <QtCore/QString>

class CZielNamen
{
public:
    /// Longest name in UTF-8 bytes (the file systems' limit).
    static constexpr int NAME_MAX_BYTES = 255;
    /// The name when neither the stored file name nor the path gives one.
    static QString ErsatzName() { return QStringLiteral("Bild"); }

    /// The target name of a picture from its stored file name `strDateiname` (slot 5) and
    /// the full path of its file `strPfad`: the stored name's last part when it is a real
    /// name, else the folder name of `strPfad` followed by its file name, else
    /// ErsatzName(). Cut to NAME_MAX_BYTES.
    static QString ZielName(const QString& strDateiname, const QString& strPfad);

    /// `strName` cut so that its name part, `strZusatz` and its extension together take at
    /// most NAME_MAX_BYTES bytes in UTF-8; the result is name part + `strZusatz` +
    /// extension. Characters are never split. An extension that leaves no room for a name
    /// part is treated as part of the name.
    static QString Kuerzen(const QString& strName, const QString& strZusatz = QString());

    /// `strName` itself when no name equal to it (upper-cased) was given out by this
    /// object, else the name with "_<n>" for the smallest free n. The result counts as
    /// given out.
    QString Eindeutig(const QString& strName);

private:
    QSet<QString> m_vergeben; ///< the names given out, upper-cased
};
