#pragma once
// CBildFileOpenDialog: the picture open dialog. Beside Qt's file lists stands the group
// "Bilder": a pane (ctl_1122) with a preview of every picture of the current folder, its
// scroll bar (1260), a progress bar (1149) with its text (1167, "%d von %d" at most once
// a second), the recently previewed folders (combo box 1264, "Verzeichnisse:") and a hint
// in dark red (1265) when the folder holds more pictures than are shown.
//
// The cells are squares of pane width - 10 pixels, one below the other; at most
// 30000 / cell width pictures are shown, and a pane too narrow for a 16-pixel cell shows
// none. Previews are grey cells with the picture fitted and centred; frames are black and
// white, the selected one 2 pixels dark red and red. Moving the mouse over a preview shows
// its path and size in an info popup; a click chooses it (the name field gets its name), a
// double-click opens it.
//
// Threads: the previews are made by CBildVorschau on a worker that holds copies of the
// paths only; results come back as queued signals tagged with the run's generation, and
// results of an older run (another folder or filter) are dropped. The dialog makes the
// pixmaps and owns the entries; it never waits for the worker, not when the folder changes
// and not when it closes. File names compare exactly (Linux names differ by case).

#include "ui/filedialogs/BildVorschau.h"
#include "ui/filedialogs/InfoWnd.h"
#include "ui/filedialogs/MyFileOpenDialog.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QPixmap>
#include <vector>

class CComboBoxLastPath;
class QLabel;
class QProgressBar;
class QScrollBar;

class CBildFileOpenDialog : public CMyFileOpenDialog
{
public:
    static constexpr int kRand = 5; ///< pixels left and right of the cells, and above each box
    static constexpr int kMinZellBreite = 16; ///< narrower cells show no previews
    static constexpr int kMaxSumme = 30000; ///< cell width x pictures shown at most
    static constexpr int kPaneBreite = 150; ///< the pane's width unless SetPaneBreite says else
    static constexpr int kFortschrittMs = 1000; ///< progress shown at most this often

    /// One previewed picture. The picture's size and the preview stay empty until made
    /// (and when the file cannot be read).
    struct Eintrag
    {
        QString pfad;
        QSize bildGroesse;
        QPixmap vorschau;
        bool gemacht = false;
    };

    explicit CBildFileOpenDialog(const FileDialogAnfrage& anfrage);
    ~CBildFileOpenDialog() override;

    /// The extension list of a filter index, upper case, each with its dot and a ";":
    /// 1 JPEG, 2 BMP, 3 TIFF, 4 GIF, 5 PNG, 6 ICO, 7 WMF, 8 EMF, 9 all of them with ".ICO;"
    /// last; any other index an empty list (all files).
    static QString ExtensionListe(int nFilterIndex);

    /// The chosen picture's full path: the result after OK.
    const QString& BildPfad() const { return m_strBildPfad; }

    /// Sets the pane's width and with it the cells; takes effect at the next folder.
    void SetPaneBreite(int nBreite);
    /// Replaces the preview decoder (tests: slow or failing ones).
    void SetDecoder(CBildVorschau::Decoder decoder);
    /// The preview workers not yet ended; stays readable after the dialog is gone (tests).
    std::shared_ptr<const std::atomic<int>> VorschauArbeiter() const { return m_vorschau.ArbeiterZaehler(); }
    /// Changes to `strFolder` as choosing it in the recent folders does.
    void WechsleOrdner(const QString& strFolder);

    int ZellBreite() const { return m_nZellBreite; }
    int MaxBilder() const { return m_nMaxBilder; }
    int Auswahl() const { return m_nAuswahl; }
    const std::vector<Eintrag>& Eintraege() const { return m_eintraege; }
    /// Folder whose pictures are previewed.
    const QString& VorschauOrdner() const { return m_strOrdner; }
    /// True while the worker of the current folder still makes previews.
    bool VorschauLaeuft() const { return m_bLaeuft; }
    /// The box of entry `index` in the pane's coordinates at the current scroll position.
    QRect ZellRechteck(int index) const;
    /// The entry whose box holds `punkt` (pane coordinates), or -1.
    int EintragAn(const QPoint& punkt) const;
    QWidget* Pane() const { return m_pPane; }
    CInfoWnd& InfoFenster() { return m_info; }

    void done(int result) override;

protected:
    void OnInitDone() override;
    void OnFileOK(bool& bVeto) override;
    void OnFolderChanged(const QString& strFolder) override;
    void OnSelChanged(const QString& strFile) override;
    void OnTypeChanged(int nIndex) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BerechneZellen();
    void StartPreview();
    void OnVorschau(quint64 generation, int index, const QImage& vorschau, const QSize& bildGroesse);
    void OnFertig(quint64 generation);
    void ZeigeFortschritt(int nFertig);
    void SetzeScrollBereich();
    void MalePane();
    void MausBewegt(const QPoint& punkt);
    void MausGeklickt(const QPoint& punkt);
    void MausDoppelklick(const QPoint& punkt);
    int CellHoehe() const { return m_nZellBreite; }

    QString m_strBildPfad;
    int m_nFilterIndex = 1;
    QString m_strOrdner;
    std::vector<Eintrag> m_eintraege;
    int m_nPaneBreite = kPaneBreite;
    int m_nZellBreite = 0;
    int m_nMaxBilder = 0;
    int m_nAuswahl = -1;
    int m_nFertig = 0;
    bool m_bLaeuft = false;
    bool m_bInitialisiert = false;
    quint64 m_nGeneration = 0;
    QElapsedTimer m_fortschrittUhr;

    QWidget* m_pPane = nullptr;
    QScrollBar* m_pScroll = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pProgressText = nullptr;
    CComboBoxLastPath* m_pVerzeichnisse = nullptr;
    QLabel* m_pHinweis = nullptr;

    CInfoWnd m_info;
    // Last member: destroyed first, so the worker's link is cut before anything else goes.
    CBildVorschau m_vorschau;
};
