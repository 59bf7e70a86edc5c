#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "framework/gfx/DrawOp.h"
#include "framework/gfx/Rect.h"

class Image;

// The draws an 800x600 frame holds, and those of the frame being made. A frame's draws are kept
// until it closes and then compared with the draws the frame holds: only the regions where the
// two differ are drawn, each limited to its region, draw by draw in the frame's order, so the
// frame comes out as a whole redraw would make it.
//
// What needs the frame's pixels before the frame closes goes through the record: reading them,
// putting back what was saved, letting go of an image a kept draw names. The record then draws
// what it kept first, and from then on draws at once until the next frame opens. Every draw that
// reaches the frame is in the record, so the next frame is compared with what the frame holds.
class DrawRecord {
public:
    // Where the draws land.
    class Target {
    public:
        // Limits the draws from now on to `area` of the frame (null: all of it).
        virtual void Limit(const Rect* area) = 0;
        virtual void Draw(const DrawOp& op) = 0;

    protected:
        ~Target() = default;
    };

    explicit DrawRecord(Target& target) : target_(target) {}
    DrawRecord(const DrawRecord&) = delete;
    DrawRecord& operator=(const DrawRecord&) = delete;

    // On (the default), a frame draws only where it differs from the frame held; off, all of it.
    void SetByRegions(bool on) { byRegions_ = on; }

    // A frame opens: its draws are kept until it closes.
    void Open();
    // A draw whose area lies within the frame and is not empty.
    void Take(const DrawOp& op);
    // Draws what the frame kept where it differs from the frame held.
    void Close();

    // Reads the frame through `read`, which answers whether it read.
    template <typename Reader>
    bool Read(Reader&& read) {
        Close();
        return read();
    }
    // The same for a read that PutBack may put back later.
    template <typename Reader>
    bool Save(Reader&& read) {
        const bool saved = Read(read);
        savedAt_ = saved && drawnKnown_ ? drawn_.size() : kNoSave;
        return saved;
    }
    // `area` of the frame holds again what the last save found there: the draws made since
    // within it are undone.
    void PutBack(const Rect& area);
    // Deletes `image`, once the draws the frame kept of it are drawn.
    void LetGo(std::unique_ptr<Image> image);

    // The frame was made anew: what it holds is unknown, and all of it is to be shown.
    void Forget();

    // Disjoint areas of the frame drawn since they were last shown.
    const std::vector<Rect>& Unshown() const { return unshown_; }
    void Shown() { unshown_.clear(); }

private:
    static constexpr size_t kNoSave = static_cast<size_t>(-1);

    Target& target_;
    bool byRegions_ = true;
    // The draws the frame holds, when known.
    std::vector<DrawOp> drawn_;
    bool drawnKnown_ = false;
    // The open frame's draws, kept until it closes.
    std::vector<DrawOp> drawing_;
    bool keeping_ = false;
    // How many of drawn_ the frame held at the last save, while they are still the first of it.
    size_t savedAt_ = kNoSave;
    std::vector<Rect> unshown_;
    std::vector<Rect> regions_;
};
