#pragma once
// CUndoData: the stored (old) and the new texts, sort number and marker of one picture
// whose record is about to be overwritten. The database layer makes one before every
// full update of a picture's record and hands it over at once; the undo list (a window
// of the search subsystem) owns it from then on and keeps it only when something
// differs (IsGeaendert).
//
// The core cannot reach the undo list, so records leave through one sink that the shell
// installs (FeatureSlots::undoSink). Without a sink a record is dropped: nothing is
// written differently because of it. Main thread only.

#include <QtCore/QString>
#include <array>
#include <functional>
#include <memory>

class CBild;

class CUndoData
{
public:
    /// Number of texts kept: slots 0 to 4 of a picture (description, origin, search
    /// terms 1 and 2, remark), indexed by slot.
    static constexpr int TEXT_ANZAHL = 5;

    CUndoData() = default;
    virtual ~CUndoData() = default;

    CUndoData(const CUndoData&) = delete;
    CUndoData& operator=(const CUndoData&) = delete;

    /// Stored texts, by slot 0 to 4. A writer that changes only some slots may leave the
    /// others empty here and in m_strNeu: readers use the slots whose two sides differ.
    std::array<QString, TEXT_ANZAHL> m_strAlt;
    int m_nSortAlt = 0; ///< stored sort number (a missing value as 0)
    int m_nMarkerAlt = 0; ///< number after "K=" in the stored option string
    std::array<QString, TEXT_ANZAHL> m_strNeu; ///< the picture's slots 0 to 4
    int m_nSortNeu = 0; ///< the picture's sort number
    int m_nMarkerNeu = 0; ///< 1 when the picture's marked flag is set, else 0
    qint64 m_nKey = -1; ///< picture key; -1 until set
    QString m_strDBKey; ///< database key; left empty by the database layer, filled by the undo list
    CBild* m_pBild = nullptr; ///< the picture (not owned; the undo list must not outlive it unchecked)

    /// Takes the new values (slots 0 to 4, sort number, marker), the key and the
    /// picture pointer from `bild`.
    void SetNeu(CBild& bild);

    /// True when one of the five texts, the sort number or the marker differs between
    /// the old and the new values.
    bool IsGeaendert() const;

    /// Receiver of undo records; takes ownership.
    using Sink = std::function<void(std::unique_ptr<CUndoData>)>;

    /// Hands `pUndo` to the installed sink; without a sink (or for null) the record is
    /// dropped.
    static void Deliver(std::unique_ptr<CUndoData> pUndo);
};
