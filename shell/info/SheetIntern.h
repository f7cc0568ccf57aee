#pragma once
// The read-only information sheet "Interne Informationen" (command 32872): the pages
// "Encoder" and "Decoder". It has no OK, Cancel, "Übernehmen" or help; the window's close
// box closes it. Every opening fills the lists anew from their source.
//
// The main frame runs it modally as a local object (CSheetIntern::Zeige(this)). GUI thread
// only.

#include "shell/info/CodecListe.h"

#include <QtWidgets/QDialog>

#include <functional>

class CPageDecoder;
class CPageEncoder;
class QTabWidget;

class CSheetIntern : public QDialog
{
    Q_OBJECT

public:
    /// Where the pages' lists come from; empty members take CCodecListe's lists.
    struct Quelle
    {
        std::function<QList<CCodecListe::CODEC>()> encoder;
        std::function<QList<CCodecListe::CODEC>()> decoder;
    };

    /// Caption from string `nIDCaption`, page `nSeite` (0 Encoder, 1 Decoder) in front.
    CSheetIntern(int nIDCaption, QWidget* parent = nullptr, int nSeite = 0, Quelle quelle = {});
    ~CSheetIntern() override;

    int DoModal() { return exec(); }

    /// Command 32872: the sheet with caption 340 over `parent`, first page in front, modal.
    static int Zeige(QWidget* parent);

    QTabWidget* Tabs() const { return m_pTabs; }
    CPageEncoder* EncoderSeite() const { return m_pEncoder; }
    CPageDecoder* DecoderSeite() const { return m_pDecoder; }

private:
    QTabWidget* m_pTabs = nullptr;
    CPageEncoder* m_pEncoder = nullptr;
    CPageDecoder* m_pDecoder = nullptr;
};
