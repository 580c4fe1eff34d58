#pragma once

class PlatformRegistry;

// Creates the platform adapters of this desktop and registers them, in a fixed order.
void registerPlatformAdapters(PlatformRegistry &registry);
