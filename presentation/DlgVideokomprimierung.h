#pragma once
// CDlgVideokomprimierung: "Videokomprimierung", where the user chooses how a film's pictures are
// compressed: the list "Komprimierer" (uncompressed full pictures, Motion JPEG, MPEG-4 Part 2) and
// the slider "Qualität" (1 to 100), which the uncompressed choice does not use. OK keeps the choice,
// "Abbrechen" and Esc leave it. The film writer (presentation/media/WriteAvi.h) asks through
// `Frage`, which the library registers with the writer when it attaches.
//
// GUI thread only.

#include "presentation/media/WriteAvi.h"

#include <QtWidgets/QDialog>

class QLabel;
class QListWidget;
class QSlider;

class CDlgVideokomprimierung : public QDialog
{
    Q_OBJECT

public:
    /// Shows `optionen` as the dialog's start.
    explicit CDlgVideokomprimierung(const AviOptionen& optionen, QWidget* pParent = nullptr);

    /// The choice as the controls show it.
    AviOptionen Optionen() const;

    /// Runs the dialog modally over `pParent`; true with `optionen` set on OK.
    static bool Frage(QWidget* pParent, AviOptionen& optionen);

private:
    void Aktualisieren();

    QListWidget* m_pKomprimierer = nullptr;
    QSlider* m_pQualitaet = nullptr;
    QLabel* m_pQualitaetWert = nullptr;
};
