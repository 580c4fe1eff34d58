#pragma once

// How many entries of a channel list are live channels, movies and series ("contentType"
// exactly "live", "movie", "series").
struct ChannelCounts
{
    int live = 0;
    int movie = 0;
    int series = 0;
};
