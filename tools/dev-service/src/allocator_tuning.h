#pragma once

// How the C library's allocator treats the service's large, short-lived buffers. Without this,
// each request thread gets an arena of its own that keeps what a large request freed (glibc
// trims an arena only from its top, and raises its mapping threshold after every large free), so
// resident memory grew by a playlist's size with each reply served by another thread.
class AllocatorTuning
{
public:
    // Call once at start-up, before the request threads exist.
    static void apply();
    // Hands freed memory of every arena back to the system; call after large transient work.
    static void releaseFreeMemory();
};
