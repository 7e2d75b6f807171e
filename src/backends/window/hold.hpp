// What holds the game still in the window: its help up (F1), or a pause
// (the Pause key, or the window losing the keyboard where the settings ask
// for that). While it is held the window goes on showing the picture and
// taking its events, but runs no frame of the game; so the game's frames,
// its trace and a recording are those of a run that was never held.
#pragma once

namespace platform {

class Hold {
public:
    explicit Hold(bool pause_on_focus_loss) : pause_on_focus_loss_(pause_on_focus_loss) {}

    bool held() const { return help_ || paused(); }
    bool help() const { return help_; }
    bool paused() const { return paused_ || focus_paused_; }

    // Each of these says whether the game, running before, is held now.
    bool toggle_help() {
        return change([this] { help_ = !help_; });
    }
    bool toggle_pause() {
        return change([this] {
            paused_ = !paused_ && !focus_paused_;
            focus_paused_ = false;
        });
    }
    bool focus_lost() {
        return change([this] { focus_paused_ = focus_paused_ || pause_on_focus_loss_; });
    }
    // A pause the focus made ends when the focus comes back.
    void focus_gained() { focus_paused_ = false; }

private:
    template <typename Change>
    bool change(Change how) {
        const bool before = held();
        how();
        return !before && held();
    }

    bool pause_on_focus_loss_;
    bool help_ = false;
    bool paused_ = false;        // by the Pause key
    bool focus_paused_ = false;  // by the focus lost
};

}  // namespace platform
