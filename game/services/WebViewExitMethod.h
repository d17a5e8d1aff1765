#pragma once

namespace zk {

// How a player leaves a page: the page posts "close" itself, or the game adds its own close
// button.
enum class WebViewExitMethod { PostMessage = 0, Inject = 1 };

}  // namespace zk
