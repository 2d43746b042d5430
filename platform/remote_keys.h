// The keys of the remote control and of the front panel, one row each: the
// one table that the simulated set (the host link's key words), the window
// (the PC keys), the console (its words and help) and the shell's key
// mapping (the GUI key code) read. A new key is one row here, plus its
// handling in the screens.
//
// TV_REMOTE_KEYS(KEY, RUN) calls, for each row:
//   KEY(raw code, console word, PC keys, GUI key code, panel name, what it does)
//     console word  the word of the console and the host link, or nullptr;
//     PC keys       the window's keys that stand for it, by their SDL names,
//                   '|' between two, or nullptr;
//     GUI key code  a name of Core::KeyCode;
//     panel name    the front panel's name of the key, shown before it is
//                   handled, or nullptr for the remote's keys;
//     what it does  for the console's help and the README, or nullptr.
//   RUN(first raw code, count, first GUI key code): raw codes of a keyboard
//     remote that map in order onto consecutive GUI codes.
// Raw codes in no row translate to no key (0).
#pragma once

// Expands one table into whatever its user needs: the caller passes two macros, and each row
// becomes a call of one of them, with nothing between the calls, so KEY and RUN must bring their
// own commas or semicolons. Rows ascend by raw code without overlapping, and a run covers first to
// first + count - 1: RUN(136, 26, KeyA) takes 136 to 161, so raw 138 is KeyA + 2, and the next run
// starts at 162. Several raw codes share a GUI code (27 and 113 are both Green), so the way back
// is not unique. A // comment inside would swallow the rows after it.
#define TV_REMOTE_KEYS(KEY, RUN)                                                                                                         \
  /* raw  console word  PC keys                  GUI key code   panel name  what it does */                                              \
  KEY(2,   "power",    "P",                      Power,         nullptr,    "to standby and back")                                       \
  KEY(3,   "tv",       nullptr,                  Tv,            nullptr,    "the antenna or cable input")                                \
  KEY(6,   "picmode",  nullptr,                  PictureMode,   nullptr,    "the picture-mode pop-up")                                   \
  KEY(7,   "picsize",  nullptr,                  PictureSize,   nullptr,    "the picture-size pop-up")                                   \
  KEY(8,   "input",    "S",                      Input,         nullptr,    "the input list")                                            \
  KEY(9,   "0",        "0|Keypad 0",             Key0,          nullptr,    TV_REMOTE_KEY_DIGIT_HELP)                                    \
  KEY(10,  "1",        "1|Keypad 1",             Key1,          nullptr,    TV_REMOTE_KEY_DIGIT_HELP)                                    \
  KEY(11,  "2",        "2|Keypad 2",             Key2,          nullptr,    TV_REMOTE_KEY_DIGIT_HELP)                                    \
  KEY(12,  "3",        "3|Keypad 3",             Key3,          nullptr,    TV_REMOTE_KEY_DIGIT_HELP)                                    \
  KEY(13,  "4",        "4|Keypad 4",             Key4,          nullptr,    TV_REMOTE_KEY_DIGIT_HELP)                                    \
  KEY(14,  "5",        "5|Keypad 5",             Key5,          nullptr,    TV_REMOTE_KEY_DIGIT_HELP)                                    \
  KEY(15,  "6",        "6|Keypad 6",             Key6,          nullptr,    TV_REMOTE_KEY_DIGIT_HELP)                                    \
  KEY(16,  "7",        "7|Keypad 7",             Key7,          nullptr,    TV_REMOTE_KEY_DIGIT_HELP)                                    \
  KEY(17,  "8",        "8|Keypad 8",             Key8,          nullptr,    TV_REMOTE_KEY_DIGIT_HELP)                                    \
  KEY(18,  "9",        "9|Keypad 9",             Key9,          nullptr,    TV_REMOTE_KEY_DIGIT_HELP)                                    \
  KEY(19,  "dot",      ".|Keypad .",             Dot,           nullptr,    "the dash of a sub-channel: 7 dot 1 ok tunes 7-1")           \
  KEY(20,  "ok",       "Return|Keypad Enter",    Ok,            nullptr,    "OK")                                                        \
  KEY(21,  "guide",    "G",                      Guide,         nullptr,    "the program guide")                                         \
  KEY(23,  "menu",     "M",                      Menu,          nullptr,    "the menus")                                                 \
  KEY(24,  "info",     "I",                      Info,          nullptr,    "the channel banner")                                        \
  KEY(25,  nullptr,    nullptr,                  Clear,         nullptr,    nullptr)                                                     \
  KEY(26,  nullptr,    nullptr,                  ChannelBrowser, nullptr,   nullptr)                                                     \
  KEY(27,  "green",    "F2",                     Green,         nullptr,    "the upcoming recordings")                                   \
  KEY(28,  "blue",     "F4",                     Blue,          nullptr,    "a new recording timer")                                     \
  KEY(29,  "last",     "L",                      Last,          nullptr,    "the channel viewed before (Back over a pop-up)")            \
  KEY(30,  "l",        "Left",                   Left,          nullptr,    "the arrow Left")                                            \
  KEY(31,  "r",        "Right",                  Right,         nullptr,    "the arrow Right")                                           \
  KEY(32,  "u",        "Up",                     Up,            nullptr,    "the arrow Up")                                              \
  KEY(33,  "d",        "Down",                   Down,          nullptr,    "the arrow Down")                                            \
  KEY(34,  "volup",    "+|=|Keypad +",           VolumeUp,      nullptr,    "volume up")                                                 \
  KEY(35,  "voldown",  "-|Keypad -",             VolumeDown,    nullptr,    "volume down")                                               \
  KEY(36,  "mute",     "X",                      Mute,          nullptr,    "sound off and on")                                          \
  KEY(37,  "chup",     "PageUp",                 ChannelUp,     nullptr,    "the next channel")                                          \
  KEY(38,  "chdown",   "PageDown",               ChannelDown,   nullptr,    "the previous channel")                                      \
  KEY(39,  "freeze",   nullptr,                  Freeze,        nullptr,    "holds the picture and lets it go")                          \
  KEY(40,  "audio",    nullptr,                  Audio,         nullptr,    "the audio-track pop-up")                                    \
  KEY(42,  "cc",       "C",                      ClosedCaption, nullptr,    "the captions pop-up")                                       \
  KEY(46,  "sleep",    nullptr,                  Sleep,         nullptr,    "the sleep-timer pop-up")                                    \
  KEY(49,  "3d",       nullptr,                  ThreeD,        nullptr,    "3D: the mode choice, or back to 2D")                        \
  KEY(54,  nullptr,    nullptr,                  Unlabeled90,   nullptr,    nullptr)                                                     \
  KEY(55,  nullptr,    nullptr,                  Unlabeled92,   nullptr,    nullptr)                                                     \
  KEY(56,  nullptr,    nullptr,                  Unlabeled93,   nullptr,    nullptr)                                                     \
  KEY(58,  nullptr,    nullptr,                  OutputMode,    nullptr,    nullptr)                                                     \
  KEY(61,  nullptr,    nullptr,                  Factory,       nullptr,    nullptr)                                                     \
  KEY(62,  nullptr,    nullptr,                  Unlabeled73,   nullptr,    nullptr)                                                     \
  KEY(75,  nullptr,    nullptr,                  Unlabeled65,   nullptr,    nullptr)                                                     \
  KEY(76,  nullptr,    nullptr,                  Unlabeled98,   nullptr,    nullptr)                                                     \
  KEY(77,  nullptr,    nullptr,                  Unlabeled64,   nullptr,    nullptr)                                                     \
  KEY(78,  nullptr,    nullptr,                  Tv,            nullptr,    nullptr)                                                     \
  KEY(79,  nullptr,    nullptr,                  Unlabeled98,   nullptr,    nullptr)                                                     \
  KEY(91,  "fav",      "F",                      Favorites,     nullptr,    "the channel browser on the favourites")                     \
  KEY(92,  nullptr,    nullptr,                  Unlabeled65,   nullptr,    nullptr)                                                     \
  KEY(102, "play",     nullptr,                  Play,          nullptr,    TV_REMOTE_KEY_TIMESHIFT_HELP)                                \
  KEY(103, "stop",     nullptr,                  Stop,          nullptr,    TV_REMOTE_KEY_TIMESHIFT_HELP)                                \
  KEY(104, "pause",    nullptr,                  Pause,         nullptr,    TV_REMOTE_KEY_TIMESHIFT_HELP)                                \
  KEY(107, "skipback", nullptr,                  SkipBack,      nullptr,    TV_REMOTE_KEY_TIMESHIFT_HELP)                                \
  KEY(108, "skipfwd",  nullptr,                  SkipForward,   nullptr,    TV_REMOTE_KEY_TIMESHIFT_HELP)                                \
  KEY(109, "rew",      nullptr,                  Rewind,        nullptr,    TV_REMOTE_KEY_TIMESHIFT_HELP)                                \
  KEY(110, "ff",       nullptr,                  FastForward,   nullptr,    TV_REMOTE_KEY_TIMESHIFT_HELP)                                \
  KEY(111, "rec",      nullptr,                  Record,        nullptr,    "the record options")                                        \
  KEY(112, "red",      "F1",                     Red,           nullptr,    "time-shift: asks to start it (needs a USB disk)")           \
  KEY(113, nullptr,    nullptr,                  Green,         nullptr,    nullptr)                                                     \
  KEY(114, "yellow",   "F3",                     Yellow,        nullptr,    "closes the pop-ups")                                        \
  KEY(115, nullptr,    nullptr,                  Blue,          nullptr,    nullptr)                                                     \
  KEY(119, "quick",    "Q",                      Quick,         nullptr,    "the quick menu")                                           \
  KEY(121, nullptr,    nullptr,                  NetApp,        nullptr,    nullptr)                                                     \
  KEY(122, nullptr,    nullptr,                  Widgets,       nullptr,    nullptr)                                                     \
  KEY(123, nullptr,    nullptr,                  Unlabeled104,  nullptr,    nullptr)                                                     \
  KEY(133, "exit",     "Escape",                 Exit,          nullptr,    "closes the pop-ups")                                        \
  KEY(134, "return",   "Backspace",              Return,        nullptr,    "Back")                                                      \
  RUN(136, 26, KeyA)                                                                                                                     \
  RUN(162, 26, Keya)                                                                                                                     \
  KEY(188, nullptr,    nullptr,                  Exit,          nullptr,    nullptr)                                                     \
  RUN(190, 15, Slash)                                                                                                                    \
  KEY(205, nullptr,    nullptr,                  Dot,           nullptr,    nullptr)                                                     \
  RUN(206, 19, Dash)                                                                                                                     \
  KEY(229, nullptr,    nullptr,                  Unlabeled195,  nullptr,    nullptr)                                                     \
  KEY(230, nullptr,    nullptr,                  Unlabeled196,  nullptr,    nullptr)                                                     \
  KEY(255, nullptr,    "F5",                     Power,         "Power",    "to standby and back")                                       \
  KEY(256, nullptr,    "F6",                     VolumeUp,      "Vol+",     "volume down (labelled Vol+); Left in menus and set-up")     \
  KEY(257, nullptr,    "F7",                     VolumeDown,    "Vol-",     "volume up (labelled Vol-); OK in menus and set-up")         \
  KEY(258, nullptr,    "F8",                     ChannelUp,     "CH+",      "the next channel; Up in menus and set-up")                  \
  KEY(259, nullptr,    "F9",                     ChannelDown,   "CH-",      "the previous channel; Down in menus and set-up")            \
  KEY(260, nullptr,    "F10",                    Menu,          "Menu",     "MENU; Back in menus and set-up")                            \
  KEY(261, nullptr,    "F11",                    Input,         "Input",    "the input list; OK in menus and set-up")                    \
  KEY(262, nullptr,    nullptr,                  PanelLock,     nullptr,    nullptr)                                                     \
  KEY(263, nullptr,    nullptr,                  Unlabeled91,   nullptr,    nullptr)                                                     \
  KEY(265, nullptr,    nullptr,                  Unlabeled87,   nullptr,    nullptr)                                                     \
  KEY(266, nullptr,    nullptr,                  ChannelInfo,   nullptr,    nullptr)                                                     \
  KEY(267, nullptr,    nullptr,                  Unlabeled104,  nullptr,    nullptr)                                                     \
  KEY(268, nullptr,    nullptr,                  Unlabeled101,  nullptr,    nullptr)                                                     \
  KEY(269, nullptr,    nullptr,                  NetApp,        nullptr,    nullptr)                                                     \
  KEY(270, nullptr,    nullptr,                  Widgets,       nullptr,    nullptr)                                                     \
  KEY(272, nullptr,    nullptr,                  Unlabeled88,   nullptr,    nullptr)                                                     \
  KEY(273, nullptr,    nullptr,                  Unlabeled8,    nullptr,    nullptr)                                                     \
  KEY(274, nullptr,    nullptr,                  Unlabeled9,    nullptr,    nullptr)                                                     \
  KEY(275, nullptr,    nullptr,                  Favorites,     nullptr,    nullptr)                                                     \
  KEY(276, "browser",  "B",                      ChannelList,   nullptr,    "the channel browser (favourites on a tuner, else history)") \
  KEY(277, nullptr,    nullptr,                  OutputMode,    nullptr,    nullptr)

// Help texts that several rows share.
#define TV_REMOTE_KEY_DIGIT_HELP "digits type a channel number; ok, or 6 s without a key, tunes it"
// Seven rows share this text: play, stop, pause, both skips, rewind and fast forward; record (111)
// and red (112) carry their own. The table above may name it before it is defined, because a
// macro's body is expanded only where the macro is used, and by then this header has been read to
// its end. It must therefore stay defined wherever the table is expanded with a KEY that uses the
// last column.
#define TV_REMOTE_KEY_TIMESHIFT_HELP "time-shift, while it runs: steers it and shows its bar"

// The highest raw code the table may name, plus one.
#define TV_REMOTE_RAW_CODE_COUNT 278

// For readers that skip the runs or the rows.
#define TV_REMOTE_KEYS_IGNORE(...)
