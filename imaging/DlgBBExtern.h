#pragma once
// CDlgBBExtern, "Externe Bildbearbeitung" (dialog 231, command 32877): the picture edited in
// any other program through the clipboard. The dialog puts the source (2539) or the current copy
// (2542) on the clipboard, then watches it: as soon as another owner puts a picture there,
// "Bearbeitetes Bild von der Zwischenablage holen" (2540) goes on, and with "Bild automatisch
// von der Zwischenablage holen" (2541, [BB_EXTERN] Auto) the picture is fetched at once. The
// fetched picture becomes the copy, to be exported, previewed or stored like every copy.
//
// States: idle (no watch, 2540 off) -> copied (watching) -> changed (watch stopped, 2540 on;
// with Auto fetched) -> fetched (the copy is the edited picture). A new copy to the clipboard
// starts a new wait. "Rücksetzen" and navigation make the copy a fresh 1 : 1 copy of the source.
//
// "Changed" means the clipboard holds a picture that is not the dialog's own copy: the data the
// dialog put there are no longer the clipboard's. A clipboard merely emptied is no change. The
// watch is the clipboard's change signal plus a 100 ms timer in case a platform sends none.
// A fetched picture is decoded under the full-load budget: a clipboard whose picture announces
// more pixels than that is refused with message 450 and the copy stays. GUI thread only.

#include "imaging/BasisBildbearbeitung.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

class QCheckBox;
class QMimeData;
class QPushButton;

class CDlgBBExtern : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    /// The watch's period in ms.
    static constexpr int kTakt = 100;

    CDlgBBExtern(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBExtern() override;

    void InitControls() override;
    void BerechneKopie() override;
    void GoToBild(int nRichtung) override;
    bool UpdateData(bool bSpeichern = true) override;

    /// 2539 and 2542: the source picture or the copy onto the clipboard, and the watch starts.
    void OnOriginalKopieren();
    void OnKopieKopieren();
    /// 2540: the picture on the clipboard becomes the copy.
    void OnHolen();
    /// One look at the clipboard while waiting (the timer's tick and the change signal).
    void Pruefen();

    /// True while the dialog waits for the clipboard to change.
    bool Wartet() const { return m_timer.isActive(); }
    bool IsAuto() const { return m_bAuto; }
    /// Ticks 2541 (and the member).
    void SetAuto(bool bAuto);

    /// The picture in `daten` decoded under the full-load budget: image/png, image/bmp, then any
    /// other picture type offered as bytes, else a picture handed over inside this process. Null
    /// when there is none; `bAbgelehnt` tells that picture bytes were there but refused.
    static QImage BildAus(const QMimeData* daten, bool& bAbgelehnt);

protected:
    void OnInitDialog() override;
    void OnDestroy() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Kopieren(const QImage& bild);
    bool IstGeaendert() const;

    bool m_bAuto = false;
    bool m_bAutoGelesen = false;
    QCheckBox* m_pAuto = nullptr;
    QPushButton* m_pHolen = nullptr;
    QTimer m_timer;
    // The data of the dialog's last copy while they are the clipboard's (the clipboard deletes
    // them when another owner takes over).
    QPointer<QMimeData> m_pEigene;
};
