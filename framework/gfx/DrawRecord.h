#pragma once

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
// letting go of an image a kept draw names. The record then draws what it kept first, and from
// then on draws at once until the next frame opens.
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
    // Deletes `image`, once the draws the frame kept of it are drawn.
    void LetGo(std::unique_ptr<Image> image);

    // The frame was made anew: what it holds is unknown, and all of it is to be shown.
    void Forget();

    // Disjoint areas of the frame drawn since they were last shown.
    const std::vector<Rect>& Unshown() const { return unshown_; }
    void Shown() { unshown_.clear(); }

private:
    Target& target_;
    bool byRegions_ = true;
    // The draws the frame holds, when known.
    std::vector<DrawOp> drawn_;
    bool drawnKnown_ = false;
    // The open frame's draws, kept until it closes.
    std::vector<DrawOp> drawing_;
    bool keeping_ = false;
    std::vector<Rect> unshown_;
    std::vector<Rect> regions_;
};
