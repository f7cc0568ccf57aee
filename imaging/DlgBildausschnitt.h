#pragma once
// CDlgBildausschnitt, "Bildausschnitt" (dialog 167): the small modal window behind the editing
// dialogs' button 1128. It shows the whole picture scaled so that its longer side is 300 pixels,
// with a 2-pixel white frame around the section the panes show; dragging anywhere moves the frame
// (it stays inside the window, its right or bottom edge at most one pixel inside), and releasing
// the button chooses it (OK). Esc cancels and leaves the section as it was.
//
// The caller sets the picture's loaded pixels (SetBild) and the section in picture pixels (left
// and top the panes' offset, right and bottom exclusive), runs exec(), and on OK reads the section
// back in picture pixels. The scale comes from the loaded pixels, not the record's stored size
// (which may be 0 or stale); without pixels the dialog ends at once with Rejected.
//
// The picture is shared (QImage), never changed. GUI thread only.

#include "ui/RectTracker.h"

#include <QtCore/QPoint>
#include <QtGui/QImage>
#include <QtWidgets/QDialog>

class CDlgBildausschnitt : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgBildausschnitt(QWidget* parent = nullptr);
    ~CDlgBildausschnitt() override;

    /// The picture's loaded pixels (the size they have decides the scale).
    void SetBild(const QImage& bild) { m_bild = bild; }
    /// The section: in picture pixels before exec and after it, in window pixels while it runs.
    CRect m_rectAusschnitt;

    /// Scales in, sizes and centres the window, then runs the modal loop; Rejected at once for a
    /// picture without pixels. On the way out the section is scaled back.
    int exec() override;

    /// 300 / the longer side of the picture (0 before exec).
    double Scale() const { return m_dScale; }
    /// What exec does before its loop: false when the picture has no pixels.
    bool OnInitDialog();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void done(int r) override;

private:
    /// The section back in picture pixels (once per run).
    void OnDestroy();

    QImage m_bild;
    double m_dScale = 0.0;
    bool m_bZiehen = false;
    bool m_bSkaliert = false; // the section is in window pixels now
    QPoint m_ptLetzter;
    CRect m_rectVorher; // the caller's section, back on cancel
};
