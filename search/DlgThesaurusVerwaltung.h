#pragma once
// CDlgThesaurusVerwaltung (dialog 304 "Thesaurusverwaltung"): the thesaurus management, opened
// from "Verwaltung ..." of the additional-data editor. The keyword management's dialog over the
// thesaurus "Thesaurus.txt" (search/ThesaurusBaum.h) instead of the keyword tree:
// - the terms load without the search's empty item; each item's data is its id, new terms get
//   theirs at the next save; labels take any character but "|", at most 40;
// - the tree counts as changed by its modified mark: a deletion, an ended label edit or a move by
//   dragging sets it, sorting alone does not; loading and every save clear it;
// - a save that fails shows the file's message and keeps the dialog open, still changed;
// - the Delete key deletes the selected term as "Löschen ..." does, and both give the keyboard
//   focus back to where it was;
// - without a keyword folder the tree stays empty and the dialog open; an unreadable file
//   (message 278 shown) ends it cancelled, so nothing can overwrite what could not be read;
// - "Tooltip" and the window rectangle live in section "VerwaltungThesaurus".
// IstErreichbar tells the additional-data editor whether to offer the dialog: only when
// [Allgemein] ChangeThesaurus is not 0 and the thesaurus can be written, where a missing
// "Thesaurus.txt" in a writable folder counts as writable (its first save creates it) and a file
// without its owner's write bit does not.
// GUI thread only.

#include "search/DlgTextTreeVerwaltung.h"

class CDlgThesaurusVerwaltung : public CDlgTextTreeVerwaltung
{
    Q_OBJECT

public:
    explicit CDlgThesaurusVerwaltung(QWidget* parent = nullptr);
    ~CDlgThesaurusVerwaltung() override;

    /// Whether the management may be opened (see the overview).
    static bool IstErreichbar();

    bool IsGeaendert() override;
    bool Speichern() override;

protected:
    bool Laden() override;
    const char* Abschnitt() const override;
    void OnLoeschen() override;
};
