# RetroArch's config for the tests, in "$work/retroarch.cfg", and where it
# writes: sourced after xplay.sh by the RetroArch scripts.
# shellcheck shell=bash
export HOME="${work:?made by xplay.sh}/home"
mkdir -p "$HOME" "$work/shots"
# The picture as the core sends it, 640 x 400 in a window of that size; no
# messages over it, no hotkeys, no sound card, and the keyboard all the
# game's.
cat >"$work/retroarch.cfg" <<CFG
video_driver = "gl"
video_scale = "1.0"
video_scale_integer = "true"
video_smooth = "false"
video_vsync = "false"
video_font_enable = "false"
video_gpu_screenshot = "false"
video_fullscreen = "false"
audio_driver = "null"
input_driver = "x"
input_auto_game_focus = "1"
input_exit_emulator = "nul"
input_toggle_fast_forward = "nul"
input_menu_toggle = "nul"
menu_driver = "rgui"
notification_show_autoconfig = "false"
screenshot_directory = "$work/shots"
config_save_on_exit = "false"
CFG
