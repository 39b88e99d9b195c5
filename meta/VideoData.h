/*
 * Names the ad placements as compile-time constants, so a mistyped name fails to build where a
 * mistyped string would not. The members are static and need no instance. They are plain character
 * pointers, so compare their text, for example through std::string: == between two of them
 * compares addresses.
 */
#pragma once
// The publisher's placement names. p_ are interstitials, v_ rewarded videos; the SDK's own
// placement table decides what each serves, so the names must match it letter for letter.
class VideoData {
public:
    static constexpr const char* p_game_win = "game_win";
    static constexpr const char* p_game_fail = "game_fail";
    // A separate placement from game_in, not a variant derived from it; the same holds for
    // sign_game_oppo and sign_game.
    static constexpr const char* p_game_in_oppo = "game_in_oppo";
    static constexpr const char* p_sign_game_oppo = "sign_game_oppo";
    static constexpr const char* p_game_in = "game_in";
    static constexpr const char* p_game_out = "game_out";
    static constexpr const char* p_restart_game = "restart_game";
    static constexpr const char* p_back = "back";
    static constexpr const char* p_pause = "pause";
    static constexpr const char* p_sign_game = "sign_game";

    static constexpr const char* v_item_mfzs = "item_mfzs";
    static constexpr const char* v_double_mfzs = "double_mfzs";
    static constexpr const char* v_pass_mfzs = "pass_mfzs";
    static constexpr const char* v_level_win_mfzs = "level_win_mfzs";
    static constexpr const char* v_dj_mfzs = "dj_mfzs";
    // UIItem and UIItemPopup write "gift_mfzs" as a literal, so a change here has to be repeated
    // there.
    static constexpr const char* v_gift_mfzs = "gift_mfzs";
    // Differs from v_skin_mfzs only by the suffix; swapping the two still compiles but asks for
    // another placement.
    static constexpr const char* v_skin = "skin";
    static constexpr const char* v_skin_mfzs = "skin_mfzs";
    static constexpr const char* v_shop_mfzs = "shop_mfzs";
    static constexpr const char* v_home_mfzs = "home_mfzs";
    static constexpr const char* v_sign_mfzs = "sign_mfzs";
    static constexpr const char* v_fast_mfzs = "fast_mfzs";
    static constexpr const char* v_box_mfzs = "box_mfzs";
    static constexpr const char* v_mission_mfzs = "mission_mfzs";
    static constexpr const char* v_coin_mfzs = "coin_mfzs";
    static constexpr const char* v_gold_mfzs = "gold_mfzs";
    static constexpr const char* v_level_fail_mfzs = "level_fail_mfzs";
    static constexpr const char* v_buff_mfzs = "buff_mfzs";

    // Native and banner slots.
    static constexpr const char* n_mini_video = "mini_video";
    // UISettingPopup shows and hides this slot by the literal "load_msg", which must stay equal to
    // this value.
    static constexpr const char* n_load_msg = "load_msg";
    static constexpr const char* b_banner = "banner";
};
