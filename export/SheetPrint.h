#pragma once
// CSheetPrint: the modal sheet "Seite einrichten" (string 291) with the pages "Allgemein"
// (margins), "Große Bilder" (big-picture layout and caption) and "Miniaturbilder" (thumbnail
// sheets), in this order. The page the caller names comes to the front and reads its settings;
// the others read theirs when the user first shows them. OK checks every shown page, then
// applies them in page order; a page never shown writes nothing. Every value goes to
// [SeiteEinrichten], which the print job reads afresh at every start.
//
// Both caption pages keep their order in the one key `Sort`. A page writes it only when the user
// changed that page's order in this sheet, so looking at the other page never undoes a reorder.
//
// A local object of its caller for one modal run. GUI thread only.

#include "ui/param/EigenschaftsBlatt.h"
#include "ui/param/ParamSeite.h"

#include <QtCore/QString>
#include <functional>

class CBildButton;
class CMyCheckListBox;
class CPagePrintAllg;
class CPagePrintBild;
class CPagePrintThumbnail;
class QGroupBox;
class QPrinter;
class QWidget;

/// What the sheet needs of the program.
struct SeiteEinrichtenDienste
{
    /// The INI, the colour and the font dialog of the pages.
    ParamDienste param;
    /// The program's printer when one has been made, else null (orientation 0). Empty: none.
    std::function<QPrinter*()> vorhandenerDrucker;
    /// The printer set-up ("Druckereinrichtung ..."); empty: the button is disabled.
    std::function<void(QWidget* pParent)> druckerEinrichten;
};

class CSheetPrint : public CEigenschaftsBlatt
{
    Q_OBJECT

public:
    static constexpr int SEITE_ALLGEMEIN = 0;
    static constexpr int SEITE_GROSSE_BILDER = 1;
    static constexpr int SEITE_MINIATURBILDER = 2;

    /// The sheet with the caption of string `nCaptionId`, opening on page `nErsteSeite`.
    CSheetPrint(int nCaptionId, QWidget* parent, int nErsteSeite, SeiteEinrichtenDienste dienste);
    ~CSheetPrint() override;

    /// Makes the first page and brings it to the front (before the sheet shows).
    void OnInitDialog();
    /// OnInitDialog and the modal run: QDialog::Accepted after OK.
    int DoModal();

    /// 1 portrait, 2 landscape, 0 without a printer.
    static int GetPrinterOrientation(const QPrinter* pDrucker);
    /// The orientation of the program's printer, 0 while it has none yet.
    int GetPrinterOrientation() const;
    /// Runs the printer set-up; false when there is none to run.
    bool DruckerEinrichten(QWidget* pParent) const;

    /// The 19 caption fields in table order (code, checked when in `nMask`), then reordered by
    /// `strSort`: field i (1-based) moves the first entry of its code to place i - 1; the
    /// first entry is selected.
    static void FillUnterschriftList(CMyCheckListBox& liste, quint32 nMask, const QString& strSort);
    /// The mask of the checked entries and the codes of all entries in list order ("4,2,1,...").
    static void ReadUnterschriftList(const CMyCheckListBox& liste, quint32& nMask, QString& strSort);
    /// The group "Bildunterschrift" of both layout pages: the caption list with the arrows "Auf" and
    /// "Ab" beside it, which move the selected entry and then call `geaendert`.
    static QGroupBox* UnterschriftGruppe(QWidget* pSeite, CMyCheckListBox*& pListe, CBildButton*& pAuf,
        CBildButton*& pAb, std::function<void()> geaendert);

    CPagePrintAllg& Allg() const { return *m_pAllg; }
    CPagePrintBild& Bild() const { return *m_pBild; }
    CPagePrintThumbnail& Thumbnail() const { return *m_pThumbnail; }
    const SeiteEinrichtenDienste& Dienste() const { return m_dienste; }

private:
    SeiteEinrichtenDienste m_dienste;
    int m_nErsteSeite;
    CPagePrintAllg* m_pAllg = nullptr;
    CPagePrintBild* m_pBild = nullptr;
    CPagePrintThumbnail* m_pThumbnail = nullptr;
};
