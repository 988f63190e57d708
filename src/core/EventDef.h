#pragma once

// Names of the game's local events (EventDispatcher).
struct EventDef {
    /// The board has built its rows and the launcher (normal and boss levels).
    static constexpr const char* EVENT_GAME_START = "event_game_start";
    /// The board scroll has finished moving the board.
    static constexpr const char* EVENT_SET_BOARD_END = "event_set_board_end";
    /// A shot's round is over.
    static constexpr const char* EVENT_ROUND_END = "event_round_end";
    /// The level map was shown, or clicked.
    static constexpr const char* EVENT_ON_MAP_SHOW = "event_on_map_show";
};
