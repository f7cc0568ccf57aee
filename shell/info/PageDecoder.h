#pragma once
// The "Decoder" page of the codec sheet: every format the program reads (list 1075). GUI
// thread only.

#include "shell/info/CodecListe.h"

#include <QtWidgets/QWidget>

class CNeuListCtrl;

class CPageDecoder : public QWidget
{
    Q_OBJECT

public:
    explicit CPageDecoder(QWidget* parent = nullptr);
    ~CPageDecoder() override;

    /// Sets the columns and one row per decoder.
    void OnInitDialog(const QList<CCodecListe::CODEC>& decoder);

    CNeuListCtrl* DecoderListe() const { return m_pDecoder; }

private:
    CNeuListCtrl* m_pDecoder = nullptr;
};
