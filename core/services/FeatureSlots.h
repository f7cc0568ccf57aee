#pragma once
// Services a feature library provides to the core. Each slot is filled by the library that
// has it (the undo list, the imaging library) when it attaches, and stays empty without it.
// One group of what the program installs into the core (CoreServices::features); a file that
// reads only this group includes only this header and reads it through current().

#include <functional>
#include <memory>

class CUndoData;
class QImage;

struct FeatureSlots
{
    /// Receiver of undo records (CUndoData::Deliver), the undo list's; empty: dropped.
    std::function<void(std::unique_ptr<CUndoData>)> undoSink;
    /// The imaging library's unsharp mask (BildServices::GetUnsharpMask); null: the
    /// sharpened drawing functions draw unsharpened.
    QImage (*unsharpMask)(const QImage& source, float radius, float depth) = nullptr;

    /// This group of the installed set (CoreServices::current().features).
    static const FeatureSlots& current();
};
