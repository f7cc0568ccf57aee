#pragma once
// The stored thumbnails of a grid benchmark's database: kVorrat different JPEG thumbnails made
// once and handed out by the picture's key, no picture files, nothing written, and the shown
// list's thumbnail limit applied as the program applies it (tests/support/FakeBildDokument.h).

#include "core/image/ThumbnailBlob.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "tests/support/FakeBildDokument.h"

#include <QtGui/QImage>
#include <functional>
#include <vector>

class ThumbnailVorrat : public FakeBildDokument
{
public:
    static constexpr int kVorrat = 97;

    /// `thumbnail` draws thumbnail i (0 .. kVorrat − 1).
    explicit ThumbnailVorrat(const std::function<QImage(int)>& thumbnail)
    {
        folders.clear();
        writable = false;
        writeThumbnailOk = true;
        for (int i = 0; i < kVorrat; ++i)
            blobs.push_back(ThumbnailBlob::EncodeJpeg(thumbnail(i), 85));
    }

    ThumbnailStatus ReadThumbnail(const CBild& bild, QImage& out) override
    {
        ++gelesen;
        return ThumbnailBlob::Decode(blobs[size_t(bild.m_nKey % kVorrat)], out) ? ThumbnailStatus::Gelesen
                                                                                : ThumbnailStatus::Fehlt;
    }
    void LimitThumbnails(CBild* pBild) override
    {
        if (pListe)
            pListe->LimitThumbnails(pBild);
    }
    void ThumbnailFreigegeben(CBild* pBild) override
    {
        if (pListe)
            pListe->ThumbnailFreigegeben(pBild);
    }

    std::vector<QByteArray> blobs;
    /// The shown list being paged (each run pages its own).
    CBildArray* pListe = nullptr;
    /// Thumbnails read so far.
    qint64 gelesen = 0;
};
