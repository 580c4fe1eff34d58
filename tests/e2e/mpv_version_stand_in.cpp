// Preloaded into the player to stand for a libmpv of another client API generation, which
// cannot be installed next to the real one on a test machine.
extern "C" unsigned long mpv_client_api_version()
{
    return 1ul << 16;
}
