// Key codes as the system numbers them. Printable characters are their
// code page 437 codes (32 to 254).
#pragma once

namespace cinetrove::key {

inline constexpr int Esc = 256;
inline constexpr int Enter = 257;
inline constexpr int Backspace = 258;
inline constexpr int Tab = 259;
inline constexpr int Home = 261;
inline constexpr int Up = 262;
inline constexpr int PgUp = 263;
inline constexpr int Left = 265;
inline constexpr int Right = 266;
inline constexpr int End = 268;
inline constexpr int Down = 269;
inline constexpr int PgDn = 270;
inline constexpr int Ins = 271;
inline constexpr int Del = 272;
inline constexpr int ShiftEnter = 274;
inline constexpr int Cancel = 279;     // Ctrl-Esc; F7 is mapped to it
inline constexpr int CtrlEnter = 280;  // F2 is mapped to it
inline constexpr int CtrlHome = 283;
inline constexpr int CtrlPgUp = 284;
inline constexpr int CtrlEnd = 287;
inline constexpr int CtrlPgDn = 288;
inline constexpr int CtrlSpace = 290;
inline constexpr int CtrlQ = 593;
inline constexpr int AltA = 1089;  // Alt-A to Alt-Z: 1089 to 1114
inline constexpr int AltZ = 1114;
inline constexpr int F1 = 2049;  // F1 to F10: 2049 to 2058
inline constexpr int F2 = 2050;
inline constexpr int F3 = 2051;
inline constexpr int F4 = 2052;
inline constexpr int F5 = 2053;
inline constexpr int F6 = 2054;
inline constexpr int F7 = 2055;
inline constexpr int F8 = 2056;
inline constexpr int F9 = 2057;
inline constexpr int F10 = 2058;
inline constexpr int Help = 7000;  // F1 is mapped to it

constexpr int alt(char letter) { return AltA + (letter | 0x20) - 'a'; }
constexpr bool is_printable(int k) { return k >= 32 && k <= 255; }

}  // namespace cinetrove::key
