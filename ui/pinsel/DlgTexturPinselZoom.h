#pragma once
// CDlgTexturPinselZoom: the enlarged view "Textur Pinsel Zoom" (302) of one texture, tiled at
// its own pixel size over the window less 5 pixels on every side, on grey, in a black frame.
// Modeless, made by the texture chooser; it deletes itself when closed (Enter, Esc or its close
// box) and goes with the chooser. SetTextur stands for the old "show texture" message.
//
// GUI thread only.

#include <QtWidgets/QDialog>

class CDlgTexturPinselZoom : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgTexturPinselZoom(QWidget* parent = nullptr);
    ~CDlgTexturPinselZoom() override;

    int Textur() const { return m_nTextur; }
    /// The view as it is painted (client size).
    QImage Bild() const;

public slots:
    /// Shows texture `nTextur` and repaints.
    void SetTextur(int nTextur);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_nTextur = 1;
};
