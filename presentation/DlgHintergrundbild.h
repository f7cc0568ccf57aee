#pragma once
// CDlgHintergrundbild: "Hintergrundbild", which makes a picture the desktop's wallpaper. It
// writes "Korvinax.bmp" (in the folder of the program INI) made for the screen's size and hands
// it to the desktop (CDesktopHintergrund). When the picture's proportions differ from the
// screen's it asks how to build the bitmap: cut to cover the screen, fitted with a border,
// stretched, at its own size and tiled, or no wallpaper at all (the bitmap is written all the
// same). A picture of the screen's proportions asks nothing: DoModal writes and sets it at once.
//
// The main window opens it for the picture under the mouse (command 32860). When the picture
// cannot be loaded, the file cannot be written or the desktop refuses, a message says so.
//
// The screen is the primary screen's geometry in device pixels; tests set their own, and their
// own setter in place of the desktop's. GUI thread only.

#include "presentation/DesktopHintergrund.h"

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <functional>

class CBild;
class CMyStaticTitel;
class QButtonGroup;
class QRadioButton;

class CDlgHintergrundbild : public QDialog
{
    Q_OBJECT

public:
    /// Sets the wallpaper: the file (empty for Ohne), the style, the reason on failure.
    using Setzer
        = std::function<CDesktopHintergrund::Ergebnis(const QString&, CDesktopHintergrund::Stil, QString*)>;
    struct Anschluss
    {
        /// The screen size in pixels; empty: the primary screen's in device pixels.
        QSize bildschirm;
        /// The folder of "Korvinax.bmp"; empty: the folder of the program INI.
        QString strOrdner;
        /// Empty: CDesktopHintergrund::Setzen on the running desktop.
        Setzer setzen;
    };

    /// How the bitmap of way `nArt` is built from a picture of `bild` for a screen of
    /// `schirm`: the section of the picture used, the bitmap's size and whether it is tiled.
    struct Aufbau
    {
        QRect quelle;
        QSize ziel;
        bool bGekachelt = false;
    };
    static Aufbau Berechne(int nArt, const QSize& bild, const QSize& schirm);

    explicit CDlgHintergrundbild(Anschluss anschluss = {}, QWidget* pParent = nullptr);
    ~CDlgHintergrundbild() override;

    /// Asks (OnInitDialog) and runs the dialog; a picture that fits the screen is set at once
    /// without showing anything (0). QDialog::Accepted after OK, else QDialog::Rejected.
    int DoModal();

    /// Fills the radio texts; true when the picture has the screen's proportions (m_nArt then
    /// names the way to use).
    bool Analyse();
    /// Writes the bitmap of m_nArt and sets the wallpaper; false (after the message) when the
    /// picture cannot be loaded, the file cannot be written or the desktop refuses.
    bool ErzeugeHintergrundbild();

    /// Sets the wallpaper to m_csDatei with `stil`; false with the reason in `strGrund`, or
    /// the message of a desktop that cannot do it.
    CDesktopHintergrund::Ergebnis SetWallpaper(CDesktopHintergrund::Stil stil, QString& strGrund);

    /// The size used as the screen's.
    QSize Bildschirm() const { return m_bildschirm; }
    QRadioButton* Radio(int nArt) const;

    CBild* m_pBild = nullptr; ///< the picture, set by the caller; not owned
    int m_nArt = -1; ///< the chosen way 0..4 (the radios 1278..1282)
    QString m_csDatei; ///< the wallpaper file

public slots:
    void accept() override;

protected:
    /// m_nArt = 0, Analyse, the radios; true when the picture fits and was set at once.
    bool OnInitDialog();

private:
    QSize BildGroesse();

    Anschluss m_anschluss;
    QSize m_bildschirm;
    CMyStaticTitel* m_pTitel = nullptr;
    QButtonGroup* m_pGruppe = nullptr;
};
