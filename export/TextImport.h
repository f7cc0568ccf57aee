#pragma once
// CTextImport: the reader behind the main window's "Import aus Textdatei ..." (32874), see
// ui/anschluss/TextImportAnschluss.h for the steps the frame runs. It reads a "Korvinax.txt"
// (export/Textdatei.h) into its sections and counts the files of the "Pic" folder beside it. With
// picture files the frame imports one picture per section ("Pic/%08d.<Typ>") with the
// section's texts; without them UpdateBilder writes the texts back onto the stored pictures the
// sections name by database key and picture key.
//
// An update starts from the stored record (its file, extension, pixel size and frame count stay)
// and puts every value the file carries over it: texts, both dates, sort number, Kurzfassung,
// thesaurus, codes; a carried value the section does not name becomes empty. The pictures of
// the open database are written by one CTexteSchreiber in one transaction; those of another
// registered database go through CKuvo::UpdateBild and its own connection.
//
// What a section cannot give (a date that is no real date, a picture type that could name a
// path outside the picture folder) goes to the application's error list while the file is read,
// which the frame shows before it imports. GUI thread only; one object serves one run.

#include "export/Textdatei.h"
#include "ui/anschluss/TextImportAnschluss.h"

class CKuvo;
class QWidget;

class CTextImport : public ITextImport
{
public:
    /// `pKuvo` is the open database (borrowed; may be null: nothing can be updated then).
    CTextImport(CKuvo* pKuvo, QWidget* pParent);
    ~CTextImport() override;

    int ReadTextdatei() override;
    int GetAnzahlBilddateien() const override { return m_info.nBilddateien; }
    void MakeImportEintrag(int nIndex, QStringList& dateien, CBildDatenArray& daten) override;
    void UpdateBilder() override;

    /// ReadTextdatei after its file dialog: reads `strPfad`. The number of sections.
    int Lesen(const QString& strPfad);
    const TEXTDATEI_INFO& Info() const { return m_info; }

private:
    CKuvo* m_pKuvo;
    QWidget* m_pParent;
    TEXTDATEI_INFO m_info;
};
