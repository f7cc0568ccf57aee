#pragma once
// The "Encoder" page of the codec sheet: every format the program writes (list 1075) and,
// for the encoder clicked, the parameters it accepts (list 1603). A click beside the rows,
// or on an encoder without parameters, leaves the parameter list without columns and rows.
//
// The page keeps the encoder entries it was filled with; rows carry their index as item
// data. GUI thread only.

#include "shell/info/CodecListe.h"

#include <QtWidgets/QWidget>

class CNeuListCtrl;

class CPageEncoder : public QWidget
{
    Q_OBJECT

public:
    explicit CPageEncoder(QWidget* parent = nullptr);
    ~CPageEncoder() override;

    /// Sets the columns and one row per encoder; the parameter list is emptied.
    void OnInitDialog(const QList<CCodecListe::CODEC>& encoder);
    /// Shows the parameters of encoder row `zeile` (none for a row outside the list).
    void ZeigeParameter(int zeile);

    CNeuListCtrl* EncoderListe() const { return m_pEncoder; }
    CNeuListCtrl* ParameterListe() const { return m_pParameter; }

private:
    void OnClick(Qt::KeyboardModifiers modifiers, const QPoint& pos);

    QList<CCodecListe::CODEC> m_encoder;
    CNeuListCtrl* m_pParameter = nullptr;
    CNeuListCtrl* m_pEncoder = nullptr;
};
