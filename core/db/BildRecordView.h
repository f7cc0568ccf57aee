#pragma once
// BildRecordView: the RecordView of a picture record that is already made. An engine whose
// rows cannot be looked at more cheaply than by making the record (Jet: the reader hands
// out whole rows of plain values) lets a search test the record through it; tests use it to
// compare a row view with the record made of the same row.
//
// Borrows the record, which must outlive the view. Main thread only.

#include "core/db/RecordView.h"

class CBild;

class BildRecordView final : public RecordView
{
public:
    explicit BildRecordView(const CBild& bild)
        : m_bild(bild)
    {
    }

    qint64 key() const override;
    QString text(int slot) const override;
    COleDateTime datum() const override;
    QSize bildSize() const override;
    qint32 sort() const override;
    QString extension() const override;
    bool hasAdditionalData() const override;
    COleDateTime erfDatum() const override;
    quint8 code(Code code) const override;
    QList<quint16> thesaurus() const override;

private:
    const CBild& m_bild;
};
