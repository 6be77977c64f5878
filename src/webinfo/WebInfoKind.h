#pragma once

#include <array>

// The kinds of web-information run, in the order "Get all" starts them.
enum class WebInfoKind : int
{
    Screenshot = 0,
    Title,
    Favicon,
    Check,
    Keywords,
    Description
};

inline constexpr std::array<WebInfoKind, 6> kWebInfoKinds{WebInfoKind::Screenshot, WebInfoKind::Title,
                                                           WebInfoKind::Favicon,    WebInfoKind::Check,
                                                           WebInfoKind::Keywords,   WebInfoKind::Description};

// Concurrent downloads of one kind: five, six for the link check, none for screenshots
// (their run renders one page after another).
constexpr int WorkerSlots(WebInfoKind kind)
{
    return kind == WebInfoKind::Check ? 6 : kind == WebInfoKind::Screenshot ? 0 : 5;
}
