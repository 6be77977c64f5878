#pragma once

#include <cstdint>

// Kinds of searches and of the lists the result panel shows.
enum TypeSearch : std::uint8_t
{
    tNil = 0,
    tSearchText,  // name, link, comment and tag
    tDuplicate,   // duplicate links
    tThumbnail,   // screenshot failed
    tTitle,       // title fetch failed
    tKeyword,     // keyword fetch failed
    tDescription, // description fetch failed
    tFavicon,     // favicon fetch failed
    tDeadCheck,   // link check failed
    tTag,         // tag search
    tDomain       // domain search
};

// The folders whose contents are computed when they are listed.
enum class ComputedView
{
    Favorites,
    MostVisited,
    DeadLinks,
    SearchResult
};
