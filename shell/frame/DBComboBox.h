#pragma once
// CDBComboBox: the database selector on the main window's database bar. It lists every
// usable database of the registry (named, not hidden unless Shift was held at start, folder
// still on disk) and the temporary registrations of this run, shows the current one as
// selected, makes a picked one current and reopens the document on it. Each item carries its
// database key as item data (a QString), so the list owns no texts of its own.
//
// The main window owns one instance on its database bar and refills it (FillDatenbanken)
// after every change of the registry; whoever changes the current database selects the key
// through SelectDatenbank. What the selector needs of the application (the window title, the
// key the document holds open, storing pending text edits, reopening the document) comes in
// as an Anschluss at construction, so tests hand in fakes. The main window wires it to the
// application: the title to CKorvinaxApp::SetFensterTitel(), the open key to the document's
// GetKuvo()->GetKey() (empty once closed), hint 13 to the document's UpdateAllViews with
// ViewHint::TEXTE_SPEICHERN, the reopen to CKorvinaxApp::OnFileNew().
//
// Type-ahead: letters (umlauts included), digits, space, ".", "[" and "]" build a prefix;
// a pause of 2000 ms or more starts a new one. Every other key gets the combo box's own
// keyboard handling. The clock is a seam, so tests step time instead of sleeping.
//
// GUI thread only. The selector reads the registry (CKuvoIni) each time it is refilled and
// keeps nothing of it but the item texts and keys.

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtWidgets/QComboBox>
#include <functional>

class QKeyEvent;

class CDBComboBox : public QComboBox
{
public:
    /// What the selector asks of the application. Empty members do nothing (the open key
    /// reads as empty: nothing open).
    struct Anschluss
    {
        /// Sets the main window's title after the current database changed.
        std::function<void()> titel;
        /// The key of the database the document holds open; empty when none is open.
        std::function<QString()> offenerKey;
        /// Sends view hint 13 (store pending text edits) to all views.
        std::function<void()> texteSpeichern;
        /// Reopens the document on the registry's current database.
        std::function<void()> neuOeffnen;
        /// Milliseconds on a monotonic clock; empty: a clock started with the selector.
        std::function<quint64()> ms;
    };

    explicit CDBComboBox(Anschluss anschluss, QWidget* pParent = nullptr);
    ~CDBComboBox() override;

    /// Empties and refills the list from the registry, sorted by display name, then tree
    /// folder, then key (all without regard to case); entries whose names are equal get
    /// " [<folder>]" appended when they have a folder. Selects the current database and
    /// returns its folder; empty (and nothing selected) when it is not listed. The popup
    /// is made wide enough for the widest item.
    QString FillDatenbanken();

    /// Selects the first item whose key equals `strKey` without regard to case; an empty
    /// or unknown key leaves no item selected. Nothing else happens: no title, no reopening.
    void SelectDatenbank(const QString& strKey);

    /// The key of item `nIndex`; empty when out of range.
    QString GetKey(int nIndex) const;

    /// The user picked the selected item (mouse, arrow keys, type-ahead): makes it the
    /// current database and sets the title; when it is not the database the document holds
    /// open, stores pending text edits and reopens the document, then selects the key that
    /// is open afterwards (none when the reopen left nothing open). When the reopen did not
    /// open the pick, the registry's current database becomes the one open afterwards, or
    /// the one it named before the pick when nothing is open.
    void OnSelChange();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    /// Type-ahead with one accepted character; false when `c` is not one the prefix takes.
    bool TypeAhead(QChar c);

    Anschluss m_anschluss;
    QString m_strPrefix; ///< the type-ahead prefix typed so far
    quint64 m_nLetzterTick = 0; ///< clock of the last accepted type-ahead character
};
