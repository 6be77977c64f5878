#pragma once

#include <array>

// The kinds of web-information run, in the order "Get all" starts them.
enum class TWebInfoKind : int
{
    Screenshot = 0,
    Title,
    Favicon,
    Check,
    Keywords,
    Description
};

inline constexpr std::array<TWebInfoKind, 6> kWebInfoKinds{TWebInfoKind::Screenshot, TWebInfoKind::Title,
                                                           TWebInfoKind::Favicon,    TWebInfoKind::Check,
                                                           TWebInfoKind::Keywords,   TWebInfoKind::Description};

// Concurrent downloads of one kind: five, six for the link check, none for screenshots
// (their run renders one page after another).
constexpr int WorkerSlots(TWebInfoKind kind)
{
    return kind == TWebInfoKind::Check ? 6 : kind == TWebInfoKind::Screenshot ? 0 : 5;
}
