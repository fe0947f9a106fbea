// The title banner of the main menu screen (rows 4 to 20).
#pragma once

namespace cinetrove::host {
class Screen;
}

namespace cinetrove::shell {

void draw_banner(host::Screen& s);

}  // namespace cinetrove::shell
