#pragma once
// Connects the platform modules that were written apart (runs once at start-up; tests that
// replace a seam call it again to put the real ones back).
void WirePlatformModules();
